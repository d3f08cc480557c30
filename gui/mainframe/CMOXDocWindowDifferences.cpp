// The main window's Differences command. With the repository tree of the
// active source view focused, it compares the selected repository's working
// directory with the server (the comparison dialog), then refreshes what the
// comparison's operations may have changed: the shelves window when a shelf
// was made, the branch's repository tree and the activity log; a session the
// comparison found ended logs off.
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

void CMOXDocWindow::slotactionDifferences() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        CMOXSourceView* view = GetActiveSourceViewWindow();
        if (view && view->RepoTreeHasFocus()) OpenWorkingDirDifferences(*view);
        SetRefreshIsAllowed(true);
    }
    if (moxApp) moxApp->ResetKeyState();
}

void CMOXDocWindow::OpenWorkingDirDifferences(CMOXSourceView& view) {
    bool shelvesChanged = false, loggedOff = false;
    {
        std::unique_ptr<CMOXBranch> branch(view.GetSelectedBranch());
        std::unique_ptr<CMOXFileListObj> repository(view.GetSelectedRepo());
        CMOXWorkingDirDiffDlg dialog(this, this, branch.get(), repository.get());
        dialog.exec();
        shelvesChanged = dialog.m_bShelvesChanged;
        loggedOff = dialog.m_bNotLoggedIn;
    }
    if (shelvesChanged)
        if (CVRMDIWindow* shelves = GetShelvesWindow()) shelves->RefreshView();
    RefreshBranch(view.GetMainlineBranchName(), view.GetCurrentBranchName());
    RefreshActivityLog();
    if (loggedOff) emit signalForceServerDisconnectAndLogoff();
}
