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

class CVRQGraphicsGridColumnView : public CVRQGraphicsView {
    Q_OBJECT

public:
    explicit CVRQGraphicsGridColumnView(QWidget* parent = nullptr);
    CVRQGraphicsGridColumnView(CVRQGraphicsGridModel* model, QWidget* parent = nullptr);
    ~CVRQGraphicsGridColumnView() override;

    void DoLayout() override;
    CVRQGraphicsGridModel* GetGridModel() const { return m_model; }
    void SetGridModel(CVRQGraphicsGridModel* model) { m_model = model; }

public slots:
    void setValue(int value);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    CVRQGraphicsGridModel* m_model = nullptr;
};

class CVRQGraphicsGridRowMainView : public CVRQGraphicsView {
    Q_OBJECT

public:
    explicit CVRQGraphicsGridRowMainView(QWidget* parent = nullptr);
    CVRQGraphicsGridRowMainView(CVRQGraphicsGridModel* model, QWidget* parent = nullptr);
    ~CVRQGraphicsGridRowMainView() override;

    void DoLayout() override;
    CVRQGraphicsGridModel* GetGridModel() const { return m_model; }
    void SetGridModel(CVRQGraphicsGridModel* model) { m_model = model; }

public slots:
    void setValue(int value);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    CVRQGraphicsGridModel* m_model = nullptr;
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
