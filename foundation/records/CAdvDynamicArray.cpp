/*
 * Stores, compares, merges and converts arrays of fixed-size items, treating 2- and 4-byte items
 * as integers. The item size held by the array decides how each item is written, read or parsed.
 * ReadFromReqBuffer undoes WriteToReqBuffer, and copying an array runs the two in turn through a
 * temporary buffer. Text comes in token by token through AddTokenValue. The growing variant
 * differs only in how much storage it keeps.
 */
#include "foundation/records/CAdvDynamicArray.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/containers/CStringTokenizer.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

CAdvDynamicArray::CAdvDynamicArray(uint32_t itemSize) : LList(itemSize, 0) {}

CAdvDynamicArray::CAdvDynamicArray(CZQReqBuffer& buffer) : LList(0, 0) {
    ReadFromReqBuffer(buffer);
}

CAdvDynamicArray::CAdvDynamicArray(const CAdvDynamicArray& other) : LList(other.m_itemSize, 0) {
    *this = other;
}

CAdvDynamicArray& CAdvDynamicArray::operator=(const CAdvDynamicArray& other) {
    // The source is written out before this array is cleared, so assigning an array to itself
    // works. The buffer carries item size, count and items only; this array keeps its own sort
    // mode.
    CZQReqBuffer buffer;
    other.WriteToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadFromReqBuffer(buffer);
    return *this;
}

bool CAdvDynamicArray::operator==(const CAdvDynamicArray& other) const {
    if (m_itemSize != other.m_itemSize || m_itemCount != other.m_itemCount) return false;
    if (m_dataStored == 0) return true;
    return std::memcmp(m_items, other.m_items, m_dataStored) == 0;
}

bool CAdvDynamicArray::operator!=(const CAdvDynamicArray& other) const {
    return !(*this == other);
}

void CAdvDynamicArray::ResetToItemSize(uint32_t itemSize) {
    Clear();
    InternalAdjustAllocation(0, 0);
    if (itemSize != m_itemSize) {
        // Keep an owned comparator only while the item size stays.
        if (m_ownsComparator) delete m_comparator;
        // InitArray starts the array afresh, so the registered iterators are put back after it.
        // The comparator is not: it was for the old item size.
        LArrayIterator* iterators = m_iteratorListHead;
        InitArray(itemSize, nullptr, true, m_keepSorted);
        m_iteratorListHead = iterators;
    }
}

bool CAdvDynamicArray::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_itemSize;
    buffer += m_itemCount;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const char* p = m_items + uint64_t(i - 1) * m_itemSize;
        // ReadFromReqBuffer must pick the same branch for each size, or the two wire forms part.
        // memcpy spares p from having to be aligned.
        if (m_itemSize == 4) {
            int32_t v;
            std::memcpy(&v, p, 4);
            buffer += static_cast<int>(v);
        } else if (m_itemSize == 2) {
            int16_t v;
            std::memcpy(&v, p, 2);
            buffer += static_cast<short>(v);
        } else if (m_itemSize != 0) {
            buffer.AddDetail(static_cast<const void*>(p), m_itemSize);
        }
    }
    return true;
}

bool CAdvDynamicArray::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int itemSize = 0, count = 0;
    bool ok = buffer.GetDetail(&itemSize);
    ok = buffer.GetDetail(&count) && ok;
    if (!ok) {
        ResetToItemSize(0);
        return false;
    }
    // Taken in 64 bits, since 65536 items of 65536 bytes would wrap to 0 in 32 and pass the check
    // below. Item size 0 with a count is refused by itself, as its product is 0 for any count.
    uint64_t bytes = uint64_t(itemSize) * count;
    if (bytes > buffer.GetRemaining() || (itemSize == 0 && count != 0)) {
        // This failure keeps the present item size, while a short header leaves item size 0.
        ResetToItemSize(m_itemSize);
        return false;
    }
    ResetToItemSize(itemSize);
    if (count == 0) return true;
    // Items go in wire order; a keep-sorted array sorts them afterwards.
    bool keepSorted = m_keepSorted;
    m_keepSorted = false;
    InternalAdjustAllocation(0, static_cast<uint32_t>(bytes));
    // The null source only makes room; the loop below fills the items in place.
    InsertItemsAt(count, index_Last, nullptr);
    m_keepSorted = keepSorted;
    for (uint32_t i = 0; i < count; ++i) {
        char* p = m_items + uint64_t(i) * itemSize;
        if (itemSize == 4) {
            int v = 0;
            buffer.GetDetail(&v);
            std::memcpy(p, &v, 4);
        } else if (itemSize == 2) {
            short v = 0;
            buffer.GetDetail(&v);
            std::memcpy(p, &v, 2);
        } else {
            buffer.GetDetail(static_cast<void*>(p), itemSize);
        }
    }
    if (keepSorted) Sort();
    return true;
}

void CAdvDynamicArray::CopyListFromList(const LArray* list) {
    if (list == nullptr || list == this || list->GetItemSize(1) != m_itemSize) return;
    Clear();
    AppendListFromList(list);
}

void CAdvDynamicArray::AppendListFromList(const LArray* list) {
    if (list == nullptr || list->GetCount() == 0 || m_itemSize == 0) return;
    if (list->GetItemSize(1) != m_itemSize) return;
    // Inserting could move the storage that the source pointers point into, so a copy is appended
    // instead: an unsorted {1, 2} becomes {1, 2, 1, 2}.
    if (list == this) {
        CAdvDynamicArray copy(*this);
        AppendListFromList(&copy);
        return;
    }
    uint32_t n = list->GetCount();
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 1; i <= n; ++i) InsertItemsAt(1, index_Last, list->GetItemPtr(i));
}

uint32_t CAdvDynamicArray::AddListItemsIfUnique(const LArray* list) {
    if (list == nullptr || m_itemSize == 0 || list->GetItemSize(1) != m_itemSize) return 0;
    // A value repeated in the source goes in once, as its second copy finds the first: {1, 2} with
    // {2, 3, 3} gains one 3 and returns 1.
    uint32_t added = 0;
    for (uint32_t i = 1; i <= list->GetCount(); ++i)
        if (AddItemIfUnique(list->GetItemPtr(i)) != 0) ++added;
    return added;
}

bool CAdvDynamicArray::SetListItemsPreserveOrder(const LArray* list) {
    if (list == nullptr || m_itemSize == 0 || list->GetItemSize(1) != m_itemSize) return false;
    bool changed = false;
    // Last to first, so a removal does not shift items still to be checked. For {5, 1, 3} and the
    // list {3, 4, 5}, 1 goes here and 4 is appended below, giving {5, 3, 4}.
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        if (list->FetchIndexOf(GetItemPtr(i), m_itemSize) == 0) {
            RemoveItemsAt(1, i);
            changed = true;
        }
    }
    for (uint32_t i = 1; i <= list->GetCount(); ++i) {
        const void* item = list->GetItemPtr(i);
        if (FetchIndexOf(item, m_itemSize) == 0) {
            InsertItemsAt(1, index_Last, item);
            changed = true;
        }
    }
    return changed;
}

void CAdvDynamicArray::AddTokenValue(const char* token, bool unique) {
    if (m_itemSize == 2) {
        // The cast keeps the low 16 bits, so "70000" is stored as 4464.
        short v = static_cast<short>(std::atoi(token));
        if (unique)
            AddItemIfUnique(&v);
        else
            InsertItemsAt(1, index_Last, &v);
    } else if (m_itemSize == 4) {
        uint32_t v = static_cast<uint32_t>(std::strtoul(token, nullptr, 10));
        if (unique)
            AddItemIfUnique(&v);
        else
            InsertItemsAt(1, index_Last, &v);
    }
}

namespace {

// Hands each token (runs of delimiters separate; no empty tokens) to f.
template <typename F>
void ForEachToken(const char* text, const char* delimiters, F f) {
    if (text == nullptr || *text == '\0' || delimiters == nullptr) return;
    CStringTokenizer tokens(text, delimiters);
    for (const char* t = tokens.NextToken(); t != nullptr; t = tokens.NextToken()) f(t);
}

}  // namespace

void CAdvDynamicArray::CopyListFromCharacterSepString(const char* text, const char* delimiters) {
    ForEachToken(text, delimiters, [this](const char* t) { AddTokenValue(t, false); });
}

void CAdvDynamicArray::CopyListFromCommaSepString(const char* text) {
    CopyListFromCharacterSepString(text, ",");
}

void CAdvDynamicArray::CopyUniqueListItemsFromStringUsingStrTokDelimsAndSort(const char* text,
                                                                           const char* delimiters) {
    // Turned on before the first token so that each value is placed as it is added, and left on
    // afterwards: "3,1,3" in an empty array gives {1, 3}.
    SetKeepSorted(true);
    ForEachToken(text, delimiters, [this](const char* t) { AddTokenValue(t, true); });
}

void CAdvDynamicArray::CopyListToCharacterSepString(CZQString& out, const char* separator,
                                                    bool spaceAfterSeparator, bool unsignedValues) const {
    if (m_itemCount == 0 || (m_itemSize != 2 && m_itemSize != 4)) return;
    if (separator == nullptr) separator = "";
    std::string text;
    char num[24];
    for (uint32_t i = 0; i < m_itemCount; ++i) {
        const char* p = m_items + uint64_t(i) * m_itemSize;
        if (m_itemSize == 4) {
            int32_t v;
            std::memcpy(&v, p, 4);
            if (unsignedValues)
                std::snprintf(num, sizeof num, "%u", static_cast<uint32_t>(v));
            else
                std::snprintf(num, sizeof num, "%d", v);
        } else {
            // Unsigned output goes through uint16_t first, or the sign would be extended: -1
            // prints as 65535 and not as 4294967295.
            int16_t v;
            std::memcpy(&v, p, 2);
            if (unsignedValues)
                std::snprintf(num, sizeof num, "%u", static_cast<unsigned>(static_cast<uint16_t>(v)));
            else
                std::snprintf(num, sizeof num, "%d", static_cast<int>(v));
        }
        if (i > 0) {
            text += separator;
            if (spaceAfterSeparator) text += ' ';
        }
        text += num;
    }
    out += text.c_str();
}

void CAdvDynamicArray::CopyListToCommaSepString(CZQString& out, bool spaceAfterSeparator,
                                                bool unsignedValues) const {
    CopyListToCharacterSepString(out, ",", spaceAfterSeparator, unsignedValues);
}

uint32_t CAdvDynamicArray::GetUInt32At(uint32_t index) const {
    uint32_t v = 0;
    if (m_itemSize != 4 || !FetchItemAt(index, &v)) return 0;
    return v;
}

uint32_t CAdvDynamicArray::AddUInt32(uint32_t value) {
    if (m_itemSize != 4) return 0;
    return InsertItemsAt(1, index_Last, &value);
}

// ---------------------------------------------------------------------------

CGrowAdvDynamicArray::CGrowAdvDynamicArray(CZQReqBuffer& buffer) : CAdvDynamicArray(0u) {
    // Read here and not by the base's buffer constructor, because while the base is being
    // constructed a virtual call does not yet reach this class's AdjustStorage.
    ReadFromReqBuffer(buffer);
}

void CGrowAdvDynamicArray::AdjustStorage(int32_t deltaItems, int32_t) {
    const uint64_t kGrowItems = 500, kShrinkSpare = 250;
    uint32_t newCount, newBytes;
    NewSizes(deltaItems, newCount, newBytes);
    // Growth adds room for 500 more items: 4-byte items needing 404 bytes get 2404. Where that sum
    // passes 32 bits, just the bytes needed are taken.
    if (newBytes > m_dataAllocated) {
        uint64_t want = newBytes + kGrowItems * m_itemSize;
        if (want > UINT32_MAX) want = newBytes;
        InternalAdjustAllocation(0, static_cast<uint32_t>(want));
    } else if (deltaItems < 0) {
        // Storage shrinks only when room for more than 500 items is spare, and keeps 250, so
        // adding and removing around one size does not reallocate each time. With 4000 bytes
        // allocated for 4-byte items, a drop to 1996 leaves 2004 spare, over the limit of 2000,
        // and 2996 are kept.
        if (newBytes == 0)
            InternalAdjustAllocation(0, 0);
        else if (uint64_t(m_dataAllocated) - newBytes > kGrowItems * m_itemSize)
            InternalAdjustAllocation(0, static_cast<uint32_t>(newBytes + kShrinkSpare * m_itemSize));
    }
    CommitSizes(newCount, newBytes);
}
