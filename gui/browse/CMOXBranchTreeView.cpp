/*
 * Forwards selection, filter and lookup calls to a view controller that it does not own, testing
 * for null before use. Its own behaviour is in collapsing: the collapsed signal leads to
 * slotCollapsed, which moves the selection up when the selected branch lay below the collapsed
 * one. That connection is made when a controller is adopted and kept in a member, so that
 * ComboBoxTreeViewCollapsed can suspend it.
 */
#include "gui/browse/CMOXBranchTreeView.h"

#include <QHeaderView>
#include <memory>

#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "records/CMOXBranch.h"

CMOXBranchTreeView::CMOXBranchTreeView(QWidget* parent, CMOXCommonBranchRepoFileViewController* controller,
                                       CMOXBranchTreeSortFilterModel* proxy)
    : CMOXTreeView(parent, false) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemsExpandable(true);
    setRootIsDecorated(true);
    setDragEnabled(false);
    setAcceptDrops(false);
    setDropIndicatorShown(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setSectionsMovable(false);
    // A null controller is fine here; the view then waits for a later SetViewController call, as
    // in the picker dialogs.
    SetViewController(controller, proxy);
}

void CMOXBranchTreeView::SetViewController(CMOXCommonBranchRepoFileViewController* controller,
                                           CMOXBranchTreeSortFilterModel*) {
    // Turning a second controller away also keeps ConnectCollapsed from running twice, which would
    // leave an earlier connection that m_collapsedConnection no longer refers to.
    if (!controller || m_controller) return;
    m_controller = controller;
    ConnectCollapsed();
}

void CMOXBranchTreeView::ConnectCollapsed() {
    m_collapsedConnection = connect(this, &QTreeView::collapsed, this, &CMOXBranchTreeView::slotCollapsed);
}

void CMOXBranchTreeView::CollapseAllBranches() {
    if (m_controller) m_controller->CollapseAllBranches();
}

bool CMOXBranchTreeView::IsSelectedBranchTheOnlyVisibleBranchForTheMainline() const {
    return m_controller && m_controller->IsSelectedBranchTheOnlyVisibleBranchForTheMainline();
}

void CMOXBranchTreeView::slotBranchComboBoxSelectionChanged(const QModelIndex& index) {
    SelectItemAndEnsureVisible(index);
}

bool CMOXBranchTreeView::SetSelectedBranch(const CMOXBranch* branch) {
    if (!m_controller || !branch) return false;
    // A child branch is looked up together with its mainline, while a mainline counts as its own.
    // A branch "fix" on "main" is asked for as fix, main, and the mainline itself as main, main.
    if (!branch->IsMainline() && !branch->m_rootRepositoryPath.IsEmpty())
        return m_controller->SetSelectedBranch(branch->m_name, branch->GetMainlineName(), true, false);
    return m_controller->SetSelectedBranch(branch->m_name, branch->m_name, true, false);
}

bool CMOXBranchTreeView::SetSelectedBranch(const CZQString& name, const CZQString& mainline, bool force) {
    return m_controller && m_controller->SetSelectedBranch(name, mainline, force, false);
}

bool CMOXBranchTreeView::SetSelectedBranchToMainlineOfBranch(const CMOXBranch* branch) {
    if (!m_controller || !branch) return false;
    if (!branch->IsMainline()) {
        const CZQString mainline = branch->GetMainlineName();
        return m_controller->SetSelectedBranch(mainline, mainline, true, false);
    }
    return m_controller->SetSelectedBranch(branch->m_name, branch->m_name, true, false);
}

void CMOXBranchTreeView::SetDefaultBranchSelection() {
    if (m_controller) m_controller->SetSelectedBranchToDefault();
}

CMOXBranch* CMOXBranchTreeView::GetSelectedBranch() const {
    return m_controller ? m_controller->GetSelectedBranch() : nullptr;
}

CMOXBranch* CMOXBranchTreeView::GetCachedSelectedBranch() const {
    // Unlike GetSelectedBranch, this gives a new empty record instead of null when there is no
    // controller. The caller frees the result in both cases.
    return m_controller ? m_controller->GetCachedSelectedBranch() : new CMOXBranch;
}

CMOXBranch* CMOXBranchTreeView::GetParentOfSelectedBranch() const {
    return m_controller ? m_controller->GetSelectedBranchParent() : nullptr;
}

CZQString CMOXBranchTreeView::GetMainlineNameForSelectedBranch() const {
    std::unique_ptr<CMOXBranch> selected(GetSelectedBranch());
    return selected ? selected->GetMainlineName() : CZQString();
}

void CMOXBranchTreeView::ShowHiddenBranches(bool show) {
    if (!m_controller) return;
    m_controller->SetBranchTreeViewFilterShowHiddenBranches(show);
    if (show) Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

bool CMOXBranchTreeView::IsShowingHiddenBranches() const {
    return m_controller && m_controller->IsBranchTreeViewFilterShowingHiddenBranches();
}

void CMOXBranchTreeView::HideSnapshotBranches(bool hide) {
    if (!m_controller) return;
    m_controller->SetBranchTreeViewFilterHideSnapshotBranches(hide);
    // The flag works the other way round from ShowHiddenBranches: false is the case that brings
    // rows back, so false is the one that sorts.
    if (!hide) Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

bool CMOXBranchTreeView::IsHidingSnapshotBranches() const {
    return m_controller && m_controller->IsBranchTreeViewFilterHidingSnapshotBranches();
}

Qt::SortOrder CMOXBranchTreeView::GetCurrentSortOrder() const {
    return m_controller ? m_controller->GetBranchTreeViewFilterSortOrder() : Qt::AscendingOrder;
}

void CMOXBranchTreeView::ComboBoxTreeViewCollapsed(const QModelIndex& index) {
    // The state is read before disconnecting, because the handle tests false afterwards. A view
    // without a controller has no connection, and must not gain one here.
    const bool connected = static_cast<bool>(m_collapsedConnection);
    if (connected) disconnect(m_collapsedConnection);
    collapse(index);
    if (connected) ConnectCollapsed();
}

void CMOXBranchTreeView::slotCollapsed(const QModelIndex& index) {
    if (!m_controller) return;
    std::unique_ptr<CMOXBranch> selected(m_controller->GetCachedSelectedBranch());
    // The selected branch is looked up as a proxy index so that it can be compared with the
    // signal's index. Nothing happens if the branch has no row, or if the collapsed row is not
    // above it.
    const QModelIndex selectedIndex = m_controller->GetBranchProxyIndexForBranch(selected.get());
    if (!selectedIndex.isValid() || !index.isValid()) return;
    if (!CMOXCommonBranchRepoFileViewController::IsIndexChildOfIndex(selectedIndex, index)) return;
    // The order matters: collapsing last leaves the branch closed even if selecting it and
    // bringing it into view opened it again.
    SelectItemAndEnsureVisible(index);
    collapse(index);
}

void CMOXBranchTreeView::SoftRefreshSelectedBranch() {
    if (m_controller) m_controller->SoftRefreshSelectedBranch();
}
