// Tree item data helpers and the tree widget item: defaults, typed sort
// values (doubles by value, NaN last), case order of texts, dates and the
// pseudo-disabled mark.
#include <QTreeWidget>
#include <QtTest>

#include <limits>

#include "gui/framework/widgets/CVRQTreeWidgetItem.h"
#include "support/qt/QtTestMain.h"

namespace {

// Sorts the tree by column 0 and returns the column's display texts.
QStringList SortedTexts(QTreeWidget& tree, Qt::SortOrder order) {
    // The rows are read back by position once the sort is done, so the list shows the order that
    // the items' own comparison produced. Child items are not read.
    tree.sortItems(0, order);
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) texts << tree.topLevelItem(i)->text(0);
    return texts;
}

}  // namespace

class CVRQTreeWidgetItemTest : public QObject {
    Q_OBJECT

private slots:
    // A null item is a legal argument for these helpers: the setters do nothing, and the getters
    // fall back to a value. The UInt and Int getters return the caller's default, while the record
    // ID getter takes no default and answers 0xFFFFFFFF.
    void helpersWithoutAnItemGiveTheirDefaults() {
        ZQQt_SetTreeItemDataVoidPtr(nullptr, this);
        ZQQt_SetTreeItemDataRecordID(nullptr, 5);
        ZQQt_SetTreeItemDataInt(nullptr, 5);
        ZQQt_SetTreeItemDataCZQString(nullptr, CZQString("x"));
        QVERIFY(ZQQt_GetTreeItemDataVoidPtr(nullptr) == nullptr);
        QCOMPARE(ZQQt_GetTreeItemDataRecordID(nullptr), 0xFFFFFFFFu);
        QCOMPARE(ZQQt_GetTreeItemDataUInt(nullptr, 7u), 7u);
        QCOMPARE(ZQQt_GetTreeItemDataInt(nullptr, -3), -3);
        // The string starts non-empty, so a length of 0 afterwards proves that the getter clears
        // its output instead of leaving it untouched.
        CZQString out("left over");
        ZQQt_GetTreeItemDataCZQString(nullptr, out);
        QCOMPARE(out.GetLength(), 0u);
    }

    // The caller's default covers a null item, not missing data. An item with nothing stored
    // yields an invalid QVariant, which converts to 0, so 7 does not come back and a caller cannot
    // use the default to detect an empty slot.
    void anItemWithoutDataGivesZeroNotTheDefault() {
        QTreeWidgetItem item;
        QCOMPARE(ZQQt_GetTreeItemDataUInt(&item, 7u), 0u);
        QCOMPARE(ZQQt_GetTreeItemDataInt(&item, 7), 0);
        QCOMPARE(ZQQt_GetTreeItemDataRecordID(&item), 0u);
        QVERIFY(ZQQt_GetTreeItemDataVoidPtr(&item) == nullptr);
    }

    // The helpers share one slot, so a later set replaces the earlier value whatever its type.
    // That is why a stored record ID can also be read through the UInt getter, and why storing a
    // text makes the pointer getter return null.
    void valuesComeBackFromTheOneSlot() {
        QTreeWidgetItem item;
        int target = 0;
        ZQQt_SetTreeItemDataVoidPtr(&item, &target);
        QCOMPARE(ZQQt_GetTreeItemDataVoidPtr(&item), static_cast<void*>(&target));
        // This is the highest ID that still differs from the 0xFFFFFFFF given for a null item. It
        // lies above the signed 32-bit range, so it also shows that the value is not clipped
        // there.
        ZQQt_SetTreeItemDataRecordID(&item, 0xFFFFFFFEu);
        QCOMPARE(ZQQt_GetTreeItemDataRecordID(&item), 0xFFFFFFFEu);
        QCOMPARE(ZQQt_GetTreeItemDataUInt(&item, 1), 0xFFFFFFFEu);
        ZQQt_SetTreeItemDataInt(&item, -12);
        QCOMPARE(ZQQt_GetTreeItemDataInt(&item, 0), -12);
        // C3 A9 is the UTF-8 form of one accented letter. Comparing raw bytes afterwards proves
        // that the text is decoded and encoded as UTF-8 on its way through the item.
        ZQQt_SetTreeItemDataCZQString(&item, CZQString("caf\xC3\xA9"));
        CZQString out;
        ZQQt_GetTreeItemDataCZQString(&item, out);
        QCOMPARE(QByteArray(out.GetSafeStringPtr()), QByteArray("caf\xC3\xA9"));
        QVERIFY(ZQQt_GetTreeItemDataVoidPtr(&item) == nullptr);  // a text is no pointer
    }

    void sortValuesDecideTheOrder_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("ascending");
        QTest::newRow("int sort values: 9 before 10") << "int" << "9 10 100";
        // One row has an int sort value and two have only text. With no common sort value the
        // texts are compared, and "10" comes before "9" because '1' is lower than '9'.
        QTest::newRow("int beside none: display texts decide") << "mixed" << "10 9 a";
        QTest::newRow("double by value, not by text") << "double" << "-1 9.5 10.5 nan";
        // The three spellings of abc are equal when case is ignored, so a second, case-sensitive
        // comparison settles them: 'A' (65) is lower than 'a' (97), giving ABC, Abc, abc.
        QTest::newRow("texts ignore case, upper case first on a tie") << "text" << "ABC Abc abc b";
        // 2147483648 is 2^31. Read as a signed 32-bit int it would turn negative and sort before
        // 1.
        QTest::newRow("unsigned above the signed range") << "uint" << "1 2147483648 4294967295";
    }
    void sortValuesDecideTheOrder() {
        QFETCH(QString, kind);
        QFETCH(QString, ascending);
        QTreeWidget tree;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        if (kind == QLatin1String("int")) {
            for (int v : {100, 9, 10}) (new CVRQTreeWidgetItem(&tree))->setInt(0, v);
        } else if (kind == QLatin1String("mixed")) {
            (new CVRQTreeWidgetItem(&tree))->setInt(0, 9);
            (new CVRQTreeWidgetItem(&tree))->setText(0, QStringLiteral("10"));
            (new CVRQTreeWidgetItem(&tree))->setText(0, QStringLiteral("a"));
        } else if (kind == QLatin1String("double")) {
            // NaN compares false with every number, so a plain less-than would give the sort no
            // consistent order. The item's comparison has to place it explicitly.
            for (double v : {10.5, nan, 9.5, -1.0}) (new CVRQTreeWidgetItem(&tree))->setDouble(0, v);
        } else if (kind == QLatin1String("text")) {
            for (const char* t : {"b", "abc", "ABC", "Abc"}) (new CVRQTreeWidgetItem(&tree))->setText(0, QString::fromLatin1(t));
        } else {
            for (unsigned v : {4294967295u, 1u, 2147483648u}) (new CVRQTreeWidgetItem(&tree))->setULong(0, v);
        }
        const QStringList expected = ascending.split(QLatin1Char(' '));
        QCOMPARE(SortedTexts(tree, Qt::AscendingOrder), expected);
        // Descending order must be the exact mirror, so NaN comes first there and the case
        // tie-break is reversed as well.
        QStringList reversed(expected.rbegin(), expected.rend());
        QCOMPARE(SortedTexts(tree, Qt::DescendingOrder), reversed);
    }

    void datesSortByValueAndUnsetValuesKeepWhatWasThere() {
        QTreeWidget tree;
        auto* late = new CVRQTreeWidgetItem(&tree);
        auto* early = new CVRQTreeWidgetItem(&tree);
        CVRDateTime t1, t2;
        t1.SetDateTimeFromSeconds(2000000000);
        t2.SetDateTimeFromSeconds(1000000000);
        late->setDateTime(0, t1, true, CZQString("A later"));
        // With no text passed in, the item produces a display text from the date itself.
        early->setDateTime(0, t2, false, CZQString());
        QVERIFY(!early->text(0).isEmpty());
        QCOMPARE(SortedTexts(tree, Qt::AscendingOrder).last(), QStringLiteral("A later"));
        const QVariant before = late->data(0, kVRQSortValueRole);
        // An unset date with an empty text is a no-op: both the display text and the sort value
        // stay.
        late->setDateTime(0, CVRDateTime(), true, CZQString());
        QCOMPARE(late->text(0), QStringLiteral("A later"));
        QCOMPARE(late->data(0, kVRQSortValueRole), before);
        // An unset date with a text replaces only what is displayed. The row now reads "never" but
        // still sorts by its earlier date.
        late->setDateTime(0, CVRDateTime(), true, CZQString("never"));
        QCOMPARE(late->text(0), QStringLiteral("never"));
        QCOMPARE(late->data(0, kVRQSortValueRole), before);
    }

    void pseudoDisabledRowsStaySelectable() {
        QTreeWidget tree;
        tree.setColumnCount(2);
        auto* item = new CVRQTreeWidgetItem(&tree, QStringList{QStringLiteral("a"), QStringLiteral("b")});
        // The flags are compared before and after because the mark works through the foreground
        // colour and a data role. Clearing item flags instead would make the row unselectable.
        const Qt::ItemFlags flags = item->flags();
        item->setPsuedoDisabled(true);
        QVERIFY(item->isPsuedoDisabled());
        QCOMPARE(item->flags(), flags);
        QCOMPARE(item->foreground(1).color(), QColor(Qt::gray));
        QCOMPARE(item->data(1, kVRQPsuedoDisabledRole).toBool(), true);
        QPalette palette = tree.palette();
        // The palette changes while the row is gray, so the colour checked below proves that
        // un-graying reads the tree's current text colour and does not restore a remembered one.
        palette.setColor(QPalette::Active, QPalette::Text, QColor(10, 20, 30));
        tree.setPalette(palette);
        item->setPsuedoDisabled(false);
        QCOMPARE(item->foreground(0).color(), QColor(10, 20, 30));
        // An item outside a tree has no palette to ask, so its normal text colour falls back to
        // black.
        CVRQTreeWidgetItem loose;
        loose.setText(0, QStringLiteral("x"));
        loose.SetGray(false);
        QCOMPARE(loose.foreground(0).color(), QColor(Qt::black));
        QVERIFY(!loose.isPsuedoDisabled());
        QVERIFY(loose.m_bActive);
    }

    void constructorsPlaceTheItem() {
        QTreeWidget tree;
        auto* first = new CVRQTreeWidgetItem(&tree);
        auto* last = new CVRQTreeWidgetItem(&tree);
        auto* middle = new CVRQTreeWidgetItem(&tree, first);
        QCOMPARE(tree.indexOfTopLevelItem(middle), 1);
        QCOMPARE(tree.indexOfTopLevelItem(last), 2);
        auto* c1 = new CVRQTreeWidgetItem(first, static_cast<QTreeWidgetItem*>(nullptr));
        auto* c2 = new CVRQTreeWidgetItem(first, c1);
        // The preceding item is a top-level row, not a child of first, so the new child goes to
        // index 0 and pushes c1 and c2 to 1 and 2.
        auto* c0 = new CVRQTreeWidgetItem(first, last);  // not a child: goes first
        QCOMPARE(first->indexOfChild(c0), 0);
        QCOMPARE(first->indexOfChild(c1), 1);
        QCOMPARE(first->indexOfChild(c2), 2);
        // In a sorting tree the sort decides the position, so from here only the row count and the
        // owning tree are checked for the new item.
        tree.setSortingEnabled(true);
        auto* appended = new CVRQTreeWidgetItem(&tree, first);
        QCOMPARE(tree.topLevelItemCount(), 4);
        QVERIFY(appended->treeWidget() == &tree);
        auto* texts = new CVRQTreeWidgetItem(first, QStringList{QStringLiteral("x"), QStringLiteral("y")});
        QCOMPARE(texts->text(1), QStringLiteral("y"));
        QCOMPARE(texts->parent(), static_cast<QTreeWidgetItem*>(first));
    }

    // The display text has six significant digits without trailing zeros: 1234567 becomes
    // 1.23457e+06 and 2.50 becomes 2.5. The number itself goes into the sort role, so sorting does
    // not depend on the shortened text.
    void setDoubleWritesSixSignificantDigits() {
        CVRQTreeWidgetItem item;
        item.setDouble(0, 1234567.0);
        QCOMPARE(item.text(0), QStringLiteral("1.23457e+06"));
        item.setDouble(0, 2.50);
        QCOMPARE(item.text(0), QStringLiteral("2.5"));
        QCOMPARE(item.data(0, kVRQSortValueRole).toDouble(), 2.5);
        // This overwrites the sort value and leaves the text alone: the cell still shows 2.5 but
        // now sorts as the int 4.
        item.setSortOrder(0, 4);
        QCOMPARE(item.text(0), QStringLiteral("2.5"));
        QCOMPARE(item.data(0, kVRQSortValueRole), QVariant(4));
    }
};
TMOX_QTEST_CLASS(CVRQTreeWidgetItemTest)

#include "CVRQTreeWidgetItem_test.moc"
