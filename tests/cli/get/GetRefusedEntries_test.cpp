// A listing with one entry that cannot be placed here among good ones: that
// entry gets its own error line (printable, escaped), every other file is
// placed, the run exits 1, and standard output lists only placed files.
#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

// Each test starts a server whose listing holds three good files and the lines under test, runs
// the client program against it into a fresh target folder, and compares the exit code, both
// outputs and the names placed. Start has to come before Get, which asks the running server for
// its port.
class GetRefusedEntriesTest : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& lines) {
        // The tests call this once per row on the same server object, so the server of the row
        // before is stopped first.
        m_server.Stop();
        // The doubled backslash hands the server the two characters \n, which it turns into a line
        // end: aaa\\n is placed as four bytes. The added lines follow these three, so a bad entry
        // never comes first.
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7",
                                         "--line", "file Main/a.txt text 1 1000 aaa\\n",
                                         "--line", "file Main/z.txt text 1 1000 zzz\\n",
                                         "--line", "file Main/sub/g.txt text 1 1000 good\\n"};
        for (const std::string& line : lines) {
            args.push_back("--line");
            args.push_back(line);
        }
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    // Without -r the files in Main/sub and in the deeper folders would not be got.
    tmoxtest::ProgramResult Get(const std::string& target) {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                    {"get", "/", "-pMain", "-bMain", "-r", "-d" + target,
                                     "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"});
    }
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

TEST_F(GetRefusedEntriesTest, OneBadEntryIsRefusedAloneAndEveryGoodFileIsPlaced) {
    // 255 bytes is the longest a single name may be on the usual Linux file systems, so n255 and
    // n256 stand on either side of that limit.
    const std::string n255(255, 'k'), n256(256, 'n'), n5000(5000, 'q'), r300(300, 'r');
    // An error line shows at most the first 255 bytes of a name and then its full length. The
    // count covers the whole repository path: for r300 that is "Main/" and 250 of the 300 letters,
    // with 305 bytes given as the length.
    const std::string shown255 = n256.substr(0, 255) + "... (256 bytes)";
    const struct Row {
        const char* kind;
        std::string line;      // the devserver line of the bad entry
        std::string refusal;   // its error line, after "get error: "; empty: the entry is placed
        std::string placedAs;  // placed: its local name below the target
    } rows[] = {
        {"a 255-byte name fits", "rawfile Main " + n255 + " text 1 1000 ok\\n", "", n255},
        {"a 256-byte name", "rawfile Main " + n256 + " text 1 1000 long\\n",
         "Refused unsafe file name from the server: " + shown255, ""},
        {"a 5,000-byte name", "rawfile Main " + n5000 + " text 1 1000 long\\n",
         "Refused unsafe file name from the server: " + std::string(255, 'q') + "... (5000 bytes)", ""},
        {"a control character", "rawfile Main bad\\x01name\\x1b[2J text 1 1000 ctl\\n",
         "Refused unsafe file name from the server: bad\\x01name\\x1B[2J", ""},
        {"a backslash and a line end", "rawfile Main two\\nlines\\\\ text 1 1000 nl\\n",
         "Refused unsafe file name from the server: two\\x0Alines\\\\", ""},
        {"a name of two dots", "rawfile Main .. text 1 1000 up\\n", "Refused unsafe file name from the server: ..",
         ""},
        {"a nested \"..\"", "rawfile Main x/../../up.txt text 1 1000 up\\n",
         "Refused unsafe file name from the server: x/../../up.txt", ""},
        {"a 300-byte sub-repository", "file Main/" + r300 + "/in.txt text 1 1000 in\\n",
         "Refused a folder name from the server that cannot be placed here: Main/" + std::string(250, 'r') +
             "... (305 bytes)",
         ""},
        {"a sub-repository with a control character", "file Main/ctl\arep/f.txt text 1 1000 c\\n",
         "Cannot map into client directory from repositoryMain/ctl\\x07rep.",
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        Start({row.line});
        tmoxtest::TempDir target;
        const std::string t = target.path();
        auto r = Get(t);
        std::string out = "get from Main:\n  " + t + "/a.txt\n  " + t + "/z.txt\n";
        // The 255-byte name is expected after z.txt although k sorts before z: the files of a
        // folder are listed in the order of the server's lines.
        if (!row.placedAs.empty()) out += "  " + t + "/" + row.placedAs + "\n";
        out += "get from Main/sub:\n  " + t + "/sub/g.txt\n";
        if (row.refusal.empty()) {
            EXPECT_EQ(0, r.exitCode) << r.err;
            EXPECT_EQ("ok\n", tmoxtest::TempDir::read(t + "/" + row.placedAs));
        } else {
            EXPECT_EQ(1, r.exitCode) << r.err;
            // The whole of standard error is compared, so a second message, or one about a good
            // file, fails the row too.
            EXPECT_EQ("get error: " + row.refusal + "\n\n", r.err);
        }
        EXPECT_EQ(out, r.out);
        EXPECT_EQ("aaa\n", tmoxtest::TempDir::read(t + "/a.txt"));
        EXPECT_EQ("zzz\n", tmoxtest::TempDir::read(t + "/z.txt"));
        EXPECT_EQ("good\n", tmoxtest::TempDir::read(t + "/sub/g.txt"));
        if (!row.refusal.empty()) {
            // No part of a refused entry may stay behind, neither a shortened name nor an empty
            // folder. The extra parentheses keep the macro from splitting the braced list at its
            // commas.
            EXPECT_EQ((std::vector<std::string>{"a.txt", "sub", "z.txt"}), tmoxtest::Names(t));
        }
    }
}

// A file whose local path is as long as a path may be here is placed; one
// byte more, and it is refused alone (its folder fits either way).
TEST_F(GetRefusedEntriesTest, AFilePathAtThePathLimitIsPlacedAndOneBytePastIsRefused) {
    for (const size_t extra : {0, 1}) {
        SCOPED_TRACE(extra ? "one byte past the limit" : "at the limit");
        tmoxtest::TempDir target;
        const std::string t = target.path();
        // Folders of 200 bytes below the target, leaving the name 50 to 250 bytes.
        const size_t folders = (PATH_MAX - 2 - t.size() - 50) / 201;
        std::string sub, local = t;
        for (size_t i = 0; i < folders; ++i) {
            sub += "/" + std::string(200, static_cast<char>('a' + i));
            local += "/" + std::string(200, static_cast<char>('a' + i));
        }
        // The name fills what is left: in that example local has 4040 bytes, which leaves 54, or
        // 55 when one past. It never exceeds 251 bytes, so only the length of the path can be the
        // cause of a refusal.
        const std::string name(PATH_MAX - 1 - local.size() - 1 + extra, 'n');
        ASSERT_EQ(PATH_MAX - 1 + extra, local.size() + 1 + name.size());
        Start({"file Main" + sub + "/" + name + " text 1 1000 deep\\n"});
        auto r = Get(t);
        if (extra) {
            EXPECT_EQ(1, r.exitCode) << r.err;
            // The message gives the file's name without its folders, and uncut, as it is shorter
            // than 255 bytes.
            EXPECT_EQ("get error: Refused unsafe file name from the server: " + name + "\n\n", r.err);
            // The folders were still made down to the last one, which stays empty.
            EXPECT_EQ(std::vector<std::string>{}, tmoxtest::Names(local));
        } else {
            EXPECT_EQ(0, r.exitCode) << r.err;
            EXPECT_EQ("", r.err);
            EXPECT_EQ(std::vector<std::string>{name}, tmoxtest::Names(local));
        }
        EXPECT_EQ("good\n", tmoxtest::TempDir::read(t + "/sub/g.txt"));
    }
}

// A folder whose local path is as long as a path may be here is made; one
// byte more, and it is refused alone, with the folders below it.
TEST_F(GetRefusedEntriesTest, AFolderPathAtThePathLimitIsMadeAndOneBytePastIsRefused) {
    for (const size_t extra : {0, 1}) {
        SCOPED_TRACE(extra ? "one byte past the limit" : "at the limit");
        tmoxtest::TempDir target;
        const std::string t = target.path();
        // Folders are added while another one still leaves at least 50 bytes for the last name. A
        // target of 20 bytes gets 20 of them, so sub has 4020 bytes and the last name 54, or 55
        // when one past.
        std::string sub;
        while (t.size() + sub.size() + 1 + 200 + 1 + 50 <= PATH_MAX - 1) sub += "/" + std::string(200, 'd');
        const std::string last(PATH_MAX - 1 + extra - t.size() - sub.size() - 1, 'e');
        const std::string folder = t + sub + "/" + last;
        ASSERT_EQ(PATH_MAX - 1 + extra, folder.size());
        // The repo line lists the folder itself, with no file directly in it; the file one level
        // down makes the client try a path 3 bytes longer ("/in").
        Start({"repo Main" + sub + "/" + last, "file Main" + sub + "/" + last + "/in/x.txt text 1 1000 x\\n"});
        auto r = Get(t);
        // The output is the same in both cases: a folder gets no "get from" line when it is
        // refused or has no file placed.
        EXPECT_EQ("get from Main:\n  " + t + "/a.txt\n  " + t + "/z.txt\nget from Main/sub:\n  " + t +
                      "/sub/g.txt\n",
                  r.out);
        const std::string repo = "Main" + sub + "/" + last;
        if (extra) {
            EXPECT_EQ(1, r.exitCode) << r.err;
            // Only the topmost refused folder is reported; "/in" below it gets no error line of
            // its own.
            EXPECT_EQ("get error: Refused a folder name from the server that cannot be placed here: " +
                          repo.substr(0, 255) + "... (" + std::to_string(repo.size()) + " bytes)\n\n",
                      r.err);
            EXPECT_EQ(std::vector<std::string>{}, tmoxtest::Names(t + sub));
        } else {
            // The folder fits; the one below it (and its file) cannot.
            EXPECT_EQ(1, r.exitCode) << r.err;
            // Here the error names the folder below, hence the 3 bytes more in the length. The run
            // exits 1 in this case too, so the names on disk show that the folder at the limit was
            // accepted.
            EXPECT_EQ("get error: Refused a folder name from the server that cannot be placed here: " +
                          (repo + "/in").substr(0, 255) + "... (" + std::to_string(repo.size() + 3) + " bytes)\n\n",
                      r.err);
            EXPECT_EQ(std::vector<std::string>{last}, tmoxtest::Names(t + sub));
            EXPECT_EQ(std::vector<std::string>{}, tmoxtest::Names(folder));
        }
        EXPECT_EQ("good\n", tmoxtest::TempDir::read(t + "/sub/g.txt"));
    }
}

}  // namespace
