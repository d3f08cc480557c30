/*
 * Draws the nodes and edges of a diagram and sets the look of the client's boxes. For a node,
 * paint takes the bounding rectangle and runs three passes over it: regular, hover and selected,
 * where the later two repaint background, outline and text when the style option carries their
 * state. An edge stores no geometry but reads its two nodes' positions and sizes when it is
 * painted, so both nodes have to stay alive as long as the edge can be. The free functions at the
 * end set a rectangular node's colours, font and flags, and prepare tool tip text.
 */
#include "gui/framework/graphics/CVRQGraphicsItems.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QTextDocument>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

CVRQGraphicsObject::CVRQGraphicsObject(QGraphicsItem* parent) : QAbstractGraphicsShapeItem(parent) {}

CVRQGraphicsObject::~CVRQGraphicsObject() = default;

// --- nodes -------------------------------------------------------------------

CVRQGraphicsNode::CVRQGraphicsNode(QGraphicsItem* parent) : CVRQGraphicsObject(parent), m_margins(new Margins) {
    // Above the 0 of the edges, so a line running to a node's centre disappears under a node that
    // is filled.
    setZValue(1.0);
    // Lets a click select the node, which is how State_Selected gets into the option handed to
    // paint.
    setFlag(QGraphicsItem::ItemIsSelectable);
}

// Deletes the margins and nothing else: the edges in the node's list stay alive and still point at
// this node.
CVRQGraphicsNode::~CVRQGraphicsNode() { delete m_margins; }

void CVRQGraphicsNode::SetContentsMargins(double left, double top, double right, double bottom) {
    *m_margins = Margins{left, top, right, bottom};
}

void CVRQGraphicsNode::GetContentsMargins(double* left, double* top, double* right, double* bottom) const {
    if (left) *left = m_margins->left;
    if (top) *top = m_margins->top;
    if (right) *right = m_margins->right;
    if (bottom) *bottom = m_margins->bottom;
}

// When auto-sized, widths and heights of icon and text both add up: a 16 x 16 icon with spacing 4
// and a text of 50 x 12 give 70 x 28 before margins.
QRectF CVRQGraphicsNode::boundingRect() const {
    if (!m_autoSize) return QRectF(0, 0, GetWidth(), GetHeight());
    double w = 0;
    double h = 0;
    if (!m_icon.isNull()) {
        // The spacing counts as soon as there is an icon, even when no text follows it.
        w = m_icon.width() + m_iconSpacing;
        h = m_icon.height();
    }
    if (!GetText().isEmpty()) {
        // This overload measures a single line; a line break in the text counts as an ordinary
        // character.
        const QRect text = QFontMetrics(GetFont()).boundingRect(GetText());
        w += text.width();
        h += text.height();
    }
    // Each margin is added to its edge's coordinate, so a positive right or bottom widens the
    // rectangle, while on the left and top it takes a negative value to do so.
    return QRectF(0, 0, w, h).adjusted(m_margins->left, m_margins->top, m_margins->right, m_margins->bottom);
}

// These handlers add nothing and pass the event straight to QGraphicsItem; they are the place to
// hook in behaviour shared by both node shapes.
void CVRQGraphicsNode::dragEnterEvent(QGraphicsSceneDragDropEvent* event) { QGraphicsItem::dragEnterEvent(event); }
void CVRQGraphicsNode::dragLeaveEvent(QGraphicsSceneDragDropEvent* event) { QGraphicsItem::dragLeaveEvent(event); }
void CVRQGraphicsNode::dropEvent(QGraphicsSceneDragDropEvent* event) { QGraphicsItem::dropEvent(event); }
void CVRQGraphicsNode::hoverLeaveEvent(QGraphicsSceneHoverEvent* event) { QGraphicsItem::hoverLeaveEvent(event); }
// Selecting on a click is done by QGraphicsItem's own handler, so an override that stops
// forwarding the press loses selection.
void CVRQGraphicsNode::mousePressEvent(QGraphicsSceneMouseEvent* event) { QGraphicsItem::mousePressEvent(event); }
void CVRQGraphicsNode::mouseMoveEvent(QGraphicsSceneMouseEvent* event) { QGraphicsItem::mouseMoveEvent(event); }
void CVRQGraphicsNode::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsItem::mouseReleaseEvent(event);
}

// A null option counts as being in no state, so such a call paints just the regular look.
static bool InState(const QStyleOptionGraphicsItem* option, QStyle::StateFlag flag) {
    return option && (option->state & flag);
}

// --- ellipse nodes -------------------------------------------------------------

CVRQGraphicsEllipseNode::CVRQGraphicsEllipseNode(QGraphicsItem* parent) : CVRQGraphicsNode(parent) {}

CVRQGraphicsEllipseNode::~CVRQGraphicsEllipseNode() = default;

void CVRQGraphicsEllipseNode::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    if (!isVisible()) return;
    const QRectF rect = boundingRect();
    // The passes change font and pen; save and restore keep that from leaking to whatever is
    // painted next.
    painter->save();
    painter->setFont(GetFont());
    paintNodeRegular(painter, option, rect);
    paintNodeHover(painter, option, rect);
    paintNodeSelected(painter, option, rect);
    painter->restore();
}

// The background image takes the place of the brush fill and is stretched to the whole rectangle,
// not clipped to the ellipse.
void CVRQGraphicsEllipseNode::paintNodeRegular(QPainter* painter, const QStyleOptionGraphicsItem*,
                                               const QRectF& rect) {
    if (GetBackgroundImage().isNull()) {
        QPainterPath ellipse;
        ellipse.addEllipse(rect);
        painter->fillPath(ellipse, brush());
    } else {
        painter->drawImage(rect, GetBackgroundImage());
    }
    painter->setPen(pen());
    // Angles are in Qt's sixteenths of a degree, so 5760 is a full turn. A full turn goes through
    // drawEllipse because drawPie would add a line to the centre; 1440 draws a quarter pie. Zero
    // is tested first since 0 % 5760 is 0 too.
    if (m_spanAngle != 0 && std::abs(m_spanAngle) % 5760 == 0)
        painter->drawEllipse(rect);
    else
        painter->drawPie(rect, m_startAngle, m_spanAngle);
    if (!GetIcon().isNull()) painter->drawImage(QPointF(0, 0), GetIcon());
    if (!GetText().isEmpty()) painter->drawText(rect, GetTextFlags(), GetText());
}

// Shared by hover and selected. The fill covers what the regular pass drew, so outline and text
// are drawn again on top, the text in the outline's pen.
void CVRQGraphicsEllipseNode::PaintStateLook(QPainter* painter, const QRectF& rect, const QBrush& fill,
                                             const QPen& outline) {
    if (GetBackgroundImage().isNull()) {
        QPainterPath ellipse;
        ellipse.addEllipse(rect);
        painter->fillPath(ellipse, fill);
    } else {
        painter->drawImage(rect, GetBackgroundImage());
    }
    painter->setPen(outline);
    painter->drawEllipse(rect);
    if (!GetText().isEmpty()) painter->drawText(rect, GetTextFlags(), GetText());
}

// With no hover brush set the default brush fills nothing, so the regular look stays visible under
// the hover outline.
void CVRQGraphicsEllipseNode::paintNodeHover(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                             const QRectF& rect) {
    if (InState(option, QStyle::State_MouseOver)) PaintStateLook(painter, rect, GetHoverBrush(), GetHoverPen());
}

void CVRQGraphicsEllipseNode::paintNodeSelected(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                                const QRectF& rect) {
    if (InState(option, QStyle::State_Selected))
        PaintStateLook(painter, rect, GetSelectedBrush(), GetSelectedPen());
}

// --- rectangular nodes -----------------------------------------------------------

CVRQGraphicsRectNode::CVRQGraphicsRectNode(QGraphicsItem* parent) : CVRQGraphicsNode(parent) {}

CVRQGraphicsRectNode::~CVRQGraphicsRectNode() = default;

int CVRQGraphicsRectNode::Roundness(double size) const {
    // Under one pixel (or not a number) there is nothing to round.
    if (!(size >= 1.0)) return 0;
    // Converting a double beyond the int range is undefined, so such sizes, infinity included,
    // leave before the cast.
    if (size > 2147483647.0) return 0;
    // The radius shrinks as the side grows: 100 gives 12, 250.7 gives 1200 / 250 = 4, and anything
    // from 1201 up gives 0.
    return 1200 / static_cast<int>(size);
}

// Each axis gets its own radius. A box of 100 x 30 asks for 12 and 40; Qt limits an absolute
// radius to half the side, so the vertical one ends up as 15.
void CVRQGraphicsRectNode::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    if (!isVisible()) return;
    const QRectF rect = boundingRect();
    painter->setFont(GetFont());
    const int xRadius = m_rounded ? Roundness(rect.width()) : 0;
    const int yRadius = m_rounded ? Roundness(rect.height()) : 0;
    paintNodeRegular(painter, option, rect, xRadius, yRadius);
    paintNodeHover(painter, option, rect, xRadius, yRadius);
    paintNodeSelected(painter, option, rect, xRadius, yRadius);
}

// Has to build the same outline as DrawOutline, or fill and border would part at the corners.
static QPainterPath NodeShape(const QRectF& rect, bool rounded, int xRadius, int yRadius) {
    QPainterPath shape;
    if (rounded)
        shape.addRoundedRect(rect, xRadius, yRadius, Qt::AbsoluteSize);
    else
        shape.addRect(rect);
    return shape;
}

// Draws with the painter's current pen and brush. The callers set the pen but not the brush, so a
// brush left on the painter would paint over the fill.
static void DrawOutline(QPainter* painter, const QRectF& rect, bool rounded, int xRadius, int yRadius) {
    if (rounded)
        painter->drawRoundedRect(rect, xRadius, yRadius, Qt::AbsoluteSize);
    else
        painter->drawRect(rect);
}

// Runs last in each pass, because the fill would cover icon and text and because it replaces the
// outline's pen with the text pen.
void CVRQGraphicsRectNode::PaintIconAndText(QPainter* painter, const QRectF& rect) {
    int textOffset = 0;
    if (!GetIcon().isNull()) {
        // Centred vertically and cut to a whole pixel: a 16 high icon in a 30 high node sits at y
        // 7. An icon taller than the node gets a negative y.
        painter->drawImage(QPointF(10, static_cast<int>((rect.height() - GetIcon().height()) / 2)), GetIcon());
        textOffset = 10;
    }
    if (GetText().isEmpty()) return;
    painter->setPen(GetTextPen());
    painter->setFont(GetFont());
    // With an icon the whole text rectangle moves right by a fixed 10, whatever the icon's width,
    // so centred text moves by 10 as well.
    painter->drawText(rect.translated(textOffset, 0), GetTextFlags(), GetText());
}

void CVRQGraphicsRectNode::paintNodeRegular(QPainter* painter, const QStyleOptionGraphicsItem*, const QRectF& rect,
                                            int xRadius, int yRadius) {
    if (GetBackgroundImage().isNull()) {
        const QPainterPath shape = NodeShape(rect, m_rounded, xRadius, yRadius);
        // Without the filled flag the regular look is outline, icon and text alone; the hover and
        // selected looks do not ask for the flag.
        if (IsFilled()) {
            if (m_rounded) {
                // The half-transparent shadow goes down before the fill, which hides it except for
                // the 3 pixels at the right and bottom. Opacity has to be back at 1 before the
                // fill or the box itself would turn translucent.
                painter->setOpacity(0.5);
                painter->fillPath(shape.translated(3, 3), QBrush(Qt::lightGray, Qt::SolidPattern));
                painter->setOpacity(1.0);
            }
            painter->fillPath(shape, brush());
        }
    } else {
        painter->drawImage(rect, GetBackgroundImage());
    }
    painter->setPen(pen());
    DrawOutline(painter, rect, m_rounded, xRadius, yRadius);
    PaintIconAndText(painter, rect);
}

void CVRQGraphicsRectNode::PaintStateLook(QPainter* painter, const QRectF& rect, int xRadius, int yRadius,
                                          const QBrush& fill, const QPen& outline) {
    if (GetBackgroundImage().isNull())
        painter->fillPath(NodeShape(rect, m_rounded, xRadius, yRadius), fill);
    else
        painter->drawImage(rect, GetBackgroundImage());
    painter->setPen(outline);
    DrawOutline(painter, rect, m_rounded, xRadius, yRadius);
    PaintIconAndText(painter, rect);
}

void CVRQGraphicsRectNode::paintNodeHover(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                          const QRectF& rect, int xRadius, int yRadius) {
    if (InState(option, QStyle::State_MouseOver))
        PaintStateLook(painter, rect, xRadius, yRadius, GetHoverBrush(), GetHoverPen());
}

void CVRQGraphicsRectNode::paintNodeSelected(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                             const QRectF& rect, int xRadius, int yRadius) {
    if (InState(option, QStyle::State_Selected))
        PaintStateLook(painter, rect, xRadius, yRadius, GetSelectedBrush(), GetSelectedPen());
}

// --- edges -----------------------------------------------------------------------

CVRQGraphicsEdge::CVRQGraphicsEdge(QGraphicsItem* parent) : CVRQGraphicsObject(parent) { setZValue(0.0); }

// Stores the two pointers and does not enter the edge in the source's list; that takes a separate
// AddEdge on the node.
CVRQGraphicsEdge::CVRQGraphicsEdge(CVRQGraphicsNode* source, CVRQGraphicsNode* target, QGraphicsItem* parent)
    : CVRQGraphicsObject(parent), m_source(source), m_target(target) {
    setZValue(0.0);
}

CVRQGraphicsEdge::~CVRQGraphicsEdge() = default;

// Uses the set width and height, not the bounding rectangle. The result is in the node's parent
// coordinates, and the edge draws with it as its own, so edge and nodes need a common parent and
// the edge has to stay at position 0,0.
static QPointF Centre(const CVRQGraphicsNode* node) {
    return node->pos() + QPointF(node->GetWidth() / 2, node->GetHeight() / 2);
}

QRectF CVRQGraphicsEdge::boundingRect() const {
    if (!m_source || !m_target) return QRectF();
    return QRectF(m_source->pos(), QSizeF(m_target->pos().x() - m_source->pos().x(),
                                          m_target->pos().y() - m_source->pos().y()));
}

// Finds where the centre line enters the target's box and hangs two wings of length 10 there. From
// (0,0) to a 40 x 20 target centred at (100,0) the tip is (80,0) and the wings are about (71.3,5)
// and (71.3,-5).
QPolygonF CVRQGraphicsEdge::ArrowHead() const {
    if (m_arrowStyle != 0 || !m_source || !m_target) return QPolygonF();
    const QPointF p1 = Centre(m_source);
    const QPointF p2 = Centre(m_target);
    const QLineF line(p1, p2);
    // Coincident centres give no direction.
    if (qFuzzyIsNull(line.length())) return QPolygonF();
    const QSizeF size = m_target->boundingRect().size();
    const QRectF box(p2.x() - size.width() / 2, p2.y() - size.height() / 2, size.width(), size.height());
    const QLineF sides[] = {QLineF(box.topRight(), box.bottomRight()), QLineF(box.bottomLeft(), box.bottomRight()),
                            QLineF(box.topLeft(), box.topRight()), QLineF(box.topLeft(), box.bottomLeft())};
    QPointF tip = p2;
    // A bounded crossing lies on both the line and the side, and ends the search. An unbounded one
    // lies on their extensions and is kept as a fallback, for instance when the source's centre is
    // inside the target's box.
    for (const QLineF& side : sides) {
        QPointF crossing;
        const QLineF::IntersectionType kind = line.intersects(side, &crossing);
        if (kind == QLineF::NoIntersection) continue;
        tip = crossing;
        if (kind == QLineF::BoundedIntersection) break;
    }
    // acos yields 0 to pi and cannot tell up from down, so the sign of dy picks the half. A line
    // straight down gives pi / 2, turned into 3 pi / 2, which puts both wings above the tip.
    double angle = std::acos(line.dx() / line.length());
    if (line.dy() >= 0) angle = 2 * M_PI - angle;
    const double a1 = angle - M_PI / 3;
    const double a2 = angle - M_PI + M_PI / 3;
    const QPointF wing1 = tip + QPointF(std::sin(a1) * 10, std::cos(a1) * 10);
    const QPointF wing2 = tip + QPointF(std::sin(a2) * 10, std::cos(a2) * 10);
    return QPolygonF() << tip << wing1 << wing2 << tip;
}

void CVRQGraphicsEdge::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // Never drawn from a missing node.
    if (!m_source || !m_target) return;
    painter->save();
    painter->setPen(pen());
    painter->setBrush(brush());
    // The line style goes on a copy of the pen, so the item's own pen keeps its style.
    QPen linePen = pen();
    linePen.setStyle(static_cast<Qt::PenStyle>(m_lineStyle));
    painter->setPen(linePen);
    // Kinds other than 0 and 1 leave out the line, but the arrow head is still drawn.
    if (m_lineKind == 0 || m_lineKind == 1) painter->drawLine(Centre(m_source), Centre(m_target));
    const QPolygonF head = ArrowHead();
    if (!head.isEmpty()) {
        QPainterPath path;
        path.addPolygon(head);
        painter->fillPath(path, QBrush(pen().color(), Qt::SolidPattern));
    }
    painter->restore();
}

// ---------------------------------------------------------------- the client's boxes

namespace {

QLinearGradient BoxGradient(std::initializer_list<std::pair<double, QColor>> stops) {
    QLinearGradient gradient(QPointF(5, 17), QPointF(70, 17));
    for (const auto& stop : stops) gradient.setColorAt(stop.first, stop.second);
    return gradient;
}

}  // namespace

QFont VRQDiagramBoxFont() {
    // Looked up on the first call and kept for the rest of the run. QFontDatabase needs the
    // application object, so that call cannot come before it exists.
    static const QString family = [] {
        const QStringList present = QFontDatabase().families();
        for (const char* candidate : {"Arial", "Liberation Sans", "Arimo", "DejaVu Sans Condensed"})
            if (present.contains(QLatin1String(candidate), Qt::CaseInsensitive))
                return QString::fromLatin1(candidate);
        // With none of the candidates present Arial is still requested, and Qt picks its own
        // substitute.
        return QStringLiteral("Arial");
    }();
    QFont font = QApplication::font();
    font.setWeight(75);
    font.setFamily(family);
    font.setPointSize(12);
    return font;
}

void VRQStyleDiagramBox(CVRQGraphicsRectNode& node, double width) {
    node.SetWidth(width);
    node.SetHeight(30);
    node.SetTextFlags(Qt::AlignHCenter | Qt::AlignVCenter);
    node.SetFont(VRQDiagramBoxFont());
    // Without hover events the scene does not report State_MouseOver for the node, and the hover
    // look would not appear.
    node.setAcceptHoverEvents(true);
    const QPen border(QColor(240, 197, 120), 1.5);
    node.setPen(border);
    node.setBrush(QBrush(Qt::white));
    node.SetHoverPen(border);
    node.SetHoverBrush(QBrush(BoxGradient({{0, QColor(252, 204, 141)}, {1, Qt::white}})));
    node.SetSelectedPen(border);
    node.SetSelectedBrush(QBrush(BoxGradient({{0, QColor(252, 181, 32)},
                                              {0.13, QColor(252, 191, 38)},
                                              {0.28, QColor(252, 196, 45)},
                                              {0.45, QColor(253, 207, 53)},
                                              {0.7, QColor(253, 223, 108)},
                                              {1, QColor(254, 234, 165)}})));
    node.SetRounded(true);
    // A filled rounded box draws its own drop shadow.
    node.SetFilled(true);
}

// Below 0x20 just line feed and tab survive, so a carriage return and line feed pair becomes a
// single line break.
QString VRQPlainToolTip(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\t') || c.unicode() >= 0x20) clean += c;
    // The conversion escapes markup characters, so a text such as <b> shows literally; the white
    // space mode keeps runs of spaces and the line breaks.
    return Qt::convertFromPlainText(clean, Qt::WhiteSpacePre);
}
