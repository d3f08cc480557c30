// A local file or link that the folder's metadata does not record is the
// user's, whatever its mode: when the repository gains a file of its name, a
// get or a check-out asks about it as about a writable copy, and without an
// answer that lets it go (no terminal, input that ends, -wskip) it stays as
// the user left it. Only a recorded, unchanged read-only copy is replaced
// unasked. The state of the user's file (read-only, writable, a link; in a
// folder the client knows or one the repository gains) and the answer are the
// columns.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/MetadataLines.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

// What the user left where the repository's file comes.
struct UserFile {
    const char* what;
    const char* name;  // below the working folder
    bool link;         // a link to ../bin/prog, else a file "mine"
    mode_t mode;       // of a file
};
const UserFile kUserFiles[] = {
    {"a read-only file", "ref.txt", false, 0444},
    {"a writable file", "notes.txt", false, 0644},
    {"a link of the user's", "prog.lnk", true, 0},
    {"a read-only file in a folder the repository gains", "docs/spec.txt", false, 0444},
    {"a link in a folder the repository gains", "docs/tool.lnk", true, 0},
};

// The question about the user's file: it says what the file is.
std::string QuestionAbout(const std::string& path, const UserFile& f) {
    if (f.link) return path + " is a symbolic link that its folder's metadata does not record, replace it? (y/n): ";
    if (!(f.mode & 0222))
        return path + " is a read-only file that its folder's metadata does not record, replace it? (y/n): ";
    return path + " is writable, replace it? (y/n): ";
}

struct Answer {
    const char* what;
    std::vector<std::string> options;
    bool terminal;
    const char* input;
    bool replaces;  // the user's file goes
    bool asks;      // the question shows
};
const Answer kAnswers[] = {
    {"y on the terminal", {}, true, "y\n", true, true},
    {"n on the terminal", {}, true, "n\n", false, true},
    {"nothing on a pipe", {}, false, "", false, true},
    {"-wskip", {"-wskip"}, false, "", false, false},
    {"-wreplace", {"-wreplace"}, false, "", true, false},
};

std::string LinkTarget(const std::string& path) {
    char target[256] = {};
    return ::readlink(path.c_str(), target, sizeof target - 1) > 0 ? std::string(target) : std::string();
}

class GetUnrecordedLocalFilesTest : public ::testing::Test {
protected:
    // Main with a.txt (and, with gained, each user file's name too).
    void Start(bool gained) {
        m_server.Stop();
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7",
                                         "--line", "file Main/a.txt text 1 1000 a\\n",
                                         "--line", "workdir ann Main Main " + m_work.path()};
        if (gained)
            for (const UserFile& f : kUserFiles) {
                args.push_back("--line");
                args.push_back(std::string("file Main/") + f.name + " text 1 1000 theirs\\n");
            }
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    std::vector<std::string> Args(const std::string& command, std::vector<std::string> args) const {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return args;
    }
    tmoxtest::ProgramResult Run(const std::string& command, std::vector<std::string> args) const {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args(command, args), "");
    }
    // The working folder as a get of Main left it, with the user's file.
    void Prepare(const UserFile& f) {
        tmoxtest::RemoveTree(m_work.file("docs"));
        for (const UserFile& other : kUserFiles) {
            ::chmod(m_work.file(other.name).c_str(), 0644);
            ::unlink(m_work.file(other.name).c_str());
        }
        ::unlink(m_work.file(".MyMOXServerInfo").c_str());
        Start(false);
        ASSERT_EQ(0, Run("get", {"/", "-pMain", "-bMain", "-r"}).exitCode);
        ::mkdir(m_work.file("docs").c_str(), 0755);
        const std::string path = m_work.file(f.name);
        if (f.link) {
            ASSERT_EQ(0, ::symlink("../bin/prog", path.c_str()));
        } else {
            m_work.write(f.name, "mine\n");
            ASSERT_EQ(0, ::chmod(path.c_str(), f.mode));
        }
        Start(true);
    }
    // The user's file is as they left it (a check-out's copy kept writable,
    // as the checked-out file it is now).
    void ExpectKept(const UserFile& f, bool checkedOut = false) {
        const std::string path = m_work.file(f.name);
        struct stat st;
        ASSERT_EQ(0, ::lstat(path.c_str(), &st)) << f.name << " is gone";
        if (f.link) {
            EXPECT_TRUE(S_ISLNK(st.st_mode));
            EXPECT_EQ("../bin/prog", LinkTarget(path));
        } else {
            EXPECT_EQ("mine\n", tmoxtest::TempDir::read(path));
            EXPECT_EQ(checkedOut ? (f.mode | 0200) : f.mode, st.st_mode & 07777);
        }
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

TEST_F(GetUnrecordedLocalFilesTest, AGetAsksAboutTheUsersFileAndKeepsItUnlessTheAnswerLetsItGo) {
    for (const UserFile& f : kUserFiles) {
        for (const Answer& answer : kAnswers) {
            SCOPED_TRACE(std::string(f.what) + ", " + answer.what);
            Prepare(f);
            const std::string path = m_work.file(f.name);
            std::vector<std::string> get = {"/", "-pMain", "-bMain", "-r"};
            get.insert(get.end(), answer.options.begin(), answer.options.end());
            const std::string question = QuestionAbout(path, f);
            const auto r = answer.terminal ? tmoxtest::RunOnTerminal(Args("get", get), question, answer.input)
                                           : tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args("get", get), "");
            // Input that ends before an answer fails the run, as for any question.
            EXPECT_EQ(answer.asks && !answer.terminal ? 1 : 0, r.exitCode) << r.out << r.err;
            if (answer.terminal) {
                EXPECT_TRUE(tmoxtest::Has(r.out, question)) << r.out;
            }
            if (!answer.asks) {
                EXPECT_FALSE(tmoxtest::Has(r.out, "replace it?")) << r.out;
            }
            if (answer.replaces) {
                EXPECT_EQ("theirs\n", tmoxtest::TempDir::read(path));
                EXPECT_TRUE(tmoxtest::IsReadOnly(path));
            } else {
                ExpectKept(f);
                // Kept at the user's word: its plain line.
                EXPECT_TRUE(tmoxtest::Has(r.out, "  " + path + (answer.terminal ? "\r\n" : "\n"))) << r.out;
                EXPECT_FALSE(tmoxtest::Has(r.out, "[skipped]")) << r.out;
            }
            // The files the user did not have are brought all the same.
            for (const UserFile& other : kUserFiles)
                if (&other != &f) {
                    EXPECT_EQ("theirs\n", tmoxtest::TempDir::read(m_work.file(other.name))) << other.name;
                }
        }
    }
}

// A recorded copy that the user left read-only and unchanged is the client's
// own: the next version replaces it unasked, as before.
TEST_F(GetUnrecordedLocalFilesTest, ARecordedUnchangedReadOnlyCopyIsStillReplacedUnasked) {
    Start(true);
    ASSERT_EQ(0, Run("get", {"/", "-pMain", "-bMain", "-r"}).exitCode);
    m_server.Stop();
    ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                "file Main/a.txt text 1 1000 a\\n", "--line", "file Main/a.txt text 2 1000 a2\\n",
                                "--line", "workdir ann Main Main " + m_work.path()}));
    const auto r = Run("get", {"a.txt", "-pMain", "-bMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_FALSE(tmoxtest::Has(r.out, "replace it?")) << r.out;
    EXPECT_EQ("a2\n", tmoxtest::TempDir::read(m_work.file("a.txt")));
}

// A check-out whose file the user already has, unrecorded and read-only:
// the copy is kept unless the answer lets it go.
TEST_F(GetUnrecordedLocalFilesTest, ACheckOutAsksAboutTheUsersReadOnlyFile) {
    const UserFile& f = kUserFiles[0];
    for (const Answer& answer : kAnswers) {
        if (!answer.options.empty()) continue;  // a check-out's own options differ
        SCOPED_TRACE(answer.what);
        Prepare(f);
        const std::string path = m_work.file(f.name);
        const std::vector<std::string> checkout = {f.name, "-pMain", "-bMain", "-c-"};
        const std::string question = QuestionAbout(path, f);
        const auto r = answer.terminal
                           ? tmoxtest::RunOnTerminal(Args("checkout", checkout), question, answer.input)
                           : tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args("checkout", checkout), "");
        if (answer.terminal) {
            EXPECT_TRUE(tmoxtest::Has(r.out, question)) << r.out;
        }
        if (answer.replaces) {
            EXPECT_EQ("theirs\n", tmoxtest::TempDir::read(path));
        } else {
            ExpectKept(f, true);
        }
    }
}

}  // namespace
