// The properties opener the rollback results' Info test runs against, kept
// apart: the opener's header and the rollback result records cannot share a
// file.
#include <QStringList>

#include "gui/framework/dialogs/MOXOperationOptionControls.h"

// Records each request (the item's kind and whether the dialog may end the
// session) and, with logOff, ends it; a null list takes the stand-in away.
void MOXRollbackTestPropertiesStandIn(QStringList* asked, bool logOff) {
    if (!asked) {
        MOXOpeners::Install<CMOXPropertiesOpener>(nullptr);
        return;
    }
    MOXOpeners::Install<CMOXPropertiesOpener>([asked, logOff](const CMOXPropertiesRequest& request) {
        *asked << (request.repository ? "repository" : "file") << (request.forceLogoff ? "may log off" : "");
        if (request.forceLogoff && logOff) *request.forceLogoff = true;
        return false;
    });
}
