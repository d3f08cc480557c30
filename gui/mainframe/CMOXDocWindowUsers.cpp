// The main window's Users and Security Groups commands: the users window and
// the security groups window of the connection, brought forward or opened
// (their makers are registered at start-up); and Default User Options: the
// server's default options fetched, edited and, after OK, sent back.
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/options/CMOXDefaultUserOptionsDlg.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXDefaultUserOptions.h"

void CMOXDocWindow::slotactionUsers() {
    if (!IsLoggedIn()) return;
    SetRefreshIsAllowed(false);
    ViewMOXUsers(false, false);
    SetRefreshIsAllowed(true);
    if (m_dockedUIMode) activateWindow();
}

void CMOXDocWindow::slotactionSecurityGroups() {
    if (!IsLoggedIn()) return;
    SetRefreshIsAllowed(false);
    ViewMOXSecurityGroups(false, false);
    SetRefreshIsAllowed(true);
    if (m_dockedUIMode) activateWindow();
}

void CMOXDocWindow::slotactionDefaultUserOptions() {
    CMOXComms* comms = Comms();
    if (!comms || !comms->IsLoggedOn()) {
        EndCommand();
        return;
    }
    SetRefreshIsAllowed(false);
    // Every road out lets the automatic refresh run again and gives the
    // keys and the focus back to the main window.
    struct Closing {
        CMOXDocWindow& window;
        ~Closing() {
            window.SetRefreshIsAllowed(true);
            window.EndCommand();
        }
    } closing{*this};
    CMOXDefaultUserOptions* fetched = nullptr;
    const uint8_t status = comms->GetDefaultUserOptions(fetched);
    std::unique_ptr<CMOXDefaultUserOptions> options(fetched);
    auto report = [&](uint8_t failed, const char* prefix) {
        MOXShowFailure(this, CZQString(prefix), comms->ResultOf(failed), g_ppixmapDefaultUserOptions);
    };
    if (status != 0 || !options) {
        report(status != 0 ? status : uint8_t(255),
               "An error occurred while getting the default user options from the server: \n");
        return;
    }
    CMOXDefaultUserOptionsDlg dialog(this, this);
    dialog.SetDefaultUserOptions(*options);
    dialog.SetPluginStatus(m_guiPlugins);
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.GetDefaultUserOptions(*options);
    const uint8_t sent = comms->SetDefaultUserOptions(*options);
    if (sent != 0) report(sent, "Unable to set the default user options: \n");
}
