// The main window's User Options and Preferences command: the user options
// dialog over the user's own options and the saved login, also before
// logging in. On OK the options and the saved connection are stored, the
// automatic refresh follows the new choice and the open views are refreshed.
#include <QTimer>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/graphhistory/CMOXGraphicalHistoryWindow.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/options/CMOXUserOptionsDlg.h"

// Does not ask for a login, so what follows must also work without a connection. It does not call
// EndCommand; both exits reset the key state and activate the window themselves.
void CMOXDocWindow::slotactionUserOptions() {
    SetRefreshIsAllowed(false);
    GetSavedOptions(true);
    bool saveLogon = false, useSSO = false, useExAuth = false;
    CZQString userName, password, address, publicKey;
    long port = 0;
    // The address, port and public key are read only to be written back unchanged further down,
    // because the dialog edits just the login fields.
    CMOXClientDoc::GetSavedConnectionConfig(&saveLogon, &useSSO, &useExAuth, &userName, &password, &address, &port,
                                            &publicKey, false);
    // This is a reference to the live options, which the dialog's OK overwrites. The old override
    // host name is therefore copied first; read later, it would always equal the new one.
    CMOXUserOptions& options = GetUserOptions();
    const CZQString oldOverride = options.GetOverrideHostname();
    {
        CMOXUserOptionsDlg dialog(this, this);
        dialog.SetUserOptions(options, false);
        dialog.SetPluginStatus(m_guiPlugins);
        // With no override set, the field shows the local host name and the flag says that it is
        // not an override.
        dialog.SetOverrideHostname(oldOverride.IsEmpty() ? GetLocalHostName() : oldOverride, !oldOverride.IsEmpty());
        dialog.SetAlwaysUser(saveLogon);
        dialog.SetUseSSO(useSSO);
        dialog.SetUseExAuth(useExAuth);
        dialog.SetUsername(userName);
        dialog.SetPassword(password);
        // A cancel leaves before the dialog's values are read back, so neither the live options
        // nor the saved login change. It has to release the refresh hold itself.
        if (dialog.exec() != QDialog::Accepted) {
            SetRefreshIsAllowed(true);
            if (moxApp) moxApp->ResetKeyState();
            activateWindow();
            return;
        }
        dialog.GetUserOptions(options);
        saveLogon = dialog.GetAlwaysUser();
        useSSO = dialog.GetUseSSO();
        useExAuth = dialog.GetUseExAuth();
        userName = dialog.GetUsername();
        password = dialog.GetPassword();
    }
    const bool overrideChanged = oldOverride.Compare(options.GetOverrideHostname(), true) != 0;
    ApplyUserOptions();
    bool stored = CMOXClientDoc::SetSavedConnectionConfig(&saveLogon, &useSSO, &useExAuth, &userName, &password,
                                                          &address, &port, &publicKey);
    if (m_mdiArea && !GetWindowList().isEmpty()) SaveDefaultWindowSettingsToMemberVars();
    // SetSavedOptions stands first so that it runs even when storing the connection failed. With
    // the operands swapped, one failure would also lose the options. Either failure leads to the
    // one message below.
    stored = SetSavedOptions() && stored;
    if (!stored)
        VRMessageBox(CZQString("Error saving your configuration information to the configuration file."), this,
                     QMessageBox::NoIcon);

    // Created once and then reused, so the timeout is connected a single time. A second connection
    // would run the automatic refresh twice per interval.
    if (!m_autoRefreshTimer) {
        m_autoRefreshTimer = new QTimer(this);
        connect(m_autoRefreshTimer, &QTimer::timeout, this, &CMOXDocWindow::slotactionAutoRefresh);
    }
    // Starting a running timer restarts it with the new interval, the minutes times m_minuteMs.
    // Zero or negative minutes stop it instead, since a QTimer with interval 0 fires whenever the
    // event loop is idle.
    if (options.GetAutoRefresh() && options.GetAutoRefreshMin() > 0)
        m_autoRefreshTimer->start(options.GetAutoRefreshMin() * m_minuteMs);
    else
        m_autoRefreshTimer->stop();

    // Set only by source views. Graphical histories refresh themselves in the loop and do not call
    // for the general view refresh afterwards.
    bool visited = false;
    if (m_mdiArea) {
        for (QWidget* window : GetWindowList()) {
            // A graphical history applies the branch options to its filter.
            if (auto* history = qobject_cast<CMOXGraphicalHistoryWindow*>(window)) {
                history->SoftRefresh();
                continue;
            }
            auto* view = qobject_cast<CMOXSourceView*>(window);
            if (!view) continue;
            visited = true;
            // The setters are called only when the view differs from the option, which spares
            // unchanged views the work.
            if (view->IsShowingHiddenBranches() != options.GetShowHiddenBranches())
                view->ShowHiddenBranches(options.GetShowHiddenBranches());
            if (view->IsHidingSnapshotBranches() != options.GetHideSnapshotBranches())
                view->HideSnapshotBranches(options.GetHideSnapshotBranches());
            view->RefreshThumbnailHeight(view->GetMainlineBranchName());
            view->RebuildCustomContextMenus();
        }
    }
    SetRefreshIsAllowed(true);
    // A changed override host name while logged in takes the hard refresh in place of the view
    // refresh. Logged out, the same change falls to the second branch and refreshes the views if
    // there was a source view.
    if (overrideChanged && IsLoggedIn())
        slotactionHardRefresh();
    else if (visited)
        slotactionRefreshViews();
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}
