// The main window's Rename File, Rename Repository, Rename Branch (with
// Rename Mainline Branch), Remove Branch and Remove Mainline Branch over the
// active source view's selection: only while logged in, the automatic
// refresh held while the dialog runs, then what the dialog changed is
// refreshed and the renamed item (or the removed branch's parent) selected.
#include <QScopedValueRollback>
#include <memory>

#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/operations/CMOXRemoveBranchDlg.h"
#include "gui/operations/CMOXRenameDlg.h"
#include "gui/panes/shelves/CMOXShelvesController.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNewSecurity.h"

namespace {

// Rights asked of CanUserDo in slotactionRemoveBranch to decide whether the dialog may offer to
// destroy the branch. This one counts for branches of type kWorkspaceBranch alone, while
// kRightDestroyBranch counts for every type.
constexpr uint32_t kRightCreateWorkspaceBranch = 35;
constexpr uint32_t kRightDestroyBranch = 48;
constexpr int16_t kWorkspaceBranch = 0;

const char kSelectMainlineToRemove[] = "You must select a mainline branch to remove it.";

// The first component of a repository path ("Demo/src" gives "Demo").
CZQString FirstComponentOf(const CZQString& path) {
    // A path that begins with "/" gives an empty name. slotactionRemoveBranch then falls back on
    // the view's mainline name, and slotactionRenameBranch moves no selection unless a mainline
    // rename has put the new name in its place.
    const int slash = path.Find(CZQString("/"));
    return slash < 0 ? path : path.Left(slash);
}

// The path up to its last "/" (the path itself without one).
CZQString UpToLastSlash(const CZQString& path) {
    // "Demo/src/lib" gives "Demo/src", to which the repository rename appends "/" and the new
    // name.
    const int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Left(slash);
}

}  // namespace

// ---- rename ----

void CMOXDocWindow::slotactionRenameFile() {
    if (IsLoggedIn()) ViewMOXRenameFileRepo(true);
    // Runs after a refused login check or a cancelled dialog too, so every way out of the command
    // leaves the key state reset and this window active.
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::slotactionRenameRepo() {
    if (IsLoggedIn()) ViewMOXRenameFileRepo(false);
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

// Serves both rename commands: true renames the one selected file, false the one selected
// repository. The refresh hold has no guard object here, so each return after the next line has to
// call SetRefreshIsAllowed(true) itself; a new early return without it would leave the automatic
// refresh off.
void CMOXDocWindow::ViewMOXRenameFileRepo(bool files) {
    SetRefreshIsAllowed(false);
    CMOXSourceView* view = GetActiveSourceViewWindow();
    // Owned here and only tested for presence. The dialog is given the branch name from the view
    // instead.
    std::unique_ptr<CMOXBranch> branch(view ? view->GetSelectedBranch() : nullptr);
    if (!view || !branch) return SetRefreshIsAllowed(true);
    if (files) {
        CMOXFileListObj* raw = nullptr;
        // The call fills raw, so the unique_ptr can take it over only afterwards. The null start
        // value keeps that correct when no file is handed back.
        const int selected = view->GetNumberSelectedFiles(raw);
        std::unique_ptr<CMOXFileListObj> file(raw);
        // Exactly one file is accepted; none, several or a repository row end the command without
        // a message.
        if (selected != 1 || !file || file->IsRepository()) return SetRefreshIsAllowed(true);
        CZQString path = file->m_repositoryPath;
        // Trailing separators go first so that exactly one "/" joins the parts: "Demo/src/" and
        // "a.cpp" give "Demo/src/a.cpp".
        path.TrimRightAscii("\\/");
        path += "/";
        path += file->m_name;
        bool accepted = false;
        {
            CMOXRenameDlg dialog(this, this, view->GetCurrentBranchName(), path, false);
            accepted = dialog.exec() == QDialog::Accepted;
        }
        // The inner block has already destroyed the dialog, so the hold ends once it is gone, and
        // before the explicit refreshes below.
        SetRefreshIsAllowed(true);
        if (accepted) {
            RefreshBranchInView(view);
            RefreshChangelistsPane();
            RefreshActivityLog();
        }
        return;
    }
    std::unique_ptr<CMOXFileListObj> repository(view->GetSelectedRepo());
    // The controller is tested before its count is read. With several repositories selected
    // nothing is renamed, even though GetSelectedRepo gave one.
    if (!repository || !view->GetController() || view->GetController()->GetSelectedRepoItemCount() != 1)
        return SetRefreshIsAllowed(true);
    const CZQString path = repository->m_repositoryPath;
    bool accepted = false;
    CZQString newName;
    {
        CMOXRenameDlg dialog(this, this, view->GetCurrentBranchName(), path, true);
        accepted = dialog.exec() == QDialog::Accepted;
        // Copied out while the dialog still exists, because the new path is built after the block
        // has destroyed it.
        newName = dialog.GetNewName();
    }
    SetRefreshIsAllowed(true);
    if (!accepted) return;
    // With path "Demo/src/lib" and new name "core" this builds "Demo/src/core", the path to
    // select.
    CZQString renamed = UpToLastSlash(path);
    renamed += "/";
    renamed += newName;
    RefreshChangelistsPane();
    RefreshActivityLog();
    // The refresh precedes the selection because the path selected next exists only under the new
    // name, which the view has to have loaded first.
    slotactionRefreshMainline(view->GetMainlineBranchName(), true);
    view->SetDefaultRepositorySelection(renamed, true);
}

void CMOXDocWindow::slotactionRenameBranch() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        CMOXSourceView* view = GetActiveSourceViewWindow();
        std::unique_ptr<CMOXBranch> branch(view ? view->GetSelectedBranch() : nullptr);
        // Borrowed from the controller and not deleted here, unlike the branch. Its path is last
        // read when the dialog is built; the steps after the dialog use the copy in mainlineName.
        const CMOXFileListObj* topmost =
            view && view->GetController() ? view->GetController()->GetTopmostRepository() : nullptr;
        if (branch && topmost && !branch->m_name.IsEmpty() && !topmost->m_repositoryPath.IsEmpty()) {
            // The mainline is recognised by its record ID, not by its name. Only then is path
            // filled, and that later decides between selecting a repository path and selecting
            // just a branch.
            const bool mainline = branch->GetRecordID() == CMOXBranch::kMainlineRecordID;
            CZQString path = mainline ? view->GetCurrentRepositoryProjectPath() : CZQString();
            CZQString mainlineName = FirstComponentOf(topmost->m_repositoryPath);
            bool accepted = false;
            CZQString newName;
            {
                CMOXRenameDlg dialog(this, this, mainline, topmost->m_repositoryPath, branch->m_name);
                accepted = dialog.exec() == QDialog::Accepted;
                newName = dialog.GetNewName();
            }
            if (mainline && accepted) {
                // The repository path under the mainline's new name.
                const int at = path.Find(mainlineName);
                // With path "Demo/src", mainline "Demo" and new name "Trunk", at is 0 and after is
                // 4, so the pieces "", "Trunk" and "/src" give "Trunk/src". A path without the old
                // name is left as it is.
                if (at >= 0) {
                    CZQString moved = path.Left(at);
                    moved += newName;
                    const int after = at + int(mainlineName.GetLength());
                    moved += path.Mid(after, int(path.GetLength()) - after);
                    path = moved;
                }
                // Must follow the path rewrite, which needs the old name to search for and to
                // measure. From here on the selection calls look under the new name.
                mainlineName = newName;
            }
            SetRefreshIsAllowed(true);
            if (accepted) {
                // Renaming a mainline changes the very name that slotactionRefreshMainline goes
                // by, so everything is reloaded; for another branch the mainline keeps its name
                // and refreshing that one is enough.
                if (mainline)
                    slotactionHardRefresh();
                else
                    slotactionRefreshMainline(mainlineName, false);
                // The dialog and the refresh may have changed the active view. The old pointer is
                // only compared here, and used again only if it is still the active one.
                if (GetActiveSourceViewWindow() == view && !mainlineName.IsEmpty() && !newName.IsEmpty()) {
                    // The same item under its new name: a recursive list stays recursive.
                    const QScopedValueRollback<bool> keep(m_keepRecursiveView, true);
                    if (mainline && !path.IsEmpty())
                        view->SetSelectionTo(mainlineName, newName, path);
                    else
                        view->SetDefaultBranchSelection(mainlineName, newName);
                }
            }
        }
        // Needed for the case where no dialog was opened because the selection was incomplete;
        // after a dialog it repeats the call made above.
        SetRefreshIsAllowed(true);
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

// ---- removal ----

void CMOXDocWindow::slotactionRemoveBranch() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        CMOXSourceView* view = GetActiveSourceViewWindow();
        const CMOXFileListObj* topmost =
            view && view->GetController() ? view->GetController()->GetTopmostRepository() : nullptr;
        // The topmost repository's path names the mainline, as "Demo" in "Demo/src". The view's
        // own mainline name stands in when there is no such repository or its path gives nothing.
        CZQString mainline = topmost ? FirstComponentOf(topmost->m_repositoryPath) : CZQString();
        if (mainline.IsEmpty() && view) mainline = view->GetMainlineBranchName();
        std::unique_ptr<CMOXBranch> branch(view ? view->GetSelectedBranch() : nullptr);
        if (view && !mainline.IsEmpty()) {
            // Without a selected branch the dialog runs for a baseline.
            const int16_t type = m_mdiArea && branch ? branch->m_type : int16_t(1);
            // Without a client cache or a security record this stays null, and destroyAllowed is
            // then false; the dialog still opens.
            const std::shared_ptr<CMOXNewSecurity> security =
                ClientCache() ? ClientCache()->GetSecurity(nullptr, false) : nullptr;
            // A user holding only right 35 may destroy a branch of type 0 but not one of type 1;
            // right 48 is enough for either.
            const bool destroyAllowed =
                security && (security->CanUserDo(kRightDestroyBranch) ||
                             (type == kWorkspaceBranch && security->CanUserDo(kRightCreateWorkspaceBranch)));
            // The parent is selected next when the view's branch tree is in
            // the active window: the window the dialog hands back to, taken
            // before the dialog (the window system gives the activation back
            // only after the dialog has gone).
            const bool treeActive = view->m_pBranchTreeView && view->m_pBranchTreeView->isActiveWindow();
            bool accepted = false;
            {
                CMOXRemoveBranchDlg dialog(this, GetCurrentChosenBranch(), mainline, this, destroyAllowed);
                accepted = dialog.exec() == QDialog::Accepted;
            }
            SetRefreshIsAllowed(true);
            if (accepted) {
                CZQString parentName;
                if (treeActive && view->GetController()) {
                    // Asked before the refreshes below, while the tree's selection still leads to
                    // the removed branch and so to its parent. The name is copied because the
                    // parent object ends with this block.
                    std::unique_ptr<CMOXBranch> parent(view->GetController()->GetSelectedBranchParent());
                    if (parent) parentName = parent->m_name;
                }
                slotactionRefreshMainline(mainline, false);
                ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshAllBranches();
                // The parent is selected only after both refreshes, and only if this view is still
                // the active one. An empty parentName, from an inactive tree or a branch without a
                // parent, leaves the selection to the refresh.
                if (!parentName.IsEmpty() && GetActiveSourceViewWindow() == view)
                    view->SetDefaultBranchSelection(mainline, parentName);
            }
        }
        SetRefreshIsAllowed(true);
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::slotactionRemoveBaseRepo() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        CMOXSourceView* view = GetActiveSourceViewWindow();
        if (view) {
            const CZQString mainline = view->GetMainlineBranchName();
            // The mainline counts as selected when the current branch carries its name. Otherwise
            // only the message appears, with the refresh still held until the call at the end of
            // the block.
            if (view->GetCurrentBranchName() != mainline) {
                VRMessageBox(CZQString(kSelectMainlineToRemove), this, QMessageBox::NoIcon);
            } else {
                bool accepted = false;
                {
                    CMOXRemoveBaseRepoDlg dialog(this, mainline, this);
                    accepted = dialog.exec() == QDialog::Accepted;
                }
                SetRefreshIsAllowed(true);
                if (accepted) {
                    // The shelves kept for the removed mainline are cleared before the branches
                    // and views reload, so the refreshed views do not start from entries of a
                    // mainline that is gone.
                    ClientCache()->Part<CMOXShelvesController>().ClearShelvesForMainline(mainline);
                    ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshAllBranches();
                    slotactionRefreshViews();
                    // No name is passed: the mainline itself was removed, so there is no parent to
                    // go to as there is after a branch removal.
                    if (GetActiveSourceViewWindow() == view) view->SetDefaultBranchSelection();
                }
            }
        }
        SetRefreshIsAllowed(true);
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}
