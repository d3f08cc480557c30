// The main window's Destroy Mainline Branch command: the destroy removed
// mainline dialog of the connection, with the automatic refresh held while
// it is open.
#include "comms/CMOXComms.h"
#include "gui/admin/database/CMOXDestroyMainlineDlg.h"
#include "gui/mainframe/CMOXDocWindow.h"

void CMOXDocWindow::slotactionDestroyMainline() {
    if (!Comms() || !Comms()->IsConnected()) return;
    SetRefreshIsAllowed(false);
    {
        CMOXDestroyMainlineDlg dialog(this, this);
        dialog.exec();
    }
    SetRefreshIsAllowed(true);
    EndCommand();
}
