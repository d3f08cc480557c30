// Start-up as the user meets it, through the devserver: a first login opens
// a source view; the windows left open are saved per server when the main
// window closes (top-level, at File > Exit before it closes them) and
// reopened at the next login, the active one activated;
// the file details pane (F7) shows and hides; the Pending Changelists tab
// lists the logged-in user's pending changelists of the source view's
// mainline.
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QtTest>

#include "gui/admin/users/CMOXUserView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/mainframe/MOXMenuWindow.h"
#include "gui/panes/shelves/CMOXShelvesPane.h"
#include "gui/panes/shelves/CMOXShelvesWindow.h"
#include "gui/panes/text/CMOXViewFileWindow.h"
#include "records/CMOXFileListObj.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/review/CMOXCodeReviewListWindow.h"
#include "protocol/VRConnectionInfo.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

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

    // A source view closed with its details pane shown: the next source view
    // opens with the pane shown too, and without one shown, hidden.
    void theNextSourceViewStartsAsTheClosedOneWasLeft() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        for (const bool shown : {true, false}) {
            QCOMPARE(SourceViews(window).size(), 1);
            CMOXSourceView* view = SourceViews(window).front();
            if (view->IsFileDetailPaneShown() != shown) window.GetActions().actionViewDetailsPane->trigger();
            QCOMPARE(view->IsFileDetailPaneShown(), shown);
            view->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(SourceViews(window).size(), 0);
            window.GetActions().actionViewSourceTree->trigger();
            QCOMPARE(SourceViews(window).size(), 1);
            QCOMPARE(SourceViews(window).front()->IsFileDetailPaneShown(), shown);
        }
    }

    // A viewed file left open over a source view takes no saved place:
    // closing the main window closes it first, so the source view is the
    // one saved window and the active one.
    void aViewedFileIsNotSavedAsAnOpenWindow() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        {
            CMOXDocWindow window;
            QVERIFY(LogIn(window));
            QCOMPARE(SourceViews(window).size(), 1);
            QTRY_COMPARE_WITH_TIMEOUT(Repository(SourceViews(window).front()), QStringLiteral("Demo"), 20000);
            CMOXFileListObj file;
            file.m_repositoryPath = "Demo";
            file.m_name = "a.txt";
            new CMOXViewFileWindow(nullptr, &window, "Demo", &file, CZQString(), CZQString());
            QCOMPARE(window.GetWindowList().size(), 2);
            window.close();
        }
        const QStringList saved = mainwintest::ReadSettings();
        for (const char* line : {"Serv-devserver-OpenWindows:1", "Serv-devserver-Win0-Type:SourceView",
                                 "Serv-devserver-ActiveWindow:1"})
            QVERIFY2(saved.contains(QString::fromUtf8(line)), line);
    }

    // Two saved servers, each with its own layout: alpha left a code review
    // list of Demo under a source view on Demo/src (activated again after
    // the list opened), beta two source views with the second active. Each
    // login reopens its own server's windows, bottom-most first, and
    // activates its saved active one.
    void eachServerReopensItsOwnWindows() {
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        tmoxtest::DevServer servers[2];
        QVERIFY2(mainwintest::StartServer(servers[0], {"--line", "file Demo/a.txt text 1 0 a", "--line",
                                                       "file Demo/src/s.txt text 1 0 s", "--fault",
                                                       "record=" + record}),
                 servers[0].error().c_str());
        QVERIFY2(mainwintest::StartServer(servers[1], {"--line", "file Demo/a.txt text 1 0 a", "--line",
                                                       "file Demo/src/s.txt text 1 0 s"}),
                 servers[1].error().c_str());
        const auto reviewLists = [&record] {
            return mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestGetCodeReviewList::kType);
        };
        mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true")});
        {
            CVRConnectionInfoList list(true);
            list.Add(new CVRConnectionInfo(CZQString("alpha"), CZQString("127.0.0.1"), servers[0].port(), CZQString(),
                                           0, 0, 0),
                     true, true);
            list.Add(new CVRConnectionInfo(CZQString("beta"), CZQString("127.0.0.1"), servers[1].port(), CZQString(),
                                           0, 0, 0),
                     true, true);
        }
        // The saved login goes to the server of the next start.
        const auto useServer = [&](int which) {
            const bool yes = true, no = false;
            const CZQString user("demo"), password("demo"), address("127.0.0.1");
            const long port = servers[which].port();
            return CMOXClientDoc::SetSavedConnectionConfig(&yes, &no, &no, &user, &password, &address, &port,
                                                           nullptr);
        };
        // alpha: the first view on Demo/src, a code review list opened after
        // it, the view activated again.
        uint32_t reviewFilter = 0;
        QString reviewColumns;
        QVERIFY(useServer(0));
        {
            CMOXDocWindow window;
            QVERIFY(LogIn(window));
            QCOMPARE(SourceViews(window).size(), 1);
            CMOXSourceView* view = SourceViews(window).front();
            QTRY_COMPARE_WITH_TIMEOUT(Repository(view), QStringLiteral("Demo"), 20000);
            view->SetDefaultRepositorySelection(CZQString("Demo/src"), true);
            QTRY_COMPARE_WITH_TIMEOUT(Repository(view), QStringLiteral("Demo/src"), 20000);
            auto* reviews = qobject_cast<CMOXCodeReviewListWindow*>(
                window.ViewMOXCodeReviews(true, false, CZQString("Demo"), CZQString(), nullptr));
            QVERIFY(reviews);
            reviewFilter = reviews->GetCurrentFilterID();
            reviewColumns = ToQString(reviews->GetColumnSettingsInSaveFormat());
            QCOMPARE(window.GetWindowList().size(), 2);
            window.slotSetActiveWindow(view);
            QTRY_COMPARE(window.GetActiveSourceViewWindow(), view);
            window.close();
        }
        // beta: no layout yet, one view opens; a second one on Demo/src
        // stays active.
        QVERIFY(useServer(1));
        {
            CMOXDocWindow window;
            QVERIFY(LogIn(window));
            QCOMPARE(window.GetWindowList().size(), 1);
            window.GetActions().actionViewSourceTree->trigger();
            QCOMPARE(SourceViews(window).size(), 2);
            CMOXSourceView* second = SourceViews(window).back();
            QTRY_VERIFY_WITH_TIMEOUT(!Repository(second).isEmpty(), 20000);
            second->SetDefaultRepositorySelection(CZQString("Demo/src"), true);
            QTRY_COMPARE_WITH_TIMEOUT(Repository(second), QStringLiteral("Demo/src"), 20000);
            QCOMPARE(window.GetActiveSourceViewWindow(), second);
            window.close();
        }
        const QStringList saved = mainwintest::ReadSettings();
        for (const char* line :
             {"Serv-alpha-OpenWindows:2", "Serv-alpha-Win0-Type:CodeReviews", "Serv-alpha-Win0-DefaultBranch:Demo",
              "Serv-alpha-Win1-Type:SourceView", "Serv-alpha-Win1-DefaultRepo:Demo/src", "Serv-alpha-ActiveWindow:2",
              "Serv-beta-OpenWindows:2",
              "Serv-beta-Win0-Type:SourceView", "Serv-beta-Win1-Type:SourceView",
              "Serv-beta-Win1-DefaultRepo:Demo/src", "Serv-beta-ActiveWindow:2"})
            QVERIFY2(saved.contains(QString::fromUtf8(line)), line);
        QVERIFY(saved.contains(QStringLiteral("Serv-alpha-Win0-DefaultFilterID:%1").arg(reviewFilter)));
        QVERIFY(saved.contains(QStringLiteral("Serv-alpha-Win0-DefaultColumnSettings:") + reviewColumns));
        QVERIFY(saved.contains(QStringLiteral("Serv-alpha-DefaultCodeReviewListColumnSettings:") + reviewColumns));

        QVERIFY(useServer(0));
        {
            const int listed = reviewLists();
            CMOXDocWindow window;
            QVERIFY(LogIn(window));
            const QList<QWidget*> windows = window.GetWindowList(QMdiArea::CreationOrder);
            QCOMPARE(windows.size(), 2);
            // The reopened list reads its reviews once, as it is made.
            QCOMPARE(reviewLists(), listed + 1);
            auto* reviews = qobject_cast<CMOXCodeReviewListWindow*>(windows[0]);
            auto* view = qobject_cast<CMOXSourceView*>(windows[1]);
            QVERIFY(view && reviews);
            QCOMPARE(ToQString(reviews->GetMainlineName()), QStringLiteral("Demo"));
            QVERIFY(reviews->IsViewAllCodeReviews());
            // With the filter and columns it was left with.
            QCOMPARE(reviews->GetCurrentFilterID(), reviewFilter);
            QCOMPARE(ToQString(reviews->GetColumnSettingsInSaveFormat()), reviewColumns);
            QTRY_COMPARE_WITH_TIMEOUT(Repository(view), QStringLiteral("Demo/src"), 20000);
            QCOMPARE(window.GetActiveSourceViewWindow(), view);
            window.close();
        }
        QVERIFY(useServer(1));
        {
            CMOXDocWindow window;
            QVERIFY(LogIn(window));
            const QList<CMOXSourceView*> views = SourceViews(window);
            QCOMPARE(window.GetWindowList().size(), 2);
            QCOMPARE(views.size(), 2);
            QTRY_COMPARE_WITH_TIMEOUT(Repository(views[1]), QStringLiteral("Demo/src"), 20000);
            QCOMPARE(window.GetActiveSourceViewWindow(), views[1]);
        }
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

    // The shelves and users windows left open are saved with their set-up,
    // each under its own window and as the server's window defaults: the
    // shelves window's columns, mainline and owner filter, the users
    // window's columns. The next login reopens them so.
    void theShelvesAndUsersWindowsKeepTheirSetUp() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        // As the program's start registers them.
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_ShelfListWindow, &CMOXDocWindow::MakeShelvesWindow);
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_UserListWindow, &CMOXUserView::Make);
        QString shelfColumns, userColumns;
        {
            CMOXDocWindow window;
            QVERIFY(LogIn(window));
            QTRY_COMPARE_WITH_TIMEOUT(Repository(SourceViews(window).front()), QStringLiteral("Demo"), 20000);
            mainwintest::ModalAnswerer answers;
            QTRY_VERIFY(window.GetActions().actionViewShelves->m_pMenuAction->isEnabled());
            window.GetActions().actionViewShelves->m_pMenuAction->trigger();
            auto* shelves = qobject_cast<CMOXShelvesWindow*>(window.GetShelvesWindow());
            QVERIFY(shelves);
            shelves->GetPane()->m_comboFilter->setCurrentIndex(1);
            // A divider the user drags (which ends the list's own fitting).
            VRQt_StopWideningWhenFilled(shelves->GetPane()->m_treeviewShelves);
            shelves->GetPane()->m_treeviewShelves->header()->resizeSection(1, 123);
            shelfColumns = ToQString(shelves->GetColumnSettingsInSaveFormat());
            window.GetActions().actionUsers->m_pMenuAction->trigger();
            auto* users = qobject_cast<CMOXUserView*>(window.GetUserView());
            QVERIFY(users);
            VRQt_StopWideningWhenFilled(users->m_tree);
            users->m_tree->header()->resizeSection(0, 141);
            userColumns = ToQString(users->GetColumnSettingsInSaveFormat());
            QCOMPARE(answers.messages(), QStringList());
            window.close();
        }
        QVERIFY(shelfColumns.contains(QStringLiteral("123")));
        QVERIFY(userColumns.contains(QStringLiteral("141")));
        const QStringList saved = mainwintest::ReadSettings();
        const auto windowOf = [&](const char* type) {
            for (int n = 0; n < 3; ++n)
                if (saved.contains(QStringLiteral("Serv-devserver-Win%1-Type:%2").arg(n).arg(type))) return n;
            return -1;
        };
        const int shelvesAt = windowOf("Shelves"), usersAt = windowOf("Users");
        QVERIFY(shelvesAt >= 0 && usersAt >= 0);
        const QString win = QStringLiteral("Serv-devserver-Win%1-");
        for (const QString& line :
             {win.arg(shelvesAt) + "DefaultColumnSettings:" + shelfColumns, win.arg(shelvesAt) + "DefaultBranch:Demo",
              win.arg(shelvesAt) + "DefaultFilterOption:1", win.arg(usersAt) + "DefaultColumnSettings:" + userColumns,
              "Serv-devserver-DefaultShelfColumnSettings:" + shelfColumns,
              "Serv-devserver-DefaultUserColumnSettings:" + userColumns})
            QVERIFY2(saved.contains(line), qPrintable(line));

        CMOXDocWindow again;
        QVERIFY(LogIn(again));
        auto* shelves = qobject_cast<CMOXShelvesWindow*>(again.GetShelvesWindow());
        QVERIFY(shelves);
        QCOMPARE(ToQString(shelves->GetColumnSettingsInSaveFormat()), shelfColumns);
        QCOMPARE(shelves->GetFilterOption(), 1);
        QCOMPARE(ToQString(shelves->GetMainlineName()), QStringLiteral("Demo"));
        auto* users = qobject_cast<CMOXUserView*>(again.GetUserView());
        QVERIFY(users);
        QCOMPARE(ToQString(users->GetColumnSettingsInSaveFormat()), userColumns);
    }

    // Saving the layout: a key the store refuses (a document setting with a
    // line end) stops none of the others, so the window's own keys are still
    // written; a settings file the client cannot read whole is left as it
    // was, byte for byte.
    void aRefusedKeyStopsNoOtherButAnUnreadableFileIsLeft_data() {
        QTest::addColumn<bool>("malformed");
        QTest::newRow("a document key refused") << false;
        QTest::newRow("a malformed file") << true;
    }
    void aRefusedKeyStopsNoOtherButAnUnreadableFileIsLeft() {
        QFETCH(bool, malformed);
        QStringList before{"IsDockedUIMode:true", "ShowStatusbar:false"};
        if (malformed) before << "a line without its colon";
        mainwintest::WriteSettings(before);
        mainwintest::ModalAnswerer answers;
        CMOXDocWindow window;
        if (!malformed) window.GetSettings().guiffyAdditionalCmdLine = "two\nlines";
        QVERIFY(!window.SetSavedOptions());
        const QStringList after = mainwintest::ReadSettings();
        if (malformed) {
            QCOMPARE(after, before);
            return;
        }
        for (const char* key : {"AppWindowX:", "AppWindowWidth:", "ShowStatusbar:", "IsDockedUIMode:", "AllowBinaryDiff:"})
            QVERIFY2(after.filter(QRegularExpression(QStringLiteral("^") + key)).size() == 1, key);
        // The refused value is not in the file, nor half of it.
        QVERIFY2(!after.contains(QStringLiteral("GuiffyAdditionalCmdLine:two")) && !after.contains(QStringLiteral("lines")),
                 qPrintable(after.filter(QStringLiteral("Guiffy")).join("|")));
    }

    // Docked, the window's place is saved as it is, maximized too; its size
    // only while it is not maximized (the size it comes back to); and
    // whether it is maximized.
    void theWindowsPlaceIsSavedMaximizedToo() {
        mainwintest::WriteSettings({"IsDockedUIMode:true", "AppWindowX:100", "AppWindowY:80", "AppWindowWidth:600",
                                    "AppWindowHeight:400", "AppWindowMaximized:false"});
        CMOXDocWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.pos(), QPoint(100, 80));
        window.showMaximized();
        QTRY_VERIFY(window.isMaximized() && window.pos() != QPoint(100, 80));
        const QPoint place = window.pos();
        QVERIFY(window.SetSavedOptions());
        const QStringList saved = mainwintest::ReadSettings();
        QVERIFY2(saved.contains(QStringLiteral("AppWindowX:%1").arg(place.x())), qPrintable(saved.join("|")));
        QVERIFY2(saved.contains(QStringLiteral("AppWindowY:%1").arg(place.y())), qPrintable(saved.join("|")));
        QVERIFY(saved.contains(QStringLiteral("AppWindowWidth:600")));
        QVERIFY(saved.contains(QStringLiteral("AppWindowHeight:400")));
        QVERIFY(saved.contains(QStringLiteral("AppWindowMaximized:true")));
    }

    // A source view saved at a place and size that a smaller window area
    // or screen cannot hold comes back inside it: moved in when it would
    // hang past an edge, cut to the area when it is larger.
    void aWindowSavedOutsideTheAreaComesBackInsideIt_data() {
        QTest::addColumn<bool>("docked");
        QTest::addColumn<QRect>("saved");
        for (bool docked : {true, false}) {
            const QString mode = docked ? "docked, " : "top-level, ";
            QTest::newRow(qPrintable(mode + "past the right and bottom edges")) << docked << QRect(700, 500, 420, 300);
            QTest::newRow(qPrintable(mode + "larger than the area")) << docked << QRect(-40, -30, 5000, 4000);
        }
    }
    void aWindowSavedOutsideTheAreaComesBackInsideIt() {
        QFETCH(bool, docked);
        QFETCH(QRect, saved);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a"}), server.error().c_str());
        const auto key = [](const char* suffix, int value) {
            return QStringLiteral("Serv-devserver-Win0-%1:%2").arg(QLatin1String(suffix)).arg(value);
        };
        QStringList layout{QStringLiteral("Serv-devserver-OpenWindows:1"), QStringLiteral("Serv-devserver-Win0-Type:SourceView"),
                           QStringLiteral("Serv-devserver-Win0-WindowMaximized:false"),
                           key("WindowX", saved.x()),          key("WindowY", saved.y()),
                           key("WindowWidth", saved.width()),  key("WindowHeight", saved.height())};
        mainwintest::SaveServer(server.port(), "demo", "demo", true, layout);
        if (!docked) {
            QStringList settings = mainwintest::ReadSettings();
            settings.removeAll(QStringLiteral("IsDockedUIMode:true"));
            mainwintest::WriteSettings(settings);
        }
        // Shown, as the client is before its first login.
        CMOXDocWindow window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(LogIn(window));
        const QList<CMOXSourceView*> views = SourceViews(window);
        QCOMPARE(views.size(), 1);
        QWidget* frame = views.front()->GetGeometryWidget();
        QCOMPARE(frame->isMaximized(), false);
        QRect area;
        if (docked) {
            QCOMPARE(frame == views.front(), false);
            area = frame->parentWidget()->rect();
        } else {
            window.GetAvailableGeometryForWindow(views.front(), area);
        }
        const QRect now = docked ? frame->geometry() : frame->frameGeometry();
        QVERIFY2(area.contains(now), qPrintable(QStringLiteral("%1,%2 %3x%4 outside %5,%6 %7x%8")
                                                    .arg(now.x()).arg(now.y()).arg(now.width()).arg(now.height())
                                                    .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())));
    }

    // A saved window's placement stays in force for the windows after it
    // whose own keys are absent; a key of their own replaces it.
    void aWindowWithoutPlacementKeysReopensAsTheOneBefore_data() {
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("no keys") << QStringList() << false << QRect(10, 20, 400, 200);
        QTest::newRow("maximized of its own") << QStringList{QStringLiteral("WindowMaximized:true")} << true
                                             << QRect();
        QTest::newRow("a place of its own")
            << QStringList{QStringLiteral("WindowX:30"), QStringLiteral("WindowY:40")} << false
            << QRect(30, 40, 400, 200);
    }
    void aWindowWithoutPlacementKeysReopensAsTheOneBefore() {
        QFETCH(QStringList, second);
        QFETCH(bool, maximized);
        QFETCH(QRect, rect);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a"}), server.error().c_str());
        QStringList layout{QStringLiteral("Serv-devserver-OpenWindows:2"),
                           QStringLiteral("Serv-devserver-Win0-Type:SourceView"),
                           QStringLiteral("Serv-devserver-Win0-WindowMaximized:false"),
                           QStringLiteral("Serv-devserver-Win0-WindowMinimized:false"),
                           QStringLiteral("Serv-devserver-Win0-WindowX:10"),
                           QStringLiteral("Serv-devserver-Win0-WindowY:20"),
                           QStringLiteral("Serv-devserver-Win0-WindowWidth:400"),
                           QStringLiteral("Serv-devserver-Win0-WindowHeight:200"),
                           QStringLiteral("Serv-devserver-Win1-Type:SourceView"),
                           QStringLiteral("Serv-devserver-ActiveWindow:2")};
        for (const QString& key : second) layout << QStringLiteral("Serv-devserver-Win1-") + key;
        mainwintest::SaveServer(server.port(), "demo", "demo", true, layout);
        CMOXDocWindow window;
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(LogIn(window));
        const QList<CMOXSourceView*> views = SourceViews(window);
        QCOMPARE(views.size(), 2);
        QWidget* first = views[0]->GetGeometryWidget();
        QWidget* next = views[1]->GetGeometryWidget();
        QVERIFY(first != views[0] && next != views[1]);
        QCOMPARE(first->isMaximized(), false);
        QCOMPARE(first->geometry(), QRect(10, 20, 400, 200));
        QCOMPARE(next->isMaximized(), maximized);
        if (!maximized) QCOMPARE(next->geometry(), rect);
    }

    // Top-level mode: File > Exit, chosen from the menus' window, saves the
    // two source views it then closes (their places, the one the user left
    // for the menus as the active one), and the next start opens them
    // again there, the same one active: the save when the main window
    // closes, with the windows gone, leaves that layout as Exit saved it.
    void aTopLevelExitKeepsTheWindowsItCloses() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a", "--line",
                                                   "file Demo/src/s.txt text 1 0 s"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, {QStringLiteral("IsDockedUIMode:false")});
        const auto start = [](CMOXDocWindow& window) {
            if (window.IsDockedUIMode()) return false;
            MOXShowTopLevelModeMainWindow(window);
            mainwintest::ModalAnswerer login;
            return window.InitAfterShow() && window.IsLoggedIn() && login.messages().isEmpty();
        };
        // Inside the offscreen platform's screen (800 by 600), and no
        // smaller than the views may be.
        const QRect places[] = {QRect(4, 30, 790, 400), QRect(6, 180, 790, 380)};
        {
            CMOXDocWindow window;
            QVERIFY(start(window));
            QCOMPARE(SourceViews(window).size(), 1);
            window.GetActions().actionViewSourceTree->trigger();
            const QList<CMOXSourceView*> views = SourceViews(window);
            QCOMPARE(views.size(), 2);
            views[1]->SetDefaultRepositorySelection(CZQString("Demo/src"), true);
            QTRY_COMPARE_WITH_TIMEOUT(Repository(views[1]), QStringLiteral("Demo/src"), 20000);
            for (int n = 0; n < 2; ++n) {
                views[n]->setGeometry(places[n]);
                QCOMPARE(views[n]->geometry(), places[n]);
            }
            views[1]->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(views[1]));
            // File > Exit from the menus' window.
            static_cast<QWidget&>(window).activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            window.GetActions().actionExit->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const QStringList saved = mainwintest::ReadSettings();
        for (const QString& line :
             {QStringLiteral("Serv-devserver-OpenWindows:2"), QStringLiteral("Serv-devserver-ActiveWindow:2"),
              QStringLiteral("Serv-devserver-Win0-Type:SourceView"), QStringLiteral("Serv-devserver-Win1-Type:SourceView"),
              QStringLiteral("Serv-devserver-Win1-DefaultRepo:Demo/src"), QStringLiteral("Serv-devserver-Win1-WindowX:6"),
              QStringLiteral("Serv-devserver-Win1-WindowY:180")})
            QVERIFY2(saved.contains(line), qPrintable(line));

        CMOXDocWindow again;
        QVERIFY(start(again));
        const QList<CMOXSourceView*> views = SourceViews(again);
        QCOMPARE(views.size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(Repository(views[0]), QStringLiteral("Demo"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(Repository(views[1]), QStringLiteral("Demo/src"), 20000);
        for (int n = 0; n < 2; ++n) {
            QVERIFY(views[n]->isWindow());
            QCOMPARE(views[n]->geometry(), places[n]);
        }
        QCOMPARE(again.GetActiveSourceViewWindow(), views[1]);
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
