// The look ahead of a get's walk on its own, over a listing of local folders:
// which statuses and metadata files read ahead a change the walk names keeps
// (a folder's, a placing's of some names there, anything),
// that a metadata file read ahead is what the walk reads itself, that a
// folder's rows are all read however they are split into jobs, and that the
// folders ahead hold only a few descriptors open.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "comms/CMOXLookAhead.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXPackedFileList.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::OpenDescriptors;
using tmoxtest::Text;

// A listing of folders Main/<name>, each with its files.
struct Listing {
    std::vector<std::pair<std::string, std::vector<std::string>>> folders;
    CMOXPackedFileList packed;
    void Pack() {
        CMOXFileList list;
        for (const auto& folder : folders) {
            auto* repo = new CMOXFileListObj();
            repo->m_flags = CMOXFileListObj::kFlagRepository;
            repo->m_repositoryPath = CZQString(("Main/" + folder.first).c_str());
            list.AddMOXFileListObjToList(repo, false, false);
            for (const std::string& name : folder.second) {
                auto* file = new CMOXFileListObj();
                file->m_repositoryPath = repo->m_repositoryPath;
                file->m_name = CZQString(name.c_str());
                list.AddMOXFileListObjToList(file, false, false);
            }
        }
        packed.Pack(list);
    }
};

// Each folder row Main/<name> goes to dir/<name>, its metadata file read.
CMOXLookAhead::Resolver InDir(const std::string& dir) {
    return [dir](const CMOXFileListObj& row, std::string& target, bool& metadata) {
        const std::string repo = Text(row.m_repositoryPath);
        target = dir + "/" + repo.substr(repo.find('/') + 1);
        metadata = true;
        return true;
    };
}

std::string Metadata(const std::string& repo, const std::string& lines) {
    return "MOXBranch=Main\nMOXRepository=" + repo + "\nMOXMainlineUUID=m-1\nMOXBranchRepositoryID=7\n" + lines;
}

// Writes folder's metadata file.
void Put(const std::string& folder, const std::string& text) {
    FILE* out = std::fopen((folder + "/.MyMOXServerInfo").c_str(), "w");
    ASSERT_NE(nullptr, out);
    std::fputs(text.c_str(), out);
    std::fclose(out);
}

class LookAheadChangesTest : public ::testing::Test {
public:
    void TearDown() override {
        CMOXLookAhead::SetWaitForFullWindow(false);
        CMOXLookAhead::SetWorkers(0);
    }
    tmoxtest::TempDir m_dir;
};

// Folders a, b and c, each with x.txt and y.txt, are read ahead in full
// before the walk takes the first row; the changes named then decide which
// folders' statuses and metadata files the walk may still use.
TEST_F(LookAheadChangesTest, AChangeKeepsWhatWasReadOfTheFoldersItDoesNotName) {
    Listing listing;
    for (const char* f : {"a", "b", "c"}) {
        listing.folders.push_back({f, {"x.txt", "y.txt"}});
        m_dir.write(std::string(f) + "/x.txt", "1");
        m_dir.write(std::string(f) + "/y.txt", "22");
        m_dir.write(std::string(f) + "/.MyMOXServerInfo",
                    Metadata(std::string("Main/") + f, "x.txt;1;1;1798596324;|1|2\ny.txt;2;1;1798596324;|3|4\n"));
    }
    listing.Pack();
    const std::string a = m_dir.path() + "/a", b = m_dir.path() + "/b", c = m_dir.path() + "/c";
    struct Case {
        const char* name;
        std::function<void(CMOXLookAhead&)> change;
        std::set<std::string> kept;  // the folders whose reads stay usable
        // The statuses ("b/y.txt") that stay usable besides those of the kept folders.
        std::set<std::string> statusKept = {};
    };
    // n names that no folder holds.
    const auto others = [](size_t n) {
        std::vector<std::string> names;
        for (size_t i = 0; i < n; ++i) names.push_back("n" + std::to_string(i));
        return names;
    };
    const size_t most = CMOXLookAhead::kMostPlacedNames;
    const Case cases[] = {
        {"nothing changed", [](CMOXLookAhead&) {}, {"a", "b", "c"}},
        {"a file placed in b", [&](CMOXLookAhead& l) { l.Changed(b); }, {"a", "c"}},
        {"files placed in a and in c", [&](CMOXLookAhead& l) { l.Changed(a), l.Changed(c); }, {"b"}},
        {"a folder outside the listing",
         [&](CMOXLookAhead& l) { l.Changed(m_dir.path() + "/d"); },
         {"a", "b", "c"}},
        {"a folder whose name starts as b's", [&](CMOXLookAhead& l) { l.Changed(b + "b"); }, {"a", "b", "c"}},
        {"a question answered", [](CMOXLookAhead& l) { l.Changed(); }, {}},
        {"b, then anything", [&](CMOXLookAhead& l) { l.Changed(b), l.Changed(); }, {}},
        {"x.txt placed in b", [&](CMOXLookAhead& l) { l.Placed(b, {"x.txt"}); }, {"a", "c"}, {"b/y.txt"}},
        {"x.txt placed in b, then b changed",
         [&](CMOXLookAhead& l) { l.Placed(b, {"x.txt"}), l.Changed(b); },
         {"a", "c"}},
        {"x.txt placed in b, then anything",
         [&](CMOXLookAhead& l) { l.Placed(b, {"x.txt"}), l.Changed(); },
         {}},
        {"x.txt and y.txt placed in b",
         [&](CMOXLookAhead& l) {
             l.Placed(b, {"x.txt", "y.txt"});
         },
         {"a", "c"}},
        {"other names placed in b",
         [&](CMOXLookAhead& l) { l.Placed(b, others(2)); },
         {"a", "c"},
         {"b/x.txt", "b/y.txt"}},
        {"as many names placed as are kept",
         [&](CMOXLookAhead& l) {
             l.Placed(a, {"x.txt"}), l.Placed(b, others(most - 2)), l.Placed(c, {"x.txt"});
         },
         {},
         {"a/y.txt", "b/x.txt", "b/y.txt", "c/y.txt"}},
        {"one name more",
         [&](CMOXLookAhead& l) {
             l.Placed(a, {"x.txt"}), l.Placed(b, others(most - 1)), l.Placed(c, {"x.txt"});
         },
         {}},
    };
    for (int workers : {0, -1}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (workers < 0 ? ", the walk alone" : ", with workers"));
            CMOXLookAhead::SetWaitForFullWindow(true);
            CMOXLookAhead::SetWorkers(workers);
            CMOXLookAhead ahead(listing.packed, InDir(m_dir.path()), false);
            std::shared_ptr<CMOXLookAhead::Folder> folder;
            for (uint32_t i = 1; i <= listing.packed.GetCount(); ++i) {
                CMOXLookAhead::Row& row = ahead.Take(i);
                ASSERT_TRUE(row.fetched);
                if (i == 1) k.change(ahead);
                if (row.row.IsRepository()) {
                    ASSERT_TRUE(row.folder);
                    folder = row.folder;
                    const std::string name = folder->target.substr(m_dir.path().size() + 1);
                    const bool kept = k.kept.count(name) > 0;
                    SCOPED_TRACE(name);
                    EXPECT_GE(folder->fd, 0);
                    EXPECT_TRUE(folder->metadataFile);
                    EXPECT_FALSE(folder->journal);
                    EXPECT_EQ(kept, ahead.Fresh(*folder, folder->changes));
                    std::unique_ptr<CMOXCachedClientHiddenFile> metadata = ahead.TakeMetadata(*folder);
                    EXPECT_EQ(kept, metadata != nullptr);
                    if (metadata) {
                        EXPECT_EQ(2u, metadata->GetRecordCount());
                    }
                    // Taken once.
                    EXPECT_EQ(nullptr, ahead.TakeMetadata(*folder));
                    continue;
                }
                const std::string where = folder->target.substr(m_dir.path().size() + 1);
                SCOPED_TRACE(where + "/" + Text(row.row.m_name));
                ASSERT_TRUE(row.statted);
                EXPECT_EQ(
                    k.kept.count(where) > 0 || k.statusKept.count(where + "/" + Text(row.row.m_name)) > 0,
                    ahead.FreshStatus(*folder, row.row.m_name, row.changes));
                EXPECT_EQ(Text(row.row.m_name) == "x.txt" ? 1 : 2, row.st.st_size);
            }
        }
    }
    EXPECT_EQ(0, CMOXLookAhead::Running());
}

// A folder reached again under another name (a link on its path) is looked
// at by the walk the second time, whatever was read there ahead: a change the
// walk names by the first name would not reach it. Under its first name and
// under a name of its own it is read ahead as any folder.
TEST_F(LookAheadChangesTest, AFolderReachedUnderASecondNameIsLookedAtByTheWalk) {
    Listing listing;
    listing.folders = {{"p/f", {"x.txt"}}, {"q/f", {"x.txt"}}, {"p/g", {"x.txt"}}};
    m_dir.write("p/f/x.txt", "1");
    m_dir.write("p/g/x.txt", "1");
    ASSERT_EQ(0, ::symlink("p", (m_dir.path() + "/q").c_str()));
    listing.Pack();
    for (int workers : {0, -1}) {
        for (bool changedFirst : {false, true}) {
            SCOPED_TRACE(std::string(changedFirst ? "a file placed in p/f" : "nothing changed") +
                         (workers < 0 ? ", the walk alone" : ", with workers"));
            CMOXLookAhead::SetWaitForFullWindow(true);
            CMOXLookAhead::SetWorkers(workers);
            CMOXLookAhead ahead(listing.packed, InDir(m_dir.path()), false);
            std::vector<bool> fresh;
            for (uint32_t i = 1; i <= listing.packed.GetCount(); ++i) {
                CMOXLookAhead::Row& row = ahead.Take(i);
                ASSERT_TRUE(row.fetched);
                if (!row.row.IsRepository()) continue;
                ASSERT_TRUE(row.folder);
                fresh.push_back(ahead.Fresh(*row.folder, row.folder->changes));
                if (i == 1 && changedFirst) ahead.Changed(m_dir.path() + "/p/f");
            }
            EXPECT_EQ((std::vector<bool>{true, false, true}), fresh);
        }
    }
    EXPECT_EQ(0, CMOXLookAhead::Running());
}

// The records of a metadata file read ahead are those the walk's own read
// gives, whatever the file holds; no file, or a folder in its place, is not
// read ahead.
TEST_F(LookAheadChangesTest, AMetadataFileReadAheadIsWhatTheWalkReads) {
    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> make;
        bool readAhead;
    };
    const Case cases[] = {
        {"plain lines",
         [](const std::string& f) {
             Put(f, Metadata("Main/m", "x.txt;1;1;1798596324;|1|2\ny.txt;2;1;1798596324;|3|4\n"));
         },
         true},
        {"a name not in ASCII, a line that does not split, no last line end",
         [](const std::string& f) {
             Put(f, Metadata("Main/m", "f\xC3\xBC.txt;9;3;1798596324;|5|6\nbroken\nz.txt;4;2;1;"));
         },
         true},
        {"the header alone, of an older form",
         [](const std::string& f) { Put(f, "MOXBranch=Main\nMOXRepository=Main/m\n"); }, true},
        {"empty", [](const std::string& f) { Put(f, ""); }, true},
        {"none", [](const std::string&) {}, false},
        {"a folder in its place", [](const std::string& f) { ::mkdir((f + "/.MyMOXServerInfo").c_str(), 0755); },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tmoxtest::TempDir dir;
        const std::string folder = dir.path() + "/m";
        ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
        k.make(folder);
        Listing listing;
        listing.folders.push_back({"m", {"x.txt"}});
        listing.Pack();
        CMOXLookAhead::SetWaitForFullWindow(true);
        CMOXLookAhead ahead(listing.packed, InDir(dir.path()), false);
        CMOXLookAhead::Row& row = ahead.Take(1);
        ASSERT_TRUE(row.folder);
        EXPECT_EQ(k.readAhead, row.folder->metadataFile);
        std::unique_ptr<CMOXCachedClientHiddenFile> read = ahead.TakeMetadata(*row.folder);
        ASSERT_EQ(k.readAhead, read != nullptr);
        if (!read) continue;
        CMOXCachedClientHiddenFile own(CZQString(folder.c_str()), false, 0, row.folder->fd);
        EXPECT_EQ(Text(own.GetWorkingDir()), Text(read->GetWorkingDir()));
        CZQString branch[2], repository[2], mainline[2];
        uint32_t id[2] = {0, 0};
        own.GetMOXBranchAndRepositoryAndIDs(branch[0], repository[0], mainline[0], id[0]);
        read->GetMOXBranchAndRepositoryAndIDs(branch[1], repository[1], mainline[1], id[1]);
        EXPECT_EQ(Text(branch[0]), Text(branch[1]));
        EXPECT_EQ(Text(repository[0]), Text(repository[1]));
        EXPECT_EQ(Text(mainline[0]), Text(mainline[1]));
        EXPECT_EQ(id[0], id[1]);
        EXPECT_EQ(own.DoesHiddenFileNeedUpgrade(), read->DoesHiddenFileNeedUpgrade());
        ASSERT_EQ(own.GetRecordCount(), read->GetRecordCount());
        for (uint32_t r = 1; r <= own.GetRecordCount(); ++r) {
            const auto* mine = own.GetRecordAt(r);
            const auto* ahead = read->GetRecordAt(r);
            EXPECT_EQ(Text(mine->m_fileName.Str()), Text(ahead->m_fileName.Str()));
            EXPECT_EQ(mine->m_checksum, ahead->m_checksum);
            EXPECT_EQ(Text(mine->m_version.Str()), Text(ahead->m_version.Str()));
            EXPECT_EQ(Text(mine->m_localMergeVersion.Str()), Text(ahead->m_localMergeVersion.Str()));
            EXPECT_EQ(mine->m_archiveId, ahead->m_archiveId);
            EXPECT_EQ(mine->m_secondFileId, ahead->m_secondFileId);
            EXPECT_TRUE(mine->Modified() == ahead->Modified());
        }
    }
}

// A folder's rows are handed out in jobs of at most kJobRows: every row of
// a folder of one job's rows, and of one more, has its status, on workers or
// on the walk alone, at the look's own pace or held as far ahead as it goes.
TEST_F(LookAheadChangesTest, EveryRowOfAFolderSplitIntoJobsIsRead) {
    const uint32_t job = CMOXLookAhead::kJobRows;
    for (uint32_t files : {job - 1, job, job + 1, 2 * job + 1}) {
        for (int workers : {0, -1}) {
            for (bool full : {false, true}) {
                SCOPED_TRACE(std::to_string(files) + " files" + (workers < 0 ? ", the walk alone" : "") +
                             (full ? ", full window" : ""));
                tmoxtest::TempDir dir;
                Listing listing;
                listing.folders.push_back({"big", {}});
                for (uint32_t f = 0; f < files; ++f) {
                    const std::string name = "f" + std::to_string(f);
                    listing.folders[0].second.push_back(name);
                    // Every third file is there, of a size of its own.
                    if (f % 3 == 0) dir.write("big/" + name, std::string(f % 7 + 1, 'x'));
                }
                listing.folders.push_back({"after", {"last"}});
                dir.write("after/last", "1");
                listing.Pack();
                CMOXLookAhead::SetWaitForFullWindow(full);
                CMOXLookAhead::SetWorkers(workers);
                CMOXLookAhead ahead(listing.packed, InDir(dir.path()), false);
                uint32_t statted = 0;
                for (uint32_t i = 1; i <= listing.packed.GetCount(); ++i) {
                    CMOXLookAhead::Row& row = ahead.Take(i);
                    ASSERT_TRUE(row.fetched);
                    if (row.row.IsRepository()) continue;
                    ASSERT_TRUE(row.statted) << i;
                    ++statted;
                    if (i == listing.packed.GetCount()) {
                        EXPECT_EQ(1, row.st.st_size);
                        continue;
                    }
                    const uint32_t f = i - 2;
                    EXPECT_EQ(f % 3 == 0 ? static_cast<off_t>(f % 7 + 1) : 0, row.st.st_size) << i;
                    EXPECT_EQ(f % 3 == 0, row.st.st_mode != 0) << i;
                }
                EXPECT_EQ(files + 1, statted);
            }
        }
    }
    EXPECT_EQ(0, CMOXLookAhead::Running());
}

// Folders split into several jobs whose opens are slow (a busy disk): the
// jobs of their file rows wait for the opens, several folders' at once, and
// each open wakes every waiter, so that the one for that folder goes on. The
// look runs in a child process the test ends after a bound: a waiter left
// asleep would hang the walk for ever.
TEST_F(LookAheadChangesTest, FileRowsWaitingForSeveralFoldersOpensAllGoOn) {
    Listing listing;
    for (int folder = 0; folder < 16; ++folder) {
        const std::string name = "d" + std::to_string(folder);
        ASSERT_EQ(0, ::mkdir(m_dir.file(name).c_str(), 0755));
        listing.folders.push_back({name, {}});
        for (uint32_t f = 0; f < 3 * CMOXLookAhead::kJobRows; ++f)
            listing.folders.back().second.push_back("f" + std::to_string(f));
    }
    listing.Pack();
    CMOXLookAhead::SetWorkers(CMOXLookAhead::kMostWorkers);
    CMOXLookAhead::SetWaitForFullWindow(true);
    CMOXLookAhead::SetOpenDelay(20000);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            CMOXLookAhead ahead(listing.packed, InDir(m_dir.path()), false);
            for (uint32_t i = 1; i <= listing.packed.GetCount(); ++i)
                if (!ahead.Take(i).fetched) ::_exit(2);
        }
        ::_exit(0);
    }
    CMOXLookAhead::SetOpenDelay(0);
    int status = -1;
    pid_t ended = 0;
    for (int waited = 0; waited < 600 && ended == 0; ++waited) {
        ended = ::waitpid(child, &status, WNOHANG);
        if (ended == 0) ::usleep(100000);
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the walk still waited for the look after a minute";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Each folder ahead holds a descriptor: over many empty folders the look
// keeps no more of them open than it reads ahead (with the walk's own).
TEST_F(LookAheadChangesTest, TheFoldersAheadHoldOnlyAFewDescriptors) {
    Listing listing;
    for (uint32_t f = 0; f < 4 * CMOXLookAhead::kFoldersAhead; ++f) {
        const std::string name = "d" + std::to_string(f);
        listing.folders.push_back({name, {}});
        ASSERT_EQ(0, ::mkdir((m_dir.path() + "/" + name).c_str(), 0755));
    }
    listing.Pack();
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full window" : "at its own pace");
        CMOXLookAhead::SetWaitForFullWindow(full);
        const int before = OpenDescriptors();
        int most = 0;
        {
            CMOXLookAhead ahead(listing.packed, InDir(m_dir.path()), false);
            std::shared_ptr<CMOXLookAhead::Folder> held;
            for (uint32_t i = 1; i <= listing.packed.GetCount(); ++i) {
                CMOXLookAhead::Row& row = ahead.Take(i);
                ASSERT_TRUE(row.folder);
                EXPECT_GE(row.folder->fd, 0);
                held = row.folder;  // as the walk holds the folder it is in
                most = std::max(most, OpenDescriptors() - before);
            }
        }
        EXPECT_LE(most, static_cast<int>(CMOXLookAhead::kFoldersAhead) + 1);
        EXPECT_EQ(before, OpenDescriptors());
    }
}

}  // namespace
