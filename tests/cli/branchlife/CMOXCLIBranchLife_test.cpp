// The branch lifecycle and mainline commands: refused command lines and
// what parsing keeps, then runs against the development server in which
// branches and mainlines are created, listed, removed, restored and renamed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIMkbaserepository.h"
#include "cli/CMOXCLIMkbranch.h"
#include "cli/CMOXCLIParseUtils.h"
#include "comms/MOXBranchChanges.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "protocol/CMOXRequestUpgradeMainline.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/DevServer.h"
#include "support/ParsedCommand.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Line breaks as blanks: texts wrapped for the console compare equal to
// their one-line form.
std::string Flat(std::string s) {
    // The string arrives by value, so the caller's text keeps its line breaks. Turning breaks into
    // blanks first matters: the second pass looks at blanks alone, so a break next to a blank
    // merges with it only after this step.
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    // Runs of blanks shrink to one, but nothing is trimmed. "a \r\nb" first becomes "a", three
    // blanks, "b", and leaves here as "a b". A leading run keeps one blank because out is still
    // empty when the first one arrives, and a trailing run keeps one as well. Prefix checks on
    // flattened text therefore still see a blank at either end.
    std::string out;
    for (char c : s)
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    return out;
}

// Runs the test process (and so its children) in a folder for a while.
class InFolder {
public:
    // A constructor cannot return a result, so a failed change of folder is kept in m_ok. Users
    // assert ok() right after the declaration; otherwise the following steps would run in whatever
    // folder was current before. The current folder belongs to the whole process, so two of these
    // objects must be nested or follow each other.
    explicit InFolder(const std::string& folder) {
        char buffer[4096];
        // The old folder has to be read before chdir, or the destructor would "return" to the
        // folder it is meant to leave. When getcwd fails, m_previous stays empty and the
        // destructor leaves the folder as it is.
        if (getcwd(buffer, sizeof buffer)) m_previous = buffer;
        m_ok = chdir(folder.c_str()) == 0;
    }
    // A failed return is reported with ADD_FAILURE because the fatal ASSERT macros return from the
    // function and cannot be used in a destructor. The failure is recorded against the running
    // test, while the process stays in the wrong folder for whatever comes next.
    ~InFolder() {
        if (!m_previous.empty() && chdir(m_previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << m_previous;
    }
    bool ok() const { return m_ok; }

private:
    std::string m_previous;
    // Starts false and turns true only when chdir reports success.
    bool m_ok = false;
};

using tmoxtest::Parsed;

// ---------------------------------------------------------------- command lines

// What the mainline commands send, byte for byte: a mainline made (the
// list asked first), removed and added back from its connection, and a
// repository exported to a new mainline.
TEST(MainlineRequests, OnTheWire) {
    // Declared ahead of the server, so it is constructed first and destroyed last; the server
    // never outlives the home folder object. The other tests keep the same order.
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server({"--line", "mainline Main MID-7", "--line", "repo Main/sub"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    // A mainline already exists on this server, so mkmainline asks for confirmation. That question
    // takes a yes from a console alone, which is why this run goes through RunOnTerminal with the
    // prompt to answer and the reply, and not through the plain runner used for the loop below.
    tmoxtest::RunOnTerminal(server.Args({"mkmainline", "\\Other", "-ccfirst"}), "[Y/N]: ", "y\n");
    tmoxtest::RunOnTerminal(server.Args({"rml", "Other", "-c-"}), "[Y/N]", "y\n");
    // The runs build on the two above: "Other" has to be made and removed before the third run
    // here can add it back. The first two leave out the connection or the mainline and so merely
    // ask for what is available. Results of the runs are not looked at; the recorded requests are
    // the check.
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"addexistingmainline"},
             {"aeml", "ServerDatabase"},
             {"aeml", "ServerDatabase", "Other", "-d/var/old"},
             {"exportrepository", "New", "-pMain/sub", "-bMain", "-c-"},
             {"er", "Seeded", "-dMain/sub", "-pMain/sub", "-bMain", "-ccopied"},
         })
        server.Tmox(run);
    const std::vector<std::string> sentGetBaseRepositoryList = {
        "00",
    };
    // The whole recorded list is compared, so an additional request of this type fails the test
    // just as a missing or altered one does. The same holds for each comparison below, and entries
    // stand in the order in which the runs sent them.
    EXPECT_EQ(sentGetBaseRepositoryList, record.All(CMOXRequestGetBaseRepositoryList::kType));
    const std::vector<std::string> sentAddBaseRepository = {
        "050000004f746865720000000005000000666972737400000000000000000000",
        "050000004f74686572000000000000000000ffffffff0e000000536572766572446174616261736501",
    };
    // Two entries from two different commands: making a mainline and adding a removed one back
    // share this request type. The addexistingmainline runs that lack an argument add nothing
    // here.
    EXPECT_EQ(sentAddBaseRepository, record.All(CMOXRequestAddBaseRepository::kType));
    const std::vector<std::string> sentRemoveBaseRepository = {
        "050000004f7468657200000000",
    };
    EXPECT_EQ(sentRemoveBaseRepository, record.All(CMOXRequestRemoveBaseRepository::kType));
    const std::vector<std::string> sentGetRDBMSConnectionList = {
        "",
    };
    EXPECT_EQ(sentGetRDBMSConnectionList, record.All(CMOXRequestGetRDBMSConnectionList::kType));
    const std::vector<std::string> sentGetAvailTavrinDbsForRDBMS = {
        "0e0000005365727665724461746162617365",
    };
    EXPECT_EQ(sentGetAvailTavrinDbsForRDBMS, record.All(CMOXRequestGetAvailTavrinDbsForRDBMS::kType));
    const std::vector<std::string> sentExportRepositoryToMainline = {
        "030000004e657700000000040000004d61696e080000004d61696e2f7375620000000000000000",
        "06000000536565646564080000004d61696e2f737562040000004d61696e080000004d61696e2f737562050000006f70"
        "696564ffffffff",
    };
    // One entry for each exportrepository run, the export to a new mainline first and the one with
    // -d and a comment second.
    EXPECT_EQ(sentExportRepositoryToMainline, record.All(CMOXRequestExportRepositoryToMainline::kType));
}

TEST(BranchLifeParse, RefusedCommandLinesSayWhy) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir empty;
    // The folder must hold no working-directory metadata, since the renamebranch and restorebranch
    // rows without -p expect the complaint that the repository could not be found there. Being
    // declared after the temporary folder, this object is destroyed first, so the process has left
    // the folder before that folder object goes away.
    InFolder here(empty.path());
    ASSERT_TRUE(here.ok());
    // Rows append this to a message that already ends in a line break, which gives three breaks in
    // a row. The comparison flattens both sides, so the three count as a single blank and the
    // exact number of empty lines before the syntax text is not checked.
    const std::string mkSyntax = "\n\nSyntax:\ntmox mkbranch Branch";
    const struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string message;  // the message text begins with it (exactly it when exact)
        // True compares the raw message in full, which also proves that no syntax text follows, as
        // for -t together with -l. False compares flattened texts and only the beginning, so the
        // syntax text may be longer than what the row spells out.
        bool exact;
    } rows[] = {
        {"mkbranch", {}, "mkbranch error: At least 2 input parameters expected for this command.\n" + mkSyntax, false},
        {"mb", {"Dev"}, "mkbranch error: At least 2 input parameters expected for this command.\n", false},
        {"mkbranch", {"-x", "Main"}, "mkbranch error: The first input parameter must be a new branch name.\n", false},
        {"mkbranch",
         {"Dev", "-c-"},
         "mkbranch error: The second input parameter must be a repository name or a list of repository names.\n",
         false},
        {"mkbranch", {"a:b", "Main", "-c-"}, "mkbranch error: Branch name cannot contain colon character.\n" + mkSyntax,
         false},
        {"mkbranch", {"a\"b", "Main", "-c-"}, "mkbranch error: Branch name cannot contain double quote character.\n",
         false},
        {"mkbranch", {"Dev", "Main", "-lL1", "-t2024010112:00:00", "-c-"},
         "mkbranch error: Not allowed to specify both -t and -l options.\n", true},
        {"mkbranch", {"Dev", "Main", "-i", "-c-"}, "mkbranch error: Option -i must be used with -l or -t.\n", true},
        {"mkbranch", {"Dev", "Main:Main/sub", "-xbOther", "-c-"},
         "mkbranch error: Not allowed to specify both -xb and a list of repositories.\n", true},
        {"mb", {"Dev", "Main", "-Q"}, "mkbranch error: The entered -Q option is not supported.\n" + mkSyntax, false},
        {"mkbranch", {"Dev", "Main", "-b", "-c-"}, "mkbranch error: ", false},
        {"mkbranch", {"Dev", "Main", "Extra"}, "mkbranch error: Too many arguments.\n", false},
        {"rmbranch", {}, "rmbranch error: At least 1 input parameter expected for this command.\n\nSyntax:\n", false},
        {"rb", {"-pMain"}, "rmbranch error: The first input parameter must be a branch name.\n", false},
        {"rmbranch", {"Dev", "Two", "-c-"}, "rmbranch error: Too many branches.\n\nSyntax:\n", false},
        {"rmbranch", {"Dev", "-uann", "-i5", "-c-"}, "rmbranch error: the -u and -i options cannot be used together.\n",
         false},
        {"renamebranch", {"Dev"}, "renamebranch error: At least 2 input parameters are expected for this command.",
         false},
        {"renamebranch", {"Dev", "Dev", "-pMain", "-c-"}, "renamebranch error: NewName cannot be the same as CurrentName.",
         false},
        {"renamebranch", {"Dev", "New", "-c-"},
         "renamebranch error: A base repository was not found in a hidden file or not specified on the command line.",
         false},
        {"renamebranch", {"-pMain", "New", "-c-"}, "renamebranch error: a branch name must be specified.", false},
        {"renamebranch", {"A", "B", "C", "-pMain", "-c-"}, "renamebranch error: Expected option but found \"C\".",
         false},
        {"restorebranch", {"-pMain", "-c-"},
         "restorebranch error: a branch name was not specified, please specify a branch name.", false},
        {"restorebranch", {"Dev", "-c-"},
         "restorebranch error: the hidden file was not found, please specify a base repository.", false},
        {"restorebranch", {"Dev", "More", "-pMain"}, "restorebranch error: Expected option but found \"More\".", false},
        {"restorebranch", {"Dev", "-q"}, "restorebranch error: The -q option is not recognized.", false},
        {"restorebranch", {"Dev", "-pMain", "-uann", "-i3", "-c-"},
         "restorebranch error: the -u and -i options cannot be used together.", false},
        {"lsmainline", {"Main"}, "lsmainline error: Unknown argument: Main.\n\nSyntax:\ntmox lsmainline", false},
        {"lml", {"-x"}, "lsmainline error: The entered -x option is not supported.\n", false},
        {"mkmainline", {}, "mkmainline error: At least 1 input parameter expected for this command.\n", false},
        {"mml", {"-c-"}, "mkmainline error: The first input parameter must be a new mainline branch name.\n", false},
        {"mkmainline", {"-", "-c-"}, "mkmainline error: The first input parameter must be a new mainline branch name.\n",
         false},
        {"rmmainline", {"-", "-c-"}, "rmmainline error: The first input parameter must be an existing mainline branch.\n",
         false},
        {"er", {"-"},
         "exportrepository error: The first input parameter must be an existing branch or a new mainline name.\n",
         false},
        {"mkmainline", {"New", "Two", "-c-"}, "mkmainline error: Too many arguments.\n\nSyntax:\n", false},
        {"mkmainline", {"New", "-lx", "-c-"}, "mkmainline error: RDBMS connection ID expects a valid number.\n", false},
        {"rmmainline", {"-c-"}, "rmmainline error: The first input parameter must be an existing mainline branch.\n",
         false},
        {"rml", {"Old", "Two", "-c-"}, "rmmainline error: Too many mainline branches.\n\nSyntax:\n", false},
        {"addexistingmainline", {"Db", "Main", "Third"}, "addexistingmainline error: Too many arguments.\n", false},
        {"exportrepository", {}, "exportrepository error: At least 1 input parameter expected for this command.\n",
         false},
        {"er", {"-pMain"},
         "exportrepository error: The first input parameter must be an existing branch or a new mainline name.\n",
         false},
        {"er", {"a:b", "-c-"},
         "exportrepository error: Branch name cannot contain colon character.\n\nSyntax:\ntmox exportrepository", false},
        {"er", {"New", "-l1", "-dMain", "-c-"}, "exportrepository error: Not allowed to specify both -l and -d options.\n",
         true},
        {"er", {"New", "Two", "-c-"}, "exportrepository error: Too many arguments.\n", false},
        {"upgrademainline", {}, "upgrademainline error: At least 1 input parameter expected for this command.\n",
         false},
        {"uml", {"-eDb"},
         "upgrademainline error: The first input parameter must be a mainline branch name or \".\" if upgrading all "
         "mainlines at the connection specified with the -e option.\n",
         false},
        {"uml", {"Main", "Other"}, "upgrademainline error: Too many MainlineBranch arguments.\n\nSyntax:\n", false},
        {"uml", {"Main", "-ix"}, "upgrademainline error: No value expected following option ignore errors.\n", false},
    };
    for (const Row& row : rows) {
        // The test for an empty list is needed because several rows pass no arguments, and args[0]
        // on an empty vector is undefined.
        SCOPED_TRACE(std::string(row.name) + " " + (row.args.empty() ? "" : row.args[0]));
        // Starts as the opposite of the expected result, so the check below passes only if parsing
        // really wrote false into it.
        bool ok = true;
        std::unique_ptr<CMOXCLICommand> command = Parsed(row.name, row.args, ok);
        ASSERT_TRUE(command);
        EXPECT_FALSE(ok);
        const std::string message = Text(command->GetMessage());
        if (row.exact) {
            EXPECT_EQ(row.message, message);
        } else {
            // A position of 0 means the message begins with the expected text. Text found further
            // in gives another position and text not found gives npos, so both fail.
            EXPECT_EQ(0u, Flat(message).find(Flat(row.message))) << message;
        }
        // A refusal fills the message and leaves the help text empty. The help test below expects
        // text in the other place although parsing returns false there too, so callers can tell
        // the two cases apart only by which text is filled.
        EXPECT_EQ("", Text(command->GetHelpOutMessage()));
        EXPECT_EQ(std::string::npos, message.find("USEROPTIONPARAMETER"));
    }
}

// rmbranch holds only a comment it asked for to a minimum length: one given
// with -c, or none asked for in quiet mode, always passes.
TEST(BranchLifeParse, RmbranchChecksOnlyAnAskedComment) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        // What the user types at the comment prompt, line end included. It is empty for the rows
        // that should not ask, so a prompt there would meet the end of input at once.
        const char* answer;
        bool passes;
    } rows[] = {
        {{"Dev", "-pMain", "-ccab"}, "", true},
        {{"Dev", "-pMain", "-q"}, "", true},
        {{"Dev", "-pMain"}, "ab\n", false},
        {{"Dev", "-pMain"}, "abcdef\n", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.back() + " " + row.answer);
        // The answer goes through a pipe that is filled before parsing starts. The few bytes fit
        // into the pipe's buffer, so the write cannot block, and closing the write end makes a
        // reader see the end of input after the answer and not wait forever.
        int fds[2];
        ASSERT_EQ(0, pipe(fds));
        const size_t length = strlen(row.answer);
        ASSERT_EQ(ssize_t(length), write(fds[1], row.answer, length));
        close(fds[1]);
        // This setting outlives the command object, so it has to be put back to descriptor 0
        // before fds[0] is closed. Otherwise later tests in this process would read from a closed
        // descriptor, or from an unrelated file that got the same number.
        CMOXCLIParseUtils::SetConsoleInput(fds[0]);
        bool ok = false;
        ::testing::internal::CaptureStdout();
        std::unique_ptr<CMOXCLIRmbranch> command = Parsed<CMOXCLIRmbranch>("rmbranch", row.args, ok);
        ::testing::internal::GetCapturedStdout();
        CMOXCLIParseUtils::SetConsoleInput(0);
        close(fds[0]);
        // The fatal checks come after the console input and the captured output have been
        // restored. An ASSERT returns from the test at once, and placed earlier it would leave
        // both redirected for the tests that follow.
        ASSERT_TRUE(command);
        // Parsing succeeds in all four rows, even for the typed comment that is too short: the
        // length is judged by the separate call below, not by the parser.
        ASSERT_TRUE(ok) << Text(command->GetMessage());
        // With a minimum of 5, the typed "ab" has 2 characters and fails, and "abcdef" has 6 and
        // passes. The same "ab" given as -ccab passes because it was not asked for, and -q passes
        // with no comment at all.
        EXPECT_EQ(row.passes, command->VerifyCommentMeetsRequiredLength(5));
    }
}

TEST(BranchLifeParse, HelpGoesToTheOutputText) {
    tmoxtest::TempHome home;
    // The mkbranch row carries a second argument because that command refuses fewer than two
    // before it looks for -h; its capital -H shows that the case of the letter does not matter.
    // The other rows get by with -h alone or show that it may follow a name.
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* begins;
        const char* holds;
    } rows[] = {
        {"mkbranch", {"-H", "Main"}, "\nSyntax:\ntmox mkbranch Branch", "Create a new branch."},
        {"rb", {"-h"}, "\nSyntax:\ntmox rmbranch BranchName", "-q:   Use quiet mode to skip prompts.\n"},
        {"renamebranch", {"-h"}, "\nSyntax:\ntmox renamebranch CurrentName", "Rename a branch or mainline."},
        {"restorebranch", {"Dev", "-h"}, "\nSyntax:\ntmox restorebranch", "Restore a previously removed branch."},
        {"lml", {"-h"}, "\nSyntax:\ntmox lsmainline [-i]", "Include inactive mainline branches."},
        {"mkmainline", {"-h"}, "\nSyntax:\ntmox mkmainline", "-cpC:\\A.txt   Use the text in the A.txt file"},
        {"rmmainline", {"-h"}, "\nSyntax:\ntmox rmmainline", "Remove a mainline branch."},
        {"aeml", {"-h"}, "\nSyntax:\ntmox addexistingmainline", "Restore an existing mainline branch"},
        {"uml", {"-h"}, "\nSyntax:\ntmox upgrademainline", "   tmox uml . -eMyDB\n"},
        {"er", {"-h"}, "\nSyntax:\ntmox exportrepository", "Export a repository from a mainline to a new"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bool ok = true;
        std::unique_ptr<CMOXCLICommand> command = Parsed(row.name, row.args, ok);
        ASSERT_TRUE(command);
        // Asking for help ends the command line as not accepted, so that the command is not
        // carried out. It is no error, though, and the text is expected in the help output.
        EXPECT_FALSE(ok);
        const std::string help = Text(command->GetHelpOutMessage());
        // The start is matched from position 0, leading line break included, while the second text
        // may stand anywhere. Together they show that the syntax line and the body of the help
        // both arrived.
        EXPECT_EQ(0u, help.find(row.begins)) << help;
        EXPECT_NE(std::string::npos, help.find(row.holds)) << help;
        EXPECT_EQ(std::string::npos, help.find("USEROPTION")) << help;
    }
}

TEST(BranchLifeParse, AcceptedLinesKeepTheirValues) {
    tmoxtest::TempHome home;
    bool ok = false;
    // Options of many kinds are combined in one line to show that they do not disturb each other.
    // The -i is allowed here because -lL1 is present; without -l or -t the parser refuses it.
    auto mk = Parsed("mkbranch", {"Dev", "\\Main\\src", "-bParent", "-ssnapshot", "-fdefault", "-xrMain/src/old",
                                  "-a12", "-lL1", "-i", "-ccwhy"},
                     ok);
    ASSERT_TRUE(ok) << Text(mk->GetMessage());
    auto* mkbranch = dynamic_cast<CMOXCLIMkbranch*>(mk.get());
    ASSERT_TRUE(mkbranch);
    // The leading backslash is dropped and the remaining one becomes a slash, so "\Main\src" is
    // kept as "Main/src". Later comparisons of repository paths can rely on that single form.
    EXPECT_EQ("Main/src", Text(mkbranch->m_repository));
    EXPECT_EQ("Parent", Text(mkbranch->m_parentBranch));
    // 2 stands for a snapshot. The request table in the next test gives the others: 0 when -s is
    // left out and 1 for a baseline.
    EXPECT_EQ(2, mkbranch->m_branchType);
    EXPECT_EQ(12u, mkbranch->m_stateId);
    EXPECT_TRUE(mkbranch->m_excludeRemovedFiles);
    ASSERT_TRUE(mkbranch->m_template);
    // -xr puts the single repository into the included list.
    EXPECT_TRUE(mkbranch->m_template->IsPathInIncludedList(CZQString("Main/src")));
    EXPECT_TRUE(mkbranch->m_template->IsPathInExcludedList(CZQString("Main/src/old")));

    auto several = Parsed("mkbranch", {"Dev", "Main/a:Main/b:Main/a", "-c-"}, ok);
    ASSERT_TRUE(ok);
    auto* multi = dynamic_cast<CMOXCLIMkbranch*>(several.get());
    // A list of repositories leaves the single repository name empty and lives in the template
    // alone. Code that reads m_repository has to be ready for an empty value in that case.
    EXPECT_TRUE(multi->m_repository.IsEmpty());
    ASSERT_TRUE(multi->m_template);
    // Three paths were given but "Main/a" occurs twice, so the included list holds two entries.
    EXPECT_EQ(2u, multi->m_template->m_included.GetCount());

    auto restore = Parsed("restorebranch", {" Dev ", "-pRoot/Sub", "-i7", "-c-"}, ok);
    ASSERT_TRUE(ok) << Text(restore->GetMessage());
    auto* rb = dynamic_cast<CMOXCLIRestoreBranch*>(restore.get());
    // The path after -p is cut to its first part, "Root/Sub" giving "Root", since a base
    // repository is wanted. The branch name loses the blanks around it.
    EXPECT_EQ("Root", Text(rb->m_baseRepository));
    EXPECT_EQ("Dev", Text(rb->m_branch));
    // A separate flag says that -i was given, next to the number itself.
    EXPECT_TRUE(rb->m_ownerIdGiven);
    EXPECT_EQ(7, rb->m_ownerId);

    auto mml = Parsed("mml", {"\\Name", "-s", "-l3", "-c-"}, ok);
    ASSERT_TRUE(ok);
    auto* mkmainline = dynamic_cast<CMOXCLIMkbaserepository*>(mml.get());
    EXPECT_EQ("Name", Text(mkmainline->m_mainline));
    EXPECT_TRUE(mkmainline->m_caseSensitive);
    EXPECT_EQ(3u, mkmainline->m_connectionId);

    auto lml = Parsed("lsmainline", {}, ok);
    EXPECT_TRUE(ok);
    auto lmlI = Parsed("lsmainline", {"-i", "-i-", "-i"}, ok);
    ASSERT_TRUE(ok);
    // Repeating the option is accepted, and with "-i-" between the two the last "-i" leaves
    // inactive mainlines included.
    EXPECT_TRUE(dynamic_cast<CMOXCLILsbaserepository*>(lmlI.get())->m_includeInactive);
}

// What mkbranch sends: the parent defaults to the repository's mainline, a
// snapshot always copies the parent's custom field values, -xb cuts the
// repository to its root, several repositories send their common base.
TEST(BranchLifeParse, MkbranchRequestFields) {
    tmoxtest::TempHome home;
    const struct {
        std::vector<std::string> args;
        const char* repository;
        const char* parent;
        // The value 1 means that custom field values are copied from the parent. The snapshot row
        // asks for -fdefault and still expects 1, because a snapshot overrides that choice.
        int32_t customFieldOption;
        int32_t type;
        uint8_t includeRemoved;
    } rows[] = {
        {{"Dev", "Main/src/lib", "-c-"}, "Main/src/lib", "Main", 0, 0, 1},
        {{"Dev", "Main/src", "-ssnapshot", "-fdefault", "-c-"}, "Main/src", "Main", 1, 2, 1},
        {{"Dev", "Main/src", "-sbaseline", "-fcopyparent", "-bRel", "-c-"}, "Main/src", "Rel", 1, 1, 1},
        {{"Dev", "Main/src/lib", "-xbOther", "-c-"}, "Main", "Main", 0, 0, 1},
        {{"Dev", "Main/src/a:Main/src/b", "-c-"}, "Main/src", "Main", 0, 0, 1},
        {{"Dev", "Main", "-lL1", "-i", "-c-"}, "Main", "Main", 0, 0, 0},
    };
    for (const auto& row : rows) {
        // Each row has at least three arguments, so both indexes exist; the repository and the
        // option after it are enough to tell the rows apart.
        SCOPED_TRACE(row.args[1] + " " + row.args[2]);
        bool ok = false;
        auto command = Parsed("mkbranch", row.args, ok);
        ASSERT_TRUE(ok) << Text(command->GetMessage());
        auto* mkbranch = dynamic_cast<CMOXCLIMkbranch*>(command.get());
        ASSERT_TRUE(mkbranch);
        CMOXNewBranch branch;
        // No server is started in this test: the request is filled from the parsed values alone.
        // That covers the derived ones too, such as "Main" as the parent of "Main/src/lib" when -b
        // is missing, or "Main/src" as the common base of "Main/src/a" and "Main/src/b".
        mkbranch->FillBranch(branch);
        EXPECT_EQ("Dev", Text(branch.name));
        EXPECT_EQ(row.repository, Text(branch.repository));
        EXPECT_EQ(row.parent, Text(branch.parentBranch));
        // The command keeps a number and the request a flag, so both are checked against the same
        // column.
        EXPECT_EQ(row.customFieldOption == 1, branch.copyCustomFields);
        EXPECT_EQ(row.customFieldOption, mkbranch->m_customFieldOption);
        EXPECT_EQ(row.type, branch.branchType);
        EXPECT_EQ(row.includeRemoved == 1, branch.includeRemovedFiles);
    }
}

// ---------------------------------------------------------------- against the server

class BranchLifeServerTest : public ::testing::Test {
protected:
    // A fresh server with the same contents is started for each test of this fixture, so branches
    // made in one test do not show up in another. A fatal failure here keeps the test body from
    // running against a server that did not start.
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                    "file Main/a.txt text 1 1000 one\\n", "--line", "repo Main/sub", "--line",
                                    "branch Seeded Main"}))
            << m_server.error();
    }
    // The list is taken by value, so the caller's steps stay unchanged. The address and login are
    // options and go to the end, which leaves the positional arguments of each command where it
    // expects them. The port is read at call time, after the server has started.
    std::vector<std::string> Args(std::vector<std::string> args) const {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return args;
    }
    // The program runs without a terminal here. Questions that accept a yes from a console alone
    // need RunOnTerminal with Args instead.
    tmoxtest::ProgramResult Tmox(const std::vector<std::string>& args, const std::string& input = "") {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args(args), input);
    }
    struct Step {
        std::vector<std::string> args;
        int exitCode;
        // Leave off the last line end. A listing whose text itself ends in a line break therefore
        // shows two: "Main\n" in a step stands for "Main\n\n" on standard output.
        std::string out;  // exact standard output (the command line adds a line end)
        std::string err;  // standard error begins with it; "" means empty
    };
    // Steps run one after another against the same server, so each sees what the earlier ones
    // changed. The checks are not fatal: after a failure the remaining steps still run and may
    // fail as a consequence, so the first reported step is the one to look at.
    void RunSteps(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            std::string line;
            for (const std::string& a : step.args) line += a + " ";
            SCOPED_TRACE(line);
            auto r = Tmox(step.args);
            EXPECT_EQ(step.exitCode, r.exitCode) << r.err;
            // An empty expectation means no output at all, not even the line end, so it must not
            // get the added "\n".
            EXPECT_EQ(step.out.empty() ? "" : step.out + "\n", r.out);
            // A refusal may say more than the step spells out, because only its beginning is
            // compared. An empty expectation is strict, so an unexpected warning fails a step that
            // otherwise succeeded.
            if (step.err.empty())
                EXPECT_EQ("", r.err);
            else
                EXPECT_EQ(0u, r.err.find(step.err)) << r.err;
        }
    }
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

TEST_F(BranchLifeServerTest, BranchesAreMadeRemovedRestoredAndRenamed) {
    // The order carries the test. Dev2 is made below Dev, so Dev cannot be removed while Dev2
    // exists, and after Dev becomes Work the child is listed as Main/Work/Dev2. Names are compared
    // without regard to case, so "dev" clashes with "Dev". A removed branch shows up with -d only,
    // and restoring it a second time fails because nothing removed is left under that name.
    RunSteps({
        {{"mkbranch", "Dev", "Main", "-c-"}, 0, "", ""},
        {{"mb", "Dev2", "\\Main\\sub", "-bDev", "-sbaseline", "-ccnew"}, 0, "", ""},
        {{"lsbranch", "-pMain", "-o", "-w"},
         0,
         "Main <Main> (mainline)\nMain/Dev <Main> (workspace : ann)\nMain/Dev/Dev2 <Main/sub> (baseline)\n",
         ""},
        {{"mkbranch", "dev", "Main", "-c-"}, 1, "", "A branch or mainline named dev already exists.\n"},
        {{"mkbranch", "X", "Nope", "-c-"}, 1, "", "Unable to find mainline Nope with branch Nope.\n"},
        {{"mkbranch", "X", "Main/none", "-c-"}, 1, "", "Unable to find repository Main/none in the branch Main.\n"},
        {{"mkbranch", "X", "Main", "-bNope", "-c-"}, 1, "", "Nope - Branch not found.\n"},
        {{"rmbranch", "Dev", "-pMain", "-c-"}, 1, "", "The branch has child branches.\n"},
        {{"rmbranch", "Dev2", "-pMain", "-c-"}, 0, "", ""},
        {{"lsbranch", "-pMain", "-d", "-w"}, 0, "Main (mainline)\nDev (workspace : ann)\nDev2 (deleted baseline)\n", ""},
        {{"lsbranch", "-pMain", "-w"}, 0, "Main (mainline)\nDev (workspace : ann)\n", ""},
        // The user's own workspace branches are listed without -w too, without the owner.
        {{"lsbranch", "-pMain"}, 0, "Main (mainline)\nDev (workspace)\n", ""},
        {{"restorebranch", "Dev2", "-pMain/sub", "-c-"}, 0, "", ""},
        {{"restorebranch", "Dev2", "-pMain", "-c-"}, 1, "", "Dev2 - No removed branch of that name.\n"},
        {{"renamebranch", "Dev", "Work", "-pMain", "-c-"}, 0, "", ""},
        {{"renamebranch", "Nope", "Other", "-pMain", "-c-"}, 1, "", "Nope - Branch not found.\n"},
        {{"renamebranch", "Work", "Dev2", "-pMain", "-c-"}, 1, "", "A branch or mainline named Dev2 already exists.\n"},
        {{"lsbranch", "-pMain", "-o", "-w"},
         0,
         "Main <Main> (mainline)\nMain/Work <Main> (workspace : ann)\nMain/Work/Dev2 <Main/sub> (baseline)\n",
         ""},
        // A seeded branch is removed quietly and comes back (listed from then on).
        {{"rmbranch", "Seeded", "-pMain", "-q"}, 0, "", ""},
        {{"freeze", "Seeded", "-pMain"}, 1, "", "Seeded - Branch not found.\n"},
        {{"restorebranch", "Seeded", "-pMain", "-c-"}, 0, "", ""},
        {{"freeze", "Seeded", "-pMain"}, 0, "", ""},
    });
    // The destroy question reads its answer from a pipe too; "no" sends
    // nothing and says nothing more.
    auto kept = Tmox({"rmbranch", "Dev2", "-pMain", "-d", "-c-"}, "n\n");
    EXPECT_EQ(0, kept.exitCode) << kept.err;
    // This run is checked by hand and not as a step, because the output stops right after the
    // prompt and a step would expect a further line end.
    EXPECT_EQ("Are you sure you want to destroy this branch?\nThere is no undo available. [Y/N]: ", kept.out);
    EXPECT_EQ("", kept.err);
    // Dev2 still being listed as a plain baseline proves that the "n" kept it. Destroying goes
    // further than removing: afterwards the branch is missing even from the list with -d, and
    // restorebranch finds nothing to bring back.
    RunSteps({
        {{"lsbranch", "-pMain", "-d", "-w"}, 0, "Main (mainline)\nWork (workspace : ann)\nDev2 (baseline)\nSeeded (baseline)\n", ""},
        // Quiet mode destroys without asking; a destroyed branch cannot come back.
        {{"rb", "Dev2", "-pMain", "-d", "-q"}, 0, "", ""},
        {{"restorebranch", "Dev2", "-pMain", "-c-"}, 1, "", "Dev2 - No removed branch of that name.\n"},
        {{"lsbranch", "-pMain", "-d", "-w"}, 0, "Main (mainline)\nWork (workspace : ann)\nSeeded (baseline)\n", ""},
        {{"rmbranch", "Main", "-pMain", "-c-"}, 1, "", "A mainline branch cannot be removed with this command.\n"},
    });
}

// What the branch commands send, byte for byte: branches made with and
// without their options, removed, destroyed, restored with an owner and
// renamed.
TEST(BranchLifeRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server({"--line", "mainline Main MID-7", "--line",
                                           "file Main/a.txt text 1 1000 one\\n", "--line", "repo Main/sub"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    // The order matters, since Dev2 is removed, restored and then destroyed, and each step needs
    // the state left by the one before. Between them the lines cover options left out and options
    // given, so both forms of the optional fields reach the record.
    const std::vector<std::vector<std::string>> runs = {
        {"mkbranch", "Dev", "Main", "-c-"},
        {"mkbranch", "Dev2", "Main/sub", "-bDev", "-sbaseline", "-ccnew", "-fcopyparent"},
        {"mkbranch", "Snap", "Main", "-ssnapshot", "-lL1", "-i", "-c-"},
        {"rmbranch", "Dev2", "-pMain", "-c-"},
        {"restorebranch", "Dev2", "-pMain/sub", "-uann", "-c-"},
        {"rmbranch", "Dev2", "-pMain", "-i7", "-d", "-q"},
        {"renamebranch", "Dev", "Work", "-pMain", "-ccbetter"},
    };
    // The loop variable is a copy on purpose: it is overwritten with the line completed by the
    // server's arguments, while the table stays constant.
    for (std::vector<std::string> run : runs) {
        run = server.Args(run);
        tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), run, "y\n");
    }
    const std::vector<std::string> made = {
        "03000000446576040000004d61696e00000000000000000000000000040000004d61696e000000000000000001000000"
            "000000000000000000ffffffff0000000000000000000000000000000000",
        "04000000446576320300000044657600000000000000000000000000080000004d61696e2f737562030000006e657701"
            "00000001010000000000000000000000ffffffff0000000000000000000000000000000000",
        "04000000536e6170040000004d61696e000000000000000000020000004c31040000004d61696e000000000200000000"
            "010000000000000000000000ffffffff0000000000000000000000000000000000",
    };
    // Three entries for the three mkbranch runs, in order: a plain branch, a baseline below Dev
    // with a comment and copied fields, and a snapshot taken with -l and -i.
    EXPECT_EQ(made, record.All(CMOXRequestAddBranch::kType));
    const std::vector<std::string> removed = {
        "0400000044657632040000004d61696e00000000000000",
        "0400000044657632040000004d61696e0000000001010700000000",
    };
    // Removing and destroying use the same request type, so both rmbranch runs appear here, the
    // plain removal first and the one with -i7, -d and -q second.
    EXPECT_EQ(removed, record.All(CMOXRequestRemoveBranch::kType));
    const std::vector<std::string> restored = {
        "040000004d61696e040000004465763200000000000103000000616e6e",
    };
    EXPECT_EQ(restored, record.All(CMOXRequestRestoreBranch::kType));
    const std::vector<std::string> renamed = {
        "040000004d61696e0300000044657604000000576f726b0600000062657474657200",
    };
    EXPECT_EQ(renamed, record.All(CMOXRequestRenameBranch::kType));
}

// A "no" to the destroy question or to the mainline rename question ends
// the command as done: nothing sent, nothing said beyond the question.
// mkbranch counts its arguments before it looks for -h.
TEST(BranchLifeDeclined, NoSendsNothingAndSaysNothing) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server({"--line", "mainline Main MID-7", "--line", "branch Dev Main"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    auto r = server.Tmox({"rmbranch", "Dev", "-pMain", "-d", "-c-"}, "n\n");
    // Declining counts as success for rmbranch and renamebranch. mkmainline and rmmainline end
    // with 1 when declined, as the mainline test shows, so a script cannot treat all four alike.
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ("Are you sure you want to destroy this branch?\nThere is no undo available. [Y/N]: ", r.out);
    EXPECT_EQ("", r.err);
    r = server.Tmox({"renamebranch", "Main", "Main2", "-pMain", "-c-"}, "N\n");
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ(
        "When a mainline branch is renamed, the name of its root repository and the root repositories of "
        "any descendant branches (including snapshot branches) are also renamed.\nAre you sure you want to "
        "rename the mainline to 'Main2'? [Y/N]:",
        r.out);
    EXPECT_EQ("", r.err);
    // Both counts have to be read before the next run, which sends a removal.
    EXPECT_EQ(0u, record.Count(CMOXRequestRemoveBranch::kType));
    EXPECT_EQ(0u, record.Count(CMOXRequestRenameBranch::kType));
    // The answers yes go on.
    EXPECT_EQ(0, server.Tmox({"rmbranch", "Dev", "-pMain", "-d", "-c-"}, "y\n").exitCode);
    // The same command with "y" is recorded exactly once. This shows that the zeros above come
    // from the answer, and not from a record that fails to notice such requests.
    EXPECT_EQ(1u, record.Count(CMOXRequestRemoveBranch::kType));

    // With one argument the count check wins over -h: the result is an error on standard error
    // with exit code 1, even though the syntax follows it. No server address is given, because the
    // command ends before it would connect.
    r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"mkbranch", "-h"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(0u, r.err.find("mkbranch error: At least 2 input parameters expected for this command.\n\n"
                             "Syntax:\ntmox mkbranch Branch Repo1[:Repo2:...]"))
        << r.err;
    // A second argument satisfies the count, so -h is now reached and the help goes to standard
    // output, with nothing on standard error.
    r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"mkbranch", "-h", "Main"});
    EXPECT_EQ(0u, r.out.find("\nSyntax:\ntmox mkbranch Branch")) << r.out;
    EXPECT_TRUE(tmoxtest::Has(r.out, "Create a new branch.")) << r.out;
    EXPECT_EQ("", r.err);
    EXPECT_EQ(0u, record.Count(CMOXRequestAddBranch::kType));
}

// The repository list is normalised as one value, then split: only its
// first path loses a leading "/".
TEST(BranchLifeRequests, ARepositoryListIsNormalisedAsOneValue) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server(
        {"--line", "mainline Main MID-7", "--line", "repo Main/a", "--line", "repo Main/b"});
    ASSERT_TRUE(server.Started()) << server.Error();
    // The whole value "/Main/a:/Main/b" loses its first slash and becomes "Main/a:/Main/b".
    // Splitting at the colon then gives "Main/a" and "/Main/b", so the second path goes out with
    // its slash.
    server.Tmox({"mkbranch", "Dev", "/Main/a:/Main/b", "-c-"});
    CMOXRequestAddBranch sent;
    // Fatal, because the checks below would otherwise look at a request object that was never
    // filled from the record.
    ASSERT_TRUE(server.Record().ReadLast(CMOXRequestAddBranch::kType, sent));
    ASSERT_EQ(2u, sent.m_template.m_included.GetCount());
    EXPECT_TRUE(sent.m_template.IsPathInIncludedList(CZQString("Main/a")));
    EXPECT_TRUE(sent.m_template.IsPathInIncludedList(CZQString("/Main/b")));
    // The negative check pins the behaviour down: normalising each path after the split would put
    // "Main/b" into the list and fail here.
    EXPECT_FALSE(sent.m_template.IsPathInIncludedList(CZQString("Main/b")));
}

// The destroy question on a console: "n" keeps the branch, "y" destroys it.
TEST_F(BranchLifeServerTest, DestroyIsConfirmedOnTheConsole) {
    RunSteps({{{"mkbranch", "Temp", "Main", "-c-"}, 0, "", ""}});
    // The end of the question is enough to recognise the moment at which the answer is due; the
    // piped run in the earlier test checks the full text.
    const char* question = "There is no undo available. [Y/N]: ";
    auto kept = tmoxtest::RunOnTerminal(Args({"rmbranch", "Temp", "-pMain", "-d", "-c-"}), question, "n\n");
    EXPECT_EQ(0, kept.exitCode) << kept.out;
    // After "n" the branch must be listed as an ordinary workspace, not as a deleted one, so
    // declining did not fall back to a plain removal.
    RunSteps({{{"lsbranch", "-pMain", "-d", "-w"}, 0, "Main (mainline)\nTemp (workspace : ann)\n", ""}});
    auto gone = tmoxtest::RunOnTerminal(Args({"rmbranch", "Temp", "-pMain", "-d", "-c-"}), question, "y\n");
    EXPECT_EQ(0, gone.exitCode) << gone.out;
    // Here -w is left out, but the user's own workspaces are listed without it as well. With -d
    // also showing removed branches, the absence of Temp means that it is gone and not just
    // hidden.
    RunSteps({{{"lsbranch", "-pMain", "-d"}, 0, "Main (mainline)\n", ""}});
}

// Without -p the commands take the repository from the current folder's
// working-directory metadata file.
TEST_F(BranchLifeServerTest, WorkingDirectorySuppliesTheRepository) {
    // The branch is made while still outside the prepared folder, with the repository named in
    // full, so the steps inside it depend on the metadata alone.
    RunSteps({{{"mkbranch", "Dev", "Main", "-c-"}, 0, "", ""}});
    tmoxtest::TempDir work;
    tmoxtest::TempDir bare;
    CMOXClientHiddenFile metadata{CZQString(work.path().c_str())};
    // The names and the mainline identifier match what the fixture put on the server. The
    // repository is below the root, so the commands also have to get from "Main/sub" to its
    // mainline "Main" before they can find the branch.
    ASSERT_TRUE(metadata.CreateHiddenFile(CZQString("Dev"), CZQString("Main/sub"), CZQString("MID-7"), 4));
    {
        // Started programs inherit the folder, which is how they come to see the metadata file.
        // The inner block ends this object before the next one is made, so the second records the
        // original folder and not this one.
        InFolder here(work.path());
        ASSERT_TRUE(here.ok());
        RunSteps({
            {{"rmbranch", "Dev", "-c-"}, 0, "", ""},
            {{"restorebranch", "Dev", "-c-"}, 0, "", ""},
            {{"renamebranch", "Dev", "Dev3", "-c-"}, 0, "", ""},
            {{"lsbranch", "-pMain", "-w"}, 0, "Main (mainline)\nDev3 (workspace : ann)\n", ""},
        });
    }
    InFolder here(bare.path());
    ASSERT_TRUE(here.ok());
    // Dev3 does exist on the server, so the refusal comes from the missing repository name and not
    // from an unknown branch.
    RunSteps({{{"rmbranch", "Dev3", "-c-"}, 1, "", "rmbranch error: Cannot get the repository name.\n"}});
}

// A repository goes into a new mainline (whose root it becomes) or below a
// repository of an existing branch; the copies can be branched from.
TEST_F(BranchLifeServerTest, RepositoriesAreExported) {
    // The second step asks for "new" to show that mainline names clash regardless of case.
    // Exporting "Main/sub" into "Main/sub" gives the copy "Main/sub/sub", which a later mkbranch
    // uses; repeating that export is refused because the name is taken. The last row leaves out
    // -b, so the command turns to the working directory, which is not set up here.
    RunSteps({
        {{"exportrepository", "New", "-pMain/sub", "-bMain", "-c-"}, 0, "", ""},
        {{"er", "new", "-pMain/sub", "-bMain", "-c-"}, 1, "", "exportrepository error: Mainline branch already exists.\n"},
        {{"lsmainline"}, 0, "Main\nNew\n", ""},
        {{"mkbranch", "NB", "New", "-c-"}, 0, "", ""},
        {{"er", "Seeded", "-dMain/sub", "-pMain/sub", "-bMain", "-c-"}, 0, "", ""},
        {{"er", "Seeded", "-dMain/sub", "-pMain/sub", "-bMain", "-c-"},
         1,
         "",
         "exportrepository error: A repository with the same name already exists in the destination repository.\n"},
        {{"mkbranch", "X", "Main/sub/sub", "-c-"}, 0, "", ""},
        {{"er", "Nope", "-dMain/sub", "-pMain/sub", "-bMain", "-c-"}, 1, "", "exportrepository error: Branch not found.\n"},
        {{"er", "New5", "-l5", "-pMain/sub", "-bMain", "-c-"}, 1, "", "exportrepository error: RDBMS connection not found.\n"},
        {{"er", "New6", "-pMain/sub", "-c-"},
         1,
         "",
         "exportrepository error: Current directory is not defined as the working directory"},
    });
}

TEST_F(BranchLifeServerTest, MainlinesAreMadeRemovedAddedBackAndRenamed) {
    // Expected in full for the piped runs; the blank before the first line break is part of the
    // text and must stay.
    const std::string question =
        "A mainline branch already exists. You cannot search, branch, promote, and \n"
        "rebase across mainline branches.\n"
        "Are you sure you want to create a new mainline branch? [Y/N]: ";
    RunSteps({{{"lsmainline"}, 0, "Main\n", ""}});
    // The empty answer stands for input that ends without a reply. It has to decline just like
    // "n", so an unattended run neither hangs nor makes a mainline.
    for (const char* answer : {"n\n", ""}) {
        SCOPED_TRACE(answer);
        auto no = Tmox({"mkmainline", "Other", "-c-"}, answer);
        EXPECT_EQ(1, no.exitCode);
        // Question and outcome both go to standard error here, which leaves standard output empty.
        // The destroy question of rmbranch, by contrast, is written to standard output.
        EXPECT_EQ(question + "\nNew mainline branch is not created.\n\n", no.err);
        EXPECT_EQ("", no.out);
    }
    // Only a console can say yes.
    auto yes = tmoxtest::RunOnTerminal(Args({"mkmainline", "\\Other", "-ccfirst"}), "[Y/N]: ", "  y\n");
    // Blanks before the "y" do not spoil the answer, and the leading backslash of the name is
    // dropped: the listing below shows plain "Other".
    EXPECT_EQ(0, yes.exitCode) << yes.out;
    // "other" differs from the existing mainline by case alone. The refusal comes after the
    // question has been answered with yes, so the clash is found by the attempt to create it.
    auto again = tmoxtest::RunOnTerminal(Args({"mml", "other", "-c-"}), "[Y/N]: ", "y\n");
    EXPECT_EQ(1, again.exitCode);
    EXPECT_NE(std::string::npos, again.out.find("Error creating mainline branch: Mainline branch already exists."))
        << again.out;
    // The branch OB is made so that the later steps can show that a mainline comes back with its
    // branches after being removed and added again.
    RunSteps({
        {{"lsmainline"}, 0, "Main\nOther\n", ""},
        {{"mkbranch", "OB", "Other", "-c-"}, 0, "", ""},
    });

    // rmmainline asks before it connects; "n" ends with exit code 1.
    const char* removeQuestion = "Are you sure you want to continue? [Y/N]";
    auto kept = tmoxtest::RunOnTerminal(Args({"rmmainline", "Other", "-c-"}), removeQuestion, "n\n");
    EXPECT_EQ(1, kept.exitCode);
    EXPECT_NE(std::string::npos, kept.out.find("Mainline branch Other not removed.")) << kept.out;
    // Declining ends with exit code 1 but must not be presented as a failure of the command, so
    // the usual "rmmainline error" prefix may not appear.
    EXPECT_EQ(std::string::npos, kept.out.find("rmmainline error")) << kept.out;
    auto removed = tmoxtest::RunOnTerminal(Args({"rml", "Other", "-c-"}), removeQuestion, "y\n");
    EXPECT_EQ(0, removed.exitCode) << removed.out;
    EXPECT_NE(std::string::npos, removed.out.find("This will remove the Other mainline branch.")) << removed.out;

    // Removing makes a mainline inactive: a plain list hides it, -i shows it, and commands that
    // need it report it as not found. addexistingmainline is then completed one argument at a
    // time. Without a usable connection it lists connections, without a mainline it lists the
    // candidates, both with exit code 0, and with both it adds the mainline back, OB included.
    RunSteps({
        {{"lsmainline"}, 0, "Main\n", ""},
        {{"lml", "-i"}, 0, "Main\nOther\n", ""},
        {{"lsbranch", "-pOther"}, 1, "", "lsbranch error: Other - Mainline not found."},
        {{"addexistingmainline"},
         0,
         "You must specify an RDBMS connection to add the mainline from.\nAvailable connections:\nServerDatabase\n",
         ""},
        {{"aeml", "ServerDatabase"}, 0, "You must specify an existing mainline to add.\nAvailable mainlines:\nOther\n",
         ""},
        // An unknown connection lists the connections instead.
        {{"aeml", "Nope"},
         0,
         "You must specify an RDBMS connection to add the mainline from.\nAvailable connections:\nServerDatabase\n",
         ""},
        {{"aeml", "ServerDatabase", "Ghost"},
         1,
         "",
         "Error adding existing mainline branch: The connection holds no removed mainline Ghost.\n"},
        {{"aeml", "-d/var/old"},
         1,
         "",
         "Error adding existing mainline branch: A non-RDBMS mainline must be converted to an RDBMS database "
         "first.\n"},
        // With a connection and a mainline, -d is ignored.
        {{"aeml", "ServerDatabase", "Other", "-d/var/old"}, 0, "", ""},
        {{"lsmainline", "-i"}, 0, "Main\nOther\n", ""},
        {{"lsbranch", "-pOther", "-w"}, 0, "Other (mainline)\nOB (workspace : ann)\n", ""},
    });

    // Renaming the mainline asks first; "n" sends nothing.
    const char* renameQuestion = "Are you sure you want to rename the mainline to 'Trunk'? [Y/N]:";
    auto notRenamed =
        tmoxtest::RunOnTerminal(Args({"renamebranch", "other", "Trunk", "-pOther/x", "-c-"}), renameQuestion, "n\n");
    // The mainline is named "other" and -p points below its root, and the question still appears,
    // so the command recognises a mainline regardless of case and looks at the first part of the
    // path.
    EXPECT_EQ(0, notRenamed.exitCode) << notRenamed.out;
    RunSteps({{{"lsmainline"}, 0, "Main\nOther\n", ""}});
    auto renamed =
        tmoxtest::RunOnTerminal(Args({"renamebranch", "other", "Trunk", "-pOther/x", "-c-"}), renameQuestion, "y\n");
    EXPECT_EQ(0, renamed.exitCode) << renamed.out;
    // The rename reaches the branches too: the root repository of OB is now "Trunk", and a new
    // branch can be made below OB under the new name.
    RunSteps({
        {{"lsmainline"}, 0, "Main\nTrunk\n", ""},
        {{"lsbranch", "-pTrunk", "-o", "-w"}, 0, "Trunk <Trunk> (mainline)\nTrunk/OB <Trunk> (workspace : ann)\n", ""},
        {{"mkbranch", "TB", "Trunk", "-bOB", "-c-"}, 0, "", ""},
    });

    // With every mainline removed the list says so.
    for (const char* name : {"Main", "Trunk"}) {
        // Both mainlines go through the console because the question is asked for each removal.
        auto r = tmoxtest::RunOnTerminal(Args({"rmmainline", name, "-c-"}), removeQuestion, "y\n");
        EXPECT_EQ(0, r.exitCode) << r.out;
    }
    // An empty list is a normal result: exit code 0 and a sentence on standard output in place of
    // the names.
    RunSteps({{{"lsmainline"}, 0, "No mainline branches.\n", ""}});
    // "Main" has already been removed at this point. As the question comes before the connection
    // is made, the "n" is answered with the usual "not removed" text and the server never gets to
    // report a missing mainline.
    auto notRemoved = Tmox({"rmmainline", "Main", "-c-"}, "n\n");
    EXPECT_EQ(1, notRemoved.exitCode);
    EXPECT_EQ(0u, notRemoved.err.find("Mainline branch Main not removed.\n")) << notRemoved.err;
}

// What upgrademainline sends, byte for byte: the conflict checks, the
// upgrade of a mainline (errors ignored) and of an RDBMS location, and the
// status asks that follow each.
TEST(BranchLifeUpgradeRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server({"--line", "mainline Main"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    // One run upgrades a single mainline and the other, with ".", all mainlines of a connection.
    // The vectors are copied in the loop because each is replaced by its completed form.
    for (std::vector<std::string> run : std::vector<std::vector<std::string>>{{"uml", "Main", "-i"},
                                                                              {"uml", ".", "-eServerDatabase"}}) {
        run = server.Args(run);
        tmoxtest::RunOnTerminal(run, {{"Are you sure you want to continue? [Y/N]", "y\n"}});
    }
    const std::vector<std::string> sentConflictingStatesAndWorkflows = {
        "00040000004d61696e",
    };
    // Recorded once although two upgrades run, and the same goes for the custom field check below.
    EXPECT_EQ(sentConflictingStatesAndWorkflows, record.All(CMOXRequestConflictingStatesAndWorkflows::kType));
    const std::vector<std::string> sentConflictingCustomFields = {
        "00040000004d61696e",
    };
    EXPECT_EQ(sentConflictingCustomFields, record.All(CMOXRequestConflictingCustomFields::kType));
    const std::vector<std::string> sentUpgradeMainline = {
        "00000000040000004d61696e0100000001000000",
        "0e0000005365727665724461746162617365010000002e0100000000000000",
    };
    EXPECT_EQ(sentUpgradeMainline, record.All(CMOXRequestUpgradeMainline::kType));
    const std::vector<std::string> sentConvertServerDBStatus = {
        "",
        "",
        "",
        "",
    };
    // Four asks with empty bodies over the two upgrades together. The number follows from how
    // often the development server is asked before it reports the end, so a change in its progress
    // steps changes this list.
    EXPECT_EQ(sentConvertServerDBStatus, record.All(CMOXRequestConvertServerDBStatus::kType));
}

// The upgrade checks for conflicts, asks, upgrades and follows the progress
// until the server says it has ended.
TEST(BranchLifeUpgrade, ConflictsQuestionUpgradeAndProgress) {
    tmoxtest::TempHome home;
    tmoxtest::DevServer server;
    // The later table of refusals shows what the three additional mainlines are for: each one
    // makes the server report one kind of conflict, while "Main" has none.
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "mainline StateConflictM",
                              "--line", "mainline WorkflowConflictM", "--line", "mainline FieldConflictM"}))
        << server.error();
    // This test needs its own server contents and so does not use the fixture; the lambda adds the
    // address and login in its place. It copies the arguments, so tables can be passed in
    // unchanged.
    auto run = [&](std::vector<std::string> args, const std::string& input) {
        args.push_back("-z127.0.0.1:" + std::to_string(server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, input);
    };
    // The answer is read from a pipe as well: "n" upgrades nothing.
    auto piped = run({"uml", "Main"}, "n\n");
    EXPECT_EQ(0, piped.exitCode) << piped.err;
    // The question is found on standard error and standard output stays empty, so redirecting the
    // output does not hide the question.
    EXPECT_NE(std::string::npos, piped.err.find("Are you sure you want to continue? [Y/N]")) << piped.err;
    EXPECT_EQ("", piped.out);

    const std::string question = "Are you sure you want to continue? [Y/N]";
    const std::string unclear = "Please respond with either 'Y' or 'N'";
    const struct {
        std::vector<std::string> args;
        // Pairs of the text to wait for and the reply to it, used in order. An unclear reply is
        // followed by a different prompt, which is why the second and third pairs wait for other
        // words.
        std::vector<std::pair<std::string, std::string>> answers;
        int exitCode;
        // An empty text is found in any output, so for the row with a plain "n" this check says
        // nothing and the exit code and the last column decide.
        std::string shows;  // the console shows it (lines flattened)
        bool upgraded;
    } console[] = {
        {{"upgrademainline", "Main"}, {{question, "y\n"}}, 0, "Upgrade of Main complete.", true},
        {{"uml", "Main", "-i"}, {{question, " YES \n"}}, 0,
         "This will upgrade the \"Main\" mainline branch to the current Tavrin MOX format.", true},
        {{"uml", "Main"}, {{question, "n\n"}}, 0, "", false},
        {{"uml", "Main"}, {{question, "maybe\n"}, {unclear, "no\n"}}, 0, unclear, false},
        {{"uml", "Main"}, {{question, "a\n"}, {unclear, "b\n"}, {unclear, "c\n"}}, 1, "Invalid input.",
         false},
        {{"uml", ".", "-eServerDatabase"}, {{question, "y\n"}}, 0, "Upgrade of ServerDatabase complete.", true},
        {{"uml", ".", "-eNope"}, {{question, "y\n"}}, 1, "RDBMS connection not found.", false},
    };
    // The table shows the rules for answers: " YES " counts as yes despite blanks and capitals,
    // "maybe" leads to a second prompt, and three unclear replies end the command with exit code
    // 1. A plain "n" or "no" ends it with 0 and without an upgrade.
    for (const auto& row : console) {
        SCOPED_TRACE(row.args[1] + " " + row.answers.front().second);
        std::vector<std::string> args = row.args;
        args.push_back("-z127.0.0.1:" + std::to_string(server.port()));
        args.push_back("-yann:pw");
        auto r = tmoxtest::RunOnTerminal(args, row.answers);
        EXPECT_EQ(row.exitCode, r.exitCode) << r.out;
        EXPECT_NE(std::string::npos, Flat(r.out).find(Flat(row.shows))) << r.out;
        // "complete." closes the success message for a mainline and for a connection alike, so its
        // presence must agree with the last column in both directions.
        EXPECT_EQ(row.upgraded, r.out.find("complete.") != std::string::npos) << r.out;
    }

    const struct {
        std::vector<std::string> args;
        std::string err;  // flattened standard error begins with it
    } refused[] = {
        {{"uml", "."}, "The ConnectionName option [-e] is required when specifying \".\" as the MainlineBranch name. "},
        {{"uml", "StateConflictM"},
         "The mainline selected for upgrade has conflicting states with the server. Use the Tavrin MOX Client to "
         "upgrade this mainline and resolve those conflicts. "},
        {{"uml", "WorkflowConflictM"}, "The mainline selected for upgrade has conflicting workflows with the server."},
        {{"uml", "FieldConflictM"}, "The mainline selected for upgrade has conflicting custom fields with the server."},
        {{"uml", "Nope"}, "Mainline not found."},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.args[1]);
        // A "y" is supplied although these runs should be refused, so a question asked by mistake
        // would go on to an upgrade and show up as a wrong exit code or output.
        auto r = run(row.args, "y\n");
        EXPECT_EQ(1, r.exitCode) << r.err;
        EXPECT_EQ("", r.out);
        // Some expected texts end in a blank. After flattening, that blank also matches the line
        // break behind the sentence, so the message must go on or end its line there.
        EXPECT_EQ(0u, Flat(r.err).find(Flat(row.err))) << r.err;
    }
}

}  // namespace

// A branch made by a user who is not the server's first one is listed as
// that user's, not the first user's; without -w it is listed to its owner
// alone.
TEST(BranchLifeOwnerTest, AWorkspaceBranchIsItsMakersWhoeverLoggedOnFirst) {
    tmoxtest::TempHome home;
    tmoxtest::DevServer server;
    // alice comes first on purpose. If the server credited new branches to its first user, the
    // listing for ann below would name the wrong owner.
    ASSERT_TRUE(server.Start({"--user", "alice:a", "--user", "ann:pw", "--line", "mainline Main"})) << server.error();
    const std::string at = "-z127.0.0.1:" + std::to_string(server.port());
    const tmoxtest::ProgramResult made =
        tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"mkbranch", "Dev", "Main", "-c-", at, "-yann:pw"});
    // Fatal, since the listings below have nothing to show about ownership when the branch was not
    // made.
    ASSERT_EQ(0, made.exitCode) << made.err;
    const struct {
        const char* user;
        std::vector<std::string> options;
        const char* out;
    } rows[] = {
        {"-yann:pw", {"-w"}, "Main (mainline)\nDev (workspace : ann)\n\n"},
        {"-yann:pw", {}, "Main (mainline)\nDev (workspace)\n\n"},
        {"-yalice:a", {}, "Main (mainline)\n\n"},
    };
    for (const auto& row : rows) {
        // The login differs from row to row, so the command line is put together here, with the
        // row's options added at the end.
        std::vector<std::string> list{"lsbranch", "-pMain", at, row.user};
        list.insert(list.end(), row.options.begin(), row.options.end());
        const tmoxtest::ProgramResult listed = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), list);
        EXPECT_EQ(0, listed.exitCode) << row.user << ": " << listed.err;
        // The complete output is compared, with the additional line end already written into the
        // table. For alice this means that the branch must be missing altogether and not just
        // appear without its owner.
        EXPECT_EQ(row.out, listed.out) << row.user;
    }
}
