// Growable arrays of fixed-size items with 1-based indices, comparators that
// order and match items, iterators that survive inserts and removals, and the
// small memory helpers the containers use.
//
// Index 0 means "no item"; the index 0x7FFFFFFF stands for the last item
// (inserts at it, or anywhere past the end, append). The arrays never delete
// what pointer items point to: owning subclasses do that themselves.
#pragma once

#include <cstdint>

class LArrayIterator;

// ---------------------------------------------------------------------------
// Comparators

// Orders items by their bytes (unsigned, shorter first on a common prefix).
class LComparator {
public:
    LComparator() = default;
    LComparator(const LComparator&) = delete;
    LComparator& operator=(const LComparator&) = delete;
    virtual ~LComparator();

    // Negative, 0 or positive.
    virtual int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const;
    virtual bool IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const;
    // Key lookups are not supported by the base class: always 1 / false.
    virtual int32_t CompareToKey(const void* item, uint32_t size, const void* key) const;
    virtual bool IsEqualToKey(const void* item, uint32_t size, const void* key) const;

    // One process-wide instance; never deleted.
    static LComparator* GetComparator();
};

// Signed 16-bit items. Compare returns -1, 0 or 1.
class LInt16Comparator : public LComparator {
public:
    int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    bool IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    static LInt16Comparator* GetComparator();
};

// Signed 32-bit items. Compare returns -1, 0 or 1 (never a difference, which
// would overflow for values far apart).
class LInt32Comparator : public LComparator {
public:
    int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    bool IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    static LInt32Comparator* GetComparator();
};

// Signed 64-bit items (also pointer items: pointer equality). -1, 0 or 1.
class LInt64Comparator : public LComparator {
public:
    int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    bool IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    static LInt64Comparator* GetComparator();
};

// ---------------------------------------------------------------------------
// LArray

class LArray {
public:
    enum : uint32_t {
        index_Bad = 0,
        index_Last = 0x7FFFFFFF,
    };

    // Without a comparator the shared one for the item size is used (8, 4, 2
    // bytes: integer comparators; otherwise bytes) and not owned; a given
    // comparator is owned.
    explicit LArray(uint32_t itemSize = 4, LComparator* comparator = nullptr, bool keepSorted = false);
    LArray(const LArray&) = delete;
    LArray& operator=(const LArray&) = delete;
    virtual ~LArray();

    // Re-initialises the fields of an existing array; frees nothing.
    void InitArray(uint32_t itemSize, LComparator* comparator, bool isSorted, bool keepSorted);

    virtual uint32_t GetItemSize(uint32_t index) const;
    virtual bool FetchItemAt(uint32_t index, void* out) const;
    // Copies min(item size, ioSize) bytes and stores that number in ioSize.
    virtual bool FetchItemAt(uint32_t index, void* out, uint32_t& ioSize) const;
    virtual uint32_t FetchIndexOf(const void* item, uint32_t size = 0) const;
    // Returns the index of the first inserted item, 0 when n is 0.
    virtual uint32_t InsertItemsAt(uint32_t n, uint32_t index, const void* item, uint32_t size = 0);
    virtual uint32_t AddItemIfUnique(const void* item);
    virtual void RemoveItemsAt(uint32_t n, uint32_t index);
    virtual void AssignItemsAt(uint32_t n, uint32_t index, const void* item, uint32_t size = 0);
    virtual void SwapItems(uint32_t a, uint32_t b);
    virtual void MoveItem(uint32_t from, uint32_t to);
    virtual void Remove(const void* item, uint32_t size = 0);
    // No range check.
    virtual void* GetItemPtr(uint32_t index) const;
    virtual void AdjustAllocation(uint32_t extraItems, uint32_t unused = 0);
    virtual void EnsureSpaceForAdditionalItems(uint32_t n);
    virtual void EnlargeSpaceIfFull(uint32_t n);
    virtual void Sort();
    virtual void SetKeepSorted(bool keepSorted);
    virtual uint32_t FetchIndexOfKey(const void* key) const;
    virtual uint32_t FetchInsertIndexOf(const void* item, uint32_t size = 0) const;
    virtual uint32_t FetchInsertIndexOfKey(const void* key) const;
    virtual void Copy(const LArray& other);
    virtual void DetachMyIter(LArrayIterator* iterator);
    // Removes all items; deletes nothing they point to.
    virtual void Clear();
    virtual bool IsEqualTo(const LArray& other) const;
    virtual bool IsLessThan(const LArray& other) const;
    virtual void PeekItem(uint32_t index, void* out) const;
    virtual void PokeItem(uint32_t index, const void* in, uint32_t size);
    virtual void InternalAdjustAllocation(uint32_t unused, uint32_t bytes);
    // The one place where the item count changes.
    virtual void AdjustStorage(int32_t deltaItems, int32_t deltaBytes);
    virtual void ShiftItems(uint32_t first, uint32_t last, int32_t deltaItems, int32_t deltaBytes);
    virtual void StoreNewItems(uint32_t n, uint32_t index, const void* item, uint32_t size);
    virtual void InternalSwapItems(uint32_t a, uint32_t b, void* scratch);
    virtual void InternalMoveItem(uint32_t from, uint32_t to, void* scratch);
    virtual void InternalCopyItem(uint32_t from, uint32_t to);
    virtual uint32_t GrabItemSize(uint32_t index) const;
    virtual uint32_t GrabItemRangeSize(uint32_t first, uint32_t last) const;

    // Replaces 0x7FFFFFFF by the count; true for 1 <= index <= count.
    bool ValidIndex(uint32_t& index) const;
    // Trims the allocation to the stored bytes and returns the storage.
    void* GetItemsPointer() const;
    uint32_t BinarySearch(const void* item, uint32_t size) const;
    uint32_t LinearSearch(const void* item, uint32_t size) const;
    uint32_t BinarySearchByKey(const void* key) const;
    uint32_t LinearSearchByKey(const void* key) const;
    // Adopts and owns a non-null comparator (deleting an owned old one).
    void SetComparator(LComparator* comparator);
    LComparator* GetComparator() const { return m_comparator; }
    void SetOwnsComparator(bool owns) { m_ownsComparator = owns; }
    bool OwnsComparator() const { return m_ownsComparator; }
    void AttachIterator(LArrayIterator* iterator);
    void DetachIterator(LArrayIterator* iterator);
    void ItemsInserted(uint32_t n, uint32_t index);
    void ItemsRemoved(uint32_t n, uint32_t index);

    uint32_t GetCount() const { return m_itemCount; }
    uint32_t GetBytesStored() const { return m_dataStored; }
    uint32_t GetBytesAllocated() const { return m_dataAllocated; }
    bool IsSorted() const { return m_isSorted; }
    void SetIsSorted(bool sorted) { m_isSorted = sorted; }
    bool IsKeepSorted() const { return m_keepSorted; }

protected:
    uint32_t m_itemSize = 0;
    uint32_t m_itemCount = 0;
    uint32_t m_dataStored = 0;
    uint32_t m_dataAllocated = 0;
    char* m_items = nullptr;
    LArrayIterator* m_iteratorListHead = nullptr;
    LComparator* m_comparator = nullptr;
    bool m_ownsComparator = false;
    bool m_isSorted = true;
    bool m_keepSorted = false;

    // New count and bytes after a change of deltaItems; throws std::bad_alloc
    // when they do not fit 32 bits.
    void NewSizes(int32_t deltaItems, uint32_t& newCount, uint32_t& newBytes) const;
    void CommitSizes(uint32_t newCount, uint32_t newBytes);
    // Storage policy of the grow lists: growth adds growItems spare items; a
    // removal frees an emptied block and, when more than growItems items of
    // room would be free, keeps growItems / 2 spare items.
    void AdjustStorageWithSpare(int32_t deltaItems, uint32_t growItems);
};

// ---------------------------------------------------------------------------
// Iterators

class LArrayIterator {
public:
    enum : uint32_t {
        index_BeforeStart = 0,
        index_AfterEnd = 0xFFFFFFFE,
        index_Removed = 0xFFFFFFFC,
        index_ArrayDied = 0xFFFFFFFA,
    };

    // start: 0 before the first item, 1..count at that item, anything above
    // the count (0xFFFFFFFF) after the last item.
    LArrayIterator(LArray& array, uint32_t start = 0);
    LArrayIterator(const LArrayIterator&) = delete;
    LArrayIterator& operator=(const LArrayIterator&) = delete;
    ~LArrayIterator();

    void ResetTo(uint32_t start);
    bool Current(void* out);
    bool Current(void* out, uint32_t& ioSize);
    bool Next(void* out);
    bool Next(void* out, uint32_t& ioSize);
    bool Previous(void* out);
    bool Previous(void* out, uint32_t& ioSize);
    void CalcNextIndex();
    bool CalcPreviousIndex();

    void SetNextIterator(LArrayIterator* next) { m_nextIterator = next; }
    LArrayIterator* GetNextIterator() const { return m_nextIterator; }
    LArray& GetArray() const { return m_array; }
    uint32_t GetCurrentIndex() const { return m_currentIndex; }
    uint32_t GetNextIndex() const { return m_nextIndex; }

    void ArrayDied();
    void ItemsInserted(uint32_t n, uint32_t index);
    void ItemsRemoved(uint32_t n, uint32_t index);

private:
    LArrayIterator* m_nextIterator = nullptr;
    LArray& m_array;
    uint32_t m_currentIndex = 0;
    uint32_t m_nextIndex = 0;

    bool FetchCurrent(void* out, uint32_t* ioSize);
    void NextFromCurrent();
};

// ---------------------------------------------------------------------------
// Lists

class LList : public LArray {
public:
    // 8-byte items, shared 64-bit comparator, not kept sorted.
    LList();
    // Allocation set to exactly reserveItems items.
    LList(uint32_t itemSize, uint32_t reserveItems);

    virtual void SetItemAt(uint32_t index, const void* item);
};

// Grows its storage 10 items at a time and gives room back with hysteresis.
class CVRGrowList : public LList {
public:
    CVRGrowList();
    CVRGrowList(uint32_t itemSize, uint32_t reserveItems);

    void AdjustStorage(int32_t deltaItems, int32_t deltaBytes) override;
    virtual uint16_t GetGrowSize() const;

protected:
    uint16_t m_growSize = 10;
};

class LListIterator : public LArrayIterator {
public:
    LListIterator(LList& list, uint32_t start = 0) : LArrayIterator(list, start) {}
};

// ---------------------------------------------------------------------------
// Memory helpers

// Overlap-safe copies (source first, destination second).
void BlockMove(const char* src, char* dst, long n);
void BlockMoveData(const char* src, char* dst, uint32_t n);
// Unsigned byte comparison: the difference of the first differing pair, else 0.
int32_t BlockCompare(const void* a, const void* b, uint32_t n);
// As above over min(sizeA, sizeB) bytes; then the shorter block first (-1/1).
int32_t BlockCompare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB);
bool BlocksAreEqual(const void* a, const void* b, uint32_t n);

// A block from the C allocator, freed on destruction. With throwIfFailed a
// failed allocation throws the int 2.
class StPointerBlock {
public:
    StPointerBlock(long size, bool throwIfFailed = true);
    StPointerBlock(const StPointerBlock&) = delete;
    StPointerBlock& operator=(const StPointerBlock&) = delete;
    ~StPointerBlock();
    char* Get() const { return m_block; }
    operator char*() const { return m_block; }
    bool IsValid() const { return m_block != nullptr; }

protected:
    StPointerBlock() = default;
    char* m_block = nullptr;
};

// The same, zero-filled.
class StClearPointerBlock : public StPointerBlock {
public:
    StClearPointerBlock(long size, bool throwIfFailed = true);
};

// Sets a variable for the lifetime of the guard and restores it afterwards.
template <typename T>
class StValueChanger {
public:
    StValueChanger(T& variable, T newValue) : m_variable(variable), m_saved(variable) { m_variable = newValue; }
    StValueChanger(const StValueChanger&) = delete;
    StValueChanger& operator=(const StValueChanger&) = delete;
    ~StValueChanger() { m_variable = m_saved; }

private:
    T& m_variable;
    T m_saved;
};
