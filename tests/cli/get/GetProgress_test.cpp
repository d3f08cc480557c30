// Progress of tmox transfers: on standard error when it is a terminal (files,
// bytes, rate), erased when done; never on a pipe.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/CMOXCLIProgress.h"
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
    // Erased after the last drawing, and the file lines are whole.
    const size_t erased = tty.out.rfind("\r\x1b[K");
    ASSERT_NE(std::string::npos, erased) << tty.out;
    EXPECT_GT(erased, drawn);
    EXPECT_NE(std::string::npos, tty.out.find(target.path() + "/large.bin")) << tty.out;
    // The listing gives the sizes: the files and bytes done of their totals,
    // and the percentage.
    EXPECT_NE(std::string::npos, tty.out.find(" of 4 files, ")) << tty.out;
    EXPECT_NE(std::string::npos, tty.out.find(" of 2.9 MB (")) << tty.out;
    EXPECT_NE(std::string::npos, tty.out.find("%), ")) << tty.out;

    auto pipe = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "");
    EXPECT_EQ(0, pipe.exitCode) << pipe.err;
    EXPECT_EQ("", pipe.err);
    EXPECT_EQ(std::string::npos, pipe.out.find('\r')) << pipe.out;
    EXPECT_EQ(std::string::npos, pipe.out.find("\x1b")) << pipe.out;
    EXPECT_EQ(3000000u, tmoxtest::TempDir::read(target.file("large.bin")).size());
}

// The line's text: without listed totals the files placed (none before
// the first is placed) and their bytes in their unit; with them the files
// done of those listed, the bytes done of those listed and the percentage;
// and the rate once time has passed.
TEST(GetProgress, LineTextNamesFilesBytesShareAndRate) {
    constexpr int64_t kMost = INT64_MAX;
    struct Row {
        uint64_t files;
        int64_t bytes;
        double seconds;
        int64_t done, listed;
        uint64_t doneFiles, listedFiles;
        const char* text;
    } rows[] = {
        {0, 0, 0, 0, 0, 0, 0, "0 B"},
        {1, 1023, 0, 0, 0, 0, 0, "1 file, 1023 B"},
        {2, 1024, 1, 0, 0, 0, 0, "2 files, 1.0 KB, 1.0 KB/s"},
        {3, 3000000, 2, 0, 0, 0, 0, "3 files, 2.9 MB, 1.4 MB/s"},
        {0, int64_t(5) << 40, 0, 0, 0, 0, 0, "5.0 TB"},
        {0, 0, 0, 0, 4096, 0, 4, "0 of 4 files, 0 B of 4.0 KB (0%)"},
        {1, 1024, 1, 1024, 4096, 1, 4, "1 of 4 files, 1.0 KB of 4.0 KB (25%), 1.0 KB/s"},
        {0, 0, 0, 0, 100, 0, 1, "0 of 1 file, 0 B of 100 B (0%)"},
        // Files found current are done without bytes placed.
        {0, 0, 1, 4095, 4096, 3, 4, "3 of 4 files, 4.0 KB of 4.0 KB (99%), 0 B/s"},
        {4, 4096, 0, 4096, 4096, 4, 4, "4 of 4 files, 4.0 KB of 4.0 KB (100%)"},
        // Placed files larger than listed (line endings) never pass 100%.
        {4, 5000, 0, 5000, 4096, 5, 4, "4 of 4 files, 4.0 KB of 4.0 KB (100%)"},
        // Empty files only: the share of the files.
        {1, 0, 0, 0, 0, 1, 2, "1 of 2 files (50%)"},
        // A listing whose sizes reached the largest value: the share is still right.
        {1, 0, 0, kMost - kMost / 4, kMost, 1, 2, "1 of 2 files, 6291456.0 TB of 8388608.0 TB (75%)"},
        {0, 0, 0, int64_t(1) << 61, kMost, 0, 2, "0 of 2 files, 2097152.0 TB of 8388608.0 TB (25%)"},
        {0, 0, 0, kMost - 1, kMost, 1, 2, "1 of 2 files, 8388608.0 TB of 8388608.0 TB (99%)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.text, CMOXCLIProgress::Text(row.files, row.bytes, row.seconds, row.done, row.listed,
                                                  row.doneFiles, row.listedFiles))
            << row.text;
}

}  // namespace
