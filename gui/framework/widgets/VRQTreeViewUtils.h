// Free functions shared by the client's tree views and tree widgets: a
// selected row drawn inactive while the tree lacks focus, one focus frame
// across the current row, a row's rectangle over all columns, the first
// selected item of a tree widget, the item behind a proxy's index, the
// small percentage bar of the branch lists, and the two-level sort keys a
// header click or a sort call sets.
#pragma once

#include <QModelIndex>
#include <QRect>
#include <QStyleOptionViewItem>
#include <QVariant>

class CVRQCustSortHeaderView;
class QPainter;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace VRQTreeViewUtils {

void FixStyleOptionForRowDrawIfNeeded(const QTreeView* view, QStyleOptionViewItem& option, const QModelIndex& index);
// The source index's internal pointer (one proxy level unwrapped); null for
// an invalid index.
void* GetUnproxiedInternalPtr(const QModelIndex& index);
void DrawFocusRectIfNeeded(const QTreeView* view, QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index);
// From -offset to the last column's right edge; null for an invalid index.
QRect GetVisualRowRect(const QTreeView* view, const QModelIndex& index);
// Single selection: the first range's item; otherwise the range with the
// largest top row (the earliest of equal ones).
QTreeWidgetItem* GetFirstSelectedItem(const QTreeWidget* tree);
// A bar 3 x b wide (b = 60 % of the height) filled to the percentage
// (clamped to 0-100), as a pixmap variant.
QVariant GenerateGraphForPercentFld(int height, double percentage, bool selected, bool greyed);

Qt::SortOrder FlipSortOrder(Qt::SortOrder order);
// A header click on a section: with secondary it becomes the secondary key
// (its order toggled when it already is), otherwise the primary key; a
// secondary key equal to the primary one is cleared (ascending).
void ApplyHeaderClick(CVRQCustSortHeaderView* header, int section, bool secondary);
// Puts Qt's own sort indicator on the primary key without a signal: Qt
// sorts by it when a model is set, sorting is turned on or items are added.
void SyncStandardSortIndicator(CVRQCustSortHeaderView* header);
// Sets the primary key when its column is a section (the order only when it
// is 0 or 1) and then the secondary one likewise; false, changing nothing,
// when the primary column is out of range.
bool ApplySortKeys(CVRQCustSortHeaderView* header, int primaryCol, Qt::SortOrder primaryOrder, int secondaryCol,
                   Qt::SortOrder secondaryOrder);

// One indentation when the root is decorated, plus one per ancestor below
// the view's root.
int IndentationForIndex(const QTreeView* view, const QModelIndex& index);
// The row is the view's current row: through a proxy the source rows and
// internal pointers agree, otherwise the internal pointers.
bool IsCurrentRow(const QTreeView* view, const QModelIndex& index);
// One focus frame from the row's indentation (when column 0 is shown first)
// to the right edge of the shown columns; the background is the highlight
// when highlight is set or the row is selected.
void DrawRowFocusFrame(const QTreeView* view, QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index, bool highlight);
// The row from the header's offset to the right edge of its last cell; empty
// for an invalid index or a view without model or header.
QRect GetAreaForRowByIndex(const QTreeView* view, const QModelIndex& index);
// Row selection with a visible horizontal bar: scrolling to a row never
// scrolls sideways.
void ScrollToKeepingHorizontal(QTreeView* view, const QModelIndex& index, int hint);

}  // namespace VRQTreeViewUtils
