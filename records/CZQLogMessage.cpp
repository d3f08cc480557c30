/*
 * Moves log entries to and from a request buffer and keeps them in lists that store plain pointers
 * in 1-based slots. One flag per list, m_ownsEntries, decides whether emptying also deletes the
 * entries. A filtered list borrows its entries from a source list, so these must stay alive for as
 * long as the filtered list uses them. Its order comes from Compare, which follows the current
 * sort kind and direction.
 */
#include "records/CZQLogMessage.h"

#include <memory>

#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

CZQLogMessage::CZQLogMessage() = default;
CZQLogMessage::~CZQLogMessage() = default;

// Field order and widths must stay in step with ReadMembersFromReqBuffer, since nothing on the
// wire names the fields.
bool CZQLogMessage::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_logDate;
    buffer += static_cast<short>(m_level);
    buffer += m_message;
    buffer += static_cast<int>(m_errorNumber);
    buffer += m_database;
    buffer += m_user;
    return true;
}

bool CZQLogMessage::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // Each read stands to the left of "&& ok", so later fields are still attempted after a failure
    // and ok only remembers it. Swapping the operands would skip those reads.
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_logDate) && ok;
    short level = 0;
    ok = buffer.GetDetail(&level) && ok;
    m_level = level;
    ok = buffer.GetDetail(m_message) && ok;
    int error = 0;
    ok = buffer.GetDetail(&error) && ok;
    m_errorNumber = error;
    ok = buffer.GetDetail(m_database) && ok;
    ok = buffer.GetDetail(m_user) && ok;
    return ok;
}

CZQLogMessage* CZQLogMessage::Clone() const {
    // The unique_ptr frees the copy if copying throws; release then hands it to the caller.
    auto copy = std::make_unique<CZQLogMessage>();
    MOXRecordCopy::CopyMembers(*this, *copy);
    return copy.release();
}

// ---------------------------------------------------------------------------

CZQLogMessageList::CZQLogMessageList() = default;

// The slots hold untyped pointers, so owned entries have to be deleted here, where their type is
// known.
CZQLogMessageList::~CZQLogMessageList() { EmptyListAndDeleteContents(); }

void CZQLogMessageList::EmptyListAndDeleteContents() {
    if (m_ownsEntries)
        for (uint32_t i = 1; i <= m_itemCount; ++i) delete static_cast<CZQLogMessage*>(At(i));
    // The arguments are the number of slots, then the first slot. Dropping the slots also keeps
    // deleted pointers from being reached again.
    RemoveItemsAt(m_itemCount, 1);
}

bool CZQLogMessageList::AddLogMessageToList(CZQLogMessage* entry) {
    // The slot stores the pointer itself, so its address is what gets passed. The entry lands at
    // the end whatever the sort order; only a later Sort puts it in place.
    void* p = entry;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

CZQLogMessage* CZQLogMessageList::FetchLogMessageAt(uint32_t index) const {
    if (index < 1 || index > m_itemCount) return nullptr;
    return static_cast<CZQLogMessage*>(At(index));
}

CZQLogMessage* CZQLogMessageList::TakeLogMessageAt(uint32_t index) {
    CZQLogMessage* entry = FetchLogMessageAt(index);
    if (entry != nullptr) {
        // The slot is overwritten, not removed, so the other entries keep their indexes and
        // emptying the list no longer deletes the one taken out.
        void* none = nullptr;
        SetItemAt(index, &none);
    }
    return entry;
}

bool CZQLogMessageList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    // The count includes null slots, so each of them must still put an entry on the wire or the
    // reader would run out of step.
    buffer += static_cast<int>(m_itemCount);
    return MOXWire::WriteEachItem(buffer, *this, &CZQLogMessageList::FetchLogMessageAt);
}

bool CZQLogMessageList::WriteToReqBuffer(const CZQLogMessageList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

bool CZQLogMessageList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // -1 marks an absent list and gives false, while 0 is a present but empty list and gives true.
    // Other negative counts are treated like 0.
    if (count == -1) return false;
    if (count <= 0) return true;
    uint32_t n = static_cast<uint32_t>(count);
    EnsureSpaceForAdditionalItems(MOXWire::BoundCount(buffer, n, CZQLogMessage::kMinWireSize));
    uint32_t added = 0;
    bool ok = MOXWire::ReadItemsUntilExhausted<CZQLogMessage>(
        buffer, n, [this, &added](std::unique_ptr<CZQLogMessage> entry) {
            // The unique_ptr lets go only after the insert succeeded; an entry that could not be
            // added is freed here instead of leaking.
            if (AddLogMessageToList(entry.get())) {
                entry.release();
                ++added;
            }
        });
    // Entries already added stay in the list even when the result is false.
    return ok && added == n;
}

// ---------------------------------------------------------------------------

CZQLogMessageFilteredList::CZQLogMessageFilteredList() = default;
CZQLogMessageFilteredList::~CZQLogMessageFilteredList() = default;

CompareResult CZQLogMessageFilteredList::Compare(void* a, void* b) const {
    const CZQLogMessage* left = static_cast<const CZQLogMessage*>(a);
    const CZQLogMessage* right = static_cast<const CZQLogMessage*>(b);
    CompareResult r = kCompareEqual;
    if (left == nullptr || right == nullptr) {
        // A null slot sorts before an entry when ascending and, through the inversion at the end,
        // after it when descending.
        r = left == right ? kCompareLess : (left == nullptr ? kCompareLess : kCompareGreater);
    } else {
        switch (m_sortKind) {
            case kSortDate:
                r = CompareDates(left->m_logDate, right->m_logDate, true);
                break;
            case kSortLevel:
                r = CompareLongIntegers(left->m_level, right->m_level);
                break;
            case kSortErrorNumber:
                r = CompareLongIntegers(left->m_errorNumber, right->m_errorNumber);
                break;
            case kSortMessage:
                r = CompareStrings(left->m_message, right->m_message);
                break;
            case kSortDatabase:
                r = CompareStrings(left->m_database, right->m_database);
                break;
            case kSortUser:
                r = CompareStrings(left->m_user, right->m_user);
                break;
            default:
                break;
        }
        // Ties, and lists without a sort kind, fall back to the record id. For two entries of
        // equal level with ids 7 and 9, 7 comes first when ascending and 9 when descending.
        if (r == kCompareEqual)
            r = left->GetDBRecordID() > right->GetDBRecordID() ? kCompareGreater : kCompareLess;
    }
    return m_ascending ? r : OppositeCompareResult(r);
}

bool CZQLogMessageFilteredList::PassesLevelFilter(int16_t entryLevel, int16_t level, LogFilterType filter) {
    // Smaller numbers are more severe: for level 3, kFilterAndMoreSevere passes 1 to 3 and
    // kFilterAndLessSevere passes 3 and up. Any other filter value demands an exact match.
    switch (filter) {
        case kFilterAndMoreSevere:
            return entryLevel <= level;
        case kFilterAndLessSevere:
            return entryLevel >= level;
        default:
            return entryLevel == level;
    }
}

void CZQLogMessageFilteredList::CopyListUsingLevelFilter(const CZQLogMessageList* source, int16_t level,
                                                         LogFilterType filter) {
    // This must run before the flag is cleared: the old flag still decides whether the present
    // entries are deleted, and clearing it first would leak owned ones.
    EmptyListAndDeleteContents();
    m_ownsEntries = false;
    // Passing the list itself as source leaves it empty, as its entries are already gone by now.
    if (source != nullptr && source != this) {
        for (uint32_t i = 1; i <= source->GetCount(); ++i) {
            CZQLogMessage* entry = source->FetchLogMessageAt(i);
            if (entry != nullptr && PassesLevelFilter(entry->m_level, level, filter))
                AddLogMessageToList(entry);
        }
    }
    if (m_sortKind != kSortNone) Sort();
}

void CZQLogMessageFilteredList::ResortList() {
    if (m_sortKind != kSortNone) Sort();
}

// A new kind needs a full sort, except kSortNone, which leaves the entries where they are. If only
// the direction changes, mirroring is enough, provided the list is already in order; entries
// appended since the last sort are merely mirrored with the rest.
void CZQLogMessageFilteredList::SetSortOrder(LogSortType kind, bool ascending) {
    if (kind != m_sortKind) {
        m_sortKind = kind;
        m_ascending = ascending;
        if (kind != kSortNone) Sort();
    } else if (ascending != m_ascending) {
        m_ascending = ascending;
        ReverseOrder();
    }
}

void CZQLogMessageFilteredList::ReverseOrder() {
    const uint32_t n = m_itemCount;
    // For n = 5 this swaps 1 with 5 and 2 with 4; the middle entry stays.
    for (uint32_t i = 1; i <= n / 2; ++i) SwapItems(i, n + 1 - i);
}
