// The main window's Create Repository command: the dialog for a new
// repository below the one selected in the active source view (nothing
// without a selection), offered the parent's working directory to inherit.
// An accepted dialog refreshes the view's branch, the activity log and the
// pending changelists, then selects the new repository.
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/operations/CMOXCreateRepositoryDlg.h"
#include "records/CMOXFileListObj.h"

void CMOXDocWindow::slotactionCreateRepo() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        CMOXSourceView* view = GetActiveSourceViewWindow();
        std::unique_ptr<CMOXFileListObj> repository(view ? view->GetSelectedRepo() : nullptr);
        CZQString created;
        if (repository) {
            CMOXCreateRepositoryDlg dialog(this, GetCurrentChosenBranch(), repository->m_repositoryPath,
                                           MOXRepositoryWorkingDir(*repository), this);
            if (dialog.exec() == QDialog::Accepted) {
                created = dialog.GetParentRepoName();
                created += "/";
                created += dialog.GetRepoName();
            }
        }
        SetRefreshIsAllowed(true);
        if (view && !created.IsEmpty()) {
            RefreshBranchOf(*view);
            RefreshActivityLog();
            RefreshChangelistsPane();
            view->SetDefaultRepositorySelection(created, false);
        }
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}
