// Reads of optional trailing details: the value when the buffer holds it,
// the caller's default when it does not.
#include "foundation/wire/ReqDetailReads.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/wire/CZQReqBuffer.h"

namespace {

void Hold(CZQReqBuffer& b, const std::string& bytes) {
    b.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    b.ResetCursor();
}

}  // namespace

TEST(ReqDetailReads, A32BitDetailOrTheDefault) {
    struct Row {
        const char* kind;
        std::string bytes;
        uint32_t expected;
    } rows[] = {
        {"whole", std::string("\x07\x00\x00\x00", 4), 7},
        {"zero is a value", std::string(4, '\0'), 0},
        {"three bytes left", std::string("\x07\x00\x00", 3), 0xFFFFFFFFu},
        {"nothing left", "", 0xFFFFFFFFu},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        CZQReqBuffer b;
        Hold(b, row.bytes);
        EXPECT_EQ(row.expected, ZQReadU32(b, 0xFFFFFFFFu));
    }
    CZQReqBuffer empty;
    Hold(empty, "");
    EXPECT_EQ(0u, ZQReadU8(empty));
}
