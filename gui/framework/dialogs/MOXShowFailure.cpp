#include "gui/framework/dialogs/MOXShowFailure.h"

#include "gui/framework/dialogs/CVRMessageBox.h"
#include "records/MOXCmdStatus.h"

bool MOXFailureIsSilent(const CMOXResult& result) {
    if (result.listed) return true;
    switch (result.status) {
        case kCmdStatusOK:
        case kCmdStatusCancelled:
        case kCmdStatusNotLoggedIn:            // the session ended: the caller logs off
        case kCmdStatusSelectionPartlyFailed:  // each failure was listed as it came
            return true;
        default:
            return false;
    }
}

bool MOXShowFailure(QWidget* parent, const CZQString& prefix, const CMOXResult& result, QPixmap* windowIcon) {
    if (MOXFailureIsSilent(result)) return false;
    VRMessageIfErrorBox(result.status, prefix, parent, windowIcon, &result.text);
    return true;
}
