// The run cycle of tmox, through the program itself.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/CMOXCLIApp.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQRegistry.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

using tmoxtest::ProgramResult;
using tmoxtest::RunProgram;
using tmoxtest::TmoxProgramPath;

namespace {

// A run of tmox and what it is to give.
struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err;
};

class TmoxRun : public ::testing::Test {
protected:
    ProgramResult Run(const std::vector<std::string>& args, const std::string& input = std::string()) {
        return RunProgram(TmoxProgramPath(), args, input);
    }
    void ExpectRuns(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            std::string label;
            for (const std::string& a : c.args) label += "[" + a + "]";
            SCOPED_TRACE(label);
            ProgramResult r = Run(c.args);
            EXPECT_EQ(r.exitCode, c.code);
            EXPECT_EQ(r.out, c.out);
            EXPECT_EQ(r.err, c.err);
        }
    }
    tmoxtest::TempHome home;
    const std::string help = CMOXCLIApp::GetGeneralHelpText();
};

const char kRetiredNotice[] =
    "The selected command is no longer accessible from the Tavrin MOX command\n"
    "line interface.  Please use the graphical Tavrin MOX client to perform\n"
    "this operation.\n";

TEST_F(TmoxRun, GeneralHelpAndExitCodes) {
    ExpectRuns({
        {{}, 1, "", help},
        {{"-h"}, 0, help, ""},
        {{"-help"}, 0, help, ""},
        {{"-Hx"}, 0, help, ""},
        {{"+u"}, 1, "", help},  // the switch alone leaves no command
        {{"nosuch"}, 1, "", "Error: nosuch is not a command.\n" + help},
        {{""}, 1, "", "Error:  is not a command.\n" + help},
        {{"-x"}, 1, "", "Error: -x is not a command.\n" + help},
        {{"ge"}, 1, "", "Error: ge is not a command.\n" + help},  // no abbreviations
        {{"addtrigger", "-x", "anything"}, 1, "", kRetiredNotice},
        {{"CheckOutReport"}, 1, "", kRetiredNotice},
        {{"+U", "tr", "+u-"}, 1, "", kRetiredNotice},
        // A batch that does not parse reports on standard output.
        {{"batch", "nosuchfile"}, 1,
         "batch error: Cannot load from the batch text file.\n\nSyntax:\ntmox batch InputFile [-h] [-oOutputFile] "
         "[-y[Username:Password|+|=]] \n [-zMOXServerAddr:PortNum|-zPath] [+u]\n\n",
         ""},
    });
}

// Only a word beginning with "-h" asks for the general help; "help",
// "--help" and "--version" are names like any other that is no command (the
// version is the version command's, a command's help its own -h).
TEST_F(TmoxRun, HelpAndVersionSpellingsThatAreNoCommand) {
    ExpectRuns({
        {{"--help"}, 1, "", "Error: --help is not a command.\n" + help},
        {{"help"}, 1, "", "Error: help is not a command.\n" + help},
        {{"HELP", "get"}, 1, "", "Error: HELP is not a command.\n" + help},
        {{"--version"}, 1, "", "Error: --version is not a command.\n" + help},
        {{"-version"}, 1, "", "Error: -version is not a command.\n" + help},
        {{"-hversion"}, 0, help, ""},
    });
}

// The lines of the general help that look like slips (the short underline
// of the label commands, the comma missing after "branchtree (bt)", the
// trailing blanks) are the help's own text and stay as they are.
TEST_F(TmoxRun, GeneralHelpKeepsItsOwnLines) {
    for (const char* lines : {"\nLabel commands\n-------------\naddlabel (albl), editlabel (elbl), label,",
                              "\nbranchdiff (bd), branchhistory (bh), branchproperty (bp), branchtree (bt) \n"
                              "changebranchattrib (cba),",
                              "\naddshelf (as), lsshelf, rmshelf, shelf, unshelf \n\nChangelist commands\n",
                              "\nsetzqdb (szq)\n\n\nOther commands\n--------------\n"}) {
        EXPECT_NE(help.find(lines), std::string::npos) << lines;
    }
}

TEST_F(TmoxRun, HelpTextShape) {
    ASSERT_FALSE(help.empty());
    EXPECT_EQ(help.rfind("Tavrin MOX CLI commands use the following syntax:\ntmox command [arguments] [options]\n", 0),
              0u);
    EXPECT_NE(help.back(), '\n');
    EXPECT_EQ(help.substr(help.size() - 8), "\nversion");
    EXPECT_NE(help.find("\nAvailable commands\n==================\n\nFile commands\n"), std::string::npos);
    EXPECT_NE(help.find("Server connection \ninformation. To configure default values for this information, use the \n"),
              std::string::npos);  // trailing blanks belong to the lines
    size_t lines = 1;
    for (char c : help) lines += c == '\n';
    EXPECT_EQ(lines, 98u);
}

TEST_F(TmoxRun, ServerTextsCannotDriveTheTerminal) {
    ProgramResult r = Run({"no\x1b[2Jsuch"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_NE(r.err.find("Error: no\\x1B[2Jsuch is not a command.\n"), std::string::npos);
}

TEST(CLIArguments, OnlyTheUnicodeSwitchIsDropped) {
    const char* argv[] = {"tmox", "+u", "get", "+update.c", "+U", "+u-", "+U-", "+u--", "+uX", "-u"};
    CZQStringList list;
    BuildCLIArgumentList(static_cast<int>(sizeof argv / sizeof argv[0]), argv, list);
    std::vector<std::string> got;
    for (uint32_t i = 1; const CZQString* s = list.GetStringAt(i); ++i) got.emplace_back(s->GetSafeStringPtr());
    EXPECT_EQ(got, (std::vector<std::string>{"tmox", "get", "+update.c", "+u--", "+uX", "-u"}));
}

TEST_F(TmoxRun, ProgramNameSwitchAndUtf8ArgumentsSurvive) {
    ProgramResult r = Run({"+u", "n\xc3\xa4me"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.rfind("Error: n\xc3\xa4me is not a command.\n", 0), 0u);
}

TEST_F(TmoxRun, ASettingsFileThatIsNoRegularFileIsRefusedNotWaitedOn) {
    const std::string file = home.path() + "/.corvane/vrmoxclient.conf";
    struct Row {
        const char* what;
        bool fifo;
    } rows[] = {{"a FIFO", true}, {"a folder", false}};
    for (const Row& row : rows) {
        tmoxtest::RemoveTree(home.path() + "/.corvane");
        ASSERT_EQ(0, ::mkdir((home.path() + "/.corvane").c_str(), 0700));
        ASSERT_EQ(0, row.fifo ? ::mkfifo(file.c_str(), 0600) : ::mkdir(file.c_str(), 0700));
        // A hang ends after 20 seconds with 124.
        auto r = RunProgram("/usr/bin/timeout", {"20", TmoxProgramPath(), "ls", "-z127.0.0.1:1"});
        EXPECT_EQ(1, r.exitCode) << row.what;
        EXPECT_EQ("Could not read configuration file: " + file + "\n", r.err) << row.what;
    }
}

// A settings file left unread for a line past the bound stops every command
// that reads it, naming the file and the bound, and stays as it was: a
// server command does not take it for a file without a server, nor does
// setclient list its settings as not set. A line of the bound is read.
TEST_F(TmoxRun, ASettingsLinePastTheBoundStopsEveryCommandNamingTheFileAndTheBound) {
    const std::string file = home.path() + "/.corvane/vrmoxclient.conf";
    const std::string said =
        "Configuration file error [" + file + "]: a line is longer than 1048576 bytes, so the file is not read\n";
    for (const size_t length : {CZQRegistryInd::kMaxLineBytes, CZQRegistryInd::kMaxLineBytes + 1}) {
        const bool read = length == CZQRegistryInd::kMaxLineBytes;
        SCOPED_TRACE(std::to_string(length) + " bytes");
        tmoxtest::RemoveTree(home.path() + "/.corvane");
        ASSERT_EQ(0, ::mkdir((home.path() + "/.corvane").c_str(), 0700));
        const std::string bytes =
            "ServerPort:1\nServerAddress:127.0.0.1\nNote:" + std::string(length - 5, 'n') + "\n";
        std::ofstream(file, std::ios::binary) << bytes;
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"ls", "-pMain"}, {"setclient"}, {"setclient", "-z127.0.0.1:2"}}) {
            SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
            const ProgramResult r = Run(args);
            // Read, ls finds no server on port 1 and setclient does its work.
            EXPECT_EQ(read && args[0] == "setclient" ? 0 : 1, r.exitCode) << r.out << r.err;
            if (read) {
                EXPECT_FALSE(tmoxtest::Has(r.err, "Configuration file error")) << r.err;
                if (args.size() == 1) {
                    EXPECT_TRUE(tmoxtest::Has(r.out, "Server address =               127.0.0.1")) << r.out;
                }
                continue;
            }
            EXPECT_EQ(said, r.err);
            EXPECT_EQ("", r.out);
            EXPECT_EQ(bytes, tmoxtest::TempDir::read(file));
        }
    }
}

}  // namespace
