// Bounds that keep a count read from the wire from outgrowing the bytes that
// remain in the request buffer, checked before anything is reserved.
#pragma once

#include <cstdint>

#include "foundation/wire/CZQReqBuffer.h"

// True when count items of at least minBytes each can still lie in the buffer.
// Divides rather than multiplies, so that no count can wrap the product.
inline bool ZQCountFits(uint64_t count, uint32_t minBytes, const CZQReqBuffer& buffer) {
    return count <= buffer.GetRemaining() / (minBytes == 0 ? 1u : minBytes);
}

// The smaller of count and the number of items of at least minBytes each that
// the buffer can still hold: what a count from outside may reserve.
inline uint32_t ZQBoundCount(uint32_t count, uint32_t minBytes, const CZQReqBuffer& buffer) {
    uint32_t fit = buffer.GetRemaining() / (minBytes == 0 ? 1u : minBytes);
    return count < fit ? count : fit;
}

// Whether the i32 count at the cursor is not negative and count items of at
// least minBytes each can lie after it; the cursor does not move. For lists
// whose own readers accept a count the bytes cannot hold.
inline bool ZQPeekCountFits(CZQReqBuffer& buffer, uint32_t minBytes) {
    const uint32_t at = buffer.GetCursor();
    int32_t count = -1;
    const bool read = buffer.GetDetail(&count);
    const bool fits = read && count >= 0 && ZQCountFits(static_cast<uint64_t>(count), minBytes, buffer);
    buffer.SetCursor(at);
    return fits;
}
