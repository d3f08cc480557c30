/*
 * Describes how a value chosen in a parent field limits the values of a child field, and answers
 * questions about the resulting field hierarchy. A relation links two fields and owns rules, each
 * of which lists child values for one parent value; the relation list searches these links, climbs
 * them to a root and builds sub-lists that either borrow or copy records. Reading and writing
 * follow the same nesting: list, relation, rule. Separately, a sorted map groups unique 32-bit
 * values under 32-bit keys, with both levels kept in ascending order so that they can be searched
 * by lower bound.
 */
#include "foundation/records/CRelationalFieldRecord.h"

#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// The preset 0 is what comes back when the fetch stores nothing, so 0 alone does not prove that an
// item exists.
uint32_t U32At(const LArray& list, uint32_t index) {
    uint32_t v = 0;
    list.FetchItemAt(index, &v);
    return v;
}

// 1-based position of value in an ascending list of u32, or where it belongs
// (found says which).
uint32_t LowerBound(const LArray& list, uint32_t value, bool& found) {
    // With {10, 20, 30}, 20 gives position 2 and found; 25 gives 3, not found; 40 gives 4, one
    // past the end, which is why the range is tested before the item is read.
    uint32_t lo = ZQLowerBound(list.GetCount(), [&](uint32_t i) { return U32At(list, i) < value; });
    found = lo <= list.GetCount() && U32At(list, lo) == value;
    return lo;
}

// Scans the whole list because it is in order of first appearance, not sorted.
void AddUniqueU32(LList& list, uint32_t value) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        if (U32At(list, i) == value) return;
    list.InsertItemsAt(1, LArray::index_Last, &value);
}

}  // namespace

// ---------------------------------------------------------------------------

CParentChildRule::CParentChildRule() : LList(4, 0) {}
// The rule is itself the list of child IDs, stored as 4-byte items.
CParentChildRule::CParentChildRule(uint32_t parentRecordID, int32_t kind)
    : LList(4, 0), m_parentRecordID(parentRecordID), m_kind(kind) {}

void CParentChildRule::AddChildRecordID(uint32_t id) { InsertItemsAt(1, index_Last, &id); }

uint32_t CParentChildRule::GetChildRecordIDAt(uint32_t index) const { return U32At(*this, index); }

// The kind decides what being listed means. With children {4, 7}, child 7 passes under
// kOnlyAllowed and fails under kNotAllowed. An empty list therefore refuses every child in the
// first case and accepts every child in the second; a kind that is neither refuses all.
bool CParentChildRule::IsChildRecordIDValid(uint32_t childID) const {
    bool listed = false;
    for (uint32_t i = 1; i <= GetCount() && !listed; ++i) listed = U32At(*this, i) == childID;
    if (m_kind == kOnlyAllowed) return listed;
    if (m_kind == kNotAllowed) return !listed;
    return false;
}

bool CParentChildRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_parentRecordID);
    int kind = m_kind;
    buffer.WriteEnumAsInt(kind);
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) buffer += static_cast<unsigned int>(U32At(*this, i));
    return true;
}

// Children are appended to those already present, so a fresh rule is expected. The parent ID and
// kind are overwritten even when the result is false.
bool CParentChildRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    bool ok = buffer.GetDetail(&u);
    m_parentRecordID = u;
    m_kind = buffer.GetDetailEnumAsInt();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count) || !ok) return false;
    // Each child takes 4 bytes, so a count of 3 needs 12 bytes left; the test comes before space
    // is reserved for the count.
    if (!ZQCountFits(count, 4, buffer)) return false;
    EnsureSpaceForAdditionalItems(count);
    for (unsigned int i = 0; i < count; ++i) {
        buffer.GetDetail(&u);
        AddChildRecordID(u);
    }
    return true;
}

// ---------------------------------------------------------------------------

CRelationalFieldRecord::CRelationalFieldRecord() = default;

CRelationalFieldRecord::CRelationalFieldRecord(uint32_t parentKind, uint32_t childKind, int32_t parentFieldID,
                                               int32_t childFieldID)
    : m_parentKind(parentKind), m_childKind(childKind), m_parentFieldID(parentFieldID), m_childFieldID(childFieldID) {}

CRelationalFieldRecord::~CRelationalFieldRecord() { EmptyListAndDeleteContents(); }

CParentChildRule* CRelationalFieldRecord::GetRuleAt(uint32_t index) const {
    return ZQPtrAt<CParentChildRule>(m_rules, index);
}

// The rules belong to this record, so they are deleted here and nowhere else may keep them.
void CRelationalFieldRecord::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_rules.GetCount(); ++i) delete GetRuleAt(i);
    m_rules.Clear();
}

// On true the record owns the rule; on false the caller keeps it. A second rule for the same
// parent value is accepted, but lookups will return the earlier one.
bool CRelationalFieldRecord::AddParentChildRule(CParentChildRule* rule) {
    if (rule == nullptr) return false;
    uint32_t before = m_rules.GetCount();
    ZQAppendPtr(m_rules, rule);
    return m_rules.GetCount() == before + 1;
}

CParentChildRule* CRelationalFieldRecord::FindRuleFromParentRecordID(uint32_t parentValueID) const {
    for (uint32_t i = 1; i <= m_rules.GetCount(); ++i) {
        CParentChildRule* r = GetRuleAt(i);
        if (r != nullptr && r->m_parentRecordID == parentValueID) return r;
    }
    return nullptr;
}

// Removes only the first rule for the value and stops, so a later duplicate would then take
// effect.
void CRelationalFieldRecord::RemoveRuleFromList(uint32_t parentValueID) {
    for (uint32_t i = 1; i <= m_rules.GetCount(); ++i) {
        CParentChildRule* r = GetRuleAt(i);
        if (r != nullptr && r->m_parentRecordID == parentValueID) {
            m_rules.RemoveItemsAt(1, i);
            delete r;
            return;
        }
    }
}

// Without a rule for the parent value there is no restriction, and any child value is valid.
bool CRelationalFieldRecord::IsChildRecordIDValid(uint32_t parentValueID, uint32_t childValueID) const {
    const CParentChildRule* r = FindRuleFromParentRecordID(parentValueID);
    return r == nullptr || r->IsChildRecordIDValid(childValueID);
}

// The base part goes first and the rule count comes right before the rules;
// ReadMembersFromReqBuffer depends on exactly this order.
bool CRelationalFieldRecord::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_parentKind);
    buffer += static_cast<unsigned int>(m_childKind);
    buffer += static_cast<int>(m_parentFieldID);
    buffer += static_cast<int>(m_childFieldID);
    buffer += static_cast<unsigned int>(m_rules.GetCount());
    for (uint32_t i = 1; i <= m_rules.GetCount(); ++i)
        if (const CParentChildRule* r = GetRuleAt(i)) r->WriteMembersToReqBuffer(buffer);
    return true;
}

// Fixed fields are all attempted even after a failure, but rules are read only if every one of
// them succeeded. Rules are added to those already held.
bool CRelationalFieldRecord::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    unsigned int u = 0;
    int i = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_parentKind = u;
    ok = buffer.GetDetail(&u) && ok;
    m_childKind = u;
    ok = buffer.GetDetail(&i) && ok;
    m_parentFieldID = i;
    ok = buffer.GetDetail(&i) && ok;
    m_childFieldID = i;
    unsigned int count = 0;
    if (!buffer.GetDetail(&count) || !ok) return false;
    if (!ZQCountFits(count, CParentChildRule::kMinWireSize, buffer)) return false;
    for (unsigned int n = 0; n < count; ++n) {
        auto* r = new CParentChildRule();
        bool read = r->ReadMembersFromReqBuffer(buffer);
        // The rule is handed over before its read result is looked at, so a partly read rule is
        // also owned and freed with the record.
        if (!AddParentChildRule(r)) delete r;
        if (!read) return false;
    }
    return true;
}

// A deep copy through the wire form: the rules are rebuilt as new objects, and the caller owns the
// result.
CRelationalFieldRecord* CRelationalFieldRecord::Clone() const {
    auto* copy = new CRelationalFieldRecord();
    CZQReqBuffer buffer;
    WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    copy->ReadMembersFromReqBuffer(buffer);
    return copy;
}

// ---------------------------------------------------------------------------

CRelationalFieldRecordList::CRelationalFieldRecordList() = default;
CRelationalFieldRecordList::~CRelationalFieldRecordList() { Clear(); }

CRelationalFieldRecord* CRelationalFieldRecordList::GetRecordAt(uint32_t index) const {
    return ZQPtrAt<CRelationalFieldRecord>(*this, index);
}

// Deletes records only when this list owns them. The qualified base call is needed to empty the
// pointer list itself without calling this method again.
void CRelationalFieldRecordList::Clear() {
    if (m_owns)
        for (uint32_t i = 1; i <= GetCount(); ++i) delete GetRecordAt(i);
    LList::Clear();
}

// A list that does not own its records (a sub-list of another's) only
// forgets them: they are still the other list's.
void CRelationalFieldRecordList::EmptyListAndDeleteContents() { Clear(); }

// Stores the pointer as given; whether the record is later deleted here depends on the list's
// ownership flag at that time.
bool CRelationalFieldRecordList::AddRecord(CRelationalFieldRecord* record) {
    if (record == nullptr) return false;
    ZQAppendPtr(*this, record);
    return true;
}

// Only the child side is compared, so the parent may be of another kind. Records marked for
// deletion are passed over, and the first remaining match wins.
CRelationalFieldRecord* CRelationalFieldRecordList::GetParentChildRelationFromChildID(uint32_t kind,
                                                                                      int32_t childFieldID) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CRelationalFieldRecord* r = GetRecordAt(i);
        if (r != nullptr && !r->IsMarkedForDeletion() && r->m_childKind == kind && r->m_childFieldID == childFieldID)
            return r;
    }
    return nullptr;
}

// A result of 0 stands both for no relation and for a relation whose parent field is 0.
int32_t CRelationalFieldRecordList::FindParentIDFromChildID(uint32_t kind, int32_t childFieldID) const {
    const CRelationalFieldRecord* r = GetParentChildRelationFromChildID(kind, childFieldID);
    return r != nullptr ? r->m_parentFieldID : 0;
}

// Follows child-to-parent links upwards, remembering the last nonzero parent. If 30 has parent 20
// and 20 has parent 10, starting at 30 gives 20, then 10, and 10 is returned once no relation has
// it as a child. Starting at 10 returns 0, since a root has no parent above it.
int32_t CRelationalFieldRecordList::FindRootLevelParentFieldID(uint32_t kind, int32_t fieldID) const {
    int32_t result = 0;
    int32_t current = fieldID;
    // A cycle in the records cannot make this loop forever.
    for (uint32_t steps = 0; steps <= GetCount(); ++steps) {
        // A chain without a cycle uses each record at most once, so count + 1 turns are enough to
        // reach its end and make the last, failing lookup.
        const CRelationalFieldRecord* r = GetParentChildRelationFromChildID(kind, current);
        if (r == nullptr) return result;
        current = r->m_parentFieldID;
        if (current == 0) return result;
        result = current;
    }
    return result;
}

bool CRelationalFieldRecordList::IsFieldAParent(uint32_t kind, int32_t fieldID) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CRelationalFieldRecord* r = GetRecordAt(i);
        if (r != nullptr && !r->IsMarkedForDeletion() && r->m_parentKind == kind && r->m_parentFieldID == fieldID)
            return true;
    }
    return false;
}

// The caller owns the returned list but not the records in it, which are the same objects as here.
// Null, not an empty list, means no children.
LList* CRelationalFieldRecordList::GetListOfImmediateChildren(uint32_t kind, int32_t parentFieldID) const {
    LList* out = nullptr;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CRelationalFieldRecord* r = GetRecordAt(i);
        if (r != nullptr && !r->IsMarkedForDeletion() && r->m_parentKind == kind && r->m_parentFieldID == parentFieldID) {
            if (out == nullptr) out = new LList();
            ZQAppendPtr(*out, r);
        }
    }
    return out;
}

// A parent field is a root when no live relation gives it a nonzero parent. With 10 over 20 and 20
// over 30, both 10 and 20 are parents, but 20 is itself a child of 10, so only 10 is returned. The
// caller owns the list; null means there are none.
LList* CRelationalFieldRecordList::GetListOfRootParentFieldIDs(uint32_t kind) const {
    LList* out = nullptr;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CRelationalFieldRecord* r = GetRecordAt(i);
        if (r == nullptr || r->IsMarkedForDeletion() || r->m_parentKind != kind) continue;
        const int32_t p = r->m_parentFieldID;
        const CRelationalFieldRecord* up = GetParentChildRelationFromChildID(kind, p);
        // A relation with parent field 0 does not count as having a parent, so such a field still
        // qualifies as a root.
        if (up != nullptr && up->m_parentFieldID != 0) continue;
        if (out == nullptr) out = new LList(4, 0);
        AddUniqueU32(*out, static_cast<uint32_t>(p));
    }
    return out;
}

// Covers all kinds and also counts records marked for deletion, unlike the root search above.
LList* CRelationalFieldRecordList::GetListOfUniqueParentFieldIDs() const {
    LList* out = nullptr;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CRelationalFieldRecord* r = GetRecordAt(i);
        if (r == nullptr) continue;
        if (out == nullptr) out = new LList(4, 0);
        AddUniqueU32(*out, static_cast<uint32_t>(r->m_parentFieldID));
    }
    return out;
}

void CRelationalFieldRecordList::GetSubListForEntity(CRelationalFieldRecordList& out, uint32_t kind) const {
    // Clearing the target would otherwise empty this list before anything was taken from it.
    if (&out == this) return;
    out.Clear();
    // Ownership is dropped only after the clear, so records the target owned until now are still
    // deleted. From here on it borrows, and must not be used once the source has deleted its
    // records.
    out.SetOwnsRecords(false);
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CRelationalFieldRecord* r = GetRecordAt(i);
        if (r != nullptr && (r->m_parentKind == kind || r->m_childKind == kind)) out.AddRecord(r);
    }
}

// Holds clones, so unlike the filling overload the result stays valid after this list is gone. It
// is never null, and the caller owns it.
CRelationalFieldRecordList* CRelationalFieldRecordList::GetSubListForEntity(uint32_t kind) const {
    auto* out = new CRelationalFieldRecordList();
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CRelationalFieldRecord* r = GetRecordAt(i);
        if (r != nullptr && (r->m_parentKind == kind || r->m_childKind == kind)) out->AddRecord(r->Clone());
    }
    return out;
}

// Direction matters: a relation from kind 1 to kind 2 is not counted for parent 2 and child 1.
// Records marked for deletion are included.
uint32_t CRelationalFieldRecordList::GetSubListCount(uint32_t parentKind, uint32_t childKind) const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CRelationalFieldRecord* r = GetRecordAt(i);
        if (r != nullptr && r->m_parentKind == parentKind && r->m_childKind == childKind) ++n;
    }
    return n;
}

uint32_t CRelationalFieldRecordList::GetNonDeletedCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CRelationalFieldRecord* r = GetRecordAt(i);
        if (r != nullptr && !r->IsMarkedForDeletion()) ++n;
    }
    return n;
}

void CRelationalFieldRecordList::DeleteFieldRelationshipAtIndex(uint32_t index) {
    if (index == 0 || index > GetCount()) return;
    // The pointer must be fetched before the removal, after which this index refers to the next
    // record.
    CRelationalFieldRecord* r = GetRecordAt(index);
    RemoveItemsAt(1, index);
    if (m_owns) delete r;
}

bool CRelationalFieldRecordList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CRelationalFieldRecord* r = GetRecordAt(i)) r->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CRelationalFieldRecordList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // Replaces the old contents. They are dropped under the old ownership setting; switching to
    // owning first would delete records that were merely borrowed.
    EmptyListAndDeleteContents();
    m_owns = true;
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // Base record, four values and a rule count.
    if (!ZQCountFits(count, CItemWithDBRecordId::kBaseWireSize + 20, buffer)) return false;
    for (unsigned int i = 0; i < count; ++i) {
        auto* r = new CRelationalFieldRecord();
        bool read = r->ReadMembersFromReqBuffer(buffer);
        // Added before the result is tested, so that the list frees a partly read record too;
        // after a failure the records read so far remain.
        AddRecord(r);
        if (!read) return false;
    }
    return true;
}

// The copy owns its records even when this list only borrows them, because reading creates new
// ones and turns ownership on.
CRelationalFieldRecordList* CRelationalFieldRecordList::Clone() const {
    auto* copy = new CRelationalFieldRecordList();
    CZQReqBuffer buffer;
    WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    copy->ReadMembersFromReqBuffer(buffer);
    return copy;
}

// ---------------------------------------------------------------------------

CRecIDListKeyList::CRecIDListKeyList(uint32_t key) : m_key(key), m_values(4, 0) {}

// Inserting 7 into {5, 9} puts it at position 2, giving {5, 7, 9}; a value already present changes
// nothing. Contains relies on this order.
void CRecIDListKeyList::InsertSorted(uint32_t value) {
    bool found = false;
    uint32_t at = LowerBound(m_values, value, found);
    if (!found) m_values.InsertItemsAt(1, at, &value);
}

bool CRecIDListKeyList::Contains(uint32_t value) const {
    bool found = false;
    LowerBound(m_values, value, found);
    return found;
}

// An item is the address of a list slot, which holds a pointer to the key list, hence the double
// indirection. A null at either level counts as key 0.
uint32_t CRecIDListKeyListComparator::GetKeyFromItem(const void* item) {
    if (item == nullptr) return 0;
    const CRecIDListKeyList* list = *static_cast<const CRecIDListKeyList* const*>(item);
    return list != nullptr ? list->GetKey() : 0;
}

uint32_t CRecIDListKeyListComparator::GetKeyFromKey(const void* key) {
    return key != nullptr ? *static_cast<const uint32_t*>(key) : 0;
}

namespace {
// Compares rather than subtracts, since an unsigned difference wraps: 1 - 4294967295 gives 2,
// which would rank 1 as the larger.
int32_t CompareKeys(uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
}  // namespace

// Only the keys are compared, so two lists with the same key are equal whatever values they hold.
// The size arguments are ignored.
int32_t CRecIDListKeyListComparator::Compare(const void* a, const void* b, uint32_t, uint32_t) const {
    return CompareKeys(GetKeyFromItem(a), GetKeyFromItem(b));
}
bool CRecIDListKeyListComparator::IsEqualTo(const void* a, const void* b, uint32_t sa, uint32_t sb) const {
    return Compare(a, b, sa, sb) == 0;
}
int32_t CRecIDListKeyListComparator::CompareToKey(const void* item, uint32_t, const void* key) const {
    return CompareKeys(GetKeyFromItem(item), GetKeyFromKey(key));
}
bool CRecIDListKeyListComparator::IsEqualToKey(const void* item, uint32_t size, const void* key) const {
    return CompareToKey(item, size, key) == 0;
}

CRecIDListKeyMap::CRecIDListKeyMap() : m_lists() {}
CRecIDListKeyMap::~CRecIDListKeyMap() { Clear(); }

void CRecIDListKeyMap::Clear() {
    for (uint32_t i = 1; i <= m_lists.GetCount(); ++i) delete ZQPtrAt<CRecIDListKeyList>(m_lists, i);
    m_lists.Clear();
}

// Finds the first key not below the wanted one, then checks that it is in range and equal. This
// works only while the lists are in ascending key order. The result stays owned by the map.
CRecIDListKeyList* CRecIDListKeyMap::FetchListBy(uint32_t key) const {
    uint32_t lo = ZQLowerBound(m_lists.GetCount(),
                               [&](uint32_t i) { return m_comparator.CompareToKey(m_lists.GetItemPtr(i), 8, &key) < 0; });
    if (lo <= m_lists.GetCount() && m_comparator.IsEqualToKey(m_lists.GetItemPtr(lo), 8, &key))
        return ZQPtrAt<CRecIDListKeyList>(m_lists, lo);
    return nullptr;
}

// Creates the key's list on first use. Because an existing list is always reused, each key appears
// once.
void CRecIDListKeyMap::InsertSorted(uint32_t key, uint32_t value) {
    CRecIDListKeyList* list = FetchListBy(key);
    if (list == nullptr) {
        list = new CRecIDListKeyList(key);
        // Walks to the first key that is not smaller: with keys {3, 8}, key 5 goes to position 2,
        // which keeps the order FetchListBy needs.
        uint32_t at = 1;
        while (at <= m_lists.GetCount() && m_comparator.CompareToKey(m_lists.GetItemPtr(at), 8, &key) < 0) ++at;
        void* p = list;
        m_lists.InsertItemsAt(1, at, &p);
    }
    list->InsertSorted(value);
}

// An unknown key simply gives false; no list is created for it.
bool CRecIDListKeyMap::Contains(uint32_t key, uint32_t value) const {
    const CRecIDListKeyList* list = FetchListBy(key);
    return list != nullptr && list->Contains(value);
}
