#include "gui/framework/widgets/CMOXTreeWidget.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>

#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/VRQTreeViewUtils.h"
#include "gui/framework/widgets/models/CVRQAbstractModel.h"

// ---- the tree widget ----

CMOXTreeWidget::CMOXTreeWidget(QWidget* parent, bool allowSecondarySort)
    : QTreeWidget(parent), m_allowSecondarySort(allowSecondarySort) {
    auto* sortHeader = new CVRQCustSortHeaderView(this, "CVRQCustSortHeaderView");
    sortHeader->SetPrimarySortCol(0);
    sortHeader->m_primarySortOrder = Qt::AscendingOrder;
    sortHeader->setDefaultAlignment(Qt::AlignLeft);
    sortHeader->setStretchLastSection(true);
    QTreeView::setHeader(sortHeader);
    VRQTreeViewUtils::SyncStandardSortIndicator(sortHeader);
    QTreeView::setSortingEnabled(true);
    setItemDelegate(new CMOXTreeWidgetItemDelegate(this));
    horizontalScrollBar()->setSingleStep(10);
    disconnect(header(), SIGNAL(sectionClicked(int)), this, SLOT(sortByColumn(int)));
    connect(header(), &QHeaderView::sectionClicked, this, &CMOXTreeWidget::OnColumnHeaderClicked, Qt::UniqueConnection);
}

CVRQCustSortHeaderView* CMOXTreeWidget::GetSortHeader() const {
    return qobject_cast<CVRQCustSortHeaderView*>(header());
}

void CMOXTreeWidget::setSortingEnabled(bool enable) {
    if (!enable) {
        QTreeView::setSortingEnabled(false);
        disconnect(header(), &QHeaderView::sectionClicked, this, &CMOXTreeWidget::OnColumnHeaderClicked);
        return;
    }
    if (isSortingEnabled()) return;
    QTreeView::setSortingEnabled(true);
    disconnect(header(), SIGNAL(sectionClicked(int)), this, SLOT(sortByColumn(int)));
    connect(header(), &QHeaderView::sectionClicked, this, &CMOXTreeWidget::OnColumnHeaderClicked, Qt::UniqueConnection);
}

void CMOXTreeWidget::SortByHeader() {
    CVRQCustSortHeaderView* sortHeader = GetSortHeader();
    if (!sortHeader || !model()) return;
    model()->sort(sortHeader->m_primarySortCol, sortHeader->m_primarySortOrder);
    VRQTreeViewUtils::SyncStandardSortIndicator(sortHeader);
    ScrollToSelectedAfterSort();
}

void CMOXTreeWidget::Sort(int primaryCol, Qt::SortOrder primaryOrder, int secondaryCol,
                          Qt::SortOrder secondaryOrder) {
    CVRQCustSortHeaderView* sortHeader = GetSortHeader();
    if (!sortHeader) return;
    // Qt's own indicator follows the primary key in SortByHeader.
    VRQTreeViewUtils::ApplySortKeys(sortHeader, primaryCol, primaryOrder, secondaryCol, secondaryOrder);
    if (sortHeader->m_primarySortCol == sortHeader->m_secondarySortCol) sortHeader->SetSecondarySortCol(-1);
    SortByHeader();
}

void CMOXTreeWidget::OnColumnHeaderClicked(int inLogicalIdx) {
    CVRQCustSortHeaderView* sortHeader = GetSortHeader();
    if (!sortHeader) return;
    // Hosted in another program, a Shift-click is a plain click.
    const bool secondary = m_allowSecondarySort && !MOXIsHostedLibrary() && moxApp && moxApp->IsShiftKeyHeld();
    VRQTreeViewUtils::ApplyHeaderClick(sortHeader, inLogicalIdx, secondary);
    SortByHeader();
}

void CMOXTreeWidget::ScrollToSelectedAfterSort() {
    if (!model()) return;
    QModelIndex first = model()->index(0, 0);
    if (first.isValid() && selectionModel() && selectionModel()->isSelected(first)) {
        scrollTo(first, EnsureVisible);
        return;
    }
    const QModelIndex found = FindFirstSelectedIndexRecursively(first);
    if (found.isValid()) scrollTo(found, EnsureVisible);
}

QModelIndex CMOXTreeWidget::FindFirstSelectedIndexRecursively(QModelIndex& index) const {
    if (!index.isValid() || !model() || !selectionModel()) return QModelIndex();
    for (int row = 0; row < model()->rowCount(index); ++row) {
        QModelIndex child = model()->index(row, 0, index);
        if (selectionModel()->isSelected(child)) return child;
        const QModelIndex below = FindFirstSelectedIndexRecursively(child);
        if (below.isValid()) return below;
    }
    return QModelIndex();
}

// ---- selection ----

QTreeWidgetItem* CMOXTreeWidget::GetFirstSelectedItem() const {
    for (QTreeWidgetItemIterator it(const_cast<CMOXTreeWidget*>(this)); *it; ++it) {
        if (!(*it)->isHidden() && (*it)->isSelected()) return *it;
    }
    return nullptr;
}

int CMOXTreeWidget::GetSelectedItemsCount() const { return selectedItems().size(); }

QList<QTreeWidgetItem*> CMOXTreeWidget::selectedItems() const {
    QList<QTreeWidgetItem*> found;
    for (QTreeWidgetItemIterator it(const_cast<CMOXTreeWidget*>(this)); *it; ++it) {
        if ((*it)->isSelected()) found.append(*it);
    }
    return found;
}

// ---- filtering ----

QString CMOXTreeWidget::FormatSearchText(const QString& text) {
    QString trimmed = text.trimmed();
    if (trimmed.count(QLatin1Char('"')) < 2) return trimmed.remove(QLatin1Char('"'));
    if (trimmed.startsWith(QLatin1Char('"')) && trimmed.endsWith(QLatin1Char('"')))
        return trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

void CMOXTreeWidget::FilterTopLevelItemsByTextWithColumns(const QString& text, const QList<int>& columns) {
    const QString search = FormatSearchText(text);
    for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setHidden(!search.isEmpty());
    if (!search.isEmpty()) HideMatchedTopLevelItems(search, columns);
}

void CMOXTreeWidget::HideMatchedTopLevelItems(const QString& text, const QList<int>& columns) {
    for (int column : columns) {
        for (QTreeWidgetItem* item : findItems(text, Qt::MatchContains, column)) item->setHidden(false);
    }
}

// ---- keys, focus and painting ----

void CMOXTreeWidget::keyPressEvent(QKeyEvent* event) {
    if (m_swallowReturn && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CMOXTreeWidget::focusInEvent(QFocusEvent* event) {
    if (event->reason() == Qt::TabFocusReason && !currentItem() && topLevelItemCount() > 0) {
        setCurrentItem(topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    }
    QWidget::focusInEvent(event);
    viewport()->update();
}

void CMOXTreeWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    viewport()->update();
    emit signalLostFocus();
}

void CMOXTreeWidget::scrollTo(const QModelIndex& index, ScrollHint hint) {
    VRQTreeViewUtils::ScrollToKeepingHorizontal(this, index, hint);
}

QRect CMOXTreeWidget::GetAreaForRowByIndex(const QModelIndex& index) const {
    if (!GetSortHeader()) return QRect();
    return VRQTreeViewUtils::GetAreaForRowByIndex(this, index);
}

void CMOXTreeWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    setDirtyRegion(QRegion(GetAreaForRowByIndex(current)));
    setDirtyRegion(QRegion(GetAreaForRowByIndex(previous)));
    QTreeWidget::currentChanged(current, previous);
}

void CMOXTreeWidget::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem copy = option;
    VRQTreeViewUtils::FixStyleOptionForRowDrawIfNeeded(this, copy, index);
    QTreeWidget::drawRow(painter, copy, index);
    const bool focused = hasFocus() || viewport()->hasFocus();
    if (!painter || !GetSortHeader() || selectionBehavior() != SelectRows || !focused) return;
    if (index.internalPointer() == currentIndex().internalPointer())
        VRQTreeViewUtils::DrawRowFocusFrame(this, painter, option, index, false);
}

// ---- the item ----

namespace {

bool IsGreyed(const QTreeWidgetItem& item, int column) {
    const QVariant value = item.data(column, Qt::ForegroundRole);
    const QColor colour = value.canConvert<QBrush>() ? value.value<QBrush>().color() : value.value<QColor>();
    return value.isValid() && colour == QColor(Qt::gray);
}

// -1, 0 or 1 for numbers and dates of the type, b converted to it; 2 for
// other types.
int CompareAsType(int type, const QVariant& a, const QVariant& b) {
    switch (type) {
    case QMetaType::Int:
        return CVRQAbstractModelItem::CompareByInteger(a.toInt(), b.toInt());
    case QMetaType::UInt:
        return CVRQAbstractModelItem::CompareByUnsignedInteger(a.toUInt(), b.toUInt());
    case QMetaType::LongLong:
        return CVRQAbstractModelItem::CompareByInteger64(a.toLongLong(), b.toLongLong());
    case QMetaType::Double:
        return CVRQAbstractModelItem::CompareByDouble(a.toDouble(), b.toDouble());
    case QMetaType::QDate:
        return CVRQAbstractModelItem::CompareByQDate(a.toDate(), b.toDate());
    case QMetaType::QDateTime:
        return CVRQAbstractModelItem::CompareByQDateTime(a.toDateTime(), b.toDateTime());
    default:
        return 2;
    }
}

// Typed sort values settle the order only when both have one type.
int CompareTypedSortValues(const QVariant& a, const QVariant& b) {
    if (a.isNull() || a.userType() != b.userType()) return 2;
    return CompareAsType(a.userType(), a, b);
}

// By the first display value's type; texts case folded, then exactly (0
// only for the same text).
int CompareDisplayValues(const QVariant& a, const QVariant& b) {
    const int byType = CompareAsType(a.userType(), a, b);
    if (byType != 2) return byType;
    const QString x = a.toString(), y = b.toString();
    const int folded = CVRQAbstractModelItem::CompareByQString(x.toLower(), y.toLower(), Qt::CaseSensitive);
    return folded != 0 ? folded : CVRQAbstractModelItem::CompareByQString(x, y, Qt::CaseSensitive);
}

}  // namespace

bool CMOXTreeWidgetItem::operator<(const QTreeWidgetItem& other) const {
    auto* tree = qobject_cast<const CMOXTreeWidget*>(treeWidget());
    CVRQCustSortHeaderView* sortHeader = tree ? tree->GetSortHeader() : nullptr;
    if (!sortHeader) return CVRQTreeWidgetItem::operator<(other);
    return lessThanByColumn(sortHeader->m_primarySortCol, other, tree);
}

MOXSortKeys CMOXTreeWidgetItem::KeysOf(const CVRQCustSortHeaderView& header) {
    return MOXSortKeys{header.m_primarySortCol, header.m_primarySortOrder, header.m_secondarySortCol,
                       header.m_secondarySortOrder};
}

namespace {

// Two rows of a client tree as MOXCompareByKeys asks for them: by their
// sort values, else their display values; with greyedLast, greyed rows
// after the others whichever way the primary key runs.
struct TreeRows {
    const QTreeWidgetItem& mine;
    const QTreeWidgetItem& theirs;
    bool greyedLast;
    Qt::SortOrder primaryOrder;

    std::optional<int> Ahead(int column) const {
        if (!greyedLast) return std::nullopt;
        const bool meGrey = IsGreyed(mine, column), otherGrey = IsGreyed(theirs, column);
        // Qt applies a descending order by exchanging the operands.
        if (meGrey && !otherGrey) return primaryOrder == Qt::DescendingOrder ? -1 : 1;
        if (otherGrey && !meGrey) return primaryOrder == Qt::AscendingOrder ? -1 : 1;
        return std::nullopt;
    }
    std::optional<MOXColumnOrder> Compare(int column, bool reversed) const {
        const QTreeWidgetItem& a = reversed ? theirs : mine;
        const QTreeWidgetItem& b = reversed ? mine : theirs;
        int result = CompareTypedSortValues(a.data(column, kVRQSortValueRole), b.data(column, kVRQSortValueRole));
        if (result == 2)
            result = CompareDisplayValues(a.data(column, Qt::DisplayRole), b.data(column, Qt::DisplayRole));
        return MOXColumnOrder{result};
    }
    int BreakTie(int, bool) const { return 0; }
    int Unordered() const { return 0; }
};

}  // namespace

bool CMOXTreeWidgetItem::lessThanByColumn(int column, const QTreeWidgetItem& other, const CMOXTreeWidget* tree) const {
    CVRQCustSortHeaderView* sortHeader = tree ? tree->GetSortHeader() : nullptr;
    if (column < 0 || !sortHeader) return CVRQTreeWidgetItem::operator<(other);
    const TreeRows rows{*this, other, tree->m_sortGreyedItemsLast, sortHeader->m_primarySortOrder};
    return MOXCompareByKeys(KeysOf(*sortHeader), column, rows) < 0;
}

QVariant CMOXTreeWidgetItem::data(int column, int role) const {
    if (role != Qt::ToolTipRole) return CVRQTreeWidgetItem::data(column, role);
    const QVariant explicitTip = CVRQTreeWidgetItem::data(column, role);
    if (explicitTip.isValid()) return explicitTip;
    auto* tree = qobject_cast<const CMOXTreeWidget*>(treeWidget());
    if (!tree || !tree->model()) return EscapeTooltip(QString());
    const QRect cell = tree->visualRect(tree->FindIndexForItem(const_cast<CMOXTreeWidgetItem*>(this), column));
    if (!cell.isValid()) return EscapeTooltip(QString());
    const QString text = CVRQTreeWidgetItem::data(column, Qt::DisplayRole).toString();
    int width = QFontMetrics(tree->font()).horizontalAdvance(text);
    if (!CVRQTreeWidgetItem::data(column, Qt::DecorationRole).isNull()) width += 21;
    return EscapeTooltip(width < cell.width() - 6 ? QString() : text);
}
