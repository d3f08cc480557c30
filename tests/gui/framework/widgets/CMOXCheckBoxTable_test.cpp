// The check-box table: Tab and Shift+Tab enter it at its ends, move inside
// it and leave it at the ends through its signals (never wrapping), Space
// toggles the current box unless the cell shows none, Return reaches the
// dialog's default button, and only the focused current cell has a frame.
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "gui/framework/widgets/CMOXCheckBoxTable.h"
#include "support/qt/QtTestMain.h"

namespace {

// A dialog as the workflow editor lays it out: a field before the table
// and the default button after it, the table's signals moving the focus.
struct Host {
    // The three widgets start without a parent and pass to the dialog when its layout takes them,
    // so they are deleted with it. The spies are declared last and thus go before the objects they
    // watch.
    QDialog dialog;
    QLineEdit* before = new QLineEdit;
    CMOXCheckBoxTable* table = new CMOXCheckBoxTable(nullptr);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"));
    // The spies need the table and the dialog to exist when they are initialised, so they must
    // stay below those members.
    QSignalSpy next{table, &CMOXCheckBoxTable::signalFocusNextWidget};
    QSignalSpy previous{table, &CMOXCheckBoxTable::signalFocusPreviousWidget};
    QSignalSpy accepted{&dialog, &QDialog::accepted};

    Host(int rows, int columns) {
        dialog.setWindowTitle(QStringLiteral("Allowed Transitions"));
        auto* layout = new QVBoxLayout(&dialog);
        // The order of these three calls also sets the tab order of field, table, button, on which
        // tabbingInEntersAtTheEnds relies.
        layout->addWidget(before);
        layout->addWidget(table);
        layout->addWidget(ok);
        // Return and Enter reach the dialog through this button: its click accepts the dialog,
        // which the accepted spy counts.
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        // The table merely announces that the focus should leave it; moving it is the host's task.
        // Without these two connections the focus checks in keys would fail.
        QObject::connect(table, &CMOXCheckBoxTable::signalFocusNextWidget, [this] { ok->setFocus(); });
        QObject::connect(table, &CMOXCheckBoxTable::signalFocusPreviousWidget, [this] { before->setFocus(); });
        table->setRowCount(rows);
        table->setColumnCount(columns);
        for (int r = 0; r < rows; ++r) {
            // The item puts itself into the table, so the pointer need not be kept. The boxes form
            // a checkerboard: (0, 0) and (1, 1) start checked, (0, 1) and (1, 0) unchecked.
            for (int c = 0; c < columns; ++c) new CMOXCheckBoxTableItem(table, r, c, (r + c) % 2 == 0);
        }
    }
    // Widgets get the keyboard focus just in an active window, so tests that look at the focus
    // must call this first and stop when it returns false.
    bool Show() {
        dialog.show();
        dialog.activateWindow();
        return QTest::qWaitForWindowActive(&dialog);
    }
    // Table items are no QObjects, hence dynamic_cast. The result is null where the table has no
    // item of this type.
    CMOXCheckBoxCellWidget* Cell(int r, int c) const {
        auto* item = dynamic_cast<CMOXCheckBoxTableItem*>(table->item(r, c));
        return item ? item->CellWidget() : nullptr;
    }
    // A cell is packed as a point with the row in x and the column in y, the reverse of the usual
    // reading: QPoint(1, 2) is row 1, column 2.
    QPoint Current() const { return QPoint(table->currentRow(), table->currentColumn()); }
};

}  // namespace

class CMOXCheckBoxTableTest : public QObject {
    Q_OBJECT

private slots:
    // A 3 × 3 grid: the cell after the key, the box toggled or not, which
    // focus signal fired, whether the dialog was accepted.
    void keys_data() {
        // The names and types here have to match the QFETCH lines in keys. The key travels as an
        // int and is cast back to Qt::Key there.
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("after");
        QTest::addColumn<bool>("toggled");
        QTest::addColumn<int>("nexts");
        QTest::addColumn<int>("previouses");
        QTest::addColumn<bool>("accepted");
        const QPoint first(0, 0), middle(1, 1), last(2, 2);
        QTest::newRow("Tab at first") << first << int(Qt::Key_Tab) << QPoint(0, 1) << false << 0 << 0 << false;
        QTest::newRow("Tab in middle") << middle << int(Qt::Key_Tab) << QPoint(1, 2) << false << 0 << 0 << false;
        // At the last cell Tab must not wrap to (0, 0): the current cell stays and the next signal
        // fires once. The row after it checks the mirror case for Backtab at the first cell.
        QTest::newRow("Tab at last") << last << int(Qt::Key_Tab) << last << false << 1 << 0 << false;
        QTest::newRow("Backtab at first") << first << int(Qt::Key_Backtab) << first << false << 0 << 1 << false;
        QTest::newRow("Backtab in middle") << middle << int(Qt::Key_Backtab) << QPoint(1, 0) << false << 0 << 0 << false;
        QTest::newRow("Backtab at last") << last << int(Qt::Key_Backtab) << QPoint(2, 1) << false << 0 << 0 << false;
        QTest::newRow("Space at first") << first << int(Qt::Key_Space) << first << true << 0 << 0 << false;
        QTest::newRow("Space in middle") << middle << int(Qt::Key_Space) << middle << true << 0 << 0 << false;
        QTest::newRow("Space at last") << last << int(Qt::Key_Space) << last << true << 0 << 0 << false;
        QTest::newRow("Return at first") << first << int(Qt::Key_Return) << first << false << 0 << 0 << true;
        QTest::newRow("Return in middle") << middle << int(Qt::Key_Return) << middle << false << 0 << 0 << true;
        QTest::newRow("Enter at last") << last << int(Qt::Key_Enter) << last << false << 0 << 0 << true;
    }
    void keys() {
        QFETCH(QPoint, start);
        QFETCH(int, key);
        QFETCH(QPoint, after);
        QFETCH(bool, toggled);
        QFETCH(int, nexts);
        QFETCH(int, previouses);
        QFETCH(bool, accepted);
        Host host(3, 3);
        QVERIFY(host.Show());
        host.table->setFocus();
        // Set after the focus, so the starting cell does not depend on what taking the focus does
        // to the current cell.
        host.table->setCurrentCell(start.x(), start.y());
        // The start state depends on the checkerboard, so it is recorded and the expectation
        // expressed relative to it.
        const bool was = host.Cell(start.x(), start.y())->isChecked();
        QTest::keyClick(host.table, Qt::Key(key));
        QCOMPARE(host.Current(), after);
        // The inequality of two bools works as an exclusive or: a box that was checked must be
        // unchecked when toggled is true and still checked when it is false.
        QCOMPARE(host.Cell(start.x(), start.y())->isChecked(), was != toggled);
        QCOMPARE(host.next.count(), nexts);
        QCOMPARE(host.previous.count(), previouses);
        QCOMPARE(host.accepted.count(), accepted ? 1 : 0);
        if (nexts) QVERIFY(host.ok->hasFocus());
        if (previouses) QVERIFY(host.before->hasFocus());
    }

    void shiftTabIsBacktab() {
        Host host(2, 2);
        QVERIFY(host.Show());
        host.table->setFocus();
        host.table->setCurrentCell(0, 0);
        // Sends Tab with the Shift modifier instead of Key_Backtab. From cell (0, 0) it has to
        // leave the table backwards just the same.
        QTest::keyClick(host.table, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(host.previous.count(), 1);
    }

    void tabbingInEntersAtTheEnds() {
        // Rows and columns differ in number, so mixing them up would show: the last cell is (2,
        // 3).
        Host host(3, 4);
        QVERIFY(host.Show());
        host.before->setFocus();
        QTest::keyClick(host.before, Qt::Key_Tab);
        QVERIFY(host.table->hasFocus());
        QCOMPARE(host.Current(), QPoint(0, 0));
        // Moves the current cell away from both ends first. Entering backwards must then go to the
        // last cell, not return to the one that was current.
        host.table->setCurrentCell(1, 2);
        host.ok->setFocus();
        QTest::keyClick(host.ok, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(host.table->hasFocus());
        QCOMPARE(host.Current(), QPoint(2, 3));
    }

    void anEmptyTableLetsTheFocusThrough_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Backtab") << int(Qt::Key_Backtab);
    }
    void anEmptyTableLetsTheFocusThrough() {
        QFETCH(int, key);
        // Without any cell the first and last position do not exist, so the table has to pass the
        // focus on at once instead of holding it.
        Host host(0, 0);
        QVERIFY(host.Show());
        host.table->setFocus();
        QTest::keyClick(host.table, Qt::Key(key));
        QCOMPARE(host.next.count(), key == Qt::Key_Tab ? 1 : 0);
        QCOMPARE(host.previous.count(), key == Qt::Key_Tab ? 0 : 1);
        QTest::keyClick(host.table, Qt::Key_Space);  // no cell: nothing to toggle
    }

    void spaceLeavesAHiddenBoxAlone() {
        Host host(2, 2);
        CMOXCheckBoxCellWidget* cell = host.Cell(0, 1);
        // The cell widget has its own setEnabled, which hides the box. It is picked by the
        // pointer's type, so the cast to QWidget below asks for the ordinary widget state instead.
        cell->setEnabled(false);
        QVERIFY(!cell->isEnabled());
        // isHidden tells whether the box itself was hidden and works although the dialog is never
        // shown here; isVisible would be false in either case.
        QVERIFY(cell->CheckBox()->isHidden());
        QVERIFY(static_cast<QWidget*>(cell)->isEnabled());  // the widget's own state is untouched
        host.table->setCurrentCell(0, 1);
        QTest::keyClick(host.table, Qt::Key_Space);
        // Cell (0, 1) starts unchecked since 0 + 1 is odd, so an unchecked box now means that
        // Space changed nothing.
        QVERIFY(!cell->isChecked());
        cell->setEnabled(true);
        QTest::keyClick(host.table, Qt::Key_Space);
        QVERIFY(cell->isChecked());
    }

    void cellsAreMadeOnlyWithAPlace() {
        CMOXCheckBoxTable table(nullptr);
        table.setRowCount(1);
        table.setColumnCount(1);
        // Both minimums are -1 until a cell has been placed, and the resize call below has to cope
        // with that.
        QCOMPARE(table.MinimumColumnWidth(), -1);
        QCOMPARE(table.MinimumRowHeight(), -1);
        table.ResizeTableHeaderItemsToContents();  // no minimums yet
        // An item without a table or with a negative row is not taken over by any table, so the
        // test owns it and must free it. The placed item further down belongs to the table and
        // must not be deleted here.
        std::unique_ptr<CMOXCheckBoxTableItem> noTable(new CMOXCheckBoxTableItem(nullptr, 0, 0, true));
        std::unique_ptr<CMOXCheckBoxTableItem> negative(new CMOXCheckBoxTableItem(&table, -1, 0, true));
        QCOMPARE(noTable->CellWidget(), nullptr);
        QCOMPARE(negative->CellWidget(), nullptr);
        QCOMPARE(table.item(0, 0), nullptr);
        auto* placed = new CMOXCheckBoxTableItem(&table, 0, 0, true);
        QCOMPARE(table.item(0, 0), placed);
        QCOMPARE(table.cellWidget(0, 0), placed->CellWidget());
        QVERIFY(placed->CellWidget()->isChecked());
        // The box refuses the focus so that the keyboard stays with the table, which handles the
        // keys for the current cell.
        QCOMPARE(placed->CellWidget()->CheckBox()->focusPolicy(), Qt::NoFocus);
        QVERIFY(table.MinimumColumnWidth() > 0);
        QVERIFY(table.MinimumRowHeight() > 0);
        // Makes the column narrower than the minimum, so that the following call has something to
        // widen.
        table.horizontalHeader()->resizeSection(0, 5);
        table.ResizeTableHeaderItemsToContents();
        QVERIFY(table.horizontalHeader()->sectionSize(0) >= table.MinimumColumnWidth());
        QVERIFY(table.verticalHeader()->sectionSize(0) >= table.MinimumRowHeight());
    }

    // The frame's left edge is black one pixel in; elsewhere the cell shows
    // the plain background.
    void onlyTheFocusedCurrentCellHasAFrame() {
        Host host(2, 2);
        host.dialog.resize(360, 240);
        QVERIFY(host.Show());
        host.table->setFocus();
        host.table->setCurrentCell(1, 0);
        // Samples the left, right and top edges one pixel in from the border. Three places must be
        // black, so a dark spot at a single edge does not count as a frame.
        auto framed = [](CMOXCheckBoxCellWidget* cell) {
            const QImage image = cell->grab().toImage();
            const int y = image.height() / 2;
            return QColor(image.pixel(1, y)) == Qt::black && QColor(image.pixel(image.width() - 2, y)) == Qt::black &&
                   QColor(image.pixel(image.width() / 2, 1)) == Qt::black;
        };
        QVERIFY(QTest::qWaitFor([&] { return host.table->hasFocus(); }));
        QVERIFY(framed(host.Cell(1, 0)));
        // (0, 0) shares the column and (1, 1) the row of the current cell, so a frame drawn around
        // a whole row or column would be noticed.
        QVERIFY(!framed(host.Cell(0, 0)));
        QVERIFY(!framed(host.Cell(1, 1)));
        QVERIFY(host.dialog.grab().save(tmoxqtest::TestOutputPath(QStringLiteral("check-box-table.png"))));
        host.before->setFocus();
        // Cell (1, 0) is still current after the focus has moved, yet it loses its frame: being
        // current is not enough.
        QVERIFY(!framed(host.Cell(1, 0)));
    }
};
TMOX_QTEST_CLASS(CMOXCheckBoxTableTest)

#include "CMOXCheckBoxTable_test.moc"
