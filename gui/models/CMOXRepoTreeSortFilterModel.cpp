/*
 * Filters, orders and flags the rows of a repository tree for one view, reading the node and its
 * record from each index through two user roles. Changing a filter setting re-runs the filter,
 * which then tests each row's node against the hidden path and the cloaked flag. Sorting compares
 * the records' names, while the flags depend on the unselectable path. Questions about children,
 * mime types and drop actions go to the source model when there is one.
 */
#include "gui/models/CMOXRepoTreeSortFilterModel.h"

#include "gui/framework/widgets/models/CVRQAbstractModel.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "records/CMOXFileListObj.h"

namespace {

// Works for source indexes, as in filterAcceptsRow, and for proxy indexes, as in flags, because
// the proxy passes data requests on to its source. The result is null when the role gives no
// pointer.
const CMOXRepoTreeModelItem* NodeOf(const QModelIndex& index) {
    return static_cast<const CMOXRepoTreeModelItem*>(index.data(Qt::UserRole).value<void*>());
}

const CMOXFileListObj* RepositoryOf(const QModelIndex& index) {
    return static_cast<const CMOXFileListObj*>(index.data(Qt::UserRole + 1).value<void*>());
}

// The node's path against path, under its mainline's case rule.
bool IsNodePath(const CMOXRepoTreeModelItem& node, const CZQString& path) {
    const CMOXFileListObj* repository = node.GetRepository();
    return repository && repository->m_repositoryPath.Compare(path, !node.IsCaseSensitiveMainline()) == 0;
}

}  // namespace

CMOXRepoTreeSortFilterModel::CMOXRepoTreeSortFilterModel(QObject* parent)
    : CVRQTreeViewSortFilterProxyModel(parent, nullptr, nullptr) {}

void CMOXRepoTreeSortFilterModel::SetHideCloakedRepos(bool hide) {
    if (hide == m_hideCloaked) return;
    m_hideCloaked = hide;
    invalidateFilter();
}

void CMOXRepoTreeSortFilterModel::SetHiddenRepoPath(const CZQString& path) {
    // The comparison respects case, so a path that differs only in case counts as a change and
    // filters again. Whether case matters for a match is decided later, for each node, in
    // IsNodePath.
    if (path.Compare(m_hiddenPath, false) == 0) return;
    m_hiddenPath = path;
    invalidateFilter();
}

// The source is asked so that a repository whose sub-repositories are not loaded yet can still be
// expanded. The filter plays no part in the answer, and an invalid parent maps to the source's
// root.
bool CMOXRepoTreeSortFilterModel::hasChildren(const QModelIndex& parent) const {
    QAbstractItemModel* source = sourceModel();
    return source && source->hasChildren(mapToSource(parent));
}

QStringList CMOXRepoTreeSortFilterModel::mimeTypes() const {
    QAbstractItemModel* source = sourceModel();
    return source ? source->mimeTypes() : QSortFilterProxyModel::mimeTypes();
}

Qt::DropActions CMOXRepoTreeSortFilterModel::supportedDropActions() const {
    QAbstractItemModel* source = sourceModel();
    return source ? source->supportedDropActions() : QSortFilterProxyModel::supportedDropActions();
}

bool CMOXRepoTreeSortFilterModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                               const QModelIndex& parent) {
    return QSortFilterProxyModel::dropMimeData(data, action, row, column, parent);
}

Qt::ItemFlags CMOXRepoTreeSortFilterModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
    // The empty area below the rows accepts drops but cannot be selected.
    if (!index.isValid() || !index.model()) return base;
    if (m_unselectablePath.IsEmpty()) return base | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    const CMOXRepoTreeModelItem* node = NodeOf(index);
    // A row without a record has no path to compare, so it stays selectable.
    if (!node || !node->GetRepository()) return base | Qt::ItemIsSelectable;
    return IsNodePath(*node, m_unselectablePath) ? base : base | Qt::ItemIsSelectable;
}

void CMOXRepoTreeSortFilterModel::sort(int column, Qt::SortOrder order) {
    m_sortOrder = order;
    CVRQTreeViewSortFilterProxyModel::sort(column, order);
}

bool CMOXRepoTreeSortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    QAbstractItemModel* source = sourceModel();
    // With no hidden path and cloaked repositories shown, every row passes without a node lookup.
    if (!source || (m_hiddenPath.IsEmpty() && !m_hideCloaked)) return true;
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    const CMOXRepoTreeModelItem* node = index.isValid() ? NodeOf(index) : nullptr;
    if (!node) return true;
    if (!m_hiddenPath.IsEmpty() && IsNodePath(*node, m_hiddenPath)) return false;
    // A cloaked node is rejected only while hiding is on; with hiding off, or for a node that is
    // not cloaked, the row stays.
    return !(node->IsCloaked() && m_hideCloaked);
}

// The column is ignored. An empty result leaves the decision to the base class. For \"Lib\" and
// \"lib\" the first comparison gives 0, so the second, which respects case, decides and keeps
// their order definite.
std::optional<int> CMOXRepoTreeSortFilterModel::CompareRows(int, const QModelIndex& left,
                                                            const QModelIndex& right) const {
    const CMOXFileListObj* a = RepositoryOf(left);
    const CMOXFileListObj* b = RepositoryOf(right);
    if (!a || !b) return std::nullopt;
    const int result = CVRQAbstractModelItem::CompareByString(a->m_name, b->m_name, true);
    return result != 0 ? result : CVRQAbstractModelItem::CompareByString(a->m_name, b->m_name, false);
}
