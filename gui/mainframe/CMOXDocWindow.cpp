// The main window's lifecycle: construction and Init, show, events, close,
// the Exit command and destruction; the Information window's tabs and the
// status bar.
#include "gui/mainframe/CMOXDocWindow.h"

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/document/CMOXBackgroundTransfer.h"
#include "gui/panes/differences/CMOXTextDiffDlg.h"
#include "gui/panes/reports/CMOXPreview.h"
#include "gui/panes/text/CMOXViewFileWindow.h"
#include "gui/plugins/CMOXGuiPlugin.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalMapper>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/admin/news/CMOXNewsAndInfoDlg.h"
#include "gui/admin/news/CMOXWhatsNewDlg.h"
#include "gui/commands/CMOXActionManager.h"
#include "gui/mainframe/CMOXGUIPopupMenu.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/commands/CMOXQToolbarManager.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "gui/framework/widgets/MOXStatusMessageRoom.h"
#include "gui/mainframe/CMOXActionsMainWindow.h"
#include "gui/mainframe/CMOXDockWidget.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "records/CMOXPluginFolderCheck.h"

const char* const g_cpszStatusConnecting = "Connecting...";
const char* const g_cpszStatusConnected = "Connected.";
const char* const g_cpszStatusConnectCancelled = "Connect cancelled.";
const char* const g_cpszStatusNotConnected = "Not connected.";

namespace {

const char kActivityLogTab[] = "Activity Log";
const char kPendingChangelistsTab[] = "Pending Changelists";

// A page of the Information tabs: the pane in a vertical layout, margin 2.
QWidget* MakeInformationPage(QWidget* pane) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pane);
    return page;
}

// The window's action manager, the window's own command rows installed on
// the command tables first (the manager's table builds its group from them).
CMOXActionManager* NewActionManager(CMOXDocWindow* window) {
    MOXMainWindowCommands::Install();
    return new CMOXActionManager(window);
}

}  // namespace

CMOXDocWindow::CMOXDocWindow()
    : QMainWindow(nullptr, Qt::Window | Qt::MacWindowToolBarButtonHint), m_actionManager(NewActionManager(this)) {
    ScanReportPlugins();
    Init();
}

CMOXActions& CMOXDocWindow::GetActions() const { return *m_actionManager->GetActions(); }

void CMOXDocWindow::Init() {
    m_refreshAllowed = false;
    MOXRegisterTextDifferenceWindows(*this);
    // The document's own: the remembered choice to save logons, no kept files.
    CMOXClientDoc::Init();
    GetSavedOptions(false);
    m_mainMenu = new CMOXGUIPopupMenu(this);
    setMenuBar(m_mainMenu->CreateMainMenu(m_actionManager->GetActions()));
    m_actionManager->SetIsDockedMode(m_dockedUIMode);
    // Plug-in folders the server names are taken only inside this one.
    MOXSetClientPluginFolder(GetDefaultPluginPath());
    // Plug-in menus go onto the finished menu bar, before the right-click
    // menus read the user's layout (which names plug-in commands).
    InitializeAllPlugins();
    if (m_appWidth > 0 && m_appHeight > 0) resize(m_appWidth, m_appHeight);
    move(m_appX, m_appY);
    QtEnsureWidgetVisibleOnDesktop(this);
    InitializeBookmarks();
    BuildInformationWindow();
    m_actionManager->RegisterPendingChangelists(m_changelistsPane);
    m_actionManager->InitializeForSecurity();
    if (m_informationTabs->count() > 0) {
        if (m_informationTab != -1 && m_informationTab < m_informationTabs->count())
            m_informationTabs->setCurrentIndex(m_informationTab);
    } else {
        m_informationWindow->hide();
    }
    ShowStatusBar();
    m_toolbarManager = new CMOXQToolbarManager(this, m_actionManager->GetActions());
    m_toolbarManager->BuildToolbarsForQMainWindow(this, m_showToolbar);

    m_mdiArea = new QMdiArea;
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    m_mdiArea->setMinimumHeight(120);
    m_windowMapper = new QSignalMapper(this);
    BuildStatusBarLabels();
    connect(this, &CMOXDocWindow::signalForceServerDisconnectAndLogoff, this, &CMOXDocWindow::slotactionDisconnect,
            Qt::QueuedConnection);
    ConnectWindowSignals();
    if (m_dockedUIMode)
        m_informationWindow->SetDockedUIMode();
    else
        m_informationWindow->SetTopLevelUIMode();
    AdjustMinimumSizesForMaximizedWindow(true);
}

// Copy is offered only while the log has a selection.
void CMOXDocWindow::slotContextMenuActivityLog(const QPoint& point) {
    if (!m_activityLogMenu || !m_activityLogPane) return;
    GetActions().Enable(GetActions().actionCopy, m_activityLogPane->textCursor().hasSelection());
    m_activityLogMenu->exec(m_activityLogPane->viewport()->mapToGlobal(point));
}

void CMOXDocWindow::BuildInformationWindow() {
    m_informationTabs = new QTabWidget;
    m_informationTabs->setFocusPolicy(Qt::NoFocus);
    m_informationTabs->setTabPosition(QTabWidget::North);
    m_informationTabs->setTabShape(QTabWidget::Triangular);
    m_activityLogPane = new CMOXActivityLog;
    m_activityLogPane->setReadOnly(true);
    m_activityLogPane->setUndoRedoEnabled(false);
    m_activityLogPane->setContextMenuPolicy(Qt::CustomContextMenu);
    m_activityLogMenu = new CMOXPopupMenu(m_activityLogPane, nullptr);
    m_activityLogMenu->CreateMenu(CMOXPopupMenu::MenuActivityLog, &GetActions());
    connect(m_activityLogPane, &QWidget::customContextMenuRequested, this,
            &CMOXDocWindow::slotContextMenuActivityLog);
    m_changelistsPane = new CMOXChangelistsPane(this, CZQString(), nullptr);
    m_activityLogPage = MakeInformationPage(m_activityLogPane);
    m_changelistsPage = MakeInformationPage(m_changelistsPane);
    m_informationWindow = new CMOXDockWidget(QStringLiteral("Information"), this, m_informationTabs,
                                             m_informationGeometry);
    m_informationWindow->setObjectName(QStringLiteral("Information"));
    connect(m_informationWindow, &CMOXDockWidget::signalWasClosed, this, &CMOXDocWindow::slotInformationPaneClosed);
    ShowInformationTabs();
    GetActions().actionViewActivityLog->setChecked(m_showActivityLog);
    GetActions().actionViewPendingChangelists->setChecked(m_showPendingChangelists);
}

// The tabs the saved flags show, in their fixed order.
void CMOXDocWindow::ShowInformationTabs() {
    m_informationTabs->clear();
    if (m_showActivityLog) m_informationTabs->addTab(m_activityLogPage, QString::fromUtf8(kActivityLogTab));
    if (m_showPendingChangelists)
        m_informationTabs->addTab(m_changelistsPage, QString::fromUtf8(kPendingChangelistsTab));
}

void CMOXDocWindow::ShowStatusBar() {
    if (m_dockedUIMode)
        statusBar()->setVisible(m_showStatusbar);
    else
        emit signalShowSourceViewStatusBars(m_showStatusbar);
    GetActions().actionStatusBar->setChecked(m_showStatusbar);
}

void CMOXDocWindow::BuildStatusBarLabels() {
    m_loginLabel = new QLabel;
    m_selectionLabel = new QLabel;
    m_workDirLabel = new QLabel;
    statusBar()->addPermanentWidget(m_loginLabel);
    SetStatusLoginText(CZQString());
    // The server out of reach shows in the status bar, and in the source
    // views in place of their lists, until it answers (the document watches
    // its connection); a new main window starts with none.
    CMOXServerOutage& outage = CMOXServerOutage::Instance();
    outage.End();
    const auto tell = [this](const char* status) {
        SetStatusLoginText(IsLoggedIn() ? Comms()->GetUserName() : CZQString());
        if (IsLoggedIn()) showToolTip(QString::fromUtf8(status));
    };
    connect(&outage, &CMOXServerOutage::signalOutageBegan, this, [this, tell](CmdStatus status) {
        tell(g_cpszStatusNotConnected);
        emit signalServerDisconnect(status);
    });
    connect(&outage, &CMOXServerOutage::signalOutageEnded, this, [this, tell] {
        tell(g_cpszStatusConnected);
        emit signalServerReconnect();
    });
    statusBar()->addPermanentWidget(m_selectionLabel);
    statusBar()->addPermanentWidget(m_workDirLabel);
    MOXGiveStatusMessageRoom(statusBar(), {m_selectionLabel, m_workDirLabel, m_loginLabel});
    slotSetStatusWorkDirText(QString());
}

void CMOXDocWindow::show() {
    QWidget::show();
    // Native full screen is entered once per run.
    if (m_appFullScreen) {
        m_appFullScreen = false;
        showFullScreen();
    }
}

void CMOXDocWindow::showToolTip(const QString& text) {
    if (m_dockedUIMode)
        statusBar()->showMessage(text);
    else
        emit signalShowStatusBarMessage(text);
}

bool CMOXDocWindow::MayRunTimerWork() const {
    return m_refreshAllowed && !QApplication::activePopupWidget() && !QApplication::activeModalWidget() &&
           !CMOXBackgroundTransfer::Running();
}

bool CMOXDocWindow::event(QEvent* event) {
    const bool result = QMainWindow::event(event);
    if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Resize)
        AdjustMinimumSizesForMaximizedWindow(false);
    // The window of the menus left for another window: the source view it
    // kept the commands of has lost the focus.
    if (event->type() == QEvent::WindowDeactivate && !m_dockedUIMode && m_actionManager)
        m_actionManager->MenuWindowDeactivated();
    return result;
}

void CMOXDocWindow::StopTimers() {
    m_refreshAllowed = false;
    if (m_autoRefreshTimer) m_autoRefreshTimer->stop();
    if (m_delayedDisconnectTimer) m_delayedDisconnectTimer->stop();
}

void CMOXDocWindow::closeEvent(QCloseEvent* event) {
    QGuiApplication::setQuitOnLastWindowClosed(true);
    StopTimers();
    const QList<QWidget*> windows = GetWindowList();
    if (!windows.isEmpty()) {
        // Report previews and viewed files are not reopened: they close
        // before the layout is saved, so that they take no saved place.
        for (QWidget* window : windows)
            if (qobject_cast<CMOXPreviewView*>(window) || qobject_cast<CMOXViewFileWindow*>(window)) window->close();
        QCoreApplication::sendPostedEvents();
        SaveDefaultWindowSettingsToMemberVars();
    }
    if (!SetSavedOptions())
        VRMessageBox("Error saving your configuration information to the configuration file.", this,
                     QMessageBox::NoIcon);
    SaveColumnSettingsFromChangelistsPane();
    // Docked, the source views close here and the other windows with the
    // window area at shut-down. Top-level, every window is one of its own:
    // one left open would keep the program running without its menus.
    for (QWidget* window : GetWindowList()) {
        auto* document = qobject_cast<CVRMDIWindow*>(window);
        if (!m_dockedUIMode || (document && document->GetDialogType() == kMOXDialogType_SourceView))
            window->close();
    }
    if (m_informationWindow) m_informationWindow->close();
    QWidget::closeEvent(event);
}

void CMOXDocWindow::slotactionExit() {
    if (!m_dockedUIMode) {
        SetSavedOptions();
        // The windows close now; the next start opens them again from this
        // save, which the close's own save does not overwrite with none.
        m_windowsSavedForExit = true;
        slotactionWindowCloseAll(false);
    }
    if (m_whatsNewWindow) {
        m_whatsNewWindow->close();
        delete m_whatsNewWindow;
    }
    if (m_newsWindow) {
        m_newsWindow->close();
        delete m_newsWindow;
    }
    close();
}

CMOXDocWindow::~CMOXDocWindow() {
    disconnect(m_lastActiveFollowsFocus);
    StopTimers();
    // The MDI area reports its last activation while the widget base
    // deletes it, after this window is gone.
    if (m_mdiArea) m_mdiArea->disconnect(this);
    // The document windows show the document's models: they go before it.
    if (m_mdiArea) qDeleteAll(m_mdiArea->subWindowList());
    // A window closed before (its frame only waiting for its deferred
    // delete) is still a child: it goes now, before the document.
    QList<QPointer<CVRMDIWindow>> closed;
    for (CVRMDIWindow* window : findChildren<CVRMDIWindow*>()) closed.append(window);
    for (const QPointer<CVRMDIWindow>& window : closed) delete window.data();
    // Top-level, the same: the windows listed, and those of this document
    // closed before and only waiting for their deferred delete (no longer
    // listed). The own list may still name a window that is gone already.
    QList<QPointer<QWidget>> topLevel;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<CVRMDIWindow*>(widget);
        if (m_topLevelWindows.contains(widget) || (window && window->GetClientDoc() == this))
            topLevel.append(widget);
    }
    m_topLevelWindows.clear();
    for (const QPointer<QWidget>& window : topLevel) delete window.data();
    if (m_informationTabs) {
        m_informationTabs->clear();
        delete m_activityLogPage;
        delete m_changelistsPage;
    }
    delete m_informationWindow;
    // The plug-ins' commands and menus leave the menus before these go.
    qDeleteAll(m_guiPlugins);
    m_guiPlugins.clear();
    delete m_mainMenu;
}

void CMOXDocWindow::ToggleInformationTab(bool& shown, QAction* command, QWidget* page) {
    shown = !shown;
    command->setChecked(shown);
    const bool onScreen = m_informationWindow->isVisible();
    ShowInformationTabs();
    if (shown) m_informationTabs->setCurrentWidget(page);
    if (m_dockedUIMode) {
        m_informationWindow->SetDockedUIMode();
        return;
    }
    m_informationWindow->SetTopLevelUIMode();
    // A window of its own already on the screen (the other tab showed it)
    // comes to the front with the tab just turned on.
    if (shown && onScreen) {
        m_informationWindow->raise();
        m_informationWindow->activateWindow();
    }
}

void CMOXDocWindow::slotactionViewActivityLog() {
    ToggleInformationTab(m_showActivityLog, GetActions().actionViewActivityLog, m_activityLogPage);
}

void CMOXDocWindow::slotactionViewPendingChangelists() {
    ToggleInformationTab(m_showPendingChangelists, GetActions().actionViewPendingChangelists, m_changelistsPage);
    if (m_showPendingChangelists) UpdateChangelistsPaneWithNewMainline(true);
}

void CMOXDocWindow::slotactionStatusBar() {
    m_showStatusbar = !m_showStatusbar;
    GetActions().actionStatusBar->setChecked(m_showStatusbar);
    if (m_dockedUIMode)
        statusBar()->setVisible(m_showStatusbar);
    else
        emit signalShowSourceViewStatusBars(m_showStatusbar);
    AdjustMinimumSizesForMaximizedWindow(true);
}

void CMOXDocWindow::slotInformationPaneClosed() {
    m_showActivityLog = false;
    m_showPendingChangelists = false;
    GetActions().actionViewActivityLog->setChecked(false);
    GetActions().actionViewPendingChangelists->setChecked(false);
    ShowInformationTabs();
}

namespace {

// The least size a sub-window can take (its window's least size and frame).
QSize LeastSize(const QMdiSubWindow& sub) { return sub.minimumSize().expandedTo(sub.minimumSizeHint()); }

// The area tiles its windows in a grid as wide as it is tall, into tiles
// narrower than a window can be (a source view is at least 500 pixels
// wide), which then cuts the window or runs past the area's right edge.
// Then the windows go in as many columns as their least width allows, the
// rows sharing the height; where the rows are shorter than a window can
// be, they overlap with every title bar in the area. Minimized windows keep
// their places below.
void FitTiledWindows(QMdiArea& area) {
    QRect room = area.viewport()->rect();
    QList<QMdiSubWindow*> tiles;
    for (QMdiSubWindow* sub : area.subWindowList()) {
        if (!sub->isVisible()) continue;
        if (sub->isMinimized())
            room.setBottom(std::min(room.bottom(), sub->geometry().top() - 1));
        else
            tiles << sub;
    }
    QSize least;
    bool outside = false;  // or cut
    for (QMdiSubWindow* sub : tiles) {
        const QSize own = LeastSize(*sub);
        least = least.expandedTo(own);
        outside = outside || !room.contains(sub->geometry()) || sub->width() < own.width() ||
                  sub->height() < own.height();
    }
    if (!outside || room.isEmpty()) return;
    const int count = static_cast<int>(tiles.size());
    const int columns = std::max(1, std::min(count, room.width() / std::max(1, least.width())));
    const int rows = (count + columns - 1) / columns;
    const int width = room.width() / columns;
    const int height = std::max(room.height() / rows, least.height());
    const int step = rows > 1 ? std::min(room.height() / rows, std::max(0, room.height() - height) / (rows - 1)) : 0;
    for (int i = 0; i < count; ++i) {
        const int column = i % columns, row = i / columns;
        const int across = column == columns - 1 ? room.width() - column * width : width;
        tiles[i]->setGeometry(room.left() + column * width, room.top() + row * step, across, height);
    }
}

// Arranging the sub-windows brings a maximized one back to its normal
// state, which hides and shows its contents: the focus fell to the next
// field meanwhile (the source view's branch box), and goes back where the
// user left it, so that the commands still follow that pane.
template <typename Arrange>
void ArrangeKeepingTheFocus(Arrange arrange) {
    const QPointer<QWidget> focus = QApplication::focusWidget();
    arrange();
    if (focus && focus != QApplication::focusWidget() && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void CMOXDocWindow::slotactionWindowTile() {
    if (!m_mdiArea) return;
    ArrangeKeepingTheFocus([this] {
        m_mdiArea->tileSubWindows();
        FitTiledWindows(*m_mdiArea);
    });
}

void CMOXDocWindow::slotactionWindowCascade() {
    if (m_mdiArea) ArrangeKeepingTheFocus([this] { m_mdiArea->cascadeSubWindows(); });
}

void CMOXDocWindow::slotSetStatusWorkDirText(const QString& text) {
    if (m_workDirLabel) m_workDirLabel->setText(text);
}
