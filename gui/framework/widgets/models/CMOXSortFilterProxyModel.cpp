/*
 * Orders the rows of a source model by keys read from the attached view's header, or by the
 * proxy's own keys where the header gives none. Sort hands Qt a column and direction; Qt then asks
 * lessThan about pairs of rows, which goes through LessThanByColumn to MOXCompareByKeys. The
 * ComparedRows passed along leads back to CompareRows and BreakTie, where a derived proxy supplies
 * its own order.
 */
#include "gui/framework/widgets/models/CMOXSortFilterProxyModel.h"

#include <QHeaderView>

#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"

namespace {

CVRQCustSortHeaderView* SortHeaderOf(QTreeView* view) {
    // Null both for a null view and for a view with a plain header, so callers need only one test.
    return view ? qobject_cast<CVRQCustSortHeaderView*>(view->header()) : nullptr;
}

}  // namespace

CMOXSortFilterProxyModel::CMOXSortFilterProxyModel(QObject* parent, QTreeView* view)
    : QSortFilterProxyModel(parent), m_view(view) {}

void CMOXSortFilterProxyModel::Sort() {
    int column = 0;
    Qt::SortOrder order = Qt::AscendingOrder;
    if (CVRQCustSortHeaderView* header = SortHeaderOf(m_view)) {
        column = header->m_primarySortCol;
        order = header->m_primarySortOrder;
        if (column < 0) return;
    }
    // Only a proxy already sorted by these keys is merely re-sorted: one
    // that never sorted (its view set the keys before it had the proxy)
    // starts sorting now, and keeps new rows in that order.
    if (column == sortColumn() && order == sortOrder()) {
        // With dynamic sorting on, QSortFilterProxyModel::sort returns at once for an unchanged
        // column and order, so a changed secondary key would go unnoticed there.
        invalidate();
    } else {
        sort(column, order);
    }
    m_lastSortColumn = column;
    m_lastSortOrder = order;
}

// ---- the keys ----

int CMOXSortFilterProxyModel::GetPrimarySortCol() const {
    QHeaderView* header = m_view ? m_view->header() : nullptr;
    if (!header) return m_primarySortCol;
    CVRQCustSortHeaderView* sortHeader = qobject_cast<CVRQCustSortHeaderView*>(header);
    if (sortHeader && sortHeader->m_primarySortCol != -1) return sortHeader->m_primarySortCol;
    if (header->sortIndicatorSection() != -1) return header->sortIndicatorSection();
    return m_primarySortCol;
}

Qt::SortOrder CMOXSortFilterProxyModel::GetPrimarySortOrder() const {
    QHeaderView* header = m_view ? m_view->header() : nullptr;
    if (!header) return m_primarySortOrder;
    if (CVRQCustSortHeaderView* sortHeader = qobject_cast<CVRQCustSortHeaderView*>(header)) {
        return sortHeader->m_primarySortOrder;
    }
    return header->sortIndicatorOrder();
}

int CMOXSortFilterProxyModel::GetSecondarySortCol() const {
    CVRQCustSortHeaderView* sortHeader = SortHeaderOf(m_view);
    return sortHeader ? sortHeader->m_secondarySortCol : -1;
}

Qt::SortOrder CMOXSortFilterProxyModel::GetSecondarySortOrder() const {
    CVRQCustSortHeaderView* sortHeader = SortHeaderOf(m_view);
    return sortHeader ? sortHeader->m_secondarySortOrder : Qt::AscendingOrder;
}

// ---- the comparison ----

bool CMOXSortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (!left.isValid() || !right.isValid()) return false;
    // A tie gives false in both directions, as Qt's sort needs from a strict ordering.
    return LessThanByColumn(GetPrimarySortCol(), left, right) == -1;
}

std::optional<int> CMOXSortFilterProxyModel::CompareRows(int, const QModelIndex&, const QModelIndex&) const {
    return std::nullopt;
}

int CMOXSortFilterProxyModel::BreakTie(int column, bool primary, const QModelIndex& left,
                                       const QModelIndex& right) const {
    // With fallback column 3, a tie on primary column 1 is settled by column 3; a tie on column 3
    // itself stays 0, since comparing it again could not part the rows.
    if (!primary || m_fallbackSortCol < 0 || m_fallbackSortCol == column) return 0;
    return CompareRows(m_fallbackSortCol, left, right).value_or(0);
}

// The two rows of one comparison as MOXCompareByKeys asks for them.
struct CMOXSortFilterProxyModel::ComparedRows {
    const CMOXSortFilterProxyModel& proxy;
    const QModelIndex& left;
    const QModelIndex& right;

    std::optional<int> Ahead(int) const { return std::nullopt; }
    std::optional<MOXColumnOrder> Compare(int column, bool reversed) const {
        const std::optional<int> compared = proxy.CompareRows(column, left, right);
        if (!compared) return std::nullopt;
        return MOXColumnOrder{reversed ? -*compared : *compared};
    }
    int BreakTie(int column, bool primary) const { return proxy.BreakTie(column, primary, left, right); }
    // The secondary key through the proxy's own comparison.
    int BySecondary(const MOXSortKeys& keys) const { return proxy.LessThanByColumn(keys.secondary, left, right); }
    // The qualified call reaches Qt's cell comparison; the overridden lessThan would lead back
    // here without end. Equal cells give 1, never 0, which lessThan reports as not less.
    int Unordered() const { return proxy.QSortFilterProxyModel::lessThan(left, right) ? -1 : 1; }
};

int CMOXSortFilterProxyModel::LessThanByColumn(int column, const QModelIndex& left,
                                               const QModelIndex& right) const {
    // Read anew for each comparison, so a sort follows the header's present keys.
    const MOXSortKeys keys{GetPrimarySortCol(), GetPrimarySortOrder(), GetSecondarySortCol(),
                           GetSecondarySortOrder()};
    return MOXCompareByKeys(keys, column, ComparedRows{*this, left, right});
}
