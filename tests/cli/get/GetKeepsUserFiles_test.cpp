// A user's own files whose names look like the client's temporary files are
// never touched by the commands that place or remove working files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

// One of the user's files, in one state.
struct UserFile {
    std::string name;
    bool link = false;
    bool edited = false;   // rewritten, last changed long before the run
    bool writable = true;  // a file's mode: 0644, else 0444
    std::string bytes;     // a file's contents, a link's target
};

std::vector<UserFile> UserFiles() {
    // Names of the three kinds of temporary the client makes.
    const struct {
        std::string (*name)(int);
        bool link;
    } kinds[] = {
        {[](int i) { return "ZQfMyNot" + std::to_string(i); }, false},  // "ZQfMyNote" and its siblings
        {[](int i) { return ".todo" + std::to_string(i) + ".ZQtABC123"; }, false},
        {[](int i) { return "mylink" + std::to_string(i) + ".tmox-link-42"; }, false},
        {[](int i) { return "mylink" + std::to_string(i) + ".tmox-link-42"; }, true},
    };
    std::vector<UserFile> files;
    UserFile note;
    note.name = "ZQfMyNote";
    note.bytes = "my note\n";
    files.push_back(note);
    int i = 0;
    for (const auto& kind : kinds)
        for (bool edited : {false, true})
            for (bool writable : {true, false}) {
                if (kind.link && !writable) continue;  // a link has no mode of its own
                UserFile f;
                f.name = kind.name(i++);
                f.link = kind.link;
                f.edited = edited;
                f.writable = writable;
                f.bytes = kind.link ? "a.txt" : "mine " + f.name + "\n";
                files.push_back(f);
            }
    return files;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void Make(const std::string& folder, const UserFile& f) {
    const std::string path = folder + "/" + f.name;
    if (f.link) {
        ASSERT_EQ(0, ::symlink(f.bytes.c_str(), path.c_str())) << path;
    } else {
        WriteFile(path, f.edited ? "first draft\n" : f.bytes);
        if (f.edited) WriteFile(path, f.bytes);
        ASSERT_EQ(0, ::chmod(path.c_str(), f.writable ? 0644 : 0444));
    }
    if (f.edited) {
        const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), old, AT_SYMLINK_NOFOLLOW));
    }
}

// Every user file is there as it was made.
void ExpectIntact(const std::string& folder, const std::vector<UserFile>& files, const std::string& after) {
    for (const UserFile& f : files) {
        const std::string path = folder + "/" + f.name;
        struct stat st;
        ASSERT_EQ(0, ::lstat(path.c_str(), &st)) << f.name << " is gone after " << after;
        if (f.link) {
            char target[256] = {};
            ASSERT_TRUE(S_ISLNK(st.st_mode)) << f.name << " after " << after;
            EXPECT_GT(::readlink(path.c_str(), target, sizeof target - 1), 0);
            EXPECT_EQ(f.bytes, target) << f.name << " after " << after;
        } else {
            EXPECT_EQ(f.bytes, tmoxtest::TempDir::read(path)) << f.name << " after " << after;
            EXPECT_EQ(f.writable ? 0644u : 0444u, st.st_mode & 07777) << f.name << " after " << after;
        }
    }
}

class GetKeepsUserFilesTest : public ::testing::Test {
protected:
    void Start(int versions) {
        m_server.Stop();
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7",
                                         "--line", "file Main/sub/b.txt text 1 1000 bee\\n",
                                         "--line", "workdir ann Main Main " + m_work.path(),
                                         "--line", "workdir ann Main Main/sub " + m_work.path() + "/sub"};
        for (int v = 1; v <= versions; ++v) {
            args.push_back("--line");
            args.push_back("file Main/a.txt text " + std::to_string(v) + " " + std::to_string(1000 * v) +
                           " version " + std::to_string(v) + "\\n");
        }
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    tmoxtest::ProgramResult Run(const std::string& command, std::vector<std::string> args) {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "");
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

TEST_F(GetKeepsUserFilesTest, FilesNamedLikeTemporariesSurviveEveryOperation) {
    const std::vector<UserFile> files = UserFiles();
    const std::string sub = m_work.path() + "/sub";
    ASSERT_EQ(0, ::mkdir(sub.c_str(), 0755));
    for (const UserFile& f : files) {
        Make(m_work.path(), f);
        Make(sub, f);
    }
    Start(1);
    const std::string a = m_work.file("a.txt");
    const struct Step {
        const char* what;
        int serverVersions;  // 0: the server as it is
        std::vector<std::string> command;
        std::string (*expectA)();
    } steps[] = {
        {"the first get", 1, {"get", "/", "-pMain", "-bMain", "-r"}, [] { return std::string("version 1\n"); }},
        {"a get with nothing to do", 0, {"get", "/", "-pMain", "-bMain", "-r"},
         [] { return std::string("version 1\n"); }},
        {"an update", 2, {"get", "/", "-pMain", "-bMain", "-r"}, [] { return std::string("version 2\n"); }},
        {"a check-out", 0, {"checkout", "a.txt", "-pMain", "-bMain", "-c-"},
         [] { return std::string("version 2\n"); }},
        {"an undo of the check-out", 0, {"uncheckout", "a.txt", "-pMain", "-bMain", "-flatest"},
         [] { return std::string("version 2\n"); }},
        {"a shelf", 0, {"shelf", "a.txt", "-nWork", "-pMain", "-bMain"}, [] { return std::string("shelved\n"); }},
        {"a get over the shelved edit", 0, {"get", "a.txt", "-pMain", "-bMain", "-wreplace"},
         [] { return std::string("version 2\n"); }},
        {"an unshelve", 0, {"unshelf", "-pMain", "-nWork"}, [] { return std::string("shelved\n"); }},
    };
    for (const Step& step : steps) {
        if (step.serverVersions) Start(step.serverVersions);
        if (std::string(step.what) == "a shelf") {
            ::chmod(a.c_str(), 0644);
            m_work.write("a.txt", "shelved\n");
            const struct timespec later[2] = {{1600000000, 0}, {1600000000, 0}};
            ::utimensat(AT_FDCWD, a.c_str(), later, 0);
        }
        auto r = Run(step.command[0], std::vector<std::string>(step.command.begin() + 1, step.command.end()));
        ASSERT_EQ(0, r.exitCode) << step.what << "\n" << r.err << r.out;
        EXPECT_EQ(step.expectA(), tmoxtest::TempDir::read(a)) << step.what;
        ExpectIntact(m_work.path(), files, step.what);
        ExpectIntact(sub, files, step.what);
        // Nothing of the client's own is left beside them.
        EXPECT_FALSE(tmoxtest::Exists(m_work.file(".MyMOXServerInfo.temps"))) << step.what;
        EXPECT_FALSE(tmoxtest::Exists(sub + "/.MyMOXServerInfo.temps")) << step.what;
    }
    EXPECT_EQ("bee\n", tmoxtest::TempDir::read(sub + "/b.txt"));
}

// A journal of a run that is gone, in a working folder, whose line names a
// path in another folder (another working folder, a folder the user keeps
// there, the folder outside the working folder, an absolute path): a get
// that recovers the folder removes nothing there, whatever the named file's
// state (read-only as a get leaves it, or edited and writable); such a file
// is none of the client's journals, so it is left and said so, and the files
// of a folder below it still arrive.
TEST(GetJournalLines, ALineNamingAPathInAnotherFolderRemovesNothingThere) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir root;
    const std::string work = root.path() + "/work", sub = work + "/sub";
    const struct Row {
        const char* what;
        const char* journalIn;  // the folder whose journal holds the line: "work" or "sub"
        std::string line;       // the name the line gives
        std::string named;      // the file that name reaches from that folder
        bool versioned;         // a file a get placed (else the user's own)
    } rows[] = {
        {"another working folder's file", "work", "sub/b.txt", sub + "/b.txt", true},
        {"the user's file in another folder", "work", "mine/notes.txt", work + "/mine/notes.txt", false},
        {"the parent working folder's file", "sub", "../a.txt", work + "/a.txt", true},
        {"a file outside the working folder", "work", "../outside.txt", root.path() + "/outside.txt", false},
        {"an absolute path", "work", root.path() + "/elsewhere/abs.txt", root.path() + "/elsewhere/abs.txt",
         false},
        {"a path through the folder itself", "work", "./sub/../a.txt", work + "/a.txt", true},
    };
    for (const Row& row : rows) {
        for (const bool edited : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (edited ? ", edited and writable" : ", read-only"));
            ASSERT_TRUE(tmoxtest::RemoveTree(work));
            ASSERT_EQ(0, ::mkdir(work.c_str(), 0755));
            tmoxtest::DevServer server;
            ASSERT_TRUE(
                server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                              "file Main/a.txt text 1 1000 version 1\\n", "--line",
                              "file Main/sub/b.txt text 1 1000 bee\\n", "--line",
                              "workdir ann Main Main " + work, "--line", "workdir ann Main Main/sub " + sub}))
                << server.error();
            auto get = [&] {
                return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                            {"get", "/", "-pMain", "-bMain", "-r", "-wskip",
                                             "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
            };
            auto first = get();
            ASSERT_EQ(0, first.exitCode) << first.err << first.out;
            // The named file: a placed one as the get left it or edited, a
            // user's own as it was written.
            const std::string bytes = edited ? "my edit\n" : row.versioned ? "" : "mine\n";
            if (!row.versioned || edited) {
                const std::string folder = row.named.substr(0, row.named.rfind('/'));
                ::mkdir(folder.c_str(), 0755);
                ::chmod(row.named.c_str(), 0644);
                WriteFile(row.named, bytes);
                ::chmod(row.named.c_str(), edited ? 0644 : 0444);
                const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
                ASSERT_EQ(0, ::utimensat(AT_FDCWD, row.named.c_str(), old, 0));
            }
            const std::string before = tmoxtest::TempDir::read(row.named);
            ASSERT_FALSE(before.empty());
            struct stat was;
            ASSERT_EQ(0, ::lstat(row.named.c_str(), &was));
            const std::string journalFolder = std::string(row.journalIn) == "sub" ? sub : work;
            // Written as the client writes its journal: a file no one else may read.
            auto writeJournal = [&] {
                const std::string journal = journalFolder + "/.MyMOXServerInfo.temps";
                WriteFile(journal, std::to_string(tmoxtest::GonePid()) + " " + row.line + "\n");
                ::chmod(journal.c_str(), 0600);
            };
            writeJournal();
            // A get with nothing to do, then one after the server changed.
            auto again = get();
            EXPECT_TRUE(tmoxtest::Exists(row.named)) << again.err;
            EXPECT_EQ(before, tmoxtest::TempDir::read(row.named));
            struct stat now;
            if (::lstat(row.named.c_str(), &now) == 0) {
                EXPECT_EQ(was.st_mode, now.st_mode);
                EXPECT_EQ(was.st_mtime, now.st_mtime);
                EXPECT_EQ(was.st_ino, now.st_ino);
            }
            writeJournal();
            server.Stop();
            ASSERT_TRUE(
                server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                              "file Main/a.txt text 1 1000 version 1\\n", "--line",
                              "file Main/a.txt text 2 2000 version 2\\n", "--line",
                              "file Main/sub/b.txt text 1 1000 bee\\n", "--line",
                              "file Main/sub/b.txt text 2 2000 bee 2\\n", "--line",
                              "workdir ann Main Main " + work, "--line", "workdir ann Main Main/sub " + sub}))
                << server.error();
            auto update = get();
            // A line naming a path is none of a journal's: the file is left
            // as it is and said so, and nothing in its folder is replaced
            // while it is there; every other folder is brought up to date
            // (an unedited placed file), and the user's edit (skipped) and
            // the user's own files stay as they were.
            EXPECT_NE(std::string::npos, update.err.find("warning: The file " + journalFolder +
                                                         "/.MyMOXServerInfo.temps is not this client's record"))
                << update.err;
            auto expectAfter = [&](const std::string& path, const std::string& old, const std::string& updated) {
                const bool blocked = path.substr(0, path.rfind('/')) == journalFolder;
                const bool named = path == row.named;
                const bool kept = blocked || (named && edited);
                EXPECT_EQ(kept ? (named ? before : old) : updated, tmoxtest::TempDir::read(path))
                    << path << "\n" << update.err << update.out;
            };
            expectAfter(work + "/a.txt", "version 1\n", "version 2\n");
            expectAfter(sub + "/b.txt", "bee\n", "bee 2\n");
            if (!row.versioned) {
                EXPECT_EQ(before, tmoxtest::TempDir::read(row.named)) << update.err;
            }
        }
    }
}

}  // namespace
