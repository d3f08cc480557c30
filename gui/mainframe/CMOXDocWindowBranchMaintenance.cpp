// The main window's Branch Maintenance: the branch maintenance dialog for
// every mainline, the active source view's branch preselected, the view's
// focus-in behaviour off while it runs; after a change the view selects its
// repository again and the window refreshes hard.
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/branchmaint/CMOXBranchMaintenanceDlg.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/mainframe/CMOXCommandEnd.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXBranch.h"

void CMOXDocWindow::slotactionBranchMaintenance() {
    const CMOXCommandEnd end(*this);
    if (!IsLoggedIn() || !Comms()) return;
    CMOXSourceView* view = GetActiveSourceViewWindow();
    std::unique_ptr<CMOXBranch> branch(view ? view->GetSelectedBranch() : nullptr);
    if (view) view->DisableFocusInBehavior();
    SetRefreshIsAllowed(false);
    bool changed = false;
    {
        CMOXConnectionScope connection(*Comms(), [this] { return Connect(false, true); });
        if (connection.IsConnected()) {
            CMOXBranchMaintenanceDlg dialog(this, this, branch.get());
            dialog.exec();
            changed = dialog.m_bBranchesChanged;
        }
        connection.Release();
    }
    SetRefreshIsAllowed(true);
    view = GetActiveSourceViewWindow();
    if (view) view->EnableFocusInBehavior();
    if (changed) {
        if (view) {
            CZQString path = view->GetCurrentRepositoryProjectPath();
            if (path.IsEmpty() && branch) path = branch->m_rootRepositoryPath;
            view->SetDefaultRepositorySelection(path, true);
        }
        slotactionHardRefresh();
    }
}
