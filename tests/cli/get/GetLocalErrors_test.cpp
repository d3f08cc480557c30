// A get whose local writes fail (a user's quota runs out, a file may not take
// its name, a folder closed to the user) in a working directory that holds a
// newer version's worth of files, one of them the user's own copy: the copy
// stays as the user left it, every file received before the failure is
// placed whole, the message names the local cause, standard output lists
// exactly the files placed, and a rerun finishes the job on true metadata.
// The quota and refusals this machine cannot make on demand come through the
// client's fault switch (TMOX_TEST_LOCAL_FAULT); the closed folder is real,
// the client run as another user where the tests run as root.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/LocalFault.h"
#include "support/DevServer.h"
#include "support/MetadataLines.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

constexpr int kFiles = 12;
constexpr uid_t kOtherUser = 65534;  // nobody
const char kSetpriv[] = "/usr/bin/setpriv";

std::string Name(int i) { return "f" + std::to_string(i) + ".txt"; }
// Each version's bytes: 8,000 of them, told apart by version and file.
std::string Bytes(int version, int i) {
    std::string line = "v" + std::to_string(version) + " " + Name(i) + " ";
    std::string bytes;
    while (bytes.size() + line.size() < 8000) bytes += line;
    bytes.resize(7999, '.');
    return bytes + "\n";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // The blank line after the last message is the run's end, no message.
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

using tmoxtest::Has;

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

mode_t ModeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Gives a folder and everything in it to who.
void Chown(const std::string& folder, uid_t who) {
    ASSERT_EQ(0, ::chown(folder.c_str(), who, who)) << folder;
    for (const std::string& name : tmoxtest::Names(folder)) {
        const std::string path = folder + "/" + name;
        struct stat st;
        ASSERT_EQ(0, ::lstat(path.c_str(), &st)) << path;
        if (S_ISDIR(st.st_mode)) Chown(path, who);
        else ASSERT_EQ(0, ::lchown(path.c_str(), who, who)) << path;
    }
}

// The user's copy of f3.txt, as left before the get (got as version 1).
struct UserCopy {
    const char* what;
    bool edited;
    bool writable;
};
const UserCopy kCopies[] = {
    {"unedited, read-only", false, false},
    {"unedited, writable", false, true},
    {"edited, writable", true, true},
    {"edited, made read-only again", true, false},
};

// What fails on this side. Contents are received into temporaries for a
// bundle at a time, then placed, the metadata rewritten before and after.
struct LocalError {
    const char* what;
    const char* fault;     // OP:ERRNO:N, below the working directory; null: the closed folder
    const char* message;   // the error line's start, before the working directory's path
    const char* cause;     // the system's words for the error
    bool someArePlaced;    // files received before the failure are placed
    // The start the line may have instead, where what fails first depends on
    // whether the lines were recorded in the second of the placing.
    const char* otherMessage = nullptr;
    // Set: the line may start so only where the earlier get's lines record
    // two seconds (its placing ran into a new one).
    bool otherAcrossSeconds = false;
};
const char kWriteFailed[] = "Could not write local file: ";
const char kRenameFailed[] = "Could not rename local file: ";
const char kMetadataFailed[] = "Cannot update the metadata file of the working directory in ";
const LocalError kErrors[] = {
    {"the quota leaves room for two files' contents", "write:EDQUOT:21000", kWriteFailed, "Disk quota exceeded",
     true},
    {"the quota is used up before the first file", "write:EDQUOT:0", kWriteFailed, "Disk quota exceeded", false},
    // The disk fills as the quota does: the metadata and its journal find
    // no room either, and the next command there settles what was placed.
    {"the disk fills after two files' contents", "write:ENOSPC:21000", kWriteFailed, "No space left on device",
     true},
    // The metadata file's rename counts as a placing too. Where the earlier
    // get placed its first files in one second and the rest in the next, and
    // this one places in that next second, the rewrite before placing comes
    // after the files whose lines record the earlier second: it is the
    // placing refused, and the new lines' rewrite after it.
    {"a file may not take its name after three (EDQUOT)", "place:EDQUOT:3", kRenameFailed, "Disk quota exceeded",
     true, kMetadataFailed, true},
    {"a file may not take its name after two (EACCES)", "place:EACCES:2", kRenameFailed, "Permission denied", true,
     kMetadataFailed, true},
    // Temporaries go elsewhere, but the metadata file cannot be rewritten.
    {"no new file may be made in the folder", "create:EACCES:0", kMetadataFailed, "Permission denied", false},
    // After the files' temporaries, the metadata rewrite: the one of the new
    // lines, or the one before placing where lines record the placing's second.
    {"the quota on new files runs out at the first metadata rewrite", "create:EDQUOT:12", kMetadataFailed,
     "Disk quota exceeded", false},
    // Lines recorded in the placing's second go before any file is placed,
    // and their rewrite is refused; older ones stay, and the first placing is.
    {"the folder is closed to the user", nullptr, kMetadataFailed, "Permission denied", false, kRenameFailed},
};

class GetLocalErrorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::chmod(m_work.path().c_str(), 0755);
        ::chmod(m_home.path().c_str(), 0755);
        std::vector<std::string> older = {"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                          "workdir ann Main Main " + m_work.path()};
        for (int i = 0; i < kFiles; ++i) {
            older.push_back("--line");
            older.push_back("file Main/" + Name(i) + " text 1 1000 " + Bytes(1, i));
        }
        std::vector<std::string> newer = older;
        for (int i = 0; i < kFiles; ++i) {
            newer.push_back("--line");
            newer.push_back("file Main/" + Name(i) + " text 2 2000 " + Bytes(2, i));
        }
        ASSERT_TRUE(m_older.Start(older)) << m_older.error();
        ASSERT_TRUE(m_newer.Start(newer)) << m_newer.error();
    }
    std::vector<std::string> GetArgs(const tmoxtest::DevServer& server) const {
        return {"get", "/", "-pMain", "-bMain", "-wskip", "-z127.0.0.1:" + std::to_string(server.port()),
                "-yann:pw"};
    }
    tmoxtest::ProgramResult Get(const tmoxtest::DevServer& server, const std::vector<std::string>& env = {}) {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), GetArgs(server), "", env);
    }
    // The get as another user, where this process may be one.
    tmoxtest::ProgramResult GetAsOtherUser(const tmoxtest::DevServer& server) {
        if (::geteuid() != 0) return Get(server);
        std::vector<std::string> args = {"--reuid=" + std::to_string(kOtherUser),
                                         "--regid=" + std::to_string(kOtherUser), "--clear-groups",
                                         tmoxtest::TmoxProgramPath()};
        const std::vector<std::string> get = GetArgs(server);
        args.insert(args.end(), get.begin(), get.end());
        return tmoxtest::RunProgram(kSetpriv, args);
    }
    // The working directory holds version 1 of every file, recorded.
    // times: the get's -t option (none: its default).
    void StartWithVersionOne(const char* times = nullptr) {
        for (const std::string& name : tmoxtest::Names(m_work.path())) {
            const std::string path = m_work.file(name);
            ::chmod(path.c_str(), 0644);
            ::unlink(path.c_str());
        }
        std::vector<std::string> args = GetArgs(m_older);
        if (times) args.push_back(times);
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        ASSERT_EQ(0, r.exitCode) << r.err;
        for (int i = 0; i < kFiles; ++i) ASSERT_EQ(Bytes(1, i), tmoxtest::TempDir::read(m_work.file(Name(i))));
    }
    // The user's copy, returning its bytes.
    std::string Prepare(const UserCopy& copy) {
        const std::string path = m_work.file(Name(3));
        ::chmod(path.c_str(), 0644);
        if (copy.edited) {
            m_work.write(Name(3), "the user's own words\n");
            const struct timespec old[2] = {{1500000000, 0}, {1500000000, 0}};
            ::utimensat(AT_FDCWD, path.c_str(), old, 0);
        }
        ::chmod(path.c_str(), copy.writable ? 0644 : 0444);
        return tmoxtest::TempDir::read(path);
    }

    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_older;
    tmoxtest::DevServer m_newer;
};

TEST_F(GetLocalErrorsTest, TheUsersCopySurvivesEveryGoodFileIsPlacedAndOnlyPlacedFilesAreListed) {
    if (!tmoxfault::Built()) GTEST_SKIP() << "this build has no switch for local file errors";
    const bool canSwitchUser = ::geteuid() != 0 || ::access(kSetpriv, X_OK) == 0;
    for (const LocalError& error : kErrors) {
        if (!error.fault && !canSwitchUser) continue;
        for (const UserCopy& copy : kCopies) {
            SCOPED_TRACE(std::string(error.what) + "; the user's copy " + copy.what);
            StartWithVersionOne();
            std::set<int64_t> recorded;  // the seconds the earlier get's lines record
            for (const auto& line : tmoxtest::ReadMetadataLines(m_work.path())) recorded.insert(line.second.seconds);
            const std::string mine = m_work.file(Name(3));
            const std::string before = Prepare(copy);
            const mode_t modeBefore = ModeOf(mine);
            const bool kept = copy.edited || copy.writable;  // -wskip keeps it

            tmoxtest::ProgramResult r;
            if (!error.fault) {
                Chown(m_work.path(), kOtherUser);
                Chown(m_home.path(), kOtherUser);
                ::chmod(m_work.path().c_str(), 0555);
                r = GetAsOtherUser(m_newer);
                ::chmod(m_work.path().c_str(), 0755);
                Chown(m_work.path(), 0);
                Chown(m_home.path(), 0);
            } else {
                r = Get(m_newer, {"TMOX_TEST_LOCAL_FAULT=" + std::string(error.fault) + ":" + m_work.path()});
            }

            // The message: once, the local cause with the file; the server not blamed.
            const std::vector<std::string> errors = Lines(r.err);
            EXPECT_EQ(1, r.exitCode) << r.err;
            ASSERT_FALSE(errors.empty());
            const bool other = error.otherMessage && (!error.otherAcrossSeconds || recorded.size() > 1) &&
                               errors[0].find(std::string("get error: ") + error.otherMessage + m_work.path()) == 0;
            EXPECT_TRUE(other || errors[0].find(std::string("get error: ") + error.message + m_work.path()) == 0)
                << r.err;
            EXPECT_NE(std::string::npos, errors[0].find(std::string(" (") + error.cause + ")")) << r.err;
            // Files placed before it whose lines could not be written either say so, with the cause.
            EXPECT_LE(errors.size(), 2u) << r.err;
            if (errors.size() == 2) {
                EXPECT_EQ(std::string("get error: ") + kMetadataFailed + m_work.path() + " (" + error.cause + ").",
                          errors[1]);
            }
            EXPECT_EQ(std::string::npos, r.err.find("closed by the Tavrin MOX server")) << r.err;

            // Each file line names a file placed whole; the kept copy keeps its
            // plain line.
            std::map<std::string, std::string> listed;  // name -> what the line says after it
            for (const std::string& line : Lines(r.out)) {
                if (line.compare(0, 2, "  ") != 0) continue;
                const std::string rest = line.substr(2);
                ASSERT_EQ(0u, rest.find(m_work.path() + "/")) << line;
                const std::string entry = rest.substr(m_work.path().size() + 1);
                const size_t tag = entry.find(" - ");
                listed[entry.substr(0, tag)] = tag == std::string::npos ? "" : entry.substr(tag + 3);
            }
            size_t placed = 0;
            for (int i = 0; i < kFiles; ++i) {
                const std::string name = Name(i);
                const std::string now = tmoxtest::TempDir::read(m_work.file(name));
                const auto line = listed.find(name);
                if (i == 3 && kept) {
                    EXPECT_EQ(before, now) << "the user's copy changed";
                    EXPECT_EQ(modeBefore, ModeOf(mine));
                    if (line != listed.end()) {
                        EXPECT_EQ("", line->second);
                    }
                    continue;
                }
                if (line != listed.end() && line->second.empty()) {
                    EXPECT_EQ(Bytes(2, i), now) << name << " is listed but not placed";
                    ++placed;
                } else {
                    EXPECT_EQ(Bytes(1, i), now) << name << " is not listed, yet not as it was";
                }
            }
            if (error.someArePlaced) {
                EXPECT_GT(placed, 0u) << r.out;
            }
            // Nothing of the run's own is left beside the files, but the
            // lines it meant to write, where the metadata file could not be
            // written: the next command in the folder writes them.
            bool metadataFailed = false;
            for (const std::string& line : errors) metadataFailed |= line.find(kMetadataFailed) != std::string::npos;
            const std::string journal = m_work.file(".MyMOXServerInfo.temps");
            for (const std::string& name : tmoxtest::Names(m_work.path())) {
                bool known = name == ".MyMOXServerInfo" || (metadataFailed && name == ".MyMOXServerInfo.temps");
                for (int i = 0; i < kFiles && !known; ++i) known = name == Name(i);
                EXPECT_TRUE(known) << "left behind: " << name;
            }
            // Whatever command comes next in the folder (here a listing)
            // leaves every line true: a placed file's names its version, an
            // old one's still the old version, or none (the next get
            // compares or replaces it).
            auto listing = tmoxtest::RunProgram(
                tmoxtest::TmoxProgramPath(),
                {"ls", "/", "-pMain", "-bMain", "-z127.0.0.1:" + std::to_string(m_newer.port()), "-yann:pw"});
            EXPECT_EQ(0, listing.exitCode) << listing.err;
            EXPECT_FALSE(tmoxtest::Exists(journal)) << "the listing cleared what the run left";
            const auto lines = tmoxtest::ReadMetadataLines(m_work.path());
            for (int i = 0; i < kFiles; ++i) {
                if (i == 3 && kept) continue;
                const std::string now = tmoxtest::TempDir::read(m_work.file(Name(i)));
                if (!lines.count(Name(i))) {
                    EXPECT_EQ(Bytes(1, i), now) << Name(i) << " is placed, and has no line";
                    continue;
                }
                // An old copy whose line gave way before placing has it back.
                const tmoxtest::MetadataLine& line = lines.at(Name(i));
                EXPECT_EQ(now == Bytes(2, i) ? "2" : "1", line.version) << Name(i);
                EXPECT_EQ(tmoxtest::CrcOf(now), line.crc) << Name(i);
            }

            // The metadata stayed true: a rerun places the rest and keeps the copy.
            auto again = Get(m_newer);
            EXPECT_EQ(0, again.exitCode) << again.err;
            for (int i = 0; i < kFiles; ++i)
                EXPECT_EQ(i == 3 && kept ? before : Bytes(2, i), tmoxtest::TempDir::read(m_work.file(Name(i))))
                    << Name(i);
            if (kept) {
                EXPECT_EQ(modeBefore, ModeOf(mine));
            }
        }
    }
}

// A get whose files take the server's times (-tmodify) cannot know a placed
// file's second before it is placed: the old lines of the folder's files
// give way, before the first is placed, to lines that name no version. A run
// stopped after some are placed (here the next placing fails, and so does
// every write after it, the metadata file's too, as a kill would leave it)
// leaves them so; the next command in the folder, whatever it is (here a
// listing), records each placed file with its new version and gives every
// file left in place its old line back, so each is listed as what it is. A
// command there while the metadata file cannot be read (a link, a folder in
// its place) keeps those lines in the journal for the one after it.
TEST_F(GetLocalErrorsTest, LinesGivenWayBeforePlacingAreTrueAgainAfterTheRunStops) {
    if (!tmoxfault::Built()) GTEST_SKIP() << "this build has no switch for local file errors";
    enum Unreadable { kReadable, kLink, kFolder };
    for (const Unreadable between : {kReadable, kLink, kFolder}) {
        SCOPED_TRACE(between == kReadable ? "read at once"
                     : between == kLink   ? "a link first"
                                          : "a folder first");
        StartWithVersionOne();
        std::vector<std::string> args = GetArgs(m_newer);
        args.push_back("-tmodify");
        // The rewrite before placing and two files go through.
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "",
                                      {"TMOX_TEST_LOCAL_FAULT=place:EIO:3:" + m_work.path()});
        EXPECT_EQ(1, r.exitCode) << r.err;
        size_t placed = 0;
        for (int i = 0; i < kFiles; ++i)
            placed += tmoxtest::TempDir::read(m_work.file(Name(i))) == Bytes(2, i);
        ASSERT_EQ(2u, placed) << r.out << r.err;
        size_t unsettled = 0;
        for (const auto& line : tmoxtest::ReadMetadataLines(m_work.path()))
            unsettled += line.second.version == "4294967295";
        ASSERT_GT(unsettled, 0u) << "the run left no line given way: nothing to mend";
        const std::string journal = m_work.file(".MyMOXServerInfo.temps");
        if (between != kReadable) {
            const std::string meta = m_work.file(".MyMOXServerInfo"), aside = m_work.file("meta-aside");
            const std::string lines = tmoxtest::TempDir::read(journal);
            ASSERT_EQ(0, ::rename(meta.c_str(), aside.c_str()));
            ASSERT_EQ(0,
                      between == kLink ? ::symlink("meta-aside", meta.c_str()) : ::mkdir(meta.c_str(), 0755));
            tmoxtest::RunProgram(
                tmoxtest::TmoxProgramPath(),
                {"ls", "/", "-pMain", "-bMain", "-z127.0.0.1:" + std::to_string(m_newer.port()), "-yann:pw"});
            EXPECT_EQ(lines, tmoxtest::TempDir::read(journal))
                << "the lines wait for a readable metadata file";
            ASSERT_EQ(0, between == kLink ? ::unlink(meta.c_str()) : ::rmdir(meta.c_str()));
            ASSERT_EQ(0, ::rename(aside.c_str(), meta.c_str()));
        }
        auto listing = tmoxtest::RunProgram(
            tmoxtest::TmoxProgramPath(),
            {"ls", "/", "-pMain", "-bMain", "-z127.0.0.1:" + std::to_string(m_newer.port()), "-yann:pw"});
        EXPECT_EQ(0, listing.exitCode) << listing.err;
        EXPECT_FALSE(tmoxtest::Exists(journal));
        EXPECT_FALSE(Has(listing.out, "unknown")) << listing.out;
        const auto lines = tmoxtest::ReadMetadataLines(m_work.path());
        for (int i = 0; i < kFiles; ++i) {
            const std::string now = tmoxtest::TempDir::read(m_work.file(Name(i)));
            ASSERT_TRUE(lines.count(Name(i))) << Name(i);
            const bool isNew = now == Bytes(2, i);
            EXPECT_EQ(isNew ? "2" : "1", lines.at(Name(i)).version) << Name(i);
            EXPECT_EQ(tmoxtest::CrcOf(now), lines.at(Name(i)).crc) << Name(i);
            EXPECT_TRUE(Has(listing.out, " " + Name(i) + " ")) << listing.out;
        }
        EXPECT_EQ(2u, Count(listing.out, " current ")) << listing.out;
        EXPECT_EQ(kFiles - 2u, Count(listing.out, " old ")) << listing.out;
        // And the next get brings the rest.
        r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        EXPECT_EQ(0, r.exitCode) << r.err;
        for (int i = 0; i < kFiles; ++i)
            EXPECT_EQ(Bytes(2, i), tmoxtest::TempDir::read(m_work.file(Name(i)))) << Name(i);
    }
}

// A get stopped by a full disk leaves the lines of the files it placed in
// the folder's journal, the metadata file finding no room for them either.
// While the disk stays full a listing there cannot write them either: it
// tells each file as the journal's lines have it (a placed one current, not
// old and modified by the old line), changes nothing and leaves the
// journal; once there is room the next listing writes them.
TEST_F(GetLocalErrorsTest, AListingOnAFullDiskTellsWhatTheJournalsLinesSay) {
    if (!tmoxfault::Built()) GTEST_SKIP() << "this build has no switch for local file errors";
    // The lines record the versions' times: the get's placing, in the
    // clock's second, never shares theirs (no line gives way before it).
    StartWithVersionOne("-tmodify");
    const std::string full = "TMOX_TEST_LOCAL_FAULT=write:ENOSPC:0:" + m_work.path();
    // Room for two files' contents, not for the metadata file's after them.
    auto r = Get(m_newer, {"TMOX_TEST_LOCAL_FAULT=write:ENOSPC:16100:" + m_work.path()});
    EXPECT_EQ(1, r.exitCode) << r.err;
    std::set<std::string> placed;
    for (int i = 0; i < kFiles; ++i)
        if (tmoxtest::TempDir::read(m_work.file(Name(i))) == Bytes(2, i)) placed.insert(Name(i));
    ASSERT_FALSE(placed.empty()) << r.out << r.err;
    const std::string journal = m_work.file(".MyMOXServerInfo.temps");
    ASSERT_TRUE(tmoxtest::Exists(journal)) << "nothing left to tell";
    const std::string meta = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
    const std::string lines = tmoxtest::TempDir::read(journal);
    for (const bool room : {false, true}) {
        SCOPED_TRACE(room ? "room made" : "the disk still full");
        auto listing = tmoxtest::RunProgram(
            tmoxtest::TmoxProgramPath(),
            {"ls", "/", "-pMain", "-bMain", "-z127.0.0.1:" + std::to_string(m_newer.port()), "-yann:pw"}, "",
            room ? std::vector<std::string>{} : std::vector<std::string>{full});
        EXPECT_EQ(0, listing.exitCode) << listing.err;
        for (int i = 0; i < kFiles; ++i) {
            const size_t at = listing.out.find(" " + Name(i) + " ");
            ASSERT_NE(std::string::npos, at) << listing.out;
            const std::string shown = listing.out.substr(at, listing.out.find('\n', at) - at);
            EXPECT_NE(std::string::npos, shown.find(placed.count(Name(i)) ? " current " : " old ")) << shown;
            EXPECT_EQ(std::string::npos, shown.find("modified")) << shown;
        }
        EXPECT_EQ(!room, tmoxtest::Exists(journal));
        if (!room) {
            EXPECT_EQ(meta, tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")));
            EXPECT_EQ(lines, tmoxtest::TempDir::read(journal));
            continue;
        }
        const auto recorded = tmoxtest::ReadMetadataLines(m_work.path());
        for (int i = 0; i < kFiles; ++i) {
            ASSERT_TRUE(recorded.count(Name(i))) << Name(i);
            EXPECT_EQ(placed.count(Name(i)) ? "2" : "1", recorded.at(Name(i)).version) << Name(i);
        }
    }
}

// A killed run's staging files whose journal was moved away (as the warning
// about a journal that is not this client's asks) are named nowhere: the
// next get that writes the folder's lines removes them, and leaves a file of
// the user's named like one whose name part is none of the folder's files.
TEST_F(GetLocalErrorsTest, StagingFilesAJournalMovedAwayNamedGoWithTheNextGet) {
    StartWithVersionOne();
    const char* const strays[] = {".f0.txt.ZQtAbcdefghijkl", ".f5.txt.tmox-link-Abcdefghijkl",
                                  "..MyMOXServerInfo.ZQtAbcdefghijkl"};
    m_work.write(strays[0], Bytes(2, 0));
    ::chmod(m_work.file(strays[0]).c_str(), 0444);
    ASSERT_EQ(0, ::symlink("f1.txt", m_work.file(strays[1]).c_str()));
    m_work.write(strays[2], "MOXBranch=Main\n");
    m_work.write(".notes.ZQtAbcdefghijkl", "the user's\n");
    auto r = Get(m_newer);
    EXPECT_EQ(0, r.exitCode) << r.err;
    for (int i = 0; i < kFiles; ++i) EXPECT_EQ(Bytes(2, i), tmoxtest::TempDir::read(m_work.file(Name(i)))) << Name(i);
    for (const char* stray : strays) EXPECT_FALSE(tmoxtest::Exists(m_work.file(stray))) << stray;
    EXPECT_EQ("the user's\n", tmoxtest::TempDir::read(m_work.file(".notes.ZQtAbcdefghijkl")));
}

// A fault switch of another shape is no fault: every file is placed.
TEST_F(GetLocalErrorsTest, AFaultOfAnotherShapeIsIgnored) {
    if (!tmoxfault::Built()) GTEST_SKIP() << "this build has no switch for local file errors";
    const std::string work = m_work.path();
    const std::string values[] = {
        "write:EDQUOT:0",                        // no folder
        "write:EDQUOT:0:relative/folder",        // not absolute
        "wrote:EDQUOT:0:" + work,                // no such operation
        "write:ENOTANERROR:0:" + work,           // no such error
        "write:EDQUOT:-1:" + work,               // not a count
        "write:EDQUOT:1000000000000000000:" + work,  // 19 digits: past the longest count
        "write:EDQUOT::" + work,                 // no count
        "write:EDQUOT:0:" + work + "-other",     // another folder with the same start
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        StartWithVersionOne();
        auto r = Get(m_newer, {"TMOX_TEST_LOCAL_FAULT=" + value});
        EXPECT_EQ(0, r.exitCode) << r.err;
        for (int i = 0; i < kFiles; ++i) EXPECT_EQ(Bytes(2, i), tmoxtest::TempDir::read(m_work.file(Name(i))));
    }
    // The longest count that is read (18 digits) arms it.
    StartWithVersionOne();
    auto r = Get(m_newer, {"TMOX_TEST_LOCAL_FAULT=place:EACCES:000000000000000000:" + work});
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("(Permission denied)")) << r.err;
}

}  // namespace
