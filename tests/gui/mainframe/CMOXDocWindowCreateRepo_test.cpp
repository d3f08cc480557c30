// The main window's Create Repository command through the devserver: a
// repository with a working directory (selected afterwards), one whose
// folder serves another branch (the conflict answered both ways), a taken
// name that keeps the dialog open, one recorded in a new changelist, and
// nothing without a selected repository.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXChangelistRenameDlg.h"
#include "gui/operations/CMOXCreateRepositoryDlg.h"
#include "gui/run/MOXDesktopCreateRepository.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;

// Every mapping of the user, as "repository=folder", sorted.
QStringList Mappings(CMOXComms& comms) {
    // Both lists come back through reference arguments and are released here: the mappings through
    // a unique_ptr, the branch list, of no use to the tests, deleted at once.
    CMOXWorkingDirList* raw = nullptr;
    CMOXBranchList* branches = nullptr;
    comms.GetWorkingDirectories(raw, branches);
    std::unique_ptr<CMOXWorkingDirList> list(raw);
    delete branches;
    QStringList found;
    // These lists count from 1, so the loop runs up to and including GetCount(). A null list gives
    // an empty result, which a caller sees as no mappings.
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXWorkingDirListObj* mapping = list->FetchMOXWorkingDirListObjAt(i);
        // The branch is not part of the text: a mapping on another branch for the same repository
        // and folder reads just like one on Demo. folderOfAnotherBranch relies on this.
        if (mapping) found << ToQString(mapping->m_repositoryPath) + "=" + ToQString(mapping->m_localDirectory);
    }
    found.sort();
    return found;
}

// The names of the repositories below Demo/src on the server.
QStringList ChildRepositories(CMOXComms& comms) {
    CMOXFileList* raw = nullptr;
    // The query names the repository first and then the branch. Both are fixed, so repositories
    // created elsewhere would not show up in the tests' checks.
    comms.GetFileList(CMOXFileListQuery("Demo/src", "Demo"), raw);
    std::unique_ptr<CMOXFileList> list(raw);
    QStringList names;
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
        // Files are dropped, and so is Demo/src itself should the listing hold it. With a.txt and
        // a new lib, the result is just "Demo/src/lib".
        if (item && item->IsRepository() && ToQString(item->m_repositoryPath) != "Demo/src")
            names << ToQString(item->m_repositoryPath);
    }
    names.sort();
    return names;
}

// The dialog step: the name, the folder (inherit cleared) and OK.
tmoxqtest::Step CreateStep(const QString& name, const QString& folder, QString* seen = nullptr) {
    // The step captures its arguments by value because it runs later, inside the driver. Only seen
    // is a pointer, so the string behind it must outlive the run.
    return On<CMOXCreateRepositoryDlg>([name, folder, seen](CMOXCreateRepositoryDlg& d) {
        // Read before anything is typed, so it shows the branch and parent the dialog opened with,
        // for example "Demo Demo/src".
        if (seen) *seen = d.m_editBranch->text() + " " + d.m_editParent->text();
        d.m_editRepoName->setText(name);
        // A click toggles, so it is sent only when the box is ticked. The folder is entered
        // afterwards, so that whatever clearing the box does to the field, the typed text is what
        // OK reads.
        if (d.m_checkInheritParent->isChecked()) d.m_checkInheritParent->click();
        d.m_editWorkingDir->setText(folder);
        d.m_buttonOK->click();
    });
}

}  // namespace

// The tests share no state: each one starts its own devserver, saves it as the connection, logs a
// new window in and then runs the command. A slot ending in _data supplies the rows for the slot
// of the same name, which Qt Test runs once per row.
class CMOXDocWindowCreateRepoTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each data row. The registration is what
    // lets intoANewChangelist meet the rename dialog as its second step.
    void init() { CMOXChangelistRenameDlg::RegisterAsNewChangelistOpener(); }

    // Created with its working directory; the new repository is selected.
    void createsWithAWorkingDirectory() {
        // Locals are destroyed in reverse order, so the window goes before the server, and the
        // server before the temporary folder.
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/a.txt text 1 0 a"}),
                 server.error().c_str());
        // The port is known only once the server has started, and the connection has to be saved
        // before the login below can use it. Keep the order start, save, window, login.
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        const QString folder = QString::fromStdString(work.path());
        QString seen;
        Driver driver({CreateStep("lib", folder, &seen)});
        // The trigger stays inside the modal dialog until a step closes it, which is why the steps
        // are handed over first. Run returns the texts of the messages shown meanwhile, so an
        // empty list means the command had nothing to report.
        const QStringList shown = driver.Run([&] { window.GetActions().actionCreateRepo->m_pMenuAction->trigger(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(driver.Done());
        QCOMPARE(seen, QString("Demo Demo/src"));
        QCOMPARE(ChildRepositories(*window.Comms()), QStringList{"Demo/src/lib"});
        QVERIFY(Mappings(*window.Comms()).contains("Demo/src/lib=" + folder));
        // The view may reach the new repository only after the command has returned, so the
        // selection is polled for up to 20 seconds instead of being compared once.
        QVERIFY(QTest::qWaitFor(
            [&] { return ToQString(view->GetCurrentRepositoryProjectPath()) == QString("Demo/src/lib"); }, 20000));
        // The command must not leave the window with refreshing held back once it has ended.
        QVERIFY(window.IsRefreshAllowed());
    }

    // The working directory offered to inherit: the selected repository's
    // folder when that comes from its parent; none when the folder is the
    // repository's own or there is none.
    void offeredWorkingDirectory_data() {
        QTest::addColumn<QString>("mapped");  // the repository given the mapping
        QTest::addColumn<bool>("offered");
        // A mapping on Demo reaches Demo/src through its parent, so the box is offered. A mapping
        // on Demo/src itself is its own and is not offered for the child.
        QTest::newRow("inherited from the mainline") << "Demo" << true;
        QTest::newRow("the repository's own") << "Demo/src" << false;
        QTest::newRow("none") << "" << false;
    }
    void offeredWorkingDirectory() {
        QFETCH(QString, mapped);
        QFETCH(bool, offered);
        tmoxtest::TempDir work;
        std::vector<std::string> seeds{"--line", "file Demo/src/a.txt text 1 0 a"};
        // The row with an empty name adds no workdir seed. The others give user, branch,
        // repository and folder, for example "workdir demo Demo Demo/src" followed by the
        // temporary path.
        if (!mapped.isEmpty()) {
            seeds.push_back("--line");
            seeds.push_back("workdir demo Demo " + mapped.toStdString() + " " + work.path());
        }
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, seeds), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        // Starts as the opposite of the expected value, so the comparison cannot pass unless the
        // dialog step really ran and stored what it saw.
        bool inherit = !offered;
        QString folder;
        Driver driver({On<CMOXCreateRepositoryDlg>([&](CMOXCreateRepositoryDlg& d) {
            // The name goes in before the folder is read, because the offered folder ends in the
            // new repository's name.
            d.m_editRepoName->setText("lib");
            inherit = d.m_checkInheritParent->isChecked();
            folder = d.m_editWorkingDir->text();
            d.m_buttonCancel->click();
        })});
        const QStringList shown = driver.Run([&] { window.GetActions().actionCreateRepo->m_pMenuAction->trigger(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(driver.Done());
        QCOMPARE(inherit, offered);
        // If the temporary folder /tmp/x is mapped to Demo, then Demo/src lies at /tmp/x/src and
        // the dialog should offer /tmp/x/src/lib. Without an offer the field must be empty.
        const QString base = QDir::toNativeSeparators(QString::fromStdString(work.path()));
        QCOMPARE(folder, offered ? base + "/src/lib" : QString());
        // The step cancelled the dialog, so the name typed into it must not have reached the
        // server.
        QCOMPARE(ChildRepositories(*window.Comms()), QStringList());
    }

    // The folder serves another branch (23): Remove takes it over, Ignore
    // leaves both; either way the repository exists with the folder.
    void folderOfAnotherBranch_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("otherKept");
        // The answer column holds the button's text with its ampersand, as it is handed to Answer.
        // otherKept tells whether the mapping on the other branch should survive.
        QTest::newRow("remove") << "&Remove Conflict" << false;
        QTest::newRow("ignore") << "&Ignore Conflict" << true;
    }
    void folderOfAnotherBranch() {
        QFETCH(QString, answer);
        QFETCH(bool, otherKept);
        tmoxtest::TempDir work;
        const QString folder = QString::fromStdString(work.path());
        tmoxtest::DevServer server;
        // The seeds make a branch Work from Demo and map the folder to Demo/src on Work. The new
        // repository is created on Demo with that same folder, and this is what raises the
        // conflict.
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/a.txt text 1 0 a", "--line",
                                                   "branch Work Demo", "--line",
                                                   "workdir demo Work Demo/src " + work.path()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        // Steps are used in order: the first fills in the dialog and presses OK, and the second
        // answers the question that the OK brings up.
        Driver driver({CreateStep("lib", folder), tmoxqtest::Answer(answer)});
        const QStringList shown = driver.Run([&] { window.GetActions().actionCreateRepo->m_pMenuAction->trigger(); });
        QVERIFY(driver.Done());
        // A failed QCOMPARE returns from the test, so the size check also protects the access to
        // shown[0] below.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains("already assigned") &&
                     shown[0].endsWith("Are you sure you want to assign the working directory to this repository?"),
                 qPrintable(shown[0]));
        QCOMPARE(ChildRepositories(*window.Comms()), QStringList{"Demo/src/lib"});
        const QStringList mappings = Mappings(*window.Comms());
        QVERIFY2(mappings.contains("Demo/src/lib=" + folder), qPrintable(mappings.join("|")));
        // This entry is the one seeded on Work. After Ignore both "Demo/src=" and "Demo/src/lib="
        // stand with the same folder; after Remove only the latter does.
        QCOMPARE(mappings.contains("Demo/src=" + folder), otherKept);
    }

    // The folder serves another branch, and while the conflict is asked it
    // goes: Remove Conflict asks to make it again, and No leaves the new
    // repository without its working directory; the operation answers that
    // status (the user's No), not success.
    void aFolderDeclinedAfterTheConflictIsAnswered() {
        tmoxtest::TempDir work;
        // A subfolder is used so that the test can delete it during the run while the temporary
        // directory around it stays.
        const QString folder = QString::fromStdString(work.path()) + "/w";
        // The folder has to exist when the command starts. Were it missing already, the question
        // about a missing directory would not depend on what happens during the conflict.
        QVERIFY(QDir().mkpath(folder));
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(
                     server, {"--line", "file Demo/src/a.txt text 1 0 a", "--line", "branch Work Demo",
                              "--line", "workdir demo Work Demo/src " + folder.toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        const tmoxqtest::Step removeConflict = tmoxqtest::Answer("&Remove Conflict");
        // This step wraps the ready-made answer: the folder is deleted while the conflict question
        // is still open, and only then is the button pressed. In the other order the operation
        // could go on and find the folder still there.
        Driver driver({[&](QWidget* modal) {
                           QDir(folder).removeRecursively();
                           return removeConflict(modal);
                       },
                       tmoxqtest::Answer("&No")});
        // Starts false, so the check below passes only if the operation itself reports the
        // repository as created.
        bool created = false;
        uint8_t status = 0xEE;
        const QStringList shown = driver.Run([&] {
            // Called directly and not through the menu, because the test needs the returned status
            // and the created flag. No Create Repository dialog is involved, so the driver has
            // steps for the two questions alone.
            status = MOXDesktopCreateRepository(&window, &window, "Demo", "lib", "Demo/src/lib", "Demo/src",
                                                CZQString(), CZQStringFromQString(folder), false, true, false,
                                                true, nullptr, false, &created);
        });
        QVERIFY2(driver.Done(), qPrintable(shown.join("|")));
        // Two messages are expected, the conflict first and the missing directory second. The
        // count is checked before shown[1] is read.
        QVERIFY2(shown.size() == 2, qPrintable(shown.join("|")));
        QVERIFY2(shown[1].startsWith("The following local directory does not exist:"), qPrintable(shown[1]));
        QCOMPARE(int(status), int(kCmdStatusCancelled));
        // A cancelled status does not mean that nothing happened: the No concerns only the folder,
        // and the repository made before it stays. Callers have to look at created as well as the
        // status.
        QVERIFY(created);
        QCOMPARE(ChildRepositories(*window.Comms()), QStringList{"Demo/src/lib"});
        QVERIFY(!QDir(folder).exists());
    }

    // A taken name: the server's text, the dialog still open with the
    // entries; nothing selected or created.
    void takenNameKeepsTheDialogOpen() {
        tmoxtest::DevServer server;
        // The repo seed puts Demo/src/lib on the server beforehand, so entering "lib" under
        // Demo/src collides with it.
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/a.txt text 1 0 a", "--line",
                                                   "repo Demo/src/lib"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QString stillThere;
        // Two dialog steps are needed: the first presses OK and is refused, and the second finds
        // the dialog still open, reads the name and cancels. Had the refusal closed the dialog,
        // the second step would have nothing to act on.
        Driver driver({CreateStep("lib", QString()), On<CMOXCreateRepositoryDlg>([&](CMOXCreateRepositoryDlg& d) {
                           stillThere = d.m_editRepoName->text();
                           d.m_buttonCancel->click();
                       })});
        const QStringList shown = driver.Run([&] { window.GetActions().actionCreateRepo->m_pMenuAction->trigger(); });
        QVERIFY(driver.Done());
        // The refusal has no step of its own, yet its text is in the returned list, so the whole
        // list can be compared.
        QCOMPARE(shown, QStringList{"Repository already exists: Demo/src/lib"});
        QCOMPARE(stillThere, QString("lib"));
        QCOMPARE(ToQString(view->GetCurrentRepositoryProjectPath()), QString("Demo/src"));
    }

    // The working directory's step told as it ended: a server refusal (16,
    // 22) as not set, with no mapping; a folder the server took but whose
    // metadata file cannot be written (a directory in its place, 83) with
    // the metadata files' text, the mapping standing; a good one silent.
    // The dialog closes once the repository exists.
    void theWorkingDirectoryStepIsToldAsItEnded_data() {
        QTest::addColumn<int>("refusal");
        QTest::addColumn<bool>("metadataBlocked");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("mapped");
        // Only the beginning of the message. The rows using it are compared with startsWith, so
        // whatever follows the colon is left open.
        const QString notSet("The repository was created, but its working directory was not set: ");
        QTest::newRow("refused (16)") << 16 << false << notSet << false;
        QTest::newRow("no access (22)") << 22 << false << notSet << false;
        QTest::newRow("metadata unwritable (83)")
            << 0 << true
            << QString("An error occurred when trying to create the necessary Tavrin MOX files for the new\n"
                       "working directory.  Make sure that you have permission to access the specified "
                       "directory,\nand that the drive is not full.  This may affect your ability to use this "
                       "repository.")
            << true;
        // An empty told stands for no message at all.
        QTest::newRow("good") << 0 << false << QString() << true;
    }
    void theWorkingDirectoryStepIsToldAsItEnded() {
        QFETCH(int, refusal);
        QFETCH(bool, metadataBlocked);
        QFETCH(QString, told);
        QFETCH(bool, mapped);
        tmoxtest::TempDir work;
        const QString folder = QString::fromStdString(work.path());
        // Must be done before the command runs, since the directory has to be occupying that name
        // when the metadata is written.
        if (metadataBlocked) QVERIFY(QDir(folder).mkdir(".MyMOXServerInfo"));
        std::vector<std::string> options{"--line", "file Demo/src/a.txt text 1 0 a"};
        // A refusal of 0 adds no fault and the server answers normally. Otherwise the row's number
        // becomes the status, for example "error-status=16".
        if (refusal) {
            options.insert(options.end(),
                           {"--fault", "error-type=1574", "--fault", "error-status=" + std::to_string(refusal)});
        }
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, options), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QString stillThere;
        Driver driver({On<CMOXCreateRepositoryDlg>([&](CMOXCreateRepositoryDlg& d) {
            d.m_editRepoName->setText("lib");
            if (d.m_checkInheritParent->isChecked()) d.m_checkInheritParent->click();
            d.m_editWorkingDir->setText(folder);
            d.m_buttonOK->click();  // runs the operation before it returns
            // stillThere stays empty if OK closed the dialog. If it is still open, its entries are
            // recorded for the comparison below and it is cancelled, so that the run ends with a
            // failed check instead of a dialog left waiting.
            if (d.isVisible()) stillThere = d.m_editRepoName->text() + " " + d.m_editWorkingDir->text();
            if (d.isVisible()) d.m_buttonCancel->click();
        })});
        const QStringList shown = driver.Run([&] { window.GetActions().actionCreateRepo->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join("|")));
        if (told.isEmpty()) {
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        } else {
            QCOMPARE(shown.size(), 1);
            // The metadata text is known in full and compared exactly; a refusal is matched by its
            // beginning only.
            if (metadataBlocked) QCOMPARE(shown[0], told);
            else QVERIFY2(shown[0].startsWith(told), qPrintable(shown[0]));
        }
        QCOMPARE(stillThere, QString());
        QCOMPARE(ChildRepositories(*window.Comms()), QStringList{"Demo/src/lib"});
        // Checked apart from the message, because a message does not imply a missing mapping: in
        // the metadata row there is one message and the mapping exists all the same.
        QCOMPARE(Mappings(*window.Comms()).contains("Demo/src/lib=" + folder), mapped);
    }

    // Into a new changelist: the event on the server, no repository yet.
    void intoANewChangelist() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/a.txt text 1 0 a"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        // With the changelist box ticked and entry 0 chosen, OK goes on to ask for a new
        // changelist's name, hence the second step for the rename dialog.
        Driver driver({On<CMOXCreateRepositoryDlg>([](CMOXCreateRepositoryDlg& d) {
                           d.m_editRepoName->setText("later");
                           d.m_texteditComments->setPlainText("for the next release");
                           d.m_checkCheckInChangelist->setChecked(true);
                           d.m_comboChangelistName->setCurrentIndex(0);
                           d.m_buttonOK->click();
                       }),
                       On<CMOXChangelistRenameDlg>([](CMOXChangelistRenameDlg& d) {
                           d.m_editName->setText("release");
                           d.m_buttonOk->click();
                       })});
        const QStringList shown = driver.Run([&] { window.GetActions().actionCreateRepo->m_pMenuAction->trigger(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(driver.Done());
        QCOMPARE(ChildRepositories(*window.Comms()), QStringList());
        CMOXChangelistList* raw = nullptr;
        // This list supplies the changelist's name and record ID. The events are read from a
        // second fetch of that one changelist by its ID.
        window.Comms()->GetChangelistsForDialogCombo(raw, "Demo", "Demo", nullptr);
        std::unique_ptr<CMOXChangelistList> pending(raw);
        // Tests the pointer and the count before entry 1 is used. The list owns its entries, so
        // pending has to stay alive as long as changelist is used.
        QVERIFY(pending && pending->GetCount() == 1);
        const CMOXChangelist* changelist = pending->FetchChangelistAt(1);
        QCOMPARE(ToQString(changelist->m_name), QString("release"));
        CMOXChangelistList* rawOne = nullptr;
        window.Comms()->GetSingleChangelist(rawOne, "Demo", true, changelist->GetDBRecordID(), 0);
        std::unique_ptr<CMOXChangelistList> one(rawOne);
        // Falls back to null when no list came back, which the next check turns into a failure
        // instead of a crash.
        const CMOXChangelist* full = one ? one->FetchChangelistAt(1) : nullptr;
        QVERIFY(full && full->GetEventCount() == 1);
        const CMOXChangelistEvent* event = full->GetEventAt(1);
        QCOMPARE(int(event->GetType()), int(kEventOptionsCreateRepository));
        // The event keeps the parent repository and the new name apart: "Demo/src" and "later" are
        // joined here to give Demo/src/later.
        QCOMPARE(ToQString(event->m_repository) + "/" + ToQString(event->m_name), QString("Demo/src/later"));
        QCOMPARE(ToQString(event->GetComment()), QString("for the next release"));
    }

    // Opened from its command, the dialog leaves the first focus to the tab
    // order: the (read-only) branch field, then the parent, then the name.
    void firstFocusFollowsTheTabOrder() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/a.txt text 1 0 a"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QString focused, next;
        Driver driver({On<CMOXCreateRepositoryDlg>([&](CMOXCreateRepositoryDlg& d) {
            // Focus can arrive some time after the dialog is shown, so the window is activated and
            // the focus widget awaited for up to 5 seconds. If none arrives, both strings stay
            // empty and the comparisons fail, but the dialog is still cancelled and the run ends.
            d.activateWindow();
            if (QTest::qWaitFor([&] { return d.focusWidget() != nullptr; }, 5000)) {
                QWidget* first = d.focusWidget();
                // Any other widget is recorded by its object name, so a failed comparison tells
                // where the focus went.
                focused = first == d.m_editBranch ? "branch" : first == d.m_editRepoName ? "name" : first->objectName();
                QWidget* second = first->nextInFocusChain();
                next = second == d.m_editParent ? "parent" : second->objectName();
            }
            d.m_buttonCancel->click();
        })});
        const QStringList shown = driver.Run([&] { window.GetActions().actionCreateRepo->m_pMenuAction->trigger(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(driver.Done());
        QCOMPARE(focused, QString("branch"));
        QCOMPARE(next, QString("parent"));
        QVERIFY(ChildRepositories(*window.Comms()).isEmpty());
    }

    // Without a selected repository nothing opens.
    void nothingWithoutARepository() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        // With no windows reopened, the login leaves no source view and so no selected repository,
        // which is the state under test.
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            // The block ends this answerer before the next one is made, so dialogs met during
            // login are not counted among those of the command.
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        }
        // Stands by in case the command does open something: that would show up in the count or
        // the messages checked below.
        mainwintest::ModalAnswerer answers;
        window.GetActions().actionCreateRepo->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), 0);
        QCOMPARE(answers.messages(), QStringList());
        QVERIFY(window.IsRefreshAllowed());
    }
};

// The class carries Q_OBJECT and is declared in a source file, so the generated .moc file has to
// be included here, after the class definition.
TMOX_QTEST_CLASS(CMOXDocWindowCreateRepoTest)
#include "CMOXDocWindowCreateRepo_test.moc"
