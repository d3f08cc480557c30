/*
 * Holds the named items of fields, their editable form with deletion and replacement data, and
 * lists of such lists, and moves them through CZQReqBuffer. A CFieldItemNameList keeps its items
 * in m_indexValue order and can keep a second view, m_byID, over the same pointers for lookup by
 * record id. The main list alone decides whether items are deleted, so each change to it has to be
 * mirrored in m_byID. The edit list marks stored items as deleted instead of removing them and
 * records which index replaces them; renumbering then translates those indices.
 */
#include "foundation/records/CFieldItemName.h"

#include <vector>

#include "foundation/records/RecordListUtils.h"
#include "foundation/richtext/VersionString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

bool TopBitSet(uint32_t id) { return (id & 0x80000000u) != 0; }

// The caller passes in a fresh object of the wanted type, and the same pointer comes back. Only
// the fields on the wire are carried over; anything else keeps the value the constructor of copy
// gave it.
template <class T>
T* CopyThroughBuffer(const T& source, T* copy) {
    CZQReqBuffer buffer;
    source.WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    copy->ReadMembersFromReqBuffer(buffer);
    return copy;
}

// Stores the pointer at a given place without consulting Compare. The parameter type matters: the
// lists hold CItemToTrack addresses as void*, and Compare casts back to that type first.
void InsertPtr(LArray& list, uint32_t at, CItemToTrack* item) {
    void* p = item;
    list.InsertItemsAt(1, at, &p);
}

// Finds an item by address, not by key, so it works when several items share an id or index.
// Returns 0 when absent.
uint32_t IndexOfPtr(const LArray& list, const void* item) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        if (ZQPtrAt<void>(list, i) == item) return i;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------

CFieldItemName::CFieldItemName() = default;
CFieldItemName::CFieldItemName(uint32_t entityType) : CItemToTrack(entityType) {}

bool CFieldItemName::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemToTrack::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_indexValue);
    buffer += m_descriptor;
    buffer += static_cast<unsigned int>(m_popupListID);
    return true;
}

bool CFieldItemName::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemToTrack::ReadMembersFromReqBuffer(buffer);
    // Each read runs even after an earlier one failed, and ok gathers the results. The order must
    // match WriteMembersToReqBuffer.
    unsigned int u = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_indexValue = u;
    ok = buffer.GetDetail(m_descriptor) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_popupListID = u;
    return ok;
}

// The returned pointer refers to the caller's string, so it lasts only while out is alive and
// unchanged.
const char* CFieldItemName::GetDescriptor(CZQString& out) {
    out = m_descriptor;
    return out.GetSafeStringPtr();
}

const char* CFieldItemName::GetDescriptor(CZQString& out, CVRLookup*) { return GetDescriptor(out); }

const CZQString* CFieldItemName::GetDescriptorPtr() const { return &m_descriptor; }

CFieldItemName* CFieldItemName::Clone() const { return CopyThroughBuffer(*this, new CFieldItemName(m_entityType)); }

// Returns the item to an unsaved, empty state; the entity type is kept. The id 0xFFFFFFFF is the
// one DeleteObjByIndex takes to mean that the item can be dropped outright.
void CFieldItemName::Reset() {
    m_recordID = 0xFFFFFFFFu;
    m_modified = false;
    m_markedForDeletion = false;
    m_descriptor.Empty(0);
    m_indexValue = 0;
    m_popupListID = 0;
}

CFieldItemNameEditObj::CFieldItemNameEditObj() { m_set.SetKeepSorted(true); }

// Takes over the plain item's values only. The modified and deletion marks of the source are not
// carried, and the edit fields start at their defaults.
CFieldItemNameEditObj::CFieldItemNameEditObj(const CFieldItemName& source) : CFieldItemName(source.GetEntityType()) {
    m_set.SetKeepSorted(true);
    m_recordID = source.GetDBRecordID();
    m_descriptor = source.m_descriptor;
    m_indexValue = source.m_indexValue;
    m_popupListID = source.m_popupListID;
}

// Tests the top bit alone: 0xFFFFFFFF is new, while 0 is not, unlike in CFieldItemValueListName.
bool CFieldItemNameEditObj::IsNewDBRecordID() const { return TopBitSet(m_recordID); }

bool CFieldItemNameEditObj::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CFieldItemName::WriteMembersToReqBuffer(buffer);
    buffer += m_replacesDeleted;
    buffer += m_flag2;
    buffer += static_cast<unsigned int>(m_replacementIndex);
    buffer += m_text;
    // The count goes ahead of the values because the reader needs it to know where m_finalValue
    // begins.
    buffer += static_cast<unsigned int>(m_set.GetCount());
    for (uint32_t i = 1; i <= m_set.GetCount(); ++i) buffer += static_cast<unsigned int>(m_set.GetUInt32At(i));
    buffer += static_cast<unsigned int>(m_finalValue);
    return true;
}

bool CFieldItemNameEditObj::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CFieldItemName::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(&m_replacesDeleted) && ok;
    ok = buffer.GetDetail(&m_flag2) && ok;
    unsigned int u = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_replacementIndex = u;
    ok = buffer.GetDetail(m_text) && ok;
    unsigned int count = 0;
    ok = buffer.GetDetail(&count) && ok;
    // Each value takes 4 bytes, so a count of 1000 needs 4000 bytes left. On failure the read
    // stops here and m_finalValue keeps its earlier value.
    if (!ZQCountFits(count, 4, buffer)) return false;
    for (unsigned int i = 0; i < count; ++i) {
        buffer.GetDetail(&u);
        // Values join those already in m_set, and duplicates are dropped, so the set can end up
        // smaller than count.
        m_set.AddItemIfUnique(&u);
    }
    ok = buffer.GetDetail(&u) && ok;
    m_finalValue = u;
    return ok;
}

CFieldItemName* CFieldItemNameEditObj::Clone() const {
    return CopyThroughBuffer(*this, new CFieldItemNameEditObj());
}

CompareResult CompareFieldItemsByIndex(const CFieldItemName* a, const CFieldItemName* b) {
    // A null item sorts before a real one, and two nulls are equal.
    if (a == nullptr || b == nullptr) {
        if (a == b) return kCompareEqual;
        return a == nullptr ? kCompareLess : kCompareGreater;
    }
    // Compares as signed numbers, so index 0xFFFFFFFF counts as -1 and comes before 0.
    // CFieldItemNameList::Compare is unsigned and puts the same value last.
    return CompareLongIntegers(static_cast<int32_t>(a->m_indexValue), static_cast<int32_t>(b->m_indexValue));
}

// ---------------------------------------------------------------------------

CompareResult CFieldItemNameList::IDView::Compare(void* a, void* b) const {
    // This order belongs to m_byID; the main list orders the same items by m_indexValue. An item's
    // record id must not change while it is in the view, or searches by id can miss it.
    return CompareULongIntegers(static_cast<CItemToTrack*>(a)->GetDBRecordID(),
                                static_cast<CItemToTrack*>(b)->GetDBRecordID());
}

CFieldItemNameList::CFieldItemNameList(uint32_t entityType) : CItemToTrackList(entityType) {
    m_primarySortColumn = 0;
}

CFieldItemNameList::~CFieldItemNameList() { EmptyListAndDeleteContents(); }

CompareResult CFieldItemNameList::Compare(void* a, void* b) const {
    return CompareULongIntegers(static_cast<CFieldItemName*>(static_cast<CItemToTrack*>(a))->m_indexValue,
                                static_cast<CFieldItemName*>(static_cast<CItemToTrack*>(b))->m_indexValue);
}

// Does nothing until m_maintainByID is set, so callers can use it after every insertion without
// testing the flag.
void CFieldItemNameList::AddToSecondary(CFieldItemName* item) {
    if (m_maintainByID && item != nullptr) m_byID.Insert(static_cast<CItemToTrack*>(item));
}

void CFieldItemNameList::RemoveFromSecondary(CFieldItemName* item) {
    // Searching by address removes exactly this item even when another one has the same record id.
    uint32_t i = IndexOfPtr(m_byID, static_cast<CItemToTrack*>(item));
    if (i != 0) m_byID.RemoveItemsAt(1, i);
}

// Takes the item out of both views but does not free it; whoever calls this must still dispose of
// the object. An item that is not in the list is ignored.
void CFieldItemNameList::Delete(void* item) {
    uint32_t i = IndexOfPtr(*this, item);
    if (i == 0) return;
    RemoveItemsAt(1, i);
    RemoveFromSecondary(static_cast<CFieldItemName*>(static_cast<CItemToTrack*>(item)));
}

void CFieldItemNameList::AddItemToTrack(CItemToTrack*) {}
void CFieldItemNameList::DeleteItemToTrack(CItemToTrack*, bool) {}

void CFieldItemNameList::EmptyListAndDeleteContents() {
    // m_byID points to the same items, so it is cleared before they are deleted and never deletes
    // them itself.
    m_byID.Clear();
    if (m_ownsItems)
        for (uint32_t i = 1; i <= GetCount(); ++i) delete GetItemAt(i);
    Clear();
}

// AddName and Protected_CloneFrom create items through this method, so a derived list gets its own
// item type from them.
CItemToTrack* CFieldItemNameList::NewItemToTrack() { return new CFieldItemName(m_entityType); }
CItemToTrackList* CFieldItemNameList::NewItemToTrackList() const { return new CFieldItemNameList(m_entityType); }

CItemToTrack* CFieldItemNameList::FindItemByRecordID(uint32_t id) const { return FindItemByRecordID(id, nullptr); }

// The position handed back is a place in m_byID, not in the main list, so it must not be passed to
// GetNameAt or RemoveNameAt. Without the maintained view the result is null, even if the item is
// in the main list.
CItemToTrack* CFieldItemNameList::FindItemByRecordID(uint32_t id, uint32_t* index) const {
    if (index != nullptr) *index = 0;
    if (!m_maintainByID) return nullptr;
    CFieldItemName key;
    key.SetDBRecordID(id);
    uint32_t i = m_byID.GetItemIndex(static_cast<CItemToTrack*>(&key));
    if (i == 0) return nullptr;
    if (index != nullptr) *index = i;
    return static_cast<CItemToTrack*>(m_byID.At(i));
}

void CFieldItemNameList::AddName(const CZQString& text, uint32_t indexValue, uint32_t recordID) {
    // The index and id are filled in before the insertion because both views choose the item's
    // place from them.
    auto* item = static_cast<CFieldItemName*>(NewItemToTrack());
    item->m_descriptor = text;
    item->m_indexValue = indexValue;
    item->SetDBRecordID(recordID);
    AddName(item);
}

void CFieldItemNameList::AddName(CFieldItemName* item) {
    if (item == nullptr) return;
    Insert(static_cast<CItemToTrack*>(item));
    AddToSecondary(item);
}

// The item leaves both views and passes to the caller, who must delete it or hand it on. A
// position without an item gives null.
CFieldItemName* CFieldItemNameList::RemoveNameAt(uint32_t position) {
    CFieldItemName* item = GetNameAt(position);
    if (item == nullptr) return nullptr;
    RemoveItemsAt(1, position);
    RemoveFromSecondary(item);
    return item;
}

// Items marked for deletion do not count, so their text can be used again. Passing 0 for
// positionToSkip skips nothing, as positions start at 1; an item being renamed can pass its own
// position.
bool CFieldItemNameList::DescriptorExistsInList(const CZQString& text, uint32_t positionToSkip) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        if (i == positionToSkip) continue;
        const CFieldItemName* item = GetNameAt(i);
        if (item != nullptr && !item->IsMarkedForDeletion() && item->m_descriptor == text) return true;
    }
    return false;
}

void CFieldItemNameList::EnsureSecondaryListIsMaintained() {
    // The first call builds the view from the items present; later calls return at once, since
    // AddName and the removals keep it current.
    if (m_maintainByID) return;
    m_maintainByID = true;
    m_byID.Clear();
    for (uint32_t i = 1; i <= GetCount(); ++i) AddToSecondary(GetNameAt(i));
}

bool CFieldItemNameList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_popupListID);
    buffer += m_maintainByID;
    return CItemToTrackList::WriteToReqBuffer(buffer);
}

bool CFieldItemNameList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    bool ok = buffer.GetDetail(&u);
    m_popupListID = u;
    bool maintain = true;
    ok = buffer.GetDetail(&maintain) && ok;
    ok = CItemToTrackList::ReadFromReqBuffer(buffer) && ok;
    // The flag is applied only after the base read, and m_byID is then rebuilt from the main list,
    // so no entry from before the read remains. If the flag is false, the view stays empty and
    // lookups by id return null.
    m_maintainByID = maintain;
    m_byID.Clear();
    if (m_maintainByID)
        for (uint32_t i = 1; i <= GetCount(); ++i) AddToSecondary(GetNameAt(i));
    return ok;
}

// Replaces the target's contents with clones in the same order. Whether they also enter the by-id
// view depends on the target's own m_maintainByID, which is not copied.
void CFieldItemNameList::CloneInto(CFieldItemNameList& target, bool includeDeleted) const {
    if (&target == this) return;
    target.m_popupListID = m_popupListID;
    target.SetPrimarySort(m_primarySortColumn, m_primarySortDirection);
    target.EmptyListAndDeleteContents();
    // Comes after the emptying, so the target's former items are released or kept according to its
    // former setting.
    target.SetOwnsItems(true);
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CFieldItemName* item = GetNameAt(i);
        if (item == nullptr || (!includeDeleted && item->IsMarkedForDeletion())) continue;
        CFieldItemName* copy = item->Clone();
        // Appending keeps the source's order even if it differs from the index order, for example
        // after a sort by descriptor.
        InsertPtr(target, LArray::index_Last, copy);
        target.AddToSecondary(copy);
    }
}

void CFieldItemNameList::CloneFrom(const CFieldItemNameList& source, bool includeDeleted) {
    Protected_CloneFrom(source, includeDeleted, false);
}

// Replaces the contents rather than adding to them: deleted items are left out and the copies
// start unmodified.
void CFieldItemNameList::MergeChangesFrom(const CFieldItemNameList& source) { Protected_CloneFrom(source, false, true); }

void CFieldItemNameList::Protected_CloneFrom(const CFieldItemNameList& source, bool includeDeleted, bool merge) {
    if (&source == this) return;
    m_popupListID = source.m_popupListID;
    SetPrimarySort(source.GetPrimarySortColumn(), source.GetPrimarySortDirection());
    SetSecondarySort(source.GetSecondarySortColumn(), source.GetSecondarySortDirection());
    EmptyListAndDeleteContents();
    SetOwnsItems(true);
    for (uint32_t i = 1; i <= source.GetCount(); ++i) {
        const CFieldItemName* from = source.GetNameAt(i);
        if (from == nullptr || (!includeDeleted && from->IsMarkedForDeletion())) continue;
        // The item type comes from this list, not from the source, so an edit list can be filled
        // from a plain one. Only the fields set below are carried; edit fields of the source are
        // not.
        auto* item = static_cast<CFieldItemName*>(NewItemToTrack());
        item->SetDBRecordID(from->GetDBRecordID());
        item->SetMarkedForDeletion(from->IsMarkedForDeletion());
        item->m_descriptor = from->m_descriptor;
        item->m_indexValue = from->m_indexValue;
        item->m_popupListID = from->m_popupListID;
        item->SetModified(merge ? false : from->IsModified());
        InsertPtr(*this, LArray::index_Last, item);
        AddToSecondary(item);
    }
}

// ---------------------------------------------------------------------------

CFieldItemNameEditObjList::CFieldItemNameEditObjList(uint32_t entityType) : CFieldItemNameList(entityType) {}

CItemToTrack* CFieldItemNameEditObjList::NewItemToTrack() {
    auto* item = new CFieldItemNameEditObj();
    // The edit object's constructor takes no entity type, so it is set here to match the list.
    item->SetEntityType(m_entityType);
    return item;
}

CItemToTrackList* CFieldItemNameEditObjList::NewItemToTrackList() const {
    return new CFieldItemNameEditObjList(m_entityType);
}

bool CFieldItemNameEditObjList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    // The flag precedes everything the base list writes, and ReadFromReqBuffer must take it first.
    // m_value16 is not sent.
    buffer += m_flag;
    return CFieldItemNameList::WriteToReqBuffer(buffer);
}

bool CFieldItemNameEditObjList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(&m_flag);
    return CFieldItemNameList::ReadFromReqBuffer(buffer) && ok;
}

void CFieldItemNameEditObjList::CloneInto(CFieldItemNameList& target, bool includeDeleted) const {
    // A plain target has no place for these two values, so they are copied only when it is an edit
    // list as well.
    if (auto* edit = dynamic_cast<CFieldItemNameEditObjList*>(&target)) {
        edit->m_flag = m_flag;
        edit->m_value16 = m_value16;
    }
    CFieldItemNameList::CloneInto(target, includeDeleted);
}

bool CFieldItemNameEditObjList::AddNameEditObj(CFieldItemNameEditObj* item) {
    if (item == nullptr) return false;
    AddName(item);
    return true;
}

// Returns the first match in list order, including items marked for deletion. The optional
// position is a place in the main list and becomes 0 when nothing matches.
CFieldItemNameEditObj* CFieldItemNameEditObjList::FindItemByIndexValue(uint32_t indexValue, uint32_t* position) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFieldItemNameEditObj* item = GetEditObjAt(i);
        if (item != nullptr && item->m_indexValue == indexValue) {
            if (position != nullptr) *position = i;
            return item;
        }
    }
    if (position != nullptr) *position = 0;
    return nullptr;
}

// A deleted item keeps its m_indexValue, so a live item may carry the same number; this search
// passes over the deleted one.
CFieldItemNameEditObj* CFieldItemNameEditObjList::FindNonDeletedItemByIndexValue(uint32_t indexValue,
                                                                                 uint32_t* position) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFieldItemNameEditObj* item = GetEditObjAt(i);
        if (item != nullptr && !item->IsMarkedForDeletion() && item->m_indexValue == indexValue) {
            if (position != nullptr) *position = i;
            return item;
        }
    }
    if (position != nullptr) *position = 0;
    return nullptr;
}

bool CFieldItemNameEditObjList::SwapItemsByIndex(uint32_t a, uint32_t b) {
    // Both items are found before either index changes, since after the first assignment two items
    // would share an index.
    uint32_t pa = 0, pb = 0;
    CFieldItemNameEditObj* ia = FindItemByIndexValue(a, &pa);
    CFieldItemNameEditObj* ib = FindItemByIndexValue(b, &pb);
    if (ia == nullptr || ib == nullptr) return false;
    ia->m_indexValue = b;
    ib->m_indexValue = a;
    // Moving the items along with their numbers keeps the list in index order.
    SwapItems(pa, pb);
    return true;
}

namespace {

struct DescriptorOrder {
    bool ascending;
    bool versionOrder;
};

CompareResult CompareDescriptors(void* a, void* b, void* context) {
    const auto* order = static_cast<const DescriptorOrder*>(context);
    const CZQString& x = static_cast<CFieldItemName*>(static_cast<CItemToTrack*>(a))->m_descriptor;
    const CZQString& y = static_cast<CFieldItemName*>(static_cast<CItemToTrack*>(b))->m_descriptor;
    int c = order->versionOrder ? VersionString::CompareCorvaneVersionStrings(x, y) : x.Compare(y, true);
    // Turning the sign round gives descending order, and equal descriptors stay equal.
    if (!order->ascending) c = -c;
    return c < 0 ? kCompareLess : (c > 0 ? kCompareGreater : kCompareEqual);
}

}  // namespace

void CFieldItemNameEditObjList::SortByDescriptor(bool ascending, bool reorder, bool versionOrder) {
    DescriptorOrder order{ascending, versionOrder};
    // The order struct lives on the stack and is passed by address as the context of the
    // comparison.
    SortBy(&CompareDescriptors, &order);
    // Without the renumbering, positions follow the descriptors while m_indexValue keeps the old
    // order that Compare uses.
    if (reorder) ReOrder();
}

// Numbers the live items 1, 2, 3 in list order and translates the replacement indices of deleted
// items. If the live items stand as 3, 1, 2, map[3] becomes 1, map[1] becomes 2 and map[2] becomes
// 3, so a deleted item replaced by 3 is then replaced by 1.
void CFieldItemNameEditObjList::ReOrder() {
    const uint32_t n = GetCount();
    // One extra element lets the 1-based index values address the vector directly; 0 marks a slot
    // that is still free.
    std::vector<uint32_t> map(n + 1, 0);
    uint32_t j = 0;
    for (uint32_t i = 1; i <= n; ++i) {
        CFieldItemNameEditObj* item = GetEditObjAt(i);
        if (item == nullptr || item->IsMarkedForDeletion()) continue;
        ++j;
        const uint32_t old = item->m_indexValue;
        // The range test must come first, because an index value may exceed n and would read past
        // the vector.
        if (old <= n && map[old] == 0) {
            map[old] = j;
        } else {
            uint32_t slot = n;
            while (slot >= 1 && map[slot] != 0) --slot;
            if (slot == 0) break;
            map[slot] = j;
        }
        // Only items whose number really changes are marked as modified.
        if (item->m_indexValue != j) {
            item->m_indexValue = j;
            item->SetModified(true);
        }
    }
    // Needs a second pass, as a deleted item may stand before its replacement in the list and the
    // map is complete only after the first.
    for (uint32_t i = 1; i <= n; ++i) {
        CFieldItemNameEditObj* item = GetEditObjAt(i);
        if (item == nullptr || !item->IsMarkedForDeletion()) continue;
        const uint32_t r = item->m_replacementIndex;
        // Index 0 means no replacement and is left alone. The result is 0 when no live item filled
        // that slot.
        if (r != 0 && r <= n) item->m_replacementIndex = map[r];
    }
}

void CFieldItemNameEditObjList::DeleteObjByIndex(uint32_t indexValue, uint32_t replacementIndexValue) {
    uint32_t position = 0;
    CFieldItemNameEditObj* doomed = FindNonDeletedItemByIndexValue(indexValue, &position);
    if (doomed == nullptr) return;
    CFieldItemNameEditObj* replacement = FindNonDeletedItemByIndexValue(replacementIndexValue, nullptr);
    // Redirects items that pointed to the one being deleted. If item 1 was replaced by 2 and 2 is
    // now deleted in favour of 4, item 1 points to 4 afterwards. This is done only when the
    // replacement is a live item.
    if (replacement != nullptr) {
        for (uint32_t i = 1; i <= GetCount(); ++i) {
            CFieldItemNameEditObj* item = GetEditObjAt(i);
            if (item != nullptr && item->m_replacementIndex == indexValue) item->m_replacementIndex = replacementIndexValue;
        }
        replacement->m_replacesDeleted = true;
    }
    // An item with this id is removed at once, and freed only if the list owns its items. Others
    // stay, marked, so that the deletion and its replacement can still be written out. The
    // position is still right because the loop above changes fields, not places.
    if (doomed->GetDBRecordID() == 0xFFFFFFFFu) {
        RemoveNameAt(position);
        if (m_ownsItems) delete doomed;
    } else {
        doomed->SetMarkedForDeletion(true);
        doomed->m_replacementIndex = replacementIndexValue;
    }
}

void CFieldItemNameEditObjList::SwitchReplacementIndices(uint32_t oldIndex, uint32_t newIndex) {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFieldItemNameEditObj* item = GetEditObjAt(i);
        // Live items are skipped even if they hold the old index.
        if (item != nullptr && item->IsMarkedForDeletion() && item->m_replacementIndex == oldIndex)
            item->m_replacementIndex = newIndex;
    }
}

bool CFieldItemNameEditObjList::DoesListContainNewItems() const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CFieldItemNameEditObj* item = GetEditObjAt(i);
        if (item != nullptr && TopBitSet(item->GetDBRecordID())) return true;
    }
    return false;
}

bool CFieldItemNameEditObjList::DoesListContainItemsToSave() const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CFieldItemNameEditObj* item = GetEditObjAt(i);
        if (item != nullptr && item->GetRequiresDbSave()) return true;
    }
    return false;
}

// Changes the list and its items together, deleted ones included, so that both carry the same id.
void CFieldItemNameEditObjList::UpdateItemsPopupListID(uint32_t id) {
    m_popupListID = id;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (CFieldItemNameEditObj* item = GetEditObjAt(i)) item->m_popupListID = id;
}

// ---------------------------------------------------------------------------

CFieldItemNameListList::CFieldItemNameListList() = default;

CFieldItemNameListList::~CFieldItemNameListList() {
    // Ownership is tested here and not in EmptyListAndDeleteContents, which deletes the inner
    // lists whatever m_owns says.
    if (m_owns) EmptyListAndDeleteContents();
}

CFieldItemNameList* CFieldItemNameListList::GetListAt(uint32_t index) const {
    return ZQPtrAt<CFieldItemNameList>(*this, index);
}

// Stores the pointer itself, not a copy, so an owning list deletes it later and the caller must
// not.
bool CFieldItemNameListList::AddList(CFieldItemNameList* list) {
    if (list == nullptr) return false;
    ZQAppendPtr(*this, list);
    return true;
}

void CFieldItemNameListList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete GetListAt(i);
    Clear();
}

bool CFieldItemNameListList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    // Remembers where the count stands, so that it can be corrected if the loop ends early. With
    // three lists of which the second is null, the count is patched from 3 to 1 and the result is
    // false.
    const uint32_t countAt = buffer.GetCursor();
    buffer += static_cast<unsigned int>(GetCount());
    uint32_t written = 0;
    bool ok = true;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CFieldItemNameList* list = GetListAt(i);
        if (list == nullptr) {
            ok = false;
            break;
        }
        // The entity type goes ahead of the list because the reader needs it to construct the list
        // before reading into it.
        buffer += static_cast<unsigned int>(list->GetEntityType());
        if (!list->WriteToReqBuffer(buffer)) {
            ok = false;
            break;
        }
        ++written;
    }
    if (!ok) buffer.SetUIntAt(countAt, written);
    return ok;
}

bool CFieldItemNameListList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // Item kind, popup list id, flag and the tracked-list header, per list.
    if (!ZQCountFits(count, 30, buffer)) return false;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int kind = 0;
        if (!buffer.GetDetail(&kind)) return false;
        auto* list = new CFieldItemNameList(kind);
        bool ok = list->ReadFromReqBuffer(buffer);
        // Added before the result is tested, so even a partly read list is held here and not
        // leaked. Lists read before a failure remain.
        AddList(list);
        if (!ok) return false;
    }
    return true;
}

// Counts every entry of the inner lists, including items marked for deletion.
uint32_t CFieldItemNameListList::GetTotalMenuItemsCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CFieldItemNameList* list = GetListAt(i)) n += list->GetCount();
    return n;
}

// Returns the first list with this id, still held by the collection, or null if there is none.
CFieldItemNameList* CFieldItemNameListList::GetPopupListWithID(uint32_t id) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFieldItemNameList* list = GetListAt(i);
        if (list != nullptr && list->m_popupListID == id) return list;
    }
    return nullptr;
}
