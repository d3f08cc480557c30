/*
 * Holds shelves as a three-level tree of mainline, shelf and file items, and answers the views'
 * questions about text, order and visibility from it. A fetched list is merged in two steps: rows
 * whose records are gone are removed first, then the remaining items are pointed at the new
 * records and new items are added. Shelf items own their shelf record, while file items only point
 * into it, so the order of these steps matters. Texts that need the cache, such as owner and
 * branch names, are worked out when a record is set and kept in the item for display and sorting.
 */
#include "gui/panes/shelves/CMOXShelvesModel.h"

#include <memory>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/panes/shelves/CMOXShelvesSortFilterProxyModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXShelf.h"
#include "records/CMOXUserDetail.h"

namespace {

// Stands for "no id": no user in an owner or sharing field, and no base file for a file that is
// new.
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr int kColumns = 8;
// The position of a title is its column number, and the switches in Data and LessThanByColumn use
// the same numbers, so the three change together.
const char* const kTitles[kColumns] = {"Shelf/File", "Owner", "Branch", "Change", "Description",
                                       "Shared with users", "Version", "Date Shelved"};

// QVariant carries a plain void pointer, hence the cast; the record still belongs to its item and
// the receiver must not delete it.
QVariant Pointer(const void* record) { return QVariant::fromValue(const_cast<void*>(record)); }

bool IsTextRole(int role) { return role == Qt::DisplayRole || role == Qt::EditRole; }

// The name of the cached user with that id; false when none.
bool UserName(const CMOXClientCacheManager::UserRow* users, uint32_t id, QString& name) {
    // On a false return the name is left untouched, which lets SetShelfObject keep its "<not set>"
    // text.
    if (!users || id == kNone) return false;
    for (const CMOXUserDetail* user : *users)
        if (user && user->GetDBRecordID() == id) {
            name = ToShownQString(user->m_userName);
            return true;
        }
    return false;
}

// Removes the shelf at a position of the list without deleting it.
void Release(CMOXShelfList& shelves, uint32_t position) { shelves.RemoveItemsAt(1, position); }

}  // namespace

// ---- items ----

bool CMOXShelvesModelItem::IsCaseInsensitiveMainline() const {
    for (const CVRQAbstractModelItem* item = this; item; item = item->GetParent()) {
        const auto* mainline = dynamic_cast<const CMOXMainlineRootModelItem*>(item);
        if (mainline && mainline->mainlineBranch)
            return (mainline->mainlineBranch->m_flags & CMOXBranch::kFlagCaseSensitive) == 0;
    }
    return false;
}

// The branch is cloned because the caller's record may end right after the merge, as the
// controller's does.
CMOXMainlineRootModelItem::CMOXMainlineRootModelItem(CVRQAbstractModelItem* parent, const CMOXBranch& branch,
                                                     int filter)
    : CMOXShelvesModelItem(parent, eMainlineRootItem), mainlineBranch(branch.Clone()), populatedFilter(filter) {}

CMOXMainlineRootModelItem::~CMOXMainlineRootModelItem() = default;

CZQString CMOXMainlineRootModelItem::MainlineName() const {
    return mainlineBranch ? mainlineBranch->m_name : CZQString();
}

bool CMOXMainlineRootModelItem::NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) {
    // Only the mainline a view is rooted at passes, so a view without one
    // shows nothing rather than the other mainlines' empty rows.
    const auto* shelves = qobject_cast<const CMOXShelvesSortFilterProxyModel*>(proxy);
    return shelves && MainlineName() == shelves->mainlineName;
}

// Matches by record id and not by name, so a renamed shelf keeps its item.
CMOXShelfModelItem* CMOXMainlineRootModelItem::FindShelfModelItem(const CMOXShelf& shelf) const {
    for (int i = 0; i < ChildCount(); ++i) {
        auto* item = dynamic_cast<CMOXShelfModelItem*>(ChildItem(i));
        if (item && item->shelf && item->shelf->GetDBRecordID() == shelf.GetDBRecordID()) return item;
    }
    return nullptr;
}

void CMOXMainlineRootModelItem::UpdateShelvesForMainline(CMOXShelfList& shelves, CMOXClientCacheManager* cache,
                                                         int filter) {
    // Goes from the last position down to 1, because releasing a shelf shortens the list: with
    // three shelves, taking out number 3 leaves 1 and 2 where they were. An empty list skips the
    // loop.
    for (uint32_t i = shelves.GetCount(); i >= 1; --i) {
        CMOXShelf* shelf = shelves.FetchMOXShelfAtNonConst(i);
        if (!shelf) continue;
        if (CMOXShelfModelItem* item = FindShelfModelItem(*shelf)) {
            // The shelf leaves the list only once the item has taken it over; otherwise both would
            // delete it.
            if (item->UpdateShelf(shelf, cache)) Release(shelves, i);
        } else {
            // The parent keeps the new item, so the pointer is not needed here.
            new CMOXShelfModelItem(this, shelf, cache);
            Release(shelves, i);
        }
    }
    populatedFilter = filter;
}

CMOXShelfModelItem::CMOXShelfModelItem(CVRQAbstractModelItem* parent, CMOXShelf* record,
                                       CMOXClientCacheManager* cache)
    : CMOXShelvesModelItem(parent, eShelfItem) {
    // The base constructor has already set the parent, which SetShelfObject needs to find the
    // mainline. A null record leaves an item without files.
    SetShelfObject(record, cache);
    for (uint32_t i = 1; shelf && i <= shelf->m_files.GetCount(); ++i)
        if (CMOXShelfFile* file = shelf->m_files.FetchMOXShelfFileAtNonConst(i)) new CMOXShelfFileModelItem(this, file);
}

CMOXShelfModelItem::~CMOXShelfModelItem() {
    // The file items point into the shelf: they go first.
    ClearChildList();
    delete shelf;
}

CMOXShelfFileModelItem* CMOXShelfModelItem::FindShelfFileModelItem(const CMOXShelfFile& file) const {
    for (int i = 0; i < ChildCount(); ++i) {
        auto* item = dynamic_cast<CMOXShelfFileModelItem*>(ChildItem(i));
        if (item && item->shelfFile && item->shelfFile->GetDBRecordID() == file.GetDBRecordID()) return item;
    }
    return nullptr;
}

// The file items must already be limited to files that the newer record still has;
// RemoveMissingModelItemsForMainline sees to that before the merge. An item left out here would
// keep pointing into the old record.
bool CMOXShelfModelItem::UpdateShelf(CMOXShelf* newer, CMOXClientCacheManager* cache) {
    if (!newer) return false;
    for (uint32_t i = 1; i <= newer->m_files.GetCount(); ++i) {
        CMOXShelfFile* file = newer->m_files.FetchMOXShelfFileAtNonConst(i);
        if (!file) continue;
        if (CMOXShelfFileModelItem* item = FindShelfFileModelItem(*file))
            item->SetShelfFileObject(file);
        else
            new CMOXShelfFileModelItem(this, file);
    }
    // Comes last because it deletes the old record: until the loop is done, the file items still
    // point into it, and the search by id reads through those pointers.
    SetShelfObject(newer, cache);
    return true;
}

void CMOXShelfModelItem::SetShelfObject(CMOXShelf* record, CMOXClientCacheManager* cache) {
    // Setting the same record again keeps it and only works out the texts anew.
    if (record != shelf) delete shelf;
    shelf = record;
    ownerText = QStringLiteral("<not set>");
    sharedWithText.clear();
    branchText.clear();
    if (!shelf) return;
    // Without a user summary list the owner stays unset and the sharing
    // text empty, whatever the mode.
    const std::shared_ptr<const CMOXClientCacheManager::UserRow> users =
        cache ? cache->GetUserSummaryList(nullptr, false) : nullptr;
    if (users) {
        QString name;
        if (UserName(users.get(), shelf->m_ownerUserID, name)) ownerText = name;
        if (shelf->m_sharingMode == CMOXShelf::kSharedWithAll) {
            sharedWithText = QStringLiteral("<All users>");
        } else if (shelf->m_sharingMode != CMOXShelf::kNotShared) {
            // Ids without a cached user are left out: for ids 4, 9 and 12 with 9 unknown, the text
            // holds the names of 4 and 12, joined by a comma.
            QStringList names;
            for (uint32_t i = 1; i <= shelf->m_sharedUserIDs.GetCount(); ++i) {
                uint32_t id = kNone;
                if (!shelf->m_sharedUserIDs.FetchItemAt(i, &id) || id == kNone) continue;
                if (UserName(users.get(), id, name)) names << name;
            }
            sharedWithText = names.join(QStringLiteral(", "));
        }
    }
    const auto* mainline = dynamic_cast<const CMOXMainlineRootModelItem*>(GetParent());
    CMOXBranchTreeModel* branches =
        cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    // Without a cache or a mainline above the item, the branch text stays empty.
    if (!cache || !mainline || !mainline->mainlineBranch) return;
    // Stops at the first file that gives a text, so one file's branch stands for the whole shelf.
    // A shelf without files keeps an empty branch text.
    for (uint32_t i = 1; i <= shelf->m_files.GetCount() && branchText.isEmpty(); ++i) {
        const CMOXShelfFile* file = shelf->m_files.FetchMOXShelfFileAt(i);
        if (!file) continue;
        std::unique_ptr<CMOXBranch> branch(branches ? branches->FindMOXBranchByID(file->m_branchID,
                                                                                  mainline->MainlineName())
                                                    : nullptr);
        // A branch that cannot be found and one flagged as restricted read the same, so the row
        // does not tell them apart.
        if (!branch || (branch->m_flags & CMOXBranch::kFlagRestricted))
            branchText = QStringLiteral("<restricted>");
        else
            branchText = ToShownQString(branch->m_name);
    }
}

QVariant CMOXShelfModelItem::Data(int column, int role) const {
    if (!shelf) return QVariant();
    // The record role is answered before the text roles are checked and is the same for each
    // column.
    if (role == CMOXShelvesModel::kShelfRole) return Pointer(shelf);
    if (!IsTextRole(role)) return QVariant();
    switch (column) {
        case 0:
            return ToShownQString(shelf->m_name);
        case 1:
            return ownerText;
        case 2:
            return branchText;
        case 3: {
            // No files give an empty text, one file "(1 file)" and five "(5 files)". Version and
            // date belong to the file rows, so columns 6 and 7 fall to the default.
            const uint32_t count = shelf->m_files.GetCount();
            if (count == 0) return QString();
            return count == 1 ? QStringLiteral("(1 file)") : QStringLiteral("(%1 files)").arg(count);
        }
        case 4:
            return ToShownQText(shelf->m_description, false);
        case 5:
            return sharedWithText;
        default:
            return QVariant();
    }
}

// The shared model may hold more shelves than this view asked for, when another view fetched with
// a wider filter; each proxy narrows them here. A proxy of another type shows none.
bool CMOXShelfModelItem::NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) {
    const auto* shelves = qobject_cast<const CMOXShelvesSortFilterProxyModel*>(proxy);
    return shelves && shelf && shelves->PassesOwnerFilter(*shelf);
}

// Gives a negative, zero or positive order. Zero means equal or not comparable: a column out of
// range, an item of another kind, a missing record, or a column without a rule, such as the file
// count.
int CMOXShelfModelItem::LessThanByColumn(int column, const CVRQAbstractModelItem* other) const {
    const auto* that = dynamic_cast<const CMOXShelfModelItem*>(other);
    if (column < 0 || column >= kColumns || !that || !shelf || !that->shelf) return 0;
    switch (column) {
        case 0:
            return CompareByString(shelf->m_name, that->shelf->m_name, true);
        case 1:
            return CompareByQString(ownerText, that->ownerText, Qt::CaseInsensitive);
        case 2:
            return CompareByQString(branchText, that->branchText, Qt::CaseInsensitive);
        case 4:
            return CompareByString(shelf->m_description, that->shelf->m_description, true);
        case 5:
            return CompareByQString(sharedWithText, that->sharedWithText, Qt::CaseInsensitive);
        default:
            return 0;
    }
}

CMOXShelfFileModelItem::CMOXShelfFileModelItem(CVRQAbstractModelItem* parent, CMOXShelfFile* file)
    : CMOXShelvesModelItem(parent, eShelfFileItem) {
    SetShelfFileObject(file);
}

// Runs again at each merge, since the file records are replaced along with their shelf. With null
// the old path text stays, but Data returns nothing without a record.
void CMOXShelfFileModelItem::SetShelfFileObject(CMOXShelfFile* file) {
    shelfFile = file;
    if (file) pathText = ToShownQString(file->GetFullFilePath());
}

QVariant CMOXShelfFileModelItem::Data(int column, int role) const {
    if (!shelfFile) return QVariant();
    if (role == CMOXShelvesModel::kShelfRole) {
        // A file row answers with the shelf above it, so a caller can ask either kind of row for
        // its shelf.
        for (const CVRQAbstractModelItem* item = GetParent(); item; item = item->GetParent())
            if (const auto* shelfItem = dynamic_cast<const CMOXShelfModelItem*>(item)) return Pointer(shelfItem->shelf);
        return QVariant();
    }
    if (role == CMOXShelvesModel::kShelfFileRole) return Pointer(shelfFile);
    if (!IsTextRole(role)) return QVariant();
    switch (column) {
        case 0:
            return pathText;
        case 3:
            return QString::fromUtf8(shelfFile->GetChangeKindText());
        case 6:
            return ToShownQString(shelfFile->m_version);
        case 7: {
            // An unset date leaves the text empty.
            CZQString text;
            if (shelfFile->m_dateShelved.IsDateTimeSet()) shelfFile->m_dateShelved.GetShortDateTimeLocal(text, false, false);
            return ToQString(text);
        }
        default:
            return QVariant();
    }
}

int CMOXShelfFileModelItem::LessThanByColumn(int column, const CVRQAbstractModelItem* other) const {
    const auto* that = dynamic_cast<const CMOXShelfFileModelItem*>(other);
    if (column < 0 || column >= kColumns || !that || !shelfFile || !that->shelfFile) return 0;
    switch (column) {
        case 0:
            // Paths follow the case rule of the mainline, unlike the shelf texts.
            return CompareByQString(pathText, that->pathText,
                                    IsCaseInsensitiveMainline() ? Qt::CaseInsensitive : Qt::CaseSensitive);
        case 3: {
            // A file without a base file is new and ranks after those with one: base id 12 against
            // none gives -1, the reverse gives 1, and two of a kind give 0.
            const bool mineNew = shelfFile->m_baseFileID == kNone;
            const bool theirsNew = that->shelfFile->m_baseFileID == kNone;
            return mineNew == theirsNew ? 0 : (mineNew ? 1 : -1);
        }
        case 6:
            // Versions are compared as numbers, as text would put 10 before 9.
            return CompareByInteger(shelfFile->m_version.AtoI(), that->shelfFile->m_version.AtoI());
        case 7:
            return CompareByCVRDateTime(shelfFile->m_dateShelved, that->shelfFile->m_dateShelved, true);
        default:
            return 0;
    }
}

// ---- model ----

CMOXShelvesModel::CMOXShelvesModel(CMOXClientCacheManager* cache, QObject* parent)
    : CVRQAbstractModel(parent), m_cache(cache) {}

int CMOXShelvesModel::columnCount(const QModelIndex&) const { return kColumns; }

QVariant CMOXShelvesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return QVariant();
    return QString::fromUtf8(kTitles[section]);
}

// A linear search by exact name; null when the mainline has no row or the model has no root.
CMOXMainlineRootModelItem* CMOXShelvesModel::FindMainline(const CZQString& name) const {
    CVRQRootModelItem* root = GetRootItem();
    for (int i = 0; root && i < root->ChildCount(); ++i) {
        auto* item = dynamic_cast<CMOXMainlineRootModelItem*>(root->ChildItem(i));
        if (item && item->mainlineBranch && item->mainlineBranch->m_name == name) return item;
    }
    return nullptr;
}

QModelIndex CMOXShelvesModel::GetRootIndexForMainline(const CZQString& mainline, int filter) const {
    CMOXMainlineRootModelItem* item = FindMainline(mainline);
    // Filter values grow with what they include. Shelves fetched with 1 serve a request for 0 or
    // 1, while a request for 2 gets an invalid index.
    if (!item || item->populatedFilter < filter) return QModelIndex();
    return index(item->Row(), 0, QModelIndex());
}

CMOXMainlineRootModelItem* CMOXShelvesModel::FindMainlineRootModelItem(const CMOXBranch& branch) const {
    return FindMainline(branch.m_name);
}

// A result of 0 covers both a mainline without a row and one fetched with eMyShelves.
int CMOXShelvesModel::GetShelvesPopulatedForMainline(const CMOXBranch& branch) const {
    const CMOXMainlineRootModelItem* item = FindMainlineRootModelItem(branch);
    return item ? item->populatedFilter : 0;
}

QModelIndex CMOXShelvesModel::UpdateShelvesForMainline(const CMOXBranch& branch, CMOXShelfList& shelves,
                                                       int filter) {
    if (CMOXMainlineRootModelItem* item = FindMainlineRootModelItem(branch)) {
        // Must come before the merge: it drops the file items whose files are gone while the old
        // records they point to still exist.
        RemoveMissingModelItemsForMainline(item, shelves);
        // New shelf and file rows join silently; the controller re-filters
        // every view of the mainline after the fetch.
        layoutAboutToBeChanged();
        item->UpdateShelvesForMainline(shelves, m_cache, filter);
        layoutChanged();
    } else if (CVRQRootModelItem* root = GetRootItem()) {
        // The new mainline is appended, so its row equals the present child count. Its shelves are
        // added before endInsertRows, and the views learn of the whole branch of the tree at once.
        const int row = root->ChildCount();
        beginInsertRows(QModelIndex(), row, row);
        auto* mainline = new CMOXMainlineRootModelItem(root, branch, filter);
        for (uint32_t i = shelves.GetCount(); i >= 1; --i) {
            CMOXShelf* shelf = shelves.FetchMOXShelfAtNonConst(i);
            if (!shelf) continue;
            new CMOXShelfModelItem(mainline, shelf, m_cache);
            Release(shelves, i);
        }
        endInsertRows();
    }
    // Filter 0 accepts the row whatever it was fetched with; without a root item the index is
    // invalid.
    return GetRootIndexForMainline(branch.m_name, 0);
}

void CMOXShelvesModel::RemoveMissingModelItemsForMainline(CMOXMainlineRootModelItem* mainline,
                                                         const CMOXShelfList& shelves) {
    if (!mainline) return;
    const QModelIndex mainlineIndex = GetIndexForModelItem(mainline);
    if (!mainlineIndex.isValid()) return;
    // Rows are visited from the bottom, so a deletion moves only rows already seen: deleting row 3
    // of five turns row 4 into 3, and the loop goes on with 2.
    for (int row = mainline->ChildCount() - 1; row >= 0; --row) {
        auto* shelfItem = dynamic_cast<CMOXShelfModelItem*>(mainline->ChildItem(row));
        if (!shelfItem || !shelfItem->shelf) continue;
        // Only looks into the list; the records are taken out later, during the merge.
        const CMOXShelf* fetched = shelves.FetchMOXShelfByID(shelfItem->shelf->GetDBRecordID());
        if (!fetched) {
            DeleteNodeAtIndex(index(row, 0, mainlineIndex));
            continue;
        }
        // Deleting file rows does not move their shelf, so this index holds for the whole inner
        // loop.
        const QModelIndex shelfIndex = index(row, 0, mainlineIndex);
        for (int fileRow = shelfItem->ChildCount() - 1; fileRow >= 0; --fileRow) {
            auto* fileItem = dynamic_cast<CMOXShelfFileModelItem*>(shelfItem->ChildItem(fileRow));
            if (!fileItem || !fileItem->shelfFile) continue;
            if (!dynamic_cast<CMOXShelfFile*>(fetched->m_files.FetchItemByRecordID(fileItem->shelfFile->GetRecordID())))
                DeleteNodeAtIndex(index(fileRow, 0, shelfIndex));
        }
    }
}

// The index belongs to this model; a view has to map it through its proxy first. The name must
// match exactly, and the first match wins.
QModelIndex CMOXShelvesModel::FindModelIndexForShelf(const CZQString& mainline, const CZQString& shelfName) const {
    if (mainline.IsEmpty() || shelfName.IsEmpty()) return QModelIndex();
    CMOXMainlineRootModelItem* item = FindMainline(mainline);
    if (!item) return QModelIndex();
    const QModelIndex parent = GetIndexForModelItem(item);
    for (int row = 0; row < item->ChildCount(); ++row) {
        const auto* shelfItem = dynamic_cast<const CMOXShelfModelItem*>(item->ChildItem(row));
        if (shelfItem && shelfItem->shelf && shelfItem->shelf->m_name == shelfName) return index(row, 0, parent);
    }
    return QModelIndex();
}

// The id kNone is refused up front and so never matches a record.
QModelIndex CMOXShelvesModel::FindModelIndexForShelfID(const CZQString& mainline, uint32_t shelfId) const {
    if (mainline.IsEmpty() || shelfId == kNone) return QModelIndex();
    CMOXMainlineRootModelItem* item = FindMainline(mainline);
    if (!item) return QModelIndex();
    const QModelIndex parent = GetIndexForModelItem(item);
    for (int row = 0; row < item->ChildCount(); ++row) {
        const auto* shelfItem = dynamic_cast<const CMOXShelfModelItem*>(item->ChildItem(row));
        if (shelfItem && shelfItem->shelf && shelfItem->shelf->GetDBRecordID() == shelfId) return index(row, 0, parent);
    }
    return QModelIndex();
}

QModelIndex CMOXShelvesModel::ClearShelvesForMainline(const CZQString& mainline) {
    QModelIndex removed;
    CVRQRootModelItem* root = GetRootItem();
    if (mainline.IsEmpty() || !root) return removed;
    for (int row = root->ChildCount() - 1; row >= 0; --row) {
        auto* item = dynamic_cast<CMOXMainlineRootModelItem*>(root->ChildItem(row));
        if (!item || item->MainlineName() != mainline) continue;
        // Taken before the removal, so it tells where the row was and must not be used to reach an
        // item.
        removed = index(row, 0, QModelIndex());
        beginRemoveRows(QModelIndex(), row, row);
        // The item is detached inside the begin and end calls and deleted after them, when the
        // views no longer count the row.
        root->TakeChild(row);
        endRemoveRows();
        delete item;
    }
    return removed;
}
