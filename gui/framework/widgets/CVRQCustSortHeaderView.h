// CVRQCustSortHeaderView: the two-level sort header of the client's sortable
// lists. It holds a primary and a secondary sort column (-1: none) with their
// orders and paints both with the icon set's indicator pictures instead of
// the style's arrow. It never sorts: the owning view changes the keys (the
// columns through the setters, so the sections repaint; the orders directly)
// and the tree-view proxy reads them when it compares rows.
#pragma once

#include "gui/framework/widgets/CVRQHeaderView.h"

class CVRQCustSortHeaderView : public CVRQHeaderView {
    Q_OBJECT

public:
    CVRQCustSortHeaderView(QWidget* parent, const char* name = nullptr);

    void SetPrimarySortCol(int column);
    void SetSecondarySortCol(int column);
    void SetPrimarySortColVisual(int visualIndex);
    void SetSecondarySortColVisual(int visualIndex);
    // Repaints both sections while the header is visible and has a model.
    void SortColumnChanged(int oldColumn, int newColumn);

    bool IsSortIndicatorSection(int section) const override;
    Qt::SortOrder GetSortIndicatorOrder(int section) const override;
    void ElidedText(int section, QStyleOptionHeader& option) const override;
    void DrawHeader(const QStyleOptionHeader& option, QPainter& painter, int section) const override;
    void AdjustSizeForSortIndicator(QSize& size, int section) const override;
    virtual void MyDrawSortIndicator(const QRect& arrowRect, const QStyleOptionHeader& option, QPainter* painter,
                                     int section) const;

    // The picture and target rectangle MyDrawSortIndicator uses (null when
    // the section carries no indicator).
    const QPixmap* SortIndicatorPixmap(int section) const;
    static QRect SortIndicatorTargetRect(const QRect& arrowRect, const QSize& picture);

    int m_primarySortCol = -1;
    int m_secondarySortCol = -1;
    Qt::SortOrder m_primarySortOrder = Qt::AscendingOrder;
    Qt::SortOrder m_secondarySortOrder = Qt::AscendingOrder;
};
