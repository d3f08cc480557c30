/*
 * Each focus handler lets QTextEdit finish its own work first, then emits the signal.
 */
#include "gui/framework/widgets/CMOXActivityLog.h"

void CMOXActivityLog::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    emit signalGainedFocus();
}

void CMOXActivityLog::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    emit signalLostFocus();
}
