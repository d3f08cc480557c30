#include "gui/browse/CMOXSourceView.h"

#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "records/CMOXFileListObj.h"

CMOXSourceView::CMOXSourceView(QWidget* parent, CMOXClientDoc* doc)
    : CVRMDIWindow(parent, doc, kMOXDialogType_SourceView) {}

CMOXBranch* CMOXSourceView::GetSelectedBranch() const {
    return GetController() ? GetController()->GetSelectedBranch() : nullptr;
}

CMOXFileListObj* CMOXSourceView::GetSelectedRepo() const {
    return GetController() ? GetController()->GetSelectedRepo() : nullptr;
}

const CMOXFileListObj* CMOXSourceView::GetCachedSelectedRepo() const {
    return GetController() ? GetController()->GetCachedSelectedRepo() : nullptr;
}

const CMOXFileListObj* CMOXSourceView::GetParentOfCurrentRepository() const {
    return GetController() ? GetController()->GetParentOfSelectedRepo() : nullptr;
}

int CMOXSourceView::GetTopmostRepositoryChildCount() const {
    return GetController() ? GetController()->GetTopmostRepositoryChildCount() : 0;
}

CMOXRepoTreeModelItem* CMOXSourceView::GetSelectedRepoModelItem() const {
    return GetController() ? GetController()->GetSelectedRepoModelItem() : nullptr;
}

bool CMOXSourceView::GetActiveFileSelections(CMOXFileList& list, bool, bool* severalRepositories, bool,
                                             bool*) const {
    list.EmptyListAndDeleteContents();
    if (severalRepositories) *severalRepositories = false;
    return false;
}

int CMOXSourceView::GetNumberSelectedFiles(CMOXFileListObj*& first) const {
    first = nullptr;
    return 0;
}
