/*
 * Keeps one branch tree model, the repository trees hung on its items and two stores of file
 * records and statuses, and feeds them to the registered view controllers. Refreshes run in
 * brackets: a Begin step saves the state of the views concerned and detaches them, the model is
 * changed from the server's answers, and an End step fetches remembered trees and file lists again
 * and restores the views. m_branchItemInUpdate and m_repoItemInUpdate tell a bracket which views
 * it concerns, so they must be set before Begin and hold until End is done.
 */
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/framework/document/MOXHostedLibrary.h"

#include <algorithm>
#include <type_traits>

#include <QWidget>
#include <QThreadPool>

#include "comms/CMOXAsyncQueries.h"
#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXBranchTreeSortFilterModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXFileListModel.h"
#include "gui/models/CMOXFileListSortFilterModel.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/models/CMOXRepoTreeSortFilterModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

namespace {

// Set by the server on a mainline's own record whose repository tree may be
// fetched.
constexpr uint32_t kFlagMainlineTree = 0x10000;
// Shared by the single, queued, subtree and bundled tree requests, so that they ask alike.
constexpr uint32_t kTreeNumber = 500;

// Adds path and each of its ancestors (cut at the last "/" or "\\", trailing
// separators trimmed) that list does not hold yet.
void AddWithAncestors(CZQStringList& list, const CZQString& path) {
    // For "Main/src/ui" the loop adds "Main/src/ui", "Main/src" and "Main", and then stops because
    // no separator is left.
    QString text = ToQString(path);
    while (!text.isEmpty()) {
        const CZQString here = CZQStringFromQString(text);
        // A path already in the list does not end the walk; its ancestors are still checked one by
        // one.
        if (!list.IsStringInList(here, false)) list.AddStringToList(here);
        const int cut = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
        if (cut < 0) break;
        QString up = text.left(cut);
        while (up.endsWith(QLatin1Char('/')) || up.endsWith(QLatin1Char('\\'))) up.chop(1);
        if (up == text) break;
        text = up;
    }
}

// Reads the item pointer a model gives out under Qt::UserRole. The cast from void* is unchecked,
// so T must be the type that model stores; an invalid index gives null.
template <typename T>
T* ItemAt(const QModelIndex& index) {
    return index.isValid() ? static_cast<T*>(index.data(Qt::UserRole).value<void*>()) : nullptr;
}

// Tells an outage from an answer that concerns one request. An inactive mainline, for instance, is
// not among these, so ReportServerFailure ignores it.
bool IsServerGone(CmdStatus status) {
    return status == kCmdStatusServerNotFound || status == kCmdStatusCommunicationError ||
           status == kCmdStatusServerBusy;
}

void DeleteFileObjs(CMOXBranchFileObjHash* objs) {
    if (!objs) return;
    // The keys are copied first because take() changes the hash while the loop runs.
    const QList<uint32_t> keys = objs->keys();
    for (uint32_t key : keys) delete objs->take(key);
    delete objs;
}

// Takes a branch's inner hash out of a store, dropping the mainline's entry
// once it holds no branch.
template <typename Store>
typename std::remove_pointer_t<typename Store::mapped_type>::mapped_type TakeBranch(Store& store, const QString& mainline,
                                                                  uint32_t branchID) {
    // The inner hash passes to the caller, who must free it. An unknown mainline or branch gives
    // null, since take() on a hash of pointers answers null for a missing key.
    auto found = store.find(mainline);
    if (found == store.end()) return nullptr;
    auto inner = found.value()->take(branchID);
    // With branches 5 and 7 stored, taking 5 leaves the mainline's entry in place; taking 7 as
    // well empties it, and the entry goes too.
    if (found.value()->isEmpty()) {
        delete found.value();
        store.erase(found);
    }
    return inner;
}

}  // namespace

// The task takes ownership of the three pointers. Null is allowed for each, as for a branch whose
// files were never stored.
CMOXBranchModelDestroyTask::CMOXBranchModelDestroyTask(CMOXBranchFileObjHash* fileObjs,
                                                       CMOXBranchFileStatusHash* fileStatus,
                                                       CMOXRepoTreeTopmostModelItem* tree)
    : m_fileObjs(fileObjs), m_fileStatus(fileStatus), m_tree(tree) {
    setAutoDelete(true);
}

// Running again here frees the data of a task that was destroyed without being started. After a
// normal run the three members are null and this pass does nothing.
CMOXBranchModelDestroyTask::~CMOXBranchModelDestroyTask() { run(); }

void CMOXBranchModelDestroyTask::run() {
    DestroyBranchFileObjData();
    DestroyBranchFileStatusData();
    DestroyRepoTreeModelItem();
}

void CMOXBranchModelDestroyTask::DestroyRepoTreeModelItem() {
    delete m_tree;
    m_tree = nullptr;
}

void CMOXBranchModelDestroyTask::DestroyBranchFileObjData() {
    DeleteFileObjs(m_fileObjs);
    m_fileObjs = nullptr;
}

void CMOXBranchModelDestroyTask::DestroyBranchFileStatusData() {
    delete m_fileStatus;
    m_fileStatus = nullptr;
}

CMOXBranchRepoFileModelManager::CMOXBranchRepoFileModelManager(CMOXClientDoc* document, QObject* parent)
    : QObject(parent), m_document(document), m_numberLocale(QLocale::system()) {
    // Numbers are written and read without group separators: 1234567 stays "1234567" whatever the
    // system's habit, and an input with separators is refused.
    m_numberLocale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    m_branchTreeModel = new CMOXBranchTreeModel(this, this);
    // Registration lets a CmdStatus travel through queued signal connections, which have to copy
    // their arguments by type name.
    qRegisterMetaType<CmdStatus>("CmdStatus");
}

CMOXBranchRepoFileModelManager::~CMOXBranchRepoFileModelManager() {
    // The worker's result handler captures this manager, so the worker goes before the model and
    // the stores that handler would use.
    m_queuedWorker.reset();
    // Deleting the model here also takes it off this object's list of children, so the base
    // destructor does not delete it a second time.
    delete m_branchTreeModel;
    m_branchItemInUpdate = nullptr;
    m_repoItemInUpdate = nullptr;
    DestroyAllFileDataStores();
    ClearExpandedRepoPaths();
    ClearPendingFileLists();
}

void CMOXBranchRepoFileModelManager::InitializeStructure() {
    if (m_branchTreeModel) m_branchTreeModel->InitializeStructure();
}

// A logout frees every branch item: the views still registered let go of
// the repository trees and file lists they show first (their branch views
// see the model reset).
void CMOXBranchRepoFileModelManager::EmptyModel() {
    if (!m_branchTreeModel) return;
    for (CMOXCommonBranchRepoFileViewController* controller : m_controllers) {
        controller->slotClearRepoSavedModelItems();
        controller->slotClearFileListSavedModelItems();
    }
    m_branchTreeModel->EmptyModel();
}

// A connect again replaces every branch item: the views still registered
// (a window closed but not yet deleted, a host's browser) let go of the old
// items first and find their branch again in the new tree afterwards.
void CMOXBranchRepoFileModelManager::InitializeFrom(CMOXBranchListList* branchLists,
                                                    CVRDateTimeList* mainlineTimestamps) {
    // Both lists belong to this call. Without a model to hand them to they are freed here, and the
    // caller must not use them again.
    if (!m_branchTreeModel) {
        delete branchLists;
        delete mainlineTimestamps;
        return;
    }
    m_branchTreeModel->CacheInitializationTempObjects(branchLists, mainlineTimestamps);
    // A null item makes the bracket concern every registered view, which is right when the whole
    // tree is replaced.
    m_branchItemInUpdate = nullptr;
    BeginUpdateBranchTreeModel();
    InitializeStructure();
    EndUpdateBranchTreeModel();
}

void CMOXBranchRepoFileModelManager::RefreshCloakingForAllBranches() {
    if (m_branchTreeModel) m_branchTreeModel->RefreshCloakingForAllBranches();
}

CMOXBranch* CMOXBranchRepoFileModelManager::FindBranchByName(const CZQString& branch, const CZQString& mainline) const {
    return m_branchTreeModel ? m_branchTreeModel->FindMOXBranchByName(branch, mainline) : nullptr;
}

CMOXBranch* CMOXBranchRepoFileModelManager::FindBranchByID(uint32_t id, const CZQString& mainline) const {
    return m_branchTreeModel ? m_branchTreeModel->FindMOXBranchByID(id, mainline) : nullptr;
}

CZQString CMOXBranchRepoFileModelManager::FindBranchNameByID(uint32_t id, const CZQString& mainline) const {
    return m_branchTreeModel ? m_branchTreeModel->FindBranchNameByID(id, mainline) : CZQString();
}

CZQString CMOXBranchRepoFileModelManager::FindMainlineUUIDByName(const CZQString& mainline) const {
    return m_branchTreeModel ? m_branchTreeModel->FindMainlineUUIDByName(mainline) : CZQString();
}

bool CMOXBranchRepoFileModelManager::HasRepositoryRow(const CZQString& branch, const CZQString& repositoryPath) const {
    return FindModelItemForRepo(branch, repositoryPath) != nullptr;
}

CMOXRepoTreeModelItem* CMOXBranchRepoFileModelManager::FindModelItemForRepo(const CZQString& branch,
                                                                           const CZQString& repositoryPath) const {
    return m_branchTreeModel ? m_branchTreeModel->FindModelItemForRepo(branch, repositoryPath) : nullptr;
}

std::unique_ptr<CMOXFileListObj> CMOXBranchRepoFileModelManager::FindRepository(
    const CZQString& branch, const CZQString& repositoryPath) const {
    return m_branchTreeModel ? m_branchTreeModel->FindMOXFileObjForRepo(branch, repositoryPath) : nullptr;
}

CMOXBranch* CMOXBranchRepoFileModelManager::FindMOXBranchFromIndex(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    const auto* item = static_cast<const CMOXBranchTreeModelItem*>(index.data(Qt::UserRole).value<void*>());
    // The result is a clone that the caller frees, so it outlives a refresh that replaces the
    // item.
    return item && item->GetBranch() ? item->GetBranch()->Clone() : nullptr;
}

// Answers a clone the caller frees. Null stands for an unknown branch, one without a parent item,
// or a parent item that carries no branch record.
CMOXBranch* CMOXBranchRepoFileModelManager::FindMOXBranchParent(const CMOXBranch* branch) const {
    const CMOXBranchTreeModelItem* item = FindBranchModelItemForBranch(branch);
    const CMOXBranchTreeModelItem* parent = item ? item->GetParent() : nullptr;
    return parent && parent->GetBranch() ? parent->GetBranch()->Clone() : nullptr;
}

int CMOXBranchRepoFileModelManager::GetBranchChildCount(const CMOXBranch* branch) const {
    const CMOXBranchTreeModelItem* item = FindBranchModelItemForBranch(branch);
    return item ? item->childCount() : 0;
}

CMOXBranchTreeModelItem* CMOXBranchRepoFileModelManager::FindBranchModelItemForBranch(const CMOXBranch* branch) const {
    return m_branchTreeModel ? m_branchTreeModel->FindModelItemForBranch(branch) : nullptr;
}

CMOXBranchTreeMainlineModelItem* CMOXBranchRepoFileModelManager::FindMainlineModelItemByName(
    const CZQString& name) const {
    return m_branchTreeModel ? m_branchTreeModel->FindMainlineModelItemByName(name) : nullptr;
}

// An item without a branch, or no item at all, means everything: a full refresh passes null here
// and drops the files of all branches.
void CMOXBranchRepoFileModelManager::DestroyFileDataStoreForBranchModelItem(CMOXBranchTreeModelItem* item) {
    if (!item || !item->GetBranch()) {
        DestroyAllFileDataStores();
        return;
    }
    DestroyFileDataStoreForBranch(ToQString(item->GetMainlineUUID()), item->GetBranch()->GetDBRecordID());
}

// Gives the stored record itself, which the store keeps owning. The pointer dies when the branch's
// store is dropped, as a branch refresh does.
CMOXFileListObj* CMOXBranchRepoFileModelManager::GetFileListObjFromDataStore_Raw(const QString& mainline,
                                                                                 uint32_t branchID,
                                                                                 uint32_t itemID) const {
    const auto branches = m_fileObjStore.value(mainline);
    if (!branches) return nullptr;
    const CMOXBranchFileObjHash* objs = branches->value(branchID);
    return objs ? objs->value(itemID) : nullptr;
}

// Gives a clone that the caller frees and may keep across a refresh.
CMOXFileListObj* CMOXBranchRepoFileModelManager::GetFileListObjFromDataStore_Safe(const QString& mainline,
                                                                                  uint32_t branchID,
                                                                                  uint32_t itemID) const {
    const CMOXFileListObj* obj = GetFileListObjFromDataStore_Raw(mainline, branchID, itemID);
    return obj ? obj->Clone() : nullptr;
}

void CMOXBranchRepoFileModelManager::StoreFileListObjInDataStore(const QString& mainline, uint32_t branchID,
                                                                 const CMOXFileListObj* obj) {
    if (!obj) return;
    // Both levels are taken by reference to the stored pointer, so a missing hash is created and
    // entered in one step.
    auto*& branches = m_fileObjStore[mainline];
    if (!branches) branches = new QHash<uint32_t, CMOXBranchFileObjHash*>;
    CMOXBranchFileObjHash*& objs = (*branches)[branchID];
    if (!objs) objs = new CMOXBranchFileObjHash;
    CMOXFileListObj*& stored = (*objs)[obj->m_recordID];
    if (stored) {
        // A known record is overwritten in place, which keeps pointers from the raw lookup valid.
        // The inner test covers a caller that stores the very object it got from that lookup.
        if (stored != obj) stored->CopyFrom(*obj);
    } else {
        stored = obj->Clone();
    }
}

// Tells two kinds of absence apart. If only file 7 of branch 3 was stored, asking for 7 gives its
// status, 8 gives 0, and a file of branch 4 gives -1 because nothing is stored for that branch.
int64_t CMOXBranchRepoFileModelManager::GetFileStatusFromDataStore(const QString& mainline, uint32_t branchID,
                                                                   uint32_t itemID) const {
    const auto branches = m_fileStatusStore.value(mainline);
    if (!branches) return -1;
    const CMOXBranchFileStatusHash* statuses = branches->value(branchID);
    if (!statuses) return -1;
    return statuses->value(itemID, 0);
}

void CMOXBranchRepoFileModelManager::StoreFileStatusInDataStore(const QString& mainline, uint32_t branchID,
                                                                uint32_t itemID, int64_t status) {
    auto*& branches = m_fileStatusStore[mainline];
    if (!branches) branches = new QHash<uint32_t, CMOXBranchFileStatusHash*>;
    CMOXBranchFileStatusHash*& statuses = (*branches)[branchID];
    if (!statuses) statuses = new CMOXBranchFileStatusHash;
    statuses->insert(itemID, status);
}

CMOXBranchFileObjHash* CMOXBranchRepoFileModelManager::TakeBranchFileObjDataStore(const QString& mainline,
                                                                                   uint32_t branchID) {
    return TakeBranch(m_fileObjStore, mainline, branchID);
}

CMOXBranchFileStatusHash* CMOXBranchRepoFileModelManager::TakeBranchFileStatusDataStore(const QString& mainline,
                                                                                         uint32_t branchID) {
    return TakeBranch(m_fileStatusStore, mainline, branchID);
}

void CMOXBranchRepoFileModelManager::DestroyFileDataStoreForBranch(const QString& mainline, uint32_t branchID) {
    // Both parts together mean all branches. An empty mainline with an ordinary branch number
    // still goes through the normal lookup below.
    if (branchID == 0xFFFFFFFFu && mainline.isEmpty()) {
        DestroyAllFileDataStores();
        return;
    }
    // Each store is emptied of the branch before its hash is freed, so no entry is left that
    // points to freed memory.
    DeleteFileObjs(TakeBranchFileObjDataStore(mainline, branchID));
    delete TakeBranchFileStatusDataStore(mainline, branchID);
}

void CMOXBranchRepoFileModelManager::DestroyAllFileDataStores() {
    // The records are freed before the hashes that hold them. The statuses further down are plain
    // numbers, so there only the hashes are freed.
    for (auto* branches : m_fileObjStore) {
        for (CMOXBranchFileObjHash* objs : *branches) DeleteFileObjs(objs);
        delete branches;
    }
    m_fileObjStore.clear();
    for (auto* branches : m_fileStatusStore) {
        qDeleteAll(*branches);
        delete branches;
    }
    m_fileStatusStore.clear();
}

void CMOXBranchRepoFileModelManager::BuildBranchListAsks(const CZQStringList* names, const CVRDateTimeList* times,
                                                         std::vector<CZQString>* mainlines) {
    if (!names || !times || !mainlines) return;
    // The two lists run in parallel and count from 1: entry 3 of times belongs to entry 3 of
    // names. An entry missing on either side is passed over.
    for (uint32_t at = 1; at <= names->GetCount(); ++at) {
        const CZQString* name = names->GetStringAt(at);
        const CVRDateTime* time = times->GetDateTimePtr(at);
        if (!name || !time) continue;
        CMOXBranchTreeMainlineModelItem* row = FindMainlineModelItemByName(*name);
        // A list is spared only if the row exists, has a time equal to the server's and is not
        // restricted. A stored 10:00 against 10:00 is spared; against 10:05, or for a mainline
        // without a row, the name is added to the asks.
        if (row && row->GetBranchListTime().IsDateTimeSet() && !(row->GetBranchListTime() != *time) &&
            !(row->GetBranch() && (row->GetBranch()->m_flags & CMOXBranch::kFlagRestricted))) {
            // Unchanged: its trees count as outdated and are fetched again
            // when a view next needs them.
            if (CMOXRepoTreeTopmostModelItem* tree = row->GetTopmostRepoTreeModelItem())
                tree->SetLastUpdate(CVRDateTime(), false);
            if (m_branchTreeModel) m_branchTreeModel->ResetRepositoryTreeRecursive(row, CVRDateTime());
            continue;
        }
        mainlines->push_back(*name);
    }
}

void CMOXBranchRepoFileModelManager::UpdateBranchModel(const std::vector<MOXBranchListAnswer>& answers) {
    if (!m_branchTreeModel) return;
    QList<CMOXBranchTreeMainlineModelItem*> inserts;
    CMOXBranchTreeModel::MainlineUpdates updates;
    // The model first sorts the answers into inserts and updates. New rows are then put in before
    // existing ones are changed, and the views hear of changed data once, at the end.
    m_branchTreeModel->UpdateBranchModel(answers, &inserts, &updates);
    m_branchTreeModel->ProcessModelInserts(&inserts);
    m_branchTreeModel->ProcessModelUpdates(&updates);
    m_branchTreeModel->EmitModelDataChanged();
}

void CMOXBranchRepoFileModelManager::ReportServerFailure(CmdStatus status) {
    if (!IsServerGone(status)) return;
    CMOXServerOutage::Instance().Begin(status);
    // Read before the status is overwritten, so that only the first failure of an outage is
    // signalled. A busy server that then cannot be found gives one signal, while the held status
    // becomes the later one.
    const bool wasHeld = m_disconnectStatus != kCmdStatusOK;
    m_disconnectStatus = status;
    if (!wasHeld) emit signalServerDisconnect(status);
}

// Called after successful exchanges. The shared outage is ended each time, but the signal goes out
// only if this manager held a failure.
void CMOXBranchRepoFileModelManager::ReportServerReachable() {
    CMOXServerOutage::Instance().End();
    if (!m_disconnectStatus) return;
    m_disconnectStatus = kCmdStatusOK;
    emit signalServerReconnect();
}

// ---------------------------------------------------------------- view controllers

void CMOXBranchRepoFileModelManager::RegisterViewController(CMOXCommonBranchRepoFileViewController* controller) {
    // The controller's address is its key, so later checks can look it up without touching the
    // object.
    const quintptr key = reinterpret_cast<quintptr>(controller);
    if (!controller || m_controllers.contains(key)) return;
    m_controllers.insert(key, controller);
    // Each view gets a proxy of its own over the one shared branch model, so sorting or filtering
    // one view leaves the others alone.
    if (controller->GetBranchTreeView()) {
        auto* proxy = new CMOXBranchTreeSortFilterModel;
        proxy->setSourceModel(m_branchTreeModel);
        controller->SetBranchData(proxy, QModelIndex());
    }
    if (controller->GetRepoTreeView()) {
        // Repository and file models are made per controller, not shared, because two views can
        // stand on different branches at the same time.
        auto* model = new CMOXRepoTreeModel(controller);
        auto* proxy = new CMOXRepoTreeSortFilterModel;
        proxy->setSourceModel(model);
        controller->SetRepoData(model, proxy, QModelIndex());
    }
    if (CMOXSourceFileListView* view = controller->GetFileListView()) {
        auto* model = new CMOXFileListModel(controller);
        controller->SetFileData(model, new CMOXFileListSortFilterModel(nullptr, model, view->GetDetailsView()),
                                QModelIndex());
    }
}

// Compares the address only and does not follow the pointer, so it may be asked about a controller
// that has gone in the meantime.
bool CMOXBranchRepoFileModelManager::IsViewControllerRegistered(
    const CMOXCommonBranchRepoFileViewController* controller) const {
    return controller && m_controllers.contains(reinterpret_cast<quintptr>(controller));
}

// Removes the controller and, if no other view shows the same branch, gives up that branch's
// repository tree and file stores. They are fetched again when the branch is next selected.
void CMOXBranchRepoFileModelManager::UnregisterViewController(CMOXCommonBranchRepoFileViewController* controller) {
    // remove() answers how many entries it took out, so a second call for the same controller ends
    // here.
    if (!controller || !m_controllers.remove(reinterpret_cast<quintptr>(controller))) return;
    // The End steps walk these lists; a controller that leaves in the middle of a bracket must not
    // be restored by them.
    m_controllersInBranchUpdate.removeAll(controller);
    m_controllersInRepoUpdate.removeAll(controller);
    std::unique_ptr<CMOXBranch> shown(controller->GetCachedSelectedBranch());
    CMOXBranchTreeModelItem* item = FindBranchModelItemForBranch(shown.get());
    if (!item || !item->GetBranch()) return;
    // One other view on the same item is enough to keep the data, since the tree and the stores
    // are shared by the views of a branch.
    for (CMOXCommonBranchRepoFileViewController* other : m_controllers)
        if (other->GetSelectedBranchModelItem() == item) return;
    QThreadPool* pool = QThreadPool::globalInstance();
    if (!pool) return;
    const QString mainline = ToQString(item->GetMainlineUUID());
    const uint32_t branchID = item->GetBranch()->GetDBRecordID();
    CMOXRepoTreeTopmostModelItem* tree = item->GetTopmostRepoTreeModelItem();
    // This only detaches the tree, which still has to be deleted through the pointer read above.
    // The item must stop pointing to it before another thread frees it.
    item->SetTopmostRepoTreeModelItem(nullptr);
    // The hashes are taken out of the stores here, on the calling thread; the pool thread then
    // works on data that nothing else reaches, and the caller does not wait for it.
    pool->start(new CMOXBranchModelDestroyTask(TakeBranchFileObjDataStore(mainline, branchID),
                                               TakeBranchFileStatusDataStore(mainline, branchID), tree));
}

void CMOXBranchRepoFileModelManager::UpdateBranchTreeViewports() {
    for (CMOXCommonBranchRepoFileViewController* controller : m_controllers) controller->UpdateBranchTreeViewports();
}

// Marks the views that are still registered and then reports the failure once for the whole list.
// A status that is no outage marks the views but starts no disconnect.
void CMOXBranchRepoFileModelManager::FailControllers(const ControllerList& list, CmdStatus status) {
    for (CMOXCommonBranchRepoFileViewController* controller : list)
        if (IsViewControllerRegistered(controller)) controller->SetUpdateFailedStatus(status);
    ReportServerFailure(status);
}

// Made on first need. It answers null as long as there is no document or no manager for background
// queries, and FetchRepositoryForBranch then reads the tree at once instead.
CMOXQueuedQueriesAsyncCommsWorker* CMOXBranchRepoFileModelManager::QueuedWorker() {
    if (!m_queuedWorker && m_document && m_document->AsyncCommsManager()) {
        m_queuedWorker = std::make_unique<CMOXQueuedQueriesAsyncCommsWorker>(*m_document->AsyncCommsManager());
        // The handler receives the finished query as its own; slotCommsThreadResult frees it.
        m_queuedWorker->SetResultHandler([this](CMOXAbstractAsyncCommsQuery* query) { slotCommsThreadResult(query); });
    }
    return m_queuedWorker.get();
}

bool CMOXBranchRepoFileModelManager::IsRepoCloaked(const CZQString& branch, const CZQString& path, bool* exact) const {
    if (!m_document) return false;
    // Cloaks are kept per mainline: the path's first component.
    CZQString mainline;
    GetRootFromRepoPath(path, mainline);
    // For the path "Main/src/ui" the cloaks of "Main" are asked, whatever branch was passed. The
    // branch name serves only when the path yields no root.
    return m_document->IsRepoCloaked(mainline.IsEmpty() ? branch : mainline, path, exact);
}

// ---------------------------------------------------------------- branch lists

CmdStatus CMOXBranchRepoFileModelManager::GetBranchListForMainline(const CZQString& mainline, CMOXBranchList*& list,
                                                                   CVRDateTime* time) {
    // Set before the first return, so a caller may take ownership of the list whatever the status
    // is.
    list = nullptr;
    CMOXComms* comms = m_document ? m_document->Comms() : nullptr;
    if (!comms || !time) return kCmdStatusClientFailure;
    return static_cast<CmdStatus>(comms->GetBranchList(mainline, list, time));
}

void CMOXBranchRepoFileModelManager::RefreshAllBranches() {
    if (!m_branchTreeModel) return;
    // Null makes the bracket take in all registered views and drop all stored files.
    m_branchItemInUpdate = nullptr;
    BeginUpdateBranchTreeModel();
    CZQStringList* names = nullptr;
    CVRDateTimeList* times = nullptr;
    CMOXClientCacheManager* cache = m_document ? m_document->ClientCache() : nullptr;
    // Without a cache manager there is nothing to refresh from.
    CmdStatus status =
        cache ? static_cast<CmdStatus>(cache->GetBaseRepositoryList(false, names, times)) : kCmdStatusOK;
    // The cache manager hands both lists over. They are owned from here on, while the raw pointers
    // serve the calls below.
    std::unique_ptr<CZQStringList> ownedNames(names);
    std::unique_ptr<CVRDateTimeList> ownedTimes(times);
    CMOXComms* comms = m_document ? m_document->Comms() : nullptr;
    if (status == kCmdStatusOK && names && times && comms) {
        m_branchTreeModel->RemoveDeletedMainlinesFromCache(names);
        std::vector<CZQString> mainlines;
        BuildBranchListAsks(names, times, &mainlines);
        std::vector<MOXBranchListAnswer> answers;
        if (!mainlines.empty())
            status = static_cast<CmdStatus>(MOXGetBranchListsInBundle(*comms, mainlines, answers).status);
        // Runs even when no mainline had to be asked for, so the views still learn that trees were
        // marked as outdated.
        UpdateBranchModel(answers);
    }
    // A failed exchange leaves the old lists in place: every view concerned
    // is told so instead of being restored as current.
    if (status != kCmdStatusOK) FailControllers(m_controllersInBranchUpdate, status);
    // The views had to be told of a failure before this call, because it empties the list they are
    // taken from.
    EndUpdateBranchTreeModel();
}

void CMOXBranchRepoFileModelManager::RefreshMainline(const CZQString& mainline) {
    if (!m_branchTreeModel) return;
    CMOXBranchTreeMainlineModelItem* row = FindMainlineModelItemByName(mainline);
    // A mainline not known yet gets its row before its branches are asked for, since the answer is
    // applied to a row.
    if (!row) row = m_branchTreeModel->AddNewMainlineToCache(mainline);
    if (!row) return;
    CMOXBranchList* list = nullptr;
    CVRDateTime time;
    // Asked before the bracket opens, so a failure returns with the views and the stored files
    // untouched.
    const CmdStatus status = GetBranchListForMainline(mainline, list, &time);
    std::unique_ptr<CMOXBranchList> owned(list);
    if (status != kCmdStatusOK || !list) {
        // An OK status without a list also comes here; it is no outage, so nothing is signalled.
        ReportServerFailure(status);
        return;
    }
    // Set before the bracket opens, so that only views with this mainline in their hierarchy are
    // saved and restored, and only its own stored files are dropped.
    m_branchItemInUpdate = row;
    BeginUpdateBranchTreeModel();
    CMOXBranchTreeModel::MainlineUpdates updates;
    m_branchTreeModel->RefreshMainlineModelItem(row, list, &time, &updates);
    m_branchTreeModel->ProcessModelUpdates(&updates);
    m_branchTreeModel->EmitModelDataChanged();
    EndUpdateBranchTreeModel();
    m_branchItemInUpdate = nullptr;
    ReportServerReachable();
}

void CMOXBranchRepoFileModelManager::BeginUpdateBranchTreeModel() {
    // Lists can be left over from a bracket that ended without fetching. They describe an older
    // state of the views and would be asked for again.
    ClearExpandedRepoPaths();
    ClearPendingFileLists();
    for (CMOXCommonBranchRepoFileViewController* controller : m_controllers) {
        // With no item in update every view takes part; otherwise those that do not show the item
        // keep their state and are not interrupted.
        if (m_branchItemInUpdate && !controller->IsBranchModelItemInCurrentHierarchy(m_branchItemInUpdate)) continue;
        m_controllersInBranchUpdate.append(controller);
        controller->BeginUpdate();
        emit controller->signalResetViewsAndRemoveErrors();
        // Saving and remembering must come before the three clearing calls below, which make the
        // view let go of the very items this state is read from.
        controller->SaveBranchViewState();
        controller->SaveRepoViewState();
        controller->SaveFileViewState();
        PreserveExpandedRepoListForController(controller);
        PreserveFileListForController(controller);
        controller->slotClearBranchSavedModelItems();
        controller->slotClearRepoSavedModelItems();
        controller->slotClearFileListSavedModelItems();
    }
    // The stored records go last, once the views concerned no longer hold on to the items that
    // show them.
    DestroyFileDataStoreForBranchModelItem(m_branchItemInUpdate);
}

void CMOXBranchRepoFileModelManager::EndUpdateBranchTreeModel() {
    // The trees and file lists are fetched while the views are still in the update list, because a
    // failure is reported to the views found there.
    ProcessExpandedRepoPaths();
    ProcessPendingFileLists();
    // Each controller is taken off before it is restored, so one that unregisters during the loop
    // simply disappears from the list.
    while (!m_controllersInBranchUpdate.isEmpty()) {
        CMOXCommonBranchRepoFileViewController* controller = m_controllersInBranchUpdate.takeLast();
        if (!IsViewControllerRegistered(controller)) continue;
        // Restored from the top down: the branch first, then its repository tree, then the files,
        // as each level is found through the one above.
        controller->UpdateRootBranchForBranchTreeModel(m_branchTreeModel);
        controller->RestoreBranchViewState();
        FinishControllerUpdate(controller, nullptr);
    }
}

// The shared tail of both brackets. The repository view gets its new root before its saved state,
// since that state can be applied only to rows that exist.
void CMOXBranchRepoFileModelManager::FinishControllerUpdate(CMOXCommonBranchRepoFileViewController* controller,
                                                            CMOXBranchTreeModelItem* branchItem) {
    controller->UpdateRootRepoForRepoTreeModel(branchItem);
    controller->RestoreRepoViewState();
    FinishFileViewUpdate(controller);
}

void CMOXBranchRepoFileModelManager::RefreshBranchesRepositories(const CZQString& mainline, const CZQString& branch) {
    if (!m_branchTreeModel) return;
    auto* item = ItemAt<CMOXBranchTreeModelItem>(m_branchTreeModel->FindIndexForBranch(branch, mainline));
    // An unknown branch is passed over. The false lets the tree arrive in the background where
    // that is possible.
    if (item) FetchRepositoryForBranch(item, false);
}

// Answers the item even if its tree is still on the way; in that case the views are brought up to
// date by slotCommsThreadResult.
CMOXBranchTreeModelItem* CMOXBranchRepoFileModelManager::ProcessBranchSelectionChangeForModelIndex(
    const QModelIndex& index, bool forceSynchronous) {
    if (!m_branchTreeModel) return nullptr;
    auto* item = ItemAt<CMOXBranchTreeModelItem>(index);
    if (!item) return nullptr;
    const CMOXRepoTreeTopmostModelItem* tree = item->GetTopmostRepoTreeModelItem();
    // A tree that is present and not outdated is used as it is, so switching back to a branch asks
    // the server nothing.
    if (tree && !tree->IsCacheOutdated(tree->GetLastUpdate(), true)) return item;
    FetchRepositoryForBranch(item, forceSynchronous);
    return item;
}

void CMOXBranchRepoFileModelManager::SetBranchIsLoading(CMOXBranchTreeModelItem* item, bool loading) {
    if (!m_branchTreeModel) return;
    m_branchTreeModel->SetBranchIsLoading(item, loading);
    UpdateBranchTreeViewports();
}

// ---------------------------------------------------------------- repository trees

void CMOXBranchRepoFileModelManager::FetchRepositoryForBranch(CMOXBranchTreeModelItem* item, bool forceSynchronous) {
    CMOXComms* comms = m_document ? m_document->Comms() : nullptr;
    if (!m_branchTreeModel || !comms || !item || !item->GetBranch()) return;
    // Must be set before the bracket opens, which picks the views to save by comparing their
    // branch item with this one.
    m_branchItemInUpdate = item;
    BeginUpdateRepoTreeModel();
    auto list = std::make_unique<CZQStringList>();
    // The union over all remembered views goes into one request, so the new tree covers the
    // folders that any of them had open.
    for (const CZQStringList* paths : m_expandedRepoPaths)
        for (uint32_t at = 1; at <= paths->GetCount(); ++at) AddWithAncestors(*list, *paths->GetStringAt(at));
    list->SortAscending();
    CMOXBranch& branch = *item->GetBranch();
    // A branch without a root path of its own is asked for by its name: "Main" with an empty root
    // asks for the tree at "Main".
    const CZQString path = branch.m_rootRepositoryPath.IsEmpty() ? branch.m_name : branch.m_rootRepositoryPath;
    constexpr uint32_t kNoTree = CMOXBranch::kFlagInactive | CMOXBranch::kFlagCacheLoadError | CMOXBranch::kFlagLoadError;
    // Inactive branches, those with a load error and mainlines without the tree flag show no tree.
    // One left from earlier is detached from its item first and then destroyed.
    if ((branch.m_flags & kNoTree) || (item->IsMainlineItem() && !(branch.m_flags & kFlagMainlineTree))) {
        CMOXRepoTreeTopmostModelItem* old = item->GetTopmostRepoTreeModelItem();
        item->SetTopmostRepoTreeModelItem(nullptr);
        m_branchTreeModel->DestroyRepoTreeModelItem(old);
        EndUpdateRepoTreeModel(false);
    } else if (forceSynchronous || m_forceSynchronousFetch || MOXIsHostedLibrary() || !QueuedWorker()) {
        // A hosted build has no background queries: the tree is read at once.
        GetRepoTreeSynchronous(item, path, true, false, kTreeNumber, true, list.get());
        EndUpdateRepoTreeModel(false);
    } else if (!(branch.m_flags & CMOXBranch::kFlagLoading)) {
        // The query carries a clone of the branch, not the item, because the item may be replaced
        // before the answer arrives. The path list passes to the query as well.
        QueuedWorker()->AddQuery(new CMOXCommsThreadQuery_GetRepoTree(branch.Clone(), path, true, false, kTreeNumber,
                                                                      true, list.release()));
        // While this flag is set, a further background request for the same branch takes the last
        // case below and queues nothing.
        branch.m_flags |= CMOXBranch::kFlagLoading;
        // True postpones the fetch of the remembered lists, as the tree they belong to is still to
        // come.
        EndUpdateRepoTreeModel(true);
        SetBranchIsLoading(item, true);
    } else {
        // A query for this branch is already out, so the views are only closed off again and its
        // answer will serve them.
        EndUpdateRepoTreeModel(true);
    }
    m_branchItemInUpdate = nullptr;
}

void CMOXBranchRepoFileModelManager::GetRepoTreeSynchronous(CMOXBranchTreeModelItem* item, const CZQString& path,
                                                            bool flagA, bool flagB, int32_t number, bool flagC,
                                                            CZQStringList* expanded) {
    CMOXComms* comms = m_document ? m_document->Comms() : nullptr;
    if (!comms || !item || !item->GetBranch()) return;
    CMOXRepositoryTreeObj* tree = nullptr;
    CVRDateTime time;
    // Waits for the answer and applies it through the same method as a background result, so both
    // ways treat a failure alike.
    const CmdStatus status = static_cast<CmdStatus>(comms->GetRepositoryTree(
        item->GetBranch()->m_name, path, flagA, flagB, number, flagC, expanded, tree, time));
    HandleUpdateRepoTree(item, status, tree, time);
}

void CMOXBranchRepoFileModelManager::HandleUpdateRepoTree(CMOXBranchTreeModelItem* item, CmdStatus status,
                                                          CMOXRepositoryTreeObj* tree, const CVRDateTime& time) {
    // Owned at once, so the tree is freed on the early return and for a status that does not use
    // it.
    std::unique_ptr<CMOXRepositoryTreeObj> owned(tree);
    if (!item) return;
    m_branchItemInUpdate = item;
    BeginUpdateRepoTreeModel();
    // On success the tree passes to the model, which builds the items from it. An OK status
    // without a tree changes nothing.
    if (status == kCmdStatusOK && owned && m_branchTreeModel) {
        m_branchTreeModel->BuildRepositoryTreeModelForBranch(item, owned.release(), time);
        ReportServerReachable();
    } else if (IsServerGone(status)) {
        // The tree shown before stays in place during an outage, so the user can go on looking at
        // it.
        ReportServerFailure(status);
    } else if (status == kCmdStatusMainlineInactive && m_branchTreeModel) {
        // An inactive mainline has no tree to show, so the old one goes. It is detached first, or
        // the item would point to a destroyed tree.
        CMOXRepoTreeTopmostModelItem* old = item->GetTopmostRepoTreeModelItem();
        item->SetTopmostRepoTreeModelItem(nullptr);
        m_branchTreeModel->DestroyRepoTreeModelItem(old);
    }
    EndUpdateRepoTreeModel(false);
    // Loading ends for failures too, since the request is over whatever came of it.
    SetBranchIsLoading(item, false);
    m_branchItemInUpdate = nullptr;
}

void CMOXBranchRepoFileModelManager::slotCommsThreadResult(CMOXAbstractAsyncCommsQuery* query) {
    // The query is freed on every way out. Results of another type than a tree request are
    // dropped.
    std::unique_ptr<CMOXAbstractAsyncCommsQuery> owned(query);
    auto* treeQuery = dynamic_cast<CMOXCommsThreadQuery_GetRepoTree*>(query);
    if (!treeQuery) return;
    std::unique_ptr<CMOXBranch> branch(treeQuery->TakeMOXBranch());
    if (!m_branchTreeModel) return;
    // The item is looked up again by its branch, because a refresh may have replaced it while the
    // query was out. If the branch has gone, the answer is discarded.
    CMOXBranchTreeModelItem* item = m_branchTreeModel->FindModelItemForBranch(branch.get());
    if (!item) return;
    const CmdStatus status = static_cast<CmdStatus>(treeQuery->GetStatus());
    HandleUpdateRepoTree(item, status, treeQuery->TakeRepositoryTree(), treeQuery->GetTreeTime());
    // A copy of the list, since the signals sent below may lead to views being registered or
    // unregistered while the loop runs.
    const QList<CMOXCommonBranchRepoFileViewController*> controllers = m_controllers.values();
    for (CMOXCommonBranchRepoFileViewController* controller : controllers) {
        // Registration is tested first because the copied list may name a controller that an
        // earlier pass removed; it must not be called any more.
        if (!IsViewControllerRegistered(controller) || controller->GetBranchModelItemAssociatedWithController() != item)
            continue;
        controller->UpdateCachedSelectedBranch();
        if (status != kCmdStatusOK) {
            controller->SetUpdateFailedStatus(status);
            emit controller->signalErrorDuringUpdate(status);
            continue;
        }
        // A view that had failed before is set up anew for the branch. One without a failure is
        // refreshed lightly, and only if it shows no file list yet, so a list on display is not
        // disturbed.
        if (controller->GetUpdateFailedStatus() != 0)
            controller->ChangeRepoForBranchModelItem(item);
        else if (!controller->GetCurrentFileList())
            controller->SoftRefreshSelectedRepository();
        emit controller->signalBranchSelectionChanged();
    }
}

void CMOXBranchRepoFileModelManager::BeginUpdateRepoTreeModel() {
    ClearExpandedRepoPaths();
    ClearPendingFileLists();
    for (CMOXCommonBranchRepoFileViewController* controller : m_controllers) {
        // Takes in only views that stand on the branch in update and whose hierarchy holds the
        // folder in update, which FetchRepoSubTree alone sets.
        if (controller->GetBranchModelItemAssociatedWithController() != m_branchItemInUpdate ||
            !controller->IsRepoModelItemInCurrentHierarchy(m_repoItemInUpdate))
            continue;
        m_controllersInRepoUpdate.append(controller);
        controller->BeginUpdate();
        emit controller->signalResetViewsAndRemoveErrors();
        // Unlike the branch bracket, this one leaves the branch view and the stored files alone.
        // As there, saving comes before the clearing calls.
        controller->SaveRepoViewState();
        controller->SaveFileViewState();
        PreserveExpandedRepoListForController(controller);
        PreserveFileListForController(controller);
        controller->slotClearRepoSavedModelItems();
        controller->slotClearFileListSavedModelItems();
    }
}

void CMOXBranchRepoFileModelManager::EndUpdateRepoTreeModel(bool skipRefetch) {
    // A background fetch still to come leaves the queued lists for the
    // bracket that applies its tree.
    if (!skipRefetch) {
        ProcessExpandedRepoPaths();
        ProcessPendingFileLists();
    }
    while (!m_controllersInRepoUpdate.isEmpty()) {
        CMOXCommonBranchRepoFileViewController* controller = m_controllersInRepoUpdate.takeLast();
        if (!IsViewControllerRegistered(controller)) continue;
        // The item in update is passed on as the views' root, so callers may reset
        // m_branchItemInUpdate only after this method returns.
        FinishControllerUpdate(controller, m_branchItemInUpdate);
    }
}

void CMOXBranchRepoFileModelManager::PreserveExpandedRepoListForController(
    CMOXCommonBranchRepoFileViewController* controller) {
    if (!controller) return;
    std::unique_ptr<CMOXBranch> branch(controller->GetActiveBranch());
    CZQStringList* paths = nullptr;
    controller->GetExpandedRepoPaths(paths, true);
    std::unique_ptr<CZQStringList> owned(paths);
    // A view that shows no repository asks for no tree.
    if (!branch || !owned || owned->GetCount() == 0) return;
    // Without a root path of its own the branch is remembered under its mainline's name, which
    // becomes the path of the later request.
    const CZQString root = branch->m_rootRepositoryPath.IsEmpty() ? branch->GetMainlineName() : branch->m_rootRepositoryPath;
    // The key holds the whole request: branch "Fix1" with root "Main/src" gives "Fix1::Main/src",
    // which ProcessExpandedRepoPaths splits again.
    const QString key = ToQString(branch->m_name) + QStringLiteral("::") + ToQString(root);
    // Views on the same branch and root share one entry, so their open folders are merged and the
    // tree is asked for once.
    CZQStringList*& stored = m_expandedRepoPaths[key];
    if (!stored) stored = new CZQStringList;
    for (uint32_t at = 1; at <= owned->GetCount(); ++at) AddWithAncestors(*stored, *owned->GetStringAt(at));
    stored->SortAscending();
}

void CMOXBranchRepoFileModelManager::ClearExpandedRepoPaths() {
    for (CZQStringList* list : m_expandedRepoPaths) delete list;
    m_expandedRepoPaths.clear();
}

MOXRepositoryTreeAsk CMOXBranchRepoFileModelManager::RepoTreeAskFor(const CZQString& branch, const CZQString& path,
                                                                   const CZQStringList* expanded) const {
    MOXRepositoryTreeAsk ask;
    ask.flagA = true;
    ask.flagB = false;
    ask.count = kTreeNumber;
    ask.flagC = true;
    ask.branch = branch;
    ask.repository = path;
    // The list is not copied here; it stays owned by m_expandedRepoPaths, which must not be
    // cleared until the bundled request has returned.
    ask.expanded = expanded;
    return ask;
}

void CMOXBranchRepoFileModelManager::ProcessExpandedRepoPaths() {
    CMOXComms* comms = m_document ? m_document->Comms() : nullptr;
    // Nothing remembered means no exchange at all, so the outage state is left as it was.
    if (m_expandedRepoPaths.isEmpty() || !comms) return;
    std::vector<MOXRepositoryTreeAsk> asks;
    for (auto entry = m_expandedRepoPaths.cbegin(); entry != m_expandedRepoPaths.cend(); ++entry) {
        const QStringList parts = entry.key().split(QStringLiteral("::"));
        // A key that does not split into exactly a branch and a path yields no request.
        if (parts.size() == 2)
            asks.push_back(RepoTreeAskFor(CZQStringFromQString(parts.at(0)), CZQStringFromQString(parts.at(1)),
                                          entry.value()));
    }
    if (asks.empty()) return;
    std::vector<MOXRepositoryTreeAnswer> answers;
    const CmdStatus status = static_cast<CmdStatus>(MOXGetRepositoryTreesInBundle(*comms, asks, answers).status);
    // Applied before the status is looked at, so that trees which did arrive are used even if the
    // exchange as a whole failed.
    UpdateRepoModel(asks, answers);
    // The views whose trees could not be fetched again are told so.
    if (status != kCmdStatusOK) {
        // Both brackets end with this step, so the views waiting in either list are told.
        FailControllers(m_controllersInBranchUpdate, status);
        FailControllers(m_controllersInRepoUpdate, status);
    } else {
        ReportServerReachable();
    }
}

void CMOXBranchRepoFileModelManager::UpdateRepoModel(const std::vector<MOXRepositoryTreeAsk>& asks,
                                                     std::vector<MOXRepositoryTreeAnswer>& answers) {
    if (m_branchTreeModel) m_branchTreeModel->UpdateRepoModel(asks, answers);
}

void CMOXBranchRepoFileModelManager::FetchRepoSubTree(CMOXRepoTreeModelItem* item, const QModelIndex& index,
                                                      CMOXRepoTreeModel* model, CZQStringList* list) {
    // The list passes to this method and is freed on every return. It may be null, and an empty
    // one is then made below.
    std::unique_ptr<CZQStringList> paths(list);
    CMOXComms* comms = m_document ? m_document->Comms() : nullptr;
    if (!m_branchTreeModel || !comms || !item || !item->GetRepository()) return;
    CMOXBranchTreeModelItem* branchItem = item->GetMyBranchModelItem();
    if (!branchItem || !branchItem->GetBranch()) return;
    m_branchItemInUpdate = branchItem;
    m_repoItemInUpdate = item;
    BeginUpdateRepoTreeModel();
    if (!paths) paths = std::make_unique<CZQStringList>();
    // Folders that the saved views had open are added to the caller's, so that they are filled
    // again by the same answer.
    for (const CZQStringList* remembered : m_expandedRepoPaths) paths->AddStringListToList(*remembered);
    CMOXRepositoryTreeObj* tree = nullptr;
    CVRDateTime time;
    const CmdStatus status = static_cast<CmdStatus>(
        comms->GetRepositoryTree(branchItem->GetBranch()->m_name, item->GetRepository()->m_repositoryPath,
                                 false, false, kTreeNumber, true, paths.get(), tree, time));
    std::unique_ptr<CMOXRepositoryTreeObj> owned(tree);
    if (status == kCmdStatusOK && owned) {
        // Rows are announced only to a model that still shows this tree
        // (the begin step may have emptied the asking view's model).
        const bool announce = model && model->GetRoot() == item->GetTopmostRepoModelItem() && index.model() == model;
        m_branchTreeModel->BuildRepositorySubTreeModel(item, branchItem, announce ? model : nullptr, owned.get(), time,
                                                       index);
        ReportServerReachable();
    } else {
        ReportServerFailure(status);
    }
    // These paths already went out with the request above. Left in place, the End step would fetch
    // whole trees for them once more.
    ClearExpandedRepoPaths();
    EndUpdateRepoTreeModel(false);
    // Reset only after the End step has used it. The folder below must go too, or the next bracket
    // for a whole tree would still be limited to the views showing it.
    m_branchItemInUpdate = nullptr;
    m_repoItemInUpdate = nullptr;
}

CMOXRepoTreeModelItem* CMOXBranchRepoFileModelManager::FindRepoTreeModelItem(CMOXRepoTreeTopmostModelItem* topmost,
                                                                             const CZQString& path) {
    // An empty path names no folder and is refused before the search, which may ask the server.
    if (!topmost || path.IsEmpty()) return nullptr;
    return FindRepoTreeModelItemRecursively(topmost, path);
}

CMOXRepoTreeModelItem* CMOXBranchRepoFileModelManager::FindRepoTreeModelItemRecursively(CMOXRepoTreeModelItem* item,
                                                                                       const CZQString& path) {
    if (!item || !item->GetRepository()) return nullptr;
    const CZQString& own = item->GetRepository()->m_repositoryPath;
    // A folder whose path does not start the wanted path cannot contain it, so its whole subtree
    // is left out. Whether case counts depends on the mainline.
    if (!path.BeginsWith(own, !item->IsCaseSensitiveMainline())) return nullptr;
    // The start matches already, so equal lengths mean the same path.
    if (path.GetLength() == own.GetLength()) return item;
    if (item->hasChildren() && item->childCount() == 0) {
        // The separator tells a real parent from a longer name: "Main/src2/a" begins with
        // "Main/src" but not with "Main/src/", so the contents of "Main/src" are not fetched for
        // it.
        CZQString below = own;
        below.Append("/");
        // The fetch blocks until the answer is there. No view asked for it, so no model is passed,
        // and the loop below then finds the new children. After a failure there are none and the
        // search ends with null.
        if (path.BeginsWith(below, false)) FetchRepoSubTree(item, QModelIndex(), nullptr, nullptr);
    }
    for (int row = 0; row < item->childCount(); ++row)
        if (CMOXRepoTreeModelItem* found = FindRepoTreeModelItemRecursively(item->child(row), path)) return found;
    return nullptr;
}

// ---------------------------------------------------------------- file lists

MOXComparisonMethod CMOXBranchRepoFileModelManager::GetComparisonMethod() const {
    // Without a document there are no user options, and files are compared by timestamp.
    return m_document ? m_document->GetUserOptions().GetFileComparison() : kCompareByTimestamp;
}

const CMOXToolTipShowOptions& CMOXBranchRepoFileModelManager::GetToolTipShowOptions() const {
    return m_document->GetUserOptions().GetToolTipSettings();
}

const CMOXThumbnailTextShowOptions& CMOXBranchRepoFileModelManager::GetThumbnailTextShowOptions() const {
    // The fallback is a member because a reference is returned; a local value would be gone by the
    // time the caller reads it.
    return m_document ? m_document->GetUserOptions().GetThumbnailTextSettings() : m_defaultThumbnailText;
}

std::shared_ptr<CMOXCustomFieldList> CMOXBranchRepoFileModelManager::GetCustomFieldDefinitions(QWidget* parent) const {
    CMOXClientCacheManager* cache = m_document ? m_document->ClientCache() : nullptr;
    return cache ? cache->GetCustomFieldDefinitions(parent) : nullptr;
}

std::shared_ptr<CMOXOptions> CMOXBranchRepoFileModelManager::GetServerOptions(QWidget* parent, int32_t* kind) const {
    CMOXClientCacheManager* cache = m_document ? m_document->ClientCache() : nullptr;
    // Without a cache manager kind is not written, so a caller that reads it should give it a
    // value first.
    return cache ? cache->GetServerOptions(parent, kind) : nullptr;
}

std::shared_ptr<CMOXMainlineOptions> CMOXBranchRepoFileModelManager::GetMainlineOptions(const CZQString& mainline,
                                                                                        bool fallback, QWidget* parent,
                                                                                        int32_t* kind) const {
    CMOXClientCacheManager* cache = m_document ? m_document->ClientCache() : nullptr;
    return cache ? cache->GetMainlineOptions(mainline, fallback, parent, kind) : nullptr;
}

std::shared_ptr<CMOXStateList> CMOXBranchRepoFileModelManager::GetStateList(bool withParent) const {
    CMOXClientCacheManager* cache = m_document ? m_document->ClientCache() : nullptr;
    if (!cache) return nullptr;
    // The cast yields null if the document is not a widget, which is the same as asking without a
    // parent.
    return cache->GetStateList(withParent ? dynamic_cast<QWidget*>(m_document) : nullptr);
}
