// The get's check of each listed file against its local copy and its line in
// the folder's metadata file, for names the check could take apart wrongly.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A backslash is a byte of a name here, not a separator: a file whose name
// has one is compared with its own line and its own bytes, so the next get
// finds it current and an edit of it is kept, never taken for another
// file's line or for the file "b.txt" beside it. Each row: the backslash
// file's local state before the second get.
TEST(GetLocalCheck, ANameWithABackslashIsComparedAsItStands) {
    struct Row {
        const char* what;
        bool edited;    // rewritten since the first get
        bool writable;  // its mode: 0644, else as placed (read-only)
    } rows[] = {
        {"as placed", false, false},
        {"made writable", false, true},
        {"edited, writable", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::TempHome home;
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                  "file Main/a\\b.txt text 3 1000 mine\\n", "--line",
                                  "file Main/b.txt text 4 1000 other\\n", "--line",
                                  "workdir ann Main Main " + work.path()}))
            << server.error();
        const std::vector<std::string> args = {"get", "/", "-pMain", "-bMain", "-r",
                                               "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"};
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        ASSERT_EQ(0, r.exitCode) << r.err;
        const std::string odd = work.file("a\\b.txt"), plain = work.file("b.txt");
        // The name's backslash shows doubled, as every name's does.
        const std::string shownOdd = work.file("a\\\\b.txt");
        ASSERT_EQ("mine\n", ReadAll(odd));
        ASSERT_EQ("other\n", ReadAll(plain));
        if (row.writable) {
            ASSERT_EQ(0, ::chmod(odd.c_str(), 0644));
        }
        if (row.edited) {
            std::ofstream out(odd, std::ios::binary | std::ios::trunc);
            out << "my edit\n";
        }
        r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        // The edit is asked about, and the empty input gives no answer.
        ASSERT_EQ(row.edited ? 1 : 0, r.exitCode) << r.err << r.out;
        EXPECT_TRUE(Has(r.out, "  " + plain + " - [current]\n")) << r.out;
        if (row.edited) {
            EXPECT_FALSE(Has(r.out, shownOdd + " - [current]")) << r.out;
            EXPECT_EQ("my edit\n", ReadAll(odd));
        } else {
            EXPECT_TRUE(Has(r.out, "  " + shownOdd + " - [current]\n")) << r.out;
            EXPECT_EQ("mine\n", ReadAll(odd));
        }
        EXPECT_EQ("other\n", ReadAll(plain));
    }
}

}  // namespace
