// tmox get against a server that sends downloads to a proxy, as the user's
// proxy setting (tmox setclient -p) asks for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/CMOXRequestGetFile.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

class GetThroughProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server is its own proxy (DevProxy on its list of proxy servers).
        std::vector<std::string> args = m_record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                 "file Main/a.txt text 1 1000 one\\n", "--line", "gen Main z 1 40000", "--fault",
                                 "proxy-downloads"});
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    tmoxtest::ProgramResult Tmox(std::vector<std::string> args) {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "", {});
    }
    size_t Recorded(uint16_t type) const { return m_record.All(type).size(); }
    tmoxtest::TempHome m_home;
    tmoxtest::RequestRecord m_record;
    tmoxtest::DevServer m_server;
};

// The downloads come through a proxy on the server's list (asked for once by
// the run), fail as a proxy failure when sent to one not on it, and come
// from the server itself, allowing none, with no proxy wanted or none on
// the list.
TEST_F(GetThroughProxyTest, ListedProxiesCarryTheFilesAndNoneLeavesThemDirect) {
    const std::string otherPort = std::to_string(m_server.port() + 1);
    const struct Row {
        const char* what;
        const char* setting;
        std::vector<std::vector<std::string>> listChanges;
        bool viaProxy;
        bool fails;
    } rows[] = {
        {"the server's choice", "-p", {}, true, false},
        {"a named proxy", "-pDevProxy", {}, true, false},
        {"no proxy", "-p-", {}, false, false},
        {"a proxy not on the list", "-p", {{"editproxy", "DevProxy", "-l" + otherPort}}, false, true},
        {"an empty list", "-p", {{"rmproxy", "DevProxy"}, {"rmproxy", "LocalProxy"}}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const auto& change : row.listChanges) {
            auto r = Tmox(change);
            ASSERT_EQ(0, r.exitCode) << r.out << r.err;
        }
        auto set = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"setclient", row.setting}, "", {});
        ASSERT_EQ(0, set.exitCode) << set.out << set.err;
        const size_t lists = Recorded(1724), proxied = Recorded(1723);
        tmoxtest::TempDir target;
        auto r = Tmox({"get", "/", "-pMain", "-bMain", "-d" + target.path()});
        if (row.fails) {
            EXPECT_NE(0, r.exitCode) << r.out;
            EXPECT_NE(std::string::npos, r.err.find("Error connecting to proxy server.\n")) << r.err;
            EXPECT_FALSE(tmoxtest::Exists(target.file("a.txt")));
        } else {
            EXPECT_EQ(0, r.exitCode) << r.out << r.err;
            EXPECT_EQ("one\n", tmoxtest::TempDir::read(target.file("a.txt")));
            EXPECT_EQ(40000u, tmoxtest::TempDir::read(target.file("z0.txt")).size());
        }
        EXPECT_EQ(lists + (std::string(row.setting) == "-p-" ? 0 : 1), Recorded(1724));
        EXPECT_EQ(proxied + (row.viaProxy ? 2 : 0), Recorded(1723));
        // The files' gets as the server read them.
        CMOXRequestGetFile get;
        ASSERT_TRUE(m_record.ReadLast(CMOXRequestGetFile::kType, get));
        EXPECT_EQ(row.viaProxy || row.fails ? 1 : 0, get.m_proxyAllowed);
    }
}

}  // namespace
