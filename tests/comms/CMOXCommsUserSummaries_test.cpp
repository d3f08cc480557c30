// The user summary list hands the server's timestamps to the cache and the
// fifth of them, the user summaries' own, to the caller.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "support/CommsConnect.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/TestSupport.h"

TEST(CommsUserSummaries, TimestampsGoToTheCacheAndTheFifthToTheCaller) {
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1"})) << server.error();
    tmoxtest::TimestampCache cache;
    CMOXComms comms;
    ASSERT_EQ(0, tmoxtest::PointAtDevServer(comms, server, cache, "ann", "secret"));
    ASSERT_EQ(0, comms.ServerConnect(false));
    const int before = cache.updates;
    std::vector<CMOXUserSummaryEntry> users;
    CVRDateTime when;
    ASSERT_EQ(0, comms.GetUserSummaryList(users, when)) << tmoxtest::Text(comms.GetLastErrorMessage());
    EXPECT_EQ(before + 1, cache.updates);
    ASSERT_EQ(9u, cache.seconds.size());
    EXPECT_LT(cache.seconds[3], cache.seconds[4]);
    EXPECT_LT(cache.seconds[4], cache.seconds[5]);
    ASSERT_TRUE(when.IsDateTimeSet());
    EXPECT_EQ(cache.seconds[4], when.GetDateTimeAsDouble());
    EXPECT_FALSE(users.empty());

    // The connection's own record: the same timestamps, the fifth to the caller.
    CMOXUserSummaryEntry* raw = nullptr;
    CVRDateTime mine;
    ASSERT_EQ(0, comms.GetCurrentUserSummary(raw, mine)) << tmoxtest::Text(comms.GetLastErrorMessage());
    std::unique_ptr<CMOXUserSummaryEntry> me(raw);
    ASSERT_TRUE(me);
    EXPECT_EQ("ann", tmoxtest::Text(me->m_userName));
    EXPECT_EQ(before + 2, cache.updates);
    ASSERT_TRUE(mine.IsDateTimeSet());
    EXPECT_EQ(cache.seconds[4], mine.GetDateTimeAsDouble());
}
