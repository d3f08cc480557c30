// CMOXCodeReviewTextEdit: the view of one version of a review file, or of
// the differences of two versions, in the text differences pane. Beside the
// difference view it shows, in its margin (CMOXCodeReviewCommentLineFrame),
// line numbers, a comment icon on every line that carries comments and
// coloured bands behind the selected comment's lines and the comments' line
// ranges; a wavy underline under the commented text; tool-tips with the
// comment texts over the icons and the underlined text; "Add Comment..." at
// the top of the context menu; and signals for clicks on the icons.
//
// Line numbers: a content line number is a 1-based line of the version's
// own text (comments use it); a display line is a 0-based block of the
// document, which may hold alignment lines that belong to no content line.
// The setters never repaint: the caller ends a batch of changes with
// UpdateCommentMarkerFrame.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <QTextCharFormat>
#include <QTextEdit>

#include "gui/panes/differences/CMOXClientDifferencesUtils.h"

class CMOXCodeReviewTextEdit;
class QAction;

// The state flags of a commented line.
enum enumCommentedLineFlags : int {
    kCommentedLineHasComment = 1,
    kCommentedLineHasMultiple = 2,
    kCommentedLineHasUnaddressed = 4,
    kCommentedLineOnShownVersion = 8,
};

class CMOXCodeReviewCommentLineFrame : public CVRQLineNumberFrame {
    Q_OBJECT

public:
    explicit CMOXCodeReviewCommentLineFrame(CMOXCodeReviewTextEdit* edit);

    // The icon under a point of the margin: its content line, 0 when none.
    unsigned LineOfIconAt(const QPoint& point) const;
    // The pixmap painted for a record's flags (null without flag 1).
    const QPixmap* IconForFlags(int flags) const;
    // Scales the six icons to the edit's font when its size changed.
    void ScaleIcons();

    int m_iconSize = -1;
    QPixmap m_comment;
    QPixmap m_commentAddressed;
    QPixmap m_commentMultiple;
    QPixmap m_commentFaded;
    QPixmap m_commentAddressedFaded;
    QPixmap m_commentMultipleFaded;
    QList<int> m_iconPositions;
    CMOXCodeReviewTextEdit* m_textEdit;
    QHash<int, unsigned> m_iconLines;
    QHash<unsigned, QPair<QString, int>> m_commentedLines;

signals:
    void signalCommentIconClicked(unsigned int nCommentLineNumber);
    void signalCommentIconDoubleClicked(unsigned int nCommentLineNumber);
    void signalCommentIconRightClicked(unsigned int nCommentLineNumber, const QPoint& pos);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class CMOXCodeReviewTextEdit : public CMOXDifferencesTextView {
    Q_OBJECT

public:
    explicit CMOXCodeReviewTextEdit(QWidget* parent = nullptr);
    ~CMOXCodeReviewTextEdit() override;

    CMOXCodeReviewCommentLineFrame* GetCommentLineFrame() const { return m_commentFrame; }
    QAction* GetAddCommentAction() const { return m_addCommentAction; }

    // Line 0 clears every commented line; otherwise the line is recorded and
    // a non-empty text joins the line's tool-tip (after "<hr>"), the text
    // being taken as it stands (rich text: the caller escapes it).
    void SetCommentedLine(unsigned line, const QString& text, bool addressed, bool onShownVersion);
    // The selected comment's lines (content lines, inclusive); 0 clears.
    void SetSelectedCommentLineRange(unsigned first, unsigned last);
    // A comment's range, 1-based lines and columns; a zero line clears the
    // ranges and the highlights.
    void SetCommentLineRange(unsigned firstLine, unsigned lastLine, unsigned firstColumn, unsigned lastColumn);
    // One highlight entry as given (0-based columns; an end not after the
    // start runs to the end of the line).
    void AddCommentHighlight(int displayLine, int startColumn, int endColumn);
    bool IsInCommentHighlight(int displayLine, int column) const;
    // Margin geometry, underlines and repaint after a batch of changes.
    void UpdateCommentMarkerFrame();

    const QList<unsigned>& GetCommentedLines() const { return m_commentedLines; }
    const QMultiMap<int, QPair<int, int>>& GetCommentHighlights() const { return m_commentHighlights; }
    const QList<QTextEdit::ExtraSelection>& GetCommentSelections() const { return m_commentSelections; }
    // The comment tool-tip at a point of the viewport ("" when none).
    QString CommentToolTipAt(const QPoint& viewportPoint) const;

    void UpdateControlGeometry() override;
    void UpdateLineNumberGeometry() override;

    bool m_showAddCommentAction = true;

signals:
    void signalAddComment();
    void signalCommentIconClicked(unsigned int nCommentLineNumber);
    void signalCommentIconDoubleClicked(unsigned int nCommentLineNumber);
    void signalCommentIconRightClicked(unsigned int nCommentLineNumber, const QPoint& pos);

public slots:
    void slotAddComment();
    void slotCommentIconClicked(unsigned int line);
    void slotCommentIconDoubleClicked(unsigned int line);
    void slotCommentIconRightClicked(unsigned int line, const QPoint& pos);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void ShowSelections() override;

private:
    QAction* m_addCommentAction = nullptr;
    CMOXCodeReviewCommentLineFrame* m_commentFrame = nullptr;
    QList<unsigned> m_commentedLines;
    QMultiMap<int, QPair<int, int>> m_commentHighlights;
    QList<QTextEdit::ExtraSelection> m_commentSelections;
    QTextCharFormat m_commentFormat;
};
