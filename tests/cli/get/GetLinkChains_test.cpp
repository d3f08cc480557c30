// Links from the server, placed in the order of the listing: a link is
// placed only where, resolved through the links already in the working
// folder (the user's among them) and those placed before it, it leads
// inside the working folder; that entry alone is refused otherwise, with the
// cause, and nothing outside is reached.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

std::string Target(const std::string& path) {
    char buf[PATH_MAX] = {};
    return ::readlink(path.c_str(), buf, sizeof buf - 1) > 0 ? std::string(buf) : std::string();
}

TEST(GetLinkChainsTest, EachLinkIsJudgedByWhereItLeadsThroughTheOthers) {
    const struct Row {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name -> target, in the listing's order
        std::vector<std::pair<std::string, std::string>> users;  // the user's own links, there before
        std::vector<std::string> refused;
    } rows[] = {
        {"y -> . then z -> y/..", {{"y", "."}, {"z", "y/.."}}, {}, {"z"}},
        {"s -> . then t -> s/s/../outside", {{"s", "."}, {"t", "s/s/../x"}}, {}, {"t"}},
        {"a link to one placed later", {{"a", "b/.."}, {"b", "."}}, {}, {"a"}},
        {"a loop", {{"p", "q"}, {"q", "p"}}, {}, {"q"}},
        {"through the user's link that leads outside", {{"t", "mine/file"}}, {{"mine", "../.."}}, {"t"}},
        {"a plain chain inside", {{"c", "d"}, {"d", "sub"}, {"e", "c/a.txt"}}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::TempHome home;
        tmoxtest::TempDir scratch;
        const std::string work = scratch.path() + "/w";
        ASSERT_EQ(0, ::mkdir(work.c_str(), 0755));
        scratch.write("x", "outside\n");
        for (const auto& link : row.users) ASSERT_EQ(0, ::symlink(link.second.c_str(), (work + "/" + link.first).c_str()));
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                         "file Main/sub/a.txt text 1 1000 a\\n", "--line",
                                         "workdir ann Main Main " + work};
        for (const auto& link : row.links)
            args.insert(args.end(), {"--line", "file Main/" + link.first + " symlink 1 1000 " + link.second});
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start(args)) << server.error();
        const auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                            {"get", "/", "-pMain", "-bMain", "-r",
                                             "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
        EXPECT_EQ(row.refused.empty() ? 0 : 1, r.exitCode) << r.err;
        for (const auto& link : row.links) {
            const bool refused =
                std::find(row.refused.begin(), row.refused.end(), link.first) != row.refused.end();
            EXPECT_EQ(refused ? "" : link.second, Target(work + "/" + link.first)) << link.first;
            EXPECT_EQ(refused, tmoxtest::Has(r.err, "Refused a symbolic link that points outside the working "
                                                    "directory: " + work + "/" + link.first + " ("))
                << r.err;
        }
        for (const auto& link : row.links) {
            char real[PATH_MAX];
            if (!::realpath((work + "/" + link.first).c_str(), real)) continue;
            EXPECT_EQ(0u, std::string(real).find(work)) << link.first << " leads to " << real;
        }
    }
}

}  // namespace
