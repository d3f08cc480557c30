// The shelves pane's commands: activation, view, shelve, unshelve,
// differences, delete, and drops on a shelf.
#include <QDir>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/MOXShelvedFiles.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/widgets/MOXDraggedFileList.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/widgets/CMOXHierarchicalComboBox.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/framework/dialogs/MOXPaneOperationDialogs.h"
#include "gui/panes/shelves/CMOXEditShelfDlg.h"
#include "gui/panes/shelves/CMOXShelfDetailsPane.h"
#include "gui/panes/shelves/CMOXShelfDiffDlg.h"
#include "gui/panes/shelves/CMOXShelfListShared.h"
#include "gui/panes/shelves/CMOXShelvesModel.h"
#include "gui/panes/shelves/CMOXShelvesPane.h"
#include "gui/panes/shelves/CMOXShelvesSortFilterProxyModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXShelf.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr const char* kMetadataName = "/.MyMOXServerInfo";

// A question with "&Yes" and "&No", No the default and escape answer.
bool AskYesNo(const CZQString& text, QWidget* parent) {
    return VRAskBox(text, parent, QMessageBox::Warning, "&Yes", "&No", nullptr, CZQString(kMOXProductName), 1, 1,
                    g_ppixmapDeleteShelf) == 0;
}

}  // namespace

void CMOXShelvesPane::slotItemDoubleClicked(const QModelIndex& index) {
    CMOXShelvesSortFilterProxyModel* proxy = GetProxy();
    if (!proxy || !index.isValid()) return;
    const auto* item = dynamic_cast<const CMOXShelvesModelItem*>(proxy->GetItemForIndex(index));
    if (!item) return;
    if (item->itemType == CMOXShelvesModelItem::eShelfItem && m_buttonEditShelf->isEnabled()) slotEditShelf();
    if (item->itemType == CMOXShelvesModelItem::eShelfFileItem && m_buttonViewFile->isEnabled()) slotViewFile();
}

void CMOXShelvesPane::slotEditShelf() {
    if (!m_buttonEditShelf->isEnabled()) return;
    const CMOXShelf* selected = GetSingleSelectedShelf();
    if (!selected) return;
    // A refresh while the dialog runs may replace the model's record.
    const std::unique_ptr<CMOXShelf> shelf(selected->Clone());
    bool accepted = false, filesChanged = false;
    {
        CMOXEditShelfDlg dialog(this, m_doc, GetMainlineName(), shelf.get());
        accepted = dialog.exec() == QDialog::Accepted;
        filesChanged = dialog.m_paneShelfDetails->m_bFilesChanged;
    }
    if (filesChanged)
        emit signalRefreshNeeded();
    else if (accepted)
        RefreshView(CZQString(), CZQString());
}

void CMOXShelvesPane::slotCreateShelf() {
    if (GetMainlineName().IsEmpty() && m_comboMainline->GetTree()) m_comboMainline->GetTree()->SetDefaultSelection();
    bool accepted = false;
    {
        CMOXEditShelfDlg dialog(this, m_doc, GetMainlineName(), nullptr);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted) RefreshView(CZQString(), CZQString());
}

void CMOXShelvesPane::slotViewFile() {
    if (!m_doc || !m_buttonViewFile->isEnabled()) return;
    CMOXShelfFileListShared files;
    const CMOXShelf* shelf = GetSelectedShelfFiles(files);
    if (shelf && files.GetCount() == 1)
        m_doc->LaunchViewShelfFile(this, shelf->GetDBRecordID(), files.FetchMOXShelfFileAt(1));
}

void CMOXShelvesPane::slotShelveFiles() {
    const CMOXShelf* shelf = GetSingleSelectedShelf();
    if (!shelf || !m_buttonShelveFiles->isEnabled()) return;
    CMOXAddToShelfRequest request;
    request.doc = m_doc;
    request.parent = this;
    request.mainline = GetMainlineName();
    request.shelf = shelf;
    if (MOXOpeners::Ask<CMOXAddToShelfOpener>(request)) emit signalRefreshNeeded();
}

void CMOXShelvesPane::slotUnshelveFiles() {
    CMOXShelfFileListShared files;
    const CMOXShelf* shelf = GetSelectedShelfFiles(files);
    if (!shelf || files.GetCount() == 0) return;
    // The dialog works on copies: a refresh while it runs may replace the
    // model's records.
    std::unique_ptr<CMOXShelfFileList> fileCopy(files.Clone());
    std::unique_ptr<CMOXShelf> shelfCopy(shelf->Clone());
    bool accepted = false, changed = false;
    {
        CMOXUnshelveRequest request;
        request.doc = m_doc;
        request.parent = this;
        request.shelf = shelfCopy.get();
        request.files = fileCopy.get();
        const CMOXUnshelveOutcome outcome =
            MOXOpeners::Ask<CMOXUnshelveOpener>(request);
        accepted = outcome.accepted;
        changed = outcome.shelfChanged;
    }
    if (accepted || changed) emit signalRefreshNeeded();
}

void CMOXShelvesPane::slotDifferences() {
    if (!m_doc) return;
    CMOXShelfFileListShared files;
    const CMOXShelf* shelf = GetSelectedShelfFiles(files);
    if (!shelf || files.GetCount() != 1) return;
    const CMOXShelfFile* file = files.FetchMOXShelfFileAt(1);
    if (!file || file->m_baseFileID == kNone) return;
    const std::unique_ptr<CMOXShelf> shelfCopy(shelf->Clone());
    const std::unique_ptr<CMOXShelfFile> fileCopy(file->Clone());
    CMOXShelfDiffDlg dialog(this, m_doc, *shelfCopy, *fileCopy);
    dialog.exec();
}

void CMOXShelvesPane::slotDelete() {
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    if (!cache || !cache->GetCurrentUserSummary(nullptr)) return;
    CMOXShelfListShared shelves;
    GetSelectedShelves(shelves);
    if (shelves.GetCount() > 0)
        DeleteShelves(shelves);
    else
        DeleteShelvedFiles();
}

void CMOXShelvesPane::DeleteShelves(const CMOXShelfList& shelves) {
    const bool modify = CanUserDo(kRightModifyShelves);
    const bool others = CanUserDo(kRightEditOtherUsersShelves);
    if (!(modify && others)) {
        for (uint32_t i = 1; i <= shelves.GetCount(); ++i) {
            const CMOXShelf* shelf = shelves.FetchMOXShelfAt(i);
            if (!shelf) continue;
            const bool own = IsOwnShelf(*shelf);
            if ((own && !modify) || (!own && !others)) {
                VRMessageBox("Unable to delete the selected shelves because you do not have the required permissions.",
                             this, QMessageBox::Warning, g_ppixmapDeleteShelf);
                return;
            }
        }
    }
    if (!AskYesNo("Are you sure you want to delete the selected shelves?\nThere is no undo available.", this)) return;
    CMOXConnectionScope connection(*m_doc);
    if (!connection.IsConnected() || !m_doc->Comms()) return;
    // The records go with the refresh: the ids are read first.
    std::vector<uint32_t> ids;
    for (uint32_t i = 1; i <= shelves.GetCount(); ++i)
        if (const CMOXShelf* shelf = shelves.FetchMOXShelfAt(i)) ids.push_back(shelf->GetDBRecordID());
    const CZQString mainline = GetMainlineName();
    bool deleted = false;
    for (uint32_t id : ids) {
        CZQString error;
        const CMOXResult result = CMOXResult::Of(m_doc->Comms()->DeleteShelf(mainline, id, error), error);
        if (!result.Ok()) {
            MOXShowFailure(this, "Error deleting shelf: ", result, g_ppixmapDeleteShelf);
            break;
        }
        deleted = true;
    }
    connection.Release();
    if (deleted) RefreshView(CZQString(), CZQString());
}

void CMOXShelvesPane::DeleteShelvedFiles() {
    CMOXShelfFileListShared files;
    const CMOXShelf* shelf = GetSelectedShelfFiles(files);
    if (!shelf || files.GetCount() == 0) return;
    if (!CanUserDo(kRightModifyShelves) || !IsOwnShelf(*shelf)) {
        VRMessageBox("Unable to delete the selected shelved files because you do not have the required permissions.",
                     this, QMessageBox::Warning, g_ppixmapDeleteShelf);
        return;
    }
    if (!AskYesNo("Are you sure you want to delete the selected shelved files?\nThere is no undo available.", this))
        return;
    CMOXConnectionScope connection(*m_doc);
    if (!connection.IsConnected() || !m_doc->Comms()) return;
    std::vector<CMOXShelvedFileRemoval> removals;
    for (uint32_t i = 1; i <= files.GetCount(); ++i) {
        CMOXShelvedFileRemoval removal;
        removal.file = files.FetchMOXShelfFileAt(i);
        if (removal.file) removals.push_back(removal);
    }
    const CMOXResult result = MOXRemoveShelvedFiles(*m_doc->Comms(), shelf->GetDBRecordID(), removals, false, nullptr);
    MOXShowStatusFailure(this, "Error deleting shelved files: ", result, g_ppixmapDeleteShelf);
    connection.Release();
    if (result.Ok()) RefreshView(CZQString(), CZQString());
}

// ---------------------------------------------------------------- drops

void CMOXShelvesPane::slotDroppedData(const QMimeData* data, const QModelIndex& target) {
    CMOXShelvesSortFilterProxyModel* proxy = GetProxy();
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    if (!data || !proxy || !target.isValid() || !cache || !cache->GetCurrentUserSummary(nullptr)) return;
    const auto* item = dynamic_cast<const CMOXShelfModelItem*>(proxy->GetItemForIndex(target));
    if (!item || !item->shelf || !IsOwnShelf(*item->shelf)) return;
    // The drop may outlive the model's record: the commands get a copy.
    const std::unique_ptr<CMOXShelf> shelf(item->shelf->Clone());
    if (data->hasUrls())
        DropLocalFiles(*data, *shelf);
    else if (data->hasFormat(QString::fromUtf8(CMOXShelvesSortFilterProxyModel::kFileListMimeType)))
        DropClientItems(*data, *shelf);
}

void CMOXShelvesPane::DropLocalFiles(const QMimeData& data, const CMOXShelf& shelf) {
    CZQStringList paths;
    for (const QUrl& url : data.urls()) {
        if (!url.isValid() || !url.isLocalFile()) continue;
        const QString path = QDir::toNativeSeparators(url.toLocalFile());
        if (path.isEmpty() || path.endsWith(QLatin1String(kMetadataName))) continue;
        paths.AddStringToList(CZQStringFromQString(path));
    }
    if (paths.GetCount() == 0) return;
    window()->activateWindow();
    window()->raise();
    CMOXAddToShelfRequest request;
    request.doc = m_doc;
    request.parent = this;
    request.mainline = GetMainlineName();
    request.shelf = &shelf;
    request.paths = &paths;
    if (MOXOpeners::Ask<CMOXAddToShelfOpener>(request))
        RefreshView(CZQString(), CZQString());
}

void CMOXShelvesPane::DropClientItems(const QMimeData& data, const CMOXShelf& shelf) {
    CMOXBranchTreeModel* branches = m_doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
    std::unique_ptr<CMOXBranch> branch;
    for (uint32_t i = 1; branches && !branch && i <= shelf.m_files.GetCount(); ++i) {
        const CMOXShelfFile* file = shelf.m_files.FetchMOXShelfFileAt(i);
        if (!file) continue;
        CZQString mainline;
        GetRootFromRepoPath(file->m_repositoryPath, mainline);
        branch.reset(branches->FindMOXBranchByID(file->m_branchID, mainline));
    }
    const CZQString mainline = GetMainlineName();
    if (mainline.IsEmpty() || (!branch && shelf.m_files.GetCount() > 0)) return;
    CMOXFileList items;
    CZQString itemsBranch;
    if (!MOXReadDraggedFileList(
            data.data(QString::fromUtf8(CMOXShelvesSortFilterProxyModel::kFileListMimeType)), items, itemsBranch))
        return;
    const CMOXFileListObj* first = items.FetchMOXFileListObjAt(1);
    if (!first) return;
    CZQString itemsMainline;
    GetRootFromRepoPath(first->m_repositoryPath, itemsMainline);
    if (itemsMainline != mainline) {
        VRMessageBox("Error shelving files: You cannot shelve the files because they are in a different mainline "
                     "branch.",
                     this, QMessageBox::Warning);
        return;
    }
    if (!branch) {
        branch.reset(branches ? branches->FindMOXBranchByName(itemsBranch, mainline) : nullptr);
        if (!branch) return;
    }
    if (itemsBranch != branch->m_name) {
        VRMessageBox("Error shelving files: You cannot shelve the files because existing files on the shelf are "
                     "from a different branch.",
                     this, QMessageBox::Warning);
        return;
    }
    CMOXShelveRequest request;
    request.doc = m_doc;
    request.parent = this;
    request.mainline = mainline;
    request.branch = branch.get();
    if (items.GetCount() == 1 && first->IsRepository())
        request.repository = first;
    else
        request.items = &items;
    request.presetShelf = &shelf;
    const CMOXShelveOutcome outcome = MOXOpeners::Ask<CMOXShelveOpener>(request);
    if (outcome.changed) RefreshView(mainline, outcome.viewShelf);
}
