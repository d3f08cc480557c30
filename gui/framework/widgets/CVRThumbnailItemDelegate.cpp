/*
 * Lays out and paints thumbnail cells. SetMaxItemSize fixes the image area, the view's grid and
 * the fitted placeholder; sizeHint and paint build on these values, so all cells share one
 * geometry. For each cell, paint fetches image, text and state icon from the model, fits the
 * image, cuts the text through CellText and draws the icon last.
 */
#include "gui/framework/widgets/CVRThumbnailItemDelegate.h"

#include <QFontInfo>
#include <QListView>
#include <QPainter>
#include <QPixmap>

#include "gui/framework/dialogs/MOXIconSet.h"

namespace {

// The size that fits into the area with the aspect ratio kept, each side at
// least 1.
QSize FittedSize(const QSize& size, const QSize& area) {
    // Scaling a 1000x1 image into 100x100 gives 100x0, and a side of 0 would make an empty image;
    // the height is therefore raised to 1.
    QSize fitted = size.scaled(area, Qt::KeepAspectRatio);
    return QSize(qMax(1, fitted.width()), qMax(1, fitted.height()));
}

QImage FitInto(const QImage& image, const QSize& area) {
    // Small images keep their size; they are centred when painted, not enlarged.
    if (image.width() <= area.width() && image.height() <= area.height()) return image;
    return image.scaled(FittedSize(image.size(), area), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The line itself when narrower than width, else its longest start that
// with "..." before it stays below width, then "...".
QString CutLine(const QString& line, int width, const QFontMetrics& metrics) {
    // A line exactly as wide as the limit is cut too. If not even one character fits beside the
    // dots, the dots alone are returned, whatever their width.
    if (metrics.horizontalAdvance(line) < width) return line;
    const QString dots = QStringLiteral("...");
    int taken = 0;
    while (taken < line.size() && metrics.horizontalAdvance(dots + line.left(taken + 1)) < width) ++taken;
    return line.left(taken) + dots;
}

}  // namespace

// The view becomes the delegate's parent and so deletes it; setItemDelegate alone takes no
// ownership. A null view is allowed, in which case only the sizes are kept.
CVRThumbnailItemDelegate::CVRThumbnailItemDelegate(QListView* view, int maxWidth, int maxHeight,
                                                   int textLines)
    : QItemDelegate(view), m_view(view) {
    if (m_view) {
        m_view->setViewMode(QListView::IconMode);
        m_view->setMovement(QListView::Static);
        m_view->setResizeMode(QListView::Adjust);
        m_view->setFlow(QListView::LeftToRight);
        m_view->setUniformItemSizes(true);
        m_view->setWrapping(true);
        m_view->setSpacing(5);
        const QFontInfo info(m_view->font());
        QFont font(info.family());
        font.setFixedPitch(info.fixedPitch());
        font.setItalic(info.italic());
        font.setOverline(info.overline());
        font.setStyleHint(info.styleHint(), QFont::PreferDefault);
        font.setWeight(info.weight());
        font.setPointSize(10);
        // The font must be set before SetMaxItemSize runs, because the grid height is measured
        // from the view's font.
        m_view->setFont(font);
        m_view->setItemDelegate(this);
    }
    // Called from a constructor, this runs this class's version even if a derived class overrides
    // it.
    SetMaxItemSize(maxWidth, maxHeight, textLines);
}

void CVRThumbnailItemDelegate::SetMaxItemSize(int maxWidth, int maxHeight, int textLines) {
    int width, cellWidth;
    // The raw textLines is tested here, before it is raised to 1 below. A width of 64 gives 64
    // with 0 lines but 128 with 1 line; 200 gives an image width of 200 and a cell of 214.
    if (maxWidth <= 64 && textLines == 0) {
        width = 64;
        cellWidth = 78;
    } else if (maxWidth <= 127) {
        width = 128;
        cellWidth = 142;
    } else if (maxWidth >= 513) {
        width = 512;
        cellWidth = 526;
    } else {
        width = maxWidth;
        cellWidth = maxWidth + 14;
    }
    m_maxImageSize = QSize(width, qMin(maxHeight, 512));
    m_textLines = textLines > 0 ? textLines : 1;
    if (m_view) {
        const int lineHeight = QFontMetrics(m_view->font()).height();
        // The grid cell is 9 pixels wider and 7 higher than sizeHint when both use the same font.
        // With height 128, two lines and a line height of 16, it is 128 + 32 + 15 = 175 against
        // 168.
        m_view->setGridSize(QSize(cellWidth, m_maxImageSize.height() + lineHeight * m_textLines + 15));
    }
    // Fitted once per size change, not per paint. Without a loaded icon it stays null until the
    // next call, and paint then draws an empty area.
    m_placeholder = g_ppixmapLargeFile ? FitInto(g_ppixmapLargeFile->toImage(), m_maxImageSize) : QImage();
}

QSize CVRThumbnailItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(m_maxImageSize.width() + 5,
                 m_maxImageSize.height() + option.fontMetrics.height() * m_textLines + 8);
}

QString CVRThumbnailItemDelegate::CellText(const QModelIndex& index, const QFontMetrics& metrics) const {
    QStringList lines = index.data(kVRThumbnailTextRole).toString().split(QLatin1Char('\n'));
    const QPixmap icon = index.data(kVRThumbnailStateIconRole).value<QPixmap>();
    if (icon.width() > 0 && icon.height() > 0) {
        const int blank = qMax(1, metrics.horizontalAdvance(QLatin1Char(' ')));
        // An icon 16 wide with blanks of 4 gets 16 / 4 + 1 = 5 blanks, enough to clear it.
        // Splitting an empty text still yields one line, so lines[0] exists. The blanks count
        // towards the width at which the line is cut.
        lines[0].prepend(QString(icon.width() / blank + 1, QLatin1Char(' ')));
    }
    for (QString& line : lines) line = CutLine(line, m_maxImageSize.width(), metrics);
    return lines.join(QLatin1Char('\n'));
}

void CVRThumbnailItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const int w = m_maxImageSize.width(), h = m_maxImageSize.height();
    const int left = option.rect.left(), top = option.rect.top();
    const int lineHeight = option.fontMetrics.height();

    QImage image = index.data(kVRThumbnailPlaceholderRole).toBool()
                       ? m_placeholder
                       : index.data(kVRThumbnailImageRole).value<QImage>();
    if (image.isNull()) {
        image = QImage(qMax(1, w), qMax(1, h), QImage::Format_ARGB32);
        // The alpha is 0, so the white background stays visible.
        image.fill(0x00FF0000);
    }
    const QString text = CellText(index, option.fontMetrics);

    painter->fillRect(QRect(QPoint(left, top), QPoint(left + w + 3, top + h + 3)), Qt::white);
    image = FitInto(image, m_maxImageSize);
    // Centres the image inside a 2-pixel border: an image 100 wide in an area of 128 starts at 28
    // / 2 + 2 = 16.
    const int x = image.width() < w ? (w - image.width()) / 2 + 2 : 2;
    const int y = image.height() < h ? (h - image.height()) / 2 + 2 : 2;
    painter->drawImage(left + x, top + y, image);

    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setBrush(Qt::NoBrush);
    if (selected) {
        painter->setPen(option.palette.color(QPalette::Current, QPalette::Highlight));
        // A selected cell gets this outer outline besides the inner one drawn below for both
        // states.
        painter->drawRect(QRect(QPoint(left, top), QPoint(left + w + 3, top + h + 3)));
    } else {
        painter->setPen(Qt::lightGray);
    }
    painter->drawRect(QRect(QPoint(left + 1, top + 1), QPoint(left + w + 2, top + h + 2)));
    painter->restore();

    // The background follows the number of lines the cell really has, not m_textLines.
    const int lines = text.count(QLatin1Char('\n')) + 1;
    const QRect background(QPoint(left, top + h + 6), QPoint(left + w + 4, top + h + lineHeight * lines + 7));
    const QRect textArea(QPoint(left + 2, top + h + 7),
                         QPoint(left + w + 1, top + h + lineHeight * lines + 7));
    painter->save();
    if (selected) {
        painter->fillRect(background, option.palette.brush(QPalette::Highlight));
        painter->setPen(option.palette.color(QPalette::HighlightedText));
    } else {
        painter->setPen(option.palette.color(QPalette::Text));
    }
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
    drawFocus(painter, option, background);

    const QPixmap icon = index.data(kVRThumbnailStateIconRole).value<QPixmap>();
    if (!icon.isNull() && icon.width() > 0 && icon.height() > 0)
        painter->drawPixmap(left + 1, top + h + lineHeight + 4 - icon.height(), icon);
}
