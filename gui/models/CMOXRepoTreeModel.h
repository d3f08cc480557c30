// The repository tree of a branch: its nodes (CMOXRepoTreeModelItem, rooted
// in a CMOXRepoTreeTopmostModelItem that the branch tree item owns) and the
// item model that shows one such tree in one view (CMOXRepoTreeModel).
//
// The nodes are shared by every view of the branch; a model belongs to one
// view controller and never owns its root. Each node owns its repository
// record and its children; it notes when its data was last updated, whether
// the user cloaked the repository, and its check and mark while a branch
// template is edited (checked: included; marked: excluded below an included
// repository). Path comparisons ignore case unless the branch's mainline has
// case-sensitive file names. Main thread only; a detached tree is deleted on
// the global thread pool.
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QMimeData>
#include <QVariant>
#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CMOXBranch;
class CMOXBranchRepoFileModelManager;
class CMOXBranchTemplate;
class CMOXBranchTreeModelItem;
class CMOXCommonBranchRepoFileViewController;
class CMOXFileListContainerModelItem;
class CMOXFileListObj;
class CMOXNamedFilter;
class CMOXRepositoryTreeObj;
class CZQStringList;

class CMOXRepoTreeTopmostModelItem;

class CMOXRepoTreeModelItem {
public:
    // Takes the repository record (may be null) and computes the cloaked
    // flag.
    CMOXRepoTreeModelItem(CMOXRepoTreeModelItem* parent, CMOXFileListObj* repository,
                          CMOXBranchRepoFileModelManager* manager);
    // Children (last first), then the repository record.
    virtual ~CMOXRepoTreeModelItem();
    CMOXRepoTreeModelItem(const CMOXRepoTreeModelItem&) = delete;
    CMOXRepoTreeModelItem& operator=(const CMOXRepoTreeModelItem&) = delete;

    CMOXRepoTreeModelItem* GetParent() const { return m_parent; }
    int childCount() const { return m_children.size(); }
    // Null out of range.
    CMOXRepoTreeModelItem* child(int row) const;
    // The repository has sub-repositories (flag 0x2), loaded or not.
    bool hasChildren() const;
    // 0 without a parent; -1 when not among the parent's children.
    int row() const;
    void appendChild(CMOXRepoTreeModelItem* child) { m_children.append(child); }
    void clearChildList();

    const CMOXFileListObj* GetRepository() const { return m_repository.get(); }
    bool IsTopmost() const { return m_topmost; }
    CMOXRepoTreeTopmostModelItem* GetTopmostRepoModelItem() const;
    CMOXBranchTreeModelItem* GetMyBranchModelItem() const;
    CMOXBranch* GetMyMOXBranch() const;
    bool IsCaseSensitiveMainline() const;
    // True when item is a strict ancestor of this node.
    bool IsItemMyAncestorRepo(const CMOXRepoTreeModelItem* item) const;
    // No ancestor is checked.
    bool hasCheckbox() const;

    // The children from a server tree (whose records the nodes take over),
    // each stamped with time; clearFirst deletes the old children first.
    void BuildRecursiveRepoTree(CMOXRepositoryTreeObj* tree, const CVRDateTime& time, bool clearFirst);

    const CVRDateTime& GetLastUpdate() const { return m_lastUpdate; }
    void SetLastUpdate(const CVRDateTime& time, bool recursive);
    // Unset or differing from time; recursively also when a child that has
    // children of its own is outdated.
    bool IsCacheOutdated(const CVRDateTime& time, bool recursive) const;

    bool IsCloaked() const { return m_cloaked; }
    void SetCloaking();
    void SetCloakingRecursively();

    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    bool IsMarked() const { return m_marked; }
    // Only below a checked ancestor: marks the node and its sub-tree.
    void setMarked(bool marked);
    void SetMarkedRecursively(bool marked);
    void ClearAllChecksAndMarks();
    // Adds the checked and marked repositories to the template's lists.
    void GetTemplatedRepositories(CMOXBranchTemplate* branchTemplate) const;
    // True when the node and every descendant would be destroyed by the
    // template; the destroyed paths (a wholly destroyed sub-tree by its top
    // path) are appended to list.
    bool GetReposDestroyedByTemplate(const CMOXBranchTemplate* branchTemplate, CZQStringList& list) const;

    // The value of role for the model's checkbox mode; no value for roles
    // the node does not answer.
    QVariant data(int role, bool checkboxMode) const;

    // ---- file lists: the flat unfiltered list, and one container per named
    // filter and recursion fetched (all owned) ----
    CMOXFileListContainerModelItem* GetCurrentFileList() const { return m_currentFileList; }
    const QList<CMOXFileListContainerModelItem*>& GetFilteredFileLists() const { return m_filteredFileLists; }
    // A null container is ignored. The container it replaces (the same
    // recursion and filter) is deleted, or handed back with keepReplaced.
    CMOXFileListContainerModelItem* SetFileList(CMOXFileListContainerModelItem* container, bool keepReplaced);
    // Deletes the container; whether the node held it.
    bool RemoveExistingFileList(CMOXFileListContainerModelItem* container);
    // Unsets the list times of the filter's containers and of the flat list.
    void InvalidateFileLists(bool recursive, const CMOXNamedFilter* filter);
    void deleteFileLists();
    // A copy of the flat list for the filter, set as a list of its own (a
    // list it replaces is deleted: the views let go of theirs meanwhile).
    void RecursiveCloneFileListsForFilter(const CMOXNamedFilter* filter, bool recursive, bool keepReplaced);
    CMOXFileListContainerModelItem* GetExistingFileListContainerModelItemForFilter(const CMOXNamedFilter* filter,
                                                                                   bool recursive) const;
    // The same lookup on this node, then on each ancestor.
    CMOXFileListContainerModelItem* GetExistingFileListContainerModelItemFromParent(const CMOXNamedFilter* filter,
                                                                                    bool recursive) const;
    bool DoesRecursiveClientSideFilterExistInParent() const;
    // In this node's and each ancestor's recursive container for old's
    // filter, old's rows give way to new's.
    void ReplaceRecursiveFileListReferences(const CMOXFileListContainerModelItem* oldList,
                                            const CMOXFileListContainerModelItem* newList);
    void SetLastRefreshLocalFileStatus(const CVRDateTime& time, bool recursive);
    // Replaces the repository record (taken; may be null).
    void ReplaceRepository(CMOXFileListObj* repository);

protected:
    bool m_topmost = false;

private:
    bool IsSomeAncestorChecked() const;
    QIcon Icon(bool checkboxMode) const;

    CMOXRepoTreeModelItem* m_parent;
    QList<CMOXRepoTreeModelItem*> m_children;
    std::unique_ptr<CMOXFileListObj> m_repository;
    CVRDateTime m_lastUpdate;
    bool m_cloaked = false;
    bool m_checked = false;
    bool m_marked = false;
    CMOXBranchRepoFileModelManager* m_manager;
    CMOXFileListContainerModelItem* m_currentFileList = nullptr;
    QList<CMOXFileListContainerModelItem*> m_filteredFileLists;
};

class CMOXRepoTreeTopmostModelItem : public CMOXRepoTreeModelItem {
public:
    CMOXRepoTreeTopmostModelItem(CMOXFileListObj* repository, CMOXBranchTreeModelItem* branchItem,
                                 CMOXBranchRepoFileModelManager* manager);
    ~CMOXRepoTreeTopmostModelItem() override;

    CMOXBranchTreeModelItem* GetBranchModelItem() const { return m_branchItem; }

private:
    CMOXBranchTreeModelItem* m_branchItem;
};

class CMOXRepoTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit CMOXRepoTreeModel(CMOXCommonBranchRepoFileViewController* controller, QObject* parent = nullptr);
    ~CMOXRepoTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    // The file-list drag payload with the first index's repository as its
    // only record, then the branch name; null for no index or no record.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    CMOXRepoTreeTopmostModelItem* GetRoot() const { return m_root; }
    // A model reset around setting the root (null: no rows).
    void RootRepositoryChanged(CMOXRepoTreeTopmostModelItem* root);
    // Re-points the model when the root's branch item holds another tree.
    void ResetModel();
    void InvalidateRepoTree();
    const CMOXFileListObj* GetTopmostRepository() const;
    int GetTopmostRepositoryChildCount() const;
    bool IsCaseSensitiveMainline() const;

    // Unloaded sub-trees met on the way are fetched through the controller.
    QModelIndex FindModelIndexForProjectPath(const CZQString& path);
    QModelIndex FindModelIndexForRepoArchiveID(uint32_t archiveID);

    void SetCheckboxesEnabled(bool enabled) { m_checkboxesEnabled = enabled; }
    bool IsCheckboxEnabled() const { return m_checkboxesEnabled; }
    bool IsCheckboxVisible(const CMOXRepoTreeModelItem* item) const;
    void SetTemplatedRepositories(const CMOXBranchTemplate* branchTemplate, bool keepCopy);
    void GetTemplatedRepositories(CMOXBranchTemplate* branchTemplate) const;
    void ClearAllChecksAndMarks();
    // An unknown id (0xFFFFFFFF) removes nothing.
    void RemoveIncludedTemplateRepository(uint32_t archiveID);
    // By the repository's id when known, and by its path.
    void RemoveIncludedTemplateRepository(const CMOXFileListObj& repository);
    // Takes the template (may be null).
    void SetCachedTemplate(CMOXBranchTemplate* branchTemplate);
    const CMOXBranchTemplate* GetCachedTemplate() const { return m_cachedTemplate.get(); }
    // dataChanged for the index and every descendant row.
    void childrenChanged(const QModelIndex& index);

    QModelIndex IndexForItem(CMOXRepoTreeModelItem* item) const;
    // Row announcements for a sub-tree built below an index of this model.
    void BeginInsertRows(const QModelIndex& parent, int first, int last) { beginInsertRows(parent, first, last); }
    void EndInsertRows() { endInsertRows(); }

signals:
    void signalDroppedData(const QMimeData* data);
    void signalCheckChanged();

private:
    CMOXRepoTreeModelItem* ItemFor(const QModelIndex& index) const;
    bool SamePath(const CZQString& a, const CZQString& b) const;
    // Asks the controller for the children of an unloaded node.
    void LoadChildren(CMOXRepoTreeModelItem* item, const QModelIndex& index);
    QModelIndex FindPathBelow(const QModelIndex& parent, const CZQString& path);
    QModelIndex FindIDBelow(const QModelIndex& parent, uint32_t archiveID);
    // By path, then by archive id when that finds nothing or another id.
    QModelIndex FindTemplateEntry(const CZQString& path, uint32_t archiveID);
    bool IsIncludedByCachedTemplate(const CMOXRepoTreeModelItem* item) const;

    CMOXRepoTreeTopmostModelItem* m_root = nullptr;
    bool m_checkboxesEnabled = false;
    std::unique_ptr<CMOXBranchTemplate> m_cachedTemplate;
    CMOXCommonBranchRepoFileViewController* m_controller;
};
