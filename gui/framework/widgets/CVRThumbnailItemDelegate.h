// CVRThumbnailItemDelegate: turns a list view into a grid of thumbnail cells,
// each an image area of w x h over n lines of text. The model answers the
// roles below; an invalid value counts as empty. Images larger than the area
// are scaled down with their aspect ratio kept; lines wider than the area are
// cut with "...". The placeholder is the icon set's large file icon fitted
// into the area.
#pragma once

#include <QImage>
#include <QItemDelegate>
#include <QSize>

class QListView;

enum : int {
    kVRThumbnailImageRole = Qt::UserRole + 16,        // QImage
    kVRThumbnailPlaceholderRole = Qt::UserRole + 17,  // bool: the placeholder instead of the image
    kVRThumbnailTextRole = Qt::UserRole + 18,         // QString, lines separated by "\n"
    kVRThumbnailStateIconRole = Qt::UserRole + 19,    // QPixmap before the first line
};

class CVRThumbnailItemDelegate : public QItemDelegate {
    Q_OBJECT

public:
    // With a view: icon mode, static, left to right, wrapping, uniform cells,
    // spacing 5 and a 10-point font; the delegate installs itself.
    CVRThumbnailItemDelegate(QListView* view, int maxWidth, int maxHeight, int textLines);

    // Image width: 64 (cell 78) for widths up to 64 without text lines, 128
    // (cell 142) up to 127, at most 512 (cell 526), else the width (cell +14);
    // height at most 512; at least one text line.
    virtual void SetMaxItemSize(int maxWidth, int maxHeight, int textLines);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    QSize GetMaxImageSize() const { return m_maxImageSize; }
    int GetTextLines() const { return m_textLines; }
    const QImage& GetPlaceholder() const { return m_placeholder; }

    // The cell's text as painted: the first line led by blanks for the state
    // icon, each line cut to the image width.
    QString CellText(const QModelIndex& index, const QFontMetrics& metrics) const;

private:
    QListView* m_view;
    QSize m_maxImageSize;
    int m_textLines = 1;
    QImage m_placeholder;
};
