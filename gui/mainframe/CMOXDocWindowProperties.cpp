// The main window's Info (the properties of the active source view's
// selected file or repository, or of its branch when the branch tree has
// the focus) and what it refreshes afterwards.
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/mainframe/CMOXCommandEnd.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/MOXPropertiesFileDlg.h"
#include "gui/operations/MOXPropertiesRepoDlg.h"
#include "records/CMOXFileListObj.h"

// Shows the properties of what is selected in the active source view and, once accepted, reads the
// security, the view and the activity log again. The first selected item decides between the
// repository and the file dialog. Automatic refresh is held from the start, so each way out after
// that point must allow it again. One connection spans the dialog and the refreshes, and a
// demanded log-off comes last.
void CMOXDocWindow::slotactionProperties() {
    const CMOXCommandEnd end(*this);
    if (!IsLoggedIn()) return;
    SetRefreshIsAllowed(false);
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view || !Comms()) {
        SetRefreshIsAllowed(true);
        return;
    }
    // With the branch tree focused, Info shows the chosen branch.
    if (view->BranchPaneHasFocus()) {
        // The hold is lifted before handing over, since nothing after this return would do it.
        SetRefreshIsAllowed(true);
        slotactionBranchProperties();
        return;
    }
    CMOXConnectionScope connection(*Comms(), [this] { return Connect(false, true); });
    if (!connection.IsConnected()) {
        SetRefreshIsAllowed(true);
        return;
    }
    CMOXFileList selection;
    view->GetActiveSelections(selection, false, nullptr, false);
    // The list counts from 1. Without a first item neither dialog runs and control drops to the
    // clean-up at the end.
    const CMOXFileListObj* first = selection.FetchMOXFileListObjAt(1);
    bool accepted = false, forceLogoff = false;
    if (first && first->IsRepository()) {
        std::unique_ptr<CMOXFileListObj> repository(view->GetSelectedRepo());
        if (!repository) {
            VRMessageBox(CZQString("Unable to find the repository for the selected files."), this,
                         QMessageBox::Information);
        } else {
            CMOXPropertiesRepoDlg dialog(this, repository.get(), GetCurrentChosenBranch(), this);
            // The list is lent by address and stays owned here; it is emptied below, after the
            // dialog has gone.
            dialog.SetReposToProperties(&selection, false);
            // Restored items count as accepted: if the dialog is cancelled after a restore, exec()
            // gives Rejected, but the refresh below still runs.
            accepted = dialog.exec() == QDialog::Accepted || dialog.m_bItemsRestored;
        }
        if (accepted) {
            ClientCache()->GetSecurity(this, true);
            RefreshBranchInView(view);
            RefreshActivityLog();
        }
    } else if (first) {
        std::unique_ptr<CMOXFileListObj> repository(view->GetCurrentRepositoryFromFileView());
        if (!repository) {
            VRMessageBox(CZQString("Unable to find the repository for the selected files."), this,
                         QMessageBox::Information);
        } else {
            CMOXPropertiesFileDlg dialog(this, repository.get(), GetCurrentChosenBranch(), this);
            dialog.SetFilesToProperties(&selection, false);
            accepted = dialog.exec() == QDialog::Accepted;
            forceLogoff = dialog.m_bForceLogoff;
        }
        if (accepted) {
            ClientCache()->GetSecurity(this, true);
            // Only the selected repository is read again here, where the repository form reads the
            // whole branch.
            RefreshRepositoryInView(view);
            RefreshActivityLog();
        }
    }
    // This deletes the items, including the one that first points to, so first must not be used
    // from here on.
    selection.EmptyListAndDeleteContents();
    connection.Release();
    SetRefreshIsAllowed(true);
    // Sent only after the connection is released and refresh is allowed again, so the log-off does
    // not start inside either.
    if (forceLogoff) emit signalForceServerDisconnectAndLogoff();
}
