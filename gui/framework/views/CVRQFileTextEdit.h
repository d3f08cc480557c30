// CVRQFileTextEdit: the plain-text view of a file with a line-number margin
// on its left. The margin (CVRQLineNumberFrame) is a child frame over the
// view's left edge; its font is the view's at 80 per cent, and its width,
// numbers and positions are rebuilt on every block-count change, update
// request, resize and font change. Lines are never wrapped, so a displayed
// line is one block of the document.
//
// The margin draws the numbers of LineNumberPositions (key: zero-based line,
// value: top of the label); numbers in SelectedLineNumbers are drawn
// selected, those in MarkedLineNumbers marked (selected wins). Its colours
// are read from its palette once, when it is made.
#pragma once

#include <QColor>
#include <QFrame>
#include <QHash>
#include <QList>
#include <QPlainTextEdit>

class CVRQFileTextEdit;

class CVRQLineNumberFrame : public QFrame {
public:
    explicit CVRQLineNumberFrame(CVRQFileTextEdit* view);

    QHash<quint32, qint32> LineNumberPositions;
    QList<quint32> SelectedLineNumbers;  // one-based
    QList<quint32> MarkedLineNumbers;    // one-based

protected:
    void paintEvent(QPaintEvent* event) override;
    const QColor& TextColor() const { return m_textColor; }
    const QColor& SelectedTextColor() const { return m_selectedTextColor; }
    const QColor& SelectedBackgroundColor() const { return m_selectedBackgroundColor; }
    const QColor& MarkedBackgroundColor() const { return m_markedBackgroundColor; }

private:
    QColor m_textColor;
    QColor m_selectedTextColor;
    QColor m_selectedBackgroundColor;
    QColor m_markedBackgroundColor;
};

class CVRQFileTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CVRQFileTextEdit(QWidget* parent = nullptr);
    ~CVRQFileTextEdit() override;

    CVRQLineNumberFrame* GetLineNumberFrame() const { return m_lineNumberFrame; }
    // The view's point size minus the margin's; added to every label's top.
    qint32 GetLineNumberOffset() const { return m_lineNumberOffset; }

    bool event(QEvent* event) override;
    // Sizes the margin to the digits of the block count and makes room for it.
    virtual void UpdateControlGeometry();
    // Fills the margin's positions from the first visible block to the first
    // one below the margin's bottom (that one included).
    virtual void UpdateLineNumberGeometry();

public slots:
    void slotUpdateGeometry();

protected:
    // The top of a block in viewport coordinates.
    qreal BlockTop(const QTextBlock& block) const;
    // The bottom limit of the line positions (the margin's top plus height).
    int LineNumberLimit() const;
    // A margin of a derived kind in place of the current one (deleted).
    void ReplaceLineNumberFrame(CVRQLineNumberFrame* frame);
    void UpdateLineNumberFont();

private:
    void RefreshLineNumbers();

    qint32 m_lineNumberOffset = 0;
    CVRQLineNumberFrame* m_lineNumberFrame = nullptr;
};
