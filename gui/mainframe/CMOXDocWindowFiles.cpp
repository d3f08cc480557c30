// The main window's file commands: Get, Check In and Check Out over the
// active source view's selection. Each runs only while logged in, holds the
// automatic refresh off while its dialog is open, refreshes what the dialog
// changed, and gives the window back its key state and activation.
#include <QCheckBox>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXCheckoutFilesDlg.h"
#include "gui/operations/CMOXGetFilesDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

namespace {

const char kSelectFileOrRepository[] = "You must select one file or repository before continuing.";

bool Recursive(const CMOXSourceView& view) { return view.m_checkRecursive && view.m_checkRecursive->isChecked(); }

}  // namespace

void CMOXDocWindow::RefreshSelectedRepositoryOf(CMOXSourceView& view) {
    if (ServerConnect(true) != 0) return;
    view.RefreshSelectedRepository();
    Comms()->ServerDisconnect(false);
}

void CMOXDocWindow::RefreshBranchOf(CMOXSourceView& view) {
    RefreshBranch(view.GetMainlineBranchName(), view.GetCurrentBranchName());
}

void CMOXDocWindow::slotactionGet() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        if (CMOXSourceView* view = GetActiveSourceViewWindow()) {
            // The dialog takes the list and its entries over.
            auto* files = new CMOXFileList;
            bool severalRepositories = false;
            view->GetActiveSelections(*files, Recursive(*view), &severalRepositories, false);
            const bool fromTree = view->RepoTreeHasFocus();
            std::unique_ptr<CMOXFileListObj> repository(fromTree ? view->GetSelectedRepo()
                                                                 : view->GetCurrentRepositoryFromFileView());
            if (files->GetCount() == 0) {
                files->EmptyListAndDeleteContents();
                delete files;
                VRMessageBox(CZQString(kSelectFileOrRepository), this, QMessageBox::Information);
            } else if (!repository) {
                files->EmptyListAndDeleteContents();
                delete files;
            } else {
                uint32_t branchId = CMOXGetFilesDlg::kNoSecurityBranch;
                if (m_mdiArea) {
                    std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
                    if (branch) branchId = branch->GetRecordID();
                }
                bool accepted = false, recursive = false;
                {
                    CMOXGetFilesDlg dialog(this, repository.get(), view->GetCurrentBranchName(), severalRepositories,
                                           this, branchId);
                    dialog.SetFilesToRetrieve(files, true);
                    accepted = dialog.exec() == QDialog::Accepted;
                    recursive = dialog.WasDoneRecursively();
                }
                if (accepted) {
                    if (fromTree && recursive)
                        RefreshBranchOf(*view);
                    else
                        RefreshSelectedRepositoryOf(*view);
                    if (view->GetController()) view->GetController()->RefreshCloakingForSelectedRepo();
                    RefreshActivityLog();
                }
            }
        }
        SetRefreshIsAllowed(true);
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::slotactionCheckIn() {
    bool loggedOff = false;
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        if (CMOXSourceView* view = GetActiveSourceViewWindow()) {
            CMOXFileList files;
            bool severalRepositories = false;
            view->GetActiveSelections(files, false, &severalRepositories, false);
            if (files.GetCount() > 0) {
                std::unique_ptr<CMOXFileListObj> repository(view->GetController() ? view->GetSelectedRepo()
                                                                                   : nullptr);
                bool changed = false;
                {
                    CMOXCheckInDlg dialog(this, this, view->GetCurrentBranchName(), repository.get(),
                                          severalRepositories, view->GetMainlineBranchName());
                    // The dialog works on its own copy of the files.
                    const CMOXFileListObj* first = files.FetchMOXFileListObjAt(1);
                    if (first && !first->IsRepository()) dialog.SetFilesToCheckin(&files);
                    changed = dialog.exec() == QDialog::Accepted || dialog.GetFilesRemoved();
                    loggedOff = dialog.GetSessionEnded();
                }
                if (changed) {
                    RefreshSelectedRepositoryOf(*view);
                    RefreshActivityLog();
                    RefreshChangelistsPane();
                }
            }
            files.EmptyListAndDeleteContents();
        }
        SetRefreshIsAllowed(true);
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
    // The server ended the session while the dialog ran.
    if (loggedOff) emit signalForceServerDisconnectAndLogoff();
}

void CMOXDocWindow::slotactionCheckOut() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        if (CMOXSourceView* view = GetActiveSourceViewWindow()) {
            auto* files = new CMOXFileList;
            bool severalRepositories = false;
            view->GetActiveSelections(*files, Recursive(*view), &severalRepositories, false);
            std::unique_ptr<CMOXFileListObj> repository(view->GetCurrentRepositoryFromFileView());
            if (files->GetCount() == 0) {
                files->EmptyListAndDeleteContents();
                delete files;
                VRMessageBox(CZQString(kSelectFileOrRepository), this, QMessageBox::Information);
            } else {
                bool accepted = false;
                {
                    CMOXCheckoutFilesDlg dialog(this, repository.get(), view->GetCurrentBranchName(),
                                                view->GetMainlineBranchName(), severalRepositories, this);
                    dialog.SetFilesToRetrieve(files, true);
                    accepted = dialog.exec() == QDialog::Accepted;
                }
                if (accepted) {
                    RefreshSelectedRepositoryOf(*view);
                    RefreshActivityLog();
                    RefreshChangelistsPane();
                }
            }
        }
        SetRefreshIsAllowed(true);
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}
