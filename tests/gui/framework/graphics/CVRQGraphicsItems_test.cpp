// Node geometry, node painting states, edges and their arrow heads, and the
// degenerate shapes (rounded nodes under a pixel, coincident centres, edges
// missing a node).
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include "gui/framework/graphics/CVRQGraphicsItems.h"
#include "support/qt/QtTestMain.h"

namespace {

// The fill matters because a QImage built from a size starts with undefined pixels. Callers pass
// the result as an icon and rely on its size alone, so the colour is arbitrary.
QImage Blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    return image;
}

// Paints the item into a white image with the given state.
QImage Painted(QGraphicsItem* item, QStyle::State state, const QSize& size = QSize(120, 60)) {
    // White is the untouched background in the tests that read pixels back: a white pixel means
    // that the item painted nothing there. Without the fill the pixels would be undefined and
    // those comparisons meaningless.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // paint() is called directly, with no scene or view between, so the item's own position is not
    // applied: pixel (x, y) of the image is point (x, y) of the item's coordinates. The option
    // carries just the state, which is how a test asks for the hover or selected look without a
    // mouse or a selection.
    QStyleOptionGraphicsItem option;
    option.state = state;
    item->paint(&painter, &option, nullptr);
    return image;
}

}  // namespace

class CVRQGraphicsItemsTest : public QObject {
    Q_OBJECT

private slots:
    // The z values matter together: nodes at 1 are stacked over edges at 0, so a line that runs to
    // a node's centre is covered by the node. The ellipse's span of 5760 is a full turn, as
    // QPainter counts angles in sixteenths of a degree (360 x 16).
    void nodeDefaults() {
        CVRQGraphicsRectNode node;
        QCOMPARE(node.zValue(), 1.0);
        QVERIFY(node.flags() & QGraphicsItem::ItemIsSelectable);
        QVERIFY(!node.acceptHoverEvents());
        QCOMPARE(node.GetTextFlags(), 132);
        CVRQGraphicsEdge edge;
        QCOMPARE(edge.zValue(), 0.0);
        QCOMPARE(edge.GetLineStyle(), int(Qt::SolidLine));
        QCOMPARE(edge.GetLineKind(), 1);
        CVRQGraphicsEllipseNode ellipse;
        QCOMPARE(ellipse.GetSpanAngle(), 5760);
    }

    // The margins travel as a QRectF merely to fit four numbers into one column: its width holds
    // the right margin and its height the bottom one. The expected rectangle leaves the text out,
    // since the size of a text depends on the fonts of the machine; the test adds the measured
    // size itself.
    void boundingRect_data() {
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<QSize>("icon");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("margins");  // left, top, right, bottom as x, y, w, h
        QTest::addColumn<QRectF>("expectedWithoutText");
        const QRectF none(0, 0, 0, 0);
        // Without auto size the set 90 x 30 is the result, whatever icon, text and margins the
        // node has.
        QTest::newRow("fixed size ignores margins") << false << QSize(16, 16) << 4 << "v1.2" << QRectF(-5, -5, 5, 5)
                                                    << QRectF(0, 0, 90, 30);
        // An icon 16 wide plus the spacing of 4 makes 20, and the icon's height gives 16. The text
        // is then added in both directions, so heights are summed too and not taken as the larger
        // of the two.
        QTest::newRow("icon and text add up") << true << QSize(16, 16) << 4 << "Version 12" << none
                                              << QRectF(0, 0, 20, 16);
        // The spacing belongs to the icon, not to the gap before a text: it counts here with no
        // text to separate, and in the next row, which has a text but no icon, it is left out.
        QTest::newRow("icon only") << true << QSize(16, 16) << 4 << "" << none << QRectF(0, 0, 20, 16);
        QTest::newRow("text only") << true << QSize() << 4 << "Version 12" << none << QRectF(0, 0, 0, 0);
        // Left and top are offsets from the origin and so negative to grow outwards: from -3 to 3
        // is 6 wide, from -2 to 2 is 4 high.
        QTest::newRow("nothing but margins") << true << QSize() << 0 << "" << QRectF(-3, -2, 3, 2)
                                             << QRectF(-3, -2, 6, 4);
        QTest::newRow("margins grow evenly") << true << QSize(16, 16) << 0 << "" << QRectF(-4, -4, 4, 4)
                                             << QRectF(-4, -4, 24, 24);
    }
    void boundingRect() {
        QFETCH(bool, autoSize);
        QFETCH(QSize, icon);
        QFETCH(int, spacing);
        QFETCH(QString, text);
        QFETCH(QRectF, margins);
        QFETCH(QRectF, expectedWithoutText);
        CVRQGraphicsRectNode node;
        node.SetWidth(90);
        node.SetHeight(30);
        node.SetAutoSize(autoSize);
        // A default QSize is -1 x -1 and so not valid; those rows leave the node without an icon
        // instead of giving it an empty one.
        if (icon.isValid()) node.SetIcon(Blank(icon.width(), icon.height()));
        node.SetIconSpacing(spacing);
        node.SetText(text);
        node.SetContentsMargins(margins.x(), margins.y(), margins.width(), margins.height());
        QRectF expected = expectedWithoutText;
        // The measurement uses the node's own font, so the expectation follows whatever font the
        // platform supplies. The fixed size row has a text as well, but it must not grow the
        // rectangle.
        if (autoSize && !text.isEmpty()) {
            const QRect measured = QFontMetrics(node.GetFont()).boundingRect(text);
            expected.setWidth(expected.width() + measured.width());
            expected.setHeight(expected.height() + measured.height());
        }
        QCOMPARE(node.boundingRect(), expected);
    }

    void marginsReadBackAndSkipNullPointers() {
        CVRQGraphicsEllipseNode node;
        node.SetContentsMargins(1, 2, 3, 4);
        double left = 0, bottom = 0;
        // Null stands for a value the caller does not want. Asking for the first and the last of
        // the four shows that skipping the middle ones does not shift the others.
        node.GetContentsMargins(&left, nullptr, nullptr, &bottom);
        QCOMPARE(left, 1.0);
        QCOMPARE(bottom, 4.0);
    }

    // The radii follow 1200 divided by the size after its fraction is cut: 1200 / 100 = 12, 1200 /
    // 30 = 40. With 30.9 the order shows, as dividing first would give 38.8 and so 38, not 40. A
    // size under one is cut to 0, which cannot be a divisor, so it yields 0, as negative sizes do.
    void roundness_data() {
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("radius");
        QTest::newRow("100 wide") << 100.0 << 12;
        QTest::newRow("200 wide") << 200.0 << 6;
        QTest::newRow("30 high") << 30.0 << 40;
        QTest::newRow("fraction cut") << 30.9 << 40;
        QTest::newRow("one pixel") << 1.0 << 1200;
        QTest::newRow("under one pixel") << 0.5 << 0;
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("negative") << -10.0 << 0;
    }
    void roundness() {
        QFETCH(double, size);
        QFETCH(int, radius);
        CVRQGraphicsRectNode node;
        QCOMPARE(node.Roundness(size), radius);
    }

    // A state look shows only with its state; an unfilled rect node has no
    // regular fill but still gets the hover and selected fills.
    void rectNodeLooks_data() {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<bool>("rounded");
        // The state goes through the table as a plain int and is cast back to QStyle::State before
        // painting.
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("centre");
        const int none = int(QStyle::State_None);
        QTest::newRow("unfilled regular") << false << false << none << QColor(Qt::white);
        QTest::newRow("filled regular") << true << false << none << QColor(Qt::yellow);
        QTest::newRow("unfilled hover") << false << false << int(QStyle::State_MouseOver) << QColor(Qt::green);
        QTest::newRow("unfilled selected") << false << true << int(QStyle::State_Selected) << QColor(Qt::red);
        // Both states are set at once, so this row fixes the precedence: the selected brush wins
        // over the hover brush, and both win over the regular yellow.
        QTest::newRow("selected over hover") << true << true << int(QStyle::State_Selected | QStyle::State_MouseOver)
                                             << QColor(Qt::red);
    }
    void rectNodeLooks() {
        QFETCH(bool, filled);
        QFETCH(bool, rounded);
        QFETCH(int, state);
        QFETCH(QColor, centre);
        CVRQGraphicsRectNode node;
        node.SetWidth(100);
        node.SetHeight(30);
        node.SetFilled(filled);
        node.SetRounded(rounded);
        node.setBrush(Qt::yellow);
        node.SetHoverBrush(Qt::green);
        node.SetSelectedBrush(Qt::red);
        const QImage image = Painted(&node, QStyle::State(state));
        // Pixel (50, 15) is the middle of the 100 x 30 node, far from its outline and from rounded
        // corners, so it shows the fill alone.
        QCOMPARE(QColor(image.pixel(50, 15)), centre);
    }

    // The node ends at y = 30 and its shadow, 3 lower, at about 33, so row 31 lies in the strip
    // where the shadow sticks out. The exact shade is left open: the pixel must differ from white
    // and have equal red and green.
    void filledRoundedNodeCastsAShadow() {
        CVRQGraphicsRectNode node;
        node.SetWidth(100);
        node.SetHeight(30);
        node.SetRounded(true);
        node.SetFilled(true);
        node.setBrush(Qt::yellow);
        const QImage image = Painted(&node, QStyle::State_None, QSize(120, 60));
        // Past the node's bottom edge, inside the shadow moved 3 right and 3 down.
        const QColor shadow(image.pixel(50, 31));
        QVERIFY2(shadow != QColor(Qt::white) && shadow.red() == shadow.green(), qPrintable(shadow.name()));
        // The counterpart is filled but not rounded and must leave the space below it white, which
        // ties the shadow to the rounded look.
        CVRQGraphicsRectNode plain;
        plain.SetWidth(100);
        plain.SetHeight(30);
        plain.SetFilled(true);
        QCOMPARE(QColor(Painted(&plain, QStyle::State_None).pixel(50, 32)), QColor(Qt::white));
    }

    // These rows pass when painting returns; the images are not looked at. Sizes under one are the
    // risky ones because Roundness cuts them to 0. The thin row mixes the cases: a width of 100
    // gives a radius of 12, a height of 0.5 gives 0.
    void degenerateNodesPaintWithoutFault_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("under a pixel") << 0.4 << 0.4;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("thin") << 100.0 << 0.5;
    }
    void degenerateNodesPaintWithoutFault() {
        QFETCH(double, width);
        QFETCH(double, height);
        CVRQGraphicsRectNode node;
        node.SetWidth(width);
        node.SetHeight(height);
        // Rounding, fill, text, icon and both states are switched on together so that one call
        // goes through as much of the painting as possible with no room to paint in.
        node.SetRounded(true);
        node.SetFilled(true);
        node.SetText(QStringLiteral("x"));
        node.SetIcon(Blank(4, 4));
        Painted(&node, QStyle::State_Selected | QStyle::State_MouseOver);
        CVRQGraphicsEllipseNode ellipse;
        ellipse.SetWidth(width);
        ellipse.SetHeight(height);
        Painted(&ellipse, QStyle::State_Selected);
    }

    // Spans are in sixteenths of a degree and positive ones run counter-clockwise. From the start
    // of 1440 (90 degrees, the top), a span of 2880 (180 degrees) passes the left side and ends at
    // the bottom, so the right side stays empty. The backwards full turn must look like the
    // forward one.
    void ellipseSpans_data() {
        QTest::addColumn<int>("span");
        QTest::addColumn<bool>("leftFilled");   // the pie covers the left half
        QTest::addColumn<bool>("rightFilled");
        QTest::newRow("full") << 5760 << true << true;
        QTest::newRow("full backwards") << -5760 << true << true;
        QTest::newRow("half pie from 90 degrees") << 2880 << true << false;
        QTest::newRow("empty pie") << 0 << false << false;
    }
    void ellipseSpans() {
        QFETCH(int, span);
        QFETCH(bool, leftFilled);
        QFETCH(bool, rightFilled);
        CVRQGraphicsEllipseNode node;
        node.SetWidth(100);
        node.SetHeight(50);
        node.SetStartAngle(1440);
        node.SetSpanAngle(span);
        // Outline only, 4 wide so that it covers the edge pixels.
        node.setPen(QPen(Qt::black, 4));
        node.setBrush(Qt::NoBrush);
        const QImage image = Painted(&node, QStyle::State_None);
        // The outline's leftmost and rightmost points.
        QCOMPARE(QColor(image.pixel(0, 25)) != QColor(Qt::white), leftFilled);
        // The outline is centred on the ellipse's edge, so a pen 4 wide covers x from 98 to 102
        // here and -2 to 2 on the other side; pixels 99 and 0 fall inside. Row 25 is half the
        // height, where the ellipse is widest.
        QCOMPARE(QColor(image.pixel(99, 25)) != QColor(Qt::white), rightFilled);
    }

    // The rectangle is directed from source to target and not normalised: 10 - 115 = -105 wide and
    // 25 - 95 = -70 high. Code that intersects it or tests it for emptiness has to reckon with
    // negative sizes. With one end missing the result is a null rectangle.
    void edgeBoundingRect() {
        CVRQGraphicsRectNode a, b;
        a.setPos(115, 95);
        b.setPos(10, 25);
        CVRQGraphicsEdge edge(&a, &b);
        QCOMPARE(edge.boundingRect(), QRectF(115, 95, -105, -70));
        CVRQGraphicsEdge loose(&a, nullptr);
        QCOMPARE(loose.boundingRect(), QRectF());
    }

    void arrowHeadTouchesTheTarget() {
        CVRQGraphicsRectNode a, b;
        for (CVRQGraphicsRectNode* n : {&a, &b}) {
            n->SetWidth(70);
            n->SetHeight(30);
        }
        a.setPos(10, 25);
        b.setPos(220, 25);
        CVRQGraphicsEdge edge(&a, &b);
        // The head is a closed polygon: tip, two wings, tip again. The line joins the centres (45,
        // 40) and (255, 40) and meets the target's left side at x = 220, so the tip lies there and
        // not at the centre, where the node would hide it.
        const QPolygonF head = edge.ArrowHead();
        QCOMPARE(head.size(), 4);
        QCOMPARE(head[0], QPointF(220, 40));  // the target's left side, centred
        QCOMPARE(head[3], head[0]);
        QVERIFY(head[1].x() < 220 && head[2].x() < 220);  // wings trail behind: it points right
        // The wing positions are inexact floating point values, so length and symmetry are
        // compared after rounding. The two heights must add up to twice the line's y, 2 x 40 = 80.
        QCOMPARE(qRound(QLineF(head[0], head[1]).length()), 10);
        QCOMPARE(qRound(head[1].y() + head[2].y()), 80);  // symmetric about the line
        // The same edge is asked again after the move, so the head has to follow the nodes'
        // present positions. The target's centre is now (45, 180), and the line from above enters
        // at y = 165.
        b.setPos(10, 165);  // straight below: tip on the target's top side
        QCOMPARE(edge.ArrowHead()[0], QPointF(45, 165));
    }

    void edgeDegenerates_data() {
        QTest::addColumn<bool>("hasSource");
        QTest::addColumn<bool>("hasTarget");
        QTest::addColumn<QPointF>("targetPos");
        QTest::addColumn<int>("arrowStyle");
        QTest::addColumn<bool>("head");
        // The column for the head covers the arrow alone. In the next row style 1 removes the head
        // while the line is still expected; the remaining rows lose both.
        QTest::newRow("ordinary") << true << true << QPointF(200, 0) << 0 << true;
        QTest::newRow("no head style") << true << true << QPointF(200, 0) << 1 << false;
        // With equal centres the line has no length and hence no direction to point a head in, so
        // neither line nor head may appear.
        QTest::newRow("coincident centres") << true << true << QPointF(0, 0) << 0 << false;
        QTest::newRow("no target") << true << false << QPointF() << 0 << false;
        QTest::newRow("no source") << false << true << QPointF(200, 0) << 0 << false;
    }
    void edgeDegenerates() {
        QFETCH(bool, hasSource);
        QFETCH(bool, hasTarget);
        QFETCH(QPointF, targetPos);
        QFETCH(int, arrowStyle);
        QFETCH(bool, head);
        // The nodes are declared before the edge and so outlive it, which matters because the edge
        // holds pointers to them.
        CVRQGraphicsRectNode a, b;
        a.SetWidth(40);
        a.SetHeight(20);
        b.SetWidth(40);
        b.SetHeight(20);
        b.setPos(targetPos);
        CVRQGraphicsEdge edge(hasSource ? &a : nullptr, hasTarget ? &b : nullptr);
        edge.SetArrowStyle(arrowStyle);
        QCOMPARE(!edge.ArrowHead().isEmpty(), head);
        const QImage image = Painted(&edge, QStyle::State_None, QSize(300, 40));
        // The centre line runs along y = 10.
        const bool drewSomething = image.pixel(100, 10) != QColor(Qt::white).rgb();
        // The centres are (20, 10) and (220, 10), and the nodes leave x from 40 to 200 free, so
        // pixel (100, 10) can be coloured by the line alone. The arrow style is absent from the
        // condition because it does not affect the line.
        QCOMPARE(drewSomething, hasSource && hasTarget && targetPos != QPointF(0, 0));
    }

    void headOnlyEdge() {
        CVRQGraphicsRectNode a, b;
        a.SetWidth(40);
        a.SetHeight(20);
        b.SetWidth(40);
        b.SetHeight(20);
        b.setPos(200, 0);
        CVRQGraphicsEdge edge(&a, &b);
        edge.setPen(QPen(Qt::black, 2));
        // Kind 2 leaves out the line but keeps the head; a new edge has kind 1. The tip is at x =
        // 200 and the head about 10 long, so x = 197 falls inside it, while x = 100 lies on the
        // missing line.
        edge.SetLineKind(2);
        const QImage image = Painted(&edge, QStyle::State_None, QSize(300, 40));
        QCOMPARE(QColor(image.pixel(100, 10)), QColor(Qt::white));  // no line
        QCOMPARE(QColor(image.pixel(197, 10)), QColor(Qt::black));  // the head, just left of the target
    }
};
TMOX_QTEST_CLASS(CVRQGraphicsItemsTest)

#include "CVRQGraphicsItems_test.moc"
