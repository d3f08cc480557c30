/*
 * Orders the rows of a changelists tree by giving MOXCompareByKeys an adapter, ChangelistRows,
 * that knows how to compare two of them. The adapter first settles pairs that differ in depth or
 * lack a record, and then compares the records' values for one column at a time. The depth of the
 * row decides whether its record is read as a changelist or as an event. Each comparison also
 * reports whether the column means anything for that kind of row, which tells the caller how to
 * use the secondary column.
 */
#include "gui/changelists/CMOXChangelistTreeWidgetItem.h"

#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXChangelist.h"

namespace {

enum class SecondaryRule { OnTie, Always };

// Reduces a comparison result to -1, 0 or 1, so that negating it for a reversed column cannot
// overflow.
int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

int CompareTexts(const QTreeWidgetItem& a, const QTreeWidgetItem& b, int column) {
    return Sign(QString::localeAwareCompare(a.text(column), b.text(column)));
}

// Columns 1, 2, 4 and 5 use the record's own values and column 0 the row's text. Any other column,
// such as 3, falls back to the text of column 0 and asks for the secondary column in every case.
int CompareChangelists(const CMOXChangelist& a, const CMOXChangelist& b, const QTreeWidgetItem& rowA,
                       const QTreeWidgetItem& rowB, int column, SecondaryRule& rule) {
    rule = SecondaryRule::OnTie;
    switch (column) {
        case 1:
            return Sign(a.m_branch.LocaleAwareCompare(b.m_branch));
        case 2: {
            // The ids are unsigned and so are compared, not subtracted: 1 - 2 would wrap to
            // 4294967295.
            const uint32_t idA = a.GetDBRecordID();
            const uint32_t idB = b.GetDBRecordID();
            return idA < idB ? -1 : (idA > idB ? 1 : 0);
        }
        case 4:
            if (a.m_date == b.m_date) return 0;
            return a.m_date < b.m_date ? -1 : 1;
        case 5:
            return Sign(a.m_user.LocaleAwareCompare(b.m_user));
        case 0:
            return CompareTexts(rowA, rowB, 0);
        default:
            rule = SecondaryRule::Always;
            return CompareTexts(rowA, rowB, 0);
    }
}

// Column 4 compares the comment here, while for changelists it is the date. Columns without a case
// compare their own text, not that of column 0.
int CompareEvents(const CMOXChangelistEvent& a, const CMOXChangelistEvent& b, const QTreeWidgetItem& rowA,
                  const QTreeWidgetItem& rowB, int column, SecondaryRule& rule) {
    rule = SecondaryRule::OnTie;
    switch (column) {
        case 3: {
            const char* nameA = a.GetNameForEventType();
            const char* nameB = b.GetNameForEventType();
            return Sign(CZQString::CompareUTF8Buffers(reinterpret_cast<const unsigned char*>(nameA),
                                                      reinterpret_cast<const unsigned char*>(nameB), -1, true));
        }
        case 4:
            return Sign(QString::localeAwareCompare(QString::fromUtf8(a.GetComment().GetSafeStringPtr()),
                                                    QString::fromUtf8(b.GetComment().GetSafeStringPtr())));
        case 0:
            return CompareTexts(rowA, rowB, 0);
        default:
            rule = SecondaryRule::Always;
            return CompareTexts(rowA, rowB, column);
    }
}

// Two rows of a changelists tree as MOXCompareByKeys asks for them: rows of
// a tree level before those of a deeper one, whichever way the keys run;
// rows without records of their own equal; then by the records' values.
struct ChangelistRows {
    const QTreeWidgetItem& mine;
    const QTreeWidgetItem& theirs;

    // Returns a final order, or nullopt to let the columns decide. The depth is tested before the
    // records, so rows of different levels are ordered even if one has no record.
    std::optional<int> Ahead(int) const {
        if (!dynamic_cast<const CMOXChangelistTreeWidgetItem*>(&theirs)) return 0;
        const int depth = VRQt_QTreeWidgetItemDepth(&mine);
        const int otherDepth = VRQt_QTreeWidgetItemDepth(&theirs);
        if (depth != otherDepth) return depth < otherDepth ? -1 : 1;
        // Compare dereferences both records without a test, so a pair with a missing one has to
        // end here.
        if (!Record(mine) || !Record(theirs)) return 0;
        return std::nullopt;
    }
    // The depth of one row is enough to choose the casts for both, because Ahead has already
    // settled rows of unequal depth.
    std::optional<MOXColumnOrder> Compare(int column, bool reversed) const {
        SecondaryRule rule = SecondaryRule::OnTie;
        const int result =
            VRQt_QTreeWidgetItemDepth(&mine) == 0
                ? CompareChangelists(*static_cast<const CMOXChangelist*>(Record(mine)),
                                     *static_cast<const CMOXChangelist*>(Record(theirs)), mine, theirs, column, rule)
                : CompareEvents(*static_cast<const CMOXChangelistEvent*>(Record(mine)),
                                *static_cast<const CMOXChangelistEvent*>(Record(theirs)), mine, theirs, column, rule);
        return MOXColumnOrder{reversed ? -result : result, rule == SecondaryRule::Always};
    }
    int BreakTie(int, bool) const { return 0; }
    int Unordered() const { return 0; }

    // The stored pointer carries no type, so the caller must cast it according to the row's depth.
    // A row with nothing stored gives null.
    static void* Record(const QTreeWidgetItem& row) { return row.data(0, Qt::UserRole).value<void*>(); }
};

}  // namespace

bool CMOXChangelistTreeWidgetItem::operator<(const QTreeWidgetItem& other) const {
    auto* tree = qobject_cast<const CMOXTreeWidget*>(treeWidget());
    const CVRQCustSortHeaderView* header = tree ? tree->GetSortHeader() : nullptr;
    // A row outside a CMOXTreeWidget, or in one without this header, is ordered by the base class.
    // The qualified call keeps the virtual operator from calling itself.
    if (!header) return CMOXTreeWidgetItem::operator<(other);
    return lessThanByColumn(header->m_primarySortCol, other, tree);
}

bool CMOXChangelistTreeWidgetItem::lessThanByColumn(int column, const QTreeWidgetItem& other,
                                                    const CMOXTreeWidget* tree) const {
    if (column < 0) return CVRQTreeWidgetItem::operator<(other);
    const CVRQCustSortHeaderView* header = tree ? tree->GetSortHeader() : nullptr;
    // Without a two-level header: the column alone, ascending.
    const MOXSortKeys keys = header ? KeysOf(*header) : MOXSortKeys{-1};
    // Strictly less than 0, so two equal rows are not before each other in either direction, as
    // sorting requires.
    return MOXCompareByKeys(keys, column, ChangelistRows{*this, other}) < 0;
}
