// MOXTellFailure: a command's failure where the user sees it. Its box (one
// box an outage: MOXShowFailure); where the outage's box was given already,
// the main window's status bar says it instead. Either way the activity log
// keeps it, worded as its box words it, so that no failure passes in
// silence. A result that tells nothing (a success, a cancel, a session the
// caller logs off) shows and logs nothing.
#pragma once

#include <QMessageBox>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXClientDoc;
class QPixmap;
class QWidget;

// True when a box was shown. Without the main window (a host program's
// document) only the box is given.
// Worded as MOXShowFailure words it (the reason taken where it failed);
// options as MOXShowFailure takes them.
bool MOXTellFailure(CMOXClientDoc* doc, QWidget* parent, const CZQString& prefix, const CMOXResult& result,
                    QPixmap* windowIcon = nullptr, unsigned options = 0);
// The same, worded by the status's own text (MOXShowStatusFailure).
bool MOXTellStatusFailure(CMOXClientDoc* doc, QWidget* parent, const CZQString& prefix, const CMOXResult& result,
                          QPixmap* windowIcon = nullptr, unsigned options = 0);
// A failure of a window that words its failures as the issue tracker's (its
// connection, its server): when it was met while the server is out of reach
// (the connection found unreachable and nothing answered since), it is told
// as the outage it is, through MOXTellFailure with the connection's reason
// (else the status's own text; status 10 for a request that found no
// connection left), one box an outage, and the result is true; otherwise
// nothing is told and the result is false.
bool MOXTellServerOutage(CMOXClientDoc* doc, QWidget* parent, const CMOXResult& result);
// The same for a failure its operation words in a text of its own, in a
// message box with that icon (MOXShowFailureText).
bool MOXTellFailureText(CMOXClientDoc* doc, QWidget* parent, const CZQString& text, const CMOXResult& result,
                        QMessageBox::Icon icon, QPixmap* windowIcon = nullptr, unsigned options = 0);
