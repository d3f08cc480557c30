// The header strips around a grid diagram's main view. Each strip shows a
// scene of its own (owned, rebuilt by DoLayout) from the same grid data and
// spacing as the main scene, so dates and labels line up with the nodes.
// They never scroll by themselves and ignore the wheel; the graphics
// control drives their scroll bars from the main view's.
//
// CVRQGraphicsGridColumnView: one date per column, 10 right of the column's
//   left edge, in a strip 20 high.
// CVRQGraphicsGridRowMainView: one label per row at its nodes' height, on
//   stripes in the main grid view's colours, in a column 200 wide.
// CVRQGraphicsGridRowHeaderView: the empty corner piece above the labels.
// CVRQGraphicsGridRowView: the corner piece stacked over the labels.
#pragma once

#include <QWidget>

#include "gui/framework/graphics/CVRQGraphicsView.h"

class CVRQGraphicsGridModel;

// What the two scrolling strips share: the grid model they draw from, their
// own scene (deleted with them), the wheel left to the main view, and
// setValue, which takes the main view's scene rectangle, grown by the main
// view's scroll bar that runs along the strip's length.
class CVRQGraphicsGridStripView : public CVRQGraphicsView {
    Q_OBJECT

public:
    ~CVRQGraphicsGridStripView() override;

    CVRQGraphicsGridModel* GetGridModel() const { return m_model; }
    void SetGridModel(CVRQGraphicsGridModel* model) { m_model = model; }

public slots:
    void setValue(int value);

protected:
    // grownBy: the main view's scroll bar whose size is added (the vertical
    // one widens the column strip, the horizontal one lengthens the labels).
    CVRQGraphicsGridStripView(CVRQGraphicsGridModel* model, Qt::Orientation grownBy, QWidget* parent);
    void wheelEvent(QWheelEvent* event) override;

    CVRQGraphicsGridModel* m_model;

private:
    Qt::Orientation m_grownBy;
};

class CVRQGraphicsGridColumnView : public CVRQGraphicsGridStripView {
    Q_OBJECT

public:
    explicit CVRQGraphicsGridColumnView(QWidget* parent = nullptr);
    CVRQGraphicsGridColumnView(CVRQGraphicsGridModel* model, QWidget* parent = nullptr);

    void DoLayout() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CVRQGraphicsGridRowMainView : public CVRQGraphicsGridStripView {
    Q_OBJECT

public:
    // Without a model until the control sets one.
    explicit CVRQGraphicsGridRowMainView(QWidget* parent = nullptr);
    CVRQGraphicsGridRowMainView(CVRQGraphicsGridModel* model, QWidget* parent = nullptr);

    void DoLayout() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
};

class CVRQGraphicsGridRowHeaderView : public CVRQGraphicsView {
    Q_OBJECT

public:
    explicit CVRQGraphicsGridRowHeaderView(QWidget* parent = nullptr);
    ~CVRQGraphicsGridRowHeaderView() override;

    void DoLayout() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
};

class CVRQGraphicsGridRowView : public QWidget {
    Q_OBJECT

public:
    CVRQGraphicsGridRowView(CVRQGraphicsGridRowHeaderView* header, CVRQGraphicsGridRowMainView* rows,
                            QWidget* parent = nullptr);
    ~CVRQGraphicsGridRowView() override;

    CVRQGraphicsGridRowHeaderView* GetHeaderView() const { return m_header; }
    CVRQGraphicsGridRowMainView* GetMainView() const { return m_rows; }

private:
    CVRQGraphicsGridRowHeaderView* m_header;
    CVRQGraphicsGridRowMainView* m_rows;
};

// The first view of the scene of that type, or null.
template <class View>
View* CVRQFirstViewOf(QGraphicsScene* scene) {
    if (!scene) return nullptr;
    for (QGraphicsView* view : scene->views())
        if (auto* wanted = qobject_cast<View*>(view)) return wanted;
    return nullptr;
}
