// tmox serverrdbmsoption against the development server, which keeps the
// RDBMS connections: the table and the detail lines, connections added,
// edited and deleted, refused command lines, and the password never shown.
#include "cli/CMOXCLIServerRDBMSOption.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/records/CZQDbRDBMSConnection.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestRDBMSConnection.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;
using tmoxtest::ProgramResult;

// TearDown searches the output for this exact text, so a test that stores a connection password
// should use this constant, or the check has nothing to find.
const char kSecret[] = "Tiger-Pass-91";
// The dashes give the column widths: 5, 17, 24, 6 and 23 characters with one blank between them.
// Cells are padded to the full width, so the trailing blanks are part of the expected text and
// must survive an edit of this file.
const char kHeading[] =
    "ID    Connection Type   Hostname                 Port   Data source            \n"
    "----- ----------------- ------------------------ ------ -----------------------\n";
// Row 0 is there on a freshly started server, before any connection is added. Added connections
// therefore count from 1, which the tests rely on when they name an id.
const char kOwnLine[] = "0     PostgreSQL        localhost                5432   ServerDatabase         \n";

// Each test gets its own server, so ids and table contents start afresh and do not depend on the
// order of the tests. Members are built in the order declared, so the temporary home exists before
// the server object and goes away after it.
class ServerRDBMSOptionTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test runs its commands against a
    // server that did not start. ann is the user that Run takes by default; eve is there for the
    // test of rights.
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--user", "eve:pw"})) << m_server.error();
    }
    ProgramResult Run(std::vector<std::string> args, const char* command = "serverrdbmsoption",
                      const char* user = "ann") {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back(std::string("-y") + user + ":pw");
        // The C locale pins the language of the messages, which the tests compare word for word.
        ProgramResult r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "", {"LC_ALL=C", "LANG=C"});
        // Both streams are collected whatever the exit code, so error messages of refused commands
        // fall under the password check as well.
        m_everything += r.out + r.err;
        return r;
    }
    // The check is an EXPECT because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns a string. After a failure the caller still gets whatever was
    // printed.
    std::string Table() {
        ProgramResult r = Run({});
        EXPECT_EQ(0, r.exitCode) << r.err;
        return r.out;
    }
    // This runs after every test of the fixture, so a new test gets the password check without
    // asking for it, provided that it starts its commands through Run.
    void TearDown() override { EXPECT_FALSE(Has(m_everything, kSecret)) << m_everything; }

    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
    std::string m_everything;  // every output of the test, checked for the password
};

}  // namespace

// What serverrdbmsoption sends, byte for byte (the password scrambled):
// the listing, a new connection, an edit and a removal.
TEST(ServerRDBMSOptionRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server({});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    // The order matters, since all four runs talk to the same server: the edit and the removal
    // name connection 1, which the second run creates.
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"sro"},
             {"sro", "+", "-tOracle", "-sORCL", "-cdb.example:1521", "-uscott:Tiger-Pass-91"},
             {"sro", "1", "-m2:5"},
             {"sro", "1", "-d"},
         })
        server.Tmox(run);
    // The list request has an empty body, so each one shows up as an empty string. Four runs send
    // three of them; one fetch more or less fails the comparison even though no bytes differ.
    const std::vector<std::string> sentGetRDBMSConnectionList = {
        "",
        "",
        "",
    };
    EXPECT_EQ(sentGetRDBMSConnectionList, record.All(CMOXRequestGetRDBMSConnectionList::kType));
    // Adding and editing share one request type, so both land in this list in the order of the
    // runs. The edit gives only -m2:5 on its command line, yet its request carries the host, port,
    // data source and user again: a partial edit sends the whole connection.
    const std::vector<std::string> sentAddEditRDBMSConnection = {
        "ffffffff0000010000000a00000064622e6578616d706c650400000031353231040000004f52434c0500000073636f74"
        "7400000000e703000001000000040000003135323100000000000000000000000051000000487a4a6e50665467486d49"
        "7151694e74486c4a6a51624f69476d4a6d516f4f6748714a7451664e67476d457151704e6f477349684c664a6d456f4a"
        "6b4f6b4d704674486a506e4d714176436c4f624c665a0000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000",
        "010000000000010000000a00000064622e6578616d706c650400000031353231040000004f52434c0500000073636f74"
        "74000000000500000002000000040000003135323100000000000000000000000051000000467248664f6e536f467548"
        "694f714d6c467448724f6a4d71467548654f674e6f4679486c4f6e4d6f467548694f684d75467148724f6a4d71477548"
        "6f4f624d6b4679486c4f6e4d6f4174436f4f624d66420000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000",
    };
    // Both sides go through MaskScrambled, so the scrambled password text does not decide the
    // result while the fields around it still have to match.
    EXPECT_EQ(tmoxtest::MaskScrambled(sentAddEditRDBMSConnection),
              tmoxtest::MaskScrambled(record.All(CMOXRequestAddEditRDBMSConnection::kType)));
    const std::vector<std::string> sentDeleteRDBMSConnection = {
        "01000000",
    };
    EXPECT_EQ(sentDeleteRDBMSConnection, record.All(CMOXRequestDeleteRDBMSConnection::kType));
}

// The detail line shows the data source as the table does, without its
// service-name form: none for a type whose data source is not shown (SQLite).
TEST_F(ServerRDBMSOptionTest, TheDetailLineShowsTheConnectionsDataSourceText) {
    // SetUp has already started the server without extra connections, and the --line arguments are
    // read at start, so it is stopped and started again. The two lines become connections 1 and 2,
    // after the server's own row 0.
    m_server.Stop();
    ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "rdbms 6 lite.db h 1 u", "--line",
                                "rdbms 3 ORCL db.example 1521 scott"}))
        << m_server.error();
    const std::string table = Table();
    // The line above names lite.db as the data source, but the last column stays blank for SQLite.
    EXPECT_TRUE(
        Has(table, "1     SQLite            h                        1                             \n"))
        << table;
    // A position of 0 means that the output begins with this text, so nothing may be printed ahead
    // of the details. "Database name:" is followed directly by the line end, as blank as in the
    // table.
    EXPECT_EQ(
        0u, Run({"1"}).out.find("ConnectionID:\t\t1\nConnection type:\tSQLite\nHostname:\t\th\nPort:\t\t\t1\n"
                                "Database name:\t\t\nUsername:"));
    EXPECT_TRUE(Has(Run({"2"}).out, "Service name:\t\tORCL\n"));
}

// The steps build on each other: connection 1 is added and edited, connection 2 is added, edited
// and deleted, and the later checks expect just what the earlier steps left behind.
TEST_F(ServerRDBMSOptionTest, ConnectionsAreAddedShownEditedAndDeleted) {
    EXPECT_EQ(std::string(kHeading) + kOwnLine + "\n", Table());

    // A successful add prints nothing, not even the new id; the test learns the id from the table.
    ProgramResult add = Run({"+", "-tOracle", "-sORCL", "-cdb.example:1521", std::string("-uscott:") + kSecret});
    ASSERT_EQ(0, add.exitCode) << add.err;
    EXPECT_EQ("", add.out);
    // A bare "+" is a complete command: it makes a PostgreSQL connection with empty host, port and
    // data source, seen as row 2 below. It also runs under the short name sro, so both command
    // names are covered.
    ASSERT_EQ(0, Run({"+"}, "sro").exitCode);
    EXPECT_EQ(std::string(kHeading) + kOwnLine +
                  "1     Oracle            db.example               1521   ORCL::scott            \n"
                  "2     PostgreSQL                                                               \n\n",
              Table());

    ProgramResult shown = Run({"1"});
    ASSERT_EQ(0, shown.exitCode) << shown.err;
    // The label of the data source follows the type: "Service name" for Oracle, "Database name"
    // for PostgreSQL and SQLite, "Data source name" for ODBC. The limits 1 and 999 were not given
    // on the command line; they are the defaults.
    EXPECT_EQ(
        "ConnectionID:\t\t1\nConnection type:\tOracle\nHostname:\t\tdb.example\nPort:\t\t\t1521\n"
        "Service name:\t\tORCL\nUsername:\t\tscott\nMinimum Connections:\t1\nMaximum Connections:\t999\n\n",
        shown.out);

    // Only the minimum and maximum change; the rest is kept.
    ASSERT_EQ(0, Run({"1", "-m2:5"}).exitCode);
    shown = Run({"1"});
    EXPECT_TRUE(Has(shown.out, "Service name:\t\tORCL\nUsername:\t\tscott\n")) << shown.out;
    EXPECT_TRUE(Has(shown.out, "Minimum Connections:\t2\nMaximum Connections:\t5\n")) << shown.out;
    // Changing the type of an existing connection changes the label of its data source too, here
    // from "Database name" to "Data source name".
    ASSERT_EQ(0, Run({"2", "-tODBC", "-sDSN"}).exitCode);
    EXPECT_TRUE(Has(Run({"2"}).out, "Connection type:\tODBC - SQL Server\nHostname:\t\t\nPort:\t\t\t\n"
                                   "Data source name:\tDSN\n"));

    // The text behind -d is ignored.
    ASSERT_EQ(0, Run({"2", "-dxyz"}).exitCode);
    const std::string table = Table();
    EXPECT_TRUE(Has(table, "1     Oracle")) << table;
    // The newline ties the search to the start of a row. Without it "2 " would also be found
    // inside "5432 " in row 0, and the check would fail although connection 2 is gone.
    EXPECT_FALSE(Has(table, "\n2 ")) << table;

    // The server options listing ends with the same table.
    ProgramResult listing = Run({}, "serveroption");
    ASSERT_EQ(0, listing.exitCode) << listing.err;
    EXPECT_TRUE(Has(listing.out, std::string("\n[serverrdbmsoption settings:]\n") + kHeading + kOwnLine +
                                     "1     Oracle            db.example               1521   ORCL::scott")) << listing.out;
}

// Two kinds of refusal are told apart, and both exit with 1. Errors in the command line itself
// print the prefix and the syntax; an id that is no number or is unknown to the server gives just
// its one message.
TEST_F(ServerRDBMSOptionTest, RefusedCommandLinesAndUnknownConnections) {
    struct Row {
        std::vector<std::string> args;
        const char* text;
        bool syntax;  // the parse failed: the prefix and the syntax follow
    } rows[] = {
        {{"-sDSN"}, "You must specify the ConnectionId when using any of the -c, -d, -m, -s, -t, or -u options.\n", true},
        {{"3", "-d", "-sDSN"}, "The -d option is not valid when used with the -c, -m, -s, -t, or -u options.\n", true},
        {{"-d"}, "The -d option requires a ConnectionID.\n", true},
        {{"+", "-d"}, "The -d option requires a ConnectionID.\n", true},
        {{"+", "-tSQLite"}, "Incorrect value for connection type option.\n", true},
        {{"0", "-m5:2"}, "The number of minimum allowable connections cannot be greater than the maximum.\n", true},
        {{"0", "-q"}, "The entered -q option is not supported.\n", true},
        {{"abc"}, "Invalid ConnectionID!\n", false},
        {{"99"}, "Invalid ConnectionID!\n", false},
        {{"99", "-d"}, "Invalid ConnectionID!\n", false},
    };
    for (const Row& r : rows) {
        // The trace names a row by its first and last word, so each row needs at least one
        // argument.
        SCOPED_TRACE(r.args.front() + " " + r.args.back());
        ProgramResult result = Run(r.args);
        EXPECT_EQ(1, result.exitCode);
        EXPECT_TRUE(Has(result.err, r.text)) << result.err;
        // Comparing with r.syntax checks both directions: the prefix must appear for parse errors
        // and must be absent for the id errors.
        EXPECT_EQ(r.syntax, Has(result.err, "serverrdbmsoption error: ")) << result.err;
        EXPECT_EQ(r.syntax, Has(result.err, "\nSyntax:\ntmox serverrdbmsoption [ConnectionId|+]")) << result.err;
    }
    // A later word replaces an earlier one.
    EXPECT_TRUE(Has(Run({"7", "0"}).out, "ConnectionID:\t\t0\n"));
    ProgramResult help = Run({"-h"});
    EXPECT_TRUE(Has(help.out, "\nDescription:\nDisplay or set server options for RDBMS connections.\n")) << help.out;
    // None of the refused lines may have had an effect, such as a connection added by "+ -tSQLite"
    // or limits changed on row 0.
    EXPECT_EQ(std::string(kHeading) + kOwnLine + "\n", Table());
}

// The password goes to the server scrambled and no output shows it; the
// server keeps it when an edit gives none.
TEST_F(ServerRDBMSOptionTest, ThePasswordIsNeverShown) {
    // No type is given, so the connection is a PostgreSQL one, which is why the label below reads
    // "Database name".
    ASSERT_EQ(0, Run({"+", "-sPG", "-cpg.example:5432", std::string("-umox:") + kSecret}).exitCode);
    ASSERT_EQ(0, Run({"1", "-sPG2"}).exitCode);
    ProgramResult shown = Run({"1"});
    EXPECT_TRUE(Has(shown.out, "Database name:\t\tPG2\nUsername:\t\tmox\n")) << shown.out;
    // The results are not looked at here. Both listings run only to add their output to
    // m_everything, which TearDown then searches.
    Table();
    Run({}, "serveroption");
}

TEST_F(ServerRDBMSOptionTest, ChangesNeedTheServerOptionsRight) {
    // ann sets up the group; eve becomes its member with no more than the view right on users.
    // That is enough to list the connections but not to add or delete one.
    ASSERT_EQ(0, Run({"Readers", "-u+eve", "-susers+view"}, "addgroup").exitCode);
    ProgramResult refused = Run({"+", "-sX"}, "serverrdbmsoption", "eve");
    EXPECT_EQ(1, refused.exitCode);
    EXPECT_TRUE(Has(refused.err, "You do not have proper security access")) << refused.err;
    EXPECT_EQ(1, Run({"0", "-d"}, "serverrdbmsoption", "eve").exitCode);
    EXPECT_EQ(0, Run({}, "serverrdbmsoption", "eve").exitCode);
    // The table is read as ann and must be untouched, so the refusals are more than a message:
    // neither the add nor the delete took place.
    EXPECT_EQ(std::string(kHeading) + kOwnLine + "\n", Table());
}
