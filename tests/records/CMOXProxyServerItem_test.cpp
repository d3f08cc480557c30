/*
 * Checks proxy server records and their lists: the bytes they are written as, copying, reading
 * damaged input, id assignment, user lookups, ordering and comparison of settings. Expected bytes
 * are put together by hand from the small helpers at the top and set against what Details gives
 * for a written buffer. Records come from Proxy or are built in place, and positions in a list
 * count from 1. Where a test reads back a buffer it filled itself, it calls ResetCursor in
 * between. The tests share no state, so each can run alone.
 */
#include "records/CMOXProxyServerItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXUserDetail.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

// Takes the length from the string itself, so a zero byte inside the text would show in a
// comparison instead of ending it.
std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Copies a value's bytes in the order memory holds them, so the expected bytes are little-endian
// only on a little-endian machine: U16(4901), 0x1325, gives 25 13.
std::string LE(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }
std::string D(double d) { return LE(&d, 8); }
std::string U16(uint16_t v) { return LE(&v, 2); }
std::string U32(uint32_t v) { return LE(&v, 4); }

// Returns a record allocated with new: the caller must hold it in a unique_ptr or hand it to a
// list.
CMOXProxyServerItem* Proxy(uint32_t id, const char* name, std::initializer_list<const char*> users = {}) {
    auto* p = new CMOXProxyServerItem();
    p->SetDBRecordID(id);
    p->m_proxyName = name;
    for (const char* u : users) p->m_defaultUsers.AddStringToList(u);
    return p;
}

}  // namespace

TEST(CMOXProxyServerItem, ADefaultRecordWritesTheDefaultSettings) {
    CMOXProxyServerItem p;
    CZQReqBuffer b;
    p.WriteMembersToReqBuffer(b);
    // A time takes nine bytes, and the first is 0 when it is unset; the last check of this test
    // relies on that byte being 1 for a time that is set.
    const std::string unset = std::string(9, '\0');
    // The parts must stay in the order the members are written. The two interval settings that are
    // floats in memory go out as eight-byte doubles. Literals with zero bytes need an explicit
    // length, or they would end at the first one.
    const std::string expected = U32(0xFFFFFFFFu) + std::string(2, '\0') + U32(0) + U16(4901) + D(0.5) +
                                 D(0) + D(0) + std::string(1, '\0') + U16(0) + unset +
                                 std::string("\0\0\x01", 3) + U32(0) + U32(0) + U16(0) + unset + U32(0) +
                                 D(0) + D(0) + U32(0) + unset;
    const std::string bytes = Details(b);
    // The parts above add up to 103 bytes, and one more time makes 112. Stopping here on a wrong
    // size keeps the index below within the string. Only the first byte of that last time is
    // checked, as its value differs from run to run.
    ASSERT_EQ(expected.size() + 9, bytes.size());
    EXPECT_EQ(expected, bytes.substr(0, expected.size()));
    EXPECT_EQ('\x01', bytes[expected.size()]);  // the second bookkeeping time is set at construction
}

TEST(CMOXProxyServerItem, RecordsAndListsRoundTripAndCopy) {
    const tmoxtest::RoundTripRow rows[] = {
        {"record with a quarter-hour refresh",
         [](CZQReqBuffer& b) {
             std::unique_ptr<CMOXProxyServerItem> p(Proxy(4, "east", {"ann", "bob"}));
             // 0.25, 3.5 and 12.5 are exact in binary, so going from float to double and back
             // loses nothing and the reader can compare with plain equality.
             p->m_refreshInterval = 0.25f;
             p->m_ageLimit = 3.5f;
             p->m_preCacheTime = CVRDateTime(2026, 1, 1, 3, 0, 0);
             p->m_password = "pw";
             p->m_diskSpaceUsed = 12.5;
             std::unique_ptr<CMOXProxyServerItem> copy(p->Clone());
             copy->WriteMembersToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXProxyServerItem p;
             EXPECT_TRUE(p.ReadMembersFromReqBuffer(in));
             EXPECT_EQ(0.25f, p.m_refreshInterval);
             EXPECT_EQ(2u, p.m_defaultUsers.GetCount());
             // Writing from a copy puts CopyFrom in the path: a member it failed to carry over
             // would be missing from the second set of bytes.
             CMOXProxyServerItem q;
             q.CopyFrom(p);
             q.WriteMembersToReqBuffer(out);
         }},
        {"list",
         [](CZQReqBuffer& b) {
             CMOXProxyServerItemList list;
             list.AddProxyServerItem(Proxy(1, "a"));
             list.AddProxyServerItem(Proxy(2, "b", {"c"}));
             std::unique_ptr<CMOXProxyServerItemList> copy(list.Clone());
             copy->WriteToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXProxyServerItemList list;
             EXPECT_TRUE(list.ReadFromReqBuffer(in));
             EXPECT_EQ("b", S(list.FetchProxyServerItemAt(2)->m_proxyName));
             list.WriteToReqBuffer(out);
         }},
    };
    tmoxtest::ExpectRoundTrips(rows);

    // A settings copy between record types takes the settings alone.
    std::unique_ptr<CMOXProxyServerItem> p(Proxy(4, "east"));
    // Differs from the default port, 4901, so a copy that left the port alone would be noticed.
    p->m_port = 7000;
    CMOXProxyServerSettings settings;
    p->Clone(settings);
    EXPECT_EQ(7000, settings.m_port);
    EXPECT_EQ("east", S(settings.m_proxyName));
    EXPECT_FALSE(settings.IsSettingsChanged(*p));
}

TEST(CMOXProxyServerItem, AbsentAndShortListsAreRefused) {
    CZQReqBuffer none;
    CMOXProxyServerItemList::WriteToReqBuffer(nullptr, none);
    // A null list is written as the count -1 and nothing else. Reading that count returns false
    // and leaves the records already in the list untouched.
    EXPECT_EQ(U32(0xFFFFFFFFu), Details(none));
    none.ResetCursor();
    CMOXProxyServerItemList list;
    list.AddProxyServerItem(Proxy(1, "kept"));
    EXPECT_FALSE(list.ReadFromReqBuffer(none));
    EXPECT_EQ(1u, list.GetCount());

    // The count promises 0x7FFFFFFF records but the bytes hold one. The read fails, yet the one
    // complete record stays in the list, so a false result does not mean an empty list.
    CZQReqBuffer huge;
    huge += 0x7FFFFFFF;
    std::unique_ptr<CMOXProxyServerItem>(Proxy(2, "x"))->WriteMembersToReqBuffer(huge);
    huge.ResetCursor();
    CMOXProxyServerItemList read;
    EXPECT_FALSE(read.ReadFromReqBuffer(huge));
    EXPECT_EQ(1u, read.GetCount());
}

TEST(CMOXProxyServerItem, NextIdsDefaultUsersAndOrdering) {
    CMOXProxyServerItemList list;
    EXPECT_EQ(1u, list.GetNextFieldID());
    list.AddProxyServerItem(Proxy(3, "Beta", {"Ann", "bob"}));
    list.AddProxyServerItem(Proxy(7, "alpha", {"ann", "carl"}));
    list.AddProxyServerItem(Proxy(5, "gamma", {"bob"}));
    // The next id is one past the highest in use, not one past the count: ids 3, 7 and 5 give 8,
    // where the count would give 4.
    EXPECT_EQ(8u, list.GetNextFieldID());
    auto* added = Proxy(0xFFFFFFFFu, "delta");
    EXPECT_TRUE(list.AddProxyServerItemAndSetRecordID(added));
    EXPECT_EQ(8u, added->GetDBRecordID());
    EXPECT_FALSE(list.AddProxyServerItemAndSetRecordID(nullptr));

    // The lookup ignores case and the first match in list order wins: "ANN" fits both "Ann" in the
    // first record and "ann" in the second.
    EXPECT_EQ(list.FetchProxyServerItemAt(1), list.FindProxyServerItemByDefaultUser("ANN"));
    EXPECT_EQ(nullptr, list.FindProxyServerItemByDefaultUser("dave"));

    CZQStringList users;
    users.AddStringToList("ann");
    users.AddStringToList("bob");
    // Takes the given users away from each proxy but the named one, matching case exactly, unlike
    // the lookup above. Beta loses "bob", alpha loses "ann" and keeps "carl", and gamma keeps
    // "bob".
    list.MakeUniqueProxyDefaultUsers(users, "gamma");
    EXPECT_EQ(1u, list.FetchProxyServerItemAt(1)->m_defaultUsers.GetCount());  // "Ann" differs in case: kept
    EXPECT_EQ("Ann", S(*list.FetchProxyServerItemAt(1)->m_defaultUsers.GetStringAt(1)));
    EXPECT_EQ(1u, list.FetchProxyServerItemAt(2)->m_defaultUsers.GetCount());
    EXPECT_EQ(1u,
              list.FetchProxyServerItemAt(3)->m_defaultUsers.GetCount());  // the named proxy keeps its own

    CMOXProxyServerItem sameIdA, sameIdB, nameA, nameB;
    sameIdA.SetDBRecordID(4);
    sameIdB.SetDBRecordID(4);
    sameIdA.m_proxyName = "b";
    sameIdB.m_proxyName = "A";
    nameA.m_proxyName = "Same";
    nameB.m_proxyName = "same";
    nameA.SetDBRecordID(1);
    nameB.SetDBRecordID(2);
    EXPECT_EQ(kCompareGreater, list.Compare(&sameIdA, &sameIdB));  // equal ids: names, ignoring case
    list.SetPrimarySort(CMOXProxyServerItemList::kColumnName, CItemToTrackList::kAscending);
    // Sorted by name, names that differ only in case are equal even though the ids are 1 and 2:
    // the id does not break the tie.
    EXPECT_EQ(kCompareEqual, list.Compare(&nameA, &nameB));
    list.SetPrimarySort(CMOXProxyServerItemList::kColumnName, CItemToTrackList::kDescending);
    // "A" against "b" would be less when ascending; descending turns the result round.
    EXPECT_EQ(kCompareGreater, list.Compare(&sameIdB, &sameIdA));
}

// Default users that were renamed: a name no user holds but one user had
// before becomes that user's name, at the end of the list; names of current
// users (in any case) and names nobody had stay.
TEST(CMOXProxyServerItem, RenamedDefaultUsersTakeTheirNewNames) {
    CMOXUserDetailList users;
    auto user = [&users](const char* name, std::initializer_list<const char*> former) {
        auto* u = new CMOXUserDetail();
        u->m_userName = name;
        for (const char* old : former) u->AddOldUsername(CZQString(old));
        users.AddMOXUserDetailToList(u);
    };
    user("annie", {"ann"});
    user("bob", {"robert"});
    user("carla", {"bob", "carl"});  // an old name that is a current user's
    CMOXProxyServerItemList list;
    list.AddProxyServerItem(Proxy(1, "one", {"ANN", "bob", "zed", "Carl"}));
    list.AddProxyServerItem(Proxy(2, "two", {"robert"}));
    list.FixupAnyRenamedDefaultUsers(users);
    auto names = [&list](uint32_t at) {
        std::string out;
        const CZQStringList& held = list.FetchProxyServerItemAt(at)->m_defaultUsers;
        for (uint32_t i = 1; i <= held.GetCount(); ++i) out += S(*held.GetStringAt(i)) + " ";
        return out;
    };
    // "bob" stays because a current user has that name, although carla once had it too. "carla"
    // comes before "annie" although "Carl" stood after "ANN": replaced names are appended in the
    // reverse of their old order.
    EXPECT_EQ("bob zed carla annie ", names(1));
    // "bob" is now a default user of both proxies: the renaming does not make users unique across
    // the list.
    EXPECT_EQ("bob ", names(2));
}

TEST(CMOXProxyServerItem, SettingsComparisonFindsEachDifference) {
    // Each row changes one setting away from its default, which is why the encrypt master row sets
    // 0 where its neighbours set 1. The row that is not a number guards against comparing by a
    // tolerance, since any ordered comparison with such a value is false and would report no
    // change.
    struct {
        const char* name;
        std::function<void(CMOXProxyServerSettings&)> change;
        bool changed;
    } const rows[] = {
        {"nothing", [](CMOXProxyServerSettings&) {}, false},
        {"name case", [](CMOXProxyServerSettings& s) { s.m_proxyName = "P"; }, true},
        {"port", [](CMOXProxyServerSettings& s) { s.m_port = 1; }, true},
        {"refresh", [](CMOXProxyServerSettings& s) { s.m_refreshInterval = 1.0f; }, true},
        {"refresh not a number", [](CMOXProxyServerSettings& s) { s.m_refreshInterval = std::nanf(""); },
         true},
        {"maximum cache", [](CMOXProxyServerSettings& s) { s.m_maxCacheDiskSpace = 5; }, true},
        {"age limit", [](CMOXProxyServerSettings& s) { s.m_ageLimit = 2; }, true},
        {"pre-cache", [](CMOXProxyServerSettings& s) { s.m_autoPreCache = 1; }, true},
        {"frequency", [](CMOXProxyServerSettings& s) { s.m_preCacheFrequency = 1; }, true},
        {"time", [](CMOXProxyServerSettings& s) { s.m_preCacheTime = CVRDateTime(2026, 1, 1); }, true},
        {"encrypt clients", [](CMOXProxyServerSettings& s) { s.m_encryptClients = 1; }, true},
        {"compress master", [](CMOXProxyServerSettings& s) { s.m_compressMaster = 1; }, true},
        {"encrypt master", [](CMOXProxyServerSettings& s) { s.m_encryptMaster = 0; }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh pair for each row keeps one row's change out of the next, and asking both ways
        // round shows that the comparison is symmetric.
        CMOXProxyServerSettings a, b;
        a.m_proxyName = "p";
        b.m_proxyName = "p";
        row.change(b);
        EXPECT_EQ(row.changed, a.IsSettingsChanged(b));
        EXPECT_EQ(row.changed, b.IsSettingsChanged(a));
    }
}

TEST(CMOXProxyServerItem, DoublesBeyondTheFloatRangeNarrowToInfinity) {
    CMOXProxyServerSettings s;
    CZQReqBuffer b;
    s.WriteSettingsToReqBuffer(b);
    std::string bytes = Details(b);
    const std::string big = D(1e300);
    // Eight bytes replace eight, so the fields after the interval keep their places. 1e300 is far
    // above the largest float, about 3.4e38, and the read must still succeed.
    bytes.replace(4 + 2, 8, big);  // the refresh interval after the empty name and the port
    CZQReqBuffer in;
    in.AddDetail(bytes.data(), static_cast<unsigned int>(bytes.size()));
    in.ResetCursor();
    CMOXProxyServerSettings read;
    EXPECT_TRUE(read.ReadSettingsFromReqBuffer(in));
    EXPECT_TRUE(std::isinf(read.m_refreshInterval));
}
