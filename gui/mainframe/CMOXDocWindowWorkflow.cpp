// The main window's Workflow command (the workflow dialog of the connection;
// the state list the cache holds is read again afterwards, whatever was
// changed) and Server Log command (the server log window), each with the
// automatic refresh held while it is open.
#include <memory>

#include "gui/admin/serverlog/CMOXViewServerLogDlg.h"
#include "gui/admin/workflow/CMOXWorkflowDlg.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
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

void CMOXDocWindow::slotactionViewServerLog() {
    if (!IsLoggedIn()) return;
    SetRefreshIsAllowed(false);
    std::unique_ptr<CMOXViewServerLogDlg> dialog;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        dialog = std::make_unique<CMOXViewServerLogDlg>(this, this);
    }
    dialog->exec();
    dialog.reset();
    SetRefreshIsAllowed(true);
    EndCommand();
}
