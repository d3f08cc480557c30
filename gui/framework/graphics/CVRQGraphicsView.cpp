#include "gui/framework/graphics/CVRQGraphicsView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsPixmapItem>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "gui/framework/graphics/CVRQGraphicsGridModel.h"
#include "gui/framework/graphics/CVRQGraphicsItems.h"

CVRQGraphicsView::CVRQGraphicsView(QWidget* parent) : QGraphicsView(parent) {}

CVRQGraphicsView::CVRQGraphicsView(QGraphicsScene* scene, QWidget* parent) : QGraphicsView(scene, parent) {}

CVRQGraphicsView::~CVRQGraphicsView() = default;

CVRQGraphicsNode* CVRQGraphicsView::NodeAt(const QPoint& position) const {
    if (!scene()) return nullptr;
    return dynamic_cast<CVRQGraphicsNode*>(scene()->itemAt(mapToScene(position), transform()));
}

bool CVRQGraphicsView::RepostShiftAsControl(QMouseEvent* event) {
    if (event->modifiers() != Qt::ShiftModifier) return false;
    event->accept();
    QApplication::postEvent(viewport(), new QMouseEvent(event->type(), QPointF(event->localPos().toPoint()),
                                                        QPointF(event->screenPos().toPoint()), event->button(),
                                                        event->buttons(), Qt::ControlModifier));
    return true;
}

void CVRQGraphicsView::ShowMenuForNode(CVRQGraphicsNode* node, const QPoint& globalPosition) {
    if (!m_contextMenu) return;
    if (!node->isSelected()) {
        scene()->clearSelection();
        node->setSelected(true);
    }
    m_contextMenu->exec(globalPosition);
}

void CVRQGraphicsView::mousePressEvent(QMouseEvent* event) {
    if (!event) {
        m_dragSource = nullptr;
        return;
    }
    if (RepostShiftAsControl(event)) return;
    m_dragSource = nullptr;
    CVRQGraphicsNode* node = NodeAt(event->pos());
    if (!node) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    emit signalNodeSingleClicked(node, event->pos());
    if (event->buttons() == Qt::RightButton) {
        ShowMenuForNode(node, event->globalPos());
        event->accept();
        return;
    }
    if (node->isSelected()) {
        QGraphicsView::mousePressEvent(event);
        m_dragSource = node;
        return;
    }
    if (m_maximumSelection < 0) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    const int selected = scene()->selectedItems().size();
    if (selected < m_maximumSelection) {
        if (event->modifiers() == Qt::NoModifier) m_dragSource = node;
        QGraphicsView::mousePressEvent(event);
    } else if (selected == m_maximumSelection) {
        scene()->clearSelection();
        node->setSelected(true);
        m_dragSource = node;
        event->accept();
    } else {
        event->accept();
    }
}

void CVRQGraphicsView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!event || RepostShiftAsControl(event)) return;
    CVRQGraphicsNode* node = NodeAt(event->pos());
    if (!node) {
        QGraphicsView::mouseDoubleClickEvent(event);
        return;
    }
    emit signalNodeDoubleClicked(node, event->pos());
    if (event->buttons() == Qt::RightButton) {
        ShowMenuForNode(node, event->globalPos());
        event->accept();
        return;
    }
    if (!node->isSelected() && m_maximumSelection >= 0 &&
        scene()->selectedItems().size() >= m_maximumSelection) {
        event->accept();
        return;
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void CVRQGraphicsView::mouseReleaseEvent(QMouseEvent* event) {
    if (!event || RepostShiftAsControl(event)) return;
    if (event->button() == Qt::LeftButton && m_dragSource && scene() && scene()->selectedItems().size() == 1) {
        CVRQGraphicsNode* node = NodeAt(event->pos());
        if (node && node != m_dragSource) emit signalDragEvent(node);
    }
    m_dragSource = nullptr;
    QGraphicsView::mouseReleaseEvent(event);
}

void CVRQGraphicsView::contextMenuEvent(QContextMenuEvent* event) {
    if (event && scene() && m_contextMenu && !NodeAt(event->pos())) {
        const QList<QGraphicsItem*> selected = scene()->selectedItems();
        auto* node = selected.isEmpty() ? nullptr : dynamic_cast<CVRQGraphicsNode*>(selected.first());
        if (node) m_contextMenu->exec(viewport()->mapToGlobal(mapFromScene(node->scenePos())));
    }
    QGraphicsView::contextMenuEvent(event);
}

// --- the grid view -------------------------------------------------------------

namespace {

// The legend forgets itself in its view when the scene deletes it first
// (a scene deletes every item still in it).
class LegendItem : public QGraphicsPixmapItem {
public:
    LegendItem(const QPixmap& pixmap, QGraphicsPixmapItem** holder) : QGraphicsPixmapItem(pixmap), m_holder(holder) {}
    ~LegendItem() override {
        if (*m_holder == this) *m_holder = nullptr;
    }

private:
    QGraphicsPixmapItem** m_holder;
};

}  // namespace

CVRQGraphicsGridView::CVRQGraphicsGridView(QWidget* parent) : CVRQGraphicsView(parent) { Init(); }

CVRQGraphicsGridView::CVRQGraphicsGridView(QGraphicsScene* scene, QWidget* parent) : CVRQGraphicsView(scene, parent) {
    Init();
}

CVRQGraphicsGridView::~CVRQGraphicsGridView() { DeleteLegend(); }

void CVRQGraphicsGridView::Init() {
    setRenderHint(QPainter::Antialiasing);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
}

void CVRQGraphicsGridView::DeleteLegend() {
    if (!m_legend) return;
    QGraphicsPixmapItem* legend = m_legend;
    m_legend = nullptr;
    if (legend->scene()) legend->scene()->removeItem(legend);
    delete legend;
}

void CVRQGraphicsGridView::SetLegend(const QImage& legend) {
    if (!scene()) return;
    DeleteLegend();
    m_legend = new LegendItem(QPixmap::fromImage(legend), &m_legend);
    m_legend->setFlags(QGraphicsItem::ItemIgnoresTransformations | QGraphicsItem::ItemClipsToShape);
    m_legend->setZValue(100);
    scene()->addItem(m_legend);
}

void CVRQGraphicsGridView::HideLegend() {
    if (m_legend) m_legend->setVisible(false);
    viewport()->update();
}

void CVRQGraphicsGridView::ShowLegend() {
    if (m_legend) m_legend->setVisible(true);
    viewport()->update();
}

void CVRQGraphicsGridView::DoLayout() {
    if (auto* model = qobject_cast<CVRQGraphicsGridModel*>(scene())) model->DoLayout();
}

void CVRQPaintRowStripes(QPainter* painter, int left, int width, double rowHeight, double bottom,
                         const QColor& first, const QColor& second) {
    if (bottom < 25 || !(rowHeight > 0)) return;
    double y = 25;
    bool useFirst = true;
    do {
        painter->fillRect(QRect(left, static_cast<int>(y - 20), width, static_cast<int>(rowHeight)),
                          useFirst ? first : second);
        y += rowHeight;
        useFirst = !useFirst;
    } while (static_cast<int>(y) <= bottom);
}

void CVRQGraphicsGridView::drawBackground(QPainter* painter, const QRectF& rect) {
    QGraphicsView::drawBackground(painter, rect);
    auto* model = qobject_cast<CVRQGraphicsGridModel*>(scene());
    if (!m_stripes || !model) return;
    double height = rect.height();
    if (horizontalScrollBar() && horizontalScrollBar()->isVisible()) height += horizontalScrollBar()->height();
    painter->save();
    painter->setPen(Qt::transparent);
    CVRQPaintRowStripes(painter, static_cast<int>(rect.left()), static_cast<int>(rect.width()),
                        model->GetRowHeight(), rect.top() + height, m_firstStripeColor, m_secondStripeColor);
    painter->restore();
}

void CVRQGraphicsGridView::paintEvent(QPaintEvent* event) {
    if (m_legend) {
        const QPixmap pixmap = m_legend->pixmap();
        m_legend->setPos(mapToScene(QPoint(viewport()->width() - pixmap.width(),
                                           viewport()->height() - pixmap.height())));
    }
    QPaintEvent whole(event->rect().adjusted(-1000, -1000, 1000, 1000));
    QGraphicsView::paintEvent(&whole);
    QPainter painter(viewport());
    painter.setPen(QColor(0xc0, 0xc0, 0xc2));
    const int w = width() - 1;
    const int h = height() - 1;
    if (!horizontalScrollBar() || !horizontalScrollBar()->isVisible()) painter.drawLine(0, h, w, h);
    if (!verticalScrollBar() || !verticalScrollBar()->isVisible()) painter.drawLine(w, 0, w, h);
}
