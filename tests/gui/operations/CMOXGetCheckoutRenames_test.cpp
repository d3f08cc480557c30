// The desktop get and check-out over working folders the server changed
// underneath: a file renamed on the server keeps its local copy (renamed, or
// the unchanged older copy deleted when the new name is already there; the
// user's work kept, read-only state with it), a rename or clean-up that fails
// locally is asked about, and a folder whose metadata file belongs to another
// branch or repository is switched only after the user says so.
#include <QtTest>

#include <sys/stat.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/qt/DesktopRuns.h"
#include "support/ImmutableFile.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"

namespace {

using Button = CVRMessageBox::ButtonId;
using Session = tmoxqtest::OperationSession;

CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

bool IsWritable(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) != 0;
}

// Whether the folder's metadata file has a line for the file.
bool HasLine(const tmoxtest::TempDir& folder, const std::string& name) {
    uint64_t crc = 0;
    return CMOXClientHiddenFile(Z(folder.path())).GetMOXFileInfo(Z(name), crc);
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// A session whose a.txt ("one\n") was got, then made the user's (edited:
// "mine\n" with an old time; writable or not), and renamed to b.txt on the
// server. newCopy: a local b.txt holding the server's bytes is there too.
struct RenamedOnServer {
    RenamedOnServer(bool edited, bool writable, bool newCopy)
        : s({"file Main/a.txt text 1 1000 one\\n"}), oldPath(s.work.file("a.txt")), newPath(s.work.file("b.txt")) {
        CMOXLocalFilePolicies policies;
        ok = s.ok && s.Get(policies, 1, s.GetOptions()) == 0 && HasLine(s.work, "a.txt");
        if (!ok) return;
        ::chmod(oldPath.c_str(), 0644);
        if (edited) tmoxqtest::EditFile(s.work, "a.txt", "mine\n");
        ::chmod(oldPath.c_str(), writable ? 0644 : 0444);
        if (newCopy) s.work.write("b.txt", "one\n");
        ok = s.doc.Comms()->RenameFileOrRepo("Main", "Main", "a.txt", "b.txt", "renamed", false) == 0;
        s.doc.ClearActivityLog();
    }
    uint8_t Get(int files) {
        CMOXLocalFilePolicies policies;
        return s.Get(policies, files, s.GetOptions());
    }
    std::string Log() const { return tmoxtest::Text(s.doc.GetActivityLog()); }
    Session s;
    std::string oldPath;
    std::string newPath;
    bool ok = false;
};

}  // namespace

class CMOXGetCheckoutRenamesTest : public QObject {
    Q_OBJECT

private slots:
    // The older copy by its state: renamed when the new name is free (its
    // read-only state and the user's edits with it; an edited copy is then
    // asked about as modified, answered Skip), else deleted when unchanged
    // and kept when edited. One log line; the old name's line goes.
    void localCopyFollowsTheRename_data() {
        QTest::addColumn<bool>("newCopy");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("writableAfter");  // of b.txt, or of a.txt when it stays
        QTest::newRow("renamed, unchanged, read-only") << false << false << false << false;
        QTest::newRow("renamed, unchanged, writable") << false << false << true << false;  // current: read-only
        QTest::newRow("renamed, edited, writable") << false << true << true << true;
        QTest::newRow("renamed, edited, read-only") << false << true << false << false;
        QTest::newRow("new name there, unchanged, read-only") << true << false << false << false;
        QTest::newRow("new name there, unchanged, writable") << true << false << true << false;
        QTest::newRow("new name there, edited, writable") << true << true << true << true;
        QTest::newRow("new name there, edited, read-only") << true << true << false << false;
    }
    void localCopyFollowsTheRename() {
        QFETCH(bool, newCopy);
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QFETCH(bool, writableAfter);
        RenamedOnServer r(edited, writable, newCopy);
        QVERIFY(r.ok);
        tmoxqtest::PromptScript script({int(CVRMessageBox::MBSkip)});
        QCOMPARE(int(r.Get(1)), 0);
        const std::string log = r.Log();
        if (!newCopy) {
            QVERIFY(!tmoxtest::Exists(r.oldPath));
            QCOMPARE(tmoxtest::TempDir::read(r.newPath), std::string(edited ? "mine\n" : "one\n"));
            QCOMPARE(IsWritable(r.newPath), writableAfter);
            QCOMPARE(Count(log, "Renamed the local file " + r.oldPath + " to " + r.newPath + "\n"), size_t(1));
            QVERIFY(HasLine(r.s.work, "b.txt"));
            // The copy was not fetched again; an edited one is asked about.
            QCOMPARE(Count(log, "Retrieved file "), size_t(0));
            QCOMPARE(script.asked.size(), size_t(edited ? 1 : 0));
            if (edited)
                QCOMPARE(script.asked[0], "The following file is modified: \n" + r.newPath +
                                              " \nDo you want to replace it with the file from the repository?");
        } else {
            QCOMPARE(tmoxtest::Exists(r.oldPath), edited);
            if (edited) {
                QCOMPARE(tmoxtest::TempDir::read(r.oldPath), std::string("mine\n"));
                QCOMPARE(IsWritable(r.oldPath), writableAfter);
            }
            QCOMPARE(Count(log, "Deleted file from local directory: " + r.oldPath + "\n"), size_t(edited ? 0 : 1));
            QCOMPARE(Count(log, "Renamed the local file "), size_t(0));
            QCOMPARE(tmoxtest::TempDir::read(r.newPath), std::string("one\n"));
            QVERIFY(script.asked.empty());
        }
        QVERIFY(!HasLine(r.s.work, "a.txt"));
    }

    // A rename (or the clean-up of the unchanged older copy) that fails
    // locally: asked with OK for one file, else Skip, Skip All and Cancel;
    // the older copy stays. Skip All turns the question off; Cancel stops
    // the get with 76 and keeps the old name's line.
    void failureIsAskedAbout_data() {
        QTest::addColumn<bool>("cleanup");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("status");
        QTest::newRow("rename, one file, OK") << false << 1 << int(CVRMessageBox::MBOK) << 0;
        QTest::newRow("rename, Skip") << false << 2 << int(CVRMessageBox::MBSkip) << 0;
        QTest::newRow("rename, Skip All") << false << 2 << int(CVRMessageBox::MBSkipAll) << 0;
        QTest::newRow("rename, Cancel") << false << 2 << int(CVRMessageBox::MBCancel) << 76;
        QTest::newRow("clean-up, one file, OK") << true << 1 << int(CVRMessageBox::MBOK) << 0;
        QTest::newRow("clean-up, Skip All") << true << 2 << int(CVRMessageBox::MBSkipAll) << 0;
        QTest::newRow("clean-up, Cancel") << true << 2 << int(CVRMessageBox::MBCancel) << 76;
    }
    void failureIsAskedAbout() {
        QFETCH(bool, cleanup);
        QFETCH(int, files);
        QFETCH(int, answer);
        QFETCH(int, status);
        RenamedOnServer r(false, false, cleanup);
        QVERIFY(r.ok);
        tmoxtest::ImmutableFile locked(r.oldPath);
        if (!locked.ok()) QSKIP("no immutable files here");
        tmoxqtest::PromptScript script({answer});
        QCOMPARE(int(r.Get(files)), status);
        QCOMPARE(script.asked.size(), size_t(1));
        const std::string text = cleanup ? "The local file is no longer under source control and cannot be deleted "
                                           "locally:\n" + r.oldPath + " \nOperation not permitted"
                                         : "The file was renamed in Tavrin MOX but cannot be renamed locally:\n"
                                           "Main/b.txt \nOperation not permitted";
        QCOMPARE(script.asked[0], text);
        const std::vector<Button> buttons =
            files == 1 ? std::vector<Button>{CVRMessageBox::MBOK}
                       : std::vector<Button>{CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel};
        QVERIFY(script.buttons[0] == buttons);
        QCOMPARE(tmoxtest::TempDir::read(r.oldPath), std::string("one\n"));
        QVERIFY(!IsWritable(r.oldPath));
        QCOMPARE(HasLine(r.s.work, "a.txt"), status == 76);
        // After Cancel nothing more is got.
        QCOMPARE(tmoxtest::Exists(r.newPath), cleanup || status == 0);
        bool& report = cleanup ? g_fReportCleanupErrors : g_fReportRenameErrors;
        QCOMPARE(report, answer != int(CVRMessageBox::MBSkipAll));
        if (!report) {
            // Off for the rest of the process: the next failure goes unasked.
            tmoxqtest::PromptScript quiet;
            RenamedOnServer again(false, false, cleanup);
            QVERIFY(again.ok);
            tmoxtest::ImmutableFile lockedToo(again.oldPath);
            QVERIFY(lockedToo.ok());
            QCOMPARE(int(again.Get(files)), 0);
            QVERIFY(quiet.asked.empty());
            report = true;
        }
    }

    // A working folder whose metadata file belongs to another branch or
    // repository: the question per folder (Yes All holding for the run), the
    // header switched after Yes, and nothing switched or got after No.
    void folderOfAnotherBranchIsAskedAbout_data() {
        QTest::addColumn<bool>("checkout");
        QTest::addColumn<bool>("twoFolders");
        QTest::addColumn<QStringList>("answers");  // "" closes the box
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QList<bool>>("switched");  // per folder
        QTest::newRow("get, Yes") << false << false << QStringList{"&Yes"} << 0 << 1 << QList<bool>{true};
        QTest::newRow("get, No") << false << false << QStringList{"&No"} << 76 << 1 << QList<bool>{false};
        QTest::newRow("get, closed") << false << false << QStringList{""} << 76 << 1 << QList<bool>{false};
        QTest::newRow("get, two folders, Yes and Yes")
            << false << true << QStringList{"&Yes", "&Yes"} << 0 << 2 << QList<bool>{true, true};
        QTest::newRow("get, two folders, Yes All")
            << false << true << QStringList{"Ye&s All"} << 0 << 1 << QList<bool>{true, true};
        QTest::newRow("get, two folders, Yes then No")
            << false << true << QStringList{"&Yes", "&No"} << 76 << 2 << QList<bool>{true, false};
        QTest::newRow("get, two folders, No") << false << true << QStringList{"&No"} << 76 << 1
                                              << QList<bool>{false, false};
        QTest::newRow("check-out, Yes") << true << false << QStringList{"&Yes"} << 0 << 1 << QList<bool>{true};
        QTest::newRow("check-out, No") << true << false << QStringList{"&No"} << 76 << 1 << QList<bool>{false};
    }
    void folderOfAnotherBranchIsAskedAbout() {
        QFETCH(bool, checkout);
        QFETCH(bool, twoFolders);
        QFETCH(QStringList, answers);
        QFETCH(int, status);
        QFETCH(int, questions);
        QFETCH(QList<bool>, switched);
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/sub/c.txt text 1 1000 three\\n",
                   "workdir ann Main Main/sub {work}/sub"});
        QVERIFY(s.ok);
        const std::vector<std::string> folders = {s.work.path(), s.work.path() + "/sub"};
        for (const std::string& folder : folders) {
            ::mkdir(folder.c_str(), 0755);
            QVERIFY(CMOXClientHiddenFile(Z(folder)).CreateHiddenFile("Dev", "Main/other", "MID-9", 5));
        }
        std::deque<tmoxqtest::Step> steps;
        for (const QString& answer : answers)
            if (!answer.isEmpty()) steps.push_back(tmoxqtest::Answer(answer));
        tmoxqtest::Driver driver(steps);
        uint8_t result = 0;
        const QStringList shown = driver.Run([&] {
            if (checkout) {
                result = s.CheckOut({CZQString("a.txt")});
                return;
            }
            CMOXGetOptions options = s.GetOptions();
            options.recursive = twoFolders;
            CMOXLocalFilePolicies policies;
            // A run with a progress dialog offers Yes All; one without does not.
            std::unique_ptr<CMOXProgressDlg> progress;
            if (answers.contains("Ye&s All")) {
                progress.reset(new CMOXProgressDlg(nullptr, "Get", true));
                progress->SetRange(0, 2);
            }
            result = tmoxqtest::GetFiles(nullptr, &s.doc, progress.get(), {CZQString("/")}, options,
                                                        policies, s.errorText);
        });
        QCOMPARE(int(result), status);
        QCOMPARE(shown.size(), questions);
        QVERIFY(driver.Done());
        for (int i = 0; i < shown.size(); ++i) {
            QString text = shown[i];
            QVERIFY2(text.replace(" \n", " ").contains(QString::fromStdString(folders[size_t(i)])),
                     qPrintable(text));
        }
        for (int i = 0; i < switched.size(); ++i) {
            CZQString branch, repository;
            QVERIFY(CMOXClientHiddenFile(Z(folders[size_t(i)])).GetMOXBranchAndRepository(branch, repository));
            QCOMPARE(QString(branch.GetSafeStringPtr()), QString(switched[i] ? "Main" : "Dev"));
            QCOMPARE(QString(repository.GetSafeStringPtr()),
                     QString(switched[i] ? (i ? "Main/sub" : "Main") : "Main/other"));
        }
        // No stops the run: nothing is got or checked out after it (files
        // still queued for a folder already switched included).
        QCOMPARE(tmoxtest::Exists(s.work.file("a.txt")), status == 0);
        if (twoFolders) QCOMPARE(tmoxtest::Exists(s.work.file("sub/c.txt")), status == 0);
        if (checkout && status) QCOMPARE(int(s.record.Count(CMOXRequestCheckoutFile::kType)), 0);
    }
};

TMOX_QTEST_CLASS(CMOXGetCheckoutRenamesTest)
#include "CMOXGetCheckoutRenames_test.moc"
