// The main window's Proxy Maintenance command: the proxy server maintenance
// dialog of the connection, with the automatic refresh held while it is open.
#include "gui/admin/proxy/CMOXProxyServerMaintenanceDlg.h"
#include "gui/mainframe/CMOXCommandEnd.h"
#include "gui/mainframe/CMOXDocWindow.h"

void CMOXDocWindow::slotactionProxyMaintenance() {
    MOXRunHeldDialogCommand<CMOXProxyServerMaintenanceDlg>(*this, this, this);
}
