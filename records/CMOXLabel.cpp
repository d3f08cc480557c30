/*
 * Keeps labels as records that travel to and from a request buffer, in sorted lists and in lists
 * of such lists. A label writes its fields in a fixed order and reads them back in the same one; a
 * list puts a signed count before its items. The containers hold bare pointers, so each list
 * deletes its contents when it is emptied, re-read or destroyed. Label names act as keys: adding,
 * merging and reading all look a name up first and keep the label already there.
 */
#include "records/CMOXLabel.h"

#include <memory>

#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// The signed count before a list: false for -1 (no list); any other
// negative count reads as a list of none.
bool ReadListCount(CZQReqBuffer& buffer, uint32_t& count) {
    int n = 0;
    // A count of -3 gives true and 0, while -1 gives false, so callers can't tell an absent list
    // from a failed read here.
    if (!buffer.GetDetail(&n) || n == -1) return false;
    count = n < 0 ? 0 : static_cast<uint32_t>(n);
    return true;
}

// True, the -1 read, when the list at the cursor is an absent one; else the
// cursor stays where it was.
bool SkipAbsentList(CZQReqBuffer& buffer) {
    // The cursor is saved because a count other than -1 belongs to the list's own read, which must
    // take it again.
    const uint32_t at = buffer.GetCursor();
    int n = 0;
    if (buffer.GetDetail(&n) && n == -1) return true;
    buffer.SetCursor(at);
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXLabel

CMOXLabel::CMOXLabel() : CItemToTrack(0) {}
CMOXLabel::~CMOXLabel() = default;

// The order and types must match ReadMembersFromReqBuffer; a change to one side alone shifts every
// later field.
bool CMOXLabel::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_name;
    buffer += m_firstAppliedBy;
    buffer += m_created;
    buffer += static_cast<int>(m_fileCount);
    buffer += static_cast<unsigned int>(GetDBRecordID());
    buffer += m_upgraded;
    return true;
}

bool CMOXLabel::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    int count = 0;
    unsigned int id = 0;
    // The read stands left of "&& ok" so that it still runs after an earlier failure; a failure is
    // remembered, not acted on at once.
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(m_firstAppliedBy) && ok;
    ok = buffer.GetDetail(m_created) && ok;
    ok = buffer.GetDetail(&count) && ok;
    m_fileCount = count;
    // The ID replaces m_recordID only when it was read; otherwise the value from before this step
    // stays.
    if (buffer.GetDetail(&id)) {
        m_recordID = id;
    } else {
        ok = false;
    }
    ok = buffer.GetDetail(&m_upgraded) && ok;
    return ok;
}

CItemToTrack* CMOXLabel::CloneItemToTrack() const { return Clone(); }

// The pointer is taken from the caller's string, so out must stay alive and unchanged while it is
// used.
const char* CMOXLabel::GetDescriptor(CZQString& out) {
    out = m_name;
    return out.GetSafeStringPtr();
}

// The caller owns the copy.
CMOXLabel* CMOXLabel::Clone() const {
    auto copy = std::make_unique<CMOXLabel>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXLabel::CopyFrom(const CMOXLabel& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

// ---------------------------------------------------------------------------
// CMOXLabelList

CMOXLabelList::CMOXLabelList() : CMOXItemToTrackList(CMOXLabel::kEntityType) {
    m_primarySortDirection = kAscending;
    m_primarySortColumn = kColumnName;
    m_secondarySortColumn = -1;
}

CMOXLabelList::~CMOXLabelList() { EmptyListAndDeleteContents(); }

// The direction is applied last, so it turns the tie-break round too. Sorted descending by first
// applier, labels "a" and "b" of the same user come out as "b", "a".
CompareResult CMOXLabelList::Compare(void* a, void* b) const {
    auto* ia = static_cast<CItemToTrack*>(a);
    auto* ib = static_cast<CItemToTrack*>(b);
    CompareResult r = CompareItemsBy(m_primarySortColumn, ia, ib);
    if (r == kCompareEqual) {
        // A secondary column of -1 means none is set; ties then fall back to the name, unless the
        // name was just compared.
        if (m_secondarySortColumn != -1)
            r = CompareItemsBy(m_secondarySortColumn, ia, ib);
        else if (m_primarySortColumn != kColumnName)
            r = CompareItemsBy(kColumnName, ia, ib);
    }
    return m_primarySortDirection == kDescending ? OppositeCompareResult(r) : r;
}

void CMOXLabelList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchMOXLabelAt(i);
    // The pointers left in the slots are dangling after the loop, so all slots are removed, from
    // index 1, before anything else can fetch them.
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

CItemToTrack* CMOXLabelList::NewItemToTrack() { return new CMOXLabel(); }

CItemToTrackList* CMOXLabelList::NewItemToTrackList() const { return new CMOXLabelList(); }

CompareResult CMOXLabelList::CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const {
    auto* la = static_cast<const CMOXLabel*>(a);
    auto* lb = static_cast<const CMOXLabel*>(b);
    // A null sorts before any label, and two nulls are equal.
    if (la == nullptr || lb == nullptr)
        return la == lb ? kCompareEqual : (la == nullptr ? kCompareLess : kCompareGreater);
    switch (column) {
        case kColumnName:
            return CompareStrings(la->m_name, lb->m_name);
        case kColumnFirstAppliedBy:
            return CompareStrings(la->m_firstAppliedBy, lb->m_firstAppliedBy);
        case kColumnCreated:
            return CompareDates(la->m_created, lb->m_created, true);
        case kRecordIDColumn:
            return CompareULongIntegers(la->GetDBRecordID(), lb->GetDBRecordID());
        // An unknown column makes all labels tie, which leaves the order to the tie-break in
        // Compare.
        default:
            return kCompareEqual;
    }
}

bool CMOXLabelList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    return MOXWire::WriteEachItem(buffer, *this, &CMOXLabelList::FetchMOXLabelAt);
}

bool CMOXLabelList::WriteToReqBuffer(const CMOXLabelList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

// Old contents are gone even when the read fails, and labels read before a failure stay in the
// list.
bool CMOXLabelList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    uint32_t count = 0;
    if (!ReadListCount(buffer, count)) return false;
    // The count comes from the buffer, so it is bounded by the least size of a label before space
    // is reserved for it.
    const uint32_t n = MOXWire::BoundCount(buffer, count, MOXRecordCopy::MinMembersSize<CMOXLabel>());
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto label = std::make_unique<CMOXLabel>();
        if (!label->ReadMembersFromReqBuffer(buffer)) return false;
        // A repeated name is dropped and its label freed, without failing the read: "a", "b", "a"
        // gives two labels and true.
        if (FindMOXLabel(label->m_name) == nullptr) Insert(label.release());
    }
    // False when the bound cut the count, even though every label tried was read.
    return n == count;
}

// On true the list owns the label; on false, for a null or a name already present, it stays the
// caller's.
bool CMOXLabelList::AddMOXLabelToList(CMOXLabel* label, bool sorted) {
    if (label == nullptr || FindMOXLabel(label->m_name) != nullptr) return false;
    const uint32_t before = m_itemCount;
    if (sorted) {
        Insert(label);
    } else {
        void* p = label;
        InsertItemsAt(1, index_Last, &p);
    }
    // Both ways of adding are judged alike, by the count having grown by one.
    return m_itemCount == before + 1;
}

// A scan from the front, which needs no sort order and so also works after unsorted appends.
CMOXLabel* CMOXLabelList::FindMOXLabel(const CZQString& name) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXLabel* l = FetchMOXLabelAt(i);
        if (l != nullptr && CompareStrings(l->m_name, name) == kCompareEqual) return l;
    }
    return nullptr;
}

CMOXLabel* CMOXLabelList::FetchMOXLabelAt(uint32_t index) const {
    return static_cast<CMOXLabel*>(GetItemAt(index));
}

void CMOXLabelList::CopyFrom(const CMOXLabelList& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyWhole(other, *this);
}

void CMOXLabelList::MergeFrom(const CMOXLabelList& other, bool sort) {
    if (&other == this) return;
    for (uint32_t i = 1; i <= other.GetCount(); ++i) {
        const CMOXLabel* l = other.FetchMOXLabelAt(i);
        if (l == nullptr) continue;
        // The copy is released only once the list has taken it; one refused for its name is freed
        // here.
        std::unique_ptr<CMOXLabel> copy(l->Clone());
        if (AddMOXLabelToList(copy.get(), false)) copy.release();
    }
    // Copies were appended at the end, so one sort here replaces a sorted insert for each.
    if (sort) Sort();
}

// ---------------------------------------------------------------------------
// CMOXLabelListList

CMOXLabelListList::CMOXLabelListList() = default;
CMOXLabelListList::~CMOXLabelListList() { EmptyListAndDeleteContents(); }

// Takes ownership on true. Unlike labels, lists are not checked for duplicates, and adding one
// twice would delete it twice.
bool CMOXLabelListList::AddMOXLabelListToList(CMOXLabelList* list) {
    if (list == nullptr) return false;
    void* p = list;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

CMOXLabelList* CMOXLabelListList::FetchMOXLabelListAt(uint32_t index) const {
    void* p = nullptr;
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXLabelList*>(p);
}

void CMOXLabelListList::EmptyListAndDeleteContents() {
    // Deleting an inner list also deletes its labels, through its destructor.
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchMOXLabelListAt(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

bool CMOXLabelListList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i)
        ok = CMOXLabelList::WriteToReqBuffer(FetchMOXLabelListAt(i), buffer) && ok;
    return ok;
}

bool CMOXLabelListList::WriteToReqBuffer(const CMOXLabelListList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

bool CMOXLabelListList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    uint32_t count = 0;
    if (!ReadListCount(buffer, count)) return false;
    // The smallest list is its count.
    const uint32_t n = MOXWire::BoundCount(buffer, count, 4);
    for (uint32_t i = 0; i < n; ++i) {
        auto list = std::make_unique<CMOXLabelList>();
        // An absent inner list is an empty one, and the lists after it are
        // read; one cut short ends the read.
        const bool ok = SkipAbsentList(buffer) || list->ReadFromReqBuffer(buffer);
        // The list is added before the result is checked, so labels read from a list cut short are
        // kept.
        AddMOXLabelListToList(list.release());
        if (!ok) return false;
    }
    return n == count;
}
