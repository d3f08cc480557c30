/*
 * Presents mainlines and their branches as a one-column Qt tree, where each item owns a clone of
 * its branch record, its child items and optionally a repository tree. An invisible root, m_root,
 * holds the mainlines; it is null until InitializeStructure builds it from the lists cached
 * beforehand, and again after EmptyModel. Later server answers are first turned into detached
 * items by UpdateBranchModel or RefreshMainlineModelItem, and change the tree only when
 * ProcessModelInserts and ProcessModelUpdates apply them. Lookups that return a CMOXBranch pointer
 * hand out clones that the caller must delete.
 */
#include "gui/models/CMOXBranchTreeModel.h"

#include <QApplication>
#include <QPalette>
#include <functional>
#include <memory>

#include "comms/MOXBrowseBundles.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/ZQShownName.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "records/CMOXFileListObj.h"
#include <QThreadPool>
#include "records/CMOXBranch.h"

// The suffix of a mainline in no special state; GetTextForBranch swaps it for another when a flag
// calls for it.
const char g_cpszMainlineBranchDescriptor[] = " (mainline)";

namespace {

// A mainline shows the error icon for format and conflict flags as well as for cache trouble. A
// pending cache load counts here too.
constexpr uint32_t kMainlineErrorMask = CMOXBranch::kFlagOldDatabaseFormat | CMOXBranch::kFlagCacheLoadError |
                                        CMOXBranch::kFlagCacheLoadPending | CMOXBranch::kFlagCustomFieldConflicts |
                                        CMOXBranch::kFlagWorkflowConflicts | CMOXBranch::kFlagNonRDBMSFormat;
// Other branches react to the two cache flags alone, so a workflow conflict flag on a baseline
// leaves its icon unchanged.
constexpr uint32_t kBranchErrorMask = CMOXBranch::kFlagCacheLoadError | CMOXBranch::kFlagCacheLoadPending;

enum BranchKind { kMainlineKind, kBaselineKind, kSnapshotKind, kWorkspaceKind };

BranchKind KindOf(const CMOXBranch& branch) {
    // This test comes before the type tests, so the mainline record is a mainline whatever its
    // m_type says. Types other than 0 and 2 end up as baselines.
    if (CMOXBranchTreeModelItem::IsMainlineRecord(branch)) return kMainlineKind;
    if (branch.m_type == 0) return kWorkspaceKind;
    if (branch.m_type == 2) return kSnapshotKind;
    return kBaselineKind;
}

// The shared pixmap of the branch's row, and for the plain rows the resource
// whose icon is built from the file.
QPixmap* PixmapFor(const CMOXBranch& branch, const char** plainResource) {
    const uint32_t flags = branch.m_flags;
    const bool inactive = (flags & CMOXBranch::kFlagInactive) != 0;
    const bool removed = branch.IsMarkedForDeletion();
    const bool frozen = (flags & CMOXBranch::kFlagFrozen) != 0;
    // The flag alone is not enough. Until the index state is complete, the row keeps the icon it
    // would have without indexing.
    const bool indexing = (flags & CMOXBranch::kFlagIndexingOn) != 0 &&
                          branch.m_indexInfo.m_indexState == CMOXBranchIndexInfo::kIndexStateComplete;
    *plainResource = nullptr;
    // Within each kind the first matching state wins: error, inactive, removed, then frozen and
    // indexing where the kind has them. A mainline that is both inactive and frozen shows the
    // inactive icon.
    switch (KindOf(branch)) {
        case kMainlineKind:
            if (flags & kMainlineErrorMask) return g_ppixmapMainlineError;
            if (inactive) return g_ppixmapBranchInactiveMainline;
            // Mainlines share the deleted icon of baselines, and both kinds also share the icon
            // for frozen with indexing.
            if (removed) return g_ppixmapBranchDeletedBaseline;
            if (frozen && indexing) return g_ppixmapBranchFrozenIndexingOn;
            if (frozen) return g_ppixmapBranchMainlineFrozen;
            if (indexing) return g_ppixmapBranchMainlineIndexingOn;
            *plainResource = ":/branchmainline";
            return g_ppixmapBranchMainline;
        case kBaselineKind:
            if (flags & kBranchErrorMask) return g_ppixmapBranchError;
            if (inactive) return g_ppixmapBranchInactiveBaseline;
            if (removed) return g_ppixmapBranchDeletedBaseline;
            if (frozen && indexing) return g_ppixmapBranchFrozenIndexingOn;
            if (frozen) return g_ppixmapBranchBaselineFrozen;
            if (indexing) return g_ppixmapBranchBaselineIndexingOn;
            *plainResource = ":/branch";
            return g_ppixmapBranch;
        case kSnapshotKind:
            if (flags & kBranchErrorMask) return g_ppixmapBranchError;
            if (inactive) return g_ppixmapBranchInactiveSnapshot;
            // Frozen and indexing are not looked at for snapshots, so those flags leave the plain
            // icon in place.
            if (removed) return g_ppixmapBranchDeletedSnapshot;
            *plainResource = ":/branchsnapshot";
            return g_ppixmapBranchSnapshot;
        case kWorkspaceKind:
            break;
    }
    // Workspaces are handled after the switch, which gives the function a return value on every
    // path. Indexing does not affect their icon.
    if (flags & kBranchErrorMask) return g_ppixmapBranchError;
    if (inactive) return g_ppixmapBranchInactiveWorkspace;
    if (removed) return g_ppixmapBranchDeletedWorkspace;
    if (frozen) return g_ppixmapBranchWorkSpaceFrozen;
    *plainResource = ":/branchworkspace";
    return g_ppixmapBranchWorkspace;
}

// A repository path that is the mainline or continues it with "/".
bool PathIsInMainline(const CZQString& path, const CZQString& mainline) {
    // The character after the prefix decides. For mainline "Main", "Main/src" belongs to it, but
    // "Main2/src" does not, because "2" follows the prefix.
    const uint32_t length = mainline.GetLength();
    if (path.GetLength() < length || path.Left(int(length)) != mainline) return false;
    // The length test comes first, so the character is read only when the path is longer than the
    // mainline.
    return path.GetLength() == length || path[int(length)] == '/';
}

// The mainline condition of the id lookup, at every level.
bool BelongsToMainline(const CMOXBranch& branch, const CZQString& mainline) {
    // A record without a root path can be recognised only by its own name, as with the one
    // AddNewMainlineToCache creates.
    if (branch.m_rootRepositoryPath.IsEmpty()) return branch.m_name == mainline;
    return PathIsInMainline(branch.m_rootRepositoryPath, mainline);
}

// Lets the lookups accept either a mainline name or a repository path, by reducing both to the
// root that records are compared with.
CZQString MainlineOf(const CZQString& mainlineOrPath) {
    CZQString root;
    GetRootFromRepoPath(mainlineOrPath, root);
    return root;
}

// Depth-first below item (item itself excluded): the first item for which
// match holds. Items without a record are skipped with their subtrees.
template <typename Match>
CMOXBranchTreeModelItem* FindBelow(CMOXBranchTreeModelItem* item, const Match& match) {
    for (int row = 0; row < item->childCount(); ++row) {
        CMOXBranchTreeModelItem* child = item->child(row);
        // Because of this test, match may dereference the item's record without checking it.
        if (!child || !child->GetBranch()) continue;
        // A parent is tested before its descendants, so the item nearest the top of a subtree wins
        // when several on one path match.
        if (match(*child)) return child;
        if (CMOXBranchTreeModelItem* found = FindBelow(child, match)) return found;
    }
    return nullptr;
}

}  // namespace

// The record is cloned, so the caller's list may be freed afterwards. The parent is only
// remembered: the item joins the parent's children through a separate AppendChild.
CMOXBranchTreeModelItem::CMOXBranchTreeModelItem(CMOXBranchTreeModelItem* parent, const CMOXBranch* branch)
    : m_parent(parent), m_branch(branch ? branch->Clone() : nullptr) {}

// The parent's child list is not touched here. An item that is in a tree must therefore be taken
// out of its parent before it is deleted, or the parent would keep a dangling pointer.
CMOXBranchTreeModelItem::~CMOXBranchTreeModelItem() {
    delete m_branch;
    delete m_topmostRepo;
    DeleteChildren();
}

// Each child leaves the list before its destructor runs, so the list never holds a freed item.
void CMOXBranchTreeModelItem::DeleteChildren() {
    while (!m_children.isEmpty()) delete m_children.takeLast();
}

// Passes the question up the parents; an item without a parent answers with an empty string.
CZQString CMOXBranchTreeModelItem::GetMainlineUUID() const {
    return m_parent ? m_parent->GetMainlineUUID() : CZQString();
}

// Out-of-range rows give null, which lets index() pass on whatever row a view asks for.
CMOXBranchTreeModelItem* CMOXBranchTreeModelItem::child(int row) const {
    return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
}

// Searches the parent's list, so the cost grows with the number of siblings. An item without a
// parent gives 0, and one its parent does not list gives -1.
int CMOXBranchTreeModelItem::row() const {
    return m_parent ? int(m_parent->m_children.indexOf(const_cast<CMOXBranchTreeModelItem*>(this))) : 0;
}

// Moves the contents of source into this item and leaves source an empty shell for the caller to
// delete. The item keeps its address, so pointers and indexes that name it remain valid, but its
// former children, record and repository tree are freed.
void CMOXBranchTreeModelItem::CopyFrom(CMOXBranchTreeModelItem* source) {
    if (!source) return;
    m_parent = source->m_parent;
    DeleteChildren();
    m_children = source->m_children;
    // Cleared so that deleting source does not delete the children that now belong here. The
    // record and repository pointers are nulled below for the same reason.
    source->m_children.clear();
    // The moved children still point at source, and parent() and row() would follow that pointer
    // after source is gone.
    for (CMOXBranchTreeModelItem* child : m_children) child->m_parent = this;
    delete m_branch;
    m_branch = source->m_branch;
    source->m_branch = nullptr;
    delete m_topmostRepo;
    m_topmostRepo = source->m_topmostRepo;
    source->m_topmostRepo = nullptr;
    m_lastUpdate = source->m_lastUpdate;
    m_isMainline = source->m_isMainline;
}

bool CMOXBranchTreeModelItem::IsMainlineRecord(const CMOXBranch& branch) {
    // Both conditions are needed: a record with the mainline id that also names a parent branch is
    // not treated as a mainline.
    return branch.m_parentBranchID == CMOXBranch::kNoBranchID &&
           branch.GetDBRecordID() == CMOXBranch::kMainlineRecordID;
}

QVariant CMOXBranchTreeModelItem::data(int role) const {
    // Answered before the record test, so an item without a record can still be reached from its
    // index. Readers must cast the pointer back to CMOXBranchTreeModelItem.
    if (role == Qt::UserRole) return QVariant::fromValue(static_cast<void*>(const_cast<CMOXBranchTreeModelItem*>(this)));
    if (!m_branch) return QVariant();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::ToolTipRole:
            return ToQString(CMOXBranchTreeModel::GetTextForBranch(*m_branch));
        case Qt::DecorationRole:
            return CMOXBranchTreeModel::GetIconForBranch(*m_branch);
        case Qt::ForegroundRole:
            return CMOXBranchTreeModel::GetTextColorForBranch(*m_branch);
        case Qt::UserRole + 1:
            // This is the item's own record, not a copy. It is valid only as long as the item
            // keeps it; GetMOXBranchForIndex clones it for callers.
            return QVariant::fromValue(static_cast<void*>(m_branch));
        default:
            return QVariant();
    }
}

CZQString CMOXBranchTreeModelItem::GetMainlineOfRecord(const CMOXBranch& branch) {
    // The mainline's own record carries the mainline name directly, while other records yield it
    // through the root of their path.
    if (branch.GetDBRecordID() == CMOXBranch::kMainlineRecordID) return branch.m_name;
    return MainlineOf(branch.m_rootRepositoryPath);
}

bool CMOXBranchTreeModelItem::IsSameBranch(const CMOXBranch& a, const CMOXBranch& b) {
    // The id alone cannot tell branches apart, because every mainline record has the same one. The
    // mainline name completes the identity.
    return a.GetDBRecordID() == b.GetDBRecordID() && a.m_type == b.m_type &&
           GetMainlineOfRecord(a) == GetMainlineOfRecord(b);
}

bool CMOXBranchTreeModelItem::NeedToShowItem(bool showHidden, bool hideSnapshots, bool hideInactive,
                                             bool hideFrozen, const CMOXBranch* selected) const {
    // An item without a record, such as the root, has nothing to filter by.
    if (!m_branch) return true;
    const uint32_t flags = m_branch->m_flags;
    // All the conditions must hold for the item to show on its own account. A restricted branch
    // fails whatever options are set.
    if ((showHidden || !(flags & CMOXBranch::kFlagHidden)) && (!hideSnapshots || m_branch->m_type != 2) &&
        (!hideInactive || !(flags & CMOXBranch::kFlagInactive)) && (!hideFrozen || !(flags & CMOXBranch::kFlagFrozen)) &&
        !(flags & CMOXBranch::kFlagRestricted))
        return true;
    // A filtered-out item still shows when it leads to something that must be visible. If hidden
    // branch A has the selected hidden branch B as its child, A shows because of the match, and
    // the mainline above A shows through the recursion.
    for (const CMOXBranchTreeModelItem* child : m_children) {
        if (selected && child->m_branch && IsSameBranch(*child->m_branch, *selected)) return true;
        if (child->NeedToShowItem(showHidden, hideSnapshots, hideInactive, hideFrozen, selected)) return true;
    }
    return false;
}

CMOXBranchTreeMainlineModelItem::CMOXBranchTreeMainlineModelItem(CMOXBranchTreeModelItem* parent,
                                                                 const CMOXBranch* branch, const CZQString& uuid)
    : CMOXBranchTreeModelItem(parent, branch), m_mainlineUUID(uuid) {
    // The flag tells lookups that a base pointer may be cast to the mainline class. The root has
    // it as well, although it has no record.
    m_isMainline = true;
}

// The manager is borrowed and may be null, so methods test it before use.
CMOXBranchTreeModel::CMOXBranchTreeModel(CMOXBranchRepoFileModelManager* manager, QObject* parent)
    : QAbstractItemModel(parent), m_manager(manager) {}

CMOXBranchTreeModel::~CMOXBranchTreeModel() {
    // Covers lists that were handed over but never built into a tree.
    FreeCachedObjects();
    delete m_root;
}

CMOXBranchTreeModelItem* CMOXBranchTreeModel::ItemFor(const QModelIndex& index) const {
    // An index of another model, such as a proxy, carries a different internal pointer, and
    // casting that one would yield a bad item.
    if (!index.isValid() || index.model() != this) return nullptr;
    return static_cast<CMOXBranchTreeModelItem*>(index.internalPointer());
}

QModelIndex CMOXBranchTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() && parent.model() != this) return QModelIndex();
    // An invalid parent stands for the invisible root, so its children are the top rows. Before
    // the tree is built there is no root and no index is made.
    CMOXBranchTreeModelItem* parentItem = parent.isValid() ? ItemFor(parent) : m_root;
    if (!parentItem || column != 0) return QModelIndex();
    CMOXBranchTreeModelItem* child = parentItem->child(row);
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex CMOXBranchTreeModel::parent(const QModelIndex& index) const {
    CMOXBranchTreeModelItem* item = ItemFor(index);
    if (!item) return QModelIndex();
    CMOXBranchTreeModelItem* parentItem = item->GetParent();
    // Mainlines hang below m_root, which has no index of its own, so they report an invalid parent
    // as Qt expects of top-level rows.
    if (!parentItem || parentItem == m_root) return QModelIndex();
    return createIndex(parentItem->row(), 0, parentItem);
}

int CMOXBranchTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return m_root ? m_root->childCount() : 0;
    CMOXBranchTreeModelItem* item = ItemFor(parent);
    return item ? item->childCount() : 0;
}

int CMOXBranchTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool CMOXBranchTreeModel::hasChildren(const QModelIndex& parent) const {
    // The top level claims children even while it is empty or not yet built; rowCount gives the
    // true number.
    if (!parent.isValid()) return true;
    CMOXBranchTreeModelItem* item = ItemFor(parent);
    return item && item->childCount() > 0;
}

QVariant CMOXBranchTreeModel::data(const QModelIndex& index, int role) const {
    CMOXBranchTreeModelItem* item = ItemFor(index);
    return item ? item->data(role) : QVariant();
}

QVariant CMOXBranchTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) return QStringLiteral("Branches");
    return QVariant();
}

QStringList CMOXBranchTreeModel::mimeTypes() const { return QStringList(); }

Qt::DropActions CMOXBranchTreeModel::supportedDropActions() const { return Qt::IgnoreAction; }

bool CMOXBranchTreeModel::removeRows(int row, int count, const QModelIndex& parent) {
    CMOXBranchTreeModelItem* item = ItemFor(parent);
    // An invalid parent yields no item, so mainlines cannot be removed this way;
    // RemoveDeletedMainlinesFromCache does that.
    if (!item || count <= 0 || row < 0 || row + count > item->childCount()) return false;
    // Qt wants the last row inclusive: row 2 with count 3 announces rows 2 to 4.
    beginRemoveRows(parent, row, row + count - 1);
    // Runs from the highest row down, so taking one child does not shift those still to be
    // removed.
    for (int at = row + count - 1; at >= row; --at) delete item->TakeChild(at);
    endRemoveRows();
    return true;
}

Qt::ItemFlags CMOXBranchTreeModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsDropEnabled;
}

QIcon CMOXBranchTreeModel::GetIconForBranch(const CMOXBranch& branch) {
    const char* plainResource = nullptr;
    QPixmap* pixmap = PixmapFor(branch, &plainResource);
    // Plain rows get their icon from the resource file; rows in a special state use the shared
    // pixmap, and a null pixmap gives an empty icon.
    if (plainResource) return QIcon(QString::fromLatin1(plainResource));
    return pixmap ? QIcon(*pixmap) : QIcon();
}

QPixmap CMOXBranchTreeModel::GetPixmapForBranch(const CMOXBranch& branch) {
    const char* plainResource = nullptr;
    QPixmap* pixmap = PixmapFor(branch, &plainResource);
    // The resource name is not needed here, because PixmapFor returns a pixmap for plain rows too.
    return pixmap ? *pixmap : QPixmap();
}

QColor CMOXBranchTreeModel::GetTextColorForBranch(const CMOXBranch& branch) {
    if (branch.m_flags & CMOXBranch::kFlagHidden) return QColor(Qt::gray);
    // The palette is read at each call, so the colour follows a change of the application's
    // palette.
    return QApplication::palette().color(QPalette::WindowText);
}

CZQString CMOXBranchTreeModel::GetTextForBranch(const CMOXBranch& branch) {
    const uint32_t flags = branch.m_flags;
    const bool loading = (flags & (CMOXBranch::kFlagLoading | CMOXBranch::kFlagCacheLoadPending)) != 0;
    CZQString text;
    if (!CMOXBranchTreeModelItem::IsMainlineRecord(branch)) {
        // Returned before the name is read, so the name of a restricted branch never reaches the
        // view. Its loading state is left out too.
        if (flags & CMOXBranch::kFlagRestricted) return CZQString("<restricted>");
        text = ZQShownName(branch.m_name);
        if (loading) text += " (loading)";
        return text;
    }
    const bool nonRDBMS = (flags & CMOXBranch::kFlagNonRDBMSFormat) != 0;
    const bool oldFormat = (flags & CMOXBranch::kFlagOldDatabaseFormat) != 0;
    // The first matching state in the chain replaces this default, so the order sets the priority.
    // An inactive mainline that is also loading reads " (mainline - inactive)", and the test for
    // both format flags must stand before the tests for one of them.
    const char* suffix = g_cpszMainlineBranchDescriptor;
    if (flags & CMOXBranch::kFlagInactive)
        suffix = " (mainline - inactive)";
    else if (nonRDBMS && oldFormat)
        suffix = " (mainline - old non-RDBMS database)";
    else if (nonRDBMS)
        suffix = " (mainline - non-RDBMS database)";
    else if (oldFormat)
        suffix = " (mainline - old database)";
    else if (flags & CMOXBranch::kFlagCacheLoadError)
        suffix = " (mainline - error loading)";
    else if (loading)
        suffix = " (mainline - loading)";
    else if (flags & CMOXBranch::kFlagCustomFieldConflicts)
        suffix = " (mainline - error loading: custom field conflicts)";
    else if (flags & CMOXBranch::kFlagWorkflowConflicts)
        suffix = " (mainline - error loading: Workflow conflicts)";
    text = ZQShownName(branch.m_name);
    text += suffix;
    return text;
}

// Walks the mainlines in row order and checks each one before its descendants. An empty branch
// name finds nothing.
QModelIndex CMOXBranchTreeModel::FindIndexForBranch(const CZQString& branch, const CZQString& mainlineOrPath) const {
    if (!m_root || branch.IsEmpty()) return QModelIndex();
    const CZQString mainline = MainlineOf(mainlineOrPath);
    for (int row = 0; row < m_root->childCount(); ++row) {
        CMOXBranchTreeModelItem* top = m_root->child(row);
        if (!top || !top->GetBranch()) continue;
        const CMOXBranch& record = *top->GetBranch();
        // A top row matches by root path, or by its own name when it has no root path. This is
        // stricter than the test for the rows below it.
        if (record.m_name.Compare(branch, true) == 0 &&
            (record.m_rootRepositoryPath == mainline ||
             (record.m_rootRepositoryPath.IsEmpty() && record.m_name == mainline)))
            return createIndex(row, 0, top);
        CMOXBranchTreeModelItem* found = FindBelow(top, [&](const CMOXBranchTreeModelItem& item) {
            const CMOXBranch& b = *item.GetBranch();
            // Branches below a mainline may be rooted deeper than the mainline itself, so any path
            // inside it qualifies: with mainline "Main", a root path of "Main/src" is accepted.
            return b.m_name.Compare(branch, true) == 0 && PathIsInMainline(b.m_rootRepositoryPath, mainline);
        });
        if (found) return createIndex(found->row(), 0, found);
    }
    return QModelIndex();
}

CMOXBranch* CMOXBranchTreeModel::FindMOXBranchByName(const CZQString& branch, const CZQString& mainline) const {
    // The result is a clone that the caller must delete, or null when the name is not found.
    return GetMOXBranchForIndex(FindIndexForBranch(branch, mainline));
}

uint32_t CMOXBranchTreeModel::FindBranchIDByName(const CZQString& branch, const CZQString& mainline) const {
    CMOXBranchTreeModelItem* item = ItemFor(FindIndexForBranch(branch, mainline));
    // Reads the id straight from the item, which avoids a clone. All bits set means that no such
    // branch was found.
    return item && item->GetBranch() ? item->GetBranch()->GetDBRecordID() : 0xFFFFFFFFu;
}

CMOXBranch* CMOXBranchTreeModel::FindMOXBranchByID(uint32_t id, const CZQString& mainlineOrPath) const {
    if (!m_root) return nullptr;
    const CZQString mainline = MainlineOf(mainlineOrPath);
    CMOXBranchTreeModelItem* found = FindBelow(m_root, [&](const CMOXBranchTreeModelItem& item) {
        // The id must be paired with the mainline, since mainline records all carry the same id
        // and would otherwise match the first row.
        return item.GetBranch()->GetDBRecordID() == id && BelongsToMainline(*item.GetBranch(), mainline);
    });
    return found ? found->GetBranch()->Clone() : nullptr;
}

CZQString CMOXBranchTreeModel::FindBranchNameByID(uint32_t id, const CZQString& mainline) const {
    // The lookup returns a clone, and the unique_ptr frees it once the name has been copied out.
    std::unique_ptr<CMOXBranch> branch(FindMOXBranchByID(id, mainline));
    return branch ? branch->m_name : CZQString();
}

CZQString CMOXBranchTreeModel::FindMainlineUUIDByName(const CZQString& mainline) const {
    if (!m_root) return CZQString();
    for (int row = 0; row < m_root->childCount(); ++row) {
        CMOXBranchTreeModelItem* top = m_root->child(row);
        if (top && top->IsMainlineItem() && top->GetBranch() && top->GetBranch()->m_name == mainline)
            return top->GetMainlineUUID();
    }
    return CZQString();
}

QModelIndex CMOXBranchTreeModel::FindIndexForMainlineByUUID(const CZQString& uuid) const {
    // An empty id is refused, because a mainline added by AddNewMainlineToCache has an empty one
    // and would match by accident.
    if (!m_root || uuid.IsEmpty()) return QModelIndex();
    for (int row = 0; row < m_root->childCount(); ++row) {
        CMOXBranchTreeModelItem* top = m_root->child(row);
        if (top && top->GetMainlineUUID() == uuid) return createIndex(row, 0, top);
    }
    return QModelIndex();
}

CMOXBranchTreeMainlineModelItem* CMOXBranchTreeModel::FindMainlineModelItemByName(const CZQString& name) const {
    if (!m_root) return nullptr;
    for (int row = 0; row < m_root->childCount(); ++row) {
        CMOXBranchTreeModelItem* top = m_root->child(row);
        if (top && top->IsMainlineItem() && top->GetBranch() &&
            top->GetBranch()->GetDBRecordID() == CMOXBranch::kMainlineRecordID && top->GetBranch()->m_name == name)
            return static_cast<CMOXBranchTreeMainlineModelItem*>(top);
    }
    return nullptr;
}

CMOXBranchTreeModelItem* CMOXBranchTreeModel::FindModelItemForBranch(const CMOXBranch* branch,
                                                                      CMOXBranchTreeModelItem* start) const {
    if (!branch || !m_root) return nullptr;
    // The start item itself is not tested, only what lies below it. Name and root path must both
    // match exactly, so two branches of the same name in different mainlines stay distinct.
    return FindBelow(start ? start : m_root, [&](const CMOXBranchTreeModelItem& item) {
        return item.GetBranch()->m_name == branch->m_name &&
               item.GetBranch()->m_rootRepositoryPath == branch->m_rootRepositoryPath;
    });
}

void CMOXBranchTreeModel::GetMainlineNames(CZQStringList& names) const {
    if (!m_root) return;
    for (int row = 0; row < m_root->childCount(); ++row) {
        CMOXBranchTreeModelItem* top = m_root->child(row);
        if (top && top->GetBranch()) names.AddStringToList(top->GetBranch()->m_name);
    }
}

CMOXBranch* CMOXBranchTreeModel::GetMOXBranchForIndex(const QModelIndex& index) {
    if (!index.isValid() || !index.model()) return nullptr;
    // Goes through the index's own model instead of ItemFor, so it also accepts indexes from a
    // proxy that forwards this role.
    const auto* branch = static_cast<const CMOXBranch*>(index.data(Qt::UserRole + 1).value<void*>());
    return branch ? branch->Clone() : nullptr;
}

void CMOXBranchTreeModel::CacheInitializationTempObjects(CMOXBranchListList* lists, CVRDateTimeList* times) {
    // The model takes ownership of both arguments. A pair that was handed over earlier and not yet
    // built is released first.
    FreeCachedObjects();
    m_cachedLists = lists;
    m_cachedTimes = times;
}

void CMOXBranchTreeModel::FreeCachedObjects() {
    // The contents are freed before the containers, and the pointers are nulled so that a repeated
    // call does nothing.
    if (m_cachedLists) m_cachedLists->EmptyListAndDeleteContents();
    delete m_cachedLists;
    m_cachedLists = nullptr;
    if (m_cachedTimes) m_cachedTimes->EmptyListAndDeleteContents();
    delete m_cachedTimes;
    m_cachedTimes = nullptr;
}

void CMOXBranchTreeModel::BuildRecursiveBranchTree(CMOXBranchTreeModelItem* item, const CMOXBranchList& list,
                                                   const CVRDateTime& time) {
    // The item must have a record, since its id is what selects the children.
    const uint32_t parentID = item->GetBranch()->GetDBRecordID();
    // Starts at 2 because position 1 holds the mainline's own record. Each item scans the whole
    // list, so the work grows with items times records.
    for (uint32_t at = 2; at <= list.GetCount(); ++at) {
        const CMOXBranch* record = list.FetchMOXBranchAt(at);
        if (!record || record->m_parentBranchID != parentID) continue;
        auto* child = new CMOXBranchTreeModelItem(item, record);
        child->SetLastUpdate(time);
        item->AppendChild(child);
    }
    // Recursion starts once the direct children are in place. With A below the mainline and B
    // below A, the first call appends A and the call for A then finds B. A record whose parent is
    // not in the tree is left out.
    for (int row = 0; row < item->childCount(); ++row) BuildRecursiveBranchTree(item->child(row), list, time);
}

CMOXBranchTreeMainlineModelItem* CMOXBranchTreeModel::BuildMainlineItem(const CMOXBranch& record,
                                                                        const CMOXBranchList& list,
                                                                        const CVRDateTime& time) const {
    // The item points at m_root but is not yet among its children, so the view does not see it
    // until a caller adds it.
    auto* item = new CMOXBranchTreeMainlineModelItem(m_root, &record, list.GetMainlineUUID());
    BuildRecursiveBranchTree(item, list, time);
    return item;
}

CMOXBranchTreeMainlineModelItem* CMOXBranchTreeModel::BuildRefreshedMainlineItem(const CMOXBranch& record,
                                                                                 const CMOXBranchList& list,
                                                                                 const CVRDateTime& time) const {
    CMOXBranchTreeMainlineModelItem* item = BuildMainlineItem(record, list, time);
    // BuildMainlineItem stamps only the branches below. The mainline needs its own update time,
    // and the list time is what UpdateBranchModel compares with the next answer.
    item->SetLastUpdate(time);
    item->SetBranchListTime(time);
    return item;
}

// Sorts the answers into new and changed mainlines without touching the tree. The built items
// belong to the caller's containers until the two Process methods take them over.
void CMOXBranchTreeModel::UpdateBranchModel(const std::vector<MOXBranchListAnswer>& answers,
                                            QList<CMOXBranchTreeMainlineModelItem*>* inserts,
                                            MainlineUpdates* updates) {
    if (!inserts || !updates || !m_root) return;
    for (const MOXBranchListAnswer& answer : answers) {
        // An answer without a list changes nothing and does not count as a sign that the server is
        // reachable.
        if (!answer.branches) continue;
        const CMOXBranchList& list = *answer.branches;
        const CVRDateTime& time = answer.time;
        if (const CMOXBranch* record = list.FetchMOXBranchAt(1)) {
            CMOXBranchTreeMainlineModelItem* row = FindMainlineModelItemByName(record->m_name);
            if (!row) {
                // A mainline is rebuilt if the list time differs or was never set. A restricted
                // one is rebuilt even at an equal time, so a change in access can show.
                inserts->append(BuildRefreshedMainlineItem(*record, list, time));
            } else if (row->GetBranchListTime() != time || !row->GetBranchListTime().IsDateTimeSet() ||
                       (row->GetBranch() && (row->GetBranch()->m_flags & CMOXBranch::kFlagRestricted))) {
                // Inserting under an existing key replaces the stored pointer without freeing it,
                // so an item built from an earlier answer is deleted first.
                if (CMOXBranchTreeMainlineModelItem* earlier = updates->value(row)) delete earlier;
                updates->insert(row, BuildRefreshedMainlineItem(*record, list, time));
            }
        }
        // Reported for each answer that brings a list, even if its mainline needed no change.
        if (m_manager) m_manager->ReportServerReachable();
    }
}

// A build replaces every item, so views and proxies still over the old tree
// (a closed window not yet deleted, a host's browser) are told the whole
// model was reset: the indexes they hold name freed items.
void CMOXBranchTreeModel::InitializeStructure() {
    beginResetModel();
    delete m_root;
    // The root uses the mainline class but has neither parent nor record, which is why the lookups
    // test GetBranch on the items they visit.
    m_root = new CMOXBranchTreeMainlineModelItem(nullptr, nullptr, CZQString());
    if (m_cachedLists && m_cachedTimes) {
        for (uint32_t at = 1; at <= m_cachedLists->GetCount(); ++at) {
            CMOXBranchList* list = m_cachedLists->FetchMOXBranchListAt(at);
            if (!list) continue;
            // Lists and times correspond by position. A list without a time gets a default
            // CVRDateTime.
            const CVRDateTime* time = m_cachedTimes->GetDateTimePtr(at);
            const CVRDateTime stamp = time ? *time : CVRDateTime();
            for (uint32_t b = 1; b <= list->GetCount(); ++b) {
                const CMOXBranch* record = list->FetchMOXBranchAt(b);
                // Only the mainline's record starts an item here; BuildMainlineItem collects the
                // other records of the list below it.
                if (!record || record->GetDBRecordID() != CMOXBranch::kMainlineRecordID) continue;
                CMOXBranchTreeMainlineModelItem* item = BuildMainlineItem(*record, *list, stamp);
                item->SetBranchListTime(stamp);
                m_root->AppendChild(item);
            }
            // The items hold clones, so the records can go as soon as this list has been built.
            list->EmptyListAndDeleteContents();
        }
    }
    // Runs even if one of the two was missing and nothing was built, so no half pair waits for the
    // next build.
    FreeCachedObjects();
    endResetModel();
}

void CMOXBranchTreeModel::EmptyModel() {
    beginResetModel();
    FreeCachedObjects();
    delete m_root;
    // Nulled before the reset ends, because views query the model again at that point and must
    // find no rows.
    m_root = nullptr;
    endResetModel();
}

void CMOXBranchTreeModel::ProcessModelInserts(QList<CMOXBranchTreeMainlineModelItem*>* inserts) {
    if (!inserts || inserts->isEmpty() || !m_root) return;
    const int first = m_root->childCount();
    // The last row is inclusive: with 4 mainlines present and 2 to add, rows 4 to 5 are announced.
    beginInsertRows(QModelIndex(), first, first + inserts->size() - 1);
    for (CMOXBranchTreeMainlineModelItem* item : *inserts) {
        // The items were given the root of the time they were built, and InitializeStructure may
        // have replaced it since. From here on the tree owns them, so the caller must clear its
        // list without deleting them.
        item->SetParent(m_root);
        m_root->AppendChild(item);
    }
    endInsertRows();
}

void CMOXBranchTreeModel::ProcessModelUpdates(MainlineUpdates* updates) {
    if (!updates || updates->isEmpty() || !m_root) return;
    for (auto entry = updates->begin(); entry != updates->end(); ++entry) {
        CMOXBranchTreeMainlineModelItem* old = entry.key();
        CMOXBranchTreeMainlineModelItem* fresh = entry.value();
        // The list time and the id belong to the mainline class and are not moved by CopyFrom, so
        // they are carried over separately.
        old->SetBranchListTime(fresh->GetBranchListTime());
        old->SetMainlineUUID(fresh->GetMainlineUUID());
        // The old item stays in its row and takes over the new contents, so the mainline's index
        // keeps naming a live item.
        old->CopyFrom(fresh);
        // Only the emptied shell is freed. The map still holds its address, so the caller must
        // discard the entries and not process them again.
        delete fresh;
    }
}

void CMOXBranchTreeModel::EmitModelDataChanged() {
    // With no rows there is no valid first and last index to report.
    if (!m_root || m_root->childCount() == 0) return;
    // Covers the mainline rows alone; the empty role list tells views that any role may have
    // changed.
    emit dataChanged(index(0, 0), index(m_root->childCount() - 1, 0), QVector<int>());
}

void CMOXBranchTreeModel::RefreshMainlineModelItem(CMOXBranchTreeMainlineModelItem* item, const CMOXBranchList* list,
                                                   const CVRDateTime* time, MainlineUpdates* updates) {
    // Queues a rebuild of one mainline without comparing times, unlike UpdateBranchModel. The tree
    // changes when the updates are processed.
    if (!m_root || !item || !time || !list || !updates || m_root->childCount() == 0) return;
    const CMOXBranch* record = list->FetchMOXBranchAt(1);
    if (!record) return;
    CMOXBranchTreeMainlineModelItem* fresh = BuildRefreshedMainlineItem(*record, *list, *time);
    if (CMOXBranchTreeMainlineModelItem* earlier = updates->value(item)) delete earlier;
    updates->insert(item, fresh);
}

void CMOXBranchTreeModel::RemoveDeletedMainlinesFromCache(const CZQStringList* names) {
    if (!m_root) return;
    // Goes from the last row up, so a removal does not shift the rows still to be visited.
    for (int row = m_root->childCount() - 1; row >= 0; --row) {
        CMOXBranchTreeModelItem* top = m_root->child(row);
        if (!top || !top->IsMainlineItem() || !top->GetBranch() ||
            top->GetBranch()->GetDBRecordID() != CMOXBranch::kMainlineRecordID)
            continue;
        // A null list protects nothing, so every mainline that passes the test above is then
        // removed.
        if (names && names->IsStringInList(top->GetBranch()->m_name, false)) continue;
        beginRemoveRows(QModelIndex(), row, row);
        delete m_root->TakeChild(row);
        endRemoveRows();
    }
}

CMOXBranchTreeMainlineModelItem* CMOXBranchTreeModel::AddNewMainlineToCache(const CZQString& name) {
    if (!m_root) return nullptr;
    // A stand-alone record with just the id and the name; the item clones it, so it may live on
    // the stack.
    CMOXBranch record;
    record.SetDBRecordID(CMOXBranch::kMainlineRecordID);
    record.m_name = name;
    // The id is empty and no list time is set here. UpdateBranchModel fills the row in once an
    // answer arrives whose time differs from the stored one.
    auto* item = new CMOXBranchTreeMainlineModelItem(nullptr, &record, CZQString());
    const int row = m_root->childCount();
    beginInsertRows(QModelIndex(), row, row);
    m_root->AppendChild(item);
    endInsertRows();
    return item;
}

void CMOXBranchTreeModel::SetBranchIsLoading(CMOXBranchTreeModelItem* item, bool loading) {
    if (!item || !item->GetBranch()) return;
    // Changes only the flag that GetTextForBranch turns into the loading text. No signal is sent,
    // so the caller must have the row repainted.
    if (loading)
        item->GetBranch()->m_flags |= CMOXBranch::kFlagLoading;
    else
        item->GetBranch()->m_flags &= ~CMOXBranch::kFlagLoading;
}

void CMOXBranchTreeModel::BuildRepositoryTreeModelForBranch(CMOXBranchTreeModelItem* item, CMOXRepositoryTreeObj* tree,
                                                            const CVRDateTime& time) {
    // Takes ownership at once, so the tree is freed on the early return as well.
    std::unique_ptr<CMOXRepositoryTreeObj> owned(tree);
    if (!item || !tree) return;
    auto* topmost = new CMOXRepoTreeTopmostModelItem(tree->TakeData(), item, m_manager);
    topmost->BuildRecursiveRepoTree(tree, time, true);
    topmost->SetLastUpdate(time, false);
    // The old tree is remembered before the new one is set and destroyed last, so the item never
    // points at a tree that is being freed.
    CMOXRepoTreeTopmostModelItem* old = item->GetTopmostRepoTreeModelItem();
    item->SetTopmostRepoTreeModelItem(topmost);
    item->SetLastUpdate(time);
    // With the pending flag gone, the error icon and the loading text caused by it disappear.
    if (item->GetBranch()) item->GetBranch()->m_flags &= ~CMOXBranch::kFlagCacheLoadPending;
    DestroyRepoTreeModelItem(old);
}

void CMOXBranchTreeModel::DestroyRepoTreeModelItem(CMOXRepoTreeTopmostModelItem* topmost) {
    // The tree is deleted by a pool thread, so a large one does not hold up the caller. Nothing
    // may use it after this call.
    if (topmost) QThreadPool::globalInstance()->start(new CMOXBranchModelDestroyTask(nullptr, nullptr, topmost));
}

void CMOXBranchTreeModel::BuildRepositorySubTreeModel(CMOXRepoTreeModelItem* repoItem,
                                                      CMOXBranchTreeModelItem* branchItem,
                                                      CMOXRepoTreeModel* repoTreeModel, CMOXRepositoryTreeObj* tree,
                                                      const CVRDateTime& time, const QModelIndex& parentIndex) {
    if (!repoItem) return;
    const int count = tree ? static_cast<int>(tree->GetChildCount()) : 0;
    // Qt needs a last row that is not below the first, so an empty tree is not announced. Three
    // children announce rows 0 to 2.
    const bool announce = repoTreeModel && count > 0;
    if (announce) repoTreeModel->BeginInsertRows(parentIndex, 0, count - 1);
    repoItem->BuildRecursiveRepoTree(tree, time, true);
    if (announce) repoTreeModel->EndInsertRows();
    // Stamped after the build, and outside the insert notification, so it happens for an empty
    // tree too.
    repoItem->SetLastUpdate(time, false);
    if (branchItem) branchItem->SetLastUpdate(time);
}

void CMOXBranchTreeModel::UpdateRepoModel(const std::vector<MOXRepositoryTreeAsk>& asks,
                                          std::vector<MOXRepositoryTreeAnswer>& answers) {
    // Asks and answers correspond by position, and the shorter of the two sets the limit.
    for (size_t at = 0; at < asks.size() && at < answers.size(); ++at) {
        // Moves the tree out of the answer, so the answer no longer holds it afterwards.
        std::unique_ptr<CMOXRepositoryTreeObj> tree(std::move(answers[at].tree));
        if (!tree) continue;
        // The name lookup returns a clone, which then serves to find the live item that receives
        // the tree.
        std::unique_ptr<CMOXBranch> record(FindMOXBranchByName(asks[at].branch, asks[at].repository));
        CMOXBranchTreeModelItem* item = record ? FindModelItemForBranch(record.get(), m_root) : nullptr;
        // Ownership is released only when there is an item to take the tree; otherwise the
        // unique_ptr frees it.
        if (item) BuildRepositoryTreeModelForBranch(item, tree.release(), answers[at].time);
    }
}

void CMOXBranchTreeModel::ResetRepositoryTreeRecursive(CMOXBranchTreeModelItem* item, const CVRDateTime& time) {
    if (!item) return;
    for (int row = 0; row < item->childCount(); ++row) {
        CMOXBranchTreeModelItem* below = item->child(row);
        // Branches whose repository tree is not loaded are passed over, but their descendants are
        // still visited. The tree of the starting item itself is left alone.
        if (CMOXRepoTreeTopmostModelItem* topmost = below->GetTopmostRepoTreeModelItem())
            topmost->SetLastUpdate(time, false);
        ResetRepositoryTreeRecursive(below, time);
    }
}

void CMOXBranchTreeModel::RefreshCloakingForAllBranches() {
    // A std::function is used because the lambda calls itself. It captures its own variable by
    // reference, which works as it is not used beyond this method.
    const std::function<void(CMOXBranchTreeModelItem*)> walk = [&walk](CMOXBranchTreeModelItem* item) {
        for (int row = 0; row < item->childCount(); ++row) {
            CMOXBranchTreeModelItem* below = item->child(row);
            if (CMOXRepoTreeTopmostModelItem* topmost = below->GetTopmostRepoTreeModelItem())
                topmost->SetCloakingRecursively();
            walk(below);
        }
    };
    if (m_root) walk(m_root);
}

CMOXRepoTreeModelItem* CMOXBranchTreeModel::FindModelItemForRepo(const CZQString& branch,
                                                                 const CZQString& repositoryPath) const {
    if (!m_manager) return nullptr;
    CZQString mainline;
    GetRootFromRepoPath(repositoryPath, mainline);
    auto* item = static_cast<CMOXBranchTreeModelItem*>(
        FindIndexForBranch(branch, mainline).data(Qt::UserRole).value<void*>());
    if (!item) return nullptr;
    // The repository tree is loaded on first demand. Despite being const, this method can
    // therefore change what the branch item holds.
    if (!item->GetTopmostRepoTreeModelItem()) m_manager->FetchRepositoryForBranch(item, false);
    // The topmost item is read again here, because the fetch may just have set it.
    return m_manager->FindRepoTreeModelItem(item->GetTopmostRepoTreeModelItem(), repositoryPath);
}

std::unique_ptr<CMOXFileListObj> CMOXBranchTreeModel::FindMOXFileObjForRepo(const CZQString& branch,
                                                                            const CZQString& repositoryPath) const {
    const CMOXRepoTreeModelItem* item = FindModelItemForRepo(branch, repositoryPath);
    const CMOXFileListObj* record = item ? item->GetRepository() : nullptr;
    // The caller gets its own copy, which stays valid when the repository tree is replaced. A null
    // result means that the repository or its record was not found.
    return std::unique_ptr<CMOXFileListObj>(record ? record->Clone() : nullptr);
}
