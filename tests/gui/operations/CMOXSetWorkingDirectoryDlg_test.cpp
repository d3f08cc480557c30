// The set working directory dialog through the devserver: setting, changing,
// inheriting and removing a working directory, with and without getting the
// files, the metadata file written into the folder; a folder that cannot be
// made; the refusals; and the client document's working directory of a file
// that offers the dialog.
#include "gui/operations/CMOXSetWorkingDirectoryDlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <cstdlib>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/run/CMOXCreateDirectoryDlg.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "foundation/files/ZQPathHelpers.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// Main mapped to the session's folder; Other has no working directory.
std::vector<std::string> Seed() {
    return {"file Main/a.txt text 1 0 a", "repo Main/sub", "file Main/sub/s.txt text 1 0 s", "mainline Other MID-2", "file Other/x.txt text 1 0 x"};
}


// The repository's working directory as the server reports it.
std::string ServerWorkDir(Session& s, const char* repository, const char* file) {
    CMOXFileList* raw = nullptr;
    CZQString mainline;
    GetRootFromRepoPath(CZQString(repository), mainline);
    s.doc.Comms()->GetFile(repository, mainline, file, raw, nullptr, CZQString(), false, nullptr, 0);
    std::unique_ptr<CMOXFileList> list(raw);
    const CMOXFileListObj* entry = list ? list->FetchMOXFileListObjAt(1) : nullptr;
    return entry && entry->GetCheckoutWorkDir() ? entry->GetCheckoutWorkDir()->GetSafeStringPtr() : "";
}

bool Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

std::string Metadata(const std::string& folder) { return folder + "/" + CMOXClientHiddenFile::kHiddenFileName; }

// Runs the dialog with the folder typed in and OK pressed; the boxes shown.
// openAfterOK: whether the dialog was still open once OK was done.
QStringList RunWith(CMOXSetWorkingDirectoryDlg& dialog, const QString& folder, std::deque<tmoxqtest::Step> more,
                    bool getFiles = false, bool* openAfterOK = nullptr) {
    std::deque<tmoxqtest::Step> steps{
        On<CMOXSetWorkingDirectoryDlg>([folder, getFiles, openAfterOK](CMOXSetWorkingDirectoryDlg& d) {
            if (!d.m_checkInherit->isChecked()) d.m_editWorkingDir->setText(folder);
            d.m_checkGetFiles->setChecked(getFiles);
            d.m_buttonOK->click();
            if (openAfterOK) *openAfterOK = d.isVisible();
            if (d.isVisible()) d.reject();
        })};
    for (auto& step : more) steps.push_back(step);
    Driver driver(std::move(steps));
    return driver.Run([&] { dialog.exec(); });
}

// The largest range a progress dialog showed, read at each event it gets
// while shown and as it is hidden.
class ProgressRange : public QObject {
public:
    ProgressRange() { qApp->installEventFilter(this); }
    ~ProgressRange() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* progress = dynamic_cast<CVRProgressDlg*>(watched);
        if (progress && (progress->isVisible() || event->type() == QEvent::Hide))
            maximum = std::max(maximum, progress->maximum());
        return false;
    }
    int maximum = 0;
};

}  // namespace

class CMOXSetWorkingDirectoryDlgTest : public QObject {
    Q_OBJECT

private slots:
    // The starting states: a root repository never offers Inherit; an
    // inherited directory shows the parent's folder plus the last
    // component, and unchecking restores the directory and Allow children
    // from the mapping.
    void startingStates() {
        CMOXSetWorkingDirectoryDlg root(nullptr, "Main", "Main", "/w", true, true, "/p", nullptr, nullptr, false);
        QCOMPARE(root.windowTitle(), QString("Set Working Directory"));
        QVERIFY(!root.m_checkInherit->isEnabled() && !root.m_checkInherit->isChecked());
        QVERIFY(root.m_checkAllowChildren->isChecked());
        QVERIFY(root.m_checkGetFiles->isHidden());
        QVERIFY(root.m_editBranch->isReadOnly());
        CMOXWorkingDirListObj mapping("Main/sub", 0, "tests", "/w/sub", false);
        CMOXSetWorkingDirectoryDlg child(nullptr, "Main", "Main/sub", "/w/sub", true, true, "/p", &mapping, nullptr,
                                         true);
        QVERIFY(child.m_checkInherit->isChecked());
        QCOMPARE(child.m_editWorkingDir->text(), QString("/p/sub"));
        QVERIFY(!child.m_editWorkingDir->isEnabled() && !child.m_buttonBrowse->isEnabled());
        QVERIFY(!child.m_checkAllowChildren->isEnabled() && !child.m_checkAllowChildren->isChecked());
        QVERIFY(!child.m_checkGetFiles->isHidden());
        child.m_checkInherit->click();
        QCOMPARE(child.m_editWorkingDir->text(), QString("/w/sub"));
        QVERIFY(child.m_editWorkingDir->isEnabled());
        QVERIFY(!child.m_checkAllowChildren->isChecked());  // the mapping is not recursive
        CMOXSetWorkingDirectoryDlg notAllowed(nullptr, "Main", "Main/sub", "/w/sub", true, false, "/p", nullptr,
                                              nullptr, false);
        QVERIFY(!notAllowed.m_checkInherit->isEnabled() && !notAllowed.m_checkInherit->isChecked());
        QCOMPARE(std::string(notAllowed.GetWorkDir().GetSafeStringPtr()), std::string("/w/sub"));
    }

    // Setting a new folder (made after the question), with and without the
    // files: the server keeps it, the metadata file is written, the files
    // arrive only when asked for.
    void setNewFolder() {
        for (bool getFiles : {false, true}) {
            Session s(Seed());
            QVERIFY(s.LogInWithBranches());
            const std::string folder = s.outside.path() + "/other";
            CMOXSetWorkingDirectoryDlg dialog(&s.doc, "Other", "Other", CZQString(), false, true, CZQString(), nullptr,
                                              nullptr, true);
            const QStringList shown = RunWith(dialog, QString::fromStdString(folder), {Answer("&Yes")}, getFiles);
            QVERIFY2(dialog.result() == QDialog::Accepted, qPrintable(shown.join("|")));
            QVERIFY2(shown.size() == 1, qPrintable(shown.join("|")));  // the question to make the folder
            QCOMPARE(ServerWorkDir(s, "Other", "x.txt"), folder);
            QVERIFY(Exists(Metadata(folder)));
            QCOMPARE(Exists(folder + "/x.txt"), getFiles);
            QCOMPARE(std::string(dialog.GetWorkDir().GetSafeStringPtr()), folder);
        }
    }

    // Get files takes the Get defaults' writable policy, date, make writable
    // and merge first, but never forces: a copy already current in the
    // folder is not fetched again, the Get dialog's default "force" set or
    // not.
    void getFilesDoesNotForce() {
        Session s(Seed());
        QVERIFY(s.LogInWithBranches());
        const std::string folder = s.outside.path() + "/other";
        {
            CMOXSetWorkingDirectoryDlg dialog(&s.doc, "Other", "Other", CZQString(), false, true, CZQString(),
                                              nullptr, nullptr, true);
            const QStringList shown = RunWith(dialog, QString::fromStdString(folder), {Answer("&Yes")}, true);
            QVERIFY2(dialog.result() == QDialog::Accepted, qPrintable(shown.join("|")));
        }
        QVERIFY(Exists(folder + "/x.txt"));
        CMOXDialogDefaults defaults = s.doc.GetUserOptions().GetDialogDefaults();
        defaults.SetValue(CMOXDialogDefaults::kGetForceFetch, 1);
        s.doc.GetUserOptions().SetDialogDefaults(defaults);
        const size_t fetched = s.record.Count(CMOXRequestGetFile::kType);
        CMOXSetWorkingDirectoryDlg again(&s.doc, "Other", "Other", CZQString(folder.c_str()), false, true,
                                         CZQString(), nullptr, nullptr, true);
        const QStringList shown = RunWith(again, QString::fromStdString(folder), {}, true);
        QVERIFY2(again.result() == QDialog::Accepted, qPrintable(shown.join("|")));
        QCOMPARE(s.record.Count(CMOXRequestGetFile::kType), fetched);
        QCOMPARE(tmoxtest::TempDir::read(folder + "/x.txt"), std::string("x"));
    }

    // Get files where the server names one file unsafely: the folder is set
    // and the other files come, but the refused one is the get's failure,
    // told as a failure to set the working directory, and the dialog stays
    // open; nothing is written outside the folder. The bar counts the listed
    // files and one step more.
    void aRefusedFileDoesNotUnsetTheFolder() {
        std::vector<std::string> seed = Seed();
        seed.push_back("file Other/y.txt text 1 0 y");
        seed.push_back("file Other/z.txt text 1 0 z");
        seed.push_back("rawfile Other ../evil text 1 0 bad");
        Session s(seed);
        QVERIFY(s.LogInWithBranches());
        const std::string folder = s.outside.path() + "/other";
        CMOXSetWorkingDirectoryDlg dialog(&s.doc, "Other", "Other", CZQString(), false, true, CZQString(), nullptr,
                                          nullptr, true);
        ProgressRange range;
        bool open = false;
        const QStringList shown = RunWith(dialog, QString::fromStdString(folder), {Answer("&Yes")}, true, &open);
        QVERIFY2(open, qPrintable(shown.join("|")));
        QVERIFY2(shown.size() == 2, qPrintable(shown.join("|")));  // the question to make the folder, the refusal
        QVERIFY2(shown[1].startsWith("Error setting working directory: ") &&
                     shown[1].contains("Refused unsafe file name from the server: ../evil"),
                 qPrintable(shown[1]));
        QCOMPARE(range.maximum, 4 + 1);  // x, y, z and the refused name
        QCOMPARE(ServerWorkDir(s, "Other", "x.txt"), folder);
        for (const char* name : {"/x.txt", "/y.txt", "/z.txt"}) QVERIFY2(Exists(folder + name), name);
        QVERIFY(!Exists(s.outside.path() + "/evil"));
        QCOMPARE(std::string(dialog.GetWorkDir().GetSafeStringPtr()), folder);
    }

    // Get files whose listing the server refuses: the folder is set, the
    // listing's failure is told as a failure to get the files, and the
    // dialog closes as accepted.
    void aRefusedListingClosesWithTheFolderSet() {
        Session s(Seed(), false, {"--fault", "error-type=" + std::to_string(CMOXRequestGetFileList::kType)});
        QVERIFY(s.LogInWithBranches());
        const std::string folder = s.outside.path() + "/other";
        CMOXSetWorkingDirectoryDlg dialog(&s.doc, "Other", "Other", CZQString(), false, true, CZQString(), nullptr,
                                          nullptr, true);
        bool open = true;
        const QStringList shown = RunWith(dialog, QString::fromStdString(folder), {Answer("&Yes")}, true, &open);
        QVERIFY2(!open && dialog.result() == QDialog::Accepted, qPrintable(shown.join("|")));
        QVERIFY2(shown.size() == 2 && shown[1].startsWith("Error getting files to working directory: "),
                 qPrintable(shown.join("|")));
        QVERIFY(!Exists(folder + "/x.txt"));
        QCOMPARE(std::string(dialog.GetWorkDir().GetSafeStringPtr()), folder);
    }

    // The files got into a new folder whose sub-repository's folder is
    // missing: the question to create it opens over the dialog, not at the
    // screen's corner; Create makes it and fills it, Skip makes nothing and
    // gets none of its files (the repository's own files still come).
    void createDirectoryQuestionOverItsDialog() {
        for (bool skip : {false, true}) {
            Session s(Seed());
            QVERIFY(s.LogInWithBranches());
            const std::string folder = s.outside.path() + "/main";
            QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
            CMOXSetWorkingDirectoryDlg dialog(&s.doc, "Main", "Main", CZQString(), false, true, CZQString(), nullptr,
                                              nullptr, true);
            QRect owner, question;
            const QStringList shown =
                RunWith(dialog, QString::fromStdString(folder),
                        {On<CMOXCreateDirectoryDlg>([&](CMOXCreateDirectoryDlg& d) {
                             owner = dialog.frameGeometry();
                             question = d.frameGeometry();
                             if (skip) d.m_pradioNo->setChecked(true);
                             d.m_pbuttonOK->click();
                         })},
                        true);
            QVERIFY2(dialog.result() == QDialog::Accepted, qPrintable(shown.join("|")));
            QVERIFY(question.isValid());
            // Centred on it (a few pixels for the frames).
            const QPoint off = question.center() - owner.center();
            QVERIFY2(std::abs(off.x()) <= 8 && std::abs(off.y()) <= 8,
                     qPrintable(QStringLiteral("question centred at %1,%2, dialog at %3,%4")
                                    .arg(question.center().x())
                                    .arg(question.center().y())
                                    .arg(owner.center().x())
                                    .arg(owner.center().y())));
            QVERIFY(Exists(folder + "/a.txt"));
            QCOMPARE(Exists(folder + "/sub"), !skip);
            QCOMPARE(Exists(folder + "/sub/s.txt"), !skip);
        }
    }

    // The files got into a new folder, asked about as the walk comes to each
    // missing folder: Skip at Main/sub passes over the folders below it too
    // (Main/sub/deep is not asked about), and nothing makes Main/sub later;
    // a sibling whose name begins with it (Main/subway) is asked about and
    // made.
    void skipAtAMissingFolderSkipsTheFoldersBelowIt() {
        Session s({"file Main/a.txt text 1 0 a", "file Main/sub/s.txt text 1 0 s",
                   "file Main/sub/deep/d.txt text 1 0 d", "file Main/subway/w.txt text 1 0 w"});
        QVERIFY(s.LogInWithBranches());
        const std::string folder = s.outside.path() + "/main";
        QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
        std::vector<std::string> asked;
        CMOXDesktopTransfer::SetCreateDirHook([&](const CZQString& directory) {
            asked.push_back(directory.GetSafeStringPtr());
            return uint32_t(asked.back() == folder + "/sub" ? CMOXCreateDirAnswer::kSkip
                                                            : CMOXCreateDirAnswer::kCreate);
        });
        CMOXSetWorkingDirectoryDlg dialog(&s.doc, "Main", "Main", CZQString(), false, true, CZQString(),
                                          nullptr, nullptr, true);
        const QStringList shown = RunWith(dialog, QString::fromStdString(folder), {}, true);
        CMOXDesktopTransfer::SetCreateDirHook({});
        QVERIFY2(dialog.result() == QDialog::Accepted, qPrintable(shown.join("|")));
        QCOMPARE(asked, (std::vector<std::string>{folder + "/sub", folder + "/subway"}));
        QVERIFY(Exists(folder + "/a.txt"));
        QVERIFY(!Exists(folder + "/sub"));
        QVERIFY(Exists(folder + "/subway/w.txt"));
    }

    // Changing an existing mapping to another folder, and removing it by
    // clearing the field.
    void changeAndRemove() {
        Session s(Seed(), true);
        QVERIFY(s.LogInWithBranches());
        const std::string folder = s.outside.path();
        // The server records the mappings it is sent on its own computer.
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        const CZQString computer(host);
        CMOXWorkingDirListObj mapping("Main", 0, computer, s.work.path().c_str(), true);
        CMOXSetWorkingDirectoryDlg change(&s.doc, "Main", "Main", s.work.path().c_str(), false, true, CZQString(),
                                          &mapping, nullptr, false);
        QStringList shown = RunWith(change, QString::fromStdString(folder), {});
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(ServerWorkDir(s, "Main", "a.txt"), folder);
        QVERIFY(Exists(Metadata(folder)));
        CMOXWorkingDirListObj moved("Main", 0, computer, folder.c_str(), true);
        CMOXSetWorkingDirectoryDlg remove(&s.doc, "Main", "Main", folder.c_str(), false, true, CZQString(), &moved,
                                          nullptr, false);
        shown = RunWith(remove, QString(), {});
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(remove.result(), int(QDialog::Accepted));
        QCOMPARE(ServerWorkDir(s, "Main", "a.txt"), std::string());
    }

    // Inheriting: the folder shown (the parent's plus the last component) is
    // made and given the metadata file; the server gets an empty directory,
    // so the repository follows its parent.
    void inherit() {
        Session s(Seed());
        QVERIFY(s.LogInWithBranches());
        const std::string expected = s.work.path() + "/sub";
        CMOXSetWorkingDirectoryDlg dialog(&s.doc, "Main", "Main/sub", CZQString(), true, true,
                                          s.work.path().c_str(), nullptr, nullptr, false);
        QCOMPARE(dialog.m_editWorkingDir->text(), QString::fromStdString(expected));
        const QStringList shown = RunWith(dialog, QString(), {Answer("&Yes")});
        QVERIFY2(dialog.result() == QDialog::Accepted, qPrintable(shown.join("|")));
        QVERIFY2(shown.size() <= 1, qPrintable(shown.join("|")));
        QVERIFY(Exists(Metadata(expected)));
        CMOXRequestSetWorkDirectory sent;
        QVERIFY(s.record.ReadLast(CMOXRequestSetWorkDirectory::kType, sent));
        QVERIFY(sent.m_localDirectory.IsEmpty());
        QCOMPARE(int(sent.m_recursive), 0);
    }

    // Refusals and failures: no folder at all keeps the dialog open with its
    // text; a folder that cannot be made is told and the dialog ends as
    // Rejected with nothing set, as does a folder the user declines to make.
    void refusalsAndFailures() {
        Session s(Seed());
        QVERIFY(s.LogInWithBranches());
        CMOXSetWorkingDirectoryDlg empty(&s.doc, "Other", "Other", CZQString(), false, true, CZQString(), nullptr,
                                         nullptr, false);
        Driver driver({});
        empty.show();
        QStringList shown = driver.Run([&] { empty.accept(); });
        QCOMPARE(shown, QStringList{"Error setting working directory: No directory specified."});
        QVERIFY(empty.isVisible());
        empty.hide();
        const std::string blocker = s.outside.write("plain", "x");
        // A folder that cannot be made, and one the user declines to make:
        // OK itself ends the dialog, and as Rejected (nothing was set, so no
        // caller takes the folder as set); the server keeps no mapping and
        // the directory handed in stays.
        const struct {
            const char* name;
            std::string folder;
            const char* answer;
            int messages;  // the question, then why it failed
        } rows[] = {{"cannot be made", blocker + "/sub", "&Yes", 2},
                    {"declined", s.outside.path() + "/new", "&No", 1}};
        for (const auto& row : rows) {
            CMOXSetWorkingDirectoryDlg dialog(&s.doc, "Other", "Other", "/kept", false, true, CZQString(), nullptr,
                                              nullptr, false);
            bool closedByOK = false;
            const QString folder = QString::fromStdString(row.folder);
            Driver run({On<CMOXSetWorkingDirectoryDlg>([&](CMOXSetWorkingDirectoryDlg& d) {
                            d.m_editWorkingDir->setText(folder);
                            d.m_buttonOK->click();
                            closedByOK = !d.isVisible();
                            if (d.isVisible()) d.reject();
                        }),
                        Answer(row.answer)});
            shown = run.Run([&] { dialog.exec(); });
            QVERIFY2(closedByOK, row.name);
            QVERIFY2(dialog.result() == QDialog::Rejected, row.name);
            QVERIFY2(shown.size() == row.messages, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QCOMPARE(ServerWorkDir(s, "Other", "x.txt"), std::string());
            QCOMPARE(std::string(dialog.GetWorkDir().GetSafeStringPtr()), std::string("/kept"));
        }
        QVERIFY(!Exists(s.outside.path() + "/new"));
    }

    // The document's working directory of a file: known at once; without
    // one and asked, No gives 76, Yes with a cancelled dialog 76, Yes with
    // an accepted dialog the new folder and the file's entry.
    void workingDirForFile() {
        Session s(Seed());
        QVERIFY(s.LogInWithBranches());
        CZQString folder;
        CMOXFileListObj file;
        QCOMPARE(int(s.doc.GetWorkingDirForFile("Main", "Main", "a.txt", true, nullptr, folder, &file)), 0);
        QCOMPARE(std::string(folder.GetSafeStringPtr()), s.work.path());
        // Not asked: no folder, no question.
        Driver quiet({});
        QStringList shown = quiet.Run([&] {
            QCOMPARE(int(s.doc.GetWorkingDirForFile("Other", "Other", "x.txt", false, nullptr, folder, nullptr)), 0);
        });
        QVERIFY(shown.isEmpty());
        QVERIFY(folder.IsEmpty());
        const QString question = "No working directory is set for path \"Other\".  Would you like to set one now?";
        Driver no({Answer("&No")});
        shown = no.Run([&] {
            QCOMPARE(int(s.doc.GetWorkingDirForFile("Other", "Other", "x.txt", true, nullptr, folder, nullptr)), 76);
        });
        QCOMPARE(shown, QStringList{question});
        Driver cancelled({Answer("&Yes"), On<CMOXSetWorkingDirectoryDlg>([](CMOXSetWorkingDirectoryDlg& d) { d.reject(); })});
        cancelled.Run([&] {
            QCOMPARE(int(s.doc.GetWorkingDirForFile("Other", "Other", "x.txt", true, nullptr, folder, nullptr)), 76);
        });
        const std::string chosen = s.outside.path();
        Driver yes({Answer("&Yes"), On<CMOXSetWorkingDirectoryDlg>([chosen](CMOXSetWorkingDirectoryDlg& d) {
                        QVERIFY(d.m_checkGetFiles->isHidden());
                        d.m_editWorkingDir->setText(QString::fromStdString(chosen));
                        d.m_buttonOK->click();
                    })});
        CMOXFileListObj entry;
        shown = yes.Run([&] {
            QCOMPARE(int(s.doc.GetWorkingDirForFile("Other", "Other", "x.txt", true, nullptr, folder, &entry)), 0);
        });
        QCOMPARE(shown, QStringList{question});
        QCOMPARE(std::string(folder.GetSafeStringPtr()), chosen);
        QCOMPARE(std::string(entry.m_name.GetSafeStringPtr()), std::string("x.txt"));
        // A repository the server does not hold: shown with the prefix.
        Driver missing({});
        shown = missing.Run([&] { s.doc.GetWorkingDirForFile("Main", "Nowhere", "x.txt", true, nullptr, folder, nullptr); });
        QVERIFY2(shown.size() == 1 && shown[0].startsWith("Error determining working directory: "),
                 qPrintable(shown.join("|")));
    }

    // The check-out computer: empty counts as this one, another does not.
    void checkedOutOnThisMachine() {
        Session s(Seed());
        QVERIFY(s.LogInWithBranches());
        CMOXFileListObj file;
        QVERIFY(!s.doc.IsFileCheckedOutOnThisMachine(&file));
        file.m_flags = CMOXFileListObj::kFlagCheckedOut;
        QVERIFY(s.doc.IsFileCheckedOutOnThisMachine(&file));
        file.m_checkoutComputer = s.doc.Comms()->GetClientDescription();
        QVERIFY(s.doc.IsFileCheckedOutOnThisMachine(&file));
        file.m_checkoutComputer = "elsewhere";
        QVERIFY(!s.doc.IsFileCheckedOutOnThisMachine(&file));
        QVERIFY(!s.doc.IsFileCheckedOutOnThisMachine(nullptr));
    }

    // Tab walks the dialog top to bottom: the working directory, Browse,
    // the two inherit choices, Get files, then the OK and Cancel buttons.
    void tabOrder() {
        CMOXSetWorkingDirectoryDlg dialog(nullptr, "Main", "Main/sub", "/w/sub", false, true, "/p", nullptr, nullptr,
                                          true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        QTRY_VERIFY(dialog.isActiveWindow());
        dialog.m_editWorkingDir->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.m_editWorkingDir));
        const QList<QWidget*> order{dialog.m_buttonBrowse, dialog.m_checkAllowChildren, dialog.m_checkInherit,
                                    dialog.m_checkGetFiles};
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(QApplication::focusWidget() == order[i],
                     qPrintable(QString::number(i) + " " + QApplication::focusWidget()->objectName() + " " +
                                QString::fromUtf8(QApplication::focusWidget()->metaObject()->className())));
        }
        // The two buttons, in the order the platform places them.
        QSet<QWidget*> buttons;
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            buttons << QApplication::focusWidget();
        }
        QCOMPARE(buttons, (QSet<QWidget*>{dialog.m_buttonOK, dialog.m_buttonCancel}));
    }

    // A picture of the dialog when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        CMOXSetWorkingDirectoryDlg dialog(nullptr, "Main", "Main/src", "/home/ann/work/src", false, true,
                                          "/home/ann/work", nullptr, nullptr, true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(QDir(folder).filePath("set-working-directory.png")));
    }
};

TMOX_QTEST_CLASS(CMOXSetWorkingDirectoryDlgTest)
#include "CMOXSetWorkingDirectoryDlg_test.moc"
