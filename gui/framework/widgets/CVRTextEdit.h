// CVRTextEdit: the multi-line text field of the client's forms. Plain text
// by default; Tab moves the focus; Control with the wheel zooms; Up on the
// first line and Down on the last jump to the start and the end.
//
// An optional maximum length (in QChar units, -1 = none) refuses typed,
// pasted and dropped input beyond it: in a rich-text edit the HTML source is
// what counts for changes and insertions, while keys are judged by the plain
// text. Deleting keys always work, also over the limit. Pasted plain text has
// its CR LF line ends turned into LF.
#pragma once

#include <QTextEdit>

class QMimeData;

class CVRTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit CVRTextEdit(QWidget* parent = nullptr);

    // Inserts at the cursor within the limit: plain text is cut to what
    // fits, rich text that does not fit is not inserted at all.
    void InsertData(const QString& text, bool rich);

public slots:
    // A negative value switches the limit off.
    virtual void SetMaxLength(int maxLength) { m_maxLength = maxLength < 0 ? -1 : maxLength; }
    virtual int GetMaxLength() { return m_maxLength; }
    // Undoes or trims a change that took the text past the limit.
    virtual void TextContentsChanged(int position, int charsRemoved, int charsAdded);

    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int CurrentLength() const;
    bool OnFirstLine() const;
    bool OnLastLine() const;
    void InsertParagraphKeepingFormats(QKeyEvent* event);
    void InsertNestedListItems(const QString& html);

    int m_maxLength = -1;
};
