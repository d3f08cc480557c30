/*
 * Decides which rows of the branch tree a view shows, how they are ordered and which of them can
 * be selected. The setters store options and invalidate the filter, after which Qt asks
 * filterAcceptsRow again for the rows. Filtering, sorting and flags reach the items and records
 * through the untyped pointers in the model's user roles and only read them. The unshelve variant
 * walks the tree when its source model is set, sorts unsuitable branches into a hidden and an
 * unselectable id set, and consults these sets along with the base class's rules.
 */
#include "gui/models/CMOXBranchTreeSortFilterModel.h"

#include <algorithm>

#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/models/CVRQAbstractModel.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "records/CMOXBranch.h"
#include "records/CMOXShelf.h"

namespace {

const CMOXBranchTreeModelItem* ItemOf(const QModelIndex& index) {
    return static_cast<const CMOXBranchTreeModelItem*>(index.data(Qt::UserRole).value<void*>());
}

const CMOXBranch* RecordOf(const QModelIndex& index) {
    return static_cast<const CMOXBranch*>(index.data(Qt::UserRole + 1).value<void*>());
}

// The array's index is one-based, with 0 for an id it does not contain.
bool Holds(const CAdvDynamicArray& ids, uint32_t id) { return ids.FetchIndexOf(&id) != 0; }

}  // namespace

CMOXBranchTreeSortFilterModel::CMOXBranchTreeSortFilterModel(QObject* parent)
    : CVRQTreeViewSortFilterProxyModel(parent, nullptr, nullptr) {}

// Refilters once for all six options, even if none changed; the single setters below skip a value
// that is already set.
void CMOXBranchTreeSortFilterModel::SetFilterOptions(bool showHidden, bool hideSnapshots, bool thisMainlineOnly,
                                                     bool hideInactive, bool hideFrozen, bool excludeMainline) {
    m_showHidden = showHidden;
    m_hideSnapshots = hideSnapshots;
    m_thisMainlineOnly = thisMainlineOnly;
    m_hideInactive = hideInactive;
    m_hideFrozen = hideFrozen;
    m_excludeMainline = excludeMainline;
    invalidateFilter();
}

void CMOXBranchTreeSortFilterModel::SetShowHiddenBranches(bool show) {
    if (m_showHidden == show) return;
    m_showHidden = show;
    invalidateFilter();
}

void CMOXBranchTreeSortFilterModel::SetHideSnapshotBranches(bool hide) {
    if (m_hideSnapshots == hide) return;
    m_hideSnapshots = hide;
    invalidateFilter();
}

const CMOXBranch* CMOXBranchTreeSortFilterModel::GetSelectedBranch() const {
    return m_controller ? m_controller->PeekCachedSelectedBranch() : nullptr;
}

// The order of the tests matters: the mainline tests come first and reject even the selected
// branch, while the hide options further down give way to it. A row without an item is accepted.
bool CMOXBranchTreeSortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (!sourceModel()) return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const CMOXBranchTreeModelItem* item = index.isValid() ? ItemOf(index) : nullptr;
    if (!item) return true;
    const CMOXBranch* record = item->GetBranch();
    if (record && m_excludeMainline &&
        CMOXBranchTreeModelItem::GetMainlineOfRecord(*record).Compare(m_mainline, true) == 0)
        return false;
    if (record && m_thisMainlineOnly) {
        if (CMOXBranchTreeModelItem::GetMainlineOfRecord(*record).Compare(m_mainline, true) != 0) return false;
        // Only the common length of the two paths is compared, so a branch rooted above or below
        // the wanted path passes. With "main/src/lib" wanted, the root "main/src" is compared over
        // 8 characters and kept, while "main/doc" is rejected. An empty path on either side skips
        // the test.
        const CZQString& path = record->m_rootRepositoryPath;
        if (!m_containsPath.IsEmpty() && !path.IsEmpty()) {
            const int length = int(std::min(path.GetLength(), m_containsPath.GetLength()));
            const bool ignoreCase = !(record->m_flags & CMOXBranch::kFlagCaseSensitive);
            if (path.Left(length).Compare(m_containsPath.Left(length), ignoreCase) != 0) return false;
        }
    }
    // Shortcut for when no option hides anything: the row is accepted without looking at the
    // branches below it. Restricted records do not qualify and go on to the full check.
    if (m_showHidden && !m_hideSnapshots && !m_hideInactive && !m_hideFrozen &&
        (!record || !(record->m_flags & CMOXBranch::kFlagRestricted)))
        return true;
    const CMOXBranch* selected = GetSelectedBranch();
    if (record && selected && CMOXBranchTreeModelItem::IsSameBranch(*record, *selected)) return true;
    // Branches below count as well, because without recursive filtering a rejected parent takes
    // its accepted children out of the view.
    return item->NeedToShowItem(m_showHidden, m_hideSnapshots, m_hideInactive, m_hideFrozen, selected);
}

// Without both records there is no order to give, hence the empty result. Equal names are told
// apart by record id, so that such branches keep a definite order.
std::optional<int> CMOXBranchTreeSortFilterModel::CompareRows(int, const QModelIndex& left,
                                                              const QModelIndex& right) const {
    const CMOXBranch* a = RecordOf(left);
    const CMOXBranch* b = RecordOf(right);
    if (!a || !b) return std::nullopt;
    const int byName = CVRQAbstractModelItem::CompareByString(a->m_name, b->m_name, true);
    if (byName != 0) return byName;
    return CVRQAbstractModelItem::CompareByUnsignedInteger(a->GetDBRecordID(), b->GetDBRecordID());
}

Qt::ItemFlags CMOXBranchTreeSortFilterModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !index.model()) return Qt::ItemIsEnabled;
    if (m_unselectableBranchName.IsEmpty()) return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const CMOXBranchTreeModelItem* item = ItemOf(index);
    if (!item || !item->GetBranch()) return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const CMOXBranch& record = *item->GetBranch();
    // Reached only when an unselectable name is set; without one, inactive branches stay
    // selectable too. The row loses its selectability but remains enabled.
    if (record.m_name == m_unselectableBranchName || (record.m_flags & CMOXBranch::kFlagInactive))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

CMOXBranchTreeSortFilterModel_UnshelveBranch::CMOXBranchTreeSortFilterModel_UnshelveBranch(
    QObject* parent, CMOXClientDoc* document, const CMOXShelfFileList* files, const CZQString& mainline)
    : CMOXBranchTreeSortFilterModel(parent), m_document(document), m_files(files) {
    m_mainline = mainline;
}

CMOXBranchTreeSortFilterModel_UnshelveBranch::~CMOXBranchTreeSortFilterModel_UnshelveBranch() = default;

// The constructor has to set the mainline and files first, since the walk uses both. Only
// top-level rows whose root path equals the mainline, ignoring case, are walked. The base call
// comes first and may already cause filtering while the id sets are still empty, so the filter is
// invalidated again at the end.
void CMOXBranchTreeSortFilterModel_UnshelveBranch::setSourceModel(QAbstractItemModel* model) {
    CMOXBranchTreeSortFilterModel::setSourceModel(model);
    if (!model || !m_files) return;
    for (int row = 0; row < model->rowCount(); ++row) {
        const CMOXBranchTreeModelItem* item = ItemOf(model->index(row, 0));
        if (item && item->GetBranch() && item->GetBranch()->m_rootRepositoryPath.Compare(m_mainline, true) == 0)
            FilterBranchesRecursively(item, m_document, m_files);
    }
    invalidateFilter();
}

// Returns whether the branch, or one below it, has a working directory set for every shelved file.
// Children go first because their result decides the parent's fate: if branch 5 lacks a directory
// but its child 9 has them all, 5 becomes unselectable and stays visible as the way to 9. Without
// such a child, 5 is hidden and false is returned. An empty file list rules out nothing.
bool CMOXBranchTreeSortFilterModel_UnshelveBranch::FilterBranchesRecursively(const CMOXBranchTreeModelItem* item,
                                                                             CMOXClientDoc* document,
                                                                             const CMOXShelfFileList* files) {
    if (!item || !document || !files) return true;
    bool childCanTake = false;
    // No early exit at the first suitable child: each child must be visited so that its own
    // subtree is sorted into the id sets.
    for (int row = 0; row < item->childCount(); ++row)
        if (FilterBranchesRecursively(item->child(row), document, files)) childCanTake = true;
    const CMOXBranch* branch = item->GetBranch();
    CMOXClientCacheManager* cache = document->ClientCache();
    if (!branch || !cache) return true;
    const uint32_t id = branch->GetDBRecordID();
    for (uint32_t i = 1; i <= files->GetCount(); ++i) {
        const CMOXShelfFile* file = files->FetchMOXShelfFileAt(i);
        // The first file without a working directory settles the matter, so the id goes into
        // exactly one of the sets during this visit.
        if (!file || cache->IsWorkingDirectorySet(id, file->m_repositoryPath)) continue;
        (childCanTake ? m_unselectableBranchIDs : m_hiddenBranchIDs).AddItemIfUnique(&id);
        return childCanTake;
    }
    return true;
}

// The hidden ids are tested before the base class, whose exception for the selected branch would
// otherwise bring such a row back.
bool CMOXBranchTreeSortFilterModel_UnshelveBranch::filterAcceptsRow(int sourceRow,
                                                                    const QModelIndex& sourceParent) const {
    if (sourceModel()) {
        const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
        const CMOXBranchTreeModelItem* item = index.isValid() ? ItemOf(index) : nullptr;
        if (item && item->GetBranch() && Holds(m_hiddenBranchIDs, item->GetBranch()->GetDBRecordID())) return false;
    }
    return CMOXBranchTreeSortFilterModel::filterAcceptsRow(sourceRow, sourceParent);
}

Qt::ItemFlags CMOXBranchTreeSortFilterModel_UnshelveBranch::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = CMOXBranchTreeSortFilterModel::flags(index);
    // Accepts indexes of this proxy as well as of its source; mapToSource may only be given the
    // proxy's own. A match removes both flags, so the row is disabled, not merely unselectable as
    // in the base class.
    const QModelIndex source = index.model() == this ? mapToSource(index) : index;
    const CMOXBranchTreeModelItem* item = source.isValid() ? ItemOf(source) : nullptr;
    if (item && item->GetBranch() && Holds(m_unselectableBranchIDs, item->GetBranch()->GetDBRecordID()))
        return base & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return base;
}
