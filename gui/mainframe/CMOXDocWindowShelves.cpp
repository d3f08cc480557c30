// The main window's shelf commands: Shelve Files over the active source
// view's selection.
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXShelveFilesDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

void CMOXDocWindow::slotactionShelveFile() {
    if (!IsLoggedIn()) return;
    SetRefreshIsAllowed(false);
    bool viewShelf = false;
    CZQString mainline, shelfName;
    if (CMOXSourceView* view = GetActiveSourceViewWindow()) {
        mainline = view->GetMainlineBranchName();
        std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
        std::unique_ptr<CMOXFileListObj> repository(view->RepoTreeHasFocus() ? view->GetSelectedRepo() : nullptr);
        CMOXFileList files;
        if (!repository) view->GetActiveSelections(files, true, nullptr, true);
        std::unique_ptr<CMOXShelveFilesDlg> dialog;
        if (repository)
            dialog = std::make_unique<CMOXShelveFilesDlg>(this, this, mainline, branch.get(), repository.get(), true,
                                                          nullptr);
        else if (files.GetCount() > 0)
            dialog = std::make_unique<CMOXShelveFilesDlg>(this, this, mainline, branch.get(), false, &files, true,
                                                          nullptr);
        if (dialog && (dialog->exec() == QDialog::Accepted || dialog->m_bShelfChanged)) {
            viewShelf = dialog->ViewShelfOptionChecked(shelfName);
            RefreshSelectedRepositoryOf(*view);
        }
        files.EmptyListAndDeleteContents();
    }
    SetRefreshIsAllowed(true);
    if (moxApp) moxApp->ResetKeyState();
    if (viewShelf && OpenShelvesWindowAt(mainline, shelfName)) return;
    activateWindow();
}

bool CMOXDocWindow::OpenShelvesWindowAt(const CZQString& /*mainline*/, const CZQString& /*shelf*/) {
    CVRMDIWindow* window = ViewMOXShelves(false, false);
    if (!window) return false;
    window->RefreshView();
    return true;
}
