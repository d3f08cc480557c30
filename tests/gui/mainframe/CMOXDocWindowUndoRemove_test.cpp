// The main window's Undo Check Out through the devserver, from where the
// user starts: 32 files checked out through Check Out, one of them edited,
// then the command's action over the selection (or the repository tree's
// repository) with each local-file choice; the server's check-outs, the
// local copies and the bundles of the undo after it; and the selection that
// opens nothing. Remove File and Remove Repository likewise: a file, a
// repository recursively, the root refused, a shared file into a new
// changelist (No leaves no changelist), and the working-directory
// comparison's Remove on server opening the same dialog. Both commands over
// three files, the server refusing two with texts of their own.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTextEdit>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <string>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQFile.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXChangelistRenameDlg.h"
#include "gui/operations/CMOXCheckoutFilesDlg.h"
#include "gui/operations/CMOXRemoveFilesReposDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/operations/CMOXUndoCheckoutDlg.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "foundation/containers/CZQStringList.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/OrdinaryUser.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

constexpr int kFiles = 32;

QByteArray ReadFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

int Mode(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// Every row of the file list selected, with the focus in the list.
bool SelectAllFiles(CMOXSourceView& view, int count) {
    QAbstractItemView* list = view.m_pFileListView->GetDetailsView();
    if (!QTest::qWaitFor([&] { return list->model()->rowCount() >= count; }, 20000)) return false;
    view.SetFocusToFiles();
    list->setFocus();
    list->selectAll();
    return QTest::qWaitFor([&] { return int(view.GetNumberSelectedFiles()) == count; }, 5000);
}

// The files of Demo checked out by demo.
int CheckedOutCount(CMOXDocWindow& window) {
    CMOXFileList* raw = nullptr;
    window.Comms()->GetCheckedOutFileList("Demo", "Demo", "demo", false, raw);
    std::unique_ptr<CMOXFileList> list(raw);
    int files = 0;
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
        if (const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i)) files += entry->IsRepository() ? 0 : 1;
    return files;
}

using mainwintest::SelectFile;

using tmoxtest::OrdinaryUser;

// "path/name" of every item the server lists below repository (recursive),
// repositories as "path/".
QStringList ServerItems(CMOXDocWindow& window, const char* repository) {
    CMOXFileList* raw = nullptr;
    window.Comms()->GetFileList(CMOXFileListQuery(repository, "Demo", true), raw);
    std::unique_ptr<CMOXFileList> list(raw);
    QStringList items;
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
        if (!entry) continue;
        items << (entry->IsRepository() ? ToQString(entry->m_repositoryPath) + "/"
                                        : ToQString(entry->m_repositoryPath) + "/" + ToQString(entry->m_name));
    }
    return items;
}

// "name:events" of demo's pending changelists of Demo.
QStringList ServerChangelists(CMOXDocWindow& window) {
    CMOXChangelistList* raw = nullptr;
    window.Comms()->GetChangelists(raw, "Demo", true, "", 0, nullptr, "", 0, true, 0, true);
    std::unique_ptr<CMOXChangelistList> list(raw);
    QStringList out;
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXChangelist* changelist = list->FetchChangelistAt(i);
        out << ToQString(changelist->m_name) + ":" + QString::number(changelist->GetEventCount());
    }
    return out;
}

}  // namespace

class CMOXDocWindowUndoRemoveTest : public QObject {
    Q_OBJECT

private slots:
    // 32 checked-out files, f0.txt edited (writable or read-only), undone
    // from the file list or, recursively, from the repository tree: the
    // dialog shows the branch, the choice from the defaults and Recursive
    // only for a repository; Leave local file disables Make files writable.
    // The user's edit survives unless the answer gives it up; the undos
    // travel in bundles of 31 and 1 (No All sends none for the edited file,
    // which stays checked out).
    void undoCheckOutOf32Files_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("fromTree");
        QTest::addColumn<bool>("writable");  // the edited copy
        QTest::addColumn<QString>("answer");  // to the local-changes question; empty: none asked
        QTest::addColumn<QByteArray>("edited");  // f0.txt afterwards
        QTest::addColumn<int>("stillOut");
        QTest::addColumn<QList<int>>("bundles");
        const QList<int> all{31, 1};
        QTest::newRow("original, No All keeps the edit")
            << 0 << false << true << "N&o All" << QByteArray("mine") << 1 << QList<int>{31};
        QTest::newRow("original, Yes All") << 0 << false << false << "Ye&s All" << QByteArray("abcde") << 0 << all;
        QTest::newRow("latest, Yes All") << 1 << false << true << "Ye&s All" << QByteArray("abcde") << 0 << all;
        QTest::newRow("leave, writable") << 2 << false << true << "" << QByteArray("mine") << 0 << all;
        QTest::newRow("leave, read-only") << 2 << false << false << "" << QByteArray("mine") << 0 << all;
        QTest::newRow("repository tree, leave") << 2 << true << true << "" << QByteArray("mine") << 0 << all;
    }
    void undoCheckOutOf32Files() {
        QFETCH(int, choice);
        QFETCH(bool, fromTree);
        QFETCH(bool, writable);
        QFETCH(QString, answer);
        QFETCH(QByteArray, edited);
        QFETCH(int, stillOut);
        QFETCH(QList<int>, bundles);
        tmoxtest::TempDir work;
        tmoxtest::RequestRecord record;
        tmoxtest::DevServer server;
        std::vector<std::string> args{"--line", "gen Demo f 32 5", "--line", "workdir demo Demo Demo " + work.path()};
        for (const std::string& arg : record.ServerArgs()) args.push_back(arg);
        QVERIFY2(mainwintest::StartServer(server, args), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        CMOXActions& actions = window.GetActions();
        QStringList opened, inside;
        struct Shown {
            QString branch, files, choice;
            bool recursiveShown = false, writableEnabled = false;
        } shown;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << QString::fromUtf8(dialog->metaObject()->className());
            if (auto* out = qobject_cast<CMOXCheckoutFilesDlg*>(dialog)) {
                tmoxqtest::Driver driver({});
                inside << driver.Run([&] { out->m_buttonOK->click(); });
            }
            if (auto* undo = qobject_cast<CMOXUndoCheckoutDlg*>(dialog)) {
                shown.branch = undo->m_editBranch->text();
                shown.files = undo->m_editFiles->text();
                shown.choice = undo->m_comboFileOverwrite->currentText();
                shown.recursiveShown = !undo->m_checkRecursive->isHidden();
                undo->m_comboFileOverwrite->setCurrentIndex(choice);
                shown.writableEnabled = undo->m_checkMakeWritable->isEnabled();
                if (fromTree) undo->m_checkRecursive->setChecked(true);
                std::deque<tmoxqtest::Step> steps;
                if (!answer.isEmpty()) steps.push_back(tmoxqtest::Answer(answer));
                tmoxqtest::Driver driver(steps);
                inside << driver.Run([&] { undo->m_buttonOK->click(); });
                if (!driver.Done()) inside << QStringLiteral("<the local-changes question was not asked>");
            }
        });
        window.activateWindow();
        QVERIFY(SelectAllFiles(*view, kFiles));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionCheckOut->isEnabled(), 5000);
        actions.actionCheckOut->m_pMenuAction->trigger();
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QCOMPARE(CheckedOutCount(window), kFiles);
        const std::string editedPath = work.file("f0.txt");
        {
            QFile file(QString::fromStdString(editedPath));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("mine");
        }
        const struct utimbuf old = {1500000000, 1500000000};
        ::utime(editedPath.c_str(), &old);
        ::chmod(editedPath.c_str(), writable ? 0644 : 0444);

        if (fromTree) {
            QVERIFY(view->SetFocusToRepo());
            QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        } else {
            QVERIFY(SelectAllFiles(*view, kFiles));
        }
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionUndoCheckOut->isEnabled(), 5000);
        actions.actionUndoCheckOut->m_pMenuAction->trigger();
        QCOMPARE(opened, (QStringList{"CMOXCheckoutFilesDlg", "CMOXUndoCheckoutDlg"}));
        QCOMPARE(shown.branch, QStringLiteral("Demo"));
        QCOMPARE(shown.choice, QStringLiteral("Get original version"));
        QCOMPARE(shown.recursiveShown, fromTree);
        QCOMPARE(shown.writableEnabled, choice != 2);
        if (fromTree)
            QCOMPARE(shown.files, QStringLiteral("Demo"));
        else
            QVERIFY2(shown.files.startsWith("Demo/f0.txt, Demo/f1.txt, "), qPrintable(shown.files));
        const QString question = QStringLiteral(
                                     "The following file has been changed locally: \n%1 \nAre you sure you want "
                                     "to undo the check out and lose any changes?")
                                     .arg(QString::fromStdString(editedPath));
        // The box wraps its long line.
        QStringList asked;
        for (const QString& text : inside) asked << text.simplified();
        QCOMPARE(asked, answer.isEmpty() ? QStringList() : QStringList{question.simplified()});
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(CheckedOutCount(window), stillOut);
        QCOMPARE(ReadFile(editedPath), edited);
        QCOMPARE(ReadFile(work.file("f31.txt")), QByteArray("abcde"));
        QList<int> sizes;
        for (uint32_t n : record.BundleSizes(CMOXRequestUncheckoutFile::kType)) sizes << int(n);
        QCOMPARE(sizes, bundles);
        // A copy that was put back is read-only again; a kept one keeps its mode.
        if (edited == "abcde") QCOMPARE(Mode(editedPath), 0444);
        else QCOMPARE(Mode(editedPath), writable ? 0644 : 0444);
        QVERIFY(window.IsRefreshAllowed());
    }

    // One checked-out file edited on disk, undone from where the user
    // starts (the command, its key Ctrl+U, the file list's right-click
    // menu) with each local-file choice: Yes gives the edit up and undoes the
    // check-out; No skips the file (still checked out, the edit kept, nothing
    // sent); Leave local file undoes and keeps the copy; Cancel leaves
    // everything as it was.
    void undoCheckOutOfOneEditedFile_data() {
        QTest::addColumn<QString>("from");     // action, key or menu
        QTest::addColumn<int>("choice");       // the dialog's local-file choice
        QTest::addColumn<QString>("answer");   // to the local-changes question; empty: none asked
        QTest::addColumn<QByteArray>("after");  // the local copy afterwards
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("stillOut");
        QTest::newRow("command, Yes") << "action" << 0 << "&Yes" << QByteArray("alpha") << 0444 << 0;
        QTest::newRow("command, No keeps the edit") << "action" << 0 << "&No" << QByteArray("mine") << 0644 << 1;
        QTest::newRow("key, latest, No") << "key" << 1 << "&No" << QByteArray("mine") << 0644 << 1;
        QTest::newRow("key, Cancel") << "key" << 0 << "&Cancel" << QByteArray("mine") << 0644 << 1;
        QTest::newRow("right-click, leave") << "menu" << 2 << "" << QByteArray("mine") << 0644 << 0;
        QTest::newRow("right-click, No") << "menu" << 0 << "&No" << QByteArray("mine") << 0644 << 1;
    }
    void undoCheckOutOfOneEditedFile() {
        QFETCH(QString, from);
        QFETCH(int, choice);
        QFETCH(QString, answer);
        QFETCH(QByteArray, after);
        QFETCH(int, mode);
        QFETCH(int, stillOut);
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServerForDemo(server, {"--line", "file Demo/a.txt text 1 0 alpha",
                                                          "--line", "workdir demo Demo Demo " + work.path()}),
                 server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        CMOXActions& actions = window.GetActions();
        QStringList inside;
        bool undoShown = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* out = qobject_cast<CMOXCheckoutFilesDlg*>(dialog)) {
                tmoxqtest::Driver driver({});
                inside << driver.Run([&] { out->m_buttonOK->click(); });
            }
            if (auto* undo = qobject_cast<CMOXUndoCheckoutDlg*>(dialog)) {
                undoShown = true;
                undo->m_comboFileOverwrite->setCurrentIndex(choice);
                std::deque<tmoxqtest::Step> steps;
                if (!answer.isEmpty()) steps.push_back(tmoxqtest::Answer(answer));
                tmoxqtest::Driver driver(steps);
                inside << driver.Run([&] { undo->m_buttonOK->click(); });
                if (!driver.Done()) inside << QStringLiteral("<the local-changes question was not asked>");
            }
        });
        window.activateWindow();
        QVERIFY(SelectFile(*view, "a.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionCheckOut->isEnabled(), 5000);
        actions.actionCheckOut->m_pMenuAction->trigger();
        QCOMPARE(CheckedOutCount(window), 1);
        const std::string path = work.file("a.txt");
        QCOMPARE(Mode(path), 0644);
        {
            QFile file(QString::fromStdString(path));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("mine");
        }
        inside.clear();
        QVERIFY(SelectFile(*view, "a.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionUndoCheckOut->isEnabled(), 5000);
        if (from == "action") {
            actions.actionUndoCheckOut->m_pMenuAction->trigger();
        } else if (from == "key") {
            QCOMPARE(actions.actionUndoCheckOut->m_pMenuAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+U")));
            QTest::keyClick(view->m_pFileListView->GetDetailsView(), Qt::Key_U, Qt::ControlModifier);
        } else {
            // The user clicks the entry in the menu the right-click shows.
            bool shownEnabled = false;
            QTimer::singleShot(0, [&shownEnabled] {
                auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!popup) return;
                for (QAction* one : popup->actions())
                    if (one->text() == QStringLiteral("&Undo Check Out")) {
                        shownEnabled = one->isEnabled();
                        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier,
                                          popup->actionGeometry(one).center());
                        return;
                    }
                popup->close();
            });
            QAbstractItemView* list = view->m_pFileListView->GetDetailsView();
            emit view->m_pFileListView->customFileViewContextMenuRequested(list->viewport()->mapToGlobal(QPoint(5, 5)));
            QVERIFY(shownEnabled);
        }
        QVERIFY(undoShown);
        QStringList asked;
        for (const QString& text : inside) asked << text.simplified();
        const QString question = QStringLiteral("The following file has been changed locally: %1 Are you sure you "
                                                "want to undo the check out and lose any changes?")
                                     .arg(QString::fromStdString(path));
        QCOMPARE(asked, answer.isEmpty() ? QStringList() : QStringList{question});
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(CheckedOutCount(window), stillOut);
        QCOMPARE(ReadFile(path), after);
        QCOMPARE(Mode(path), mode);
        // The list shows what the server now says.
        QAbstractItemModel* model = view->m_pFileListView->GetDetailsView()->model();
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() == 1, 5000);
        QVERIFY(window.IsRefreshAllowed());
    }

    // A checked-out copy the user may not read (mode 0200 or 0000) cannot be
    // shown to be unchanged: Undo Check Out with Get original version asks
    // about it as about any edited copy, and No keeps the user's bytes and
    // the check-out; Yes gets the original back. An unedited readable copy
    // is replaced without a question. The dialog is a plain dialog window,
    // without a help button.
    void undoCheckOutOfAnUnreadableCopy_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("modeBefore");
        QTest::addColumn<QString>("answer");    // to the local-changes question; empty: none asked
        QTest::addColumn<QByteArray>("after");  // the local copy afterwards
        QTest::addColumn<int>("stillOut");
        QTest::newRow("edited, 0200, No") << true << 0200 << "&No" << QByteArray("mine") << 1;
        QTest::newRow("edited, 0000, No") << true << 0000 << "&No" << QByteArray("mine") << 1;
        QTest::newRow("unedited, 0200, No") << false << 0200 << "&No" << QByteArray("alpha") << 1;
        QTest::newRow("edited, 0200, Yes") << true << 0200 << "&Yes" << QByteArray("alpha") << 0;
        QTest::newRow("edited, 0000, Yes") << true << 0000 << "&Yes" << QByteArray("alpha") << 0;
        QTest::newRow("unedited, 0644") << false << 0644 << "" << QByteArray("alpha") << 0;
    }
    void undoCheckOutOfAnUnreadableCopy() {
        QFETCH(bool, edited);
        QFETCH(int, modeBefore);
        QFETCH(QString, answer);
        QFETCH(QByteArray, after);
        QFETCH(int, stillOut);
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServerForDemo(server, {"--line", "file Demo/a.txt text 1 0 alpha",
                                                          "--line", "workdir demo Demo Demo " + work.path()}),
                 server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        CMOXActions& actions = window.GetActions();
        QStringList inside;
        Qt::WindowFlags undoFlags;
        bool undoShown = false;
        OrdinaryUser user;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* out = qobject_cast<CMOXCheckoutFilesDlg*>(dialog)) {
                tmoxqtest::Driver driver({});
                inside << driver.Run([&] { out->m_buttonOK->click(); });
            }
            if (auto* undo = qobject_cast<CMOXUndoCheckoutDlg*>(dialog)) {
                undoShown = true;
                undoFlags = undo->windowFlags();
                undo->m_comboFileOverwrite->setCurrentIndex(0);
                std::deque<tmoxqtest::Step> steps;
                // Once asked, the run goes on as root: the files it got
                // wait in a temporary folder made as root at log-on.
                if (!answer.isEmpty())
                    steps.push_back([&, click = tmoxqtest::Answer(answer)](QWidget* modal) {
                        user.End();
                        return click(modal);
                    });
                tmoxqtest::Driver driver(steps);
                inside << driver.Run([&] { undo->m_buttonOK->click(); });
                if (!driver.Done()) inside << QStringLiteral("<the local-changes question was not asked>");
            }
        });
        window.activateWindow();
        QVERIFY(SelectFile(*view, "a.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionCheckOut->isEnabled(), 5000);
        actions.actionCheckOut->m_pMenuAction->trigger();
        QCOMPARE(CheckedOutCount(window), 1);
        const std::string path = work.file("a.txt");
        if (edited) {
            QFile file(QString::fromStdString(path));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("mine");
        }
        QCOMPARE(::chmod(path.c_str(), static_cast<mode_t>(modeBefore)), 0);
        inside.clear();
        QVERIFY(SelectFile(*view, "a.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionUndoCheckOut->isEnabled(), 5000);
        QVERIFY(user.Begin({work.path(), tmoxqtest::TempHomePath()}));
        actions.actionUndoCheckOut->m_pMenuAction->trigger();
        user.End();
        QVERIFY(undoShown);
        QCOMPARE(undoFlags & (Qt::WindowType_Mask | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint),
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        QStringList asked;
        for (const QString& text : inside) asked << text.simplified();
        const QString question = QStringLiteral("The following file has been changed locally: %1 Are you sure you "
                                                "want to undo the check out and lose any changes?")
                                     .arg(QString::fromStdString(path));
        QCOMPARE(asked.join(" | "), answer.isEmpty() ? QString() : question);
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(CheckedOutCount(window), stillOut);
        QCOMPARE(ReadFile(path), after);
        // A copy kept keeps its mode; one got back is read-only, readable by
        // its owner whatever the old copy's bits were, and gives nobody else
        // a read bit the old copy did not.
        const int mode = Mode(path);
        QCOMPARE(mode & 0222, stillOut ? modeBefore & 0222 : 0);
        if (!stillOut) QCOMPARE(mode & 0444, (modeBefore & 0044) | 0400);
        if (stillOut) QCOMPARE(mode, modeBefore);
    }

    // Undo Check Out and Remove File over three files whose first and last
    // the server refuses, each with a text of its own: each refusal's box
    // carries its own text, the file between them is undone (its copy put
    // back) or removed and has no box, and the refused files' copies stay
    // as the user left them (edited or not, writable or not), even when the
    // user agreed to give the edits up.
    void eachRefusedFileHasItsOwnText_data() {
        QTest::addColumn<bool>("undo");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        QTest::newRow("undo, as fetched, read-only") << true << false << false;
        QTest::newRow("undo, edited, writable, Yes") << true << true << true;
        QTest::newRow("undo, edited, read-only, Yes") << true << true << false;
        QTest::newRow("remove, as fetched, read-only") << false << false << false;
        QTest::newRow("remove, edited, writable") << false << true << true;
    }
    void eachRefusedFileHasItsOwnText() {
        QFETCH(bool, undo);
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        const char* const type = undo ? "1578" : "1571:5";
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServerForDemo(
                     server, {"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                              "file Demo/b.txt text 1 0 beta", "--line", "file Demo/c.txt text 1 0 gamma",
                              "--line", std::string("refuse ") + type + " Demo/a.txt Kept for the release.",
                              "--line", std::string("refuse ") + type + " Demo/c.txt The build holds it.",
                              "--line", "workdir demo Demo Demo " + work.path()}),
                 server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        CMOXActions& actions = window.GetActions();
        QStringList inside;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            std::deque<tmoxqtest::Step> steps;
            QAbstractButton* ok = nullptr;
            if (auto* out = qobject_cast<CMOXCheckoutFilesDlg*>(dialog)) ok = out->m_buttonOK;
            if (auto* back = qobject_cast<CMOXUndoCheckoutDlg*>(dialog)) {
                back->m_comboFileOverwrite->setCurrentIndex(0);  // the original version
                if (edited) steps = {tmoxqtest::Answer("&Yes"), tmoxqtest::Answer("&Yes")};
                ok = back->m_buttonOK;
            }
            if (auto* remove = qobject_cast<CMOXRemoveFilesReposDlg*>(dialog)) {
                remove->m_editComments->setPlainText(QStringLiteral("gone"));
                steps = {tmoxqtest::Answer("&Remove"), tmoxqtest::Answer("&Skip"), tmoxqtest::Answer("&Skip")};
                ok = remove->m_buttonOK;
            }
            if (!ok) return;
            tmoxqtest::Driver driver(steps);
            inside << driver.Run([&] { ok->click(); });
            if (!driver.Done()) inside << QStringLiteral("<not every question was asked>");
        });
        window.activateWindow();
        if (undo) {
            QVERIFY(SelectAllFiles(*view, 3));
            QTRY_VERIFY_WITH_TIMEOUT(actions.actionCheckOut->isEnabled(), 5000);
            actions.actionCheckOut->m_pMenuAction->trigger();
            QCOMPARE(CheckedOutCount(window), 3);
        } else {
            work.write("a.txt", "alpha");
            work.write("c.txt", "gamma");
        }
        QMap<QString, QByteArray> copies;
        for (const char* name : {"a.txt", "c.txt"}) {
            const std::string path = work.file(name);
            if (edited) {
                QFile file(QString::fromStdString(path));
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(QByteArray("the user's edit of ") + name);
            }
            ::chmod(path.c_str(), writable ? 0644 : 0444);
            copies[name] = ReadFile(path);
        }
        inside.clear();
        QVERIFY(SelectAllFiles(*view, 3));
        CMOXAction* command = undo ? actions.actionUndoCheckOut : actions.actionRemoveFile;
        QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
        command->m_pMenuAction->trigger();
        QStringList told;
        for (const QString& text : inside)
            if (!text.startsWith("The following file has been changed locally") &&
                !text.startsWith("Are you sure you want to remove"))
                told << text.simplified();
        QCOMPARE(told, undo ? (QStringList{"Error with undo check out: Kept for the release.",
                                           "Error with undo check out: The build holds it."})
                            : (QStringList{"Error removing file \"a.txt\": Kept for the release.",
                                           "Error removing file \"c.txt\": The build holds it."}));
        QCOMPARE(answers.messages(), QStringList());
        const QStringList items = ServerItems(window, "Demo");
        QCOMPARE(items.contains("Demo/b.txt"), undo);
        QVERIFY(items.contains("Demo/a.txt") && items.contains("Demo/c.txt"));
        QCOMPARE(CheckedOutCount(window), undo ? 2 : 0);
        for (const char* name : {"a.txt", "c.txt"}) {
            QCOMPARE(ReadFile(work.file(name)), copies[name]);
            QCOMPARE(Mode(work.file(name)), writable ? 0644 : 0444);
        }
        if (undo) QCOMPARE(Mode(work.file("b.txt")), 0444);
        QVERIFY(window.IsRefreshAllowed());
    }

    // With the branch tree focused there is no selection: the command says
    // so and opens no dialog.
    void undoWithoutSelection() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServerForDemo(server, {"--line", "file Demo/a.txt text 1 0 alpha"}),
                 server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QStringList opened;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << QString::fromUtf8(dialog->metaObject()->className());
            dialog->reject();
        });
        window.activateWindow();
        view->ShowBranchTree();
        QVERIFY(view->SetFocusToBranch());
        QTRY_VERIFY_WITH_TIMEOUT(view->BranchPaneHasFocus(), 5000);
        window.slotactionUndoCheckOut();
        QCOMPARE(answers.messages(), QStringList{"You must select one file or repository before continuing."});
        QCOMPARE(opened, QStringList());
        QVERIFY(window.IsRefreshAllowed());
    }
    // Remove File on one selected file, then Remove Repository on a
    // repository with contents: without Force recursive remove the server
    // refuses and the dialog stays open, with it the repository goes. The
    // branch's root repository is refused before any dialog.
    void removeFileAndRepository() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServerForDemo(
                     server, {"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                              "file Demo/b.txt text 1 0 beta", "--line", "file Demo/sub/c.txt text 1 0 gamma",
                              "--line", "file Demo/sub/deep/d.txt text 1 0 delta", "--line",
                              "workdir demo Demo Demo " + work.path()}),
                 server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        CMOXActions& actions = window.GetActions();
        QStringList titles, inside;
        bool recursiveFirst = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* remove = qobject_cast<CMOXRemoveFilesReposDlg*>(dialog);
            if (!remove) return;
            titles << remove->windowTitle() + " " + remove->m_editFiles->text();
            remove->m_editComments->setPlainText(QStringLiteral("gone"));
            remove->m_checkRecursive->setChecked(recursiveFirst);
            tmoxqtest::Driver first({tmoxqtest::Answer("&Remove")});
            inside << first.Run([&] { remove->m_buttonOK->click(); });
            if (!remove->isVisible()) return;
            // Refused: the dialog stays for Force recursive remove.
            inside << QStringLiteral("<open>");
            remove->m_checkRecursive->setChecked(true);
            tmoxqtest::Driver second({tmoxqtest::Answer("&Remove")});
            inside << second.Run([&] { remove->m_buttonOK->click(); });
        });
        window.activateWindow();
        QVERIFY(SelectFile(*view, QStringLiteral("a.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRemoveFile->isEnabled(), 5000);
        actions.actionRemoveFile->m_pMenuAction->trigger();
        QCOMPARE(titles, QStringList{"Remove File Demo/a.txt"});
        QCOMPARE(inside, QStringList{"Are you sure you want to remove the selected files?"});
        QVERIFY(!ServerItems(window, "Demo").contains("Demo/a.txt"));
        QVERIFY(ServerItems(window, "Demo").contains("Demo/b.txt"));
        QVERIFY(window.IsRefreshAllowed());

        titles.clear();
        inside.clear();
        view->SetDefaultRepositorySelection(CZQString("Demo/sub"), true);
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/sub"), 20000);
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRemoveRepo->isEnabled(), 5000);
        actions.actionRemoveRepo->m_pMenuAction->trigger();
        QCOMPARE(titles, QStringList{"Remove Repository Demo/sub"});
        // The refusal in the repository's own box, then the server's text
        // as the run ends.
        QVERIFY2(inside.size() == 5, qPrintable(inside.join(" / ")));
        QCOMPARE(inside[0], QStringLiteral("Are you sure you want to remove the selected repository?"));
        QVERIFY2(inside[1].startsWith("A repository that contains files and/or child repositories"),
                 qPrintable(inside[1]));
        QVERIFY2(!inside[2].isEmpty(), "the server's text is shown");
        QCOMPARE(inside[3], QStringLiteral("<open>"));
        QCOMPARE(inside[4], QStringLiteral("Are you sure you want to remove the selected repository?"));
        const QStringList left = ServerItems(window, "Demo");
        QVERIFY2(!left.join("|").contains("Demo/sub"), qPrintable(left.join("|")));
        QVERIFY2(left.contains("Demo/b.txt"), qPrintable(left.join("|")));
        // The view went to the removed repository's parent.
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo"), 20000);

        titles.clear();
        QVERIFY(view->SetFocusToRepo());
        window.slotactionRemoveRepo();
        QCOMPARE(titles, QStringList());
        QCOMPARE(answers.messages(), QStringList{"You cannot remove the root repository.  Please\nselect \"Remove "
                                                 "Mainline Branch\" from the Administration menu."});
    }

    // A shared file removed into "<New changelist>": the changelist is
    // named and made first, then the shared-file warning comes; No ends the
    // dialog (Rejected) with nothing removed and leaves the new changelist
    // on the server, empty; Yes records the removal in it (the file stays
    // until the changelist is committed).
    void sharedFileIntoANewChangelist() {
        for (const bool yes : {false, true}) {
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServerForDemo(
                         server, {"--line", "file Demo/a.txt text 1 0 alpha", "--line", "repo Demo/other"}),
                     server.error().c_str());
            CMOXChangelistRenameDlg::RegisterAsNewChangelistOpener();
            CMOXDocWindow window;
            CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
            QVERIFY(view);
            CZQStringList names;
            names.AddStringToList(CZQString("a.txt"));
            QCOMPARE(int(window.Comms()->CreateShare("Demo", "Demo", "Demo/other", names, CZQString("share"), false)),
                     0);
            view->SetDefaultRepositorySelection(CZQString("Demo/other"), true);
            QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/other"),
                                      20000);
            QStringList opened, inside;
            int result = -1;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                opened << QString::fromUtf8(dialog->metaObject()->className());
                auto* remove = qobject_cast<CMOXRemoveFilesReposDlg*>(dialog);
                if (!remove) return;
                remove->m_checkCheckInChangelist->setChecked(true);
                remove->m_comboChangelistName->setCurrentIndex(0);  // <New changelist>
                tmoxqtest::Driver driver({tmoxqtest::On<CMOXChangelistRenameDlg>([&](CMOXChangelistRenameDlg& d) {
                                              inside << QStringLiteral("<changelist name>");
                                              d.m_editName->setText(QStringLiteral("cleanup"));
                                              d.m_buttonOk->click();
                                          }),
                                          tmoxqtest::Answer(yes ? "&Yes" : "&No")});
                inside << driver.Run([&] { remove->m_buttonOK->click(); });
                result = remove->isVisible() ? -1 : remove->result();
            });
            window.activateWindow();
            QVERIFY(SelectFile(*view, QStringLiteral("a.txt")));
            QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionRemoveFile->isEnabled(), 5000);
            window.GetActions().actionRemoveFile->m_pMenuAction->trigger();
            QVERIFY2(inside.size() == 2 && inside[0] == "<changelist name>" &&
                         inside[1].startsWith("One or more of the files selected to be removed is shared."),
                     qPrintable(inside.join("|")));
            QCOMPARE(result, int(yes ? QDialog::Accepted : QDialog::Rejected));
            QCOMPARE(opened, QStringList{"CMOXRemoveFilesReposDlg"});
            QCOMPARE(ServerChangelists(window), QStringList{yes ? "cleanup:1" : "cleanup:0"});
            QVERIFY(ServerItems(window, "Demo/other").contains("Demo/other/a.txt"));
            MOXOpeners::Install<CMOXNewChangelistOpener>({});
        }
    }

    // The working-directory comparison's Remove on server opens the remove
    // dialog over its items (the caller's list left as it was) once the
    // opener is registered, as start-up does.
    void removeOnServerOpener() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServerForDemo(server, {"--line", "file Demo/a.txt text 1 0 alpha",
                                                          "--line", "file Demo/b.txt text 1 0 beta"}),
                 server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        CMOXRemoveFilesReposDlg::RegisterAsRemoveOnServerOpener();
        CMOXFileList items;
        auto* item = new CMOXFileListObj();
        item->m_repositoryPath = CZQString("Demo");
        item->m_name = CZQString("b.txt");
        items.AddMOXFileListObjToList(item, false, false);
        CMOXRemoveOnServerRequest request;
        request.doc = &window;
        request.branch = "Demo";
        request.mainline = "Demo";
        request.parent = &window;
        request.items = &items;
        QString title;
        QStringList inside;
        bool accepted = false;
        {
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* remove = qobject_cast<CMOXRemoveFilesReposDlg*>(dialog);
                if (!remove) return;
                title = remove->windowTitle();
                tmoxqtest::Driver driver({tmoxqtest::Answer("&Remove")});
                inside << driver.Run([&] { remove->m_buttonOK->click(); });
            });
            accepted = MOXOpeners::Ask<CMOXRemoveOnServerOpener>(request);
        }
        MOXOpeners::Install<CMOXRemoveOnServerOpener>({});
        QVERIFY(accepted);
        QCOMPARE(title, QStringLiteral("Remove File"));
        QCOMPARE(inside, QStringList{"Are you sure you want to remove the selected files?"});
        QVERIFY(!ServerItems(window, "Demo").contains("Demo/b.txt"));
        QCOMPARE(items.GetCount(), 1u);
        QCOMPARE(ToQString(items.FetchMOXFileListObjAt(1)->m_name), QStringLiteral("b.txt"));
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowUndoRemoveTest)
#include "CMOXDocWindowUndoRemove_test.moc"
