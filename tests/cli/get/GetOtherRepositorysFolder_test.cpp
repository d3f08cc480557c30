// A working folder that two repositories are mapped to (a parent's working
// directory set on the folder that holds a child repository's files, or the
// other way round, or two mainlines): the command line never places the
// files of the one whose metadata file the folder does not hold there, nor
// switches the folder to it. It refuses, naming both, and leaves the folder
// as it was: the other repository's files, in whatever state (as got,
// writable, edited, edited and read-only again, checked out: a column), and
// its metadata file with every line.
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

std::string Refusal(const std::string& folder, const std::string& owner, const std::string& repository) {
    return folder + " is the working directory of " + owner +
           ", whose files its metadata file records: the files of " + repository +
           " are not placed there. Give " + repository +
           " a working directory of its own, or remove one of the two mappings.\n";
}

TEST_F(GetOtherRepositorysFolderTest, AParentsGetIsRefusedThereAndTheChildsFilesAndLinesStay) {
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
        EXPECT_EQ(1, r.exitCode) << r.err;
        EXPECT_EQ("get error: " + Refusal(w, "Main/child", "Main") + "\n", r.err);
        for (int i = 0; i < kFiles; ++i) {
            EXPECT_EQ(bytes[i], tmoxtest::TempDir::read(m_work.file(Name(i)))) << Name(i) << " " << kStates[i].what;
            EXPECT_EQ(modes[i], Mode(m_work.file(Name(i)))) << Name(i) << " " << kStates[i].what;
        }
        EXPECT_FALSE(tmoxtest::Exists(m_work.file("p.txt")));
        EXPECT_EQ(metadata, tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")));
    }
    // The child's listing still knows its files, and its get finds them as
    // they were.
    r = Run({"ls", "-pMain/child", "-bMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(std::string::npos, r.out.find("unknown")) << r.out;
    r = Get("Main/child");
    EXPECT_EQ(0, r.exitCode) << r.err;
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(bytes[i], tmoxtest::TempDir::read(m_work.file(Name(i)))) << Name(i) << " " << kStates[i].what;
    const auto lines = tmoxtest::ReadMetadataLines(w);
    for (int i = 0; i < kFiles; ++i) EXPECT_TRUE(lines.count(Name(i))) << Name(i);
}

// The other way round, and every command of the other repository that
// would write the folder's metadata file: the child's get, check-out and
// add are refused there, and the parent's files and lines stay.
TEST_F(GetOtherRepositorysFolderTest, TheChildsCommandsAreRefusedInTheParentsFolder) {
    Start();
    auto r = Get("Main");
    ASSERT_EQ(0, r.exitCode) << r.err;
    ASSERT_EQ(0, Run({"checkout", "p.txt", "-pMain", "-bMain", "-c-", "-q"}).exitCode);
    m_work.write("p.txt", "the user's own words in p.txt\n");
    m_work.write("new.txt", "a new file\n");
    const std::string metadata = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
    const std::string w = m_work.path();
    const struct Command {
        const char* what;
        std::vector<std::string> args;
        const char* prefix;
    } commands[] = {
        {"get", {"get", "/", "-pMain/child", "-bMain", "-wskip"}, "get error: "},
        {"check-out", {"checkout", "f0.txt", "-pMain/child", "-bMain", "-c-"}, "check out error: "},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.what);
        r = Run(c.args);
        EXPECT_EQ(1, r.exitCode) << r.err;
        EXPECT_NE(std::string::npos, r.err.find(c.prefix + Refusal(w, "Main", "Main/child"))) << r.err;
        EXPECT_EQ("the user's own words in p.txt\n", tmoxtest::TempDir::read(m_work.file("p.txt")));
        EXPECT_EQ("the parent's f1\n", tmoxtest::TempDir::read(m_work.file("f1.txt")));
        EXPECT_FALSE(tmoxtest::Exists(m_work.file("f0.txt")));
        EXPECT_EQ(metadata, tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")));
    }
    r = Run({"ls", "-pMain", "-bMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("modified")) << r.out;
    EXPECT_EQ(std::string::npos, r.out.find("unknown")) << r.out;
}

}  // namespace
