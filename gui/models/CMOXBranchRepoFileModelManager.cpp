#include "gui/models/CMOXBranchRepoFileModelManager.h"

#include <type_traits>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

namespace {

void DeleteFileObjs(CMOXBranchFileObjHash* objs) {
    if (!objs) return;
    const QList<uint32_t> keys = objs->keys();
    for (uint32_t key : keys) delete objs->take(key);
    delete objs;
}

// Takes a branch's inner hash out of a store, dropping the mainline's entry
// once it holds no branch.
template <typename Store>
typename std::remove_pointer_t<typename Store::mapped_type>::mapped_type TakeBranch(Store& store, const QString& mainline,
                                                                  uint32_t branchID) {
    auto found = store.find(mainline);
    if (found == store.end()) return nullptr;
    auto inner = found.value()->take(branchID);
    if (found.value()->isEmpty()) {
        delete found.value();
        store.erase(found);
    }
    return inner;
}

}  // namespace

CMOXBranchModelDestroyTask::CMOXBranchModelDestroyTask(CMOXBranchFileObjHash* fileObjs,
                                                       CMOXBranchFileStatusHash* fileStatus)
    : m_fileObjs(fileObjs), m_fileStatus(fileStatus) {
    setAutoDelete(true);
}

CMOXBranchModelDestroyTask::~CMOXBranchModelDestroyTask() {
    DestroyBranchFileObjData();
    DestroyBranchFileStatusData();
}

void CMOXBranchModelDestroyTask::run() {
    DestroyBranchFileObjData();
    DestroyBranchFileStatusData();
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
    m_numberLocale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    m_branchTreeModel = new CMOXBranchTreeModel(this, this);
    qRegisterMetaType<CmdStatus>("CmdStatus");
}

CMOXBranchRepoFileModelManager::~CMOXBranchRepoFileModelManager() {
    delete m_branchTreeModel;
    DestroyAllFileDataStores();
}

void CMOXBranchRepoFileModelManager::InitializeStructure() {
    if (m_branchTreeModel) m_branchTreeModel->InitializeStructure();
}

void CMOXBranchRepoFileModelManager::EmptyModel() {
    if (m_branchTreeModel) m_branchTreeModel->EmptyModel();
}

CMOXBranch* CMOXBranchRepoFileModelManager::FindMOXBranchFromIndex(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    const auto* item = static_cast<const CMOXBranchTreeModelItem*>(index.data(Qt::UserRole).value<void*>());
    return item && item->GetBranch() ? item->GetBranch()->Clone() : nullptr;
}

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

void CMOXBranchRepoFileModelManager::DestroyFileDataStoreForBranchModelItem(CMOXBranchTreeModelItem* item) {
    if (!item || !item->GetBranch()) {
        DestroyAllFileDataStores();
        return;
    }
    DestroyFileDataStoreForBranch(ToQString(item->GetMainlineUUID()), item->GetBranch()->GetDBRecordID());
}

CMOXFileListObj* CMOXBranchRepoFileModelManager::GetFileListObjFromDataStore_Raw(const QString& mainline,
                                                                                 uint32_t branchID,
                                                                                 uint32_t itemID) const {
    const auto branches = m_fileObjStore.value(mainline);
    if (!branches) return nullptr;
    const CMOXBranchFileObjHash* objs = branches->value(branchID);
    return objs ? objs->value(itemID) : nullptr;
}

CMOXFileListObj* CMOXBranchRepoFileModelManager::GetFileListObjFromDataStore_Safe(const QString& mainline,
                                                                                  uint32_t branchID,
                                                                                  uint32_t itemID) const {
    const CMOXFileListObj* obj = GetFileListObjFromDataStore_Raw(mainline, branchID, itemID);
    return obj ? obj->Clone() : nullptr;
}

void CMOXBranchRepoFileModelManager::StoreFileListObjInDataStore(const QString& mainline, uint32_t branchID,
                                                                 const CMOXFileListObj* obj) {
    if (!obj) return;
    auto*& branches = m_fileObjStore[mainline];
    if (!branches) branches = new QHash<uint32_t, CMOXBranchFileObjHash*>;
    CMOXBranchFileObjHash*& objs = (*branches)[branchID];
    if (!objs) objs = new CMOXBranchFileObjHash;
    CMOXFileListObj*& stored = (*objs)[obj->m_recordID];
    if (stored) {
        if (stored != obj) stored->CopyFrom(*obj);
    } else {
        stored = obj->Clone();
    }
}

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
    if (branchID == 0xFFFFFFFFu && mainline.isEmpty()) {
        DestroyAllFileDataStores();
        return;
    }
    DeleteFileObjs(TakeBranchFileObjDataStore(mainline, branchID));
    delete TakeBranchFileStatusDataStore(mainline, branchID);
}

void CMOXBranchRepoFileModelManager::DestroyAllFileDataStores() {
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

void CMOXBranchRepoFileModelManager::BuildBranchBundledRequest(const CZQStringList* names,
                                                               const CVRDateTimeList* times,
                                                               CMOXRequestBundledRequests* bundle) const {
    if (!names || !times || !bundle) return;
    for (uint32_t at = 1; at <= names->GetCount(); ++at) {
        const CZQString* name = names->GetStringAt(at);
        const CVRDateTime* time = times->GetDateTimePtr(at);
        if (!name || !time) continue;
        const CMOXBranchTreeMainlineModelItem* row = FindMainlineModelItemByName(*name);
        if (row && row->GetBranchListTime().IsDateTimeSet() && !(row->GetBranchListTime() != *time) &&
            !(row->GetBranch() && (row->GetBranch()->m_flags & CMOXBranch::kFlagRestricted)))
            continue;
        auto* request = new CMOXRequestGetBranchList;
        request->m_repository = *name;
        bundle->AddRequest(request);
    }
}

void CMOXBranchRepoFileModelManager::UpdateBranchModel(CMOXRequestBundledRequestsResp* reply) {
    if (!m_branchTreeModel) return;
    QList<CMOXBranchTreeMainlineModelItem*> inserts;
    CMOXBranchTreeModel::MainlineUpdates updates;
    m_branchTreeModel->UpdateBranchModel(reply, &inserts, &updates);
    m_branchTreeModel->ProcessModelInserts(&inserts);
    m_branchTreeModel->ProcessModelUpdates(&updates);
    m_branchTreeModel->EmitModelDataChanged();
}

void CMOXBranchRepoFileModelManager::ReportServerFailure(CmdStatus status) {
    if (status != 9 && status != 10 && status != 196) return;
    m_disconnectStatus = status;
    emit signalServerDisconnect(status);
}

void CMOXBranchRepoFileModelManager::ReportServerReachable() {
    if (!m_disconnectStatus) return;
    m_disconnectStatus = 0;
    emit signalServerReconnect();
}
