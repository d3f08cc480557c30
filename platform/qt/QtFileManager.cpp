#include "platform/qt/QtFileManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QUrl>

#include "platform/qt/QtDesktopHandler.h"

namespace {

const char kService[] = "org.freedesktop.FileManager1";
const char kPath[] = "/org/freedesktop/FileManager1";

bool& BusEnabled() {
    static bool enabled = true;
    return enabled;
}

// The files handed to the file manager's ShowItems; false when the session
// bus or the service is missing.
bool ShowItems(const QStringList& files) {
    // Without a session bus's address Qt would try to start one.
    if (!BusEnabled() || files.isEmpty() || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    if (!bus.interface()->isServiceRegistered(QString::fromLatin1(kService)).value()) return false;
    QStringList uris;
    for (const QString& file : files) uris << QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kService), QStringLiteral("ShowItems"));
    call << uris << QString();
    // No reply is awaited: the file manager may take its time to start.
    return bus.send(call);
}

}  // namespace

void QtSetFileManagerBusEnabled(bool enabled) { BusEnabled() = enabled; }

bool QtRevealInFileManager(const QString& folder, const QStringList& files, QString* error) {
    if (error) error->clear();
    if (ShowItems(files) || QtOpenWithDesktopHandler(folder, nullptr)) return true;
    if (error)
        *error = QStringLiteral("No file manager could be started (the desktop's handler \"") +
                 QtDesktopHandlerProgram() + QStringLiteral("\" could not be run).");
    return false;
}
