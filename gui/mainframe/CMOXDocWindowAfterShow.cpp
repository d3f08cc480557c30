// After show: the first login, the two timers and the clean-up after a
// client upgrade; the Disconnect command, the delayed-disconnect check and
// the automatic refresh.
//
//   InitAfterShow: upgrade clean-up -> InitialConnect(show login, force) ->
//     delayed-disconnect mode on, the login's use given back (the connection
//     lingers) -> timers -> refresh allowed -> the kept link opened.
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQFileSystem.h"
#include "gui/admin/news/CMOXNewsAndInfoDlg.h"
#include "gui/admin/news/CMOXWhatsNewDlg.h"
#include "gui/commands/CMOXActionManager.h"
#include "gui/mainframe/CMOXGUIPopupMenu.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/framework/dialogs/MOXIconSet.h"

void CMOXDocWindow::SetTimerIntervals(int minuteMs, int disconnectCheckMs) {
    m_minuteMs = minuteMs;
    m_disconnectCheckMs = disconnectCheckMs;
}

void CMOXDocWindow::ReleaseLoginUse() {
    if (!m_loginUseHeld) return;
    m_loginUseHeld = false;
    Comms()->ServerDisconnect(false);
}

void CMOXDocWindow::ForceDisconnect() {
    m_loginUseHeld = false;
    Comms()->ServerDisconnect(true);
}

void CMOXDocWindow::EndLogin() {
    ForceDisconnect();
    Comms()->ClearLoggedOn();
}

void CMOXDocWindow::ApplyLinkConnection(const CZQString& userName, const CZQString& address,
                                        const CZQString& portText) {
    if (address.IsEmpty() && userName.IsEmpty()) return;
    ConnectionValues values = CurrentConnectionValues();
    // A link never carries a password: the login asks for it. Nor does the
    // current login's secret go anywhere else, nor single sign-on or
    // external authentication for a user the link names.
    values.password = "";
    values.useSSO = values.useExAuth = false;
    if (!userName.IsEmpty()) values.userName = userName;
    if (!address.IsEmpty()) {
        values.address = address;
        values.port = portText.AtoL();
        const CVRConnectionInfo* saved =
            GetConnectionInfoList()->Find(address, static_cast<uint16_t>(values.port));
        values.publicKey = saved ? saved->m_publicKey : CZQString();
        if (userName.IsEmpty()) values.userName = "";
        // The saved login goes with the server it was saved for, when that
        // server is a saved connection; any other server asks for one.
        ConnectionValues login;
        CMOXClientDoc::GetSavedConnectionConfig(nullptr, &login.useSSO, &login.useExAuth, &login.userName,
                                                &login.password, &login.address, &login.port, nullptr, false);
        if (saved && userName.IsEmpty() && values.port == login.port && address.Compare(login.address, true) == 0) {
            values.userName = login.userName;
            values.password = login.password;
            values.useSSO = login.useSSO;
            values.useExAuth = login.useExAuth;
        }
    }
    SetConnection(values.userName, values.password, values.address, values.port, values.publicKey,
                  values.useSSO, values.useExAuth);
}

bool CMOXDocWindow::InitAfterShow() {
    MOXSetMainProgramIcon(this);
    ClientUpgradeCleanup();
    const uint8_t connected = ApplyStartupLinkConnection() ? LinkInitialConnect() : InitialConnect(true, true);
    if (connected == CMOXCommsStatus::kOK) {
        if (!m_quitRequested && IsLoggedIn() && m_mdiArea) {
            GetSavedOptionsForConnectedServer(nullptr);
            if (GetWindowList().isEmpty()) ShowWindowsFromSavedSettings(false);
        }
        Comms()->SetDelayedDisconnectMode(true);
        ReleaseLoginUse();
    }
    if (m_quitRequested) {
        QCoreApplication::quit();
        return false;
    }
    StartTimers();
    Comms()->SetDelayedDisconnectMode(true);
    UpdateChangelistsPaneWithNewMainline(false);
    // What the pending changelists pane changes on the server shows in the
    // open windows.
    if (m_changelistsPane)
        connect(m_changelistsPane, &CMOXChangelistsPane::signalChangeToFilesWasMade, this,
                &CMOXDocWindow::slotactionSoftRefresh, Qt::UniqueConnection);
    // The Java-based tool loads ahead of its first use once its runtime and
    // folder are set; otherwise its first compare or merge starts it, so
    // that paths set later in the options still count.
    if (!GetUserOptions().GetIntegratedJavaRuntimePath().IsEmpty() &&
        !GetUserOptions().GetIntegratedGuiffyPath().IsEmpty())
        StartupGuiffyThreadIfEnabled();
    m_refreshAllowed = true;
    OpenStartupLink();
    AdjustMinimumSizesForMaximizedWindow(true);
    SetExternalIssueStrings();
    if (m_showNewsOnLogin && IsLoggedIn()) {
        ShowNewsAndInfoDlg(true);
        m_showNewsOnLogin = false;
    }
    ActivateTheWindowWorkedIn();
    return true;
}

void CMOXDocWindow::ActivateTheWindowWorkedIn() {
    // The start ends with the window the user works in active, its focus
    // where the commands follow it: a desktop without a window manager
    // activates no window by itself, and the commands stayed off until a
    // click. Docked that is the main window; top-level the window the saved
    // layout had active, else the source view opened at login.
    if (m_dockedUIMode) {
        if (isVisible()) activateWindow();
    } else if (CVRMDIWindow* reopened = m_reopenedActiveWindow.data(); reopened && !reopened->WasClosed()) {
        reopened->activateWindow();
    } else if (CVRMDIWindow* view = GetAnySourceView()) {
        view->activateWindow();
    }
}

bool CMOXDocWindow::ShouldShowNewsAndInfo(bool onLogin, CZQString& html) {
    if (Comms()->GetNewsAndInfo(html) != CMOXCommsStatus::kOK) {
        VRMessageBox("Error retrieving news and information from the server.", this, QMessageBox::Warning);
        return false;
    }
    if (!onLogin) return true;
    const CZQString version = MOXNewsPageVersion(html);
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    CZQString seen;
    if (settings.GetProperty("NewsLastSeen", seen, 0) && seen == version) return false;
    settings.SetProperty("NewsLastSeen", version.GetSafeStringPtr(), 0);
    return true;
}

void CMOXDocWindow::ShowNewsAndInfoDlg(bool onLogin) {
    if (m_newsWindow) {
        if (m_newsWindow->isMinimized()) {
            CVRMDIWindow* active = GetActiveView();
            if (active && (active->isMaximized() || active->isMinimized()))
                m_newsWindow->showMaximized();
            else
                m_newsWindow->showNormal();
        } else if (m_dockedUIMode) {
            m_newsWindow->setFocus();
        } else {
            m_newsWindow->activateWindow();
        }
        return;
    }
    CZQString html;
    if (!ShouldShowNewsAndInfo(onLogin, html)) return;
    const bool docked = m_dockedUIMode && m_mdiArea;
    m_newsWindow = new CMOXNewsAndInfoDlg(docked ? m_mdiArea->viewport() : nullptr, this, onLogin);
    m_newsWindow->SetHtml(html);
    connect(m_newsWindow, &CVRMDIWindow::signalWasClosed, this, &CMOXDocWindow::slotNewsAndInfoClosed);
    // Docked, its constructor put it in a sub-window of the window area.
    auto* sub = qobject_cast<QMdiSubWindow*>(m_newsWindow->parentWidget());
    // Shown at login, it leaves the window the user works in (the source
    // view opened at login) active, with its commands and status.
    QMdiSubWindow* active = docked ? m_mdiArea->activeSubWindow() : nullptr;
    if (onLogin && !docked) m_newsWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    m_newsWindow->show();
    if (sub && sub->isMaximized()) m_newsWindow->adjustSize();
    if (onLogin && active) m_mdiArea->setActiveSubWindow(active);
    // (Where the desktop activates every window shown all the same.)
    if (onLogin && !docked)
        if (CVRMDIWindow* view = GetAnySourceView()) view->activateWindow();
}

void CMOXDocWindow::slotNewsAndInfoClosed() {
    // A window reports every close: the one it reported is forgotten once.
    if (m_newsWindow) disconnect(m_newsWindow, &CVRMDIWindow::signalWasClosed, this, &CMOXDocWindow::slotNewsAndInfoClosed);
    m_newsWindow = nullptr;
}

CMOXNewsAndInfoDlg* CMOXDocWindow::GetNewsAndInfoDlg() const { return m_newsWindow; }

void CMOXDocWindow::ShowMOXWhatsNewDlg(const CZQString& folder) {
    if (m_whatsNewWindow) {
        if (m_whatsNewWindow->isMinimized()) {
            CVRMDIWindow* active = GetActiveView();
            if (active && (active->isMaximized() || active->isMinimized()))
                m_whatsNewWindow->showMaximized();
            else
                m_whatsNewWindow->showNormal();
        } else if (m_dockedUIMode) {
            m_whatsNewWindow->setFocus(Qt::OtherFocusReason);
        } else {
            m_whatsNewWindow->activateWindow();
        }
        return;
    }
    CZQString path(folder);
    path.Append("/whatsnew.htm");
    if (!CZQFile::DoesFileExist(path, false)) {
        VRMessageBox("Unable to display What's New. Missing whatsnew.htm file.", this, QMessageBox::Warning);
        return;
    }
    const bool docked = m_dockedUIMode && m_mdiArea;
    m_whatsNewWindow = new CMOXWhatsNewDlg(docked ? m_mdiArea->viewport() : nullptr, this, path);
    connect(m_whatsNewWindow, &CVRMDIWindow::signalWasClosed, this, &CMOXDocWindow::slotWhatsNewClosed);
    auto* sub = qobject_cast<QMdiSubWindow*>(m_whatsNewWindow->parentWidget());
    m_whatsNewWindow->show();
    if (sub && sub->isMaximized()) m_whatsNewWindow->adjustSize();
}

void CMOXDocWindow::slotWhatsNewClosed() { m_whatsNewWindow = nullptr; }

void CMOXDocWindow::MOXExternalIssueTexts(bool integrationEnabled, bool pluginActive, const CZQString& provider,
                                          QString& commandText, QString& menuTitle) {
    const QString placeholder = QStringLiteral("%INTG_L%");
    commandText = QStringLiteral("Attach to %INTG_L%...");
    menuTitle = QStringLiteral("%INTG_L% &Integration");
    CZQString shortName(provider);
    shortName.TruncateAfterByte(12);
    if (integrationEnabled && pluginActive) {
        commandText = QStringLiteral("Attach to...");
    } else if (integrationEnabled || !pluginActive) {
        commandText.replace(placeholder, QStringLiteral("Pelcor ALM"));
    } else {
        commandText.replace(placeholder, ToShownQString(shortName));
    }
    menuTitle.replace(placeholder, pluginActive ? ToShownQString(shortName) : QStringLiteral("Pelcor ALM"));
}

void CMOXDocWindow::SetExternalIssueStrings() {
    const bool pluginActive = IsExternalIssuePluginActive();
    const bool integrationEnabled = IsVUDurIntegrationEnabled();
    const CZQString provider = pluginActive ? GetExternalIssuePluginProvider() : CZQString();
    QString commandText, menuTitle;
    MOXExternalIssueTexts(integrationEnabled, pluginActive, provider, commandText, menuTitle);
    const bool external = pluginActive && !integrationEnabled;
    QPixmap* normal = external ? g_ppixmapAttachToExternal : g_ppixmapZQLogoAttached;
    QPixmap* toolbar = external ? g_ppixmapAttachToExternalToolbar : g_ppixmapZQLogoAttachedToolbar;
    CMOXAction* attach = GetActions().actionAttachToDefect;
    attach->setText(commandText);
    if (normal && toolbar) attach->setIcon(QIcon(*normal), QIcon(*toolbar));
    if (QMenu* menu = m_mainMenu ? m_mainMenu->GetIntegrationMenu() : nullptr) {
        menu->setTitle(menuTitle);
        menu->menuAction()->setVisible(pluginActive);
    }
    emit signalUpdateIssueTrackingInfo();
}

void CMOXDocWindow::StartTimers() {
    if (!m_autoRefreshTimer) {
        m_autoRefreshTimer = new QTimer(this);
        connect(m_autoRefreshTimer, &QTimer::timeout, this, &CMOXDocWindow::slotactionAutoRefresh);
    }
    const CMOXUserOptions& options = GetUserOptions();
    if (options.GetAutoRefresh() && options.GetAutoRefreshMin() > 0)
        m_autoRefreshTimer->start(options.GetAutoRefreshMin() * m_minuteMs);
    else
        m_autoRefreshTimer->stop();
    if (!m_delayedDisconnectTimer) {
        m_delayedDisconnectTimer = new QTimer(this);
        connect(m_delayedDisconnectTimer, &QTimer::timeout, this, &CMOXDocWindow::slotactionDelayedDisconnect);
    }
    m_delayedDisconnectTimer->start(m_disconnectCheckMs);
}

void CMOXDocWindow::slotactionDisconnect() {
    if (IsLoggedIn() && m_mdiArea) SetSavedOptions();
    slotactionWindowCloseAll(false);
    ClearMemberVariablesOnLogout();
    EmptyBookmarks();
    m_actionManager->InitializeForSecurity();
    ClearActivityLog();
    if (m_activityLogPane) m_activityLogPane->clear();
    if (m_changelistsPane) m_changelistsPane->EmptyPaneOnLogout();
    ForceDisconnect();
    showToolTip(QString::fromUtf8(g_cpszStatusNotConnected));
    SetCommsCredentials(CZQString(), CZQString());
    Comms()->SetUseSSO(false);
    Comms()->SetUseExAuth(false);
    if (CMOXAsyncCommsManager* async = AsyncCommsManager()) async->UpdateAsyncCommsConnectionInfo();
    SetStatusLoginText(CZQString());
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::slotactionDelayedDisconnect() {
    if (!MayRunTimerWork()) return;
    m_refreshAllowed = false;
    if (IsLoggedIn()) Comms()->ServerDelayedDisconnect();
    m_refreshAllowed = true;
}
