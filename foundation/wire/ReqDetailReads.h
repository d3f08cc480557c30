// Reads of single details that keep a default when the buffer holds no more:
// the request families read optional trailing details this way.
#pragma once

#include <cstdint>

#include "foundation/wire/CZQReqBuffer.h"

// The next byte detail, or 0 when none can be read.
inline uint8_t ZQReadU8(CZQReqBuffer& buffer) {
    unsigned char b = 0;
    buffer.GetDetail(&b);
    return b;
}

// The next 32-bit detail, or fallback when none can be read.
inline uint32_t ZQReadU32(CZQReqBuffer& buffer, uint32_t fallback) {
    unsigned int v = 0;
    return buffer.GetDetail(&v) ? v : fallback;
}
