/*
 * Stores per-field restrictions and answers whether a field is hidden, read-only or editable for a
 * table, mode and subtype. General entries sit in one pointer list, and each subtype record holds
 * a list of its own that replaces the general one for its table. Setters map event tables to their
 * main table, choose the general list or a subtype record, and drop an entry when its restriction
 * becomes 0. The yes/no queries map the table in the same way and then go through
 * GetFieldRestrictionFor, so both sides must agree on the mapping and on which fields ignore
 * subtypes. Reading and writing use the same field order, and an absent list is treated as an
 * empty one.
 */
#include "foundation/records/CFieldSecurity.h"

#include <algorithm>

#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Positions start at 1. A null list gives null, so callers can pass a list that was never created.
CFieldSecurity* EntryAt(const LList* list, uint32_t index) {
    return list != nullptr ? ZQPtrAt<CFieldSecurity>(*list, index) : nullptr;
}

// The list holds bare pointers, so the entries are deleted before the list. The pointer is taken
// by reference and reset to null, which makes a second call do nothing. Counting down to 1 ends
// cleanly with an unsigned index because position 0 is not used.
void DestroyEntries(LList*& list) {
    if (list == nullptr) return;
    for (uint32_t i = list->GetCount(); i >= 1; --i) delete EntryAt(list, i);
    delete list;
    list = nullptr;
}

// Index of the entry for (table, composite, mode), searched from the end; 0 if none.
uint32_t FindEntry(const LList* list, uint32_t table, int32_t composite, int16_t mode) {
    if (list == nullptr) return 0;
    // If two entries share a key, the later one wins: with matches at positions 2 and 5 the result
    // is 5. Null slots are skipped, so a non-zero result always points at a real entry.
    for (uint32_t i = list->GetCount(); i >= 1; --i) {
        const CFieldSecurity* e = EntryAt(list, i);
        if (e != nullptr && e->m_tableID == table && e->m_composite == composite && e->m_mode == mode) return i;
    }
    return 0;
}

// A restriction of 0 is never added here; it means "no entry", the same value lookups give when
// nothing is found. Setting 0 therefore removes an existing entry, and the list is created only
// once there is something to put in it.
void SetInList(LList*& list, uint32_t table, int32_t composite, int16_t mode, int16_t restriction) {
    uint32_t at = FindEntry(list, table, composite, mode);
    if (at != 0) {
        CFieldSecurity* e = EntryAt(list, at);
        if (restriction != 0) {
            e->m_restriction = restriction;
        } else {
            // Unlink before deleting, so the list does not keep a pointer to a freed entry.
            list->RemoveItemsAt(1, at);
            delete e;
        }
        return;
    }
    if (restriction == 0) return;
    if (list == nullptr) list = new LList();
    ZQAppendPtr(*list, new CFieldSecurity(table, composite, mode, restriction));
}

// Null slots are written as a single 0 byte so that positions survive the round trip. A list of
// one entry and one null slot writes count 2, byte 1, the entry's four fields, then byte 0.
void WriteEntries(const LList* list, CZQReqBuffer& buffer) {
    int count = list != nullptr ? static_cast<int>(list->GetCount()) : 0;
    buffer += count;
    for (int i = 1; i <= count; ++i) {
        const CFieldSecurity* e = EntryAt(list, static_cast<uint32_t>(i));
        if (e == nullptr) {
            buffer += static_cast<unsigned char>(0);
        } else {
            buffer += static_cast<unsigned char>(1);
            e->WriteToReqBuffer(buffer);
        }
    }
}

// Appends the slots read; creates the list for a non-zero count.
bool ReadEntries(LList*& list, CZQReqBuffer& buffer) {
    int count = 0;
    buffer.GetDetail(&count);
    if (count == 0) return true;
    // Each slot takes at least its presence byte, hence the 1. Checking before space is reserved
    // keeps a negative or oversized count from driving a huge allocation.
    if (count < 0 || !ZQCountFits(static_cast<uint32_t>(count), 1, buffer)) return false;
    if (list == nullptr) list = new LList();
    list->EnsureSpaceForAdditionalItems(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        unsigned char present = 0;
        if (!buffer.GetDetail(&present)) break;
        CFieldSecurity* e = nullptr;
        if (present == 1) {
            e = new CFieldSecurity();
            e->ReadFromReqBuffer(buffer);
        }
        // A slot marked absent is appended as null, so code that walks these lists has to check
        // each pointer.
        ZQAppendPtr(*list, e);
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// CFieldSecurity

CFieldSecurity::~CFieldSecurity() = default;

// The casts pick the operator overload and with it the type put in the buffer. ReadFromReqBuffer
// has to fetch the same types in the same order.
bool CFieldSecurity::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_tableID;
    buffer += static_cast<int>(m_composite);
    buffer += static_cast<short>(m_mode);
    buffer += static_cast<short>(m_restriction);
    return true;
}

bool CFieldSecurity::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(&m_tableID);
    // Read through a local int because the writer stored an int; the member keeps its own type.
    int composite = 0;
    buffer.GetDetail(&composite);
    m_composite = composite;
    short s = 0;
    buffer.GetDetail(&s);
    m_mode = s;
    // Reset so the mode just read cannot carry over into m_restriction if the next read stores
    // nothing.
    s = 0;
    buffer.GetDetail(&s);
    m_restriction = s;
    return true;
}

// ---------------------------------------------------------------------------
// CSubtypeFieldSecurity

CSubtypeFieldSecurity::CSubtypeFieldSecurity() : m_tableID(0xFFFFFFFFu), m_subtypeID(0), m_entries(new LList()) {}

// Starts with an empty list rather than null, though SetFieldSecurityList can later set it to
// null.
CSubtypeFieldSecurity::CSubtypeFieldSecurity(uint32_t tableID, uint32_t subtypeID)
    : m_tableID(tableID), m_subtypeID(subtypeID), m_entries(new LList()) {}

CSubtypeFieldSecurity::~CSubtypeFieldSecurity() {
    DestroyEntries(m_entries);
}

CFieldSecurity* CSubtypeFieldSecurity::GetEntryAt(uint32_t index) const {
    return EntryAt(m_entries, index);
}

// Base members come first, then the table, the subtype and the entries; ReadMembersFromReqBuffer
// follows this order.
bool CSubtypeFieldSecurity::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_tableID;
    buffer += m_subtypeID;
    WriteEntries(m_entries, buffer);
    return true;
}

bool CSubtypeFieldSecurity::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    buffer.GetDetail(&m_tableID);
    buffer.GetDetail(&m_subtypeID);
    // False here means the entry count was negative or too large for the buffer; the members read
    // before it keep their new values.
    return ReadEntries(m_entries, buffer);
}

// Takes ownership of the list and its entries. Passing the current list is a no-op, since
// otherwise it would be destroyed and then stored. Null is accepted: lookups find nothing and the
// next non-zero setting creates a new list.
void CSubtypeFieldSecurity::SetFieldSecurityList(LList* list) {
    if (list == m_entries) return;
    DestroyEntries(m_entries);
    m_entries = list;
}

// The table is stored as given, so callers map event tables first, as
// CFieldSecurityList::SetFieldSecurity does.
void CSubtypeFieldSecurity::SetFieldSecurity(uint32_t table, int32_t composite, int16_t mode, int16_t restriction) {
    if (table == 0) return;
    SetInList(m_entries, table, composite, mode, restriction);
}

// ---------------------------------------------------------------------------
// CSubtypeFieldSecurityList

CSubtypeFieldSecurityList::CSubtypeFieldSecurityList() = default;
CSubtypeFieldSecurityList::~CSubtypeFieldSecurityList() = default;

// Orders by table, then by subtype within a table: (10, 7) against (11, 1) is decided by the
// tables alone, (10, 7) against (10, 5) by the subtypes. A null on either side compares equal.
CompareResult CSubtypeFieldSecurityList::Compare(void* a, void* b) const {
    const auto* x = static_cast<const CSubtypeFieldSecurity*>(a);
    const auto* y = static_cast<const CSubtypeFieldSecurity*>(b);
    if (x == nullptr || y == nullptr) return kCompareEqual;
    CompareResult r = CompareULongIntegers(x->m_tableID, y->m_tableID);
    return r != kCompareEqual ? r : CompareULongIntegers(x->m_subtypeID, y->m_subtypeID);
}

void CSubtypeFieldSecurityList::Sort() {
    USortedList::Sort();
}

// The record starts with table 0xFFFFFFFF and subtype 0 until its members are read or assigned.
CItemWithDBRecordId* CSubtypeFieldSecurityList::CreateNewItem() {
    return new CSubtypeFieldSecurity();
}

// Uses the record only for its table and subtype and removes the first match that is both new and
// marked for deletion. The match may be the record passed in, so with destroy set the caller must
// not touch that pointer afterwards.
void CSubtypeFieldSecurityList::RemoveNewSubtypeFieldSecurityItem(const CSubtypeFieldSecurity* record,
                                                                  bool destroy) {
    if (record == nullptr) return;
    const uint32_t table = record->m_tableID;
    const uint32_t subtype = record->m_subtypeID;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CSubtypeFieldSecurity* s = GetAt(i);
        if (s == nullptr || !s->IsNewDBRecordID() || !s->IsMarkedForDeletion() || s->m_tableID != table ||
            s->m_subtypeID != subtype)
            continue;
        RemoveItemsAt(1, i);
        if (destroy) delete s;
        return;
    }
}

// Gives live records the new-record id, while records marked for deletion keep theirs. The sort
// order is unaffected because Compare does not look at record ids.
void CSubtypeFieldSecurityList::InvalidateRecordIDForDuplicate() {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CSubtypeFieldSecurity* s = GetAt(i);
        if (s != nullptr && !s->IsMarkedForDeletion()) s->SetDBRecordID(CItemWithDBRecordId::kNewRecordID);
    }
}

// Drops records marked for deletion unless the other list holds the very same object; equal keys
// in a different object do not count. With a null other list, all marked records go. Walking
// backwards keeps the unvisited positions valid after a removal.
void CSubtypeFieldSecurityList::SynchronizeDeletesWithList(const CSubtypeFieldSecurityList* other) {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        CSubtypeFieldSecurity* s = GetAt(i);
        if (s == nullptr || !s->IsMarkedForDeletion()) continue;
        bool held = false;
        if (other != nullptr)
            for (uint32_t j = 1; j <= other->GetCount() && !held; ++j) held = other->GetAt(j) == s;
        if (held) continue;
        RemoveItemsAt(1, i);
        // Without ownership the record is only unlinked, and freeing it is left to its owner.
        if (m_ownsRecords) delete s;
    }
}

// ---------------------------------------------------------------------------
// CFieldSecurityList

CFieldSecurityList::CFieldSecurityList() : m_subtypes(new CSubtypeFieldSecurityList()) {}

// The subtype list starts as null, the same state ClearList leaves for CopyFromList before it
// calls the same helper.
CFieldSecurityList::CFieldSecurityList(const CFieldSecurityList& other) : m_subtypes(nullptr) {
    TCloneInto(other, *this);
}

CFieldSecurityList::~CFieldSecurityList() {
    ClearList();
}

CFieldSecurityList* CFieldSecurityList::Clone() const {
    return TClone(*this);
}

void CFieldSecurityList::CopyFromList(const CFieldSecurityList* other) {
    // Needed before ClearList, which would otherwise destroy the source itself. A null source
    // simply leaves this list cleared.
    if (other == this) return;
    ClearList();
    if (other != nullptr) TCloneInto(*other, *this);
}

// Leaves both pointers null. The other methods treat that as empty and create the lists again when
// needed.
void CFieldSecurityList::ClearList() {
    DestroyEntries(m_general);
    delete m_subtypes;  // the list deletes its records
    m_subtypes = nullptr;
}

// Counts general slots only, null ones included; subtype entries are not part of it.
uint32_t CFieldSecurityList::GetCount() const {
    return m_general != nullptr ? m_general->GetCount() : 0;
}

CFieldSecurity* CFieldSecurityList::GetFieldSecurityByIndex(uint32_t index) const {
    return EntryAt(m_general, index);
}

// Replaces everything, subtype records too, with copies of the given entries, leaving out null
// slots. The source must not be this object's own general list, because that is freed before
// copying starts.
void CFieldSecurityList::CopyFromFieldRestrictionList(const LList& entries) {
    ClearList();
    m_general = new LList();
    for (uint32_t i = 1; i <= entries.GetCount(); ++i) {
        const CFieldSecurity* e = ZQPtrAt<CFieldSecurity>(entries, i);
        if (e != nullptr) ZQAppendPtr(*m_general, new CFieldSecurity(*e));
    }
}

void CFieldSecurityList::CreateRestrictionsListIfNotExist() {
    if (m_general == nullptr) m_general = new LList();
}

// Restrictions are kept under the main table, so an event table shares its settings: "cevt" is
// looked up as "tstc". Other codes pass through, including the five results, so mapping twice
// gives the same answer.
uint32_t CFieldSecurityList::MapEventTableIDToMainTableIDIfNeeded(uint32_t table) {
    if (table == ZQFourCC("cevt")) return ZQFourCC("tstc");
    if (table == ZQFourCC("devt")) return ZQFourCC("dfct");
    if (table == ZQFourCC("rdvt")) return ZQFourCC("rdmt");
    if (table == ZQFourCC("revt")) return ZQFourCC("tstr");
    if (table == ZQFourCC("rqvt")) return ZQFourCC("rqmt");
    return table;
}

// Looks the table up as given, so event tables must be mapped beforehand. leastRestrictive matters
// only for kAllSubtypes; for one subtype there is a single answer.
int16_t CFieldSecurityList::GetFieldRestrictionFor(uint32_t table, uint32_t composite, int16_t mode,
                                                   uint32_t subtype, bool leastRestrictive) const {
    const int32_t comp = static_cast<int32_t>(composite);
    const uint32_t owner = composite >> 16;
    // The high 16 bits of the composite decide whether subtypes apply. 0x00050003 has owner 5, so
    // the general list answers whatever the subtype; 0x03EA0001 has owner 1002, so the subtype
    // counts, as it does for owner 0. SetFieldSecurity uses the same range, and changing one
    // without the other would store settings where lookups do not go.
    const uint32_t effective = (owner >= 1 && owner <= 1001) ? 0 : subtype;
    uint32_t at = FindEntry(m_general, table, comp, mode);
    const int16_t general = at != 0 ? EntryAt(m_general, at)->m_restriction : 0;
    if (effective == 0) return general;

    if (effective == kAllSubtypes) {
        // Combines the general value with those of the subtype records, a lower number being less
        // restrictive. With general 2 and a record holding 1, least restrictive gives 1; asking
        // for the most restrictive gives 2.
        int16_t r = leastRestrictive ? std::min<int16_t>(general, 2) : std::max<int16_t>(general, 0);
        if (m_subtypes == nullptr) return general;
        for (uint32_t i = 1; i <= m_subtypes->GetCount(); ++i) {
            const CSubtypeFieldSecurity* s = m_subtypes->GetAt(i);
            if (s == nullptr || s->IsMarkedForDeletion() || s->m_tableID != table || s->GetEntries() == nullptr)
                continue;
            bool hasEntry = false;
            for (uint32_t k = 1; k <= s->GetEntryCount(); ++k) {
                const CFieldSecurity* e = s->GetEntryAt(k);
                if (e == nullptr || e->m_tableID != table || e->m_composite != comp || e->m_mode != mode) continue;
                hasEntry = true;
                r = leastRestrictive ? std::min(r, e->m_restriction) : std::max(r, e->m_restriction);
            }
            // A record without an entry for this field means 0 for its subtype, so the least
            // restrictive result cannot stay above 0. The most restrictive result needs no such
            // step, since 0 would not raise it.
            if (leastRestrictive && !hasEntry && r > 0) r = 0;
        }
        return r;
    }

    if (m_subtypes != nullptr) {
        for (uint32_t i = m_subtypes->GetCount(); i >= 1; --i) {
            const CSubtypeFieldSecurity* s = m_subtypes->GetAt(i);
            if (s == nullptr || s->IsMarkedForDeletion() || s->m_tableID != table || s->m_subtypeID != effective)
                continue;
            uint32_t k = FindEntry(s->GetEntries(), table, comp, mode);
            // An existing record replaces the general list completely. If the general value is 2
            // and the record has no entry for the field, the answer is 0; the general 2 applies
            // only when the subtype has no live record.
            return k != 0 ? s->GetEntryAt(k)->m_restriction : 0;
        }
    }
    return general;
}

// Maps the table and asks for the least restrictive value, so with kAllSubtypes a field matches
// only if the loosest setting found equals the given value.
bool CFieldSecurityList::RestrictionIs(uint32_t table, uint32_t composite, int16_t mode, uint32_t subtype,
                                       int16_t value) const {
    return GetFieldRestrictionFor(MapEventTableIDToMainTableIDIfNeeded(table), composite, mode, subtype, true) ==
           value;
}

bool CFieldSecurityList::IsFieldHiddenForAdd(uint32_t table, uint32_t composite, uint32_t subtype) const {
    return RestrictionIs(table, composite, CFieldSecurity::kAdd, subtype, CFieldSecurity::kHidden);
}

bool CFieldSecurityList::IsFieldHiddenForViewEdit(uint32_t table, uint32_t composite, uint32_t subtype) const {
    return RestrictionIs(table, composite, CFieldSecurity::kViewEdit, subtype, CFieldSecurity::kHidden);
}

// Both modes must match. A field hidden for add but read-only for view/edit gives false here and
// also in the read-only and editable counterparts.
bool CFieldSecurityList::IsFieldHiddenForAddAndViewEdit(uint32_t table, uint32_t composite, uint32_t subtype) const {
    return IsFieldHiddenForAdd(table, composite, subtype) && IsFieldHiddenForViewEdit(table, composite, subtype);
}

bool CFieldSecurityList::IsFieldEditableForAdd(uint32_t table, uint32_t composite, uint32_t subtype) const {
    return RestrictionIs(table, composite, CFieldSecurity::kAdd, subtype, CFieldSecurity::kEditable);
}

bool CFieldSecurityList::IsFieldEditableForViewEdit(uint32_t table, uint32_t composite, uint32_t subtype) const {
    return RestrictionIs(table, composite, CFieldSecurity::kViewEdit, subtype, CFieldSecurity::kEditable);
}

bool CFieldSecurityList::IsFieldEditableForAddAndViewEdit(uint32_t table, uint32_t composite,
                                                          uint32_t subtype) const {
    return IsFieldEditableForAdd(table, composite, subtype) && IsFieldEditableForViewEdit(table, composite, subtype);
}

bool CFieldSecurityList::IsFieldReadOnlyForAdd(uint32_t table, uint32_t composite, uint32_t subtype) const {
    return RestrictionIs(table, composite, CFieldSecurity::kAdd, subtype, CFieldSecurity::kReadOnly);
}

bool CFieldSecurityList::IsFieldReadOnlyForViewEdit(uint32_t table, uint32_t composite, uint32_t subtype) const {
    return RestrictionIs(table, composite, CFieldSecurity::kViewEdit, subtype, CFieldSecurity::kReadOnly);
}

bool CFieldSecurityList::IsFieldReadOnlyForAddAndViewEdit(uint32_t table, uint32_t composite,
                                                          uint32_t subtype) const {
    return IsFieldReadOnlyForAdd(table, composite, subtype) && IsFieldReadOnlyForViewEdit(table, composite, subtype);
}

// Negative selects the add check, positive the view/edit check, and 0 requires both. View modes 0
// and 3 give -1, 1 and 2 give 1, and any other number gives 0.
int CFieldSecurityList::ModeKind(int viewMode) const {
    if (viewMode == 0 || viewMode == 3) return -1;
    if (viewMode == 1 || viewMode == 2) return 1;
    return 0;
}

// Because an unlisted view mode needs both checks to hold, the hidden, editable and read-only
// answers can all be false for the same field.
bool CFieldSecurityList::IsFieldHiddenForMode(uint32_t table, uint32_t composite, int viewMode,
                                              uint32_t subtype) const {
    int k = ModeKind(viewMode);
    if (k < 0) return IsFieldHiddenForAdd(table, composite, subtype);
    if (k > 0) return IsFieldHiddenForViewEdit(table, composite, subtype);
    return IsFieldHiddenForAddAndViewEdit(table, composite, subtype);
}

bool CFieldSecurityList::IsFieldEditableForMode(uint32_t table, uint32_t composite, int viewMode,
                                                uint32_t subtype) const {
    int k = ModeKind(viewMode);
    if (k < 0) return IsFieldEditableForAdd(table, composite, subtype);
    if (k > 0) return IsFieldEditableForViewEdit(table, composite, subtype);
    return IsFieldEditableForAddAndViewEdit(table, composite, subtype);
}

bool CFieldSecurityList::IsFieldReadOnlyForMode(uint32_t table, uint32_t composite, int viewMode,
                                                uint32_t subtype) const {
    int k = ModeKind(viewMode);
    if (k < 0) return IsFieldReadOnlyForAdd(table, composite, subtype);
    if (k > 0) return IsFieldReadOnlyForViewEdit(table, composite, subtype);
    return IsFieldReadOnlyForAddAndViewEdit(table, composite, subtype);
}

// Tests view/edit across all subtypes, so one live subtype record with a looser setting is enough
// to keep the field visible. Composites with owner 1 to 1001 are judged by the general list alone.
bool CFieldSecurityList::IsFieldVisibleInReports(uint32_t table, uint32_t composite) const {
    return !RestrictionIs(table, composite, CFieldSecurity::kViewEdit, kAllSubtypes, CFieldSecurity::kHidden);
}

// The array must hold uint32_t composites, since each item is fetched into one. An empty array
// gives false.
bool CFieldSecurityList::IsAnyFieldHiddenForViewEdit(uint32_t table, const LArray& composites,
                                                     uint32_t subtype) const {
    for (uint32_t i = 1; i <= composites.GetCount(); ++i) {
        uint32_t c = 0;
        composites.FetchItemAt(i, &c);
        if (IsFieldHiddenForViewEdit(table, c, subtype)) return true;
    }
    return false;
}

bool CFieldSecurityList::IsAnyFieldHiddenForMode(uint32_t table, const LArray& composites, int viewMode,
                                                 uint32_t subtype, const uint32_t* owner) const {
    for (uint32_t i = 1; i <= composites.GetCount(); ++i) {
        uint32_t c = 0;
        composites.FetchItemAt(i, &c);
        // A null owner checks all composites. With *owner equal to 5, 0x00050003 is checked and
        // 0x00060001 is passed over.
        if (owner != nullptr && (c >> 16) != *owner) continue;
        if (IsFieldHiddenForMode(table, c, viewMode, subtype)) return true;
    }
    return false;
}

// Takes a plain array counted from 0 and passes the table on unmapped, unlike the two array checks
// above, so event tables have to be mapped by the caller.
bool CFieldSecurityList::IsAnyFieldHidden(const uint32_t* composites, int count, uint32_t table, uint32_t subtype,
                                          int16_t mode, bool leastRestrictive) const {
    if (composites == nullptr || count <= 0) return false;
    for (int i = 0; i < count; ++i)
        if (GetFieldRestrictionFor(table, composites[i], mode, subtype, leastRestrictive) == CFieldSecurity::kHidden)
            return true;
    return false;
}

void CFieldSecurityList::SetFieldSecurity(uint32_t table, uint32_t composite, int16_t mode, int16_t restriction,
                                          uint32_t subtype) {
    // kAllSubtypes is a value for queries and names no record to store into; table 0 is refused as
    // well.
    if (table == 0 || subtype == kAllSubtypes) return;
    // Mapped before storing because RestrictionIs maps before looking up; an entry kept under an
    // event table would not be found by it.
    table = MapEventTableIDToMainTableIDIfNeeded(table);
    const int32_t comp = static_cast<int32_t>(composite);
    const uint32_t owner = composite >> 16;
    if (subtype == 0 || (owner >= 1 && owner <= 1001)) {
        SetInList(m_general, table, comp, mode, restriction);
        return;
    }
    CSubtypeFieldSecurity* target = nullptr;
    if (m_subtypes != nullptr) {
        for (uint32_t i = m_subtypes->GetCount(); i >= 1 && target == nullptr; --i) {
            CSubtypeFieldSecurity* s = m_subtypes->GetAt(i);
            if (s != nullptr && s->m_tableID == table && s->m_subtypeID == subtype) target = s;
        }
    }
    if (target == nullptr) {
        // There is nothing to clear, and creating an empty record would switch the subtype from
        // the general value to 0.
        if (restriction == 0) return;
        if (m_subtypes == nullptr) m_subtypes = new CSubtypeFieldSecurityList();
        // The keys are set by the constructor before Insert, since the sorted list compares
        // records by table and subtype.
        target = new CSubtypeFieldSecurity(table, subtype);
        m_subtypes->Insert(target);
    }
    target->SetFieldSecurity(table, comp, mode, restriction);
}

// Gives a subtype its own settings, starting from the general ones. A live record has its entries
// replaced by fresh copies, while one marked for deletion is only revived and keeps the entries it
// had.
void CFieldSecurityList::CreateSubtype(uint32_t table, uint32_t subtype) {
    CSubtypeFieldSecurity* s = GetSubtypeFieldSecurity(table, subtype, false);
    if (s == nullptr) {
        if (m_subtypes == nullptr) m_subtypes = new CSubtypeFieldSecurityList();
        s = new CSubtypeFieldSecurity(table, subtype);
        m_subtypes->Insert(s);
    } else if (s->IsMarkedForDeletion()) {
        s->SetMarkedForDeletion(false);
        return;
    }
    auto* entries = new LList();
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CFieldSecurity* e = GetFieldSecurityByIndex(i);
        // Entries are copied because the record will own and delete them. If two of three general
        // entries belong to this table, the record gets those two.
        if (e != nullptr && e->m_tableID == table) ZQAppendPtr(*entries, new CFieldSecurity(*e));
    }
    s->SetFieldSecurityList(entries);
}

// A record with a stored id stays in the list with its mark, while a new one is removed and freed
// at once.
void CFieldSecurityList::DeleteSubtype(uint32_t table, uint32_t subtype) {
    CSubtypeFieldSecurity* s = GetSubtypeFieldSecurity(table, subtype, true);
    if (s == nullptr) return;
    // The mark has to come first, because RemoveNewSubtypeFieldSecurityItem passes over records
    // that are not marked.
    s->SetMarkedForDeletion(true);
    if (s->IsNewDBRecordID()) m_subtypes->RemoveNewSubtypeFieldSecurityItem(s, true);
}

// Removes and frees the matching records outright, duplicates and marked ones included, so no
// deletion mark remains. Returns whether anything was removed.
bool CFieldSecurityList::DeleteSubtypeFieldSecurityForSubtype(uint32_t table, uint32_t subtype) {
    if (m_subtypes == nullptr) return false;
    bool removed = false;
    for (uint32_t i = m_subtypes->GetCount(); i >= 1; --i) {
        CSubtypeFieldSecurity* s = m_subtypes->GetAt(i);
        if (s == nullptr || s->m_tableID != table || s->m_subtypeID != subtype) continue;
        m_subtypes->RemoveItemsAt(1, i);
        delete s;
        removed = true;
    }
    return removed;
}

// Subtype 0 stands for the general settings and always counts as in use; otherwise a live record
// is required.
bool CFieldSecurityList::IsSubtypeInUse(uint32_t table, uint32_t subtype) const {
    return subtype == 0 || GetSubtypeFieldSecurity(table, subtype, true) != nullptr;
}

// Returns the first match or null. Pass skipDeleted as false to find a marked record as well, as
// CreateSubtype does to revive one. The list keeps ownership of the result.
CSubtypeFieldSecurity* CFieldSecurityList::GetSubtypeFieldSecurity(uint32_t table, uint32_t subtype,
                                                                   bool skipDeleted) const {
    if (m_subtypes == nullptr) return nullptr;
    for (uint32_t i = 1; i <= m_subtypes->GetCount(); ++i) {
        CSubtypeFieldSecurity* s = m_subtypes->GetAt(i);
        if (s == nullptr || s->m_tableID != table || s->m_subtypeID != subtype) continue;
        if (skipDeleted && s->IsMarkedForDeletion()) continue;
        return s;
    }
    return nullptr;
}

// With generalOnly the output ends after the general entries, whereas ReadFromReqBuffer goes on to
// read a subtype part. In a full write, a missing subtype list is written as an int 0 so that part
// is still present.
bool CFieldSecurityList::WriteToReqBuffer(CZQReqBuffer& buffer, bool generalOnly) const {
    WriteEntries(m_general, buffer);
    if (generalOnly) return true;
    if (m_subtypes != nullptr)
        m_subtypes->WriteToReqBuffer(buffer);
    else
        buffer += static_cast<int>(0);
    return true;
}

bool CFieldSecurityList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    ReadEntries(m_general, buffer);
    // ClearList leaves this null, and the subtype part needs a list to be read into.
    if (m_subtypes == nullptr) m_subtypes = new CSubtypeFieldSecurityList();
    m_subtypes->ReadFromReqBuffer(buffer);
    return true;
}
