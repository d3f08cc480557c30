/*
 * Runs a keyboard-driven grid whose cells can each hold one check box. Building an item creates
 * its cell widget, puts both into the table and raises the table's minimum cell size;
 * ResizeTableHeaderItemsToContents applies that size, so it is to be called after the cells exist.
 * Key presses arrive at the table, which finds the box through the current item. The cell widget
 * in turn asks the table for its focus and current item to decide whether to draw the frame.
 */
#include "gui/framework/widgets/CMOXCheckBoxTable.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

CMOXCheckBoxTable::CMOXCheckBoxTable(QWidget* parent) : QTableWidget(parent) {}

// The minimums start at -1 and can only grow, each on its own: 30 by 20 followed by 25 by 24 gives
// 30 by 24.
void CMOXCheckBoxTable::RaiseMinimumCellSize(int width, int height) {
    m_minimumColumnWidth = qMax(m_minimumColumnWidth, width);
    m_minimumRowHeight = qMax(m_minimumRowHeight, height);
}

void CMOXCheckBoxTable::ResizeTableHeaderItemsToContents() {
    QHeaderView* columns = horizontalHeader();
    QHeaderView* rows = verticalHeader();
    if (!columns || !rows) return;
    for (int c = 0; c < columnCount(); ++c) {
        columns->setSectionResizeMode(c, columns->sectionResizeMode(c));
        resizeColumnToContents(c);
        // Comes after the fit to contents, which would otherwise undo it: contents of 18 with a
        // minimum of 30 end at 30.
        if (columns->sectionSize(c) < m_minimumColumnWidth) columns->resizeSection(c, m_minimumColumnWidth);
    }
    for (int r = 0; r < rowCount(); ++r) {
        rows->setSectionResizeMode(r, rows->sectionResizeMode(r));
        resizeRowToContents(r);
        if (rows->sectionSize(r) < m_minimumRowHeight) rows->resizeSection(r, m_minimumRowHeight);
    }
}

bool CMOXCheckBoxTable::AtLastCell() const {
    return currentRow() == rowCount() - 1 && currentColumn() == columnCount() - 1;
}

bool CMOXCheckBoxTable::AtFirstCell() const { return currentRow() == 0 && currentColumn() == 0; }

bool CMOXCheckBoxTable::event(QEvent* event) {
    // Focus gained for another reason, such as a click, leaves the current cell alone.
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason) {
            setCurrentCell(0, 0);
        } else if (reason == Qt::BacktabFocusReason) {
            setCurrentCell(rowCount() - 1, columnCount() - 1);
        }
    }
    return QTableWidget::event(event);
}

void CMOXCheckBoxTable::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Tab:
        // Between the ends the press goes on to QAbstractItemView, which steps to the neighbouring
        // cell.
        if (IsEmpty() || AtLastCell()) {
            emit signalFocusNextWidget();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Backtab:
        if (IsEmpty() || AtFirstCell()) {
            emit signalFocusPreviousWidget();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An ignored key event travels on to the parent widget, which is how the dialog gets it.
        event->ignore();
        return;
    case Qt::Key_Space: {
        // The cast gives null for an empty cell or a plain item. Space is accepted even then, so
        // nothing else reacts to it.
        auto* item = dynamic_cast<CMOXCheckBoxTableItem*>(currentItem());
        CMOXCheckBoxCellWidget* cell = item ? item->CellWidget() : nullptr;
        if (cell && cell->isEnabled()) cell->ToggleCheckBox();
        event->accept();
        return;
    }
    default:
        break;
    }
    QAbstractItemView::keyPressEvent(event);
}

bool CMOXCheckBoxTable::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress && object == cellWidget(currentRow(), currentColumn())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) return false;
    }
    // Not the item view's filter: a cell widget never takes the focus, so
    // it has no cell to make current.
    return QAbstractScrollArea::eventFilter(object, event);
}

CMOXCheckBoxTableItem::CMOXCheckBoxTableItem(QTableWidget* table, int row, int column, bool state)
    : QTableWidgetItem(0), m_table(table) {
    if (!m_table || row < 0 || column < 0) return;
    m_cellWidget = new CMOXCheckBoxCellWidget(m_table, this);
    m_cellWidget->setChecked(state);
    // Read before setCellWidget, which fits the widget to the cell's geometry. The table owns the
    // item and the widget from the next two calls on.
    const QSize made = m_cellWidget->size();
    m_table->setItem(row, column, this);
    m_table->setCellWidget(row, column, m_cellWidget);
    if (auto* grid = qobject_cast<CMOXCheckBoxTable*>(m_table)) grid->RaiseMinimumCellSize(made.width(), made.height());
}

CMOXCheckBoxCellWidget::CMOXCheckBoxCellWidget(QTableWidget* table, QTableWidgetItem* item)
    : QWidget(table), m_checkBox(new QCheckBox(QString(), this)), m_table(table), m_item(item) {
    auto* row = new QHBoxLayout(this);
    row->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addSpacerItem(new QSpacerItem(7, 1, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(m_checkBox);
    row->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(m_checkBox, Qt::AlignHCenter | Qt::AlignVCenter);
    m_checkBox->setFocusPolicy(Qt::NoFocus);
}

void CMOXCheckBoxCellWidget::setChecked(bool checked) {
    if (m_checkBox) m_checkBox->setChecked(checked);
}

bool CMOXCheckBoxCellWidget::isChecked() const { return m_checkBox && m_checkBox->isChecked(); }

void CMOXCheckBoxCellWidget::ToggleCheckBox() {
    if (m_checkBox) m_checkBox->toggle();
}

void CMOXCheckBoxCellWidget::setEnabled(bool enabled) {
    if (m_checkBox) m_checkBox->setHidden(!enabled);
}

// isHidden() tells of the explicit hide alone, so the answer holds even while the table itself is
// not shown; isVisible() would be false then.
bool CMOXCheckBoxCellWidget::isEnabled() const { return m_checkBox && !m_checkBox->isHidden(); }

void CMOXCheckBoxCellWidget::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_table || !m_table->hasFocus() || m_table->currentItem() != m_item) return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Current, QPalette::Base));
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // No brush, so drawRect leaves the fill as it is. In a 100 by 30 cell the outline runs from 1
    // to 98 across and from 1 to 28 down, one pixel inside each edge.
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel outline covers its right and bottom edge too.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}
