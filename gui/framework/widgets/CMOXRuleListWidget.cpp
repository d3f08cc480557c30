/*
 * Turns Return, Enter and Space on the current rule into check-state changes or an activation
 * signal, and leaves other keys to QListWidget.
 */
#include "gui/framework/widgets/CMOXRuleListWidget.h"

#include <QKeyEvent>

void CMOXRuleListWidget::keyPressEvent(QKeyEvent* event) {
    if (!event) return QListWidget::keyPressEvent(event);
    QListWidgetItem* item = currentItem();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A partially checked rule counts as on here, while Space makes it fully checked.
        if (item && item->checkState() != Qt::Unchecked)
            emit signalRuleItemActivated(item);
        else if (item)
            item->setCheckState(Qt::Checked);
        return event->accept();
    case Qt::Key_Space:
        if (item) item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return event->accept();
    default: QListWidget::keyPressEvent(event);
    }
}
