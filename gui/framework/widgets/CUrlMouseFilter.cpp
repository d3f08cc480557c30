/*
 * Any button's press counts; a double-click's second press arrives as MouseButtonDblClick and
 * passes.
 */
#include "gui/framework/widgets/CUrlMouseFilter.h"

#include <QEvent>

bool CUrlMouseFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        emit signalURLClicked();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
