// The review text view and its comment margin: comment ranges turned into
// highlights (alignment lines included, a range past the end of the text),
// the commented-line records and the icon each state draws, the margin's
// digits and icon column, clicks on icons, tool-tips over the underlined
// text, and "Add Comment..." in the context menu.
#include "gui/panes/differences/CMOXCodeReviewTextEdit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "support/qt/QtTestMain.h"

namespace {

QString Lines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QStringLiteral("line number %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

using Highlight = QPair<int, QPair<int, int>>;

// Flattens the map in its own order for comparing with a list. A line covered by two ranges has
// two entries, and both come out.
QList<Highlight> HighlightsOf(const CMOXCodeReviewTextEdit& edit) {
    QList<Highlight> out;
    const auto& map = edit.GetCommentHighlights();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) out << qMakePair(it.key(), it.value());
    return out;
}

Highlight H(int line, int start, int end) { return qMakePair(line, qMakePair(start, end)); }

// A shown edit of the lines (with filler lines for added text at the
// display lines given).
struct ShownEdit {
    explicit ShownEdit(int lines, const QList<quint32>& filler = {}) {
        edit.resize(400, 400);
        edit.FillerLinesForAdded = filler;
        edit.setPlainText(Lines(lines + filler.size()));
        edit.show();
    }
    CMOXCodeReviewTextEdit edit;
};

}  // namespace

class CMOXCodeReviewTextEditTest : public QObject {
    Q_OBJECT

private slots:
    // Loaded before any edit is made, since the icon tests need the margin's pixmaps to be
    // non-null.
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void commentRangesBecomeHighlights() {
        struct Row {
            const char* name;
            // Both lines come before both columns, the same order as the arguments of
            // SetCommentLineRange.
            unsigned firstLine, lastLine, firstColumn, lastColumn;
            QList<quint32> filler;
            QList<Highlight> highlights;
            QList<quint32> rangeLines;
        };
        const Row rows[] = {
            {"lines 3 to 5, columns 4 and 2", 3, 5, 4, 2, {}, {H(2, 3, 0), H(3, 0, 0), H(4, 0, 1)}, {3, 4, 5}},
            {"one line, end after start", 2, 2, 2, 6, {}, {H(1, 1, 5)}, {2}},
            {"one line, end not after start", 2, 2, 5, 3, {}, {H(1, 4, 2)}, {2}},
            {"columns 0", 1, 1, 0, 0, {}, {H(0, 0, 0)}, {1}},
            // Alignment lines at display lines 3 and 4: content line 4 is display line 5.
            {"over alignment lines", 3, 4, 1, 3, {3, 4}, {H(2, 0, 0), H(3, 0, 0), H(4, 0, 0), H(5, 0, 2)}, {3, 4}},
            {"first after last", 5, 3, 1, 1, {}, {}, {}},
            {"zero line", 0, 4, 1, 1, {}, {}, {}},
        };
        for (const Row& row : rows) {
            ShownEdit shown(10, row.filler);
            shown.edit.SetCommentLineRange(row.firstLine, row.lastLine, row.firstColumn, row.lastColumn);
            QCOMPARE(HighlightsOf(shown.edit), row.highlights);
            QCOMPARE(shown.edit.GetCommentLineFrame()->MarkedLineNumbers, row.rangeLines);
        }
        // Ranges add up; a zero line clears both lists.
        ShownEdit shown(10);
        shown.edit.SetCommentLineRange(1, 2, 1, 1);
        shown.edit.SetCommentLineRange(2, 3, 1, 1);
        QCOMPARE(shown.edit.GetCommentLineFrame()->MarkedLineNumbers, (QList<quint32>{1, 2, 3}));
        QCOMPARE(HighlightsOf(shown.edit).size(), 4);
        shown.edit.SetCommentLineRange(0, 0, 0, 0);
        QVERIFY(shown.edit.GetCommentHighlights().isEmpty());
        QVERIFY(shown.edit.GetCommentLineFrame()->MarkedLineNumbers.isEmpty());
    }

    // The ranges are set first and UpdateCommentMarkerFrame is called before the selections are
    // read. From column 3, "line number 3" leaves "e number 3"; up to column 1, the last line
    // leaves "l".
    void underlinesCoverTheCommentedText() {
        ShownEdit shown(10);
        shown.edit.SetCommentLineRange(3, 5, 4, 2);
        shown.edit.UpdateCommentMarkerFrame();
        QStringList underlined;
        for (const QTextEdit::ExtraSelection& s : shown.edit.GetCommentSelections()) {
            QCOMPARE(s.format.underlineStyle(), QTextCharFormat::WaveUnderline);
            underlined << s.cursor.selectedText();
        }
        QCOMPARE(underlined, (QStringList{"e number 3", "line number 4", "l"}));
        QVERIFY(shown.edit.IsInCommentHighlight(2, 3));
        QVERIFY(!shown.edit.IsInCommentHighlight(2, 2));
        // This line has just 13 characters, but a highlight without an end column holds for any
        // column after its start.
        QVERIFY(shown.edit.IsInCommentHighlight(3, 40));
        // The end column itself still counts as inside: this highlight ends at 1, so 1 is in and 2
        // is out, although the underline covers just the character at 0.
        QVERIFY(shown.edit.IsInCommentHighlight(4, 1));
        QVERIFY(!shown.edit.IsInCommentHighlight(4, 2));
        QVERIFY(!shown.edit.IsInCommentHighlight(5, 0));
        // The find marks stay beside the underlines.
        shown.edit.SetFindInFileText(QStringLiteral("number 1"), false);
        // QTextEdit holds a single list of extra selections and setting it replaces the old one,
        // so the two find marks and three underlines have to be put in together.
        QCOMPARE(shown.edit.extraSelections().size(), 2 + 3);
        // The find marks ("number 1" and "number 10") come first, on a solid
        // yellow background.
        QStringList found;
        for (const QTextEdit::ExtraSelection& s : shown.edit.extraSelections().mid(0, 2)) {
            QCOMPARE(s.format.background(), QBrush(Qt::yellow, Qt::SolidPattern));
            found << s.cursor.selectedText();
        }
        QCOMPARE(found, (QStringList{"number 1", "number 1"}));
    }

    void aCommentPastTheEndOfTheTextDrawsNothing() {
        ShownEdit shown(10);
        shown.edit.SetCommentLineRange(12, 14, 1, 3);
        shown.edit.SetCommentedLine(12, QStringLiteral("gone"), false, true);
        shown.edit.SetCommentLineRange(10, 11, 2, 3);
        shown.edit.UpdateCommentMarkerFrame();
        QStringList underlined;
        for (const QTextEdit::ExtraSelection& s : shown.edit.GetCommentSelections()) underlined << s.cursor.selectedText();
        QCOMPARE(underlined, QStringList{"ine number 10"});
        QVERIFY(!shown.edit.GetCommentLineFrame()->m_iconLines.values().contains(12u));
    }

    // The flags add up: 1 for a comment, 2 for more than one, 4 if one of them is unaddressed, 8
    // if on the version shown. An unaddressed and an addressed comment on the shown version give
    // 15. The texts are joined by a rule in the order they were added.
    void commentedLinesRecordTextsAndStates() {
        struct Comment {
            unsigned line;
            const char* text;
            bool addressed;
            bool shown;
        };
        struct Row {
            const char* name;
            QList<Comment> comments;
            QString toolTip;
            int flags;
            // A pointer to member, so that each row can name a pixmap of whichever frame its own
            // edit creates.
            QPixmap CMOXCodeReviewCommentLineFrame::*icon;
        };
        using F = CMOXCodeReviewCommentLineFrame;
        // Without the 4 the count no longer matters: two addressed comments get the same icon as
        // one. Without the 8 the faded form of the icon is used.
        const Row rows[] = {
            {"one unaddressed", {{4, "a", false, true}}, "a", 1 | 4 | 8, &F::m_comment},
            {"two", {{4, "a", false, true}, {4, "b", true, true}}, "a<hr>b", 1 | 2 | 4 | 8, &F::m_commentMultiple},
            {"all addressed", {{4, "a", true, true}, {4, "b", true, true}}, "a<hr>b", 1 | 2 | 8, &F::m_commentAddressed},
            {"other version", {{4, "a", false, false}}, "a", 1 | 4, &F::m_commentFaded},
            {"other version, two", {{4, "a", false, false}, {4, "b", false, false}}, "a<hr>b", 1 | 2 | 4,
             &F::m_commentMultipleFaded},
            {"other version, addressed", {{4, "a", true, false}}, "a", 1, &F::m_commentAddressedFaded},
        };
        for (const Row& row : rows) {
            ShownEdit shown(10);
            for (const Comment& c : row.comments)
                shown.edit.SetCommentedLine(c.line, QString::fromUtf8(c.text), c.addressed, c.shown);
            shown.edit.UpdateCommentMarkerFrame();
            F* frame = shown.edit.GetCommentLineFrame();
            frame->repaint();
            // The record is the tool-tip text and the flags, keyed by content line. A missing line
            // would give an empty pair and fail the comparisons below.
            const auto record = frame->m_commentedLines.value(4);
            QCOMPARE(record.first, row.toolTip);
            QCOMPARE(record.second, row.flags);
            // Compares addresses: the frame must return its own pixmap member, not one that merely
            // looks the same. The next check is needed because a null pixmap would pass this one.
            QCOMPARE(frame->IconForFlags(record.second), &(frame->*row.icon));
            QVERIFY(!(frame->*row.icon).isNull());
        }
        // An empty text records the line (the margin widens) but no icon record.
        ShownEdit shown(10);
        // Taken before any line is commented, as the base for the width of the icon column.
        const int plain = shown.edit.GetCommentLineFrame()->width();
        shown.edit.SetCommentedLine(3, QString(), false, true);
        shown.edit.UpdateCommentMarkerFrame();
        QCOMPARE(shown.edit.GetCommentedLines(), QList<unsigned>{3});
        QVERIFY(!shown.edit.GetCommentLineFrame()->m_commentedLines.contains(3));
        // The icon column is as wide as the edit's font is high, plus one pixel.
        QCOMPARE(shown.edit.GetCommentLineFrame()->width(), plain + QFontMetrics(shown.edit.font()).height() + 1);
        QVERIFY(!shown.edit.GetCommentLineFrame()->IconForFlags(0));
        // Line 0 clears everything.
        shown.edit.SetCommentedLine(5, QStringLiteral("x"), false, true);
        shown.edit.SetCommentedLine(0, QStringLiteral("ignored"), false, true);
        QVERIFY(shown.edit.GetCommentedLines().isEmpty());
        QVERIFY(shown.edit.GetCommentLineFrame()->m_commentedLines.isEmpty());
    }

    // The margin has room for one digit more than the line count needs: 9 lines take two places,
    // 10 and 99 take three, 100 takes four. The frame is one pixel wider than the width computed
    // here, while the viewport starts at that width plus the edit's own frame.
    void marginDigitsFollowTheLineCount() {
        const QList<QPair<int, int>> rows = {{9, 2}, {10, 3}, {99, 3}, {100, 4}};
        for (const auto& row : rows) {
            ShownEdit shown(row.first);
            // The geometry is read once the window is exposed, when the layout has been done.
            QVERIFY(QTest::qWaitForWindowExposed(&shown.edit));
            CMOXCodeReviewCommentLineFrame* frame = shown.edit.GetCommentLineFrame();
            const int width = row.second * QFontMetrics(frame->font()).horizontalAdvance(QLatin1Char('8')) + 4;
            QCOMPARE(frame->width(), width + 1);
            QCOMPARE(shown.edit.viewport()->geometry().left(), width + shown.edit.frameWidth());
        }
    }

    void selectedCommentLines() {
        ShownEdit shown(10);
        shown.edit.SetSelectedCommentLineRange(3, 5);
        QCOMPARE(shown.edit.GetCommentLineFrame()->SelectedLineNumbers, (QList<quint32>{3, 4, 5}));
        shown.edit.SetSelectedCommentLineRange(5, 3);
        QVERIFY(shown.edit.GetCommentLineFrame()->SelectedLineNumbers.isEmpty());
        shown.edit.SetSelectedCommentLineRange(2, 2);
        shown.edit.SetSelectedCommentLineRange(0, 4);
        QVERIFY(shown.edit.GetCommentLineFrame()->SelectedLineNumbers.isEmpty());
    }

    void clicksOnIconsReportTheirLine() {
        ShownEdit shown(10, {1});
        QVERIFY(QTest::qWaitForWindowExposed(&shown.edit));
        // Content line 3 sits on display line 3 below the alignment line.
        shown.edit.SetCommentedLine(3, QStringLiteral("three"), false, true);
        shown.edit.UpdateCommentMarkerFrame();
        CMOXCodeReviewCommentLineFrame* frame = shown.edit.GetCommentLineFrame();
        // Paints at once, so the icon positions read next belong to the current text and comments.
        frame->repaint();
        QCOMPARE(frame->m_iconPositions.size(), 1);
        const int y = frame->m_iconPositions.first();
        // An icon is found by its y in the frame, which maps to the content line, not to the
        // display line it is drawn beside.
        QCOMPARE(frame->m_iconLines.value(y), 3u);
        const QRect block = shown.edit.cursorRect(QTextCursor(shown.edit.document()->findBlockByNumber(3)));
        // The icon's top should lie about one pixel below the top of its text block; two pixels of
        // difference are allowed.
        QVERIFY(qAbs(block.top() - (y - 1)) <= 2);

        QSignalSpy clicked(&shown.edit, &CMOXCodeReviewTextEdit::signalCommentIconClicked);
        QSignalSpy doubled(&shown.edit, &CMOXCodeReviewTextEdit::signalCommentIconDoubleClicked);
        QSignalSpy right(&shown.edit, &CMOXCodeReviewTextEdit::signalCommentIconRightClicked);
        const QPoint onIcon(2, y + 2);
        QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, onIcon);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toUInt(), 3u);
        QTest::mouseDClick(frame, Qt::LeftButton, Qt::NoModifier, onIcon);
        QCOMPARE(doubled.count(), 1);
        QCOMPARE(doubled.at(0).at(0).toUInt(), 3u);
        QTest::mouseClick(frame, Qt::RightButton, Qt::NoModifier, onIcon);
        QCOMPARE(right.count(), 1);
        // The second argument is the click's place in global coordinates, while the frame itself
        // gets it in its own.
        QCOMPARE(right.at(0).at(1).toPoint(), frame->mapToGlobal(onIcon));
        // Outside every icon nothing is emitted.
        const int clicks = clicked.count();
        // The count is compared with the one taken just before, since the double click above also
        // sends ordinary presses. One click goes below the icon and the other to its right, so
        // both bounds are tried.
        QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, QPoint(2, y + 40));
        QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, QPoint(frame->m_comment.width() + 3, y + 2));
        QCOMPARE(clicked.count(), clicks);
        // Content lines count from 1, which leaves 0 free to mean "no icon here".
        QCOMPARE(frame->LineOfIconAt(QPoint(2, y + 40)), 0u);
    }

    void toolTipsOverTheUnderlinedText() {
        ShownEdit shown(10);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.edit));
        const QString text = QStringLiteral("&lt;b&gt; and &quot;quotes&quot;");
        shown.edit.SetCommentLineRange(3, 5, 4, 2);
        shown.edit.SetCommentedLine(3, text, false, true);
        shown.edit.UpdateCommentMarkerFrame();
        // Takes a display line and a column, both from 0, and gives a viewport point two pixels
        // right of that cursor position, inside the character that follows it.
        auto pointAt = [&](int line, int column) {
            QTextCursor cursor(shown.edit.document()->findBlockByNumber(line));
            cursor.setPosition(cursor.position() + column);
            const QRect r = shown.edit.cursorRect(cursor);
            return QPoint(r.left() + 2, r.center().y());
        };
        // Inside the range, on the first line and on a later one.
        QCOMPARE(shown.edit.CommentToolTipAt(pointAt(2, 5)), text);
        QCOMPARE(shown.edit.CommentToolTipAt(pointAt(3, 1)), text);
        // Before the range's first column, and past the end of a line.
        QCOMPARE(shown.edit.CommentToolTipAt(pointAt(2, 1)), QString());
        // The highlight of this line has no end column, so being in the highlight is not enough: x
        // 390 is inside the 400-pixel edit but far right of the text. The next check does the same
        // on the left.
        QCOMPARE(shown.edit.CommentToolTipAt(QPoint(390, pointAt(3, 0).y())), QString());
        QCOMPARE(shown.edit.CommentToolTipAt(QPoint(-1, pointAt(3, 0).y())), QString());
    }

    void contextMenuStartsWithAddComment() {
        ShownEdit shown(3);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.edit));
        QSignalSpy add(&shown.edit, &CMOXCodeReviewTextEdit::signalAddComment);
        for (bool offered : {true, false}) {
            shown.edit.m_showAddCommentAction = offered;
            QStringList entries;
            // The timer is set before the event is sent because the open menu runs its own event
            // loop and holds up sendEvent until it closes. The function then runs inside that
            // loop, reads the entries and closes the menu, without which the test would hang.
            QTimer::singleShot(0, [&]() {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu);
                for (QAction* a : menu->actions()) entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
                if (offered) menu->actions().first()->trigger();
                menu->close();
            });
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(30, 10), shown.edit.mapToGlobal(QPoint(30, 10)));
            QApplication::sendEvent(shown.edit.viewport(), &event);
            // Without this, an unread menu would pass the check that the entry is absent.
            QVERIFY(!entries.isEmpty());
            if (offered) {
                QCOMPARE(entries.at(0), QStringLiteral("Add Comment..."));
                QCOMPARE(entries.at(1), QStringLiteral("-"));
            } else {
                QVERIFY(!entries.contains(QStringLiteral("Add Comment...")));
            }
        }
        // The action is triggered just in the pass that offers it, so two menus give one signal.
        QCOMPARE(add.count(), 1);
        QCOMPARE(shown.edit.GetAddCommentAction()->toolTip(), QStringLiteral("Add comment for selected text"));
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewTextEditTest)

#include "CMOXCodeReviewTextEdit_test.moc"
