// What one folder of a recursive get holds affects that folder alone, and a
// run that leaves files it was asked to bring says why and exits 1:
// - a plain file of the user's where a repository's folder belongs: the
//   folder (and those below it) is refused, naming the file in the way and
//   what to do, every other folder is brought up to date, and the user's
//   file stays;
// - a folder whose metadata file cannot serve (a folder of its name, a file
//   that names no branch or repository, a link, a FIFO) or cannot be made:
//   that folder alone is refused, naming it and the cause, and every other
//   folder, those below it with their own metadata files too, is brought up
//   to date; one this user may not read is refused with those below it; an
//   empty metadata file (a write cut short) holds no records and takes a
//   new header; the folder the walk left before is finished all the same;
// - a folder swapped for a link while the reply is on its way: each file
//   left there is said to be skipped, with the reason, and nothing is
//   written through the link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetFile.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;

// Whether the devserver's record of requests holds a file's fetch
// (request type, then the request's bytes in hex) naming path.
bool RecordAsksFor(const std::string& record, const std::string& path) {
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : path) {
        hex += kHex[c >> 4];
        hex += kHex[c & 15];
    }
    const std::string fetch = "\n" + std::to_string(CMOXRequestGetFile::kType) + " ";
    const std::string lines = "\n" + tmoxtest::TempDir::read(record);
    for (size_t at = lines.find(fetch); at != std::string::npos; at = lines.find(fetch, at + 1))
        if (lines.substr(at, lines.find('\n', at + 1) - at).find(hex) != std::string::npos) return true;
    return false;
}

class GetFolderInTheWayTest : public ::testing::Test {
protected:
    void Start(int version, const std::vector<std::string>& extra = {}) {
        m_server.Stop();
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                         "workdir ann Main Main " + m_work.path()};
        for (const char* file : {"a.txt", "sub/b.txt", "sub/deep/c.txt", "z/d.txt"})
            for (int v = 1; v <= version; ++v)
                args.insert(args.end(), {"--line", std::string("file Main/") + file + " text " + std::to_string(v) +
                                                       " 1000 " + file + " v" + std::to_string(v) + "\\n"});
        // A file the server has only at first: a later whole get removes it.
        if (version == 1) args.insert(args.end(), {"--line", "file Main/gone.txt text 1 1000 gone\\n"});
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    // Into the working directory, or (into given) into that folder with -d.
    tmoxtest::ProgramResult Get(const std::string& into = std::string()) {
        std::vector<std::string> args = {"get", "/", "-pMain", "-bMain", "-r",
                                         "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"};
        if (!into.empty()) args.push_back("-d" + into);
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    std::string Read(const std::string& name) { return tmoxtest::TempDir::read(m_work.file(name)); }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

TEST_F(GetFolderInTheWayTest, AFileWhereAFolderBelongsStopsThatFolderAlone) {
    Start(1);
    ASSERT_EQ(0, Get().exitCode);
    ASSERT_TRUE(tmoxtest::RemoveTree(m_work.file("sub")));
    m_work.write("sub", "notes\n");
    Start(2);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "the get again" : "the get");
        const auto r = Get();
        EXPECT_EQ(1, r.exitCode) << r.err;
        EXPECT_EQ("get error: Cannot create directory " + m_work.file("sub") +
                      ": a file of that name is in the way. Move or rename it, then get again.\n\n",
                  r.err);
        EXPECT_EQ("notes\n", Read("sub"));
        EXPECT_EQ("a.txt v2\n", Read("a.txt"));
        EXPECT_EQ("z/d.txt v2\n", Read("z/d.txt"));
    }
    // Moved away, the next get brings the folder and the one below it.
    ASSERT_EQ(0, ::rename(m_work.file("sub").c_str(), m_work.file("notes.txt").c_str()));
    const auto r = Get();
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("sub/deep/c.txt v2\n", Read("sub/deep/c.txt"));
}

// Each row: what becomes of sub's metadata file, or of sub, after the first
// get, what the next get says of sub, and whether sub/deep, whose own
// metadata file is sound, is brought up to date (not below a folder that
// cannot be read). The top folder is done with before sub is refused: its
// file the server no longer has goes.
TEST_F(GetFolderInTheWayTest, ABrokenMetadataFileOrAClosedFolderStopsThatFolderAlone) {
    const std::string meta = "sub/.MyMOXServerInfo";
    struct Row {
        const char* what;
        std::function<void()> breakIt;
        const char* said;  // the error, after "get error: "; none: the folder is got
        bool deepGot;
    } rows[] = {
        {"a folder of the metadata file's name",
         [&] {
             ASSERT_EQ(0, ::unlink(m_work.file(meta).c_str()));
             ASSERT_EQ(0, ::mkdir(m_work.file(meta).c_str(), 0755));
         },
         "Cannot use directory %s: its metadata file .MyMOXServerInfo is a folder. Its files are left as they "
         "are: move that file away, then get again.\n",
         true},
        {"lines without a header",
         [&] {
             const std::string text = Read(meta);
             m_work.write(meta, text.substr(text.find("\nb.txt;") + 1));
         },
         "Cannot use directory %s: its metadata file .MyMOXServerInfo names no branch or repository. Its files "
         "are left as they are: move that file away, then get again.\n",
         true},
        {"text of another kind", [&] { m_work.write(meta, "hello\n"); },
         "Cannot use directory %s: its metadata file .MyMOXServerInfo names no branch or repository. Its files "
         "are left as they are: move that file away, then get again.\n",
         true},
        {"a folder closed to the user", [&] { ASSERT_EQ(0, ::chmod(m_work.file("sub").c_str(), 0)); },
         "Cannot read directory %s: Permission denied. Its files are left as they are.\n", false},
        // The line every front end knows, then the cause on its own.
        {"a folder that takes no new metadata file",
         [&] {
             ASSERT_EQ(0, ::unlink(m_work.file(meta).c_str()));
             ASSERT_EQ(0, ::chmod(m_work.file("sub").c_str(), 0555));
         },
         "Cannot create hidden file in directory %s.\nPermission denied: its files are left as they are.\n", true},
        {"an empty metadata file", [&] { m_work.write(meta, ""); }, nullptr, true},
    };
    // Root reads a closed folder: the get then runs as a user without rights.
    const bool root = ::geteuid() == 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ::chmod(m_work.file("sub").c_str(), 0755);
        ASSERT_TRUE(tmoxtest::RemoveTree(m_work.path() + "/sub"));
        ::unlink(m_work.file(".MyMOXServerInfo").c_str());
        ::unlink(m_work.file("a.txt").c_str());
        ::unlink(m_work.file("z/d.txt").c_str());
        ::unlink(m_work.file("gone.txt").c_str());
        Start(1);
        ASSERT_EQ(0, Get().exitCode);
        row.breakIt();
        if (::testing::Test::HasFatalFailure()) return;
        Start(2);
        std::vector<std::string> args = {"get", "/", "-pMain", "-bMain", "-r",
                                         "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"};
        tmoxtest::ProgramResult r;
        if (root) {
            ASSERT_EQ(0, tmoxtest::RunProgram("/bin/chown", {"-R", "nobody:nogroup", m_work.path(), m_home.path()})
                             .exitCode);
            args.insert(args.begin(), {"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                       tmoxtest::TmoxProgramPath()});
            r = tmoxtest::RunProgram("/usr/bin/setpriv", args);
        } else {
            r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        }
        ::chmod(m_work.file("sub").c_str(), 0755);
        // Every other folder is brought up to date.
        EXPECT_EQ("a.txt v2\n", Read("a.txt"));
        EXPECT_EQ("z/d.txt v2\n", Read("z/d.txt"));
        EXPECT_FALSE(tmoxtest::Exists(m_work.file("gone.txt")));
        EXPECT_EQ(row.deepGot ? "sub/deep/c.txt v2\n" : "sub/deep/c.txt v1\n", Read("sub/deep/c.txt"));
        if (!row.said) {
            // No records: the copy there is the user's, asked about (no answer keeps it).
            EXPECT_EQ(1, r.exitCode) << r.err << r.out;
            EXPECT_TRUE(Has(Read(meta), "MOXBranch=Main\nMOXRepository=Main/sub\n")) << Read(meta);
            EXPECT_TRUE(Has(r.out, m_work.file("sub/b.txt") +
                                       " is a read-only file that its folder's metadata does not record, "
                                       "replace it? (y/n): "))
                << r.out;
            EXPECT_EQ("sub/b.txt v1\n", Read("sub/b.txt"));
            EXPECT_EQ("sub/deep/c.txt v2\n", Read("sub/deep/c.txt"));
            continue;
        }
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        std::string said = row.said;
        said.replace(said.find("%s"), 2, m_work.file("sub"));
        EXPECT_EQ("get error: " + said + "\n", r.err);
        // Its files are left.
        EXPECT_EQ("sub/b.txt v1\n", Read("sub/b.txt"));
        EXPECT_FALSE(Has(r.out, "sub/b.txt")) << r.out;
    }
}

// The top folder's metadata file unusable stops the top folder alone: every
// folder below whose own metadata file is sound is brought up to date, and
// what stands at the top's metadata path stays as it is; a listing names
// the damage. Each row: what
// takes the top metadata file's place, and the cause named.
TEST_F(GetFolderInTheWayTest, ARefusedTopFolderStopsItselfAlone) {
    tmoxtest::TempDir elsewhere;
    const std::string meta = m_work.file(".MyMOXServerInfo");
    struct Row {
        const char* what;
        std::function<void()> breakIt;
        const char* why;
    } rows[] = {
        {"one line end", [&] { m_work.write(".MyMOXServerInfo", "\n"); }, "names no branch or repository"},
        {"NUL bytes", [&] { m_work.write(".MyMOXServerInfo", std::string(64, '\0')); },
         "names no branch or repository"},
        {"a symbolic link",
         [&] {
             const std::string kept = elsewhere.write("kept", Read(".MyMOXServerInfo"));
             ASSERT_EQ(0, ::unlink(meta.c_str()));
             ASSERT_EQ(0, ::symlink(kept.c_str(), meta.c_str()));
         },
         "is a symbolic link"},
        {"a FIFO",
         [&] {
             ASSERT_EQ(0, ::unlink(meta.c_str()));
             ASSERT_EQ(0, ::mkfifo(meta.c_str(), 0644));
         },
         "is not a regular file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(tmoxtest::RemoveTree(m_work.path()));
        ASSERT_EQ(0, ::mkdir(m_work.path().c_str(), 0755));
        Start(1);
        ASSERT_EQ(0, Get().exitCode);
        row.breakIt();
        if (::testing::Test::HasFatalFailure()) return;
        struct stat before;
        ASSERT_EQ(0, ::lstat(meta.c_str(), &before));
        Start(2);
        // A hang ends after 60 seconds with 124.
        const auto r = tmoxtest::RunProgram("/usr/bin/timeout",
                                            {"60", tmoxtest::TmoxProgramPath(), "get", "/", "-pMain", "-bMain", "-r",
                                             "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"});
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        EXPECT_EQ("get error: Cannot use directory " + m_work.path() + ": its metadata file .MyMOXServerInfo " +
                      row.why + ". Its files are left as they are: move that file away, then get again.\n\n",
                  r.err);
        // The top folder's files are left, those the server no longer has too.
        EXPECT_EQ("a.txt v1\n", Read("a.txt"));
        EXPECT_EQ("gone\n", Read("gone.txt"));
        EXPECT_EQ("sub/b.txt v2\n", Read("sub/b.txt"));
        EXPECT_EQ("sub/deep/c.txt v2\n", Read("sub/deep/c.txt"));
        EXPECT_EQ("z/d.txt v2\n", Read("z/d.txt"));
        // A listing names the damage, and the status of the top's files is unknown.
        const auto ls = tmoxtest::RunProgram("/usr/bin/timeout",
                                             {"60", tmoxtest::TmoxProgramPath(), "ls", "-pMain", "-bMain", "-r",
                                              "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"});
        EXPECT_EQ(1, ls.exitCode) << ls.err << ls.out;
        EXPECT_EQ("ls error: Cannot use directory " + m_work.path() + ": its metadata file .MyMOXServerInfo " +
                      row.why + ". The status of its files is unknown.\n\n",
                  ls.err);
        // The listing's line of a file.
        const auto lineOf = [&](const std::string& name) {
            const size_t at = ls.out.find("\n " + name + " ");
            return at == std::string::npos ? std::string() : ls.out.substr(at + 1, ls.out.find('\n', at + 1) - at - 1);
        };
        EXPECT_TRUE(Has(lineOf("a.txt"), " unknown status ")) << ls.out;
        EXPECT_TRUE(Has(lineOf("b.txt"), " current ")) << ls.out;
        struct stat after;
        ASSERT_EQ(0, ::lstat(meta.c_str(), &after));
        EXPECT_EQ(before.st_ino, after.st_ino);
        EXPECT_EQ(before.st_mode, after.st_mode);
        EXPECT_EQ(before.st_size, after.st_size);
    }
}

TEST_F(GetFolderInTheWayTest, AFolderSwappedForALinkWhileTheReplyTravelsSaysWhyForEachFileLeft) {
    tmoxtest::TempDir outside;
    Start(1);
    ASSERT_EQ(0, Get().exitCode);
    tmoxtest::TempDir signals;
    const std::string go = signals.file("go"), record = signals.file("requests");
    const std::string bundle = std::to_string(CMOXRequestBundledRequests::kType);
    Start(2, {"--line", "file Main/gone.txt text 1 1000 gone\\n", "--fault", "hold=" + bundle + ":" + go,
              "--fault", "record=" + record});
    std::thread swap([&] {
        // Once the bundle that fetches sub's file is asked for (the devserver
        // holds its reply until go): the walk has entered the folder then.
        // Swapped before the walk looked at it, a link is all the get ever
        // saw there, and it refuses the folder in other words. (gone.txt
        // stays on the server: a file to delete in the first folder would
        // send that folder's files in a bundle of their own, asked for
        // before the walk goes on.)
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(50);
        while (!RecordAsksFor(record, "Main/sub/b.txt") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::rename(m_work.file("sub").c_str(), m_work.file("sub.moved").c_str());
        ::symlink(outside.path().c_str(), m_work.file("sub").c_str());
        signals.write("go", "");
    });
    const auto r = Get();
    swap.join();
    EXPECT_EQ(1, r.exitCode) << r.err << r.out;
    EXPECT_TRUE(Has(r.out, "  " + m_work.file("sub/b.txt") + "\n")) << r.out;
    EXPECT_FALSE(Has(r.out, "[skipped]")) << r.out;
    EXPECT_TRUE(Has(r.err, "get error: Skipped " + m_work.file("sub/b.txt") +
                               ": its folder was replaced by a symbolic link while the get ran.\n"))
        << r.err;
    EXPECT_TRUE(tmoxtest::Names(outside.path()).empty()) << ::testing::PrintToString(tmoxtest::Names(outside.path()));
    EXPECT_EQ("sub/b.txt v1\n", Read("sub.moved/b.txt"));
    EXPECT_EQ("a.txt v2\n", Read("a.txt"));
}

// Folders this get makes, one swapped while the bundle's reply is on its
// way: the first (whose descriptor the get keeps for its files) or the last
// (past the folders whose descriptors are kept), for a link to a folder
// outside, moved away with a link in its place, or moved away with another
// folder in its place; or a folder that holds only a folder, whose metadata
// file is made at the end of the run. Nothing goes through the link, nor
// into the folder moved away or the one that took its place: each file of
// it is said to be skipped with the reason, a metadata file not made there
// names the folder, the run exits 1, the other folders are got, and the
// next get makes the folder whole. Every row runs again as a get -r -d
// into a folder that is no working directory (no metadata files there, so
// the folders' own checks alone keep the files out).
TEST_F(GetFolderInTheWayTest, AFolderItMadeSwappedWhileItsFilesTravelTakesNothing) {
    constexpr int kFolders = 8;
    const auto folder = [](int i) { return "s" + std::to_string(i); };
    enum Swap { kLink, kMovedForLink, kMovedForFolder };
    const struct Row {
        std::string swapped;
        Swap swap;
        std::string file;  // below the swapped folder
        const char* why;
        bool folderSaid;  // the folder's metadata file is said not to be made
    } rows[] = {
        {"s0", kLink, "b.txt", "replaced by a symbolic link", false},
        {"s7", kLink, "b.txt", "replaced by a symbolic link", false},
        {"s0", kMovedForLink, "b.txt", "replaced by a symbolic link", false},
        {"s7", kMovedForLink, "b.txt", "replaced by a symbolic link", false},
        {"s7", kMovedForFolder, "b.txt", "moved or replaced", false},
        {"p", kLink, "q/c.txt", "moved or replaced", true},
    };
    constexpr size_t kRows = sizeof rows / sizeof rows[0];
    tmoxtest::TempDir chosen;
    for (size_t round = 0; round < 2 * kRows; ++round) {
        const Row& row = rows[round % kRows];
        // The working directory, or a folder that is none (-d).
        const bool intoChosen = round >= kRows;
        const tmoxtest::TempDir& root = intoChosen ? chosen : m_work;
        const std::string into = intoChosen ? chosen.path() : std::string();
        const std::string& name = row.swapped;
        const std::string moved = name + ".moved";
        SCOPED_TRACE(name + (row.swap == kLink           ? " for a link"
                             : row.swap == kMovedForLink ? " moved, a link there"
                                                         : " moved, a folder there") +
                     (intoChosen ? ", get -d into a folder that is no working directory" : ""));
        for (const std::string& entry : tmoxtest::Names(root.path()))
            ASSERT_TRUE(tmoxtest::RemoveTree(root.file(entry)));
        tmoxtest::TempDir outside, signals;
        const std::string go = signals.file("go"), record = signals.file("requests");
        const std::string bundle = std::to_string(CMOXRequestBundledRequests::kType);
        std::vector<std::string> args = {"--user",  "ann:pw",
                                         "--line",  "mainline Main MID-7",
                                         "--line",  "workdir ann Main Main " + m_work.path(),
                                         "--line",  "file Main/a.txt text 1 1000 a\\n",
                                         "--line",  "file Main/p/q/c.txt text 1 1000 c\\n",
                                         "--fault", "hold=" + bundle + ":" + go,
                                         "--fault", "record=" + record};
        for (int i = 0; i < kFolders; ++i)
            args.insert(args.end(), {"--line", "file Main/" + folder(i) + "/b.txt text 1 1000 b" +
                                                   std::to_string(i) + "\\n"});
        m_server.Stop();
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        std::thread swap([&] {
            // Once the bundle is asked for (the devserver holds its reply
            // until go), every folder is made.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(50);
            while (!Has("\n" + tmoxtest::TempDir::read(record), "\n" + bundle + " ") &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const std::string at = root.file(name);
            const bool away = row.swap == kLink ? tmoxtest::RemoveTree(at)
                                                : ::rename(at.c_str(), root.file(moved).c_str()) == 0;
            const bool there = row.swap == kMovedForFolder
                                   ? ::mkdir(at.c_str(), 0755) == 0
                                   : ::symlink(outside.path().c_str(), at.c_str()) == 0;
            EXPECT_TRUE(away && there) << at;
            signals.write("go", "");
        });
        auto r = Get(into);
        swap.join();
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        const std::string file = root.file(name + "/" + row.file);
        EXPECT_TRUE(Has(r.out, "  " + file + "\n")) << r.out;
        EXPECT_FALSE(Has(r.out, "[skipped]")) << r.out;
        std::string said =
            "get error: Skipped " + file + ": its folder was " + row.why + " while the get ran.\n";
        if (row.folderSaid && !intoChosen)
            said += "get error: Cannot update the metadata file of the working directory in " +
                    root.file(name) +
                    " (the folder was moved, or replaced by a symbolic link, while the run went on).\n";
        EXPECT_EQ(said + "\n", r.err);
        EXPECT_TRUE(tmoxtest::Names(outside.path()).empty())
            << ::testing::PrintToString(tmoxtest::Names(outside.path()));
        if (row.swap != kLink) {
            EXPECT_TRUE(tmoxtest::Names(root.file(moved)).empty())
                << ::testing::PrintToString(tmoxtest::Names(root.file(moved)));
        }
        if (row.swap == kMovedForFolder) {
            EXPECT_TRUE(tmoxtest::Names(root.file(name)).empty())
                << ::testing::PrintToString(tmoxtest::Names(root.file(name)));
        }
        for (int i = 0; i < kFolders; ++i) {
            if (folder(i) == name) continue;
            EXPECT_EQ("b" + std::to_string(i) + "\n", tmoxtest::TempDir::read(root.file(folder(i) + "/b.txt")))
                << folder(i);
            // A folder that is no working directory gets no metadata file.
            EXPECT_EQ(!intoChosen, Has(tmoxtest::TempDir::read(root.file(folder(i) + "/.MyMOXServerInfo")), "\nb.txt;"))
                << folder(i);
        }
        EXPECT_EQ("a\n", tmoxtest::TempDir::read(root.file("a.txt")));
        // With the folder's name free again, the next get makes it whole.
        tmoxtest::RemoveTree(root.file(name));
        r = Get(into);
        EXPECT_EQ(0, r.exitCode) << r.err << r.out;
        const std::string& got = row.file;
        EXPECT_EQ(std::string(got == "b.txt" ? "b" + name.substr(1) : "c") + "\n",
                  tmoxtest::TempDir::read(root.file(name + "/" + got)));
        const std::string in = got.find('/') == std::string::npos ? name : name + "/q";
        EXPECT_EQ(!intoChosen, Has(tmoxtest::TempDir::read(root.file(in + "/.MyMOXServerInfo")),
                                   "\n" + got.substr(got.rfind('/') + 1) + ";"));
        EXPECT_TRUE(tmoxtest::Names(outside.path()).empty());
    }
}

}  // namespace
