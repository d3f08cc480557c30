// Helpers of the dialog framework: rich-text tooltips that show their text
// literally, widget sizing and placement, the read-only look and text
// helpers.
#pragma once

#include <cstdint>

#include <QSize>
#include <QList>
#include <QString>

#include "foundation/text/CZQString.h"

class QObject;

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
// A check box or radio button (one placed to show no text) is fixed at the
// size of its style's indicator of that kind, whatever text it holds. Other
// buttons are left alone.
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

// From a window's destructor: its own part is gone while its children are
// still to be destroyed, so what they signal as they go (a focused field or
// list losing the focus as the window hides) must not reach its slots.
void VRQt_DisconnectChildrenFrom(QObject* window);

class QColor;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTextEdit;
class QTreeWidget;

// The read-only look: the Base colour of every group becomes the disabled
// one. Edits turn read-only, lists stop signalling; with the flag the field
// leaves the tab order (click focus). The colour does not matter.
void SetQtWidgetReadOnly(QTextEdit* edit, const QColor& colour, bool outOfTabOrder);
void SetQtWidgetReadOnly(QLineEdit* edit, const QColor& colour, bool outOfTabOrder);
void SetQtWidgetReadOnly(QListWidget* list, const QColor& colour, bool outOfTabOrder);
void SetQtWidgetReadOnly(QTreeWidget* tree, const QColor& colour, bool outOfTabOrder);
void SetQtWidgetEditable(QLineEdit* edit, bool backInTabOrder);
void SetQtWidgetEditable(QTextEdit* edit, bool backInTabOrder);
void SetQtWidgetEditable(QListWidget* list, bool backInTabOrder);
// Read-only or editable by kind of control; other kinds are left alone.
void SetWidgetReadOnly(QWidget* dialog, QWidget* control, bool readOnly);

// The pixel size of line-feed-separated lines (the longest line by
// characters gives the width).
QSize QtWordWrappedSize(const QString& text, const QFontMetrics& metrics);
// Sentence case: every word after the first starts in lower case unless it
// is an abbreviation.
QString QtLowercaseAllNonFirstWords(QString text);
// Two decimals, trailing zeros dropped (0 stays "0.00").
void QtGetDisplayStrForDouble(double value, CZQString& out);
// Bold text, or an empty label for an empty text.
void SetWarnTextForQLabel(QLabel* label, const CZQString& text);
// The whole text when it fits, else its head, " ... " and as much tail as fits.
void PopulateTruncatedLabelText(const QString& text, QLabel* label, double extraWidth);
void VRQT_SetTextEditForComments(QTextEdit* edit);
// F1 calls the widget's slotF1Help().
void Install_F1Help(QWidget* widget);
void MakeAccessible(QDialogButtonBox* box);
// Qt's messages dropped from now on; a fatal one aborts.
void VRQtCommonOverrideMessageHandler();

class QBoxLayout;
class QLayout;
class QMainWindow;
class QPushButton;
class QRect;
class QPoint;

// Screen caps from the primary screen's available area.
int QtScreenWidthCap();
int QtScreenHeightCap();
// The width a widget needs for its text ("x" added); for combo boxes the
// widest item with allItems, else the current text, plus icon and arrow.
int GetQtWidthSizeHint(QWidget* widget, bool allItems);
void SetQtWidthToSizeHint(QWidget* widget, bool allItems);
void SetQtMinimumWidthToSizeHint(QWidget* widget, bool allItems);
void SetQtHeightToSizeHint(QWidget* widget);
void SetQtMacIconFix(QPushButton* button);
// The size fix for every non-flat push button below the widget; word-wrapping
// labels get 400 pixels and the height they need there.
void FixButtonSizesForUnix(QWidget* widget);
// Exchanges the places (and the tab order) of two widgets held by box layouts.
void SwapQtWidgetLocations(QWidget* a, QWidget* b);
void SwapQtOkCancelButtonsOnMac(QPushButton* ok, QPushButton* cancel);
// The widget's object name, and one text as its accessible name and description.
void SetQtAccessibleNames(QWidget* widget, const char* objectName, const char* text);
void GetTopLevelButtonsAndTheirMaxWidthHintFromLayout(QLayout* layout, QList<QPushButton*>& buttons, int& maxWidth);
void QtEnsureTopLevelButtonsInLayoutSameWidth(QLayout* layout, QLayout* second = nullptr);
void QtEnsureAllSiblingsSameWidth(QPushButton* button, QPushButton* second = nullptr);
void SetQtCenterDialog(QWidget* window, const QRect* area = nullptr);
void SetQtCenteredToParent(QWidget* window, bool ensureVisible, QWidget* parent = nullptr);
void QtEnsureWidgetVisibleOnDesktop(QWidget* window, const QRect* area = nullptr);
// Beside the anchor, inside the client rectangle; false when no placement fits.
bool QtPositionPopupPaneInClientArea(QWidget* pane, const QPoint& anchor, int offset, const QRect& client);
void VRQt_AdjustQLayoutSpacingByFactor(QLayout* layout, double factor);
void VRQt_AdjustContainingQLayoutForWidgetByFactor(QWidget* widget, double factor);
QMainWindow* VRQt_GetAncestorQMainWindowForControl(QWidget* widget);
void VRQt_EnableHighDPI();
