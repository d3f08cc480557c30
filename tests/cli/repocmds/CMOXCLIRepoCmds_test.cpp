// tmox mkrepository and property: option lists, the requests they build, and
// end-to-end runs against the development server.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIMkrepository.h"
#include "cli/CMOXCLIProperty.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestAddRepository.h"
#include "records/CMOXCheckoutInfo.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXVersionInfo.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "comms/CMOXItemValues.h"
#include "protocol/CMOXRequestProperty.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Builds the list Parse reads, laid out like a command line: program name first, then the command
// name, then the arguments. ArgList("mr", {"docs", "-c-"}) gives "tmox", "mr", "docs", "-c-", so a
// row's first argument stands third. The callers dereference the result inside the Parse call, so
// the list is destroyed once that statement ends, before the tests read back the parsed fields.
std::unique_ptr<CZQStringList> ArgList(const std::string& name, const std::vector<std::string>& args) {
    std::unique_ptr<CZQStringList> owned(new CZQStringList());
    CZQStringList& list = *owned;
    list.AddStringToList("tmox");
    list.AddStringToList(CZQString::fromUTF8(name.c_str()));
    for (const std::string& a : args) list.AddStringToList(CZQString::fromUTF8(a.c_str()));
    return owned;
}

using tmoxtest::Has;

// Starts the real program as a child process, with input as its standard input. The child inherits
// this process's current directory, which is how CurrentDir influences a run. No server address or
// login is added here; RepoCmdsRun::Run does that.
tmoxtest::ProgramResult Tmox(std::vector<std::string> args, const std::string& input = "") {
    return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, input);
}

using tmoxtest::RunOnTerminal;

// Runs the enclosed commands with another current directory.
class CurrentDir {
public:
    // The current directory belongs to the whole test process, so an object of this class should
    // live just as long as the run that needs it. The old directory is saved before chdir; if
    // getcwd fails, m_old stays empty and the destructor has nothing to go back to.
    explicit CurrentDir(const std::string& path) {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) m_old = buffer;
        m_ok = chdir(path.c_str()) == 0;
    }
    // Going back here also covers an ASSERT that leaves the enclosing block early, so the
    // following tests do not start in the wrong directory.
    ~CurrentDir() {
        if (!m_old.empty() && chdir(m_old.c_str()) != 0) m_ok = false;
    }
    // Tells whether the constructor's chdir worked. Check it before running a command, or the
    // command may run in the directory the test was started from.
    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

}  // namespace

// What mkrepository sends, byte for byte: a repository made at once (the
// computer's name is the machine's own).
TEST(MkrepositoryRequests, OnTheWire) {
    tmoxtest::TempHome home;
    // The lines give the server the branch Main and the repository Main/src before the run,
    // because the command names both as the place for the new repository, and the server refuses a
    // parent it cannot find.
    const tmoxtest::RecordedServer server({"--line", "mainline Main", "--line", "repo Main/src"});
    ASSERT_TRUE(server.Started()) << server.Error();
    // Bound before the run and read after it, so it has to refer to the server's live record: a
    // copy taken here would not yet hold the request.
    const auto& record = server.Record();
    server.Tmox({"mr", "docs", "-bMain", "-pMain/src", "-ccfirst"});
    // One element means exactly one request of this type: sending it twice, or not at all, fails
    // the comparison just as a changed byte does. The machine's name is spliced in through
    // MachineHex because it differs from one host to the next.
    const std::vector<std::string> sentAddRepository = {
        "040000004d61696e080000004d61696e2f73726304000000646f6373" + tmoxtest::MachineHex() +
            "0000000000ffffffffffffffffffffffffffffffff0800050000006669727374",
    };
    EXPECT_EQ(sentAddRepository, record.All(CMOXRequestAddRepository::kType));
}

TEST(AddRepositoryMessage, RoundTripsTheEvent) {
    CMOXRequestAddRepository out, back;
    out.m_event.m_branch = "Dev";
    out.m_event.m_repository = "Main/src";
    out.m_event.m_name = "docs";
    out.m_event.m_computer = "host1";
    out.m_event.SetComment("new docs");
    // The conversion hands the buffer back through this pointer. The result is asserted to be 0
    // first, and then the unique_ptr takes over the buffer and frees it at the end of the test.
    CZQReqBuffer* b = nullptr;
    ASSERT_EQ(0, out.ConvertRequestToBuffer(&b, true));
    std::unique_ptr<CZQReqBuffer> owned(b);
    // The second object starts out empty, so each value compared below must have come through the
    // buffer. The five strings all differ, so two fields written in one order and read in another
    // would be noticed.
    back.ConvertBufferToRequest(*owned);
    EXPECT_EQ("Dev", Text(back.m_event.m_branch));
    EXPECT_EQ("Main/src", Text(back.m_event.m_repository));
    EXPECT_EQ("docs", Text(back.m_event.m_name));
    EXPECT_EQ("host1", Text(back.m_event.m_computer));
    EXPECT_EQ("new docs", Text(back.m_event.GetComment()));
    EXPECT_EQ(CMOXRequestAddRepository::kType, back.GetRequestType());
}

TEST(MkrepositoryParse, RefusedCommandLinesSayWhy) {
    tmoxtest::TempHome home;
    // Each row gives the arguments after the command name and a piece of text that must occur in
    // the message. Some rows leave out the "mkrepository error: " prefix, since the text is
    // searched for and not compared as a whole. In C++ source "a\\b" is a name with one backslash
    // and "a\tb" a name with one tab.
    struct Row {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{}, "mkrepository error: At least 1 input parameter expected for this command.\n"},
        {{"-bMain", "docs"}, "mkrepository error: The first input argument must be a subrepository name.\n"},
        {{"docs", "more", "-c-"}, "mkrepository error: Too many subrepositories.\n"},
        {{"a/b", "-c-"}, "mkrepository error: Repository name cannot contain colon or slash characters.\n"},
        {{"a\\b", "-c-"}, "mkrepository error: Repository name cannot contain colon or slash characters.\n"},
        {{"a:b", "-c-"}, "mkrepository error: Repository name cannot contain colon or slash characters.\n"},
        {{"a\"b", "-c-"}, "mkrepository error: Repository name cannot contain double quote character.\n"},
        {{"..", "-c-"}, "mkrepository error: Repository name cannot be \".\" or \"..\".\n"},
        {{"a\tb", "-c-"}, "mkrepository error: Repository name cannot contain control characters.\n"},
        {{"docs", "-pMain/../Other", "-c-"}, "Repository path cannot contain \".\" or \"..\" parts"},
        {{"docs", "-q"}, "mkrepository error: The entered -q option is not supported.\n"},
        {{"docs", "-c"}, "Comment expected following the option.\n"},
    };
    for (const Row& row : rows) {
        // A new command for each row, so that neither the message nor the parsed fields of one
        // refusal can carry over to the next.
        std::unique_ptr<CMOXCLICommand> cmd(CreateCommand(CZQString("mkrepository")));
        ASSERT_NE(nullptr, cmd);
        EXPECT_FALSE(cmd->Parse(*ArgList("mkrepository", row.args))) << row.message;
        const std::string message = Text(cmd->GetMessage());
        EXPECT_TRUE(Has(message, row.message)) << message;
        // The syntax text is expected after the error except in two cases: no arguments at all,
        // and an option in the place of the name. The emptiness test must come first, because
        // args[0] does not exist in the first row.
        if (!row.args.empty() && row.args[0] != "-bMain") {
            EXPECT_TRUE(Has(message, "\nSyntax:\ntmox mkrepository SubRepository")) << message;
        }
    }
}

TEST(MkrepositoryParse, AcceptedCommandLineFillsTheFields) {
    tmoxtest::TempHome home;
    std::unique_ptr<CMOXCLICommand> cmd(CreateCommand(CZQString("mr")));
    // A borrowed view of the object that cmd owns. The cast is needed to reach the getters and
    // BuildEvent, and a null result means the short name mr was mapped to some other command.
    auto* mk = dynamic_cast<CMOXCLIMkrepository*>(cmd.get());
    ASSERT_NE(nullptr, mk);
    // One line covers several spellings: -B works like -b, the backslash in Main\src becomes a
    // slash, -cc takes the comment from the rest of the argument ("-ccfirst" gives "first"), and
    // -x keeps the blank in "CL one".
    ASSERT_TRUE(mk->Parse(*ArgList("mr", {"docs", "-BDev", "-pMain\\src", "-ccfirst", "-xCL one"})))
        << Text(mk->GetMessage());
    EXPECT_EQ("docs", Text(mk->GetSubRepository()));
    EXPECT_EQ("Dev", Text(mk->GetBranch()));
    EXPECT_EQ("Main/src", Text(mk->GetRepository()));
    EXPECT_EQ("first", Text(mk->GetComment()));
    EXPECT_EQ("CL one", Text(mk->GetChangelistName()));
    CMOXChangelistCreateRepositoryEvent event;
    // Branch, parent and name are passed in by the caller, while the comment is taken from the
    // parsed command line. That is why the event holds "first" although no argument here mentions
    // it.
    mk->BuildEvent(CZQString("Dev"), CZQString("Main/src"), CZQString("docs"), event);
    EXPECT_EQ("Main/src", Text(event.m_repository));
    EXPECT_EQ("docs", Text(event.m_name));
    EXPECT_EQ("first", Text(event.GetComment()));

    // The limit is inclusive: "first" has 5 characters, so a minimum of 5 passes and a minimum of
    // 6 fails.
    EXPECT_TRUE(mk->VerifyCommentMeetsRequiredLength(5));
    EXPECT_FALSE(mk->VerifyCommentMeetsRequiredLength(6));
    // Compared as a whole, so the check that passed must have left no text behind, and the six
    // leading blanks are part of the message.
    EXPECT_EQ("      You must specify a comment of character length 6 or more", Text(mk->GetMessage()));
}

TEST(PropertyParse, RefusedCommandLinesSayWhy) {
    tmoxtest::TempHome home;
    // The -i rows put the option both before and after the ones it excludes, so the conflict has
    // to be found whichever comes first. -n excludes -r in the same way. Values are checked too:
    // "bug", "sometimes" and "maybe" are refused, each with the message of its own option.
    struct Row {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{}, "property error: At least 1 input parameter expected for this command.\n"},
        {{"-bMain"}, "property error: The first input parameter must be a file or repository name.\n"},
        {{"a.txt", "b.txt"}, "property error: Too many files or repositories.\n"},
        {{"a.txt", "-q"}, "property error: The entered -q option is not supported.\n"},
        {{"/", "-i", "-sConn"}, "use either option -i or one or more options -o, -s and -a.\n"},
        {{"/", "-aenable", "-i"}, "use either option -i or one or more options -o, -s and -a.\n"},
        {{"/", "-o-", "-i"}, "use either option -i or one or more options -o, -s and -a.\n"},
        {{"/", "-n", "-rdisable"}, "use either option -n or one or more of option -r.\n"},
        {{"/", "-aenable:bug"}, "Incorrect value to set Pelcor ALM attachment status.\n"},
        {{"/", "-rsometimes"}, "Incorrect value for code review option.\n"},
        {{"a.txt", "-kmaybe"}, "Incorrect option format for keyword expansion.\n"},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CMOXCLICommand> cmd(CreateCommand(CZQString("property")));
        ASSERT_NE(nullptr, cmd);
        EXPECT_FALSE(cmd->Parse(*ArgList("property", row.args))) << row.message;
        const std::string message = Text(cmd->GetMessage());
        EXPECT_TRUE(Has(message, row.message)) << message;
        // Unlike mkrepository, every refusal in this table is followed by the syntax text,
        // including the row without arguments.
        EXPECT_TRUE(Has(message, "\nSyntax:\ntmox property Item")) << message;
    }
}

// Which parts of the property changes each option list turns on.
TEST(PropertyParse, OptionListsSetTheRequestParts) {
    tmoxtest::TempHome home;
    // One option list and the change record it must produce. The columns follow the order of the
    // fields below, so a new field needs a value at the same position in each row. Where
    // setIntegration or setReview is 0, the columns that depend on it are not compared, and their
    // values in the row have no effect.
    struct Row {
        std::vector<std::string> args;
        // Flags are 0 or 1. A "given" flag tells that the value beside it was set on the command
        // line. With "-arequire:issue" only issueGiven is 1 in the integration group, so the test
        // case and requirement modes are not part of the change.
        uint8_t setType, setKeyword, setIntegration, usesParent, issueGiven, testGiven, reqGiven, overrideGiven,
            nameGiven, setReview, reviewParent, checkinGiven, addGiven;
        // Attachment modes: enable gives 1, disable 2 and require 3. "-adisable -aenable:testcase"
        // first sets the three modes to 2 and then the test case mode to 1, which gives 2, 1, 2
        // with the three given flags set.
        uint32_t issueMode, testMode, reqMode;
        // "-o-" turns this off. In that row overrideGiven is 1, so the false really is compared;
        // in the other rows the value is not looked at.
        bool canOverride;
        // Review settings use the same numbers: "-rdisable" gives 2 for both, while
        // "-rrequire:add" gives 3 for adding files and leaves the check-in setting not given. "-n"
        // marks neither as given and sets reviewParent instead.
        int32_t onCheckin, onAdd;
    } rows[] = {
        {{"/"}, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, true, 1, 1},
        {{"a.txt", "-tbinary", "-kon"}, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, true, 1, 1},
        {{"/", "-arequire:issue"}, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 3, 0, 0, true, 1, 1},
        {{"/", "-adisable", "-aenable:testcase"}, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 2, 1, 2, true, 1, 1},
        {{"/", "-o-", "-sConn"}, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0, false, 1, 1},
        {{"/", "-i"}, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, true, 1, 1},
        {{"/", "-rrequire:add"}, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, true, 0, 3},
        {{"/", "-rdisable"}, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, true, 2, 2},
        {{"/", "-n"}, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, true, 0, 0},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CMOXCLICommand> cmd(CreateCommand(CZQString("property")));
        auto* prop = dynamic_cast<CMOXCLIProperty*>(cmd.get());
        ASSERT_NE(nullptr, prop);
        // The arguments joined with blanks. Through SCOPED_TRACE they appear with each failure
        // below, which would otherwise not tell which row it came from.
        std::string label;
        for (const std::string& a : row.args) label += a + " ";
        ASSERT_TRUE(prop->Parse(*ArgList("property", row.args))) << label << Text(prop->GetMessage());
        CMOXItemPropertyChanges r;
        // BuildChanges works from the parsed options alone; no server is involved.
        // PropertyRequests sends the same nine option lists, so a change in what an option sets
        // should show up in both tests.
        prop->BuildChanges(r);
        SCOPED_TRACE(label);
        EXPECT_EQ(row.setType, r.setFileType);
        // Binary is type code 3, the code that the file block prints as "Binary file". Likewise
        // -kon gives 2 below, which is printed as "On".
        if (row.setType) {
            EXPECT_EQ(3, r.fileType);
        }
        EXPECT_EQ(row.setKeyword, r.setKeywordExpansion);
        if (row.setKeyword) {
            EXPECT_EQ(2, r.keywordExpansion);
        }
        EXPECT_EQ(row.setIntegration, r.setIntegration);
        // Compared even when setIntegration is 0, so an option list that leaves the integration
        // alone must not ask for the parent's settings either.
        EXPECT_EQ(row.usesParent, r.integrationUsesParent);
        // The details count only when the group is being changed, and each value only when its
        // given flag is set. Comparing the rest would tie the test to values that the row does not
        // define.
        if (row.setIntegration) {
            EXPECT_EQ(row.issueGiven, r.issueModeGiven);
            EXPECT_EQ(row.testGiven, r.testCaseModeGiven);
            EXPECT_EQ(row.reqGiven, r.requirementModeGiven);
            EXPECT_EQ(row.overrideGiven, r.canOverrideGiven);
            EXPECT_EQ(row.nameGiven, r.connectionNameGiven);
            if (row.issueGiven) {
                EXPECT_EQ(row.issueMode, r.integration.m_defectMode);
            }
            if (row.testGiven) {
                EXPECT_EQ(row.testMode, r.integration.m_testCaseMode);
            }
            if (row.reqGiven) {
                EXPECT_EQ(row.reqMode, r.integration.m_requirementMode);
            }
            if (row.overrideGiven) {
                EXPECT_EQ(row.canOverride, r.integration.m_canOverrideDefaultConnection);
            }
            if (row.nameGiven) {
                EXPECT_EQ("Conn", Text(r.integration.m_defaultConnectionName));
            }
        }
        EXPECT_EQ(row.setReview, r.setCodeReview);
        if (row.setReview) {
            EXPECT_EQ(row.reviewParent, r.codeReviewUsesParent);
            EXPECT_EQ(row.checkinGiven, r.onCheckinGiven);
            EXPECT_EQ(row.addGiven, r.onAddGiven);
            if (row.checkinGiven) {
                EXPECT_EQ(row.onCheckin, r.codeReview.m_onCheckin);
            }
            if (row.addGiven) {
                EXPECT_EQ(row.onAdd, r.codeReview.m_onAddFiles);
            }
        }
    }
}

TEST(RepoCmdsHelp, EveryNameShowsItsHelpOnStandardOutput) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        // Looked for anywhere in the output, despite the name: the third row's text is a line from
        // the list of options. The rows also show that -h and -H both work, and that -h works
        // after other arguments.
        const char* opening;
    } rows[] = {
        {{"mkrepository", "-h"}, "\nSyntax:\ntmox mkrepository SubRepository [-bBranch]"},
        {{"mkrepo", "-H"}, "\nDescription:\nCreate a repository.\n\nSubRepository: New repository name.\n"},
        {{"mr", "docs", "-h"}, "-x:   Changelist to add the action to.\n"},
        {{"property", "-h"},
         "\nDescription:\nSet and display file and repository properties. You can also use this command\n"
         "to set the default Pelcor ALM project connection for a repository.\n"},
        {{"property", "/", "-h"}, "-rrequire:add"},
    };
    for (const Row& row : rows) {
        auto r = Tmox(row.args);
        EXPECT_TRUE(Has(r.out, row.opening)) << r.out;
        EXPECT_FALSE(Has(r.out, "USEROPTIONHELP")) << r.out;
        EXPECT_TRUE(Has(r.out, "[-y[Username:Password|+|=]]")) << r.out;
        // Help that was asked for belongs on standard output alone, so that it can be piped;
        // anything on standard error fails the row.
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
}

class RepoCmdsRun : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs against a server that
    // did not start. The "\\n" in the file line reaches the server as a backslash and an n, which
    // it reads as a line end: "one" plus the line end are the 4 bytes that the property test
    // expects. The workdir line ties ann's copy of Main to m_work.
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line",
                                    "file Main/a.txt text 1 1000 one\\n", "--line", "branch Dev Main",
                                    "--line", "workdir ann Main Main " + m_work.path()}))
            << m_server.error();
    }
    // Adds the server's address and ann's login after the test's own arguments. The list is taken
    // by value, so the caller's copy stays as it was. The port is read on each call, since it is
    // known only after SetUp has started the server.
    tmoxtest::ProgramResult Run(std::vector<std::string> args, const std::string& input = "") {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return Tmox(args, input);
    }
    // The members are destroyed in reverse order: the server goes first, while the working
    // directory and the home directory still exist. Keep the server last when adding members.
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

TEST_F(RepoCmdsRun, MakesRepositoriesThatListingsAndGetsSee) {
    // A successful run prints nothing on standard output. The next command puts "deep" into
    // Main/docs, so it depends on this one having worked.
    auto r = Run({"mkrepository", "docs", "-pMain", "-bMain", "-ccfirst"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    r = Run({"mr", "deep", "-pMain/docs", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // In another branch of the same mainline.
    r = Run({"mkrepo", "other", "-pMain", "-bDev", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err;

    // A name with a blank is one name.
    r = Run({"mkrepository", "my docs", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err;

    // A recursive listing shows what the server holds after the runs above. Main/docs/deep proves
    // that the parent path was followed, and "my docs" that the blank did not split the name.
    r = Run({"ls", "-pMain", "-bMain", "-r"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "Main/my docs\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "Main/docs\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "Main/docs/deep\n")) << r.out;

    tmoxtest::TempDir target;
    // The two repositories contain no files, so what matters here is that a recursive get from a
    // newly made repository succeeds.
    r = Run({"get", "/", "-pMain/docs", "-bMain", "-r", "-d" + target.path()});
    EXPECT_EQ(0, r.exitCode) << r.err;

    // A repository that exists already is refused by the server, and its
    // text reaches standard error.
    r = Run({"mkrepository", "DOCS", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Repository already exists: Main/DOCS")) << r.err;

    // A missing parent.
    r = Run({"mkrepository", "x", "-pMain/nowhere", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Unable to find repository Main/nowhere in the branch Main.")) << r.err;
}

TEST_F(RepoCmdsRun, AsksForTheCommentWhenNoneIsGiven) {
    // No -c option, so the command reads the comment from standard input. The runs that pass "-c-"
    // do so to avoid this question.
    auto r = Run({"mkrepository", "asked", "-pMain", "-bMain"}, "typed comment\n");
    EXPECT_EQ(0, r.exitCode) << r.err;
    // The prompt goes to standard error, unlike the changelist question, which appears on standard
    // output.
    EXPECT_TRUE(Has(r.err, "Comment for mkrepository: ")) << r.err;
    r = Run({"ls", "-pMain", "-bMain", "-r"});
    EXPECT_TRUE(Has(r.out, "Main/asked\n")) << r.out;
}

TEST_F(RepoCmdsRun, InTheWorkingDirectoryBranchAndParentComeFromIt) {
    // Needed first: the get leaves the metadata in the working directory from which the next
    // command learns its branch and parent repository.
    auto r = Run({"get", "/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    {
        // The inner block limits the change of directory to one run. The result is kept in r,
        // which is declared outside, so the checks are made after the old directory is back.
        CurrentDir inside(m_work.path());
        ASSERT_TRUE(inside.ok());
        r = Run({"mkrepository", "here", "-c-"});
    }
    EXPECT_EQ(0, r.exitCode) << r.err;
    r = Run({"ls", "-pMain", "-bMain", "-r"});
    EXPECT_TRUE(Has(r.out, "Main/here\n")) << r.out;

    // Elsewhere, without -p and -b, the command stops before sending.
    tmoxtest::TempDir elsewhere;
    {
        CurrentDir outside(elsewhere.path());
        r = Run({"mkrepository", "nowhere", "-c-"});
    }
    EXPECT_EQ(1, r.exitCode);
    EXPECT_FALSE(r.err.empty());
}

TEST_F(RepoCmdsRun, ChangelistCreationIsAskedAndANoCreatesNothing) {
    const std::string question = "The specified changelist was not found, would you like to create it? (y/n): ";
    // RunOnTerminal is called directly and not through Run, so the address and the login have to
    // be added by hand.
    const std::string server = "-z127.0.0.1:" + std::to_string(m_server.port());
    // The question is the text to wait for and "n\n" the answer typed after it. Answering no ends
    // with exit code 1, yet it is the user's choice and not a failure, so neither "error" nor "not
    // created" may appear.
    auto r = RunOnTerminal({"mkrepository", "later", "-pMain", "-bMain", "-c-", "-xWork", server, "-yann:pw"},
                           question, "n\n");
    EXPECT_EQ(1, r.exitCode) << r.out;
    EXPECT_TRUE(Has(r.out, question)) << r.out;
    EXPECT_FALSE(Has(r.out, "error")) << r.out;
    EXPECT_FALSE(Has(r.out, "not created")) << r.out;

    // A pipe answers as a terminal does: the question, then nothing more.
    r = Run({"mkrepository", "later", "-pMain", "-bMain", "-c-", "-xWork"}, "n\n");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(question, r.out);
    EXPECT_EQ("", r.err);
    // Asked a third time and answered with yes: the changelist Work now exists, and the last run
    // of this test relies on it.
    r = Run({"mkrepository", "later", "-pMain", "-bMain", "-c-", "-xWork"}, "y\n");
    EXPECT_EQ(0, r.exitCode) << r.err;
    // Pending in the changelist, not created yet.
    r = Run({"ls", "-pMain", "-bMain", "-r"});
    EXPECT_FALSE(Has(r.out, "Main/later")) << r.out;

    // The changelist is found again by its name in another letter case.
    r = Run({"mkrepository", "later2", "-pMain", "-bMain", "-c-", "-xWORK"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_FALSE(Has(r.err, "would you like to create it")) << r.err;
}

TEST_F(RepoCmdsRun, ShowsRepositoryAndFileProperties) {
    auto r = Run({"property", "/", "-pMain", "-bMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // Everything before "Contains:" is compared exactly, because the counts after it are checked
    // separately. If "Contains:" were missing, find would return npos, substr would return the
    // whole output, and the output would still be compared.
    EXPECT_EQ(std::string("Repository name:    Main\nBranch:             Main\nWorking directory:  ") + m_work.path() +
                  "\nNotes:              \nPelcor ALM Integration: use parent repository settings\n"
                  "Code Review:           use parent repository settings\n",
              r.out.substr(0, r.out.find("Contains:")));
    EXPECT_TRUE(Has(r.out, "Contains:\n  ")) << r.out;

    // The item / in the working directory (its metadata file names branch
    // and repository) is the working directory's repository.
    r = Run({"get", "/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    {
        CurrentDir inside(m_work.path());
        r = Run({"property", "/"});
    }
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "Repository name:    Main\n")) << r.out;

    r = Run({"property", "a.txt", "-pMain", "-bMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "File name with path:     Main/a.txt\nBranch:                  Main\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "File is not checked out\n")) << r.out;
    // What the server knows of the file: its size, latest version and who
    // holds it.
    EXPECT_TRUE(Has(r.out, "Size:                    4 bytes\nLatest version:          1\n")) << r.out;
    // The checkout changes what the server knows, so this must come after the check for "File is
    // not checked out". The same look-up afterwards has to name ann and version 1 instead.
    r = Run({"checkout", "a.txt", "-pMain", "-bMain", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = Run({"property", "a.txt", "-pMain", "-bMain"});
    EXPECT_TRUE(Has(r.out, "  Checkout user:       ann\n  Version:             1")) << r.out;
    EXPECT_FALSE(Has(r.out, "File is not checked out")) << r.out;
    r = Run({"property", "/", "-pMain", "-bMain"});
    // The word "files" is printed even for a count of one.
    EXPECT_TRUE(Has(r.out, "Contains:\n  1 files (0 deleted)\n")) << r.out;

    r = Run({"property", "nothing.txt", "-pMain", "-bMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Unable to find")) << r.err;
}

// What property sends for each kind of option, byte for byte: a look-up,
// type and keyword changes, the issue tracker link's parts and the code
// review settings.
TEST(PropertyRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server(
        {"--line", "mainline Main", "--line", "file Main/a.txt text 1 1000 one\\n"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    // The option lists of PropertyParse.OptionListsSetTheRequestParts in the same order. The
    // expected requests below follow this order too, so a list added here needs its request at the
    // same position there.
    const std::vector<std::vector<std::string>> runs = {
        {"/"}, {"a.txt", "-tbinary", "-kon"}, {"/", "-arequire:issue"}, {"/", "-adisable", "-aenable:testcase"},
        {"/", "-o-", "-sConn"}, {"/", "-i"}, {"/", "-rrequire:add"}, {"/", "-rdisable"}, {"/", "-n"},
    };
    // Each list is copied because runs is const and the copy is edited: the command name goes in
    // front, branch and path at the end, and server.Args then completes the list for this server.
    for (std::vector<std::string> run : runs) {
        run.insert(run.begin(), "property");
        run.insert(run.end(), {"-pMain", "-bMain"});
        run = server.Args(run);
        Tmox(run);
    }
    const std::vector<std::string> sent = {
        "040000004d61696e040000004d61696e0000000000000000000000000000000000010000000001000000010000000100"
            "000000010101010100010101010000000100000001",
        "040000004d61696e040000004d61696e05000000612e7478740001030000000102000000000001000000000100000001"
            "0000000100000000010101010100010101010000000100000001",
        "040000004d61696e040000004d61696e0000000000000000000000000000000100010000000003000000000000000000"
            "000000000100000000010101010000000100000001",
        "040000004d61696e040000004d61696e0000000000000000000000000000000100010000000002000000010000000200"
            "000000000101010000010101010000000100000001",
        "040000004d61696e040000004d61696e00000000000000000000000000000001000004000000436f6e6e000000000000"
            "00000000000000010000000100010101010000000100000001",
        "040000004d61696e040000004d61696e0000000000000000000000000000000101010000000000000000000000000000"
            "000000000000000000010101010000000100000001",
        "040000004d61696e040000004d61696e0000000000000000000000000000000000010000000001000000010000000100"
            "000000010101010101000001000000000300000001",
        "040000004d61696e040000004d61696e0000000000000000000000000000000000010000000001000000010000000100"
            "000000010101010101000101020000000200000001",
        "040000004d61696e040000004d61696e0000000000000000000000000000000000010000000001000000010000000100"
            "000000010101010101010000000000000000000001",
    };
    // Nine runs and nine requests: each run sends exactly one request of this type, including the
    // first, which changes nothing and just looks the item up.
    EXPECT_EQ(sent, record.All(CMOXRequestProperty::kType));
}

// ---------------------------------------------------------------- printed blocks

namespace {

// Gives a command that is parsed but not connected to a server, so that a test can hand it a reply
// it made itself and read the printed block. Returns null when Parse refuses the arguments, which
// the callers assert against.
std::unique_ptr<CMOXCLIProperty> ParsedProperty(const std::vector<std::string>& args) {
    std::unique_ptr<CMOXCLICommand> cmd(CreateCommand(CZQString("property")));
    std::unique_ptr<CMOXCLIProperty> prop(dynamic_cast<CMOXCLIProperty*>(cmd.release()));
    if (prop && !prop->Parse(*ArgList("property", args))) prop.reset();
    // Done after Parse, so that what the tests read from the two message getters comes from the
    // printing step and not from parsing.
    if (prop) prop->EmptyBuffers();
    return prop;
}

}  // namespace

TEST(PropertyBlocks, FileTypeAndKeywordCodesHaveTheirTexts) {
    tmoxtest::TempHome home;
    // The type codes 2 to 11 each have a text; 1 and 12 lie just outside that range and must give
    // "Unknown". For keywords 0, 1 and 2 have texts and 3 is the first unknown value.
    struct Row {
        int type;
        int keyword;
        const char* typeText;
        const char* keywordText;
    } rows[] = {
        {2, 0, "Text file\n", "Default\n"},        {3, 1, "Binary file\n", "Off\n"},
        {4, 2, "Mac Binary file\n", "On\n"},       {5, 3, "UTF-8 Text file\n", "Unknown\n"},
        {6, 0, "UTF-16 Text file\n", "Default\n"}, {7, 0, "Symlink\n", "Default\n"},
        {8, 0, "Text file (CR/LF)\n", "Default\n"}, {9, 0, "Text file (LF)\n", "Default\n"},
        {10, 0, "UTF-8 Text file (CR/LF)\n", "Default\n"}, {11, 0, "UTF-8 Text file (LF)\n", "Default\n"},
        {1, 0, "Unknown\n", "Default\n"},          {12, 0, "Unknown\n", "Default\n"},
    };
    for (const Row& row : rows) {
        auto prop = ParsedProperty({"a.txt"});
        ASSERT_NE(nullptr, prop);
        CMOXItemProperties reply;
        auto* file = new CRepositoryFile();
        file->m_name = "a.txt";
        file->m_fileType = static_cast<uint8_t>(row.type);
        file->m_keywordExpansion = static_cast<uint8_t>(row.keyword);
        file->m_size = 1234;
        file->m_currentVersion = "7";
        // From here the reply owns the file, and the test must not delete it. The plain pointer is
        // kept just for filling in the fields.
        reply.file.reset(file);
        reply.repositoryPath = "Main/a.txt";
        reply.branch = "Main";
        reply.workingDirectory = "/w";
        prop->ProcessFileResult(&reply);
        // The block is printed into the command's help output buffer and not to the terminal, so
        // it can be read back here.
        const std::string out = Text(prop->GetHelpOutMessage());
        EXPECT_TRUE(Has(out, "File name with path:     Main/a.txt\nBranch:                  Main\n"
                                  "Working directory:       /w\n")) << out;
        EXPECT_TRUE(Has(out, std::string("Type:                    ") + row.typeText)) << out;
        EXPECT_TRUE(Has(out, std::string("Expand keywords:         ") + row.keywordText)) << out;
        EXPECT_TRUE(Has(out, "Size:                    1234 bytes\nLatest version:          7\n")) << out;
        EXPECT_TRUE(Has(out, "File is not checked out\n")) << out;
    }
}

TEST(PropertyBlocks, CheckoutsSharesAndRemovalAreShown) {
    tmoxtest::TempHome home;
    auto prop = ParsedProperty({"a.txt"});
    ASSERT_NE(nullptr, prop);
    CMOXItemProperties reply;
    auto* file = new CRepositoryFile();
    file->m_name = "a.txt";
    file->SetMarkedForDeletion(true);
    // The flag and the list are set together: the flag marks the file as shared, and the list
    // supplies the paths to print. The path added first is the one shown with "[share base]".
    file->m_fileFlags = CRepositoryFile::kFlagShare;
    file->AddToSharedFileList("Main/base/a.txt");
    file->AddToSharedFileList("Main/a.txt");
    auto* mine = new CMOXCheckoutInfo();
    mine->m_user = "ann";
    mine->m_version = "3";
    mine->m_flags = CMOXCheckoutInfo::kFlagExclusive;
    mine->m_comments = "fixing";
    mine->m_directory = "/home/ann/w";
    // The checkout records are made with new and handed to the file; the test keeps no ownership
    // and does not free them.
    file->AddCheckoutInfo(mine);
    // The second checkout has neither the exclusive flag nor a comment, so that its block can be
    // compared with the first: no "(exclusive)" after the version and no "Comments" line.
    auto* theirs = new CMOXCheckoutInfo();
    theirs->m_user = "bob";
    theirs->m_version = "2";
    theirs->m_directory = "/home/bob/w";
    file->AddCheckoutInfo(theirs);
    reply.file.reset(file);
    prop->ProcessFileResult(&reply);
    const std::string out = Text(prop->GetHelpOutMessage());
    // The notice about the removal goes to the message text, while the rest of the block goes to
    // the help output, so the two have to be read separately.
    EXPECT_EQ("File is DELETED\n", Text(prop->GetMessage()));
    EXPECT_TRUE(Has(out, "  Checkout user:       ann\n  Version:             3  (exclusive)\n  Date:")) << out;
    EXPECT_TRUE(Has(out, "\n  Comments:            fixing\n  Checkout directory:  /home/ann/w\n")) << out;
    EXPECT_TRUE(Has(out, "  Checkout user:       bob\n  Version:             2\n  Date:")) << out;
    EXPECT_FALSE(Has(out, "bob\n  Version:             2\n  Date:                \n  Comments")) << out;
    EXPECT_FALSE(Has(out, "File is not checked out")) << out;
    EXPECT_TRUE(Has(out, "File is shared\n List of shared files:\n  Main/base/a.txt [share base]\n  Main/a.txt\n"))
        << out;
}

TEST(PropertyBlocks, ExtendedInfoListsOnlyTheLastVersionsOfALongHistory) {
    tmoxtest::TempHome home;
    auto prop = ParsedProperty({"a.txt", "-x"});
    ASSERT_NE(nullptr, prop);
    CMOXItemProperties reply;
    auto* file = new CRepositoryFile();
    file->m_name = "a.txt";
    // Different numbers for the two IDs, so that printing one in the other's place would be
    // noticed.
    file->m_archiveFileID = 44;
    file->SetDBRecordID(55);
    file->m_stateID = 1;
    // Versions 1.1 to 1.60. Of these 1.8 must be left out and 1.9 is shown, so the cut drops the 8
    // oldest and leaves 60 - 8 = 52.
    for (uint32_t i = 1; i <= 60; ++i) {
        auto* v = new CMOXVersionInfo();
        v->m_localVersion = i;
        v->m_internalVersion = CZQString::fromUTF8(("1." + std::to_string(i)).c_str());
        v->m_internalVersionNumber = i;
        // Only the newest version gets flags, because it is sure to be among those listed. The
        // alternate version and branch ID are printed together as "1.2.1{9}" behind the no-merge
        // flag.
        if (i == 60) {
            v->m_flags = CMOXVersionInfo::kPromoteNoMerge | CMOXVersionInfo::kRolledBack;
            v->m_alternateVersion = "1.2.1";
            v->m_alternateBranchID = 9;
        }
        file->GetVersions().AddMOXVersionInfoToList(v);
    }
    reply.file.reset(file);
    prop->ProcessFileResult(&reply);
    const std::string out = Text(prop->GetHelpOutMessage());
    EXPECT_TRUE(Has(out, "\nArchive File ID: 44\nBranch File ID: 55\nCurrent State: 1\nArchive name: a.txt "
                              "(branched:false)\n"))
        << out;
    // The brace is part of the search text, which makes it match the entry for version 8 itself
    // and nothing that merely begins with 1.8.
    EXPECT_FALSE(Has(out, "(1.8{8}")) << out;
    EXPECT_TRUE(Has(out, "\n 9 [")) << out;
    EXPECT_TRUE(Has(out, "\t(1.9{9}) ")) << out;
    EXPECT_TRUE(Has(out, "\t(1.60{60}) flagVersionWasRolledBack    [PromotedNoMerge: 1.2.1{9}]  WF State: 1\n\n"))
        << out;
}

TEST(PropertyBlocks, RepositoryBlockShowsSettingsAndRemovedItems) {
    tmoxtest::TempHome home;
    auto prop = ParsedProperty({"/", "-d"});
    ASSERT_NE(nullptr, prop);
    CMOXItemProperties reply;
    auto* repo = new CRepositoryObjStub();
    repo->m_name = "src";
    repo->m_notes = "notes here";
    // With inheritance switched off here and for code review below, the block has to print the
    // repository's own values in place of "use parent repository settings".
    repo->m_inheritIntegrationSettings = false;
    repo->m_integrationSettings.m_canOverrideDefaultConnection = false;
    repo->m_integrationSettings.m_defaultConnectionName = "Conn";
    // The three modes differ so that each printed text can be traced to its own setting: 3 is
    // "required", 2 "disabled" and 1 "enabled". The code review values use the same numbers.
    repo->m_integrationSettings.m_defectMode = 3;
    repo->m_integrationSettings.m_requirementMode = 2;
    repo->m_integrationSettings.m_testCaseMode = 1;
    repo->m_inheritCodeReviewSettings = false;
    repo->m_codeReviewSettings.m_onCheckin = 3;
    repo->m_codeReviewSettings.m_onAddFiles = 2;
    // Exactly as long as the name column is wide. It has to outlive the names array, which keeps
    // just the pointer from c_str().
    const std::string name28(28, 'n');
    const char* names[] = {"kept.txt", "gone.txt", name28.c_str(), "quiet.txt"};
    for (const char* n : names) {
        auto* f = new CRepositoryFile();
        f->m_name = n;
        // The std::string makes this a comparison of text; comparing two char pointers would
        // compare addresses.
        f->SetMarkedForDeletion(std::string(n) != "kept.txt");
        repo->AddRepositoryFile(f, true);
    }
    // Comments are matched by position among all the files, not just the removed ones. Position 0
    // is kept.txt, so its entry is empty; 1 gives "old" to gone.txt and 2 "long one" to the
    // 28-letter name. quiet.txt at position 3 lies past the end of the list and is printed without
    // a comment.
    reply.removedFileComments = {CZQString(), CZQString("old"), CZQString("long one")};
    reply.repository.reset(repo);
    reply.repositoryPath = "Main/src";
    reply.branch = "Main";
    prop->ProcessRepoResult(&reply);
    const std::string out = Text(prop->GetHelpOutMessage());
    EXPECT_TRUE(Has(out, "Repository name:    Main/src\nBranch:             Main\nWorking directory:  \n"
                              "Notes:              notes here\nPelcor ALM Integration: \n"
                              "  Can override default connection?                no\n"
                              "  Default Pelcor ALM connection name               Conn\n"))
        << out;
    EXPECT_FALSE(Has(out, "%DFUS_L%")) << out;
    EXPECT_TRUE(Has(out, " attachment                                required\n")) << out;
    EXPECT_TRUE(Has(out, " attachment                          disabled\n")) << out;
    EXPECT_TRUE(Has(out, " attachment                            enabled\n")) << out;
    EXPECT_TRUE(Has(out, "Code Review:           \n  on check in:  required\n  on add files: disabled\n")) << out;
    // Names are padded to 28 characters: gone.txt has 8 and gets 20 blanks. A name that fills the
    // column is followed by three blanks, so that it does not run into its comment.
    EXPECT_TRUE(Has(out, "Deleted files:              Comment:\n  gone.txt" + std::string(20, ' ') + "old\n  " +
                                  name28 + "   long one\n  quiet.txt\nDeleted subrepositories:   Comment:\n  None\n"))
        << out;
    EXPECT_FALSE(Has(out, "kept.txt")) << out;
}

TEST(PropertyBlocks, CustomFieldValuesWithoutDefinitionsShowOnlyTheHeading) {
    tmoxtest::TempHome home;
    auto prop = ParsedProperty({"a.txt"});
    ASSERT_NE(nullptr, prop);
    CMOXItemProperties reply;
    auto* file = new CRepositoryFile();
    file->m_name = "a.txt";
    auto* value = new CMOXCustomFieldValue(static_cast<enumMOXCustomFieldType>(2), 4);
    value->SetInteger(17);
    // The file needs at least one value for the custom field block to be started; the number 17
    // itself is not expected in the output.
    file->AddCustomFieldValue(value);
    reply.file.reset(file);
    // No server: the definitions cannot be fetched; the block ends with the
    // heading and nothing breaks.
    prop->ProcessFileResult(&reply);
    const std::string out = Text(prop->GetHelpOutMessage());
    EXPECT_TRUE(Has(out, "File is not checked out\nCustom field values:\n")) << out;
    EXPECT_FALSE(Has(out, "Field name:")) << out;
}
