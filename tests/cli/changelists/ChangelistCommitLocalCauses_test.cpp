// tmox commitchangelist's local steps: once the server has committed, a
// step that cannot be done here names its file and its cause in the
// system's words, and the user's edits stay; before the queue, a local file
// that is no file to send is refused with its path and why. And a
// changelist is committed only from the computer it names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/LocalFault.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;

class CommitLocalSteps : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& extra = {}) {
        m_server.Stop();
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--user", "bob:pw",
                                         "--line", "mainline Main MID-7",
                                         "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "workdir ann Main Main " + m_work.path(),
                                         "--line", "workdir bob Main Main " + m_bob.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    tmoxtest::ProgramResult Run(const char* command, std::vector<std::string> args, const char* user = "ann",
                                const std::vector<std::string>& env = {}) const {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back(std::string("-y") + user + ":pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "", env);
    }
    // Changelist 1 "Work": the check-in of a.txt edited to "one\ntwo\n",
    // then the add of a new file n.txt from another folder.
    void CheckInThenAdd() {
        auto r = Run("get", {"/", "-pMain", "-bMain"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        r = Run("checkout", {"a.txt", "-pMain", "-bMain", "-c-", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        m_work.write("a.txt", "one\ntwo\n");
        r = Run("checkin", {"a.txt", "-pMain", "-bMain", "-ccrevised", "-xWork", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        m_src.write("n.txt", "new\n");
        r = Run("add", {m_src.file("n.txt"), "-pMain", "-bMain", "-ccadded", "-xWork", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err;
    }
    // What bob gets of a file, empty when he gets none.
    std::string BobsCopy(const char* name) {
        ::chmod(m_bob.file(name).c_str(), 0644);
        ::unlink(m_bob.file(name).c_str());
        if (Run("get", {name, "-pMain", "-bMain"}, "bob").exitCode != 0) return std::string();
        return tmoxtest::TempDir::read(m_bob.file(name));
    }

    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::TempDir m_bob;
    tmoxtest::TempDir m_src;
    tmoxtest::DevServer m_server;
};

}  // namespace

// Each row: the fault below the working folder (OP:ERRNO:N of the fault
// switch) or a thing that stands in the way, the line of the first step
// that could not be done (WORK for the working folder), whether the server
// committed, and the server's own fault switch when it has one.
TEST_F(CommitLocalSteps, EachLocalFailureNamesItsCause) {
    const struct Row {
        const char* what;
        const char* fault;                            // null: none
        std::function<void(tmoxtest::TempDir&)> set;  // what stands in the way, if anything
        const char* line;
        bool committed;
        const char* serverFault = nullptr;  // the server's fault switch, if any
    } rows[] = {
        {"the disk is full as the files come back", "write:ENOSPC:0:", nullptr,
         "Cannot update the metadata file of WORK (No space left on device).\n", true},
        {"the folder refuses new files", "create:EACCES:0:", nullptr,
         "Cannot update the metadata file of WORK (Permission denied).\n", true},
        {"a file may not take its name", "place:EACCES:0:", nullptr,
         "Cannot place the committed file at WORK/a.txt (Permission denied).\n", true},
        {"a read-only file system", "place:EROFS:0:", nullptr,
         "Cannot place the committed file at WORK/a.txt (Read-only file system).\n", true},
        {"a folder where the new file goes", nullptr,
         [](tmoxtest::TempDir& work) { ASSERT_EQ(0, ::mkdir(work.file("n.txt").c_str(), 0755)); },
         "Cannot place the committed file at WORK/n.txt (Is a directory).\n", true},
        // Before the queue: a FIFO would hold the upload waiting for a writer.
        {"a FIFO in place of the edited file", nullptr,
         [](tmoxtest::TempDir& work) {
             ASSERT_EQ(0, ::unlink(work.file("a.txt").c_str()));
             ASSERT_EQ(0, ::mkfifo(work.file("a.txt").c_str(), 0644));
         },
         "Error committing changelist: One or more local files do not exist.\nWORK/a.txt (not a regular "
         "file)\n",
         false},
        // After the commit the server refuses every file it is asked for
        // (the get of the run before it passes): its text, then the line.
        {"the server refuses to send the file back", nullptr, nullptr,
         "Fault switch: error reply for request type 1558.\n"
         "Cannot place the committed file at WORK/a.txt (the server refused to send it).\n",
         true, "error-type=1558:1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.fault && !tmoxfault::Built()) continue;
        for (const std::string& name : tmoxtest::Names(m_work.path())) {
            ::chmod(m_work.file(name).c_str(), 0644);
            ::rmdir(m_work.file(name).c_str());
            ::unlink(m_work.file(name).c_str());
        }
        Start(row.serverFault ? std::vector<std::string>{"--fault", row.serverFault}
                              : std::vector<std::string>{});
        if (HasFatalFailure()) return;
        CheckInThenAdd();
        if (HasFatalFailure()) return;
        if (row.set) row.set(m_work);
        if (HasFatalFailure()) return;
        std::vector<std::string> env;
        if (row.fault) env.push_back(std::string("TMOX_TEST_LOCAL_FAULT=") + row.fault + m_work.path());
        const tmoxtest::ProgramResult r = Run("ccl", {"1", "-pMain"}, "ann", env);
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        std::string line = row.line;
        for (size_t at; (at = line.find("WORK")) != std::string::npos;) line.replace(at, 4, m_work.path());
        EXPECT_TRUE(Has(r.err, line)) << r.err;
        // No line of the run is left without its cause.
        EXPECT_FALSE(Has(r.err, m_work.path() + ".\n")) << r.err;
        EXPECT_FALSE(Has(r.err, ".txt.\n")) << r.err;
        // The commit stood or nothing was committed; either way the edit stays.
        if (row.serverFault) {
            // The server sends no file now: its histories say what it holds.
            EXPECT_EQ(row.committed,
                      Has(Run("history", {"a.txt", "-pMain", "-bMain"}, "bob").out, "revised"));
            EXPECT_EQ(row.committed, Has(Run("history", {"n.txt", "-pMain", "-bMain"}, "bob").out, "added"));
        } else {
            EXPECT_EQ(row.committed ? "one\ntwo\n" : "one\n", BobsCopy("a.txt"));
            EXPECT_EQ(row.committed ? "new\n" : "", BobsCopy("n.txt"));
        }
        if (row.committed) {
            EXPECT_EQ("one\ntwo\n", tmoxtest::TempDir::read(m_work.file("a.txt")));
        }
        EXPECT_EQ(row.committed, !Has(Run("lcl", {"-pMain"}).out, "Work"));
    }
}

// A changelist is committed only from the computer it names, whatever the
// letter case: one that names another computer, or none, is refused
// before the queue opens, and its file stays uncommitted.
TEST_F(CommitLocalSteps, AChangelistIsCommittedOnlyFromTheComputerItNames) {
    char host[256] = {0};
    ASSERT_EQ(0, ::gethostname(host, sizeof host - 1));
    std::string upper(host);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const struct Row {
        const char* what;
        std::vector<std::string> computer;  // the changelist's seed line, when any
        bool committed;
    } rows[] = {
        {"this computer, in other letters", {"--line", "changelistcomputer " + upper}, true},
        {"another computer", {"--line", "changelistcomputer elsewhere"}, false},
        {"no computer", {}, false},
    };
    m_src.write("z.txt", "zed\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> seed = {"--line", "changelist Main - ann pending 0 Anywhere", "--line",
                                         "changelistaction add Main/z.txt local=" + m_src.file("z.txt")};
        seed.insert(seed.end(), row.computer.begin(), row.computer.end());
        Start(seed);
        if (HasFatalFailure()) return;
        const tmoxtest::ProgramResult r = Run("ccl", {"1", "-pMain"});
        EXPECT_EQ(row.committed ? 0 : 1, r.exitCode) << r.err << r.out;
        EXPECT_EQ(row.committed ? std::string()
                                : std::string("Cannot commit changelist: You must commit the changelist from\n"
                                              "the same machine that the changelist was created on.\n\n"),
                  r.err);
        EXPECT_EQ(row.committed ? "zed\n" : "", BobsCopy("z.txt"));
    }
}
