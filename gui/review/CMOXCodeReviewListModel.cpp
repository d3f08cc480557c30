/*
 * Keeps code reviews as a tree of mainlines, reviews, files and comments, and feeds it to the
 * review views. Beside the shared mainlines, the root can hold custom roots, each tied to one
 * proxy model, with mainlines or comments of their own. Updates merge incoming lists by record id:
 * matches are copied into their items, missing ones may be deleted, the rest is appended, and the
 * list is emptied on the way. After a record changes, BuildCachedData prepares the texts that Data
 * and LessThanByColumn read. Rows are added under an AppendNotice and removed through DeleteChild,
 * so that attached views are told.
 */
#include "gui/review/CMOXCodeReviewListModel.h"

#include <QAbstractProxyModel>
#include <QFontMetrics>
#include <QPixmap>
#include <QRect>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/coreqt/CoreRecordsQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXUserDetail.h"

// GetCachedContext returns this text in place of a comment's version and position while the
// comment is being moved.
const char* const sCommentBeingMoved = "Select the new location for the comment";

namespace {

// GetCurrentUserID returns this when no user is known, and updates that judge no filter pass it as
// their user.
constexpr uint32_t kNoUser = 0xFFFFFFFFu;
constexpr uint32_t kNoBranch = 0xFFFFFFFFu;
constexpr uint32_t kEditOtherAuthorsCodeReviews = 93;
// U+2026 then U+200F.
const char kEllipsis[] = "\xE2\x80\xA6\xE2\x80\x8F";
const char kUnknownUser[] = "<Unknown user>";
const char kRestricted[] = "<restricted>";

using Base = CMOXCodeReviewListModelItem_Base;
using UserRow = CMOXClientCacheManager::UserRow;

// The variant carries only the address: the item keeps owning the record, and the pointer is good
// only until that item is deleted or given another record.
QVariant Pointer(const void* record) { return QVariant::fromValue(const_cast<void*>(record)); }

// Callers hold the shared pointer for as long as they use users found in the list, since FindUser
// returns pointers into it. Null without a cache manager.
std::shared_ptr<const UserRow> UsersOf(CMOXClientCacheManager* cacheManager) {
    return cacheManager ? cacheManager->GetUserSummaryList(nullptr, false) : nullptr;
}

// A linear search that accepts a null list, so callers need not test what UsersOf returned.
const CMOXUserDetail* FindUser(const UserRow* users, uint32_t id) {
    if (!users) return nullptr;
    for (const CMOXUserDetail* user : *users)
        if (user && user->GetDBRecordID() == id) return user;
    return nullptr;
}

// The names of the listed users, sorted and joined with ", "; users not in
// the list are left out.
QString NamesOf(const UserRow& users, const std::vector<uint32_t>& ids) {
    CZQStringList names;
    for (uint32_t id : ids)
        if (const CMOXUserDetail* user = FindUser(&users, id)) names.AddStringToList(user->m_userName);
    // The sort works on the stored names; only afterwards is each one turned into its shown form.
    names.SortAscending();
    // Each name as it shows, so that none reads as two.
    QStringList shown;
    // These lists count from 1, so the loop runs from 1 up to and including GetCount().
    for (uint32_t i = 1; i <= names.GetCount(); ++i)
        if (const CZQString* name = names.GetStringAt(i)) shown << ToShownQString(*name);
    return shown.join(QStringLiteral(", "));
}

// Turns the array, which counts from 1, into an ordinary vector that NamesOf can walk.
std::vector<uint32_t> IdsOf(const CAdvDynamicArray& ids) {
    std::vector<uint32_t> out;
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) out.push_back(ids.GetUInt32At(i));
    return out;
}

// Takes the record with the id out of the list; null when absent.
template <class T, class List>
T* TakeByID(List& list, uint32_t id) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        auto* record = static_cast<T*>(list.GetRecordAt(i));
        if (record && record->GetDBRecordID() == id) {
            // Removes one entry at position i. The record itself lives on and now belongs to the
            // caller, who must delete it or hand it to an item.
            list.RemoveItemsAt(1, i);
            return record;
        }
    }
    return nullptr;
}

// Takes the last record out of the list; null for an empty list.
template <class T, class List>
T* TakeLast(List& list) {
    // Loops over this function empty a list from its end, so new items are appended in reverse: a
    // list A, B, C becomes rows C, B, A. Taking from the end also avoids shifting the remaining
    // entries.
    const uint32_t count = list.GetCount();
    if (count == 0) return nullptr;
    auto* record = static_cast<T*>(list.GetRecordAt(count));
    list.RemoveItemsAt(1, count);
    return record;
}

// Null for a null item and for an item that is not part of a review list model; callers then skip
// their notifications.
CMOXCodeReviewListModel* ReviewModelOf(const CVRQAbstractModelItem* item) {
    return item ? qobject_cast<CMOXCodeReviewListModel*>(item->GetModel()) : nullptr;
}

// Announces the append of one child under parent when parent is shown by a
// review list model; the child is made by the caller in between.
class AppendNotice {
public:
    explicit AppendNotice(CVRQAbstractModelItem* parent) : m_model(ReviewModelOf(parent)) {
        // The model announces the row after the parent's present last child, so exactly one child
        // must be added before the notice is destroyed.
        if (m_model) m_model->BeginAppendChild(parent);
    }
    ~AppendNotice() {
        if (m_model) m_model->EndAppendChild();
    }
    // A copy would end the same insertion a second time, so copying is ruled out.
    AppendNotice(const AppendNotice&) = delete;
    AppendNotice& operator=(const AppendNotice&) = delete;

private:
    CMOXCodeReviewListModel* m_model;
};

// A new item without a record appended under parent (announced); the
// caller gives it its record afterwards, outside the notification, since a
// file item then appends its comments.
template <class Item>
Item* AppendChildFor(CVRQAbstractModelItem* parent) {
    // The notice is destroyed after the return value has been made, so the insertion is complete
    // before the caller receives the item and gives it a record. Notifications for rows below the
    // new item therefore never nest in this one.
    AppendNotice notice(parent);
    return new Item(nullptr, parent);
}

// The owned record becomes a copy of from (made when there is none).
template <class Record>
void CopyInto(Record*& owned, const Record& from) {
    // An existing record keeps its address and only its content changes, so record pointers handed
    // out through Data stay valid across a copy.
    if (!owned) owned = new Record();
    owned->CopyFrom(from);
}

// The owned record is replaced by incoming, which the item takes.
template <class Record>
void TakeOver(Record*& owned, Record* incoming) {
    // Setting the record an item already holds must not delete it, hence the comparison. In the
    // other case the old record is gone, and so are the pointers to it.
    if (incoming != owned) delete owned;
    owned = incoming;
}

// Removes and deletes a child, through its model when it has one.
void DeleteChild(CVRQAbstractModelItem* child) {
    if (!child) return;
    // The model's own deletion tells the views about the removed row. The steps further down serve
    // items that have no model or that the model has no index for.
    if (CVRQAbstractModel* model = child->GetModel()) {
        if (model->GetIndexForModelItem(child).isValid()) {
            model->DeleteNodeForModelItem(child);
            return;
        }
    }
    if (CVRQAbstractModelItem* parent = child->GetParent()) {
        const int row = child->Row();
        // The item is detached before it is deleted, so the parent is not left with a pointer to
        // freed memory.
        if (row >= 0) parent->TakeChild(row);
    }
    delete child;
}

void NotifyChanged(const CVRQAbstractModelItem* item) {
    if (CMOXCodeReviewListModel* model = ReviewModelOf(item)) model->NotifyItemChanged(item);
}

// Merges the comments (consumed) into parent's comment children: matched by
// record id and copied in, unmatched children deleted, the rest added. The
// number of comments not addressed.
uint32_t MergeComments(CVRQAbstractModelItem* parent, CMOXCodeReviewCommentList& comments,
                       CMOXClientCacheManager* cacheManager) {
    uint32_t unaddressed = 0;
    // Runs from the last row to the first, because deleting a row moves up only the rows after it,
    // and those have been visited already.
    for (int row = parent->ChildCount() - 1; row >= 0; --row) {
        auto* item = dynamic_cast<CMOXCodeReviewCommentModelItem*>(parent->ChildItem(row));
        if (!item) continue;
        const CMOXCodeReviewComment* held = item->GetCodeReviewComment();
        // The matched record is only copied from, so it is freed at the end of each pass. With
        // children 1, 2, 3 and incoming 2, 3, 4, the items 3 and 2 are updated, 1 is deleted, and
        // 4 stays in the list for the loop below.
        std::unique_ptr<CMOXCodeReviewComment> found(
            held ? TakeByID<CMOXCodeReviewComment>(comments, held->GetDBRecordID()) : nullptr);
        if (!found) {
            DeleteChild(item);
            continue;
        }
        item->CopyDataFromCodeReviewCommentObject(*found, cacheManager);
        NotifyChanged(item);
        if (!found->m_addressed) ++unaddressed;
    }
    // What is left has no item yet. Here the record is not copied: the new item takes ownership of
    // it, and the list ends up empty.
    while (CMOXCodeReviewComment* comment = TakeLast<CMOXCodeReviewComment>(comments)) {
        if (!comment->m_addressed) ++unaddressed;
        AppendChildFor<CMOXCodeReviewCommentModelItem>(parent)->SetCodeReviewCommentObject(comment, cacheManager);
    }
    return unaddressed;
}

// The item behind an index of the review list model or of a proxy chain over
// it; null otherwise.
CMOXCodeReviewListModelItem_Base* ItemBehind(QModelIndex index) {
    // Each pass maps the index through one proxy until the review list model is reached. A model
    // that is neither a proxy nor this one ends the search with null.
    while (index.isValid()) {
        if (const auto* model = qobject_cast<const CMOXCodeReviewListModel*>(index.model()))
            return dynamic_cast<CMOXCodeReviewListModelItem_Base*>(model->GetItemForIndex(index));
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model());
        if (!proxy) return nullptr;
        index = proxy->mapToSource(index);
    }
    return nullptr;
}

QVariant StatusText(int32_t status) { return GetCodeReviewStatusTextQVariant(status); }

}  // namespace

// ---- the item base ----

int CMOXCodeReviewListModelItem_Base::GetModelItemTypeForIndex(const QModelIndex& index) {
    const Base* item = ItemBehind(index);
    // -1 stands for an index that does not lead to an item of this model.
    return item ? item->GetModelItemType() : -1;
}

CMOXCodeReviewListModel* CMOXCodeReviewListModelItem_Base::GetCodeReviewListModel() const {
    return ReviewModelOf(this);
}

// An item outside a review list model has nobody to ask and answers kNoUser.
uint32_t CMOXCodeReviewListModelItem_Base::GetCurrentUserID() const {
    const CMOXCodeReviewListModel* model = GetCodeReviewListModel();
    return model ? model->GetCurrentUserID() : kNoUser;
}

const CMOXCodeReviewMainlineModelItem* CMOXCodeReviewListModelItem_Base::GetParentMainlineItem() const {
    // The search starts at the item itself, so a mainline item finds itself. Comments placed
    // directly under a custom root have no mainline above them and get null.
    for (const CVRQAbstractModelItem* item = this; item; item = item->GetParent()) {
        const auto* base = dynamic_cast<const Base*>(item);
        if (base && base->GetModelItemType() == kItemMainline)
            return static_cast<const CMOXCodeReviewMainlineModelItem*>(base);
    }
    return nullptr;
}

// Without a mainline above it the item is treated as case sensitive, because false is returned.
bool CMOXCodeReviewListModelItem_Base::IsCaseInsensitiveMainline() const {
    const CMOXCodeReviewMainlineModelItem* mainline = GetParentMainlineItem();
    return mainline && !mainline->IsCaseSensitive();
}

// ---- mainline items ----

CMOXCodeReviewMainlineModelItem::CMOXCodeReviewMainlineModelItem(const CMOXBranch& branch,
                                                                 CVRQAbstractModelItem* parent)
    : CMOXCodeReviewListModelItem_Base(kItemMainline, parent), m_branch(branch.Clone()) {}

// The branch is a clone made in the constructor, so deleting it leaves the caller's branch
// untouched.
CMOXCodeReviewMainlineModelItem::~CMOXCodeReviewMainlineModelItem() { delete m_branch; }

const CZQString& CMOXCodeReviewMainlineModelItem::GetMainlineName() const {
    // The method returns a reference, so the empty name must outlive the call; a local string
    // would not.
    static const CZQString kNone;
    return m_branch ? m_branch->m_name : kNone;
}

bool CMOXCodeReviewMainlineModelItem::IsCaseSensitive() const {
    return m_branch && (m_branch->m_flags & CMOXBranch::kFlagCaseSensitive);
}

CMOXCodeReviewModelItem* CMOXCodeReviewMainlineModelItem::FindCodeReviewModelItem(uint32_t reviewID) const {
    for (int row = ChildCount() - 1; row >= 0; --row) {
        auto* item = dynamic_cast<CMOXCodeReviewModelItem*>(ChildItem(row));
        if (item && item->GetCodeReview() && item->GetCodeReview()->GetDBRecordID() == reviewID) return item;
    }
    return nullptr;
}

// Merges list into this mainline's reviews and leaves it empty. With removeMissing false, reviews
// absent from the list stay, so a partial list can be merged without losing rows.
void CMOXCodeReviewMainlineModelItem::UpdateCodeReviewList(CMOXCodeReviewList& list,
                                                           CMOXClientCacheManager* cacheManager, bool removeMissing,
                                                           const CMOXNamedFilter* filter, uint32_t userID) {
    // Goes backwards because DeleteChild may remove the current row.
    for (int row = ChildCount() - 1; row >= 0; --row) {
        auto* item = dynamic_cast<CMOXCodeReviewModelItem*>(ChildItem(row));
        if (!item || !item->GetCodeReview()) continue;
        std::unique_ptr<CMOXCodeReview> found(
            TakeByID<CMOXCodeReview>(list, item->GetCodeReview()->GetDBRecordID()));
        if (found) {
            item->CopyDataFromCodeReviewObject(*found, cacheManager);
            NotifyChanged(item);
            continue;
        }
        // From here on the review was not in the list. It can be deleted only if the caller asked
        // for that and the item belongs to a model.
        if (!removeMissing || !GetModel()) continue;
        // A review the server left out but which fails this filter belongs
        // to other views.
        bool passes = true;
        if (filter) {
            const CMOXRuleList& rules = filter->Rules();
            // Only rules of the code review category count, and the first one that fails ends the
            // loop. A held review that fails a rule would be absent from the filtered list anyway,
            // so its absence proves nothing and it stays. Without a filter, or without such rules,
            // an absent review is deleted.
            for (uint32_t i = 1; passes && i <= rules.GetCount(); ++i) {
                const CMOXRule* rule = rules.FetchRuleAt(i);
                if (rule && rule->m_category == CMOXRule::kCategoryCodeReview) passes = item->DoesPassRule(rule, userID);
            }
        }
        if (passes) DeleteChild(item);
    }
    // Every matched review has been taken out by now, so the remaining ones are new.
    AddCodeReviews(list, cacheManager);
}

// Does not look for reviews already present: callers either take those out first, as
// UpdateCodeReviewList does, or call it on a new mainline item. The items take over the records.
void CMOXCodeReviewMainlineModelItem::AddCodeReviews(CMOXCodeReviewList& list, CMOXClientCacheManager* cacheManager) {
    while (CMOXCodeReview* review = TakeLast<CMOXCodeReview>(list))
        AppendChildFor<CMOXCodeReviewModelItem>(this)->SetCodeReviewObject(review, cacheManager);
}

// ---- review items ----

CMOXCodeReviewModelItem::CMOXCodeReviewModelItem(CMOXCodeReview* review, CVRQAbstractModelItem* parent)
    : CMOXCodeReviewListModelItem_Base(kItemCodeReview, parent), m_review(review) {}

CMOXCodeReviewModelItem::~CMOXCodeReviewModelItem() { delete m_review; }

// Copies the review, so the caller keeps its own; SetCodeReviewObject below takes ownership
// instead.
void CMOXCodeReviewModelItem::CopyDataFromCodeReviewObject(const CMOXCodeReview& review,
                                                           CMOXClientCacheManager* cacheManager) {
    CopyInto(m_review, review);
    BuildCachedData(cacheManager);
}

// The item owns the review from here on and deletes the one it held before.
void CMOXCodeReviewModelItem::SetCodeReviewObject(CMOXCodeReview* review, CMOXClientCacheManager* cacheManager) {
    TakeOver(m_review, review);
    BuildCachedData(cacheManager);
}

void CMOXCodeReviewModelItem::BuildCachedData(CMOXClientCacheManager* cacheManager) {
    // Everything is cleared first, so a missing record, due date or user list leaves an empty text
    // and not one from the previous record.
    m_notesLine = m_notesTooltip = m_dueDate = m_authors = m_reviewers = QString();
    if (!m_review) return;
    CZQString line(m_review->m_notes);
    bool cut = line.TruncateAtFoundChar('\r', false, false);
    // The call stands before "|| cut" so that it runs even after a cut at a carriage return. In
    // "a\nb\rc" the first cut leaves "a\nb" and only the second leaves "a"; with the operands
    // swapped it would be skipped.
    cut = line.TruncateAtFoundChar('\n', false, false) || cut;
    // The notes' first line as it shows, then the client's own mark.
    m_notesLine = ToShownQText(line, false);
    if (cut) {
        m_notesLine += QStringLiteral(" ") + QString::fromUtf8(kEllipsis);
        // The tooltip is filled only when the line was cut, and Data offers it only when filled,
        // so one-line notes get no tooltip.
        m_notesTooltip = ToQString(m_review->m_notes);
    }
    if (m_review->m_dueDate.IsDateTimeSet()) {
        CZQString date;
        m_review->m_dueDate.GetShortDateLocal(date);
        m_dueDate = ToQString(date);
    }
    // Without a user list, authors and reviewers both stay empty.
    if (const std::shared_ptr<const UserRow> users = UsersOf(cacheManager)) {
        m_authors = NamesOf(*users, IdsOf(m_review->m_authors));
        m_reviewers = NamesOf(*users, IdsOf(m_review->m_reviewers));
    }
}

// Brings the review and its files up to date. The file list is taken as complete: file items it
// does not contain are deleted, and there is no option to keep them. The list is emptied; the
// review itself is only copied.
void CMOXCodeReviewModelItem::UpdateCodeReview(const CMOXCodeReview& review, CMOXCodeReviewFileList& files,
                                               CMOXClientCacheManager* cacheManager) {
    CopyDataFromCodeReviewObject(review, cacheManager);
    NotifyChanged(this);
    // Backwards, since unmatched rows are deleted during the loop.
    for (int row = ChildCount() - 1; row >= 0; --row) {
        auto* item = dynamic_cast<CMOXCodeReviewFileModelItem*>(ChildItem(row));
        if (!item) continue;
        // A file item without a record cannot be matched, so it is deleted like one whose file is
        // missing.
        std::unique_ptr<CMOXCodeReviewFile> found(
            item->GetCodeReviewFile() ? TakeByID<CMOXCodeReviewFile>(files, item->GetCodeReviewFile()->GetDBRecordID())
                                      : nullptr);
        if (found) {
            item->CopyDataFromCodeReviewFileObject(*found, cacheManager);
            NotifyChanged(item);
        } else {
            DeleteChild(item);
        }
    }
    AddCodeReviewFiles(files, cacheManager);
}

void CMOXCodeReviewModelItem::AddCodeReviewFiles(CMOXCodeReviewFileList& files,
                                                 CMOXClientCacheManager* cacheManager) {
    while (CMOXCodeReviewFile* file = TakeLast<CMOXCodeReviewFile>(files)) {
        CMOXCodeReviewFileModelItem* item = AppendChildFor<CMOXCodeReviewFileModelItem>(this);
        item->SetCodeReviewFileObject(file, cacheManager);
        // The row was announced before it had a record, so views have to be told that its data is
        // there now.
        NotifyChanged(item);
    }
}

// The record's own flag counts as well, so a view can offer to expand a review whose files are not
// in the tree yet.
bool CMOXCodeReviewModelItem::HasChildren() const { return ChildCount() > 0 || (m_review && m_review->m_hasFiles); }

CMOXCodeReviewFileModelItem* CMOXCodeReviewModelItem::FindCodeReviewFileModelItem(uint32_t fileID) const {
    return FindCodeReviewFileModelItem(fileID, false);
}

CMOXCodeReviewFileModelItem* CMOXCodeReviewModelItem::FindCodeReviewFileModelItem(uint32_t id,
                                                                                  bool byBranchFileID) const {
    for (int row = 0; row < ChildCount(); ++row) {
        auto* item = dynamic_cast<CMOXCodeReviewFileModelItem*>(ChildItem(row));
        const CMOXCodeReviewFile* file = item ? item->GetCodeReviewFile() : nullptr;
        // The flag selects the key: the id of the file on its branch, or the id of the review's
        // file record. The first match in row order is returned.
        if (file && (byBranchFileID ? file->m_branchFile : file->GetDBRecordID()) == id) return item;
    }
    return nullptr;
}

CMOXCodeReviewFileModelItem* CMOXCodeReviewModelItem::FindCodeReviewFileModelItemForFile(uint32_t branchFileID,
                                                                                         bool withVersions) const {
    for (int row = 0; row < ChildCount(); ++row) {
        auto* item = dynamic_cast<CMOXCodeReviewFileModelItem*>(ChildItem(row));
        const CMOXCodeReviewFile* file = item ? item->GetCodeReviewFile() : nullptr;
        // A review can hold one entry with versions and one without for the same branch file;
        // withVersions says which of them is meant.
        if (file && file->m_branchFile == branchFileID && (file->m_versions.GetCount() > 0) == withVersions)
            return item;
    }
    return nullptr;
}

// Counts only file items present in the tree, so a review whose files have not been added yet
// gives 0.
uint32_t CMOXCodeReviewModelItem::GetAssignedFileCountForUser(uint32_t userID) const {
    uint32_t count = 0;
    for (int row = 0; row < ChildCount(); ++row) {
        const auto* item = dynamic_cast<const CMOXCodeReviewFileModelItem*>(ChildItem(row));
        if (item && item->UserNeedsToReview(userID)) ++count;
    }
    return count;
}

int CMOXCodeReviewModelItem::FileItemCount() const {
    int count = 0;
    for (int row = 0; row < ChildCount(); ++row)
        if (dynamic_cast<const CMOXCodeReviewFileModelItem*>(ChildItem(row))) ++count;
    return count;
}

QVariant CMOXCodeReviewModelItem::Data(int column, int role) const {
    if (!m_review) return QVariant();
    // The record is given for any column, so callers need not pick a particular one.
    if (role == kCodeReviewRecordRole) return Pointer(m_review);
    if (role == Qt::ToolTipRole && column == kCodeReviewColNotes && !m_notesTooltip.isEmpty()) return m_notesTooltip;
    if (role != Qt::DisplayRole && role != Qt::EditRole) return QVariant();
    switch (column) {
        case kCodeReviewColReviewFile: return ToShownQString(m_review->m_name);
        case kCodeReviewColAuthors: return m_authors;
        case kCodeReviewColReviewers: return m_reviewers;
        case kCodeReviewColStatus: return StatusText(m_review->m_status);
        case kCodeReviewColDueDate: return m_dueDate;
        case kCodeReviewColNotes: return m_notesLine;
        case kCodeReviewColID: return static_cast<unsigned>(m_review->GetDBRecordID());
        default: return QVariant();
    }
}

// The result is the comparison's number and not a yes or no; 0 means that the column gives no
// order, as for an item of another kind or one without a record.
int CMOXCodeReviewModelItem::LessThanByColumn(int column, const CVRQAbstractModelItem* other) const {
    const auto* that = dynamic_cast<const CMOXCodeReviewModelItem*>(other);
    if (!that || !m_review || !that->m_review) return 0;
    const CMOXCodeReview& a = *m_review;
    const CMOXCodeReview& b = *that->m_review;
    switch (column) {
        case kCodeReviewColReviewFile: return CompareByString(a.m_name, b.m_name, true);
        case kCodeReviewColAuthors: return CompareByQString(m_authors, that->m_authors, Qt::CaseInsensitive);
        case kCodeReviewColReviewers: return CompareByQString(m_reviewers, that->m_reviewers, Qt::CaseInsensitive);
        // Sorts by the status text the user sees, not by the status number, so the rows follow the
        // alphabet of the shown words.
        case kCodeReviewColStatus:
            return CompareByQString(StatusText(a.m_status).toString(), StatusText(b.m_status).toString(),
                                    Qt::CaseInsensitive);
        // Compares the stored dates, because the short local text need not sort in time order.
        case kCodeReviewColDueDate: return CompareByCVRDateTime(a.m_dueDate, b.m_dueDate, true);
        case kCodeReviewColNotes: return CompareByQString(m_notesLine, that->m_notesLine, Qt::CaseInsensitive);
        case kCodeReviewColID: return CompareByUnsignedInteger(a.GetDBRecordID(), b.GetDBRecordID());
        default: return 0;
    }
}

// ---- file items ----

CMOXCodeReviewFileModelItem::CMOXCodeReviewFileModelItem(CMOXCodeReviewFile* file, CVRQAbstractModelItem* parent)
    : CMOXCodeReviewListModelItem_Base(kItemCodeReviewFile, parent), m_file(file) {}

CMOXCodeReviewFileModelItem::~CMOXCodeReviewFileModelItem() { delete m_file; }

void CMOXCodeReviewFileModelItem::CopyDataFromCodeReviewFileObject(const CMOXCodeReviewFile& file,
                                                                   CMOXClientCacheManager* cacheManager) {
    CopyInto(m_file, file);
    BuildCachedData(cacheManager);
}

void CMOXCodeReviewFileModelItem::SetCodeReviewFileObject(CMOXCodeReviewFile* file,
                                                          CMOXClientCacheManager* cacheManager) {
    // Ownership of the file passes to the item. BuildCachedData then moves the file's comments
    // into child items, so both setters can add or remove rows below this one.
    TakeOver(m_file, file);
    BuildCachedData(cacheManager);
}

void CMOXCodeReviewFileModelItem::BuildCachedData(CMOXClientCacheManager* cacheManager) {
    m_fullPath = m_versions = m_reviewers = m_branch = QString();
    // The count is reset along with the texts, so an item without a record reports no open
    // comments.
    m_unaddressed = 0;
    if (!m_file) return;
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(m_file->m_repository, m_file->m_fileName, path, '/');
    m_fullPath = ToShownQString(path);
    CZQString versions;
    m_file->GetFileVersionsText(versions);
    m_versions = ToShownQText(versions, false);
    if (const std::shared_ptr<const UserRow> users = UsersOf(cacheManager)) {
        std::vector<uint32_t> pending;
        // Only reviewers who have not finished are named. If user 5 is done and user 7 is not, the
        // column shows just the name of user 7, and it is empty once all are done.
        for (uint32_t i = 1; i <= m_file->m_reviewers.GetCount(); ++i) {
            const CMOXCodeReviewFileReviewer* reviewer = m_file->m_reviewers.FetchCodeReviewFileReviewerAt(i);
            if (reviewer && !reviewer->m_reviewComplete) pending.push_back(reviewer->m_user);
        }
        m_reviewers = NamesOf(*users, pending);
        // The placeholder is set first and replaced only when the branch is found and not flagged
        // as restricted. A branch that cannot be found therefore shows the placeholder too.
        m_branch = kRestricted;
        CZQString mainline;
        GetRootFromRepoPath(m_file->m_repository, mainline);
        if (CMOXBranchTreeModel* branches = cacheManager->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel()) {
            // The lookup hands over a branch that this code must free, hence the unique_ptr.
            std::unique_ptr<CMOXBranch> branch(branches->FindMOXBranchByID(m_file->m_branch, mainline));
            if (branch && !(branch->m_flags & CMOXBranch::kFlagRestricted)) m_branch = ToShownQString(branch->m_name);
        }
    }
    // Comes last and also runs without a user list, so comment items follow the file record even
    // when no names can be shown.
    RebuildCommentList(cacheManager);
}

// Moves the record's comments into child items and leaves the record's own list empty; from then
// on the comments live in the children. The list must be filled afresh before another call, since
// a merge with an empty list deletes all comment items.
void CMOXCodeReviewFileModelItem::RebuildCommentList(CMOXClientCacheManager* cacheManager) {
    m_unaddressed = 0;
    if (!m_file) return;
    m_unaddressed = MergeComments(this, m_file->m_comments, cacheManager);
    // The choice between the single and the multiple icon goes by all comments, not just the open
    // ones: three comments with one open give the multiple icon, and three addressed ones give the
    // addressed icon. The pixmaps are shared and not owned by the item.
    if (ChildCount() == 0) m_icon = g_ppixmapAnnotatePositionMarkerClear;
    else if (m_unaddressed > 0) m_icon = ChildCount() == 1 ? g_ppixmapComment : g_ppixmapCommentMultiple;
    else m_icon = g_ppixmapCommentAddressed;
}

CMOXCodeReviewCommentModelItem* CMOXCodeReviewFileModelItem::FindCodeReviewCommentModelItem(uint32_t commentID) const {
    for (int row = 0; row < ChildCount(); ++row) {
        auto* item = dynamic_cast<CMOXCodeReviewCommentModelItem*>(ChildItem(row));
        if (item && item->GetCodeReviewComment() && item->GetCodeReviewComment()->GetDBRecordID() == commentID)
            return item;
    }
    return nullptr;
}

bool CMOXCodeReviewFileModelItem::UserNeedsToReview(uint32_t userID) const {
    return m_file && m_file->m_reviewers.IsUserCurrentlyAssignedReviewer(userID);
}

bool CMOXCodeReviewFileModelItem::AnyUserNeedsToReview() const { return m_file && !m_file->AreAllReviewsComplete(); }

// Null when the parent is not a review item; the count and the review record role then give 0 and
// an empty value.
const CMOXCodeReviewModelItem* CMOXCodeReviewFileModelItem::GetParentReviewItem() const {
    return dynamic_cast<const CMOXCodeReviewModelItem*>(GetParent());
}

// The count covers the whole review this file belongs to, not this file alone.
uint32_t CMOXCodeReviewFileModelItem::GetAssignedFileCountForUser(uint32_t userID) const {
    const CMOXCodeReviewModelItem* review = GetParentReviewItem();
    return review ? review->GetAssignedFileCountForUser(userID) : 0;
}

CZQString CMOXCodeReviewFileModelItem::GetFilename() const { return m_file ? m_file->m_fileName : CZQString(); }

CZQString CMOXCodeReviewFileModelItem::GetRepository() const { return m_file ? m_file->m_repository : CZQString(); }

// Gives 0 for a reviewer who still has to finish, 1 for one who has finished and 2 for a user who
// is not a reviewer of the file. Both the check box and the sorting of its column use these ranks.
int CMOXCodeReviewFileModelItem::CompletionRank(uint32_t userID) const {
    const CMOXCodeReviewFileReviewer* entry = m_file ? m_file->m_reviewers.FetchCodeReviewFileReviewerByID(userID) : nullptr;
    if (!entry) return 2;
    return entry->m_reviewComplete ? 1 : 0;
}

QVariant CMOXCodeReviewFileModelItem::CompletedState() const {
    if (!m_file) return static_cast<int>(Qt::Unchecked);
    switch (CompletionRank(GetCurrentUserID())) {
        case 0: return static_cast<int>(Qt::Unchecked);
        case 1: return static_cast<int>(Qt::Checked);
        default:
            // An empty variant makes a view draw no check box, so a user who does not review the
            // file sees one only when the file is approved, and then it is checked.
            return m_file->m_status == CMOXCodeReview::kApproved ? QVariant(static_cast<int>(Qt::Checked)) : QVariant();
    }
}

QVariant CMOXCodeReviewFileModelItem::Data(int column, int role) const {
    // Answered by the parent review, so code that has only a file row can still reach the review's
    // record.
    if (role == kCodeReviewRecordRole) {
        const CMOXCodeReviewModelItem* review = GetParentReviewItem();
        return review ? review->Data(column, role) : QVariant();
    }
    if (role == kCodeReviewFileRecordRole) return m_file ? Pointer(m_file) : QVariant();
    // Handled before the test for a missing record because CompletedState deals with that case
    // itself and reports unchecked.
    if (role == Qt::CheckStateRole) return column == kCodeReviewColCompleted ? CompletedState() : QVariant();
    if (!m_file) return QVariant();
    if (role == Qt::DecorationRole) {
        // Both columns that name the file carry the icon, so it can be seen whichever of them a
        // view shows.
        if ((column == kCodeReviewColReviewFile || column == kCodeReviewColFilename) && m_icon) return *m_icon;
        return QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return QVariant();
    switch (column) {
        case kCodeReviewColReviewFile: return m_fullPath;
        case kCodeReviewColVersions: return m_versions;
        case kCodeReviewColReviewers: return m_reviewers;
        case kCodeReviewColStatus: return StatusText(m_file->m_status);
        case kCodeReviewColBranch: return m_branch;
        case kCodeReviewColUnaddressed: return static_cast<unsigned>(m_unaddressed);
        case kCodeReviewColFilename: return ToShownQString(m_file->m_fileName);
        case kCodeReviewColRepository: return ToShownQString(m_file->m_repository);
        default: return QVariant();
    }
}

int CMOXCodeReviewFileModelItem::LessThanByColumn(int column, const CVRQAbstractModelItem* other) const {
    const auto* that = dynamic_cast<const CMOXCodeReviewFileModelItem*>(other);
    if (!that || !m_file || !that->m_file) return 0;
    // Paths and names follow the mainline's own rule: where case does not matter, "A.cpp" and
    // "a.cpp" sort as equal. The other text columns ignore case throughout.
    const Qt::CaseSensitivity byMainline = IsCaseInsensitiveMainline() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    switch (column) {
        case kCodeReviewColReviewFile: return CompareByQString(m_fullPath, that->m_fullPath, byMainline);
        case kCodeReviewColVersions: return CompareByQString(m_versions, that->m_versions, Qt::CaseInsensitive);
        case kCodeReviewColReviewers: return CompareByQString(m_reviewers, that->m_reviewers, Qt::CaseInsensitive);
        case kCodeReviewColStatus:
            return CompareByQString(StatusText(m_file->m_status).toString(),
                                    StatusText(that->m_file->m_status).toString(), Qt::CaseInsensitive);
        case kCodeReviewColBranch: return CompareByQString(m_branch, that->m_branch, Qt::CaseInsensitive);
        case kCodeReviewColUnaddressed: return CompareByUnsignedInteger(m_unaddressed, that->m_unaddressed);
        // Sorts by rank, so the current user's open files, finished files and files reviewed by
        // others form three groups.
        case kCodeReviewColCompleted: {
            const uint32_t user = GetCurrentUserID();
            return CompareByInteger(CompletionRank(user), that->CompletionRank(user));
        }
        case kCodeReviewColFilename:
            // Sorts by the stored name, while the column displays its shown form.
            return CompareByQString(ToQString(m_file->m_fileName), ToQString(that->m_file->m_fileName), byMainline);
        case kCodeReviewColRepository:
            return CompareByQString(ToQString(m_file->m_repository), ToQString(that->m_file->m_repository),
                                    byMainline);
        default: return 0;
    }
}

// ---- comment items ----

CMOXCodeReviewCommentModelItem::CMOXCodeReviewCommentModelItem(CMOXCodeReviewComment* comment,
                                                               CVRQAbstractModelItem* parent)
    : CMOXCodeReviewListModelItem_Base(kItemComment, parent), m_comment(comment) {}

CMOXCodeReviewCommentModelItem::~CMOXCodeReviewCommentModelItem() { delete m_comment; }

void CMOXCodeReviewCommentModelItem::CopyDataFromCodeReviewCommentObject(const CMOXCodeReviewComment& comment,
                                                                         CMOXClientCacheManager* cacheManager) {
    // The copy is followed by a full rebuild, which also drops the measured sizes, so a changed
    // text is not laid out with old measurements.
    CopyInto(m_comment, comment);
    BuildCachedData(cacheManager);
}

void CMOXCodeReviewCommentModelItem::SetCodeReviewCommentObject(CMOXCodeReviewComment* comment,
                                                                CMOXClientCacheManager* cacheManager) {
    TakeOver(m_comment, comment);
    BuildCachedData(cacheManager);
}

void CMOXCodeReviewCommentModelItem::BuildCachedData(CMOXClientCacheManager* cacheManager) {
    // New data ends a move in progress, so the real context shows again.
    m_moveInProgress = false;
    m_header = m_addressedBy = m_context = m_text = QString();
    // Zero widths differ from the measured context width, which makes RecacheTextWidthsIfNecessary
    // measure the header texts again on its next call.
    m_headerWidth = m_addressedWidth = m_contextWidth = 0;
    m_textSizes.clear();
    // Without a cache manager the item stays blank, even though the comment has a text.
    if (!m_comment || !cacheManager) return;
    const std::shared_ptr<const UserRow> users = UsersOf(cacheManager);
    const CMOXCodeReviewComment& c = *m_comment;
    const CMOXUserDetail* author = FindUser(users.get(), c.m_author);
    CZQString date;
    c.m_date.GetShortDateTimeLocal(date);
    // An author who is not in the user list shows as the unknown user placeholder; the date is
    // still given.
    m_header = (author ? ToShownQString(author->m_userName) : QString(kUnknownUser)) + " - " + ToQString(date);
    if (c.m_addressed) {
        const CMOXUserDetail* by = FindUser(users.get(), c.m_addressedBy);
        m_addressedBy = "(Addressed by " + (by ? ToShownQString(by->m_userName) : QString(kUnknownUser)) + ")";
    }
    m_context = "Version " + QString::number(c.m_version);
    // The branch is named only for comments directly under a custom root whose proxy is the
    // comment proxy. Under a file item the cast gives null and the context goes without a branch.
    const auto* root = dynamic_cast<const CMOXCodeReviewCustomProxyRootModelItem*>(GetParent());
    const auto* proxy =
        root ? qobject_cast<const CMOXCodeReviewCommentSortFilterProxyModel*>(root->GetProxyModel()) : nullptr;
    if (c.m_branch != kNoBranch && proxy && cacheManager) {
        CZQString mainline = proxy->m_mainlineName;
        // If the proxy names no mainline, the root of its repository path serves as the mainline
        // for the branch lookup.
        if (mainline.IsEmpty()) GetRootFromRepoPath(proxy->m_repositoryPath, mainline);
        CMOXBranchTreeModel* branches = cacheManager->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
        const CZQString name = branches ? branches->FindBranchNameByID(c.m_branch, mainline) : CZQString();
        if (!name.IsEmpty()) m_context += " (" + ToShownQString(name) + ")";
    }
    if (c.m_startLine || c.m_startColumn || c.m_endLine || c.m_endColumn)
        m_context += ", Line " + QString::number(c.m_startLine) + ", Column " + QString::number(c.m_startColumn);
    m_text = ToShownQText(c.m_text, true);
}

bool CMOXCodeReviewCommentModelItem::IsParentReviewFileAssignedToUser(uint32_t userID) const {
    // A comment under a custom root has no file item as parent, so the answer there is false
    // whoever the user is.
    const auto* file = dynamic_cast<const CMOXCodeReviewFileModelItem*>(GetParent());
    return file && file->UserNeedsToReview(userID);
}

bool CMOXCodeReviewCommentModelItem::WasCommentLeftByUser(uint32_t userID) const {
    return m_comment && m_comment->m_author == userID;
}

QString CMOXCodeReviewCommentModelItem::GetCachedContext() const {
    return m_moveInProgress ? QString(sCommentBeingMoved) : m_context;
}

// Answers only the record roles. There is no display text here; the texts and their places come
// from the cached members and GetContentLocations. File and review records are fetched by climbing
// through the parents.
QVariant CMOXCodeReviewCommentModelItem::Data(int column, int role) const {
    if (role == kCodeReviewCommentRecordRole) return m_comment ? Pointer(m_comment) : QVariant();
    if (role == kCodeReviewFileRecordRole || role == kCodeReviewRecordRole) {
        const auto* file = dynamic_cast<const CMOXCodeReviewFileModelItem*>(GetParent());
        return file ? file->Data(column, role) : QVariant();
    }
    return QVariant();
}

int CMOXCodeReviewCommentModelItem::LessThanByColumn(int, const CVRQAbstractModelItem* other) const {
    const auto* that = dynamic_cast<const CMOXCodeReviewCommentModelItem*>(other);
    if (!that || !m_comment || !that->m_comment) return 0;
    // Comments sort by start line first, and the date decides only between comments on the same
    // line. The column plays no part.
    const int byLine = CompareByUnsignedInteger(m_comment->m_startLine, that->m_comment->m_startLine);
    return byLine ? byLine : CompareByCVRDateTime(m_comment->m_date, that->m_comment->m_date, true);
}

// The text starts 27 pixels in and ends at right - 7, the same edge as the context. A row from 0
// to 399 leaves 366 pixels, covering 27 to 392. A very narrow row still gets MinimumWidth(), so
// the text may then reach past the row.
int CMOXCodeReviewCommentModelItem::AvailableWidth(const QStyleOptionViewItem& option) const {
    return std::max(option.rect.right() - option.rect.left() - 33, MinimumWidth());
}

// Wrapped sizes are stored under the width they were measured for; the key -1 holds the size for
// widths at which the text fits on one line. RecacheTextWidthsIfNecessary has to run first, or the
// result may be -1 by -1.
QSize CMOXCodeReviewCommentModelItem::LookUpTextSize(int available) const {
    auto it = m_textSizes.constFind(available);
    if (it != m_textSizes.constEnd()) return *it;
    it = m_textSizes.constFind(-1);
    return it != m_textSizes.constEnd() ? *it : QSize(-1, -1);
}

void CMOXCodeReviewCommentModelItem::RecacheTextWidthsIfNecessary(const QStyleOptionViewItem& option) {
    const QFontMetrics& metrics = option.fontMetrics;
    // The context is measured on every call and stands in for the other two texts: if its width
    // has changed, through the font or a started move, the header and addressed texts are measured
    // again too.
    const int contextWidth = metrics.horizontalAdvance(GetCachedContext());
    if (contextWidth != m_contextWidth) {
        m_contextWidth = contextWidth;
        m_headerWidth = metrics.horizontalAdvance(m_header);
        m_addressedWidth = metrics.horizontalAdvance(m_addressedBy);
    }
    const int available = AvailableWidth(option);
    if (m_textSizes.contains(available)) return;
    const QRect bounds = metrics.boundingRect(QRect(0, 0, available, INT_MAX), Qt::TextWordWrap, m_text);
    // More than one line high means that the text wrapped, and its size holds for this width only.
    // A text that wraps at 300 but fits at 900 gets one entry under 300 and one under -1.
    if (bounds.height() > metrics.height()) m_textSizes.insert(available, bounds.size());
    else if (!m_textSizes.contains(-1)) m_textSizes.insert(-1, bounds.size());
}

QSize CMOXCodeReviewCommentModelItem::GetSizeHintForContent(const QStyleOptionViewItem& option) {
    RecacheTextWidthsIfNecessary(option);
    const QSize text = LookUpTextSize(AvailableWidth(option));
    const int fontHeight = option.fontMetrics.height();
    // Matches GetContentLocations, so both must change together. With a font height of 18 and a
    // text 36 high, the row is 36 + 18 + 24 = 78 high; the text starts at 33 and ends at 69,
    // leaving 9 below. The 34 in the width is one more than the 33 in AvailableWidth, because
    // right - left is one less than the width.
    return QSize(std::max(text.width(), MinimumWidth()) + 34, text.height() + std::max(fontHeight, 16) + 24);
}

void CMOXCodeReviewCommentModelItem::GetContentLocations(const QStyleOptionViewItem& option, QRect& icon,
                                                         QRect& header, QRect& addressedBy, QRect& context,
                                                         QRect& text) {
    // Refreshes the widths first, since the rectangles below are built from them.
    RecacheTextWidthsIfNecessary(option);
    const int left = option.rect.left();
    const int top = option.rect.top();
    const int right = option.rect.right();
    const int fontHeight = option.fontMetrics.height();
    // QRect includes both corner points, so this is 16 by 16 pixels, from left + 6 to left + 21.
    icon = QRect(QPoint(left + 6, top + 8), QPoint(left + 21, top + 23));
    header = QRect(left + 27, top + 8, m_headerWidth, fontHeight);
    addressedBy = QRect(left + m_headerWidth + 32, top + 8, m_addressedWidth, fontHeight);
    // Aligned to the right: with a context width of 100 and right at 399 it spans 293 to 392,
    // which is exactly 100 pixels.
    context = QRect(QPoint(right - 6 - m_contextWidth, top + 8), QPoint(right - 7, top + 7 + fontHeight));
    // Starts 8 pixels below whichever reaches lower, the icon or the header line, so a large font
    // does not run into the text.
    text = QRect(QPoint(left + 27, std::max(top + 23, top + 7 + fontHeight) + 8), LookUpTextSize(AvailableWidth(option)));
}

// ---- custom proxy roots ----

CMOXCodeReviewMainlineModelItem* CMOXCodeReviewCustomProxyRootModelItem::FindMainlineRootModelItem(
    const CZQString& mainline) const {
    for (int row = 0; row < ChildCount(); ++row) {
        auto* item = dynamic_cast<CMOXCodeReviewMainlineModelItem*>(ChildItem(row));
        if (item && item->GetMainlineName().Compare(mainline, false) == 0) return item;
    }
    return nullptr;
}

CMOXCodeReviewCommentModelItem* CMOXCodeReviewCustomProxyRootModelItem::FindCodeReviewCommentModelItem(
    uint32_t commentID) const {
    for (int row = 0; row < ChildCount(); ++row) {
        auto* item = dynamic_cast<CMOXCodeReviewCommentModelItem*>(ChildItem(row));
        if (item && item->GetCodeReviewComment() && item->GetCodeReviewComment()->GetDBRecordID() == commentID)
            return item;
    }
    return nullptr;
}

CMOXCodeReviewMainlineModelItem* CMOXCodeReviewCustomProxyRootModelItem::UpdateCodeReviewListForMainline(
    const CMOXBranch& mainline, CMOXCodeReviewList& list, CMOXClientCacheManager* cacheManager) {
    CMOXCodeReviewMainlineModelItem* item = FindMainlineRootModelItem(mainline.m_name);
    if (item) {
        // Missing reviews are removed without looking at a filter, because a custom root shows
        // exactly the list it was last given.
        item->UpdateCodeReviewList(list, cacheManager, true, nullptr, kNoUser);
        return item;
    }
    {
        // The block ends the notice, and with it the insertion, before the reviews are added
        // below. Their own insertions must not start inside this one.
        AppendNotice notice(this);
        item = new CMOXCodeReviewMainlineModelItem(mainline, this);
    }
    item->AddCodeReviews(list, cacheManager);
    return item;
}

CMOXCodeReviewModelItem* CMOXCodeReviewCustomProxyRootModelItem::UpdateCodeReviewForMainline(
    const CMOXBranch& mainline, const CMOXCodeReview& review, CMOXCodeReviewFileList& files,
    CMOXClientCacheManager* cacheManager) {
    // Looks only among this custom root's mainlines; the shared mainline of the same name is a
    // separate item with its own copies.
    CMOXCodeReviewMainlineModelItem* item = FindMainlineRootModelItem(mainline.m_name);
    if (!item) {
        AppendNotice notice(this);
        item = new CMOXCodeReviewMainlineModelItem(mainline, this);
    }
    CMOXCodeReviewModelItem* reviewItem = item->FindCodeReviewModelItem(review.GetDBRecordID());
    if (reviewItem) {
        reviewItem->UpdateCodeReview(review, files, cacheManager);
        return reviewItem;
    }
    {
        AppendNotice notice(item);
        // The item gets a clone, so the caller's review stays its own, while the files below are
        // taken over.
        reviewItem = new CMOXCodeReviewModelItem(review.Clone(), item);
    }
    // The constructor stores the record without preparing its texts, so they have to be built
    // here.
    reviewItem->BuildCachedData(cacheManager);
    reviewItem->AddCodeReviewFiles(files, cacheManager);
    return reviewItem;
}

void CMOXCodeReviewCustomProxyRootModelItem::UpdateCodeReviewCommentList(CMOXCodeReviewCommentList& comments,
                                                                         CMOXClientCacheManager* cacheManager) {
    // The comments become direct children of the custom root, with no file item between, and the
    // number of open ones is not needed here.
    MergeComments(this, comments, cacheManager);
}

// ---- the model ----

CMOXCodeReviewListModel::CMOXCodeReviewListModel(CMOXClientCacheManager* cacheManager, QObject* parent)
    : CVRQAbstractModel(parent), m_cacheManager(cacheManager) {}

CMOXCodeReviewListModel::~CMOXCodeReviewListModel() = default;

int CMOXCodeReviewListModel::columnCount(const QModelIndex&) const { return kCodeReviewColumnCount; }

QVariant CMOXCodeReviewListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The titles are picked by section number, so their order must match the column constants.
    static const char* const kTitles[kCodeReviewColumnCount] = {
        CODEREVIEWCOL_REVIEWFILE, CODEREVIEWCOL_VERSIONS,  CODEREVIEWCOL_AUTHORS,
        CODEREVIEWCOL_REVIEWERS,  CODEREVIEWCOL_STATUS,    CODEREVIEWCOL_DUEDATE,
        CODEREVIEWCOL_NOTES,      CODEREVIEWCOL_BRANCH,    CODEREVIEWCOL_DBRECORDID,
        CODEREVIEWCOL_NUMBERUNADDRESSED, CODEREVIEWCOL_MARKASCOMPLETED, CODEREVIEWCOL_FILENAME,
        CODEREVIEWCOL_REPOSITORY};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kCodeReviewColumnCount)
        return QVariant();
    return QString(kTitles[section]);
}

void CMOXCodeReviewListModel::BeginAppendChild(CVRQAbstractModelItem* parent) {
    // The new child goes behind the present ones, so its row equals the count before it is added.
    // The caller must add it before EndAppendChild.
    const int row = parent ? parent->ChildCount() : 0;
    beginInsertRows(GetIndexForModelItem(parent), row, row);
}

void CMOXCodeReviewListModel::EndAppendChild() { endInsertRows(); }

void CMOXCodeReviewListModel::NotifyItemChanged(const CVRQAbstractModelItem* item) {
    const QModelIndex first = GetIndexForModelItem(item);
    // An item without an index in this model is skipped without a signal.
    if (!first.isValid()) return;
    emit dataChanged(first, first.sibling(first.row(), kCodeReviewColumnCount - 1));
}

// ---- lookups ----

CMOXCodeReviewMainlineModelItem* CMOXCodeReviewListModel::FindMainlineRootModelItem(const CZQString& mainline) const {
    // Searches only the mainlines directly under the root, that is, the shared ones. Mainlines
    // inside custom roots are not found here.
    CVRQAbstractModelItem* root = GetRootItem();
    for (int row = 0; root && row < root->ChildCount(); ++row) {
        auto* item = dynamic_cast<CMOXCodeReviewMainlineModelItem*>(root->ChildItem(row));
        if (item && item->GetMainlineName().Compare(mainline, false) == 0) return item;
    }
    return nullptr;
}

QModelIndex CMOXCodeReviewListModel::GetRootIndexForMainline(const CZQString& mainline) const {
    return GetIndexForModelItem(FindMainlineRootModelItem(mainline));
}

QModelIndex CMOXCodeReviewListModel::GetRootIndexForCodeReview(const CZQString& mainline, uint32_t reviewID) const {
    return GetIndexForModelItem(FindCodeReviewModelItem(mainline, reviewID));
}

QModelIndex CMOXCodeReviewListModel::GetRootIndexForComments(const CZQString& mainline, uint32_t reviewID,
                                                             uint32_t fileID) const {
    // A comment view is rooted at the file item, since the comments are its children.
    return GetIndexForModelItem(FindCodeReviewFileModelItem(mainline, reviewID, fileID, false));
}

CMOXCodeReviewCustomProxyRootModelItem* CMOXCodeReviewListModel::FindCustomProxyRootModelItem(
    const CVRQAbstractSortFilterProxyModel* proxy) const {
    CVRQAbstractModelItem* root = GetRootItem();
    if (!proxy || !root) return nullptr;
    for (int row = 0; row < root->ChildCount(); ++row) {
        auto* item = dynamic_cast<CMOXCodeReviewCustomProxyRootModelItem*>(root->ChildItem(row));
        // A custom root is recognised by the address of its proxy, so each proxy object has its
        // own.
        if (item && item->GetProxyModel() == proxy) return item;
    }
    return nullptr;
}

QModelIndex CMOXCodeReviewListModel::GetRootIndexForProxyModel(const CVRQAbstractSortFilterProxyModel* proxy,
                                                               const CZQString& mainline) const {
    CMOXCodeReviewCustomProxyRootModelItem* root = FindCustomProxyRootModelItem(proxy);
    if (!root) return QModelIndex();
    // An empty mainline asks for the custom root itself, which is where a proxy's comments hang;
    // otherwise the mainline under that root is returned, or an invalid index if it is not there.
    if (mainline.IsEmpty()) return GetIndexForModelItem(root);
    return GetIndexForModelItem(root->FindMainlineRootModelItem(mainline));
}

void CMOXCodeReviewListModel::RemoveCustomRootModelItemForProxyModel(const CVRQAbstractSortFilterProxyModel* proxy) {
    // DeleteChild accepts null, so calling this for a proxy that never got a root does nothing.
    DeleteChild(FindCustomProxyRootModelItem(proxy));
}

QModelIndex CMOXCodeReviewListModel::FindModelIndexForCodeReview(const CZQString& mainline, uint32_t reviewID) const {
    return GetIndexForModelItem(FindCodeReviewModelItem(mainline, reviewID));
}

QModelIndex CMOXCodeReviewListModel::FindModelIndexForCodeReviewFile(const CZQString& mainline, uint32_t reviewID,
                                                                     uint32_t fileID) const {
    return GetIndexForModelItem(FindCodeReviewFileModelItem(mainline, reviewID, fileID, false));
}

CMOXCodeReviewModelItem* CMOXCodeReviewListModel::FindCodeReviewModelItem(const CZQString& mainline,
                                                                          uint32_t reviewID) const {
    const CMOXCodeReviewMainlineModelItem* item = FindMainlineRootModelItem(mainline);
    return item ? item->FindCodeReviewModelItem(reviewID) : nullptr;
}

CMOXCodeReview* CMOXCodeReviewListModel::FindCodeReviewInModel(const CZQString& mainline, uint32_t reviewID) const {
    CMOXCodeReviewModelItem* item = FindCodeReviewModelItem(mainline, reviewID);
    // The record still belongs to its item: callers may change it but not delete it, and must not
    // keep it past an update that removes the item.
    return item ? item->GetCodeReviewNonConst() : nullptr;
}

CMOXCodeReviewFileModelItem* CMOXCodeReviewListModel::FindCodeReviewFileModelItem(const CZQString& mainline,
                                                                                  uint32_t reviewID, uint32_t id,
                                                                                  bool byBranchFileID) const {
    const CMOXCodeReviewModelItem* review = FindCodeReviewModelItem(mainline, reviewID);
    return review ? review->FindCodeReviewFileModelItem(id, byBranchFileID) : nullptr;
}

CMOXCodeReviewFile* CMOXCodeReviewListModel::FindCodeReviewFileInModel(const CZQString& mainline, uint32_t reviewID,
                                                                       uint32_t id, bool byBranchFileID) const {
    CMOXCodeReviewFileModelItem* item = FindCodeReviewFileModelItem(mainline, reviewID, id, byBranchFileID);
    return item ? item->GetCodeReviewFileNonConst() : nullptr;
}

CMOXCodeReviewFileModelItem* CMOXCodeReviewListModel::FindCodeReviewFileModelItemForFile(const CZQString& mainline,
                                                                                         uint32_t reviewID,
                                                                                         uint32_t branchFileID,
                                                                                         bool withVersions) const {
    const CMOXCodeReviewModelItem* review = FindCodeReviewModelItem(mainline, reviewID);
    return review ? review->FindCodeReviewFileModelItemForFile(branchFileID, withVersions) : nullptr;
}

CMOXCodeReviewFile* CMOXCodeReviewListModel::FindCodeReviewFileInModelForFile(const CZQString& mainline,
                                                                              uint32_t reviewID,
                                                                              uint32_t branchFileID,
                                                                              bool withVersions) const {
    CMOXCodeReviewFileModelItem* item = FindCodeReviewFileModelItemForFile(mainline, reviewID, branchFileID, withVersions);
    return item ? item->GetCodeReviewFileNonConst() : nullptr;
}

bool CMOXCodeReviewListModel::GetCodeReviewFileListForCodeReview(const CZQString& mainline, uint32_t reviewID,
                                                                 CMOXCodeReviewFileListShared& files) const {
    const CMOXCodeReviewModelItem* review = FindCodeReviewModelItem(mainline, reviewID);
    if (!review) return false;
    for (int row = 0; row < review->ChildCount(); ++row) {
        auto* item = dynamic_cast<CMOXCodeReviewFileModelItem*>(review->ChildItem(row));
        // Adds the records the items own, without copying them, to whatever the list already
        // holds. The result is true even if the review has no file items yet; false means that the
        // review itself is not in the tree.
        if (item && item->GetCodeReviewFile()) files.AddCodeReviewFile(item->GetCodeReviewFileNonConst());
    }
    return true;
}

CMOXCodeReviewModelItem* CMOXCodeReviewListModel::GetCodeReviewModelItemForIndex(const QModelIndex& index) const {
    // ItemBehind sees through proxies, so an index taken straight from a view works here as well.
    return dynamic_cast<CMOXCodeReviewModelItem*>(ItemBehind(index));
}

// ---- the user ----

uint32_t CMOXCodeReviewListModel::GetCurrentUserID() const {
    if (!m_cacheManager) return kNoUser;
    // Painting asks too: the server only while logged in and not known yet.
    std::shared_ptr<CMOXUserDetail> user = m_cacheManager->GetClientCache().GetCurrentUserDetail();
    if (!user && m_cacheManager->IsLoggedIn()) user = m_cacheManager->GetCurrentUserSummary(nullptr);
    return user ? user->GetDBRecordID() : kNoUser;
}

bool CMOXCodeReviewListModel::CanCurrentUserEditOthersReviews() const {
    if (!m_cacheManager) return false;
    // Without a cache manager or security data the answer is no, so the right is granted only when
    // it is known.
    const std::shared_ptr<CMOXNewSecurity> security = m_cacheManager->GetSecurity(nullptr, false);
    return security && security->CanUserDo(kEditOtherAuthorsCodeReviews);
}

uint32_t CMOXCodeReviewListModel::GetAssignedFileCountForCurrentUser(const CZQString& mainline,
                                                                     uint32_t reviewID) const {
    const CMOXCodeReviewModelItem* review = FindCodeReviewModelItem(mainline, reviewID);
    return review ? review->GetAssignedFileCountForUser(GetCurrentUserID()) : 0;
}

bool CMOXCodeReviewListModel::GetUserName(uint32_t userID, QString& name) const {
    const std::shared_ptr<const UserRow> users = UsersOf(m_cacheManager);
    const CMOXUserDetail* user = FindUser(users.get(), userID);
    // The name is written in both cases and is empty for an unknown user, so no earlier value is
    // left in it.
    name = user ? ToShownQString(user->m_userName) : QString();
    return user != nullptr;
}

// ---- updates ----

CMOXCodeReviewMainlineModelItem* CMOXCodeReviewListModel::AppendMainline(const CMOXBranch& mainline) {
    // Covers the creation of the item, which attaches itself to the root through its parent
    // argument; the insertion ends as the function returns.
    AppendNotice notice(GetRootItem());
    return new CMOXCodeReviewMainlineModelItem(mainline, GetRootItem());
}

CMOXCodeReviewCustomProxyRootModelItem* CMOXCodeReviewListModel::AppendCustomRoot(
    CVRQAbstractSortFilterProxyModel* proxy) {
    AppendNotice notice(GetRootItem());
    return new CMOXCodeReviewCustomProxyRootModelItem(proxy, GetRootItem());
}

QModelIndex CMOXCodeReviewListModel::UpdateCodeReviewListForMainline(const CMOXBranch& mainline,
                                                                     CMOXCodeReviewList& list,
                                                                     const CMOXNamedFilter* filter) {
    CMOXCodeReviewMainlineModelItem* item = FindMainlineRootModelItem(mainline.m_name);
    if (item) {
        // The filter and the user go along so that reviews which fail this filter, and may be
        // shown by other views, survive the update. The list is used up by the merge.
        item->UpdateCodeReviewList(list, m_cacheManager, true, filter, GetCurrentUserID());
    } else {
        item = AppendMainline(mainline);
        item->AddCodeReviews(list, m_cacheManager);
    }
    return GetIndexForModelItem(item);
}

QModelIndex CMOXCodeReviewListModel::UpdateCodeReview(const CMOXBranch& mainline, const CMOXCodeReview& review,
                                                      CMOXCodeReviewFileList& files) {
    CMOXCodeReviewMainlineModelItem* item = FindMainlineRootModelItem(mainline.m_name);
    if (!item) item = AppendMainline(mainline);
    CMOXCodeReviewModelItem* reviewItem = item->FindCodeReviewModelItem(review.GetDBRecordID());
    if (reviewItem) {
        reviewItem->UpdateCodeReview(review, files, m_cacheManager);
    } else {
        {
            // The inner block closes the insertion of the review before AddCodeReviewFiles
            // announces rows of its own below it.
            AppendNotice notice(item);
            reviewItem = new CMOXCodeReviewModelItem(review.Clone(), item);
        }
        reviewItem->BuildCachedData(m_cacheManager);
        reviewItem->AddCodeReviewFiles(files, m_cacheManager);
    }
    return GetIndexForModelItem(reviewItem);
}

QModelIndex CMOXCodeReviewListModel::UpdateCustomCodeReviewListForProxyModel(CVRQAbstractSortFilterProxyModel* proxy,
                                                                             const CMOXBranch& mainline,
                                                                             CMOXCodeReviewList& list) {
    if (CMOXCodeReviewMainlineModelItem* shared = FindMainlineRootModelItem(mainline.m_name)) {
        // The merge empties the list it gets, and the custom root below still needs it, so the
        // shared mainline works on a copy. Nothing is removed there, because a proxy's own list
        // may cover only some of the mainline's reviews. A shared mainline that does not exist is
        // not created.
        CMOXCodeReviewList copy;
        copy.CopyFrom(list);
        shared->UpdateCodeReviewList(copy, m_cacheManager, false, nullptr, kNoUser);
    }
    CMOXCodeReviewCustomProxyRootModelItem* root = FindCustomProxyRootModelItem(proxy);
    if (!root) root = AppendCustomRoot(proxy);
    root->UpdateCodeReviewListForMainline(mainline, list, m_cacheManager);
    return GetRootIndexForProxyModel(proxy, mainline.m_name);
}

QModelIndex CMOXCodeReviewListModel::UpdateCustomCodeReviewForProxyModel(CVRQAbstractSortFilterProxyModel* proxy,
                                                                         const CMOXBranch& mainline,
                                                                         const CMOXCodeReview& review,
                                                                         CMOXCodeReviewFileList& files) {
    // The shared tree is updated only if it already holds this review; otherwise the review goes
    // to the custom root alone.
    if (CMOXCodeReviewModelItem* shared = FindCodeReviewModelItem(mainline.m_name, review.GetDBRecordID())) {
        CMOXCodeReviewFileList copy;
        // UpdateCodeReview uses up the file list, so the shared review gets a copy and the
        // original is left for the custom root.
        copy.CopyFrom(files);
        shared->UpdateCodeReview(review, copy, m_cacheManager);
    }
    CMOXCodeReviewCustomProxyRootModelItem* root = FindCustomProxyRootModelItem(proxy);
    if (!root) root = AppendCustomRoot(proxy);
    root->UpdateCodeReviewForMainline(mainline, review, files, m_cacheManager);
    return GetRootIndexForProxyModel(proxy, mainline.m_name);
}

QModelIndex CMOXCodeReviewListModel::UpdateCustomCodeReviewCommentListForProxyModel(
    CVRQAbstractSortFilterProxyModel* proxy, CMOXCodeReviewCommentList& comments) {
    CMOXCodeReviewCustomProxyRootModelItem* root = FindCustomProxyRootModelItem(proxy);
    // A proxy gets its custom root with its first update, so it need not be registered beforehand.
    if (!root) root = AppendCustomRoot(proxy);
    root->UpdateCodeReviewCommentList(comments, m_cacheManager);
    return GetIndexForModelItem(root);
}

QModelIndex CMOXCodeReviewListModel::ClearCodeReviewListForMainline(const CZQString& mainline) {
    QModelIndex removed;
    CVRQAbstractModelItem* root = GetRootItem();
    // An empty name removes nothing and gives an invalid index.
    if (mainline.IsEmpty() || !root) return removed;
    for (int row = root->ChildCount() - 1; row >= 0; --row) {
        auto* item = dynamic_cast<CMOXCodeReviewMainlineModelItem*>(root->ChildItem(row));
        if (!item || item->GetMainlineName().Compare(mainline, false) != 0) continue;
        // Fetched before the deletion, as the item cannot be looked up afterwards. The row is gone
        // when the caller gets the index, so it may only be tested for validity, not used to reach
        // data.
        removed = GetIndexForModelItem(item);
        DeleteChild(item);
    }
    return removed;
}
