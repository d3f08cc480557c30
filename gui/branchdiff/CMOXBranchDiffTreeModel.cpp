/*
 * Builds and serves the item tree that shows how two branches differ, one row for each result.
 * InitializeStructure walks the result list and hangs each row under the repository that holds it;
 * views then read text, icons and colours through data(), which passes the call on to the item
 * with side 1 or 2. Items own their children but only borrow their rows, which must outlive them.
 * A row's state word is shared: items write into it that differences lie below and that a refresh
 * has matched it. FullRefresh fetches a new list, moves the existing items onto its rows, adds the
 * unmatched ones and only then replaces the old list.
 */
#include "gui/branchdiff/CMOXBranchDiffTreeModel.h"

#include <exception>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/coreqt/CoreRecordsQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

using Row = CMOXBranchDiffResultsObj;
using Item = CMOXBranchDiffTreeModelItem;

// Record flags read here.
constexpr uint32_t kRecordTopLevel = 0x10;
constexpr uint32_t kRecordRemoved = 0x40;
constexpr uint32_t kRecordCheckedOut = 0x100;
// This flag, kRecordMultiple and kRecordMine are read only after kRecordCheckedOut has been found
// set; without it they have no effect on the icon.
constexpr uint32_t kRecordExclusive = 0x200;
constexpr uint32_t kRecordMultiple = 0x400;
constexpr uint32_t kRecordShared = 0x1000;
constexpr uint32_t kRecordPending = 0x4000;
constexpr uint32_t kRecordVirtual = 0x8000;
constexpr uint32_t kRecordUnderVirtualTop = 0x10000;
constexpr uint32_t kRecordMine = 0x20000000;

// Row states that mark a parent as having differences below (moved alone
// does not), and the mask whose value 0x40 alone means "only below".
constexpr uint32_t kMarksParent = Row::kStateChanged | Row::kStateMissing | Row::kStateRenamed | Row::kStateExcluded;
// For example, state 0x40 masks to 0x40 and counts as "only below", while 0x42 masks to 0x42 and
// does not, so such a row keeps the colour of its own state.
constexpr uint32_t kBelowMask = 0x14e;
constexpr int kBelowColour[3] = {245, 245, 235};

// A side other than 2 is taken as side 1. The result may be null, either because there is no row
// or because the row has no record on that side, so callers test it.
const CMOXFileListObj* Record(const Row* row, int side) {
    return row ? (side == 2 ? row->GetItem2() : row->GetItem1()) : nullptr;
}

bool Restricted(const Row* row, int side) {
    return row && (row->m_state & (side == 2 ? Row::kStateNoText2 : Row::kStateNoText1)) != 0;
}

// The order of the tests decides the wording: a changed row can also name renamed and moved, a
// moved row only renamed, and the remaining states stand alone. Changed with both others gives
// "changed, renamed, moved". "identical" is written for side 1 of file rows only, so side 2 stays
// empty there.
QString DifferenceText(const Row& row, int side) {
    const uint32_t s = row.m_state;
    QString text;
    if (s & Row::kStateChanged) {
        text = QStringLiteral("changed");
        if (s & Row::kStateRenamed) text += QStringLiteral(", renamed");
        if (s & Row::kStateMoved) text += QStringLiteral(", moved");
    } else if (s & Row::kStateMoved) {
        text = QStringLiteral("moved");
        if (s & Row::kStateRenamed) text += QStringLiteral(", renamed");
    } else if (s & Row::kStateExcluded) {
        text = QStringLiteral("excluded");
    } else if (s & Row::kStateMissing) {
        text = QStringLiteral("missing");
    } else if (s & Row::kStateRenamed) {
        text = QStringLiteral("renamed");
    } else if (!row.IsRepositoryRow() && side == 1) {
        text = QStringLiteral("identical");
    }
    return text;
}

// The flags add up to an index into g_ppixmapFile. A file checked out exclusively, once, by this
// user gives 1 + 16 = 17; the largest sum is 2 + 32 + 1 + 20 = 55, which stays under the limit of
// 64. An empty slot in the table gives an empty icon.
QIcon FileIcon(const CMOXFileListObj* record) {
    if (!record) return QIcon();
    const uint32_t f = record->m_flags;
    int n = 0;
    if (f & kRecordShared) n += 2;
    if (f & kRecordPending) n += 32;
    if (f & kRecordCheckedOut) {
        if (f & kRecordExclusive) n += 1;
        const bool mine = (f & kRecordMine) != 0, several = (f & kRecordMultiple) != 0;
        n += mine ? (several ? 20 : 16) : (several ? 12 : 4);
    }
    QPixmap* pixmap = n < 64 ? g_ppixmapFile[n] : nullptr;
    return pixmap ? QIcon(*pixmap) : QIcon();
}

// The tests run from the most specific to the plainest, so a virtual top-level repository must be
// caught before the general base case, which would also accept it. A missing record counts as
// having no flags, which lets an excluded row without a record reach the excluded picture.
QIcon RepositoryIcon(const Row& row, const CMOXFileListObj* record, bool expanded) {
    const uint32_t f = record ? record->m_flags : 0;
    QPixmap* pixmap = nullptr;
    if ((f & kRecordTopLevel) && (f & kRecordVirtual)) {
        pixmap = expanded ? g_ppixmapVirtualBaseRepoOpened : g_ppixmapVirtualBaseRepoClosed;
    } else if (f & (kRecordTopLevel | kRecordUnderVirtualTop)) {
        pixmap = expanded ? g_ppixmapBaseRepoOpened : g_ppixmapBaseRepoClosed;
    } else if ((row.m_state & Row::kStateExcluded) && (!record || (f & kRecordVirtual))) {
        pixmap = expanded ? g_ppixmapExcludedRepoOpened : g_ppixmapExcludedRepoClosed;
    } else {
        pixmap = expanded ? g_ppixmapRepoOpened : g_ppixmapRepoClosed;
    }
    return pixmap ? QIcon(*pixmap) : QIcon();
}

// Rounds up to whole kilobytes, so a small file does not show as 0K: 1 byte gives 1, 1024 gives 1,
// 1025 gives 2, and only 0 gives 0. Negative sizes are raised to 0 before the cast, which would
// otherwise turn them into huge unsigned values.
QString SizeText(int64_t bytes) {
    CZQString text;
    text.Commatize((static_cast<uint64_t>(std::max<int64_t>(0, bytes)) + 1023) / 1024);
    return ToQString(text) + QStringLiteral("K");
}

QString TimeText(const CVRDateTime& time) {
    CZQString text;
    time.GetShortDateTimeLocal(text, false, false);
    return ToQString(text);
}

// The address travels as an integer, so a reader must take it out as quintptr, as ItemOf does, and
// cast it back.
QVariant Pointer(const void* p) { return QVariant::fromValue(reinterpret_cast<quintptr>(p)); }

}  // namespace

// ---------------------------------------------------------------- item

Item::CMOXBranchDiffTreeModelItem(Item* parent, Row* row) : m_parent(parent), m_row(row) {
    // m_parent is already set here, so the refresh can mark the ancestors. Adding itself to the
    // parent also hands over ownership: the parent deletes its children, and callers need not keep
    // the pointer that new returned.
    RefreshCachedData();
    if (m_parent) m_parent->appendChild(this);
}

Item::~CMOXBranchDiffTreeModelItem() { clearChildList(); }

Item* Item::child(int i) const { return i >= 0 && i < m_children.size() ? m_children.at(i) : nullptr; }

// The position is searched for on each call, so the cost grows with the number of siblings. An
// item without a parent answers 0.
int Item::row() const { return m_parent ? m_parent->m_children.indexOf(const_cast<Item*>(this)) : 0; }

// The item that was in the slot is not deleted and the new one's parent link is not touched; both
// are left to the caller.
void Item::replaceChild(int i, Item* item) {
    if (i >= 0 && i < m_children.size()) m_children[i] = item;
}

void Item::removeChildAtRow(int i) {
    if (i < 0 || i >= m_children.size()) return;
    delete m_children.takeAt(i);
}

// Deleting a child runs its destructor, which clears that child's own list, so the whole subtree
// goes. The rows are not deleted.
void Item::clearChildList() {
    while (!m_children.isEmpty()) delete m_children.takeLast();
}

bool Item::IsItemMyAncestor(const Item* item) const {
    for (const Item* p = m_parent; p; p = p->m_parent)
        if (p == item) return true;
    return false;
}

// Recomputes what data() hands out from the row. It must run again after the row is replaced,
// since texts, icons and colour are copies made here.
void Item::RefreshCachedData() {
    if (!m_row) {
        m_difference1.clear();
        m_difference2.clear();
        return;
    }
    if (!Restricted(m_row, 1)) m_difference1 = DifferenceText(*m_row, 1);
    if (!Restricted(m_row, 2)) m_difference2 = DifferenceText(*m_row, 2);
    // Only file icons are cached. A repository's icon depends on whether it is expanded, so data()
    // picks it at each request.
    if (!m_row->IsRepositoryRow()) {
        m_icon1 = FileIcon(m_row->GetItem1());
        m_icon2 = FileIcon(m_row->GetItem2());
    }
    const uint32_t s = m_row->m_state;
    // A parent that already carries the mark is skipped, because setting the mark also sets it on
    // all ancestors; this saves a climb for each further differing child.
    if ((s & kMarksParent) && m_parent && m_parent->m_row && !(m_parent->m_row->m_state & kStateDifferencesBelow))
        m_parent->SetHasChildrenWithDifferences(true);
    // The first matching state wins, so a row that is both changed and renamed takes the changed
    // colour. The "differences below" colour comes last and only for a collapsed item, since an
    // expanded one shows the differing children themselves.
    if (s & Row::kStateChanged) {
        SetBackgroundColor(249, 246, 205);
    } else if (s & Row::kStateMoved) {
        SetBackgroundColor(239, 246, 253);
    } else if (s & Row::kStateMissing) {
        SetBackgroundColor(254, 232, 229);
    } else if (s & Row::kStateExcluded) {
        SetBackgroundColor(236, 236, 236);
    } else if (s & Row::kStateRenamed) {
        SetBackgroundColor(229, 247, 227);
    } else if ((s & kStateDifferencesBelow) && !m_expanded) {
        SetBackgroundColor(kBelowColour[0], kBelowColour[1], kBelowColour[2]);
    } else {
        SetBackgroundColor(-1, -1, -1);
    }
}

// Any negative part removes the colour; data() then returns an empty value and the view falls back
// to its own background.
void Item::SetBackgroundColor(int red, int green, int blue) {
    if (red < 0 || green < 0 || blue < 0) {
        m_color.reset();
        return;
    }
    const QColor wanted(red, green, blue);
    if (m_color && *m_color == wanted) return;
    m_color = std::make_unique<QColor>(wanted);
}

// The value is passed on to each ancestor in turn. The climb ends at the root, which has no row
// and returns at once.
void Item::SetHasChildrenWithDifferences(bool value) {
    if (!m_row) return;
    if (value)
        m_row->m_state |= kStateDifferencesBelow;
    else
        m_row->m_state &= ~kStateDifferencesBelow;
    if (m_parent) m_parent->SetHasChildrenWithDifferences(value);
    // A row with a marking state of its own keeps its colour; the rest are coloured when collapsed
    // and left plain when expanded.
    if (value && !(m_row->m_state & kMarksParent)) {
        if (m_expanded)
            SetBackgroundColor(-1, -1, -1);
        else
            SetBackgroundColor(kBelowColour[0], kBelowColour[1], kBelowColour[2]);
    }
}

// Acts only on rows whose sole masked state is "differences below". Rows coloured for a state of
// their own must look the same open or closed.
void Item::ApplyExpandedColour() {
    if (!m_row || (m_row->m_state & kBelowMask) != kStateDifferencesBelow) return;
    if (m_expanded)
        SetBackgroundColor(-1, -1, -1);
    else
        SetBackgroundColor(kBelowColour[0], kBelowColour[1], kBelowColour[2]);
}

void Item::SetExpandedInViews(bool expanded) {
    m_expanded = expanded;
    ApplyExpandedColour();
}

QVariant Item::data(int column, int role, int side) const {
    try {
        // The colour and the item pointer are answered before the row test, so they also work for
        // an item without a row; every later answer reads the row.
        if (role == Qt::BackgroundRole) return m_color ? QVariant(*m_color) : QVariant();
        if (role == CMOXBranchDiffTreeModel::kItemRole) return Pointer(this);
        if (!m_row) return QVariant();
        if (role == CMOXBranchDiffTreeModel::kRowRole) return Pointer(m_row);
        const CMOXFileListObj* record = Record(m_row, side);
        const bool restricted = Restricted(m_row, side);
        if (role == Qt::DecorationRole) {
            if (column != 0) return QVariant();
            if (!m_row->IsRepositoryRow()) return side == 2 ? m_icon2 : m_icon1;
            return RepositoryIcon(*m_row, record, m_expanded);
        }
        // The edit and tooltip roles share the display text; other roles get an empty value.
        if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole) return QVariant();
        const uint32_t s = m_row->m_state;
        switch (column) {
            case 0:
                // Restricted is tested before removed, so a restricted side shows neither the name
                // nor the fact that the record was removed.
                if (restricted) return QStringLiteral("<restricted>");
                if (record && (record->m_flags & kRecordRemoved)) return QStringLiteral("<removed>");
                return ToShownQString(side == 2 ? m_row->m_name2 : m_row->m_name1);
            case 1: {
                const QString& text = GetDifferenceText(side);
                // A collapsed repository adds a hint to its own text, for example "renamed,
                // <differences>", because the differing rows are out of sight. Once expanded it
                // shows its own text alone.
                if (!m_expanded && (s & Row::kStateRepository) && (s & kStateDifferencesBelow))
                    return text.isEmpty() ? QStringLiteral("<differences>") : text + QStringLiteral(", <differences>");
                // A row with none of the difference bits shows an empty cell, whatever text is
                // cached for it.
                if (s & Row::kDifferenceBits) return text;
                return QVariant();
            }
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
                break;
            default:
                return QVariant();
        }
        // Columns 2 to 6 share this test, which also guarantees a non-null record for the second
        // switch. Its default branch is therefore column 6, as other columns have already
        // returned.
        if (m_row->IsRepositoryRow() || restricted || !record || (record->m_flags & kRecordRemoved)) return QVariant();
        switch (column) {
            case 2:
                return ToShownQString(record->m_version);
            case 3:
                return TimeText(record->m_lastCheckin);
            case 4:
                return TimeText(record->m_lastModified);
            case 5:
                return SizeText(record->m_size);
            default:
                return GetDescriptionForFileTypeAsQString(static_cast<enumMOXFileType>(record->m_fileType), false);
        }
    } catch (const std::exception&) {
        return QVariant();
    }
}

// Decides whether the filters let this item through, and also changes it: an item that ends up
// hidden is set to collapsed. An item its own state would hide is still shown if it is top-level
// or if any descendant is shown.
bool Item::NeedToShowItem(bool& showIdentical, bool& showChanged, bool& showMissing, bool& showRenamed,
                          bool& showMoved, bool& showExcluded, bool& hideMissingOrRemovedInBoth) {
    const Row* r = m_row;
    const bool goneInBoth = r && r->IsMissingOrRemovedInBothBranches();
    if (r) {
        const uint32_t s = r->m_state;
        // One switched-off state is enough to hide the row at this point; the next test can bring
        // it back.
        const bool hidden = (hideMissingOrRemovedInBoth && goneInBoth) ||
                            (!showIdentical && !(s & Row::kDifferenceBits)) ||
                            (!showChanged && (s & Row::kStateChanged)) || (!showMissing && (s & Row::kStateMissing)) ||
                            (!showRenamed && (s & Row::kStateRenamed)) || (!showMoved && (s & Row::kStateMoved)) ||
                            (!showExcluded && (s & Row::kStateExcluded));
        if (!hidden) return true;
        // A row in several states stays visible if one of them is wanted: changed and renamed with
        // showRenamed off and showChanged on is still shown. Rows gone in both branches are not
        // rescued this way when the last filter hides them.
        if (!(hideMissingOrRemovedInBoth && goneInBoth)) {
            if ((showChanged && (s & Row::kStateChanged)) || (showRenamed && (s & Row::kStateRenamed)) ||
                (showMoved && (s & Row::kStateMoved)) || (showExcluded && (s & Row::kStateExcluded)))
                return true;
        }
    }
    // The parent has no parent, so it is the root and this item is top-level.
    if (m_parent && !m_parent->m_parent) return true;
    for (Item* child : m_children)
        if (child->NeedToShowItem(showIdentical, showChanged, showMissing, showRenamed, showMoved, showExcluded,
                                  hideMissingOrRemovedInBoth))
            return true;
    // With no visible child the item counts as collapsed, and a row marked only for differences
    // below gets back the colour that expanding had removed.
    m_expanded = false;
    if (r && (r->m_state & kBelowMask) == kStateDifferencesBelow)
        SetBackgroundColor(kBelowColour[0], kBelowColour[1], kBelowColour[2]);
    return false;
}

// ---------------------------------------------------------------- shared list

CMOXBranchDiffResultsListShared::~CMOXBranchDiffResultsListShared() {
    // Let go of the rows without deleting them.
    if (GetCount() > 0) LArray::RemoveItemsAt(GetCount(), 1);
}

// ---------------------------------------------------------------- model

CMOXBranchDiffTreeModel::CMOXBranchDiffTreeModel(CMOXClientDoc* doc, CMOXBranch* branch1, CMOXBranch* branch2,
                                                 const CZQString& repositoryPath, bool recursive,
                                                 CMOXBranchDiffResultsList* results, QObject* parent)
    : QAbstractItemModel(parent),
      m_doc(doc),
      m_branch1(branch1),
      m_branch2(branch2),
      m_repositoryPath(repositoryPath),
      m_recursive(recursive),
      m_results(results) {
    InitializeStructure();
}

// The items point at rows held by m_results, so the tree is dropped first, before the members are
// destroyed.
CMOXBranchDiffTreeModel::~CMOXBranchDiffTreeModel() { m_root.reset(); }

// Asks the index for the item role instead of reading its internal pointer, so it also works with
// an index of another model that passes the role through.
Item* CMOXBranchDiffTreeModel::ItemOf(const QModelIndex& index) {
    return index.isValid() ? reinterpret_cast<Item*>(index.data(kItemRole).value<quintptr>()) : nullptr;
}

// An invalid index stands for the root, as is usual in Qt models. An index of another model gives
// null, because its internal pointer need not be one of our items.
Item* CMOXBranchDiffTreeModel::ItemAt(const QModelIndex& index) const {
    if (!index.isValid()) return m_root.get();
    return index.model() == this ? static_cast<Item*>(index.internalPointer()) : nullptr;
}

void CMOXBranchDiffTreeModel::InitializeStructure() {
    beginResetModel();
    m_root.reset();
    if (m_results) {
        // The root has neither parent nor row. Its children are the top-level rows, and searches
        // stop at it because it has no row to match.
        m_root = std::make_unique<Item>(nullptr, nullptr);
        Item* hint = nullptr;
        // The list counts from 1. A parent is looked for only among items already made, so a
        // repository must come before its contents; a row whose parent is not found goes under the
        // root.
        for (uint32_t i = 1; i <= m_results->GetCount(); ++i) {
            Row* row = m_results->FetchMOXBranchDiffResultsObjAt(i);
            if (!row || (!row->IsRepositoryRow() && row->IsMissingOrRemovedInBothBranches())) continue;
            Item* found = FindParentModelItemForResults(row, hint);
            auto* item = new Item(found ? found : m_root.get(), row);
            // The next row usually belongs to this repository, or to the one that held this file,
            // so the search starts there and can often skip the full walk.
            hint = row->IsRepositoryRow() ? item : found;
        }
    }
    endResetModel();
}

// Works out the path of the repository that should hold the row, then looks for it at the hint,
// then among the hint's ancestors, then in the whole tree. Returns null if nothing matches; the
// callers decide what that means.
Item* CMOXBranchDiffTreeModel::FindParentModelItemForResults(const Row* row, Item* hint) const {
    if (!row || !m_root) return nullptr;
    const CMOXFileListObj* one = row->GetItem1();
    const CMOXFileListObj* two = row->GetItem2();
    bool side1 = true;
    if (!one) {
        side1 = false;
    } else if (row->m_state & Row::kStateMoved) {
        // A moved row is placed by its side 2 record if it is a repository whose side 1 path
        // differs from m_name1, or a file whose m_name1 contains a slash.
        if (one->IsRepository() ? one->m_repositoryPath != row->m_name1 : row->m_name1.Find("/") >= 0) side1 = false;
    }
    const CMOXFileListObj* chosen = side1 ? one : two;
    // With no record on either side the key stays empty and the comparison uses side 1.
    const bool compareAsSide1 = side1 || !two;
    CZQString key = chosen ? chosen->m_repositoryPath : CZQString();
    if (row->IsRepositoryRow()) {
        if (chosen && (chosen->m_flags & kRecordUnderVirtualTop) && one && two &&
            one->m_repositoryPath != two->m_repositoryPath)
            key = (chosen == one ? two : one)->m_repositoryPath;
        // A file's record already names the repository that holds it, but a repository's names
        // itself, so its last part is cut off: "a/b/c" becomes "a/b". A path without a slash is
        // left whole.
        const int slash = key.ReverseFind('/');
        if (slash >= 0) key = key.Left(slash);
    }
    const auto matches = [&](const Item* item) {
        if (!item || !item->GetRow()) return false;
        const Row* r = item->GetRow();
        const CMOXFileListObj* record = compareAsSide1 ? r->GetItem1() : r->GetItem2();
        // A repository present on one side only is compared by the record it has. The full search
        // below makes no such switch of side.
        if (!record) record = compareAsSide1 ? r->GetItem2() : r->GetItem1();
        return record && record->m_repositoryPath == key;
    };
    if (matches(hint)) return hint;
    // When the list leaves a deep subtree, the next repository usually belongs to one of the
    // hint's ancestors, so these are tried before the whole tree is searched.
    if (row->IsRepositoryRow() && hint)
        for (Item* p = hint->GetParent(); p; p = p->GetParent())
            if (p->GetRow() && matches(p)) return p;
    return FindParentModelItemForResultsBruteForce(m_root.get(), key, compareAsSide1);
}

// Searches depth first and tests a child before its contents. File rows are passed over, as they
// cannot be parents.
Item* CMOXBranchDiffTreeModel::FindParentModelItemForResultsBruteForce(Item* start, const CZQString& key,
                                                                       bool side1) const {
    if (!start) return nullptr;
    for (int i = 0; i < start->childCount(); ++i) {
        Item* child = start->child(i);
        const Row* r = child->GetRow();
        if (!r || !r->IsRepositoryRow()) continue;
        const CMOXFileListObj* record = side1 ? r->GetItem1() : r->GetItem2();
        if (record && record->m_repositoryPath == key) return child;
        if (Item* below = FindParentModelItemForResultsBruteForce(child, key, side1)) return below;
    }
    return nullptr;
}

QModelIndex CMOXBranchDiffTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!IsOwn(parent) || !m_root) return QModelIndex();
    Item* p = ItemAt(parent);
    Item* child = p ? p->child(row) : nullptr;
    // The item is stored in the index as its internal pointer, where ItemAt finds it again. A row
    // out of range gives no child and so an invalid index.
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex CMOXBranchDiffTreeModel::parent(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) return QModelIndex();
    Item* item = ItemAt(index);
    Item* p = item ? item->GetParent() : nullptr;
    // Top-level items report no parent, since the root is never given an index of its own. Other
    // parents are reported in column 0, the column that index() and the searches here use for
    // children.
    if (!p || p == m_root.get()) return QModelIndex();
    return createIndex(p->row(), 0, p);
}

int CMOXBranchDiffTreeModel::rowCount(const QModelIndex& parent) const {
    if (!IsOwn(parent) || !m_root) return 0;
    Item* p = ItemAt(parent);
    return p ? p->childCount() : 0;
}

int CMOXBranchDiffTreeModel::columnCount(const QModelIndex&) const { return kColumnCount; }

bool CMOXBranchDiffTreeModel::hasChildren(const QModelIndex& parent) const {
    // The invisible root claims children even when the tree is empty; rowCount gives the true
    // number.
    if (!parent.isValid()) return true;
    if (parent.model() != this) return false;
    Item* p = ItemAt(parent);
    return p && p->hasChildren();
}

// The standard Qt call carries no side and answers for side 1; a view of the second branch has to
// use the overload with side 2.
QVariant CMOXBranchDiffTreeModel::data(const QModelIndex& index, int role) const { return data(index, role, 1); }

QVariant CMOXBranchDiffTreeModel::data(const QModelIndex& index, int role, int side) const {
    if (!index.isValid() || index.model() != this) return QVariant();
    try {
        Item* item = ItemAt(index);
        return item ? item->data(index.column(), role, side) : QVariant();
    } catch (...) {
        return QVariant();
    }
}

QVariant CMOXBranchDiffTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    static const char* const kTitles[kColumnCount] = {"Repo/File",     "Differences", "Version", "Last Check In",
                                                      "Last Modified", "Size",        "Type"};
    return section >= 0 && section < kColumnCount ? QVariant(tr(kTitles[section])) : QVariant();
}

Qt::ItemFlags CMOXBranchDiffTreeModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsEnabled;
}

// Takes only rows below a valid parent, so top-level rows are refused and need their own removal.
// The range is checked before beginRemoveRows, because after that call the removal must be carried
// through.
bool CMOXBranchDiffTreeModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (!parent.isValid() || parent.model() != this || count <= 0) return false;
    Item* p = ItemAt(parent);
    if (!p || row < 0 || row + count > p->childCount()) return false;
    beginRemoveRows(parent, row, row + count - 1);
    // Goes from the last row to the first, so each removal leaves the positions still to be
    // removed unchanged.
    for (int i = row + count - 1; i >= row; --i) p->removeChildAtRow(i);
    endRemoveRows();
    return true;
}

// An invalid start finds nothing instead of meaning the root. To search the whole tree, call it
// for each top-level row, as AddNewRows does.
QModelIndex CMOXBranchDiffTreeModel::FindIndexOfItem(const Item* item, const QModelIndex& start) const {
    if (!item || !start.isValid()) return QModelIndex();
    if (ItemAt(start) == item) return start;
    for (int i = 0; i < rowCount(start); ++i) {
        const QModelIndex found = FindIndexOfItem(item, index(i, 0, start));
        if (found.isValid()) return found;
    }
    return QModelIndex();
}

QModelIndex CMOXBranchDiffTreeModel::FindLastIndexInModel() const {
    const int top = rowCount();
    if (top == 0) return QModelIndex();
    QModelIndex current = index(top - 1, 0);
    while (rowCount(current) > 0) current = index(rowCount(current) - 1, 0, current);
    return current;
}

// Rows are compared by address, so an equal row from another list, such as the one before a
// refresh, is not found.
QModelIndex CMOXBranchDiffTreeModel::FindIndexForResultsObj(const Row* row) const {
    return FindIndexForResultsObjRecursively(QModelIndex(), row);
}

QModelIndex CMOXBranchDiffTreeModel::FindIndexForResultsObjRecursively(const QModelIndex& parent,
                                                                      const Row* row) const {
    for (int i = 0; i < rowCount(parent); ++i) {
        const QModelIndex at = index(i, 0, parent);
        if (ItemAt(at)->GetRow() == row) return at;
        const QModelIndex below = FindIndexForResultsObjRecursively(at, row);
        if (below.isValid()) return below;
    }
    return QModelIndex();
}

Item* CMOXBranchDiffTreeModel::FindItemForResultsObj(const Row* row, Item* start) const {
    if (!start) start = m_root.get();
    if (!start) return nullptr;
    for (int i = 0; i < start->childCount(); ++i) {
        Item* child = start->child(i);
        if (child->GetRow() == row) return child;
        if (Item* below = FindItemForResultsObj(row, child)) return below;
    }
    return nullptr;
}

// Only the item's state and colour change here; no dataChanged is emitted.
void CMOXBranchDiffTreeModel::SetItemExpandedInViews(const QModelIndex& index, bool expanded) {
    if (Item* item = index.isValid() ? ItemAt(index) : nullptr) item->SetExpandedInViews(expanded);
}

// A null start means the root, whose own state is not touched. File rows are passed over.
void CMOXBranchDiffTreeModel::SetAllReposExpandedInViews(bool expanded, Item* start) {
    if (!start) start = m_root.get();
    if (!start) return;
    for (int i = 0; i < start->childCount(); ++i) {
        Item* child = start->child(i);
        if (!child->GetRow() || !child->GetRow()->IsRepositoryRow()) continue;
        child->SetExpandedInViews(expanded);
        SetAllReposExpandedInViews(expanded, child);
    }
}

bool CMOXBranchDiffTreeModel::GetIsRepository(const QModelIndex& index) const {
    Item* item = index.isValid() ? ItemAt(index) : nullptr;
    return item && item->GetRow() && item->GetRow()->IsRepositoryRow();
}

// Leaves no root at all, which index() and rowCount() treat as an empty tree. The result list is
// kept, and FullRefresh does not fill the tree while the root is null.
void CMOXBranchDiffTreeModel::EmptyModel() {
    beginResetModel();
    m_root.reset();
    endResetModel();
}

void CMOXBranchDiffTreeModel::ClearCachedItemsRecursively(const QModelIndex& index, Item* item) {
    if (!item) return;
    // Works from the deepest level upwards, so views are told about each level while its parent
    // index is still valid. With an invalid index the top-level rows stay and only their contents
    // are removed.
    for (int i = item->childCount() - 1; i >= 0; --i) {
        const QModelIndex child = this->index(i, 0, index);
        ClearCachedItemsRecursively(child, item->child(i));
    }
    if (item->childCount() > 0 && index.isValid()) removeRows(0, item->childCount(), index);
}

// Moves one item and its subtree onto the rows of a new list. Returns false only when the item
// itself was removed, which tells the caller not to step forward.
bool CMOXBranchDiffTreeModel::UpdateItemsWithNewResultsList(CMOXBranchDiffResultsList& rows, const QModelIndex& at) {
    if (!at.isValid()) return true;
    Item* item = ItemAt(at);
    if (!item) return true;
    if (item->GetRow()) {
        // The old row is read here to find its counterpart, so the old list must still be alive.
        Row* match = rows.FindMatchingResultsObj(*item->GetRow());
        if (!match) {
            const QModelIndex parent = at.parent();
            if (parent.isValid()) {
                removeRows(at.row(), 1, parent);
            } else {
                // A top-level item whose row went: removed here, as
                // removeRows takes no top-level rows.
                beginRemoveRows(QModelIndex(), at.row(), at.row());
                m_root->removeChildAtRow(at.row());
                endRemoveRows();
            }
            return false;
        }
        item->SetRow(match);
        // The item is refreshed before its children, because they mark "differences below" on
        // their parent's row; done the other way round, the mark would land on the old row.
        item->RefreshCachedData();
        // Tells AddNewRows that this row already has an item.
        match->m_state |= Item::kStateMatched;
    }
    for (int i = 0; i < item->childCount();) {
        // After a removal the next sibling moves into the same position. If B goes from A, B, C,
        // then C is at 1 and the next pass must look at 1 again.
        if (UpdateItemsWithNewResultsList(rows, index(i, 0, at))) ++i;
    }
    return true;
}

void CMOXBranchDiffTreeModel::AddNewRows(CMOXBranchDiffResultsListShared& rows) {
    for (uint32_t i = 1; i <= rows.GetCount(); ++i) {
        Row* row = rows.FetchMOXBranchDiffResultsObjAt(i);
        if (!row) continue;
        const bool matched = (row->m_state & Item::kStateMatched) != 0;
        // The mark serves this one refresh, so it is cleared on every row before any is skipped.
        row->m_state &= ~Item::kStateMatched;
        if (matched || (!row->IsRepositoryRow() && row->IsMissingOrRemovedInBothBranches())) continue;
        // Rows are added in list order, so a new repository inserted earlier in this loop can be
        // found as the parent of a later row.
        Item* parent = FindParentModelItemForResults(row, nullptr);
        if (!parent) continue;
        // The parent's index, sought through every top-level row.
        QModelIndex parentIndex;
        for (int top = 0; top < rowCount() && !parentIndex.isValid(); ++top)
            parentIndex = FindIndexOfItem(parent, index(top, 0));
        if (!parentIndex.isValid()) continue;
        const int n = parent->childCount();
        // The item's constructor appends it to the parent, so the announced place must be the end:
        // with 3 children the new row is 3.
        beginInsertRows(parentIndex, n, n);
        new Item(parent, row);
        endInsertRows();
    }
}

// Returns the command status, or 255 if a branch or the path is missing. If the fetch fails, the
// tree and the old list stay as they were.
uint8_t CMOXBranchDiffTreeModel::FullRefresh(CMOXProgressTarget* progress) {
    if (!m_branch1 || !m_branch2 || m_repositoryPath.IsEmpty()) return 255;
    uint8_t status = 0;
    if (m_doc && m_doc->Comms()) {
        status = m_doc->ServerConnect(false);
        if (status == kCmdStatusOK) {
            CMOXBranchDiffResultsList* fetched = nullptr;
            status = m_doc->Comms()->GetBranchDiff(m_branch1->m_name, m_branch2->m_name, m_repositoryPath,
                                                   m_recursive, fetched, progress);
            // The connection is closed whatever the result of the fetch was.
            m_doc->Comms()->ServerDisconnect(false);
            std::unique_ptr<CMOXBranchDiffResultsList> fresh(fetched);
            if (status == kCmdStatusOK && fresh && m_root) {
                // This list only borrows the rows for matching; fresh owns them, and its
                // destructor lets them go without deleting them.
                CMOXBranchDiffResultsListShared shared;
                shared.KeepSorted();
                for (uint32_t i = 1; i <= fresh->GetCount(); ++i)
                    shared.AddMOXBranchDiffResultsObjToList(fresh->FetchMOXBranchDiffResultsObjAt(i));
                // Every top-level row is walked, so no item keeps a row of
                // the old list.
                for (int top = 0; top < rowCount();) {
                    if (UpdateItemsWithNewResultsList(shared, index(top, 0))) ++top;
                }
                AddNewRows(shared);
                // Assigned last, because it releases the old rows, which the items were using and
                // the matching was reading until now.
                m_results = std::move(fresh);
            }
        }
    }
    const QModelIndex last = FindLastIndexInModel();
    if (last.isValid()) emit dataChanged(index(0, 0), last);
    return status;
}
