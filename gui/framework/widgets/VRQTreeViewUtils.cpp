/*
 * Draws, measures and scrolls rows of a tree view and moves the sort keys of its header, keeping
 * no state of its own: each function works from its arguments and from the view, header and model
 * they lead to. Row rectangles are built from column widths and then shifted left by the header's
 * offset, so they follow horizontal scrolling. Which row an index means is mostly decided by its
 * internal pointer, taken from the source model when a proxy lies between. The sort helpers set a
 * key's column through the header's setter first and write its order into the field afterwards.
 */
#include "gui/framework/widgets/VRQTreeViewUtils.h"

#include <QAbstractProxyModel>
#include <QScrollBar>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTreeWidget>

#include "gui/framework/widgets/CVRQCustSortHeaderView.h"

namespace VRQTreeViewUtils {

namespace {

bool ViewHasFocus(const QTreeView* view) { return view->hasFocus() || view->viewport()->hasFocus(); }

}  // namespace

// Only the option passed in changes, not the view's palette. A style that paints the row with the
// Active group then gets the Inactive colours, so the row looks unfocused.
void FixStyleOptionForRowDrawIfNeeded(const QTreeView* view, QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!view || ViewHasFocus(view) || !view->selectionModel() || !view->selectionModel()->isSelected(index)) return;
    option.palette.setBrush(QPalette::Active, QPalette::Highlight,
                            QBrush(option.palette.color(QPalette::Inactive, QPalette::Highlight)));
    option.palette.setBrush(QPalette::Active, QPalette::HighlightedText,
                            QBrush(option.palette.color(QPalette::Inactive, QPalette::HighlightedText)));
}

void* GetUnproxiedInternalPtr(const QModelIndex& index) {
    // A default-made index has row and column -1 and no model, so it ends here before any proxy is
    // asked to map it.
    if (index.row() < 0 || index.column() < 0 || !index.model()) return nullptr;
    if (auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model())) {
        const QModelIndex source = proxy->mapToSource(index);
        return source.isValid() && source.model() ? source.internalPointer() : nullptr;
    }
    return index.internalPointer();
}

void DrawFocusRectIfNeeded(const QTreeView* view, QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) {
    if (!view || !painter || !ViewHasFocus(view) || !view->model()) return;
    // Columns are not compared, so each cell of the current row passes. This relies on the model
    // giving all cells of a row the same internal pointer and different rows different ones.
    if (GetUnproxiedInternalPtr(view->currentIndex()) != GetUnproxiedInternalPtr(index)) return;
    const QHeaderView* header = view->header();
    // Starts at -1 because a QRect made from two corners includes both. Sections of 100 and 50
    // give 149, which at offset 0 spans x 0 to 149, that is 150 pixels.
    int width = -1;
    for (int c = 0; c < view->model()->columnCount(QModelIndex()); ++c) width += header->sectionSize(c);
    const int offset = header->offset();
    QStyleOptionFocusRect frame;
    // Only the QStyleOption part is assigned, which brings the row's state, palette and direction
    // along; the rectangle it brings is replaced below.
    frame.QStyleOption::operator=(option);
    // Some styles draw no focus frame unless this flag says that the keyboard moved the focus.
    frame.state |= QStyle::State_KeyboardFocusChange;
    frame.rect = QRect(QPoint(-offset, option.rect.top()), QPoint(width - offset, option.rect.bottom()));
    const QPalette::ColorGroup group =
        view->model()->flags(index).testFlag(Qt::ItemIsEnabled) ? QPalette::Active : QPalette::Disabled;
    const bool selected = view->selectionModel() && view->selectionModel()->isSelected(index);
    frame.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
    view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, nullptr);
}

QRect GetVisualRowRect(const QTreeView* view, const QModelIndex& index) {
    if (!view || !index.isValid() || !index.model()) return QRect();
    const QAbstractItemModel* model = index.model();
    const QRect first = view->visualRect(model->index(index.row(), 0, index.parent()));
    const int offset = view->header()->offset();
    // Column 0 counts by its right edge, not its width, because visualRect leaves the indentation
    // out of that cell. Adding the offset turns the edge into an unscrolled position, which the
    // return line shifts back. With columns of 100 and 50 scrolled by 20, the edge at 79 becomes
    // 100 here and 150 after the loop.
    int right = first.right() + 1 + offset;
    for (int c = 1; c < model->columnCount(QModelIndex()); ++c) {
        // A hidden column has an empty visualRect and adds 0.
        right += view->visualRect(model->index(index.row(), c, index.parent())).width();
    }
    return QRect(QPoint(-offset, first.top()), QPoint(right - offset, first.bottom()));
}

QTreeWidgetItem* GetFirstSelectedItem(const QTreeWidget* tree) {
    if (!tree || !tree->selectionModel()) return nullptr;
    const QItemSelection selection = tree->selectionModel()->selection();
    if (selection.isEmpty()) return nullptr;
    QItemSelectionRange kept = selection.first();
    if (tree->selectionMode() != QAbstractItemView::SingleSelection) {
        for (const QItemSelectionRange& range : selection) {
            // The strict comparison keeps the earlier of two equal ranges: top rows 2, 7 and 7 end
            // with the first 7.
            if (kept.topLeft().row() < range.topLeft().row()) kept = range;
        }
    }
    // A QTreeWidget's model stores the item itself as the internal pointer, which is what makes
    // this cast valid.
    return static_cast<QTreeWidgetItem*>(kept.topLeft().internalPointer());
}

QVariant GenerateGraphForPercentFld(int height, double percentage, bool selected, bool greyed) {
    const int b = static_cast<int>(height * 0.6);
    // For a height of 20, b is 12 and the pixmap 41 wide. The outline runs from x 4 to x 40, since
    // a one-pixel pen draws one pixel past the rectangle's width, so 3 * b + 5 just holds it.
    QPixmap picture(3 * b + 5, height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QColor outline = selected ? QColor(64, 64, 64) : QColor(179, 179, 179);
    painter.setPen(outline);
    const int top = (height - b) / 2;
    const QRect frame(4, top, 3 * b, b);
    painter.drawRects(&frame, 1);
    const double p = percentage < 0 ? 0 : (percentage > 100 ? 100 : percentage);
    // The inside of the outline is 3 * b - 1 pixels wide. With b at 12 that is 35, so 50 percent
    // fills 17 pixels and 1 percent rounds down to none. A height of 1 makes b 0, and the bounds
    // below then leave no fill to draw.
    int filled = static_cast<int>((3 * b - 1) * p / 100);
    if (filled < 0) filled = 0;
    if (filled >= 3 * b) filled = 3 * b - 1;
    if (filled > 0) {
        const QColor fill = !greyed ? QColor(14, 106, 3) : (selected ? outline : QColor(Qt::lightGray));
        painter.fillRect(QRect(5, top + 1, filled, b - 1), fill);
    }
    // Painting ends before the pixmap is copied into the variant, so no painter is active on it at
    // that point.
    painter.end();
    return QVariant(picture);
}

Qt::SortOrder FlipSortOrder(Qt::SortOrder order) {
    return order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

// Changes the keys and repaints the header, but runs no sort. With primary 2 and secondary 4, a
// plain click on 4 makes 4 the ascending primary key and clears the secondary one; a secondary
// click on 2 also ends with no secondary key.
void ApplyHeaderClick(CVRQCustSortHeaderView* header, int section, bool secondary) {
    if (!header) return;
    if (secondary) {
        if (section == header->m_secondarySortCol) {
            header->m_secondarySortOrder = FlipSortOrder(header->m_secondarySortOrder);
        } else {
            header->SetSecondarySortCol(section);
            header->m_secondarySortOrder = Qt::AscendingOrder;
        }
    } else if (section == header->m_primarySortCol) {
        header->m_primarySortOrder = FlipSortOrder(header->m_primarySortOrder);
    } else {
        header->SetPrimarySortCol(section);
        header->m_primarySortOrder = Qt::AscendingOrder;
    }
    if (header->m_primarySortCol == header->m_secondarySortCol) {
        header->SetSecondarySortCol(-1);
        header->m_secondarySortOrder = Qt::AscendingOrder;
    }
    // The orders are written straight into the fields, so the repaint is asked for here.
    header->viewport()->update();
}

void SyncStandardSortIndicator(CVRQCustSortHeaderView* header) {
    if (!header || header->m_primarySortCol < 0) return;
    // A view with sorting enabled sorts as soon as the indicator's signal arrives, so signals are
    // held back. The former blocking state is restored, which keeps a caller's own block in force.
    const bool blocked = header->blockSignals(true);
    header->setSortIndicator(header->m_primarySortCol, header->m_primarySortOrder);
    header->blockSignals(blocked);
}

bool ApplySortKeys(CVRQCustSortHeaderView* header, int primaryCol, Qt::SortOrder primaryOrder, int secondaryCol,
                   Qt::SortOrder secondaryOrder) {
    if (!header) return false;
    const int sections = header->count();
    const auto validOrder = [](Qt::SortOrder order) {
        return order == Qt::AscendingOrder || order == Qt::DescendingOrder;
    };
    // Checked before anything is written, so a refused call leaves both keys as they were. With 5
    // sections, 4 is the last column accepted.
    if (primaryCol < 0 || primaryCol >= sections) return false;
    header->SetPrimarySortCol(primaryCol);
    if (validOrder(primaryOrder)) header->m_primarySortOrder = primaryOrder;
    // A secondary column out of range, such as -1, leaves the existing secondary key alone and
    // still counts as success.
    if (secondaryCol >= 0 && secondaryCol < sections) {
        header->SetSecondarySortCol(secondaryCol);
        if (validOrder(secondaryOrder)) header->m_secondarySortOrder = secondaryOrder;
    }
    return true;
}

int IndentationForIndex(const QTreeView* view, const QModelIndex& index) {
    if (!view) return 0;
    int indent = view->rootIsDecorated() ? view->indentation() : 0;
    // The walk ends at the view's root index or at the top of the model. With an indentation of 20
    // and a decorated root, a row two levels down gets 20 + 20 + 20 = 60.
    for (QModelIndex up = index.parent(); up.isValid() && up != view->rootIndex(); up = up.parent()) {
        indent += view->indentation();
    }
    return indent;
}

// The index must belong to the view's own model, because it is mapped through that model when it
// is a proxy. Columns are not compared, so any cell of the row will do.
bool IsCurrentRow(const QTreeView* view, const QModelIndex& index) {
    if (!view || !view->selectionModel()) return false;
    const QModelIndex current = view->selectionModel()->currentIndex();
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(view->model())) {
        const QModelIndex a = proxy->mapToSource(index), b = proxy->mapToSource(current);
        return a.isValid() && b.isValid() && a.row() == b.row() && a.internalPointer() == b.internalPointer();
    }
    return index.internalPointer() == current.internalPointer();
}

// Unlike DrawFocusRectIfNeeded, it checks neither focus nor the current row; the caller decides
// when a frame is due.
void DrawRowFocusFrame(const QTreeView* view, QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index, bool highlight) {
    const QHeaderView* head = view ? view->header() : nullptr;
    if (!head || !painter) return;
    int width = 0;
    for (int section = 0; section < head->count(); ++section) {
        if (!head->isSectionHidden(section)) width += head->sectionSize(section);
    }
    const int offset = head->offset();
    int indent = 0;
    // The indentation lies in column 0, so it is skipped only while that column is the leftmost
    // one shown. Otherwise the frame starts at the row's left end.
    if (!head->isSectionHidden(0) && head->visualIndex(0) == 0 &&
        (index.parent().isValid() || view->rootIsDecorated())) {
        indent = IndentationForIndex(view, index);
    }
    QStyleOptionFocusRect frame;
    frame.QStyleOption::operator=(option);
    // With 150 pixels of shown columns, an indentation of 20 and an offset of 10, the frame runs
    // from x 10 to x 139, both included.
    frame.rect = QRect(QPoint(indent - offset, option.rect.top()), QPoint(width - 1 - offset, option.rect.bottom()));
    frame.state |= QStyle::State_KeyboardFocusChange;
    const QAbstractItemModel* model = view->model();
    const QPalette::ColorGroup group =
        model && model->flags(index).testFlag(Qt::ItemIsEnabled) ? QPalette::Active : QPalette::Disabled;
    const bool lit = highlight || (view->selectionModel() && view->selectionModel()->isSelected(index));
    frame.backgroundColor = option.palette.color(group, lit ? QPalette::Highlight : QPalette::Window);
    view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, nullptr);
}

QRect GetAreaForRowByIndex(const QTreeView* view, const QModelIndex& index) {
    if (!view || !index.isValid() || !view->model() || !view->header()) return QRect();
    const QAbstractItemModel* owner = index.model();
    const QRect first = view->visualRect(owner->index(index.row(), 0, index.parent()));
    int right = first.right();
    for (int column = 1; column < owner->columnCount(index.parent()); ++column) {
        right += view->visualRect(owner->index(index.row(), column, index.parent())).width();
    }
    return QRect(QPoint(view->header()->offset(), first.top()), QPoint(right, first.bottom()));
}

// The hint must hold a QAbstractItemView::ScrollHint value, as it is cast unchecked.
void ScrollToKeepingHorizontal(QTreeView* view, const QModelIndex& index, int hint) {
    if (!view) return;
    const auto scrollHint = static_cast<QAbstractItemView::ScrollHint>(hint);
    if (view->selectionBehavior() == QAbstractItemView::SelectRows && view->horizontalScrollBar()->isVisible()) {
        // scrollTo also moves sideways to bring the index's column into view, so the bar's
        // position is noted first and put back after.
        const int x = view->horizontalScrollBar()->value();
        // The qualified call skips any override of scrollTo, so an override can call this function
        // without calling itself.
        view->QTreeView::scrollTo(index, scrollHint);
        view->horizontalScrollBar()->setValue(x);
        return;
    }
    view->QTreeView::scrollTo(index, scrollHint);
}

}  // namespace VRQTreeViewUtils
