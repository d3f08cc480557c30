/*
 * Runs CMOXHiddenFileRecorder on a .MyMOXServerInfo file in a temporary folder and compares both
 * the raw bytes and what the plain reader finds afterwards. Recording a name overwrites its
 * earlier lines with spaces and appends a new line; Compact later drops the blanked ones. The
 * fixture puts kHeader in front of the lines a test supplies, and Lookup makes a new reader per
 * call so that it sees the file as it is on disk.
 */
#include "records/CMOXHiddenFileRecorder.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/datetime/CVRDateTime.h"
#include "support/TestSupport.h"

namespace {

CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

const char kHeader[] = "MOXBranch=Main\nMOXRepository=Main\nMOXMainlineUUID=MID\nMOXBranchRepositoryID=5\n";

class RecorderTest : public ::testing::Test {
protected:
    std::string Meta() const { return tmoxtest::TempDir::read(m_dir.file(".MyMOXServerInfo")); }
    void WriteMeta(const std::string& lines) { m_dir.write(".MyMOXServerInfo", kHeader + lines); }
    // The time and the last two numbers are fixed, so a recorded line ends in 100;|7|8 and differs
    // just in name, checksum and version.
    bool Record(CMOXHiddenFileRecorder& r, const char* name, uint64_t crc, const char* version) {
        CVRDateTime when;
        when.SetDateTimeFromSeconds(100);
        return r.Record(Z(name), crc, when, Z(version), 7, 8);
    }
    // The checksum and version the plain reader finds for a name.
    std::string Lookup(const char* name) {
        CMOXClientHiddenFile reader(Z(m_dir.path()));
        uint64_t crc = 0;
        CZQString version;
        if (!reader.GetMOXFileInfo(Z(name), crc, nullptr, &version)) return "none";
        return std::to_string(crc) + "/" + version.GetSafeStringPtr();
    }
    tmoxtest::TempDir m_dir;
};

TEST_F(RecorderTest, EachRecordBlanksTheOldLinesInPlaceAndAppendsOne) {
    WriteMeta("a.c;1;1;50;|7|8\nb.c;2;1;50;|7|8\na.c;9;0;50;|7|8\n");
    CMOXHiddenFileRecorder r(Z(m_dir.path()));
    ASSERT_TRUE(Record(r, "a.c", 11, "2"));
    // Both earlier lines of a.c are spaces of the same length; readers skip them.
    EXPECT_EQ(std::string(kHeader) + std::string(15, ' ') + "\nb.c;2;1;50;|7|8\n" + std::string(15, ' ') +
                  "\na.c;11;2;100;|7|8\n",
              Meta());
    EXPECT_EQ("11/2", Lookup("a.c"));
    EXPECT_EQ("2/1", Lookup("b.c"));
    ASSERT_TRUE(Record(r, "a.c", 12, "3"));
    ASSERT_TRUE(r.Forget(Z("b.c")));
    EXPECT_EQ("12/3", Lookup("a.c"));
    EXPECT_EQ("none", Lookup("b.c"));
    // Two old lines of a.c, then the line with checksum 11, then b.c: four blanked lines in all.
    EXPECT_EQ(4u, r.Blanked());
    ASSERT_TRUE(r.Compact());
    EXPECT_EQ(std::string(kHeader) + "a.c;12;3;100;|7|8\n", Meta());
    // A second Compact finds nothing blanked and still reports success.
    EXPECT_TRUE(r.Compact());
}

TEST_F(RecorderTest, AnotherWriterBetweenRecordsIsNoticed) {
    WriteMeta("a.c;1;1;50;|7|8\n");
    CMOXHiddenFileRecorder r(Z(m_dir.path()));
    ASSERT_TRUE(Record(r, "a.c", 2, "2"));
    // A whole-file rewrite moves lines: offsets known before are stale.
    CMOXClientHiddenFile other(Z(m_dir.path()));
    ASSERT_TRUE(other.RemoveFile(Z("a.c")));
    WriteMeta("zz.c;5;1;50;|7|8\na.c;3;3;50;|7|8\n");
    ASSERT_TRUE(Record(r, "zz.c", 6, "2"));
    // The rewrite put zz.c ahead of a.c. That a.c keeps 3/3 shows that no outdated offset was used
    // to blank a line.
    EXPECT_EQ("3/3", Lookup("a.c"));
    EXPECT_EQ("6/2", Lookup("zz.c"));
}

TEST_F(RecorderTest, AFullDiskLeavesNoPartOfALine) {
    struct Row {
        const char* existing;  // lines before the record
        bool lastLineEnded;
    } rows[] = {{"a.c;1;1;50;|7|8\n", true}, {"a.c;1;1;50;|7|8\nb.c;2;1;50;|7|8", false}};
    for (const Row& row : rows) {
        WriteMeta(row.existing);
        const std::string before = Meta();
        CMOXHiddenFileRecorder r(Z(m_dir.path()));
        {
            // The limit is reached part way through the new line.
            tmoxtest::FileSizeLimit limit(before.size() + 8);
            // The new line a.c;11;2;100;|7|8 needs 18 bytes with its newline and just 8 are free,
            // so the append fails part way.
            EXPECT_FALSE(Record(r, "a.c", 11, "2"));
        }
        const std::string after = Meta();
        // The part that was written is cut off again. Blanking does not change the length, so the
        // size is the same as before.
        EXPECT_EQ(before.size(), after.size());
        EXPECT_EQ("none", Lookup("a.c")) << "a crash-safe state: no line rather than a wrong one";
        if (!row.lastLineEnded) {
            // b.c had no newline at its end, so neither the failed append nor its undoing may
            // damage that line.
            EXPECT_EQ("2/1", Lookup("b.c"));
        }
        // With room again the line goes in whole.
        ASSERT_TRUE(Record(r, "a.c", 11, "2"));
        EXPECT_EQ("11/2", Lookup("a.c"));
        if (!row.lastLineEnded) {
            EXPECT_EQ("2/1", Lookup("b.c"));
        }
    }
}

TEST_F(RecorderTest, OldHeaderMissingFileAndUnstorableValues) {
    m_dir.write(".MyMOXServerInfo", "MOXBranch=Main\nMOXRepository=Main\na.c;1;1;50;\n");
    CMOXHiddenFileRecorder r(Z(m_dir.path()));
    ASSERT_TRUE(Record(r, "a.c", 4, "2"));
    ASSERT_TRUE(r.Compact());
    EXPECT_EQ("MOXBranch=Main\nMOXRepository=Main\na.c;4;2;100;|7|8\n", Meta());
    EXPECT_FALSE(Record(r, "bad\x01name", 1, "1"));
    // A semicolon separates the fields of a line, so a version holding one could not be read back.
    EXPECT_FALSE(Record(r, "b.c", 1, "1;2"));
    tmoxtest::TempDir empty;
    CMOXHiddenFileRecorder none(Z(empty.path()));
    // Without an info file there is nowhere to record, but forgetting and compacting have nothing
    // to do and succeed.
    EXPECT_FALSE(Record(none, "a.c", 1, "1"));
    EXPECT_TRUE(none.Forget(Z("a.c")));
    EXPECT_TRUE(none.Compact());
}

}  // namespace
