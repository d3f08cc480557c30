// The main window's Promote Branch, Rebase Branch, Promote File and Rebase
// File over the active source view: the selected branch (never a mainline;
// a rebase never from a restricted parent), the view's topmost repository
// path, and for the file forms the selection, which the dialog takes over.
// Afterwards a demanded log-off logs off, else an accepted run refreshes.
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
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

}  // namespace

void CMOXDocWindow::slotactionPromoteBranch() {
    if (!IsLoggedIn()) return;
    CMOXSourceView* view = GetActiveSourceViewWindow();
    std::unique_ptr<CMOXBranch> branch(view ? view->GetSelectedBranch() : nullptr);
    if (!branch) return;
    if (IsMainline(*branch)) {
        VRMessageBox(CZQString(kNoPromoteMainline), this, QMessageBox::NoIcon);
        return;
    }
    const CZQString top = TopmostPath(*view);
    bool accepted = false, logoff = false;
    SetRefreshIsAllowed(false);
    {
        CMOXPromoteBranchDlg dialog(this, branch.get(), top, false, this);
        accepted = dialog.exec() == QDialog::Accepted;
        logoff = dialog.GetForceLogoff();
    }
    SetRefreshIsAllowed(true);
    if (logoff)
        emit signalForceServerDisconnectAndLogoff();
    else if (accepted)
        slotactionRefreshMainline(MainlineOf(top), false);
    if (moxApp) moxApp->ResetKeyState();
}

void CMOXDocWindow::slotactionRebaseBranch() {
    if (!IsLoggedIn()) return;
    CMOXSourceView* view = GetActiveSourceViewWindow();
    std::unique_ptr<CMOXBranch> branch(view ? view->GetSelectedBranch() : nullptr);
    if (!branch) return;
    if (IsMainline(*branch)) {
        VRMessageBox(CZQString(kNoRebaseMainline), this, QMessageBox::NoIcon);
        return;
    }
    if (view->IsImmediateParentRestricted()) {
        VRMessageBox(CZQString(kRestrictedParent), this, QMessageBox::NoIcon);
        return;
    }
    const CZQString top = TopmostPath(*view);
    bool accepted = false, logoff = false;
    SetRefreshIsAllowed(false);
    {
        CMOXRebaseBranchDlg dialog(this, branch.get(), top, false, this);
        accepted = dialog.exec() == QDialog::Accepted;
        logoff = dialog.GetForceLogoff();
    }
    SetRefreshIsAllowed(true);
    if (logoff) {
        emit signalForceServerDisconnectAndLogoff();
    } else if (accepted) {
        slotactionRefreshMainline(MainlineOf(top), false);
        RefreshActivityLog();
    }
    if (moxApp) moxApp->ResetKeyState();
}

void CMOXDocWindow::slotactionPromoteFile() {
    if (!IsLoggedIn()) return;
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view) return;
    auto* files = new CMOXFileList;
    view->GetActiveSelections(*files, false, nullptr, false);
    if (files->GetCount() == 0) {
        delete files;
        VRMessageBox(CZQString(kSelectFileOrRepository), this, QMessageBox::NoIcon);
        return;
    }
    std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
    if (!branch || !view->GetController()) {
        files->EmptyListAndDeleteContents();
        delete files;
        return;
    }
    if (IsMainline(*branch)) {
        files->EmptyListAndDeleteContents();
        delete files;
        VRMessageBox(CZQString(kNoPromoteMainline), this, QMessageBox::NoIcon);
        return;
    }
    const CZQString top = TopmostPath(*view);
    bool accepted = false, logoff = false;
    SetRefreshIsAllowed(false);
    {
        CMOXPromoteBranchDlg dialog(this, branch.get(), top, true, this);
        dialog.SetFilesToPromote(files, true);
        accepted = dialog.exec() == QDialog::Accepted;
        logoff = dialog.GetForceLogoff();
    }
    SetRefreshIsAllowed(true);
    if (logoff)
        emit signalForceServerDisconnectAndLogoff();
    else if (accepted)
        slotactionRefreshMainline(MainlineOf(top), false);
    if (moxApp) moxApp->ResetKeyState();
}

void CMOXDocWindow::slotactionRebaseFile() {
    if (!IsLoggedIn()) return;
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view) return;
    auto* files = new CMOXFileList;
    view->GetActiveSelections(*files, false, nullptr, false);
    if (files->GetCount() == 0) {
        delete files;
        VRMessageBox(CZQString(kSelectFileOrRepository), this, QMessageBox::NoIcon);
        return;
    }
    std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
    const auto drop = [files]() {
        files->EmptyListAndDeleteContents();
        delete files;
    };
    if (!branch || !view->GetController()) return drop();
    if (IsMainline(*branch)) {
        drop();
        VRMessageBox(CZQString(kNoRebaseMainline), this, QMessageBox::NoIcon);
        return;
    }
    if (view->IsImmediateParentRestricted()) {
        drop();
        VRMessageBox(CZQString(kRestrictedParent), this, QMessageBox::NoIcon);
        return;
    }
    const CZQString top = TopmostPath(*view);
    bool accepted = false, logoff = false;
    SetRefreshIsAllowed(false);
    {
        CMOXRebaseBranchDlg dialog(this, branch.get(), top, true, this);
        dialog.SetFilesToRebase(files, true);
        accepted = dialog.exec() == QDialog::Accepted;
        logoff = dialog.GetForceLogoff();
    }
    if (logoff) {
        SetRefreshIsAllowed(true);
        emit signalForceServerDisconnectAndLogoff();
    } else {
        SetRefreshIsAllowed(true);
        if (accepted) {
            slotactionRefreshMainline(MainlineOf(top), false);
            RefreshActivityLog();
        }
    }
    if (moxApp) moxApp->ResetKeyState();
}
