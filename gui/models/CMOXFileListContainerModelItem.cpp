/*
 * Builds and keeps the rows of a file list and works out the state of each file on the local disk.
 * Rows carry only a key, so a record must be in the manager's data store before its status or
 * workflow state name can be computed. An ordinary container owns its rows, while a recursive one
 * collects pointers to rows owned by the containers of its node and the nodes below. Status
 * refreshes go to the owning containers, each with its own build time, so a borrowed row shows the
 * new status in both lists.
 */
#include "gui/models/CMOXFileListContainerModelItem.h"

#include <ctime>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXFileListModel.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXState.h"

namespace {

typedef CMOXFileListModel::enumFileListStatus Status;

// The current time less the given seconds, so 0 means now. With the clock at 1000, SecondsAgo(2)
// gives 998.
CVRDateTime SecondsAgo(time_t seconds) {
    CVRDateTime when;
    when.SetDateTimeFromSeconds(static_cast<long>(CVRDateTime::GetCurrentTimeSeconds() - seconds));
    return when;
}

// A Text file wants a thumbnail only when it is a bitmap text format.
bool WantsThumbnail(const CMOXFileListObj& record) {
    if (record.m_fileType != 2) return true;
    const CZQString& name = record.m_name;
    const size_t length = name.GetLength();
    // The five endings all finish in m, so one character rules out a name like notes.txt before
    // any string is compared. Or-ing 0x20 turns M into m, and the length test must come first
    // because the index is length - 1.
    if (length == 0 || (name.GetSafeStringPtr()[length - 1] | 0x20) != 'm') return false;
    for (const char* ending : {".xbm", ".xpm", ".pbm", ".ppm", ".pgm"})
        if (length >= 4 && name.Right(4).Compare(ending, true) == 0) return true;
    return false;
}

// The file list status of a GetFileDifferences code.
int32_t StatusOfDifference(int32_t code) {
    // Several codes fold into one status: a difference by time and one by CRC both count as
    // modified. A code without a case here shows as unknown.
    switch (code) {
        case kLocalDiffCurrent: return CMOXFileListModel::kFileStatusCurrent;
        case 2:
        case kLocalDiffModifiedByTime:
        case kLocalDiffModifiedByCRC: return CMOXFileListModel::kFileStatusModified;
        case kLocalDiffOld: return CMOXFileListModel::kFileStatusOld;
        case kLocalDiffMissing:
        case 7: return CMOXFileListModel::kFileStatusMissing;
        case kLocalDiffOldAndModified: return CMOXFileListModel::kFileStatusOldModified;
        default: return CMOXFileListModel::kFileStatusUnknown;
    }
}

}  // namespace

// ---- rows ----

CMOXFileListModelItem::CMOXFileListModelItem(CMOXFileListContainerModelItem* container,
                                             const CMOXFileListObj* record, CMOXBranchRepoFileModelManager* manager)
    : m_container(container), m_manager(manager) {
    // A null record leaves the file id at 0 and the thumbnail wanted. CloneIntoContainer builds
    // its row this way and then copies the key itself.
    if (record) {
        m_fileID = record->m_recordID;
        m_thumbnailWanted = WantsThumbnail(*record);
    }
}

CMOXFileListModelItem::~CMOXFileListModelItem() = default;

CMOXFileListModelItem* CMOXFileListModelItem::CloneIntoContainer(CMOXFileListContainerModelItem* target) const {
    auto* item = new CMOXFileListModelItem(target, nullptr, m_manager);
    item->m_branchID = m_branchID;
    item->m_fileID = m_fileID;
    item->m_mainlineUUID = m_mainlineUUID;
    item->m_localStatus = m_localStatus;
    item->m_workflowStateText = m_workflowStateText;
    // Size and wanted flag travel only with an actual image; otherwise the clone keeps its
    // defaults.
    if (!m_thumbnail.isNull()) {
        item->m_thumbnail = m_thumbnail;
        item->m_imageWidth = m_imageWidth;
        item->m_imageHeight = m_imageHeight;
        item->m_thumbnailWanted = m_thumbnailWanted;
    }
    if (target) target->appendChildren({item});
    return item;
}

CMOXFileListObj* CMOXFileListModelItem::GetFileObj() const {
    return m_manager ? m_manager->GetFileListObjFromDataStore_Raw(m_mainlineUUID, m_branchID, m_fileID) : nullptr;
}

CZQString CMOXFileListModelItem::GetFileName() const {
    const CMOXFileListObj* record = GetFileObj();
    return record ? record->m_name : CZQString();
}

// Reads the shared status, which can differ from m_localStatus once another row with the same key
// has stored a newer one.
int64_t CMOXFileListModelItem::GetLocalFileStatus() const {
    return m_manager ? m_manager->GetFileStatusFromDataStore(m_mainlineUUID, m_branchID, m_fileID) : -1;
}

// Writes both copies: the row's own value selects the status text, while the stored one is what
// other rows with this key read.
void CMOXFileListModelItem::SetLocalFileStatus(int32_t status) {
    m_localStatus = status;
    if (m_manager) m_manager->StoreFileStatusInDataStore(m_mainlineUUID, m_branchID, m_fileID, status);
}

const QString& CMOXFileListModelItem::GetLocalFileStatusText() const { return GetLocalFileStatusText(m_localStatus); }

const QString& CMOXFileListModelItem::GetLocalFileStatusText(int32_t status) {
    // Being static, the strings outlive the call, so references to them can be returned.
    static const QString current = QStringLiteral("current"), missing = QStringLiteral("missing"),
                         modified = QStringLiteral("modified"), old = QStringLiteral("old"),
                         oldModified = QStringLiteral("old, modified"), unknown = QStringLiteral("unknown"),
                         conflict = QStringLiteral("working directory conflict");
    switch (status) {
        case CMOXFileListModel::kFileStatusCurrent: return current;
        case CMOXFileListModel::kFileStatusMissing: return missing;
        case CMOXFileListModel::kFileStatusModified: return modified;
        case CMOXFileListModel::kFileStatusOld: return old;
        case CMOXFileListModel::kFileStatusOldModified: return oldModified;
        case CMOXFileListModel::kFileStatusConflict: return conflict;
        default: return unknown;
    }
}

int CMOXFileListModelItem::row() const {
    // For a borrowed row this is the position in the owning container, not in the recursive list,
    // since m_container names the owner. The search is linear.
    return m_container ? m_container->GetItems().indexOf(const_cast<CMOXFileListModelItem*>(this)) : 0;
}

// ---- containers ----

CMOXFileListContainerModelItem::CMOXFileListContainerModelItem(CMOXRepoTreeModelItem* node, CMOXFileList* list,
                                                               const CMOXNamedFilter* filter,
                                                               CMOXBranchRepoFileModelManager* manager,
                                                               const CVRDateTime& listTime, bool recursive)
    : m_node(node), m_manager(manager), m_recursive(recursive), m_listTime(listTime) {
    // Takes ownership at once, so the list object is also deleted on the early returns.
    std::unique_ptr<CMOXFileList> owned(list);
    SetFilter(filter);
    if (m_recursive && m_node) {
        // Sub-lists whose status was built within the last two seconds are taken as they are;
        // older ones are compared with the disk again.
        const CVRDateTime threshold = SecondsAgo(2);
        BuildRecursiveContainer(m_node, &threshold);
        return;
    }
    if (!owned) {
        BuildLocalFileStatus(nullptr);
        CacheWorkflowStateStrings();
        return;
    }
    // The order matters: AppendRecords stores the records and makes the rows, and only then can
    // status and state names be looked up. Rows keep no pointer into the list, so it can be
    // emptied before those lookups.
    AppendRecords(*owned);
    m_caseSensitive = owned->IsCaseSensitive();
    owned->EmptyListAndDeleteContents();
    owned.reset();
    BuildLocalFileStatus(nullptr);
    CacheWorkflowStateStrings();
}

CMOXFileListContainerModelItem::CMOXFileListContainerModelItem(CMOXRepoTreeModelItem* node,
                                                               const QList<CMOXFileListModelItem*>& items,
                                                               bool caseSensitive, const CMOXNamedFilter* filter,
                                                               CMOXBranchRepoFileModelManager* manager,
                                                               const CVRDateTime& listTime)
    : m_node(node), m_manager(manager), m_caseSensitive(caseSensitive), m_listTime(listTime) {
    // The rows must arrive with branch id, mainline identifier and file id filled in, as the two
    // lookups below depend on that key.
    SetFilter(filter);
    appendChildren(items);
    BuildLocalFileStatus(nullptr);
    CacheWorkflowStateStrings();
}

CMOXFileListContainerModelItem::CMOXFileListContainerModelItem(const CMOXNamedFilter* filter, bool recursive)
    : m_recursive(recursive) {
    SetFilter(filter);
}

CMOXFileListContainerModelItem::CMOXFileListContainerModelItem(const CMOXFileListContainerModelItem& other,
                                                               const CMOXNamedFilter* filter)
    : m_node(other.m_node),
      m_manager(other.m_manager),
      m_caseSensitive(other.m_caseSensitive),
      m_listTime(other.m_listTime),
      m_lastLocalStatusBuild(other.m_lastLocalStatusBuild) {
    // The clones bring status and state text with them, so neither is computed again, and the
    // copied build time still fits those statuses.
    SetFilter(filter);
    for (const CMOXFileListModelItem* item : other.m_items)
        if (item && item->GetFileObj()) item->CloneIntoContainer(this);
}

CMOXFileListContainerModelItem::~CMOXFileListContainerModelItem() {
    // Borrowed rows are deleted by their own containers; deleting them here too would free them
    // twice.
    if (!m_recursive) qDeleteAll(m_items);
}

void CMOXFileListContainerModelItem::SetFilter(const CMOXNamedFilter* filter) {
    m_filter.reset(filter ? filter->Clone() : nullptr);
}

void CMOXFileListContainerModelItem::appendChildren(const QList<CMOXFileListModelItem*>& items) {
    for (CMOXFileListModelItem* item : items) {
        // Null entries stay in the list, which is why loops over m_items test each row. Because
        // this call changes the owner, borrowed rows must not be added through it.
        if (item) item->m_container = this;
        m_items.append(item);
    }
}

void CMOXFileListContainerModelItem::AppendRecords(CMOXFileList& list) {
    const CMOXBranch* branch = m_node ? m_node->GetMyMOXBranch() : nullptr;
    const CMOXBranchTreeModelItem* branchItem = m_node ? m_node->GetMyBranchModelItem() : nullptr;
    // Without a branch, its tree item and a manager there is no key to store records under, so no
    // rows are made.
    if (!branch || !branchItem || !m_manager) return;
    const uint32_t branchID = branch->GetDBRecordID();
    const QString mainline = ToQString(branchItem->GetMainlineUUID());
    const uint32_t count = list.GetCount();
    m_items.reserve(int(count));
    // The record list counts from 1. Null entries and repositories are skipped, so fewer than
    // count rows may result.
    for (uint32_t i = 1; i <= count; ++i) {
        const CMOXFileListObj* record = list.FetchMOXFileListObjAt(i);
        if (!record || record->IsRepository()) continue;
        m_manager->StoreFileListObjInDataStore(mainline, branchID, record);
        auto* item = new CMOXFileListModelItem(this, record, m_manager);
        item->m_branchID = branchID;
        item->m_mainlineUUID = mainline;
        m_items.append(item);
    }
}

void CMOXFileListContainerModelItem::BuildRecursiveContainer(CMOXRepoTreeModelItem* node,
                                                             const CVRDateTime* threshold) {
    if (!node) return;
    // A node without a container for this filter adds no rows, but its children are still visited.
    CMOXFileListContainerModelItem* own = node->GetExistingFileListContainerModelItemForFilter(m_filter.get(), false);
    if (own) {
        own->BuildLocalFileStatus(threshold);
        // Appended directly rather than by appendChildren, so that m_container keeps naming the
        // owner. CMOXFileListModel finds a file's own repository through it.
        for (CMOXFileListModelItem* item : own->m_items)
            if (item) m_items.append(item);
    }
    for (int row = 0; row < node->childCount(); ++row) BuildRecursiveContainer(node->child(row), threshold);
}

void CMOXFileListContainerModelItem::BuildLocalFileStatus(const CVRDateTime* threshold) {
    // A null threshold or an unset build time forces the work. With a threshold of 998, a build at
    // 998 is kept and one at 997 is redone.
    if (threshold && m_lastLocalStatusBuild.IsDateTimeSet() && m_lastLocalStatusBuild >= *threshold) return;
    const CMOXFileListObj* repository = m_node ? m_node->GetRepository() : nullptr;
    // Leaves the build time alone, so a later call with a threshold is not held back by this one.
    if (m_items.isEmpty() || !repository) return;
    const CZQString workingDir = MOXRepositoryWorkingDir(*repository);
    CMOXCachedClientHiddenFile metadata(workingDir, false, static_cast<uint32_t>(m_items.size()));
    const bool noWorkingDir = workingDir.IsEmpty();
    bool conflict = false;
    CZQString namedBranch, namedRepository;
    // A directory whose metadata names a branch or repository must belong to this one, or files
    // would be compared with those of another. Metadata naming neither raises no conflict.
    if (!noWorkingDir && metadata.GetMOXBranchAndRepository(namedBranch, namedRepository) &&
        !(namedBranch.IsEmpty() && namedRepository.IsEmpty())) {
        if (const CMOXBranch* branch = m_node->GetMyMOXBranch()) {
            CZQString mainline, mainlineUUID;
            // The mainline's name is the root of the repository path. Its identifier stays empty
            // when there is no manager or branch tree to look it up in.
            GetRootFromRepoPath(repository->m_repositoryPath, mainline);
            const CMOXBranchTreeModel* model = m_manager ? m_manager->GetBranchTreeModel() : nullptr;
            if (model) mainlineUUID = model->FindMainlineUUIDByName(mainline);
            conflict = !metadata.IsForBranchAndRepoUpdateIfNeeded(branch->m_name, repository->m_repositoryPath,
                                                                   mainlineUUID, repository->m_recordID);
        }
    }
    const MOXComparisonMethod method = m_manager ? m_manager->GetComparisonMethod() : kCompareByTimestamp;
    CZQString path;
    for (CMOXFileListModelItem* item : m_items) {
        if (!item) continue;
        // A conflict outranks everything else and marks each row alike, without comparing any
        // file.
        if (conflict) {
            item->SetLocalFileStatus(CMOXFileListModel::kFileStatusConflict);
            continue;
        }
        if (noWorkingDir) {
            item->SetLocalFileStatus(CMOXFileListModel::kFileStatusUnknown);
            continue;
        }
        const CMOXFileListObj* record = item->GetFileObj();
        // A row whose record is no longer stored keeps its former status.
        if (!record) continue;
        GetFullFilePathnameFromDirectoryAndFilename(workingDir, record->m_name, path, '/');
        item->SetLocalFileStatus(StatusOfDifference(CMOXClientDoc::GetFileDifferences(
            &metadata, record->m_name, path, record->m_version, method, false, nullptr, nullptr, nullptr)));
    }
    // Set after the loop, so the time stands for a finished build.
    m_lastLocalStatusBuild = SecondsAgo(0);
}

// A recursive container's own build time plays no part: the threshold is checked against that of
// each owning container.
void CMOXFileListContainerModelItem::RefreshLocalFileStatus(const CVRDateTime* threshold) {
    if (m_recursive)
        RecursiveRefreshLocalFileStatus(m_node, threshold);
    else
        BuildLocalFileStatus(threshold);
}

// Visits the same nodes as BuildRecursiveContainer but leaves m_items alone. The borrowed rows are
// themselves updated, so the recursive list need not be gathered again.
void CMOXFileListContainerModelItem::RecursiveRefreshLocalFileStatus(CMOXRepoTreeModelItem* node,
                                                                     const CVRDateTime* threshold) {
    if (!node) return;
    if (CMOXFileListContainerModelItem* own =
            node->GetExistingFileListContainerModelItemForFilter(m_filter.get(), false))
        own->BuildLocalFileStatus(threshold);
    for (int row = 0; row < node->childCount(); ++row) RecursiveRefreshLocalFileStatus(node->child(row), threshold);
}

void CMOXFileListContainerModelItem::CacheWorkflowStateStrings() {
    if (m_items.isEmpty() || !m_manager) return;
    const std::shared_ptr<CMOXStateList> states = m_manager->GetStateList(true);
    if (!states) return;
    // Remembers only the last state found. Rows with states 4, 4, 7, 4 cost three searches,
    // because 7 has replaced 4 by the last row.
    uint32_t cachedID = 0xFFFFFFFFu;
    QString cachedName;
    for (CMOXFileListModelItem* item : m_items) {
        const CMOXFileListObj* record = item ? item->GetFileObj() : nullptr;
        if (!record) continue;
        if (record->m_stateID == cachedID) {
            item->m_workflowStateText = cachedName;
            continue;
        }
        // A state id that is not in the list leaves the row's text and the remembered state as
        // they were.
        if (const CMOXState* state = states->FindStateWithStateID(record->m_stateID)) {
            cachedID = state->GetDBRecordID();
            cachedName = ToShownQString(state->GetName());
            item->m_workflowStateText = cachedName;
        }
    }
}

bool CMOXFileListContainerModelItem::DoFiltersMatch(const CMOXNamedFilter* a, const CMOXNamedFilter* b) {
    if (!a || !b) return !a && !b;
    return a->GetDBRecordID() == b->GetDBRecordID() && a->CompareFilters(b);
}

bool CMOXFileListContainerModelItem::DoesFilterMatchContainer(const CMOXNamedFilter* filter) const {
    return DoFiltersMatch(m_filter.get(), filter);
}

// Must run while oldList still exists: its rows are read here, and the recursive list would
// otherwise hold pointers to deleted rows. A null list skips its half, so a call can also only add
// or only remove.
void CMOXFileListContainerModelItem::ReplaceRecursiveFileListReferences(
    const CMOXFileListContainerModelItem* oldList, const CMOXFileListContainerModelItem* newList) {
    if (!m_recursive) return;
    if (oldList && !DoesFilterMatchContainer(oldList->GetNamedFilter())) return;
    if (newList && !DoesFilterMatchContainer(newList->GetNamedFilter())) return;
    if (oldList)
        for (CMOXFileListModelItem* item : oldList->m_items) m_items.removeAll(item);
    if (newList)
        for (CMOXFileListModelItem* item : newList->m_items) m_items.append(item);
}
