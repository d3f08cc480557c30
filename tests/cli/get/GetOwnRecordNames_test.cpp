// A listing that holds a name the client keeps for its own records in a
// working folder (the metadata file's, the journal's of its temporaries) has
// that entry refused alone, with every other file placed; and whatever file
// of the journal's name is in the folder, a get removes only what this client
// made: the user's files (unversioned, or versioned in every state, checked
// out among them) survive.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/FileStates.h"
#include "support/MetadataLines.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

const char kJournal[] = ".MyMOXServerInfo.temps";
const char kNotAJournal[] =
    " is not this client's record of its temporary files: it is left as it is, and no file in its folder that "
    "needs a temporary name is placed until it is moved away.";

std::string Name(int i) { return "f" + std::to_string(i) + ".txt"; }
std::string Body(int version, int i) { return "version " + std::to_string(version) + " of " + Name(i) + "\n"; }

// A versioned file's state before the second get is its number's.
const tmoxtest::FileState* const kStates = tmoxtest::kFileStates;
constexpr int kFiles = tmoxtest::kFileStateCount;

class GetOwnRecordNamesTest : public ::testing::Test {
protected:
    // Version 1 of the files, or version 2 with the hostile names beside.
    void Start(int version, const std::vector<std::string>& extra = {}) {
        m_server.Stop();
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7",
                                         "--line", "workdir ann Main Main " + m_work.path()};
        for (int v = 1; v <= version; ++v)
            for (int i = 0; i < kFiles; ++i) {
                args.push_back("--line");
                const std::string body = Body(v, i);
                args.push_back("file Main/" + Name(i) + " text " + std::to_string(v) + " " + std::to_string(1000 * v) +
                               " " + body.substr(0, body.size() - 1) + "\\n");
            }
        for (const std::string& line : extra) {
            args.push_back("--line");
            args.push_back(line);
        }
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    tmoxtest::ProgramResult Run(const std::string& command, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {command, "/", "-pMain", "-bMain", "-wskip",
                                         "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"};
        args.insert(args.end(), more.begin(), more.end());
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    void Clear() {
        for (const std::string& name : tmoxtest::Names(m_work.path())) {
            ::chmod(m_work.file(name).c_str(), 0644);
            ::unlink(m_work.file(name).c_str());
        }
    }
    // Each file in its state (checked out first where it is to be);
    // returns what each holds.
    std::vector<std::string> PutInStates() {
        for (int i = 0; i < kFiles; ++i) {
            if (!kStates[i].checkedOut) continue;
            const auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                                {"checkout", Name(i), "-pMain", "-bMain", "-c-", "-q",
                                                 "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"});
            EXPECT_EQ(0, r.exitCode) << Name(i) << "\n" << r.err;
        }
        std::vector<std::string> bytes;
        for (int i = 0; i < kFiles; ++i) {
            const std::string path = m_work.file(Name(i));
            ::chmod(path.c_str(), 0644);
            if (kStates[i].edited) {
                m_work.write(Name(i), "the user's own edit of " + Name(i) + "\n");
                const struct timespec old[2] = {{1500000000, 0}, {1500000000, 0}};
                ::utimensat(AT_FDCWD, path.c_str(), old, 0);
            }
            ::chmod(path.c_str(), kStates[i].writable ? 0644 : 0444);
            bytes.push_back(tmoxtest::TempDir::read(path));
        }
        return bytes;
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

// The names refused, in either case, where they stand among good files.
TEST_F(GetOwnRecordNamesTest, TheClientsOwnRecordNamesAreRefusedAloneAndTheRestIsPlaced) {
    for (const std::string name : {".MyMOXServerInfo.temps", ".mymoxserverinfo.TEMPS", ".MyMOXServerInfo"}) {
        SCOPED_TRACE(name);
        Clear();
        Start(1, {"rawfile Main " + name + " text 1 1000 " + std::to_string(tmoxtest::GonePid()) + " f0.txt\\n"});
        auto r = Run("get");
        EXPECT_EQ(1, r.exitCode) << r.err;
        EXPECT_EQ("get error: Refused unsafe file name from the server: " + name + "\n\n", r.err);
        std::string out = "get from Main:\n";
        for (int i = 0; i < kFiles; ++i) out += "  " + m_work.file(Name(i)) + "\n";
        EXPECT_EQ(out, r.out);
        for (int i = 0; i < kFiles; ++i) EXPECT_EQ(Body(1, i), tmoxtest::TempDir::read(m_work.file(Name(i))));
        std::vector<std::string> names = {".MyMOXServerInfo"};
        for (int i = 0; i < kFiles; ++i) names.push_back(Name(i));
        EXPECT_EQ(names, tmoxtest::Names(m_work.path()));
        // And again, with nothing else to do: still refused, nothing lost.
        r = Run("get");
        EXPECT_EQ(1, r.exitCode) << r.err;
        EXPECT_EQ("get error: Refused unsafe file name from the server: " + name + "\n\n", r.err);
        for (int i = 0; i < kFiles; ++i) EXPECT_EQ(Body(1, i), tmoxtest::TempDir::read(m_work.file(Name(i))));
    }
}

// A file of the journal's name already in the folder (the user's own, one an
// earlier client placed from the repository, one that names the user's
// files, a killed run's own journal) while the listing holds the name again
// and a newer version of every file: only a killed run's temporary goes; a
// file that is no journal is left byte for byte and named, and while it is
// there no file that would replace another is placed (said for each).
TEST_F(GetOwnRecordNamesTest, WhateverFileHasTheJournalsNameTheUsersFilesSurvive) {
    const long gone = tmoxtest::GonePid();
    const std::string g = std::to_string(gone) + " ";
    std::string namesUsersFiles;
    for (const std::string& name : {std::string("notes.txt"), Name(0), Name(1), Name(2), Name(3), Name(4)})
        namesUsersFiles += g + name + "\n";
    const struct Row {
        const char* what;
        std::string bytes;  // empty: no such file
        mode_t mode;
        bool journal;  // a journal of this client's
    } rows[] = {
        {"no file of that name", "", 0, false},
        {"the user's own notes", "my notes on f0.txt\n", 0644, false},
        {"a read-only copy an earlier get placed, naming the user's files", namesUsersFiles, 0444, false},
        {"a journal naming the user's files", namesUsersFiles, 0600, false},
        {"a killed run's journal naming its temporary", g + ".f1.txt.ZQtKilled000001\n", 0600, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Clear();
        Start(1);
        auto r = Run("get");
        ASSERT_EQ(0, r.exitCode) << r.err;
        // The next get places its files in a later second than the lines
        // record (then no line goes before the files are placed).
        const time_t got = ::time(nullptr);
        while (::time(nullptr) <= got) ::usleep(20000);
        const std::vector<std::string> before = PutInStates();
        m_work.write("notes.txt", "the user's notes\n");
        const std::string journal = m_work.file(kJournal);
        if (!row.bytes.empty()) {
            m_work.write(kJournal, row.bytes);
            ::chmod(journal.c_str(), row.mode);
        }
        if (row.journal) m_work.write(".f1.txt.ZQtKilled000001", "half a file");
        Start(2, {"rawfile Main .MyMOXServerInfo.temps text 1 1000 " + namesUsersFiles.substr(0, g.size() + 9) +
                      "\\n"});
        r = Run("get");
        const bool foreign = !row.bytes.empty() && !row.journal;
        EXPECT_EQ(1, r.exitCode) << r.err;
        std::string err;
        if (foreign) err += "warning: The file " + journal + kNotAJournal + "\n";
        err += "get error: Refused unsafe file name from the server: .MyMOXServerInfo.temps\n\n";
        // The file in the way is named once, with what to do; the file it
        // keeps waiting keeps its plain line.
        EXPECT_EQ(err, r.err);
        if (foreign) {
            EXPECT_NE(std::string::npos, r.out.find("  " + m_work.file(Name(0)) + "\n")) << r.out;
        }
        EXPECT_EQ(std::string::npos, r.out.find("[skipped]")) << r.out;
        // The file as got is replaced unless a file that is no journal
        // stands in the way; every other one is the user's and kept.
        const std::string f0 = tmoxtest::TempDir::read(m_work.file(Name(0)));
        EXPECT_EQ(foreign ? Body(1, 0) : Body(2, 0), f0);
        for (int i = 1; i < kFiles; ++i)
            EXPECT_EQ(before[i], tmoxtest::TempDir::read(m_work.file(Name(i)))) << Name(i) << " " << kStates[i].what;
        EXPECT_EQ("the user's notes\n", tmoxtest::TempDir::read(m_work.file("notes.txt")));
        if (foreign) {
            EXPECT_EQ(row.bytes, tmoxtest::TempDir::read(journal));
            struct stat st;
            ASSERT_EQ(0, ::stat(journal.c_str(), &st));
            EXPECT_EQ(row.mode, st.st_mode & 07777);
        } else {
            EXPECT_FALSE(tmoxtest::Exists(journal));
        }
        EXPECT_FALSE(tmoxtest::Exists(m_work.file(".f1.txt.ZQtKilled000001")));
        // The lines stay true: the file got records its version.
        const auto lines = tmoxtest::ReadMetadataLines(m_work.path());
        ASSERT_TRUE(lines.count(Name(0)));
        EXPECT_EQ(foreign ? "1" : "2", lines.at(Name(0)).version);
        EXPECT_EQ(tmoxtest::CrcOf(f0), lines.at(Name(0)).crc);
        ::chmod(journal.c_str(), 0644);
    }
}

// The same file of the user's in the way of a get that takes the server's
// times (-tmodify), whose files' lines give way before any is placed: that
// rewrite needs the journal, so the folder's files all wait, each with its
// line, the first among them; the warning says why.
TEST_F(GetOwnRecordNamesTest, UnderTheServersTimesEveryFileKeptWaitingIsListed) {
    Start(1);
    ASSERT_EQ(0, Run("get").exitCode);
    const std::string journal = m_work.file(kJournal);
    m_work.write(kJournal, "my notes on f0.txt\n");
    Start(2);
    const auto r = Run("get", {"-tmodify"});
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("warning: The file " + journal + kNotAJournal)) << r.err;
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_EQ(Body(1, i), tmoxtest::TempDir::read(m_work.file(Name(i)))) << Name(i);
        EXPECT_NE(std::string::npos, r.out.find("  " + m_work.file(Name(i)) + "\n"))
            << Name(i) << "\n" << r.out;
    }
    EXPECT_EQ("my notes on f0.txt\n", tmoxtest::TempDir::read(journal));
}

}  // namespace
