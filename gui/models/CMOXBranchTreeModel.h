// CMOXBranchTreeModel: the one item model of a connection's mainlines and
// their branch trees. Top-level rows are the mainlines; below each branch
// hang the branches created from it. Rows give their item and record as
// untyped pointers for Qt::UserRole and Qt::UserRole + 1; readers do not own
// them and must not keep them across a refresh.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QVariant>
#include <memory>
#include <vector>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CMOXBranch;
class CMOXBranchList;
class CMOXBranchListList;
class CMOXBranchRepoFileModelManager;
class CMOXFileList;
class CMOXFileListObj;
class CMOXNamedFilter;
class CMOXRepoTreeModel;
class CMOXRepoTreeModelItem;
class CMOXRepoTreeTopmostModelItem;
class CMOXRepositoryTreeObj;
class CZQStringList;
struct MOXBranchListAnswer;
struct MOXFileViewListAnswer;
struct MOXFileViewListAsk;
struct MOXRepositoryTreeAnswer;
struct MOXRepositoryTreeAsk;

// " (mainline)": what follows a mainline's name in the branch tree and combo.
extern const char g_cpszMainlineBranchDescriptor[];

class CMOXBranchTreeModelItem {
public:
    // Keeps a copy of branch; null gives an item without a branch.
    CMOXBranchTreeModelItem(CMOXBranchTreeModelItem* parent, const CMOXBranch* branch);
    virtual ~CMOXBranchTreeModelItem();
    CMOXBranchTreeModelItem(const CMOXBranchTreeModelItem&) = delete;
    CMOXBranchTreeModelItem& operator=(const CMOXBranchTreeModelItem&) = delete;

    // The parent's, or empty without a parent.
    virtual CZQString GetMainlineUUID() const;

    CMOXBranchTreeModelItem* GetParent() const { return m_parent; }
    void SetParent(CMOXBranchTreeModelItem* parent) { m_parent = parent; }
    CMOXBranch* GetBranch() const { return m_branch; }
    int childCount() const { return m_children.size(); }
    // Null for a negative or too large row.
    CMOXBranchTreeModelItem* child(int row) const;
    // The row among the parent's children; 0 without a parent.
    int row() const;
    void AppendChild(CMOXBranchTreeModelItem* child) { m_children.append(child); }
    // Takes the child at row out of the list; the caller owns it.
    CMOXBranchTreeModelItem* TakeChild(int row) { return m_children.takeAt(row); }
    bool IsMainlineItem() const { return m_isMainline; }
    const CVRDateTime& GetLastUpdate() const { return m_lastUpdate; }
    void SetLastUpdate(const CVRDateTime& time) { m_lastUpdate = time; }
    // The branch's repository tree once fetched (owned); setting only
    // replaces the pointer.
    CMOXRepoTreeTopmostModelItem* GetTopmostRepoTreeModelItem() const { return m_topmostRepo; }
    void SetTopmostRepoTreeModelItem(CMOXRepoTreeTopmostModelItem* topmost) { m_topmostRepo = topmost; }

    // Deletes the own children, record and repository tree, then takes
    // source's parent, children, record, repository tree and last update;
    // source is left empty.
    void CopyFrom(CMOXBranchTreeModelItem* source);

    QVariant data(int role) const;

    // Whether the row must stay in view: its branch passes the options, or
    // a branch below it does, or one of its children is selected (null:
    // none is).
    bool NeedToShowItem(bool showHidden, bool hideSnapshots, bool hideInactive, bool hideFrozen,
                        const CMOXBranch* selected) const;
    // The same record id and type, and equal mainlines.
    static bool IsSameBranch(const CMOXBranch& a, const CMOXBranch& b);
    // The name of a mainline's own record, else the first component of the
    // repository path.
    static CZQString GetMainlineOfRecord(const CMOXBranch& branch);

    // True for the mainline's own record: no parent branch and record id 0.
    static bool IsMainlineRecord(const CMOXBranch& branch);

protected:
    bool m_isMainline = false;

private:
    void DeleteChildren();

    CMOXBranchTreeModelItem* m_parent;
    QList<CMOXBranchTreeModelItem*> m_children;
    CMOXBranch* m_branch = nullptr;
    CMOXRepoTreeTopmostModelItem* m_topmostRepo = nullptr;
    CVRDateTime m_lastUpdate;
};

class CMOXBranchTreeMainlineModelItem : public CMOXBranchTreeModelItem {
public:
    CMOXBranchTreeMainlineModelItem(CMOXBranchTreeModelItem* parent, const CMOXBranch* branch,
                                    const CZQString& uuid);

    CZQString GetMainlineUUID() const override { return m_mainlineUUID; }
    void SetMainlineUUID(const CZQString& uuid) { m_mainlineUUID = uuid; }
    const CVRDateTime& GetBranchListTime() const { return m_branchListTime; }
    void SetBranchListTime(const CVRDateTime& time) { m_branchListTime = time; }

private:
    CVRDateTime m_branchListTime;
    CZQString m_mainlineUUID;
};

class CMOXBranchTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    typedef QMap<CMOXBranchTreeMainlineModelItem*, CMOXBranchTreeMainlineModelItem*> MainlineUpdates;

    explicit CMOXBranchTreeModel(CMOXBranchRepoFileModelManager* manager, QObject* parent = nullptr);
    ~CMOXBranchTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static QIcon GetIconForBranch(const CMOXBranch& branch);
    static QPixmap GetPixmapForBranch(const CMOXBranch& branch);
    static QColor GetTextColorForBranch(const CMOXBranch& branch);
    // The row text of a record.
    static CZQString GetTextForBranch(const CMOXBranch& branch);

    // Lookups; a mainline argument may be a whole repository path, of which
    // the first component counts. Records returned are copies the caller
    // frees.
    QModelIndex FindIndexForBranch(const CZQString& branch, const CZQString& mainline) const;
    CMOXBranch* FindMOXBranchByName(const CZQString& branch, const CZQString& mainline) const;
    uint32_t FindBranchIDByName(const CZQString& branch, const CZQString& mainline) const;
    CMOXBranch* FindMOXBranchByID(uint32_t id, const CZQString& mainline) const;
    CZQString FindBranchNameByID(uint32_t id, const CZQString& mainline) const;
    CZQString FindMainlineUUIDByName(const CZQString& mainline) const;
    QModelIndex FindIndexForMainlineByUUID(const CZQString& uuid) const;
    CMOXBranchTreeMainlineModelItem* FindMainlineModelItemByName(const CZQString& name) const;
    CMOXBranchTreeModelItem* FindModelItemForBranch(const CMOXBranch* branch,
                                                    CMOXBranchTreeModelItem* start = nullptr) const;
    void GetMainlineNames(CZQStringList& names) const;
    // Works on indexes of this model and of any proxy over it.
    static CMOXBranch* GetMOXBranchForIndex(const QModelIndex& index);

    // Takes one branch list per mainline and the matching server times for
    // the first build; frees an earlier pair.
    void CacheInitializationTempObjects(CMOXBranchListList* lists, CVRDateTimeList* times);
    void InitializeStructure();
    // Frees everything; views over the model see it reset.
    void EmptyModel();

    // New mainline items for the branch lists of a bundle's answers that are
    // new (to inserts) or changed against their row (old item -> new item, to
    // updates); nothing that views see changes.
    void UpdateBranchModel(const std::vector<MOXBranchListAnswer>& answers,
                           QList<CMOXBranchTreeMainlineModelItem*>* inserts, MainlineUpdates* updates);
    void ProcessModelInserts(QList<CMOXBranchTreeMainlineModelItem*>* inserts);
    void ProcessModelUpdates(MainlineUpdates* updates);
    void EmitModelDataChanged();
    void RefreshMainlineModelItem(CMOXBranchTreeMainlineModelItem* item, const CMOXBranchList* list,
                                  const CVRDateTime* time, MainlineUpdates* updates);
    // A null list removes every mainline row.
    void RemoveDeletedMainlinesFromCache(const CZQStringList* names);
    CMOXBranchTreeMainlineModelItem* AddNewMainlineToCache(const CZQString& name);
    void SetBranchIsLoading(CMOXBranchTreeModelItem* item, bool loading);

    // Repository trees. The model takes the fetched tree; a replaced or
    // dropped tree is freed on the global thread pool.
    void BuildRepositoryTreeModelForBranch(CMOXBranchTreeModelItem* item, CMOXRepositoryTreeObj* tree,
                                           const CVRDateTime& time);
    void DestroyRepoTreeModelItem(CMOXRepoTreeTopmostModelItem* topmost);
    // The children of an unloaded repository; rows are announced to
    // repoTreeModel when given. The tree stays the caller's.
    void BuildRepositorySubTreeModel(CMOXRepoTreeModelItem* repoItem, CMOXBranchTreeModelItem* branchItem,
                                     CMOXRepoTreeModel* repoTreeModel, CMOXRepositoryTreeObj* tree,
                                     const CVRDateTime& time, const QModelIndex& parentIndex);
    // The repository trees of one bundle exchange, each hung on the branch
    // its ask named (freed when the branch is gone).
    void UpdateRepoModel(const std::vector<MOXRepositoryTreeAsk>& asks, std::vector<MOXRepositoryTreeAnswer>& answers);
    // The last update of the repository tree of every branch below item.
    void ResetRepositoryTreeRecursive(CMOXBranchTreeModelItem* item, const CVRDateTime& time);
    // The cloaked marks of every branch's repository tree recomputed; no signal.
    void RefreshCloakingForAllBranches();
    // The repository item of path in branch, fetching the branch's tree
    // first when it has none (null while a background fetch is running).
    CMOXRepoTreeModelItem* FindModelItemForRepo(const CZQString& branch, const CZQString& repositoryPath) const;
    // A copy of that item's record, the caller's to keep: the tree may be
    // replaced (and freed on a worker) while the caller still uses it.
    std::unique_ptr<CMOXFileListObj> FindMOXFileObjForRepo(const CZQString& branch,
                                                           const CZQString& repositoryPath) const;

    // ---- file lists ----
    // Each good file list answer of a combined exchange becomes its
    // repository's container (the list is taken).
    void UpdateFileListModel(const std::vector<MOXFileViewListAsk>& asks, std::vector<MOXFileViewListAnswer>& answers);
    // Takes the list: a flat list becomes repoItem's container; a recursive
    // one, each repository's entry followed by its files, puts the
    // repositories into the tree and gives each its container.
    void BuildFileListModelForRepoTreeModelItem(CMOXRepoTreeModelItem* repoItem, const CMOXNamedFilter* filter,
                                                CMOXFileList* list, const CVRDateTime& time, bool recursive);

    CMOXBranchTreeMainlineModelItem* GetRoot() const { return m_root; }

private:
    CMOXBranchTreeModelItem* ItemFor(const QModelIndex& index) const;
    // A new mainline item, not yet among the root's children, with its
    // subtree built from list.
    CMOXBranchTreeMainlineModelItem* BuildMainlineItem(const CMOXBranch& record, const CMOXBranchList& list,
                                                       const CVRDateTime& time) const;
    // The same with its last update and branch-list time set to time.
    CMOXBranchTreeMainlineModelItem* BuildRefreshedMainlineItem(const CMOXBranch& record, const CMOXBranchList& list,
                                                                const CVRDateTime& time) const;
    static void BuildRecursiveBranchTree(CMOXBranchTreeModelItem* item, const CMOXBranchList& list,
                                         const CVRDateTime& time);
    void FreeCachedObjects();

    CMOXBranchTreeMainlineModelItem* m_root = nullptr;
    CMOXBranchRepoFileModelManager* m_manager;
    CVRDateTimeList* m_cachedTimes = nullptr;
    CMOXBranchListList* m_cachedLists = nullptr;
};
