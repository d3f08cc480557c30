// The main window's Track Changes over the active source view: the track
// changes dialog for the selected branch and the view's topmost repository,
// starting with a committed changelist to choose. Nothing is refreshed
// afterwards (the dialog changes nothing).
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/mainframe/CMOXCommandEnd.h"
#include "gui/operations/CMOXTrackChangesDlg.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

void CMOXDocWindow::slotactionTrackChanges() {
    const CMOXCommandEnd end(*this);
    if (!IsLoggedIn()) return;
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view) return;
    const CMOXCommonBranchRepoFileViewController* controller = view->GetController();
    const CMOXFileListObj* top = controller ? controller->GetTopmostRepository() : nullptr;
    std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
    if (!top || !branch) return;
    // The timers leave the connection alone while the dialog works.
    SetRefreshIsAllowed(false);
    CMOXTrackChangesDlg dialog(this, branch.get(), top->m_repositoryPath, this, CZQString(),
                               CMOXTrackChangesDlg::kSelectChangelist, CMOXTrackChangesDlg::kNoSubject, nullptr,
                               CZQString());
    dialog.exec();
    SetRefreshIsAllowed(true);
}
