// MOXShowFailure: the one way an operation's failure reaches the user, as a
// warning box of a prefix and a reason, in either of two wordings, as each
// operation words its own failure:
// - MOXShowFailure: the reason taken where it failed (the server's text or
//   the connection's last error, or the local step's), or the status's own
//   text when there is none;
// - MOXShowStatusFailure: the status's own text, whatever reason came with it.
// A result that succeeded, was cancelled, or whose failures were already
// listed or asked about as they came stays silent. A session the server
// ended (status 17) is told like any other failure, unless the caller logs
// off for it (the log-off tells it). Of the failures of one server outage,
// only the first is shown.
#pragma once

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CVRMessageBox.h"

class QLabel;
class QPixmap;
class QWidget;

// What a caller tells of a failure in its own way, or tells all the same.
enum MOXFailureOptions : unsigned {
    kMOXTellNothingMore = 0,
    // A partial failure (status 18) whose files were not listed one by one:
    // told (by default it is silent, each failure having been told as it came).
    kMOXTellPartlyFailed = 1u << 1,
    // The caller logs off when the server ended the session (status 17): the
    // log-off tells it, and the box does not.
    kMOXLogOffTellsSessionEnd = 1u << 2,
};

// Whether the result is shown at all.
bool MOXFailureIsSilent(const CMOXResult& result, unsigned options = kMOXTellNothingMore);
// True when a box was shown: the prefix and the result's reason (the
// status's own text when it has none). windowIcon: the box's window icon
// (the operation's own), or none.
bool MOXShowFailure(QWidget* parent, const CZQString& prefix, const CMOXResult& result,
                    QPixmap* windowIcon = nullptr, unsigned options = kMOXTellNothingMore);
// True when a box was shown: the prefix and the status's own text.
bool MOXShowStatusFailure(QWidget* parent, const CZQString& prefix, const CMOXResult& result,
                          QPixmap* windowIcon = nullptr, unsigned options = kMOXTellNothingMore);
// True when a box was shown: a failure that its operation words in a text of
// its own (the server's reason alone, say) in a message box with that icon
// and title, whatever its status; of the failures of one server outage only
// the first is shown here too.
bool MOXShowFailureText(QWidget* parent, const CZQString& text, const CMOXResult& result, QMessageBox::Icon icon,
                        QPixmap* windowIcon = nullptr, const CZQString& title = CZQString(kMOXProductName));

// The text of a failure as MOXShowFailure words it: the prefix and the
// result's reason, or the status's own text (ending in ".") when it has none.
CZQString MOXFailureText(const CZQString& prefix, const CMOXResult& result);
// The text of a failure as MOXShowStatusFailure words it.
CZQString MOXStatusFailureText(const CZQString& prefix, const CMOXResult& result);

// A dialog's own line for a failure that its box may not tell (one box per
// outage): a word-wrapped label, hidden until a failure is told in it.
QLabel* MOXMakeFailureLine(QWidget* parent);
// Tells the result's failure in the line (MOXFailureText), or hides the line
// for a result that succeeded or was cancelled.
void MOXTellFailureInLine(QLabel* line, const CZQString& prefix, const CMOXResult& result);
// The same, worded by the status's own text (MOXStatusFailureText).
void MOXTellStatusFailureInLine(QLabel* line, const CZQString& prefix, const CMOXResult& result);
