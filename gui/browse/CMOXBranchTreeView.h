// CMOXBranchTreeView: the tree of branches of a browsing window or a dialog.
// Selection, lookup and filtering belong to the view controller that adopts
// the view; the view forwards to it and, until it has one, answers null,
// false or an empty record and does nothing. The controller is given once
// and never changes. Collapsing a branch above the selected one moves the
// selection to the collapsed branch.
#pragma once

#include <QMetaObject>
#include <QModelIndex>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/CMOXTreeView.h"

class CMOXBranch;
class CMOXBranchTreeSortFilterModel;
class CMOXCommonBranchRepoFileViewController;

class CMOXBranchTreeView : public CMOXTreeView {
    Q_OBJECT

public:
    // The proxy is the controller's business; the view does not use it.
    CMOXBranchTreeView(QWidget* parent, CMOXCommonBranchRepoFileViewController* controller,
                       CMOXBranchTreeSortFilterModel* proxy);

    // Takes the controller when one is given and none is set yet.
    void SetViewController(CMOXCommonBranchRepoFileViewController* controller, CMOXBranchTreeSortFilterModel* proxy);
    CMOXCommonBranchRepoFileViewController* GetViewController() const { return m_controller; }
    void ViewIsClosed() {}

    void CollapseAllBranches();
    bool IsSelectedBranchTheOnlyVisibleBranchForTheMainline() const;
    // The mainline's own record (record id 0) or one without a repository
    // path is looked up by its own name as mainline.
    bool SetSelectedBranch(const CMOXBranch* branch);
    bool SetSelectedBranch(const CZQString& name, const CZQString& mainline, bool force);
    bool SetSelectedBranchToMainlineOfBranch(const CMOXBranch* branch);
    void SetDefaultBranchSelection();
    // Copies the caller frees.
    CMOXBranch* GetSelectedBranch() const;
    CMOXBranch* GetCachedSelectedBranch() const;
    CMOXBranch* GetParentOfSelectedBranch() const;
    CZQString GetMainlineNameForSelectedBranch() const;
    // Showing hidden and un-hiding snapshot branches re-sort the view.
    void ShowHiddenBranches(bool show);
    bool IsShowingHiddenBranches() const;
    void HideSnapshotBranches(bool hide);
    bool IsHidingSnapshotBranches() const;
    Qt::SortOrder GetCurrentSortOrder() const;
    // Collapses index without moving the selection (a collapse made in a
    // branch combo box's drop-down).
    void ComboBoxTreeViewCollapsed(const QModelIndex& index);
    void SoftRefreshSelectedBranch();

public slots:
    void slotBranchComboBoxSelectionChanged(const QModelIndex& index);
    void slotCollapsed(const QModelIndex& index);

private:
    void ConnectCollapsed();

    CMOXCommonBranchRepoFileViewController* m_controller = nullptr;
    QMetaObject::Connection m_collapsedConnection;
};
