#include "gui/framework/document/CMOXApplication.h"

#include <QDir>
#include <QKeyEvent>

#include "gui/framework/coreqt/CZQStringQt.h"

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

void CMOXApplication::GetApplicationDirectory(CZQString& folder) {
    QString path = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    const int bundle = path.indexOf(QLatin1String(".app"));
    if (bundle >= 0) path.truncate(qMax(0, path.lastIndexOf(QLatin1Char('/'), bundle)));
    Assign(folder, path);
}
