// A working folder that two repositories are mapped to (a parent's working
// directory set on the folder that holds a child repository's files, or the
// other way round): a get of the one whose metadata file the folder does not
// hold never deletes nor replaces a file the other one's metadata records; it
// leaves each in place and says why, places its own other files, and the
// folder stays the other repository's. Each file's state before the get
// (as got, writable, edited, edited and read-only again, checked out) is a
// column.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/MetadataLines.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

struct FileState {
    const char* what;
    bool writable;
    bool edited;
    bool checkedOut;
};
const FileState kStates[] = {{"as got", false, false, false},
                             {"writable", true, false, false},
                             {"edited, writable", true, true, false},
                             {"edited, made read-only again", false, true, false},
                             {"checked out, edited", true, true, true}};
constexpr int kFiles = 5;

class GetOtherRepositorysFolderTest : public ::testing::Test {
protected:
    // Main holds p.txt and a file of the child's name f1.txt; Main/child
    // holds f0.txt to f4.txt; both are mapped to the one folder.
    void Start() {
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7",
                                         "--line", "workdir ann Main Main " + m_work.path(),
                                         "--line", "workdir ann Main Main/child " + m_work.path(),
                                         "--line", "file Main/p.txt text 1 1000 the parent's own\\n",
                                         "--line", "file Main/f1.txt text 1 1000 the parent's f1\\n"};
        for (int i = 0; i < kFiles; ++i) {
            args.push_back("--line");
            args.push_back("file Main/child/" + Name(i) + " text 1 1000 the child's " + Name(i) + "\\n");
        }
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    static std::string Name(int i) { return "f" + std::to_string(i) + ".txt"; }
    tmoxtest::ProgramResult Run(const std::vector<std::string>& args) {
        std::vector<std::string> all = args;
        all.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        all.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), all);
    }
    tmoxtest::ProgramResult Get(const std::string& repository) {
        return Run({"get", "/", "-p" + repository, "-bMain", "-wskip"});
    }
    static mode_t Mode(const std::string& path) {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

TEST_F(GetOtherRepositorysFolderTest, AParentsGetLeavesTheChildsFilesAndSaysWhy) {
    Start();
    auto r = Get("Main/child");
    ASSERT_EQ(0, r.exitCode) << r.err;
    ASSERT_EQ(0, Run({"checkout", "f4.txt", "-pMain/child", "-bMain", "-c-", "-q"}).exitCode);
    std::vector<std::string> bytes;
    std::vector<mode_t> modes;
    for (int i = 0; i < kFiles; ++i) {
        const FileState& state = kStates[i];
        const std::string path = m_work.file(Name(i));
        ::chmod(path.c_str(), 0644);
        if (state.edited) {
            m_work.write(Name(i), "the user's own words in " + Name(i) + "\n");
            const struct timespec old[2] = {{1500000000, 0}, {1500000000, 0}};
            ::utimensat(AT_FDCWD, path.c_str(), old, 0);
        }
        ::chmod(path.c_str(), state.writable ? 0644 : 0444);
        bytes.push_back(tmoxtest::TempDir::read(path));
        modes.push_back(Mode(path));
    }
    const std::string metadata = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
    const std::string w = m_work.path();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "the parent's get again" : "the parent's get");
        r = Get("Main");
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("get from Main:\n  " + w +
                      " is the working directory of Main/child as well: its files there are left in place, and the "
                      "files of Main are placed without their lines\n  " +
                      w + "/f1.txt left in place: it belongs to Main/child, whose working directory this folder is as "
                          "well\n  " +
                      w + "/p.txt" + (round ? " - [current]\n" : "\n"),
                  r.out);
        EXPECT_EQ("", r.err);
        for (int i = 0; i < kFiles; ++i) {
            EXPECT_EQ(bytes[i], tmoxtest::TempDir::read(m_work.file(Name(i)))) << Name(i) << " " << kStates[i].what;
            EXPECT_EQ(modes[i], Mode(m_work.file(Name(i)))) << Name(i) << " " << kStates[i].what;
        }
        EXPECT_EQ("the parent's own\n", tmoxtest::TempDir::read(m_work.file("p.txt")));
        EXPECT_EQ(metadata, tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")));
    }
    // The child's own get finds its files as they were, and the parent's is
    // not its to delete.
    r = Get("Main/child");
    EXPECT_EQ(0, r.exitCode) << r.err;
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(bytes[i], tmoxtest::TempDir::read(m_work.file(Name(i)))) << Name(i) << " " << kStates[i].what;
    EXPECT_EQ("the parent's own\n", tmoxtest::TempDir::read(m_work.file("p.txt")));
    const auto lines = tmoxtest::ReadMetadataLines(w);
    for (int i = 0; i < kFiles; ++i) EXPECT_TRUE(lines.count(Name(i))) << Name(i);
    EXPECT_FALSE(lines.count("p.txt"));
}

// The other way round: the folder is the parent's, and the child's get
// leaves the parent's files.
TEST_F(GetOtherRepositorysFolderTest, AChildsGetLeavesTheParentsFiles) {
    Start();
    auto r = Get("Main");
    ASSERT_EQ(0, r.exitCode) << r.err;
    m_work.write("p.txt", "the user's own words in p.txt\n");
    const std::string metadata = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
    r = Get("Main/child");
    EXPECT_EQ(0, r.exitCode) << r.err;
    const std::string w = m_work.path();
    EXPECT_NE(std::string::npos, r.out.find("  " + w + " is the working directory of Main as well")) << r.out;
    EXPECT_NE(std::string::npos,
              r.out.find("  " + w + "/f1.txt left in place: it belongs to Main, whose working directory this folder "
                                    "is as well\n"))
        << r.out;
    EXPECT_EQ("the user's own words in p.txt\n", tmoxtest::TempDir::read(m_work.file("p.txt")));
    EXPECT_EQ("the parent's f1\n", tmoxtest::TempDir::read(m_work.file("f1.txt")));
    EXPECT_EQ("the child's f0.txt\n", tmoxtest::TempDir::read(m_work.file("f0.txt")));
    EXPECT_EQ(metadata, tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")));
}

}  // namespace
