// Clicks, selection bounds, menus and drags in the diagram views; the grid
// view's stripes and legend.
#include <QGraphicsPixmapItem>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "gui/framework/graphics/CVRQGraphicsGridModel.h"
#include "gui/framework/graphics/CVRQGraphicsItems.h"
#include "gui/framework/graphics/CVRQGraphicsView.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/QtTestMain.h"

namespace {

// Four 70 x 30 nodes in columns 0..3 of one row, shown in a grid view.
struct Diagram {
    // The order of these members is part of the setup: the model is built on the data and the view
    // on the model, and destruction runs the other way, so each goes before what it points to. The
    // list holds plain pointers for the tests to look nodes up by index; it owns nothing.
    CVRQGraphicsGridData data;
    CVRQGraphicsGridModel model{&data};
    CVRQGraphicsGridView view{&model};
    QList<CVRQGraphicsRectNode*> nodes;

    // Row 0 gets four nodes and each further row a single one in column 0. Indexes run on across
    // rows, so node 4 is the first of row 1 and Diagram(8) has 4 + 7 = 11 nodes.
    explicit Diagram(int rows = 1) {
        data.SetOwnsNodes(false);  // the scene deletes them
        for (int c = 0; c < 4; ++c) data.AddColumnInfoItem(QDate(2026, 12, 1 + c), 1);
        for (int r = 0; r < rows; ++r) {
            data.AddRowInfoItem(r);
            QList<QPair<CVRQGraphicsNode*, int> > row;
            for (int c = 0; c < (r == 0 ? 4 : 1); ++c) {
                auto* node = new CVRQGraphicsRectNode;
                node->SetWidth(70);
                node->SetHeight(30);
                node->SetText(QStringLiteral("node %1").arg(nodes.size()));
                nodes.append(node);
                row.append(qMakePair<CVRQGraphicsNode*, int>(node, c));
            }
            data.AddRowDataItem(row);
        }
        // The layout places the nodes, so it has to come before a test asks for their positions.
        model.DoLayout();
        view.resize(600, 300);
        view.show();
        // A failing QVERIFY returns from the function it stands in, here the constructor. The
        // failure is recorded, but the body of the test still runs on.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    // The point is worked out anew at each call and in viewport coordinates, which is what the
    // QTest mouse functions expect, so it stays right after the view is resized, scrolled or
    // scaled.
    QPoint At(int index) const { return view.mapFromScene(nodes[index]->sceneBoundingRect().center()); }
    QSet<int> Selected() const {
        QSet<int> set;
        for (int i = 0; i < nodes.size(); ++i)
            if (nodes[i]->isSelected()) set.insert(i);
        return set;
    }
    // Adds to the selection without clearing it, and goes straight to the items, past the view's
    // bound. That is how a test can start with three selected nodes under a bound of two.
    void Select(const QSet<int>& which) {
        for (int i : which) nodes[i]->setSelected(true);
    }
};

// A press with Shift alone is posted again by the view as a Control press, so the queue has to run
// before the release, and the release then carries Control to match. The comparison is exact:
// Shift together with Alt is released as it was pressed.
void Press(QWidget* viewport, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& at) {
    QTest::mousePress(viewport, button, modifiers, at);
    QCoreApplication::processEvents();  // a reposted Shift press
    QTest::mouseRelease(viewport, button, modifiers == Qt::ShiftModifier ? Qt::ControlModifier : modifiers, at);
    QCoreApplication::processEvents();
}

}  // namespace

using IntSet = QSet<int>;

class CVRQGraphicsViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // QSignalSpy keeps the arguments of a signal as QVariants, which needs the pointer types
        // registered. Both forms are needed: the click signals are read back as pointers to const,
        // the drag signal as a plain pointer.
        qRegisterMetaType<const CVRQGraphicsNode*>();
        qRegisterMetaType<CVRQGraphicsNode*>();
    }

    void selectionBound_data() {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<IntSet>("before");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<IntSet>("after");
        const int none = int(Qt::NoModifier);
        const int control = int(Qt::ControlModifier);
        QTest::newRow("plain click selects one") << 2 << IntSet{} << 0 << none << IntSet{0};
        QTest::newRow("control adds a second") << 2 << IntSet{0} << 1 << control << IntSet{0, 1};
        QTest::newRow("shift acts as control") << 2 << IntSet{0} << 1 << int(Qt::ShiftModifier) << IntSet{0, 1};
        // Shift is turned into Control just when it comes alone. With Alt beside it the press
        // stays as it is and selects like a plain click, so node 0 is dropped.
        QTest::newRow("shift with another modifier is kept")
            << 2 << IntSet{0} << 1 << int(Qt::ShiftModifier | Qt::AltModifier) << IntSet{1};
        QTest::newRow("third click starts again") << 2 << IntSet{0, 1} << 2 << none << IntSet{2};
        // At the bound, Control no longer adds: the clicked node replaces the whole selection,
        // where dropping the oldest would have left two.
        QTest::newRow("third control click starts again") << 2 << IntSet{0, 1} << 2 << control << IntSet{2};
        // A selection already over the bound, which a click cannot build up but code can, is left
        // alone. The click itself is still reported.
        QTest::newRow("over the bound nothing changes") << 2 << IntSet{0, 1, 2} << 3 << none << IntSet{0, 1, 2};
        // A maximum of -1 switches the bound off, so Control goes on adding past two.
        QTest::newRow("no bound") << -1 << IntSet{0, 1} << 2 << control << IntSet{0, 1, 2};
        QTest::newRow("bound of one") << 1 << IntSet{0} << 1 << control << IntSet{1};
    }
    void selectionBound() {
        QFETCH(int, maximum);
        QFETCH(IntSet, before);
        QFETCH(int, clicked);
        QFETCH(int, modifiers);
        QFETCH(IntSet, after);
        Diagram d;
        d.view.SetMaximumSelection(maximum);
        d.Select(before);
        QSignalSpy clicks(&d.view, &CVRQGraphicsView::signalNodeSingleClicked);
        Press(d.view.viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers), d.At(clicked));
        QCOMPARE(d.Selected(), after);
        // Exactly one report is expected in each row, including the Shift one, where the view sees
        // the press twice: once as sent and once reposted.
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().at(0).value<const CVRQGraphicsNode*>(), d.nodes[clicked]);
    }

    // With a menu set, a right press makes the clicked node the sole selection, so that the menu
    // acts on what is under the mouse. Without a menu the press leaves the selection as it was,
    // though the click is reported in both cases.
    void rightPressSelectsBeforeTheMenu_data() {
        QTest::addColumn<bool>("withMenu");
        QTest::addColumn<IntSet>("after");
        QTest::newRow("menu") << true << IntSet{2};
        QTest::newRow("no menu") << false << IntSet{0, 1};
    }
    void rightPressSelectsBeforeTheMenu() {
        QFETCH(bool, withMenu);
        QFETCH(IntSet, after);
        Diagram d;
        QMenu menu;
        menu.addAction(QStringLiteral("Properties"));
        bool shown = false;
        IntSet selectedWhileShown;
        // Once the press has opened the menu (it runs its own event loop).
        tmoxqtest::OnPopupMenu(&menu, [&](QMenu* open) {
            shown = open == &menu && menu.isVisible();
            selectedWhileShown = d.Selected();
            menu.close();
        });
        if (withMenu) d.view.SetContextMenu(&menu);
        d.Select({0, 1});
        QSignalSpy clicks(&d.view, &CVRQGraphicsView::signalNodeSingleClicked);
        QTest::mousePress(d.view.viewport(), Qt::RightButton, Qt::NoModifier, d.At(2));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(d.Selected(), after);
        if (withMenu) {
            QVERIFY(shown);
            // Comparing the selection seen while the menu was open proves the order: it was
            // changed before the menu appeared, not after it closed.
            QCOMPARE(selectedWhileShown, after);
        }
        QTest::mouseRelease(d.view.viewport(), Qt::RightButton, Qt::NoModifier, d.At(2));
    }

    // A drag is reported when the button comes up over a node other than the one pressed, and the
    // signal carries the node under the release. Releasing over the start node is an ordinary
    // click, and empty space offers no target.
    void dragFromOneNodeToAnother_data() {
        QTest::addColumn<int>("releaseOver");  // -1: empty space
        QTest::addColumn<int>("dragged");      // the node reported, or -1
        QTest::newRow("other node") << 1 << 1;
        QTest::newRow("same node") << 0 << -1;
        QTest::newRow("empty space") << -1 << -1;
    }
    void dragFromOneNodeToAnother() {
        QFETCH(int, releaseOver);
        QFETCH(int, dragged);
        Diagram d;
        d.view.SetMaximumSelection(2);
        QSignalSpy drags(&d.view, &CVRQGraphicsView::signalDragEvent);
        QTest::mousePress(d.view.viewport(), Qt::LeftButton, Qt::NoModifier, d.At(0));
        // The press alone already selects the source, so a receiver of the drag signal can find
        // the start node in the selection.
        QCOMPARE(d.Selected(), IntSet{0});
        const QPoint end = releaseOver < 0 ? QPoint(500, 250) : d.At(releaseOver);
        QTest::mouseRelease(d.view.viewport(), Qt::LeftButton, Qt::NoModifier, end);
        QCOMPARE(drags.count(), dragged < 0 ? 0 : 1);
        // The guard is needed because first() on a spy without entries is not allowed.
        if (dragged >= 0) QCOMPARE(drags.first().at(0).value<CVRQGraphicsNode*>(), d.nodes[dragged]);
    }

    // A menu request from the keyboard, away from any node, opens the menu
    // for the first selected node; over a node (the press showed it) or
    // with nothing selected it shows nothing.
    void keyboardMenuRequest_data() {
        QTest::addColumn<IntSet>("selected");
        QTest::addColumn<bool>("overNode");
        QTest::addColumn<bool>("shown");
        QTest::newRow("selected node, empty place") << IntSet{1} << false << true;
        QTest::newRow("over a node") << IntSet{1} << true << false;
        QTest::newRow("nothing selected") << IntSet{} << false << false;
    }
    void keyboardMenuRequest() {
        QFETCH(IntSet, selected);
        QFETCH(bool, overNode);
        QFETCH(bool, shown);
        Diagram d;
        QMenu menu;
        menu.addAction(QStringLiteral("Properties"));
        d.view.SetContextMenu(&menu);
        d.Select(selected);
        bool seen = false;
        // aboutToShow comes before the menu is visible, when closing it would be too early. The
        // zero timer waits until the menu's own event loop runs; without it the request would
        // block the test for good.
        connect(&menu, &QMenu::aboutToShow, &menu, [&] {
            seen = true;
            // From the menu's own event loop, once it shows.
            QTimer::singleShot(0, &menu, &QMenu::close);
        });
        // In the row over a node the request falls on node 0 while node 1 is selected: a node at
        // the position is enough to suppress the menu, selected or not.
        const QPoint at = overNode ? d.At(0) : QPoint(500, 250);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, d.view.viewport()->mapToGlobal(at));
        // A menu opens inside the request's handling (and closes there).
        QApplication::sendEvent(d.view.viewport(), &request);
        QCOMPARE(seen, shown);
    }

    void doubleClickReportsTheNode() {
        Diagram d;
        QSignalSpy doubles(&d.view, &CVRQGraphicsView::signalNodeDoubleClicked);
        QTest::mouseDClick(d.view.viewport(), Qt::LeftButton, Qt::NoModifier, d.At(3));
        QCOMPARE(doubles.count(), 1);
        QCOMPARE(doubles.first().at(0).value<const CVRQGraphicsNode*>(), d.nodes[3]);
        // The second double click hits empty space and must add no report, so the count stays at
        // one.
        QTest::mouseDClick(d.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 250));
        QCOMPARE(doubles.count(), 1);
    }

    void legendStaysInTheCorner_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("scroll");
        QTest::newRow("full size") << 1.0 << 0;
        QTest::newRow("scrolled") << 1.0 << 100;
        QTest::newRow("zoomed in and scrolled") << 2.0 << 300;
        QTest::newRow("zoomed out") << 0.5 << 0;
    }
    void legendStaysInTheCorner() {
        QFETCH(double, scale);
        QFETCH(int, scroll);
        // Eight rows are far taller than the 200 high view, which gives the vertical scroll bar a
        // range to move in.
        Diagram d(8);
        d.view.resize(300, 200);
        QImage legend(40, 20, QImage::Format_ARGB32);
        legend.fill(Qt::magenta);
        d.view.SetLegend(legend);
        // Scale and scroll are changed after the legend is set, so it has to be moved back to the
        // corner as the view changes; placing it once would not pass.
        d.view.setTransform(QTransform::fromScale(scale, scale));
        d.view.horizontalScrollBar()->setValue(scroll);
        d.view.verticalScrollBar()->setValue(scroll);
        // repaint() paints before it returns, so whatever the view does on painting is finished
        // when the position is read.
        d.view.viewport()->repaint();
        const QPoint corner = d.view.mapFromScene(d.view.GetLegend()->pos());
        // The corner is the viewport's size less 40 x 20, the legend's size in pixels, at each
        // scale: the legend must not zoom with the nodes. Enlarged with the scene at scale 2 it
        // would need 80 x 40.
        QCOMPARE(corner, QPoint(d.view.viewport()->width() - 40, d.view.viewport()->height() - 20));
        const QImage shot = d.view.viewport()->grab().toImage();
        QCOMPARE(QColor(shot.pixel(shot.width() - 2, shot.height() - 2)), QColor(Qt::magenta));
        d.view.HideLegend();
        // Hiding keeps the item, as GetLegend() must still return one that can be asked.
        QVERIFY(!d.view.GetLegend()->isVisible());
    }

    // A view built without a model has no scene to hold a legend item, so none is made, and the
    // calls that would touch it or the layout have to return quietly.
    void legendNeedsAScene() {
        CVRQGraphicsGridView view;
        view.SetLegend(QImage(4, 4, QImage::Format_ARGB32));
        QVERIFY(!view.GetLegend());
        view.HideLegend();
        view.DoLayout();
    }

    // Edges in every direction are drawn, whatever the sign of their
    // rectangle's width and height.
    void edgesInEveryDirectionAreDrawn_data() {
        // The rows cover the signs an edge's directed rectangle can take: left has a negative
        // width and no height, up and right a negative height, down and left a negative width.
        // Culling by the raw rectangle would lose such edges.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("right") << 0 << 1;
        QTest::newRow("left") << 2 << 0;
        QTest::newRow("up and right") << 4 << 1;
        QTest::newRow("down and left") << 3 << 4;
    }
    void edgesInEveryDirectionAreDrawn() {
        QFETCH(int, from);
        QFETCH(int, to);
        Diagram d(2);  // nodes 0..3 on row 0, node 4 on row 1 in column 0
        // Adding the edge to the model hands it to the scene, which deletes it, so it is made with
        // new and not kept on the stack.
        auto* edge = new CVRQGraphicsEdge(d.nodes[from], d.nodes[to]);
        edge->setPen(QPen(Qt::black, 3));
        // Style 1 draws no arrow head, so a dark pixel can come from the line alone.
        edge->SetArrowStyle(1);
        d.model.addItem(edge);
        d.view.viewport()->repaint();
        const QImage shot = d.view.viewport()->grab().toImage();
        const QPointF a = d.nodes[from]->sceneBoundingRect().center();
        const QPointF b = d.nodes[to]->sceneBoundingRect().center();
        // A point on the line outside both nodes.
        const double along = QLineF(a, b).length() > 150 ? 0.25 : 0.5;
        const QColor seen(shot.pixel(d.view.mapFromScene(a + (b - a) * along)));
        // Smoothing may lighten the line a little, so the pixel has to be dark, not exactly black.
        QVERIFY2(seen.lightness() < 60, qPrintable(seen.name()));
    }

    // Each band is 70 high: yellow from 5, cyan from 75, yellow from 145, cyan from 215. The
    // samples at 74 and 76 pin the change of colour, the one at 2 shows that nothing is painted
    // above the first band, and 220 that the stripes go on below the three rows of nodes.
    void stripesAlternate() {
        Diagram d(3);
        d.view.SetStripes(true);
        d.view.SetFirstStripeColor(QColor(Qt::yellow));
        d.view.SetSecondStripeColor(QColor(Qt::cyan));
        const QImage shot = d.view.viewport()->grab().toImage();
        struct Row {
            int y;
            QColor colour;
        };
        // Bands start at 5, 75 and 145; x = 500 is clear of the nodes.
        for (const Row& row : {Row{2, QColor(Qt::white)}, Row{6, QColor(Qt::yellow)}, Row{74, QColor(Qt::yellow)},
                               Row{76, QColor(Qt::cyan)}, Row{150, QColor(Qt::yellow)}, Row{220, QColor(Qt::cyan)}})
            QCOMPARE(QColor(shot.pixel(500, row.y)), row.colour);
        // A row height of nothing draws no bands (and never loops).
        d.model.SetRowHeight(0);
        QCOMPARE(QColor(d.view.viewport()->grab().toImage().pixel(500, 80)), QColor(Qt::white));
        // At y = 80 the second band would be cyan. The height is put back first so that the white
        // seen next is due to the stripes being off and not to the missing row height.
        d.model.SetRowHeight(70);
        d.view.SetStripes(false);
        QCOMPARE(QColor(d.view.viewport()->grab().toImage().pixel(500, 80)), QColor(Qt::white));
    }
};
TMOX_QTEST_CLASS(CVRQGraphicsViewTest)

#include "CVRQGraphicsView_test.moc"
