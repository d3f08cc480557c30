// tmox get end to end against the development server.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "comms/CMOXLocalFiles.h"
#include "foundation/text/ZQShownName.h"
#include "foundation/files/ZQCrc32.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Names;

using tmoxtest::IsReadOnly;

using tmoxtest::Exists;

using tmoxtest::Has;

class GetTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--line", "mainline Main MID-7",
                                         "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "file Main/a.txt text 2 200000 one\\ntwo\\n",
                                         "--line", "file Main/sub/b.bin binary 1 1000 \\x00\\x01\\x02",
                                         "--line", "workdir ann Main Main " + m_work.path(),
                                         "--line", "workdir ann Main Main/sub " + m_work.path() + "/sub"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    tmoxtest::ProgramResult Get(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), "get");
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, input);
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::TempDir m_target;
    tmoxtest::DevServer m_server;
};

TEST(GetParse, RefusedCommandLinesSayWhyAndShowTheUsage) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{}, "get error: At least 1 input parameter expected for this command."},
        {{"-r"}, "get error: The first input parameter must be a file or repository name."},
        {{"a", "-f", "-wprompt"}, "Cannot specify both the -f and -wprompt options"},
        {{"a", "-f", "-wskip"}, "Cannot specify both the -f and -wskip options"},
        {{"a", "b", "-v2"}, "-v option cannot be used for multiple files."},
        {{"a", "-v2", "-lL"}, "only one of the -a, -l, -s, or -v options may be specified."},
        {{"a", "-k"}, "The entered -k option is not supported."},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = row.args;
        args.insert(args.begin(), "get");
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_NE(std::string::npos, r.err.find(row.message)) << r.err;
        EXPECT_NE(std::string::npos, r.err.find("tmox get Item1 [Item2 ...]")) << r.err;
    }
    auto help = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"get", "-h"});
    EXPECT_NE(std::string::npos, (help.out + help.err).find("Retrieve a read-only copy of files or a repository"));
}

TEST_F(GetTest, OneFileIntoADirectoryLatestAndOlderVersion) {
    Start();
    auto r = Get({"a.txt", "-pMain", "-bMain", "-d" + m_target.path()});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("one\ntwo\n", tmoxtest::TempDir::read(m_target.file("a.txt")));
    EXPECT_TRUE(IsReadOnly(m_target.file("a.txt")));
    EXPECT_NE(std::string::npos, r.out.find("get from Main:")) << r.out;
    // An older version over the read-only copy.
    r = Get({"a.txt", "-pMain", "-bMain", "-v1", "-d" + m_target.path()});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(m_target.file("a.txt")));
    EXPECT_EQ((std::vector<std::string>{"a.txt"}), Names(m_target.path()));
}

TEST_F(GetTest, RepositoryRecursivelyIntoTheRecordedWorkingDirectories) {
    Start();
    auto r = Get({"/", "-pMain", "-bMain", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("one\ntwo\n", tmoxtest::TempDir::read(m_work.file("a.txt")));
    EXPECT_EQ(std::string("\0\1\2", 3), tmoxtest::TempDir::read(m_work.file("sub/b.bin")));
    const std::string meta = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
    EXPECT_NE(std::string::npos, meta.find("a.txt;")) << meta;
    EXPECT_NE(std::string::npos, meta.find("MID-7")) << meta;
    EXPECT_NE(std::string::npos, tmoxtest::TempDir::read(m_work.file("sub/.MyMOXServerInfo")).find("b.bin;"));
    // A second run finds everything current and downloads nothing.
    r = Get({"/", "-pMain", "-bMain", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("a.txt - [current]")) << r.out;
}

// Without both -p and -b, and without -d, a get runs only in the working
// directory they name; refused, it writes nothing anywhere.
TEST_F(GetTest, WithoutBranchAndRepositoryTheCurrentFolderMustBeTheirWorkingDirectory) {
    Start();
    ASSERT_EQ(0, Get({"/", "-pMain", "-bMain", "-r"}).exitCode);  // the working folders' metadata files
    tmoxtest::TempDir outside;
    const std::string notWorkDir = "Current directory is not defined as the working directory for ";
    struct Row {
        std::string folder;
        std::vector<std::string> args;
        std::string refusal;  // empty: the get runs
    } rows[] = {
        {m_work.path(), {"a.txt"}, ""},
        {m_work.path(), {"a.txt", "-pMain"}, ""},
        {m_work.path(), {"a.txt", "-bMain"}, ""},
        {m_work.path(), {"b.bin", "-pMain/sub"}, notWorkDir + "Main::Main/sub for user ann.\n"},
        {m_work.file("sub"), {"b.bin", "-pMain/sub"}, ""},
        // Outside a working folder the server is asked for what was named,
        // no branch, or no repository, and its refusal is what the user reads.
        {outside.path(), {"a.txt", "-pMain"}, notWorkDir + "::Main for user ann.\n"},
        {outside.path(), {"a.txt"}, "Repository not found: ."},
        {outside.path(), {"a.txt", "-pMain", "-d" + m_target.path()}, ""},
        {outside.path(), {"a.txt", "-pMain", "-bMain"}, ""},
    };
    for (const Row& row : rows) {
        ::unlink(m_work.file("a.txt").c_str());
        ::unlink(m_work.file("sub/b.bin").c_str());
        ::unlink(m_target.file("a.txt").c_str());
        tmoxtest::ProgramResult r;
        {
            tmoxtest::ScopedCwd cwd(row.folder);
            ASSERT_TRUE(cwd.ok()) << row.folder;
            r = Get(row.args);
        }
        const std::string what = row.folder + " " + row.args.back();
        if (row.refusal.empty()) {
            EXPECT_EQ(0, r.exitCode) << what << r.err;
            continue;
        }
        EXPECT_EQ(1, r.exitCode) << what;
        EXPECT_EQ(row.refusal + "\n", r.err) << what;
        EXPECT_EQ("", r.out) << what;
        EXPECT_FALSE(Exists(m_work.file("a.txt"))) << what;
        EXPECT_FALSE(Exists(m_work.file("sub/b.bin"))) << what;
        EXPECT_FALSE(Exists(m_target.file("a.txt"))) << what;
    }
}

// A local copy that no metadata line describes: the version's text with
// other line ends (or its very bytes) is current and kept as it is; other text
// is the user's, read-only or writable, and kept when the answer says skip.
TEST_F(GetTest, ALocalCopyWithoutAMetadataLineHoldingTheVersionsTextIsCurrent) {
    struct Row {
        const char* what;
        const char* local;
        bool writable;
        bool current;
        const char* after;
    } rows[] = {
        {"CRLF text, read-only", "one\r\ntwo\r\n", false, true, "one\r\ntwo\r\n"},
        {"CRLF text, writable", "one\r\ntwo\r\n", true, true, "one\r\ntwo\r\n"},
        {"the same bytes, writable", "one\ntwo\n", true, true, "one\ntwo\n"},
        {"other text, read-only", "one\ntwo!\n", false, false, "one\ntwo!\n"},
        {"other text, writable", "one\ntwo!\n", true, false, "one\ntwo!\n"},
    };
    Start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = m_work.file("a.txt");
        ::chmod(path.c_str(), 0644);
        ::unlink(path.c_str());
        ::unlink(m_work.file(".MyMOXServerInfo").c_str());
        m_work.write("a.txt", row.local);
        ::chmod(path.c_str(), row.writable ? 0644 : 0444);
        auto r = Get({"a.txt", "-pMain", "-bMain", "-wskip"});
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        EXPECT_EQ(row.current, r.out.find("a.txt - [current]") != std::string::npos) << r.out;
        EXPECT_EQ(row.after, tmoxtest::TempDir::read(path));
        const std::string meta = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
        EXPECT_EQ(std::string(row.after) == "one\ntwo\n" || row.current, meta.find("a.txt;") != std::string::npos)
            << meta;
    }
}

mode_t ModeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The answer is read from a pipe as from a terminal; a file kept at the
// user's word keeps its plain line. A replaced file keeps its mode less the
// write bits, a new one gets 0666 less the umask, read-only.
TEST_F(GetTest, WritableFileIsReplacedOnlyWhenTheAnswerSaysSo) {
    Start();
    const std::string question = m_target.file("a.txt") + " is writable, replace it? (y/n): ";
    struct Row {
        const char* option;
        const char* input;
        mode_t before;  // 0: no local file
        mode_t umask;
        const char* expected;
        mode_t after;
        std::string out;  // expected within standard output
        const char* err;
    } rows[] = {
        {"-wprompt", "y\n", 0664, 022, "one\ntwo\n", 0444, question, ""},
        {"-wprompt", "n\n", 0664, 022, "mine\n", 0664, question + "  " + m_target.file("a.txt") + "\n", ""},
        // The end of input is no answer: the copy stays and the run fails.
        {"-wprompt", "", 0644, 022, "mine\n", 0644, question + "  " + m_target.file("a.txt") + "\n",
         "No answer: the input has ended.\n"},
        {"-wskip", "", 0644, 022, "mine\n", 0644, "get from Main:\n  " + m_target.file("a.txt") + "\n", ""},
        {"-wreplace", "", 0664, 022, "one\ntwo\n", 0444, "a.txt\n", ""},
        {"-wreplace", "", 0640, 022, "one\ntwo\n", 0440, "a.txt\n", ""},
        {"-wprompt", "", 0400, 022, "one\ntwo\n", 0400, "a.txt\n", ""},
        {"-wprompt", "", 0, 022, "one\ntwo\n", 0444, "a.txt\n", ""},
        {"-wprompt", "", 0, 027, "one\ntwo\n", 0440, "a.txt\n", ""},
        // A umask that strips bits the kept mode has, or none at all.
        {"-wreplace", "", 0664, 077, "one\ntwo\n", 0444, "a.txt\n", ""},
        {"-wprompt", "n\n", 0664, 077, "mine\n", 0664, question + "  " + m_target.file("a.txt") + "\n", ""},
        {"-wprompt", "", 0444, 0277, "one\ntwo\n", 0444, "a.txt\n", ""},
        {"-wprompt", "", 0, 0277, "one\ntwo\n", 0400, "a.txt\n", ""},
        {"-wprompt", "", 0, 0, "one\ntwo\n", 0444, "a.txt\n", ""},
        // A copy its owner could not read comes back readable by its owner.
        {"-wreplace", "", 0200, 022, "one\ntwo\n", 0400, "a.txt\n", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.option) + " input " + row.input + " mode " + std::to_string(row.before));
        ::unlink(m_target.file("a.txt").c_str());
        if (row.before) {
            m_target.write("a.txt", "mine\n");
            ::chmod(m_target.file("a.txt").c_str(), row.before);
        }
        const mode_t saved = ::umask(row.umask);
        auto r = Get({"a.txt", "-pMain", "-bMain", row.option, "-d" + m_target.path()}, row.input);
        ::umask(saved);
        EXPECT_EQ(std::string(row.err).empty() ? 0 : 1, r.exitCode) << r.err;
        EXPECT_EQ(row.expected, tmoxtest::TempDir::read(m_target.file("a.txt")));
        EXPECT_EQ(row.after, ModeOf(m_target.file("a.txt")));
        EXPECT_NE(std::string::npos, r.out.find(row.out)) << r.out;
        EXPECT_EQ(std::string::npos, r.out.find("[skipped]")) << r.out;
        EXPECT_EQ(row.err, r.err);
        EXPECT_EQ((std::vector<std::string>{"a.txt"}), Names(m_target.path()));
    }
}

// A file checked out to the user in the working directory keeps the owner's
// write bit, whether the get places a new copy or finds the local one
// current; any other file ends read-only. By who holds the check-out and
// the state of the local copy (-wreplace answers for a writable one).
TEST_F(GetTest, AFileCheckedOutHereStaysWritableAndAnyOtherEndsReadOnly) {
    struct LocalCopy {
        const char* what;
        const char* version;  // got before (then its mode set), or null: no local copy
        mode_t mode;
    } copies[] = {
        {"no local copy", nullptr, 0},
        {"the older version, read-only", "1", 0444},
        {"the older version, writable", "1", 0644},
        {"the current version, read-only", "2", 0444},
        {"the current version, writable", "2", 0644},
    };
    struct Holder {
        const char* what;
        const char* user;  // null: nobody
        bool writable;
    } holders[] = {{"not checked out", nullptr, false}, {"checked out here", "ann", true}, {"checked out by bob", "bob", false}};
    const std::string local = m_work.file("a.txt");
    const mode_t saved = ::umask(022);
    for (const Holder& holder : holders) {
        m_server.Stop();
        std::vector<std::string> extra = {"--user", "bob:pw"};
        if (holder.user)
            extra.insert(extra.end(), {"--line", std::string("checkout ") + holder.user + " Main Main/a.txt shared " +
                                                     m_work.path()});
        Start(extra);
        for (const LocalCopy& copy : copies) {
            SCOPED_TRACE(std::string(holder.what) + ", " + copy.what);
            ::chmod(local.c_str(), 0644);
            ::unlink(local.c_str());
            ::unlink(m_work.file(".MyMOXServerInfo").c_str());
            if (copy.version) {
                ASSERT_EQ(0, Get({"a.txt", "-pMain", "-bMain", std::string("-v") + copy.version}).exitCode);
                ::chmod(local.c_str(), copy.mode);
            }
            auto r = Get({"a.txt", "-pMain", "-bMain", "-wreplace"});
            ASSERT_EQ(0, r.exitCode) << r.err << r.out;
            EXPECT_EQ("one\ntwo\n", tmoxtest::TempDir::read(local));
            EXPECT_EQ(copy.version && std::string(copy.version) == "2", Has(r.out, " - [current]")) << r.out;
            EXPECT_EQ(holder.writable ? mode_t(0644) : mode_t(0444), ModeOf(local));
        }
    }
    ::umask(saved);
}

// -e leaves the file writable wherever it ends: placed new, placed over an
// older copy, or found current (read-only or writable); without it every
// copy the get leaves ends read-only. Its bytes are the version's either way.
TEST_F(GetTest, TheEditableOptionLeavesTheFileWritableAlsoWhenItIsCurrent) {
    struct Row {
        const char* what;
        const char* version;  // got before (then its mode set), or null: no local copy
        mode_t mode;
        bool current;
    } rows[] = {
        {"no local copy", nullptr, 0, false},
        {"the older version, read-only", "1", 0444, false},
        {"the current version, read-only", "2", 0444, true},
        {"the current version, writable", "2", 0644, true},
    };
    Start();
    const std::string local = m_work.file("a.txt");
    const mode_t saved = ::umask(022);
    for (const bool editable : {true, false}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(editable ? "-e, " : "no -e, ") + row.what);
            ::chmod(local.c_str(), 0644);
            ::unlink(local.c_str());
            ::unlink(m_work.file(".MyMOXServerInfo").c_str());
            if (row.version) {
                ASSERT_EQ(0, Get({"a.txt", "-pMain", "-bMain", std::string("-v") + row.version}).exitCode);
                ::chmod(local.c_str(), row.mode);
            }
            std::vector<std::string> args = {"a.txt", "-pMain", "-bMain"};
            if (editable) args.push_back("-e");
            auto r = Get(args);
            ASSERT_EQ(0, r.exitCode) << r.err << r.out;
            EXPECT_EQ(row.current, Has(r.out, " - [current]")) << r.out;
            EXPECT_EQ("one\ntwo\n", tmoxtest::TempDir::read(local));
            EXPECT_EQ(editable ? mode_t(0644) : mode_t(0444), ModeOf(local));
        }
    }
    ::umask(saved);
}

// The file date option: the current time, or the version's modification or
// check-in time (two different times here), on a new copy and on one that
// replaces an older read-only copy; the metadata line records the time the
// file got, so the next get finds it current.
TEST_F(GetTest, EachFileDateGivesThePlacedFileTheTimeItNames) {
    Start({"--line", "modified Main/a.txt 2 150000"});
    const std::string local = m_target.file("a.txt");
    struct Row {
        const char* option;
        bool olderCopy;
        time_t expected;  // 0: the time of the get
    } rows[] = {
        {"-tcurrent", false, 0},     {"-tcurrent", true, 0},     {"-tmodify", false, 150000},
        {"-tmodify", true, 150000},  {"-tcheckin", false, 200000}, {"-tcheckin", true, 200000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.option) + (row.olderCopy ? ", over an older copy" : ", no local copy"));
        for (const std::string& folder : {m_target.path(), m_work.path()}) {
            ::chmod((folder + "/a.txt").c_str(), 0644);
            ::unlink((folder + "/a.txt").c_str());
            ::unlink((folder + "/.MyMOXServerInfo").c_str());
        }
        // Into another folder, and into the working directory with its metadata file.
        for (bool workDir : {false, true}) {
            const std::string path = workDir ? m_work.file("a.txt") : local;
            std::vector<std::string> args = {"a.txt", "-pMain", "-bMain", row.option};
            if (!workDir) args.push_back("-d" + m_target.path());
            if (row.olderCopy) {
                std::vector<std::string> older = {"a.txt", "-pMain", "-bMain", "-v1"};
                if (!workDir) older.push_back("-d" + m_target.path());
                ASSERT_EQ(0, Get(older).exitCode);
                ASSERT_EQ("one\n", tmoxtest::TempDir::read(path));
            }
            const time_t before = ::time(nullptr);
            auto r = Get(args);
            const time_t after = ::time(nullptr);
            ASSERT_EQ(0, r.exitCode) << r.err << r.out;
            EXPECT_EQ("one\ntwo\n", tmoxtest::TempDir::read(path));
            struct stat st;
            ASSERT_EQ(0, ::stat(path.c_str(), &st));
            if (row.expected) {
                EXPECT_EQ(row.expected, st.st_mtime) << (workDir ? "working directory" : "-d");
            } else {
                EXPECT_LE(before, st.st_mtime);
                EXPECT_GE(after, st.st_mtime);
                // A whole second, given before the file took its name: the
                // next look need not read it.
                EXPECT_EQ(0, st.st_mtim.tv_nsec);
                EXPECT_TRUE(MOXLooksAsPlaced(st));
            }
            if (workDir) {
                // name;checksum;version;seconds;...
                const std::string meta = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
                const size_t at = meta.find("\na.txt;");
                ASSERT_NE(std::string::npos, at) << meta;
                const std::string line = meta.substr(at + 1, meta.find('\n', at + 1) - at - 1);
                size_t field = 0;
                for (int n = 0; n < 3; ++n) field = line.find(';', field) + 1;
                EXPECT_EQ(std::to_string(st.st_mtime), line.substr(field, line.find(';', field) - field)) << line;
                r = Get(args);
                EXPECT_EQ(0, r.exitCode) << r.err;
                EXPECT_TRUE(Has(r.out, " - [current]")) << r.out;
            }
        }
    }
}

// A file edited in the working directory is asked about; the answer
// decides. With -f it is replaced without a question, writable or not.
TEST_F(GetTest, AnEditedFileIsReplacedOnlyWhenTheAnswerSaysSo) {
    Start();
    const std::string local = m_work.file("a.txt");
    struct Row {
        const char* input;
        bool force;
        mode_t mode;  // of the edited copy
        const char* expected;
        const char* ending;  // null: no question
    } rows[] = {{"y\n", false, 0644, "one\ntwo\n", " is modified, replace it? (y/n): "},
                {"n\n", false, 0644, "edited\n", " is modified, replace it? (y/n): "},
                {"", true, 0644, "one\ntwo\n", nullptr},
                {"", true, 0444, "one\ntwo\n", nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.input) + (row.force ? "-f " : "") + std::to_string(row.mode));
        ASSERT_EQ(0, Get({"a.txt", "-pMain", "-bMain", "-f"}).exitCode);
        ::chmod(local.c_str(), 0644);
        m_work.write("a.txt", "edited\n");
        ::chmod(local.c_str(), row.mode);
        struct timespec times[2] = {{1500000000, 0}, {1500000000, 0}};
        ::utimensat(AT_FDCWD, local.c_str(), times, 0);
        std::vector<std::string> args = {"a.txt", "-pMain", "-bMain"};
        if (row.force) args.push_back("-f");
        auto r = Get(args, row.input);
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(row.expected, tmoxtest::TempDir::read(local));
        // The question goes out at once; the file's line, held with the
        // other result lines, follows it, whatever the answer.
        if (row.ending)
            EXPECT_NE(std::string::npos, r.out.find(local + row.ending + "  " + local + "\n")) << r.out;
        else
            EXPECT_EQ(std::string::npos, r.out.find("replace it?")) << r.out;
        // One plain line for the file, kept or replaced.
        const std::string line = "  " + local + "\n";
        EXPECT_NE(std::string::npos, r.out.find(line)) << r.out;
        EXPECT_EQ(r.out.find(line), r.out.rfind(line)) << r.out;
    }
}

// An item matching nothing on the server is an error naming it; the other
// items are still got.
TEST_F(GetTest, AnItemMatchingNoFileIsAnError) {
    Start();
    struct Row {
        std::vector<std::string> items;
        const char* err;
    } rows[] = {
        // The messages, then the blank line that ends a run's messages.
        {{"nosuch.txt"}, "File not found: Main/nosuch.txt.\n\n"},
        {{"*.zz"}, "File not found: Main/*.zz.\n\n"},
        {{"nosuch.txt", "a.txt"}, "File not found: Main/nosuch.txt.\n\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.items[0]);
        ::unlink(m_target.file("a.txt").c_str());
        std::vector<std::string> args = row.items;
        args.insert(args.end(), {"-pMain", "-bMain", "-d" + m_target.path()});
        auto r = Get(args);
        EXPECT_EQ(1, r.exitCode) << r.out;
        EXPECT_EQ(row.err, r.err);
        EXPECT_EQ(row.items.size() > 1, ModeOf(m_target.file("a.txt")) != 0);
    }
}

TEST_F(GetTest, HostileNamesAndLinksFromTheServerAreRefused) {
    tmoxtest::TempDir outside;
    const std::string absolute = outside.file("abs");
    Start({"--line", "rawfile Main ../evil text 1 1000 bad", "--line",
           "rawfile Main " + absolute + " text 1 1000 bad", "--line", "rawfile Main out symlink 1 1000 ../../x",
           "--line", "rawfile Main in symlink 1 1000 a.txt"});
    auto r = Get({"/", "-pMain", "-bMain", "-d" + m_target.path() + "/t"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("Refused unsafe file name from the server: ../evil")) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("outside the working directory")) << r.err;
    EXPECT_EQ((std::vector<std::string>{"t"}), Names(m_target.path()));
    EXPECT_TRUE(Names(outside.path()).empty());
    EXPECT_EQ((std::vector<std::string>{"a.txt", "in"}), Names(m_target.path() + "/t"));
    char link[64] = {0};
    EXPECT_GT(::readlink((m_target.path() + "/t/in").c_str(), link, sizeof link - 1), 0);
    EXPECT_EQ(std::string("a.txt"), link);
}

// Standard output is written in blocks when it is not a terminal; with both
// streams on one pipe every line still comes where it was written.
TEST_F(GetTest, LinesOnOnePipeKeepTheirOrder) {
    Start({"--line", "rawfile Main ../evil text 1 1000 bad", "--line", "file Main/z.txt text 1 1000 z\\n"});
    std::vector<std::string> args = {"-c", "exec \"$0\" \"$@\" 2>&1", tmoxtest::TmoxProgramPath(), "get", "/",
                                     "-pMain", "-bMain", "-d" + m_target.path(),
                                     "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"};
    auto r = tmoxtest::RunProgram("/bin/sh", args);
    EXPECT_EQ(1, r.exitCode);
    const size_t first = r.out.find(m_target.file("a.txt") + "\n");
    const size_t refused = r.out.find("get error: Refused unsafe file name from the server: ../evil\n");
    const size_t last = r.out.find(m_target.file("z.txt") + "\n");
    ASSERT_NE(std::string::npos, first) << r.out;
    ASSERT_NE(std::string::npos, refused) << r.out;
    ASSERT_NE(std::string::npos, last) << r.out;
    // The refusal is written at once; the files are listed once they are in place.
    EXPECT_LT(refused, first) << r.out;
    EXPECT_LT(first, last) << r.out;
    EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST_F(GetTest, LabelTimestampEditableAndFileTimes) {
    Start({"--line", "label REL Main/a.txt 1"});
    struct Row {
        std::vector<std::string> options;
        const char* expected;
        bool readOnly;
    } rows[] = {{{"-lREL"}, "one\n", true},
                {{"-s1970010212:00:00"}, "one\n", true},
                // No value: the versions current now.
                {{"-s"}, "one\ntwo\n", true},
                {{"-e", "-tcheckin"}, "one\ntwo\n", false}};
    for (const Row& row : rows) {
        tmoxtest::TempDir target;
        std::vector<std::string> args = {"a.txt", "-pMain", "-bMain", "-d" + target.path()};
        args.insert(args.end(), row.options.begin(), row.options.end());
        auto r = Get(args);
        ASSERT_EQ(0, r.exitCode) << r.err << row.options[0];
        EXPECT_EQ(row.expected, tmoxtest::TempDir::read(target.file("a.txt"))) << row.options[0];
        EXPECT_EQ(row.readOnly, IsReadOnly(target.file("a.txt"))) << row.options[0];
        if (!row.readOnly) {
            struct stat st;
            ASSERT_EQ(0, ::stat(target.file("a.txt").c_str(), &st));
            EXPECT_EQ(200000, st.st_mtime);
        }
        ::chmod(target.file("a.txt").c_str(), 0644);
    }
}

// -o writes a file renamed since the label or timestamp under the name it
// had then; without -o, or for the latest versions, under its own.
TEST_F(GetTest, HistoricNamesOnlyWithTheOption) {
    Start({"--line", "label REL Main/a.txt 1", "--line", "historicname Main/a.txt old.txt"});
    struct Row {
        std::vector<std::string> options;
        const char* written;
        const char* content;
    } rows[] = {{{"-lREL"}, "a.txt", "one\n"},
                {{"-lREL", "-o"}, "old.txt", "one\n"},
                {{"-s1970010212:00:00", "-o"}, "old.txt", "one\n"},
                {{"-s1970010212:00:00", "-o-"}, "a.txt", "one\n"},
                {{"-o"}, "a.txt", "one\ntwo\n"}};
    for (const Row& row : rows) {
        tmoxtest::TempDir target;
        std::vector<std::string> args = {"a.txt", "-pMain", "-bMain", "-d" + target.path()};
        args.insert(args.end(), row.options.begin(), row.options.end());
        auto r = Get(args);
        ASSERT_EQ(0, r.exitCode) << r.err << row.options.back();
        EXPECT_EQ(std::vector<std::string>{row.written}, Names(target.path())) << row.options.back();
        EXPECT_EQ(row.content, tmoxtest::TempDir::read(target.file(row.written))) << row.options.back();
        EXPECT_NE(std::string::npos, r.out.find(target.file(row.written))) << r.out;
    }
}

TEST_F(GetTest, FilesThatLeftTheServerAreDeletedFromTheWorkingDirectory) {
    Start({"--line", "file Main/gone.txt text 1 1000 bye\n"});
    auto r = Get({"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    ASSERT_EQ("bye\n", tmoxtest::TempDir::read(m_work.file("gone.txt")));
    m_server.Stop();
    Start();
    r = Get({"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("gone.txt deleted locally")) << r.out;
    EXPECT_EQ((std::vector<std::string>{".MyMOXServerInfo", "a.txt"}), Names(m_work.path()));
    EXPECT_EQ(std::string::npos, tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")).find("gone.txt"));
}

// How a question about a local file is answered in a local-file table.
struct Answer {
    const char* what;
    std::vector<std::string> options;
    bool terminal;
    const char* input;  // typed on the terminal, or written to the pipe
    bool agrees;        // the user's edit may go
    bool ends;          // the input ends before an answer: a question asked fails the run
};
const Answer kAnswers[] = {
    {"y on the terminal", {}, true, "y\n", true, false},
    {"n on the terminal", {}, true, "n\n", false, false},
    {"end of the terminal's input", {}, true, "\x04", false, true},
    {"nothing on a pipe", {}, false, "", false, true},
    {"-wskip", {"-wskip"}, false, "", false, false},
    {"-wreplace", {"-wreplace"}, false, "", true, false},
};

// A local copy as the user left it: edited or not, writable or read-only.
struct LocalState {
    const char* what;
    bool edited;
    bool writable;
};
const LocalState kStates[] = {
    {"unedited, read-only", false, false},
    {"unedited, writable", false, true},
    {"edited, writable", true, true},
    {"edited, made read-only again", true, false},
};

// Puts a recorded local copy into the state; an edit shows by its time.
void Prepare(const std::string& path, const LocalState& state) {
    ::chmod(path.c_str(), 0644);
    if (state.edited) {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(nullptr, f);
        std::fputs("mine\n", f);
        std::fclose(f);
        struct utimbuf times = {1500000000, 1500000000};
        ::utime(path.c_str(), &times);
    }
    ::chmod(path.c_str(), state.writable ? 0644 : 0444);
}

// A suite of its own: suites run in parallel.
class GetLocalStateTest : public GetTest {};

// Files the server no longer lists, and files it lists as removed, leave the
// working directory; an edit goes only when the user agrees.
TEST_F(GetLocalStateTest, FilesThatLeftTheServerKeepTheUsersEdits) {
    Start({"--line", "file Main/gone.txt text 1 1000 bye\\n"});
    struct Leaving {
        const char* what;
        std::vector<std::string> seed;
    } leavings[] = {
        {"no longer listed", {}},
        {"listed as removed", {"--line", "file Main/gone.txt text 1 1000 bye\\n", "--line", "remove Main/gone.txt"}},
    };
    const std::string gone = m_work.file("gone.txt");
    for (const Leaving& leaving : leavings) {
        tmoxtest::DevServer after;
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                         "file Main/a.txt text 1 1000 one\\n", "--line",
                                         "workdir ann Main Main " + m_work.path()};
        args.insert(args.end(), leaving.seed.begin(), leaving.seed.end());
        ASSERT_TRUE(after.Start(args)) << after.error();
        for (const LocalState& state : kStates) {
            for (const Answer& answer : kAnswers) {
                SCOPED_TRACE(std::string(leaving.what) + ", " + state.what + ", " + answer.what);
                // A fresh working folder: without the metadata file, a copy
                // left from the last round would be a file of the user's.
                for (const std::string& name : {std::string("gone.txt"), std::string("a.txt")}) {
                    ::chmod(m_work.file(name).c_str(), 0644);
                    ::unlink(m_work.file(name).c_str());
                }
                ::unlink(m_work.file(".MyMOXServerInfo").c_str());
                ASSERT_EQ(0, Get({"/", "-pMain", "-bMain"}).exitCode);
                ASSERT_EQ("bye\n", tmoxtest::TempDir::read(gone));
                Prepare(gone, state);

                std::vector<std::string> get = {"get", "/", "-pMain", "-bMain", "-yann:pw",
                                                "-z127.0.0.1:" + std::to_string(after.port())};
                get.insert(get.end(), answer.options.begin(), answer.options.end());
                const std::string question = gone + " is modified, delete anyway? (y/n): ";
                auto r = answer.terminal
                             ? tmoxtest::RunOnTerminal(get, question, answer.input)
                             : tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), get, answer.input);
                // Only an edit is asked about, and only when -w does not answer.
                const bool asked = state.edited && answer.options.empty();
                EXPECT_EQ(asked && answer.ends ? 1 : 0, r.exitCode) << r.err << r.out;
                const bool kept = state.edited && !answer.agrees;
                EXPECT_EQ(kept ? "mine\n" : "", tmoxtest::TempDir::read(gone));
                EXPECT_EQ(kept, Exists(gone));
                if (kept) {
                    EXPECT_EQ(!state.writable, IsReadOnly(gone));
                }
                if (answer.terminal) {
                    EXPECT_EQ(asked, Has(r.out, question)) << r.out;
                } else if (asked) {
                    // The file's line, held with the other result lines,
                    // follows the question, its ending in place of its line end.
                    const size_t line = r.out.find("  " + gone + " not deleted locally\n");
                    EXPECT_NE(std::string::npos, line) << r.out;
                    EXPECT_LT(r.out.find(question), line) << r.out;
                }
                EXPECT_TRUE(Has(r.out, kept ? "gone.txt not deleted locally" : "gone.txt deleted locally")) << r.out;
            }
        }
    }
}

// A file of the user's own, one the folder's metadata does not record, at a
// path the server lists as removed is the user's, whatever its mode: asked
// about, and kept and named unless the answer lets it go.
TEST_F(GetLocalStateTest, AUsersOwnFileAtARemovedFilesPathIsAskedAboutAndKept) {
    Start({"--line", "file Main/gone.txt text 1 1000 bye\n", "--line", "remove Main/gone.txt"});
    const std::string gone = m_work.file("gone.txt");
    for (const mode_t mode : {mode_t(0444), mode_t(0644)}) {
        for (const Answer& answer : kAnswers) {
            SCOPED_TRACE(std::string(mode == 0444 ? "read-only" : "writable") + ", " + answer.what);
            ::unlink(m_work.file(".MyMOXServerInfo").c_str());
            ASSERT_EQ(0, Get({"a.txt", "-pMain", "-bMain"}).exitCode);
            ::chmod(gone.c_str(), 0644);
            m_work.write("gone.txt", "mine\n");
            ASSERT_EQ(0, ::chmod(gone.c_str(), mode));
            std::vector<std::string> get = {"get", "/", "-pMain", "-bMain", "-yann:pw",
                                            "-z127.0.0.1:" + std::to_string(m_server.port())};
            get.insert(get.end(), answer.options.begin(), answer.options.end());
            const std::string question = gone + " is modified, delete anyway? (y/n): ";
            auto r = answer.terminal ? tmoxtest::RunOnTerminal(get, question, answer.input)
                                     : tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), get, answer.input);
            const bool asked = answer.options.empty();
            EXPECT_EQ(asked && answer.ends ? 1 : 0, r.exitCode) << r.err << r.out;
            EXPECT_EQ(answer.agrees ? "" : "mine\n", tmoxtest::TempDir::read(gone));
            EXPECT_TRUE(Has(r.out, answer.agrees ? "gone.txt deleted locally" : "gone.txt not deleted locally"))
                << r.out;
            if (answer.terminal) {
                EXPECT_TRUE(Has(r.out, question)) << r.out;
            }
        }
    }
}

// A newer version over a recorded local copy: an edited or writable copy is
// asked about, and the user's copy stays unless the answer lets it go; an
// unedited read-only copy is replaced without a question.
TEST_F(GetLocalStateTest, ANewerVersionKeepsTheUsersCopyUnlessTheAnswerAgrees) {
    Start();
    const std::string local = m_work.file("a.txt");
    for (const LocalState& state : kStates) {
        for (const Answer& answer : kAnswers) {
            SCOPED_TRACE(std::string(state.what) + ", " + answer.what);
            ::chmod(local.c_str(), 0644);
            ::unlink(local.c_str());
            ASSERT_EQ(0, Get({"a.txt", "-pMain", "-bMain", "-v1"}).exitCode);
            ASSERT_EQ("one\n", tmoxtest::TempDir::read(local));
            Prepare(local, state);
            const std::string before = tmoxtest::TempDir::read(local);

            std::vector<std::string> get = {"get", "a.txt", "-pMain", "-bMain", "-yann:pw",
                                            "-z127.0.0.1:" + std::to_string(m_server.port())};
            get.insert(get.end(), answer.options.begin(), answer.options.end());
            const std::string question =
                local + (state.edited ? " is modified, replace it? (y/n): " : " is writable, replace it? (y/n): ");
            auto r = answer.terminal ? tmoxtest::RunOnTerminal(get, question, answer.input)
                                     : tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), get, answer.input);
            const bool questioned = state.edited || state.writable;
            EXPECT_EQ(questioned && answer.options.empty() && answer.ends ? 1 : 0, r.exitCode) << r.err << r.out;
            const bool kept = questioned && !answer.agrees;
            EXPECT_EQ(kept ? before : "one\ntwo\n", tmoxtest::TempDir::read(local));
            if (kept) {
                EXPECT_EQ(!state.writable, IsReadOnly(local));
            }
            if (answer.terminal) {
                EXPECT_EQ(questioned, Has(r.out, question)) << r.out;
            }
            // A kept copy keeps its plain line.
            EXPECT_FALSE(Has(r.out, "[skipped]")) << r.out;
            if (!answer.terminal) {
                EXPECT_TRUE(Has(r.out, "  " + local + "\n")) << r.out;
            }
        }
    }
}

// A terminal run whose script does not answer what tmox asks ends as soon
// as tmox waits for the input, and fails with the screen so far.
std::string gRunFailure;

TEST_F(GetTest, TerminalRunThatTmoxWaitsOnEndsWithTheScreen) {
    Start();
    const std::string local = m_work.file("a.txt");
    ASSERT_EQ(0, Get({"a.txt", "-pMain", "-bMain", "-v1"}).exitCode);
    const std::string question = local + " is writable, replace it? (y/n): ";
    const struct Row {
        const char* what;
        std::vector<std::pair<std::string, std::string>> answers;
        const char* told;
    } rows[] = {
        {"another question awaited", {{"Replace everything? ", "y\n"}}, "the answer waits for \"Replace everything? \""},
        {"no answer left", {}, "every answer was typed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ::chmod(local.c_str(), 0644);
        gRunFailure.clear();
        const tmoxtest::RunFailureReporter before =
            tmoxtest::SetRunFailureReporter([](const std::string& text) { gRunFailure += text; });
        auto r = tmoxtest::RunOnTerminal({"get", "a.txt", "-pMain", "-bMain", "-yann:pw",
                                          "-z127.0.0.1:" + std::to_string(m_server.port())},
                                         row.answers);
        tmoxtest::SetRunFailureReporter(before);
        EXPECT_EQ(-1, r.exitCode) << r.out;
        EXPECT_TRUE(Has(gRunFailure, "waits for input that the test does not type")) << gRunFailure;
        EXPECT_TRUE(Has(gRunFailure, row.told)) << gRunFailure;
        EXPECT_TRUE(Has(gRunFailure, "The screen so far:\n")) << gRunFailure;
        EXPECT_TRUE(Has(gRunFailure, question)) << gRunFailure;
        EXPECT_EQ("one\n", tmoxtest::TempDir::read(local));  // nothing was answered
    }
}

// A removed file is listed only to those who ask for removed entries: get
// (which deletes the local copy), not ls or checkout.
TEST_F(GetTest, ARemovedFileIsDeletedLocallyAndListedNoMore) {
    Start({"--line", "file Main/gone.txt text 1 1000 bye\n"});
    auto r = Get({"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    ASSERT_EQ("bye\n", tmoxtest::TempDir::read(m_work.file("gone.txt")));
    m_server.Stop();
    Start({"--line", "file Main/gone.txt text 1 1000 bye\n", "--line", "remove Main/gone.txt"});
    const std::string server = "-z127.0.0.1:" + std::to_string(m_server.port());
    auto ls = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"ls", "-pMain", "-bMain", server, "-yann:pw"});
    EXPECT_EQ(0, ls.exitCode) << ls.err;
    EXPECT_NE(std::string::npos, ls.out.find("a.txt")) << ls.out;
    EXPECT_EQ(std::string::npos, ls.out.find("gone.txt")) << ls.out;
    auto co = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                   {"checkout", "gone.txt", "-pMain", "-bMain", "-c-", server, "-yann:pw"});
    EXPECT_EQ(1, co.exitCode);
    EXPECT_EQ("File not found: Main/gone.txt.\n\n", co.err);
    r = Get({"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("gone.txt deleted locally")) << r.out;
    EXPECT_EQ((std::vector<std::string>{".MyMOXServerInfo", "a.txt"}), Names(m_work.path()));
}

TEST_F(GetTest, FileRenamedOnTheServerIsRenamedLocally) {
    Start({"--line", "file Main/old.txt text 1 1000 kept\n"});
    auto r = Get({"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    m_server.Stop();
    // The same archive id under a new name.
    Start({"--line", "file Main/new.txt text 1 1000 kept\n"});
    r = Get({"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("old.txt\n renamed locally\n")) << r.out;
    EXPECT_EQ("kept\n", tmoxtest::TempDir::read(m_work.file("new.txt")));
    EXPECT_EQ((std::vector<std::string>{".MyMOXServerInfo", "a.txt", "new.txt"}), Names(m_work.path()));
    const std::string meta = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
    EXPECT_EQ(std::string::npos, meta.find("old.txt")) << meta;
    EXPECT_NE(std::string::npos, meta.find("new.txt;")) << meta;
}

TEST_F(GetTest, ConnectionDroppedMidFileKeepsTheOldFileWhole) {
    Start({"--line", "big Main large.bin 3000000", "--fault", "drop-after=1500000"});
    m_target.write("large.bin", "old contents");
    ::chmod(m_target.file("large.bin").c_str(), 0444);
    auto r = Get({"large.bin", "-pMain", "-bMain", "-d" + m_target.path()});
    EXPECT_EQ(1, r.exitCode) << r.out;
    // Said once.
    EXPECT_EQ("Communication error.\n\n", r.err);
    EXPECT_EQ("old contents", tmoxtest::TempDir::read(m_target.file("large.bin")));
    EXPECT_EQ((std::vector<std::string>{"large.bin"}), Names(m_target.path()));
}

TEST_F(GetTest, EveryFolderWrittenLiesInsideTheRootAndIsReachedThroughNoLink) {
    tmoxtest::TempDir outside;
    const std::string refusal = "get error: Refused to write into a folder outside the working directory or "
                                "through a symbolic link: ";
    // A sibling whose name extends the root's ("/w/proj-copy" beside "/w/proj").
    const std::string sibling = m_work.path() + "-copy";
    struct Row {
        const char* what;
        const char* link;        // below W (or D): a link to the outside folder; null: none
        std::string recordedAt;  // where the server records Main/sub's folder; empty: W/sub
        bool toLocalDirectory;  // -d
        std::string refused;   // the folder named in the refusal
    } rows[] = {
        {"link at the sub-repository's recorded folder", "sub", "", false, m_work.path() + "/sub"},
        {"sub-repository recorded outside the root", nullptr, outside.path() + "/.ssh", false,
         outside.path() + "/.ssh"},
        {"sub-repository recorded in a sibling named like the root", nullptr, sibling + "/sub", false,
         sibling + "/sub"},
        {"link below -d", "sub", "", true, m_target.path() + "/sub"},
        // Main/sub is a real folder, checked before its own sub-repository.
        {"link below a folder already checked", "sub/deep", "", false, m_work.path() + "/sub/deep"},
        {"link below a folder already checked, -d", "sub/deep", "", true, m_target.path() + "/sub/deep"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_server.Stop();
        tmoxtest::RemoveTree(m_work.file("sub"));
        tmoxtest::RemoveTree(m_target.file("sub"));
        tmoxtest::RemoveTree(outside.file(".ssh"));
        tmoxtest::RemoveTree(sibling);
        std::vector<std::string> extra = {"--line", "file Main/sub/deep/c.txt text 1 1000 c\\n", "--line",
                                          "workdir ann Main Main/sub/deep " + m_work.path() + "/sub/deep"};
        if (!row.recordedAt.empty()) {
            extra.push_back("--line");
            extra.push_back("workdir ann Main Main/sub " + row.recordedAt);
        }
        Start(extra);
        const std::string base = row.toLocalDirectory ? m_target.path() : m_work.path();
        if (row.link) {
            if (std::string(row.link).find('/') != std::string::npos) ::mkdir((base + "/sub").c_str(), 0755);
            ASSERT_EQ(0, ::symlink(outside.path().c_str(), (base + "/" + row.link).c_str()));
        }
        std::vector<std::string> args = {"/", "-pMain", "-bMain", "-r"};
        if (row.toLocalDirectory) args.push_back("-d" + m_target.path());
        auto r = Get(args);
        EXPECT_EQ(1, r.exitCode) << r.out;
        EXPECT_NE(std::string::npos, r.err.find(refusal + row.refused)) << r.err;
        EXPECT_TRUE(Names(outside.path()).empty());
        EXPECT_FALSE(Exists(sibling)) << "no folder, file or metadata file in the sibling";
        // The root's own files still arrive.
        EXPECT_EQ("one\ntwo\n", tmoxtest::TempDir::read(base + "/a.txt"));
        ::chmod((base + "/a.txt").c_str(), 0644);
        ::unlink((base + "/a.txt").c_str());
        ::unlink((base + "/.MyMOXServerInfo").c_str());
    }
    tmoxtest::RemoveTree(sibling);
}

// A folder refused where it is (its local name a link, or recorded outside
// the root) takes the folders below it along, and no other: a sibling whose
// name begins with the refused one's ("a" refused, "ab" kept) is got.
TEST_F(GetTest, ARefusedFolderTakesOnlyTheFoldersBelowIt) {
    tmoxtest::TempDir outside;
    const std::string refusal = "get error: Refused to write into a folder outside the working directory or "
                                "through a symbolic link: ";
    struct Row {
        const char* what;
        bool link;       // W/a is a link to the outside folder, else Main/a is recorded there
        std::string refused;
    } rows[] = {
        {"its local name is a link", true, m_work.path() + "/a"},
        {"recorded outside the root", false, outside.path() + "/a"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_server.Stop();
        for (const char* name : {"a", "ab", "a-b"}) tmoxtest::RemoveTree(m_work.file(name));
        tmoxtest::RemoveTree(outside.file("a"));
        std::vector<std::string> extra = {
            "--line", "file Main/a/x.txt text 1 1000 ex\\n",
            "--line", "file Main/a/deep/z.txt text 1 1000 zed\\n",
            "--line", "file Main/ab/y.txt text 1 1000 why\\n",
            "--line", "file Main/a-b/w.txt text 1 1000 double-u\\n",
            "--line", "workdir ann Main Main/a " + (row.link ? m_work.path() : outside.path()) + "/a",
            "--line", "workdir ann Main Main/a/deep " + m_work.path() + "/a/deep",
            "--line", "workdir ann Main Main/ab " + m_work.path() + "/ab",
            "--line", "workdir ann Main Main/a-b " + m_work.path() + "/a-b"};
        Start(extra);
        if (row.link) {
            ASSERT_EQ(0, ::symlink(outside.path().c_str(), m_work.file("a").c_str()));
        }
        auto r = Get({"/", "-pMain", "-bMain", "-r"});
        EXPECT_EQ(1, r.exitCode) << r.out;
        EXPECT_EQ(refusal + row.refused + "\n\n", r.err);
        EXPECT_TRUE(Names(outside.path()).empty());
        EXPECT_EQ("why\n", tmoxtest::TempDir::read(m_work.file("ab/y.txt")));
        EXPECT_EQ("double-u\n", tmoxtest::TempDir::read(m_work.file("a-b/w.txt")));
        EXPECT_EQ("one\ntwo\n", tmoxtest::TempDir::read(m_work.file("a.txt")));
        if (!row.link) {
            EXPECT_FALSE(Exists(m_work.file("a"))) << "nothing made below a refused folder";
        }
        ::chmod(m_work.file("a.txt").c_str(), 0644);
        ::unlink(m_work.file("a.txt").c_str());
        ::unlink(m_work.file(".MyMOXServerInfo").c_str());
        ::unlink(m_work.file("a").c_str());
    }
}

// A version names one file: a get of a folder with -v is refused by the get
// itself once the folder holds two files (the command line's own check only
// counts the items given), and nothing is written; a folder of one file is
// got at that version.
TEST_F(GetTest, AVersionOfAFolderOfTwoFilesIsRefused) {
    struct Row {
        const char* what;
        std::vector<std::string> extra;
        int exitCode;
        std::string err;
        std::vector<std::string> names;
    } rows[] = {
        {"a folder of one file", {}, 0, "", {"a.txt"}},
        {"a folder of two files", {"--line", "file Main/c.txt text 1 1000 sea\\n"}, 1,
         "get error: -v option cannot be used for multiple files.\n\n", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_server.Stop();
        Start(row.extra);
        tmoxtest::TempDir target;
        auto r = Get({"/", "-pMain", "-bMain", "-v1", "-d" + target.path()});
        EXPECT_EQ(row.exitCode, r.exitCode) << r.out;
        EXPECT_EQ(row.err, r.err);
        EXPECT_EQ(row.names, Names(target.path()));
        if (row.exitCode == 0) {
            EXPECT_EQ("one\n", tmoxtest::TempDir::read(target.file("a.txt")));
        }
    }
}

// A symbolic link got before whose target is missing: current while the
// server's version is the one its metadata line records (kept as it is), got
// again once the server has a newer one; with its target there, the same.
TEST_F(GetTest, ALinkWhoseTargetIsMissingIsGotAgainOnceItIsOld) {
    struct Row {
        const char* what;
        const char* firstTarget;  // version 1's
        bool newer;               // the server has a version 2 pointing at "a.txt"
    } rows[] = {
        {"target missing, current", "gone.txt", false},
        {"target missing, old", "gone.txt", true},
        {"target there, current", "there.txt", false},
        {"target there, old", "there.txt", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_server.Stop();
        std::vector<std::string> extra = {"--line",
                                          std::string("file Main/ln symlink 1 1000 ") + row.firstTarget};
        if (row.newer) extra.insert(extra.end(), {"--line", "file Main/ln symlink 2 2000 a.txt"});
        Start(extra);
        const std::string link = m_work.file("ln");
        ::unlink(link.c_str());
        ::unlink(m_work.file(".MyMOXServerInfo").c_str());
        ::unlink(m_work.file("there.txt").c_str());
        if (std::string(row.firstTarget) == "there.txt") m_work.write("there.txt", "here\n");
        ASSERT_EQ(0, Get({"ln", "-pMain", "-bMain", "-v1"}).exitCode);
        char target[64] = {0};
        ASSERT_GT(::readlink(link.c_str(), target, sizeof target - 1), 0);
        ASSERT_EQ(std::string(row.firstTarget), target);
        auto r = Get({"ln", "-pMain", "-bMain"});
        EXPECT_EQ(0, r.exitCode) << r.err << r.out;
        EXPECT_EQ(!row.newer, Has(r.out, link + " - [current]")) << r.out;
        std::memset(target, 0, sizeof target);
        ASSERT_GT(::readlink(link.c_str(), target, sizeof target - 1), 0);
        EXPECT_EQ(std::string(row.newer ? "a.txt" : row.firstTarget), target);
        const std::string meta = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
        EXPECT_TRUE(Has(meta, std::string("\nln;") )) << meta;
    }
}

// A link the user made again in the second its line records, pointing
// elsewhere, keeps that second as its time: it is the user's change all the
// same, kept by the next get whether the server has a newer version or not,
// and listed as modified.
TEST_F(GetTest, ALinkMadeAgainInTheSecondOfItsLineIsKept) {
    for (const bool newer : {false, true}) {
        SCOPED_TRACE(newer ? "a newer version on the server" : "no newer version");
        m_server.Stop();
        std::vector<std::string> extra = {"--line", "file Main/ln symlink 1 1000 a.txt"};
        if (newer) extra.insert(extra.end(), {"--line", "file Main/ln symlink 2 2000 c.txt"});
        Start(extra);
        const std::string link = m_work.file("ln");
        ::unlink(link.c_str());
        ::unlink(m_work.file(".MyMOXServerInfo").c_str());
        ASSERT_EQ(0, Get({"ln", "-pMain", "-bMain", "-v1"}).exitCode);
        struct stat placed;
        ASSERT_EQ(0, ::lstat(link.c_str(), &placed));
        ASSERT_EQ(0, ::unlink(link.c_str()));
        ASSERT_EQ(0, ::symlink("b.txt", link.c_str()));
        const struct timespec t[2] = {placed.st_atim, placed.st_mtim};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, link.c_str(), t, AT_SYMLINK_NOFOLLOW));
        auto r = Get({"ln", "-pMain", "-bMain"});
        EXPECT_EQ(0, r.exitCode) << r.err << r.out;
        EXPECT_TRUE(Has(r.out, "  " + link + "\n")) << r.out;
        EXPECT_FALSE(Has(r.out, "[skipped]")) << r.out;
        char target[64] = {0};
        ASSERT_GT(::readlink(link.c_str(), target, sizeof target - 1), 0);
        EXPECT_EQ(std::string("b.txt"), target);
        r = tmoxtest::RunProgram(
            tmoxtest::TmoxProgramPath(),
            {"ls", "ln", "-pMain", "-bMain", "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"});
        EXPECT_TRUE(Has(r.out, newer ? "old,modified" : "modified")) << r.out << r.err;
        EXPECT_FALSE(Has(r.out, "current")) << r.out;
    }
}

// A link checked in by an earlier client, whose line records the CRC-32 of
// the file the link names (as the check-in of a link the server does not
// send back recorded it), is unchanged in its line's second: listed as
// current (or old), replaced by a plain get once the server has a newer
// version, and its line takes the target text's CRC-32 when listed, so that
// an edit of the named file leaves the link current.
TEST_F(GetTest, ALinkRecordedWithItsNamedFilesCRCReadsUnchanged) {
    const std::string topText = "top v1\n";
    const uint32_t namedCRC = ZQCrc32Update(0, topText.data(), topText.size());
    const std::string textCRC = std::to_string(ZQCrc32Update(0, "top.txt", 7));
    for (const bool newer : {false, true}) {
        SCOPED_TRACE(newer ? "a newer version on the server" : "no newer version");
        m_server.Stop();
        std::vector<std::string> extra = {"--line", "file Main/ln symlink 1 1000 top.txt", "--line",
                                          "file Main/top.txt text 1 1000 top v1\\n"};
        if (newer) extra.insert(extra.end(), {"--line", "file Main/ln symlink 2 2000 a.txt"});
        Start(extra);
        const std::string link = m_work.file("ln");
        ::unlink(link.c_str());
        ::unlink(m_work.file("top.txt").c_str());
        ::unlink(m_work.file(".MyMOXServerInfo").c_str());
        ASSERT_EQ(0, Get({"ln", "-pMain", "-bMain", "-v1"}).exitCode);
        ASSERT_EQ(0, Get({"top.txt", "-pMain", "-bMain"}).exitCode);
        ASSERT_EQ(topText, tmoxtest::TempDir::read(m_work.file("top.txt")));
        // The line as the earlier rule wrote it.
        const std::string metaPath = m_work.file(".MyMOXServerInfo");
        std::string meta = tmoxtest::TempDir::read(metaPath);
        const size_t at = meta.find("\nln;" + textCRC + ";");
        ASSERT_NE(std::string::npos, at) << meta;
        meta.replace(at + 4, textCRC.size(), std::to_string(namedCRC));
        m_work.write(".MyMOXServerInfo", meta);
        const auto ls = [&] {
            return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"ls", "ln", "-pMain", "-bMain",
                                                                      "-z127.0.0.1:" + std::to_string(m_server.port()),
                                                                      "-yann:pw"});
        };
        auto r = ls();
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_TRUE(Has(r.out, newer ? "   old  " : "  current  ")) << r.out;
        EXPECT_FALSE(Has(r.out, "modified")) << r.out;
        EXPECT_TRUE(Has(tmoxtest::TempDir::read(metaPath), "\nln;" + textCRC + ";")) << tmoxtest::TempDir::read(metaPath);
        // An edit of the named file says nothing of the link.
        ::chmod(m_work.file("top.txt").c_str(), 0644);
        m_work.write("top.txt", "top, edited\n");
        r = ls();
        EXPECT_FALSE(Has(r.out, "modified")) << r.out;
        // Put back as the earlier rule wrote it, a plain get brings the newer link.
        m_work.write("top.txt", topText);
        m_work.write(".MyMOXServerInfo", meta);
        r = Get({"ln", "-pMain", "-bMain"});
        EXPECT_EQ(0, r.exitCode) << r.err << r.out;
        EXPECT_FALSE(Has(r.out, "[skipped]")) << r.out;
        char target[64] = {0};
        ASSERT_GT(::readlink(link.c_str(), target, sizeof target - 1), 0);
        EXPECT_EQ(std::string(newer ? "a.txt" : "top.txt"), target);
        EXPECT_TRUE(Has(tmoxtest::TempDir::read(metaPath), "\nln;" + std::string(newer ? std::to_string(ZQCrc32Update(0, "a.txt", 5)) : textCRC) + ";"))
            << tmoxtest::TempDir::read(metaPath);
    }
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A bundle holds the files of several working folders, each recorded in its
// own folder's metadata, also when a local copy has to be compared first
// (its question and line still come before the later folders' lines). The
// local copy's state decides, and an edited one survives.
TEST_F(GetTest, BundlesSpanFoldersAndEachFolderRecordsItsOwnFiles) {
    struct Row {
        const char* state;  // of a/a0.txt before the get: none, read-only or writable
        const char* writable;
        size_t bundles;
        bool replaced;
    } rows[] = {
        {"none", "-wreplace", 1, true},
        {"read-only", "-wskip", 1, false},  // the user's own file, whatever its mode
        {"writable", "-wskip", 1, false},
    };
    for (const Row& row : rows) {
        tmoxtest::TempDir work, logDir;
        const std::string log = logDir.file("requests");
        std::vector<std::string> args = {"--user", "ann:pw", "--fault", "record=" + log, "--line", "mainline Main MID-7"};
        for (const char* folder : {"a", "b", "c"}) {
            args.insert(args.end(), {"--line", std::string("gen Main/") + folder + " " + folder + " 3 10", "--line",
                                     std::string("workdir ann Main Main/") + folder + " " + work.file(folder)});
        }
        args.insert(args.end(), {"--line", "workdir ann Main Main " + work.path()});
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        const std::string edited = "the user's own words\n";
        if (std::string(row.state) != "none") {
            ASSERT_EQ(0, ::mkdir(work.file("a").c_str(), 0755));
            std::FILE* f = std::fopen(work.file("a/a0.txt").c_str(), "w");
            ASSERT_NE(nullptr, f);
            std::fputs(edited.c_str(), f);
            std::fclose(f);
            ::chmod(work.file("a/a0.txt").c_str(), std::string(row.state) == "writable" ? 0644 : 0444);
        }
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                      {"get", "/", "-pMain", "-bMain", "-r", row.writable,
                                       "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"});
        m_server.Stop();
        EXPECT_EQ(0, r.exitCode) << row.state << r.err;
        const std::string requests = tmoxtest::TempDir::read(log);
        EXPECT_EQ(row.bundles, Count(requests, "\n1601 ")) << row.state << requests;
        EXPECT_EQ(9u, Count(requests, "\n1558 ")) << row.state;  // a kept copy is compared first
        EXPECT_EQ(row.replaced ? 10u : edited.size(), tmoxtest::TempDir::read(work.file("a/a0.txt")).size())
            << row.state;
        for (const char* folder : {"a", "b", "c"}) {
            const std::string meta = tmoxtest::TempDir::read(work.file(folder) + "/.MyMOXServerInfo");
            for (const char* other : {"a", "b", "c"}) {
                const bool own = std::string(other) == folder;
                for (int n = 0; n < 3; ++n) {
                    const std::string name = std::string(other) + std::to_string(n) + ".txt";
                    const bool recorded = own && !(name == "a0.txt" && !row.replaced);
                    EXPECT_EQ(recorded, meta.find(name) != std::string::npos) << row.state << " " << folder << " " << name;
                }
            }
        }
        ::chmod(work.file("a/a0.txt").c_str(), 0644);
    }
}

// An update of one file in each of many folders, their files in one bundle
// (more folders than the rewrites and journals the placing keeps under way
// beside it): each folder's metadata file records its own placed file at
// the new version (a later get places none of them again), a copy the user
// edited (left writable) keeps its bytes and is not recorded at the new
// version, and no folder is left with a temporary or a journal.
TEST_F(GetTest, AnUpdateAcrossManyFoldersRecordsEachPlacedFileAndKeepsTheUsersEdits) {
    const int kFolders = 14;
    auto folder = [](int i) { return std::string("d") + (i < 10 ? "0" : "") + std::to_string(i); };
    auto seed = [&](bool changed) {
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                         "workdir ann Main Main " + m_work.path()};
        for (int i = 0; i < kFolders; ++i) {
            const std::string repo = "Main/" + folder(i);
            args.insert(args.end(), {"--line", "file " + repo + "/x.txt text 1 1000 first\n", "--line",
                                     "file " + repo + "/y.txt text 1 1000 stays\n"});
            if (changed) args.insert(args.end(), {"--line", "file " + repo + "/x.txt text 2 2000 second\n"});
        }
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    };
    // The version the folder's line of x.txt records ("" when none).
    auto recorded = [&](int i) {
        const std::string meta = tmoxtest::TempDir::read(m_work.file(folder(i)) + "/.MyMOXServerInfo");
        const size_t at = meta.find("\nx.txt;");
        if (at == std::string::npos) return std::string();
        const size_t crcEnd = meta.find(';', at + 7);
        return meta.substr(crcEnd + 1, meta.find(';', crcEnd + 1) - crcEnd - 1);
    };
    seed(false);
    auto r = Get({"/", "-pMain", "-bMain", "-r"});
    m_server.Stop();
    ASSERT_EQ(0, r.exitCode) << r.err;
    // Every third folder's copy is the user's own work: edited, writable.
    const std::string edited = "the user's own words\n";
    auto editedHere = [](int i) { return i % 3 == 1; };
    for (int i = 0; i < kFolders; ++i) {
        if (!editedHere(i)) continue;
        const std::string path = m_work.file(folder(i) + "/x.txt");
        ::chmod(path.c_str(), 0644);
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(nullptr, f);
        std::fputs(edited.c_str(), f);
        std::fclose(f);
    }
    seed(true);
    r = Get({"/", "-pMain", "-bMain", "-r", "-wskip"});
    m_server.Stop();
    EXPECT_EQ(0, r.exitCode) << r.err;
    std::vector<ino_t> placed(kFolders, 0);
    for (int i = 0; i < kFolders; ++i) {
        SCOPED_TRACE(folder(i));
        const std::string x = tmoxtest::TempDir::read(m_work.file(folder(i) + "/x.txt"));
        EXPECT_EQ(editedHere(i) ? edited : std::string("second\n"), x);
        EXPECT_EQ(!editedHere(i), recorded(i) == "2") << recorded(i);
        struct stat st;
        ASSERT_EQ(0, ::stat(m_work.file(folder(i) + "/x.txt").c_str(), &st));
        placed[i] = st.st_ino;
        const std::vector<std::string> names = tmoxtest::Names(m_work.file(folder(i)));
        EXPECT_EQ((std::set<std::string>{".MyMOXServerInfo", "x.txt", "y.txt"}),
                  std::set<std::string>(names.begin(), names.end()));
    }
    // No placed file is placed again: each one's line is there.
    seed(true);
    r = Get({"/", "-pMain", "-bMain", "-r", "-wskip"});
    m_server.Stop();
    EXPECT_EQ(0, r.exitCode) << r.err;
    for (int i = 0; i < kFolders; ++i) {
        SCOPED_TRACE(folder(i));
        struct stat st;
        ASSERT_EQ(0, ::stat(m_work.file(folder(i) + "/x.txt").c_str(), &st));
        EXPECT_EQ(placed[i], st.st_ino);
        EXPECT_EQ(!editedHere(i), recorded(i) == "2") << recorded(i);
        EXPECT_EQ(editedHere(i) ? edited : std::string("second\n"),
                  tmoxtest::TempDir::read(m_work.file(folder(i) + "/x.txt")));
    }
}

TEST_F(GetTest, ADroppedConnectionEndsTheRunWithOneMessage) {
    // Five bundles of 20,000-byte files; the connection dies in the second.
    Start({"--line", "gen Main/many f 200 20000", "--line", "workdir ann Main Main/many " + m_work.path() + "/many",
           "--fault", "drop-after=1500000"});
    auto r = Get({"/", "-pMain", "-bMain", "-r"});
    EXPECT_EQ(1, r.exitCode);
    // Said once.
    EXPECT_EQ(1u, Count(r.err, "Communication error.")) << r.err;
    EXPECT_EQ(0u, Count(r.err, "Socket Error")) << r.err;
}

// The connection drops at points all through a bundle's reply, in file
// contents, in a member's head and between two members: a run that did not
// place every file fails and says so once; the files it placed are whole.
// (Between two members the reply used to end as if complete.)
TEST_F(GetTest, ADropAnywhereInABundleReplyIsToldOnce) {
    const std::string many = m_work.path() + "/many";
    size_t partial = 0;
    for (int dropAfter = 3600; dropAfter <= 4100; dropAfter += 9) {
        SCOPED_TRACE(dropAfter);
        for (const std::string& name : Names(many)) ::unlink((many + "/" + name).c_str());
        Start({"--line", "gen Main/many f 6 10", "--line", "workdir ann Main Main/many " + many, "--fault",
               "drop-after=" + std::to_string(dropAfter)});
        auto r = Get({"/", "-pMain", "-bMain", "-r"});
        m_server.Stop();
        std::vector<std::string> placed;
        for (const std::string& name : Names(many))
            if (name != ".MyMOXServerInfo") placed.push_back(name);
        EXPECT_LT(placed.size(), 6u) << "the drop falls inside the bundle's reply";
        EXPECT_EQ(1, r.exitCode) << r.out;
        EXPECT_EQ(1u, Count(r.err, "Communication error.")) << r.err;
        for (const std::string& name : placed) EXPECT_EQ(10u, tmoxtest::TempDir::read(many + "/" + name).size());
        if (!placed.empty()) ++partial;
    }
    EXPECT_GT(partial, 0u) << "some drops fall after whole files";
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The connection drops while the reply of a bundle of writable copies from
// three folders arrives (each copy compared and asked about, answered yes):
// the run fails and says so once; every copy is either the server's whole
// file, placed and listed once, or the user's own, untouched.
TEST_F(GetTest, ADropInABundleAcrossFoldersOfComparedCopiesLosesNothing) {
    const std::vector<std::string> folders = {"a", "b", "c"};
    std::set<std::string> placedSomewhere;
    size_t partial = 0;
    for (int dropAfter = 4000; dropAfter <= 28000; dropAfter += 3000) {
        SCOPED_TRACE(dropAfter);
        tmoxtest::TempDir work;
        std::vector<std::string> args = {"--fault", "drop-after=" + std::to_string(dropAfter)};
        for (const std::string& folder : folders) {
            args.insert(args.end(), {"--line", "gen Main/" + folder + " " + folder + " 4 2000", "--line",
                                     "workdir ann Main Main/" + folder + " " + work.file(folder)});
            ASSERT_EQ(0, ::mkdir(work.file(folder).c_str(), 0755));
            for (int n = 0; n < 4; ++n)
                work.write(folder + "/" + folder + std::to_string(n) + ".txt", "mine " + folder + std::to_string(n) + "\n");
        }
        Start(args);
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                      {"get", "/", "-pMain", "-bMain", "-r", "-e", "-d" + work.path(),
                                       "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"},
                                      Repeat("y\n", 24));
        m_server.Stop();
        EXPECT_EQ(1, r.exitCode) << r.out << r.err;
        EXPECT_EQ(1u, Count(r.err, "Communication error.")) << r.err;
        size_t placed = 0;
        for (const std::string& folder : folders)
            for (int n = 0; n < 4; ++n) {
                const std::string name = folder + std::to_string(n) + ".txt";
                const std::string text = tmoxtest::TempDir::read(work.file(folder + "/" + name));
                if (text.size() == 2000u) {
                    ++placed;
                    placedSomewhere.insert(folder);
                    EXPECT_EQ(1u, Count(r.out, "  " + work.file(folder + "/" + name) + "\n")) << r.out;
                } else {
                    EXPECT_EQ("mine " + folder + std::to_string(n) + "\n", text);
                }
            }
        if (placed > 0 && placed < 12) ++partial;
    }
    EXPECT_GT(partial, 0u) << "some drops fall inside the bundle's reply after whole files";
    EXPECT_EQ(3u, placedSomewhere.size()) << "drops fall in each folder's part of the bundle";
}

// Folders, each with a file that changed on the server (to 2,000 bytes)
// and one that left it (a seed before and one after), as a working
// directory under root. The files that leave come last: the others keep
// their ids.
std::string NewText(const std::string& folder) { return "new " + folder + std::string(1995, 'x') + "\n"; }
std::vector<std::string> LeftInFolders(const std::string& root, bool after, const std::vector<std::string>& folders) {
    std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                     "workdir ann Main Main " + root};
    for (const std::string& f : folders)
        args.insert(args.end(), {"--line", "workdir ann Main Main/" + f + " " + root + "/" + f, "--line",
                                 "file Main/" + f + "/k0.txt text " + (after ? "2" : "1") + " 1000 " +
                                     (after ? NewText(f).substr(0, 2000) + "\\n" : "old " + f + "\\n"),
                                 "--line", "file Main/" + f + "/k1.txt text 1 1000 same\\n"});
    if (!after)
        for (const std::string& f : folders)
            args.insert(args.end(), {"--line", "file Main/" + f + "/gone.txt text 1 1000 bye\\n"});
    return args;
}

// The folders' files got from a server before the change, then each
// folder's file that is to leave put in a local state of its own.
void GetThenPrepare(tmoxtest::TempDir& work, tmoxtest::DevServer& before, const std::vector<std::string>& folders) {
    ASSERT_TRUE(before.Start(LeftInFolders(work.path(), false, folders))) << before.error();
    auto got = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                    {"get", "/", "-pMain", "-bMain", "-r", "-d" + work.path(), "-yann:pw",
                                     "-z127.0.0.1:" + std::to_string(before.port())});
    ASSERT_EQ(0, got.exitCode) << got.err;
    for (size_t k = 0; k < folders.size(); ++k) Prepare(work.file(folders[k] + "/gone.txt"), kStates[k]);
}

// A question on a pipe is asked again after input that is no answer.
std::string WithoutQuestions(std::string out) {
    for (const std::string& what : {std::string(" is modified, delete anyway? (y/n): "), std::string("*** incorrect input ***\n")})
        for (size_t p; (p = out.find(what)) != std::string::npos;) {
            const size_t from = what[0] == ' ' ? out.rfind('\n', p) + 1 : p;
            size_t to = p + what.size();
            if (to < out.size() && out[to] == '\n' && what[0] == ' ') ++to;
            out.erase(from, to - from);
        }
    return out;
}

// Files that left the server in several folders, each in another state,
// each folder with a file to fetch: with the question about an edit
// answered by an option the deletion waits while the bundle goes on into
// the next folders; what is deleted, what is said and in which order is as
// when each folder's bundle ends there (the same answer given on a pipe).
TEST_F(GetLocalStateTest, FilesThatLeftTheServerInManyFoldersGoInTheWalksOrder) {
    const std::vector<std::string> folders = {"a", "b", "c", "d"};
    struct Row {
        const char* what;
        std::vector<std::string> options;
        const char* input;
        bool agrees;
        int exitCode;  // 1: the input ended at a question
    } rows[] = {
        {"-wskip", {"-wskip"}, "", false, 0},
        {"nothing on a pipe", {}, "", false, 1},
        {"-wreplace", {"-wreplace"}, "", true, 0},
        {"y on a pipe", {}, "y\ny\ny\ny\n", true, 0},
    };
    std::string outputs[4];
    for (size_t n = 0; n < 4; ++n) {
        const Row& row = rows[n];
        SCOPED_TRACE(row.what);
        tmoxtest::TempDir work;
        tmoxtest::DevServer before, after;
        GetThenPrepare(work, before, folders);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(after.Start(LeftInFolders(work.path(), true, folders))) << after.error();
        std::vector<std::string> get = {"get", "/", "-pMain", "-bMain", "-r", "-d" + work.path(), "-yann:pw",
                                        "-z127.0.0.1:" + std::to_string(after.port())};
        get.insert(get.end(), row.options.begin(), row.options.end());
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), get, row.input);
        EXPECT_EQ(row.exitCode, r.exitCode) << r.err << r.out;
        size_t at = 0;
        for (size_t k = 0; k < folders.size(); ++k) {
            const LocalState& state = kStates[k];
            SCOPED_TRACE(state.what);
            const std::string gone = work.file(folders[k] + "/gone.txt");
            const bool kept = state.edited && !row.agrees;
            EXPECT_EQ(kept, Exists(gone));
            if (kept) {
                EXPECT_EQ("mine\n", tmoxtest::TempDir::read(gone));
                EXPECT_EQ(!state.writable, IsReadOnly(gone));
            }
            EXPECT_EQ(NewText(folders[k]), tmoxtest::TempDir::read(work.file(folders[k] + "/k0.txt")));
            // The folder's fetched file, then its deletion, then the next folder.
            const size_t fetched = r.out.find(work.file(folders[k] + "/k0.txt"), at);
            const std::string line = gone + (kept ? " not deleted locally\n" : " deleted locally\n");
            const size_t deleted = r.out.find(line, at);
            EXPECT_NE(std::string::npos, fetched) << r.out;
            EXPECT_NE(std::string::npos, deleted) << r.out;
            EXPECT_LT(fetched, deleted) << r.out;
            EXPECT_EQ(1u, Count(r.out, line)) << r.out;
            at = deleted;
            EXPECT_EQ(std::string::npos,
                      tmoxtest::TempDir::read(work.file(folders[k] + "/.MyMOXServerInfo")).find("gone.txt"));
        }
        outputs[n] = WithoutQuestions(r.out);
        for (size_t p; (p = outputs[n].find(work.path())) != std::string::npos;)
            outputs[n].replace(p, work.path().size(), "ROOT");
    }
    EXPECT_EQ(outputs[1], outputs[0]);
    EXPECT_EQ(outputs[3], outputs[2]);
}

// The connection drops while the reply of a bundle that goes on past
// folders with files that left the server arrives: the run fails and says
// so once; a folder's unlisted copy goes only once its fetched file is
// placed, an edited one never, and nothing else is lost.
TEST_F(GetLocalStateTest, ADropInABundleAcrossFoldersWithFilesThatLeftLosesNothing) {
    const std::vector<std::string> folders = {"a", "b", "c", "d"};
    size_t partial = 0;
    for (int dropAfter = 2000; dropAfter <= 14000; dropAfter += 1000) {
        SCOPED_TRACE(dropAfter);
        tmoxtest::TempDir work;
        tmoxtest::DevServer before, after;
        GetThenPrepare(work, before, folders);
        if (HasFatalFailure()) return;
        std::vector<std::string> args = LeftInFolders(work.path(), true, folders);
        args.insert(args.end(), {"--fault", "drop-after=" + std::to_string(dropAfter)});
        ASSERT_TRUE(after.Start(args)) << after.error();
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                      {"get", "/", "-pMain", "-bMain", "-r", "-d" + work.path(), "-yann:pw",
                                       "-z127.0.0.1:" + std::to_string(after.port()), "-wreplace"});
        if (r.exitCode == 0) continue;  // the drop fell after the last reply
        EXPECT_EQ(1u, Count(r.err, "Communication error.")) << r.err;
        size_t placed = 0;
        for (size_t k = 0; k < folders.size(); ++k) {
            SCOPED_TRACE(folders[k]);
            const std::string k0 = tmoxtest::TempDir::read(work.file(folders[k] + "/k0.txt"));
            const std::string gone = work.file(folders[k] + "/gone.txt");
            EXPECT_TRUE(k0 == "old " + folders[k] + "\n" || k0 == NewText(folders[k])) << k0;
            EXPECT_EQ("same\n", tmoxtest::TempDir::read(work.file(folders[k] + "/k1.txt")));
            if (k0[0] == 'n') ++placed;
            // Deleted only after its folder's file is placed, and said once.
            if (!Exists(gone)) {
                EXPECT_EQ('n', k0[0]) << r.out << r.err;
                EXPECT_EQ(1u, Count(r.out, gone + " deleted locally\n")) << r.out;
            } else {
                EXPECT_EQ(0u, Count(r.out, gone + " deleted locally\n")) << r.out;
                EXPECT_EQ(kStates[k].edited ? "mine\n" : "bye\n", tmoxtest::TempDir::read(gone));
            }
        }
        if (placed > 0 && placed < folders.size()) ++partial;
    }
    EXPECT_GT(partial, 0u) << "some drops fall inside the bundle's reply after whole files";
}

TEST_F(GetTest, AFolderThatCannotBeWrittenStopsTheRunAtTheFirstFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    Start({"--line", "gen Main f 60 10"});
    auto r = Get({"/", "-pMain", "-bMain", "-d" + m_target.path()});
    ASSERT_EQ(0, r.exitCode) << r.err;
    m_server.Stop();
    Start({"--line", "gen Main f 60 20"});
    ::chmod(m_target.path().c_str(), 0555);
    const auto begin = std::chrono::steady_clock::now();
    r = Get({"/", "-pMain", "-bMain", "-d" + m_target.path(), "-wreplace"});
    const auto took = std::chrono::steady_clock::now() - begin;
    ::chmod(m_target.path().c_str(), 0755);
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(1u, Count(r.err, "get error: Could not rename local file: ")) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("(Permission denied)")) << r.err;
    // No pause before retries that cannot succeed.
    EXPECT_LT(took, std::chrono::seconds(20));
    EXPECT_EQ(10u, tmoxtest::TempDir::read(m_target.file("f0.txt")).size());
}

// Deletions blank their lines in place (see the recorder's tests) and the
// file is compacted once at the end.
TEST_F(GetTest, LocalDeletionsLeaveACompactMetadataFile) {
    Start({"--line", "gen Main f 300 5"});
    auto r = Get({"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    m_server.Stop();
    Start();
    r = Get({"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(300u, Count(r.out, " deleted locally\n"));
    const std::string meta = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
    EXPECT_EQ(std::string::npos, meta.find("f1")) << meta;
    EXPECT_EQ(std::string::npos, meta.find("  ")) << "no blanked lines left";
}

TEST_F(GetTest, AFolderInTheWayOfAFileIsReportedAtOnceWithoutRetries) {
    Start({"--line", "gen Main f 30 10"});
    for (int i = 0; i < 30; ++i) ASSERT_EQ(0, ::mkdir(m_target.file("f" + std::to_string(i) + ".txt").c_str(), 0755));
    for (const char* answer : {"-wreplace", "-wskip"}) {
        const auto begin = std::chrono::steady_clock::now();
        auto r = Get({"/", "-pMain", "-bMain", "-d" + m_target.path(), answer});
        const auto took = std::chrono::steady_clock::now() - begin;
        EXPECT_EQ(1, r.exitCode) << answer;
        EXPECT_EQ(30u, Count(r.err, "(Is a directory)")) << r.err;
        EXPECT_NE(std::string::npos, r.err.find("get error: Could not rename local file: " + m_target.file("f7.txt") +
                                                " (Is a directory)\n"))
            << r.err;
        // An error that cannot clear is not retried (three pauses of 500 ms per file before).
        EXPECT_LT(took, std::chrono::seconds(30)) << answer;
    }
}

}  // namespace

namespace {

// A get writes its lines in blocks when standard output is not a terminal:
// a no-op get of a folder of many files (more than one block of lines) writes
// exactly the lines it wrote one at a time, in their order.
// A file's line with its version shown, for a plain name and a name beyond
// ASCII, as the get fetches it and as the next get finds it current.
TEST(GetHeldLines, LinesWithTheVersionShownForPlainAndOtherNames) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir work;
    tmoxtest::TempDir seedDir;
    const std::string seed = "mainline Main MID-7\n"
                             "file Main/a.txt text 3 1000 x\\n\n"
                             "file Main/d\xC3\xA9j\xC3\xA0.txt text 12 1000 y\\n\n"
                             "workdir ann Main Main " + work.path() + "\n";
    const std::string seedPath = seedDir.file("seed");
    FILE* f = std::fopen(seedPath.c_str(), "w");
    ASSERT_NE(nullptr, f);
    std::fwrite(seed.data(), 1, seed.size(), f);
    std::fclose(f);
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--seed", seedPath})) << server.error();
    const std::vector<std::string> args = {"get", "/", "-pMain", "-bMain", "-r", "-j",
                                           "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"};
    const std::string a = work.file("a.txt"), other = work.file("d\xC3\xA9j\xC3\xA0.txt");
    auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("get from Main:\n  " + a + " v3\n  " + other + " v12\n", r.out);
    r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("get from Main:\n  " + a + " v3 - [current]\n  " + other + " v12 - [current]\n", r.out);
    EXPECT_EQ("", r.err);
}

TEST(GetHeldLines, ANoOpGetOfManyFilesWritesEveryLineInItsOrder) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir work;
    tmoxtest::TempDir seedDir;
    const int kFiles = 2500;  // about 150 KB of lines
    std::string seed = "mainline Main MID-7\n";
    for (int i = 0; i < kFiles; ++i) seed += "file Main/f" + std::to_string(10000 + i) + ".txt text 1 1000 x\\n\n";
    seed += "workdir ann Main Main " + work.path() + "\n";
    const std::string seedPath = seedDir.file("seed");
    FILE* f = std::fopen(seedPath.c_str(), "w");
    ASSERT_NE(nullptr, f);
    std::fwrite(seed.data(), 1, seed.size(), f);
    std::fclose(f);
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--seed", seedPath})) << server.error();
    const std::vector<std::string> args = {"get", "/", "-pMain", "-bMain", "-r",
                                           "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"};
    auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    ASSERT_EQ(0, r.exitCode) << r.err;
    std::string expected = "get from Main:\n";
    for (int i = 0; i < kFiles; ++i)
        expected += "  " + work.file("f" + std::to_string(10000 + i) + ".txt") + " - [current]\n";
    EXPECT_EQ(expected, r.out);
    EXPECT_EQ("", r.err);
}

// A local folder name (as -d gives it; the server refuses such names) that
// makes a's line exactly `length` bytes long as the first get writes it
// ("  " + path + "\n"), beginning with lead, in parts the file system takes.
std::string FolderForLine(const std::string& root, size_t length, const std::string& lead) {
    const size_t fixed = 2 + root.size() + 1 + std::string("/a.txt").size() + 1;
    std::string folder = lead;
    while (fixed + folder.size() < length)
        folder += folder.size() % 201 == 200 && fixed + folder.size() + 1 < length ? '/' : 'p';
    return folder;
}

// While standard output is not a terminal, a get gathers the lines whose
// paths go out as they stand into blocks; a line whose path shows escaped
// (ZQShownName: controls and bytes that are not UTF-8 as \xHH, a C1 control
// by its number) takes the output's checks. Either way each line reads as
// the path shows, in its place. Rows: the local folder (its name, how the
// lines show it, or a line length around the 1 KiB a line was put together
// in, plain and with a tab); each holds a.txt and a name from the server
// whose last bytes are a C1 control in UTF-8.
TEST(GetHeldLines, EachLineShowsItsPathAsTheOutputChecksMakeIt) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir work;
    tmoxtest::TempDir seedDir;
    const std::string seed = "mainline Main MID-7\n"
                             "file Main/a.txt text 1 1000 x\\n\n"
                             "file Main/x\xC2\x85.txt text 1 1000 y\\n\n";
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--seed", seedDir.write("seed", seed)})) << server.error();
    struct Row {
        const char* what;
        std::string folder;
        std::string shown;
        size_t length;  // of a's first line; 0: the folder as it is
        const char* lead;
        std::string second = "x\\u{0085}.txt";  // how the second file's name is shown
    };
    const std::vector<Row> rows = {
        {"plain", "plain", "plain", 0, ""},
        {"a tab", "t\tab", "t\\x09ab", 0, ""},
        {"a control", "c\x01x", "c\\x01x", 0, ""},
        {"a DEL", "d\x7F", "d\\x7F", 0, ""},
        {"a backslash", "b\\s", "b\\\\s", 0, ""},
        {"a right-to-left override", "r\xE2\x80\xAEtxt.exe", "r\\u{202E}txt.exe", 0, ""},
        // Help texts' words in a name are the name's own.
        {"a help text's word", "USEROPTIONPARAMETER", "USEROPTIONPARAMETER", 0, ""},
        {"another help text's word", "USEROPTIONHELP", "USEROPTIONHELP", 0, ""},
        {"UTF-8", "d\xC3\xA9j\xC3\xA0", "d\xC3\xA9j\xC3\xA0", 0, ""},
        // Not UTF-8: each such byte is shown by its number.
        {"Latin-1", "\xE9t\xE9", "\\xE9t\\xE9", 0, ""},
        {"a line of 1 KiB", "", "", 1024, ""},
        {"a line past 1 KiB", "", "", 1025, ""},
        {"a line of 1 KiB with a tab", "", "", 1024, "\t"},
        {"a line past 1 KiB with a tab", "", "", 1025, "\t"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string folder = row.length ? FolderForLine(work.path(), row.length, row.lead) : row.folder;
        // A tab in a folder of a long line shows as \x09.
        std::string shown = row.length ? folder : row.shown;
        for (size_t at; row.length && (at = shown.find('\t')) != std::string::npos;) shown.replace(at, 1, "\\x09");
        std::filesystem::create_directories(work.file(folder));
        const std::vector<std::string> args = {"get", "/", "-pMain", "-bMain", "-r", "-d" + work.file(folder),
                                               "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"};
        const std::string dir = ZQShownName(work.path()) + "/" + shown;
        for (const char* ending : {"\n", " - [current]\n"}) {
            auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
            ASSERT_EQ(0, r.exitCode) << r.err;
            EXPECT_EQ("get from Main:\n  " + dir + "/a.txt" + ending + "  " + dir + "/" + row.second + ending, r.out);
            if (row.length && std::string(ending) == "\n") {
                EXPECT_EQ(row.length + (shown.size() - folder.size()), r.out.find('\n', 15) - 14);
            }
            EXPECT_EQ("", r.err);
        }
    }
}

}  // namespace

// A folder whose metadata file is too large to be held whole (30,000 files,
// over 1 MB of lines): an update replaces the files that changed on the
// server but the one the user edited, records each placed file's new
// version, brings back a deleted one, and keeps every other line; the next
// get places nothing again.
TEST(GetLargeFolder, AnUpdateOfAFolderOfManyFilesRecordsEachPlacedFileAndKeepsTheUsersEdit) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir work;
    tmoxtest::TempDir seedDir;
    const int kFiles = 30000;
    const auto name = [](int i) { return "f" + std::to_string(100000 + i) + ".txt"; };
    const auto changed = [](int i) { return i % 3000 == 7; };  // ten files
    const int kEdited = 3007, kDeleted = 9007, kDeletedUnchanged = 12345;
    std::string base = "mainline Main MID-7\n";
    for (int i = 0; i < kFiles; ++i) base += "file Main/" + name(i) + " text 1 1000 first\\n\n";
    base += "workdir ann Main Main " + work.path() + "\n";
    std::string next = base;
    for (int i = 0; i < kFiles; ++i)
        if (changed(i)) next += "file Main/" + name(i) + " text 2 2000 second\\n\n";
    const auto get = [&](const std::string& seed, const char* answer) {
        tmoxtest::DevServer server;
        EXPECT_TRUE(server.Start({"--user", "ann:pw", "--seed", seedDir.write("seed", seed)}))
            << server.error();
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                    {"get", "/", "-pMain", "-bMain", "-r", answer,
                                     "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
    };
    const std::string meta = work.file(".MyMOXServerInfo");
    auto r = get(base, "-wskip");
    ASSERT_EQ(0, r.exitCode) << r.err;
    ASSERT_GT(tmoxtest::TempDir::read(meta).size(), size_t(1) << 20);
    // The user's work: one changed file edited (writable), one changed and
    // one unchanged file deleted.
    const std::string edited = work.file(name(kEdited));
    ::chmod(edited.c_str(), 0644);
    work.write(name(kEdited), "the user's own words\n");
    ASSERT_EQ(0, ::unlink(work.file(name(kDeleted)).c_str()));
    ASSERT_EQ(0, ::unlink(work.file(name(kDeletedUnchanged)).c_str()));
    r = get(next, "-wskip");
    EXPECT_EQ(0, r.exitCode) << r.err;
    // Each line of the metadata file by its name, and the version it records.
    const auto versions = [&]() {
        std::map<std::string, std::string> out;
        const std::string text = tmoxtest::TempDir::read(meta);
        size_t at = 0, lines = 0;
        std::string last;
        for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string line = text.substr(at, end - at);
            if (++lines <= 4) continue;
            const size_t a = line.find(';'), b = line.find(';', a + 1), c = line.find(';', b + 1);
            EXPECT_LT(last, line.substr(0, a)) << "names rise";
            last = line.substr(0, a);
            EXPECT_TRUE(out.emplace(last, line.substr(b + 1, c - b - 1)).second) << "one line of " << last;
        }
        return out;
    };
    std::map<std::string, std::string> recorded = versions();
    ASSERT_EQ(size_t(kFiles), recorded.size());
    std::vector<ino_t> inodes(kFiles);
    for (int i = 0; i < kFiles; ++i) {
        const bool placed = changed(i) && i != kEdited;
        EXPECT_EQ(placed ? "2" : "1", recorded[name(i)]) << name(i);
        const std::string text = tmoxtest::TempDir::read(work.file(name(i)));
        EXPECT_EQ(i == kEdited ? "the user's own words\n" : placed ? "second\n" : "first\n", text) << name(i);
        struct stat st;
        ASSERT_EQ(0, ::stat(work.file(name(i)).c_str(), &st)) << name(i);
        inodes[i] = st.st_ino;
    }
    r = get(next, "-wskip");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(recorded == versions());
    for (int i = 0; i < kFiles; ++i) {
        struct stat st;
        ASSERT_EQ(0, ::stat(work.file(name(i)).c_str(), &st)) << name(i);
        EXPECT_EQ(inodes[i], st.st_ino) << name(i);
    }
}

// A working folder whose metadata file has the old Mac form (each line
// ended by a CR alone) stays one through an update: the header and every
// file's line are read back, each placed file's line records its version,
// the file the user edited (writable) keeps the user's words and its old
// line, and the next get places nothing.
TEST(GetOldMacMetadata, AnUpdateKeepsTheFolderAndItsLines) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir work;
    tmoxtest::TempDir seedDir;
    std::string base = "mainline Main MID-7\n";
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        base += std::string("file Main/") + name + " text 1 1000 first\\n\n";
    base += "workdir ann Main Main " + work.path() + "\n";
    const std::string next = base +
                             "file Main/b.txt text 2 2000 second\\n\nfile Main/c.txt text 2 2000 third\\n\n"
                             "file Main/d.txt text 1 2000 new\\n\n";
    const auto get = [&](const std::string& seed) {
        tmoxtest::DevServer server;
        EXPECT_TRUE(server.Start({"--user", "ann:pw", "--seed", seedDir.write("seed", seed)}))
            << server.error();
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                    {"get", "/", "-pMain", "-bMain", "-r", "-wskip",
                                     "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
    };
    auto r = get(base);
    ASSERT_EQ(0, r.exitCode) << r.err;
    std::string meta = tmoxtest::TempDir::read(work.file(".MyMOXServerInfo"));
    std::replace(meta.begin(), meta.end(), '\n', '\r');
    work.write(".MyMOXServerInfo", meta);
    // Each record's name and version, as the next run reads them.
    const auto recorded = [&]() {
        CMOXCachedClientHiddenFile cache(CZQString(work.path().c_str()), false, 0);
        CZQString branch, repository;
        cache.GetMOXBranchAndRepository(branch, repository);
        std::string out = std::string(branch.GetSafeStringPtr(), branch.GetLength()) + " " +
                          std::string(repository.GetSafeStringPtr(), repository.GetLength()) + ":";
        for (uint32_t i = 1; i <= cache.GetRecordCount(); ++i)
            out += " " + cache.GetRecordAt(i)->m_fileName.Bytes() + "=" +
                   cache.GetRecordAt(i)->m_version.Bytes();
        return out;
    };
    ASSERT_EQ("Main Main: a.txt=1 b.txt=1 c.txt=1", recorded());
    const std::string edited = work.file("c.txt");
    ::chmod(edited.c_str(), 0644);
    work.write("c.txt", "the user's own words\n");

    r = get(next);
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("Main Main: a.txt=1 b.txt=2 c.txt=1 d.txt=1", recorded());
    EXPECT_EQ("second\n", tmoxtest::TempDir::read(work.file("b.txt")));
    EXPECT_EQ("new\n", tmoxtest::TempDir::read(work.file("d.txt")));
    EXPECT_EQ("the user's own words\n", tmoxtest::TempDir::read(edited));
    std::map<std::string, ino_t> inodes;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        struct stat st;
        ASSERT_EQ(0, ::stat(work.file(name).c_str(), &st)) << name;
        inodes[name] = st.st_ino;
    }
    r = get(next);
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("Main Main: a.txt=1 b.txt=2 c.txt=1 d.txt=1", recorded());
    for (const auto& [name, inode] : inodes) {
        struct stat st;
        ASSERT_EQ(0, ::stat(work.file(name).c_str(), &st)) << name;
        EXPECT_EQ(inode, st.st_ino) << name << " placed again";
    }
}
