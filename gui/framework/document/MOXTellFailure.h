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
// The same for a failure its operation words in a text of its own, in a
// message box with that icon (MOXShowFailureText).
bool MOXTellFailureText(CMOXClientDoc* doc, QWidget* parent, const CZQString& text, const CMOXResult& result,
                        QMessageBox::Icon icon, QPixmap* windowIcon = nullptr, unsigned options = 0);
