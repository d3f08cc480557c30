// Loaded by the stand-in Java host before the integration library: once the
// hosted Qt application exists, every dialog shown is closed as the user's
// Escape would (message boxes too), and its title printed, so that a run
// that would wait for a user never hangs and the test sees what was asked;
// a progress dialog waits for no answer and is left alone.
// The application runs on a thread of the library's own, so the dialogs
// are looked for from a timer of that thread (the tests' modal driver)
// rather than through an event filter, which sees only the process's first
// Qt thread.
#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "support/qt/ModalSteps.h"

namespace {

// Each modal window, once it has laid itself out (at the next turn of the
// event loop, after the layout its showing asked for): its title
// printed, its picture kept when asked for, and closed as by Escape. The
// driver gives it no progress window: their Escape is the user's Stop, which
// a run shown long enough (a loaded machine, a slow server) would take for
// the user's.
bool CloseAsEscapeWould(QWidget* modal) {
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (!dialog) return false;
    tmoxqtest::ActFromTheEventLoop(
        dialog,
        [dialog]() {
            std::printf("DIALOG %s\n", dialog->windowTitle().toUtf8().constData());
            std::fflush(stdout);
            // A picture of each dialog, for a person to look at, when asked for.
            if (const char* shots = std::getenv("TMOX_DIALOG_SHOTS"))
                dialog->grab().save(QString::fromUtf8(shots) + QLatin1Char('/') + dialog->windowTitle() +
                                    QStringLiteral(".png"));
            dialog->reject();
        });
    return true;
}

// The tests' modal driver, answering so from a timer of the application's
// own thread; never deleted (it serves the application to its end).
void Install() {
    auto* driver = new tmoxqtest::Driver({});
    driver->Otherwise(&CloseAsEscapeWould);
    driver->Start();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
