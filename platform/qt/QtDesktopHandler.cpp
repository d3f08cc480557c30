#include "platform/qt/QtDesktopHandler.h"

#include <QProcess>

namespace {

QString& StandInProgram() {
    static QString program;
    return program;
}

}  // namespace

QStringList QtDesktopHandlerArguments(const QString& target) {
    return {target.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + target : target};
}

void QtSetDesktopHandlerProgram(const QString& program) { StandInProgram() = program; }

QString QtDesktopHandlerProgram() {
    return StandInProgram().isEmpty() ? QStringLiteral("xdg-open") : StandInProgram();
}

bool QtOpenWithDesktopHandler(const QString& target, QString* error) {
    if (error) error->clear();
    if (target.isEmpty()) return false;
    QProcess handler;
    handler.setProgram(QtDesktopHandlerProgram());
    handler.setArguments(QtDesktopHandlerArguments(target));
    handler.setStandardInputFile(QProcess::nullDevice());
    // Qt tells no reason when a detached start fails ("Unknown error"), so
    // the caller's own text is shown.
    return handler.startDetached();
}
