/*
 * Shows a tree in a combo box's drop-down while the combo box itself works with row numbers. The
 * tree view reads the caller's model directly; m_flatModel, set on the combo box, numbers the same
 * items depth-first. A choice starts as a selection change in the tree, goes through
 * slotSelectionChanged to HandleSelectionChange, and is stored there as a row number. showPopup
 * and hidePopup bracket the open state: m_popupOpen changes how the flat model reads rows,
 * m_closing stops re-entry, and m_savedIndex holds the entry to bring back on cancel. SetModel
 * must come first, as it creates the tree and the flat model.
 */
#include "gui/framework/widgets/CMOXHierarchicalComboBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "gui/framework/widgets/VRQTreeViewUtils.h"

// ---- the flattening proxy ----

CMOXHierarchicalComboBoxProxyModel::CMOXHierarchicalComboBoxProxyModel(QObject* parent,
                                                                       CMOXHierarchicalComboBox* combo,
                                                                       CMOXTreeViewForComboBox* tree)
    : QSortFilterProxyModel(parent), m_combo(combo), m_tree(tree) {}

// Counts n down over a depth-first walk and returns the item at which it is 0; n is a reference so
// the count carries over from one branch to the next. With A holding A1 and A2, followed by B, 2
// gives A2 and 3 gives B. A number past the end, or a negative one, gives an invalid index. The
// base class's index is called by name, because the override below calls this walk itself.
QModelIndex CMOXHierarchicalComboBoxProxyModel::FindIndexOfNthItem_Private(int& n,
                                                                           const QModelIndex& parent) const {
    if (parent.isValid()) {
        if (n == 0) return parent;
        --n;
    }
    for (int row = 0; row < QSortFilterProxyModel::rowCount(parent); ++row) {
        const QModelIndex found = FindIndexOfNthItem_Private(n, QSortFilterProxyModel::index(row, 0, parent));
        if (found.isValid()) return found;
    }
    return QModelIndex();
}

// The reverse walk: on success n is the target's depth-first number, so A2 in the example above
// gives 2. The call for the invalid root sets n to -1, which makes the first item 0 whatever the
// caller passed in. Only column 0 is walked, so a target in another column is not found.
bool CMOXHierarchicalComboBoxProxyModel::GetRowCountIgnoringDepthForIndex_Private(
    const QModelIndex& target, int& n, const QModelIndex& parent) const {
    if (!parent.isValid()) {
        n = -1;
    } else {
        ++n;
        if (parent.row() == target.row() && parent.column() == target.column() &&
            parent.internalId() == target.internalId() && parent.model() == target.model())
            return true;
    }
    for (int row = 0; row < QSortFilterProxyModel::rowCount(parent); ++row) {
        if (GetRowCountIgnoringDepthForIndex_Private(target, n, QSortFilterProxyModel::index(row, 0, parent)))
            return true;
    }
    return false;
}

int CMOXHierarchicalComboBoxProxyModel::rowCount(const QModelIndex& parent) const {
    if (m_popupOpen || parent.model() == this) return m_tree ? m_tree->GetRecursiveItemCount(parent) : 0;
    return QSortFilterProxyModel::rowCount(parent);
}

// While the drop-down is closed, row is a depth-first number and the parent plays no part unless
// no item has that number, so QComboBox can address a nested item by one row. While it is open,
// row and parent have their usual meaning.
QModelIndex CMOXHierarchicalComboBoxProxyModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || m_popupOpen) return QSortFilterProxyModel::index(row, column, parent);
    int n = row;
    const QModelIndex found = FindIndexOfNthItem_Private(n, QModelIndex());
    return found.isValid() ? found : QSortFilterProxyModel::index(row, column, parent);
}

// Whatever index is asked for, the answer is the data of the entry chosen in the combo box, or
// nothing while none is chosen. The tree does not read through here, so its rows keep their own
// texts.
QVariant CMOXHierarchicalComboBoxProxyModel::data(const QModelIndex& index, int role) const {
    const int current = m_combo ? m_combo->GetCurrentRow() : -1;
    if (current < 0) return QVariant();
    int n = current;
    const QModelIndex chosen = FindIndexOfNthItem_Private(n, QModelIndex());
    return QSortFilterProxyModel::data(chosen.isValid() ? chosen : index, role);
}

// ---- the drop-down tree ----

CMOXTreeViewForComboBox::CMOXTreeViewForComboBox(QWidget* parent, CMOXHierarchicalComboBox* combo)
    : CMOXTreeView(parent, false), m_combo(combo) {
    setSortingEnabled(false);
    header()->setSortIndicator(0, Qt::AscendingOrder);
    header()->hide();
    // The tree filters its own events and its viewport's, so eventFilter sees keys and mouse
    // before the item view does.
    installEventFilter(this);
    viewport()->installEventFilter(this);
    connect(this, &QTreeView::expanded, this, &CMOXTreeViewForComboBox::slotExpanded);
    connect(this, &QTreeView::collapsed, this, &CMOXTreeViewForComboBox::slotCollapsed);
}

// Works on the selection model itself, so it takes effect even in NoSelection mode, where the
// view's setCurrentIndex moves the current item alone. Unless signals are blocked, the select call
// leads to slotSelectionChanged.
void CMOXTreeViewForComboBox::SelectOnly(const QModelIndex& index) {
    if (!selectionModel()) return;
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::Current);
}

// Headings that cannot be selected are passed over, and indexBelow skips the children of collapsed
// items. With nothing selectable the selection stays as it is.
void CMOXTreeViewForComboBox::SetDefaultSelection() {
    if (!model()) return;
    for (QModelIndex at = model()->index(0, 0); at.isValid(); at = indexBelow(at)) {
        if (at.flags() & Qt::ItemIsSelectable) {
            SelectOnly(at);
            return;
        }
    }
}

int CMOXTreeViewForComboBox::GetRecursiveItemCount(const QModelIndex& start) const {
    if (!model()) return 0;
    int count = 0;
    for (QModelIndex at = start.isValid() ? start : model()->index(0, 0); at.isValid(); at = indexBelow(at))
        ++count;
    return count;
}

void CMOXTreeViewForComboBox::AdjustToFitContents() {
    QWidget* frame = m_combo->GetPopupFrame();
    if (!frame) return;
    resizeColumnToContents(0);
    int width = sizeHintForColumn(0);
    if (m_combo->count() > m_combo->maxVisibleItems()) width += verticalScrollBar()->sizeHint().width();
    width = m_combo->BoundedPopupWidth(width);
    if (QWidget* window = m_combo->window()) {
        // The popup is kept from running past the window: at x 300 in a window 400 wide, a width
        // of 150 is cut to 100.
        if (m_combo->x() + width > window->width()) width = window->width() - m_combo->x();
    }
    frame->setFixedWidth(width);
    // Compares with the frame's width, so it has to follow setFixedWidth.
    HideHorizontalScrollBarIfNecessary();
}

void CMOXTreeViewForComboBox::HideHorizontalScrollBarIfNecessary() {
    QWidget* frame = m_combo->GetPopupFrame();
    setHorizontalScrollBarPolicy(frame && sizeHintForColumn(0) > frame->width() ? Qt::ScrollBarAsNeeded
                                                                                : Qt::ScrollBarAlwaysOff);
    m_combo->ResizeDropdownToItemCount();
}

// The excluded item counts, but the rows after it are skipped until one with the same parent turns
// up. The walk stops as soon as the limit is reached: with maxVisibleItems at 10, nine rows give
// true and ten give false.
bool CMOXTreeViewForComboBox::HasLessItemsThanMaxVisibleExcludingIndex(const QModelIndex& excluded) const {
    if (!model()) return true;
    int count = 0;
    QModelIndex at = model()->index(0, 0);
    while (at.isValid()) {
        if (++count >= m_combo->maxVisibleItems()) return false;
        QModelIndex next = indexBelow(at);
        if (excluded.isValid() && at == excluded) {
            while (next.isValid() && next.parent() != excluded.parent()) next = indexBelow(next);
        }
        at = next;
    }
    return true;
}

void CMOXTreeViewForComboBox::ExpandEveryItem() {
    m_expandingEveryItem = true;
    expandAll();
    m_expandingEveryItem = false;
    // One fit for the whole tree, in place of those slotExpanded leaves out while the flag is set.
    AdjustToFitContents();
}

void CMOXTreeViewForComboBox::slotExpanded(const QModelIndex& expanded) {
    // Measuring the rows from here would lay them out again under the
    // layout that is telling this expansion (and free the rows it walks).
    if (m_expandingEveryItem) return;
    AdjustToFitContents();
    if (HasLessItemsThanMaxVisibleExcludingIndex(expanded)) m_combo->ResizeDropdownToItemCount();
}

void CMOXTreeViewForComboBox::slotCollapsed(const QModelIndex& collapsed) {
    AdjustToFitContents();
    if (collapsed.isValid() && model() && model()->hasChildren(collapsed) &&
        HasLessItemsThanMaxVisibleExcludingIndex(QModelIndex()))
        m_combo->ResizeDropdownToItemCount();
}

void CMOXTreeViewForComboBox::showEvent(QShowEvent* event) {
    AdjustToFitContents();
    CMOXTreeView::showEvent(event);
}

void CMOXTreeViewForComboBox::hideEvent(QHideEvent* event) {
    // A hide that did not come from hidePopup is sent through it, so that the flags and the saved
    // selection are settled too. The hide that hidePopup causes itself finds IsClosing set and
    // takes the path below.
    if (!m_combo->IsClosing() && m_combo->IsPopupShown()) {
        m_combo->hidePopup();
        return;
    }
    CMOXTreeView::hideEvent(event);
}

void CMOXTreeViewForComboBox::drawBranches(QPainter* painter, const QRect& rect,
                                           const QModelIndex& index) const {
    const QPalette::ColorGroup group =
        index.flags() & Qt::ItemIsEnabled ? QPalette::Active : QPalette::Disabled;
    painter->fillRect(rect, palette().brush(group, QPalette::Light));
    QTreeView::drawBranches(painter, rect, index);
}

// Gives 1 for a top-level item and 0 for an invalid index. Times the indentation, this is where
// the item's content starts: with an indentation of 20, a child has its branch indicator between
// 20 and 40 and its content beyond.
int CMOXTreeViewForComboBox::Depth(const QModelIndex& index) const {
    int depth = 0;
    for (QModelIndex at = index; at.isValid(); at = at.parent()) ++depth;
    return depth;
}

bool CMOXTreeViewForComboBox::HandleMousePress(QMouseEvent* event) {
    const QPoint at = viewport()->mapFromGlobal(event->globalPos());
    if (!viewport()->rect().contains(at)) return false;
    const QModelIndex hit = indexAt(at);
    if (!hit.isValid()) return false;
    const int depth = Depth(hit);
    if (at.x() > indentation() * depth) {
        if (!(hit.flags() & Qt::ItemIsSelectable)) {
            // With the closing flag set hidePopup returns at once, so a press on a heading makes
            // it current and leaves the drop-down open.
            m_combo->SetClosing(true);
            setCurrentIndex(hit);
            m_combo->SetClosing(false);
        } else if (m_combo->IsCurrentIndex(hit)) {
            m_combo->hidePopup();
        } else {
            // Closing comes first: hidePopup lifts the selection lock under which
            // slotSelectionChanged ignores changes. Clearing the saved index keeps hidePopup from
            // putting the old entry back.
            m_combo->hidePopupAndClearCache();
            SelectOnly(hit);
        }
        return true;
    }
    // The item's own branch indicator expands or collapses it.
    if (at.x() > indentation() * (depth - 1) && model()->hasChildren(hit)) return false;
    return true;
}

bool CMOXTreeViewForComboBox::HandleKeyPress(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_F4:
            // The saved entry is still set, so hidePopup returns to it and the choice does not
            // change.
            m_combo->hidePopup();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (current.isValid() && (current.flags() & Qt::ItemIsEnabled)) {
                m_combo->hidePopupAndClearCache();
                SelectOnly(current);
            }
            return true;
        case Qt::Key_Left:
            // An open item is collapsed first; pressed again, or on a leaf, Left goes to the
            // parent.
            if (current.isValid() && isExpanded(current) && model()->hasChildren(current))
                collapse(current);
            else if (current.parent().isValid())
                setCurrentIndex(current.parent());
            return true;
        case Qt::Key_Right:
            if (current.isValid() && model()->hasChildren(current)) {
                if (!isExpanded(current)) {
                    expand(current);
                } else {
                    const QModelIndex child = model()->index(0, 0, current);
                    if (child.isValid()) setCurrentIndex(child);
                }
            }
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const QModelIndex next = event->key() == Qt::Key_Up ? indexAbove(current) : indexBelow(current);
            if (!next.isValid()) return false;
            setCurrentIndex(next);
            return true;
        }
        default:
            return false;
    }
}

bool CMOXTreeViewForComboBox::eventFilter(QObject* watched, QEvent* event) {
    // Scroll bar events pass untouched, so the swallowing of mouse moves below does not stop
    // dragging.
    if (qobject_cast<QScrollBar*>(watched)) return CMOXTreeView::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (HandleMousePress(static_cast<QMouseEvent*>(event))) return true;
            break;
        case QEvent::MouseMove:
            if (m_combo->IsPopupShown()) {
                const QPoint at = viewport()->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPos());
                const QModelIndex hover = indexAt(at);
                // The pointer carries the current item along, over an item's content but not over
                // its indentation. Selection is off while the drop-down is open, so nothing is
                // chosen yet.
                if (hover.isValid() && at.x() > indentation() * Depth(hover)) setCurrentIndex(hover);
            }
            return true;
        case QEvent::Leave:
            return true;
        case QEvent::KeyPress:
            if (HandleKeyPress(static_cast<QKeyEvent*>(event))) return true;
            break;
        default:
            break;
    }
    return CMOXTreeView::eventFilter(watched, event);
}

// ---- painting the current item as selected ----

CMOXDisplayCurrentAsSelectedDelegate::CMOXDisplayCurrentAsSelectedDelegate(CMOXTreeView* tree)
    : CMOXTreeViewItemDelegate(tree), m_tree(tree) {}

void CMOXDisplayCurrentAsSelectedDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const {
    QStyleOptionViewItem copy = option;
    bool isCurrent = false;
    if ((m_tree->hasFocus() || m_tree->viewport()->hasFocus()) && m_tree->currentIndex().isValid())
        isCurrent = VRQTreeViewUtils::IsCurrentRow(m_tree, index);
    const bool selected = option.state & QStyle::State_Selected;
    const bool selectable = index.flags() & Qt::ItemIsSelectable;
    // While the tree has the focus, the current row is painted as selected and a selected row that
    // is not current looks plain, so no two rows appear chosen. Without the focus no row is
    // painted as selected.
    if (isCurrent && selectable && !selected) {
        copy.state |= QStyle::State_Selected;
        copy.showDecorationSelected = true;
    } else if (selected && !isCurrent) {
        copy.state &= ~QStyle::State_Selected;
        copy.showDecorationSelected = false;
    }
    QItemDelegate::paint(painter, copy, index);
    if (isCurrent) m_tree->DrawFocusRect(painter, copy, index, selectable && !selected);
}

// ---- the combo box ----

CMOXHierarchicalComboBox::CMOXHierarchicalComboBox(QWidget* parent) : CMOXComboBox(parent, false) {
    setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
}

void CMOXHierarchicalComboBox::SetModel(QSortFilterProxyModel* model) {
    if (!model) return;
    if (m_tree) {
        ReplaceModel(model);
        return;
    }
    m_treeModel = model;
    m_tree = new CMOXTreeViewForComboBox(this, this);
    SetPopupView(m_tree);
    m_flatModel = new CMOXHierarchicalComboBoxProxyModel(this, this, m_tree);
    m_flatModel->setSourceModel(model);
    setModel(m_flatModel);
    setModelColumn(0);
    // setView gives the view the combo box's model: the tree shows the tree.
    m_tree->setModel(m_flatModel);
    setView(m_tree);
    // Every setModel with a new model gives the view a new selection model, so the connection
    // below has to follow the last one.
    m_tree->setModel(model);
    RewirePopupFrame(m_tree);
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMOXHierarchicalComboBox::slotSelectionChanged);
}

// A later model takes the place of the first in the same drop-down: what
// its owner set on the tree stays, and nothing keeps the model it replaces
// (which its owner may delete now).
void CMOXHierarchicalComboBox::ReplaceModel(QSortFilterProxyModel* model) {
    if (model == m_treeModel) return;
    // Done while the old model is still in place, and without restoring the old entry, whose index
    // would belong to the replaced model.
    if (IsPopupShown()) hidePopupAndClearCache();
    m_savedIndex = QModelIndex();
    // Qt leaves the old selection model alive when the view gets a new model, so its signal is cut
    // here.
    if (m_tree->selectionModel())
        disconnect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   &CMOXHierarchicalComboBox::slotSelectionChanged);
    m_treeModel = model;
    m_flatModel->setSourceModel(model);
    m_tree->setModel(model);
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMOXHierarchicalComboBox::slotSelectionChanged);
}

void CMOXHierarchicalComboBox::SetDisplayCurrentAsSelected(bool on) {
    if (!m_tree) return;
    if (on && !m_displayDelegate) {
        m_displayDelegate = new CMOXDisplayCurrentAsSelectedDelegate(m_tree);
        m_tree->setItemDelegate(m_displayDelegate);
        m_tree->m_drawFocusRow = false;
    } else if (!on && m_displayDelegate) {
        m_tree->m_drawFocusRow = true;
        m_tree->setItemDelegate(new CMOXTreeViewItemDelegate(m_tree));
        // A view does not own its delegate, so the old one is deleted by hand, and only after the
        // view has its replacement.
        delete m_displayDelegate;
        m_displayDelegate = nullptr;
    }
}

void CMOXHierarchicalComboBox::ExpandAllItems() {
    if (m_tree) m_tree->ExpandEveryItem();
}

void CMOXHierarchicalComboBox::ViewIsClosed() {
    // Cuts the flat model off from the caller's model. Both branches below then forget the saved
    // index, so nothing is selected again on closing.
    if (m_flatModel) m_flatModel->setSourceModel(nullptr);
    if (IsPopupShown())
        hidePopupAndClearCache();
    else
        m_savedIndex = QModelIndex();
}

void CMOXHierarchicalComboBox::hidePopupAndClearCache() {
    // Has to come before hidePopup, which selects a valid saved index again.
    m_savedIndex = QModelIndex();
    hidePopup();
}

void CMOXHierarchicalComboBox::Sort() {
    if (m_treeModel) m_treeModel->invalidate();
}

QModelIndex CMOXHierarchicalComboBox::mapIndexToTreeView(const QModelIndex& index) const {
    if (m_flatModel && index.model() == m_flatModel) return m_flatModel->mapToSource(index);
    return index;
}

QModelIndex CMOXHierarchicalComboBox::mapIndexFromTreeView(const QModelIndex& index) const {
    if (m_flatModel && m_treeModel && index.isValid() && index.model() == m_treeModel)
        return m_flatModel->mapFromSource(index);
    return QModelIndex();
}

bool CMOXHierarchicalComboBox::IsCurrentIndex(const QModelIndex& index) const {
    if (!m_flatModel) return false;
    const QModelIndex flat = index.model() == m_treeModel ? m_flatModel->mapFromSource(index) : index;
    int n = -1;
    if (!m_flatModel->GetRowCountIgnoringDepthForIndex_Private(flat, n, QModelIndex())) return false;
    return n == GetCurrentRow();
}

void CMOXHierarchicalComboBox::SetComboBoxByIndex(int n) {
    if (!m_flatModel || !m_tree) return;
    // n is a depth-first number; one that is out of range changes nothing. The selection made in
    // the tree then sets the combo box through slotSelectionChanged, unless selection is disabled,
    // as it is while the drop-down is open.
    const QModelIndex tree = mapIndexToTreeView(m_flatModel->FindIndexOfNthItem_Private(n, QModelIndex()));
    if (tree.isValid()) m_tree->SelectOnly(tree);
}

void CMOXHierarchicalComboBox::showPopup() {
    if (m_flatModel) m_flatModel->m_popupOpen = true;
    if (m_tree && m_tree->selectionModel()) {
        QItemSelectionModel* selection = m_tree->selectionModel();
        m_savedIndex = m_tree->currentIndex();
        // Opening may move the view's current item and selection. With signals blocked this is not
        // taken for a choice, and SelectOnly puts the entry back. The earlier blocking state is
        // restored, not simply switched off.
        const bool blocked = selection->blockSignals(true);
        QComboBox::showPopup();
        m_tree->SelectOnly(m_savedIndex);
        selection->blockSignals(blocked);
    } else {
        QComboBox::showPopup();
    }
    SetPopupShown(true);
    // From here on, moving through the tree changes the current item alone.
    SetSelectionDisabled(true);
    if (m_tree) m_tree->horizontalScrollBar()->setValue(0);
}

void CMOXHierarchicalComboBox::hidePopup() {
    // QComboBox::hidePopup hides the tree, whose hideEvent could otherwise call back here.
    if (m_closing) return;
    m_closing = true;
    QItemSelectionModel* selection = m_tree ? m_tree->selectionModel() : nullptr;
    const bool blocked = selection ? selection->blockSignals(true) : false;
    QComboBox::hidePopup();
    if (selection) selection->blockSignals(blocked);
    SetPopupShown(false);
    if (m_flatModel) m_flatModel->m_popupOpen = false;
    // Still valid means cancelled: the entry from before opening is selected again, silently,
    // since the combo box never left it.
    if (m_savedIndex.isValid() && selection) {
        selection->blockSignals(true);
        m_tree->SelectOnly(m_savedIndex);
        selection->blockSignals(blocked);
        m_savedIndex = QModelIndex();
    }
    SetSelectionDisabled(false);
    m_closing = false;
}

void CMOXHierarchicalComboBox::SetSelectionDisabled(bool disabled) {
    if (disabled == IsSelectionDisabled()) return;
    CMOXComboBox::SetSelectionDisabled(disabled);
    if (m_tree)
        m_tree->setSelectionMode(disabled ? QAbstractItemView::NoSelection
                                          : QAbstractItemView::SingleSelection);
}

void CMOXHierarchicalComboBox::slotSelectionChanged(const QItemSelection& selected, const QItemSelection&) {
    const QModelIndex index = selected.isEmpty() ? QModelIndex() : QModelIndex(selected.first().topLeft());
    if (!index.isValid() || IsSelectionDisabled()) return;
    // Closes first, because the flat model's index(), which QComboBox::setCurrentIndex relies on,
    // takes depth-first numbers only while m_popupOpen is false.
    if (m_tree && m_tree->isVisible()) hidePopup();
    HandleSelectionChange(index);
}

void CMOXHierarchicalComboBox::HandleSelectionChange(QModelIndex index) {
    if (m_tree) m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    if (!index.model() || !(index.flags() & Qt::ItemIsSelectable) || !m_flatModel) return;
    if (index.model() == m_flatModel) {
        const QModelIndex tree = mapIndexToTreeView(index);
        if (tree.isValid() && tree.model() != m_flatModel) {
            // An index of the flat model is selected in the tree instead; the change comes back
            // here with the tree's index, so the rest runs once.
            m_tree->SelectOnly(tree);
            return;
        }
    }
    const QModelIndex flat = index.model() == m_treeModel ? m_flatModel->mapFromSource(index) : index;
    int n = -1;
    if (!flat.isValid() || !m_flatModel->GetRowCountIgnoringDepthForIndex_Private(flat, n, QModelIndex()))
        return;
    // The row is stored first because data() reads it, and setCurrentIndex may ask for the new
    // entry's text.
    SetCurrentRow(n);
    QComboBox::setCurrentIndex(n);

    // The tree is made active for a moment only when there is an active
    // window to give it back to: with none (a window just shown or a dialog
    // just closed, before the window system activates the next) the tree
    // would stay the active window, and the focus would never come back to
    // the window the user works in.
    if (QWidget* active = QApplication::activeWindow()) {
        QApplication::setActiveWindow(m_tree);
        QApplication::setActiveWindow(active);
    }

    ResizeToChosenEntry();
    emit signalComboBoxSelectionChanged(index);
    emit activated(GetCurrentRow());
}

int CMOXHierarchicalComboBox::GetWidthHint() {
    if (!m_tree || !m_tree->selectionModel() || m_tree->selectionModel()->selectedIndexes().isEmpty())
        return CMOXComboBox::GetWidthHint();
    int width = m_tree->sizeHintForIndex(m_tree->selectionModel()->selectedIndexes().first()).width();
    // Room for the icon and a gap of 4: an 80 wide item with a 16 wide icon asks for 100.
    if (!itemIcon(GetCurrentRow()).isNull()) width += iconSize().width() + 4;
    // The chosen item's width as the combo box's contents: the bare item
    // width would leave no room for the frame and the arrow.
    return WidthForContents(width);
}

void CMOXHierarchicalComboBox::AdjustHeightAndPosition(int& height) {
    QWidget* frame = GetPopupFrame();
    const QRect available = AvailableScreenGeometry();
    if (!frame || available.isNull()) return;
    // The drop-down opens over the combo box, top edge on top edge, not below it.
    frame->move(frame->x(), mapToGlobal(QPoint(0, 0)).y());
    if (frame->x() < available.left())
        frame->move(available.left(), frame->y());
    else if (frame->geometry().right() > available.right())
        frame->move(available.right() - frame->width(), frame->y());
    // The height is cut at the screen's end and handed back through the reference: from y 900 with
    // the bottom at 1079, 300 becomes 179.
    if (frame->y() + height > available.bottom()) height = available.bottom() - frame->y();
}
