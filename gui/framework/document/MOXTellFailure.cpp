#include "gui/framework/document/MOXTellFailure.h"

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/MOXMainWindowHost.h"

namespace {

// The status bar and the activity log of the main window, when there is one,
// for a failure that the box `boxed` showed or held back.
bool LogAndShow(CMOXClientDoc* doc, bool boxed, const CZQString& text, const CMOXResult& result, unsigned options) {
    auto* host = dynamic_cast<MOXMainWindowHost*>(doc);
    if (!host || MOXFailureIsSilent(result, options)) return boxed;
    if (!boxed) host->showToolTip(ToQString(text));
    host->AddActivityLogLine(text);
    host->AddActivityLogBlankLine();
    return boxed;
}

}  // namespace

bool MOXTellFailure(CMOXClientDoc* doc, QWidget* parent, const CZQString& prefix, const CMOXResult& result,
                    QPixmap* windowIcon, unsigned options) {
    const bool boxed = MOXShowFailure(parent, prefix, result, windowIcon, options);
    return LogAndShow(doc, boxed, MOXFailureText(prefix, result), result, options);
}

bool MOXTellServerOutage(CMOXClientDoc* doc, QWidget* parent, const CMOXResult& result) {
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (result.Ok() || result.Cancelled() || !comms || !comms->IsOutOfReach()) return false;
    // A request that found no connection to go on (the one it had was lost)
    // fails with a status of its own: it is the same outage.
    CMOXResult outage = result;
    if (!CMOXServerOutage::IsOutOfReach(outage.status)) outage = CMOXResult::Of(CMOXCommsStatus::kConnectionLost);
    MOXTellFailure(doc, parent, CZQString(), outage);
    return true;
}

bool MOXTellFailureText(CMOXClientDoc* doc, QWidget* parent, const CZQString& text, const CMOXResult& result,
                        QMessageBox::Icon icon, QPixmap* windowIcon, unsigned options) {
    const bool boxed = MOXShowFailureText(parent, text, result, icon, windowIcon);
    return LogAndShow(doc, boxed, text, result, options);
}

bool MOXTellStatusFailure(CMOXClientDoc* doc, QWidget* parent, const CZQString& prefix, const CMOXResult& result,
                          QPixmap* windowIcon, unsigned options) {
    const bool boxed = MOXShowStatusFailure(parent, prefix, result, windowIcon, options);
    return LogAndShow(doc, boxed, MOXStatusFailureText(prefix, result), result, options);
}
