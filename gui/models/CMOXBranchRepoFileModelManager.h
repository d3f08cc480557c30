// CMOXBranchRepoFileModelManager: the one owner, per server connection, of
// what the branch, repository and file views share: the branch tree model
// with the repository trees hung under its branch items, two per-branch data
// stores (the file objects of every file list built and the local file
// status of every file shown, keyed by mainline identifier, branch record id
// and item record id), the registry of the view controllers that show them,
// and the task that frees one branch's detached data on the global thread
// pool.
//
// Every change of shared items runs in an update bracket: the begin step
// marks each concerned controller as updating, saves its views and drops its
// pointers into the items; the end step fetches again what the views had
// expanded (one combined request) and restores them. A selected branch's
// repository tree is fetched on the queued query worker when the document
// has an asynchronous query service, and applied here on the main thread.
// Statuses 9, 10 and 196 raise signalServerDisconnect; the next success
// signalServerReconnect.
#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QRunnable>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "comms/MOXBrowseBundles.h"
#include "gui/framework/document/CMOXDocumentParts.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/MOXCmdStatusMetaType.h"
#include "records/CMOXBaseUserOptions.h"
#include "records/CMOXToolTipShowOptions.h"

class CMOXAbstractAsyncCommsQuery;
class CMOXBranch;
class CMOXBranchList;
class CMOXClientDoc;
class CMOXComms;
class CMOXCustomFieldList;
class CMOXMainlineOptions;
class CMOXOptions;
class CMOXFileList;
class CMOXCommonBranchRepoFileViewController;
class CMOXQueuedQueriesAsyncCommsWorker;
class CMOXRepoTreeModel;
class CMOXRepoTreeModelItem;
class CMOXNamedFilter;
class CMOXPendingFileListWrapper;
class CMOXRepoTreeTopmostModelItem;
class QWidget;
class CMOXRepositoryTreeObj;
class CVRDateTime;
class CMOXStateList;
class CVRDateTimeList;
class CZQStringList;
class CMOXFileListModelItem;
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
    CMOXBranchModelDestroyTask(CMOXBranchFileObjHash* fileObjs, CMOXBranchFileStatusHash* fileStatus,
                               CMOXRepoTreeTopmostModelItem* tree = nullptr);
    ~CMOXBranchModelDestroyTask() override;

    void run() override;
    void DestroyBranchFileObjData();
    void DestroyBranchFileStatusData();
    void DestroyRepoTreeModelItem();

private:
    CMOXBranchFileObjHash* m_fileObjs;
    CMOXBranchFileStatusHash* m_fileStatus;
    CMOXRepoTreeTopmostModelItem* m_tree;
};

class CMOXBranchRepoFileModelManager : public QObject, public CMOXBranchStructure {
    Q_OBJECT

public:
    // document is not owned and may be null.
    explicit CMOXBranchRepoFileModelManager(CMOXClientDoc* document, QObject* parent = nullptr);
    ~CMOXBranchRepoFileModelManager() override;

    CMOXClientDoc* GetDocument() const { return m_document; }
    const QLocale& GetNumberLocale() const { return m_numberLocale; }
    // The user's comparison method of local files; by timestamp without a
    // document.
    MOXComparisonMethod GetComparisonMethod() const;
    // The user's tool tip options: only with a document (ask first).
    bool CanGetToolTipShowOptions() const { return m_document != nullptr; }
    const CMOXToolTipShowOptions& GetToolTipShowOptions() const;
    // The user's thumbnail caption options; the defaults without a document.
    const CMOXThumbnailTextShowOptions& GetThumbnailTextShowOptions() const;
    // The cache manager's, with their arguments; null without a document.
    std::shared_ptr<CMOXCustomFieldList> GetCustomFieldDefinitions(QWidget* parent) const;
    std::shared_ptr<CMOXOptions> GetServerOptions(QWidget* parent, int32_t* kind) const;
    std::shared_ptr<CMOXMainlineOptions> GetMainlineOptions(const CZQString& mainline, bool fallback,
                                                            QWidget* parent, int32_t* kind) const;
    // The cached workflow states (a failure shown over the document's window
    // with withParent); null without a document or a list.
    std::shared_ptr<CMOXStateList> GetStateList(bool withParent) const;
    // Null once the model has been deleted elsewhere.
    CMOXBranchTreeModel* GetBranchTreeModel() const { return m_branchTreeModel; }

    // The first build from the branch lists handed to the model at login,
    // and the emptying at logout.
    void InitializeStructure();
    void EmptyModel();

    // ---- the branch tree as the document reads it ----
    void InitializeFrom(CMOXBranchListList* branchLists, CVRDateTimeList* mainlineTimestamps) override;
    void ClearForLogout() override { EmptyModel(); }
    void RefreshCloakingForAllBranches() override;
    CMOXBranch* FindBranchByName(const CZQString& branch, const CZQString& mainline) const override;
    CMOXBranch* FindBranchByID(uint32_t id, const CZQString& mainline) const override;
    CZQString FindBranchNameByID(uint32_t id, const CZQString& mainline) const override;
    bool HasRepositoryRow(const CZQString& branch, const CZQString& repositoryPath) const override;
    CZQString FindMainlineUUIDByName(const CZQString& mainline) const override;
    std::unique_ptr<CMOXFileListObj> FindRepository(const CZQString& branch,
                                                    const CZQString& repositoryPath) const override;

    // Clones the caller owns, or null.
    CMOXBranch* FindMOXBranchFromIndex(const QModelIndex& index) const;
    CMOXBranch* FindMOXBranchParent(const CMOXBranch* branch) const;
    int GetBranchChildCount(const CMOXBranch* branch) const;
    CMOXBranchTreeModelItem* FindBranchModelItemForBranch(const CMOXBranch* branch) const;
    CMOXBranchTreeMainlineModelItem* FindMainlineModelItemByName(const CZQString& name) const;
    // The repository row of the branch's tree, or null; a tree not loaded
    // yet is fetched (at once while synchronous fetches are forced).
    CMOXRepoTreeModelItem* FindModelItemForRepo(const CZQString& branch, const CZQString& repositoryPath) const;

    // ---- view controllers ----
    // Hands a new controller its branch proxy and repository tree model and
    // proxy; null or a second registration is ignored.
    void RegisterViewController(CMOXCommonBranchRepoFileViewController* controller);
    // Frees the branch data of the controller's branch on the thread pool
    // when no other registered controller shows that branch.
    void UnregisterViewController(CMOXCommonBranchRepoFileViewController* controller);
    bool IsViewControllerRegistered(const CMOXCommonBranchRepoFileViewController* controller) const;
    void UpdateBranchTreeViewports();

    // ---- branch lists ----
    // Reloads the branch lists of every changed mainline in one combined
    // exchange inside an update bracket.
    void RefreshAllBranches();
    // Reloads one mainline's branch list (a row is added for an unknown one).
    void RefreshMainline(const CZQString& mainline) override;
    // 255 without document, comms object or time.
    CmdStatus GetBranchListForMainline(const CZQString& mainline, CMOXBranchList*& list, CVRDateTime* time);
    void BeginUpdateBranchTreeModel();
    void EndUpdateBranchTreeModel();
    // Fetches the branch's repository tree again.
    void RefreshBranchesRepositories(const CZQString& mainline, const CZQString& branch);
    // The branch item at a branch tree model index (null for an invalid
    // one) once its repository tree is current or on its way.
    CMOXBranchTreeModelItem* ProcessBranchSelectionChangeForModelIndex(const QModelIndex& index, bool forceSynchronous);
    void SetBranchIsLoading(CMOXBranchTreeModelItem* item, bool loading);

    // ---- repository trees ----
    void FetchRepositoryForBranch(CMOXBranchTreeModelItem* item, bool forceSynchronous);
    // expanded stays the caller's.
    void GetRepoTreeSynchronous(CMOXBranchTreeModelItem* item, const CZQString& path, bool flagA, bool flagB,
                                int32_t number, bool flagC, CZQStringList* expanded);
    // Takes the tree.
    void HandleUpdateRepoTree(CMOXBranchTreeModelItem* item, CmdStatus status, CMOXRepositoryTreeObj* tree,
                              const CVRDateTime& time);
    void BeginUpdateRepoTreeModel();
    void EndUpdateRepoTreeModel(bool skipRefetch);
    void PreserveExpandedRepoListForController(CMOXCommonBranchRepoFileViewController* controller);
    void ClearExpandedRepoPaths();
    void ProcessExpandedRepoPaths();
    // The ask refers to expanded without owning it.
    MOXRepositoryTreeAsk RepoTreeAskFor(const CZQString& branch, const CZQString& path,
                                        const CZQStringList* expanded) const;
    void UpdateRepoModel(const std::vector<MOXRepositoryTreeAsk>& asks, std::vector<MOXRepositoryTreeAnswer>& answers);
    // The children of an unloaded repository; list (may be null) is freed.
    void FetchRepoSubTree(CMOXRepoTreeModelItem* item, const QModelIndex& index, CMOXRepoTreeModel* model,
                          CZQStringList* list);
    // The item of path, loading unloaded sub-trees on the way down.
    CMOXRepoTreeModelItem* FindRepoTreeModelItem(CMOXRepoTreeTopmostModelItem* topmost, const CZQString& path);
    CMOXRepoTreeModelItem* FindRepoTreeModelItemRecursively(CMOXRepoTreeModelItem* item, const CZQString& path);
    // The expanded paths remembered for "branch::repository" keys.
    const QMap<QString, CZQStringList*>& GetExpandedRepoPathMap() const { return m_expandedRepoPaths; }
    // While set, repository trees are fetched on the main thread.
    void SetForceSynchronousFetch(bool force) { m_forceSynchronousFetch = force; }
    bool ForcesSynchronousFetch() const { return m_forceSynchronousFetch; }
    // The document's check for the user's cloaks in the path's mainline;
    // false without a document.
    bool IsRepoCloaked(const CZQString& branch, const CZQString& path, bool* exact = nullptr) const;

    // Adds to mainlines each mainline whose branch list is to be asked for
    // (names and times pair by position): its row is missing, has another or
    // no branch-list time, or is restricted; the repository trees of the
    // others are marked outdated.
    void BuildBranchListAsks(const CZQStringList* names, const CVRDateTimeList* times,
                             std::vector<CZQString>* mainlines);
    // Merges the branch lists of a bundle's answers into the model; no
    // answers change nothing but still announce the change.
    void UpdateBranchModel(const std::vector<MOXBranchListAnswer>& answers);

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

    // ---- file lists ----
    // Fetches the repository's list (a filter the server applies in parts)
    // and builds its containers; 255 without model, comms object, item,
    // branch record or repository record.
    CmdStatus FetchFileListForRepo(CMOXRepoTreeModelItem* item, CMOXNamedFilter* filter, bool recursive);
    // The document's answer; false without a document.
    bool IsFileCheckedOutByMe(const CMOXFileListObj* file) const;
    // Puts a repository of a recursive list into the tree below start: the
    // node that now holds it, or null.
    CMOXRepoTreeModelItem* AddReplaceRepo(CMOXRepoTreeModelItem* start, const CMOXFileListObj* repository,
                                          const CMOXNamedFilter* filter, bool flag, const CVRDateTime& time,
                                          bool caseSensitive);
    // The repository (and whether its list is recursive) that the next file
    // list bracket rebuilds; null for every view with a file list.
    void SetRepoItemInFileListUpdate(CMOXRepoTreeModelItem* item, bool recursive);
    // The file list bracket: the views concerned are saved and their lists
    // queued, then fetched again in one combined exchange and restored, or
    // told of the failure.
    void BeginUpdateFileListModel();
    void EndUpdateFileListModel();
    // Queues a copy of the controller's pending file list: one equal to an
    // earlier entry sends no request; recursive entries below a recursive
    // one are dropped.
    void PreserveFileListForController(CMOXCommonBranchRepoFileViewController* controller);
    void ClearPendingFileLists();
    // Every queued list in one combined exchange; each entry takes its own
    // reply's status, or the exchange's when it failed (9, 10 and 196 raise
    // the disconnect signal).
    void ProcessPendingFileLists();
    MOXFileViewListAsk FileListAskFor(const CMOXPendingFileListWrapper& entry) const;
    void FetchServerSideFileListForPendingRequest(CMOXPendingFileListWrapper* entry);
    // ---- soft refresh and thumbnails (CMOXBranchRepoFileModelManagerRefresh.cpp) ----
    // One timestamp exchange for the branches of the repositories selected
    // in the registered views: a recursive view of a branch that moved
    // fetches the branch's repository tree (the other views of that branch
    // wait for it), another view of a moved repository refreshes it, and
    // the rest only recompute the local status of the list they show. A
    // failed check changes nothing.
    void SoftRefreshSelectedRepositories();
    // The thumbnails of the items (those with a file object of the first
    // item's branch) in one request. Items the reply names lose their wanted
    // flag and take the size, and the image when its bytes load; a failed
    // fetch leaves every item as it was.
    void FetchMoreThumbnails(QList<CMOXFileListModelItem*>& items);
    const QList<CMOXPendingFileListWrapper*>& GetPendingFileLists() const { return m_pendingFileLists; }

signals:
    void signalServerReconnect();
    void signalServerDisconnect(CmdStatus status);

public slots:
    // A finished background query; the manager owns it from here.
    void slotCommsThreadResult(CMOXAbstractAsyncCommsQuery* query);

private:
    typedef QList<CMOXCommonBranchRepoFileViewController*> ControllerList;

    // The worker, made on first need when the document has the service.
    CMOXQueuedQueriesAsyncCommsWorker* QueuedWorker();
    // Each controller of list (still registered) gets status as its update
    // failure; 9, 10 and 196 also raise the disconnect signal.
    void FailControllers(const ControllerList& list, CmdStatus status);
    // The end of one controller's update: its repository tree from
    // branchItem (null: its selected branch) restored, then its file view,
    // or its failure announced.
    void FinishControllerUpdate(CMOXCommonBranchRepoFileViewController* controller, CMOXBranchTreeModelItem* branchItem);
    // The end of one controller's file view update: the view restored, or
    // its failure announced.
    void FinishFileViewUpdate(CMOXCommonBranchRepoFileViewController* controller);
    // The list of a named filter, searched in parts under the progress
    // dialog; list is null unless the status is 0.
    CmdStatus FetchFilteredFileList(CMOXComms& comms, const CMOXBranch& branch, const CMOXFileListObj& repository,
                                    CMOXNamedFilter& filter, bool recursive, CMOXFileList*& list, CVRDateTime& when);

    typedef QMap<QString, QHash<uint32_t, CMOXBranchFileObjHash*>*> FileObjStore;
    typedef QMap<QString, QHash<uint32_t, CMOXBranchFileStatusHash*>*> FileStatusStore;

    void DestroyAllFileDataStores();

    CMOXClientDoc* m_document;
    CMOXThumbnailTextShowOptions m_defaultThumbnailText;
    QPointer<CMOXBranchTreeModel> m_branchTreeModel;
    std::unique_ptr<CMOXQueuedQueriesAsyncCommsWorker> m_queuedWorker;
    CmdStatus m_disconnectStatus = kCmdStatusOK;
    CMOXBranchTreeModelItem* m_branchItemInUpdate = nullptr;
    CMOXRepoTreeModelItem* m_repoItemInUpdate = nullptr;
    QMap<quintptr, CMOXCommonBranchRepoFileViewController*> m_controllers;
    ControllerList m_controllersInBranchUpdate;
    ControllerList m_controllersInRepoUpdate;
    QMap<QString, CZQStringList*> m_expandedRepoPaths;
    bool m_forceSynchronousFetch = false;
    QList<CMOXPendingFileListWrapper*> m_pendingFileLists;
    ControllerList m_controllersInFileListUpdate;
    CMOXRepoTreeModelItem* m_repoItemInFileListUpdate = nullptr;
    bool m_fileListUpdateRecursive = false;
    FileObjStore m_fileObjStore;
    FileStatusStore m_fileStatusStore;
    QLocale m_numberLocale;
};
