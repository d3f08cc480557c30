// CVRQDifferencesTextEdit: the read-only view of one side of a text
// comparison (or both merged). The caller's text is already aligned; the
// caller clears the line lists, fills them with zero-based displayed lines
// and then calls setPlainText, which rebuilds the scroll-bar markers and
// strikes out the inline-removed lines.
//
// Colours: added green, removed and inline-removed red, both filler kinds the
// palette's disabled window brush, changed yellow; the two outside-attention
// lists have none. Lines of the five filler lists (FillerLinesForRemoved,
// FillerLinesForAdded, InlineRemovedLines, InlineRemovedLinesOutsideAttention,
// FillerLinesOutsideAttention) are not lines of the file: they get no number
// and are skipped by the line mapping, so file lines keep their numbers.
//
// CVRQDifferencesScrollBar: a vertical scroll bar that draws a one-pixel-wide
// marker image of the whole text (or of a tree view's visible rows and their
// background colours) along its groove, above and below the slider.
#pragma once

#include <QBrush>
#include <QHash>
#include <QImage>
#include <QList>
#include <QScrollBar>

#include "gui/framework/views/CVRQFileTextEdit.h"

class QAbstractScrollArea;
class QTreeView;

class CVRQDifferencesScrollBar : public QScrollBar {
    Q_OBJECT

public:
    // Installs itself as the area's vertical scroll bar.
    explicit CVRQDifferencesScrollBar(QAbstractScrollArea* scrollArea);

    // Rebuilds the marker image from the area's lines or visible rows.
    void UpdateDifferencesMapping();
    const QImage& GetDifferencesImage() const { return m_differencesImage; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void MapTreeRows(QTreeView* view);

    QAbstractScrollArea* m_scrollArea;
    QImage m_differencesImage;
    QImage m_scaledDifferencesImage;
};

class CVRQDifferencesTextEdit : public CVRQFileTextEdit {
    Q_OBJECT

public:
    explicit CVRQDifferencesTextEdit(QWidget* parent = nullptr);

    // The caller's last step, after the lists are filled.
    virtual void setPlainText(const QString& text);
    // The file line a displayed line shows (a filler line: the next file line).
    quint32 MapToContentLine(quint32 displayedLine) const;
    // The displayed line that shows a file line.
    quint32 MapFromContentLine(quint32 contentLine) const;
    // Inserts the colour of every coloured line (later lists overwrite).
    void BuildBackgroundOverrideColorHash(QHash<quint32, QColor>& colours) const;

    CVRQDifferencesScrollBar& GetDifferencesScrollBar() { return m_differencesScrollBar; }
    void UpdateLineNumberGeometry() override;

    QList<quint32> AddedLines;
    QList<quint32> FillerLinesForRemoved;
    QList<quint32> RemovedLines;
    QList<quint32> FillerLinesForAdded;
    QList<quint32> InlineRemovedLines;
    QList<quint32> ChangedLines;
    QList<quint32> InlineRemovedLinesOutsideAttention;
    QList<quint32> FillerLinesOutsideAttention;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<const QList<quint32>*> FillerLists() const;
    bool IsFillerLine(quint32 line) const;
    // Filler entries, over the five lists, smaller than the line.
    quint32 FillerEntriesBelow(quint32 line) const;
    // The brush of the first painting list that holds the line, or null.
    const QBrush* PaintBrushFor(quint32 line, const QBrush& filler) const;
    void StrikeOut(const QList<quint32>& lines);

    QBrush m_addedBrush;
    QBrush m_removedBrush;
    QBrush m_changedBrush;
    CVRQDifferencesScrollBar m_differencesScrollBar;
};
