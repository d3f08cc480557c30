// The main window's Workflow command: the workflow dialog of the connection,
// with the automatic refresh held while it is open; the state list the cache
// holds is read again afterwards, whatever was changed.
#include "gui/admin/workflow/CMOXWorkflowDlg.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"

void CMOXDocWindow::slotactionWorkflow() {
    if (!IsLoggedIn()) return;
    SetRefreshIsAllowed(false);
    {
        CMOXWorkflowDlg dialog(this, this);
        dialog.exec();
    }
    if (ClientCache()) ClientCache()->GetStateList(this);
    SetRefreshIsAllowed(true);
    EndCommand();
}
