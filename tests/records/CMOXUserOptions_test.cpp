// The user's options in the client settings file: defaults of an empty file,
// the texts the keys take, a round trip, the server's default and required
// groups (imposed without losing the user's values, which return when the
// requirement is lifted), and a malformed file left as it is.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/files/CZQRegistry.h"
#include "records/CMOXContextMenuItems.h"
#include "records/CMOXUserOptions.h"
#include "support/TestSupport.h"
#include "records/CMOXPluginFolderCheck.h"

using tmoxtest::Has;
using G = CMOXDefaultUserOptions;

namespace {

// Gives each test a temporary home folder and the path of the settings file in it. Tests write the
// file as raw text, read options from it, save them and compare the raw text again, so both
// directions are checked against the file and not just against each other.
class UserOptionsFile : public ::testing::Test {
protected:
    tmoxtest::TempHome home;
    // Built from home, so it must be declared after it: members are initialized in the order of
    // their declaration.
    std::string path = home.path() + "/.corvane/vrmoxclient.conf";

    // Replaces the whole file. The text is written by its length, so a NUL byte inside it reaches
    // the file. On a second call the folder already exists and the failing mkdir changes nothing.
    void Write(const std::string& text) {
        ::mkdir((home.path() + "/.corvane").c_str(), 0700);
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // Returns the file as it is on disk, not what a store holds in its cache. Inside the fixture
    // this name hides the helper that converts strings, which is why the tests spell that one
    // tmoxtest::Text.
    std::string Text() const { return tmoxtest::TempDir::read(path); }
    // A fresh store over the file, read.
    std::unique_ptr<CZQRegistry> Store() const {
        // Each call builds a new store and loads the file again, so nothing cached by an earlier
        // read or save can make a later check pass.
        auto store = std::make_unique<CZQRegistry>(CZQRegistryInd::kClientSettings,
                                                   CZQRegistryInd::kLocationByClientID, nullptr);
        store->Init();
        return store;
    }
    // The temporary store lives until the end of the statement, long enough for the read, and is
    // then gone. The options must hold their own values afterwards.
    void Read(CMOXUserOptions& options) const { options.ReadFromRegistry(*Store()); }
    // With writeRequired false the file receives the user's own values where a group is required.
    // With true it receives the imposed ones.
    bool Save(CMOXUserOptions& options, bool writeRequired) const {
        return options.WriteToRegistry(*Store(), writeRequired);
    }
};

}  // namespace

TEST_F(UserOptionsFile, AnEmptyFileGivesTheDefaults) {
    Write("");
    CMOXUserOptions options(true);
    // Set before the read on purpose of the check below: 5 instead of 77 shows that reading a file
    // without the key puts the default back and does not leave the old value.
    options.SetAutoRefreshMin(77);
    Read(options);
    EXPECT_FALSE(options.GetCompressTransactions());
    EXPECT_EQ(options.GetAutoRefreshMin(), 5);
    EXPECT_EQ(options.GetEOLFormat(), kEOLUnix);
    EXPECT_EQ(options.GetFileComparison(), kCompareByTimestamp);
    EXPECT_EQ(options.GetClientGuiffyHeapSize(), 128);
    EXPECT_TRUE(options.GetResetGuiffyToolbars());
    EXPECT_TRUE(options.GetUndoListRecursively());
    EXPECT_EQ(options.GetViewerEditorTabWidth(), 8);
    // The same default font in every program, the desktop client or not.
    EXPECT_EQ(tmoxtest::Text(options.GetViewerEditorQFont()), "Courier,10,-1,2,50,0,0,0,0,0");
    // The constructor argument differs from the fixture's usual user options only in the class it
    // is given to; the font text has to be the same character by character.
    EXPECT_EQ(tmoxtest::Text(CMOXDefaultUserOptions(true).GetViewerEditorQFont()), "Courier,10,-1,2,50,0,0,0,0,0");
    EXPECT_TRUE(options.GetViewerEditorUseSyntaxHighlighting());
    EXPECT_TRUE(options.GetViewerEditorSyntaxHighlightingFileSizeCheck());
    EXPECT_EQ(options.GetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(), 1024);
    EXPECT_EQ(options.GetDoubleClickOption(), kDoubleClickEditIfCheckedOut);
    EXPECT_EQ(options.GetDragAndDropSourceViewOption(), kDragAndDropAsk);
    EXPECT_FALSE(options.GetReceivedDefaultUserOptions());
    EXPECT_FALSE(options.GetRequiredOptions().ExistAnyRequiredOptions());
}

TEST_F(UserOptionsFile, KeyTexts) {
    struct Row {
        const char* file;
        // A plain function pointer is enough because the lambdas capture nothing. A check that
        // needed a local variable would not convert to it.
        bool (*check)(const CMOXUserOptions&);
    } rows[] = {
        {"AutoRefresh:True\n", [](const CMOXUserOptions& o) { return !o.GetAutoRefresh(); }},
        {"AutoRefresh:true\n", [](const CMOXUserOptions& o) { return o.GetAutoRefresh(); }},
        {"Compression:true\n", [](const CMOXUserOptions& o) { return !o.GetCompressTransactions(); }},
        {"Compression:on\n", [](const CMOXUserOptions& o) { return o.GetCompressTransactions(); }},
        {"EOLFormat:5\n", [](const CMOXUserOptions& o) { return o.GetEOLFormat() == kEOLMacExtra; }},
        {"EOLFormat:6\nWindowsTextFormat:true\n", [](const CMOXUserOptions& o) { return o.GetEOLFormat() == kEOLUnix; }},
        {"EOLFormat:7\n", [](const CMOXUserOptions& o) { return o.GetEOLFormat() == kEOLUnix; }},
        {"EOLFormat:0\n", [](const CMOXUserOptions& o) { return o.GetEOLFormat() == kEOLWindows; }},
        {"EOLFormat:-1\n", [](const CMOXUserOptions& o) { return o.GetEOLFormat() == kEOLUnix; }},
        {"WindowsTextFormat:TRUE\n", [](const CMOXUserOptions& o) { return o.GetEOLFormat() == kEOLWindows; }},
        {"WindowsTextFormat:yes\n", [](const CMOXUserOptions& o) { return o.GetEOLFormat() == kEOLUnix; }},
        {"GuiffyClientHeapSize:65537\n", [](const CMOXUserOptions& o) { return o.GetClientGuiffyHeapSize() == 1; }},
        {"ViewerEditorDoNotUseSyntaxHighlightingMaxFileSize:8589934592\n",
         [](const CMOXUserOptions& o) { return o.GetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize() == 8589934592LL; }},
        {"ViewerEditorUseSyntaxHighlighting:false\nViewerEditorSyntaxHighlightingFileSizeCheck:no\n",
         [](const CMOXUserOptions& o) {
             // Both options default to true, so "false" and "no" each have to be read as off for
             // this row to pass.
             return !o.GetViewerEditorUseSyntaxHighlighting() && !o.GetViewerEditorSyntaxHighlightingFileSizeCheck();
         }},
        {"ReceivedDefaultUserOptions:true\n", [](const CMOXUserOptions& o) { return o.GetReceivedDefaultUserOptions(); }},
        {"ReceivedDefaultUserOptions:yes\n", [](const CMOXUserOptions& o) { return !o.GetReceivedDefaultUserOptions(); }},
    };
    // The rows pin how strictly each key is read. AutoRefresh wants "true" in lower case and
    // Compression wants "on", while WindowsTextFormat also takes "TRUE". An EOLFormat of 6, 7 or
    // -1 gives Unix, even with WindowsTextFormat set. A heap size of 65537 comes out as 1, the
    // value less 65536, and 8589934592 shows that the size limit keeps more than 32 bits.
    for (const Row& row : rows) {
        Write(row.file);
        // A new object per row, so a value read from one row's file can't satisfy the next row.
        CMOXUserOptions options(true);
        Read(options);
        EXPECT_TRUE(row.check(options)) << row.file;
    }
}

TEST_F(UserOptionsFile, KeyedOptionsRoundTrip) {
    // A key the options do not know. The save has to carry it over, since the file is shared with
    // settings other than these.
    Write("Unrelated:kept\n");
    CMOXUserOptions written(true);
    // Most values from here on differ from their defaults, so an option that was not written or
    // not read back shows up as its default. The reset flag, for one, defaults to true and is set
    // to false.
    written.SetCompressTransactions(true);
    written.SetViewHTMLReportsInExternalBrowser(true);
    written.SetOverrideHostname("builder-7");
    written.SetAutoRefresh(true);
    written.SetAutoRefreshMin(12);
    written.SetEOLFormat(kEOLWindowsExtra);
    written.SetFileComparison(kCompareByTimestampAndCRC);
    written.SetIntegratedJavaRuntimePath("/opt/java/bin/java");
    written.SetIntegratedGuiffyPath("/opt/guiffy");
    written.SetClientGuiffyHeapSize(512);
    written.SetGuiffyLanguage("de");
    written.SetResetGuiffyToolbars(false);
    written.SetHideSnapshotBranches(true);
    written.SetShowHiddenBranches(true);
    written.SetUndoListRecursively(false);
    written.SetUndoListRecursivelyRepo(true);
    written.SetAlwaysCreateLocalDir(true);
    written.SetViewerEditorQFont("Monospace,11,-1,5,50,0,0,0,0,0");
    written.SetViewerEditorTabWidth(4);
    written.SetViewerEditorUseSyntaxHighlighting(false);
    written.SetViewerEditorSyntaxHighlightingFileSizeCheck(false);
    written.SetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(4096);
    written.SetDoubleClickOption(kDoubleClickCheckOutEdit);
    written.SetDragAndDropSourceViewOption(kDragAndDropMove);
    written.SetProxyServerUserOption(kProxyUseNamed);
    written.SetSpecificProxyName("proxy-east");
    written.SetCompressProxyFileTransfers(true);
    written.SetCodeReviewerDiffAlgorithmOption(kDiffAlgorithmFast);
    written.SetCodeReviewerDiffIgnoreCaseOption(true);
    written.SetCodeReviewerDiffIgnoreWhitespaceOption(true);
    written.SetCodeReviewerDiffIgnoreWhitespaceAmountOption(true);
    written.SetOpenHyperlinksInExistingWindow(true);
    written.SetReceivedDefaultUserOptions(true);
    // This and the next two setters are for options that have no key. They can be set on the
    // object but must be back at their defaults after the round trip.
    written.SetBrowser("/usr/bin/firefox");
    written.SetMSWordSideBySide(true);
    written.SetFileManagerCommand("nautilus");
    ASSERT_TRUE(Save(written, false));
    EXPECT_TRUE(Has(Text(), "Unrelated:kept\n"));
    EXPECT_TRUE(Has(Text(), "Compression:on\n"));
    EXPECT_TRUE(Has(Text(), "EOLFormat:3\n"));
    EXPECT_TRUE(Has(Text(), "ViewerEditorUseSyntaxHighlighting:false\n"));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The file was created by fopen, which asks for 0666 less the process mask. The save has to
    // leave it readable and writable for its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A second object does the reading, so what it reports can come from the file only and not
    // from the setters above.
    CMOXUserOptions read(true);
    Read(read);
    EXPECT_TRUE(read.GetCompressTransactions() && read.GetViewHTMLReportsInExternalBrowser());
    EXPECT_EQ(tmoxtest::Text(read.GetOverrideHostname()), "builder-7");
    EXPECT_TRUE(read.GetAutoRefresh());
    EXPECT_EQ(read.GetAutoRefreshMin(), 12);
    EXPECT_EQ(read.GetEOLFormat(), kEOLWindowsExtra);
    EXPECT_EQ(read.GetFileComparison(), kCompareByTimestampAndCRC);
    EXPECT_EQ(tmoxtest::Text(read.GetIntegratedJavaRuntimePath()), "/opt/java/bin/java");
    EXPECT_EQ(tmoxtest::Text(read.GetIntegratedGuiffyPath()), "/opt/guiffy");
    EXPECT_EQ(read.GetClientGuiffyHeapSize(), 512);
    EXPECT_EQ(tmoxtest::Text(read.GetGuiffyLanguage()), "de");
    EXPECT_FALSE(read.GetResetGuiffyToolbars());
    EXPECT_TRUE(read.GetHideSnapshotBranches() && read.GetShowHiddenBranches());
    EXPECT_FALSE(read.GetUndoListRecursively());
    EXPECT_TRUE(read.GetUndoListRecursivelyRepo() && read.GetAlwaysCreateLocalDir());
    EXPECT_EQ(tmoxtest::Text(read.GetViewerEditorQFont()), "Monospace,11,-1,5,50,0,0,0,0,0");
    EXPECT_EQ(read.GetViewerEditorTabWidth(), 4);
    EXPECT_FALSE(read.GetViewerEditorUseSyntaxHighlighting());
    EXPECT_FALSE(read.GetViewerEditorSyntaxHighlightingFileSizeCheck());
    EXPECT_EQ(read.GetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(), 4096);
    EXPECT_EQ(read.GetDoubleClickOption(), kDoubleClickCheckOutEdit);
    EXPECT_EQ(read.GetDragAndDropSourceViewOption(), kDragAndDropMove);
    EXPECT_EQ(read.GetProxyServerUserOption(), kProxyUseNamed);
    EXPECT_EQ(tmoxtest::Text(read.GetSpecificProxyName()), "proxy-east");
    EXPECT_TRUE(read.GetCompressProxyFileTransfers());
    EXPECT_EQ(read.GetCodeReviewerDiffAlgorithmOption(), kDiffAlgorithmFast);
    EXPECT_TRUE(read.GetCodeReviewerDiffIgnoreCaseOption() && read.GetCodeReviewerDiffIgnoreWhitespaceOption() &&
                read.GetCodeReviewerDiffIgnoreWhitespaceAmountOption());
    EXPECT_TRUE(read.GetOpenHyperlinksInExistingWindow());
    EXPECT_TRUE(read.GetReceivedDefaultUserOptions());
    // No keys of their own: back at their defaults.
    EXPECT_TRUE(read.GetBrowser().IsEmpty());
    EXPECT_FALSE(read.GetMSWordSideBySide());
    EXPECT_TRUE(read.GetFileManagerCommand().IsEmpty());
}

// A store that writes to its cache only (its owner saves it once, with
// keys of its own) is left unsaved: the file keeps what it had until the
// owner saves; a store of its own is saved at once.
TEST_F(UserOptionsFile, ACachedStoreIsSavedByItsOwner) {
    for (bool cached : {true, false}) {
        Write("Unrelated:kept\n");
        CMOXUserOptions options(true);
        options.SetAutoRefreshMin(12);
        std::unique_ptr<CZQRegistry> store = Store();
        // While this is on, writing changes the store's cache and not the file. The options must
        // respect it and not save behind the owner's back.
        store->SetOnlyWriteSettingsToCache(cached);
        ASSERT_TRUE(options.WriteToRegistry(*store, false));
        // Right after the write the key is in the file only in the uncached pass: the expected
        // answer is the opposite of the flag.
        EXPECT_EQ(Has(Text(), "AutoRefreshMin:12\n"), !cached) << cached;
        // Cache-only writing has to be switched off before the owner saves. The save then brings
        // the key into the file in both passes and keeps the unrelated one.
        store->SetOnlyWriteSettingsToCache(false);
        ASSERT_TRUE(store->SaveProperties());
        EXPECT_TRUE(Has(Text(), "AutoRefreshMin:12\n")) << cached;
        EXPECT_TRUE(Has(Text(), "Unrelated:kept\n")) << cached;
    }
}

TEST_F(UserOptionsFile, FirstLogonSeedsDefaultsAndImposesRequiredGroups) {
    // The user starts with a double-click value of 0, so the 2 that the file holds later must come
    // from the imposed default.
    Write("DoubleClickFileView:0\n");
    CMOXUserOptions options(true);
    Read(options);
    CMOXDefaultUserOptions defaults(true);
    defaults.SetEOLFormat(kEOLWindows);
    // The policy decides what happens to a group's values: a default is given to the user once and
    // may be changed, a required one is imposed and locked. Without a policy the value is ignored,
    // as the 99 below shows.
    defaults.SetPolicy(G::kTextFileFormat, kUserOptionDefault);
    defaults.SetDoubleClickOption(kDoubleClickCheckOutEdit);
    defaults.SetPolicy(G::kDoubleClickAction, kUserOptionRequired);
    defaults.SetAutoRefreshMin(99);  // no policy: not applied
    ASSERT_FALSE(options.GetReceivedDefaultUserOptions());
    // The first logon applies both kinds, the defaults and then the required groups. The flag set
    // after them is saved too, and marks that the defaults were received so that a later logon can
    // leave them out.
    options.ApplyDefaultUserOptions(&defaults, kUserOptionDefault);
    options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    options.SetReceivedDefaultUserOptions(true);
    // Saved with the required values written, so the imposed double-click value 2 replaces the
    // user's 0 in the file.
    ASSERT_TRUE(Save(options, true));
    EXPECT_EQ(options.GetEOLFormat(), kEOLWindows);
    EXPECT_EQ(options.GetDoubleClickOption(), kDoubleClickCheckOutEdit);
    EXPECT_EQ(options.GetAutoRefreshMin(), 5);
    // Flags are numbered by group: the double-click group is 23.
    for (int group = 0; group < G::kGroupCount; ++group) EXPECT_EQ(options.IsRequired(group), group == 23) << group;
    EXPECT_TRUE(Has(Text(), "EOLFormat:0\n"));
    EXPECT_TRUE(Has(Text(), "DoubleClickFileView:2\n"));
    EXPECT_TRUE(Has(Text(), "ReceivedDefaultUserOptions:true\n"));
    // The setter does nothing while the group is required. Code that sets a value and assumes it
    // took effect has to read it back.
    options.SetDoubleClickOption(kDoubleClickView);
    EXPECT_EQ(options.GetDoubleClickOption(), kDoubleClickCheckOutEdit);

    // A later logon: only the required groups; the user's own format stays.
    options.SetEOLFormat(kEOLMac);
    // The text format came as a default and not as a requirement, so the user's change to it is
    // accepted and saved.
    ASSERT_TRUE(Save(options, false));
    // A logon first drops the old requirements and reads the user's own values, then imposes the
    // current ones. In this order a requirement the server no longer makes disappears by itself.
    options.DeleteRequiredsAndReadFromRegistry(*Store());
    options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    EXPECT_EQ(options.GetEOLFormat(), kEOLMac);
    EXPECT_TRUE(options.IsRequired(G::kDoubleClickAction));
    // A null set of defaults is accepted and changes nothing.
    options.ApplyDefaultUserOptions(nullptr, kUserOptionRequired);
    EXPECT_EQ(options.GetEOLFormat(), kEOLMac);
}

TEST_F(UserOptionsFile, RequiredGroupKeepsTheUsersValuesInTheFile) {
    // The user's values all differ from the imposed ones below: 7 against 30, off against on, and
    // format 1, Unix, against Windows, which is written as 0.
    Write("AutoRefreshMin:7\nAutoRefresh:false\nEOLFormat:1\n");
    CMOXUserOptions options(true);
    Read(options);
    CMOXDefaultUserOptions defaults(true);
    defaults.SetAutoRefresh(true);
    defaults.SetAutoRefreshMin(30);
    defaults.SetEOLFormat(kEOLWindows);
    defaults.SetPolicy(G::kGeneral, kUserOptionRequired);
    defaults.SetPolicy(G::kTextFileFormat, kUserOptionRequired);
    options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    EXPECT_EQ(options.GetAutoRefreshMin(), 30);
    // Ignored, as the group is required: neither the imposed 30 nor the stored 7 may turn into 10.
    options.SetAutoRefreshMin(10);
    EXPECT_EQ(options.GetAutoRefreshMin(), 30);
    options.SetOverrideHostname("mine");  // no group: always the user's
    ASSERT_TRUE(Save(options, false));
    // An ordinary save leaves the user's values of a required group in the file. If the imposed
    // ones were written here, there would be nothing to return to once the requirement is lifted.
    EXPECT_TRUE(Has(Text(), "AutoRefreshMin:7\n"));
    EXPECT_TRUE(Has(Text(), "AutoRefresh:false\n"));
    EXPECT_TRUE(Has(Text(), "EOLFormat:1\n"));
    EXPECT_TRUE(Has(Text(), "OverrideHostname:mine\n"));
    // Re-reading while required keeps the imposed values.
    Read(options);
    // Reading finds 7 in the file but still reports 30: the read renews the user's values
    // underneath and leaves the imposed ones on top.
    EXPECT_EQ(options.GetAutoRefreshMin(), 30);
    EXPECT_EQ(options.GetEOLFormat(), kEOLWindows);
    // The requirement lifted at the next logon: the user's values return.
    options.DeleteRequiredsAndReadFromRegistry(*Store());
    // Dropping the requirements and reading in one call brings back 7, off and Unix from the file.
    // An ordinary read, as above, would have kept the imposed values.
    EXPECT_EQ(options.GetAutoRefreshMin(), 7);
    EXPECT_FALSE(options.GetAutoRefresh());
    EXPECT_EQ(options.GetEOLFormat(), kEOLUnix);
    // Saved with the required values on purpose.
    options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    ASSERT_TRUE(Save(options, true));
    // This time the user's 7 is overwritten by 30, so a save of this kind can't be undone by
    // lifting the requirement.
    EXPECT_TRUE(Has(Text(), "AutoRefreshMin:30\n"));
    EXPECT_TRUE(Has(Text(), "EOLFormat:0\n"));
}

TEST_F(UserOptionsFile, RequiredToolTipsAndDialogDefaults) {
    CMOXUserOptions options(true);
    CMOXDefaultUserOptions defaults(true);
    CMOXToolTipShowOptions tips;
    tips.Set(CMOXToolTipShowOptions::kShow, false);
    tips.Set(CMOXToolTipShowOptions::kSize, true);
    defaults.SetToolTipSettings(tips);
    // This group covers whether the tips are shown at all. The single lines of a tip, such as who
    // holds the lock, belong to another group that stays free here.
    defaults.SetPolicy(G::kShowPopUpFileInformation, kUserOptionRequired);
    options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    // The imposed value is taken as found, and its opposite is then offered, so the check below
    // can't pass by the two being equal.
    const bool shown = options.GetToolTipSettings().Get(CMOXToolTipShowOptions::kShow);
    CMOXToolTipShowOptions mine = options.GetToolTipSettings();
    mine.Set(CMOXToolTipShowOptions::kShow, !shown);
    mine.Set(CMOXToolTipShowOptions::kLockedBy, !mine.Get(CMOXToolTipShowOptions::kLockedBy));
    // The settings are set as one object but locked group by group: the show flag offered here is
    // dropped, while the flag for the lock's owner is taken.
    options.SetToolTipSettings(mine);
    EXPECT_EQ(options.GetToolTipSettings().Get(CMOXToolTipShowOptions::kShow), shown);
    EXPECT_EQ(options.GetToolTipSettings().Get(CMOXToolTipShowOptions::kLockedBy),
              mine.Get(CMOXToolTipShowOptions::kLockedBy));

    // Two fields from different groups are changed in one copy. Only the group of the first is
    // about to be required.
    CMOXDialogDefaults dialogs = options.GetDialogDefaults();
    dialogs.SetValue(CMOXDialogDefaults::kChangelistUse, 1);
    dialogs.SetValue(CMOXDialogDefaults::kShelveRecursive, 1);
    CMOXDialogDefaults required = options.GetDialogDefaults();
    required.SetValue(CMOXDialogDefaults::kChangelistUse, 0);
    defaults.SetDialogDefaults(required);
    defaults.SetPolicy(G::kChangelistDefaults, kUserOptionRequired);
    // The defaults now carry two policies, the one for the tips from above and the one for
    // changelists, and are applied again as a whole.
    options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    options.SetDialogDefaults(dialogs);
    // The offered 1 is dropped for the required changelist field and kept for the shelve field, so
    // one call to the setter can be accepted in part.
    EXPECT_EQ(options.GetDialogDefaults().GetValue(CMOXDialogDefaults::kChangelistUse), 0);
    EXPECT_EQ(options.GetDialogDefaults().GetValue(CMOXDialogDefaults::kShelveRecursive), 1);
}

TEST_F(UserOptionsFile, MalformedFileIsReportedAndLeftAsItIs) {
    // The text is a std::string because one row contains a NUL byte. Its length, 27, is given by
    // hand, since a plain literal would be cut at the NUL, and must be changed together with the
    // text.
    struct Row {
        std::string text;
        const char* reason;
    } rows[] = {
        {"AutoRefresh:true\nthis line has no separator\n", "line 2 has no \":\""},
        {std::string("AutoRefresh:true\nOther:a\0b\n", 27), "line 2 holds a NUL byte"},
    };
    for (const Row& row : rows) {
        Write(row.text);
        CZQString error;
        // The check names both the file and the line at fault, counting from 1, so the message can
        // be shown to a user as it is.
        EXPECT_FALSE(CMOXUserOptions::CheckSettingsFile(CZQString(path.c_str()), error));
        EXPECT_TRUE(Has(tmoxtest::Text(error), row.reason)) << tmoxtest::Text(error);
        EXPECT_TRUE(Has(tmoxtest::Text(error), path));
        CMOXUserOptions options(true);
        // Reading a malformed file must not crash, and the save that follows must be refused. A
        // save that went through would rewrite the file and lose what the reader could not take
        // in.
        Read(options);
        options.SetAutoRefreshMin(44);
        EXPECT_FALSE(Save(options, false));
        // Compared byte for byte, so even a reordered or completed file would fail.
        EXPECT_EQ(Text(), row.text);
    }
    // Empty lines, lines of blanks and a last line without a newline are all accepted, so a file
    // edited by hand is not refused for them.
    Write("AutoRefresh:true\n\n   \nLast:1");
    CZQString error;
    EXPECT_TRUE(CMOXUserOptions::CheckSettingsFile(CZQString(path.c_str()), error));
    // A file that does not exist passes the check as well, which is the state before a first save.
    EXPECT_TRUE(CMOXUserOptions::CheckSettingsFile(CZQString((path + ".missing").c_str()), error));
}

TEST_F(UserOptionsFile, ToolTipThumbnailAndPluginFolderKeys) {
    // Empty entries between the semicolons are skipped, so five separators leave two folders.
    // "TRUE" is not "true" and reads as off, and the tip for the file name, which has no key here,
    // gets its default, on.
    Write("PluginDirectories:;;/a;/b;\nToolTipsShow:TRUE\nToolTipsShowSize:true\nThumbnailTextShowIcon:false\n");
    CMOXUserOptions options(true);
    Read(options);
    EXPECT_FALSE(options.GetToolTipSettings().Get(CMOXToolTipShowOptions::kShow));
    EXPECT_TRUE(options.GetToolTipSettings().Get(CMOXToolTipShowOptions::kSize));
    EXPECT_TRUE(options.GetToolTipSettings().Get(CMOXToolTipShowOptions::kFilename));
    EXPECT_FALSE(options.GetThumbnailTextSettings().Get(CMOXThumbnailTextShowOptions::kIcon));
    ASSERT_EQ(options.GetPluginDirectories().GetCount(), 2u);
    EXPECT_EQ(tmoxtest::Text(options.GetPluginDirectories().FetchPluginDirAtNonConst(1)->m_path), "/a");
    EXPECT_EQ(tmoxtest::Text(options.GetPluginDirectories().FetchPluginDirAtNonConst(2)->m_path), "/b");
    ASSERT_TRUE(Save(options, false));
    // The list is written in one form, a semicolon after each folder and no empty entries,
    // whatever the file held before.
    EXPECT_TRUE(Has(Text(), "PluginDirectories:/a;/b;\n"));
    EXPECT_TRUE(Has(Text(), "ToolTipsShow:false\n"));
    EXPECT_TRUE(Has(Text(), "ThumbnailTextShowLastModified:false\n"));
    options.SetPluginDirectories(CMOXPluginDirectoryList());
    ASSERT_TRUE(Save(options, false));
    // An empty list is written as a key with an empty value. If the key were left as it was, the
    // removed folders would return at the next read.
    EXPECT_TRUE(Has(Text(), "PluginDirectories:\n"));

    CMOXThumbnailTextShowOptions thumbnails;
    // The count follows the flags: four lines with the defaults and eleven with all of them set.
    // The icon and other flags that add no line may make kCount larger than that.
    EXPECT_EQ(thumbnails.NumberOfTextLines(), 4);
    for (int i = 0; i < CMOXThumbnailTextShowOptions::kCount; ++i) thumbnails.Set(i, true);
    EXPECT_EQ(thumbnails.NumberOfTextLines(), 11);

    // Required tooltips stay out of an ordinary save.
    CMOXDefaultUserOptions defaults(true);
    CMOXToolTipShowOptions all;
    all.Set(CMOXToolTipShowOptions::kType, true);
    defaults.SetToolTipSettings(all);
    defaults.SetPolicy(G::kPopUpFileDetails, kUserOptionRequired);
    options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    // The imposed flag is on in memory, while the file keeps "false" after an ordinary save and
    // gets "true" after one that writes the required values.
    EXPECT_TRUE(options.GetToolTipSettings().Get(CMOXToolTipShowOptions::kType));
    ASSERT_TRUE(Save(options, false));
    EXPECT_TRUE(Has(Text(), "ToolTipsShowType:false\n"));
    ASSERT_TRUE(Save(options, true));
    EXPECT_TRUE(Has(Text(), "ToolTipsShowType:true\n"));
}

TEST_F(UserOptionsFile, DiffMergeToolPerFileType) {
    // Three rows of the user's. The first holds two patterns and a command line, the second has
    // "True" as its diff flag, and the third is a merge row. Keys a row lacks take their defaults.
    Write("DiffMerge_Count:3\n"
          "DiffMerge_Files1:*.htm; *.html\nDiffMerge_Diff1:true\nDiffMerge_2WayType1:5\nDiffMerge_2WayApp1:meld %1 %2\n"
          "DiffMerge_3WayType1:1\nDiffMerge_3WayApp1:\n"
          "DiffMerge_Files2:*.psd\nDiffMerge_Diff2:True\nDiffMerge_2WayType2:2\n"
          "DiffMerge_Files3:*.c\nDiffMerge_Diff3:false\nDiffMerge_2WayType3:3\nDiffMerge_3WayType3:5\n"
          "DiffMerge_3WayApp3:kdiff3 %1 %2 %3\n");
    CMOXUserOptions options(true);
    Read(options);
    const CMOXDiffMergeSettingsList& tools = options.GetDiffMergeSettings();
    // The catch-all rows are added behind the user's own on reading, so a lookup in a list that
    // was read finds a row for each file below.
    ASSERT_EQ(tools.GetCount(), 3u + 6u);  // the file's rows, then the six catch-all rows
    // As the flag is not exactly "true", the second row becomes a merge row. That is why art.psd
    // is looked up as a merge further down and found there.
    EXPECT_FALSE(tools.FetchSettingsAt(2)->m_isDiff);  // "True" is not "true"
    // The rows show how a tool is chosen. A pattern matches the extension without regard to case,
    // so index.HTML finds *.html, but xhtml has no dot and does not. The direction must agree:
    // main.c finds *.c for a merge and the text catch-all for a diff. A graphic file goes to the
    // graphic row even when it counts as text.
    const struct {
        const char* file;
        bool isDiff, isText, isGraphic;
        const char* rowFiles;
        int twoWay;
    } rows[] = {
        {"index.HTML", true, true, false, "*.htm; *.html", 5},
        {"page.htm", true, true, false, "*.htm; *.html", 5},
        // Text files without a row of their own: Guiffy (3), the default.
        {"xhtml", true, true, false, "All other text files", 3},
        {"notes.txt", true, true, false, "All other text files", 3},
        {"notes.txt", false, true, false, "All other text files", 3},
        {"logo.png", true, true, true, "All other graphic files", 4},
        {"logo.png", true, false, true, "All other graphic files", 4},
        {"tool.bin", true, false, false, "All other binary files", 2},
        {"main.c", false, true, false, "*.c", 3},
        {"main.c", true, true, false, "All other text files", 3},
        {"art.psd", false, false, false, "*.psd", 2},
    };
    for (const auto& row : rows) {
        const CMOXDiffMergeSettings* found = tools.GetDiffMergeForFile(row.file, row.isDiff, row.isText, row.isGraphic);
        ASSERT_NE(found, nullptr) << row.file;
        EXPECT_EQ(tmoxtest::Text(found->m_fileExtensions), row.rowFiles) << row.file;
        EXPECT_EQ(found->m_twoWayType, row.twoWay) << row.file;
    }
    // A list that was not read from a file has no catch-all rows, so the lookup can return null
    // and callers have to allow for it.
    EXPECT_EQ(CMOXDiffMergeSettingsList().GetDiffMergeForFile("a.c", true, true, false), nullptr);

    ASSERT_TRUE(Save(options, false));
    // The catch-all rows are saved like the user's own, three and six making nine.
    EXPECT_TRUE(Has(Text(), "DiffMerge_Count:9\n"));
    EXPECT_TRUE(Has(Text(), "DiffMerge_2WayApp1:meld %1 %2\n"));
    EXPECT_TRUE(Has(Text(), "DiffMerge_Files9:All other graphic files\n"));
    CMOXUserOptions again(true);
    Read(again);
    // Reading that file gives nine rows again and not fifteen: catch-all rows are added only where
    // they are lacking.
    ASSERT_EQ(again.GetDiffMergeSettings().GetCount(), 9u);
    EXPECT_EQ(tmoxtest::Text(again.GetDiffMergeSettings().FetchSettingsAt(3)->m_threeWayApp), "kdiff3 %1 %2 %3");

    // A count reads at most one row per pair the file holds.
    Write("DiffMerge_Count:2000000000\nDiffMerge_Files1:*.c\nDiffMerge_Diff1:true\n");
    CMOXUserOptions bounded(true);
    Read(bounded);
    // The file has three key and value pairs, so the count of two thousand million is cut down to
    // three rows before the six catch-all rows join them. The work done stays in proportion to the
    // file.
    EXPECT_EQ(bounded.GetDiffMergeSettings().GetCount(), 3u + 6u);
}

TEST_F(UserOptionsFile, ViewerAndEditorPerFileType) {
    // A count of 0 means there are no rows yet, and the older keys for the text viewer are used to
    // fill the first catch-all row: choice 2 and the program's path.
    Write("ViewEdit_Count:0\nUtilViewerText:2\nUtilSelectedViewerText:/usr/bin/gedit\n");
    CMOXUserOptions older(true);
    Read(older);
    ASSERT_EQ(older.GetViewEditSettings().GetCount(), 5u);
    const CMOXViewEditSettings* first = older.GetViewEditSettings().FetchSettingAt(1);
    EXPECT_EQ(tmoxtest::Text(first->m_fileTypes), "All other text files");
    EXPECT_TRUE(first->m_viewer);
    EXPECT_EQ(first->m_choice, 2);
    EXPECT_EQ(tmoxtest::Text(first->m_selected), "/usr/bin/gedit");

    // The catch-all row for binary files stands first here, ahead of a row for given extensions,
    // so the order in the file is not the order of preference.
    Write("ViewEdit_Count:3\nViewEdit_Files1:All other binary files\nViewEdit_Viewer1:true\nViewEdit_With1:2\n"
          "ViewEdit_Files2:cpp h\nViewEdit_Viewer2:true\nViewEdit_With2:2\nViewEdit_Selected2:/opt/ide\n"
          "ViewEdit_Files3:All other text files\nViewEdit_Viewer3:true\nViewEdit_With3:1\n");
    CMOXUserOptions options(true);
    Read(options);
    const CMOXViewEditSettingsList& rows = options.GetViewEditSettings();
    // The types are bare extensions parted by blanks. main.CPP matches "cpp" without regard to
    // case, maincpp has no dot and falls to the text row, and x.files shows that words of a
    // catch-all name are not taken as extensions. As an editor row for graphic files does not
    // exist, logo.png is edited with the binary row.
    const struct {
        const char* file;
        bool viewer, isText, isGraphic;
        const char* rowFiles;
    } cases[] = {
        {"main.CPP", true, true, false, "cpp h"},
        {"maincpp", true, true, false, "All other text files"},
        {"x.files", true, false, false, "All other binary files"},
        {"notes.txt", true, true, false, "All other text files"},
        {"tool.bin", true, false, false, "All other binary files"},
        {"logo.png", true, false, true, "All other graphic files"},
        {"main.cpp", false, true, false, "All other text files"},
        {"logo.png", false, false, true, "All other binary files"},
    };
    for (const auto& row : cases) {
        const CMOXViewEditSettings* found = rows.GetViewEditForFile(row.file, row.viewer, row.isText, row.isGraphic);
        ASSERT_NE(found, nullptr) << row.file;
        EXPECT_EQ(tmoxtest::Text(found->m_fileTypes), row.rowFiles) << row.file;
    }
    // As with the diff tools, a list that was never completed can give null.
    EXPECT_EQ(CMOXViewEditSettingsList().GetViewEditForFile("a.txt", true, true, false), nullptr);
    ASSERT_TRUE(Save(options, false));
    // The expected count is taken from the list in memory, which holds the file's three rows and
    // the catch-all rows added to them.
    EXPECT_TRUE(Has(Text(), "ViewEdit_Count:" + std::to_string(rows.GetCount()) + "\n"));
    EXPECT_TRUE(Has(Text(), "ViewEdit_Selected2:/opt/ide\n"));
    CMOXUserOptions again(true);
    Read(again);
    // An equal count shows that a completed list is not completed a second time.
    EXPECT_EQ(again.GetViewEditSettings().GetCount(), rows.GetCount());
}

TEST_F(UserOptionsFile, ExtensionFiltersKeepTheirOrder) {
    // A missing count, a count of 0 and one that is not a number all lead to the seventeen
    // built-in filters.
    for (const char* file : {"", "AddFileExtensions_Count:0\n", "AddFileExtensions_Count:abc\n"}) {
        Write(file);
        CMOXUserOptions options(true);
        Read(options);
        const CMOXExtensionFilterList& filters = options.GetExtensionFilters();
        ASSERT_EQ(filters.GetCount(), 17u) << file;
        EXPECT_EQ(tmoxtest::Text(filters.FetchFilterAt(1)->m_description), "All Files");
        EXPECT_EQ(tmoxtest::Text(filters.FetchFilterAt(1)->m_fileExtensions), "*");
        EXPECT_EQ(tmoxtest::Text(filters.FetchFilterAt(17)->m_description), "Library Files");
    }
    // The second filter has no keys. It is kept as an empty one so that the third stays in third
    // place and the numbers in the file go on matching the positions in the list.
    Write("AddFileExtensions_Count:3\nAddFileExtensions_Desc1:Zeta\nAddFileExtensions_Ext1:*.z\n"
          "AddFileExtensions_Desc3:Alpha\nAddFileExtensions_Ext3:*.a; *.b\n");
    CMOXUserOptions options(true);
    Read(options);
    CMOXExtensionFilterList& filters = options.GetExtensionFiltersNonConst();
    ASSERT_EQ(filters.GetCount(), 3u);
    EXPECT_EQ(tmoxtest::Text(filters.FetchFilterAt(1)->m_description), "Zeta");
    EXPECT_TRUE(filters.FetchFilterAt(2)->m_description.IsEmpty() && filters.FetchFilterAt(2)->m_fileExtensions.IsEmpty());
    EXPECT_EQ(tmoxtest::Text(filters.FetchFilterAt(3)->m_description), "Alpha");
    // Zeta moves from first to last, which turns Zeta, empty, Alpha into empty, Alpha, Zeta. The
    // save numbers the filters anew, so the new order survives the reading below.
    filters.MoveToBottom(1);
    ASSERT_TRUE(Save(options, false));
    CMOXUserOptions reordered(true);
    Read(reordered);
    ASSERT_EQ(reordered.GetExtensionFilters().GetCount(), 3u);
    EXPECT_EQ(tmoxtest::Text(reordered.GetExtensionFilters().FetchFilterAt(2)->m_description), "Alpha");
    EXPECT_EQ(tmoxtest::Text(reordered.GetExtensionFilters().FetchFilterAt(3)->m_description), "Zeta");

    Write("AddFileExtensions_Count:-2\n");
    CMOXUserOptions negative(true);
    Read(negative);
    // A negative count gives an empty list, unlike a count of 0, which gives the built-in filters.
    EXPECT_EQ(negative.GetExtensionFilters().GetCount(), 0u);
    Write("AddFileExtensions_Count:2000000000\nAddFileExtensions_Desc1:Only\n");
    CMOXUserOptions bounded(true);
    Read(bounded);
    // Two pairs in the file allow two filters at most. The count line is itself one of the pairs,
    // so the second filter is an empty one.
    EXPECT_EQ(bounded.GetExtensionFilters().GetCount(), 2u);  // one per pair of the file
}

TEST_F(UserOptionsFile, DialogDefaultsByTheirTextsAndGroups) {
    // Choices are stored as texts and not as numbers. "leave local file" is matched without regard
    // to case, while "True" for a yes or no field is read as off, since that wants "true".
    Write("ChangelistDefault_Use:true\nGetFileDefault_AutoMergeFirst:True\nGetFileDefault_ReplaceWritable:Skip\n"
          "CheckOutFileDefault_FileTimestamp:Check In\nShelveFileDefault_LocalFileOpt:leave local file\n"
          "CheckInFileDefault_HandleLocal:Keep checked out\nUndoCheckOutFileDefault_LocalFileOpt:Get latest version\n");
    CMOXUserOptions options(true);
    Read(options);
    const CMOXDialogDefaults& dialogs = options.GetDialogDefaults();
    const struct {
        int field;
        int32_t value;
    } rows[] = {
        {CMOXDialogDefaults::kChangelistUse, 1},         {CMOXDialogDefaults::kGetAutoMergeFirst, 0},
        {CMOXDialogDefaults::kGetReplaceWritable, 2},    {CMOXDialogDefaults::kCheckOutFileTimestamp, 2},
        {CMOXDialogDefaults::kShelveLocalFileOpt, 2},    {CMOXDialogDefaults::kUndoCheckOutLocalFileOpt, 1},
        {CMOXDialogDefaults::kCheckInApplyToAll, 1},     {CMOXDialogDefaults::kAddShowHiddenFiles, 1},
    };
    // The last two rows have no key in the file and show a default of 1. A missing key does not
    // mean off for all fields.
    for (const auto& row : rows) EXPECT_EQ(dialogs.GetValue(row.field), row.value) << row.field;
    EXPECT_EQ(tmoxtest::Text(dialogs.GetCheckInHandleLocal()), "Keep checked out");
    // A field can exist without a key. It is then never written, which the check for
    // "SkipAutoMerge" after the save confirms.
    EXPECT_EQ(CMOXDialogDefaults::KeyOfField(CMOXDialogDefaults::kCheckInSkipAutoMerge), nullptr);

    CMOXDialogDefaults changed = dialogs;
    // 7 is beyond the known choices of this field. The save writes the first text, "Current", so
    // that the file does not end up with a value no reader knows.
    changed.SetValue(CMOXDialogDefaults::kGetFileTimestamp, 7);  // no text: written as the first
    changed.SetValue(CMOXDialogDefaults::kShelveRecursive, 1);
    options.SetDialogDefaults(changed);
    ASSERT_TRUE(Save(options, false));
    EXPECT_TRUE(Has(Text(), "GetFileDefault_FileTimestamp:Current\n"));
    // Fields the change did not touch have to be written with the texts they were read from.
    EXPECT_TRUE(Has(Text(), "GetFileDefault_ReplaceWritable:Skip\n"));
    EXPECT_TRUE(Has(Text(), "ShelveFileDefault_Recursive:true\n"));
    EXPECT_FALSE(Has(Text(), "SkipAutoMerge"));

    // A required group keeps the file's values in an ordinary save.
    CMOXDefaultUserOptions defaults(true);
    CMOXDialogDefaults imposed;
    // One imposed value takes the user's recursive flag away and the other turns on a flag the
    // user has off, so both directions are covered.
    imposed.SetValue(CMOXDialogDefaults::kShelveRecursive, 0);
    imposed.SetValue(CMOXDialogDefaults::kShelveViewShelvesAfter, 1);
    defaults.SetDialogDefaults(imposed);
    defaults.SetPolicy(G::kShelveFiles, kUserOptionRequired);
    options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    EXPECT_EQ(options.GetDialogDefaults().GetValue(CMOXDialogDefaults::kShelveViewShelvesAfter), 1);
    ASSERT_TRUE(Save(options, false));
    // The file keeps the user's "true" and "false" for the shelve group, although the options in
    // memory report the imposed values.
    EXPECT_TRUE(Has(Text(), "ShelveFileDefault_Recursive:true\n"));
    EXPECT_TRUE(Has(Text(), "ShelveFileDefault_ViewShelvesAfter:false\n"));
    ASSERT_TRUE(Save(options, true));
    // A save that writes the required values turns the user's "false" into the imposed "true".
    EXPECT_TRUE(Has(Text(), "ShelveFileDefault_ViewShelvesAfter:true\n"));
}

TEST_F(UserOptionsFile, RequiredExtensionFiltersKeepTheUsersOwn) {
    Write("AddFileExtensions_Count:2\nAddFileExtensions_Desc1:Web Files\nAddFileExtensions_Ext1:*.html\n"
          "AddFileExtensions_Desc2:Text Files\nAddFileExtensions_Ext2:*.txt\n");
    CMOXUserOptions options(true);
    Read(options);
    CMOXDefaultUserOptions defaults(false);
    // Four imposed filters, one for each case of the merge: the same description as a user's
    // filter, one that differs in case, a new one, and one without extensions, which is not taken.
    // Two of the user's and two appended make four.
    CMOXExtensionFilterList imposed;
    imposed.AddFilter(new CMOXExtensionFilter("Web Files", "*.htm"));
    imposed.AddFilter(new CMOXExtensionFilter("web files", "*.php"));
    imposed.AddFilter(new CMOXExtensionFilter("Server Files", "*.srv"));
    imposed.AddFilter(new CMOXExtensionFilter("Empty", ""));
    defaults.SetExtensionFilters(imposed);
    defaults.SetPolicy(G::kAddFilesExtensions, kUserOptionRequired);
    options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    const CMOXExtensionFilterList& filters = options.GetExtensionFilters();
    ASSERT_EQ(filters.GetCount(), 4u);
    const CMOXExtensionFilter* web = filters.FetchFilterAt(1);
    EXPECT_EQ(tmoxtest::Text(web->m_fileExtensions), "*.htm");
    EXPECT_TRUE(web->m_required);
    // The replaced filter carries the user's own one along as an attached object. It is the source
    // for ordinary saves and for the return of the user's value later.
    ASSERT_NE(web->GetAttachedObject(), nullptr);
    EXPECT_EQ(tmoxtest::Text(web->GetAttachedObject()->m_fileExtensions), "*.html");
    EXPECT_FALSE(filters.FetchFilterAt(2)->m_required);
    EXPECT_EQ(tmoxtest::Text(filters.FetchFilterAt(3)->m_description), "web files");  // case counts: appended
    EXPECT_EQ(tmoxtest::Text(filters.FetchFilterAt(4)->m_description), "Server Files");

    // An ordinary save writes the user's own filters only.
    ASSERT_TRUE(Save(options, false));
    // The two appended filters are left out and the replaced one is written from its attached
    // object, so the file is back at what the user had.
    EXPECT_TRUE(Has(Text(), "AddFileExtensions_Count:2\n"));
    EXPECT_TRUE(Has(Text(), "AddFileExtensions_Ext1:*.html\n"));
    // Reading again while required keeps the imposed filters.
    Read(options);
    // The read must neither lose the imposed filters nor append them a second time: still four.
    ASSERT_EQ(options.GetExtensionFilters().GetCount(), 4u);
    EXPECT_EQ(tmoxtest::Text(options.GetExtensionFilters().FetchFilterAt(1)->m_fileExtensions), "*.htm");
    // The requirement lifted: the user's filters return, the imposed ones go.
    options.DeleteRequiredsAndReadFromRegistry(*Store());
    // The appended filters are gone and the first has its own extensions and no required mark, all
    // from the file.
    ASSERT_EQ(options.GetExtensionFilters().GetCount(), 2u);
    EXPECT_EQ(tmoxtest::Text(options.GetExtensionFilters().FetchFilterAt(1)->m_fileExtensions), "*.html");
    EXPECT_FALSE(options.GetExtensionFilters().FetchFilterAt(1)->m_required);
    // A save with the required values writes them as the user's.
    options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    ASSERT_TRUE(Save(options, true));
    // Now all four are written and become the user's. Nothing in the file tells them from filters
    // the user made.
    EXPECT_TRUE(Has(Text(), "AddFileExtensions_Count:4\n"));
    EXPECT_TRUE(Has(Text(), "AddFileExtensions_Ext1:*.htm\n"));
    EXPECT_TRUE(Has(Text(), "AddFileExtensions_Desc4:Server Files\n"));

    CMOXExtensionFilterList empty;
    // An empty list gives null, whereas a list without required filters gives an empty list that
    // the caller has to delete. The source keeps its seventeen filters, as none was there to
    // extract.
    EXPECT_EQ(empty.ExtractRequiredOptionsFromList(), nullptr);
    CMOXExtensionFilterList free;
    free.PopulateDefaultValues();
    std::unique_ptr<CMOXExtensionFilterList> none(free.ExtractRequiredOptionsFromList());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetCount(), 0u);
    EXPECT_EQ(free.GetCount(), 17u);
}

TEST_F(UserOptionsFile, RequiredViewerRowsKeepTheUsersOwn) {
    Write("ViewEdit_Count:1\nViewEdit_Files1:cpp h\nViewEdit_Viewer1:true\nViewEdit_With1:2\n"
          "ViewEdit_Selected1:/opt/ide\n");
    CMOXUserOptions options(true);
    Read(options);
    // Taken from the list and not written as a number, since the catch-all rows added on reading
    // are part of it.
    const uint32_t userRows = options.GetViewEditSettings().GetCount();
    CMOXDefaultUserOptions defaults(false);
    CMOXViewEditSettingsList imposed;
    // The first imposed row matches the user's "cpp h" row in types and direction, so it replaces
    // the choice there and does not add a row.
    imposed.AddSetting(new CMOXViewEditSettings("cpp h", true, CMOXViewEditSettings::kAssociated));
    imposed.AddSetting(new CMOXViewEditSettings("md", false, CMOXViewEditSettings::kInternal));
    imposed.AddSetting(new CMOXViewEditSettings("log", true, CMOXViewEditSettings::kNoDefault));
    defaults.SetViewEditSettings(imposed);
    defaults.SetPolicy(G::kViewEditFile, kUserOptionRequired);
    options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    const CMOXViewEditSettingsList& rows = options.GetViewEditSettings();
    ASSERT_EQ(rows.GetCount(), userRows + 1);  // "md" appended, "log" (no default) skipped
    EXPECT_EQ(rows.FetchSettingAt(1)->m_choice, CMOXViewEditSettings::kAssociated);
    EXPECT_TRUE(rows.FetchSettingAt(1)->m_required);
    ASSERT_TRUE(Save(options, false));
    // The file keeps choice 2 and the path of the user's program, and the appended "md" row is not
    // counted.
    EXPECT_TRUE(Has(Text(), "ViewEdit_With1:2\n"));
    EXPECT_TRUE(Has(Text(), "ViewEdit_Selected1:/opt/ide\n"));
    EXPECT_TRUE(Has(Text(), "ViewEdit_Count:" + std::to_string(userRows) + "\n"));
    Read(options);
    EXPECT_EQ(options.GetViewEditSettings().FetchSettingAt(1)->m_choice, CMOXViewEditSettings::kAssociated);
    // After another read the first row is still the imposed one, and "md" has not been appended
    // twice.
    EXPECT_EQ(options.GetViewEditSettings().GetCount(), userRows + 1);
    options.DeleteRequiredsAndReadFromRegistry(*Store());
    EXPECT_EQ(options.GetViewEditSettings().GetCount(), userRows);
    // The user's row is whole again: its own choice is back, the required mark is gone and so is
    // the appended row.
    EXPECT_EQ(options.GetViewEditSettings().FetchSettingAt(1)->m_choice, CMOXViewEditSettings::kSelected);
    EXPECT_FALSE(options.GetViewEditSettings().FetchSettingAt(1)->m_required);

    CMOXViewEditSettings row("x", true, CMOXViewEditSettings::kSelected, "/a");
    // The backup works once. The second call is refused, because by then the row might hold
    // imposed values, and copying those would destroy the user's own.
    EXPECT_TRUE(row.BackupOurDataToAttachedObject());
    EXPECT_FALSE(row.BackupOurDataToAttachedObject());
    row.m_choice = CMOXViewEditSettings::kInternal;
    row.m_required = true;
    // The copy takes the required mark and the attached row along. Without them a copied list
    // could no longer give the user's choice back.
    const CMOXViewEditSettings copy = row;
    EXPECT_TRUE(copy.m_required && copy.m_attached && copy.m_attached->m_choice == CMOXViewEditSettings::kSelected);
    EXPECT_TRUE(row.RestoreOurDataOverRequiredFromAttachedObject());
    EXPECT_EQ(row.m_choice, CMOXViewEditSettings::kSelected);
    // The restore also lets go of the attached row, so the row can be imposed on afresh, and a
    // second restore finds nothing and returns false.
    EXPECT_FALSE(row.m_required || row.m_attached);
    EXPECT_FALSE(row.RestoreOurDataOverRequiredFromAttachedObject());
}

TEST_F(UserOptionsFile, RequiredPluginFoldersAreSavedAsTheUsers) {
    Write("PluginDirectories:/mine;/app/plugins/shared;\n");
    CMOXUserOptions options(true);
    // This folder is state of the whole process and not of the options object, so it stays in
    // force until the call near the end of the test clears it.
    MOXSetClientPluginFolder("/app/plugins");
    Read(options);
    CMOXDefaultUserOptions defaults(false);
    CMOXPluginDirectoryList imposed;
    // The first imposed folder is already one of the user's, the second is a bare name to be
    // joined to the client's folder, and the third lies outside it and is refused.
    imposed.AddPluginDir(new CMOXPluginDirectory("/app/plugins/shared"));
    imposed.AddPluginDir(new CMOXPluginDirectory("site"));
    imposed.AddPluginDir(new CMOXPluginDirectory("/tmp/elsewhere"));
    defaults.SetPluginDirectories(imposed);
    defaults.SetPolicy(G::kPluginDirectories, kUserOptionRequired);
    options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    const CMOXPluginDirectoryList& folders = options.GetPluginDirectories();
    // The folder both sides name is not listed twice. The user's row at position 2 is marked as
    // required instead, and the joined one is appended as the third.
    ASSERT_EQ(folders.GetCount(), 3u);
    EXPECT_FALSE(folders.FetchPluginDirAtNonConst(1)->m_required);
    EXPECT_TRUE(folders.FetchPluginDirAtNonConst(2)->m_required);
    EXPECT_TRUE(folders.FetchPluginDirAtNonConst(3)->m_required);
    EXPECT_EQ(tmoxtest::Text(folders.FetchPluginDirAtNonConst(3)->m_path), "/app/plugins/site");
    // The folder not taken is noted once, however often the defaults apply.
    options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    const std::vector<CZQString> refused = MOXRefusedServerPluginFolders();
    // The defaults were applied twice, yet the refused folder is listed once. The list holds the
    // server's text, which a message to the user can quote.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(tmoxtest::Text(refused[0]), "/tmp/elsewhere");
    Read(options);
    EXPECT_EQ(options.GetPluginDirectories().GetCount(), 3u);
    ASSERT_TRUE(Save(options, false));
    // The folder outside the client's plug-in folder never reaches the file.
    EXPECT_TRUE(Has(Text(), "PluginDirectories:/mine;/app/plugins/shared;/app/plugins/site;\n"));
    // Plug-in folders differ from the other lists here: the save above wrote the imposed folder as
    // well, so lifting the requirement removes its mark and leaves the folder.
    options.DeleteRequiredsAndReadFromRegistry(*Store());
    ASSERT_EQ(options.GetPluginDirectories().GetCount(), 3u);  // kept as ordinary folders
    EXPECT_FALSE(options.GetPluginDirectories().FetchPluginDirAtNonConst(3)->m_required);

    // Until the client's folder is known no folder of the server's is taken.
    MOXSetClientPluginFolder(CZQString());
    // This object has read no file and has no folders of its own, so a count of 0 shows that all
    // three of the server's were refused, even the bare name that was taken before.
    CMOXUserOptions fresh(true);
    fresh.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    EXPECT_EQ(fresh.GetPluginDirectories().GetCount(), 0u);
}

// A plug-in folder keeps the user's own row beside it while imposed: copies
// (of the row and of the list) take it along, a forced backup gives every
// required folder a fresh free copy, and a restore frees the row again.
TEST(UserOptionsPluginFolders, RequiredFoldersKeepTheUsersRow) {
    CMOXPluginDirectory row(CZQString("/mine"));
    // A second backup is refused so that it can't overwrite the user's path with an imposed one.
    EXPECT_TRUE(row.BackupOurDataToAttachedObject());
    EXPECT_FALSE(row.BackupOurDataToAttachedObject());
    row.m_path = CZQString("/imposed");
    row.m_required = true;
    // The copy gets an attached row with the user's path. Assignment, tried next, has to do the
    // same.
    const CMOXPluginDirectory copy = row;
    ASSERT_TRUE(copy.m_required && copy.m_attached);
    EXPECT_EQ(tmoxtest::Text(copy.m_attached->m_path), "/mine");
    CMOXPluginDirectory assigned;
    assigned = row;
    ASSERT_TRUE(assigned.m_attached);
    EXPECT_EQ(tmoxtest::Text(assigned.m_attached->m_path), "/mine");
    const CMOXPluginDirectory& same = assigned;
    // A row assigned to itself through another reference must keep its attached row. Letting go of
    // the old one before copying it would lose the user's path.
    assigned = same;
    ASSERT_TRUE(assigned.m_attached);
    // Restoring takes the path back, clears the mark and drops the attached row, all at once. The
    // next call therefore returns false.
    EXPECT_TRUE(row.RestoreOurDataOverRequiredFromAttachedObject());
    EXPECT_EQ(tmoxtest::Text(row.m_path), "/mine");
    EXPECT_FALSE(row.m_required || row.m_attached);
    EXPECT_FALSE(row.RestoreOurDataOverRequiredFromAttachedObject());

    CMOXPluginDirectoryList list;
    list.AddPluginDir(new CMOXPluginDirectory(CZQString("/free")));
    auto* imposed = new CMOXPluginDirectory(CZQString("/site"));
    imposed->m_required = true;
    list.AddPluginDir(imposed);
    // Gives each required folder an attached copy of itself, marked as free, and leaves folders
    // that are not required alone. The copy has the same path, "/site", since there was no row of
    // the user's behind it.
    list.ForceBackupRequiredOptions();
    EXPECT_FALSE(list.FetchPluginDirAtNonConst(1)->m_attached);
    const CMOXPluginDirectory* kept = list.FetchPluginDirAtNonConst(2)->m_attached.get();
    ASSERT_TRUE(kept);
    EXPECT_EQ(tmoxtest::Text(kept->m_path), "/site");
    EXPECT_FALSE(kept->m_required);
    CMOXPluginDirectoryList copied;
    copied.CopyFrom(list);
    ASSERT_EQ(copied.GetCount(), 2u);
    EXPECT_TRUE(copied.FetchPluginDirAtNonConst(2)->m_required);
    // Copying a list is as deep as copying a row: the mark and the attached folder come along.
    ASSERT_TRUE(copied.FetchPluginDirAtNonConst(2)->m_attached);
    EXPECT_EQ(tmoxtest::Text(copied.FetchPluginDirAtNonConst(2)->m_attached->m_path), "/site");
}

// A plug-in folder the server names is taken only inside the client's own:
// a relative name joined to it, an absolute one below it; nothing that
// climbs out, lies beside it or names another place.
TEST(UserOptionsPluginFolders, ServerFoldersStayInsideTheClientsFolder) {
    // Doubled and trailing slashes are evened out, so "/app/plugins//team" is taken as
    // "/app/plugins/team". A ".." is refused wherever it stands, and so is a lone dot.
    // "/app/pluginsX" begins with the same letters but is another folder, so the match has to end
    // at a slash. A client folder that is empty or relative takes nothing.
    const struct Row {
        const char* client;
        const char* server;
        const char* taken;  // null: refused
    } rows[] = {
        {"/app/plugins", "team", "/app/plugins/team"},
        {"/app/plugins", "team/tools", "/app/plugins/team/tools"},
        {"/app/plugins", "/app/plugins/team", "/app/plugins/team"},
        {"/app/plugins/", "/app/plugins//team", "/app/plugins/team"},
        {"/app/plugins", "/app/plugins", "/app/plugins"},
        {"/app/plugins", "/app/plugins/", "/app/plugins"},
        {"/app/plugins", "", nullptr},
        {"/app/plugins", "..", nullptr},
        {"/app/plugins", "../elsewhere", nullptr},
        {"/app/plugins", "team/../../elsewhere", nullptr},
        {"/app/plugins", "/app/plugins/../elsewhere", nullptr},
        {"/app/plugins", "/app/plugins/./team", nullptr},
        {"/app/plugins", "/app/pluginsX", nullptr},
        {"/app/plugins", "/tmp/elsewhere", nullptr},
        {"/app/plugins", "team\nother", nullptr},
        {"/app/plugins", "team/.MyMOXServerInfo", nullptr},
        {"", "team", nullptr},
        {"relative/plugins", "team", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.client) + " | " + row.server);
        CZQString taken;
        const bool ok = MOXServerPluginFolderInside(CZQString(row.client), CZQString(row.server), taken);
        EXPECT_EQ(ok, row.taken != nullptr);
        // On a refusal the output stays empty, so a caller that uses it has no half-built path in
        // hand.
        EXPECT_EQ(tmoxtest::Text(taken), row.taken ? row.taken : "");
    }
}

TEST_F(UserOptionsFile, RequiredToolHalvesKeepTheUsersOwn) {
    Write("DiffMerge_Count:1\nDiffMerge_Files1:All other text files\nDiffMerge_Diff1:false\n"
          "DiffMerge_2WayType1:3\nDiffMerge_2WayApp1:\nDiffMerge_3WayType1:5\nDiffMerge_3WayApp1:kdiff3 %1 %2 %3\n");
    CMOXUserOptions options(true);
    Read(options);
    const uint32_t userRows = options.GetDiffMergeSettings().GetCount();
    CMOXDefaultUserOptions defaults(false);
    CMOXDiffMergeSettingsList imposed;
    // This row imposes its two-way half alone. The 1 for the three-way type means no tool, and a
    // half without a tool is not imposed.
    auto* merge = new CMOXDiffMergeSettings("All other text files", false, 5, 1);
    merge->m_twoWayApp = "meld %1 %2";
    imposed.AddSettings(merge);
    imposed.AddSettings(new CMOXDiffMergeSettings("*.psd", true, 2, 1));
    imposed.AddSettings(new CMOXDiffMergeSettings("*.none", true, 1, 1));  // no tool: skipped
    defaults.SetDiffMergeSettings(imposed);
    defaults.SetPolicy(G::kDiffMergeApplications, kUserOptionRequired);
    options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    const CMOXDiffMergeSettingsList& tools = options.GetDiffMergeSettings();
    // The text row is merged into the user's, "*.psd" is appended, and the row without a tool in
    // either half is skipped, which adds one row.
    ASSERT_EQ(tools.GetCount(), userRows + 1);
    const CMOXDiffMergeSettings* row = tools.FetchSettingsAt(1);
    EXPECT_EQ(row->m_twoWayType, 5);
    EXPECT_EQ(row->m_threeWayType, 5);  // the user's three-way half stays
    // The two halves are marked one by one, so saving and restoring must look at them separately
    // and not at the row as a whole.
    EXPECT_TRUE(row->m_twoWayRequired && !row->m_threeWayRequired);
    ASSERT_TRUE(Save(options, false));
    // The required half is saved with the user's type 3, the free half as it is, and the appended
    // row is left out of the count.
    EXPECT_TRUE(Has(Text(), "DiffMerge_2WayType1:3\n"));
    EXPECT_TRUE(Has(Text(), "DiffMerge_3WayApp1:kdiff3 %1 %2 %3\n"));
    EXPECT_TRUE(Has(Text(), "DiffMerge_Count:" + std::to_string(userRows) + "\n"));
    Read(options);
    EXPECT_EQ(options.GetDiffMergeSettings().FetchSettingsAt(1)->m_twoWayType, 5);
    options.DeleteRequiredsAndReadFromRegistry(*Store());
    ASSERT_EQ(options.GetDiffMergeSettings().GetCount(), userRows);
    // The user's two-way type 3 returns and neither half is marked any more.
    EXPECT_EQ(options.GetDiffMergeSettings().FetchSettingsAt(1)->m_twoWayType, 3);
    EXPECT_FALSE(options.GetDiffMergeSettings().FetchSettingsAt(1)->IsRequired());
}

TEST_F(UserOptionsFile, RequiredMenuLayoutsStayTheServers) {
    CMOXUserOptions options(true);
    CMOXDefaultUserOptions defaults(false);
    defaults.SetPolicy(G::kBranchMenu, kUserOptionRequired);
    options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);  // no items: only the flag
    EXPECT_TRUE(options.IsRequired(G::kBranchMenu));
    // Requiring a menu without sending a layout marks the group and leaves the layouts null, so a
    // caller must not take the mark as proof that items exist.
    EXPECT_EQ(options.GetContextMenuItems(), nullptr);

    // Makes a set of layouts with one branch item and one file item. The numbers differ per call,
    // so a later check can tell whose layout it is looking at. The caller passes the object on to
    // a setter.
    auto menus = [](int32_t branch, int32_t file) {
        auto* items = new CMOXContextMenuItems;
        items->GetBranchItems().InsertItemsAt(1, LArray::index_Last, &branch);
        items->GetFileItems().InsertItemsAt(1, LArray::index_Last, &file);
        return items;
    };
    CMOXUserOptions user(true);
    user.SetContextMenuItems(menus(1, 2));
    defaults.SetContextMenuItems(menus(7, 8));
    // The policy for the branch menu is still set from above, so of the server's two layouts the
    // branch one is imposed.
    user.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
    int32_t item = 0;
    ASSERT_TRUE(user.GetContextMenuItems()->GetBranchItems().FetchItemAt(1, &item));
    EXPECT_EQ(item, 7);
    // One call with two layouts, taken in part: the branch layout offered here is dropped and the
    // file layout is accepted.
    user.SetContextMenuItems(menus(3, 4));
    ASSERT_TRUE(user.GetContextMenuItems()->GetBranchItems().FetchItemAt(1, &item));
    EXPECT_EQ(item, 7);  // required: the server's layout stays
    ASSERT_TRUE(user.GetContextMenuItems()->GetFileItems().FetchItemAt(1, &item));
    EXPECT_EQ(item, 4);
    // The imposed layout replaced the user's. Had it been appended, the count would be more than
    // one.
    EXPECT_EQ(user.GetContextMenuItems()->GetBranchItems().GetCount(), 1u);
}

TEST_F(UserOptionsFile, MenuLayoutsAreSavedOverTheFilesExceptRequiredOnes) {
    // The desktop client's plug-in host, here one that knows no plug-in
    // command: a stored plug-in entry it reads is dropped.
    static const CMOXContextMenuItems::PluginHost kNoCommands = {
        [](MOXMainWindowHost*, CMOXContextMenuItems::Menu, const CZQString&) -> CMOXPluginAction* { return nullptr; },
        [](const CMOXPluginAction*) { return CZQString(); }};
    // Installs the plug-in host for one row and removes it in the destructor. The host is shared
    // by the whole process, and a failing ASSERT leaves the test early, so the removal can't be
    // left to a line at the end.
    struct HostGuard {
        explicit HostGuard(bool on) { CMOXContextMenuItems::InstallPluginHost(on ? &kNoCommands : nullptr); }
        ~HostGuard() { CMOXContextMenuItems::InstallPluginHost(nullptr); }
    };
    // The file starts each row with "9;", "9;0;" and "9;|Tool;". A column equal to that text means
    // the stored layout was left alone, an empty one that an empty layout was written over it.
    const struct {
        bool host, holdsItems, branchRequired, writeRequired;
        const char *branch, *repository, *file;  // the keys' values after the save
    } rows[] = {
        {true, false, false, false, "9;", "9;0;", "9;|Tool;"},  // no items: the file's layouts stay
        {true, true, false, false, "3;0;5;", "", "4;"},
        {true, true, true, false, "9;", "", "4;"},  // the imposed branch layout is not the user's
        {true, true, true, true, "3;0;5;", "", "4;"},
        // Without the host a record cannot name the file's plug-in entries
        // again: the stored layouts stay whole.
        {false, true, false, false, "9;", "9;0;", "9;|Tool;"},
        {false, true, true, true, "9;", "9;0;", "9;|Tool;"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.host << row.holdsItems << row.branchRequired << row.writeRequired);
        HostGuard host(row.host);
        Write("ContextMenuDefaultItems_Branch:9;\nContextMenuDefaultItems_Repository:9;0;\n"
              "ContextMenuDefaultItems_File:9;|Tool;\nCompression:on\n");
        CMOXUserOptions options(true);
        Read(options);
        if (row.holdsItems) {
            auto* items = new CMOXContextMenuItems;
            // The lists are emptied first, so that the saved text is made up of the items added
            // below and nothing else.
            items->GetBranchItems().Clear();
            items->GetRepositoryItems().Clear();
            items->GetFileItems().Clear();
            for (int32_t item : {3, 0, 5, CMOXContextMenuItems::kFirstPluginItem})  // no plug-in to name: skipped
                items->GetBranchItems().InsertItemsAt(1, LArray::index_Last, &item);
            // A named variable because the insertion takes the address of the item.
            int32_t four = 4;
            items->GetFileItems().InsertItemsAt(1, LArray::index_Last, &four);
            options.SetContextMenuItems(items);
        } else {
            // Null says that there are no layouts to save, which is different from layouts that
            // are empty: the file keeps its own.
            options.SetContextMenuItems(nullptr);
        }
        if (row.branchRequired) {
            CMOXDefaultUserOptions defaults(false);
            // The defaults carry no layout, so the user's items stay in memory and just the mark
            // is set. An ordinary save then leaves the stored branch layout, and a save with the
            // required values writes 3, 0 and 5.
            defaults.SetPolicy(G::kBranchMenu, kUserOptionRequired);
            options.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
        }
        ASSERT_TRUE(Save(options, row.writeRequired));
        const std::string text = Text();
        EXPECT_TRUE(Has(text, std::string("ContextMenuDefaultItems_Branch:") + row.branch + "\n")) << text;
        EXPECT_TRUE(Has(text, std::string("ContextMenuDefaultItems_Repository:") + row.repository + "\n")) << text;
        EXPECT_TRUE(Has(text, std::string("ContextMenuDefaultItems_File:") + row.file + "\n")) << text;
        // The other keys are saved as usual, even in the rows where the layouts are not touched.
        EXPECT_TRUE(Has(text, "Compression:on\n")) << text;
    }
}

TEST(DiffMergeRowValidation, FirstFailureAndItsText) {
    // Stands in for the test of what counts as an image type. It ignores case, which lets "*.JPG"
    // pass below.
    const CMOXDiffMergeSettings::GraphicTypeCheck images = [](const CZQString& extension) {
        return extension.Compare("png", true) == 0 || extension.Compare("jpg", true) == 0;
    };
    // The editing flag separates changing a row from adding one: a catch-all name is refused as
    // already configured when it is added and accepted when it is edited. Type 4 brings in the
    // check for image types, and type 5 needs an application in its half.
    const struct {
        const char* files;
        bool isDiff;
        int two, three;
        const char *twoApp, *threeApp;
        bool editing, withDocument;
        const char* error;  // null: valid; a text ending in ": " is a prefix
    } rows[] = {
        {"", true, 3, 1, "", "", true, true, "No file match was specified.  You must select one."},
        {"*.c; txt", true, 3, 1, "", "", true, true, "Error saving file extensions: "},
        {"all other TEXT files", true, 3, 1, "", "", false, true,
         "Error saving file extensions: The file type is already configured."},
        {"all other TEXT files", true, 3, 1, "", "", true, true, nullptr},
        {"*.c; *.h", true, 3, 1, "", "", false, true, nullptr},
        {"*.png; *.foo; *.bar", true, 4, 1, "", "", true, true,
         "The File extensions field contains the following unknown image file types:\n\n*.foo; *.bar"},
        {"*.png; *.JPG", false, 3, 4, "", "", true, true, nullptr},
        {"*.png", true, 4, 1, "", "", true, false, ""},  // no document: refused
        {"All other graphic files", true, 4, 1, "", "", true, true, nullptr},
        {"*.png", true, 5, 1, "", "", true, true, "No diff application was selected.  You must select one."},
        {"*.png", false, 5, 1, "", "", true, true,
         "No two way merge application was selected.  You must select one."},
        {"*.png", false, 3, 5, "", "", true, true,
         "No three way merge application was selected.  You must select one."},
        {"*.png", true, 3, 5, "", "", true, true, nullptr},  // a diff row's three-way half is not used
        {"*.png", false, 5, 5, "meld %1 %2", "meld %1 %2 %3", true, true, nullptr},
    };
    for (const auto& row : rows) {
        CMOXDiffMergeSettings settings(row.files, row.isDiff, row.two, row.three);
        settings.m_twoWayApp = row.twoApp;
        settings.m_threeWayApp = row.threeApp;
        CZQString error;
        // Without a document there is no check to ask, so null is passed. A row of type 4 is then
        // refused with an empty error text, and a caller can't rely on having a message.
        const bool valid = settings.IsValid(row.withDocument ? images : nullptr, row.editing, error);
        EXPECT_EQ(valid, row.error == nullptr) << row.files;
        if (row.error == nullptr) continue;
        const std::string expected = row.error, got = tmoxtest::Text(error);
        // An expected text that ends in a blank is compared as a prefix, because what follows it
        // is worded elsewhere. An empty one is compared whole, and the test for it must come
        // first, as back() is not defined on an empty string.
        if (!expected.empty() && expected.back() == ' ') {
            EXPECT_EQ(got.substr(0, expected.size()), expected) << row.files;
        } else {
            EXPECT_EQ(got, expected) << row.files;
        }
    }
}

TEST(DiffMergeRowValidation, ImageExtensionScan) {
    // Unlike the check in the test above, this one compares the case too. The rows need no more,
    // as they are written in lower case.
    const CMOXDiffMergeSettings::GraphicTypeCheck images = [](const CZQString& e) { return e == "png"; };
    // The last row shows that blanks, commas, colons and semicolons part the extensions and that
    // empty pieces between them are passed over. In "*.png.gif" the part before the second dot is
    // a known type, so the message about the dots stays.
    const struct {
        const char* files;
        const char* error;
    } rows[] = {
        {"png", "File extension should start with a '*'"},
        {"*", "Missing file extension after '.'."},
        {"*png", "First character after '*' must be a '.'"},
        {"*.;*.png", "First character after '.' is either missing or contains either a ':' or '*'."},
        {"*.png*", "File extension cannot have '*'."},
        {"*.png.gif", "File extensions cannot have multiple '.'."},
        // The extension cut short is still looked up; an unknown one's list replaces the message.
        {"*.tar.png", "The File extensions field contains the following unknown image file types:\n\n*.tar"},
        {" ,*.png:;", nullptr},
    };
    for (const auto& row : rows) {
        CMOXDiffMergeSettings settings(row.files, true, 4, 1);
        CZQString error;
        // The scan is called directly here and not through the whole validation, so a row fails
        // for its extensions and for nothing else.
        EXPECT_EQ(settings.AreAllFileExtensionsValidGraphicFiles(images, error), row.error == nullptr) << row.files;
        if (row.error != nullptr) {
            EXPECT_EQ(tmoxtest::Text(error), row.error) << row.files;
        }
    }
}

TEST_F(UserOptionsFile, OlderToolSettingsAreConverted) {
    // One expected row of the tool list. A null application stands for the default tool, which
    // depends on the machine and can't be written into the table.
    struct Row {
        const char* files;
        bool isDiff;
        int two, three;
        const char *twoApp, *threeApp;  // twoApp null: the default tool
    };
    const struct {
        const char* file;
        std::vector<Row> rows;  // the rows before the completed catch-all rows
    } cases[] = {
        {"", {}},
        {"UseIntegratedDiffMerge:true\n",
         {{"All other text files", true, 3, 1, "", ""},
          {"All other text files", false, 3, 3, "", ""},
          {"All other binary files", true, 2, 1, "", ""},
          {"All other graphic files", true, 4, 1, "", ""}}},
        {"UseIntegratedDiffMerge:false\nAllowBinaryDiff:true\nUseInternalGraphicDiff:false\n"
         "Diff2Utility:meld %1 %2\nMerge2Utility:m2 %1 %2\nMerge3Utility:m3 %1 %2 %3\n",
         {{"All other text files", true, 5, 1, "meld %1 %2", ""},
          {"All other text files", false, 3, 3, "m2 %1 %2", "m3 %1 %2 %3"},
          {"All other binary files", true, 5, 1, "meld %1 %2", ""},
          {"All other graphic files", true, 5, 1, "meld %1 %2", ""}}},
        // Not "true": the tools of the older keys, the default ones when missing.
        {"UseIntegratedDiffMerge:True\nAllowBinaryDiff:TRUE\nUseInternalGraphicDiff:no\n",
         {{"All other text files", true, 5, 1, nullptr, ""},
          {"All other text files", false, 3, 3, nullptr, ""},
          {"All other binary files", true, 2, 1, "", ""},
          {"All other graphic files", true, 2, 1, "", ""}}},
        // Rows the file holds are kept; only the missing ones are converted.
        {"DiffMerge_Count:1\nDiffMerge_Files1:all other binary files\nDiffMerge_Diff1:true\nDiffMerge_2WayType1:6\n"
         "UseIntegratedDiffMerge:true\n",
         {{"all other binary files", true, 6, 1, "", ""},
          {"All other text files", true, 3, 1, "", ""},
          {"All other text files", false, 3, 3, "", ""},
          {"All other graphic files", true, 4, 1, "", ""}}},
    };
    // The catch-all rows a file lacks: text with the client's own windows (11).
    const Row completed[] = {
        {"All other text files", true, 3, 1, "", ""},    {"All other text files", false, 3, 3, "", ""},
        {"All other binary files", true, 2, 1, "", ""},  {"All other binary files", false, 1, 1, "", ""},
        {"All other graphic files", true, 4, 1, "", ""}, {"All other graphic files", false, 1, 1, "", ""},
    };
    // Asked from the same function the conversion is expected to agree with, so the test holds
    // whether or not the machine has a default tool.
    CZQString defaultTool;
    CMOXDiffMergeSettingsList::GetDefaultDiff2Util(defaultTool);
    for (const auto& c : cases) {
        Write(c.file);
        CMOXUserOptions options(true);
        Read(options);
        const CMOXDiffMergeSettingsList& tools = options.GetDiffMergeSettings();
        // The expected list is the case's own rows followed by the catch-all rows they lack. An
        // empty file has none of its own and gets six. The second case has four and gets the two
        // merge rows for binary and graphic files.
        std::vector<Row> expected = c.rows;
        for (const Row& row : completed) {
            // A row counts as present when the name matches without regard to case and the
            // direction is the same. In the last case "all other binary files" therefore stands
            // for the diff row, and just its merge row is added.
            bool present = false;
            for (const Row& have : expected)
                present = present || (CZQString(have.files).Compare(row.files, true) == 0 && have.isDiff == row.isDiff);
            if (!present) expected.push_back(row);
        }
        // The loop below fetches by position, so the counts have to agree before it starts.
        ASSERT_EQ(tools.GetCount(), expected.size()) << c.file;
        for (uint32_t i = 0; i < expected.size(); ++i) {
            // List positions start at 1 and the vector's at 0.
            const CMOXDiffMergeSettings* got = tools.FetchSettingsAt(i + 1);
            const Row& want = expected[i];
            EXPECT_EQ(tmoxtest::Text(got->m_fileExtensions), want.files) << c.file << i;
            EXPECT_EQ(got->m_isDiff, want.isDiff) << c.file << i;
            EXPECT_EQ(got->m_twoWayType, want.two) << c.file << i;
            EXPECT_EQ(got->m_threeWayType, want.three) << c.file << i;
            // A null in the table is replaced by the default tool's text. An empty text, in
            // contrast, expects that no application is set.
            EXPECT_EQ(tmoxtest::Text(got->m_twoWayApp), want.twoApp ? want.twoApp : tmoxtest::Text(defaultTool))
                << c.file << i;
            EXPECT_EQ(tmoxtest::Text(got->m_threeWayApp), want.threeApp) << c.file << i;
        }
    }
}

TEST(DiffMergeDefaultTools, XxdiffBundleOfTheWorkingFolderElseOpendiff) {
    tmoxtest::TempDir dir;
    char previous[4096];
    // The working folder belongs to the whole process, so it is remembered here and put back at
    // the end. Otherwise later tests would run in a temporary folder that is gone.
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    // The three-way text starts as "x", so that finding it empty later shows the function cleared
    // it.
    CZQString diff2, merge2, merge3("x");
    CMOXDiffMergeSettingsList::GetDefaultDiff2Util(diff2);
    // The expectation follows the machine: the command if the program is there and may be run,
    // else an empty text.
    const std::string opendiff = ::access("/usr/bin/opendiff", X_OK) == 0 ? "/usr/bin/opendiff %1 %2" : "";
    EXPECT_EQ(tmoxtest::Text(diff2), opendiff);
    // From here on the bundle exists below the working folder, and it goes before the program
    // found above. An empty file is enough, so the lookup asks for its existence and not for its
    // content.
    dir.write("xxdiff/xxdiff.app", "");
    CMOXDiffMergeSettingsList::GetDefaultDiff2Util(diff2);
    CMOXDiffMergeSettingsList::GetDefaultMerge2Util(merge2);
    CMOXDiffMergeSettingsList::GetDefaultMerge3Util(merge3);
    char here[4096];
    // The folder is asked for again and not taken from dir.path(), because getcwd returns the path
    // with symbolic links resolved and the two texts can differ.
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(tmoxtest::Text(diff2), std::string(here) + "/xxdiff/xxdiff.app %1 %2");
    EXPECT_EQ(tmoxtest::Text(merge2), tmoxtest::Text(diff2));
    EXPECT_TRUE(merge3.IsEmpty());
    ASSERT_EQ(::chdir(previous), 0);
}
