#include "gui/framework/dialogs/VRQtLayoutUtils.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QSpacerItem>
#include <QWidget>

namespace {

// A widget or a spacer item to place.
struct NewItem {
    QWidget* widget;
    QSpacerItem* spacer;
};

void AddToGrid(QGridLayout* grid, const NewItem& item, int row, int column, int rowSpan, int columnSpan) {
    if (item.widget) {
        grid->addWidget(item.widget, row, column, rowSpan, columnSpan);
    } else {
        grid->addItem(item.spacer, row, column, rowSpan, columnSpan);
    }
}

void InsertIntoBox(QBoxLayout* box, const NewItem& item, int index) {
    if (item.widget) {
        box->insertWidget(index, item.widget);
    } else {
        box->insertSpacerItem(index, item.spacer);
    }
}

// Every item, from the last down, that the rule picks is taken out and added
// again with its new place and span.
template <typename Move>
void MoveGridItems(QGridLayout* grid, Move move) {
    for (int i = grid->count() - 1; i >= 0; --i) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        int newRow = row, newColumn = column, newColumnSpan = columnSpan;
        if (!move(row, column, columnSpan, newRow, newColumn, newColumnSpan)) continue;
        QLayoutItem* taken = grid->takeAt(i);
        grid->addItem(taken, newRow, newColumn, rowSpan, newColumnSpan);
    }
}

void InsertIntoRow(QLayout* layout, const NewItem& item, int index) {
    if (auto* box = qobject_cast<QVBoxLayout*>(layout)) {
        InsertIntoBox(box, item, index);
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        MoveGridItems(grid, [index](int row, int, int, int& newRow, int&, int&) {
            newRow = row + 1;
            return row >= index;
        });
        AddToGrid(grid, item, index, 0, 1, grid->columnCount());
    }
}

void InsertIntoColumn(QLayout* layout, const NewItem& item, int index) {
    if (auto* box = qobject_cast<QHBoxLayout*>(layout)) {
        InsertIntoBox(box, item, index);
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        MoveGridItems(grid, [index](int, int column, int, int&, int& newColumn, int&) {
            newColumn = column + 1;
            return column >= index;
        });
        AddToGrid(grid, item, 0, index, grid->rowCount(), 1);
    }
}

void InsertIntoRowAfter(const NewItem& item, QWidget* existing) {
    QLayout* layout = VRQtFindLayoutForWidget(existing);
    if (auto* box = qobject_cast<QVBoxLayout*>(layout)) {
        InsertIntoBox(box, item, box->indexOf(existing) + 1);
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int r, c, rs, cs;
        grid->getItemPosition(grid->indexOf(existing), &r, &c, &rs, &cs);
        MoveGridItems(grid, [r](int row, int, int, int& newRow, int&, int&) {
            newRow = row + 1;
            return row > r;
        });
        AddToGrid(grid, item, r + 1, 0, 1, grid->columnCount());
    }
}

void InsertIntoColumnAfter(const NewItem& item, QWidget* existing, bool fullHeight) {
    QLayout* layout = VRQtFindLayoutForWidget(existing);
    if (auto* box = qobject_cast<QHBoxLayout*>(layout)) {
        InsertIntoBox(box, item, box->indexOf(existing) + 1);
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int r, c, rs, cs;
        grid->getItemPosition(grid->indexOf(existing), &r, &c, &rs, &cs);
        const bool widen = item.widget && !fullHeight;
        if (!fullHeight || item.spacer) {
            MoveGridItems(grid, [c, widen](int, int column, int span, int&, int& newColumn, int& newSpan) {
                if (column > c) {
                    newColumn = column + 1;
                    return true;
                }
                if (widen && span >= 2 && column + span > c) {
                    newSpan = span + 1;
                    return true;
                }
                return false;
            });
        }
        if (item.spacer) {
            AddToGrid(grid, item, 0, c + 1, grid->rowCount(), 1);
        } else if (fullHeight) {
            AddToGrid(grid, item, 0, c + 1, grid->rowCount(), 1);
        } else {
            AddToGrid(grid, item, r, c + 1, 1, 1);
        }
    }
}

}  // namespace

QLayout* VRQtFindLayoutForWidget(QWidget* widget) {
    if (!widget || !widget->parent()) return nullptr;
    QWidget* parent = widget->parentWidget();
    return parent ? VRQtFindLayoutForWidgetRecursive(parent->layout(), widget) : nullptr;
}

QLayout* VRQtFindLayoutForWidgetRecursive(QLayout* layout, QWidget* widget) {
    if (!layout || !widget || layout->count() == 0) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) return layout;
        if (QLayout* inner = item->layout()) {
            if (QLayout* found = VRQtFindLayoutForWidgetRecursive(inner, widget)) return found;
        }
    }
    return nullptr;
}

void VRQt_InsertWidgetIntoRow(QLayout* layout, QWidget* widget, int row) {
    if (layout && widget) InsertIntoRow(layout, {widget, nullptr}, row);
}

void VRQt_InsertWidgetIntoColumn(QLayout* layout, QWidget* widget, int column) {
    if (layout && widget) InsertIntoColumn(layout, {widget, nullptr}, column);
}

void VRQt_InsertSpacerItemIntoRow(QLayout* layout, QSpacerItem* spacer, int row) {
    if (layout && spacer) InsertIntoRow(layout, {nullptr, spacer}, row);
}

void VRQt_InsertSpacerItemIntoColumn(QLayout* layout, QSpacerItem* spacer, int column) {
    if (layout && spacer) InsertIntoColumn(layout, {nullptr, spacer}, column);
}

void VRQt_InsertWidgetIntoRowAfterWidget(QWidget* widget, QWidget* existing) {
    if (widget && existing) InsertIntoRowAfter({widget, nullptr}, existing);
}

void VRQt_InsertWidgetIntoColumnAfterWidget(QWidget* widget, QWidget* existing, bool fullHeight) {
    if (widget && existing) InsertIntoColumnAfter({widget, nullptr}, existing, fullHeight);
}

void VRQt_InsertSpacerItemIntoRowAfterWidget(QSpacerItem* spacer, QWidget* existing) {
    if (spacer && existing) InsertIntoRowAfter({nullptr, spacer}, existing);
}

void VRQt_InsertSpacerItemIntoColumnAfterWidget(QSpacerItem* spacer, QWidget* existing) {
    if (spacer && existing) InsertIntoColumnAfter({nullptr, spacer}, existing, false);
}

void SetButtonsInGroupDisabled(QButtonGroup* group, bool disabled) {
    if (!group) return;
    for (QAbstractButton* button : group->buttons()) button->setDisabled(disabled);
}
