// The tree widget: key signals, link cells, moving and selecting items,
// filling from dropdown data, deferred column sizing, drag-selecting from
// the empty area, and reordering by drag and drop.
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/widgets/CVRQHeaderView.h"
#include "gui/framework/widgets/CVRQTreeWidget.h"
#include "gui/framework/widgets/CVRQTreeWidgetItem.h"
#include "gui/framework/widgets/CVRQTreeWidgetItemDelegate.h"
#include "support/qt/QtTestMain.h"

namespace {

// Drops in these tests come from the widget itself.
class OwnDragTree : public CVRQTreeWidget {
public:
    using CVRQTreeWidget::CVRQTreeWidget;
    // Events built by hand have no real drag behind them, so every non-null event is accepted as
    // the tree's own.
    bool IsDragFromThisCtrl(QDropEvent* event) const override { return event != nullptr; }
    // Calls the protected handler directly, without an event loop. The mime data and the event
    // live on the stack, so they are valid only during the call.
    void Drop(QPoint pos) {
        QMimeData data;
        QDropEvent drop(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        dropEvent(&drop);
    }
    void Move(QPoint pos) {
        QMimeData data;
        QDragMoveEvent move(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        dragMoveEvent(&move);
    }
    // QDrag::exec would block: a started drag only remembers its item.
    void SetDragItem(QTreeWidgetItem* item) { m_dragItem = item; }
    using CVRQTreeWidget::dragLeaveEvent;
    using CVRQTreeWidget::startDrag;
};

QStringList Names(const QTreeWidget& tree) {
    QStringList names;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) names << tree.topLevelItem(i)->text(0);
    return names;
}

// Fixture with two columns and the rows A to D at positions 0 to 3. The tree is not shown here;
// tests that need real geometry or mouse input show it themselves.
struct Tree {
    OwnDragTree tree{nullptr, "changes"};
    Tree() {
        tree.AppendHeaderLabel(QStringLiteral("Name"));
        tree.AppendHeaderLabel(QStringLiteral("Link"));
        for (const char* name : {"A", "B", "C", "D"}) {
            auto* item = new CVRQTreeWidgetItem(&tree);
            item->setText(0, QString::fromLatin1(name));
        }
        tree.resize(400, 300);
    }
    // Looks the item up by its current position. After a move the same number can give another
    // item, so a test that follows one row keeps its pointer.
    QTreeWidgetItem* Item(int i) const { return tree.topLevelItem(i); }
    // Lower and Upper give viewport points one pixel inside the row's edges, 5 pixels from its
    // left. For a row with top 0 and height 20, Upper has y 1 and Lower has y 18, so each lies
    // clearly in its half.
    QPoint Lower(int i) const { return tree.visualItemRect(Item(i)).bottomLeft() + QPoint(5, -1); }
    QPoint Upper(int i) const { return tree.visualItemRect(Item(i)).topLeft() + QPoint(5, 1); }
};

}  // namespace

class CVRQTreeWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void headerAndDelegate() {
        Tree t;
        QCOMPARE(t.tree.objectName(), QStringLiteral("changes"));
        QCOMPARE(t.tree.columnCount(), 2);
        QCOMPARE(t.tree.headerItem()->toolTip(1), QStringLiteral("<html>Link</html>"));
        QVERIFY(qobject_cast<CVRQHeaderView*>(t.tree.header()));
        QVERIFY(qobject_cast<CVRQTreeWidgetItemDelegate*>(t.tree.itemDelegate()));
        t.tree.SetDrawHoverRow(true);
        // No mouse event has arrived yet, so a default, invalid index is accepted as the hover
        // row.
        QModelIndex any;
        QVERIFY(t.tree.IsHoverRowIndex(any));
    }

    // Return and Enter report the key press in any case, but activated follows only when there is
    // a current row. Hence the first press raises just one of the two counts and the second press
    // raises both.
    void keySignals() {
        Tree t;
        QSignalSpy enter(&t.tree, &CVRQTreeWidget::VREnterOrReturnKeyPressed);
        QSignalSpy activated(&t.tree, &QAbstractItemView::activated);
        QList<QTreeWidgetItem*> space;
        connect(&t.tree, &CVRQTreeWidget::VRSpaceKeyPressed, [&](QTreeWidgetItem* item, int column) {
            QCOMPARE(column, 0);
            space << item;
        });
        QSignalSpy del(&t.tree, &CVRQTreeWidget::VRDeleteKeyPressed);
        QTest::keyClick(&t.tree, Qt::Key_Return);
        QCOMPARE(enter.count(), 1);
        QCOMPARE(activated.count(), 0);  // no current row
        t.tree.setCurrentItem(t.Item(1));
        QTest::keyClick(&t.tree, Qt::Key_Enter);
        QCOMPARE(enter.count(), 2);
        QCOMPARE(activated.count(), 1);
        // Clearing the selection leaves row 1 as the current item. Space then emits nothing, which
        // shows that it works on the selected items and not on the current one.
        t.tree.clearSelection();
        QTest::keyClick(&t.tree, Qt::Key_Space);
        QCOMPARE(space.count(), 0);
        t.tree.SelectItem(t.Item(2), false);
        QTest::keyClick(&t.tree, Qt::Key_Space);
        QCOMPARE(space.count(), 1);
        QCOMPARE(space.first(), t.Item(2));
        QTest::keyClick(&t.tree, Qt::Key_Delete);
        QCOMPARE(del.count(), 1);
    }

    void linkCells() {
        Tree t;
        t.tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.tree));
        t.Item(0)->setText(1, QStringLiteral("open"));
        t.Item(1)->setText(1, QStringLiteral("site"));
        // The number 42 is the caller's own value: the tree keeps it with the cell and hands it
        // back through signalHyperlinkActivated on a click.
        t.tree.SetItemCustomHyperlinkAtColumn(t.Item(0), 1, 42);
        t.tree.SetItemExternalLinkAtColumn(t.Item(1), 1, QStringLiteral("https://example.org"));
        // An empty address creates no link, so the link kind of the cell still reads 0.
        t.tree.SetItemExternalLinkAtColumn(t.Item(2), 1, QString());
        QCOMPARE(t.Item(2)->data(1, kVRQLinkKindRole).toInt(), 0);
        QCOMPARE(t.Item(0)->foreground(1).color(), QColor(Qt::blue));
        QVERIFY(t.Item(1)->font(1).underline());
        // Disabling a row grays its plain cells but must skip link cells, which keep their blue.
        t.tree.SetItemDisabled(t.Item(0));
        QCOMPARE(t.Item(0)->foreground(0).color(), QColor(Qt::gray));
        QCOMPARE(t.Item(0)->foreground(1).color(), QColor(Qt::blue));
        QList<QVariant> custom;
        // The signal passes its value by reference, so the lambda stores a copy that can be
        // checked later.
        connect(&t.tree, &CVRQTreeWidget::signalHyperlinkActivated, [&](QVariant& value) { custom << value; });
        QSignalSpy withPoint(&t.tree, &CVRQTreeWidget::signalHyperlinkActivatedWithMousePoint);
        // The row's rectangle spans the columns, so it is cut with the vertical strip of column 1
        // to get one cell. The height of 10000 merely has to exceed that of the rows.
        const QRect customCell = t.tree.visualItemRect(t.Item(0)).intersected(
            QRect(t.tree.header()->sectionViewportPosition(1), 0, t.tree.header()->sectionSize(1), 10000));
        QTest::mouseClick(t.tree.viewport(), Qt::LeftButton, Qt::NoModifier, customCell.topLeft() + QPoint(4, 4));
        QCOMPARE(custom.count(), 1);
        QCOMPARE(custom.first().toInt(), 42);
        QCOMPARE(withPoint.count(), 1);
        // Row 1 lies directly below row 0, so shifting the cell by its own height reaches the
        // external link. Clicking that one must not emit the custom signal, whose count stays at
        // 1.
        const QRect externalCell = customCell.translated(0, customCell.height());
        QTest::mouseClick(t.tree.viewport(), Qt::LeftButton, Qt::NoModifier, externalCell.topLeft() + QPoint(4, 4));
        QCOMPARE(custom.count(), 1);
        // Hovering the text shows the hand; the empty space right of it does not.
        t.tree.setMouseTracking(true);
        // Sends a move with no button held straight to the viewport, so the result does not depend
        // on where the real pointer is.
        const auto hover = [&](QPoint at) {
            QMouseEvent move(QEvent::MouseMove, at, t.tree.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(t.tree.viewport(), &move);
        };
        hover(customCell.topLeft() + QPoint(4, 4));
        QVERIFY(QApplication::overrideCursor() != nullptr);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        // This point is still inside the link cell but right of its short text, so the hit test
        // has to use the width of the text and not that of the cell.
        hover(customCell.topRight() + QPoint(-3, 4));
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // Leaving the tree from over a link gives the normal cursor back.
        hover(customCell.topLeft() + QPoint(4, 4));
        QVERIFY(QApplication::overrideCursor() != nullptr);
        // An override cursor applies to the whole application. If the tree did not remove its own
        // on leaving, the hand would stay visible over other widgets.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(t.tree.viewport(), &leave);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // Activating a cell from code emits the plain signal but not the one with a mouse point,
        // since there was no click.
        t.tree.HandleHyperlinkDataInCell(t.Item(0), 1);
        QCOMPARE(custom.count(), 2);
        QCOMPARE(withPoint.count(), 1);  // no mouse point
    }

    void movingAndSelecting() {
        Tree t;
        // Moving the first row up and the last row down are no-ops, with no wrap-around.
        t.tree.MoveItemUp(t.Item(0));
        t.tree.MoveItemDown(t.Item(3));
        QCOMPARE(Names(t.tree), (QStringList{"A", "B", "C", "D"}));
        QTreeWidgetItem* b = t.Item(1);
        t.tree.SelectItem(b, true);
        QSignalSpy selectionSignals(t.tree.selectionModel(), &QItemSelectionModel::selectionChanged);
        // A QTreeWidgetItem loses its selection when it is taken out of the tree, so a move has to
        // restore both the selected and the current state. The checks below cover the two
        // separately.
        t.tree.MoveItemToBottom(b);
        QCOMPARE(Names(t.tree), (QStringList{"A", "C", "D", "B"}));
        QVERIFY(b->isSelected());
        QCOMPARE(t.tree.currentItem(), b);
        QCOMPARE(t.tree.GetFirstSelectedIndex(), 3);
        t.tree.MoveItemToTop(b);
        QCOMPARE(Names(t.tree), (QStringList{"B", "A", "C", "D"}));
        // Row 2 is C by now, because B was moved to the top. Swapping it with the row below gives
        // B A D C.
        t.tree.MoveItemDown(t.Item(2));
        QCOMPARE(Names(t.tree), (QStringList{"B", "A", "D", "C"}));
        // Without the selectable flag row 0 must be passed over, so the first selectable row is
        // row 1.
        t.Item(0)->setFlags(Qt::ItemIsEnabled);
        t.tree.clearSelection();
        t.tree.SelectFirstSelectableRow();
        QCOMPARE(t.tree.GetFirstSelectedItem(), t.Item(1));
        // SetSelectionFromData finds the row by the number in Qt::UserRole of column 0, the same
        // place where AddDataToControl puts the entry's ID.
        t.Item(2)->setData(0, Qt::UserRole, 77u);
        t.tree.SetSelectionFromData(77);
        QCOMPARE(t.tree.GetFirstSelectedItem(), t.Item(2));
        // A null item is accepted and leaves nothing selected, which the index getter reports as
        // -1.
        t.tree.SelectItem(nullptr, false);
        QCOMPARE(t.tree.GetFirstSelectedIndex(), -1);
    }

    void fillingFromDropdownData() {
        CZQDropdownData data;
        for (uint32_t id = 1; id <= 5; ++id) data.AddEntry(id, CZQString(QStringLiteral("entry %1").arg(id).toUtf8().constData()));
        CVRQTreeWidget tree(nullptr, "fill");
        tree.setColumnCount(1);
        CAdvDynamicArray five(4);
        const uint32_t id5 = 5;
        five.InsertItemsAt(1, LArray::index_Last, &id5);
        // The flag decides how the ID list filters. With true the listed IDs are left out, so 5
        // entries minus 1 give 4 rows; with false only the listed ones are added, giving 1 row.
        // The second count also shows that each fill replaces the earlier rows.
        tree.AddDataToControl(&data, &five, true, nullptr);
        QCOMPARE(tree.topLevelItemCount(), 4);
        tree.AddDataToControl(&data, &five, false, nullptr);
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->data(0, Qt::UserRole).toUInt(), 5u);
        tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
        LList selected(4, 3);
        // IDs start at 1 and rows at 0, so 2, 3 and 5 become rows 1, 2 and 4. Neighbouring rows
        // are joined into one range, which leaves two ranges: 1 to 2, and 4 alone.
        for (uint32_t id : {2u, 3u, 5u}) selected.InsertItemsAt(1, LArray::index_Last, &id);
        tree.AddDataToControl(&data, nullptr, false, &selected);
        QCOMPARE(tree.topLevelItemCount(), 5);
        const QItemSelection ranges = tree.selectionModel()->selection();
        QCOMPARE(ranges.size(), 2);
        QCOMPARE(ranges.at(0).top(), 1);
        QCOMPARE(ranges.at(0).bottom(), 2);
        QCOMPARE(ranges.at(1).top(), 4);
        // Null data still empties the tree, so this call serves as a clear.
        tree.AddDataToControl(nullptr, nullptr, false, nullptr);
        QCOMPARE(tree.topLevelItemCount(), 0);
    }

    // Entries are numbered from 1 and selected by number; an entry without
    // text leaves an empty row, and the listed entries are the rows selected
    // (marked "*"), wherever the empty rows end up.
    void selectionFromDropdownDataWithEmptyEntries_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<uint32_t>>("selectedIds");
        QTest::addColumn<bool>("sorting");
        QTest::addColumn<QStringList>("rows");
        using Ids = QList<uint32_t>;
        // C has ID 3 but ends up in row 1, since the empty row comes last. Taking ID minus 1 as
        // the row would select the empty row instead.
        QTest::newRow("an empty entry before the selected one")
            << QStringList{"A", "", "C"} << Ids{3} << false << QStringList{"A", "C*", ""};
        QTest::newRow("selected on both sides of an empty entry")
            << QStringList{"A", "", "C", "D"} << Ids{1, 3} << false << QStringList{"A*", "C*", "D", ""};
        QTest::newRow("empty entries first and last")
            << QStringList{"", "B", ""} << Ids{2} << false << QStringList{"", "B*", ""};
        // An entry without text is not selected even when its own ID is listed.
        QTest::newRow("the empty entry listed itself")
            << QStringList{"A", ""} << Ids{2} << false << QStringList{"A", ""};
        // A has ID 2 and sorts to row 0, so the selection must follow the item and not the
        // position at which it was added.
        QTest::newRow("a sorting tree") << QStringList{"B", "A"} << Ids{2} << true << QStringList{"A*", "B"};
    }
    void selectionFromDropdownDataWithEmptyEntries() {
        QFETCH(QStringList, texts);
        QFETCH(QList<uint32_t>, selectedIds);
        QFETCH(bool, sorting);
        QFETCH(QStringList, rows);
        CZQDropdownData data;
        for (int i = 0; i < texts.size(); ++i)
            data.AddEntry(uint32_t(i + 1), CZQString(texts.at(i).toUtf8().constData()));
        LList selected(4, 3);
        for (uint32_t id : selectedIds) selected.InsertItemsAt(1, LArray::index_Last, &id);
        CVRQTreeWidget tree(nullptr, "fill");
        tree.setColumnCount(1);
        tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Sorting is switched on before the fill, so rows can change place while the fill is still
        // running.
        if (sorting) {
            tree.setSortingEnabled(true);
            tree.sortItems(0, Qt::AscendingOrder);
        }
        tree.AddDataToControl(&data, nullptr, false, &selected);
        QStringList shown;
        for (int r = 0; r < tree.topLevelItemCount(); ++r) {
            QTreeWidgetItem* item = tree.topLevelItem(r);
            shown << item->text(0) + (item->isSelected() ? QStringLiteral("*") : QString());
        }
        QCOMPARE(shown, rows);
    }

    void columnsAreSizedAtTheFirstShow() {
        Tree t;
        t.Item(0)->setText(0, QStringLiteral("a rather long name that needs a wide column"));
        const int before = t.tree.columnWidth(0);
        // Before the tree is visible this call only notes that sizing is wanted, and the width
        // stays as it was. The first show then does the work.
        t.tree.PolishListView();
        QCOMPARE(t.tree.columnWidth(0), before);
        t.tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.tree));
        QVERIFY(t.tree.columnWidth(0) > before);
    }

    void dragSelectingFromTheEmptyArea() {
        Tree t;
        t.tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Two columns of 60 pixels end at x 120, so the points at x 300 lie beside the rows, in
        // the empty area of the 400-pixel-wide tree.
        t.tree.header()->resizeSection(0, 60);
        t.tree.header()->resizeSection(1, 60);
        t.tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.tree));
        const QPoint start(300, t.tree.visualItemRect(t.Item(0)).center().y());
        const QPoint end(300, t.tree.visualItemRect(t.Item(2)).center().y());
        QTest::mousePress(t.tree.viewport(), Qt::LeftButton, Qt::NoModifier, start);
        // The event is built by hand so that it reports the left button as held, which is what
        // tells a drag from a plain hover. Going from the height of row 0 to that of row 2 selects
        // three rows and leaves D out.
        QMouseEvent move(QEvent::MouseMove, end, t.tree.viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(t.tree.viewport(), &move);
        QTest::mouseRelease(t.tree.viewport(), Qt::LeftButton, Qt::NoModifier, end);
        QCOMPARE(t.tree.selectedItems().size(), 3);
        QVERIFY(!t.Item(3)->isSelected());
    }

    void reorderingByDragAndDrop_data() {
        QTest::addColumn<int>("dragged");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("onto");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QList<int>>("signal");
        // The signal holds the old row and the insertion position, counted while the dragged item
        // is still in place. A dropped after C therefore reports 3 although it ends up in row 2,
        // while an upward move such as 3 to 0 reports the final row.
        QTest::newRow("A onto the lower half of C") << 0 << "lower" << 2 << "B C A D" << QList<int>{0, 3};
        QTest::newRow("D onto the upper half of A") << 3 << "upper" << 0 << "D A B C" << QList<int>{3, 0};
        QTest::newRow("onto itself") << 1 << "upper" << 1 << "A B C D" << QList<int>{};
        // The lower half of B is the gap directly above C, where C already sits. Nothing moves,
        // and no signal may be sent.
        QTest::newRow("lower half of the item above") << 2 << "lower" << 1 << "A B C D" << QList<int>{};
        // A drop below the rows counts as after the last one: the insertion position is 4, and B
        // ends up in row 3.
        QTest::newRow("below the last item") << 1 << "below" << 3 << "A C D B" << QList<int>{1, 4};
    }
    void reorderingByDragAndDrop() {
        QFETCH(int, dragged);
        QFETCH(QString, where);
        QFETCH(int, onto);
        QFETCH(QString, order);
        QFETCH(QList<int>, signal);
        Tree t;
        t.tree.SetAllowDragAndDropReordering(true);
        t.tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.tree));
        QTreeWidgetItem* item = t.Item(dragged);
        t.tree.SelectItem(item, false);
        QList<QList<int>> moves;
        QList<QTreeWidgetItem*> movedItems;
        connect(&t.tree, &CVRQTreeWidget::ItemMovedByDragAndDrop, [&](int from, int to, QTreeWidgetItem* moved) {
            moves << QList<int>{from, to};
            movedItems << moved;
        });
        // Without a remembered drag item a drop must change nothing and send nothing, even though
        // the event is accepted as the tree's own.
        t.tree.Drop(t.Upper(0));  // no drag item: nothing
        QVERIFY(moves.isEmpty());
        const QPoint at = where == QLatin1String("lower") ? t.Lower(onto)
                          : where == QLatin1String("upper") ? t.Upper(onto)
                                                            : t.Lower(3) + QPoint(0, 40);
        t.tree.SetDragItem(item);
        t.tree.Drop(at);
        QCOMPARE(Names(t.tree).join(QLatin1Char(' ')), order);
        if (signal.isEmpty()) {
            QVERIFY(moves.isEmpty());
        } else {
            QCOMPARE(moves, QList<QList<int>>{signal});
            QCOMPARE(movedItems.first(), item);
            QVERIFY(item->isSelected());
        }
        // The drag item and the indicator are reset after every drop, including those that moved
        // nothing. A leftover item would make the next drop move the wrong row.
        QVERIFY(t.tree.GetDragItem() == nullptr);
        QVERIFY(!t.tree.GetDropIndicator().isValid());
    }

    void dropIndicatorAndAutoScroll() {
        Tree t;
        t.tree.SetAllowDragAndDropReordering(true);
        t.tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.tree));
        t.tree.SetDragItem(t.Item(0));
        t.tree.Move(t.Upper(2));
        const QRect c = t.tree.GetItemRect(t.Item(2));
        // The indicator is a strip two pixels high across the boundary above the row. With a row
        // top of 40 it covers y 39 and 40, because both corners of a QRect built from two points
        // belong to it.
        QCOMPARE(t.tree.GetDropIndicator(), QRect(QPoint(c.left(), c.top() - 1), QPoint(c.right(), c.top())));
        t.tree.Move(t.Lower(3) + QPoint(0, 40));
        const QRect d = t.tree.GetItemRect(t.Item(3));
        // Below the last row there is no next row to share a boundary with, so the strip covers
        // the last two pixel lines inside that row.
        QCOMPARE(t.tree.GetDropIndicator(), QRect(QPoint(d.left(), d.bottom() - 1), QPoint(d.right(), d.bottom())));
        // Leaving the tree in mid-drag removes the indicator, since no drop will follow to clear
        // it.
        QDragLeaveEvent leave;
        t.tree.dragLeaveEvent(&leave);
        QVERIFY(!t.tree.GetDropIndicator().isValid());
        const QRect area = t.tree.viewport()->visibleRegion().boundingRect();
        // The scroll zone at the top edge includes its limit: 15 pixels below the visible top
        // still scrolls, 16 does not.
        QVERIFY(t.tree.MyShouldAutoScroll(QPoint(100, area.top() + 15)));
        QVERIFY(!t.tree.MyShouldAutoScroll(QPoint(100, area.top() + 16)));
    }

    // Reordering handles one row at a time. With two rows selected startDrag must return before it
    // remembers an item, so a later drop has nothing to move.
    void noReorderingDragWithSeveralRowsSelected() {
        Tree t;
        t.tree.SetAllowDragAndDropReordering(true);
        t.tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
        t.Item(0)->setSelected(true);
        t.Item(1)->setSelected(true);
        t.tree.startDrag(Qt::MoveAction);
        QVERIFY(t.tree.GetDragItem() == nullptr);
    }

};
TMOX_QTEST_CLASS(CVRQTreeWidgetTest)

#include "CVRQTreeWidget_test.moc"
