// CMOXCheckBoxTable: a grid of centred check boxes, one per cell (the
// workflow editor's allowed transitions: from-state rows, to-state columns).
// CMOXCheckBoxTableItem places a CMOXCheckBoxCellWidget in its cell; the
// cell widget's box takes no focus, so the keyboard stays on the table.
//
// Keyboard: Tab and Backtab enter the grid at its first or last cell, move
// from cell to cell inside it, and leave it at the ends through
// signalFocusNextWidget and signalFocusPreviousWidget (no wrap; an empty
// table signals at once); the dialog connects them to move the focus on.
// Space toggles the current cell's box; Return and Enter go to the dialog.
#pragma once

#include <QTableWidget>
#include <QTableWidgetItem>
#include <QWidget>

class QCheckBox;
class CMOXCheckBoxCellWidget;

class CMOXCheckBoxTable : public QTableWidget {
    Q_OBJECT

public:
    explicit CMOXCheckBoxTable(QWidget* parent);

    // Fits every column and row to its contents, never below the minimums.
    void ResizeTableHeaderItemsToContents();

    int MinimumColumnWidth() const { return m_minimumColumnWidth; }
    int MinimumRowHeight() const { return m_minimumRowHeight; }
    // Raise the minimums to at least the given size.
    void RaiseMinimumCellSize(int width, int height);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

signals:
    void signalFocusPreviousWidget();
    void signalFocusNextWidget();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool AtLastCell() const;
    bool AtFirstCell() const;
    bool IsEmpty() const { return rowCount() == 0 || columnCount() == 0; }

    int m_minimumColumnWidth = -1;
    int m_minimumRowHeight = -1;
};

class CMOXCheckBoxTableItem : public QTableWidgetItem {
public:
    // With no table or a negative row or column the item is a plain item
    // without a cell widget.
    CMOXCheckBoxTableItem(QTableWidget* table, int row, int column, bool state);

    CMOXCheckBoxCellWidget* CellWidget() const { return m_cellWidget; }

private:
    QTableWidget* m_table;
    CMOXCheckBoxCellWidget* m_cellWidget = nullptr;
};

class CMOXCheckBoxCellWidget : public QWidget {
public:
    CMOXCheckBoxCellWidget(QTableWidget* table, QTableWidgetItem* item);

    void setChecked(bool checked);
    bool isChecked() const;
    void ToggleCheckBox();
    // Whether the cell applies: false hides its box. The widget's own
    // enabled state is left alone.
    void setEnabled(bool enabled);
    bool isEnabled() const;

    QCheckBox* CheckBox() const { return m_checkBox; }

protected:
    // Paints the current-cell frame while the table has focus.
    void paintEvent(QPaintEvent* event) override;

private:
    QCheckBox* m_checkBox;
    QTableWidget* m_table;
    QTableWidgetItem* m_item;
};
