/*
 * Joins the version and build numbers, fixed at compile time, into the displayed text.
 */
#include "gui/framework/document/MOXClientVersion.h"

#include <QStringList>

#include "platform/TmoxVersion.h"

namespace {

const char kPlatform[] = " (Linux/x86-64)";

}  // namespace

QString MOXClientVersionNumber() { return QStringLiteral(TMOX_VERSION_NUMBER); }

int MOXClientBuildNumber() { return TMOX_BUILD_NUMBER; }

QString MOXClientVersionText() {
    // Two digits are a minimum: build 7 gives "07", build 123 stays "123".
    return MOXClientVersionNumber() + QStringLiteral(" Build ") +
           QStringLiteral("%1").arg(MOXClientBuildNumber(), 2, 10, QLatin1Char('0')) + QLatin1String(kPlatform);
}
