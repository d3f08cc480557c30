// CVRQTreeWidgetItemDelegate draws the cells of the library's tree widget:
// a typed (type-ahead) text highlighted wherever it occurs, pseudo-disabled
// rows drawn disabled, an optional hover row drawn as selected, a text elide
// mode per column, link text underlined under the mouse, optional row
// heights fitted to the row's icon, and no per-cell focus frame.
//
// CTypeAheadHelperList holds the pieces a display text is cut into around
// the typed text (1-based, as every LList). It owns the pieces only through
// EmptyListAndDeleteContents, which every user calls before dropping it.
#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QItemDelegate>
#include <QMap>
#include <QString>

#include "foundation/containers/LArray.h"

struct CTypeAheadHelper {
    QString text;
    bool highlighted = false;
};

class CTypeAheadHelperList : public LList {
public:
    void EmptyListAndDeleteContents();
    // The piece at a 1-based index; null outside the list.
    CTypeAheadHelper* PieceAt(uint32_t index) const;
};

// Cuts the text into plain pieces and highlighted pieces, one for each
// case-insensitive occurrence of the highlight (never overlapping).
void SplitTextAroundHighlight(const QString& text, const QString& highlight, CTypeAheadHelperList* pieces);
// The form a piece is drawn in within `available` pixels: a piece that fits
// (or holds a line break) as it is, with a trailing elision marker shown as
// a bare ellipsis; else elided, or a bare ellipsis for a one-character piece
// after the first. *shortened tells that no further piece is drawn.
QString FitTypeAheadPiece(const QString& piece, bool first, const QFontMetrics& fm, Qt::TextElideMode mode,
                          int available, bool* shortened);

enum : int {
    kVRQLinkKindRole = Qt::UserRole + 5,
    kVRQLinkHoverUnderlineRole = Qt::UserRole + 8,
};

class CVRQTreeWidgetItemDelegate : public QItemDelegate {
    Q_OBJECT

public:
    explicit CVRQTreeWidgetItemDelegate(QObject* parent);

    void AddSectionElideModeOverride(int column, Qt::TextElideMode mode);
    void ClearElideModeOverrides();
    void AdjustStyleOptionForIndex(const QStyleOptionViewItem& in, QStyleOptionViewItem& out,
                                   const QModelIndex& index) const;
    bool IsHoverRowItem(const QStyleOptionViewItem& option) const;
    bool IsItemInHighlightState(const QStyleOptionViewItem& option) const;
    // Occurrences of the highlight text (ignoring case, never overlapping)
    // become highlighted pieces, the rest plain pieces, in text order.
    void SplitDisplayTextWithHighlightString(const QString& text, CTypeAheadHelperList* pieces) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    bool m_rowHeightAdjustment = false;
    bool m_hoverRow = false;
    QString m_highlightText;
    bool m_highlightBold = false;
    bool m_highlightUnderline = false;
    quint8 m_highlightFontStyle = 0;
    QColor m_highlightColor = QColor(Qt::red);

protected:
    void drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QString& text) const override;
    void drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const override {}
    // Whether link text of the cell at `rect` lies under the mouse: only
    // inside the library's tree widget, for a link cell marked for hover
    // underlining.
    virtual bool IsHyperlinkTextUnderMouse(const QRect& rect) const;

private:
    QMap<int, Qt::TextElideMode> m_elideOverrides;
};
