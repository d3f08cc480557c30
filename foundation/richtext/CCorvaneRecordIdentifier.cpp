/*
 * Holds the six-value identity of a record and a list that owns such identities through pointers.
 * Positions in the list run from 1, and a result of 0 means that nothing was found. The sorted
 * adders look up (entity type, record id) first and insert in key order, and that order is what
 * the binary search behind the lookups relies on. The unsorted adders append without a lookup, so
 * after using them a caller can depend only on the linear scans unless the order still ascends.
 * Copying and assigning lists go through the same wire format as reading and writing.
 */
#include "foundation/richtext/CCorvaneRecordIdentifier.h"

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"

// ---------------------------------------------------------------------------
// CCorvaneRecordIdentifier

CCorvaneRecordIdentifier::CCorvaneRecordIdentifier(uint32_t entityType, uint32_t recordID, uint32_t subtype,
                                                   uint32_t extra1, uint32_t extra2, uint32_t extra3)
    : m_entityType(entityType),
      m_recordID(recordID),
      m_extra1(extra1),
      m_subtype(subtype),
      m_extra2(extra2),
      m_extra3(extra3) {}

CCorvaneRecordIdentifier::~CCorvaneRecordIdentifier() = default;

// Each GetDetail call stands to the left of "&& ok", so it runs even after an earlier failure;
// with the operands swapped, short-circuiting would skip the later reads. One failure makes the
// final result false.
bool CCorvaneRecordIdentifier::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(&m_entityType);
    ok = buffer.GetDetail(&m_recordID) && ok;
    ok = buffer.GetDetail(&m_extra1) && ok;
    ok = buffer.GetDetail(&m_subtype) && ok;
    ok = buffer.GetDetail(&m_extra2) && ok;
    ok = buffer.GetDetail(&m_extra3) && ok;
    return ok;
}

// The order must mirror ReadFromReqBuffer, with extra1 ahead of the subtype. Six 32-bit values
// make the 24 bytes of kWireSize, which the list uses to check counts, so a change here has to be
// made in all three places.
bool CCorvaneRecordIdentifier::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_entityType;
    buffer += m_recordID;
    buffer += m_extra1;
    buffer += m_subtype;
    buffer += m_extra2;
    buffer += m_extra3;
    return true;
}

// ---------------------------------------------------------------------------
// CCorvaneRecordIdentifierList

namespace {

// Appends a 32-bit value to a list of any item size up to 8 bytes.
void AppendValue(LList& out, uint32_t value) {
    // Widening to 64 bits gives a list with 8-byte items zeros in the upper half; a pointer to the
    // 32-bit argument would make it read past the value.
    uint64_t item = value;  // little-endian: the low bytes come first
    out.InsertItemsAt(1, LArray::index_Last, &item);
}

}  // namespace

CCorvaneRecordIdentifierList::CCorvaneRecordIdentifierList() = default;

// The base starts empty instead of being copied, because two lists holding the same pointers would
// both delete them. The sorted-insert flag is not taken over: it starts as true, so the copy is
// sorted even when the source is not.
CCorvaneRecordIdentifierList::CCorvaneRecordIdentifierList(const CCorvaneRecordIdentifierList& other)
    : USortedList() {
    Append(other);
}

CCorvaneRecordIdentifierList& CCorvaneRecordIdentifierList::operator=(const CCorvaneRecordIdentifierList& other) {
    // Without this test, self-assignment would delete the identifiers before Append could read
    // them. The target keeps its own sorted-insert flag, which decides where the copies go.
    if (this != &other) {
        EmptyListAndDeleteContents();
        Append(other);
    }
    return *this;
}

CCorvaneRecordIdentifierList::~CCorvaneRecordIdentifierList() {
    EmptyListAndDeleteContents();
}

uint32_t CCorvaneRecordIdentifierList::InsertItemsAt(uint32_t n, uint32_t index, const void* item, uint32_t size) {
    return LArray::InsertItemsAt(n, index, item, size);
}

// The entity type decides and the record id only breaks ties, so (5, 900) comes before (6, 1).
// Subtype and extra values play no part. A null item sorts before any identifier. FindItemIndex
// repeats this order by hand, so the two must change together.
CompareResult CCorvaneRecordIdentifierList::Compare(void* a, void* b) const {
    const auto* x = static_cast<const CCorvaneRecordIdentifier*>(a);
    const auto* y = static_cast<const CCorvaneRecordIdentifier*>(b);
    if (x == nullptr || y == nullptr) return x == y ? kCompareEqual : (x == nullptr ? kCompareLess : kCompareGreater);
    const CompareResult r = CompareULongIntegers(x->GetEntityType(), y->GetEntityType());
    return r != kCompareEqual ? r : CompareULongIntegers(x->GetRecordID(), y->GetRecordID());
}

// Items read from a buffer are created here, so a derived list can override this to supply its own
// identifier class.
CCorvaneRecordIdentifier* CCorvaneRecordIdentifierList::CreateNewItem() {
    return new CCorvaneRecordIdentifier();
}

void CCorvaneRecordIdentifierList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete GetIdentifierAt(i);
    LArray::Clear();
}

// The source is written out completely before anything is inserted, so appending a list to itself
// adds one copy of each item instead of chasing its own growing end. No search for an existing
// pair is made, unlike in AddRecordIdentifier.
void CCorvaneRecordIdentifierList::Append(const CCorvaneRecordIdentifierList& other) {
    CZQReqBuffer scratch;
    other.WriteMembersToReqBuffer(scratch);
    scratch.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadMembersFromReqBuffer(scratch);
}

bool CCorvaneRecordIdentifierList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CCorvaneRecordIdentifier* id = GetIdentifierAt(i);
        // The count is already in the buffer by now, so after false the caller must discard what
        // was written.
        if (id == nullptr) return false;
        id->WriteToReqBuffer(buffer);
    }
    return true;
}

bool CCorvaneRecordIdentifierList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    buffer.GetDetail(&count);
    if (count <= 0) return true;
    // The product is formed in 64 bits: a count of 200,000,000 needs 4,800,000,000 bytes, which
    // would wrap to 505,032,704 in 32 bits and could pass as a smaller size. Checking before the
    // reservation below also keeps a damaged count from asking for huge storage.
    if (static_cast<uint64_t>(count) * kWireSize > buffer.GetRemaining()) return false;
    EnsureSpaceForAdditionalItems(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        CCorvaneRecordIdentifier* id = CreateNewItem();
        id->ReadFromReqBuffer(buffer);
        // With the flag off, items keep the order of the buffer, and the binary search then works
        // only if that order already ascends.
        if (m_sortedInsert) {
            Insert(id);
        } else {
            AppendOwned(id);
        }
    }
    return true;
}

CCorvaneRecordIdentifier* CCorvaneRecordIdentifierList::FindItem(unsigned entityType, unsigned recordID) const {
    const uint32_t index = FindItemIndex(entityType, recordID, true);
    return index != 0 ? GetIdentifierAt(index) : nullptr;
}

// The linear scan takes any order, skips null items and returns the first match. The binary search
// needs ascending order, gives up at a null item and, for kAnyRecordID, returns whichever match it
// meets first. With (5,1), (5,2), (5,3), (7,1) and any record of type 5, the scan gives 1 but the
// binary search gives 2, its first midpoint.
uint32_t CCorvaneRecordIdentifierList::FindItemIndex(unsigned entityType, unsigned recordID, bool binarySearch) const {
    if (!binarySearch) {
        for (uint32_t i = 1; i <= GetCount(); ++i) {
            const CCorvaneRecordIdentifier* id = GetIdentifierAt(i);
            if (id != nullptr && id->GetEntityType() == entityType &&
                (recordID == CCorvaneRecordIdentifier::kAnyRecordID || id->GetRecordID() == recordID)) {
                return i;
            }
        }
        return 0;
    }
    // Signed 64-bit bounds let an empty list start with high at 0, which skips the loop, and keep
    // low + high from overflowing.
    int64_t low = 1, high = GetCount();
    while (low <= high) {
        const int64_t mid = (low + high) / 2;
        const CCorvaneRecordIdentifier* id = GetIdentifierAt(static_cast<uint32_t>(mid));
        if (id == nullptr) return 0;
        if (entityType < id->GetEntityType()) {
            high = mid - 1;
        } else if (entityType > id->GetEntityType()) {
            // The wildcard is tested before the record ids are ordered; otherwise 0xFFFFFFFE would
            // count as a very large id and push the search to the right.
            low = mid + 1;
        } else if (recordID == CCorvaneRecordIdentifier::kAnyRecordID || recordID == id->GetRecordID()) {
            return static_cast<uint32_t>(mid);
        } else if (recordID < id->GetRecordID()) {
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    return 0;
}

bool CCorvaneRecordIdentifierList::EntityTypeExistsInList(unsigned entityType) const {
    return FindItemIndex(entityType, CCorvaneRecordIdentifier::kAnyRecordID, true) != 0;
}

// The subtype is not part of the sort key, so only a full scan can find it.
bool CCorvaneRecordIdentifierList::SubtypeExistsInList(unsigned subtype) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CCorvaneRecordIdentifier* id = GetIdentifierAt(i);
        if (id != nullptr && id->GetSubtype() == subtype) return true;
    }
    return false;
}

bool CCorvaneRecordIdentifierList::DoesAnyRowContainSubtype(unsigned subtype) const {
    return SubtypeExistsInList(subtype);
}

uint32_t CCorvaneRecordIdentifierList::RecordCountForEntityType(unsigned entityType) const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CCorvaneRecordIdentifier* id = GetIdentifierAt(i);
        if (id != nullptr && id->GetEntityType() == entityType) ++n;
    }
    return n;
}

// For types 5, 5, 7 the third item differs, so entityType goes back to 0 and the result is false.
// An empty list gives true with entityType 0, so true alone does not prove that a type was found.
bool CCorvaneRecordIdentifierList::AreAllRecordsTheSameEntityType(unsigned& entityType) const {
    entityType = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CCorvaneRecordIdentifier* id = GetIdentifierAt(i);
        if (id == nullptr) continue;
        if (i > 1 && id->GetEntityType() != entityType) {
            entityType = 0;
            return false;
        }
        entityType = id->GetEntityType();
    }
    return true;
}

// Takes ownership in every case: if the insert reports 0 items, the identifier is deleted and the
// caller gets null. The list stores pointers, hence the address of the pointer is passed.
CCorvaneRecordIdentifier* CCorvaneRecordIdentifierList::AppendOwned(CCorvaneRecordIdentifier* identifier) {
    if (LArray::InsertItemsAt(1, index_Last, &identifier) == 0) {
        delete identifier;
        return nullptr;
    }
    return identifier;
}

CCorvaneRecordIdentifier* CCorvaneRecordIdentifierList::AddRecordIdentifier(uint32_t entityType, uint32_t recordID,
                                                                             uint32_t subtype, uint32_t extra1,
                                                                             uint32_t extra2, uint32_t extra3) {
    // A hit drops the new subtype and extra values: with (5, 10) held under subtype 1, adding (5,
    // 10) with subtype 2 leaves subtype 1.
    if (CCorvaneRecordIdentifier* found = FindItem(entityType, recordID)) return found;
    CCorvaneRecordIdentifier* id = new CCorvaneRecordIdentifier(entityType, recordID, subtype, extra1, extra2, extra3);
    Insert(id);
    return id;
}

CCorvaneRecordIdentifier* CCorvaneRecordIdentifierList::AddRecordIdentifierUnsorted(uint32_t entityType,
                                                                                     uint32_t recordID,
                                                                                     uint32_t subtype, uint32_t extra1,
                                                                                     uint32_t extra2, uint32_t extra3) {
    return AppendOwned(new CCorvaneRecordIdentifier(entityType, recordID, subtype, extra1, extra2, extra3));
}

CCorvaneRecordIdentifier* CCorvaneRecordIdentifierList::AddRecordIdentifierCopy(
    const CCorvaneRecordIdentifier& identifier) {
    if (CCorvaneRecordIdentifier* found = FindItem(identifier.GetEntityType(), identifier.GetRecordID())) {
        return found;
    }
    CCorvaneRecordIdentifier* id = new CCorvaneRecordIdentifier(identifier);
    Insert(id);
    return id;
}

CCorvaneRecordIdentifier* CCorvaneRecordIdentifierList::AddRecordIdentifierCopyUnsorted(
    const CCorvaneRecordIdentifier& identifier) {
    return AppendOwned(new CCorvaneRecordIdentifier(identifier));
}

void CCorvaneRecordIdentifierList::RemoveRecordsForEntityType(unsigned entityType) {
    // Going backwards means that a removal shifts only items already visited; a forward loop would
    // skip the item that moves into the gap.
    for (uint32_t i = GetCount(); i >= 1; --i) {
        CCorvaneRecordIdentifier* id = GetIdentifierAt(i);
        if (id != nullptr && id->GetEntityType() == entityType) {
            RemoveItemsAt(1, i);
            delete id;
        }
    }
}

void CCorvaneRecordIdentifierList::GetRecordsForEntityType(unsigned entityType, CAdvDynamicArray& out) const {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        const CCorvaneRecordIdentifier* id = GetIdentifierAt(i);
        if (id != nullptr && id->GetEntityType() == entityType) AppendValue(out, id->GetRecordID());
    }
}

void CCorvaneRecordIdentifierList::GetRecordsForEntityType(unsigned entityType,
                                                           CCorvaneRecordIdentifierList& out) const {
    // Inserting into the list being walked could shift items under the index.
    if (&out == this) return;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CCorvaneRecordIdentifier* id = GetIdentifierAt(i);
        if (id != nullptr && id->GetEntityType() == entityType) {
            out.AddRecordIdentifier(id->GetEntityType(), id->GetRecordID(), id->GetSubtype(), id->GetExtraValue1(),
                                    id->GetExtraValue2(), id->GetExtraValue3());
        }
    }
}

void CCorvaneRecordIdentifierList::GetLListOfRecordIDs(LList& out) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CCorvaneRecordIdentifier* id = GetIdentifierAt(i);
        if (id != nullptr) AppendValue(out, id->GetRecordID());
    }
}

// Walks from the end, so a sorted list with types 5, 5, 7 adds 7 and then 5.
void CCorvaneRecordIdentifierList::GetListOfTableIDs(CAdvDynamicArray& out) const {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        const CCorvaneRecordIdentifier* id = GetIdentifierAt(i);
        if (id == nullptr) continue;
        uint64_t item = id->GetEntityType();
        out.AddItemIfUnique(&item);
    }
}

void CCorvaneRecordIdentifierList::GetListOfUniqueSubtypes(LList& out) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CCorvaneRecordIdentifier* id = GetIdentifierAt(i);
        if (id == nullptr) continue;
        uint64_t item = id->GetSubtype();
        // The search covers everything in out, so values there before the call are not repeated
        // either. Subtypes 2, 7, 2 add 2 and 7 to an empty list.
        if (out.FetchIndexOf(&item) == 0) AppendValue(out, id->GetSubtype());
    }
}

// Keeps the present order, where the copy constructor would sort. Null items are left out, so the
// copy can be shorter.
CCorvaneRecordIdentifierList* CCorvaneRecordIdentifierList::CloneUnsorted() const {
    CCorvaneRecordIdentifierList* copy = new CCorvaneRecordIdentifierList();
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CCorvaneRecordIdentifier* id = GetIdentifierAt(i);
        if (id != nullptr) copy->AddRecordIdentifierCopyUnsorted(*id);
    }
    return copy;
}
