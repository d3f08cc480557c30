/*
 * Paints header sections one at a time and remembers which labels did not fit. paintSection builds
 * a style option from the model's header data, lets the virtual ElidedText shorten the label,
 * stores the outcome in m_labelTruncated and passes the option to the virtual DrawHeader.
 * viewportEvent later reads that flag to decide on a tooltip, so a section has to be painted
 * before it can show one. The column slots keep the flags in step with the model, and event
 * supplies the hovered section that paintSection highlights.
 */
#include "gui/framework/widgets/CVRQHeaderView.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "gui/framework/dialogs/VRQtUtils.h"

CVRQHeaderView::CVRQHeaderView(QWidget* parent, const char* name) : QHeaderView(Qt::Horizontal, parent) {
    if (name) {
        setObjectName(QString::fromUtf8(name));
    } else if (parent) {
        setObjectName(parent->objectName().isEmpty() ? QStringLiteral("corvane_header_view")
                                                     : parent->objectName() + QStringLiteral("_header_view"));
    }
    // Makes Qt send the hover events that event() turns into m_hoverSection.
    setAttribute(Qt::WA_Hover, true);
    // Four wide letters in the header's font, measured once here; a later font change does not
    // alter the value.
    m_minimumSectionSize =
        style()->itemTextRect(fontMetrics(), QRect(), Qt::AlignLeft, true, QStringLiteral("MMMM")).width();
}

void CVRQHeaderView::setModel(QAbstractItemModel* model) {
    QHeaderView::setModel(model);
    // Cleared before the null test, so a header without a model holds no flags.
    m_labelTruncated.clear();
    if (!model) return;
    m_labelTruncated.assign(static_cast<size_t>(std::max(0, model->columnCount(QModelIndex()))), false);
    // Unique connections keep the slots from running twice per signal when setModel is called
    // again; the header's own signal would otherwise gain a connection with every call.
    connect(this, &CVRQHeaderView::sectionCountChanged, this, &CVRQHeaderView::SectionCountChanged,
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::columnsInserted, this, &CVRQHeaderView::ColumnsInserted,
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &CVRQHeaderView::ColumnsRemoved, Qt::UniqueConnection);
}

// Const because paintSection, which is const, calls it; the flags are mutable for that reason.
// With 3 flags, section 5 grows the list to 6.
void CVRQHeaderView::SetLabelWasTruncated(int section, bool truncated) const {
    if (section < 0) return;
    if (static_cast<size_t>(section) >= m_labelTruncated.size()) m_labelTruncated.resize(section + 1, false);
    m_labelTruncated[section] = truncated;
}

bool CVRQHeaderView::LabelWasTruncated(int section) const {
    return section >= 0 && static_cast<size_t>(section) < m_labelTruncated.size() && m_labelTruncated[section];
}

QStyleOptionHeader CVRQHeaderView::MyGetStyleOption() const {
    QStyleOptionHeader option;
    // Covers the whole header, not one section; paintSection replaces the rectangle and the
    // section number.
    option.rect = QRect(QPoint(0, 0), size());
    option.palette = palette();
    option.state = QStyle::State_Raised;
    if (orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    if (isEnabled()) option.state |= QStyle::State_Enabled;
    option.orientation = orientation();
    option.section = 0;
    return option;
}

bool CVRQHeaderView::IsSortIndicatorSection(int section) const { return section == sortIndicatorSection(); }

Qt::SortOrder CVRQHeaderView::GetSortIndicatorOrder(int) const { return sortIndicatorOrder(); }

bool CVRQHeaderView::TestStateSunken(int section) const { return section == m_pressedSection; }

void CVRQHeaderView::ElidedText(int, QStyleOptionHeader& option) const {
    // paintSection has already set the sort indicator in the option, so the style can keep arrow
    // room out of this width.
    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    option.text = fontMetrics().elidedText(option.text, Qt::ElideRight, label.width());
}

int CVRQHeaderView::GetMinimumSectionSize(int) const { return m_minimumSectionSize; }

void CVRQHeaderView::DrawHeader(const QStyleOptionHeader& option, QPainter& painter, int) const {
    style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
    // Only the copy's rectangle changes, because the arrow rectangle below must still be derived
    // from the full section.
    QStyleOptionHeader copy = option;
    copy.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    style()->drawControl(QStyle::CE_HeaderLabel, &copy, &painter, this);
    copy.rect = style()->subElementRect(QStyle::SE_HeaderArrow, &option, this);
    if (option.sortIndicator != QStyleOptionHeader::None) {
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &copy, &painter, this);
    }
}

void CVRQHeaderView::AdjustSizeForSortIndicator(QSize& size, int section) const {
    if (!IsSortIndicatorSection(section) || !isSortIndicatorShown()) return;
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    if (orientation() == Qt::Horizontal) {
        // Reserves a square as wide as the section is high, plus a margin: 80x20 with a margin of
        // 4 becomes 104x20.
        size.rwidth() += margin + size.height();
    } else {
        size.rheight() += margin + size.width();
    }
}

// A differing count drops all flags to false, and the next paint of each section sets its flag
// again.
void CVRQHeaderView::SectionCountChanged(int, int newCount) {
    if (newCount >= 0 && static_cast<size_t>(newCount) != m_labelTruncated.size()) {
        m_labelTruncated.assign(static_cast<size_t>(newCount), false);
    }
}

void CVRQHeaderView::ColumnsInserted(const QModelIndex&, int inStart, int inEnd) {
    // SectionCountChanged may already have resized the flags for the same change; equal sizes mean
    // there is nothing left to insert. This also ignores columns inserted below a nested parent,
    // which leave the top-level count alone.
    if (!model() || static_cast<int>(m_labelTruncated.size()) == model()->columnCount(QModelIndex())) return;
    if (inStart < 0 || inEnd < inStart) return;
    // Clamped because inserting past the end of a vector is undefined. Inserting columns 1 to 2
    // into true, false, true gives true, false, false, false, true.
    const size_t at = std::min(static_cast<size_t>(inStart), m_labelTruncated.size());
    m_labelTruncated.insert(m_labelTruncated.begin() + at, static_cast<size_t>(inEnd - inStart + 1), false);
}

void CVRQHeaderView::ColumnsRemoved(const QModelIndex&, int inStart, int inEnd) {
    if (!model() || static_cast<int>(m_labelTruncated.size()) == model()->columnCount(QModelIndex())) return;
    const int count = static_cast<int>(m_labelTruncated.size());
    if (inStart < 0 || inEnd < inStart || inStart >= count || inEnd >= count) return;
    // inEnd is inclusive while erase stops before its end iterator, hence the + 1: removing 1 to 2
    // from five flags leaves three.
    m_labelTruncated.erase(m_labelTruncated.begin() + inStart, m_labelTruncated.begin() + inEnd + 1);
}

bool CVRQHeaderView::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Leave:
    case QEvent::HoverLeave:
        // Updated before the base class handles the event, so a repaint it requests sees the new
        // section.
        m_hoverSection = -1;
        break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove: {
        const QPoint pos = static_cast<QHoverEvent*>(e)->pos();
        m_hoverSection = logicalIndexAt(orientation() == Qt::Horizontal ? pos.x() : pos.y());
        break;
    }
    default:
        break;
    }
    return QHeaderView::event(e);
}

void CVRQHeaderView::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt delivers the second press of a double click as a double-click event only, so it is passed
    // on as a press first.
    mousePressEvent(e);
    QHeaderView::mouseDoubleClickEvent(e);
}

// The event belongs to the caller and lives only during this call, so receivers must be connected
// directly, not queued.
void CVRQHeaderView::contextMenuEvent(QContextMenuEvent* e) { emit signalContextMenuEvent(e); }

bool CVRQHeaderView::viewportEvent(QEvent* e) {
    if (e->type() != QEvent::ToolTip || !isActiveWindow()) return QHeaderView::viewportEvent(e);
    auto* help = static_cast<QHelpEvent*>(e);
    const int section = logicalIndexAt(orientation() == Qt::Horizontal ? help->pos().x() : help->pos().y());
    // Over a resize handle QHeaderView shows a split cursor, and then no tip appears.
    if (section >= 0 && cursor().shape() == Qt::ArrowCursor && LabelWasTruncated(section)) {
        const QString tip = model() ? model()->headerData(section, orientation(), Qt::ToolTipRole).toString()
                                    : QString();
        QToolTip::showText(help->globalPos(), EscapeTooltip(tip), this);
    } else {
        // Empty text hides a tip that is still showing from another section.
        QToolTip::showText(help->globalPos(), QString(), this);
    }
    e->accept();
    return true;
}

void CVRQHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!model() || !rect.isValid() || !painter) return;
    QStyleOptionHeader option = MyGetStyleOption();
    QStyle::State state = QStyle::State_None;
    if (isEnabled()) state |= QStyle::State_Enabled;
    if (window()->isActiveWindow()) state |= QStyle::State_Active;
    if (sectionsClickable()) {
        if (logicalIndex == m_hoverSection) state |= QStyle::State_MouseOver;
        if (TestStateSunken(logicalIndex)) {
            state |= QStyle::State_Sunken;
        } else if (highlightSections() && logicalIndex >= 0 && selectionModel() &&
                   selectionModel()->isColumnSelected(logicalIndex, QModelIndex())) {
            state |= QStyle::State_Sunken | QStyle::State_On;
        }
    }
    if (isSortIndicatorShown() && IsSortIndicatorSection(logicalIndex)) {
        // Qt's own header uses the same mapping: ascending order is SortDown.
        option.sortIndicator = GetSortIndicatorOrder(logicalIndex) == Qt::AscendingOrder
                                   ? QStyleOptionHeader::SortDown
                                   : QStyleOptionHeader::SortUp;
    }
    const QVariant alignment = model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
    option.textAlignment = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : defaultAlignment();
    // Leaves the rightmost pixel column out: a section 100 wide is drawn 99 wide, and the label
    // width follows from that.
    option.rect = rect.adjusted(0, 0, -1, 0);
    option.section = logicalIndex;
    option.state |= state;
    option.iconAlignment = Qt::AlignVCenter;
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    option.icon = qvariant_cast<QIcon>(model()->headerData(logicalIndex, orientation(), Qt::DecorationRole));
    const QVariant foreground = model()->headerData(logicalIndex, orientation(), Qt::ForegroundRole);
    if (foreground.isValid() && foreground.canConvert<QColor>()) {
        const QColor colour = qvariant_cast<QColor>(foreground);
        // ButtonText is the palette role in which Qt's styles draw header labels.
        if (colour.isValid()) option.palette.setBrush(QPalette::ButtonText, QBrush(colour));
    }
    const int visual = visualIndex(logicalIndex);
    // Tested first, since a sole section also has visual index 0 and would be taken for the
    // beginning.
    if (count() == 1) {
        option.position = QStyleOptionHeader::OnlyOneSection;
    } else if (visual == 0) {
        option.position = QStyleOptionHeader::Beginning;
    } else if (visual == count() - 1) {
        option.position = QStyleOptionHeader::End;
    } else {
        option.position = QStyleOptionHeader::Middle;
    }
    option.orientation = orientation();
    // Neighbours are found by visual position, but selection is asked by logical column, as the
    // two differ once sections have been moved. With visual 1 and 3 selected, visual 2 gets
    // NextAndPreviousAreSelected.
    const auto columnSelected = [this](int visualIndex) {
        return selectionModel() && selectionModel()->isColumnSelected(this->logicalIndex(visualIndex), QModelIndex());
    };
    const bool previous = visual >= 1 && columnSelected(visual - 1);
    const bool next = columnSelected(visual + 1);
    if (previous && next) {
        option.selectedPosition = QStyleOptionHeader::NextAndPreviousAreSelected;
    } else if (previous) {
        option.selectedPosition = QStyleOptionHeader::PreviousIsSelected;
    } else if (next) {
        option.selectedPosition = QStyleOptionHeader::NextIsSelected;
    } else {
        option.selectedPosition = QStyleOptionHeader::NotAdjacent;
    }
    // A label counts as truncated when ElidedText changes it. The flag is renewed on every paint,
    // so it follows a resized section.
    const QString before = option.text;
    ElidedText(logicalIndex, option);
    SetLabelWasTruncated(logicalIndex, option.text != before);
    DrawHeader(option, *painter, logicalIndex);
}

QSize CVRQHeaderView::sectionSizeFromContents(int logicalIndex) const {
    if (!model()) return QSize(-1, -1);
    QStyleOptionHeader option = MyGetStyleOption();
    QFont bold = font();
    // Measured in bold, so the section also has room for a label drawn in bold.
    bold.setWeight(QFont::Bold);
    option.fontMetrics = QFontMetrics(bold);
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    option.icon = qvariant_cast<QIcon>(model()->headerData(logicalIndex, orientation(), Qt::DecorationRole));
    QSize size = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(100, 30), this);
    // Runs last because the base version derives the arrow's room from the size computed so far.
    AdjustSizeForSortIndicator(size, logicalIndex);
    return size;
}
