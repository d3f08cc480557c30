// The main window's Shadow Folders command: the shadow folders dialog of the
// connection, with the automatic refresh held while it is open.
#include "gui/admin/shadow/CShadowFoldersDlg.h"
#include "gui/mainframe/CMOXCommandEnd.h"
#include "gui/mainframe/CMOXDocWindow.h"

void CMOXDocWindow::slotactionShadowFolders() {
    MOXRunHeldDialogCommand<CShadowFoldersDlg>(*this, this, this);
}
