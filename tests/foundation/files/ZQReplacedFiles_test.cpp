#include "foundation/files/ZQReplacedFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSupport.h"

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
// go, drains and ends through exit without waiting for threads it does not
// have.
TEST(ReplacedFiles, AForkedChildEndsWithoutTheParentsThreads) {
    TempDir dir;
    const std::string name = dir.write("a", "bytes");
    ZQReplacedFiles::LetGo(ZQReplacedFiles::Hold(AT_FDCWD, name.c_str()));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0; i < 50; ++i) ZQReplacedFiles::LetGo(ZQReplacedFiles::Hold(AT_FDCWD, name.c_str()));
        ZQReplacedFiles::Drain();
        std::exit(0);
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

}  // namespace
