// The installer size cap at its limit: the size the server declares and the
// size of the file that arrived, each at the cap and one byte past it. The
// received files are sparse, so they cost no disk.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "protocol/CZQRequestAutoClientUpgradeCheck.h"
#include "support/TestSupport.h"

namespace {

// Taken from the response class, so the rows follow the cap when it changes.
constexpr int64_t kCap = CZQRequestACUGetInstallerResp::kMaxInstallerBytes;

// Sets the file's length with ftruncate and writes no data, so the space up to the cap stays a
// hole. False means the file could not be opened or extended; the result is kept first so that the
// descriptor is closed either way.
bool MakeSparseFile(const std::string& path, int64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    const bool ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

TEST(InstallerSizeCap, DeclaredAndReceivedSizesAtTheCapAndOnePast) {
    // Each row moves one size to the limit and leaves the other at 9 bytes, so a refusal can come
    // from that size alone. The first row is taken with kCap declared and 9 bytes received: the
    // two sizes need not agree.
    const struct {
        const char* name;
        int64_t declared;
        int64_t received;
        bool taken;
    } rows[] = {
        {"declared at the cap", kCap, 9, true},
        {"declared one past", kCap + 1, 9, false},
        {"received at the cap", 9, kCap, true},
        {"received one past", 9, kCap + 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tmoxtest::TempDir dir;
        const std::string target = dir.path() + "/downloads";
        ASSERT_EQ(0, ::mkdir(target.c_str(), 0700));
        const std::string received = dir.path() + "/received";
        ASSERT_TRUE(MakeSparseFile(received, row.received));
        CZQRequestACUGetInstallerResp resp;
        resp.SetLocalFilename(received.c_str());
        resp.SetFileName("Setup.pkg");
        resp.SetFileSize(row.declared);
        CZQString path, error;
        EXPECT_EQ(row.taken, resp.TakeInstaller(true, target.c_str(), path, error));
        if (row.taken) {
            EXPECT_EQ(target + "/Setup.pkg", tmoxtest::Text(path));
            EXPECT_EQ(0u, error.GetLength());
        } else {
            EXPECT_EQ("The installer is larger than the client accepts.", tmoxtest::Text(error));
            EXPECT_EQ(0u, path.GetLength());
            // A refusal leaves the received file where it was and puts nothing under the target
            // name.
            EXPECT_EQ(0, ::access(received.c_str(), F_OK));
            EXPECT_NE(0, ::access((target + "/Setup.pkg").c_str(), F_OK));
        }
        resp.ClearLocalFilename();
    }
}
