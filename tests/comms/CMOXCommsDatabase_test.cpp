// The database connection, indexing server, bookmark and user summary
// operations of the communications object against the development server,
// which keeps the connections, the indexing server's state and the bookmarks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "protocol/CMOXRequestRDBMSConnection.h"
#include "protocol/CMOXRequestSecurityGroup.h"
#include "records/CMOXAuditLogEvent.h"
#include "support/CommsConnect.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Used both as the password of Oracle() and, through Hex(), as the text searched for in the
// recorded request. The two must stay the same, or the search would find nothing whatever was
// sent.
const char kSecret[] = "Db-Secret-77";

class CommsDatabaseTest : public ::testing::Test {
protected:
    // The log path is fixed before the start because the server gets it as an argument. Only ann
    // is connected here; eve is just known to the server until a test connects her.
    void SetUp() override {
        m_log = m_dir.file("requests.log");
        ASSERT_TRUE(m_server.Start({"--user", "ann:secret", "--user", "eve:eve pw", "--fault", "record=" + m_log,
                                    "--line", "mainline Main MID-1"}))
            << m_server.error();
        Connect(m_comms, "ann", "secret");
    }
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
    // on with its next line.
    void Connect(CMOXComms& comms, const char* user, const char* password) {
        ASSERT_EQ(0, tmoxtest::PointAtDevServer(comms, m_server, m_cache, user, password));
    }
    // "id:source" of every connection the server lists.
    std::string Connections() {
        CZQDbRDBMSConnectionList list;
        EXPECT_EQ(0, m_comms.GetRDBMSConnectionList(list, nullptr)) << Text(m_comms.GetLastErrorMessage());
        std::string out;
        // Positions in the list run from 1 to the count inclusive. Each entry ends in a space, so
        // a lone connection gives "0:ServerDatabase " and the expected texts carry that last space
        // too.
        for (uint32_t i = 1; i <= list.GetCount(); ++i) {
            const CZQDbRDBMSConnection* c = list.FetchDbRDBMSConnectionAt(i);
            out += std::to_string(c->GetDBRecordID()) + ":" + Text(c->GetConnectionSourceString(true)) + " ";
        }
        return out;
    }
    // The id 42 is one the server never gave out: the add must ignore it, and the stored record
    // comes back as 1. Data source and user name make up the "ORCL::scott" seen in the listing.
    static CZQDbRDBMSConnection Oracle() {
        CZQDbRDBMSConnection c;
        c.SetDBRecordID(42);
        c.SetConnectionByVRDBType(3);
        c.m_hostName = "db.example";
        c.m_port = "1521";
        c.m_dataSource = "ORCL";
        c.m_userName = "scott";
        c.m_password = kSecret;
        return c;
    }

    // Members are destroyed in reverse order, so the communications object goes first, then the
    // cache and the server it was pointed at, and last the folder holding the request log.
    tmoxtest::TempDir m_dir;
    std::string m_log;
    tmoxtest::DevServer m_server;
    tmoxtest::NoCommsCache m_cache;
    CMOXComms m_comms;
};

// Gives two lower-case digits per byte, high half first, to match the recorded requests: "Db"
// becomes "4462". The bytes are read as unsigned because a negative char would index outside the
// digit table.
std::string Hex(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

}  // namespace

// Added as new (the caller's record keeps its id), changed, tried out and
// deleted; the password travels scrambled and never comes back.
TEST_F(CommsDatabaseTest, ConnectionsAreAddedChangedTestedAndDeleted) {
    EXPECT_EQ("0:ServerDatabase ", Connections());
    const CZQDbRDBMSConnection oracle = Oracle();
    ASSERT_EQ(0, m_comms.AddRDBMSConnection(oracle)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ(42u, oracle.GetDBRecordID());
    EXPECT_EQ("0:ServerDatabase 1:ORCL::scott ", Connections());
    const std::string sent = tmoxtest::LastRecordedOfType(m_log, CMOXRequestAddEditRDBMSConnection::kType);
    // An empty record would let the password search below pass without having looked at anything.
    ASSERT_FALSE(sent.empty());
    // Eight digits are the first four bytes of the request: all ones go out, not the caller's 42.
    EXPECT_EQ("ffffffff", sent.substr(0, 8));
    EXPECT_EQ(std::string::npos, sent.find(Hex(kSecret)));

    CZQDbRDBMSConnectionList list;
    CZQStringList names;
    ASSERT_EQ(0, m_comms.GetRDBMSConnectionList(list, &names));
    EXPECT_EQ(2u, names.GetCount());
    // Copied out of the list, since the same list object is filled again after the update.
    CZQDbRDBMSConnection stored = *list.FetchDbRDBMSConnectionByRecordID(1);
    EXPECT_TRUE(stored.m_password.IsEmpty());
    stored.m_minConnections = 3;
    stored.m_maxConnections = 9;
    ASSERT_EQ(0, m_comms.UpdateRDBMSConnection(stored));
    ASSERT_EQ(0, m_comms.GetRDBMSConnectionList(list, nullptr));
    EXPECT_EQ(9, list.FetchDbRDBMSConnectionByRecordID(1)->m_maxConnections);

    struct Row {
        const char* what;
        std::string host;
        uint32_t result;
    } rows[] = {{"host and port given", "db.example", 0}, {"no host", "", 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CZQDbRDBMSConnection tried = Oracle();
        tried.m_hostName = CZQString(r.host.c_str());
        uint32_t result = 99;
        CZQString text;
        // The call's status says only that the trial was carried out, so it is 0 in both rows;
        // whether the connection works is in result. The start value 99 is neither expected
        // answer, which shows that result was written.
        ASSERT_EQ(0, m_comms.TestRDBMSConnection(&tried, result, text));
        EXPECT_EQ(r.result, result);
        EXPECT_FALSE(text.IsEmpty());
    }
    uint32_t untouched = 7;
    CZQString text;
    EXPECT_EQ(16, m_comms.TestRDBMSConnection(nullptr, untouched, text));
    EXPECT_EQ(7u, untouched);

    ASSERT_EQ(0, m_comms.DeleteRDBMSConnection(1));
    EXPECT_EQ("0:ServerDatabase ", Connections());
    // The second delete finds no record 1 any more and gives 6, while id 0, the server's own
    // database, is refused with 16.
    EXPECT_EQ(6, m_comms.DeleteRDBMSConnection(1));
    EXPECT_EQ(16, m_comms.DeleteRDBMSConnection(0));
}

// A user whose groups do not grant editing the server options may list the
// connections but not change them.
TEST_F(CommsDatabaseTest, ChangesNeedTheServerOptionsRight) {
    CMOXRequestSetSecGroupInfo readers;
    readers.m_groupName = "Readers";
    readers.m_newGroup = 1;
    readers.m_usersToAdd.AddStringToList(CZQString("eve"));
    readers.m_commandsToGrant.AddUInt32(13);
    ASSERT_EQ(0, m_comms.SetSecurityGroupInfo(readers)) << Text(m_comms.GetLastErrorMessage());
    CMOXComms asEve;
    Connect(asEve, "eve", "eve pw");
    CZQDbRDBMSConnectionList list;
    EXPECT_EQ(0, asEve.GetRDBMSConnectionList(list, nullptr));
    EXPECT_EQ(5, asEve.AddRDBMSConnection(Oracle()));
    // For the same id ann is answered 16; without the right the answer is 5.
    EXPECT_EQ(5, asEve.DeleteRDBMSConnection(0));
    // Starts as true so that the check after the refusal shows the call cleared it.
    bool succeeded = true;
    EXPECT_EQ(5, asEve.IndexingServerControl(false, succeeded));
    EXPECT_FALSE(succeeded);
    EXPECT_EQ("0:ServerDatabase ", Connections());
}

TEST_F(CommsDatabaseTest, MainlineDatabasesOfConnections) {
    CZQStringList inUse, available;
    CZQString serverDatabase, text;
    ASSERT_EQ(0, m_comms.GetTavrinDbsForRDBMSConnection("ServerDatabase", inUse, available, serverDatabase, text));
    EXPECT_EQ(1u, inUse.GetCount());
    EXPECT_EQ("ServerDatabase", Text(serverDatabase));
    CZQStringList only;
    ASSERT_EQ(0, m_comms.GetInUseMainlinesForRDBMSConnection("ServerDatabase", only));
    EXPECT_EQ("Main", Text(*only.GetStringAt(1)));
    // The list still holds "Main" from the call before, so a count of 0 also shows that old
    // entries are dropped.
    EXPECT_EQ(0, m_comms.GetAvailableMainlinesForRDBMSConnection("ServerDatabase", only));
    EXPECT_EQ(0u, only.GetCount());
    EXPECT_NE(0, m_comms.GetAvailableMainlinesForRDBMSConnection("Nowhere", only));

    // No connection: nothing sent, the reply pointer kept.
    CMOXRequestBundledRequestsResp* kept = reinterpret_cast<CMOXRequestBundledRequestsResp*>(&only);
    CZQDbRDBMSConnectionList none;
    EXPECT_EQ(0, m_comms.GetTavrinDbsForRDBMSConnectionList(none, kept));
    // The borrowed address is only compared, never followed. Starting from null could not tell a
    // kept pointer from one set to null.
    EXPECT_EQ(reinterpret_cast<CMOXRequestBundledRequestsResp*>(&only), kept);
    // One member per connection, each answered.
    CZQDbRDBMSConnectionList two;
    ASSERT_EQ(0, m_comms.GetRDBMSConnectionList(two, nullptr));
    // This connection is added to the local list only and the server does not know it. Its member
    // of the bundle therefore fails, while the bundle as a whole still returns 0.
    two.AddDbRDBMSConnection(new CZQDbRDBMSConnection(Oracle()));
    CMOXRequestBundledRequestsResp* bundle = nullptr;
    ASSERT_EQ(0, m_comms.GetTavrinDbsForRDBMSConnectionList(two, bundle));
    std::unique_ptr<CMOXRequestBundledRequestsResp> owned(bundle);
    ASSERT_TRUE(bundle);
    ASSERT_EQ(2u, bundle->GetResponseCount());
    EXPECT_EQ(0, bundle->GetResponseAt(1)->GetCommandStatus());
    EXPECT_NE(0, bundle->GetResponseAt(2)->GetCommandStatus());
}

TEST_F(CommsDatabaseTest, IndexingServerStateLogAndControl) {
    bool running = false;
    uint32_t memory = 0, size = 0;
    CZQString version;
    ASSERT_EQ(0, m_comms.GetIndexingServerInfo(running, memory, size, version));
    EXPECT_TRUE(running);
    EXPECT_GT(memory, 0u);
    bool succeeded = false;
    // Passing false stops the server, which the next state query and the second line of the log
    // confirm.
    ASSERT_EQ(0, m_comms.IndexingServerControl(false, succeeded));
    EXPECT_TRUE(succeeded);
    ASSERT_EQ(0, m_comms.GetIndexingServerInfo(running, memory, size, version));
    EXPECT_FALSE(running);
    CZQString log;
    ASSERT_EQ(0, m_comms.GetIndexingServerLog(log)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ("Indexing server started.\nIndexing server stopped.\n", Text(log));
}

// The log is the whole transferred file: a NUL byte in it ends nothing.
TEST(CommsIndexingLog, TheWholeFileEvenPastANulByte) {
    tmoxtest::DevServer server;
    // The backslashes are doubled so that the server receives the escapes as text and decodes them
    // itself; a real NUL in the literal would end the argument there.
    ASSERT_TRUE(server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                              "indexinglog first\\x00second\\n"}))
        << server.error();
    tmoxtest::NoCommsCache cache;
    CMOXComms comms;
    ASSERT_EQ(0, tmoxtest::PointAtDevServer(comms, server, cache, "ann", "secret"));
    CZQString log;
    ASSERT_EQ(0, comms.GetIndexingServerLog(log)) << Text(comms.GetLastErrorMessage());
    // The length is given because the literal would otherwise end at the NUL: 5 for "first", 1 for
    // the NUL, 6 for "second" and 1 for the newline make 13.
    EXPECT_EQ(std::string("first\0second\n", 13), Text(log));
}

TEST_F(CommsDatabaseTest, BookmarksAreAddedSavedListedAndRemoved) {
    CMOXBookmark mark(CMOXBookmark::kUnvalidatedUserID, "src", "sources", "Main", "Main/src", 0, 1);
    ASSERT_EQ(0, m_comms.AddEditBookmark(mark)) << Text(m_comms.GetLastErrorMessage());
    CMOXBookmarkList* list = nullptr;
    ASSERT_EQ(0, m_comms.GetBookmarks(list));
    std::unique_ptr<CMOXBookmarkList> owned(list);
    ASSERT_TRUE(list);
    ASSERT_EQ(1u, list->GetCount());
    const uint32_t id = list->FetchMOXBookmarkAt(1)->GetDBRecordID();

    CMOXBookmarkList more;
    more.AddMOXBookmark(new CMOXBookmark(CMOXBookmark::kUnvalidatedUserID, "doc", "", "Main", "Main/doc", 0, 2));
    ASSERT_EQ(0, m_comms.SaveBookmarks(&more, 1));
    EXPECT_EQ(1u, more.GetCount());
    // That this succeeds shows the save before it added to the stored bookmarks and did not
    // replace them. Repeating it gives 6, as the id is gone, and only "doc" is left.
    ASSERT_EQ(0, m_comms.RemoveBookmark(CZQString(), id));
    EXPECT_EQ(6, m_comms.RemoveBookmark(CZQString(), id));
    CMOXBookmarkList* after = nullptr;
    ASSERT_EQ(0, m_comms.GetBookmarks(after));
    std::unique_ptr<CMOXBookmarkList> ownedAfter(after);
    ASSERT_EQ(1u, after->GetCount());
    EXPECT_EQ("doc", Text(after->FetchMOXBookmarkAt(1)->m_name));
}

TEST_F(CommsDatabaseTest, UserSummariesOfEveryUser) {
    std::vector<CMOXUserSummaryEntry> users;
    CVRDateTime when;
    ASSERT_EQ(0, m_comms.GetUserSummaryList(users, when)) << Text(m_comms.GetLastErrorMessage());
    std::string names;
    // The space after each name marks its end, so "ann " cannot match a longer name that merely
    // begins with ann, and the order of the users does not matter.
    for (const CMOXUserSummaryEntry& u : users) names += Text(u.m_userName) + " ";
    EXPECT_NE(std::string::npos, names.find("ann ")) << names;
    EXPECT_NE(std::string::npos, names.find("eve ")) << names;
}
