/*
 * Extends Qt's tree with clickable link cells, row moves, filling from dropdown data, drag
 * selection from the empty area and its own row and branch drawing. Links are marked by data roles
 * on the cells; mouse, wheel and key handlers let Qt act first, then work out again what lies
 * under the mouse and switch the hand cursor. That cursor is application-wide, so m_handCursorSet
 * records whether this tree set it. Hover and elide settings live in the delegate, and column
 * sizing asked for before the first show waits for it.
 */
#include "gui/framework/widgets/CVRQTreeWidget.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/widgets/CVRQHeaderView.h"
#include "gui/framework/widgets/CVRQTreeWidgetItem.h"
#include "gui/framework/widgets/CVRQTreeWidgetItemDelegate.h"
#include "gui/framework/widgets/VRQTreeViewUtils.h"

// ---- construction and header ----

CVRQTreeWidget::CVRQTreeWidget(QWidget* parent, const char* name) : QTreeWidget(parent) {
    if (name) setObjectName(QString::fromLatin1(name));
    // Starting from no columns lets the first AppendHeaderLabel fill column 0.
    setColumnCount(0);
    auto* header = new CVRQHeaderView(this, name);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionsMovable(true);
    setHeader(header);
    setItemDelegate(new CVRQTreeWidgetItemDelegate(this));
    // The mouse leaves through the viewport: watch it so a hand cursor set over a link is restored.
    viewport()->installEventFilter(this);
}

// The override cursor belongs to the application and would outlive a tree destroyed while the
// mouse is over a link.
CVRQTreeWidget::~CVRQTreeWidget() { RestoreHandCursor(); }

CVRQTreeWidgetItemDelegate* CVRQTreeWidget::Delegate() const {
    // Null when another kind of delegate has been installed; the callers check for that.
    return qobject_cast<CVRQTreeWidgetItemDelegate*>(itemDelegate());
}

void CVRQTreeWidget::SetHeaderLabel(int column, const QString& text) {
    QTreeWidgetItem* head = headerItem();
    if (!head) return;
    head->setText(column, text);
    head->setToolTip(column, EscapeTooltip(text));
}

void CVRQTreeWidget::AppendHeaderLabel(const QString& text) {
    QTreeWidgetItem* head = headerItem();
    if (!head) return;
    // The new column's index is the old count: with two columns the label goes to column 2 and the
    // count becomes 3.
    const int column = head->columnCount();
    setColumnCount(column + 1);
    SetHeaderLabel(column, text);
}

void CVRQTreeWidget::SetupTooltips() {
    if (!model() || !headerItem()) return;
    for (int column = 0; column < headerItem()->columnCount(); ++column) {
        // Reads the labels back from the model, so headers set without SetHeaderLabel get their
        // tooltip as well.
        const QString text = model()->headerData(column, header()->orientation(), Qt::DisplayRole).toString();
        model()->setHeaderData(column, header()->orientation(), EscapeTooltip(text), Qt::ToolTipRole);
    }
}

void CVRQTreeWidget::PolishListView() {
    // Before the first show the request is only noted, and event() carries it out. Several early
    // requests thus lead to a single sizing.
    if (m_shown) {
        MySizeToContents();
    } else {
        m_polishPending = true;
    }
}

void CVRQTreeWidget::MySizeToContents() {
    for (int column = 0; column < columnCount(); ++column) {
        header()->setSectionResizeMode(column, header()->sectionResizeMode(column));
        resizeColumnToContents(column);
    }
}

// ---- selection ----

QList<QTreeWidgetItem*> CVRQTreeWidget::AllItems() const {
    QList<QTreeWidgetItem*> items;
    // Walks the whole tree, each parent ahead of its children, collapsed branches included. The
    // iterator wants a non-const tree, hence the cast; nothing is changed.
    for (QTreeWidgetItemIterator it(const_cast<CVRQTreeWidget*>(this)); *it; ++it) items << *it;
    return items;
}

void CVRQTreeWidget::SelectItem(QTreeWidgetItem* item, bool scroll) {
    QItemSelectionModel* selection = selectionModel();
    if (!selection) return;
    // A null item means that nothing is to be selected.
    if (!item) {
        selection->clearSelection();
        return;
    }
    if (selectionMode() == SingleSelection) {
        // The clearing is silent, so listeners do not see an empty selection between the old item
        // and the new one. Making the item current then selects it in this mode.
        const bool blocked = selection->blockSignals(true);
        selection->clearSelection();
        selection->blockSignals(blocked);
        setCurrentItem(item);
    } else {
        setCurrentItem(item);
        // In the other modes, making an item current need not leave it selected, so that is set
        // explicitly.
        item->setSelected(true);
    }
    if (scroll) scrollToItem(item, EnsureVisible);
}

void CVRQTreeWidget::SelectFirstSelectableRow() {
    for (QTreeWidgetItem* item : AllItems()) {
        // If no item is selectable, the selection stays as it was.
        if (item->flags().testFlag(Qt::ItemIsSelectable)) {
            SelectItem(item, true);
            return;
        }
    }
}

void CVRQTreeWidget::SetSelectionFromData(unsigned id) {
    for (QTreeWidgetItem* item : AllItems()) {
        // Compares with the id that AddDataToControl stores in column 0. An item without one reads
        // as 0, so id 0 matches the first such item. An id that is not found leaves the selection
        // alone.
        if (item->data(0, Qt::UserRole).toUInt() == id) {
            SelectItem(item, true);
            return;
        }
    }
}

QTreeWidgetItem* CVRQTreeWidget::GetFirstSelectedItem() const { return VRQTreeViewUtils::GetFirstSelectedItem(this); }

int CVRQTreeWidget::GetFirstSelectedIndex() {
    QTreeWidgetItem* item = GetFirstSelectedItem();
    // The result is -1 for no selection and also when the selected item is a child, since only
    // top-level rows are counted.
    return item ? indexOfTopLevelItem(item) : -1;
}

// ---- moving top-level items ----

void CVRQTreeWidget::MoveItemTo(int from, int to, QTreeWidgetItem* item) {
    // The target index counts rows after the item has been taken out. In A B C D, moving from 1 to
    // 2 takes B, leaving A C D, and puts it back as A C B D.
    if (!item || from < 0 || to < 0) return;
    if (item->isSelected()) {
        // Taking a selected item drops it from the selection. The tree's signals are held back
        // meanwhile, and SelectItem selects the item again at its new place.
        const bool blocked = blockSignals(true);
        QTreeWidgetItem* taken = takeTopLevelItem(from);
        blockSignals(blocked);
        if (!taken) return;
        insertTopLevelItem(to, taken);
        SelectItem(taken, true);
    } else if (QTreeWidgetItem* taken = takeTopLevelItem(from)) {
        insertTopLevelItem(to, taken);
    }
}

void CVRQTreeWidget::MoveItemUp(QTreeWidgetItem* item) {
    // A child item or one from another tree has index -1, so the four move methods do nothing with
    // it.
    const int i = indexOfTopLevelItem(item), count = topLevelItemCount();
    if (item && i > 0 && count >= 2) MoveItemTo(i, i - 1, item);
}

void CVRQTreeWidget::MoveItemDown(QTreeWidgetItem* item) {
    const int i = indexOfTopLevelItem(item), count = topLevelItemCount();
    if (item && i >= 0 && i < count - 1 && count >= 2) MoveItemTo(i, i + 1, item);
}

void CVRQTreeWidget::MoveItemToTop(QTreeWidgetItem* item) {
    const int i = indexOfTopLevelItem(item), count = topLevelItemCount();
    if (item && i > 0 && count >= 2) MoveItemTo(i, 0, item);
}

void CVRQTreeWidget::MoveItemToBottom(QTreeWidgetItem* item) {
    const int i = indexOfTopLevelItem(item), count = topLevelItemCount();
    // The last index is right because the move takes the item out first: of 4 rows 3 remain, and
    // inserting at 3 appends.
    if (item && i >= 0 && i < count - 1 && count >= 2) MoveItemTo(i, count - 1, item);
}

void CVRQTreeWidget::MoveItemForDragAndDrop(int from, int to, QTreeWidgetItem* item) {
    if (from < 0 || to < 0 || !item) return;
    const bool blocked = blockSignals(true);
    QTreeWidgetItem* taken = takeTopLevelItem(from);
    blockSignals(blocked);
    // Here the target is a gap counted before the removal, so it drops by one when the item came
    // from above it. In A B C D, dropping A (0) at 3 inserts at 2 and gives B C A D. The selection
    // is not restored, unlike in MoveItemTo.
    if (taken) insertTopLevelItem(from < to ? to - 1 : to, taken);
}

// ---- link cells ----

void CVRQTreeWidget::SetItemExternalLinkAtColumn(QTreeWidgetItem* item, int column, const QString& url) {
    if (!item || column < 0 || column >= columnCount() || url.isEmpty()) return;
    QFont font = item->font(column);
    font.setUnderline(true);
    item->setFont(column, font);
    item->setForeground(column, QBrush(Qt::blue));
    // Kind 2 marks a cell that holds a URL and kind 1 a cell with a custom value; a cell without
    // the role reads as 0, no link. The hyperlink signals are emitted for kind 1 only.
    item->setData(column, kVRQLinkKindRole, 2);
    item->setData(column, kVRQLinkValueRole, url);
}

void CVRQTreeWidget::SetItemCustomHyperlinkAtColumn(QTreeWidgetItem* item, int column, const QVariant& value) {
    if (!item || column < 0 || column >= columnCount()) return;
    item->setForeground(column, QBrush(Qt::blue));
    QFont font = item->font(column);
    font.setUnderline(true);
    item->setFont(column, font);
    item->setData(column, kVRQLinkKindRole, 1);
    item->setData(column, kVRQLinkValueRole, value);
}

void CVRQTreeWidget::SetItemDisabled(QTreeWidgetItem* item) {
    if (!item) return;
    for (int c = 0; c < columnCount(); ++c) {
        // Only the text colour changes, not the item's flags, so the item can still be selected.
        // Link cells keep their blue.
        if (item->data(c, kVRQLinkKindRole).toInt() == 0) item->setForeground(c, QBrush(Qt::gray));
    }
}

void CVRQTreeWidget::SetItemEnabled(QTreeWidgetItem* item) {
    if (!item) return;
    for (int c = 0; c < columnCount(); ++c) {
        if (item->data(c, kVRQLinkKindRole).toInt() == 0) item->setForeground(c, QBrush(Qt::black));
    }
}

bool CVRQTreeWidget::IsTextHyperlinkIndex(QModelIndex& index) const {
    return index.isValid() && index.data(kVRQLinkKindRole).toInt() != 0;
}

bool CVRQTreeWidget::IsPointOnHyperlinkTextForIndex(const QPoint& viewportPos, QModelIndex& index) const {
    if (!IsTextHyperlinkIndex(index) || !m_linksOnTextOnly) return false;
    if (index.data(Qt::DisplayRole).toString().isEmpty()) return false;
    QRect cell = visualRect(index);
    const QSize hint = itemDelegate(index)->sizeHint(viewOptions(), index);
    // Narrows the cell to what its content needs, so the blank part beside the text is not a link.
    // In a cell 200 wide with a hint of 60, only the first 60 pixels count.
    cell.setWidth(std::min(cell.width(), hint.width()));
    return cell.contains(viewportPos);
}

void CVRQTreeWidget::HandleHyperlinkDataInCell(QTreeWidgetItem* item, int column) {
    // The point (0, 0) stands for no mouse position and suppresses the signal that carries one.
    HandleHyperlinkDataInCellForHyperlinkRole(item, column, kVRQLinkKindRole, QPoint(0, 0));
}

void CVRQTreeWidget::HandleHyperlinkDataInCellForHyperlinkRole(QTreeWidgetItem* item, int column, int role,
                                                              const QPoint& globalPos) {
    if (!item || column < 0 || column >= columnCount()) return;
    const QVariant kind = item->data(column, role);
    // The role passed in decides only where the kind is read; the value always comes from
    // kVRQLinkValueRole.
    if (!kind.isValid() || kind.toInt() != 1) return;
    QVariant value = item->data(column, kVRQLinkValueRole);
    emit signalHyperlinkActivated(value);
    if (!item->text(column).isEmpty() && globalPos != QPoint(0, 0)) {
        emit signalHyperlinkActivatedWithMousePoint(value, globalPos);
    }
}

void CVRQTreeWidget::RestoreHandCursor() {
    // Override cursors form a stack, so one is taken off only if this tree put it there.
    if (!m_handCursorSet) return;
    m_handCursorSet = false;
    QApplication::restoreOverrideCursor();
}

void CVRQTreeWidget::HandleMouseMovementForDynamicHover(const QPoint& viewportPos) {
    QModelIndex index = indexAt(viewportPos);
    CVRQTreeWidgetItemDelegate* delegate = Delegate();
    // With row hovering on, a whole row acts as a link; otherwise only the link text does.
    const bool onLink = index.isValid() && ((delegate && delegate->m_hoverRow) ||
                                            IsPointOnHyperlinkTextForIndex(viewportPos, index));
    if (onLink) {
        // An override cursor already set elsewhere, such as a wait cursor, is left in place.
        if (!m_handCursorSet && !QApplication::overrideCursor()) {
            m_handCursorSet = true;
            QApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
            viewport()->update();
        }
    } else if (m_handCursorSet) {
        RestoreHandCursor();
        viewport()->update();
    }
}

bool CVRQTreeWidget::IsHoverRowIndex(QModelIndex&) const {
    CVRQTreeWidgetItemDelegate* delegate = Delegate();
    // The answer holds for the whole tree, as the setting belongs to the delegate, so the index is
    // not used.
    return delegate && delegate->m_hoverRow;
}

// ---- delegate settings ----

void CVRQTreeWidget::SetDoDefaultRowHeightAdj(bool on) {
    // This setter and the three after it do nothing when the installed delegate is of another
    // type.
    if (CVRQTreeWidgetItemDelegate* d = Delegate()) d->m_rowHeightAdjustment = on;
}

void CVRQTreeWidget::SetDrawHoverRow(bool on) {
    if (CVRQTreeWidgetItemDelegate* d = Delegate()) d->m_hoverRow = on;
}

void CVRQTreeWidget::AddSectionElideModeOverride(int column, Qt::TextElideMode mode) {
    if (CVRQTreeWidgetItemDelegate* d = Delegate()) d->AddSectionElideModeOverride(column, mode);
}

void CVRQTreeWidget::ClearElideModeOverrides() {
    if (CVRQTreeWidgetItemDelegate* d = Delegate()) d->ClearElideModeOverrides();
}

// ---- filling from dropdown data ----

namespace {

// Selects the items' rows as they stand once every item is placed: a filled
// item goes straight after the previous filled one, ahead of any empty item
// made since, and a sorting tree orders the rows by their text. Consecutive
// rows make one range.
void SelectTopLevelRows(QTreeWidget* tree, const QList<QTreeWidgetItem*>& items) {
    if (!tree->selectionModel() || items.isEmpty()) return;
    QList<int> rows;
    for (QTreeWidgetItem* item : items) rows.append(tree->indexOfTopLevelItem(item));
    std::sort(rows.begin(), rows.end());
    QItemSelection ranges;
    for (int first = 0; first < rows.size();) {
        int last = first;
        while (last + 1 < rows.size() && rows.at(last + 1) == rows.at(last) + 1) ++last;
        // Rows 2, 3, 4 and 7 give the ranges 2 to 4 and 7 to 7. Column 0 is enough here because
        // the Rows flag widens the selection to full rows.
        ranges.select(tree->model()->index(rows.at(first), 0), tree->model()->index(rows.at(last), 0));
        first = last + 1;
    }
    tree->selectionModel()->select(ranges, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

}  // namespace

void CVRQTreeWidget::AddDataToControl(CZQDropdownData* data, CAdvDynamicArray* ids, bool excludeListed,
                                      const LList* selectedIds) {
    // The old rows go even when there is no data, which leaves an empty tree.
    clear();
    if (!data) return;
    QList<QTreeWidgetItem*> chosen;
    QTreeWidgetItem* previous = nullptr;
    // Entries are numbered from 1.
    for (uint32_t i = 1; i <= data->GetCount(); ++i) {
        const CZQString* text = nullptr;
        uint32_t id = 0;
        data->GetEntryTextPtrAt(i, &text);
        data->GetEntryDataAt(i, &id);
        // FetchIndexOf gives 0 for an id that is not in the list. With ids 5 and 7 and
        // excludeListed true, entry 5 is skipped and 6 is added; with false it is the other way
        // round. Without a list every entry passes.
        if (ids && (ids->FetchIndexOf(&id) != 0) == excludeListed) continue;
        auto* item = new CVRQTreeWidgetItem(this, previous);
        // An entry without text leaves an empty row that carries no id and is never among the
        // selected ones.
        if (!text || text->GetLength() == 0) continue;
        item->setText(0, QString::fromUtf8(text->GetSafeStringPtr()));
        item->setData(0, Qt::UserRole, id);
        previous = item;
        if (selectedIds && selectedIds->FetchIndexOf(&id) != 0) chosen.append(item);
    }
    SelectTopLevelRows(this, chosen);
}

// ---- events ----

bool CVRQTreeWidget::event(QEvent* e) {
    const bool handled = QTreeWidget::event(e);
    if (e->type() == QEvent::Show) {
        // Runs the sizing that PolishListView put off. From here on m_shown makes it size at once.
        if (m_polishPending) {
            MySizeToContents();
            m_polishPending = false;
        }
        m_shown = true;
    }
    return handled;
}

bool CVRQTreeWidget::eventFilter(QObject* watched, QEvent* e) {
    // Only reacts to the mouse leaving; the event still goes its normal way.
    if (e->type() == QEvent::Leave) RestoreHandCursor();
    return QTreeWidget::eventFilter(watched, e);
}

void CVRQTreeWidget::mousePressEvent(QMouseEvent* e) {
    QTreeWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton) return;
    // A press beside the columns or below the last row starts a drag selection of whole rows.
    m_selectingFromEmptyArea = itemAt(e->pos()) == nullptr;
    // The anchor is the row at the same height, looked up at the left edge, and is invalid below
    // the last row. It is persistent so that it follows its row if the model changes during the
    // drag.
    m_selectionAnchor = m_selectingFromEmptyArea ? QPersistentModelIndex(indexAt(QPoint(0, e->pos().y())))
                                                 : QPersistentModelIndex();
    QModelIndex index = indexAt(e->pos());
    CVRQTreeWidgetItemDelegate* delegate = Delegate();
    // With row hovering on, a click anywhere in the row triggers that cell's link. The handler
    // ignores an empty spot and cells that are not of kind 1.
    if (IsPointOnHyperlinkTextForIndex(e->pos(), index) || (delegate && delegate->m_hoverRow)) {
        HandleHyperlinkDataInCellForHyperlinkRole(itemFromIndex(index), index.column(), kVRQLinkKindRole,
                                                  viewport()->mapToGlobal(e->pos()));
    }
}

void CVRQTreeWidget::mouseMoveEvent(QMouseEvent* e) {
    QTreeWidget::mouseMoveEvent(e);
    if (m_selectingFromEmptyArea) {
        const QModelIndex index = indexAt(QPoint(0, e->pos().y()));
        // A drag that began below the last row has no anchor, so it adds no selection here.
        if (index.isValid() && selectionModel() && m_selectionAnchor.isValid()) {
            // The range runs from the upper row to the lower one.
            const QModelIndex anchor = m_selectionAnchor;
            // Compares the positions on screen, because a row number only counts within its
            // parent.
            const bool anchorAbove = visualRect(anchor).top() <= visualRect(index).top();
            QItemSelection rows;
            rows.select(anchorAbove ? anchor : index, anchorAbove ? index : anchor);
            selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    HandleMouseMovementForDynamicHover(e->pos());
}

void CVRQTreeWidget::mouseReleaseEvent(QMouseEvent* e) {
    // Qt applies a press on no item at its release, which would clear the
    // rows selected by dragging from the empty area: keep them.
    const bool keep = m_selectingFromEmptyArea && selectionModel();
    // Copied before Qt handles the release, as the selection may be gone afterwards.
    const QItemSelection dragged = keep ? selectionModel()->selection() : QItemSelection();
    QTreeWidget::mouseReleaseEvent(e);
    // The copy already covers full rows, so no Rows flag is needed.
    if (keep && !dragged.isEmpty()) selectionModel()->select(dragged, QItemSelectionModel::ClearAndSelect);
    m_selectingFromEmptyArea = false;
    m_selectionAnchor = QPersistentModelIndex();
}

void CVRQTreeWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt's handler is not called, so the signals and the start of editing are produced here, for
    // the left button only.
    if (e->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(e->pos());
    if (!index.isValid()) return;
    emit doubleClicked(index);
    const bool editing = edit(index, DoubleClicked, e);
    // A double click activates the item unless it opened an editor or the style already activates
    // on a single click.
    if (!editing && !style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, this)) {
        emit activated(index);
    }
}

void CVRQTreeWidget::wheelEvent(QWheelEvent* e) {
    QAbstractScrollArea::wheelEvent(e);
    // Scrolling moves the rows under a mouse that stands still, so the link check is repeated.
    HandleMouseMovementForDynamicHover(e->position().toPoint());
}

void CVRQTreeWidget::keyPressEvent(QKeyEvent* e) {
    if (!e) {
        QTreeWidget::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        emit VREnterOrReturnKeyPressed();
        if (currentIndex().isValid()) {
            emit activated(currentIndex());
            // Returns without Qt's handler, which would emit activated a second time. Without a
            // current item the key goes on to Qt.
            return;
        }
        break;
    case Qt::Key_Space:
        if (!selectedItems().isEmpty()) emit VRSpaceKeyPressed(GetFirstSelectedItem(), 0);
        break;
    case Qt::Key_Delete:
        // The tree only reports the key; it removes nothing itself.
        emit VRDeleteKeyPressed();
        break;
    default:
        break;
    }
    QTreeWidget::keyPressEvent(e);
    // Qt numbers the keys from Home to PageDown in one run that includes End and the arrows. They
    // can scroll the tree, so the hover check is repeated at the mouse's real position.
    if (e->key() >= Qt::Key_Home && e->key() <= Qt::Key_PageDown) {
        QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
        HandleMouseMovementForDynamicHover(pos);
    }
}

// ---- scrolling and drawing ----

void CVRQTreeWidget::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (selectionBehavior() == SelectRows && horizontalScrollBar()->isVisible()) {
        // When whole rows are selected, a sideways jump to reach the index's column would be of no
        // use. The horizontal position is saved and put back, so only the vertical scroll remains.
        const int x = horizontalScrollBar()->value();
        QTreeWidget::scrollTo(index, hint);
        if (x >= 0) horizontalScrollBar()->setValue(x);
        return;
    }
    QTreeWidget::scrollTo(index, hint);
}

void CVRQTreeWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Qt may scroll to the new current item, so the horizontal position is saved first; -1 means
    // there was no bar to restore.
    const int x = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->value() : -1;
    // The full width of both rows is repainted, not just the two cells that Qt sees change.
    if (previous.isValid()) viewport()->update(VRQTreeViewUtils::GetVisualRowRect(this, previous));
    if (current.isValid()) viewport()->update(VRQTreeViewUtils::GetVisualRowRect(this, current));
    QTreeWidget::currentChanged(current, previous);
    if (x >= 0 && horizontalScrollBar()->isVisible()) horizontalScrollBar()->setValue(x);
}

QStyleOptionViewItem CVRQTreeWidget::viewOptions() const {
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.font = font();
    // Cells are drawn without focus of their own; drawRow adds the focus frame for the row.
    option.state &= ~QStyle::State_HasFocus;
    if (iconSize().isValid()) {
        option.decorationSize = iconSize();
    } else {
        // With no icon size set, the style's small icon size is used for both sides.
        const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        option.decorationSize = QSize(side, side);
    }
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = m_iconAlignment;
    option.displayAlignment = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter);
    option.textElideMode = textElideMode();
    // Left empty, as these options describe no particular cell. IsPointOnHyperlinkTextForIndex
    // uses them for the size hint.
    option.rect = QRect();
    option.showDecorationSelected = style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this);
    return option;
}

void CVRQTreeWidget::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The fix-up works on a copy. The focus frame gets the unchanged option and is drawn last,
    // over the cells.
    QStyleOptionViewItem adjusted = option;
    VRQTreeViewUtils::FixStyleOptionForRowDrawIfNeeded(this, adjusted, index);
    QTreeWidget::drawRow(painter, adjusted, index);
    VRQTreeViewUtils::DrawFocusRectIfNeeded(this, painter, option, index);
}

void CVRQTreeWidget::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    if (!m_customBranches) {
        QTreeWidget::drawBranches(painter, rect, index);
        return;
    }
    if (selectionModel() && selectionModel()->isSelected(index)) {
        QPalette p = palette();
        if (!hasFocus() && !viewport()->hasFocus()) {
            // Without keyboard focus the active highlight takes the inactive colour, so the branch
            // area shows the same muted tone even while the window is active.
            p.setBrush(QPalette::Active, QPalette::Highlight, QBrush(p.color(QPalette::Inactive, QPalette::Highlight)));
        }
        painter->fillRect(rect, p.brush(p.currentColorGroup(), QPalette::Highlight));
    }
    QTreeWidgetItem* item = itemFromIndex(index);
    if (item && item->childCount() > 0) {
        // A nested parent gets a plain branch piece. State_Children is left out, and that is the
        // flag by which styles draw the expand arrow. A top-level parent gets only the highlight
        // above, and items without children are left to Qt.
        if (item->parent()) {
            QStyleOption option;
            option.palette = palette();
            option.rect = rect;
            option.state = QStyle::State_Open | QStyle::State_Item | QStyle::State_Sibling;
            if (isEnabled()) option.state |= QStyle::State_Enabled;
            if (window()->isActiveWindow()) option.state |= QStyle::State_Active;
            style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, painter, this);
        }
        return;
    }
    QTreeWidget::drawBranches(painter, rect, index);
}
