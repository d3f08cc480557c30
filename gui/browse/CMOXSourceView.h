// CMOXSourceView: the main browsing window of one connection: a branch
// picker (combo box and tree), the selected branch's repository tree, the
// selected repository's file list (details or thumbnails) and the file
// details pane, with a filter bar, a search field and a status bar of its
// own. The window owns nothing of the data: the panes show the connection's
// shared models through the view's controller (CMOXSourceViewController),
// which keeps them in step.
//
// Toward the main window's action manager the view reports focus and
// selection through its signals and answers the enabling rules' queries;
// without a controller every selection query answers its empty value. A
// view made with the two-argument constructor has no panes (the face alone,
// for windows that stand in for it).
//
// Errors: statuses 9 and 10 put the error text in place of the file list
// and the details pane and disable the filter bar and the branch combo until
// the connection comes back; other statuses show the text only.
//
// Layout string (version 2, always written): "2|", size, position, the file
// list's column state and "|", the main, repository/file and file splitters,
// the details tab and "|". Versions 0 and 1 (three pane widths instead of
// the first two splitters; version 0 without the tab) are read too; a
// string whose segment count does not fit its version restores nothing.
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>
#include <QSplitter>
#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/framework/widgets/CVRSplitter.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/MOXCmdStatusMetaType.h"

class CMOXBranch;
class CMOXBranchComboBox;
class CMOXBranchTreeView;
class CMOXComboBox;
class CMOXCustomFieldList;
class MOXMainWindowHost;
class CMOXFileList;
class CMOXFileListObj;
class CMOXNamedFilter;
class CMOXNamedFilterList;
class CMOXPopupMenu;
class CMOXRepoTreeModelItem;
class CMOXRepoTreeView;
class CMOXSourceFileDetailsPane;
class CMOXSourceFileListView;
class CMOXSourceFileListViewEventFilter;
class CMOXSourceView;
class CVRQSearchLineEdit;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMimeData;
class QSignalMapper;
class QSpacerItem;
class QStackedWidget;
class QStatusBar;
class WaitingSpinnerWidget;

// The file list above the details pane. Focus anywhere below it is the file
// area's focus; moving focus between its two panes is no loss of it.
class CMOXSourceViewFileContainer : public CVRSplitter {
    Q_OBJECT

public:
    CMOXSourceViewFileContainer(QWidget* parent, const char* name);
    bool hasFocus() const;

signals:
    void signalLostFocus();

public slots:
    void slotFileViewLostFocus();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// The window's form.
class Ui_SourceView {
public:
    void setupUi(QMainWindow* window);

    QWidget* m_widgetMain = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QLabel* m_labelBranch = nullptr;
    CMOXBranchComboBox* m_comboBranches = nullptr;
    QSpacerItem* m_spacerBranch = nullptr;
    QLabel* m_labelFilter = nullptr;
    CMOXComboBox* m_comboFilters = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QSpacerItem* m_spacerFind = nullptr;
    CVRQSearchLineEdit* m_editFind = nullptr;
    QSplitter* m_splitterMain = nullptr;
    CMOXBranchTreeView* m_pBranchTreeView = nullptr;
    QStackedWidget* m_stackedRepoFiles = nullptr;
    QWidget* m_RepoFiles = nullptr;
    QGridLayout* gridLayout = nullptr;
    QSplitter* m_splitterRepoFileView = nullptr;
    CMOXRepoTreeView* m_pRepoTreeView = nullptr;
    CMOXSourceViewFileContainer* m_splitterFilePane = nullptr;
    CMOXSourceFileListView* m_pFileListView = nullptr;
    CMOXSourceFileDetailsPane* m_pFileDetailTabs = nullptr;
    QWidget* m_Loading = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    WaitingSpinnerWidget* m_RepoFileLoadingSpinner = nullptr;
    QStatusBar* statusbar = nullptr;
};

// The controller of a source view: the common one, with the view's "List
// recursively" undo on a change of branch or repository.
class CMOXSourceViewController : public CMOXCommonBranchRepoFileViewController {
    Q_OBJECT

public:
    CMOXSourceViewController(CMOXBranchRepoFileModelManager* manager, CMOXBranchComboBox* branchCombo,
                             CMOXBranchTreeView* branchTree, CMOXRepoTreeView* repoTree,
                             CMOXSourceFileListView* fileList, CMOXSourceView* view, QObject* parent = nullptr);
    void UndoRecursiveSettingIfNeeded(bool branchChanged) override;

private:
    CMOXSourceView* m_sourceView;
};

class CMOXSourceView : public CVRMDIWindow, public Ui_SourceView {
    Q_OBJECT

public:
    // The saved layout (see the file comment): the size, the place, the file
    // list's columns, the three splitters and the details tab, in version 2;
    // versions 1 and 0 are read too.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    // "a,b,c" of versions 0 and 1: the main splitter (a, b + c), the
    // repository/file splitter (b, c) when both are positive; anything but
    // three integers does nothing.
    void RestoreBranchRepoFileSplitter(const CZQString& segment);
    // The widths and height come from an earlier source view of the main
    // window; out-of-range values give the defaults.
    CMOXSourceView(QWidget* parent, MOXMainWindowHost* mainWindow, int branchTreeWidth, bool branchTreeSortAscending,
                   int repoTreeWidth, bool repoTreeSortAscending, int fileListPaneHeight);
    // A view of the document without a main window (the main window's
    // signals, texts and commands are then left out).
    CMOXSourceView(QWidget* parent, CMOXClientDoc* doc, MOXMainWindowHost* mainWindow, int branchTreeWidth,
                   bool branchTreeSortAscending, int repoTreeWidth, bool repoTreeSortAscending,
                   int fileListPaneHeight);
    ~CMOXSourceView() override;

    virtual CMOXCommonBranchRepoFileViewController* GetController() const { return m_controller.get(); }
    MOXMainWindowHost* GetMainWindow() const { return m_mainWindow; }

    // ---- selection (copies the caller owns, or null) ----
    virtual CMOXBranch* GetSelectedBranch() const;
    virtual CMOXFileListObj* GetSelectedRepo() const;
    // The column state of the details pane's file history; state stays as
    // it is without one.
    void GetFileHistoryColumnState(CZQString& state) const;
    // The controller's cached item itself (not a copy).
    virtual const CMOXFileListObj* GetCachedSelectedRepo() const;
    // Null for a top repository.
    virtual const CMOXFileListObj* GetParentOfCurrentRepository() const;
    // 0 without a controller.
    virtual int GetTopmostRepositoryChildCount() const;
    virtual CMOXRepoTreeModelItem* GetSelectedRepoModelItem() const;
    // By the focused pane: the branch tree gives nothing, the repository
    // tree its selected repository, otherwise the selected files.
    virtual bool GetActiveSelections(CMOXFileList& list, bool withRepositories, bool* severalRepositories,
                                     bool alwaysWithRepositories) const;
    // Empties the list and fills it with copies of the selected file items
    // (repository items ahead of each run when asked); allModified, set by
    // the caller, is cleared unless every selected file is locally modified.
    // True when the list is not empty.
    virtual bool GetActiveFileSelections(CMOXFileList& list, bool withRepositories, bool* severalRepositories,
                                         bool alwaysWithRepositories, bool* allModified) const;
    virtual bool GetActiveRepositorySelection(CMOXFileList& list) const;
    virtual bool GetCurrentBranchHasCaseSensitiveFilenames() const;
    virtual uint32_t GetCurrentBranchID() const;
    virtual CZQString GetCurrentBranchName() const;
    virtual CZQString GetMainlineBranchName() const;
    virtual CZQString GetCurrentRepositoryProjectPath() const;
    virtual bool IsMainlineBranchSelected() const;
    virtual bool IsImmediateParentRestricted() const;
    virtual bool IsCurrentBranchTheOnlyVisibleBranchForTheMainline() const;
    // The number of selected files, with a copy of the first selected item
    // (the caller's) in first; 0 and null while the view has no file list.
    virtual int GetNumberSelectedFiles(CMOXFileListObj*& first) const;
    int GetNumberSelectedFiles() const;
    // A copy of the repository item the file list shows, or null.
    virtual CMOXFileListObj* GetCurrentRepositoryFromFileView() const;
    // The local status text of the selected file ("current", "missing" ...).
    virtual CZQString GetCurrentSelectedFileStatusText() const;

    bool SetDefaultBranchSelection();
    bool SetDefaultBranchSelection(const CZQString& mainline, const CZQString& branch);
    bool SetDefaultRepositorySelection();
    // Kept for later while the selected branch's tree still loads.
    void SetDefaultRepositorySelection(const CZQString& path, bool expand);
    int SetSelectionTo(const CZQString& mainline, const CZQString& branch, const CZQString& path);
    void ShowHiddenBranches(bool show);
    void HideSnapshotBranches(bool hide);
    void ShowHiddenBranches() { ShowHiddenBranches(true); }
    void HideHiddenBranches() { ShowHiddenBranches(false); }
    void HideSnapshotBranches() { HideSnapshotBranches(true); }
    void ShowSnapshotBranches() { HideSnapshotBranches(false); }
    bool IsShowingHiddenBranches() const;
    bool IsHidingSnapshotBranches() const;
    void ResetAllViews();

    // ---- refresh ----
    void SoftRefreshSelectedBranch();
    virtual void RefreshSelectedRepository();
    void SoftRefreshSelectedRepository();
    void RefreshThumbnailHeight(const CZQString& mainline);
    void RefreshView() override;

    // ---- panes and pages ----
    void ShowBranchTree();
    void HideBranchTree();
    virtual bool IsBranchTreeShown() const;
    void ShowFileDetailPane();
    void HideFileDetailPane();
    virtual bool IsFileDetailPaneShown() const;
    void SetThumbnailsView(bool thumbnails);
    // The file-list page stack shows its thumbnails page (false without one).
    virtual bool IsThumbnailsPageShown() const;
    // 0 the panes, 1 the spinner while the branch's tree loads.
    int GetShownPage() const;
    bool GetBranchTreeWindowWidth(int& width) const;
    bool GetRepoTreeWindowWidth(int& width) const;
    bool GetFileListPaneHeight(int& height) const;
    bool GetBranchTreeSortAscending() const;
    bool GetRepoTreeSortAscending() const;
    void ResizeFileListViewHeight(int height);
    void ResizeAllHeaders();
    void ResizeTopBarControls();
    void EnsureProperMinimumWidth();
    int GetRememberedBranchTreeWidth() const { return m_branchTreeWidthBeforeHide; }

    // ---- focus ----
    // Keyboard focus in the branch pane, the repository tree, and anywhere
    // in the file container (the file list and its details pane). While the
    // keyboard rests with the menus (the menu bar holding the keys after a
    // menu closed with Escape, the top-level mode's window of the menus
    // active) the pane that keeps this view's focus still has it, when this
    // is the window the menus act on: the commands act on the selection the
    // user sees.
    virtual bool BranchPaneHasFocus() const;
    virtual bool RepoTreeHasFocus() const;
    virtual bool FileContainerHasFocus() const;
    // The file container holds its window's focus, active or not: the keys
    // go to it when the window is active again.
    virtual bool FileContainerKeepsWindowFocus() const;
    bool SetFocusToBranch();
    bool SetFocusToRepo();
    // The focus to the pane that had it last (the repository tree when none
    // had it yet).
    void FocusTheLastPane();
    // Whether the focus fell where the panes, hidden while the branch
    // loaded, let it go: nowhere in the view, the branch box, or (while the
    // view is the main window's active document window) outside the view.
    bool FocusFellWhileLoading() const;
    // The pane (or a widget in it) has the keyboard focus, or keeps this
    // view's focus while the keyboard rests with the menus.
    bool PaneHasFocus(const QWidget* pane, bool within) const;
    bool SetFocusToFiles();
    void EnableFocusInBehavior();
    void DisableFocusInBehavior();
    bool HandleKeyPressEvent(QKeyEvent* event);

    // ---- status bar ----
    QLabel* GetLoginLabel() const { return m_loginLabel; }
    QLabel* GetSelectionLabel() const { return m_selectionLabel; }
    QLabel* GetWorkDirLabel() const { return m_workDirLabel; }
    // " Working Directory: " and the folder: "<none>" for none, whole below
    // 51 bytes, else its first 5 bytes, " ... " and its last 40.
    static QString WorkingDirectoryText(const CZQString& folder);

    // ---- menus ----
    CMOXPopupMenu* GetBranchTreeMenu() const { return m_branchMenu; }
    CMOXPopupMenu* GetRepoTreeMenu() const { return m_repoMenu; }
    CMOXPopupMenu* GetFileListMenu() const { return m_fileMenu; }
    QMenu* GetStateMenu() const { return m_stateMenu; }
    void RebuildCustomContextMenus();

    // ---- filter bar (CMOXSourceViewFilterBar.cpp) ----
    void UpdateFilterCombo(const CMOXNamedFilterList* list, const CZQString& selectName, bool forceApply);
    // The saved order of the connected server; kept as it was without one.
    void ReadFilterOrder();
    const QList<uint32_t>& GetFilterOrder() const { return m_filterOrder; }
    void SetFilterOrder(const QList<uint32_t>& order) { m_filterOrder = order; }
    void AppendAdvancedFindToComboBox(CMOXNamedFilter* filter);
    void RemoveAdvancedFindFromComboBox();
    // Trimmed; fewer than two double quotes are dropped, an enclosing pair
    // is taken off, anything else stays.
    static QString NormaliseSearchText(const QString& text);
    void UndoRecursiveSettingIfNeeded(bool branchChanged);

    // ---- drops and links (CMOXSourceViewDrops.cpp) ----
    // The local paths of a drop of URLs, each without one trailing "/", the
    // working directory's metadata file left out.
    static QStringList LocalPathsOfDrop(const QList<QUrl>& urls);
    // 0 nothing selected, 1 the branch only, 2 a repository, 3 a file, 4
    // deferred until the branch's tree has arrived.
    unsigned GotoHyperlinkAddress(const CZQString& link, bool goToLocationOnFailure, bool branchOnly,
                                  bool fetchSynchronously);
    bool HasPendingNavigation() const { return !m_pendingLink.IsEmpty(); }
    void UpdateThumbnailsViewOnBranchSelect();

signals:
    void signalCustomFieldDefinitionsChanged(const CMOXCustomFieldList* definitions);
    void signalGainedFocus();
    void signalLostFocus();
    void signalBranchSelectionChanged();
    void signalRepoSelectionChanged();
    void signalFileSelectionChanged();
    void signalBranchViewGainedFocus();
    void signalBranchViewLostFocus();
    void signalRepoViewGainedFocus();
    void signalRepoViewLostFocus();
    void signalFileViewGainedFocus();
    void signalFileViewLostFocus();
    // A drop of items of this branch accepted for sharing or moving, for
    // the main window's share and move dialogs (the list is borrowed for
    // the call).
    void signalShareDroppedItems(const CMOXFileList* items, const CMOXFileListObj* target);
    void signalMoveDroppedItems(bool loneRepository, const CMOXFileList* items, const CMOXFileListObj* target);

public slots:
    void slotBranchSelectionChanged();
    void slotFilterChanged(int index);
    void slotDoAdvancedFilter();
    void slotItemDoubleClicked();
    void slotEmptyViewsAndDisplayError(CmdStatus status);
    void slotResetViewsAndRemoveError();
    void slotUpdateStatusBarSelectionText();
    void slotUpdateStatusBarWorkingDirText();
    void slotUpdateStatusBarLoginText(const QString& text);
    void slotShowStatusBar(bool show);
    void slotContextMenuBranchTreeView(const QPoint& pos);
    void slotContextMenuRepoTreeView(const QPoint& pos);
    void slotContextMenuFileListView(const QPoint& pos);
    void slotResizeHeaders(int pos, int index);
    void slotResizeBranchViewHeader();
    void slotResizeRepoViewHeader();
    void slotComboTreeBranchExpanded(const QModelIndex& index);
    void slotComboTreeBranchCollapsed(const QModelIndex& index);
    void slotTreeViewBranchExpanded(const QModelIndex& index);
    void slotTreeViewBranchCollapsed(const QModelIndex& index);
    void slotFocusInViewEvent();
    void slotFocusInNormalEvent();
    void slotUpdateFilterCombo(const CMOXNamedFilterList* list);
    void slotRecursiveViewToggled(bool on);
    void slotSearchTextEntered(const QString& text);
    void slotDroppedData(const QMimeData* data, const CMOXFileListObj* target);
    void slotAboutToShowStateMenu();
    void slotStateChanged(int stateId);
    void slotEditSelectAll() override;
    void slotEditUnselectAll() override;
    void slotSetUpdatesEnabled(bool enabled);
    void show() override;

protected:
    // The face alone: no panes, no controller.
    CMOXSourceView(QWidget* parent, CMOXClientDoc* doc);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void InitializeCtrls(int branchTreeWidth, bool branchTreeSortAscending, int repoTreeWidth,
                         bool repoTreeSortAscending, int fileListPaneHeight);
    void BuildStatusBar();
    void BuildMenus();
    void ConnectFocusForwarding();
    void ConnectErrorsAndSelection();
    void ApplySplitterSizes(int branchTreeWidth, int repoTreeWidth, int fileListPaneHeight);
    // The repository tree as wide as its names need (its default width the
    // least, a third of the split the most), the file area the rest: once,
    // when the view first shows, unless the user or a saved layout sized it.
    void SplitRepoTreeFromFileList();
    void InitializeFilterBar();
    void SetFilterBarEnabled(bool enabled);
    void ShowPanesPage();
    void ApplyAppliedFilter();
    void DropLocalFiles(const QMimeData* data);
    void DropItems(const QMimeData* data, const CMOXFileListObj* target);
    void ConnectFocusIn(bool on);
    void RunTreeMenu(CMOXPopupMenu* menu, QWidget* tree, const QPoint& pos);
    bool IsActiveSourceView() const;

    MOXMainWindowHost* m_mainWindow = nullptr;
    std::unique_ptr<CMOXSourceViewController> m_controller;
    QLabel* m_loginLabel = nullptr;
    QLabel* m_selectionLabel = nullptr;
    QLabel* m_workDirLabel = nullptr;
    CMOXPopupMenu* m_branchMenu = nullptr;
    CMOXPopupMenu* m_repoMenu = nullptr;
    CMOXPopupMenu* m_fileMenu = nullptr;
    QMenu* m_stateMenu = nullptr;
    QSignalMapper* m_stateMapper = nullptr;
    bool m_focusReturning = false;
    CMOXSourceFileListViewEventFilter* m_fileListKeyFilter = nullptr;
    QList<QMetaObject::Connection> m_focusInConnections;
    // The main window's word that the server went or came back; let go at close.
    QList<QMetaObject::Connection> m_mainWindowServerConnections;

    // Filter bar.
    std::unique_ptr<CMOXNamedFilterList> m_filters;
    QList<uint32_t> m_filterOrder;

    int m_branchTreeWidthBeforeHide = 150;

    bool m_branchTreeSized = false;  // by the user, or by a saved layout
    bool m_repoTreeSized = false;    // by the user, or by a saved layout
    bool m_repoTreeSplit = false;    // its first split made, once shown
    QPointer<QAbstractItemModel> m_repoTreeNamesWatched;
    int m_topBarFixedWidth = -1;
    int m_centralMargins = -1;
    QHBoxLayout* m_topBarLayout = nullptr;
    bool m_inTopBarResize = false;
    bool m_refreshing = false;
    bool m_branchHadFocus = false;
    bool m_repoHadFocus = false;
    bool m_filesHadFocus = false;
    // Activated while its branch loaded, the window's focus went to the
    // first field Qt found (the panes hidden): the address field, say. The
    // next focus change after the activation is noted, and the focus still
    // there when the panes come back counts as fallen.
    bool m_awaitingActivationFocus = false;
    QPointer<QWidget> m_activationFocus;
    QMetaObject::Connection m_activationFocusWatch;

    CZQString m_pendingLink;
    CZQString m_pendingLinkBranch;
    bool m_pendingGoToLocation = false;
    bool m_pendingBranchOnly = false;
    CZQString m_pendingRepoPath;
    bool m_pendingRepoExpand = false;
    bool m_hasPendingRepo = false;
};
