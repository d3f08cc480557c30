#include "gui/options/MOXDesktopServices.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSysInfo>
#include <QVariantMap>

namespace {

QString& Root() {
    static QString root;
    return root;
}

// -1: the system decides; 0 or 1: a test chose.
int& OlderChoice() {
    static int choice = -1;
    return choice;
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

QString Home() { return Root().isEmpty() ? QDir::homePath() : Root(); }

QString StatusFilePath() { return Home() + QStringLiteral("/Library/Preferences/pbs.plist"); }

// Older systems: the contextual menu plug-in and its preference domain
// (current user, current host).
const char kPluginKey[] = "pluginEnabled";

QString PluginPath() { return Root() + QStringLiteral("/Library/Contextual Menu Items/TavrinCMPlugin.plugin"); }

QString PluginDomainPath() {
    return Home() + QStringLiteral("/Library/Preferences/ByHost/com.corvane.TavrinCMPlugin.plist");
}

bool WritePluginPreference(bool enabled, QString& error) {
    const QString path = PluginDomainPath();
    QSettings file(path, QSettings::NativeFormat);
    if (file.status() != QSettings::NoError) {
        error = QStringLiteral("The plug-in preferences \"%1\" could not be read.").arg(path);
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    file.setValue(QLatin1String(kPluginKey), enabled);
    file.sync();
    if (file.status() != QSettings::NoError) {
        error = QStringLiteral("The plug-in preferences \"%1\" could not be written.").arg(path);
        return false;
    }
    return true;
}

}  // namespace

namespace MOXDesktopServices {

void SetRootFolder(const QString& folder) { Root() = folder; }

bool IsOlderSystem() {
    if (OlderChoice() >= 0) return OlderChoice() == 1;
#ifdef Q_OS_MACOS
    return QSysInfo::macVersion() <= QSysInfo::MV_10_5;
#else
    return false;
#endif
}

void SetOlderSystemForTests(bool older) { OlderChoice() = older ? 1 : 0; }
void ResetOlderSystem() { OlderChoice() = -1; }

bool IsInstalled() { return QFileInfo::exists(IsOlderSystem() ? PluginPath() : ProgramPath()); }

bool ReadEnabled() {
    if (IsOlderSystem()) {
        QSettings file(PluginDomainPath(), QSettings::NativeFormat);
        if (file.contains(QLatin1String(kPluginKey))) return file.value(QLatin1String(kPluginKey)).toBool();
        // A plug-in without its preference counts as on, and says so.
        QString ignored;
        WritePluginPreference(true, ignored);
        return true;
    }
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
    if (IsOlderSystem()) return WritePluginPreference(enabled, error);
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
