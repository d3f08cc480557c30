/*
 * Moves code reviews, review files, file reviewers and line comments to and from a CZQReqBuffer,
 * and sorts, searches, copies and summarises them in lists. Values are told apart by position
 * alone, so a write method and its read method must handle the fields in the same order. The
 * owning lists hold heap records and clone them when copied, while CMOXCodeReviewCommentListShared
 * borrows another list's pointers. A review file contains its version array, reviewer list and
 * comment list, so reading a file reads those too, and its query methods answer from them. List
 * positions start at 1.
 */
#include "records/CMOXCodeReview.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "records/CMOXCodeReviewEvent.h"
#include "records/MOXRecordCopy.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// A failed fetch gives 0xFFFFFFFF. In the list sort this makes a review without an author or
// reviewer compare as the largest id, so it comes last in ascending order.
uint32_t ArrayAt(const CAdvDynamicArray& a, uint32_t index) {
    uint32_t v = 0xFFFFFFFFu;
    if (!a.FetchItemAt(index, &v)) return 0xFFFFFFFFu;
    return v;
}

// Copies the ids out in array order, so that callers can sort or scan them without changing the
// record's own array.
std::vector<uint32_t> ArrayValues(const CAdvDynamicArray& a) {
    std::vector<uint32_t> out;
    for (uint32_t i = 1; i <= a.GetCount(); ++i) out.push_back(ArrayAt(a, i));
    return out;
}

// Reduces a string comparison of whatever size to the three results the lists work with. Passing
// true ignores case, unlike the exact lookup in FetchCodeReviewByName, which passes false.
CompareResult CompareNames(const CZQString& a, const CZQString& b) {
    const int r = a.Compare(b, true);
    return r < 0 ? kCompareLess : (r > 0 ? kCompareGreater : kCompareEqual);
}

// The temporary starts with the field's current value, so a read that stores nothing leaves the
// field as it was. The result still reports the failure.
bool ReadU32(CZQReqBuffer& buffer, uint32_t& out) {
    unsigned int v = out;
    const bool ok = buffer.GetDetail(&v);
    out = v;
    return ok;
}

bool ReadI32(CZQReqBuffer& buffer, int32_t& out) {
    int v = out;
    const bool ok = buffer.GetDetail(&v);
    out = v;
    return ok;
}

// A bool travels as one byte, and a value other than zero counts as true. A byte of 2 therefore
// reads as true and is written back as 1.
bool ReadBool(CZQReqBuffer& buffer, bool& out) {
    unsigned char v = out ? 1 : 0;
    const bool ok = buffer.GetDetail(&v);
    out = v != 0;
    return ok;
}

// The cast is not checked at run time, so T must be the type the list really stores, which is the
// type its CreateNewItem makes.
template <class T, class List>
T* OwnedAt(const List& list, uint32_t index) {
    return static_cast<T*>(list.GetRecordAt(index));
}

// Searches from the front, so of two records with the same id the first is returned. The index is
// optional and is left untouched when nothing is found, so a caller must test the returned pointer
// before using it.
template <class T, class List>
T* OwnedByID(const List& list, uint32_t id, uint32_t* index) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        T* item = OwnedAt<T>(list, i);
        if (item && item->GetDBRecordID() == id) {
            if (index) *index = i;
            return item;
        }
    }
    return nullptr;
}

// Deep copy. The target's old records go first and null entries in the source are skipped, so the
// target can end up shorter. Clones are appended in the source's order without sorting, and the
// sort settings are not copied.
template <class T, class List>
void CopyOwned(List& target, const List& source) {
    // Without this test, copying a list onto itself would empty the source before it was read.
    if (&source == &target) return;
    target.EmptyListAndDeleteContents();
    // The clones made below belong to nobody else, so the target has to own them or they would
    // leak.
    target.SetOwnsRecords(true);
    for (uint32_t i = 1; i <= source.GetCount(); ++i)
        if (const T* item = OwnedAt<T>(source, i)) {
            // AddItem takes the address of a base-class pointer, so the clone is first converted
            // to CItemWithDBRecordId*.
            CItemWithDBRecordId* p = item->Clone();
            target.AddItem(&p);
        }
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXCodeReview

CMOXCodeReview::CMOXCodeReview() { m_dueDate.UnsetDateTime(); }
CMOXCodeReview::~CMOXCodeReview() = default;

void CMOXCodeReview::Clear() {
    CItemWithDBRecordId::Clear();
    m_name = "";
    m_notes = "";
    // A cleared review goes back to the status of a newly constructed one, not to kStatusNone.
    m_status = kWorkInProgress;
    m_dueDate.UnsetDateTime();
    // The arguments are a count and then a 1-based start, so this removes the whole array.
    m_authors.RemoveItemsAt(m_authors.GetCount(), 1);
    m_reviewers.RemoveItemsAt(m_reviewers.GetCount(), 1);
    m_hasFiles = false;
    m_reserved = 0;
}

bool CMOXCodeReview::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_name;
    buffer += m_notes;
    buffer += static_cast<int>(m_status);
    buffer += m_dueDate;
    m_authors.WriteToReqBuffer(buffer);
    m_reviewers.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_hasFiles ? 1 : 0);
    buffer += static_cast<unsigned int>(m_reserved);
    return true;
}

// The read stands to the left of && ok, so a failure does not stop the later reads: the remaining
// fields are still attempted and the failure is remembered. Writing the test the other way round
// would skip them.
bool CMOXCodeReview::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(m_notes) && ok;
    ok = ReadI32(buffer, m_status) && ok;
    ok = buffer.GetDetail(m_dueDate) && ok;
    ok = m_authors.ReadFromReqBuffer(buffer) && ok;
    ok = m_reviewers.ReadFromReqBuffer(buffer) && ok;
    ok = ReadBool(buffer, m_hasFiles) && ok;
    ok = ReadU32(buffer, m_reserved) && ok;
    return ok;
}

CMOXCodeReview* CMOXCodeReview::Clone() const {
    auto* copy = new CMOXCodeReview();
    MOXRecordCopy::CopyMembers(*this, *copy);
    return copy;
}

void CMOXCodeReview::CopyFrom(const CMOXCodeReview& other) {
    if (&other != this) MOXRecordCopy::CopyMembers(other, *this);
}

// The status is used as an index into the table, so the texts must stay in the order of
// CodeReviewStatus. A new status needs a text here and a higher upper limit. As it stands, 4 gives
// "Approved", while 5 and -1 give "<unknown>".
void CMOXCodeReview::GetCodeReviewStatusText(int32_t status, CZQString& text) {
    static const char* const kTexts[] = {"<none>", "Work in progress", "Awaiting review", "Needs attention",
                                         "Approved"};
    text = status >= 0 && status <= kApproved ? kTexts[status] : "<unknown>";
}

// ---------------------------------------------------------------------------
// CMOXCodeReviewList

CMOXCodeReviewList::CMOXCodeReviewList() = default;
CMOXCodeReviewList::~CMOXCodeReviewList() { EmptyListAndDeleteContents(); }

// The list order depends on the key and direction at the time of sorting. Their setters just store
// the value, so the list must be sorted again after a change.
CompareResult CMOXCodeReviewList::Compare(void* a, void* b) const {
    // The stored pointers are base-class pointers, so the void* is cast to CItemWithDBRecordId
    // first and to the review after that. Casting straight to the review would skip any pointer
    // adjustment between the two types.
    const auto* ra = static_cast<const CMOXCodeReview*>(static_cast<CItemWithDBRecordId*>(a));
    const auto* rb = static_cast<const CMOXCodeReview*>(static_cast<CItemWithDBRecordId*>(b));
    if (!ra || !rb) return kCompareEqual;
    CompareResult r;
    switch (m_sortKey) {
    case 1: r = CompareULongIntegers(ra->GetDBRecordID(), rb->GetDBRecordID()); break;
    case 3: r = CompareNames(ra->m_notes, rb->m_notes); break;
    // The cast to unsigned makes a negative status sort after the known ones: -1 becomes
    // 4294967295 and follows kApproved, which is 4.
    case 4: r = CompareULongIntegers(static_cast<uint32_t>(ra->m_status), static_cast<uint32_t>(rb->m_status)); break;
    case 5: r = CompareULongIntegers(ArrayAt(ra->m_authors, 1), ArrayAt(rb->m_authors, 1)); break;
    case 6: r = CompareULongIntegers(ArrayAt(ra->m_reviewers, 1), ArrayAt(rb->m_reviewers, 1)); break;
    case 7: r = CompareDates(ra->m_dueDate, rb->m_dueDate, false); break;
    default: r = CompareNames(ra->m_name, rb->m_name); break;
    }
    // Equal values fall back to the record id, which keeps the order repeatable between sorts. Key
    // 1 has already compared the ids.
    if (r == kCompareEqual && m_sortKey != 1) r = CompareULongIntegers(ra->GetDBRecordID(), rb->GetDBRecordID());
    // The direction is applied after the tie-break, so descending order reverses ties as well: two
    // reviews of the same name with ids 3 and 9 come out as 9, 3. A direction other than 2 sorts
    // ascending.
    return m_sortDirection == 2 ? OppositeCompareResult(r) : r;
}

CItemWithDBRecordId* CMOXCodeReviewList::CreateNewItem() { return new CMOXCodeReview(); }

bool CMOXCodeReviewList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    return MOXRecordCopy::ReadOwnedList<CMOXCodeReviewList, CMOXCodeReview>(*this, buffer);
}

bool CMOXCodeReviewList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    return MOXRecordCopy::WriteOwnedList<CMOXCodeReviewList, CMOXCodeReview>(*this, buffer);
}

// Appends without regard to the sort key, unlike the comment and file lists, which insert in
// order. The caller sorts when the order matters. After success the list holds the pointer itself,
// not a copy.
bool CMOXCodeReviewList::AddCodeReview(CMOXCodeReview* review) {
    if (!review) return false;
    CItemWithDBRecordId* p = review;
    AddItem(&p);
    return true;
}

CMOXCodeReview* CMOXCodeReviewList::FetchCodeReviewAtNonConst(uint32_t index) const {
    return OwnedAt<CMOXCodeReview>(*this, index);
}

CMOXCodeReview* CMOXCodeReviewList::FetchCodeReviewByIDNonConst(uint32_t id, uint32_t* index) const {
    return OwnedByID<CMOXCodeReview>(*this, id, index);
}

CMOXCodeReview* CMOXCodeReviewList::FetchCodeReviewByName(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXCodeReview* r = FetchCodeReviewAtNonConst(i);
        // Both the case-sensitive text and the length must agree, so "Build" matches neither
        // "build" nor "Build2". The first of several reviews with the same name is returned.
        if (r && r->m_name.Compare(name, false) == 0 && r->m_name.GetLength() == name.GetLength()) return r;
    }
    return nullptr;
}

void CMOXCodeReviewList::CopyFrom(const CMOXCodeReviewList& other) { CopyOwned<CMOXCodeReview>(*this, other); }

CMOXCodeReviewList* CMOXCodeReviewList::Clone() const {
    auto* copy = new CMOXCodeReviewList();
    copy->CopyFrom(*this);
    return copy;
}

// ---------------------------------------------------------------------------
// CMOXCodeReviewComment

CMOXCodeReviewComment::CMOXCodeReviewComment() { m_date.UnsetDateTime(); }
CMOXCodeReviewComment::~CMOXCodeReviewComment() = default;

bool CMOXCodeReviewComment::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_author);
    buffer += static_cast<unsigned int>(m_addressedBy);
    buffer += static_cast<unsigned int>(m_reservedID);
    buffer += m_date;
    buffer += m_text;
    buffer += static_cast<unsigned char>(m_addressed ? 1 : 0);
    // These six numbers go out in exactly the order in which the read loop lists its fields. A
    // change to one list must be made in the other.
    for (uint32_t v : {m_version, m_startLine, m_startColumn, m_endLine, m_endColumn, m_branch})
        buffer += static_cast<unsigned int>(v);
    return true;
}

bool CMOXCodeReviewComment::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    ok = ReadU32(buffer, m_author) && ok;
    ok = ReadU32(buffer, m_addressedBy) && ok;
    ok = ReadU32(buffer, m_reservedID) && ok;
    ok = buffer.GetDetail(m_date) && ok;
    ok = buffer.GetDetail(m_text) && ok;
    ok = ReadBool(buffer, m_addressed) && ok;
    // The loop goes over pointers because a braced list of the values would hold copies, and the
    // numbers read would never reach the fields.
    for (uint32_t* v : {&m_version, &m_startLine, &m_startColumn, &m_endLine, &m_endColumn, &m_branch})
        ok = ReadU32(buffer, *v) && ok;
    return ok;
}

CMOXCodeReviewComment* CMOXCodeReviewComment::Clone() const {
    auto* copy = new CMOXCodeReviewComment();
    MOXRecordCopy::CopyMembers(*this, *copy);
    return copy;
}

void CMOXCodeReviewComment::CopyFrom(const CMOXCodeReviewComment& other) {
    if (&other != this) MOXRecordCopy::CopyMembers(other, *this);
}

bool CMOXCodeReviewComment::HasPosition() const {
    return (m_startLine | m_startColumn | m_endLine | m_endColumn) != 0;
}

// ---------------------------------------------------------------------------
// CMOXCodeReviewCommentList

CMOXCodeReviewCommentList::CMOXCodeReviewCommentList() = default;
CMOXCodeReviewCommentList::~CMOXCodeReviewCommentList() { EmptyListAndDeleteContents(); }

CItemWithDBRecordId* CMOXCodeReviewCommentList::CreateNewItem() { return new CMOXCodeReviewComment(); }

bool CMOXCodeReviewCommentList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    const bool ok = MOXRecordCopy::ReadOwnedList<CMOXCodeReviewCommentList, CMOXCodeReviewComment>(*this, buffer);
    // Sorting happens whatever the result of the read, so positions in the list need not match the
    // order in the buffer even after a failure.
    Sort();
    return ok;
}

bool CMOXCodeReviewCommentList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    return MOXRecordCopy::WriteOwnedList<CMOXCodeReviewCommentList, CMOXCodeReviewComment>(*this, buffer);
}

// Inserts by the list's order rather than at the end, so positions held from before the call may
// then point at other comments.
bool CMOXCodeReviewCommentList::AddCodeReviewComment(CMOXCodeReviewComment* comment) {
    if (!comment) return false;
    Insert(comment);
    return true;
}

CMOXCodeReviewComment* CMOXCodeReviewCommentList::FetchCodeReviewCommentAtNonConst(uint32_t index) const {
    return OwnedAt<CMOXCodeReviewComment>(*this, index);
}

CMOXCodeReviewComment* CMOXCodeReviewCommentList::FetchCodeReviewCommentByIDNonConst(uint32_t id) const {
    return OwnedByID<CMOXCodeReviewComment>(*this, id, nullptr);
}

uint32_t CMOXCodeReviewCommentList::GetUnaddressedCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXCodeReviewComment* c = FetchCodeReviewCommentAtNonConst(i);
        if (c && !c->m_addressed) ++n;
    }
    return n;
}

void CMOXCodeReviewCommentList::CopyFrom(const CMOXCodeReviewCommentList& other) {
    CopyOwned<CMOXCodeReviewComment>(*this, other);
}

CMOXCodeReviewCommentList* CMOXCodeReviewCommentList::Clone() const {
    auto* copy = new CMOXCodeReviewCommentList();
    copy->CopyFrom(*this);
    return copy;
}

// ---------------------------------------------------------------------------
// CMOXCodeReviewCommentListShared

CMOXCodeReviewCommentListShared::CMOXCodeReviewCommentListShared(const CMOXCodeReviewCommentList& comments) {
    for (uint32_t i = 1; i <= comments.GetCount(); ++i) ZQAppendPtr(*this, comments.GetRecordAt(i));
}

CompareResult CMOXCodeReviewCommentListShared::Compare(void* a, void* b) const {
    const auto* ca = static_cast<const CMOXCodeReviewComment*>(static_cast<CItemWithDBRecordId*>(a));
    const auto* cb = static_cast<const CMOXCodeReviewComment*>(static_cast<CItemWithDBRecordId*>(b));
    // Two nulls must compare equal and one null must come before a comment, whichever side it is
    // on, or the order would contradict itself.
    if (!ca || !cb) return ca == cb ? kCompareEqual : (ca ? kCompareGreater : kCompareLess);
    if (m_sortKey == 1) {
        const CompareResult r = CompareULongIntegers(ca->m_startLine, cb->m_startLine);
        return r != kCompareEqual ? r : CompareDates(ca->m_date, cb->m_date, true);
    }
    if (m_sortKey == 2) return CompareDates(ca->m_date, cb->m_date, true);
    // The ids are compared as signed numbers, so an id of 0xFFFFFFFF counts as -1 and comes before
    // 0 and the positive ids.
    return CompareLongIntegers(static_cast<int32_t>(ca->GetDBRecordID()), static_cast<int32_t>(cb->GetDBRecordID()));
}

CMOXCodeReviewComment* CMOXCodeReviewCommentListShared::FetchCodeReviewCommentAt(uint32_t index) const {
    return static_cast<CMOXCodeReviewComment*>(ZQPtrAt<CItemWithDBRecordId>(*this, index));
}

// ---------------------------------------------------------------------------
// CMOXCodeReviewFileReviewer and its list

CMOXCodeReviewFileReviewer::~CMOXCodeReviewFileReviewer() = default;

// A reviewer has no record id: its user id comes first and identifies it in the list.
bool CMOXCodeReviewFileReviewer::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = ReadU32(buffer, m_user);
    ok = ReadU32(buffer, m_reserved) && ok;
    // The byte is kept as read instead of being reduced to a bool, so a value of 2 is written back
    // as 2. The queries treat anything other than 0 as complete.
    unsigned char complete = m_reviewComplete;
    ok = buffer.GetDetail(&complete) && ok;
    m_reviewComplete = complete;
    ok = ReadU32(buffer, m_lastCompletedVersion) && ok;
    return ok;
}

bool CMOXCodeReviewFileReviewer::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_user);
    buffer += static_cast<unsigned int>(m_reserved);
    buffer += static_cast<unsigned char>(m_reviewComplete);
    buffer += static_cast<unsigned int>(m_lastCompletedVersion);
    return true;
}

// The members are plain numbers, so the implicit copy constructor gives an independent reviewer.
// The caller owns it until it is added to a list.
CMOXCodeReviewFileReviewer* CMOXCodeReviewFileReviewer::Clone() const { return new CMOXCodeReviewFileReviewer(*this); }

void CMOXCodeReviewFileReviewer::CopyFrom(const CMOXCodeReviewFileReviewer& other) { *this = other; }

CMOXCodeReviewFileReviewerList::CMOXCodeReviewFileReviewerList() = default;
CMOXCodeReviewFileReviewerList::~CMOXCodeReviewFileReviewerList() { EmptyListAndDeleteContents(); }

// Takes the pointer itself and does not look for an existing entry of the same user. The lookups
// by user find the first entry.
bool CMOXCodeReviewFileReviewerList::AddCodeReviewFileReviewer(CMOXCodeReviewFileReviewer* reviewer) {
    if (!reviewer) return false;
    ZQAppendPtr(*this, reviewer);
    return true;
}

const CMOXCodeReviewFileReviewer* CMOXCodeReviewFileReviewerList::FetchCodeReviewFileReviewerAt(uint32_t index) const {
    return ZQPtrAt<CMOXCodeReviewFileReviewer>(*this, index);
}

CMOXCodeReviewFileReviewer* CMOXCodeReviewFileReviewerList::FetchCodeReviewFileReviewerAtNonConst(uint32_t index) {
    return ZQPtrAt<CMOXCodeReviewFileReviewer>(*this, index);
}

const CMOXCodeReviewFileReviewer* CMOXCodeReviewFileReviewerList::FetchCodeReviewFileReviewerByID(uint32_t user) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXCodeReviewFileReviewer* r = FetchCodeReviewFileReviewerAt(i);
        if (r && r->m_user == user) return r;
    }
    return nullptr;
}

CMOXCodeReviewFileReviewer* CMOXCodeReviewFileReviewerList::FetchCodeReviewFileReviewerByIDNonConst(uint32_t user) {
    // Reuses the const search. Dropping const is allowed here because this method can be called on
    // a non-const list only.
    return const_cast<CMOXCodeReviewFileReviewer*>(FetchCodeReviewFileReviewerByID(user));
}

bool CMOXCodeReviewFileReviewerList::IsUserAssignedReviewer(uint32_t user) const {
    return FetchCodeReviewFileReviewerByID(user) != nullptr;
}

bool CMOXCodeReviewFileReviewerList::IsUserCurrentlyAssignedReviewer(uint32_t user) const {
    const CMOXCodeReviewFileReviewer* r = FetchCodeReviewFileReviewerByID(user);
    return r && r->m_reviewComplete == 0;
}

// Removes at most one entry, so a user entered twice is still assigned after one call. With
// deleteIt false the entry leaves the list undeleted, and the caller needs its own pointer to it,
// fetched beforehand, to free it later.
bool CMOXCodeReviewFileReviewerList::RemoveCodeReviewFileReviewerByID(uint32_t user, bool deleteIt) {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXCodeReviewFileReviewer* r = FetchCodeReviewFileReviewerAtNonConst(i);
        if (!r || r->m_user != user) continue;
        RemoveItemsAt(1, i);
        if (deleteIt) delete r;
        return true;
    }
    return false;
}

void CMOXCodeReviewFileReviewerList::EmptyListAndDeleteContents() {
    // The list still holds the deleted pointers until the next line removes them, so nothing may
    // read entries in between. Deleting a null entry does nothing.
    for (uint32_t i = 1; i <= GetCount(); ++i) delete FetchCodeReviewFileReviewerAtNonConst(i);
    RemoveItemsAt(GetCount(), 1);
}

void CMOXCodeReviewFileReviewerList::CopyFrom(const CMOXCodeReviewFileReviewerList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (const CMOXCodeReviewFileReviewer* r = other.FetchCodeReviewFileReviewerAt(i))
            AddCodeReviewFileReviewer(r->Clone());
}

CMOXCodeReviewFileReviewerList* CMOXCodeReviewFileReviewerList::Clone() const {
    auto* copy = new CMOXCodeReviewFileReviewerList();
    copy->CopyFrom(*this);
    return copy;
}

bool CMOXCodeReviewFileReviewerList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // u32 user, u32 reserved, u8 complete, u32 version.
    const uint32_t bounded = ZQBoundCount(count, 13, buffer);
    // The announced count comes from the buffer, so the loop runs to the limited count instead.
    for (uint32_t i = 0; i < bounded; ++i) {
        auto r = std::make_unique<CMOXCodeReviewFileReviewer>();
        const bool read = r->ReadMembersFromReqBuffer(buffer);
        // The reviewer is handed to the list before the result is tested. After a failed read the
        // list therefore keeps the partly read reviewer along with the earlier ones, and frees it
        // later.
        AddCodeReviewFileReviewer(r.release());
        if (!read) return false;
    }
    // When the count was cut down, the reviewers that were read stay in the list but the read is
    // reported as failed.
    return bounded == count;
}

bool CMOXCodeReviewFileReviewerList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) FetchCodeReviewFileReviewerAt(i)->WriteMembersToReqBuffer(buffer);
    return true;
}

// ---------------------------------------------------------------------------
// CMOXCodeReviewFile

CMOXCodeReviewFile::CMOXCodeReviewFile() = default;
CMOXCodeReviewFile::~CMOXCodeReviewFile() = default;

bool CMOXCodeReviewFile::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_branch);
    buffer += static_cast<unsigned int>(m_branchFile);
    buffer += m_repository;
    buffer += m_fileName;
    buffer += static_cast<int>(m_reserved);
    m_versions.WriteToReqBuffer(buffer);
    m_reviewers.WriteToReqBuffer(buffer);
    buffer += static_cast<int>(m_status);
    return m_comments.WriteToReqBuffer(buffer);
}

bool CMOXCodeReviewFile::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    ok = ReadU32(buffer, m_branch) && ok;
    ok = ReadU32(buffer, m_branchFile) && ok;
    ok = buffer.GetDetail(m_repository) && ok;
    ok = buffer.GetDetail(m_fileName) && ok;
    ok = ReadI32(buffer, m_reserved) && ok;
    // From here on ok is tested first, so reading stops at the first failure. The nested lists
    // take their counts from the buffer, and after a failed field those counts could come from the
    // wrong position. Members that are skipped keep their earlier contents, so a file that failed
    // to read can hold a mixture of old and new data.
    ok = ok && m_versions.ReadFromReqBuffer(buffer);
    ok = ok && m_reviewers.ReadFromReqBuffer(buffer);
    ok = ok && ReadI32(buffer, m_status);
    ok = ok && m_comments.ReadFromReqBuffer(buffer);
    return ok;
}

// Goes through CopyFrom rather than calling CopyMembers directly, so that the local number is
// carried over too.
CMOXCodeReviewFile* CMOXCodeReviewFile::Clone() const {
    auto* copy = new CMOXCodeReviewFile();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXCodeReviewFile::CopyFrom(const CMOXCodeReviewFile& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
    // The local number is not written to the buffer or read from it, so it is assigned separately
    // from the record's other members.
    m_localNumber = other.m_localNumber;
}

uint32_t CMOXCodeReviewFile::GetLatestVersionToBeReviewed() const {
    uint32_t oldest = 0, newest = 0;
    GetOldestAndNewestVersions(oldest, newest);
    return newest;
}

// Scans for the smallest and largest value because the array need not be sorted: 7, 3, 5 gives 3
// and 7. Without versions both results are 0.
void CMOXCodeReviewFile::GetOldestAndNewestVersions(uint32_t& oldest, uint32_t& newest) const {
    const std::vector<uint32_t> v = ArrayValues(m_versions);
    oldest = v.empty() ? 0 : *std::min_element(v.begin(), v.end());
    newest = v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// Sorts a copy and then joins the runs. Versions 5, 1, 2, 3, 8, 7 sort to 1, 2, 3, 5, 7, 8 and
// give "1-3,5,7,8".
void CMOXCodeReviewFile::GetFileVersionsText(CZQString& text) const {
    std::vector<uint32_t> v = ArrayValues(m_versions);
    std::sort(v.begin(), v.end());
    std::string out;
    for (size_t i = 0; i < v.size();) {
        // j moves to the last value of the run that starts at i. A repeated value ends a run, so
        // 2, 2, 3, 4 gives "2,2-4".
        size_t j = i;
        while (j + 1 < v.size() && v[j + 1] == v[j] + 1) ++j;
        if (!out.empty()) out += ",";
        // A distance of 2 between the positions means three values. A pair such as 7, 8 fails the
        // test and is written as two single numbers, one on each pass of the loop.
        if (j - i >= 2) {
            out += std::to_string(v[i]) + "-" + std::to_string(v[j]);
            i = j + 1;
        } else {
            out += std::to_string(v[i]);
            ++i;
        }
    }
    text = out.c_str();
}

// A file without assigned reviewers counts as complete, so a caller that needs at least one review
// must check the reviewer count as well.
bool CMOXCodeReviewFile::AreAllReviewsComplete() const {
    for (uint32_t i = 1; i <= m_reviewers.GetCount(); ++i)
        if (m_reviewers.FetchCodeReviewFileReviewerAt(i)->m_reviewComplete == 0) return false;
    return true;
}

// Also true for a file that has no comments.
bool CMOXCodeReviewFile::AreAllCommentsAddressed() const { return m_comments.GetUnaddressedCount() == 0; }

// The version must match exactly: a comment by the user on version 3 does not count for version 4.
bool CMOXCodeReviewFile::DidUserMadeCommentOnVersion(uint32_t user, uint32_t version) const {
    for (uint32_t i = 1; i <= m_comments.GetCount(); ++i) {
        const CMOXCodeReviewComment* c = m_comments.FetchCodeReviewCommentAtNonConst(i);
        if (c && c->m_author == user && c->m_version == version) return true;
    }
    return false;
}

uint32_t CMOXCodeReviewFile::GetAssignedReviewerUserIDAt(uint32_t index) const {
    const CMOXCodeReviewFileReviewer* r = m_reviewers.FetchCodeReviewFileReviewerAt(index);
    return r ? r->m_user : 0xFFFFFFFFu;
}

// False has two meanings here: the reviewer has completed the review, or there is no reviewer at
// this position.
bool CMOXCodeReviewFile::AssignedReviewerUserAtNeedsToReview(uint32_t index) const {
    const CMOXCodeReviewFileReviewer* r = m_reviewers.FetchCodeReviewFileReviewerAt(index);
    return r && r->m_reviewComplete == 0;
}

// An assigned reviewer starts with 0 as well, so 0 does not tell an unassigned user from one
// without a completed version. IsUserAssignedReviewer makes that distinction.
uint32_t CMOXCodeReviewFile::GetLastCompletedVersionForUser(uint32_t user) const {
    const CMOXCodeReviewFileReviewer* r = m_reviewers.FetchCodeReviewFileReviewerByID(user);
    return r ? r->m_lastCompletedVersion : 0;
}

void CMOXCodeReviewFile::CopyDataIntoEvent(CMOXCodeReviewEvent& event) const {
    // The cast serves as a type test alone. The setters below are called through the base
    // reference, and returning first keeps events of other kinds unchanged.
    if (!dynamic_cast<CMOXCodeReviewFileEvent*>(&event)) return;
    event.SetCodeReviewFileID(GetDBRecordID());
    event.SetBranchID(m_branch);
    event.SetBranchFileID(m_branchFile);
    event.SetRepositoryPath(m_repository);
    event.SetFileName(m_fileName);
}

// ---------------------------------------------------------------------------
// CMOXCodeReviewFileList

CMOXCodeReviewFileList::CMOXCodeReviewFileList() = default;
CMOXCodeReviewFileList::~CMOXCodeReviewFileList() { EmptyListAndDeleteContents(); }

// There is no tie-break by record id, so two entries for the same repository and file name compare
// equal and their relative order is not fixed here.
CompareResult CMOXCodeReviewFileList::Compare(void* a, void* b) const {
    const auto* fa = static_cast<const CMOXCodeReviewFile*>(static_cast<CItemWithDBRecordId*>(a));
    const auto* fb = static_cast<const CMOXCodeReviewFile*>(static_cast<CItemWithDBRecordId*>(b));
    if (!fa || !fb) return kCompareEqual;
    const CompareResult r = CompareNames(fa->m_repository, fb->m_repository);
    return r != kCompareEqual ? r : CompareNames(fa->m_fileName, fb->m_fileName);
}

CItemWithDBRecordId* CMOXCodeReviewFileList::CreateNewItem() { return new CMOXCodeReviewFile(); }

bool CMOXCodeReviewFileList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    const bool ok = MOXRecordCopy::ReadOwnedList<CMOXCodeReviewFileList, CMOXCodeReviewFile>(*this, buffer);
    // The files are put in repository and name order after reading, even when the read failed
    // partway. Look a file up by id instead of relying on its position in the buffer.
    Sort();
    return ok;
}

bool CMOXCodeReviewFileList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    return MOXRecordCopy::WriteOwnedList<CMOXCodeReviewFileList, CMOXCodeReviewFile>(*this, buffer);
}

bool CMOXCodeReviewFileList::AddCodeReviewFile(CMOXCodeReviewFile* file) {
    if (!file) return false;
    Insert(file);
    return true;
}

CMOXCodeReviewFile* CMOXCodeReviewFileList::FetchCodeReviewFileAtNonConst(uint32_t index) const {
    return OwnedAt<CMOXCodeReviewFile>(*this, index);
}

CMOXCodeReviewFile* CMOXCodeReviewFileList::FetchCodeReviewFileByIDNonConst(uint32_t id, uint32_t* index) const {
    return OwnedByID<CMOXCodeReviewFile>(*this, id, index);
}

CMOXCodeReviewFile* CMOXCodeReviewFileList::FetchCodeReviewFileForMOXFileListObjNonConst(uint32_t branch,
                                                                                         uint32_t branchFile,
                                                                                         bool withoutVersions) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXCodeReviewFile* f = FetchCodeReviewFileAtNonConst(i);
        // The same branch file can be listed both with and without versions, so the two ids alone
        // do not settle the match. An entry with three versions makes the inner test false and is
        // found with withoutVersions false.
        if (f && f->m_branch == branch && f->m_branchFile == branchFile &&
            (f->m_versions.GetCount() == 0) == withoutVersions)
            return f;
    }
    return nullptr;
}

void CMOXCodeReviewFileList::CopyFrom(const CMOXCodeReviewFileList& other) {
    CopyOwned<CMOXCodeReviewFile>(*this, other);
}

CMOXCodeReviewFileList* CMOXCodeReviewFileList::Clone() const {
    auto* copy = new CMOXCodeReviewFileList();
    copy->CopyFrom(*this);
    return copy;
}
