// The main window's Duplicate Changes over the active source view: the
// dialog from the selected branch with the view's topmost repository path,
// over the view's selected files when it has some (else choosing a
// committed changelist). Afterwards a demanded log-off logs off, else an
// accepted run refreshes the mainline.
#include <memory>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/mainframe/CMOXCommandEnd.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/operations/CMOXDuplicateChangesDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

void CMOXDocWindow::slotactionDuplicateChanges() {
    const CMOXCommandEnd end(*this);
    if (!IsLoggedIn()) return;
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view) return;
    std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
    if (!branch) return;
    // The view's controller and its topmost repository are needed as well.
    const CMOXCommonBranchRepoFileViewController* controller = view->GetController();
    const CMOXFileListObj* top = controller ? controller->GetTopmostRepository() : nullptr;
    if (!top) return;
    const CZQString path = top->m_repositoryPath;
    CMOXFileList files;
    const bool selected = view->GetActiveFileSelections(files, false, nullptr, false, nullptr);
    SetRefreshIsAllowed(false);
    CMOXDuplicateChangesDlg dialog(
        this, branch.get(), path, this,
        selected ? CMOXDuplicateChangesDlg::kSelectFiles : CMOXDuplicateChangesDlg::kSelectChangelist,
        CMOXDuplicateChangesDlg::kNoItem, selected ? &files : nullptr, CZQString());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    SetRefreshIsAllowed(true);
    if (dialog.GetForceLogoff()) {
        emit signalForceServerDisconnectAndLogoff();
    } else if (accepted) {
        CZQString mainline;
        GetRootFromRepoPath(path, mainline);
        slotactionRefreshMainline(mainline, false);
    }
}
