// A newcomer's first session with tmox against the development server:
// prompts answered from a pipe, the end of input at a question, the texts
// for a folder that names no repository, and a recursive working folder.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;
using tmoxtest::TempDir;

std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

mode_t Mode(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The mainline Demo, each of a.txt and b.txt in two versions, two levels of
// sub-repositories, and ann's working folder for the mainline (seeded with
// the directive given: "workdir" is inherited below, "workdirtop" is not).
class FirstSession : public ::testing::Test {
protected:
    // A fresh working folder and server.
    void Start(const std::string& mapping = "workdir") {
        m_server.Stop();
        m_workDir.reset(new TempDir());
        m_work = RealPath(m_workDir->path());
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Demo"};
        for (const char* line : {"file Demo/a.txt text 1 1000 a one\\n", "file Demo/a.txt text 2 2000 a two\\n",
                                 "file Demo/b.txt text 1 1000 b one\\n", "file Demo/b.txt text 2 2000 b two\\n",
                                 "file Demo/sub/s.txt text 1 1000 s\\n", "file Demo/sub/deep/d.txt text 1 1000 d\\n"}) {
            args.push_back("--line");
            args.push_back(line);
        }
        if (!mapping.empty()) {
            args.push_back("--line");
            args.push_back(mapping + " ann Demo Demo " + m_work);
        }
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    // tmox with the server and login (unless they were stored with
    // setclient), standard input from stdin, in the working folder unless
    // another is given.
    tmoxtest::ProgramResult Run(std::vector<std::string> args, const std::string& stdin = std::string(),
                                const std::string& cwd = std::string()) {
        if (!m_settingsStored) {
            args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
            args.push_back("-yann:pw");
        }
        tmoxtest::ScopedCwd in(cwd.empty() ? m_work : cwd);
        EXPECT_TRUE(in.ok());
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, stdin);
    }
    std::string File(const std::string& name) const { return TempDir::read(m_work + "/" + name); }

    // Stores the server and login as a newcomer does; Run then gives neither.
    void StoreSettings() {
        const tmoxtest::ProgramResult r = Run({"setclient", "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        m_settingsStored = true;
    }

    tmoxtest::TempHome m_home;
    bool m_settingsStored = false;
    std::unique_ptr<TempDir> m_workDir;
    std::string m_work;  // m_workDir as the current folder reads it
    tmoxtest::DevServer m_server;
};

// A prompt answered from a pipe is written as it stands, with no line end
// of its own (a terminal shows the one its user types).
TEST_F(FirstSession, PromptsAnsweredFromAPipeAreWrittenAsTheyStand) {
    Start();
    ASSERT_EQ(0, Run({"get", "/", "-pDemo", "-bDemo"}).exitCode);
    const struct Row {
        std::vector<std::string> args;
        std::string input;
        std::string err;  // standard error, whole
        std::string out;  // the start of standard output
    } rows[] = {
        {{"checkout", "a.txt"}, "my comment\n", "Comment for check out: ", "check out from Demo:\n"},
        {{"checkin", "a.txt"}, "", "Comment for check-in: ", "check in to Demo:\n"},
        {{"rename", "b.txt", "c.txt"}, "", "Comment for rename: ", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0]);
        const tmoxtest::ProgramResult r = Run(row.args, row.input);
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(row.err, r.err);
        EXPECT_EQ(0u, r.out.rfind(row.out, 0)) << r.out;
    }
    EXPECT_EQ("a two\n", File("a.txt"));  // checked in unchanged: nothing lost
}

// One of the user's local copies, in one state.
struct LocalCopy {
    const char* what;
    bool edited;
    bool writable;
    const char* question;  // what is asked about it; null: nothing
};

const LocalCopy kCopies[] = {
    {"edited, writable", true, true, " is modified, replace it? (y/n): "},
    {"as fetched, writable", false, true, " is writable, replace it? (y/n): "},
    {"edited, read-only", true, false, " is modified, replace it? (y/n): "},
    {"as fetched, read-only", false, false, nullptr},
};

// The end of input at a replace question is no answer: said once, the local
// copy stays as it is, and the run fails. "y" and "n" from a pipe answer as
// on a terminal. Get and check out ask the same questions.
TEST_F(FirstSession, EndOfInputAtAReplaceQuestionKeepsTheFileAndFails) {
    const struct Answer {
        const char* input;
        bool replaced;
        int exitCode;
    } answers[] = {{"", false, 1}, {"n\n", false, 0}, {"y\n", true, 0}};
    for (const char* command : {"get", "checkout"}) {
        for (const LocalCopy& copy : kCopies) {
            for (const Answer& answer : answers) {
                SCOPED_TRACE(std::string(command) + ", " + copy.what + ", input \"" + answer.input + "\"");
                Start();
                ASSERT_EQ(0, Run({"get", "a.txt", "-v1", "-pDemo", "-bDemo"}).exitCode);
                const std::string path = m_work + "/a.txt";
                if (copy.edited) {
                    ::chmod(path.c_str(), 0644);
                    Write(path, "my work\n");
                }
                ::chmod(path.c_str(), copy.writable ? 0644 : 0444);
                const std::string before = File("a.txt");
                std::vector<std::string> args = {command, "a.txt"};
                if (std::string(command) == "checkout") args.push_back("-ccwork");
                const tmoxtest::ProgramResult r = Run(args, answer.input);
                if (!copy.question) {
                    // Nothing to ask: the read-only copy is replaced.
                    EXPECT_EQ(0, r.exitCode) << r.err;
                    EXPECT_EQ("a two\n", File("a.txt"));
                    EXPECT_FALSE(Has(r.out, "?")) << r.out;
                    continue;
                }
                EXPECT_EQ(answer.exitCode, r.exitCode) << r.out << r.err;
                EXPECT_EQ(1u, Count(r.out, path + copy.question)) << r.out;
                EXPECT_EQ(answer.input[0] == '\0' ? 1u : 0u, Count(r.err, "No answer: the input has ended.\n")) << r.err;
                EXPECT_FALSE(Has(r.out + r.err, "incorrect input")) << r.out << r.err;
                EXPECT_FALSE(Has(r.out + r.err, "Too many failures")) << r.out << r.err;
                EXPECT_EQ(answer.replaced ? "a two\n" : before, File("a.txt"));
                // A copy kept at a check-out is the checked-out file: writable.
                if (!answer.replaced) {
                    EXPECT_EQ(copy.writable || std::string(command) == "checkout" ? 0644u : 0444u, Mode(path));
                }
            }
        }
    }
}

// Several questions at the end of input: the first is shown, the end is said
// once, the others are not asked, and every copy stays.
TEST_F(FirstSession, EndOfInputIsSaidOnceForAllQuestions) {
    Start();
    for (const char* name : {"a.txt", "b.txt"}) {
        const tmoxtest::ProgramResult got = Run({"get", name, "-v1", "-pDemo", "-bDemo"});
        ASSERT_EQ(0, got.exitCode) << got.err;
        ::chmod((m_work + "/" + name).c_str(), 0644);
        Write(m_work + "/" + name, std::string("mine ") + name + "\n");
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"get", "*.txt"}, std::vector<std::string>{"checkout", "*.txt", "-c-"}}) {
        SCOPED_TRACE(args[0]);
        const tmoxtest::ProgramResult r = Run(args, "");
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ(1u, Count(r.out, "replace it? (y/n): ")) << r.out;
        // A check-out says that the files are checked out all the same.
        const std::string checkedOut =
            args[0] == "checkout" ? "check out error: No answer came to the question whether to replace these "
                                    "local copies: the files are checked out, and the local copies keep their "
                                    "contents:\n  " + m_work + "/a.txt\n  " + m_work + "/b.txt\n\n"
                                  : "";
        EXPECT_EQ("No answer: the input has ended.\n" + checkedOut, r.err);
        EXPECT_EQ("mine a.txt\n", File("a.txt"));
        EXPECT_EQ("mine b.txt\n", File("b.txt"));
    }
}

// Outside a working folder, and in an empty folder the server knows as the
// user's working folder (it has no metadata file yet), a command that names
// no repository asks the server for the working folder of none and shows
// its refusal; one that can tell its options are short says so first.
TEST_F(FirstSession, NoRepositoryOutsideAWorkingFolder) {
    Start();
    StoreSettings();
    TempDir elsewhere;
    const std::string kNoRepository = "Repository not found: .\n";
    const struct Row {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {{"ls"}, kNoRepository},
        {{"ls", "a.txt"}, kNoRepository},
        {{"ls", "-r", "-bDemo"}, kNoRepository},
        {{"history", "a.txt"}, kNoRepository},
        {{"branchtree"}, kNoRepository},
        // With an option, before it asks the server.
        {{"branchtree", "-a"}, "branchtree error: the hidden file was not found, please specify a mainline and\nbranch.\n\nSyntax:"},
        {{"branchproperty"}, kNoRepository},
        {{"diff", "a.txt"}, kNoRepository},
        {{"annotate", "a.txt"}, kNoRepository},
        {{"property", "a.txt"}, kNoRepository},
        {{"get", "/"}, kNoRepository},
        {{"get", "/", "-r"}, kNoRepository},
    };
    for (const std::string& folder : {RealPath(elsewhere.path()), m_work}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(folder + ": " + row.args[0] + (row.args.size() > 1 ? " " + row.args[1] : ""));
            const tmoxtest::ProgramResult r = Run(row.args, "", folder);
            EXPECT_EQ(1, r.exitCode);
            EXPECT_EQ(0u, r.err.rfind(row.err, 0)) << r.err;
            EXPECT_EQ(row.err.find("Syntax") == std::string::npos, row.err == r.err) << r.err;
            EXPECT_EQ("", r.out);
        }
        EXPECT_TRUE(tmoxtest::Names(folder).empty());  // nothing was written there
    }
    // Named with -p and -b, the same folder serves.
    const tmoxtest::ProgramResult r = Run({"get", "/", "-pDemo", "-bDemo"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("a two\n", File("a.txt"));
    EXPECT_EQ(0, Run({"ls"}).exitCode);
}

// A recursive working folder covers the repositories below it, those made
// later too; one for its repository alone does not.
TEST_F(FirstSession, ARecursiveWorkingFolderCoversItsSubRepositories) {
    const struct Row {
        const char* how;
        const char* mapping;                // the seed's directive, or empty
        std::vector<std::string> workdir;   // else the workdir command's options
        bool recursive;
    } rows[] = {
        {"seeded", "workdir", {}, true},
        {"seeded for the top", "workdirtop", {}, false},
        {"set with -r", "", {"-r"}, true},
        {"set without -r", "", {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        Start(row.mapping);
        if (!*row.mapping) {
            std::vector<std::string> args = {"workdir", m_work, "Demo", "-q"};
            args.insert(args.end(), row.workdir.begin(), row.workdir.end());
            ASSERT_EQ(0, Run(args).exitCode);
        }
        tmoxtest::ProgramResult r = Run({"showworkdirs"});
        EXPECT_EQ("Branch: Demo\nRepository: Demo\nWorking Directory: " + m_work + "\nRecursive: " +
                      (row.recursive ? "Yes" : "No") + "\n\n",
                  r.out);
        r = Run({"get", "/", "-pDemo", "-bDemo", "-r"});
        if (!row.recursive) {
            EXPECT_EQ(1, r.exitCode);
            EXPECT_EQ("get error: No working directory specified. [Demo/sub]\n\n", r.err);
            EXPECT_EQ("a two\n", File("a.txt"));
            EXPECT_FALSE(tmoxtest::Exists(m_work + "/sub"));
            continue;
        }
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_TRUE(Has(r.out, "get from Demo/sub/deep:\n  " + m_work + "/sub/deep/d.txt\n")) << r.out;
        EXPECT_EQ("d\n", File("sub/deep/d.txt"));
        // A folder the user adds becomes a repository that inherits the
        // working folder: its commands run in it.
        ASSERT_EQ(0, ::mkdir((m_work + "/new").c_str(), 0755));
        Write(m_work + "/new/n.txt", "new\n");
        r = Run({"add", "new", "-r", "-c-"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        r = Run({"ls"}, "", m_work + "/new");
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_TRUE(Has(r.out, "Demo/new\n n.txt")) << r.out;
        EXPECT_EQ(0, Run({"get", "/", "-r"}).exitCode);
        // It is still the one mapping.
        EXPECT_EQ(1u, Count(Run({"showworkdirs"}).out, "Working Directory: "));
    }
}

}  // namespace
