// The main window's Changelists, Save File List, Void Check Out, Database
// Lock, Generate Support File and Help menu commands through the devserver,
// each started from its command.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QLabel>
#include <QtTest>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSavePrintFileListDlg.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/operations/CMOXVoidCheckoutDlg.h"
#include "protocol/CMOXRequestDatabaseAdmin.h"
#include "records/CMOXBranch.h"
#include "support/DevServer.h"
#include "support/qt/DesktopHandlerStandIn.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// Starts main window commands against a devserver, with a fresh server and window for each test or
// table row. A Driver holds a queue of steps that answer the modal dialogs in order while the
// command blocks; Run returns the texts of the message boxes shown, and Done tells whether the
// steps were used up. Steps write what they see into locals, which are checked after Run, together
// with evidence from outside the dialogs, such as a second query to the server, its record of
// requests or the file written. The lock questions here are compared with the boxes' text
// character by character.
const char kLockQuestion[] =
    "Locking the database prevents any changes to the database files.\n"
    "You can safely back up the database directories while it is locked.";
const char kUnlockQuestion[] =
    "The database is locked.\nChanges cannot be made to a locked database.\n"
    "It is now safe to back up the database directories.";

void Trigger(QAction* action) { action->trigger(); }

// Whether the server reports its database locked.
bool ServerLocked(CMOXComms& comms) {
    // A failed connection counts as not locked, and so do an error status, a reply of another type
    // and an empty lock entry further down.
    if (comms.ServerConnect(true) != 0) return false;
    CMOXRequestLockDatabase request;
    request.m_allDatabases = 1;
    // No action is set on the request, unlike in SetServerLock, so it only asks for the state.
    CZQRequestResponse* received = nullptr;
    const uint8_t status = comms.ProcessRequestWithResponse(&request, received);
    // The reply belongs to the caller. The cast below gives null both for a missing reply and for
    // one of another type.
    std::unique_ptr<CZQRequestResponse> reply(received);
    comms.ServerDisconnect(false);
    auto* answer = dynamic_cast<CMOXRequestLockDatabaseResp*>(reply.get());
    return status == 0 && answer && !answer->m_serverLock.IsEmpty();
}

// Locks or unlocks directly, without the command under test, so that a row can start from a locked
// database. Failures are not reported here; they show later, as an unlocked database brings up the
// lock question instead of the unlock question.
void SetServerLock(CMOXComms& comms, bool lock) {
    if (comms.ServerConnect(true) != 0) return;
    CMOXRequestLockDatabase request;
    request.m_allDatabases = 1;
    request.m_action = lock ? CMOXRequestLockDatabase::kActionLock : CMOXRequestLockDatabase::kActionUnlock;
    CZQRequestResponse* received = nullptr;
    comms.ProcessRequestWithResponse(&request, received);
    delete received;
    comms.ServerDisconnect(false);
}

std::vector<std::string> Seed(std::vector<std::string> extra = {}) {
    // The doubled backslash passes a backslash and an n to the server, not a line break, so each
    // seeded file stays a single argument. The extra arguments come last and can therefore refer
    // to these files, as the check-out of main.c does.
    std::vector<std::string> args{"--line", "file Demo/src/main.c text 1 0 int main(void) { return 0; }\\n",
                                  "--line", "file Demo/src/util.c text 1 0 int util;\\n"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

}  // namespace

class CMOXDocWindowAdminTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots, so the resources are loaded before the first
    // window is built.
    void initTestCase() { MOXLoadAllResources(); }

    // Changelists opens on the active source view's mainline; without a
    // source view it says what is missing and opens nothing.
    void changelistsOnTheActiveMainline() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, Seed({"--line", "changelist Demo - demo pending 0 First work"})),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        QString mainline;
        // Stays -1 if the dialog never opens or its list is still empty after the 10 seconds of
        // waiting, and either case fails the check for more than 0 rows.
        int rows = -1;
        Driver driver({On<CMOXChangelistsDlg>([&](CMOXChangelistsDlg& d) {
            mainline = ToQString(d.GetPane()->GetMainline());
            if (QTest::qWaitFor([&] { return d.GetPane()->GetTreeWidget()->topLevelItemCount() > 0; }, 10000))
            rows = d.GetPane()->GetTreeWidget()->topLevelItemCount();
            d.reject();
        })});
        const QStringList shown = driver.Run([&] { Trigger(window.GetActions().actionChangelists->m_pMenuAction); });
        QVERIFY(driver.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(mainline, QString("Demo"));
        QVERIFY(rows > 0);
        QVERIFY(window.IsRefreshAllowed());

        // An inactive branch has no changelists to work with.
        Driver inactivate({Answer("&Yes")});
        // The question is answered with Yes, but the view learns of the new state only later,
        // hence the polling below.
        inactivate.Run([&] { window.GetActions().actionBranchAttribActive->trigger(); });
        CMOXSourceView* view = window.GetActiveSourceViewWindow();
        QVERIFY(view);
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Each poll gets an object of its own to delete, and gets null while no branch is
                // selected; both cases are covered by the unique_ptr and the test before the flag.
                std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
                return branch && (branch->m_flags & CMOXBranch::kFlagInactive);
            },
            10000));
        // A Driver without steps expects no dialog to work through; the text of the refusal still
        // comes back from Run.
        Driver inactive({});
        const QStringList refused =
            inactive.Run([&] { Trigger(window.GetActions().actionChangelists->m_pMenuAction); });
        QCOMPARE(refused, QStringList{"You must select a branch from an active mainline to view changelists."});

        window.slotactionWindowCloseAll(true);
        // The windows may leave the list only after the call has returned. Triggering earlier
        // could still find the source view and give the answer for the inactive branch.
        QVERIFY(QTest::qWaitFor([&] { return window.GetWindowList().isEmpty(); }, 5000));
        Driver none({});
        const QStringList told = none.Run([&] { Trigger(window.GetActions().actionChangelists->m_pMenuAction); });
        QCOMPARE(told, QStringList{"You must select a branch from an active mainline to view changelists."});
    }

    // Save File List writes the shown list to the chosen file.
    void fileListSavedToAFile() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, Seed()), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QVERIFY(mainwintest::SelectFile(*view, "main.c"));
        QTemporaryDir folder;
        const QString path = folder.filePath("list.txt");
        bool saveMode = false;
        // The second step is answered while the first is still inside slotSave, because saving
        // opens the file dialog on top of this one. The steps must stay in this order.
        Driver driver({On<CMOXSavePrintFileListDlg>([&](CMOXSavePrintFileListDlg& d) {
                           saveMode = d.m_buttonSavePrint->text().contains("Save");
                           d.m_comboOutputFormat->setCurrentIndex(CMOXSavePrintFileListDlg::kFormatTabDelimited);
                           d.slotSave();
                       }),
                       tmoxqtest::ChooseFile(path)});
        driver.Run([&] { Trigger(window.GetActions().actionSaveFileList); });
        QVERIFY(driver.Done());
        QVERIFY(saveMode);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Only main.c is selected, yet util.c must be in the output too: the command saves the
        // list as shown, not the selection.
        QVERIFY2(text.contains("main.c") && text.contains("util.c"), text.constData());
        QVERIFY(window.IsRefreshAllowed());
    }

    // Void Check Out cancels another user's check-out of the branch's file;
    // the server no longer holds it.
    void voidsACheckOut() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, Seed({"--user", "bob:bob", "--line",
                                                        "checkout bob Demo Demo/src/main.c exclusive /home/bob/w"})),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        QString branch;
        // Starting at -1 tells a dialog that never opened from one with an empty list.
        int before = -1, after = -1;
        Driver driver({On<CMOXVoidCheckoutDlg>([&](CMOXVoidCheckoutDlg& d) {
                           branch = d.m_peditBranch->text();
                           const auto users = d.m_listwidgetUsers->findItems("bob", Qt::MatchExactly);
                           // If bob is missing from the users, nothing is selected and the row
                           // count fails below, instead of the test crashing on an empty list.
                           if (!users.isEmpty()) users.front()->setSelected(true);
                           before = d.m_treewidgetFiles->topLevelItemCount();
                           d.m_treewidgetFiles->selectAll();
                           // The click blocks on the question, which the second step answers, so
                           // the count on the next line is taken after the check-out has been
                           // voided: 1 row before, 0 after.
                           d.m_buttonVoidCheckOut->click();
                           after = d.m_treewidgetFiles->topLevelItemCount();
                           d.reject();
                       }),
                       Answer("&Yes")});
        const QStringList shown = driver.Run([&] { Trigger(window.GetActions().actionVoidCheckOut->m_pMenuAction); });
        QVERIFY(driver.Done());
        QCOMPARE(branch, QString("Demo"));
        QCOMPARE(before, 1);
        QCOMPARE(after, 0);
        QCOMPARE(shown.size(), 1);  // the question
        // A second run lists nothing for bob.
        int again = -1;
        Driver second({On<CMOXVoidCheckoutDlg>([&](CMOXVoidCheckoutDlg& d) {
            const auto users = d.m_listwidgetUsers->findItems("bob", Qt::MatchExactly);
            if (!users.isEmpty()) users.front()->setSelected(true);
            // The expected 0 also proves that the dialog opened a second time, since the variable
            // would otherwise still be -1.
            again = d.m_treewidgetFiles->topLevelItemCount();
            d.reject();
        })});
        second.Run([&] { Trigger(window.GetActions().actionVoidCheckOut->m_pMenuAction); });
        QCOMPARE(again, 0);
    }

    // The lock sequences: the state query, the lock question on an unlocked
    // database, the unlock question on a locked one; a failing state query
    // is told once and asks nothing.
    void databaseLockSequences() {
        const struct Row {
            const char* name;
            bool lockedBefore;
            bool failQuery;
            std::vector<const char*> answers;
            QStringList shown;
            // Lock requests the command may send, the state query included. For "lock, then
            // unlock" that is 3: the query, the lock and the unlock. Cancelling at the first
            // question leaves only the query, so 1.
            int requests;
            bool lockedAfter;
        } rows[] = {
            {"unlocked, cancel", false, false, {"Cancel"}, {kLockQuestion}, 1, false},
            {"lock, keep locked", false, false, {"Lock Database", "Cancel"}, {kLockQuestion, kUnlockQuestion}, 2,
             true},
            {"lock, then unlock", false, false, {"Lock Database", "Unlock Database"},
             {kLockQuestion, kUnlockQuestion}, 3, false},
            {"locked, unlock", true, false, {"Unlock Database"}, {kUnlockQuestion}, 2, false},
            {"locked, cancel", true, false, {"Cancel"}, {kUnlockQuestion}, 1, true},
            {"failing state query", false, true, {}, {}, 1, false},
        };
        for (const Row& row : rows) {
            QTemporaryDir folder;
            const QString record = folder.filePath("requests");
            std::vector<std::string> extra{"--fault", "record=" + record.toStdString()};
            if (row.failQuery) extra.insert(extra.end(), {"--fault", "error-type=1692"});
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, extra), server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            {
                mainwintest::ModalAnswerer login;
                QVERIFY(window.InitAfterShow());
            }
            if (row.lockedBefore) SetServerLock(*window.Comms(), true);
            // Starting over with an empty record must come after SetServerLock, whose request is
            // of the type counted below. Without this, "locked, cancel" would count 2 instead of
            // 1.
            QFile::remove(record);
            std::deque<tmoxqtest::Step> steps;
            // The answers are queued in the order the questions appear. One that is never asked
            // for leaves a step over, and the check of Done names the row.
            for (const char* answer : row.answers) steps.push_back(Answer(answer));
            Driver driver(steps);
            QStringList shown =
                driver.Run([&] { Trigger(window.GetActions().actionLockDatabase->m_pMenuAction); });
            QVERIFY2(driver.Done(), row.name);
            if (row.failQuery) {
                QCOMPARE(shown.size(), 1);
                // Only the start of the message is fixed here; the rest depends on the error that
                // came back.
                QVERIFY2(shown.front().startsWith("Error: "), qPrintable(shown.front()));
            } else {
                QVERIFY2(shown == row.shown, qPrintable(row.name + QString(": ") + shown.join("|")));
            }
            // Counted before ServerLocked is called, because that sends a request of the same type
            // and would raise the number by 1.
            QVERIFY2(mainwintest::RecordedRequests(record, CMOXRequestLockDatabase::kType) == row.requests, row.name);
            // The row with the fault is left out, as the query made by ServerLocked would meet the
            // same error and say nothing about the lock.
            if (!row.failQuery) QVERIFY2(ServerLocked(*window.Comms()) == row.lockedAfter, row.name);
        }
    }

    // The support file is stored as the server sent it; a failed transfer is
    // told and the save dialog opens again; cancelling it at once sends
    // nothing.
    void supportFile() {
        const struct Row {
            const char* name;
            bool fail;
            bool cancel;
        } rows[] = {{"saved", false, false}, {"failed, asked again", true, false}, {"cancelled", false, true}};
        for (const Row& row : rows) {
            QTemporaryDir folder;
            const QString record = folder.filePath("requests");
            std::vector<std::string> extra{"--fault", "record=" + record.toStdString()};
            // The number given to the fault is the one counted in the record below, so the request
            // that fails is also the request that is counted.
            if (row.fail) extra.insert(extra.end(), {"--fault", "error-type=1841"});
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, extra), server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            {
                mainwintest::ModalAnswerer login;
                QVERIFY(window.InitAfterShow());
            }
            const QString path = folder.filePath("supportinfo.zip");
            int dialogs = 0;
            QString caption;
            // Builds a step that counts the file dialogs and keeps their title before choosing. It
            // returns false for any other modal widget, so that one is not taken as answered. The
            // path is captured by copy because the step outlives this call; the counters are
            // references to locals of the row.
            const auto choose = [&](const QString& chosen) {
                return [&, chosen](QWidget* modal) {
                    auto* dialog = qobject_cast<QFileDialog*>(modal);
                    if (!dialog) return false;
                    ++dialogs;
                    caption = dialog->windowTitle();
                    return tmoxqtest::ChooseFile(chosen)(modal);
                };
            };
            std::deque<tmoxqtest::Step> steps;
            // An empty path cancels the dialog. After a failed transfer the dialog comes back, so
            // that row needs a second step which cancels, or the command would not end.
            steps.push_back(choose(row.cancel ? QString() : path));
            if (row.fail) steps.push_back(choose(QString()));
            Driver driver(steps);
            const QStringList shown =
                driver.Run([&] { Trigger(window.GetActions().actionGenerateSupportFile->m_pMenuAction); });
            QVERIFY2(driver.Done(), row.name);
            QCOMPARE(caption, QString("Save Support Information File As"));
            // In the failing row the two dialogs go with a single request, since the second dialog
            // is cancelled before another transfer starts. The cancelled row has one dialog and no
            // request.
            QCOMPARE(dialogs, row.fail ? 2 : 1);
            QCOMPARE(mainwintest::RecordedRequests(record, 1841), row.cancel ? 0 : 1);
            if (row.fail) {
                QCOMPARE(shown.size(), 1);
                QVERIFY2(shown.front().startsWith("Error retrieving support information file: "),
                         qPrintable(shown.front()));
                // A failed transfer must not leave a partial or empty file under the chosen name.
                QVERIFY(!QFile::exists(path));
            } else if (!row.cancel) {
                QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QByteArray text = file.readAll();
                QVERIFY(text.contains("\nuser: demo\n"));
                // Checking the very end of the file catches a transfer that was cut short, which
                // the line with the user name alone would not.
                QVERIFY(text.endsWith("support line 1199\n"));
            }
        }
    }

    // Help at the active window's topic, else the contents; the maker's mail
    // and web pages go to the desktop's handler unchanged.
    void helpMenu() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, Seed()), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        // Must exist before the first action is triggered, so that the mail and web addresses are
        // caught here and not opened by the desktop.
        tmoxqtest::DesktopHandlerStandIn handler;
        CMOXActions& a = window.GetActions();
        // The order of this list fixes the indexes below: starts[0] is the help call, starts[1]
        // the mail address and starts[2] to starts[5] the web pages.
        for (QAction* action : {a.actionTavrinMOXHelp, a.actionEmailTechSupport, a.actionWWWCorvaneSoftware,
                                a.actionWWWUpdates, a.actionWWWResourceCenter, a.actionWWWKnowledgebase}) {
            QVERIFY2(action->isEnabled(), qPrintable(action->text()));
            action->trigger();
        }
        const QList<QStringList> starts = handler.Starts(6);
        QCOMPARE(starts.size(), 6);
        // The source view is the active window here, so the help call has to carry a topic.
        QVERIFY2(starts[0].last().contains("&topic="), qPrintable(starts[0].join(" ")));
        QCOMPARE(starts[1].last(), QString(CMOXDocWindow::kSupportMailAddress));
        QCOMPARE(starts[2].last(), QString(CMOXDocWindow::kHomePageAddress));
        QCOMPARE(starts[3].last(), QString(CMOXDocWindow::kDownloadPageAddress));
        QCOMPARE(starts[4].last(), QString(CMOXDocWindow::kIntegrationsPageAddress));
        QCOMPARE(starts[5].last(), QString(CMOXDocWindow::kKnowledgeBaseAddress));

        // No document window: the Information pane's Pending Changelists
        // page gives the topic (the pane's title); its Activity Log page
        // opens the contents.
        window.slotactionWindowCloseAll(true);
        QVERIFY(QTest::qWaitFor([&] { return window.GetWindowList().isEmpty(); }, 5000));
        window.activateWindow();
        // Help depends on the active window, so the main window must really be active before the
        // action is triggered again.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTabWidget* tabs = window.GetInformationTabs();
        if (!window.IsShowingPendingChangelists()) a.actionViewPendingChangelists->trigger();
        QVERIFY(window.IsShowingPendingChangelists());
        // The page is found by its text, as its position among the tabs is not fixed.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Pending Changelists")) tabs->setCurrentIndex(i);
        a.actionTavrinMOXHelp->trigger();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Activity Log")) tabs->setCurrentIndex(i);
        a.actionTavrinMOXHelp->trigger();
        // The starts are counted from the beginning, so the 6 earlier ones are included and the
        // two new help calls are at indexes 6 and 7.
        const QList<QStringList> helps = handler.Starts(8);
        QCOMPARE(helps.size(), 8);
        QString topic;
        // The topic is the pane's title reduced to its ASCII letters: a title such as "Pending
        // Changelists" gives "PendingChangelists". Blanks, digits and accented letters are
        // dropped.
        for (QChar c : window.GetChangelistsPane()->windowTitle())
            if (c.isLetter() && c.unicode() < 128) topic += c;
        QVERIFY(!topic.isEmpty());
        QVERIFY2(helps[6].last().endsWith("&topic=" + topic), qPrintable(helps[6].last()));
        QVERIFY2(!helps[7].last().contains("&topic="), qPrintable(helps[7].last()));

        // About: the modal box, with the refresh held off while it shows;
        // its notice names the maker as Help > WWW Resources does. It has
        // no button of its own: Escape closes it, as the title bar's close
        // control does.
        QString title, notice;
        // The starting values, false here and -1 for the buttons, both fail the checks below if
        // the box never shows.
        bool heldOff = false;
        int buttons = -1;
        Driver about({[&](QWidget* modal) {
            title = modal->windowTitle();
            // This has to be read while the box is open, because the refresh is allowed again as
            // soon as the command returns.
            heldOff = !window.IsRefreshAllowed();
            // The label is looked up by its object name. If it is absent the notice stays empty
            // and the comparison below fails, rather than a null pointer being used.
            if (auto* label = modal->findChild<QLabel*>(QStringLiteral("legalNotice"))) notice = label->text();
            buttons = modal->findChildren<QAbstractButton*>().size();
            QTest::keyClick(modal, Qt::Key_Escape);
            return true;
        }});
        about.Run([&] { a.actionHelpAbout->trigger(); });
        QVERIFY(about.Done());
        QCOMPARE(title, QString("About Tavrin MOX"));
        QCOMPARE(buttons, 0);
        // Confirms that Escape did close the box; a modal left open would block the window.
        QVERIFY(!QApplication::activeModalWidget());
        // A menu text can hold an ampersand that marks its shortcut letter, so "&Home" has to
        // become "Home" before it is compared.
        const QString maker = a.actionWWWCorvaneSoftware->text().remove(QLatin1Char('&'));
        QCOMPARE(maker, QStringLiteral("Vorlane Software"));
        QCOMPARE(notice, QString::fromUtf8("Copyright \u00A9 2026 Vorlane Software. All rights reserved.\n"
                                           "Tavrin MOX is a trademark of Vorlane Software."));
        QVERIFY(heldOff);
        QVERIFY(window.IsRefreshAllowed());
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowAdminTest)
#include "CMOXDocWindowAdmin_test.moc"
