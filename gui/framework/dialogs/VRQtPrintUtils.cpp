#include "gui/framework/dialogs/VRQtPrintUtils.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>

#include <climits>
#include <memory>
#include <utility>

Q_GUI_EXPORT int qt_defaultDpiX();
Q_GUI_EXPORT int qt_defaultDpiY();

namespace {

struct PageSetup {
    QRectF body;
    bool pageNumbers = false;
    QPointF pageNumberAt;
};

bool IsPaginated(const QTextDocument& document) {
    const QSizeF size = document.pageSize();
    return size.isValid() && !size.isNull() && int(size.height()) != INT_MAX;
}

// The document as laid out on its own pages, scaled onto the printer's.
PageSetup ScaleToPrinter(QPainter& painter, QPrinter& printer, QTextDocument& document) {
    const QPaintDevice* source = document.documentLayout()->paintDevice();
    const double scaleX = double(printer.logicalDpiX()) / (source ? source->logicalDpiX() : qt_defaultDpiX());
    const double scaleY = double(printer.logicalDpiY()) / (source ? source->logicalDpiY() : qt_defaultDpiY());
    const QSizeF page = document.pageSize();
    painter.scale(scaleX, scaleY);
    painter.scale(printer.width() / (page.width() * scaleX), printer.height() / (page.height() * scaleY));
    PageSetup setup;
    setup.body = QRectF(QPointF(0, 0), page);
    return setup;
}

// The clone laid out on the printer: 2 cm margins, 10-point default font,
// page numbers at the bottom right. Only the printer's metrics are needed,
// no painter.
PageSetup LayOutOnPrinter(QPrinter& printer, QTextDocument& clone) {
    clone.documentLayout()->setPaintDevice(&printer);
    const int dpiY = printer.logicalDpiY();
    const int margin = int(dpiY * 2 / 2.54);
    // The layout scales frame margins from Qt's default resolution to the
    // device's, so the 2 cm are given at that resolution.
    QTextFrameFormat frame = clone.rootFrame()->frameFormat();
    frame.setMargin(int(qt_defaultDpiY() * 2 / 2.54));
    clone.rootFrame()->setFrameFormat(frame);
    const int ascent = QFontMetrics(clone.defaultFont(), &printer).ascent();
    QFont font = clone.defaultFont();
    font.setPointSize(10);
    clone.setDefaultFont(font);
    PageSetup setup;
    setup.body = QRectF(0, 0, printer.width(), printer.height());
    clone.setPageSize(setup.body.size());
    setup.pageNumbers = true;
    setup.pageNumberAt = QPointF(setup.body.width() - margin, setup.body.height() - margin + ascent + 5 * dpiY / 72);
    return setup;
}

void PrintPage(int page, QPainter& painter, const QTextDocument& document, const PageSetup& setup) {
    painter.save();
    const QRectF& body = setup.body;
    painter.translate(body.left(), body.top() - (page - 1) * body.height());
    const QRectF view(0, (page - 1) * body.height(), body.width(), body.height());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.cursorPosition = -1;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    if (setup.pageNumbers) {
        painter.setClipping(false);
        painter.setFont(document.defaultFont());
        const QString number = QString::number(page);
        const qreal x = setup.pageNumberAt.x() - painter.fontMetrics().horizontalAdvance(number);
        painter.drawText(qRound(x), qRound(setup.pageNumberAt.y() + view.top()), number);
    }
    painter.restore();
}

// The pages to print, first to last in printing order: the printer's range
// as given, pages past the document's end included (they print blank with
// their numbers). Given back to front it prints the same pages, and a page
// before the first counts as the first, so the page loop always ends.
std::pair<int, int> PageRange(const QPrinter& printer, int pageCount) {
    int from = printer.fromPage(), to = printer.toPage();
    if ((from == 0 && to == 0) || printer.printRange() == QPrinter::AllPages) {
        from = 1;
        to = qMax(1, pageCount);
    }
    if (from > to) std::swap(from, to);
    from = qMax(1, from);
    to = qMax(from, to);
    if (printer.pageOrder() == QPrinter::LastPageFirst) std::swap(from, to);
    return {from, to};
}

bool IsBlankPixel(QRgb pixel) { return (pixel & 0xFFFFFFu) == 0xFFFFFFu || qAlpha(pixel) == 0; }

}  // namespace

bool VRQt_PrintTextDocument(QWidget* parent, QTextDocument* document, bool offerPageRange) {
    if (!document) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setFromTo(0, 0);
    if (offerPageRange && document->pageCount() > 1) printer.setFromTo(1, document->pageCount());
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    return VRQt_PrintTextDocument(&printer, document);
}

bool VRQt_PrintTextDocument(QPrinter* printer, QTextDocument* document) {
    if (!printer || !document) return false;
    document->documentLayout();
    std::unique_ptr<QTextDocument> clone;
    const QTextDocument* printed = document;
    PageSetup setup;
    if (!IsPaginated(*document)) {
        clone.reset(document->clone());
        setup = LayOutOnPrinter(*printer, *clone);
        printed = clone.get();
    }
    const auto range = PageRange(*printer, printed->pageCount());
    QPainter painter(printer);
    if (!painter.isActive()) return false;
    if (!clone) setup = ScaleToPrinter(painter, *printer, *document);
    const int copies = printer->supportsMultipleCopies() ? 1 : printer->copyCount();
    const int documentCopies = printer->collateCopies() ? 1 : copies;
    const int pageCopies = printer->collateCopies() ? copies : 1;
    const int step = range.second >= range.first ? 1 : -1;
    for (int copy = 0; copy < documentCopies; ++copy) {
        for (int page = range.first;; page += step) {
            for (int repeat = 0; repeat < pageCopies; ++repeat) {
                PrintPage(page, painter, *printed, setup);
                if (repeat < pageCopies - 1) printer->newPage();
            }
            if (page == range.second) break;
            printer->newPage();
        }
        if (copy < documentCopies - 1) printer->newPage();
    }
    return true;
}

bool VRQt_PrintMultiPageImage(QPrinter* printer, const QImage& image, const QImage* header) {
    if (!printer || image.isNull()) return false;
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    const int pageWidth = page.width(), pageHeight = page.height();
    QPainter painter(printer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int width = image.width(), height = image.height();
    const bool hasHeader = header && !header->isNull();
    const QSize headerSize = hasHeader ? header->size().scaled(pageWidth, pageHeight, Qt::KeepAspectRatio) : QSize();
    bool firstPrinted = true;
    int top = 0, bottom = qMin(pageHeight - 1, height);
    for (bool firstRow = true;; firstRow = false) {
        // Tiles' bounds are inclusive and neighbours share one pixel; a
        // span of at least one pixel makes every walk end.
        const int rowSpan = qMax(1, bottom - top);
        int drawnBottom = bottom;
        if (firstRow && hasHeader && bottom - top + 1 + headerSize.height() > pageHeight)
            drawnBottom = qMax(top, top + pageHeight - 1 - headerSize.height());
        const int offset = firstRow && hasHeader ? headerSize.height() : 0;
        int left = 0, right = qMin(pageWidth - 1, width);
        for (;;) {
            const int columnSpan = qMax(1, right - left);
            if (!VRQt_IsQRectBlank(QRect(QPoint(left, top), QPoint(right, bottom)), image)) {
                if (!firstPrinted) printer->newPage();
                firstPrinted = false;
                if (firstRow && hasHeader && left == 0)
                    painter.drawImage(QRect(QPoint(0, 0), headerSize), *header);
                const QRect source(QPoint(left, top), QPoint(right, drawnBottom));
                painter.drawImage(QRect(QPoint(0, offset), source.size()), image, source);
            }
            if (right >= width) break;
            left = right;
            right = qMin(left + columnSpan, width);
        }
        if (drawnBottom >= height) break;
        const int span = firstRow ? qMax(1, drawnBottom - top) : rowSpan;
        top = drawnBottom;
        bottom = qMin(top + span, height);
    }
    return true;
}

bool VRQt_IsQRectBlank(const QRect& rect, const QImage& image) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            if (!image.valid(x, y)) continue;
            if (!IsBlankPixel(image.pixel(x, y))) return false;
        }
    }
    return true;
}
