// The issue-tracker connection commands through the built tmox against the
// development server: refused command lines; connections made, listed,
// edited and removed; a tracker server's projects; issues listed by filter
// and the filters themselves. Tracker passwords never reach the output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestFetchZQDatabaseConfigurationList.h"
#include "protocol/CMOXRequestZQDatabaseConfigurations.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::ProgramResult;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const char* const kHeading = "Connection Name            Address         Port  Pelcor ALM Project  Project Id\n";
const char* const kMainTracker =
    "Main Tracker               127.0.0.1        8080    Tracker Sample        3\n";
const char* const kExternal = "Jira Cloud                   **External Integration Connection**\n";

class IssueTrackerCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--user", "bob:pw"})) << m_server.error(); }
    ProgramResult Run(std::vector<std::string> args, const char* user = "ann") {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back(std::string("-y") + user + ":pw");
        return Bare(args);
    }
    static ProgramResult Bare(const std::vector<std::string>& args) {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "", {"LC_ALL=C", "LANG=C"});
    }
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

}  // namespace

// What the tracker connection commands send, byte for byte (passwords
// scrambled): the tracker's projects, the connections listed, added,
// changed and removed, and the issues and filters of a connection.
TEST(IssueTrackerRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server({});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"fetchzqdb", "tracker:99"},
             {"lszqdb"},
             {"szq", "Web", "tracker:99", "4", "-i"},
             {"setzqdb", "WEB", "alm.example:8443", "12345"},
             {"rmzqdb", "Web"},
             {"lsissue", "Main Tracker"},
             {"lsissue", "Main Tracker", "-f11", "-lcarl.tracker:t-x9secret"},
             {"ldf", "Main Tracker"},
         })
        server.Tmox(run);
    const std::vector<std::string> sentFetchZQDatabasesFromZQServer = {
        "07000000747261636b65726300000000000000",
        "07000000747261636b65726300000000000000",
        "0b000000616c6d2e6578616d706c65fb20000000000000",
    };
    EXPECT_EQ(tmoxtest::MaskScrambled(sentFetchZQDatabasesFromZQServer),
              tmoxtest::MaskScrambled(record.All(CMOXRequestFetchZQDatabasesFromZQServer::kType)));
    const std::vector<std::string> sentFetchZQDatabaseConfigurationList = {
        "", "", "", "", "",
    };
    EXPECT_EQ(tmoxtest::MaskScrambled(sentFetchZQDatabaseConfigurationList),
              tmoxtest::MaskScrambled(record.All(CMOXRequestFetchZQDatabaseConfigurationList::kType)));
    const std::vector<std::string> sentGetExternalIssueConnectionList = {
        "0000000051000000476e4972506a536b47714965506d4e684770496e50664e6d4771497150634e6b47754968506a4e6b"
        "4771496550644e71476d496e50664e6d4771496b506e4e6747754968506a4e6b4170436b50624e664e",
    };
    EXPECT_EQ(tmoxtest::MaskScrambled(sentGetExternalIssueConnectionList),
              tmoxtest::MaskScrambled(record.All(CMOXRequestGetExternalIssueConnectionList::kType)));
    const std::vector<std::string> sentAddZQDatabaseConfigurations = {
        "01000000ffffffff00000300000057656207000000747261636b6572630000000a00000057656220506f7274616c0400"
        "0000000000000d00000036663163393365302d3030303400000000",
    };
    EXPECT_EQ(tmoxtest::MaskScrambled(sentAddZQDatabaseConfigurations),
              tmoxtest::MaskScrambled(record.All(CMOXRequestAddZQDatabaseConfigurations::kType)));
    const std::vector<std::string> sentSaveZQDatabaseConfigurations = {
        "01000000080000000000030000005765620b000000616c6d2e6578616d706c65fb200000070000004172636869766539"
        "300000020000000000000000000000",
    };
    EXPECT_EQ(tmoxtest::MaskScrambled(sentSaveZQDatabaseConfigurations),
              tmoxtest::MaskScrambled(record.All(CMOXRequestSaveZQDatabaseConfigurations::kType)));
    const std::vector<std::string> sentRemoveZQDatabaseConfigurations = {
        "000000000001000000ffffffff0000030000005765620000000000000000000000000000000000000000000000000000"
        "0000",
    };
    EXPECT_EQ(tmoxtest::MaskScrambled(sentRemoveZQDatabaseConfigurations),
              tmoxtest::MaskScrambled(record.All(CMOXRequestRemoveZQDatabaseConfigurations::kType)));
    const std::vector<std::string> sentFetchZQCoreItemDataForAttach = {
        "000b000000616e6e2e747261636b657251000000467248664f6e536f467548694f714d6c467448724f6a4d7146754865"
        "4f674e6f4679486c4f6e4d6f467548694f684d75467148724f6a4d714775486f4f624d6b4478496b4e704c6c41704374"
        "4f624c66420700000000000c0000004d61696e20547261636b6572090000003132372e302e302e31901f00000e000000"
        "547261636b65722053616d706c6503000000010000000d00000036663163393365302d30303033000000007463666400"
        "00000000000000",
        "000c0000006361726c2e747261636b657251000000487a4a6e50665467486d497151694e74486c4a6a51624f69476d4a"
        "6d516f4f6748714a7451664e67476d4a7151704e6d4779486a50674f6f46704868506e4e6947754a6e506f4a74417643"
        "6c50624e665a0700000000000c0000004d61696e20547261636b6572090000003132372e302e302e31901f00000e0000"
        "00547261636b65722053616d706c6503000000010000000d00000036663163393365302d303030330000000074636664"
        "0b00000000000000",
    };
    EXPECT_EQ(tmoxtest::MaskScrambled(sentFetchZQCoreItemDataForAttach),
              tmoxtest::MaskScrambled(record.All(CMOXRequestFetchZQCoreItemDataForAttach::kType)));
    const std::vector<std::string> sentFetchDefectFilterList = {
        "0b000000616e6e2e747261636b65725100000047744968507054714877496b50634e6e47764974506c4e734777496750"
        "694f71476b496e51704e7147774a6b506a4e6747734974506c4e734877497150644e6d467a4a6d4f624d6e4172436650"
        "624e66540700000000000c0000004d61696e20547261636b6572090000003132372e302e302e31901f00000e00000054"
        "7261636b65722053616d706c6503000000010000000d00000036663163393365302d3030303300000000",
    };
    EXPECT_EQ(tmoxtest::MaskScrambled(sentFetchDefectFilterList),
              tmoxtest::MaskScrambled(record.All(CMOXRequestFetchDefectFilterList::kType)));
}

TEST_F(IssueTrackerCommands, RefusedCommandLinesSayWhyAndShowTheSyntax) {
    struct Row {
        std::vector<std::string> args;
        const char* text;
        const char* syntax;
    } rows[] = {
        {{"fetchzqdb"}, "fetchzqdb error: At least 1 input parameter expected for this command.\n",
         "tmox fetchzqdb PelcorALMServerAddress:PortNum"},
        {{"fzq", "-x"}, "fetchzqdb error: The first input parameter must be a Pelcor ALM server address and port.\n",
         "Shortcut command: fzq"},
        {{"fetchzqdb", "tracker:99", "more"}, "fetchzqdb error: Too many arguments.\n", "Shortcut command: fzq"},
        {{"lszqdb", "extra"}, "lszqdb error: Too many arguments.\n", "Shortcut command: lzq"},
        {{"rmzqdb"}, "rmzqdb error: At least 1 input parameter expected for this command.\n", "tmox rmzqdb"},
        {{"rzq", "-q"}, "rmzqdb error: The first input parameter must be Pelcor ALM connection.\n", "Shortcut command: rzq"},
        {{"rmzqdb", "A", "B"}, "rmzqdb error: Too many arguments.\n", "Shortcut command: rzq"},
        {{"setzqdb", "Conn", "tracker:99"}, "setzqdb error: At least 3 input parameters expected for this command.\n",
         "Shortcut command: szq"},
        {{"szq", "-i", "tracker:99", "4"}, "setzqdb error: The first input parameter must be a Pelcor ALM connection.\n",
         "Shortcut command: szq"},
        {{"setzqdb", "Conn", "-i", "4"},
         "setzqdb error: The second input parameter must be a Pelcor ALM server address and port.\n", "tmox setzqdb"},
        {{"setzqdb", "Conn", "tracker:99", "-i"},
         "setzqdb error: The third input parameter must be a Pelcor ALM server Internal database Id.\n", "tmox setzqdb"},
        {{"setzqdb", "Conn", "tracker:99", "4", "-q"}, "setzqdb error: The entered -q option is not supported.\n",
         "Shortcut command: szq"},
        {{"lsissue"}, "lsissue error: At least 1 input parameter expected for this command.\n", "Shortcut command: li"},
        {{"ld", "-x"}, "lsissue error: The first input parameter must be Pelcor ALM connection.\n", "tmox lsissue"},
        {{"lsissue", "A", "B"}, "lsissue error: Too many arguments.\n", "Shortcut command: li"},
        {{"lsissuefilter", "A", "-f1"}, "lsissuefilter error: The entered -f option is not supported.\n",
         "Shortcut command: lif"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args[0] + " " + (r.args.size() > 1 ? r.args[1] : ""));
        const ProgramResult result = Bare(r.args);
        EXPECT_EQ(1, result.exitCode);
        EXPECT_TRUE(Has(result.err + result.out, r.text)) << result.err << result.out;
        EXPECT_TRUE(Has(result.err + result.out, r.syntax)) << result.err << result.out;
    }
}

TEST_F(IssueTrackerCommands, HelpComesFromAnyOfTheFirstArguments) {
    struct Row {
        std::vector<std::string> args;
        const char* text;
    } rows[] = {
        {{"setzqdb", "-h", "Conn"}, "Add or edit a connection to a Pelcor ALM project."},
        {{"setzqdb", "Conn", "tracker:99", "-h"}, "-i:   Add the new Pelcor ALM project connection to Tavrin MOX."},
        {{"lsissue", "-h"}, "Example:\n      tmox lsissue ProjectA     Display the issues in Project A.\n"},
        {{"lif", "ProjectA", "-h"}, "Example:\n      tmox lsissuefilter ProjectA     Display the filters in Project A.\n"},
        {{"lzq", "-h"}, "Display a list of the Pelcor ALM project connections configured in\nTavrin MOX"},
    };
    for (const Row& r : rows) {
        const ProgramResult result = Bare(r.args);
        EXPECT_TRUE(Has(result.out, r.text)) << r.args[0] << ": " << result.out << result.err;
    }
}

TEST_F(IssueTrackerCommands, ConnectionsAreMadeListedEditedAndRemoved) {
    ProgramResult listed = Run({"lszqdb"});
    ASSERT_EQ(0, listed.exitCode) << listed.err;
    EXPECT_EQ(std::string(kHeading) + kMainTracker + kExternal + "\n", listed.out);

    // A project the tracker does not list, and an edit of an unknown
    // connection, change nothing.
    ProgramResult missing = Run({"setzqdb", "Web", "tracker:99", "42", "-i"});
    EXPECT_EQ(1, missing.exitCode);
    EXPECT_TRUE(Has(missing.err, "setzqdb error: cannot find the Pelcor ALM Project.\n")) << missing.err;
    ProgramResult unknown = Run({"setzqdb", "Web", "tracker:99", "4"});
    EXPECT_EQ(1, unknown.exitCode);
    EXPECT_TRUE(Has(unknown.err, "cannot find the Pelcor ALM connection record.\n")) << unknown.err;

    ProgramResult added = Run({"szq", "Web", "tracker:99", "4", "-i"});
    ASSERT_EQ(0, added.exitCode) << added.err;
    EXPECT_EQ("", added.out + added.err);
    const char* const web = "Web                        tracker          99      Web Portal            4\n";
    EXPECT_TRUE(Has(Run({"lzq"}).out, std::string(kMainTracker) + web + kExternal));
    // A second connection of that name is refused by the server.
    EXPECT_EQ(1, Run({"setzqdb", "web", "tracker:99", "4", "-i"}).exitCode);

    // An edit keeps the name and order; the project id of 5 digits runs
    // into nothing, the port column widens.
    ASSERT_EQ(0, Run({"setzqdb", "WEB", "alm.example:8443", "12345"}).exitCode);
    EXPECT_TRUE(Has(Run({"lszqdb"}).out, std::string(kMainTracker) +
                                              "Web                        alm.example      8443    Archive               12345\n" +
                                              kExternal));

    ASSERT_EQ(0, Run({"rmzqdb", "Web"}).exitCode);
    ProgramResult again = Run({"rmzqdb", "Web"});
    EXPECT_EQ(1, again.exitCode);
    EXPECT_TRUE(Has(again.err, "Web")) << again.err;
    EXPECT_EQ(std::string(kHeading) + kMainTracker + kExternal + "\n", Run({"lszqdb"}).out);
}

TEST_F(IssueTrackerCommands, ProjectsOfATrackerServer) {
    ProgramResult projects = Run({"fetchzqdb", "tracker:99"});
    ASSERT_EQ(0, projects.exitCode) << projects.err;
    // The id's column is five bytes; an id of five digits keeps a blank
    // before the name.
    EXPECT_EQ("3    Tracker Sample\n4    Web Portal\n12345 Archive\n\n", projects.out);
    ProgramResult unreachable = Run({"fetchzqdb", "tracker:0"});
    EXPECT_EQ(1, unreachable.exitCode);
}

// An id of four digits fills the column's room, of six it widens the line.
TEST(IssueTrackerProjects, LongIdsStayApartFromTheirNames) {
    tmoxtest::TempHome home;
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "trackerproject 1234 Legacy", "--line",
                              "trackerproject 123456 Big"}))
        << server.error();
    const ProgramResult r = tmoxtest::RunProgram(
        tmoxtest::TmoxProgramPath(),
        {"fzq", "tracker:99", "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("3    Tracker Sample\n4    Web Portal\n12345 Archive\n1234 Legacy\n123456 Big\n\n", r.out);
}

TEST_F(IssueTrackerCommands, IssuesAreListedByFilterAndFiltersListed) {
    const std::string crash =
        " Priority:  High\n Status:  Open\n Summary:  Crash on save\n Details:  About Crash on save\n"
        " Issue locked for edit by another user:  no\n\n";
    const std::string slow =
        " Priority:  Low\n Status:  Open\n Summary:  Slow start\n Details:  About Slow start\n"
        " Issue locked for edit by another user:  yes\n\n";
    struct Row {
        std::vector<std::string> args;
        const char* user;
        std::string out;
    } rows[] = {
        {{"lsissue", "Main Tracker"}, "ann", crash},             // assigned to ann's tracker login
        {{"li", "main tracker"}, "bob", ""},                     // none assigned to bob's
        {{"lsissue", "Main Tracker", "-f-1"}, "ann", crash + slow},  // not filtered
        {{"lsissue", "Main Tracker", "-f11"}, "ann", crash + slow},  // a named filter
        {{"lsissue", "Main Tracker", "-f12"}, "ann", ""},            // a filter selecting nothing
        {{"lsissue", "Main Tracker", "-lcarl.tracker:t-x9secret"}, "ann", slow},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args.back());
        const ProgramResult result = Run(r.args, r.user);
        ASSERT_EQ(0, result.exitCode) << result.err;
        EXPECT_EQ(r.out, result.out.substr(0, r.out.size()));
        EXPECT_FALSE(Has(result.out + result.err, "x9secret"));
    }
    ProgramResult unknown = Run({"lsissue", "Nope"});
    EXPECT_EQ(1, unknown.exitCode);
    EXPECT_TRUE(Has(unknown.err, "cannot find the Pelcor ALM connection record.\n")) << unknown.err;

    ProgramResult filters = Run({"ldf", "Main Tracker"});
    ASSERT_EQ(0, filters.exitCode) << filters.err;
    EXPECT_EQ(
        "Filter ID   Filter Name\n-1          <Not Filtered>\n0           <Currently Assigned to me>\n"
        "11           Open defects\n12           Reviewed this week\n\n",
        filters.out);
    EXPECT_EQ(1, Run({"lsissuefilter", "Nope"}).exitCode);
}

// A failed connection listing still lists the external connections, with
// the heading, and the run fails.
TEST(IssueTrackerCommandFaults, ExternalConnectionsAreListedWhenTheConnectionListFails) {
    tmoxtest::TempHome home;
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--fault", "error-type=1563"})) << server.error();
    const ProgramResult result = tmoxtest::RunProgram(
        tmoxtest::TmoxProgramPath(), {"lszqdb", "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"}, "",
        {"LC_ALL=C", "LANG=C"});
    EXPECT_EQ(1, result.exitCode);
    EXPECT_EQ(std::string(kHeading) + kExternal + "\n", result.out);
    EXPECT_FALSE(result.err.empty());
}

// With no external connection either, the heading stands alone above
// nothing.
TEST(IssueTrackerCommandFaults, AnEmptyExternalListAfterAFailedListingGetsTheHeading) {
    tmoxtest::TempHome home;
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--fault", "error-type=1563", "--line", "noexternalconnections"}))
        << server.error();
    const ProgramResult result = tmoxtest::RunProgram(
        tmoxtest::TmoxProgramPath(), {"lszqdb", "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"}, "",
        {"LC_ALL=C", "LANG=C"});
    EXPECT_EQ(1, result.exitCode);
    EXPECT_EQ(std::string(kHeading) + "\n", result.out);
    EXPECT_EQ("Fault switch: error reply for request type 1563.\n", result.err);
}
