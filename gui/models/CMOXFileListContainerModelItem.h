// File list containers and their rows.
//
// A CMOXFileListContainerModelItem holds the files of one repository of one
// branch under one named filter (or none): built once from a server reply
// and kept by its repository node, or, recursive, gathering the rows of the
// repository's and every sub-repository's container (whose rows it only
// borrows). It computes each row's local status against the working
// directory and its metadata file.
//
// A CMOXFileListModelItem does not hold its file record: it holds the key
// (mainline identifier, branch id, file id) under which the model manager's
// data store keeps it and looks it up on every access, so a refreshed record
// shows in every list at once. Main thread only; no locks.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CMOXBranch;
class CMOXBranchRepoFileModelManager;
class CMOXFileList;
class CMOXFileListContainerModelItem;
class CMOXFileListObj;
class CMOXNamedFilter;
class CMOXRepoTreeModelItem;

class CMOXFileListModelItem {
public:
    // The file id comes from the record; the caller fills in the branch id
    // and the mainline identifier.
    CMOXFileListModelItem(CMOXFileListContainerModelItem* container, const CMOXFileListObj* record,
                          CMOXBranchRepoFileModelManager* manager);
    virtual ~CMOXFileListModelItem();
    CMOXFileListModelItem(const CMOXFileListModelItem&) = delete;
    CMOXFileListModelItem& operator=(const CMOXFileListModelItem&) = delete;

    // A row for the same file appended to target, with this row's key,
    // status and state text (and its thumbnail when it has one).
    CMOXFileListModelItem* CloneIntoContainer(CMOXFileListContainerModelItem* target) const;

    // The data store's record for the key (owned by the store), or null.
    CMOXFileListObj* GetFileObj() const;
    CZQString GetFileName() const;
    // The status the data store keeps for the key (-1 or 0 when none).
    int64_t GetLocalFileStatus() const;
    // Sets the row's status and stores it under the key.
    void SetLocalFileStatus(int32_t status);
    int32_t GetOwnLocalFileStatus() const { return m_localStatus; }
    // The text of the row's own status.
    const QString& GetLocalFileStatusText() const;
    static const QString& GetLocalFileStatusText(int32_t status);
    // The position in the container's list; -1 when absent, 0 without one.
    int row() const;

    CMOXFileListContainerModelItem* m_container;
    int32_t m_localStatus = 0;
    QString m_workflowStateText;
    QImage m_thumbnail;
    bool m_thumbnailWanted = true;
    bool m_thumbnailMissing = true;
    int32_t m_imageWidth = -1;
    int32_t m_imageHeight = -1;
    uint32_t m_branchID = 0;
    uint32_t m_fileID = 0;
    QString m_mainlineUUID;
    CMOXBranchRepoFileModelManager* m_manager;
};

class CMOXFileListContainerModelItem {
public:
    // From a server reply, which is consumed and deleted (may be null). A
    // recursive container with a node gathers its sub-lists instead.
    CMOXFileListContainerModelItem(CMOXRepoTreeModelItem* node, CMOXFileList* list, const CMOXNamedFilter* filter,
                                   CMOXBranchRepoFileModelManager* manager, const CVRDateTime& listTime,
                                   bool recursive);
    // From rows already made, which it takes over; not recursive.
    CMOXFileListContainerModelItem(CMOXRepoTreeModelItem* node, const QList<CMOXFileListModelItem*>& items,
                                   bool caseSensitive, const CMOXNamedFilter* filter,
                                   CMOXBranchRepoFileModelManager* manager, const CVRDateTime& listTime);
    // Empty: no node, no manager, unset times.
    CMOXFileListContainerModelItem(const CMOXNamedFilter* filter, bool recursive);
    // other's node, manager, times and letter case under another filter: a
    // row for each of other's files still in the data store. Not recursive.
    CMOXFileListContainerModelItem(const CMOXFileListContainerModelItem& other, const CMOXNamedFilter* filter);
    // Deletes the rows unless recursive.
    virtual ~CMOXFileListContainerModelItem();
    CMOXFileListContainerModelItem& operator=(const CMOXFileListContainerModelItem&) = delete;

    // Appends the rows and makes this container their owner.
    void appendChildren(const QList<CMOXFileListModelItem*>& items);

    // Appends the rows of the node's container for this filter, then those
    // of each sub-repository's, depth first; the rows keep their owners.
    void BuildRecursiveContainer(CMOXRepoTreeModelItem* node, const CVRDateTime* threshold);
    // The local status of every row; with a threshold, a status computed at
    // or after it is kept.
    void BuildLocalFileStatus(const CVRDateTime* threshold);
    void RefreshLocalFileStatus(const CVRDateTime* threshold);
    void RecursiveRefreshLocalFileStatus(CMOXRepoTreeModelItem* node, const CVRDateTime* threshold);
    // Each row's workflow state name, from the manager's state list.
    void CacheWorkflowStateStrings();

    // Both without a filter, or both with filters of the same record id and
    // the same rules.
    bool DoesFilterMatchContainer(const CMOXNamedFilter* filter) const;
    static bool DoFiltersMatch(const CMOXNamedFilter* a, const CMOXNamedFilter* b);
    // Recursive containers only: old's rows out, new's rows in at the end;
    // nothing when either list was built for another filter.
    void ReplaceRecursiveFileListReferences(const CMOXFileListContainerModelItem* oldList,
                                            const CMOXFileListContainerModelItem* newList);

    CMOXRepoTreeModelItem* GetRepoModelItem() const { return m_node; }
    const QList<CMOXFileListModelItem*>& GetItems() const { return m_items; }
    CMOXBranchRepoFileModelManager* GetManager() const { return m_manager; }
    bool IsCaseSensitive() const { return m_caseSensitive; }
    bool IsRecursive() const { return m_recursive; }
    const CVRDateTime& GetListTime() const { return m_listTime; }
    // Unset: the list must be fetched again.
    void InvalidateListTime() { m_listTime.UnsetDateTime(); }
    const CVRDateTime& GetLastLocalStatusBuild() const { return m_lastLocalStatusBuild; }
    void SetLastLocalStatusBuild(const CVRDateTime& when) { m_lastLocalStatusBuild = when; }
    const CMOXNamedFilter* GetNamedFilter() const { return m_filter.get(); }

private:
    void SetFilter(const CMOXNamedFilter* filter);
    // The rows of the server list under the node's branch key.
    void AppendRecords(CMOXFileList& list);

    CMOXRepoTreeModelItem* m_node = nullptr;
    QList<CMOXFileListModelItem*> m_items;
    CMOXBranchRepoFileModelManager* m_manager = nullptr;
    bool m_caseSensitive = false;
    bool m_recursive = false;
    CVRDateTime m_listTime;
    CVRDateTime m_lastLocalStatusBuild;
    std::unique_ptr<CMOXNamedFilter> m_filter;
};
