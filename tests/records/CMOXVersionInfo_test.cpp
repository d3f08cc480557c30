#include "records/CMOXVersionInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CVRDateTime Day(short d) { return CVRDateTime(2024, 1, d, 12, 0, 0); }

// Records with local versions 1..n, internal versions "i1".."in", one a day.
void Fill(CMOXVersionInfoList& list, int n) {
    for (int i = 1; i <= n; ++i) {
        CZQString local = CZQString::fromInt(i);
        CZQString internal("i");
        internal += CZQString::fromInt(i);
        ASSERT_TRUE(list.AddNonInheritedSimpleVersionInfo(local, i, internal, static_cast<uint32_t>(i * 10),
                                                          Day(static_cast<short>(i)), static_cast<uint32_t>(i % 2)));
    }
}

}  // namespace

TEST(CMOXVersionInfo, WireKeepsInternalNumberAndFlagsRules) {
    CMOXVersionInfo v;
    v.m_localVersion = 3;
    v.m_internalVersion = "1.3";
    v.m_internalVersionNumber = 77;
    v.m_promotedToBranchID = 5;
    v.m_date = Day(2);
    CZQReqBuffer b;
    v.WriteMembersToReqBuffer(b);
    EXPECT_EQ(b.GetDetailLength(), CMOXVersionInfo::kMinWireSize + 3);
    b.ResetCursor();
    CMOXVersionInfo back;
    EXPECT_TRUE(back.ReadMembersFromReqBuffer(b));
    EXPECT_EQ(back.m_internalVersionNumber, 77u);
    EXPECT_EQ(back.m_promotedToBranchID, 5u);
    EXPECT_EQ(back.m_versionRecordID, -1);
    EXPECT_EQ(back.m_stateID, 1u);

    CMOXVersionInfo r;
    r.m_flags = CMOXVersionInfo::kStored | CMOXVersionInfo::kRebaseNoMerge | CMOXVersionInfo::kCreatedByRebase |
                CMOXVersionInfo::kInherited;
    r.m_alternateVersion = "x";
    r.ClearFlagsAfterRollingBackRebase();
    EXPECT_EQ(r.m_flags, CMOXVersionInfo::kStored | CMOXVersionInfo::kChangedSinceStored | CMOXVersionInfo::kInherited |
                             CMOXVersionInfo::kRolledBack);
    EXPECT_TRUE(r.m_alternateVersion.IsEmpty());
    CMOXVersionInfo p;
    p.m_flags = CMOXVersionInfo::kPromotedOnward;
    p.m_promotedToBranchID = 4;
    p.ClearPromoteToFlagsAfterRollingBackPromote();
    EXPECT_EQ(p.m_flags, CMOXVersionInfo::kRolledBack);
    EXPECT_EQ(p.m_promotedToBranchID, 0xFFFFFFFFu);
    p.m_flags = CMOXVersionInfo::kPromoteWithMerge;
    p.ClearPromoteFromFlagsAfterRollingBackPromote();
    EXPECT_EQ(p.m_flags, 0);
}

TEST(CMOXVersionInfoList, LookupsAndNumbering) {
    CMOXVersionInfoList list;
    CZQString next;
    EXPECT_TRUE(list.GetNextLocalVersionValue(next));
    EXPECT_EQ(S(next), "1");
    EXPECT_EQ(list.FindVersionInfoForTimestamp(Day(5)), nullptr);
    Fill(list, 3);
    EXPECT_TRUE(list.GetNextLocalVersionValue(next));
    EXPECT_EQ(S(next), "4");

    EXPECT_EQ(list.FetchMOXVersionInfoForLocalVersion(CZQString("02")), list.FetchMOXVersionInfoAt(2));
    EXPECT_EQ(list.FetchMOXVersionInfoForLocalVersion(3u), list.FetchMOXVersionInfoAt(3));
    CZQString internal;
    uint32_t number = 0;
    EXPECT_TRUE(list.GetInternalVersionForLocalVersion("2", internal, &number));
    EXPECT_EQ(S(internal), "i2");
    EXPECT_EQ(number, 20u);
    CZQString local;
    EXPECT_TRUE(list.GetLocalVersionForInternalVersion("i3", local));
    EXPECT_EQ(S(local), "3");
    EXPECT_FALSE(list.GetLocalVersionForInternalVersion("I3", local));
    uint32_t state = 99;
    EXPECT_FALSE(list.GetStateIDForLocalVersion("8", state));
    EXPECT_EQ(state, 99u);
    EXPECT_TRUE(list.GetLatestLocalVersionForStateID(1, local));
    EXPECT_EQ(S(local), "3");

    EXPECT_EQ(list.FindVersionInfoForTimestamp(CVRDateTime(2023, 12, 31)), nullptr);
    EXPECT_EQ(list.FindVersionInfoForTimestamp(Day(2)), list.FetchMOXVersionInfoAt(2));
    EXPECT_EQ(list.FindVersionInfoForTimestamp(CVRDateTime(2024, 1, 2, 18, 0, 0)), list.FetchMOXVersionInfoAt(2));

    EXPECT_EQ(list.GetVersionBeforeVersionToRollback(1), nullptr);
    list.FetchMOXVersionInfoAt(2)->m_flags = CMOXVersionInfo::kRolledBack;
    EXPECT_EQ(list.GetVersionBeforeVersionToRollback(3), list.FetchMOXVersionInfoAt(1));
    EXPECT_EQ(list.GetVersionBeforeVersionToRollback(2), nullptr);
    EXPECT_EQ(list.GetVersionBeforeVersionToRollback(9), nullptr);
}

TEST(CMOXVersionInfoList, InheritedRebasedAndCommonAncestor) {
    CMOXVersionInfoList list;
    list.AddInheritedSimpleVersionInfo("1", 1, "p1", 0, Day(1), 7, 1);
    list.AddNonInheritedVersionInfoForRebaseWithAltVers("2", 2, "b2", 0, Day(2), false, 7, "p5", 1);
    list.AddVersionInfoToList(3u, "b3", 0, Day(3), CMOXVersionInfo::kPromoteWithMerge, "x9", 0xFFFFFFFFu, "", 8, 1);
    CZQString internal;
    CVRDateTime date;
    EXPECT_EQ(list.GetMostRecentInheritedOrRebasedInternalVersion(internal, date), list.FetchMOXVersionInfoAt(2));
    EXPECT_EQ(S(internal), "p5");
    EXPECT_EQ(list.FetchMOXVersionInfoAt(2)->m_flags, CMOXVersionInfo::kRebaseNoMerge | CMOXVersionInfo::kCreatedByRebase);
    EXPECT_EQ(list.FindAltInternalVersionForPromote("x9"), list.FetchMOXVersionInfoAt(3));

    // Parent branch: p1..p5. The child's rebase names p5, so the common
    // ancestor seen from the parent is its own p5 record.
    CMOXVersionInfoList parent;
    for (int i = 1; i <= 5; ++i) {
        CZQString in("p");
        in += CZQString::fromInt(i);
        parent.AddNonInheritedSimpleVersionInfo(CZQString::fromInt(i), i, in, 0, Day(static_cast<short>(i)), 1);
    }
    bool viaOther = true;
    EXPECT_EQ(parent.FetchCommonAncestorMOXVersionInfo(&list, nullptr, &viaOther), parent.FetchMOXVersionInfoAt(5));
    EXPECT_FALSE(viaOther);
    // From version 1 of the child only the inherited p1 is considered.
    EXPECT_EQ(parent.FetchCommonAncestorMOXVersionInfo(&list, list.FetchMOXVersionInfoAt(1), &viaOther),
              parent.FetchMOXVersionInfoAt(1));
    CMOXVersionInfo missing;
    missing.m_localVersion = 42;
    EXPECT_EQ(parent.FetchCommonAncestorMOXVersionInfo(&list, &missing, &viaOther), nullptr);
    // A promote whose alternate version the parent holds answers with the
    // other list's record.
    CMOXVersionInfoList promoted;
    promoted.AddVersionInfoToList("1", "q1", 0, Day(1), CMOXVersionInfo::kPromoteNoMerge, "p2", 0xFFFFFFFFu, "",
                                  0xFFFFFFFFu, 1);
    EXPECT_EQ(parent.FetchCommonAncestorMOXVersionInfo(&promoted, nullptr, &viaOther),
              promoted.FetchMOXVersionInfoAt(1));
    EXPECT_TRUE(viaOther);
}

TEST(CMOXVersionInfoList, WireFormAndHostileCounts) {
    CMOXVersionInfoList list;
    Fill(list, 3);
    CZQReqBuffer b;
    EXPECT_TRUE(list.WriteToReqBuffer(b));
    std::string bytes = Details(b);
    b.ResetCursor();
    CMOXVersionInfoList back;
    EXPECT_TRUE(back.ReadFromReqBuffer(b));
    ASSERT_EQ(back.GetCount(), 3u);
    EXPECT_EQ(S(back.FetchMOXVersionInfoAt(3)->m_internalVersion), "i3");

    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        CZQReqBuffer t;
        t.AddDetail(bytes.data(), static_cast<unsigned>(cut));
        t.ResetCursor();
        EXPECT_FALSE(back.ReadFromReqBuffer(t)) << cut;
        EXPECT_LE(back.GetCount(), 2u);
    }
    CZQReqBuffer absent;
    CMOXVersionInfoList::WriteToReqBuffer(nullptr, absent);
    absent.ResetCursor();
    EXPECT_FALSE(back.ReadFromReqBuffer(absent));
    EXPECT_EQ(back.GetCount(), 0u);
    tmoxtest::ExpectHostileCountsRefused(back, nullptr);
}

TEST(CMOXVerBranchList, UniquePairsNewestFirst) {
    CMOXVerBranchList list;
    EXPECT_TRUE(list.AddCMOXVerBranchIfUnique("1", "Dev"));
    EXPECT_FALSE(list.AddCMOXVerBranchIfUnique("1", "Dev"));
    EXPECT_TRUE(list.AddCMOXVerBranchIfUnique("1", "dev"));
    EXPECT_EQ(list.GetCount(), 2u);
    CMOXVerBranch* first = nullptr;
    ASSERT_TRUE(list.GetCMOXVerBranchAtIndex(1, first));
    EXPECT_EQ(S(first->GetBranch()), "dev");
    EXPECT_FALSE(list.GetCMOXVerBranchAtIndex(3, first));
    EXPECT_FALSE(list.IsVerBranchUnique("1", "Dev"));
}
