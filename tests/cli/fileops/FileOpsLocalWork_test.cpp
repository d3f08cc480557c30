// tmox rm, rename and move act on the server only: the user's local copies
// stay as they were whatever the server answers, whatever the copy's state
// (edited or not, writable or not) and whatever the question's answer, and
// so does a local file of the name a rename or move leads to.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;
using tmoxtest::IsReadOnly;
using tmoxtest::TempDir;

// One command on the copy of file NAME in the working folder of Main. Its
// arguments name the file as "@" and the row's other local file as "@other".
struct Case {
    const char* what;
    const char* command;
    std::vector<std::string> args;
    // Also decides how the file is seeded: a row with a question has its file put in Main/src and
    // shared into Main, while the others have it in Main directly. Null means the command runs
    // without a terminal.
    const char* question;  // answered on a terminal when set
    const char* answer;
    int exitCode;
    // Must never be null, since it is dereferenced and turned into a std::string. "same" gives the
    // file's own name; anything else is a prefix for a name unique to the case, and "taken" also
    // puts a file of that name on the server.
    const char* otherName;    // a local file the command leads to ("" for none)
    bool otherInDestination;  // that file lies in the destination's working folder
};

// Content and mode vary independently, so an edited copy may be read-only and an unedited one
// writable.
struct LocalState {
    bool edited;
    bool writable;
};

class FileOpsLocalWork : public ::testing::Test {
protected:
    // Reads the port at the time of the call, so the server must be started first. The list is
    // taken by value, which leaves the caller's row unchanged.
    std::vector<std::string> Args(const char* command, std::vector<std::string> args) {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return args;
    }
    tmoxtest::ProgramResult Run(const char* command, std::vector<std::string> args) {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args(command, args));
    }

    tmoxtest::TempHome m_home;
    TempDir m_work;
    TempDir m_destination;
    tmoxtest::DevServer m_server;
};

// The file of case c and state s.
std::string Name(size_t c, size_t s) { return "f" + std::to_string(c) + std::to_string(s) + ".txt"; }

}  // namespace

// One server and one get serve all 32 cases (8 rows by 4 states). This works because each case has
// a file of its own, so a rename or removal in one does not disturb the next.
TEST_F(FileOpsLocalWork, CopiesAndFilesOfTheNewNameSurviveEveryAnswer) {
    const Case cases[] = {
        {"rename refused: the new name is taken", "rename", {"@", "@other", "-pMain", "-bMain", "-c-"}, nullptr,
         nullptr, 1, "taken", false},
        {"rename onto a name only the user's folder holds", "rename", {"@", "@other", "-pMain", "-bMain", "-c-"},
         nullptr, nullptr, 0, "mine", false},
        {"rename of a shared file, answered no", "rename", {"@", "@.new", "-pMain", "-bMain", "-c-"}, "[Y/N]: ",
         "n\n", 1, "", false},
        {"rename of a shared file, answered yes", "rename", {"@", "@.new", "-pMain", "-bMain", "-c-"}, "[Y/N]: ",
         "y\n", 0, "", false},
        {"move beside a local file of that name", "move", {"@", "Main/dst", "-pMain", "-bMain", "-c-"}, nullptr,
         nullptr, 0, "same", true},
        {"move refused: no such destination", "move", {"@", "Main/nowhere", "-pMain", "-bMain", "-c-"}, nullptr,
         nullptr, 1, "", false},
        {"rm into a changelist", "rm", {"@", "-pMain", "-bMain", "-c-", "-q", "-xtidy"}, nullptr, nullptr, 0, "",
         false},
        {"rm by a wildcard", "rm", {"@*", "-pMain", "-bMain", "-c-", "-q"}, nullptr, nullptr, 0, "", false},
    };
    const LocalState states[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    const size_t nc = sizeof cases / sizeof cases[0], ns = sizeof states / sizeof states[0];
    // Row 1 in state 2 gives "mine12.txt"; row 4 in state 2, being "same", gives "f42.txt".
    auto otherName = [&](size_t c, size_t s) {
        const std::string kind = cases[c].otherName;
        // A taken name exists on the server; a same name is the file's own.
        return kind == "same" ? Name(c, s) : kind + std::to_string(c) + std::to_string(s) + ".txt";
    };

    // Main and Main/dst have separate working folders, so a move can meet a local file of the same
    // name in the destination without touching the source copy.
    std::vector<std::string> seed = {"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                     "repo Main/dst", "--line", "workdir ann Main Main " + m_work.path(),
                                     "--line", "workdir ann Main Main/dst " + m_destination.path()};
    auto line = [&seed](const std::string& text) {
        seed.push_back("--line");
        seed.push_back(text);
    };
    // The files are part of the server's start arguments, so they are all listed before Start.
    for (size_t c = 0; c < nc; ++c) {
        for (size_t s = 0; s < ns; ++s) {
            const bool shared = cases[c].question != nullptr;
            line("file Main/" + std::string(shared ? "src/" : "") + Name(c, s) + " text 1 1000 server\\n");
            if (std::string(cases[c].otherName) == "taken") line("file Main/" + otherName(c, s) + " text 1 1000 t\\n");
        }
    }
    ASSERT_TRUE(m_server.Start(seed)) << m_server.error();
    // The shares come before the get, which then brings these files into Main's working folder
    // with the rest.
    for (size_t c = 0; c < nc; ++c)
        for (size_t s = 0; s < ns; ++s)
            if (cases[c].question) {
                ASSERT_EQ(0, Run("share", {"Main/src", Name(c, s), "-pMain", "-bMain", "-c-"}).exitCode);
            }
    auto got = Run("get", {"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, got.exitCode) << got.err;

    for (size_t c = 0; c < nc; ++c) {
        for (size_t s = 0; s < ns; ++s) {
            const Case& k = cases[c];
            const LocalState& st = states[s];
            const std::string file = Name(c, s);
            SCOPED_TRACE(std::string(k.what) + ", " + file + (st.edited ? " edited" : " unedited") +
                         (st.writable ? " writable" : " read-only"));
            const std::string path = m_work.file(file);
            ASSERT_TRUE(tmoxtest::Exists(path));
            // The copy is made writable before the edit, and the mode under test is set only
            // afterwards; the other order could make the write fail on a read-only copy.
            if (st.edited) {
                ::chmod(path.c_str(), 0644);
                m_work.write(file, "the user's edit of " + file + "\n");
            }
            ::chmod(path.c_str(), st.writable ? 0644 : 0444);
            std::string other;
            if (*k.otherName) {
                const TempDir& folder = k.otherInDestination ? m_destination : m_work;
                // The file may already be there, as a taken name is also a file of Main that the
                // get covers. Where there is none, chmod fails harmlessly and the write creates
                // it.
                other = folder.file(otherName(c, s));
                ::chmod(other.c_str(), 0644);
                folder.write(otherName(c, s), "the user's own " + otherName(c, s) + "\n");
            }
            // Taken once the local state is prepared and just before the command, so a later
            // difference comes from the command itself.
            const std::string bytes = TempDir::read(path);
            const std::string otherBytes = other.empty() ? "" : TempDir::read(other);
            const std::string metadata = TempDir::read(m_work.file(".MyMOXServerInfo"));

            std::vector<std::string> args;
            // For "@*" the first three characters identify the case: "f72.txt" becomes "f72*",
            // which matches no other case's file. That relies on row and state numbers having one
            // digit each.
            for (const std::string& a : k.args) {
                if (a == "@") args.push_back(file);
                else if (a == "@*") args.push_back(file.substr(0, 3) + "*");
                else if (a == "@.new") args.push_back(file + ".new");
                else if (a == "@other") args.push_back(otherName(c, s));
                else args.push_back(a);
            }
            const auto r = k.question ? tmoxtest::RunOnTerminal(Args(k.command, args), k.question, k.answer)
                                      : Run(k.command, args);
            EXPECT_EQ(k.exitCode, r.exitCode) << r.out << r.err;

            EXPECT_EQ(bytes, TempDir::read(path));
            EXPECT_EQ(!st.writable, IsReadOnly(path));
            if (!other.empty()) {
                EXPECT_EQ(otherBytes, TempDir::read(other));
            }
            // The folder's metadata must not change either, even when the server has renamed,
            // moved or removed the file.
            EXPECT_EQ(metadata, TempDir::read(m_work.file(".MyMOXServerInfo")));
            EXPECT_FALSE(tmoxtest::Exists(m_work.file(file + ".new")));
        }
    }

    // The server did what each row asked.
    auto listing = [this](const std::string& repository) {
        // Without -r, so Main/dst needs a listing of its own.
        auto r = Run("ls", {"-p" + repository, "-bMain"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        return r.out;
    };
    // State 0 stands for its row here.
    const std::string main = listing("Main"), dst = listing("Main/dst");
    EXPECT_TRUE(Has(main, Name(0, 0))) << main;
    EXPECT_TRUE(Has(main, otherName(1, 0))) << main;
    // The local f10.txt is still in the folder, as checked above, so its absence here shows the
    // rename took place on the server.
    EXPECT_FALSE(Has(main, Name(1, 0))) << main;
    EXPECT_TRUE(Has(main, Name(2, 0))) << main;
    EXPECT_TRUE(Has(main, Name(3, 0) + ".new")) << main;
    EXPECT_TRUE(Has(dst, Name(4, 0))) << dst;
    // The refused move leaves the file in Main.
    EXPECT_TRUE(Has(main, Name(5, 0))) << main;
    EXPECT_FALSE(Has(main, Name(7, 0))) << main;
}
