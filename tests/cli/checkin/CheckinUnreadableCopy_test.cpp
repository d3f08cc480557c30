// A checked-out copy its owner may not read (mode 0200) is there, not
// missing: tmox checkin says why it cannot be read and keeps the copy and
// its check-out; tmox uncheckout in a folder the user may not list says so.
// Root reads every file, so the client runs as an ordinary user here.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;

class CheckinUnreadableCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) return;  // already an ordinary user: the client runs as it is
        const struct passwd* nobody = ::getpwnam("nobody");
        if (::access("/usr/bin/setpriv", X_OK) != 0 || !nobody)
            GTEST_SKIP() << "setpriv or the user nobody is missing: the client cannot run as an ordinary user";
        const std::string program = tmoxtest::TmoxProgramPath();
        for (std::string path = program; !path.empty() && path != "/"; path = path.substr(0, path.rfind('/'))) {
            struct stat st;
            if (::stat(path.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH))
                GTEST_SKIP() << path << " cannot be reached by an ordinary user: the client cannot run as one";
            const size_t slash = path.rfind('/');
            if (slash == 0 || slash == std::string::npos) break;
        }
        m_uid = nobody->pw_uid;
        m_gid = nobody->pw_gid;
        m_prefix = {"--reuid=" + std::to_string(m_uid), "--regid=" + std::to_string(m_gid), "--clear-groups",
                    program};
        for (const std::string& dir : {m_home.path(), m_work.path()})
            ASSERT_EQ(0, ::chown(dir.c_str(), m_uid, m_gid)) << dir;
    }
    // The server, with more arguments of its own (fault switches) when given.
    void Start(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                         "file Main/a.txt text 1 1000 one\\n", "--line",
                                         "file Main/c.txt text 1 1000 sea\\n", "--line",
                                         "file Main/sub/b.txt text 1 1000 bee\\n", "--line",
                                         "workdir ann Main Main " + m_work.path(), "--line",
                                         "workdir ann Main Main/sub " + m_work.path() + "/sub"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    tmoxtest::ProgramResult Run(const char* command, std::vector<std::string> items) {
        std::vector<std::string> args = m_prefix;
        args.push_back(command);
        args.insert(args.end(), items.begin(), items.end());
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        if (m_prefix.empty()) {
            args.erase(args.begin());
            return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "");
        }
        return tmoxtest::RunProgram("/usr/bin/setpriv", args, "");
    }
    // Who holds Main/<name> checked out, by the server's listing.
    bool CheckedOut(const char* name) {
        auto r = Run("ls", {name, "-pMain", "-bMain", "-v"});
        return Has(r.out, "checked out by ann");
    }
    std::vector<std::string> m_prefix;  // setpriv's arguments and the client, when run as root
    uid_t m_uid = ::geteuid();
    gid_t m_gid = ::getegid();
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

// Checked in, an edited copy its owner may not read is told as one that
// cannot be found: nothing of it goes in, the copy stays as it was and
// checked out, the other files of the run still go, and the run fails.
// Readable again, it goes in.
TEST_F(CheckinUnreadableCopyTest, AnUnreadableCopyIsSkippedAsOneThatCannotBeFound) {
    Start();
    auto r = Run("checkout", {"a.txt", "c.txt", "-pMain", "-bMain", "-c-", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    const std::string path = m_work.file("a.txt");
    struct utimbuf times = {1500000000, 1500000000};
    for (const char* name : {"a.txt", "c.txt"}) {
        m_work.write(name, "my edit\n");
        ASSERT_EQ(0, ::utime(m_work.file(name).c_str(), &times));
    }
    ASSERT_EQ(0, ::chmod(path.c_str(), 0200));
    r = Run("checkin", {"a.txt", "c.txt", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode) << r.out;
    EXPECT_EQ("  Unable to check in file Main/a.txt because it cannot be found in the check out directory.\n\n", r.err);
    EXPECT_FALSE(Has(r.out, path + " (version")) << r.out;
    EXPECT_TRUE(Has(r.out, m_work.file("c.txt") + " (version 2)")) << r.out;
    EXPECT_TRUE(CheckedOut("a.txt"));
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(0200u, st.st_mode & 07777);
    ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
    EXPECT_EQ("my edit\n", tmoxtest::TempDir::read(path));
    r = Run("checkin", {"a.txt", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_TRUE(Has(r.out, path + " (version 2)")) << r.out;
}

// Undone, a check-out in a folder that is there though its owner may not
// list it (mode 0300) is told with that cause, not as a folder to make, and
// the user's copy stays as it was, checked out.
TEST_F(CheckinUnreadableCopyTest, AnUndoInAFolderThatCannotBeListedTellsWhy) {
    Start();
    auto r = Run("checkout", {"b.txt", "-pMain/sub", "-bMain", "-c-", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    const std::string folder = m_work.file("sub");
    const std::string path = m_work.file("sub/b.txt");
    m_work.write("sub/b.txt", "my edit\n");
    ASSERT_EQ(0, ::chmod(folder.c_str(), 0300));
    r = Run("uncheckout", {"b.txt", "-pMain/sub", "-bMain"});
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(1, r.exitCode) << r.out;
    EXPECT_EQ("uncheckout error: Cannot read directory " + folder +
                  ": Permission denied. Its files are left checked out.\n\n",
              r.err);
    EXPECT_EQ("my edit\n", tmoxtest::TempDir::read(path));
    r = Run("uncheckout", {"b.txt", "-pMain/sub", "-bMain"});
    EXPECT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("bee\n", tmoxtest::TempDir::read(path)) << "still checked out, so the undo takes it back";
}

// A local file its owner may not read (mode 0200) is never sent as empty
// contents: adding it as a new file or shelving a checked-out copy names the
// file, stores nothing on the server, fails the run and leaves the file with
// its mode and contents.
TEST_F(CheckinUnreadableCopyTest, AnUnreadableFileIsNeitherAddedNorShelvedAsEmpty) {
    Start();
    auto r = Run("checkout", {"a.txt", "-pMain", "-bMain", "-c-", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    m_work.write("a.txt", "my edit\n");
    m_work.write("new.txt", "my work\n");
    struct Row {
        const char* file;
        std::vector<std::string> args;
        std::vector<std::string> listing;  // the server's listing, which must not name the file afterwards
        std::string told;                  // what comes before the file's path in the error
        std::string first;                 // the error's first line, when it has one of its own
    } rows[] = {
        {"new.txt", {"add", "", "-pMain", "-bMain", "-c-"}, {"ls", "-pMain", "-bMain"}, "add error: [", ""},
        // Nothing was sent: the server is not blamed.
        {"a.txt", {"shelf", "a.txt", "-nS", "-pMain", "-bMain"}, {"lsshelf", "S", "-pMain", "-bMain"},
         "  Main/a.txt - Could not read the local file ",
         "shelf error: These files could not be read; nothing was shelved:\n"},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.args[0]);
        const std::string path = m_work.file(row.file);
        if (row.args[1].empty()) row.args[1] = path;
        ASSERT_EQ(0, ::chown(path.c_str(), m_uid, m_gid));
        ASSERT_EQ(0, ::chmod(path.c_str(), 0200));
        r = Run(row.args[0].c_str(), {row.args.begin() + 1, row.args.end()});
        EXPECT_NE(0, r.exitCode) << r.out << r.err;
        EXPECT_TRUE(Has(r.err, row.told + path)) << r.err;
        EXPECT_EQ(0u, r.err.find(row.first)) << r.err;
        EXPECT_FALSE(Has(r.err, "server")) << r.err;
        auto l = Run(row.listing[0].c_str(), {row.listing.begin() + 1, row.listing.end()});
        EXPECT_FALSE(Has(l.out, row.file)) << l.out << l.err;
        struct stat st;
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        EXPECT_EQ(0200u, st.st_mode & 07777);
        EXPECT_EQ(8, st.st_size);
    }
}

// A new file the server does not know goes the way of a tracked one when it
// cannot be read: shelved alone or beside a readable one, it is named under
// the same heading, the run fails, nothing empty is shelved and the file
// keeps its contents and mode.
TEST_F(CheckinUnreadableCopyTest, AnUnreadableNewFileIsNamedAndNotShelved) {
    Start();
    struct Row {
        std::vector<std::string> args;
        const char* shelf;
        const char* readable;  // a readable new file shelved beside it, when there is one
        std::string first;
    } rows[] = {
        {{"n2.txt", "-nS1"}, "S1", nullptr, "shelf error: These files could not be read; nothing was shelved:\n"},
        {{"n*.txt", "-i", "-nS2"}, "S2", "n1.txt",
         "shelf error: These files could not be read; they were not shelved:\n"},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.shelf);
        m_work.write("n1.txt", "readable\n");
        m_work.write("n2.txt", "my work\n");
        const std::string path = m_work.file("n2.txt");
        for (const char* name : {"n1.txt", "n2.txt"})
            ASSERT_EQ(0, ::chown(m_work.file(name).c_str(), m_uid, m_gid));
        ASSERT_EQ(0, ::chmod(path.c_str(), 0200));
        std::vector<std::string> args = row.args;
        args.insert(args.end(), {"-pMain", "-bMain"});
        auto r = Run("shelf", args);
        EXPECT_NE(0, r.exitCode) << r.out << r.err;
        EXPECT_TRUE(Has(r.err, "  Main/n2.txt - Could not read the local file " + path)) << r.err;
        EXPECT_TRUE(Has(r.err, "Permission denied")) << r.out << r.err;
        EXPECT_EQ(0u, r.err.find(row.first)) << r.err;
        auto l = Run("lsshelf", {std::string("-n") + row.shelf, "-pMain", "-bMain"});
        EXPECT_FALSE(Has(l.out, "n2.txt")) << l.out << l.err;
        if (row.readable) {
            EXPECT_TRUE(Has(l.out, row.readable)) << l.out << l.err;
        }
        struct stat st;
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        EXPECT_EQ(0200u, st.st_mode & 07777);
        EXPECT_EQ(8, st.st_size);
        ASSERT_EQ(0, ::unlink(path.c_str()));
    }
}

// Files that could not be read and files the server refused in one run go
// under one heading that names both causes, each file with its own reason,
// and the run fails: "nothing was shelved" when no file went in, "they were
// not shelved" beside a file that did. Each row: the server's fault, the
// readable new files (the unreadable n2.txt is always there) and what the
// run says, whole (WORK stands for the working folder; the message ends
// with an empty line).
TEST_F(CheckinUnreadableCopyTest, UnreadableAndRefusedFilesAreNamedUnderOneHeading) {
    const std::string refused = "Fault switch: error reply for member type 1789.";
    const struct Row {
        const char* fault;
        std::vector<const char*> readable;
        std::vector<const char*> inShelf;
        std::string said;
    } rows[] = {
        {"member-error-type=1789", {"n1.txt"}, {},
         "shelf error: These files could not be read or the server refused them; nothing was shelved:\n"
         "  Main/n2.txt - Could not read the local file WORK/n2.txt: Permission denied\n"
         "  Main/n1.txt - " + refused + "\n\n"},
        {"member-error-at=1789:1", {"n1.txt", "n3.txt"}, {"n3.txt"},
         "shelf error: These files could not be read or the server refused them; they were not shelved:\n"
         "  Main/n2.txt - Could not read the local file WORK/n2.txt: Permission denied\n"
         "  Main/n1.txt - " + refused + "\n\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        m_server.Stop();
        Start({"--fault", row.fault});
        for (const char* name : {"n1.txt", "n2.txt", "n3.txt"}) ::unlink(m_work.file(name).c_str());
        std::vector<std::string> names(row.readable.begin(), row.readable.end());
        names.push_back("n2.txt");
        for (const std::string& name : names) {
            m_work.write(name, "my work\n");
            ASSERT_EQ(0, ::chown(m_work.file(name).c_str(), m_uid, m_gid));
        }
        const std::string unreadable = m_work.file("n2.txt");
        ASSERT_EQ(0, ::chmod(unreadable.c_str(), 0200));
        auto r = Run("shelf", {"n*.txt", "-i", "-nS", "-pMain", "-bMain"});
        EXPECT_EQ(1, r.exitCode) << r.out << r.err;
        EXPECT_EQ("", r.out);
        std::string said = row.said;
        said.replace(said.find("WORK"), 4, m_work.path());
        EXPECT_EQ(said, r.err);
        auto l = Run("lsshelf", {"-nS", "-pMain", "-bMain"});
        for (const std::string& name : names) {
            const bool in = std::find(row.inShelf.begin(), row.inShelf.end(), name) != row.inShelf.end();
            EXPECT_EQ(in, Has(l.out, "Main/" + name)) << name << "\n" << l.out << l.err;
            EXPECT_EQ("my work\n", tmoxtest::TempDir::read(m_work.file(name))) << name;
        }
        struct stat st;
        ASSERT_EQ(0, ::stat(unreadable.c_str(), &st));
        EXPECT_EQ(0200u, st.st_mode & 07777);
        EXPECT_EQ(8, st.st_size);
    }
}

}  // namespace
