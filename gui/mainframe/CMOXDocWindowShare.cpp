// The main window's Share Files command and the source view's share drops:
// the create share dialog over the selection (or the dropped items onto
// their target), then the branch and the activity log refreshed.
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXCreateShareDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

void CMOXDocWindow::slotactionCreateShare() {
    if (IsLoggedIn()) ViewMOXCreateShare(nullptr, nullptr);
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::ViewMOXCreateShare(const CMOXFileList* files, const CMOXFileListObj* destination) {
    SetRefreshIsAllowed(false);
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view || !Comms()) {
        SetRefreshIsAllowed(true);
        return;
    }
    CMOXConnectionScope connection(*Comms(), [this] { return Connect(false, true); });
    if (!connection.IsConnected()) {
        SetRefreshIsAllowed(true);
        return;
    }
    // The dialog copies what it is given; the caller's list stays as it is.
    CMOXFileList selection(view->GetCurrentBranchHasCaseSensitiveFilenames());
    std::unique_ptr<CMOXFileListObj> source;
    const CMOXFileList* given = files;
    if (files && destination) {
        if (const CMOXFileListObj* first = files->FetchMOXFileListObjAt(1)) source.reset(first->Clone());
    } else {
        view->GetActiveSelections(selection, false, nullptr, false);
        source.reset(view->GetCurrentRepositoryFromFileView());
        given = &selection;
    }
    // A leading repository entry is the shared repository itself, not one
    // of the files: the dialog gets the entries after it.
    CMOXFileList items(view->GetCurrentBranchHasCaseSensitiveFilenames());
    for (uint32_t i = 1; given && i <= given->GetCount(); ++i) {
        const CMOXFileListObj* item = given->FetchMOXFileListObjAt(i);
        if (item && !(i == 1 && item->IsRepository())) items.AddMOXFileListObjToList(item->Clone(), false, false);
    }
    selection.EmptyListAndDeleteContents();
    std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
    bool accepted = false;
    if (branch && source) {
        CMOXCreateShareDlg dialog(this, branch.get(), source.get(), destination, &items, this);
        dialog.m_ptreeviewDestination->sortByColumn(
            0, view->GetRepoTreeSortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    items.EmptyListAndDeleteContents();
    if (accepted) {
        RefreshBranchInView(view);
        RefreshActivityLog();
    }
    connection.Release();
    SetRefreshIsAllowed(true);
}
