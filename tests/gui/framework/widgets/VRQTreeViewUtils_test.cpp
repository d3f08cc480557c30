// Tree view utilities: the percentage bar's geometry, row rectangles, the
// first selected item and the row drawing helpers.
#include <QPainter>
#include <QStandardItemModel>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include "gui/framework/widgets/VRQTreeViewUtils.h"
#include "support/qt/QtTestMain.h"

using namespace VRQTreeViewUtils;

class VRQTreeViewUtilsTest : public QObject {
    Q_OBJECT

private slots:
    void percentageBarGeometry_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("filled");
        // For height 20 the bar is int(20 * 0.6) = 12 high and starts at y = 4. Its outline begins
        // at x = 4 and the fill at x = 5, with at most 35 green pixels in a row.
        QTest::newRow("0 %") << 20 << 0.0 << QSize(41, 20) << 0;
        // Percentages outside 0 to 100 are clamped: -5 fills like 0, and 250 fills like 100.
        QTest::newRow("negative") << 20 << -5.0 << QSize(41, 20) << 0;
        // Half of 35 is 17.5, cut down to 17.
        QTest::newRow("50 %") << 20 << 50.0 << QSize(41, 20) << 17;
        QTest::newRow("100 %") << 20 << 100.0 << QSize(41, 20) << 35;
        QTest::newRow("over 100 %") << 20 << 250.0 << QSize(41, 20) << 35;
        // int(1 * 0.6) is 0, so there is no bar to measure; only the image size is checked.
        QTest::newRow("height 1") << 1 << 100.0 << QSize(5, 1) << 0;
    }
    void percentageBarGeometry() {
        QFETCH(int, height);
        QFETCH(double, percent);
        QFETCH(QSize, size);
        QFETCH(int, filled);
        const QImage image = GenerateGraphForPercentFld(height, percent, false, false).value<QPixmap>().toImage();
        QCOMPARE(image.size(), size);
        const QRgb green = qRgb(14, 106, 3);
        int count = 0;
        // For heights 1 and 2 the scanned row, top + 2, would lie outside the image.
        if (height > 2) {
            const int b = int(height * 0.6), top = (height - b) / 2;
            QCOMPARE(image.pixel(4, top), qRgb(179, 179, 179));  // outline corner
            // Counts exact matches along one row inside the bar (y = 6 for height 20), so the fill
            // there must be one flat colour.
            for (int x = 0; x < image.width(); ++x) count += image.pixel(x, top + 2) == green ? 1 : 0;
            if (filled > 0) QCOMPARE(image.pixel(5, top + 1), green);
        }
        QCOMPARE(count, filled);
        const QImage greyed = GenerateGraphForPercentFld(20, 50, true, true).value<QPixmap>().toImage();
        QCOMPARE(greyed.pixel(6, 6), qRgb(64, 64, 64));
    }

    void rowRectanglesAndFirstSelectedItem() {
        QTreeWidget tree;
        tree.setColumnCount(2);
        for (int i = 0; i < 8; ++i) new QTreeWidgetItem(&tree, QStringList{QString::number(i), QStringLiteral("x")});
        tree.resize(300, 300);
        tree.show();
        // The view has to be laid out before visualRect() gives usable positions.
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QVERIFY(GetVisualRowRect(&tree, QModelIndex()).isNull());
        const QModelIndex row3 = tree.model()->index(3, 0);
        const QRect rect = GetVisualRowRect(&tree, row3);
        // The row rectangle starts at the view's edge, so it takes in the indentation that
        // visualRect() leaves out for the first column.
        QCOMPARE(rect.left(), 0);
        QCOMPARE(rect.top(), tree.visualRect(row3).top());
        // QRect::right() is the last pixel inside. With two columns of 100 the first ends at 99,
        // and 99 + 1 + 100 = 200 is expected, one past the second column's last pixel.
        QCOMPARE(rect.right(), tree.visualRect(row3).right() + 1 + tree.visualRect(tree.model()->index(3, 1)).width());
        tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Row 5 is selected before row 2 and is the one expected: "first" follows the order of
        // selection, not the position in the tree.
        tree.topLevelItem(5)->setSelected(true);
        tree.topLevelItem(2)->setSelected(true);
        QCOMPARE(GetFirstSelectedItem(&tree), tree.topLevelItem(5));
        tree.clearSelection();
        QVERIFY(GetFirstSelectedItem(&tree) == nullptr);
        // With no proxy model in between, the result is the index's own pointer; an invalid index
        // gives null.
        QCOMPARE(GetUnproxiedInternalPtr(row3), row3.internalPointer());
        QVERIFY(GetUnproxiedInternalPtr(QModelIndex()) == nullptr);
    }

    // The view is never shown, so it cannot have focus. A selected row must then take the inactive
    // highlight even where the style asks for the active one.
    void rowDrawingNeedsFocus() {
        QStandardItemModel model(2, 1);
        QTreeView view;
        view.setModel(&model);
        view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select);
        QStyleOptionViewItem option;
        option.palette.setColor(QPalette::Active, QPalette::Highlight, Qt::blue);
        option.palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::gray);
        // Each call gets its own copy, because the function changes the option in place and the
        // second check needs the blue highlight back.
        QStyleOptionViewItem fixed = option;
        FixStyleOptionForRowDrawIfNeeded(&view, fixed, model.index(0, 0));
        QCOMPARE(fixed.palette.color(QPalette::Active, QPalette::Highlight), QColor(Qt::gray));
        QStyleOptionViewItem unselected = option;
        FixStyleOptionForRowDrawIfNeeded(&view, unselected, model.index(1, 0));
        QCOMPARE(unselected.palette.color(QPalette::Active, QPalette::Highlight), QColor(Qt::blue));
        QImage canvas(100, 20, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels until it is filled.
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        // Row 0 is made current so that the missing focus, not a missing current row, is what
        // keeps the rectangle from being drawn.
        view.setCurrentIndex(model.index(0, 0));
        option.rect = QRect(0, 0, 100, 20);
        DrawFocusRectIfNeeded(&view, &painter, option, model.index(0, 0));  // no focus: nothing drawn
        painter.end();
        // The option's rectangle covers the whole canvas, so a frame's top edge would show in row
        // y = 0.
        for (int x = 0; x < canvas.width(); ++x) QCOMPARE(canvas.pixel(x, 0), qRgb(255, 255, 255));
    }
};
TMOX_QTEST_CLASS(VRQTreeViewUtilsTest)

#include "VRQTreeViewUtils_test.moc"
