/*
 * Exercises a sorted list of strings whose order and equality both follow a sort mode and a case
 * setting held by the list. The tests add, find, remove and re-sort strings, then send a list
 * through a request buffer and read it back. Strings flattens the list so that its order can be
 * compared in one step. Positions count from 1, and 0 stands for no item.
 */
#include "foundation/containers/CZQStringSortedList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::vector<std::string> Strings(const CZQStringSortedList& l) {
    std::vector<std::string> v;
    for (uint32_t i = 1; i <= l.GetCount(); ++i) v.push_back(l.GetAt(i)->GetSafeStringPtr());
    return v;
}

TEST(CZQStringSortedList, DuplicatesAndCase) {
    CZQStringSortedList l;
    EXPECT_EQ(l.GetSortMode(), CZQStringSortedList::smAscending);
    EXPECT_EQ(l.GetCase(), CZQStringSortedList::csIgnoreCase);
    l.AddString("abc", false);
    l.AddString("Abc", false);
    EXPECT_EQ(l.GetCount(), 1u);
    // With true, a string that equals an existing one under the case setting is let in as a second
    // item.
    l.AddString("Abc", true);
    EXPECT_EQ(l.GetCount(), 2u);
    l.AddString("b", false);
    l.AddString("A", false);
    EXPECT_EQ(Strings(l).front(), "A");
    EXPECT_EQ(Strings(l).back(), "b");

    l.Resort(CZQStringSortedList::smDescending, CZQStringSortedList::csIgnoreCase);
    EXPECT_EQ(Strings(l).front(), "b");
    EXPECT_EQ(Strings(l).back(), "A");

    uint32_t index = 0;
    EXPECT_TRUE(l.Contains("ABC", &index));
    // The order is b, then abc and Abc in either order, then A. Both middle items equal ABC, so
    // position 2 or 3 is a correct answer.
    EXPECT_GE(index, 2u);
    EXPECT_LE(index, 3u);
    EXPECT_FALSE(l.Contains("zz", &index));
    EXPECT_EQ(index, 0u);

    // The argument is itself one of the items to be deleted, so the call must not depend on it
    // after deleting it.
    EXPECT_EQ(l.RemoveAndDeleteMultipleStrings(*l.GetAt(2)), 0u);  // abc and Abc, passed by reference
    EXPECT_EQ(Strings(l), (std::vector<std::string>{"b", "A"}));

    CZQString* owned = new CZQString("b");
    // ConsumeString takes over the pointer and nulls the caller's variable whether it keeps the
    // string or refuses it.
    l.ConsumeString(owned, false);  // refused duplicate: deleted
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(l.GetCount(), 2u);
    owned = new CZQString("c");
    l.ConsumeString(owned, false);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(Strings(l), (std::vector<std::string>{"c", "b", "A"}));

    l.RemoveAndDeleteAt(1);
    l.RemoveAndDeleteAt(7);
    EXPECT_EQ(Strings(l), (std::vector<std::string>{"b", "A"}));
    EXPECT_EQ(l.GetAt(0), nullptr);

    // Case-sensitive: byte order, and case-distinct strings are not duplicates.
    l.Resort(CZQStringSortedList::smAscending, CZQStringSortedList::csCaseSensitive);
    // Ignoring case, a would be refused as equal to A. By bytes A is 65, a is 97 and b is 98,
    // which gives the order below.
    l.AddString("a", false);
    EXPECT_EQ(Strings(l), (std::vector<std::string>{"A", "a", "b"}));
}

TEST(CZQStringSortedList, RemoveStringLeavesObjectAlive) {
    CZQStringSortedList l;
    CZQString* s = new CZQString("x");
    // ConsumeString nulls s, so a second pointer is needed to reach and delete the string once
    // RemoveString has detached it.
    CZQString* keep = s;
    l.ConsumeString(s, true);
    l.RemoveString("X");
    EXPECT_EQ(l.GetCount(), 0u);
    EXPECT_STREQ(keep->GetSafeStringPtr(), "x");
    delete keep;
}

TEST(CZQStringSortedList, WireForm) {
    CZQStringSortedList l;
    l.Resort(CZQStringSortedList::smDescending, CZQStringSortedList::csCaseSensitive);
    for (const char* s : {"b", "a", "c"}) l.AddString(s, false);
    CZQReqBuffer buf;
    EXPECT_TRUE(l.WriteToReqBuffer(buf));
    // Reading starts just after the header: mode, case, count, then the strings in list order.
    buf.SetCursor(CZQReqBuffer::kHeaderSize);
    int32_t mode = -1, c = -1;
    uint32_t count = 0;
    CZQString first;
    buf.GetDetail(&mode);
    buf.GetDetail(&c);
    buf.GetDetail(&count);
    buf.GetDetail(first);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(count, 3u);
    EXPECT_STREQ(first.GetSafeStringPtr(), "c");

    buf.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQStringSortedList back;
    back.AddString("gone", false);
    EXPECT_TRUE(back.ReadFromReqBuffer(buf));
    EXPECT_EQ(back.GetSortMode(), CZQStringSortedList::smDescending);
    EXPECT_EQ(back.GetCase(), CZQStringSortedList::csCaseSensitive);
    EXPECT_EQ(Strings(back), (std::vector<std::string>{"c", "b", "a"}));

    // A count beyond the bytes that remain reads nothing more.
    CZQReqBuffer hostile;
    hostile += int32_t(7);
    hostile += int32_t(-3);
    hostile += uint32_t(0xFFFFFFFF);
    hostile += CZQString("x");
    hostile.SetCursor(CZQReqBuffer::kHeaderSize);
    // The read still reports success, but the list ends up empty: the three old strings are
    // dropped and x is not taken.
    EXPECT_TRUE(back.ReadFromReqBuffer(hostile));
    EXPECT_EQ(back.GetCount(), 0u);
}

TEST(CZQStringSortedList, SettingsReadAreKeptAsRead) {
    // Any mode but descending sorts ascending; any case but case-sensitive
    // ignores case. The values themselves are kept and written back.
    const struct {
        int32_t mode, c;
        std::vector<std::string> order;
    } rows[] = {
        {0, 0, {"C", "a", "b"}},  {0, 1, {"a", "b", "C"}},  {1, 0, {"b", "a", "C"}},
        {1, 1, {"C", "b", "a"}},  {2, 0, {"C", "a", "b"}},  {2, 5, {"a", "b", "C"}},
        {7, -3, {"a", "b", "C"}}, {-1, 2, {"a", "b", "C"}}, {1, -1, {"C", "b", "a"}},
    };
    for (const auto& r : rows) {
        CZQReqBuffer wire;
        wire += r.mode;
        wire += r.c;
        wire += uint32_t(3);
        // The strings go out as b, C, a, an order no row expects, so a match shows that the read
        // sorts them.
        for (const char* s : {"b", "C", "a"}) wire += CZQString(s);
        wire.SetCursor(CZQReqBuffer::kHeaderSize);
        CZQStringSortedList l;
        ASSERT_TRUE(l.ReadFromReqBuffer(wire));
        EXPECT_EQ(int32_t(l.GetSortMode()), r.mode);
        EXPECT_EQ(int32_t(l.GetCase()), r.c);
        EXPECT_EQ(Strings(l), r.order) << r.mode << "/" << r.c;
        for (const char* s : {"a", "b", "C"}) EXPECT_TRUE(l.Contains(CZQString(s))) << s;

        CZQReqBuffer again;
        ASSERT_TRUE(l.WriteToReqBuffer(again));
        again.SetCursor(CZQReqBuffer::kHeaderSize);
        // 99 is in no row, so a value that was not read back cannot pass.
        int32_t mode = 99, c = 99;
        again.GetDetail(&mode);
        again.GetDetail(&c);
        EXPECT_EQ(mode, r.mode);
        EXPECT_EQ(c, r.c);
    }
}

}  // namespace
