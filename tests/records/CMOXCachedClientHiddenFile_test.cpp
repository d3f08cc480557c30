#include "records/CMOXCachedClientHiddenFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Z(const std::string& s) { return CZQString(s.c_str()); }
CVRDateTime At(long seconds) {
    CVRDateTime t;
    t.SetDateTimeFromSeconds(seconds);
    return t;
}

const char kHeader[] = "MOXBranch=B\nMOXRepository=/Main/P/\nMOXMainlineUUID=M\nMOXBranchRepositoryID=4\n";

class CachedHiddenFileTest : public ::testing::Test {
protected:
    tmoxtest::TempDir dir;
    std::string Meta() const { return tmoxtest::TempDir::read(dir.file(".MyMOXServerInfo")); }
    void Put(const std::string& body) { dir.write(".MyMOXServerInfo", body); }
};

}  // namespace

TEST_F(CachedHiddenFileTest, LoadsHeaderAndGoodRecordsOnly) {
    Put(std::string(kHeader) +
        "a.c;1;3;100;2|17|42\n"
        "..;2;2;0;|2|2\n"
        "evil\x1b;2;2;0;|2|2\n"
        ".mymoxserverinfo;2;2;0;|2|2\n"
        ";2;2;0;|2|2\n"
        "bar;5;7;0;|9\n"
        "old;5;7;0;\n"
        "a.c;9;4;200;|17|43\n");
    CMOXCachedClientHiddenFile c(Z(dir.path() + "/"), false, 0);
    EXPECT_TRUE(c.DoesHiddenFileExist());
    EXPECT_FALSE(c.DoesHiddenFileNeedUpgrade());
    CZQString b, r, m;
    uint32_t id = 0;
    ASSERT_TRUE(c.GetMOXBranchAndRepositoryAndIDs(b, r, m, id));
    EXPECT_EQ(S(b) + "|" + S(r) + "|" + S(m), "B|Main/P|M");
    EXPECT_EQ(id, 4u);
    ASSERT_EQ(c.GetRecordCount(), 3u);
    EXPECT_EQ(S(c.GetRecordAt(1)->m_fileName.Str()), "a.c");
    EXPECT_EQ(S(c.GetRecordAt(2)->m_fileName.Str()), "old");
    EXPECT_EQ(c.GetNumberOfFilesToDelete(), 3u);
    EXPECT_TRUE(c.DoesFileExist(Z("old")));
    EXPECT_FALSE(c.DoesFileExist(Z("..")));
    EXPECT_TRUE(c.IsForWorkingDir(Z(dir.path() + "//")));
    EXPECT_TRUE(c.IsForBranchAndRepo(Z("b"), Z("main/p")));

    // Old archive-id lookup: the last record of that id under another name.
    uint64_t crc = 0;
    CZQString oldName;
    EXPECT_FALSE(c.GetMOXOldFileNameInfoByArchiveID(17, Z("a.c"), crc, &oldName));
    EXPECT_TRUE(c.GetMOXOldFileNameInfoByArchiveID(17, Z("new.c"), crc, &oldName));
    EXPECT_EQ(S(oldName), "a.c");
    EXPECT_EQ(crc, 9u);
}

TEST_F(CachedHiddenFileTest, ConsumeModeAndDeletionBookkeeping) {
    Put(std::string(kHeader) + "a;1;;0;|0|0\na;2;;0;|0|0\nb;3;;0;|0|0\n");
    CMOXCachedClientHiddenFile c(Z(dir.path()), true, 10);
    uint64_t crc = 0;
    ASSERT_TRUE(c.GetMOXFileInfo(Z("a"), crc));
    EXPECT_EQ(crc, 1u);
    ASSERT_TRUE(c.GetMOXFileInfo(Z("a"), crc));
    EXPECT_EQ(crc, 2u);
    EXPECT_FALSE(c.GetMOXFileInfo(Z("a"), crc));

    CMOXCachedClientHiddenFile d(Z(dir.path()), false, 0);
    d.UpdateNumberOfFilesToDeleteLocally(Z("a"));
    d.UpdateNumberOfFilesToDeleteLocally(Z("a"));
    EXPECT_EQ(d.GetNumberOfFilesToDelete(), 1u);
    CZQString name;
    ASSERT_TRUE(d.GetFirstFileNotSourceControlled(name));
    EXPECT_EQ(S(name), "a");  // the second line of a
    ASSERT_TRUE(d.RemoveFile(name));
    // The base removal drops every line of that name.
    EXPECT_EQ(Meta(), std::string(kHeader) + "b;3;;0;|0|0\n");
    ASSERT_TRUE(d.GetFirstFileNotSourceControlled(name));
    EXPECT_EQ(S(name), "b");
}

TEST_F(CachedHiddenFileTest, OldFormWritesFourLineHeader) {
    Put("MOXBranch=B\nMOXRepository=R\nx;5;7;10;\n");
    CMOXCachedClientHiddenFile c(Z(dir.path()), false, 0);
    EXPECT_TRUE(c.DoesHiddenFileNeedUpgrade());
    ASSERT_EQ(c.GetRecordCount(), 1u);
    ASSERT_TRUE(c.UpdateHiddenFileContents());
    EXPECT_EQ(Meta(), "MOXBranch=B\nMOXRepository=R\nMOXMainlineUUID=\nMOXBranchRepositoryID=-1\nx;5;7;10;||\n");
    CMOXCachedClientHiddenFile again(Z(dir.path()), false, 0);
    EXPECT_FALSE(again.DoesHiddenFileNeedUpgrade());
    CZQString m;
    uint32_t id = 0;
    again.GetMOXMainlineUUIDAndBranchRepoID(m, id);
    EXPECT_EQ(id, 0xFFFFFFFFu);
}

TEST_F(CachedHiddenFileTest, SwitchInvalidatesVersions) {
    Put(std::string(kHeader) + "a;1;3;10;2|17|42\n");
    {
        CMOXCachedClientHiddenFile c(Z(dir.path()), false, 0);
        std::string before = Meta();
        EXPECT_TRUE(c.SetWorkingDirectorySwitch(Z("B"), Z("Main/P"), Z("M"), 4));
        EXPECT_EQ(Meta(), before);  // nothing changes
        // Same mainline, other branch: versions invalidated, ids kept.
        ASSERT_TRUE(c.SetWorkingDirectorySwitch(Z("B2"), Z("Main/P"), Z("M"), 5));
        EXPECT_EQ(Meta(), "MOXBranch=B2\nMOXRepository=Main/P\nMOXMainlineUUID=M\nMOXBranchRepositoryID=5\n"
                          "a;1;4294967295;10;|17|42\n");
        // Another mainline: ids cleared too.
        ASSERT_TRUE(c.SetWorkingDirectorySwitch(Z("B3"), Z("Other"), Z("M2"), 6));
        EXPECT_EQ(Meta(), "MOXBranch=B3\nMOXRepository=Other\nMOXMainlineUUID=M2\nMOXBranchRepositoryID=6\n"
                          "a;1;4294967295;10;|4294967295|4294967295\n");
    }
    // After an inherited update the cache keeps its values until refreshed.
    CMOXCachedClientHiddenFile c(Z(dir.path()), false, 0);
    ASSERT_TRUE(c.UpdateServerFileInfo(Z("a"), 77, At(0)));
    uint64_t crc = 0;
    ASSERT_TRUE(c.GetMOXFileInfo(Z("a"), crc));
    EXPECT_EQ(crc, 1u);
    c.RefreshCache(0);
    ASSERT_TRUE(c.GetMOXFileInfo(Z("a"), crc));
    EXPECT_EQ(crc, 77u);
}

TEST_F(CachedHiddenFileTest, MissingFileOrLinkGivesEmptyCache) {
    CMOXCachedClientHiddenFile none(Z(dir.path()), false, 0);
    EXPECT_FALSE(none.DoesHiddenFileExist());
    EXPECT_TRUE(none.IsBranchAndRepoNotSet());
    EXPECT_EQ(none.GetRecordCount(), 0u);

    dir.write("elsewhere", std::string(kHeader) + "a;1;;0;|0|0\n");
    ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file(".MyMOXServerInfo").c_str()), 0);
    CMOXCachedClientHiddenFile linked(Z(dir.path()), false, 0);
    EXPECT_FALSE(linked.DoesHiddenFileExist());
    EXPECT_EQ(linked.GetRecordCount(), 0u);
    EXPECT_FALSE(linked.UpdateHiddenFileContents());
    EXPECT_EQ(tmoxtest::TempDir::read(dir.file("elsewhere")), std::string(kHeader) + "a;1;;0;|0|0\n");
}

TEST_F(CachedHiddenFileTest, SetWorkingDirectoryForAnotherMainlineRecreatesTheFile) {
    Put(std::string(kHeader) + "a;1;3;10;2|17|42\n");
    CMOXCachedClientHiddenFile c(Z(dir.path()), false, 0);
    ASSERT_TRUE(c.SetWorkingDirectory(Z("B"), Z("Main/P"), Z("Other"), 9));
    EXPECT_EQ(Meta(), "MOXBranch=B\nMOXRepository=Main/P\nMOXMainlineUUID=Other\nMOXBranchRepositoryID=9\n");
}

// Read through the folder's open descriptor or by its path, whatever is at
// the metadata file's name, the cache is the same: only a regular file is
// read, never through a link, and a file too large to read still counts as
// there.
TEST_F(CachedHiddenFileTest, ThroughTheFoldersDescriptorOrByPathTheSame) {
    struct Row {
        const char* what;
        std::function<void(tmoxtest::TempDir&)> make;
        bool exists;
        uint32_t records;
    } rows[] = {
        {"missing", [](tmoxtest::TempDir&) {}, false, 0},
        {"regular",
         [](tmoxtest::TempDir& d) {
             d.write(".MyMOXServerInfo", std::string(kHeader) + "a.c;1;3;100;2|17|42\n");
         },
         true, 1},
        {"link to a regular file",
         [](tmoxtest::TempDir& d) {
             d.write("elsewhere", std::string(kHeader) + "a.c;1;3;100;2|17|42\n");
             ASSERT_EQ(0, ::symlink(d.file("elsewhere").c_str(), d.file(".MyMOXServerInfo").c_str()));
         },
         false, 0},
        {"folder",
         [](tmoxtest::TempDir& d) { ASSERT_EQ(0, ::mkdir(d.file(".MyMOXServerInfo").c_str(), 0755)); }, false,
         0},
        {"fifo",
         [](tmoxtest::TempDir& d) { ASSERT_EQ(0, ::mkfifo(d.file(".MyMOXServerInfo").c_str(), 0644)); },
         false, 0},
        {"too large to read",
         [](tmoxtest::TempDir& d) {
             d.write(".MyMOXServerInfo", kHeader);
             ASSERT_EQ(0, ::truncate(d.file(".MyMOXServerInfo").c_str(),
                                     static_cast<off_t>(CMOXClientHiddenFile::kMaxFileBytes) + 1));
         },
         true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::TempDir d;
        row.make(d);
        const int fd = ::open(d.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        CMOXCachedClientHiddenFile byPath(Z(d.path()), false, 0);
        CMOXCachedClientHiddenFile byFd(Z(d.path()), false, 0, fd);
        CMOXClientHiddenFile plain(Z(d.path()));
        ::close(fd);
        EXPECT_EQ(row.exists, byPath.DoesHiddenFileExist());
        EXPECT_EQ(row.exists, byFd.DoesHiddenFileExist());
        EXPECT_EQ(row.exists, plain.DoesHiddenFileExist());
        EXPECT_EQ(row.records, byPath.GetRecordCount());
        EXPECT_EQ(row.records, byFd.GetRecordCount());
        const int again = ::open(d.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_EQ(row.exists, plain.DoesHiddenFileExistIn(again));
        ::close(again);
        CZQString b, r;
        EXPECT_EQ(byPath.GetMOXBranchAndRepository(b, r), byFd.GetMOXBranchAndRepository(b, r));
    }
}

// Lines read one after another into the cache: each record has its own
// line's fields only (an empty field after a filled one stays empty), a name
// may hold ";" when the line has more than four, and a checksum at the
// 64-bit limit reads as itself while one past it stays at the limit.
TEST_F(CachedHiddenFileTest, EachRecordHoldsItsOwnLinesFields) {
    struct Row {
        const char* line;
        const char* name;
        uint64_t checksum;
        const char* version;
        const char* merge;
        uint32_t archiveId;
        uint32_t secondId;
    };
    const Row rows[] = {
        {"full.c;123;7;100;5|17|42", "full.c", 123, "7", "5", 17, 42},
        {"bare.c;;;;||", "bare.c", 0, "", "", 0, 0},
        {"a;b.c;9;2;0;|3|4", "a;b.c", 9, "2", "", 3, 4},
        {"a;b;c.c;1;2;3;m|5|6", "a;b;c.c", 1, "2", "m", 5, 6},
        {"max.c;18446744073709551615;1;0;|1|1", "max.c", UINT64_MAX, "1", "", 1, 1},
        {"past.c;18446744073709551616;1;0;|1|1", "past.c", UINT64_MAX, "1", "", 1, 1},
        {"long.c;1844674407370955161;1;0;|1|1", "long.c", 1844674407370955161ull, "1", "", 1, 1},
        {"old.c;4;3;0;9", "old.c", 4, "3", "9", 0, 0},
        {"after.c;5;;0;|8|9", "after.c", 5, "", "", 8, 9},
    };
    std::string body = kHeader;
    for (const Row& r : rows) body += std::string(r.line) + "\n";
    Put(body);
    CMOXCachedClientHiddenFile c(Z(dir.path() + "/"), false, 0);
    ASSERT_EQ(c.GetRecordCount(), sizeof rows / sizeof rows[0]);
    for (uint32_t i = 0; i < c.GetRecordCount(); ++i) {
        const Row& r = rows[i];
        const auto* rec = c.GetRecordAt(i + 1);
        ASSERT_TRUE(rec) << r.line;
        EXPECT_EQ(S(rec->m_fileName.Str()), r.name) << r.line;
        EXPECT_EQ(rec->m_checksum, r.checksum) << r.line;
        EXPECT_EQ(S(rec->m_version.Str()), r.version) << r.line;
        EXPECT_EQ(S(rec->m_localMergeVersion.Str()), r.merge) << r.line;
        EXPECT_EQ(rec->m_archiveId, r.archiveId) << r.line;
        EXPECT_EQ(rec->m_secondFileId, r.secondId) << r.line;
    }
}

namespace {
// Each record as "name,checksum,version,merge,id,id;".
std::string Records(const CMOXCachedClientHiddenFile& c) {
    std::string out;
    for (uint32_t i = 1; i <= c.GetRecordCount(); ++i) {
        const auto* r = c.GetRecordAt(i);
        out += S(r->m_fileName.Str()) + "," + std::to_string(r->m_checksum) + "," + S(r->m_version.Str()) +
               "," + S(r->m_localMergeVersion.Str()) + "," + std::to_string(r->m_archiveId) + "," +
               std::to_string(r->m_secondFileId) + ";";
    }
    return out;
}
}  // namespace

// However the lines end (a line feed, CR LF, a CR in a file without line
// feeds, nothing at the end of the file), and with a line in another
// encoding between plain ones, every record holds its own line's fields.
TEST_F(CachedHiddenFileTest, LineEndsAndEncodingsGiveTheSameRecords) {
    const struct {
        const char* name;
        std::string body;
        const char* records;
    } rows[] = {
        {"line feeds, the last line unended",
         std::string(kHeader) + "a.c;1;2;3;m|4|5\nb.c;6;7;8;|9|10",
         "a.c,1,2,m,4,5;b.c,6,7,,9,10;"},
        {"CR LF",
         "MOXBranch=B\r\nMOXRepository=/Main/P/\r\nMOXMainlineUUID=M\r\nMOXBranchRepositoryID=4\r\n"
         "a.c;1;2;3;m|4|5\r\nold.c;1;2;3;x\r\n",
         "a.c,1,2,m,4,5;old.c,1,2,x,0,0;"},
        {"CR alone",
         "MOXBranch=B\rMOXRepository=/Main/P/\rMOXMainlineUUID=M\rMOXBranchRepositoryID=4\r"
         "a.c;1;2;3;m|4|5\rb.c;1;2;3;\r",
         "a.c,1,2,m,4,5;b.c,1,2,,0,0;"},
        // A name that is not UTF-8 is the one the file was placed under:
        // its bytes stand.
        {"a Latin-1 line between plain ones",
         std::string(kHeader) + "a.c;1;2;3;|4|5\npl\xE9.c;6;7;8;m|9|10\nz.c;1;;3;mm",
         "a.c,1,2,,4,5;pl\xE9.c,6,7,m,9,10;z.c,1,,mm,0,0;"},
        {"an old-form file with no line end at all", "MOXBranch=B\nMOXRepository=R\nx.c;1;2;3;|4|5",
         "x.c,1,2,,4,5;"},
    };
    for (const auto& r : rows) {
        Put(r.body);
        CMOXCachedClientHiddenFile c(Z(dir.path()), false, 0);
        EXPECT_EQ(Records(c), r.records) << r.name;
        CZQString b, repo;
        c.GetMOXBranchAndRepository(b, repo);
        EXPECT_EQ(S(b), "B") << r.name;
    }
}

// What a caller took from the records stays its own: through a reload of a
// changed file, a rewrite of the records and the cache's end.
TEST_F(CachedHiddenFileTest, ValuesTakenFromRecordsOutliveTheCache) {
    Put(std::string(kHeader) + "first.c;1;2;3;m|4|5\nsecond.c;6;7;8;|9|10\n");
    CZQString name, version, merge;
    std::vector<CZQString> unseen;
    {
        CMOXCachedClientHiddenFile c(Z(dir.path()), false, 0);
        name = c.GetRecordAt(1)->m_fileName.Str();
        version = c.GetRecordAt(1)->m_version.Str();
        merge = c.GetRecordAt(1)->m_localMergeVersion.Str();
        CZQString first;
        ASSERT_TRUE(c.GetFirstFileNotSourceControlled(first));
        unseen.push_back(first);
        Put(std::string(kHeader) + "other.c;1;22;3;mm|4|5\n");
        c.RefreshCache(0);
        EXPECT_EQ(Records(c), "other.c,1,22,mm,4,5;");
        ASSERT_TRUE(c.UpdateConflictingHiddenFileContents(false));
        EXPECT_EQ(Records(c), "other.c,1,4294967295,,4,5;");
        EXPECT_EQ(S(name) + "|" + S(version) + "|" + S(merge), "first.c|2|m");
    }
    EXPECT_EQ(S(name) + "|" + S(version) + "|" + S(merge) + "|" + S(unseen[0]), "first.c|2|m|first.c");
    EXPECT_EQ(Meta(), std::string("MOXBranch=B\nMOXRepository=Main/P\nMOXMainlineUUID=M\nMOXBranchRepositoryID=4\n") +
                          "other.c;1;4294967295;3;|4|5\n");
}

// Whether the cache is the one of a folder: trailing slashes of either kind
// do not count and letters match in any case, in ASCII and beyond it.
TEST(CachedHiddenFileFolder, IsForWorkingDirIgnoresTrailingSlashesAndCase) {
    const struct {
        const char* cached;
        const char* asked;
        bool same;
    } rows[] = {
        {"/w/Proj", "/w/Proj", true},
        {"/w/Proj/", "/w/Proj\\", true},
        {"/w/Proj", "/W/pROJ//", true},
        {"/w/Proj", "/w/Proi", false},
        {"/w/Proj", "/w/Pro", false},
        {"/w/Proj", "/w/Proj2", false},
        {"/w/Proj", "", false},
        {"/w/D\xC3\xA9j\xC3\xA0", "/w/d\xC3\x89J\xC3\x80/", true},
        {"/w/D\xC3\xA9j\xC3\xA0", "/w/D\xC3\xA9j", false},
        {"/w/Dej", "/w/D\xC3\xA9j", false},
    };
    for (const auto& r : rows) {
        CMOXCachedClientHiddenFile c(Z(r.cached), false, 0);
        EXPECT_EQ(c.IsForWorkingDir(Z(r.asked)), r.same) << r.cached << " ~ " << r.asked;
    }
}

// The cache reads each line as the uncached reader does (the record it
// makes or not, and every field), for lines of the common form with numbers
// at their longest and one digit past it, and for lines a step away from it.
// Each line alone at the end of the file and with more lines after it (the
// first file line read from a window of bytes that runs past its end), and
// lines whose line feed is the window's last byte or the first past it.
TEST_F(CachedHiddenFileTest, EveryLineReadsAsTheUncachedReaderReadsIt) {
    const std::string fields = ";1;2;3;|4|5";
    const std::string atWindowEnd = std::string(63 - fields.size(), 'n') + fields + "\n";  // feed at byte 63
    const std::string pastWindowEnd = "w" + atWindowEnd;                                  // feed at byte 64
    const std::string pastWithBar = std::string(53, 'b') + ";1;2;3;m|4|5|6\n";             // ids past the window
    const std::string bad64 = std::string(63, 'x') + "\x01;1;2;3;|4|5\n";                  // bad byte just past it
    const std::string bad63 = std::string(62, 'x') + "\x01;1;2;3;|4|5\n";                  // ... and just inside it
    const std::string semis = std::string(50, 's') + ";1;2;3;;5|6\n";                      // five ";"
    const std::string after = std::string(70, 'z') + fields + "\n";
    const std::string lines[] = {
        atWindowEnd, pastWindowEnd, pastWithBar, bad64, bad63, semis,
        "a.c;123;7;1700000000;5|17|42\n",
        "a.c;999999999999999999;7;999999999999999999;|4294967295|4294967295\n",      // 18 digits
        "a.c;1000000000000000000;7;1000000000000000000;|4294967296|18446744073709551615\n",  // 19 and 20
        "a.c;18446744073709551616;7;-9223372036854775809;|1|1\n",                    // past the largest
        "a.c;12345678;7;87654321;|12345678|9\n",                                   // eight at a time
        "a.c;1234567890123456;7;-1234567890123456;|1234567|12345678901234567\n",
        "a.c;1;7;-999999999999999999;|1|1\n",
        "a.c;1;7;-1;|1|1\n",                                                        // a second before 1970
        "a.c;1;7;-86400;|1|1\n",                                                    // a day before
        "a.c;1;7;-1000000000000000000;|1|1\n",
        "a.c;1;7;+12;|1|1\n",
        "a.c;1;7;-;|1|1\n",
        "a.c;;;;||\n",
        "a.c;12x;v;34y;m|5z|6w\n",
        "a.c;1;2;3;m|4\n",        // one bar
        "a.c;1;2;3;m\n",          // no bar
        "a.c;1;2;3;m|4|5|6\n",
        "a.c;1;2;3;m|4|5\r\n",
        "a.c;1;2;3\n",            // three ";"
        "a;b.c;1;2;3;m|4|5\n",    // five ";"
        ";1;2;3;m|4|5\n",
        ".hidden;1;2;3;|4|5\n",
        "..;1;2;3;|4|5\n",
        ".MyMOXServerInfo;1;2;3;|4|5\n",
        "d/a.c;1;2;3;|4|5\n",
        "a\x7F.c;1;2;3;|4|5\n",
        "a\t.c;1;2;3;|4|5\n",
        "a.c;1;v\x01;3;|4|5\n",
        "\xC3\xA9.c;1;2;3;|4|5\n",
        "a.c;1;2;3;|4|5",         // the last line, unended
    };
    for (const std::string& line : lines) {
        for (const std::string& rest : {std::string(), after}) {
            Put(std::string(kHeader) + line + rest);
            CMOXCachedClientHiddenFile cached(Z(dir.path()), false, 0);
            CMOXClientHiddenFile plain(Z(dir.path()));
            uint32_t records = 0;
            for (uint32_t index = 1; index <= 3; ++index) {
                CZQString name, version, merge;
                uint64_t checksum = 0;
                CVRDateTime modified;
                uint32_t archiveId = 0, secondId = 0;
                if (!plain.GetMOXFileInfoForFileAt(index, name, checksum, &modified, &version, &merge, &archiveId,
                                                   &secondId))
                    continue;
                const auto* rec = cached.GetRecordAt(++records);
                ASSERT_NE(rec, nullptr) << line << rest;
                EXPECT_EQ(S(rec->m_fileName.Str()), S(name)) << line << rest;
                EXPECT_EQ(rec->m_checksum, checksum) << line << rest;
                EXPECT_EQ(rec->Modified().GetSecondsSince1970GMT(), modified.GetSecondsSince1970GMT())
                    << line;
                EXPECT_EQ(S(rec->m_version.Str()), S(version)) << line << rest;
                EXPECT_EQ(S(rec->m_localMergeVersion.Str()), S(merge)) << line << rest;
                EXPECT_EQ(rec->m_archiveId, archiveId) << line << rest;
                EXPECT_EQ(rec->m_secondFileId, secondId) << line << rest;
            }
            EXPECT_EQ(cached.GetRecordCount(), records) << line << rest;
        }
    }
}

// A cache that takes the storage of the one before it (a walk going from
// folder to folder) reads only its own folder's lines: fields a line leaves
// empty or unset stay so, however the records were used before, and the
// cache it took from holds nothing more.
TEST_F(CachedHiddenFileTest, ACacheTakingAnotherOnesStorageReadsOnlyItsOwnLines) {
    tmoxtest::TempDir other;
    const std::string full = std::string(kHeader) +
                             "a.c;1;7;100;m|4|5\nb.c;2;8;200;n|6|7\npl\xE9.c;3;9;300;o|8|9\nc.c;4;1;400;p|1|1\n";
    const std::string sparse = std::string(kHeader) + "a.c;;;;||\nx.c;5;;;|1|2\n";
    Put(full);
    other.write(".MyMOXServerInfo", sparse);
    auto times = [](const CMOXCachedClientHiddenFile& c) {
        std::string out;
        for (uint32_t i = 1; i <= c.GetRecordCount(); ++i)
            out += std::to_string(c.GetRecordAt(i)->Modified().GetSecondsSince1970GMT()) +
                   (c.GetRecordAt(i)->m_notSeen ? "," : "!,");
        return out;
    };
    const CMOXCachedClientHiddenFile freshFull(Z(dir.path()), false, 0);
    const CMOXCachedClientHiddenFile freshSparse(Z(other.path()), false, 0);
    ASSERT_EQ(freshFull.GetRecordCount(), 4u);

    auto first = std::make_unique<CMOXCachedClientHiddenFile>(Z(dir.path()), false, 0);
    first->UpdateNumberOfFilesToDeleteLocally(Z("a.c"));  // a record marked seen
    auto second = std::make_unique<CMOXCachedClientHiddenFile>(Z(other.path()), false, 0, -1, first.get());
    EXPECT_EQ(first->GetRecordCount(), 0u);
    first.reset();
    EXPECT_EQ(Records(*second), Records(freshSparse));
    EXPECT_EQ(Records(*second), "a.c,0,,,0,0;x.c,5,,,1,2;");
    EXPECT_EQ(times(*second), times(freshSparse));

    // And back: the storage serves a longer file again.
    CMOXCachedClientHiddenFile third(Z(dir.path()), false, 0, -1, second.get());
    second.reset();
    EXPECT_EQ(Records(third), Records(freshFull));
    EXPECT_EQ(times(third), times(freshFull));
}

// The header lines as the cache reads them: values stripped of white space,
// the repository of its slashes, a value in another encoding converted, the
// id read as a signed decimal after blanks, the old form without ids.
TEST_F(CachedHiddenFileTest, HeaderValuesReadWhereTheyLie) {
    const struct {
        const char* body;
        const char* expected;  // branch|repository|mainline|id|old form
    } rows[] = {
        {"MOXBranch=B\nMOXRepository=/Main/P/\nMOXMainlineUUID=M\nMOXBranchRepositoryID=4\n", "B|Main/P|M|4|0"},
        {"MOXBranch= \tB r \nMOXRepository= \\\\Main\\P/ \r\nMOXMainlineUUID=  M \nMOXBranchRepositoryID=  -2\n",
         "B r|Main\\P|M|4294967294|0"},
        {"MOXBranch=D\xE9j\xE0\nMOXRepository=R\nMOXMainlineUUID=M\nMOXBranchRepositoryID=x\n",
         "D\xC3\xA9j\xC3\xA0|R|M|0|0"},
        {"MOXBranch=\nMOXRepository=\nMOXMainlineUUID=\nMOXBranchRepositoryID=\n", "|||0|0"},
        {"MOXBranch=B\nMOXRepository=R\nf.c;1;2;3;|4|5\n", "B|R||4294967295|1"},
        {"MOXBranch=B\nMOXRepository=R", "B|R||4294967295|1"},
        {"MOXBranchX\nMOXRepository=R\nMOXMainlineUUID=M\nMOXBranchRepositoryID=7", "|R|M|7|0"},
    };
    for (const auto& r : rows) {
        Put(r.body);
        CMOXCachedClientHiddenFile c(Z(dir.path()), false, 0);
        CZQString b, repo, m;
        uint32_t id = 0;
        c.GetMOXBranchAndRepositoryAndIDs(b, repo, m, id);
        EXPECT_EQ(S(b) + "|" + S(repo) + "|" + S(m) + "|" + std::to_string(id) + "|" +
                      (c.DoesHiddenFileNeedUpgrade() ? "1" : "0"),
                  r.expected)
            << r.body;
    }
}

// A cache that takes another one's storage reads its own header: values its
// file leaves out stay empty, whatever the cache before held, and the cache
// it took from holds none of them any more.
TEST(CachedHiddenFileStorage, HeaderValuesAreTheFilesOwnAfterTakingStorage) {
    const std::string bodies[] = {
        std::string(kHeader) + "a.c;1;7;100;m|4|5\n",
        "MOXBranch=Other branch name\nMOXRepository=/Other/R2\nb.c;2;8;200;n|6|7\n",  // the old form
        "",                                                                           // an empty file
        "MOXBranch=\nMOXRepository=\nMOXMainlineUUID=\nMOXBranchRepositoryID=\n",      // empty values
    };
    auto header = [](CMOXCachedClientHiddenFile& c) {
        CZQString branch, repository, mainline;
        uint32_t id = 0;
        c.GetMOXBranchAndRepositoryAndIDs(branch, repository, mainline, id);
        return S(branch) + "|" + S(repository) + "|" + S(mainline) + "|" + std::to_string(id) + "|" +
               std::to_string(c.GetRecordCount());
    };
    for (const std::string& before : bodies) {
        for (const std::string& body : bodies) {
            tmoxtest::TempDir first, second;
            first.write(".MyMOXServerInfo", before);
            second.write(".MyMOXServerInfo", body);
            CMOXCachedClientHiddenFile fresh(Z(second.path()), false, 0);
            auto previous = std::make_unique<CMOXCachedClientHiddenFile>(Z(first.path()), false, 0);
            CMOXCachedClientHiddenFile taking(Z(second.path()), false, 0, -1, previous.get());
            EXPECT_EQ(header(taking), header(fresh)) << before << "/" << body;
            EXPECT_EQ(header(*previous), "|||4294967295|0") << before << "/" << body;
        }
    }
}

// The bytes a load read are kept for a writer up to the limit: a file of
// that size is kept, one a byte larger is not (a writer reads it again);
// either way its records are all there.
TEST_F(CachedHiddenFileTest, ReadBytesAreKeptUpToTheLimit) {
    for (const size_t size :
         {CMOXCachedClientHiddenFile::kKeptReadBytes, CMOXCachedClientHiddenFile::kKeptReadBytes + 1}) {
        SCOPED_TRACE(size);
        std::string body = kHeader;
        size_t lines = 0;
        const std::string tail = ";1;3;100;|17|42\n";
        while (body.size() + 2 * (12 + tail.size()) < size) {
            body += "f" + std::to_string(100000000 + lines) + ".c" + tail;
            ++lines;
        }
        // The last line's name takes up what is left.
        body += std::string(size - body.size() - tail.size(), 'z') + tail;
        ++lines;
        ASSERT_EQ(size, body.size());
        Put(body);
        CMOXCachedClientHiddenFile cache(Z(dir.path()), false, 0);
        ASSERT_TRUE(cache.DoesHiddenFileExist());
        EXPECT_EQ(lines, cache.GetRecordCount());
        const bool kept = size <= CMOXCachedClientHiddenFile::kKeptReadBytes;
        EXPECT_EQ(kept, cache.HasReadBytes());
        std::string bytes;
        struct stat status;
        EXPECT_EQ(kept, cache.TakeReadBytes(bytes, status));
        if (kept) {
            EXPECT_EQ(body, bytes);
        }
    }
}

// A record's text set from what it holds (the file's bytes it borrows, or a
// copy of its own) keeps the text: the copy is made before the old one goes,
// and it is the record's own.
TEST(CachedRecordText, SetFromItselfKeepsTheText) {
    CMOXCachedClientHiddenFile::RecordText text;
    char file[] = "name";
    text.Borrow(file, 4);
    text = text.View();
    file[0] = 'X';
    EXPECT_EQ("name", text.Bytes());
    text = text.View();
    EXPECT_EQ("name", text.Bytes());
    EXPECT_TRUE(text == CZQString("name"));
    text = "";
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(text == CZQString());
}

// A file too large to be kept whole is read a run of lines at a time: the
// same header and the same records as its lines give in a small file,
// however the lines end, in any encoding, with a line longer than a read.
TEST_F(CachedHiddenFileTest, ALargeFileReadInRunsGivesTheSameRecords) {
    const std::string longVersion(300u << 10, 'v');
    const struct {
        const char* name;
        std::string header;
        const char* end;  // of each filler line
        std::string lines;
        std::string records;
    } rows[] = {
        {"line feeds, the last line unended", kHeader, "\n", "a.c;1;2;3;m|4|5\nb.c;6;7;8;|9|10",
         "a.c,1,2,m,4,5;b.c,6,7,,9,10;"},
        {"CR LF", "MOXBranch=B\r\nMOXRepository=/Main/P/\r\nMOXMainlineUUID=M\r\nMOXBranchRepositoryID=4\r\n",
         "\r\n", "a.c;1;2;3;m|4|5\r\nold.c;1;2;3;x\r\n", "a.c,1,2,m,4,5;old.c,1,2,x,0,0;"},
        {"CR alone", "MOXBranch=B\rMOXRepository=/Main/P/\rMOXMainlineUUID=M\rMOXBranchRepositoryID=4\r",
         "\r", "a.c;1;2;3;m|4|5\rb.c;1;2;3;\r", "a.c,1,2,m,4,5;b.c,1,2,,0,0;"},
        {"a Latin-1 line between plain ones", kHeader, "\n",
         "a.c;1;2;3;|4|5\npl\xE9.c;6;7;8;m|9|10\nz.c;1;;3;mm",
         "a.c,1,2,,4,5;pl\xE9.c,6,7,m,9,10;z.c,1,,mm,0,0;"},
        {"the old form", "MOXBranch=B\nMOXRepository=R\n", "\n", "x.c;1;2;3;|4|5", "x.c,1,2,,4,5;"},
        {"a line longer than a read", kHeader, "\n", "l.c;1;" + longVersion + ";3;|4|5\nm.c;1;2;3;|4|5\n",
         "l.c,1," + longVersion + ",,4,5;m.c,1,2,,4,5;"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::string filler, fillerRecords;
        for (int i = 0; filler.size() <= CMOXCachedClientHiddenFile::kKeptReadBytes; ++i) {
            const std::string name = "f" + std::to_string(100000 + i) + ".c";
            filler += name + ";1;2;3;|4|5" + r.end;
            fillerRecords += name + ",1,2,,4,5;";
        }
        Put(r.header + r.lines);
        CMOXCachedClientHiddenFile small(Z(dir.path()), false, 0);
        EXPECT_EQ(r.records, Records(small));
        Put(r.header + filler + r.lines);
        CMOXCachedClientHiddenFile large(Z(dir.path()), false, 0);
        EXPECT_TRUE(large.DoesHiddenFileExist());
        EXPECT_FALSE(large.HasReadBytes());
        EXPECT_TRUE(fillerRecords + r.records == Records(large));
        CZQString branch[2], repository[2], mainline[2];
        uint32_t id[2] = {0, 0};
        CMOXCachedClientHiddenFile* caches[2] = {&small, &large};
        for (int k = 0; k < 2; ++k) {
            caches[k]->GetMOXBranchAndRepositoryAndIDs(branch[k], repository[k], mainline[k], id[k]);
        }
        EXPECT_EQ(S(branch[0]), S(branch[1]));
        EXPECT_EQ(S(repository[0]), S(repository[1]));
        EXPECT_EQ(S(mainline[0]), S(mainline[1]));
        EXPECT_EQ(id[0], id[1]);
        EXPECT_EQ(small.DoesHiddenFileNeedUpgrade(), large.DoesHiddenFileNeedUpgrade());
    }
}
