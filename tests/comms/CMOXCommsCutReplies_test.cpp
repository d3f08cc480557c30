// Replies cut short by the server: the communications object refuses what
// it cannot read whole, with its own text, and hands nothing over.
#include <gtest/gtest.h>

#include <string>

#include "comms/CMOXComms.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "support/CommsConnect.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/TestSupport.h"

TEST(CommsCutReplies, ConnectionListCutShortIsRefused) {
    const struct {
        const char* name;
        bool cut;
        uint8_t status;
        const char* error;
    } rows[] = {
        {"whole", false, 0, ""},
        {"cut in half", true, 16, "The server's list of RDBMS connections was cut short."},
    };
    // Each row gets its own server, cache and communications object, so the fault given to one row
    // cannot reach the other, and the last error text can only come from this row's call.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tmoxtest::DevServer server;
        std::vector<std::string> args = {"--user", "ann:secret", "--line", "mainline Main MID-1"};
        if (row.cut) args.insert(args.end(), {"--fault", "cut-type=1738"});
        ASSERT_TRUE(server.Start(args)) << server.error();
        tmoxtest::NoCommsCache cache;
        CMOXComms comms;
        ASSERT_EQ(0, tmoxtest::PointAtDevServer(comms, server, cache, "ann", "secret"));
        CZQDbRDBMSConnectionList connections;
        EXPECT_EQ(row.status, comms.GetRDBMSConnectionList(connections, nullptr));
        // A refusal is checked by its exact text as well as its status, and the list must still be
        // empty, so that no caller takes part of a list for all of it. The whole row's empty error
        // text is not compared.
        if (row.status) {
            EXPECT_EQ(row.error, tmoxtest::Text(comms.GetLastErrorMessage()));
            EXPECT_EQ(0u, connections.GetCount());
        } else {
            EXPECT_GT(connections.GetCount(), 0u);
        }
    }
}
