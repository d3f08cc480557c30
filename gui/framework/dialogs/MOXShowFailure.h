// MOXShowFailure: the one way an operation's failure reaches the user. A
// result that succeeded, was cancelled, ended with the session (the caller
// logs off), or whose failures were already listed or asked about as they
// came stays silent; any other shows the prefix and the result's text (the
// status's own text when it has none) in a warning box; of the failures of
// one server outage, only the first is shown.
#pragma once

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class QLabel;
class QPixmap;
class QWidget;

// Statuses silent by default that a caller tells all the same: the
// session's end where no log-off follows to say it, a partial failure whose
// files were not listed one by one. (A failure of an outage already told is
// boxed by no caller: each says why in its own place.)
enum MOXAlsoTell : unsigned {
    kMOXTellNothingMore = 0,
    kMOXTellSessionEnded = 1u << 0,
    kMOXTellPartlyFailed = 1u << 1,
};

// Whether the result is shown at all.
bool MOXFailureIsSilent(const CMOXResult& result, unsigned alsoTell = kMOXTellNothingMore);
// True when a box was shown. windowIcon: the box's window icon (the
// operation's own), or none.
bool MOXShowFailure(QWidget* parent, const CZQString& prefix, const CMOXResult& result,
                    QPixmap* windowIcon = nullptr, unsigned alsoTell = kMOXTellNothingMore);

// The text of a failure as its box words it: the prefix and the result's
// text, or the status's own text (ending in ".") when it has none.
CZQString MOXFailureText(const CZQString& prefix, const CMOXResult& result);

// A dialog's own line for a failure that its box may not tell (one box per
// outage): a word-wrapped label, hidden until a failure is told in it.
QLabel* MOXMakeFailureLine(QWidget* parent);
// Tells the result's failure in the line (MOXFailureText), or hides the line
// for a result that succeeded or was cancelled.
void MOXTellFailureInLine(QLabel* line, const CZQString& prefix, const CMOXResult& result);
