// CMOXBranchRepoFileModelManager: the one owner, per server connection, of
// what the branch, repository and file views share: the branch tree model
// and two per-branch data stores (the file objects of every file list built and the
// local file status of every file shown, keyed by mainline identifier,
// branch record id and item record id) and the task that frees one branch's
// detached data on the global thread pool.
#pragma once

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QRunnable>
#include <QString>
#include <cstdint>

#include "gui/models/CMOXBranchTreeModel.h"

typedef uint8_t CmdStatus;

class CMOXBranch;
class CMOXClientDoc;
class CMOXRequestBundledRequests;
class CMOXRequestBundledRequestsResp;
class CVRDateTimeList;
class CZQStringList;
class CMOXFileListObj;
class CZQString;

// Item record id -> file object, for one branch.
typedef QHash<uint32_t, CMOXFileListObj*> CMOXBranchFileObjHash;
// Item record id -> local file status, for one branch.
typedef QHash<uint32_t, int64_t> CMOXBranchFileStatusHash;

// Frees one branch's data once it is out of every shared structure; runs on
// a pool thread and deletes itself there.
class CMOXBranchModelDestroyTask : public QRunnable {
public:
    // Each may be null; the task owns what it is given.
    CMOXBranchModelDestroyTask(CMOXBranchFileObjHash* fileObjs, CMOXBranchFileStatusHash* fileStatus);
    ~CMOXBranchModelDestroyTask() override;

    void run() override;
    void DestroyBranchFileObjData();
    void DestroyBranchFileStatusData();

private:
    CMOXBranchFileObjHash* m_fileObjs;
    CMOXBranchFileStatusHash* m_fileStatus;
};

class CMOXBranchRepoFileModelManager : public QObject {
    Q_OBJECT

public:
    // document is not owned and may be null.
    explicit CMOXBranchRepoFileModelManager(CMOXClientDoc* document, QObject* parent = nullptr);
    ~CMOXBranchRepoFileModelManager() override;

    CMOXClientDoc* GetDocument() const { return m_document; }
    const QLocale& GetNumberLocale() const { return m_numberLocale; }
    // Null once the model has been deleted elsewhere.
    CMOXBranchTreeModel* GetBranchTreeModel() const { return m_branchTreeModel; }

    // The first build from the branch lists handed to the model at login,
    // and the emptying at logout.
    void InitializeStructure();
    void EmptyModel();

    // Clones the caller owns, or null.
    CMOXBranch* FindMOXBranchFromIndex(const QModelIndex& index) const;
    CMOXBranch* FindMOXBranchParent(const CMOXBranch* branch) const;
    int GetBranchChildCount(const CMOXBranch* branch) const;
    CMOXBranchTreeModelItem* FindBranchModelItemForBranch(const CMOXBranch* branch) const;
    CMOXBranchTreeMainlineModelItem* FindMainlineModelItemByName(const CZQString& name) const;

    // Adds one branch list request for each mainline (names and times pair
    // by position) whose row is missing, has another or no branch-list time,
    // or is restricted.
    void BuildBranchBundledRequest(const CZQStringList* names, const CVRDateTimeList* times,
                                   CMOXRequestBundledRequests* bundle) const;
    // Merges the branch lists of a bundle reply into the model; a null reply
    // changes nothing but still announces the change.
    void UpdateBranchModel(CMOXRequestBundledRequestsResp* reply);

    // Statuses 9, 10 and 196 emit signalServerDisconnect and are held;
    // others change nothing.
    void ReportServerFailure(CmdStatus status);
    // With a held status: emits signalServerReconnect once and clears it.
    void ReportServerReachable();
    CmdStatus GetDisconnectStatus() const { return m_disconnectStatus; }

    // The stored object, still owned by the store, or null.
    CMOXFileListObj* GetFileListObjFromDataStore_Raw(const QString& mainline, uint32_t branchID,
                                                     uint32_t itemID) const;
    // A clone the caller owns, or null.
    CMOXFileListObj* GetFileListObjFromDataStore_Safe(const QString& mainline, uint32_t branchID,
                                                      uint32_t itemID) const;
    // Stores a copy under the object's own record id; an object stored
    // already under that id is overwritten in place, so pointers to it stay
    // valid.
    void StoreFileListObjInDataStore(const QString& mainline, uint32_t branchID, const CMOXFileListObj* obj);
    // -1 when the mainline or the branch has no status hash, 0 when the
    // branch's hash holds nothing for the item.
    int64_t GetFileStatusFromDataStore(const QString& mainline, uint32_t branchID, uint32_t itemID) const;
    void StoreFileStatusInDataStore(const QString& mainline, uint32_t branchID, uint32_t itemID, int64_t status);
    // Remove one branch's inner hash from its store and hand it over (null
    // when absent).
    CMOXBranchFileObjHash* TakeBranchFileObjDataStore(const QString& mainline, uint32_t branchID);
    CMOXBranchFileStatusHash* TakeBranchFileStatusDataStore(const QString& mainline, uint32_t branchID);
    // Frees one branch's hashes in both stores on the calling thread, or,
    // for record id 0xFFFFFFFF with an empty mainline identifier, every
    // hash of every mainline.
    void DestroyFileDataStoreForBranch(const QString& mainline, uint32_t branchID);
    // The stores of the item's branch; every store for null, an item
    // without a branch, or a branch without id and mainline identifier.
    void DestroyFileDataStoreForBranchModelItem(CMOXBranchTreeModelItem* item);

signals:
    void signalServerReconnect();
    void signalServerDisconnect(CmdStatus status);

private:
    typedef QMap<QString, QHash<uint32_t, CMOXBranchFileObjHash*>*> FileObjStore;
    typedef QMap<QString, QHash<uint32_t, CMOXBranchFileStatusHash*>*> FileStatusStore;

    void DestroyAllFileDataStores();

    CMOXClientDoc* m_document;
    QPointer<CMOXBranchTreeModel> m_branchTreeModel;
    CmdStatus m_disconnectStatus = 0;
    FileObjStore m_fileObjStore;
    FileStatusStore m_fileStatusStore;
    QLocale m_numberLocale;
};
