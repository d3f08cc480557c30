// MOXSortKeys: the order of two rows under a list's sort keys, the one
// comparison the sort-filter proxies (CMOXSortFilterProxyModel) and the tree
// and list items of the widget lists go by.
//
// The rows compare on the primary column; on a tie (or always, when the
// column's comparison says the secondary key decides) on the secondary
// column, turned round when the two keys' orders differ; then by the rows'
// own tie-breaks. Before any key the rows may stand in an order of their own
// that no key's direction turns round (greyed rows last, items of a tree
// level before those of a deeper one).
//
// Rows is what one comparison asks of its two rows:
//   std::optional<int> Ahead(int column): the rows' own order, as the result
//     stands (none: the keys decide);
//   std::optional<MOXColumnOrder> Compare(int column, bool reversed): how
//     they compare on a column, ascending, or with reversed the other way
//     round (none: they have no values of their own there);
//   int BreakTie(int column, bool primary): rows still equal on a column;
//   int Unordered(): the order of rows without values of their own.
// and, where the rows' owner compares on the secondary key itself (a proxy
// whose subclasses may compare a column their own way):
//   int BySecondary(const MOXSortKeys& keys): the rows on keys.secondary,
//     with that key's turning round (without it: the same keys again, on
//     the secondary column).
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include <Qt>

struct MOXSortKeys {
    int primary = 0;
    Qt::SortOrder primaryOrder = Qt::AscendingOrder;
    int secondary = -1;  // -1: none
    Qt::SortOrder secondaryOrder = Qt::AscendingOrder;
};

// How two rows compare on one column: -1, 0 or 1.
struct MOXColumnOrder {
    int order = 0;
    bool secondaryDecides = false;  // on the primary column: the secondary key decides, tie or not
};

// -1, 0 or 1 for two values by their operator<.
template <class T>
int MOXOrderOf(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

template <class Rows, class = void>
struct MOXRowsCompareSecondary : std::false_type {};
template <class Rows>
struct MOXRowsCompareSecondary<
    Rows, std::void_t<decltype(std::declval<const Rows&>().BySecondary(std::declval<const MOXSortKeys&>()))>>
    : std::true_type {};

// -1 when the first row goes first (the result Qt's ascending sort reads as
// "less"), 1 when the second, 0 when the keys find them equal.
template <class Rows>
int MOXCompareByKeys(const MOXSortKeys& keys, int column, const Rows& rows) {
    if (const std::optional<int> ahead = rows.Ahead(column)) return *ahead;
    const bool primary = column == keys.primary;
    const bool reversed = !primary && keys.primaryOrder != keys.secondaryOrder;
    const std::optional<MOXColumnOrder> compared =
        column < 0 ? std::optional<MOXColumnOrder>() : rows.Compare(column, reversed);
    if (!compared) return rows.Unordered();
    int r = compared->order;
    if (primary && (r == 0 || compared->secondaryDecides) && keys.secondary >= 0 && keys.secondary != column) {
        if constexpr (MOXRowsCompareSecondary<Rows>::value)
            r = rows.BySecondary(keys);
        else
            r = MOXCompareByKeys(keys, keys.secondary, rows);
    }
    if (r == 0) {
        r = rows.BreakTie(column, primary);
        if (reversed) r = -r;
    }
    return r;
}

// Rows compared on one column alone by compare(column) (-1, 0 or 1): the
// lists sorted by one column go through the same comparison.
template <class CompareColumn>
struct MOXSingleColumnRows {
    const CompareColumn& compare;

    std::optional<int> Ahead(int) const { return std::nullopt; }
    std::optional<MOXColumnOrder> Compare(int column, bool reversed) const {
        const int r = compare(column);
        return MOXColumnOrder{reversed ? -r : r};
    }
    int BreakTie(int, bool) const { return 0; }
    int Unordered() const { return 0; }
};

template <class CompareColumn>
int MOXCompareOnColumn(int column, const CompareColumn& compare) {
    return MOXCompareByKeys(MOXSortKeys{column}, column, MOXSingleColumnRows<CompareColumn>{compare});
}
