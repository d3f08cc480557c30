/*
 * Holds one mainline's branches as a tree of owning items, shows it through a sorting and
 * filtering proxy, and hands out copies of the checked branches. The controller passes a branch
 * list to the model, which moves the records into items and matches later lists to them by record
 * id. Marks and filter states live in the items; the proxy only reads the states, so a new state
 * shows once its filter is invalidated, as the controller does after applying a filter. Clicks,
 * the context menu and the controller all change marks in the model, which then emits
 * signalBranchSelectionChanged. Showing, selecting and expanding need a view registered with the
 * controller first.
 */
#include "gui/branchtree/CMOXBranchFilter.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <algorithm>
#include <functional>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"

// ---------------------------------------------------------------- item

CMOXBranchFilterModelItem::CMOXBranchFilterModelItem(CMOXBranchFilterModelItem* parent, CMOXBranch* branch)
    : m_parent(parent), m_branch(branch) {}

// The item owns its branch and its children, so deleting one item frees the whole subtree below
// it. The root's null branch is harmless to delete.
CMOXBranchFilterModelItem::~CMOXBranchFilterModelItem() {
    delete m_branch;
    clearChildList();
}

// A row out of range gives null, which the model's index() turns into an invalid index.
CMOXBranchFilterModelItem* CMOXBranchFilterModelItem::child(int row) const {
    return row >= 0 && row < childCount() ? m_children[static_cast<size_t>(row)] : nullptr;
}

// The row is searched for among the siblings on each call instead of being stored, so removing a
// sibling leaves no stale row numbers behind. The cost grows with the number of siblings.
int CMOXBranchFilterModelItem::row() const {
    if (!m_parent) return 0;
    const auto& siblings = m_parent->m_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Frees the child with its subtree and closes the gap, so later siblings move up one row. Callers
// that face a view must wrap this in beginRemoveRows and endRemoveRows, as removeRows does.
void CMOXBranchFilterModelItem::removeChildAtRow(int row) {
    if (row < 0 || row >= childCount()) return;
    delete m_children[static_cast<size_t>(row)];
    m_children.erase(m_children.begin() + row);
}

void CMOXBranchFilterModelItem::clearChildList() {
    while (!m_children.empty()) {
        delete m_children.back();
        m_children.pop_back();
    }
}

// Setting the branch the item already holds must do nothing, or the item would keep a pointer to a
// record it has just deleted.
void CMOXBranchFilterModelItem::SetMyMOXBranch(CMOXBranch* branch) {
    if (branch == m_branch) return;
    delete m_branch;
    m_branch = branch;
}

// Clearing the mark here, together with the state checks made before marks are set, keeps the rule
// that only items in state 0 are checked. Going back to state 0 does not bring an earlier mark
// back.
void CMOXBranchFilterModelItem::SetFilterState(int state) {
    m_filterState = state;
    if (state != 0) m_checked = false;
}

// A child in state 1 counts as visible, so a shown branch keeps its whole chain of ancestors from
// being hidden. A leaf gives true, as it has nothing below it to show.
bool CMOXBranchFilterModelItem::AllChildrenAreHidden() const {
    for (const CMOXBranchFilterModelItem* item : m_children)
        if (item->m_filterState != 2) return false;
    return true;
}

bool CMOXBranchFilterModelItem::setData(const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || m_filterState == 1) return false;
    // In state 2 the mark stays as it is, though the call still returns true.
    if (m_filterState == 0) m_checked = value.toInt() == Qt::Checked;
    return true;
}

// Items in state 1 or 2 keep their cleared mark but are still walked through, because items below
// them may be in state 0.
void CMOXBranchFilterModelItem::SetItemsCheckedRecursively(bool checked) {
    if (m_filterState == 0) m_checked = checked;
    for (CMOXBranchFilterModelItem* item : m_children) item->SetItemsCheckedRecursively(checked);
}

// ---------------------------------------------------------------- model

CMOXBranchFilterModel::CMOXBranchFilterModel(QObject* parent)
    : QAbstractItemModel(parent), m_root(new CMOXBranchFilterModelItem(nullptr, nullptr)) {}

// Deleting the root frees every item and every branch record the model took over, so pointers from
// GetBranchForIndex end here at the latest.
CMOXBranchFilterModel::~CMOXBranchFilterModel() { delete m_root; }

// The internal pointer is cast without a check of the model, so the index must come from this
// model. An index of the proxy has to go through mapToSource first.
CMOXBranchFilterModelItem* CMOXBranchFilterModel::ItemForIndex(const QModelIndex& index) {
    return index.isValid() ? static_cast<CMOXBranchFilterModelItem*>(index.internalPointer()) : nullptr;
}

// An invalid index stands for the invisible root, as is usual in Qt models, while an index of
// another model gives null. ItemForIndex differs in giving null for an invalid index.
CMOXBranchFilterModelItem* CMOXBranchFilterModel::ItemOf(const QModelIndex& index) const {
    if (!index.isValid()) return m_root;
    return index.model() == this ? ItemForIndex(index) : nullptr;
}

CMOXBranch* CMOXBranchFilterModel::GetBranchForIndex(const QModelIndex& index) {
    CMOXBranchFilterModelItem* item = ItemForIndex(index);
    return item ? item->GetMyMOXBranch() : nullptr;
}

// The root maps to an invalid index, which makes the mainline a top-level row and ends every climb
// through parent().
QModelIndex CMOXBranchFilterModel::IndexForItem(CMOXBranchFilterModelItem* item) const {
    if (!item || item == m_root) return QModelIndex();
    return createIndex(item->row(), 0, item);
}

// Each index carries its item's pointer, which parent(), data() and the other methods read back.
// The pointer holds only as long as the item lives.
QModelIndex CMOXBranchFilterModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return QModelIndex();
    CMOXBranchFilterModelItem* item = ItemOf(parent);
    CMOXBranchFilterModelItem* child = item ? item->child(row) : nullptr;
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex CMOXBranchFilterModel::parent(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) return QModelIndex();
    CMOXBranchFilterModelItem* item = ItemForIndex(index);
    return IndexForItem(item ? item->parentItem() : nullptr);
}

// Only column 0 has children. An invalid parent has column -1, so it passes this test and counts
// the root's rows.
int CMOXBranchFilterModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    CMOXBranchFilterModelItem* item = ItemOf(parent);
    return item ? item->childCount() : 0;
}

int CMOXBranchFilterModel::columnCount(const QModelIndex&) const { return 1; }

bool CMOXBranchFilterModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

// Exceptions are turned into an empty value here, since they must not travel through the Qt code
// that calls data().
QVariant CMOXBranchFilterModel::data(const QModelIndex& index, int role) const {
    try {
        CMOXBranchFilterModelItem* item = index.model() == this ? ItemForIndex(index) : nullptr;
        const CMOXBranch* branch = item ? item->GetMyMOXBranch() : nullptr;
        if (!branch) return QVariant();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return ToShownQString(branch->m_name);
        case Qt::ToolTipRole:
            // A name that looks like markup is shown as it stands.
            return EscapeTooltip(ToShownQString(branch->m_name));
        case Qt::DecorationRole:
            return CMOXBranchTreeModel::GetIconForBranch(*branch);
        case Qt::ForegroundRole:
            return item->GetFilterState() == 1 ? QColor(Qt::gray) : CMOXBranchTreeModel::GetTextColorForBranch(*branch);
        case Qt::CheckStateRole:
            // A greyed ancestor reads as unchecked, and GetCheckedBranchListFromProxy relies on
            // this role to pick its branches.
            return item->IsChecked() && item->GetFilterState() != 1 ? Qt::Checked : Qt::Unchecked;
        default:
            return QVariant();
        }
    } catch (...) {
        return QVariant();
    }
}

// Qt calls this when the user clicks a check box. The item takes the mark first; with enforcement
// on, the same mark is then sent through SetBranchChecked so that it spreads to ancestors or
// descendants.
bool CMOXBranchFilterModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    try {
        CMOXBranchFilterModelItem* item = index.model() == this ? ItemForIndex(index) : nullptr;
        if (!item || role != Qt::CheckStateRole || item->GetFilterState() == 1) return false;
        item->setData(value, role);
        // The inner call is told not to signal, so one click gives a single
        // signalBranchSelectionChanged. It emits dataChanged itself, which is why only the other
        // path does so here.
        if (m_enforce && item->GetMyMOXBranch())
            SetBranchChecked(item->GetMyMOXBranch()->GetDBRecordID(), item->IsChecked(), false);
        else
            emit dataChanged(index, index);
        emit signalBranchSelectionChanged();
        return true;
    } catch (...) {
        return false;
    }
}

QVariant CMOXBranchFilterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("Branches");
    return QVariant();
}

// An invalid parent is refused, so the top-level mainline row can't be removed.
// UpdateItemsRecursively depends on this refusal.
bool CMOXBranchFilterModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (!parent.isValid() || parent.model() != this || count <= 0) return false;
    CMOXBranchFilterModelItem* item = ItemForIndex(parent);
    if (!item || row < 0 || row + count > item->childCount()) return false;
    beginRemoveRows(parent, row, row + count - 1);
    // The same row is deleted each time because the rest move up. With row 2 and count 3, rows 2
    // to 4 are announced and row 2 is deleted three times.
    for (int i = 0; i < count; ++i) item->removeChildAtRow(row);
    endRemoveRows();
    return true;
}

Qt::ItemFlags CMOXBranchFilterModel::flags(const QModelIndex& index) const {
    CMOXBranchFilterModelItem* item = index.model() == this ? ItemForIndex(index) : nullptr;
    if (!item) return Qt::ItemIsEnabled;
    // A greyed ancestor can be neither selected nor checked; it is there only to hold the shown
    // branches below it.
    if (item->GetFilterState() == 1) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
}

// The first call builds the tree, and later calls first update or remove items and then add what
// is left. A null list or one without branches leaves the present tree as it is.
void CMOXBranchFilterModel::PopulateOrUpdateModel(CMOXBranchList*& list) {
    if (!list) return;
    // The branches leave the list in its order; what no item takes is deleted.
    Pending pending;
    // Positions in the branch list count from 1, so the last one equals GetCount().
    for (uint32_t i = 1; i <= list->GetCount(); ++i)
        if (CMOXBranch* branch = list->FetchMOXBranchAt(i)) pending.emplace_back(branch);
    list->Clear();
    delete list;
    list = nullptr;
    if (pending.empty()) return;
    if (m_root->childCount() == 0) {
        beginInsertRows(QModelIndex(), 0, 0);
        m_root->appendChild(new CMOXBranchFilterModelItem(m_root, pending.front().release()));
        // The released entry is now null and has to go, because UpdateItemsRecursively and its
        // search read every entry without a null check.
        pending.erase(pending.begin());
        endInsertRows();
        BuildBranchTreeRecursively(index(0, 0), pending);
        return;
    }
    // A refreshed list without the mainline keeps the mainline's item (the
    // top-level row cannot go) and its old record.
    const QModelIndex top = index(0, 0);
    UpdateItemsRecursively(top, pending);
    // What is still pending matched no surviving item. That covers new branches and also those
    // whose old item went away with a removed ancestor; the latter come back as new, unchecked
    // items if their parent is in the tree.
    if (!pending.empty()) BuildBranchTreeRecursively(top, pending);
}

// Attaches the pending branches whose parent id is this item's record id, then does the same for
// each child, so a child may come before its parent in the list. With records 1, 2 (parent 1), 3
// (parent 2) and 4 (parent 1), item 1 gets 2 and 4 as rows, and then 2 gets 3. Branches whose
// parent is not in the tree stay pending and are deleted by the caller.
void CMOXBranchFilterModel::BuildBranchTreeRecursively(const QModelIndex& parent, Pending& list) {
    CMOXBranchFilterModelItem* item = ItemOf(parent);
    if (!item || item == m_root || !item->GetMyMOXBranch()) return;
    const uint32_t id = item->GetMyMOXBranch()->GetDBRecordID();
    std::vector<size_t> found;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i].get() != item->GetMyMOXBranch() && list[i]->m_parentBranchID == id &&
            list[i]->GetDBRecordID() != id)
            found.push_back(i);
    // The matches are gathered first because beginInsertRows needs the exact row range before the
    // first item is added.
    if (!found.empty()) {
        const int first = item->childCount();
        beginInsertRows(parent, first, first + static_cast<int>(found.size()) - 1);
        for (size_t at : found) item->appendChild(new CMOXBranchFilterModelItem(item, list[at].release()));
        endInsertRows();
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
    // This loop also covers children that were there before, so a refresh can add branches at any
    // depth.
    for (int row = 0; row < item->childCount(); ++row) BuildBranchTreeRecursively(index(row, 0, parent), list);
}

// Returns false only when the item itself was removed. After that the item and the index are dead
// and must not be used.
bool CMOXBranchFilterModel::UpdateItemsRecursively(const QModelIndex& index, Pending& list) {
    CMOXBranchFilterModelItem* item = index.isValid() ? ItemOf(index) : nullptr;
    if (!item) return true;
    if (CMOXBranch* branch = item->GetMyMOXBranch()) {
        auto same = std::find_if(list.begin(), list.end(),
                                 [&](const std::unique_ptr<CMOXBranch>& b) { return b->GetDBRecordID() == branch->GetDBRecordID(); });
        if (same == list.end()) {
            const QModelIndex parent = index.parent();
            if (removeRows(index.row(), 1, parent)) return false;
            // The top-level row stays; its children are still looked at.
        } else {
            // The item stays and only its record is swapped, so its mark, filter state and
            // children survive the refresh. The old record is deleted here, which leaves the
            // branch pointer above dangling.
            item->SetMyMOXBranch(same->release());
            list.erase(same);
        }
    }
    for (int row = 0; row < item->childCount();) {
        // After a removal the next sibling has moved into this row, so the row number advances
        // only when the item stayed.
        if (UpdateItemsRecursively(this->index(row, 0, index), list)) ++row;
    }
    return true;
}

// Emits no signal, so the caller must invalidate the proxy's filter afterwards, as
// ApplyBranchFilter does.
void CMOXBranchFilterModel::ApplyFilter(const std::vector<uint32_t>& ids, bool withAncestors) {
    ApplyFilterRecursively(m_root, ids, withAncestors);
}

void CMOXBranchFilterModel::ApplyFilterRecursively(CMOXBranchFilterModelItem* item, const std::vector<uint32_t>& ids,
                                                   bool withAncestors) {
    // Children go first because the parent's state depends on their new states. For a chain 1, 2,
    // 3 with only 3 listed, 3 gets state 0; with ancestors wanted, 2 and then 1 get state 1,
    // otherwise both get state 2.
    for (int row = 0; row < item->childCount(); ++row) ApplyFilterRecursively(item->child(row), ids, withAncestors);
    const CMOXBranch* branch = item->GetMyMOXBranch();
    if (!branch) return;
    if (std::find(ids.begin(), ids.end(), branch->GetDBRecordID()) != ids.end()) {
        item->SetFilterState(0);
        return;
    }
    item->SetFilterState(withAncestors && !item->AllChildrenAreHidden() ? 1 : 2);
}

// Searches in pre-order and returns the first match, or an invalid index when the id is not in the
// tree.
QModelIndex CMOXBranchFilterModel::FindBranchModelIndexRecursively(const QModelIndex& index, uint32_t id) const {
    const CMOXBranch* branch = GetBranchForIndex(index);
    if (branch && branch->GetDBRecordID() == id) return index;
    for (int row = 0; row < rowCount(index); ++row) {
        const QModelIndex found = FindBranchModelIndexRecursively(this->index(row, 0, index), id);
        if (found.isValid()) return found;
    }
    return QModelIndex();
}

QModelIndex CMOXBranchFilterModel::GetModelIndexForBranchID(uint32_t id) const {
    const QModelIndex top = index(0, 0);
    return top.isValid() ? FindBranchModelIndexRecursively(top, id) : QModelIndex();
}

// For a chain 1, 2, 3 with enforcement on, checking 3 also checks 2 and 1, while clearing 2 also
// clears 3 and leaves 1 alone. An unknown id returns early and emits nothing, even when a signal
// was asked for.
void CMOXBranchFilterModel::SetBranchChecked(uint32_t id, bool checked, bool emitSignal) {
    const QModelIndex at = GetModelIndexForBranchID(id);
    CMOXBranchFilterModelItem* item = ItemForIndex(at);
    if (!item) return;
    if (item->GetFilterState() == 0) item->SetChecked(checked);
    emit dataChanged(at, at);
    if (m_enforce) {
        if (checked) {
            for (QModelIndex up = at.parent(); up.isValid(); up = up.parent()) {
                CMOXBranchFilterModelItem* ancestor = ItemForIndex(up);
                // A greyed ancestor is passed over without ending the climb, so ancestors in state
                // 0 above it still get their mark.
                if (ancestor->GetFilterState() == 0) ancestor->SetChecked(true);
                emit dataChanged(up, up);
            }
        } else {
            item->SetItemsCheckedRecursively(false);
            const QModelIndex top = index(0, 0);
            const int rows = rowCount(top);
            // A dataChanged range must lie under one parent, so the mainline's child rows and the
            // mainline itself are reported separately.
            if (rows > 0) emit dataChanged(index(0, 0, top), index(rows - 1, 0, top));
            emit dataChanged(top, top);
        }
    }
    if (emitSignal) emit signalBranchSelectionChanged();
}

// Climbs from the branch to the mainline and signals once at the end. With enforcement on,
// clearing ends up clearing the whole tree, because the climb reaches the mainline and clears
// everything below it.
void CMOXBranchFilterModel::SetBranchAndAncestorsChecked(uint32_t id, bool checked) {
    for (QModelIndex at = GetModelIndexForBranchID(id); at.isValid(); at = at.parent())
        if (const CMOXBranch* branch = GetBranchForIndex(at)) SetBranchChecked(branch->GetDBRecordID(), checked, false);
    emit signalBranchSelectionChanged();
}

void CMOXBranchFilterModel::SetBranchAndChildrenChecked(uint32_t id, bool checked) {
    const QModelIndex at = GetModelIndexForBranchID(id);
    CMOXBranchFilterModelItem* item = ItemForIndex(at);
    if (!item) return;
    // A layout change tells the views to refresh the whole tree, in place of one dataChanged per
    // item. No row moves, so existing indexes stay valid.
    emit layoutAboutToBeChanged();
    item->SetItemsCheckedRecursively(checked);
    // The subtree is already marked, so this call is for the ancestors. Clearing needs no such
    // step, since enforcement only spreads it downwards.
    if (m_enforce && checked) SetBranchChecked(id, true, false);
    emit layoutChanged();
    emit signalBranchSelectionChanged();
}

// The signal comes once after the whole list, so listeners don't react to each id.
void CMOXBranchFilterModel::SetBranchListChecked(const std::vector<uint32_t>& ids, bool checked) {
    for (uint32_t id : ids)
        if (id != CMOXBranch::kNoBranchID) SetBranchChecked(id, checked, false);
    emit signalBranchSelectionChanged();
}

// Only the mark is tested, which is enough because items outside state 0 have none. The clones
// keep the result independent of the model's later refreshes.
void CMOXBranchFilterModel::CollectChecked(CMOXBranchFilterModelItem* item, CMOXBranchList& out) const {
    if (item->GetMyMOXBranch() && item->IsChecked()) out.AddMOXBranchToList(item->GetMyMOXBranch()->Clone());
    for (int row = 0; row < item->childCount(); ++row) CollectChecked(item->child(row), out);
}

CMOXBranchList* CMOXBranchFilterModel::GetCheckedBranchList() const {
    auto* list = new CMOXBranchList;
    CollectChecked(m_root, *list);
    return list;
}

// ---------------------------------------------------------------- proxy

CMOXBranchFilterProxyModel::CMOXBranchFilterProxyModel(QObject* parent, CMOXTreeView* view,
                                                       CMOXBranchFilterModel* model)
    : CMOXSortFilterProxyModel(parent, view) {
    setSourceModel(model);
}

// The hidden flag and the snapshot type reject a row whatever its filter state, and the mark is
// left untouched. A checked branch can therefore be out of view yet still be in the model's
// GetCheckedBranchList.
bool CMOXBranchFilterProxyModel::filterAcceptsRow(int row, const QModelIndex& parent) const {
    if (!sourceModel()) return true;
    const QModelIndex source = sourceModel()->index(row, 0, parent);
    CMOXBranchFilterModelItem* item = CMOXBranchFilterModel::ItemForIndex(source);
    const CMOXBranch* branch = item ? item->GetMyMOXBranch() : nullptr;
    if (!branch) return true;
    if (!m_showHidden && (branch->m_flags & CMOXBranch::kFlagHidden)) return false;
    if (m_hideSnapshots && branch->m_type == 2) return false;
    return item->GetFilterState() != 2;
}

std::optional<int> CMOXBranchFilterProxyModel::CompareRows(int, const QModelIndex& left,
                                                            const QModelIndex& right) const {
    // Case-sensitive comparison goes by character code, so "Zeta" sorts before "alpha".
    const int c = QString::compare(left.data(Qt::DisplayRole).toString(), right.data(Qt::DisplayRole).toString(),
                                   Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---------------------------------------------------------------- view

CMOXBranchFilterTreeView::CMOXBranchFilterTreeView(QWidget* parent) : CMOXTreeView(parent, false) {
    InitializeCtrls();
}

CMOXBranchFilterTreeView::~CMOXBranchFilterTreeView() = default;

// The constructor calls this once. A second call would connect the signals again and build another
// menu.
void CMOXBranchFilterTreeView::InitializeCtrls() {
    connect(this, &QTreeView::expanded, this, &CMOXBranchFilterTreeView::slotResizeHeader);
    connect(this, &QTreeView::collapsed, this, &CMOXBranchFilterTreeView::slotResizeHeader);
    // Without this policy Qt would not emit customContextMenuRequested, and slotContextMenu would
    // not run.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CMOXBranchFilterTreeView::slotContextMenu);
    m_menu = new QMenu(this);
    m_selectRecursively = m_menu->addAction(QStringLiteral("Select Recursively"));
    m_clearRecursively = m_menu->addAction(QStringLiteral("Clear Recursively"));
    connect(m_selectRecursively, &QAction::triggered, this, &CMOXBranchFilterTreeView::slotSelectRecursively);
    connect(m_clearRecursively, &QAction::triggered, this, &CMOXBranchFilterTreeView::slotClearRecursively);
}

void CMOXBranchFilterTreeView::slotResizeHeader() { ResizeHeader(); }

bool CMOXBranchFilterTreeView::PrepareContextMenu() {
    if (!m_model || !m_proxy || !selectionModel()) return false;
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return false;
    // The selected rows are proxy indexes, so only children that pass the filter enable the
    // actions.
    const bool children = m_proxy->rowCount(rows.first()) > 0;
    m_selectRecursively->setEnabled(children);
    m_clearRecursively->setEnabled(children);
    return true;
}

void CMOXBranchFilterTreeView::slotContextMenu(const QPoint& position) {
    if (!PrepareContextMenu()) return;
    // In a scroll area the position is relative to the viewport, not to the view's outer frame.
    m_menu->exec(viewport()->mapToGlobal(position));
}

void CMOXBranchFilterTreeView::CheckRecursively(bool checked) {
    if (!m_model || !m_proxy || !selectionModel()) return;
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    // The proxy index is mapped to the source first because GetBranchForIndex reads the model's
    // own item pointer. The marking then runs on the model, so branches in state 0 that the proxy
    // keeps out of view are marked too.
    const CMOXBranch* branch = CMOXBranchFilterModel::GetBranchForIndex(m_proxy->mapToSource(rows.first()));
    if (branch && branch->GetDBRecordID() != CMOXBranch::kNoBranchID)
        m_model->SetBranchAndChildrenChecked(branch->GetDBRecordID(), checked);
}

void CMOXBranchFilterTreeView::slotSelectRecursively() { CheckRecursively(true); }
void CMOXBranchFilterTreeView::slotClearRecursively() { CheckRecursively(false); }

// The base class handles the change first, so listeners to signalViewResorted are told afterwards.
void CMOXBranchFilterTreeView::slotSortIndicatorChanged(int column, Qt::SortOrder order) {
    CMOXTreeView::slotSortIndicatorChanged(column, order);
    emit signalViewResorted();
}

// ---------------------------------------------------------------- controller

CMOXBranchFilterController::CMOXBranchFilterController() = default;
CMOXBranchFilterController::~CMOXBranchFilterController() {
    // The proxy belongs to the view; it must not outlive the model unnoticed.
    if (m_proxy) m_proxy->setSourceModel(nullptr);
}

void CMOXBranchFilterController::RegisterBranchFilterView(CMOXBranchFilterTreeView* view) {
    // A set m_proxy doubles as the sign that a view is already registered.
    if (!view || m_proxy) return;
    m_view = view;
    m_proxy = new CMOXBranchFilterProxyModel(view, view, &m_model);
    // The indicator is set before sorting is enabled, because setSortingEnabled sorts at once by
    // the indicator's current column and order.
    view->header()->setSortIndicator(0, Qt::AscendingOrder);
    view->header()->setSortIndicatorShown(true);
    view->setSortingEnabled(true);
    view->setModel(m_proxy);
    view->SetModels(&m_model, m_proxy);
}

// The change runs even when no view is registered, so the model can be filled beforehand. Mark
// changes pass false for refilter, as marks affect neither the order nor the filter.
template <typename F>
void CMOXBranchFilterController::Framed(F change, bool refilter) {
    if (m_view) m_view->setUpdatesEnabled(false);
    change();
    if (m_proxy && refilter) {
        m_proxy->Sort();
        m_proxy->InvalidateFilter();
    }
    if (m_view) {
        m_view->setUpdatesEnabled(true);
        m_view->ResizeHeader();
    }
}

void CMOXBranchFilterController::PopulateOrUpdateModel(CMOXBranchList*& list) {
    if (!list) return;
    Framed([&] { m_model.PopulateOrUpdateModel(list); }, true);
}

void CMOXBranchFilterController::ApplyBranchFilter(const std::vector<uint32_t>& ids, bool withAncestors) {
    Framed([&] { m_model.ApplyFilter(ids, withAncestors); }, true);
}

void CMOXBranchFilterController::SetBranchChecked(uint32_t id, bool checked) {
    m_model.SetBranchChecked(id, checked, true);
}

void CMOXBranchFilterController::SetBranchAndAncestorsChecked(uint32_t id, bool checked) {
    Framed([&] { m_model.SetBranchAndAncestorsChecked(id, checked); }, false);
}

void CMOXBranchFilterController::SetBranchListChecked(const std::vector<uint32_t>& ids, bool checked) {
    Framed([&] { m_model.SetBranchListChecked(ids, checked); }, false);
}

// A branch that is unknown or filtered out maps to an invalid proxy index, and the current
// selection then stays.
void CMOXBranchFilterController::SelectBranch(uint32_t id) {
    if (!m_view || !m_proxy || !m_view->selectionModel()) return;
    const QModelIndex at = m_proxy->mapFromSource(m_model.GetModelIndexForBranchID(id));
    if (!at.isValid()) return;
    m_view->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CMOXBranchFilterController::ExpandMainline() {
    if (!m_view || !m_proxy) return;
    const QModelIndex at = m_proxy->mapFromSource(m_model.GetModelIndexForBranchID(CMOXBranch::kMainlineRecordID));
    if (at.isValid()) m_view->expand(at);
}

CMOXBranchList* CMOXBranchFilterController::GetCheckedBranchList() const { return m_model.GetCheckedBranchList(); }

// Lists only checked branches that the proxy shows, parents before children and siblings in the
// view's sort order. Without a registered view the list is empty, not null, and the caller owns it
// in either case.
CMOXBranchList* CMOXBranchFilterController::GetCheckedBranchListFromProxy() const {
    auto* list = new CMOXBranchList;
    if (!m_proxy) return list;
    // A std::function is used so that the lambda can call itself by name.
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < m_proxy->rowCount(parent); ++row) {
            const QModelIndex at = m_proxy->index(row, 0, parent);
            const QModelIndex source = m_proxy->mapToSource(at);
            if (source.data(Qt::CheckStateRole).toInt() == Qt::Checked)
                if (const CMOXBranch* branch = CMOXBranchFilterModel::GetBranchForIndex(source))
                    list->AddMOXBranchToList(branch->Clone());
            walk(at);
        }
    };
    walk(QModelIndex());
    return list;
}

// The setting is kept in the proxy, so a call before a view is registered has no effect and is not
// remembered.
void CMOXBranchFilterController::ShowHiddenBranches(bool show) {
    if (!m_proxy) return;
    m_proxy->SetShowHiddenBranches(show);
    m_proxy->InvalidateFilter();
}

void CMOXBranchFilterController::HideSnapshotBranches(bool hide) {
    if (!m_proxy) return;
    m_proxy->SetHideSnapshotBranches(hide);
    // The setter only stores the flag; invalidating the filter makes the proxy test its rows
    // again.
    m_proxy->InvalidateFilter();
}
