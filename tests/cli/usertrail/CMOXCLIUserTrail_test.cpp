// tmox as a user meets it, end to end against the development server: a
// working folder got from a seeded mainline, then the commands a user types
// there, checked by their output, exit code and the server's effect.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::ProgramResult;
using tmoxtest::TempDir;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Replaces a file's bytes, writable or not.
void WriteFile(const std::string& path, const std::string& bytes) {
    ::chmod(path.c_str(), 0644);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs the test's commands from a folder and returns to the previous one.
class InFolder {
public:
    explicit InFolder(const std::string& folder) {
        char buf[4096];
        if (::getcwd(buf, sizeof buf)) m_previous = buf;
        m_ok = ::chdir(folder.c_str()) == 0;
    }
    ~InFolder() {
        if (!m_previous.empty() && ::chdir(m_previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << m_previous;
    }
    bool ok() const { return m_ok; }

private:
    std::string m_previous;
    bool m_ok = false;
};

class UserTrail : public ::testing::Test {
protected:
    // Mainline Demo with files at three depths; demo's working folder is
    // m_work (its subrepositories below it), alice's m_alice.
    void Start() {
        const std::string w = m_work.path();
        std::vector<std::string> args = {"--user", "demo:pw", "--user", "alice:pw",
                                         "--line", "mainline Demo",
                                         "--line", "file Demo/top.txt text 1 0 top\\n",
                                         "--line", "file Demo/a.txt text 1 0 a\\n",
                                         "--line", "file Demo/sub/deep/d.txt text 1 0 d\\n",
                                         "--line", "workdir demo Demo Demo " + w,
                                         "--line", "workdir demo Demo Demo/sub " + w + "/sub",
                                         "--line", "workdir demo Demo Demo/sub/deep " + w + "/sub/deep",
                                         "--line", "workdir alice Demo Demo " + m_alice.path(),
                                         "--line", "workdir alice Demo Demo/sub " + m_alice.path() + "/sub",
                                         "--line", "workdir alice Demo Demo/sub/deep " + m_alice.path() + "/sub/deep"};
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        ProgramResult r = Tmox("demo", {"get", "/", "-pDemo", "-bDemo", "-r", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    }
    void Restart() {
        m_server.Stop();
        Start();
    }
    ProgramResult Tmox(const char* user, std::vector<std::string> args, const std::string& input = "") {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back(std::string("-y") + user + ":pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, input);
    }
    // demo's command run from the top of its working folder.
    ProgramResult AtTop(std::vector<std::string> args, const std::string& input = "") {
        InFolder here(m_work.path());
        EXPECT_TRUE(here.ok());
        return Tmox("demo", std::move(args), input);
    }
    std::string Work(const std::string& name) const { return m_work.file(name); }
    // The seconds the metadata file of the file's folder records for it.
    static long RecordedSeconds(const std::string& path) {
        const size_t slash = path.rfind('/');
        const std::string name = path.substr(slash + 1);
        std::istringstream lines(TempDir::read(path.substr(0, slash) + "/.MyMOXServerInfo"));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.compare(0, name.size() + 1, name + ";") != 0) continue;
            std::vector<std::string> fields;
            std::stringstream split(line);
            for (std::string f; std::getline(split, f, ';');) fields.push_back(f);
            if (fields.size() >= 4) return std::atol(fields[3].c_str());
        }
        return -1;
    }
    // New bytes with the time the metadata line records: an edit saved in
    // the second of the check-out.
    static void EditInTheSameSecond(const std::string& path, const std::string& text) {
        const long seconds = RecordedSeconds(path);
        ASSERT_GT(seconds, 0) << path;
        WriteFile(path, text);
        struct utimbuf times = {seconds, seconds};
        ASSERT_EQ(0, ::utime(path.c_str(), &times));
    }

    tmoxtest::TempHome m_home;
    TempDir m_work;
    TempDir m_alice;
    tmoxtest::DevServer m_server;
};

// ------------------------------------------------------------ lost edits

class SameSecondEdit : public UserTrail {};

TEST_F(SameSecondEdit, IsSeenByItsContentAndCheckedIn) {
    struct Row {
        const char* how;
        bool unshelved;  // the text comes back from a shelf after an undone check-out
    } rows[] = {
        {"edited after the check-out", false},
        {"unshelved after undoing the check-out", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        Restart();
        const std::string a = Work("a.txt");
        ProgramResult r = AtTop({"co", "a.txt", "-c-", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        // The same size as the got text ("a\n").
        EditInTheSameSecond(a, "b\n");
        if (row.unshelved) {
            r = AtTop({"shelf", "a.txt", "-nS1"});
            ASSERT_EQ(0, r.exitCode) << r.err;
            r = AtTop({"uco", "a.txt", "-q"});
            ASSERT_EQ(0, r.exitCode) << r.err;
            ASSERT_EQ("a\n", TempDir::read(a));
            r = AtTop({"unshelf", "a.txt", "-pDemo", "-nS1"});
            ASSERT_EQ(0, r.exitCode) << r.err << r.out;
            ASSERT_EQ("b\n", TempDir::read(a));
            EditInTheSameSecond(a, "b\n");
        }
        r = AtTop({"ls", "a.txt"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_TRUE(Contains(r.out, "modified")) << r.out;
        if (row.unshelved) {
            r = AtTop({"co", "a.txt", "-c-", "-wskip"});
            ASSERT_EQ(0, r.exitCode) << r.err;
            ASSERT_EQ("b\n", TempDir::read(a));
        }
        r = AtTop({"ci", "a.txt", "-ccb"});
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        EXPECT_TRUE(Contains(r.out, "(version 2)")) << r.out;
        // The edit is on the server.
        r = Tmox("alice", {"get", "a.txt", "-pDemo", "-bDemo"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("b\n", TempDir::read(m_alice.file("a.txt")));
    }
}

TEST_F(SameSecondEdit, AnUnchangedFileStaysCurrent) {
    Start();
    ProgramResult r = AtTop({"co", "a.txt", "-c-", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EditInTheSameSecond(Work("a.txt"), "a\n");
    r = AtTop({"ls", "a.txt"});
    EXPECT_TRUE(Contains(r.out, "current")) << r.out;
    // Checked in unchanged: the check-out is undone, no version made.
    r = AtTop({"ci", "a.txt", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_FALSE(Contains(r.out, "(version")) << r.out;
}

// ------------------------------------------------------------ shelf and unshelf items

class ShelfItems : public UserTrail {};

TEST_F(ShelfItems, ResolveAsGetDoesAndAnUnmatchedItemFails) {
    Start();
    ProgramResult r = AtTop({"co", "sub/deep/d.txt", "-c-", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    WriteFile(Work("sub/deep/d.txt"), "shelved\n");
    struct Row {
        std::string item;
        int exitCode;
        const char* err;
    } rows[] = {
        {"sub/deep/d.txt", 0, ""},
        // As get: items are relative to the working folder's repository.
        {"Demo/sub/deep/d.txt", 1, "Unable to find repository Demo/Demo/sub/deep in the branch Demo."},
        {"nosuch.txt", 1, "File not found: Demo/nosuch.txt."},
        {"sub/deep/nosuch.txt", 1, "File not found: Demo/sub/deep/nosuch.txt."},
    };
    for (const Row& row : rows) {
        r = AtTop({"shelf", row.item, "-nS1", "-f"});
        EXPECT_EQ(row.exitCode, r.exitCode) << row.item << r.err;
        EXPECT_TRUE(Contains(r.err, row.err)) << row.item << r.err;
    }
    r = AtTop({"lsshelf", "-pDemo", "-nS1"});
    EXPECT_TRUE(Contains(r.out, "Demo/sub/deep/d.txt")) << r.out;

    struct Unshelf {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    } unshelves[] = {
        {{"sub/deep/d.txt", "-pDemo"}, 0, ""},
        {{"Demo/sub/deep/d.txt"}, 0, ""},
        {{Work("sub/deep/d.txt")}, 0, ""},
        // The local name in the top folder names no shelved file.
        {{"d.txt", "-pDemo"}, 1, "unshelf error: File not found in the shelf: d.txt."},
        {{"Demo/nosuch.txt"}, 1, "unshelf error: File not found in the shelf: Demo/nosuch.txt."},
    };
    for (const Unshelf& row : unshelves) {
        // Back to the got version, so that unshelving writes the file again.
        r = AtTop({"uco", "sub/deep/d.txt", "-q"});
        ASSERT_EQ("d\n", TempDir::read(Work("sub/deep/d.txt")));
        std::vector<std::string> args = {"unshelf"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        args.push_back("-nS1");
        r = AtTop(args);
        EXPECT_EQ(row.exitCode, r.exitCode) << row.args[0] << r.err;
        EXPECT_TRUE(Contains(r.err, row.err)) << row.args[0] << r.err;
        EXPECT_EQ(row.exitCode == 0 ? "shelved\n" : "d\n", TempDir::read(Work("sub/deep/d.txt"))) << row.args[0];
        r = AtTop({"co", "sub/deep/d.txt", "-c-", "-q", "-wreplace"});
    }
}

}  // namespace
