// The main window's Triggers and My Email Notifications commands (one
// dialog, in the server's or the user's own mode) and the two issue tracker
// User Settings commands (the user's Pelcor ALM login and external issue
// tracker login). The automatic refresh is held while a dialog is open;
// the tracker logins are shown as the server holds them just now.
#include <functional>

#include "comms/CMOXComms.h"
#include "gui/admin/triggers/CMOXTriggersDlg.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/issues/CZQProUserSettingsDlg.h"
#include "gui/mainframe/CMOXCommandEnd.h"
#include "gui/mainframe/CMOXDocWindow.h"

namespace {

// Connects for the command, re-reads the current user's details, runs the
// dialog and gives the connection back; a failed connect opens nothing
// (the connect tells its own error).
void RunTrackerLoginDialog(CMOXDocWindow& window, const std::function<void()>& run) {
    if (window.Connect(false, true) != 0) return;
    if (CMOXClientCacheManager* cache = window.ClientCache()) cache->RefreshCurrentUserSummary(&window);
    run();
    if (CMOXComms* comms = window.Comms()) comms->ServerDisconnect(false);
}

}  // namespace

void CMOXDocWindow::slotactionTriggers() {
    MOXRunHeldDialogCommand<CMOXTriggersDlg>(*this, this, false, this);
}

void CMOXDocWindow::slotactionMyEmailNotif() {
    MOXRunHeldDialogCommand<CMOXTriggersDlg>(*this, this, true, this);
}

void CMOXDocWindow::slotactionZQUserSettings() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        RunTrackerLoginDialog(*this, [this] {
            CZQProUserSettingsDlg dialog(this, this);
            dialog.exec();
        });
        SetRefreshIsAllowed(true);
    }
    EndCommand();
}

void CMOXDocWindow::slotactionExternalIssueUserSettings() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        RunTrackerLoginDialog(*this, [this] {
            CMOXExtIssueUserSettingsDlg dialog(this, this);
            dialog.exec();
        });
        SetRefreshIsAllowed(true);
    }
    EndCommand();
}
