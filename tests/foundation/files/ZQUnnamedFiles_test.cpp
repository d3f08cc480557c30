#include "foundation/files/ZQUnnamedFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <algorithm>
#include <vector>

#include "foundation/files/CZQFile.h"
#include "foundation/text/CZQString.h"
#include "support/TestSupport.h"
#include "support/ThreadsAsleep.h"

using tmoxtest::Names;
using tmoxtest::OpenDescriptors;
using tmoxtest::TempDir;

namespace {

// Waits until count files are ready (the module's thread makes them), for
// 30 seconds at most: a bound for files that never come, not the time
// they take.
bool ReadyWithin(size_t count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ZQUnnamedFiles::Ready() < count) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int OpenFolder(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// A folder name in dir holding one file, and a descriptor of it.
int MakeFolder(const TempDir& dir, const std::string& name) {
    dir.write(name + "/keep", "");
    return OpenFolder(dir.file(name));
}

class UnnamedFilesTest : public ::testing::Test {
protected:
    void TearDown() override { ZQUnnamedFiles::Discard(); }
};

// Files asked for ahead go only to a folder of the same device and inode
// (whichever descriptor names it) and the same mode; each is a file without
// a name, opened for reading and writing, with that mode.
TEST_F(UnnamedFilesTest, AFileMadeAheadGoesOnlyToItsFolderAndMode) {
    TempDir dir;
    const int a = MakeFolder(dir, "a"), b = MakeFolder(dir, "b");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ZQUnnamedFiles::Prepare(a, 0444, 2);
    ASSERT_TRUE(ReadyWithin(2));
    struct Row {
        const char* what;
        int folderFd;
        int mode;
        bool given;
    } rows[] = {
        {"another folder", b, 0444, false},
        {"another mode", a, 0644, false},
        {"no folder", -1, 0444, false},
        {"the folder through another descriptor", -2, 0444, true},
        {"the folder and mode", a, 0444, true},
        {"the folder once both are taken", a, 0444, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int other = row.folderFd == -2 ? OpenFolder(dir.file("a")) : -1;
        const int fd = ZQUnnamedFiles::Take(row.folderFd == -2 ? other : row.folderFd, row.mode);
        if (other >= 0) ::close(other);
        EXPECT_EQ(row.given, fd >= 0);
        if (fd < 0) continue;
        struct stat st;
        ASSERT_EQ(0, ::fstat(fd, &st));
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(0u, st.st_nlink);
        EXPECT_EQ(0444u, st.st_mode & 0777);
        EXPECT_EQ(O_RDWR, ::fcntl(fd, F_GETFL) & O_ACCMODE);
        ::close(fd);
    }
    EXPECT_EQ(1u, Names(dir.file("a")).size());
    ::close(a);
    ::close(b);
}

// CZQFile's unnamed temporary takes one made ahead for its folder and mode
// (a mode without the owner's read is made 0600, as the file makes it), and
// one that is not taken leaves nothing behind once discarded.
TEST_F(UnnamedFilesTest, AnUnnamedTemporaryTakesOneMadeAheadAndTheRestLeaveNothing) {
    TempDir dir;
    const int f = MakeFolder(dir, "f");
    ASSERT_GE(f, 0);
    ZQUnnamedFiles::Prepare(f, 0200, 3);
    ASSERT_TRUE(ReadyWithin(3));
    {
        CZQFile file;
        ASSERT_TRUE(file.CreateUnnamedTempFile(CZQString(dir.file("f").c_str()), 0600, f));
        EXPECT_EQ(2u, ZQUnnamedFiles::Ready());
    }
    const int before = OpenDescriptors();
    ZQUnnamedFiles::Discard();
    EXPECT_EQ(0u, ZQUnnamedFiles::Ready());
    EXPECT_EQ(before - 2, OpenDescriptors());
    EXPECT_EQ(1u, Names(dir.file("f")).size());
    ::close(f);
}

// An ask makes at most kMostAsked (at the limit all are made, one past it
// no more); the files of the last two asks wait, those of an ask before
// them go, taken or not (their contents have come), so at most kMostWaiting
// wait; a child of a fork takes none of its parent's and asks for none.
TEST_F(UnnamedFilesTest, TheLastTwoAsksWaitAndAForkedChildTakesNone) {
    TempDir dir;
    const int f = MakeFolder(dir, "f");
    const int g = MakeFolder(dir, "g");
    ASSERT_GE(f, 0);
    ASSERT_GE(g, 0);
    const size_t most = ZQUnnamedFiles::kMostAsked;
    struct Row {
        std::vector<size_t> asks;  // in f, then g, then f ...
        size_t waiting;
    } rows[] = {
        {{most}, most},
        {{most + 1}, most},
        {{most, most}, 2 * most},
        {{most, 3, most}, 3 + most},
        {{3 * most, 3 * most, 3 * most}, 2 * most},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.asks));
        ZQUnnamedFiles::Discard();
        const int before = OpenDescriptors();
        for (size_t i = 0; i < row.asks.size(); ++i) {
            ZQUnnamedFiles::Prepare(i % 2 ? g : f, 0644, row.asks[i]);
            ASSERT_TRUE(ReadyWithin(std::min(row.asks[i], most)));
        }
        ASSERT_TRUE(ReadyWithin(row.waiting));
        // The module's thread done: it makes no more.
        ASSERT_TRUE(tmoxtest::WaitUntilOtherThreadsAsleep());
        EXPECT_EQ(row.waiting, ZQUnnamedFiles::Ready());
        EXPECT_LE(row.waiting, ZQUnnamedFiles::kMostWaiting);
        EXPECT_EQ(before + static_cast<int>(row.waiting), OpenDescriptors());
    }
    // The last two asks' files are the ones left: f's of the last ask, g's of the one before.
    ZQUnnamedFiles::Discard();
    ZQUnnamedFiles::Prepare(f, 0644, 2);
    ZQUnnamedFiles::Prepare(g, 0644, 2);
    ZQUnnamedFiles::Prepare(f, 0644, 1);
    ASSERT_TRUE(ReadyWithin(3));
    ASSERT_TRUE(tmoxtest::WaitUntilOtherThreadsAsleep());
    EXPECT_EQ(3u, ZQUnnamedFiles::Ready());
    for (int i = 0; i < 2; ++i) {
        const int taken = ZQUnnamedFiles::Take(g, 0644);
        EXPECT_GE(taken, 0);
        if (taken >= 0) ::close(taken);
    }
    const int one = ZQUnnamedFiles::Take(f, 0644);
    EXPECT_GE(one, 0);
    if (one >= 0) ::close(one);
    EXPECT_LT(ZQUnnamedFiles::Take(f, 0644), 0);
    ZQUnnamedFiles::Prepare(f, 0644, most);
    ASSERT_TRUE(ReadyWithin(most));
    const size_t limit = most;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ZQUnnamedFiles::Take(f, 0644);
        ZQUnnamedFiles::Prepare(f, 0644, 1);
        ::_exit(fd < 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(limit, ZQUnnamedFiles::Ready());
    ZQUnnamedFiles::Discard();
    EXPECT_EQ(1u, Names(dir.file("f")).size());
    ::close(f);
    ::close(g);
}

}  // namespace
