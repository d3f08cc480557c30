// The integration's repository browser as a host's user meets it: opened
// from the local path check's "Fix" against tmox-devserver. OK follows the
// repository selection; a repository removed meanwhile is refused at OK;
// creating a repository and setting a working directory open their host
// dialogs only with the user's rights, and what they do reaches the server;
// the titles and the hidden create button.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/operations/MOXPropertiesRepoDlg.h"
#include "integration/dialogs/CMOXRepositoryBrowser.h"
#include "integration/dialogs/CZazoCreateRepositoryDlg.h"
#include "integration/dialogs/CZazoSetWorkingDirectoryDlg.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"
#include "RepositorySession.h"

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;
using zazotest::EntryOf;
using zazotest::Q;
using zazotest::TestAdapter;
using zazotest::TextOutRecorder;
using zazotest::Unwrapped;
using zazotest::Z;
using Session = zazotest::RepositorySession;

namespace {

// The rows each session starts from: one mainline with two repositories. Tests that expect
// "Main/web" or "Main/lib" rely on them, so a change here reaches most of the tests below.
const char* const kSeed[] = {"mainline Main MID-1", "repo Main/web", "repo Main/lib"};

// %1 takes the local folder through arg(). Boxes and expectations both go through Unwrapped before
// they are compared.
const QString kNoAssociation = QStringLiteral(
    "Unable to determine any repository association for the local path \"%1\". \n\nIt is unlikely the integration "
    "will work until this is resolved.");
const QString kNoWorkingDir = QStringLiteral(
    "The selected branch/repository does not have a working directory. \nDo you want to set its working directory "
    "to the local path \"%1\"? \n\nIt is unlikely the integration will work until this is resolved.");
const QString kInvalid = QStringLiteral(
    "The selected repository is invalid, since it does not exist on the Tavrin Server. You can refresh your view "
    "using F5 to see the latest repository changes.");

// Extra lines go after the basic ones, so they can refer to what those set up. For example,
// "workdir ann Main Main/web /work/web" needs Main/web to be there.
std::vector<std::string> Seed(std::vector<std::string> more = {}) {
    std::vector<std::string> lines(std::begin(kSeed), std::end(kSeed));
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The browser active again (as when the user goes back to it after a box
// or dialog it opened), its repository tree filled and path selected.
bool Select(CMOXRepositoryBrowser& browser, const char* path) {
    // Activation comes first because the selected repository is only reported while the browser is
    // the active window; the Info test below depends on the same rule.
    browser.activateWindow();
    if (!QTest::qWaitForWindowActive(&browser)) return false;
    // The selection attempt is itself the polled condition. It is repeated for up to 10 seconds,
    // until the tree holds the path and accepts it.
    if (!QTest::qWaitFor([&]() { return browser.GetRepoTreeView()->SetSelectedRepo(CZQString(path)); }, 10000))
        return false;
    // Reads the path back through the view controller, so true means that the controller agrees
    // with the tree and not just that the tree took the selection.
    return Q(browser.GetViewController()->GetSelectedRepoProjectPath()) == QString::fromUtf8(path);
}

// The repository removed on the server, as by another user.
bool RemoveOnServer(CConnectionContext& context, const char* branch, const char* path) {
    // The request goes out through the context's own connection, not through a browser command, so
    // the repository vanishes without any action in the browser under test. A result of 0 means
    // success.
    CMOXRequestDeleteFileOrDirectory removal;
    removal.m_event.m_branch = branch;
    removal.m_event.m_repository = path;
    removal.m_event.m_isRepository = true;
    return context.Comms()->RemoveRepository(removal) == 0;
}

// The command from the right-click menu of the active browser.
void Trigger(CMOXRepositoryBrowser& browser, CMOXAction* action) {
    browser.activateWindow();
    // A failed check here returns from Trigger only. The calling step carries on with its next
    // command, although the test is already marked as failed.
    QVERIFY(QTest::qWaitForWindowActive(&browser));
    // The commands start disabled, and triggering a disabled action does nothing. Enabling it here
    // replaces opening the menu, which would otherwise do so.
    action->setEnabled(true);
    action->m_pMenuAction->trigger();
}

QStringList Texts(const QList<QAction*>& actions) {
    QStringList out;
    for (const QAction* action : actions) out << action->text();
    return out;
}

}  // namespace

class CMOXRepositoryBrowserTest : public QObject {
    Q_OBJECT

private slots:
    // For "Main:Main/web" the title keeps what follows the colon, 'Main/web', while the default
    // name is only the last path part, "web". A plain "web" serves as both.
    void titles_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("defaultName");
        QTest::newRow("no project") << "" << "Tavrin MOX Repository Browser: Open" << "";
        QTest::newRow("plain") << "web" << "Tavrin MOX Repository Browser: 'web' project" << "web";
        QTest::newRow("branch and repository")
            << "Main:Main/web" << "Tavrin MOX Repository Browser: 'Main/web' project" << "web";
    }
    void titles() {
        QFETCH(QString, project);
        QFETCH(QString, title);
        QFETCH(QString, defaultName);
        // A bare document without a session is enough here, because the browser is only
        // constructed and never shown or connected.
        CMOXClientDoc doc;
        for (const bool allowCreate : {true, false}) {
            CMOXRepositoryBrowser browser(nullptr, &doc, allowCreate, Z(project), CZQString("/work/web"), 1);
            QCOMPARE(browser.windowTitle(), title);
            QCOMPARE(Q(browser.DefaultRepositoryName()), defaultName);
            // isHidden() tells an explicitly hidden button from one whose window is not shown yet.
            // isVisible() would be false in both cases, as the browser is never shown here.
            QCOMPARE(browser.GetCreateButton()->isHidden(), !allowCreate);
            // Nothing is selected yet, so neither OK nor create may be available, whatever
            // allowCreate says.
            QVERIFY(!browser.GetOKButton()->isEnabled());
            QVERIFY(!browser.GetCreateButton()->isEnabled());
            // The right-click menu: create, working directory and the
            // repository's properties.
            QCOMPARE(Texts(browser.GetContextMenu()->actions()),
                     QStringList({"Create &Repository...", "Set &Working Directory...", "&Info"}));
        }
    }

    // The commands start disabled and are enabled when the right-click
    // menu opens (each checks its own conditions when it runs).
    void theRightClickMenuEnablesItsCommands() {
        CMOXClientDoc doc;
        CMOXRepositoryBrowser browser(nullptr, &doc, true, CZQString("web"), CZQString(), 1);
        CMOXActions& actions = *browser.GetActions();
        const QList<CMOXAction*> commands = {actions.actionCreateRepo, actions.actionSetWorkingDir,
                                             actions.actionProperties};
        for (const CMOXAction* command : commands) QVERIFY(!command->isEnabled());
        // Lists the commands that have no handler connected. An empty list means that enabling a
        // command can't offer the user an entry without effect.
        QCOMPARE(tmoxqtest::CommandsWithoutHandler(actions), QStringList());
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QString shownMenu;
        // Queued before the menu is requested, because the menu holds up the code below until it
        // closes. The timer fires while the menu is open, notes its class and closes it. If no
        // popup is up by then, shownMenu stays empty and the comparison fails.
        QTimer::singleShot(0, [&]() {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shownMenu = popup->metaObject()->className();
                popup->close();
            }
        });
        // Emits the tree's signal directly, so the test does not depend on mouse events or on what
        // lies at that position.
        emit browser.GetRepoTreeView()->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(shownMenu, QStringLiteral("CMOXPopupMenu"));
        for (const CMOXAction* command : commands) QVERIFY(command->isEnabled());
    }

    // Fix, a repository chosen (OK only with one selected), its working
    // directory set to the host's folder: the folder is associated.
    void fixAssociatesTheFolder() {
        Session s;
        QVERIFY2(s.Start(Seed()), s.server.error().c_str());
        s.context->ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
        // The title checked below, "'web' project", comes from this name, so it has to be set
        // before the path check opens the browser.
        s.context->SetProjectName("web");
        QTemporaryDir root;
        const QString folder = root.path() + "/web";
        QVERIFY(QDir().mkpath(folder));
        // Each flag starts with the opposite of the value expected at the end, so a browser step
        // that is never reached can't pass by accident.
        bool okWithout = true, okWith = false, okCleared = true;
        QString title;
        // The steps are used in order: "Fix" answers the association box, the lambda works the
        // browser, and "&Yes" answers the working directory question that follows OK.
        Driver driver({Answer("Fix"), On<CMOXRepositoryBrowser>([&](CMOXRepositoryBrowser& browser) {
                           title = browser.windowTitle();
                           browser.GetRepoTreeView()->selectionModel()->clearSelection();
                           okWithout = browser.GetOKButton()->isEnabled();
                           // Rejecting the browser ends its modal run, so the test does not hang
                           // when the repository can't be selected. The "&Yes" step then stays
                           // unused and Done() reports it.
                           if (!Select(browser, "Main/web")) return browser.reject();
                           okWith = browser.GetOKButton()->isEnabled() && browser.GetCreateButton()->isEnabled();
                           // Clearing after a selection checks the way back as well: OK must turn
                           // off again, not just turn on once. The repository is then selected
                           // anew so that OK can be clicked.
                           browser.GetRepoTreeView()->selectionModel()->clearSelection();
                           okCleared = browser.GetOKButton()->isEnabled();
                           Select(browser, "Main/web");
                           browser.grab().save(tmoxqtest::TestOutputPath("integration-repository-browser.png"));
                           browser.GetOKButton()->click();
                       }),
                       Answer("&Yes")});
        TestAdapter adapter;
        const QStringList shown = driver.Run([&]() { adapter.LocalPathChecking(s.context.get(), nullptr, Z(folder)); });
        QVERIFY(driver.Done());
        QCOMPARE(title, QStringLiteral("Tavrin MOX Repository Browser: 'web' project"));
        QVERIFY(!okWithout);
        QVERIFY(okWith);
        QVERIFY(!okCleared);
        // Exactly two boxes in this order: first the missing association, then the offer to set
        // the working directory. A third box, or a repeated one, would make the comparison fail.
        QCOMPARE(Unwrapped(shown), Unwrapped({kNoAssociation.arg(folder), kNoWorkingDir.arg(folder)}));
        QVERIFY(TextOutRecorder::Lines().empty());
        // The association is kept in two places, and both are checked: the working directory in
        // the server's entry, and the branch and repository in the metadata read back from the
        // folder.
        QCOMPARE(EntryOf(*s.context, "Main/web").workingDir, folder);
        CMOXClientHiddenFile metadata{Z(folder)};
        CZQString branch, repository;
        QVERIFY(metadata.GetMOXBranchAndRepository(branch, repository));
        QCOMPARE(Q(branch), QStringLiteral("Main"));
        QCOMPARE(Q(repository), QStringLiteral("Main/web"));
    }

    // The repository goes while the browser shows it: OK is refused with
    // the message and the browser stays; another one is taken. Declining
    // its working directory leaves the folder unassociated, which the host
    // is told.
    void aRepositoryRemovedMeanwhileIsRefused() {
        Session s;
        QVERIFY2(s.Start(Seed()), s.server.error().c_str());
        s.context->ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
        QTemporaryDir root;
        bool stayed = false;
        Driver driver({Answer("Fix"), On<CMOXRepositoryBrowser>([&](CMOXRepositoryBrowser& browser) {
                           if (!Select(browser, "Main/lib")) return browser.reject();
                           // The removal comes after the selection, so the browser still has
                           // Main/lib selected when OK is clicked. Removed earlier, the repository
                           // might not be selectable at all and the refusal would not be reached.
                           QVERIFY(RemoveOnServer(*s.context, "Main", "Main/lib"));
                           browser.GetOKButton()->click();
                           // Recorded right after the refused click, because the second OK below
                           // closes the browser and the state would be lost. A visible dialog with
                           // a result other than Accepted is one that is still running.
                           stayed = browser.isVisible() && browser.result() != QDialog::Accepted;
                           Select(browser, "Main/web");
                           browser.GetOKButton()->click();
                       }),
                       Answer("&No")});
        TestAdapter adapter;
        const QStringList shown =
            driver.Run([&]() { adapter.LocalPathChecking(s.context.get(), nullptr, Z(root.path())); });
        QVERIFY(driver.Done());
        QVERIFY(stayed);
        // The refusal appears between the two usual boxes. The working directory question is asked
        // once, for the repository accepted in the end, and not for the refused one.
        QCOMPARE(Unwrapped(shown),
                 Unwrapped({kNoAssociation.arg(root.path()), kInvalid, kNoWorkingDir.arg(root.path())}));
        // Of the three boxes only the association message is also sent to the host as an error
        // line. The refusal and the working directory question stay out of the text output.
        QCOMPARE(Unwrapped(TextOutRecorder::OfKind(kZazoTextError)), Unwrapped({kNoAssociation.arg(root.path())}));
        // After "No" neither side may have changed: no metadata file in the folder, and no working
        // directory in the server's entry.
        QVERIFY(!QFile::exists(root.path() + "/.MyMOXServerInfo"));
        QVERIFY(EntryOf(*s.context, "Main/web").workingDir.isEmpty());
    }

    // What a caller reads after OK: the repository (with its working
    // directory), its parent, the branch and the mainline of the repository
    // accepted last, not of one refused before; a cancelled run records
    // nothing.
    void theResultsOfTheRepositoryAcceptedLast() {
        Session s;
        // The second mainline holds the repository that will be refused, so its mainline name
        // differs from the accepted one's. The workdir line gives Main/web the directory that is
        // expected in the results.
        QVERIFY2(s.Start(Seed({"mainline Second MID-2", "repo Second/old", "workdir ann Main Main/web /work/web"})),
                 s.server.error().c_str());
        s.context->ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
        CMOXRepositoryBrowser browser(nullptr, s.context.get(), false, CZQString(), CZQString(), 0);
        QString refusedMainline;
        Driver driver({On<CMOXRepositoryBrowser>([&](CMOXRepositoryBrowser& shown) {
            // The branch has to be selected before its repository, and it is polled because the
            // tree may not be filled yet. The || makes Select run only once the branch is
            // selected.
            if (!QTest::qWaitFor([&]() { return shown.GetBranchTreeView()->SetSelectedBranch(
                                             CZQString("Second"), CZQString("Second"), true); }, 10000) ||
                !Select(shown, "Second/old"))
                return shown.reject();
            QVERIFY(RemoveOnServer(*s.context, "Second", "Second/old"));
            shown.GetOKButton()->click();
            // Read straight after the refusal: the name is already "Second" although OK was
            // refused. The later comparison with "Main" therefore shows that accepting another
            // repository replaces it.
            refusedMainline = Q(shown.GetMainlineName());
            shown.GetBranchTreeView()->SetSelectedBranch(CZQString("Main"), CZQString("Main"), true);
            if (!Select(shown, "Main/web")) return shown.reject();
            shown.GetOKButton()->click();
        })});
        int result = -1;
        // exec() blocks until the browser closes, so it runs inside the driver, which carries out
        // the step above meanwhile and returns the texts of the boxes shown.
        const QStringList boxes = driver.Run([&]() { result = browser.exec(); });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(Unwrapped(boxes), Unwrapped({kInvalid}));
        QCOMPARE(refusedMainline, QStringLiteral("Second"));
        QCOMPARE(Q(browser.GetMainlineName()), QStringLiteral("Main"));
        QCOMPARE(Q(browser.GetBranchName()), QStringLiteral("Main"));
        QVERIFY(browser.GetChosenRepository());
        QCOMPARE(Q(browser.GetChosenRepository()->m_repositoryPath), QStringLiteral("Main/web"));
        QCOMPARE(Q(browser.GetChosenWorkingDirectory()), QStringLiteral("/work/web"));
        QVERIFY(browser.GetChosenParentRepository());
        // The parent of "Main/web" is the record with the path "Main", the mainline's own top
        // entry.
        QCOMPARE(Q(browser.GetChosenParentRepository()->m_repositoryPath), QStringLiteral("Main"));

        // A new browser is used because the first one still holds its accepted results, which
        // would hide whether a cancelled run records anything.
        CMOXRepositoryBrowser cancelled(nullptr, s.context.get(), false, CZQString(), CZQString(), 0);
        Driver cancel({On<CMOXRepositoryBrowser>([](CMOXRepositoryBrowser& shown) { shown.reject(); })});
        cancel.Run([&]() { result = cancelled.exec(); });
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!cancelled.GetChosenRepository());
        QVERIFY(cancelled.GetMainlineName().IsEmpty());
    }

    // Info while the browser is the active window shows the selected
    // repository's properties; while another window is active no repository
    // is selected, and Info opens nothing (the properties dialog is a
    // repository's).
    void infoShowsTheSelectedRepositoryOnly_data() {
        QTest::addColumn<bool>("browserActive");
        QTest::newRow("the browser active") << true;
        QTest::newRow("another window active") << false;
    }
    void infoShowsTheSelectedRepositoryOnly() {
        QFETCH(bool, browserActive);
        Session s;
        QVERIFY2(s.Start(Seed()), s.server.error().c_str());
        s.context->ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
        s.context->SetProjectName("Main:Main/web");
        QTemporaryDir root;
        const QString folder = root.path() + "/web";
        QVERIFY(QDir().mkpath(folder));
        int opened = 0;
        QString repository;
        bool otherActive = false;
        auto browse = [&](CMOXRepositoryBrowser& browser) {
            if (!Select(browser, "Main/web")) return browser.reject();
            // The Qt::Window flag makes this a window of its own, while the browser as its parent
            // keeps it usable: a modal dialog blocks input to other windows but not to its own
            // children. It goes away when the lambda returns.
            QWidget other(&browser, Qt::Window);
            if (!browserActive) {
                other.show();
                other.activateWindow();
                // Waits until the focus has really moved, as activation is asynchronous. The
                // outcome is compared with !browserActive below, so a row whose setup failed can't
                // pass.
                otherActive = QTest::qWaitFor([&] { return other.isActiveWindow() && !browser.isActiveWindow(); });
            }
            CMOXAction* info = browser.GetActions()->actionProperties;
            // Enabled by hand in both rows, so that with another window active it is the command's
            // own check that keeps the dialog away, and not a disabled action.
            info->setEnabled(true);
            info->m_pMenuAction->trigger();
            browser.reject();
        };
        Driver driver({Answer("Fix"), On<CMOXRepositoryBrowser>(browse)});
        // The dialog may appear or not, depending on the row, so it can't be a fixed step: an
        // unused step would make Done() false. This handler counts it when it comes and returns
        // false for other windows.
        driver.Otherwise([&](QWidget* modal) {
            auto* dialog = qobject_cast<CMOXPropertiesRepoDlg*>(modal);
            if (!dialog) return false;
            ++opened;
            repository = dialog->m_peditRepo->text();
            tmoxqtest::ActFromTheEventLoop(dialog, [dialog] { dialog->reject(); });
            return true;
        });
        TestAdapter adapter;
        const QStringList boxes =
            driver.Run([&]() { adapter.LocalPathChecking(s.context.get(), nullptr, Z(folder)); });
        QVERIFY(driver.Done());
        QCOMPARE(otherActive, !browserActive);
        QCOMPARE(opened, browserActive ? 1 : 0);
        // Compared only in the row where the dialog opens; in the other one the text was never
        // read and stays empty.
        if (browserActive) QCOMPARE(repository, QStringLiteral("Main/web"));
        QCOMPARE(Unwrapped(boxes), Unwrapped({kNoAssociation.arg(folder)}));
    }

    // Create Repository (button and right-click command) and Set Working
    // Directory open their dialogs only for a user with the rights on the
    // selected repository; what the dialogs do reaches the server and the
    // new repository becomes the selection. Info opens the properties.
    void createAndWorkingDirectoryNeedTheRights_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("rights");
        QTest::newRow("with the rights") << "ann" << true;
        QTest::newRow("without") << "fay" << false;
    }
    void createAndWorkingDirectoryNeedTheRights() {
        QFETCH(QString, user);
        QFETCH(bool, rights);
        Session s;
        const QByteArray name = user.toUtf8();
        // Both rows start from the same seed and differ only in who signs in, so any difference in
        // the results comes from that user's rights.
        QVERIFY2(s.Start(Seed({"group Plain fay -"}), name.constData(), rights ? "pw" : "fay"),
                 s.server.error().c_str());
        s.context->ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
        // No repository "Main/site" is seeded. The name is there for its last part, "site", which
        // the create dialog must offer as the default name.
        s.context->SetProjectName("Main:Main/site");
        QTemporaryDir root;
        const QString folder = root.path() + "/site", libFolder = root.path() + "/lib";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(libFolder));
        int created = 0, workingDirs = 0, properties = 0;
        QString defaultName, defaultFolder, selectedAfter;
        bool selectedLib = false;
        // Runs the whole sequence inside one browser step. Each click or trigger may open a
        // dialog, which the driver's later steps handle before the call returns here.
        auto browse = [&](CMOXRepositoryBrowser& browser) {
            if (!Select(browser, "Main/web")) return browser.reject();
            browser.GetCreateButton()->click();
            // Read before the next selection changes it. With the rights it is the new
            // "Main/web/site"; without them no dialog opened and it is still "Main/web".
            selectedAfter = Q(browser.GetViewController()->GetSelectedRepoProjectPath());
            // Moves on to Main/lib so that the working directory command acts on a repository that
            // has none, and not on the one just used for creating.
            selectedLib = Select(browser, "Main/lib");
            Trigger(browser, browser.GetActions()->actionCreateRepo);
            Trigger(browser, browser.GetActions()->actionSetWorkingDir);
            // Info is asked for only with the rights, so the count of 0 in the other row comes
            // from not triggering it.
            if (rights) Trigger(browser, browser.GetActions()->actionProperties);
            browser.reject();
        };
        // The first dialog, from the button, is accepted with its defaults and creates the
        // repository. The second, from the right-click command, only has to open and is cancelled,
        // so just one repository is added.
        auto create = [&](CZazoCreateRepositoryDlg& dialog) {
            ++created;
            defaultName = dialog.m_editRepoName->text();
            defaultFolder = dialog.m_editWorkingDir->text();
            if (created == 1) dialog.m_buttonOK->click();
            else dialog.reject();
        };
        auto workingDir = [&](CZazoSetWorkingDirectoryDlg& dialog) {
            ++workingDirs;
            dialog.m_editWorkingDir->setText(libFolder);
            dialog.m_buttonOK->click();
        };
        auto info = [&](CMOXPropertiesRepoDlg& dialog) {
            ++properties;
            dialog.reject();
        };
        // The order must match the triggers in browse: create from the button, create from the
        // menu, working directory, properties.
        Driver driver({Answer("Fix"), On<CMOXRepositoryBrowser>(browse), On<CZazoCreateRepositoryDlg>(create),
                       On<CZazoCreateRepositoryDlg>(create), On<CZazoSetWorkingDirectoryDlg>(workingDir),
                       On<CMOXPropertiesRepoDlg>(info)});
        TestAdapter adapter;
        driver.Run([&]() { adapter.LocalPathChecking(s.context.get(), nullptr, Z(folder)); });
        QVERIFY(selectedLib);
        QCOMPARE(created, rights ? 2 : 0);
        QCOMPARE(workingDirs, rights ? 1 : 0);
        QCOMPARE(properties, rights ? 1 : 0);
        // Without the rights only "Fix" and the browser step are used. The four dialog steps are
        // left over, so Done() has to be false there.
        QVERIFY(driver.Done() == rights);
        // The new repository lies below the one selected when the button was clicked: "Main/web"
        // plus the default name "site" gives "Main/web/site".
        QCOMPARE(EntryOf(*s.context, "Main/web/site").found, rights);
        QCOMPARE(EntryOf(*s.context, "Main/lib").workingDir, rights ? libFolder : QString());
        if (rights) {
            QCOMPARE(defaultName, QStringLiteral("site"));
            QCOMPARE(defaultFolder, folder);
            // The default folder offered in the dialog was accepted unchanged, so creating the
            // repository has also set its working directory to the checked folder.
            QCOMPARE(EntryOf(*s.context, "Main/web/site").workingDir, folder);
            QCOMPARE(selectedAfter, QStringLiteral("Main/web/site"));
        } else {
            QCOMPARE(selectedAfter, QStringLiteral("Main/web"));
        }
    }
};

TMOX_QTEST_CLASS(CMOXRepositoryBrowserTest)
#include "CMOXRepositoryBrowser_test.moc"
