/*
 * Fills a tree widget with one row per branch, each row holding a bare pointer to its CMOXBranch,
 * from which its texts, icon and colour are drawn. BuildView runs the whole cycle: it clears the
 * tree, adds rows in record-ID order so that parents can be looked up among the rows already
 * present, hides rows by filter, then restores the earlier selection and expansion and sorts. The
 * branches belong to m_pBranchList, not to the rows, so they must stay alive as long as the rows
 * do. Filters only set the hidden flag on existing rows and never remove one. Selection and
 * expansion leave the class as LArray lists of pointers in tree order.
 */
#include "gui/branchmaint/CMOXBranchMaintenanceTreeView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <functional>

#include "foundation/containers/LArray.h"
#include "gui/branchmaint/MOXBranchMaintenanceTexts.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/VRQTreeViewUtils.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXUserDetail.h"

// Source texts, not display texts: the setters and UpdateTreeItemFromItemData pass them through Tr
// when a cell is written, so cells already filled keep their old language until they are written
// again.
const char* const g_zqstringBranchMaintTemplated = "Yes";
const char* const g_zqstringBranchMaintUnTemplated = "";
const char* const g_zqstringBranchMaintFrozen = "frozen";
const char* const g_zqstringBranchMaintUnfrozen = "unfrozen";
const char* const g_zqstringBranchMaintActive = "active";
const char* const g_zqstringBranchMaintInactive = "inactive";
const char* const g_zqstringBranchMaintAlways = "always";
const char* const g_zqstringBranchMaintOnDemand = "on demand";
const char* const g_zqstringBranchMaintHidden = "hidden";
const char* const g_zqstringBranchMaintVisible = "visible";
const char* const g_zqstringBranchMaintNA = "N/A";
const char* const g_zqstringBranchMaintIndexingOn = "On";
const char* const g_zqstringBranchMaintIndexingOff = "Off";

namespace {

// The class name is the translation context. Qt finds a translation by context and source text
// together, and returns the source text itself when it has none, so changing either one silently
// drops the translation.
QString Tr(const char* text) { return QCoreApplication::translate("CMOXBranchMaintenanceTreeView", text); }

// Column 0 of a row holds the branch pointer under this role. AddBranchToView writes it and
// GetBranch reads it, so the two must agree on both column and role.
constexpr int kBranchRole = Qt::UserRole;
// The old-format, loading-error and load-pending bits: the attribute
// columns do not apply.
constexpr uint32_t kNotLoadedMask = 0x2E0000;

// The mainline name of a branch: its created-from path (its name when the
// path is empty) up to the first "/".
QString MainlineKey(const CMOXBranch& branch) {
    // For example, the path "Main/Dev/Fix" gives "Main", and a branch named "Main" with an empty
    // path gives "Main" too. That equality is what lets FindViewItemForParentOfBranch match a
    // branch to the top row of its mainline.
    const QString path = ToQString(branch.m_rootRepositoryPath.IsEmpty() ? branch.m_name : branch.m_rootRepositoryPath);
    return path.section(QLatin1Char('/'), 0, 0);
}

// Both conditions count: a record ID of 0 with some other parent ID is not a mainline entry, and
// neither is a parentless branch that has a record ID.
bool IsMainlineEntry(const CMOXBranch& branch) {
    return branch.m_parentBranchID == CMOXBranch::kNoBranchID && branch.GetDBRecordID() == 0;
}

// Gives null for a null item and for a row of another class, so callers test the result instead of
// the item.
CMOXBranchMaintenanceTreeViewItem* AsRow(QTreeWidgetItem* item) {
    return dynamic_cast<CMOXBranchMaintenanceTreeViewItem*>(item);
}

// The branch pointers of an array, up to its first null one.
std::vector<const CMOXBranch*> BranchesOf(const LArray& array) {
    // LArray counts from 1, hence the loop bounds. The cast is only valid for arrays filled with
    // branch pointers, such as those from GetSelectedBranches and GetExpandedBranches, not for the
    // row pointers of GetSelectedItems.
    std::vector<const CMOXBranch*> branches;
    for (uint32_t i = 1; i <= array.GetCount(); ++i) {
        void* p = nullptr;
        if (!array.FetchItemAt(i, &p) || !p) break;
        branches.push_back(static_cast<const CMOXBranch*>(p));
    }
    return branches;
}

// Empties the array and appends the pointers; their count.
template <typename T>
uint32_t FillArray(LArray& array, const std::vector<T*>& items) {
    if (array.GetCount() > 0) array.RemoveItemsAt(array.GetCount(), 1);
    for (T* item : items) {
        // Each pointer is stored as a void*, so a reader has to cast it back to exactly the T it
        // was stored as. Casting it to a base or sibling class instead is not valid in C++.
        void* p = item;
        array.InsertItemsAt(1, LArray::index_Last, &p, sizeof p);
    }
    return array.GetCount();
}

// Visits a row before its children, which is the tree order AllItems returns. The visitor may hide
// or change rows but must not add or delete any, because the loop walks live child indices.
void WalkRows(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& visit) {
    visit(item);
    for (int i = 0; i < item->childCount(); ++i) WalkRows(item->child(i), visit);
}

}  // namespace

// ---------------------------------------------------------------- row

void CMOXBranchMaintenanceTreeViewItem::setBranchTemplateText(bool templated) {
    setText(2, Tr(templated ? g_zqstringBranchMaintTemplated : g_zqstringBranchMaintUnTemplated));
}
void CMOXBranchMaintenanceTreeViewItem::setBranchFrozenText(bool frozen) {
    setText(4, Tr(frozen ? g_zqstringBranchMaintFrozen : g_zqstringBranchMaintUnfrozen));
}
void CMOXBranchMaintenanceTreeViewItem::setBranchActiveText(bool active) {
    setText(5, Tr(active ? g_zqstringBranchMaintActive : g_zqstringBranchMaintInactive));
}
void CMOXBranchMaintenanceTreeViewItem::setBranchCachingText(bool onDemand) {
    setText(6, Tr(onDemand ? g_zqstringBranchMaintOnDemand : g_zqstringBranchMaintAlways));
}
void CMOXBranchMaintenanceTreeViewItem::setBranchHiddenText(bool hidden) {
    setText(7, Tr(hidden ? g_zqstringBranchMaintHidden : g_zqstringBranchMaintVisible));
}
void CMOXBranchMaintenanceTreeViewItem::setBranchIndexingText(bool on) {
    setText(8, Tr(on ? g_zqstringBranchMaintIndexingOn : g_zqstringBranchMaintIndexingOff));
}

CMOXBranch* CMOXBranchMaintenanceTreeViewItem::GetBranch() const {
    // A row that was never given a branch has an invalid QVariant here, which cannot convert, so
    // the result is null. Callers must expect that.
    const QVariant value = data(0, kBranchRole);
    if (!value.canConvert<void*>()) return nullptr;
    return static_cast<CMOXBranch*>(value.value<void*>());
}

// Compares instead of subtracting because the IDs are unsigned: 1 minus 2 would wrap to 4294967295
// and look greater. Neither element may be null.
CompareResult CompareByDBRecordID(void* a, void* b, void*) {
    const uint32_t left = static_cast<const CMOXBranch*>(a)->GetDBRecordID();
    const uint32_t right = static_cast<const CMOXBranch*>(b)->GetDBRecordID();
    return left < right ? kCompareLess : (left > right ? kCompareGreater : kCompareEqual);
}

// ---------------------------------------------------------------- tree

CMOXBranchMaintenanceTreeView::CMOXBranchMaintenanceTreeView(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CMOXTreeWidget(parent, false) {
    if (name) setObjectName(QString::fromLatin1(name));
    setWindowFlags(flags);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setFocusPolicy(Qt::StrongFocus);
    setColumnCount(10);
    // The order of the labels fixes the column numbers. The setters above write to 2 and 4 to 8 by
    // number, the index status font is read from 9, and the owner column is reached through
    // kMaintOwnerColumn, so moving a label means changing those as well.
    setHeaderLabels({Tr(g_zqstringBranchMaintColumnBranch), Tr(g_zqstringBranchMaintColumnType),
                     Tr(g_zqstringBranchMaintColumnTemplate), Tr(g_zqstringBranchMaintColumnOwner),
                     Tr(g_zqstringBranchMaintColumnFrozen), Tr(g_zqstringBranchMaintColumnActive),
                     Tr(g_zqstringBranchMaintColumnCaching), Tr(g_zqstringBranchMaintColumnHidden),
                     Tr(g_zqstringBranchMaintColumnIndexing), Tr(g_zqstringBranchMaintColumnIndexingStatus)});
    setColumnWidth(0, 165);
    setColumnWidth(1, 55);
    for (int column = 2; column < 10; ++column) setColumnWidth(column, 50);
    m_allowSecondarySort = true;
    if (CVRQCustSortHeaderView* sortHeader = GetSortHeader()) sortHeader->SetPrimarySortCol(0);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Expanding a row can bring longer or more deeply indented names into view. BuildView's own
    // setExpanded calls raise the same signal.
    connect(this, &QTreeWidget::itemExpanded, this, &CMOXBranchMaintenanceTreeView::slotWidenBranchNameColumnIfNeeded);
}

void CMOXBranchMaintenanceTreeView::Resort() { Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder); }

// Collects hidden and collapsed rows as well as visible ones. The pointers become invalid at the
// next clear(), so they should not be kept across BuildView.
std::vector<CMOXBranchMaintenanceTreeViewItem*> CMOXBranchMaintenanceTreeView::AllItems() const {
    std::vector<CMOXBranchMaintenanceTreeViewItem*> rows;
    for (int i = 0; i < topLevelItemCount(); ++i)
        WalkRows(topLevelItem(i), [&](QTreeWidgetItem* item) {
            if (auto* row = AsRow(item)) rows.push_back(row);
        });
    return rows;
}

void CMOXBranchMaintenanceTreeView::BuildView(const LArray& selected, const LArray& expanded, bool showHidden,
                                              bool showInactive, bool showRemoved, bool showAllPrivate,
                                              bool ignoreBranchSecurity, bool listView, bool indexView) {
    // Without a list the old rows stay as they are, because the return comes before clear().
    if (!m_pBranchList) return;
    // Deletes every row. The selected and expanded arrays are read further down, so the branches
    // they point to must still exist then, even if the list has been refilled in the meantime.
    clear();
    if (!showAllPrivate)
        hideBranchOwnerColumn();
    else if (isBranchOwnerColumnHidden())
        showBranchOwnerColumn();
    m_bListView = listView;
    setRootIsDecorated(!listView);
    // Parents are found only among rows already added. Ascending record ID puts the mainline
    // entries, whose ID is 0, ahead of every branch with an ID, so a mainline's top row exists
    // before its branches look for it.
    m_pBranchList->SortBy(&CompareByDBRecordID, nullptr);
    // With sorting on, Qt would move rows while they are being inserted and filled.
    setSortingEnabled(false);
    for (uint32_t i = 1; i <= m_pBranchList->GetCount(); ++i) {
        CMOXBranch* branch = m_pBranchList->FetchMOXBranchAt(i);
        if (!branch) continue;
        CMOXBranchMaintenanceTreeViewItem* parent = FindViewItemForParentOfBranch(branch);
        if (!listView) {
            AddBranchToView(parent, branch);
            continue;
        }
        CMOXBranchMaintenanceTreeViewItem* row = AddBranchToView(nullptr, branch);
        // In the flat list the mainline is put in front of the name: path "Main/Dev" and name
        // "Fix" show as "Main:Fix". Entries with record ID 0 keep their plain name.
        if (row && branch->GetDBRecordID() != 0) {
            // The created-from path's first part (none for an empty path).
            const QString mainline = ToQString(branch->m_rootRepositoryPath).section(QLatin1Char('/'), 0, 0);
            row->setBranchNameText(ToShownQString(CZQStringFromQString(mainline)) + QStringLiteral(":") +
                                   ToShownQString(branch->m_name));
        }
    }
    setSortingEnabled(true);
    // Only hiding passes run here. A pass with true would unhide rows that an earlier filter had
    // hidden. They come before the selection is restored because the restricted pass may clear the
    // whole selection.
    if (!ignoreBranchSecurity) ShowRestrictedBranches(false);
    if (!showHidden) ShowHiddenBranches(false);
    if (!showInactive) ShowInactiveBranches(false);
    if (!showRemoved) ShowDeletedBranches(false);
    if (!showAllPrivate) ShowOtherUsersWorkspaceBranches(false);
    const std::vector<CMOXBranchMaintenanceTreeViewItem*> rows = AllItems();
    CMOXBranchMaintenanceTreeViewItem* restored = nullptr;
    // The list may hold new objects since the arrays were taken, so rows are matched by record ID
    // and name instead of by pointer. A branch that is no longer in the list is dropped from the
    // selection.
    for (const CMOXBranch* wanted : BranchesOf(selected)) {
        for (CMOXBranchMaintenanceTreeViewItem* row : rows) {
            const CMOXBranch* branch = row->GetBranch();
            if (!branch || branch->GetDBRecordID() != wanted->GetDBRecordID() ||
                branch->m_name.Compare(wanted->m_name) != 0)
                continue;
            // Record ID 0 does not identify one entry, so for those the name decides. For real
            // records the created-from path must agree as well.
            if (wanted->GetDBRecordID() != 0 && branch->m_rootRepositoryPath.Compare(wanted->m_rootRepositoryPath) != 0)
                continue;
            row->setSelected(true);
            scrollToItem(row, EnsureVisible);
            if (!restored) {
                restored = row;
                // NoUpdate moves the current row without touching the selection. The default call
                // would select this row alone and undo a multiple selection. Only the first match
                // becomes current.
                setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
            }
            break;
        }
    }
    // Rows in the flat list have no children, so expansion is restored in the tree only.
    if (!listView)
        for (const CMOXBranch* wanted : BranchesOf(expanded)) {
            for (CMOXBranchMaintenanceTreeViewItem* row : rows) {
                const CMOXBranch* branch = row->GetBranch();
                if (branch && branch->GetDBRecordID() == wanted->GetDBRecordID() &&
                    branch->m_name.Compare(wanted->m_name) == 0 &&
                    branch->m_rootRepositoryPath.Compare(wanted->m_rootRepositoryPath) == 0)
                    row->setExpanded(true);
            }
        }
    // Comes after the show or hide choice at the top, so the index view has no owner column even
    // when all private branches are shown.
    if (indexView) hideBranchOwnerColumn();
    // Sorting moves rows, so the final scroll has to follow it. If nothing was restored, the first
    // row becomes current but is not selected.
    Resort();
    if (restored) {
        scrollToItem(restored, PositionAtTop);
    } else if (topLevelItemCount() > 0) {
        setCurrentItem(topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
        scrollToItem(topLevelItem(0), EnsureVisible);
    }
}

// Looks for the top row of the branch's mainline, then searches below it for the parent's record
// ID. If the parent has no row, the mainline's row is returned, so such a branch hangs directly
// under its mainline. Null means that no top row fits, and AddBranchToView then makes a top-level
// row.
CMOXBranchMaintenanceTreeViewItem* CMOXBranchMaintenanceTreeView::FindViewItemForParentOfBranch(
    const CMOXBranch* branch) {
    if (!branch) return nullptr;
    const QString key = MainlineKey(*branch);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        CMOXBranchMaintenanceTreeViewItem* row = AsRow(topLevelItem(i));
        const CMOXBranch* held = row ? row->GetBranch() : nullptr;
        if (!held) continue;
        // The row already in the tree decides the case rule, not the branch being placed: "main"
        // and "Main" match unless that row's branch carries the case-sensitive flag.
        const Qt::CaseSensitivity cs =
            (held->m_flags & CMOXBranch::kFlagCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
        if (MainlineKey(*held).compare(key, cs) != 0) continue;
        if (held->GetDBRecordID() == branch->m_parentBranchID) return row;
        // In the flat list each row is top-level, so a mainline match with the wrong ID says
        // nothing about the remaining rows and the search goes on.
        if (m_bListView) continue;
        const unsigned int parentId = branch->m_parentBranchID;
        CMOXBranchMaintenanceTreeViewItem* below = FindViewItemForParentOfBranchRecursively(row, parentId);
        return below ? below : row;
    }
    return nullptr;
}

// Searches depth first and does not test the starting item itself; the caller has already compared
// that one. Null means that no descendant has the ID.
CMOXBranchMaintenanceTreeViewItem* CMOXBranchMaintenanceTreeView::FindViewItemForParentOfBranchRecursively(
    const CMOXBranchMaintenanceTreeViewItem* item, const unsigned int& parentId) {
    if (!item) return nullptr;
    for (int i = 0; i < item->childCount(); ++i) {
        CMOXBranchMaintenanceTreeViewItem* child = AsRow(item->child(i));
        if (!child) continue;
        const CMOXBranch* branch = child->GetBranch();
        if (branch && branch->GetDBRecordID() == parentId) return child;
        if (CMOXBranchMaintenanceTreeViewItem* found = FindViewItemForParentOfBranchRecursively(child, parentId))
            return found;
    }
    return nullptr;
}

CMOXBranchMaintenanceTreeViewItem* CMOXBranchMaintenanceTreeView::AddBranchToView(
    CMOXBranchMaintenanceTreeViewItem* parent, CMOXBranch* branch) {
    if (!branch) return nullptr;
    CMOXBranchMaintenanceTreeViewItem* row = nullptr;
    // A mainline entry goes to the top level whatever parent is passed. Any other branch does so
    // only when parent is null, which is how the list view gets its flat rows.
    if (IsMainlineEntry(*branch) || !parent) {
        row = new CMOXBranchMaintenanceTreeViewItem(this);
    } else {
        CMOXBranchMaintenanceTreeViewItem* under = nullptr;
        if (parent->childCount() > 0) {
            // From parent onward, through the rest of the tree.
            for (QTreeWidgetItemIterator it(parent); *it && !under; ++it) {
                CMOXBranchMaintenanceTreeViewItem* candidate = AsRow(*it);
                const CMOXBranch* held = candidate ? candidate->GetBranch() : nullptr;
                if (held && held->GetDBRecordID() == branch->m_parentBranchID) under = candidate;
            }
        } else if (const CMOXBranch* held = parent->GetBranch();
                   held && held->GetDBRecordID() == branch->m_parentBranchID) {
            under = parent;
        }
        row = new CMOXBranchMaintenanceTreeViewItem(under ? under : parent, nullptr);
    }
    // Has to come before the update call, which gets the branch back out of the row and returns
    // without filling a cell if there is none.
    row->setData(0, kBranchRole, QVariant::fromValue(static_cast<void*>(branch)));
    UpdateTreeItemFromItemData(row);
    return row;
}

// Redraws one row from the current state of its branch, so it serves both to fill a new row and to
// patch one after its branch has changed. It does not change the hidden flag or the sort order.
void CMOXBranchMaintenanceTreeView::UpdateTreeItemFromItemData(CMOXBranchMaintenanceTreeViewItem* item) {
    const CMOXBranch* branch = item ? item->GetBranch() : nullptr;
    if (!branch) return;
    const uint32_t flags = branch->m_flags;
    QString type, owner;
    if (IsMainlineEntry(*branch)) {
        type = Tr(g_zqstringBranchMaintTypeMainline);
    } else if (branch->m_type == 0) {
        type = Tr(g_zqstringBranchMaintTypeWorkspace);
        owner = Tr("<Unknown>");
        CMOXClientCacheManager* cache = m_pDoc ? m_pDoc->ClientCache() : nullptr;
        const auto users = cache ? cache->GetUserSummaryList(nullptr, false) : nullptr;
        for (const CMOXUserDetail* user : users ? *users : CMOXClientCacheManager::UserRow())
            if (user && user->GetDBRecordID() == branch->m_ownerUserID) {
                owner = ToShownQString(user->m_userName);
                break;
            }
    } else if (branch->m_type == 2) {
        type = Tr(g_zqstringBranchMaintTypeSnapshot);
    } else {
        type = Tr(g_zqstringBranchMaintTypeBaseline);
    }
    // Only one suffix is added, the first that applies. A branch with both the old-format and the
    // load-error flag therefore shows the old format alone.
    const bool nonRdbms = flags & CMOXBranch::kFlagNonRDBMSFormat, old = flags & CMOXBranch::kFlagOldDatabaseFormat;
    if (nonRdbms && old)
        type += Tr(g_zqstringBranchMaintTypeOldNonRDBMSFormat);
    else if (nonRdbms)
        type += Tr(g_zqstringBranchMaintTypeNonRDBMSFormat);
    else if (old)
        type += Tr(g_zqstringBranchMaintTypeOldFormat);
    else if (flags & CMOXBranch::kFlagLoadError)
        type += Tr(g_zqstringBranchMaintTypeErrorLoadingBranch);
    else if (flags & CMOXBranch::kFlagCacheLoadError)
        type += Tr(g_zqstringBranchMaintTypeErrorLoadingCache);
    else if (flags & CMOXBranch::kFlagCacheLoadPending)
        type += Tr(g_zqstringBranchMaintTypeLoadCachePending);
    // The name is written only while the cell is empty, so the "Main:Fix" form that BuildView sets
    // in the list view survives later updates. A changed branch name is therefore not picked up
    // here.
    if (item->text().isEmpty()) item->setBranchNameText(ToShownQString(branch->m_name));
    item->setBranchTypeText(type);
    item->setBranchTemplateText(flags & CMOXBranch::kFlagTemplated);
    item->setBranchOwnerText(owner);
    const bool inactive = flags & CMOXBranch::kFlagInactive;
    // One bit of the mask is enough. It combines 0x200000, 0x80000, 0x40000 and 0x20000, so flags
    // of 0x40000 alone already give N/A in all four attribute columns.
    if (branch->IsMarkedForDeletion() || (flags & kNotLoadedMask)) {
        const QString na = Tr(g_zqstringBranchMaintNA);
        item->setBranchFrozenText(na);
        item->setBranchActiveText(na);
        item->setBranchCachingText(na);
        item->setBranchHiddenText(na);
    } else {
        // An inactive branch still shows its active and hidden states, but frozen and caching do
        // not apply to it. Entries with record ID 0 have no caching state, active or not.
        if (inactive)
            item->setBranchFrozenText(Tr(g_zqstringBranchMaintNA));
        else
            item->setBranchFrozenText(static_cast<bool>(flags & CMOXBranch::kFlagFrozen));
        item->setBranchActiveText(!inactive);
        if (inactive || branch->GetDBRecordID() == 0)
            item->setBranchCachingText(Tr(g_zqstringBranchMaintNA));
        else
            item->setBranchCachingText(static_cast<bool>(flags & CMOXBranch::kFlagCachedOnDemand));
        item->setBranchHiddenText(static_cast<bool>(flags & CMOXBranch::kFlagHidden));
    }
    const bool indexing = flags & CMOXBranch::kFlagIndexingOn;
    item->setBranchIndexingText(indexing);
    if (indexing) {
        const CMOXBranchIndexInfo info = branch->m_indexInfo;
        // The state outranks the stored progress: a complete index with a progress of 97 shows
        // 100%. In other states the stored number is shown as it is.
        const uint32_t percent =
            info.m_indexState == CMOXBranchIndexInfo::kIndexStateComplete ? 100 : info.m_progress;
        QString suffix;
        if (info.m_indexState == CMOXBranchIndexInfo::kIndexStateNotIndexed)
            suffix = Tr(" (Not indexed)");
        else if (info.m_indexState == CMOXBranchIndexInfo::kIndexStateWaiting)
            suffix = Tr(" (Waiting...)");
        else if (info.m_indexState == CMOXBranchIndexInfo::kIndexStateInProgress)
            suffix = Tr(" (In progress...)");
        const QVariant font = item->data(9, Qt::FontRole);
        const QFontMetrics metrics(font.canConvert<QFont>() ? font.value<QFont>() : QApplication::font());
        const QVariant bar =
            VRQTreeViewUtils::GenerateGraphForPercentFld(metrics.lineSpacing() + 16, percent, item->isSelected(), false);
        const QPixmap pixmap = bar.value<QPixmap>();
        // If no bar could be drawn, the row keeps the pixmap it had and only the text changes.
        if (!pixmap.isNull()) item->setBranchIndexingStatusPixmap(pixmap);
        item->setBranchIndexingStatusText(QString::number(percent) + QStringLiteral("% ") + suffix);
    }
    SetPixmapForTreeItem(item, branch);
    SetTextColorForTreeItem(item, branch);
}

void CMOXBranchMaintenanceTreeView::SetPixmapForTreeItem(CMOXBranchMaintenanceTreeViewItem* item,
                                                         const CMOXBranch* branch) {
    if (!item || !branch) return;
    item->setData(0, Qt::DecorationRole, CMOXBranchTreeModel::GetIconForBranch(*branch));
}

void CMOXBranchMaintenanceTreeView::SetTextColorForTreeItem(CMOXBranchMaintenanceTreeViewItem* item,
                                                            const CMOXBranch* branch) {
    if (!item || !branch) return;
    const QColor colour = CMOXBranchTreeModel::GetTextColorForBranch(*branch);
    // Qt keeps the foreground per column, so each cell has to be set for the whole row to take the
    // colour.
    for (int column = 0; column < columnCount(); ++column) item->setData(column, Qt::ForegroundRole, colour);
}

// ---------------------------------------------------------------- filters

bool CMOXBranchMaintenanceTreeView::IsOtherUsers(const CMOXBranch& branch) const {
    // Judged by owner alone, not by branch type. Owner 0 means unowned and is never another
    // user's. If the current user ID is -1, the cast turns it into 4294967295, so practically each
    // owned branch counts as another user's.
    return branch.m_ownerUserID != 0 && branch.m_ownerUserID != static_cast<uint32_t>(m_nCurrentUserID);
}

// Stops at the first matching row on each path, since Qt does not show the children of a hidden
// row. If A and its child B both match, only A's flag is set, and showing A again brings B back
// with it. The item passed in is not tested itself.
void CMOXBranchMaintenanceTreeView::ShowWithAttributeBelow(QTreeWidgetItem* item, bool show, const Attribute& has) {
    if (!item) return;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        CMOXBranchMaintenanceTreeViewItem* row = AsRow(child);
        const CMOXBranch* branch = row ? row->GetBranch() : nullptr;
        if (branch && has(*branch))
            child->setHidden(!show);
        else
            ShowWithAttributeBelow(child, show, has);
    }
}

void CMOXBranchMaintenanceTreeView::ShowWithAttribute(bool show, bool clearSelectionFirst, const Attribute& has) {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        CMOXBranchMaintenanceTreeViewItem* row = AsRow(item);
        const CMOXBranch* branch = row ? row->GetBranch() : nullptr;
        if (branch && has(*branch)) {
            // Drops the whole selection, not just this row, and only when the row is at the top
            // level. Matches further down are hidden without touching the selection.
            if (!show && clearSelectionFirst && item->isSelected()) clearSelection();
            item->setHidden(!show);
        } else {
            ShowWithAttributeBelow(item, show, has);
        }
    }
}

namespace {
bool IsRestricted(const CMOXBranch& b) { return (b.m_flags & CMOXBranch::kFlagRestricted) != 0; }
bool IsHiddenBranch(const CMOXBranch& b) { return (b.m_flags & CMOXBranch::kFlagHidden) != 0; }
bool IsInactive(const CMOXBranch& b) { return (b.m_flags & CMOXBranch::kFlagInactive) != 0; }
bool IsRemoved(const CMOXBranch& b) { return b.IsMarkedForDeletion(); }
bool IsIndexingOff(const CMOXBranch& b) { return (b.m_flags & CMOXBranch::kFlagIndexingOn) == 0; }
bool IsIndexingOn(const CMOXBranch& b) { return (b.m_flags & CMOXBranch::kFlagIndexingOn) != 0; }
}  // namespace

void CMOXBranchMaintenanceTreeView::ShowRestrictedBranches(bool show) { ShowWithAttribute(show, true, IsRestricted); }
void CMOXBranchMaintenanceTreeView::ShowHiddenBranches(bool show) { ShowWithAttribute(show, false, IsHiddenBranch); }
void CMOXBranchMaintenanceTreeView::ShowInactiveBranches(bool show) { ShowWithAttribute(show, false, IsInactive); }
void CMOXBranchMaintenanceTreeView::ShowDeletedBranches(bool show) { ShowWithAttribute(show, false, IsRemoved); }
void CMOXBranchMaintenanceTreeView::ShowOtherUsersWorkspaceBranches(bool show) {
    ShowWithAttribute(show, false, [this](const CMOXBranch& b) { return IsOtherUsers(b); });
}

void CMOXBranchMaintenanceTreeView::ShowRestrictedBranchesRecursively(QTreeWidgetItem* item, bool show) {
    ShowWithAttributeBelow(item, show, IsRestricted);
}
void CMOXBranchMaintenanceTreeView::ShowHiddenBranchesRecursively(QTreeWidgetItem* item, bool show) {
    ShowWithAttributeBelow(item, show, IsHiddenBranch);
}
void CMOXBranchMaintenanceTreeView::ShowInactiveBranchesRecursively(QTreeWidgetItem* item, bool show) {
    ShowWithAttributeBelow(item, show, IsInactive);
}
void CMOXBranchMaintenanceTreeView::ShowDeletedBranchesRecursively(QTreeWidgetItem* item, bool show) {
    ShowWithAttributeBelow(item, show, IsRemoved);
}
void CMOXBranchMaintenanceTreeView::ShowOtherUsersWorkspaceBranchesRecursively(QTreeWidgetItem* item, bool show) {
    ShowWithAttributeBelow(item, show, [this](const CMOXBranch& b) { return IsOtherUsers(b); });
}

// Unlike ShowWithAttributeBelow, this tests the item itself and goes on below a match, so each
// matching row gets its own flag. Workspace and snapshot rows (types 0 and 2) that match are
// hidden even when show is true. Rows that do not match keep their state.
void CMOXBranchMaintenanceTreeView::ShowWithIndexingFrom(QTreeWidgetItem* item, bool show, const Attribute& has) {
    if (!item) return;
    CMOXBranchMaintenanceTreeViewItem* row = AsRow(item);
    if (const CMOXBranch* branch = row ? row->GetBranch() : nullptr)
        if (has(*branch)) row->setHidden(branch->m_type == 0 || branch->m_type == 2 ? true : !show);
    for (int i = 0; i < item->childCount(); ++i) ShowWithIndexingFrom(item->child(i), show, has);
}

void CMOXBranchMaintenanceTreeView::ShowBranchWithIndexingOffRecursively(QTreeWidgetItem* item, bool show) {
    ShowWithIndexingFrom(item, show, IsIndexingOff);
}
void CMOXBranchMaintenanceTreeView::ShowBranchWithIndexingOnRecursively(QTreeWidgetItem* item, bool show) {
    ShowWithIndexingFrom(item, show, IsIndexingOn);
}
void CMOXBranchMaintenanceTreeView::ShowBranchWithIndexingOff(bool show) {
    for (int i = 0; i < topLevelItemCount(); ++i) ShowBranchWithIndexingOffRecursively(topLevelItem(i), show);
}
void CMOXBranchMaintenanceTreeView::ShowBranchWithIndexingOn(bool show) {
    for (int i = 0; i < topLevelItemCount(); ++i) ShowBranchWithIndexingOnRecursively(topLevelItem(i), show);
}

// Decides each row from all five conditions at once, so the result does not depend on what was
// hidden before. A branch that is both hidden and inactive stays out of sight when only showHidden
// is on. Rows without a branch stay visible.
void CMOXBranchMaintenanceTreeView::FilterForGeneralView(bool showHidden, bool showInactive, bool showRemoved,
                                                         bool showAllPrivate, bool ignoreBranchSecurity) {
    for (int i = 0; i < topLevelItemCount(); ++i)
        WalkRows(topLevelItem(i), [&](QTreeWidgetItem* item) {
            CMOXBranchMaintenanceTreeViewItem* row = AsRow(item);
            const CMOXBranch* b = row ? row->GetBranch() : nullptr;
            bool visible = true;
            if (b)
                visible = (!(b->m_flags & CMOXBranch::kFlagHidden) || showHidden) &&
                          (!(b->m_flags & CMOXBranch::kFlagInactive) || showInactive) &&
                          (!b->IsMarkedForDeletion() || showRemoved) && (!IsOtherUsers(*b) || showAllPrivate) &&
                          (!(b->m_flags & CMOXBranch::kFlagRestricted) || ignoreBranchSecurity);
            // One selected row going out of sight empties the whole selection, so no partial
            // selection is left for a command to act on.
            if (!visible && item->isSelected()) clearSelection();
            item->setHidden(!visible);
        });
}

void CMOXBranchMaintenanceTreeView::FilterForIndexView(bool showIndexingOff, bool showIndexingOn,
                                                       bool ignoreBranchSecurity) {
    for (int i = 0; i < topLevelItemCount(); ++i)
        WalkRows(topLevelItem(i), [&](QTreeWidgetItem* item) {
            CMOXBranchMaintenanceTreeViewItem* row = AsRow(item);
            const CMOXBranch* b = row ? row->GetBranch() : nullptr;
            bool visible = false;
            // Only entries with record ID 0 and baselines (type 1) qualify, and removed or
            // destroyed ones are left out. Rows without a branch are hidden here, the opposite of
            // the general view. With both indexing switches off, nothing is shown.
            if (b && !b->IsMarkedForDeletion() && !(b->m_flags & CMOXBranch::kFlagDestroyed) &&
                (b->GetDBRecordID() == 0 || b->m_type == 1)) {
                const bool on = b->m_flags & CMOXBranch::kFlagIndexingOn;
                visible = (showIndexingOn && on) || (showIndexingOff && !on);
                if ((b->m_flags & CMOXBranch::kFlagRestricted) && !ignoreBranchSecurity) visible = false;
            }
            if (!visible && item->isSelected()) clearSelection();
            item->setHidden(!visible);
        });
}

// ---------------------------------------------------------------- selection

void CMOXBranchMaintenanceTreeView::SetSelection(const CMOXBranch* branch) {
    if (!branch || topLevelItemCount() == 0) return;
    const Qt::CaseSensitivity cs =
        (branch->m_flags & CMOXBranch::kFlagCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (CMOXBranchMaintenanceTreeViewItem* row : AllItems()) {
        const CMOXBranch* held = row->GetBranch();
        const bool match = held && held->GetDBRecordID() == branch->GetDBRecordID() &&
                           ToQString(held->m_rootRepositoryPath).compare(ToQString(branch->m_rootRepositoryPath), cs) == 0;
        row->setSelected(match);
        if (match) scrollToItem(row, EnsureVisible);
    }
}

// Returns the selected rows themselves, hidden ones included, whereas GetSelectedBranches leaves
// those out.
uint32_t CMOXBranchMaintenanceTreeView::GetSelectedItems(LArray& items) const {
    std::vector<CMOXBranchMaintenanceTreeViewItem*> rows;
    for (CMOXBranchMaintenanceTreeViewItem* row : AllItems())
        if (row->isSelected()) rows.push_back(row);
    return FillArray(items, rows);
}

uint32_t CMOXBranchMaintenanceTreeView::GetSelectedBranches(LArray& out) const {
    std::vector<CMOXBranch*> branches;
    // Hiding a row does not deselect it in Qt, so rows with the hidden flag are dropped here to
    // keep them out of the branches being acted on.
    for (CMOXBranchMaintenanceTreeViewItem* row : AllItems())
        if (row->isSelected() && !row->isHidden() && row->GetBranch()) branches.push_back(row->GetBranch());
    return FillArray(out, branches);
}

uint32_t CMOXBranchMaintenanceTreeView::GetExpandedBranches(LArray& out) const {
    std::vector<CMOXBranch*> branches;
    for (CMOXBranchMaintenanceTreeViewItem* row : AllItems())
        if (row->isExpanded() && row->GetBranch()) branches.push_back(row->GetBranch());
    return FillArray(out, branches);
}

// ---------------------------------------------------------------- slots

bool CMOXBranchMaintenanceTreeView::isBranchOwnerColumnHidden() const {
    // A column dragged to zero width counts as hidden too, so BuildView will bring it back through
    // showBranchOwnerColumn.
    return columnWidth(kMaintOwnerColumn) == 0 || isColumnHidden(kMaintOwnerColumn);
}
void CMOXBranchMaintenanceTreeView::hideBranchOwnerColumn() { setColumnHidden(kMaintOwnerColumn, true); }
void CMOXBranchMaintenanceTreeView::showBranchOwnerColumn() {
    // Must come before the width test: Qt reports width 0 for a hidden column, so testing first
    // would reset the user's width to 50 each time.
    setColumnHidden(kMaintOwnerColumn, false);
    if (columnWidth(kMaintOwnerColumn) == 0) setColumnWidth(kMaintOwnerColumn, 50);
}

// Lets the column grow but never shrink. At 165 pixels, contents needing 210 widen it to 210,
// while contents needing 120 put it back to 165.
void CMOXBranchMaintenanceTreeView::slotWidenBranchNameColumnIfNeeded() {
    const int width = columnWidth(0);
    resizeColumnToContents(0);
    if (columnWidth(0) < width) setColumnWidth(0, width);
}

void CMOXBranchMaintenanceTreeView::slotShowHiddenToggled(bool checked) {
    ShowHiddenBranches(checked);
    // Hiding leaves the remaining rows in order, so a sort is run only when rows come into view.
    // The toggles below follow the same rule.
    if (checked) Resort();
}
void CMOXBranchMaintenanceTreeView::slotShowInactiveToggled(bool checked) {
    ShowInactiveBranches(checked);
    if (checked) Resort();
}
void CMOXBranchMaintenanceTreeView::slotShowRemovedToggled(bool checked) {
    ShowDeletedBranches(checked);
    if (checked) Resort();
}
void CMOXBranchMaintenanceTreeView::slotShowAllPrivateToggled(bool checked) {
    ShowOtherUsersWorkspaceBranches(checked);
    if (checked) Resort();
}
void CMOXBranchMaintenanceTreeView::slotIgnoreBranchSecurityToggled(bool checked) {
    ShowRestrictedBranches(checked);
    if (checked) Resort();
}
void CMOXBranchMaintenanceTreeView::slotShowBranchWithIndexingOffToggled(bool checked) {
    ShowBranchWithIndexingOff(checked);
    if (checked) Resort();
}
void CMOXBranchMaintenanceTreeView::slotShowBranchWithIndexingOnToggled(bool checked) {
    ShowBranchWithIndexingOn(checked);
    if (checked) Resort();
}
