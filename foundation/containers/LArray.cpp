#include "foundation/containers/LArray.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

template <typename T>
T LoadValue(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
int32_t Order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Comparators

LComparator::~LComparator() = default;

int32_t LComparator::Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const {
    return BlockCompare(a, b, sizeA, sizeB);
}

bool LComparator::IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const {
    return Compare(a, b, sizeA, sizeB) == 0;
}

int32_t LComparator::CompareToKey(const void*, uint32_t, const void*) const { return 1; }

bool LComparator::IsEqualToKey(const void* item, uint32_t size, const void* key) const {
    return CompareToKey(item, size, key) == 0;
}

LComparator* LComparator::GetComparator() {
    static LComparator* instance = new LComparator;
    return instance;
}

int32_t LInt16Comparator::Compare(const void* a, const void* b, uint32_t, uint32_t) const {
    return Order(LoadValue<int16_t>(a), LoadValue<int16_t>(b));
}

bool LInt16Comparator::IsEqualTo(const void* a, const void* b, uint32_t, uint32_t) const {
    return LoadValue<int16_t>(a) == LoadValue<int16_t>(b);
}

LInt16Comparator* LInt16Comparator::GetComparator() {
    static LInt16Comparator* instance = new LInt16Comparator;
    return instance;
}

int32_t LInt32Comparator::Compare(const void* a, const void* b, uint32_t, uint32_t) const {
    return Order(LoadValue<int32_t>(a), LoadValue<int32_t>(b));
}

bool LInt32Comparator::IsEqualTo(const void* a, const void* b, uint32_t, uint32_t) const {
    return LoadValue<int32_t>(a) == LoadValue<int32_t>(b);
}

LInt32Comparator* LInt32Comparator::GetComparator() {
    static LInt32Comparator* instance = new LInt32Comparator;
    return instance;
}

int32_t LInt64Comparator::Compare(const void* a, const void* b, uint32_t, uint32_t) const {
    return Order(LoadValue<int64_t>(a), LoadValue<int64_t>(b));
}

bool LInt64Comparator::IsEqualTo(const void* a, const void* b, uint32_t, uint32_t) const {
    return LoadValue<int64_t>(a) == LoadValue<int64_t>(b);
}

LInt64Comparator* LInt64Comparator::GetComparator() {
    static LInt64Comparator* instance = new LInt64Comparator;
    return instance;
}

// ---------------------------------------------------------------------------
// LArray

LArray::LArray(uint32_t itemSize, LComparator* comparator, bool keepSorted) {
    InitArray(itemSize, comparator, true, keepSorted);
}

void LArray::InitArray(uint32_t itemSize, LComparator* comparator, bool isSorted, bool keepSorted) {
    m_itemSize = itemSize;
    m_itemCount = 0;
    m_dataStored = 0;
    m_dataAllocated = 0;
    m_items = nullptr;
    m_iteratorListHead = nullptr;
    if (comparator) {
        m_comparator = comparator;
        m_ownsComparator = true;
    } else {
        switch (itemSize) {
            case 8: m_comparator = LInt64Comparator::GetComparator(); break;
            case 4: m_comparator = LInt32Comparator::GetComparator(); break;
            case 2: m_comparator = LInt16Comparator::GetComparator(); break;
            default: m_comparator = LComparator::GetComparator(); break;
        }
        m_ownsComparator = false;
    }
    m_isSorted = isSorted;
    m_keepSorted = keepSorted;
}

LArray::~LArray() {
    for (LArrayIterator* it = m_iteratorListHead; it;) {
        LArrayIterator* next = it->GetNextIterator();
        it->ArrayDied();
        it = next;
    }
    m_iteratorListHead = nullptr;
    if (m_ownsComparator) delete m_comparator;
    m_comparator = nullptr;
    std::free(m_items);
    m_items = nullptr;
}

uint32_t LArray::GetItemSize(uint32_t) const { return m_itemSize; }

bool LArray::ValidIndex(uint32_t& index) const {
    if (index == index_Last) index = m_itemCount;
    return index >= 1 && index <= m_itemCount;
}

bool LArray::FetchItemAt(uint32_t index, void* out) const {
    if (!ValidIndex(index) || !out) return false;
    PeekItem(index, out);
    return true;
}

bool LArray::FetchItemAt(uint32_t index, void* out, uint32_t& ioSize) const {
    if (!ValidIndex(index) || !out) return false;
    if (ioSize == m_itemSize) {
        PeekItem(index, out);
    } else {
        uint32_t n = ioSize < m_itemSize ? ioSize : m_itemSize;
        std::memcpy(out, GetItemPtr(index), n);
        ioSize = n;
    }
    return true;
}

uint32_t LArray::FetchIndexOf(const void* item, uint32_t size) const {
    if (size == 0) size = m_itemSize;
    if (m_itemCount == 0 || !item) return index_Bad;
    return m_isSorted ? BinarySearch(item, size) : LinearSearch(item, size);
}

uint32_t LArray::BinarySearch(const void* item, uint32_t size) const {
    int64_t lo = 1, hi = m_itemCount;
    while (lo <= hi) {
        int64_t mid = (lo + hi) / 2;
        int32_t c = m_comparator->Compare(GetItemPtr(uint32_t(mid)), item, m_itemSize, size);
        if (c == 0) return uint32_t(mid);
        if (c > 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return index_Bad;
}

uint32_t LArray::LinearSearch(const void* item, uint32_t size) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        if (m_comparator->IsEqualTo(item, GetItemPtr(i), size, m_itemSize)) return i;
    }
    return index_Bad;
}

uint32_t LArray::FetchIndexOfKey(const void* key) const {
    if (m_itemCount == 0) return index_Bad;
    return m_isSorted ? BinarySearchByKey(key) : LinearSearchByKey(key);
}

uint32_t LArray::BinarySearchByKey(const void* key) const {
    int64_t lo = 1, hi = m_itemCount;
    while (lo <= hi) {
        int64_t mid = (lo + hi) / 2;
        int32_t c = m_comparator->CompareToKey(GetItemPtr(uint32_t(mid)), m_itemSize, key);
        if (c == 0) return uint32_t(mid);
        if (c > 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return index_Bad;
}

uint32_t LArray::LinearSearchByKey(const void* key) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        if (m_comparator->IsEqualToKey(GetItemPtr(i), m_itemSize, key)) return i;
    }
    return index_Bad;
}

uint32_t LArray::FetchInsertIndexOf(const void* item, uint32_t size) const {
    if (!m_isSorted) return index_Last;
    if (size == 0) size = m_itemSize;
    if (m_itemCount == 0) return 1;
    int64_t lo = 1, hi = m_itemCount, mid = 1;
    int32_t c = 0;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        c = m_comparator->Compare(GetItemPtr(uint32_t(mid)), item, m_itemSize, size);
        if (c == 0) return uint32_t(mid);
        if (c > 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return uint32_t(c < 0 ? mid + 1 : mid);
}

uint32_t LArray::FetchInsertIndexOfKey(const void* key) const {
    if (!m_isSorted) return index_Last;
    if (m_itemCount == 0) return 1;
    int64_t lo = 1, hi = m_itemCount, mid = 1;
    int32_t c = 0;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        c = m_comparator->CompareToKey(GetItemPtr(uint32_t(mid)), m_itemSize, key);
        if (c == 0) return uint32_t(mid);
        if (c > 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return uint32_t(c < 0 ? mid + 1 : mid);
}

uint32_t LArray::InsertItemsAt(uint32_t n, uint32_t index, const void* item, uint32_t size) {
    if (n == 0) return index_Bad;
    if (size == 0) size = m_itemSize;
    if (m_keepSorted && item) index = FetchInsertIndexOf(item, size);

    uint32_t oldCount = m_itemCount;
    uint32_t position = index == 0 ? 1 : (index > oldCount ? oldCount + 1 : index);

    uint64_t bytes = uint64_t(n) * m_itemSize;
    if (n > uint32_t(INT32_MAX) || bytes > uint64_t(INT32_MAX)) throw std::bad_alloc();
    AdjustStorage(int32_t(n), int32_t(bytes));
    if (oldCount > 0 && position <= oldCount)
        ShiftItems(position, oldCount, int32_t(n), int32_t(n * m_itemSize));
    m_isSorted = m_keepSorted;
    StoreNewItems(n, position, item, size);
    ItemsInserted(n, position);
    return position;
}

uint32_t LArray::AddItemIfUnique(const void* item) {
    if (FetchIndexOf(item) != index_Bad) return index_Bad;
    return InsertItemsAt(1, index_Last, item);
}

void LArray::RemoveItemsAt(uint32_t n, uint32_t index) {
    if (n == 0) return;
    if (!ValidIndex(index)) return;
    uint32_t available = m_itemCount - index + 1;
    if (n > available) n = available;
    uint32_t last = index + n - 1;
    uint32_t bytes = GrabItemRangeSize(index, last);
    if (last < m_itemCount) ShiftItems(last + 1, m_itemCount, -int32_t(n), -int32_t(bytes));
    AdjustStorage(-int32_t(n), -int32_t(bytes));
    ItemsRemoved(n, index);
}

void LArray::AssignItemsAt(uint32_t n, uint32_t index, const void* item, uint32_t size) {
    if (n == 0 || !item) return;
    if (!ValidIndex(index)) return;
    if (size == 0) size = m_itemSize;
    if (m_keepSorted) {
        uint32_t available = m_itemCount - index + 1;
        if (n > available) n = available;
        RemoveItemsAt(n, index);
        InsertItemsAt(n, index, item, size);
        return;
    }
    uint64_t last = uint64_t(index) + n - 1;
    if (last > m_itemCount) last = m_itemCount;
    for (uint32_t i = index; i <= uint32_t(last); ++i) PokeItem(i, item, size);
    m_isSorted = false;
}

void LArray::SwapItems(uint32_t a, uint32_t b) {
    if (m_keepSorted) return;
    if (!ValidIndex(a)) return;
    if (b == index_Last) b = m_itemCount;
    if (b < 1 || b > m_itemCount) return;
    StPointerBlock scratch(long(m_itemSize), true);
    InternalSwapItems(a, b, scratch);
    m_isSorted = false;
}

void LArray::MoveItem(uint32_t from, uint32_t to) {
    if (m_keepSorted) return;
    if (!ValidIndex(from)) return;
    if (to == index_Last) to = m_itemCount;
    if (to < 1 || to > m_itemCount || to == from) return;
    StPointerBlock scratch(long(m_itemSize), true);
    InternalMoveItem(from, to, scratch);
    m_isSorted = false;
}

void LArray::Remove(const void* item, uint32_t size) {
    uint32_t index = FetchIndexOf(item, size);
    if (index != index_Bad) RemoveItemsAt(1, index);
}

void* LArray::GetItemPtr(uint32_t index) const { return m_items + size_t(index - 1) * m_itemSize; }

void LArray::AdjustAllocation(uint32_t extraItems, uint32_t) {
    uint64_t bytes = (uint64_t(m_itemCount) + extraItems) * m_itemSize;
    if (bytes > UINT32_MAX) throw std::bad_alloc();
    InternalAdjustAllocation(0, uint32_t(bytes));
}

void LArray::EnsureSpaceForAdditionalItems(uint32_t n) {
    if (m_itemSize == 0) return;
    if (uint64_t(m_dataAllocated / m_itemSize) < uint64_t(m_itemCount) + n) {
        uint64_t extra = uint64_t(m_itemCount) + n;
        if (extra > UINT32_MAX) throw std::bad_alloc();
        AdjustAllocation(uint32_t(extra));
    }
}

void LArray::EnlargeSpaceIfFull(uint32_t n) {
    if (m_itemSize == 0) return;
    if (uint64_t(m_dataAllocated / m_itemSize) < uint64_t(m_itemCount) + 1) {
        uint64_t extra = uint64_t(m_itemCount) + n;
        if (extra > UINT32_MAX) throw std::bad_alloc();
        AdjustAllocation(uint32_t(extra));
    }
}

void LArray::Sort() {
    if (m_isSorted) return;
    if (m_itemCount <= 1) {
        m_isSorted = true;
        return;
    }
    uint32_t count = m_itemCount;
    uint32_t h = 1;
    if (count >= 18) {
        do {
            h = 3 * h + 1;
        } while (h < count / 9);
    }
    StPointerBlock scratch(long(m_itemSize), true);
    for (;;) {
        for (uint32_t i = h + 1; i <= count; ++i) {
            PeekItem(i, scratch);
            int64_t j = int64_t(i) - h;
            while (j >= 1 && m_comparator->Compare(scratch, GetItemPtr(uint32_t(j)), m_itemSize, m_itemSize) < 0) {
                InternalCopyItem(uint32_t(j), uint32_t(j + h));
                j -= h;
            }
            PokeItem(uint32_t(j + h), scratch, m_itemSize);
        }
        if (h <= 2) break;
        h /= 3;
    }
    m_isSorted = true;
}

void LArray::SetKeepSorted(bool keepSorted) {
    m_keepSorted = keepSorted;
    if (keepSorted) Sort();
}

void LArray::Copy(const LArray& other) {
    if (&other == this) return;
    char* block = nullptr;
    if (other.m_dataAllocated) {
        block = static_cast<char*>(std::malloc(other.m_dataAllocated));
        if (!block) throw std::bad_alloc();
        if (other.m_dataStored) std::memcpy(block, other.m_items, other.m_dataStored);
    }
    std::free(m_items);
    m_items = block;
    m_dataAllocated = other.m_dataAllocated;
    m_itemSize = other.m_itemSize;
    m_itemCount = other.m_itemCount;
    m_dataStored = other.m_dataStored;
    // The other's order only holds here when both arrays order alike.
    m_isSorted = m_itemCount <= 1 || (other.m_isSorted && other.m_comparator == m_comparator);
    if (m_keepSorted && !m_isSorted) Sort();
}

void LArray::DetachMyIter(LArrayIterator* iterator) { DetachIterator(iterator); }

void LArray::Clear() { RemoveItemsAt(m_itemCount, 1); }

bool LArray::IsEqualTo(const LArray& other) const {
    if (m_itemCount != other.m_itemCount || m_dataStored != other.m_dataStored) return false;
    return BlocksAreEqual(m_items, other.m_items, m_dataStored);
}

bool LArray::IsLessThan(const LArray& other) const {
    if (m_itemCount != other.m_itemCount) return m_itemCount < other.m_itemCount;
    uint32_t n = m_dataStored < other.m_dataStored ? m_dataStored : other.m_dataStored;
    if (n == 0) return false;
    return std::memcmp(m_items, other.m_items, n) < 0;
}

void LArray::PeekItem(uint32_t index, void* out) const {
    std::memcpy(out, GetItemPtr(index), m_itemSize);
}

void LArray::PokeItem(uint32_t index, const void* in, uint32_t size) {
    void* slot = GetItemPtr(index);
    if (size >= m_itemSize) {
        std::memcpy(slot, in, m_itemSize);
    } else {
        std::memcpy(slot, in, size);
        std::memset(static_cast<char*>(slot) + size, 0, m_itemSize - size);
    }
}

void LArray::InternalAdjustAllocation(uint32_t, uint32_t bytes) {
    if (bytes == m_dataAllocated) return;
    if (bytes == 0) {
        std::free(m_items);
        m_items = nullptr;
        m_dataAllocated = 0;
        return;
    }
    void* p = std::realloc(m_items, bytes);
    if (!p) {
        // Keeping a larger block than asked for is harmless.
        if (bytes < m_dataAllocated) return;
        throw std::bad_alloc();
    }
    m_items = static_cast<char*>(p);
    m_dataAllocated = bytes;
}

void LArray::NewSizes(int32_t deltaItems, uint32_t& newCount, uint32_t& newBytes) const {
    int64_t count = int64_t(m_itemCount) + deltaItems;
    if (count < 0) count = 0;
    uint64_t bytes = uint64_t(count) * m_itemSize;
    if (count > int64_t(UINT32_MAX) || bytes > UINT32_MAX) throw std::bad_alloc();
    newCount = uint32_t(count);
    newBytes = uint32_t(bytes);
}

void LArray::CommitSizes(uint32_t newCount, uint32_t newBytes) {
    m_itemCount = newCount;
    m_dataStored = newBytes;
}

void LArray::AdjustStorage(int32_t deltaItems, int32_t) {
    uint32_t newCount, newBytes;
    NewSizes(deltaItems, newCount, newBytes);
    if (newBytes > m_dataAllocated) {
        uint64_t want = uint64_t(newBytes) + m_itemSize;
        if (want > UINT32_MAX) want = newBytes;
        InternalAdjustAllocation(0, uint32_t(want));
    } else if (deltaItems < 0) {
        InternalAdjustAllocation(0, m_dataAllocated - (m_dataStored - newBytes));
    }
    CommitSizes(newCount, newBytes);
}

void LArray::AdjustStorageWithSpare(int32_t deltaItems, uint32_t growItems) {
    uint32_t newCount, newBytes;
    NewSizes(deltaItems, newCount, newBytes);
    uint64_t grow = uint64_t(growItems) * m_itemSize;
    if (newBytes > m_dataAllocated) {
        uint64_t want = newBytes + grow;
        if (want > UINT32_MAX) want = newBytes;
        InternalAdjustAllocation(0, uint32_t(want));
    } else if (deltaItems < 0) {
        if (newBytes == 0)
            InternalAdjustAllocation(0, 0);
        else if (uint64_t(m_dataAllocated) - newBytes > grow)
            InternalAdjustAllocation(0, uint32_t(newBytes + uint64_t(growItems / 2) * m_itemSize));
    }
    CommitSizes(newCount, newBytes);
}

void LArray::ShiftItems(uint32_t first, uint32_t last, int32_t, int32_t deltaBytes) {
    if (last < first) return;
    uint32_t bytes = GrabItemRangeSize(first, last);
    char* start = static_cast<char*>(GetItemPtr(first));
    BlockMoveData(start, start + deltaBytes, bytes);
}

void LArray::StoreNewItems(uint32_t n, uint32_t index, const void* item, uint32_t size) {
    if (!item) return;
    for (uint32_t i = 0; i < n; ++i) PokeItem(index + i, item, size);
}

void LArray::InternalSwapItems(uint32_t a, uint32_t b, void* scratch) {
    PeekItem(a, scratch);
    InternalCopyItem(b, a);
    PokeItem(b, scratch, m_itemSize);
}

void LArray::InternalMoveItem(uint32_t from, uint32_t to, void* scratch) {
    PeekItem(from, scratch);
    if (from < to)
        ShiftItems(from + 1, to, -1, -int32_t(m_itemSize));
    else
        ShiftItems(to, from - 1, 1, int32_t(m_itemSize));
    PokeItem(to, scratch, m_itemSize);
}

void LArray::InternalCopyItem(uint32_t from, uint32_t to) {
    if (from == to) return;
    std::memcpy(GetItemPtr(to), GetItemPtr(from), m_itemSize);
}

uint32_t LArray::GrabItemSize(uint32_t) const { return m_itemSize; }

uint32_t LArray::GrabItemRangeSize(uint32_t first, uint32_t last) const {
    return (last - first + 1) * m_itemSize;
}

void* LArray::GetItemsPointer() const {
    const_cast<LArray*>(this)->AdjustAllocation(0);
    return m_items;
}

void LArray::SetComparator(LComparator* comparator) {
    if (!comparator) return;
    if (comparator != m_comparator) {
        if (m_ownsComparator) delete m_comparator;
        m_comparator = comparator;
    }
    m_ownsComparator = true;
    if (m_itemCount >= 2) m_isSorted = false;
    if (m_keepSorted) Sort();
}

void LArray::AttachIterator(LArrayIterator* iterator) {
    if (!iterator) return;
    iterator->SetNextIterator(m_iteratorListHead);
    m_iteratorListHead = iterator;
}

void LArray::DetachIterator(LArrayIterator* iterator) {
    LArrayIterator* previous = nullptr;
    for (LArrayIterator* it = m_iteratorListHead; it; previous = it, it = it->GetNextIterator()) {
        if (it != iterator) continue;
        if (previous)
            previous->SetNextIterator(it->GetNextIterator());
        else
            m_iteratorListHead = it->GetNextIterator();
        it->SetNextIterator(nullptr);
        return;
    }
}

void LArray::ItemsInserted(uint32_t n, uint32_t index) {
    for (LArrayIterator* it = m_iteratorListHead; it; it = it->GetNextIterator()) it->ItemsInserted(n, index);
}

void LArray::ItemsRemoved(uint32_t n, uint32_t index) {
    for (LArrayIterator* it = m_iteratorListHead; it; it = it->GetNextIterator()) it->ItemsRemoved(n, index);
}

// ---------------------------------------------------------------------------
// Iterators

LArrayIterator::LArrayIterator(LArray& array, uint32_t start) : m_array(array) {
    m_array.AttachIterator(this);
    ResetTo(start);
}

LArrayIterator::~LArrayIterator() {
    if (m_currentIndex != index_ArrayDied) m_array.DetachMyIter(this);
}

void LArrayIterator::ResetTo(uint32_t start) {
    if (m_currentIndex == index_ArrayDied) return;
    uint32_t count = m_array.GetCount();
    if (start == 0) {
        m_currentIndex = index_BeforeStart;
        m_nextIndex = count ? 1u : uint32_t(index_AfterEnd);
    } else if (start <= count) {
        m_currentIndex = start;
        m_nextIndex = start < count ? start + 1 : index_AfterEnd;
    } else {
        m_currentIndex = index_AfterEnd;
        m_nextIndex = index_AfterEnd;
    }
}

bool LArrayIterator::FetchCurrent(void* out, uint32_t* ioSize) {
    if (m_currentIndex == index_ArrayDied) return false;
    if (m_currentIndex < 1 || m_currentIndex > m_array.GetCount()) return false;
    return ioSize ? m_array.FetchItemAt(m_currentIndex, out, *ioSize) : m_array.FetchItemAt(m_currentIndex, out);
}

void LArrayIterator::NextFromCurrent() {
    uint32_t count = m_array.GetCount();
    if (m_currentIndex == index_AfterEnd || m_currentIndex >= count)
        m_nextIndex = index_AfterEnd;
    else
        m_nextIndex = m_currentIndex + 1;
}

bool LArrayIterator::Current(void* out) { return FetchCurrent(out, nullptr); }

bool LArrayIterator::Current(void* out, uint32_t& ioSize) { return FetchCurrent(out, &ioSize); }

void LArrayIterator::CalcNextIndex() {
    if (m_currentIndex == index_ArrayDied) return;
    m_currentIndex = m_nextIndex;
    NextFromCurrent();
}

bool LArrayIterator::Next(void* out) {
    if (m_currentIndex == index_ArrayDied) return false;
    CalcNextIndex();
    return FetchCurrent(out, nullptr);
}

bool LArrayIterator::Next(void* out, uint32_t& ioSize) {
    if (m_currentIndex == index_ArrayDied) return false;
    CalcNextIndex();
    return FetchCurrent(out, &ioSize);
}

bool LArrayIterator::CalcPreviousIndex() {
    if (m_currentIndex == index_ArrayDied) return true;
    uint32_t count = m_array.GetCount();
    if (m_currentIndex == index_BeforeStart) {
        // stays before the first item
    } else if (m_currentIndex == index_AfterEnd) {
        m_currentIndex = count;
    } else if (m_currentIndex == index_Removed) {
        m_currentIndex = m_nextIndex == index_AfterEnd ? count : m_nextIndex - 1;
    } else {
        m_currentIndex = m_currentIndex > count ? count : m_currentIndex - 1;
    }
    NextFromCurrent();
    return true;
}

bool LArrayIterator::Previous(void* out) {
    if (m_currentIndex == index_ArrayDied) return false;
    CalcPreviousIndex();
    return FetchCurrent(out, nullptr);
}

bool LArrayIterator::Previous(void* out, uint32_t& ioSize) {
    if (m_currentIndex == index_ArrayDied) return false;
    CalcPreviousIndex();
    return FetchCurrent(out, &ioSize);
}

void LArrayIterator::ArrayDied() {
    m_currentIndex = index_ArrayDied;
    m_nextIndex = index_ArrayDied;
    m_nextIterator = nullptr;
}

// The markers (before start, after end, removed) are positions, not indices:
// they are never shifted. An iterator after the end stays there.
void LArrayIterator::ItemsInserted(uint32_t n, uint32_t index) {
    if (m_currentIndex == index_ArrayDied || m_currentIndex == index_AfterEnd) return;
    if (m_currentIndex == index_Removed) {
        if (m_nextIndex != index_AfterEnd && m_nextIndex >= index) m_nextIndex += n;
        return;
    }
    if (m_currentIndex != index_BeforeStart && m_currentIndex >= index) m_currentIndex += n;
    NextFromCurrent();
}

void LArrayIterator::ItemsRemoved(uint32_t n, uint32_t index) {
    if (m_currentIndex == index_ArrayDied || m_currentIndex == index_AfterEnd) return;
    uint32_t count = m_array.GetCount();
    uint64_t end = uint64_t(index) + n;  // first index after the removed run
    if (m_currentIndex == index_Removed) {
        // Waiting between items: the item the next Next returns follows the
        // removed run when it was inside it.
        if (m_nextIndex != index_AfterEnd) {
            if (m_nextIndex >= end)
                m_nextIndex -= n;
            else if (m_nextIndex >= index)
                m_nextIndex = index;
            if (m_nextIndex > count) m_nextIndex = index_AfterEnd;
        }
        return;
    }
    if (m_currentIndex < index) {
        NextFromCurrent();
    } else if (m_currentIndex < end) {
        m_currentIndex = index_Removed;
        m_nextIndex = index > count ? uint32_t(index_AfterEnd) : index;
    } else {
        m_currentIndex -= n;
        NextFromCurrent();
    }
}

// ---------------------------------------------------------------------------
// Lists

LList::LList() : LArray(8, nullptr, false) {}

LList::LList(uint32_t itemSize, uint32_t reserveItems) : LArray(itemSize, nullptr, false) {
    uint64_t bytes = uint64_t(reserveItems) * itemSize;
    if (bytes > UINT32_MAX) throw std::bad_alloc();
    InternalAdjustAllocation(0, uint32_t(bytes));
}

void LList::SetItemAt(uint32_t index, const void* item) { AssignItemsAt(1, index, item, 0); }

CVRGrowList::CVRGrowList() : LList() {}

CVRGrowList::CVRGrowList(uint32_t itemSize, uint32_t reserveItems) : LList(itemSize, 0) {
    uint64_t bytes = uint64_t(reserveItems) * itemSize;
    if (bytes > UINT32_MAX) throw std::bad_alloc();
    InternalAdjustAllocation(0, uint32_t(bytes));
}

uint16_t CVRGrowList::GetGrowSize() const { return m_growSize; }

void CVRGrowList::AdjustStorage(int32_t deltaItems, int32_t) { AdjustStorageWithSpare(deltaItems, m_growSize); }

// ---------------------------------------------------------------------------
// Memory helpers

void BlockMove(const char* src, char* dst, long n) {
    if (n > 0 && src != dst) std::memmove(dst, src, size_t(n));
}

void BlockMoveData(const char* src, char* dst, uint32_t n) {
    if (n > 0 && src != dst) std::memmove(dst, src, n);
}

int32_t BlockCompare(const void* a, const void* b, uint32_t n) {
    const unsigned char* pa = static_cast<const unsigned char*>(a);
    const unsigned char* pb = static_cast<const unsigned char*>(b);
    for (uint32_t i = 0; i < n; ++i) {
        if (pa[i] != pb[i]) return int32_t(pa[i]) - int32_t(pb[i]);
    }
    return 0;
}

int32_t BlockCompare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) {
    int32_t c = BlockCompare(a, b, sizeA < sizeB ? sizeA : sizeB);
    if (c != 0) return c;
    return sizeA < sizeB ? -1 : (sizeA > sizeB ? 1 : 0);
}

bool BlocksAreEqual(const void* a, const void* b, uint32_t n) {
    return n == 0 || std::memcmp(a, b, n) == 0;
}

StPointerBlock::StPointerBlock(long size, bool throwIfFailed) {
    m_block = static_cast<char*>(std::malloc(size > 0 ? size_t(size) : 1));
    if (!m_block && throwIfFailed) throw int(2);
}

StPointerBlock::~StPointerBlock() { std::free(m_block); }

StClearPointerBlock::StClearPointerBlock(long size, bool throwIfFailed) {
    m_block = static_cast<char*>(std::calloc(size > 0 ? size_t(size) : 1, 1));
    if (!m_block && throwIfFailed) throw int(2);
}
