// The client document's own services: the activity log, the end-of-line
// folding, the temporary files of external tools kept until the last tool
// ends, the browse folders written at destruction, and the comparison of
// local files with their metadata lines and the server's version.
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <QDir>
#include <QtTest>

#include "foundation/files/CZQFile.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/UserOptionsQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/TemporaryTransfer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// Drives a client document through its calls and checks what it keeps in memory and on disk. The
// comparison tests share one path: WorkingFolder writes a file and its metadata line, Apply
// changes the file's bytes or time, and the static GetLocalFileDifferences and GetFileDifferences
// turn the two into a code. The settings tests work on files under .corvane in the home folder,
// which a document reads when it is made, so they delete those files before they start. Temporary
// transfers are handed to the document, and the tests then look in the folder to see when the
// files go.
constexpr long kRecordedSeconds = 1500000000;
constexpr MOXComparisonMethod kByTime = kCompareByTimestamp;
constexpr MOXComparisonMethod kByCRC = kCompareByTimestampAndCRC;

// A working folder with "a.txt" recorded at version 9 (ids 11 and 12) with
// the recorded content and time.
struct WorkingFolder {
    // Declared first because the initializers of file and metadata use it. Members are built in
    // declaration order and destroyed in reverse, so the folder outlives the metadata object.
    tmoxtest::TempDir dir;
    std::string file = dir.write("a.txt", "recorded text\n");
    CMOXClientHiddenFile metadata{CZQString(dir.path().c_str())};

    explicit WorkingFolder(const char* version = "9") {
        tmoxtest::SetFileTime(file, kRecordedSeconds);
        metadata.CreateHiddenFile("Main", "Main/src", "uuid", 1);
        CVRDateTime when;
        when.SetDateTimeFromSeconds(kRecordedSeconds);
        const CZQString recordedVersion(version);
        const uint32_t id1 = 11, id2 = 12;
        // The CRC is taken from the bytes first written, so an edit made later by Apply no longer
        // matches the line. The ids are the matching pair in serverVersionAgainstTheRecordedOne.
        metadata.UpdateServerFileInfo("a.txt", tmoxtest::FileCRC32(file), when, &recordedVersion, nullptr, &id1, &id2);
    }
    CZQString path() const { return CZQString(file.c_str()); }
};

enum class Change { kNone, kTouched, kEdited, kEditedSameTime };

void Apply(WorkingFolder& folder, Change change) {
    // Both texts are 14 bytes long, so the file size does not give the edit away; only the content
    // does.
    if (change == Change::kEdited || change == Change::kEditedSameTime) folder.dir.write("a.txt", "edited text!!\n");
    // Must come after the write, which itself moves the time. Touched and edited files end 60
    // seconds after the record, at 1500000060.
    tmoxtest::SetFileTime(folder.file, change == Change::kNone || change == Change::kEditedSameTime ? kRecordedSeconds
                                                                                       : kRecordedSeconds + 60);
}

}  // namespace

class CMOXClientDocTest : public QObject {
    Q_OBJECT

private slots:
    void activityLogHasNoTwoBlankLines() {
        CMOXClientDoc doc;
        // A new document may begin with lines of its own (a plug-in folder
        // a server's defaults named earlier in the process is said in each).
        doc.ClearActivityLog();
        doc.AddActivityLogBlankLine();
        QCOMPARE(doc.GetActivityLog().GetLength(), 0u);
        doc.AddActivityLogLine("Connected.");
        doc.AddActivityLogBlankLine();
        // The log already ends in a blank line, so this one is dropped.
        doc.AddActivityLogBlankLine();
        doc.AddActivityLogLine(CZQString("Get done."));
        QCOMPARE(tmoxtest::Text(doc.GetActivityLog()), std::string("Connected.\n\nGet done.\n"));
    }

    // The log grows 2048 bytes beyond each line it takes, also once cleared.
    void activityLogGrowsInLargeSteps() {
        CMOXClientDoc doc;
        doc.ClearActivityLog();
        QCOMPARE(doc.GetActivityLog().GetSlack(), 2048u);
        doc.AddActivityLogLine("Connected.");
        // "Connected." takes 10 bytes and its line end 1; with the 2048 of slack that makes 2059.
        QCOMPARE(doc.GetActivityLog().GetAllocatedLength(), 10u + 1u + 2048u);
    }

    void endOfLineFormatsWithoutTheAppendVariants() {
        // Formats 3, 4 and 5 fold onto 0, 1 and 2, so 4 becomes 1. The value 7 lies outside these
        // six and comes back as it is.
        const struct {
            int format, folded;
        } rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}, {5, 2}, {7, 7}};
        for (const auto& row : rows) {
            CMOXClientDoc doc;
            doc.GetUserOptions().SetEOLFormat(static_cast<eEOLFormat>(row.format));
            QCOMPARE(static_cast<int>(doc.GetEOLFormatWithoutAppendOption()), row.folded);
            QCOMPARE(static_cast<int>(doc.GetEOLFormat()), row.format);
        }
    }

    void externalToolFilesStayUntilTheLastToolEnds() {
        for (bool readOnly : {false, true}) {
            tmoxtest::TempDir dir;
            auto transfer = [&](const char* name) { return tmoxtest::TemporaryTransfer(dir, name, readOnly); };
            const std::string userFile = dir.write("work.txt", "the user's work");
            CMOXClientDoc doc;
            // One call is one use, however many transfers it brings: two here and one below give a
            // use count of 2 with three transfers kept. The document now owns them.
            doc.KeepExternalToolTransfers(transfer("one.tmp"), transfer("two.tmp"));
            doc.KeepExternalToolTransfers(transfer("three.tmp"), nullptr);
            QCOMPARE(doc.GetExternalToolUseCount(), 2);
            // Ends one of the two uses. Transfers are not tied to a single use, so all three stay
            // while the count is 1.
            doc.KillExternalProcess();
            QCOMPARE(doc.GetKeptTransferCount(), size_t(3));
            QVERIFY(tmoxtest::Exists(dir.file("one.tmp")) && tmoxtest::Exists(dir.file("three.tmp")));
            doc.KillExternalProcess();
            QCOMPARE(doc.GetExternalToolUseCount(), 0);
            QCOMPARE(doc.GetKeptTransferCount(), size_t(0));
            for (const char* name : {"one.tmp", "two.tmp", "three.tmp"}) QVERIFY(!tmoxtest::Exists(dir.file(name)));
            QCOMPARE(tmoxtest::TempDir::read(userFile), std::string("the user's work"));
        }
        tmoxtest::TempDir dir;
        {
            CMOXClientDoc doc;
            // No KillExternalProcess follows, so the use count is still 1 when the scope ends and
            // the destructor has to clean up.
            doc.KeepExternalToolTransfers(tmoxtest::TemporaryTransfer(dir, "left.tmp", false), nullptr);
        }
        QVERIFY(!tmoxtest::Exists(dir.file("left.tmp")));  // the document's end ends the tools' use
        // Init forgets what is kept: the count starts again from none.
        CMOXClientDoc doc;
        doc.KeepExternalToolTransfers(tmoxtest::TemporaryTransfer(dir, "kept.tmp", false), nullptr);
        doc.Init();
        QCOMPARE(doc.GetExternalToolUseCount(), 0);
        QCOMPARE(doc.GetKeptTransferCount(), size_t(0));
        QVERIFY(!tmoxtest::Exists(dir.file("kept.tmp")));
    }

    // The dialog defaults and the right-click menu layouts as the user
    // options hold them, or, when asked, read again from the settings file
    // another window or program may have written since; a file that cannot
    // be read whole leaves them as they were.
    void dialogDefaultsAndMenusReadAgainWhenAsked() {
        const QString folder = QDir::homePath() + QStringLiteral("/.corvane");
        const QString path = folder + QStringLiteral("/vrmoxclient.conf");
        QDir().mkpath(folder);
        QFile::remove(path);
        CMOXClientDoc doc;
        doc.GetUserOptions().SetContextMenuItems(new CMOXContextMenuItems());
        // The file is written below with the opposite of this value, so a re-read shows whichever
        // way the default stands.
        const bool builtIn = doc.GetDialogDefaults(false).GetFlag(CMOXDialogDefaults::kGetRecursive);
        for (const bool malformed : {false, true}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(builtIn ? "GetFileDefault_Recursive:false\n" : "GetFileDefault_Recursive:true\n");
            file.write("ContextMenuDefaultItems_Branch:3;0;4;\n");
            // The bad line comes after two valid ones. A reader that applied lines as it met them
            // would already have changed the options, and the checks below would catch that.
            if (malformed) file.write("a line without its separator\n");
            file.close();
            QCOMPARE(doc.GetDialogDefaults(false).GetFlag(CMOXDialogDefaults::kGetRecursive), builtIn);
            QCOMPARE(doc.GetContextMenuDefaults(false)->GetBranchItems().GetCount(), 0u);
            const bool read = !malformed;
            QCOMPARE(doc.GetDialogDefaults(true).GetFlag(CMOXDialogDefaults::kGetRecursive), read ? !builtIn : builtIn);
            QCOMPARE(doc.GetContextMenuDefaults(true)->GetBranchItems().GetCount(), read ? 3u : 0u);
            // The next round expects to start from the defaults and an empty menu; values left
            // from this one would fail its first checks.
            doc.GetUserOptions().SetDialogDefaults(CMOXDialogDefaults());
            doc.GetContextMenuDefaults(false)->GetBranchItems().Clear();
        }
        CMOXClientDoc without;
        without.GetUserOptions().SetContextMenuItems(nullptr);
        QVERIFY(!without.GetContextMenuDefaults(true));
        QFile::remove(path);
    }

    void browseFoldersWrittenWhenTheDocumentEnds() {
        const QString settings = QDir::homePath() + QStringLiteral("/.corvane/vrmoxbrowsepaths.conf");
        QDir().mkpath(QDir::homePath() + QStringLiteral("/.corvane"));
        QFile::remove(settings);
        { CMOXClientDoc untouched; }
        QVERIFY(!QFile::exists(settings));
        {
            CMOXClientDoc doc;
            doc.GetBrowsePathMgr().SaveDirSelectionIfNeeded(CMOXBrowsePathMgr::kReportSaveAs, QStringLiteral("/a"),
                                                            QStringLiteral("/reports"));
        }
        // Made only after the earlier document has ended, because the file is written at that
        // point and not when the folder is chosen.
        CMOXClientDoc next;
        QCOMPARE(next.GetBrowsePathMgr().GetPathForBrowse(CMOXBrowsePathMgr::kReportSaveAs), QStringLiteral("/reports"));
    }

    void userOptionsReadWhenTheDocumentIsMade() {
        const QString folder = QDir::homePath() + QStringLiteral("/.corvane");
        const QString path = folder + QStringLiteral("/vrmoxclient.conf");
        QDir().mkpath(folder);
        QFile::remove(path);
        {
            CMOXClientDoc doc;
            QCOMPARE(ToQString(doc.GetUserOptions().GetViewerEditorQFont()), MOXDefaultViewerEditorFont().toString());
            QCOMPARE(MOXDefaultViewerEditorFont().family(), QStringLiteral("Courier"));
            QCOMPARE(MOXDefaultViewerEditorFont().pointSize(), 10);
            QCOMPARE(MOXDefaultViewerEditorFont().styleHint(), QFont::TypeWriter);
            doc.GetUserOptions().SetViewerEditorUseSyntaxHighlighting(false);
            doc.GetUserOptions().SetViewerEditorSyntaxHighlightingFileSizeCheck(false);
            doc.GetUserOptions().SetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(77);
            QVERIFY(doc.SaveUserOptions());
        }
        CMOXClientDoc again;
        QVERIFY(again.GetUserOptionsError().IsEmpty());
        QVERIFY(!again.GetUserOptions().GetViewerEditorUseSyntaxHighlighting());
        QVERIFY(!again.GetUserOptions().GetViewerEditorSyntaxHighlightingFileSizeCheck());
        QCOMPARE(again.GetUserOptions().GetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(), int64_t(77));

        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("a line without its separator\n");
        file.close();
        const std::string before = tmoxtest::TempDir::read(path.toStdString());
        CMOXClientDoc malformed;
        QVERIFY(tmoxtest::Has(tmoxtest::Text(malformed.GetUserOptionsError()), "is malformed"));
        // The file still holds the saved value that turns highlighting off, but one bad line voids
        // the whole file, so the default, on, applies.
        QVERIFY(malformed.GetUserOptions().GetViewerEditorUseSyntaxHighlighting());
        // After a failed read saving is refused, as it would replace the lines in the file with
        // defaults.
        QVERIFY(!malformed.SaveUserOptions());
        QCOMPARE(tmoxtest::TempDir::read(path.toStdString()), before);
        QFile::remove(path);
    }

    void localFileAgainstItsMetadataLine() {
        // In these rows 1 means unchanged, 3 a differing time and 4 differing content. A touched
        // file compared by time gives 3, its time being 60 seconds off; with the CRC its equal
        // bytes bring it back to 1.
        const struct {
            Change change;
            MOXComparisonMethod method;
            // Lets the content decide even when comparing by time: the touched file then gives 1
            // in place of 3.
            bool force;
            int32_t code;
        } rows[] = {
            {Change::kNone, kByTime, false, 1},          {Change::kNone, kByCRC, false, 1},
            {Change::kTouched, kByTime, false, 3},       {Change::kTouched, kByCRC, false, 1},
            {Change::kTouched, kByTime, true, 1},        {Change::kEdited, kByTime, false, 3},
            // An edit that keeps the recorded second is still an edit.
            {Change::kEdited, kByCRC, false, 4},         {Change::kEditedSameTime, kByCRC, false, 4},
            {Change::kEditedSameTime, kByTime, false, 4},
            {Change::kEditedSameTime, kByTime, true, 4},
        };
        for (const auto& row : rows) {
            WorkingFolder folder;
            Apply(folder, row.change);
            QCOMPARE(CMOXClientDoc::GetLocalFileDifferences(&folder.metadata, folder.path(), row.method, row.force),
                     row.code);
            // Backslash separators find the same line.
            const std::string backslashed = folder.dir.path() + "\\a.txt";
            QCOMPARE(CMOXClientDoc::GetLocalFileDifferences(&folder.metadata, CZQString(backslashed.c_str()),
                                                            row.method, row.force),
                     row.code);
            QCOMPARE(CMOXClientDoc::GetLocalFileDifferences(nullptr, folder.path(), row.method, row.force), 0);
        }
    }

    void missingLinkedAndUnreadableFiles() {
        WorkingFolder folder;
        ::unlink(folder.file.c_str());
        // A deleted file that still has its line gives 6 here, while the local comparison below
        // answers 0 for the same state.
        QCOMPARE(CMOXClientDoc::GetFileDifferences(&folder.metadata, folder.path(), "9", kByTime, false), 6);
        QCOMPARE(CMOXClientDoc::GetLocalFileDifferences(&folder.metadata, folder.path(), kByTime, false), 0);
        QCOMPARE(CMOXClientDoc::GetFileDifferences(&folder.metadata, CZQString(), "9", kByTime, false), 0);
        // A dangling link is there: its own time is compared, and in the
        // recorded second its target text, which is not the recorded bytes.
        QCOMPARE(::symlink("nowhere", folder.file.c_str()), 0);
        tmoxtest::SetFileTime(folder.file, kRecordedSeconds);
        QCOMPARE(CMOXClientDoc::GetFileDifferences(&folder.metadata, folder.path(), "9", kByTime, false), 4);
        // Once the times differ, comparing by time stops at 3, while the CRC method goes on to the
        // content and gives 4.
        tmoxtest::SetFileTime(folder.file, kRecordedSeconds + 5);
        QCOMPARE(CMOXClientDoc::GetFileDifferences(&folder.metadata, folder.path(), "9", kByTime, false), 3);
        QCOMPARE(CMOXClientDoc::GetFileDifferences(&folder.metadata, folder.path(), "9", kByCRC, false), 4);
        // Root can read a file whatever its mode, so the unreadable case can only be set up as
        // another user.
        if (::getuid() != 0) {
            WorkingFolder locked;
            Apply(locked, Change::kTouched);
            ::chmod(locked.file.c_str(), 0);
            // The bytes are unchanged, but they cannot be read to prove it, so the file counts as
            // differing and does not give 1.
            QCOMPARE(CMOXClientDoc::GetLocalFileDifferences(&locked.metadata, locked.path(), kByCRC, false), 4);
        }
        WorkingFolder unrecorded;
        const std::string other = unrecorded.dir.write("b.txt", "not recorded");
        QCOMPARE(CMOXClientDoc::GetFileDifferences(&unrecorded.metadata, CZQString(other.c_str()), "9", kByTime, false),
                 0);
    }

    void filesFrom300MiBAreReadOnlyWhenForced() {
        // 300 MiB is 300 * 1024 * 1024 = 314572800 bytes. One byte less is still read and found
        // different, 4. At the limit only the time is judged, 3, unless force asks for the read.
        const struct {
            off_t size;
            bool force;
            int32_t code;
        } rows[] = {{314572799, false, 4}, {314572800, false, 3}, {314572800, true, 4}};
        for (const auto& row : rows) {
            WorkingFolder folder;
            // Stretches the file with zero bytes, so its content no longer matches the record.
            // This also moves the time, so Apply has to come after it.
            QCOMPARE(::truncate(folder.file.c_str(), row.size), 0);
            Apply(folder, Change::kTouched);
            QCOMPARE(CMOXClientDoc::GetLocalFileDifferences(&folder.metadata, folder.path(), kByCRC, row.force),
                     row.code);
        }
    }

    void serverVersionAgainstTheRecordedOne() {
        const uint32_t id11 = 11, id12 = 12, id13 = 13;
        // Versions compare as numbers, "10" being newer than "9". A newer server version gives 5,
        // or 8 when the local file changed too; an older one gives 0.
        const struct {
            const char* recorded;
            const char* server;
            Change change;
            bool withFlag;
            // When both ids equal the recorded 11 and 12, the versions no longer matter and the
            // local state alone decides, even if one version is empty. A differing or null second
            // id, as in 11 with 13, is not enough.
            const uint32_t* id1;
            const uint32_t* id2;
            int32_t code;
            // Reports a local change apart from the code: the edited file with an older server
            // version gives 0 and still sets this.
            bool modified;
        } rows[] = {
            {"9", "9", Change::kNone, true, nullptr, nullptr, 1, false},
            {"9", "9", Change::kTouched, true, nullptr, nullptr, 3, true},
            {"9", "10", Change::kNone, true, nullptr, nullptr, 5, false},
            {"9", "10", Change::kEdited, true, nullptr, nullptr, 8, true},
            {"10", "9", Change::kNone, false, nullptr, nullptr, 0, false},
            {"10", "9", Change::kEdited, true, nullptr, nullptr, 0, true},
            {"10", "9", Change::kTouched, false, &id11, &id12, 3, false},
            {"10", "9", Change::kTouched, false, &id11, &id13, 0, false},
            {"9", "", Change::kTouched, false, &id11, &id12, 3, false},
            {"9", "", Change::kTouched, false, nullptr, nullptr, 0, false},
            {"", "9", Change::kNone, false, &id11, &id12, 1, false},
            {"", "9", Change::kNone, false, &id11, nullptr, 0, false},
        };
        for (const auto& row : rows) {
            WorkingFolder folder(row.recorded);
            Apply(folder, row.change);
            // Rows without the flag pass null, so this must stay false there even for a touched
            // file.
            bool modified = false;
            QCOMPARE(CMOXClientDoc::GetFileDifferences(&folder.metadata, folder.path(), row.server, kByTime, false,
                                                       row.withFlag ? &modified : nullptr, row.id1, row.id2),
                     row.code);
            QCOMPARE(modified, row.modified);
        }
    }
};
TMOX_QTEST_CLASS(CMOXClientDocTest)

#include "CMOXClientDoc_test.moc"
