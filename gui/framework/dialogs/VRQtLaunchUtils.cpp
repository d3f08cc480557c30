#include "gui/framework/dialogs/VRQtLaunchUtils.h"

#include <sys/stat.h>
#include <syslog.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "platform/qt/QtDesktopHandler.h"

bool VRLaunchAssociatedApplication(const CZQString& target, CZQString* error) {
    QString reason;
    const bool started = QtOpenWithDesktopHandler(ToQString(target), &reason);
    if (!started && error) *error = CZQStringFromQString(reason);
    return started;
}

bool VRLaunchApplicationWithDocuments(const CZQString& application, const CZQString&, const CZQString&,
                                      const CZQString&) {
    syslog(LOG_WARNING, "Cannot open the application bundle %s: not available on this platform",
           application.GetSafeStringPtr());
    return false;
}

namespace {

// The CFBundleExecutable value of the bundle's property list, or empty.
QString BundleExecutableName(const QString& bundle) {
    QFile plist(bundle + QStringLiteral("/Contents/Info.plist"));
    if (!plist.open(QIODevice::ReadOnly) || plist.size() > (1 << 20)) return QString();
    const QString text = QString::fromUtf8(plist.readAll());
    static const QRegularExpression key(
        QStringLiteral("<key>\\s*CFBundleExecutable\\s*</key>\\s*<string>([^<]*)</string>"));
    const QRegularExpressionMatch match = key.match(text);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

}  // namespace

bool launchAppBundleWithNSTask(const char* bundlePath) {
    if (!bundlePath) return false;
    QString bundle = QString::fromUtf8(bundlePath);
    while (bundle.size() > 1 && bundle.endsWith(QLatin1Char('/'))) bundle.chop(1);
    QString name = BundleExecutableName(bundle);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        name = QFileInfo(bundle).completeBaseName();
    const QString program = bundle + QStringLiteral("/Contents/MacOS/") + name;
    struct stat info;
    const QByteArray local = QFile::encodeName(program);
    if (::lstat(local.constData(), &info) != 0 || !S_ISREG(info.st_mode) || !(info.st_mode & S_IXUSR)) return false;
    return QProcess::startDetached(program, QStringList(), bundle);
}
