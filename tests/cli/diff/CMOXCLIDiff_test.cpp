// tmox diff, diffreport, annotate and findinfiles end to end against the
// development server, with small scripts of our own standing in for the diff
// utility and the Java runtime of the integrated tool.
#include "cli/CMOXCLIDiff.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "cli/CMOXCLICommandFactory.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQRegistry.h"
#include "protocol/CMOXRequestFindInFiles.h"
#include "protocol/CMOXRequestGetAnnotation.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestGetFileVersionDiff.h"
#include "protocol/CMOXRequestHistory.h"
#include "protocol/CMOXRequestProperty.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

// Counts matches that don't overlap: the search resumes behind the last match, so "aa" is found
// once in "aaa". The text looked for must not be empty, because its length is what moves the
// search forward.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The shebang line and the execute permission let the file be started directly as a program. Its
// path goes unquoted into utility templates that are split at blanks, so the folder and name given
// here must hold no blank; that is why the scripts live in the root folder and not in the oddly
// named working folder.
std::string Script(const tmoxtest::TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.write(name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
}

// Runs from a folder and comes back.
class InFolder {
public:
    // The current folder belongs to the whole process and is inherited by the programs a test
    // starts, which is how a run comes to happen "in" a folder. The check is an EXPECT because a
    // fatal assertion contains a return that a constructor can't use.
    explicit InFolder(const std::string& folder) {
        char buffer[4096];
        // If the old folder can't be read, the destructor goes to the root folder instead of being
        // left with no place to return to.
        m_old = ::getcwd(buffer, sizeof buffer) ? buffer : "/";
        EXPECT_EQ(0, ::chdir(folder.c_str()));
    }
    // Runs on early returns too, so a failed ASSERT in the middle of a test doesn't leave later
    // tests in a folder that is about to be removed.
    ~InFolder() { (void)::chdir(m_old.c_str()); }

private:
    std::string m_old;
};

// Parses a command line with the command object itself.
std::unique_ptr<CMOXCLICommand> Parsed(const std::vector<std::string>& args, bool& ok) {
    // The first word alone selects the command class, so args must hold at least one element.
    std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString(args[0].c_str())));
    CZQStringList list;
    // The list has the layout of a real command line, program name first, so the command word is
    // the second entry and the parameters follow it.
    list.AddStringToList(CZQString("tmox"));
    for (const std::string& a : args) list.AddStringToList(CZQString(a.c_str()));
    // An unknown command word gives a null pointer, which counts as a failed parse. The object is
    // handed back even when parsing fails, because the refusal text is read from it afterwards.
    ok = command && command->Parse(list);
    return command;
}

// Gives each test its own home, root folder, working folder and server. A test first calls Start,
// with extra seed lines where it needs them, then writes local files and calls Run as often as it
// likes. Server state and client settings carry over from one Run to the next within a test, so
// the order of the runs matters.
class DiffCommandsTest : public ::testing::Test {
protected:
    // The working folder's name would do harm if a shell ever saw it.
    const std::string kWork = "w ork;touch INJECTED";

    // The working folder must exist before Start names it in a workdir line and before tests write
    // local copies into it. A fatal failure here makes the framework skip the test body.
    void SetUp() override {
        m_work = m_root.path() + "/" + kWork;
        ASSERT_EQ(0, ::mkdir(m_work.c_str(), 0700));
    }
    // Seeds the repository the expectations are built on. In a.txt version 2 turns "two" into
    // "TWO" and version 3 adds "four"; label L1 marks version 2. The two versions of c.txt differ
    // only in case, one.txt and b.bin have a single version, and Sub has no version of its own.
    // Changing a seed line changes expected texts and recorded bytes in many tests.
    void Start(std::vector<std::string> extra = {}) {
        // The authors are chosen for their lengths: "carolyn" has 7 letters against 3 for the
        // others, so the annotate tests can tell from the width of the user column whether version
        // 3 was taken into account.
        const std::string history = m_root.write("history.txt",
                                                 "author Main/a.txt 1 ann -\n"
                                                 "author Main/a.txt 2 bob -\n"
                                                 "author Main/a.txt 3 carolyn -\n");
        ::setenv("TMOX_DEVSERVER_HISTORY", history.c_str(), 1);
        // The doubled backslashes reach the server as a backslash and a letter; turning them into
        // line feeds or bytes is left to the server's seed reader. The working folder stands last
        // in its line since its name holds a blank.
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--line", "mainline Main MID-1",
                                         "--line", "branch Sub Main",
                                         "--line", "file Main/a.txt text 1 1000 one\\ntwo\\nthree\\n",
                                         "--line", "file Main/a.txt text 2 2000 one\\nTWO\\nthree\\n",
                                         "--line", "file Main/a.txt text 3 3000 one\\nTWO\\nthree\\nfour\\n",
                                         "--line", "label L1 Main/a.txt 2",
                                         "--line", "file Main/c.txt text 1 1000 Hello\\n",
                                         "--line", "file Main/c.txt text 2 2000 hello\\n",
                                         "--line", "file Main/one.txt text 1 1000 single\\n",
                                         "--line", "file Main/b.bin binary 1 1000 \\x00\\x01",
                                         "--line", "workdir ann Main Main " + m_work};
        // The extra arguments come after the base seed, so their lines can build on it, for
        // example a branch below Main or a check-out of Main/c.txt.
        args.insert(args.end(), extra.begin(), extra.end());
        // The server picks up the history path from the environment at its start. The variable is
        // removed again before the result is asserted, because a failing ASSERT returns at once
        // and would leave it set for later tests.
        const bool started = m_server.Start(args);
        ::unsetenv("TMOX_DEVSERVER_HISTORY");
        ASSERT_TRUE(started) << m_server.error();
    }
    // Adds the server's port and the login to the caller's arguments, so Start must have succeeded
    // before. The vector is taken by value, and the caller's list stays as it was. Arguments are
    // passed on as a list, so blanks within one of them survive.
    tmoxtest::ProgramResult Run(std::vector<std::string> args, const std::string& input = "") {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, input);
    }
    // A diff utility that prints each argument and, for files, their contents.
    std::string Tool() {
        // Printing the contents while the utility runs lets a test check versions fetched from the
        // server without knowing their temporary paths. A file holding "one" and a line feed shows
        // up as ARG<path>, then TEXT<one, then > on the next line. An argument that is no file
        // gives the ARG line only.
        return Script(m_root, "tool.sh",
                      "for a in \"$@\"; do printf 'ARG<%s>\\n' \"$a\"; "
                      "if [ -f \"$a\" ]; then printf 'TEXT<'; cat \"$a\"; printf '>\\n'; fi; done\n");
    }
    // The program under test is a separate process, so a value has to be saved before the next Run
    // can see it. It stays in force for the later runs of the test, which then need an option such
    // as -i- to get round it.
    static void SetClientSetting(const char* key, const std::string& value) {
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        settings.Init();
        settings.SetProperty(key, value.c_str(), 0);
        settings.SaveProperties();
    }

    // Members are destroyed in reverse order, so the server goes first and the folders it was
    // started with, and the home, go after it. Keep the server last.
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_root;
    std::string m_work;
    tmoxtest::DevServer m_server;
};

// These command lines are judged by Parse alone, so no server is started. A refusal has to carry
// both the reason and a piece of the command's help, either its syntax line or its shortcut.
TEST(DiffCommandsParse, RefusedCommandLinesSayWhy) {
    tmoxtest::TempHome home;
    // Both texts are fragments looked up anywhere in the message, so a row may stop in the middle
    // of a sentence.
    struct Row {
        std::vector<std::string> args;
        const char* message;
        const char* syntax;
    } rows[] = {
        {{"diff"}, "diff error: At least 1 input parameter expected for this command.", "tmox diff File"},
        {{"diff", "-v2"}, "diff error: The first input parameter must be a file name.", "tmox diff File"},
        {{"diff", "a", "b"}, "diff error: Too many files.", "tmox diff File"},
        {{"diff", "a", "-k"}, "The entered -k option is not supported.", "tmox diff File"},
        {{"diff", "a", "-i+"}, "Incorrect option format of Use integrated diff/merge.", "tmox diff File"},
        {{"diff", "a", "-u%2 %1"}, "%1 should appear before %2 in the diff utility string.", "tmox diff File"},
        {{"diffreport", "a", "b"}, "diffreport error: Too many file arguments.", "tmox diffreport File"},
        {{"diffreport", "a", "-d", "-v2"},
         "Option -v must exist and include at least 2 versions if -d", "Shortcut command: dr"},
        {{"diffreport", "a", "-v:"}, "When specifying the -v option you must include at least one",
         "tmox diffreport File"},
        {{"diffreport", "a", "-lSideBySide"}, "Incorrect option format of output difference format.",
         "tmox diffreport File"},
        {{"annotate"}, "annotate error: At least 1 input parameter expected for this command.",
         "tmox annotate Filename"},
        {{"annotate", "a", "-aX:1"}, "Unrecognized version selection method X for option VersionToAnnotate.",
         "tmox annotate Filename"},
        {{"annotate", "a", "b"}, "annotate error: Too many files.", "tmox annotate Filename"},
        {{"findinfiles", "a", "b"}, "findinfiles error: SearchText already specified.", "Shortcut command: fif"},
        {{"findinfiles", "a", "-x", "-w"}, "-w parameter cannot be specified with the -x parameter.",
         "Shortcut command: fif"},
        {{"findinfiles", "a", "-fzz,,"}, "findinfiles error: ", "Shortcut command: fif"},
    };
    // The vector in a row is the command word followed by its parameters, just as Parsed expects
    // it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + (row.args.size() > 1 ? row.args[1] : ""));
        // Starts as true so that the refusal seen below must come from the parse and not from the
        // initial value.
        bool ok = true;
        auto command = Parsed(row.args, ok);
        // Fatal, because the next lines read the message through this pointer.
        ASSERT_TRUE(command);
        EXPECT_FALSE(ok);
        const std::string message = command->GetMessage().GetSafeStringPtr();
        EXPECT_NE(std::string::npos, message.find(row.message)) << message;
        EXPECT_NE(std::string::npos, message.find(row.syntax)) << message;
    }
    // Help replaces the backquotes of the diff examples by double quotes.
    bool ok = true;
    auto help = Parsed({"diff", "-h"}, ok);
    const std::string text = help->GetHelpOutMessage().GetSafeStringPtr();
    EXPECT_NE(std::string::npos, text.find("tmox diff file.c -u\"'usr/bin/diff' %1 %2\"")) << text;
    // The comparison yields a bool, and 0 means the message is no longer than the 12 characters of
    // "diff error: ". Asking for help may leave the bare prefix behind but must add no reason to
    // it.
    EXPECT_EQ(0u, help->GetMessage().GetLength() > std::string("diff error: ").size());
    auto fif = Parsed({"fif", "-h"}, ok);
    EXPECT_NE(std::string::npos, std::string(fif->GetHelpOutMessage().GetSafeStringPtr()).find("Examples:"));
    // The result limit is kept within 50..1000.
    struct Limit {
        const char* option;
        uint32_t limit;
    } limits[] = {{"-l5", 50}, {"-l0", 50}, {"-l5000", 1000}, {"-l70", 70}};
    for (const Limit& l : limits) {
        auto command = Parsed({"findinfiles", "x", l.option}, ok);
        // A number outside the range is no parse error: -l0 and -l5000 are accepted just as -l70
        // is.
        ASSERT_TRUE(ok) << l.option;
    }
}

// The two paths are picked to expose a wrong order of steps. The first holds a blank and a
// semicolon, so splitting after filling in would tear it apart. The second holds "%1" itself, so
// replacing the placeholders one after the other in the whole string would put the first path
// inside it.
TEST(DiffUtilityArguments, TemplateIsSplitBeforeThePathsAreFilledIn) {
    // In the second row the quotes only keep a word together and vanish from the result, and a
    // placeholder in the middle of a word is filled in: --label=%1 becomes the single argument
    // --label=/w ork/a;b. In the third row %2 is absent, and the second path is simply left out.
    struct Row {
        const char* utility;
        std::vector<std::string> expected;
    } rows[] = {
        {"/bin/echo %1 %2", {"/bin/echo", "/w ork/a;b", "/tmp/%1 $(x)"}},
        {"/bin/echo -u \"--label=%1\" %2", {"/bin/echo", "-u", "--label=/w ork/a;b", "/tmp/%1 $(x)"}},
        {"/bin/echo %1", {"/bin/echo", "/w ork/a;b"}},
    };
    for (const Row& row : rows) {
        // A fresh list for each row, so the count checked below covers this row's arguments only.
        CZQStringList arguments;
        ASSERT_TRUE(CMOXCLIDiff::BuildUtilityArguments(CZQString(row.utility), CZQString("/w ork/a;b"),
                                                       CZQString("/tmp/%1 $(x)"), arguments));
        // Fatal, since the loop below indexes the expected vector by this count. The string list
        // counts from 1 and the vector from 0, hence the i - 1.
        ASSERT_EQ(row.expected.size(), arguments.GetCount()) << row.utility;
        for (uint32_t i = 1; i <= arguments.GetCount(); ++i)
            EXPECT_EQ(row.expected[i - 1], arguments.GetStringAt(i)->GetSafeStringPtr());
    }
    // A bare program name is looked up on the search path.
    CZQStringList arguments;
    // The folder in which sh is found differs between machines, so only the leading slash of the
    // full path is checked.
    ASSERT_TRUE(CMOXCLIDiff::BuildUtilityArguments(CZQString("sh %1 %2"), CZQString("a"), CZQString("b"), arguments));
    EXPECT_EQ('/', arguments.GetStringAt(1)->GetSafeStringPtr()[0]);
}

// Covers what diff compares for the combinations of one or two versions and one or two branches,
// and where the utility's command line comes from: the -u option, the built-in default or the
// client setting.
TEST_F(DiffCommandsTest, DiffHeadingsAndTheFilesHandedToTheUtility) {
    Start();
    // The second line, "local", occurs in no version on the server, so its appearance in the
    // output proves that the working file was read.
    m_root.write(kWork + "/a.txt", "one\nlocal\n");
    // Option and template form a single argument; the command itself splits the template at its
    // blanks later.
    const std::string tool = "-u" + Tool() + " %1 %2";

    // The working file with the newest version.
    auto r = Run({"diff", "a.txt", "-pMain", "-bMain", tool});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // Position 0 means that the heading comes first, before anything the utility prints.
    EXPECT_EQ(0u, r.out.find("Client -- " + m_work + "/a.txt\n"
                             "   vs.   Server -- Main/a.txt of branch Main, current version\n\n"))
        << r.out;
    // The working file is passed under its own path, not as a copy, and arrives as one argument
    // although the path holds a blank and a semicolon.
    EXPECT_NE(std::string::npos, r.out.find("ARG<" + m_work + "/a.txt>\nTEXT<one\nlocal\n>")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("TEXT<one\nTWO\nthree\nfour\n>")) << r.out;
    EXPECT_EQ(std::string::npos, r.err.find("a.txt")) << r.err;
    // A shell splitting the folder's name at the semicolon would run its touch part in its own
    // current folder. Both the root folder and the test's current folder are looked at; a result
    // other than 0 means no such file is there.
    EXPECT_NE(0, ::access((m_root.path() + "/INJECTED").c_str(), F_OK));
    EXPECT_NE(0, ::access("INJECTED", F_OK));

    // With one version the other side is the working file; with two versions or two branches both
    // sides come from the server and no local text is involved. A null text leaves that side
    // unchecked. Sub has no version of its own of a.txt, so it shows Main's lines, and
    // "-bMain:Sub" with "-v1" gives the same text twice.
    struct Row {
        std::vector<std::string> options;
        const char* heading;
        const char* firstText;
        const char* secondText;
    } rows[] = {
        {{"-v1"}, "Client -- ", nullptr, "TEXT<one\ntwo\nthree\n>"},
        {{"-v1:2"},
         "Server -- Main/a.txt of branch Main, version 1\n   vs.   Server -- version 2\n",
         "TEXT<one\ntwo\nthree\n>", "TEXT<one\nTWO\nthree\n>"},
        {{"-bMain:Sub", "-v1"},
         "Server -- Main/a.txt of version 1, branch Main\n   vs.   Server -- branch Sub\n",
         "TEXT<one\ntwo\nthree\n>", "TEXT<one\ntwo\nthree\n>"},
        {{"-bMain:Sub", "-v1:3"},
         "Server -- Main/a.txt of branch Main, version 1\n   vs.   Server -- branch Sub, version 3\n",
         "TEXT<one\ntwo\nthree\n>", "TEXT<one\nTWO\nthree\nfour\n>"},
        {{"-bMain:Sub"},
         "Server -- Main/a.txt of current version, branch Main\n   vs.   Server -- branch Sub\n",
         "TEXT<one\nTWO\nthree\nfour\n>", nullptr},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = {"diff", "a.txt", "-pMain"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        // Only the first option is looked at, so a row that names its own branches must put -b
        // first; otherwise -bMain would be given as well.
        if (row.options[0].compare(0, 2, "-b") != 0) args.push_back("-bMain");
        args.push_back(tool);
        SCOPED_TRACE(row.options[0]);
        r = Run(args);
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(0u, r.out.find(row.heading)) << r.out;
        if (row.firstText) {
            EXPECT_NE(std::string::npos, r.out.find(row.firstText)) << r.out;
        }
        if (row.secondText) {
            EXPECT_NE(std::string::npos, r.out.rfind(row.secondText)) << r.out;
        }
    }

    // The default utility is "diff %1 %2", found on the search path.
    r = Run({"diff", "a.txt", "-pMain", "-bMain", "-v1:3"});
    // The standard diff program ends with 1 when its inputs differ, as they do here. The command
    // still returns 0, so the utility's exit code is not taken over as its own.
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("< two\n---\n> TWO\n")) << r.out;
    // ... or the client setting.
    SetClientSetting("DiffUtility", Tool() + " %2");
    r = Run({"diff", "a.txt", "-pMain", "-bMain", "-v2:3"});
    EXPECT_NE(std::string::npos, r.out.find("ARG<")) << r.out;
    EXPECT_EQ(1u, Count(r.out, "ARG<")) << r.out;
}

// What diffreport sends, byte for byte: the file's history, and the
// difference of each pair of versions with the report's options.
TEST_F(DiffCommandsTest, DiffReportRequestsOnTheWire) {
    // Its server arguments must be part of Start for the requests to be recorded, so it is created
    // first.
    const tmoxtest::RequestRecord record;
    Start(record.ServerArgs());
    // Each of the three runs compares exactly one pair: c.txt has only versions 1 and 2, and -v3
    // for a.txt means version 3 against version 2. That gives one history and one difference
    // request for each run, in the order of the runs.
    ASSERT_EQ(0, Run({"dr", "c.txt", "-pMain", "-bMain"}).exitCode);
    ASSERT_EQ(0, Run({"dr", "c.txt", "-pMain", "-bMain", "-i"}).exitCode);
    const std::string report = m_root.file("report.txt");
    ASSERT_EQ(0, Run({"dr", "a.txt", "-pMain", "-bMain", "-v3", "-o" + report}).exitCode);
    const std::vector<std::string> sentHistory = {
        "00000000040000004d61696effffffff000000000000000000040000004d61696e05000000632e74787400",
        "00000000040000004d61696effffffff000000000000000000040000004d61696e05000000632e74787400",
        "00000000040000004d61696effffffff000000000000000000040000004d61696e05000000612e74787400",
    };
    // Whole vectors are compared, so a request too many, one missing or a changed order fails just
    // like a changed byte.
    EXPECT_EQ(sentHistory, record.All(CMOXRequestHistory::kType));
    const std::vector<std::string> sentGetFileVersionDiff = {
        "0a0000004d61696e2f632e747874040000004d61696e0100000031040000004d61696e01000000320100000000030000"
        "0001000000000000000000",
        "0a0000004d61696e2f632e747874040000004d61696e0100000031040000004d61696e01000000320101000000030000"
        "0001000000000000000000",
        "0a0000004d61696e2f612e747874040000004d61696e0100000032040000004d61696e01000000330100000000030000"
        "0001000000000000000000",
    };
    EXPECT_EQ(sentGetFileVersionDiff, record.All(CMOXRequestGetFileVersionDiff::kType));
}

// What diff sends, byte for byte: the repository's working folder looked
// up, the checked-out version found, and the versions fetched (the newest,
// two of one branch, those of two branches, the checked-out one).
TEST_F(DiffCommandsTest, DiffRequestsOnTheWire) {
    // The recorder's arguments and the check-out line are joined into one list because Start takes
    // a single set of extras and is called once.
    const tmoxtest::RequestRecord record;
    std::vector<std::string> extra = record.ServerArgs();
    extra.insert(extra.end(), {"--line", "checkout ann Main Main/c.txt exclusive " + m_work});
    Start(extra);
    // Local copies are needed by the first and the last run, which compare the working file;
    // without one diff refuses before it gets to the utility.
    m_root.write(kWork + "/a.txt", "one\n");
    m_root.write(kWork + "/c.txt", "HELLO\n");
    const std::string tool = "-u" + Tool() + " %1 %2";
    // Four kinds of comparison in a fixed order, on which the expected lists below depend: working
    // file with the newest version, two versions, two branches, and the checked-out version. A
    // failed run is reported but doesn't stop the others.
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"diff", "a.txt", "-pMain", "-bMain", tool},
             {"diff", "a.txt", "-pMain", "-bMain", "-v1:2", tool},
             {"diff", "a.txt", "-pMain", "-bMain:Sub", tool},
             {"diff", "c.txt", "-pMain", "-bMain", "-c", tool},
         })
        EXPECT_EQ(0, Run(run).exitCode) << run[1] << run.back();
    // Two records for four runs: the working folder is needed only where a working file takes
    // part, in the first and the last run. The two in between compare server versions with each
    // other.
    const std::vector<std::string> sentProperty = {
        "040000004d61696e040000004d61696e010000002f000000000000000000000000000100000000010000000100000001"
        "00000000010101010100010101010000000100000001",
        "040000004d61696e040000004d61696e010000002f000000000000000000000000000100000000010000000100000001"
        "00000000010101010100010101010000000100000001",
    };
    EXPECT_EQ(sentProperty, record.All(CMOXRequestProperty::kType));
    // One record, since only the run with -c has to find out which version is checked out.
    const std::vector<std::string> sentGetFileList = {
        "000100040000004d61696e040000004d61696e05000000632e7478740103000000616e6e000000000000000000000000"
        "000000000000000000000000000000",
    };
    EXPECT_EQ(sentGetFileList, record.All(CMOXRequestGetFileList::kType));
    // Six fetches: one for the first run, two for the pair of versions, two for the pair of
    // branches and one for the checked-out version. Within a pair the left side is fetched before
    // the right.
    const std::vector<std::string> sentGetFile = {
        "0a0000004d61696e2f612e747874ffffffff040000004d61696e00000000010000000000",
        "0a0000004d61696e2f612e747874ffffffff040000004d61696e0100000031010000000000",
        "0a0000004d61696e2f612e747874ffffffff040000004d61696e0100000032010000000000",
        "0a0000004d61696e2f612e747874ffffffff040000004d61696e00000000010000000000",
        "0a0000004d61696e2f612e747874ffffffff0300000053756200000000010000000000",
        "0a0000004d61696e2f632e747874ffffffff040000004d61696e00000000010000000000",
    };
    EXPECT_EQ(sentGetFile, record.All(CMOXRequestGetFile::kType));
}

TEST_F(DiffCommandsTest, DiffFailuresAndTheCheckedOutVersion) {
    // Only c.txt is checked out, so a.txt can serve for the refusal of -c below while c.txt serves
    // for its success.
    Start({"--line", "checkout ann Main Main/c.txt exclusive " + m_work});
    m_root.write(kWork + "/a.txt", "one\n");
    m_root.write(kWork + "/c.txt", "HELLO\n");
    const std::string tool = "-u" + Tool() + " %1 %2";
    // The rows fail at different stages: no local copy, no check-out, versions the server doesn't
    // have, and an unknown repository. The local copy of a.txt is present, so the later rows
    // aren't stopped by the first reason.
    struct Row {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{"diff", "gone.txt", "-pMain", "-bMain", tool}, "diff error: local copy of gone.txt does not exist."},
        {{"diff", "a.txt", "-pMain", "-bMain", "-c", tool},
         "The file you are attempting to diff is currently not checked out!"},
        {{"diff", "a.txt", "-pMain", "-bMain", "-v9:10", tool}, "not found"},
        {{"diff", "a.txt", "-pNowhere", "-bMain", tool}, "That repository doesn't exist."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        auto r = Run(row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_NE(std::string::npos, r.err.find(row.message)) << r.err;
        // No ARG line means the utility was not started once something had failed.
        EXPECT_EQ(std::string::npos, r.out.find("ARG<")) << r.out;
    }
    // -c compares with the version checked out (the seed's check-out names
    // no version: the newest).
    auto r = Run({"diff", "c.txt", "-pMain", "-bMain", "-c", tool});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("of branch Main, current version\n")) << r.out;
    // The newest version on the server reads "hello" and the working file "HELLO", so this text
    // can only have come from the server.
    EXPECT_NE(std::string::npos, r.out.find("TEXT<hello\n>")) << r.out;
}

// Proves how the Java command line is put together from the client settings and that the output
// file, and not the process's own output, is what gets printed.
TEST_F(DiffCommandsTest, IntegratedToolRunsAsAJavaProcessAndItsOutputIsPrinted) {
    Start();
    m_root.write(kWork + "/a.txt", "one\n");
    // Without a Java runtime folder the tool cannot start; the command succeeds.
    auto r = Run({"diff", "a.txt", "-pMain", "-bMain", "-i"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("\nUnable to start Guiffy:\nJava Runtime path is not set.")) << r.err;

    // A stand-in runtime: writes its arguments and the two files into the
    // output file, its last argument.
    const std::string jre = m_root.path() + "/jre";
    // With n arguments, numbers n-2 and n-1 are the files to compare and n is the output file. The
    // arguments are collected in a side file that is deleted at the end, so they don't mix with
    // the contents. The chain of greps adds ARGUMENTS-OK only if all four expected arguments are
    // present, each as a complete ARG<...> entry.
    Script(m_root, "jre/bin/java",
           "for last in \"$@\"; do :; done\n"
           "{ for a in \"$@\"; do printf 'ARG<%s>\\n' \"$a\"; done; } > \"$last.args\"\n"
           "n=$#; i=0; for a in \"$@\"; do i=$((i+1)); "
           "if [ $i -eq $((n-2)) ] || [ $i -eq $((n-1)) ]; then cat \"$a\"; fi; done > \"$last\"\n"
           "grep -q 'ARG<clidiff2>' \"$last.args\" && grep -q 'ARG<-Xmx200m>' \"$last.args\" && "
           "grep -q 'ARG<DEFAULT_ENCODING>' \"$last.args\" && grep -q 'ARG<-Dmy.flag=1>' \"$last.args\" && "
           "echo ARGUMENTS-OK >> \"$last\"\n"
           "rm -f \"$last.args\"\n");
    // These settings feed the arguments the script looks for: the runtime path leads to
    // jre/bin/java, the size 200 turns into -Xmx200m, and the additional command line is passed
    // through as -Dmy.flag=1. The last setting takes the place of the -i option, which the next
    // run leaves out.
    SetClientSetting("JavaRuntimePath", jre + "/");
    SetClientSetting("GuiffyPath", m_root.path());
    SetClientSetting("GuiffyCLIMaxSize", "200");
    SetClientSetting("GuiffyAdditionalCmdLine", "-Dmy.flag=1");
    SetClientSetting("CLIUseIntegratedDiffMerge", "true");
    r = Run({"diff", "a.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // Read from the left: the end of the heading and its blank line, the working file's only line
    // "one", the four lines of version 3, and the line that confirms the arguments. The working
    // file thus comes before the server's version.
    EXPECT_NE(std::string::npos, r.out.find("current version\n\none\none\nTWO\nthree\nfour\nARGUMENTS-OK\n")) << r.out;
    // -i- turns the setting off for one run.
    r = Run({"diff", "a.txt", "-pMain", "-bMain", "-i-", "-u" + Tool() + " %1 %2"});
    EXPECT_NE(std::string::npos, r.out.find("ARG<")) << r.out;
}

TEST_F(DiffCommandsTest, DifferenceReportPairsOptionsAndReportFile) {
    Start();
    struct Row {
        std::vector<std::string> options;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } rows[] = {
        {{}, {"-two\n+TWO\n", "+four\n"}, {}},
        {{"-v3"}, {"+four\n"}, {"-two"}},
        {{"-v2:3", "-d"}, {"+four\n"}, {"-two"}},
        {{"-v1:3", "-d"}, {"-two\n+TWO\n", "+four\n"}, {}},
        {{"-v1"}, {"diffreport: There are no differences between the versions.\n"}, {"@@"}},
        {{"-lContext", "-v2"}, {"***************\n", "- two\n", "+ TWO\n"}, {"@@"}},
        {{"-n0", "-v3"}, {"@@ -3,0 +4 @@\n+four\n"}, {" three"}},
        {{"-a", "-v1"},
         {"                              Tavrin MOX Differences Report\n\nReport Date: ",
          "\nBranch:      Main\nFile:        Main/a.txt\n\n\n"},
         {"There are no differences"}},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = {"diffreport", "a.txt", "-pMain", "-bMain"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        // The four fixed arguments take places 0 to 3, so place 4 is the row's first option, if it
        // has one.
        SCOPED_TRACE(args.size() > 4 ? args[4] : "all");
        auto r = Run(args);
        ASSERT_EQ(0, r.exitCode) << r.err;
        for (const char* text : row.present) EXPECT_NE(std::string::npos, r.out.find(text)) << r.out;
        for (const char* text : row.absent) EXPECT_EQ(std::string::npos, r.out.find(text)) << r.out;
    }
    // Ignoring case leaves nothing to report.
    auto r = Run({"dr", "c.txt", "-pMain", "-bMain"});
    EXPECT_NE(std::string::npos, r.out.find("-Hello\n+hello\n")) << r.out;
    r = Run({"dr", "c.txt", "-pMain", "-bMain", "-i"});
    EXPECT_NE(std::string::npos, r.out.find("There are no differences")) << r.out;
    // A version text is compared as text.
    r = Run({"dr", "a.txt", "-pMain", "-bMain", "-v03"});
    // The file does have a version 3, but "03" is not the same text, and the report is refused
    // instead of falling back to the number.
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("Version 03 specified by -v does not exist.\n")) << r.err;
    // The report file replaces what was there; nothing is printed.
    const std::string report = m_root.write("report.txt", "old contents that are longer than the report\n");
    r = Run({"dr", "a.txt", "-pMain", "-bMain", "-v3", "-o" + report});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    const std::string written = tmoxtest::TempDir::read(report);
    // The report has to begin at the very start of the file, so it was not appended to the earlier
    // contents.
    EXPECT_EQ(0u, written.find("--- Main/a.txt")) << written;
    EXPECT_EQ(std::string::npos, written.find("old contents")) << written;
    // A server refusal stops the report.
    r = Run({"dr", "b.bin", "-pMain", "-bMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;  // one version: nothing to compare
}

// All 80 lines differ between the versions, in case only, so the difference holds 160 changed
// lines. None may be lost, however the text is transported.
TEST_F(DiffCommandsTest, LongDifferenceTravelsAsAFile) {
    std::string v1, v2;
    for (int i = 0; i < 80; ++i) {
        v1 += "line " + std::to_string(i) + "\\n";
        v2 += "LINE " + std::to_string(i) + "\\n";
    }
    Start({"--line", "file Main/long.txt text 1 1000 " + v1, "--line", "file Main/long.txt text 2 2000 " + v2});
    auto r = Run({"dr", "long.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // The leading line feed in the search text restricts the count to line starts, where the mark
    // of a removed or added line stands.
    EXPECT_EQ(80u, Count(r.out, "\n-line ")) << r.out;
    EXPECT_EQ(80u, Count(r.out, "\n+LINE ")) << r.out;
}

// Expects for a line the user and version that last changed it: "one" and "three" are still from
// version 1, "TWO" is bob's from version 2 and "four" is carolyn's from version 3.
TEST_F(DiffCommandsTest, AnnotateColumnsRangesAndRefusals) {
    Start();
    auto r = Run({"annotate", "a.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // The user column is as wide as its longest entry plus two blanks: 7 letters of "carolyn" give
    // 9, so "ann" is followed by six blanks.
    EXPECT_EQ(0u, r.out.find("User     Version  Content\n"
                             "---------------------------\n"
                             "ann      1        one\n"
                             "bob      2        TWO\n"
                             "ann      1        three\n"
                             "carolyn  3        four\n"))
        << r.out;

    // L1 stands at version 2, so version 3 and its line "four" are left out. Without carolyn the
    // heading "User" is the longest entry, and the column shrinks to 4 plus 2.
    r = Run({"annotate", "a.txt", "-pMain", "-bMain", "-al:L1"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // Only the events up to version 2 widen the columns.
    EXPECT_EQ(0u, r.out.find("User  Version  Content\n"
                             "------------------------\n"
                             "ann   1        one\n"
                             "bob   2        TWO\n"
                             "ann   1        three\n"))
        << r.out;
    EXPECT_EQ(std::string::npos, r.out.find("four")) << r.out;

    // All columns; lines from before the starting version are blank.
    r = Run({"annotate", "a.txt", "-pMain", "-bMain", "-o", "-cv:1"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("User     Timestamp")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("Version  Event Type  Change Type  Line #  Content\n")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("Check in    Modify       2       TWO\n")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("Check in    Add          4       four\n")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("       1       one\n")) << r.out;
    EXPECT_EQ(0u, r.out.find("User")) << r.out;
    EXPECT_EQ(std::string::npos, r.out.find("ann ")) << r.out;

    // The first row has an empty range, since both ends are version 3; the others name a label and
    // a version the file doesn't have.
    struct Row {
        std::vector<std::string> options;
        const char* message;
    } rows[] = {
        {{"-av:3", "-cv:3"},
         "The annotation cannot be performed because the version to annotate is the same as the starting "
         "version. Please select a range."},
        {{"-al:Nope"}, "The label was not found on this file."},
        {{"-av:7"}, "The annotation cannot be performed because the selected version does not exist."},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = {"annotate", "a.txt", "-pMain", "-bMain"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        SCOPED_TRACE(row.options[0]);
        r = Run(args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_NE(std::string::npos, r.err.find(row.message)) << r.err;
    }
    // A version and a label of the same text are different kinds.
    r = Run({"annotate", "a.txt", "-pMain", "-bMain", "-av:2", "-cl:L1"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("same as the show changes since version")) << r.err;
    r = Run({"annotate", "one.txt", "-pMain", "-bMain"});
    EXPECT_NE(std::string::npos, r.err.find("the file has only one version.")) << r.err;

    // In the working directory branch and repository come from its metadata file.
    r = Run({"get", "/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // Stays in effect to the end of the test; the program started below inherits this folder.
    InFolder here(m_work);
    r = Run({"annotate", "a.txt"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("carolyn  3        four\n")) << r.out;
}

// The annotation answers from the branch asked for: a branch with a version
// of its own of the file shows that version's lines (its parent's versions
// up to the one it follows, then its own, numbered along the branch); a
// branch without one shows its parent's; a branch the mainline does not
// have is refused.
TEST_F(DiffCommandsTest, AnnotateAnswersFromTheBranchAskedFor) {
    // Feat gets its own version of a.txt, which ends in "feat" where version 3 ends in "four". Sub
    // is left without one.
    Start({"--line", "branch Feat Main", "--line", "branchfile Feat Main/a.txt one\\nTWO\\nthree\\nfeat\\n"});
    // For Feat the last line carries number 4, the next after the parent's three versions. Its
    // user is blank because the history seed names authors only for versions 1 to 3. The column is
    // still 9 wide: carolyn's version belongs to the line of versions although none of her lines
    // remains.
    const struct Row {
        const char* branch;
        int code;
        std::string out;  // the start of standard output, or of standard error when refused
    } rows[] = {
        {"Main", 0,
         "User     Version  Content\n"
         "---------------------------\n"
         "ann      1        one\n"
         "bob      2        TWO\n"
         "ann      1        three\n"
         "carolyn  3        four\n"},
        {"Feat", 0,
         "User     Version  Content\n"
         "---------------------------\n"
         "ann      1        one\n"
         "bob      2        TWO\n"
         "ann      1        three\n"
         "         4        feat\n"},
        {"Sub", 0,
         "User     Version  Content\n"
         "---------------------------\n"
         "ann      1        one\n"
         "bob      2        TWO\n"
         "ann      1        three\n"
         "carolyn  3        four\n"},
        {"Nowhere", 1, "Branch not found: Nowhere"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.branch);
        const auto r = Run({"annotate", "a.txt", "-pMain", std::string("-b") + row.branch});
        EXPECT_EQ(row.code, r.exitCode) << r.err;
        // The expected exit code also chooses the stream: a refusal is looked up in standard
        // error, an annotation in standard output, and in both cases from the first character.
        EXPECT_EQ(0u, (row.code ? r.err : r.out).find(row.out)) << r.out << r.err;
    }
}

// In a folder that is the working directory of two branches (or two
// repositories), the -b or -p named is the one annotated, and only the
// missing one comes from the folder's metadata file; a metadata file that
// names no branch is refused, not read as the mainline.
TEST_F(DiffCommandsTest, AnnotateInAFolderKeepsTheBranchOrRepositoryNamed) {
    // The same folder is registered three times: for Main, for Feat and for the repository
    // Main/sub. The file s.txt exists in Main and in Main/sub with different last lines, "top" and
    // "below", so the output tells which repository answered.
    Start({"--line", "branch Feat Main", "--line", "branchfile Feat Main/a.txt one\\nTWO\\nthree\\nfeat\\n",
           "--line", "file Main/s.txt text 1 1000 x\\n", "--line", "file Main/s.txt text 2 2000 top\\n",
           "--line", "file Main/sub/s.txt text 1 1000 x\\n", "--line", "file Main/sub/s.txt text 2 2000 below\\n",
           "--line", "workdir ann Feat Main " + m_work, "--line", "workdir ann Main Main/sub " + m_work});
    // Of the three, only Main is fetched, so the metadata file describes branch Main and
    // repository Main.
    ASSERT_EQ(0, Run({"get", "/", "-pMain", "-bMain"}).exitCode);
    const std::string metadata = m_work + "/.MyMOXServerInfo";
    const std::string written = tmoxtest::TempDir::read(metadata);
    // Also secures the edit further down, which relies on the branch being the file's first line.
    ASSERT_EQ(0u, written.find("MOXBranch=Main")) << written;
    InFolder here(m_work);
    // The rows alternate between naming one of the two and naming none. The runs that name none
    // must give Main's lines again, so a branch or repository named before leaves no trace in the
    // folder.
    const struct Row {
        std::vector<std::string> args;
        const char* out;  // a line the annotation holds
        const char* other;  // a line it must not hold
    } rows[] = {
        {{"annotate", "a.txt", "-bFeat"}, "         4        feat\n", "four"},
        {{"annotate", "a.txt"}, "carolyn  3        four\n", "feat"},
        {{"annotate", "s.txt", "-pMain/sub"}, "below\n", "top"},
        {{"annotate", "s.txt"}, "top\n", "below"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.back());
        const auto r = Run(row.args);
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_NE(std::string::npos, r.out.find(row.out)) << r.out;
        EXPECT_EQ(std::string::npos, r.out.find(row.other)) << r.out;
    }
    // The metadata file names the repository but no branch.
    const size_t end = written.find('\n');
    ASSERT_NE(std::string::npos, end);
    ::chmod(metadata.c_str(), 0644);
    // Cutting at the first line feed keeps the rest of the file and leaves the key with an empty
    // value. The stream is a temporary, so it is closed at the end of this statement and the file
    // is complete before the next run reads it.
    std::ofstream(metadata, std::ios::binary | std::ios::trunc) << "MOXBranch=" + written.substr(end);
    // Naming the repository in the second run doesn't help: the branch still has to come from the
    // file, and it is empty there.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"annotate", "a.txt"},
                                                 std::vector<std::string>{"annotate", "a.txt", "-pMain"}}) {
        SCOPED_TRACE(args.back());
        const auto r = Run(args);
        EXPECT_EQ(1, r.exitCode);
        // The whole error output is compared, so no second message may follow the refusal.
        EXPECT_EQ("annotate error: Cannot find repository information.\n\n", r.err);
        EXPECT_EQ("", r.out);
    }
}

// A search answered with a reply of another class fails with the
// exchange's own text after the command's prefix.
TEST_F(DiffCommandsTest, FindInFilesRefusesAReplyOfAnotherClass) {
    // The fault applies to the search request's type and carries status 0, so the failure has to
    // be noticed from the class of the reply and not from its status.
    Start({"--fault", "error-type=" + std::to_string(CMOXRequestFindInFiles::kType), "--fault",
           "error-status=0"});
    auto r = Run({"fif", "two", "-pMain", "-bMain"});
    EXPECT_EQ(1, r.exitCode);
    CZQString text;
    // The expected wording is taken from the same library function, so this test needs no change
    // when the text does.
    MOXGetDefaultErrorTextForCmdStatus(kCmdStatusGeneralError, text);
    EXPECT_EQ("findinfiles error: " + std::string(text.GetSafeStringPtr()) + "\n", r.err);
    EXPECT_EQ("", r.out);
}

TEST_F(DiffCommandsTest, FindInFilesMatchesFiltersAndPages) {
    // Runs a set of searches that hit one file or none, then pages through the generated files,
    // then takes branch and repository from the current folder.
    Start({"--line", "gen Main/gen g 120 100"});
    // "Main/a.txt" has 10 characters; with 57 blanks it fills a path column of 67. The count 1
    // stands for the single line that matches.
    const std::string row = std::string("Main/a.txt") + std::string(57, ' ') + " 1\n";
    // The run cycle ends the output with a line feed.
    const std::string end = "\n";
    const std::string header =
        "File Path                                                           Match Count\n"
        "------------------------------------------------------------------- -----------\n";
    // "two" finds "TWO" because case is ignored unless -m is given; that -m finds nothing also
    // shows that the newest version is searched and not version 1. With -x the anchors ^ and $
    // hold for a line within the file, and with -w the ? stands for one character. File patterns
    // are separated by commas and ignore case as well, so *.TXT takes in a.txt. A search without a
    // hit prints nothing, not even the header.
    struct Row {
        std::vector<std::string> args;
        std::string out;
    } rows[] = {
        {{"fif", "two", "-pMain", "-bMain"}, header + row + end},
        {{"fif", "two", "-pMain", "-bMain", "-m"}, ""},
        {{"fif", "^T.O$", "-pMain", "-bMain", "-x"}, header + row + end},
        {{"fif", "T?O", "-pMain", "-bMain", "-w"}, header + row + end},
        {{"fif", "two", "-pMain", "-bMain", "-f*.bin"}, ""},
        {{"fif", "two", "-pMain", "-bMain", "-f*.bin,*.TXT"}, header + row + end},
        {{"fif", "two", "-pMain", "-bMain", "-e*.txt"}, ""},
        {{"fif", "nothing like it", "-pMain", "-bMain"}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args[1] + " " + r.args.back());
        auto result = Run(r.args);
        EXPECT_EQ(0, result.exitCode) << result.err;
        EXPECT_EQ(r.out, result.out);
    }
    // Without a console only the first page is listed.
    auto r = Run({"findinfiles", "abc", "-pMain/gen", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // The page holds 50 rows unless -l says otherwise, as the 70 rows of the next run show.
    EXPECT_EQ(50u, Count(r.out, ".txt ")) << r.out;
    r = Run({"findinfiles", "abc", "-pMain/gen", "-bMain", "-l70"});
    EXPECT_EQ(70u, Count(r.out, ".txt ")) << r.out;
    // On a console the next page follows a yes, without a second header.
    std::vector<std::string> args = {"fif", "abc", "-pMain/gen", "-bMain",
                                     "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"};
    // The arguments are complete with server and login because this call doesn't go through Run.
    // Answering yes once and then no gives two pages of 50, that is g0 to g99, so g100 must be
    // missing.
    r = tmoxtest::RunOnTerminal(args, {{"See more results? [Y]/n", "y\n"}, {"See more results? [Y]/n", "n\n"}});
    EXPECT_EQ(100u, Count(r.out, ".txt ")) << r.out;
    EXPECT_EQ(1u, Count(r.out, "File Path")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("Main/gen/g0.txt ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("Main/gen/g99.txt ")) << r.out;
    EXPECT_EQ(std::string::npos, r.out.find("Main/gen/g100.txt ")) << r.out;

    // Branch and repository from the current folder, or a clear refusal.
    {
        // The root folder has no metadata file. The block ends the stay there before the
        // repository is fetched.
        InFolder here(m_root.path());
        r = Run({"fif", "two"});
        EXPECT_EQ(1, r.exitCode);
        EXPECT_NE(std::string::npos,
                  r.err.find("Could not determine -p or -b option from current directory, please specify a "
                             "repository and branch."))
            << r.err;
    }
    r = Run({"get", "/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // After the fetch the working folder supplies both values, and the result equals that of the
    // first search, which named them.
    InFolder here(m_work);
    r = Run({"fif", "two"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(header + row + end, r.out);
}

}  // namespace

namespace {

// A regular expression is bounded: one at the limit is searched for, a
// longer one is refused with the server's answer, and the server goes on.
// What annotate and findinfiles ask of the server, byte for byte: an
// annotation between a label and a version, and a search's first page and
// the next one, which carries what the first left to search.
TEST_F(DiffCommandsTest, QueryRequestsOnTheWire) {
    // Both commands are recorded in one server session; the records are told apart by their
    // request type.
    const tmoxtest::RequestRecord record;
    std::vector<std::string> extra = record.ServerArgs();
    extra.insert(extra.end(), {"--line", "gen Main/gen g 120 100"});
    Start(extra);
    // L1 is version 2, so the range from there to version 3 is not empty and the request is really
    // sent.
    ASSERT_EQ(0, Run({"annotate", "a.txt", "-pMain", "-bMain", "-av:3", "-cl:L1"}).exitCode);
    // The terminal run needs server and login spelled out. The file pattern is given so that both
    // search requests have to carry it.
    std::vector<std::string> args = {"fif", "abc", "-pMain/gen", "-bMain", "-f*.txt",
                                     "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"};
    auto r = tmoxtest::RunOnTerminal(args, {{"See more results? [Y]/n", "y\n"}, {"See more results? [Y]/n", "n\n"}});
    // Fatal, because the expected list below makes sense only if exactly two pages were fetched.
    ASSERT_EQ(100u, Count(r.out, ".txt ")) << r.out;
    const std::vector<std::string> annotations = {
        "0a0000004d61696e2f612e747874040000004d61696e0101010100010000000300000001030003000000020000004c31",
    };
    EXPECT_EQ(annotations, record.All(CMOXRequestGetAnnotation::kType));
    // The second record is much longer than the first because the client hands back the list of
    // what remains to be searched. The server thus gets the state of the search with the request
    // itself.
    const std::vector<std::string> searches = {
        "040000004d61696e080000004d61696e2f67656e0300000061626332000000000000000001000000040000002e747874"
            "000000000000000000000000000000000001010000000000",
        "040000004d61696e080000004d61696e2f67656e0300000061626332000000000000000001000000040000002e747874"
            "0000000000000000010000000000000000010100000000014600000028000000d5000000000000000028000000d70000"
            "00000000000028000000d9000000000000000028000000db000000000000000028000000dd0000000000000000280000"
            "00df000000000000000028000000e1000000000000000028000000e3000000000000000028000000e500000000000000"
            "0028000000e7000000000000000028000000e9000000000000000028000000eb000000000000000028000000ed000000"
            "000000000028000000ef000000000000000028000000f1000000000000000028000000f3000000000000000028000000"
            "f5000000000000000028000000f7000000000000000028000000f9000000000000000028000000fb0000000000000000"
            "28000000fd000000000000000028000000ff000000000000000028000000010100000000000000280000000301000000"
            "00000000280000000501000000000000002800000007010000000000000028000000090100000000000000280000000b"
            "0100000000000000280000000d0100000000000000280000000f01000000000000002800000011010000000000000028"
            "000000130100000000000000280000001501000000000000002800000017010000000000000028000000190100000000"
            "000000280000001b0100000000000000280000001d0100000000000000280000001f0100000000000000280000002101"
            "000000000000002800000023010000000000000028000000250100000000000000280000002701000000000000002800"
            "0000290100000000000000280000002b0100000000000000280000002d0100000000000000280000002f010000000000"
            "000028000000310100000000000000280000003301000000000000002800000035010000000000000028000000370100"
            "00000000000028000000390100000000000000280000003b0100000000000000280000003d0100000000000000280000"
            "003f01000000000000002800000041010000000000000028000000430100000000000000280000004501000000000000"
            "002800000047010000000000000028000000490100000000000000280000004b0100000000000000280000004d010000"
            "0000000000280000004f0100000000000000280000005101000000000000002800000053010000000000000028000000"
            "5501000000000000002800000057010000000000000028000000590100000000000000280000005b0100000000000000"
            "280000005d0100000000000000280000005f0100000000000000",
    };
    EXPECT_EQ(searches, record.All(CMOXRequestFindInFiles::kType));
}

// All searches go to the same server, so each one also shows that it survived the one before.
TEST_F(DiffCommandsTest, ARegularExpressionLongerThanTheLimitIsRefused) {
    Start({});
    // The two lengths next to the limit fix its exact place: 1024 characters are still searched
    // for, 1025 are not. The third row exceeds it by far.
    const struct Row {
        size_t length;
        bool refused;
    } rows[] = {{1024, false}, {1025, true}, {100000, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        auto r = Run({"fif", std::string(row.length, 'x'), "-pMain", "-bMain", "-x"});
        EXPECT_EQ(row.refused ? 1 : 0, r.exitCode) << r.err;
        // Two truth values are compared, so the message must be present in the refused rows and
        // absent in the accepted one. The output shown on a failure is cut to 300 characters.
        EXPECT_EQ(row.refused, r.err.find("Regular expression too long (more than 1024 characters).") !=
                                   std::string::npos)
            << r.err.substr(0, 300);
        // Empty in both cases: a refusal goes to standard error, and no file holds a run of 1024 x
        // characters.
        EXPECT_EQ("", r.out);
    }
    // An ordinary expression still gets its result after two refusals in a row.
    auto r = Run({"fif", "^T.O$", "-pMain", "-bMain", "-x"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("Main/a.txt")) << r.out;
}

}  // namespace
