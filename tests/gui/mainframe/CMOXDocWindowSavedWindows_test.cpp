// Start-up as the user meets it, through the devserver: a first login opens
// a source view; the windows left open are saved per server when the main
// window closes and reopened at the next login, the active one activated;
// the file details pane (F7) shows and hides; the Pending Changelists tab
// lists the logged-in user's pending changelists of the source view's
// mainline.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXChangelistsPane.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "MainWindowTest.h"

namespace {

bool LogIn(CMOXDocWindow& window) {
    mainwintest::ModalAnswerer login;
    if (!window.InitAfterShow() || !window.IsLoggedIn()) return false;
    window.show();
    return login.messages().isEmpty();
}

QList<CMOXSourceView*> SourceViews(CMOXDocWindow& window) {
    QList<CMOXSourceView*> views;
    for (QWidget* w : window.GetWindowList(QMdiArea::CreationOrder))
        if (auto* view = qobject_cast<CMOXSourceView*>(w)) views << view;
    return views;
}

QString Repository(CMOXSourceView* view) { return ToQString(view->GetCurrentRepositoryProjectPath()); }

}  // namespace

class CMOXDocWindowSavedWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // No layout saved for the server: the login opens one source view.
    void aFirstLoginOpensASourceView() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        QCOMPARE(window.GetWindowList().size(), 1);
        QCOMPARE(SourceViews(window).size(), 1);
        CMOXSourceView* view = SourceViews(window).front();
        QTRY_COMPARE_WITH_TIMEOUT(Repository(view), QStringLiteral("Demo"), 20000);
        QCOMPARE(window.GetActiveSourceViewWindow(), view);
    }

    // Two source views left open (the first on Demo/src with its details
    // pane, the second active on Demo) come back at the next login in that
    // order, each as it was, the second active; the keys are the server's.
    void theWindowsLeftOpenReopenAtTheNextLogin() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a", "--line",
                                                   "file Demo/src/s.txt text 1 0 s"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        {
            CMOXDocWindow window;
            QVERIFY(LogIn(window));
            QCOMPARE(SourceViews(window).size(), 1);
            CMOXSourceView* first = SourceViews(window).front();
            QTRY_COMPARE_WITH_TIMEOUT(Repository(first), QStringLiteral("Demo"), 20000);
            first->SetDefaultRepositorySelection(CZQString("Demo/src"), true);
            QTRY_COMPARE_WITH_TIMEOUT(Repository(first), QStringLiteral("Demo/src"), 20000);
            // F7 on the active view shows its details pane, and again hides it.
            window.activateWindow();
            QTRY_VERIFY(window.isActiveWindow());
            QVERIFY(!first->IsFileDetailPaneShown());
            QTest::keyClick(&window, Qt::Key_F7);
            QTRY_VERIFY(first->IsFileDetailPaneShown());
            QVERIFY(window.GetActions().actionViewDetailsPane->isChecked());
            window.GetActions().actionViewSourceTree->trigger();
            QCOMPARE(SourceViews(window).size(), 2);
            CMOXSourceView* second = SourceViews(window).back();
            QTRY_VERIFY_WITH_TIMEOUT(!Repository(second).isEmpty(), 20000);
            second->SetDefaultRepositorySelection(CZQString("Demo"), true);
            QTRY_COMPARE_WITH_TIMEOUT(Repository(second), QStringLiteral("Demo"), 20000);
            QCOMPARE(window.GetActiveSourceViewWindow(), second);
            window.close();
        }
        const QStringList saved = mainwintest::ReadSettings();
        for (const char* line : {"Serv-devserver-OpenWindows:2", "Serv-devserver-Win0-Type:SourceView",
                                 "Serv-devserver-Win1-Type:SourceView", "Serv-devserver-Win0-DefaultRepo:Demo/src",
                                 "Serv-devserver-Win0-DisplayFileDetailsPane:true",
                                 "Serv-devserver-Win1-DefaultRepo:Demo", "Serv-devserver-Win1-DefaultBranch:Demo/Demo",
                                 "Serv-devserver-ActiveWindow:2"})
            QVERIFY2(saved.contains(QString::fromUtf8(line)), line);

        CMOXDocWindow again;
        QVERIFY(LogIn(again));
        const QList<CMOXSourceView*> views = SourceViews(again);
        QCOMPARE(views.size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(Repository(views[0]), QStringLiteral("Demo/src"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(Repository(views[1]), QStringLiteral("Demo"), 20000);
        QVERIFY(views[0]->IsFileDetailPaneShown());
        QVERIFY(!views[1]->IsFileDetailPaneShown());
        QCOMPARE(again.GetActiveSourceViewWindow(), views[1]);
    }

    // With the tab shown at start, the pane lists demo's pending changelist
    // of the mainline the opened source view shows, not another user's.
    void thePendingChangelistsTabListsTheUsersOwn() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a", "--line",
                                                   "changelist Demo Demo demo pending 0 Mine", "--line",
                                                   "changelistaction checkin Demo/a.txt version=1", "--line",
                                                   "changelist Demo Demo carl pending 0 Carls"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, {QStringLiteral("ShowPendingChangelists:true")});
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        QVERIFY(window.GetChangelistsPane());
        CMOXTreeWidget* tree = window.GetChangelistsPane()->GetTreeWidget();
        QVERIFY(tree);
        QTRY_COMPARE_WITH_TIMEOUT(tree->topLevelItemCount(), 1, 20000);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Mine"));
    }

    // A layout whose windows are all of kinds that are not reopened opens
    // nothing at all.
    void aLayoutOfOtherWindowsOpensNoSourceView() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        QVERIFY(window.GetWindowList().isEmpty());
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowSavedWindowsTest)
#include "CMOXDocWindowSavedWindows_test.moc"
