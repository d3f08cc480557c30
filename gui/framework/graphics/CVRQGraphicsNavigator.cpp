/*
 * Shows a scaled-down picture of another view's scene with a movable frame over the part that view
 * displays. DoLayout builds a private scene, and TakePicture renders the observed scene into it
 * and records the scale and origin that tie picture to scene. From then on the two follow each
 * other: scrolling, resizing or repainting places the frame from the observed view, and dragging
 * the frame scrolls that view by the inverse calculation. The picture is a snapshot, so changes in
 * the observed scene need another DoLayout to show.
 */
#include "gui/framework/graphics/CVRQGraphicsNavigator.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/framework/graphics/CVRQGraphicsBanners.h"

namespace {

// Longest side of the picture in pixels; at four bytes per pixel this keeps the image to 64
// million bytes.
const int kPictureLimit = 4000;
const QColor kPictureBackground(0xc0, 0xc0, 0xc0);

}  // namespace

CVRQGraphicsNavigatorView::CVRQGraphicsNavigatorView(QGraphicsView* observed, QWidget* parent)
    : CVRQGraphicsView(parent), m_observed(observed) {
    DoLayout();
}

CVRQGraphicsNavigatorView::~CVRQGraphicsNavigatorView() {
    // The override cursor belongs to the whole application, so a view destroyed under the mouse
    // has to take its own off.
    if (m_handCursor) QApplication::restoreOverrideCursor();
    QGraphicsScene* own = scene();
    setScene(nullptr);
    delete own;  // takes the frame and the picture with it
}

// Can run again to take a new picture. Without an observed view it stops after the plain view
// settings.
void CVRQGraphicsNavigatorView::DoLayout() {
    setAlignment(Qt::AlignCenter);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setAttribute(Qt::WA_MouseTracking);
    if (!m_observed) return;
    setMinimumSize(300, 150);
    viewport()->setMinimumSize(300, 150);

    QGraphicsScene* old = scene();
    auto* own = new QGraphicsScene(this);
    setScene(own);
    // The old scene deletes its frame and picture, so both pointers are cleared before TakePicture
    // sets new ones.
    delete old;
    m_frame = nullptr;
    m_picture = nullptr;
    TakePicture(own);
    fitInView(sceneRect(), Qt::KeepAspectRatio);

    // Installing the same filter again does not make it run twice.
    m_observed->installEventFilter(this);
    installEventFilter(this);
    for (QScrollBar* bar : {m_observed->horizontalScrollBar(), m_observed->verticalScrollBar()}) {
        // Connecting twice would call the slot twice per change, so a repeated layout first drops
        // the earlier connection.
        disconnect(bar, &QScrollBar::valueChanged, this, &CVRQGraphicsNavigatorView::slotAdjustNavigationRectangle);
        connect(bar, &QScrollBar::valueChanged, this, &CVRQGraphicsNavigatorView::slotAdjustNavigationRectangle);
    }
}

// Either both items end up in the scene or both pointers are null; the other methods test them for
// that reason.
void CVRQGraphicsNavigatorView::TakePicture(QGraphicsScene* own) {
    m_frame = new QGraphicsRectItem;
    m_frame->setPos(0, 0);
    m_frame->setPen(QPen(Qt::black));
    m_frame->setBrush(QBrush(QColor::fromRgba(0x28ffffff), Qt::SolidPattern));
    m_frame->setFlag(QGraphicsItem::ItemIsMovable);
    m_frame->setZValue(5);
    m_picture = new QGraphicsPixmapItem;
    QGraphicsScene* observed = m_observed->scene();
    if (!observed) {
        // Nothing to show yet: keep no items out of any scene.
        delete m_frame;
        delete m_picture;
        m_frame = nullptr;
        m_picture = nullptr;
        return;
    }
    // Selected items would be pictured in their selected look, so the selection is put aside and
    // restored at the end. Listeners of the observed scene see these selection changes.
    const QList<QGraphicsItem*> selected = observed->selectedItems();
    observed->clearSelection();
    const QRectF sceneRect = m_observed->sceneRect();
    const QRect source(qRound(sceneRect.x()), qRound(sceneRect.y()), qRound(sceneRect.width()),
                       qRound(sceneRect.height()));
    if (source.width() > 0 && source.height() > 0) {
        const double w = source.width();
        const double h = source.height();
        QRect target = source;
        m_xScale = m_yScale = 1.0;
        m_pictureOrigin = source.topLeft();
        if (w > kPictureLimit || h > kPictureLimit) {
            // A scene of 8000 x 3001 gives the factor 0.5 and a picture of 4000 x 1500. The scales
            // are then taken from the truncated sizes, here 1500 / 3001 vertically, so that they
            // match the real pixels.
            const double limit = kPictureLimit / qMax(w, h);
            target.setSize(QSize(int(w * limit), int(h * limit)));
            m_xScale = int(w * limit) / w;
            m_yScale = int(h * limit) / h;
        }
        QImage image(target.size(), QImage::Format_ARGB32_Premultiplied);
        {
            // The inner block ends the painter before the image is read for the pixmap.
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            // The image's own coordinates: the target's origin is its top-left corner.
            const QRect drawn(QPoint(0, 0), target.size());
            painter.fillRect(drawn, kPictureBackground);
            observed->render(&painter, drawn, source, Qt::KeepAspectRatio);
        }
        m_picture->setPixmap(QPixmap::fromImage(image));
        m_picture->setPos(0, 0);
        own->addItem(m_picture);
        own->addItem(m_frame);
        setSceneRect(0, 0, image.width(), image.height());
    } else {
        delete m_frame;
        delete m_picture;
        m_frame = nullptr;
        m_picture = nullptr;
    }
    for (QGraphicsItem* item : selected) item->setSelected(true);
}

// Places the frame from the observed view. With the scene starting at (-100,-50) and scale 0.5, a
// view whose corner shows (100,50) puts the frame at (100,50), and 800 x 600 visible units make it
// 400 x 300.
void CVRQGraphicsNavigatorView::slotAdjustNavigationRectangle() {
    if (!m_observed || !m_observed->viewport() || !m_picture || !m_frame) return;
    const QWidget* port = m_observed->viewport();
    const QRectF visible = m_observed->mapToScene(QRect(0, 0, port->width(), port->height())).boundingRect();
    const QSizeF picture = m_picture->boundingRect().size();
    // A view that shows more than the whole scene would give a frame larger than the picture,
    // hence the cap.
    const double width = qMin(visible.width() * m_xScale, picture.width());
    const double height = qMin(visible.height() * m_yScale, picture.height());
    const QPointF origin = m_observed->mapToScene(QPoint(0, 0));
    QRectF rect = m_frame->rect();
    rect.setSize(QSizeF(width, height));
    m_frame->setRect(rect);
    m_frame->setVisible(true);
    // The picture starts at the scene rectangle's corner, not at 0,0.
    m_frame->setPos((origin.x() - m_pictureOrigin.x()) * m_xScale, (origin.y() - m_pictureOrigin.y()) * m_yScale);
}

void CVRQGraphicsNavigatorView::mousePressEvent(QMouseEvent* event) {
    QApplication::setOverrideCursor(Qt::ClosedHandCursor);
    CVRQGraphicsView::mousePressEvent(event);
}

void CVRQGraphicsNavigatorView::mouseReleaseEvent(QMouseEvent* event) {
    QApplication::restoreOverrideCursor();
    CVRQGraphicsView::mouseReleaseEvent(event);
}

void CVRQGraphicsNavigatorView::mouseMoveEvent(QMouseEvent* event) {
    // The base class moves the frame freely first; the code below then pulls it back into the
    // picture.
    CVRQGraphicsView::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton) || !m_observed || !m_frame || !scene() || !m_picture) return;
    const QRectF p = m_picture->sceneBoundingRect();
    const QRectF f = m_frame->mapRectToScene(m_frame->rect());
    // Per axis: flush with the far edge when past it, else no further than the near one.
    auto clamp = [](double pNear, double pFar, double fNear, double fFar, double fSize) {
        // For a picture from 0 to 400 and a frame 100 wide, a drag to 350 ends at 300 and a drag
        // to -20 ends at 0.
        return pFar < fFar ? pFar - fSize : qMax(pNear, fNear);
    };
    const QPointF shift(clamp(p.left(), p.right(), f.left(), f.right(), f.width()) - f.left(),
                        clamp(p.top(), p.bottom(), f.top(), f.bottom(), f.height()) - f.top());
    m_frame->setPos(m_frame->pos() + shift);
    m_frame->update();
    const QRectF frame = m_frame->mapRectToScene(m_frame->rect());
    // The inverse of slotAdjustNavigationRectangle. It is worked out before scrolling, because the
    // scroll bars' signals run that slot and move the frame while ensureVisible is still at work.
    const QRectF area(m_pictureOrigin.x() + frame.x() / m_xScale, m_pictureOrigin.y() + frame.y() / m_yScale,
                      frame.width() / m_xScale, frame.height() / m_yScale);
    m_observed->ensureVisible(area, 0, 0);
    m_observed->viewport()->update();
}

// No event is swallowed here; the base class decides the result. A resize is watched because it
// changes the visible part even when no scroll bar moves.
bool CVRQGraphicsNavigatorView::eventFilter(QObject* object, QEvent* event) {
    if (object == m_observed && event->type() == QEvent::Resize) {
        slotAdjustNavigationRectangle();
        if (m_frame) m_frame->update();
        viewport()->update();
    } else if (object == this && event->type() == QEvent::Enter) {
        // A second Enter without a Leave must not push another cursor, since one restore removes
        // just one.
        if (!m_handCursor) {
            QApplication::setOverrideCursor(Qt::OpenHandCursor);
            m_handCursor = true;
        }
    } else if (object == this && event->type() == QEvent::Leave) {
        // Only the cursor this view pushed comes off.
        if (m_handCursor) QApplication::restoreOverrideCursor();
        m_handCursor = false;
    }
    return CVRQGraphicsView::eventFilter(object, event);
}

void CVRQGraphicsNavigatorView::drawBackground(QPainter* painter, const QRectF& rect) {
    // The item's own rectangle serves as scene coordinates, which holds because the picture sits
    // at 0,0.
    if (m_picture) painter->fillRect(m_picture->boundingRect(), kPictureBackground);
    CVRQGraphicsView::drawBackground(painter, rect);
}

void CVRQGraphicsNavigatorView::paintEvent(QPaintEvent* event) {
    // Catches changes that move no scroll bar, such as a zoom of the observed view. With nothing
    // changed the item setters do nothing, so this does not keep triggering repaints.
    slotAdjustNavigationRectangle();
    CVRQGraphicsView::paintEvent(event);
}

// Stacks the banner above the view without gaps. Either may be null and is left out; the layout
// makes the others children of this widget, which then deletes them.
CVRQGraphicsNavigatorWidget::CVRQGraphicsNavigatorWidget(CVRQGraphicsNavigatorView* view,
                                                         CVRQGraphicsControlBanner* banner, QWidget* parent)
    : QWidget(parent), m_banner(banner), m_view(view) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_banner) layout->addWidget(m_banner);
    if (m_view) layout->addWidget(m_view);
}

CVRQGraphicsNavigatorWidget::~CVRQGraphicsNavigatorWidget() = default;
