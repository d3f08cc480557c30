/*
 * Searches the host name for two product names, ignoring case, and asks CConnectionContext about
 * the IntelliJ family only when neither is found.
 */
#include "integration/jni/SwingHosts.h"

#include <QString>

#include "foundation/text/CZQString.h"
#include "integration/core/CConnectionContext.h"

namespace tmoxjni {

bool IsSwingHostName(const CZQString& callerName) {
    const QString name = QString::fromUtf8(callerName.GetSafeStringPtr(), static_cast<int>(callerName.GetLength()));
    return name.contains(QLatin1String("Netbeans"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("Oracle JDeveloper"), Qt::CaseInsensitive) ||
           CConnectionContext::IsCallerIDEA_static(callerName);
}

}  // namespace tmoxjni
