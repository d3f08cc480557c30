/*
 * Filters and orders the rows of a branch comparison for display and answers each data request for
 * one of its two sides. A request enters a controller model, which adds its side number and maps
 * the index to the sort and filter model; that one maps it again and asks the tree model. Sorting
 * takes the same route, so controllers set on one filter model share its row order. Filtering and
 * comparing work on the tree model's items, reached through source indexes. A controller answers
 * with empty values until its filter model is set.
 */
#include "gui/branchdiff/CMOXBranchDiffTreeSortFilterModel.h"

#include <algorithm>

#include "gui/branchdiff/CMOXBranchDiffTreeModel.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXFileListObj.h"

namespace {

using Row = CMOXBranchDiffResultsObj;

const CMOXFileListObj* Record(const Row* row, bool side2) {
    return row ? (side2 ? row->GetItem2() : row->GetItem1()) : nullptr;
}

// Reduces a comparison result to -1, 0 or 1, so -7 becomes -1.
int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

}  // namespace

CMOXBranchDiffTreeSortFilterModel::CMOXBranchDiffTreeSortFilterModel(QObject* parent, CMOXBranchDiffTreeModel* source,
                                                                     CMOXTreeView* side1Tree)
    : CMOXSortFilterProxyModel(parent, side1Tree), m_model(source) {
    setSourceModel(source);
}

void CMOXBranchDiffTreeSortFilterModel::SetFilterOptions(bool showIdentical, bool showChanged, bool showMissing,
                                                         bool showRenamed, bool showMoved, bool showExcluded,
                                                         bool hideMissingOrRemovedInBoth) {
    m_showIdentical = showIdentical;
    m_showChanged = showChanged;
    m_showMissing = showMissing;
    m_showRenamed = showRenamed;
    m_showMoved = showMoved;
    m_showExcluded = showExcluded;
    m_hideMissingOrRemovedInBoth = hideMissingOrRemovedInBoth;
    // Runs only after all seven options are stored, because it makes the proxy filter and sort
    // again with them.
    invalidate();
}

QVariant CMOXBranchDiffTreeSortFilterModel::data(const QModelIndex& index, int role) const {
    // A caller that names no side gets side 1.
    return data(index, role, 1);
}

QVariant CMOXBranchDiffTreeSortFilterModel::data(const QModelIndex& index, int role, int side) const {
    if (!m_model) return QVariant();
    return m_model->data(mapToSource(index), role, side);
}

bool CMOXBranchDiffTreeSortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // With everything shown and nothing hidden, no row can be rejected, so the item lookup is
    // skipped.
    if (m_showIdentical && m_showChanged && m_showMissing && m_showRenamed && m_showMoved && m_showExcluded &&
        !m_hideMissingOrRemovedInBoth)
        return true;
    if (!m_model) return true;
    const QModelIndex at = m_model->index(sourceRow, 0, sourceParent);
    if (!at.isValid()) return true;
    CMOXBranchDiffTreeModelItem* item = CMOXBranchDiffTreeModel::ItemOf(at);
    if (!item) return true;
    // NeedToShowItem takes non-const references, which members cannot bind to in this const
    // method. The copies also keep anything it writes out of the stored options.
    bool flags[7] = {m_showIdentical, m_showChanged, m_showMissing, m_showRenamed,
                     m_showMoved,     m_showExcluded, m_hideMissingOrRemovedInBoth};
    return item->NeedToShowItem(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6]);
}

int CMOXBranchDiffTreeSortFilterModel::DoRepoFileColumnComparison(const CMOXFileListObj* l, const CMOXFileListObj* r,
                                                                  const Row* L, const Row* R, bool side2) {
    // A row without a record on the sort side is compared by its other side: when sorting by side
    // 2, a file present only on side 1 still sorts by its side 1 name.
    if (!l) l = Record(L, !side2);
    if (!r) r = Record(R, !side2);
    if (l && !r) return 1;
    if (!l) return r ? -1 : 1;
    // Testing the left row is enough for calls from CompareRows, which has already settled pairs
    // of a repository and a file.
    const bool repository = L && L->IsRepositoryRow();
    const CZQString& a = repository ? l->m_repositoryPath : l->m_name;
    const CZQString& b = repository ? r->m_repositoryPath : r->m_name;
    const int folded = Sign(CompareByString(a, b, true));
    return folded != 0 ? folded : Sign(CompareByString(a, b, false));
}

int CMOXBranchDiffTreeSortFilterModel::GetPrimarySortCol() const {
    // A negative column, such as -1, becomes column 0.
    return std::max(0, CMOXSortFilterProxyModel::GetPrimarySortCol());
}

// Both indexes belong to the tree model, not to this proxy. No value is returned when either lacks
// a row.
std::optional<int> CMOXBranchDiffTreeSortFilterModel::CompareRows(int column, const QModelIndex& left,
                                                                  const QModelIndex& right) const {
    CMOXBranchDiffTreeModelItem* leftItem = CMOXBranchDiffTreeModel::ItemOf(left);
    CMOXBranchDiffTreeModelItem* rightItem = CMOXBranchDiffTreeModel::ItemOf(right);
    const Row* L = leftItem ? leftItem->GetRow() : nullptr;
    const Row* R = rightItem ? rightItem->GetRow() : nullptr;
    if (!L || !R) return std::nullopt;
    // Repository rows first in either order: Qt turns the result round for
    // a descending sort.
    const bool descending = GetPrimarySortOrder() == Qt::DescendingOrder;
    if (L->IsRepositoryRow() && !R->IsRepositoryRow()) return descending ? 1 : -1;
    if (!L->IsRepositoryRow() && R->IsRepositoryRow()) return descending ? -1 : 1;
    const CMOXFileListObj* l = Record(L, m_sortSide2);
    const CMOXFileListObj* r = Record(R, m_sortSide2);
    int result = 0;
    if (column == 0) return DoRepoFileColumnComparison(l, r, L, R, m_sortSide2);
    if (column == 1) {
        // The side-1 texts as shown, whatever the sort side.
        const QString a = m_model->data(left.sibling(left.row(), 1), Qt::DisplayRole, 1).toString();
        const QString b = m_model->data(right.sibling(right.row(), 1), Qt::DisplayRole, 1).toString();
        // Compares UTF-8 bytes, so case counts: "Z" (0x5A) comes before "a" (0x61).
        const QByteArray x = a.toUtf8(), y = b.toUtf8();
        result = x == y ? 0 : (x < y ? -1 : 1);
    } else if (column >= 2 && column <= 6) {
        // A row lacking a record on the sort side ranks below one that has it. If both lack it,
        // the result stays 0 and the names decide.
        if (l && !r) {
            result = 1;
        } else if (!l && r) {
            result = -1;
        } else if (l && r) {
            switch (column) {
                case 2:
                    result = Sign(l->m_version.CompareNumeric(r->m_version));
                    break;
                case 3:
                    result = Sign(CompareByCVRDateTime(l->m_lastCheckin, r->m_lastCheckin, false));
                    break;
                case 4:
                    result = Sign(CompareByCVRDateTime(l->m_lastModified, r->m_lastModified, false));
                    break;
                case 5:
                    result = Sign(CompareByInteger64(l->m_size, r->m_size));
                    break;
                // Only column 6 gets here, as the enclosing test admits 2 to 6.
                default:
                    result = Sign(CompareByInteger(l->m_fileType, r->m_fileType));
                    break;
            }
        }
    }
    // Ties fall back to the name: two files of 4096 bytes sorted by size are ordered by name.
    return result != 0 ? result : DoRepoFileColumnComparison(l, r, L, R, m_sortSide2);
}

void CMOXBranchDiffControllerModel::SetSortFilterModel(CMOXBranchDiffTreeSortFilterModel* model) {
    m_sortFilter = model;
    // Must be the same model as m_sortFilter, since data() passes it indexes mapped to this
    // source.
    setSourceModel(model);
}

QVariant CMOXBranchDiffControllerModel::data(const QModelIndex& index, int role) const {
    if (!m_sortFilter) return QVariant();
    return m_sortFilter->data(mapToSource(index), role, m_side2 ? 2 : 1);
}

void CMOXBranchDiffControllerModel::sort(int column, Qt::SortOrder order) {
    // Sorts the filter model instead of this one, leaving the mapping here to follow its order.
    if (m_sortFilter) m_sortFilter->sort(column, order);
}
