// Thumbnails in the desktop client: the server's bytes decoded into an
// image, the delegate's cell sizes for the image and text limits, the
// placeholder fitted to the image area, images scaled into it, cut text
// lines, and a painted grid.
#include "gui/framework/widgets/CVRThumbnailItemDelegate.h"

#include <QBuffer>
#include <QListView>
#include <QStandardItemModel>
#include <QtTest>

#include "gui/framework/coreqt/CVRThumbnailQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "support/qt/QtTestMain.h"

namespace {

QByteArray Png(const QSize& size, const QColor& colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QStandardItem* Cell(const QImage& image, bool placeholder, const QString& text) {
    auto* item = new QStandardItem;
    if (!image.isNull()) item->setData(image, kVRThumbnailImageRole);
    item->setData(placeholder, kVRThumbnailPlaceholderRole);
    item->setData(text, kVRThumbnailTextRole);
    return item;
}

}  // namespace

class CVRThumbnailItemDelegateTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void decodesWhatQtCanRead() {
        CVRThumbnail thumbnail;
        QImage image;
        QVERIFY(!GetQImage(thumbnail, image));
        QVERIFY(image.isNull());
        const QByteArray png = Png(QSize(30, 20), Qt::red);
        thumbnail.SetThumbData(png.constData(), static_cast<uint32_t>(png.size()));
        QVERIFY(GetQImage(thumbnail, image));
        QCOMPARE(image.size(), QSize(30, 20));
        thumbnail.SetThumbData("not an image", 12);
        QVERIFY(!GetQImage(thumbnail, image));
        QVERIFY(image.isNull());
        // Cut short: not decoded.
        thumbnail.SetThumbData(png.constData(), static_cast<uint32_t>(png.size() / 2));
        QVERIFY(!GetQImage(thumbnail, image));
    }

    void cellSizes() {
        struct Case {
            int maxWidth, maxHeight, lines;
            int wantWidth, wantCell, wantHeight, wantLines;
        } cases[] = {
            {50, 50, 0, 64, 78, 50, 1},      {64, 50, 0, 64, 78, 50, 1},      {65, 50, 0, 128, 142, 50, 1},
            {50, 50, 2, 128, 142, 50, 2},    {127, 40, 1, 128, 142, 40, 1},   {128, 40, 1, 128, 142, 40, 1},
            {200, 150, 3, 200, 214, 150, 3}, {512, 512, 1, 512, 526, 512, 1}, {513, 513, 1, 512, 526, 512, 1},
            {600, 700, 3, 512, 526, 512, 3},
        };
        QListView view;
        CVRThumbnailItemDelegate delegate(&view, 100, 100, 1);
        QCOMPARE(view.viewMode(), QListView::IconMode);
        QCOMPARE(view.font().pointSize(), 10);
        QCOMPARE(view.itemDelegate(), &delegate);
        const int lineHeight = QFontMetrics(view.font()).height();
        for (const Case& c : cases) {
            delegate.SetMaxItemSize(c.maxWidth, c.maxHeight, c.lines);
            QCOMPARE(delegate.GetMaxImageSize(), QSize(c.wantWidth, c.wantHeight));
            QCOMPARE(delegate.GetTextLines(), c.wantLines);
            QCOMPARE(view.gridSize(), QSize(c.wantCell, c.wantHeight + lineHeight * c.wantLines + 15));
            QStyleOptionViewItem option;
            option.fontMetrics = QFontMetrics(view.font());
            QCOMPARE(delegate.sizeHint(option, QModelIndex()),
                     QSize(c.wantWidth + 5, c.wantHeight + lineHeight * c.wantLines + 8));
            // The placeholder is fitted once per size, within the image area.
            const QImage& placeholder = delegate.GetPlaceholder();
            QVERIFY(!placeholder.isNull());
            QVERIFY(placeholder.width() <= c.wantWidth && placeholder.height() <= c.wantHeight);
        }
        delegate.SetMaxItemSize(200, 10, 1);
        QCOMPARE(delegate.GetPlaceholder().height(), 10);
        QCOMPARE(delegate.GetPlaceholder().width(),
                 qMax(1, g_ppixmapLargeFile->width() * 10 / g_ppixmapLargeFile->height()));
    }

    void textLinesCutToTheImageWidth() {
        QListView view;
        CVRThumbnailItemDelegate delegate(&view, 128, 64, 2);
        const QFontMetrics metrics(view.font());
        QStandardItemModel model;
        const QString fits = QStringLiteral("short.png");
        QString nearly = QStringLiteral("n");
        while (metrics.horizontalAdvance(nearly + QLatin1Char('n')) < 128) nearly += QLatin1Char('n');
        model.appendRow(Cell(QImage(), false, fits + QLatin1Char('\n') + QString(60, QLatin1Char('x'))));
        QPixmap icon(16, 16);
        icon.fill(Qt::green);
        auto* withIcon = Cell(QImage(), false, nearly);
        withIcon->setData(icon, kVRThumbnailStateIconRole);
        model.appendRow(withIcon);
        const QStringList first = delegate.CellText(model.index(0, 0), metrics).split(QLatin1Char('\n'));
        QCOMPARE(first.at(0), fits);
        QVERIFY(first.at(1).endsWith(QLatin1String("...")));
        QVERIFY(metrics.horizontalAdvance(first.at(1)) < 128);
        QVERIFY(metrics.horizontalAdvance(first.at(1) + QLatin1Char('x')) >= 128 - 1);
        // Fits alone, not after the blanks for the icon: cut.
        QVERIFY(metrics.horizontalAdvance(nearly) < 128);
        const QString second = delegate.CellText(model.index(1, 0), metrics);
        QVERIFY(second.startsWith(QLatin1Char(' ')));
        QVERIFY(second.endsWith(QLatin1String("...")));
    }

    void paintsImagesPlaceholdersAndEmptyCells() {
        QListView view;
        QStandardItemModel model;
        QImage big(400, 200, QImage::Format_ARGB32);
        big.fill(Qt::blue);
        QImage small(20, 20, QImage::Format_ARGB32);
        small.fill(Qt::red);
        model.appendRow(Cell(big, false, QStringLiteral("big.png\nDimensions: 400 x 200")));
        model.appendRow(Cell(small, true, QStringLiteral("placeholder.png")));
        model.appendRow(Cell(QImage(), false, QStringLiteral("missing.png")));
        model.appendRow(Cell(small, false, QStringLiteral("small.png")));
        view.setModel(&model);
        CVRThumbnailItemDelegate delegate(&view, 128, 64, 2);
        view.resize(640, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.selectionModel()->select(model.index(3, 0), QItemSelectionModel::Select);
        const QImage shot = view.viewport()->grab().toImage();
        QVERIFY(shot.save(tmoxqtest::TestOutputPath(QStringLiteral("CVRThumbnailItemDelegate-grid.png"))));

        const auto centre = [&](int row) {
            const QRect r = view.visualRect(model.index(row, 0));
            return QColor(shot.pixel(r.left() + 2 + 64, r.top() + 2 + 32));
        };
        QCOMPARE(centre(0), QColor(Qt::blue));  // scaled to 128 x 64, centred
        const QRect first = view.visualRect(model.index(0, 0));
        QCOMPARE(QColor(shot.pixel(first.left() + 3, first.top() + 3)), QColor(Qt::blue));
        QVERIFY(centre(1) != QColor(Qt::red));   // the placeholder instead of the image
        QCOMPARE(centre(2), QColor(Qt::white));  // nothing in the white area
        QCOMPARE(centre(3), QColor(Qt::red));
    }
};

TMOX_QTEST_CLASS(CVRThumbnailItemDelegateTest)
#include "CVRThumbnailItemDelegate_test.moc"
