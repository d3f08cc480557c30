// The main window's document windows: taking each new one in (a sub-window
// of the MDI area when docked, a window of its own otherwise), finding the
// open one of a kind, opening and placing new ones, the active-window
// queries, the Window menu and its commands, Close All, and the status bar's
// selection text.
#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QSignalMapper>
#include <QStatusBar>

#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXActionManager.h"
#include "gui/mainframe/CMOXGUIPopupMenu.h"
#include "gui/commands/CMOXQToolbarManager.h"
#include "gui/commands/NativeWindowUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/mainframe/MOXMenuWindow.h"

#include "gui/admin/news/CMOXWhatsNewDlg.h"
#include "gui/mainframe/CMOXDockWidget.h"
#include "gui/panes/shelves/CMOXShelvesWindow.h"
#include "gui/review/CMOXCodeReviewListWindow.h"
#include "gui/review/CMOXCodeReviewWindow.h"

namespace {

QMap<MOXDialogType, CMOXDocWindow::WindowMaker>& WindowMakers() {
    static QMap<MOXDialogType, CMOXDocWindow::WindowMaker> makers;
    return makers;
}

bool IsOfKind(QWidget* widget, MOXDialogType kind) {
    auto* window = qobject_cast<CVRMDIWindow*>(widget);
    return window && window->GetDialogType() == kind;
}

// The widget whose window state a document window shows: its sub-window
// when docked, else itself.
QWidget* StateWidget(CVRMDIWindow* window) { return window->GetGeometryWidget(); }

}  // namespace

void CMOXDocWindow::RegisterWindowMaker(MOXDialogType kind, WindowMaker maker) {
    WindowMakers()[kind] = std::move(maker);
}

bool CMOXDocWindow::HasWindowMaker(MOXDialogType kind) {
    const auto maker = WindowMakers().constFind(kind);
    return maker != WindowMakers().constEnd() && *maker;
}

void CMOXDocWindow::ConnectWindowSignals() {
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMOXDocWindow::slotWindowActivated);
    connect(m_windowMapper, &QSignalMapper::mappedWidget, this, &CMOXDocWindow::slotSetActiveWindow);
    connect(ClientCache(), &CMOXClientCacheManager::signalSecurityChanged, this,
            &CMOXDocWindow::slotSecurityChanged);
    connect(this, &CMOXDocWindow::signalOpenHyperlinkTarget, this, &CMOXDocWindow::slotOpenHyperlinkTarget);
    // Top-level, the last active document window follows the focus as it
    // moves, not only the queries: the menus act on it once their own window
    // has the keyboard.
    m_lastActiveFollowsFocus = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!m_dockedUIMode && now) GetActiveView();
    });
}

void CMOXDocWindow::slotSecurityChanged() { m_actionManager->InitializeForSecurity(); }

void CMOXDocWindow::PrepareForUIChange(bool initial) {
    // The windows of the own list that carry a toolbar of their own.
    QList<QMainWindow*> withToolbars;
    for (QWidget* widget : m_topLevelWindows)
        for (MOXDialogType kind : {kMOXDialogType_SourceView, kMOXDialogType_CodeReviewListWindow,
                                   kMOXDialogType_CodeReviewWindow, kMOXDialogType_ShelfListWindow})
            if (IsOfKind(widget, kind)) withToolbars.append(static_cast<QMainWindow*>(widget));
    if (m_dockedUIMode) {
        m_actionManager->DisableWindowMenuShortcuts();
        m_actionManager->SetIsDockedMode(true);
        emit signalShowSourceViewStatusBars(false);
        if (m_toolbarManager) {
            // The main window carries the toolbar now: shown when one of
            // the windows showed its own, else after the toolbar flag.
            bool anyShown = false;
            for (QMainWindow* window : withToolbars) {
                anyShown = anyShown || m_toolbarManager->IsToolbarShownInQMainWindow(window);
                m_toolbarManager->HideToolbarsInQMainWindow(window);
            }
            if (anyShown)
                m_toolbarManager->ShowToolbarInQMainWindow(this, true);
            else if (withToolbars.isEmpty())
                m_toolbarManager->ShowToolbarInQMainWindow(this, m_showToolbar);
        }
        if (m_informationWindow) m_informationWindow->SetDockedUIMode();
        statusBar()->setVisible(m_showStatusbar);
    } else {
        if (!initial && m_toolbarManager) {
            const bool shown = m_toolbarManager->IsToolbarShownInQMainWindow(this);
            for (QMainWindow* window : withToolbars)
                m_toolbarManager->ShowToolbarInQMainWindow(window, shown);
        }
        m_actionManager->EnableWindowMenuShortcuts();
        m_actionManager->SetIsDockedMode(false);
        if (m_informationWindow) m_informationWindow->SetTopLevelUIMode();
        emit signalShowSourceViewStatusBars(m_showStatusbar);
    }
    slotUpdateWindowMenu();
}

// A closed window waiting for its deletion is no longer listed.
QList<QWidget*> CMOXDocWindow::GetWindowList(QMdiArea::WindowOrder order) const {
    QList<QWidget*> windows;
    const auto add = [&windows](QWidget* widget) {
        auto* window = qobject_cast<CVRMDIWindow*>(widget);
        if (widget && !(window && window->WasClosed())) windows.append(widget);
    };
    if (m_dockedUIMode && m_mdiArea) {
        for (QMdiSubWindow* sub : m_mdiArea->subWindowList(order)) add(sub->widget());
    } else {
        for (QWidget* widget : m_topLevelWindows) add(widget);
    }
    return windows;
}

void CMOXDocWindow::newMDIChild(QMainWindow* window) {
    if (!window) return;
    if (auto* mdiWindow = qobject_cast<CVRMDIWindow*>(window)) {
        connect(mdiWindow, &CVRMDIWindow::message, statusBar(), &QStatusBar::showMessage);
        connect(mdiWindow, &CVRMDIWindow::signalWasClosed, this, &CMOXDocWindow::slotMDIWindowClosed);
    }
    if (m_toolbarManager) {
        m_toolbarManager->BuildToolbarsForQMainWindow(window, m_showToolbar);
        // Docked, the main window carries the toolbar and its address: a
        // window's own (the shelves', the code reviews') would show a second.
        if (m_dockedUIMode) m_toolbarManager->HideToolbarsInQMainWindow(window);
    }
    if (!m_mdiArea) return;
    if (m_dockedUIMode) {
        QWidget* focus = window->focusWidget();
        window->move(20, 20);
        auto* sub = new QMdiSubWindow;
        sub->setUpdatesEnabled(false);
        sub->setWindowIcon(window->windowIcon());
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWidget(window);
        sub->resize(window->frameSize());
        m_mdiArea->addSubWindow(sub);
        sub->move(window->pos());
        sub->setUpdatesEnabled(true);
        window->setFocusPolicy(Qt::NoFocus);
        if (focus) focus->setFocus(Qt::OtherFocusReason);
    } else {
        window->setParent(nullptr, window->windowFlags() | Qt::Window);
        m_topLevelWindows.append(window);
        MOXReachMenusFrom(*window, *this);
    }
}

void CMOXDocWindow::slotQMainWindowDeleted() {
    if (m_toolbarManager) m_toolbarManager->ResetDelegateInQMainWindow(this);
}

void CMOXDocWindow::slotMDIWindowClosed() {
    auto* window = qobject_cast<QWidget*>(sender());
    // The next window of its kind starts as this one was left.
    SaveDefaultWindowSettingsToMemberVars(window);
    if (!window) return;
    if (auto* view = qobject_cast<CMOXSourceView*>(window))
        m_actionManager->UnregisterSourceView(view);
    else if (auto* reviews = qobject_cast<CMOXCodeReviewListWindow*>(window))
        m_actionManager->UnregisterCodeReviewListWindow(reviews);
    else if (auto* review = qobject_cast<CMOXCodeReviewWindow*>(window))
        m_actionManager->UnregisterCodeReviewWindow(review);
    else if (auto* shelves = qobject_cast<CMOXShelvesWindow*>(window))
        m_actionManager->UnregisterShelvesWindow(shelves);
    if (m_selectionLabel && IsOfKind(window, kMOXDialogType_SourceView)) {
        slotSetStatusSelectionText(QString());
        slotSetStatusWorkDirText(QString());
    }
    if (m_lastActiveView == window) m_lastActiveView = nullptr;
    m_topLevelWindows.removeAll(window);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) sub->close();
}

// The reset first, then the newly active window's kind: the active document
// window decides the commands.
void CMOXDocWindow::slotWindowActivated(QMdiSubWindow* subWindow) {
    if (subWindow) {
        m_actionManager->slotSourceViewLostFocus();
        QWidget* widget = subWindow->widget();
        if (auto* view = qobject_cast<CMOXSourceView*>(widget)) {
            m_actionManager->SourceViewGainedFocus(view);
            // The status bar shows the active view's selection and folder:
            // those of a view that was not active when they changed too.
            view->slotUpdateStatusBarSelectionText();
            view->slotUpdateStatusBarWorkingDirText();
        } else if (IsOfKind(widget, kMOXDialogType_AnalyzeRiskWindow)) {
            m_actionManager->AnalyzeRiskWindowActivated();
        } else if (qobject_cast<CMOXCodeReviewListWindow*>(widget)) {
            m_actionManager->CodeReviewListWindowActivated();
        } else if (qobject_cast<CMOXCodeReviewWindow*>(widget)) {
            m_actionManager->CodeReviewWindowActivated();
        } else if (qobject_cast<CMOXShelvesWindow*>(widget)) {
            m_actionManager->ShelvesWindowActivated();
        }
    }
    slotUpdateWindowMenuActionEnables();
}

// ---- finders and active-window queries ----

CVRMDIWindow* CMOXDocWindow::FindWindowOfKind(MOXDialogType kind) {
    for (QWidget* widget : GetWindowList(QMdiArea::StackingOrder))
        if (IsOfKind(widget, kind)) return static_cast<CVRMDIWindow*>(widget);
    return nullptr;
}

CVRMDIWindow* CMOXDocWindow::GetAnySourceView() { return FindWindowOfKind(kMOXDialogType_SourceView); }
CVRMDIWindow* CMOXDocWindow::GetSecurityGroupView() {
    return FindWindowOfKind(kMOXDialogType_SecurityGroupListWindow);
}
CVRMDIWindow* CMOXDocWindow::GetUserView() { return FindWindowOfKind(kMOXDialogType_UserListWindow); }
CVRMDIWindow* CMOXDocWindow::GetShelvesWindow() { return FindWindowOfKind(kMOXDialogType_ShelfListWindow); }
CVRMDIWindow* CMOXDocWindow::GetWhatsNewDlg() {
    if (m_whatsNewWindow) return m_whatsNewWindow;
    return FindWindowOfKind(kMOXDialogType_WhatsNewDlg);
}
CVRMDIWindow* CMOXDocWindow::GetAnalyzeRiskWindow() {
    return FindWindowOfKind(kMOXDialogType_AnalyzeRiskWindow);
}
CVRMDIWindow* CMOXDocWindow::GetFindInFilesWindow() {
    return FindWindowOfKind(kMOXDialogType_FindInFilesWindow);
}

CVRMDIWindow* CMOXDocWindow::GetActiveView() {
    CVRMDIWindow* active = nullptr;
    if (m_dockedUIMode && m_mdiArea) {
        QMdiSubWindow* sub = m_mdiArea->activeSubWindow();
        if (!sub) sub = m_mdiArea->currentSubWindow();
        if (sub) active = qobject_cast<CVRMDIWindow*>(sub->widget());
    } else {
        QWidget* focus = QApplication::focusWidget();
        for (QWidget* widget : m_topLevelWindows) {
            const bool matches = focus ? (widget == focus || widget->isAncestorOf(focus))
                                       : widget == QApplication::activeWindow();
            if (matches) {
                active = qobject_cast<CVRMDIWindow*>(widget);
                break;
            }
        }
        // The window of the menus has the keyboard: the menus act on the
        // document window the user left for them, which stays the active
        // one where the desktop holds the menus.
        CVRMDIWindow* left = m_lastActiveView.data();
        if (!active && left && !left->WasClosed() && m_topLevelWindows.contains(left) && KeyboardRestsWithTheMenus())
            active = left;
    }
    if (active) m_lastActiveView = active;
    return active;
}

// Where the desktop has a menu bar of its own, using the menus moves
// neither the activation nor the focus; here the menus are widgets of this
// window, which the top-level mode keeps as the window of the menus.
bool CMOXDocWindow::KeyboardRestsWithTheMenus() {
    if (menuBar() && QApplication::focusWidget() == menuBar()) return true;
    return !m_dockedUIMode && isVisible() && QApplication::activeWindow() == this;
}

QWidget* CMOXDocWindow::GetDialogReferenceWindow() { return m_dockedUIMode ? nullptr : GetActiveQMainWindow(); }

QMainWindow* CMOXDocWindow::GetActiveQMainWindow() {
    if (CVRMDIWindow* active = GetActiveView()) return active;
    return m_lastActiveView.data();
}

CVRMDIWindow* CMOXDocWindow::GetActiveSourceView() {
    if (QMainWindow* active = GetActiveQMainWindow())
        return IsOfKind(active, kMOXDialogType_SourceView) ? static_cast<CVRMDIWindow*>(active) : nullptr;
    const QList<QWidget*> windows = GetWindowList(QMdiArea::StackingOrder);
    if (windows.size() != 1 || !IsOfKind(windows.front(), kMOXDialogType_SourceView)) return nullptr;
    auto* view = static_cast<CVRMDIWindow*>(windows.front());
    if (m_dockedUIMode)
        view->setFocus(Qt::OtherFocusReason);
    else
        view->activateWindow();
    return view;
}

void CMOXDocWindow::GetAvailableGeometryForWindow(CVRMDIWindow* window, QRect& area) const {
    if (m_dockedUIMode && m_mdiArea)
        area = m_mdiArea->geometry();
    else
        CMOXClientDoc::GetAvailableGeometryForWindow(window, area);
}

void CMOXDocWindow::activateWindow() {
    if (m_dockedUIMode) {
        QMainWindow::activateWindow();
    } else if (QMainWindow* active = GetActiveQMainWindow()) {
        active->activateWindow();
    }
}

// ---- openers ----

void CMOXDocWindow::ShowMinimizedWindowAgain(CVRMDIWindow* window) {
    CVRMDIWindow* active = GetActiveView();
    QWidget* activeFrame = active ? StateWidget(active) : nullptr;
    if (activeFrame && (activeFrame->isMaximized() || activeFrame->isMinimized()))
        StateWidget(window)->showMaximized();
    else
        StateWidget(window)->showNormal();
}

void CMOXDocWindow::BringWindowForward(CVRMDIWindow* window) {
    QWidget* frame = StateWidget(window);
    if (frame->isMinimized()) {
        ShowMinimizedWindowAgain(window);
    } else if (m_dockedUIMode) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) m_mdiArea->setActiveSubWindow(sub);
        window->setFocus(Qt::OtherFocusReason);
    } else {
        window->activateWindow();
    }
}

void CMOXDocWindow::ShowNewWindow(CVRMDIWindow* window, bool savedPlacement) {
    // Their selection decides Add Bookmark and the address field (known
    // only once made: the window announces itself from its base).
    if (auto* reviews = qobject_cast<CMOXCodeReviewListWindow*>(window))
        m_actionManager->RegisterCodeReviewListWindow(reviews);
    else if (auto* review = qobject_cast<CMOXCodeReviewWindow*>(window))
        m_actionManager->RegisterCodeReviewWindow(review);
    else if (auto* shelves = qobject_cast<CMOXShelvesWindow*>(window))
        m_actionManager->RegisterShelvesWindow(shelves);
    int state = CVRMDIWindow::kShowNormal;
    if (savedPlacement) {
        if (m_restorePlacement.maximized)
            state = CVRMDIWindow::kShowMaximized;
        else if (m_restorePlacement.minimized)
            state = CVRMDIWindow::kShowMinimized;
        else if (m_restorePlacement.fullScreen)
            state = CVRMDIWindow::kShowFullScreen;
        else
            state = CVRMDIWindow::kShowSavedRect;
    } else if (m_dockedUIMode && m_mdiArea) {
        QMdiSubWindow* active = m_mdiArea->activeSubWindow();
        // The area maximizes a window activated while the active one is
        // maximized; a new window can be that one already, activated by its
        // focus before it was shown.
        if (active && active->isMaximized()) state = CVRMDIWindow::kShowMaximized;
    }
    window->SetShowState(state, m_restorePlacement.rect);
    window->show();
}

CVRMDIWindow* CMOXDocWindow::OpenWindowOfKind(MOXDialogType kind, bool refreshFound, bool refreshNew,
                                              bool savedPlacement, bool mainWindowParent) {
    if (CVRMDIWindow* open = FindWindowOfKind(kind)) {
        BringWindowForward(open);
        if (refreshFound) open->RefreshView();
        return open;
    }
    const auto maker = WindowMakers().constFind(kind);
    if (maker == WindowMakers().constEnd() || !*maker) return nullptr;
    QWidget* parent = nullptr;
    if (mainWindowParent)
        parent = this;
    else if (m_dockedUIMode && m_mdiArea)
        parent = m_mdiArea->viewport();
    CVRMDIWindow* window = (*maker)(parent, this);
    if (!window) return nullptr;
    ShowNewWindow(window, savedPlacement);
    if (refreshNew) window->RefreshView();
    // A new shelves window takes the bookmark entries as they are now.
    if (kind == kMOXDialogType_ShelfListWindow) RebuildBookmarksMenu();
    return window;
}

CZQString CMOXDocWindow::NewWindowMainline(bool savedPlacement, const CZQString& own) {
    // DefaultBranch names the mainline (a source view's "mainline/branch"
    // its mainline).
    CZQString mainline = m_sourceViewDefaults.defaultBranch;
    const int slash = mainline.Find(CZQString("/"));
    if (slash >= 0) mainline = mainline.Left(slash);
    if (!savedPlacement && !own.IsEmpty()) mainline = own;
    if (CMOXSourceView* view = savedPlacement ? nullptr : GetActiveSourceViewWindow()) {
        const CZQString active = view->GetMainlineBranchName();
        if (!active.IsEmpty()) mainline = active;
    }
    return mainline;
}

CVRMDIWindow* CMOXDocWindow::ViewMOXUsers(bool refresh, bool savedPlacement) {
    return OpenWindowOfKind(kMOXDialogType_UserListWindow, refresh, refresh, savedPlacement, false);
}

CVRMDIWindow* CMOXDocWindow::ViewMOXSecurityGroups(bool refresh, bool savedPlacement) {
    return OpenWindowOfKind(kMOXDialogType_SecurityGroupListWindow, refresh, refresh, savedPlacement, false);
}

CVRMDIWindow* CMOXDocWindow::ViewMOXShelves(bool refresh, bool savedPlacement) {
    const QScopedValueRollback<bool> atSavedPlacement(m_shelvesAtSavedPlacement, savedPlacement);
    return OpenWindowOfKind(kMOXDialogType_ShelfListWindow, refresh, true, savedPlacement, false);
}

CVRMDIWindow* CMOXDocWindow::ViewAnalyzeRisk() {
    return OpenWindowOfKind(kMOXDialogType_AnalyzeRiskWindow, false, true, false, false);
}

// ---- Window menu and its commands ----

void CMOXDocWindow::slotUpdateWindowMenu() {
    QMenu* menu = m_mainMenu ? m_mainMenu->m_pWindowMenu : nullptr;
    if (!menu || !m_mdiArea || !GetActions().actionWindowSeparator) return;
    menu->clear();
    menu->addAction(GetActions().actionWindowMinimize);
    menu->addSeparator();
    menu->addAction(GetActions().actionWindowClose);
    menu->addAction(GetActions().actionWindowCloseAll);
    menu->addSeparator();
    if (m_dockedUIMode) {
        menu->addAction(GetActions().actionWindowTile);
        menu->addAction(GetActions().actionWindowCascade);
        menu->addSeparator();
    }
    menu->addAction(GetActions().actionWindowNext);
    menu->addAction(GetActions().actionWindowPrevious);
    menu->addAction(GetActions().actionWindowSeparator);

    const QList<QWidget*> windows = GetWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        GetActions().actionWindowSeparator->setVisible(false);
    else if (m_dockedUIMode)
        GetActions().actionWindowSeparator->setVisible(true);
    QMdiSubWindow* activeSub = m_mdiArea->activeSubWindow();
    int number = 0;
    for (QWidget* widget : windows) {
        ++number;
        if (!qobject_cast<CVRMDIWindow*>(widget)) continue;
        const QString text = number < 10 ? tr("&%1 %2").arg(number).arg(widget->windowTitle())
                                         : tr("%1 %2").arg(number).arg(widget->windowTitle());
        QAction* entry = menu->addAction(text);
        entry->setCheckable(true);
        entry->setChecked(m_dockedUIMode ? (activeSub && activeSub->widget() == widget)
                                         : widget == QApplication::activeWindow());
        connect(entry, SIGNAL(triggered()), m_windowMapper, SLOT(map()));
        m_windowMapper->setMapping(entry, widget);
    }
    if (activeSub) m_mdiArea->setActiveSubWindow(activeSub);
}

void CMOXDocWindow::slotUpdateWindowMenuActionEnables() {
    if (!m_mdiArea || !GetActions().actionWindowMinimize) return;
    const bool any = !GetWindowList(QMdiArea::StackingOrder).isEmpty();
    for (QAction* action : {GetActions().actionWindowMinimize, GetActions().actionWindowClose,
                            GetActions().actionWindowCloseAll, GetActions().actionWindowTile,
                            GetActions().actionWindowCascade, GetActions().actionWindowNext,
                            GetActions().actionWindowPrevious})
        GetActions().Enable(action, any);
}

// The full-screen command names what it will do for the main window
// (docked) or the active document window; the toolbar command is off in
// full screen and, top-level, for a window that is not a source view.
void CMOXDocWindow::slotUpdateViewMenu() {
    m_actionManager->UpdateMacToolbarCommandEnabling();
    QAction* fullScreen = GetActions().actionViewFullScreen;
    QAction* toolbar = GetActions().actionToolbarHideShowMac;
    if (!fullScreen || !toolbar) return;
    QWidget* window = m_dockedUIMode ? static_cast<QWidget*>(this) : GetActiveView();
    const QString enter = QStringLiteral("Enter Full Screen");
    if (!window) {
        fullScreen->setText(enter);
        GetActions().Enable(fullScreen, false);
        return;
    }
    GetActions().Enable(fullScreen, true);
    if (NativeWindowUtils::IsNSWindowFullScreen(window)) {
        fullScreen->setText(QStringLiteral("Exit Full Screen"));
        GetActions().Enable(toolbar, false);
        return;
    }
    fullScreen->setText(enter);
    CVRMDIWindow* sourceView = m_dockedUIMode ? nullptr : GetActiveSourceView();
    GetActions().Enable(toolbar, m_dockedUIMode || (sourceView && sourceView == GetActiveQMainWindow()));
}

void CMOXDocWindow::slotSetActiveWindow(QWidget* window) {
    // An entry of a Window menu built before its window closed names a
    // window that may be gone: only a listed one is touched.
    if (!window || !GetWindowList().contains(window)) return;
    // The window chosen is the one the user then works in: a minimized one
    // comes back as an opener brings it forward (made active, the area
    // would tick it and leave it an icon).
    auto* document = qobject_cast<CVRMDIWindow*>(window);
    if (document && StateWidget(document)->isMinimized()) ShowMinimizedWindowAgain(document);
    if (!m_dockedUIMode) {
        window->activateWindow();
        return;
    }
    if (!m_mdiArea) return;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (sub->widget() == window) {
            m_mdiArea->setActiveSubWindow(sub);
            return;
        }
}

void CMOXDocWindow::slotactionWindowCloseAll(bool) {
    if (m_dockedUIMode) {
        if (!m_mdiArea) return;
        for (QWidget* widget : GetWindowList(QMdiArea::StackingOrder))
            if (qobject_cast<QMainWindow*>(widget)) widget->close();
        QCoreApplication::processEvents();
        return;
    }
    // The what's-new and news windows stay open, in that order.
    QList<QWidget*> staying;
    for (MOXDialogType kind : {kMOXDialogType_WhatsNewDlg, kMOXDialogType_NewsAndInfoDlg})
        for (QWidget* widget : m_topLevelWindows)
            if (IsOfKind(widget, kind)) staying.append(widget);
    const QList<QWidget*> windows = m_topLevelWindows;
    for (QWidget* widget : windows) {
        if (staying.contains(widget)) continue;
        // Full screen is left before the window closes; a source view drops
        // the items it remembers first.
        if (widget->isFullScreen()) widget->showNormal();
        if (auto* view = qobject_cast<CMOXSourceView*>(widget)) view->ResetAllViews();
        widget->close();
    }
    m_topLevelWindows = staying;
}

void CMOXDocWindow::slotactionWindowMinimize() {
    if (m_dockedUIMode) {
        if (QMdiSubWindow* sub = m_mdiArea ? m_mdiArea->activeSubWindow() : nullptr) sub->showMinimized();
    } else if (CVRMDIWindow* active = GetActiveView()) {
        active->showMinimized();
    }
}

void CMOXDocWindow::slotactionWindowClose() {
    if (m_dockedUIMode) {
        if (!m_mdiArea) return;
        m_mdiArea->setFocus(Qt::OtherFocusReason);
        m_mdiArea->closeActiveSubWindow();
    } else if (CVRMDIWindow* active = GetActiveView()) {
        m_topLevelWindows.removeAll(active);
        active->close();
    }
}

namespace {

// The entry after (forward) or before the one at index at, wrapping around;
// going forward from an entry not in the list gives the first, going back
// gives none.
template <class T>
T* Neighbour(const QList<T*>& list, int at, bool forward) {
    if (list.isEmpty() || (at < 0 && !forward)) return nullptr;
    if (forward) return (at < 0 || at + 1 >= list.size()) ? list.front() : list.at(at + 1);
    return at == 0 ? list.back() : list.at(at - 1);
}

}  // namespace

void CMOXDocWindow::StepWindow(bool forward) {
    if (m_dockedUIMode) {
        if (!m_mdiArea) return;
        m_mdiArea->setFocus(Qt::OtherFocusReason);
        QMdiSubWindow* active = m_mdiArea->activeSubWindow();
        if (!active) return;
        const QList<QMdiSubWindow*> subs = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
        if (QMdiSubWindow* next = Neighbour(subs, subs.indexOf(active), forward)) {
            m_mdiArea->setActiveSubWindow(next);
            next->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    CVRMDIWindow* active = GetActiveView();
    if (!active) return;
    QList<QWidget*> windows;
    for (QWidget* widget : m_topLevelWindows)
        if (qobject_cast<CVRMDIWindow*>(widget)) windows.append(widget);
    if (QWidget* next = Neighbour(windows, windows.indexOf(active), forward)) next->activateWindow();
}

void CMOXDocWindow::slotactionWindowNext() { StepWindow(true); }
void CMOXDocWindow::slotactionWindowPrevious() { StepWindow(false); }

void CMOXDocWindow::slotSetStatusSelectionText(const QString& text) {
    if (m_selectionLabel) m_selectionLabel->setText(text);
}

// ---- last report run ----

void CMOXDocWindow::SaveCopyOfLastReportRun(const CMOXReport* report) {
    m_lastReportRun.reset(report ? report->Clone() : nullptr);
}

CMOXReport* CMOXDocWindow::GetCopyOfLastReportRun() const {
    return m_lastReportRun ? m_lastReportRun->Clone() : nullptr;
}
