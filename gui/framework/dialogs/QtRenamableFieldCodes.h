// The issue tracker's codes in the desktop client's texts. The twelve
// renamable term codes ("%DFLS_L%" and the rest) become the server's display
// names for the terms, or the built-in names; the integration name code
// "%INTG_L%" becomes the name of the integration the server uses ("Pelcor
// ALM", or an external plug-in's provider) and picks its icon. The widget
// functions change nothing without a document; a single text gets the
// built-in names then. GUI thread only; no state is kept between calls.
#pragma once

#include "foundation/text/CZQString.h"

class CMOXClientDoc;
class QAction;
class QPushButton;
class QWidget;

// The term codes of the text replaced in place; returns the text.
CZQString& QtReplaceRenamableFieldCodesInCZQString(CZQString& text, CMOXClientDoc* doc);
// The window title, the texts its widget type shows (labels, buttons, tab
// titles and tips, group box titles, the accessible texts of fields and
// controls) and the text, tool tip and status tip of each of its actions.
void QtReplaceRenamableFieldCodesInWidget(QWidget* widget, CMOXClientDoc* doc);
// The widget and every widget below it, depth first, collected before any
// text changes.
void QtReplaceRenamableFieldCodesInChildren(QWidget* widget, CMOXClientDoc* doc);

// The integration name code of the text put in place (a text holding "Pelcor
// ALM" gets the code back) and replaced by the name of the moment; external,
// when given, tells whether the text now names an external plug-in.
void QtGetIntegrationFieldCodeStringAndPixmap(CMOXClientDoc* doc, CZQString& text, bool* external);
// The same for the text and tool tip of a button or action (and an action's
// status tip), which also gets the integration's icon. Nothing happens for a
// null button or action.
void QtReplaceIntegrationFieldCode(QPushButton* button, CMOXClientDoc* doc);
void QtReplaceIntegrationFieldCode(QAction* action, CMOXClientDoc* doc);

// A provider name as the integration code shows it: its first 12 bytes, a
// character cut by the limit kept whole.
CZQString QtIntegrationProviderName(const CZQString& provider);
