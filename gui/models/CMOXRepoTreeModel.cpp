/*
 * Shows the repositories of one branch as a single-column tree, whose nodes also carry the checks
 * and exclusion marks of a branch template. The nodes hold the state, and the model wraps raw node
 * pointers in its indexes, so a node must not be deleted while an index to it is in use. Children
 * arrive on demand: a flag on the repository says that some exist, and the searches ask the
 * controller to fetch them as they descend. Checks flow downward, since a node under a checked
 * ancestor has no checkbox and can only be marked as excluded. A cached template, if set, pins its
 * included repositories as checked.
 */
#include "gui/models/CMOXRepoTreeModel.h"

#include <QIcon>
#include <QMimeData>

#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXFileListObj.h"

namespace {

constexpr uint32_t kNoArchiveID = 0xFFFFFFFFu;

// Qt's item views ask for the On state for an expanded node and Off for a collapsed one, so one
// icon serves both. A null pixmap is left out of the icon.
QIcon TwoStateIcon(const QPixmap* closed, const QPixmap* opened) {
    QIcon icon;
    if (closed) icon.addPixmap(*closed, QIcon::Normal, QIcon::Off);
    if (opened) icon.addPixmap(*opened, QIcon::Normal, QIcon::On);
    return icon;
}

QIcon PlainRepoIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap(QStringLiteral(":/repoclosed")), QIcon::Normal, QIcon::Off);
    if (g_ppixmapRepoOpened) icon.addPixmap(*g_ppixmapRepoOpened, QIcon::Normal, QIcon::On);
    return icon;
}

// The template list entry's path for a repository, if it is listed there.
bool IsListed(const CZQDropdownData& list, const CZQString& path) { return list.FindIndexOfText(path) != 0; }

}  // namespace

// ---------------------------------------------------------------- nodes

CMOXRepoTreeModelItem::CMOXRepoTreeModelItem(CMOXRepoTreeModelItem* parent, CMOXFileListObj* repository,
                                             CMOXBranchRepoFileModelManager* manager)
    : m_parent(parent), m_repository(repository), m_manager(manager) {
    // The branch is found by way of m_parent, so the parent must already be linked to a topmost
    // node for the cloaked state to be set here.
    SetCloaking();
}

CMOXRepoTreeModelItem::~CMOXRepoTreeModelItem() {
    // Deletes the whole subtree, as each child does the same in its own destructor.
    clearChildList();
    deleteFileLists();
}

CMOXRepoTreeModelItem* CMOXRepoTreeModelItem::child(int row) const {
    // Null for a row out of range, which index() turns into an invalid index.
    return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
}

bool CMOXRepoTreeModelItem::hasChildren() const {
    // Answers from the repository's flag, not from m_children, so it can be true while
    // childCount() is still 0. LoadChildren() relies on that difference to know that a fetch is
    // due.
    return m_repository && (m_repository->m_flags & CMOXFileListObj::kFlagHasSubRepositories);
}

// A linear search among the siblings, so the cost grows with their number. A node without a parent
// is row 0.
int CMOXRepoTreeModelItem::row() const { return m_parent ? m_parent->m_children.indexOf(const_cast<CMOXRepoTreeModelItem*>(this)) : 0; }

// Sends no model signals. Indexes hold raw pointers to these nodes, so whoever clears a list that
// is on show has to tell the model.
void CMOXRepoTreeModelItem::clearChildList() {
    while (!m_children.isEmpty()) delete m_children.takeLast();
}

CMOXRepoTreeTopmostModelItem* CMOXRepoTreeModelItem::GetTopmostRepoModelItem() const {
    const CMOXRepoTreeModelItem* item = this;
    while (item && !item->m_topmost) item = item->m_parent;
    // The cast relies on m_topmost, which the constructor of CMOXRepoTreeTopmostModelItem sets.
    // The result is null if the walk passes the last parent without meeting such a node.
    return static_cast<CMOXRepoTreeTopmostModelItem*>(const_cast<CMOXRepoTreeModelItem*>(item));
}

CMOXBranchTreeModelItem* CMOXRepoTreeModelItem::GetMyBranchModelItem() const {
    const CMOXRepoTreeTopmostModelItem* topmost = GetTopmostRepoModelItem();
    return topmost ? topmost->GetBranchModelItem() : nullptr;
}

CMOXBranch* CMOXRepoTreeModelItem::GetMyMOXBranch() const {
    const CMOXBranchTreeModelItem* item = GetMyBranchModelItem();
    return item ? item->GetBranch() : nullptr;
}

bool CMOXRepoTreeModelItem::IsCaseSensitiveMainline() const {
    const CMOXBranch* branch = GetMyMOXBranch();
    // Without a branch the answer is false, so paths are then compared without regard to case.
    return branch && (branch->m_flags & CMOXBranch::kFlagCaseSensitive);
}

// Strict ancestors only: an item is not its own ancestor, which is why IndexForItem() tests for
// the root separately.
bool CMOXRepoTreeModelItem::IsItemMyAncestorRepo(const CMOXRepoTreeModelItem* item) const {
    if (!item) return false;
    for (const CMOXRepoTreeModelItem* up = m_parent; up; up = up->m_parent)
        if (up == item) return true;
    return false;
}

bool CMOXRepoTreeModelItem::IsSomeAncestorChecked() const {
    for (const CMOXRepoTreeModelItem* up = m_parent; up; up = up->m_parent)
        if (up->m_checked) return true;
    return false;
}

// A check covers everything below it, so a checkbox under a checked ancestor would have nothing to
// add. Such nodes are marked as excluded instead.
bool CMOXRepoTreeModelItem::hasCheckbox() const { return !IsSomeAncestorChecked(); }

// Appends nodes for everything below the given tree node. Only the new nodes get the time; the
// stamp of this item is left to the caller, as are the model's row signals.
void CMOXRepoTreeModelItem::BuildRecursiveRepoTree(CMOXRepositoryTreeObj* tree, const CVRDateTime& time,
                                                   bool clearFirst) {
    if (clearFirst) clearChildList();
    if (!tree) return;
    m_children.reserve(m_children.size() + static_cast<int>(tree->GetChildCount()));
    // The tree counts its children from 1, while rows in m_children count from 0.
    for (uint32_t at = 1; at <= tree->GetChildCount(); ++at) {
        CMOXRepositoryTreeObj* node = tree->FetchChildAtNonConst(at);
        if (!node) continue;
        // TakeData() hands the repository object over to the new item, so the tree cannot supply
        // the same data a second time.
        auto* item = new CMOXRepoTreeModelItem(this, node->TakeData(), m_manager);
        item->m_lastUpdate = time;
        m_children.append(item);
        // The item is new and has no children yet, so nothing needs clearing on the way down.
        if (node->GetChildCount() != 0) item->BuildRecursiveRepoTree(node, time, false);
    }
}

void CMOXRepoTreeModelItem::SetLastUpdate(const CVRDateTime& time, bool recursive) {
    m_lastUpdate = time;
    if (recursive)
        for (CMOXRepoTreeModelItem* item : m_children) item->SetLastUpdate(time, true);
}

bool CMOXRepoTreeModelItem::IsCacheOutdated(const CVRDateTime& time, bool recursive) const {
    // An unset stamp counts as outdated whatever the time asked for. InvalidateRepoTree() uses
    // this by storing an unset time.
    if (!m_lastUpdate.IsDateTimeSet() || m_lastUpdate != time) return true;
    if (recursive)
        for (const CMOXRepoTreeModelItem* item : m_children)
            if (item->childCount() != 0 && item->IsCacheOutdated(time, true)) return true;
    return false;
}

// Leaves m_cloaked as it was if the branch, the manager or the repository is missing.
void CMOXRepoTreeModelItem::SetCloaking() {
    const CMOXBranch* branch = GetMyMOXBranch();
    if (branch && m_manager && m_repository)
        m_cloaked = m_manager->IsRepoCloaked(branch->m_name, m_repository->m_repositoryPath);
}

void CMOXRepoTreeModelItem::SetCloakingRecursively() {
    SetCloaking();
    if (hasChildren())
        for (CMOXRepoTreeModelItem* item : m_children) item->SetCloakingRecursively();
}

// Does nothing unless an ancestor is checked, because an exclusion has meaning only inside an
// included repository.
void CMOXRepoTreeModelItem::setMarked(bool marked) {
    if (IsSomeAncestorChecked()) SetMarkedRecursively(marked);
}

void CMOXRepoTreeModelItem::SetMarkedRecursively(bool marked) {
    m_marked = marked;
    if (hasChildren())
        for (CMOXRepoTreeModelItem* item : m_children) item->SetMarkedRecursively(marked);
}

void CMOXRepoTreeModelItem::ClearAllChecksAndMarks() {
    m_checked = false;
    m_marked = false;
    if (hasChildren())
        for (CMOXRepoTreeModelItem* item : m_children) item->ClearAllChecksAndMarks();
}

// Collects the template from the checks and marks, visiting loaded nodes only. With "a" checked
// and "a/b" marked, "a" goes to the included list and "a/b" to the excluded one.
void CMOXRepoTreeModelItem::GetTemplatedRepositories(CMOXBranchTemplate* branchTemplate) const {
    if (!branchTemplate || !m_repository) return;
    const CZQString& path = m_repository->m_repositoryPath;
    const bool ancestorChecked = IsSomeAncestorChecked();
    if (m_checked && !ancestorChecked && !IsListed(branchTemplate->m_included, path))
        branchTemplate->AddIncludedPath(path, m_repository->m_archiveID);
    // An excluded path covers all below it, so the walk stops here and deeper marks add no entries
    // of their own.
    if (m_marked && ancestorChecked) {
        if (!IsListed(branchTemplate->m_excluded, path)) branchTemplate->AddExcludedPath(path, m_repository->m_archiveID);
        return;
    }
    for (const CMOXRepoTreeModelItem* item : m_children) item->GetTemplatedRepositories(branchTemplate);
}

// Returns true if this repository and all loaded ones below it go, and then lists only the topmost
// path. With "a", "a/b" and "a/c" all going, the list gets "a" alone; if "a/c" stays, the result
// for "a" is false and only "a/b" is listed.
bool CMOXRepoTreeModelItem::GetReposDestroyedByTemplate(const CMOXBranchTemplate* branchTemplate,
                                                        CZQStringList& list) const {
    if (!branchTemplate) return false;
    // The paths from below are held back here until it is known whether this item's own path
    // covers them.
    CZQStringList below;
    bool all = true;
    // The call stands before "&& all" so that it runs for each child. The other way round, the
    // first kept child would stop the siblings after it from being listed.
    for (const CMOXRepoTreeModelItem* item : m_children)
        all = item->GetReposDestroyedByTemplate(branchTemplate, below) && all;
    // A repository above an included one stays: it leads to what is kept.
    const bool destroyed = m_repository && !(m_repository->m_flags & CMOXFileListObj::kFlagExcluded) &&
                           branchTemplate->IsRepoExcludedByTemplate(m_repository->m_repositoryPath) &&
                           !branchTemplate->IsRepoParentOfIncludedRepo(m_repository->m_repositoryPath);
    // A leaf reaches this with all still true, so its result depends on itself alone.
    if (destroyed)
        list.AddStringToList(m_repository->m_repositoryPath);
    else
        all = false;
    // Reached with false if this item or something below it stays, so the paths below have to be
    // named one by one.
    if (!all)
        for (uint32_t at = 1; at <= below.GetCount(); ++at) list.AddStringToList(*below.GetStringAt(at));
    return all;
}

// The first matching case wins, so the order is the priority: cloaking, exclusion, a check, then
// the base kinds. With checkboxes on, cloaking and the base flags are ignored and the icon shows
// the template state only.
QIcon CMOXRepoTreeModelItem::Icon(bool checkboxMode) const {
    const uint32_t flags = m_repository ? m_repository->m_flags : 0;
    const bool baseLike = m_topmost || (flags & CMOXFileListObj::kFlagParentExcluded);
    if (!checkboxMode && m_cloaked && baseLike)
        return TwoStateIcon(g_ppixmapCloakedBaseRepoClosed, g_ppixmapCloakedBaseRepoOpened);
    if (!checkboxMode && m_cloaked) return TwoStateIcon(g_ppixmapCloakedRepoClosed, g_ppixmapCloakedRepoOpened);
    const bool ancestorChecked = IsSomeAncestorChecked();
    // A mark counts only below a checked ancestor, the same rule as in GetTemplatedRepositories(),
    // so the icon agrees with the template that would be collected.
    if (m_marked && ancestorChecked) return TwoStateIcon(g_ppixmapExcludedRepoClosed, g_ppixmapExcludedRepoOpened);
    if (checkboxMode && m_checked && !ancestorChecked)
        return TwoStateIcon(g_ppixmapBaseRepoClosed, g_ppixmapBaseRepoOpened);
    if (checkboxMode) return PlainRepoIcon();
    if (flags & CMOXFileListObj::kFlagParentExcluded) return TwoStateIcon(g_ppixmapBaseRepoClosed, g_ppixmapBaseRepoOpened);
    constexpr uint32_t kVirtualBase = CMOXFileListObj::kFlagTopLevel | CMOXFileListObj::kFlagExcluded;
    // Both flags must be set. This has to come before the plain topmost case below, which would
    // also match such a node.
    if (m_topmost && m_repository && (flags & kVirtualBase) == kVirtualBase)
        return TwoStateIcon(g_ppixmapVirtualBaseRepoClosed, g_ppixmapVirtualBaseRepoOpened);
    if (m_topmost && m_repository) return TwoStateIcon(g_ppixmapBaseRepoClosed, g_ppixmapBaseRepoOpened);
    return PlainRepoIcon();
}

QVariant CMOXRepoTreeModelItem::data(int role, bool checkboxMode) const {
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            if (!m_repository) return QVariant();
            // The topmost node has no parent row to give it context, so it shows its full path;
            // the others show just their name.
            return ToShownQString(m_topmost ? m_repository->m_repositoryPath : m_repository->m_name);
        case Qt::DecorationRole:
            return Icon(checkboxMode);
        case Qt::CheckStateRole:
            // An empty value makes the view draw no checkbox at all, unlike Qt::Unchecked.
            if (IsSomeAncestorChecked()) return QVariant();
            return m_checked ? Qt::Checked : Qt::Unchecked;
        case Qt::UserRole:
            // These two roles hand out raw pointers, valid only as long as the node lives.
            return QVariant::fromValue(static_cast<void*>(const_cast<CMOXRepoTreeModelItem*>(this)));
        case Qt::UserRole + 1:
            return QVariant::fromValue(static_cast<void*>(m_repository.get()));
        default:
            return QVariant();
    }
}

CMOXRepoTreeTopmostModelItem::CMOXRepoTreeTopmostModelItem(CMOXFileListObj* repository,
                                                           CMOXBranchTreeModelItem* branchItem,
                                                           CMOXBranchRepoFileModelManager* manager)
    : CMOXRepoTreeModelItem(nullptr, repository, manager), m_branchItem(branchItem) {
    m_topmost = true;
    // Needed although the base constructor made the same call: m_topmost and m_branchItem were not
    // yet set then, so no branch could be found.
    SetCloaking();
}

CMOXRepoTreeTopmostModelItem::~CMOXRepoTreeTopmostModelItem() = default;

// ---------------------------------------------------------------- the model

CMOXRepoTreeModel::CMOXRepoTreeModel(CMOXCommonBranchRepoFileViewController* controller, QObject* parent)
    : QAbstractItemModel(parent), m_controller(controller) {}

CMOXRepoTreeModel::~CMOXRepoTreeModel() = default;

CMOXRepoTreeModelItem* CMOXRepoTreeModel::ItemFor(const QModelIndex& index) const {
    // An index of another model, such as a proxy on top of this one, carries a pointer of some
    // other kind, and the cast below would misread it.
    if (!index.isValid() || index.model() != this) return nullptr;
    return static_cast<CMOXRepoTreeModelItem*>(index.internalPointer());
}

QModelIndex CMOXRepoTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return QModelIndex();
    // The topmost repository is the only top-level row, so any row but 0 is invalid there.
    if (!parent.isValid()) return row == 0 && m_root ? createIndex(0, 0, m_root) : QModelIndex();
    const CMOXRepoTreeModelItem* item = ItemFor(parent);
    CMOXRepoTreeModelItem* child = item ? item->child(row) : nullptr;
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex CMOXRepoTreeModel::parent(const QModelIndex& index) const {
    const CMOXRepoTreeModelItem* item = ItemFor(index);
    // Stops at m_root even if that node should have a parent, so the root stays top level in the
    // model.
    if (!item || item == m_root || !item->GetParent()) return QModelIndex();
    CMOXRepoTreeModelItem* up = item->GetParent();
    return createIndex(up == m_root ? 0 : up->row(), 0, up);
}

int CMOXRepoTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return m_root ? 1 : 0;
    const CMOXRepoTreeModelItem* item = ItemFor(parent);
    return item && parent.column() == 0 ? item->childCount() : 0;
}

int CMOXRepoTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool CMOXRepoTreeModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) return m_root != nullptr;
    const CMOXRepoTreeModelItem* item = ItemFor(parent);
    // Also true for children not loaded yet, so the view offers the expander before rowCount() has
    // anything to count.
    return item && (item->childCount() != 0 || item->hasChildren());
}

// True if either the id or the path is listed. Such a repository shows no checkbox and so cannot
// be unchecked by the user.
bool CMOXRepoTreeModel::IsIncludedByCachedTemplate(const CMOXRepoTreeModelItem* item) const {
    if (!m_cachedTemplate || !item || !item->GetRepository()) return false;
    // An unknown id (0xFFFFFFFF) tells nothing: the path decides.
    const uint32_t id = item->GetRepository()->m_archiveID;
    return (id != kNoArchiveID && m_cachedTemplate->IsArchiveIDInIncludedList(id)) ||
           m_cachedTemplate->IsPathInIncludedList(item->GetRepository()->m_repositoryPath);
}

QVariant CMOXRepoTreeModel::data(const QModelIndex& index, int role) const {
    const CMOXRepoTreeModelItem* item = ItemFor(index);
    if (!item) return QVariant();
    // Qt's views call this while painting, and an exception must not pass through Qt's code, so a
    // failure shows as an empty value.
    try {
        if (role == Qt::CheckStateRole) {
            if (!m_checkboxesEnabled || IsIncludedByCachedTemplate(item)) return QVariant();
        }
        return item->data(role, m_checkboxesEnabled);
    } catch (...) {
        return QVariant();
    }
}

bool CMOXRepoTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    CMOXRepoTreeModelItem* item = ItemFor(index);
    if (!m_checkboxesEnabled || !item || index.column() != 0 || role != Qt::CheckStateRole)
        return QAbstractItemModel::setData(index, value, role);
    // Only Qt::Checked counts; a partial check is taken as unchecked.
    bool checked = value.toInt() == Qt::Checked;
    // A repository in the cached template's included list cannot be unchecked: the request is
    // turned back into a check. If it was checked already, nothing changes and no signal is sent,
    // yet the result is still true.
    if (!checked && m_cachedTemplate && item->GetRepository() &&
        IsListed(m_cachedTemplate->m_included, item->GetRepository()->m_repositoryPath))
        checked = true;
    if (checked != item->IsChecked()) {
        item->SetChecked(checked);
        emit signalCheckChanged();
        // The check decides whether the nodes below have a checkbox and which icon they get, so
        // they must be redrawn too.
        childrenChanged(index);
    }
    return true;
}

QVariant CMOXRepoTreeModel::headerData(int, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return QStringLiteral("Repositories");
    return QVariant();
}

// The order matters: mimeData() and dropMimeData() take the private format by its position, at(1).
QStringList CMOXRepoTreeModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list"),
            QStringLiteral("application/tavrinmoxfilelistCZQREQUEST_PROTOCOL_VERSION_clientMOXGUI")};
}

// Only the first index is packed, whatever the size of the selection. The caller owns the result.
QMimeData* CMOXRepoTreeModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty()) return nullptr;
    const CMOXRepoTreeModelItem* item = ItemFor(indexes.first());
    if (!item || !item->GetRepository()) return nullptr;
    CMOXFileList list(IsCaseSensitiveMainline());
    // The node keeps its own repository object; the list gets a clone.
    list.AddMOXFileListObjToList(item->GetRepository()->Clone(), false, false);
    const CMOXBranch* branch = item->GetMyMOXBranch();
    CZQReqBuffer buffer(4096, 4096);
    list.WriteToReqBuffer(buffer);
    // The branch name follows the file list, and a reader has to take them in that order. It is
    // written even without a branch, as an empty string, so the layout stays the same.
    buffer.AddDetail(branch ? branch->m_name : CZQString());
    auto* data = new QMimeData;
    // The buffer's header is skipped and only the details are stored. QByteArray copies the bytes,
    // so the data outlives the local buffer.
    data->setData(mimeTypes().at(1),
                  QByteArray(reinterpret_cast<const char*>(buffer.GetData()) + CZQReqBuffer::kHeaderSize,
                             static_cast<int>(buffer.GetDetailLength())));
    return data;
}

// Leaves the tree unchanged: the data goes out with the signal and the receiver does the work. The
// drop position is not passed on.
bool CMOXRepoTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int, const QModelIndex&) {
    if (!data || (!data->hasUrls() && !data->hasFormat(mimeTypes().at(1)))) return false;
    if (action == Qt::LinkAction) return false;
    // Counts as handled, but without sending the signal.
    if (action == Qt::IgnoreAction) return true;
    emit signalDroppedData(data);
    return true;
}

Qt::DropActions CMOXRepoTreeModel::supportedDropActions() const {
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

Qt::ItemFlags CMOXRepoTreeModel::flags(const QModelIndex& index) const {
    // The empty area of the view has an invalid index, and this lets it take drops as well.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

// The swap stands between the two reset calls because all existing indexes point at nodes of the
// old tree; the reset makes views drop them. The old root is not deleted here.
void CMOXRepoTreeModel::RootRepositoryChanged(CMOXRepoTreeTopmostModelItem* root) {
    beginResetModel();
    m_root = root;
    endResetModel();
}

// Takes over the branch item's present topmost node if it was replaced. The old root is read to
// get there, so it must still be alive at this call.
void CMOXRepoTreeModel::ResetModel() {
    if (!m_root || !m_root->GetBranchModelItem()) return;
    CMOXRepoTreeTopmostModelItem* now = m_root->GetBranchModelItem()->GetTopmostRepoTreeModelItem();
    if (now != m_root) RootRepositoryChanged(now);
}

void CMOXRepoTreeModel::InvalidateRepoTree() {
    // Only the root's stamp is cleared and nothing is fetched here. That is enough, since
    // IsCacheOutdated() tests the node it is called on first.
    if (m_root) m_root->SetLastUpdate(CVRDateTime(), false);
}

const CMOXFileListObj* CMOXRepoTreeModel::GetTopmostRepository() const {
    return m_root ? m_root->GetRepository() : nullptr;
}

int CMOXRepoTreeModel::GetTopmostRepositoryChildCount() const { return m_root ? m_root->childCount() : 0; }

bool CMOXRepoTreeModel::IsCaseSensitiveMainline() const { return m_root && m_root->IsCaseSensitiveMainline(); }

bool CMOXRepoTreeModel::SamePath(const CZQString& a, const CZQString& b) const {
    // Compare() takes an ignore-case flag, hence the negation.
    return a.Compare(b, !IsCaseSensitiveMainline()) == 0;
}

QModelIndex CMOXRepoTreeModel::IndexForItem(CMOXRepoTreeModelItem* item) const {
    // A node from another tree, or one left from an earlier root, gets no index.
    if (!item || !m_root || (item != m_root && !item->IsItemMyAncestorRepo(m_root))) return QModelIndex();
    return createIndex(item == m_root ? 0 : item->row(), 0, item);
}

// Fetches only if the flag promises children and none are there, so repeated searches do not load
// the same list again. The index is that of the item itself.
void CMOXRepoTreeModel::LoadChildren(CMOXRepoTreeModelItem* item, const QModelIndex& index) {
    if (item && item->childCount() == 0 && item->hasChildren() && m_controller)
        m_controller->FetchRepoSubTree(item, index, this);
}

QModelIndex CMOXRepoTreeModel::FindPathBelow(const QModelIndex& parent, const CZQString& path) {
    CMOXRepoTreeModelItem* item = ItemFor(parent);
    if (!item) return QModelIndex();
    // Must come before the loop, which sees only the children present when this call returns.
    LoadChildren(item, parent);
    const bool ignoreCase = !IsCaseSensitiveMainline();
    for (int row = 0; row < item->childCount(); ++row) {
        CMOXRepoTreeModelItem* child = item->child(row);
        if (!child->GetRepository()) continue;
        const CZQString& childPath = child->GetRepository()->m_repositoryPath;
        const QModelIndex at = index(row, 0, parent);
        if (SamePath(childPath, path)) return at;
        // Only a child whose path begins the wanted one can lead to it, which spares fetching the
        // other subtrees. Looking for "a/b/c" enters "a/b" but not "a/d". If a matching child
        // leads nowhere, the loop goes on with its siblings.
        if (child->hasChildren() && path.BeginsWith(childPath, ignoreCase)) {
            const QModelIndex found = FindPathBelow(at, path);
            if (found.isValid()) return found;
        }
    }
    return QModelIndex();
}

QModelIndex CMOXRepoTreeModel::FindModelIndexForProjectPath(const CZQString& path) {
    if (path.IsEmpty() || !m_root) return QModelIndex();
    const QModelIndex top = index(0, 0);
    if (m_root->GetRepository() && SamePath(m_root->GetRepository()->m_repositoryPath, path)) return top;
    return FindPathBelow(top, path);
}

// An id says nothing about its place, so no subtree can be ruled out. The search goes depth first
// and may make the controller fetch the whole tree before it gives up.
QModelIndex CMOXRepoTreeModel::FindIDBelow(const QModelIndex& parent, uint32_t archiveID) {
    CMOXRepoTreeModelItem* item = ItemFor(parent);
    if (!item) return QModelIndex();
    LoadChildren(item, parent);
    for (int row = 0; row < item->childCount(); ++row) {
        CMOXRepoTreeModelItem* child = item->child(row);
        const QModelIndex at = index(row, 0, parent);
        if (child->GetRepository() && child->GetRepository()->m_archiveID == archiveID) return at;
        if (child->hasChildren()) {
            const QModelIndex found = FindIDBelow(at, archiveID);
            if (found.isValid()) return found;
        }
    }
    return QModelIndex();
}

QModelIndex CMOXRepoTreeModel::FindModelIndexForRepoArchiveID(uint32_t archiveID) {
    if (!m_root) return QModelIndex();
    const QModelIndex top = index(0, 0);
    if (m_root->GetRepository() && m_root->GetRepository()->m_archiveID == archiveID) return top;
    return FindIDBelow(top, archiveID);
}

bool CMOXRepoTreeModel::IsCheckboxVisible(const CMOXRepoTreeModelItem* item) const {
    if (!m_checkboxesEnabled) return false;
    if (!item || !m_cachedTemplate) return true;
    return !IsIncludedByCachedTemplate(item);
}

// Tries the path first, as that loads far less of the tree, but a known id has the last word. If
// the path leads to id 9 and the entry says 7, the result is the place of 7, or an invalid index
// if 7 is not found. With an unknown id the path alone decides.
QModelIndex CMOXRepoTreeModel::FindTemplateEntry(const CZQString& path, uint32_t archiveID) {
    QModelIndex found = path.IsEmpty() ? QModelIndex() : FindModelIndexForProjectPath(path);
    if (archiveID != kNoArchiveID) {
        const CMOXRepoTreeModelItem* item = ItemFor(found);
        if (!item || !item->GetRepository() || item->GetRepository()->m_archiveID != archiveID)
            found = FindModelIndexForRepoArchiveID(archiveID);
    }
    return found;
}

void CMOXRepoTreeModel::SetTemplatedRepositories(const CMOXBranchTemplate* branchTemplate, bool keepCopy) {
    if (!m_root) return;
    // Old checks have to go first, as they would otherwise mix with those of the new template.
    ClearAllChecksAndMarks();
    if (!branchTemplate || branchTemplate->m_included.GetCount() == 0) return;
    // The searches can load children and so change the model between finding an index and using
    // it; persistent indexes are kept up to date through that.
    QList<QPersistentModelIndex> changed;
    for (uint32_t at = 1; at <= branchTemplate->m_included.GetCount(); ++at) {
        uint32_t id = kNoArchiveID;
        CZQString path;
        branchTemplate->m_included.GetEntryAt(at, &id, path);
        const QModelIndex found = FindTemplateEntry(path, id);
        if (CMOXRepoTreeModelItem* item = ItemFor(found)) {
            item->SetChecked(true);
            changed.append(found);
        }
    }
    // Must run after the included list: an excluded entry is taken only if an ancestor is checked
    // by now, which is what the missing checkbox tells. An exclusion outside all included
    // repositories is passed over.
    for (uint32_t at = 1; at <= branchTemplate->m_excluded.GetCount(); ++at) {
        uint32_t id = kNoArchiveID;
        CZQString path;
        branchTemplate->m_excluded.GetEntryAt(at, &id, path);
        if (CMOXRepoTreeModelItem* item = ItemFor(FindTemplateEntry(path, id)))
            if (!item->hasCheckbox()) item->SetMarkedRecursively(true);
    }
    // Sent only after both lists are applied, so views do not read a half-set tree.
    for (const QPersistentModelIndex& at : changed) childrenChanged(at);
    // A kept copy makes the included repositories fixed in setData() and hides their checkboxes.
    // Without keepCopy, an earlier copy is dropped.
    m_cachedTemplate.reset(keepCopy ? branchTemplate->Clone() : nullptr);
}

// Overwrites whatever the template held, its name and id included, so a caller that needs those
// must set them afterwards.
void CMOXRepoTreeModel::GetTemplatedRepositories(CMOXBranchTemplate* branchTemplate) const {
    if (!branchTemplate) return;
    branchTemplate->m_name = CZQString();
    branchTemplate->m_id = kNoArchiveID;
    branchTemplate->m_caseSensitive = false;
    // The walk only adds paths, so entries left from before would stay in the result.
    branchTemplate->m_included.ClearEntries();
    branchTemplate->m_excluded.ClearEntries();
    if (m_root) m_root->GetTemplatedRepositories(branchTemplate);
}

void CMOXRepoTreeModel::ClearAllChecksAndMarks() {
    if (m_root) m_root->ClearAllChecksAndMarks();
}

void CMOXRepoTreeModel::RemoveIncludedTemplateRepository(uint32_t archiveID) {
    if (!m_cachedTemplate || archiveID == kNoArchiveID) return;
    const uint32_t at = m_cachedTemplate->m_included.FindIndexOfData(archiveID);
    // Entries count from 1, and an index of 0 means not found.
    if (at != 0) m_cachedTemplate->m_included.RemoveEntryAt(at);
}

// Removes by id and by path, since IsIncludedByCachedTemplate() accepts either and one left behind
// would keep the checkbox hidden.
void CMOXRepoTreeModel::RemoveIncludedTemplateRepository(const CMOXFileListObj& repository) {
    if (!m_cachedTemplate) return;
    RemoveIncludedTemplateRepository(repository.m_archiveID);
    m_cachedTemplate->RemoveIncludedPath(repository.m_repositoryPath);
}

// Takes ownership of the template and deletes the one held before; null just drops it.
void CMOXRepoTreeModel::SetCachedTemplate(CMOXBranchTemplate* branchTemplate) { m_cachedTemplate.reset(branchTemplate); }

// Reports the row and all loaded rows below it, as their checkboxes and icons depend on the checks
// above them. It fetches nothing.
void CMOXRepoTreeModel::childrenChanged(const QModelIndex& at) {
    if (!at.isValid()) return;
    emit dataChanged(at, at);
    for (int row = 0; row < rowCount(at); ++row) childrenChanged(index(row, 0, at));
}
