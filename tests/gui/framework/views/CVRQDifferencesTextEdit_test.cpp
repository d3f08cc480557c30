// The file view's margin and the difference view's numbering, colours,
// strike-outs and scroll-bar markers.
#include <QStandardItemModel>
#include <QTextBlock>
#include <QTreeView>
#include <QtTest>

#include "gui/framework/views/CVRQDifferencesTextEdit.h"
#include "support/qt/QtTestMain.h"

namespace {

// The lines are joined without a final newline, so the document has exactly count blocks; a
// trailing newline would add an empty one and shift the expected numbers. The labels count from 1,
// while block numbers and the line lists of the difference view count from 0.
QString Lines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QStringLiteral("line %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

// The margin's labels from top to bottom ("" for a line without a number).
QStringList ShownNumbers(CVRQFileTextEdit& view) {
    // The map is turned round so that the vertical position becomes the key, and QMap then
    // iterates from top to bottom. The stored keys count from 0, hence the 1 added for the label.
    QMap<qint32, quint32> byTop;
    const auto& positions = view.GetLineNumberFrame()->LineNumberPositions;
    for (auto it = positions.constBegin(); it != positions.constEnd(); ++it) byTop.insert(it.value(), it.key() + 1);
    QStringList shown;
    for (quint32 n : byTop) shown << QString::number(n);
    return shown;
}

// The colour of the view's background behind a line, beside its text.
QColor BackgroundOf(CVRQDifferencesTextEdit& view, const QImage& viewport, int line) {
    // The line counts from 0. cursorRect is in viewport coordinates, so the picture passed in must
    // be one of the viewport and not of the whole view, whose margin and frame would shift it. The
    // sample lies 5 pixels from the right edge, clear of the short test lines.
    const QRect cursor = view.cursorRect(QTextCursor(view.document()->findBlockByNumber(line)));
    return QColor(viewport.pixel(viewport.width() - 5, cursor.center().y()));
}

int DigitWidth(const CVRQFileTextEdit& view) {
    // The margin has a smaller font than the text, so the digits are measured in the frame's own
    // font.
    return QFontMetrics(view.GetLineNumberFrame()->font()).horizontalAdvance(QLatin1Char('8'));
}

}  // namespace

class CVRQFileTextEditTest : public QObject {
    Q_OBJECT

private slots:
    // The margin has room for one digit more than the line count needs: 9 lines take 2 digit
    // widths and 10 take 3. An empty document still has one block, so 0 lines give the same width
    // as 1.
    void marginWidthFollowsTheDigitsOfTheLineCount() {
        struct Row {
            int lines;
            int digits;
        };
        const Row rows[] = {{0, 2}, {1, 2}, {9, 2}, {10, 3}, {99, 3}, {100, 4}};
        for (const Row& row : rows) {
            CVRQFileTextEdit view;
            view.resize(300, 200);
            view.setPlainText(row.lines == 0 ? QString() : Lines(row.lines));
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            // Four pixels are added to the digits. The frame is one pixel wider than this sum, and
            // the text area starts at the sum plus the view's own frame.
            const int width = row.digits * DigitWidth(view) + 4;
            QCOMPARE(view.GetLineNumberFrame()->width(), width + 1);
            QCOMPARE(view.GetLineNumberFrame()->height(), view.height());
            QCOMPARE(view.viewport()->geometry().left(), width + view.frameWidth());
        }
    }

    // The margin size is cut to whole points: 12 * 4 / 5 is 9.6 and gives 9. The offset is the
    // difference between the two sizes, so 12 - 9 = 3.
    void marginFontIsFourFifthsOfTheViewFont() {
        struct Row {
            int viewPoints;
            int marginPoints;
            int offset;
        };
        const Row rows[] = {{10, 8, 2}, {11, 8, 3}, {12, 9, 3}, {20, 16, 4}};
        for (const Row& row : rows) {
            CVRQFileTextEdit view;
            QFont font = view.font();
            font.setPointSize(row.viewPoints);
            view.setFont(font);
            QCOMPARE(view.GetLineNumberFrame()->font().pointSize(), row.marginPoints);
            QCOMPARE(view.GetLineNumberOffset(), row.offset);
        }
    }

    void numbersRunFromTheFirstVisibleLineToThePartlyVisibleLast() {
        CVRQFileTextEdit view;
        view.resize(300, 120);
        view.setPlainText(Lines(200));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The bar counts in lines, so a value of 50 hides the first 50 and makes number 51 the
        // first one shown.
        view.verticalScrollBar()->setValue(50);
        // Pending events are handled first, so that the margin's positions belong to the scrolled
        // view when they are read.
        QCoreApplication::processEvents();
        const QStringList shown = ShownNumbers(view);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first(), QStringLiteral("51"));
        const auto& positions = view.GetLineNumberFrame()->LineNumberPositions;
        const int limit = view.GetLineNumberFrame()->height();
        int beyond = 0;
        // Exactly one label may lie past the lower edge after the offset is taken off: that of the
        // last line, which is only partly visible. None would mean that line had lost its number,
        // more would mean that numbering ran on outside the view.
        for (qint32 y : positions) beyond += y - view.GetLineNumberOffset() > limit ? 1 : 0;
        QCOMPARE(beyond, 1);
        // A small count out of 200 shows that positions are kept for the visible part and not for
        // the whole document.
        QVERIFY(shown.size() < 30);
    }

    void selectedWinsOverMarked() {
        CVRQFileTextEdit view;
        view.resize(300, 200);
        view.setPlainText(Lines(5));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CVRQLineNumberFrame* frame = view.GetLineNumberFrame();
        frame->SelectedLineNumbers = {1};
        frame->MarkedLineNumbers = {1, 2};
        const QImage picture = frame->grab().toImage();
        QVERIFY(picture.save(tmoxqtest::TestOutputPath(QStringLiteral("file-view-margin.png"))));
        const int fw = frame->frameWidth();
        auto colourAt = [&](quint32 key) {
            // The pixel lies just inside the left frame border and one above the label's position,
            // so it shows the background of the line and not a digit.
            return QColor(picture.pixel(fw + 1, frame->LineNumberPositions.value(key) - 1));
        };
        QCOMPARE(colourAt(0), frame->palette().color(QPalette::Highlight));
        QCOMPARE(colourAt(1), frame->palette().color(QPalette::AlternateBase));
        QVERIFY(colourAt(2) != frame->palette().color(QPalette::AlternateBase));
        QVERIFY(view.grab().toImage().save(tmoxqtest::TestOutputPath(QStringLiteral("file-view.png"))));
    }
};
TMOX_QTEST_CLASS(CVRQFileTextEditTest)

class CVRQDifferencesTextEditTest : public QObject {
    Q_OBJECT

private slots:
    void lineMappingsSkipFiller() {
        struct Row {
            const char* name;
            QList<quint32> filler;
            QList<QPair<quint32, quint32>> toContent;    // displayed -> file line
            QList<QPair<quint32, quint32>> fromContent;  // file line -> displayed
        };
        const Row rows[] = {
            {"no filler", {}, {{0, 0}, {3, 3}, {5, 5}}, {{0, 0}, {4, 4}}},
            {"filler at 2 and 3", {2, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 3}}, {{1, 1}, {2, 4}, {3, 5}}},
            {"filler at the top", {0, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}, {{0, 2}, {1, 3}}},
        };
        for (const Row& row : rows) {
            CVRQDifferencesTextEdit view;
            // The lists are filled before setPlainText here and in the tests below, and no further
            // call is made to bring the view up to date. Keep that order when adding a case.
            view.FillerLinesForAdded = row.filler;
            view.setPlainText(Lines(6));
            for (const auto& pair : row.toContent)
                QVERIFY2(view.MapToContentLine(pair.first) == pair.second,
                         qPrintable(QStringLiteral("%1: to %2").arg(QLatin1String(row.name)).arg(pair.first)));
            for (const auto& pair : row.fromContent)
                QVERIFY2(view.MapFromContentLine(pair.first) == pair.second,
                         qPrintable(QStringLiteral("%1: from %2").arg(QLatin1String(row.name)).arg(pair.first)));
        }
    }

    void everyFillerListShiftsNothingAndGetsNoNumber() {
        // Pointers to members let one body run over the five lists. Removed lines shown inline
        // belong to them as well, because they are displayed without being part of the file's own
        // numbering.
        const QList<QList<quint32> CVRQDifferencesTextEdit::*> fillerLists = {
            &CVRQDifferencesTextEdit::FillerLinesForRemoved, &CVRQDifferencesTextEdit::FillerLinesForAdded,
            &CVRQDifferencesTextEdit::InlineRemovedLines, &CVRQDifferencesTextEdit::InlineRemovedLinesOutsideAttention,
            &CVRQDifferencesTextEdit::FillerLinesOutsideAttention};
        for (auto list : fillerLists) {
            CVRQDifferencesTextEdit view;
            view.resize(300, 300);
            view.*list = {2, 3};
            view.AddedLines = {1};
            view.setPlainText(Lines(6));
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            // Six lines are displayed and two of them are filler, which leaves four numbers
            // without a gap. The view is tall enough to show all six.
            QCOMPARE(ShownNumbers(view), (QStringList{"1", "2", "3", "4"}));
            QCOMPARE(view.MapFromContentLine(2), 4u);
            QCOMPARE(view.MapToContentLine(4), 2u);
        }
        // Added and changed lines are real lines of the file, so here each of the six keeps its
        // number.
        CVRQDifferencesTextEdit plain;
        plain.resize(300, 300);
        plain.AddedLines = {2};
        plain.ChangedLines = {3};
        plain.setPlainText(Lines(6));
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QCOMPARE(ShownNumbers(plain), (QStringList{"1", "2", "3", "4", "5", "6"}));
    }

    void inlineRemovedLinesAreStruckOut() {
        CVRQDifferencesTextEdit view;
        view.InlineRemovedLines = {1, 40};
        view.InlineRemovedLinesOutsideAttention = {3};
        view.setPlainText(Lines(5));
        auto struck = [&](int line) {
            QTextCursor cursor(view.document()->findBlockByNumber(line));
            // charFormat describes the character before the cursor, so the cursor steps over the
            // first character of the line to read that character's format.
            cursor.movePosition(QTextCursor::Right);
            return cursor.charFormat().fontStrikeOut();
        };
        QVERIFY(!struck(0));
        QVERIFY(struck(1));
        QVERIFY(!struck(2));
        QVERIFY(struck(3));
        QVERIFY(!struck(4));
    }

    void markersTakeTheLastListAndPaintingTheFirst() {
        CVRQDifferencesTextEdit view;
        view.resize(300, 300);
        view.AddedLines = {0, 5};
        view.ChangedLines = {5};
        view.InlineRemovedLines = {2};
        view.InlineRemovedLinesOutsideAttention = {3};
        view.FillerLinesForRemoved = {4};
        view.setPlainText(Lines(8));
        const QImage& markers = view.GetDifferencesScrollBar().GetDifferencesImage();
        // The picture is one pixel wide with one row for each displayed line, and it exists before
        // the view is shown. A value of 0 is a transparent pixel, meaning no marker for that line.
        QCOMPARE(markers.size(), QSize(1, 8));
        QCOMPARE(markers.format(), QImage::Format_ARGB32);
        const QColor filler = view.palette().brush(QPalette::Disabled, QPalette::Window).color();
        const QRgb expected[] = {QColor(205, 250, 205).rgba(), 0, QColor(250, 205, 205).rgba(), 0,
                                 filler.rgba(), QColor(250, 250, 205).rgba(), 0, 0};
        for (int i = 0; i < 8; ++i) QCOMPARE(markers.pixel(0, i), expected[i]);
        // The view must use this bar as its own vertical one. The cast only gives both sides of
        // the comparison the same pointer type.
        QCOMPARE(view.verticalScrollBar(), static_cast<QScrollBar*>(&view.GetDifferencesScrollBar()));

        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage picture = view.viewport()->grab().toImage();
        auto background = [&](int line) { return BackgroundOf(view, picture, line); };
        QCOMPARE(background(0), QColor(205, 250, 205));
        QCOMPARE(background(5), QColor(205, 250, 205));
        QCOMPARE(background(2), QColor(250, 205, 205));
        QCOMPARE(background(3), view.palette().color(QPalette::Base));
        QCOMPARE(background(4), filler);
        QCOMPARE(background(6), view.palette().color(QPalette::Base));
    }

    void aBlockWithItsOwnBackgroundKeepsIt() {
        CVRQDifferencesTextEdit view;
        view.resize(300, 300);
        view.AddedLines = {1};
        view.setPlainText(Lines(3));
        QTextCursor cursor(view.document()->findBlockByNumber(1));
        QTextBlockFormat own;
        own.setBackground(QColor(10, 20, 200));
        cursor.setBlockFormat(own);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage picture = view.viewport()->grab().toImage();
        QCOMPARE(BackgroundOf(view, picture, 1), QColor(10, 20, 200));
        QCOMPARE(BackgroundOf(view, picture, 0), view.palette().color(QPalette::Base));
    }

    // Neither list contributes a marker. The result is then a null image and not a transparent one
    // of four rows, so whoever uses it has to test for null.
    void noColouredLineGivesNoMarkers() {
        CVRQDifferencesTextEdit view;
        view.InlineRemovedLinesOutsideAttention = {1};
        view.FillerLinesOutsideAttention = {2};
        view.setPlainText(Lines(4));
        QVERIFY(view.GetDifferencesScrollBar().GetDifferencesImage().isNull());
    }

    void markersLieOnTheGrooveBesideTheSlider() {
        CVRQDifferencesTextEdit view;
        view.resize(400, 300);
        QStringList lines;
        // With 120 lines the text is much taller than the view, so the slider covers only part of
        // the bar and markers stay visible beside it. The remainders 3, 5, 6 and 8 don't overlap,
        // so each line is in at most one list, and each list gets 12 lines.
        for (int i = 0; i < 120; ++i) {
            lines << QStringLiteral("%1 %2").arg(i + 1).arg(QString(i % 7 + 3, QLatin1Char('x')));
            if (i % 10 == 3) view.AddedLines << quint32(i);
            if (i % 10 == 5) view.InlineRemovedLines << quint32(i);
            if (i % 10 == 6) view.FillerLinesForAdded << quint32(i);
            if (i % 10 == 8) view.ChangedLines << quint32(i);
        }
        view.setPlainText(lines.join(QLatin1Char('\n')));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage bar = view.GetDifferencesScrollBar().grab().toImage();
        // Counts the rows of the bar's middle column that have the exact added colour. One is
        // enough, as the position of the slider and the style decide how many remain uncovered.
        int coloured = 0;
        for (int y = 0; y < bar.height(); ++y)
            coloured += QColor(bar.pixel(bar.width() / 2, y)) == QColor(205, 250, 205) ? 1 : 0;
        QVERIFY(coloured > 0);
        QVERIFY(view.grab().toImage().save(tmoxqtest::TestOutputPath(QStringLiteral("differences-view.png"))));
    }

    void treeViewMarkersFollowTheVisibleRows() {
        QStandardItemModel model;
        auto* first = new QStandardItem(QStringLiteral("first"));
        auto* child = new QStandardItem(QStringLiteral("child"));
        // The child's background is stored as a brush and that of the second row as a plain
        // colour, so both kinds of value must be understood.
        child->setBackground(QBrush(QColor(250, 205, 205)));
        first->appendRow(child);
        model.appendRow(first);
        auto* second = new QStandardItem(QStringLiteral("second"));
        second->setData(QColor(205, 250, 205), Qt::BackgroundRole);
        model.appendRow(second);
        model.appendRow(new QStandardItem(QStringLiteral("third")));
        QTreeView tree;
        tree.setModel(&model);
        // The bar is declared after the tree and so is destroyed first, which detaches it from the
        // tree. In the opposite order the tree would delete a child that lives on the stack.
        CVRQDifferencesScrollBar bar(&tree);
        QCOMPARE(tree.verticalScrollBar(), static_cast<QScrollBar*>(&bar));
        bar.UpdateDifferencesMapping();
        // The child is hidden while its parent is collapsed, so three rows count and the second
        // row has its marker at index 1.
        QCOMPARE(bar.GetDifferencesImage().size(), QSize(1, 3));
        QCOMPARE(bar.GetDifferencesImage().pixel(0, 0), 0u);
        QCOMPARE(bar.GetDifferencesImage().pixel(0, 1), QColor(205, 250, 205).rgba());
        tree.expandAll();
        // Expanding alone doesn't rebuild the picture; it keeps three rows until the mapping is
        // updated by hand. After that the child takes index 1 and pushes the second row to index
        // 2.
        QCOMPARE(bar.GetDifferencesImage().size(), QSize(1, 3));
        bar.UpdateDifferencesMapping();
        QCOMPARE(bar.GetDifferencesImage().size(), QSize(1, 4));
        QCOMPARE(bar.GetDifferencesImage().pixel(0, 1), QColor(250, 205, 205).rgba());
        QCOMPARE(bar.GetDifferencesImage().pixel(0, 2), QColor(205, 250, 205).rgba());
        QStandardItemModel plain;
        plain.appendRow(new QStandardItem(QStringLiteral("only")));
        tree.setModel(&plain);
        bar.UpdateDifferencesMapping();
        // A new model without any background must clear the markers of the one before, again as a
        // null image.
        QVERIFY(bar.GetDifferencesImage().isNull());
    }
};
// Both test classes of this file get their generated code from the single include below.
TMOX_QTEST_CLASS(CVRQDifferencesTextEditTest)

#include "CVRQDifferencesTextEdit_test.moc"
