// The items of a node-and-edge diagram in a graphics scene.
//
// CVRQGraphicsObject: the common base with a text, a font and a fixed size.
// CVRQGraphicsNode: a selectable node (z 1) with images, hover and selected
//   looks, margins and the list of edges that leave it (not owned). It sizes
//   itself from its icon and text when auto-sized, else it is width x height.
// CVRQGraphicsEllipseNode, CVRQGraphicsRectNode: the two node shapes. Each
//   paints its regular look, then the hover look (State_MouseOver), then the
//   selected look (State_Selected).
// CVRQGraphicsEdge: a straight line (z 0) between the centres of two nodes
//   (not owned) with an optional arrow head where it meets the target. An
//   edge missing a node draws nothing and has an empty bounding rectangle.
#pragma once

#include <QAbstractGraphicsShapeItem>
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPen>
#include <QString>

class CVRQGraphicsEdge;

class CVRQGraphicsObject : public QAbstractGraphicsShapeItem {
public:
    explicit CVRQGraphicsObject(QGraphicsItem* parent = nullptr);
    ~CVRQGraphicsObject() override;

    const QString& GetText() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    const QFont& GetFont() const { return m_font; }
    void SetFont(const QFont& font) { m_font = font; }
    double GetWidth() const { return m_width; }
    void SetWidth(double width) { m_width = width; }
    double GetHeight() const { return m_height; }
    void SetHeight(double height) { m_height = height; }

private:
    QString m_text;
    QFont m_font;
    double m_width = 0;
    double m_height = 0;
};

class CVRQGraphicsNode : public CVRQGraphicsObject {
public:
    explicit CVRQGraphicsNode(QGraphicsItem* parent = nullptr);
    ~CVRQGraphicsNode() override;

    QRectF boundingRect() const override;

    void SetContentsMargins(double left, double top, double right, double bottom);
    // A null pointer skips that margin.
    void GetContentsMargins(double* left, double* top, double* right, double* bottom) const;

    const QImage& GetBackgroundImage() const { return m_backgroundImage; }
    void SetBackgroundImage(const QImage& image) { m_backgroundImage = image; }
    const QImage& GetIcon() const { return m_icon; }
    void SetIcon(const QImage& icon) { m_icon = icon; }
    const QBrush& GetSelectedBrush() const { return m_selectedBrush; }
    void SetSelectedBrush(const QBrush& brush) { m_selectedBrush = brush; }
    const QPen& GetSelectedPen() const { return m_selectedPen; }
    void SetSelectedPen(const QPen& pen) { m_selectedPen = pen; }
    const QBrush& GetHoverBrush() const { return m_hoverBrush; }
    void SetHoverBrush(const QBrush& brush) { m_hoverBrush = brush; }
    const QPen& GetHoverPen() const { return m_hoverPen; }
    void SetHoverPen(const QPen& pen) { m_hoverPen = pen; }
    const QPen& GetTextPen() const { return m_textPen; }
    void SetTextPen(const QPen& pen) { m_textPen = pen; }
    int GetIconSpacing() const { return m_iconSpacing; }
    void SetIconSpacing(int spacing) { m_iconSpacing = spacing; }
    bool IsAutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize) { m_autoSize = autoSize; }
    bool IsFilled() const { return m_filled; }
    void SetFilled(bool filled) { m_filled = filled; }
    int GetTextFlags() const { return m_textFlags; }
    void SetTextFlags(int flags) { m_textFlags = flags; }
    QList<CVRQGraphicsEdge*>& GetEdges() { return m_edges; }
    const QList<CVRQGraphicsEdge*>& GetEdges() const { return m_edges; }
    void AddEdge(CVRQGraphicsEdge* edge) { m_edges.append(edge); }

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    struct Margins {
        double left = 0, top = 0, right = 0, bottom = 0;
    };
    QImage m_backgroundImage;
    QImage m_icon;
    QBrush m_selectedBrush;
    QPen m_selectedPen;
    QBrush m_hoverBrush;
    QPen m_hoverPen;
    QPen m_textPen;
    int m_iconSpacing = 0;
    Margins* m_margins;
    bool m_autoSize = false;
    bool m_filled = false;
    int m_textFlags = Qt::AlignCenter;
    QList<CVRQGraphicsEdge*> m_edges;
};

class CVRQGraphicsEllipseNode : public CVRQGraphicsNode {
public:
    explicit CVRQGraphicsEllipseNode(QGraphicsItem* parent = nullptr);
    ~CVRQGraphicsEllipseNode() override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    int GetStartAngle() const { return m_startAngle; }
    void SetStartAngle(int angle) { m_startAngle = angle; }
    int GetSpanAngle() const { return m_spanAngle; }
    void SetSpanAngle(int angle) { m_spanAngle = angle; }

    void paintNodeRegular(QPainter* painter, const QStyleOptionGraphicsItem* option, const QRectF& rect);
    void paintNodeHover(QPainter* painter, const QStyleOptionGraphicsItem* option, const QRectF& rect);
    void paintNodeSelected(QPainter* painter, const QStyleOptionGraphicsItem* option, const QRectF& rect);

private:
    void PaintStateLook(QPainter* painter, const QRectF& rect, const QBrush& brush, const QPen& pen);

    int m_startAngle = 0;
    int m_spanAngle = 5760;
};

class CVRQGraphicsRectNode : public CVRQGraphicsNode {
public:
    explicit CVRQGraphicsRectNode(QGraphicsItem* parent = nullptr);
    ~CVRQGraphicsRectNode() override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    bool IsRounded() const { return m_rounded; }
    void SetRounded(bool rounded) { m_rounded = rounded; }
    double GetCornerRadius() const { return m_cornerRadius; }
    void SetCornerRadius(double radius) { m_cornerRadius = radius; }

    // 1200 / int(size) in integer arithmetic; 0 for a size under one pixel.
    int Roundness(double size) const;

    void paintNodeRegular(QPainter* painter, const QStyleOptionGraphicsItem* option, const QRectF& rect,
                          int xRadius, int yRadius);
    void paintNodeHover(QPainter* painter, const QStyleOptionGraphicsItem* option, const QRectF& rect,
                        int xRadius, int yRadius);
    void paintNodeSelected(QPainter* painter, const QStyleOptionGraphicsItem* option, const QRectF& rect,
                           int xRadius, int yRadius);

private:
    void PaintStateLook(QPainter* painter, const QRectF& rect, int xRadius, int yRadius, const QBrush& brush,
                        const QPen& pen);
    void PaintIconAndText(QPainter* painter, const QRectF& rect);

    bool m_rounded = false;
    double m_cornerRadius = 0;
};

// The client's diagram box (the branch tree's and the history's nodes):
// width by 30, centred bold Arial 12, the amber border, white, rounded and
// filled (so with its shadow), the amber gradients when hovered and
// selected. The text pen is the caller's.
void VRQStyleDiagramBox(CVRQGraphicsRectNode& node, double width);
// The box's font: bold 12 points of Arial, or where this computer has no
// Arial, of a family as wide (Liberation Sans, Arimo) or the nearest in
// width it has (DejaVu Sans Condensed): the boxes' widths and the names
// they shorten are measured for Arial.
QFont VRQDiagramBoxFont();
// A tool tip that always shows as plain text (Qt shows text that looks like
// markup as rich text, and the texts come from the server): control
// characters but line breaks and tabs dropped.
QString VRQPlainToolTip(const QString& text);

class CVRQGraphicsEdge : public CVRQGraphicsObject {
public:
    explicit CVRQGraphicsEdge(QGraphicsItem* parent = nullptr);
    CVRQGraphicsEdge(CVRQGraphicsNode* source, CVRQGraphicsNode* target, QGraphicsItem* parent = nullptr);
    ~CVRQGraphicsEdge() override;

    // From the source node's position to the target node's, not normalised.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The head's polygon (tip, wing, wing, tip), empty when there is none to
    // draw: a missing node, coincident centres, or an arrow style other than 0.
    QPolygonF ArrowHead() const;

    int GetArrowStyle() const { return m_arrowStyle; }
    void SetArrowStyle(int style) { m_arrowStyle = style; }
    int GetLineStyle() const { return m_lineStyle; }
    void SetLineStyle(int style) { m_lineStyle = style; }
    int GetLineKind() const { return m_lineKind; }
    void SetLineKind(int kind) { m_lineKind = kind; }
    CVRQGraphicsNode* GetSourceNode() const { return m_source; }
    void SetSourceNode(CVRQGraphicsNode* node) { m_source = node; }
    CVRQGraphicsNode* GetTargetNode() const { return m_target; }
    void SetTargetNode(CVRQGraphicsNode* node) { m_target = node; }

private:
    int m_arrowStyle = 0;
    int m_lineStyle = Qt::SolidLine;
    int m_lineKind = 1;
    CVRQGraphicsNode* m_source = nullptr;
    CVRQGraphicsNode* m_target = nullptr;
};
