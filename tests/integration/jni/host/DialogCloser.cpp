// Loaded by the stand-in Java host before the integration library: once the
// hosted Qt application exists, every dialog shown is closed as the user's
// Escape would (message boxes too), and its title printed, so that a run
// that would wait for a user never hangs and the test sees what was asked;
// a progress dialog waits for no answer and is left alone.
// The application runs on a thread of the library's own, so the dialogs
// are looked for from a timer of that thread rather than through an event
// filter, which sees only the process's first Qt thread.
#include <QApplication>
#include <QDialog>
#include <QMetaObject>
#include <QPixmap>
#include <QProgressDialog>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

void CloseShownDialogs() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        // Modal dialogs wait for an answer; progress windows do not, modal
        // or not: their Escape is the user's Stop, which a run shown long
        // enough (a loaded machine, a slow server) would take for the user's.
        if (!dialog || !dialog->isVisible() || dialog->windowModality() == Qt::NonModal ||
            qobject_cast<QProgressDialog*>(dialog) || dialog->property("tmoxCloserAnswered").toBool())
            continue;
        // Answered at the tick after the one that found it, once it has
        // laid itself out.
        if (!dialog->property("tmoxCloserSeen").toBool()) {
            dialog->setProperty("tmoxCloserSeen", true);
            continue;
        }
        dialog->setProperty("tmoxCloserAnswered", true);
        std::printf("DIALOG %s\n", dialog->windowTitle().toUtf8().constData());
        std::fflush(stdout);
        // A picture of each dialog, for a person to look at, when asked for.
        if (const char* shots = std::getenv("TMOX_DIALOG_SHOTS"))
            dialog->grab().save(QString::fromUtf8(shots) + QLatin1Char('/') + dialog->windowTitle() +
                                QStringLiteral(".png"));
        dialog->reject();
    }
}

void Install() {
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, &CloseShownDialogs);
    timer->start(20);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
