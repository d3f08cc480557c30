#include "foundation/containers/CZQStringKeyMap.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

TEST(CZQStringKeyMap, KeyOrderAndJoin) {
    CZQStringKeyMap m;
    m.SetStr(5, "x");
    m.SetStr(2, "y");
    m.SetStr(0xFFFFFFFF, "big");  // would overflow a 32-bit difference against 2
    m.SetStr(9, "");
    EXPECT_EQ(Str(m.GetStrByIndex(1)), "y");
    EXPECT_EQ(Str(m.GetStrByIndex(2)), "x");
    EXPECT_EQ(Str(m.GetStrByIndex(4)), "big");
    EXPECT_TRUE(m.GetStr(7).IsEmpty());
    EXPECT_TRUE(m.GetStrByIndex(0).IsEmpty());
    uint32_t index = 0;
    EXPECT_TRUE(m.Contains(0xFFFFFFFF, &index));
    EXPECT_EQ(index, 4u);
    EXPECT_FALSE(m.Contains(3, &index));
    EXPECT_EQ(index, 0u);

    m.SetStr(5, "x2");  // replaces, no new entry
    EXPECT_EQ(m.GetCount(), 4u);
    CZQString out("old");
    m.MakeDelimitedStrFromElements(out, true);
    EXPECT_EQ(Str(out), "y, x2, big");
    m.MakeDelimitedStrFromElements(out, false);
    EXPECT_EQ(Str(out), "y; x2; big");

    CZQStringKeyMap empty;
    empty.MakeDelimitedStrFromElements(out, true);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(CZQStringKeyMap, WireRoundTripAndHostileCounts) {
    CZQStringKeyMap m;
    m.SetStr(7, "seven");
    m.SetStr(1, "one");
    CZQReqBuffer buf;
    m.WriteToReqBuff(buf);
    EXPECT_EQ(buf.GetDetailLength(), 4u + (4 + 4 + 3) + (4 + 4 + 5));
    buf.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQStringKeyMap back;
    back.SetStr(99, "dropped");
    back.ReadFromReqBuff(buf);
    EXPECT_EQ(back.GetCount(), 2u);
    EXPECT_EQ(Str(back.GetStr(1)), "one");
    EXPECT_EQ(Str(back.GetStr(7)), "seven");
    EXPECT_FALSE(back.Contains(99));

    struct Case {
        uint32_t count;
        int entries;
        uint32_t expect;
    } cases[] = {{0xFFFFFFFF, 0, 0}, {0x20000000, 1, 0}, {2, 1, 0}, {1, 1, 1}};
    for (const Case& c : cases) {
        CZQReqBuffer hostile;
        hostile += c.count;
        for (int i = 0; i < c.entries; ++i) {
            hostile += uint32_t(i);
            hostile += CZQString("v");
        }
        hostile.SetCursor(CZQReqBuffer::kHeaderSize);
        CZQStringKeyMap r;
        r.ReadFromReqBuff(hostile);
        EXPECT_EQ(r.GetCount(), c.expect) << c.count;
    }
}

TEST(CZQStringKeyContainerComparator, ByKeyAndByText) {
    CZQStringKeyContainer a, b;
    a.key = 0;
    b.key = 0x80000001;
    a.text = "abc";
    b.text = "ABC";
    const void* pa = &a;
    const void* pb = &b;
    CZQStringKeyContainerComparator byKey(true), byText(false);
    EXPECT_EQ(byKey.Compare(&pa, &pb, 8, 8), -1);
    EXPECT_EQ(byKey.Compare(&pb, &pa, 8, 8), 1);
    EXPECT_EQ(byText.Compare(&pa, &pb, 8, 8), 0);
    EXPECT_TRUE(byText.IsEqualTo(&pa, &pb, 8, 8));
    uint32_t key = 0x80000001;
    EXPECT_TRUE(byKey.IsEqualToKey(&pb, 8, &key));
    EXPECT_EQ(byKey.CompareToKey(&pa, 8, &key), -1);
    EXPECT_EQ(byKey.CompareToKey(&pa, 8, nullptr), 0);
    const void* none = nullptr;
    EXPECT_EQ(byKey.Compare(&none, &pa, 8, 8), 0);  // null entry: key 0
    EXPECT_TRUE(CZQStringKeyContainerComparator::GetStringFromItem(&none).IsEmpty());
}

}  // namespace
