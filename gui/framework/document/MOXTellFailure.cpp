#include "gui/framework/document/MOXTellFailure.h"

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/MOXMainWindowHost.h"

bool MOXTellFailure(CMOXClientDoc* doc, QWidget* parent, const CZQString& prefix, const CMOXResult& result,
                    QPixmap* windowIcon) {
    const bool boxed = MOXShowFailure(parent, prefix, result, windowIcon);
    auto* host = dynamic_cast<MOXMainWindowHost*>(doc);
    if (!host || MOXFailureIsSilent(result)) return boxed;
    const CZQString text = MOXFailureText(prefix, result);
    if (!boxed) host->showToolTip(ToQString(text));
    host->AddActivityLogLine(text);
    host->AddActivityLogBlankLine();
    return boxed;
}
