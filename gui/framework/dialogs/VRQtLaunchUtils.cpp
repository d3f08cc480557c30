#include "gui/framework/dialogs/VRQtLaunchUtils.h"

#include "gui/framework/coreqt/CZQStringQt.h"
#include "platform/qt/QtDesktopHandler.h"

bool VRLaunchAssociatedApplication(const CZQString& target, CZQString* error) {
    QString reason;
    const bool started = QtOpenWithDesktopHandler(ToQString(target), &reason);
    if (!started && error) *error = CZQStringFromQString(reason);
    return started;
}
