// Runs of the built tmox reporthistory against the development server: every
// output form against its expected file, the difference blocks and their
// limit, the actions, users and repositories asked for, the working
// directory's branch and repository, the -o file, and the refusals with
// their texts and exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "foundation/text/ZQRegex.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;
using tmoxtest::TempDir;

// A block whose differences could not be had.
const std::string kFailedBlock = std::string(80, '-') +
                                 "\nCannot generate the differences from previous version.\n" +
                                 std::string(80, '-') + "\n";

// Reads the whole expected file, so a comparison with it covers the spacing and the final newline
// as well.
std::string Expected(const std::string& name) {
    return TempDir::read(std::string(TMOX_CLI_REPORTS_TEST_DATA) + "/" + name);
}

// The report with its date (the time of the run) as @DATE@.
std::string Dated(const std::string& report) {
    // Each pattern misses the form it is not meant for, so both can run over any report. The text
    // one needs the newlines on both sides and so takes a whole line only; the HTML one stops at
    // the next tag. A report without a date comes back unchanged.
    static const std::regex text("\nDate: [^\n]*\n"), html("<b>Date:</b> [^<]*<br>");
    return std::regex_replace(std::regex_replace(report, text, "\nDate: @DATE@\n"), html, "<b>Date:</b> @DATE@<br>");
}

// The search resumes behind each match, so matches never overlap: two failed blocks in a row count
// as 2 although each begins and ends with a dashed rule. The part must not be empty, because an
// empty one is found at the same place forever.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Starts a fresh server for each test, holding one text file with three versions, one binary file
// and one empty repository. Tests reach it through Run, which returns the raw result, or through
// Report, which also expects success and masks the date.
class ReportHistoryRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Gives the three versions of a.c their users and comments, and adds one event by cy that
        // carries the label REL. The comments hold < > and & so that the HTML form has characters
        // to escape.
        const std::string history = m_files.write("history.txt",
                                                  "author Main/src/a.c 1 ann first <one>\n"
                                                  "author Main/src/a.c 2 bob fix & tidy\n"
                                                  "author Main/src/a.c 3 ann third\n"
                                                  "event Main Main/src/a.c 8 2 cy 5000 REL - -\n");
        ::setenv("TMOX_DEVSERVER_HISTORY", history.c_str(), 1);
        // The server process can only inherit the variable if it is set before Start. It is
        // removed before the result is checked, because a failed ASSERT returns at once and would
        // leave it set for later tests. The numbers 1000, 1500, 2000 and 3000 are times in
        // seconds: 2000 shows up in reports as 01/01/70 12:33 AM.
        const bool started = m_server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line",
                                             "file Main/src/a.c text 1 1000 one\\n", "--line",
                                             "file Main/src/a.c text 2 2000 two\\n", "--line",
                                             "file Main/src/a.c text 3 3000 three\\n", "--line",
                                             "file Main/src/b.bin binary 1 1500 \\x00", "--line", "repo Main/empty"});
        ::unsetenv("TMOX_DEVSERVER_HISTORY");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its server.
        ASSERT_TRUE(started) << m_server.error();
    }
    // The command name goes in front and the server address and login go behind, so a row's own
    // arguments keep their order and stand first after the command. Tests on argument positions
    // depend on this.
    tmoxtest::ProgramResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), "reporthistory");
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    // The report of Main on Main with more options; a failed run fails the test.
    std::string Report(std::vector<std::string> options) {
        options.insert(options.begin(), {"Main", "-bMain"});
        const tmoxtest::ProgramResult r = Run(options);
        // EXPECT is used because ASSERT needs a function that returns void. After a failed run the
        // text is still returned, so the caller's comparison may fail too.
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("", r.err);
        return Dated(r.out);
    }
    // Fixes the zone in which times are printed and -d limits are read; the expected files and the
    // date rows hold for UTC only.
    tmoxtest::ScopedTZ m_tz{"UTC"};
    tmoxtest::TempHome m_home;
    TempDir m_files;
    // Declared last and therefore destroyed first, before the folder that holds its history file.
    tmoxtest::DevServer m_server;
};

}  // namespace

// Rows that share an expected file show which options change nothing: a summary in spaces is the
// default, and a table is sorted by file, ascending, unless told otherwise. The last row also
// shows that the case of -Q, TABLE and html does not matter.
TEST_F(ReportHistoryRun, EveryOutputFormMatchesItsExpectedFile) {
    struct Row {
        std::vector<std::string> options;
        const char* expected;
    } rows[] = {
        {{}, "reporthistory-summary.txt"},
        {{"-qsummary", "-fSpaces"}, "reporthistory-summary.txt"},
        {{"-fHTML"}, "reporthistory-summary.html"},
        {{"-qTable"}, "reporthistory-table.txt"},
        {{"-qTable", "-nFile", "-sAscending"}, "reporthistory-table.txt"},
        {{"-qTable", "-fTabs"}, "reporthistory-table-tabs.txt"},
        {{"-QTABLE", "-fhtml", "-nDate", "-sDescending"}, "reporthistory-table.html"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(Expected(row.expected), Report(row.options));
    }
}

TEST_F(ReportHistoryRun, DifferenceBlocksUpToTheirLimit) {
    // a.c's check-ins 2 and 3 qualify; its add and the binary file do not.
    // The command line writes the fixed line in each block, whatever the
    // other difference options say.
    struct Row {
        std::vector<std::string> options;
        // Expected number of blocks out of 2 possible ones. A bare -x and -x0 both give none, -x-
        // gives all, and a number is an upper limit. When -x is repeated the last one counts: -x1
        // followed by -x- gives 2 again.
        size_t blocks;
    } rows[] = {{{}, 2}, {{"-x"}, 0}, {{"-x-"}, 2}, {{"-x1"}, 1}, {{"-x2"}, 2}, {{"-x0"}, 0},
                {{"-x1", "-x-"}, 2}, {{"-c", "-j", "-k", "-w", "-lContext", "-m7"}, 2}};
    const std::string htmlBlock =
        "<tr><td>&nbsp;</td><td COLSPAN=\"5\"><PRE>Cannot generate the differences from previous "
        "version.</PRE></td></tr>\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.options.empty() ? "default" : row.options.front());
        const std::string text = Report(row.options);
        EXPECT_EQ(row.blocks, Occurrences(text, kFailedBlock)) << text;
        EXPECT_EQ(0u, Occurrences(text, "Main/src/a.c\tversion ")) << text;
        // The same options must give the same count in HTML, where the fixed line sits in a table
        // row instead of between dashed rules.
        auto html = row.options;
        html.push_back("-fHTML");
        EXPECT_EQ(row.blocks, Occurrences(Report(html), htmlBlock));
    }
    // Comparing whole reports goes further than counting blocks: the other difference options may
    // not alter any text. This works across two runs only because Report masks the date.
    EXPECT_EQ(Report({}), Report({"-c", "-j", "-k", "-w", "-lContext", "-m7"}));
    // The limit is used up in report order: with -x1 the block follows version 2, and version 3
    // comes right after it without one.
    EXPECT_TRUE(
        Has(Report({"-x1"}), "2 bob 01/01/70 12:33 AM Check in  fix & tidy\n" + kFailedBlock + "3 ann"));
}

// No differences are asked of the server: a server that would refuse them
// gives the same report.
TEST(ReportHistoryDifferences, NoneAreAskedOfTheServer) {
    tmoxtest::TempHome home;
    tmoxtest::DevServer server;
    tmoxtest::RequestRecord record;
    std::vector<std::string> args = {"--user",  "ann:pw",
                                     "--line",  "mainline Main",
                                     "--line",  "file Main/src/a.c text 1 1000 one\\n",
                                     "--line",  "file Main/src/a.c text 2 2000 two\\n",
                                     "--fault", "error-type=1682"};
    // Kept in a variable so that begin and end below belong to the same vector.
    const std::vector<std::string> recording = record.ServerArgs();
    args.insert(args.end(), recording.begin(), recording.end());
    ASSERT_TRUE(server.Start(args)) << server.error();
    const auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                        {"reporthistory", "Main", "-bMain", "-x-",
                                         "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.err);
    // Version 1 is the add, so version 2 is the only check-in that gets a block.
    EXPECT_EQ(1u, Occurrences(r.out, kFailedBlock)) << r.out;
    // The report alone would not settle this: a client that asked, was refused and then wrote the
    // fixed line would print the same text. The number must match the one in the fault above.
    EXPECT_EQ(0u, record.Count(1682));
}

TEST_F(ReportHistoryRun, ActionsUsersAndRepositoriesAskedFor) {
    // Repeated options either add up or replace each other: -ubob and -u,cy give both users, while
    // -i- takes back an earlier -i. The -d rows rest on the server's times: 00:20:00 to 00:40:00
    // is 1200 to 2400 seconds, which takes in b.bin at 1500 and version 2 at 2000 but neither 1000
    // nor 3000. A range with nothing before its dash has no lower limit.
    struct Row {
        std::vector<std::string> options;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } rows[] = {
        {{"-x"}, {"Repository: Main/src\n", "b.bin\n"}, {"Main/empty", "REL", "Repository: Main\n"}},
        {{"-i", "-x"}, {"Repository: Main\n\nRepository: Main/empty\n", "Number of Repositories: 3\n"}, {}},
        {{"-i", "-i-", "-x"}, {"Number of Repositories: 1\n"}, {"Main/empty"}},
        // A table never asks for repositories without matching files.
        {{"-qTable", "-i", "-fHTML"}, {"Main/src/b.bin"}, {"Main/empty"}},
        {{"-aAll", "-x"}, {"Actions: All change actions\n", "File version in label REL\n"}, {}},
        {{"-aLabel,checkin", "-x"},
         {"Actions: Check in, File version in label\n", "fix & tidy\n", "REL\n"},
         {"first <one>", "b.bin"}},
        {{"-uann,cy", "-aAll", "-x"}, {"Users: ann, cy\n", "first <one>\n", "REL\n"}, {"bob", "admin"}},
        {{"-ubob", "-u,cy", "-x"}, {"Users: bob, cy\n", "fix & tidy\n"}, {"first <one>"}},
        {{"-d1970010100:20:00-1970010100:40:00", "-x"}, {"fix & tidy\n", "b.bin\n"}, {"first <one>", "third"}},
        {{"-d-1970010100:20:00", "-x"}, {"first <one>\n"}, {"fix & tidy", "b.bin"}},
        {{"Main/src/a.c"}, {"File: Main/src/a.c\n"}, {"b.bin"}},
        {{"-r-", "-i"}, {"Repository: Main\n"}, {"Main/src", "Main/empty"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.options.front());
        std::vector<std::string> args = row.options;
        // A row that names its own path gets the branch right behind that path; the others get
        // Main and its branch in front. Each row needs at least one option, since its first one is
        // read here and in the trace.
        if (args.front()[0] != '-') {
            args.insert(args.begin() + 1, "-bMain");
        } else {
            args.insert(args.begin(), {"Main", "-bMain"});
        }
        const tmoxtest::ProgramResult r = Run(args);
        EXPECT_EQ(0, r.exitCode) << r.err;
        for (const std::string& part : row.present) EXPECT_TRUE(Has(r.out, part)) << part << "\n" << r.out;
        for (const std::string& part : row.absent) EXPECT_FALSE(Has(r.out, part)) << part << "\n" << r.out;
    }
}

TEST_F(ReportHistoryRun, TheOutputFileIsReplacedWhateverItsState) {
    struct Row {
        const char* name;
        // Null means that no file exists before the run; the mode is then unused.
        const char* old;
        mode_t mode;
    } rows[] = {{"new.txt", nullptr, 0}, {"old.txt", "old report\n", 0644}, {"ro.txt", "read-only\n", 0444}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = m_files.file(row.name);
        if (row.old) {
            m_files.write(row.name, row.old);
            // The mode is set after writing, since a file that is already 0444 could refuse the
            // old text.
            chmod(path.c_str(), row.mode);
        }
        const tmoxtest::ProgramResult r = Run({"Main", "-bMain", "-qTable", "-fTabs", "-o" + path});
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("", r.out);
        // The tabbed table carries no date, so the file can be compared without masking.
        EXPECT_EQ(Expected("reporthistory-table-tabs.txt"), TempDir::read(path));
    }
    // The quotes are part of the argument itself, yet the report must appear under the path
    // without them. A summary has a date, hence the masking.
    const std::string quoted = m_files.file("quoted.txt");
    EXPECT_EQ(0, Run({"Main", "-bMain", "-o\"" + quoted + "\""}).exitCode);
    EXPECT_EQ(Expected("reporthistory-summary.txt"), Dated(TempDir::read(quoted)));
}

// An accepted run takes what the arguments leave out from the metadata file. In the second row the
// file is named, so only the branch is taken and the repository Other has no effect. A branch
// given alone is refused even where the metadata holds both names.
TEST_F(ReportHistoryRun, TheWorkingDirectorySuppliesBranchAndRepository) {
    const std::string syntax = "\nSyntax:\ntmox reporthistory [FileOrRepo [-bBranch]]";
    struct Row {
        const char* metadata;  // null: no metadata file
        std::vector<std::string> args;
        const char* text;      // the refusal, or null for the report
    } rows[] = {
        {"MOXBranch=Main\nMOXRepository=Main/src\n", {}, nullptr},
        {"MOXBranch=Main\nMOXRepository=Other\n", {"Main/src/a.c"}, nullptr},
        {"MOXBranch=Main\nMOXRepository=Main/src\n", {"-bMain"},
         "when specifying a branch you must also specify a file or repository path.\n"},
        {nullptr, {}, "the hidden file was not found, please specify a file or repository path and branch.\n"},
        {nullptr, {"Main"}, "the hidden file was not found, please specify a branch.\n"},
        // A metadata file without both names reads as holding neither.
        {"MOXRepository=Main\n", {"Main"}, "the hidden file did not contain a branch name, please specify a branch.\n"},
        {"MOXBranch=Main\n", {},
         "the hidden file did not contain a repository path or branch name, please specify a file or repository "
         "path and branch.\n"},
        {"Other=1\n", {},
         "the hidden file did not contain a repository path or branch name, please specify a file or repository "
         "path and branch.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.metadata ? row.metadata : "no metadata") + (row.args.empty() ? "" : row.args[0]));
        // A new folder for each row, so that no metadata is left over for the rows that expect
        // none. It is declared before the directory change and so outlives it.
        TempDir folder;
        if (row.metadata) folder.write(".MyMOXServerInfo", row.metadata);
        tmoxtest::ScopedCwd in(folder.path());
        // Without the change of directory the run would look for metadata wherever the tests were
        // started.
        ASSERT_TRUE(in.ok());
        const tmoxtest::ProgramResult r = Run(row.args);
        if (!row.text) {
            EXPECT_EQ(0, r.exitCode) << r.err;
            EXPECT_TRUE(Has(r.out, "Branch: Main\n\nRepository: Main/src\n\nFile: Main/src/a.c\n")) << r.out;
            continue;
        }
        // A check's refusal: as written (not re-flowed), without the syntax.
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ("", r.out);
        // Compared in full: the row's text ends its own line and one empty line follows.
        EXPECT_EQ(std::string("reporthistory error: ") + row.text + "\n", r.err);
    }
    // An argument's refusal is re-flowed and followed by the syntax.
    TempDir folder;
    tmoxtest::ScopedCwd in(folder.path());
    ASSERT_TRUE(in.ok());
    // The path is only accepted ahead of the options; after -bMain it is taken for a misplaced
    // argument.
    const tmoxtest::ProgramResult r = Run({"-bMain", "Main"});
    EXPECT_EQ(1, r.exitCode);
    // Finding the text at position 0 means that the output starts with it; only the first part of
    // the syntax is compared.
    EXPECT_EQ(0u, r.err.find("reporthistory error: Expected option but found \"Main\".\n" + syntax)) << r.err;
}

TEST_F(ReportHistoryRun, RefusalsAndTheirTexts) {
    struct Row {
        std::vector<std::string> args;
        const char* text;
        // Whether the deprecation notice must follow the refusal. It does for arguments that
        // cannot be read, but not for Tabs with a summary, an unknown branch or an unknown file,
        // where the arguments themselves are well formed.
        bool syntax;
    } rows[] = {
        {{"Main", "-bMain", "-fTabs"},
         "Tabs is not a valid formatting option for the summary style report.",
         false},
        {{"Main", "-bMain", "-u"}, "When specifying the -u option you must include at least one user.", true},
        {{"Main", "-bMain", "-u,"}, "When specifying the -u option you must include at least one user.", true},
        {{"Main", "-bMain", "-s"}, "SortOrder expected.", true},
        {{"Main", "-bMain", "-sUp"}, "Invalid option for -s flag. Valid options are Ascending and Descending.", true},
        {{"Main", "-bMain", "-nSize"}, "Invalid option for -n flag. Valid options are Date and File.", true},
        {{"Main", "-bMain", "-qList"}, "Invalid option for -q flag. Valid options are Summary and Table.", true},
        {{"Main", "-bMain", "-d1970010200:00:00-1970010100:00:00"},
         "The from date of the -d option is later than its to date.", true},
        {{"Main", "-bMain", "-aNothing"}, "Unrecognized action \"Nothing\"!", true},
        {{"Main", "-bMain", "-e"}, "The entered -e option is not supported.", true},
        {{"Main", "-bMain", "-x1", "-xmany"}, "Incorrect option format of maximum number of differences.", true},
        {{"Main", "Other"}, "Expected option but found \"Other\".", true},
        {{"Main", "-bNope"}, "reporthistory error: Nope - Branch not found.", false},
        {{"Main/zz.c", "-bMain"}, "File not found: Main/zz.c", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.back());
        const tmoxtest::ProgramResult r = Run(row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ("", r.out);
        // Refusals may be wrapped at any space, so line breaks are turned into spaces before the
        // search. The two checks after it use the original output, because the notice is matched
        // with its line end.
        std::string flat = r.err;
        for (char& c : flat)
            if (c == '\n') c = ' ';
        EXPECT_TRUE(Has(flat, row.text)) << r.err;
        EXPECT_TRUE(Has(r.err, "reporthistory error: ")) << r.err;
        EXPECT_EQ(row.syntax, Has(r.err, "*** This command has been deprecated ***\n")) << r.err;
    }
    // The check's text stands on its own line, as written.
    EXPECT_EQ("reporthistory error: Tabs is not a valid formatting option for the summary style report.\n\n",
              Run({"Main", "-bMain", "-fTabs"}).err);
}

TEST_F(ReportHistoryRun, HelpAndTheShortName) {
    const tmoxtest::ProgramResult help = Run({"Main", "-bMain", "-h"});
    EXPECT_TRUE(Has(help.out, "\nSyntax:\ntmox reporthistory [FileOrRepo [-bBranch]] [-c] [-qSummary|-qTable]\n"))
        << help.out;
    EXPECT_TRUE(Has(help.out, "*** This command has been deprecated ***\n\nDescription:\nGenerate a history report "
                              "for files for a repository.\n"));
    EXPECT_TRUE(Has(help.out, "-j:   Ignore case differences.\n-k:   Ignore blank lines.\n"));
    EXPECT_FALSE(Has(help.out, "USEROPTION"));
    // Calls the program directly because Run would put the long name in front. The table has no
    // date, so the raw output must equal the file that the long name is tested against.
    const tmoxtest::ProgramResult r = tmoxtest::RunProgram(
        tmoxtest::TmoxProgramPath(),
        {"rh", "Main", "-bMain", "-qTable", "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(Expected("reporthistory-table.txt"), r.out);
}
