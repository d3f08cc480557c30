// Layout editing: finding a widget's layout and inserting into box and grid
// layouts at a row or column or after a widget.
#include <QtTest>

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "gui/framework/dialogs/VRQtLayoutUtils.h"
#include "support/qt/QtTestMain.h"

namespace {

// The fields stand in the order that getItemPosition fills them, so Cell{1, 0, 1, 2} reads as row
// 1, column 0, one row high and two columns wide.
struct Cell {
    int row, column, rowSpan, columnSpan;
};

// The widget has to be in the grid already. The cell starts zeroed, so a lookup that fills in
// nothing leaves spans of 0, which match none of the expected cells.
Cell CellOf(QGridLayout* grid, QWidget* widget) {
    Cell cell{};
    grid->getItemPosition(grid->indexOf(widget), &cell.row, &cell.column, &cell.rowSpan, &cell.columnSpan);
    return cell;
}

bool operator==(const Cell& a, const Cell& b) {
    return a.row == b.row && a.column == b.column && a.rowSpan == b.rowSpan && a.columnSpan == b.columnSpan;
}

// A grid of 3 rows and 2 columns of labels.
struct Grid {
    // The host must be declared before the grid: members are initialised in this order, and the
    // layout's initialiser needs a constructed host. The host then owns the layout and the labels
    // and deletes them with itself.
    QWidget host;
    QGridLayout* grid = new QGridLayout(&host);
    QLabel* cells[3][2];
    Grid() {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) grid->addWidget(cells[r][c] = new QLabel(&host), r, c);
    }
};

}  // namespace

class LayoutEditingTest : public QObject {
    Q_OBJECT

private slots:
    void findingLayouts() {
        QWidget host;
        auto* top = new QVBoxLayout(&host);
        auto* inner = new QHBoxLayout;
        auto* innermost = new QVBoxLayout;
        top->addLayout(inner);
        inner->addLayout(innermost);
        auto* deep = new QLabel(&host);
        innermost->addWidget(deep);
        // The label's parent is the host, whose own layout is the outer one, so the search has to
        // go down through two nested layouts to reach the one that holds the label.
        QCOMPARE(VRQtFindLayoutForWidget(deep), static_cast<QLayout*>(innermost));
        QWidget bare;
        auto* loose = new QLabel(&bare);
        // The parent exists but has no layout; the orphan below has no parent at all.
        QVERIFY(!VRQtFindLayoutForWidget(loose));
        QLabel orphan;
        QVERIFY(!VRQtFindLayoutForWidget(&orphan));
        QVERIFY(!VRQtFindLayoutForWidget(nullptr));
        QWidget other;
        auto* otherLayout = new QVBoxLayout(&other);
        // The search stays within the layout it is given: the label has a layout, but not under
        // this one.
        QVERIFY(!VRQtFindLayoutForWidgetRecursive(otherLayout, deep));
    }

    void rowsIntoAGrid() {
        Grid g;
        auto* added = new QLabel(&g.host);
        VRQt_InsertWidgetIntoRow(g.grid, added, 1);
        // The second pair of parentheses is needed because the preprocessor would split the
        // macro's argument at the commas inside the braces.
        QVERIFY((CellOf(g.grid, added) == Cell{1, 0, 1, 2}));
        QVERIFY((CellOf(g.grid, g.cells[0][1]) == Cell{0, 1, 1, 1}));
        // The new row takes index 1 across both columns, so old rows 1 and 2 become 2 and 3 while
        // row 0 stays.
        QVERIFY((CellOf(g.grid, g.cells[1][0]) == Cell{2, 0, 1, 1}));
        QVERIFY((CellOf(g.grid, g.cells[2][1]) == Cell{3, 1, 1, 1}));
    }

    void afterAWidget() {
        Grid g;
        auto* below = new QLabel(&g.host);
        VRQt_InsertWidgetIntoRowAfterWidget(below, g.cells[0][0]);
        QVERIFY((CellOf(g.grid, below) == Cell{1, 0, 1, 2}));
        QVERIFY((CellOf(g.grid, g.cells[1][1]) == Cell{2, 1, 1, 1}));
        auto* right = new QLabel(&g.host);
        // The first insertion has moved this label from row 2 to row 3. With false the new widget
        // fills just that row of the new column 1, and the label that was in column 1 moves to
        // column 2.
        VRQt_InsertWidgetIntoColumnAfterWidget(right, g.cells[2][0], false);
        QVERIFY((CellOf(g.grid, right) == Cell{3, 1, 1, 1}));
        QVERIFY((CellOf(g.grid, g.cells[2][1]) == Cell{3, 2, 1, 1}));
        QVERIFY((CellOf(g.grid, below) == Cell{1, 0, 1, 3}));  // a wide row is widened
    }

    void fullHeightColumnsKeepSpans() {
        Grid g;
        auto* wide = new QLabel(&g.host);
        g.grid->addWidget(wide, 3, 0, 1, 2);
        auto* column = new QLabel(&g.host);
        VRQt_InsertWidgetIntoColumnAfterWidget(column, g.cells[0][0], true);
        // With true the new column is as high as the grid, here 4 rows: three of labels and the
        // wide one.
        QVERIFY((CellOf(g.grid, column) == Cell{0, 1, 4, 1}));
        // Unlike the insertion with false, this one leaves the wide row's span at 2, although the
        // new column now crosses its second cell.
        QVERIFY((CellOf(g.grid, wide) == Cell{3, 0, 1, 2}));
    }

    void boxesAndOtherLayouts() {
        QWidget host;
        auto* box = new QVBoxLayout(&host);
        auto* first = new QLabel(&host);
        box->addWidget(first);
        auto* second = new QLabel(&host);
        VRQt_InsertWidgetIntoRowAfterWidget(second, first);
        QCOMPARE(box->indexOf(second), 1);
        VRQt_InsertSpacerItemIntoRow(box, new QSpacerItem(1, 1), 0);
        // The spacer takes index 0 and pushes the first label from 0 to 1. The layout owns the
        // spacer once it is in.
        QCOMPARE(box->indexOf(first), 1);
        QWidget formHost;
        auto* form = new QFormLayout(&formHost);
        auto* unplaced = new QLabel(&formHost);
        VRQt_InsertWidgetIntoRow(form, unplaced, 0);
        // A form layout is neither a box nor a grid, so the call adds nothing; the label stays a
        // plain child of its host, which deletes it.
        QCOMPARE(form->count(), 0);
        QWidget stackHost;
        auto* stack = new QStackedLayout(&stackHost);
        VRQt_InsertWidgetIntoColumn(stack, new QLabel(&stackHost), 0);
        QCOMPARE(stack->count(), 0);
    }

    void buttonGroups() {
        QButtonGroup group;
        QPushButton a, b;
        group.addButton(&a);
        group.addButton(&b);
        SetButtonsInGroupDisabled(&group, true);
        QVERIFY(!a.isEnabled() && !b.isEnabled());
        SetButtonsInGroupDisabled(&group, false);
        QVERIFY(a.isEnabled() && b.isEnabled());
        // Nothing is compared here: the call just has to return when there is no group.
        SetButtonsInGroupDisabled(nullptr, true);
    }
};
TMOX_QTEST_CLASS(LayoutEditingTest)

#include "VRQtLayoutUtils_test.moc"
