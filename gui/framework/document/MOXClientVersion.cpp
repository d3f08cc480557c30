#include "gui/framework/document/MOXClientVersion.h"

#include <QStringList>

#ifndef TMOX_CLIENT_VERSION
#define TMOX_CLIENT_VERSION "0.0.0"
#endif

namespace {

constexpr int kBuildNumber = 1;
const char kPlatform[] = " (Linux/x86-64)";

}  // namespace

QString MOXClientVersionNumber() {
    QStringList parts = QString::fromLatin1(TMOX_CLIENT_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 3) parts << QStringLiteral("0");
    return parts.mid(0, 3).join(QLatin1Char('.'));
}

int MOXClientBuildNumber() { return kBuildNumber; }

QString MOXClientVersionText() {
    return MOXClientVersionNumber() + QStringLiteral(" Build ") +
           QStringLiteral("%1").arg(MOXClientBuildNumber(), 2, 10, QLatin1Char('0')) + QLatin1String(kPlatform);
}
