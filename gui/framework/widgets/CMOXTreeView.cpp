/*
 * Extends QTreeView with sorting by a primary and a secondary column, signals sent before rows
 * expand or collapse, hyperlink cells and a focus frame around the whole current row. The custom
 * header holds the sort keys: a header click or a Sort call writes them there first, and the model
 * is then sorted by what the header holds. Qt's own link from header to sorting is cut each time
 * Qt may have restored it, so a click does not sort twice. Selection queries walk the shown rows
 * from top to bottom, and the scroll position and dragging build on them.
 */
#include "gui/framework/widgets/CMOXTreeView.h"

#include <QDrag>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimerEvent>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/views/CVRQHyperlinkLabel.h"
#include "gui/framework/widgets/VRQTreeViewUtils.h"
#include "gui/framework/widgets/models/CMOXSortFilterProxyModel.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"

QSize CMOXTreeViewItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QItemDelegate::sizeHint(option, index);
    // The minimum only ever raises the height: with a minimum of 22, a hint of 17 becomes 22 and a
    // hint of 30 stays. Zero or less turns it off.
    if (m_minimumRowHeight > 0 && m_minimumRowHeight > size.height()) size.setHeight(m_minimumRowHeight);
    return size;
}

// ---- construction and sorting ----

CMOXTreeView::CMOXTreeView(QWidget* parent, bool allowSecondarySort)
    : QTreeView(parent), m_allowSecondarySort(allowSecondarySort) {
    m_sortHeader = new CVRQCustSortHeaderView(this, "CVRQCustSortHeaderView");
    m_sortHeader->setSectionsClickable(true);
    m_sortHeader->setSortIndicatorShown(true);
    m_sortHeader->SetPrimarySortCol(0);
    m_sortHeader->m_primarySortOrder = Qt::AscendingOrder;
    m_sortHeader->setDefaultAlignment(Qt::AlignLeft);
    m_sortHeader->setStretchLastSection(true);
    VRQTreeViewUtils::SyncStandardSortIndicator(m_sortHeader);
    QTreeView::setHeader(m_sortHeader);
    WireHeader(m_sortHeader);
    QTreeView::setSortingEnabled(true);
    // setSortingEnabled(true) has just connected the header to Qt's own sort slot, so the earlier
    // detach in WireHeader is not enough.
    DetachInternalSort();
    setItemDelegate(new CMOXTreeViewItemDelegate(this));
    horizontalScrollBar()->setSingleStep(10);
}

// An override cursor belongs to the whole application and would outlast the view, so each one
// still counted here is taken back.
CMOXTreeView::~CMOXTreeView() {
    while (m_busyCursor.GetCount() > 0) m_busyCursor.UnsetOverrideCursor();
    m_layoutTimer.stop();
}

// Callers run this after QTreeView::setHeader, which applies the sorting setting to the new header
// and so connects Qt's sort slot again. The unique connections make wiring the same header twice
// harmless.
void CMOXTreeView::WireHeader(QHeaderView* header) {
    DetachInternalSort();
    connect(header, &QHeaderView::sortIndicatorChanged, this, &CMOXTreeView::slotSortIndicatorChanged,
            Qt::UniqueConnection);
    connect(header, &QHeaderView::customContextMenuRequested, this, &CMOXTreeView::slotContextMenuRequested,
            Qt::UniqueConnection);
}

void CMOXTreeView::DetachInternalSort() {
    if (!header()) return;
    // The slot is private to QTreeView, so it can only be named through the string form of
    // disconnect.
    disconnect(header(), SIGNAL(sortIndicatorChanged(int, Qt::SortOrder)), this,
               SLOT(_q_sortIndicatorChanged(int, Qt::SortOrder)));
}

void CMOXTreeView::setHeader(QHeaderView* newHeader) {
    // A header of another type is ignored and the old one stays, because sorting needs the key
    // fields that only this type has. QTreeView does not take over a refused header; it remains
    // the caller's.
    auto* sortHeader = qobject_cast<CVRQCustSortHeaderView*>(newHeader);
    if (!sortHeader) return;
    QTreeView::setHeader(sortHeader);
    m_sortHeader = sortHeader;
    WireHeader(sortHeader);
}

void CMOXTreeView::setSortingEnabled(bool enable) {
    QTreeView::setSortingEnabled(enable);
    if (enable) DetachInternalSort();
}

// The order Qt reports is not used; the keys are read back from the header after ApplyHeaderClick.
// The signal also comes when code moves the sort indicator, not just after a click.
void CMOXTreeView::slotSortIndicatorChanged(int inLogicalIdx, Qt::SortOrder) {
    if (!m_sortHeader) return;
    // Hosted in another program, a Shift-click is a plain click.
    const bool secondary = m_allowSecondarySort && !MOXIsHostedLibrary() && moxApp && moxApp->IsShiftKeyHeld();
    VRQTreeViewUtils::ApplyHeaderClick(m_sortHeader, inLogicalIdx, secondary);
    VRQTreeViewUtils::SyncStandardSortIndicator(m_sortHeader);
    // With sorting on click switched off, the header has still taken the click, but the rows stay
    // as they are until something calls Sort.
    if (!m_sortsOnHeaderClick) return;
    if (auto* proxy = qobject_cast<CVRQTreeViewSortFilterProxyModel*>(model())) {
        // A secondary click goes through a full rebuild because sort() receives the primary pair
        // alone, and Qt's proxy may skip it when that pair is unchanged.
        if (secondary)
            proxy->InvalidateModelMappings();
        else
            proxy->sort(m_sortHeader->m_primarySortCol, m_sortHeader->m_primarySortOrder);
        return;
    }
    // The header already holds the keys for this click, so no new columns are passed.
    Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

void CMOXTreeView::Sort(int primaryCol, Qt::SortOrder primaryOrder, int secondaryCol, Qt::SortOrder secondaryOrder) {
    if (!m_sortHeader) return;
    const bool primaryChanged =
        VRQTreeViewUtils::ApplySortKeys(m_sortHeader, primaryCol, primaryOrder, secondaryCol, secondaryOrder);
    // Header and indicator are brought up to date before the model check, so keys chosen while
    // there is no model are kept for later.
    VRQTreeViewUtils::SyncStandardSortIndicator(m_sortHeader);
    QAbstractItemModel* current = model();
    if (!current) return;
    if (auto* treeProxy = qobject_cast<CVRQTreeViewSortFilterProxyModel*>(current)) {
        // Qt's proxy skips a sort by the keys it already has: new secondary
        // keys under the same primary ones need the whole re-sort.
        const bool sameKeys = treeProxy->sortColumn() == m_sortHeader->m_primarySortCol &&
                              treeProxy->sortOrder() == m_sortHeader->m_primarySortOrder;
        if (!primaryChanged || sameKeys)
            treeProxy->InvalidateModelMappings();
        else
            treeProxy->sort(m_sortHeader->m_primarySortCol, m_sortHeader->m_primarySortOrder);
    } else if (auto* proxy = qobject_cast<CMOXSortFilterProxyModel*>(current); proxy && proxy->GetView()) {
        // This proxy is handed no keys, unlike the other branches.
        proxy->Sort();
    } else {
        // A proxy without a view of its own keys is sorted as any model.
        // QAbstractItemModel::sort of Qt's item models is stable: the second
        // sort keeps the secondary order among rows equal in the primary key.
        if (m_sortHeader->m_secondarySortCol >= 0)
            current->sort(m_sortHeader->m_secondarySortCol, m_sortHeader->m_secondarySortOrder);
        // For rows (B,2), (A,2), (A,1), the secondary pass on the number gives (A,1), (B,2),
        // (A,2); this pass on the letter then gives (A,1), (A,2), (B,2). Swapping the passes would
        // make the number the leading key. A column of -1 skips its pass.
        if (m_sortHeader->m_primarySortCol >= 0)
            current->sort(m_sortHeader->m_primarySortCol, m_sortHeader->m_primarySortOrder);
    }
}

void CMOXTreeView::slotContextMenuRequested(const QPoint& pos) { m_lastContextMenuX = pos.x(); }

// ---- header fitting ----

void CMOXTreeView::ResizeHeader() {
    // Changing the stretch or a column width can lead back into this method, and the guard ends
    // such a nested call at once. keyPressEvent sets the same guard to hold off fitting during a
    // recursive expansion.
    if (m_headerResizeGuard || viewport()->width() <= 0 || !header()) return;
    m_headerResizeGuard = true;
    // With a viewport of 150 and a first column needing 210, stretching is switched off and the
    // column takes its full width, so the view can scroll sideways. Once the viewport is 300 wide,
    // the last section stretches again.
    if (viewport()->width() < sizeHintForColumn(0)) {
        header()->setStretchLastSection(false);
        resizeColumnToContents(0);
    } else if (!header()->stretchLastSection()) {
        header()->setStretchLastSection(true);
    }
    m_headerResizeGuard = false;
}

// Returns the visual position where a newly shown column should go, based on where the header's
// context menu was last opened. Without a usable position it is the last visible section, or -1
// when every section is hidden.
int CMOXTreeView::GetClosestInsertionIndex() const {
    const QHeaderView* head = header();
    if (!head) return -1;
    if (m_lastContextMenuX >= 0 && m_lastContextMenuX <= head->length()) {
        const int visual = head->visualIndexAt(m_lastContextMenuX);
        if (visual >= 0) {
            // The last section returns itself from either half, as there is no position after it
            // to move to.
            if (visual == head->count() - 1) return visual;
            const int logical = head->logicalIndex(visual);
            const int middle = head->sectionPosition(logical) + head->sectionSize(logical) / 2;
            // For a section at position 100 with a size of 80 the middle is 140: a menu opened at
            // 120 gives this section's place, one at 150 the next.
            return m_lastContextMenuX >= middle ? visual + 1 : visual;
        }
    }
    for (int visual = head->count() - 1; visual >= 0; --visual) {
        if (!head->isSectionHidden(head->logicalIndex(visual))) return visual;
    }
    return -1;
}

// ---- selection ----

QModelIndexList CMOXTreeView::selectedIndexes() const {
    QModelIndexList found;
    if (!selectionModel() || !model()) return found;
    // indexBelow steps through shown rows only, so a selected row inside a collapsed branch is
    // left out. The walk stays in column 0, which gives one index per row, and none for a row
    // selected only in other columns.
    for (QModelIndex at = model()->index(0, 0, rootIndex()); at.isValid(); at = indexBelow(at)) {
        if (selectionModel()->isSelected(at)) found.append(at);
    }
    return found;
}

QModelIndex CMOXTreeView::GetFirstSelectedModelIndex() const {
    if (!selectionModel() || !model()) return QModelIndex();
    for (QModelIndex at = model()->index(0, 0, rootIndex()); at.isValid(); at = indexBelow(at)) {
        if (selectionModel()->isSelected(at)) return at;
    }
    return QModelIndex();
}

void CMOXTreeView::SelectItemAndEnsureVisible(const QModelIndex& index) {
    QItemSelectionModel* selection = selectionModel();
    if (!index.isValid() || !selection) return;
    // Selecting an item that is already selected may change nothing and so send no signal.
    // Clearing it silently first makes the select below report it again, so listeners react to a
    // repeated choice too.
    if (selection->isSelected(index)) {
        const bool blocked = selection->blockSignals(true);
        selection->clearSelection();
        selection->blockSignals(blocked);
    }
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (selectionBehavior() == SelectRows) flags |= QItemSelectionModel::Rows;
    selection->select(index, flags);
    // The flags contain no select or clear bit, so this moves the current index and leaves the
    // selection just made alone.
    selection->setCurrentIndex(index, QItemSelectionModel::Current);
    scrollTo(index, EnsureVisible);
}

void CMOXTreeView::SelectFirstRow() {
    if (!selectionModel() || !model()) return;
    const QModelIndex first = model()->index(0, 0, rootIndex());
    if (first.isValid()) SelectItemAndEnsureVisible(first);
}

// ---- scroll position ----

int CMOXTreeView::getViewIndex(const QModelIndex& index) const {
    if (!index.isValid()) return -1;
    int steps = 0;
    for (QModelIndex at = index; at.isValid(); at = indexAbove(at)) ++steps;
    return steps - 1;
}

void CMOXTreeView::saveScrollPosition() {
    const int row = getViewIndex(GetFirstSelectedModelIndex());
    // With nothing selected there is no row to anchor to, and the values saved earlier stay in
    // place.
    if (row < 0) return;
    m_savedVerticalValue = verticalScrollBar()->value();
    m_savedHorizontalValue = horizontalScrollBar()->value();
    m_savedViewRow = row;
}

void CMOXTreeView::restoreScrollPosition() {
    const int row = getViewIndex(GetFirstSelectedModelIndex());
    // Keeps the selected row at the same distance from the top edge when rows were added or
    // removed above it. With a bar that counts rows, saved at 40 with the selection in row 10, a
    // selection now in row 13 gives 13 + 40 - 10 = 43.
    verticalScrollBar()->setValue(qMax(0, row + m_savedVerticalValue - m_savedViewRow));
    horizontalScrollBar()->setValue(m_savedHorizontalValue);
}

void CMOXTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    VRQTreeViewUtils::ScrollToKeepingHorizontal(this, index, hint);
}

// ---- hyperlink cells ----

void CMOXTreeView::SetHyperlinkTreeViewCellAtIndex(const QModelIndex& index, CVRQHyperlinkTreeViewCell* cell) {
    // Views without hyperlink cells never connect to section moves; the first cell set makes the
    // connection.
    if (!m_hasHyperlinkCells && header()) {
        connect(header(), &QHeaderView::sectionMoved, this, &CMOXTreeView::slotHeaderSectionMoved,
                Qt::UniqueConnection);
    }
    m_hasHyperlinkCells = true;
    if (!m_hyperlinkColumns.contains(index.column())) m_hyperlinkColumns.append(index.column());
    // The view takes ownership of the cell and deletes any widget it replaces. A null cell just
    // removes the old one, though its column stays in the list.
    setIndexWidget(index, cell);
    if (cell) connect(cell, &QLabel::linkActivated, this, &CMOXTreeView::slotHyperlinkClicked, Qt::UniqueConnection);
}

void CMOXTreeView::setSelectionModel(QItemSelectionModel* newSelectionModel) {
    // QTreeView::setModel also comes through here with a fresh selection model, so the old one has
    // to be disconnected and the new one connected for the cells to follow the selection.
    if (QItemSelectionModel* old = selectionModel())
        disconnect(old, &QItemSelectionModel::selectionChanged, this, &CMOXTreeView::slotSelectionChanged);
    QTreeView::setSelectionModel(newSelectionModel);
    if (newSelectionModel)
        connect(newSelectionModel, &QItemSelectionModel::selectionChanged, this, &CMOXTreeView::slotSelectionChanged);
}

void CMOXTreeView::slotSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    if (!m_hasHyperlinkCells || !model()) return;
    const auto mark = [this](const QItemSelection& ranges, bool on) {
        for (const QItemSelectionRange& range : ranges) {
            if (!range.isValid()) continue;
            for (int row = range.top(); row <= range.bottom(); ++row) {
                for (int column = range.left(); column <= range.right(); ++column) {
                    QWidget* cell = indexWidget(model()->index(row, column, range.parent()));
                    if (auto* link = dynamic_cast<CVRQHyperlinkTreeViewCell*>(cell)) link->SetCellSelected(on);
                }
            }
        }
    };
    // Deselected cells are handled first, so a cell found in both selections ends up marked as
    // selected.
    mark(deselected, false);
    mark(selected, true);
}

void CMOXTreeView::slotHyperlinkClicked(const QString&) {}

void CMOXTreeView::slotHeaderSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex) {
    if (!isVisible() || !header() || !m_hasHyperlinkCells) return;
    bool relayout = m_hyperlinkColumns.contains(logicalIndex);
    for (int column : m_hyperlinkColumns) {
        const int visual = header()->visualIndex(column);
        // The visual indexes are already those after the move. Moving a section from 1 to 4 shifts
        // its neighbours to 1 to 3, which the first test covers; moving it from 4 to 1 shifts them
        // to 2 to 4, which the second covers. The moved section itself was checked above by its
        // logical index.
        if ((oldVisualIndex <= visual && visual < newVisualIndex) ||
            (newVisualIndex < visual && visual <= oldVisualIndex))
            relayout = true;
    }
    if (relayout) scheduleDelayedItemsLayout();
}

// ---- painting ----

QRect CMOXTreeView::GetAreaForRowByIndex(const QModelIndex& index) const {
    return VRQTreeViewUtils::GetAreaForRowByIndex(this, index);
}

int CMOXTreeView::GetIndentationForIndex(const QModelIndex& index) const {
    return VRQTreeViewUtils::IndentationForIndex(this, index);
}

void CMOXTreeView::DrawFocusRect(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                 bool asSelected) const {
    VRQTreeViewUtils::DrawRowFocusFrame(this, painter, option, index, asSelected);
}

void CMOXTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem copy = option;
    VRQTreeViewUtils::FixStyleOptionForRowDrawIfNeeded(this, copy, index);
    // The row is painted first so that the frame lies on top of it. The frame gets the original
    // option, not the copy adjusted for the row.
    QTreeView::drawRow(painter, copy, index);
    const bool focused = hasFocus() || viewport()->hasFocus();
    if (!painter || !m_drawFocusRow || selectionBehavior() != SelectRows || !focused) return;
    if (VRQTreeViewUtils::IsCurrentRow(this, index)) DrawFocusRect(painter, option, index, false);
}

void CMOXTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    QTreeView::drawBranches(painter, rect, index);
}

void CMOXTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The focus frame surrounds the whole row, so both the row losing it and the row gaining it
    // are marked for repainting in full.
    setDirtyRegion(QRegion(GetAreaForRowByIndex(current)));
    setDirtyRegion(QRegion(GetAreaForRowByIndex(previous)));
    QTreeView::currentChanged(current, previous);
}

// ---- keys, mouse and focus ----

void CMOXTreeView::ShowColumnFromMenu(int column, bool show, int width, bool keepSecondarySort) {
    QHeaderView* header = this->header();
    if (column < 0 || column >= header->count()) return;
    // Taken before anything is hidden, shown or sorted, while the section positions still match
    // the place where the menu was opened.
    const int insertion = GetClosestInsertionIndex();
    CVRQCustSortHeaderView* sort = GetSortHeader();
    // Whether the column is being hidden or shown again, the primary sort
    // moves to the first other column in display order.
    const int shown = header->count() - header->hiddenSectionCount();
    // A lone shown column keeps the sort, as there is no other to pass it to.
    if (sort && sort->m_primarySortCol == column && shown > 1) {
        for (int visual = 0; visual < shown; ++visual) {
            const int other = header->logicalIndex(visual);
            if (other == column) continue;
            if (!keepSecondarySort) sort->m_secondarySortCol = -1;
            Sort(other, sort->m_primarySortOrder, sort->m_secondarySortCol, sort->m_secondarySortOrder);
            break;
        }
    }
    const bool wasHidden = header->isSectionHidden(column);
    header->setSectionHidden(column, !show);
    // Width and position apply only to a column that was really hidden; asking to show a visible
    // column leaves both as the user set them.
    if (show && wasHidden) {
        header->resizeSection(column, width);
        if (insertion >= 0) header->moveSection(header->visualIndex(column), insertion);
    }
    header->setStretchLastSection(true);
}

// QTreeView::expand is not virtual, so Qt's own key and mouse handling does not come through here.
// That is why the handlers below send the signal themselves.
void CMOXTreeView::expand(const QModelIndex& index) {
    // A receiver may load the row's children and re-filter the model, which
    // leaves a plain index stale.
    const QPersistentModelIndex kept(index);
    emit signalAboutToExpand(index);
    if (kept.isValid()) QTreeView::expand(kept);
}

void CMOXTreeView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    switch (event->key()) {
    case Qt::Key_Space:
        // The current index moves to the chosen column first, so that QTreeView's handling of
        // Space acts on that cell, for example on its check box.
        if (m_spaceColumn >= 0 && current.isValid() && current.column() != m_spaceColumn) {
            const QModelIndex cell = current.sibling(current.row(), m_spaceColumn);
            if (cell.isValid()) setCurrentIndex(cell);
        }
        break;
    case Qt::Key_Asterisk:
        if (m_swallowExpandAllKey) return;
        if (current.isValid()) {
            emit signalAboutToExpandRecursively(current);
            // A recursive expansion can open many rows. The guard makes each ResizeHeader call
            // during it return at once, and a single fitting follows when it is over.
            m_headerResizeGuard = true;
            QTreeView::keyPressEvent(event);
            emit signalFinishedExpandRecursively(current);
            m_headerResizeGuard = false;
            ResizeHeader();
            return;
        }
        break;
    case Qt::Key_Plus:
    case Qt::Key_Right:
        // Sent before QTreeView expands the row, so a receiver can still load its children. Only
        // the expanded state is tested, so a row without children is announced too.
        if (current.isValid() && !isExpanded(current)) emit signalAboutToExpand(current);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_passReturnToParent) {
            // An ignored key event goes on to the parent widget, where a dialog can use it for its
            // default button.
            event->ignore();
            return;
        }
        break;
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
}

// The expand marks are drawn in column 0, so with that column hidden or the root undecorated there
// is no mark to press.
bool CMOXTreeView::AcceptsBranchPresses() const {
    return rootIsDecorated() && model() && header() && !header()->isSectionHidden(0);
}

void CMOXTreeView::SignalExpandOrCollapse(const QModelIndex& index) {
    if (isExpanded(index))
        emit signalAboutToCollapse(index);
    else
        emit signalAboutToExpand(index);
}

void CMOXTreeView::mousePressEvent(QMouseEvent* event) {
    if (AcceptsBranchPresses()) {
        const QModelIndex index = indexAt(event->pos());
        if (index.isValid() && model()->hasChildren(index)) {
            const QRect cell = visualRect(index);
            // The strip where the expand mark sits is one indentation wide and ends just left of
            // the cell: for a cell starting at 40 with an indentation of 20 it covers 20 to 39.
            // Presses elsewhere in the row announce nothing.
            const QRect strip(QPoint(cell.left() - indentation(), cell.top()), QPoint(cell.left() - 1, cell.bottom()));
            if (strip.contains(event->pos())) SignalExpandOrCollapse(index);
        }
    }
    // The signal has to come before this call, since QTreeView may toggle the row while handling
    // the press.
    QTreeView::mousePressEvent(event);
}

void CMOXTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (AcceptsBranchPresses() && expandsOnDoubleClick()) {
        const QModelIndex index = indexAt(event->pos());
        if (index.isValid() && model()->hasChildren(index)) SignalExpandOrCollapse(index);
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void CMOXTreeView::focusInEvent(QFocusEvent* event) {
    // Tabbing into a view without a current row gives the keyboard a starting point. NoUpdate
    // keeps the row from being selected, so listeners to the selection are not triggered.
    if (event->reason() == Qt::TabFocusReason && model() && selectionModel() && !currentIndex().isValid()) {
        const QModelIndex first = model()->index(0, 0, rootIndex());
        if (first.isValid()) selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    }
    // QWidget's handler is called directly, bypassing the item view's own reaction to focus. The
    // repaint that follows is needed because drawRow shows its frame only while the view has
    // focus.
    QWidget::focusInEvent(event);
    viewport()->update();
    emit signalGainedFocus();
}

void CMOXTreeView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    viewport()->update();
    emit signalLostFocus();
}

// ---- model, root and layout ----

void CMOXTreeView::setModel(QAbstractItemModel* newModel) {
    // A null model is ignored, so the view keeps the one it has.
    if (!newModel) return;
    QTreeView::setModel(newModel);
    // The rows come in the order the header's arrow shows from the start.
    if (m_sortHeader && m_sortHeader->m_primarySortCol >= 0) Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // The timer's zero delay already defers the work to the event loop.
    connect(newModel, &QAbstractItemModel::layoutChanged, this, &CMOXTreeView::slotStartLayoutTimer,
            Qt::UniqueConnection);
}

void CMOXTreeView::setRootIndex(const QModelIndex& index) {
    // An invalid root is not taken; but a model reset asks for its new
    // layout through this call, so the layout is still scheduled.
    if (!index.isValid()) {
        scheduleDelayedItemsLayout();
        return;
    }
    // Only a call that finds no busy cursor sets one and takes it back; otherwise the cursor
    // belongs to whoever set it earlier and is left alone.
    const bool setHere = m_busyCursor.GetCount() == 0;
    if (setHere) m_busyCursor.SetOverrideCursor(Qt::WaitCursor);
    // Cleared while the old root is still in place, so nothing outside the new root stays
    // selected.
    if (selectionModel()) selectionModel()->clearSelection();
    QTreeView::setRootIndex(index);
    if (setHere) m_busyCursor.UnsetOverrideCursor();
}

// Starting a running timer restarts it, so several layout changes in a row lead to a single shot.
void CMOXTreeView::slotStartLayoutTimer() { m_layoutTimer.start(0, this); }

void CMOXTreeView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_layoutTimer.timerId()) {
        // The timer would otherwise keep firing on every pass of the event loop. Its one task is
        // to take back a busy cursor that is still set once the layout change has been handled.
        m_layoutTimer.stop();
        if (m_busyCursor.GetCount() > 0) m_busyCursor.UnsetOverrideCursor();
        return;
    }
    // QTreeView runs timers of its own, which must still reach it.
    QTreeView::timerEvent(event);
}

void CMOXTreeView::startDrag(Qt::DropActions supportedActions) {
    // Only shown rows are dragged, each through its column 0 index, since the list comes from the
    // override above.
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty() || !model()) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(indexes));
    if (g_ppixmapFile_Normal) drag->setPixmap(*g_ppixmapFile_Normal);
    // Blocks until the drag ends, and Qt then disposes of the drag object. The resulting action is
    // not used, so after a move this view removes no rows itself.
    drag->exec(supportedActions);
}
