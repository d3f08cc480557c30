// Loaded by the stand-in Java host before the integration library: once the
// hosted Qt application exists, every dialog shown is closed as the user's
// Escape would (message boxes too), and its title printed, so that a run
// that would wait for a user never hangs and the test sees what was asked.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>
#include <QObject>

#include <cstdio>

namespace {

class Closer : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched)) {
                std::printf("DIALOG %s\n", dialog->windowTitle().toUtf8().constData());
                std::fflush(stdout);
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            }
        return false;
    }
};

void Install() { QCoreApplication::instance()->installEventFilter(new Closer); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
