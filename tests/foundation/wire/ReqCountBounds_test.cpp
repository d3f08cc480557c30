// The bounds on counts read from the wire, at their limits.
#include "foundation/wire/ReqCountBounds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CountBounds, ACountFitsOnlyWhenEveryItemsMinimumLiesInTheRemainingBytes) {
    struct Row {
        uint32_t remaining;  // detail bytes after the cursor
        uint64_t count;
        uint32_t minBytes;
        bool fits;
        uint32_t bound;  // ZQBoundCount of the count (clipped to 32 bits)
    } rows[] = {
        {40, 10, 4, true, 10},   // exactly the bytes of ten items
        {40, 11, 4, false, 10},  // one item more: fits the bytes as a count, not as items
        {39, 10, 4, false, 9},   // one byte short
        {40, 40, 1, true, 40},
        {40, 41, 1, false, 40},
        {40, 40, 0, true, 40},  // a minimum of 0 counts as 1
        {40, 41, 0, false, 40},
        {0, 0, 4, true, 0},
        {0, 1, 4, false, 0},
        {40, 0x4000000000000000ull, 4, false, 10},  // the product wraps to 0 in 64 bits
        {40, 0xFFFFFFFFull, 0xFFFFFFFFu, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.remaining) + " bytes, count " + std::to_string(row.count) + " of " +
                     std::to_string(row.minBytes));
        CZQReqBuffer buffer;
        const std::string bytes(row.remaining + 3, 'x');
        buffer.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
        buffer.ResetCursor();
        char skipped;
        for (int i = 0; i < 3; ++i) buffer.GetDetail(&skipped);  // the cursor need not be at the start
        ASSERT_EQ(row.remaining, buffer.GetRemaining());
        EXPECT_EQ(row.fits, ZQCountFits(row.count, row.minBytes, buffer));
        const uint32_t count32 = row.count > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(row.count);
        EXPECT_EQ(row.bound, ZQBoundCount(count32, row.minBytes, buffer));
    }
}

}  // namespace
