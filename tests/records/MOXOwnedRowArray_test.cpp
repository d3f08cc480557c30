#include "records/MOXOwnedRowArray.h"

#include <gtest/gtest.h>

#include "foundation/wire/CZQReqBuffer.h"

namespace {

// A row of two numbers that counts the rows alive.
struct CountedRow {
    static inline int alive = 0;
    CountedRow() { ++alive; }
    CountedRow(const CountedRow&) { ++alive; }
    ~CountedRow() { --alive; }
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) { return buffer.GetDetail(&a) && buffer.GetDetail(&b); }
    void WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
        buffer += a;
        buffer += b;
    }
    unsigned int a = 0, b = 0;
};

struct CountedRows : MOXOwnedRowArray<CountedRow> {
    using MOXOwnedRowArray<CountedRow>::ReadRows;
};

// A reply cut inside its second row: the rows read stay, the row cut short is
// deleted whether the buffer throws (strict) or reports the short read.
TEST(MOXOwnedRowArray, ARowCutShortIsNeverLeaked) {
    for (const bool strict : {true, false}) {
        SCOPED_TRACE(strict ? "strict" : "lenient");
        CZQReqBuffer buffer;
        buffer += 1u;
        buffer += 2u;
        buffer += 3u;  // the second row's first number; its second is missing
        buffer.ResetCursor();
        buffer.SetStrict(strict);
        {
            CountedRows rows;
            if (strict) {
                EXPECT_THROW(rows.ReadRows(buffer, 2, 4), int);
                EXPECT_EQ(rows.GetCount(), 1u);
                EXPECT_EQ(CountedRow::alive, 1);
            } else {
                EXPECT_FALSE(rows.ReadRows(buffer, 2, 4));
                EXPECT_EQ(rows.GetCount(), 2u);
                EXPECT_EQ(CountedRow::alive, 2);
            }
            EXPECT_EQ(rows.RowAt(1)->a, 1u);
            EXPECT_EQ(rows.RowAt(1)->b, 2u);
        }
        EXPECT_EQ(CountedRow::alive, 0);
    }
}

}  // namespace
