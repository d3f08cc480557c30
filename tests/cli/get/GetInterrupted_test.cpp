// tmox get interrupted part way (Ctrl-C, a full disk; kill -9 has a program
// of its own, cli_getkill_tests): the working
// folder's metadata file never names a version the file does not hold but in
// a line whose time differs from the file's (the file is then seen changed
// since, and compared), and a rerun brings everything back in step.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

constexpr int kFiles = 120;  // three bundles
// The largest file a full disk leaves room for, in the test of it below.
// Of the files a get of a bundle writes (45 files of this folder), the
// journal's lines of the bundle's lines to be, with its temporaries' names,
// take 4400 bytes and more (a line of each begins with the run's tag, 19 to
// 25 bytes); the folder's metadata file with its 120 lines 4200 (lines of
// the server's times) or 4900; the journal's lines of the old lines given
// way, then of the metadata file's temporary, 3100 at most; the journal's
// lines of each temporary's name alone 2400 at most. This leaves about 500
// bytes either way.
constexpr rlim_t kFullDiskRoom = 3600;

std::string Body(int version, int i) {
    return version == 1 ? "one " + std::to_string(i) + "\n"
                        : "second version of file " + std::to_string(i) + "\n";
}

std::string Name(int i) { return "f" + std::to_string(i) + ".txt"; }

struct MetaLine {
    uint64_t crc = 0;
    std::string version;
    int64_t seconds = -1;
};

// The file lines of a metadata file by name (blank lines skipped).
std::map<std::string, MetaLine> ReadMeta(const std::string& path) {
    std::map<std::string, MetaLine> lines;
    std::istringstream in(tmoxtest::TempDir::read(path));
    std::string line;
    for (int i = 0; i < 4 && std::getline(in, line); ++i) {
    }
    while (std::getline(in, line)) {
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string part;
        while (std::getline(fields, part, ';')) f.push_back(part);
        if (f.size() < 4) continue;
        lines[f[0]] = MetaLine{std::stoull(f[1]), f[2], std::stoll(f[3])};
    }
    return lines;
}

uint64_t Crc(const std::string& bytes) {
    return crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
}

class GetInterruptedTest : public ::testing::Test {
protected:
    // The server with version 1 of every file, or versions 1 and 2.
    void Start(int versions, std::vector<std::string> extra = {}) {
        m_server.Stop();
        std::string seed = "mainline Main MID-7\nworkdir ann Main Main " + m_work.path() + "\n";
        for (int v = 1; v <= versions; ++v)
            for (int i = 0; i < kFiles; ++i) {
                std::string body = Body(v, i);
                seed += "file Main/" + Name(i) + " text " + std::to_string(v) + " " + std::to_string(1000 * v) + " " +
                        body.substr(0, body.size() - 1) + "\\n\n";
            }
        const std::string seedPath = m_seeds.write("seed" + std::to_string(versions), seed);
        std::vector<std::string> args = {"--user", "ann:pw", "--seed", seedPath};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    std::vector<std::string> GetArgs() const {
        std::vector<std::string> args = {"get", "/", "-pMain", "-bMain",
                                         "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"};
        args.insert(args.end(), m_moreArgs.begin(), m_moreArgs.end());
        return args;
    }
    tmoxtest::ProgramResult Get() {
        std::vector<std::string> args = GetArgs();
        args.erase(args.begin());
        args.insert(args.begin(), "get");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    // Starts tmox get with standard error going to errPath.
    pid_t Spawn(const std::string& errPath) {
        const std::string program = tmoxtest::TmoxProgramPath();
        std::vector<std::string> args = GetArgs();
        args.insert(args.begin(), program);
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(err, 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(&a[0]);
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            _exit(127);
        }
        return pid;
    }
    // Waits until some file holds version 2 (or the program ended).
    void WaitForFirstNewFile(pid_t pid) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) FAIL() << "get ended before it was interrupted";
            for (int i = 0; i < kFiles; ++i)
                if (tmoxtest::TempDir::read(m_work.file(Name(i))) == Body(2, i)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        FAIL() << "no file was updated";
    }
    int Wait(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Every line names the bytes its file holds, or records a time other than
    // the file's; returns how many files hold version 2.
    int ExpectMetadataTrue() {
        int updated = 0;
        const auto meta = ReadMeta(m_work.file(".MyMOXServerInfo"));
        for (int i = 0; i < kFiles; ++i) {
            const std::string bytes = tmoxtest::TempDir::read(m_work.file(Name(i)));
            if (bytes == Body(2, i)) ++updated;
            auto it = meta.find(Name(i));
            if (it == meta.end()) continue;  // no line: fetched again by the next run
            if (Crc(bytes) != it->second.crc) {
                struct stat st;
                if (::stat(m_work.file(Name(i)).c_str(), &st) != 0) st.st_mtime = 0;
                EXPECT_NE(it->second.seconds, static_cast<int64_t>(st.st_mtime))
                    << Name(i) << " holds " << bytes << " and would pass for current with its line";
                continue;
            }
            EXPECT_EQ(bytes == Body(2, i) ? "2" : "1", it->second.version) << Name(i);
        }
        return updated;
    }
    // A rerun ends with every file at version 2 and recorded so.
    void ExpectRerunRepairs() {
        auto r = Get();
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        const auto meta = ReadMeta(m_work.file(".MyMOXServerInfo"));
        for (int i = 0; i < kFiles; ++i)
            EXPECT_TRUE(meta.count(Name(i))) << Name(i) << " has no line after\n" << r.out << "\n"
                                             << tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
        ASSERT_EQ(static_cast<size_t>(kFiles), meta.size());
        for (int i = 0; i < kFiles; ++i) {
            EXPECT_EQ(Body(2, i), tmoxtest::TempDir::read(m_work.file(Name(i))));
            EXPECT_EQ("2", meta.at(Name(i)).version) << Name(i);
        }
        ExpectOnlyTheTree();
        // And then everything is current.
        r = Get();
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(std::string::npos, r.out.find(".txt\n")) << r.out;
    }
    // The folder holds the files and the metadata file, nothing else.
    void ExpectOnlyTheTree() {
        std::vector<std::string> names = {".MyMOXServerInfo"};
        for (int i = 0; i < kFiles; ++i) names.push_back(Name(i));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, tmoxtest::Names(m_work.path()));
    }
    void GetVersionOne() {
        Start(1);
        auto r = Get();
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    }

    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::TempDir m_seeds;
    tmoxtest::DevServer m_server;
    std::vector<std::string> m_moreArgs;  // after GetArgs' own
};

TEST_F(GetInterruptedTest, CtrlCFinishesTheFileInHandRecordsItAndStops) {
    GetVersionOne();
    Start(2, {"--fault", "delay=100"});
    const std::string errPath = m_seeds.file("err");
    const pid_t pid = Spawn(errPath);
    WaitForFirstNewFile(pid);
    ::kill(pid, SIGINT);
    // An interrupt ends the program as it ends any other: with 130.
    EXPECT_EQ(130, Wait(pid));
    const int updated = ExpectMetadataTrue();
    EXPECT_LT(updated, kFiles);
    // The message says how many files the run placed.
    const std::string said = "get error: Interrupted; the " + std::to_string(updated) +
                             (updated == 1 ? " file placed so far is recorded." : " files placed so far are recorded.");
    EXPECT_NE(std::string::npos, tmoxtest::TempDir::read(errPath).find(said)) << tmoxtest::TempDir::read(errPath);
    // Every file placed is recorded.
    const auto meta = ReadMeta(m_work.file(".MyMOXServerInfo"));
    EXPECT_EQ(static_cast<size_t>(kFiles), meta.size());
    ExpectOnlyTheTree();
    Start(2);
    ExpectRerunRepairs();
}

// The count said after Ctrl-C is of the files placed: one the get skipped
// (the user's edit, kept under -wskip) is not among them.
TEST_F(GetInterruptedTest, CtrlCCountsOnlyTheFilesItPlaced) {
    GetVersionOne();
    const std::string mine = m_work.file(Name(0));
    ::chmod(mine.c_str(), 0644);
    m_work.write(Name(0), "the user's edit\n");
    const struct timespec old[2] = {{1500000000, 0}, {1500000000, 0}};
    ::utimensat(AT_FDCWD, mine.c_str(), old, 0);
    Start(2, {"--fault", "delay=100"});
    m_moreArgs = {"-wskip"};
    const std::string errPath = m_seeds.file("err");
    const pid_t pid = Spawn(errPath);
    WaitForFirstNewFile(pid);
    ::kill(pid, SIGINT);
    EXPECT_EQ(130, Wait(pid));
    const int updated = ExpectMetadataTrue();
    EXPECT_LT(updated, kFiles - 1);
    EXPECT_EQ("the user's edit\n", tmoxtest::TempDir::read(mine));
    const std::string said = "get error: Interrupted; the " + std::to_string(updated) +
                             (updated == 1 ? " file placed so far is recorded." : " files placed so far are recorded.");
    EXPECT_NE(std::string::npos, tmoxtest::TempDir::read(errPath).find(said)) << tmoxtest::TempDir::read(errPath);
}

// Interrupted before it placed anything (while it connects or lists): 130,
// and nothing changed.
TEST_F(GetInterruptedTest, AnInterruptBeforeTheFirstFileAlsoEndsWith130) {
    GetVersionOne();
    // The server holds its answer to the logon until the file "go" exists:
    // the interrupt comes while the get waits for it.
    const std::string record = m_seeds.file("requests");
    Start(2, {"--fault", "record=" + record, "--fault", "hold=1828:" + m_seeds.file("go")});
    const std::string errPath = m_seeds.file("err");
    const pid_t pid = Spawn(errPath);
    const auto loggingOn = [&record] { return ("\n" + tmoxtest::TempDir::read(record)).find("\n1828 ") != std::string::npos; };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!loggingOn() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(loggingOn()) << "the get never logged on";
    ::kill(pid, SIGINT);
    EXPECT_EQ(130, Wait(pid)) << tmoxtest::TempDir::read(errPath);
    m_seeds.write("go", "");
    for (int i = 0; i < kFiles; ++i) EXPECT_EQ(Body(1, i), tmoxtest::TempDir::read(m_work.file(Name(i))));
}

// A disk that fills while the lines are written (the file size limit
// stands in for it): the run stops at the first write the disk has no room
// for, says so, and every line stays true. Each row takes one way the old
// lines go, whatever the second each get runs in: written over once the
// first bundle's files are placed (the old lines record another second, the
// server's), or given way before the first file is placed (its time comes
// from the server, so that no old line is known not to record it). The limit
// leaves room for the files and for the journal's line of each temporary of
// a bundle, not for the journal's write of a bundle's lines to be (taken
// back whole, so that the temporaries' lines still fit) nor for a metadata
// file of the folder's lines (kFullDiskRoom).
TEST_F(GetInterruptedTest, FullDiskWhileRecordingStopsTheRunAndKeepsTheMetadataTrue) {
    struct Row {
        const char* what;
        std::vector<std::string> firstArgs, secondArgs;
    };
    const Row rows[] = {
        {"lines written after placing", {"-tmodify"}, {}},
        {"old lines given way before placing", {}, {"-tmodify"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const std::string& name : tmoxtest::Names(m_work.path()))
            ASSERT_TRUE(tmoxtest::RemoveTree(m_work.file(name))) << name;
        m_moreArgs = row.firstArgs;
        GetVersionOne();
        Start(2);
        m_moreArgs = row.secondArgs;
        tmoxtest::ProgramResult r;
        {
            tmoxtest::FileSizeLimit limit(kFullDiskRoom);
            r = Get();
        }
        EXPECT_EQ(1, r.exitCode) << r.out;
        EXPECT_NE(std::string::npos, r.err.find("get error: Cannot update the metadata file")) << r.err;
        // Nothing of the run's temporaries, nor of their journal, is left.
        ExpectOnlyTheTree();
        const int updated = ExpectMetadataTrue();
        EXPECT_LT(updated, kFiles / 2) << "the run stops at the first failure";
        ExpectRerunRepairs();
    }
}

TEST_F(GetInterruptedTest, RerunRecognisesFilesThatAlreadyHoldTheServerVersion) {
    // The state an interrupted run of an older client left: new bytes, old lines.
    GetVersionOne();
    const std::string oldMeta = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
    Start(2);
    auto r = Get();
    ASSERT_EQ(0, r.exitCode) << r.err;
    m_work.write(".MyMOXServerInfo", oldMeta);
    // Times that differ from the recorded ones make the files look modified.
    for (int i = 0; i < kFiles; ++i) {
        const struct timeval times[2] = {{5000, 0}, {5000, 0}};
        ::utimes(m_work.file(Name(i)).c_str(), times);
    }
    // Left alone by a run that may not replace modified files, yet recorded.
    r = Get();
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find(Name(0) + " - [current]")) << r.out;
    const auto meta = ReadMeta(m_work.file(".MyMOXServerInfo"));
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_EQ(Body(2, i), tmoxtest::TempDir::read(m_work.file(Name(i))));
        EXPECT_EQ("2", meta.at(Name(i)).version) << Name(i);
    }
    // A real edit is still kept and still asked about (the empty input
    // gives no answer, so the run fails).
    ::chmod(m_work.file(Name(3)).c_str(), 0644);
    m_work.write(Name(3), "my edit\n");
    m_work.write(".MyMOXServerInfo", oldMeta);
    r = Get();
    ASSERT_EQ(1, r.exitCode) << r.err;
    EXPECT_EQ("No answer: the input has ended.\n", r.err);
    EXPECT_EQ("my edit\n", tmoxtest::TempDir::read(m_work.file(Name(3))));
    EXPECT_EQ("1", ReadMeta(m_work.file(".MyMOXServerInfo")).at(Name(3)).version);
}

}  // namespace
