// CMOXCodeReviewCommentItemDelegate: paints the rows of a review file's
// comment list as small cards (icon, author and date, the addressed-by note
// in italics, the comment's position on the right, the wrapped text) and
// gives their heights. The rectangles and texts come from the comment's
// model item; a row of another kind, or a view whose model is not the
// comment proxy, paints nothing and takes the base delegate's size. The code
// review list controller attaches one to every comment list it registers.
#pragma once

#include <QStyledItemDelegate>

class QListView;

class CMOXCodeReviewCommentItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Installs itself as the view's delegate when the view is given.
    CMOXCodeReviewCommentItemDelegate(QObject* parent, QListView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QListView* m_view;
};
