// The view controller's file list side: the list the file pane shows, the
// selected files, the file view state around rebuilds, thumbnails, the
// export of the shown list and the status bar's selection text.
#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QLocale>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQListWidgetItem.h"
#include "gui/framework/widgets/CVRThumbnailItemDelegate.h"
#include "gui/framework/widgets/models/MOXExportCells.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXFileListModel.h"
#include "gui/models/CMOXFileListSortFilterModel.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXOptions.h"
#include "records/MOX_Constants.h"

namespace {

void AppendUtf8(CZQString& out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    out += reinterpret_cast<const unsigned char*>(bytes.constData());
}

template <typename T>
T* RolePointer(const QModelIndex& index, int role) {
    return index.isValid() ? static_cast<T*>(index.data(role).value<void*>()) : nullptr;
}

const CMOXFileListObj* RecordOf(const QModelIndex& index) {
    return RolePointer<const CMOXFileListObj>(index, CMOXFileListModel::kRoleRecord);
}

// The local status bit that every selected file must carry for the
// caller's all-have-status-bit flag.
constexpr int64_t kSelectionStatusBit = 4;

}  // namespace

// ---------------------------------------------------------------- models

CMOXSourceFileListView* CMOXCommonBranchRepoFileViewController::GetFileListView() const { return m_fileListView; }

bool CMOXCommonBranchRepoFileViewController::SetFileData(CMOXFileListModel* model, CMOXFileListSortFilterModel* proxy,
                                                         const QModelIndex& root) {
    CMOXFileListSortFilterModel* oldProxy = m_fileListProxy;
    CMOXFileListModel* oldModel = m_fileListModel;
    const bool take = model && proxy && m_fileListView;
    if (!take) {
        if (proxy != oldProxy) delete proxy;
        if (model != oldModel) delete model;
    } else {
        m_fileListModel = model;
        m_fileListProxy = proxy;
        CMOXSourceFileListTreeView* details = m_fileListView->GetDetailsView();
        proxy->SetTreeView(details);
        QItemSelectionModel* oldSelection = details->selectionModel();
        details->setModel(proxy);
        details->setRootIndex(proxy->mapFromSource(root));
        if (CMOXSourceFileListThumbnailsView* thumbnails = m_fileListView->GetThumbnailsView()) {
            QItemSelectionModel* ownSelection = thumbnails->selectionModel();
            thumbnails->setModel(proxy);
            thumbnails->setRootIndex(proxy->mapFromSource(root));
            QItemSelectionModel* made = thumbnails->selectionModel();
            thumbnails->setSelectionModel(details->selectionModel());
            if (made != oldSelection) delete made;
            if (ownSelection != oldSelection) delete ownSelection;
        }
        if (oldSelection != details->selectionModel()) delete oldSelection;
        connect(model, &CMOXFileListModel::signalNeedToDownloadThumbnails, m_fileListView.data(),
                &CMOXSourceFileListView::slotNeedToDownloadThumbnails);
        connect(model, &CMOXFileListModel::signalDroppedData, m_fileListView.data(),
                &CMOXSourceFileListView::signalDroppedData);
        model->slotCustomFieldDefinitionsChanged(GetCustomFieldDefinitions(m_fileListView).get());
        connect(m_fileListView.data(), &CMOXSourceFileListView::signalCustomFieldDefinitionsChanged, model,
                &CMOXFileListModel::slotCustomFieldDefinitionsChanged);
        connect(proxy, &QAbstractItemModel::layoutChanged, m_fileListView.data(),
                &CMOXSourceFileListView::slotFileListResorted);
        connect(details->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CMOXCommonBranchRepoFileViewController::FileSelectionChanged);
    }
    if (oldProxy && oldProxy != m_fileListProxy) {
        oldProxy->setSourceModel(nullptr);
        delete oldProxy;
    }
    if (oldModel && oldModel != m_fileListModel) delete oldModel;
    return take;
}

void CMOXCommonBranchRepoFileViewController::FileSelectionChanged(const QItemSelection&, const QItemSelection&) {
    emit signalFileSelectionChanged();
}

void CMOXCommonBranchRepoFileViewController::slotClearFileListSavedModelItems() {
    if (!m_fileListModel || !m_fileListProxy) return;
    m_fileListModel->DisplayFileListChanged(nullptr);
    m_fileListProxy->invalidate();
}

// ---------------------------------------------------------------- the displayed list

void CMOXCommonBranchRepoFileViewController::SetCurrentNamedFilter(CMOXNamedFilter* filter) {
    m_currentNamedFilter.reset(filter);
}

void CMOXCommonBranchRepoFileViewController::RequestFileList() {
    m_manager->BeginUpdateFileListModel();
    m_manager->EndUpdateFileListModel();
}

void CMOXCommonBranchRepoFileViewController::DisplayFileList(CMOXFileListContainerModelItem* container,
                                                             bool recursive) {
    SaveFileViewState();
    m_fileListModel->DisplayFileListChanged(container, recursive);
    m_fileListView->slotRestoreSelections(m_fileListModel, m_fileListProxy);
}

// An existing current container is shown at once; a recursive one is put
// together from the flat lists already loaded when a current parent list or
// a client-side filter allows it; anything else is fetched in the manager's
// file list bracket, which shows it through the save and restore calls.
void CMOXCommonBranchRepoFileViewController::UpdateFileViewWithNewRepoItem(CMOXRepoTreeModelItem* item,
                                                                           CMOXNamedFilter* filter, bool recursive) {
    if (!m_manager || !m_fileListModel || !m_fileListView || m_updating) return;
    CMOXBranchTreeModelItem* branchItem = item ? item->GetMyBranchModelItem() : nullptr;
    if (!branchItem) {
        m_fileListModel->DisplayFileListChanged(nullptr);
        if (QItemSelectionModel* selection = m_fileListView->GetDetailsView()->selectionModel()) selection->clear();
        return;
    }
    emit signalResetViewsAndRemoveErrors();
    m_manager->SetRepoItemInFileListUpdate(item, recursive);
    m_recursive = recursive;
    // A new recursive container for item, gathered from the loaded lists.
    const auto gather = [&] {
        auto* container = new CMOXFileListContainerModelItem(item, nullptr, filter, m_manager, item->GetLastUpdate(), true);
        item->SetFileList(container, false);
        DisplayFileList(container, true);
    };
    if (item->IsCacheOutdated(branchItem->GetLastUpdate(), recursive)) {
        RequestFileList();
    } else if (recursive) {
        if (CMOXFileListContainerModelItem* existing = item->GetExistingFileListContainerModelItemForFilter(filter, true)) {
            // Measured by its last local-status build when it had one, else
            // by the list's own time.
            const CVRDateTime& built = existing->GetLastLocalStatusBuild();
            if (item->IsCacheOutdated(built.IsDateTimeSet() ? built : existing->GetListTime(), true))
                RequestFileList();
            else
                DisplayFileList(existing, true);
        } else if (CMOXFileListContainerModelItem* parent =
                       item->GetExistingFileListContainerModelItemFromParent(filter, true)) {
            if (item->IsCacheOutdated(parent->GetListTime(), true))
                RequestFileList();
            else
                gather();
        } else if (filter || !item->DoesRecursiveClientSideFilterExistInParent()) {
            RequestFileList();
        } else {
            gather();
        }
    } else {
        CMOXFileListContainerModelItem* existing = item->GetExistingFileListContainerModelItemForFilter(filter, false);
        if (!existing || item->GetLastUpdate() > existing->GetListTime())
            RequestFileList();
        else
            DisplayFileList(existing, false);
    }
    m_manager->SetRepoItemInFileListUpdate(nullptr, false);
}

void CMOXCommonBranchRepoFileViewController::UpdateFileViewWithNewFilter(CMOXNamedFilter* filter, bool recursive) {
    if (!m_fileListModel) return;
    UpdateFileViewWithNewRepoItem(GetNonCachedSelectedRepoTreeModelItem(), filter, recursive);
}

void CMOXCommonBranchRepoFileViewController::RecursiveViewToggled(bool recursive) {
    if (!m_fileListModel || !m_manager) return;
    m_recursive = recursive;
    m_manager->SetRepoItemInFileListUpdate(m_fileListModel->GetCurrentRepoModelItem(), recursive);
    UpdateFileViewWithNewFilter(m_currentNamedFilter.get(), recursive);
    if (m_currentNamedFilter) m_currentNamedFilter->m_recursive = recursive;
    m_manager->SetRepoItemInFileListUpdate(nullptr, false);
}

void CMOXCommonBranchRepoFileViewController::UpdateRootFileListModel() {
    if (!m_fileListModel || !m_fileListProxy || !m_fileListView || !m_repoTreeModel) return;
    CMOXRepoTreeModelItem* item = GetNonCachedSelectedRepoTreeModelItem();
    if (!item) item = m_selectedRepoItem;
    const CMOXRepoTreeTopmostModelItem* topmost = item ? item->GetTopmostRepoModelItem() : nullptr;
    if (!topmost) return;
    m_fileListProxy->setSourceModel(nullptr);
    const CMOXNamedFilter* filter = m_currentNamedFilter.get();
    CMOXFileListContainerModelItem* container = item->GetExistingFileListContainerModelItemForFilter(filter, m_recursive);
    if (!container && m_recursive) {
        const bool clientSide = filter && !filter->IsFilterUsingServerSideFiltering();
        if (clientSide || item->GetExistingFileListContainerModelItemForFilter(filter, false)) {
            item->SetFileList(
                new CMOXFileListContainerModelItem(item, nullptr, filter, m_manager, topmost->GetLastUpdate(), true),
                false);
            container = item->GetExistingFileListContainerModelItemForFilter(filter, true);
        }
    }
    m_fileListModel->DisplayFileListChanged(container, m_recursive);
    m_fileListProxy->setSourceModel(m_fileListModel);
    m_fileListProxy->invalidate();
}

void CMOXCommonBranchRepoFileViewController::SearchTextEntered(const QString& text) {
    if (!m_fileListProxy) return;
    m_updating = true;
    m_fileListProxy->SetSimpleFilenameSearch(CZQStringFromQString(text));
    m_fileListProxy->invalidate();
    m_updating = false;
}

void CMOXCommonBranchRepoFileViewController::InvalidateCurrentFileList() {
    if (m_fileListModel) m_fileListModel->InvalidateCurrentFileList();
}

CMOXFileListContainerModelItem* CMOXCommonBranchRepoFileViewController::GetCurrentFileList() const {
    return m_fileListModel ? m_fileListModel->GetCurrentContainer() : nullptr;
}

CMOXSourceFileListTreeView* CMOXCommonBranchRepoFileViewController::GetFileListDetailsView() const {
    return m_fileListView ? m_fileListView->GetDetailsView() : nullptr;
}

int CMOXCommonBranchRepoFileViewController::GetListModelColumnCount() const {
    return m_fileListModel ? m_fileListModel->columnCount() : 0;
}

// ---------------------------------------------------------------- custom fields

std::shared_ptr<CMOXCustomFieldList> CMOXCommonBranchRepoFileViewController::GetCustomFieldDefinitions(
    QWidget* parent) const {
    CMOXClientDoc* document = m_manager ? m_manager->GetDocument() : nullptr;
    CMOXClientCacheManager* cache = document ? document->ClientCache() : nullptr;
    return cache ? cache->GetCustomFieldDefinitions(parent) : nullptr;
}

void CMOXCommonBranchRepoFileViewController::CustomFieldDefinitionsChanged() {
    if (m_fileListModel) m_fileListModel->slotCustomFieldDefinitionsChanged(GetCustomFieldDefinitions(m_fileListView).get());
}

const CMOXCustomFieldList* CMOXCommonBranchRepoFileViewController::GetFullCustomFieldListFromFileListModel() const {
    return m_fileListModel ? m_fileListModel->GetCustomFieldDefinitions() : nullptr;
}

// ---------------------------------------------------------------- file selection

QModelIndexList CMOXCommonBranchRepoFileViewController::SelectedFileRows() const {
    QModelIndexList rows;
    CMOXSourceFileListTreeView* details = GetFileListDetailsView();
    QItemSelectionModel* selection = details ? details->selectionModel() : nullptr;
    if (!selection || !m_fileListProxy) return rows;
    const QModelIndex root = details->rootIndex();
    for (int row = 0; row < m_fileListProxy->rowCount(root); ++row)
        if (selection->isRowSelected(row, root)) rows << m_fileListProxy->index(row, 0, root);
    return rows;
}

CMOXFileList* CMOXCommonBranchRepoFileViewController::GetSelectedFiles(bool withRepositories, bool* severalRepositories,
                                                                      bool alwaysWithRepositories,
                                                                      bool* allHaveStatusBit) const {
    if (!GetFileListDetailsView()) return nullptr;
    const bool repositories = withRepositories || alwaysWithRepositories;
    std::vector<std::unique_ptr<CMOXFileListObj>> entries;
    bool several = false, haveRepository = false, allHaveBit = true;
    CZQString lastRepository;
    int firstRepository = -1;
    for (const QModelIndex& index : SelectedFileRows()) {
        const auto* item = RolePointer<const CMOXFileListModelItem>(index, CMOXFileListModel::kRoleItem);
        const CMOXFileListObj* file = RecordOf(index);
        if (!item || !file) continue;
        if (!(item->GetLocalFileStatus() & kSelectionStatusBit)) allHaveBit = false;
        if (repositories && (!haveRepository || !(file->m_repositoryPath == lastRepository))) {
            if (haveRepository) several = true;
            haveRepository = true;
            lastRepository = file->m_repositoryPath;
            const CMOXRepoTreeModelItem* node =
                m_fileListModel ? m_fileListModel->GetRepoModelItemForRecursiveIndex(m_fileListProxy->mapToSource(index))
                                : nullptr;
            if (node && node->GetRepository()) {
                if (firstRepository < 0) firstRepository = int(entries.size());
                entries.emplace_back(node->GetRepository()->Clone());
            }
        }
        entries.emplace_back(file->Clone());
    }
    if (!several && withRepositories && !alwaysWithRepositories && firstRepository >= 0)
        entries.erase(entries.begin() + firstRepository);
    if (allHaveStatusBit && !allHaveBit) *allHaveStatusBit = false;
    if (severalRepositories) *severalRepositories = several;
    auto* list = new CMOXFileList(false);
    for (auto& entry : entries) list->AddMOXFileListObjToList(entry.release(), false, false);
    return list;
}

CMOXFileListObj* CMOXCommonBranchRepoFileViewController::GetNumberSelectedFiles(int& count,
                                                                              bool& severalRepositories) const {
    count = 0;
    const QModelIndexList rows = SelectedFileRows();
    count = rows.size();
    const CMOXFileListObj* first = nullptr;
    for (const QModelIndex& index : rows) {
        const CMOXFileListObj* file = RecordOf(index);
        if (!file) continue;
        if (!first)
            first = file;
        else if (!(file->m_repositoryPath == first->m_repositoryPath))
            severalRepositories = true;
    }
    return first ? first->Clone() : nullptr;
}

CMOXFileListObj* CMOXCommonBranchRepoFileViewController::GetCurrentRepositoryFromFileView() {
    if (!m_recursive) return GetSelectedRepo();
    int count = 0;
    bool several = false;
    std::unique_ptr<CMOXFileListObj> first(GetNumberSelectedFiles(count, several));
    if (!first || several) return GetSelectedRepo();
    const CMOXFileListObj* repository = GetRepoFromProjectPath(first->m_repositoryPath);
    return repository ? repository->Clone() : nullptr;
}

CMOXBranch* CMOXCommonBranchRepoFileViewController::GetBranchOfFirstSelectedFile() const {
    const CMOXBranchTreeModel* branches = m_manager ? m_manager->GetBranchTreeModel() : nullptr;
    const QModelIndexList rows = branches ? SelectedFileRows() : QModelIndexList();
    const auto* item =
        rows.isEmpty() ? nullptr : RolePointer<const CMOXFileListModelItem>(rows.first(), CMOXFileListModel::kRoleItem);
    const CMOXFileListObj* file = RecordOf(rows.isEmpty() ? QModelIndex() : rows.first());
    if (!item || !file) return nullptr;
    CZQString mainline;
    GetRootFromRepoPath(file->m_repositoryPath, mainline);
    return branches->FindMOXBranchByID(item->m_branchID, mainline);
}

bool CMOXCommonBranchRepoFileViewController::SetSelectedFile(const CZQString& name) {
    if (name.IsEmpty() || !m_fileListModel || !m_fileListProxy || !m_fileListView) return false;
    CVRChangeCursor wait(Qt::WaitCursor);
    const QModelIndex index = m_fileListProxy->mapFromSource(m_fileListModel->FindModelIndexForFileName(name));
    if (!index.isValid()) return false;
    m_fileListView->SelectItemAndEnsureVisible(index);
    return true;
}

void CMOXCommonBranchRepoFileViewController::EnsureFileSelectionExists() {
    if (!m_fileListView || !m_fileListProxy || m_fileListView->GetCurrentFile()) return;
    const QModelIndex first = m_fileListProxy->index(0, 0, m_fileListView->GetDetailsView()->rootIndex());
    if (first.isValid()) m_fileListView->SelectItemAndEnsureVisible(first);
}

// ---------------------------------------------------------------- view state

void CMOXCommonBranchRepoFileViewController::SaveFileViewState() {
    if (!m_fileListView || !m_fileListModel || !m_fileListProxy) return;
    if (m_updating) m_fileListView->blockSignals(true);
    const CMOXBranch* cached = PeekCachedSelectedBranch();
    CZQString branch = cached ? cached->m_name : CZQString();
    if (branch.IsEmpty() && m_selectedRepoItem && m_selectedRepoItem->GetMyMOXBranch())
        branch = m_selectedRepoItem->GetMyMOXBranch()->m_name;
    const CZQString path =
        m_selectedRepoItem && m_selectedRepoItem->GetRepository() ? m_selectedRepoItem->GetRepository()->m_repositoryPath
                                                                  : CZQString();
    if (m_pendingFileList) {
        if (!branch.IsEmpty()) m_pendingFileList->m_branch = branch;
        if (!path.IsEmpty()) m_pendingFileList->m_repository = path;
        m_pendingFileList->SetFilter(m_currentNamedFilter.get());
        m_pendingFileList->m_recursive = m_recursive;
    } else if (!branch.IsEmpty() && !path.IsEmpty()) {
        m_pendingFileList.reset(
            new CMOXPendingFileListWrapper(m_currentNamedFilter.get(), this, branch, path, m_recursive, false));
    }
    m_fileListView->slotSaveSelections(m_fileListModel, m_fileListProxy);
}

void CMOXCommonBranchRepoFileViewController::RestoreFileViewState() {
    if (!m_fileListView || !m_fileListModel || !m_fileListProxy) return;
    m_fileListView->slotRestoreSelections(m_fileListModel, m_fileListProxy);
    if (m_updating) {
        m_fileListView->blockSignals(false);
        emit signalFileSelectionChanged();
    }
}

// ---------------------------------------------------------------- status texts

CZQString CMOXCommonBranchRepoFileViewController::GetCurrentSelectedFileStatusText() const {
    const QModelIndexList rows = SelectedFileRows();
    const auto* item =
        rows.isEmpty() ? nullptr : RolePointer<const CMOXFileListModelItem>(rows.first(), CMOXFileListModel::kRoleItem);
    return item ? CZQStringFromQString(item->GetLocalFileStatusText()) : CZQString();
}

QString CMOXCommonBranchRepoFileViewController::GetStatusBarSelectionText() const {
    std::unique_ptr<CMOXFileList> selected(GetSelectedFiles(false, nullptr, false, nullptr));
    uint32_t selectedCount = 0, total = 0;
    int64_t selectedBytes = 0, totalBytes = 0;
    for (uint32_t i = 1; selected && i <= selected->GetCount(); ++i)
        if (const CMOXFileListObj* file = selected->FetchMOXFileListObjAt(i)) {
            ++selectedCount;
            selectedBytes += file->m_size;
        }
    if (m_fileListProxy) {
        const QModelIndex root = m_fileListView ? m_fileListView->GetDetailsView()->rootIndex() : QModelIndex();
        total = uint32_t(m_fileListProxy->rowCount(root));
        for (int row = 0; row < int(total); ++row)
            if (const CMOXFileListObj* file = RecordOf(m_fileListProxy->index(row, 0, root))) totalBytes += file->m_size;
    }
    return StatusBarSelectionText(selectedCount, selectedBytes, total, totalBytes);
}

// ---------------------------------------------------------------- thumbnails

void CMOXCommonBranchRepoFileViewController::SetupThumbnailDelegate(CVRThumbnailItemDelegate* delegate) const {
    const std::shared_ptr<CMOXOptions> options =
        delegate && m_manager ? m_manager->GetServerOptions(nullptr, nullptr) : nullptr;
    if (!options) return;
    delegate->SetMaxItemSize(options->GetThumbnailX(), options->GetThumbnailY(),
                             m_manager->GetThumbnailTextShowOptions().NumberOfTextLines());
}

void CMOXCommonBranchRepoFileViewController::RefreshThumbnailViewHeight(const CZQString& mainline) const {
    CVRThumbnailItemDelegate* delegate = m_fileListView ? m_fileListView->GetThumbnailDelegate() : nullptr;
    const std::shared_ptr<CMOXMainlineOptions> options =
        delegate && m_manager ? m_manager->GetMainlineOptions(mainline, true, nullptr, nullptr) : nullptr;
    if (!options) return;
    delegate->SetMaxItemSize(options->GetThumbnailX(), options->GetThumbnailY(),
                             m_manager->GetThumbnailTextShowOptions().NumberOfTextLines());
}

bool CMOXCommonBranchRepoFileViewController::IsShowingThumbnails() const {
    return m_fileListView && m_fileListView->GetThumbnailsView() &&
           m_fileListView->currentWidget() == m_fileListView->GetThumbnailsView();
}

void CMOXCommonBranchRepoFileViewController::FetchMoreThumbnails(QList<CMOXFileListModelItem*>& items) {
    if (m_manager) m_manager->FetchMoreThumbnails(items);
}

// ---------------------------------------------------------------- export

void CMOXCommonBranchRepoFileViewController::InitForSavePrintFileDialog(QListWidget* shown, QListWidget* hidden) const {
    if (!m_fileListProxy) return;
    const CMOXCustomFieldList* fields = GetFullCustomFieldListFromFileListModel();
    for (int column = 1; column < m_fileListProxy->columnCount(); ++column) {
        const QString text = m_fileListProxy->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        int visual = -1;
        const bool visible = m_fileListView && m_fileListView->IsDetailsColumnVisible(column, visual);
        if (text.isEmpty()) continue;
        if (!visible && column >= CMOXFileListModel::kColumnCount && fields) {
            const CMOXCustomField* field = fields->FindCustomFieldWithFieldName(CZQStringFromQString(text));
            if (field && field->IsMarkedForDeletion()) continue;
        }
        QListWidget* target = visible ? shown : hidden;
        if (!target) continue;
        auto* entry = new CVRQListWidgetItem(text, target);
        entry->setData(Qt::UserRole, column);
        if (visible) entry->setData(Qt::UserRole + 1, visual);
    }
}

// ---------------------------------------------------------------- writing the list

void CMOXCommonBranchRepoFileViewController::WriteFileListRows(const QAbstractItemModel* proxy,
                                                               const QList<int>& columns,
                                                               FileListExportFormat format, CZQString& out) {
    if (!proxy) return;
    const int rows = proxy->rowCount();
    for (int row = 0; row < rows; ++row) {
        QString line;
        if (format == kExportHTML) line += QStringLiteral("<tr>");
        for (int i = 0; i < columns.size(); ++i) {
            const QString cell = proxy->index(row, columns[i]).data(Qt::DisplayRole).toString();
            switch (format) {
                case kExportCSV:
                    if (i) line += QLatin1Char(',');
                    line += MOXQuoteCsvCell(cell);
                    break;
                case kExportText:
                    if (i) line += QLatin1Char('\t');
                    line += cell;
                    break;
                case kExportHTML:
                    line += QStringLiteral("<td>") +
                            (cell.isEmpty() ? QStringLiteral("&nbsp;") : MOXEscapeHtml(cell)) +
                            QStringLiteral("</td>");
                    break;
            }
        }
        if (format == kExportHTML) line += QStringLiteral("</tr>");
        AppendUtf8(out, line);
        out += g_zqstringEndOfLine;
    }
}

void CMOXCommonBranchRepoFileViewController::GetFileListAsCSV(CZQString& out,
                                                              const QList<int>& columns) const {
    WriteFileListRows(m_fileListProxy, columns, kExportCSV, out);
}

void CMOXCommonBranchRepoFileViewController::GetFileListAsText(CZQString& out,
                                                               const QList<int>& columns) const {
    WriteFileListRows(m_fileListProxy, columns, kExportText, out);
}

void CMOXCommonBranchRepoFileViewController::GetFileListAsHTML(CZQString& out,
                                                               const QList<int>& columns) const {
    WriteFileListRows(m_fileListProxy, columns, kExportHTML, out);
}

QString CMOXCommonBranchRepoFileViewController::SelectionSizeText(int64_t bytes) {
    const double kilobytes = (double(bytes) + 1023) / 1024;
    if (kilobytes < 1000000) return QLocale().toString(qulonglong(kilobytes)) + QLatin1Char('K');
    return QLocale().toString(qulonglong((kilobytes + 1023) / 1024)) + QLatin1Char('M');
}

QString CMOXCommonBranchRepoFileViewController::StatusBarSelectionText(uint32_t selected,
                                                                       int64_t selectedBytes, uint32_t total,
                                                                       int64_t totalBytes) {
    const QString file = QStringLiteral("file"), files = QStringLiteral("files");
    return QStringLiteral(" %1 selected %2 (%3), %4 %5 total (%6)")
        .arg(selected)
        .arg(selected == 1 ? file : files, SelectionSizeText(selectedBytes))
        .arg(total)
        .arg(total == 1 ? file : files, SelectionSizeText(totalBytes));
}
