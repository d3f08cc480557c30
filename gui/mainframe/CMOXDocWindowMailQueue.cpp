// The main window's Mail Queue command: the server's outgoing mail queue,
// with the automatic refresh held while it is open.
#include "gui/admin/mail/CMOXMailQueueDlg.h"
#include "gui/mainframe/CMOXCommandEnd.h"
#include "gui/mainframe/CMOXDocWindow.h"

void CMOXDocWindow::slotactionMailQueue() { MOXRunHeldDialogCommand<CMOXMailQueueDlg>(*this, this, this); }
