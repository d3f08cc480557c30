// A get into a folder that fails on this side (a full or read-only file
// system): the message names the local cause and the file, the server is not
// blamed, and standard output lists only the files that were placed.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

// A small tmpfs mounted on a temporary folder for the life of the object
// (where this process may mount one).
class SmallFileSystem {
public:
    explicit SmallFileSystem(const char* size) {
        const std::string options = std::string("size=") + size + ",mode=0755";
        m_mounted = ::mount("tmpfs", m_dir.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!m_mounted) m_why = std::strerror(errno);
    }
    ~SmallFileSystem() {
        if (m_mounted) ::umount2(m_dir.path().c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }
    const std::string& Why() const { return m_why; }
    bool MakeReadOnly() const {
        return ::mount("tmpfs", m_dir.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    const std::string& path() const { return m_dir.path(); }

private:
    tmoxtest::TempDir m_dir;
    bool m_mounted = false;
    std::string m_why;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // The blank line after the last message is the run's end, no message.
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

class GetLocalFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                    "gen Main f 40 20000"}))
            << m_server.error();
    }
    tmoxtest::ProgramResult Get(const std::string& target) {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                    {"get", "/", "-pMain", "-bMain", "-d" + target,
                                     "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"});
    }
    // Every file line of the output names a whole file on disk; returns how many.
    size_t ExpectListedFilesPlaced(const tmoxtest::ProgramResult& r, const std::string& target) {
        size_t listed = 0;
        for (const std::string& line : Lines(r.out)) {
            if (line.compare(0, 2, "  ") != 0) continue;
            ++listed;
            const std::string path = line.substr(2);
            EXPECT_EQ(0u, path.find(target + "/")) << line;
            EXPECT_EQ(20000u, tmoxtest::TempDir::read(path).size()) << line << " is listed but not placed";
        }
        return listed;
    }
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

TEST_F(GetLocalFaultsTest, AFullDiskIsNamedWithTheFileAndOnlyPlacedFilesAreListed) {
    SmallFileSystem disk("200k");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.Why();
    auto r = Get(disk.path());
    EXPECT_EQ(1, r.exitCode) << r.err;
    const std::vector<std::string> errors = Lines(r.err);
    ASSERT_EQ(1u, errors.size()) << r.err;
    EXPECT_EQ(0u, errors[0].find("get error: Could not write local file: " + disk.path() + "/f")) << r.err;
    EXPECT_NE(std::string::npos, errors[0].find(" (No space left on device)")) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find("closed by the Tavrin MOX server")) << r.err;
    const size_t listed = ExpectListedFilesPlaced(r, disk.path());
    EXPECT_GT(listed, 0u);
    EXPECT_LT(listed, 40u);
    // Every whole file on disk is listed, and nothing else is there.
    size_t whole = 0;
    for (const std::string& name : tmoxtest::Names(disk.path())) {
        EXPECT_EQ(20000u, tmoxtest::TempDir::read(disk.path() + "/" + name).size()) << name;
        ++whole;
    }
    EXPECT_EQ(listed, whole);
}

TEST_F(GetLocalFaultsTest, AReadOnlyFileSystemIsNamedWithTheFileAndNothingIsListed) {
    SmallFileSystem disk("1m");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.Why();
    ASSERT_TRUE(disk.MakeReadOnly()) << std::strerror(errno);
    auto r = Get(disk.path());
    EXPECT_EQ(1, r.exitCode) << r.err;
    const std::vector<std::string> errors = Lines(r.err);
    ASSERT_EQ(1u, errors.size()) << r.err;
    EXPECT_EQ(0u, errors[0].find("get error: Could not ")) << r.err;
    EXPECT_NE(std::string::npos, errors[0].find(disk.path() + "/f")) << r.err;
    EXPECT_NE(std::string::npos, errors[0].find(" (Read-only file system)")) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find("closed by the Tavrin MOX server")) << r.err;
    EXPECT_EQ(0u, ExpectListedFilesPlaced(r, disk.path()));
    EXPECT_EQ("", r.out);
    EXPECT_TRUE(tmoxtest::Names(disk.path()).empty());
}

}  // namespace
