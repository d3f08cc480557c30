#include "gui/options/MOXDesktopServices.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariantMap>

namespace {

QString& Root() {
    static QString root;
    return root;
}

const char* const kServices[] = {"Add", "Check In", "Check Out", "Get", "Undo Check Out"};
const char kStatusKey[] = "NSServicesStatus";
const char kContextMenu[] = "enabled_context_menu";
const char kServicesMenu[] = "enabled_services_menu";

QString ServiceKey(const char* service) {
    return QStringLiteral("com.corvane.TavrinMOX.TavrinMOXFinderServices - Tavrin MOX/") +
           QString::fromLatin1(service) + QStringLiteral(" - ServiceRequest");
}

QString ProgramPath() {
    return Root() + QStringLiteral("/Library/Services/TavrinMOXFinderServices.app");
}

QString StatusFilePath() {
    const QString home = Root().isEmpty() ? QDir::homePath() : Root();
    return home + QStringLiteral("/Library/Preferences/pbs.plist");
}

}  // namespace

namespace MOXDesktopServices {

void SetRootFolder(const QString& folder) { Root() = folder; }

bool IsInstalled() { return QFileInfo::exists(ProgramPath()); }

bool ReadEnabled() {
    QSettings file(StatusFilePath(), QSettings::NativeFormat);
    const QVariantMap status = file.value(QLatin1String(kStatusKey)).toMap();
    for (const char* service : kServices) {
        const QString key = ServiceKey(service);
        if (!status.contains(key)) return true;
        const QVariantMap entry = status.value(key).toMap();
        if (!entry.contains(QLatin1String(kContextMenu)) && !entry.contains(QLatin1String(kServicesMenu))) return true;
    }
    return false;
}

bool WriteEnabled(bool enabled, QString& error) {
    const QString path = StatusFilePath();
    QSettings file(path, QSettings::NativeFormat);
    if (file.status() != QSettings::NoError) {
        error = QStringLiteral("The services status file \"%1\" could not be read.").arg(path);
        return false;
    }
    QVariantMap status = file.value(QLatin1String(kStatusKey)).toMap();
    for (const char* service : kServices) {
        const QString key = ServiceKey(service);
        if (enabled && !status.contains(key)) continue;
        QVariantMap entry = status.value(key).toMap();
        if (enabled) {
            entry.remove(QLatin1String(kContextMenu));
            entry.remove(QLatin1String(kServicesMenu));
        } else {
            entry.insert(QLatin1String(kContextMenu), 0);
            entry.insert(QLatin1String(kServicesMenu), 0);
        }
        status.insert(key, entry);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    file.setValue(QLatin1String(kStatusKey), status);
    file.sync();
    if (file.status() != QSettings::NoError) {
        error = QStringLiteral("The services status file \"%1\" could not be written.").arg(path);
        return false;
    }
    return true;
}

}  // namespace MOXDesktopServices
