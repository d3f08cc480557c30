// The main window's refreshes: the Refresh and Hard Refresh commands, the
// refresh of one mainline and of the open windows only, the automatic
// refresh of the timer, the activity log's redisplay and the pending
// changelists pane.
//
// The four command refreshes run only while refresh is allowed and no popup
// or modal widget is active; each clears the refresh-allowed flag while it
// works, so that a timer tick or a queued command arriving meanwhile (a
// message box runs its own event loop) does nothing.
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <cstdio>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQRegistry.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "gui/admin/findinfiles/CMOXFindInFilesWindow.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXActionManager.h"
#include "gui/graphhistory/CMOXGraphicalHistoryWindow.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"

namespace {

// Statuses of a connect that the refresh commands report.
constexpr uint8_t kStatusServerNotFound = 9;
constexpr uint8_t kStatusCommunicationError = 10;
constexpr uint8_t kStatusInvalidParameter = 11;

// The log is trimmed before it is shown once longer than this, to the
// whole lines of its last kActivityLogKeptBytes.
constexpr uint32_t kActivityLogShownBytes = 64000;
constexpr uint32_t kActivityLogKeptBytes = 50000;

// The wait cursor, the views' painting stopped and refresh not allowed
// while it lives; all three restored at its end.
class RefreshBracket {
public:
    explicit RefreshBracket(CMOXDocWindow& window) : m_window(window), m_cursor(Qt::WaitCursor) {
        emit m_window.signalSetUpdatesEnabled(false);
        m_window.SetRefreshIsAllowed(false);
    }
    ~RefreshBracket() {
        m_window.SetRefreshIsAllowed(true);
        emit m_window.signalSetUpdatesEnabled(true);
    }
    RefreshBracket(const RefreshBracket&) = delete;
    RefreshBracket& operator=(const RefreshBracket&) = delete;

private:
    CMOXDocWindow& m_window;
    CVRChangeCursor m_cursor;
};

// The document windows in stacking order, each guarded: a window's refresh
// may run a message box's event loop, in which another window can go.
QList<QPointer<CVRMDIWindow>> GuardedWindows(const QList<QWidget*>& widgets) {
    QList<QPointer<CVRMDIWindow>> windows;
    for (QWidget* widget : widgets)
        if (auto* window = qobject_cast<CVRMDIWindow*>(widget)) windows.append(window);
    return windows;
}

}  // namespace

void CMOXDocWindow::RefreshOpenWindows() {
    QWidget* active = GetActiveView();
    for (const QPointer<CVRMDIWindow>& window : GuardedWindows(GetWindowList(QMdiArea::StackingOrder))) {
        if (!window) continue;
        if (window->GetDialogType() == kMOXDialogType_GraphicalHistoryWindow && window != active) continue;
        window->RefreshView();
    }
}

void CMOXDocWindow::ConnectAndRefreshWindows(bool freshConnection) {
    CMOXComms* comms = Comms();
    CMOXConnectionScope connection(*this, freshConnection);
    const CMOXResult connected = comms->ResultOf(connection.Status());
    const uint8_t status = connected.status;
    if (status == kStatusServerNotFound || status == kStatusCommunicationError) {
        // Once an outage: the status bar says the rest of it.
        MOXTellConnectFailed(this, *comms, status, QMessageBox::NoIcon);
    } else if (status == kStatusInvalidParameter) {
        VRMessageBox(connected.text, this, QMessageBox::NoIcon);
    } else if (status == kCmdStatusOK) {
        ClientCache()->GetFiltersCustomFieldsUserSummaryList(this);
        ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshAllBranches();
        RefreshOpenWindows();
        // After a new logon the commands follow the active window again when
        // it is no source view (the source views' refresh reported theirs).
        if (freshConnection && !qobject_cast<CMOXSourceView*>(GetActiveView()))
            m_actionManager->slotSourceViewLostFocus();
        UpdateChangelistsPaneWithNewMainline(true);
        if (freshConnection) UpdateFindInFilesWindow();
    }
    // A logon that failed can leave the socket open without a use: closed here.
    if (!connection.IsConnected()) comms->ServerDisconnect(false);
}

void CMOXDocWindow::RefreshLogAndCloaking() {
    RefreshActivityLog();
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    // Another window or process may have cloaked or uncloaked meanwhile: the
    // branch tree's marks follow the list read back.
    if (GetCloakedRepoList().RefreshCache(settings))
        if (CMOXBranchTreeModel* tree = ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel())
            tree->RefreshCloakingForAllBranches();
}

void CMOXDocWindow::slotactionSoftRefresh() {
    if (!MayRunTimerWork()) return;
    RefreshBracket bracket(*this);
    if (Comms()->IsLoggedOn()) ConnectAndRefreshWindows(false);
    RefreshLogAndCloaking();
}

void CMOXDocWindow::slotactionHardRefresh() {
    if (!MayRunTimerWork() || !Comms()->IsLoggedOn()) return;
    RefreshBracket bracket(*this);
    ClientCache()->GetClientCache().ClearCache();
    ConnectAndRefreshWindows(true);
    RefreshLogAndCloaking();
}

void CMOXDocWindow::slotactionRefreshMainline(const CZQString& mainline, bool clearCache) {
    if (!MayRunTimerWork()) return;
    RefreshBracket bracket(*this);
    CMOXComms* comms = Comms();
    if (comms->IsLoggedOn()) {
        if (clearCache) ClientCache()->GetClientCache().ClearCache();
        if (CMOXConnectionScope connection(*this); connection.IsConnected()) {
            ClientCache()->GetFiltersCustomFieldsUserSummaryList(this);
            ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshMainline(mainline);
            RefreshOpenWindows();
        }
    }
    RefreshActivityLog();
}

void CMOXDocWindow::slotactionRefreshViews() {
    if (!MayRunTimerWork()) return;
    RefreshBracket bracket(*this);
    if (Comms()->IsLoggedOn()) RefreshOpenWindows();
    RefreshActivityLog();
}

void CMOXDocWindow::slotactionAutoRefresh() {
    const bool restart = m_autoRefreshTimer && m_autoRefreshTimer->isActive();
    if (restart) m_autoRefreshTimer->stop();
    if (MayRunTimerWork() && Comms()->IsNotConnectedOrIsWaitingForDelayedDisconnect()) {
        CMOXConnectionScope connection(*this, true);
        if (connection.IsConnected()) {
            m_refreshAllowed = false;
            // The source views: only the branches of their selected
            // repositories are asked after, and only what moved is fetched
            // again.
            ClientCache()->Part<CMOXBranchRepoFileModelManager>().SoftRefreshSelectedRepositories();
            for (const QPointer<CVRMDIWindow>& window : GuardedWindows(GetWindowList(QMdiArea::StackingOrder))) {
                if (!window) continue;
                const MOXDialogType kind = window->GetDialogType();
                if (kind == kMOXDialogType_SourceView || kind == kMOXDialogType_CodeReviewWindow) continue;
                // A graphical history reads only the branches it has not read yet.
                if (kind == kMOXDialogType_GraphicalHistoryWindow) {
                    if (auto* history = qobject_cast<CMOXGraphicalHistoryWindow*>(window.data())) history->SoftRefresh();
                    continue;
                }
                window->RefreshView();
            }
            connection.Release();
            m_refreshAllowed = true;
        }
    }
    if (restart) m_autoRefreshTimer->start();
}

void CMOXDocWindow::RefreshBranchInView(CMOXSourceView* view) {
    if (view) RefreshBranch(view->GetMainlineBranchName(), view->GetCurrentBranchName());
}

void CMOXDocWindow::RefreshRepositoryInView(CMOXSourceView* view) {
    if (!view) return;
    CMOXConnectionScope connection(*this, true);
    if (connection.IsConnected()) view->RefreshSelectedRepository();
}

void CMOXDocWindow::UpdateFindInFilesWindow() {
    if (auto* window = qobject_cast<CMOXFindInFilesWindow*>(GetFindInFilesWindow())) window->UpdateCurrentBranchInfo();
}

void CMOXDocWindow::RefreshBranch(const CZQString& mainline, const CZQString& branch) {
    if (mainline.IsEmpty() || branch.IsEmpty()) return;
    CMOXConnectionScope connection(*this, true);
    if (connection.IsConnected())
        ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshBranchesRepositories(mainline, branch);
}

void CMOXDocWindow::TrimActivityLog() {
    CZQGrowString& log = GetActivityLogText();
    const uint32_t length = log.GetLength();
    if (length <= kActivityLogKeptBytes) return;
    const int lineBreak = log.Find(CZQString("\n"), static_cast<int>(length - kActivityLogKeptBytes));
    if (lineBreak < 0) return;
    // The kept tail begins with that line break.
    log = log.Mid(lineBreak, static_cast<int>(length) - lineBreak);
}

void CMOXDocWindow::slotactionClearActivityLog() {
    ClearActivityLog();
    if (m_activityLogPane) m_activityLogPane->clear();
}

void CMOXDocWindow::RefreshActivityLog() {
    if (GetActivityLog().GetLength() > kActivityLogShownBytes) TrimActivityLog();
    if (!m_activityLogPane) return;
    m_activityLogPane->clear();
    m_activityLogPane->insertPlainText(ToShownQText(GetActivityLog(), true));
    m_activityLogPane->moveCursor(QTextCursor::End);
    m_activityLogPane->ensureCursorVisible();
}

void CMOXDocWindow::UpdateChangelistsPaneWithNewMainline(bool force) {
    if (!m_showPendingChangelists || !m_changelistsPane) return;
    // The pane lists the pending changelists of the active source view's
    // mainline.
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view && !force) return;
    const CZQString mainline = view ? view->GetMainlineBranchName() : CZQString();
    if (!mainline.IsEmpty() || force) m_changelistsPane->RefreshIfNewMainline(mainline, force);
}

void CMOXDocWindow::RefreshChangelistsPane() {
    if (m_showPendingChangelists && m_changelistsPane) m_changelistsPane->Refresh();
}
