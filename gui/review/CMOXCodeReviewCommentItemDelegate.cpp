/*
 * Paints the comments of a review in a list view and tells the view how tall and wide each one is.
 * Both sizeHint and paint first resolve the index to its comment item through the view's proxy
 * model, then leave measuring and layout to that item, so the size and the drawn rectangles come
 * from one place. The delegate itself holds nothing but the view.
 */
#include "gui/review/CMOXCodeReviewCommentItemDelegate.h"

#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QListView>
#include <QPainter>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "records/CMOXCodeReview.h"

namespace {

// The comment item behind an index of the view's comment proxy, or null.
CMOXCodeReviewCommentModelItem* CommentItemOf(const QListView* view, const QModelIndex& index) {
    if (!view) return nullptr;
    auto* proxy = dynamic_cast<CMOXCodeReviewCommentSortFilterProxyModel*>(view->model());
    // The index has to belong to this very proxy, since the proxy is what maps it to an item. An
    // item of another kind fails the cast below and also gives null.
    if (!proxy || index.model() != proxy) return nullptr;
    return dynamic_cast<CMOXCodeReviewCommentModelItem*>(proxy->GetItemForIndex(index));
}

}  // namespace

// Installs itself on the view. Qt views do not take ownership of a delegate, so its lifetime rests
// with the parent.
CMOXCodeReviewCommentItemDelegate::CMOXCodeReviewCommentItemDelegate(QObject* parent, QListView* view)
    : QStyledItemDelegate(parent), m_view(view) {
    if (m_view) m_view->setItemDelegate(this);
}

QSize CMOXCodeReviewCommentItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QRect& r = option.rect;
    // QRect's right edge is left + width - 1, so a rectangle at 0 with width 0 has right -1 and
    // fails this test. The base class's size is used until there is a real area to lay out in.
    CMOXCodeReviewCommentModelItem* item =
        r.right() >= r.left() && r.bottom() >= r.top() ? CommentItemOf(m_view, index) : nullptr;
    if (!item) return QStyledItemDelegate::sizeHint(option, index);
    return item->GetSizeHintForContent(option);
}

// Draws everything itself without the base class, so selection has to be shown here too. An index
// without a comment item stays blank.
void CMOXCodeReviewCommentItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
    CMOXCodeReviewCommentModelItem* item = painter ? CommentItemOf(m_view, index) : nullptr;
    if (!item) return;
    QRect icon, header, addressedBy, context, text;
    item->GetContentLocations(option, icon, header, addressedBy, context, text);
    const QRect& r = option.rect;

    // Selection marks just a strip below the icon, from the item's left edge to the icon's right.
    // With the icon's bottom at 25 it starts at 29.
    if (m_view->selectionModel() && m_view->selectionModel()->isSelected(index))
        painter->fillRect(QRect(QPoint(r.left(), icon.bottom() + 4), QPoint(icon.right(), r.bottom())),
                          option.palette.brush(QPalette::Highlight));
    painter->drawLine(QPoint(r.left() + 3, r.top() + 3), QPoint(r.right() - 3, r.top() + 3));

    const CMOXCodeReviewComment* comment = item->GetCodeReviewComment();
    const QPixmap* pixmap = comment && comment->m_addressed ? g_ppixmapCommentAddressed : g_ppixmapComment;
    if (pixmap && !pixmap->isNull()) painter->drawPixmap(icon, *pixmap, pixmap->rect());

    painter->drawText(header, Qt::AlignLeft | Qt::AlignTop, item->GetCachedHeader());
    painter->drawText(context, Qt::AlignRight | Qt::AlignTop, item->GetCachedContext());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item->GetCachedText());

    // The view reuses one painter for many items, so the italic font must be undone afterwards.
    painter->save();
    QFont italic = painter->font();
    italic.setItalic(true);
    painter->setFont(italic);
    const int width = QFontMetrics(italic).horizontalAdvance(item->GetCachedAddressedBy());
    // Widens a rectangle too narrow for the italic text, which would otherwise be clipped. The
    // right edge is inclusive: left 10 and width 80 give 89.
    if (addressedBy.width() < width) addressedBy.setRight(addressedBy.left() + width - 1);
    painter->drawText(addressedBy, Qt::AlignLeft | Qt::AlignTop, item->GetCachedAddressedBy());
    painter->restore();
}
