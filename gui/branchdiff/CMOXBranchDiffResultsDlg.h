// CMOXBranchDiffResultsDlg: the modal window of a branch comparison. Two
// trees side by side show the same rows (each row as branch 1 and as branch
// 2 hold it) over one shared sort and filter proxy, and whatever the user
// does in one tree (selection, current row, expansion, scrolling, sorting,
// column moves, sizes and hidden columns) is mirrored in the other: each
// mirror slot disconnects the other tree's matching connection, acts, and
// reconnects, so nothing echoes back. Six check boxes choose the difference
// states shown, a status row counts the compared files per state, and a
// column of buttons carries the commands on the selected rows, each button
// enabled together with its action (UpdateButtonEnables). Commands that
// changed a branch fetch the comparison again and mark the branch changed
// for the opener. (Commands: CMOXBranchDiffResultsDlgCommands.cpp.)
#pragma once

#include <QModelIndex>
#include <QPoint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "records/structDiffReportOptions.h"

class CMOXActions;
class CMOXBranch;
class CMOXBranchDiffControllerModel;
class CMOXBranchDiffResultsList;
class CMOXBranchDiffResultsObj;
class CMOXBranchDiffTreeModel;
class CMOXBranchDiffTreeModelItem;
class CMOXBranchDiffTreeSortFilterModel;
class CMOXBranchDiffTreeView;
class MOXMainWindowHost;
class CMOXFileListObj;
class CMOXPopupMenu;
class CVRQDifferencesScrollBar;
class CZQFile;
class QAction;
class QCheckBox;
class QItemSelection;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QWidget;

class CMOXBranchDiffResultsDlg : public CMOXDialog {
    Q_OBJECT

public:
    // Branch 2 and the results become the window's; branch 1 stays the
    // caller's. Without a document window nothing is asked of the server.
    CMOXBranchDiffResultsDlg(MOXMainWindowHost* window, const CMOXBranch* branch1, const CMOXBranch* branch2,
                             const CZQString& repository, bool recursive, CMOXBranchDiffResultsList* results,
                             QWidget* parent);
    ~CMOXBranchDiffResultsDlg() override;

    int exec() override;
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    void UpdateDisplayCounters();
    void UpdateDisplayOfDiffMap();
    // The per-server default view: leading column segments, then the keys
    // "s1-" .. "s6-", "x-", "y-", "h-", "w-", each value ended by ";".
    void SetViewSettingsFromSaveFormat(const CZQString& text);
    void UpdateButtonEnables();
    void UpdateExpandCollapseButtonEnables();
    // The pending report file, the caller's from now on (null when none).
    CZQFile* StealDiffReportFile(short& fileType, bool& html);

    bool AllFilesAreSelected() const;
    void SelectAllItems();
    void SelectAllFiles();

    // The side whose tree the user works in: 0 none, 1 or 2.
    int GetFocusedSide() const { return m_focusedSide; }
    bool IsBranch1Changed() const { return m_branch1Changed; }
    bool IsBranch2Changed() const { return m_branch2Changed; }
    bool IsBranch1AncestorOf2() const { return m_branch1IsAncestor; }
    bool IsBranch2AncestorOf1() const { return m_branch2IsAncestor; }
    bool IsDirectParent() const { return m_directParent; }
    bool GetShowOption(int index) const { return m_show[index]; }
    CMOXActions* GetActions() const { return m_actions.get(); }
    CMOXPopupMenu* GetTreeMenu() const { return m_treeMenu; }
    QMenu* GetColumnMenu() const { return m_columnMenu; }
    CMOXBranchDiffTreeModel* GetTreeModel() const { return m_model; }
    CMOXBranchDiffTreeSortFilterModel* GetSortFilterModel() const { return m_sortFilter; }
    CMOXBranchDiffControllerModel* GetSideProxy(int side) const { return side == 2 ? m_side2 : m_side1; }
    const structDiffReportOptions& GetReportOptions() const { return m_reportOptions; }
    // The lines of the report for the items, padded as written (tests).
    static CZQString PaddedReportPath(const CZQString& path);

    // The form (names as the generated form's).
    QLabel* m_labelRepository = nullptr;
    QLineEdit* m_editRepository = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QSplitter* m_splitterMain = nullptr;
    QWidget* m_paneButtons = nullptr;
    QLabel* m_labelBranch1Pixmap = nullptr;
    QLabel* m_labelBranch1 = nullptr;
    CMOXBranchDiffTreeView* m_pBranchDiffTreeViewBranch1 = nullptr;
    QLabel* m_labelBranch2Pixmap = nullptr;
    QLabel* m_labelBranch2 = nullptr;
    CMOXBranchDiffTreeView* m_pBranchDiffTreeViewBranch2 = nullptr;
    QPushButton* m_buttonDifferences = nullptr;
    QPushButton* m_buttonDiffReport = nullptr;
    QPushButton* m_buttonView = nullptr;
    QPushButton* m_buttonHistory = nullptr;
    QPushButton* m_buttonProperties = nullptr;
    QPushButton* m_buttonRemove = nullptr;
    QPushButton* m_buttonRestore = nullptr;
    QPushButton* m_buttonRename = nullptr;
    QPushButton* m_buttonPromote = nullptr;
    QPushButton* m_buttonRebase = nullptr;
    QPushButton* m_buttonMergeTo2 = nullptr;
    QPushButton* m_buttonMergeTo1 = nullptr;
    QPushButton* m_buttonCopyTo2 = nullptr;
    QPushButton* m_buttonCopyTo1 = nullptr;
    QCheckBox* m_checkShowIdentical = nullptr;
    QCheckBox* m_checkShowChanged = nullptr;
    QCheckBox* m_checkShowMissing = nullptr;
    QCheckBox* m_checkShowRenamed = nullptr;
    QCheckBox* m_checkShowMoved = nullptr;
    QCheckBox* m_checkShowExcluded = nullptr;
    QPushButton* m_buttonExpandAll = nullptr;
    QPushButton* m_buttonCollapseAll = nullptr;
    QLabel* m_labelStatus = nullptr;
    QLabel* m_labelIdentical = nullptr;
    QLabel* m_labelChanged = nullptr;
    QLabel* m_labelMissing = nullptr;
    QLabel* m_labelRenamed = nullptr;
    QLabel* m_labelMoved = nullptr;
    QLabel* m_labelExcluded = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void RefreshResultsFromServer();

    void slotBranch1InFocus() { m_focusedSide = 1; }
    void slotBranch2InFocus() { m_focusedSide = 2; }
    void slotSelectionChangedBranch1(const QItemSelection& selected, const QItemSelection& deselected);
    void slotSelectionChangedBranch2(const QItemSelection& selected, const QItemSelection& deselected);
    void slotCurrentChangedBranch1(const QModelIndex& current, const QModelIndex& previous);
    void slotCurrentChangedBranch2(const QModelIndex& current, const QModelIndex& previous);
    void slotRepoExpandedBranch1(const QModelIndex& index);
    void slotRepoExpandedBranch2(const QModelIndex& index);
    void slotRepoCollapsedBranch1(const QModelIndex& index);
    void slotRepoCollapsedBranch2(const QModelIndex& index);
    void slotContentsMovingBranch1(int value);
    void slotContentsMovingBranch2(int value);
    void slotContentsMovingHorBranch1(int value);
    void slotContentsMovingHorBranch2(int value);
    void slotSortingChangedBranch1();
    void slotSortingChangedBranch2();
    void slotIndexChangeBranch1(int logical, int oldVisual, int newVisual);
    void slotIndexChangeBranch2(int logical, int oldVisual, int newVisual);
    void slotSizeChangeBranch1(int logical, int oldSize, int newSize);
    void slotSizeChangeBranch2(int logical, int oldSize, int newSize);
    void slotHeaderContextMenu(const QPoint& point);
    void slotHeaderActionClicked(QAction* action);
    void slotAboutToExpandRecursively(const QModelIndex& index);
    void slotFinishedExpandRecursivelyBranch1(const QModelIndex& index);
    void slotFinishedExpandRecursivelyBranch2(const QModelIndex& index);

    void slotBranchDiffExpandAll();
    void slotBranchDiffCollapseAll();
    void slotBranchDiffDifferences();
    void slotBranchDiffDiffReport();
    void slotBranchDiffView();
    void slotBranchDiffHistory();
    void slotBranchDiffProperties();
    void slotBranchDiffMergeTo1();
    void slotBranchDiffMergeTo2();
    void slotBranchDiffCopyTo1();
    void slotBranchDiffCopyTo2();
    void slotBranchDiffRemove();
    void slotBranchDiffRestore();
    void slotBranchDiffRename();
    void slotBranchDiffPromote();
    void slotBranchDiffRebase();
    void slotCancel();
    void slotContextMenuBranch1(const QPoint& point);
    void slotContextMenuBranch2(const QPoint& point);
    void slotShowFilesOptionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool HandleF5Refresh() override;

private:
    void BuildForm();
    void InitializeCtrls();
    void RelateBranches();
    void DisplayContextMenu(const QPoint& global);
    void HandleBranchDiffMerge();
    void HandleBranchDiffCopy();
    void PromoteOrRebase(bool promote);

    // Mirroring helpers: the index of the other tree for an index of tree
    // "from" (1 or 2).
    QModelIndex MapToOther(const QModelIndex& index, int from) const;
    CMOXBranchDiffTreeView* Tree(int side) const;
    void ConnectMirror(int side, bool on);
    void ConnectExpansion(bool on);
    void MirrorSelection(int from, const QItemSelection& selected, const QItemSelection& deselected);
    void MirrorExpansion(int from, const QModelIndex& index, bool expanded);
    void SortBy(int side);
    void ExpandBelow(int from, const QModelIndex& index);
    void SetBranchChanged(int side);

    // The command enabling of one item, or of several.
    bool CanDo(const CMOXFileListObj* object, const CMOXBranch* branch, uint32_t command) const;
    static bool IsWritable(const CMOXBranch* branch);
    // The selected items of tree 1, in order.
    std::vector<CMOXBranchDiffTreeModelItem*> SelectedItems(bool expandRepositories) const;
    const CMOXBranch* BranchOf(int side) const { return side == 1 ? m_branch1 : side == 2 ? m_branch2.get() : nullptr; }

    MOXMainWindowHost* m_window;
    const CMOXBranch* m_branch1;
    std::unique_ptr<CMOXBranch> m_branch2;
    CZQString m_repository;
    CZQString m_rootRepository;
    bool m_recursive;
    bool m_branch1Changed = false;
    bool m_branch2Changed = false;
    bool m_branch1IsAncestor = false;
    bool m_branch2IsAncestor = false;
    bool m_directParent = false;
    int m_focusedSide = 0;
    int m_headerMenuSide = 0;
    // Identical, changed, missing, renamed, moved, excluded.
    bool m_show[6] = {true, true, true, true, true, false};
    bool m_hideMissingOrRemovedInBoth = true;
    CVRQDifferencesScrollBar* m_scrollBar1 = nullptr;
    CVRQDifferencesScrollBar* m_scrollBar2 = nullptr;
    // The window's command group: this window owns the table and its commands.
    std::unique_ptr<CMOXActions> m_actions;
    CMOXPopupMenu* m_treeMenu = nullptr;
    QMenu* m_columnMenu = nullptr;
    structDiffReportOptions m_reportOptions;
    short m_lastReportFormat = 0;
    bool m_lastReportHtml = false;
    CZQFile* m_lastReportFile = nullptr;
    CMOXBranchDiffTreeModel* m_model = nullptr;
    CMOXBranchDiffTreeSortFilterModel* m_sortFilter = nullptr;
    CMOXBranchDiffControllerModel* m_side1 = nullptr;
    CMOXBranchDiffControllerModel* m_side2 = nullptr;
    bool m_refreshing = false;
    // Both trees' columns widened to their texts (no layout was saved, and
    // no divider taken since).
    bool m_fitColumns = false;
    void FitColumns();
};
