// tmox promote, rebase, promotefile, rebasefile and duplicatechanges: their
// option grammar, and end to end against the development server, whose
// branches hold their own file versions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "cli/CMOXCLICommandFactory.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestDuplicateChanges.h"
#include "protocol/CMOXRequestExternalIssues.h"
#include "protocol/CMOXRequestLabel.h"
#include "protocol/CMOXRequestPromoteBranch.h"
#include "protocol/CMOXRequestProperty.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Has;

// One row of the result table.
std::string Row(const std::string& path, const std::string& action, const std::string& reason) {
    // The path stands on a line of its own; the line below it has 20 blanks, the action padded to
    // 30 characters, then the reason, which matches the columns of kHeader. "User action required"
    // is 20 characters long and gets 10 blanks. An action may have at most 30 characters: the
    // subtraction is unsigned, so a longer one would ask for a huge string and throw.
    return path + "\n" + std::string(20, ' ') + action + std::string(30 - action.size(), ' ') + reason + "\n";
}

const char* const kHeader = "File                Action                        Reason\n";

// Changes the current folder of the whole test process for as long as the object lives, then goes
// back. Declare it after the folder it enters: locals are destroyed in reverse order, so the
// process leaves the folder before that folder's own object goes away.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string& path) {
        char buffer[PATH_MAX];
        // If getcwd fails, m_old stays empty and the destructor makes no attempt to return.
        if (getcwd(buffer, sizeof buffer)) m_old = buffer;
        // A constructor cannot report failure through ASSERT, so the result is kept for the caller
        // to test with ok(). Without that check a failed chdir would let the test run in the old
        // folder.
        m_ok = chdir(path.c_str()) == 0;
    }
    ~ScopedCwd() {
        // ADD_FAILURE records the failure without returning or throwing, which suits a destructor.
        // The test is then marked as failed, since later tests would start in the wrong folder.
        if (!m_old.empty() && chdir(m_old.c_str()) != 0) ADD_FAILURE() << "cannot return to " << m_old;
    }
    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

// The program prints each text followed by one more line end; the results
// hold the texts as the command wrote them.
tmoxtest::ProgramResult Tmox(std::vector<std::string> args, const std::string& input = "") {
    tmoxtest::ProgramResult r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, input);
    // One line end at most is taken from each stream: "x\n\n" becomes "x\n", and an empty stream
    // stays empty. This is why the expected texts below still end in a line end of their own.
    for (std::string* text : {&r.out, &r.err})
        if (!text->empty() && text->back() == '\n') text->pop_back();
    return r;
}

}  // namespace

// No server is started here and no -z option is passed, so the refusals have to come from reading
// the command line. The cases cover missing and surplus parameters, options that exclude each
// other, options that need another one, and the short aliases pf, rf and dc.
TEST(PromoteParse, RefusedCommandLinesSayWhyBeforeAnythingIsSent) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        const char* message;
        const char* syntax;  // null: no syntax text follows
    } rows[] = {
        {{"promote"}, "promote error: At least 1 input parameter expected for this command.\n", "tmox promote ChildBranch"},
        {{"promote", "-x1"}, "promote error: The first input parameter must be a branch name.\n", "tmox promote"},
        {{"promote", "A", "B"}, "promote error: Too many branches.\n", "tmox promote"},
        {{"promote", "A", "-lL", "-t2020010112:00:00"},
         "Not allowed to specify more than one of -a,-b,-l and -t options.\n", "tmox promote"},
        {{"promote", "A", "-lL", "-lM"}, "Not allowed to specify more than one of -a,-b,-l and -t options.\n",
         "tmox promote"},
        {{"rebase", "A", "-a1", "-bSnap"}, "rebase error: Not allowed to specify more than one of -a, -b, -l and -t options.\n",
         "tmox rebase ChildBranch"},
        {{"promote", "A", "-qConn"}, "-d, -e, -o, or -x option expected when using -i or -q option.\n", "tmox promote"},
        {{"promote", "A", "-eX-1", "-d5"}, "-q option expected when using -e option.\n", "tmox promote"},
        {{"promote", "A", "-i+", "-d5"}, "Single sign-on not valid for Pelcor ALM username option.\n", "tmox promote"},
        {{"rebase", "A", "-uUp"}, "rebase error: The entered -u option is not supported.\n", "tmox rebase"},
        {{"rebasefile", "a.txt", "-UUp"}, "rebase file error: The entered -U option is not supported.\n",
         "tmox rebasefile Item1"},
        {{"pf", "-r"}, "promotefile error: The first input parameter must be a file or repository name.\n",
         "Shortcut command: pf"},
        {{"pf", "a.txt", "-a1", "-a2"}, "Not allowed to specify more than one of -a,-n,-l and -t options.\n",
         "tmox promotefile"},
        {{"rf", "a.txt", "-lL", "-nSnap"}, "Not allowed to specify more than one of -a, -n, -l and -t options.\n",
         "Shortcut command: rf"},
        {{"dc"}, "duplicate changes error: At least 2 input parameters expected for this command.\n",
         "Shortcut command: dc"},
        {{"duplicatechanges", "-f"}, "duplicate changes error: The first input parameter must be a branch name.\n",
         "tmox duplicatechanges"},
        {{"dc", "A", "B", "-fMain/a.txt", "-sLabel:L"}, "Not allowed to specify more than one of -f and -s options.\n",
         "tmox duplicatechanges"},
        {{"dc", "A", "B", "-pMain"}, "duplicate changes error: You must specify one of the -f or -s options.\n", nullptr},
        {{"dc", "A", "B", "-sLabel:L", "-v1:2"}, "the -v option can only be used with the -f option\n", nullptr},
        {{"dc", "A", "B", "-f"}, "file name with path\n expected.\n", "tmox duplicatechanges"},
    };
    for (const Row& row : rows) {
        auto r = Tmox(row.args);
        EXPECT_EQ(1, r.exitCode) << row.args[0];
        // The message is searched for rather than compared whole, because for most rows the syntax
        // text follows it on the same stream.
        EXPECT_TRUE(Has(r.err, row.message)) << r.err;
        // Checked in both directions: a row with a null syntax fails if a syntax text does appear.
        // The search for the row's own syntax line below has to stay behind the null test.
        EXPECT_EQ(row.syntax != nullptr, Has(r.err, "\nSyntax:\n")) << r.err;
        if (row.syntax) {
            EXPECT_TRUE(Has(r.err, row.syntax)) << r.err;
        }
        EXPECT_EQ("", r.out);
    }
}

TEST(PromoteParse, HelpNamesThePurposeWithTheUserOptionFilledIn) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        const char* purpose;
    } rows[] = {
        {{"promote", "-h"}, "Update a parent branch with changes in a child branch."},
        {{"rebase", "-H"}, "Update a child branch with changes in a parent branch."},
        {{"promotefile", "-h"}, "Update files or a repository in an ancestor branch with changes in\na child branch."},
        {{"rf", "a.txt", "-h"}, "Update files or a repository in child branch with changes in a parent branch."},
        {{"dc", "-h"}, "Duplicate changes made to file(s) from one branch to another. "},
    };
    for (const Row& row : rows) {
        auto r = Tmox(row.args);
        // Asking for help ends with exit code 1, like a refusal, but the text goes to standard
        // output instead of standard error.
        EXPECT_EQ(1, r.exitCode);
        EXPECT_TRUE(Has(r.out, row.purpose)) << r.out;
        EXPECT_TRUE(Has(r.out, "[-y[Username:Password|+|=]]")) << r.out;
        // USEROPTION must not reach the user: the help has to show the full -y form checked above
        // in its place.
        EXPECT_FALSE(Has(r.out, "USEROPTION")) << r.out;
    }
    // The file commands explain their options in letter order, -y and -z last.
    for (const char* command : {"promotefile", "rebasefile"}) {
        SCOPED_TRACE(command);
        auto r = Tmox({command, "-h"});
        std::string letters;
        // Collects the letter of each line that starts with a dash, one character and a colon: for
        // "\n-a:" the letter is at at + 2 and the colon at at + 3. Lines such as "-y[..." have no
        // colon there and are passed over. The size test keeps the index inside the text when a
        // match lies at its very end.
        for (size_t at = r.out.find("\n-"); at != std::string::npos; at = r.out.find("\n-", at + 1))
            if (at + 3 < r.out.size() && r.out[at + 3] == ':') letters += r.out[at + 2];
        std::string sorted = letters;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, letters) << r.out;
        // The sorted copy proves the order; this comparison proves the set. A letter explained
        // twice would survive the sort and fail here. The two lists differ in u, which promotefile
        // has and rebasefile does not, in line with the refused -U of rebasefile above.
        EXPECT_EQ(std::string(command) == "promotefile" ? "abcdehiklmnopqrstuvxyz" : "abcdehiklmnopqrstvxyz",
                  letters);
    }
}

// Works on the command objects inside the test process instead of running the program: the factory
// makes a command from its name, Parse reads a word list, and the length check is then called
// directly with two limits.
TEST(PromoteParse, CommentLengthIsCheckedInBytes) {
    tmoxtest::TempHome home;
    for (const char* name : {"promote", "rebase", "promotefile", "rebasefile", "duplicatechanges"}) {
        std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString(name)));
        ASSERT_NE(nullptr, command.get()) << name;
        CZQStringList list;
        const std::string n = name;
        // The list has the shape of a program's arguments: program name, command name, then the
        // parameters. The comment option starts at index 2 and is moved by the swap below.
        std::vector<std::string> words = {"tmox", n, "-ccabc"};
        if (n == "promote" || n == "rebase") words.push_back("Dev");
        if (n == "promotefile" || n == "rebasefile") words.insert(words.end(), {"a.txt", "-bDev"});
        if (n == "duplicatechanges") words.insert(words.end(), {"Dev", "Main", "-fMain/a.txt"});
        // For promote this turns "tmox promote -ccabc Dev" into "tmox promote Dev -ccabc". It
        // needs a fourth word, so a command name added to the loop must also get its parameters in
        // one of the branches above, or words[3] is out of range.
        std::swap(words[2], words[3]);  // the first argument is not an option
        for (const std::string& word : words) list.AddStringToList(CZQString(word.c_str()));
        // The length checks need a command that has parsed its comment, so a failed Parse ends the
        // test here and shows the command's own message.
        ASSERT_TRUE(command->Parse(list)) << name << ": " << command->GetMessage().GetSafeStringPtr();
        // The text abc after -cc is three bytes long: a required length of 3 is just met, one of
        // 10 is not.
        EXPECT_TRUE(command->VerifyCommentMeetsRequiredLength(3)) << name;
        EXPECT_FALSE(command->VerifyCommentMeetsRequiredLength(10)) << name;
        // The message is left by the failing check with 10, so that call has to be the last one
        // before GetMessage is read.
        EXPECT_STREQ("      You must specify a comment of character length 10 or more",
                     command->GetMessage().GetSafeStringPtr());
    }
}

// Runs the commands against a server seeded with three levels of branches: the mainline Main, Dev
// below it and Feat below Dev. Dev holds its own a.txt, new.txt and sub/c.txt, Feat its own b.txt,
// and these differences are what the tests promote, rebase or duplicate. A test calls Start first,
// since Run takes the port from the running server. GoogleTest builds a new fixture for each test,
// so no changes carry over from one to the next.
class PromoteTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> extra = {}) {
        // The doubled backslash passes a backslash and an n to the server, which turns them into a
        // line end: the seed "one\\n" is read back as "one" and a real line end by MainlineFile.
        // Changing a seeded text or file here changes the tables and wire bytes expected in
        // several tests.
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--line", "mainline Main MID-7",
                                         "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "file Main/b.txt text 1 1000 bee\\n",
                                         "--line", "file Main/sub/c.txt text 1 1000 sea\\n",
                                         "--line", "branch Dev Main",
                                         "--line", "childbranch Feat Dev",
                                         "--line", "branchfile Dev Main/a.txt one\\nDEV\\n",
                                         "--line", "branchfile Dev Main/new.txt brand new\\n",
                                         "--line", "branchfile Dev Main/sub/c.txt sea\\nDEV\\n",
                                         "--line", "branchfile Feat Main/b.txt feat\\n",
                                         "--line", "workdir ann Dev Main " + m_work.path()};
        // A test's own lines go after the common ones, so they can build on the files and branches
        // named above, such as a second version of Main/b.txt or a label on Main/a.txt.
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    tmoxtest::ProgramResult Run(std::vector<std::string> args, const std::string& input = "") {
        // The server and login go at the end, because the commands want their first parameter to
        // be a name and refuse an option in that place.
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return Tmox(args, input);
    }
    // The mainline's latest bytes of a file (a name in the repository Main,
    // or repository/name below it).
    std::string MainlineFile(const std::string& path) {
        tmoxtest::TempDir target;
        // Splits at the last slash: "sub/c.txt" is read as c.txt in the repository Main/sub, and
        // "a.txt", with no slash, as a.txt in Main.
        const size_t slash = path.rfind('/');
        const std::string repository = slash == std::string::npos ? "Main" : "Main/" + path.substr(0, slash);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // The file is fetched into a temporary folder of its own with -d, so looking at the
        // mainline leaves the user's working folder as it is.
        auto r = Run({"get", name, "-p" + repository, "-bMain", "-f", "-d" + target.path()});
        // EXPECT and not ASSERT: a fatal assertion returns without a value and so cannot be used
        // in a function that returns a string.
        EXPECT_EQ(0, r.exitCode) << r.err << r.out;
        return tmoxtest::TempDir::read(target.file(name));
    }
    // Members are destroyed in reverse order: the server first, then the working folder it was
    // told about, and the home folder last.
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

// One story told in steps, each resting on the state the last one left: preview, one file, the
// rest of the branch, nothing left, and then a change that climbs two levels. Moving or removing a
// step changes the tables expected after it.
TEST_F(PromoteTest, PromoteCarriesTheChangedFilesOfABranchToItsParent) {
    Start();
    // A preview asks no comment and changes nothing.
    auto r = Run({"promote", "Dev", "-pMain", "-v"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    // The rows come in the order of their paths, sub-repositories included. Feat's b.txt is
    // missing because it has not reached Dev yet.
    EXPECT_EQ(std::string(kHeader) + Row("Main/a.txt", "Will promote", "Modified file") +
                  Row("Main/new.txt", "Will promote", "New file") +
                  Row("Main/sub/c.txt", "Will promote", "Modified file"),
              r.out);
    EXPECT_FALSE(Has(r.err, "Comment for promote")) << r.err;
    // The mainline still has the seeded text, which shows that "Will promote" was an announcement
    // and not an action.
    EXPECT_EQ("one\n", MainlineFile("a.txt"));

    // One file, by the alias, with the comment given.
    r = Run({"pf", "a.txt", "-bDev", "-pMain", "-ccfix"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ(std::string(kHeader) + Row("Main/a.txt", "Promoted", "Modified file"), r.out);
    EXPECT_EQ("one\nDEV\n", MainlineFile("a.txt"));

    // The rest of the branch; the comment is read from standard input.
    r = Run({"promote", "Dev", "-pMain"}, "all of it\n");
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    // The question goes to standard error, so the table on standard output can be compared whole.
    EXPECT_TRUE(Has(r.err, "Comment for promote: ")) << r.err;
    // a.txt is no longer listed: the single-file promote before this brought the mainline level
    // with Dev.
    EXPECT_EQ(std::string(kHeader) + Row("Main/new.txt", "Promoted", "New file") +
                  Row("Main/sub/c.txt", "Promoted", "Modified file"),
              r.out);
    EXPECT_EQ("brand new\n", MainlineFile("new.txt"));
    EXPECT_EQ("sea\nDEV\n", MainlineFile("sub/c.txt"));

    // Nothing is left to promote.
    r = Run({"promote", "Dev", "-pMain", "-c-"});
    // Finding nothing to promote counts as success, unlike duplicatechanges, which ends with 1
    // when it finds nothing. The option -c- is there because no input is supplied for a comment
    // question.
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("promote message: no results found.\n", r.out);
    r = Run({"pf", "/", "-bDev", "-pMain", "-r", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("promote file message: no results found.\n", r.out);

    // A change of Feat goes to its parent Dev first, then on to the mainline.
    r = Run({"promote", "Feat", "-pMain", "-ccup"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ(std::string(kHeader) + Row("Main/b.txt", "Promoted", "Modified file"), r.out);
    // The first promote stops at Dev, the parent of Feat, so the mainline still reads "bee". It
    // takes the second promote, from Dev, for "feat" to arrive.
    EXPECT_EQ("bee\n", MainlineFile("b.txt"));
    r = Run({"promote", "Dev", "-pMain", "-ccup"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ(std::string(kHeader) + Row("Main/b.txt", "Promoted", "Modified file"), r.out);
    EXPECT_EQ("feat\n", MainlineFile("b.txt"));
}

// What promote, rebase, their file forms and duplicatechanges send, byte
// for byte: previews and runs, the label the changes come from, and the
// file a duplication starts from.
TEST_F(PromoteTest, RequestsOnTheWire) {
    // The record has to exist before the server starts, since its ServerArgs are part of the
    // server's command line and the requests are read back through it afterwards.
    const tmoxtest::RequestRecord record;
    std::vector<std::string> extra = record.ServerArgs();
    extra.insert(extra.end(), {"--line", "label Rel Main/a.txt 1"});
    Start(extra);
    // Order matters twice here: All is compared as a list, so requests of one kind must come in
    // the order of these runs, and the runs change the server's files. The results of Run are
    // dropped; a run that went wrong shows up as a missing or different request below.
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"promote", "Dev", "-pMain", "-v"},
             {"pf", "a.txt", "-bDev", "-pMain", "-ccfix"},
             {"promote", "Dev", "-pMain", "-c-"},
             {"rebase", "Feat", "-pMain", "-v"},
             {"rebasefile", "a.txt", "-bDev", "-pMain", "-cc3"},
             {"dc", "Main", "Dev", "-pMain", "-sLabel:Rel", "-r"},
             {"dc", "Main", "Dev", "-pMain", "-sLabel:Rel", "-cccopy"},
             {"dc", "Feat", "Main", "-pMain", "-fMain/a.txt", "-cc2"},
         })
        Run(run);
    // Two entries for the two promote runs: the preview sends a request just as the real run does.
    // The single-file run between them is recorded under its own request type.
    const std::vector<std::string> sentPromoteBranch = {
        "0300000044657600000000040000004d61696e0000000000000000ffffffff0101000000000000000000000000000000"
        "00000000000000",
        "0300000044657600000000040000004d61696e0000000000000000ffffffff0001000000000000000000000000000000"
        "00000000000000",
    };
    EXPECT_EQ(sentPromoteBranch, record.All(CMOXRequestPromoteBranch::kType));
    const std::vector<std::string> sentPromoteFile = {
        "010000000a0000004d61696e2f612e74787403000000446576000000000300000066697800000000ffffffff00010000"
        "00000000000000000000000000000000000000000000",
    };
    EXPECT_EQ(sentPromoteFile, record.All(CMOXRequestPromoteFile::kType));
    const std::vector<std::string> sentRebaseBranch = {
        "040000004665617400000000000000000000000000040000004d61696e000000000000000001010000000000ffffffff"
        "00000000",
    };
    EXPECT_EQ(sentRebaseBranch, record.All(CMOXRequestRebaseBranch::kType));
    const std::vector<std::string> sentRebaseFile = {
        "010000000a0000004d61696e2f612e747874030000004465760100000033000000000000000000000000000000000000"
        "0000000001000000ffffffff00000000",
    };
    EXPECT_EQ(sentRebaseFile, record.All(CMOXRequestRebaseFile::kType));
    // Two entries for the two runs with -sLabel. The run with -f adds none, here or in the list of
    // changes below.
    const std::vector<std::string> sentGetEnhancedLabelList = {
        "040000004d61696effffffff040000004d61696e00000000",
        "040000004d61696effffffff040000004d61696e00000000",
    };
    EXPECT_EQ(sentGetEnhancedLabelList, record.All(CMOXRequestGetEnhancedLabelList::kType));
    const std::vector<std::string> sentGetDuplicateChangesList = {
        "040000004d61696e040000004d61696e00000000020001000000",
        "040000004d61696e040000004d61696e00000000020001000000",
    };
    EXPECT_EQ(sentGetDuplicateChangesList, record.All(CMOXRequestGetDuplicateChangesList::kType));
    // All three duplication runs end in this request, the preview included: two for the label and
    // one for the single file.
    const std::vector<std::string> sentDoDuplicateChanges = {
        "0101000000040000004d61696e040000004d61696e650000000a0000004d61696e2f612e747874000000000100000000"
        "0000040000004d61696e040000004d61696e030000004465760000000000000000ffffffff0101",
        "0101000000040000004d61696e040000004d61696e650000000a0000004d61696e2f612e747874000000000100000000"
        "0000040000004d61696e040000004d61696e0300000044657604000000636f707900000000ffffffff0001",
        "0101000000040000004d61696e0400000046656174ffffffff0a0000004d61696e2f612e747874000000000000000000"
        "0000040000004d61696e0400000046656174040000004d61696e010000003200000000ffffffff0001",
    };
    EXPECT_EQ(sentDoDuplicateChanges, record.All(CMOXRequestDoDuplicateChanges::kType));
    // A single request of this type over all eight runs, so a command that began to ask for
    // properties as well would fail here.
    const std::vector<std::string> sentProperty = {
        "040000004d61696e040000004665617405000000612e7478740000000000000000000000000001000000000100000001"
        "0000000100000000010101010100010101010000000100000001",
    };
    EXPECT_EQ(sentProperty, record.All(CMOXRequestProperty::kType));
}

TEST_F(PromoteTest, RebaseBringsTheParentsNewVersionsIntoTheBranch) {
    // The second version of Main/b.txt sets up the conflict with Feat's own b.txt. Feat's own
    // a.txt is for the later part, where it is duplicated into the mainline.
    Start({"--line", "file Main/b.txt text 2 2000 bee\\nMAIN\\n", "--line", "branchfile Feat Main/a.txt feat-a\\n"});
    // Feat changed b.txt while its ancestors moved on: a conflict, told
    // apart by whether the server may merge.
    auto r = Run({"rebase", "Feat", "-pMain", "-v"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ(std::string(kHeader) + Row("Main/b.txt", "User action required", "Auto-merge conflict"), r.out);
    // Promoting to a farther ancestor meets the same conflict.
    r = Run({"pf", "b.txt", "-bFeat", "-uMain", "-pMain", "-cc0"});
    // Nothing was promoted: the run fails and says what to do next.
    ASSERT_EQ(1, r.exitCode) << r.err << r.out;
    EXPECT_EQ(std::string(kHeader) + Row("Main/b.txt", "User action required", "Auto-merge conflict"), r.out);
    EXPECT_NE(std::string::npos, r.err.find("promote file error: Files that need user action were not promoted.")) << r.err;

    // Dev promotes a.txt; then Feat's own a.txt reaches the mainline by
    // duplication, and Dev's a.txt, unchanged since, is behind.
    ASSERT_EQ(0, Run({"pf", "a.txt", "-bDev", "-pMain", "-cc1"}).exitCode);
    r = Run({"dc", "Feat", "Main", "-pMain", "-fMain/a.txt", "-cc2"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ(std::string(kHeader) + Row("Main/a.txt", "Duplicated Changes", "Modified file"), r.out);
    // The duplicated text replaces the one Dev had promoted: nothing of "DEV" is left in the
    // mainline.
    EXPECT_EQ("feat-a\n", MainlineFile("a.txt"));

    r = Run({"rebase", "Dev", "-pMain", "-v"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ(std::string(kHeader) + Row("Main/a.txt", "Will rebase", "Modified file"), r.out);
    r = Run({"rebasefile", "a.txt", "-bDev", "-pMain", "-cc3"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ(std::string(kHeader) + Row("Main/a.txt", "Rebased", "Modified file"), r.out);
    r = Run({"rebase", "Dev", "-pMain", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("rebase message: no results found.\n", r.out);
    // For duplicatechanges -r is the preview. After the rebase Dev and Main hold the same a.txt,
    // so the row says that nothing will be copied, and the run still succeeds.
    r = Run({"dc", "Dev", "Main", "-pMain", "-fMain/a.txt", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ(std::string(kHeader) + Row("Main/a.txt", "Will not duplicate changes", "Files are identical."), r.out);

    // Feat's a.txt now equals what its parent has.
    r = Run({"rebase", "Feat", "-pMain", "-v", "-s"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    // Feat and Dev both have "feat-a" by now: Feat from its seed, Dev through duplication into
    // Main and the rebase. With -s, b.txt gives the reason "Modified requiring merge", where the
    // first preview, without -s, gave "Auto-merge conflict".
    EXPECT_EQ(std::string(kHeader) + Row("Main/a.txt", "None", "Files are identical.") +
                  Row("Main/b.txt", "User action required", "Modified requiring merge"),
              r.out);
}

// A label names its versions in the branch the changes come from: the
// mainline's label copies Main's a.txt into Dev, previewed first; from Dev,
// which labels none of its own versions, there is nothing to copy.
TEST_F(PromoteTest, DuplicateChangesOfALabel) {
    Start({"--line", "label Rel Main/a.txt 1"});
    // The struct has no name because the table calls the helper Row: a local type of that name
    // would hide the function. The rows run in order on one server, so the preview must stay
    // before the run that makes the copy.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string out;
    } rows[] = {
        {{"dc", "Main", "Dev", "-pMain", "-sLabel:Rel", "-r"}, 0,
         std::string(kHeader) + Row("Main/a.txt", "Will Duplicate Changes", "Modified file")},
        {{"dc", "Main", "Dev", "-pMain", "-sLabel:Rel", "-cccopy"}, 0,
         std::string(kHeader) + Row("Main/a.txt", "Duplicated Changes", "Modified file")},
        {{"dc", "Dev", "Main", "-pMain", "-sLabel:Rel", "-c-"}, 1, "duplicate message: no results found.\n"},
    };
    for (const auto& row : rows) {
        auto r = Run(row.args);
        // The third row expects 1: a duplication that finds nothing fails, although its message is
        // on standard output like a result.
        EXPECT_EQ(row.exitCode, r.exitCode) << r.err << r.out;
        EXPECT_EQ(row.out, r.out) << r.err;
    }
    tmoxtest::TempDir target;
    ASSERT_EQ(0, Run({"get", "a.txt", "-pMain", "-bDev", "-f", "-d" + target.path()}).exitCode);
    // The label names version 1 of the mainline's file, so Dev's "one" and "DEV" has become plain
    // "one".
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(target.file("a.txt")));
}

TEST_F(PromoteTest, FailuresOfTheServerAndOfTheWorkingDirectory) {
    // Sets up two obstacles in the destination: bob holds a.txt of Main exclusively, and b.txt is
    // removed from Main while Dev gets a version of its own.
    Start({"--line", "checkout bob Main Main/a.txt exclusive /tmp/bob", "--line", "remove Main/b.txt", "--line",
           "branchfile Dev Main/b.txt back\\n"});
    // Files checked out or removed in the destination are not promoted.
    auto preview = Run({"promote", "Dev", "-pMain", "-v"});
    ASSERT_EQ(0, preview.exitCode) << preview.err;
    // Refused files get a row with their reason and do not stop the others, and the preview still
    // ends with 0.
    EXPECT_EQ(std::string(kHeader) + Row("Main/a.txt", "Will not promote", "File checked out") +
                  Row("Main/b.txt", "Will not promote", "Removed file conflict") +
                  Row("Main/new.txt", "Will promote", "New file") +
                  Row("Main/sub/c.txt", "Will promote", "Modified file"),
              preview.out);
    // From here to the end of the test this type hides the helper function Row, so tables built
    // with the helper have to be compared above this line.
    struct Row {
        std::vector<std::string> args;
        const char* err;
    } rows[] = {
        {{"promote", "Dev", "-pNowhere", "-v"}, "Nowhere - Repository not found: Nowhere"},
        {{"promote", "Feat", "-uNope", "-pMain", "-v"}, "Nope is not an ancestor of Feat."},
        {{"promote", "Main", "-pMain", "-v"}, "A mainline has no parent branch to promote to."},
        {{"rebase", "Ghost", "-pMain", "-v"}, "Branch not found: Ghost"},
        {{"dc", "Dev", "-pMain", "-fMain/a.txt", "-c-"}, "You must specify a destination branch.\n"},
        {{"dc", "Dev", "Main", "-pMain", "-fMain/zz.txt", "-c-"}, "Main - Repository not found: Main/zz.txt"},
        {{"dc", "Dev", "Main", "-pMain", "-sLabel:Missing", "-c-"}, "Label not found."},
        {{"dc", "Dev", "Main", "-pMain", "-sChangelistID:7", "-c-"}, "Changelist 7 not found."},
    };
    for (const Row& row : rows) {
        auto r = Run(row.args);
        EXPECT_EQ(1, r.exitCode) << row.err;
        EXPECT_TRUE(Has(r.err, row.err)) << r.err;
        // The messages in this table come without the command's own "promote error: " kind of
        // prefix, unlike the two checked further down, which the command gives when it cannot work
        // out a name.
        EXPECT_FALSE(Has(r.err, " error: ")) << r.err;
    }
    // Outside a working directory the branch and repository must be given.
    tmoxtest::TempDir elsewhere;
    // Declared after elsewhere, so the process has left the folder by the time elsewhere is
    // destroyed.
    ScopedCwd cwd(elsewhere.path());
    ASSERT_TRUE(cwd.ok());
    auto r = Run({"promote", "Dev", "-v"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("promote error: Cannot get the repository name.\n", r.err);
    // "@" stands for the branch of the current folder. The repository is given with -p this time,
    // so the branch is the one name that cannot be found.
    r = Run({"rebase", "@", "-pMain", "-v"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("rebase error: Cannot get the child branch name.\n", r.err);
}

TEST_F(PromoteTest, TheWorkingDirectoryNamesTheBranchAndRepository) {
    Start();
    CMOXClientHiddenFile metadata(CZQString(m_work.path().c_str()));
    // Writes the folder's metadata directly instead of fetching files first. Its branch and
    // repository match the seeded working folder of ann, and MID-7 is the id the mainline was
    // seeded with. It has to exist before the commands below run, since they take their names from
    // it.
    ASSERT_TRUE(metadata.CreateHiddenFile(CZQString("Dev"), CZQString("Main"), CZQString("MID-7"), 100));
    ScopedCwd cwd(m_work.path());
    ASSERT_TRUE(cwd.ok());
    auto r = Run({"promote", "@", "-v"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    // "@" resolves to Dev and the missing -p to Main. One row is enough to show that both names
    // were found.
    EXPECT_TRUE(Has(r.out, Row("Main/new.txt", "Will promote", "New file"))) << r.out;
    // -p narrows the branch's repository; the branch still comes from here.
    r = Run({"promote", "@", "-pMain/sub", "-v"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ(std::string(kHeader) + Row("Main/sub/c.txt", "Will promote", "Modified file"), r.out);
    // The file commands check that this is the user's working directory.
    r = Run({"promotefile", "sub", "-r", "-ccsub"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ(std::string(kHeader) + Row("Main/sub/c.txt", "Promoted", "Modified file"), r.out);
    r = Run({"rebasefile", "a.txt", "-bFeat", "-v"});
    EXPECT_EQ(1, r.exitCode);
    // The server knows this folder as ann's working folder for Dev alone, so naming Feat with -b
    // is refused, even for a preview.
    EXPECT_TRUE(Has(r.err, "Current directory is not defined as the working directory for Feat::Main")) << r.err;
}

TEST_F(PromoteTest, PromotedFilesAreAttachedToIssueTrackerItems) {
    Start();
    // Two issue numbers separated by a colon, the connection, and the tracker login as user and
    // password. Both runs get the same words, so their different outcomes come from -v alone.
    const std::vector<std::string> tracker = {"-d1:2", "-qMain Tracker", "-iann.tracker:t-ann"};
    // A preview stops at the locked issue 2 and prints no table.
    std::vector<std::string> args = {"promote", "Dev", "-pMain", "-v"};
    args.insert(args.end(), tracker.begin(), tracker.end());
    auto r = Run(args);
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Issue is currently locked.")) << r.err;
    EXPECT_EQ("", r.out);
    // The real run promotes, attaches to issue 1 and warns about issue 2.
    args = {"promote", "Dev", "-pMain", "-ccbugs"};
    args.insert(args.end(), tracker.begin(), tracker.end());
    r = Run(args);
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_TRUE(Has(r.out, std::string(kHeader) + Row("Main/a.txt", "Promoted", "Modified file"))) << r.out;
    EXPECT_TRUE(Has(r.out, Row("Main/sub/c.txt", "Promoted", "Modified file"))) << r.out;
    // The promote cannot be undone by a failed attachment, so the run succeeds. The warning is
    // part of standard output, after the table, and standard error stays empty.
    EXPECT_TRUE(Has(r.out, "\nWarning: Files were promoted, but attach failed because - Issue is currently locked."))
        << r.out;
    EXPECT_EQ("", r.err);
    EXPECT_EQ("one\nDEV\n", MainlineFile("a.txt"));
}

TEST_F(PromoteTest, PromotedFilesAreAttachedToExternalIssues) {
    tmoxtest::RequestRecord record;
    // J-0 is answered with an issue whose id is empty.
    std::vector<std::string> args = record.ServerArgs();
    args.insert(args.end(), {"--line", "externalblank J-0"});
    Start(args);
    const std::vector<std::string> login = {"-qJira Cloud", "-iann.tracker:t"};
    // Puts the command in front and the login behind the words of the case: {"-v", "-eJ-1"}
    // becomes promote Dev -pMain -v -eJ-1 -q... -i..., and Run adds the server after that. The
    // parameter args hides the vector of the same name used to start the server.
    auto promote = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"promote", "Dev", "-pMain"});
        args.insert(args.end(), login.begin(), login.end());
        return Run(args);
    };
    // A preview looks every id up and stops at the first that cannot take
    // the files: unknown (no issue, or one without an id), or closed to
    // attachments. Nothing is promoted or attached.
    const struct {
        const char* ids;
        const char* refusal;
    } refused[] = {{"-eJ-1:J-404", "External issue ID not found.\n"},
                   {"-eJ-1:J-0", "External issue ID not found.\n"},
                   {"-eJ-2:J-1", "Not allowed to attach to external issue ID.\n"}};
    for (const auto& row : refused) {
        auto r = promote({"-v", row.ids});
        EXPECT_EQ(1, r.exitCode) << row.ids;
        EXPECT_TRUE(Has(r.err, row.refusal)) << r.err;
        EXPECT_EQ("", r.out);
    }
    EXPECT_EQ(0u, record.Count(CMOXRequestExternalIssueProcessAttachments::kType));
    EXPECT_EQ("one\n", MainlineFile("a.txt"));
    // Each id was asked for alone, with the given login, on the named
    // connection, and the last preview stopped at J-2: the request's bytes
    // after the login.
    CMOXRequestGetExternalIssueCustomFields lookup;
    ASSERT_TRUE(record.ReadLast(CMOXRequestGetExternalIssueCustomFields::kType, lookup));
    EXPECT_EQ("ann.tracker", std::string(lookup.m_login.m_user.GetSafeStringPtr()));
    const std::string lookupHex = record.Last(CMOXRequestGetExternalIssueCustomFields::kType);
    // Connection "Jira Cloud", details asked, a list of one id, "J-2".
    const std::string tail = "0a0000004a69726120436c6f756401" "0101000000030000004a2d32";
    // Tests that the request ends with tail: the last place it is found must be exactly its own
    // length before the end. Anything the request carried after the id would fail here.
    EXPECT_EQ(lookupHex.size() - tail.size(), lookupHex.rfind(tail)) << lookupHex;
    // A preview of ids that all take attachments passes and sends nothing.
    auto r = promote({"-v", "-eJ-1"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ(std::string(kHeader) + Row("Main/a.txt", "Will promote", "Modified file") +
                  Row("Main/new.txt", "Will promote", "New file") +
                  Row("Main/sub/c.txt", "Will promote", "Modified file"),
              r.out);
    EXPECT_EQ(0u, record.Count(CMOXRequestExternalIssueProcessAttachments::kType));

    // The real run promotes, skips the two refused ids with their texts as
    // the warning after the table, and hands J-1 every promoted file in its
    // new version, with the issue's summary.
    r = promote({"-ccbugs", "-eJ-2:J-1:J-404"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ(std::string(kHeader) + Row("Main/a.txt", "Promoted", "Modified file") +
                  Row("Main/new.txt", "Promoted", "New file") +
                  Row("Main/sub/c.txt", "Promoted", "Modified file") +
                  "\nWarning: Files were promoted, but attach failed because - Not allowed to attach to external "
                  "issue ID.\nExternal issue ID not found.\n",
              r.out);
    EXPECT_EQ("", r.err);
    EXPECT_EQ("one\nDEV\n", MainlineFile("a.txt"));
    ASSERT_EQ(1u, record.Count(CMOXRequestExternalIssueProcessAttachments::kType));
    // The expected request is built by hand from the same classes and compared as bytes, so a
    // field that is left unset or filled differently shows up without a check of its own.
    CMOXRequestExternalIssueProcessAttachments expected;
    expected.m_login.m_user = "ann.tracker";
    expected.m_login.m_password = "t";
    expected.m_branch = "Main";
    auto* attachment = new CMOXExternalIssueAttachment();
    attachment->m_connectionName = "Jira Cloud";
    attachment->m_issueID = "J-1";
    attachment->m_summary = "Login fails";
    const struct {
        const char* repository;
        const char* name;
        uint32_t version;
    } files[] = {{"Main", "a.txt", 2}, {"Main", "new.txt", 1}, {"Main/sub", "c.txt", 2}};
    for (const auto& f : files) {
        auto* file = new CMOXExternalIssueFileAttachment();
        file->m_branch = "Main";
        file->m_repository = f.repository;
        file->m_fileName = f.name;
        file->m_version = f.version;
        attachment->m_files.AddFileAttachmentToList(file);
    }
    expected.m_attachments.Adopt(new CMOXExternalIssueAttachmentList())->AddIssueAttachmentToList(attachment);
    // The request's hex after the login's user name and its scrambled (so
    // each time different) password.
    auto afterLogin = [](const std::string& hex) {
        size_t at = 0;
        for (int field = 0; field < 2 && at + 8 <= hex.size(); ++field) {
            uint32_t length = 0;
            for (int b = 3; b >= 0; --b)
                length = length * 256 + std::stoul(hex.substr(at + 2 * b, 2), nullptr, 16);
            at += 8 + 2 * static_cast<size_t>(length);
        }
        // substr throws when the start lies past the end, so at is capped: a request with a wrong
        // length gives an empty rest and a failed comparison instead of an exception.
        return hex.substr(std::min(at, hex.size()));
    };
    const std::string sent = record.Last(CMOXRequestExternalIssueProcessAttachments::kType);
    // afterLogin drops the user name together with the password, so the name is checked here, as
    // the first field of the request.
    EXPECT_EQ(0u, sent.find(tmoxtest::BytesHex(tmoxtest::Str("ann.tracker")))) << sent;
    EXPECT_EQ(afterLogin(tmoxtest::RequestHex(expected)), afterLogin(sent));
}

// A rebase looks its external ids up the same way: a refused one stops the
// preview; the real run attaches the rebased files in the branch, with the
// logon user's external-issue login when -i gives none.
TEST_F(PromoteTest, RebasedFilesAreAttachedToExternalIssues) {
    tmoxtest::RequestRecord record;
    std::vector<std::string> args = record.ServerArgs();
    args.insert(args.end(), {"--line", "branchfile Feat Main/a.txt feat-a\\n"});
    Start(args);
    // Dev's a.txt goes up, then the mainline's moves on past it.
    ASSERT_EQ(0, Run({"pf", "a.txt", "-bDev", "-pMain", "-cc1"}).exitCode);
    ASSERT_EQ(0, Run({"dc", "Feat", "Main", "-pMain", "-fMain/a.txt", "-cc2"}).exitCode);
    auto r = Run({"rebase", "Dev", "-pMain", "-v", "-eJ-2", "-qJira Cloud", "-iann.tracker:t"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Not allowed to attach to external issue ID.\n")) << r.err;
    // Without -i the logon user's external-issue login looks up and attaches.
    r = Run({"rebase", "Dev", "-pMain", "-c-", "-eJ-1", "-qJira Cloud"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    CMOXRequestGetExternalIssueCustomFields lookup;
    // The refused preview also made a lookup, with ann.tracker. ReadLast takes the most recent
    // one, so it has to be read after the run without -i to show ann.external.
    ASSERT_TRUE(record.ReadLast(CMOXRequestGetExternalIssueCustomFields::kType, lookup));
    EXPECT_EQ("ann.external", std::string(lookup.m_login.m_user.GetSafeStringPtr()));
    EXPECT_EQ(std::string(kHeader) + Row("Main/a.txt", "Rebased", "Modified file"), r.out);
    CMOXRequestExternalIssueProcessAttachments sent;
    ASSERT_TRUE(record.ReadLast(CMOXRequestExternalIssueProcessAttachments::kType, sent));
    EXPECT_EQ("ann.external", std::string(sent.m_login.m_user.GetSafeStringPtr()));
    const CMOXExternalIssueAttachmentList* attachments = sent.m_attachments.Get();
    // The list pointer is tested before its count, and the test ends here if either is wrong, as
    // the lines below dereference what they fetch. Positions in these lists count from 1.
    ASSERT_TRUE(attachments && attachments->GetCount() == 1);
    const CMOXExternalIssueAttachment& a = *attachments->FetchIssueAttachmentAt(1);
    EXPECT_EQ("J-1 Login fails", std::string(a.m_issueID.GetSafeStringPtr()) + " " + a.m_summary.GetSafeStringPtr());
    ASSERT_EQ(1u, a.m_files.GetCount());
    const CMOXExternalIssueFileAttachment& f = *a.m_files.FetchIssueFileAttachmentAt(1);
    // The attached file is named in Dev, the branch the rebase changed. After a promote it is
    // named in Main: the attachment follows the destination.
    EXPECT_EQ("Dev Main a.txt", std::string(f.m_branch.GetSafeStringPtr()) + " " + f.m_repository.GetSafeStringPtr() +
                                    " " + f.m_fileName.GetSafeStringPtr());
}

TEST_F(PromoteTest, ARefusedExternalAttachmentIsAWarningAndThePromoteStands) {
    // The fault makes the server answer with error 1782, which here meets the attachment. J-1 can
    // otherwise take files, so the refusal comes from the fault and not from the id.
    Start({"--fault", "error-type=1782"});
    auto r = Run({"promote", "Dev", "-pMain", "-ccbugs", "-eJ-1", "-qJira Cloud"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    const std::string warning = "\nWarning: Files were promoted, but attach failed because - ";
    const size_t at = r.out.find(warning);
    // Must be fatal: with npos the substr below would start at a meaningless place. The table is
    // then checked to stand at the very start, before the warning.
    ASSERT_NE(std::string::npos, at) << r.out;
    EXPECT_EQ(0u, r.out.find(std::string(kHeader) + Row("Main/a.txt", "Promoted", "Modified file"))) << r.out;
    const std::string refusal = r.out.substr(at + warning.size());
    // Has comes first for a reason: once "1782" is found the text cannot be empty, so back() is
    // not called on an empty string.
    EXPECT_TRUE(Has(refusal, "1782") && refusal.back() == '\n') << refusal;
    // Read back from the server, not from the table: the mainline keeps the promoted text although
    // the attachment was refused.
    EXPECT_EQ("one\nDEV\n", MainlineFile("a.txt"));
}
