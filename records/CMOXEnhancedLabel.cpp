/*
 * Holds label records, their events and their files, together with the owning lists that sort,
 * search, copy and transfer them. Each record writes its members to a CZQReqBuffer in a fixed
 * order and reads them back in the same order; a list puts its count in front. Lists are indexed
 * from 1, store plain pointers and delete their entries on destruction, so a pointer handed to an
 * add method belongs to the list afterwards. Lookups by binary search depend on the order the list
 * was last given, which the caller or the reading code has to keep.
 */
#include "records/CMOXEnhancedLabel.h"

#include <memory>

#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

const char kGlobalPrefix[] = "Global for mainline";

// Reads a count for a list form with -1 meaning no list; false for any
// negative count.
bool ReadListCount(CZQReqBuffer& buffer, uint32_t& count) {
    int n = 0;
    if (!buffer.GetDetail(&n) || n < 0) return false;
    count = static_cast<uint32_t>(n);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXEnhancedLabel

CMOXEnhancedLabel::CMOXEnhancedLabel() : CItemToTrack(kEntityType) {}

CMOXEnhancedLabel::CMOXEnhancedLabel(uint32_t labelID, uint32_t mainlineID, uint32_t branchID, bool hidden,
                                     const CZQString& name, const CZQString& description)
    : CItemToTrack(kEntityType),
      m_mainlineID(mainlineID),
      m_branchID(branchID),
      m_hidden(hidden),
      m_name(name),
      m_description(description) {
    m_recordID = labelID;
}

CMOXEnhancedLabel::CMOXEnhancedLabel(uint32_t labelID, uint32_t mainlineID, uint32_t branchID, bool hidden,
                                     const CZQString& name, const CZQString& description, uint32_t ownerID,
                                     const CVRBaseDateTime& created, int32_t extraValue)
    : CMOXEnhancedLabel(labelID, mainlineID, branchID, hidden, name, description) {
    m_ownerID = ownerID;
    m_created = CVRDateTime(created);
    m_extraValue = extraValue;
}

CMOXEnhancedLabel::~CMOXEnhancedLabel() = default;

// The sequence of fields is the wire format, so a field added, removed or moved here needs the
// same change in ReadMembersFromReqBuffer. The casts pin the overload of += and with it the type
// that is written, whatever the member's own type is.
bool CMOXEnhancedLabel::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_mainlineID);
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_branchID);
    buffer += m_branch;
    buffer += m_hidden;
    buffer += m_name;
    buffer += m_description;
    buffer += static_cast<unsigned int>(m_ownerID);
    buffer += m_owner;
    buffer += m_created;
    buffer += static_cast<int>(m_extraValue);
    return true;
}

// GetDetail stands to the left of && so that it runs even after an earlier failure, and ok keeps a
// failure once seen. The integers go through the locals u and i, matching the types used when
// writing. After false the members can hold a mix of values; the list reader drops such a label.
bool CMOXEnhancedLabel::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    unsigned int u = 0;
    int i = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_mainlineID = u;
    ok = buffer.GetDetail(m_mainline) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_branchID = u;
    ok = buffer.GetDetail(m_branch) && ok;
    ok = buffer.GetDetail(&m_hidden) && ok;
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(m_description) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_ownerID = u;
    ok = buffer.GetDetail(m_owner) && ok;
    ok = buffer.GetDetail(m_created) && ok;
    ok = buffer.GetDetail(&i) && ok;
    m_extraValue = i;
    return ok;
}

CItemToTrack* CMOXEnhancedLabel::CloneItemToTrack() const { return Clone(); }

const char* CMOXEnhancedLabel::GetDescriptor(CZQString& out) {
    // The returned pointer is obtained from out, not from the label, so it must not be used once
    // out is changed or destroyed.
    out = m_name;
    return out.GetSafeStringPtr();
}

CMOXEnhancedLabel* CMOXEnhancedLabel::Clone() const {
    // The unique_ptr frees the half-made copy if copying throws; release then passes ownership to
    // the caller.
    auto copy = std::make_unique<CMOXEnhancedLabel>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXEnhancedLabel::CopyFrom(const CMOXEnhancedLabel& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

// Either sign is enough: the global branch ID, or branch text that starts with the prefix in
// exactly this case, since the second argument of BeginsWith is the ignore-case flag. "Global for
// mainline X" therefore counts even when m_branchID holds another value.
bool CMOXEnhancedLabel::IsGlobal() const {
    return m_branchID == kGlobalBranchID || m_branch.BeginsWith(CZQString(kGlobalPrefix), false);
}

// ---------------------------------------------------------------------------
// CMOXEnhancedLabelList

CMOXEnhancedLabelList::CMOXEnhancedLabelList() : CMOXItemToTrackList(CMOXEnhancedLabel::kEntityType) {
    m_primarySortDirection = kAscending;
    m_primarySortColumn = kColumnName;
    m_secondarySortColumn = -1;
}

CMOXEnhancedLabelList::~CMOXEnhancedLabelList() { EmptyListAndDeleteContents(); }

// A tie on the main column is settled by the second column or, when that is -1, by name. The
// direction is applied last and so turns the tie-break round as well: in a descending sort by
// owner, labels "a" and "b" of one owner come out as b, a.
CompareResult CMOXEnhancedLabelList::Compare(void* a, void* b) const {
    auto* ia = static_cast<CItemToTrack*>(a);
    auto* ib = static_cast<CItemToTrack*>(b);
    CompareResult r = CompareItemsBy(m_primarySortColumn, ia, ib);
    if (r == kCompareEqual) {
        if (m_secondarySortColumn != -1)
            r = CompareItemsBy(m_secondarySortColumn, ia, ib);
        else if (m_primarySortColumn != kColumnName)
            r = CompareItemsBy(kColumnName, ia, ib);
    }
    return m_primarySortDirection == kDescending ? OppositeCompareResult(r) : r;
}

// Deleting frees the labels but leaves their pointers in the list, so the entries have to be
// removed too; otherwise a later call would delete them twice. RemoveItemsAt takes the count first
// and the starting index second.
void CMOXEnhancedLabelList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete static_cast<CMOXEnhancedLabel*>(GetItemAt(i));
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

CItemToTrack* CMOXEnhancedLabelList::NewItemToTrack() { return new CMOXEnhancedLabel(); }

CItemToTrackList* CMOXEnhancedLabelList::NewItemToTrackList() const { return new CMOXEnhancedLabelList(); }

// Null entries sort before real ones and equal each other, which gives a consistent order even
// with gaps. Owner and branch are compared by ID, so the result is not alphabetical by their
// names. An unknown column makes two labels equal and leaves the decision to the tie-break in
// Compare.
CompareResult CMOXEnhancedLabelList::CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const {
    auto* la = static_cast<const CMOXEnhancedLabel*>(a);
    auto* lb = static_cast<const CMOXEnhancedLabel*>(b);
    if (la == nullptr || lb == nullptr)
        return la == lb ? kCompareEqual : (la == nullptr ? kCompareLess : kCompareGreater);
    switch (column) {
        case kColumnName:
            return CompareStrings(la->m_name, lb->m_name);
        case kColumnOwner:
            return CompareULongIntegers(la->m_ownerID, lb->m_ownerID);
        case kColumnCreated:
            return CompareDates(la->m_created, lb->m_created, true);
        case kColumnDescription:
            return CompareStrings(la->m_description, lb->m_description);
        case kColumnBranch:
            return CompareULongIntegers(la->m_branchID, lb->m_branchID);
        case kColumnMainline:
            return CompareStrings(la->m_mainline, lb->m_mainline);
        case kRecordIDColumn:
            return CompareULongIntegers(la->GetDBRecordID(), lb->GetDBRecordID());
        default:
            return kCompareEqual;
    }
}

// The count goes out before the entries. A null entry is skipped though it was counted, and false
// tells the caller that the buffer then holds fewer labels than announced.
bool CMOXEnhancedLabelList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXEnhancedLabel* l = FetchMOXLabelAt(i);
        if (l == nullptr) {
            ok = false;
            continue;
        }
        l->WriteMembersToReqBuffer(buffer);
    }
    return ok;
}

bool CMOXEnhancedLabelList::WriteToReqBuffer(const CMOXEnhancedLabelList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

// BoundCount works from the smallest size a label can take, and the reservation uses its result n,
// not the announced count. If it turns 1000 into 3, three labels are read and the result is false
// because n differs from count. A label that fails to read is freed by its unique_ptr, while those
// inserted earlier stay in the list.
bool CMOXEnhancedLabelList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    uint32_t count = 0;
    if (!ReadListCount(buffer, count)) return false;
    uint32_t n = MOXWire::BoundCount(buffer, count, MOXRecordCopy::MinMembersSize<CMOXEnhancedLabel>());
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto l = std::make_unique<CMOXEnhancedLabel>();
        if (!l->ReadMembersFromReqBuffer(buffer)) return false;
        // Insert places the label by sort order, so the list need not end up in the order sent.
        Insert(l.release());
    }
    return n == count;
}

// The list owns the label once this returns true. With sorted the place follows from Compare,
// which presumes that the list is already in that order; otherwise the label goes to the end.
// Success is judged by the count having grown by one.
bool CMOXEnhancedLabelList::AddMOXLabelToList(CMOXEnhancedLabel* label, bool sorted) {
    if (label == nullptr) return false;
    uint32_t before = m_itemCount;
    if (sorted) {
        Insert(label);
    } else {
        void* p = label;
        InsertItemsAt(1, index_Last, &p);
    }
    return m_itemCount == before + 1;
}

CMOXEnhancedLabel* CMOXEnhancedLabelList::FetchMOXLabelAt(uint32_t index) const {
    return static_cast<CMOXEnhancedLabel*>(GetItemAt(index));
}

CMOXEnhancedLabel* CMOXEnhancedLabelList::FindMOXLabel(uint32_t labelID) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXEnhancedLabel* l = FetchMOXLabelAt(i);
        if (l != nullptr && l->GetDBRecordID() == labelID) return l;
    }
    return nullptr;
}

// The binary search needs the list in ascending name order under CompareStrings; a list sorted by
// another column or descending has to be passed with listIsSorted false. Up to 10 entries are
// scanned in either case. When several labels share a name, the scan returns the first and the
// binary search whichever it meets.
CMOXEnhancedLabel* CMOXEnhancedLabelList::FindMOXLabelByName(const CZQString& name, bool listIsSorted) const {
    if (m_itemCount > 10 && listIsSorted) {
        // low and high lie just outside the range still to be searched, hence the start at 0 and
        // count + 1. With 12 labels the first probe is 13 / 2 = 6; if that name is too small, low
        // becomes 6 and the next probe is 6 + (13 - 6) / 2 = 9.
        uint32_t low = 0, high = m_itemCount + 1, probe = high / 2;
        for (;;) {
            CMOXEnhancedLabel* l = FetchMOXLabelAt(probe);
            if (l == nullptr) return nullptr;
            CompareResult r = CompareStrings(l->m_name, name);
            if (r == kCompareEqual) return l;
            if (r == kCompareLess)
                low = probe;
            else
                high = probe;
            if (!(low < high - 1)) return nullptr;
            probe = low + (high - low) / 2;
        }
    }
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXEnhancedLabel* l = FetchMOXLabelAt(i);
        if (l != nullptr && CompareStrings(l->m_name, name) == kCompareEqual) return l;
    }
    return nullptr;
}

CMOXEnhancedLabelList* CMOXEnhancedLabelList::Clone() const {
    auto copy = std::make_unique<CMOXEnhancedLabelList>();
    // The order of entries is taken over as it stands, but the copy keeps the default sort column
    // and direction, because MergeFrom transfers entries and not settings.
    copy->MergeFrom(*this, false);
    return copy.release();
}

void CMOXEnhancedLabelList::CopyFrom(const CMOXEnhancedLabelList& other) {
    // Without this check a list copied onto itself would delete its own labels before reading
    // them.
    if (&other == this) return;
    EmptyListAndDeleteContents();
    MOXRecordCopy::CopyWhole(other, *this);
}

// Labels are cloned, so both lists go on owning their own objects and other is unchanged. The loop
// reads other's count anew in each round; merging a list into itself would grow that count with
// each append and not end, hence the early return. Without sort the new entries just follow the
// old ones, and the former order may no longer hold for the whole list.
void CMOXEnhancedLabelList::MergeFrom(const CMOXEnhancedLabelList& other, bool sort) {
    if (&other == this) return;
    EnsureSpaceForAdditionalItems(other.GetCount());
    for (uint32_t i = 1; i <= other.GetCount(); ++i) {
        const CMOXEnhancedLabel* l = other.FetchMOXLabelAt(i);
        if (l != nullptr) AddMOXLabelToList(l->Clone(), false);
    }
    if (sort) Sort();
}

// ---------------------------------------------------------------------------
// CMOXEnhancedLabelListList

CMOXEnhancedLabelListList::CMOXEnhancedLabelListList() = default;
CMOXEnhancedLabelListList::~CMOXEnhancedLabelListList() { EmptyListAndDeleteContents(); }

bool CMOXEnhancedLabelListList::AddMOXLabelListToList(CMOXEnhancedLabelList* list) {
    if (list == nullptr) return false;
    void* p = list;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

CMOXEnhancedLabelList* CMOXEnhancedLabelListList::FetchMOXLabelListAt(uint32_t index) const {
    void* p = nullptr;
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXEnhancedLabelList*>(p);
}

void CMOXEnhancedLabelListList::EmptyListAndDeleteContents() {
    // Deleting an inner list runs its destructor, which deletes the labels inside. Deleting a null
    // entry does nothing.
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchMOXLabelListAt(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

bool CMOXEnhancedLabelListList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    // The write stands before && ok so that lists after a failed one are still written and the
    // number of lists matches the count.
    for (uint32_t i = 1; i <= m_itemCount; ++i)
        ok = CMOXEnhancedLabelList::WriteToReqBuffer(FetchMOXLabelListAt(i), buffer) && ok;
    return ok;
}

// Inner lists are appended and keep the order in which they were sent, while the labels within
// them are placed by Insert. A failure inside a list discards that list but keeps those read
// before it.
bool CMOXEnhancedLabelListList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    uint32_t count = 0;
    if (!ReadListCount(buffer, count)) return false;
    uint32_t n = MOXWire::BoundCount(buffer, count, 4);
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto list = std::make_unique<CMOXEnhancedLabelList>();
        if (!list->ReadFromReqBuffer(buffer)) return false;
        AddMOXLabelListToList(list.release());
    }
    return n == count;
}

// ---------------------------------------------------------------------------
// CMOXEnhancedLabelEvent

CMOXEnhancedLabelEvent::CMOXEnhancedLabelEvent() = default;

// The record ID goes to the base class. localValue stays with this object: neither
// WriteMembersToReqBuffer nor ReadMembersFromReqBuffer touches m_localValue, so it does not travel
// with the event.
CMOXEnhancedLabelEvent::CMOXEnhancedLabelEvent(uint32_t reference1, uint32_t eventID, uint32_t reference2,
                                               uint32_t localValue, int16_t eventType, uint32_t reference3,
                                               const CVRBaseDateTime& timestamp, const CZQString& comment)
    : CItemWithDBRecordId(eventID),
      m_reference1(reference1),
      m_reference2(reference2),
      m_eventType(eventType),
      m_reference3(reference3),
      m_timestamp(timestamp),
      m_comment(comment),
      m_localValue(localValue) {}

CMOXEnhancedLabelEvent::~CMOXEnhancedLabelEvent() = default;

bool CMOXEnhancedLabelEvent::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_reference1);
    buffer += static_cast<unsigned int>(m_reference2);
    buffer += static_cast<short>(m_eventType);
    buffer += static_cast<unsigned int>(m_reference3);
    buffer += m_timestamp;
    buffer += m_comment;
    buffer += m_text1;
    buffer += m_text2;
    buffer += m_user;
    buffer += m_text3;
    buffer += static_cast<unsigned int>(m_numberOfFiles);
    return true;
}

// Fields are taken in exactly the order WriteMembersToReqBuffer puts them. Mind the order among
// the text fields, where m_user comes between m_text2 and m_text3.
bool CMOXEnhancedLabelEvent::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    unsigned int u = 0;
    short s = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_reference1 = u;
    ok = buffer.GetDetail(&u) && ok;
    m_reference2 = u;
    ok = buffer.GetDetail(&s) && ok;
    m_eventType = s;
    ok = buffer.GetDetail(&u) && ok;
    m_reference3 = u;
    ok = buffer.GetDetail(m_timestamp) && ok;
    ok = buffer.GetDetail(m_comment) && ok;
    ok = buffer.GetDetail(m_text1) && ok;
    ok = buffer.GetDetail(m_text2) && ok;
    ok = buffer.GetDetail(m_user) && ok;
    ok = buffer.GetDetail(m_text3) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_numberOfFiles = u;
    return ok;
}

CMOXEnhancedLabelEvent* CMOXEnhancedLabelEvent::Clone() const {
    auto copy = std::make_unique<CMOXEnhancedLabelEvent>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXEnhancedLabelEvent::CopyFrom(const CMOXEnhancedLabelEvent& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

// The result points to a string literal: the caller must not free it, and it is never null, since
// unknown types get a text as well.
const char* CMOXEnhancedLabelEvent::GetStrForEventType(int16_t type) {
    switch (type) {
        case kEventCreate:
            return "Create Label";
        case kEventApplied:
            return "Label applied to file";
        case kEventRemoved:
            return "Label removed from file";
        case kEventRenamed:
            return "Label Renamed";
        case kEventHidden:
            return "Label Hidden";
        case kEventUnhidden:
            return "Label Unhidden";
        case kEventVersionUpdated:
            return "File version updated";
        default:
            return "unknown action";
    }
}

// ---------------------------------------------------------------------------
// CMOXEnhancedLabelEventList

CMOXEnhancedLabelEventList::CMOXEnhancedLabelEventList() = default;
CMOXEnhancedLabelEventList::~CMOXEnhancedLabelEventList() { EmptyListAndDeleteContents(); }

// Null events come first. The type column orders by the number of the event type, not by the text
// from GetStrForEventType, and an unknown column treats two events as equal.
CompareResult CMOXEnhancedLabelEventList::CompareItemsBy(uint32_t column, const CMOXEnhancedLabelEvent* a,
                                                         const CMOXEnhancedLabelEvent* b) {
    if (a == nullptr || b == nullptr) return a == b ? kCompareEqual : (a == nullptr ? kCompareLess : kCompareGreater);
    switch (column) {
        case kColumnTimestamp:
            return CompareDates(a->m_timestamp, b->m_timestamp, true);
        case kColumnType:
            return CompareLongIntegers(a->m_eventType, b->m_eventType);
        case kColumnReference3:
            return CompareULongIntegers(a->m_reference3, b->m_reference3);
        case kColumnReference2:
            return CompareULongIntegers(a->m_reference2, b->m_reference2);
        case kColumnComment:
            return CompareStrings(a->m_comment, b->m_comment);
        case kColumnRecordID:
            return CompareULongIntegers(a->GetDBRecordID(), b->GetDBRecordID());
        default:
            return kCompareEqual;
    }
}

// 0xFFFFFFFF in secondaryColumn means none, and ties then go to the timestamp unless that was the
// main column already. Order 2 is descending and reverses the tie-break as well.
CompareResult CMOXEnhancedLabelEventList::Compare(void* a, void* b) const {
    auto* ea = static_cast<const CMOXEnhancedLabelEvent*>(a);
    auto* eb = static_cast<const CMOXEnhancedLabelEvent*>(b);
    CompareResult r = CompareItemsBy(m_sort.column, ea, eb);
    if (r == kCompareEqual) {
        if (m_sort.secondaryColumn != 0xFFFFFFFFu)
            r = CompareItemsBy(m_sort.secondaryColumn, ea, eb);
        else if (m_sort.column != kColumnTimestamp)
            r = CompareItemsBy(kColumnTimestamp, ea, eb);
    }
    return m_sort.order == 2 ? OppositeCompareResult(r) : r;
}

CItemWithDBRecordId* CMOXEnhancedLabelEventList::CreateNewItem() { return new CMOXEnhancedLabelEvent(); }

bool CMOXEnhancedLabelEventList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXEnhancedLabelEvent* e = FetchMOXLabelEventAt(i);
        if (e == nullptr) {
            ok = false;
            continue;
        }
        e->WriteMembersToReqBuffer(buffer);
    }
    return ok;
}

bool CMOXEnhancedLabelEventList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    uint32_t count = 0;
    if (!ReadListCount(buffer, count)) return false;
    uint32_t n = MOXWire::BoundCount(buffer, count, MOXRecordCopy::MinMembersSize<CMOXEnhancedLabelEvent>());
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto e = std::make_unique<CMOXEnhancedLabelEvent>();
        if (!e->ReadMembersFromReqBuffer(buffer)) return false;
        // Appending unsorted preserves the sender's order, unlike the label list, which sorts
        // while reading.
        AddMOXLabelEventToList(e.release(), false);
    }
    return n == count;
}

bool CMOXEnhancedLabelEventList::AddMOXLabelEventToList(CMOXEnhancedLabelEvent* event, bool sorted) {
    if (event == nullptr) return false;
    uint32_t before = m_itemCount;
    if (sorted) {
        Insert(event);
    } else {
        void* p = event;
        InsertItemsAt(1, index_Last, &p);
    }
    return m_itemCount == before + 1;
}

CMOXEnhancedLabelEvent* CMOXEnhancedLabelEventList::FetchMOXLabelEventAt(uint32_t index) const {
    return static_cast<CMOXEnhancedLabelEvent*>(At(index));
}

CMOXEnhancedLabelEvent* CMOXEnhancedLabelEventList::FindMOXLabelEvent(uint32_t eventID) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXEnhancedLabelEvent* e = FetchMOXLabelEventAt(i);
        if (e != nullptr && e->GetDBRecordID() == eventID) return e;
    }
    return nullptr;
}

void CMOXEnhancedLabelEventList::CopyFrom(const CMOXEnhancedLabelEventList& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyWhole(other, *this);
}

// Space for the whole of other is reserved before the loop, null entries are dropped, and the
// events are cloned. sort orders the entire list by the current m_sort, not just the added part.
void CMOXEnhancedLabelEventList::MergeFrom(const CMOXEnhancedLabelEventList& other, bool sort) {
    if (&other == this) return;
    EnsureSpaceForAdditionalItems(other.GetCount());
    for (uint32_t i = 1; i <= other.GetCount(); ++i) {
        const CMOXEnhancedLabelEvent* e = other.FetchMOXLabelEventAt(i);
        if (e != nullptr) AddMOXLabelEventToList(e->Clone(), false);
    }
    if (sort) Sort();
}

// ---------------------------------------------------------------------------
// CMOXEnhancedLabelFile

CMOXEnhancedLabelFile::CMOXEnhancedLabelFile() = default;

CMOXEnhancedLabelFile::CMOXEnhancedLabelFile(uint32_t reference1, uint32_t reference2, uint32_t branchFileID,
                                             int32_t version)
    : m_reference1(reference1), m_reference2(reference2), m_branchFileID(branchFileID), m_version(version) {}

CMOXEnhancedLabelFile::~CMOXEnhancedLabelFile() = default;

// m_branchID is not among the fields sent; a file read from a buffer has to get it elsewhere
// before IsRepoParentOfAnyFileInLabel can go by it.
bool CMOXEnhancedLabelFile::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_reference1);
    buffer += static_cast<unsigned int>(m_reference2);
    buffer += static_cast<unsigned int>(m_branchFileID);
    buffer += static_cast<int>(m_version);
    buffer += m_fileName;
    buffer += m_repository;
    buffer += m_branch;
    buffer += static_cast<unsigned int>(m_reference3);
    return true;
}

bool CMOXEnhancedLabelFile::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    unsigned int u = 0;
    int i = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_reference1 = u;
    ok = buffer.GetDetail(&u) && ok;
    m_reference2 = u;
    ok = buffer.GetDetail(&u) && ok;
    m_branchFileID = u;
    ok = buffer.GetDetail(&i) && ok;
    m_version = i;
    ok = buffer.GetDetail(m_fileName) && ok;
    ok = buffer.GetDetail(m_repository) && ok;
    ok = buffer.GetDetail(m_branch) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_reference3 = u;
    return ok;
}

CMOXEnhancedLabelFile* CMOXEnhancedLabelFile::Clone() const {
    auto copy = std::make_unique<CMOXEnhancedLabelFile>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXEnhancedLabelFile::CopyFrom(const CMOXEnhancedLabelFile& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

// ---------------------------------------------------------------------------
// CMOXEnhancedLabelFileList

CMOXEnhancedLabelFileList::CMOXEnhancedLabelFileList() { m_sort.column = kColumnBranchFileID; }
CMOXEnhancedLabelFileList::~CMOXEnhancedLabelFileList() { EmptyListAndDeleteContents(); }

CompareResult CMOXEnhancedLabelFileList::CompareItemsBy(uint32_t column, const CMOXEnhancedLabelFile* a,
                                                        const CMOXEnhancedLabelFile* b) {
    if (a == nullptr || b == nullptr) return a == b ? kCompareEqual : (a == nullptr ? kCompareLess : kCompareGreater);
    switch (column) {
        case kColumnReference2:
            return CompareULongIntegers(a->m_reference2, b->m_reference2);
        case kColumnReference1:
            return CompareULongIntegers(a->m_reference1, b->m_reference1);
        case kColumnBranchFileID:
            return CompareULongIntegers(a->m_branchFileID, b->m_branchFileID);
        case kColumnVersion:
            return CompareLongIntegers(a->m_version, b->m_version);
        case kColumnRecordID:
            return CompareULongIntegers(a->GetDBRecordID(), b->GetDBRecordID());
        default:
            return kCompareEqual;
    }
}

// Here the two columns have separate directions, unlike in the label and event lists: order turns
// round the first result alone, and secondaryOrder the tie-break. With the default column, no
// second one, order 2 and secondaryOrder not 2, files sort by descending branch file ID and, for
// equal IDs, by ascending m_reference1.
CompareResult CMOXEnhancedLabelFileList::Compare(void* a, void* b) const {
    auto* fa = static_cast<const CMOXEnhancedLabelFile*>(a);
    auto* fb = static_cast<const CMOXEnhancedLabelFile*>(b);
    CompareResult r = CompareItemsBy(m_sort.column, fa, fb);
    if (m_sort.order == 2) r = OppositeCompareResult(r);
    if (r != kCompareEqual) return r;
    if (m_sort.secondaryColumn != 0xFFFFFFFFu)
        r = CompareItemsBy(m_sort.secondaryColumn, fa, fb);
    else if (m_sort.column != kColumnReference1)
        r = CompareItemsBy(kColumnReference1, fa, fb);
    return m_sort.secondaryOrder == 2 ? OppositeCompareResult(r) : r;
}

CItemWithDBRecordId* CMOXEnhancedLabelFileList::CreateNewItem() { return new CMOXEnhancedLabelFile(); }

bool CMOXEnhancedLabelFileList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXEnhancedLabelFile* f = FetchMOXLabelFileAt(i);
        if (f == nullptr) {
            ok = false;
            continue;
        }
        f->WriteMembersToReqBuffer(buffer);
    }
    return ok;
}

bool CMOXEnhancedLabelFileList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    uint32_t count = 0;
    if (!ReadListCount(buffer, count)) return false;
    uint32_t n = MOXWire::BoundCount(buffer, count, MOXRecordCopy::MinMembersSize<CMOXEnhancedLabelFile>());
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto f = std::make_unique<CMOXEnhancedLabelFile>();
        if (!f->ReadMembersFromReqBuffer(buffer)) return false;
        // Sorted insertion keeps the list in m_sort order whatever order the sender used. With the
        // default column, branch file ID, that is what FindMOXLabelFileByBranchFileID relies on.
        AddMOXLabelFileToList(f.release(), true);
    }
    return n == count;
}

// An unsorted add can break the order the binary search needs; call Sort before the next lookup,
// unless the file's branch file ID is at least as high as GetLastBranchFileIDInList.
bool CMOXEnhancedLabelFileList::AddMOXLabelFileToList(CMOXEnhancedLabelFile* file, bool sorted) {
    if (file == nullptr) return false;
    uint32_t before = m_itemCount;
    if (sorted) {
        Insert(file);
    } else {
        void* p = file;
        InsertItemsAt(1, index_Last, &p);
    }
    return m_itemCount == before + 1;
}

CMOXEnhancedLabelFile* CMOXEnhancedLabelFileList::FetchMOXLabelFileAt(uint32_t index) const {
    return static_cast<CMOXEnhancedLabelFile*>(At(index));
}

void CMOXEnhancedLabelFileList::CopyFrom(const CMOXEnhancedLabelFileList& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyWhole(other, *this);
}

// The clones are appended behind the existing files, so without sort a lookup by branch file ID
// can miss entries. Sort uses whatever column and order m_sort holds at the time.
void CMOXEnhancedLabelFileList::MergeFrom(const CMOXEnhancedLabelFileList& other, bool sort) {
    if (&other == this) return;
    EnsureSpaceForAdditionalItems(other.GetCount());
    for (uint32_t i = 1; i <= other.GetCount(); ++i) {
        const CMOXEnhancedLabelFile* f = other.FetchMOXLabelFileAt(i);
        if (f != nullptr) AddMOXLabelFileToList(f->Clone(), false);
    }
    if (sort) Sort();
}

// Moves the file objects over without cloning, so pointers to them held elsewhere stay valid and
// other ends up empty. When other is this same list there is nothing to move and just the sort
// takes place.
void CMOXEnhancedLabelFileList::StealFrom(CMOXEnhancedLabelFileList& other, bool sort) {
    if (&other != this) {
        EnsureSpaceForAdditionalItems(other.GetCount());
        for (uint32_t i = 1; i <= other.GetCount(); ++i) {
            void* p = other.At(i);
            if (p != nullptr) InsertItemsAt(1, index_Last, &p);
        }
        // RemoveItemsAt drops the pointers without deleting the files, which this list owns by
        // now; EmptyListAndDeleteContents would destroy them.
        if (other.GetCount() > 0) other.RemoveItemsAt(other.GetCount(), 1);
    }
    if (sort) {
        // The sort settings are reset to ascending branch file ID, whatever they were before, so
        // that the binary search works afterwards.
        m_sort.order = 1;
        m_sort.column = kColumnBranchFileID;
        Sort();
    }
}

// The list must be in ascending branch file ID order. For IDs 3, 7, 9, 12 and the wanted 9, probe
// 2 finds 7, low becomes 3, and probe 3 finds the match. The 64-bit bounds keep low + high from
// overflowing for a 32-bit count. With duplicate IDs the match need not be the first; a null entry
// ends the search.
CMOXEnhancedLabelFile* CMOXEnhancedLabelFileList::FindMOXLabelFileByBranchFileID(uint32_t id) const {
    int64_t low = 1, high = m_itemCount;
    while (low <= high) {
        int64_t probe = (low + high) / 2;
        CMOXEnhancedLabelFile* f = FetchMOXLabelFileAt(static_cast<uint32_t>(probe));
        if (f == nullptr) return nullptr;
        if (f->m_branchFileID == id) return f;
        if (f->m_branchFileID < id)
            low = probe + 1;
        else
            high = probe - 1;
    }
    return nullptr;
}

// This is the highest ID just when the list is in ascending branch file ID order. An empty list
// gives 0, as does a null last entry.
uint32_t CMOXEnhancedLabelFileList::GetLastBranchFileIDInList() const {
    const CMOXEnhancedLabelFile* f = m_itemCount ? FetchMOXLabelFileAt(m_itemCount) : nullptr;
    return f != nullptr ? f->m_branchFileID : 0;
}

bool CMOXEnhancedLabelFileList::IsRepoParentOfAnyFileInLabel(const CZQString& repositoryPath, bool ignoreCase,
                                                              uint32_t branchID) const {
    uint32_t n = repositoryPath.GetLength();
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXEnhancedLabelFile* f = FetchMOXLabelFileAt(i);
        if (f == nullptr || f->m_branchID != branchID) continue;
        if (!f->m_repository.BeginsWith(repositoryPath, ignoreCase)) continue;
        // A prefix counts where it ends at a path boundary: "src/ui" covers "src/ui" itself and
        // "src/ui/icons", but not "src/uitest", whose character at index 6 is 't'. Pass
        // repositoryPath without a trailing slash, since "src/ui/" would not cover "src/ui/icons":
        // the character at index 7 is 'i'.
        if (f->m_repository.GetLength() == n || f->m_repository[n] == '/') return true;
    }
    return false;
}
