// Free helpers for lists, combo boxes, trees and small pictures: combo boxes filled from
// the core's list types (texts by UTF-8) and the data value of the choice read back by
// position, signals of a list of objects blocked, an action re-inserted to refresh it,
// tree columns fitted to their contents with the sort state kept, a window kept wide
// enough to show its fields' texts and its lists' columns, a tree widget re-sorted, an
// item's depth, column pixmaps of two icons, an image file's format, and a label's pixmap
// by screen resolution. A null widget, layout or item does nothing.
#pragma once

#include <QList>
#include <QPixmap>
#include <QStringList>

#include "foundation/text/CZQString.h"

class CZQDropdownData;
class CZQStringList;
class LList;
class QAction;
class QComboBox;
class QLabel;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

QStringList GetQtStringListFromCZQDropdownData(const CZQDropdownData& dropdown);
// Appends the entries and makes the dropdown's selected entry current (by
// its position among all items; the first item when none is selected).
void PopulateQtComboBoxFromCZQDropdownData(QComboBox* combo, const CZQDropdownData& dropdown);
// Appends the strings, skipping null ones.
void PopulateQtComboBoxFromCZQStringList(QComboBox* combo, const CZQStringList& list);
// Replaces the items by the strings up to the terminating null pointer.
void PopulateQtComboBoxFromCharStringList(QComboBox* combo, const char* const* strings);
// The data value of the dropdown entry at the combo box's current position;
// the default when there is none.
uint32_t GetSelectedItemData(const QComboBox* combo, const CZQDropdownData& dropdown, uint32_t defaultValue);
// list: QObject pointers; null entries skipped.
void BlockAllActionListSignals(const LList& list, bool block);
void RefreshActionInWidget(QWidget* widget, QAction* action);
int VRQt_QTreeWidgetItemDepth(const QTreeWidgetItem* item);
// maxWidth -1: no cap. The width of each column includes the sort indicator.
void VRQt_ResizeQTreeViewColumnsToContents(QTreeView* view, int maxWidth);
void VRQt_ResizeQTreeWidgetColumnsToContents(QTreeWidget* tree, int maxWidth);
// Widens each shown column from firstColumn on that is narrower than its
// header text (sort indicator included) or the values of its rows shown, up
// to maxWidth (-1: no cap); never narrows one, so the user's widths stay.
void VRQt_WidenQTreeViewColumnsToTheirTexts(QTreeView* view, int maxWidth, int firstColumn = 0);
// Gives the width of the view that its shown columns leave empty to them, in
// equal shares, so that no column is cut beside empty space.
void VRQt_ShareSpareWidthAmongColumns(QTreeView* view);
// The widest a default layout makes a column to show its values.
constexpr int kVRQtWidestDefaultColumn = 400;
// Keeps a layout of default widths fitted: now and whenever the view's rows
// come, change or are expanded, or its width changes, each shown column from
// firstColumn on is set to its header text and values (to maxWidth; never
// narrower than the layout had it when this was first called, or, for a
// column hidden then, when it was first shown) and, with rows, the spare
// width is shared out; with widenWindow the view's window is also kept wide
// enough to show every column (VRQt_WidenWindowToShowTexts), from its first
// show on. Until the user drags or double-clicks a divider, the model is
// replaced, or a saved layout is applied. Called again for the same view,
// it fits again (and with widenWindow widens the window too from then on).
void VRQt_WidenQTreeViewColumnsWhenFilled(QTreeView* view, int maxWidth, int firstColumn = 0,
                                          bool widenWindow = false);
// Stops that fitting (a saved layout applied since keeps its widths).
void VRQt_StopWideningWhenFilled(QTreeView* view);
// Whether the view's columns are still kept fitted that way: no divider
// dragged since, so its widths are none of the user's making.
bool VRQt_KeepsColumnsFitted(const QTreeView* view);
// The width a layout written now holds for the column: while the columns
// are kept fitted, the width the layout gave it (the fitting's least), since
// the fitted width is the list's, not the user's; otherwise its width.
int VRQt_LayoutColumnWidth(const QTreeView* view, int column);
// The fitting goes on but no longer widens the view's window (a saved
// layout gave the window its size).
void VRQt_KeepTheWindowWidth(QTreeView* view);
// The column entry ("logical,width;") a saved column layout starts with
// when its widths were the list's own fitting, not the user's: it names a
// column no list has, so that every reader of such layouts skips it, and a
// layout restored with it keeps its list fitted.
extern const char* const kVRQtFittedWidthsEntry;
// Whether a column layout's text (from its first column entry) starts so.
bool VRQt_MarksFittedWidths(const QString& columns);
// How much wider the view must be to show all its shown columns without
// scrolling (frame and vertical scroll bar counted); 0 when it does.
int VRQt_QTreeViewMissingWidth(const QTreeView* view);
// Widens the window holding the view by what the view misses, at most to the
// width of the window's screen (VRQt_WidenWindowBy).
void VRQt_WidenWindowToShowColumns(QWidget* window, const QTreeView* view);
// How much wider the widget must be to show its text whole: a line edit's
// text, a combo box's chosen entry (with its icon), a tree view's shown
// columns (VRQt_QTreeViewMissingWidth); 0 when it shows it, or for another
// kind of widget.
int VRQt_MissingTextWidth(const QWidget* widget);
// Widens the window by missing pixels, at most to the width of its screen
// (its frame counted), and moves a shown window back onto the screen by what
// it then reaches past the screen's right edge.
void VRQt_WidenWindowBy(QWidget* window, int missing);
// Keeps the window wide enough to show the texts of the widgets
// (VRQt_MissingTextWidth): once it is shown, and whenever a widget's text,
// rows, columns or width change, the window is widened by what the most cut
// of the shown widgets misses (VRQt_WidenWindowBy), again while that helps.
// It is never narrowed. Nothing is done while the window is hidden,
// maximized or full screen, or is no window of its own (a docked
// sub-window), nor once its size is a saved one (VRQt_WindowSizeIsSaved); it
// ends when the user has made the window narrower than it was made. Called
// again for the same window, it watches the further widgets too.
void VRQt_WidenWindowToShowTexts(QWidget* window, const QList<QWidget*>& widgets);
// The window's size is one that a saved layout gave it: it is no longer
// widened to show its texts.
void VRQt_WindowSizeIsSaved(QWidget* window);
void VRQt_ResortQTreeWidgetContents(QTreeWidget* tree);
// The two pictures side by side on a 14-pixel-high transparent strip; nothing
// without a first picture.
void MakeColumnPixmap(QPixmap& out, const QPixmap* first, const QPixmap* second);
void VRQtMakeColumnPixmapForTreeView(QPixmap& out, const QString& firstFile, const QString& secondFile);
// The format name in capitals ("PNG"); empty when not recognised.
void getImageType(const CZQString& fileName, CZQString& out);
void VRQt_SetPixmapOnLabel(QLabel* label, const QPixmap& normal, const QPixmap& highResolution);
