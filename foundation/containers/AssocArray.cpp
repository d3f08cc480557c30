/*
 * Keeps a list of key and value string pairs, each a heap NamedPair whose pointer is the array's
 * item. Lookups go through FindKey, which yields a 1-based index or 0 for no match, and setting,
 * reading and deleting by key build on it. The comparator serves the ordering and searching of the
 * base array, so it receives slots holding pointers, not the pairs themselves. Whatever removes a
 * slot must also delete its pair.
 */
#include "foundation/containers/AssocArray.h"

#include <cstring>

// ---------------------------------------------------------------------------
// NamedPair

NamedPair::NamedPair(const CZQString& key, const CZQString& value) : m_key(key), m_value(value) {}

NamedPair::~NamedPair() = default;

// The constructor accepts an empty key, but such a pair refuses SetValue and the getters below
// until SetPair gives it a key. A refused call leaves both strings as they were.
bool NamedPair::SetPair(const CZQString& key, const CZQString& value) {
    if (key.IsEmpty()) return false;
    m_key = key;
    m_value = value;
    return true;
}

bool NamedPair::SetValue(const CZQString& value) {
    if (m_key.IsEmpty()) return false;
    m_value = value;
    return true;
}

bool NamedPair::GetValue(CZQString& out) const {
    if (m_key.IsEmpty()) {
        out = CZQString::kEmptyString;
        return false;
    }
    out = m_value;
    return true;
}

bool NamedPair::GetKey(CZQString& out) const {
    if (m_key.IsEmpty()) {
        out = CZQString::kEmptyString;
        return false;
    }
    out = m_key;
    return true;
}

bool NamedPair::operator==(const NamedPair& other) const {
    return m_key.Compare(other.m_key, false) == 0 && m_value.Compare(other.m_value, false) == 0;
}

bool NamedPair::operator==(const CZQString& key) const { return m_key.Compare(key, false) == 0; }

bool NamedPair::operator==(const char* key) const { return m_key.Compare(CZQString(key), false) == 0; }

// ---------------------------------------------------------------------------
// AssocArrayComparator

namespace {

// An item is the address of a slot, so the pointer is copied out of it first; casting the item
// itself to NamedPair would read the wrong memory.
const NamedPair* PairFromItem(const void* item) {
    if (!item) return nullptr;
    const NamedPair* p;
    std::memcpy(&p, item, sizeof p);
    return p;
}

int32_t Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

// Values play no part, so pairs with the same key tie. A null slot also compares as equal.
int32_t AssocArrayComparator::Compare(const void* a, const void* b, uint32_t, uint32_t) const {
    const NamedPair* pa = PairFromItem(a);
    const NamedPair* pb = PairFromItem(b);
    if (!pa || !pb) return 0;
    return Sign(pa->GetKey().Compare(pb->GetKey(), false));
}

bool AssocArrayComparator::IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const {
    return Compare(a, b, sizeA, sizeB) == 0;
}

// The key must point to a CZQString, as FindKey passes it; a plain char pointer would be misread.
int32_t AssocArrayComparator::CompareToKey(const void* item, uint32_t, const void* key) const {
    const NamedPair* p = PairFromItem(item);
    if (!p || !key) return 0;
    return Sign(p->GetKey().Compare(*static_cast<const CZQString*>(key), false));
}

bool AssocArrayComparator::IsEqualToKey(const void* item, uint32_t size, const void* key) const {
    return CompareToKey(item, size, key) == 0;
}

AssocArrayComparator* AssocArrayComparator::GetComparator() {
    static AssocArrayComparator* instance = new AssocArrayComparator;
    return instance;
}

// ---------------------------------------------------------------------------
// AssocArray

AssocArray::AssocArray(bool keepSorted) : LArray(8, new AssocArrayComparator, keepSorted) {}

AssocArray::~AssocArray() {
    // The pairs go first, while the slots still hold their addresses.
    for (uint32_t i = m_itemCount; i >= 1; --i) delete PairAt(i);
    RemoveItemsAt(m_itemCount, 1);
}

void AssocArray::AdjustStorage(int32_t deltaItems, int32_t) {
    uint32_t newCount, newBytes;
    NewSizes(deltaItems, newCount, newBytes);
    // Room for 20 more items. With 8-byte items that is 160 bytes: growing to 8 bytes asks for
    // 168, and the block shrinks only once over 160 are unused or the array is empty.
    const uint32_t spare = 20 * m_itemSize;
    if (newBytes > m_dataAllocated) {
        uint64_t want = uint64_t(newBytes) + spare;
        // Near the 32-bit limit the spare room is dropped so that the size does not wrap.
        if (want > UINT32_MAX) want = newBytes;
        InternalAdjustAllocation(0, uint32_t(want));
    } else if (deltaItems < 0 && (newBytes == 0 || m_dataAllocated - newBytes > spare)) {
        InternalAdjustAllocation(0, newBytes);
    }
    CommitSizes(newCount, newBytes);
}

NamedPair* AssocArray::PairAt(uint32_t index) const {
    NamedPair* p = nullptr;
    if (!FetchItemAt(index, &p)) return nullptr;
    return p;
}

uint32_t AssocArray::FindKey(const CZQString& key) const {
    if (key.IsEmpty()) return 0;
    // Binary search is valid only while the items are really in order; otherwise the sorted kind
    // is searched linearly.
    if (m_keepSorted) return m_isSorted ? BinarySearchByKey(&key) : LinearSearchByKey(&key);
    // Backwards, so that the newest of several equal keys wins.
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        const NamedPair* p = PairAt(i);
        if (p && p->GetKey().Compare(key, false) == 0) return i;
    }
    return 0;
}

// Does not look for an existing key, so duplicates can arise; SetValue is the call that replaces.
bool AssocArray::NewPair(const CZQString& key, const CZQString& value) {
    if (key.IsEmpty()) return false;
    NamedPair* pair = new NamedPair(key, value);
    try {
        InsertItemsAt(1, index_Last, &pair);
    } catch (...) {
        // The array has not taken the pair when the insertion throws, so it is freed here.
        delete pair;
        throw;
    }
    return true;
}

bool AssocArray::SetValue(const CZQString& key, const CZQString& value) {
    if (key.IsEmpty()) return false;
    uint32_t index = FindKey(key);
    if (!index) return NewPair(key, value);
    PairAt(index)->SetValue(value);
    return true;
}

bool AssocArray::GetValue(const CZQString& key, CZQString& out) const {
    uint32_t index = FindKey(key);
    if (!index) return false;
    out = PairAt(index)->GetValue();
    return true;
}

// A missing key and an empty value look alike here; the overload above tells them apart and leaves
// its output untouched when the key is missing.
const CZQString& AssocArray::GetValue(const CZQString& key) const {
    uint32_t index = FindKey(key);
    if (!index) return CZQString::kEmptyString;
    return PairAt(index)->GetValue();
}

// Removes one pair only. In an unsorted array holding a=1 then a=2, deleting a makes lookups give
// 1 again.
bool AssocArray::DeletePair(const CZQString& key) {
    uint32_t index = FindKey(key);
    if (!index) return false;
    delete PairAt(index);
    RemoveItemsAt(1, index);
    return true;
}

// The array still owns the pair handed out. Changing its key in a sorted array would break the
// order binary search relies on.
bool AssocArray::GetNamedPairAtIndex(uint32_t index, NamedPair** out) const {
    if (!out) return false;
    return FetchItemAt(index, out);
}

// Adds to what the array already holds and returns the number of pairs added. With ';' and '=',
// "a=1; b; =3; c=4" gives 2: b has no separator and =3 no name, so both are skipped. A repeated
// name is added again and counted again.
int32_t AssocArray::ParseFromNameEqValueList(const CZQString& text, char pairSeparator, char nameValueSeparator) {
    int32_t added = 0;
    auto addPiece = [&](const CZQString& piece) {
        CZQString name, value;
        if (piece.SplitStringAt(nameValueSeparator, name, value) && !name.IsEmpty()) {
            NewPair(name, value);
            ++added;
        }
    };
    CZQString work(text);
    work.TrimLeft();
    work.TrimRight();
    for (;;) {
        CZQString piece, rest;
        if (!work.SplitStringAt(pairSeparator, piece, rest)) break;
        piece.TrimRight();
        addPiece(piece);
        rest.TrimLeft();
        work.StealCZQStringFromCZQString(rest);
    }
    // The last piece has no pair separator after it, so the loop ends without adding it.
    addPiece(work);
    return added;
}
