// Small helpers shared by the record families: four-character codes, typed
// access to lists of pointers, and the bound that keeps a count read from the
// wire from outgrowing the bytes that remain.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "protocol/CZQReqBuffer.h"

// A four-character code with the first character in the high byte.
constexpr uint32_t ZQFourCC(const char (&s)[5]) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(s[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[3]));
}

// The pointer at a 1-based position of a list of pointers; null when out of range.
template <class T>
T* ZQPtrAt(const LArray& list, uint32_t index) {
    void* p = nullptr;
    if (!list.FetchItemAt(index, &p)) return nullptr;
    return static_cast<T*>(p);
}

template <class T>
void ZQAppendPtr(LArray& list, T* item) {
    void* p = item;
    list.InsertItemsAt(1, LArray::index_Last, &p);
}

// True when count items of at least minBytes each can still lie in the buffer.
inline bool ZQCountFits(uint64_t count, uint32_t minBytes, const CZQReqBuffer& buffer) {
    return count * (minBytes == 0 ? 1u : minBytes) <= buffer.GetRemaining();
}

// On a 1-based sequence of count items ascending by some key: the first index
// whose item is not before the wanted key (before(index) false), else count + 1.
template <class Before>
uint32_t ZQLowerBound(uint32_t count, Before before) {
    uint32_t lo = 1, hi = count + 1;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (before(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The smaller of count and the number of items of at least minBytes each that
// the buffer can still hold: what a count from outside may reserve.
inline uint32_t ZQBoundCount(uint32_t count, uint32_t minBytes, const CZQReqBuffer& buffer) {
    uint32_t fit = buffer.GetRemaining() / (minBytes == 0 ? 1u : minBytes);
    return count < fit ? count : fit;
}
