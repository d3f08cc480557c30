// The main window's Promote Branch, Rebase Branch, Promote File and Rebase
// File over the active source view: the selected branch (never a mainline;
// a rebase never from a restricted parent), the view's topmost repository
// path, and for the file forms the selection, which the dialog takes over.
// Afterwards a demanded log-off logs off, else an accepted run refreshes:
// a promote the mainline; Rebase Branch the mainline, Rebase File the branch
// in the view and the activity log; a rebase that moved the view's topmost
// repository also reloads the branch's repositories and selects the view's
// default repository.
#include <QPointer>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXCommandEnd.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/operations/CMOXPromoteBranchDlg.h"
#include "gui/operations/CMOXRebaseBranchDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

namespace {

const char kSelectFileOrRepository[] = "You must select one file or repository before continuing.";
const char kNoPromoteMainline[] = "You cannot promote the mainline branch.";
const char kNoRebaseMainline[] = "You cannot rebase the mainline branch.";
const char kRestrictedParent[] = "You cannot rebase from the restricted parent branch.";

bool IsMainline(const CMOXBranch& branch) {
    return branch.m_parentBranchID == 0xFFFFFFFFu && branch.GetDBRecordID() == 0;
}

// The path of the view's topmost repository (empty without one).
CZQString TopmostPath(const CMOXSourceView& view) {
    const CMOXCommonBranchRepoFileViewController* controller = view.GetController();
    const CMOXFileListObj* top = controller ? controller->GetTopmostRepository() : nullptr;
    return top ? top->m_repositoryPath : CZQString();
}

CZQString MainlineOf(const CZQString& path) {
    CZQString mainline;
    GetRootFromRepoPath(path, mainline);
    return mainline;
}

// Runs the command's dialog; accepted and logoff as it ended.
template <class Dialog>
void Exec(Dialog& dialog, bool& accepted, bool& logoff) {
    accepted = dialog.exec() == QDialog::Accepted;
    logoff = dialog.GetForceLogoff();
}

// The refresh after an accepted rebase; top is the view's topmost
// repository path from before the dialog. The repository trees are read at
// once, so that the topmost repository compared is the one after the rebase.
void AfterRebase(CMOXDocWindow& window, const QPointer<CMOXSourceView>& view, const CZQString& top,
                 const CZQString& branch, bool filesMode) {
    CMOXBranchRepoFileModelManager& manager = window.ClientCache()->Part<CMOXBranchRepoFileModelManager>();
    manager.SetForceSynchronousFetch(true);
    const CZQString mainline = MainlineOf(top);
    if (filesMode) {
        if (view) window.RefreshBranch(view->GetMainlineBranchName(), view->GetCurrentBranchName());
        window.RefreshActivityLog();
    } else {
        window.slotactionRefreshMainline(mainline, false);
    }
    const CMOXCommonBranchRepoFileViewController* controller = view ? view->GetController() : nullptr;
    const CMOXFileListObj* now = controller ? controller->GetTopmostRepository() : nullptr;
    if (now && now->m_repositoryPath != top) {
        if (filesMode) window.slotactionRefreshMainline(mainline, false);
        window.RefreshBranch(mainline, branch);
        view->SetDefaultRepositorySelection();
    }
    manager.SetForceSynchronousFetch(false);
}

// The four commands: the selection (file forms), the branch and the
// refusals, the dialog, then the log-off or the refresh.
void RunBranchMoveCommand(CMOXDocWindow& window, bool promote, bool filesMode) {
    const CMOXCommandEnd end(window);
    if (!window.IsLoggedIn()) return;
    CMOXSourceView* view = window.GetActiveSourceViewWindow();
    if (!view) return;
    std::unique_ptr<CMOXFileList> files;
    if (filesMode) {
        files = std::make_unique<CMOXFileList>();
        view->GetActiveSelections(*files, false, nullptr, false);
        if (files->GetCount() == 0) {
            VRMessageBox(CZQString(kSelectFileOrRepository), &window, QMessageBox::NoIcon);
            return;
        }
    }
    std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
    if (!branch || (filesMode && !view->GetController())) return;
    if (IsMainline(*branch)) {
        VRMessageBox(CZQString(promote ? kNoPromoteMainline : kNoRebaseMainline), &window, QMessageBox::NoIcon);
        return;
    }
    if (!promote && view->IsImmediateParentRestricted()) {
        VRMessageBox(CZQString(kRestrictedParent), &window, QMessageBox::NoIcon);
        return;
    }
    const CZQString top = TopmostPath(*view);
    const CZQString branchName = branch->m_name;
    // The dialog's run may close the view.
    const QPointer<CMOXSourceView> viewAfter(view);
    bool accepted = false, logoff = false;
    window.SetRefreshIsAllowed(false);
    // The file forms hand the selection over to the dialog.
    if (promote) {
        CMOXPromoteBranchDlg dialog(&window, branch.get(), top, filesMode, &window);
        if (files) dialog.SetFilesToPromote(files.release(), true);
        Exec(dialog, accepted, logoff);
    } else {
        CMOXRebaseBranchDlg dialog(&window, branch.get(), top, filesMode, &window);
        if (files) dialog.SetFilesToRebase(files.release(), true);
        Exec(dialog, accepted, logoff);
    }
    window.SetRefreshIsAllowed(true);
    if (logoff) {
        emit window.signalForceServerDisconnectAndLogoff();
    } else if (accepted && promote) {
        window.slotactionRefreshMainline(MainlineOf(top), false);
    } else if (accepted) {
        AfterRebase(window, viewAfter, top, branchName, filesMode);
    }
}

}  // namespace

void CMOXDocWindow::slotactionPromoteBranch() { RunBranchMoveCommand(*this, true, false); }

void CMOXDocWindow::slotactionRebaseBranch() { RunBranchMoveCommand(*this, false, false); }

void CMOXDocWindow::slotactionPromoteFile() { RunBranchMoveCommand(*this, true, true); }

void CMOXDocWindow::slotactionRebaseFile() { RunBranchMoveCommand(*this, false, true); }

