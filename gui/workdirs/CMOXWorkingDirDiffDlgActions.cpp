// The comparison dialog's viewing actions on one selected row: Differences
// and Merge with the local copy, View of the local copy or of the server's
// version, History, and Info. Each opens the dialog of
// its own part of the client modally; History and a repository's Info fetch
// the comparison again when that dialog changed something.
#include <QAction>
#include <QPushButton>
#include <QTreeView>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "gui/workdirs/CMOXWorkingDirDiffModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"

namespace {

constexpr int16_t kBranchTypeSnapshot = 2;
constexpr uint32_t kNoId = 0xFFFFFFFFu;

}  // namespace

void CMOXWorkingDirDiffDlg::OpenAdvancedDiff(bool merge) {
    const CMOXFileListObj* item = GetSingleSelectedFile();
    CMOXAdvancedDiffRequest request;
    CZQString mainline;
    GetRootFromRepoPath(item->m_repositoryPath, mainline);
    if (CMOXClientCacheManager* cache = GetClientDoc()->ClientCache())
        if (const std::shared_ptr<CMOXMainlineOptions> options = cache->GetMainlineOptions(mainline, true, nullptr))
            options->GetEncodingForFileType(item->m_fileType, request.encoding);
    request.localFolder = MOXLocalFolderOf(*item);
    // A checked-out file is compared in its repository's folder.
    if (!merge && (request.localFolder.IsEmpty() || (item->m_flags & CMOXFileListObj::kFlagCheckedOut)))
        if (const CMOXFileListObj* repository = RepositoryOf(*item))
            request.localFolder = MOXLocalFolderOf(*repository);
    request.doc = GetClientDoc();
    request.branch = m_pBranch->m_name;
    request.path = item->m_repositoryPath;
    request.path += "/";
    request.path += item->m_name;
    request.version = item->m_version;
    request.merge = merge;
    request.fileType = item->m_fileType;
    request.parent = this;
    MOXOpeners::Ask<CMOXAdvancedDiffOpener>(request);
}

void CMOXWorkingDirDiffDlg::slotDifferences() {
    if (!GetClientDoc() || !m_buttonDiff->isEnabled() || !m_pBranch || !GetSingleSelectedFile()) return;
    OpenAdvancedDiff(false);
}

void CMOXWorkingDirDiffDlg::slotMerge() {
    if (!GetClientDoc() || !m_buttonMerge->isEnabled() || !m_pBranch || !GetSingleSelectedFile()) return;
    OpenAdvancedDiff(true);
}

void CMOXWorkingDirDiffDlg::slotHistory() {
    const CMOXFileListObj* item = GetSingleSelectedFile();
    if (!GetClientDoc() || !m_buttonHistory->isEnabled() || !m_pBranch || !item) return;
    const CMOXFileListObj* repository = item->IsRepository() ? item : RepositoryOf(*item);
    if (!repository) return;
    CMOXHistoryRequest request;
    request.doc = GetClientDoc();
    request.parent = this;
    request.branch = m_pBranch->m_name;
    request.snapshot = m_pBranch->m_type == kBranchTypeSnapshot;
    request.repository = repository;
    request.item = item;
    // The comparison is the report of differences here.
    request.hideDifferencesReport = true;
    // The wait cursor while the dialog is built and given the item.
    request.waitWhileBuilding = true;
    if (MOXOpeners::Ask<CMOXHistoryOpener>(request)) HandleF5Refresh();
}

void CMOXWorkingDirDiffDlg::slotProperties() {
    const CMOXFileListObj* item = GetSingleSelectedFile();
    if (!GetClientDoc() || !m_buttonProperties->isEnabled() || !m_pBranch || !item) return;
    const CMOXFileListObj* object = item->IsRepository() ? item : RepositoryOf(*item);
    if (!object) return;
    CMOXFileList items;
    items.AddMOXFileListObjToList(item->Clone(), true, true);
    CMOXPropertiesRequest request;
    request.doc = GetClientDoc();
    request.object = object;
    request.branch = m_pBranch->m_name;
    request.parent = this;
    request.repository = item->IsRepository();
    request.items = &items;
    // Only a repository's dialog can restore removed items.
    if (MOXOpeners::Ask<CMOXPropertiesOpener>(request) && request.repository) HandleF5Refresh();
}

void CMOXWorkingDirDiffDlg::slotViewLocal() {
    const CMOXFileListObj* item = GetSingleSelectedFile();
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !m_actionViewLocal || !m_actionViewLocal->isEnabled() || !item || !item->IsFile()) return;
    CZQString path = MOXLocalFolderOf(*item);
    path += "/";
    path += item->m_name;
    // A file only here has no server record to pass.
    doc->LaunchEditFile(CZQString(), item->m_recordID == kNoId ? nullptr : item, CZQString(), path, true, true, this,
                        nullptr, nullptr);
}

void CMOXWorkingDirDiffDlg::slotViewServer() {
    const CMOXFileListObj* item = GetSingleSelectedFile();
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !m_actionViewServer || !m_actionViewServer->isEnabled() || !m_pBranch || !item || !item->IsFile())
        return;
    doc->LaunchEditFile(m_pBranch->m_name, item, CZQString(), CZQString(), true, false, this, nullptr, nullptr);
}

void CMOXWorkingDirDiffDlg::slotViewButtonClicked() {
    if (!m_buttonView->isEnabled() || m_buttonView->menu()) return;
    auto* view = qobject_cast<CMOXTreeView*>(GetActiveView());
    CMOXWorkingDirDiffSortFilterProxyModel* proxy = GetActiveProxy();
    const CMOXWorkingDirDiffModelItem* item =
        view && proxy ? proxy->GetItemForIndex(view->GetFirstSelectedModelIndex()) : nullptr;
    if (!item) return;
    const int32_t status = item->GetStatus();
    if (status == kWorkingDirDiffIdentical || status == kWorkingDirDiffMissingServer)
        slotViewLocal();
    else if (status == kWorkingDirDiffMissingLocal)
        slotViewServer();
}
