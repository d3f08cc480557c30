// Totals of byte counts that come from outside (the sizes of a listing):
// sizes can add up past the largest signed 64-bit value, and a share of such
// a total must not overflow either.
#pragma once

#include <cstdint>
#include <limits>

// total + size, stopping at INT64_MAX; a negative size adds nothing (a total
// below 0 counts as 0).
inline int64_t ZQAddByteCount(int64_t total, int64_t size) {
    if (total < 0) total = 0;
    if (size <= 0) return total;
    return size > std::numeric_limits<int64_t>::max() - total ? std::numeric_limits<int64_t>::max() : total + size;
}

// The whole percent (0 to 100) that done is of total, done taken between 0
// and total; 0 when total is not above 0.
inline int ZQPercentOf(int64_t done, int64_t total) {
    if (total <= 0 || done <= 0) return 0;
    if (done >= total) return 100;
    // done < total: 128-bit product, no overflow.
    return static_cast<int>(static_cast<__int128>(done) * 100 / total);
}
