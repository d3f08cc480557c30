// The image differences pane and the image comparison dialog: the
// difference images pixel by pixel (identical, one channel apart by less
// and by more than 128, different sizes, alpha), the remembered view mode
// and the images kept per pair, the zoom shared by every view and its
// ceiling for wide images, the shrink to fit, scrolling in step, size
// labels, and files that do not decode.
#include "gui/panes/image/CMOXDifferencesPaneImage.h"

#include <QBuffer>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QDir>
#include <QtTest>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CMOXViewGraphicPane.h"
#include "gui/framework/widgets/CVRQTabWidget.h"
#include "gui/panes/image/CMOXGraphicDiffDlg.h"
#include "support/qt/QtTestMain.h"

namespace {

QImage Filled(int width, int height, QRgb colour, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

// Saves the image as a PNG in the folder; its path.
CZQString Save(const QTemporaryDir& dir, const char* name, const QImage& image) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    image.save(path, "PNG");
    return CZQStringFromQString(path);
}

CZQString Write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return CZQStringFromQString(path);
}

bool OnlyChecked(CMOXDifferencesPaneImage& pane, QPushButton* on) {
    for (QPushButton* button : {pane.m_buttonShowSideBySideImage, pane.m_buttonShowTopOverBottomImage,
                                pane.m_buttonShowCombinedImage, pane.m_buttonShowHCCombinedImage})
        if (button->isChecked() != (button == on)) return false;
    return true;
}

}  // namespace

class CMOXDifferencesPaneImageTest : public QObject {
    Q_OBJECT

private slots:
    // One pixel pair, or whole images, through both difference images.
    void differencePixels_data() {
        QTest::addColumn<QImage>("oldImage");
        QTest::addColumn<QImage>("newImage");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRgb>("combined");
        QTest::addColumn<QRgb>("highContrast");
        const QRgb grey = qRgb(90, 90, 90);
        QTest::newRow("identical: black") << Filled(3, 2, grey) << Filled(3, 2, grey) << QPoint(2, 1) << QSize(3, 2)
                                          << qRgb(0, 0, 0) << qRgb(0, 0, 0);
        QTest::newRow("red apart by 100") << Filled(2, 2, qRgb(150, 7, 7)) << Filled(2, 2, qRgb(50, 7, 7))
                                          << QPoint(1, 1) << QSize(2, 2) << qRgb(100, 0, 0) << qRgb(128, 0, 0);
        QTest::newRow("red apart by 127") << Filled(1, 1, qRgb(0, 0, 0)) << Filled(1, 1, qRgb(127, 0, 0))
                                          << QPoint(0, 0) << QSize(1, 1) << qRgb(127, 0, 0) << qRgb(128, 0, 0);
        QTest::newRow("red apart by 128") << Filled(1, 1, qRgb(0, 0, 0)) << Filled(1, 1, qRgb(128, 0, 0))
                                          << QPoint(0, 0) << QSize(1, 1) << qRgb(128, 0, 0) << qRgb(255, 0, 0);
        QTest::newRow("red apart by 200") << Filled(1, 1, qRgb(210, 1, 2)) << Filled(1, 1, qRgb(10, 1, 3))
                                          << QPoint(0, 0) << QSize(1, 1) << qRgb(200, 0, 1) << qRgb(255, 0, 128);
        QTest::newRow("100x50 against 80x60: overlap")
            << Filled(100, 50, qRgb(10, 20, 30)) << Filled(80, 60, qRgb(10, 25, 30)) << QPoint(79, 49)
            << QSize(100, 60) << qRgb(0, 5, 0) << qRgb(0, 128, 0);
        QTest::newRow("100x50 against 80x60: white right of it")
            << Filled(100, 50, qRgb(10, 20, 30)) << Filled(80, 60, qRgb(10, 25, 30)) << QPoint(80, 0)
            << QSize(100, 60) << qRgb(255, 255, 255) << qRgb(255, 255, 255);
        QTest::newRow("100x50 against 80x60: white below it")
            << Filled(100, 50, qRgb(10, 20, 30)) << Filled(80, 60, qRgb(10, 25, 30)) << QPoint(0, 50)
            << QSize(100, 60) << qRgb(255, 255, 255) << qRgb(255, 255, 255);
        QTest::newRow("alpha alone differs: black, opaque")
            << Filled(2, 2, qRgba(40, 50, 60, 255), QImage::Format_ARGB32)
            << Filled(2, 2, qRgba(40, 50, 60, 10), QImage::Format_ARGB32) << QPoint(0, 0) << QSize(2, 2)
            << qRgb(0, 0, 0) << qRgb(0, 0, 0);
    }
    void differencePixels() {
        QFETCH(QImage, oldImage);
        QFETCH(QImage, newImage);
        QFETCH(QPoint, at);
        QFETCH(QSize, size);
        QFETCH(QRgb, combined);
        QFETCH(QRgb, highContrast);
        for (bool high : {false, true}) {
            const QImage result = CMOXDifferencesPaneImage::MakeDifferenceImage(oldImage, newImage, high);
            QCOMPARE(result.size(), size);
            QCOMPARE(result.pixel(at), high ? highContrast : combined);
            QCOMPARE(qAlpha(result.pixel(at)), 255);
        }
        QVERIFY(CMOXDifferencesPaneImage::MakeDifferenceImage(oldImage, QImage(), false).isNull());
    }

    // Two identical files: every pixel of both difference images black;
    // the size labels read width, height and depth.
    void identicalImagesThroughThePane() {
        QTemporaryDir dir;
        const QImage image = Filled(30, 20, qRgb(200, 100, 50));
        CMOXDifferencesPaneImage pane;
        pane.SetDifferencesToPane(nullptr, Save(dir, "a.png", image), CZQString("a.png, Version 1"),
                                  Save(dir, "b.png", image), CZQString("a.png, Version 2"));
        QCOMPARE(pane.m_labelImageOldStatus->text(), QStringLiteral("30x20x32"));
        QCOMPARE(pane.m_labelImageNewStatus->text(), QStringLiteral("30x20x32"));
        QCOMPARE(pane.m_stackViewModeImage->currentWidget(), pane.m_pageImageSplit);
        for (CMOXDifferencesPaneImage::ViewMode mode :
             {CMOXDifferencesPaneImage::kCombined, CMOXDifferencesPaneImage::kHighContrastCombined}) {
            pane.SetViewMode(mode);
            const QImage shown = pane.m_paneImageCombined->GetImage();
            QCOMPARE(shown.size(), QSize(30, 20));
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) QCOMPARE(shown.pixel(x, y), qRgb(0, 0, 0));
        }
    }

    // A remembered mode of 2 shows the combined page at once; switching
    // back and forth keeps the computed image; the next pair computes its
    // own. The buttons store the mode in the document.
    void rememberedModeAndImagesKeptPerPair() {
        QTemporaryDir dir;
        CMOXClientDoc doc;
        doc.GetSettings().defaultViewModeDifferencesImage = 2;
        CMOXDifferencesPaneImage pane;
        const CZQString a = Save(dir, "a.png", Filled(4, 4, qRgb(0, 0, 0)));
        const CZQString b = Save(dir, "b.png", Filled(4, 4, qRgb(10, 0, 0)));
        const CZQString c = Save(dir, "c.png", Filled(4, 4, qRgb(0, 200, 0)));
        pane.SetDifferencesToPane(&doc, a, CZQString("old"), b, CZQString("new"));
        QCOMPARE(pane.m_stackViewModeImage->currentWidget(), pane.m_pageImageCombined);
        QVERIFY(OnlyChecked(pane, pane.m_buttonShowCombinedImage));
        QCOMPARE(pane.m_paneImageCombined->GetImage().pixel(0, 0), qRgb(10, 0, 0));
        const qint64 first = pane.GetCombinedImage().cacheKey();

        pane.m_buttonShowSideBySideImage->click();
        QCOMPARE(doc.GetSettings().defaultViewModeDifferencesImage, 0);
        QCOMPARE(pane.m_stackViewModeImage->currentWidget(), pane.m_pageImageSplit);
        QCOMPARE(pane.m_splitterImage->orientation(), Qt::Horizontal);
        QVERIFY(OnlyChecked(pane, pane.m_buttonShowSideBySideImage));
        pane.m_buttonShowTopOverBottomImage->click();
        QCOMPARE(doc.GetSettings().defaultViewModeDifferencesImage, 1);
        QCOMPARE(pane.m_splitterImage->orientation(), Qt::Vertical);
        QVERIFY(OnlyChecked(pane, pane.m_buttonShowTopOverBottomImage));
        pane.m_buttonShowCombinedImage->click();
        QCOMPARE(pane.GetCombinedImage().cacheKey(), first);
        QVERIFY(pane.GetHighContrastImage().isNull());
        pane.m_buttonShowHCCombinedImage->click();
        QCOMPARE(doc.GetSettings().defaultViewModeDifferencesImage, 3);
        QVERIFY(OnlyChecked(pane, pane.m_buttonShowHCCombinedImage));
        QCOMPARE(pane.m_paneImageCombined->GetImage().pixel(0, 0), qRgb(128, 0, 0));

        pane.SetDifferencesToPane(&doc, a, CZQString("old"), c, CZQString("newer"));
        QVERIFY(pane.GetCombinedImage().isNull());
        QCOMPARE(pane.m_stackViewModeImage->currentWidget(), pane.m_pageImageCombined);
        QCOMPARE(pane.m_paneImageCombined->GetImage().pixel(0, 0), qRgb(0, 255, 0));
        pane.m_buttonShowCombinedImage->click();
        QCOMPARE(pane.m_paneImageCombined->GetImage().pixel(0, 0), qRgb(0, 200, 0));

        // Any other stored value is side by side.
        doc.GetSettings().defaultViewModeDifferencesImage = 7;
        pane.SetDifferencesToPane(&doc, a, CZQString("old"), b, CZQString("new"));
        QCOMPARE(pane.m_stackViewModeImage->currentWidget(), pane.m_pageImageSplit);
        QVERIFY(OnlyChecked(pane, pane.m_buttonShowSideBySideImage));
    }

    // Files that do not decode (not an image, a truncated PNG, missing):
    // no crash, the size labels hidden, the view shows the loader's
    // message, and no difference image is made.
    void undecodableFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("missing");
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            Filled(8, 8, qRgb(1, 2, 3)).save(&buffer, "PNG");
        }
        QTest::newRow("text named .png") << QByteArray("not an image at all\n") << false;
        QTest::newRow("truncated PNG") << png.left(png.size() / 2) << false;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("missing file") << QByteArray() << true;
    }
    void undecodableFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, missing);
        QTemporaryDir dir;
        CMOXClientDoc doc;
        doc.GetSettings().defaultViewModeDifferencesImage = 2;
        const CZQString good = Save(dir, "good.png", Filled(5, 5, qRgb(9, 9, 9)));
        const CZQString bad = missing ? CZQStringFromQString(dir.filePath("gone.png")) : Write(dir, "bad.png", bytes);
        CMOXDifferencesPaneImage pane;
        pane.resize(600, 400);
        pane.show();
        // An earlier good pair, so that nothing of it may stay on show.
        pane.SetDifferencesToPane(nullptr, good, CZQString("good"), good, CZQString("good"));
        pane.SetDifferencesToPane(&doc, good, CZQString("good"), bad, CZQString("bad"));
        QVERIFY(!pane.m_labelImageOldStatus->isVisible());
        QVERIFY(!pane.m_labelImageNewStatus->isVisible());
        QVERIFY(pane.m_paneImageNew->GetImage().isNull());
        QVERIFY(pane.m_paneImageNew->GetPainter()->GetShowingImage().isNull());
        QVERIFY2(pane.m_paneImageNew->GetDisplayStringForError().startsWith("Error loading image:"),
                 qPrintable(pane.m_paneImageNew->GetDisplayStringForError()));
        QVERIFY(pane.GetCombinedImage().isNull());
        QVERIFY(pane.m_paneImageCombined->GetPainter()->GetShowingImage().isNull());
        pane.m_buttonShowHCCombinedImage->click();
        QVERIFY(pane.GetHighContrastImage().isNull());

        CMOXDifferencesPaneImage single;
        single.SetImageToPane(bad);
        QVERIFY(!single.m_labelImageCombinedStatus->isVisibleTo(&single));
        QVERIFY(!single.m_buttonShowCombinedImage->isVisibleTo(&single));
        QVERIFY(single.m_paneImageCombined->GetDisplayStringForError().startsWith("Error loading image:"));
    }

    // One image: the combined page with its size label, no mode buttons.
    void singleImage() {
        QTemporaryDir dir;
        CMOXDifferencesPaneImage pane;
        pane.SetImageToPane(Save(dir, "one.png", Filled(64, 48, qRgb(1, 1, 1))));
        QCOMPARE(pane.m_stackViewModeImage->currentWidget(), pane.m_pageImageCombined);
        QCOMPARE(pane.m_labelImageCombinedStatus->text(), QStringLiteral("64x48x32"));
        QVERIFY(pane.m_labelImageCombinedStatus->isVisibleTo(&pane));
        for (QPushButton* button : {pane.m_buttonShowSideBySideImage, pane.m_buttonShowTopOverBottomImage,
                                    pane.m_buttonShowCombinedImage, pane.m_buttonShowHCCombinedImage})
            QVERIFY(!button->isVisibleTo(&pane));
    }

    // The ceiling of the zoom box for wide or tall old images, never raised
    // again by a smaller one; 2047 pixels leaves it alone.
    void zoomCeiling_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("ceiling");
        QTest::newRow("2047 wide: none") << QSize(2047, 10) << 1600;
        QTest::newRow("2048 wide") << QSize(2048, 10) << 1599;
        QTest::newRow("4000 wide") << QSize(4000, 10) << 819;
        QTest::newRow("5000 tall") << QSize(10, 5000) << 655;
    }
    void zoomCeiling() {
        QFETCH(QSize, size);
        QFETCH(int, ceiling);
        QTemporaryDir dir;
        const CZQString big = Save(dir, "big.png", Filled(size.width(), size.height(), qRgb(0, 0, 0)));
        const CZQString small = Save(dir, "small.png", Filled(10, 10, qRgb(0, 0, 0)));
        CMOXDifferencesPaneImage pane;
        pane.SetDifferencesToPane(nullptr, big, CZQString("big"), small, CZQString("small"));
        QCOMPARE(pane.m_spinboxZoom->maximum(), ceiling);
        pane.SetDifferencesToPane(nullptr, small, CZQString("small"), small, CZQString("small"));
        QCOMPARE(pane.m_spinboxZoom->maximum(), ceiling);
        // The ceiling comes from the old image alone.
        CMOXDifferencesPaneImage other;
        other.SetDifferencesToPane(nullptr, small, CZQString("small"), big, CZQString("big"));
        QCOMPARE(other.m_spinboxZoom->maximum(), 1600);
    }

    // Zoom In on the split page moves every view and the box together; a
    // zoom from a view beyond the box's ceiling ends at the ceiling on all
    // three; Zoom Actual brings 100 back; a typed value reaches them all.
    void zoomSharedByEveryView() {
        QTemporaryDir dir;
        const CZQString wide = Save(dir, "wide.png", Filled(4000, 4, qRgb(0, 0, 0)));
        const CZQString small = Save(dir, "small.png", Filled(4, 4, qRgb(0, 0, 0)));
        CMOXDifferencesPaneImage pane;
        pane.SetDifferencesToPane(nullptr, wide, CZQString("wide"), small, CZQString("small"));
        auto zooms = [&] {
            return QList<int>{pane.m_spinboxZoom->value(), pane.m_paneImageOld->GetZoomPercentage(),
                              pane.m_paneImageNew->GetZoomPercentage(),
                              pane.m_paneImageCombined->GetZoomPercentage()};
        };
        QCOMPARE(zooms(), (QList<int>{100, 100, 100, 100}));
        pane.m_buttonZoomIn->click();
        QCOMPARE(zooms(), (QList<int>{200, 200, 200, 200}));
        pane.m_buttonZoomOut->click();
        pane.m_buttonZoomOut->click();
        QCOMPARE(zooms(), (QList<int>{50, 50, 50, 50}));
        pane.m_paneImageNew->slotSetZoom(1600);
        QCOMPARE(zooms(), (QList<int>{819, 819, 819, 819}));
        pane.m_buttonZoomActual->click();
        QCOMPARE(zooms(), (QList<int>{100, 100, 100, 100}));
        pane.m_spinboxZoom->setValue(300);
        emit pane.m_spinboxZoom->editingFinished();
        QCOMPARE(zooms(), (QList<int>{300, 300, 300, 300}));
        // The combined image opens at the old view's zoom.
        pane.SetViewMode(CMOXDifferencesPaneImage::kCombined);
        QCOMPARE(pane.m_paneImageCombined->GetZoomPercentage(), 300);
    }

    // Scrolling one version scrolls the other; the combined view alone.
    void versionsScrollTogether() {
        QTemporaryDir dir;
        const CZQString a = Save(dir, "a.png", Filled(800, 800, qRgb(0, 0, 0)));
        CMOXDifferencesPaneImage pane;
        pane.resize(400, 300);
        pane.show();
        pane.SetDifferencesToPane(nullptr, a, CZQString("a"), a, CZQString("b"));
        pane.m_paneImageOld->slotSetZoom(100, true);
        QTRY_VERIFY(pane.m_paneImageOld->verticalScrollBar()->maximum() > 50);
        QTRY_VERIFY(pane.m_paneImageNew->verticalScrollBar()->maximum() > 50);
        pane.m_paneImageOld->verticalScrollBar()->setValue(40);
        QCOMPARE(pane.m_paneImageNew->verticalScrollBar()->value(), 40);
        pane.m_paneImageNew->horizontalScrollBar()->setValue(30);
        QCOMPARE(pane.m_paneImageOld->horizontalScrollBar()->value(), 30);
    }

    // Shown for the first time: images twice the pane's size open at about
    // 50 percent; images that fit stay at 100.
    void shrinkToFit() {
        QTemporaryDir dir;
        {
            const CZQString small = Save(dir, "small.png", Filled(40, 30, qRgb(0, 0, 0)));
            CMOXDifferencesPaneImage pane;
            pane.resize(700, 400);
            pane.SetDifferencesToPane(nullptr, small, CZQString("a"), small, CZQString("b"));
            pane.show();
            QVERIFY(QTest::qWaitForWindowExposed(&pane));
            QCOMPARE(pane.m_spinboxZoom->value(), 100);
        }
        CMOXDifferencesPaneImage pane;
        pane.resize(700, 400);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const QSize view = pane.m_paneImageOld->size();
        const CZQString big = Save(dir, "big.png", Filled(view.width() * 2, view.height() * 2, qRgb(0, 0, 0)));
        pane.SetDifferencesToPane(nullptr, big, CZQString("a"), big, CZQString("b"));
        pane.ShrinkImageToFit();
        QVERIFY2(pane.m_spinboxZoom->value() >= 45 && pane.m_spinboxZoom->value() <= 50,
                 qPrintable(QString::number(pane.m_spinboxZoom->value())));
        QCOMPARE(pane.m_paneImageNew->GetZoomPercentage(), pane.m_spinboxZoom->value());
    }

    // In the dialog, the first show shrinks a pair larger than its views
    // (the zoom the views' room allows) and leaves a pair that fits at 100.
    void theDialogShrinksLargeImagesWhenShown() {
        QTemporaryDir dir;
        CMOXClientDoc doc;
        const CZQString small = Save(dir, "small.png", Filled(60, 40, qRgb(0, 0, 0)));
        const CZQString large = Save(dir, "large.png", Filled(1200, 500, qRgb(0, 0, 0)));
        for (bool big : {false, true}) {
            const CZQString& file = big ? large : small;
            CMOXGraphicDiffDlg dialog(&doc, file, file, CZQString("one"), CZQString("two"));
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QCoreApplication::processEvents();
            CMOXDifferencesPaneImage* pane = dialog.GetPane();
            if (!big) {
                QCOMPARE(pane->m_spinboxZoom->value(), 100);
                continue;
            }
            // Side by side: the two widths against the two views' widths.
            const double across = (pane->m_paneImageOld->width() + pane->m_paneImageNew->width()) * 100.0 / 2400;
            const double down = std::max(pane->m_paneImageOld->height(), pane->m_paneImageNew->height()) * 100.0 / 500;
            const int expected = int(std::min(across, down));
            QVERIFY2(expected > 0 && expected < 100, qPrintable(QString::number(expected)));
            QCOMPARE(pane->m_spinboxZoom->value(), expected);
            QCOMPARE(pane->m_paneImageOld->GetZoomPercentage(), expected);
            QCOMPARE(pane->m_paneImageCombined->GetZoomPercentage(), expected);
        }
    }

    // The dialog: the titles label the images (the tooltips hold them
    // whole), its Close button ends it as Cancel, and it opens first at the
    // dialogs' size of their own (between the size the layout wants and the
    // least it needs), later at the size it was closed at.
    void comparisonDialog() {
        QTemporaryDir dir;
        CMOXClientDoc doc;
        const CZQString a = Save(dir, "a.png", Filled(10, 10, qRgb(0, 0, 0)));
        const CZQString b = Save(dir, "b.png", Filled(10, 10, qRgb(255, 0, 0)));
        CMOXGraphicDiffDlg dialog(&doc, a, b, CZQString("Demo/logo.png, Branch Demo, Version 1"),
                                  CZQString("Demo/logo.png, Branch Demo, Version 2"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Image Comparison"));
        QVERIFY(dialog.isModal());
        CMOXDifferencesPaneImage* pane = dialog.GetPane();
        QVERIFY(pane->m_buttonClose->isVisibleTo(&dialog));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(pane->m_labelImageOld->toolTip(), QStringLiteral("Demo/logo.png, Branch Demo, Version 1"));
        QCOMPARE(pane->m_labelImageNew->toolTip(), QStringLiteral("Demo/logo.png, Branch Demo, Version 2"));
        QVERIFY(pane->m_labelImageOld->text().startsWith("Demo/logo.png"));
        QVERIFY(!pane->m_labelImageOld->text().contains("a.png"));
        QCOMPARE(dialog.size(), QSize(580, 386));
        // A picture of the dialog when TMOX_SCREENSHOT_DIR is set.
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (!folder.isEmpty()) dialog.grab().save(QDir(QString::fromUtf8(folder)).filePath("image-comparison.png"));
        dialog.resize(650, 450);
        pane->m_buttonClose->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        // It reopens at the size it had when closed.
        CMOXGraphicDiffDlg again(&doc, a, b, CZQString("one"), CZQString("two"));
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.size(), QSize(650, 450));
    }
};

TMOX_QTEST_CLASS(CMOXDifferencesPaneImageTest)
#include "CMOXDifferencesPaneImage_test.moc"
