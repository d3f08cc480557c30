/*
 * Replaces the way a combo box commits a choice from its drop-down list. Opening the popup
 * disables selection, so hovering and arrow keys move the list's current row without changing the
 * combo box. A click on another row or Enter enables selection again and closes the popup, and
 * hidePopup then commits the list's current row through HandleSelectionChange; closing while
 * selection is still disabled commits nothing. m_currentRow holds the committed row and is what a
 * new choice is compared with. The list widget also sizes and places the popup frame, and its
 * delegate draws the highlight.
 */
#include "gui/framework/dialogs/CMOXComboBox.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>

#include "gui/framework/dialogs/VRQtLayoutUtils.h"

CMOXComboBox::CMOXComboBox(QWidget* parent, bool ownList) : QComboBox(parent) {
    installEventFilter(this);
    // Without an own list just the key filter is installed; the methods below test m_listWidget or
    // m_popupView before using it.
    if (!ownList) return;

    m_listWidget = new CMOXListWidgetForComboBox(this, this);
    m_popupView = m_listWidget;
    // The model must be shared before setView: a QListWidget does not accept another model, and
    // setView would try to give it the combo box's.
    setModel(m_listWidget->model());
    setModelColumn(0);
    setView(m_listWidget);

    // Has to follow setView, which moves the list into the popup container that GetPopupFrame
    // returns.
    RewirePopupFrame(m_listWidget);
    m_listWidget->setItemDelegate(new CMOXComboBoxListWidgetDelegate(m_listWidget, m_listWidget));

    connect(m_listWidget->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMOXComboBox::slotSelectionChanged);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXComboBox::slotCurrentIndexChangedOnBase);
}

// Qt's popup container filters the events of its view and viewport and would close or commit by
// its own rules. Removing it there leaves these events to the list's own filter. The frame gets
// both filters instead; Qt runs the one installed last first, so the combo box sees the frame's
// events before the view does.
void CMOXComboBox::RewirePopupFrame(QAbstractItemView* view) {
    QWidget* frame = GetPopupFrame();
    frame->installEventFilter(view);
    view->removeEventFilter(frame);
    view->viewport()->removeEventFilter(frame);
    frame->installEventFilter(this);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QWidget* CMOXComboBox::GetPopupFrame() const {
    if (!m_popupView) return nullptr;
    QWidget* parent = m_popupView->parentWidget();
    return parent ? parent : m_popupView;
}

void CMOXComboBox::addItem(const QString& text, const QVariant& data) {
    addItem(QIcon(), text, data);
}

void CMOXComboBox::addItem(const QIcon& icon, const QString& text, const QVariant& data) {
    QComboBox::addItem(icon, text, data);
    SetToolTipTextAtRow(text, -1);
}

void CMOXComboBox::insertItem(int row, const QString& text, const QVariant& data) {
    insertItem(row, QIcon(), text, data);
}

void CMOXComboBox::insertItem(int row, const QIcon& icon, const QString& text, const QVariant& data) {
    QComboBox::insertItem(row, icon, text, data);
    // QComboBox appends for a row past the end and prepends for a negative one.
    SetToolTipTextAtRow(text, qBound(0, row, count() - 1));
}

void CMOXComboBox::SetToolTipTextAtRow(const QString& text, int row) {
    if (!m_listWidget) return;
    // A negative row stands for the last one, where addItem has just appended.
    if (row < 0) row = m_listWidget->count() - 1;
    if (row < 0 || row >= m_listWidget->count()) return;
    m_listWidget->item(row)->setData(Qt::ToolTipRole, text);
}

void CMOXComboBox::SetSortingEnabled(bool enabled) {
    if (!m_listWidget) return;
    m_listWidget->setSortingEnabled(enabled);
    // Sorting moves the current entry to another row. A stale m_currentRow would make
    // HandleSelectionChange ignore a real change or report one that is none.
    m_currentRow = currentIndex();
}

void CMOXComboBox::Sort(Qt::SortOrder order) {
    if (!m_listWidget) return;
    m_listWidget->sortItems(order);
    m_currentRow = currentIndex();
}

int CMOXComboBox::GetWidthHint() {
    const int row = currentIndex();
    int width = fontMetrics().horizontalAdvance(itemText(row));
    if (!itemIcon(row).isNull()) width += iconSize().width() + 4;
    return WidthForContents(width);
}

// Lets the style add its frame and arrow to the width of the contents.
int CMOXComboBox::WidthForContents(int contentsWidth) {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(contentsWidth, 0), this).width();
}

// Both the flag and the signal connection are switched, and a call that repeats the present state
// returns early. While disabled, the list's selection can change without reaching
// slotSelectionChanged.
void CMOXComboBox::SetSelectionDisabled(bool disabled) {
    if (disabled == m_selectionDisabled) return;
    m_selectionDisabled = disabled;
    if (!m_listWidget || !m_listWidget->selectionModel()) return;
    if (disabled) {
        disconnect(m_listWidget->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   &CMOXComboBox::slotSelectionChanged);
    } else {
        connect(m_listWidget->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CMOXComboBox::slotSelectionChanged, Qt::UniqueConnection);
    }
}

void CMOXComboBox::showPopup() {
    // Before the base call: its selecting the current entry commits nothing.
    SetSelectionDisabled(true);
    QComboBox::showPopup();
    m_popupShown = true;
    if (m_listWidget) m_listWidget->horizontalScrollBar()->setValue(0);
}

void CMOXComboBox::hidePopup() {
    QItemSelectionModel* selection = m_listWidget ? m_listWidget->selectionModel() : nullptr;
    // Selection signals stay blocked during the base call, so that hiding cannot re-enter
    // slotSelectionChanged; the former blocking state is put back afterwards.
    const bool wasBlocked = selection ? selection->blockSignals(true) : false;
    QComboBox::hidePopup();
    if (selection) selection->blockSignals(wasBlocked);

    // Selection enabled at this point means that a choice was made, and the list's current row is
    // committed. Still disabled, as showPopup left it, means that the popup was dismissed: nothing
    // is committed and selection is enabled for the time the popup is closed.
    if (m_popupShown && !m_selectionDisabled) {
        if (m_listWidget) HandleSelectionChange(m_listWidget->currentIndex());
    } else if (m_selectionDisabled) {
        SetSelectionDisabled(false);
    }
    m_popupShown = false;
}

void CMOXComboBox::HandleSelectionChange(QModelIndex index) {
    // Choosing the row that is already current emits no signal and does not resize.
    if (!index.isValid() || index.row() == m_currentRow) return;
    m_currentRow = index.row();
    setCurrentIndex(index.row());
    ResizeToChosenEntry();

    const int row = index.row();
    emit signalComboBoxSelectionChanged(index);
    // setCurrentIndex does not emit activated by itself, so listeners for a user's choice are told
    // here.
    emit activated(row);
}

void CMOXComboBox::ResizeToChosenEntry() {
    // A box with the Expanding policy gets its width from its layout, so the entry's width is not
    // applied.
    if (!m_resizeOnCommit || sizePolicy().horizontalPolicy() == QSizePolicy::Expanding) return;
    int width = GetWidthHint();
    if (width < minimumSize().width())
        width = minimumSize().width();
    else if (width > maximumSize().width())
        width = maximumSize().width();
    if (width != this->width()) resize(width, height());
}

void CMOXComboBox::slotSelectionChanged(const QItemSelection& selected, const QItemSelection&) {
    const QModelIndex index = selected.isEmpty() ? QModelIndex() : QModelIndex(selected.first().topLeft());
    if (!index.isValid() || m_selectionDisabled) return;
    // With the list open the commit goes through hidePopup, which calls HandleSelectionChange
    // itself; otherwise the row is committed directly.
    if (m_listWidget && m_listWidget->isVisible())
        hidePopup();
    else
        HandleSelectionChange(index);
}

// Keeps the committed row in step when code sets the current index, so that choosing the same row
// later is seen as no change.
void CMOXComboBox::slotCurrentIndexChangedOnBase(int newCurrentRow) { m_currentRow = newCurrentRow; }

bool CMOXComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Opens the popup in place of the base handling; returning true keeps Down from also
        // stepping to the next entry.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) && m_popupView &&
            !m_popupView->isVisible()) {
            showPopup();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void CMOXComboBox::ResizeDropdownToItemCount() {
    if (!m_popupView) return;
    QWidget* frame = GetPopupFrame();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const bool popupStyle = style()->styleHint(QStyle::SH_ComboBox_Popup, &option, this);
    // Rows of the view's own model: a tree drop-down shows another model than
    // the combo box's flat one.
    QAbstractItemModel* rows = m_popupView->model();
    // The first row's height is used for all rows, and an empty box counts as 0.
    const int rowHeight = count() > 0 && rows ? m_popupView->sizeHintForIndex(rows->index(0, 0)).height() : 0;
    const int frameWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);

    int height;
    // With 20 entries of 18 pixels, a frame width of 1, no menu margin and 10 visible items, a
    // popup style gives 20 * 18 + 2 = 362 and a list style 10 * 18 + 2 = 182.
    if (popupStyle) {
        height = count() * rowHeight + 2 * frameWidth;
    } else {
        height = qMin(count(), maxVisibleItems()) * rowHeight +
                 2 * (frameWidth + style()->pixelMetric(QStyle::PM_MenuVMargin, &option, this));
    }
    if (m_popupView->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        height += m_popupView->horizontalScrollBar()->sizeHint().height();

    // Other visible widgets in the view's layout take room when there are more entries than
    // visible items; with fewer they are hidden.
    if (auto* layout = qobject_cast<QBoxLayout*>(VRQtFindLayoutForWidget(m_popupView))) {
        const QMargins margins = layout->contentsMargins();
        height += margins.top() + margins.bottom();
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* widget = layout->itemAt(i)->widget();
            if (!widget || widget == m_popupView || widget->isHidden()) continue;
            if (count() > maxVisibleItems())
                height += widget->height() + layout->spacing();
            else
                widget->hide();
        }
    }

    if (popupStyle) {
        if (frame->height() > m_popupView->height()) height += frame->height() - m_popupView->height();
        // May reduce height to fit the screen, so it has to run before the frame's height is
        // fixed.
        AdjustHeightAndPosition(height);
    }
    AdjustHorizontalPosition();
    frame->setFixedHeight(height);
}

// A null rectangle means that no screen was found; both position methods then leave the frame
// where it is.
QRect CMOXComboBox::AvailableScreenGeometry() const {
    QScreen* screen = this->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void CMOXComboBox::AdjustHeightAndPosition(int& height) {
    QWidget* frame = GetPopupFrame();
    const QRect available = AvailableScreenGeometry();
    if (!frame || available.isNull()) return;
    // Limited first, so that the upward move below cannot push the top off the screen. With rows 0
    // to 1039 available, a frame at 900 with height 300 would end at 1199 and moves to 1039 - 300
    // + 1 = 740.
    if (height > available.height()) height = available.height();
    // The frame's last row is top + height - 1: it may lie on the bottom row.
    if (frame->y() < available.top())
        frame->move(frame->x(), available.top());
    else if (frame->y() + height - 1 > available.bottom())
        frame->move(frame->x(), available.bottom() - height + 1);
}

void CMOXComboBox::AdjustHorizontalPosition() {
    QWidget* frame = GetPopupFrame();
    const QRect available = AvailableScreenGeometry();
    if (!frame || available.isNull()) return;
    const int x = mapToGlobal(QPoint(0, 0)).x();
    if (frame->x() == x) return;
    // Starts at the combo box's left edge and shifts left if the frame would pass the right one:
    // at x 1800, 200 wide, with 1919 as the last column, it moves to 1720. The left limit is
    // applied last and wins for a frame wider than the screen.
    int left = x;
    if (x + frame->width() - 1 > available.right()) left = available.right() - (frame->width() - 1);
    if (left < available.left()) left = available.left();
    if (left != frame->x()) frame->move(left, frame->y());
}

CMOXListWidgetForComboBox::CMOXListWidgetForComboBox(CMOXComboBox* combo, QWidget* parent)
    : QListWidget(parent), m_combo(combo) {
    installEventFilter(this);
    // Mouse events of an item view arrive at its viewport, key events at the view itself, so both
    // are filtered.
    viewport()->installEventFilter(this);
}

void CMOXListWidgetForComboBox::SetDefaultSelection() {
    if (!model() || !selectionModel()) return;
    for (int row = 0; row < count(); ++row) {
        if (item(row)->flags() & Qt::ItemIsSelectable) {
            // Selects the first selectable row without making it the current one; a list with no
            // such row stays as it is.
            selectionModel()->select(model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}

void CMOXListWidgetForComboBox::showEvent(QShowEvent* event) {
    // Sized before the base handling, so that the popup's geometry fits the present entries.
    AdjustToFitContents();
    QListWidget::showEvent(event);
}

void CMOXListWidgetForComboBox::AdjustToFitContents() {
    QWidget* frame = m_combo->GetPopupFrame();
    if (!frame) return;
    int width = sizeHintForColumn(0);
    if (verticalScrollBar() && m_combo->count() > m_combo->maxVisibleItems())
        width += verticalScrollBar()->sizeHint().width();
    width = m_combo->BoundedPopupWidth(width);
    if (QWidget* window = m_combo->window()) {
        // The popup is cut at the right edge of the combo box's window: at x 500 with the edge at
        // 799, a width of 400 becomes 299.
        const int x = m_combo->mapToGlobal(QPoint(0, 0)).x();
        const int right = window->geometry().right();
        if (x + width > right) width = right - x;
    }
    frame->setFixedWidth(width);
    HideHorizontalScrollBarIfNecessary();
}

void CMOXListWidgetForComboBox::HideHorizontalScrollBarIfNecessary() {
    QWidget* frame = m_combo->GetPopupFrame();
    if (frame && sizeHintForColumn(0) > frame->width()) {
        if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOn) setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        resizeContents(sizeHintForColumn(0), contentsSize().height());
    } else if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Comes after the scroll bar policy is settled, because the height calculation adds the
    // horizontal bar unless it is always off.
    m_combo->ResizeDropdownToItemCount();
}

bool CMOXListWidgetForComboBox::ClosePopup() {
    m_combo->hidePopup();
    return true;
}

bool CMOXListWidgetForComboBox::eventFilter(QObject* watched, QEvent* event) {
    // Scroll bar events keep their normal handling, so dragging a bar neither chooses a row nor
    // closes the popup.
    if (qobject_cast<QScrollBar*>(watched)) return QListWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // The frame, the list and the viewport all report here: judge the
        // position in the viewport's own coordinates.
        const QPoint at = viewport()->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPos());
        if (!viewport()->rect().contains(at)) break;
        QListWidgetItem* hit = itemAt(at);
        if (!hit) break;
        const int hitRow = row(hit);
        // The row is made current while selection is still disabled, so that this step commits
        // nothing; enabling it then lets hidePopup commit once. A click on the committed row
        // leaves it disabled and just closes the popup.
        if (hitRow != m_combo->GetCurrentRow()) {
            setCurrentRow(hitRow);
            m_combo->SetSelectionDisabled(false);
        }
        return ClosePopup();
    }
    case QEvent::MouseMove:
        // The row under the mouse becomes current while selection is disabled, so the highlight
        // follows the mouse without a commit.
        if (m_combo->IsPopupShown() && m_combo->IsSelectionDisabled()) {
            const QPoint at = viewport()->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPos());
            if (viewport()->rect().contains(at)) {
                if (QListWidgetItem* hover = itemAt(at)) setCurrentItem(hover);
            }
        }
        return true;
    case QEvent::Leave:
        return true;
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
        case Qt::Key_F4:
            // Selection is still disabled from showPopup, so leaving this way keeps the old entry.
            return ClosePopup();
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Without a current row, or on a disabled one, the key is swallowed and the popup
            // stays open.
            if (currentIndex().isValid() && (currentIndex().flags() & Qt::ItemIsEnabled)) {
                m_combo->SetSelectionDisabled(false);
                ClosePopup();
            }
            return true;
        case Qt::Key_Up:
            if (currentRow() <= 0) break;
            setCurrentRow(currentRow() - 1);
            return true;
        case Qt::Key_Down:
            // The last row falls through to the base handling, as does an empty list, where both
            // sides are -1.
            if (currentRow() == count() - 1) break;
            setCurrentRow(currentRow() + 1);
            return true;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return QListWidget::eventFilter(watched, event);
}

CMOXComboBoxListWidgetDelegate::CMOXComboBoxListWidgetDelegate(QAbstractItemView* view, QObject* parent)
    : QItemDelegate(parent), m_view(view) {}

void CMOXComboBoxListWidgetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    QStyleOptionViewItem paintOption = option;
    const QModelIndex current = m_view->currentIndex();
    const bool focused = m_view->hasFocus() || m_view->viewport()->hasFocus();
    // The list's model stores the item's pointer in its indexes, so equal pointers mean the same
    // entry.
    const bool isCurrent = focused && current.isValid() && current.internalPointer() == index.internalPointer();
    const bool isSelected = option.state & QStyle::State_Selected;
    // The highlight follows the current row instead of the selection: hovering moves the current
    // row, and a selected row elsewhere is drawn plain. Without focus in the list or its viewport
    // no row counts as current, so none is highlighted.
    if (isCurrent && !isSelected) {
        paintOption.state |= QStyle::State_Selected;
        paintOption.showDecorationSelected = true;
    } else if (isSelected && !isCurrent) {
        paintOption.state &= ~QStyle::State_Selected;
        paintOption.showDecorationSelected = false;
    }
    QItemDelegate::paint(painter, paintOption, index);
}

void CMOXComboBoxListWidgetDelegate::drawFocus(QPainter* painter, const QStyleOptionViewItem& option,
                                               const QRect& rect) const {
    QItemDelegate::drawFocus(painter, option, rect);
}
