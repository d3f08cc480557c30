// A working folder whose subfolder is another file system, and a full one
// (a small tmpfs mounted there in a private mount namespace): the files a
// bundle receives in the top folder are copied across, the copy fails, and
// the get ends: each file there that could not be written is named with the
// cause, the other files are placed, and the run exits 1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

const char* const kUnshare = "/usr/bin/unshare";
const char* const kTimeout = "/usr/bin/timeout";

// Runs the command in a mount namespace of its own with a tmpfs of size
// (in KiB) mounted on folder; exit code 125 when that cannot be done here.
tmoxtest::ProgramResult RunOverSmallFileSystem(const std::string& folder, int kib,
                                               const std::vector<std::string>& command) {
    std::vector<std::string> args = {"60", kUnshare, "-m", "/bin/sh", "-c",
                                     "mount -t tmpfs -o size=" + std::to_string(kib) +
                                         "k tmpfs \"$0\" || exit 125; exec \"$@\"",
                                     folder};
    args.insert(args.end(), command.begin(), command.end());
    return tmoxtest::RunProgram(kTimeout, args);
}

TEST(GetFullFileSystemTest, ACopyToAFullFileSystemEndsWithTheCauseAndTheOtherFilesPlaced) {
    if (::geteuid() != 0 || ::access(kUnshare, X_OK) != 0) GTEST_SKIP() << "needs root and unshare";
    tmoxtest::TempHome home;
    tmoxtest::TempDir work;
    const std::string sub = work.file("sub");
    ASSERT_EQ(0, ::mkdir(sub.c_str(), 0755));
    // Files of 64 KiB for a file system of 32 KiB.
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                              "file Main/a.txt text 1 1000 a\\n", "--line", "big Main/sub b1.bin 65536", "--line",
                              "big Main/sub b2.bin 65536", "--line", "file Main/z.txt text 1 1000 z\\n", "--line",
                              "workdir ann Main Main " + work.path()}))
        << server.error();
    const auto r = RunOverSmallFileSystem(sub, 32,
                                          {tmoxtest::TmoxProgramPath(), "get", "/", "-pMain", "-bMain", "-r",
                                           "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
    if (r.exitCode == 125) GTEST_SKIP() << "no mount namespace here: " << r.err;
    // It ends (the timeout would say 124), and says why.
    EXPECT_EQ(1, r.exitCode) << r.err << r.out;
    EXPECT_TRUE(tmoxtest::Has(r.err, "(No space left on device)")) << r.err;
    EXPECT_TRUE(tmoxtest::Has(r.err, sub + "/b")) << r.err;
    EXPECT_EQ("a\n", tmoxtest::TempDir::read(work.file("a.txt")));
    EXPECT_EQ("z\n", tmoxtest::TempDir::read(work.file("z.txt")));
    // Nothing of the run is left in the top folder but its files and record.
    for (const std::string& name : tmoxtest::Names(work.path()))
        EXPECT_TRUE(name == "a.txt" || name == "z.txt" || name == "sub" || name == ".MyMOXServerInfo") << name;
}

}  // namespace
