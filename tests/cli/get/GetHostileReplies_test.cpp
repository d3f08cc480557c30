// tmox get against a server whose replies go wrong inside a get: a bundle
// member that answers no request, contents that do not inflate as declared,
// a server that stops sending.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include "foundation/files/CZQRegistry.h"
#include "platform/LocalFault.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class GetHostileTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7",
                                         "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "file Main/c.txt text 1 1000 cee\\n",
                                         "--line", "gen Main z 1 4000",
                                         "--line", "workdir ann Main Main " + m_work.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    tmoxtest::ProgramResult Get(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
        args.insert(args.begin(), "get");
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "", env);
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::TempDir m_target;
    tmoxtest::DevServer m_server;
};

// A member that answers no request in flight: one under an id no request
// carries (before the real replies), or a second reply to a request already
// answered (after them, with other contents). It is refused and nothing of
// it is written: no file takes its contents, no temporary file stays.
TEST_F(GetHostileTest, AReplyThatAnswersNoRequestInFlightIsRefused) {
    struct Row {
        const char* fault;
    } rows[] = {{"stray-reply"}, {"duplicate-reply"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        m_server.Stop();
        Start({"--fault", row.fault});
        tmoxtest::TempDir target;
        auto r = Get({"/", "-pMain", "-bMain", "-d" + target.path()});
        EXPECT_EQ(1, r.exitCode) << r.out;
        EXPECT_EQ(1u, Count(r.err, "get error: Refused a reply that answers no request in flight (type 1558")) << r.err;
        // Each file holds its own contents, not the refused reply's.
        EXPECT_EQ("one\n", tmoxtest::TempDir::read(target.file("a.txt")));
        EXPECT_EQ("cee\n", tmoxtest::TempDir::read(target.file("c.txt")));
        EXPECT_EQ(4000u, tmoxtest::TempDir::read(target.file("z0.txt")).size());
        EXPECT_EQ((std::vector<std::string>{"a.txt", "c.txt", "z0.txt"}), tmoxtest::Names(target.path()));
    }
}

// Contents that fail to inflate, or inflate past their declared size, fail
// their file; the user's file stays as it was and no line is recorded for it.
TEST_F(GetHostileTest, ContentsThatDoNotInflateAsDeclaredKeepTheUsersFile) {
    struct Row {
        const char* fault;
        bool edited;  // the user's copy is writable and edited (-wreplace), else read-only
    } rows[] = {{"bad-inflate", false}, {"bad-inflate", true}, {"inflate-past", false}, {"inflate-past", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.fault) + (row.edited ? " edited" : " read-only"));
        m_server.Stop();
        Start({"--fault", row.fault});
        const std::string mine = row.edited ? "my own edit\n" : "an older copy\n";
        ::chmod(m_work.file("z0.txt").c_str(), 0644);
        m_work.write("z0.txt", mine);
        ::chmod(m_work.file("z0.txt").c_str(), row.edited ? 0644 : 0444);
        std::vector<std::string> args = {"z0.txt", "-pMain", "-bMain"};
        if (row.edited) args.push_back("-wreplace");
        auto r = Get(args);
        EXPECT_EQ(1, r.exitCode) << r.out;
        EXPECT_NE(std::string::npos, r.err.find("The file's contents could not be decompressed.")) << r.err;
        EXPECT_EQ(mine, tmoxtest::TempDir::read(m_work.file("z0.txt")));
        EXPECT_EQ(std::string::npos, tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")).find("z0.txt"));
    }
    // The same file arrives whole from a sound server.
    m_server.Stop();
    Start({});
    auto r = Get({"z0.txt", "-pMain", "-bMain", "-wreplace"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(4000u, tmoxtest::TempDir::read(m_work.file("z0.txt")).size());
}

// A server that stops sending mid-frame is waited on for the reply timeout
// once; the run ends with one message and sends nothing more. (Contents are
// waited for two minutes a receive whatever the reply timeout: the socket's
// tests show that wait.)
TEST_F(GetHostileTest, AStalledServerEndsTheRunAfterOneReplyTimeout) {
    // The commands' own wait is two minutes: the test build's switch makes
    // it two seconds.
    if (!tmoxfault::Built()) GTEST_SKIP() << "this build has no switch for the reply timeout";
    struct Row {
        const char* what;
        const char* stall;
    } rows[] = {{"mid-frame", "stall-after=4000"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_server.Stop();
        Start({"--line", "gen Main/many f 200 20000", "--line", "big Main/many large.bin 3000000", "--fault",
               row.stall});
        const auto begin = std::chrono::steady_clock::now();
        auto r = Get({"/", "-pMain/many", "-bMain", "-d" + m_target.path()}, {"TMOX_TEST_REPLY_TIMEOUT=2"});
        const auto took = std::chrono::steady_clock::now() - begin;
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ(1u, Count(r.err, "Communication error.")) << r.err;
        EXPECT_EQ(0u, Count(r.err, "Socket Error")) << r.err;
        EXPECT_LT(took, std::chrono::seconds(30));
    }
}

// The client settings name no reply timeout: a key of that name written
// there changes nothing, and a reply slower than it says is waited for.
TEST_F(GetHostileTest, NoClientSettingShortensTheReplyWait) {
    {
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        settings.Init();
        settings.SetProperty("MOXReplyTimeout", "1", 0);
        settings.SaveProperties();
    }
    m_server.Stop();
    Start({"--fault", "delay=1500"});
    auto r = Get({"a.txt", "-pMain", "-bMain", "-d" + m_target.path()});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(m_target.file("a.txt")));
}

}  // namespace
