// The comment cards of a comment list: the delegate the controller attaches,
// row heights of a one-line and a wrapped comment, rows and views it does not
// paint, the icon by addressed state and the selection strip under the icon.
#include "gui/review/CMOXCodeReviewCommentItemDelegate.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QtTest>
#include <memory>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXListView.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/CodeReviewRecords.h"

using namespace crtest;

namespace {

// A comment list of review 1's file 5 on Main, registered with the
// connection's controller.
struct CommentList {
    // The order matters. The model is filled first, registering the view gives it its proxy, the
    // proxy's fields then choose the file, and only after that are the mappings rebuilt and the
    // root index taken.
    explicit CommentList(std::initializer_list<CMOXCodeReviewComment*> comments) {
        CMOXCodeReviewListController& controller = offline.Cache()->Part<CMOXCodeReviewListController>();
        std::unique_ptr<CMOXCodeReview> review(Review(1, "R", 2));
        std::unique_ptr<CMOXCodeReviewFileList> files(Files({File(5, "Main", "a.c", 2, {}, comments)}));
        controller.GetModel().UpdateCodeReview(*Mainline("Main"), *review, *files);
        view.resize(300, 400);
        controller.RegisterViewForCodeReviewComments(&view);
        proxy = dynamic_cast<CMOXCodeReviewCommentSortFilterProxyModel*>(view.model());
        // These must name the same mainline, review and file as the records above, or the root
        // would not be this file. m_showAddressed is set so that addressed comments get rows too.
        proxy->m_mainlineName = "Main";
        proxy->m_reviewID = 1;
        proxy->m_fileID = 5;
        proxy->m_showAddressed = true;
        // The fields are plain members, so setting them tells the proxy nothing; what it had
        // mapped before is dropped here.
        proxy->InvalidateModelMappings();
        proxy->sort(0);
        root = proxy->mapFromSource(proxy->GetSourceRootIndex());
        view.setRootIndex(root);
    }
    // Runs before any member is destroyed, so the controller lets go of a view that is still
    // whole.
    ~CommentList() { offline.Cache()->Part<CMOXCodeReviewListController>().UnregisterView(&view); }
    QModelIndex Row(int row) const { return proxy->index(row, 0, root); }
    QStyleOptionViewItem Option(const QModelIndex& index) const {
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.rect = view.visualRect(index);
        // A view that has not been laid out may have no rectangle for the row. The delegate needs
        // a valid one, so a row 300 wide stands in, the same width as the view.
        if (!option.rect.isValid()) option.rect = QRect(0, 0, 300, 60);
        return option;
    }
    // Null when the view has some other delegate, which is what the first test checks for.
    CMOXCodeReviewCommentItemDelegate* Delegate() const {
        return qobject_cast<CMOXCodeReviewCommentItemDelegate*>(view.itemDelegate());
    }

    // Declared before the view so that it is destroyed after it: the controller belongs to its
    // cache.
    OfflineDoc offline;
    CMOXListView view;
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = nullptr;
    QModelIndex root;
};

// Changes the comment in place and returns the same pointer, so it can be used inside the list of
// comments.
CMOXCodeReviewComment* WithText(CMOXCodeReviewComment* comment, const char* text) {
    comment->m_text = text;
    return comment;
}

}  // namespace

class CMOXCodeReviewCommentItemDelegateTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void theControllerAttachesTheDelegate() {
        CommentList list({Comment(7, kCarl)});
        QVERIFY(list.Delegate());
        QCOMPARE(list.proxy->rowCount(list.root), 1);
    }

    void rowHeightsFollowTheText() {
        // 16 characters repeated 40 times make 640, far more than fits on one line of a row 300
        // wide.
        const QByteArray longText = QByteArray("words that wrap ").repeated(40);
        CommentList list({WithText(Comment(7, kCarl, false, 1), "one line"),
                          WithText(Comment(8, kCarl, false, 2), longText.constData())});
        CMOXCodeReviewCommentItemDelegate* delegate = list.Delegate();
        QVERIFY(delegate);
        // One option serves both rows, so the two heights differ by their text and not by the
        // width they were given.
        const QStyleOptionViewItem option = list.Option(list.Row(0));
        // With a font height of 15 the one-line row must be 15 + 16 + 24 = 55 high; with 20 it is
        // 20 + 20 + 24 = 64.
        const int line = option.fontMetrics.height();
        const QSize one = delegate->sizeHint(option, list.Row(0));
        const QSize wrapped = delegate->sizeHint(option, list.Row(1));
        // Text height plus the header row (at least 16) plus 24.
        QCOMPARE(one.height(), line + std::max(line, 16) + 24);
        QVERIFY(wrapped.height() >= one.height() + 3 * line);
        // An invalid rectangle, a row that is no comment and a foreign view
        // take the base delegate's size.
        QStyleOptionViewItem invalid = option;
        // The right edge, 5, lies left of the left edge, 10, which makes QRect::isValid() false.
        invalid.rect = QRect(QPoint(10, 10), QPoint(5, 5));
        QStyledItemDelegate base;
        QCOMPARE(delegate->sizeHint(invalid, list.Row(0)), base.sizeHint(invalid, list.Row(0)));
        QCOMPARE(delegate->sizeHint(option, list.root), base.sizeHint(option, list.root));
        CMOXCodeReviewCommentItemDelegate loose(nullptr, nullptr);
        QCOMPARE(loose.sizeHint(option, list.Row(0)), base.sizeHint(option, list.Row(0)));
    }

    void paintsTheIconAndTheSelectionStrip() {
        // Row 0 is open and row 1 is addressed by dana, one for each icon.
        CommentList list({Comment(7, kCarl, false, 1), Comment(8, kCarl, true, 2, 1, kDana)});
        CMOXCodeReviewCommentItemDelegate* delegate = list.Delegate();
        // Paints one row on a white image of its own. The option is not given State_Selected, so
        // the selection reaches the delegate through the view's selection model.
        auto paintRow = [&](int row, bool selected) {
            if (selected) list.view.selectionModel()->select(list.Row(row), QItemSelectionModel::ClearAndSelect);
            else list.view.selectionModel()->clearSelection();
            QStyleOptionViewItem option = list.Option(list.Row(row));
            // Moved to the origin so that image coordinates are row coordinates, whichever row is
            // painted.
            option.rect = QRect(0, 0, 300, delegate->sizeHint(option, list.Row(row)).height());
            // Plain red can't be confused with the white ground, whatever the platform's own
            // highlight colour is.
            option.palette.setColor(QPalette::Highlight, QColor(255, 0, 0));
            QImage image(option.rect.size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            delegate->paint(&painter, option, list.Row(row));
            return image;
        };
        // Icon rectangle: (6, 8) to (21, 23); the strip runs from y 27 down under it.
        const QImage plain = paintRow(0, false);
        // Of the points checked, (3, 30) and (21, bottom) lie in the strip at its left and right
        // side, while (40, 30) lies beyond it under the text and must stay white.
        const QImage selected = paintRow(0, true);
        QCOMPARE(QColor(selected.pixel(3, 30)), QColor(255, 0, 0));
        QCOMPARE(QColor(selected.pixel(21, selected.height() - 1)), QColor(255, 0, 0));
        QCOMPARE(QColor(selected.pixel(40, 30)), QColor(Qt::white));
        QCOMPARE(QColor(plain.pixel(3, 30)), QColor(Qt::white));
        // The icon: the comment's, and for an addressed comment the addressed one.
        auto iconOf = [](const QImage& image) { return image.copy(QRect(QPoint(6, 8), QPoint(21, 23))); };
        // Draws the expected icon as a 16 by 16 image on white. QRect takes its corners as
        // inclusive, so 6 to 21 and 8 to 23 are 16 pixels each, and the two images can be compared
        // pixel by pixel.
        auto scaled = [](const QPixmap* pixmap) {
            QImage image(16, 16, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.drawPixmap(QRect(0, 0, 16, 16), *pixmap, pixmap->rect());
            return image;
        };
        QCOMPARE(iconOf(plain), scaled(g_ppixmapComment));
        const QImage addressed = paintRow(1, false);
        QCOMPARE(iconOf(addressed), scaled(g_ppixmapCommentAddressed));
        // A row that is not a comment paints nothing.
        QStyleOptionViewItem option = list.Option(list.Row(0));
        // Both images start out white and equal in size, so a single painted pixel would make the
        // comparison fail. The painter has its own block to finish before the image is read.
        QImage image(300, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            delegate->paint(&painter, option, list.root);
        }
        QImage blank(300, 60, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QCOMPARE(image, blank);
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewCommentItemDelegateTest)

#include "CMOXCodeReviewCommentItemDelegate_test.moc"
