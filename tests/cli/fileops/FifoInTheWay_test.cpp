// A FIFO where a versioned file belongs is never opened: every command that
// meets one ends (within its deadline: a hang would wait in open() for
// ever), names it, leaves it as it is, does the rest of what it was asked
// and exits 1.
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
using tmoxtest::ProgramResult;

class FifoInTheWayTest : public ::testing::Test {
protected:
    void Start() {
        m_server.Stop();
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line",
                                    "file Main/a.txt text 1 1000 one\\n", "--line",
                                    "file Main/b.txt text 1 1000 bee\\n", "--line",
                                    "workdir ann Main Main " + m_work.path()}))
            << m_server.error();
    }
    // tmox with the server's address and the user; a hang ends after 20
    // seconds with 124 (before the runner's own limit on a silent program).
    ProgramResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"20", tmoxtest::TmoxProgramPath()});
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram("/usr/bin/timeout", args);
    }
    void MustRun(const std::vector<std::string>& args) {
        const ProgramResult r = Run(args);
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    }
    static bool IsFifo(const std::string& path) {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::TempDir m_chosen;  // an unshelf -d folder
    tmoxtest::DevServer m_server;
};

// Each command with a FIFO in its path: what it says (the whole of its
// standard error), and what else it did.
TEST_F(FifoInTheWayTest, EveryCommandNamesItAndEndsWithExitOne) {
    const std::string a = m_work.file("a.txt"), b = m_work.file("b.txt");
    const std::string chosen = m_chosen.file("a.txt");
    // The shelf Work holding an edit of a.txt, a.txt checked out again.
    const auto shelved = [&] {
        MustRun({"co", "a.txt", "-pMain", "-bMain", "-c-"});
        m_work.write("a.txt", "mine\n");
        MustRun({"shelf", "a.txt", "-nWork", "-pMain", "-bMain"});
        MustRun({"uncheckout", "a.txt", "-pMain", "-bMain"});
    };
    const auto checkedOut = [&] { MustRun({"co", "a.txt", "-pMain", "-bMain", "-c-"}); };
    const auto none = [] {};
    struct Row {
        const char* name;
        std::function<void()> before;
        std::vector<std::string> args;
        bool chosenFolder;  // the FIFO is in the unshelf -d folder
        std::string err;
        bool bBrought;  // b.txt, which the command also covers, is got (or current)
    } rows[] = {
        {"ls", none, {"ls", "-pMain", "-bMain"}, false,
         "ls error: " + a + " is a FIFO, not a file: its status is unknown.\n\n", false},
        {"get", none, {"get", "/", "-pMain", "-bMain", "-r"}, false,
         "get error: Skipped " + a + ": a FIFO stands where the file goes; it is left as it is.\n\n", true},
        {"get -f", none, {"get", "/", "-pMain", "-bMain", "-r", "-f"}, false,
         "get error: Skipped " + a + ": a FIFO stands where the file goes; it is left as it is.\n\n", true},
        {"get of the one file", none, {"get", "a.txt", "-pMain", "-bMain"}, false,
         "get error: Skipped " + a + ": a FIFO stands where the file goes; it is left as it is.\n\n", false},
        {"checkout", none, {"co", "a.txt", "-pMain", "-bMain", "-c-"}, false,
         "check out error: Could not place the file " + a + ": a FIFO stands there; it is left as it is.\n\n",
         false},
        {"shelf", none, {"shelf", "a.txt", "-nS", "-pMain", "-bMain"}, false,
         "shelf error: " + a + " is a FIFO, not a file: it is not shelved.\nshelf error: Nothing was shelved.\n\n",
         false},
        {"uncheckout", checkedOut, {"uncheckout", "a.txt", "-pMain", "-bMain"}, false,
         "uncheckout error: The check-out of Main/a.txt is undone, but " + a +
             " is a FIFO, not a file: it is left as it is.\n\n",
         false},
        {"unshelf", shelved, {"unshelf", "-pMain", "-nWork"}, false,
         "unshelf error: Main/a.txt was not unshelved: a FIFO stands at " + a +
             ", where it goes, and is left as it is. It stays in the shelf.\n\n",
         false},
        {"unshelf -d", shelved, {"unshelf", "-pMain", "-nWork", "-d" + m_chosen.path()}, true,
         "unshelf error: Main/a.txt was not unshelved: a FIFO stands at " + chosen +
             ", where it goes, and is left as it is. It stays in the shelf.\n\n",
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Start();
        ASSERT_TRUE(tmoxtest::RemoveTree(m_work.path()));
        ASSERT_EQ(0, ::mkdir(m_work.path().c_str(), 0755));
        MustRun({"get", "/", "-pMain", "-bMain", "-r"});
        row.before();
        if (::testing::Test::HasFatalFailure()) return;
        // b.txt is one the command is to bring again.
        ::chmod(b.c_str(), 0644);
        ::unlink(b.c_str());
        const std::string fifo = row.chosenFolder ? chosen : a;
        ::chmod(fifo.c_str(), 0644);
        ::unlink(fifo.c_str());
        ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0644));
        const ProgramResult r = Run(row.args);
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        EXPECT_EQ(row.err, r.err) << r.out;
        EXPECT_TRUE(IsFifo(fifo));
        if (row.bBrought) {
            EXPECT_EQ("bee\n", tmoxtest::TempDir::read(b));
        }
        // The listing shows it, of unknown status.
        if (std::string(row.name) == "ls") {
            const size_t at = r.out.find("\n a.txt ");
            EXPECT_TRUE(at != std::string::npos &&
                        Has(r.out.substr(at, r.out.find('\n', at + 1) - at), " unknown status "))
                << r.out;
        }
    }
}

// A command naming the FIFO and then another file: the FIFO is named as
// when it is named alone, and the run exits 1. A shelf still shelves the
// other file; get, checkout and uncheckout stop at the item that failed, so
// the other file is left as it was.
TEST_F(FifoInTheWayTest, ACommandNamingItAndAnotherFileEndsWithExitOne) {
    const std::string a = m_work.file("a.txt"), b = m_work.file("b.txt");
    // b.txt checked out and edited; a.txt too (before the FIFO takes its place).
    const auto bEdited = [&] {
        MustRun({"co", "b.txt", "-pMain", "-bMain", "-c-"});
        m_work.write("b.txt", "mine\n");
    };
    const auto bothCheckedOut = [&] { MustRun({"co", "a.txt", "b.txt", "-pMain", "-bMain", "-c-"}); };
    const auto bGone = [&] {
        ::chmod(b.c_str(), 0644);
        ::unlink(b.c_str());
    };
    const auto none = [] {};
    enum Then { kShelved, kNotGot, kNotCheckedOut, kStillCheckedOut };
    const struct Row {
        const char* name;
        std::function<void()> before;
        std::vector<std::string> args;
        std::string err;
        Then then;
    } rows[] = {
        {"shelf",
         bEdited,
         {"shelf", "a.txt", "b.txt", "-nS", "-pMain", "-bMain"},
         "shelf error: " + a + " is a FIFO, not a file: it is not shelved.\n\n",
         kShelved},
        {"get",
         bGone,
         {"get", "a.txt", "b.txt", "-pMain", "-bMain"},
         "get error: Skipped " + a + ": a FIFO stands where the file goes; it is left as it is.\n\n",
         kNotGot},
        {"checkout",
         none,
         {"co", "a.txt", "b.txt", "-pMain", "-bMain", "-c-"},
         "check out error: Could not place the file " + a + ": a FIFO stands there; it is left as it is.\n\n",
         kNotCheckedOut},
        {"uncheckout",
         bothCheckedOut,
         {"uncheckout", "a.txt", "b.txt", "-pMain", "-bMain"},
         "uncheckout error: The check-out of Main/a.txt is undone, but " + a +
             " is a FIFO, not a file: it is left as it is.\n\n",
         kStillCheckedOut},
    };
    // b.txt's line in a listing, and the line below it.
    const auto listed = [&]() {
        const std::string out = Run({"ls", "-pMain", "-bMain"}).out;
        const size_t at = out.find("\n b.txt ");
        if (at == std::string::npos) return std::string();
        const size_t end = out.find("\n", out.find("\n", at + 1) + 1);
        return out.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Start();
        ASSERT_TRUE(tmoxtest::RemoveTree(m_work.path()));
        ASSERT_EQ(0, ::mkdir(m_work.path().c_str(), 0755));
        ASSERT_TRUE(tmoxtest::RemoveTree(m_chosen.path()));
        ASSERT_EQ(0, ::mkdir(m_chosen.path().c_str(), 0755));
        MustRun({"get", "/", "-pMain", "-bMain", "-r"});
        row.before();
        if (::testing::Test::HasFatalFailure()) return;
        ::chmod(a.c_str(), 0644);
        ::unlink(a.c_str());
        ASSERT_EQ(0, ::mkfifo(a.c_str(), 0644));
        const ProgramResult r = Run(row.args);
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        EXPECT_EQ(row.err, r.err) << r.out;
        EXPECT_TRUE(IsFifo(a));
        switch (row.then) {
            case kShelved: {
                // The shelf holds b.txt as edited.
                const ProgramResult back = Run({"unshelf", "-pMain", "-nS", "-d" + m_chosen.path()});
                EXPECT_EQ(0, back.exitCode) << back.err << back.out;
                EXPECT_EQ("mine\n", tmoxtest::TempDir::read(m_chosen.file("b.txt")));
                break;
            }
            case kNotGot:
                EXPECT_FALSE(tmoxtest::Exists(b));
                break;
            case kNotCheckedOut:
                EXPECT_TRUE(tmoxtest::IsReadOnly(b));
                EXPECT_FALSE(Has(listed(), "checked out")) << listed();
                break;
            case kStillCheckedOut:
                EXPECT_FALSE(tmoxtest::IsReadOnly(b));
                EXPECT_TRUE(Has(listed(), "checked out by ann")) << listed();
                break;
        }
    }
}

}  // namespace
