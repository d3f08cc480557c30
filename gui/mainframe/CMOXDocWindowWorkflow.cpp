// The main window's Workflow command (the workflow dialog of the connection;
// the state list the cache holds is read again afterwards, whatever was
// changed), Custom Fields command (the definitions dialog; after a change
// the definitions are read again and announced to the open views) and
// Server Log command (the server log window), each with the automatic
// refresh held while it is open.
#include <memory>

#include "gui/admin/customfields/CMOXEditCustomFieldsDlg.h"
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

void CMOXDocWindow::slotactionEditCustomFields() {
    if (!IsLoggedIn() || !ClientCache() || !ClientCache()->GetCustomFieldDefinitions(this)) {
        EndCommand();
        return;
    }
    SetRefreshIsAllowed(false);
    bool changed = false;
    {
        CMOXEditCustomFieldsDlg dialog(this, this);
        dialog.exec();
        changed = dialog.m_changesSent;
    }
    if (changed) {
        // A change that went through dropped the cached list, so this reads
        // it again; the views are told in every case (the dialog's last
        // rebuild may have refreshed the cache already).
        const std::shared_ptr<CMOXCustomFieldList> definitions = ClientCache()->GetCustomFieldDefinitions(this);
        if (definitions) emit ClientCache()->signalCustomFieldDefinitionsChanged(definitions.get());
        RefreshActivityLog();
    }
    SetRefreshIsAllowed(true);
    EndCommand();
}

void CMOXDocWindow::slotactionViewServerLog() {
    if (!IsLoggedIn()) {
        EndCommand();
        return;
    }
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
