// The main window's two window modes, switched from the View menu's SDI and
// MDI commands: every document window re-parented; docked again, maximized
// windows kept maximized and the others placed inside the window area;
// top-level, a maximized sub-window a window where it stood; full screen
// left before a switch; the toolbar commands on the window in force.
#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QtTest>
#include <functional>

#include "support/qt/DocumentWindowTest.h"
#include "support/qt/MainWindowTest.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/commands/CMOXQToolbarManager.h"
#include "gui/commands/CVRQToolbarCustomizeDlg.h"
#include "gui/commands/NativeWindowUtils.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/mainframe/CMOXDockWidget.h"
#include "gui/mainframe/MOXMenuWindow.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using mainwintest::TestWindow;

void Settings(bool docked) {
    mainwintest::WriteSettings({docked ? QStringLiteral("IsDockedUIMode:true") : QStringLiteral("IsDockedUIMode:false")});
}

// The top-level mode's main window where the menus live in the window, as
// on this desktop: its menus (and toolbar and status bar) stay, its window
// area goes, and the command that docks the windows again is on its menus.
bool ShowsOnlyItsMenus(CMOXDocWindow& main) {
    if (!MOXMenusLiveInTheWindow(main)) return !main.isVisible();
    std::function<bool(const QList<QAction*>&)> offers = [&](const QList<QAction*>& entries) {
        for (QAction* entry : entries) {
            if (entry == main.GetActions().actionViewMDI) return entry->isEnabled();
            if (entry->menu() && offers(entry->menu()->actions())) return true;
        }
        return false;
    };
    const bool dockOffered = offers(main.menuBar()->actions());
    return main.isVisible() && main.menuBar()->isVisible() && main.GetMDIArea()->isHidden() && dockOffered &&
           main.height() < 300;
}

QList<QWidget*> SubWindowContents(CMOXDocWindow& main) {
    QList<QWidget*> contents;
    for (QMdiSubWindow* sub : main.GetMDIArea()->subWindowList(QMdiArea::CreationOrder)) contents << sub->widget();
    return contents;
}

}  // namespace

class CMOXDocWindowModesTest : public QObject {
    Q_OBJECT

private slots:
    // Where a window coming back into the area lands.
    void placementInTheArea() {
        const QSize area(800, 600);
        const struct {
            const char* name;
            QPoint offset;
            QSize size;
            QPoint placed;
        } rows[] = {
            {"inside", {30, 40}, {300, 200}, {30, 40}},
            {"left of the area", {-50, 40}, {300, 200}, {0, 40}},
            {"above the area", {30, -60}, {300, 200}, {30, 0}},
            {"left of and above", {-1, -1}, {300, 200}, {0, 0}},
            {"wider than the width left", {600, 10}, {300, 200}, {500, 10}},
            {"ending at the right edge", {500, 10}, {300, 200}, {500, 10}},
            {"one past the right edge", {501, 10}, {300, 200}, {500, 10}},
            {"taller than the height left", {10, 500}, {300, 200}, {10, 400}},
            {"wider than the area", {10, 10}, {900, 200}, {-100, 10}},
        };
        for (const auto& row : rows)
            QVERIFY2(CMOXDocWindow::MOXPlaceInArea(row.offset, row.size, row.size, area) == row.placed, row.name);
    }

    // Docked to top-level and back through the commands: the windows in
    // creation order, parentless and none maximized while top-level (the
    // maximized sub-window too), the main window hidden; the command of the
    // mode in force keeps its mark and changes nothing.
    void switchesThroughTheCommands() {
        Settings(true);
        CMOXDocWindow main;
        main.show();
        CMOXActions& actions = main.GetActions();
        QVERIFY(actions.actionViewSemiSDI->isEnabled() && actions.actionViewMDI->isEnabled());
        auto* first = new TestWindow(main.GetMDIArea()->viewport(), &main, kMOXDialogType_PreviewView, "first");
        first->show();
        auto* second = new TestWindow(main.GetMDIArea()->viewport(), &main, kMOXDialogType_PreviewView, "second");
        second->show();
        qobject_cast<QMdiSubWindow*>(second->parentWidget())->showMaximized();

        actions.actionViewMDI->trigger();  // already docked
        QVERIFY(main.IsDockedUIMode());
        QVERIFY(actions.actionViewMDI->isChecked() && !actions.actionViewSemiSDI->isChecked());

        const QSize docked = main.size();
        actions.actionViewSemiSDI->trigger();
        QVERIFY(!main.IsDockedUIMode());
        QVERIFY(ShowsOnlyItsMenus(main));
        QCOMPARE(main.GetTopLevelWindows(), (QList<QWidget*>{first, second}));
        QVERIFY(main.GetMDIArea()->subWindowList().isEmpty());
        for (QWidget* window : {static_cast<QWidget*>(first), static_cast<QWidget*>(second)}) {
            QVERIFY(!window->parentWidget());
            QVERIFY(window->isVisible());
            // The maximized sub-window too is a window where it stood.
            QVERIFY(!window->isMaximized());
        }
        QVERIFY(actions.actionViewSemiSDI->isChecked());
        QCOMPARE(main.GetWindowList().size(), 2);

        actions.actionViewSemiSDI->trigger();  // already top-level
        QVERIFY(!main.IsDockedUIMode());
        QVERIFY(actions.actionViewSemiSDI->isChecked() && !actions.actionViewMDI->isChecked());
        QCOMPARE(main.GetTopLevelWindows().size(), 2);

        actions.actionViewMDI->trigger();
        QVERIFY(main.IsDockedUIMode());
        QVERIFY(main.isVisible() && main.GetMDIArea()->isVisible());
        QCOMPARE(main.size(), docked);
        QCOMPARE(SubWindowContents(main), (QList<QWidget*>{first, second}));
        QVERIFY(!qobject_cast<QMdiSubWindow*>(second->parentWidget())->isMaximized());
        QVERIFY(!qobject_cast<QMdiSubWindow*>(first->parentWidget())->isMaximized());
        QVERIFY(actions.actionViewMDI->isChecked());
        // Closing still works after the trip.
        first->close();
        mainwintest::DeleteClosedWindows();
        QCOMPARE(main.GetWindowList(), (QList<QWidget*>{second}));
    }

    // Top-level, the keyboard reaches the menus from a document window and
    // from the Information window (its Activity Log): Alt and a menu's
    // letter open that menu of the menu window, F10 the first; docked
    // again, the menu bar answers them itself (no second shortcut to make
    // them ambiguous).
    void topLevelWindowsReachTheMenusFromTheKeyboard() {
        Settings(true);
        CMOXDocWindow main;
        main.show();
        auto* window = new TestWindow(main.GetMDIArea()->viewport(), &main, kMOXDialogType_PreviewView, "first");
        auto* field = new QLineEdit(window);
        window->setCentralWidget(field);
        window->show();
        main.GetActions().actionViewSemiSDI->trigger();
        QVERIFY(!main.IsDockedUIMode());
        CMOXDockWidget* information = main.GetInformationWindow();
        QVERIFY(information && information->isWindow());
        if (!main.IsShowingActivityLog()) main.GetActions().actionViewActivityLog->trigger();
        QTRY_VERIFY(information->isVisible());
        QAction* viewMenu = nullptr;
        for (QAction* menu : main.menuBar()->actions())
            if (menu->text() == QStringLiteral("&View")) viewMenu = menu;
        QVERIFY(viewMenu);
        const struct {
            QWidget* window;
            QWidget* focus;
        } windows[] = {{window, field}, {information, information->findChild<CMOXActivityLog*>()}};
        const struct {
            QKeySequence keys;
            QAction* menu;
        } rows[] = {{QKeySequence(Qt::ALT | Qt::Key_V), viewMenu},
                    {QKeySequence(Qt::Key_F10), main.menuBar()->actions().first()}};
        for (const auto& at : windows) {
            QVERIFY(at.focus);
            for (const auto& row : rows) {
                at.window->activateWindow();
                at.focus->setFocus();
                QTRY_VERIFY(at.window->isActiveWindow());
                QTest::keySequence(at.window, row.keys);
                QTRY_COMPARE(main.menuBar()->activeAction(), row.menu);
                QVERIFY(row.menu->menu()->isVisible());
                QCOMPARE(field->text(), QString());
                row.menu->menu()->close();
                QTRY_VERIFY(!row.menu->menu()->isVisible());
            }
        }
        main.GetActions().actionViewMDI->trigger();
        QVERIFY(main.IsDockedUIMode());
        QCOMPARE(window->findChildren<QShortcut*>().size(), 0);
        QCOMPARE(information->findChildren<QShortcut*>().size(), 0);
    }

    // Without document windows: the main window shows only its menus, the
    // list stays empty.
    void topLevelWithoutWindows() {
        Settings(true);
        CMOXDocWindow main;
        main.show();
        main.GetActions().actionViewSemiSDI->trigger();
        QVERIFY(ShowsOnlyItsMenus(main));
        QVERIFY(main.GetTopLevelWindows().isEmpty());
        main.GetActions().actionViewMDI->trigger();
        QVERIFY(main.isVisible());
        QVERIFY(main.GetMDIArea()->subWindowList().isEmpty());
    }

    // Started with the top-level mode saved: the menus are there, and
    // docking from them brings the window area back at the saved size.
    void startedTopLevelTheMenusAreInReach() {
        Settings(false);
        CMOXDocWindow main;
        QVERIFY(!main.IsDockedUIMode());
        MOXShowTopLevelModeMainWindow(main);
        QVERIFY(ShowsOnlyItsMenus(main));
        QVERIFY(main.GetActions().actionViewSemiSDI->isChecked());
        main.GetActions().actionViewMDI->trigger();
        QVERIFY(main.IsDockedUIMode());
        QVERIFY(main.isVisible() && main.GetMDIArea()->isVisible());
        QVERIFY(main.height() >= 375);
    }

    // Docked to top-level: the window of the menus shrinks to its bars, and
    // no window of its own lies over them (a window at the area's top
    // moves below them); the Information window stands where its pane was
    // on the screen. Exit then saves the top-level mode (the Information
    // window with no dock area), and after a new start docking floats the
    // pane where its window was.
    void noWindowOverTheMenusAndThePaneFloatsWhereItsWindowWas() {
        mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true"),
                                    QStringLiteral("ShowActivityLog:true"), QStringLiteral("AppWindowX:40"),
                                    QStringLiteral("AppWindowY:30"), QStringLiteral("AppWindowWidth:900"),
                                    QStringLiteral("AppWindowHeight:700")});
        QRect left;
        {
            CMOXDocWindow main;
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            auto* window =
                new TestWindow(main.GetMDIArea()->viewport(), &main, kMOXDialogType_PreviewView, "top");
            window->resize(300, 150);
            window->show();
            qobject_cast<QMdiSubWindow*>(window->parentWidget())->move(0, 0);
            CMOXDockWidget* info = main.GetInformationWindow();
            QVERIFY(info->GetContainer() && info->GetContainer()->isVisible());
            const QPoint pane = info->GetContainer()->mapToGlobal(QPoint(0, 0));
            main.GetActions().actionViewSemiSDI->trigger();
            QVERIFY(ShowsOnlyItsMenus(main));
            QVERIFY(info->isWindow() && info->isVisible());
            QCOMPARE(info->geometry().topLeft(), pane);
            for (QWidget* own : {static_cast<QWidget*>(window), static_cast<QWidget*>(info)})
                QVERIFY2(!own->frameGeometry().intersects(main.frameGeometry()),
                         qPrintable(QString("%1 at %2,%3 under the menus' bottom %4")
                                        .arg(own->windowTitle())
                                        .arg(own->frameGeometry().left())
                                        .arg(own->frameGeometry().top())
                                        .arg(main.frameGeometry().bottom())));
            left = info->geometry();
            main.GetActions().actionExit->trigger();
        }
        CMOXDocWindow main;
        QVERIFY(!main.IsDockedUIMode());
        MOXShowTopLevelModeMainWindow(main);
        main.GetActions().actionViewMDI->trigger();
        CMOXDockWidget* info = main.GetInformationWindow();
        QVERIFY(info->GetContainer() && info->GetContainer()->isVisible());
        QVERIFY(info->GetContainer()->isFloating());
        QCOMPARE(info->GetContainer()->geometry(), left);
    }

    // Top-level windows come back into the area at their place, moved in
    // where they stood left of, above or past it; a maximized one stays
    // maximized and is not moved.
    void windowsPlacedInTheArea() {
        const struct {
            const char* name;
            QPoint offset;  // from the area's top-left corner
            int width;
            bool maximized;
            QPoint placed;  // x -1: the area's width less the window's
        } rows[] = {
            {"inside", {30, 40}, 300, false, {30, 40}},
            {"left of the area", {-80, 40}, 300, false, {0, 40}},
            {"above the area", {30, -90}, 300, false, {30, 0}},
            // x set below: half the window past the right edge.
            {"wider than the width left", {-1, 10}, 300, false, {-1, 10}},
            {"maximized", {30, 40}, 300, true, {}},
        };
        for (const auto& row : rows) {
            Settings(true);
            CMOXDocWindow main;
            main.resize(900, 700);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            main.GetActions().actionViewSemiSDI->trigger();
            auto* window = new TestWindow(nullptr, &main, kMOXDialogType_PreviewView, row.name);
            window->resize(row.width, 150);
            QCOMPARE(main.GetTopLevelWindows(), QList<QWidget*>{window});
            window->show();
            // The area is where it was before the switch: the main window
            // keeps its geometry while hidden.
            const int areaWidth = main.GetMDIArea()->geometry().width();
            const QPoint origin = main.GetMDIArea()->mapToGlobal(QPoint(0, 0));
            QPoint offset = row.offset;
            if (offset.x() == -1) offset.setX(areaWidth - row.width / 2);
            if (row.maximized)
                window->showMaximized();
            else
                window->move(origin + offset);
            QVERIFY(QTest::qWaitFor([&] { return window->isMaximized() == row.maximized; }, 5000));
            main.GetActions().actionViewMDI->trigger();
            auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
            QVERIFY2(sub, row.name);
            QVERIFY2(sub->isMaximized() == row.maximized, row.name);
            if (row.maximized) continue;
            QPoint wanted = row.placed;
            if (wanted.x() == -1) wanted.setX(areaWidth - sub->width());
            QVERIFY2(sub->pos() == wanted, qPrintable(QString("%1: %2,%3 not %4,%5")
                                                         .arg(row.name)
                                                         .arg(sub->pos().x())
                                                         .arg(sub->pos().y())
                                                         .arg(wanted.x())
                                                         .arg(wanted.y())));
        }
    }

    // Full screen: the command toggles the main window docked; a switch to
    // top-level leaves it first.
    void fullScreenLeftBeforeTheSwitch() {
        Settings(true);
        CMOXDocWindow main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.GetActions().actionViewFullScreen->trigger();
        QVERIFY(QTest::qWaitFor([&] { return NativeWindowUtils::IsNSWindowFullScreen(&main); }, 5000));
        main.slotUpdateViewMenu();
        QCOMPARE(main.GetActions().actionViewFullScreen->text(), QString("Exit Full Screen"));
        main.GetActions().actionViewSemiSDI->trigger();
        QVERIFY(!NativeWindowUtils::IsNSWindowFullScreen(&main));
        QVERIFY(ShowsOnlyItsMenus(main));
        // Top-level without an active window: nothing to put in full screen.
        main.slotUpdateViewMenu();
        QCOMPARE(main.GetActions().actionViewFullScreen->text(), QString("Enter Full Screen"));
        QVERIFY(!main.GetActions().actionViewFullScreen->isEnabled());
    }

    // Hide Toolbar toggles the main window's toolbar; Customize Toolbar
    // opens the palette on it.
    void toolbarCommands() {
        Settings(true);
        CMOXDocWindow main;
        main.show();
        CMOXQToolbarManager* toolbars = main.GetToolbarManager();
        QVERIFY(toolbars);
        const bool shown = toolbars->IsToolbarShownInQMainWindow(&main);
        main.GetActions().actionToolbarHideShowMac->trigger();
        QCOMPARE(toolbars->IsToolbarShownInQMainWindow(&main), !shown);
        main.GetActions().actionToolbarHideShowMac->trigger();
        QCOMPARE(toolbars->IsToolbarShownInQMainWindow(&main), shown);
        bool palette = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CVRQToolbarCustomizeDlg>([&](CVRQToolbarCustomizeDlg& d) {
            palette = d.parentWidget() == &main || d.parentWidget()->window() == &main;
            d.reject();
        })});
        driver.Run([&] { main.GetActions().actionToolbarCustomizeMac->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY(palette);
    }

    // A toolbar hidden with Hide Toolbar in the docked window stays hidden
    // after a switch to top-level and back and at the next start: this
    // desktop's toolbar keeps no shown state of its own, the remembered flag
    // is all there is.
    void aHiddenToolbarStaysHidden() {
        mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true"), QStringLiteral("ShowMacToolbar:true")});
        {
            CMOXDocWindow main;
            main.show();
            CMOXQToolbarManager* toolbars = main.GetToolbarManager();
            QVERIFY(toolbars->IsToolbarShownInQMainWindow(&main));
            main.GetActions().actionToolbarHideShowMac->trigger();
            QVERIFY(!toolbars->IsToolbarShownInQMainWindow(&main));
            main.GetActions().actionViewSemiSDI->trigger();
            main.GetActions().actionViewMDI->trigger();
            QVERIFY(main.IsDockedUIMode());
            QVERIFY(!toolbars->IsToolbarShownInQMainWindow(&main));
            QVERIFY(main.SetSavedOptions());
        }
        QVERIFY(mainwintest::ReadSettings().contains(QStringLiteral("ShowMacToolbar:false")));
        CMOXDocWindow again;
        again.show();
        QVERIFY(!again.GetToolbarManager()->IsToolbarShownInQMainWindow(&again));
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowModesTest)
#include "CMOXDocWindowModes_test.moc"
