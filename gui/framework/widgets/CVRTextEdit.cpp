/*
 * Implements a multi-line edit whose optional length limit is held at two points. Key presses and
 * insertions are judged before they reach the document, and TextContentsChanged then corrects a
 * growing change that still ended past the limit. Pasted data goes from insertFromMimeData to
 * InsertData, which cuts plain text, refuses oversized rich text and nests list items pasted into
 * a list.
 */
#include "gui/framework/widgets/CVRTextEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QWheelEvent>

namespace {

const char* const kRichTextFormat = "application/x-qrichtext";

int LineInBlock(const QTextCursor& cursor) {
    const QTextLayout* layout = cursor.block().layout();
    if (!layout || layout->lineCount() == 0) return 0;
    return layout->lineForTextPosition(cursor.positionInBlock()).lineNumber();
}

int LinesInBlock(const QTextCursor& cursor) {
    const QTextLayout* layout = cursor.block().layout();
    return layout ? layout->lineCount() : 0;
}

}  // namespace

CVRTextEdit::CVRTextEdit(QWidget* parent) : QTextEdit(parent) {
    setTabChangesFocus(true);
    setTabStopDistance(12);
    setAcceptRichText(false);
    // Listening to the document also catches changes that pass through neither the key handler nor
    // InsertData.
    connect(document(), &QTextDocument::contentsChange, this, &CVRTextEdit::TextContentsChanged);
}

int CVRTextEdit::CurrentLength() const {
    return acceptRichText() ? toHtml().length() : toPlainText().length();
}

void CVRTextEdit::TextContentsChanged(int, int charsRemoved, int charsAdded) {
    // Changes that do not grow the text pass even over the limit. This also ends the nested call
    // that the trimming below causes, since that change only removes characters.
    if (charsAdded <= charsRemoved || m_maxLength < 0) return;
    const int length = CurrentLength();
    QTextDocument* doc = document();
    if (length <= m_maxLength || !doc) return;
    // A replacement or a multi-character rich insertion is taken back whole, because cutting off
    // its end would not bring back what it replaced.
    if (charsRemoved > 0 || (acceptRichText() && charsAdded >= 2)) {
        doc->undo();
        return;
    }
    // Typing or a plain insertion: the excess before the cursor goes, and
    // with it the undo history.
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor = textCursor();
    // With a limit of 10 and a plain text of 12, the two characters before the cursor are selected
    // and removed.
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, length - m_maxLength);
    cursor.removeSelectedText();
    doc->setUndoRedoEnabled(true);
}

bool CVRTextEdit::OnFirstLine() const {
    const QTextCursor cursor = textCursor();
    return cursor.block() == document()->firstBlock() && LineInBlock(cursor) == 0;
}

bool CVRTextEdit::OnLastLine() const {
    const QTextCursor cursor = textCursor();
    // A block not laid out yet has 0 lines, so the test reads 0 >= -1 and the block counts as
    // being on its last line.
    return cursor.block() == document()->lastBlock() && LineInBlock(cursor) >= LinesInBlock(cursor) - 1;
}

void CVRTextEdit::keyPressEvent(QKeyEvent* event) {
    if (!event) return QTextEdit::keyPressEvent(event);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // The cursor is moved before the base class sees the key, which then finds no line above to go
    // to. With Shift held the jump is left out.
    if (event->key() == Qt::Key_Up && !shift && OnFirstLine()) moveCursor(QTextCursor::Start);
    if (event->key() == Qt::Key_Down && !shift && OnLastLine()) moveCursor(QTextCursor::End);
    if (m_maxLength < 0) return QTextEdit::keyPressEvent(event);

    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (isReturn && !(acceptRichText() && control)) {
        // Return replaces the selection, so the selected characters are taken off first: with a
        // limit of 10, a text of 12 and 3 selected, 9 remain and the key passes.
        if (toPlainText().length() - textCursor().selectedText().length() > m_maxLength) return;
        if (acceptRichText() && event->matches(QKeySequence::InsertParagraphSeparator))
            return InsertParagraphKeepingFormats(event);
        return QTextEdit::keyPressEvent(event);
    }
    // Key codes below Qt::Key_Escape are the character keys; Backspace, Delete and the arrows lie
    // above it and get through. A text exactly at the limit also passes here, and
    // TextContentsChanged trims the result.
    if (m_maxLength > 0 && toPlainText().length() > m_maxLength && event->key() < Qt::Key_Escape) return;
    QTextEdit::keyPressEvent(event);
}

void CVRTextEdit::InsertParagraphKeepingFormats(QKeyEvent* event) {
    // Both formats must be read before the base class splits the paragraph, since the cursor
    // stands in the new block afterwards.
    const QTextBlockFormat blockFormat = textCursor().blockFormat();
    const QTextCharFormat charFormat = textCursor().charFormat();
    QTextEdit::keyPressEvent(event);
    QTextCursor cursor = textCursor();
    cursor.setBlockFormat(blockFormat);
    cursor.setCharFormat(charFormat);
    cursor.setBlockCharFormat(charFormat);
    setTextCursor(cursor);
}

void CVRTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || isReadOnly()) return;
    if (acceptRichText() && source->hasFormat(kRichTextFormat)) {
        const QByteArray bytes = source->data(kRichTextFormat);
        // The text ends at the first NUL byte or, without one, at the end of the data.
        return InsertData(QString::fromUtf8(bytes.constData(), qstrnlen(bytes.constData(), bytes.size())), true);
    }
    if (acceptRichText() && source->hasHtml()) return InsertData(source->html(), true);
    if (!source->hasText()) return;
    QString text = source->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    InsertData(text, false);
}

void CVRTextEdit::InsertData(const QString& text, bool rich) {
    if (m_maxLength != -1) {
        const int length = CurrentLength();
        const int selected = textCursor().selectedText().length();
        // Example for plain text: limit 10, length 8, 3 selected, 8 pasted. 8 + 8 - 3 = 13 is too
        // long, so the first 3 + 10 - 8 = 5 characters go in and the text ends at 10.
        if (length + text.length() - selected > m_maxLength) {
            if (rich) return;
            // Nothing fits when the text is already at or over the limit.
            insertPlainText(text.left(qMax(0, selected + m_maxLength - length)));
            ensureCursorVisible();
            return;
        }
    }
    if (!rich) {
        insertPlainText(text);
        ensureCursorVisible();
        return;
    }
    QTextCursor cursor = textCursor();
    // The edit block makes the whole insertion, nested list included, a single undo step.
    cursor.beginEditBlock();
    if (cursor.currentList() && text.contains(QLatin1String("<li"))) {
        setTextCursor(cursor);
        InsertNestedListItems(text);
        // The helper works on its own cursor and stores it in the widget, so it is fetched again
        // here.
        cursor = textCursor();
    } else {
        cursor.insertHtml(text);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

// Pasted list items go one level deeper than the list they land in.
void CVRTextEdit::InsertNestedListItems(const QString& html) {
    // The cursor must be in a list, as currentList() is used unchecked; InsertData tests this
    // before calling.
    QTextCursor cursor = textCursor();
    const int indent = cursor.currentList()->format().indent();
    QTextBlockFormat blockFormat;
    blockFormat.setProperty(QTextFormat::BlockIndent, indent + 1);
    cursor.insertBlock(blockFormat);
    const int blockStart = cursor.position();
    cursor.insertHtml(html);
    if (QTextList* list = cursor.currentList()) {
        QTextListFormat listFormat = list->format();
        listFormat.setIndent(indent + 1);
        list->setFormat(listFormat);
    }
    QTextCursor joint(document());
    // Removes the paragraph separator in front of the block opened above: if that block starts at
    // 13, the range 12 to 13 goes and the block joins the one before it.
    joint.setPosition(blockStart);
    joint.setPosition(blockStart - 1, QTextCursor::KeepAnchor);
    joint.removeSelectedText();
    setTextCursor(cursor);
}

void CVRTextEdit::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) return QTextEdit::wheelEvent(event);
    if (event->angleDelta().y() > 0)
        zoomIn(1);
    else
        zoomOut(1);
    event->accept();
}
