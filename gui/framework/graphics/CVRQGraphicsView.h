// CVRQGraphicsView: the view base of the diagrams. It reports presses and
// double clicks on nodes, and a left press on one node released over
// another while one item is selected; shows an optional context menu (not
// owned) for nodes; keeps clicks within an optional bound on the number of
// selected items (-1: none); and turns a Shift-only click into a Control
// click. Subclasses build what they show in DoLayout.
//
// CVRQGraphicsGridView: the main view of a grid diagram: row stripes in
// two colours behind the scene, a legend (owned) pinned to the viewport's
// bottom-right corner at every zoom (it forgets itself when its scene
// deletes it), and a thin border where no scroll bar
// is shown.
#pragma once

#include <QColor>
#include <QGraphicsView>
#include <QImage>

#include "gui/framework/graphics/CVRQGraphicsItems.h"

class QGraphicsPixmapItem;
class QMenu;

class CVRQGraphicsView : public QGraphicsView {
    Q_OBJECT

public:
    explicit CVRQGraphicsView(QWidget* parent = nullptr);
    CVRQGraphicsView(QGraphicsScene* scene, QWidget* parent = nullptr);
    ~CVRQGraphicsView() override;

    virtual void DoLayout() = 0;

    QMenu* GetContextMenu() const { return m_contextMenu; }
    void SetContextMenu(QMenu* menu) { m_contextMenu = menu; }
    int GetMaximumSelection() const { return m_maximumSelection; }
    void SetMaximumSelection(int maximum) { m_maximumSelection = maximum; }

    // The node under a viewport position, or null.
    CVRQGraphicsNode* NodeAt(const QPoint& position) const;

signals:
    void signalNodeSingleClicked(const CVRQGraphicsNode* node, const QPoint& point);
    void signalNodeDoubleClicked(const CVRQGraphicsNode* node, const QPoint& point);
    void signalDragEvent(CVRQGraphicsNode* dest);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Posts the event again with Control for a Shift-only one; true when it did.
    bool RepostShiftAsControl(QMouseEvent* event);
    // Selects the node alone when it is not selected, then shows the menu.
    void ShowMenuForNode(CVRQGraphicsNode* node, const QPoint& globalPosition);

    QMenu* m_contextMenu = nullptr;
    int m_maximumSelection = -1;
    CVRQGraphicsNode* m_dragSource = nullptr;
};

class CVRQGraphicsGridView : public CVRQGraphicsView {
    Q_OBJECT

public:
    explicit CVRQGraphicsGridView(QWidget* parent = nullptr);
    CVRQGraphicsGridView(QGraphicsScene* scene, QWidget* parent = nullptr);
    ~CVRQGraphicsGridView() override;

    void DoLayout() override;

    void SetLegend(const QImage& legend);
    void HideLegend();
    void ShowLegend();
    QGraphicsPixmapItem* GetLegend() const { return m_legend; }

    bool GetStripes() const { return m_stripes; }
    void SetStripes(bool stripes) { m_stripes = stripes; }
    const QColor& GetFirstStripeColor() const { return m_firstStripeColor; }
    void SetFirstStripeColor(const QColor& color) { m_firstStripeColor = color; }
    const QColor& GetSecondStripeColor() const { return m_secondStripeColor; }
    void SetSecondStripeColor(const QColor& color) { m_secondStripeColor = color; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    void Init();
    void DeleteLegend();

    bool m_stripes = false;
    QColor m_firstStripeColor;
    QColor m_secondStripeColor;
    QGraphicsPixmapItem* m_legend = nullptr;
};

// Fills alternating bands one row high, the first at y = 5 (20 above the
// first row's nodes), while the band's y is at most `bottom`.
void CVRQPaintRowStripes(QPainter* painter, int left, int width, double rowHeight, double bottom,
                         const QColor& first, const QColor& second);

Q_DECLARE_METATYPE(const CVRQGraphicsNode*)
Q_DECLARE_METATYPE(CVRQGraphicsNode*)
