// The client document's settings in the client settings file: its own keys
// read with their defaults and written back, the key-safe server names of the
// per-server keys, and the saved connection (port 4900 when missing, the
// password only in its scrambled form, a private file, and a malformed or
// unreadable file left as it is with the defaults kept).
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QtTest>

#include <map>
#include <string>

#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQPathHelpers.h"
#include "comms/CMOXComms.h"
#include "foundation/text/PasswordScrambler.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXDefaultUserOptions.h"
#include "records/CMOXPluginFolderCheck.h"
#include "records/MOX_Constants.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxtest::Text;

std::string Folder() { return tmoxqtest::ClientSettingsFolder(); }
std::string SettingsPath() { return tmoxqtest::ClientSettingsPath(); }
// A failing QVERIFY returns from the function it stands in, here this helper, so the calling test
// is marked failed but runs on with whatever the file holds.
void WriteSettings(const std::string& text) { QVERIFY(tmoxqtest::WriteClientSettings(text)); }

std::string FileText() { return tmoxtest::TempDir::read(SettingsPath()); }

// Parses the file again on every call and returns a copy, so a test that saves twice must call it
// again to see the second result. Indexing the map with a missing key yields an empty string, so
// tests that need to prove a key is absent use count or walk the pairs.
std::map<std::string, std::string> Pairs() { return tmoxtest::SettingsPairs(SettingsPath()); }

// The mask keeps the set-id and sticky bits as well as the nine permission bits, so comparing with
// 0600 also rules those out. A path that cannot be examined gives 0, the same value as a file
// whose permissions were all taken away.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The saved connection as GetSavedConnectionConfig gives it.
struct Saved {
    // The starting values differ from what a read of missing keys gives (false, empty text, 4900),
    // so a test can tell an output that was left untouched from one that was written.
    bool saveLogon = true, sso = true, exAuth = true, session = true;
    CZQString user{"unset"}, password{"unset"}, address{"unset"}, key{"unset"};
    long port = -1;
};

// Passes a target for every output and needs no document, since the call is static. With
// serverOnly set, the outputs for the user, the password, saveLogon and session keep their
// starting values, which serverOnlyAndMissingKeys relies on.
Saved ReadSaved(bool serverOnly = false) {
    Saved s;
    CMOXClientDoc::GetSavedConnectionConfig(&s.saveLogon, &s.sso, &s.exAuth, &s.user, &s.password, &s.address, &s.port,
                                            &s.key, serverOnly, &s.session);
    return s;
}

// Saves fixed values for everything but the logon: sso and session true, exAuth false, port 4912.
// A null saveLogon is passed on as it is and means that the flag is not written, which differs
// from passing a pointer to false.
bool SaveAll(const char* user, const char* password, const bool* saveLogon) {
    const bool on = true, off = false;
    const CZQString u(user), p(password), address("vcs.example.com"), key("KEY-TEXT");
    const long port = 4912;
    return CMOXClientDoc::SetSavedConnectionConfig(saveLogon, &on, &off, &u, &p, &address, &port, &key, &on);
}

}  // namespace

// The tests share one settings file. A document reads it while being constructed, so a test has to
// write the file before it creates the document, and create a second document to see what the
// first one stored. The saved connection goes through static calls that work on the same file
// without a document.
class CMOXClientDocSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // One file sets some keys and leaves others out, so a single document shows both parsed values
    // and defaults. The last part repeats the read with an empty file to show the defaults of keys
    // the first file had set.
    void documentKeysReadWithTheirDefaults() {
        WriteSettings("AllowBinaryDiff:TRUE\nUseInternalGraphicDiff:false\nShowLabelColumnsInHistory:true\n"
                      "DefaultEventInHistory:7\nRememberLastChangelistID:4000000000\n"
                      "ApplicationDirectoryPath:\"/opt/Tavrin MOX.app\"\nXcodeIgnoredFiles:a.o;b.tmp\n"
                      "BRFBrowserViewSettings:opaque|text\n");
        CMOXClientDoc doc;
        const CMOXClientDoc::Settings& s = doc.GetSettings();
        QVERIFY(!s.allowBinaryDiff);  // only "true" is true
        QVERIFY(!s.useInternalGraphicDiff);
        // This key and the workflow one are not in the file, so true is their default; the label
        // columns below are true because the file says so, their default being false.
        QVERIFY(s.showCustomFieldColumnsInHistory);
        QVERIFY(s.showWorkflowColumnsInHistory);
        QVERIFY(s.showLabelColumnsInHistory);
        QCOMPARE(s.defaultEventInHistory, 7);
        // 4000000000 is above 2147483647, the largest signed 32-bit value, so this fails if the
        // number is parsed as a signed int.
        QCOMPARE(s.rememberLastChangelistID, 4000000000u);
        // The key is missing, and the default is the largest 32-bit value, 4294967295, rather than
        // 0.
        QCOMPARE(s.rememberLastCodeReviewID, 0xFFFFFFFFu);
        QCOMPARE(s.defaultViewModeDifferencesText, 0);
        QCOMPARE(Text(s.browserViewSettings), std::string("opaque|text"));
        QCOMPARE(s.xcodeIgnoredFiles.GetCount(), 2u);
        // Positions in the list start at 1: "a.o;b.tmp" gives a.o at 1 and b.tmp at 2.
        QCOMPARE(Text(*s.xcodeIgnoredFiles.GetStringAt(2)), std::string("b.tmp"));
        QVERIFY(s.araxisMergeAvailable);
        QVERIFY(doc.GetUserOptionsError().IsEmpty());

        // The install folder comes from the system-wide settings, when they name one.
        QTemporaryDir system;
        const QString systemFile = system.filePath(QStringLiteral("vrmox.conf"));
        QFile file(systemFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ApplicationDirectory:/opt/tavrin\n");
        // Closing flushes the buffered line to disk, so the document constructed next can read it.
        file.close();
        // The path is held outside any document and is read during construction, so it has to be
        // set before the document is created.
        CMOXApplication::SetSystemSettingsPath(CZQStringFromQString(systemFile));
        CMOXClientDoc installed;
        // Reset before the comparison, because a failing QCOMPARE leaves the test at once and
        // later documents would then look for a file in a temporary folder that is gone.
        CMOXApplication::SetSystemSettingsPath(CZQString());
        QCOMPARE(Text(installed.GetSettings().applicationDirectory), std::string("/opt/tavrin"));

        WriteSettings("");
        CMOXClientDoc fresh;
        // The first file turned this off; without the key it is on.
        QVERIFY(fresh.GetSettings().useInternalGraphicDiff);
        QVERIFY(!fresh.GetSettings().showLabelColumnsInHistory);
        QCOMPARE(fresh.GetSettings().defaultEventInHistory, -1);
        QCOMPARE(fresh.GetSettings().rememberLastChangelistID, 0xFFFFFFFFu);
    }

    // Sets a few options in one document, saves, and checks the raw text of the file before a
    // second document reads it. Checking both sides catches an error that writing and reading
    // would share.
    void documentKeysWrittenBackAsTheyAreRead() {
        WriteSettings("");
        {
            CMOXClientDoc doc;
            CMOXClientDoc::Settings& s = doc.GetSettings();
            s.allowBinaryDiff = true;
            s.rememberLastCodeReviewID = 4000000001u;
            // Equal to the default, yet it must appear in the file as "-1", so a value is written
            // even when it matches what a missing key would give.
            s.defaultEventInHistory = -1;
            s.defaultViewModeDifferencesImage = 2;
            s.xcodeIgnoredFiles.AddStringToList("x.o");
            s.xcodeIgnoredFiles.AddStringToList("y.o");
            QVERIFY(doc.SetSavedOptions(nullptr));
        }
        std::map<std::string, std::string> pairs = Pairs();
        QCOMPARE(pairs["AllowBinaryDiff"], std::string("true"));
        // Not touched above: the default is written out too.
        QCOMPARE(pairs["UseInternalGraphicDiff"], std::string("true"));
        QCOMPARE(pairs["RememberLastCodeReviewID"], std::string("4000000001"));
        // The untouched default is written as an unsigned number; a signed conversion would give
        // "-1" here.
        QCOMPARE(pairs["RememberLastChangelistID"], std::string("4294967295"));
        QCOMPARE(pairs["DefaultEventInHistory"], std::string("-1"));
        QCOMPARE(pairs["DefaultViewModeDifferencesImage"], std::string("2"));
        // The separator stands between the entries, with none after the last.
        QCOMPARE(pairs["XcodeIgnoredFiles"], std::string("x.o;y.o"));
        // The executable's path less three components, in double quotes; the
        // quotes do not pile up when the value is read and written again.
        const std::string bundle = pairs["ApplicationDirectoryPath"];
        // The size check comes first because front and back need a non-empty string, and because a
        // lone quote would otherwise count as both the opening and the closing one.
        QVERIFY(bundle.size() >= 2 && bundle.front() == '"' && bundle.back() == '"');
        QVERIFY(bundle.find("\"\"") == std::string::npos);
        CMOXClientDoc again;
        QVERIFY(again.GetSettings().allowBinaryDiff);
        QCOMPARE(again.GetSettings().rememberLastCodeReviewID, 4000000001u);
        QCOMPARE(again.GetSettings().xcodeIgnoredFiles.GetCount(), 2u);
        QCOMPARE(Pairs()["ApplicationDirectoryPath"], bundle);
    }

    // Letters and digits stay, including those outside ASCII, while spaces and punctuation go:
    // "Build Server-2" becomes "BuildServer2". The limit counts bytes, not characters, so 24
    // letters and a two-byte é give 26 bytes, whereas after 25 letters the é is dropped. Some
    // literals are split in two because a hex escape would otherwise take the following letters as
    // further digits.
    void safeServerNamesForKeys() {
        const std::string a24(24, 'a'), a25(25, 'a');
        const struct {
            std::string name;
            std::string safe;
        } rows[] = {
            {"Build Server-2", "BuildServer2"},
            {"Zürich: main (prod)\r\n", "Zürichmainprod"},
            {"", ""},
            {" -:;/\\.", ""},
            {a25, a25},
            {a25 + "b", a25},
            {std::string(30, 'x'), std::string(25, 'x')},
            // A character that starts before byte 25 is kept whole.
            {a24 + "é", a24 + "é"},
            {a24 + "\xE2\x82\xAC" + "z", a24 + "\xE2\x82\xAC"},
            {a25 + "é", a25},
            {"x\xF0\x9F\x98\x80y", "x\xF0\x9F\x98\x80y"},
            // Broken characters and stray continuation bytes are dropped.
            {"ab\xC3" "cd", "abcd"},
            {"\x80\x80q\xE2\x82", "q"},
            {"a\xC0\xAF" "b", "ab"},
        };
        for (const auto& row : rows) {
            // Filled beforehand to show that the output is replaced, also when nothing usable
            // remains and the call returns false.
            CZQString safe("left over");
            CZQString name;
            ZQSetBytes(name, row.name.data(), row.name.size());
            const bool found = CMOXClientDoc::MakeSafeServerNameForReg(name, safe);
            QVERIFY2(Text(safe) == row.safe, row.name.c_str());
            // The result tells whether any character was left, so a name made up of punctuation
            // alone counts as not found.
            QCOMPARE(found, !row.safe.empty());
            // Builds the key the way the per-server settings are named and asks the store whether
            // it would take it. The file separates key and value with a colon, so a colon
            // surviving from a name such as "Zürich: main (prod)" would break the line.
            CZQString key("Serv-");
            key.Append(safe);
            key.Append("-DefaultHistoryColumnSettings");
            QVERIFY(CZQRegistryInd::IsStorablePair(key, CZQString("v")));
        }
    }

    // Without a saved server there is no name to build keys from. Loading and saving the
    // per-server layouts still succeed, but they neither read nor write such a key, and the entry
    // of another server in the file is left alone.
    void noServerKeysWithoutASavedServer() {
        WriteSettings("Serv-Main-DefaultHistoryColumnSettings:stored\n");
        CMOXClientDoc doc;
        CZQString name("left over");
        // False, and the old text is cleared, so a caller that ignores the result does not go on
        // with a stale name.
        QVERIFY(!doc.GetSafeServerNameForReg(name));
        QVERIFY(name.IsEmpty());
        doc.SetDefaultHistoryColumnSettings(CZQString("1,2,3"));
        doc.GetSettings().repoHistoryColumnSettings = "4,5";
        QVERIFY(doc.GetSavedOptionsForConnectedServer(nullptr));
        // The load returned true but left the layout set above in place, and did not pick up the
        // "stored" value of the server Main.
        QCOMPARE(Text(doc.GetSettings().fileHistoryColumnSettings), std::string("1,2,3"));
        QVERIFY(doc.SetSavedOptionsForHistoryDlg(nullptr));
        std::map<std::string, std::string> pairs = Pairs();
        // Shows that the save did write the keys that belong to no server, so the absence of new
        // per-server keys below is not due to a save that did nothing.
        QCOMPARE(pairs["ShowLabelColumnsInHistory"], std::string("false"));
        // A reverse search starting at position 0 can match only at the start of the string, which
        // makes this a prefix test.
        for (const auto& pair : pairs)
            if (pair.first.rfind("Serv-", 0) == 0) QCOMPARE(pair.first, std::string("Serv-Main-DefaultHistoryColumnSettings"));
    }

    // A server counts as saved when an entry of the connection list has its address and port. The
    // second row differs in the port and the third in the case of the address, and neither
    // matches, so just the first row may produce a key.
    void perServerKeysFollowTheSavedServer() {
        WriteSettings("");
        const struct {
            const char* address;
            int64_t port;
            const char* safe;
        } rows[] = {{"vcs.example.com", 4912, "BuildServer2"}, {"vcs.example.com", 4900, ""}, {"VCS.example.com", 4912, ""}};
        for (const auto& row : rows) {
            CMOXClientDoc doc;
            doc.Comms()->SetConnectionParameters(row.address, row.port, CZQString(), "ann", "pw", "tests", false, false,
                                                 false);
            doc.GetConnectionInfoList()->Add(
                new CVRConnectionInfo("Build Server-2", "vcs.example.com", 4912, CZQString(), 1, 1, 0), false, false);
            CZQString name;
            QCOMPARE(doc.GetSafeServerNameForReg(name), *row.safe != 0);
            QCOMPARE(Text(name), std::string(row.safe));
            // The layout is the row's own address, so if the third row wrote under the saved
            // server's key, the file would hold "VCS.example.com" instead of the value expected
            // below.
            doc.SetDefaultHistoryColumnSettings(CZQString(row.address));
            QVERIFY(doc.SetSavedOptionsForHistoryDlg(nullptr));
        }
        // Only the saved server's key, and no key for an empty layout.
        std::map<std::string, std::string> pairs = Pairs();
        QCOMPARE(pairs["Serv-BuildServer2-DefaultHistoryColumnSettings"], std::string("vcs.example.com"));
        QCOMPARE(pairs.count("Serv-BuildServer2-DefaultRepoHistoryColumnSettings"), size_t(0));
        size_t serverKeys = 0;
        // The comparison is evaluated before the addition and counts as 0 or 1, so the sum is the
        // number of keys that begin with the prefix.
        for (const auto& pair : pairs) serverKeys += pair.first.rfind("Serv-", 0) == 0;
        QCOMPARE(serverKeys, size_t(1));
        CMOXClientDoc again;
        again.Comms()->SetConnectionParameters("vcs.example.com", 4912, CZQString(), "ann", "pw", "tests", false, false,
                                               false);
        again.GetConnectionInfoList()->Add(
            new CVRConnectionInfo("Build Server-2", "vcs.example.com", 4912, CZQString(), 1, 1, 0), false, false);
        // No repository layout was stored because it was empty, so loading must leave this value
        // as it is instead of clearing it.
        again.GetSettings().repoHistoryColumnSettings = "kept";
        QVERIFY(again.GetSavedOptionsForConnectedServer(nullptr));
        QCOMPARE(Text(again.GetSettings().fileHistoryColumnSettings), std::string("vcs.example.com"));
        QCOMPARE(Text(again.GetSettings().repoHistoryColumnSettings), std::string("kept"));
    }

    // Options set on the document reach the connection when ApplyUserOptions is called. The second
    // pass uses an empty override host name, for which the connection describes itself with the
    // local host name.
    void userOptionsHandedToTheConnection() {
        WriteSettings("");
        for (const char* override : {"build-host", ""}) {
            CMOXClientDoc doc;
            CMOXUserOptions& options = doc.GetUserOptions();
            options.SetOverrideHostname(CZQString(override));
            options.SetProxyServerUserOption(kProxyUseNamed);
            options.SetSpecificProxyName(CZQString("proxy-7"));
            options.SetCompressProxyFileTransfers(true);
            doc.ApplyUserOptions();
            CMOXComms& comms = *doc.Comms();
            QCOMPARE(Text(comms.GetClientDescription()), *override ? std::string(override) : Text(doc.GetLocalHostName()));
            QCOMPARE(comms.GetProxyUserOption(), kProxyUseNamed);
            QCOMPARE(Text(comms.GetSpecificProxyName()), std::string("proxy-7"));
            QVERIFY(comms.GetCompressProxyFileTransfers());
        }
    }

    // A plug-in folder of the server's defaults that was not taken is said
    // once a session in the activity log, with the client's own folder.
    void refusedServerPluginFolderSaidOnce() {
        WriteSettings("");
        // The client's folder is held outside the document, which is why the test clears it again
        // at its end.
        MOXSetClientPluginFolder(CZQString("/app/plugins"));
        CMOXDefaultUserOptions defaults(false);
        CMOXPluginDirectoryList imposed;
        imposed.AddPluginDir(new CMOXPluginDirectory(CZQString("/srv/team tools")));
        // A relative name is taken as lying inside the client's own folder, so this entry must not
        // appear in the log.
        imposed.AddPluginDir(new CMOXPluginDirectory(CZQString("inside")));
        defaults.SetPluginDirectories(imposed);
        defaults.SetPolicy(CMOXDefaultUserOptions::kPluginDirectories, kUserOptionRequired);
        CMOXClientDoc doc;
        doc.GetUserOptions().ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
        doc.ApplyUserOptions();
        // The same defaults are applied a second time to the same document; the refusal must not
        // be logged again.
        doc.GetUserOptions().ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
        doc.ApplyUserOptions();
        const std::string log = Text(CZQString(doc.GetActivityLog()));
        const std::string line =
            "Plug-in folder not taken: /srv/team tools, which the server's default options name, is outside the "
            "client's own plug-in folder /app/plugins (only folders inside it are taken from the server).";
        QVERIFY2(log.find(line) != std::string::npos, log.c_str());
        // Said once, and only of the folder that was not taken.
        QCOMPARE(log.find("Plug-in folder not taken"), log.rfind("Plug-in folder not taken"));
        MOXSetClientPluginFolder(CZQString());
    }

    void savedConnectionRoundTrip() {
        WriteSettings("");
        // Removes the settings folder as well, so the save below has to create both folder and
        // file; the two permission checks further down then cover what it created.
        tmoxtest::RemoveTree(Folder());
        QVERIFY(SaveAll("ann", "s3cret pass", nullptr));
        // The other keys of the file stay as they were.
        {
            CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
            store.Init();
            QVERIFY(store.SetProperty("AutoRefreshMin", "7", 0));
        }
        // Now the file exists and holds a foreign key, so this save has to merge its values into
        // it rather than write a new file.
        QVERIFY(SaveAll("ann", "s3cret pass", nullptr));
        QCOMPARE(Pairs()["AutoRefreshMin"], std::string("7"));
        Saved s = ReadSaved();
        QVERIFY(!s.saveLogon);  // not given, so not written: false when read
        QVERIFY(s.sso && !s.exAuth && s.session);
        QCOMPARE(Text(s.user), std::string("ann"));
        QCOMPARE(Text(s.password), std::string("s3cret pass"));
        QCOMPARE(Text(s.address), std::string("vcs.example.com"));
        QCOMPARE(s.port, 4912L);
        QCOMPARE(Text(s.key), std::string("KEY-TEXT"));
        // Never in the clear; the form the command line reads.
        std::map<std::string, std::string> pairs = Pairs();
        QVERIFY(!tmoxtest::Has(FileText(), "s3cret"));
        CZQString plain;
        // Decrypts the stored text directly with the settings key instead of going through the
        // document's own reader, which shows that the file holds the agreed form and not merely
        // one that the reader can undo.
        DecryptString(pairs["Password"].c_str(), plain, kSettingsPasswordKey);
        QCOMPARE(Text(plain), std::string("s3cret pass"));
        QCOMPARE(pairs["ServerPort"], std::string("4912"));
        QCOMPARE(pairs["UseExAuth"], std::string("false"));
        QCOMPARE(ModeOf(SettingsPath()), mode_t(0600));
        QCOMPARE(ModeOf(Folder()), mode_t(0700));
        // A file another program left open to others becomes private.
        QCOMPARE(::chmod(SettingsPath().c_str(), 0644), 0);
        const CZQString other("other");
        // A null pointer means "leave this key alone", not "clear it": the password changes while
        // the user stays ann.
        QVERIFY(CMOXClientDoc::SetSavedConnectionConfig(nullptr, nullptr, nullptr, nullptr, &other, nullptr, nullptr,
                                                        nullptr));
        QCOMPARE(ModeOf(SettingsPath()), mode_t(0600));
        QCOMPARE(Text(ReadSaved().password), std::string("other"));
        QCOMPARE(Text(ReadSaved().user), std::string("ann"));
    }

    // The first read asks for the server part alone: a missing port becomes 4900 and a missing key
    // becomes empty, while the logon outputs are not touched, even though the file names a user.
    // The second read fills everything, and missing flags come out false.
    void serverOnlyAndMissingKeys() {
        WriteSettings("ServerAddress:host\nUsername:ann\n");
        Saved s = ReadSaved(true);
        QCOMPARE(Text(s.address), std::string("host"));
        QCOMPARE(s.port, 4900L);
        QCOMPARE(Text(s.key), std::string());
        QCOMPARE(Text(s.user), std::string("unset"));
        QCOMPARE(Text(s.password), std::string("unset"));
        QVERIFY(s.saveLogon && s.session);
        s = ReadSaved();
        QCOMPARE(Text(s.user), std::string("ann"));
        QCOMPARE(Text(s.password), std::string());
        QVERIFY(!s.saveLogon && !s.sso && !s.exAuth && !s.session);
    }

    // A flag passed to the save wins over the stored one, and the stored one counts when none is
    // passed. With "false" stored and true given, bob and pw are kept; with "true" stored and
    // false given, both read back empty. A missing flag counts as saving here, although reading it
    // back yields false.
    void logonKeptOnlyWhileLogonsAreSaved() {
        const bool yes = true, no = false;
        const struct {
            const char* stored;
            const bool* given;
            bool kept;
        } rows[] = {
            {"", nullptr, true},  // a missing flag counts as saving
            {"SaveLogonSettings:false\n", nullptr, false},
            {"SaveLogonSettings:true\n", nullptr, true},
            {"SaveLogonSettings:false\n", &yes, true},
            {"SaveLogonSettings:true\n", &no, false},
        };
        for (const auto& row : rows) {
            WriteSettings(row.stored);
            QVERIFY(SaveAll("bob", "pw", row.given));
            const Saved s = ReadSaved();
            QCOMPARE(Text(s.user), std::string(row.kept ? "bob" : ""));
            QCOMPARE(Text(s.password), std::string(row.kept ? "pw" : ""));
            // An empty password is still written in the scrambled form.
            QVERIFY(!Pairs()["Password"].empty());
            // With no flag given the save does not write one, so there is nothing to compare.
            if (row.given) QCOMPARE(Pairs()["SaveLogonSettings"], std::string(*row.given ? "true" : "false"));
        }
    }

    // Whatever keeps the file from being read in full also blocks writing: defaults are used,
    // saves report failure, and content and permissions stay. Otherwise one bad line would cost
    // the user all the other settings at the next save.
    void malformedOrUnreadableFileLeftAsItIs() {
        enum Kind { kMalformed, kNulByte, kFolder, kNoRead };
        const struct {
            Kind kind;
            const char* reason;
        } rows[] = {{kMalformed, "is malformed"},
                    {kNulByte, "NUL byte"},
                    {kFolder, "cannot be read"},
                    {kNoRead, "cannot be read"}};
        for (const auto& row : rows) {
            if (row.kind == kNoRead && ::geteuid() == 0) continue;  // root reads any file
            const std::string good = "Username:ann\nServerPort:4999\nAllowBinaryDiff:true\n";
            if (row.kind == kFolder) {
                WriteSettings("");
                // The call succeeds only if nothing exists at that path, so it depends on the
                // empty text above leaving no file behind.
                QCOMPARE(::mkdir(SettingsPath().c_str(), 0700), 0);
            } else if (row.kind == kNulByte) {
                // The length is given because construction from a plain literal would stop at the
                // zero byte; the ten bytes are "Other:", "a", the zero, "b" and the newline.
                WriteSettings(good + std::string("Other:a\0b\n", 10));
            } else {
                WriteSettings(row.kind == kMalformed ? good + "no separator here\n" : good);
            }
            if (row.kind == kNoRead) QCOMPARE(::chmod(SettingsPath().c_str(), 0), 0);
            const std::string before = FileText();
            const mode_t modeBefore = ModeOf(SettingsPath());
            {
                CMOXClientDoc doc;
                QVERIFY2(tmoxtest::Has(Text(doc.GetUserOptionsError()), row.reason),
                         Text(doc.GetUserOptionsError()).c_str());
                // The file says true on a well-formed line, yet the default applies: nothing is
                // taken from a file that cannot be read as a whole.
                QVERIFY(!doc.GetSettings().allowBinaryDiff);
                QVERIFY(!doc.SetSavedOptions(nullptr));
                QVERIFY(!doc.SetSavedOptionsForHistoryDlg(nullptr));
                // Returns no result to check, but it stores its choice at once when the file is
                // good, so the comparison of the file's text below covers it.
                doc.SetDragAndDropSourceOption(kDragAndDropAsk);
            }
            const Saved s = ReadSaved();
            // 4900 and not the 4999 in the file: the static reader falls back to defaults in the
            // same way as the document.
            QCOMPARE(s.port, 4900L);
            QVERIFY(s.user.IsEmpty());
            QVERIFY(!SaveAll("eve", "pw", nullptr));
            QCOMPARE(FileText(), before);
            // A successful save tightens the permissions to 0600; a refused one must not change
            // them either.
            QCOMPARE(ModeOf(SettingsPath()), modeBefore);
            ::chmod(SettingsPath().c_str(), 0600);
        }
        // When run as root the last row is skipped, and the folder made in the file's place by the
        // row before it would still be there for the next test.
        tmoxtest::RemoveTree(SettingsPath());
    }

    void dragAndDropChoiceStored() {
        WriteSettings("");
        CMOXClientDoc doc;
        // Stored immediately, without a call to SetSavedOptions, and changed in the document's own
        // options as well.
        doc.SetDragAndDropSourceOption(kDragAndDropMove);
        QCOMPARE(doc.GetUserOptions().GetDragAndDropSourceViewOption(), kDragAndDropMove);
        QCOMPARE(Pairs()["DragAndDropSourceView"], std::string("1"));
        const CZQString list("one;;two");
        doc.BuildXcodeIgnoredFileListFromRegistryString(&list);
        // A null string is accepted and leaves the list built by the call before it in place, as
        // the entry checked at the end shows.
        doc.BuildXcodeIgnoredFileListFromRegistryString(nullptr);
        // The lower bound leaves open whether the empty part between the two semicolons becomes an
        // entry of its own.
        QVERIFY(doc.GetSettings().xcodeIgnoredFiles.GetCount() >= 2u);
        QCOMPARE(Text(*doc.GetSettings().xcodeIgnoredFiles.GetStringAt(1)), std::string("one"));
    }
};
TMOX_QTEST_CLASS(CMOXClientDocSettingsTest)

#include "CMOXClientDocSettings_test.moc"
