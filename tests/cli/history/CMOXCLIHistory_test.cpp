// tmox history: option lists, and runs of the built tmox against the
// development server (file history with filters and expansion, repository
// history with paging, errors and exit codes).
#include "cli/CMOXCLIHistory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventContainer.h"
#include "records/MOXCmdStatus.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/ZQPathHelpers.h"
#include "protocol/CMOXRequestHistory.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Goes through the factory as the program does, and the cast checks that "history" yields this
// class. If the cast fails, the unique_ptr frees the command, null comes back and ok keeps the
// caller's value, so callers test the pointer before they read ok. The result is returned whether
// or not Parse accepted the list, which lets tests read the message of a refused one.
std::unique_ptr<CMOXCLIHistory> Parsed(const std::vector<std::string>& args, bool& ok) {
    std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString("history")));
    auto* history = dynamic_cast<CMOXCLIHistory*>(command.get());
    EXPECT_NE(nullptr, history);
    if (!history) return nullptr;
    // Ownership moves from the base pointer to the one returned below; without the release the
    // object would be deleted when command goes out of scope and again by the caller.
    command.release();
    CZQStringList list;
    // Parse expects the whole command line, so the program name and the command word come before
    // the arguments under test.
    list.AddStringToList("tmox");
    list.AddStringToList("history");
    for (const std::string& a : args) list.AddStringToList(CZQString::fromUTF8(a.c_str()));
    ok = history->Parse(list);
    return std::unique_ptr<CMOXCLIHistory>(history);
}

// Splits at line feeds. A final line feed adds no empty element, so "a\nb\n" gives two lines, and
// empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The action column of the event lines of a file history at the given level
// (2 x level leading spaces).
std::vector<std::string> Actions(const std::string& out, int level = 0) {
    std::vector<std::string> actions;
    const std::string indent(static_cast<size_t>(2 * level), ' ');
    for (const std::string& line : Lines(out)) {
        // Keeps lines whose first non-blank byte is exactly at this level's indent. A shallower
        // line fails the compare and a deeper one has a blank there. Comment lines drop out as
        // well, because they are indented by an odd number of blanks: " Comments" at level 0, "
        // Comments" at level 1. The size test comes before the indexing, so a line made up of the
        // indent alone is skipped without reading past its end.
        if (line.compare(0, indent.size(), indent) != 0 || line.size() <= indent.size() ||
            line[indent.size()] == ' ')
            continue;
        // The heading lines start in column 0 and would otherwise count as level 0 actions. rfind
        // with position 0 is a plain prefix test.
        if (line.rfind("Full file path:", 0) == 0 || line.rfind("Branch:", 0) == 0 ||
            line.rfind("Working directory:", 0) == 0 || line.rfind("Action:", 0) == 0)
            continue;
        // The action column ends at byte 36 whatever the level, so the indent is taken off the
        // length: at level 1 at most 34 bytes are read, starting at byte 2. A longer action is cut
        // there. The skip above guarantees that the line is longer than the indent, so the
        // subtraction cannot wrap.
        std::string action = line.substr(indent.size(), std::min<size_t>(line.size(), 36) - indent.size());
        while (!action.empty() && action.back() == ' ') action.pop_back();
        actions.push_back(action);
    }
    return actions;
}

// Makes the expected date with the formatter under CVRDateTime instead of a literal, because the
// short form follows the locale. The result is in local time, so the tests that use it fix the
// time zone first.
std::string DateOf(int64_t seconds) {
    CVRBaseDateTime::SetLinuxDateFormatStrsFromCurrentLocale();
    CVRDateTime t;
    t.SetDateTimeFromSeconds(static_cast<long>(seconds));
    CZQString out;
    t.GetShortDateTimeLocal(out, false, false);
    return Text(out);
}

// Right-aligns by adding blanks on the left: Right("ab", 5) is three blanks and "ab". Text already
// at or over the width comes back uncut, which also keeps width - s.size() from wrapping.
std::string Right(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// The search resumes one byte after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& haystack, const std::string& needle) {
    size_t n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
    return n;
}

// The 12 bytes of " Comments - " and these 70 make 82, which is over the 79 columns of a line, so
// -l- has something to cut. A change of length here would upset the 64 bytes expected in the
// shortening test.
const char* const kLongComment = "This comment is exactly seventy bytes long, so -l- shortens it to 64..";

// Each test gets its own history script and development server, and runs the built tmox against
// them. The server is the last member, so it is destroyed first, while the folder that holds its
// script still exists.
class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An event line gives branch, item, event type, version, user, time in seconds, two values
        // whose meaning depends on the type, and the comment, with "-" for an absent one. The
        // changes form a ring: Main 4 came from Dev 2, Dev 3 from Rel 1 and Rel 2 from Main 1, so
        // a full expansion must notice that it is back at Main. "Gone" is a branch that Start does
        // not create. Tests count these lines, so a new one changes expected totals in several of
        // them.
        m_baseHistory = std::string() +
                        "author Main/a.txt 2 bob second version\n"
                        "author Main/a.txt 3 averyveryverylongusername " +
                        kLongComment +
                        "\n"
                        "event Main Main/a.txt 13 4 carol 432000 Dev 2 merged from dev\n"
                        "event Dev Main/a.txt 4 2 dave 200000 - - dev\\x07change\n"
                        "event Dev Main/a.txt 6 3 erin 210000 Rel 1 rebase from rel\n"
                        "event Rel Main/a.txt 5 2 fay 150000 Main 1 rebase from main\n"
                        "event Main Main/a.txt 31 3 bob 260000 Approved - -\n"
                        "event Main Main/a.txt 35 3 bob 260001 Dev 2 -\n"
                        "event Main Main/a.txt 27 3 bob 260002 Dev 1 -\n"
                        "event Main Main/a.txt 28 3 bob 260003 Dev 1 -\n"
                        "event Main Main/a.txt 3 1 bob 90000 Gone 7 -\n"
                        "event Main Main/a.txt 9 3 bob 260004 - - -\n"
                        "event Main Main/a.txt 33 3 bob 260005 - - -\n"
                        "event Main Main/a.txt 20 3 bob 260006 old.txt a.txt -\n"
                        "event Main Main/a.txt 36 3 bob 260007 Main/x Main -\n"
                        "event Main Main/a.txt 32 3 bob 260008 REL - -\n"
                        "event Main Main/a.txt 30 3 bob 260009 - - -\n"
                        "event Main Main/a.txt 4 3 bob 260010 BETA - -\n"
                        "event Main Main 21 - bob 500000 Old New renamed the repository\n";
        // The path is kept for the server's environment. Start writes the same file name again, so
        // the path stays valid.
        m_history = m_files.write("history.txt", m_baseHistory);
    }
    // Can be called more than once in a test, provided the running server is stopped in between.
    // The script is rebuilt from the base lines each time, so extra lines of an earlier call do
    // not carry over.
    void Start(std::vector<std::string> extraHistory = {}, std::vector<std::string> serverArgs = {}) {
        std::string history = m_baseHistory;
        for (const std::string& line : extraHistory) history += line + "\n";
        // The script has to be complete before the server starts. The environment variable that
        // names it is set just for the start and removed after it, so the tmox runs that follow do
        // not inherit it.
        m_files.write("history.txt", history);
        ::setenv("TMOX_DEVSERVER_HISTORY", m_history.c_str(), 1);
        // The versions are one day apart, which the -d filters rely on: 86400 seconds is 2 January
        // 1970, so versions 1, 2 and 3 of a.txt fall on 2, 3 and 4 January and sub/b.txt on the
        // 5th. m_workFolder is read here, so a test that needs another folder sets it before
        // calling Start.
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--line", "mainline Main MID-7",
                                         "--line", "branch Dev Main",
                                         "--line", "branch Rel Main",
                                         "--line", "file Main/a.txt text 1 86400 one\\n",
                                         "--line", "file Main/a.txt text 2 172800 two\\n",
                                         "--line", "file Main/a.txt text 3 259200 three\\n",
                                         "--line", "label REL Main/a.txt 1",
                                         "--line", "file Main/sub/b.txt text 1 345600 bee\\n",
                                         "--line", "workdir ann Main Main " + m_workFolder};
        args.insert(args.end(), serverArgs.begin(), serverArgs.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        ::unsetenv("TMOX_DEVSERVER_HISTORY");
    }
    // Puts the command word first and appends the server address and login after the caller's
    // options, so that the item stays the first parameter, as Parse demands. The port is read on
    // each call, so Start must have run before.
    tmoxtest::ProgramResult History(std::vector<std::string> args) {
        args.insert(args.begin(), "history");
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    // DateOf formats in this process and tmox in another, both in local time. Fixing the zone
    // makes them agree and keeps the events on the days that the -d rows name.
    tmoxtest::ScopedTZ m_tz{"UTC"};
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_files;
    // The script lines shared by all tests, kept apart so that Start can add to them without
    // changing them.
    std::string m_baseHistory;
    std::string m_history;
    // The folder the server reports as the user's working directory for Main. Nothing needs to
    // exist there unless a test runs inside it.
    std::string m_workFolder = "/work/ann";
    tmoxtest::DevServer m_server;
};

}  // namespace

// Calls Parse directly, with no server. Each row pairs an option list with a check of the getters
// it should affect. The first row, a bare item, fixes the defaults.
TEST(HistoryParse, OptionListsSetTheirFields) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        std::function<void(const CMOXCLIHistory&)> check;
    } rows[] = {
        {{"a.txt"},
         [](const CMOXCLIHistory& h) {
             EXPECT_EQ("a.txt", Text(h.GetItem()));
             EXPECT_EQ("all", Text(h.GetActionFilter()));
             EXPECT_EQ("all", Text(h.GetUserFilter()));
             // Tells the default "all" apart from a user named with -u, since both fill the same
             // filter field.
             EXPECT_FALSE(h.IsUserFilterGiven());
             EXPECT_EQ("scratch", Text(h.GetVersionFrom()));
             EXPECT_EQ("current", Text(h.GetVersionTo()));
             EXPECT_EQ(0, h.GetExpansionDepth());
             EXPECT_FALSE(h.GetShowCustomFieldChanges());
             EXPECT_TRUE(h.GetShowWorkflowChanges());
             EXPECT_TRUE(h.GetLongComments());
             EXPECT_FALSE(h.IsRepositoryHistory());
             // The two open ends of the date range differ: the start is the earliest date, 1
             // January of year 1, while the end is left unset.
             EXPECT_TRUE(h.GetDateFrom() == CVRDateTime(1, 1, 1));
             EXPECT_FALSE(h.GetDateTo().IsDateTimeSet());
         }},
        {{"a.txt", "-aRollbackRebase", "-bDev", "-pMain\\src", "-uBob", "-v2:5"},
         [](const CMOXCLIHistory& h) {
             // The action name is stored in lower case, so its spelling in the option does not
             // matter. The user name in the same row keeps its capital, and a backslash in the
             // repository path becomes a slash.
             EXPECT_EQ("rollbackrebase", Text(h.GetActionFilter()));
             EXPECT_EQ("Dev", Text(h.GetBranch()));
             EXPECT_EQ("Main/src", Text(h.GetRepository()));
             EXPECT_EQ("Bob", Text(h.GetUserFilter()));
             EXPECT_TRUE(h.IsUserFilterGiven());
             EXPECT_EQ("2", Text(h.GetVersionFrom()));
             EXPECT_EQ("5", Text(h.GetVersionTo()));
         }},
        {{"a.txt", "-e"}, [](const CMOXCLIHistory& h) { EXPECT_EQ(0, h.GetExpansionDepth()); }},
        {{"a.txt", "-E+"}, [](const CMOXCLIHistory& h) { EXPECT_EQ(-1, h.GetExpansionDepth()); }},
        {{"a.txt", "-e2"}, [](const CMOXCLIHistory& h) { EXPECT_EQ(2, h.GetExpansionDepth()); }},
        {{"a.txt", "-c", "-w-", "-l-"},
         [](const CMOXCLIHistory& h) {
             // A bare switch turns a setting on and a trailing minus turns it off. Custom fields
             // are off by default, while workflow changes and long comments are on, so the three
             // options of this row reverse all three defaults.
             EXPECT_TRUE(h.GetShowCustomFieldChanges());
             EXPECT_FALSE(h.GetShowWorkflowChanges());
             EXPECT_FALSE(h.GetLongComments());
         }},
        {{"a.txt", "-d20240102:20240305"},
         [](const CMOXCLIHistory& h) {
             // The two dates are written as year, month and day without separators and split at
             // the colon, so 20240102 is 2 January 2024.
             EXPECT_TRUE(h.GetDateFrom().HasDateEqualTo(CVRDateTime(2024, 1, 2)));
             EXPECT_TRUE(h.GetDateTo().HasDateEqualTo(CVRDateTime(2024, 3, 5)));
         }},
        {{"/", "-f"},
         [](const CMOXCLIHistory& h) {
             // Either -f or -r alone makes the item a repository; the rows below show that the two
             // flags are otherwise kept apart.
             EXPECT_TRUE(h.IsRepositoryHistory());
             EXPECT_TRUE(h.GetIncludeFileEvents());
             EXPECT_FALSE(h.IsRecursive());
         }},
        // Recursive: the repositories' own events; -f adds the files'.
        {{"src", "-r"},
         [](const CMOXCLIHistory& h) {
             EXPECT_TRUE(h.IsRepositoryHistory());
             EXPECT_TRUE(h.IsRecursive());
             EXPECT_FALSE(h.GetIncludeFileEvents());
         }},
        {{"/", "-r", "-f"},
         [](const CMOXCLIHistory& h) {
             EXPECT_TRUE(h.IsRepositoryHistory());
             EXPECT_TRUE(h.IsRecursive());
             EXPECT_TRUE(h.GetIncludeFileEvents());
         }},
    };
    for (const Row& row : rows) {
        // The last argument names the row in a failure. back() needs a non-empty list, so each row
        // here has at least the item.
        SCOPED_TRACE(row.args.back());
        // Starts at the opposite of what is expected, so the check below passes just when Parse
        // itself returned true.
        bool ok = false;
        auto h = Parsed(row.args, ok);
        ASSERT_TRUE(h);
        EXPECT_TRUE(ok) << Text(h->GetMessage());
        row.check(*h);
    }
}

// A refusal must give its reason followed by the syntax, all in the message, and leave the text
// meant for standard output empty.
TEST(HistoryParse, RefusedOptionListsSayWhyWithTheSyntax) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{}, "history error: At least 1 input parameter expected for this command.\n"},
        {{"-bMain", "a.txt"}, "history error: The first input parameter must be a file name.\n"},
        {{"a.txt", "b.txt"}, "history error: Too many file arguments.\n"},
        {{"a.txt", "-k"}, "history error: The entered -k option is not supported.\n"},
        {{"a.txt", "-ex"}, "history error: ExpansionLevel expects a valid number.\n"},
        {{"a.txt", "-e-3"}, "history error: ExpansionLevel expects a valid number.\n"},
        {{"a.txt", "-d2024:2025"}, "history error: Incorrect input format of date range"},
        {{"a.txt", "-v3"}, "history error: Only 1 version number specified.\n"},
        {{"a.txt", "-cx"}, "history error: Incorrect option format of CustomFieldChanges.\n"},
        {{"a.txt", "-a"}, "history error: Action expected.\n"},
        {{"a.txt", "-uan:n"}, "history error: colon character not allowed in username.\n"},
    };
    for (const Row& row : rows) {
        // The message names the row here, because the first row has no arguments at all.
        SCOPED_TRACE(row.message);
        bool ok = true;
        auto h = Parsed(row.args, ok);
        ASSERT_TRUE(h);
        EXPECT_FALSE(ok);
        const std::string message = Text(h->GetMessage());
        // Compares the start of the message, since the syntax follows it. That also lets the date
        // range row give just the opening words of its error.
        EXPECT_EQ(0u, message.find(row.message)) << message;
        EXPECT_NE(std::string::npos,
                  message.find("\nSyntax:\ntmox history Item [-aAction] [-bBranch] [-c|-c-] \n"))
            << message;
        EXPECT_TRUE(Text(h->GetHelpOutMessage()).empty());
    }
    // -h anywhere gives the help on standard output and exit 1.
    for (const char* arg : {"-h", "-H"}) {
        // No server runs in this test, so the help has to appear without a connection, even though
        // the item and a branch are given.
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"history", "a.txt", "-bMain", arg});
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ(0u, r.out.find("\nSyntax:\ntmox history Item")) << r.out;
        EXPECT_NE(std::string::npos,
                  r.out.find("\nDescription:\nDisplay the history of files or a repository.\n"));
        EXPECT_EQ(std::string::npos, r.out.find("USEROPTION")) << r.out;
    }
}

TEST_F(HistoryTest, FileHistoryLinesAndColumns) {
    Start();
    auto r = History({"a.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // Guards the fixed indexes 0 to 5 below; with fewer lines they would read past the end of the
    // vector.
    ASSERT_GE(lines.size(), 6u) << r.out;
    EXPECT_EQ("Full file path:       Main/a.txt", lines[0]);
    EXPECT_EQ("Branch:               Main", lines[1]);
    EXPECT_EQ("Working directory:    /work/ann", lines[2]);
    EXPECT_EQ("Action:                               User:         Version:              Date:", lines[3]);
    // The columns at level 0 are: action from 0, user from 38, version from 52, and the date
    // right-aligned in 19 bytes from 60 to 78. Here "1" takes column 52 and seven blanks lead up
    // to the date.
    EXPECT_EQ("add                                   admin         1       " + Right(DateOf(86400), 19),
              lines[4]);
    EXPECT_EQ("in label[REL]                         admin         1       " + Right(DateOf(86400), 19),
              lines[5]);
    // A user longer than 13 bytes pushes version and date to a line of their own.
    const std::string longUser = "checkin                               averyveryverylongusername\n" +
                                 std::string(51, ' ') + " 3       " + Right(DateOf(259200), 19) +
                                 "\n Comments - " + kLongComment + "\n";
    EXPECT_NE(std::string::npos, r.out.find(longUser)) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("promote from[Dev v. 2]                carol         4       " +
                                            Right(DateOf(432000), 19) + "\n Comments - merged from dev\n"))
        << r.out;
    // Every event line ends in the date at column 78.
    for (const std::string& line : lines)
        if (line.size() > 60 && line.find("Comments") == std::string::npos &&
            line.find("averyvery") == std::string::npos) {
            // Headings such as the file path are 60 bytes or shorter and drop out by size.
            // Comments may run past the margin, and the line with the long user stops after the
            // name, so both are left out by their text. The line that carries that user's version
            // and date is still checked.
            EXPECT_EQ(79u, line.size()) << line;
        }
    EXPECT_TRUE(r.err.empty()) << r.err;
}

// Compares the whole list of actions in order, oldest first, so an event that is lost, extra or
// out of place fails the row.
TEST_F(HistoryTest, FiltersByUserVersionDateAndAction) {
    // cat was called bob before: bob's events are cat's.
    Start({}, {"--line", "userdetail cat oldname bob"});
    // The script has 13 events for Main/a.txt on Main. Two of them do not show by default, the
    // removed label (type 32) and the custom field change (type 30). The other 11, with the add,
    // its label and the two check-ins, make these 15.
    const std::vector<std::string> all = {"add",
                                          "in label[REL]",
                                          "add from branch[Gone v. 7]",
                                          "checkin",
                                          "checkin",
                                          "Change state - Approved",
                                          "duplicate from[Dev v. 2]",
                                          "rollback rebase[Dev v. 1]",
                                          "rollback promote[Dev v. 1]",
                                          "attach to issue",
                                          "attach to test case",
                                          "renamed from [old.txt] to [a.txt]",
                                          "moved from [Main/x] to [Main]",
                                          "checkin with label[BETA]",
                                          "promote from[Dev v. 2]"};
    // The full list without four lines: the add and its label, which are admin's, version 3 by the
    // user with the long name, and carol's promote.
    const std::vector<std::string> bobs = {"add from branch[Gone v. 7]",
                                           "checkin",
                                           "Change state - Approved",
                                           "duplicate from[Dev v. 2]",
                                           "rollback rebase[Dev v. 1]",
                                           "rollback promote[Dev v. 1]",
                                           "attach to issue",
                                           "attach to test case",
                                           "renamed from [old.txt] to [a.txt]",
                                           "moved from [Main/x] to [Main]",
                                           "checkin with label[BETA]"};
    // The filters combine: 6 January has an event on version 4, so with -v1:3 nothing is left.
    // Both ends of a date range count, and 3 January alone finds version 2. State changes pass any
    // action filter unless -w- removes them. Either rollback name lets both kinds of rollback
    // through, and the check-in filter includes a check-in with a label.
    struct Row {
        std::vector<std::string> options;
        std::vector<std::string> actions;
        // Whether the line of column headings is expected, which depends on the user, version and
        // date filters and not on the action filter.
        bool header;
    } rows[] = {
        {{}, all, true},
        {{"-uBOB"}, bobs, true},
        {{"-uCat"}, bobs, true},
        {{"-unobody"}, {}, false},
        {{"-v2:3"},
         {"checkin", "checkin", "Change state - Approved", "duplicate from[Dev v. 2]",
          "rollback rebase[Dev v. 1]", "rollback promote[Dev v. 1]", "attach to issue", "attach to test case",
          "renamed from [old.txt] to [a.txt]", "moved from [Main/x] to [Main]", "checkin with label[BETA]"},
         true},
        {{"-vscratch:1"}, {"add", "in label[REL]", "add from branch[Gone v. 7]"}, true},
        {{"-v4:current"}, {"promote from[Dev v. 2]"}, true},
        {{"-d19700103:19700103"}, {"checkin"}, true},
        {{"-d19700106:19700106", "-v1:3"}, {}, false},
        {{"-aRollbackRebase"},
         {"Change state - Approved", "rollback rebase[Dev v. 1]", "rollback promote[Dev v. 1]"},
         true},
        {{"-aROLLBACKPROMOTE", "-w-"}, {"rollback rebase[Dev v. 1]", "rollback promote[Dev v. 1]"}, true},
        {{"-aDuplicate"}, {"Change state - Approved", "duplicate from[Dev v. 2]"}, true},
        {{"-aDuplicate", "-w-"}, {"duplicate from[Dev v. 2]"}, true},
        {{"-aCheckIn", "-ubob"}, {"checkin", "Change state - Approved", "checkin with label[BETA]"}, true},
        {{"-aAttachToIssue"}, {"Change state - Approved", "attach to issue"}, true},
        {{"-aattachtodefect", "-w-"}, {"attach to issue"}, true},
        {{"-aAttachToTestCase", "-w-"}, {"attach to test case"}, true},
        {{"-aRenamed", "-w-"}, {"renamed from [old.txt] to [a.txt]"}, true},
        {{"-aMove", "-w-"}, {"moved from [Main/x] to [Main]"}, true},
        // Custom field changes show only with -c, under any action filter.
        {{"-aShare", "-c"}, {"Change state - Approved", "Change custom field"}, true},
        // The header comes with the user, version and date filters even when
        // the action filter then drops every event.
        {{"-aShare", "-w-"}, {}, true},
    };
    for (const Row& row : rows) {
        // The first row has no options, so element 0 is read only after the test for empty.
        SCOPED_TRACE(row.options.empty() ? std::string("(none)") : row.options[0]);
        std::vector<std::string> args = {"a.txt", "-pMain", "-bMain"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        auto r = History(args);
        // A filter that leaves nothing is not a failure; such a run still ends with 0.
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(row.actions, Actions(r.out)) << r.out;
        EXPECT_EQ(row.header, r.out.find("Action:") != std::string::npos) << r.out;
        // The path and the branch open the output in each row, even where no event passes and the
        // column headings are missing.
        EXPECT_EQ(0u, r.out.find("Full file path:       Main/a.txt\nBranch:               Main\n")) << r.out;
    }
}

// An expansion the server refuses without a reason names the status's own
// text (as the exchange words it, with its full stop).
TEST_F(HistoryTest, AnExpansionRefusedWithoutAReasonNamesTheStatus) {
    // Main's own history request must still be answered, since it brings the events to expand. The
    // fault then hits the request for Dev, and "error-silent" makes the server refuse without
    // giving a reason.
    Start({}, {"--fault", "error-type=" + std::to_string(CMOXRequestHistory::kType) + ":1", "--fault",
               "error-silent"});
    auto r = History({"a.txt", "-pMain", "-bMain", "-e1"});
    // A branch that cannot be expanded is reported on standard error, but the file's own history
    // was printed, so the run counts as a success.
    ASSERT_EQ(0, r.exitCode) << r.err;
    CZQString text;
    MOXGetDefaultErrorTextForCmdStatus(kCmdStatusGeneralError, text);
    std::string reason = text.GetSafeStringPtr();
    // Adds a full stop unless the text already ends a sentence, so "Failed" becomes "Failed." and
    // "Failed!" stays as it is. The test for empty comes first because back() on an empty string
    // is undefined.
    if (reason.empty() || std::string(".!?").find(reason.back()) == std::string::npos) reason += ".";
    EXPECT_NE(
        std::string::npos,
        r.err.find("  Unable to expand history because error fetching file history from branch <Dev>. " +
                   reason + "\n"))
        << r.err;
}

// Runs the same file at each depth. -e and -e0 expand nothing, -e1 goes one branch away, and -e+
// follows the changes until they lead back to a branch already visited.
TEST_F(HistoryTest, ExpansionIntoTheBranchesChangesCameFrom) {
    Start();
    struct Row {
        const char* option;
        size_t level1;  // event lines one level down
        size_t level2;
        bool goneNote;  // the add-from-branch of an unknown branch
    } rows[] = {{"-e", 0, 0, false}, {"-e0", 0, 0, false}, {"-e1", 6, 0, true}, {"-e+", 6, 5, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.option);
        auto r = History({"a.txt", "-pMain", "-bMain", row.option});
        ASSERT_EQ(0, r.exitCode) << r.err;
        // Expanded lines are indented by two blanks per level, so reading the actions level by
        // level shows how deep each line was printed.
        EXPECT_EQ(row.level1, Actions(r.out, 1).size()) << r.out;
        EXPECT_EQ(row.level2, Actions(r.out, 2).size()) << r.out;
        EXPECT_EQ(
            row.goneNote,
            r.err.find("  Unable to expand history because branch <Gone> is not accessible. The branch is "
                       "removed or inactive. \n") != std::string::npos)
            << r.err;
        // Expansion adds lines between the file's own events but must not remove or repeat any of
        // those, so level 0 keeps its 15 at each depth.
        EXPECT_EQ(15u, Actions(r.out, 0).size()) << r.out;
        // The checks below look for lines that came from Dev, which exist only when something was
        // expanded.
        if (row.level1 == 0) continue;
        // The other branch's lines come before the event that brought them.
        const size_t inner = r.out.find("  checkin                               dave");
        // The leading line feed ties the match to column 0, so an indented line of an expanded
        // branch cannot be taken for Main's own promote.
        const size_t promote = r.out.find("\npromote from[Dev v. 2]");
        ASSERT_NE(std::string::npos, inner) << r.out;
        EXPECT_LT(inner, promote);
        // Control characters in server texts never reach the console.
        EXPECT_NE(std::string::npos, r.out.find("Comments - dev\\x07change")) << r.out;
        // Finding the escaped form above does not rule out the raw byte elsewhere in the output,
        // hence this second check.
        EXPECT_EQ(std::string::npos, r.out.find('\x07'));
        // Level 1 shifts user and version by two columns and keeps the date at 78.
        EXPECT_NE(std::string::npos,
                  r.out.find("  checkin                               dave          2     " +
                             Right(DateOf(200000), 19) + "\n"))
            << r.out;
        // Rel's rebase from Main is not expanded again: Main was visited.
        EXPECT_TRUE(Actions(r.out, 3).empty()) << r.out;
    }
}

TEST_F(HistoryTest, LongCommentsAreShortenedOnlyWhenAsked) {
    Start();
    auto whole = History({"a.txt", "-pMain", "-bMain", "-l"});
    ASSERT_EQ(0, whole.exitCode) << whole.err;
    EXPECT_NE(std::string::npos, whole.out.find(" Comments - " + std::string(kLongComment) + "\n"));
    auto cut = History({"a.txt", "-pMain", "-bMain", "-l-"});
    ASSERT_EQ(0, cut.exitCode) << cut.err;
    // A cut line fills 79 columns exactly: 12 bytes of " Comments - ", 64 of the comment and 3
    // dots. The string constructor takes the first 64 bytes of the constant.
    EXPECT_NE(std::string::npos, cut.out.find(" Comments - " + std::string(kLongComment, 64) + "...\n"))
        << cut.out;
    // Short comments stay whole.
    EXPECT_NE(std::string::npos, cut.out.find(" Comments - second version\n"));
}

// Each row starts a server with its own paging behaviour and counts the blocks that tmox prints.
// Paging must not show in the result: with two events a page and "repeatlast" the counts equal
// those of the unpaged row above it.
TEST_F(HistoryTest, RepositoryHistoryNewestFirstAcrossPages) {
    // Unlike a file's history, this heading has no working directory line, and it ends with a line
    // feed. The position check on the first block relies on its exact length.
    const std::string heading =
        "\nFull file path:       Main/\nBranch:               Main\n\n"
        "Action:                               User:         Version:              Date:\n";
    struct Row {
        std::vector<std::string> options;
        std::vector<std::string> serverLines;
        // Counts all file blocks, those in sub-repositories included. The 17 of -f are the 15
        // events a file history shows plus the removed label and the custom field change, which do
        // appear here. -r adds the one event of sub/b.txt, which makes 18. Up to 3 January four
        // are left: the add, its label, the add from Gone and version 2.
        size_t files;  // "File: " blocks
        size_t subFiles;
        // The rename of the repository is the newest event, so a first page of three holds this
        // block and two file blocks. That is why the rows that stop after one page expect 2 and 1.
        // The date row ends before the rename and expects none.
        size_t repos;  // "Repository: " blocks
        // Rows that leave this out expect nothing on standard error.
        const char* err = "";
    } rows[] = {
        // -r: the repositories' own events; with -f what -f lists, and the
        // sub-repository's events below.
        {{"-f"}, {}, 17, 0, 1},
        {{"-r"}, {}, 0, 0, 1},
        {{"-r", "-f"}, {}, 18, 1, 1},
        {{"-r", "-f"}, {"pagesize 2", "repeatlast"}, 18, 1, 1},
        // A server that keeps sending the same page with more to come: the
        // listing ends after it instead of asking forever.
        {{"-f"}, {"pagesize 3", "stuckpages"}, 2, 0, 1},
        // A later page that fails: the pages printed stand, the failure is
        // reported.
        {{"-f"}, {"pagesize 3", "faillaterpages"}, 2, 0, 1, "history error: Page refused.\n"},
        {{"-f", "-d19700101:19700103"}, {}, 4, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.options.back() + (row.serverLines.empty() ? "" : " paged"));
        // The paging lines are part of the script, which is read at the start, so each row needs a
        // server of its own.
        Start(row.serverLines);
        std::vector<std::string> args = {"/", "-pMain", "-bMain"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        auto r = History(args);
        // The output is already captured, so the server can go before the checks, and the next row
        // is free to start one.
        m_server.Stop();
        // Holds for the failing later page as well: the run ends with 0, and the error text
        // checked next is the sign that the listing is incomplete.
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(row.err, r.err);
        EXPECT_EQ(0u, r.out.find(heading)) << r.out;
        EXPECT_EQ(row.files, Count(r.out, "\nFile: ")) << r.out;
        EXPECT_EQ(row.subFiles, Count(r.out, "\nFile: Main/sub/b.txt\n")) << r.out;
        EXPECT_EQ(row.repos, Count(r.out, "\nRepository: Main\n")) << r.out;
        // Each block begins with a line feed. As the heading also ends with one, the first block
        // starts exactly at heading.size(), with nothing in between.
        if (row.repos) {
            // The newest event, the repository rename, comes first.
            EXPECT_EQ(heading.size(), r.out.find("\nRepository: Main\n")) << r.out;
            EXPECT_NE(std::string::npos, r.out.find("\n  Comments - renamed the repository\n")) << r.out;
        }
        // The add is among the oldest events, so it is looked for in the rows that list
        // everything. A row that stopped after its first page has not reached it.
        if (row.files >= 10) {
            // The action in a block is indented by one blank and uses the program's own wording,
            // so a changed description does not break the test. The user then starts at column 38
            // and the version at 52, as in a file history.
            const std::string line =
                " " + std::string(CMOXEvent::GetBasicDescription(kMOXEventAddedToRepository, false));
            std::string expected =
                line + std::string(38 - line.size(), ' ') + "admin" + std::string(9, ' ') + "1";
            // 53 bytes are used up to here (38, then 5 for "admin", 9 blanks and the version), so
            // the date is right-aligned in the remaining 26 and the line ends at 79.
            expected += Right(DateOf(86400), 79 - expected.size());
            EXPECT_NE(std::string::npos, r.out.find("\nFile: Main/a.txt\n" + expected + "\n")) << r.out;
        }
    }
}

// The rows share one server, as none of them changes anything there. Each failure must come before
// the column headings are printed, so a failed run cannot look like an empty history.
TEST_F(HistoryTest, FailuresGiveTheirMessageAndExitCodeOne) {
    Start();
    tmoxtest::TempDir elsewhere;
    struct Row {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{"nope.txt", "-pMain", "-bMain"}, "File not found: Main/nope.txt"},
        {{"a.txt", "-pMain/zz", "-bMain"}, "Unable to find repository Main/zz in the branch Main."},
        {{"a.txt", "-pMain", "-bNoSuch"}, "NoSuch - Branch not found."},
        {{"a.txt", "-pMain", "-bMain", "-f"},
         "history error: Item must be a repository to use the -f or -r parameters."},
        {{"/", "-pNoMainline", "-bMain", "-r"}, "history error: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        auto r = History(row.args);
        EXPECT_EQ(1, r.exitCode) << r.out;
        // Searches inside the text instead of comparing it whole, since some of these messages
        // come with other words around them.
        EXPECT_NE(std::string::npos, r.err.find(row.message)) << r.err;
        EXPECT_EQ(std::string::npos, r.out.find("Action:")) << r.out;
    }
}

TEST_F(HistoryTest, WorkingDirectorySuppliesBranchAndRepository) {
    tmoxtest::TempDir work;
    tmoxtest::TempDir elsewhere;
    // Must come before Start, which copies the folder into the server's record of the user's
    // working directory.
    m_workFolder = work.path();
    Start();
    // A get records the branch and repository in the folder's metadata file.
    auto got = tmoxtest::RunProgram(
        tmoxtest::TmoxProgramPath(),
        {"get", "/", "-pMain", "-bMain", "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"});
    ASSERT_EQ(0, got.exitCode) << got.err;
    char before[4096];
    // tmox inherits the current folder of this process, so the test has to change it, and keeps
    // the old one to return to.
    ASSERT_NE(nullptr, ::getcwd(before, sizeof before));
    struct Row {
        // Points into the two temporary folders above, which outlive the table.
        const std::string* folder;
        int exitCode;
    } rows[] = {{&work.path(), 0}, {&elsewhere.path(), 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(*row.folder);
        ASSERT_EQ(0, ::chdir(row.folder->c_str()));
        auto r = History({"a.txt"});
        // Goes back before anything is checked, so that a failed expectation does not leave the
        // test process in a temporary folder that is about to be removed.
        ASSERT_EQ(0, ::chdir(before));
        // Without -p and -b the branch and repository can come only from the folder. The one
        // filled by the get works, and the empty one ends with 1.
        EXPECT_EQ(row.exitCode, r.exitCode) << r.err << r.out;
        if (row.exitCode == 0) {
            EXPECT_EQ(0u, r.out.find("Full file path:       Main/a.txt\nBranch:               Main\n"
                                     "Working directory:    " +
                                     work.path() + "\n"))
                << r.out;
        } else {
            EXPECT_FALSE(r.err.empty());
            EXPECT_EQ(std::string::npos, r.out.find("Action:")) << r.out;
        }
    }
    // The repository's history in the working folder: -r -f lists every
    // event -f lists, and the sub-repository's files' events besides.
    ASSERT_EQ(0, ::chdir(work.path().c_str()));
    // Both listings are taken from the same folder, and the process returns from it before either
    // exit code is tested.
    auto files = History({"/", "-f"});
    auto recursive = History({"/", "-r", "-f"});
    ASSERT_EQ(0, ::chdir(before));
    ASSERT_EQ(0, files.exitCode) << files.err;
    ASSERT_EQ(0, recursive.exitCode) << recursive.err;
    // Makes sure that the comparison below is not satisfied by two empty listings.
    EXPECT_LT(0u, Count(files.out, "\nFile: Main/a.txt\n")) << files.out;
    EXPECT_EQ(Count(files.out, "\nFile: Main/a.txt\n"), Count(recursive.out, "\nFile: Main/a.txt\n"))
        << recursive.out;
    EXPECT_EQ(0u, Count(files.out, "\nFile: Main/sub/b.txt\n")) << files.out;
    EXPECT_EQ(1u, Count(recursive.out, "\nFile: Main/sub/b.txt\n")) << recursive.out;
}

// What the history asks of the server, byte for byte: a file's history and
// each expansion into the branches its changes came from, and a repository's
// history page by page with its cursors moving on.
TEST_F(HistoryTest, RequestsOnTheWire) {
    // Supplies the server arguments that switch on recording, and afterwards gives back the
    // requests by type.
    const tmoxtest::RequestRecord record;
    Start({"pagesize 3"}, record.ServerArgs());
    // The three runs add to one record, so their order here sets the order of the expected entries
    // below.
    ASSERT_EQ(0, History({"a.txt", "-pMain", "-bMain", "-e+"}).exitCode);
    ASSERT_EQ(0, History({"/", "-pMain", "-bMain", "-r", "-f", "-d19700101:19700103"}).exitCode);
    // Recursive without -f: the repositories' events only.
    ASSERT_EQ(0, History({"/", "-pMain", "-bMain", "-r"}).exitCode);
    const std::vector<std::string> files = {
        "00000000040000004d61696effffffff000000000000000000040000004d61696e05000000612e74787400",
        "00000000040000004d61696effffffff00010000003100000000040000004d61696e05000000612e74787400",
        "00000000040000004d61696effffffff00010000003400000000040000004d61696e05000000612e74787400",
        "0000000003000000446576ffffffff00010000003300000000040000004d61696e05000000612e74787400"
    };
    const std::vector<std::string> pages = {
        "040000004d61696e040000004d61696e040000004d61696effffffff01000000f8e8f22c42010188130000ffffff7fffffff7f",
        "040000004d61696e040000004d61696e040000004d61696effffffff01000000f8e8f22c4201018813000011000000ffffff7f",
        "040000004d61696e040000004d61696e040000004d61696effffffff01000000f8e8f22c420101881300000e000000ffffff7f",
        "040000004d61696e040000004d61696e040000004d61696effffffff01000000f8e8f22c420101881300000b000000ffffff7f",
        "040000004d61696e040000004d61696e040000004d61696effffffff01000000f8e8f22c4201018813000008000000ffffff7f",
        "040000004d61696e040000004d61696e040000004d61696effffffff01000000f8e8f22c4201018813000005000000ffffff7f",
        "040000004d61696e040000004d61696e040000004d61696effffffff01000000f8e8f22c4201018813000002000000ffffff7f",
        "040000004d61696e040000004d61696e040000004d61696effffffff010000000050287e41000188130000ffffff7fffffff7f"
    };
    // Whole lists are compared, so an extra, missing or reordered request fails as surely as a
    // changed byte. Each type is read on its own, so how the two mix with other requests is not
    // checked.
    EXPECT_EQ(files, record.All(CMOXRequestHistory::kType));
    EXPECT_EQ(pages, record.All(CMOXRequestRepositoryHistory::kType));
}

namespace {

// A parsed command with the given options (item a.txt) and its help-out text
// emptied, for calling the formatting members directly.
std::unique_ptr<CMOXCLIHistory> Formatter(std::vector<std::string> options) {
    // The item goes to the front because Parse refuses a list that starts with an option.
    options.insert(options.begin(), "a.txt");
    bool ok = false;
    auto h = Parsed(options, ok);
    EXPECT_TRUE(ok);
    // Parsing may leave text in the buffers; once they are emptied, the output holds just what the
    // formatting calls add. A failed cast gives null, which is passed on for the caller to test.
    if (h) h->EmptyBuffers();
    return h;
}

// Builds an event without a server, dated 2 January 1970 at 00:00 UTC, so that DateOf(86400) gives
// the matching text. The names are plain C strings here; a test that needs exact raw bytes sets
// them afterwards.
std::unique_ptr<CMOXEvent> Event(int16_t type, const char* user, const char* version, const char* comment,
                                 const char* changelist = "") {
    std::unique_ptr<CMOXEvent> e(CMOXEvent::ConstructEventOfType(type));
    e->SetUserName(user);
    e->SetVersion(version);
    e->SetComment(comment);
    e->SetChangelistName(changelist);
    CVRDateTime when;
    when.SetDateTimeFromSeconds(86400);
    e->SetTimestamp(when);
    return e;
}

}  // namespace

// Compares complete lines. With each level the action, user and version move right by two columns
// while the date stays at column 60, so at level 2 version "12" starts at 56 and two blanks are
// left before the date. An action or user too wide for its column ends the line, and the rest
// follows on the next one in its usual place.
TEST(HistoryFormat, EventLinesKeepTheirColumnsAtEveryLevel) {
    tmoxtest::TempHome home;
    tmoxtest::ScopedTZ tz("UTC");
    const std::string date = Right(DateOf(86400), 19);
    // The longest comment that fits at level 0: 12 bytes of " Comments - " and 67 make 79. At
    // level 1 the lead is 14 bytes, so the same text is cut to 62 and three dots, again 79.
    const std::string sixtySeven(67, 'c');
    // 70 bytes with a line feed at byte 60. Cut to 64 it keeps the 60 letters, the line feed shown
    // as a blank, and three more letters.
    const std::string seventy = std::string(60, 'd') + "\n" + std::string(9, 'e');
    struct Row {
        const char* name;
        std::vector<std::string> options;
        int16_t type;
        const char* user;
        std::string comment;
        const char* changelist;
        int16_t level;
        // Serves for two checks: the return value must say whether the event was printed, and the
        // output must match to the byte.
        std::string expected;  // empty: the event is not printed
    } rows[] = {
        {"changelist",
         {},
         4,
         "ann",
         "",
         "CL1",
         0,
         "checkin (Changelist: CL1)             ann           12      " + date + "\n"},
        {"long action",
         {},
         4,
         "ann",
         "",
         "a-rather-long-changelist",
         0,
         "checkin (Changelist: a-rather-long-changelist)\n" + std::string(36, ' ') +
             "  ann           12      " + date + "\n"},
        {"level two",
         {},
         1,
         "ann",
         "",
         "",
         2,
         "    add                                   ann           12  " + date + "\n"},
        {"long user at level one",
         {},
         1,
         "fourteen-bytes",
         "",
         "",
         1,
         "  add                                   fourteen-bytes\n" + std::string(51, ' ') + "   12    " +
             date + "\n"},
        {"comment whole at 80",
         {"-l-"},
         4,
         "ann",
         sixtySeven,
         "",
         0,
         "checkin                               ann           12      " + date + "\n Comments - " +
             sixtySeven + "\n"},
        {"comment cut at level 1",
         {"-l-"},
         4,
         "ann",
         sixtySeven,
         "",
         1,
         "  checkin                               ann           12    " + date + "\n   Comments - " +
             std::string(62, 'c') + "...\n"},
        {"line feeds of a cut comment",
         {"-l-"},
         4,
         "ann",
         seventy,
         "",
         0,
         "checkin                               ann           12      " + date + "\n Comments - " +
             std::string(60, 'd') + " eee...\n"},
        {"branch renames are never shown", {}, 17, "ann", "", "", 0, ""},
        {"unlabels are never shown", {}, 32, "ann", "", "", 0, ""},
        {"custom field without -c", {}, 30, "ann", "", "", 0, ""},
        {"state change with -w-", {"-w-"}, 31, "ann", "", "", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto h = Formatter(row.options);
        ASSERT_TRUE(h);
        auto e = Event(row.type, row.user, "12", row.comment.c_str(), row.changelist);
        // None of the rows asks for expansion, so an empty list of visited branches and a null
        // third argument are enough.
        CZQStringList visited;
        EXPECT_EQ(!row.expected.empty(),
                  h->FilterAndFormatEventForOuputWithExpand(e.get(), row.level, nullptr, visited));
        EXPECT_EQ(row.expected, Text(h->GetHelpOutMessage()));
    }
}

// Names from the server (the user, the label, the changelist, the file and
// its repository) show so that none can pass for other text: each hostile
// form is escaped, in the event line and in the block of a repository
// history alike, and no raw byte of it reaches the output.
TEST(HistoryFormat, NamesFromTheServerShowAsTheyAre) {
    tmoxtest::TempHome home;
    tmoxtest::ScopedTZ tz("UTC");
    const struct Row {
        const char* what;
        std::string raw, shown;
    } rows[] = {
        {"right-to-left override", "evil\xE2\x80\xAEtxt.exe", "evil\\u{202E}txt.exe"},
        {"carriage return", "a\rb", "a\\x0Db"},
        {"line feed", "a\nb", "a\\x0Ab"},
        {"escape sequence", "a\x1B[2Jb", "a\\x1B[2Jb"},
        {"C1 control", "a\xC2\x9B" "2Jb", "a\\u{009B}2Jb"},
        {"invalid UTF-8", "caf\xE9", "caf\\xE9"},
        {"backslash", "a\\x0Ab", "a\\\\x0Ab"},
    };
    // Sets the bytes by pointer and length, so that sequences which are not valid UTF-8 arrive in
    // the string unchanged.
    auto z = [](const std::string& s) {
        CZQString out;
        ZQSetBytes(out, s.data(), s.size());
        return out;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto h = Formatter({});
        ASSERT_TRUE(h);
        auto e = Event(4, "", "12", "");
        // Puts the same bytes into three names, so one event line shows each of them in its place.
        e->SetUserName(z(row.raw));
        e->SetLabel(z(row.raw));
        e->SetChangelistName(z(row.raw));
        CZQStringList visited;
        ASSERT_TRUE(h->FilterAndFormatEventForOuputWithExpand(e.get(), 0, nullptr, visited));
        const std::string line = Text(h->GetHelpOutMessage());
        // With both the label and the changelist the action takes at least 47 bytes, more than its
        // 36, so in each row the user lands on the next line at column 38.
        EXPECT_EQ(0u, line.find("checkin with label[" + row.shown + "] (Changelist: " + row.shown + ")\n" +
                                std::string(36, ' ') + "  " + row.shown))
            << line;
        EXPECT_EQ(std::string::npos, line.find(row.raw)) << line;

        // A second formatter keeps the two outputs apart, and -f makes it a repository history,
        // whose blocks are built by PrintEventContainer.
        auto block = Formatter({"-f"});
        CMOXEventContainer container;
        auto fileEvent = Event(4, "", "3", "");
        fileEvent->SetUserName(z(row.raw));
        // The container takes a raw pointer, so the unique_ptr gives the event up here.
        container.SetEvent(fileEvent.release());
        container.SetRepository(z("Main/" + row.raw));
        container.SetFileName(z(row.raw));
        // A value other than zero makes this a file's event, printed under "File:" with the
        // repository and the file name joined by a slash.
        container.SetFirstID(1);
        block->PrintEventContainer(&container);
        const std::string text = Text(block->GetHelpOutMessage());
        EXPECT_EQ(0u, text.find("\nFile: Main/" + row.shown + "/" + row.shown + "\n")) << text;
        // In the heading the names follow a slash, so a match after a blank can only be the user
        // in the event line.
        EXPECT_NE(std::string::npos, text.find(" " + row.shown)) << text;
        EXPECT_EQ(std::string::npos, text.find(row.raw)) << text;
    }
}

// Covers the layout of one block: a blank line, the item, the event line with a leading blank
// before the action, and the comment if there is one. The date ends at column 78 in each form.
TEST(HistoryFormat, RepositoryEventBlocks) {
    tmoxtest::TempHome home;
    tmoxtest::ScopedTZ tz("UTC");
    const std::string date = DateOf(86400);
    const std::string checkin = " " + std::string(CMOXEvent::GetBasicDescription(kMOXEventCheckedIn, false));
    const std::string add =
        " " + std::string(CMOXEvent::GetBasicDescription(kMOXEventAddedToRepository, false));
    // Left-aligns by adding blanks on the right; text already at the width or over it comes back
    // as it is.
    auto pad = [](std::string s, size_t n) { return s.size() < n ? s + std::string(n - s.size(), ' ') : s; };
    struct Row {
        const char* name;
        int16_t type;
        const char* user;
        const char* version;
        // Zero makes the block a repository's, so the second row prints "Repository: Main/src"
        // although a file name is set too. That row also has version "0", which is left out, and
        // blanks run from the user up to the date.
        uint32_t fileIndicator;
        const char* comment;
        std::string expected;
    } rows[] = {
        {"file event", 4, "ann", "3", 1, "why",
         "\nFile: Main/src/a.c\n" + pad(pad(checkin, 38) + "ann", 52) + "3" +
             std::string(79 - 53 - date.size(), ' ') + date + "\n  Comments - why\n"},
        {"repository event without version", 1, "ann", "0", 0, "",
         "\nRepository: Main/src\n" + pad(pad(add, 38) + "ann", 79 - date.size()) + date + "\n"},
        {"long user", 4, "fourteen-bytes", "3", 1, "",
         "\nFile: Main/src/a.c\n" + pad(checkin, 38) + "fourteen-bytes\n" + std::string(52, ' ') + "3" +
             std::string(79 - 53 - date.size(), ' ') + date + "\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto h = Formatter({"-f"});
        ASSERT_TRUE(h);
        CMOXEventContainer container;
        container.SetEvent(Event(row.type, row.user, row.version, row.comment).release());
        container.SetRepository("Main/src");
        container.SetFileName("a.c");
        container.SetFirstID(row.fileIndicator);
        h->PrintEventContainer(&container);
        EXPECT_EQ(row.expected, Text(h->GetHelpOutMessage()));
    }
    // Null replies print nothing.
    auto h = Formatter({});
    CZQStringList visited;
    // Both calls use one formatter and share its output, so a single check at the end covers the
    // two of them.
    h->ProcessHistoryResponse(nullptr, visited);
    h->ProcessRepositoryHistoryResponse(nullptr);
    EXPECT_TRUE(Text(h->GetHelpOutMessage()).empty());
}
