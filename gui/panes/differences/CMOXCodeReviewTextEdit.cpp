/*
 * Shows text with review comments marked in it: a margin with line numbers and comment icons, and
 * wavy underlines beneath the commented text. Callers first feed in commented lines and ranges,
 * then call UpdateCommentMarkerFrame, which scales the icons, lays out the margin and turns the
 * ranges into selections. The margin keeps the tool-tip text and flags per content line, while
 * highlights are kept per display line, so the two are linked by the line mapping of the base
 * view. Content lines count from 1, with 0 meaning none or clear; display lines and the keys of
 * the position table count from 0. Clicks on icons travel from the margin through the edit's slots
 * to its own signals.
 */
#include "gui/panes/differences/CMOXCodeReviewTextEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>

#include <algorithm>

#include "gui/framework/dialogs/MOXIconSet.h"

// ---- the margin ----

CMOXCodeReviewCommentLineFrame::CMOXCodeReviewCommentLineFrame(CMOXCodeReviewTextEdit* edit)
    : CVRQLineNumberFrame(edit), m_textEdit(edit) {}

// Rescales only when the font height has changed, since smooth scaling on each paint would be
// wasteful. A font 16 pixels high gives icons of 14. A source icon that is absent or null yields a
// null pixmap, which the drawing code checks for.
void CMOXCodeReviewCommentLineFrame::ScaleIcons() {
    const int size = m_textEdit ? QFontMetrics(m_textEdit->font()).height() - 2 : 14;
    if (size == m_iconSize) return;
    m_iconSize = size;
    const QList<QPair<QPixmap*, QPixmap*>> icons = {
        {&m_comment, g_ppixmapComment},
        {&m_commentAddressed, g_ppixmapCommentAddressed},
        {&m_commentMultiple, g_ppixmapCommentMultiple},
        {&m_commentFaded, g_ppixmapCommentFaded},
        {&m_commentAddressedFaded, g_ppixmapCommentAddressedFaded},
        {&m_commentMultipleFaded, g_ppixmapCommentMultipleFaded},
    };
    for (const auto& icon : icons) {
        *icon.first = icon.second && !icon.second->isNull() && size > 0
                          ? icon.second->scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                          : QPixmap();
    }
}

// The order of the tests sets the priority: addressed comes before multiple, so a line with
// several comments, all addressed, gets the plain addressed icon. The multiple icon needs at least
// one unaddressed comment. Lines whose comments all belong to other versions get the faded
// variant.
const QPixmap* CMOXCodeReviewCommentLineFrame::IconForFlags(int flags) const {
    if (!(flags & kCommentedLineHasComment)) return nullptr;
    const bool shown = flags & kCommentedLineOnShownVersion;
    const bool unaddressed = flags & kCommentedLineHasUnaddressed;
    const bool multiple = flags & kCommentedLineHasMultiple;
    if (!unaddressed) return shown ? &m_commentAddressed : &m_commentAddressedFaded;
    if (!multiple) return shown ? &m_comment : &m_commentFaded;
    return shown ? &m_commentMultiple : &m_commentMultipleFaded;
}

// Returns the content line of the icon under the point, or 0 for none. All icons are measured by
// the size of m_comment, so ScaleIcons must have run before clicks can be matched. Positions are
// sorted, so where two icons touch, the upper one wins.
unsigned CMOXCodeReviewCommentLineFrame::LineOfIconAt(const QPoint& point) const {
    const int iconHeight = m_comment.isNull() ? 0 : m_comment.height();
    const int iconWidth = m_comment.isNull() ? 0 : m_comment.width();
    for (int y : m_iconPositions) {
        if (y <= point.y() && point.y() <= y + iconHeight && point.x() <= iconWidth) return m_iconLines.value(y, 0);
    }
    return 0;
}

bool CMOXCodeReviewCommentLineFrame::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = mouse->localPos().toPoint();
        const unsigned line = LineOfIconAt(p);
        if (line) {
            // Every button other than the right one counts as a plain click. Qt sends a press
            // before the double-click event, so a double click on an icon emits the clicked signal
            // first and then the double-clicked one.
            if (mouse->button() == Qt::RightButton) emit signalCommentIconRightClicked(line, mapToGlobal(p));
            else emit signalCommentIconClicked(line);
        }
        break;
    }
    case QEvent::MouseButtonDblClick: {
        const unsigned line = LineOfIconAt(static_cast<QMouseEvent*>(event)->localPos().toPoint());
        if (line) emit signalCommentIconDoubleClicked(line);
        break;
    }
    case QEvent::ToolTip: {
        const unsigned line = LineOfIconAt(static_cast<QHelpEvent*>(event)->pos());
        // The text is set before the event goes on to QFrame, whose default handling shows it.
        // Away from an icon an empty string is set, otherwise the tip of the last icon would
        // appear.
        setToolTip(line && m_commentedLines.contains(line) ? m_commentedLines.value(line).first : QString());
        break;
    }
    default:
        break;
    }
    return QFrame::event(event);
}

void CMOXCodeReviewCommentLineFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // Must come before the icon width is read below for the band's left edge.
    ScaleIcons();
    const int h = painter.fontMetrics().height();
    const int f = frameWidth();
    // While any line is marked, the coloured bands start to the right of the icon column, so that
    // they do not run beneath the icons.
    const int x0 = !MarkedLineNumbers.isEmpty() ? m_comment.width() + 2 : 0;
    for (auto it = LineNumberPositions.constBegin(); it != LineNumberPositions.constEnd(); ++it) {
        const int y = it.value();
        const quint32 n = it.key() + 1;
        // The band reaches a little above and below the number but never over the frame's top
        // border. With a border of 1 and a text height of 16, y = 10 gives rows 8 to 27, and y = 0
        // starts at 1 instead of -2.
        const QRect band(QPoint(f + x0, std::max(y - 2, f)), QPoint(width() - 1 - f, std::max(y - 2, f) + h + 3));
        // Selection is tested first, so a line that is both selected and marked is painted as
        // selected.
        if (SelectedLineNumbers.contains(n)) {
            painter.setPen(SelectedTextColor());
            painter.fillRect(band, SelectedBackgroundColor());
        } else if (MarkedLineNumbers.contains(n)) {
            painter.setPen(TextColor());
            painter.fillRect(band, MarkedBackgroundColor());
        } else {
            painter.setPen(TextColor());
        }
        painter.drawText(QRect(QPoint(0, y), QPoint(width() - 4, y + h - 1)), Qt::AlignRight, QString::number(n));
    }
    if (m_comment.isNull()) return;
    for (int y : m_iconPositions) {
        const unsigned n = m_iconLines.value(y, 0);
        // A line registered without text has a position but no record; value() then yields flags
        // of 0 and no icon is drawn.
        const QPixmap* icon = IconForFlags(m_commentedLines.value(n).second);
        if (icon && !icon->isNull()) painter.drawPixmap(QPoint(f + 1, y), *icon);
    }
}

// ---- the text edit ----

CMOXCodeReviewTextEdit::CMOXCodeReviewTextEdit(QWidget* parent) : CMOXDifferencesTextView(parent) {
    m_addCommentAction = new QAction(tr("Add Comment..."), this);
    m_commentFrame = new CMOXCodeReviewCommentLineFrame(this);
    ReplaceLineNumberFrame(m_commentFrame);
    UpdateLineNumberFont();
    // This format is only prepared here; UpdateCommentMarkerFrame copies it into each comment
    // selection.
    m_commentFormat.setFontUnderline(true);
    m_commentFormat.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    m_commentFormat.setUnderlineColor(Qt::darkGreen);
    m_addCommentAction->setToolTip(tr("Add comment for selected text"));
    connect(m_addCommentAction, &QAction::triggered, this, [this](bool) { emit signalAddComment(); });
    // The margin's signals are passed on through slots of this class, so users of the edit connect
    // to it alone and need not know the margin.
    connect(m_commentFrame, &CMOXCodeReviewCommentLineFrame::signalCommentIconDoubleClicked, this,
            &CMOXCodeReviewTextEdit::slotCommentIconDoubleClicked);
    connect(m_commentFrame, &CMOXCodeReviewCommentLineFrame::signalCommentIconClicked, this,
            &CMOXCodeReviewTextEdit::slotCommentIconClicked);
    connect(m_commentFrame, &CMOXCodeReviewCommentLineFrame::signalCommentIconRightClicked, this,
            &CMOXCodeReviewTextEdit::slotCommentIconRightClicked);
}

CMOXCodeReviewTextEdit::~CMOXCodeReviewTextEdit() = default;

void CMOXCodeReviewTextEdit::slotAddComment() { emit signalAddComment(); }
void CMOXCodeReviewTextEdit::slotCommentIconClicked(unsigned int line) { emit signalCommentIconClicked(line); }
void CMOXCodeReviewTextEdit::slotCommentIconDoubleClicked(unsigned int line) {
    emit signalCommentIconDoubleClicked(line);
}
void CMOXCodeReviewTextEdit::slotCommentIconRightClicked(unsigned int line, const QPoint& pos) {
    emit signalCommentIconRightClicked(line, pos);
}

void CMOXCodeReviewTextEdit::SetCommentedLine(unsigned line, const QString& text, bool addressed,
                                              bool onShownVersion) {
    if (line == 0) {
        m_commentedLines.clear();
        m_commentFrame->m_commentedLines.clear();
        return;
    }
    m_commentedLines.append(line);
    // The line is already in the list at this point, so a comment without text still widens the
    // margin and gets a position, but no icon or tip.
    if (text.isEmpty()) return;
    QPair<QString, int> record = m_commentFrame->m_commentedLines.value(line, qMakePair(QString(), 0));
    record.first = record.first.isEmpty() ? text : record.first + QStringLiteral("<hr>") + text;
    record.second |= (record.second & kCommentedLineHasComment) ? kCommentedLineHasMultiple : kCommentedLineHasComment;
    if (!addressed) record.second |= kCommentedLineHasUnaddressed;
    if (onShownVersion) record.second |= kCommentedLineOnShownVersion;
    m_commentFrame->m_commentedLines.insert(line, record);
}

void CMOXCodeReviewTextEdit::SetSelectedCommentLineRange(unsigned first, unsigned last) {
    m_commentFrame->SelectedLineNumbers.clear();
    if (first == 0 || last == 0) return;
    // The range includes both ends. The second condition ends the loop if n wraps past the largest
    // unsigned value.
    for (unsigned n = first; n <= last && n >= first; ++n) m_commentFrame->SelectedLineNumbers.append(n);
}

void CMOXCodeReviewTextEdit::SetCommentLineRange(unsigned firstLine, unsigned lastLine, unsigned firstColumn,
                                                 unsigned lastColumn) {
    QList<quint32>& ranges = m_commentFrame->MarkedLineNumbers;
    if (firstLine == 0 || lastLine == 0) {
        ranges.clear();
        m_commentHighlights.clear();
        return;
    }
    for (unsigned n = firstLine; n <= lastLine && n >= firstLine; ++n)
        if (!ranges.contains(n)) ranges.append(n);
    const int a = static_cast<int>(MapFromContentLine(firstLine - 1));
    const int b = static_cast<int>(MapFromContentLine(lastLine - 1));
    // If the mapping puts the end before the start, the margin marks stay but no text is
    // underlined.
    if (a > b) return;
    const int s = firstColumn ? static_cast<int>(firstColumn) - 1 : 0;
    const int e = lastColumn ? static_cast<int>(lastColumn) - 1 : 0;
    if (a == b) {
        m_commentHighlights.insert(a, qMakePair(s, e));
        return;
    }
    m_commentHighlights.insert(a, qMakePair(s, 0));
    for (int d = a + 1; d < b; ++d) m_commentHighlights.insert(d, qMakePair(0, 0));
    m_commentHighlights.insert(b, qMakePair(0, e));
}

void CMOXCodeReviewTextEdit::AddCommentHighlight(int displayLine, int startColumn, int endColumn) {
    m_commentHighlights.insert(displayLine, qMakePair(startColumn, endColumn));
}

// Checks each range stored for the display line. (0, 0) covers the whole line, (2, 0) everything
// from column 2 on, and (0, 8) columns 0 to 8 with the end included.
bool CMOXCodeReviewTextEdit::IsInCommentHighlight(int displayLine, int column) const {
    for (auto it = m_commentHighlights.constFind(displayLine);
         it != m_commentHighlights.constEnd() && it.key() == displayLine; ++it) {
        const int start = it.value().first;
        const int end = it.value().second;
        if ((start == 0 && end == 0) || (start <= column && (end >= column || end == 0))) return true;
    }
    return false;
}

void CMOXCodeReviewTextEdit::UpdateCommentMarkerFrame() {
    // The icons' size is also what a click on the margin is measured by.
    m_commentFrame->ScaleIcons();
    // The margin's width is settled first, then the line and icon positions within it. Both read
    // the commented lines, so this method has to be called after those have changed.
    UpdateControlGeometry();
    UpdateLineNumberGeometry();
    m_commentSelections.clear();
    // The map's iteration runs in ascending display-line order.
    for (auto it = m_commentHighlights.constBegin(); it != m_commentHighlights.constEnd(); ++it) {
        const QTextBlock block = document()->findBlockByNumber(it.key());
        // A highlight can name a display line that the present document does not have; it is
        // skipped.
        if (!block.isValid()) continue;
        const int start = it.value().first;
        const int end = it.value().second;
        const int lineStart = block.position();
        // A block's length counts its closing separator, which is left out so that the underline
        // stays within the line. A block at position 100 with length 21 ends at 120: (0, 8) then
        // selects 100 to 108 and (2, 0) selects 102 to 120. The clamping below keeps columns past
        // the end from reaching into the next line.
        const int lineEnd = lineStart + std::max(block.length() - 1, 0);
        QTextCursor cursor(document());
        if (start < end) {
            cursor.setPosition(std::min(lineStart + start, lineEnd));
            cursor.setPosition(std::min(lineStart + end, lineEnd), QTextCursor::KeepAnchor);
        } else {
            cursor.setPosition(std::min(lineStart + start, lineEnd));
            cursor.setPosition(lineEnd, QTextCursor::KeepAnchor);
        }
        QTextEdit::ExtraSelection selection;
        selection.cursor = cursor;
        selection.format = m_commentFormat;
        m_commentSelections.append(selection);
    }
    ShowSelections();
    if (m_commentFrame) m_commentFrame->update();
    viewport()->update();
}

void CMOXCodeReviewTextEdit::ShowSelections() {
    // setExtraSelections replaces the whole set, so the search hits and the comment underlines
    // must be passed together; passing one list would erase the other.
    setExtraSelections(FindSelections() + m_commentSelections);
}

void CMOXCodeReviewTextEdit::UpdateControlGeometry() {
    if (!m_commentFrame) {
        CMOXDifferencesTextView::UpdateControlGeometry();
        return;
    }
    // Leaves room for one digit more than the largest number needs: 250 lines pass 10 and 100,
    // which gives 4 digits.
    int digits = 2;
    for (int n = 10; n <= blockCount() && n > 0; n *= 10) ++digits;
    int width = digits * QFontMetrics(m_commentFrame->font()).horizontalAdvance(QLatin1Char('8')) + 4;
    // The icon column takes up room only when there are commented lines. It is slightly wider than
    // the icons, which ScaleIcons makes 2 pixels smaller than the same font height.
    if (!m_commentedLines.isEmpty()) width += QFontMetrics(font()).height() + 1;
    m_commentFrame->setGeometry(QRect(QPoint(0, 0), QPoint(width, height() - 1)));
    setViewportMargins(width, 0, 0, 0);
}

void CMOXCodeReviewTextEdit::UpdateLineNumberGeometry() {
    // Runs first because the loop below derives the icon positions from LineNumberPositions. Both
    // icon tables are rebuilt each time, so lines without a number position have no icon to click.
    CMOXDifferencesTextView::UpdateLineNumberGeometry();
    if (!m_commentFrame) return;
    m_commentFrame->m_iconPositions.clear();
    m_commentFrame->m_iconLines.clear();
    for (auto it = m_commentFrame->LineNumberPositions.constBegin();
         it != m_commentFrame->LineNumberPositions.constEnd(); ++it) {
        const unsigned line = it.key() + 1;
        if (!m_commentedLines.contains(line)) continue;
        // This y is used unchanged both for painting the icon and for matching clicks, so any
        // change to the offset affects the two alike.
        const int y = it.value() - GetLineNumberOffset() + 1;
        m_commentFrame->m_iconPositions.append(y);
        m_commentFrame->m_iconLines.insert(y, line);
    }
    std::sort(m_commentFrame->m_iconPositions.begin(), m_commentFrame->m_iconPositions.end());
}

QString CMOXCodeReviewTextEdit::CommentToolTipAt(const QPoint& viewportPoint) const {
    // The margin lies to the left of the viewport, so a negative x means the mouse is over it; its
    // icons bring their own tips.
    if (viewportPoint.x() < 0) return QString();
    const QTextCursor cursor = cursorForPosition(viewportPoint);
    // A point to the right of the text is mapped to the end of the line, where no commented
    // character lies.
    if (cursor.atBlockEnd()) return QString();
    const int block = cursor.blockNumber();
    if (!IsInCommentHighlight(block, cursor.positionInBlock())) return QString();
    const unsigned n = MapToContentLine(static_cast<quint32>(block)) + 1;
    for (unsigned line = n;; --line) {
        auto it = m_commentFrame->m_commentedLines.constFind(line);
        if (it != m_commentFrame->m_commentedLines.constEnd()) return it.value().first;
        if (line == 0) break;
    }
    return QString();
}

bool CMOXCodeReviewTextEdit::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return CMOXDifferencesTextView::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // Starts from the global position because CommentToolTipAt expects viewport coordinates, which
    // are shifted by the margin's width.
    const QString text = CommentToolTipAt(viewport()->mapFromGlobal(help->globalPos()));
    if (!text.isEmpty()) QToolTip::showText(help->globalPos(), text, this);
    else QToolTip::hideText();
    // Tool-tip events end here, with or without a text, so the base class does not show a tip of
    // its own.
    return true;
}

void CMOXCodeReviewTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    // Qt hands ownership of this menu to the caller, so each path that got one must delete it.
    QMenu* menu = createStandardContextMenu(event->pos());
    if (!menu) return;
    if (menu->actions().isEmpty()) {
        delete menu;
        return;
    }
    if (m_showAddCommentAction) {
        QAction* first = menu->actions().first();
        // Both insertions go before the same first entry, which puts the comment action on top,
        // then the separator, then the standard entries.
        menu->insertAction(first, m_addCommentAction);
        menu->insertSeparator(first);
    }
    menu->exec(event->globalPos());
    // The action belongs to the edit and is used again for the next menu, so it is taken out
    // before the menu is deleted. If it was never inserted, the removal does nothing.
    menu->removeAction(m_addCommentAction);
    delete menu;
}
