// Runs of the built tmox lsreport and runreport against the development
// server: the saved report table, reports run to standard output or to a
// file, the refusals of each command and their exit codes.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "protocol/CMOXRequestReport.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;

// The heading as every listing prints it, whether or not rows follow. The tests append the
// expected rows and the blank line that ends the listing, so a change of a column width must be
// made here and in those rows together.
const char* const kHead =
    " ID Report Name  Type                 Branch           Repository           Public? Owner  \n"
    "--- ------------ ------------------ ---------------- -------------------- ------- -------\n";
// What a tabbed report over columns 0,1,2,9 prints for the two files that Start seeds. A tab
// follows the last cell of a line too, the few bytes in each file show as 1K, and the & and < of
// the second name stay as they are, since this format escapes nothing here.
const char* const kTabs =
    "Filename\tVersion\tSize\tRepository\t\n"
    "a.c\t1\t1K\tMain/src\t\n"
    "b&<c>.c\t2\t1K\tMain/src\t\n";

// Gives each test its own home, file folder and development server. A test calls Start with its
// saved reports first and then Run for each command, because Run needs the port of a started
// server.
class ReportRun : public ::testing::Test {
protected:
    // More seed lines (files) come after the two files of Main/src.
    void Start(const std::vector<std::string>& reports, const std::vector<std::string>& more = {}) {
        // The login has to match the one that Run passes. The second file has a name with & and <
        // so that HTML output shows whether values are escaped, and it is seeded as version 2 so
        // that the two rows differ in more than their names.
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main", "--line",
                                         "file Main/src/a.c text 1 1000 one\\n", "--line",
                                         "file Main/src/b&<c>.c text 2 1000 two2\\n"};
        // The extra lines go in before the reports, so all files and options are seeded by the
        // time the first report line comes.
        for (const std::string& line : more) {
            args.push_back("--line");
            args.push_back(line);
        }
        // The tests address a report by its place in this list, counted from 1: the third string
        // passed to Start is run as runreport 3. Inserting a report in the middle shifts the IDs
        // used further down in that test.
        for (const std::string& report : reports) {
            args.push_back("--line");
            args.push_back("report " + report);
        }
        // A fatal assertion leaves only the function it stands in, so a server that does not start
        // marks the test as failed while the caller goes on after Start.
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    // The argument list is taken by value because the server address and login are appended to it.
    // The port is read at each run, so a test may stop the server and start another between runs.
    tmoxtest::ProgramResult Run(std::vector<std::string> args) {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    // Temporary files (the folder is shared) that hold exactly these bytes.
    static size_t TemporaryFilesHolding(const std::string& bytes) {
        size_t n = 0;
        DIR* dir = opendir("/tmp");
        // If the folder cannot be opened, the condition is null at once and the count stays 0.
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // test for the prefix ZQ; only files with that prefix are read and compared.
        while (dirent* entry = dir ? readdir(dir) : nullptr)
            if (std::string(entry->d_name).rfind("ZQ", 0) == 0 &&
                tmoxtest::TempDir::read(std::string("/tmp/") + entry->d_name) == bytes)
                ++n;
        if (dir) closedir(dir);
        return n;
    }
    // Members are destroyed in reverse order, so the server goes before the folders that were made
    // ahead of it.
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_files;
    tmoxtest::DevServer m_server;
};

}  // namespace

// What the report commands send, byte for byte: the saved reports and the
// plug-ins listed, a report run (on its own branch and repository, and on
// those given), and a history report as a summary and as a table.
TEST(ReportRequests, OnTheWire) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir files;
    // Two versions by two users give the history reports below something to list. The file has to
    // exist before the server is started with its path.
    const std::string history = files.write("history.txt",
                                            "author Main/src/a.c 1 ann first\n"
                                            "author Main/src/a.c 2 bob second\n");
    ::setenv("TMOX_DEVSERVER_HISTORY", history.c_str(), 1);
    // The server process gets a copy of the environment when it is started, so the variable is set
    // just around this construction and removed again to keep it from servers that later tests
    // start.
    const tmoxtest::RecordedServer server(
        {"--line", "mainline Main", "--line", "file Main/src/a.c text 1 1000 one\\n", "--line",
         "file Main/src/a.c text 2 2000 two\\n", "--line",
         "report list ann public Files format=1 columns=0,1,2,9 0 Main/src", "--line",
         "report list ann public Here format=2 style=Plain columns=0 current"});
    ::unsetenv("TMOX_DEVSERVER_HISTORY");
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    // The runs go one after another, and the expected bodies below stand in the same order as the
    // commands that sent them.
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"lsreport"},
             {"runreport", "1", "-o" + files.path() + "/one.txt"},
             {"rr", "2", "-pMain/src", "-bMain", "-o" + files.path() + "/two.txt"},
             {"reporthistory", "Main", "-bMain", "-o" + files.path() + "/h.txt"},
             {"reporthistory", "Main/src/a.c", "-bMain", "-qTable", "-fTabs", "-o" + files.path() + "/t.txt"},
         })
        server.Tmox(run);
    // Three requests for five commands: the listing and the two reports run by ID ask for the
    // saved reports, while reporthistory builds its report from its own options.
    const std::vector<std::string> sentGetReportList = {
        "",
        "",
        "",
    };
    EXPECT_EQ(sentGetReportList, record.All(CMOXRequestGetReportList::kType));
    // One request only, from lsreport. Running a report does not ask for the plug-ins.
    const std::vector<std::string> sentGetReportingServiceList = {
        "",
    };
    EXPECT_EQ(sentGetReportingServiceList, record.All(CMOXRequestGetReportingServiceList::kType));
    // The first run leaves the location to the saved report. The second passes -b and -p for a
    // report bound to the current location, which makes its body longer.
    const std::vector<std::string> sentGenerateReport = {
        "01000000000000000000000000",
        "0200000000040000004d61696e080000004d61696e2f737263",
    };
    EXPECT_EQ(sentGenerateReport, record.All(CMOXRequestGenerateReport::kType));
    // The first body is the summary of a folder, the second the table of one file. Both are
    // compared whole, so a changed default of any option that is sent shows up here.
    const std::vector<std::string> sentHistoryReport = {
        "040000004d61696e040000004d61696e0001000001010101000001000001010000000000000000000000000101010000"
        "0000000000000000000000000000000000000000000000000000000000000000000101",
        "040000004d61696e0c0000004d61696e2f7372632f612e63000100000101010100000100000101000000000000000000"
        "00000001010100000000000000000000000000000000000000000000000000000000000000000000000101",
    };
    EXPECT_EQ(sentHistoryReport, record.All(CMOXRequestHistoryReport::kType));
}

TEST_F(ReportRun, SavedReportTable) {
    // Each seed is a case of the Branch and Repository columns: a known branch, 4294967294 for all
    // branches, no location at all, the current location, an external report that has none, and
    // 77, which no branch has. The private report belongs to bob while ann is logged in, and the
    // last name and path are wider than their columns.
    Start({"list ann public Files format=1 columns=0,1,2,9 0 Main/src", "trend bob public Trends",
           "list ann public Everywhere 4294967294 Main", "list ann public Here current", "external ann public Ext",
           "list ann public Gone 77 Main/src", "list bob private Hidden",
           "list ann public AVeryLongReportName 0 Main/src/deep/down/below/the/root"});
    const tmoxtest::ProgramResult r = Run({"lsreport"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // The IDs go from 6 to 8 because the seventh report is bob's private one: it is left out, but
    // the others are not renumbered. Values that are too long are printed in full and push the
    // later columns to the right.
    EXPECT_EQ(std::string(kHead) +
                  "  1 Files        List                 Main             Main/src             public  ann    \n"
                  "  2 Trends       Trend                <all branches>   <all repositories>   public  bob    \n"
                  "  3 Everywhere   List                 <all branches>   Main                 public  ann    \n"
                  "  4 Here         List                 <current branch> <current repository> public  ann    \n"
                  "  5 Ext          External                                                   public  ann    \n"
                  "  6 Gone         List                 <unknown branch> Main/src             public  ann    \n"
                  "  8 AVeryLongReportName List                 Main             "
                  "Main/src/deep/down/below/the/root public  ann    \n\n",
              r.out);
}

TEST_F(ReportRun, ALineIsCutAt1024Bytes) {
    // A row is the name and 80 more bytes here: a 944-byte name fills 1024.
    for (size_t length : {944u, 945u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        // Each length needs a server with another report, so the one from the pass before is
        // stopped first. On the first pass none has been started yet.
        m_server.Stop();
        Start({"list ann public " + name});
        const std::string row = "  1 " + name +
                                " List                 <all branches>   <all repositories>   public  ann    \n";
        const tmoxtest::ProgramResult r = Run({"lsreport"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        // The 80 bytes count the line end. With 944 the row is exactly 1024 bytes and keeps it;
        // with 945 the row is 1025 bytes and loses just its line end, so the newline that closes
        // the listing directly follows the last blank of the row.
        EXPECT_EQ(std::string(kHead) + row.substr(0, 1024) + "\n", r.out);
    }
}

TEST_F(ReportRun, NoSavedReportsGiveTheHeadOnly) {
    Start({});
    const tmoxtest::ProgramResult r = Run({"lr"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(std::string(kHead) + "\n", r.out);
}

// A report-list reply without its list prints nothing and succeeds, after
// the plug-ins were asked for as for any listing.
TEST(ReportRequests, AReplyWithoutAListStillAsksForThePlugins) {
    tmoxtest::TempHome home;
    const tmoxtest::RequestRecord record;
    std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main", "--fault", "bare-type=1708"};
    // The record works through arguments of the server, so they have to be added before the server
    // is started.
    for (const std::string& a : record.ServerArgs()) args.push_back(a);
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(args)) << server.error();
    const tmoxtest::ProgramResult r = tmoxtest::RunProgram(
        tmoxtest::TmoxProgramPath(), {"lsreport", "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out + r.err);
    // The same list serves as filter and as expected result: one request of each type was made,
    // with the saved reports asked for first.
    const std::vector<uint16_t> asked = {CMOXRequestGetReportList::kType, CMOXRequestGetReportingServiceList::kType};
    EXPECT_EQ(asked, record.Sequence(asked));
}

TEST_F(ReportRun, ReportsRunToStandardOutputOrAFile) {
    // The first report has its own branch and repository and can run without options. The second
    // is bound to the current location, so its run has to be told one.
    Start({"list ann public Files format=1 columns=0,1,2,9 0 Main/src",
           "list ann public Here format=2 style=Plain columns=0 current"});
    tmoxtest::ProgramResult r = Run({"runreport", "1"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(kTabs, r.out);
    // Checked after the run has ended: no temporary file with the report's contents may be left
    // behind when the output goes to the terminal.
    EXPECT_EQ(0u, TemporaryFilesHolding(kTabs));

    // A report bound to the current location takes -b and -p; its values are
    // escaped in HTML and the server's style sheet is embedded.
    r = Run({"rr", "2", "-pMain/src", "-bMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "<style type=\"text/css\">body { font-family: sans-serif; } </style>")) << r.out;
    EXPECT_TRUE(Has(r.out, "<td class=\"DataCellClass\">b&amp;&lt;c&gt;.c</td>")) << r.out;

    // -o replaces the file there, whatever its state, and prints nothing.
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only old file" : "old file");
        const std::string out = m_files.write(readOnly ? "ro.txt" : "out.txt", "old contents\n");
        // An ordinary user cannot open a file of mode 0444 for writing, so this pass succeeds only
        // if the command does more than open the old file and write into it.
        if (readOnly) chmod(out.c_str(), 0444);
        r = Run({"runreport", "1", "-o" + out});
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("", r.out);
        // The whole file is compared, so new output that was merely appended to the old contents,
        // or that left a rest of them, would fail.
        EXPECT_EQ(kTabs, tmoxtest::TempDir::read(out));
    }
}

TEST_F(ReportRun, EveryReportTypeIsWrittenFromTheServersLines) {
    // The rows below refer to these by position, 1 to 8. In the expected output format=1 gives
    // tabbed text and format=2 an HTML page; the second audit report names no format and comes out
    // as HTML as well.
    Start({"workflow ann public Progress format=1 0 Main/src", "workflow ann public ProgressPage format=2 0 Main",
           "security ann public Groups format=1 users=1", "security ann public GroupsPage format=2",
           "coverage ann public Coverage format=1 columns=1,2,9,10,11 0 Main/src",
           "audit ann public Audit format=1 columns=1,5,7 0 Main/src", "audit ann public AuditPage columns=1 0 Main/src",
           "history ann public Events format=2 0 Main/src"});
    // A row with holds set looks for that passage anywhere in the output, and its out is not used.
    // A row with a null holds compares the whole output with out. Several rows may share an ID to
    // check different passages of one report.
    struct Row {
        const char* id;
        std::string out;
        const char* holds;
    } rows[] = {
        // Both files are in the first state; the states no file is in are left out.
        {"1", "\tNew\n@DATE@\t2\n", nullptr},
        {"2", "", "<thead><tr class=ColumnHeaderClass><th>&nbsp;</th><th>New</th></tr></thead>"},
        {"3", "", "Tavrin MOX | Security Group Report\nServer Security\n\nGeneral\nCommand\tReviewers\t\n"},
        {"3", "", "Users\nCommand\tReviewers\t\nRetrieve User\tY\t\nView User\tN\t\n"},
        // The seeded group and its seeded member.
        {"3", "", "\nGroup: Reviewers\n\nUsers in Group\nUsername\tFull Name\nCarl\tCarl Berg\t\n"},
        {"4", "", "<th align=left>Command</th><th align=center>Reviewers</th></tr>"},
        // No code review holds a version yet.
        {"5", "Filename\tVersion\tReviewed Versions\tUnreviewed Versions\tCode Reviews\t\n"
              "a.c\t1\t\t1\t\t\nb&<c>.c\t2\t\t2\t\t\n", nullptr},
        // The seeded versions' history: each file added.
        {"6", "Filename\tAction\tSigned Username\t\na.c\tAdd\tadmin\t\nb&<c>.c\tAdd\tadmin\t\n", nullptr},
        {"7", "", "<title>Tavrin MOX Audit Trail Report</title>"},
        {"8", "", "<title>Tavrin MOX History Report</title>"},
        {"8", "", "b&amp;&lt;c&gt;.c"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const tmoxtest::ProgramResult r = Run({"runreport", row.id});
        EXPECT_EQ(0, r.exitCode) << r.err;
        if (row.holds) {
            EXPECT_TRUE(Has(r.out, row.holds)) << r.out;
            continue;
        }
        // Today's date in the program's locale stands where the expected text has @DATE@.
        const size_t date = row.out.find("@DATE@");
        // The marker's position in the expected text is also where the date starts in the output,
        // as everything before it is equal. For the first row that is 5, after the tab, New and
        // the line end; a date of eight characters then ends at the tab at 13, and bytes 5 to 12
        // are replaced by the marker. Without a marker, end is npos and the output is compared
        // unchanged.
        const size_t end = date == std::string::npos ? date : r.out.find('\t', date);
        std::string out = r.out;
        if (end != std::string::npos) out.replace(date, end - date, "@DATE@");
        EXPECT_EQ(row.out, out);
    }
}

// A summary history report with its difference blocks: the command line
// writes the fixed line in each, up to the report's maximum, and asks the
// server for no differences.
TEST_F(ReportRun, HistoryDifferenceBlocksHoldTheFixedLine) {
    const std::string block = std::string(80, '-') +
                              "\nCannot generate the differences from previous version.\n" +
                              std::string(80, '-') + "\n";
    // The server is started directly here and not through Start, because the recording arguments
    // are needed and the file has three versions.
    tmoxtest::RequestRecord record;
    std::vector<std::string> args = {"--user", "ann:pw",
                                     "--line", "mainline Main",
                                     "--line", "file Main/src/a.c text 1 1000 one\\n",
                                     "--line", "file Main/src/a.c text 2 2000 two\\n",
                                     "--line", "file Main/src/a.c text 3 3000 three\\n",
                                     "--line", "report history ann public All format=0 diffs=0 0 Main/src",
                                     "--line", "report history ann public One format=0 diffs=1 0 Main/src"};
    const std::vector<std::string> recording = record.ServerArgs();
    args.insert(args.end(), recording.begin(), recording.end());
    ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    // Of the three versions, two have a previous one to differ from. diffs=0 sets no limit and
    // gives both blocks, diffs=1 stops after the first.
    struct Row {
        const char* id;
        size_t blocks;
    } rows[] = {{"1", 2}, {"2", 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const tmoxtest::ProgramResult r = Run({"runreport", row.id});
        EXPECT_EQ(0, r.exitCode) << r.err;
        size_t found = 0;
        // The search goes on one byte after the last match, not after its end, so two blocks that
        // shared a dashed line between them would both be counted.
        for (size_t at = r.out.find(block); at != std::string::npos; at = r.out.find(block, at + 1)) ++found;
        EXPECT_EQ(row.blocks, found) << r.out;
    }
    // The record covers both runs, so neither of them may have sent this request.
    EXPECT_EQ(0u, record.Count(1682));
}

// A history report names the issue tracker's terms as the server's options
// call them: an attach event of a server that calls issues bugs.
TEST_F(ReportRun, HistoryActionsUseTheServersTermNames) {
    const std::string history = m_files.write("history.txt", "event Main Main/src/a.c 9 1 ann 1500 - - -\n");
    for (bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed" : "built-in names");
        // The names come from the server's options, which are given at its start, so the second
        // pass needs a new server.
        m_server.Stop();
        ::setenv("TMOX_DEVSERVER_HISTORY", history.c_str(), 1);
        std::vector<std::string> more;
        if (renamed) more.push_back("serveroption displayname 26002 bug");
        // The history variable is set for this start only. Should the start fail, its assertion
        // returns from Start alone and the variable is still removed.
        Start({"history ann public Events format=1 columns=1,5 0 Main/src"}, more);
        ::unsetenv("TMOX_DEVSERVER_HISTORY");
        const tmoxtest::ProgramResult r = Run({"runreport", "1"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        // The two checks swap their texts between the passes: the expected term must be there and
        // the other one must be gone, so a page that printed both would fail.
        EXPECT_TRUE(Has(r.out, renamed ? "Attach to bug" : "Attach to issue")) << r.out;
        EXPECT_FALSE(Has(r.out, renamed ? "Attach to issue" : "Attach to bug")) << r.out;
    }
}

TEST_F(ReportRun, RefusalsAndTheirTexts) {
    Start({"list ann public Files format=1 columns=0 0 Main/src", "trend ann public Trends groupby=9", "external ann public Ext",
           "list ann public Here columns=0 current"});
    // Shared by two rows, since a missing ID and an ID of 0 are refused with the same text.
    const std::string noId = "Cannot run report: You must enter a report ID to run.\n";
    // The rows whose text begins with the command's name are refused for their arguments. The
    // runreport rows without that prefix got past the argument check and are refused because of
    // the report that was chosen or by the server.
    struct Row {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } rows[] = {
        {{"runreport"}, 1, "runreport error: " + noId},
        {{"runreport", "0"}, 1, "runreport error: " + noId},
        {{"runreport", "1", "7"}, 1, "runreport error: Too many arguments.\n"},
        {{"runreport", "-x"}, 1, "runreport error: The entered -x option is not supported.\n"},
        {{"runreport", "1", "-bMain"}, 1,
         "Cannot run report: Selected report already has Branch / Repository defined. Can not use branch / "
         "Repository specified in parameters.\n"},
        {{"runreport", "3"}, 1,
         "External reports cannot be run from the command line.\nPlease use the graphical Tavrin MOX client to "
         "perform this operation.\n"},
        {{"runreport", "42"}, 1, "Cannot run report: There is no saved report with the ID 42.\n"},
        {{"runreport", "2"}, 1, "This server cannot group a trend report by 9.\n"},
        {{"lsreport", "extra"}, 1, "lsreport error: \nSyntax:\n"},
        {{"lsreport", "-q"}, 1, "lsreport error: The entered -q option is not supported.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.size() > 1 ? row.args[0] + " " + row.args[1] : row.args[0]);
        const tmoxtest::ProgramResult r = Run(row.args);
        EXPECT_EQ(row.exitCode, r.exitCode);
        // The error output has to begin with the expected text but may go on after it, for example
        // with the syntax of the command. A text that is found further on, or not at all, gives
        // another value than 0 and fails.
        EXPECT_EQ(0u, r.err.find(row.err)) << r.err;
    }
    // A zero id is no id: runreport 0 1 runs report 1.
    const tmoxtest::ProgramResult r = Run({"runreport", "0", "1"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // The saved report has column 0 only, so each line is a name and its closing tab.
    EXPECT_EQ("Filename\t\na.c\t\nb&<c>.c\t\n", r.out);
}

#include "cli/CMOXCLIReport.h"
#include "foundation/files/CZQFile.h"
#include "records/CHistoryReportLineList.h"
#include "records/CMOXEvent.h"
#include "records/CMOXReport.h"

namespace {

// A history report definition formats its lines in the summary style or,
// in the table style, by its sort columns; another definition is refused.
TEST(ReportOutput, HistoryReportsInTheirStyle) {
    // The lines are built by hand and passed straight to the output function, so this test needs
    // neither a server nor the built program.
    CHistoryReportLineList lines;
    // The users are added in the reverse of their alphabetical order. Output in the order of
    // adding and output in sorted order therefore differ, which is how the rows below tell the two
    // styles apart.
    for (const char* user : {"zed", "amy"}) {
        CHistoryReportLine* line = lines.AddReportLine(CHistoryReportLine::kFile, "a.c", "Main/a.c", 2);
        CMOXEvent* event = CMOXEvent::ConstructEventOfType(kMOXEventCheckedIn);
        event->SetUserName(user);
        // Markup as a comment shows whether event values are escaped: the page must hold it as
        // &lt;i&gt; and never as a tag.
        event->SetComment("<i>");
        line->m_events.AddMOXEventToList(event, false);
    }
    CMOXHistoryReport report;
    report.m_eReportFormat = 2;
    report.m_arrayFields.AddUInt32(3);
    report.m_arrayFields.AddUInt32(8);
    report.m_nPrimarySortField = 3;
    // The two names in the order in which the page must show them: the summary keeps the order of
    // adding, the table sorts by the primary sort field and puts amy ahead of zed.
    struct Row {
        bool summary;
        const char* first;
        const char* second;
    } rows[] = {{true, "zed", "amy"}, {false, "amy", "zed"}};
    tmoxtest::TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.summary);
        report.m_bSummaryStyle = row.summary;
        CZQString error;
        CZQFile* file = nullptr;
        // Both rows write to the same path, so the second run must replace the page of the first.
        // If it were appended, zed from the first page would still come first and the order check
        // would fail.
        ASSERT_TRUE(MOXGenerateFormattedReportOutput(nullptr, &report, &lines, CZQString(), error, file,
                                                     dir.file("out").c_str()));
        // The function hands back the file object through its reference parameter and the caller
        // has to delete it, here before the page is read back.
        delete file;
        const std::string html = tmoxtest::TempDir::read(dir.file("out"));
        EXPECT_TRUE(Has(html, "<title>Tavrin MOX History Report</title>"));
        EXPECT_TRUE(Has(html, "&lt;i&gt;"));
        EXPECT_FALSE(Has(html, "<i>"));
        EXPECT_LT(html.find(row.first), html.find(row.second));
    }
    CMOXListReport other;
    CZQString error;
    // Starting from null gives the last check its meaning: a refused definition must leave the
    // pointer alone and create no file object.
    CZQFile* file = nullptr;
    EXPECT_FALSE(MOXGenerateFormattedReportOutput(nullptr, &other, &lines, CZQString(), error, file, ""));
    EXPECT_EQ("Error displaying report: Unknown report type.", tmoxtest::Text(error));
    EXPECT_EQ(nullptr, file);
}

// A list report the server sorts by its sort columns and the client groups
// by them: the groups and the rows inside them in the server's order.
TEST_F(ReportRun, AListReportSortedAndGroupedByItsColumns) {
    // The reports cover Main and so take in both folders, with four files in all. In the first,
    // 9,0- sorts by repository and then by name descending, and group=2 makes groups of both
    // columns; the last has one sort column and one group level.
    Start({"list ann public Grouped format=2 columns=9,0,1 sort=9,0- group=2 0 Main",
           "list ann public ByName format=1 columns=0 sort=0- 0 Main", "list ann public OneLevel columns=9,0 sort=9 group=1 0 Main"},
          {"file Main/doc/r.txt text 1 1000 r\\n", "file Main/src/C.c text 1 1000 c\\n"});
    tmoxtest::ProgramResult r = Run({"runreport", "1"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string html = r.out;
    // Repositories, and inside them names descending (ignoring case), each
    // name a secondary group.
    const char* inOrder[] = {
        "></span>Main/doc (1 Items)</td>", "></span>r.txt (1 Items)</td>", "></span>Main/src (3 Items)</td>",
        "></span>C.c (1 Items)</td>", "></span>b&amp;&lt;c&gt;.c (1 Items)</td>", "></span>a.c (1 Items)</td>",
        "</table>4 Items",
        // The chart of the repositories, and per repository its files.
        "[[1,\"Main/doc\"],[3,\"Main/src\"]]", "series_0 = new TMChart.PieSeries([[1,\"r.txt \"]]);",
        "series_1 = new TMChart.PieSeries([[1,\"C.c \"],[1,\"b&amp;&lt;c&gt;.c \"],[1,\"a.c \"]]);"};
    // Each search starts where the part before was found, so the parts must occur in this order. A
    // part that is missing leaves the position as it was, and the remaining parts are still
    // checked. With case ignored, names descend as C.c, b&<c>.c, a.c; by byte value C.c would come
    // last, as C is 67 and a is 97.
    size_t at = 0;
    for (const char* part : inOrder) {
        const size_t found = html.find(part, at);
        EXPECT_NE(std::string::npos, found) << part << "\n" << html.substr(html.find("<table id='table'>"));
        if (found != std::string::npos) at = found;
    }
    // The two grouped columns are left out of the rows inside the groups, so only the version
    // remains. The 2 belongs to b&<c>.c, the one file seeded with that version, and the row starts
    // hidden until its group is opened.
    EXPECT_TRUE(Has(html, "<tr class=\"P2_S1\"  style=\"display:none\" ><td></td><td> </td><td>2</td></tr>"));

    r = Run({"runreport", "2"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // Without groups the descending names run across both repositories, which puts r.txt from
    // Main/doc ahead of the files of Main/src.
    EXPECT_EQ("Filename\t\nr.txt\t\nC.c\t\nb&<c>.c\t\na.c\t\n", r.out);

    r = Run({"runreport", "3"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // With one group level only the repository is taken out of the rows, and the file name stays
    // as a cell.
    EXPECT_TRUE(Has(r.out, "<tr class=\"P2\"  style=\"display:none\" ><td></td><td>a.c</td></tr>")) << r.out;
    EXPECT_FALSE(Has(r.out, "Chart_DoubleClick"));
}

}  // namespace
