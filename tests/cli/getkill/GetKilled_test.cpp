// tmox get and update killed (kill -9) at random points and at each stage,
// with the user's files in every state (as got, writable, edited, checked out
// and edited): nothing is left in the working folder but placed files, the
// metadata file and the journal of the temporaries the killed run had named
// and the lines it meant to write;
// whatever command runs next in the folder (a listing, a check-in, a
// comparison run there, a get) first writes those lines where the files hold
// the bytes they name and clears the rest, so that every line it reports from
// names the bytes its file holds; and a rerun restores the tree byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/DevServer.h"
#include "support/FileStates.h"
#include "support/MetadataLines.h"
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

struct Line {
    uint64_t crc = 0;
    std::string version;
    int64_t seconds = 0;
};

// The file lines of a metadata file by name.
std::map<std::string, Line> ReadMeta(const std::string& path) {
    std::map<std::string, Line> lines;
    std::istringstream in(tmoxtest::TempDir::read(path));
    std::string line;
    for (int i = 0; i < 4 && std::getline(in, line); ++i) {
    }
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string part;
        while (std::getline(fields, part, ';')) f.push_back(part);
        if (f.size() >= 4) lines[f[0]] = {std::stoull(f[1]), f[2], std::stoll(f[3])};
    }
    return lines;
}

uint64_t Crc(const std::string& bytes) {
    return crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
}

int64_t ModifiedSeconds(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : -1;
}

using tmoxtest::FileState;
using tmoxtest::kFileStateCount;
using tmoxtest::kFileStates;
std::string Edit(int i) { return "my own edit of " + std::to_string(i) + "\n"; }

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
        const int later = std::uniform_int_distribution<int>(0, 3000)(m_random);
        return KillOnce([&] { return Placed(version) >= wanted; }, later);
    }
    // Kills the run once reached() holds (or a minute passed), laterUs
    // microseconds later; false when it ended by itself first.
    bool KillOnce(const std::function<bool()>& reached, int laterUs = 0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool ended = false;
        while (!ended && !reached() && std::chrono::steady_clock::now() < until) {
            ended = ::waitpid(m_pid, nullptr, WNOHANG) == m_pid;
            std::this_thread::yield();
        }
        if (!ended) {
            if (laterUs) std::this_thread::sleep_for(std::chrono::microseconds(laterUs));
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
        return !ended;
    }
    // What a killed run may leave: files holding a whole version, and
    // beside them only names its journal lists.
    void ExpectNothingStray(const std::string& round) {
        std::set<std::string> allowed = {kMeta, kJournal};
        for (int i = 0; i < kFiles; ++i) allowed.insert(Name(i));
        std::istringstream journal(tmoxtest::TempDir::read(m_work.file(kJournal)));
        std::string line;
        while (std::getline(journal, line))
            if (line.find(' ') != std::string::npos) allowed.insert(line.substr(line.find(' ') + 1));
        for (const std::string& name : tmoxtest::Names(m_work.path()))
            EXPECT_TRUE(allowed.count(name)) << round << ": stray " << name;
        for (int i = 0; i < kFiles; ++i) {
            if (!tmoxtest::Exists(m_work.file(Name(i)))) continue;
            const std::string bytes = tmoxtest::TempDir::read(m_work.file(Name(i)));
            if (m_edited.count(i)) {
                EXPECT_EQ(Edit(i), bytes) << round << ": the user's edit of " << Name(i) << " is gone";
            } else {
                EXPECT_TRUE(bytes == Body(1, i) || bytes == Body(2, i))
                    << round << ": " << Name(i) << " holds " << bytes;
            }
        }
    }
    // The commands run after a kill, one each round: each is the next one
    // in the folder.
    enum Next { kList, kCheckin, kCompare, kHistory, kGet };
    static const char* NameOf(Next next) {
        return next == kList       ? "a listing"
               : next == kCheckin  ? "a check-in"
               : next == kCompare  ? "a comparison"
               : next == kHistory  ? "a history of a file named on the server"
                                   : "a get";
    }
    // Runs the next command in the folder; then nothing is left of the
    // killed run, and every line names its file's bytes (a file without one
    // holds what it held before the update, or the user's edit keeps its
    // line): a listing shows no file placed as changed.
    void ExpectSettledBy(Next next, const std::string& round) {
        const std::string port = "-z127.0.0.1:" + std::to_string(m_server.port());
        tmoxtest::ProgramResult r;
        if (next == kCompare) {
            // Run in the folder, with no repository named.
            tmoxtest::ScopedCwd here(m_work.path());
            ASSERT_TRUE(here.ok());
            r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"diff", Name(0), "-u/bin/true %1 %2", port, "-yann:pw"});
        } else if (next == kHistory) {
            // Run in the folder, naming its item on the server.
            tmoxtest::ScopedCwd here(m_work.path());
            ASSERT_TRUE(here.ok());
            r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                     {"history", Name(0), "-pMain", "-bMain", port, "-yann:pw"});
            EXPECT_EQ(0, r.exitCode) << round << "\n" << r.err;
        } else if (next == kList) {
            r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"ls", "/", "-pMain", "-bMain", port, "-yann:pw"});
        } else if (next == kCheckin) {
            r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                     {"checkin", "/", "-pMain", "-bMain", "-c-", port, "-yann:pw"});
        } else {
            r = Get();
            EXPECT_EQ(0, r.exitCode) << round << "\n" << r.err;
        }
        const std::string by = round + ", then " + NameOf(next);
        // A fresh get killed before it made the metadata file leaves none
        // (a file it placed then has no line, which is looked at below).
        std::vector<std::string> names;
        if (next == kGet || tmoxtest::Exists(m_work.file(kMeta))) names.push_back(kMeta);
        for (int i = 0; i < kFiles; ++i)
            if (tmoxtest::Exists(m_work.file(Name(i)))) names.push_back(Name(i));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, tmoxtest::Names(m_work.path())) << by << ": something of the killed run is left";
        const auto meta = tmoxtest::ReadMetadataLines(m_work.path());
        for (int i = 0; i < kFiles; ++i) {
            if (!tmoxtest::Exists(m_work.file(Name(i)))) continue;
            const std::string bytes = tmoxtest::TempDir::read(m_work.file(Name(i)));
            auto it = meta.find(Name(i));
            if (m_edited.count(i)) {
                ASSERT_NE(meta.end(), it) << by << ": " << Name(i);
                EXPECT_EQ("1", it->second.version) << by << ": the edit of " << Name(i) << " lost its line";
                continue;
            }
            if (it == meta.end()) {
                EXPECT_NE(Body(2, i), bytes) << by << ": " << Name(i) << " was placed and has no line";
                continue;
            }
            // A line that gave way before its file was to be placed names no
            // version (the client's copy, which the next get replaces).
            if (it->second.version == "4294967295") {
                EXPECT_NE(Body(2, i), bytes) << by << ": " << Name(i) << " was placed and its line names no version";
                EXPECT_EQ(0u, it->second.crc) << by << ": " << Name(i);
                continue;
            }
            EXPECT_EQ(tmoxtest::CrcOf(bytes), it->second.crc) << by << ": " << Name(i);
            EXPECT_EQ(bytes == Body(2, i) ? "2" : "1", it->second.version) << by << ": " << Name(i);
            EXPECT_EQ(ModifiedSeconds(m_work.file(Name(i))), it->second.seconds) << by << ": " << Name(i);
        }
        if (next != kList) return;
        EXPECT_EQ(0, r.exitCode) << by << "\n" << r.err;
        for (int i = 0; i < kFiles; ++i) {
            const std::string bytes = tmoxtest::TempDir::read(m_work.file(Name(i)));
            if (m_edited.count(i) || bytes != Body(2, i)) continue;
            const size_t at = r.out.find(" " + Name(i) + " ");
            ASSERT_NE(std::string::npos, at) << by;
            const std::string shown = r.out.substr(at, r.out.find('\n', at) - at);
            EXPECT_NE(std::string::npos, shown.find(" current ")) << by << ": " << shown;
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
            EXPECT_EQ(std::to_string(version), meta.at(Name(i)).version) << round;
        }
    }
    // An empty folder, a get of the first version, then its files in their
    // states (GotEarlierAndEdited).
    void GotFirstVersionAndEdited() {
        Clear();
        Start(1);
        auto r = Get();
        ASSERT_EQ(0, r.exitCode) << r.err;
        GotEarlierAndEdited();
    }
    // The tree as a get of some time ago left it: its lines and files take
    // a time long past; then each file is put in its state (the files to be
    // checked out are checked out first).
    void GotEarlierAndEdited() {
        std::vector<std::string> checkout = {"checkout"};
        for (int i = 0; i < kFiles; ++i)
            if (StateOf(i).checkedOut) checkout.push_back(Name(i));
        for (const std::string& arg :
             {std::string("-pMain"), std::string("-bMain"), std::string("-c-"), std::string("-q"),
              "-z127.0.0.1:" + std::to_string(m_server.port()), std::string("-yann:pw")})
            checkout.push_back(arg);
        if (checkout.size() > 7) {
            const auto out = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), checkout);
            ASSERT_EQ(0, out.exitCode) << out.err;
        }
        const std::string meta = tmoxtest::TempDir::read(m_work.file(kMeta));
        std::istringstream in(meta);
        std::string line, out;
        for (int n = 0; std::getline(in, line); ++n) {
            std::vector<std::string> f;
            std::stringstream fields(line);
            std::string part;
            while (std::getline(fields, part, ';')) f.push_back(part);
            if (n >= 4 && f.size() >= 5) {
                f[3] = std::to_string(std::stoll(f[3]) - 100);
                line = f[0];
                for (size_t j = 1; j < f.size(); ++j) line += ";" + f[j];
            }
            out += line + "\n";
        }
        m_work.write(kMeta, out);
        const auto lines = ReadMeta(m_work.file(kMeta));
        m_edited.clear();
        for (int i = 0; i < kFiles; ++i) {
            const std::string path = m_work.file(Name(i));
            const struct timespec times[2] = {{lines.at(Name(i)).seconds, 0}, {lines.at(Name(i)).seconds, 0}};
            ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0));
            ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
            if (StateOf(i).edited) {
                m_work.write(Name(i), Edit(i));
                m_edited.insert(i);
            }
            if (!StateOf(i).writable) {
                ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
            }
        }
    }
    // A get after an update was cut: a file as got holds the new version,
    // any other (writable, edited, checked out) what the user left there,
    // an edited one with the line of the version it was edited from; each
    // keeps its mode. The writable and edited copies that are not checked
    // out are asked about; the empty input gives no answer, which keeps
    // them and fails the run.
    void ExpectTheNextGetKeepsTheUsersWork(const std::string& name) {
        auto r = Get();
        EXPECT_EQ(1, r.exitCode) << name << "\n" << r.err << r.out;
        EXPECT_TRUE(r.err.find("No answer: the input has ended.\n") != std::string::npos) << name << "\n" << r.err;
        const auto meta = ReadMeta(m_work.file(kMeta));
        for (int i = 0; i < kFiles; ++i) {
            const FileState& state = StateOf(i);
            const std::string path = m_work.file(Name(i));
            const std::string bytes = tmoxtest::TempDir::read(path);
            const std::string expected = state.edited ? Edit(i) : state.writable ? Body(1, i) : Body(2, i);
            EXPECT_EQ(expected, bytes) << name << ": " << Name(i) << " " << state.what;
            struct stat st;
            ASSERT_EQ(0, ::stat(path.c_str(), &st)) << name << ": " << Name(i);
            EXPECT_EQ(state.writable, (st.st_mode & S_IWUSR) != 0) << name << ": " << Name(i) << " " << state.what;
            ASSERT_TRUE(meta.count(Name(i))) << name << ": " << Name(i) << " " << state.what;
            // An edited file keeps the line of the version it was edited from.
            const Line& line = meta.at(Name(i));
            EXPECT_EQ(state.edited || state.writable ? "1" : "2", line.version) << name << ": " << Name(i);
            EXPECT_EQ(Crc(state.edited ? Body(1, i) : expected), line.crc) << name << ": " << Name(i);
            if (!state.edited) {
                EXPECT_EQ(line.seconds, ModifiedSeconds(path)) << name << ": " << Name(i);
            }
        }
    }
    // Whether a thread of the run waits for a flock (the folder's).
    bool WaitsForLock() const {
        const std::string tasks = "/proc/" + std::to_string(m_pid) + "/task";
        DIR* dir = ::opendir(tasks.c_str());
        if (!dir) return false;
        bool waits = false;
        while (dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.' &&
                tmoxtest::TempDir::read(tasks + "/" + e->d_name + "/wchan").find("lock_inode_wait") != std::string::npos)
                waits = true;
        ::closedir(dir);
        return waits;
    }
    void Clear() {
        for (const std::string& name : tmoxtest::Names(m_work.path())) {
            const std::string path = m_work.file(name);
            ::chmod(path.c_str(), 0644);
            ::unlink(path.c_str());
        }
    }

    // A file's state by its number, of the first m_states states (checked
    // out only where no check-in of the folder follows).
    const FileState& StateOf(int i) const { return kFileStates[i % m_states]; }
    int m_states = kFileStateCount - 1;
    std::set<int> m_edited;  // files holding an edit of the user's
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
        ExpectSettledBy(static_cast<Next>(round % 5), name);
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
        ExpectSettledBy(static_cast<Next>(round % 5), name);
        ExpectRerunRestores(2, name);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(killed, 0);
}

// The update is killed after placing files and before writing their lines
// (the folder's lock, held here, keeps it from writing the metadata file).
// The lines were recorded a while ago, so the old ones stay while the files
// are placed; the lines the run meant to write wait in the folder's journal,
// and the next command there (a listing, a check-in, a comparison, a
// history naming its file on the server) writes them before it reports; the
// next get keeps the user's edits and the files the user did not let it
// replace.
TEST_F(GetKilledTest, AnUpdateKilledBetweenPlacingAndRecordingIsMendedByTheNextGet) {
    for (int round = 0; round < 4; ++round) {
        const std::string name = "update killed before its lines, round " + std::to_string(round);
        GotFirstVersionAndEdited();
        if (HasFatalFailure()) return;
        const std::string metaBefore = tmoxtest::TempDir::read(m_work.file(kMeta));
        Start(2);
        const int lock = ::open(m_work.path().c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_LE(0, lock);
        ASSERT_EQ(0, ::flock(lock, LOCK_EX));
        Spawn();
        const bool ended = !KillOnce([&] { return Placed(2) > 0; });
        ::close(lock);
        ASSERT_FALSE(ended) << name << ": the update ended while the folder was locked";
        ASSERT_LT(0, Placed(2)) << name << ": nothing was placed before the metadata file";
        EXPECT_EQ(metaBefore, tmoxtest::TempDir::read(m_work.file(kMeta))) << name;
        ExpectNothingStray(name);
        ExpectSettledBy(static_cast<Next>(round), name);

        ExpectTheNextGetKeepsTheUsersWork(name);
        if (HasFatalFailure()) return;
    }
}

// An update killed at each stage of its run (its journal made, its first
// file placed, half the files it may replace placed, all of them) with the
// user's files in every state: whatever command runs next in the folder
// makes every line true, and the get after it keeps the user's work.
TEST_F(GetKilledTest, AnUpdateKilledAtEachStageKeepsTheUsersWork) {
    m_states = kFileStateCount;
    int replaced = 0;  // the files an update may replace: those as got
    for (int i = 0; i < kFiles; ++i) replaced += !StateOf(i).edited && !StateOf(i).writable;
    const struct Stage {
        const char* what;
        int placed;  // files holding the new version; -1: its journal made
        Next next;   // the command run after the kill
    } stages[] = {{"its journal made", -1, kList},
                  {"its first file placed", 1, kCompare},
                  {"half its files placed", replaced / 2, kList},
                  {"all its files placed", replaced, kCompare}};
    int killed = 0;
    for (const Stage& stage : stages) {
        const std::string name = std::string("update killed at ") + stage.what;
        GotFirstVersionAndEdited();
        if (HasFatalFailure()) return;
        Start(2, {"--fault", "delay=20"});
        Spawn();
        killed += KillOnce([&] {
            return stage.placed < 0 ? tmoxtest::Exists(m_work.file(kJournal)) : Placed(2) >= stage.placed;
        });
        ExpectNothingStray(name);
        Start(2);
        ExpectSettledBy(stage.next, name);
        ExpectTheNextGetKeepsTheUsersWork(name);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(killed, 0);
}

// An update whose listing was read before another user's check-in made some
// of its files newer (the server holds the listing's reply until that
// check-in is over) is sent those newer versions, places them and is killed
// before it writes their lines (the folder's lock, held here, stops it at
// its first metadata write). The next command there, a listing, writes the
// lines the run meant to write: each names the version the server sent, not
// the one the listing named, so every placed file reads current; the next
// get then brings only what the kill left, and those files stay current.
TEST_F(GetKilledTest, AnUpdateKilledBeforeItsLinesRecordsTheVersionsTheServerSent) {
    m_states = 1;  // every file as got
    GotFirstVersionAndEdited();
    if (HasFatalFailure()) return;
    constexpr int kNewer = 5;  // of the first bundle
    const auto bobs = [](int i) { return "bob's edit of " + std::to_string(i) + "\n"; };
    tmoxtest::TempDir bobWork, signals;
    const std::string go = signals.file("go"), record = signals.file("requests");
    // The first listing's reply (the update's) waits for go.
    Start(2, {"--user", "bob:pw", "--line", "workdir bob Main Main " + bobWork.path(), "--fault",
              "hold-nth=1557:1:" + go, "--fault", "record=" + record});
    const std::string port = "-z127.0.0.1:" + std::to_string(m_server.port());
    const int lock = ::open(m_work.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_LE(0, lock);
    ASSERT_EQ(0, ::flock(lock, LOCK_EX));
    Spawn();
    // Once the update's listing is asked for, bob checks in a version 3 of
    // the first files.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(50);
    while (!tmoxtest::Has("\n" + tmoxtest::TempDir::read(record), "\n1557 ") &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<std::string> checkout = {"checkout"}, checkin = {"checkin"};
    for (int i = 0; i < kNewer; ++i) {
        checkout.push_back(Name(i));
        checkin.push_back(Name(i));
    }
    for (const std::string& arg : {std::string("-pMain"), std::string("-bMain"), port, std::string("-ybob:pw")}) {
        checkout.push_back(arg);
        checkin.push_back(arg);
    }
    checkout.insert(checkout.end(), {"-c-", "-q"});
    checkin.push_back("-ccbob");
    auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), checkout);
    ASSERT_EQ(0, r.exitCode) << r.err;
    for (int i = 0; i < kNewer; ++i) bobWork.write(Name(i), bobs(i));
    r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), checkin);
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    signals.write("go", "");
    // Killed once it waits for the folder's lock with bob's versions placed.
    const auto placedBobs = [&] {
        for (int i = 0; i < kNewer; ++i)
            if (tmoxtest::TempDir::read(m_work.file(Name(i))) != bobs(i)) return false;
        return true;
    };
    const bool ended = !KillOnce([&] { return placedBobs() && WaitsForLock(); });
    ::close(lock);
    ASSERT_FALSE(ended) << "the update ended while the folder was locked";
    ASSERT_TRUE(placedBobs());
    // The old lines stay until the next command writes the new ones.
    EXPECT_EQ("1", ReadMeta(m_work.file(kMeta)).at(Name(0)).version);

    r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"ls", "/", "-pMain", "-bMain", port, "-yann:pw"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    const auto meta = ReadMeta(m_work.file(kMeta));
    for (int i = 0; i < kFiles; ++i) {
        SCOPED_TRACE(Name(i));
        const std::string bytes = tmoxtest::TempDir::read(m_work.file(Name(i)));
        const std::string version = i < kNewer ? "3" : bytes == Body(2, i) ? "2" : "1";
        if (i < kNewer) {
            EXPECT_EQ(bobs(i), bytes);
        } else {
            EXPECT_TRUE(bytes == Body(1, i) || bytes == Body(2, i)) << bytes;
        }
        ASSERT_TRUE(meta.count(Name(i)));
        EXPECT_EQ(version, meta.at(Name(i)).version);
        EXPECT_EQ(Crc(bytes), meta.at(Name(i)).crc);
        if (version == "1") continue;
        const size_t at = r.out.find(" " + Name(i) + " ");
        ASSERT_NE(std::string::npos, at) << r.out;
        const std::string shown = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(std::string::npos, shown.find(" current ")) << shown;
    }
    // The next get brings the files the kill left; bob's stay as they are.
    r = Get();
    EXPECT_EQ(0, r.exitCode) << r.err;
    for (int i = 0; i < kNewer; ++i) {
        EXPECT_TRUE(tmoxtest::Has(r.out, m_work.file(Name(i)) + " - [current]\n")) << r.out;
        EXPECT_EQ(bobs(i), tmoxtest::TempDir::read(m_work.file(Name(i))));
    }
    for (int i = kNewer; i < kFiles; ++i) EXPECT_EQ(Body(2, i), tmoxtest::TempDir::read(m_work.file(Name(i))));
}

// Lines whose times cover the seconds the update may place in (with the
// files' times the same, so they are current): the line of a file placed in
// its own second goes before the file is placed. The folder's lock, held
// here, stops the run at its first metadata write, where it is killed.
TEST_F(GetKilledTest, AnUpdateInTheSecondOfALineDropsItBeforePlacing) {
    Start(1);
    auto r = Get();
    ASSERT_EQ(0, r.exitCode) << r.err;
    const int64_t now = static_cast<int64_t>(::time(nullptr));
    std::string meta = tmoxtest::TempDir::read(m_work.file(kMeta));
    for (int i = 0; i < kFiles; ++i) {
        const int64_t seconds = now + i % 10;
        const std::string at = "\n" + Name(i) + ";";
        const size_t from = meta.find(at);
        ASSERT_NE(std::string::npos, from) << Name(i);
        size_t field = from + at.size();
        for (int n = 0; n < 2; ++n) field = meta.find(';', field) + 1;
        meta.replace(field, meta.find(';', field) - field, std::to_string(seconds));
        const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, m_work.file(Name(i)).c_str(), times, 0));
    }
    m_work.write(kMeta, meta);
    Start(2);
    const int lock = ::open(m_work.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_LE(0, lock);
    ASSERT_EQ(0, ::flock(lock, LOCK_EX));
    Spawn();
    const bool ended = !KillOnce([&] { return WaitsForLock(); });
    ::close(lock);
    ASSERT_FALSE(ended) << "the update ended while the folder was locked";
    EXPECT_EQ(meta, tmoxtest::TempDir::read(m_work.file(kMeta)));
    ExpectNothingStray("killed at its first metadata write");
    EXPECT_GT(now + 10, static_cast<int64_t>(::time(nullptr))) << "placed after the seconds the lines cover";
    Start(2);
    ExpectSettledBy(kList, "killed at its first metadata write");
    ExpectRerunRestores(2, "the rerun");
}

}  // namespace
