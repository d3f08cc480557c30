// The main window's Pelcor ALM Connections command: connects with the
// current settings, reads the connections into the dialog, gives the
// connection back and then runs the dialog, which connects again for each
// change it stores. A failed connect opens nothing (the connect tells its
// own error).
#include "comms/CMOXComms.h"
#include "gui/issues/CZQDatabaseConfigureView.h"
#include "gui/mainframe/CMOXDocWindow.h"

void CMOXDocWindow::slotactionZQDBSettings() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        if (Connect(false, true) == 0) {
            CZQDatabaseConfigureView view(this, this);
            if (CMOXComms* comms = Comms()) comms->ServerDisconnect(false);
            view.exec();
        }
        SetRefreshIsAllowed(true);
    }
    EndCommand();
}
