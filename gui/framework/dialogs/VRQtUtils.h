// Helpers of the dialog framework: a plain text becomes a rich-text tooltip
// that shows it literally; text-less check boxes get their indicator's size.
#pragma once

#include <cstdint>

#include <QString>

#include "foundation/text/CZQString.h"

namespace VRQtUtils_Private {
// Escapes the text in place ("&", "<", ">" as entities, control characters
// other than tab, LF and CR dropped) and wraps it in "<html>" ... "</html>";
// an empty text gives an empty string, a text starting "<html>" is returned
// as it stands.
QString EscapeTooltipNonConst(CZQString& text);
}  // namespace VRQtUtils_Private

QString EscapeTooltip(const CZQString& text);
QString EscapeTooltip(const QString& text);

class QAbstractButton;
// A check box or radio button without text gets a fixed size: the style's
// indicator rectangle of its kind. Other buttons are left alone.
void QtFixNoTextCheckBoxSize(QAbstractButton* button);

class QFontMetrics;
// Line feeds inserted so that the lines fit maxWidth pixels: breaks go after
// whitespace, never before a chunk followed within 15 characters by a line
// feed; existing line feeds stay.
QString QtWordWrapDisplayString(const QString& text, const QFontMetrics& metrics, int maxWidth);

class QWidget;
extern int32_t g_nDefaultButtonWidth;
extern int32_t g_nDefaultButtonHeight;
// Usable minimum sizes for buttons and fields: a zero minimum becomes the
// size hint (the width capped to the screen), never below 52 by 30.
void SetQtMacSizeFix(QWidget* widget);
