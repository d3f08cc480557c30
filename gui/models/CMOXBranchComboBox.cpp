/*
 * Drives the tree inside a combo box and passes branch selection on to a view controller. Calls
 * that name a branch go to m_controller, while calls that take a model index act straight on the
 * tree from GetTree(). ConnectTreeSelection is the one switch between the tree's selection and the
 * box; SaveState turns it off, and RestoreState must follow or the box stops following the tree.
 */
#include "gui/models/CMOXBranchComboBox.h"

#include <QKeyEvent>
#include <QItemSelectionModel>
#include <memory>

#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "records/CMOXBranch.h"

CMOXBranchComboBox::CMOXBranchComboBox(QWidget* parent) : CMOXHierarchicalComboBox(parent) {}

CMOXBranchComboBox::~CMOXBranchComboBox() = default;

void CMOXBranchComboBox::SetViewController(CMOXCommonBranchRepoFileViewController* controller) {
    // The first non-null controller stays; a later call changes nothing. The box does not delete
    // it, so it must stay alive as long as the box is used.
    if (controller && !m_controller) m_controller = controller;
}

void CMOXBranchComboBox::SetModel(QSortFilterProxyModel* proxy) {
    CMOXHierarchicalComboBox::SetModel(proxy);
    if (!GetTree()) return;
    // The unique connections let SetModel run again on the same tree without a signal being
    // emitted twice for one expansion.
    connect(GetTree(), &QTreeView::expanded, this, &CMOXBranchComboBox::signalBranchExpanded, Qt::UniqueConnection);
    connect(GetTree(), &QTreeView::collapsed, this, &CMOXBranchComboBox::signalBranchCollapsed, Qt::UniqueConnection);
}

// The index must belong to the tree's own model. False means that nothing was selected.
bool CMOXBranchComboBox::SetSelectedModelIndex(const QModelIndex& index, bool expand) {
    CMOXTreeViewForComboBox* tree = GetTree();
    if (!tree || !tree->model() || !index.isValid()) return false;
    tree->SelectItemAndEnsureVisible(index);
    if (expand) tree->expand(index);
    return true;
}

bool CMOXBranchComboBox::SetSelectedBranch(const CZQString& name, const CZQString& mainline, bool force,
                                           bool expand) {
    return m_controller && m_controller->SetSelectedBranch(name, mainline, force, expand);
}

bool CMOXBranchComboBox::SetSelectedBranchToParentOfBranch(const CZQString& name, const CZQString& mainline,
                                                           bool force, bool expand) {
    return m_controller && m_controller->SetSelectedBranchToParentOfBranch(name, mainline, force, expand);
}

bool CMOXBranchComboBox::SetSelectedMainlineByUUID(const CZQString& uuid) {
    return m_controller && m_controller->SetSelectedBranchToMainlineByUUID(uuid);
}

CMOXBranch* CMOXBranchComboBox::GetSelectedBranch() const {
    return m_controller ? m_controller->GetSelectedBranch() : nullptr;
}

void CMOXBranchComboBox::ConnectTreeSelection(bool on) {
    CMOXTreeViewForComboBox* tree = GetTree();
    // The connection hangs on the selection model and not on the tree, so there is nothing to
    // switch until the tree has one.
    if (!tree || !tree->selectionModel()) return;
    if (on)
        connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CMOXHierarchicalComboBox::slotSelectionChanged, Qt::UniqueConnection);
    else
        disconnect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   &CMOXHierarchicalComboBox::slotSelectionChanged);
}

// The flat proxy maps the current row afresh on every request, so the update
// only has to keep the drop-down's selection changes away from the box.
void CMOXBranchComboBox::SaveState() { ConnectTreeSelection(false); }

void CMOXBranchComboBox::RestoreState() {
    // Invalidated while the link is still off, so that selection changes during the remapping do
    // not reach the box.
    if (GetFlatModel()) GetFlatModel()->invalidate();
    ConnectTreeSelection(true);
}

void CMOXBranchComboBox::SetItemSelectionModel(QItemSelectionModel* selection) {
    CMOXTreeViewForComboBox* tree = GetTree();
    if (!tree || !selection) return;
    // The old selection model must be let go before the swap: ConnectTreeSelection finds only the
    // tree's current one, and the old one would stay connected.
    ConnectTreeSelection(false);
    tree->setSelectionModel(selection);
    ConnectTreeSelection(true);
}

void CMOXBranchComboBox::SetShowMainlinesOnly() {
    // Takes away the expand controls of the top-level rows; no row is filtered out here.
    if (GetTree()) GetTree()->setRootIsDecorated(false);
}

void CMOXBranchComboBox::ScrollToCurrentBranch() {
    if (GetTree()) GetTree()->scrollTo(GetTree()->currentIndex(), QAbstractItemView::PositionAtTop);
}

void CMOXBranchComboBox::EnsureSelectionIsCurrent() {
    CMOXTreeViewForComboBox* tree = GetTree();
    if (!m_controller || !tree || !tree->model()) return;
    // The controller hands over a branch that is freed here. If it has no row in the proxy, the
    // tree's selection stays as it is.
    std::unique_ptr<CMOXBranch> cached(m_controller->GetCachedSelectedBranch());
    const QModelIndex index = m_controller->GetBranchProxyIndexForBranch(cached.get());
    if (index.isValid()) tree->SelectItemAndEnsureVisible(index);
}

void CMOXBranchComboBox::showPopup() {
    ScrollToCurrentBranch();
    CMOXHierarchicalComboBox::showPopup();
}

void CMOXBranchComboBox::keyPressEvent(QKeyEvent* event) {
    // A closed combo box would otherwise change its current row on keys such as Down, and so
    // switch the branch unseen.
    if (!IsPopupShown() && event->key() != Qt::Key_F4 && event->key() != Qt::Key_Space) {
        event->ignore();
        return;
    }
    CMOXHierarchicalComboBox::keyPressEvent(event);
}

void CMOXBranchComboBox::ExpandBranch(const QModelIndex& index) {
    if (GetTree()) GetTree()->expand(index);
}

void CMOXBranchComboBox::CollapseBranch(const QModelIndex& index) {
    if (GetTree()) GetTree()->collapse(index);
}

bool CMOXBranchComboBox::isExpanded(const QModelIndex& index) const {
    return GetTree() && GetTree()->isExpanded(index);
}

QModelIndex CMOXBranchComboBox::indexBelow(const QModelIndex& index) const {
    return GetTree() ? GetTree()->indexBelow(index) : QModelIndex();
}
