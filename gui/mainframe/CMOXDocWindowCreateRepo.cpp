// The main window's Create Repository command: the dialog for a new
// repository below the one selected in the active source view (nothing
// without a selection), offered the selected repository's working directory
// to inherit when the server flags that folder as inherited; a folder of the
// repository's own is not offered.
// An accepted dialog refreshes the view's branch, the activity log and the
// pending changelists, then selects the new repository.
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/operations/CMOXCreateRepositoryDlg.h"
#include "records/CMOXFileListObj.h"

namespace {

// The repository row's flags under which its working directory is handed
// to the new repository to inherit: 0x08 (the folder comes from a parent's
// mapping) and 0x80, which the server may set alongside.
constexpr uint32_t kFlagsOfferingWorkingDir = 0x08 | 0x80;

}  // namespace

void CMOXDocWindow::slotactionCreateRepo() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        CMOXSourceView* view = GetActiveSourceViewWindow();
        std::unique_ptr<CMOXFileListObj> repository(view ? view->GetSelectedRepo() : nullptr);
        CZQString created;
        if (repository) {
            const CZQString workingDir = (repository->m_flags & kFlagsOfferingWorkingDir)
                                             ? MOXRepositoryWorkingDir(*repository)
                                             : CZQString();
            CMOXCreateRepositoryDlg dialog(this, GetCurrentChosenBranch(), repository->m_repositoryPath, workingDir,
                                           this);
            if (dialog.exec() == QDialog::Accepted) {
                created = dialog.GetParentRepoName();
                created += "/";
                created += dialog.GetRepoName();
            }
        }
        SetRefreshIsAllowed(true);
        if (view && !created.IsEmpty()) {
            RefreshBranchInView(view);
            RefreshActivityLog();
            RefreshChangelistsPane();
            view->SetDefaultRepositorySelection(created, false);
        }
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}
