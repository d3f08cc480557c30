// The proxies: two-level sorting from the view's sort header with a fallback
// column, filtering by the nodes, drops reported as a signal, the tooltip of
// cells that do not fit, and stacked proxies.
#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <limits>
#include <memory>

#include "TestTreeModel.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"
#include "support/qt/QtTestMain.h"

namespace {

// Names of the top-level rows of a proxy, in display order.
QStringList Names(const QAbstractItemModel& proxy) {
    QStringList names;
    // Asks for top-level rows alone; children are not listed.
    for (int row = 0; row < proxy.rowCount(); ++row) names << proxy.index(row, 0).data().toString();
    return names;
}

// Rows: name, group (int), weight (double).
struct SortFixture {
    TestModel model;
    QTreeView view;
    // The view takes ownership of this header in setHeader, so the fixture keeps a plain pointer
    // and never deletes it.
    CVRQCustSortHeaderView* header = new CVRQCustSortHeaderView(&view, "CVRQCustSortHeaderView");
    CVRQTreeViewSortFilterProxyModel proxy{nullptr, &model, &view};

    SortFixture() {
        view.setHeader(header);
        view.setModel(&proxy);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The rows are made to tie: d, c and e share group 2, a and b share group 1, and d and e
        // also share the weight 1.5. The weights 9.5 and 10.5 tell comparison by value from
        // comparison by text, which would put 10.5 first.
        model.AddTop({QStringLiteral("d"), 2, 1.5});
        model.AddTop({QStringLiteral("a"), 1, 10.5});
        model.AddTop({QStringLiteral("c"), 2, nan});
        model.AddTop({QStringLiteral("b"), 1, 9.5});
        model.AddTop({QStringLiteral("e"), 2, 1.5});
    }
    QStringList SortedBy(int primary, Qt::SortOrder primaryOrder, int secondary, Qt::SortOrder secondaryOrder,
                         int fallback) {
        header->SetPrimarySortCol(primary);
        header->m_primarySortOrder = primaryOrder;
        header->SetSecondarySortCol(secondary);
        header->m_secondarySortOrder = secondaryOrder;
        proxy.m_fallbackSortCol = fallback;
        // The orders and the fallback are plain members, and writing them does not move a row.
        // Rebuilding the mappings sorts again with the keys as they now stand.
        proxy.InvalidateModelMappings();
        return Names(proxy);
    }
};

// A tree-view proxy that compares the name column backwards, as a client
// proxy comparing a column its own way would.
class NamesBackwardsProxy : public CVRQTreeViewSortFilterProxyModel {
public:
    using CVRQTreeViewSortFilterProxyModel::CVRQTreeViewSortFilterProxyModel;
    // Despite its name this returns a sign, negative, zero or positive, and not a truth value, so
    // negating it reverses the order and leaves ties as ties.
    int LessThanByColumn(int column, const QModelIndex& left, const QModelIndex& right) const override {
        const int r = CVRQTreeViewSortFilterProxyModel::LessThanByColumn(column, left, right);
        return column == 0 ? -r : r;
    }
};

class DropProxy : public CVRQAbstractSortFilterProxyModel {
public:
    using CVRQAbstractSortFilterProxyModel::CVRQAbstractSortFilterProxyModel;
};

}  // namespace

class CVRQSortFilterProxyTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test.
    void initTestCase() { MOXLoadAllResources(); }

    void twoLevelSortTable_data() {
        QTest::addColumn<int>("primary");
        QTest::addColumn<int>("primaryOrder");
        QTest::addColumn<int>("secondary");
        QTest::addColumn<int>("secondaryOrder");
        QTest::addColumn<int>("fallback");
        QTest::addColumn<QString>("expected");
        // The table stores the orders as plain ints; the test casts them back to Qt::SortOrder.
        const int asc = Qt::AscendingOrder, desc = Qt::DescendingOrder;
        QTest::newRow("name ascending") << 0 << asc << -1 << asc << -1 << "a b c d e";
        QTest::newRow("name descending") << 0 << desc << -1 << asc << -1 << "e d c b a";
        QTest::newRow("group, ties by name") << 1 << asc << 0 << asc << -1 << "a b c d e";
        // Group 2 comes first, but inside it the names still ascend: c d e, then a b. The
        // secondary key keeps its own direction whatever the primary one is.
        QTest::newRow("group descending, ties still ascending") << 1 << desc << 0 << asc << -1 << "c d e a b";
        QTest::newRow("group ascending, ties descending") << 1 << asc << 0 << desc << -1 << "b a e d c";
        QTest::newRow("group descending, ties descending") << 1 << desc << 0 << desc << -1 << "e d c b a";
        QTest::newRow("secondary equal to primary: no effect") << 0 << asc << 0 << desc << -1 << "a b c d e";
        QTest::newRow("fallback breaks ties") << 1 << asc << -1 << asc << 0 << "a b c d e";
        // Unlike a secondary key, the fallback turns with the primary order, so both groups list
        // their names descending: e d c, then b a.
        QTest::newRow("fallback runs with the primary order") << 1 << desc << -1 << asc << 0 << "e d c b a";
        // Weight orders group 1 as b (9.5), a (10.5). In group 2, d and e tie on 1.5 and go on to
        // the fallback, while c has NaN and comes last.
        QTest::newRow("secondary before fallback") << 1 << asc << 2 << asc << 0 << "b a d e c";
        QTest::newRow("secondary descending, fallback with the primary order") << 1 << asc << 2 << desc << 0
                                                                                << "a b c d e";
        // Three directions meet here: group 2 first, weights ascending within it, and the tie of d
        // and e settled by the fallback in the primary, descending order, which puts e first.
        QTest::newRow("primary descending, fallback with it") << 1 << desc << 2 << asc << 0 << "e d c b a";
        QTest::newRow("weight by value, NaN last") << 2 << asc << 0 << asc << -1 << "d e b a c";
        // NaN is greater than every number, so descending order moves c to the front. The tie of d
        // and e is left to the secondary key, which still ascends.
        QTest::newRow("weight descending, NaN first") << 2 << desc << 0 << asc << -1 << "c a b d e";
    }
    void twoLevelSortTable() {
        QFETCH(int, primary);
        QFETCH(int, primaryOrder);
        QFETCH(int, secondary);
        QFETCH(int, secondaryOrder);
        QFETCH(int, fallback);
        QFETCH(QString, expected);
        SortFixture f;
        const QStringList names = f.SortedBy(primary, Qt::SortOrder(primaryOrder), secondary,
                                             Qt::SortOrder(secondaryOrder), fallback);
        QCOMPARE(names.join(QLatin1Char(' ')), expected);
        // The proxy must also report the column through Qt's own accessor, because a view asks for
        // it there.
        QCOMPARE(f.proxy.sortColumn(), primary);
    }

    // One comparison asked directly, of rows x and y that differ only in
    // the name column (x first): the proxy without a view has no secondary
    // key and lets the fallback column decide a tie on any other column; the
    // tree-view proxy uses the fallback on the primary column only, after
    // the secondary key, in the primary order (never turned round with it).
    void lessThanByColumnOnEachProxy_data() {
        QTest::addColumn<bool>("treeView");
        QTest::addColumn<int>("primaryOrder");
        QTest::addColumn<int>("secondaryOrder");
        QTest::addColumn<int>("fallback");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("expected");
        const int asc = Qt::AscendingOrder, desc = Qt::DescendingOrder;
        QTest::newRow("no view: fallback on the primary column") << false << asc << asc << 0 << 1 << -1;
        QTest::newRow("no view: fallback on another column") << false << asc << asc << 0 << 2 << -1;
        QTest::newRow("no view: fallback on another column, descending") << false << desc << asc << 0 << 2 << -1;
        // The fallback is the column just compared, so asking it again could not break the tie.
        QTest::newRow("no view: the fallback column itself") << false << asc << asc << 2 << 2 << 0;
        QTest::newRow("no view: no fallback") << false << asc << asc << -1 << 2 << 0;
        QTest::newRow("no view: differing rows") << false << asc << asc << 1 << 0 << -1;
        QTest::newRow("view: primary, orders alike") << true << asc << asc << 0 << 1 << -1;
        QTest::newRow("view: primary, secondary descending") << true << asc << desc << 0 << 1 << -1;
        // The result stays -1 although the primary order is descending: the function answers as
        // for ascending, and the sort applies the primary direction to the result afterwards.
        QTest::newRow("view: primary descending, secondary ascending") << true << desc << asc << 0 << 1 << -1;
        QTest::newRow("view: secondary column, orders alike") << true << asc << asc << 0 << 2 << 0;
        QTest::newRow("view: secondary column, orders differ") << true << asc << desc << 0 << 2 << 0;
        // Names are not the primary column here, so the result is turned round when the two orders
        // differ: x against y gives 1 instead of -1. The sort applies the primary order to the
        // whole comparison, and this turn is what leaves the secondary key its own direction.
        QTest::newRow("view: names, orders differ") << true << asc << desc << -1 << 0 << 1;
    }
    void lessThanByColumnOnEachProxy() {
        QFETCH(bool, treeView);
        QFETCH(int, primaryOrder);
        QFETCH(int, secondaryOrder);
        QFETCH(int, fallback);
        QFETCH(int, column);
        QFETCH(int, expected);
        TestModel model;
        model.AddTop({QStringLiteral("x"), 1, 1.5});
        model.AddTop({QStringLiteral("y"), 1, 1.5});
        QTreeView view;
        auto* header = new CVRQCustSortHeaderView(&view, "CVRQCustSortHeaderView");
        view.setHeader(header);
        // Declared after the model and the view so that the proxy is destroyed before either of
        // them.
        std::unique_ptr<CVRQAbstractSortFilterProxyModel> proxy;
        if (treeView) {
            proxy = std::make_unique<CVRQTreeViewSortFilterProxyModel>(nullptr, &model, &view);
            // Setting the model comes before the keys; the comparison below is called directly and
            // reads the header at that moment, so no sort is needed after the keys change.
            view.setModel(proxy.get());
            header->SetPrimarySortCol(1);
            header->m_primarySortOrder = Qt::SortOrder(primaryOrder);
            header->SetSecondarySortCol(2);
            header->m_secondarySortOrder = Qt::SortOrder(secondaryOrder);
        } else {
            proxy = std::make_unique<CVRQAbstractSortFilterProxyModel>(nullptr, &model);
            proxy->SetPrimarySortCol(1);
            proxy->SetPrimarySortOrder(Qt::SortOrder(primaryOrder));
            QCOMPARE(proxy->GetSecondarySortCol(), -1);
        }
        proxy->m_fallbackSortCol = fallback;
        // LessThanByColumn takes indexes of the source model, as Qt's sort passes them, and not
        // indexes of the proxy.
        const QModelIndex x = model.index(0, 0), y = model.index(1, 0);
        QCOMPARE(proxy->LessThanByColumn(column, x, y), expected);
        // The same comparison with the rows swapped must give the opposite sign, and 0 must stay
        // 0.
        QCOMPARE(proxy->LessThanByColumn(column, y, x), -expected);
        // A negative column: the toolkit's comparison of the cells.
        QCOMPARE(proxy->LessThanByColumn(-1, x, y), -1);
    }

    // The sort asks the proxy's own comparison, and so does the secondary
    // key: a proxy comparing names backwards orders ties of the primary
    // column backwards by name.
    void anOverriddenComparisonSortsBothKeys() {
        TestModel model;
        // Names before c go into group 1, the others into group 2: a and b against d, c and e. The
        // weight is the same for all and cannot affect the order.
        for (const char* name : {"d", "a", "c", "b", "e"})
            model.AddTop({QString::fromLatin1(name), QString::fromLatin1(name) < QStringLiteral("c") ? 1 : 2, 0.0});
        QTreeView view;
        auto* header = new CVRQCustSortHeaderView(&view, "CVRQCustSortHeaderView");
        view.setHeader(header);
        NamesBackwardsProxy proxy(nullptr, &model, &view);
        view.setModel(&proxy);
        header->SetPrimarySortCol(0);
        header->SetSecondarySortCol(-1);
        proxy.InvalidateModelMappings();
        QCOMPARE(Names(proxy).join(QLatin1Char(' ')), QStringLiteral("e d c b a"));
        header->SetPrimarySortCol(1);
        header->SetSecondarySortCol(0);
        proxy.InvalidateModelMappings();
        // Group 1 still comes first, so the group column is compared normally; the reversal shows
        // inside the groups, as b a and then e d c.
        QCOMPARE(Names(proxy).join(QLatin1Char(' ')), QStringLiteral("b a e d c"));
    }

    void keysComeFromTheHeaderOrTheProxy() {
        TestModel model;
        // With a null view there is no header to ask, so the values set on the proxy are the ones
        // returned and no secondary key exists.
        CVRQTreeViewSortFilterProxyModel noView(nullptr, &model, nullptr);
        noView.SetPrimarySortCol(2);
        noView.SetPrimarySortOrder(Qt::DescendingOrder);
        QCOMPARE(noView.GetPrimarySortCol(), 2);
        QCOMPARE(noView.GetPrimarySortOrder(), Qt::DescendingOrder);
        QCOMPARE(noView.GetSecondarySortCol(), -1);
        QTreeView plainView;  // Qt's own header: its indicator section
        CVRQTreeViewSortFilterProxyModel plain(nullptr, &model, &plainView);
        plainView.setModel(&plain);
        plainView.header()->setSortIndicator(1, Qt::AscendingOrder);
        QCOMPARE(plain.GetPrimarySortCol(), 1);
        // Qt's header knows a single sort section, which is used up by the primary key. The
        // secondary order still has to return something and gives ascending.
        QCOMPARE(plain.GetSecondarySortCol(), -1);
        QCOMPARE(plain.GetSecondarySortOrder(), Qt::AscendingOrder);
    }

    void nodesDecideTheFilter() {
        TestModel model;
        model.AddTop({QStringLiteral("shown")});
        model.AddTop({QStringLiteral("hidden")}, false);
        CVRQAbstractSortFilterProxyModel proxy(nullptr, &model);
        // Qt's own text filter would keep the row named hidden and drop the other. The result is
        // the reverse, so the node's visibility decides and the filter string has no say.
        proxy.setFilterFixedString(QStringLiteral("hidden"));
        QCOMPARE(Names(proxy), QStringList{QStringLiteral("shown")});
    }

    void dropsAreReportedNotApplied() {
        TestModel model;
        TestNode* a = model.AddTop({QStringLiteral("a")});
        model.AddChild(a, {QStringLiteral("a1")});
        model.AddChild(a, {QStringLiteral("a2")});
        DropProxy proxy(nullptr, &model);
        QSignalSpy dropped(&proxy, &CVRQAbstractSortFilterProxyModel::signalDroppedData);
        QMimeData data;
        const QModelIndex onA = proxy.index(0, 0);
        // Row and column -1 mean a drop on the item itself. An ignored action is accepted with
        // true but emits no signal.
        QVERIFY(proxy.dropMimeData(&data, Qt::IgnoreAction, -1, -1, onA));
        QCOMPARE(dropped.count(), 0);
        QVERIFY(proxy.dropMimeData(&data, Qt::MoveAction, -1, -1, onA));
        // For a drop between rows the parent index names the node whose children they are, so this
        // one reports a, just like the drop on a.
        QVERIFY(proxy.dropMimeData(&data, Qt::MoveAction, 1, 0, onA));  // between two children of a
        // Between top-level rows there is no parent node to report, so the call returns true and
        // no signal follows; the count stays at 2.
        QVERIFY(proxy.dropMimeData(&data, Qt::MoveAction, 1, 0, QModelIndex()));  // between top-level rows
        QCOMPARE(dropped.count(), 2);
        for (const QList<QVariant>& signal : dropped) {
            // The signal carries the index in the source model although the drop was given a proxy
            // index, so a receiver must not map it again.
            QCOMPARE(signal.at(1).value<QModelIndex>(), model.GetIndexForModelItem(a));
        }
        // The children are still both there: the proxy announces a drop and leaves any change of
        // the data to whoever is connected.
        QCOMPARE(a->ChildCount(), 2);
        QCOMPARE(proxy.supportedDropActions(), Qt::DropActions(Qt::IgnoreAction));
    }

    void cellsThatDoNotFitGetTheirTextAsTooltip() {
        TestModel model;
        model.AddTop({QStringLiteral("a<b"), QStringLiteral("a fairly long text that needs room")});
        QTreeView view;
        CVRQTreeViewSortFilterProxyModel proxy(nullptr, &model, &view);
        view.setModel(&proxy);
        // A stretched last section would take the remaining width and override the width set for
        // column 1, and the text would then always fit.
        view.header()->setStretchLastSection(false);
        view.resize(900, 200);
        view.setColumnWidth(0, 200);
        view.setColumnWidth(1, 600);
        view.show();
        // The tooltip depends on the cell's real size in the view, so the window has to be on
        // screen before the widths mean anything.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(proxy.index(0, 0).data(Qt::ToolTipRole).toString(), QString());
        QCOMPARE(proxy.index(0, 1).data(Qt::ToolTipRole).toString(), QString());
        // At 600 pixels the text fits and there is no tooltip; at 40 it does not. The width is
        // read at each request, so no refresh of the proxy is needed in between.
        view.setColumnWidth(1, 40);
        QCOMPARE(proxy.index(0, 1).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("<html>a fairly long text that needs room</html>"));
        view.setColumnWidth(0, 12);
        // The tooltip is rich text, so the less-than sign in the cell has to be escaped, or it
        // would be read as the start of a tag.
        QCOMPARE(proxy.index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("<html>a&lt;b</html>"));
    }

    void stackedProxiesFindTheUnderlyingNode() {
        TestModel model;
        TestNode* a = model.AddTop({QStringLiteral("a")});
        TestNode* b = model.AddTop({QStringLiteral("b")});
        TestNode* hidden = model.AddTop({QStringLiteral("h")}, false);
        CVRQAbstractSortFilterProxyModel lower(nullptr, &model);
        CVRQAbstractSortFilterProxyModel upper(nullptr, &lower);
        upper.SetPrimarySortOrder(Qt::DescendingOrder);
        // The lower proxy is rebuilt first because its rows are the source rows of the upper one.
        lower.InvalidateModelMappings();
        upper.InvalidateModelMappings();
        QCOMPARE(Names(upper), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
        // An index of the upper proxy is mapped down through both levels to reach its node. The
        // next check passes an index of the lower proxy to the upper one, which finds the node as
        // well: row 0 is b above and a below.
        QCOMPARE(upper.GetItemForIndex(upper.index(0, 0)), static_cast<CVRQAbstractModelItem*>(b));
        QCOMPARE(upper.GetItemForIndex(lower.index(0, 0)), static_cast<CVRQAbstractModelItem*>(a));
        QCOMPARE(upper.GetIndexForModelItem(*a), upper.index(1, 0));
        // The node exists in the model but is filtered out, so it has no index in the proxy;
        // callers have to expect an invalid one.
        QVERIFY(!upper.GetIndexForModelItem(*hidden).isValid());
        // The proxy gives null for the invalid index, where the model itself gives its root item.
        QVERIFY(upper.GetItemForIndex(QModelIndex()) == nullptr);
        QCOMPARE(upper.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Column 1"));
        hidden->m_visible = true;
        // Setting the flag on the node emits nothing, so the filter has to be run again by hand.
        // The lower proxy had dropped the row too, so the call on the upper one must reach down
        // the stack for the count to become 3.
        upper.InvalidateFilter();
        QCOMPARE(upper.rowCount(), 3);
    }

    void modelTesterOnEveryProxyThroughInsertsMovesAndDeletes() {
        SortFixture f;
        CVRQAbstractSortFilterProxyModel upper(nullptr, &f.proxy);
        // One tester per level, so an inconsistency is caught at the proxy where it arises and
        // also where it is passed on.
        QAbstractItemModelTester t1(&f.proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t2(&upper, QAbstractItemModelTester::FailureReportingMode::QtTest);
        f.SortedBy(1, Qt::AscendingOrder, 0, Qt::AscendingOrder, -1);
        // ChildItem counts in the order the nodes were added and not in sorted order: 0 is d and 1
        // is a.
        auto* a = static_cast<TestNode*>(f.model.GetRootItem()->ChildItem(1));
        auto* d = static_cast<TestNode*>(f.model.GetRootItem()->ChildItem(0));
        TestNode* a1 = f.model.AddChild(a, {QStringLiteral("a1"), 7, 0.0});
        f.model.AddChild(a1, {QStringLiteral("a11"), 8, 0.0});
        f.model.AddChild(a, {QStringLiteral("hidden"), 9, 0.0}, false);
        QVERIFY(f.model.MoveNode(a1, d));
        // Again from the bottom up, so that the upper proxy rebuilds from mappings that are
        // already current.
        f.proxy.InvalidateModelMappings();
        upper.InvalidateModelMappings();
        const QModelIndex dIndex = upper.GetIndexForModelItem(*d);
        QCOMPARE(upper.rowCount(dIndex), 1);
        // After a1 has moved to d, the one child left under a is filtered out. hasChildren still
        // says yes while rowCount gives 0, so code that needs actual rows has to ask for the
        // count.
        QVERIFY(upper.hasChildren(upper.GetIndexForModelItem(*a)));  // its child is filtered out
        QCOMPARE(upper.rowCount(upper.GetIndexForModelItem(*a)), 0);
        // Takes a11 along, and the next call removes a with its hidden child. Of the five
        // top-level rows four remain, and both proxies follow without being told to rebuild.
        f.model.DeleteNodeForModelItem(a1);
        f.model.DeleteNodeForModelItem(a);
        QCOMPARE(upper.rowCount(), 4);
        f.model.InitializeModel();
        QCOMPARE(upper.rowCount(), 0);
    }
};
TMOX_QTEST_CLASS(CVRQSortFilterProxyTest)

#include "CVRQAbstractSortFilterProxyModel_test.moc"
