#include "gui/changelists/CMOXChangelistTreeWidgetItem.h"

#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXChangelist.h"

namespace {

enum class SecondaryRule { OnTie, Always };

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

int CompareTexts(const QTreeWidgetItem& a, const QTreeWidgetItem& b, int column) {
    return Sign(QString::localeAwareCompare(a.text(column), b.text(column)));
}

int CompareChangelists(const CMOXChangelist& a, const CMOXChangelist& b, const QTreeWidgetItem& rowA,
                       const QTreeWidgetItem& rowB, int column, SecondaryRule& rule) {
    rule = SecondaryRule::OnTie;
    switch (column) {
        case 1:
            return Sign(a.m_branch.LocaleAwareCompare(b.m_branch));
        case 2: {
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

}  // namespace

bool CMOXChangelistTreeWidgetItem::operator<(const QTreeWidgetItem& other) const {
    auto* tree = qobject_cast<const CMOXTreeWidget*>(treeWidget());
    const CVRQCustSortHeaderView* header = tree ? tree->GetSortHeader() : nullptr;
    if (!header) return CMOXTreeWidgetItem::operator<(other);
    return lessThanByColumn(header->m_primarySortCol, other, tree);
}

bool CMOXChangelistTreeWidgetItem::lessThanByColumn(int column, const QTreeWidgetItem& other,
                                                    const CMOXTreeWidget* tree) const {
    if (column < 0) return CVRQTreeWidgetItem::operator<(other);
    if (!dynamic_cast<const CMOXChangelistTreeWidgetItem*>(&other)) return false;
    const int depth = VRQt_QTreeWidgetItemDepth(this);
    const int otherDepth = VRQt_QTreeWidgetItemDepth(&other);
    if (depth != otherDepth) return depth < otherDepth;

    const CVRQCustSortHeaderView* header = tree ? tree->GetSortHeader() : nullptr;
    const int primary = header ? header->m_primarySortCol : -1;
    const int secondary = header ? header->m_secondarySortCol : -1;
    const bool reversed =
        header && column != primary && header->m_primarySortOrder != header->m_secondarySortOrder;

    void* mine = data(0, Qt::UserRole).value<void*>();
    void* theirs = other.data(0, Qt::UserRole).value<void*>();
    if (!mine || !theirs) return false;

    SecondaryRule rule = SecondaryRule::OnTie;
    const int result =
        depth == 0 ? CompareChangelists(*static_cast<const CMOXChangelist*>(mine),
                                        *static_cast<const CMOXChangelist*>(theirs), *this, other, column, rule)
                   : CompareEvents(*static_cast<const CMOXChangelistEvent*>(mine),
                                   *static_cast<const CMOXChangelistEvent*>(theirs), *this, other, column, rule);

    if (column == primary && secondary != -1 && secondary != column && (rule == SecondaryRule::Always || result == 0))
        return lessThanByColumn(secondary, other, tree);
    return reversed ? result > 0 : result < 0;
}
