// The commands that compare or record files in a working folder, in a folder
// whose metadata file cannot serve, or which this user may not read or
// write: each names the folder and the cause and exits 1, asks the server
// for nothing it could not record there (no shelved file, no added file, no
// check-in), and leaves the user's edit and what stands at the metadata
// path as they were. A command the folder's state does not stop (a shelf
// reads only) does its work. A shelf of a name the server does not have yet
// makes it only for a file it shelves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;

class UnusableFolderTest : public ::testing::Test {
protected:
    void StartServer() {
        m_server.Stop();
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                    "workdir ann Main Main " + m_work.path(), "--line",
                                    "file Main/top.txt text 1 1000 top\\n", "--line",
                                    "file Main/a/g1.txt text 1 1000 g1 v1\\n", "--line",
                                    "file Main/a/g2.txt text 1 1000 g2 v1\\n"}))
            << m_server.error();
    }
    // tmox with args as ann, from the working folder; as another user of
    // this system when other is set (root reads every folder).
    tmoxtest::ProgramResult Tmox(std::vector<std::string> args, bool other = false) {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        const tmoxtest::InFolder in(m_work.path());
        if (!other || ::geteuid() != 0) return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        args.insert(args.begin(),
                    {"--reuid=nobody", "--regid=nogroup", "--clear-groups", tmoxtest::TmoxProgramPath()});
        return tmoxtest::RunProgram("/usr/bin/setpriv", args);
    }
    std::string Read(const std::string& name) { return tmoxtest::TempDir::read(m_work.file(name)); }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

// Each row: what becomes of a/ or its metadata file after a/g1.txt was
// checked out and edited and a/new.txt made (a/g2.txt left as it came), the
// cause every command names
// (after "Cannot ... directory A"), whether a shelf (which only reads) is
// stopped, and whether the commands run as another user.
TEST_F(UnusableFolderTest, EachCommandNamesTheFolderAndItsCauseAndAsksTheServerNothing) {
    const std::string a = m_work.file("a"), meta = m_work.file("a/.MyMOXServerInfo");
    const bool root = ::geteuid() == 0;
    struct Row {
        const char* what;
        std::function<void()> breakIt;
        std::string cause;
        bool shelfStopped;
        bool other;
        bool unreadable = false;  // a check-in tells the folder as missing
    } rows[] = {
        {"a folder of the metadata file's name",
         [&] {
             ASSERT_EQ(0, ::rename(meta.c_str(), m_work.file("kept").c_str()));
             ASSERT_EQ(0, ::mkdir(meta.c_str(), 0755));
         },
         "Cannot use directory " + a + ": its metadata file .MyMOXServerInfo is a folder", true, false},
        {"a folder this user may not read", [&] { ASSERT_EQ(0, ::chmod(a.c_str(), root ? 0700 : 0)); },
         "Cannot read directory " + a + ": Permission denied", true, true, true},
        {"a folder this user may not write", [&] { ASSERT_EQ(0, ::chmod(a.c_str(), 0555)); },
         "Cannot write to directory " + a + ": Permission denied", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ::chmod(a.c_str(), 0755);
        ASSERT_TRUE(tmoxtest::RemoveTree(m_work.path()));
        ASSERT_EQ(0, ::mkdir(m_work.path().c_str(), 0755));
        StartServer();
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_EQ(0, Tmox({"get", "/", "-pMain", "-bMain", "-r"}).exitCode);
        ASSERT_EQ(0, Tmox({"checkout", "a/g1.txt", "-pMain", "-bMain"}).exitCode);
        m_work.write("a/g1.txt", "g1 v1\nthe user's edit\n");
        m_work.write("a/new.txt", "new\n");
        if (row.other && root) {
            // Everything the other user's; a/ root's own.
            ASSERT_EQ(0, tmoxtest::RunProgram("/bin/chown", {"-R", "nobody:nogroup", m_work.path(), m_home.path()})
                             .exitCode);
            ASSERT_EQ(0, ::chown(a.c_str(), 0, 0));
        }
        row.breakIt();
        if (::testing::Test::HasFatalFailure()) return;
        struct stat before;
        ASSERT_EQ(0, ::lstat(meta.c_str(), &before));

        auto r = Tmox({"shelf", "g1.txt", "-nS", "-pMain/a", "-bMain"}, row.other);
        if (row.shelfStopped) {
            EXPECT_EQ(1, r.exitCode) << r.out;
            EXPECT_EQ("shelf error: " + row.cause + ". Its files are not shelved.\nshelf error: Nothing was shelved.\n\n",
                      r.err);
        } else {
            EXPECT_EQ(0, r.exitCode) << r.err;
        }
        r = Tmox({"add", "a/new.txt", "-pMain/a", "-bMain", "-ccx"}, row.other);
        EXPECT_EQ(1, r.exitCode) << r.out;
        EXPECT_EQ("add error: " + row.cause + ". Its files are not added.\n\n", r.err);
        r = Tmox({"checkin", "a/g1.txt", "-pMain", "-bMain", "-ccx"}, row.other);
        EXPECT_EQ(1, r.exitCode) << r.out;
        EXPECT_EQ(row.unreadable ? "check-in error: Local directory " + a + " does not exist.\n\n"
                                 : "check in error: " + row.cause + ". Its files are not checked in.\n\n",
                  r.err);
        r = Tmox({"checkout", "a/g2.txt", "-pMain", "-bMain", "-ccx"}, row.other);
        EXPECT_EQ(1, r.exitCode) << r.out;
        EXPECT_EQ("check out error: " + row.cause + ". Its files are not checked out.\n\n", r.err);
        r = Tmox({"ls", "-pMain", "-bMain", "-r"}, row.other);
        if (row.shelfStopped) {
            EXPECT_EQ(1, r.exitCode);
            EXPECT_EQ("ls error: " + row.cause + ". The status of its files is unknown.\n\n", r.err);
            EXPECT_TRUE(Has(r.out, " g1.txt                            unknown status")) << r.out;
            EXPECT_FALSE(Has(r.out, "missing")) << r.out;
        } else {
            EXPECT_EQ(0, r.exitCode) << r.err;
            EXPECT_TRUE(Has(r.out, " g1.txt                                  modified")) << r.out;
        }

        // The folder as the user left it, and the server as it was.
        struct stat after;
        ASSERT_EQ(0, ::lstat(meta.c_str(), &after));
        EXPECT_EQ(before.st_ino, after.st_ino);
        EXPECT_EQ(before.st_mode, after.st_mode);
        ::chmod(a.c_str(), 0755);
        EXPECT_EQ("g1 v1\nthe user's edit\n", Read("a/g1.txt"));
        r = Tmox({"ls", "-pMain/a", "-bMain", "-v"});
        EXPECT_TRUE(Has(r.out, " g1.txt ")) << r.out;
        EXPECT_FALSE(Has(r.out, "  2     text")) << r.out;
        EXPECT_TRUE(Has(r.out, "-checked out by ann")) << r.out;
        EXPECT_FALSE(Has(r.out, "new.txt")) << r.out;
        // g1.txt alone is checked out.
        const size_t held = r.out.find("-checked out by ann");
        EXPECT_EQ(std::string::npos, r.out.find("-checked out by", held + 1)) << r.out;
        // The shelf the name asked for was made before the folder was looked
        // at; a shelf stopped holds no file.
        r = Tmox({"lsshelf", "-pMain"});
        EXPECT_TRUE(Has(r.out, "Name: S\n")) << r.out;
        EXPECT_EQ(row.shelfStopped, !Has(r.out, "Main/a/g1.txt")) << r.out;
    }
}

}  // namespace
