// The main window's document windows: opened once and found again, placed
// in the MDI area, listed and numbered in the Window menu, activated from
// it, closed together; the status bar's selection text and the kept copy of
// the last report.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>
#include <memory>

#include "support/qt/DocumentWindowTest.h"
#include "support/qt/MainWindowTest.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/commands/CMOXQToolbarManager.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/mainframe/CMOXDockWidget.h"
#include "records/CMOXReport.h"
#include "support/qt/QtTestMain.h"

namespace {

using mainwintest::TestWindow;

QStringList DockedSettings(bool docked) {
    return {docked ? QStringLiteral("IsDockedUIMode:true") : QStringLiteral("IsDockedUIMode:false")};
}

QMenu* WindowMenu(CMOXDocWindow& main) {
    for (QAction* action : main.menuBar()->actions())
        if (action->text() == QStringLiteral("&Window")) return action->menu();
    return nullptr;
}

// The Window menu's texts after it was rebuilt; a separator as "-",
// hidden entries left out.
QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible()) continue;
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

QAction* MenuEntry(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text) return action;
    return nullptr;
}

// Counts the close events each watched window receives.
class CloseCounter : public QObject {
public:
    explicit CloseCounter(QMap<QObject*, int>& closes) : m_closes(closes) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) ++m_closes[watched];
        return false;
    }

private:
    QMap<QObject*, int>& m_closes;
};

}  // namespace

class CMOXDocWindowWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { mainwintest::RegisterTestWindowMakers(); }

    // A second call finds the open window and brings it forward; each kind
    // refreshes the new and the found window as its opener says.
    void windowsOpenedOnceAndFoundAgain() {
        struct Row {
            const char* name;
            CVRMDIWindow* (CMOXDocWindow::*open)(bool, bool);
            CVRMDIWindow* (CMOXDocWindow::*find)();
            bool refresh;
            int refreshedNew;
            int refreshedFound;
        };
        const Row rows[] = {
            {"users", &CMOXDocWindow::ViewMOXUsers, &CMOXDocWindow::GetUserView, true, 1, 2},
            {"users, no refresh", &CMOXDocWindow::ViewMOXUsers, &CMOXDocWindow::GetUserView, false, 0, 0},
            {"groups", &CMOXDocWindow::ViewMOXSecurityGroups, &CMOXDocWindow::GetSecurityGroupView, true, 1,
             2},
            {"shelves", &CMOXDocWindow::ViewMOXShelves, &CMOXDocWindow::GetShelvesWindow, false, 1, 1},
            {"shelves, refresh", &CMOXDocWindow::ViewMOXShelves, &CMOXDocWindow::GetShelvesWindow, true, 1,
             2},
        };
        for (bool docked : {true, false}) {
            for (const Row& row : rows) {
                const QByteArray name = QByteArray(row.name) + (docked ? " docked" : " top-level");
                mainwintest::WriteSettings(DockedSettings(docked));
                CMOXDocWindow main;
                main.show();
                QVERIFY2(!(main.*row.find)(), name);
                CVRMDIWindow* first = (main.*row.open)(row.refresh, false);
                QVERIFY2(first, name);
                QCOMPARE(static_cast<TestWindow*>(first)->refreshes, row.refreshedNew);
                QVERIFY2((main.*row.find)() == first, name);
                QVERIFY2((main.*row.open)(row.refresh, false) == first, name);
                QCOMPARE(static_cast<TestWindow*>(first)->refreshes, row.refreshedFound);
                QCOMPARE(main.GetWindowList().size(), 1);
                QCOMPARE(first->GetGeometryWidget() != first, docked);
                main.slotactionWindowCloseAll();
            }
        }
        // A kind whose window class made none opens nothing.
        mainwintest::WriteSettings(DockedSettings(true));
        CMOXDocWindow main;
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_AnalyzeRiskWindow, {});
        QVERIFY(!main.ViewAnalyzeRisk());
        QVERIFY(main.GetWindowList().isEmpty());
        mainwintest::RegisterTestWindowMakers();
        QVERIFY(main.ViewAnalyzeRisk());
    }

    // Docked with the Information window below a maximized document window:
    // when the document window's content asks for more room (a pane grown
    // taller), the main window's least height follows, so that it cannot be
    // made too small to show both.
    void aMaximizedWindowsGrownContentRaisesTheMainWindowsLeastSize() {
        mainwintest::WriteSettings(DockedSettings(true));
        CMOXDocWindow main;
        main.resize(800, 600);
        main.show();
        CMOXDockWidget* info = main.GetInformationWindow();
        QVERIFY(info && info->isVisible());
        QCOMPARE(info->GetCurrentDockArea(), int(Qt::BottomDockWidgetArea));
        auto* window = new TestWindow(main.GetMDIArea()->viewport(), &main, kMOXDialogType_PreviewView);
        window->show();
        auto* sub = qobject_cast<QMdiSubWindow*>(window->GetGeometryWidget());
        QVERIFY(sub);
        main.GetMDIArea()->setActiveSubWindow(sub);
        sub->showMaximized();
        const auto wanted = [&] {
            const int content = sub->minimumSize().expandedTo(sub->minimumSizeHint()).height();
            return std::max(395, info->MinimumSizeHint().height() + content);
        };
        QTRY_COMPARE(main.minimumHeight(), wanted());
        const int before = main.minimumHeight();
        window->centralWidget()->setMinimumHeight(before + 100);
        QTRY_VERIFY(main.minimumHeight() > before + 100);
        QCOMPARE(main.minimumHeight(), wanted());
        QVERIFY(main.height() >= main.minimumHeight());
    }

    // Docked, a new window lands at (20, 20) in a sub-window that deletes
    // itself on close, maximized when the active one is; a minimized window
    // found again is shown maximized beside a maximized active window, or
    // when it is the active view itself, and normal otherwise.
    void dockedPlacement() {
        for (bool activeMaximized : {false, true}) {
            mainwintest::WriteSettings(DockedSettings(true));
            CMOXDocWindow main;
            main.show();
            auto* first = new TestWindow(main.GetMDIArea()->viewport(), &main, kMOXDialogType_PreviewView);
            first->show();
            QMdiSubWindow* firstSub = qobject_cast<QMdiSubWindow*>(first->GetGeometryWidget());
            QVERIFY(firstSub);
            QCOMPARE(firstSub->pos(), QPoint(20, 20));
            QVERIFY(firstSub->testAttribute(Qt::WA_DeleteOnClose));
            main.GetMDIArea()->setActiveSubWindow(firstSub);
            if (activeMaximized) firstSub->showMaximized();

            CVRMDIWindow* shelves = main.ViewMOXShelves(false, false);
            QVERIFY(shelves);
            QCOMPARE(shelves->GetGeometryWidget()->isMaximized(), activeMaximized);

            CVRMDIWindow* groups = main.ViewMOXSecurityGroups(false, false);
            groups->GetGeometryWidget()->showMinimized();
            main.GetMDIArea()->setActiveSubWindow(firstSub);
            if (activeMaximized) firstSub->showMaximized();
            QVERIFY(main.ViewMOXSecurityGroups(false, false) == groups);
            QVERIFY(!groups->GetGeometryWidget()->isMinimized());
            QCOMPARE(groups->GetGeometryWidget()->isMaximized(), activeMaximized);
            // Found again while it is itself the active view, minimized: maximized.
            auto* groupsSub = qobject_cast<QMdiSubWindow*>(groups->GetGeometryWidget());
            main.GetMDIArea()->setActiveSubWindow(groupsSub);
            groupsSub->showMinimized();
            QCOMPARE(main.GetActiveView(), groups);
            QVERIFY(main.ViewMOXSecurityGroups(false, false) == groups);
            QVERIFY(groupsSub->isMaximized());

            QPointer<QMdiSubWindow> watched(firstSub);
            first->close();
            mainwintest::DeleteClosedWindows();
            QVERIFY(!watched);
            QCOMPARE(main.GetWindowList().size(), 2);
        }
    }

    // Window > Cascade shows every window: each one's title bar below and
    // right of the one before, none maximized over the others.
    void cascadeShowsEveryWindow() {
        for (bool maximized : {false, true}) {
            mainwintest::WriteSettings(DockedSettings(true));
            CMOXDocWindow main;
            main.resize(1000, 800);
            main.show();
            QList<QMdiSubWindow*> frames;
            for (int i = 0; i < 2; ++i) {
                auto* window = new TestWindow(main.GetMDIArea()->viewport(), &main, kMOXDialogType_PreviewView);
                window->show();
                frames << qobject_cast<QMdiSubWindow*>(window->GetGeometryWidget());
                QVERIFY(frames.last());
            }
            main.GetMDIArea()->setActiveSubWindow(frames.last());
            if (maximized) frames.last()->showMaximized();
            main.GetActions().actionWindowCascade->trigger();
            QTRY_VERIFY(!frames[0]->isMaximized() && !frames[1]->isMaximized());
            QVERIFY(frames[0]->isVisible() && frames[1]->isVisible());
            QVERIFY2(frames[1]->y() > frames[0]->y() && frames[1]->x() > frames[0]->x(),
                     qPrintable(QString("%1,%2 %3,%4").arg(frames[0]->x()).arg(frames[0]->y())
                                    .arg(frames[1]->x()).arg(frames[1]->y())));
        }
    }

    // Window > Tile keeps every window whole inside the window area: two
    // windows at least 500 pixels wide side by side where they fit, one
    // above the other in an area too narrow for both (they were tiled
    // narrower than they can be, a source view then running past the right
    // edge); none overlaps another.
    void tileKeepsTheWindowsInTheArea() {
        const struct {
            int mainWidth;
            bool sideBySide;
        } rows[] = {{1300, true}, {760, false}};
        for (const auto& row : rows) {
            // The Information window at its least height leaves the area
            // its room.
            mainwintest::WriteSettings(DockedSettings(true) << QStringLiteral("InformationWindowGeometry:0,0,400,150,8"));
            CMOXDocWindow main;
            main.resize(row.mainWidth, 800);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            QMdiArea* area = main.GetMDIArea();
            QList<QMdiSubWindow*> frames;
            for (int i = 0; i < 2; ++i) {
                auto* window = new TestWindow(area->viewport(), &main, kMOXDialogType_PreviewView);
                window->setMinimumWidth(500);
                window->show();
                frames << qobject_cast<QMdiSubWindow*>(window->GetGeometryWidget());
                QVERIFY(frames.last());
                // The window's frame takes its least width, as a source view's does.
                QTRY_VERIFY(frames.last()->minimumSizeHint().width() >= 500 || frames.last()->minimumWidth() >= 500);
            }
            main.GetActions().actionWindowTile->trigger();
            const QRect room = area->viewport()->rect();
            const QString where = QStringLiteral("%1 wide: %2,%3 %4x%5 and %6,%7 %8x%9 in %10x%11")
                                      .arg(row.mainWidth)
                                      .arg(frames[0]->x()).arg(frames[0]->y()).arg(frames[0]->width()).arg(frames[0]->height())
                                      .arg(frames[1]->x()).arg(frames[1]->y()).arg(frames[1]->width()).arg(frames[1]->height())
                                      .arg(room.width()).arg(room.height());
            for (QMdiSubWindow* frame : frames) {
                QVERIFY2(room.contains(frame->geometry()), qPrintable(where));
                QVERIFY2(frame->width() >= frame->minimumSizeHint().width(), qPrintable(where));
            }
            QVERIFY2(!frames[0]->geometry().intersects(frames[1]->geometry()), qPrintable(where));
            QVERIFY2((frames[0]->y() == frames[1]->y()) == row.sideBySide, qPrintable(where));
            QTRY_VERIFY2(!area->horizontalScrollBar()->isVisible(), qPrintable(where));
        }
    }

    // Window > Tile with more windows than one row holds: five windows at
    // least 500 pixels wide go in two columns and three rows, every one
    // inside the area and none over another; three windows in one column,
    // each taller than a third of the area, overlap in order with every
    // title bar showing (each window starts below the title bar of the one
    // before) and all inside the area.
    void tileFitsMoreWindowsThanARowHolds() {
        const struct {
            const char* name;
            int mainWidth;
            int count;
            int leastHeight;  // 0: the window's own
            int columns;
            int rows;
        } rows[] = {
            {"five in two columns", 1300, 5, 0, 2, 3},
            {"three taller than their share", 760, 3, 400, 1, 3},
        };
        for (const auto& row : rows) {
            // The Information window at its least height leaves the area
            // its room.
            mainwintest::WriteSettings(DockedSettings(true) << QStringLiteral("InformationWindowGeometry:0,0,400,150,8"));
            CMOXDocWindow main;
            main.resize(row.mainWidth, 800);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            QMdiArea* area = main.GetMDIArea();
            QList<QMdiSubWindow*> frames;
            for (int i = 0; i < row.count; ++i) {
                auto* window = new TestWindow(area->viewport(), &main, kMOXDialogType_PreviewView);
                window->setMinimumWidth(500);
                if (row.leastHeight) window->setMinimumHeight(row.leastHeight);
                window->show();
                frames << qobject_cast<QMdiSubWindow*>(window->GetGeometryWidget());
                QVERIFY(frames.last());
                QTRY_VERIFY(frames.last()->minimumSizeHint().width() >= 500 || frames.last()->minimumWidth() >= 500);
            }
            const QRect room = area->viewport()->rect();
            // Taller than their share of the area, not than the area.
            if (row.leastHeight)
                QVERIFY2(row.leastHeight * row.count > room.height() && row.leastHeight < room.height(), row.name);
            main.GetActions().actionWindowTile->trigger();
            QStringList placed;
            for (QMdiSubWindow* frame : frames)
                placed << QStringLiteral("%1,%2 %3x%4")
                              .arg(frame->x()).arg(frame->y()).arg(frame->width()).arg(frame->height());
            const QString where = QStringLiteral("%1: %2 in %3x%4")
                                      .arg(row.name)
                                      .arg(placed.join(" | "))
                                      .arg(room.width())
                                      .arg(room.height());
            QSet<int> lefts, tops;
            for (QMdiSubWindow* frame : frames) {
                QVERIFY2(room.contains(frame->geometry()), qPrintable(where));
                QVERIFY2(frame->width() >= frame->minimumSizeHint().width(), qPrintable(where));
                lefts << frame->x();
                tops << frame->y();
            }
            QVERIFY2(lefts.size() == row.columns && tops.size() == row.rows, qPrintable(where));
            if (!row.leastHeight) {
                for (int i = 0; i < frames.size(); ++i)
                    for (int j = i + 1; j < frames.size(); ++j)
                        QVERIFY2(!frames[i]->geometry().intersects(frames[j]->geometry()), qPrintable(where));
            } else {
                for (int i = 1; i < frames.size(); ++i) {
                    const int titleBar =
                        frames[i - 1]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frames[i - 1]);
                    QVERIFY2(frames[i]->y() >= frames[i - 1]->y() + titleBar, qPrintable(where));
                }
            }
            QTRY_VERIFY2(!area->horizontalScrollBar()->isVisible() && !area->verticalScrollBar()->isVisible(),
                         qPrintable(where));
        }
    }

    // A window reopened from the saved layout takes the saved placement:
    // maximized before minimized, else normal at the saved rectangle.
    void savedPlacement() {
        const struct {
            const char* name;
            bool maximized;
            bool minimized;
            bool expectMaximized;
            bool expectMinimized;
        } rows[] = {
            {"maximized", true, true, true, false},
            {"minimized", false, true, false, true},
            {"rectangle", false, false, false, false},
        };
        const QRect rect(40, 30, 420, 260);
        for (const auto& row : rows) {
            mainwintest::WriteSettings(DockedSettings(true));
            CMOXDocWindow main;
            main.resize(1000, 800);
            main.show();
            main.GetRestorePlacement().maximized = row.maximized;
            main.GetRestorePlacement().minimized = row.minimized;
            main.GetRestorePlacement().rect = rect;
            CVRMDIWindow* users = main.ViewMOXUsers(false, true);
            QVERIFY2(users, row.name);
            QWidget* frame = users->GetGeometryWidget();
            QVERIFY2(frame->isMaximized() == row.expectMaximized, row.name);
            QVERIFY2(frame->isMinimized() == row.expectMinimized, row.name);
            if (!row.expectMaximized && !row.expectMinimized) QCOMPARE(frame->geometry(), rect);
        }
        // A separate window reopened maximized returns to the saved
        // rectangle when it leaves the maximized state.
        mainwintest::WriteSettings(DockedSettings(false));
        CMOXDocWindow main;
        main.show();
        main.GetRestorePlacement().maximized = true;
        main.GetRestorePlacement().minimized = false;
        main.GetRestorePlacement().rect = QRect(140, 130, 420, 260);
        CVRMDIWindow* users = main.ViewMOXUsers(false, true);
        QVERIFY(users);
        QCOMPARE(users->GetGeometryWidget(), static_cast<QWidget*>(users));
        QTRY_VERIFY(users->isMaximized());
        users->showNormal();
        QTRY_COMPARE(users->geometry(), QRect(140, 130, 420, 260));
    }

    // A window made by the main window shows itself by the show state its
    // creator gave it, docked (its sub-window takes the state) and as a
    // separate window; a rectangle past the area's edge is brought inside.
    void showStatesOfTheWindowsOwnShow() {
        const QRect rect(140, 130, 420, 260);
        const struct {
            const char* name;
            bool docked;
            int state;
            QRect given, expected;  // expected: the frame's geometry, when shown normally
            bool maximized, minimized;
        } rows[] = {
            {"docked, normal", true, CVRMDIWindow::kShowNormal, QRect(), QRect(), false, false},
            {"docked, maximized", true, CVRMDIWindow::kShowMaximized, rect, QRect(), true, false},
            {"docked, minimized", true, CVRMDIWindow::kShowMinimized, rect, QRect(), false, true},
            {"docked, rectangle", true, CVRMDIWindow::kShowSavedRect, rect, rect, false, false},
            {"docked, rectangle past the area", true, CVRMDIWindow::kShowSavedRect, QRect(5000, 5000, 420, 260),
             QRect(), false, false},
            {"separate, normal", false, CVRMDIWindow::kShowNormal, QRect(), QRect(), false, false},
            {"separate, maximized", false, CVRMDIWindow::kShowMaximized, rect, QRect(), true, false},
            {"separate, rectangle", false, CVRMDIWindow::kShowSavedRect, rect, rect, false, false},
        };
        for (const auto& row : rows) {
            mainwintest::WriteSettings(DockedSettings(row.docked));
            CMOXDocWindow main;
            main.resize(1000, 800);
            main.show();
            auto* window = new TestWindow(row.docked ? main.GetMDIArea()->viewport() : nullptr, &main,
                                          kMOXDialogType_PreviewView);
            window->SetShowState(row.state, row.given);
            window->show();
            QWidget* frame = window->GetGeometryWidget();
            QCOMPARE(frame != window, row.docked);
            QTRY_VERIFY2(frame->isVisible(), row.name);
            QTRY_VERIFY2(frame->isMaximized() == row.maximized, row.name);
            QVERIFY2(frame->isMinimized() == row.minimized, row.name);
            if (row.expected.isValid()) QTRY_COMPARE(frame->geometry(), row.expected);
            if (row.docked && !row.maximized && !row.minimized) {
                const QRect area = main.GetMDIArea()->viewport()->rect();
                QVERIFY2(area.contains(frame->geometry()), row.name);
            }
            if (!row.docked && row.maximized) {
                window->showNormal();
                QTRY_COMPARE(window->geometry(), rect);
            }
            window->close();
        }
    }

    // Entries numbered from 1 in creation order, a mnemonic only on 1 to 9,
    // the active one checked; no Tile and Cascade in top-level mode;
    // choosing an entry activates its window, and one whose window is gone
    // does nothing; the commands are enabled only while a window is open.
    void windowMenuNumbersAndActivates() {
        for (bool docked : {true, false}) {
            mainwintest::WriteSettings(DockedSettings(docked));
            CMOXDocWindow main;
            main.show();
            QMenu* menu = WindowMenu(main);
            QVERIFY(menu);
            main.slotUpdateWindowMenu();
            main.slotUpdateWindowMenuActionEnables();
            QStringList fixed{QStringLiteral("&Minimize"), QStringLiteral("-"),
                              QStringLiteral("Cl&ose\tCtrl+W"), QStringLiteral("Close &All"),
                              QStringLiteral("-")};
            if (docked) fixed << QStringLiteral("&Tile") << QStringLiteral("&Cascade") << QStringLiteral("-");
            fixed << QStringLiteral("Ne&xt") << QStringLiteral("Pre&vious");
            QCOMPARE(MenuTexts(menu), fixed);
            QVERIFY(!main.GetActions().actionWindowCloseAll->isEnabled());

            QList<TestWindow*> windows;
            for (int i = 1; i <= 12; ++i) {
                auto* window = new TestWindow(docked ? main.GetMDIArea()->viewport() : nullptr, &main,
                                              kMOXDialogType_PreviewView, QStringLiteral("W%1").arg(i));
                window->show();
                windows << window;
            }
            main.slotUpdateWindowMenuActionEnables();
            QVERIFY(main.GetActions().actionWindowCloseAll->isEnabled());
            QVERIFY(main.GetActions().actionWindowNext->isEnabled());

            main.slotSetActiveWindow(windows.at(2));
            main.slotUpdateWindowMenu();
            QStringList expected = fixed;
            if (docked) expected << QStringLiteral("-");
            for (int i = 1; i <= 12; ++i)
                expected << (i < 10 ? QStringLiteral("&%1 W%1").arg(i) : QStringLiteral("%1 W%1").arg(i));
            QCOMPARE(MenuTexts(menu), expected);
            if (docked) {
                QVERIFY(MenuEntry(menu, QStringLiteral("&3 W3"))->isChecked());
                QVERIFY(!MenuEntry(menu, QStringLiteral("&1 W1"))->isChecked());
                MenuEntry(menu, QStringLiteral("11 W11"))->trigger();
                QCOMPARE(main.GetMDIArea()->activeSubWindow()->widget(), windows.at(10));
                main.slotactionWindowNext();
                QCOMPARE(main.GetMDIArea()->activeSubWindow()->widget(), windows.at(11));
                main.slotactionWindowNext();
                QCOMPARE(main.GetMDIArea()->activeSubWindow()->widget(), windows.at(0));
                main.slotactionWindowPrevious();
                QCOMPARE(main.GetMDIArea()->activeSubWindow()->widget(), windows.at(11));
            }
            // An entry of the menu as it was built, its window closed and
            // deleted since: choosing it does nothing (it read the deleted
            // window).
            QAction* stale = MenuEntry(menu, QStringLiteral("&5 W5"));
            QVERIFY(stale);
            windows.at(4)->close();
            mainwintest::DeleteClosedWindows();
            stale->trigger();
            QVERIFY(!main.GetWindowList().isEmpty());
            main.slotactionWindowCloseAll();
            mainwintest::DeleteClosedWindows();
            main.slotUpdateWindowMenuActionEnables();
            QVERIFY(!main.GetActions().actionWindowCloseAll->isEnabled());
        }
    }

    // A dialog of the main window is centred on the main window when docked;
    // top-level, on the active document window.
    void dialogsCentreOnTheActiveWindowInTopLevelMode() {
        for (bool docked : {true, false}) {
            mainwintest::WriteSettings(DockedSettings(docked));
            CMOXDocWindow main;
            main.setGeometry(10, 10, 320, 260);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            auto* window = new TestWindow(docked ? main.GetMDIArea()->viewport() : nullptr, &main,
                                          kMOXDialogType_PreviewView);
            if (!docked) window->setGeometry(400, 300, 300, 200);
            window->show();
            window->activateWindow();
            if (!docked) QVERIFY(QTest::qWaitForWindowActive(window));
            CMOXDialog dialog(&main, &main);
            dialog.resize(100, 80);
            dialog.ResizeBeforeShow(CMOXDialog::kResizeRequested, CMOXDialog::kResizeRequested, 100, 80);
            const QWidget* reference = docked ? static_cast<QWidget*>(&main) : window;
            QVERIFY2((dialog.geometry().center() - reference->frameGeometry().center()).manhattanLength() <= 4,
                     qPrintable(QStringLiteral("docked %1: dialog at %2,%3").arg(docked).arg(dialog.x()).arg(dialog.y())));
            window->close();
            mainwintest::DeleteClosedWindows();
        }
    }

    // Top-level, Close All leaves the what's-new and news windows open, in
    // that order; docked, it closes them too. A full-screen window leaves
    // full screen before it closes.
    void closeAllKeepsNewsWindowsOnlyInTopLevelMode() {
        for (bool docked : {true, false}) {
            mainwintest::WriteSettings(DockedSettings(docked));
            CMOXDocWindow main;
            QWidget* parent = docked ? main.GetMDIArea()->viewport() : nullptr;
            QPointer<TestWindow> news(new TestWindow(parent, &main, kMOXDialogType_NewsAndInfoDlg));
            QPointer<TestWindow> users(new TestWindow(parent, &main, kMOXDialogType_UserListWindow));
            QPointer<TestWindow> whatsNew(new TestWindow(parent, &main, kMOXDialogType_WhatsNewDlg));
            QPointer<TestWindow> full(new TestWindow(parent, &main, kMOXDialogType_PreviewView));
            for (TestWindow* window : {news.data(), users.data(), whatsNew.data(), full.data()})
                window->show();
            if (!docked) full->showFullScreen();
            QCOMPARE(main.GetWindowList().size(), 4);
            QCOMPARE(main.GetWhatsNewDlg(), whatsNew.data());
            main.slotactionWindowCloseAll();
            if (!docked) QVERIFY(full && !full->isFullScreen());
            mainwintest::DeleteClosedWindows();
            QVERIFY(!users);
            QVERIFY(!full);
            if (docked) {
                QVERIFY(!news && !whatsNew);
                QVERIFY(main.GetWindowList().isEmpty());
            } else {
                QVERIFY(news && whatsNew);
                QCOMPARE(main.GetWindowList(), (QList<QWidget*>{whatsNew.data(), news.data()}));
                delete news;
                delete whatsNew;
            }
        }
    }

    // Closing the main window closes the source views. Docked, the other
    // windows stay until shut-down closes the window area's windows, each
    // closed once; top-level, where each is a window of its own, they close
    // with the main window.
    void closingTheMainWindowClosesTheSourceViews() {
        for (bool docked : {true, false}) {
            const QByteArray mode = docked ? "docked" : "top-level";
            mainwintest::WriteSettings(DockedSettings(docked));
            CMOXDocWindow main;
            if (docked) main.show();
            QWidget* parent = docked ? main.GetMDIArea()->viewport() : nullptr;
            QPointer<TestWindow> view(new TestWindow(parent, &main, kMOXDialogType_SourceView));
            QPointer<TestWindow> users(new TestWindow(parent, &main, kMOXDialogType_UserListWindow));
            QObject* const viewKey = view.data();
            QObject* const usersKey = users.data();
            QMap<QObject*, int> closes;
            CloseCounter counter(closes);
            for (TestWindow* window : {view.data(), users.data()}) {
                window->show();
                window->installEventFilter(&counter);
            }
            QVERIFY2(main.close(), mode);
            QCOMPARE(closes.value(viewKey), 1);
            QCOMPARE(closes.value(usersKey), docked ? 0 : 1);
            if (docked) {
                QVERIFY2(users && users->isVisibleTo(main.GetMDIArea()), mode);
                main.slotactionWindowCloseAll(true);
                QCOMPARE(closes.value(usersKey), 1);
            }
            mainwintest::DeleteClosedWindows();
            QVERIFY2(!view && !users, mode);
        }
    }

    // With no active window, the one open source view is the active source
    // view; with two there is none. The last active view outlives the
    // window's activation but not the window.
    void activeSourceView() {
        mainwintest::WriteSettings(DockedSettings(true));
        CMOXDocWindow main;
        QVERIFY(!main.GetActiveView());
        QVERIFY(!main.GetActiveSourceView());
        auto* view = new TestWindow(main.GetMDIArea()->viewport(), &main, kMOXDialogType_SourceView);
        QCOMPARE(main.GetAnySourceView(), view);
        main.GetMDIArea()->setActiveSubWindow(nullptr);
        QCOMPARE(main.GetActiveSourceView(), view);
        auto* second = new TestWindow(main.GetMDIArea()->viewport(), &main, kMOXDialogType_SourceView);
        QCOMPARE(main.GetAnySourceView(), view);
        QVERIFY(main.GetActiveView() == nullptr || main.GetActiveSourceView() == main.GetActiveView());
        main.GetMDIArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(second->GetGeometryWidget()));
        QCOMPARE(main.GetActiveView(), second);
        QCOMPARE(main.GetActiveSourceView(), second);
        QCOMPARE(main.GetActiveQMainWindow(), second);
        second->close();
        view->close();
        mainwintest::DeleteClosedWindows();
        QVERIFY(!main.GetActiveQMainWindow());
        QVERIFY(!main.GetActiveSourceView());
    }

    // Docked, the source views' own status bars go and the main window's
    // follows its flag; top-level, the source views' follow the flag. The
    // Window menu is rebuilt for the mode.
    void preparedForTheUIMode() {
        for (bool docked : {true, false}) {
            for (bool statusBarShown : {true, false}) {
                QStringList settings = DockedSettings(docked);
                settings << (statusBarShown ? QStringLiteral("ShowStatusbar:true")
                                            : QStringLiteral("ShowStatusbar:false"));
                mainwintest::WriteSettings(settings);
                CMOXDocWindow main;
                main.show();
                QSignalSpy sourceViewBars(&main, &CMOXDocWindow::signalShowSourceViewStatusBars);
                main.PrepareForUIChange(true);
                QCOMPARE(sourceViewBars.count(), 1);
                QCOMPARE(sourceViewBars.at(0).at(0).toBool(), !docked && statusBarShown);
                if (docked) QCOMPARE(main.statusBar()->isVisible(), statusBarShown);
                QCOMPARE(main.GetActions().actionViewMDI->isChecked(), docked);
                QCOMPARE(main.GetActions().actionViewSemiSDI->isChecked(), !docked);
                QCOMPARE(MenuTexts(WindowMenu(main)).contains(QStringLiteral("&Tile")), docked);
            }
        }
    }

    // Reading back only the application's geometry (as the user options
    // command does) leaves the window's other settings as they are now,
    // whatever the file says since.
    void geometryOnlyKeepsTheWindowsState() {
        for (bool docked : {true, false}) {
            mainwintest::WriteSettings(DockedSettings(docked) << QStringLiteral("ShowStatusbar:true")
                                                              << QStringLiteral("ShowActivityLog:true"));
            CMOXDocWindow main;
            mainwintest::WriteSettings(DockedSettings(!docked) << QStringLiteral("ShowStatusbar:false")
                                                               << QStringLiteral("ShowActivityLog:false"));
            QVERIFY(main.GetSavedOptions(true));
            QCOMPARE(main.IsDockedUIMode(), docked);
            QCOMPARE(main.IsShowingStatusbar(), true);
            QVERIFY(main.GetSavedOptions(false));
            QCOMPARE(main.IsDockedUIMode(), !docked);
            QCOMPARE(main.IsShowingStatusbar(), false);
        }
    }

    // Docked without windows of their own toolbar, the main window's
    // toolbar follows its flag; top-level (not initially), each source view
    // takes the main window's toolbar state.
    void toolbarsPreparedForTheUIMode() {
        for (bool toolbarShown : {true, false}) {
            mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true"),
                                        toolbarShown ? QStringLiteral("ShowMacToolbar:true")
                                                     : QStringLiteral("ShowMacToolbar:false")});
            CMOXDocWindow docked;
            docked.show();
            docked.GetToolbarManager()->ShowToolbarInQMainWindow(&docked, !toolbarShown);
            docked.PrepareForUIChange(true);
            QCOMPARE(docked.GetToolbarManager()->IsToolbarShownInQMainWindow(&docked), toolbarShown);

            mainwintest::WriteSettings(DockedSettings(false));
            CMOXDocWindow topLevel;
            auto* view = new TestWindow(nullptr, &topLevel, kMOXDialogType_SourceView);
            view->show();
            topLevel.GetToolbarManager()->ShowToolbarInQMainWindow(&topLevel, toolbarShown);
            topLevel.GetToolbarManager()->ShowToolbarInQMainWindow(view, !toolbarShown);
            topLevel.PrepareForUIChange(true);
            QCOMPARE(topLevel.GetToolbarManager()->IsToolbarShownInQMainWindow(view), !toolbarShown);
            topLevel.PrepareForUIChange(false);
            QCOMPARE(topLevel.GetToolbarManager()->IsToolbarShownInQMainWindow(view), toolbarShown);
            view->close();
        }
    }

    // Top-level, the active view is the document window holding the focus;
    // with the focus in a dialog that is no document window there is none,
    // and the last active view stands in for it.
    void topLevelActiveViewFollowsTheFocus() {
        mainwintest::WriteSettings(DockedSettings(false));
        CMOXDocWindow main;
        auto* view = new TestWindow(nullptr, &main, kMOXDialogType_SourceView);
        auto* field = new QLineEdit(view->centralWidget());
        view->show();
        QApplication::setActiveWindow(view);
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QCOMPARE(main.GetActiveView(), view);

        QDialog dialog;
        auto* other = new QLineEdit(&dialog);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        other->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), other);
        QVERIFY(!main.GetActiveView());
        QCOMPARE(main.GetActiveQMainWindow(), view);
        QCOMPARE(main.GetActiveSourceView(), view);
        view->close();
    }

    // The selection label shows the text; closing a source view clears it.
    void statusBarSelectionText() {
        mainwintest::WriteSettings(DockedSettings(true));
        CMOXDocWindow main;
        const QList<QLabel*> labels = main.statusBar()->findChildren<QLabel*>();
        auto* view = new TestWindow(main.GetMDIArea()->viewport(), &main, kMOXDialogType_SourceView);
        main.slotSetStatusSelectionText(QStringLiteral("3 files selected"));
        main.slotSetStatusWorkDirText(QStringLiteral("/home/ann/work"));
        QStringList texts;
        for (QLabel* label : labels) texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("3 files selected")));
        QVERIFY(texts.contains(QStringLiteral("/home/ann/work")));
        view->close();
        texts.clear();
        for (QLabel* label : labels) texts << label->text();
        QVERIFY(!texts.contains(QStringLiteral("3 files selected")));
        QVERIFY(!texts.contains(QStringLiteral("/home/ann/work")));
    }

    // Each Get hands out a copy of its own; none kept gives none.
    void lastReportRunCopies() {
        mainwintest::WriteSettings(DockedSettings(true));
        CMOXDocWindow main;
        QVERIFY(!main.GetCopyOfLastReportRun());
        CMOXHistoryReport report;
        report.m_strName = "Weekly";
        main.SaveCopyOfLastReportRun(&report);
        std::unique_ptr<CMOXReport> first(main.GetCopyOfLastReportRun());
        std::unique_ptr<CMOXReport> second(main.GetCopyOfLastReportRun());
        QVERIFY(first && second && first.get() != second.get());
        QCOMPARE(first->m_strName, CZQString("Weekly"));
        main.SaveCopyOfLastReportRun(nullptr);
        QVERIFY(!main.GetCopyOfLastReportRun());
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowWindowsTest)
#include "CMOXDocWindowWindows_test.moc"
