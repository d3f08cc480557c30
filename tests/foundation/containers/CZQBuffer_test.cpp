#include "foundation/containers/CZQBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Bytes(const CZQBuffer& b) {
    return b.GetData() ? std::string(reinterpret_cast<const char*>(b.GetData()), b.GetLength()) : "";
}

TEST(CZQBuffer, ReAllocAndGrowTo) {
    CZQBuffer empty;
    EXPECT_FALSE(empty.ReAlloc(0));
    EXPECT_EQ(empty.GetData(), nullptr);

    CZQBuffer b(16);
    std::memcpy(b.GetData(), "0123456789abcdef", 16);
    EXPECT_TRUE(b.GrowTo(10, false));
    EXPECT_EQ(b.GetLength(), 16u);
    EXPECT_TRUE(b.GrowTo(32, true));
    EXPECT_EQ(b.GetLength(), 32u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.GetData()), 16), "0123456789abcdef");
    EXPECT_TRUE(b.ReAlloc(4));
    EXPECT_EQ(Bytes(b), "0123");
    EXPECT_FALSE(b.ReAlloc(0));
    EXPECT_EQ(b.GetLength(), 0u);
    EXPECT_EQ(b.GetData(), nullptr);
}

TEST(CZQBuffer, AssignTextKeepsLargerBlock) {
    CZQBuffer b;
    b = "abc";
    ASSERT_EQ(b.GetLength(), 4u);
    EXPECT_STREQ(reinterpret_cast<char*>(b.GetData()), "abc");
    b = "a";
    EXPECT_EQ(b.GetLength(), 4u);
    EXPECT_STREQ(reinterpret_cast<char*>(b.GetData()), "a");
    const char* none = nullptr;
    b = none;
    EXPECT_STREQ(reinterpret_cast<char*>(b.GetData()), "a");
}

TEST(CZQBuffer, AppendCopyStealCompare) {
    CZQBuffer a, empty;
    a.AppendToBuffer("xy", 2);
    a += empty;
    EXPECT_EQ(Bytes(a), "xy");
    a.AppendToBuffer(a.GetData(), 2);  // appending from itself survives the move
    EXPECT_EQ(Bytes(a), "xyxy");

    CZQBuffer copy(a);
    EXPECT_TRUE(copy.BufferCompare(a));
    copy.GetData()[0] = 'z';
    EXPECT_FALSE(copy.BufferCompare(a));

    CZQBuffer thief;
    thief.StealContentsFrom(a);
    EXPECT_EQ(Bytes(thief), "xyxy");
    EXPECT_EQ(a.GetLength(), 0u);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_TRUE(a.BufferCompare(empty));

    copy = empty;
    EXPECT_EQ(copy.GetLength(), 0u);
}

TEST(ByteOrder, Swaps) {
    int v = 0x11223344;
    SwapLong(&v);
    EXPECT_EQ(static_cast<unsigned>(v), 0x44332211u);
    unsigned short s = 0x1234;
    SwapUnsignedShort(&s);
    EXPECT_EQ(s, 0x3412);
    short ss = static_cast<short>(0x80ff);
    SwapShort(&ss);
    EXPECT_EQ(static_cast<unsigned short>(ss), 0xff80);
    double d = 1.5;
    MacDoubleToPCDouble(&d);
    EXPECT_NE(d, 1.5);
    PCDoubleToMacDouble(&d);
    EXPECT_EQ(d, 1.5);
}

TEST(NumberHelpers, StringToNumAndP2cstr) {
    struct Case {
        const char* text;
        int32_t want;
    } cases[] = {{"  -42abc", -42}, {"abc", 0}, {"", 0}, {nullptr, 0}, {"+17", 17},
                 {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
    for (const auto& c : cases) {
        EXPECT_EQ(StringToNum(c.text), c.want) << (c.text ? c.text : "(null)");
        int32_t out = 5;
        StringToNum(c.text, &out);
        EXPECT_EQ(out, c.want);
    }
    StringToNum("1", nullptr);

    char p[] = {3, 'a', 'b', 'c', 'X'};
    p2cstr(p);
    EXPECT_STREQ(p, "abc");
    p2cstr(nullptr);
}

}  // namespace
