#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "comms/CMOXLocalFiles.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQCrc32.h"
#include "foundation/files/ZQPathHelpers.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::TempDir;

CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

// Whether two texts of many lines are the same; when not, the first line
// where they differ (a diff of the whole would take the test's memory).
::testing::AssertionResult SameLines(const std::string& expected, const std::string& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    size_t at = 0, line = 1;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        if (expected[at] == '\n') ++line;
        ++at;
    }
    const size_t from = expected.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t start = from == std::string::npos ? 0 : from + 1;
    const auto lineAt = [start](const std::string& text) {
        return text.substr(start, text.find('\n', start) - start);
    };
    return ::testing::AssertionFailure()
           << "line " << line << " differs: expected \"" << lineAt(expected) << "\", got \"" << lineAt(actual)
           << "\" (" << expected.size() << " bytes expected, " << actual.size() << " got)";
}

class LocalFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CMOXClientHiddenFile meta(Z(m_dir.path()));
        ASSERT_TRUE(meta.CreateHiddenFile("Main", "Main", "MID", 5));
    }
    // The CRC-32 of a file of the folder, as a metadata line records it.
    uint32_t CrcOf(const std::string& name) {
        CZQFile file(Z(m_dir.file(name)));
        EXPECT_TRUE(file.Open(CZQFile::kOpenReadOnly));
        unsigned int text = 0;
        return file.GetCRC32(false, nullptr, &text);
    }
    // Writes a file and records it with its own time, CRC and version.
    void Record(const std::string& name, const std::string& bytes, const char* version) {
        m_dir.write(name, bytes);
        struct stat st;
        ASSERT_EQ(0, ::stat(m_dir.file(name).c_str(), &st));
        CVRDateTime when;
        when.SetDateTimeFromSeconds(static_cast<long>(st.st_mtime));
        const unsigned int crc = CrcOf(name);
        CMOXHiddenFileBatch batch(Z(m_dir.path()));
        ASSERT_TRUE(batch.Queue(Z(name), crc, when, version, 7, 8));
        ASSERT_TRUE(batch.Flush());
    }
    void Touch(const std::string& name, long seconds) {
        struct timespec t[2] = {{seconds, 0}, {seconds, 0}};
        ::utimensat(AT_FDCWD, m_dir.file(name).c_str(), t, 0);
    }
    tmoxtest::TempDir m_dir;
};

TEST_F(LocalFilesTest, DifferencesAgainstMetadataAndServerVersion) {
    Record("a.txt", "same\n", "3");
    Record("u.txt", "x", "4294967295");
    CMOXLocalFiles local;
    CZQString v;
    const CZQString a = Z(m_dir.file("a.txt"));
    EXPECT_EQ(kLocalCurrent, local.GetFileDifferences(0, a, "3", v));
    EXPECT_EQ("3", std::string(v.GetSafeStringPtr()));
    EXPECT_EQ(kLocalOld, local.GetFileDifferences(0, a, "4", v));
    EXPECT_EQ(kLocalMissing, local.GetFileDifferences(0, Z(m_dir.file("none")), "1", v));
    EXPECT_EQ(kLocalUnknown, local.GetFileDifferences(0, Z(m_dir.file("u.txt")), "2", v));
    const uint32_t id1 = 7, id2 = 8;
    EXPECT_EQ(kLocalCurrent, local.GetFileDifferences(0, Z(m_dir.file("u.txt")), "2", v, &id1, &id2));
    // Time differs, contents the same: current by CRC, modified by time.
    Touch("a.txt", 1000);
    EXPECT_EQ(kLocalCurrent, local.GetFileDifferences(kComparisonByTimeAndCRC, a, "3", v));
    EXPECT_EQ(kLocalModifiedByTime, local.GetFileDifferences(0, a, "3", v));
    EXPECT_EQ(kLocalOldAndModified, local.GetFileDifferences(0, a, "4", v));
    m_dir.write("a.txt", "changed\n");
    Touch("a.txt", 1000);
    EXPECT_EQ(kLocalModifiedByCRC, local.GetFileDifferences(kComparisonByTimeAndCRC, a, "3", v));
    // A dangling link is not missing.
    ASSERT_EQ(0, ::symlink("nowhere", m_dir.file("dangling").c_str()));
    EXPECT_NE(kLocalMissing, local.GetFileDifferences(0, Z(m_dir.file("dangling")), "1", v));
    CZQString status;
    local.GetLocalFileStatusStr(0, CZQString(), "a.txt", "3", status, false);
    EXPECT_EQ("unknown status", std::string(status.GetSafeStringPtr()));
}

// A touched file is read for its CRC-32 at any size on the command line
// (its contents changed after the line was recorded); with the desktop
// client's rule, up to 314,572,799 bytes, one byte more keeping the
// comparison by time. A file grown in the second its line records is read
// at any size, since that second says nothing of an edit.
TEST_F(LocalFilesTest, CRCLimitOfTouchedFiles) {
    const struct {
        bool anySize;  // the command line's rule
        off_t size;
        bool sameSecond;  // its time put back to the recorded second, with a sub-second part
        int32_t status;
    } rows[] = {{true, kLargestFileForCRC, false, kLocalModifiedByCRC},
                {true, kLargestFileForCRC + 1, false, kLocalModifiedByCRC},
                {false, kLargestFileForCRC, false, kLocalModifiedByCRC},
                {false, kLargestFileForCRC + 1, false, kLocalModifiedByTime},
                {false, kLargestFileForCRC, true, kLocalModifiedByCRC},
                {false, kLargestFileForCRC + 1, true, kLocalModifiedByCRC}};
    for (const auto& row : rows) {
        MOXReadCRCAtAnySize(row.anySize);
        Record("big", std::string(), "3");
        struct stat recorded;
        ASSERT_EQ(0, ::lstat(m_dir.file("big").c_str(), &recorded));
        ASSERT_EQ(0, ::truncate(m_dir.file("big").c_str(), row.size));
        if (row.sameSecond) {
            const struct timespec t[2] = {{0, UTIME_OMIT}, {recorded.st_mtim.tv_sec, 250000000}};
            ASSERT_EQ(0, ::utimensat(AT_FDCWD, m_dir.file("big").c_str(), t, 0));
        } else {
            Touch("big", 1000);
        }
        CMOXLocalFiles local;
        CZQString v;
        EXPECT_EQ(row.status, local.GetFileDifferences(kComparisonByTimeAndCRC, Z(m_dir.file("big")), "3", v))
            << row.size << (row.sameSecond ? " in the recorded second" : "") << (row.anySize ? " at any size" : "");
        // By time alone as well: the second proves nothing whatever the method.
        if (row.sameSecond) {
            EXPECT_EQ(row.status, local.GetFileDifferences(0, Z(m_dir.file("big")), "3", v)) << row.size;
        }
    }
    MOXReadCRCAtAnySize(true);
}

// A symbolic link's line records the CRC-32 of its target text, and a link
// is made again rather than rewritten, keeping the second of its line when
// that is the second it is made in: the text decides there. A line of the
// earlier check-in rule records the CRC-32 of the file the link names: in
// its own second that tells the link unchanged too, and the comparison
// gives the text's CRC-32 for the line to take. Each row: the link's target
// once its line is written, and its time.
TEST_F(LocalFilesTest, ALinkIsComparedByItsTargetText) {
    const time_t r = 1700000000;
    const std::string text = "a.txt";
    const uint32_t textCRC = ZQCrc32Update(0, text.data(), text.size());
    const uint32_t namedCRC = ZQCrc32Update(0, "A\n", 2);
    struct Row {
        const char* what;
        const char* target;
        time_t seconds;
        uint32_t recorded;  // the line's CRC-32
        int32_t method;
        int32_t status;
        int32_t forced;  // with the CRC-32 read always
        bool renewed;    // the line is to take the text's CRC-32
    } rows[] = {
        {"as placed", "a.txt", r, textCRC, 0, kLocalCurrent, kLocalCurrent, false},
        {"made again to another file in the second", "b.txt", r, textCRC, 0, kLocalModifiedByCRC,
         kLocalModifiedByCRC, false},
        {"made again to the same file in the second", "a.txt", r, textCRC, 0, kLocalCurrent, kLocalCurrent, false},
        {"made again later, by time", "a.txt", r + 5, textCRC, 0, kLocalModifiedByTime, kLocalCurrent, false},
        {"made again later to the same file, by time and CRC-32", "a.txt", r + 5, textCRC,
         kComparisonByTimeAndCRC, kLocalCurrent, kLocalCurrent, false},
        {"made again later to another file, by time and CRC-32", "b.txt", r + 5, textCRC,
         kComparisonByTimeAndCRC, kLocalModifiedByCRC, kLocalModifiedByCRC, false},
        {"a line that records no CRC-32 goes by the second", "b.txt", r, 0, 0, kLocalCurrent, kLocalModifiedByCRC,
         false},
        {"the named file's CRC-32, in the second", "a.txt", r, namedCRC, 0, kLocalCurrent, kLocalCurrent, true},
        {"the named file's CRC-32, by time and CRC-32", "a.txt", r, namedCRC, kComparisonByTimeAndCRC,
         kLocalCurrent, kLocalCurrent, true},
        {"the named file's CRC-32, made again later", "a.txt", r + 5, namedCRC, kComparisonByTimeAndCRC,
         kLocalModifiedByCRC, kLocalModifiedByCRC, false},
        {"the named file's CRC-32, made again to a missing file", "b.txt", r, namedCRC, 0, kLocalModifiedByCRC,
         kLocalModifiedByCRC, false},
    };
    // The file the link names, with other bytes than its text.
    m_dir.write("a.txt", "A\n");
    const std::string link = m_dir.file("l");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ::unlink(link.c_str());
        ASSERT_EQ(0, ::symlink(row.target, link.c_str()));
        const struct timespec t[2] = {{row.seconds, 0}, {row.seconds, 0}};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, link.c_str(), t, AT_SYMLINK_NOFOLLOW));
        struct stat st;
        ASSERT_EQ(0, ::lstat(link.c_str(), &st));
        uint32_t renew = 0;
        EXPECT_EQ(row.status,
                  MOXCompareWithRecordedLine(Z(link), st, row.method, false, r, row.recorded, false, false, &renew));
        EXPECT_EQ(row.renewed ? textCRC : 0u, renew);
        EXPECT_EQ(row.forced, MOXCompareWithRecordedLine(Z(link), st, row.method, true, r, row.recorded, false));
    }
}

// A listing that finds a link's line of the earlier rule writes the line
// again with the target text's CRC-32 (its time, version and ids as they
// were): an edit of the named file then leaves the link current. Only such
// a comparison writes.
TEST_F(LocalFilesTest, ALinksLineOfTheNamedFilesCRCIsWrittenWithItsText) {
    m_dir.write("a.txt", "A\n");
    const std::string link = m_dir.file("l");
    ASSERT_EQ(0, ::symlink("a.txt", link.c_str()));
    struct stat st;
    ASSERT_EQ(0, ::lstat(link.c_str(), &st));
    CVRDateTime when;
    when.SetDateTimeFromSeconds(static_cast<long>(st.st_mtime));
    {
        CMOXHiddenFileBatch batch(Z(m_dir.path()));
        ASSERT_TRUE(batch.Queue(Z("l"), ZQCrc32Update(0, "A\n", 2), when, "3", 7, 8));
        ASSERT_TRUE(batch.Flush());
    }
    const std::string metaPath = m_dir.file(".MyMOXServerInfo");
    const std::string expected = "\nl;" + std::to_string(ZQCrc32Update(0, "a.txt", 5)) + ";3;" +
                                 std::to_string(st.st_mtime) + ";|7|8\n";
    for (const char* pass : {"the first listing", "after the named file's edit"}) {
        SCOPED_TRACE(pass);
        CMOXLocalFiles files;
        CZQString status;
        files.GetLocalFileStatusStr(0, Z(m_dir.path()), "l", "3", status, false);
        EXPECT_EQ("current", std::string(status.GetSafeStringPtr()));
        EXPECT_TRUE(tmoxtest::Has(TempDir::read(metaPath), expected)) << TempDir::read(metaPath);
        m_dir.write("a.txt", "A, edited\n");
    }
    // A link whose line already records its text is not written.
    struct stat before, after;
    ASSERT_EQ(0, ::stat(metaPath.c_str(), &before));
    CMOXLocalFiles files;
    CZQString status;
    files.GetLocalFileStatusStr(0, Z(m_dir.path()), "l", "3", status, false);
    ASSERT_EQ(0, ::stat(metaPath.c_str(), &after));
    EXPECT_EQ(before.st_ino, after.st_ino);
}

// An equal second is settled by the contents unless the file's status says
// it is as a get placed it: a time of whole seconds, a status change with a
// sub-second part no later than two seconds after. The file's bytes differ
// from the recorded CRC-32, so "current" means it was not read.
TEST_F(LocalFilesTest, AnEqualSecondIsReadUnlessTheFileLooksAsPlaced) {
    Record("a.txt", "placed\n", "3");
    m_dir.write("a.txt", "edited\n");
    struct stat base;
    ASSERT_EQ(0, ::lstat(m_dir.file("a.txt").c_str(), &base));
    const time_t r = 1700000000;
    struct Row {
        const char* what;
        struct timespec mtime, ctime;
        bool force;
        int32_t status;
    } rows[] = {
        {"as placed", {r, 0}, {r, 123456789}, false, kLocalCurrent},
        {"status changed two seconds after", {r, 0}, {r + 2, 1}, false, kLocalCurrent},
        {"status changed three seconds after", {r, 0}, {r + 3, 1}, false, kLocalModifiedByCRC},
        {"status changed before", {r, 0}, {r - 1, 999999999}, false, kLocalModifiedByCRC},
        {"edited in the second", {r, 250000000}, {r, 250000000}, false, kLocalModifiedByCRC},
        {"edited at one nanosecond", {r, 1}, {r, 1}, false, kLocalModifiedByCRC},
        {"whole-second file system", {r, 0}, {r, 0}, false, kLocalModifiedByCRC},
        {"millisecond file system", {r, 0}, {r, 5000000}, false, kLocalModifiedByCRC},
        {"read when forced", {r, 0}, {r, 123456789}, true, kLocalModifiedByCRC},
    };
    const uint32_t editedCRC = CrcOf("a.txt");
    for (const Row& row : rows) {
        struct stat st = base;
        st.st_mtim = row.mtime;
        st.st_ctim = row.ctime;
        // The recorded CRC-32 is the placed bytes', not the edited ones'.
        EXPECT_EQ(row.status, MOXCompareWithRecordedLine(Z(m_dir.file("a.txt")), st, 0, row.force, r,
                                                         editedCRC + 1, false))
            << row.what;
        EXPECT_EQ(row.status == kLocalCurrent, MOXLooksAsPlaced(st) && !row.force) << row.what;
    }
    // A time one second off goes by the method as before.
    struct stat st = base;
    st.st_mtim = {r + 1, 0};
    st.st_ctim = {r + 1, 123456789};
    EXPECT_EQ(kLocalModifiedByTime, MOXCompareWithRecordedLine(Z(m_dir.file("a.txt")), st, 0, false, r, 0, false));
    // Only regular files.
    st = base;
    st.st_mode = S_IFLNK | 0777;
    st.st_mtim = {r, 0};
    st.st_ctim = {r, 123456789};
    EXPECT_FALSE(MOXLooksAsPlaced(st));
}

// A file checked by its bytes is marked by its access time: a status whose
// access time has the mark's sub-second part, a status change no later than
// it and not long before, and a time of whole seconds. The recorded CRC-32
// differs from the file's, so "current" means the file was not read.
TEST_F(LocalFilesTest, AFileMarkedAsCheckedIsNotReadAgainUntilItsStatusChanges) {
    Record("a.txt", "edited\n", "3");
    struct stat base;
    ASSERT_EQ(0, ::lstat(m_dir.file("a.txt").c_str(), &base));
    const time_t r = 1700000000, c = 1700000500;
    const long k = kCheckedNanoseconds;
    struct Row {
        const char* what;
        struct timespec mtime, ctime, atime;
        bool checked;
    } rows[] = {
        {"as marked", {r, 0}, {c, 400000001}, {c + 1, k}, true},
        {"marked just before a second", {r, 0}, {c + 1, 1}, {c + 1, k}, true},
        {"status changed as the access time", {r, 0}, {c + 1, k}, {c + 1, k}, true},
        {"status changed after the access time", {r, 0}, {c + 1, k + 1}, {c + 1, k}, false},
        {"status changed two seconds before", {r, 0}, {c - 1, 1}, {c + 1, k}, true},
        {"status changed three seconds before", {r, 0}, {c - 2, 1}, {c + 1, k}, false},
        {"another sub-second part", {r, 0}, {c, 400000001}, {c + 1, k - 1}, false},
        {"read since (a whole second)", {r, 0}, {c, 400000001}, {c + 1, 0}, false},
        {"edited since", {r, 1}, {c, 400000001}, {c + 1, k}, false},
        {"edited since in the second", {r, 250000000}, {c, 400000001}, {c + 1, k}, false},
        {"millisecond file system", {r, 0}, {c, 5000000}, {c + 1, k}, false},
    };
    const uint32_t editedCRC = CrcOf("a.txt");
    for (const Row& row : rows) {
        struct stat st = base;
        st.st_mtim = row.mtime;
        st.st_ctim = row.ctime;
        st.st_atim = row.atime;
        EXPECT_EQ(row.checked, MOXLooksAsChecked(st)) << row.what;
        EXPECT_FALSE(MOXLooksAsPlaced(st)) << row.what;
        EXPECT_EQ(row.checked ? kLocalCurrent : kLocalModifiedByCRC,
                  MOXCompareWithRecordedLine(Z(m_dir.file("a.txt")), st, 0, false, r, editedCRC + 1, false))
            << row.what;
        // Forced, it is read.
        EXPECT_EQ(kLocalModifiedByCRC,
                  MOXCompareWithRecordedLine(Z(m_dir.file("a.txt")), st, 0, true, r, editedCRC + 1, false))
            << row.what;
    }
    // Only regular files.
    struct stat st = base;
    st.st_mode = S_IFLNK | 0777;
    st.st_mtim = {r, 0};
    st.st_ctim = {c, 400000001};
    st.st_atim = {c + 1, k};
    EXPECT_FALSE(MOXLooksAsChecked(st));
}

// A copied file (its time the recorded second, its status changed long
// after) is read; when its bytes match and the comparison marks, it is
// marked and looks as checked from then on, with its time as it was. An edit
// since, saved in the recorded second, is seen; one that does not match is
// never marked, nor is a file when the comparison does not mark (a look at
// status alone).
TEST_F(LocalFilesTest, ACopyReadAndFoundMatchingIsMarkedAndAnEditInTheSameSecondIsSeen) {
    const time_t r = 1700000000;
    struct Row {
        const char* what;
        bool mark;
        bool edited;  // before the first look: its bytes differ
        bool readOnly;
        int32_t first;
        bool marked;
    } rows[] = {
        {"copied", true, false, false, kLocalCurrent, true},
        {"copied, read-only", true, false, true, kLocalCurrent, true},
        {"copied, edited", true, true, false, kLocalModifiedByCRC, false},
        {"copied, looked at without marking", false, false, false, kLocalCurrent, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The line of the placed bytes, at the second cp -a keeps; the status
        // changes now.
        ::chmod(m_dir.file("a.txt").c_str(), 0644);
        m_dir.write("a.txt", "placed\n");
        const uint64_t crc = CrcOf("a.txt");
        CVRDateTime when;
        when.SetDateTimeFromSeconds(static_cast<long>(r));
        CMOXHiddenFileBatch batch(Z(m_dir.path()));
        ASSERT_TRUE(batch.Queue(Z("a.txt"), crc, when, "3", 7, 8));
        ASSERT_TRUE(batch.Flush());
        if (row.edited) m_dir.write("a.txt", "edited\n");
        Touch("a.txt", r);
        ASSERT_EQ(0, ::chmod(m_dir.file("a.txt").c_str(), row.readOnly ? 0444 : 0644));
        struct stat before;
        ASSERT_EQ(0, ::lstat(m_dir.file("a.txt").c_str(), &before));
        ASSERT_FALSE(MOXLooksAsPlaced(before));
        ASSERT_FALSE(MOXLooksAsChecked(before));

        CMOXLocalFiles local;
        local.MarkCheckedFiles(row.mark);
        CZQString v;
        const CZQString a = Z(m_dir.file("a.txt"));
        EXPECT_EQ(row.first, local.GetFileDifferences(0, a, "3", v));
        struct stat after;
        ASSERT_EQ(0, ::lstat(m_dir.file("a.txt").c_str(), &after));
        EXPECT_EQ(row.marked, MOXLooksAsChecked(after));
        // The time and the mode stay as they were.
        EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
        EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
        EXPECT_EQ(before.st_mode, after.st_mode);
        if (!row.marked) continue;
        // Looked at again: current.
        EXPECT_EQ(kLocalCurrent, local.GetFileDifferences(0, a, "3", v));
        // Edited in the recorded second, the sub-second part a write gives
        // kept, the mark's access time left alone: seen at once.
        {
            // A read-only copy is made writable first (the user's chmod).
            if (row.readOnly) {
                ASSERT_EQ(0, ::chmod(m_dir.file("a.txt").c_str(), 0644));
            }
            const int out = ::open(m_dir.file("a.txt").c_str(), O_WRONLY | O_TRUNC);
            ASSERT_GE(out, 0);
            ASSERT_EQ(7, ::write(out, "edited\n", 7));
            ::close(out);
        }
        struct stat edited;
        ASSERT_EQ(0, ::lstat(m_dir.file("a.txt").c_str(), &edited));
        const struct timespec sameSecond[2] = {{0, UTIME_OMIT},
                                               {r, edited.st_mtim.tv_nsec ? edited.st_mtim.tv_nsec : 1}};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, m_dir.file("a.txt").c_str(), sameSecond, 0));
        ASSERT_EQ(0, ::lstat(m_dir.file("a.txt").c_str(), &edited));
        EXPECT_EQ(kCheckedNanoseconds, edited.st_atim.tv_nsec);
        EXPECT_FALSE(MOXLooksAsChecked(edited));
        EXPECT_EQ(kLocalModifiedByCRC, local.GetFileDifferences(0, a, "3", v));
        EXPECT_EQ(kLocalModifiedByCRC, local.GetFileDifferences(kComparisonByTimeAndCRC, a, "3", v));
    }
}

TEST_F(LocalFilesTest, LineEndForms) {
    struct Row {
        const char* bytes;
        eEOLFormat format;
        bool match;
    } rows[] = {
        {"a\r\nb", kEOLWindows, true}, {"a\nb", kEOLUnix, true},       {"a\rb", kEOLMac, true},
        {"a\nb", kEOLWindows, false},  {"a\r\n", kEOLWindowsExtra, true}, {"a\n", kEOLUnixExtra, true},
        {"a\r", kEOLMacExtra, true},   {"a", kEOLUnixExtra, false},   {"", kEOLUnix, false},
        // An empty first line has the form of its line end (were it to match
        // no form, get -e would fetch such a current copy again every time).
        {"\nabc\n", kEOLUnix, true}, {"\nabc\n", kEOLWindows, false}, {"\r\nabc", kEOLWindows, true},
        {"\rabc", kEOLMac, true},
    };
    for (const Row& r : rows) {
        const std::string path = m_dir.write("eol", r.bytes);
        EXPECT_EQ(r.match, CMOXLocalFiles::DoesEOLFormatMatch(Z(path), r.format)) << r.bytes << " " << r.format;
    }
}

TEST_F(LocalFilesTest, PlacementStaysInsideWithoutLinks) {
    struct Row {
        const char* link;
        const char* target;
        bool inside;
    } rows[] = {{"a", "b", true},           {"sub/a", "../b", true}, {"a", "../x", false},
                {"sub/a", "../../x", false}, {"a", "/etc/passwd", false}, {"a", "sub/../../x", false},
                {"a", "", false}};
    const std::string root = m_dir.path();
    for (const Row& r : rows)
        EXPECT_EQ(r.inside, CMOXLocalFiles::IsLinkTargetInside(Z(root), Z(root + "/" + r.link), r.target))
            << r.link << " -> " << r.target;

    ::mkdir(m_dir.file("real").c_str(), 0755);
    ASSERT_EQ(0, ::symlink("/tmp", m_dir.file("linked").c_str()));
    CZQString out;
    EXPECT_TRUE(CMOXLocalFiles::JoinInsideWithoutLinks(Z(root), "real/x", out, false));
    EXPECT_FALSE(CMOXLocalFiles::JoinInsideWithoutLinks(Z(root), "linked/x", out, false));
    EXPECT_FALSE(CMOXLocalFiles::JoinInsideWithoutLinks(Z(root), "../x", out, false));
    EXPECT_TRUE(CMOXLocalFiles::JoinInsideWithoutLinks(Z(root), "linked", out, true));
}

// Joining through the folder's descriptor answers as joining by the
// folder's path: the same result, path and lstat, for bare names and paths
// below, links allowed last or not, and an output that held a path before.
TEST_F(LocalFilesTest, JoiningThroughTheFoldersDescriptorAnswersAsByPath) {
    m_dir.write("a.txt", "a");
    ::mkdir(m_dir.file("sub").c_str(), 0755);
    m_dir.write("sub/b.txt", "b");
    ASSERT_EQ(0, ::symlink("/tmp", m_dir.file("link").c_str()));
    const std::string root = m_dir.path();
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const struct {
        const char* relative;
        bool lastMayBeLink;
        bool joined;
        bool found;
    } rows[] = {
        {"a.txt", false, true, true},     {"missing", false, true, false}, {"link", false, false, true},
        {"link", true, true, true},       {"link/x", true, false, false},  {"sub/b.txt", false, true, true},
        {"sub/none", false, true, false}, {"../a.txt", true, false, false}, {"", true, false, false},
        {"bad\x01name", true, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.relative);
        CZQString byPath("held before"), byFd("held before");
        struct stat stPath, stFd;
        std::memset(&stFd, 0xFF, sizeof stFd);
        const bool a = CMOXLocalFiles::JoinInsideWithoutLinks(Z(root), Z(r.relative), byPath, r.lastMayBeLink, &stPath);
        const bool b =
            CMOXLocalFiles::JoinInsideWithoutLinks(Z(root), Z(r.relative), byFd, r.lastMayBeLink, &stFd, fd);
        EXPECT_EQ(a, r.joined);
        EXPECT_EQ(b, r.joined);
        EXPECT_EQ(std::string(byFd.GetSafeStringPtr()), std::string(byPath.GetSafeStringPtr()));
        EXPECT_EQ(std::string(byFd.GetSafeStringPtr()), r.joined ? root + "/" + r.relative : "");
        EXPECT_EQ(stFd.st_ino, stPath.st_ino);
        EXPECT_EQ(stFd.st_mode != 0, r.joined && r.found);
    }
    // An output that is also an input is emptied first, as it always was.
    CZQString name("a.txt"), folder(Z(root));
    EXPECT_FALSE(CMOXLocalFiles::JoinInsideWithoutLinks(Z(root), name, name, true, nullptr, fd));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_TRUE(CMOXLocalFiles::JoinInsideWithoutLinks(folder, Z("a.txt"), folder, true, nullptr, fd));
    EXPECT_EQ(std::string(folder.GetSafeStringPtr()), "a.txt");
    ::close(fd);
}

// A folder's names joined one after another in one buffer answer as each
// joined alone: the same result, path and lstat, by descriptor or by path,
// with the status given or looked up; a name checked by the caller is taken
// as it is. A copy of a joined path keeps it when the next name is joined.
TEST_F(LocalFilesTest, NamesJoinedInTheFoldersBufferAnswerAsJoinedAlone) {
    const std::string n255(255, 'k'), n256(256, 'n');
    m_dir.write("a.txt", "a");
    m_dir.write(n255, "k");
    ::mkdir(m_dir.file("sub").c_str(), 0755);
    ASSERT_EQ(0, ::symlink("/tmp", m_dir.file("link").c_str()));
    const std::string root = m_dir.path();
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Longer names before shorter ones: each is put in over the last.
    const std::string names[] = {n255, "a.txt", n256, "missing", "link", "sub", "", "x/../a.txt", "..",
                                 "bad\x01name", "a.txt"};
    for (const int folderFd : {fd, -1}) {
        for (const bool given : {false, true}) {
            SCOPED_TRACE(std::string(folderFd >= 0 ? "by descriptor" : "by path") + (given ? ", status given" : ""));
            CMOXLocalFiles::FolderJoin join;
            join.Start(Z(root), folderFd);
            CZQString joined("held before"), before;
            std::string beforeText;
            for (const std::string& name : names) {
                SCOPED_TRACE(name.size() > 20 ? std::to_string(name.size()) + " bytes" : name);
                CZQString alone;
                struct stat stAlone, stJoined, known;
                std::memset(&stJoined, 0xFF, sizeof stJoined);
                const bool a = CMOXLocalFiles::JoinInsideWithoutLinks(Z(root), Z(name), alone, true, &stAlone,
                                                                      folderFd);
                if (::fstatat(fd, name.c_str(), &known, AT_SYMLINK_NOFOLLOW) != 0) std::memset(&known, 0, sizeof known);
                const bool b = join.Join(Z(name), false, joined, stJoined, given && a ? &known : nullptr);
                EXPECT_EQ(a, b);
                EXPECT_EQ(std::string(alone.GetSafeStringPtr()), std::string(joined.GetSafeStringPtr()));
                EXPECT_EQ(stAlone.st_ino, stJoined.st_ino);
                EXPECT_EQ(stAlone.st_mode, stJoined.st_mode);
                EXPECT_EQ(std::string(before.GetSafeStringPtr()), beforeText);
                before = joined;
                beforeText = std::string(joined.GetSafeStringPtr());
                if (!a) continue;
                // The caller's word that the name is safe: the same join.
                CZQString checked;
                struct stat stChecked;
                EXPECT_TRUE(join.Join(Z(name), true, checked, stChecked));
                EXPECT_EQ(std::string(alone.GetSafeStringPtr()), std::string(checked.GetSafeStringPtr()));
                EXPECT_EQ(stAlone.st_ino, stChecked.st_ino);
            }
        }
    }
    ::close(fd);
}

// A name is found at the first line of its name, whatever the order of the
// metadata file's lines (rising byte order, another order, a name twice),
// asked in the file's order, the other way round, or for names it lacks;
// the names not marked seen are the first lines of the others, in file
// order, and an archive id's other names are the same asked by name or by
// the record found.
TEST_F(LocalFilesTest, ANameIsFoundAtTheFirstLineOfItsNameInAnyOrderOfLines) {
    const std::string header = "MOXBranch=Main\nMOXRepository=Main\nMOXMainlineUUID=MID\nMOXBranchRepositoryID=5\n";
    const std::vector<std::vector<std::string>> files = {
        {},
        {"only.c"},
        {"a.c", "b.c", "c.c", "d.c"},
        {"a", "a.c", "a.cc", "b"},
        {"a.c", "B.c", "c.c"},
        {"a.c", "b.c", "b.c", "c.c"},
        {"d.c", "c.c", "b.c", "a.c"},
        {"b.c", "a.c", "b.c"},
    };
    const std::vector<std::string> missing = {"", "a.", "a.ccc", "A.c", "b.cc", "zz", "0"};
    for (const auto& lines : files) {
        std::string text = header, shown;
        for (size_t i = 0; i < lines.size(); ++i) {
            // Archive ids: the line's number, and 1 for every other line.
            text += lines[i] + ";1;1;1;|" + std::to_string(i % 2 ? 1 : i + 10) + "|1\n";
            shown += lines[i] + " ";
        }
        SCOPED_TRACE(shown);
        m_dir.write(".MyMOXServerInfo", text);
        CMOXLocalFiles local;
        local.SwitchCache(Z(m_dir.path()));
        auto firstLine = [&](const std::string& name) -> size_t {
            for (size_t i = 0; i < lines.size(); ++i)
                if (lines[i] == name) return i + 1;
            return 0;
        };
        std::vector<std::string> asked(lines.begin(), lines.end());
        asked.insert(asked.end(), lines.rbegin(), lines.rend());
        asked.insert(asked.end(), missing.begin(), missing.end());
        asked.insert(asked.end(), lines.begin(), lines.end());
        for (const std::string& name : asked) {
            SCOPED_TRACE(name);
            const uint32_t record = local.RecordOf(Z(name));
            EXPECT_EQ(firstLine(name), record);
            const auto* rec = local.FindRecord(Z(name));
            EXPECT_EQ(record ? local.Cache()->GetRecordAt(record) : nullptr, rec);
            for (const uint32_t id : {1u, 10u, 12u, 99u})
                EXPECT_EQ(local.RecordsUnderAnotherName(id, Z(name)), local.RecordsUnderAnotherName(id, Z(name), record))
                    << id;
        }
        // Every second name of the file seen, the others not.
        std::vector<std::string> unseen;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (firstLine(lines[i]) != i + 1) continue;
            if (i % 2) local.MarkSeenAt(local.RecordOf(Z(lines[i])));
            else unseen.push_back(lines[i]);
        }
        local.MarkSeen(Z("zz"));
        std::vector<std::string> names;
        for (const CZQString& name : local.UnseenNames()) names.push_back(name.GetSafeStringPtr());
        EXPECT_EQ(unseen, names);
        EXPECT_EQ(unseen.size(), local.UnseenCount());
    }
}

TEST_F(LocalFilesTest, BatchReplacesLinesOfTheSameNameAndKeepsOthers) {
    Record("a.txt", "1", "1");
    Record("b.txt", "2", "1");
    CMOXHiddenFileBatch batch(Z(m_dir.path()));
    CVRDateTime when;
    when.SetDateTimeFromSeconds(5000);
    ASSERT_TRUE(batch.Queue("a.txt", 99, when, "2", 1, 2));
    ASSERT_TRUE(batch.Queue("c.txt", 98, when, "1", 3, 4));
    ASSERT_TRUE(batch.Queue("a.txt", 97, when, "3", 1, 2));
    EXPECT_FALSE(batch.Queue("bad\x01name", 1, when, "1", 1, 1));
    EXPECT_FALSE(batch.Queue("d", 1, when, "1;2", 1, 1));
    ASSERT_TRUE(batch.Flush());
    EXPECT_EQ(3u, batch.Recorded());
    CMOXClientHiddenFile meta(Z(m_dir.path()));
    uint64_t crc = 0;
    CZQString version;
    ASSERT_TRUE(meta.GetMOXFileInfo("a.txt", crc, nullptr, &version));
    EXPECT_EQ(97u, crc);
    EXPECT_EQ("3", std::string(version.GetSafeStringPtr()));
    ASSERT_TRUE(meta.GetMOXFileInfo("b.txt", crc, nullptr, &version));
    ASSERT_TRUE(meta.GetMOXFileInfo("c.txt", crc, nullptr, &version));
    CZQString branch, repo;
    ASSERT_TRUE(meta.GetMOXBranchAndRepository(branch, repo));
    EXPECT_EQ("Main", std::string(repo.GetSafeStringPtr()));
}

}  // namespace

// The bytes a batch read to answer HasLine, or wrote in its last flush,
// stand in for a second read only while the file is the one they came from:
// a line another writer recorded in between (the file renamed into place
// anew, its size unchanged or not) survives the batch's flush.
TEST_F(LocalFilesTest, BatchFlushKeepsALineWrittenSinceItLooked) {
    struct Case {
        bool flushedBefore;  // the batch knows the file from its own flush, else from HasLine's read
        const char* other;   // the other writer's line: a new one, or the same line at its length
    };
    for (const Case& c : {Case{false, "b.txt"}, Case{false, "a.txt"}, Case{true, "b.txt"}, Case{true, "a.txt"}}) {
        SCOPED_TRACE(std::string(c.flushedBefore ? "flushed, " : "read, ") + c.other);
        Record("a.txt", "1", "1");
        CMOXHiddenFileBatch batch(Z(m_dir.path()));
        CVRDateTime when;
        when.SetDateTimeFromSeconds(6000);
        ASSERT_TRUE(batch.HasLine(Z(m_dir.file("a.txt"))));
        if (c.flushedBefore) {
            ASSERT_TRUE(batch.Queue("d.txt", 6, when, "1", 5, 6));
            ASSERT_TRUE(batch.Flush());
        }
        CMOXClientHiddenFile writer(Z(m_dir.path()));
        const CZQString version("9");
        const uint32_t id1 = 7, id2 = 8;
        ASSERT_TRUE(writer.UpdateServerFileInfo(c.other, 1, when, &version, nullptr, &id1, &id2));
        ASSERT_TRUE(batch.Queue("c.txt", 5, when, "1", 3, 4));
        ASSERT_TRUE(batch.Flush());
        CMOXClientHiddenFile meta(Z(m_dir.path()));
        uint64_t crc = 0;
        CZQString got;
        ASSERT_TRUE(meta.GetMOXFileInfo(c.other, crc, nullptr, &got));
        EXPECT_EQ("9", std::string(got.GetSafeStringPtr()));
        ASSERT_TRUE(meta.GetMOXFileInfo("c.txt", crc, nullptr, &got));
        ASSERT_TRUE(meta.GetMOXFileInfo("a.txt", crc, nullptr, &got));
        EXPECT_EQ(c.flushedBefore, meta.GetMOXFileInfo("d.txt", crc, nullptr, &got));
        // What the batch knows of the lines is what it last wrote.
        EXPECT_EQ(c.flushedBefore, batch.HasLine("d.txt"));
        EXPECT_TRUE(batch.HasLine("c.txt"));
        // The next case starts from a metadata file without lines.
        ASSERT_EQ(0, ::unlink(std::string(meta.GetHiddenFilename().GetSafeStringPtr()).c_str()));
        ASSERT_TRUE(meta.CreateHiddenFile("Main", "Main", "MID", 5));
    }
}

// Two commands record one file: the batch (a get) read the folder's lines,
// then another writer (a check-in) rewrote the file with a line for a.txt,
// before the batch queues its own line for a.txt and flushes. A line of the
// other writer that records a newer version stays where the batch's would
// set the file back to an older version of the same bytes, or of bytes the
// file no longer holds; so does one of the same version of the same bytes
// that records the time the file has now where the batch's records another
// (the check-in placed its copy again after the get looked at the one
// before: the get's line, written last, made it read modified); otherwise
// the batch's line is written, as it is when no one wrote in between. The
// other writer's line of another name stays whatever the batch queued.
TEST_F(LocalFilesTest, BatchFlushKeepsANewerVersionAnotherWriterRecorded) {
    enum Holds { kSent, kOurs, kNeither };  // what a.txt holds at the flush
    const struct Row {
        const char* what;
        bool otherWrites;          // else no one writes between the batch's read and its flush
        const char* theirVersion;  // the other writer's line for a.txt
        bool theirsOfSent;         // its CRC: the sent bytes', else another's
        const char* ourVersion;    // the batch's line (empty: a.txt's line dropped)
        bool oursOfSent;
        Holds holds;
        const char* kept;  // whose line a.txt ends with: "theirs", "ours" or "none"
        // The seconds each line records, and a.txt's time at the flush.
        int64_t theirTime = 7000, ourTime = 7000, fileTime = 7000;
    } rows[] = {
        {"an older version of the same bytes", true, "2", true, "1", true, kSent, "theirs"},
        {"a newer version of the same bytes", true, "2", true, "3", true, kSent, "ours"},
        {"an older version of the bytes the batch placed", true, "2", true, "1", false, kOurs, "ours"},
        {"an older version of bytes the file no longer holds", true, "2", true, "1", false, kSent, "theirs"},
        {"an older version, the file holding neither", true, "2", true, "1", false, kNeither, "ours"},
        {"their line names no version", true, "4294967295", false, "1", true, kSent, "ours"},
        {"a line dropped", true, "2", true, "", true, kSent, "none"},
        {"an older version of the same bytes, no one in between", false, "2", true, "1", true, kSent, "ours"},
        {"the same version of the same bytes, theirs of the file's time", true, "2", true, "2", true, kSent, "theirs",
         7001, 7000, 7001},
        {"the same version of the same bytes, ours of the file's time", true, "2", true, "2", true, kSent, "ours",
         7000, 7001, 7001},
        {"the same version of the same bytes, neither of the file's time", true, "2", true, "2", true, kSent, "ours",
         7000, 7001, 7002},
        {"the same version of other bytes, theirs of the file's time", true, "2", false, "2", true, kSent, "ours",
         7001, 7000, 7001},
    };
    const std::string sent = "sent\n", placed = "placed\n", other = "neither\n";
    const uint32_t sentCRC = ZQCrc32Update(0, sent.data(), sent.size()),
                   placedCRC = ZQCrc32Update(0, placed.data(), placed.size());
    // Lines before every other name, enough for a file too large to be held
    // whole (read and written a run of lines at a time).
    std::string filler;
    for (int i = 0; filler.size() <= CMOXHiddenFileBatch::kHeldWholeBytes; ++i)
        filler += "0" + std::to_string(100000 + i) + ";7;1;1;|7|1\n";
    for (const bool large : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (large ? ", a large file" : ""));
            const std::string path = m_dir.file(".MyMOXServerInfo");
            ASSERT_EQ(0, ::unlink(path.c_str()));
            CMOXClientHiddenFile fresh(Z(m_dir.path()));
            ASSERT_TRUE(fresh.CreateHiddenFile("Main", "Main", "MID", 5));
            if (large) m_dir.write(".MyMOXServerInfo", tmoxtest::TempDir::read(path) + filler);
            Record("b.txt", "b\n", "1");
            CVRDateTime when, ourWhen;
            when.SetDateTimeFromSeconds(static_cast<long>(row.theirTime));
            ourWhen.SetDateTimeFromSeconds(static_cast<long>(row.ourTime));
            const uint32_t id1 = 7, id2 = 8;
            // Without another writer, a.txt's line is the newer one from the start.
            CMOXClientHiddenFile writer(Z(m_dir.path()));
            const CZQString theirs(row.theirVersion);
            const uint64_t theirCRC = row.theirsOfSent ? sentCRC : 0;
            if (!row.otherWrites) {
                ASSERT_TRUE(
                    writer.UpdateServerFileInfo("a.txt", theirCRC, when, &theirs, nullptr, &id1, &id2));
            }
            CMOXHiddenFileBatch batch(Z(m_dir.path()));
            ASSERT_TRUE(batch.HasLine("b.txt"));
            if (row.otherWrites) {
                ASSERT_TRUE(
                    writer.UpdateServerFileInfo("a.txt", theirCRC, when, &theirs, nullptr, &id1, &id2));
                const CZQString v("5");
                ASSERT_TRUE(writer.UpdateServerFileInfo("c.txt", 5, when, &v, nullptr, &id1, &id2));
            }
            m_dir.write("a.txt", row.holds == kSent ? sent : row.holds == kOurs ? placed : other);
            const struct timespec fileTime[2] = {{row.fileTime, 0}, {row.fileTime, 0}};
            ASSERT_EQ(0, ::utimensat(AT_FDCWD, m_dir.file("a.txt").c_str(), fileTime, 0));
            if (*row.ourVersion) {
                ASSERT_TRUE(
                    batch.Queue("a.txt", row.oursOfSent ? sentCRC : placedCRC, ourWhen, row.ourVersion, 7, 8));
            } else {
                batch.Drop("a.txt");
            }
            ASSERT_TRUE(batch.Flush());
            CMOXClientHiddenFile meta(Z(m_dir.path()));
            uint64_t crc = 0;
            CZQString version;
            CVRDateTime recorded;
            const bool has = meta.GetMOXFileInfo("a.txt", crc, &recorded, &version);
            const std::string kept = row.kept;
            EXPECT_EQ(kept != "none", has);
            if (kept == "theirs") {
                EXPECT_EQ(row.theirVersion, std::string(version.GetSafeStringPtr()));
                EXPECT_EQ(theirCRC, crc);
                EXPECT_EQ(row.theirTime, recorded.GetSecondsSince1970GMT());
            } else if (kept == "ours") {
                EXPECT_EQ(row.ourVersion, std::string(version.GetSafeStringPtr()));
                EXPECT_EQ(row.oursOfSent ? sentCRC : placedCRC, crc);
                EXPECT_EQ(row.ourTime, recorded.GetSecondsSince1970GMT());
            }
            EXPECT_EQ(row.otherWrites, meta.GetMOXFileInfo("c.txt", crc, nullptr, &version));
            EXPECT_TRUE(meta.GetMOXFileInfo("b.txt", crc, nullptr, &version));
        }
    }
}

TEST_F(LocalFilesTest, BatchDropsLinesAndRestoresTheOnesOfFilesLeftInPlace) {
    Record("a.txt", "1", "1");
    Record("b.txt", "2", "1");
    Record("c.txt", "3", "1");
    CMOXHiddenFileBatch batch(Z(m_dir.path()));
    EXPECT_TRUE(batch.HasLine(Z(m_dir.file("a.txt"))));
    EXPECT_FALSE(batch.HasLine("none.txt"));
    batch.Drop("a.txt");
    batch.Drop("b.txt");
    batch.Drop("c.txt");
    ASSERT_TRUE(batch.Flush());
    EXPECT_EQ(0u, batch.Recorded());
    EXPECT_FALSE(batch.HasLine("a.txt"));
    // a.txt was replaced, b.txt left alone, c.txt replaced and recorded.
    CVRDateTime when;
    when.SetDateTimeFromSeconds(5000);
    ASSERT_TRUE(batch.Queue("c.txt", 55, when, "2", 3, 4));
    batch.Restore("b.txt");
    batch.Restore("c.txt");  // a queued line wins
    ASSERT_TRUE(batch.Flush());
    EXPECT_EQ(2u, batch.Recorded());
    CMOXClientHiddenFile meta(Z(m_dir.path()));
    uint64_t crc = 0;
    CZQString version;
    EXPECT_FALSE(meta.GetMOXFileInfo("a.txt", crc, nullptr, &version));
    ASSERT_TRUE(meta.GetMOXFileInfo("b.txt", crc, nullptr, &version));
    EXPECT_EQ("1", std::string(version.GetSafeStringPtr()));
    ASSERT_TRUE(meta.GetMOXFileInfo("c.txt", crc, nullptr, &version));
    EXPECT_EQ(55u, crc);
    EXPECT_EQ("2", std::string(version.GetSafeStringPtr()));
}

// A batch finds a file's lines by name in a metadata file of a few lines
// and in one of a large folder (whose rewritten bytes are read again rather
// than kept): a name of two lines gives both, in their order, to a check of
// its times and back to Restore; a name that is not plain text is found by
// its own bytes; the rewrites keep every other line where it stood, and
// put a name's lines before the first line of a greater name.
TEST_F(LocalFilesTest, BatchFindsEveryLineOfANameInSmallAndLargeFiles) {
    const std::string header = "MOXBranch=Main\nMOXRepository=Main\nMOXMainlineUUID=MID\nMOXBranchRepositoryID=5\n";
    for (const size_t others : {size_t(10), size_t(80000)}) {
        SCOPED_TRACE(others);
        std::string before, after;
        for (size_t i = 0; i < others; ++i) {
            const std::string line = "f" + std::to_string(i) + ".c;1;1;1;|" + std::to_string(i) + "|1\n";
            (i < others / 2 ? before : after) += line;
        }
        const std::string dup1 = "dup.c;1;1;100;|9|1\n", dup2 = "dup.c;2;2;200;|9|2\n";
        const std::string accented = "\xC3\xA9t\xC3\xA9.c;3;1;1;|8|1\n";
        m_dir.write(".MyMOXServerInfo", header + before + dup1 + accented + after + dup2);
        ASSERT_EQ(others > 40000, header.size() + before.size() + after.size() > CMOXHiddenFileBatch::kKeptWrittenBytes);

        CMOXHiddenFileBatch batch(Z(m_dir.path()));
        EXPECT_TRUE(batch.HasLine("dup.c"));
        // The large file is looked at without being held whole.
        const size_t size = TempDir::read(m_dir.file(".MyMOXServerInfo")).size();
        EXPECT_EQ(others > 40000, batch.HeldBytes() < size) << batch.HeldBytes() << " of " << size;
        EXPECT_TRUE(batch.HasLine(Z("\xC3\xA9t\xC3\xA9.c")));
        EXPECT_TRUE(batch.HasLine(Z("f" + std::to_string(others - 1) + ".c")));
        EXPECT_FALSE(batch.HasLine("dup"));
        EXPECT_FALSE(batch.HasLine("nope.c"));
        EXPECT_TRUE(batch.MayRecordTime("dup.c", 100));
        EXPECT_TRUE(batch.MayRecordTime("dup.c", 200));
        EXPECT_FALSE(batch.MayRecordTime("dup.c", 300));

        CVRDateTime when;
        when.SetDateTimeFromSeconds(5000);
        batch.Drop("dup.c");
        ASSERT_TRUE(batch.Queue("new.c", 7, when, "4", 1, 2));
        ASSERT_TRUE(batch.Flush());
        const std::string added = "new.c;7;4;5000;|1|2\n";
        EXPECT_TRUE(SameLines(header + before + added + accented + after,
                              TempDir::read(m_dir.file(".MyMOXServerInfo"))));
        EXPECT_FALSE(batch.HasLine("dup.c"));
        EXPECT_TRUE(batch.HasLine("new.c"));
        EXPECT_TRUE(batch.HasLine(Z("\xC3\xA9t\xC3\xA9.c")));

        // Left in place after all: both its lines come back, in their order.
        batch.Restore("dup.c");
        ASSERT_TRUE(batch.Flush());
        EXPECT_TRUE(SameLines(header + dup1 + dup2 + before + added + accented + after,
                              TempDir::read(m_dir.file(".MyMOXServerInfo"))));
        EXPECT_TRUE(batch.MayRecordTime("dup.c", 200));
    }
}

// A metadata file up to the size a batch holds whole, and one byte past it
// (looked at where its lines lie, rewritten a run of lines at a time): the
// same lines found, the same rewrite, the file's mode kept, writable or not.
TEST_F(LocalFilesTest, BatchHoldsAMetadataFileWholeUpToItsLimit) {
    const std::string header =
        "MOXBranch=Main\nMOXRepository=Main\nMOXMainlineUUID=MID\nMOXBranchRepositoryID=5\n";
    const size_t limit = CMOXHiddenFileBatch::kHeldWholeBytes;
    CVRDateTime when;
    when.SetDateTimeFromSeconds(5000);
    for (const size_t size : {limit, limit + 1}) {
        for (const mode_t mode : {mode_t(0640), mode_t(0440)}) {
            SCOPED_TRACE(std::to_string(size) + " bytes, mode " + std::to_string(mode));
            // Lines of 20 bytes, then one whose name makes up the size.
            std::string lines;
            size_t count = 0;
            char name[16];
            while (header.size() + lines.size() + 20 + 40 <= size) {
                std::snprintf(name, sizeof name, "n%07zu", count++);
                lines += std::string(name) + ";1;1;1;|1|1\n";
            }
            const std::string tail = ";1;1;1;|2|1\n";
            const std::string last =
                "z" + std::string(size - header.size() - lines.size() - 1 - tail.size(), 'x');
            const std::string file = m_dir.file(".MyMOXServerInfo");
            ::chmod(file.c_str(), 0644);
            m_dir.write(".MyMOXServerInfo", header + lines + last + tail);
            ASSERT_EQ(size, TempDir::read(file).size());
            ASSERT_EQ(0, ::chmod(file.c_str(), mode));

            CMOXHiddenFileBatch batch(Z(m_dir.path()));
            EXPECT_TRUE(batch.HasLine("n0000000"));
            EXPECT_TRUE(batch.HasLine(Z(last)));
            EXPECT_FALSE(batch.HasLine("n"));
            EXPECT_EQ(size <= limit, batch.HeldBytes() >= size) << batch.HeldBytes();
            EXPECT_TRUE(batch.MayRecordTime(Z(last), 1));
            EXPECT_FALSE(batch.MayRecordTime(Z(last), 2));
            ASSERT_TRUE(batch.Queue("o.c", 7, when, "4", 1, 2));
            batch.Drop("n0000001");
            ASSERT_TRUE(batch.Flush());
            const std::string kept = lines.substr(0, 20) + lines.substr(40);
            EXPECT_TRUE(SameLines(header + kept + "o.c;7;4;5000;|1|2\n" + last + tail, TempDir::read(file)));
            struct stat st;
            ASSERT_EQ(0, ::stat(file.c_str(), &st));
            EXPECT_EQ(mode, st.st_mode & 07777);
            ::chmod(file.c_str(), 0644);
        }
    }
}

// A rewrite puts each queued line where the first line of its name stood
// and a new name's before the first line of a greater name, so a file
// whose names rise keeps them rising (and is read back in order), whether
// the batch looked at the lines first or not.
TEST_F(LocalFilesTest, BatchRewriteKeepsTheNamesRising) {
    const std::string header =
        "MOXBranch=Main\nMOXRepository=Main\nMOXMainlineUUID=MID\nMOXBranchRepositoryID=5\n";
    const auto line = [](const char* name, int id) {
        return std::string(name) + ";" + std::to_string(id) + ";1;1;|" + std::to_string(id) + "|1\n";
    };
    struct Case {
        const char* name;
        std::string lines;                // after the header
        std::vector<const char*> queued;  // in this order, each with id 9
        std::vector<const char*> dropped;
        std::string written;  // after the header
    };
    const Case cases[] = {
        {"new names first, between and last; one replaced, one dropped",
         line("b", 1) + line("d", 2) + line("f", 3),
         {"g", "d", "a", "e"},
         {"f"},
         line("a", 9) + line("b", 1) + line("d", 9) + line("e", 9) + line("g", 9)},
        {"a name of two lines: one line, at the first",
         line("b", 1) + line("c", 2) + line("b", 3),
         {"b"},
         {},
         line("b", 9) + line("c", 2)},
        {"a last line without its line end",
         line("b", 1) + "d;2;1;1;|2|1",
         {"c"},
         {},
         line("b", 1) + line("c", 9) + line("d", 2)},
        {"no lines yet", "", {"b", "a"}, {}, line("a", 9) + line("b", 9)},
        {"names that do not rise: each line once",
         line("d", 1) + line("b", 2) + line("c", 3),
         {"c", "a"},
         {},
         line("a", 9) + line("c", 9) + line("d", 1) + line("b", 2)},
    };
    CVRDateTime when;
    when.SetDateTimeFromSeconds(1);
    // Lines of names before every other name, enough for a file too large
    // to be held whole (read and written a run of lines at a time).
    std::string filler;
    for (int i = 0; filler.size() <= CMOXHiddenFileBatch::kHeldWholeBytes; ++i)
        filler += line(("0" + std::to_string(100000 + i)).c_str(), 1);
    for (const Case& c : cases) {
        for (const bool large : {false, true}) {
            for (const bool looked : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (large ? ", large" : "") +
                             (looked ? ", looked at first" : ""));
                const std::string before = large ? filler : std::string();
                m_dir.write(".MyMOXServerInfo", header + before + c.lines);
                CMOXHiddenFileBatch batch(Z(m_dir.path()));
                if (looked) {
                    EXPECT_FALSE(batch.HasLine("nope"));
                }
                for (const char* name : c.queued) ASSERT_TRUE(batch.Queue(name, 9, when, "1", 9, 1));
                for (const char* name : c.dropped) batch.Drop(name);
                ASSERT_TRUE(batch.Flush());
                EXPECT_TRUE(
                    SameLines(header + before + c.written, TempDir::read(m_dir.file(".MyMOXServerInfo"))));
            }
        }
    }
}

// A rewrite by the batch keeps lines that end with a CR alone (an old Mac
// file) lines: the lines it writes end with a line feed, which would join
// every such line before it, the header's too, into one. And a line whose
// name is not UTF-8 is named by its bytes as they stand however the file is
// rewritten (as the walk's reader names it): a queued line of those bytes
// replaces it, one of the same name in UTF-8 (another file) goes beside it.
TEST_F(LocalFilesTest, BatchRewritesOfOldMacAndLatin1Lines) {
    const std::string crHeader = "MOXBranch=B\rMOXRepository=R\rMOXMainlineUUID=M\rMOXBranchRepositoryID=5\r";
    const std::string lfHeader = "MOXBranch=B\nMOXRepository=R\nMOXMainlineUUID=M\nMOXBranchRepositoryID=5\n";
    struct Case {
        const char* name;
        std::string header, lines;
        std::vector<const char*> queued, dropped, unsettledAndRestored;
        const char* records;  // name=checksum, in order, after the filler's
    };
    const Case cases[] = {
        {"CR alone: a new name between",
         crHeader,
         "a;1;1;1;|1|1\rc;2;1;1;|2|1\r",
         {"b"},
         {},
         {},
         "a=1 b=9 c=2"},
        {"CR alone: a name replaced", crHeader, "a;1;1;1;|1|1\rc;2;1;1;|2|1\r", {"c"}, {}, {}, "a=1 c=9"},
        {"CR alone: a line dropped", crHeader, "a;1;1;1;|1|1\rc;2;1;1;|2|1\r", {}, {"a"}, {}, "c=2"},
        {"CR alone, the last line unended: a name of two lines unsettled and restored",
         crHeader,
         "c;2;1;1;|2|1\re;4;1;1;|4|1\rc;5;1;1;|5|1",
         {"d"},
         {},
         {"c"},
         "c=2 c=5 d=9 e=4"},
        {"a Latin-1 name replaced by its queued line",
         lfHeader,
         "a;1;1;1;|1|1\npl\xE9.c;2;1;1;|2|1\nz;3;1;1;|3|1\n",
         {"pl\xE9.c"},
         {},
         {},
         "a=1 pl\xE9.c=9 z=3"},
        {"the same name in UTF-8 beside a Latin-1 one",
         lfHeader,
         "a;1;1;1;|1|1\npl\xE9.c;2;1;1;|2|1\nz;3;1;1;|3|1\n",
         {"pl\xC3\xA9.c"},
         {},
         {},
         "a=1 pl\xC3\xA9.c=9 pl\xE9.c=2 z=3"},
    };
    CVRDateTime when;
    when.SetDateTimeFromSeconds(1);
    for (const Case& c : cases) {
        for (const bool large : {false, true}) {
            for (const bool looked : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (large ? ", large" : "") +
                             (looked ? ", looked at first" : ""));
                // Lines of names before every other name, ended as the
                // file's are, enough for a file too large to be held whole.
                const char end = c.header.back();
                std::string filler, fillerRecords;
                for (int i = 0; large && filler.size() <= CMOXHiddenFileBatch::kHeldWholeBytes; ++i) {
                    const std::string name = "0" + std::to_string(100000 + i);
                    filler += name + ";7;1;1;|7|1" + end;
                    fillerRecords += name + "=7 ";
                }
                m_dir.write(".MyMOXServerInfo", c.header + filler + c.lines);
                CMOXHiddenFileBatch batch(Z(m_dir.path()));
                if (looked) {
                    EXPECT_FALSE(batch.HasLine("nope"));
                }
                for (const char* name : c.unsettledAndRestored) batch.Unsettle(name);
                for (const char* name : c.queued) {
                    // The name's bytes as they stand, as a listing gives them.
                    CZQString bytes;
                    ZQSetBytes(bytes, name, std::strlen(name));
                    ASSERT_TRUE(batch.Queue(bytes, 9, when, "1", 9, 1));
                }
                for (const char* name : c.dropped) batch.Drop(name);
                for (const char* name : c.unsettledAndRestored) batch.Restore(name);
                ASSERT_TRUE(batch.Flush());
                // Read again as the next run reads it.
                CMOXCachedClientHiddenFile again(Z(m_dir.path()), false, 0);
                CZQString branch, repository, mainline;
                uint32_t id = 0;
                EXPECT_TRUE(again.GetMOXBranchAndRepositoryAndIDs(branch, repository, mainline, id));
                EXPECT_EQ("B", std::string(branch.GetSafeStringPtr(), branch.GetLength()));
                EXPECT_EQ("R", std::string(repository.GetSafeStringPtr(), repository.GetLength()));
                EXPECT_EQ(5u, id);
                std::string records;
                for (uint32_t i = 1; i <= again.GetRecordCount(); ++i) {
                    const auto* r = again.GetRecordAt(i);
                    records += r->m_fileName.Bytes() + "=" + std::to_string(r->m_checksum) + " ";
                }
                EXPECT_TRUE(fillerRecords + c.records + " " == records)
                    << records.substr(std::min(records.size(), fillerRecords.size()));
            }
        }
    }
}

TEST_F(LocalFilesTest, DifferencesFromAKnownLstatLookNoFurther) {
    Record("a.txt", "same\n", "3");
    const CZQString a = Z(m_dir.file("a.txt"));
    struct stat st;
    ASSERT_EQ(0, ::lstat(m_dir.file("a.txt").c_str(), &st));
    CMOXLocalFiles local;
    CZQString v;
    EXPECT_EQ(kLocalCurrent, local.GetFileDifferences(0, a, "3", v, nullptr, nullptr, &st));
    // The given time is the one compared, whatever the file holds now.
    struct stat later = st;
    later.st_mtime += 100;
    EXPECT_EQ(kLocalModifiedByTime, local.GetFileDifferences(0, a, "3", v, nullptr, nullptr, &later));
    struct stat none;
    std::memset(&none, 0, sizeof none);
    EXPECT_EQ(kLocalMissing, local.GetFileDifferences(0, a, "3", v, nullptr, nullptr, &none));
    // The joined path comes with its lstat, all zero when nothing is there.
    CZQString out;
    struct stat got;
    ASSERT_TRUE(CMOXLocalFiles::JoinInsideWithoutLinks(Z(m_dir.path()), "a.txt", out, true, &got));
    EXPECT_EQ(st.st_ino, got.st_ino);
    ASSERT_TRUE(CMOXLocalFiles::JoinInsideWithoutLinks(Z(m_dir.path()), "no/such.txt", out, true, &got));
    EXPECT_EQ(0u, got.st_mode);
}

// Whether the metadata file records an archive id under a name other than
// the one asked about (a rename on the server to follow), in a folder and
// then in the next one the cache switches to, whose lines differ.
TEST_F(LocalFilesTest, AnArchiveIdUnderAnotherNameFolderByFolder) {
    const std::string header = "MOXBranch=Main\nMOXRepository=Main\nMOXMainlineUUID=MID\nMOXBranchRepositoryID=5\n";
    tmoxtest::TempDir next;
    m_dir.write(".MyMOXServerInfo", header +
                                        "a.c;1;1;1;|1|1\nb.c;1;1;1;|2|1\nb.c;1;1;1;|2|2\nc.c;1;1;1;|3|1\n"
                                        "d.c;1;1;1;|3|1\ne.c;1;1;1;|4|1\nold.c;1;1;1;|5|1\n");
    next.write(".MyMOXServerInfo", header + "a.c;1;1;1;|3|1\nc.c;1;1;1;|3|1\nz.c;1;1;1;|1|1\n");
    const struct {
        bool nextFolder;
        uint32_t archiveId;
        const char* name;
        bool another;
    } rows[] = {
        {false, 1, "a.c", false},         // its own line alone
        {false, 1, "z.c", true},          // not recorded itself; the id under a.c
        {false, 2, "b.c", false},         // two lines of the same name
        {false, 3, "c.c", true},          // the id under c.c and d.c
        {false, 3, "d.c", true},
        {false, 4, "a.c", true},          // a.c recorded with another id
        {false, 6, "a.c", false},         // an id nobody has
        {false, 0xFFFFFFFFu, "a.c", false},
        {false, 5, "new.c", true},
        {true, 1, "a.c", true},           // the next folder: its own lines only
        {true, 3, "a.c", true},
        {true, 1, "z.c", false},
        {true, 5, "new.c", false},
    };
    CMOXLocalFiles local;
    bool inNext = false;
    local.SwitchCache(Z(m_dir.path()));
    for (const auto& r : rows) {
        if (r.nextFolder && !inNext) {
            local.SwitchCache(Z(next.path()));
            inNext = true;
        }
        EXPECT_EQ(local.RecordsUnderAnotherName(r.archiveId, Z(r.name)), r.another)
            << (r.nextFolder ? "next " : "") << r.archiveId << " " << r.name;
        // The same asked with the name's record, as a walk asks.
        EXPECT_EQ(local.RecordsUnderAnotherName(r.archiveId, Z(r.name), local.RecordOf(Z(r.name))), r.another)
            << (r.nextFolder ? "next " : "") << r.archiveId << " " << r.name;
    }
}

namespace {

// Whether a file's lines may record a time: the update keeps a file's old
// line while placing it only when they do not.
TEST_F(LocalFilesTest, BatchTellsWhetherAFilesLinesRecordATime) {
    const std::string header = "MOXBranch=Main\nMOXRepository=Main\nMOXMainlineUUID=MID\nMOXBranchRepositoryID=5\n";
    struct Row {
        const char* what;
        const char* lines;
        int64_t seconds;
        bool records;
    } rows[] = {
        {"its line's time", "a.c;1;1;500;|7|8\n", 500, true},
        {"a second later", "a.c;1;1;500;|7|8\n", 501, false},
        {"a second earlier", "a.c;1;1;500;|7|8\n", 499, false},
        {"another file's line", "b.c;1;1;500;|7|8\n", 500, false},
        {"either of two lines", "a.c;1;1;400;|7|8\nb.c;2;1;450;|7|8\na.c;1;2;500;|7|8\n", 500, true},
        {"neither of two lines", "a.c;1;1;400;|7|8\na.c;1;2;500;|7|8\n", 450, false},
        {"a time that cannot be read", "a.c;1;1;;|7|8\n", 500, true},
        {"an old-form line", "a.c;1;1;500;\n", 500, true},
        {"an old-form line, another time", "a.c;1;1;500;\n", 600, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_dir.write(".MyMOXServerInfo", header + row.lines);
        CMOXHiddenFileBatch batch(Z(m_dir.path()));
        EXPECT_EQ(row.records, batch.MayRecordTime(Z(m_dir.file("a.c")), row.seconds));
    }
}

}  // namespace

namespace {
std::string MetadataPath(const tmoxtest::TempDir& dir) {
    return std::string(CMOXClientHiddenFile(Z(dir.path())).GetHiddenFilename().GetSafeStringPtr());
}
}  // namespace

// A batch started from the bytes a folder's cache read rewrites the file
// from them only while it is the file they came from: whatever another
// writer did between the cache's read and the batch's first look (a line
// renamed into place anew, an edit in place longer or of the same length,
// the file made read-only) is seen by HasLine and kept by the flush, and
// the file keeps its mode.
TEST_F(LocalFilesTest, BatchStartedFromACacheKeepsWhatChangedSinceTheCacheRead) {
    enum Change { kNone, kRenamedAnew, kEditedLonger, kEditedSameLength, kMadeReadOnly };
    for (const Change change : {kNone, kRenamedAnew, kEditedLonger, kEditedSameLength, kMadeReadOnly}) {
        SCOPED_TRACE(static_cast<int>(change));
        Record("a.txt", "1", "1");
        Record("b.txt", "2", "1");
        const std::string path = MetadataPath(m_dir);
        CMOXLocalFiles local;
        local.SwitchCache(Z(m_dir.path()));
        local.KeepReadBytesFor(Z(m_dir.path()));
        CVRDateTime when;
        when.SetDateTimeFromSeconds(6000);
        // The other writer's line: d.txt's added anew, or b.txt's renamed
        // in place to d.txt (the same length) or to dd.txt.
        const char* other = nullptr;
        const std::string before = tmoxtest::TempDir::read(path);
        switch (change) {
        case kNone:
        case kMadeReadOnly:
            if (change == kMadeReadOnly) {
                ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
            }
            break;
        case kRenamedAnew: {
            other = "d.txt";
            CMOXClientHiddenFile writer(Z(m_dir.path()));
            const CZQString v("9");
            const uint32_t id1 = 7, id2 = 8;
            ASSERT_TRUE(writer.UpdateServerFileInfo(other, 1, when, &v, nullptr, &id1, &id2));
            break;
        }
        case kEditedLonger:
        case kEditedSameLength: {
            other = change == kEditedLonger ? "dd.txt" : "d.txt";
            std::string edited = before;
            const size_t b = edited.find("b.txt;");
            ASSERT_NE(std::string::npos, b);
            edited.replace(b, 5, other);
            const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(static_cast<ssize_t>(edited.size()), ::write(fd, edited.data(), edited.size()));
            ::close(fd);
            // A later time than the read's, whatever the clock's step.
            struct stat st;
            ASSERT_EQ(0, ::stat(path.c_str(), &st));
            const struct timespec t[2] = {{st.st_mtime + 5, 0}, {st.st_mtime + 5, 0}};
            ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), t, 0));
            break;
        }
        }
        const std::string onDisk = tmoxtest::TempDir::read(path);
        struct stat st;
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        const mode_t mode = st.st_mode & 07777;
        CMOXHiddenFileBatch batch(Z(m_dir.path()));
        batch.StartFrom(local);
        const bool renamed = change == kEditedLonger || change == kEditedSameLength;
        EXPECT_EQ(!renamed, batch.HasLine(Z(m_dir.file("b.txt"))));
        if (other) {
            EXPECT_TRUE(batch.HasLine(other));
        }
        batch.Drop("a.txt");
        ASSERT_TRUE(batch.Queue("c.txt", 5, when, "1", 3, 4));
        ASSERT_TRUE(batch.Flush());
        // The file as it stood, a.txt's line dropped and c.txt's added
        // before the first line of a greater name.
        std::string expected = onDisk;
        const size_t a = expected.find("a.txt;");
        ASSERT_NE(std::string::npos, a);
        expected.erase(a, expected.find('\n', a) + 1 - a);
        size_t at = expected.find("MOXBranchRepositoryID=");
        at = expected.find('\n', at) + 1;
        while (at < expected.size() && expected.compare(at, expected.find(';', at) - at, "c.txt") < 0)
            at = expected.find('\n', at) + 1;
        expected.insert(at, "c.txt;5;1;6000;|3|4\n");
        EXPECT_EQ(expected, tmoxtest::TempDir::read(path));
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        EXPECT_EQ(mode, st.st_mode & 07777);
        EXPECT_EQ(change == kMadeReadOnly, (st.st_mode & 0200) == 0);
        // The cache's bytes went to the batch, once.
        std::string taken;
        struct stat status;
        EXPECT_FALSE(local.TakeReadBytesOf(Z(m_dir.path()), taken, status));
        EXPECT_FALSE(local.Cache()->HasReadBytes());
        ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
        ASSERT_EQ(0, ::unlink(path.c_str()));
        CMOXClientHiddenFile meta(Z(m_dir.path()));
        ASSERT_TRUE(meta.CreateHiddenFile("Main", "Main", "MID", 5));
    }
}

// A flush of lines the batch indexed when it looked at them writes the
// same bytes as one that splits the file afresh, whatever the lines' form.
TEST_F(LocalFilesTest, BatchFlushOfIndexedLinesWritesWhatAFreshSplitWrites) {
    const std::string path = MetadataPath(m_dir);
    const std::string made = tmoxtest::TempDir::read(path);
    size_t cut = 0;
    for (int i = 0; i < 4; ++i) cut = made.find('\n', cut) + 1;
    const std::string header = made.substr(0, cut);
    const std::string oldHeader = made.substr(0, made.find('\n', made.find('\n') + 1) + 1);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"common", header + "a.txt;1;1;100;|1|2\nn1;2;1;100;|3|4\nz.txt;3;1;100;|5|6\n"},
        {"crlf", header + "a.txt;1;1;100;|1|2\r\nn1;2;1;100;|3|4\r\nz.txt;3;1;100;|5|6\r\n"},
        {"odd lines", header + "junk\n\xc3\xa9.txt;1;1;100;|1|2\nn1;2;1;100;|3|4\n\xe9t\xe9;4;1;100;|7|8\nlast;5;1;100"},
        {"names with ;", header + "we;ird;1;1;100;|1|2\nn1;2;1;100;|3|4\nn1;9;2;100;|3|4\n"},
        {"old form", oldHeader + "a.txt;1;1;100\nn1;2;1;100\n"},
        {"header only", header},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVRDateTime when;
        when.SetDateTimeFromSeconds(7000);
        std::string written[2];
        for (int indexed = 0; indexed < 2; ++indexed) {
            ASSERT_EQ(0, ::unlink(path.c_str()));
            m_dir.write(path.substr(m_dir.path().size() + 1), c.bytes);
            CMOXLocalFiles local;
            local.SwitchCache(Z(m_dir.path()));
            local.KeepReadBytesFor(Z(m_dir.path()));
            CMOXHiddenFileBatch batch(Z(m_dir.path()));
            if (indexed) {
                batch.StartFrom(local);
                batch.HasLine("a.txt");
            }
            batch.Drop("n1");
            ASSERT_TRUE(batch.Queue("z.txt", 9, when, "2", 5, 6));
            ASSERT_TRUE(batch.Queue("new", 8, when, "1", 9, 9));
            ASSERT_TRUE(batch.Flush());
            written[indexed] = tmoxtest::TempDir::read(path);
        }
        EXPECT_EQ(written[0], written[1]);
        EXPECT_EQ(std::string::npos, written[1].find("\nn1;"));
        EXPECT_NE(std::string::npos, written[1].find("new;8;1;7000;|9|9\n"));
    }
}

// A batch given the folder's open descriptor rewrites the metadata file in
// that folder, also after the folder was moved aside and a link to another
// folder took its name: the other folder gets nothing, the file keeps its
// mode (writable or not, whatever the umask takes of a new file's) and a
// line another writer recorded since the batch looked (the user's edit), and
// no temporary or journal stays behind.
TEST_F(LocalFilesTest, BatchThroughTheFoldersDescriptorWritesIntoTheFolderItOpened) {
    struct Case {
        mode_t mode;
        bool editedSince;
        bool replacedByLink;
        mode_t umask;
    };
    for (const Case& c : {Case{0644, false, false, 022}, Case{0444, true, false, 022}, Case{0644, true, true, 022},
                          Case{0444, false, true, 022}, Case{0644, false, false, 077}, Case{0444, true, true, 0377}}) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.editedSince ? " edited" : "") + (c.replacedByLink ? " link" : "") +
                     " umask " + std::to_string(c.umask));
        tmoxtest::TempDir root, outside;
        const std::string folder = root.file("f"), moved = root.file("f.moved");
        ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
        CMOXClientHiddenFile made(Z(folder));
        ASSERT_TRUE(made.CreateHiddenFile("Main", "Main", "MID", 5));
        const std::string metaName = CMOXClientHiddenFile::kHiddenFileName;
        ASSERT_EQ(0, ::chmod((folder + "/" + metaName).c_str(), c.mode));
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        CVRDateTime when;
        when.SetDateTimeFromSeconds(7000);
        {
            CMOXHiddenFileBatch batch(Z(folder));
            batch.UseFolderDescriptor(nullptr, fd);
            batch.SetNewFileMode(static_cast<int>(0666 & ~c.umask));
            EXPECT_FALSE(batch.HasLine(Z(folder + "/a.txt")));
            const std::string at = c.replacedByLink ? moved : folder;
            if (c.replacedByLink) {
                ASSERT_EQ(0, ::rename(folder.c_str(), moved.c_str()));
                ASSERT_EQ(0, ::symlink(outside.path().c_str(), folder.c_str()));
            }
            if (c.editedSince) {
                ::chmod((at + "/" + metaName).c_str(), 0644);
                CMOXClientHiddenFile writer(Z(at));
                const CZQString version("9");
                const uint32_t id1 = 7, id2 = 8;
                ASSERT_TRUE(writer.UpdateServerFileInfo("mine.txt", 1, when, &version, nullptr, &id1, &id2));
                ::chmod((at + "/" + metaName).c_str(), c.mode);
            }
            const mode_t saved = ::umask(c.umask);
            ASSERT_TRUE(batch.Queue("a.txt", 5, when, "1", 3, 4));
            const bool first = batch.Flush();
            ASSERT_TRUE(batch.Queue("b.txt", 6, when, "1", 3, 4));
            const bool second = batch.Flush();
            ::umask(saved);
            ASSERT_TRUE(first && second);
        }
        const std::string at = c.replacedByLink ? moved : folder;
        EXPECT_EQ((std::vector<std::string>{metaName}), tmoxtest::Names(at)) << "no temporary, no journal";
        if (c.replacedByLink) {
            EXPECT_TRUE(tmoxtest::Names(outside.path()).empty());
        }
        struct stat st;
        ASSERT_EQ(0, ::stat((at + "/" + metaName).c_str(), &st));
        EXPECT_EQ(c.mode, st.st_mode & 07777);
        CMOXClientHiddenFile meta(Z(at));
        uint64_t crc = 0;
        CZQString got;
        EXPECT_TRUE(meta.GetMOXFileInfo("a.txt", crc, nullptr, &got));
        EXPECT_TRUE(meta.GetMOXFileInfo("b.txt", crc, nullptr, &got));
        EXPECT_EQ(c.editedSince, meta.GetMOXFileInfo("mine.txt", crc, nullptr, &got));
        ::close(fd);
    }
}
