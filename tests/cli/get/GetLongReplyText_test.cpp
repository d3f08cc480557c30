// A server whose refusal carries a long text: the client keeps and shows a
// bounded part of it and says it was cut, on a reply of any kind (a file
// list's, a bundle member's), and a text a hundred million bytes long costs
// the client no more memory than a short one does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

constexpr size_t kMostShown = 64 * 1024;  // the bytes of a reply's text the client keeps

class GetLongReplyTextTest : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& faults) {
        m_server.Stop();
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7",
                                         "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "workdir ann Main Main " + m_work.path()};
        for (const std::string& fault : faults) {
            args.push_back("--fault");
            args.push_back(fault);
        }
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    std::vector<std::string> Args(const std::string& command) const {
        return {command, "/", "-pMain", "-bMain", "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"};
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

// At the bound the text is shown whole; one byte past it, its first part
// and the note; so for a bundle member's refusal and for a text long enough
// to arrive in a file.
TEST_F(GetLongReplyTextTest, ALongTextIsShownInPartAndSaidToBeCut) {
    const struct Row {
        const char* what;
        std::string command;
        std::string fault;
        size_t bytes;
        bool cut;
    } rows[] = {
        {"a listing's refusal at the bound", "ls", "error-type=1557", kMostShown, false},
        {"a listing's refusal one byte past it", "ls", "error-type=1557", kMostShown + 1, true},
        {"a bundle member's refusal one byte past it", "get", "member-error-type=1558", kMostShown + 1, true},
        {"a listing's refusal of 10 MB", "ls", "error-type=1557", 10u << 20, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start({row.fault, "error-text-bytes=" + std::to_string(row.bytes)});
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args(row.command));
        EXPECT_NE(0, r.exitCode);
        const std::string note = " [... cut here: the text holds " + std::to_string(row.bytes) + " bytes]";
        const size_t at = r.err.find(note);
        EXPECT_EQ(row.cut, at != std::string::npos) << r.err.substr(0, 200);
        EXPECT_NE(std::string::npos, r.err.find("Fault switch: error reply for ")) << r.err.substr(0, 200);
        // What is shown, escapes and all, is about the bound.
        EXPECT_LT(r.err.size(), 3 * kMostShown);
        if (row.cut) {
            EXPECT_GT(r.err.size(), kMostShown / 2);
        }
        EXPECT_EQ(std::string::npos, r.err.find("\xC3\n")) << "a letter cut in two";
    }
}

// The cost of a reply's text: a hundred million bytes of it, in a file
// list's refusal or in a bundle member's, take the client no further than a
// few bytes do, give or take a small fixed amount (measured: about 1 MB of
// the sanitizer build's peak).
TEST_F(GetLongReplyTextTest, AHundredMillionByteTextCostsWhatItShows) {
    const struct Row {
        const char* what;
        std::string command;
        std::string fault;
    } rows[] = {
        {"a listing's refusal", "ls", "error-type=1557"},
        {"a bundle member's refusal", "get", "member-error-type=1558"},
        {"a whole bundle's refusal", "get", "error-type=1558"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start({row.fault});
        const auto shortRun = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args(row.command));
        EXPECT_NE(std::string::npos, shortRun.err.find("Fault switch")) << shortRun.err;
        Start({row.fault, "error-text-bytes=100000000"});
        const auto longRun = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args(row.command));
        const std::string& longErr = longRun.err;
        const long small = shortRun.peakKb, large = longRun.peakKb;
        EXPECT_NE(std::string::npos, longErr.find(" [... cut here: the text holds 100000000 bytes]"))
            << longErr.substr(0, 200);
        EXPECT_LT(longErr.size(), 3 * kMostShown);
        std::printf("%s: peak %ld KB with a 100 MB text, %ld KB with a short one\n", row.what, large, small);
        EXPECT_LT(large, small + 8 * 1024) << "peak " << large << " KB with the long text, " << small << " KB without";
    }
}

}  // namespace
