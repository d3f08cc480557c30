/*
 * Paints sort keys as pictures inside header sections. The base class's paintSection drives the
 * overrides: ElidedText shortens the label first, then DrawHeader draws background, label and,
 * through MyDrawSortIndicator, the picture. IsSortIndicatorSection decides for both sizing and
 * painting which sections carry a key. Both sort columns are logical indexes, so a key stays with
 * its column when the user drags sections around.
 */
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"

#include <QPainter>
#include <QStyle>

#include <cstdlib>

#include "gui/framework/dialogs/MOXIconSet.h"

CVRQCustSortHeaderView::CVRQCustSortHeaderView(QWidget* parent, const char* name) : CVRQHeaderView(parent, name) {
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStretchLastSection(false);
    setSectionsMovable(true);
}

void CVRQCustSortHeaderView::SetPrimarySortCol(int column) {
    const int previous = m_primarySortCol;
    m_primarySortCol = column;
    SortColumnChanged(previous, column);
}

void CVRQCustSortHeaderView::SetSecondarySortCol(int column) {
    const int previous = m_secondarySortCol;
    m_secondarySortCol = column;
    SortColumnChanged(previous, column);
}

// Qt maps an out-of-range visual index to logical index -1, which clears the key.
void CVRQCustSortHeaderView::SetPrimarySortColVisual(int visualIndex) { SetPrimarySortCol(logicalIndex(visualIndex)); }

void CVRQCustSortHeaderView::SetSecondarySortColVisual(int visualIndex) {
    SetSecondarySortCol(logicalIndex(visualIndex));
}

void CVRQCustSortHeaderView::SortColumnChanged(int oldColumn, int newColumn) {
    // A hidden header is painted in full once it is shown, so it needs no update here. The bounds
    // tests below skip -1 and a column the model no longer has.
    if (!isVisible() || !model()) return;
    const int columns = model()->columnCount(QModelIndex());
    if (oldColumn >= 0 && oldColumn < columns) updateSection(oldColumn);
    if (newColumn >= 0 && newColumn < columns) updateSection(newColumn);
}

bool CVRQCustSortHeaderView::IsSortIndicatorSection(int section) const {
    // Without the sign test, section -1 would match an unset key.
    return section >= 0 && (section == m_primarySortCol || section == m_secondarySortCol);
}

Qt::SortOrder CVRQCustSortHeaderView::GetSortIndicatorOrder(int section) const {
    if (section < 0) return Qt::AscendingOrder;
    // The primary key wins when both keys name the same column, as in SortIndicatorPixmap.
    if (section == m_primarySortCol) return m_primarySortOrder;
    if (section == m_secondarySortCol) return m_secondarySortOrder;
    return Qt::AscendingOrder;
}

void CVRQCustSortHeaderView::ElidedText(int section, QStyleOptionHeader& option) const {
    const bool sortSection = IsSortIndicatorSection(section);
    // A value other than None makes the style leave arrow room in the label rectangle. It goes
    // back to None below so that the style draws no arrow of its own.
    if (sortSection) option.sortIndicator = QStyleOptionHeader::SortDown;
    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    option.text = fontMetrics().elidedText(option.text, Qt::ElideRight, label.width());
    if (sortSection) option.sortIndicator = QStyleOptionHeader::None;
}

void CVRQCustSortHeaderView::DrawHeader(const QStyleOptionHeader& option, QPainter& painter, int section) const {
    QStyleOptionHeader sectionOption = option;
    sectionOption.sortIndicator = QStyleOptionHeader::None;
    style()->drawControl(QStyle::CE_HeaderSection, &sectionOption, &painter, this);
    QStyleOptionHeader labelOption = option;
    labelOption.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    style()->drawControl(QStyle::CE_HeaderLabel, &labelOption, &painter, this);
    const QRect arrow = style()->subElementRect(QStyle::SE_HeaderArrow, &option, this);
    if (isSortIndicatorShown()) MyDrawSortIndicator(arrow, labelOption, &painter, section);
}

const QPixmap* CVRQCustSortHeaderView::SortIndicatorPixmap(int section) const {
    if (!IsSortIndicatorSection(section)) return nullptr;
    if (section == m_primarySortCol) {
        return m_primarySortOrder == Qt::AscendingOrder ? g_ppixmapPrimarySortAscend : g_ppixmapPrimarySortDescend;
    }
    return m_secondarySortOrder == Qt::AscendingOrder ? g_ppixmapSecondarySortAscSideBySide
                                                      : g_ppixmapSecondarySortDesSideBySide;
}

QRect CVRQCustSortHeaderView::SortIndicatorTargetRect(const QRect& arrowRect, const QSize& picture) {
    QRect target = arrowRect;
    // Widens to the left only, keeping the right edge. For an arrow at x 80, y 5, sized 10x8, and
    // a 16x12 picture, the left edge moves to 74.
    if (picture.width() > target.width()) target.setLeft(target.left() - (picture.width() - target.width()));
    int d = -2;
    if (target.height() < picture.height()) d = target.height() - picture.height() - 2;
    target.setTop(target.top() + d);
    // d is always negative, so d + abs(d) is 0 and the bottom edge stays put; only the top rises.
    // In the 16x12 example d is 8 - 12 - 2 = -6, the top goes from 5 to -1 and the height becomes
    // 14, two more than the picture.
    target.setBottom(target.bottom() + d + std::abs(d));
    return target;
}

void CVRQCustSortHeaderView::MyDrawSortIndicator(const QRect& arrowRect, const QStyleOptionHeader&,
                                                 QPainter* painter, int section) const {
    const QPixmap* picture = SortIndicatorPixmap(section);
    if (!picture || !painter) return;
    const QRect target = SortIndicatorTargetRect(arrowRect, picture->size());
    style()->drawItemPixmap(painter, target, Qt::AlignHCenter | Qt::AlignVCenter, *picture);
}

void CVRQCustSortHeaderView::AdjustSizeForSortIndicator(QSize& size, int section) const {
    // Unlike the base class, this reserves the room even while indicators are switched off. With
    // an arrow 10 wide and a margin of 4, a horizontal section grows by 18.
    if (!IsSortIndicatorSection(section)) return;
    const QStyleOptionHeader option = MyGetStyleOption();
    const QRect arrow = style()->subElementRect(QStyle::SE_HeaderArrow, &option, this);
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    if (orientation() == Qt::Horizontal) {
        size.rwidth() += arrow.width() + 2 * margin;
    } else {
        size.rheight() += arrow.height() + 2 * margin;
    }
}
