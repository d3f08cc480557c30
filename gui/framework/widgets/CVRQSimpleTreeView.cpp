/*
 * Runs a tree view that carries its own controller, model and sorting and filtering proxy, and
 * speaks to callers in row items instead of indexes. Items become proxy indexes and back in two
 * translation methods, and the selection, expansion and current-row helpers go through them, so a
 * row the proxy filters out is quietly passed over. Sort keys live in the sort header: a header
 * click or a Sort call changes them there, and the proxy reads them back through its overridden
 * getters. Searches and selection queries walk the rows in display order. Moving a row takes it
 * out of the model and inserts it again, which is allowed only while sorting is off.
 */
#include "gui/framework/widgets/CVRQSimpleTreeView.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/VRQTreeViewUtils.h"

// ---- the simple proxy ----

CVRQSimpleTreeViewSortFilterProxyModel::CVRQSimpleTreeViewSortFilterProxyModel(CVRQAbstractModel* source,
                                                                               CVRQSimpleTreeView* view)
    : CVRQTreeViewSortFilterProxyModel(view, source, view), m_simpleView(view) {}

// The keys are read from the header at each call and never cached, so the proxy can't fall out of
// step with it. The QPointer reads null once the view is gone, and then the base class answers.
// With a plain QHeaderView the sort indicator stands in for the primary key.
int CVRQSimpleTreeViewSortFilterProxyModel::GetPrimarySortCol() const {
    if (!m_simpleView) return CVRQTreeViewSortFilterProxyModel::GetPrimarySortCol();
    if (CVRQCustSortHeaderView* header = m_simpleView->GetSortHeader()) return header->m_primarySortCol;
    if (QHeaderView* header = m_simpleView->header()) return header->sortIndicatorSection();
    return CVRQTreeViewSortFilterProxyModel::GetPrimarySortCol();
}

Qt::SortOrder CVRQSimpleTreeViewSortFilterProxyModel::GetPrimarySortOrder() const {
    if (!m_simpleView) return CVRQTreeViewSortFilterProxyModel::GetPrimarySortOrder();
    if (CVRQCustSortHeaderView* header = m_simpleView->GetSortHeader()) return header->m_primarySortOrder;
    if (QHeaderView* header = m_simpleView->header()) return header->sortIndicatorOrder();
    return CVRQTreeViewSortFilterProxyModel::GetPrimarySortOrder();
}

// A plain QHeaderView has only one indicator, so without the sort header there is no secondary
// key: -1 as the column.
int CVRQSimpleTreeViewSortFilterProxyModel::GetSecondarySortCol() const {
    if (!m_simpleView) return CVRQTreeViewSortFilterProxyModel::GetSecondarySortCol();
    CVRQCustSortHeaderView* header = m_simpleView->GetSortHeader();
    return header ? header->m_secondarySortCol : -1;
}

Qt::SortOrder CVRQSimpleTreeViewSortFilterProxyModel::GetSecondarySortOrder() const {
    if (!m_simpleView) return CVRQTreeViewSortFilterProxyModel::GetSecondarySortOrder();
    CVRQCustSortHeaderView* header = m_simpleView->GetSortHeader();
    return header ? header->m_secondarySortOrder : Qt::AscendingOrder;
}

// ---- construction and sorting ----

CVRQSimpleTreeView::CVRQSimpleTreeView(QWidget* parent) : QTreeView(parent), m_controller(this) {
    // The controller was built in the initializer list, before this header exists. m_sortHeader is
    // declared ahead of m_controller, so it already holds null by then and the proxy's getters can
    // test it. Keep that declaration order.
    m_sortHeader = new CVRQCustSortHeaderView(this, "CVRQCustSortHeaderView");
    m_sortHeader->SetPrimarySortCol(0);
    m_sortHeader->m_primarySortOrder = Qt::AscendingOrder;
    m_sortHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_sortHeader->setStretchLastSection(true);
    setHeader(m_sortHeader);
    setSortingEnabled(true);
    // Turning sorting on sorts by Qt's default indicator (descending): sort
    // again by the header's own keys.
    Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // Qt's proxy drops a sort column the model does not have yet: columns
    // are added after construction, so sort again as each one arrives.
    connect(&GetModel(), &QAbstractItemModel::columnsInserted, this,
            [this]() { Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder); });
    // The view does not take ownership of a delegate; the parent passed here is what deletes it.
    setItemDelegate(new CVRQSimpleTreeViewItemDelegate(this));
    horizontalScrollBar()->setSingleStep(10);
}

// The body runs before the members are destroyed, so the view lets go of the proxy while
// m_controller and its model still exist. setModel deletes nothing; the proxy goes later with the
// view's other children.
CVRQSimpleTreeView::~CVRQSimpleTreeView() {
    // The proxy is a child of the view and outlives the controller's model.
    setModel(nullptr);
}

// Replaces Qt's own reaction to a changed indicator with slotSortIndicatorChanged. Left connected,
// QTreeView would also sort by the clicked section itself, knowing nothing of a secondary key. The
// slot is private to Qt, hence the string form of the disconnect.
void CVRQSimpleTreeView::RewireSortSignal(QHeaderView* header) {
    if (!header) return;
    disconnect(header, SIGNAL(sortIndicatorChanged(int, Qt::SortOrder)), this,
               SLOT(_q_sortIndicatorChanged(int, Qt::SortOrder)));
    // The unique connection keeps a second call for the same header from running the slot twice
    // per signal.
    connect(header, &QHeaderView::sortIndicatorChanged, this, &CVRQSimpleTreeView::slotSortIndicatorChanged,
            Qt::UniqueConnection);
}

// The QTreeView method is not virtual, so this version runs only when called through the derived
// type. With a plain header m_sortHeader becomes null: Sort and the click slot then return at
// once.
void CVRQSimpleTreeView::setHeader(QHeaderView* newHeader) {
    QTreeView::setHeader(newHeader);
    // A replaced sort header is deleted by the view: the field follows it.
    if (m_sortHeader && newHeader != m_sortHeader) m_sortHeader = qobject_cast<CVRQCustSortHeaderView*>(newHeader);
    // Must follow the base call, which applies the sorting state to the new header and thereby
    // connects Qt's slot again.
    RewireSortSignal(newHeader);
}

// Each enabling makes the base class connect its private slot anew, so it is cut off again
// afterwards. The view's own slot stays connected from setHeader.
void CVRQSimpleTreeView::setSortingEnabled(bool enable) {
    QTreeView::setSortingEnabled(enable);
    if (enable && header()) {
        disconnect(header(), SIGNAL(sortIndicatorChanged(int, Qt::SortOrder)), this,
                   SLOT(_q_sortIndicatorChanged(int, Qt::SortOrder)));
    }
}

// Null while the view has no model or has one of another type; callers treat that as nothing to
// do.
CVRQSimpleTreeViewSortFilterProxyModel* CVRQSimpleTreeView::SimpleProxy() const {
    return qobject_cast<CVRQSimpleTreeViewSortFilterProxyModel*>(model());
}

// The order argument is ignored: ApplyHeaderClick updates the keys in the header, and the sort
// below uses what it left there.
void CVRQSimpleTreeView::slotSortIndicatorChanged(int section, Qt::SortOrder) {
    if (!m_sortHeader) return;
    // All three must hold. With m_secondarySorting off, a Shift-click on section 2 is an ordinary
    // primary click on section 2.
    const bool secondary = m_secondarySorting && moxApp && moxApp->IsShiftKeyHeld();
    VRQTreeViewUtils::ApplyHeaderClick(m_sortHeader, section, secondary);
    CVRQSimpleTreeViewSortFilterProxyModel* proxy = SimpleProxy();
    if (!proxy) return;
    // sort() carries only the primary column and order, so a changed secondary key is brought into
    // force by dropping the mappings instead.
    if (secondary) {
        proxy->InvalidateModelMappings();
    } else {
        proxy->sort(m_sortHeader->m_primarySortCol, m_sortHeader->m_primarySortOrder);
    }
}

void CVRQSimpleTreeView::Sort(int primaryCol, Qt::SortOrder primaryOrder, int secondaryCol,
                              Qt::SortOrder secondaryOrder) {
    if (!m_sortHeader) return;
    // A secondary key is taken only with an in-range primary key; either way
    // the rows are sorted again by the keys now in force.
    VRQTreeViewUtils::ApplySortKeys(m_sortHeader, primaryCol, primaryOrder, secondaryCol, secondaryOrder);
    // The keys come from the header and not from the arguments, which may have been out of range.
    // Sort(-1, ..., -1, ...) therefore just sorts again by the present keys.
    if (CVRQSimpleTreeViewSortFilterProxyModel* proxy = SimpleProxy()) {
        proxy->sort(m_sortHeader->m_primarySortCol, m_sortHeader->m_primarySortOrder);
    }
}

void CVRQSimpleTreeView::Invalidate() {
    if (CVRQSimpleTreeViewSortFilterProxyModel* proxy = SimpleProxy()) proxy->InvalidateModelMappings();
}

// ---- rows and indexes ----

QModelIndex CVRQSimpleTreeView::GetProxyIndexFromItem(const CVRQSimpleModelItem* item) const {
    // The source index is found first and then mapped. A null item, a row outside the model and a
    // filtered row all give an invalid index, which callers must test. The const_cast is there
    // because GetModel has no const form.
    auto* proxy = qobject_cast<CVRQTreeViewSortFilterProxyModel*>(model());
    if (!item || !proxy) return QModelIndex();
    const QModelIndex source = const_cast<CVRQSimpleTreeView*>(this)->GetModel().GetIndexForItem(item);
    return source.isValid() ? proxy->mapFromSource(source) : QModelIndex();
}

CVRQSimpleModelItem* CVRQSimpleTreeView::GetItemAtModelIndex(const QModelIndex& index) const {
    // Works from the index's own model, not the view's: an index of the source model gives null
    // here, as does an invalid one, whose model is null.
    auto* proxy = qobject_cast<const CVRQAbstractSortFilterProxyModel*>(index.model());
    if (!index.isValid() || !proxy) return nullptr;
    return dynamic_cast<CVRQSimpleModelItem*>(proxy->GetItemForIndex(index));
}

CVRQSimpleModelItem* CVRQSimpleTreeView::currentItem() const {
    if (!model() || !selectionModel()) return nullptr;
    return GetItemAtModelIndex(selectionModel()->currentIndex());
}

void CVRQSimpleTreeView::setCurrentItem(CVRQSimpleModelItem* item) {
    const QModelIndex index = GetProxyIndexFromItem(item);
    // NoUpdate moves the current row and leaves the selection as it is.
    if (index.isValid() && selectionModel()) selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

bool CVRQSimpleTreeView::IsItemSelected(const CVRQSimpleModelItem* item) const {
    const QModelIndex index = GetProxyIndexFromItem(item);
    return selectionModel() && index.isValid() && selectionModel()->isSelected(index);
}

void CVRQSimpleTreeView::SetItemSelected(const CVRQSimpleModelItem* item, bool select) {
    const QModelIndex index = GetProxyIndexFromItem(item);
    if (!selectionModel() || !index.isValid()) return;
    // The selection model does not know the view's selection mode. In single selection the Clear
    // flag is what removes the old row; without it, selecting B after A would leave both selected.
    // In other modes the row is added to the selection.
    QItemSelectionModel::SelectionFlags command = QItemSelectionModel::Rows;
    command |= select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    if (selectionMode() == QAbstractItemView::SingleSelection) command |= QItemSelectionModel::Clear;
    selectionModel()->select(index, command);
}

bool CVRQSimpleTreeView::IsItemExpanded(const CVRQSimpleModelItem* item) const {
    const QModelIndex index = GetProxyIndexFromItem(item);
    return index.isValid() && isExpanded(index);
}

// A filtered row has no index, so the request is dropped, not remembered for when the row shows
// again.
void CVRQSimpleTreeView::SetItemExpanded(const CVRQSimpleModelItem* item, bool expand) {
    const QModelIndex index = GetProxyIndexFromItem(item);
    if (index.isValid()) setExpanded(index, expand);
}

// ---- walking the visible rows ----

QList<QModelIndex> CVRQSimpleTreeView::VisibleRows() const {
    // With A expanded over A1 and A2, and B collapsed over B1, the result is A, A1, A2, B. These
    // are plain indexes, good only until the model or the proxy changes. A non-empty result also
    // means that a selection model exists.
    QList<QModelIndex> rows;
    CVRQSimpleTreeViewSortFilterProxyModel* proxy = SimpleProxy();
    if (!proxy || !selectionModel()) return rows;
    for (QModelIndex index = proxy->index(0, 0, QModelIndex()); index.isValid(); index = indexBelow(index)) {
        rows.append(index);
    }
    return rows;
}

// The starting index is itself a candidate. Rows without the selectable flag are stepped over, and
// if none qualifies the selection stays untouched.
bool CVRQSimpleTreeView::SelectFirstSelectableFrom(QModelIndex index, bool upwards) {
    if (!SimpleProxy() || !selectionModel()) return false;
    for (; index.isValid(); index = upwards ? indexAbove(index) : indexBelow(index)) {
        CVRQSimpleModelItem* item = GetItemAtModelIndex(index);
        if (item && item->GetItemFlags().testFlag(Qt::ItemIsSelectable)) {
            SetItemSelected(item, true);
            return true;
        }
    }
    return false;
}

bool CVRQSimpleTreeView::SelectFirstSelectableRow() {
    CVRQSimpleTreeViewSortFilterProxyModel* proxy = SimpleProxy();
    return proxy && SelectFirstSelectableFrom(proxy->index(0, 0, QModelIndex()), false);
}

// Starting from the neighbour keeps the given row from being picked again. From the first row
// there is nothing above, so the result is false.
bool CVRQSimpleTreeView::SelectNextItemAbove(QModelIndex index) { return SelectFirstSelectableFrom(indexAbove(index), true); }

bool CVRQSimpleTreeView::SelectNextItemBelow(QModelIndex index) { return SelectFirstSelectableFrom(indexBelow(index), false); }

// The first match in display order wins, so with duplicates the answer depends on the sorting.
// Rows that are filtered out, inside collapsed parents or not selectable are not found.
CVRQSimpleModelItem* CVRQSimpleTreeView::GetItemForRoleAndData(int role, int column, const QVariant& value) {
    for (const QModelIndex& index : VisibleRows()) {
        CVRQSimpleModelItem* item = GetItemAtModelIndex(index);
        if (item && item->GetItemFlags().testFlag(Qt::ItemIsSelectable) && item->Data(column, role) == value) {
            return item;
        }
    }
    return nullptr;
}

// The record id is the number stored under Qt::UserRole in column 0. A value that is absent or not
// numeric reads as 0, so an id of 0 also matches such a row.
bool CVRQSimpleTreeView::SelectItemForPrimaryRecordID(unsigned int id) {
    for (const QModelIndex& index : VisibleRows()) {
        CVRQSimpleModelItem* item = GetItemAtModelIndex(index);
        if (item && item->GetItemFlags().testFlag(Qt::ItemIsSelectable) &&
            item->Data(0, Qt::UserRole).toUInt() == id) {
            SetItemSelected(item, true);
            return true;
        }
    }
    return false;
}

int CVRQSimpleTreeView::GetRowForPrimaryRecordID(unsigned int id) {
    for (const QModelIndex& index : VisibleRows()) {
        CVRQSimpleModelItem* item = GetItemAtModelIndex(index);
        if (item && item->GetItemFlags().testFlag(Qt::ItemIsSelectable) &&
            item->Data(0, Qt::UserRole).toUInt() == id) {
            // This is the item's row number in the model, as takeTopLevelItem expects it, not its
            // place among the visible rows; with sorting on the two can differ.
            return item->Row();
        }
    }
    return -1;
}

// The order is that of the display, not of the clicks, and selected rows inside collapsed parents
// are left out. The selection model needs no test here because VisibleRows is empty without one.
QList<CVRQSimpleModelItem*> CVRQSimpleTreeView::selectedItems() const {
    QList<CVRQSimpleModelItem*> items;
    for (const QModelIndex& index : VisibleRows()) {
        if (!selectionModel()->isSelected(index)) continue;
        if (CVRQSimpleModelItem* item = GetItemAtModelIndex(index)) items.append(item);
    }
    return items;
}

CVRQSimpleModelItem* CVRQSimpleTreeView::GetFirstSelectedItem() const {
    const QList<CVRQSimpleModelItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

// ---- moving the selected row ----

void CVRQSimpleTreeView::CanSelectedItemBeMoved(bool& canMoveUp, bool& canMoveDown) const {
    // A sorted view decides the places itself, so nothing can be moved by hand.
    if (isSortingEnabled()) {
        canMoveUp = canMoveDown = false;
        return;
    }
    // Here, and when nothing is selected, the outputs are not written: callers set both to false
    // first.
    if (!SimpleProxy() || !selectionModel()) return;
    const QList<QModelIndex> rows = VisibleRows();
    int selected = -1;
    for (int i = 0; i < rows.size(); ++i) {
        if (!selectionModel()->isSelected(rows.at(i))) continue;
        if (selected != -1) {
            canMoveUp = canMoveDown = false;
            return;
        }
        selected = i;
    }
    if (selected == -1) return;
    // With four visible rows, row 0 can only go down, row 3 only up, and row 1 both ways. A second
    // selected row has already ended the method with both false.
    canMoveUp = selected > 0;
    canMoveDown = selected != rows.size() - 1;
}

void CVRQSimpleTreeView::MoveSelectedItemToIndex(int position) {
    CVRQSimpleModel& simpleModel = GetModel();
    // The position is the row's final place, counted after it has been taken out. For A B C D,
    // moving B to 2 leaves A C D and then gives A C B D. The largest position, 3, equals the count
    // after the taking and so appends.
    if (position < 0 || isSortingEnabled() || position >= simpleModel.rowCount()) return;
    CVRQSimpleModelItem* item = GetFirstSelectedItem();
    if (!item) return;
    // From here until the insertion this method owns the row, so there must be no return between
    // the two calls.
    CVRQSimpleModelItem* taken = simpleModel.takeTopLevelItem(item->Row());
    if (!taken) return;
    simpleModel.insertTopLevelItem(position, taken);
    // The proxy must map the row at its new place before it can be selected again; the removal
    // took it out of the selection.
    Invalidate();
    viewport()->update();
    taken->setSelected(true);
    if (CVRQSimpleTreeViewSortFilterProxyModel* proxy = SimpleProxy()) {
        selectionModel()->setCurrentIndex(proxy->index(position, 0, QModelIndex()), QItemSelectionModel::NoUpdate);
    }
}

void CVRQSimpleTreeView::MoveSelectedItemTop() {
    bool up = false, down = false;
    CanSelectedItemBeMoved(up, down);
    if (!up) return;
    MoveSelectedItemToIndex(0);
    scrollSelectedItemIntoView(PositionAtTop);
}

void CVRQSimpleTreeView::MoveSelectedItemUp() {
    bool up = false, down = false;
    CanSelectedItemBeMoved(up, down);
    CVRQSimpleModelItem* item = GetFirstSelectedItem();
    if (!up || !item) return;
    // Both steps use the model row: from row 2 the target is 1.
    MoveSelectedItemToIndex(item->Row() - 1);
    scrollSelectedItemIntoView(PositionAtTop);
}

void CVRQSimpleTreeView::MoveSelectedItemDown() {
    bool up = false, down = false;
    CanSelectedItemBeMoved(up, down);
    CVRQSimpleModelItem* item = GetFirstSelectedItem();
    if (!down || !item) return;
    // One more is enough, since the target counts without the moved row: A at 0 in A B C goes to 1
    // and gives B A C.
    MoveSelectedItemToIndex(item->Row() + 1);
    scrollSelectedItemIntoView(PositionAtBottom);
}

void CVRQSimpleTreeView::MoveSelectedItemBottom() {
    bool up = false, down = false;
    CanSelectedItemBeMoved(up, down);
    if (!down) return;
    MoveSelectedItemToIndex(GetModel().rowCount() - 1);
    scrollSelectedItemIntoView(PositionAtBottom);
}

void CVRQSimpleTreeView::scrollSelectedItemIntoView(QAbstractItemView::ScrollHint hint) {
    // With nothing selected the item is null, the index invalid, and the view does not scroll.
    const QModelIndex index = GetProxyIndexFromItem(GetFirstSelectedItem());
    if (index.isValid()) scrollTo(index, hint);
}

// ---- drawing and scrolling ----

void CVRQSimpleTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // Qt calls this override too, for instance when the current row changes, so the horizontal
    // position is also kept then.
    VRQTreeViewUtils::ScrollToKeepingHorizontal(this, index, hint);
}

int CVRQSimpleTreeView::GetIndentationForIndex(const QModelIndex& index) const {
    return VRQTreeViewUtils::IndentationForIndex(this, index);
}

void CVRQSimpleTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem copy = option;
    const bool focused = hasFocus() || viewport()->hasFocus();
    // Qt's delegate picks the colour group by whether the window is active, not by whether the
    // view has focus. Putting the inactive colours into the active group makes the selection look
    // inactive in an active window as well.
    if (!focused && selectionModel() && selectionModel()->isSelected(index)) {
        copy.palette.setBrush(QPalette::Active, QPalette::Highlight,
                              QBrush(copy.palette.color(QPalette::Inactive, QPalette::Highlight)));
        copy.palette.setBrush(QPalette::Active, QPalette::HighlightedText,
                              QBrush(copy.palette.color(QPalette::Inactive, QPalette::HighlightedText)));
    }
    QTreeView::drawRow(painter, copy, index);
    // The frame is drawn after the row so that the cells don't paint over it, and only where whole
    // rows are selected. It gets the untouched option, not the recoloured copy.
    if (!painter || selectionBehavior() != SelectRows || !focused || !selectionModel()) return;
    const bool isCurrent = VRQTreeViewUtils::IsCurrentRow(this, index);
    if (isCurrent) DrawFocusRect(painter, option, index, false);
}

void CVRQSimpleTreeView::DrawFocusRect(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                       bool forceHighlight) const {
    VRQTreeViewUtils::DrawRowFocusFrame(this, painter, option, index, forceHighlight);
}
