// Runs of the built tmox lsstate, lsfilter and cruisecontrol against the
// development server: tables and change lines as printed, time ranges, empty
// results, failed exchanges and exit codes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CMOXRequestGetFileListByEventTimeStampRange.h"
#include "protocol/CMOXRequestGetNamedFilterList.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

// Columns of 10, 25 and 40 characters with one blank between them. The rows pad each column to its
// width and leave a blank before the newline, so the trailing blanks in the expected text matter.
const char* const kStateHead =
    "  State ID State Name                State Description                       \n"
    "---------- ------------------------- ----------------------------------------\n";
// The same layout with widths 10, 50 and 15.
const char* const kFilterHead =
    " Filter ID Filter Name                                        Public/Private \n"
    "---------- -------------------------------------------------- ---------------\n";

// 2025-07-03 09:05:00 UTC and later times of the seeded changes.
const char* const kListings =
    "filter 7 public Everything\n"
    "filter 12 private Mine, with a name that is longer than fifty characters\n"
    "filter 3 public Zeta\n"
    "user bob Bob Smith bob@example.com\n"
    "user dan Dan - -\n"
    "change Main Main/src a.c 4 3 bob 1751533500 fix <the> bug\\r\\nsecond line\n"
    "change Main Main/src b.c 1 1 carol 1751533600 added\n"
    "change Main Main/src/deep c.c 20 2 dan 1751533700 -\n"
    "change Main Main/src old.c 10 5 bob 1751000000 long ago\n"
    "change Dev Main/src a.c 4 9 bob 1751533500 on the branch\n"
    "change Main Main/src n\\x0a<x.c 11 2 bob 1751533800 restored\\n<a><b>\n";

// Each test seeds a server through Start, runs the built program through Run and then looks at its
// output, its exit code and, where wanted, the request log.
class ListingsRun : public ::testing::Test {
protected:
    // Start passes the listings by way of a file whose path the server gets in an environment
    // variable. The variable is set just for the launch and cleared after it, so it does not stay
    // behind for the programs that Run starts. The extra arguments follow the user and the two
    // lines that the tests rely on.
    void Start(const std::string& listings, std::vector<std::string> extra = {}) {
        m_log = m_files.path() + "/requests.log";
        // The requestlog line is joined straight onto the listings, so these must be empty or end
        // with a newline; otherwise it would run into the last entry.
        const std::string file = m_files.write("listings.txt", listings + "requestlog " + m_log + "\n");
        ::setenv("TMOX_DEVSERVER_LISTINGS", file.c_str(), 1);
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main", "--line", "branch Dev Main"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        ::unsetenv("TMOX_DEVSERVER_LISTINGS");
    }
    // The command name goes in front and the connection options at the end, so a table row lists
    // just the arguments it is about. The port is asked for on each call, which means Start has to
    // come first.
    tmoxtest::ProgramResult Run(const std::string& command, std::vector<std::string> args) {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    // The request lines the server logged.
    std::vector<std::string> Requests() const {
        // A log that does not exist reads as no lines, so a test that expects no requests holds
        // whether or not the server created the file.
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Change lines carry local time. With the zone fixed at UTC the expected stamps do not depend
    // on the machine.
    tmoxtest::ScopedTZ m_tz{"UTC"};
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_files;
    std::string m_log;
    // Declared last and so destroyed first, while the folder that holds its listings and log still
    // exists.
    tmoxtest::DevServer m_server;
};

}  // namespace

// No line of kListings describes a state, so the three states come from the server itself, and -r
// adds none to them. The filters keep the order of the listing, 7, 12, 3, and are not sorted. The
// name of filter 12 has 54 characters: it is printed whole and pushes its last column 4 places to
// the right.
TEST_F(ListingsRun, StateAndFilterTables) {
    Start(kListings);
    const std::string states = std::string(kStateHead) +
                               "         1 New                                                               \n"
                               "         2 In Review                                                         \n"
                               "         3 Done                                                              \n";
    const std::string filters =
        std::string(kFilterHead) +
        "         7 Everything                                         Public         \n"
        "        12 Mine, with a name that is longer than fifty characters Private        \n"
        "         3 Zeta                                               Public         \n";
    struct Row {
        const char* command;
        std::vector<std::string> args;
        std::string out;
    } rows[] = {
        {"lsstate", {}, states},
        {"lst", {"-r"}, states},
        {"lsfilter", {}, filters},
        {"lf", {}, filters},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        auto r = Run(row.command, row.args);
        EXPECT_EQ(0, r.exitCode) << r.err;
        // A run prints one more newline after the table, which the constants leave out.
        EXPECT_EQ(row.out + "\n", r.out);
        EXPECT_EQ("", r.err);
    }
}

// An empty list and a list that is not there differ in the output: the first still prints the
// heading, the second prints nothing at all. Both exit with 0. In the second row nofilterlist
// prevails although a filter line follows it.
TEST_F(ListingsRun, EmptyAndMissingFilterLists) {
    struct Row {
        const char* listings;
        std::string out;
    } rows[] = {
        {"", std::string(kFilterHead) + "\n"},
        {"nofilterlist\nfilter 1 public x\n", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.listings);
        Start(row.listings);
        auto r = Run("lsfilter", {});
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(row.out, r.out);
        // Each row seeds its own listings, and the server takes them at its launch, so it has to
        // be stopped before the next Start.
        m_server.Stop();
    }
}

TEST_F(ListingsRun, FailedExchangesGoToStandardErrorWithExitCodeOne) {
    // Between them the three error types cover the three commands: each run below must end in an
    // error reply.
    Start(kListings, {"--fault", "error-type=1695", "--fault", "error-type=1714", "--fault", "error-type=1661"});
    struct Row {
        const char* command;
        std::vector<std::string> args;
    } rows[] = {{"lsstate", {}}, {"lsfilter", {}}, {"cruisecontrol", {"-pMain/src"}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        auto r = Run(row.command, row.args);
        EXPECT_EQ(1, r.exitCode);
        // Nothing may be printed ahead of the failure, not even a table heading.
        EXPECT_EQ("", r.out);
        EXPECT_NE(std::string::npos, r.err.find("error reply for request type")) << r.err;
    }
}

// Help exits with 1 just as a parse error does, but its text goes to standard output while error
// messages go to standard error. In the last row -h takes effect although a valid option stands
// before it.
TEST_F(ListingsRun, ParseErrorsAndHelpNeedNoServer) {
    Start("");
    struct Row {
        const char* command;
        std::vector<std::string> args;
        int exitCode;
        std::string outStart, errStart;
    } rows[] = {
        {"lsstate", {"-rx"}, 1, "", "lsstate error: No value expected following option show deleted.\n"},
        {"lsfilter", {"-h"}, 1, "\nSyntax:\ntmox lsfilter [-h] ", ""},
        {"cc", {"-d20250101000000:2025"}, 1, "", "cruisecontrol error: Error with end date format.\n"},
        {"cc", {"-pMain", "-h"}, 1, "\nSyntax:\ntmox cruisecontrol [Item] ", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        auto r = Run(row.command, row.args);
        EXPECT_EQ(row.exitCode, r.exitCode) << r.err;
        // A find result of 0 means the text begins with the expected part, so the rest of the
        // usage text can change without touching this test.
        EXPECT_EQ(0u, r.out.find(row.outStart)) << r.out;
        EXPECT_EQ(0u, r.err.find(row.errStart)) << r.err;
    }
    // The server is running, so an empty log shows that these runs ended without sending a request
    // that it logs.
    EXPECT_TRUE(Requests().empty());
}

// The range covers 09:00 to 09:30. It leaves out old.c, and the branch leaves out the change on
// Dev, so 4 of the 6 seeded changes remain. carol has no user line, so her name and address stay
// empty; dan has no last name, so no comma is printed. In a listing line the event type comes
// before the version: "a.c 4 3" prints as version 3, Check in.
TEST_F(ListingsRun, BuildServerLinesForATimeRange) {
    Start(kListings);
    auto r = Run("cruisecontrol", {"-pMain/src", "-d20250703090000:20250703093000", "-r"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.err);
    EXPECT_EQ("total-4\n"
              "<a.c><Main/src><3><Check in><20250703090500><fix {the} bug  second line><Smith, Bob><bob@example.com>\n"
              "<b.c><Main/src><1><Add><20250703090640><added><><>\n"
              "<c.c><Main/src/deep><2><Rename><20250703090820><><Dan><>\n"
              "<n {x.c><Main/src><2><Restore><20250703091000><restored {a}{b}><Smith, Bob><bob@example.com>\n",
              r.out);
    // Both ends of the range arrive as seconds since 1970: 1751533200 is 09:00:00 UTC, and
    // 1751535000 is 1800 seconds later.
    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("recursive=1 repo=Main/src branch=Main regex=0 pattern=* start=1751533200 end=1751535000 limit=0",
              requests[0]);
}

// Only the comment is trimmed: a blank that begins a file's name is its own.
TEST_F(ListingsRun, BuildServerLinesTrimTheCommentOnly) {
    // Blanks separate the fields of a listing line, so those that belong to a name or comment are
    // written as \x20. The time 1751533900 is 09:11:40.
    Start("user bob Bob Smith bob@example.com\n"
          "change Main Main/src \\x20t.c 1 1 bob 1751533900 \\x20note\\x20\n");
    auto r = Run("cruisecontrol", {"-pMain/src"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("total-1\n< t.c><Main/src><1><Add><20250703091140><note><Smith, Bob><bob@example.com>\n", r.out);
}

// The second row shows how a path in the item is split: \src joins the repository Main to give
// Main/src, and a.c is left as the pattern. In the third, 4294967297 is 2^32 + 1 and goes out as
// 1, its low 32 bits. Without -r the first row finds 4 changes, because c.c lies in a subfolder
// and old.c is no longer shut out by a range. A range without changes still prints its total and
// exits with 0.
TEST_F(ListingsRun, RequestsFollowTheOptions) {
    Start(kListings);
    struct Row {
        std::vector<std::string> args;
        std::string request;
        std::string firstLines;  // start of standard output
    } rows[] = {
        // -m is accepted and changes nothing that is sent.
        {{"-pMain/src", "-m"}, "recursive=0 repo=Main/src branch=Main regex=0 pattern=* start=unset end=unset limit=0",
         "total-4\n<a.c>"},
        {{"\\src\\a.c", "-pMain", "-bDev"},
         "recursive=0 repo=Main/src branch=Dev regex=0 pattern=a.c start=unset end=unset limit=0",
         "total-1\n<a.c><Main/src><9><Check in><20250703090500><on the branch><Smith, Bob><bob@example.com>\n"},
        {{"-pMain/src", "-n4294967297"},
         "recursive=0 repo=Main/src branch=Main regex=0 pattern=* start=unset end=unset limit=1", "total-1\n<a.c>"},
        {{"-pMain/src", "-d20300101000000:20300102000000"},
         "recursive=0 repo=Main/src branch=Main regex=0 pattern=* start=1893456000 end=1893542400 limit=0",
         "total-0\n"},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        const Row& row = rows[i];
        // The trace uses the first argument, so each row needs at least one.
        SCOPED_TRACE(row.args[0]);
        auto r = Run("cc", row.args);
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(0u, r.out.find(row.firstLines)) << r.out;
        const std::vector<std::string> requests = Requests();
        // One server serves all rows and its log keeps growing, so after row i it must hold i + 1
        // lines, the last of them from this run. The assertion also guards the index below.
        ASSERT_EQ(i + 1, requests.size());
        EXPECT_EQ(row.request, requests[i]);
    }
}

// What lsstate, lsfilter and cruisecontrol send, byte for byte.
TEST_F(ListingsRun, RequestsOnTheWire) {
    const tmoxtest::RequestRecord record;
    Start(kListings, record.ServerArgs());
    // These runs are asserted because a failed one would leave nothing useful to compare below.
    ASSERT_EQ(0, Run("lsstate", {}).exitCode);
    ASSERT_EQ(0, Run("lsfilter", {}).exitCode);
    ASSERT_EQ(0, Run("cc", {"a.c", "-pMain/src", "-bDev", "-r", "-n7", "-d20300101000000:20300102000000"}).exitCode);
    // Comparing with a list of one element checks the number of recorded requests along with their
    // bytes.
    EXPECT_EQ(std::vector<std::string>{""}, record.All(CMOXRequestGetWorkflow::kType));
    EXPECT_EQ(std::vector<std::string>{"00"}, record.All(CMOXRequestGetNamedFilterList::kType));
    EXPECT_EQ(std::vector<std::string>{"01080000004d61696e2f737263030000004465760003000000612e6301000000a9a0d42d42010000"
                                       "004ca3d42d4207000000"},
              record.All(CMOXRequestGetFileListByEventTimeStampRange::kType));
}

TEST_F(ListingsRun, WithoutRepositoryNothingIsSent) {
    Start(kListings);
    // No metadata file in the test's folder: nothing is sent.
    auto r = Run("cc", {});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(0u, r.err.find("cruisecontrol error: No repository specified in the working directory or on -p "
                             "option.\n"))
        << r.err;
    // A server was there to be asked, so the empty log shows that the command gave up before it
    // sent its query.
    EXPECT_TRUE(Requests().empty());
}

// nouserlist prevails over the user lines in kListings. The change is still printed and the exit
// code stays 0; the login name bob does not stand in for the missing full name. Without -b the
// branch is Main, hence version 3 and not the 9 seeded on Dev.
TEST_F(ListingsRun, MissingUserListLeavesAuthorsEmpty) {
    Start(std::string(kListings) + "nouserlist\n");
    auto r = Run("cc", {"a.c", "-pMain/src"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("total-1\n<a.c><Main/src><3><Check in><20250703090500><fix {the} bug  second line><><>\n", r.out);
}
