#include "platform/FileWriteOut.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "support/TestSupport.h"

using tmoxtest::TempDir;

namespace {

// A file's write-out starts through any descriptor of it, written to or only
// read by; anything else is refused and left as it is. Each row: what the
// descriptor is of.
TEST(FileWriteOut, StartsForAFileAndRefusesTheRest) {
    TempDir dir;
    const std::string named = dir.write("a.txt", "bytes");
    int pipeFds[2] = {-1, -1};
    ASSERT_EQ(0, ::pipe2(pipeFds, O_CLOEXEC));
    const int unnamed = ::open(dir.path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(unnamed, 0);
    ASSERT_EQ(5, ::write(unnamed, "bytes", 5));
    const int readOnly = ::open(named.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readOnly, 0);
    const int closed = ::dup(readOnly);
    ASSERT_EQ(0, ::close(closed));
    struct Row {
        const char* what;
        int fd;
        bool started;
    } rows[] = {
        {"an unnamed file just written", unnamed, true},
        {"a file open for reading", readOnly, true},
        {"a pipe", pipeFds[1], false},
        {"a descriptor not open", closed, false},
        {"none", -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.started, tmoxfs::StartWriteOut(row.fd));
    }
    char buf[8] = {};
    EXPECT_EQ(5, ::pread(unnamed, buf, sizeof buf, 0));
    EXPECT_EQ("bytes", std::string(buf, 5));
    for (const int fd : {unnamed, readOnly, pipeFds[0], pipeFds[1]}) EXPECT_EQ(0, ::close(fd));
}

}  // namespace
