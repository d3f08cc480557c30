// The main window's Add to Code Review command: the repository selected in
// the focused repository tree, or the active source view's selections,
// added through the add-to-code-review dialog; the review they went to is
// fetched again for the code review lists.
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/review/CMOXCodeReviewAddItemDlg.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

void CMOXDocWindow::slotactionAddToCodeReview() {
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (IsLoggedIn() && view) {
        SetRefreshIsAllowed(false);
        std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
        std::unique_ptr<CMOXCodeReviewAddItemDlg> dialog;
        std::unique_ptr<CMOXFileListObj> repository;
        if (view->RepoTreeHasFocus()) {
            repository.reset(view->GetSelectedRepo());
            if (repository) dialog.reset(new CMOXCodeReviewAddItemDlg(this, this, branch.get(), repository.get()));
        } else {
            CMOXFileList files;
            view->GetActiveSelections(files, true, nullptr, true);
            if (files.GetCount() > 0)
                dialog.reset(new CMOXCodeReviewAddItemDlg(this, this, branch.get(), &files, true));
            files.EmptyListAndDeleteContents();
        }
        if (dialog && dialog->exec() == QDialog::Accepted &&
            dialog->GetTargetReviewID() != CMOXCodeReviewAddItemDlg::kNoReview)
            ClientCache()->Part<CMOXCodeReviewListController>().RefreshDataForCodeReview(
                dialog->GetMainlineName(), dialog->GetTargetReviewID(), nullptr);
        SetRefreshIsAllowed(true);
    }
    if (moxApp) moxApp->ResetKeyState();
}
