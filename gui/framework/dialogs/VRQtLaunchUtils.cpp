#include "gui/framework/dialogs/VRQtLaunchUtils.h"

#include <syslog.h>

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
