// Limits for lists read from the wire: a count from outside reserves no more
// items than the remaining bytes can hold, and a read loop stops once an item
// consumes nothing (the buffer is exhausted).
#pragma once

#include <cstdint>

#include "foundation/records/RecordListUtils.h"
#include "protocol/CZQReqBuffer.h"

namespace MOXWire {

// The smaller of count and the number of items of at least minItemBytes that
// fit in the bytes left after the cursor.
inline uint32_t BoundCount(const CZQReqBuffer& buffer, uint32_t count, uint32_t minItemBytes) {
    return ZQBoundCount(count, minItemBytes, buffer);
}

// Wire sizes of the smallest details.
constexpr uint32_t kStringMin = 4;
constexpr uint32_t kDateTime = 9;

}  // namespace MOXWire
