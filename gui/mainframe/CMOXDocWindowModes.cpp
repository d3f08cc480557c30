// The main window's two window modes and the View menu commands that depend
// on them. Docked, every document window is the content of a sub-window of
// the window area; top-level, each is a window of its own and the main
// window hides. A switch re-parents every document window: docked, the
// maximized ones stay maximized and the others are placed inside the area;
// top-level, each is a window where its sub-window stood, as large as it
// was there (a maximized one as large as the area). It never runs while a
// window is still leaving full screen (the wait for it always ends).
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>

#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXActionManager.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/commands/CMOXQToolbarManager.h"
#include "gui/commands/NativeWindowUtils.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/mainframe/CMOXDockWidget.h"
#include "gui/mainframe/MOXMenuWindow.h"

#include <QMenuBar>

namespace {

// The window's own minimum height, kept while it is the menu window.
constexpr const char* kDockedMinimumHeight = "tmoxDockedMinimumHeight";

}  // namespace

bool MOXMenusLiveInTheWindow(const QMainWindow& window) {
    return window.menuBar() && !window.menuBar()->isNativeMenuBar();
}

void MOXShowTopLevelModeMainWindow(CMOXDocWindow& window) {
    if (!MOXMenusLiveInTheWindow(window)) {
        window.hide();
        return;
    }
    if (QMdiArea* area = window.GetMDIArea()) area->hide();
    if (window.isMaximized() || window.isFullScreen()) window.showNormal();
    if (!window.property(kDockedMinimumHeight).isValid())
        window.setProperty(kDockedMinimumHeight, window.minimumHeight());
    window.setMinimumHeight(0);
    window.show();
    window.resize(window.width(), window.sizeHint().height());
}

namespace {

constexpr const char* kMenuReach = "tmoxMenuReach";

// Opens the menu in the menu window, which takes the keyboard.
void OpenMenu(CMOXDocWindow& menus, QAction* menu) {
    QMenuBar* bar = menus.menuBar();
    if (!bar || !menu || !menu->isVisible() || !menu->isEnabled()) return;
    menus.raise();
    menus.activateWindow();
    bar->setActiveAction(menu);
}

}  // namespace

void MOXReachMenusFrom(QWidget& window, CMOXDocWindow& menus) {
    QMenuBar* bar = menus.menuBar();
    if (!bar || !MOXMenusLiveInTheWindow(menus) || &window == &menus ||
        window.findChild<QShortcut*>(QLatin1String(kMenuReach), Qt::FindDirectChildrenOnly))
        return;
    const auto add = [&](const QKeySequence& keys, QAction* menu) {
        auto* shortcut = new QShortcut(keys, &window);
        shortcut->setObjectName(QLatin1String(kMenuReach));
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &menus, [&menus, menu] { OpenMenu(menus, menu); });
    };
    QAction* first = nullptr;
    for (QAction* menu : bar->actions()) {
        if (!menu->menu()) continue;
        if (!first) first = menu;
        const QKeySequence letter = QKeySequence::mnemonic(menu->text());
        if (!letter.isEmpty()) add(letter, menu);
    }
    if (first) add(QKeySequence(Qt::Key_F10), first);
}

void MOXStopReachingMenusFrom(QWidget& window) {
    for (QShortcut* shortcut : window.findChildren<QShortcut*>(QLatin1String(kMenuReach), Qt::FindDirectChildrenOnly))
        delete shortcut;
}

void MOXRestoreDockedMainWindow(CMOXDocWindow& window, int width, int height) {
    QMdiArea* area = window.GetMDIArea();
    if (!area || !area->isHidden()) return;
    area->show();
    const QVariant minimum = window.property(kDockedMinimumHeight);
    if (minimum.isValid()) window.setMinimumHeight(minimum.toInt());
    window.setProperty(kDockedMinimumHeight, QVariant());
    window.resize(width, height);
}

void CMOXDocWindow::LeaveFullScreenAndWait(QWidget* window) {
    VRCocoaFullScreenNotifier notifier;
    notifier.RegisterForFullScreenExit(window);
    NativeWindowUtils::DisableNSWindowFullScreenMode(window);
    notifier.WaitUntilNotificationDelivered(window);
}

void CMOXDocWindow::slotactionViewSemiSDI() {
    if (m_dockedUIMode)
        slotSwitchToTopLevelMode();
    else
        GetActions().actionViewSemiSDI->setChecked(true);
    // The bookmarks' commands are made again for the window that now holds
    // the menus.
    RebuildBookmarksMenu();
}

void CMOXDocWindow::slotactionViewMDI() {
    if (m_dockedUIMode)
        GetActions().actionViewMDI->setChecked(true);
    else
        slotSwitchToDockedMode();
    RebuildBookmarksMenu();
}

void CMOXDocWindow::slotSwitchToTopLevelMode() {
    if (!m_dockedUIMode) return;
    m_dockedUIMode = false;
    if (NativeWindowUtils::IsNSWindowFullScreen(this)) LeaveFullScreenAndWait(this);
    QWidget* reactivate = QApplication::focusWidget();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(reactivate)) reactivate = sub->widget();
    m_topLevelWindows.clear();
    if (m_mdiArea) {
        for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
            if (QWidget* window = sub->widget()) {
                QWidget* frame = window->parentWidget() ? window->parentWidget() : window;
                const QPoint at = frame->mapToGlobal(QPoint(0, 0));
                sub->setWidget(nullptr);
                window->setParent(nullptr, window->windowFlags() | Qt::Window);
                // A maximized sub-window leaves its state on its content: the
                // window stands where the sub-window did, as large as it was.
                window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
                m_topLevelWindows.append(window);
                MOXReachMenusFrom(*window, *this);
                window->move(at);
            }
            m_mdiArea->removeSubWindow(sub);
            delete sub;
        }
    }
    PrepareForUIChange(false);
    MOXShowTopLevelModeMainWindow(*this);
    QCoreApplication::processEvents();
    for (QWidget* window : m_topLevelWindows) {
        if (auto* document = qobject_cast<CVRMDIWindow*>(window))
            document->show();
        else
            window->show();
        KeepBelowTheMenus(*window);
        // Taken out of its sub-window, a window lost its focus: a source
        // view's goes back to the pane the commands followed.
        if (auto* view = qobject_cast<CMOXSourceView*>(window))
            view->FocusTheLastPane();
        else if (QWidget* focus = window->focusWidget())
            focus->setFocus(Qt::OtherFocusReason);
    }
    if (m_informationWindow && m_informationWindow->isVisible()) KeepBelowTheMenus(*m_informationWindow);
    if (reactivate) reactivate->activateWindow();
    UpdateChangelistsPaneWithNewMainline(false);
}

void CMOXDocWindow::KeepBelowTheMenus(QWidget& window) const {
    if (!MOXMenusLiveInTheWindow(*this) || window.isMaximized() || window.isFullScreen()) return;
    // The window of the menus is only as high as its bars now: a window
    // left where its sub-window's top was would cover them.
    const QRect menus = frameGeometry();
    const QRect frame = window.frameGeometry();
    if (frame.intersects(menus) && frame.top() <= menus.bottom())
        window.move(frame.left(), menus.bottom() + 1);
}

void CMOXDocWindow::slotSwitchToDockedMode() {
    if (m_dockedUIMode) return;
    // Chosen from the window of the menus, the switch keeps the window the
    // menus acted on: the focus goes back to it, not to the menus.
    QMainWindow* user = GetActiveQMainWindow();
    m_dockedUIMode = true;
    QWidget* focus = QApplication::focusWidget();
    QWidget* active = QApplication::activeWindow();
    if (focus && focus->window() == this) focus = nullptr;
    const bool activeFullScreen = active && NativeWindowUtils::IsNSWindowFullScreen(active);
    for (QWidget* window : m_topLevelWindows)
        if (NativeWindowUtils::IsNSWindowFullScreen(window)) LeaveFullScreenAndWait(window);
    QMainWindow::show();
    MOXRestoreDockedMainWindow(*this, m_appWidth, m_appHeight);
    if (m_appFullScreen) {
        NativeWindowUtils::ToggleNSWindowFullScreenMode(this);
        m_appFullScreen = false;
    }
    PrepareForUIChange(false);
    if (m_mdiArea) {
        const int areaWidth = m_mdiArea->geometry().width();
        const int areaHeight = m_mdiArea->geometry().height();
        const QPoint origin = m_mdiArea->mapToGlobal(QPoint(0, 0));
        for (QWidget* window : m_topLevelWindows) {
            const bool maximized = window->isMaximized();
            const QPoint corner = window->frameGeometry().topLeft();
            const QSize size = window->frameSize();
            auto* sub = new QMdiSubWindow;
            sub->setUpdatesEnabled(false);
            sub->resize(size);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
            MOXStopReachingMenusFrom(*window);
            sub->setWidget(window);
            m_mdiArea->addSubWindow(sub);
            sub->setWindowIcon(window->windowIcon());
            sub->setUpdatesEnabled(true);
            window->setFocusPolicy(Qt::NoFocus);
            if (maximized)
                sub->showMaximized();
            else
                sub->show();
            window->show();
            if (auto* view = qobject_cast<CMOXSourceView*>(window)) {
                if (view->FileContainerHasFocus())
                    view->SetFocusToFiles();
                else if (view->RepoTreeHasFocus())
                    view->SetFocusToRepo();
                else
                    view->SetFocusToBranch();
            } else {
                window->setFocus(Qt::OtherFocusReason);
            }
            if (!maximized && window->parentWidget() == sub) {
                const QPoint placed = MOXPlaceInArea(corner - origin, sub->frameGeometry().size(),
                                                     sub->geometry().size(), QSize(areaWidth, areaHeight));
                sub->move(placed);
            }
        }
    }
    if (active) QApplication::setActiveWindow(active);
    if (focus) {
        focus->setFocus(Qt::OtherFocusReason);
    } else if (auto* view = qobject_cast<CMOXSourceView*>(user)) {
        // Its pane's focus makes its sub-window the active one.
        view->FocusTheLastPane();
    }
    UpdateChangelistsPaneWithNewMainline(false);
    if (activeFullScreen) {
        NativeWindowUtils::EnableNSWindowFullScreenMode(this);
        NativeWindowUtils::ToggleNSWindowFullScreenMode(this);
    }
}

QPoint CMOXDocWindow::MOXPlaceInArea(const QPoint& offset, const QSize& frame, const QSize& size,
                                     const QSize& area) {
    int x = offset.x();
    int y = offset.y();
    if (x < 0)
        x = 0;
    else if (x + frame.width() > area.width())
        x = area.width() - size.width();
    if (y < 0)
        y = 0;
    else if (y + frame.height() > area.height())
        y = area.height() - size.height();
    return QPoint(x, y);
}

void CMOXDocWindow::slotactionViewFullScreen() {
    QWidget* window = m_dockedUIMode ? static_cast<QWidget*>(this) : GetActiveView();
    if (window) NativeWindowUtils::ToggleNSWindowFullScreenMode(window);
}

void CMOXDocWindow::slotactionToolbarHideShowMac() {
    if (!m_toolbarManager) return;
    if (m_dockedUIMode) {
        m_toolbarManager->ToggleToolbarInQMainWindow(this);
        // Docked too: the toolbar keeps no shown state of its own, so the
        // flag is what a switch of mode and the next start show it by.
        m_showToolbar = m_toolbarManager->IsToolbarShownInQMainWindow(this);
        return;
    }
    QMainWindow* window = GetActiveQMainWindow();
    if (!window) return;
    m_toolbarManager->ToggleToolbarInQMainWindow(window);
    m_showToolbar = m_toolbarManager->IsToolbarShownInQMainWindow(window);
}

void CMOXDocWindow::slotactionToolbarCustomizeMac() {
    if (!m_toolbarManager) return;
    QMainWindow* window = m_dockedUIMode ? this : GetActiveQMainWindow();
    if (window) m_toolbarManager->RunCustomizationPaletteOnQMainWindow(window);
}
