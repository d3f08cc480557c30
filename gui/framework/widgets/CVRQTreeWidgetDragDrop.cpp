// Reordering the tree widget's top-level items by drag and drop inside the
// widget: a 2-pixel black line shows where the item lands, the view scrolls
// near its edges, and each move is reported as ItemMovedByDragAndDrop.
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>

#include "gui/framework/widgets/CVRQTreeWidget.h"

namespace {

const int kAutoScrollZone = 16;

}  // namespace

void CVRQTreeWidget::SetAllowDragAndDropReordering(bool on) {
    m_reorderingAllowed = on;
    setDragEnabled(on);
    setAcceptDrops(on);
    viewport()->setAcceptDrops(on);
    setDropIndicatorShown(false);
}

bool CVRQTreeWidget::IsDragFromThisCtrl(QDropEvent* event) const { return event && event->source() == this; }

QRect CVRQTreeWidget::GetAcceptableDropRect() const {
    int width = 0;
    for (int section = 0; section < header()->count(); ++section) width += header()->sectionSize(section);
    return QRect(0, 0, std::min(width, viewport()->width()), viewport()->height());
}

QRect CVRQTreeWidget::GetItemRect(QTreeWidgetItem* item) const {
    if (!item) return QRect();
    QRect rect = visualItemRect(item);
    int width = 0;
    for (int section = 0; section < header()->count(); ++section) width += header()->sectionSize(section);
    rect.setRight(rect.left() + width);
    return rect;
}

int CVRQTreeWidget::DetermineDropLocation(QPoint pos) const {
    QTreeWidgetItem* item = itemAt(pos);
    if (item && item == m_dragItem) return -1;
    if (!item) return topLevelItemCount();
    const QRect rect = visualItemRect(item);
    const int half = (rect.bottom() - rect.top() + 1) / 2;
    return indexOfTopLevelItem(item) + (pos.y() - rect.top() > half ? 1 : 0);
}

bool CVRQTreeWidget::MyShouldAutoScroll(const QPoint& pos) const {
    if (!hasAutoScroll()) return false;
    const QRect area = viewport()->visibleRegion().boundingRect();
    return pos.y() - area.top() < kAutoScrollZone || area.bottom() - pos.y() < kAutoScrollZone ||
           pos.x() - area.left() < kAutoScrollZone || area.right() - pos.x() < kAutoScrollZone;
}

void CVRQTreeWidget::startDrag(Qt::DropActions actions) {
    if (m_reorderingAllowed) {
        DnDReorderStartDrag(actions);
    } else {
        QTreeWidget::startDrag(actions);
    }
}

void CVRQTreeWidget::dragEnterEvent(QDragEnterEvent* e) {
    if (m_reorderingAllowed) {
        DnDReorderDragEnterEvent(e);
    } else {
        QTreeWidget::dragEnterEvent(e);
    }
}

void CVRQTreeWidget::dragMoveEvent(QDragMoveEvent* e) {
    if (m_reorderingAllowed) {
        DnDReorderDragMoveEvent(e);
    } else {
        QTreeWidget::dragMoveEvent(e);
    }
}

void CVRQTreeWidget::dragLeaveEvent(QDragLeaveEvent* e) {
    if (m_reorderingAllowed) {
        DnDReorderDragLeaveEvent(e);
    } else {
        QTreeWidget::dragLeaveEvent(e);
    }
}

void CVRQTreeWidget::dropEvent(QDropEvent* e) {
    if (m_reorderingAllowed) {
        DnDReorderDropEvent(e);
    } else {
        QTreeWidget::dropEvent(e);
    }
}

void CVRQTreeWidget::paintEvent(QPaintEvent* e) {
    QTreeWidget::paintEvent(e);
    if (!m_reorderingAllowed || !m_dragItem || !m_dropIndicator.isValid()) return;
    QPainter painter(viewport());
    painter.fillRect(m_dropIndicator, Qt::black);
}

void CVRQTreeWidget::DnDReorderStartDrag(Qt::DropActions) {
    if (selectionMode() != SingleSelection || !selectionModel()) return;
    const QItemSelection selection = selectionModel()->selection();
    if (selection.size() != 1 || selection.first().height() != 1) return;
    const QModelIndex top = selection.first().topLeft();
    if (top.isValid()) m_dragItem = itemFromIndex(top);
    if (!m_dragItem) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(QModelIndexList{QModelIndex()}));
    drag->exec(Qt::MoveAction);
}

void CVRQTreeWidget::DnDReorderDragEnterEvent(QDragEnterEvent* e) {
    if (!e) return;
    if (IsDragFromThisCtrl(e)) {
        e->accept();
        setState(DraggingState);
    } else {
        e->ignore();
    }
}

void CVRQTreeWidget::DnDReorderDragMoveEvent(QDragMoveEvent* e) {
    if (!e) return;
    e->ignore();
    if (IsDragFromThisCtrl(e)) {
        const QRect old = m_dropIndicator;
        if (GetAcceptableDropRect().contains(e->pos())) {
            e->accept();
            const int location = DetermineDropLocation(e->pos());
            if (location == -1) {
                m_dropIndicator = QRect();
            } else if (location < topLevelItemCount()) {
                const QRect item = GetItemRect(topLevelItem(location));
                m_dropIndicator = QRect(QPoint(item.left(), item.top() - 1), QPoint(item.right(), item.top()));
            } else {
                const QRect item = GetItemRect(topLevelItem(topLevelItemCount() - 1));
                m_dropIndicator = QRect(QPoint(item.left(), item.bottom() - 1), QPoint(item.right(), item.bottom()));
            }
            if (old.isValid()) viewport()->update(old);
            if (m_dropIndicator.isValid()) viewport()->update(m_dropIndicator);
        } else if (old.isValid()) {
            m_dropIndicator = QRect();
            viewport()->update(old);
        }
    }
    if (MyShouldAutoScroll(e->pos())) startAutoScroll();
}

void CVRQTreeWidget::DnDReorderDragLeaveEvent(QDragLeaveEvent* e) {
    if (e) e->accept();
    setState(NoState);
    if (m_dropIndicator.isValid()) {
        viewport()->update(m_dropIndicator);
        m_dropIndicator = QRect();
    }
}

void CVRQTreeWidget::DnDReorderDropEvent(QDropEvent* e) {
    if (!e || !m_dragItem || !IsDragFromThisCtrl(e)) return;
    QModelIndex target;
    if (viewport()->rect().contains(e->pos())) {
        target = indexAt(e->pos());
        if (!target.isValid()) target = rootIndex();
    }
    const bool actionOk =
        e->proposedAction() == Qt::MoveAction || model()->supportedDropActions().testFlag(e->proposedAction());
    int from = -1, to = -1;
    bool unchanged = false;
    if (actionOk) {
        const bool dropsOnTarget =
            target.isValid() && (model()->flags(target).testFlag(Qt::ItemIsDropEnabled) ||
                                 model()->flags(target.parent()).testFlag(Qt::ItemIsDropEnabled));
        if (dropsOnTarget) {
            stopAutoScroll();
            setState(NoState);
            from = indexOfTopLevelItem(m_dragItem);
            to = DetermineDropLocation(e->pos());
            if (to == -1 || to == from) {
                unchanged = true;
                if (to == from) viewport()->update(m_dropIndicator);
            } else if (from >= 0 && to >= 0) {
                MoveItemForDragAndDrop(from, to, m_dragItem);
            }
        } else {
            from = indexOfTopLevelItem(m_dragItem);
            to = topLevelItemCount();
            if (from >= 0 && to >= 0) {
                const bool blocked = blockSignals(true);
                QTreeWidgetItem* taken = takeTopLevelItem(from);
                blockSignals(blocked);
                if (taken) insertTopLevelItem(to - 1, taken);
            }
        }
        e->acceptProposedAction();
        if (!unchanged) {
            QTreeWidgetItem* moved = m_dragItem;
            SelectItem(moved, false);
            emit ItemMovedByDragAndDrop(from, to, moved);
        }
    }
    m_dragItem = nullptr;
    m_dropIndicator = QRect();
}
