// Maximized and minimized document windows, from the commands of a main
// window logged in to the devserver. Docked, a window opened while the
// active one is maximized opens maximized over the whole window area, and
// closing it gives the area back to the maximized one below; the Window
// menu shows a minimized window it lists again; the switch to the
// top-level mode makes a maximized sub-window a window where it stood, as
// large as the area, not a maximized window.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>
#include <functional>
#include <memory>

#include "gui/admin/findinfiles/CMOXFindInFilesWindow.h"
#include "gui/admin/users/CMOXSecurityGroupView.h"
#include "gui/admin/users/CMOXUserView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/mainframe/MOXMenuWindow.h"
#include "support/DevServer.h"
#include "support/qt/DocumentWindowTest.h"
#include "support/qt/MainWindowTest.h"
#include "support/qt/QtTestMain.h"

namespace {

// The devserver and a main window in the mode, logged in to it and shown
// as the client shows it, with the source view of Demo that the login
// reopens as it was left: maximized or not.
struct Session {
    tmoxtest::DevServer server;
    std::unique_ptr<CMOXDocWindow> window;
    CMOXSourceView* view = nullptr;

    // size: the main window's, at the screen's top-left corner.
    Session(bool docked, bool maximized, const QSize& size = QSize(960, 600)) {
        if (!mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 alpha"})) return;
        const QString win = QStringLiteral("Serv-devserver-Win0-");
        mainwintest::SaveServer(server.port(), "demo", "demo", true,
                                {QStringLiteral("Serv-devserver-OpenWindows:1"),
                                 QStringLiteral("Serv-devserver-ActiveWindow:1"), win + "Type:SourceView",
                                 win + "DefaultBranch:Demo/Demo", win + "DefaultRepo:Demo", win + "WindowX:30",
                                 win + "WindowY:30", win + "WindowWidth:700", win + "WindowHeight:300",
                                 win + "WindowMinimized:false",
                                 win + "WindowMaximized:" + (maximized ? "true" : "false")});
        if (!docked) {
            QStringList settings = mainwintest::ReadSettings();
            settings.removeAll(QStringLiteral("IsDockedUIMode:true"));
            mainwintest::WriteSettings(settings << QStringLiteral("IsDockedUIMode:false"));
        }
        // No window's layout left by an earlier test.
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        window = std::make_unique<CMOXDocWindow>();
        window->setGeometry(QRect(QPoint(0, 0), size));
        if (docked)
            window->show();
        else
            MOXShowTopLevelModeMainWindow(*window);
        if (!QTest::qWaitForWindowExposed(window.get())) return;
        mainwintest::ModalAnswerer login;
        if (!window->InitAfterShow() || !window->IsLoggedIn()) return;
        const QList<QWidget*> windows = window->GetWindowList();
        auto* opened = windows.size() == 1 ? qobject_cast<CMOXSourceView*>(windows.front()) : nullptr;
        if (!opened || !QTest::qWaitFor([&] { return opened->GetCurrentRepositoryProjectPath() == "Demo"; }, 20000))
            return;
        view = opened;
    }

    QMdiArea& Area() const { return *window->GetMDIArea(); }
    CMOXActions& Actions() const { return window->GetActions(); }

    // The window a command opened: the one listed now that was not before.
    CVRMDIWindow* Open(const std::function<void()>& command) {
        const QList<QWidget*> before = window->GetWindowList();
        command();
        for (QWidget* widget : window->GetWindowList())
            if (!before.contains(widget)) return qobject_cast<CVRMDIWindow*>(widget);
        return nullptr;
    }

    // The Window menu as it shows, and its entry of that text.
    QAction* WindowMenuEntry(const QString& text) const {
        QMenu* menu = nullptr;
        for (QAction* entry : window->menuBar()->actions())
            if (entry->text() == QStringLiteral("&Window")) menu = entry->menu();
        if (!menu) return nullptr;
        emit menu->aboutToShow();
        for (QAction* entry : menu->actions())
            if (entry->text() == text) return entry;
        return nullptr;
    }
};

QMdiSubWindow* SubOf(QWidget* window) {
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

// Maximized over the whole area, the active one.
bool CoversTheArea(QMdiArea& area, QWidget* window, QString& seen) {
    QMdiSubWindow* sub = SubOf(window);
    if (!sub) {
        seen = QStringLiteral("not in a sub-window");
        return false;
    }
    seen = QStringLiteral("maximized %1 at %2,%3 %4x%5, area %6x%7, active %8")
               .arg(sub->isMaximized())
               .arg(sub->x())
               .arg(sub->y())
               .arg(sub->width())
               .arg(sub->height())
               .arg(area.viewport()->width())
               .arg(area.viewport()->height())
               .arg(area.activeSubWindow() == sub);
    return sub->isMaximized() && sub->geometry() == area.viewport()->rect() && area.activeSubWindow() == sub;
}

}  // namespace

class CMOXDocWindowMaximizedTest : public QObject {
    Q_OBJECT

private slots:
    // As the program's start registers them.
    void init() {
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_UserListWindow, &CMOXUserView::Make);
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_SecurityGroupListWindow, &CMOXSecurityGroupView::Make);
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_ShelfListWindow, &CMOXDocWindow::MakeShelvesWindow);
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_FindInFilesWindow, &CMOXFindInFilesWindow::Make);
    }
    void cleanup() {
        for (MOXDialogType kind : {kMOXDialogType_UserListWindow, kMOXDialogType_SecurityGroupListWindow,
                                   kMOXDialogType_ShelfListWindow, kMOXDialogType_FindInFilesWindow})
            CMOXDocWindow::RegisterWindowMaker(kind, {});
    }

    // Docked, the source view reopened maximized: each command's new window
    // opens maximized over the whole area (a second time too, with the
    // layout its first one left); closed, it gives the area back to the
    // source view, maximized and active again.
    void newWindowsOpenWholeBesideAMaximizedOne_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("times");
        for (const char* command :
             {"Users", "Security Groups", "New Source Tree", "Shelves", "Code Reviews", "Find in Files"})
            QTest::newRow(command) << command << 1;
        QTest::newRow("Users, opened again") << "Users" << 2;
        QTest::newRow("Security Groups, opened again") << "Security Groups" << 2;
    }
    void newWindowsOpenWholeBesideAMaximizedOne() {
        QFETCH(QString, command);
        QFETCH(int, times);
        // Wider than the new windows' own width.
        Session session(true, true, QSize(1250, 600));
        QVERIFY(session.view);
        QString seen;
        QTRY_VERIFY2(CoversTheArea(session.Area(), session.view, seen), qPrintable(seen));
        QVERIFY(mainwintest::SelectFile(*session.view, "a.txt"));
        CMOXActions& actions = session.Actions();
        const QMap<QString, QAction*> commands{{"Users", actions.actionUsers->m_pMenuAction},
                                               {"Security Groups", actions.actionSecurityGroups->m_pMenuAction},
                                               {"New Source Tree", actions.actionViewSourceTree},
                                               {"Shelves", actions.actionViewShelves->m_pMenuAction},
                                               {"Code Reviews", actions.actionViewCodeReviews->m_pMenuAction},
                                               {"Find in Files", actions.actionViewFindInFiles->m_pMenuAction}};
        QAction* action = commands.value(command);
        QVERIFY(action);
        mainwintest::ModalAnswerer answers;
        for (int time = 1; time <= times; ++time) {
            QTRY_VERIFY(action->isEnabled());
            CVRMDIWindow* opened = session.Open([&] { action->trigger(); });
            QVERIFY2(opened, qPrintable(answers.messages().join("|")));
            QCoreApplication::processEvents();
            QVERIFY2(CoversTheArea(session.Area(), opened, seen), qPrintable(QString("%1: %2").arg(time).arg(seen)));
            opened->close();
            mainwintest::DeleteClosedWindows();
            QCOMPARE(session.window->GetWindowList(), QList<QWidget*>{session.view});
            QTRY_VERIFY2(CoversTheArea(session.Area(), session.view, seen), qPrintable(seen));
        }
        QCOMPARE(answers.messages(), QStringList());
    }

    // Window > Minimize, then the window's own entry of the Window menu: it
    // is shown again and is the window the user works in; beside another
    // window that is not maximized it comes back as it was, not maximized.
    void theWindowMenuShowsAMinimizedWindowAgain_data() {
        QTest::addColumn<bool>("docked");
        QTest::addColumn<bool>("besideUsers");
        QTest::newRow("docked") << true << false;
        QTest::newRow("docked, beside the Users window") << true << true;
        QTest::newRow("top-level") << false << false;
    }
    void theWindowMenuShowsAMinimizedWindowAgain() {
        QFETCH(bool, docked);
        QFETCH(bool, besideUsers);
        Session session(docked, false);
        QVERIFY(session.view);
        CMOXActions& actions = session.Actions();
        CVRMDIWindow* users = nullptr;
        if (besideUsers) {
            users = session.Open([&] { actions.actionUsers->m_pMenuAction->trigger(); });
            QVERIFY(users);
            session.Area().setActiveSubWindow(SubOf(session.view));
        }
        QWidget* frame = session.view->GetGeometryWidget();
        if (!docked) {
            session.view->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(session.view));
        }
        QCOMPARE(session.window->GetActiveView(), session.view);
        actions.actionWindowMinimize->trigger();
        QTRY_VERIFY(frame->isMinimized());
        if (besideUsers) session.Area().setActiveSubWindow(SubOf(users));

        QAction* entry = session.WindowMenuEntry(QStringLiteral("&1 Source View - Demo"));
        QVERIFY(entry);
        entry->trigger();
        QTRY_VERIFY(!frame->isMinimized());
        QVERIFY(frame->isVisible());
        if (besideUsers) QVERIFY(!frame->isMaximized());
        if (docked)
            QTRY_COMPARE(session.Area().activeSubWindow(), SubOf(session.view));
        else
            QTRY_VERIFY(session.view->isActiveWindow());
        QTRY_COMPARE(session.window->GetActiveView(), session.view);
        entry = session.WindowMenuEntry(QStringLiteral("&1 Source View - Demo"));
        QVERIFY(entry && entry->isChecked());
    }

    // Docked to top-level with the source view maximized (by the user, or
    // reopened so): the view becomes a window at the place of its
    // sub-window, as large as the area was, and not maximized (nor made so
    // again by the state it was opened in); below the window of the menus
    // where they would cover it.
    void aMaximizedSubWindowBecomesAWindowOfTheAreasSize_data() {
        QTest::addColumn<bool>("reopenedMaximized");
        QTest::newRow("maximized by the user") << false;
        QTest::newRow("reopened maximized") << true;
    }
    void aMaximizedSubWindowBecomesAWindowOfTheAreasSize() {
        QFETCH(bool, reopenedMaximized);
        // Within the screen, so that a window of the area's size fits on it.
        Session session(true, reopenedMaximized, QSize(790, 560));
        QVERIFY(session.view);
        QMdiSubWindow* sub = SubOf(session.view);
        QVERIFY(sub);
        if (!reopenedMaximized) sub->showMaximized();
        QString seen;
        QTRY_VERIFY2(CoversTheArea(session.Area(), session.view, seen), qPrintable(seen));
        const QPoint place = sub->mapToGlobal(QPoint(0, 0));
        const QSize size = session.view->size();
        QCOMPARE(size, session.Area().viewport()->size());

        session.Actions().actionViewSemiSDI->trigger();
        QVERIFY(!session.window->IsDockedUIMode());
        CMOXSourceView* view = session.view;
        QVERIFY(view->isWindow() && view->isVisible());
        QVERIFY(!view->isMaximized());
        // As wide; at least as high (its own toolbar and status bar show now).
        QCOMPARE(view->width(), size.width());
        QVERIFY2(view->height() >= size.height() && view->height() < size.height() + 150,
                 qPrintable(QString::number(view->height())));
        QCOMPARE(view->frameGeometry().x(), place.x());
        const int belowTheMenus = session.window->frameGeometry().bottom() + 1;
        QCOMPARE(view->frameGeometry().y(), std::max(place.y(), belowTheMenus));
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowMaximizedTest)
#include "CMOXDocWindowMaximized_test.moc"
