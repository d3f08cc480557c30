#include "foundation/files/ZQReplacedFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSupport.h"
#include "support/ThreadsAsleep.h"

using tmoxtest::OpenDescriptors;
using tmoxtest::TempDir;

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file replaced by a rename stays held (unnamed, its bytes its own) until
// it is let go, and is released once the threads reach it; what is held is
// the name's own entry (a link, not what it leads to). Nothing there holds
// nothing. Each row: what the name is before the rename.
TEST(ReplacedFiles, AReplacedFileIsHeldUntilLetGoAndThenReleased) {
    struct Row {
        const char* what;
        bool regular;  // a file of three bytes, else a link to it
        bool readOnly;
        mode_t type;
    } rows[] = {
        {"a file", true, false, S_IFREG},
        {"a read-only file", true, true, S_IFREG},
        {"a link", false, false, S_IFLNK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const std::string name = dir.file("a.txt");
        dir.write("other", "old");
        if (row.regular) {
            ASSERT_EQ(0, ::rename(dir.file("other").c_str(), name.c_str()));
            if (row.readOnly) {
                ASSERT_EQ(0, ::chmod(name.c_str(), 0444));
            }
        } else {
            ASSERT_EQ(0, ::symlink("other", name.c_str()));
        }
        const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        const int held = ZQReplacedFiles::Hold(folder, "a.txt");
        ::close(folder);
        ASSERT_GE(held, 0);
        dir.write("a.txt.new", "new bytes");
        ASSERT_EQ(0, ::rename(dir.file("a.txt.new").c_str(), name.c_str()));
        struct stat st = {};
        ASSERT_EQ(0, ::fstat(held, &st));
        EXPECT_EQ(row.type, st.st_mode & S_IFMT);
        if (row.regular) {
            EXPECT_EQ(0u, st.st_nlink);
            EXPECT_EQ(3, st.st_size);
        }
        EXPECT_EQ("new bytes", Read(name));
        ZQReplacedFiles::LetGo(held);
        ZQReplacedFiles::Drain();
        EXPECT_EQ(-1, ::fcntl(held, F_GETFD));
    }
    // A name with nothing there, by path and through a folder.
    TempDir dir;
    EXPECT_EQ(-1, ZQReplacedFiles::Hold(AT_FDCWD, dir.file("none").c_str()));
    EXPECT_EQ(-1, ZQReplacedFiles::Hold(-1, "none"));
    ZQReplacedFiles::LetGo(-1);
    ZQReplacedFiles::Drain();
}

// More let go at once than may wait: every one is released, none is kept
// open, and the caller never waits past Drain.
TEST(ReplacedFiles, ManyLetGoAtOnceAreAllReleased) {
    TempDir dir;
    const int before = OpenDescriptors();
    for (int i = 0; i < 200; ++i) {
        const std::string name = dir.write("f" + std::to_string(i), "bytes");
        const int held = ZQReplacedFiles::Hold(AT_FDCWD, name.c_str());
        ASSERT_GE(held, 0) << i;
        ASSERT_EQ(0, ::unlink(name.c_str()));
        ZQReplacedFiles::LetGo(held);
    }
    ZQReplacedFiles::Drain();
    EXPECT_EQ(before, OpenDescriptors());
}

// A child of a fork (the parent's threads started and waiting) lets files
// go, asks for write-outs, drains and ends through exit without waiting for
// threads it does not have.
TEST(ReplacedFiles, AForkedChildEndsWithoutTheParentsThreads) {
    TempDir dir;
    const std::string name = dir.write("a", "bytes");
    ZQReplacedFiles::LetGo(ZQReplacedFiles::Hold(AT_FDCWD, name.c_str()));
    {
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ZQReplacedFiles::StartWriteOuts(&fd, 1);
        ZQReplacedFiles::Drain();
        ::close(fd);
        // Their threads back to waiting: a fork while one still frees what
        // it took would leave the child a copy of a lock, held. A thread
        // asleep holds none (they let go of the lock for all they do that
        // may sleep).
        ASSERT_TRUE(tmoxtest::WaitUntilOtherThreadsAsleep());
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int open = OpenDescriptors();
        for (int i = 0; i < 50; ++i) ZQReplacedFiles::LetGo(ZQReplacedFiles::Hold(AT_FDCWD, name.c_str()));
        // Its write-outs' copies are closed at once, none kept.
        const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
        for (int i = 0; i < 50; ++i) ZQReplacedFiles::StartWriteOuts(&fd, 1);
        ZQReplacedFiles::Drain();
        const bool kept = ::close(fd) != 0 || OpenDescriptors() != open;
        std::exit(kept ? 1 : 0);
    }
    int status = -1;
    pid_t ended = 0;
    for (int i = 0; i < 100 && ended == 0; ++i) {
        ended = ::waitpid(child, &status, WNOHANG);
        if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the child did not end";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ZQReplacedFiles::Drain();
}

// The descriptors a caller hands over for their write-out, each made once.
struct Handed {
    enum Kind { kUnnamed, kNamed, kReadOnly, kPipe, kNotOpen, kNone };
    explicit Handed(Kind k, const TempDir& dir, const std::string& bytes) : kind(k) {
        const std::string name = dir.file("h" + std::to_string(++made));
        switch (k) {
            case kUnnamed:
                fd = ::open(dir.path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
                break;
            case kNamed:
                fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0644);
                break;
            case kReadOnly:
                fd = ::open(dir.write("h" + std::to_string(++made), bytes).c_str(), O_RDONLY | O_CLOEXEC);
                break;
            case kPipe:
                if (::pipe2(pipeFds, O_CLOEXEC) == 0) fd = pipeFds[1];
                break;
            case kNotOpen:
                fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                ::close(fd);
                break;
            case kNone:
                break;
        }
        if ((k == kUnnamed || k == kNamed) && fd >= 0 &&
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            fd = -2;
    }
    bool Open() const { return kind != kNotOpen && kind != kNone; }
    // The caller's own descriptor still holds the file's bytes.
    std::string Bytes() const {
        char buf[64] = {};
        const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
        return n < 0 ? std::string() : std::string(buf, static_cast<size_t>(n));
    }
    // Closed by its owner, once: false when it was closed already.
    bool Close() {
        if (kind == kPipe) ::close(pipeFds[0]);
        return ::close(fd) == 0;
    }
    Kind kind;
    int fd = -1;
    int pipeFds[2] = {-1, -1};
    static int made;
};
int Handed::made = 0;

// A write-out goes through a copy of the caller's descriptor, closed on the
// module's threads: the caller's own stays open with the file's bytes, and
// nothing else is closed. A complete unnamed file then takes a name over a
// file there, as a received file does. Each row: what the caller hands over.
TEST(ReplacedFiles, AWriteOutClosesItsCopyAndLeavesTheCallersDescriptor) {
    struct Row {
        const char* what;
        Handed::Kind kind;
        bool file;  // a file whose bytes the caller reads back
    } rows[] = {
        {"an unnamed file", Handed::kUnnamed, true},  {"a named file", Handed::kNamed, true},
        {"a file open for reading", Handed::kReadOnly, true}, {"a pipe", Handed::kPipe, false},
        {"a descriptor not open", Handed::kNotOpen, false},  {"none", Handed::kNone, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        Handed handed(row.kind, dir, "new bytes");
        ASSERT_TRUE(handed.fd >= 0 || !handed.Open());
        const int before = OpenDescriptors();
        ZQReplacedFiles::StartWriteOuts(&handed.fd, 1);
        ZQReplacedFiles::Drain();
        EXPECT_EQ(before, OpenDescriptors());
        if (row.file) {
            EXPECT_EQ("new bytes", handed.Bytes());
        }
        if (row.kind == Handed::kUnnamed) {
            const std::string old = dir.write("placed.txt", "old");
            const std::string staged = dir.file("staged");
            ASSERT_EQ(0, ::linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(handed.fd)).c_str(), AT_FDCWD,
                                  staged.c_str(), AT_SYMLINK_FOLLOW));
            ASSERT_EQ(0, ::rename(staged.c_str(), old.c_str()));
            EXPECT_EQ("new bytes", Read(old));
        }
        if (handed.Open()) {
            EXPECT_TRUE(handed.Close());
        }
    }
}

// More handed over than may wait, in one call and in calls one after
// another with no drain between: each copy is closed once (on a thread, or
// at once when there is no room: the rename then starts that write-out), the
// callers' descriptors stay, and the caller never waits for the threads.
// Each row: how many files one call hands over.
TEST(ReplacedFiles, WriteOutsPastTheRoomAreLeftToTheRename) {
    for (const size_t batch : {size_t(1), size_t(8), size_t(9), size_t(64)}) {
        SCOPED_TRACE(batch);
        TempDir dir;
        std::vector<Handed> files;
        for (size_t i = 0; i < batch; ++i) files.emplace_back(i % 2 ? Handed::kNamed : Handed::kUnnamed, dir, "bytes");
        std::vector<int> fds;
        for (const Handed& h : files) fds.push_back(h.fd);
        ASSERT_TRUE(std::all_of(fds.begin(), fds.end(), [](int fd) { return fd >= 0; }));
        const int before = OpenDescriptors();
        for (int round = 0; round < 20; ++round) ZQReplacedFiles::StartWriteOuts(fds.data(), fds.size());
        ZQReplacedFiles::Drain();
        EXPECT_EQ(before, OpenDescriptors());
        for (Handed& h : files) {
            EXPECT_EQ("bytes", h.Bytes());
            EXPECT_TRUE(h.Close());
        }
    }
}

// A process that asked for write-outs ends through exit without a drain:
// the threads finish what waits and end with it (a new process, whose
// threads are its own).
TEST(ReplacedFiles, TheWriteOutThreadsEndWithTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::alarm(30);  // a thread that does not end fails the test, never hangs it
            TempDir dir;
            std::vector<Handed> files;
            for (int i = 0; i < 40; ++i) files.emplace_back(Handed::kUnnamed, dir, "bytes");
            for (const Handed& h : files) ZQReplacedFiles::StartWriteOuts(&h.fd, 1);
            ZQReplacedFiles::LetGo(ZQReplacedFiles::Hold(AT_FDCWD, dir.path().c_str()));
            for (Handed& h : files) h.Close();
            ::rmdir(dir.path().c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
