// The main window's Push to Repository command: with the repository tree of
// the active source view focused, the push dialog for the selected branch
// and repository; afterwards the branch and the activity log are read again,
// and the changelists pane when the push went into a changelist.
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/mainframe/CMOXCommandEnd.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/workdirs/CMOXSyncRepositoryDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

void CMOXDocWindow::slotactionPushToRepository() {
    const CMOXCommandEnd end(*this);
    if (!IsLoggedIn()) return;
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view || !view->RepoTreeHasFocus()) return;
    SetRefreshIsAllowed(false);
    bool accepted = false, changelist = false, loggedOff = false;
    {
        std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
        std::unique_ptr<CMOXFileListObj> repository(view->GetSelectedRepo());
        if (branch && repository) {
            CMOXSyncRepositoryDlg dialog(this, this, branch.get(), repository.get());
            accepted = dialog.exec() == QDialog::Accepted;
            changelist = dialog.UsedChangelist();
            loggedOff = dialog.m_bNotLoggedIn;
        }
    }
    if (accepted) {
        RefreshBranch(view->GetMainlineBranchName(), view->GetCurrentBranchName());
        RefreshActivityLog();
        if (changelist) RefreshChangelistsPane();
    }
    SetRefreshIsAllowed(true);
    if (loggedOff) emit signalForceServerDisconnectAndLogoff();
}
