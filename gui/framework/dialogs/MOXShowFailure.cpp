#include "gui/framework/dialogs/MOXShowFailure.h"

#include <QLabel>

#include "gui/framework/coreqt/CZQStringQt.h"

#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "records/MOXCmdStatus.h"

bool MOXFailureIsSilent(const CMOXResult& result, unsigned alsoTell) {
    if (result.listed) return true;
    switch (result.status) {
        case kCmdStatusOK:
        case kCmdStatusCancelled:
            return true;
        case kCmdStatusNotLoggedIn:  // the session ended: the caller logs off
            return !(alsoTell & kMOXTellSessionEnded);
        case kCmdStatusSelectionPartlyFailed:  // each failure was listed as it came
            return !(alsoTell & kMOXTellPartlyFailed);
        default:
            return false;
    }
}

bool MOXShowFailure(QWidget* parent, const CZQString& prefix, const CMOXResult& result, QPixmap* windowIcon,
                    unsigned alsoTell) {
    if (MOXFailureIsSilent(result, alsoTell)) return false;
    // One box per outage: the status bar tells the rest of it.
    if (!CMOXServerOutage::Instance().ShouldTell(result.status)) return false;
    VRMessageIfErrorBox(result.status, prefix, parent, windowIcon, &result.text);
    return true;
}

CZQString MOXFailureText(const CZQString& prefix, const CMOXResult& result) {
    return VRErrorText(result.status, prefix, &result.text);
}

QLabel* MOXMakeFailureLine(QWidget* parent) {
    auto* line = new QLabel(parent);
    line->setObjectName(QStringLiteral("m_labelFailure"));
    line->setWordWrap(true);
    line->setTextFormat(Qt::PlainText);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->hide();
    return line;
}

void MOXTellFailureInLine(QLabel* line, const CZQString& prefix, const CMOXResult& result) {
    if (!line) return;
    if (result.Ok() || result.Cancelled()) {
        line->clear();
        line->hide();
        return;
    }
    line->setText(ToQString(MOXFailureText(prefix, result)));
    line->show();
}
