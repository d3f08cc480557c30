// A connection whose mainline databases have the older format: the server
// answers status 94, and the mainline databases still reach the caller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "support/CommsConnect.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// The test below expects this value back from the call together with filled-in databases, so a
// nonzero status does not by itself mean that nothing arrived.
constexpr uint8_t kOldDatabaseFormat = 94;

}  // namespace

TEST(CommsOldDatabaseFormat, MainlineDatabasesArriveWithStatus94) {
    const struct {
        const char* mainline;
        uint8_t status;
    } rows[] = {{"Main", 0}, {"OldFormatMain", kOldDatabaseFormat}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mainline);
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start({"--user", "ann:secret", "--line", std::string("mainline ") + row.mainline + " MID-1"}))
            << server.error();
        tmoxtest::NoCommsCache cache;
        CMOXComms comms;
        ASSERT_EQ(0, tmoxtest::PointAtDevServer(comms, server, cache, "ann", "secret"));
        CZQStringList inUse, available;
        // Seeded so that the count of 1 further down proves the call replaces the list's contents;
        // if it appended, "stale" and the mainline would make 2.
        inUse.AddStringToList("stale");
        CZQString serverDatabase, text;
        EXPECT_EQ(row.status,
                  comms.GetTavrinDbsForRDBMSConnection("ServerDatabase", inUse, available, serverDatabase, text));
        // Fatal on a mismatch, because the next line dereferences entry 1, the first one in these
        // lists, which count from 1.
        ASSERT_EQ(1u, inUse.GetCount());
        EXPECT_EQ(row.mainline, Text(*inUse.GetStringAt(1)));
        EXPECT_EQ(0u, available.GetCount());
        EXPECT_EQ("ServerDatabase", Text(serverDatabase));
    }
}

// Status 0 or 94 in a reply that ends early carries no databases: the caller
// gets 16 and its values keep what they held.
TEST(CommsOldDatabaseFormat, ShortReplyIsAFailureWhateverItsStatus) {
    const struct {
        const char* mainline;
        std::vector<std::string> faults;
    } rows[] = {
        {"Main", {"cut-type=1743"}},
        {"OldFormatMain", {"cut-type=1743"}},
        {"OldFormatMain", {"error-type=1743", "error-status=94"}},
    };
    for (const auto& row : rows) {
        // Rows two and three share a mainline, so the first fault is added to tell them apart in a
        // failure message.
        SCOPED_TRACE(std::string(row.mainline) + " " + row.faults.front());
        std::vector<std::string> args = {"--user", "ann:secret", "--line", std::string("mainline ") + row.mainline + " MID-1"};
        // Each fault gets its own --fault switch; the third row becomes --fault error-type=1743
        // --fault error-status=94.
        for (const auto& fault : row.faults) args.insert(args.end(), {"--fault", fault});
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start(args)) << server.error();
        tmoxtest::NoCommsCache cache;
        CMOXComms comms;
        ASSERT_EQ(0, tmoxtest::PointAtDevServer(comms, server, cache, "ann", "secret"));
        CZQStringList inUse, available;
        // Both outputs start with a known value, so a call that cleared or partly filled them
        // before noticing the failure would show.
        inUse.AddStringToList("kept");
        CZQString serverDatabase("kept"), text;
        // The expected value is 16 even in the third row, where the server is told to answer 94:
        // that status counts as success only when the databases come with it.
        EXPECT_EQ(16, comms.GetTavrinDbsForRDBMSConnection("ServerDatabase", inUse, available, serverDatabase, text));
        ASSERT_EQ(1u, inUse.GetCount());
        EXPECT_EQ("kept", Text(*inUse.GetStringAt(1)));
        EXPECT_EQ("kept", Text(serverDatabase));
    }
}
