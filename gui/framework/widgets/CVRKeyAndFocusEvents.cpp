/*
 * Both filters emit first and then return the base result, false, so connected slots run before
 * the watched widget handles the event. A held Return key emits again on each auto-repeat.
 */
#include "gui/framework/widgets/CVRKeyAndFocusEvents.h"

#include <QEvent>
#include <QKeyEvent>

bool CVREnterKeyEvent::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) emit signalEnterKeyPressed();
    }
    return QObject::eventFilter(watched, event);
}

bool CVRFocusEvent::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) emit signalFocusOut();
    else if (event->type() == QEvent::FocusIn) emit signalFocusIn();
    return QObject::eventFilter(watched, event);
}
