// Free functions shared by the client's tree views and tree widgets: a
// selected row drawn inactive while the tree lacks focus, one focus frame
// across the current row, a row's rectangle over all columns, the first
// selected item of a tree widget, the item behind a proxy's index, and the
// small percentage bar of the branch lists.
#pragma once

#include <QModelIndex>
#include <QRect>
#include <QStyleOptionViewItem>
#include <QVariant>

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

}  // namespace VRQTreeViewUtils
