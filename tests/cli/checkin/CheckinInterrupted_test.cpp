// A check-in cut off after the server took some of its files (the server
// stops answering after the Kth, and the client is killed): the next
// check-in or listing of those files finds what the server holds and makes
// each local file match it (the new version's line, read-only unless it
// stays checked out), never touching the user's bytes; a file whose bytes
// differ from what the server now holds is reported and left as it is; the
// files the server did not take are checked in by the next check-in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/DevServer.h"
#include "support/MetadataLines.h"
#include "support/RunProgram.h"
#include "foundation/datetime/CVRDateTime.h"
#include "platform/LocalFault.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/TestSupport.h"

namespace {

constexpr int kFiles = 6;
constexpr int kTaken = 3;  // the server takes the first three of the bundle

std::string Name(int i) { return "f" + std::to_string(i) + ".txt"; }

// A file's state once the run was killed, by its number (the first three
// the server took, the last three it did not).
struct FileState {
    const char* what;
    bool editedAgain;  // the user changed it again after the kill
    bool readOnly;     // the user made it read-only after the kill
};
const FileState kStates[] = {{"as sent", false, false}, {"edited again", true, false}, {"made read-only", false, true}};

class CheckinInterruptedTest : public ::testing::Test {
protected:
    // checkedOut: the files are checked out here by the seed (nothing but
    // the run under test asks for files).
    void Start(const std::vector<std::string>& faults, bool checkedOut = false) {
        m_server.Stop();
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7",
                                         "--line", "workdir ann Main Main " + m_work.path()};
        for (int i = 0; i < kFiles; ++i) {
            args.push_back("--line");
            args.push_back("file Main/" + Name(i) + " text 1 1000 first " + std::to_string(i) + "\\n");
            if (!checkedOut) continue;
            args.push_back("--line");
            args.push_back("checkout ann Main Main/" + Name(i) + " exclusive " + m_work.path());
        }
        for (const std::string& fault : faults) {
            args.push_back("--fault");
            args.push_back(fault);
        }
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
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
    // tmox started with the arguments, its output thrown away; its pid.
    pid_t Spawn(const std::string& command, const std::vector<std::string>& commandArgs) const {
        const std::string program = tmoxtest::TmoxProgramPath();
        std::vector<std::string> args = Args(command, commandArgs);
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
        return pid;
    }
    // The files got, checked out and edited.
    void GetAndEdit() {
        ASSERT_EQ(0, Run("get", {"/", "-pMain", "-bMain"}).exitCode);
        ASSERT_EQ(0, Run("checkout", {"/", "-pMain", "-bMain", "-c-", "-q"}).exitCode);
        for (int i = 0; i < kFiles; ++i) {
            m_work.write(Name(i), Sent(i));
            struct utimbuf times = {1500000000, 1500000000};
            ::utime(m_work.file(Name(i)).c_str(), &times);
        }
    }
    // The files as a get and a check-out of the seeded ones leave them
    // (their lines written here), then edited.
    void WriteCheckedOutAndEdit() {
        CMOXClientHiddenFile meta(CZQString::fromUTF8(m_work.path().c_str()));
        ASSERT_TRUE(meta.CreateHiddenFile("Main", "Main", "MID-7", 0xFFFFFFFFu));
        for (int i = 0; i < kFiles; ++i) {
            const std::string first = "first " + std::to_string(i) + "\n";
            CVRDateTime when;
            when.SetDateTimeFromSeconds(1000);
            const CZQString version("1");
            ASSERT_TRUE(meta.UpdateServerFileInfo(CZQString::fromUTF8(Name(i).c_str()), tmoxtest::CrcOf(first), when,
                                                  &version));
            m_work.write(Name(i), Sent(i));
            struct utimbuf times = {1500000000, 1500000000};
            ::utime(m_work.file(Name(i)).c_str(), &times);
        }
    }
    // Empties the working folder.
    void ClearWork() {
        for (const std::string& name : tmoxtest::Names(m_work.path())) {
            ::chmod(m_work.file(name).c_str(), 0644);
            ::unlink(m_work.file(name).c_str());
        }
    }
    // The files got, checked out and edited; then a check-in of them all
    // (with the options given) that the server cuts off after its third
    // file, killed (kill -9) once the server holds those three.
    void CheckInAndKill(const std::vector<std::string>& options = {},
                        const std::vector<std::string>& faults = {}) {
        std::vector<std::string> all = {"cut-checkin=" + std::to_string(kTaken)};
        all.insert(all.end(), faults.begin(), faults.end());
        Start(all, !faults.empty());
        if (faults.empty()) GetAndEdit();
        else WriteCheckedOutAndEdit();
        if (HasFatalFailure()) return;
        std::vector<std::string> checkin = {"/", "-pMain", "-bMain", "-ccsent"};
        checkin.insert(checkin.end(), options.begin(), options.end());
        const pid_t pid = Spawn("checkin", checkin);
        // The server has taken the first files once they show no check-out.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int taken = 0;
        while (taken < kTaken && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::string shown = Run("ls", {"/", "-pMain", "-bMain"}).out;
            taken = 0;
            for (int i = 0; i < kFiles; ++i) {
                const size_t at = shown.find(" " + Name(i) + " ");
                const size_t next = at == std::string::npos ? at : shown.find('\n', at);
                if (next != std::string::npos && shown.compare(next + 1, 15, "   -checked out") != 0) ++taken;
            }
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ASSERT_EQ(kTaken, taken) << "the server did not take the files before the cut";
    }
    // The names whose check-in the working folder's journal holds, in its
    // order (none without a journal).
    std::vector<std::string> JournalledCheckins() const {
        const std::string text = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo.temps"));
        std::vector<std::string> names;
        for (size_t at = 0; at < text.size();) {
            const size_t end = std::min(text.find('\n', at), text.size());
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            const size_t intent = line.find(" >");
            if (intent != std::string::npos) names.push_back(line.substr(intent + 2, line.find(';') - intent - 2));
        }
        return names;
    }
    // The files the server did not take before the cut: still checked out
    // here at the version their check-in listed, so that check-in waits in
    // the journal (the server may yet carry it out) until one of this folder
    // ends it.
    static std::vector<std::string> NotTaken() {
        std::vector<std::string> names;
        for (int i = kTaken; i < kFiles; ++i) names.push_back(Name(i));
        return names;
    }
    static std::string Sent(int i) { return "sent " + std::to_string(i) + "\n"; }
    static std::string Again(int i) { return "edited again " + std::to_string(i) + "\n"; }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

// A listing while the folder's metadata file cannot be read (a link in its
// place) finishes none of them and keeps what the journal holds for the next.
TEST_F(CheckinInterruptedTest, TheNextCheckinOrListingMakesTheLocalFilesMatchTheServer) {
    enum First { kCheckin, kListing, kUnreadableListing };
    for (const First first : {kCheckin, kListing, kUnreadableListing}) {
        const bool listFirst = first != kCheckin;
        SCOPED_TRACE(first == kCheckin   ? "the check-in again"
                     : first == kListing ? "a listing first"
                                         : "a listing without the metadata file, then one with it");
        ClearWork();
        CheckInAndKill();
        if (HasFatalFailure()) return;
        // Half done: taken by the server, yet writable with the old line.
        for (int i = 0; i < kFiles; ++i) {
            const FileState& state = kStates[i % 3];
            if (state.editedAgain) m_work.write(Name(i), Again(i));
            if (state.readOnly) ::chmod(m_work.file(Name(i)).c_str(), 0444);
        }
        // The same server (its first K check-ins a bundle are carried out:
        // the next check-in's three go in whole).
        const std::string w = m_work.path();
        const std::string cutOff = " was checked in as version 2 by a run that was cut off";
        std::string said;
        for (int i = 0; i < kTaken; ++i)
            said += w + "/" + Name(i) + cutOff +
                    (kStates[i].editedAgain ? ", but the local file differs from that version: it is left as it is.\n"
                                            : ": it is recorded so.\n");
        tmoxtest::ProgramResult r;
        if (first == kUnreadableListing) {
            const std::string meta = m_work.file(".MyMOXServerInfo"), aside = m_work.file("meta-aside");
            const std::string journal = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo.temps"));
            ASSERT_NE("", journal);
            ASSERT_EQ(0, ::rename(meta.c_str(), aside.c_str()));
            ASSERT_EQ(0, ::symlink("meta-aside", meta.c_str()));
            r = Run("ls", {"/", "-pMain", "-bMain"});
            EXPECT_EQ(std::string::npos, r.out.find(cutOff)) << r.out;
            EXPECT_EQ(journal, tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo.temps")));
            ASSERT_EQ(0, ::unlink(meta.c_str()));
            ASSERT_EQ(0, ::rename(aside.c_str(), meta.c_str()));
        }
        if (listFirst) {
            r = Run("ls", {"/", "-pMain", "-bMain"});
            EXPECT_EQ(0, r.exitCode) << r.err;
            EXPECT_EQ(0u, r.out.find(said + "Main\n")) << r.out;
            for (int i = 0; i < kTaken; ++i) {
                const size_t at = r.out.find(" " + Name(i) + " ");
                ASSERT_NE(std::string::npos, at);
                const std::string shown = r.out.substr(at, r.out.find('\n', at) - at);
                EXPECT_NE(std::string::npos, shown.find(kStates[i].editedAgain ? "modified" : " current "))
                    << shown;
            }
        }
        r = Run("checkin", {"/", "-pMain", "-bMain", "-ccagain"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        // The files the server did not take go in now; those it took are
        // finished, said once.
        std::string out = listFirst ? std::string() : said;
        out += "check in to Main:\n";
        for (int i = kTaken; i < kFiles; ++i) out += "  " + w + "/" + Name(i) + " (version 2)\n";
        EXPECT_EQ(out, r.out);
        const auto lines = tmoxtest::ReadMetadataLines(w);
        for (int i = 0; i < kFiles; ++i) {
            SCOPED_TRACE(Name(i) + std::string(" ") + kStates[i % 3].what);
            const FileState& state = kStates[i % 3];
            const std::string bytes = tmoxtest::TempDir::read(m_work.file(Name(i)));
            // The user's bytes, always.
            EXPECT_EQ(state.editedAgain ? Again(i) : Sent(i), bytes);
            ASSERT_TRUE(lines.count(Name(i)));
            const tmoxtest::MetadataLine& line = lines.at(Name(i));
            if (i < kTaken && state.editedAgain) {
                // Taken with other bytes than these: left as the user has it.
                EXPECT_EQ("1", line.version);
                EXPECT_FALSE(tmoxtest::IsReadOnly(m_work.file(Name(i))));
                continue;
            }
            EXPECT_EQ("2", line.version);
            EXPECT_EQ(tmoxtest::CrcOf(bytes), line.crc);
            EXPECT_TRUE(tmoxtest::IsReadOnly(m_work.file(Name(i))));
        }
        EXPECT_FALSE(tmoxtest::Exists(m_work.file(".MyMOXServerInfo.temps")));
        // Nothing is left to do: a second check-in has nothing checked out.
        r = Run("checkin", {"/", "-pMain", "-bMain", "-c-"});
        EXPECT_EQ("", r.out);
        EXPECT_NE(std::string::npos, r.err.find("No files are checked in because files are not checked out.")) << r.err;
    }
}

// A file the server took before the cut that the user then checks out
// again: the next listing records its new version and leaves it writable (it
// is checked out here), whether the check-in was to get it back or to
// remove it (-d) or leave it (-g-); a file taken and not checked out again
// is left as the check-in would have left it: read-only, removed (its line
// recording the new version), or without a line.
TEST_F(CheckinInterruptedTest, AFileCheckedOutAgainAfterTheCutStaysWritable) {
    enum Other { kReadOnly, kRemoved, kNoLine };
    const struct Row {
        const char* what;
        std::vector<std::string> options;
        Other other;
    } rows[] = {
        {"get after the check-in", {}, kReadOnly},
        {"remove the local copy (-d)", {"-d"}, kRemoved},
        {"leave the local copy (-g-)", {"-g-"}, kNoLine},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ClearWork();
        CheckInAndKill(row.options);
        if (HasFatalFailure()) return;
        tmoxtest::ProgramResult r = Run("checkout", {Name(0), "-pMain", "-bMain", "-c-", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        r = Run("ls", {"/", "-pMain", "-bMain"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        const auto lines = tmoxtest::ReadMetadataLines(m_work.path());
        EXPECT_EQ(Sent(0), tmoxtest::TempDir::read(m_work.file(Name(0))));
        ASSERT_TRUE(lines.count(Name(0)));
        EXPECT_EQ("2", lines.at(Name(0)).version);
        EXPECT_FALSE(tmoxtest::IsReadOnly(m_work.file(Name(0))));
        SCOPED_TRACE("not checked out again");
        EXPECT_EQ(row.other == kRemoved, !tmoxtest::Exists(m_work.file(Name(1))));
        EXPECT_EQ(row.other != kNoLine, lines.count(Name(1)) == 1);
        if (row.other != kNoLine) {
            EXPECT_EQ("2", lines.at(Name(1)).version);
        }
        if (row.other != kRemoved) {
            EXPECT_EQ(Sent(1), tmoxtest::TempDir::read(m_work.file(Name(1))));
            EXPECT_TRUE(tmoxtest::IsReadOnly(m_work.file(Name(1))));
        }
        m_server.Stop();
    }
}

// A check-in that removes the local copy (-d) or leaves it as it is (-g-,
// with -w writable), killed once the server took some files, is finished by
// the next listing as the check-in would have: a copy holding the version's
// bytes is removed, its line recording the version (-d), or keeps its bytes
// and loses its line (-g-); a copy the user edited after the kill is left as
// it is, with its
// old line; one the user made read-only is judged by its bytes alike. The
// next check-in of the same kind then checks in the rest; nothing is left
// checked out.
TEST_F(CheckinInterruptedTest, ACheckinOfEveryFormKilledIsFinishedAsItWouldHaveBeen) {
    enum Copy { kRemoved, kLeft };
    const struct Row {
        const char* what;
        std::vector<std::string> options;
        Copy copy;
        bool writable;
    } rows[] = {
        {"remove the local copy (-d)", {"-d"}, kRemoved, false},
        {"leave the local copy (-g-)", {"-g-"}, kLeft, false},
        {"leave the local copy writable (-g- -w)", {"-g-", "-w"}, kLeft, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ClearWork();
        CheckInAndKill(row.options);
        if (HasFatalFailure()) return;
        for (int i = 0; i < kTaken; ++i) {
            const FileState& state = kStates[i % 3];
            if (state.editedAgain) m_work.write(Name(i), Again(i));
            if (state.readOnly) ::chmod(m_work.file(Name(i)).c_str(), 0444);
        }
        const std::string w = m_work.path();
        const std::string cutOff = " was checked in as version 2 by a run that was cut off";
        std::string said;
        for (int i = 0; i < kTaken; ++i)
            said += w + "/" + Name(i) + cutOff +
                    (kStates[i].editedAgain ? ", but the local file differs from that version: it is left as it is.\n"
                     : row.copy == kRemoved ? ": its local copy is removed, as the check-in asked.\n"
                                            : ": the local copy is left as it was sent.\n");
        tmoxtest::ProgramResult r = Run("ls", {"/", "-pMain", "-bMain"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(0u, r.out.find(said + "Main\n")) << r.out;
        EXPECT_EQ(NotTaken(), JournalledCheckins());
        std::vector<std::string> again = {"/", "-pMain", "-bMain", "-ccagain"};
        again.insert(again.end(), row.options.begin(), row.options.end());
        r = Run("checkin", again);
        EXPECT_EQ(0, r.exitCode) << r.err;
        std::string out = "check in to Main:\n";
        for (int i = kTaken; i < kFiles; ++i) out += "  " + w + "/" + Name(i) + " (version 2)\n";
        EXPECT_EQ(out, r.out);
        // Checked in now, whatever became of their copies and lines: the
        // killed run's check-ins of them are over.
        EXPECT_FALSE(tmoxtest::Exists(m_work.file(".MyMOXServerInfo.temps")));
        const auto lines = tmoxtest::ReadMetadataLines(w);
        for (int i = 0; i < kFiles; ++i) {
            SCOPED_TRACE(Name(i) + std::string(" ") + (i < kTaken ? kStates[i].what : "not taken before the kill"));
            const bool edited = i < kTaken && kStates[i].editedAgain;
            if (edited) {
                // Taken with other bytes than these: left as the user has it.
                EXPECT_EQ(Again(i), tmoxtest::TempDir::read(m_work.file(Name(i))));
                ASSERT_TRUE(lines.count(Name(i)));
                EXPECT_EQ("1", lines.at(Name(i)).version);
                EXPECT_FALSE(tmoxtest::IsReadOnly(m_work.file(Name(i))));
                continue;
            }
            EXPECT_EQ(row.copy == kRemoved, lines.count(Name(i)) == 1);
            if (row.copy == kRemoved) {
                EXPECT_FALSE(tmoxtest::Exists(m_work.file(Name(i))));
                if (lines.count(Name(i))) {
                    EXPECT_EQ("2", lines.at(Name(i)).version);
                    EXPECT_EQ(tmoxtest::CrcOf(Sent(i)), lines.at(Name(i)).crc);
                }
                continue;
            }
            EXPECT_EQ(Sent(i), tmoxtest::TempDir::read(m_work.file(Name(i))));
            const bool madeReadOnly = i < kTaken && kStates[i].readOnly;
            EXPECT_EQ(!row.writable || madeReadOnly, tmoxtest::IsReadOnly(m_work.file(Name(i))));
        }
        r = Run("checkin", {"/", "-pMain", "-bMain", "-c-"});
        EXPECT_NE(std::string::npos, r.err.find("No files are checked in because files are not checked out.")) << r.err;
        m_server.Stop();
    }
}

// A check-in that removes the local copies (-d), killed after the server
// took every file and the run removed their copies, before their lines
// were written (the folder's lock, held here, keeps it from writing the
// metadata file): the next listing finishes the check-ins, and the line of
// each removed copy records its new version with that version's time; a new
// file the user made under a removed copy's name after the kill is left as
// it is, with the old line.
// Nothing is left checked out.
TEST_F(CheckinInterruptedTest, ACheckinKilledAfterItRemovedItsCopiesRecordsTheirVersionsNext) {
    Start({});
    GetAndEdit();
    if (HasFatalFailure()) return;
    const std::string w = m_work.path();
    const std::string before = tmoxtest::TempDir::read(w + "/.MyMOXServerInfo");
    const int lock = ::open(w.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_LE(0, lock);
    ASSERT_EQ(0, ::flock(lock, LOCK_EX));
    const std::string program = tmoxtest::TmoxProgramPath();
    const int64_t checkedIn = static_cast<int64_t>(std::time(nullptr));
    std::vector<std::string> args = Args("checkin", {"/", "-pMain", "-bMain", "-ccsent", "-d"});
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
    // Killed once every copy is gone (the server took them all first).
    const auto gone = [&] {
        for (int i = 0; i < kFiles; ++i)
            if (tmoxtest::Exists(m_work.file(Name(i)))) return false;
        return true;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool ended = false;
    while (!gone() && !ended && std::chrono::steady_clock::now() < until) {
        ended = ::waitpid(pid, nullptr, WNOHANG) == pid;
        std::this_thread::yield();
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ::close(lock);
    ASSERT_FALSE(ended) << "the check-in ended while the folder was locked";
    ASSERT_TRUE(gone()) << "the copies were not removed";
    EXPECT_EQ(before, tmoxtest::TempDir::read(w + "/.MyMOXServerInfo"));
    // After the kill, the user makes a new file under every other name.
    const auto remade = [](int i) { return i % 2 == 1; };
    for (int i = 0; i < kFiles; ++i)
        if (remade(i)) m_work.write(Name(i), Again(i));
    tmoxtest::ProgramResult r = Run("ls", {"/", "-pMain", "-bMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    std::string said;
    for (int i = 0; i < kFiles; ++i)
        if (remade(i))
            said += w + "/" + Name(i) +
                    " was checked in as version 2 by a run that was cut off, but the local file differs from that "
                    "version: it is left as it is.\n";
    EXPECT_EQ(0u, r.out.find(said + "Main\n")) << r.out;
    EXPECT_FALSE(tmoxtest::Exists(m_work.file(".MyMOXServerInfo.temps")));
    const auto lines = tmoxtest::ReadMetadataLines(w);
    for (int i = 0; i < kFiles; ++i) {
        SCOPED_TRACE(Name(i) + (remade(i) ? " made again by the user" : " removed by the check-in"));
        if (!remade(i)) {
            EXPECT_FALSE(tmoxtest::Exists(m_work.file(Name(i))));
            ASSERT_TRUE(lines.count(Name(i)));
            EXPECT_EQ("2", lines.at(Name(i)).version);
            // The time of the version it records, as a check-in that ran
            // to its end records a copy it got back and removed.
            EXPECT_LE(checkedIn, lines.at(Name(i)).seconds);
            EXPECT_GE(static_cast<int64_t>(std::time(nullptr)), lines.at(Name(i)).seconds);
            continue;
        }
        EXPECT_EQ(Again(i), tmoxtest::TempDir::read(m_work.file(Name(i))));
        ASSERT_TRUE(lines.count(Name(i)));
        EXPECT_EQ("1", lines.at(Name(i)).version);
    }
    r = Run("checkin", {"/", "-pMain", "-bMain", "-c-"});
    EXPECT_NE(std::string::npos, r.err.find("No files are checked in because files are not checked out.")) << r.err;
}

// A check-in that removes the local copy (-d) or leaves it (-g-), killed once
// the server took some files; the user removes the copies and gets the files
// again. The get lets the journal's check-ins of the files it recorded go,
// and the copies it got are the user's: the next listing neither removes
// them nor takes their lines away, even where the get was killed after
// writing its lines and before letting the check-ins go (the journal put
// back as it was).
TEST_F(CheckinInterruptedTest, ACopyGotAgainAfterTheCutIsNeitherRemovedNorUnrecordedLater) {
    const struct Row {
        const char* what;
        std::vector<std::string> options;
        bool journalBack;  // the journal as it was before the get
    } rows[] = {
        {"remove the local copy (-d)", {"-d"}, false},
        {"remove the local copy (-d), the get killed after its lines", {"-d"}, true},
        {"leave the local copy (-g-)", {"-g-"}, false},
        {"leave the local copy (-g-), the get killed after its lines", {"-g-"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ClearWork();
        CheckInAndKill(row.options);
        if (HasFatalFailure()) return;
        const std::string journalPath = m_work.file(".MyMOXServerInfo.temps");
        const std::string journal = tmoxtest::TempDir::read(journalPath);
        ASSERT_NE("", journal);
        for (int i = 0; i < kFiles; ++i) {
            ::chmod(m_work.file(Name(i)).c_str(), 0644);
            ::unlink(m_work.file(Name(i)).c_str());
        }
        tmoxtest::ProgramResult r = Run("get", {"/", "-pMain", "-bMain"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        for (int i = 0; i < kFiles; ++i) EXPECT_TRUE(tmoxtest::Exists(m_work.file(Name(i)))) << Name(i);
        EXPECT_FALSE(tmoxtest::Exists(journalPath)) << tmoxtest::TempDir::read(journalPath);
        if (row.journalBack) {
            m_work.write(".MyMOXServerInfo.temps", journal);
            ::chmod(journalPath.c_str(), 0600);
        }
        r = Run("ls", {"/", "-pMain", "-bMain"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(0u, r.out.find("Main\n")) << r.out;
        if (row.journalBack) {
            EXPECT_EQ(NotTaken(), JournalledCheckins());
        } else {
            EXPECT_FALSE(tmoxtest::Exists(journalPath));
        }
        const auto lines = tmoxtest::ReadMetadataLines(m_work.path());
        for (int i = 0; i < kFiles; ++i) {
            SCOPED_TRACE(Name(i));
            const size_t at = r.out.find(" " + Name(i) + " ");
            ASSERT_NE(std::string::npos, at) << r.out;
            EXPECT_NE(std::string::npos, r.out.substr(at, r.out.find('\n', at) - at).find(" current ")) << r.out;
            const bool taken = i < kTaken;
            EXPECT_EQ(taken ? Sent(i) : "first " + std::to_string(i) + "\n",
                      tmoxtest::TempDir::read(m_work.file(Name(i))));
            ASSERT_TRUE(lines.count(Name(i)));
            EXPECT_EQ(taken ? "2" : "1", lines.at(Name(i)).version);
        }
        m_server.Stop();
    }
}

// A check-in that removes the local copy (-d) or leaves it (-g-), killed once
// the server took some files; then the first file's line names the new
// version, as a get again would write it, or names it over other bytes than
// the copy's (no get wrote that). Only the first is a copy got again, which
// the next listing leaves alone with its line and does not mention; the
// second is finished as the check-in asked, like the files beside it.
TEST_F(CheckinInterruptedTest, ALineNamingTheNewVersionOverOtherBytesIsNoCopyGotAgain) {
    const struct Row {
        const char* what;
        std::vector<std::string> options;
        bool lineHoldsTheBytes;  // the line's CRC-32 is the copy's
    } rows[] = {
        {"leave the local copy (-g-), the line as a get writes it", {"-g-"}, true},
        {"leave the local copy (-g-), the line over other bytes", {"-g-"}, false},
        {"remove the local copy (-d), the line as a get writes it", {"-d"}, true},
        {"remove the local copy (-d), the line over other bytes", {"-d"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ClearWork();
        CheckInAndKill(row.options);
        if (HasFatalFailure()) return;
        const bool remove = row.options[0] == "-d";
        const std::string w = m_work.path();
        struct stat st;
        ASSERT_EQ(0, ::stat(m_work.file(Name(0)).c_str(), &st));
        {
            CMOXClientHiddenFile meta(CZQString::fromUTF8(w.c_str()));
            CVRDateTime when;
            when.SetDateTimeFromSeconds(static_cast<long>(st.st_mtime));
            const CZQString version("2");
            const std::string bytes = row.lineHoldsTheBytes ? Sent(0) : std::string("other bytes\n");
            ASSERT_TRUE(meta.UpdateServerFileInfo(CZQString::fromUTF8(Name(0).c_str()),
                                                  tmoxtest::CrcOf(bytes), when, &version));
        }
        std::string said;
        for (int i = row.lineHoldsTheBytes ? 1 : 0; i < kTaken; ++i)
            said += w + "/" + Name(i) + " was checked in as version 2 by a run that was cut off" +
                    (remove ? ": its local copy is removed, as the check-in asked.\n"
                            : ": the local copy is left as it was sent.\n");
        const tmoxtest::ProgramResult r = Run("ls", {"/", "-pMain", "-bMain"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(0u, r.out.find(said + "Main\n")) << r.out;
        EXPECT_EQ(NotTaken(), JournalledCheckins());
        const auto lines = tmoxtest::ReadMetadataLines(w);
        const std::string first = m_work.file(Name(0));
        if (row.lineHoldsTheBytes) {
            EXPECT_EQ(Sent(0), tmoxtest::TempDir::read(first));
            ASSERT_TRUE(lines.count(Name(0)));
            EXPECT_EQ("2", lines.at(Name(0)).version);
        } else {
            EXPECT_EQ(!remove, tmoxtest::Exists(first));
            if (!remove) {
                EXPECT_EQ(Sent(0), tmoxtest::TempDir::read(first));
            }
            // Removed, its line records the version as the sent bytes;
            // left, it has none.
            EXPECT_EQ(remove, lines.count(Name(0)) == 1);
            if (remove && lines.count(Name(0))) {
                EXPECT_EQ("2", lines.at(Name(0)).version);
                EXPECT_EQ(tmoxtest::CrcOf(Sent(0)), lines.at(Name(0)).crc);
            }
        }
        m_server.Stop();
    }
}

// A check-in whose reply never came whole: the connection cut after the
// reply's head and its first K members' answers, or the returned copies
// could not be written here (a full disk), or the metadata file could not
// be written. The run says so and fails; the members answered and recorded
// are done; every other one waits in the folder's journal, and the next
// listing records each file as the version the server now holds. A second
// check-in then has nothing checked out.
TEST_F(CheckinInterruptedTest, ACheckinWhoseReplyWasCutOrCouldNotBeKeptIsFinishedByTheNextListing) {
    const bool faults = tmoxfault::Built();
    const struct Row {
        const char* what;
        std::string serverFault;
        std::string localFault;  // OP:ERRNO:N, below the working folder
        int recorded;            // files the run itself recorded
        const char* told;        // in its standard error
    } rows[] = {
        {"the reply cut after its head", "drop-bundle-reply=0", "", 0, "The server's reply is missing a file: "},
        {"the reply cut after two members' answers", "drop-bundle-reply=2", "", 2,
         "The server's reply is missing a file: "},
        {"the returned copies cannot be written", "", "write:ENOSPC:0", 0, "Could not place the file "},
        {"the returned copies cannot be placed", "", "place:ENOSPC:0", 0, "Could not place the file "},
        {"the metadata file cannot be made", "", "create:ENOSPC:0", 0, "Cannot update the metadata file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.localFault.empty() && !faults) continue;
        ClearWork();
        Start(row.serverFault.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.serverFault});
        GetAndEdit();
        if (HasFatalFailure()) return;
        const std::vector<std::string> env =
            row.localFault.empty() ? std::vector<std::string>{}
                                   : std::vector<std::string>{"TMOX_TEST_LOCAL_FAULT=" + row.localFault + ":" + m_work.path()};
        tmoxtest::ProgramResult r = tmoxtest::RunProgram(
            tmoxtest::TmoxProgramPath(), Args("checkin", {"/", "-pMain", "-bMain", "-ccsent"}), "", env);
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        EXPECT_NE(std::string::npos, r.err.find(row.told)) << r.err;
        const std::string w = m_work.path();
        std::string said;
        for (int i = row.recorded; i < kFiles; ++i)
            said += w + "/" + Name(i) + " was checked in as version 2 by a run that was cut off: it is recorded so.\n";
        r = Run("ls", {"/", "-pMain", "-bMain"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(0u, r.out.find(said + "Main\n")) << r.out;
        const auto lines = tmoxtest::ReadMetadataLines(w);
        for (int i = 0; i < kFiles; ++i) {
            SCOPED_TRACE(Name(i));
            const size_t at = r.out.find(" " + Name(i) + " ");
            ASSERT_NE(std::string::npos, at) << r.out;
            EXPECT_NE(std::string::npos, r.out.substr(at, r.out.find('\n', at) - at).find(" current ")) << r.out;
            EXPECT_EQ(Sent(i), tmoxtest::TempDir::read(m_work.file(Name(i))));
            ASSERT_TRUE(lines.count(Name(i)));
            EXPECT_EQ("2", lines.at(Name(i)).version);
            EXPECT_TRUE(tmoxtest::IsReadOnly(m_work.file(Name(i))));
        }
        EXPECT_FALSE(tmoxtest::Exists(m_work.file(".MyMOXServerInfo.temps")));
        r = Run("checkin", {"/", "-pMain", "-bMain", "-c-"});
        EXPECT_EQ("", r.out);
        EXPECT_NE(std::string::npos, r.err.find("No files are checked in because files are not checked out.")) << r.err;
    }
}

// A killed check-in whose files the next listing cannot all ask the server
// for (the server fails the second file's get): the listing finishes the
// others, says why the rest is not, fails, and leaves only that file's
// check-in in the journal (not said again); the next listing finishes it.
TEST_F(CheckinInterruptedTest, AListingThatCannotAskForAFileFinishesTheOthersAndSaysSo) {
    CheckInAndKill({}, {"member-error-at=1558:2"});
    if (HasFatalFailure()) return;
    const std::string w = m_work.path();
    const auto said = [&](int i) {
        return w + "/" + Name(i) + " was checked in as version 2 by a run that was cut off: it is recorded so.\n";
    };
    tmoxtest::ProgramResult r = Run("ls", {"/", "-pMain", "-bMain"});
    EXPECT_EQ(1, r.exitCode) << r.err << r.out;
    EXPECT_EQ(0u, r.err.find("ls error: ")) << r.err;
    EXPECT_EQ(0u, r.out.find(said(0) + said(2) + "Main\n")) << r.out;
    const std::string journal = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo.temps"));
    EXPECT_NE(std::string::npos, journal.find(" >" + Name(1) + ";")) << journal;
    EXPECT_EQ(std::string::npos, journal.find(" >" + Name(0) + ";")) << journal;
    EXPECT_EQ(std::string::npos, journal.find(" >" + Name(2) + ";")) << journal;
    r = Run("ls", {"/", "-pMain", "-bMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(0u, r.out.find(said(1) + "Main\n")) << r.out;
    EXPECT_EQ(NotTaken(), JournalledCheckins());
    const auto lines = tmoxtest::ReadMetadataLines(w);
    for (int i = 0; i < kTaken; ++i) {
        SCOPED_TRACE(Name(i));
        ASSERT_TRUE(lines.count(Name(i)));
        EXPECT_EQ("2", lines.at(Name(i)).version);
        EXPECT_TRUE(tmoxtest::IsReadOnly(m_work.file(Name(i))));
    }
}

// A check-in or an add whose returned copies could not be written (a full
// disk), then listings while the disk stays full: each lists the files as
// the journal says they are (current, the version the server took) though
// it can write neither their lines nor the server's copies, and leaves the
// journal for a run that can; the first listing once there is room records
// them, and the journal goes.
TEST_F(CheckinInterruptedTest, AListingOnAFullDiskTellsWhatTheJournalSays) {
    if (!tmoxfault::Built()) GTEST_SKIP() << "no local fault switch in this build";
    const std::string full = "TMOX_TEST_LOCAL_FAULT=write:ENOSPC:0:";
    for (const bool add : {false, true}) {
        SCOPED_TRACE(add ? "an add" : "a check-in");
        ClearWork();
        Start({});
        const std::string w = m_work.path();
        std::vector<std::string> names;
        if (add) {
            ASSERT_EQ(0, Run("get", {"/", "-pMain", "-bMain"}).exitCode);
            for (int i = 0; i < 3; ++i) {
                names.push_back("new" + std::to_string(i) + ".txt");
                m_work.write(names.back(), Sent(i));
            }
        } else {
            GetAndEdit();
            if (HasFatalFailure()) return;
            for (int i = 0; i < kFiles; ++i) names.push_back(Name(i));
        }
        std::vector<std::string> items = add ? std::vector<std::string>{} : std::vector<std::string>{"/"};
        for (const std::string& name : names)
            if (add) items.push_back(m_work.file(name));
        items.insert(items.end(), {"-pMain", "-bMain", "-c-"});
        tmoxtest::ProgramResult r =
            tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args(add ? "add" : "checkin", items), "", {full + w});
        ASSERT_EQ(1, r.exitCode) << r.err << r.out;
        const std::string journal = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo.temps"));
        ASSERT_NE("", journal);
        const std::string version = add ? "1" : "2";
        for (int pass = 0; pass < 3; ++pass) {
            SCOPED_TRACE(pass < 2 ? "the disk full" : "room made");
            r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args("ls", {"/", "-pMain", "-bMain"}), "",
                                     pass < 2 ? std::vector<std::string>{full + w} : std::vector<std::string>{});
            EXPECT_EQ(0, r.exitCode) << r.err << r.out;
            EXPECT_EQ("", r.err);
            for (const std::string& name : names) {
                const size_t at = r.out.find(" " + name + " ");
                ASSERT_NE(std::string::npos, at) << r.out;
                EXPECT_NE(std::string::npos, r.out.substr(at, r.out.find('\n', at) - at).find(" current "))
                    << r.out;
            }
            if (pass < 2) {
                EXPECT_EQ(journal, tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo.temps")));
                continue;
            }
            EXPECT_FALSE(tmoxtest::Exists(m_work.file(".MyMOXServerInfo.temps")));
            const auto lines = tmoxtest::ReadMetadataLines(w);
            for (int i = 0; i < static_cast<int>(names.size()); ++i) {
                SCOPED_TRACE(names[i]);
                ASSERT_TRUE(lines.count(names[i]));
                EXPECT_EQ(version, lines.at(names[i]).version);
                EXPECT_EQ(tmoxtest::CrcOf(Sent(i)), lines.at(names[i]).crc);
                EXPECT_TRUE(tmoxtest::IsReadOnly(m_work.file(names[i])));
            }
        }
        m_server.Stop();
    }
}

// A folder whose journal cannot take the check-ins' intents (no room for
// them) has nothing sent: the server would hold versions that no record of
// the folder could settle. The run says so and fails; the files stay
// checked out as the user left them, and the check-in goes through once
// there is room.
TEST_F(CheckinInterruptedTest, ACheckinWhoseIntentsFindNoRoomSendsNothing) {
    Start({});
    GetAndEdit();
    if (HasFatalFailure()) return;
    const std::string w = m_work.path();
    const std::string meta = tmoxtest::TempDir::read(w + "/.MyMOXServerInfo");
    tmoxtest::ProgramResult r;
    {
        // Less than one line of the journal.
        tmoxtest::FileSizeLimit limit(16);
        r = Run("checkin", {"/", "-pMain", "-bMain", "-ccsent"});
    }
    EXPECT_EQ(1, r.exitCode) << r.err << r.out;
    EXPECT_EQ("check in error: Cannot record the check-ins in " + w +
                  " (File too large). Its files are not checked in.\n\n",
              r.err);
    EXPECT_EQ(meta, tmoxtest::TempDir::read(w + "/.MyMOXServerInfo"));
    EXPECT_FALSE(tmoxtest::Exists(m_work.file(".MyMOXServerInfo.temps")));
    r = Run("ls", {"/", "-pMain", "-bMain"});
    for (int i = 0; i < kFiles; ++i) {
        SCOPED_TRACE(Name(i));
        EXPECT_EQ(Sent(i), tmoxtest::TempDir::read(m_work.file(Name(i))));
        const size_t at = r.out.find(" " + Name(i) + " ");
        ASSERT_NE(std::string::npos, at) << r.out;
        EXPECT_EQ(0, r.out.compare(r.out.find('\n', at) + 1, 15, "   -checked out")) << r.out;
    }
    r = Run("checkin", {"/", "-pMain", "-bMain", "-ccsent"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    const auto lines = tmoxtest::ReadMetadataLines(w);
    for (int i = 0; i < kFiles; ++i) EXPECT_EQ("2", lines.at(Name(i)).version) << Name(i);
}

// A killed check-in's lines as an earlier client wrote them (the process's
// number alone), whose number a process that started after the journal was
// written now has, beside another killed run's line: the first command in
// the folder settles that run and rewrites the journal, and the check-ins
// are still a gone run's, finished by the listing that follows, not taken
// for a run that goes on while that process runs.
TEST_F(CheckinInterruptedTest, AnEarlierClientsKilledCheckinIsFinishedThoughItsNumberWasGivenOutAgain) {
    CheckInAndKill();
    if (HasFatalFailure()) return;
    const pid_t other = ::fork();
    if (other == 0) {
        ::pause();
        _exit(0);
    }
    ASSERT_GT(other, 0);
    struct Ended {
        pid_t pid;
        ~Ended() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } ended{other};
    const std::string journal = m_work.file(".MyMOXServerInfo.temps");
    std::string lines, text = tmoxtest::TempDir::read(journal);
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.find(" >") != std::string::npos)
            lines += std::to_string(other) + line.substr(line.find(' ')) + "\n";
    }
    ASSERT_NE("", lines) << text;
    lines += std::to_string(tmoxtest::GonePid()) + " .f9.txt.ZQtKilled000001\n";
    m_work.write(".MyMOXServerInfo.temps", lines);
    ::chmod(journal.c_str(), 0600);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {946684800, 0}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, journal.c_str(), times, 0));
    const tmoxtest::ScopedCwd inWork(m_work.path());
    ASSERT_TRUE(inWork.ok());
    tmoxtest::ProgramResult r = Run("ls", {"/", "-pMain", "-bMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    std::string said;
    for (int i = 0; i < kTaken; ++i)
        said += m_work.file(Name(i)) + " was checked in as version 2 by a run that was cut off: it is recorded so.\n";
    EXPECT_EQ(0u, r.out.find(said + "Main\n")) << r.out;
    EXPECT_EQ(NotTaken(), JournalledCheckins()) << tmoxtest::TempDir::read(journal);
    const auto recorded = tmoxtest::ReadMetadataLines(m_work.path());
    for (int i = 0; i < kTaken; ++i) EXPECT_EQ("2", recorded.at(Name(i)).version) << Name(i);
}


// How many check-ins (1577) the server's record shows it has read.
size_t CheckinsRead(const std::string& record) {
    const std::string text = "\n" + tmoxtest::TempDir::read(record);
    size_t count = 0;
    for (size_t at = text.find("\n1577 "); at != std::string::npos; at = text.find("\n1577 ", at + 1)) ++count;
    return count;
}

// A check-in killed once the server has read its bundle, which the server
// carries out only after the next command in the folder has looked at its
// files (still checked out, still at version 1): the next check-in's own
// bundle of them then reaches a server that holds the killed run's bytes
// as version 2 and refuses it as made on version 1. The killed check-in is
// finished all the same, by that check-in or by a listing first: a file
// that holds the bytes the server took is recorded as version 2, left
// read-only and reported checked in, never refused; one the user changed
// after the kill keeps the user's bytes, its mode and its old line (and is
// refused: the server's version 2 is not what the user has). Nothing is
// left in the journal.
TEST_F(CheckinInterruptedTest, ACheckinTheServerCarriesOutAfterTheNextCommandLookedIsFinished) {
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
        if (!locals[i].changed) return Sent(i);
        // The same size and time as sent: only the bytes tell.
        return locals[i].touched ? Again(i) : "SENT " + std::to_string(i) + "\n";
    };
    const struct Row {
        const char* what;
        bool listFirst;
    } rows[] = {{"the check-in again", false}, {"a listing, then the check-in again", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ClearWork();
        tmoxtest::TempDir signals;
        const std::string gate = signals.file("gate"), record = signals.file("requests");
        Start({"carry-gate=1577:" + gate, "record=" + record});
        GetAndEdit();
        if (HasFatalFailure()) return;
        const pid_t killed = Spawn("checkin", {"/", "-pMain", "-bMain", "-ccsent"});
        // Killed once the server has read its bundle (it waits at the gate).
        const bool read = tmoxtest::Within([&] { return CheckinsRead(record) >= kFiles; });
        ::kill(killed, SIGKILL);
        ::waitpid(killed, nullptr, 0);
        ASSERT_TRUE(read) << "the server did not read the check-in";
        for (int i = 0; i < kFiles; ++i) {
            const std::string path = m_work.file(Name(i));
            if (locals[i].changed) m_work.write(Name(i), bytesOf(i));
            if (locals[i].touched) {
                ASSERT_EQ(0, ::utime(path.c_str(), nullptr));
            }
            if (locals[i].readOnly) ::chmod(path.c_str(), 0444);
        }
        // Lets the killed run's bundle be carried out, and waits till it is.
        const auto carryOut = [&] {
            signals.write("gate", "");
            return tmoxtest::Within([&] { return !tmoxtest::Exists(gate); });
        };
        const std::string w = m_work.path();
        tmoxtest::ProgramResult second;
        if (row.listFirst) {
            const tmoxtest::ProgramResult listed = Run("ls", {"/", "-pMain", "-bMain"});
            EXPECT_EQ(0, listed.exitCode) << listed.err;
            EXPECT_EQ(0u, listed.out.find("Main\n")) << listed.out;
            ASSERT_TRUE(carryOut());
            second = Run("checkin", {"/", "-pMain", "-bMain", "-ccagain"});
        } else {
            std::atomic<bool> ended{false};
            std::thread again([&] {
                second = Run("checkin", {"/", "-pMain", "-bMain", "-ccagain"});
                ended = true;
            });
            // Its bundle read too (its listing came first), the killed one
            // goes, then its own.
            const bool sent = tmoxtest::Within([&] { return CheckinsRead(record) >= 2 * kFiles || ended; });
            const bool carried = carryOut();
            if (!ended) signals.write("gate", "");
            again.join();
            ASSERT_TRUE(sent && carried) << "the second check-in's bundle did not reach the gate";
        }
        // Each file, said once: checked in by the run that was cut off.
        std::string said;
        for (int i = 0; i < kFiles; ++i)
            said += w + "/" + Name(i) + " was checked in as version 2 by a run that was cut off" +
                    (locals[i].changed ? ", but the local file differs from that version: it is left as it is.\n"
                                       : ": it is recorded so.\n");
        if (row.listFirst) {
            EXPECT_EQ(said, second.out);
            EXPECT_NE(std::string::npos,
                      second.err.find("No files are checked in because files are not checked out."))
                << second.err;
        } else {
            // The unchanged ones are checked in (as version 2), the others
            // refused as the server said.
            std::string out = "check in to Main:\n" + said;
            for (int i = 0; i < kFiles; ++i)
                out += "  " + w + "/" + Name(i) + (locals[i].changed ? "\n" : " (version 2)\n");
            EXPECT_EQ(out, second.out);
            EXPECT_EQ(1, second.exitCode) << second.err;
            for (int i = 0; i < kFiles; ++i)
                EXPECT_EQ(locals[i].changed,
                          tmoxtest::Has(second.err, "The changes to Main/" + Name(i) +
                                              " were made on version 1, not on the latest version 2."))
                    << Name(i) << ": " << second.err;
        }
        const tmoxtest::ProgramResult listed = Run("ls", {"/", "-pMain", "-bMain"});
        EXPECT_EQ(0, listed.exitCode) << listed.err;
        EXPECT_EQ(0u, listed.out.find("Main\n")) << listed.out;
        const auto lines = tmoxtest::ReadMetadataLines(w);
        for (int i = 0; i < kFiles; ++i) {
            SCOPED_TRACE(Name(i) + std::string(" ") + locals[i].what);
            const std::string path = m_work.file(Name(i));
            // The user's bytes, always.
            EXPECT_EQ(bytesOf(i), tmoxtest::TempDir::read(path));
            ASSERT_TRUE(lines.count(Name(i)));
            if (locals[i].changed) {
                // Not the version the server took: left as the user has it.
                EXPECT_EQ("1", lines.at(Name(i)).version);
                EXPECT_EQ(locals[i].readOnly, tmoxtest::IsReadOnly(path));
                continue;
            }
            EXPECT_EQ("2", lines.at(Name(i)).version);
            EXPECT_EQ(tmoxtest::CrcOf(Sent(i)), lines.at(Name(i)).crc);
            EXPECT_TRUE(tmoxtest::IsReadOnly(path));
            const size_t at = listed.out.find(" " + Name(i) + " ");
            ASSERT_NE(std::string::npos, at) << listed.out;
            EXPECT_TRUE(tmoxtest::Has(listed.out.substr(at, listed.out.find('\n', at) - at), " current ")) << listed.out;
        }
        EXPECT_FALSE(tmoxtest::Exists(m_work.file(".MyMOXServerInfo.temps")))
            << tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo.temps"));
        m_server.Stop();
    }
}

}  // namespace
