// Progress of tmox transfers: on standard error when it is a terminal (files,
// bytes, rate), erased when done; never on a pipe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

TEST(GetProgress, ShownOnATerminalErasedWhenDoneAndNeverOnAPipe) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir target;
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                              "big Main large.bin 3000000", "--line", "gen Main f 3 100"}))
        << server.error();
    const std::vector<std::string> args = {"get", "/", "-pMain", "-bMain", "-d" + target.path(),
                                           "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"};

    auto tty = tmoxtest::RunOnTerminal(args, {});
    EXPECT_EQ(0, tty.exitCode) << tty.out;
    const size_t drawn = tty.out.rfind("/s\x1b[K");
    ASSERT_NE(std::string::npos, drawn) << tty.out;
    EXPECT_NE(std::string::npos, tty.out.find(" MB")) << tty.out;
    // Erased after the last drawing, and the file lines are whole.
    const size_t erased = tty.out.rfind("\r\x1b[K");
    ASSERT_NE(std::string::npos, erased) << tty.out;
    EXPECT_GT(erased, drawn);
    EXPECT_NE(std::string::npos, tty.out.find(target.path() + "/large.bin")) << tty.out;

    auto pipe = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "");
    EXPECT_EQ(0, pipe.exitCode) << pipe.err;
    EXPECT_EQ("", pipe.err);
    EXPECT_EQ(std::string::npos, pipe.out.find('\r')) << pipe.out;
    EXPECT_EQ(std::string::npos, pipe.out.find("\x1b")) << pipe.out;
    EXPECT_EQ(3000000u, tmoxtest::TempDir::read(target.file("large.bin")).size());
}

}  // namespace
