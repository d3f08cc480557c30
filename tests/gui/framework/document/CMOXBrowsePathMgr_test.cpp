// Browse folders per dialog kind: where a dialog starts, what it remembers,
// and the settings file they live in (written only after a change).
#include <sys/stat.h>

#include <QDir>
#include <QtTest>

#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

using Mgr = CMOXBrowsePathMgr;

// Must name the file the manager itself uses: init() removes it, and the last test reads it and
// checks its mode.
QString SettingsPath() { return QDir::homePath() + QStringLiteral("/.corvane/vrmoxbrowsepaths.conf"); }

std::string SettingsText() { return tmoxtest::TempDir::read(SettingsPath().toStdString()); }

}  // namespace

// Tests the manager against a real settings file. No case depends on another, as init() takes the
// file away first.
class CMOXBrowsePathMgrTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before each test function. The folder has to exist because one test writes
    // the file itself, and removing a file that is not there does no harm.
    void init() {
        QDir().mkpath(QDir::homePath() + QStringLiteral("/.corvane"));
        QFile::remove(SettingsPath());
    }

    // Slots run from 1 to 17, so 0 and 18 are refused. Kind 15 lies within that range and still
    // has no key.
    void keysPerKind() {
        const struct {
            int kind;
            const char* key;
        } rows[] = {{0, ""},
                    {1, "BrowsePath_SaveFileListAsSaveAs"},
                    {5, "BrowsePath_AddFilesDlg"},
                    {14, "BrowsePath_AddToShelfDlg"},
                    {15, ""},
                    {16, "BrowsePath_FindInFilesSaveAs"},
                    {17, "BrowsePath_SaveSupportFile"},
                    {18, ""}};
        for (const auto& row : rows) QCOMPARE(Mgr::GetRegKeyNameForBrowser(row.kind), QString::fromLatin1(row.key));
        Mgr mgr;
        QVERIFY(!mgr.SetPathForBrowse(1, QStringLiteral("/x")));  // nothing loaded: no slots
        QVERIFY(mgr.LoadPathsFromRegistry(true));
        QVERIFY(!mgr.SetPathForBrowse(0, QStringLiteral("/x")));
        QVERIFY(mgr.SetPathForBrowse(17, QStringLiteral("/x")));
        QVERIFY(!mgr.SetPathForBrowse(18, QStringLiteral("/x")));
        QCOMPARE(mgr.GetPathForBrowse(17), QStringLiteral("/x"));
        QVERIFY(mgr.GetPathForBrowse(0).isEmpty());
    }

    // The order of choice is the proposed folder, then the remembered one, then home; a folder
    // that is missing on disk is passed over.
    void startFolderProposedThenRememberedThenHome() {
        tmoxtest::TempDir dir;
        const QString proposed = QString::fromStdString(dir.path()) + QStringLiteral("/proposed");
        const QString remembered = QString::fromStdString(dir.path()) + QStringLiteral("/remembered");
        QDir().mkpath(proposed);
        QDir().mkpath(remembered);
        Mgr mgr;
        mgr.LoadPathsFromRegistry(true);
        mgr.SetPathForBrowse(Mgr::kAddFilesDlg, remembered);
        // Brought into the manager's own form, so that the comparison does not hang on how the
        // home path is written.
        const QString home = Mgr::StandardizeDirPath(QDir::homePath());
        const struct {
            QString proposed;
            QString start;
        } rows[] = {
            {proposed, proposed},
            {proposed + QStringLiteral("/"), proposed},
            {proposed + QStringLiteral("/missing"), remembered},
            {QString(), remembered},
            {QStringLiteral("/"), remembered},
        };
        // A trailing slash is dropped from the proposed folder. A missing folder, an empty path
        // and the bare root "/" do not count as a proposal and lead to the remembered folder.
        for (const auto& row : rows) QCOMPARE(mgr.GetDefaultOpenDir(Mgr::kAddFilesDlg, row.proposed), row.start);
        QVERIFY(QDir(remembered).removeRecursively());
        QCOMPARE(mgr.GetDefaultOpenDir(Mgr::kAddFilesDlg, QString()), home);
        QCOMPARE(mgr.GetPathForBrowse(Mgr::kAddFilesDlg), remembered);  // kept, only skipped
        // Nothing was stored for this kind, so it starts at home as well.
        QCOMPARE(mgr.GetStoredDefaultOpenDir(Mgr::kGetFileBrowse), home);
    }

    void aChosenFolderIsRememberedWhenItDiffers() {
        Mgr mgr;
        mgr.LoadPathsFromRegistry(true);
        // Start and choice are compared without the trailing slash but with case: "/a/b/" equals
        // "/a/b", while "/a/B/" further down differs and is stored as "/a/B".
        QVERIFY(!mgr.SaveDirSelectionIfNeeded(Mgr::kReportSaveAs, QStringLiteral("/a/b"), QStringLiteral("/a/b/")));
        QVERIFY(!mgr.IsChanged());
        // An empty choice is not remembered, although it differs from the start folder.
        QVERIFY(!mgr.SaveDirSelectionIfNeeded(Mgr::kReportSaveAs, QStringLiteral("/a/b"), QString()));
        QVERIFY(mgr.SaveDirSelectionIfNeeded(Mgr::kReportSaveAs, QStringLiteral("/a/b"), QStringLiteral("/a/B/")));
        QCOMPARE(mgr.GetPathForBrowse(Mgr::kReportSaveAs), QStringLiteral("/a/B"));
        QVERIFY(mgr.IsChanged());
        QCOMPARE(Mgr::CutOffFileName(QStringLiteral("/a/b/file.txt")), QStringLiteral("/a/b"));
        // A name without a slash has no folder to cut to and comes back unchanged.
        QCOMPARE(Mgr::CutOffFileName(QStringLiteral("file.txt")), QStringLiteral("file.txt"));
        // Folder and name are joined by exactly one slash, whether or not the folder ends in one;
        // without a name the folder is returned alone.
        QCOMPARE(Mgr::SaveDialogStartPath(QStringLiteral("/a/"), QStringLiteral("r.html")), QStringLiteral("/a/r.html"));
        QCOMPARE(Mgr::SaveDialogStartPath(QStringLiteral("/a"), QStringLiteral("r.html")), QStringLiteral("/a/r.html"));
        QCOMPARE(Mgr::SaveDialogStartPath(QStringLiteral("/a"), QString()), QStringLiteral("/a"));
    }

    void foldersReachTheFileOnlyAfterAChange() {
        {
            Mgr mgr;
            mgr.LoadPathsFromRegistry(true);
            // Having nothing to save counts as success, yet no file may appear.
            QVERIFY(mgr.SavePathsToRegistry(false));
            QVERIFY(!QFile::exists(SettingsPath()));
        }
        // A line under a key the manager does not use, which has to survive when the file is
        // written again.
        QFile other(SettingsPath());
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("OtherKey:kept\n");
        other.close();
        Mgr mgr;
        mgr.LoadPathsFromRegistry(true);
        mgr.SaveDirSelectionIfNeeded(Mgr::kGetFileBrowse, QStringLiteral("/start"), QStringLiteral("/chosen/"));
        mgr.SetPathForBrowse(Mgr::kUnusedBrowser, QStringLiteral("/never"));
        QVERIFY(mgr.SavePathsToRegistry(false));
        // A successful save clears the mark, so the same folders are not written twice.
        QVERIFY(!mgr.IsChanged());
        const std::string text = SettingsText();
        QVERIFY(tmoxtest::Has(text, "BrowsePath_GetFileBrowse:/chosen\n"));
        QVERIFY(tmoxtest::Has(text, "OtherKey:kept\n"));
        QVERIFY(!tmoxtest::Has(text, "/never"));
        // A second manager has just the file to go by, so it shows that the folder really made the
        // way to disk and back.
        Mgr again;
        again.LoadPathsFromRegistry(true);
        QCOMPARE(again.GetPathForBrowse(Mgr::kGetFileBrowse), QStringLiteral("/chosen"));
        QVERIFY(again.GetPathForBrowse(Mgr::kUnusedBrowser).isEmpty());
        struct stat st;
        QCOMPARE(::stat(SettingsPath().toLocal8Bit().constData(), &st), 0);
        // The mask leaves the permission bits and drops the file type. 0600 lets the owner alone
        // read and write, and it has to hold here for a file that existed before the save.
        QCOMPARE(static_cast<int>(st.st_mode & 0777), 0600);
    }
};
TMOX_QTEST_CLASS(CMOXBrowsePathMgrTest)

#include "CMOXBrowsePathMgr_test.moc"
