#include "gui/framework/views/CVRQFileTextEdit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextBlock>

CVRQLineNumberFrame::CVRQLineNumberFrame(CVRQFileTextEdit* view) : QFrame(view) {
    if (view) {
        setFrameStyle(view->frameStyle());
        setFrameShape(view->frameShape());
        setFrameShadow(view->frameShadow());
    }
    const QPalette& colours = palette();
    m_textColor = colours.color(QPalette::WindowText);
    m_selectedTextColor = colours.color(QPalette::HighlightedText);
    m_selectedBackgroundColor = colours.color(QPalette::Highlight);
    m_markedBackgroundColor = colours.color(QPalette::AlternateBase);
}

void CVRQLineNumberFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!event) return;
    QPainter painter(this);
    const int h = painter.fontMetrics().height();
    const int fw = frameWidth();
    for (auto it = LineNumberPositions.constBegin(); it != LineNumberPositions.constEnd(); ++it) {
        const qint32 y = it.value();
        const quint32 n = it.key() + 1;
        const QRect band(QPoint(fw, y - 2), QPoint(width() - 1 - fw, y + h + 1));
        if (SelectedLineNumbers.contains(n)) {
            painter.setPen(m_selectedTextColor);
            painter.fillRect(band, m_selectedBackgroundColor);
        } else if (MarkedLineNumbers.contains(n)) {
            painter.setPen(m_textColor);
            painter.fillRect(band, m_markedBackgroundColor);
        } else {
            painter.setPen(m_textColor);
        }
        painter.drawText(QRect(0, y, width() - 3, h), Qt::AlignRight, QString::number(n));
    }
}

CVRQFileTextEdit::CVRQFileTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    m_lineNumberFrame = new CVRQLineNumberFrame(this);
    UpdateLineNumberFont();
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CVRQFileTextEdit::slotUpdateGeometry);
    connect(this, &QPlainTextEdit::updateRequest, this, &CVRQFileTextEdit::slotUpdateGeometry);
}

CVRQFileTextEdit::~CVRQFileTextEdit() {
    // The document the base's destructor frees may still tell of its blocks.
    disconnect(this, nullptr, this, nullptr);
}

void CVRQFileTextEdit::UpdateLineNumberFont() {
    if (!m_lineNumberFrame) return;
    QFont marginFont = font();
    const int pointSize = marginFont.pointSize();
    const int marginSize = static_cast<int>(pointSize * 0.8);
    // A font set in pixels, or one too small to shrink, keeps its size.
    if (marginSize > 0) marginFont.setPointSize(marginSize);
    m_lineNumberFrame->setFont(marginFont);
    m_lineNumberOffset = marginSize > 0 ? pointSize - marginSize : 0;
}

bool CVRQFileTextEdit::event(QEvent* event) {
    const bool result = QPlainTextEdit::event(event);
    if (!event || !m_lineNumberFrame) return result;
    if (event->type() == QEvent::FontChange) UpdateLineNumberFont();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Resize) RefreshLineNumbers();
    return result;
}

void CVRQFileTextEdit::slotUpdateGeometry() {
    if (m_lineNumberFrame) RefreshLineNumbers();
}

void CVRQFileTextEdit::RefreshLineNumbers() {
    UpdateControlGeometry();
    UpdateLineNumberGeometry();
    m_lineNumberFrame->update();
}

void CVRQFileTextEdit::UpdateControlGeometry() {
    if (!m_lineNumberFrame) return;
    int digits = 2;
    for (int count = blockCount(); count >= 10; count /= 10) ++digits;
    const int width = digits * QFontMetrics(m_lineNumberFrame->font()).horizontalAdvance(QLatin1Char('8')) + 4;
    m_lineNumberFrame->setGeometry(QRect(QPoint(0, 0), QPoint(width, height() - 1)));
    setViewportMargins(width, 0, 0, 0);
}

void CVRQFileTextEdit::ReplaceLineNumberFrame(CVRQLineNumberFrame* frame) {
    if (frame == m_lineNumberFrame) return;
    delete m_lineNumberFrame;
    m_lineNumberFrame = frame;
}

qreal CVRQFileTextEdit::BlockTop(const QTextBlock& block) const {
    return blockBoundingGeometry(block).top() + contentOffset().y();
}

int CVRQFileTextEdit::LineNumberLimit() const {
    return m_lineNumberFrame->geometry().top() + m_lineNumberFrame->height();
}

void CVRQFileTextEdit::UpdateLineNumberGeometry() {
    if (!m_lineNumberFrame) return;
    m_lineNumberFrame->LineNumberPositions.clear();
    const int limit = LineNumberLimit();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const qreal top = BlockTop(block);
        m_lineNumberFrame->LineNumberPositions.insert(static_cast<quint32>(block.blockNumber()),
                                                      static_cast<qint32>(top + m_lineNumberOffset));
        if (top > limit) break;
    }
}
