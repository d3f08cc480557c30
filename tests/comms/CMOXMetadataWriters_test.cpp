// The rewrites of folders' metadata files handed to threads of their own:
// every batch handed over is written whole before Wait returns, with the
// lines the file held and the mode it had; a folder whose file cannot be
// written is named (the first of them) while the others are written all the
// same, and the next Wait starts afresh.
#include "comms/CMOXMetadataWriters.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "comms/CMOXLocalFiles.h"
#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/TestSupport.h"

namespace {

CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
        ::closedir(d);
    }
    return names;
}

// A folder's metadata file with one line (kept.txt), in the mode given.
void MakeFolder(const std::string& folder, mode_t mode) {
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
    CMOXClientHiddenFile meta(Z(folder));
    ASSERT_TRUE(meta.CreateHiddenFile("Main", "Main", "MID", 5));
    CMOXHiddenFileBatch batch(Z(folder));
    CVRDateTime when;
    when.SetDateTimeFromSeconds(4000);
    ASSERT_TRUE(batch.Queue("kept.txt", 11, when, "1", 1, 2));
    ASSERT_TRUE(batch.Flush());
    ASSERT_EQ(0, ::chmod((folder + "/" + CMOXClientHiddenFile::kHiddenFileName).c_str(), mode));
}

TEST(MetadataWritersTest, EveryBatchWrittenBeforeWaitReturnsAndTheFirstFailureNamed) {
    struct Case {
        const char* what;
        int folders;
        mode_t mode;                // the metadata files' mode before the rewrite
        std::vector<int> removed;   // folders removed before their batch is handed over
        int named;                  // the folder Wait names (-1: none)
    };
    const Case cases[] = {
        {"one folder", 1, 0644, {}, -1},
        {"more folders than threads", 3 * static_cast<int>(CMOXMetadataWriters::kThreads) + 1, 0644, {}, -1},
        {"read-only metadata files", 7, 0444, {}, -1},
        {"a folder gone", 9, 0644, {4}, 4},
        {"two folders gone: the first named", 9, 0444, {2, 6}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tmoxtest::TempDir dir;
        std::vector<std::string> folders;
        for (int i = 0; i < c.folders; ++i) {
            folders.push_back(dir.file("d" + std::to_string(i)));
            MakeFolder(folders.back(), c.mode);
        }
        std::set<int> removed(c.removed.begin(), c.removed.end());
        CMOXMetadataWriters writers;
        for (int i = 0; i < c.folders; ++i) {
            std::unique_ptr<CMOXHiddenFileBatch> batch(new CMOXHiddenFileBatch(Z(folders[i])));
            CVRDateTime when;
            when.SetDateTimeFromSeconds(5000 + i);
            ASSERT_TRUE(batch->Queue("new.txt", 100 + i, when, "2", 3, 4));
            if (removed.count(i)) {
                ASSERT_EQ(0, std::system(("rm -rf '" + folders[i] + "'").c_str()));
            }
            writers.Write(std::move(batch));
        }
        const CMOXMetadataWriters::Failure failure = writers.Wait();
        EXPECT_EQ(c.named >= 0, failure.failed);
        if (c.named >= 0) {
            EXPECT_EQ(folders[c.named], std::string(failure.folder.GetSafeStringPtr()));
            EXPECT_EQ(ENOENT, failure.error);
        }
        for (int i = 0; i < c.folders; ++i) {
            SCOPED_TRACE(folders[i]);
            EXPECT_FALSE(writers.Writing(Z(folders[i])));
            if (removed.count(i)) continue;
            CMOXClientHiddenFile meta(Z(folders[i]));
            uint64_t crc = 0;
            CZQString version;
            ASSERT_TRUE(meta.GetMOXFileInfo("new.txt", crc, nullptr, &version));
            EXPECT_EQ(static_cast<uint64_t>(100 + i), crc);
            EXPECT_EQ("2", std::string(version.GetSafeStringPtr()));
            ASSERT_TRUE(meta.GetMOXFileInfo("kept.txt", crc, nullptr, &version));
            EXPECT_EQ(11u, crc);
            struct stat st;
            ASSERT_EQ(0, ::stat((folders[i] + "/" + CMOXClientHiddenFile::kHiddenFileName).c_str(), &st));
            EXPECT_EQ(c.mode, st.st_mode & 07777);
            // Nothing but the metadata file: no temporary, no journal left.
            EXPECT_EQ(std::set<std::string>{CMOXClientHiddenFile::kHiddenFileName}, Names(folders[i]));
        }
        // The next wait tells only what was handed over since.
        EXPECT_FALSE(writers.Wait().failed);
    }
}

}  // namespace
