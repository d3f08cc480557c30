// The tree model and its nodes: indexes carry their node, node moves,
// deletion and reset, and the comparison helpers.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

#include "TestTreeModel.h"
#include "support/qt/QtTestMain.h"

namespace {

// Column 0 of every row, depth first (children marked by ">").
QStringList Rows(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex(),
                 const QString& prefix = QString()) {
    QStringList texts;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex index = model.index(r, 0, parent);
        texts << prefix + index.data().toString();
        // The children follow their parent directly and the prefix grows by one mark per level, so
        // one flat list shows both order and depth: a row 1 with the child 1.1, then a row 2,
        // reads as 1, >1.1, 2.
        texts << Rows(model, index, prefix + QLatin1Char('>'));
    }
    return texts;
}

}  // namespace

class CVRQAbstractModelTest : public QObject {
    Q_OBJECT

private slots:
    // The invalid index stands for the root item in both directions: it resolves to the root, and
    // the root has no other index. It reports children even with no rows, so hasChildren must not
    // be taken as a promise that rowCount is above zero.
    void newModelHasOnlyTheRoot() {
        TestModel model;
        QCOMPARE(model.rowCount(QModelIndex()), 0);
        QVERIFY(model.hasChildren(QModelIndex()));
        QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
        QCOMPARE(model.flags(QModelIndex()), Qt::ItemFlags());
        QCOMPARE(model.GetItemForIndex(QModelIndex()), static_cast<CVRQAbstractModelItem*>(model.GetRootItem()));
        QVERIFY(!model.GetIndexForModelItem(model.GetRootItem()).isValid());
        // Asking to delete the root does nothing. The next line reads through the root pointer,
        // which would fail if the item were gone.
        model.DeleteNodeForModelItem(model.GetRootItem());
        QCOMPARE(model.GetRootItem()->GetModel(), static_cast<CVRQAbstractModel*>(&model));
    }

    void indexesCarryTheirNode() {
        TestModel model;
        TestNode* parent = model.AddTop({QStringLiteral("p")});
        for (int i = 0; i < 3; ++i) model.AddChild(parent, {i});
        const QModelIndex p = model.GetIndexForModelItem(parent);
        // Both calls ask for column 7, so the row decides: p has three children, which makes row 5
        // invalid and row 1 valid.
        QVERIFY(!model.index(5, 7, p).isValid());
        const QModelIndex wide = model.index(1, 7, p);
        QVERIFY(wide.isValid());
        // An index holds the bare pointer to its node. It must therefore not be used once the node
        // is deleted; a persistent index is the way to keep one across changes.
        QCOMPARE(wide.internalPointer(), static_cast<void*>(parent->ChildItem(1)));
        QCOMPARE(model.parent(wide), p);
        QCOMPARE(model.GetItemForIndex(wide), parent->ChildItem(1));
        // Rows hang off column 0 only.
        const QModelIndex pColumn1 = model.index(p.row(), 1);
        QCOMPARE(model.GetItemForIndex(pColumn1), static_cast<CVRQAbstractModelItem*>(parent));
        QCOMPARE(model.rowCount(pColumn1), 0);
        QVERIFY(!model.hasChildren(pColumn1));
        QCOMPARE(model.flags(wide), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // An index of another model has no node here.
        TestModel other;
        TestNode* foreign = other.AddTop({1});
        const QModelIndex foreignIndex = other.GetIndexForModelItem(foreign);
        // The foreign index carries a pointer to a real node, so the model has to check whose
        // index it is before using that pointer. Each call then answers as for a node that does
        // not exist.
        QVERIFY(model.GetItemForIndex(foreignIndex) == nullptr);
        QCOMPARE(model.rowCount(foreignIndex), 0);
        QVERIFY(!model.hasChildren(foreignIndex));
        QVERIFY(!model.index(0, 0, foreignIndex).isValid());
        QVERIFY(!model.data(foreignIndex, Qt::DisplayRole).isValid());
        // InsertItemAtIndex takes its parent by non-const reference, hence these named copies and
        // the cast further down.
        QModelIndex foreignParent = foreignIndex, none;
        // This node is on the stack, so the insertions must really be refused: a tree that
        // accepted it would later delete it a second time.
        TestNode loose(nullptr);
        QVERIFY(!model.InsertItemAtIndex(&loose, foreignParent));
        // An invalid parent is refused here, although elsewhere the invalid index means the root;
        // this call does not add top-level rows.
        QVERIFY(!model.InsertItemAtIndex(&loose, none));
        QVERIFY(!model.InsertItemAtIndex(nullptr, const_cast<QModelIndex&>(p)));
    }

    // A node has one parent at a time. Constructing it with a parent already lists it there, and
    // AppendChild takes it out of the old list before adding it to the new one, because a node in
    // two lists would be deleted twice.
    void appendChildMovesANodeFromItsOldParent() {
        TestNode a(nullptr), b(nullptr);
        auto* child = new TestNode(&a);
        new TestNode(&a);
        QCOMPARE(a.ChildCount(), 2);
        b.AppendChild(child);
        QCOMPARE(a.ChildCount(), 1);
        QCOMPARE(child->GetParent(), static_cast<CVRQAbstractModelItem*>(&b));
        QCOMPARE(child->Row(), 0);
        b.AppendChild(child);  // already listed: unchanged
        QCOMPARE(b.ChildCount(), 1);
        b.AppendChild(nullptr);
        QCOMPARE(b.ChildCount(), 1);
        QVERIFY(child->IsItemMyAncestor(&b));
        // A node does not count as its own ancestor, and neither does null.
        QVERIFY(!child->IsItemMyAncestor(child));
        QVERIFY(!child->IsItemMyAncestor(nullptr));
        // TakeChild hands the node to the caller, who has to delete it. Without a parent its row
        // is -1. Once the list is empty, position 0 is out of range and gives null.
        TestNode* taken = static_cast<TestNode*>(b.TakeChild(0));
        QCOMPARE(taken, child);
        QCOMPARE(taken->Row(), -1);
        QVERIFY(b.TakeChild(0) == nullptr);
        delete taken;
    }

    void deletingAndEmptying() {
        // The counter is shared by all test nodes in the program, so the checks are made against
        // its value at the start. The model's own root is not counted: four nodes added give
        // before + 4.
        const int before = TestNode::s_live;
        TestModel model;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // Emptying a model that has no rows emits no reset, so attached views are not disturbed
        // for nothing.
        model.DeleteNodeAtIndex(QModelIndex());
        QCOMPARE(resets.count(), 0);
        TestNode* a = model.AddTop({QStringLiteral("a")});
        model.AddChild(a, {1});
        model.AddChild(a, {2});
        model.AddTop({QStringLiteral("b")});
        QCOMPARE(TestNode::s_live, before + 4);
        // Deleting one node is reported as removed rows and not as a reset, which lets views keep
        // their other rows.
        model.DeleteNodeForModelItem(a->ChildItem(0));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(TestNode::s_live, before + 3);
        // Here the invalid index means everything: the remaining three nodes, one of them a child,
        // go in a single reset.
        model.DeleteNodeAtIndex(QModelIndex());
        QCOMPARE(resets.count(), 1);
        QCOMPARE(TestNode::s_live, before);
        QCOMPARE(model.rowCount(), 0);
        model.InitializeModel();
        QCOMPARE(resets.count(), 1);
    }

    // Only a node of this model's own tree has an index here; deleting any
    // other node through this model leaves both trees as they were.
    void nodesOutsideTheModelHaveNoIndex_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QStringList>("left");
        // The rows of the model when nothing was deleted. Deleting the top-level row takes its
        // child along, so that case counts 2 and leaves just the second row.
        const QStringList all{"1", ">1.1", "2"};
        QTest::newRow("top-level row of this model") << "top" << 2 << QStringList{"2"};
        QTest::newRow("child row of this model") << "child" << 1 << QStringList{"1", "2"};
        QTest::newRow("node made without a parent") << "detached" << 0 << all;
        QTest::newRow("child of a node made without a parent") << "detached child" << 0 << all;
        QTest::newRow("top-level row of another model") << "other" << 0 << all;
        QTest::newRow("child row of another model") << "other child" << 0 << all;
        QTest::newRow("null") << "null" << 0 << all;
    }
    void nodesOutsideTheModelHaveNoIndex() {
        QFETCH(QString, node);
        QFETCH(int, deleted);
        QFETCH(QStringList, left);
        TestModel model, other;
        TestNode* one = model.AddTop({QStringLiteral("1")});
        TestNode* oneChild = model.AddChild(one, {QStringLiteral("1.1")});
        model.AddTop({QStringLiteral("2")});
        TestNode* otherTop = other.AddTop({QStringLiteral("x")});
        TestNode* otherChild = other.AddChild(otherTop, {QStringLiteral("x.1")});
        // A complete small tree that belongs to no model. The parent is on the stack and owns its
        // heap child, so a deletion that got through would be destructive as well as miscounted.
        TestNode detached(nullptr, {QStringLiteral("99")});
        auto* detachedChild = new TestNode(&detached, {QStringLiteral("99.1")});
        // The data table runs before these nodes exist, so it can carry just a name, which is
        // turned into a node here.
        const QMap<QString, TestNode*> nodes{{"top", one},
                                             {"child", oneChild},
                                             {"detached", &detached},
                                             {"detached child", detachedChild},
                                             {"other", otherTop},
                                             {"other child", otherChild},
                                             {"null", nullptr}};
        TestNode* item = nodes.value(node);
        const QModelIndex index = model.GetIndexForModelItem(item);
        QCOMPARE(index.isValid(), deleted > 0);
        // The text is compared as well, since a valid index that led to another row would pass the
        // check before it. This has to happen before the deletion, after which item may point to a
        // deleted node.
        if (index.isValid()) QCOMPARE(index.data(), item->Data(0, Qt::DisplayRole));
        const int live = TestNode::s_live;
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.DeleteNodeForModelItem(item);
        QCOMPARE(removed.count(), deleted > 0 ? 1 : 0);
        // The counter covers the nodes of both models and the detached ones, so a node deleted in
        // the wrong tree shows here too.
        QCOMPARE(TestNode::s_live, live - deleted);
        QCOMPARE(Rows(model), left);
        QCOMPARE(Rows(other), (QStringList{"x", ">x.1"}));
        QCOMPARE(detached.ChildCount(), 1);
    }

    void modelTesterThroughInsertsMovesAndDeletes() {
        TestModel model;
        // The tester listens to the model's signals and checks its consistency at each change, so
        // the steps below test the begin and end calls around inserts, moves and removals as well
        // as the final state.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        TestNode* a = model.AddTop({QStringLiteral("a"), 1});
        TestNode* b = model.AddTop({QStringLiteral("b"), 2});
        TestNode* a1 = model.AddChild(a, {QStringLiteral("a1"), 3});
        model.AddChild(a1, {QStringLiteral("a11"), 4});
        model.AddChild(b, {QStringLiteral("b1"), 5});
        QVERIFY(model.MoveNode(a1, b));
        QCOMPARE(a->ChildCount(), 0);
        // b already has b1 at row 0, so the moved node is appended at row 1. It brings its own
        // child a11 along.
        QCOMPARE(a1->Row(), 1);
        QCOMPARE(model.parent(model.GetIndexForModelItem(a1)), model.GetIndexForModelItem(b));
        // Row 0 of b is b1, so a1 moves up and b survives as the one top-level row after a is
        // deleted too.
        model.DeleteNodeForModelItem(b->ChildItem(0));
        model.DeleteNodeForModelItem(a);
        QCOMPARE(model.rowCount(), 1);
        model.InitializeModel();
        QCOMPARE(model.rowCount(), 0);
    }

    void comparisonHelpersGiveTheSign_data() {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("expected");
        // A plain less-than is false for NaN on either side, which would make NaN equal to every
        // number while those numbers differ from each other. No consistent sort can be built on
        // that, so NaN gets a fixed place, even after infinity.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("less") << 1.0 << 2.0 << -1;
        QTest::newRow("equal") << 2.5 << 2.5 << 0;
        QTest::newRow("greater") << 3.0 << -3.0 << 1;
        // NaN sorts after every number whichever side asks.
        QTest::newRow("NaN, number") << nan << 1.0 << 1;
        QTest::newRow("number, NaN") << 1.0 << nan << -1;
        QTest::newRow("infinity, NaN") << inf << nan << -1;
        QTest::newRow("NaN, NaN") << nan << nan << 0;
    }
    void comparisonHelpersGiveTheSign() {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(int, expected);
        QCOMPARE(CVRQAbstractModelItem::CompareByDouble(a, b), expected);
        // Swapping the arguments must flip the sign; a sort that got the same answer both ways
        // could not settle on an order.
        QCOMPARE(CVRQAbstractModelItem::CompareByDouble(b, a), -expected);
    }

    void integerAndTextHelpersNeverReturnADifference() {
        // The difference of these two does not fit an int, so the helper has to compare and not
        // subtract. In the unsigned cases a difference would wrap: 1 minus the largest 64-bit
        // value is 2, a positive result where -1 is right.
        QCOMPARE(CVRQAbstractModelItem::CompareByInteger(INT_MIN, INT_MAX), -1);
        QCOMPARE(CVRQAbstractModelItem::CompareByUnsignedInteger(0xFFFFFFFFu, 0u), 1);
        QCOMPARE(CVRQAbstractModelItem::CompareByInteger64(-1, -1), 0);
        QCOMPARE(CVRQAbstractModelItem::CompareByUnsignedInteger64(1, ~0ull), -1);
        QCOMPARE(CVRQAbstractModelItem::CompareByQString(QStringLiteral("abc"), QStringLiteral("ABD"),
                                                         Qt::CaseInsensitive),
                 -1);
        // The flag asks for case to be ignored. Compared by character code, Z (90) would come
        // before a (97) and the result would be -1.
        QCOMPARE(CVRQAbstractModelItem::CompareByString(CZQString("Zeta"), CZQString("alpha"), true), 1);
        QCOMPARE(CVRQAbstractModelItem::CompareByQDate(QDate(2020, 1, 2), QDate(2020, 1, 1)), 1);
        const QDateTime t(QDate(2020, 1, 1), QTime(10, 0));
        QCOMPARE(CVRQAbstractModelItem::CompareByQDateTime(t, t.addSecs(1)), -1);
        CVRDateTime unset, set;
        set.SetDateTimeFromSeconds(1000);
        // A time that was never set sorts before one that was.
        QCOMPARE(CVRQAbstractModelItem::CompareByCVRDateTime(unset, set, true), -1);
    }
};
TMOX_QTEST_CLASS(CVRQAbstractModelTest)

#include "CVRQAbstractModel_test.moc"
