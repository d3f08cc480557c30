// A connection whose mainline databases have the older format: the server
// answers status 94, and the mainline databases still reach the caller.
#include <gtest/gtest.h>

#include <string>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "support/CommsConnect.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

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
        inUse.AddStringToList("stale");
        CZQString serverDatabase, text;
        EXPECT_EQ(row.status,
                  comms.GetTavrinDbsForRDBMSConnection("ServerDatabase", inUse, available, serverDatabase, text));
        ASSERT_EQ(1u, inUse.GetCount());
        EXPECT_EQ(row.mainline, Text(*inUse.GetStringAt(1)));
        EXPECT_EQ(0u, available.GetCount());
        EXPECT_EQ("ServerDatabase", Text(serverDatabase));
    }
}
