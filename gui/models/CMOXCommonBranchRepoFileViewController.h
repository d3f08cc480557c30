// CMOXCommonBranchRepoFileViewController: keeps the branch and repository
// panes of one browsing window in step over the connection's shared models.
// It registers with the model manager, which hands it its own branch proxy,
// repository tree model and repository proxy (the controller owns them);
// turns a branch selection into the branch's repository tree and a
// repository selection into the next pane's content; answers what is
// selected; and saves and restores each pane's state around the manager's
// rebuilds (branches matched by record id and type, repositories by full
// path per mainline, files by archive id). Any pane may be absent; every
// operation checks what it needs and otherwise does nothing.
//
// The file list side (CMOXCommonBranchRepoFileViewControllerFiles.cpp)
// chooses the list the file pane shows for the selected repository, named
// filter and recursion, answers what files are selected, saves and restores
// the file selection around the manager's rebuilds, builds the status texts,
// sets up thumbnails and writes the shown list out.
//
// The manager alone writes the updating flag and the update-failed status:
// while updating, the controller starts no sub-tree fetch and does not
// follow branch selections into the repository tree.
#pragma once

#include <QList>
#include <QMap>
#include <QMimeData>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXPendingFileListWrapper.h"
#include "gui/models/MOXCmdStatusMetaType.h"

class CMOXBranch;
class CMOXBranchComboBox;
class CMOXBranchRepoFileModelManager;
class CMOXBranchTemplate;
class CMOXBranchTreeModel;
class CMOXBranchTreeModelItem;
class CMOXBranchTreeSortFilterModel;
class CMOXCustomFieldList;
class CMOXFileList;
class CMOXFileListContainerModelItem;
class CMOXFileListModel;
class CMOXFileListModelItem;
class CMOXFileListObj;
class CMOXNamedFilter;
class CMOXSourceFileListView;
class CMOXSourceFileListTreeView;
class CVRThumbnailItemDelegate;
class QListWidget;
class CMOXRepoTreeModel;
class CMOXRepoTreeModelItem;
class CZQStringList;
class QItemSelection;
class CMOXRepoTreeSortFilterModel;
class CMOXFileListSortFilterModel;
class QAbstractItemModel;

class CMOXCommonBranchRepoFileViewController : public QObject {
    Q_OBJECT

public:
    // Views are not owned and may be null; registers with the manager.
    CMOXCommonBranchRepoFileViewController(CMOXBranchRepoFileModelManager* manager, CMOXTreeView* branchTreeView,
                                           CMOXTreeView* repoTreeView, QObject* parent = nullptr);
    // With a file pane, which is told that this is its controller.
    CMOXCommonBranchRepoFileViewController(CMOXBranchRepoFileModelManager* manager, CMOXTreeView* branchTreeView,
                                           CMOXTreeView* repoTreeView, CMOXSourceFileListView* fileListView,
                                           QObject* parent = nullptr);
    // With a branch combo, which is told that this is its controller: it
    // shows the branch tree view's branches and shares its selection, or,
    // without a branch tree view, its drop-down tree is the branch view.
    CMOXCommonBranchRepoFileViewController(CMOXBranchRepoFileModelManager* manager, CMOXTreeView* branchTreeView,
                                           CMOXTreeView* repoTreeView, CMOXSourceFileListView* fileListView,
                                           CMOXBranchComboBox* branchCombo, QObject* parent);
    ~CMOXCommonBranchRepoFileViewController() override;

    CMOXBranchRepoFileModelManager* GetModelManager() const { return m_manager; }
    CMOXTreeView* GetBranchTreeView() const { return m_branchTreeView; }
    CMOXTreeView* GetRepoTreeView() const { return m_repoTreeView; }
    CMOXBranchTreeSortFilterModel* GetBranchProxy() const { return m_branchProxy; }
    CMOXRepoTreeModel* GetRepoTreeModel() const { return m_repoTreeModel; }
    CMOXRepoTreeSortFilterModel* GetRepoProxy() const { return m_repoProxy; }
    CMOXSourceFileListView* GetFileListView() const;
    CMOXFileListModel* GetFileListModel() const { return m_fileListModel; }
    CMOXFileListSortFilterModel* GetFileListProxy() const { return m_fileListProxy; }

    // ---- the manager's side ----
    bool IsUpdating() const { return m_updating; }
    CmdStatus GetUpdateFailedStatus() const { return m_updateFailedStatus; }
    // Marks the controller as updating and clears its failure in one step.
    void BeginUpdate();
    void EndUpdate() { m_updating = false; }
    void SetUpdateFailedStatus(CmdStatus status) { m_updateFailedStatus = status; }
    void UpdateRootBranchForBranchTreeModel(CMOXBranchTreeModel* model);

    // ---- branch queries (returned records are copies the caller frees) ----
    QModelIndex GetSelectedBranchProxyIndex() const;
    QModelIndex GetSelectedBranchSourceIndex() const;
    CMOXBranch* GetSelectedBranch() const;
    // An empty branch when none is cached.
    CMOXBranch* GetCachedSelectedBranch() const;
    // The cached record itself, for the branch proxy's filter.
    const CMOXBranch* PeekCachedSelectedBranch() const { return m_cachedSelectedBranch.get(); }
    CMOXBranchTreeModelItem* GetSelectedBranchModelItem() const;
    CMOXBranch* GetActiveBranch() const;
    CMOXBranchTreeModelItem* GetBranchModelItemAssociatedWithController() const;
    bool IsBranchModelItemInCurrentHierarchy(const CMOXBranchTreeModelItem* item) const;
    // Null for a top-level row.
    CMOXBranch* GetSelectedBranchParent() const;
    // True without a branch tree view, manager, selection or parent.
    bool IsImmediateParentBranchRestricted() const;
    bool IsSelectedBranchTheOnlyVisibleBranchForTheMainline() const;
    CMOXBranchTreeModelItem* FindBranchModelItemForBranch(const CMOXBranch* branch) const;
    QModelIndex GetBranchProxyIndexForBranch(const CMOXBranch* branch) const;

    // ---- branch commands ----
    QModelIndex GetProxyIndexForMOXBranch(const CZQString& name, const CZQString& mainline, bool force);
    bool SetSelectedBranch(const CZQString& name, const CZQString& mainline, bool force, bool expand);
    bool SetSelectedBranch(const CMOXBranch* branch);
    bool SetSelectedBranchToMainlineOfBranch(const CMOXBranch* branch);
    bool SetSelectedBranchToDefault();
    bool SetSelectedBranchToMainlineByUUID(const CZQString& uuid);
    bool SetSelectedBranchToParentOfBranch(const CZQString& name, const CZQString& mainline, bool force, bool expand);
    void CollapseAllBranches();
    // Gives the new proxy the current one's source and takes it.
    void ReplaceBranchTreeViewSortFilter(CMOXBranchTreeSortFilterModel* proxy);
    // Takes the branch.
    void SetCachedBranchSelection(CMOXBranch* branch);
    void UpdateCachedSelectedBranch();
    void RefreshSelectedBranch();
    void SoftRefreshSelectedBranch();
    void UpdateBranchTreeViewports();

    // ---- branch filter options (nothing without a branch proxy) ----
    void SetBranchTreeViewFilterMainline(const CZQString& mainline);
    void SetBranchTreeViewFilterOptions(bool showHidden, bool hideSnapshots, bool thisMainlineOnly, bool hideInactive,
                                        bool hideFrozen, bool excludeMainline);
    void SetBranchTreeViewFilterOnlyIfContainsRepoPath(const CZQString& path);
    // Re-filter when the value changes; the queries answer false without a
    // branch proxy.
    void SetBranchTreeViewFilterShowHiddenBranches(bool show);
    bool IsBranchTreeViewFilterShowingHiddenBranches() const;
    void SetBranchTreeViewFilterHideSnapshotBranches(bool hide);
    bool IsBranchTreeViewFilterHidingSnapshotBranches() const;
    void SetBranchTreeViewFilterUnselectableBranchName(const CZQString& name);
    void SetBranchTreeViewFilterSortOrder(Qt::SortOrder order);
    Qt::SortOrder GetBranchTreeViewFilterSortOrder() const;

    // ---- repository filter options (nothing without a repository proxy) ----
    // Re-filters when the value changes.
    void SetHideCloakedRepos(bool hide);
    void SetUnselectableRepoPath(const CZQString& path);
    void SetHiddenRepoPath(const CZQString& path);

    // ---- repository queries ----
    // A copy of the selected row's repository, or null.
    CMOXFileListObj* GetSelectedRepo() const;
    CZQString GetSelectedRepoProjectPath() const;
    CMOXRepoTreeModelItem* GetSelectedRepoModelItem() const { return m_selectedRepoItem; }
    // The cached item's repository (not a copy).
    const CMOXFileListObj* GetCachedSelectedRepo() const;
    int GetSelectedRepoItemCount() const { return m_selectedRepoItem ? 1 : 0; }
    // Read from the view now rather than from the cache.
    CMOXRepoTreeModelItem* GetNonCachedSelectedRepoTreeModelItem() const;
    CMOXRepoTreeModelItem* GetParentOfSelectedRepoModelItem() const;
    const CMOXFileListObj* GetParentOfSelectedRepo() const;
    // The repository of a path or archive id (not a copy), or null.
    const CMOXFileListObj* GetRepoFromProjectPath(const CZQString& path);
    const CMOXFileListObj* GetRepoFromRepoID(uint32_t archiveID);
    const CMOXFileListObj* GetTopmostRepository() const;
    int GetTopmostRepositoryChildCount() const;
    bool IsRepoModelItemInCurrentHierarchy(const CMOXRepoTreeModelItem* item) const;
    // Whether the cached item is an ancestor of item, and the reverse.
    bool IsRepoParentOfRepoModelItem(const CMOXRepoTreeModelItem* item) const;
    bool IsCurrentRepoChildOfRepoModelItem(const CMOXRepoTreeModelItem* item) const;
    static bool IsIndexChildOfIndex(const QModelIndex& child, const QModelIndex& ancestor);
    // Appends the full paths of the expanded rows (the selected repository
    // first when asked) to list, made when null.
    void GetExpandedRepoPaths(CZQStringList*& list, bool includeSelected) const;

    // ---- repository commands ----
    bool SetSelectedRepo(const CZQString& path, bool expand, uint32_t archiveID);
    bool SetDefaultRepoSelection();
    bool ChangeRepoForBranchModelItem(CMOXBranchTreeModelItem* item);
    void UpdateRootRepoForRepoTreeModel(CMOXBranchTreeModelItem* item);
    void SoftRefreshSelectedRepository();
    void InvalidateCurrentRepoTree();
    // Marks the selected repository outdated, then soft-refreshes.
    void RefreshSelectedRepository(bool recursive);
    void RefreshCloakingForSelectedRepo();
    void SetCheckboxesEnabled(bool enabled);
    bool IsCheckboxEnabled() const;
    bool IsCheckboxVisible(const CMOXRepoTreeModelItem* item) const;
    void ClearAllChecksAndMarks();
    void ToggleSelectedRepositoryMarked();
    void GetTemplatedRepositories(CMOXBranchTemplate* branchTemplate) const;
    // With select, each included repository is selected (last first), then
    // the topmost one.
    void SetTemplatedRepositories(const CMOXBranchTemplate* branchTemplate, bool keepCopy, bool select);
    void SetSelectedTemplatedRepositoryUnchecked();
    // Takes the template.
    void SetCachedTemplatedRepositories(CMOXBranchTemplate* branchTemplate);
    // For links: 0 nothing selected (or the file is not in the list), 1 the
    // branch, 2 the branch and a repository, 3 also the file, 4 the branch's
    // tree is still loading.
    int SetSelectionTo(const CZQString& mainline, const CZQString& branch, const CZQString& path);
    // Unless updating: the manager fetches the item's children.
    void FetchRepoSubTree(CMOXRepoTreeModelItem* item, const QModelIndex& index, CMOXRepoTreeModel* model);

    // ---- view state ----
    void SaveBranchViewState();
    void RestoreBranchViewState();
    void SaveRepoViewState();
    void RestoreRepoViewState();
    // The file list pane's side; nothing while the controller has none.
    // While updating, saving blocks the pane's signals and restoring
    // unblocks them and announces one selection change.
    void SaveFileViewState();
    void RestoreFileViewState();

    // ---- the displayed file list ----
    // The applied named filter (null: "All Files"), owned.
    const CMOXNamedFilter* GetCurrentNamedFilter() const { return m_currentNamedFilter.get(); }
    CMOXNamedFilter* GetCurrentNamedFilter() { return m_currentNamedFilter.get(); }
    // Takes the filter.
    void SetCurrentNamedFilter(CMOXNamedFilter* filter);
    bool IsRecursive() const { return m_recursive; }
    // The setting alone; the shown list is left as it is.
    void SetRecursive(bool recursive) { m_recursive = recursive; }
    // Shows the item's list for the filter and recursion: an existing current
    // container at once, a recursive one put together from the lists already
    // loaded, else fetched through the manager's file list bracket.
    void UpdateFileViewWithNewRepoItem(CMOXRepoTreeModelItem* item, CMOXNamedFilter* filter, bool recursive);
    void UpdateFileViewWithNewFilter(CMOXNamedFilter* filter, bool recursive);
    void RecursiveViewToggled(bool recursive);
    // Shows the selected repository's container again (made from what is
    // loaded for a recursive view where it can be).
    void UpdateRootFileListModel();
    void SearchTextEntered(const QString& text);
    void InvalidateCurrentFileList();
    CMOXFileListContainerModelItem* GetCurrentFileList() const;
    CMOXSourceFileListTreeView* GetFileListDetailsView() const;
    int GetListModelColumnCount() const;

    // ---- custom fields ----
    // The server's definitions through the document's cache (read from the
    // server when not cached, a failure shown over parent); null without.
    std::shared_ptr<CMOXCustomFieldList> GetCustomFieldDefinitions(QWidget* parent) const;
    void CustomFieldDefinitionsChanged();
    const CMOXCustomFieldList* GetFullCustomFieldListFromFileListModel() const;

    // ---- file selection (returned lists and records are the caller's) ----
    // The selected files in row order; with repositories, each run of files
    // after its repository, the repositories kept only for a selection over
    // several of them (or always). allHaveStatusBit is cleared unless every
    // file's local status has bit 4. Null without a details page.
    CMOXFileList* GetSelectedFiles(bool withRepositories, bool* severalRepositories, bool alwaysWithRepositories,
                                   bool* allHaveStatusBit) const;
    // A copy of the first selected file, or null; count receives the number
    // selected.
    CMOXFileListObj* GetNumberSelectedFiles(int& count, bool& severalRepositories) const;
    CMOXFileListObj* GetCurrentRepositoryFromFileView();
    bool SetSelectedFile(const CZQString& name);
    // A copy of the branch of the first selected file (its row's branch id
    // in its repository's mainline), or null.
    CMOXBranch* GetBranchOfFirstSelectedFile() const;
    void EnsureFileSelectionExists();

    // ---- status texts ----
    CZQString GetCurrentSelectedFileStatusText() const;
    QString GetStatusBarSelectionText() const;

    // ---- thumbnails ----
    void SetupThumbnailDelegate(CVRThumbnailItemDelegate* delegate) const;
    void RefreshThumbnailViewHeight(const CZQString& mainline) const;
    bool IsShowingThumbnails() const;
    // Hands the items to the manager, which fetches their thumbnails.
    virtual void FetchMoreThumbnails(QList<CMOXFileListModelItem*>& items);

    // ---- the save/print dialog ----
    // The columns of the list into shown (by visual position, role
    // Qt::UserRole + 1) and hidden, each with its column in Qt::UserRole;
    // column 0, unnamed columns and hidden deleted custom fields left out.
    void InitForSavePrintFileDialog(QListWidget* shown, QListWidget* hidden) const;
    // ---- file list export and status texts ----
    // The file list proxy's top-level rows in their order, the display texts
    // of the given columns, appended as UTF-8; nothing without rows.
    // Comma-separated: quoted cells, a quote inside doubled. Tab-separated:
    // unquoted. HTML: table rows, "&", "<" and ">" escaped, an empty cell
    // "&nbsp;".
    enum FileListExportFormat { kExportCSV, kExportText, kExportHTML };
    void GetFileListAsCSV(CZQString& out, const QList<int>& columns) const;
    void GetFileListAsText(CZQString& out, const QList<int>& columns) const;
    void GetFileListAsHTML(CZQString& out, const QList<int>& columns) const;
    static void WriteFileListRows(const QAbstractItemModel* proxy, const QList<int>& columns,
                                  FileListExportFormat format, CZQString& out);
    // Whole KB with digit grouping and "K" below 1,000,000 KB, else whole MB
    // and "M".
    static QString SelectionSizeText(int64_t bytes);
    // " 3 selected files (12K), 10 files total (1,024K)".
    static QString StatusBarSelectionText(uint32_t selected, int64_t selectedBytes, uint32_t total,
                                          int64_t totalBytes);
    // The file list the manager still owes the file view (owned), or null.
    const CMOXPendingFileListWrapper* GetPendingFileList() const { return m_pendingFileList.get(); }
    // Takes the description (null: none).
    void SetPendingFileList(CMOXPendingFileListWrapper* pending) { m_pendingFileList.reset(pending); }

    virtual void UndoRecursiveSettingIfNeeded(bool) {}

signals:
    void signalBranchSelectionChanged();
    void signalRepoSelectionChanged();
    void signalDroppedDataOnRepo(const QMimeData* data, const CMOXFileListObj* repository);
    void signalErrorDuringUpdate(CmdStatus status);
    void signalResetViewsAndRemoveErrors();
    void signalFileSelectionChanged();

public slots:
    // Take the models and proxies; the previous proxies are deleted.
    bool SetBranchData(CMOXBranchTreeSortFilterModel* proxy, const QModelIndex& root);
    bool SetRepoData(CMOXRepoTreeModel* model, CMOXRepoTreeSortFilterModel* proxy, const QModelIndex& root);
    void slotClearBranchSavedModelItems();
    void slotClearRepoSavedModelItems();
    bool SetFileData(CMOXFileListModel* model, CMOXFileListSortFilterModel* proxy, const QModelIndex& root);
    void slotClearFileListSavedModelItems();
    void BranchSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void RepoSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void slotRepositoryExpanded(const QModelIndex& index);
    void slotRepositoryCollapsed(const QModelIndex& index);
    void slotRepoCheckChanged() { SoftRefreshSelectedRepository(); }
    void slotDroppedDataOnRepo(const QMimeData* data);
    void slotUpdateRootRepoTree();
    void FileSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

private:
    void ConnectBranchSelection(bool on);
    // Gives the combo the branch proxy and ties its selection to the branch
    // tree view's, or makes its drop-down tree the branch view.
    bool ShowBranchesInCombo();
    void SaveExpandedBranches();
    void ConnectRepoView(bool on);
    bool SelectBranchProxyIndex(const QModelIndex& index, bool expand);
    CMOXRepoTreeModelItem* RepoItemAt(const QModelIndex& proxyIndex) const;
    // The manager's file list bracket around a fetch of the list.
    void RequestFileList();
    // Saves the view, shows the container, restores the selection.
    void DisplayFileList(CMOXFileListContainerModelItem* container, bool recursive);
    // Selected rows of the details page in display order.
    QModelIndexList SelectedFileRows() const;

    CMOXBranchRepoFileModelManager* m_manager;
    QPointer<CMOXTreeView> m_branchTreeView;
    // The branch picker when it is a combo box (alone, or beside the tree).
    QPointer<CMOXBranchComboBox> m_branchCombo;
    // The branch view is a combo's drop-down tree (no branch pane of its own).
    bool m_branchViewIsComboTree = false;
    QPointer<CMOXTreeView> m_repoTreeView;
    CMOXRepoTreeModel* m_repoTreeModel = nullptr;
    CMOXBranchTreeSortFilterModel* m_branchProxy = nullptr;
    CMOXRepoTreeSortFilterModel* m_repoProxy = nullptr;
    std::vector<std::unique_ptr<CMOXBranch>> m_savedExpandedBranches;
    std::unique_ptr<CMOXBranch> m_cachedSelectedBranch;
    std::unique_ptr<CMOXBranch> m_savedSelectedBranch;
    // Per mainline name, the expanded repository paths (lists owned).
    QMap<QString, CZQStringList*> m_expandedRepoPaths;
    CMOXRepoTreeModelItem* m_selectedRepoItem = nullptr;
    std::unique_ptr<CMOXFileListObj> m_savedSelectedRepo;
    bool m_restoringSelection = false;
    std::unique_ptr<CMOXBranchTemplate> m_savedTemplatedRepos;
    bool m_updating = false;
    CmdStatus m_updateFailedStatus = kCmdStatusOK;
    std::unique_ptr<CMOXPendingFileListWrapper> m_pendingFileList;
    QPointer<CMOXSourceFileListView> m_fileListView;
    // The file pane's model and proxy (owned); none until the manager sets them.
    CMOXFileListModel* m_fileListModel = nullptr;
    CMOXFileListSortFilterModel* m_fileListProxy = nullptr;
    std::unique_ptr<CMOXNamedFilter> m_currentNamedFilter;
    bool m_recursive = false;
};

// A branch tree and a repository tree, without file list.
class CMOXBranchRepoViewController : public CMOXCommonBranchRepoFileViewController {
    Q_OBJECT

public:
    CMOXBranchRepoViewController(CMOXBranchRepoFileModelManager* manager, CMOXTreeView* branchTreeView,
                                 CMOXTreeView* repoTreeView, QObject* parent = nullptr)
        : CMOXCommonBranchRepoFileViewController(manager, branchTreeView, repoTreeView, parent) {}
};

// A branch tree only.
class CMOXBranchViewController : public CMOXCommonBranchRepoFileViewController {
    Q_OBJECT

public:
    CMOXBranchViewController(CMOXBranchRepoFileModelManager* manager, CMOXTreeView* branchTreeView)
        : CMOXCommonBranchRepoFileViewController(manager, branchTreeView, nullptr, static_cast<QObject*>(nullptr)) {}
    void SetBranchSortFilterProxyModel(CMOXBranchTreeSortFilterModel* proxy) { ReplaceBranchTreeViewSortFilter(proxy); }
};
