// The printing helpers, printed to PDF files and looked at page by page as
// pictures (pdftoppm) and as text (pdftotext): margins, page numbers, page
// ranges, documents with their own page size, image tiles with blank ones
// left out, the blank-pixel rule, and printers that cannot start.
#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include "gui/framework/dialogs/VRQtPrintUtils.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// Call this before anything is painted, since a printer takes its output settings when painting
// begins. The fixed A4 size is what lets the tests turn fractions of a page into centimetres.
void ToPdf(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

// The PDF's pages as pictures at 40 dots per inch.
QList<QImage> Pages(const QString& pdf) {
    // The folder goes when the function returns, which is fine because each QImage has read its
    // file into memory by then.
    QTemporaryDir dir;
    QProcess run;
    run.start("pdftoppm", {"-r", "40", "-png", pdf, dir.filePath("page")});
    // A tool that is not installed, runs over 30 seconds or reports an error gives an empty list,
    // so the callers' page counts fail.
    if (!run.waitForFinished(30000) || run.exitCode() != 0) return {};
    QList<QImage> pages;
    // pdftoppm pads the page numbers in its file names to one width, so sorting by name gives the
    // page order.
    const QStringList names = QDir(dir.path()).entryList({"page*.png"}, QDir::Files, QDir::Name);
    for (const QString& name : names) pages << QImage(dir.filePath(name));
    return pages;
}

// Dark pixels (ink) inside a rectangle of the page given in fractions.
int Ink(const QImage& page, QRectF fraction) {
    // The fractions are cut to whole pixels. An A4 page at 40 dots per inch is about 331 pixels
    // wide, so a width of 0.08 covers 26 columns, 0 to 25. The rectangle must lie within the page.
    const QRect r(int(fraction.left() * page.width()), int(fraction.top() * page.height()),
                  int(fraction.width() * page.width()), int(fraction.height() * page.height()));
    // QRect's right and bottom are the last column and row inside it, hence the <= in both loops.
    // Grey values of 128 and up, such as the faint edges of smoothed letters, do not count as ink.
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(page.pixel(x, y)) < 128) ++count;
    return count;
}

// Gives the mean of each colour channel over the rectangle, both edges included. The rectangle
// must lie within the page; an empty one gives an invalid colour instead of a division by zero.
QColor Average(const QImage& page, QRect r) {
    long red = 0, green = 0, blue = 0, n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++n) {
            const QColor c = page.pixelColor(x, y);
            red += c.red();
            green += c.green();
            blue += c.blue();
        }
    return n ? QColor(int(red / n), int(green / n), int(blue / n)) : QColor();
}

// A printed page read back as text (pdftotext): its page number (the line
// that is only digits; 0 without one) and its other lines.
struct PageText {
    int number = 0;
    QStringList lines;
};

QList<PageText> PageTexts(const QString& pdf) {
    QProcess run;
    // The "-" sends the text to standard output, so there is no file to clean up.
    run.start("pdftotext", {pdf, "-"});
    if (!run.waitForFinished(30000) || run.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(run.readAllStandardOutput()).split('\f');
    // pdftotext ends each page with a form feed, so three pages split into four pieces and the
    // empty last one is dropped. One piece at most is dropped, so a blank last page still counts
    // as a page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    QList<PageText> texts;
    const QRegularExpression digits("^[0-9]+$");
    for (const QString& page : pages) {
        PageText text;
        for (const QString& untrimmed : page.split('\n')) {
            const QString line = untrimmed.trimmed();
            if (line.isEmpty()) continue;
            // The first line of digits becomes the page number. Any further one is kept as
            // ordinary text, so a stray number shows up when the lines are compared.
            if (digits.match(line).hasMatch() && !text.number)
                text.number = line.toInt();
            else
                text.lines << line;
        }
        texts << text;
    }
    return texts;
}

// Each line carries its own number, so no two pages hold the same text and a page can be told by
// its lines.
QString LongText(int lines) {
    QString text;
    for (int i = 1; i <= lines; ++i) text += QString("Line %1 of the server log, long enough to show.\n").arg(i);
    return text;
}

}  // namespace

class VRQtPrintUtilsTest : public QObject {
    Q_OBJECT

private slots:
    // The printer's range on a 3-page document, as given: pages past the
    // document's end print blank but for their numbers. "numbers" are the
    // page numbers in the order printed; each page up to 3 holds the text
    // that page holds when all pages print.
    void textPagesWithMarginsAndNumbers_data() {
        // Qt Test runs the test of the same name without _data once for each row. The column names
        // and types must match the QFETCH lines there.
        QTest::addColumn<int>("printRange");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("lastFirst");
        QTest::addColumn<QList<int>>("numbers");
        // The print range travels as an int, the column's type, and is cast back to the enum where
        // the test prints.
        const int all = QPrinter::AllPages, range = QPrinter::PageRange;
        QTest::newRow("all pages") << all << 0 << 0 << false << QList<int>{1, 2, 3};
        // The range 2 to 9 is set on the printer but must be ignored, because the print range says
        // all pages.
        QTest::newRow("all pages over a range") << all << 2 << 9 << false << QList<int>{1, 2, 3};
        // 0 to 0 is how a printer says that no range was set, so the whole document prints.
        QTest::newRow("range 0 to 0") << range << 0 << 0 << false << QList<int>{1, 2, 3};
        QTest::newRow("pages 1 to 3") << range << 1 << 3 << false << QList<int>{1, 2, 3};
        QTest::newRow("pages 2 to 3") << range << 2 << 3 << false << QList<int>{2, 3};
        QTest::newRow("the last page only") << range << 3 << 3 << false << QList<int>{3};
        QTest::newRow("to one past the end") << range << 2 << 4 << false << QList<int>{2, 3, 4};
        QTest::newRow("one page past the end") << range << 4 << 4 << false << QList<int>{4};
        // Eight pages come out: 2 and 3 with their text, then 4 to 9 with just a number.
        QTest::newRow("past the end") << range << 2 << 9 << false << QList<int>{2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("from one past the end") << range << 4 << 9 << false << QList<int>{4, 5, 6, 7, 8, 9};
        QTest::newRow("wholly past the end") << range << 5 << 9 << false << QList<int>{5, 6, 7, 8, 9};
        QTest::newRow("last page first") << all << 0 << 0 << true << QList<int>{3, 2, 1};
        QTest::newRow("last page first, pages 1 to 2") << range << 1 << 2 << true << QList<int>{2, 1};
        // The range is taken first and then reversed, so the blank pages 9 to 4 come before the
        // text of 3 and 2.
        QTest::newRow("last page first, past the end")
            << range << 2 << 9 << true << QList<int>{9, 8, 7, 6, 5, 4, 3, 2};
        QTest::newRow("last page first, wholly past the end")
            << range << 5 << 9 << true << QList<int>{9, 8, 7, 6, 5};
    }
    void textPagesWithMarginsAndNumbers() {
        QFETCH(int, printRange);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, lastFirst);
        QFETCH(QList<int>, numbers);
        QTemporaryDir dir;
        QTextDocument document;
        document.setPlainText(LongText(150));
        // The printer lives inside the lambda, so it is destroyed, and the PDF finished, before
        // the tools read the file. A fresh printer for each call also keeps one run's range and
        // page order out of the next.
        const auto print = [&](const QString& pdf, QPrinter::PrintRange printRange, int from, int to, bool lastFirst) {
            QPrinter printer(QPrinter::HighResolution);
            ToPdf(printer, pdf);
            // With the full page set, painting starts at the paper's corner and the printer adds
            // no margins, so the margins measured below come from the printing helper.
            printer.setFullPage(true);
            printer.setPrintRange(printRange);
            printer.setFromTo(from, to);
            if (lastFirst) printer.setPageOrder(QPrinter::LastPageFirst);
            return VRQt_PrintTextDocument(&printer, &document);
        };
        const QString pdf = dir.filePath("text.pdf"), whole = dir.filePath("whole.pdf");
        QVERIFY(print(pdf, QPrinter::PrintRange(printRange), from, to, lastFirst));
        // The same document printed whole is the reference: each page of the other PDF is compared
        // with the page of that number here.
        QVERIFY(print(whole, QPrinter::AllPages, 0, 0, false));
        // All pages: "Line 1" opens page 1, "Line 150" closes page 3.
        const QList<PageText> wholeTexts = PageTexts(whole);
        // The page count of 3 that the data rows and the loop below rely on is checked here. It
        // depends on the font, so a change of font can fail this line first.
        QCOMPARE(wholeTexts.size(), 3);
        QCOMPARE(wholeTexts[0].lines.first(), QString("Line 1 of the server log, long enough to show."));
        QCOMPARE(wholeTexts[2].lines.last(), QString("Line 150 of the server log, long enough to show."));
        const QList<QImage> images = Pages(pdf);
        const QList<PageText> texts = PageTexts(pdf);
        if (printRange == QPrinter::AllPages && !lastFirst)
            QVERIFY(images[0].save(tmoxqtest::TestOutputPath("printed-text-page.png")));
        QCOMPARE(images.size(), numbers.size());
        QCOMPARE(texts.size(), numbers.size());
        QList<int> printedNumbers;
        for (const PageText& text : texts) printedNumbers << text.number;
        // This compares the order as well as the set of pages, which is what the rows with the
        // last page first need.
        QCOMPARE(printedNumbers, numbers);
        for (int i = 0; i < numbers.size(); ++i) {
            const QImage& page = images[i];
            const bool inText = numbers[i] <= 3;
            // Page numbers start at 1 and the list at 0, so page 3 is compared with wholeTexts[2].
            // A page past the end must have no line besides its number.
            QCOMPARE(texts[i].lines, inText ? wholeTexts[numbers[i] - 1].lines : QStringList());
            // 2 cm of an A4 page's 21 cm: nothing printed in the outer band,
            // text inside it (not past the text's end), and a page number in
            // the bottom right corner.
            QCOMPARE(Ink(page, QRectF(0, 0, 0.08, 1)), 0);
            // 0.06 of the 29.7 cm height is 1.78 cm, and 0.08 of the width above is 1.68 cm. Both
            // stop a little short of the 2 cm margin, so rounding to pixels cannot catch the
            // text's edge.
            QCOMPARE(Ink(page, QRectF(0, 0, 1, 0.06)), 0);
            // The band begins at 2.08 cm, just below the top margin, so text that starts too low
            // fails as well as text that is missing.
            QCOMPARE(Ink(page, QRectF(0.1, 0.07, 0.5, 0.1)) > 0, inText);
            if (!inText) QCOMPARE(Ink(page, QRectF(0, 0, 1, 0.9)), 0);
            // The rectangle runs from 15.75 to 19.1 cm across and from 27.6 to 29.1 cm down, which
            // is inside the bottom margin and below the text.
            QVERIFY(Ink(page, QRectF(0.75, 0.93, 0.16, 0.05)) > 0);
        }
    }

    // Two copies: collated, each page twice in a row; otherwise the whole
    // range twice. The short last page shows where each copy stands.
    void copies_data() {
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QList<int>>("lastPages");
        // The values are indexes from 0 of the pages that are short. The order 1, 1, 2, 2, 3, 3
        // has page 3 at 4 and 5; the order 1, 2, 3, 1, 2, 3 has it at 2 and 5.
        QTest::newRow("collated") << true << QList<int>({4, 5});
        QTest::newRow("not collated") << false << QList<int>({2, 5});
    }
    void copies() {
        QFETCH(bool, collate);
        QFETCH(QList<int>, lastPages);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::ScreenResolution);
        ToPdf(printer, dir.filePath("copies.pdf"));
        // A printer that repeats pages itself would leave the helper's own copying untested, so
        // the test is skipped rather than passed.
        if (printer.supportsMultipleCopies()) QSKIP("the printer makes the copies itself");
        printer.setCopyCount(2);
        printer.setCollateCopies(collate);
        QTextDocument document;
        document.setPlainText(LongText(150));
        QVERIFY(VRQt_PrintTextDocument(&printer, &document));
        const QList<QImage> images = Pages(dir.filePath("copies.pdf"));
        QCOMPARE(images.size(), 6);
        QList<int> shortPages;
        // The band from 80 to 90 percent of the height holds text on a full page and none on the
        // short third page. It stops at 70 percent of the width to keep clear of the page number's
        // corner.
        for (int i = 0; i < images.size(); ++i)
            if (Ink(images[i], QRectF(0, 0.8, 0.7, 0.1)) == 0) shortPages << i;
        QCOMPARE(shortPages, lastPages);
    }

    void ownPageSizePrintsWithoutNumbers() {
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        ToPdf(printer, dir.filePath("sized.pdf"));
        QTextDocument document;
        document.setPlainText(LongText(10));
        // A page size set on the document itself is what switches the page numbers off.
        document.setPageSize(QSizeF(600, 800));
        const QFont before = document.defaultFont();
        QVERIFY(VRQt_PrintTextDocument(&printer, &document));
        // Printing must leave the caller's document as it was; the default font stands for that
        // here.
        QCOMPARE(document.defaultFont(), before);
        const QList<QImage> images = Pages(dir.filePath("sized.pdf"));
        QCOMPARE(images.size(), 1);
        // The bottom right corner, where the page number would be, is blank. The check after it
        // shows that the page does hold text, so an empty page cannot pass.
        QCOMPARE(Ink(images[0], QRectF(0.6, 0.9, 0.4, 0.1)), 0);
        QVERIFY(Ink(images[0], QRectF(0, 0, 1, 0.3)) > 0);
    }

    void nothingToPrintOn() {
        QTextDocument document("x");
        QVERIFY(!VRQt_PrintTextDocument(static_cast<QPrinter*>(nullptr), &document));
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName("/nonexistent-folder/out.pdf");
        // This has to come before the call that warns. Qt Test fails the test if the message never
        // arrives, so the line also proves that the helper got as far as starting a painter.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QVERIFY(!VRQt_PrintTextDocument(&printer, &document));
        QVERIFY(!VRQt_PrintTextDocument(&printer, nullptr));
        QVERIFY(!VRQt_PrintMultiPageImage(nullptr, QImage(4, 4, QImage::Format_RGB32), nullptr));
        // A null image is refused as well, so the caller gets false and not a blank page.
        QVERIFY(!VRQt_PrintMultiPageImage(&printer, QImage(), nullptr));
    }

    void aCancelledPrintDialogPrintsNothing() {
        QTextDocument document("x");
        // The step returns false for a modal widget that is not the print dialog, and true once it
        // has rejected the dialog.
        tmoxqtest::Driver driver({[](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            if (!dialog) return false;
            dialog->reject();
            return true;
        }});
        // Starts as true so that the false checked below can only come from the call.
        bool printed = true;
        driver.Run([&] { printed = VRQt_PrintTextDocument(nullptr, &document, true); });
        QVERIFY(!printed);
        QVERIFY(driver.Done());
    }

    void imageTiles_data() {
        // The kind, 0 to 4, picks the image that the test builds; pages is the number of pages the
        // PDF must then have.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("pages");
        QTest::newRow("smaller than a page") << 0 << 1;
        QTest::newRow("all white: only the page the painter opened") << 1 << 1;
        // The skipped tile must not leave an empty page behind, so the second tile goes onto the
        // page that is already open.
        QTest::newRow("blank first tile skipped") << 2 << 1;
        QTest::newRow("two by two tiles") << 3 << 4;
        QTest::newRow("a header shortens the rows") << 4 << 4;
    }
    void imageTiles() {
        QFETCH(int, kind);
        QFETCH(int, pages);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::ScreenResolution);
        ToPdf(printer, dir.filePath("image.pdf"));
        printer.setFullPage(true);
        // The image sizes below are derived from the page in the printer's own pixels, so the tile
        // counts hold at whatever resolution it has.
        const QSize page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
        QImage image;
        QImage header;
        if (kind == 0) {
            image = QImage(100, 80, QImage::Format_RGB32);
            image.fill(Qt::blue);
        } else if (kind == 1) {
            // However this image is cut, each tile is white, so none is drawn.
            image = QImage(page.width() * 2, page.height(), QImage::Format_RGB32);
            image.fill(Qt::white);
        } else if (kind == 2) {
            // The left tile white, the right one red.
            // Neighbouring tiles share a pixel column: two tiles span 2 * width - 2.
            image = QImage(page.width() * 2 - 2, page.height() - 1, QImage::Format_RGB32);
            image.fill(Qt::white);
            // The first tile ends at column width - 1, which the second one shares. Red starts one
            // column later, at width, so the first tile is wholly white, and it runs width - 2
            // columns to the image's last one. The temporary painter ends with the statement and
            // releases the image.
            QPainter(&image).fillRect(QRect(page.width(), 0, page.width() - 2, page.height() - 1), Qt::red);
        } else {
            // Kind 4 passes through here too, but its image is replaced below once the header's
            // height is known.
            image = QImage(page.width() * 2 - 2, page.height() * 2 - 2, QImage::Format_RGB32);
            image.fill(Qt::green);
        }
        if (kind == 4) {
            header = QImage(page.width(), page.height() / 4, QImage::Format_RGB32);
            header.fill(Qt::black);
            // Rows shortened by the header's height: two of them.
            const int row = page.height() - 1 - page.height() / 4;
            // With a page 1000 pixels high the header takes 250, a row 1000 - 1 - 250 = 749 and
            // the image 1498. Were the image any higher, a third row would begin and the count of
            // 4 pages would be wrong.
            image = QImage(page.width() * 2 - 2, 2 * row, QImage::Format_RGB32);
            image.fill(Qt::green);
        }
        QVERIFY(VRQt_PrintMultiPageImage(&printer, image, kind == 4 ? &header : nullptr));
        const QList<QImage> images = Pages(dir.filePath("image.pdf"));
        // A wrong count ends the test here, so the indexes 0 to 2 used below exist.
        QCOMPARE(images.size(), pages);
        const QImage& first = images[0];
        // Ten by ten pixels, set in by 2 from the page's corner so that blended edge pixels do not
        // change the average.
        const QRect corner(2, 2, 10, 10);
        if (kind == 1) QCOMPARE(Ink(first, QRectF(0, 0, 1, 1)), 0);
        if (kind == 2) {
            const QColor c = Average(first, corner);
            // Red in the top left corner shows both that the white tile was left out and that the
            // red one starts at the page's origin.
            QVERIFY2(c.red() > 200 && c.green() < 60, qPrintable(c.name()));
        }
        if (kind == 4) {
            QVERIFY(qGray(Average(first, corner).rgb()) < 40);  // the header on the first page
            // Pages come row by row: 0 and 1 are the left and right tile of the first row, and 2
            // begins the second.
            QVERIFY(Average(images[1], corner).green() > 200);  // no header beside it
            QVERIFY(Average(images[2], corner).green() > 200);  // later rows are drawn from the top
        }
    }

    void blankPixels_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("blank");
        QTest::newRow("white") << QColor(255, 255, 255) << true;
        // Over white paper this still gives white, and the fully transparent black of the next row
        // leaves the paper as it is, so both count as blank.
        QTest::newRow("white, half transparent") << QColor(255, 255, 255, 128) << true;
        QTest::newRow("transparent black") << QColor(0, 0, 0, 0) << true;
        // One channel a single step below 255 is enough to make the pixel count as printed.
        QTest::newRow("almost white") << QColor(254, 255, 255) << false;
        QTest::newRow("black") << QColor(0, 0, 0) << false;
    }
    void blankPixels() {
        QFETCH(QColor, colour);
        QFETCH(bool, blank);
        // This format stores colour and alpha separately, so white with alpha 128 is kept as
        // given.
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::white);
        image.setPixelColor(5, 6, colour);
        // QRect includes both corner points, so two equal points make a rectangle of one pixel.
        QCOMPARE(VRQt_IsQRectBlank(QRect(QPoint(5, 6), QPoint(5, 6)), image), blank);
        QCOMPARE(VRQt_IsQRectBlank(QRect(0, 0, 8, 8), image), blank);
        // The rectangle covers columns 0 to 4 and rows 0 to 5 and ends just before the pixel at
        // (5, 6). Reading one column and one row too many would find it.
        QVERIFY(VRQt_IsQRectBlank(QRect(0, 0, 5, 6), image));
        // An empty rectangle holds no pixel that could be printed, so it is blank.
        QVERIFY(VRQt_IsQRectBlank(QRect(), image));
        // The image's last column and row are 7, so this rectangle lies wholly outside it and
        // counts as blank too.
        QVERIFY(VRQt_IsQRectBlank(QRect(8, 8, 20, 20), image));
    }
};

TMOX_QTEST_CLASS(VRQtPrintUtilsTest)
#include "VRQtPrintUtils_test.moc"
