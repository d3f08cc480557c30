// The text edit with a maximum length: typed, pasted and dropped input at the
// limit and one past, rich text counted by its HTML, deleting over the
// limit, line ends of pasted text, the jumps of Up and Down, and zooming.
#include <QMimeData>
#include <QTextList>
#include <QtTest>

#include "gui/framework/widgets/CVRTextEdit.h"
#include "support/qt/QtTestMain.h"

namespace {

QMimeData* PlainText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

}  // namespace

class CVRTextEditTest : public QObject {
    Q_OBJECT

private slots:
    void typedCharactersStopAtTheLimit_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no limit") << -1 << "abcdefghijkl" << "abcdefghijkl";
        QTest::newRow("at the limit") << 10 << "abcdefghij" << "abcdefghij";
        QTest::newRow("one past") << 10 << "abcdefghijk" << "abcdefghij";
        QTest::newRow("two past") << 10 << "abcdefghijkl" << "abcdefghij";
    }
    void typedCharactersStopAtTheLimit() {
        QFETCH(int, limit);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        CVRTextEdit edit;
        edit.SetMaxLength(limit);
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.toPlainText(), shown);
        if (typed != shown) QVERIFY(!edit.document()->isUndoAvailable());
    }

    void pastedAndDroppedTextIsCut_data() {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fits exactly") << "12345678" << "ab" << "12345678ab";
        QTest::newRow("cut to what fits") << "12345678" << "abcdef" << "12345678ab";
        QTest::newRow("already at the limit") << "1234567890" << "abc" << "1234567890";
        QTest::newRow("CR LF made LF") << "" << "a\r\nb" << "a\nb";
    }
    void pastedAndDroppedTextIsCut() {
        QFETCH(QString, present);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        for (bool drop : {false, true}) {
            CVRTextEdit edit;
            edit.setPlainText(present);
            edit.SetMaxLength(10);
            edit.moveCursor(QTextCursor::End);
            QScopedPointer<QMimeData> data(PlainText(pasted));
            if (drop) {
                // A drop inserts through the same path as a paste.
                QDropEvent event(QPointF(1, 1), Qt::CopyAction, data.data(), Qt::LeftButton, Qt::NoModifier);
                edit.insertFromMimeData(event.mimeData());
            } else {
                edit.insertFromMimeData(data.data());
            }
            QCOMPARE(edit.toPlainText(), shown);
            QVERIFY(edit.toPlainText().length() <= 10);
        }
    }

    void overTheLimitAlreadyOnlyDeletingWorks() {
        CVRTextEdit edit;
        edit.SetMaxLength(10);
        edit.setPlainText("abcdefghijkl");
        QCOMPARE(edit.toPlainText().length(), 12);
        edit.moveCursor(QTextCursor::End);
        QTest::keyClicks(&edit, "x");
        QCOMPARE(edit.toPlainText(), QString("abcdefghijkl"));
        QScopedPointer<QMimeData> data(PlainText("xyz"));
        edit.insertFromMimeData(data.data());
        QCOMPARE(edit.toPlainText(), QString("abcdefghijkl"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.toPlainText(), QString("abcdefghijk"));
        QTest::keyClick(&edit, Qt::Key_Left);
        QCOMPARE(edit.textCursor().position(), 10);
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(edit.toPlainText(), QString("abcdefghij"));
    }

    void returnKeyAtTheLimit_data() {
        QTest::addColumn<QString>("present");
        QTest::addColumn<bool>("inserted");
        QTest::newRow("one below") << "123456789" << true;
        QTest::newRow("two over") << "123456789012" << false;
    }
    void returnKeyAtTheLimit() {
        QFETCH(QString, present);
        QFETCH(bool, inserted);
        CVRTextEdit edit;
        edit.setPlainText(present);
        edit.SetMaxLength(10);
        edit.moveCursor(QTextCursor::End);
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(edit.toPlainText().contains('\n'), inserted);
    }

    void richTextCountsItsHtml() {
        CVRTextEdit edit;
        edit.setAcceptRichText(true);
        edit.setHtml("<b>x</b>");
        const int htmlLength = edit.toHtml().length();
        edit.SetMaxLength(htmlLength + 5);
        edit.moveCursor(QTextCursor::End);
        QScopedPointer<QMimeData> data(new QMimeData);
        data->setHtml("<i>abcdefghijklmnop</i>");
        edit.insertFromMimeData(data.data());
        QCOMPARE(edit.toPlainText(), QString("x"));
        edit.SetMaxLength(-1);
        edit.insertFromMimeData(data.data());
        QCOMPARE(edit.toPlainText(), QString("xabcdefghijklmnop"));
    }

    // List items pasted into a list go one level deeper.
    void pastedListItemsAreNested() {
        CVRTextEdit edit;
        edit.setAcceptRichText(true);
        edit.setHtml("<ul><li>outer</li></ul>");
        edit.moveCursor(QTextCursor::End);
        QVERIFY(edit.textCursor().currentList());
        const int outer = edit.textCursor().currentList()->format().indent();
        QScopedPointer<QMimeData> data(new QMimeData);
        data->setHtml("<ul><li>inner</li></ul>");
        edit.insertFromMimeData(data.data());
        QVERIFY(edit.toPlainText().contains("inner"));
        QTextCursor cursor = edit.document()->find("inner");
        QVERIFY(cursor.currentList());
        QCOMPARE(cursor.currentList()->format().indent(), outer + 1);
    }

    void richReturnKeepsTheParagraphFormat() {
        CVRTextEdit edit;
        edit.setAcceptRichText(true);
        edit.SetMaxLength(100000);
        edit.setHtml("<p align=\"center\"><b>title</b></p>");
        edit.moveCursor(QTextCursor::End);
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(edit.document()->blockCount(), 2);
        QCOMPARE(edit.textCursor().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(edit.textCursor().charFormat().fontWeight(), int(QFont::Bold));
    }

    void upAndDownJumpToTheEnds() {
        CVRTextEdit edit;
        edit.setPlainText("first\nsecond");
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(3);
        edit.setTextCursor(cursor);
        QTest::keyClick(&edit, Qt::Key_Up);
        QCOMPARE(edit.textCursor().position(), 0);
        cursor.setPosition(8);
        edit.setTextCursor(cursor);
        QTest::keyClick(&edit, Qt::Key_Down);
        QCOMPARE(edit.textCursor().position(), edit.toPlainText().length());
        cursor.setPosition(3);
        edit.setTextCursor(cursor);
        QTest::keyClick(&edit, Qt::Key_Up, Qt::ShiftModifier);
        // QTextEdit's own handling: the cursor stays where it was.
        QCOMPARE(edit.textCursor().position(), 3);
    }

    void tabMovesFocusAndControlWheelZooms() {
        CVRTextEdit edit;
        QVERIFY(edit.tabChangesFocus());
        QVERIFY(!edit.acceptRichText());
        QCOMPARE(edit.GetMaxLength(), -1);
        const qreal before = edit.font().pointSizeF();
        QWheelEvent forward(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                            Qt::ControlModifier, Qt::NoScrollPhase, false);
        edit.wheelEvent(&forward);
        QVERIFY(forward.isAccepted());
        QVERIFY(edit.font().pointSizeF() > before);
        QWheelEvent plain(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        const qreal zoomed = edit.font().pointSizeF();
        edit.wheelEvent(&plain);
        QCOMPARE(edit.font().pointSizeF(), zoomed);
    }
};

TMOX_QTEST_CLASS(CVRTextEditTest)
#include "CVRTextEdit_test.moc"
