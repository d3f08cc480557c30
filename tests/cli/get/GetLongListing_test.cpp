// tmox get of a tree whose listing is too long to hold in memory (it is read
// from a file without a name): a listing damaged on the way is refused before
// any of it acts on the working folder.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

// Every path below folder (files and folders), relative to it, sorted.
void Walk(const std::string& folder, const std::string& relative, std::vector<std::string>& out) {
    DIR* d = opendir(folder.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        const std::string rel = relative.empty() ? e->d_name : relative + "/" + e->d_name;
        out.push_back(rel);
        if (e->d_type == DT_DIR) Walk(folder + "/" + e->d_name, rel, out);
    }
    closedir(d);
}

std::vector<std::string> Tree(const std::string& folder) {
    std::vector<std::string> out;
    Walk(folder, "", out);
    std::sort(out.begin(), out.end());
    return out;
}

// A listing of 1,700 rows of about 2,600 bytes (a deep folder of long
// names): a frame of about 4.4 MB, past the length from which a listing is
// kept in a file.
std::string DeepFolder() {
    std::string folder;
    for (int i = 0; i < 12; ++i) folder += (i ? "/" : "") + std::string(200, static_cast<char>('a' + i));
    return folder;
}
const std::string kFolder = DeepFolder();
const std::string kPrefix = std::string(200, 'n');

class GetLongListingTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7",
                                         "--line", "gen Main/" + kFolder + " " + kPrefix + " 1700 1"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    tmoxtest::ProgramResult Get(const std::string& target) {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                    {"get", "/", "-r", "-wreplace", "-pMain", "-bMain", "-d" + target,
                                     "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"},
                                    "");
    }
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

// The listing's frame has one bit changed on the way: the checksum refuses
// it (a reply that did not come), and the working folder is as the user left it: their edited copy of a
// listed file (writable or read-only) keeps its bytes and mode, nothing is
// made, nothing is left behind. A sound listing then replaces the copy.
TEST_F(GetLongListingTest, ADamagedLongListingChangesNothingLocally) {
    const std::string listed = kFolder + "/" + kPrefix + "0.txt";
    for (bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "read-only");
        m_server.Stop();
        Start({"--fault", "flip-long-body=4000000"});
        tmoxtest::TempDir target;
        const std::string mine = "my own work\n";
        target.write(listed, mine);
        ::chmod(target.file(listed).c_str(), writable ? 0644 : 0444);
        const std::vector<std::string> before = Tree(target.path());
        auto r = Get(target.path());
        EXPECT_NE(0, r.exitCode) << r.out;
        EXPECT_NE(std::string::npos, r.err.find("Communication error.")) << r.err;
        EXPECT_EQ(mine, tmoxtest::TempDir::read(target.file(listed)));
        struct stat st;
        ASSERT_EQ(0, ::stat(target.file(listed).c_str(), &st));
        EXPECT_EQ(writable ? 0644u : 0444u, st.st_mode & 0777);
        EXPECT_EQ(before, Tree(target.path()));
        ::chmod(target.file(listed).c_str(), 0644);
    }
    m_server.Stop();
    Start({});
    tmoxtest::TempDir target;
    target.write(listed, "my own work\n");
    auto r = Get(target.path());
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("a", tmoxtest::TempDir::read(target.file(listed)));
    EXPECT_EQ("a", tmoxtest::TempDir::read(target.file(kFolder + "/" + kPrefix + "1699.txt")));
}

}  // namespace
