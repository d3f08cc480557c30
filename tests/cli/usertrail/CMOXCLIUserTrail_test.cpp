// tmox as a user meets it, end to end against the development server: a
// working folder got from a seeded mainline, then the commands a user types
// there, checked by their output, exit code and the server's effect.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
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
    void Start(std::vector<std::string> extra = {}) {
        const std::string w = m_work.path();
        std::vector<std::string> args = {"--user", "demo:pw", "--user", "alice:pw",
                                         "--line", "mainline Demo",
                                         "--line", "file Demo/top.txt text 1 0 top\\n",
                                         "--line", "file Demo/a.txt text 1 0 a\\n",
                                         "--line", "file Demo/sub/deep/d.txt text 1 0 d\\n",
                                         "--line", "file Demo/src/main.c text 1 0 int main;\\n",
                                         "--line", "workdir demo Demo Demo " + w,
                                         "--line", "workdir demo Demo Demo/src " + w + "/src",
                                         "--line", "workdir demo Demo Demo/sub " + w + "/sub",
                                         "--line", "workdir demo Demo Demo/sub/deep " + w + "/sub/deep",
                                         "--line", "workdir alice Demo Demo " + m_alice.path(),
                                         "--line", "workdir alice Demo Demo/src " + m_alice.path() + "/src",
                                         "--line", "workdir alice Demo Demo/sub " + m_alice.path() + "/sub",
                                         "--line", "workdir alice Demo Demo/sub/deep " + m_alice.path() + "/sub/deep"};
        args.insert(args.end(), extra.begin(), extra.end());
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
    // New bytes with the second the metadata line records: an edit saved in
    // the second of the check-out, which, as any write, has the clock's
    // sub-second part.
    static void EditInTheSameSecond(const std::string& path, const std::string& text) {
        const long seconds = RecordedSeconds(path);
        ASSERT_GT(seconds, 0) << path;
        WriteFile(path, text);
        const struct timespec times[2] = {{seconds, 250000000}, {seconds, 250000000}};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0));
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

// ------------------------------------------------------------ failures that exit 0

class FailedCommands : public UserTrail {};

TEST_F(FailedCommands, ExitOneAndListOnlyWhatWasDone) {
    Start();
    ProgramResult r = Tmox("alice", {"get", "/", "-pDemo", "-bDemo", "-r", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = Tmox("alice", {"co", "a.txt", "-pDemo", "-bDemo", "-c-", "-e", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    struct Row {
        std::vector<std::string> args;
        const char* err;
        bool listed;  // a check-out lists the file it sent, refused or not
    } rows[] = {
        {{"ci", "top.txt", "-c-"}, "No files are checked in because files are not checked out.\n", false},
        {{"add", "top.txt", "-c-"}, "File already exists: top.txt", false},
        {{"uco", "top.txt"}, "uncheckout error: File is not checked out [Demo/top.txt]\n", false},
        // A refused check-out names who holds the file.
        {{"co", "a.txt", "-c-"}, "File is exclusively locked by alice.\n", true},
        {{"co", "top.txt", "-c-", "-v99"}, "File or version not found: Demo/top.txt", true},
    };
    for (const Row& row : rows) {
        r = AtTop(row.args);
        EXPECT_EQ(1, r.exitCode) << row.args[0] << " " << row.args[1] << r.out << r.err;
        EXPECT_TRUE(Contains(r.err, row.err)) << row.args[0] << " " << r.err;
        EXPECT_EQ(row.listed ? "check out from Demo:\n  " + Work(row.args[1]) + "\n" : std::string(), r.out)
            << row.args[0] << " " << row.args[1];
    }
    // Nothing changed on the server: top.txt is at version 1 and not checked out.
    r = Tmox("alice", {"co", "top.txt", "-pDemo", "-bDemo", "-c-", "-e", "-q"});
    EXPECT_EQ(0, r.exitCode) << r.err;
}

TEST_F(FailedCommands, APromoteLeftToTheUserSaysWhatToDoNext) {
    Start();
    const std::string dev = m_alice.path() + "/dev";
    ProgramResult r = AtTop({"mkbranch", "Dev", "Demo", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = AtTop({"wd", dev, "Demo", "-bDev"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = Tmox("demo", {"get", "a.txt", "-pDemo", "-bDev", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // The same file changed on both branches.
    r = Tmox("demo", {"co", "a.txt", "-pDemo", "-bDev", "-c-", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    WriteFile(dev + "/a.txt", "on the branch\n");
    r = Tmox("demo", {"ci", "a.txt", "-pDemo", "-bDev", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = AtTop({"co", "a.txt", "-c-", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    WriteFile(Work("a.txt"), "on the mainline\n");
    r = AtTop({"ci", "a.txt", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;

    // A preview only shows.
    r = AtTop({"promote", "Dev", "-c-", "-v"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Contains(r.out, "User action required")) << r.out;
    r = AtTop({"promote", "Dev", "-c-"});
    EXPECT_EQ(1, r.exitCode) << r.out;
    EXPECT_TRUE(Contains(r.out, "User action required")) << r.out;
    EXPECT_TRUE(Contains(r.err, "promote error: Files that need user action were not promoted. Merge the changes "
                                "of the parent branch into them in the working directory of Dev (tmox merge), "
                                "check them in, then promote again.\n"))
        << r.err;
    // The mainline keeps its own version.
    r = Tmox("alice", {"get", "a.txt", "-pDemo", "-bDemo", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("on the mainline\n", TempDir::read(m_alice.file("a.txt")));
}

// ------------------------------------------------------------ paths and branches

class PathsAndBranches : public UserTrail {
protected:
    // Branch Dev of Demo with demo's working folder m_dev (its src below),
    // where a.txt was checked in as the branch's version 1.1.
    void MakeBranch() {
        ProgramResult r = AtTop({"mkbranch", "Dev", "Demo", "-c-"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        for (const auto& wd : {std::make_pair(m_dev.path(), "Demo"), std::make_pair(m_dev.path() + "/src", "Demo/src")}) {
            r = AtTop({"wd", wd.first, wd.second, "-bDev"});
            ASSERT_EQ(0, r.exitCode) << r.err;
        }
        for (const char* item : {"/", "src/"}) {
            r = Tmox("demo", {"get", item, "-pDemo", "-bDev", "-q"});
            ASSERT_EQ(0, r.exitCode) << r.err;
        }
        InFolder here(m_dev.path());
        r = Tmox("demo", {"co", "a.txt", "-c-", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        WriteFile(m_dev.file("a.txt"), "dev\n");
        r = Tmox("demo", {"ci", "a.txt", "-ccon the branch"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        ASSERT_TRUE(Contains(r.out, "(version 1.1)")) << r.out;
    }
    TempDir m_dev;
};

TEST_F(PathsAndBranches, RepositoryItemsResolveInAndOutsideAWorkingFolder) {
    Start();
    struct Row {
        std::vector<std::string> args;
        bool inWorkingFolder;
        const char* out;  // standard output when it succeeds, else standard error
        int exitCode;
    } rows[] = {
        // "/" is the working directory's repository, its branch the folder's.
        {{"history", "/", "-r"}, true, "Full file path:       Demo/\nBranch:               Demo\n", 0},
        {{"history", "/", "-f"}, true, "Full file path:       Demo/\nBranch:               Demo\n", 0},
        {{"history", "/", "-r", "-pDemo"}, true, "Branch:               Demo\n", 0},
        // An item in a working folder is a path below its repository: a
        // full server path names no repository there.
        {{"ls", "Demo/src"}, true, "ls error: ", 1},
        {{"ls", "src/"}, true, " main.c", 0},
        // Outside a working folder -p alone names no branch.
        {{"ls", "/", "-pDemo"},
         false,
         "Current directory is not defined as the working directory for ::Demo for user demo.",
         1},
    };
    for (const Row& row : rows) {
        InFolder here(row.inWorkingFolder ? m_work.path() : m_alice.path() + "/..");
        ProgramResult r = Tmox("demo", row.args);
        EXPECT_EQ(row.exitCode, r.exitCode) << row.args[0] << " " << row.args[1] << r.err;
        EXPECT_TRUE(Contains(row.exitCode == 0 ? r.out : r.err, row.out))
            << row.args[0] << " " << row.args[1] << r.out << r.err;
    }
}

TEST_F(PathsAndBranches, ABranchFolderSeesItsOwnCheckInAndOtherBranchesFiles) {
    Start();
    MakeBranch();
    InFolder here(m_dev.path());
    ProgramResult r = Tmox("demo", {"history", "a.txt"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Contains(r.out, "Branch:               Dev\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "1.1")) << r.out;
    EXPECT_TRUE(Contains(r.out, "on the branch")) << r.out;
    // Another branch alone names a working directory this folder is not;
    // with its repository too, its version of a file is read.
    const char* notHere =
        "Current directory is not defined as the working directory for Demo::Demo for user demo.";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"history", "src/main.c", "-bDemo"},
          std::vector<std::string>{"diff", "a.txt", "-bDemo", "-u/bin/cat %1 %2"}}) {
        r = Tmox("demo", args);
        EXPECT_EQ(1, r.exitCode) << args[0];
        EXPECT_TRUE(Contains(r.err, notHere)) << args[0] << r.err;
    }
    r = Tmox("demo", {"history", "src/main.c", "-bDemo", "-pDemo"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Contains(r.out, "Full file path:       Demo/src/main.c\nBranch:               Demo\n"))
        << r.out;
}

TEST_F(PathsAndBranches, ShelvesAndCheckOutsNameTheirUsers) {
    Start();
    ProgramResult r = Tmox("alice", {"get", "/", "-pDemo", "-bDemo", "-r", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    struct Owner {
        const char* user;
        TempDir* folder;
        const char* shelf;
    } owners[] = {{"alice", &m_alice, "AS"}, {"demo", &m_work, "DS"}};
    for (const Owner& o : owners) {
        InFolder here(o.folder->path());
        r = Tmox(o.user, {"co", "top.txt", "-c-", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        WriteFile(o.folder->file("top.txt"), std::string(o.user) + "\n");
        r = Tmox(o.user, {"shelf", "top.txt", std::string("-n") + o.shelf});
        ASSERT_EQ(0, r.exitCode) << r.err;
    }
    for (const Owner& o : owners) {
        r = Tmox(o.user, {"lsshelf", "-pDemo", std::string("-n") + o.shelf});
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_TRUE(Contains(r.out, std::string("Owner: ") + o.user + "\n")) << r.out;
    }
    // Both hold top.txt: the listing names the holder its row carries.
    r = Tmox("demo", {"ls", "top.txt", "-pDemo", "-bDemo"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    const size_t held = r.out.find("   -checked out by ");
    ASSERT_NE(std::string::npos, held) << r.out;
    EXPECT_TRUE(Contains(r.out, "   -checked out by alice on ") || Contains(r.out, "   -checked out by demo on "))
        << r.out;
    EXPECT_EQ(std::string::npos, r.out.find("   -checked out by ", held + 1)) << r.out;
}

// ------------------------------------------------------------ smaller

class Smaller : public UserTrail {};

TEST_F(Smaller, ACheckInOnAnOldVersionIsRefusedUntilMerged) {
    if (::access("/usr/bin/diff3", X_OK) != 0) GTEST_SKIP() << "diff3 is not installed";
    Start({"--line", "allow checkin-without-checkout"});
    ASSERT_EQ(0, AtTop({"serveroption", "-f"}).exitCode);
    // alice makes version 2 while demo edits version 1 without a check-out.
    ProgramResult r = Tmox("alice", {"co", "a.txt", "-pDemo", "-bDemo", "-c-", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    WriteFile(m_alice.file("a.txt"), "a\nalice\n");
    r = Tmox("alice", {"ci", "a.txt", "-pDemo", "-bDemo", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    WriteFile(Work("a.txt"), "demo\na\n");
    r = AtTop({"ci", "a.txt", "-c-"});
    EXPECT_EQ(1, r.exitCode) << r.out;
    EXPECT_TRUE(Contains(r.err, "The changes to Demo/a.txt were made on version 1, not on the latest version 2."))
        << r.err;
    EXPECT_EQ("demo\na\n", TempDir::read(Work("a.txt")));
    // Merged with the latest version, the check-in goes in with both changes.
    r = AtTop({"merge", "a.txt"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("demo\na\nalice\n", TempDir::read(Work("a.txt")));
    r = AtTop({"ci", "a.txt", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Contains(r.out, "(version 3)")) << r.out;
    r = Tmox("alice", {"get", "a.txt", "-pDemo", "-bDemo", "-q"});
    EXPECT_EQ("demo\na\nalice\n", TempDir::read(m_alice.file("a.txt")));
}

TEST_F(Smaller, VersionNamesThisPlatform) {
    Start();
    ProgramResult r = Tmox("demo", {"version"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(0u, r.out.find("Command-line client version:  2018.2.0 Build 06 (Linux/x86-64)\n"
                             "Tavrin MOX server version:  "))
        << r.out;
}

}  // namespace
