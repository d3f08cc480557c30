// Layout positions of the grid model and who deletes the nodes.
#include <QGraphicsTextItem>
#include <QPointer>
#include <QtTest>

#include "gui/framework/graphics/CVRQGraphicsGridModel.h"
#include "gui/framework/graphics/CVRQGraphicsItems.h"
#include "support/qt/QtTestMain.h"

namespace {

// A node that counts its destructions, so double deletes and leaks show.
struct CountedNode : CVRQGraphicsRectNode {
    // The counter is borrowed, so it must outlive the node: declare it before whatever will delete
    // the node.
    explicit CountedNode(int* deaths) : m_deaths(deaths) {}
    ~CountedNode() override { ++*m_deaths; }
    int* m_deaths;
};

// Building an edge from two nodes does not register it with them; the tests call AddEdge on one
// end for that. Edges get a counter of their own, so their deletion is checked apart from the
// nodes'.
struct CountedEdge : CVRQGraphicsEdge {
    CountedEdge(CVRQGraphicsNode* a, CVRQGraphicsNode* b, int* deaths) : CVRQGraphicsEdge(a, b), m_deaths(deaths) {}
    ~CountedEdge() override { ++*m_deaths; }
    int* m_deaths;
};

}  // namespace

using Cells = QList<QPair<int, int> >;  // (row, column) per node, in order

// Node positions are checked through the scene, and ownership through counters raised in
// destructors. By default the data owns its nodes, so tests that leave them to the scene must call
// SetOwnsNodes(false).
class CVRQGraphicsGridModelTest : public QObject {
    Q_OBJECT

private slots:
    // With the default sizes a slot is 105 wide and a row 70 high, from an origin of (10, 25).
    // Spans 2, 1, 3 therefore start at 10, 10 + 210 = 220 and 220 + 105 = 325, and row 2 stands at
    // 25 + 140 = 165.
    void positions_data() {
        QTest::addColumn<QList<int> >("spans");
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<QList<QPointF> >("expected");
        QTest::newRow("spans 2, 1, 3") << QList<int>{2, 1, 3} << Cells{{0, 0}, {0, 1}, {0, 2}}
                                       << QList<QPointF>{{10, 25}, {220, 25}, {325, 25}};
        QTest::newRow("empty middle row") << QList<int>{1, 1} << Cells{{0, 0}, {2, 1}}
                                          << QList<QPointF>{{10, 25}, {115, 165}};
        // Nodes of one row that share a column move one slot right each, and the count starts
        // again at the next column: three nodes in a span of 3 stand at 10, 115, 220, and column 1
        // begins at 325.
        QTest::newRow("shared column steps right") << QList<int>{3, 1} << Cells{{0, 0}, {0, 0}, {0, 0}, {0, 1}}
                                                   << QList<QPointF>{{10, 25}, {115, 25}, {220, 25}, {325, 25}};
        QTest::newRow("run restarts in a new column") << QList<int>{2, 2} << Cells{{0, 0}, {0, 0}, {0, 1}, {0, 1}}
                                                      << QList<QPointF>{{10, 25}, {115, 25}, {220, 25}, {325, 25}};
        // A column index past the last info adds up just the spans that exist. Both 5 and 2 come
        // to 1 + 2 = 3 slots, so x is 10 + 315 = 325.
        QTest::newRow("column beyond the infos") << QList<int>{1, 2} << Cells{{0, 5}, {1, 2}}
                                                 << QList<QPointF>{{325, 25}, {325, 95}};
    }
    void positions() {
        QFETCH(QList<int>, spans);
        QFETCH(Cells, cells);
        QFETCH(QList<QPointF>, expected);
        CVRQGraphicsGridData data;
        data.SetOwnsNodes(false);  // the scene deletes them
        for (int span : spans) data.AddColumnInfoItem(QDate(2026, 12, 1), span);
        QList<QList<QPair<CVRQGraphicsNode*, int> > > rows;
        QList<CVRQGraphicsNode*> nodes;
        // Rows skipped by the cells are still appended as empty lists, because an empty row keeps
        // its height. The separate node list keeps the order of the cells, to match the expected
        // positions.
        for (const auto& cell : cells) {
            while (rows.size() <= cell.first) rows.append(QList<QPair<CVRQGraphicsNode*, int> >());
            nodes.append(new CVRQGraphicsRectNode);
            rows[cell.first].append(qMakePair(nodes.last(), cell.second));
        }
        for (auto& row : rows) data.AddRowDataItem(row);
        CVRQGraphicsGridModel model(&data);
        model.DoLayout();
        for (int i = 0; i < nodes.size(); ++i) {
            QCOMPARE(nodes[i]->pos(), expected[i]);
            QCOMPARE(nodes[i]->scene(), &model);
        }
    }

    void emptyDataKeepsPlaceholderAndMargins() {
        CVRQGraphicsGridData data;
        CVRQGraphicsGridModel model(&data);
        model.DoLayout();
        QCOMPARE(model.items().size(), 1);
        auto* placeholder = qgraphicsitem_cast<QGraphicsTextItem*>(model.items().first());
        QVERIFY(placeholder && !placeholder->isVisible());
        // Hidden items count towards the items' bounding rectangle, so the placeholder gives the
        // empty scene a size to which the margins 70 and 25 are added.
        const QRectF items = model.itemsBoundingRect();
        QCOMPARE(model.sceneRect(), QRectF(items.topLeft(), items.size() + QSizeF(70, 25)));
        // A second pass replaces the placeholder and widens the fixed rectangle again.
        model.DoLayout();
        QCOMPARE(model.items().size(), 1);
        QCOMPARE(model.sceneRect().size(), items.size() + QSizeF(140, 50));
    }

    void noDataOrMissingListsStopEarly() {
        // Without data the layout does not even add the placeholder, unlike the case of missing
        // lists below.
        CVRQGraphicsGridModel none(nullptr);
        none.DoLayout();
        QVERIFY(none.items().isEmpty());
        auto* rows = new QList<QList<QPair<CVRQGraphicsNode*, int> > >;
        int deaths = 0;
        rows->append({qMakePair<CVRQGraphicsNode*, int>(new CountedNode(&deaths), 0)});
        // Only the row data is passed; the other two lists are null. Adding a row and a column
        // afterwards has to be harmless, and the node in the row data must stay out of the scene.
        CVRQGraphicsGridData partial(nullptr, nullptr, rows);
        partial.AddRowInfoItem(1);
        partial.AddColumnInfoItem(QDate(), 1);
        CVRQGraphicsGridModel model(&partial);
        model.DoLayout();
        QCOMPARE(model.items().size(), 1);  // the placeholder only
    }

    void edgesFollowTheNodes() {
        CVRQGraphicsGridData data;
        data.AddColumnInfoItem(QDate(2026, 12, 1), 1);
        data.AddColumnInfoItem(QDate(2026, 12, 2), 1);
        auto* a = new CVRQGraphicsRectNode;
        auto* b = new CVRQGraphicsRectNode;
        CVRQGraphicsEdge edge(a, b);
        // The edge is registered with one of its nodes only, and the layout brings it into the
        // scene from there.
        a->AddEdge(&edge);
        QList<QPair<CVRQGraphicsNode*, int> > row{{a, 0}, {b, 1}};
        data.AddRowDataItem(row);
        CVRQGraphicsGridModel model(&data);
        model.DoLayout();
        QCOMPARE(edge.scene(), &model);
        // The edge lives on the stack and the nodes belong to the data, so all must leave the
        // scene before the model is destroyed, since a scene deletes the items it still holds.
        model.RemoveItemsFromScene();
        QVERIFY(!edge.scene());
    }

    // Who deletes: the data when it owns its nodes, the scene for what it
    // holds, nobody twice.
    void ownership_data() {
        // The death counts are running totals. When the data owns the nodes, removing row 0
        // deletes 3, the emptied scene deletes none, and the data deletes the other 2, making 5.
        // When the scene deletes, row 0 has already left it, so the total is 2.
        QTest::addColumn<bool>("ownsNodes");
        QTest::addColumn<bool>("removeFromScene");
        QTest::addColumn<int>("deathsAfterRowRemoval");
        QTest::addColumn<int>("deathsAfterModel");
        QTest::addColumn<int>("deathsAfterData");
        // Three nodes on row 0 (removed first), two on row 1, one edge.
        QTest::newRow("data owns, scene emptied") << true << true << 3 << 3 << 5;
        QTest::newRow("data does not own, scene emptied") << false << true << 0 << 0 << 0;
        QTest::newRow("data does not own, scene deletes") << false << false << 0 << 2 << 2;
    }
    void ownership() {
        QFETCH(bool, ownsNodes);
        QFETCH(bool, removeFromScene);
        QFETCH(int, deathsAfterRowRemoval);
        QFETCH(int, deathsAfterModel);
        QFETCH(int, deathsAfterData);
        int deaths = 0;
        int edgeDeaths = 0;
        auto* data = new CVRQGraphicsGridData;
        data->SetOwnsNodes(ownsNodes);
        data->AddColumnInfoItem(QDate(2026, 12, 1), 3);
        QList<CVRQGraphicsNode*> all;
        for (int r = 0; r < 2; ++r) {
            QList<QPair<CVRQGraphicsNode*, int> > row;
            // Row 0 gets three nodes, all[0] to all[2], and row 1 gets two, all[3] and all[4]. The
            // edge joins the two in row 1, so it is not affected when row 0 is removed.
            for (int i = 0; i < 3 - r; ++i) {
                all.append(new CountedNode(&deaths));
                row.append(qMakePair(all.last(), 0));
            }
            data->AddRowDataItem(row);
        }
        auto* edge = new CountedEdge(all[3], all[4], &edgeDeaths);
        all[3]->AddEdge(edge);
        auto* model = new CVRQGraphicsGridModel(data);
        model->DoLayout();
        model->RemoveItemsFromScene();  // take row 0's nodes out before the data deletes them
        data->RemoveRowDataItemAtIndex(0);
        QCOMPARE(deaths, deathsAfterRowRemoval);
        QCOMPARE(data->GetRowData()->size(), 1);
        // The scene was emptied completely above, so this second pass puts the remaining row and
        // its edge back.
        model->DoLayout();
        if (removeFromScene) model->RemoveItemsFromScene();
        delete model;
        QCOMPARE(deaths, deathsAfterModel);
        // The data never deletes edges. The edge dies with the model if it is still in the scene;
        // otherwise it is left to the test, which frees it last.
        QCOMPARE(edgeDeaths, removeFromScene ? 0 : 1);
        delete data;
        QCOMPARE(deaths, deathsAfterData);
        // These deletes raise the same counter, so they come after the last comparison. Row 0 left
        // both the scene and the data early and is always freed here; row 1 only if the scene was
        // emptied before the model went.
        if (!ownsNodes) {
            // The caller's nodes survive; free what the scene did not.
            for (int i = 0; i < 3; ++i) delete all[i];
            if (removeFromScene) {
                delete all[3];
                delete all[4];
            }
        }
        if (removeFromScene) delete edge;
    }

    // With two entries the valid indexes are 0 and 1. Index 2 equals the size and -1 lies below
    // the start; both must leave all three lists at two entries.
    void removeIgnoresIndexesOutsideTheLists_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("left");
        QTest::newRow("first") << 0 << 1;
        QTest::newRow("last") << 1 << 1;
        QTest::newRow("just past") << 2 << 2;
        QTest::newRow("negative") << -1 << 2;
    }
    void removeIgnoresIndexesOutsideTheLists() {
        QFETCH(int, index);
        QFETCH(int, left);
        CVRQGraphicsGridData data;
        for (int i = 0; i < 2; ++i) {
            data.AddRowInfoItem(i);
            data.AddColumnInfoItem(i, 1);
            // The data owns this node by default, and no model is involved, so nothing here has to
            // be freed by hand.
            QList<QPair<CVRQGraphicsNode*, int> > row{{new CVRQGraphicsRectNode, 0}};
            data.AddRowDataItem(row);
        }
        data.RemoveRowInfoItemAtIndex(index);
        data.RemoveColumnInfoItemAtIndex(index);
        data.RemoveRowDataItemAtIndex(index);
        QCOMPARE(data.GetRowInfos()->size(), left);
        QCOMPARE(data.GetColumnInfos()->size(), left);
        QCOMPARE(data.GetRowData()->size(), left);
    }
};
TMOX_QTEST_CLASS(CVRQGraphicsGridModelTest)

#include "CVRQGraphicsGridModel_test.moc"
