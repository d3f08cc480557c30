/*
 * Checks that a checkout list keeps one entry per user, finds and removes entries by name or id,
 * and comes through the wire buffer unchanged. The tests build entries with Make, hand them to a
 * list and read them back by positions that start at 1. Between writing to a buffer and reading
 * from it the cursor has to be reset.
 */
#include "records/CMOXCheckoutInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CMOXCheckoutInfo* Make(const char* user, uint32_t userID, short hour = 9) {
    auto* c = new CMOXCheckoutInfo();
    c->m_user = user;
    c->m_userID = userID;
    c->m_date = CVRDateTime(2024, 3, 1, hour, 0, 0);
    return c;
}

}  // namespace

TEST(CMOXCheckoutInfoList, OnePerUser) {
    // The id 0xFFFFFFFF stands for no id, so those rows compare names, ignoring case: Ann and ann
    // are one user, Ann and Bob two. With real ids the id decides: Ann 5 and Ann 6 are two users,
    // Ann 5 and Bob 5 one.
    struct Row {
        const char* name1;
        uint32_t id1;
        const char* name2;
        uint32_t id2;
        uint32_t count;
    } rows[] = {
        {"Ann", 0xFFFFFFFFu, "ann", 0xFFFFFFFFu, 1},
        {"Ann", 5, "Ann", 6, 2},
        {"Ann", 5, "Bob", 5, 1},
        {"Ann", 0xFFFFFFFFu, "Bob", 0xFFFFFFFFu, 2},
    };
    for (const Row& r : rows) {
        CMOXCheckoutInfoList list;
        EXPECT_TRUE(list.AddMOXCheckoutInfoToList(Make(r.name1, r.id1)));
        std::unique_ptr<CMOXCheckoutInfo> second(Make(r.name2, r.id2));
        // The list takes ownership when it returns true. A refused duplicate stays with the
        // unique_ptr, which frees it; releasing it regardless would leak it.
        if (list.AddMOXCheckoutInfoToList(second.get())) second.release();
        EXPECT_EQ(list.GetCount(), r.count) << r.name2;
    }
    CMOXCheckoutInfoList list;
    EXPECT_FALSE(list.AddMOXCheckoutInfoToList(nullptr));
}

TEST(CMOXCheckoutInfoList, FindOldestRemoveAndWire) {
    CMOXCheckoutInfoList list;
    list.AddMOXCheckoutInfoToList(Make("a", 1, 10));
    list.AddMOXCheckoutInfoToList(Make("b", 2, 9));
    list.AddMOXCheckoutInfoToList(Make("c", 3, 9));
    // Entries b and c share hour 9, and the tie goes to the one added first, at position 2.
    EXPECT_EQ(list.FindOldestMOXCheckoutInfo(), list.FetchMOXCheckoutInfoAt(2));
    EXPECT_EQ(list.FindMOXCheckoutInfoFor(CZQString("C")), list.FetchMOXCheckoutInfoAt(3));
    EXPECT_EQ(list.FindMOXCheckoutInfoFor(3u), list.FetchMOXCheckoutInfoAt(3));
    EXPECT_EQ(list.FetchMOXCheckoutInfoAt(4), nullptr);
    EXPECT_EQ(CMOXCheckoutInfoList().FindOldestMOXCheckoutInfo(), nullptr);

    list.FetchMOXCheckoutInfoAt(1)->m_flags = 0x41;
    list.FetchMOXCheckoutInfoAt(1)->m_furtherText = "kept";
    CZQReqBuffer b;
    EXPECT_TRUE(list.WriteToReqBuffer(b));
    b.ResetCursor();
    CMOXCheckoutInfoList back;
    EXPECT_TRUE(back.ReadFromReqBuffer(b));
    ASSERT_EQ(back.GetCount(), 3u);
    EXPECT_TRUE(back.FetchMOXCheckoutInfoAt(1)->IsExclusive());
    EXPECT_EQ(back.FetchMOXCheckoutInfoAt(1)->m_flags, 0x41);
    EXPECT_EQ(S(back.FetchMOXCheckoutInfoAt(1)->m_furtherText), "kept");

    EXPECT_TRUE(list.RemoveMOXCheckoutInfoFor(CZQString("B")));
    EXPECT_FALSE(list.RemoveMOXCheckoutInfoFor(CZQString("B")));
    EXPECT_TRUE(list.RemoveMOXCheckoutInfoFor(1u));
    EXPECT_EQ(list.GetCount(), 1u);

    std::unique_ptr<CMOXCheckoutInfo> copy(back.FetchMOXCheckoutInfoAt(1)->Clone());
    EXPECT_EQ(S(copy->m_user), "a");
    EXPECT_EQ(copy->m_date, back.FetchMOXCheckoutInfoAt(1)->m_date);
}

TEST(CMOXCheckoutInfoList, ReadDropsDuplicatesAndBoundsCounts) {
    CZQReqBuffer b;
    // The wire form is a count followed by that many records. Here the same record comes twice, so
    // three are read and two kept, and the read still succeeds.
    b += 3;
    std::unique_ptr<CMOXCheckoutInfo> a(Make("x", 8)), c(Make("y", 9));
    a->WriteMembersToReqBuffer(b);
    a->WriteMembersToReqBuffer(b);
    c->WriteMembersToReqBuffer(b);
    b.ResetCursor();
    CMOXCheckoutInfoList list;
    EXPECT_TRUE(list.ReadFromReqBuffer(b));
    EXPECT_EQ(list.GetCount(), 2u);

    CZQReqBuffer hostile;
    // The count promises far more records than the buffer holds. The read has to fail, and it also
    // empties the list, which held two entries before.
    hostile += 0x40000000;
    hostile += 1u;
    hostile.ResetCursor();
    EXPECT_FALSE(list.ReadFromReqBuffer(hostile));
    EXPECT_EQ(list.GetCount(), 0u);
    CZQReqBuffer absent;
    // A null list can be written too, and reads back as false rather than as an empty list.
    CMOXCheckoutInfoList::WriteToReqBuffer(nullptr, absent);
    absent.ResetCursor();
    EXPECT_FALSE(list.ReadFromReqBuffer(absent));
}
