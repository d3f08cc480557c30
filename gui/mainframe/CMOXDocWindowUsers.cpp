// The main window's Users command: the users window of the connection,
// brought forward or opened (its maker is registered at start-up).
#include "gui/mainframe/CMOXDocWindow.h"

void CMOXDocWindow::slotactionUsers() {
    if (!IsLoggedIn()) return;
    SetRefreshIsAllowed(false);
    ViewMOXUsers(false, false);
    SetRefreshIsAllowed(true);
}
