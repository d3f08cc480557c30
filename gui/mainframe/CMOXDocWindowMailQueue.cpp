// The main window's Mail Queue command: the server's outgoing mail queue,
// with the automatic refresh held while it is open.
#include "gui/admin/mail/CMOXMailQueueDlg.h"
#include "gui/mainframe/CMOXDocWindow.h"

void CMOXDocWindow::slotactionMailQueue() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        {
            CMOXMailQueueDlg dialog(this, this);
            dialog.exec();
        }
        SetRefreshIsAllowed(true);
    }
    EndCommand();
}
