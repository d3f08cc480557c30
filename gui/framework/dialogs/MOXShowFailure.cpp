/*
 * Tells the user about failed results, in a message box or on a label inside a dialog. The box
 * functions first drop results that need no telling, then ask CMOXServerOutage whether this outage
 * was already told, and return whether they went on to the box. The label functions ask neither,
 * so the line follows the latest result passed to it.
 */
#include "gui/framework/dialogs/MOXShowFailure.h"

#include <QLabel>

#include "gui/framework/coreqt/CZQStringQt.h"

#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "records/MOXCmdStatus.h"

namespace {

// The result as its status alone words it.
CMOXResult StatusOnly(const CMOXResult& result) {
    // Works on a copy, so the caller's result keeps its text.
    CMOXResult shown = result;
    shown.text = CZQString();
    return shown;
}

bool Show(QWidget* parent, const CZQString& prefix, const CMOXResult& result, QPixmap* windowIcon,
          unsigned options) {
    // This must come before ShouldTell, which marks the outage as told: a listed result dropped
    // afterwards would use up the outage's only box.
    if (MOXFailureIsSilent(result, options)) return false;
    // One box per outage: the status bar tells the rest of it.
    if (!CMOXServerOutage::Instance().ShouldTell(result.status)) return false;
    VRMessageIfErrorBox(result.status, prefix, parent, windowIcon, &result.text);
    return true;
}

void TellInLine(QLabel* line, const CZQString& text, const CMOXResult& result) {
    if (!line) return;
    if (result.Ok() || result.Cancelled()) {
        line->clear();
        line->hide();
        return;
    }
    line->setText(ToQString(text));
    line->show();
}

}  // namespace

bool MOXFailureIsSilent(const CMOXResult& result, unsigned options) {
    // Comes before the status and options, so neither can bring a listed result back.
    if (result.listed) return true;
    switch (result.status) {
        case kCmdStatusOK:
        case kCmdStatusCancelled:
            return true;
        case kCmdStatusNotLoggedIn:  // the session ended: told unless the caller logs off
            // The two options pull opposite ways: with options 0 an ended session is shown and a
            // partly failed selection is silent, and setting each flag reverses its own case.
            return (options & kMOXLogOffTellsSessionEnd) != 0;
        case kCmdStatusSelectionPartlyFailed:  // each failure was listed as it came
            return !(options & kMOXTellPartlyFailed);
        default:
            return false;
    }
}

bool MOXShowFailure(QWidget* parent, const CZQString& prefix, const CMOXResult& result, QPixmap* windowIcon,
                    unsigned options) {
    return Show(parent, prefix, result, windowIcon, options);
}

bool MOXShowStatusFailure(QWidget* parent, const CZQString& prefix, const CMOXResult& result,
                          QPixmap* windowIcon, unsigned options) {
    return Show(parent, prefix, StatusOnly(result), windowIcon, options);
}

bool MOXShowFailureText(QWidget* parent, const CZQString& text, const CMOXResult& result, QMessageBox::Icon icon,
                        QPixmap* windowIcon, const CZQString& title) {
    // Only success and cancel are silent here; MOXFailureIsSilent isn't asked, so a listed result
    // or an ended session still gets its box.
    if (result.Ok() || result.Cancelled()) return false;
    if (!CMOXServerOutage::Instance().ShouldTell(result.status)) return false;
    VRMessageBox(text, parent, icon, windowIcon, title);
    return true;
}

CZQString MOXFailureText(const CZQString& prefix, const CMOXResult& result) {
    return VRErrorText(result.status, prefix, &result.text);
}

CZQString MOXStatusFailureText(const CZQString& prefix, const CMOXResult& result) {
    return VRErrorText(result.status, prefix, nullptr);
}

QLabel* MOXMakeFailureLine(QWidget* parent) {
    auto* line = new QLabel(parent);
    line->setObjectName(QStringLiteral("m_labelFailure"));
    line->setWordWrap(true);
    // Plain text keeps Qt from reading markup into names or messages that contain angle brackets.
    line->setTextFormat(Qt::PlainText);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Stays hidden until TellInLine has a failure to show.
    line->hide();
    return line;
}

void MOXTellFailureInLine(QLabel* line, const CZQString& prefix, const CMOXResult& result) {
    TellInLine(line, MOXFailureText(prefix, result), result);
}

void MOXTellStatusFailureInLine(QLabel* line, const CZQString& prefix, const CMOXResult& result) {
    TellInLine(line, MOXStatusFailureText(prefix, result), result);
}
