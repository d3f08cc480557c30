#include "gui/framework/dialogs/CVRChangeCursor.h"

#include <QCursor>
#include <QGuiApplication>

CVRChangeCursor::CVRChangeCursor(Qt::CursorShape shape) { SetOverrideCursor(shape); }

CVRChangeCursor::~CVRChangeCursor() {
    for (; m_count > 0; --m_count) QGuiApplication::restoreOverrideCursor();
}

void CVRChangeCursor::SetOverrideCursor(Qt::CursorShape shape) {
    QGuiApplication::setOverrideCursor(QCursor(shape));
    ++m_count;
}

void CVRChangeCursor::UnsetOverrideCursor() {
    if (m_count <= 0) return;
    QGuiApplication::restoreOverrideCursor();
    --m_count;
}
