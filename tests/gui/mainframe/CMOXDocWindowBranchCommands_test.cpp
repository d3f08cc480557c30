// The main window's branch attribute, freeze, cloak, working directories and
// change password commands as the user triggers them, through the devserver
// and its request record: each question with its answers (a declined one
// puts the check mark back and sends nothing), the change the server keeps
// and the marks the refreshed branch gives, the server's refusals, and the
// dialogs the tool commands open.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQRegistry.h"
#include "gui/admin/login/CMOXChangePasswordDlg.h"
#include "gui/admin/login/CMOXCloakedRepositoriesDlg.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQSimpleTreeView.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/workdirs/CAddEditWorkingDirectoryDlg.h"
#include "gui/workdirs/CEditWorkingDirectoriesDlg.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "records/CMOXBranch.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCloakedRepoList.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

constexpr int kSetAttributes = 1681;
constexpr int kFreeze = 1616;
constexpr int kUnfreeze = 1617;
constexpr int kChangePassword = 1575;
constexpr int kBranchList = 1567;

// A devserver with mainline Demo (repositories src and src/sub) recording
// its requests, and the main window logged in to it with a source view on
// the baseline branch Dev (made after the login) whose repository tree has
// Demo/src selected.
class Session {
public:
    explicit Session(std::vector<std::string> extra = {}) {
        m_record = m_dir.file("requests");
        std::vector<std::string> args{"--line", "repo Demo/src", "--line", "repo Demo/src/sub", "--line",
                                      "file Demo/src/a.txt text 1 0 a", "--fault", "record=" + m_record};
        args.insert(args.end(), extra.begin(), extra.end());
        m_started = mainwintest::StartServer(m_server, args);
        if (m_started) mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
    }

    // The window logged in with its view on Dev and Demo/src; null on failure.
    CMOXSourceView* Open(CMOXDocWindow& window, const char* repository = "Demo/src") {
        if (!m_started) return nullptr;
        {
            // Made by another client before this one logs in.
            CMOXComms other;
            other.SetReplyWaitSeconds(10);
            other.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "demo", "demo", "tests", false,
                                          false, false);
            CMOXRequestAddBranch add("Dev");
            add.m_repository = "Demo";
            add.m_branchType = 1;
            if (other.CreateBranch(add, nullptr) != 0) return nullptr;
            other.ServerDisconnect(true);
        }
        {
            mainwintest::ModalAnswerer login;
            if (!window.InitAfterShow() || !window.IsLoggedIn()) return nullptr;
        }
        window.GetSourceViewDefaults().defaultBranch = "Demo/Dev";
        window.show();
        CMOXSourceView* view = window.ViewMOXSource(false, false);
        if (!view) return nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    if (ToQString(view->GetCurrentBranchName()) == QStringLiteral("Dev")) return true;
                    view->SetDefaultBranchSelection(CZQString("Demo"), CZQString("Dev"));
                    return false;
                },
                20000))
            return nullptr;
        view->SetDefaultRepositorySelection(CZQString(repository), true);
        const QString wanted = QString::fromUtf8(repository);
        if (!QTest::qWaitFor([&] { return ToQString(view->GetCurrentRepositoryProjectPath()) == wanted; }, 20000))
            return nullptr;
        window.activateWindow();
        return view;
    }

    int Sent(int type) const { return mainwintest::RecordedRequests(QString::fromStdString(m_record), type); }
    const tmoxtest::DevServer& server() const { return m_server; }
    std::string error() const { return m_server.error(); }

private:
    tmoxtest::TempDir m_dir;
    std::string m_record;
    tmoxtest::DevServer m_server;
    bool m_started = false;
};

// Dev's attribute bits as the view's branch record holds them.
uint32_t ViewFlags(CMOXSourceView* view) {
    std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
    return branch ? branch->m_flags : 0xFFFFFFFFu;
}

// Dev's attribute bits as the server lists them.
uint32_t ServerFlags(CMOXDocWindow& window) {
    CMOXBranchList* raw = nullptr;
    window.Comms()->GetBranchList(CZQString("Demo"), raw);
    std::unique_ptr<CMOXBranchList> list(raw);
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
        if (list->FetchMOXBranchAt(i)->m_name == "Dev") return list->FetchMOXBranchAt(i)->m_flags;
    return 0xFFFFFFFFu;
}

// Triggers the command as its menu entry does, the message boxes answered
// by the steps; the texts of every box shown.
QStringList Trigger(QAction* command, std::deque<tmoxqtest::Step> steps = {}) {
    Driver driver(std::move(steps));
    return driver.Run([command] { command->trigger(); });
}

const QString kHideQuestion = QStringLiteral(
    "Hidden branches are not visible unless users choose to display them.\nAre you sure you want to hide the branch?");
const QString kCacheQuestion = QStringLiteral(
    "Changing the caching mode may impact server performance.\nAre you sure you want to change the caching mode?");
const QString kInactivateQuestion = QStringLiteral(
    "Users cannot access repositories or files in an inactive branch.\nAre you sure you want to inactivate the "
    "branch?");
const QString kIndexOffQuestion = QStringLiteral(
    "Turning off indexing will affect performance and results when finding text in files. Turning on indexing "
    "later will require recalculating the index, which may be slow.\nAre you sure you want to turn off indexing?");
const QString kFreezeQuestion =
    QStringLiteral("Users cannot make changes to a frozen branch.\nAre you sure you want to freeze the branch?");

}  // namespace

class CMOXDocWindowBranchCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Each attribute command with its question declined and accepted: a
    // declined one puts the mark back and sends nothing; an accepted one
    // sends the bit, and the refreshed branch keeps the mark.
    void attributeTogglesAskAndKeepTheirMarks_data() {
        QTest::addColumn<int>("which");  // 0 hidden, 1 cache on demand, 2 active
        QTest::addColumn<QString>("question");
        QTest::addColumn<uint32_t>("bit");
        QTest::addColumn<bool>("markWhenSent");
        QTest::newRow("hidden") << 0 << kHideQuestion << 0x8u << true;
        QTest::newRow("cache on demand") << 1 << kCacheQuestion << 0x10u << true;
        QTest::newRow("active") << 2 << kInactivateQuestion << 0x4u << false;
    }
    void attributeTogglesAskAndKeepTheirMarks() {
        QFETCH(int, which);
        QFETCH(QString, question);
        QFETCH(uint32_t, bit);
        QFETCH(bool, markWhenSent);
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        CMOXActions& a = window.GetActions();
        QAction* const commands[] = {a.actionBranchAttribHidden, a.actionBranchAttribCOD, a.actionBranchAttribActive};
        QAction* command = commands[which];
        QVERIFY(command->isEnabled());
        QCOMPARE(command->isChecked(), !markWhenSent);

        QCOMPARE(Trigger(command, {Answer("&No")}), QStringList{question});
        QCOMPARE(command->isChecked(), !markWhenSent);
        QCOMPARE(session.Sent(kSetAttributes), 0);
        QVERIFY(window.IsRefreshAllowed());

        QCOMPARE(Trigger(command, {Answer("&Yes")}), QStringList{question});
        QCOMPARE(session.Sent(kSetAttributes), 1);
        QCOMPARE(ServerFlags(window) & bit, bit);
        QTRY_COMPARE(ViewFlags(view) & bit, bit);
        QCOMPARE(command->isChecked(), markWhenSent);
        QVERIFY(window.IsRefreshAllowed());
    }

    // Showing a hidden branch asks nothing; activating asks nothing either.
    void undoingAnAttributeAsksNothing() {
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        CMOXActions& a = window.GetActions();
        QCOMPARE(Trigger(a.actionBranchAttribActive, {Answer("&Yes")}), QStringList{kInactivateQuestion});
        QTRY_VERIFY(ViewFlags(view) & 0x4u);
        QVERIFY(!a.actionBranchAttribActive->isChecked());
        QCOMPARE(Trigger(a.actionBranchAttribActive), QStringList());
        QCOMPARE(session.Sent(kSetAttributes), 2);
        QCOMPARE(ServerFlags(window) & 0x4u, 0u);
        QTRY_COMPARE(ViewFlags(view) & 0x4u, 0u);
        QVERIFY(a.actionBranchAttribActive->isChecked());
    }

    // Index Off while off changes nothing; On sends at once; Off asks,
    // declined the pair stays on, accepted it goes off.
    void indexingPair() {
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        CMOXActions& a = window.GetActions();
        QAction* off = a.actionBranchIndexOff;
        QAction* on = a.actionBranchIndexOn;
        QVERIFY(off->isEnabled() && on->isEnabled());
        QVERIFY(off->isChecked() && !on->isChecked());
        struct Step {
            QAction* command;
            std::deque<tmoxqtest::Step> answers;
            QStringList messages;
            int sent;
            bool onAfter;
        };
        Step steps[] = {
            {off, {}, {}, 0, false},
            {on, {}, {}, 1, true},
            {on, {}, {}, 1, true},
            {off, {Answer("&No")}, {kIndexOffQuestion}, 1, true},
            {off, {Answer("&Yes")}, {kIndexOffQuestion}, 2, false},
        };
        int row = 0;
        for (Step& step : steps) {
            const QByteArray where = QByteArray::number(row++);
            QCOMPARE(Trigger(step.command, std::move(step.answers)), step.messages);
            QVERIFY2(session.Sent(kSetAttributes) == step.sent, where.constData());
            QVERIFY2(on->isChecked() == step.onAfter && off->isChecked() == !step.onAfter, where.constData());
            QVERIFY2(((ServerFlags(window) & 0x80u) != 0) == step.onAfter, where.constData());
        }
        QTRY_COMPARE(ViewFlags(view) & 0x80u, 0u);
    }

    // The mainline is read again after every Off sent, refused too, and
    // after an On the server took (the marks follow the branch's record at
    // the next selection). A refusal's text follows its prefix directly.
    void indexingReadsTheMainlineAgain() {
        Session session({"--fault", "error-type=1681:1"});
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        CMOXActions& a = window.GetActions();
        QAction* off = a.actionBranchIndexOff;
        QAction* on = a.actionBranchIndexOn;
        int before = session.Sent(kBranchList);
        QCOMPARE(Trigger(on), QStringList());
        QVERIFY(session.Sent(kBranchList) > before);
        QTRY_COMPARE(ViewFlags(view) & 0x80u, 0x80u);

        before = session.Sent(kBranchList);
        QStringList messages = Trigger(off, {Answer("&Yes")});
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0], kIndexOffQuestion);
        const QString offPrefix = QStringLiteral("Error turning branch indexing off.");
        QVERIFY2(messages[1].startsWith(offPrefix) && messages[1].size() > offPrefix.size() &&
                     !messages[1].at(offPrefix.size()).isSpace(),
                 qPrintable(messages[1]));
        QVERIFY(session.Sent(kBranchList) > before);
        QVERIFY(on->isChecked() && !off->isChecked());

        QCOMPARE(session.Sent(kSetAttributes), 2);
    }

    // A change the server refuses is shown with its prefix, and the marks
    // go back to what they were.
    void refusedChangesPutTheMarksBack() {
        Session session({"--fault", "error-type=1681"});
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        CMOXActions& a = window.GetActions();
        QStringList messages = Trigger(a.actionBranchAttribHidden, {Answer("&Yes")});
        QCOMPARE(messages.size(), 2);
        QVERIFY2(messages[1].startsWith(QStringLiteral("Error setting hidden attribute: ")), qPrintable(messages[1]));
        QVERIFY(!a.actionBranchAttribHidden->isChecked());
        // A refused On reads nothing again.
        const int listed = session.Sent(kBranchList);
        messages = Trigger(a.actionBranchIndexOn);
        QCOMPARE(session.Sent(kBranchList), listed);
        QCOMPARE(messages.size(), 1);
        const QString onPrefix = QStringLiteral("Error turning branch indexing on.");
        QVERIFY2(messages[0].startsWith(onPrefix) && messages[0].size() > onPrefix.size() &&
                     !messages[0].at(onPrefix.size()).isSpace(),
                 qPrintable(messages[0]));
        QVERIFY(a.actionBranchIndexOff->isChecked() && !a.actionBranchIndexOn->isChecked());
        messages = Trigger(a.actionBranchAttribCOD, {Answer("&Yes")});
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages[1].startsWith(QStringLiteral("Error setting cache on demand attribute: ")));
        QVERIFY(!a.actionBranchAttribCOD->isChecked());
        QCOMPARE(session.Sent(kSetAttributes), 3);
        QCOMPARE(ServerFlags(window), 0u);
    }

    // Freeze asks first; the command then unfreezes without asking; a branch
    // frozen meanwhile by another client is refused with status 123 and the
    // refresh shows it frozen; the Frozen mark unfreezes and, declined, stays.
    void freezeAndUnfreeze() {
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        CMOXActions& a = window.GetActions();
        CMOXAction* freeze = a.actionFreezeBranch;
        QAction* frozen = a.actionBranchAttribFrozen;
        QVERIFY(freeze->isEnabled() && frozen->isEnabled());
        QCOMPARE(freeze->text(), QStringLiteral("Free&ze Branch"));

        QCOMPARE(Trigger(freeze->m_pMenuAction, {Answer("&No")}), QStringList{kFreezeQuestion});
        QCOMPARE(session.Sent(kFreeze), 0);
        QCOMPARE(Trigger(freeze->m_pMenuAction, {Answer("&Yes")}), QStringList{kFreezeQuestion});
        QCOMPARE(session.Sent(kFreeze), 1);
        QTRY_COMPARE(freeze->text(), QStringLiteral("&Unfreeze Branch"));
        QVERIFY(frozen->isChecked());

        QCOMPARE(Trigger(freeze->m_pMenuAction), QStringList());
        QCOMPARE(session.Sent(kUnfreeze), 1);
        QTRY_COMPARE(freeze->text(), QStringLiteral("Free&ze Branch"));
        QVERIFY(!frozen->isChecked());

        // Frozen by another client while this view still offers to freeze.
        QCOMPARE(window.Comms()->FreezeBranch(CZQString("Demo"), CZQString("Dev")), uint8_t(0));
        QCOMPARE(Trigger(freeze->m_pMenuAction, {Answer("&Yes")}),
                 (QStringList{kFreezeQuestion, QStringLiteral("Error freezing branch: Branch is already frozen")}));
        QCOMPARE(session.Sent(kFreeze), 3);
        QTRY_COMPARE(freeze->text(), QStringLiteral("&Unfreeze Branch"));
        QVERIFY(frozen->isChecked());

        // The Frozen mark: unchecking unfreezes; checking asks, and "No"
        // leaves it unchecked.
        QCOMPARE(Trigger(frozen), QStringList());
        QCOMPARE(session.Sent(kUnfreeze), 2);
        QTRY_VERIFY(!frozen->isChecked());
        QCOMPARE(Trigger(frozen, {Answer("&No")}), QStringList{kFreezeQuestion});
        QVERIFY(!frozen->isChecked());
        QCOMPARE(session.Sent(kFreeze), 3);
        QCOMPARE(ServerFlags(window) & 0x1u, 0u);
        QVERIFY(window.IsRefreshAllowed());
    }

    // Cloak cloaks the selected repository and the command offers to
    // uncloak it; a child cloaked through it cannot be uncloaked; a list
    // changed by another window meanwhile is taken as it is.
    void cloakAndUncloak() {
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        QAction* cloak = window.GetActions().actionCloak;
        // The command follows the repository tree's selection while it has the focus.
        view->SetFocusToRepo();
        QTRY_VERIFY(cloak->isEnabled());
        QCOMPARE(cloak->text(), QStringLiteral("Cloa&k Repository"));
        QCOMPARE(Trigger(cloak), QStringList());
        QVERIFY(window.IsRepoCloaked(CZQString("Demo"), CZQString("Demo/src")));
        QVERIFY(view->GetSelectedRepoModelItem()->IsCloaked());
        QCOMPARE(cloak->text(), QStringLiteral("Uncloa&k Repository"));
        QVERIFY(mainwintest::ReadSettings().contains(QStringLiteral("CloakedRepo1:Demo/src")));

        // The child is cloaked through its parent: nothing to uncloak.
        view->SetDefaultRepositorySelection(CZQString("Demo/src/sub"), true);
        QTRY_COMPARE(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/src/sub"));
        QVERIFY(view->GetSelectedRepoModelItem()->IsCloaked());
        QTRY_COMPARE(cloak->text(), QStringLiteral("Cloa&k Repository"));
        QVERIFY(!cloak->isEnabled());
        window.slotactionCloak();
        QCOMPARE(window.GetCloakedRepoList().GetCount(), 1u);
        QVERIFY(view->GetSelectedRepoModelItem()->IsCloaked());

        // Another window uncloaks Demo/src: this one's Uncloak takes the
        // list from the file and changes nothing more.
        view->SetDefaultRepositorySelection(CZQString("Demo/src"), true);
        QTRY_COMPARE(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/src"));
        {
            CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
            store.Init();
            CMOXCloakedRepoList other;
            QVERIFY(other.ReadFromRegistry(store));
            QVERIFY(other.RemoveRepo(CZQString("Demo"), CZQString("Demo/src"), CZQString("demo")));
            QVERIFY(other.WriteToRegistry(store));
            QVERIFY(store.SaveProperties());
        }
        QTRY_VERIFY(cloak->isEnabled());
        QCOMPARE(cloak->text(), QStringLiteral("Uncloa&k Repository"));
        QCOMPARE(Trigger(cloak), QStringList());
        QCOMPARE(window.GetCloakedRepoList().GetCount(), 0u);
        QTRY_VERIFY(view->GetSelectedRepoModelItem() && !view->GetSelectedRepoModelItem()->IsCloaked());
        QVERIFY(window.IsRefreshAllowed());
    }

    // A repository cloaked or uncloaked by another window shows its new mark
    // after Refresh, which reads the list back from the settings file.
    void refreshTakesCloaksChangedElsewhere() {
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        window.SetRefreshIsAllowed(true);
        QVERIFY(!view->GetSelectedRepoModelItem()->IsCloaked());
        const auto otherWindow = [](bool cloak) {
            CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
            store.Init();
            CMOXCloakedRepoList other;
            other.ReadFromRegistry(store);
            if (cloak)
                QVERIFY(other.AddRepo(CZQString("Demo"), CZQString("Demo/src"), CZQString("demo")));
            else
                QVERIFY(other.RemoveRepo(CZQString("Demo"), CZQString("Demo/src"), CZQString("demo")));
            QVERIFY(other.WriteToRegistry(store));
            // Its own stamp: a write in the second of this window's last one
            // would carry the same time.
            QVERIFY(store.SetProperty(CMOXCloakedRepoList::kKeyTimestamp, cloak ? "other 1" : "other 2", 0));
            QVERIFY(store.SaveProperties());
        };
        QAction* refresh = window.GetActions().actionHardRefresh->m_pMenuAction;
        for (const bool cloak : {true, false}) {
            otherWindow(cloak);
            QCOMPARE(Trigger(refresh), QStringList());
            QCOMPARE(window.IsRepoCloaked(CZQString("Demo"), CZQString("Demo/src")), cloak);
            QTRY_VERIFY(view->GetSelectedRepoModelItem());
            QCOMPARE(view->GetSelectedRepoModelItem()->IsCloaked(), cloak);
        }
        QVERIFY(window.IsRefreshAllowed());
    }

    // Cloaked Repositories lists the user's cloaked repository; uncloaked
    // there, it is shown again in the repository tree and the settings file
    // counts no cloaked repository.
    void cloakedRepositoriesDialog() {
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        view->SetFocusToRepo();
        QTRY_VERIFY(window.GetActions().actionCloak->isEnabled());
        QCOMPARE(Trigger(window.GetActions().actionCloak), QStringList());
        QVERIFY(view->GetSelectedRepoModelItem()->IsCloaked());
        QVERIFY(mainwintest::ReadSettings().contains(QStringLiteral("CloakedRepo1:Demo/src")));
        CMOXAction* command = window.GetActions().actionCloakedRepositories;
        QVERIFY(command->isEnabled());
        QStringList rows;
        Driver driver({
            On<CMOXCloakedRepositoriesDlg>([&](CMOXCloakedRepositoriesDlg& d) {
                QAbstractItemModel* model = d.m_listCloakedRepositories->model();
                for (int r = 0; r < model->rowCount(); ++r)
                    rows << model->index(r, 0).data().toString() + "|" + model->index(r, 1).data().toString();
                d.m_listCloakedRepositories->selectAll();
                d.m_buttonUncloak->click();
            }),
            Answer("&Yes"),
            On<CMOXCloakedRepositoriesDlg>([](CMOXCloakedRepositoriesDlg& d) { d.m_buttonClose->click(); }),
        });
        const QStringList messages = driver.Run([&] { command->m_pMenuAction->trigger(); });
        QCOMPARE(rows, QStringList{"Demo|Demo/src"});
        QCOMPARE(messages, QStringList{"Are you sure you want to uncloak the selected repositories?"});
        QVERIFY(driver.Done());
        QCOMPARE(window.GetCloakedRepoList().GetCount(), 0u);
        QTRY_VERIFY(view->GetSelectedRepoModelItem() && !view->GetSelectedRepoModelItem()->IsCloaked());
        QVERIFY2(mainwintest::ReadSettings().contains(QStringLiteral("CloakedCount:0")),
                 qPrintable(mainwintest::ReadSettings().join('\n')));
        QVERIFY(window.IsRefreshAllowed());
    }

    // Working Directories opens the dialog over the user's mappings, on this
    // computer with its mapping listed (a mapping the server keeps for every
    // computer is this one's, never a nameless computer's); its Add offers
    // the branch and repository browser; a mapping deleted there is gone from
    // the server and from the status bar.
    void workingDirectoriesDialog() {
        tmoxtest::TempDir work;
        Session session({"--line", "workdir demo Dev Demo/src " + work.path()});
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        QTRY_VERIFY(view->GetWorkDirLabel()->text().contains(QString::fromStdString(work.path())));
        CMOXAction* command = window.GetActions().actionEditWorkingDirectories;
        QVERIFY(command->isEnabled());
        QStringList rows, computers;
        QString shownComputer;
        bool browsed = false;
        Driver driver({
            On<CEditWorkingDirectoriesDlg>([&](CEditWorkingDirectoriesDlg& d) {
                for (int i = 0; i < d.m_comboMachine->count(); ++i) computers << d.m_comboMachine->itemText(i);
                shownComputer = d.m_comboMachine->currentText();
                for (int i = 0; i < d.m_treewidgetWorkDirs->topLevelItemCount(); ++i)
                    rows << d.m_treewidgetWorkDirs->topLevelItem(i)->text(0) + "|" +
                                d.m_treewidgetWorkDirs->topLevelItem(i)->text(2) + "|" +
                                d.m_treewidgetWorkDirs->topLevelItem(i)->text(3);
                d.m_buttonAdd->click();
            }),
            // Add offers the branch and repository browser.
            On<CMOXBranchRepoBrowser>([&](CMOXBranchRepoBrowser& b) {
                browsed = true;
                b.reject();
            }),
            On<CEditWorkingDirectoriesDlg>([&](CEditWorkingDirectoriesDlg& d) {
                d.m_treewidgetWorkDirs->selectAll();
                d.slotactionClickedDelete();
            }),
            Answer("&Yes"),
            On<CEditWorkingDirectoriesDlg>([](CEditWorkingDirectoriesDlg& d) { d.m_buttonClose->click(); }),
        });
        const QStringList messages = driver.Run([&] { command->m_pMenuAction->trigger(); });
        const QString computer = ToQString(window.Comms()->GetClientDescription());
        QVERIFY(!computer.isEmpty());
        QCOMPARE(computers, (QStringList{"<All>", computer}));
        QCOMPARE(shownComputer, computer);
        QCOMPARE(rows, QStringList{computer + "|Demo/src|" + QString::fromStdString(work.path())});
        QCOMPARE(messages.size(), 1);
        QVERIFY(driver.Done());
        QVERIFY(browsed);
        CMOXWorkingDirList* mappings = nullptr;
        CMOXBranchList* branches = nullptr;
        QCOMPARE(window.Comms()->GetWorkingDirectories(mappings, branches), uint8_t(0));
        std::unique_ptr<CMOXWorkingDirList> ownMappings(mappings);
        std::unique_ptr<CMOXBranchList> ownBranches(branches);
        QVERIFY(!mappings || mappings->GetCount() == 0);
        QTRY_COMPARE(view->GetWorkDirLabel()->text(), QStringLiteral(" Working Directory: <none>"));
        QVERIFY(window.IsRefreshAllowed());
    }

    // Working Directories, Edit on this computer's mapping, a folder whose
    // metadata file cannot be written (a folder in its place): the server
    // takes the setting, the metadata files' warning is shown in the edit
    // dialog's own words, and the edit still counts as done (the list and
    // the server hold the new folder).
    void anEditWhoseMetadataCannotBeWrittenWarnsAndKeepsTheSetting() {
        tmoxtest::TempDir work;
        const std::string before = work.file("before"), after = work.file("after");
        QVERIFY(QDir().mkpath(QString::fromStdString(after) + "/" + CMOXClientHiddenFile::kHiddenFileName));
        Session session({"--line", "workdir demo Dev Demo/src " + before});
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        CMOXAction* command = window.GetActions().actionEditWorkingDirectories;
        QVERIFY(command->isEnabled());
        QStringList folders;
        Driver driver({
            On<CEditWorkingDirectoriesDlg>([](CEditWorkingDirectoriesDlg& d) {
                d.m_treewidgetWorkDirs->selectAll();
                d.m_buttonEdit->click();
            }),
            On<CAddEditWorkingDirectoryDlg>([&](CAddEditWorkingDirectoryDlg& a) {
                a.m_peditWorkingDir->setText(QString::fromStdString(after));
                a.m_pbuttonOK->click();
            }),
            Answer("OK"),
            On<CEditWorkingDirectoriesDlg>([&](CEditWorkingDirectoriesDlg& d) {
                for (int i = 0; i < d.m_treewidgetWorkDirs->topLevelItemCount(); ++i)
                    folders << d.m_treewidgetWorkDirs->topLevelItem(i)->text(3);
                d.m_buttonClose->click();
            }),
        });
        const QStringList messages = driver.Run([&] { command->m_pMenuAction->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(messages,
                 QStringList{QStringLiteral(
                     "An error occurred when trying to create the necessary Tavrin MOX files for the new working "
                     "directory.  Make sure that you have permission to access the specified directory, and that "
                     "the drive is not full.  This may affect your ability to use this repository.")});
        QCOMPARE(folders, QStringList{QString::fromStdString(after)});
        CMOXWorkingDirList* mappings = nullptr;
        CMOXBranchList* branches = nullptr;
        QCOMPARE(window.Comms()->GetWorkingDirectories(mappings, branches), uint8_t(0));
        std::unique_ptr<CMOXWorkingDirList> ownMappings(mappings);
        std::unique_ptr<CMOXBranchList> ownBranches(branches);
        QVERIFY(mappings && mappings->GetCount() == 1);
        QCOMPARE(ToQString(mappings->FetchMOXWorkingDirListObjAt(1)->m_localDirectory), QString::fromStdString(after));
        QVERIFY(window.IsRefreshAllowed());
    }

    // Change Password opens the dialog; an empty new password passes it and
    // goes to the server, whose refusal is shown with the dialog back for a
    // second try; a new password is sent, and from then on a login needs it.
    void changePassword() {
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        CMOXAction* command = window.GetActions().actionChangePassword;
        QVERIFY(command->isEnabled());
        const int before = session.Sent(kChangePassword);
        QString emptyRefused;
        Driver driver({
            On<CMOXChangePasswordDlg>([](CMOXChangePasswordDlg& d) {
                d.SetOriginalPassword("demo");
                d.SetNewPassword("");
                d.SetConfirmPassword("");
                d.accept();
            }),
            // The server's refusal brings the dialog back.
            On<CMOXChangePasswordDlg>([&](CMOXChangePasswordDlg& d) {
                emptyRefused = d.isVisible() ? QStringLiteral("open") : QStringLiteral("closed");
                d.SetNewPassword("fresh");
                d.SetConfirmPassword("fresh");
                d.accept();
            }),
        });
        const QStringList messages = driver.Run([&] { command->m_pMenuAction->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(emptyRefused, QStringLiteral("open"));
        QCOMPARE(messages, (QStringList{QStringLiteral("The new password is empty."),
                                        QStringLiteral("Your password was successfully changed.")}));
        QCOMPARE(session.Sent(kChangePassword), before + 2);
        QCOMPARE(ToQString(window.Comms()->GetUserName()), QStringLiteral("demo"));

        // Another client: the old password is refused, the new one logs in.
        for (const char* password : {"demo", "fresh"}) {
            CMOXComms other;
            other.SetReplyWaitSeconds(10);
            other.SetConnectionParameters("127.0.0.1", session.server().port(), CZQString(), "demo", password,
                                          "tests", false, false, false);
            CMOXBranchList* raw = nullptr;
            const uint8_t status = other.GetBranchList(CZQString("Demo"), raw);
            std::unique_ptr<CMOXBranchList> list(raw);
            QVERIFY2((status == 0) == (QByteArray(password) == "fresh"), password);
            other.ServerDisconnect(true);
        }
        // The change released the connection; the window's next login takes
        // the new password it keeps.
        QCOMPARE(window.Connect(false, true), uint8_t(0));
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowBranchCommandsTest)
#include "CMOXDocWindowBranchCommands_test.moc"
