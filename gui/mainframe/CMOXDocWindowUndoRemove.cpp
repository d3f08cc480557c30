// The main window's Undo Check Out, Remove File and Remove Repository over
// the active source view's selection: only while logged in, the automatic
// refresh held while the dialog runs, what the dialog changed refreshed
// after it.
#include <memory>
#include <string>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXRemoveFilesReposDlg.h"
#include "gui/operations/CMOXUndoCheckoutDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNewSecurity.h"

namespace {

const char kRootRepositoryRefused[] =
    "You cannot remove the root repository.  Please\nselect \"Remove Mainline Branch\" from the Administration "
    "menu.";
// The right checked before the remove dialog is built. Its result is only handed to the dialog as
// a flag, so lacking it does not stop the command here.
constexpr uint32_t kRightDestroyFile = 49;

// The path up to its last "/" (empty without one).
CZQString ParentPath(const CZQString& path) {
    const std::string text(path.GetSafeStringPtr(), path.GetLength());
    const size_t slash = text.rfind('/');
    // "main/src/lib" gives "main/src", and "main" gives an empty path because it has no slash.
    return CZQString(slash == std::string::npos ? "" : text.substr(0, slash).c_str());
}

}  // namespace

// Two nested callbacks: RunFileCommand supplies the source view and RunCheckoutStateDialog the
// file list. The inner one returns true only when the dialog was accepted, which is how the
// outcome gets back to RunCheckoutStateDialog.
void CMOXDocWindow::slotactionUndoCheckOut() {
    RunFileCommand([this](CMOXSourceView& view) {
        RunCheckoutStateDialog(view, false, nullptr, [&](CMOXFileList* files) {
            CMOXUndoCheckoutDlg dialog(this, view.GetCurrentBranchName(), this);
            dialog.SetFilesToRetrieve(files, true);
            return dialog.exec() == QDialog::Accepted;
        });
    });
}

void CMOXDocWindow::slotactionRemoveFile() {
    if (IsLoggedIn()) ViewMOXRemoveFileRepo(true);
    EndCommand();
}

void CMOXDocWindow::slotactionRemoveRepo() {
    if (IsLoggedIn()) ViewMOXRemoveFileRepo(false);
    EndCommand();
}

// Shared body of Remove File (files true) and Remove Repository (files false). There is no early
// return: a missing view, branch or repository, a refused root and an empty selection all fall
// through to the last line, which lets the automatic refresh run again. Keep that when adding a
// new exit.
void CMOXDocWindow::ViewMOXRemoveFileRepo(bool files) {
    SetRefreshIsAllowed(false);
    CMOXSourceView* view = GetActiveSourceViewWindow();
    // Both selections are owned here and deleted on return, so nothing may keep these pointers
    // after the function ends.
    std::unique_ptr<CMOXBranch> branch(view ? view->GetSelectedBranch() : nullptr);
    std::unique_ptr<CMOXFileListObj> repository(view && m_mdiArea ? view->GetSelectedRepo() : nullptr);
    if (view && branch && repository) {
        CZQString mainline;
        GetRootFromRepoPath(repository->m_repositoryPath, mainline);
        // A repository whose path equals the branch name is the root. Only its removal as a
        // repository is refused; files selected in it can still be removed.
        if (!files && repository->m_repositoryPath == branch->m_name) {
            VRMessageBox(CZQString(kRootRepositoryRefused), this, QMessageBox::Information);
        } else {
            const std::shared_ptr<CMOXNewSecurity> security =
                ClientCache() ? ClientCache()->GetSecurity(nullptr, false) : nullptr;
            // Files are checked against the repository that holds them, a repository against its
            // parent. Removing repository "main/src/lib" asks for the right on "main/src", while
            // removing a file inside it asks on "main/src/lib".
            const CZQString rightsPath = files ? repository->m_repositoryPath : ParentPath(repository->m_repositoryPath);
            // Without a client cache or security data the right counts as not held.
            const bool mayDestroy =
                security && security->CanUserDo(rightsPath, branch->GetDBRecordID(), kRightDestroyFile);
            CMOXFileList items;
            if (files)
                view->GetActiveFileSelections(items, false, nullptr, false, nullptr);
            else
                view->GetActiveRepositorySelection(items);
            if (items.GetCount() > 0) {
                // The result outlives the inner block, so the dialog is already destroyed when the
                // views are refreshed and when the items it was given are deleted.
                bool accepted = false;
                {
                    CMOXRemoveFilesReposDlg dialog(this, view->GetCurrentBranchName(), mainline, this,
                                                   files ? CVRRemoveFilesReposDlg::kRemoveFiles
                                                         : CVRRemoveFilesReposDlg::kRemoveRepository,
                                                   mayDestroy, false, true);
                    dialog.SetFilesToRemove(&items, false);
                    accepted = dialog.exec() == QDialog::Accepted;
                }
                if (accepted) {
                    if (files) {
                        RefreshRepositoryInView(view);
                    } else {
                        // The removed repository can no longer be the selected one, so its parent
                        // is made the default selection before the branch refresh rebuilds the
                        // view.
                        view->SetDefaultRepositorySelection(ParentPath(view->GetCurrentRepositoryProjectPath()), true);
                        RefreshBranchInView(view);
                    }
                    RefreshActivityLog();
                    RefreshChangelistsPane();
                }
            }
            // Deletes the listed objects after a cancel as well as after an OK. It has to stay
            // behind the dialog's block, since the dialog was given a pointer to this list.
            items.EmptyListAndDeleteContents();
        }
    }
    SetRefreshIsAllowed(true);
}
