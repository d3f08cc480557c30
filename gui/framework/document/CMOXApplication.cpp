#include "gui/framework/document/CMOXApplication.h"

#include <QKeyEvent>

CMOXApplication* moxApp = nullptr;

CMOXApplication::CMOXApplication(int& argc, char** argv) : QApplication(argc, argv) { moxApp = this; }

CMOXApplication::~CMOXApplication() {
    if (moxApp == this) moxApp = nullptr;
}

bool CMOXApplication::notify(QObject* receiver, QEvent* event) {
    if (event && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const bool press = event->type() == QEvent::KeyPress;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Shift) m_shiftHeld = press;
        if (key == Qt::Key_Control) m_controlHeld = press;
    }
    return QApplication::notify(receiver, event);
}

void CMOXApplication::ResetKeyState() {
    m_controlHeld = false;
    m_shiftHeld = false;
}
