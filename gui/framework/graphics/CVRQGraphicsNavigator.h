// CVRQGraphicsNavigatorView: an overview of the observed view's whole scene
// (a picture taken by DoLayout, at most 4000 pixels on its longer side) with
// a translucent frame over the part the observed view shows. The frame
// follows the observed view's scrolling, resizing and zooming; dragging it,
// kept inside the picture, scrolls the observed view. The navigator owns
// its scene (picture and frame); the observed view is not owned.
//
// CVRQGraphicsNavigatorWidget: a banner stacked over a navigator view.
#pragma once

#include <QWidget>

#include "gui/framework/graphics/CVRQGraphicsView.h"

class CVRQGraphicsControlBanner;
class QGraphicsPixmapItem;
class QGraphicsRectItem;

class CVRQGraphicsNavigatorView : public CVRQGraphicsView {
    Q_OBJECT

public:
    explicit CVRQGraphicsNavigatorView(QGraphicsView* observed, QWidget* parent = nullptr);
    ~CVRQGraphicsNavigatorView() override;

    void DoLayout() override;
    bool eventFilter(QObject* object, QEvent* event) override;

    QGraphicsRectItem* GetFrame() const { return m_frame; }
    QGraphicsPixmapItem* GetPicture() const { return m_picture; }
    double GetXScale() const { return m_xScale; }
    double GetYScale() const { return m_yScale; }

public slots:
    void slotAdjustNavigationRectangle();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    void TakePicture(QGraphicsScene* own);

    QGraphicsRectItem* m_frame = nullptr;
    QGraphicsPixmapItem* m_picture = nullptr;
    QGraphicsView* m_observed;
    double m_xScale = 1.0;
    double m_yScale = 1.0;
    // The main scene's point the picture's top-left corner shows.
    QPointF m_pictureOrigin;
    bool m_handCursor = false;
};

class CVRQGraphicsNavigatorWidget : public QWidget {
    Q_OBJECT

public:
    CVRQGraphicsNavigatorWidget(CVRQGraphicsNavigatorView* view, CVRQGraphicsControlBanner* banner,
                                QWidget* parent = nullptr);
    ~CVRQGraphicsNavigatorWidget() override;

    CVRQGraphicsControlBanner* GetBanner() const { return m_banner; }
    CVRQGraphicsNavigatorView* GetNavigatorView() const { return m_view; }

private:
    CVRQGraphicsControlBanner* m_banner;
    CVRQGraphicsNavigatorView* m_view;
};
