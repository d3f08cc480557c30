// The devserver repository's changes made by clients: new repositories, new
// files, check-ins, and readers walking files while they are added.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

#include "devserver/DevRepository.h"

namespace {

class RepositoryChanges : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        for (const char* line : {"mainline Main", "file Main/a.txt text 1 1000 one\\n", "workdir ann Main Main /w",
                                 "checkout ann Main Main/a.txt shared /w"})
            ASSERT_TRUE(m_repo.Apply(line, error)) << error;
    }
    DevRepository m_repo;
};

TEST_F(RepositoryChanges, CreateRepoAndAddNewFileReportWhatWentWrong) {
    struct Row {
        const char* repo;
        uint8_t status;
    } repos[] = {{"Main/sub/deep", 0}, {"Main/sub/deep", 2}, {"MAIN/SUB", 2}, {"Other/x", 1}, {"Main//x", 1},
                 {"Main/x/", 1}};
    for (const Row& row : repos) EXPECT_EQ(row.status, m_repo.CreateRepo(row.repo)) << row.repo;
    ASSERT_EQ(1u, m_repo.Repos("Main/sub", false).size());

    struct FileRow {
        const char* repo;
        const char* name;
        uint8_t status;
    } files[] = {{"Main/sub", "n.txt", 0}, {"Main/sub", "N.TXT", 2}, {"Main/none", "n.txt", 6},
                 {"Main", "", 1},          {"Main", "a/b", 1},      {"Main", "A.txt", 2}};
    for (const FileRow& row : files) {
        std::string version;
        EXPECT_EQ(row.status, m_repo.AddNewFile(row.repo, row.name, 2, "x\n", "ann", "first", 0, &version))
            << row.repo << "/" << row.name;
        if (row.status == 0) {
            EXPECT_EQ("1", version);
        }
    }
    DevFile file;
    DevFileVersion version;
    ASSERT_TRUE(m_repo.FindVersion("Main/sub/n.txt", "", file, version));
    EXPECT_EQ("x\n", *version.bytes);
    EXPECT_EQ("ann", version.user);
    EXPECT_EQ("first", version.comment);
}

TEST_F(RepositoryChanges, CheckinMakesVersionsOnlyForChangesAndEndsTheCheckOut) {
    struct Row {
        const char* user;
        const char* bytes;
        bool keep, update;
        uint8_t status;
        const char* version;  // made; empty: none
        size_t checkouts;     // left afterwards
    } rows[] = {
        {"bob", "two\n", false, false, 53, "", 1},  // not bob's check-out
        {"ann", "one\n", true, false, 0, "", 1},    // unchanged, kept
        {"ann", "one\n", true, true, 0, "2", 1},    // unchanged but asked for
        {"ann", "three\n", false, false, 0, "3", 0},
        {"ann", "four\n", false, false, 53, "", 0},  // no longer checked out
    };
    for (const Row& row : rows) {
        DevRepository::CheckinAsk ask;
        ask.user = row.user;
        ask.fullPath = "Main/a.txt";
        ask.bytes = row.bytes;
        ask.comment = "why";
        ask.keepCheckedOut = row.keep;
        ask.updateIfUnchanged = row.update;
        DevRepository::CheckinResult result;
        EXPECT_EQ(row.status, m_repo.Checkin(ask, result)) << row.bytes;
        EXPECT_EQ(row.version, result.version) << row.bytes;
        EXPECT_EQ(row.checkouts, m_repo.Checkouts("", "Main/a.txt").size()) << row.bytes;
    }
    DevFile file;
    DevFileVersion latest;
    ASSERT_TRUE(m_repo.FindVersion("Main/a.txt", "", file, latest));
    EXPECT_EQ("3", latest.version);
    EXPECT_EQ("three\n", *latest.bytes);
    EXPECT_EQ("why", latest.comment);

    DevRepository::CheckinAsk missing;
    missing.user = "ann";
    missing.fullPath = "Main/none.txt";
    DevRepository::CheckinResult result;
    EXPECT_EQ(6, m_repo.Checkin(missing, result));

    // A file nobody has checked out goes in when the seed allows it.
    std::string error;
    ASSERT_TRUE(m_repo.Apply("allow checkin-without-checkout", error)) << error;
    DevRepository::CheckinAsk free;
    free.user = "bob";
    free.fullPath = "Main/a.txt";
    free.bytes = "five\n";
    EXPECT_EQ(0, m_repo.Checkin(free, result));
    EXPECT_EQ("4", result.version);
}

// Readers walk a repository's files and versions without the lock while
// files and versions are added; under the sanitizers a moved element shows.
TEST_F(RepositoryChanges, ReadersSeeCompleteFilesWhileOthersAreAdded) {
    std::atomic<bool> done{false};
    std::atomic<bool> started{false};
    std::atomic<size_t> seen{0};
    std::thread reader([&] {
        do {
            for (const DevRepo* repo : m_repo.Repos("Main", true))
                for (const DevFile& f : repo->files) {
                    if (f.versions.empty() || !f.versions.back().bytes) ADD_FAILURE() << f.name;
                    seen += f.name.size() ? 1 : 0;
                }
            started = true;
        } while (!done.load());
    });
    // The files are added while the reader walks, however late its thread
    // starts on a busy machine.
    while (!started.load()) std::this_thread::yield();
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(0, m_repo.AddNewFile("Main", "f" + std::to_string(i), 2, "x", "ann", "", 0));
    done = true;
    reader.join();
    EXPECT_EQ(301u, m_repo.Repos("Main", false).front()->files.size());
    EXPECT_GT(seen.load(), 0u);
}

}  // namespace

// Text is stored with LF and sent in the line-end form asked for (0 CR LF,
// 1 LF, 2 CR; 3 to 5 the same with one more line end at the end); binary
// files go as they are, and the fixed-form text types with their own line
// ends, one more at the end when an Append form is asked for.
TEST(RepositorySendForm, LineEndsAsAsked) {
    const std::string text = "a\nbc\n\nd";
    struct Row {
        int32_t type;
        uint8_t format;
        std::string sent;
    } rows[] = {
        {2, 0, "a\r\nbc\r\n\r\nd"}, {2, 1, text},          {2, 2, "a\rbc\r\rd"},
        {2, 3, "a\r\nbc\r\n\r\nd\r\n"}, {2, 4, text + "\n"}, {2, 5, "a\rbc\r\rd\r"},
        {3, 0, text},               {8, 1, "a\r\nbc\r\n\r\nd"}, {9, 0, text},
        {8, 4, "a\r\nbc\r\n\r\nd\r\n"}, {10, 5, "a\r\nbc\r\n\r\nd\r\n"}, {9, 3, text + "\n"},
        {11, 5, text + "\n"},      {10, 2, "a\r\nbc\r\n\r\nd"}, {11, 2, text},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DevRepository::SendForm(text, r.type, r.format), r.sent) << r.type << "/" << int(r.format);
    EXPECT_EQ(DevRepository::SendForm("", 2, 0), "");
    EXPECT_EQ(DevRepository::SendForm("\n", 2, 2), "\r");
    EXPECT_EQ(DevRepository::SendForm("no end", 2, 0), "no end");
}

namespace {

// The list's elements at each chunk's edges (16, 32, 64 ... to a chunk),
// by index and in walking order.
TEST(DevAppendListTest, ElementsAtChunkEdgesAreFoundByIndexAndInOrder) {
    DevAppendList<size_t> list;
    const size_t count = 16 + 32 + 64 + 128 + 3;
    for (size_t i = 0; i < count; ++i) list.push_back(i * 7);
    const size_t edges[] = {0, 15, 16, 47, 48, 111, 112, 239, 240, count - 1};
    for (size_t i : edges) EXPECT_EQ(i * 7, list[i]) << i;
    size_t walked = 0;
    for (size_t v : list) {
        ASSERT_EQ(walked * 7, v) << walked;
        ++walked;
    }
    EXPECT_EQ(count, walked);
    EXPECT_EQ((count - 1) * 7, list.back());
    const DevAppendList<size_t> copy(list);
    EXPECT_EQ(count, copy.size());
    EXPECT_EQ(47u * 7, copy[47]);
}

// A share's base is the file that was shared, wherever its copies sort;
// files nobody shares have none.
TEST_F(RepositoryChanges, ShareBasesNameTheSharedFileWhereverItsCopiesSort) {
    std::string error, text;
    for (const char* line : {"file Main/m/solo.txt text 1 1000 s\\n", "file Main/m/Both.txt text 1 1000 b\\n",
                             "repo Main/a", "repo Main/z"})
        ASSERT_TRUE(m_repo.Apply(line, error)) << error;
    // Main/a sorts before the shared file's repository, Main/z after it.
    ASSERT_EQ(0, m_repo.ShareFiles("Main/m", "Main/a", {"Both.txt"}, false, text)) << text;
    ASSERT_EQ(0, m_repo.ShareFiles("Main/m", "Main/z", {"Both.txt"}, false, text)) << text;
    DevFile both, solo;
    DevFileVersion version;
    ASSERT_TRUE(m_repo.FindVersion("Main/m/Both.txt", "", both, version));
    ASSERT_TRUE(m_repo.FindVersion("Main/m/solo.txt", "", solo, version));
    const std::map<uint32_t, std::string> expected{{both.archiveId, "Main/m/Both.txt"}};
    EXPECT_EQ(expected, m_repo.ShareBases());
    EXPECT_EQ(0u, m_repo.ShareBases().count(solo.archiveId));
}

}  // namespace

// A file is found by its name in any case whether its repository is searched
// in order or through its index, and so is one added after the index was
// made.
TEST(DevRepoLookup, NamesAreFoundIgnoringCaseAtTheSearchLimitAndPastIt) {
    for (const size_t count : {DevRepo::kSearchedInOrder, DevRepo::kSearchedInOrder + 1}) {
        SCOPED_TRACE(count);
        DevRepository model;
        std::string error;
        ASSERT_TRUE(model.Apply("mainline Main", error)) << error;
        ASSERT_TRUE(model.Apply("file Main/Twin.txt text 1 1000 first", error)) << error;
        for (size_t i = 1; i < count; ++i)
            ASSERT_TRUE(model.Apply("file Main/F" + std::to_string(i) + ".txt text 1 1000 x", error)) << error;
        ASSERT_TRUE(model.Apply("file Main/TWIN.TXT text 2 1000 second", error)) << error;
        const DevRepo& repo = *model.Repos("Main", false).front();
        ASSERT_EQ(count, repo.files.size());
        struct Row {
            std::string name;
            size_t at;
        } rows[] = {{"twin.txt", 0}, {"f1.txt", 1}, {"f" + std::to_string(count - 1) + ".txt", count - 1},
                    {"none.txt", std::string::npos}};
        for (const Row& row : rows) EXPECT_EQ(row.at, repo.IndexOf(row.name)) << row.name;
        const DevFile* found = repo.Find("F1.TXT");
        ASSERT_NE(nullptr, found);
        EXPECT_EQ("F1.txt", found->name);
        // Added after the look-ups above.
        ASSERT_EQ(0, model.AddNewFile("Main", "Late.txt", 2, "late\n", "ann", "", 0));
        EXPECT_EQ(count, repo.IndexOf("late.txt"));
        DevFile file;
        DevFileVersion version;
        ASSERT_TRUE(model.FindVersion("MAIN/late.TXT", "", file, version));
        EXPECT_EQ("late\n", *version.bytes);
        // A second version under the name in another case went to the same file.
        ASSERT_TRUE(model.FindVersion("Main/twin.txt", "1", file, version));
        EXPECT_EQ("first", *version.bytes);
        ASSERT_TRUE(model.FindVersion("Main/twin.txt", "", file, version));
        EXPECT_EQ("second", *version.bytes);
        EXPECT_EQ("Twin.txt", file.name);
    }
}

// A seed text's escapes, wherever they stand in it.
TEST(DevSeedText, EscapesAreReadWhereverTheyStand) {
    struct Row {
        std::string seeded, stored;
    } rows[] = {
        {"plain", "plain"},
        {"a\\nb\\rc\\td", "a\nb\rc\td"},
        {"\\x41\\x4a\\x00z", std::string("AJ\0z", 4)},
        {"\\\\", "\\"},
        {"\\q", "q"},
        {"end\\", "end\\"},
        {"\\x4", "x4"},
        {"\\xZ1", "xZ1"},
        {"\\x4G", "x4G"},
        {"long line " + std::string(300, 'y') + "\\n", "long line " + std::string(300, 'y') + "\n"},
    };
    DevRepository model;
    std::string error;
    ASSERT_TRUE(model.Apply("mainline Main", error)) << error;
    int n = 0;
    for (const Row& row : rows) {
        const std::string path = "Main/e" + std::to_string(n++) + ".bin";
        ASSERT_TRUE(model.Apply("file " + path + " binary 1 1000 " + row.seeded, error)) << error;
        DevFile file;
        DevFileVersion version;
        ASSERT_TRUE(model.FindVersion(path, "", file, version)) << row.seeded;
        EXPECT_EQ(row.stored, *version.bytes) << row.seeded;
    }
}

namespace {

// A repository's working directory is resolved when it is asked for: its own
// mapping; a mapping with an empty folder follows its parent; without one,
// the nearest mapped repository above it gives its folder when that mapping
// is recursive (seeded by "workdir"; "workdirtop" covers its repository
// alone). Repositories made after the mapping inherit it the same way.
TEST(WorkingDirectories, SubRepositoriesResolveThroughTheNearestMapping) {
    DevRepository repo;
    std::string error;
    for (const char* line : {"mainline Main", "file Main/a/b/c/f.txt text 1 0 x\\n", "file Main/t/u/g.txt text 1 0 y\\n",
                             "workdir ann Main Main /w", "workdirtop ann Main Main/t /top",
                             "workdir ann Main Main/a/b /own", "workdir ann Rel Main /rel"})
        ASSERT_TRUE(repo.Apply(line, error)) << error;
    ASSERT_EQ(0, repo.CreateRepo("Main/later/deeper"));
    repo.SetWorkingDir("ann", "Main", "Main/a", std::string(), false);  // follows its parent
    const struct Row {
        const char* user;
        const char* branch;
        const char* repository;
        const char* folder;
    } rows[] = {
        {"ann", "Main", "Main", "/w"},
        {"ANN", "main", "main/a", "/w/a"},  // names compare ignoring case
        {"ann", "Main", "Main/a/b", "/own"},
        {"ann", "Main", "Main/a/b/c", "/own/c"},
        {"ann", "Main", "Main/later/deeper", "/w/later/deeper"},
        {"ann", "Main", "Main/t", "/top"},
        {"ann", "Main", "Main/t/u", ""},  // below a mapping of its repository alone
        {"ann", "Rel", "Main/t/u", "/rel/t/u"},
        {"bob", "Main", "Main/a", ""},
        {"ann", "Other", "Main", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.folder, repo.WorkingDir(row.user, row.branch, row.repository)) << row.repository;
    EXPECT_TRUE(repo.IsWorkingDirRecursive("ann", "Main", "Main"));
    EXPECT_FALSE(repo.IsWorkingDirRecursive("ann", "Main", "Main/t"));
    EXPECT_FALSE(repo.IsWorkingDirRecursive("ann", "Main", "Main/a/b/c"));  // inherited, not its own

    // A following mapping goes with its parent's; the mappings listed are
    // those that name a folder.
    std::vector<std::string> listed;
    for (const DevRepository::WorkDir& dir : repo.WorkingDirs("ann")) listed.push_back(dir.branch + ":" + dir.repo);
    EXPECT_EQ(std::vector<std::string>({"Main:Main", "Main:Main/a/b", "Main:Main/t", "Rel:Main"}), listed);
    ASSERT_TRUE(repo.RemoveWorkingDir("ann", "Main", "Main"));
    EXPECT_EQ("", repo.WorkingDir("ann", "Main", "Main/a"));
    EXPECT_EQ("", repo.WorkingDir("ann", "Main", "Main/later"));
    EXPECT_EQ("/own/c", repo.WorkingDir("ann", "Main", "Main/a/b/c"));

    EXPECT_FALSE(repo.Apply("workdirtop ann Main", error));
    EXPECT_EQ("workdirtop needs USER BRANCH REPO FOLDER", error);
}

}  // namespace
