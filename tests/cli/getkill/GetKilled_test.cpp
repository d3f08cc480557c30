// tmox get and update killed (kill -9) at random points: nothing is left in
// the working folder but placed files, the metadata file and the journal of
// the temporaries the killed run had named; the metadata file never names a
// version a file does not hold; and a rerun restores the tree byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

constexpr int kFiles = 135;  // three bundles
const char kMeta[] = ".MyMOXServerInfo";
const char kJournal[] = ".MyMOXServerInfo.temps";

std::string Body(int version, int i) {
    return version == 1 ? "one " + std::to_string(i) + "\n" : "second version of file " + std::to_string(i) + "\n";
}

std::string Name(int i) { return "f" + std::to_string(i) + ".txt"; }

// The file lines of a metadata file: name -> (CRC-32, version).
std::map<std::string, std::pair<uint64_t, std::string>> ReadMeta(const std::string& path) {
    std::map<std::string, std::pair<uint64_t, std::string>> lines;
    std::istringstream in(tmoxtest::TempDir::read(path));
    std::string line;
    for (int i = 0; i < 4 && std::getline(in, line); ++i) {
    }
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string part;
        while (std::getline(fields, part, ';')) f.push_back(part);
        if (f.size() >= 3) lines[f[0]] = {std::stoull(f[1]), f[2]};
    }
    return lines;
}

uint64_t Crc(const std::string& bytes) {
    return crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
}

class GetKilledTest : public ::testing::Test {
protected:
    void SetUp() override { m_random.seed(std::random_device{}()); }
    void TearDown() override {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // The server with version 1 of every file, or versions 1 and 2.
    void Start(int versions, std::vector<std::string> extra = {}) {
        m_server.Stop();
        std::string seed = "mainline Main MID-7\nworkdir ann Main Main " + m_work.path() + "\n";
        for (int v = 1; v <= versions; ++v)
            for (int i = 0; i < kFiles; ++i) {
                const std::string body = Body(v, i);
                seed += "file Main/" + Name(i) + " text " + std::to_string(v) + " " + std::to_string(1000 * v) + " " +
                        body.substr(0, body.size() - 1) + "\\n\n";
            }
        const std::string seedPath = m_seeds.write("seed" + std::to_string(versions), seed);
        std::vector<std::string> args = {"--user", "ann:pw", "--seed", seedPath};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    std::vector<std::string> GetArgs() const {
        return {"get", "/", "-pMain", "-bMain", "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"};
    }
    tmoxtest::ProgramResult Get() {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), GetArgs());
    }
    void Spawn() {
        const std::string program = tmoxtest::TmoxProgramPath();
        std::vector<std::string> args = GetArgs();
        args.insert(args.begin(), program);
        m_pid = ::fork();
        if (m_pid == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(&a[0]);
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            _exit(127);
        }
    }
    int Placed(int version) const {
        int n = 0;
        for (int i = 0; i < kFiles; ++i)
            if (tmoxtest::TempDir::read(m_work.file(Name(i))) == Body(version, i)) ++n;
        return n;
    }
    // Kills the run once a random number of files hold the wanted version
    // (or it ended), a moment later still; false when it ended by itself.
    bool KillAtRandom(int version) {
        const int wanted = std::uniform_int_distribution<int>(0, kFiles - 1)(m_random);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool ended = false;
        while (!ended && Placed(version) < wanted && std::chrono::steady_clock::now() < until) {
            ended = ::waitpid(m_pid, nullptr, WNOHANG) == m_pid;
            std::this_thread::yield();
        }
        if (!ended) {
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(m_random)));
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
        return !ended;
    }
    // What a killed run may leave: files holding a whole version, lines
    // naming the bytes they hold, and beside them only names its journal lists.
    void ExpectNothingStray(const std::string& round) {
        std::set<std::string> allowed = {kMeta, kJournal};
        for (int i = 0; i < kFiles; ++i) allowed.insert(Name(i));
        std::istringstream journal(tmoxtest::TempDir::read(m_work.file(kJournal)));
        std::string line;
        while (std::getline(journal, line))
            if (line.find(' ') != std::string::npos) allowed.insert(line.substr(line.find(' ') + 1));
        for (const std::string& name : tmoxtest::Names(m_work.path()))
            EXPECT_TRUE(allowed.count(name)) << round << ": stray " << name;
        const auto meta = ReadMeta(m_work.file(kMeta));
        for (int i = 0; i < kFiles; ++i) {
            const std::string bytes = tmoxtest::TempDir::read(m_work.file(Name(i)));
            if (!tmoxtest::Exists(m_work.file(Name(i)))) continue;
            EXPECT_TRUE(bytes == Body(1, i) || bytes == Body(2, i)) << round << ": " << Name(i) << " holds " << bytes;
            auto it = meta.find(Name(i));
            if (it == meta.end()) continue;  // no line: fetched again by the next run
            EXPECT_EQ(Crc(bytes), it->second.first) << round << ": " << Name(i);
            EXPECT_EQ(bytes == Body(2, i) ? "2" : "1", it->second.second) << round << ": " << Name(i);
        }
    }
    // A rerun leaves exactly the tree of the version, recorded so.
    void ExpectRerunRestores(int version, const std::string& round) {
        auto r = Get();
        ASSERT_EQ(0, r.exitCode) << round << "\n" << r.err << r.out;
        std::vector<std::string> names = {kMeta};
        for (int i = 0; i < kFiles; ++i) names.push_back(Name(i));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, tmoxtest::Names(m_work.path())) << round;
        const auto meta = ReadMeta(m_work.file(kMeta));
        for (int i = 0; i < kFiles; ++i) {
            EXPECT_EQ(Body(version, i), tmoxtest::TempDir::read(m_work.file(Name(i)))) << round;
            ASSERT_TRUE(meta.count(Name(i))) << round << ": " << Name(i);
            EXPECT_EQ(std::to_string(version), meta.at(Name(i)).second) << round;
        }
    }
    void Clear() {
        for (const std::string& name : tmoxtest::Names(m_work.path())) {
            const std::string path = m_work.file(name);
            ::chmod(path.c_str(), 0644);
            ::unlink(path.c_str());
        }
    }

    std::mt19937 m_random;
    pid_t m_pid = -1;
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::TempDir m_seeds;
    tmoxtest::DevServer m_server;
};

TEST_F(GetKilledTest, AKilledFreshGetLeavesNothingStrayAndTheRerunRestoresTheTree) {
    int killed = 0;
    for (int round = 0; round < 6; ++round) {
        const std::string name = "fresh get, round " + std::to_string(round);
        Clear();
        Start(2, {"--fault", "delay=20"});
        Spawn();
        if (KillAtRandom(2)) ++killed;
        ExpectNothingStray(name);
        Start(2);
        ExpectRerunRestores(2, name);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(killed, 0);
}

TEST_F(GetKilledTest, AKilledUpdateLeavesNothingStrayAndTheRerunRestoresTheTree) {
    int killed = 0;
    for (int round = 0; round < 6; ++round) {
        const std::string name = "update, round " + std::to_string(round);
        Clear();
        Start(1);
        auto r = Get();
        ASSERT_EQ(0, r.exitCode) << r.err;
        Start(2, {"--fault", "delay=20"});
        Spawn();
        if (KillAtRandom(2)) ++killed;
        ExpectNothingStray(name);
        Start(2);
        ExpectRerunRestores(2, name);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(killed, 0);
}

}  // namespace
