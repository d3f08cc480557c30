// Small helpers shared by the record families: four-character codes and typed
// access to lists of pointers. The bounds on counts read from the wire come
// with the request buffer.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/wire/ReqCountBounds.h"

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
