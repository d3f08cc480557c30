// tmox branchdiff, branchhistory, branchtree and cpfile: their option
// grammar, and end to end against the development server, whose branches
// hold their own file versions.
#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <climits>
#include <ctime>
#include <string>
#include <vector>

#include "cli/CMOXCLIBranchTree.h"
#include "protocol/CMOXRequestAttachMOXFileToDefect.h"
#include "protocol/CMOXRequestCopyFile.h"
#include "protocol/CMOXRequestExternalIssues.h"
#include "protocol/CMOXRequestGetBranchDiff.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetFileVersionDiff.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "protocol/CMOXRequestHistory.h"
#include "protocol/CMOXRequestProperty.h"
#include "protocol/CMOXRequestSession.h"
#include "records/CMOXBranch.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "support/DevServer.h"
#include "support/ParsedCommand.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;

class ScopedCwd {
public:
    explicit ScopedCwd(const std::string& path) {
        char buffer[PATH_MAX];
        if (getcwd(buffer, sizeof buffer)) m_old = buffer;
        m_ok = chdir(path.c_str()) == 0;
    }
    ~ScopedCwd() {
        if (!m_old.empty() && chdir(m_old.c_str()) != 0) ADD_FAILURE() << "cannot return to " << m_old;
    }
    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

tmoxtest::ProgramResult Tmox(const std::vector<std::string>& args, const std::string& input = "") {
    return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, input);
}

// A line of the comparison: name, blanks to column 50, markers.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::string Marked(const std::string& name, const std::string& markers) {
    return name + std::string(name.size() < 50 ? 50 - name.size() : 0, ' ') + markers + "\n";
}

}  // namespace

TEST(BranchQueryParse, RefusedCommandLinesSayWhyBeforeAnythingIsSent) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir outside;
    ScopedCwd cwd(outside.path());
    ASSERT_TRUE(cwd.ok());
    struct Row {
        std::vector<std::string> args;
        const char* message;
        const char* syntax;
    } rows[] = {
        {{"branchdiff"}, "branchdiff error: At least 1 input parameter expected for this command.\n",
         "tmox branchdiff [-bBranchName1]"},
        {{"bd", "Dev", "Main"}, "branchdiff error: Expected option but found \"Main\".\n", "Shortcut command: bd"},
        {{"bd", "Main", "-q"}, "branchdiff error: The -q option is not recognized.\n", "tmox branchdiff"},
        {{"bd", "Main", "-n-5", "-bDev", "-pMain"}, "number of context lines expects a valid number.\n",
         "tmox branchdiff"},
        {{"bd", "Main", "-nabc", "-bDev", "-pMain"}, "number of context lines expects a valid number.\n",
         "tmox branchdiff"},
        {{"bd", "Main", "-lside", "-bDev", "-pMain"},
         "Incorrect option format of output difference format.\n", "tmox branchdiff"},
        {{"bd", "-bDev"}, "branchdiff error: Second branch to diff not specified.\n", "tmox branchdiff"},
        {{"bd", "Main"},
         "branchdiff error: Your current directory is not a working directory. Please\nspecify a -pRepository and "
         "-bBranchName1.\n",
         "tmox branchdiff"},
        {{"branchhistory", "Dev"}, "branchhistory error: Expected option but found \"Dev\".\n", "Shortcut command: bh"},
        {{"bh", "-x"}, "branchhistory error: The -x option is not recognized.\n", "tmox branchhistory"},
        {{"bh", "-pMain"}, "when specifying a base repository you must also specify a\nbranch.\n",
         "tmox branchhistory"},
        {{"bh"}, "the hidden file was not found, please specify a base\nrepository and branch.\n",
         "tmox branchhistory"},
        {{"branchtree", "Dev"}, "branchtree error: Too many arguments.\n", "Shortcut command: bt"},
        {{"bt", "-x"}, "branchtree error: The entered -x option is not supported.\n", "tmox branchtree"},
        {{"bt", "-bDev"}, "the hidden file was not found, please specify a mainline.\n", "tmox branchtree"},
        {{"cpfile"},
         "cpfile error: A hidden file was not found in the current directory, please\nspecify a -pRepository",
         "tmox cpfile"},
        {{"cpf", "a.txt", "Main", "-j7"}, "cpfile error: The entered -j option is not supported.\n", "tmox cpfile"},
        {{"cpf", "-bDev", "-pMain"}, "cpfile error: Filename not specified.\n", "Shortcut command: cpf"},
        {{"cpf", "-bDev", "-pMain", "a.txt"}, "cpfile error: DestinationBranch not specified.", "tmox cpfile"},
        // Before logging on the tracker's terms have their default names.
        {{"cpf", "-bDev", "-pMain", "a.txt", "Main", "-iann:pw"},
         "cpfile error: Issue numbers expected when using the Pelcor ALM option.\n", "tmox cpfile"},
        {{"cpf", "-bDev", "-pMain", "a.txt", "Main", "-sX"},
         "cpfile error: Issue numbers expected when using the Pelcor ALM option.\n", "tmox cpfile"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + (row.args.size() > 1 ? row.args[1] : ""));
        auto r = Tmox(row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_TRUE(Has(r.err, row.message)) << r.err;
        EXPECT_TRUE(Has(r.err, row.syntax)) << r.err;
        EXPECT_FALSE(Has(r.err, "USEROPTIONPARAMETER")) << r.err;
    }
    // The count message is not rewrapped; others are, before the syntax.
    auto r = Tmox({"bd"});
    EXPECT_EQ(0u, r.err.find("branchdiff error: At least 1 input parameter expected for this command.\n\nSyntax:\n"))
        << r.err;
}

// cpfile's -i: its single-sign-on and external-authentication forms set
// the login settings as -y's do (the later of the two counts).
TEST(BranchQueryParse, TheTrackerLoginsSingleSignOnFormsSetTheLogin) {
    tmoxtest::TempHome home;
    const struct Row {
        std::vector<std::string> login;
        bool sso, external;
        const char* folder;
    } rows[] = {
        {{"-i+"}, true, false, ""},
        {{"-i=/opt/auth"}, false, true, "/opt/auth"},
        {{"-iann:pw"}, false, false, ""},
        {{"-i+", "-ybob:pw"}, false, false, ""},
        {{"-ybob:pw", "-i+"}, true, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.login[0]);
        std::vector<std::string> args = {"a.txt", "Main", "-bDev", "-pMain", "-c-", "-a1"};
        args.insert(args.end(), row.login.begin(), row.login.end());
        bool ok = false;
        auto command = tmoxtest::Parsed("cpfile", args, ok);
        ASSERT_TRUE(command);
        EXPECT_TRUE(ok) << command->GetMessage().GetSafeStringPtr();
        EXPECT_EQ(row.sso, command->GetUseSSO());
        EXPECT_EQ(row.external, command->GetUseExAuth());
        EXPECT_STREQ(row.folder, command->GetExAuthDir().GetSafeStringPtr());
    }
}

TEST(BranchQueryParse, HelpTexts) {
    tmoxtest::TempHome home;
    struct Row {
        const char* command;
        const char* part;
    } rows[] = {
        {"branchdiff", "\nDescription:\nDisplay differences between two branches.\n\n-b:   First branch to diff."},
        {"branchhistory", "\nDescription:\nDisplay the history of a branch.\n"},
        {"branchtree", "Example:\n      tmox branchtree -bProjectA -pMainlineA -a"},
        {"cpfile", "\nDescription:\nCopy files from one branch to another.\n"},
    };
    for (const Row& row : rows) {
        auto r = Tmox({row.command, "-h"});
        EXPECT_TRUE(Has(r.out, row.part)) << row.command << ":\n" << r.out;
        EXPECT_TRUE(Has(r.out, "[-y[Username:Password|+|=]]")) << row.command;
    }
}

class BranchQueryTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--user", "bob:pw",
                                         "--line", "mainline Main MID-7",
                                         "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "file Main/b.txt text 1 1000 bee\\n",
                                         "--line", "file Main/sub/c.txt text 1 1000 sea\\n",
                                         "--line", "workdir ann Dev Main " + m_work.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    tmoxtest::ProgramResult Run(std::vector<std::string> args, const std::string& input = "") {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return Tmox(args, input);
    }
    // Makes Dev, gets Main into the working directory and checks a.txt in
    // there with new contents.
    void BranchWithChange() {
        ASSERT_EQ(0, Run({"mkbranch", "Dev", "Main", "-c-"}).exitCode);
        ScopedCwd cwd(m_work.path());
        ASSERT_TRUE(cwd.ok());
        auto r = Run({"get", "a.txt", "-pMain", "-bDev"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        r = Run({"checkout", "a.txt", "-pMain", "-bDev", "-c-"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        // A modification time after the get's, so that the change shows.
        const std::string path = m_work.write("a.txt", "one\nDEV\n");
        const utimbuf later{std::time(nullptr) + 10, std::time(nullptr) + 10};
        ASSERT_EQ(0, utime(path.c_str(), &later));
        r = Run({"checkin", "a.txt", "-pMain", "-bDev", "-ccdev"});
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    }
    // The bytes of a file as a branch sees them.
    std::string FileIn(const std::string& branch, const std::string& repository, const std::string& name) {
        tmoxtest::TempDir target;
        auto r = Run({"get", name, "-p" + repository, "-b" + branch, "-f", "-d" + target.path()});
        EXPECT_EQ(0, r.exitCode) << r.err << r.out;
        return tmoxtest::TempDir::read(target.file(name));
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

TEST_F(BranchQueryTest, ABranchHoldsItsCheckInAndComparesWithItsParent) {
    Start();
    BranchWithChange();
    EXPECT_EQ("one\nDEV\n", FileIn("Dev", "Main", "a.txt"));
    EXPECT_EQ("one\n", FileIn("Main", "Main", "a.txt"));

    auto r = Run({"branchdiff", "-bDev", "Main", "-pMain", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("Branch differences between Dev and Main\nMain\n" + Marked("    a.txt", "   [Changed]") +
                  "    b.txt\nMain/sub\n    c.txt\n\nFiles compared: 3\n    Identical: 2   Changed: 1   Missing: 0   "
                  "Renamed: 0   Moved: 0   Excluded: 0\n\n",
              r.out);

    // -i holds back identical files and the repositories without changes;
    // -d adds the difference report under the changed file.
    ScopedCwd cwd(m_work.path());
    r = Run({"bd", "Main", "-r", "-i", "-d"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(0u, r.out.find("Branch differences between Dev and Main\nMain\n" + Marked("    a.txt", "   [Changed]") +
                             "\n"))
        << r.out;
    EXPECT_TRUE(Has(r.out, "@@")) << r.out;
    EXPECT_TRUE(Has(r.out, "DEV")) << r.out;
    EXPECT_FALSE(Has(r.out, "Main/sub")) << r.out;
    EXPECT_FALSE(Has(r.out, "b.txt")) << r.out;

    // -c hides the changed file; an unknown branch is the server's text.
    r = Run({"bd", "Main", "-r", "-c"});
    EXPECT_FALSE(Has(r.out, "[Changed]")) << r.out;
    r = Run({"bd", "Nope", "-r"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Branch not found: Nope")) << r.err;
}

// A server whose comparison page names the continuation and position it was
// asked with again: the run ends with a failure instead of asking for that
// page for ever (a deadline guards the test), the pages before it printed.
TEST_F(BranchQueryTest, AComparisonPageThatDoesNotMoveOnEndsTheRun) {
    Start({"--fault", "branchdiff-stuck"});
    ASSERT_EQ(0, Run({"mkbranch", "Dev", "Main", "-c-"}).exitCode);
    const auto r = tmoxtest::RunProgram(
        "/usr/bin/timeout", {"--signal=KILL", "120", tmoxtest::TmoxProgramPath(), "bd", "-bDev", "Main", "-pMain",
                             "-r", "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("branchdiff error: the server answered the comparison page at 0:0 with the same page again.\n", r.err);
    EXPECT_EQ(0u, r.out.find("Branch differences between Dev and Main\n")) << r.out;
    EXPECT_EQ(1u, Count(r.out, "a.txt")) << r.out;
    EXPECT_FALSE(Has(r.out, "Files compared:")) << r.out;
}

// What branchdiff sends, byte for byte: the comparison page by page and
// the difference report of a changed file.
TEST_F(BranchQueryTest, BranchDiffRequestsOnTheWire) {
    const tmoxtest::RequestRecord record;
    std::vector<std::string> extra = record.ServerArgs();
    extra.insert(extra.end(), {"--line", "gen Main/many f 600 8", "--line", "branch Dev Main", "--line",
                               "branchfile Dev Main/many/f7.txt changed\\n", "--line",
                               "branchfile Dev Main/many/extra.txt new\\n"});
    Start(extra);
    ASSERT_EQ(0,
              Run({"branchdiff", "-bDev", "Main", "-pMain/many", "-i", "-d", "-k", "-w", "-lContext", "-n2"})
                  .exitCode);
    const std::vector<std::string> sentGetBranchDiff = {
        "03000000446576040000004d61696e090000004d61696e2f6d616e790001000000000000000000000000",
        "03000000446576040000004d61696e090000004d61696e2f6d616e79000105000000303a323530fa00000059020000",
        "03000000446576040000004d61696e090000004d61696e2f6d616e79000105000000303a353030f401000059020000",
    };
    EXPECT_EQ(sentGetBranchDiff, record.All(CMOXRequestGetBranchDiff::kType));
    const std::vector<std::string> sentGetFileVersionDiff = {
        "100000004d61696e2f6d616e792f66372e7478740300000044657603000000312e31040000004d61696e010000003101"
        "000001010200000000000000000000000000",
    };
    EXPECT_EQ(sentGetFileVersionDiff, record.All(CMOXRequestGetFileVersionDiff::kType));
}

TEST_F(BranchQueryTest, ComparisonPagesAddUpAndTheHeaderComesOnce) {
    // 600 files make three pages of the server's comparison.
    Start({"--line", "gen Main/many f 600 8", "--line", "branch Dev Main", "--line",
           "branchfile Dev Main/many/f7.txt changed\\n", "--line", "branchfile Dev Main/many/extra.txt new\\n"});
    auto r = Run({"branchdiff", "-bDev", "Main", "-pMain/many", "-i"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("Branch differences between Dev and Main\nMain/many\n" + Marked("    f7.txt", "   [Changed]") +
                  Marked("    extra.txt", "   [Missing]") +
                  "\nFiles compared: 601\n    Identical: 599   Changed: 1   Missing: 1   Renamed: 0   Moved: 0  \n"
                  "Excluded: 0\n\n",
              r.out);
}

TEST_F(BranchQueryTest, TreeShowsTheBranchWithItsParentAndChildren) {
    Start();
    ASSERT_EQ(0, Run({"mkbranch", "Dev", "Main", "-c-"}).exitCode);
    ASSERT_EQ(0, Run({"mkbranch", "Base", "Main", "-bDev", "-sbaseline", "-c-"}).exitCode);
    ASSERT_EQ(0, Run({"mkbranch", "Snap", "Main", "-bDev", "-ssnapshot", "-c-"}).exitCode);
    auto r = Run({"branchtree", "-bDev", "-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("\nDev <Main> (workspace)\n[Parent]: Main <Main> (mainline)\n[Children]:\n  Base <Main> (baseline)\n"
              "  Snap <Main> (snapshot)\n\n",
              r.out);
    r = Run({"bt", "-bDev", "-pMain", "-a"});
    EXPECT_TRUE(Has(r.out, "\nDev <Main> (workspace : ann)(active:yes)(caching:always)(frozen:no)(hidden:no)\n"))
        << r.out;
    r = Run({"bt", "-bMain", "-pMain"});
    EXPECT_EQ("\nMain <Main> (mainline)\n[Parent]: \n[Children]:\n  Dev <Main> (workspace)\n\n", r.out);
    // A removed branch stays in the tree as such.
    ASSERT_EQ(0, Run({"rmbranch", "Snap", "-pMain", "-c-"}, "y\n").exitCode);
    r = Run({"bt", "-bDev", "-pMain"});
    EXPECT_TRUE(Has(r.out, "  Snap <Main> (deleted snapshot)\n")) << r.out;
    // A branch of another mainline: the text on standard output, exit 0.
    r = Run({"bt", "-bNope", "-pMain"});
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ("branchtree error: Main - Invalid mainline.\n", r.out);
    // In the working directory the branch comes from its metadata file.
    {
        ScopedCwd cwd(m_work.path());
        ASSERT_EQ(0, Run({"get", "a.txt", "-pMain", "-bDev"}).exitCode);
        r = Run({"bt"});
        EXPECT_EQ(0u, r.out.find("\nDev <Main> (workspace)\n")) << r.out << r.err;
    }
}

// A mainline whose record names itself as its parent (its own id, 0) is
// neither its own parent nor its own child.
TEST(BranchTreeDisplay, TheMainlineIsNotItsOwnParentOrChild) {
    tmoxtest::TempHome home;
    CMOXBranchList branches;
    struct Row {
        const char* name;
        uint32_t id;
        uint32_t parent;
    } rows[] = {{"Main", 0, 0}, {"Dev", 5, 0}};
    for (const Row& row : rows) {
        auto* branch = new CMOXBranch();
        branch->m_name = row.name;
        branch->m_rootRepositoryPath = "Main";
        branch->SetDBRecordID(row.id);
        branch->m_parentBranchID = row.parent;
        branches.AddMOXBranchToList(branch);
    }
    CMOXCLIBranchTree tree;
    tree.m_mainline = "Main";
    tree.m_branch = "Main";
    tree.DisplayBranchTree(&branches, nullptr);
    EXPECT_EQ("\nMain <Main> (mainline)\n[Parent]: \n[Children]:\n  Dev <Main> (workspace)\n",
              tmoxtest::Text(tree.GetHelpOutMessage()));
}

TEST_F(BranchQueryTest, HistoryListsTheBranchEventsAndFilters) {
    // cat was called ann before: ann's events are cat's.
    Start({"--line", "userdetail cat oldname ann"});
    ASSERT_EQ(0, Run({"mkbranch", "Dev", "Main", "-c-"}).exitCode);
    auto r = Run({"branchhistory", "-bDev", "-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // Its history holds its making alone (an added-to-branch event), which
    // is none of the events the command prints: the heading, no line.
    EXPECT_EQ("Base Repository: Main\nBranch: Dev\n"
              "Action:                                    User:                       Date:\n\n",
              r.out);
    ASSERT_EQ(0, Run({"renamebranch", "Dev", "Work", "-pMain", "-ccbetter name"}).exitCode);
    ASSERT_EQ(0, Run({"rmbranch", "Work", "-pMain", "-c-"}, "y\n").exitCode);
    ASSERT_EQ(0, Run({"restorebranch", "Work", "-pMain", "-c-"}).exitCode);
    r = Run({"bh", "-bWork", "-pMain/sub"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    char header[100];
    std::snprintf(header, sizeof header, "%-42s %-10s %22s\n", "Action:", "User:", "Date:");
    EXPECT_EQ(0u, r.out.find(std::string("Base Repository: Main\nBranch: Work\n") + header)) << r.out;
    const size_t renamed = r.out.find("Renamed from Dev to Work"), removed = r.out.find("\nRemoved "),
                 restored = r.out.find("\nRestored ");
    ASSERT_NE(std::string::npos, renamed) << r.out;
    EXPECT_TRUE(Has(r.out, "  Comments - better name\n")) << r.out;
    EXPECT_LT(renamed, removed);
    EXPECT_LT(removed, restored);
    EXPECT_NE(std::string::npos, restored);
    EXPECT_TRUE(Has(r.out, " ann ")) << r.out;

    // Another user's events only; dates given the wrong way round.
    r = Run({"bh", "-bWork", "-pMain", "-ubob"});
    EXPECT_EQ("There were no branch history events which passed the filter criteria.\n\n", r.out);
    r = Run({"bh", "-bWork", "-pMain", "-uANN", "-d20990101:20000101"});
    EXPECT_TRUE(Has(r.out, "Restored")) << r.out;
    r = Run({"bh", "-bWork", "-pMain", "-uCat"});
    EXPECT_TRUE(Has(r.out, "Restored")) << r.out;
    r = Run({"bh", "-bWork", "-pMain", "-d19900101:19910101"});
    EXPECT_EQ("There were no branch history events which passed the filter criteria.\n\n", r.out);
}

// -d names days as the user's calendar has them: an event made now is found
// under today's local date and not under yesterday's, in zones far ahead of
// and far behind UTC (in each, at some hour of the day, the local date is
// not the UTC date).
TEST_F(BranchQueryTest, HistoryDatesAreTheLocalCalendarsDays) {
    Start();
    ASSERT_EQ(0, Run({"mkbranch", "Dev", "Main", "-c-"}).exitCode);
    const std::time_t made = std::time(nullptr);
    ASSERT_EQ(0, Run({"renamebranch", "Dev", "Work", "-pMain", "-c-"}).exitCode);
    const auto localDate = [](std::time_t when) {
        std::tm parts{};
        localtime_r(&when, &parts);
        char text[16];
        std::strftime(text, sizeof text, "%Y%m%d", &parts);
        return std::string(text);
    };
    for (const char* zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
        SCOPED_TRACE(zone);
        tmoxtest::ScopedTZ tz(zone);
        const std::string today = localDate(made), yesterday = localDate(made - 86400);
        auto r = Run({"bh", "-bWork", "-pMain", "-d" + today + ":" + today});
        if (localDate(std::time(nullptr)) != today) GTEST_SKIP() << "the local date changed during the run";
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_TRUE(Has(r.out, "Renamed from Dev to Work")) << r.out;
        r = Run({"bh", "-bWork", "-pMain", "-d" + yesterday + ":" + yesterday});
        EXPECT_EQ("There were no branch history events which passed the filter criteria.\n\n", r.out);
    }
}

// What the branch listings ask of the server, byte for byte: the branch
// list with removed branches and workspaces or without, of a file's
// branches, the user summaries of every user and of one, and a branch's
// history.
TEST_F(BranchQueryTest, ListingRequestsOnTheWire) {
    const tmoxtest::RequestRecord record;
    Start(record.ServerArgs());
    ASSERT_EQ(0, Run({"mkbranch", "Dev", "Main", "-c-"}).exitCode);
    const size_t before = record.All(CMOXRequestGetBranchList::kType).size();
    ASSERT_EQ(0, Run({"bt", "-bDev", "-pMain", "-a"}).exitCode);
    ASSERT_EQ(0, Run({"lsbranch", "-pMain", "-bDev"}).exitCode);
    ASSERT_EQ(0, Run({"lsbranch", "-pMain", "-fa.txt", "-a"}).exitCode);
    ASSERT_EQ(0, Run({"bh", "-bDev", "-pMain", "-ubob"}).exitCode);
    ASSERT_EQ(0, Run({"renamebranch", "Dev", "Work", "-pMain", "-c-"}).exitCode);
    ASSERT_EQ(0, Run({"bh", "-bWork", "-pMain", "-ubob"}).exitCode);
    std::vector<std::string> lists = record.All(CMOXRequestGetBranchList::kType);
    lists.erase(lists.begin(), lists.begin() + static_cast<std::ptrdiff_t>(before));
    const std::vector<std::string> expectedLists = {
        "00000000040000004d61696e0300000044657601010000",
        "00000000040000004d61696e0300000044657600000000",
        "05000000612e747874040000004d61696e040000004d61696e01010000",
    };
    EXPECT_EQ(expectedLists, lists);
    // The user name, then the ids to restrict to as a 4-byte array (item
    // size 4, count 0), as the full user list request carries them.
    // (The user of -ubob is looked up for each history, each holding the
    // branch's making at least.)
    const std::vector<std::string> users = {"000000000400000000000000", "000000000400000000000000",
                                            "03000000626f620400000000000000",
                                            "03000000626f620400000000000000"};
    EXPECT_EQ(users, record.All(CMOXRequestGetUserSummaryList::kType));
    const std::vector<std::string> histories = {"03000000446576040000004d61696e", "04000000576f726b040000004d61696e"};
    EXPECT_EQ(histories, record.All(CMOXRequestBranchHistory::kType));
}

TEST_F(BranchQueryTest, CopyFilesBetweenBranches) {
    Start();
    BranchWithChange();
    // From Dev to the mainline under its own name, over the existing file.
    auto r = Run({"cpfile", "a.txt", "Main", "-bDev", "-pMain", "-ccback"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "exists in Main")) << r.err;
    r = Run({"cpfile", "a.txt", "Main", "-bDev", "-pMain", "-ccback", "-o"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("copied to: Main/a.txt\n\n", r.out);
    EXPECT_EQ("one\nDEV\n", FileIn("Main", "Main", "a.txt"));

    // Into a repository (the name stays), and under a new name; a fourth
    // word is ignored; the comment is asked for.
    r = Run({"cpf", "b.txt", "Dev", "Main/sub", "extra", "-bMain", "-pMain"}, "copied\n");
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.err, "Comment for copied file: ")) << r.err;
    EXPECT_EQ("copied to: Main/sub/b.txt\n\n", r.out);
    EXPECT_EQ("bee\n", FileIn("Dev", "Main/sub", "b.txt"));
    r = Run({"cpf", "c.txt", "Dev", "Main/sub/renamed.txt", "-bMain", "-pMain/sub", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("copied to: Main/sub/renamed.txt\n\n", r.out);
    EXPECT_EQ("sea\n", FileIn("Dev", "Main/sub", "renamed.txt"));
    // The copies into Dev stay in Dev.
    r = Run({"bd", "-bDev", "Main", "-pMain/sub", "-i"});
    EXPECT_TRUE(Has(r.out, Marked("    b.txt", "   [Missing]"))) << r.out;
    EXPECT_TRUE(Has(r.out, Marked("    renamed.txt", "   [Missing]"))) << r.out;

    // From the working directory, an unknown version.
    ScopedCwd cwd(m_work.path());
    r = Run({"cpf", "a.txt", "Main", "Main/sub", "-v9", "-c-"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "not found")) << r.err;
}

// The file keeps its name as typed: a name below the source repository
// goes to the same place below the destination repository.
TEST_F(BranchQueryTest, ACopyKeepsItsNameAsTyped) {
    tmoxtest::RequestRecord record;
    Start(record.ServerArgs());
    ASSERT_EQ(0, Run({"mkbranch", "Dev", "Main", "-c-"}).exitCode);
    auto r = Run({"cpf", "sub/c.txt", "Dev", "Main", "-bMain", "-pMain", "-o", "-ccmirror"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("copied to: Main/sub/c.txt\n\n", r.out);
    EXPECT_EQ("", r.err);
    CMOXRequestCopyFile sent;
    ASSERT_TRUE(record.ReadLast(CMOXRequestCopyFile::kType, sent));
    EXPECT_EQ("Main", tmoxtest::Text(sent.m_event.m_repository));
    EXPECT_EQ("sub/c.txt", tmoxtest::Text(sent.m_event.m_name));
    EXPECT_EQ("Dev", tmoxtest::Text(sent.m_event.m_branch));
    // Nothing went to the destination repository's own level.
    r = Run({"ls", "-pMain", "-bDev"});
    EXPECT_FALSE(Has(r.out, "c.txt")) << r.out;
    EXPECT_TRUE(Has(Run({"ls", "-pMain/sub", "-bDev"}).out, "c.txt"));
}

// The help names the tracker's items by their terms, no code left.
TEST(BranchQueryParse, CopyHelpNamesTheTrackersTerms) {
    tmoxtest::TempHome home;
    const auto r = Tmox({"cpfile", "-h"});
    EXPECT_EQ(0u, r.out.find("\nSyntax:\ntmox cpfile [-bBranch]")) << r.out;
    EXPECT_TRUE(Has(r.out, "-a:   Issue numbers to attach the new file version to.\n"
                           "-m:   Requirement numbers to attach the new file version to.\n"
                           "-n:   Test Case numbers to attach the new file version to.\n"))
        << r.out;
    EXPECT_FALSE(Has(r.out, "%")) << r.out;
}

// -e hands each external issue the new file version; a refusal is a line
// of the output and the copy stands.
// Issue numbers the copy cannot be attached to are warnings: said on
// standard error, and the copy is made all the same.
TEST_F(BranchQueryTest, CopyWarnsOfTheItemsItCouldNotAttachTo) {
    Start();
    BranchWithChange();
    auto r = Run({"cpf", "b.txt", "Dev", "Main/sub/b1.txt", "-bMain", "-pMain", "-c-", "-a1:2:99999",
                  "-sMain Tracker", "-iann:pw"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("copied to: Main/sub/b1.txt\n\n", r.out);
    EXPECT_EQ("cpfile message: Issue # 2 is locked by other user.\n"
              "cpfile message: Issue # 99999 does not exist or you do not have access.\n",
              r.err);
}

// What cpfile sends, byte for byte: the destination looked up, the copy
// (over a file, into a repository, under a new name, with an issue's attach
// action), the attachments committed and the end of the run.
TEST_F(BranchQueryTest, CopyRequestsOnTheWire) {
    tmoxtest::RequestRecord record;
    Start(record.ServerArgs());
    BranchWithChange();
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"cpfile", "a.txt", "Main", "-bDev", "-pMain", "-ccback", "-o"},
             {"cpf", "b.txt", "Dev", "Main/sub", "-bMain", "-pMain", "-c-"},
             {"cpf", "c.txt", "Dev", "Main/sub/renamed.txt", "-bMain", "-pMain/sub", "-c-"},
             {"cpf", "a.txt", "Dev", "Main/sub/a2.txt", "-bMain", "-pMain", "-c-", "-a1", "-sMain Tracker",
              "-iann:pw"},
         })
        EXPECT_EQ(0, Run(run).exitCode) << run[1];
    // The first is the set-up check-in's look-up of the root's settings:
    // the root named as its path with its "/" and the name "/".
    const std::vector<std::string> sentProperty = {
        "050000004d61696e2f03000000446576010000002f00000000000000000000000000010000000001000000010000000100"
        "000000010101010100010101010000000100000000",
        "040000004d61696e03000000446576030000007375620000000000000000000000000001000000000100000001000000"
        "0100000000010101010100010101010000000100000001",
        "080000004d61696e2f737562030000004465760b00000072656e616d65642e7478740000000000000000000000000001"
        "0000000001000000010000000100000000010101010100010101010000000100000001",
        "080000004d61696e2f737562030000004465760600000061322e74787400000000000000000000000000010000000001"
        "000000010000000100000000010101010100010101010000000100000001",
        "040000004d61696e03000000446576030000007375620000000000000000000000000001000000000100000001000000"
        "0100000000010101010100010101010000000100000001",
    };
    EXPECT_EQ(sentProperty, record.All(CMOXRequestProperty::kType));
    const std::vector<std::string> sentCopyFile = {
        "040000004d61696e040000004d61696e05000000612e747874000000000000000000ffffffffffffffffffffffffffff"
        "ffff0c00040000006261636b03000000446576040000004d61696e05000000612e747874000000000101",
        "03000000446576080000004d61696e2f73756205000000622e747874000000000000000000ffffffffffffffffffffff"
        "ffffffffff0c0000000000040000004d61696e040000004d61696e05000000622e747874000000000001",
        "03000000446576080000004d61696e2f7375620b00000072656e616d65642e747874000000000000000000ffffffffff"
        "ffffffffffffffffffffff0c0000000000040000004d61696e080000004d61696e2f73756205000000632e7478740000"
        "00000001",
        "03000000446576080000004d61696e2f7375620600000061322e74787400000000000000000101000000746366646500"
        "0000010000000700000000000c0000004d61696e20547261636b6572090000003132372e302e302e31901f00000e0000"
        "00547261636b65722053616d706c6503000000010000000d00000036663163393365302d303030330000000003000000"
        "616e6e020000007077140000004465763a3a4d61696e2f7375622f61322e747874000000000000000000000000004400"
        "000049737375652053756d6d6172793a204372617368206f6e20736176653b0a4973737565204465736372697074696f"
        "6e3a2041626f7574204372617368206f6e2073617665000000000000000000ffffffffffffffffffffffffffffffffff"
        "ffffffffffffff0c0000000000040000004d61696e040000004d61696e05000000612e747874000000000001",
    };
    EXPECT_EQ(sentCopyFile, record.All(CMOXRequestCopyFile::kType));
    const std::vector<std::string> sentAttachMOXFileToDefect = {
        "",
    };
    EXPECT_EQ(sentAttachMOXFileToDefect, record.All(CMOXRequestAttachMOXFileToDefect::kType));
    const std::vector<std::string> sentDoneWithMultipleTransactions = {
        "", "", "", "", "",
    };
    EXPECT_EQ(sentDoneWithMultipleTransactions, record.All(CMOXRequestDoneWithMultipleTransactions::kType));
}

// A copy into another branch's root repository (the source's own, the
// default destination) with an issue: the root's integration settings are
// looked up as the root itself with "/" for its name, and the copy carries
// the issue's attach action.
TEST_F(BranchQueryTest, ACopyIntoARootRepositoryIsAttachedToItsIssue) {
    tmoxtest::RequestRecord record;
    Start(record.ServerArgs());
    ASSERT_EQ(0, Run({"mkbranch", "Dev", "Main", "-c-"}).exitCode);
    auto r = Run({"cpf", "b.txt", "Dev", "-bMain", "-pMain", "-o", "-c-", "-a1", "-sMain Tracker", "-iann:pw"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("copied to: Main/b.txt\n\n", r.out);
    EXPECT_EQ("", r.err);
    // Location "Main", branch "Dev", name "/".
    const std::vector<std::string> properties = record.All(CMOXRequestProperty::kType);
    ASSERT_EQ(1u, properties.size());
    EXPECT_EQ(0u, properties[0].find("040000004d61696e03000000446576010000002f")) << properties[0];
    EXPECT_EQ(1u, record.All(CMOXRequestAttachMOXFileToDefect::kType).size());
    EXPECT_NE(std::string::npos, record.Last(CMOXRequestCopyFile::kType).find(tmoxtest::BytesHex(std::string("Issue Summary: "))));
}

TEST_F(BranchQueryTest, CopiesAreAttachedToExternalIssues) {
    tmoxtest::RequestRecord record;
    Start(record.ServerArgs());
    ASSERT_EQ(0, Run({"mkbranch", "Dev", "Main", "-c-"}).exitCode);
    // J-2 takes no attachments: the copy stands, the refusal is named, and
    // the copy, not having done all it was asked, exits 1.
    auto r = Run({"cpf", "b.txt", "Dev", "Main/sub", "-bMain", "-pMain", "-c-", "-sJira Cloud", "-iann.t:t",
                  "-eJ-1:J-2"});
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_EQ("copied to: Main/sub/b.txt\nFailed to attach \"J-2\" on connection \"Jira Cloud\". Not allowed to "
              "attach to external issue ID.\n\n",
              r.out);
    EXPECT_EQ("", r.err);
    EXPECT_EQ("bee\n", FileIn("Dev", "Main/sub", "b.txt"));
    CMOXRequestExternalIssueProcessAttachments sent;
    ASSERT_TRUE(record.ReadLast(CMOXRequestExternalIssueProcessAttachments::kType, sent));
    EXPECT_EQ("ann.t", std::string(sent.m_login.m_user.GetSafeStringPtr()));
    EXPECT_EQ(0xFFFFFFFFu, sent.m_changelist);
    EXPECT_EQ("Main", std::string(sent.m_branch.GetSafeStringPtr()));
    EXPECT_EQ(0, sent.m_toChangelist);
    const CMOXExternalIssueAttachmentList* attachments = sent.m_attachments.Get();
    ASSERT_NE(nullptr, attachments);
    ASSERT_EQ(2u, attachments->GetCount());
    for (uint32_t i = 1; i <= 2; ++i) {
        const CMOXExternalIssueAttachment& a = *attachments->FetchIssueAttachmentAt(i);
        EXPECT_EQ(i == 1 ? "J-1" : "J-2", std::string(a.m_issueID.GetSafeStringPtr()));
        EXPECT_EQ("Jira Cloud", std::string(a.m_connectionName.GetSafeStringPtr()));
        ASSERT_EQ(1u, a.m_files.GetCount());
        const CMOXExternalIssueFileAttachment& f = *a.m_files.FetchIssueFileAttachmentAt(1);
        EXPECT_EQ("Dev Main/sub b.txt 1", std::string(f.m_branch.GetSafeStringPtr()) + " " +
                                              f.m_repository.GetSafeStringPtr() + " " +
                                              f.m_fileName.GetSafeStringPtr() + " " + std::to_string(f.m_version));
    }

    // Without -s the attachment names no connection (which takes none).
    r = Run({"cpf", "c.txt", "Dev", "Main", "-bMain", "-pMain/sub", "-c-", "-eJ-1"});
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_EQ("", r.err);
    EXPECT_EQ("copied to: Main/c.txt\nFailed to attach \"J-1\" on connection \"\". Not allowed to attach to "
              "external issue ID.\n\n",
              r.out);
    // No -e: no external request.
    const size_t before = record.All(CMOXRequestExternalIssueProcessAttachments::kType).size();
    r = Run({"cpf", "a.txt", "Dev", "Main/sub", "-bMain", "-pMain", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("copied to: Main/sub/a.txt\n\n", r.out);
    EXPECT_EQ(before, record.All(CMOXRequestExternalIssueProcessAttachments::kType).size());
}

// The external request's own failure is its text after the copy's line.
// A failed fetch of the tracker's items names what failed, then the
// server's text, and nothing is copied.
TEST_F(BranchQueryTest, AFailedItemFetchCopiesNothing) {
    Start({"--fault", "error-type=1554"});
    ASSERT_EQ(0, Run({"mkbranch", "Dev", "Main", "-c-"}).exitCode);
    auto r = Run({"cpf", "b.txt", "Dev", "Main/sub", "-bMain", "-pMain", "-c-", "-a1", "-sMain Tracker",
                  "-iann:pw"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("Error retrieving Pelcor ALM item information: Fault switch: error reply for request type "
              "1554.\n",
              r.err);
    EXPECT_EQ("", r.out);
    tmoxtest::TempDir target;
    EXPECT_EQ(1, Run({"get", "b.txt", "-pMain/sub", "-bDev", "-d" + target.path()}).exitCode);
}

// The copy stands, the request's failure is named after its line, and the
// copy, not having done all it was asked, exits 1; every issue taking it,
// it exits 0.
TEST_F(BranchQueryTest, AFailedExternalRequestLeavesTheCopy) {
    Start({"--fault", "error-type=1782", "--fault", "error-status=16"});
    ASSERT_EQ(0, Run({"mkbranch", "Dev", "Main", "-c-"}).exitCode);
    auto r = Run({"cpf", "b.txt", "Dev", "Main/sub", "-bMain", "-pMain", "-c-", "-sJira Cloud", "-eJ-1"});
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_EQ("copied to: Main/sub/b.txt\nFault switch: error reply for request type 1782.\n\n", r.out);
    EXPECT_EQ("", r.err);
    EXPECT_EQ("bee\n", FileIn("Dev", "Main/sub", "b.txt"));
    m_server.Stop();
    Start();
    ASSERT_EQ(0, Run({"mkbranch", "Dev", "Main", "-c-"}).exitCode);
    r = Run({"cpf", "b.txt", "Dev", "Main/sub", "-bMain", "-pMain", "-c-", "-sJira Cloud", "-eJ-1"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("copied to: Main/sub/b.txt\n\n", r.out);
}
