// Rewrites of metadata files handed to the thread behind a get: each folder's
// lines land as a flush of its own would write them, in the order handed over,
// a failure comes back with its folder and cause, a folder counts as held (by
// its path, or by the folder under another name) until its rewrite is done,
// and a hand-over beyond the limit waits for the oldest.
#include "comms/CMOXMetadataWriteBehind.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comms/CMOXLocalFiles.h"
#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/TestSupport.h"
#include "support/ThreadsAsleep.h"

namespace {

using tmoxtest::TempDir;

CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

// A batch of folder with one line for name queued, reaching the folder
// through its own descriptor when one is given.
std::unique_ptr<CMOXHiddenFileBatch> BatchOf(const std::string& folder, const std::string& name, int fd = -1) {
    std::unique_ptr<CMOXHiddenFileBatch> batch(new CMOXHiddenFileBatch(Z(folder)));
    batch->SetSyncOnWrite(false);
    if (fd >= 0) batch->UseFolderDescriptor(std::shared_ptr<void>(), fd);
    CVRDateTime when;
    when.SetDateTimeFromSeconds(5000);
    EXPECT_TRUE(batch->Queue(Z(name), 41, when, "2", 7, 8));
    batch->LastFlushNext();
    return batch;
}

std::string VersionOf(const std::string& folder, const std::string& name) {
    CMOXClientHiddenFile meta(Z(folder));
    uint64_t crc = 0;
    CZQString version;
    if (!meta.GetMOXFileInfo(Z(name), crc, nullptr, &version)) return "(none)";
    return std::string(version.GetSafeStringPtr());
}

void MakeMetadata(const std::string& folder) {
    CMOXClientHiddenFile meta(Z(folder));
    ASSERT_TRUE(meta.CreateHiddenFile("Main", "Main", "MID", 5));
}

TEST(MetadataWriteBehind, EachFolderIsWrittenAndAFailureComesBackWithItsFolderAndCause) {
    TempDir a, b;
    MakeMetadata(a.path());
    MakeMetadata(b.path());
    const std::string gone = a.path() + "/gone";
    CMOXMetadataWriteBehind behind;
    behind.Hand(BatchOf(a.path(), "x.txt"));
    behind.Hand(BatchOf(gone, "y.txt"));
    behind.Hand(BatchOf(b.path(), "z.txt"));
    const std::vector<CMOXMetadataWriteBehind::Failure> failures = behind.Wait();
    ASSERT_EQ(1u, failures.size());
    EXPECT_EQ(gone, failures[0].folder);
    EXPECT_EQ(ENOENT, failures[0].error);
    EXPECT_EQ("2", VersionOf(a.path(), "x.txt"));
    EXPECT_EQ("2", VersionOf(b.path(), "z.txt"));
    // Told once.
    EXPECT_TRUE(behind.Wait().empty());
    EXPECT_TRUE(behind.TakeFailures().empty());
    EXPECT_FALSE(behind.Busy());
}

// The worker is kept from finishing by the folder's lock, which its batch
// takes through a descriptor of its own.
TEST(MetadataWriteBehind, AFolderIsHeldByEitherNameUntilItsRewriteIsDoneAndTheLimitWaits) {
    TempDir a, other;
    MakeMetadata(a.path());
    MakeMetadata(other.path());
    const std::string alias = other.path() + "/alias";
    ASSERT_EQ(0, ::symlink(a.path().c_str(), alias.c_str()));
    const int lock = ::open(a.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(0, ::flock(lock, LOCK_EX));
    const int fd = ::open(a.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat st;
    ASSERT_EQ(0, ::fstat(fd, &st));

    CMOXMetadataWriteBehind behind;
    behind.Hand(BatchOf(a.path(), "x.txt", fd));
    EXPECT_TRUE(behind.Busy());
    EXPECT_TRUE(behind.Holds(a.path()));
    EXPECT_FALSE(behind.Holds(alias)) << "another name alone";
    EXPECT_TRUE(behind.Holds(alias, st.st_dev, st.st_ino));
    const int aliasFd = ::open(alias.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(aliasFd, 0);
    EXPECT_TRUE(behind.Holds(alias, aliasFd)) << "another name, through its descriptor";
    EXPECT_FALSE(behind.Holds(alias, -1)) << "another name, no descriptor";
    EXPECT_FALSE(behind.Holds(other.path()));

    // The first is taken and waits for the lock: the limit's worth more
    // are taken at once, one past them waits for the oldest.
    std::atomic<size_t> handed{0};
    std::thread more([&] {
        for (size_t i = 0; i <= CMOXMetadataWriteBehind::kMostWaiting; ++i) {
            behind.Hand(BatchOf(other.path(), "n" + std::to_string(i) + ".txt"));
            ++handed;
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (handed < CMOXMetadataWriteBehind::kMostWaiting && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The worker asleep on the lock, the one past the limit asleep in its
    // hand-over (or past it, when nothing held it back).
    EXPECT_TRUE(tmoxtest::WaitUntilOtherThreadsAsleep());
    EXPECT_EQ(CMOXMetadataWriteBehind::kMostWaiting, handed.load());
    EXPECT_EQ("(none)", VersionOf(a.path(), "x.txt"));

    ::flock(lock, LOCK_UN);
    more.join();
    EXPECT_TRUE(behind.Wait().empty());
    EXPECT_FALSE(behind.Holds(a.path()));
    EXPECT_FALSE(behind.Holds(alias, st.st_dev, st.st_ino));
    EXPECT_FALSE(behind.Holds(alias, aliasFd));
    ::close(aliasFd);
    EXPECT_EQ("2", VersionOf(a.path(), "x.txt"));
    for (size_t i = 0; i <= CMOXMetadataWriteBehind::kMostWaiting; ++i)
        EXPECT_EQ("2", VersionOf(other.path(), "n" + std::to_string(i) + ".txt")) << i;
    ::close(fd);
    ::close(lock);
}

// A batch holding more than the bytes allowed is taken alone; the next one
// waits until it is done.
TEST(MetadataWriteBehind, ABatchPastTheBytesAllowedIsTakenAloneAndTheNextWaits) {
    TempDir big, small;
    MakeMetadata(big.path());
    MakeMetadata(small.path());
    {
        std::string lines = TempDir::read(big.file(".MyMOXServerInfo"));
        // Where each of its lines lies: more than the bytes allowed.
        for (size_t i = 0; lines.size() < 2 * CMOXMetadataWriteBehind::kMostHeldBytes; ++i)
            lines += "f" + std::to_string(i) + ".txt;1;1;5000;|1|1\n";
        big.write(".MyMOXServerInfo", lines);
    }
    const int lock = ::open(big.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(0, ::flock(lock, LOCK_EX));
    const int fd = ::open(big.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::unique_ptr<CMOXHiddenFileBatch> batch = BatchOf(big.path(), "x.txt", fd);
    EXPECT_TRUE(batch->HasLine(Z("f1.txt")));
    ASSERT_GT(batch->HeldBytes(), CMOXMetadataWriteBehind::kMostHeldBytes);

    CMOXMetadataWriteBehind behind;
    behind.Hand(std::move(batch));
    std::atomic<bool> handed{false};
    std::thread next([&] {
        behind.Hand(BatchOf(small.path(), "y.txt"));
        handed = true;
    });
    // Both asleep: the worker on the lock, the next in its hand-over (or
    // past it, when nothing held it back).
    EXPECT_TRUE(tmoxtest::WaitUntilOtherThreadsAsleep());
    EXPECT_FALSE(handed.load());
    ::flock(lock, LOCK_UN);
    next.join();
    EXPECT_TRUE(behind.Wait().empty());
    EXPECT_EQ("2", VersionOf(big.path(), "x.txt"));
    EXPECT_EQ("2", VersionOf(small.path(), "y.txt"));
    ::close(fd);
    ::close(lock);
}

}  // namespace
