#include "gui/framework/views/CVRQDifferencesTextEdit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeView>

#include <algorithm>

CVRQDifferencesScrollBar::CVRQDifferencesScrollBar(QAbstractScrollArea* scrollArea)
    : QScrollBar(scrollArea), m_scrollArea(scrollArea) {
    if (m_scrollArea) m_scrollArea->setVerticalScrollBar(this);
}

void CVRQDifferencesScrollBar::UpdateDifferencesMapping() {
    m_differencesImage = QImage();
    m_scaledDifferencesImage = QImage();
    if (!m_scrollArea) return;
    if (auto* edit = qobject_cast<CVRQDifferencesTextEdit*>(m_scrollArea)) {
        const int lines = edit->blockCount();
        if (lines == 0) return;
        QHash<quint32, QColor> colours;
        edit->BuildBackgroundOverrideColorHash(colours);
        if (colours.isEmpty()) return;
        m_differencesImage = QImage(1, lines, QImage::Format_ARGB32);
        m_differencesImage.fill(0);
        for (auto it = colours.constBegin(); it != colours.constEnd(); ++it) {
            if (it.key() < static_cast<quint32>(lines))
                m_differencesImage.setPixel(0, static_cast<int>(it.key()), it.value().rgba());
        }
    } else if (auto* tree = qobject_cast<QTreeView*>(m_scrollArea)) {
        if (tree->model()) MapTreeRows(tree);
    }
}

void CVRQDifferencesScrollBar::MapTreeRows(QTreeView* view) {
    QList<QPair<int, QColor>> coloured;
    int rows = 0;
    for (QModelIndex index = view->model()->index(0, 0, view->rootIndex()); index.isValid();
         index = view->indexBelow(index), ++rows) {
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.type() == QVariant::Brush)
            coloured.append({rows, background.value<QBrush>().color()});
        else if (background.type() == QVariant::Color)
            coloured.append({rows, background.value<QColor>()});
    }
    if (coloured.isEmpty()) return;
    m_differencesImage = QImage(1, rows, QImage::Format_ARGB32);
    m_differencesImage.fill(0);
    for (const auto& row : coloured) m_differencesImage.setPixel(0, row.first, row.second.rgba());
}

void CVRQDifferencesScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!event || !style() || m_differencesImage.isNull()) return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
    const QRect slider = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    QRect upper = groove;
    upper.setBottom(slider.top() - 1);
    QRect lower = groove;
    lower.setTop(slider.bottom() + 1);
    if (m_scaledDifferencesImage.isNull() || m_scaledDifferencesImage.size() != groove.size())
        m_scaledDifferencesImage =
            m_differencesImage.scaled(groove.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPainter painter(this);
    for (const QRect& part : {upper, lower}) {
        if (!part.isValid()) continue;
        const QImage piece = m_scaledDifferencesImage.copy(part.translated(0, -groove.top()));
        painter.drawImage(QRectF(part), piece, QRectF(piece.rect()));
    }
}

CVRQDifferencesTextEdit::CVRQDifferencesTextEdit(QWidget* parent)
    : CVRQFileTextEdit(parent),
      m_addedBrush(QColor(205, 250, 205)),
      m_removedBrush(QColor(250, 205, 205)),
      m_changedBrush(QColor(250, 250, 205)),
      m_differencesScrollBar(this) {}

void CVRQDifferencesTextEdit::setPlainText(const QString& text) {
    QPlainTextEdit::setPlainText(text);
    m_differencesScrollBar.UpdateDifferencesMapping();
    if (!document()) return;
    StrikeOut(InlineRemovedLines);
    StrikeOut(InlineRemovedLinesOutsideAttention);
}

void CVRQDifferencesTextEdit::StrikeOut(const QList<quint32>& lines) {
    for (quint32 line : lines) {
        if (line > static_cast<quint32>(INT32_MAX)) continue;
        const QTextBlock block = document()->findBlockByLineNumber(static_cast<int>(line));
        if (!block.isValid()) continue;
        QTextCursor cursor(block);
        cursor.select(QTextCursor::BlockUnderCursor);
        QTextCharFormat format = block.charFormat();
        format.setProperty(QTextFormat::FontStrikeOut, true);
        cursor.mergeCharFormat(format);
    }
}

QList<const QList<quint32>*> CVRQDifferencesTextEdit::FillerLists() const {
    return {&FillerLinesForRemoved, &FillerLinesForAdded, &InlineRemovedLines, &InlineRemovedLinesOutsideAttention,
            &FillerLinesOutsideAttention};
}

bool CVRQDifferencesTextEdit::IsFillerLine(quint32 line) const {
    for (const auto* list : FillerLists())
        if (list->contains(line)) return true;
    return false;
}

quint32 CVRQDifferencesTextEdit::FillerEntriesBelow(quint32 line) const {
    quint32 count = 0;
    for (const auto* list : FillerLists())
        count += static_cast<quint32>(std::count_if(list->begin(), list->end(), [line](quint32 v) { return v < line; }));
    return count;
}

quint32 CVRQDifferencesTextEdit::MapToContentLine(quint32 displayedLine) const {
    const quint32 below = FillerEntriesBelow(displayedLine);
    return below >= displayedLine ? 0 : displayedLine - below;
}

quint32 CVRQDifferencesTextEdit::MapFromContentLine(quint32 contentLine) const {
    QList<quint32> filler;
    for (const auto* list : FillerLists()) filler += *list;
    std::sort(filler.begin(), filler.end());
    for (int i = 0; i < filler.size(); ++i) {
        if (contentLine + static_cast<quint32>(i) < filler.at(i)) return contentLine + static_cast<quint32>(i);
    }
    return contentLine + static_cast<quint32>(filler.size());
}

void CVRQDifferencesTextEdit::BuildBackgroundOverrideColorHash(QHash<quint32, QColor>& colours) const {
    const QColor filler = palette().brush(QPalette::Disabled, QPalette::Window).color();
    const QList<QPair<const QList<quint32>*, QColor>> lists = {
        {&AddedLines, m_addedBrush.color()},       {&RemovedLines, m_removedBrush.color()},
        {&InlineRemovedLines, m_removedBrush.color()}, {&FillerLinesForRemoved, filler},
        {&FillerLinesForAdded, filler},            {&ChangedLines, m_changedBrush.color()}};
    for (const auto& list : lists)
        for (quint32 line : *list.first) colours.insert(line, list.second);
}

const QBrush* CVRQDifferencesTextEdit::PaintBrushFor(quint32 line, const QBrush& filler) const {
    if (AddedLines.contains(line)) return &m_addedBrush;
    if (RemovedLines.contains(line) || InlineRemovedLines.contains(line)) return &m_removedBrush;
    if (FillerLinesForRemoved.contains(line) || FillerLinesForAdded.contains(line)) return &filler;
    if (ChangedLines.contains(line)) return &m_changedBrush;
    return nullptr;
}

void CVRQDifferencesTextEdit::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(viewport());
        const QBrush filler = palette().brush(QPalette::Disabled, QPalette::Window);
        const QPointF offset = contentOffset();
        const qreal documentWidth = document()->documentLayout()->documentSize().width();
        for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
            QRectF area = blockBoundingGeometry(block).translated(offset);
            if (area.top() > height()) break;
            if (!(block.blockFormat().background() == QBrush(Qt::NoBrush))) continue;
            const QBrush* brush = PaintBrushFor(static_cast<quint32>(block.blockNumber()), filler);
            if (!brush) continue;
            if (documentWidth > area.width()) area.setWidth(documentWidth);
            painter.fillRect(area, *brush);
        }
    }
    CVRQFileTextEdit::paintEvent(event);
}

void CVRQDifferencesTextEdit::UpdateLineNumberGeometry() {
    CVRQLineNumberFrame* frame = GetLineNumberFrame();
    if (!frame) return;
    frame->LineNumberPositions.clear();
    const int limit = LineNumberLimit();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const qreal top = BlockTop(block);
        const auto line = static_cast<quint32>(block.blockNumber());
        if (!IsFillerLine(line))
            frame->LineNumberPositions.insert(MapToContentLine(line),
                                              static_cast<qint32>(top + GetLineNumberOffset()));
        if (top > limit) break;
    }
}
