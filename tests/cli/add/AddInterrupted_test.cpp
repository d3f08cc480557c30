// An add of many files cut off after the server took some of them (the
// server stops answering after the Kth, and the client is killed): the next
// add or listing in the folder finds the files the server holds and records
// each whose local bytes are the ones sent (its line, read-only), never
// touching the user's bytes; the same add again adds only the ones the
// server did not take and names none as already there.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/LocalFault.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/DevServer.h"
#include "support/MetadataLines.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

constexpr int kFiles = 6;
constexpr int kTaken = 3;  // the server takes the first three of the bundle

std::string Name(int i) { return "n" + std::to_string(i) + ".txt"; }
std::string Bytes(int i) { return "new file " + std::to_string(i) + "\n"; }

class AddInterruptedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--fault", "cut-add=" + std::to_string(kTaken), "--line",
                                    "mainline Main MID-7", "--line", "file Main/a.txt text 1 1000 a\\n", "--line",
                                    "workdir ann Main Main " + m_work.path()}))
            << m_server.error();
    }
    std::vector<std::string> Args(const std::string& command, std::vector<std::string> args) const {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return args;
    }
    tmoxtest::ProgramResult Run(const std::string& command, const std::vector<std::string>& args) {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args(command, args));
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (int i = 0; i < kFiles; ++i) paths.push_back(m_work.file(Name(i)));
        return paths;
    }
    // The working folder got (unless fresh: a folder without a metadata
    // file yet), the new files written, and an add of them all killed
    // (kill -9) once the server holds the first three.
    void AddAndKill(bool fresh = false) {
        if (!fresh) {
            ASSERT_EQ(0, Run("get", {"/", "-pMain", "-bMain"}).exitCode);
        }
        for (int i = 0; i < kFiles; ++i) m_work.write(Name(i), Bytes(i));
        std::vector<std::string> add = Paths();
        add.insert(add.end(), {"-pMain", "-bMain", "-c-"});
        std::vector<std::string> args = Args("add", add);
        const std::string program = tmoxtest::TmoxProgramPath();
        args.insert(args.begin(), program);
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(&a[0]);
            argv.push_back(nullptr);
            ::freopen("/dev/null", "w", stdout);
            ::freopen("/dev/null", "w", stderr);
            ::execv(program.c_str(), argv.data());
            _exit(127);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int taken = 0;
        while (taken < kTaken && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::string shown = Run("ls", {"/", "-pMain", "-bMain", "-r"}).out;
            taken = 0;
            for (int i = 0; i < kFiles; ++i) taken += shown.find(" " + Name(i) + " ") != std::string::npos;
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ASSERT_EQ(kTaken, taken) << "the server did not take the files before the cut";
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

// A folder that had no metadata file before the add gets one, for the
// branch and repository the files went to.
TEST_F(AddInterruptedTest, TheNextAddOrListingRecordsWhatTheServerTookAndAddsTheRest) {
    bool first = true;
    for (const auto& [fresh, listFirst] : {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
        SCOPED_TRACE(std::string(listFirst ? "a listing first" : "the add again") +
                     (fresh ? ", a folder without a metadata file" : ""));
        if (!first) {
            m_server.Stop();
            SetUp();
            for (const std::string& name : tmoxtest::Names(m_work.path())) {
                ::chmod(m_work.file(name).c_str(), 0644);
                ::unlink(m_work.file(name).c_str());
            }
        }
        first = false;
        AddAndKill(fresh);
        if (HasFatalFailure()) return;
        if (fresh) {
            ASSERT_FALSE(tmoxtest::Exists(m_work.file(".MyMOXServerInfo")));
        }
        // Half done: on the server, with no line here.
        const auto before = tmoxtest::ReadMetadataLines(m_work.path());
        for (int i = 0; i < kFiles; ++i) EXPECT_FALSE(before.count(Name(i))) << Name(i);
        std::string said;
        for (int i = 0; i < kTaken; ++i)
            said += m_work.file(Name(i)) + " was added as version 1 by a run that was cut off: it is recorded so.\n";
        tmoxtest::ProgramResult r;
        if (listFirst) {
            r = Run("ls", {"/", "-pMain", "-bMain"});
            EXPECT_EQ(0, r.exitCode) << r.err;
            EXPECT_EQ(0u, r.out.find(said)) << r.out;
            for (int i = 0; i < kTaken; ++i) {
                const size_t at = r.out.find(" " + Name(i) + " ");
                ASSERT_NE(std::string::npos, at) << r.out;
                EXPECT_NE(std::string::npos, r.out.substr(at, r.out.find('\n', at) - at).find(" current "))
                    << r.out;
            }
        }
        // The same add again, or (once the listing finished the cut one) an
        // add of the files it did not get to.
        std::vector<std::string> add = Paths();
        if (listFirst) add.erase(add.begin(), add.begin() + kTaken);
        add.insert(add.end(), {"-pMain", "-bMain", "-c-"});
        r = Run("add", add);
        EXPECT_EQ(0, r.exitCode) << r.err << r.out;
        EXPECT_EQ(std::string::npos, r.err.find("already exists")) << r.err;
        if (!listFirst) {
            EXPECT_EQ(0u, r.out.find(said)) << r.out;
        }
        const auto lines = tmoxtest::ReadMetadataLines(m_work.path());
        for (int i = 0; i < kFiles; ++i) {
            SCOPED_TRACE(Name(i));
            EXPECT_EQ(Bytes(i), tmoxtest::TempDir::read(m_work.file(Name(i))));
            ASSERT_TRUE(lines.count(Name(i)));
            EXPECT_EQ("1", lines.at(Name(i)).version);
            EXPECT_EQ(tmoxtest::CrcOf(Bytes(i)), lines.at(Name(i)).crc);
            EXPECT_TRUE(tmoxtest::IsReadOnly(m_work.file(Name(i))));
        }
        EXPECT_FALSE(tmoxtest::Exists(m_work.file(".MyMOXServerInfo.temps")));
        CMOXClientHiddenFile header{CZQString(m_work.path().c_str())};
        CZQString branch, repository;
        ASSERT_TRUE(header.GetMOXBranchAndRepository(branch, repository));
        EXPECT_EQ("Main", tmoxtest::Text(branch));
        EXPECT_EQ("Main", tmoxtest::Text(repository));
    }
}

// An add whose reply never came whole (the connection cut after its head,
// or after its first member's answer) or whose local step failed (nothing
// could be written, or the returned copies placed): the server holds the
// files, the run says so and fails, and each file the run did not record
// waits in the folder's journal. The next command there, a listing or the
// same add again, records each as the server has it (as after a killed
// add), and the add again names none as already there.
TEST(AddLocalStepFailedTest, TheNextListingOrAddRecordsTheFilesAsTheServerHasThem) {
    const bool faults = tmoxfault::Built();
    const struct Row {
        const char* what;
        std::string serverFault;
        std::string localFault;  // OP:ERRNO:N, below the working folder
        int recorded;            // files the run itself recorded
        const char* told;        // in its standard error
    } rows[] = {
        {"the reply cut after its head", "drop-bundle-reply=0", "", 0, "The server's reply is missing an item."},
        {"the reply cut after one member's answer", "drop-bundle-reply=1", "", 1,
         "The server's reply is missing an item."},
        {"nothing can be written below the folder", "", "write:ENOSPC:0", 0, "Cannot update the metadata file"},
        {"the returned copies cannot be placed", "", "place:ENOSPC:0", 0, "Could not rename local file: "},
    };
    for (const Row& row : rows) {
        for (const bool listFirst : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + (listFirst ? ", a listing first" : ", the add again"));
            if (!row.localFault.empty() && !faults) continue;
            tmoxtest::TempHome home;
            tmoxtest::TempDir work;
            tmoxtest::DevServer server;
            std::vector<std::string> start = {"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                              "file Main/a.txt text 1 1000 a\\n", "--line",
                                              "workdir ann Main Main " + work.path()};
            if (!row.serverFault.empty()) start.insert(start.end(), {"--fault", row.serverFault});
            ASSERT_TRUE(server.Start(start)) << server.error();
            const auto args = [&](const std::string& command, std::vector<std::string> rest) {
                rest.insert(rest.begin(), command);
                rest.push_back("-z127.0.0.1:" + std::to_string(server.port()));
                rest.push_back("-yann:pw");
                return rest;
            };
            const auto run = [&](const std::string& command, const std::vector<std::string>& rest) {
                return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args(command, rest));
            };
            ASSERT_EQ(0, run("get", {"/", "-pMain", "-bMain"}).exitCode);
            std::vector<std::string> add;
            for (int i = 0; i < 3; ++i) {
                work.write(Name(i), Bytes(i));
                add.push_back(work.file(Name(i)));
            }
            add.insert(add.end(), {"-pMain", "-bMain", "-c-"});
            const std::vector<std::string> env =
                row.localFault.empty()
                    ? std::vector<std::string>{}
                    : std::vector<std::string>{"TMOX_TEST_LOCAL_FAULT=" + row.localFault + ":" + work.path()};
            tmoxtest::ProgramResult r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args("add", add), "", env);
            EXPECT_EQ(1, r.exitCode) << r.err << r.out;
            EXPECT_NE(std::string::npos, r.err.find(row.told)) << r.err;
            std::string said;
            for (int i = row.recorded; i < 3; ++i)
                said += work.file(Name(i)) + " was added as version 1 by a run that was cut off: it is recorded so.\n";
            if (listFirst) {
                r = run("ls", {"/", "-pMain", "-bMain"});
                EXPECT_EQ(0, r.exitCode) << r.err;
                EXPECT_EQ(0u, r.out.find(said + "Main\n")) << r.out;
                for (int i = 0; i < 3; ++i) {
                    const size_t at = r.out.find(" " + Name(i) + " ");
                    ASSERT_NE(std::string::npos, at) << r.out;
                    EXPECT_NE(std::string::npos, r.out.substr(at, r.out.find('\n', at) - at).find(" current "))
                        << r.out;
                }
            } else {
                // The same add again, of the files the run did not record:
                // nothing of it is sent again (the server's fault would cut
                // it off too).
                std::vector<std::string> again(add.begin() + row.recorded, add.end());
                r = run("add", again);
                EXPECT_EQ(0, r.exitCode) << r.err << r.out;
                EXPECT_EQ(std::string::npos, r.err.find("already exists")) << r.err;
                EXPECT_EQ(0u, r.out.find(said)) << r.out;
            }
            const auto lines = tmoxtest::ReadMetadataLines(work.path());
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(Name(i));
                EXPECT_EQ(Bytes(i), tmoxtest::TempDir::read(work.file(Name(i))));
                ASSERT_TRUE(lines.count(Name(i)));
                EXPECT_EQ("1", lines.at(Name(i)).version);
                EXPECT_EQ(tmoxtest::CrcOf(Bytes(i)), lines.at(Name(i)).crc);
                EXPECT_TRUE(tmoxtest::IsReadOnly(work.file(Name(i))));
            }
            EXPECT_FALSE(tmoxtest::Exists(work.file(".MyMOXServerInfo.temps")));
        }
    }
}

// A folder whose journal cannot take the adds' intents (no room) has
// nothing sent: the server would hold files that no record of the folder
// could settle. The run says so and fails; the server has none of them, and
// the add goes through once there is room.
TEST(AddLocalStepFailedTest, AnAddWhoseIntentsFindNoRoomSendsNothing) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir work;
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                              "file Main/a.txt text 1 1000 a\\n", "--line", "workdir ann Main Main " + work.path()}))
        << server.error();
    const auto run = [&](const std::string& command, std::vector<std::string> rest) {
        rest.insert(rest.begin(), command);
        rest.push_back("-z127.0.0.1:" + std::to_string(server.port()));
        rest.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), rest);
    };
    ASSERT_EQ(0, run("get", {"/", "-pMain", "-bMain"}).exitCode);
    std::vector<std::string> add;
    for (int i = 0; i < 3; ++i) {
        work.write(Name(i), Bytes(i));
        add.push_back(work.file(Name(i)));
    }
    add.insert(add.end(), {"-pMain", "-bMain", "-c-"});
    tmoxtest::ProgramResult r;
    {
        // Less than one line of the journal.
        tmoxtest::FileSizeLimit limit(16);
        r = run("add", add);
    }
    EXPECT_EQ(1, r.exitCode) << r.err << r.out;
    EXPECT_NE(std::string::npos,
              r.err.find("Cannot record the adds in " + work.path() + " (File too large). Its files are not added."))
        << r.err;
    EXPECT_EQ("", r.out);
    EXPECT_FALSE(tmoxtest::Exists(work.file(".MyMOXServerInfo.temps")));
    r = run("ls", {"/", "-pMain", "-bMain"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::string::npos, r.out.find(" " + Name(i) + " ")) << r.out;
    r = run("add", add);
    EXPECT_EQ(0, r.exitCode) << r.err << r.out;
    const auto lines = tmoxtest::ReadMetadataLines(work.path());
    for (int i = 0; i < 3; ++i) EXPECT_EQ("1", lines.at(Name(i)).version) << Name(i);
}

// The connection cut throughout the add's answer (its head, each returned
// file's reply, its contents and CRC word): each file the server took is
// recorded as version 1, or its add waits in the folder's journal for the
// next command there, the file whose reply was arriving at the cut too (its
// failure is the connection's, not the server's refusal); the run names the
// lost connection and fails.
TEST(AddLocalStepFailedTest, ACutThroughTheAnswerLeavesEveryFileRecordedOrJournalled) {
    const std::string request = "1601 ";
    size_t cutInAReply = 0, swept = 0;
    bool whole = false;
    // In strides past the run's first requests, then in small ones from a
    // stride before the first cut that left the bundle sent, to the one that
    // lets the answer through whole.
    int stride = 64;
    for (int dropAfter = 2000; dropAfter < 5000 && !whole; dropAfter += stride) {
        SCOPED_TRACE(dropAfter);
        tmoxtest::TempHome home;
        tmoxtest::TempDir work;
        tmoxtest::TempDir logs;
        tmoxtest::DevServer server;
        const std::string log = logs.file("requests.log");
        ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                  "workdir ann Main Main " + work.path(), "--fault",
                                  "drop-after=" + std::to_string(dropAfter), "--fault", "record=" + log}))
            << server.error();
        CMOXClientHiddenFile meta(CZQString::fromUTF8(work.path().c_str()));
        ASSERT_TRUE(meta.CreateHiddenFile("Main", "Main", "MID-7", 0xFFFFFFFFu));
        std::vector<std::string> add;
        for (int i = 0; i < 2; ++i) {
            work.write(Name(i), Bytes(i));
            add.push_back(work.file(Name(i)));
        }
        add.insert(add.begin(), "add");
        add.insert(add.end(), {"-pMain", "-bMain", "-c-", "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
        const tmoxtest::ProgramResult r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), add);
        whole = r.exitCode == 0;
        if (tmoxtest::TempDir::read(log).find("\n" + request) == std::string::npos &&
            tmoxtest::TempDir::read(log).compare(0, request.size(), request) != 0)
            continue;
        if (stride > 8) {
            dropAfter -= stride;
            stride = 5;
            continue;
        }
        ++swept;
        if (!whole) {
            EXPECT_EQ(1, r.exitCode) << r.err;
            EXPECT_FALSE(r.err.empty());
        }
        const bool cut = r.err.find("Communication error.") != std::string::npos;
        const std::string journal = tmoxtest::TempDir::read(work.file(".MyMOXServerInfo.temps"));
        const auto lines = tmoxtest::ReadMetadataLines(work.path());
        bool pending = false;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(Name(i));
            EXPECT_EQ(Bytes(i), tmoxtest::TempDir::read(work.file(Name(i))));
            const bool recorded = lines.count(Name(i)) && lines.at(Name(i)).version == "1";
            const bool waits = journal.find(" >" + Name(i) + ";") != std::string::npos;
            EXPECT_TRUE(recorded || waits) << r.err << "journal:\n" << journal;
            EXPECT_FALSE(recorded && waits) << journal;
            pending = pending || waits;
        }
        // Cut inside a file's reply (the connection's loss is said there).
        if (cut && pending) ++cutInAReply;
    }
    EXPECT_TRUE(whole) << "the sweep never reached the answer's end";
    EXPECT_GT(swept, 20u);
    EXPECT_GT(cutInAReply, 0u);
}


// How many adds of files (1556) the server's record shows it has read.
size_t AddsRead(const std::string& record) {
    const std::string text = "\n" + tmoxtest::TempDir::read(record);
    size_t count = 0;
    for (size_t at = text.find("\n1556 "); at != std::string::npos; at = text.find("\n1556 ", at + 1)) ++count;
    return count;
}

// An add killed once the server has read its bundle, which the server
// carries out only after the next command in the folder has looked for its
// files (not on the server yet): that add waits in the folder's journal all
// the same, so the next add (whose own bundle the server refuses, the files
// being there by then) or a listing first, once the server has them,
// records each file that holds the bytes the server took as version 1,
// read-only, reported added, never refused; one the user changed after the
// kill keeps the user's bytes and mode and gets no line (and is refused:
// the server's version 1 is not what the user has). Nothing is left in the
// journal.
TEST(AddCarriedOutLaterTest, AnAddTheServerCarriesOutAfterTheNextCommandLookedIsRecorded) {
    // What the user did to each file after the kill, one row a file.
    const struct Local {
        const char* what;
        bool changed;   // its bytes are no longer those sent
        bool readOnly;  // made read-only
        bool touched;   // its time set to now (else kept at the time it was sent)
    } locals[kFiles] = {
        {"as sent", false, false, false},
        {"edited again", true, false, true},
        {"made read-only", false, true, false},
        {"edited again, made read-only", true, true, true},
        {"changed in the second it was sent, same size", true, false, false},
        {"as sent, its time set to now", false, false, true},
    };
    const auto bytesOf = [&](int i) {
        if (!locals[i].changed) return Bytes(i);
        // The same size and time as sent: only the bytes tell.
        return locals[i].touched ? "edited again " + std::to_string(i) + "\n" : "NEW FILE " + std::to_string(i) + "\n";
    };
    const struct Row {
        const char* what;
        bool listFirst;
    } rows[] = {{"the add again", false}, {"a listing, then the add again", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::TempHome home;
        tmoxtest::TempDir work;
        tmoxtest::TempDir signals;
        tmoxtest::DevServer server;
        const std::string gate = signals.file("gate"), record = signals.file("requests");
        ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                  "file Main/a.txt text 1 1000 a\\n", "--line", "workdir ann Main Main " + work.path(),
                                  "--fault", "carry-gate=1556:" + gate, "--fault", "record=" + record}))
            << server.error();
        const auto args = [&](const std::string& command, std::vector<std::string> rest) {
            rest.insert(rest.begin(), command);
            rest.push_back("-z127.0.0.1:" + std::to_string(server.port()));
            rest.push_back("-yann:pw");
            return rest;
        };
        const auto run = [&](const std::string& command, const std::vector<std::string>& rest) {
            return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args(command, rest));
        };
        ASSERT_EQ(0, run("get", {"/", "-pMain", "-bMain"}).exitCode);
        std::vector<std::string> add;
        for (int i = 0; i < kFiles; ++i) {
            work.write(Name(i), Bytes(i));
            struct utimbuf times = {1500000000, 1500000000};
            ::utime(work.file(Name(i)).c_str(), &times);
            add.push_back(work.file(Name(i)));
        }
        add.insert(add.end(), {"-pMain", "-bMain", "-c-"});
        const std::string program = tmoxtest::TmoxProgramPath();
        std::vector<std::string> argv = args("add", add);
        argv.insert(argv.begin(), program);
        const pid_t killed = ::fork();
        if (killed == 0) {
            std::vector<char*> pointers;
            for (std::string& a : argv) pointers.push_back(&a[0]);
            pointers.push_back(nullptr);
            ::freopen("/dev/null", "w", stdout);
            ::freopen("/dev/null", "w", stderr);
            ::execv(program.c_str(), pointers.data());
            _exit(127);
        }
        // Killed once the server has read its bundle (it waits at the gate).
        const bool read = tmoxtest::Within([&] { return AddsRead(record) >= kFiles; });
        ::kill(killed, SIGKILL);
        ::waitpid(killed, nullptr, 0);
        ASSERT_TRUE(read) << "the server did not read the add";
        for (int i = 0; i < kFiles; ++i) {
            const std::string path = work.file(Name(i));
            if (locals[i].changed) work.write(Name(i), bytesOf(i));
            if (!locals[i].touched) {
                struct utimbuf times = {1500000000, 1500000000};
                ASSERT_EQ(0, ::utime(path.c_str(), &times));
            }
            if (locals[i].readOnly) ::chmod(path.c_str(), 0444);
        }
        // Lets the killed run's bundle be carried out, and waits till it is.
        const auto carryOut = [&] {
            signals.write("gate", "");
            return tmoxtest::Within([&] { return !tmoxtest::Exists(gate); });
        };
        tmoxtest::ProgramResult second;
        int resent = kFiles;  // the files the add again sends
        if (row.listFirst) {
            const tmoxtest::ProgramResult listed = run("ls", {"/", "-pMain", "-bMain"});
            EXPECT_EQ(0, listed.exitCode) << listed.err;
            EXPECT_EQ(0u, listed.out.find("Main\n")) << listed.out;
            ASSERT_TRUE(carryOut());
            // Only the changed ones are not recorded before it sends.
            resent = 0;
            for (const Local& local : locals) resent += local.changed;
        }
        std::atomic<bool> ended{false};
        std::thread again([&] {
            second = run("add", add);
            ended = true;
        });
        // Its bundle read too (it looked first); the killed one goes first
        // where it still waits, then its own.
        const bool sent = tmoxtest::Within([&] { return AddsRead(record) >= static_cast<size_t>(kFiles + resent) || ended; });
        const bool carried = row.listFirst || carryOut();
        if (!ended) signals.write("gate", "");
        again.join();
        ASSERT_TRUE(sent && carried) << "the second add's bundle did not reach the gate";
        // Each file, said once: added by the run that was cut off.
        std::string said;
        for (int i = 0; i < kFiles; ++i)
            said += work.file(Name(i)) + " was added as version 1 by a run that was cut off" +
                    (locals[i].changed ? ", but the local file differs from that version: it is left as it is.\n"
                                       : ": it is recorded so.\n");
        // The changed ones are refused as the server said; in the same run
        // as the refused bundle the others are added (as version 1).
        std::string out = said;
        if (!row.listFirst)
            for (int i = 0; i < kFiles; ++i)
                if (!locals[i].changed) out += " " + work.file(Name(i)) + "\n";
        EXPECT_EQ(out, second.out);
        EXPECT_EQ(1, second.exitCode) << second.err;
        for (int i = 0; i < kFiles; ++i)
            EXPECT_EQ(locals[i].changed, tmoxtest::Has(second.err, ": " + Name(i) + "\n")) << Name(i) << ": " << second.err;
        const tmoxtest::ProgramResult listed = run("ls", {"/", "-pMain", "-bMain"});
        EXPECT_EQ(0, listed.exitCode) << listed.err;
        const auto lines = tmoxtest::ReadMetadataLines(work.path());
        for (int i = 0; i < kFiles; ++i) {
            SCOPED_TRACE(Name(i) + std::string(" ") + locals[i].what);
            const std::string path = work.file(Name(i));
            // The user's bytes, always.
            EXPECT_EQ(bytesOf(i), tmoxtest::TempDir::read(path));
            if (locals[i].changed) {
                // Not the version the server took: left as the user has it.
                EXPECT_FALSE(lines.count(Name(i)));
                EXPECT_EQ(locals[i].readOnly, tmoxtest::IsReadOnly(path));
                continue;
            }
            ASSERT_TRUE(lines.count(Name(i)));
            EXPECT_EQ("1", lines.at(Name(i)).version);
            EXPECT_EQ(tmoxtest::CrcOf(Bytes(i)), lines.at(Name(i)).crc);
            EXPECT_TRUE(tmoxtest::IsReadOnly(path));
            const size_t at = listed.out.find(" " + Name(i) + " ");
            ASSERT_NE(std::string::npos, at) << listed.out;
            EXPECT_TRUE(tmoxtest::Has(listed.out.substr(at, listed.out.find('\n', at) - at), " current ")) << listed.out;
        }
        EXPECT_FALSE(tmoxtest::Exists(work.file(".MyMOXServerInfo.temps")))
            << tmoxtest::TempDir::read(work.file(".MyMOXServerInfo.temps"));
    }
}

}  // namespace
