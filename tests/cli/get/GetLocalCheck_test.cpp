// The get's check of each listed file against its local copy and its line in
// the folder's metadata file, for names the check could take apart wrongly.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "comms/CMOXLocalFiles.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;

// Waits until the clock has left the seconds in which a status change of
// the files below folder still passes for their placing: a copy made then
// no longer looks as placed.
void WaitUntilPlacingIsPast(const std::string& folder) {
    int64_t latest = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat st = {};
        if (::lstat(entry.path().c_str(), &st) == 0) latest = std::max<int64_t>(latest, st.st_mtim.tv_sec);
    }
    while (static_cast<int64_t>(::time(nullptr)) <= latest + kPlacedStatusSeconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A backslash is a byte of a name here, not a separator: a file whose name
// has one is compared with its own line and its own bytes, so the next get
// finds it current and an edit of it is kept, never taken for another
// file's line or for the file "b.txt" beside it. Each row: the backslash
// file's local state before the second get.
TEST(GetLocalCheck, ANameWithABackslashIsComparedAsItStands) {
    struct Row {
        const char* what;
        bool edited;    // rewritten since the first get
        bool writable;  // its mode: 0644, else as placed (read-only)
    } rows[] = {
        {"as placed", false, false},
        {"made writable", false, true},
        {"edited, writable", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::TempHome home;
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                  "file Main/a\\b.txt text 3 1000 mine\\n", "--line",
                                  "file Main/b.txt text 4 1000 other\\n", "--line",
                                  "workdir ann Main Main " + work.path()}))
            << server.error();
        const std::vector<std::string> args = {"get", "/", "-pMain", "-bMain", "-r",
                                               "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"};
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        ASSERT_EQ(0, r.exitCode) << r.err;
        const std::string odd = work.file("a\\b.txt"), plain = work.file("b.txt");
        // The name's backslash shows doubled, as every name's does.
        const std::string shownOdd = work.file("a\\\\b.txt");
        ASSERT_EQ("mine\n", ReadAll(odd));
        ASSERT_EQ("other\n", ReadAll(plain));
        if (row.writable) {
            ASSERT_EQ(0, ::chmod(odd.c_str(), 0644));
        }
        if (row.edited) {
            std::ofstream out(odd, std::ios::binary | std::ios::trunc);
            out << "my edit\n";
        }
        r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        // The edit is asked about, and the empty input gives no answer.
        ASSERT_EQ(row.edited ? 1 : 0, r.exitCode) << r.err << r.out;
        EXPECT_TRUE(Has(r.out, "  " + plain + " - [current]\n")) << r.out;
        if (row.edited) {
            EXPECT_FALSE(Has(r.out, shownOdd + " - [current]")) << r.out;
            EXPECT_EQ("my edit\n", ReadAll(odd));
        } else {
            EXPECT_TRUE(Has(r.out, "  " + shownOdd + " - [current]\n")) << r.out;
            EXPECT_EQ("mine\n", ReadAll(odd));
        }
        EXPECT_EQ("other\n", ReadAll(plain));
    }
}

// A copy of a working folder (cp -a: the files keep their times, their
// status changes later) is read by the first get there, and its files are
// marked as they are found to match; the next get reads none of them. An edit
// saved since in the second its line records (the sub-second part of the
// write kept) is still seen, and a change of mode only has the file read
// again. A file the server has a newer version of is replaced by that first
// get as any unchanged copy is (it is not marked: a copy the run may keep
// if the user changes it is compared with its status as the walk saw it).
// Each row: one file and what happens to it.
TEST(GetLocalCheck, ACopiedWorkingFolderIsReadOnceAndAnEditInTheSameSecondIsStillSeen) {
    struct Row {
        const char* name;
        bool newer;     // the server has a newer version once the folder is copied
        bool writable;  // made writable (0644) after the first get on the copy
        bool edited;    // then rewritten, its time put back to its second
    } rows[] = {
        {"as-copied.txt", false, false, false},
        {"made-writable.txt", false, true, false},
        {"edited.txt", false, true, true},
        {"newer-on-the-server.txt", true, false, false},
    };
    tmoxtest::TempHome home;
    tmoxtest::TempDir base;
    const std::string work = base.file("work");
    auto seed = [&](bool later) {
        std::vector<std::string> lines = {"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                          "workdir ann Main Main " + work};
        for (const Row& row : rows) {
            lines.insert(lines.end(), {"--line", std::string("file Main/") + row.name + " text 3 1000 bytes of " +
                                                     row.name + "\\n"});
            if (later && row.newer)
                lines.insert(lines.end(), {"--line", std::string("file Main/") + row.name +
                                                         " text 4 2000 newer bytes of " + row.name + "\\n"});
        }
        return lines;
    };
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(seed(false))) << server.error();
    auto get = [&] {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                    {"get", "/", "-pMain", "-bMain", "-r", "-wskip",
                                     "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
    };
    auto r = get();
    ASSERT_EQ(0, r.exitCode) << r.err;
    // Copied once the placed files' status no longer passes for placing,
    // and put in the folder's place.
    WaitUntilPlacingIsPast(work);
    ASSERT_EQ(0, tmoxtest::RunProgram("/bin/cp", {"-a", work, work + ".copy"}).exitCode);
    ASSERT_EQ(0, tmoxtest::RunProgram("/bin/rm", {"-rf", work}).exitCode);
    ASSERT_EQ(0, ::rename((work + ".copy").c_str(), work.c_str()));
    server.Stop();
    ASSERT_TRUE(server.Start(seed(true))) << server.error();
    auto status = [&](const Row& row) {
        struct stat st = {};
        EXPECT_EQ(0, ::lstat((work + "/" + row.name).c_str(), &st));
        return st;
    };
    std::vector<struct stat> copied;
    for (const Row& row : rows) {
        copied.push_back(status(row));
        EXPECT_FALSE(MOXLooksAsPlaced(copied.back())) << row.name;
        EXPECT_FALSE(MOXLooksAsChecked(copied.back())) << row.name;
    }
    // The first get on the copy reads and marks each file, and replaces the
    // one the server has a newer version of.
    r = get();
    ASSERT_EQ(0, r.exitCode) << r.err;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const std::string path = work + "/" + row.name;
        const struct stat st = status(row);
        if (row.newer) {
            EXPECT_FALSE(Has(r.out, path + " - [current]")) << r.out;
            EXPECT_FALSE(Has(r.out, path + " - [skipped]")) << r.out;
            EXPECT_EQ(std::string("newer bytes of ") + row.name + "\n", ReadAll(path));
            EXPECT_TRUE(MOXLooksAsPlaced(st)) << row.name;
            continue;
        }
        EXPECT_TRUE(Has(r.out, "  " + path + " - [current]\n")) << r.out;
        EXPECT_TRUE(MOXLooksAsChecked(st)) << row.name;
        EXPECT_EQ(copied[i].st_mtim.tv_sec, st.st_mtim.tv_sec) << row.name;
        EXPECT_EQ(0, st.st_mtim.tv_nsec) << row.name;
        EXPECT_EQ(copied[i].st_mode, st.st_mode) << row.name;
    }
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const std::string path = work + "/" + row.name;
        if (row.writable) {
            ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
        }
        if (!row.edited) continue;
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << "my edit\n";
        }
        struct stat st = status(row);
        ASSERT_NE(copied[i].st_mtim.tv_sec, st.st_mtim.tv_sec);
        const struct timespec times[2] = {{0, UTIME_OMIT},
                                          {copied[i].st_mtim.tv_sec, st.st_mtim.tv_nsec ? st.st_mtim.tv_nsec : 1}};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0));
    }
    r = get();
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    for (const Row& row : rows) {
        const std::string path = work + "/" + row.name;
        if (row.edited) {
            EXPECT_FALSE(Has(r.out, path + " - [current]")) << r.out;
            EXPECT_EQ("my edit\n", ReadAll(path));
            EXPECT_FALSE(MOXLooksAsChecked(status(row))) << row.name;
        } else {
            EXPECT_TRUE(Has(r.out, "  " + path + " - [current]\n")) << r.out;
            EXPECT_EQ(std::string(row.newer ? "newer bytes of " : "bytes of ") + row.name + "\n", ReadAll(path));
        }
        if (!row.edited && !row.newer) {
            EXPECT_TRUE(MOXLooksAsChecked(status(row))) << row.name;
        }
    }
}

// A get that asks for other line ends converts every text file of a copied
// working folder, whether the copy was not read yet or a get on it has
// marked its files as checked: neither the copy nor the mark stands for
// the line ends asked for.
TEST(GetLocalCheck, OtherLineEndsAreGotInACopiedWorkingFolder) {
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "its files marked by a get on the copy" : "the copy not read yet");
        tmoxtest::TempHome home;
        tmoxtest::TempDir base;
        const std::string work = base.file("work");
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                  "workdir ann Main Main " + work, "--line", "file Main/a.txt text 3 1000 one\\ntwo\\n",
                                  "--line", "file Main/b.txt text 3 1000 bee\\n"}))
            << server.error();
        auto get = [&](const std::vector<std::string>& more) {
            std::vector<std::string> args = {"get", "/", "-pMain", "-bMain", "-r",
                                             "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"};
            args.insert(args.end(), more.begin(), more.end());
            return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        };
        auto r = get({});
        ASSERT_EQ(0, r.exitCode) << r.err;
        WaitUntilPlacingIsPast(work);
        ASSERT_EQ(0, tmoxtest::RunProgram("/bin/cp", {"-a", work, work + ".copy"}).exitCode);
        ASSERT_EQ(0, tmoxtest::RunProgram("/bin/rm", {"-rf", work}).exitCode);
        ASSERT_EQ(0, ::rename((work + ".copy").c_str(), work.c_str()));
        if (marked) {
            r = get({});
            ASSERT_EQ(0, r.exitCode) << r.err;
            struct stat st = {};
            ASSERT_EQ(0, ::lstat((work + "/a.txt").c_str(), &st));
            ASSERT_TRUE(MOXLooksAsChecked(st));
        }
        r = get({"-gWindows"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("one\r\ntwo\r\n", ReadAll(work + "/a.txt"));
        EXPECT_EQ("bee\r\n", ReadAll(work + "/b.txt"));
    }
}

// A get with a line-end format of its own checks the line ends of the local
// copies it finds current: Text and UTF-8 Text by that format, and, when it
// is one of the Append formats, the CR/LF types by Windows and the LF types
// by Unix line ends with their extra one. A copy got earlier without that
// extra line end is got again; other types, and the fixed types without an
// Append format, stay current as they are.
TEST(GetLocalCheck, TheLineEndsOfEachTextTypeAreCheckedAsTheFormatAsks) {
    struct Row {
        const char* name;
        const char* type;    // the seed's type; the text is "a", a line end, "b"
        const char* first;   // the format of the get that places the copy
        const char* placed;  // the bytes it places
        const char* second;  // the format of the next get
        const char* after;   // the bytes then; got again when they differ from placed
    } rows[] = {
        {"crlf.txt", "8", "-gWindows", "a\r\nb", "-gWindowsAppend", "a\r\nb\r\n"},
        {"utf8-crlf.txt", "10", "-gUnix", "a\r\nb", "-gUnixAppend", "a\r\nb\r\n"},
        {"lf.txt", "9", "-gUnix", "a\nb", "-gWindowsAppend", "a\nb\n"},
        {"utf8-lf.txt", "11", "-gMac", "a\nb", "-gMacAppend", "a\nb\n"},
        {"crlf-appended.txt", "8", "-gWindowsAppend", "a\r\nb\r\n", "-gMacAppend", "a\r\nb\r\n"},
        {"lf-appended.txt", "11", "-gUnixAppend", "a\nb\n", "-gWindowsAppend", "a\nb\n"},
        {"crlf-plain.txt", "8", "-gWindows", "a\r\nb", "-gUnix", "a\r\nb"},
        {"lf-plain.txt", "9", "-gUnix", "a\nb", "-gWindows", "a\nb"},
        {"text.txt", "text", "-gUnix", "a\nb", "-gUnixAppend", "a\nb\n"},
        {"binary.bin", "binary", "-gUnix", "a\nb", "-gWindowsAppend", "a\nb"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + row.first + " then " + row.second);
        tmoxtest::TempHome home;
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                  std::string("file Main/") + row.name + " " + row.type + " 1 1000 a\\nb",
                                  "--line", "workdir ann Main Main " + work.path()}))
            << server.error();
        auto get = [&](const char* format) {
            return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                        {"get", "/", "-pMain", "-bMain", format,
                                         "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
        };
        const std::string path = work.file(row.name);
        auto r = get(row.first);
        ASSERT_EQ(0, r.exitCode) << r.err;
        ASSERT_EQ(row.placed, ReadAll(path));
        r = get(row.second);
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        const bool again = std::string(row.placed) != row.after;
        EXPECT_EQ("get from Main:\n  " + path + (again ? "\n" : " - [current]\n"), r.out);
        EXPECT_EQ(row.after, ReadAll(path));
    }
}

// An edit saved in the second a get recorded for the file (its time put back
// to that second, as a tool that keeps times does, the write's sub-second
// part kept) is seen by the next get and kept, however it was saved, and
// the file is not marked as checked. The bytes are as long as the got
// ones, so only their contents tell them apart. Each row: how the edit is
// saved.
TEST(GetLocalCheck, AnEditSavedInTheSecondOfTheGetIsSeenAndKept) {
    struct Row {
        const char* name;
        bool renamed;   // written to a new file moved over the got one (as editors save)
        bool readOnly;  // made read-only again after the edit
    } rows[] = {
        {"in-place.txt", false, false},
        {"in-place-read-only.txt", false, true},
        {"renamed-over.txt", true, false},
    };
    tmoxtest::TempHome home;
    tmoxtest::TempDir work;
    std::vector<std::string> lines = {"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                      "workdir ann Main Main " + work.path()};
    for (const Row& row : rows)
        lines.insert(lines.end(), {"--line", std::string("file Main/") + row.name + " text 3 1000 got bytes\\n"});
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(lines)) << server.error();
    auto get = [&] {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                    {"get", "/", "-pMain", "-bMain", "-r", "-wskip",
                                     "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
    };
    auto r = get();
    ASSERT_EQ(0, r.exitCode) << r.err;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = work.file(row.name);
        struct stat got = {};
        ASSERT_EQ(0, ::lstat(path.c_str(), &got));
        ASSERT_EQ("got bytes\n", ReadAll(path));
        ASSERT_TRUE(MOXLooksAsPlaced(got));
        const std::string target = row.renamed ? path + ".new" : path;
        ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
        {
            std::ofstream out(target, std::ios::binary | std::ios::trunc);
            out << "new bytes\n";
        }
        struct stat written = {};
        ASSERT_EQ(0, ::lstat(target.c_str(), &written));
        const struct timespec times[2] = {{0, UTIME_OMIT},
                                          {got.st_mtim.tv_sec, written.st_mtim.tv_nsec ? written.st_mtim.tv_nsec : 1}};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, target.c_str(), times, 0));
        if (row.renamed) {
            ASSERT_EQ(0, ::rename(target.c_str(), path.c_str()));
        }
        if (row.readOnly) {
            ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
        }
        ASSERT_EQ(0, ::lstat(path.c_str(), &written));
        ASSERT_EQ(got.st_mtim.tv_sec, written.st_mtim.tv_sec);
        ASSERT_EQ(got.st_size, written.st_size);
    }
    // Twice: the first get must not have taken the edits for checked copies.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        r = get();
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        for (const Row& row : rows) {
            const std::string path = work.file(row.name);
            EXPECT_FALSE(Has(r.out, path + " - [current]")) << r.out;
            EXPECT_EQ("new bytes\n", ReadAll(path)) << row.name;
            struct stat st = {};
            ASSERT_EQ(0, ::lstat(path.c_str(), &st));
            EXPECT_FALSE(MOXLooksAsChecked(st)) << row.name;
            EXPECT_FALSE(MOXLooksAsPlaced(st)) << row.name;
        }
    }
}

}  // namespace
