// How a failed command's messages end, against literal bytes: the message
// buffer, then the application's own line end; the same whether the command
// keeps its messages to the end or writes each where it happens (the
// transfers). And every command that needs the current folder says so in its
// own words when that folder is gone.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

class MessageEndingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Demo MID-1", "--line",
                                    "file Demo/readme.txt text 1 1000 hello\\n", "--line",
                                    "workdir ann Demo Demo " + m_work.path()}))
            << m_server.error();
        ASSERT_EQ(0, Run(m_work.path(), {"get", "/", "-pDemo", "-bDemo"}).exitCode);
    }
    // tmox run in folder (made and removed first when gone is set).
    tmoxtest::ProgramResult Run(const std::string& folder, std::vector<std::string> args, bool gone = false) {
        std::vector<std::string> all = {"-c", gone ? "mkdir \"$1\" && cd \"$1\" && rmdir \"$1\" && shift && exec \"$@\" </dev/null"
                                                   : "cd \"$1\" && shift && exec \"$@\" </dev/null",
                                        "sh", folder, tmoxtest::TmoxProgramPath()};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        all.push_back("-yann:pw");
        return tmoxtest::RunProgram("/bin/sh", all);
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

TEST_F(MessageEndingsTest, AServerRefusalEndsWithTheBlankLineOfTheRunCycle) {
    const std::string refused = "Unable to find repository Demo/nosub in the branch Demo.\n\n";
    const std::vector<std::vector<std::string>> commands = {
        {"get", "readme.txt"}, {"checkout", "readme.txt", "-c-"}, {"checkin", "readme.txt", "-c-"},
        {"uncheckout", "readme.txt"}, {"history", "readme.txt"}, {"ls"},
        {"label", "readme.txt", "-lREL", "-c-"},
    };
    for (std::vector<std::string> args : commands) {
        SCOPED_TRACE(args[0]);
        args.insert(args.end(), {"-pDemo/nosub", "-bDemo"});
        const auto r = Run(m_work.path(), args);
        EXPECT_EQ(1, r.exitCode);
        ASSERT_GE(r.err.size(), refused.size()) << r.err;
        EXPECT_EQ(refused, r.err.substr(r.err.size() - refused.size())) << r.err;
    }
}

TEST_F(MessageEndingsTest, ACommandInAFolderThatIsGoneSaysSoInItsOwnWords) {
    const struct Row {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {{"annotate", "readme.txt"}, "annotate error: Cannot get the current directory.\n\n"},
        {{"label", "readme.txt", "-lREL", "-c-"}, "label error: Cannot get the current directory.\n\n"},
        {{"unlabel", "readme.txt", "-lREL", "-c-"}, "label error: Cannot get the current directory.\n\n"},
        {{"history", "readme.txt"}, "history error: Cannot find repository information.\n\n"},
        {{"diff", "readme.txt"}, "diff error: Cannot find repository information.\n\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0]);
        const auto r = Run(m_work.file("gone"), row.args, true);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ(row.err, r.err);
    }
    // The prompt comes first (on standard error, where prompts go), then the refusal.
    const auto r = Run(m_work.file("gone"), {"label", "readme.txt", "-lREL"}, true);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("Comment for the labeling: label error: Cannot get the current directory.\n\n", r.err);
}

}  // namespace
