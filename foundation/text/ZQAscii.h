// Whether bytes are plain ASCII: a check of eight bytes at a time, for the
// paths where text that needs no conversion is passed on as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline bool ZQIsAscii(const void* bytes, size_t n) {
    const unsigned char* const p = static_cast<const unsigned char*>(bytes);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ULL) return false;
    }
    for (; i < n; ++i)
        if (p[i] & 0x80) return false;
    return true;
}
