// The main window's Create Branch over the active source view: the selected
// branch is the parent and the selected repository the repository path.
// After a branch was made the branch lists are reloaded and the view selects
// the new branch.
#include <memory>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXCommandEnd.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/CMOXCreateBranchDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

void CMOXDocWindow::slotactionCreateBranch() {
    const CMOXCommandEnd end(*this);
    if (!IsLoggedIn()) return;
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view) return;
    std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
    std::unique_ptr<CMOXFileListObj> repository(view->GetSelectedRepo());
    if (!branch || !repository) return;
    SetRefreshIsAllowed(false);
    bool accepted = false;
    CZQString created;
    CZQString path = repository->m_repositoryPath;
    {
        // A mainline's record may carry type 0, yet a mainline is no
        // workspace branch: every type may be made below it.
        const int16_t type = CMOXBranchTreeModelItem::IsMainlineRecord(*branch) ? int16_t(1) : branch->m_type;
        CMOXCreateBranchDlg dialog(this, branch->m_name, type, path, this);
        accepted = dialog.exec() == QDialog::Accepted;
        created = dialog.GetResultName();
        path = dialog.GetRepositoryPath();
    }
    SetRefreshIsAllowed(true);
    if (accepted) {
        CZQString mainline;
        GetRootFromRepoPath(path, mainline);
        ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshAllBranches();
        // The mainline's list is read again even when its time stamp did not
        // move, so that the new branch is there to select.
        slotactionRefreshMainline(mainline, false);
        if (GetActiveSourceViewWindow() == view) view->SetDefaultBranchSelection(mainline, created);
    }
}
