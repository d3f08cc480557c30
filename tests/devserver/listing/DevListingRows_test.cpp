// The devserver's listing writer against the records' own wire form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devserver/DevListingRows.h"
#include "devserver/DevText.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "records/CMOXFileListObj.h"

namespace {

// The reply of one listing: its mainline id and time after the rows.
void Shape(CMOXRequestGetFileListResp& reply, CMOXFileList* rows) {
    // Both replies that a test compares go through here and get the same id and time, so a
    // difference in their bytes can come only from the rows. The list is passed as a raw pointer,
    // and callers let go of theirs.
    reply.SetFileList(rows);
    reply.m_resultText = DevStr("MID-1");
    reply.m_listTimestamp = DevTimeOf(1700000123);
}

struct Row {
    const char* what;
    uint32_t flags;
    std::string repo, name;
    uint32_t archiveId;
    int16_t type;
    int64_t size;
    int64_t modified;
    std::string version;
    int64_t checkin;
    std::string historic;  // empty: none
};

// The rows are static because Listed hands out pointers to their strings; they stay in place for
// the whole run.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows{
        {"plain", 0, "Main/d", "f.txt", 101, 2, 1234, 1700000001, "1", 1700000001, ""},
        {"same times and version as the row before", 0, "Main/d", "g.txt", 102, 2, 0, 1700000001, "1", 1700000001, ""},
        {"modified apart from the check-in", CMOXFileListObj::kFlagShared, "Main/d", "h.bin", 103, 1, 5, 999, "1.10",
         1700000500, ""},
        {"past 4 GiB, removed and a share's base", CMOXFileListObj::kFlagRemoved | CMOXFileListObj::kFlagShareBase,
         "Main/d", "big.iso", 104, 1, 5000000000LL, 0, "7", 0, ""},
        {"historic name", CMOXFileListObj::kFlagHistoricName, "Main/d", "new.txt", 105, 2, 9, 1700000002, "2",
         1700000003, "old.txt"},
        {"UTF-8 name", 0, "Main/d\xc3\xa9", "caf\xc3\xa9.txt", 106, 2, 3, 1700000004, "1", 1700000004, ""},
        {"byte that is not UTF-8", 0, "Main/d", "x\xff.txt", 107, 2, 3, 1700000004, "1", 1700000004, "y\xfe"},
        {"NUL inside the name", 0, "Main/d", std::string("a\0b", 3), 108, 2, 3, 1700000004, "1", 1700000004, ""},
        {"empty version and negative type", 0, "Main", "t", 109, -1, 0, 1, "", 1, ""},
    };
    return rows;
}

// The strings are borrowed, not copied, so r must outlive the result. The ids are derived from the
// row: archive 101 gives record 101 and version record 1101, which keeps the two kinds of id apart
// in the output.
DevListedFile Listed(const Row& r, uint32_t state) {
    DevListedFile f;
    f.flags = r.flags;
    f.repositoryPath = &r.repo;
    f.name = &r.name;
    f.archiveId = r.archiveId;
    f.type = r.type;
    f.size = r.size;
    f.modified = r.modified;
    f.version = &r.version;
    f.checkin = r.checkin;
    // A null pointer, not an empty string, says that there is no historic name.
    f.historicName = r.historic.empty() ? nullptr : &r.historic;
    f.stateId = state;
    f.parentId = 77;
    f.recordId = r.archiveId;
    f.versionRecordId = r.archiveId + 1000;
    return f;
}

// nameAt is the offset of the last part of the path: in "Main/d" it is 5, where "d" starts, and
// for the top repository it is 0.
struct RepositoryRow {
    const char* what;
    std::string path;
    size_t nameAt;
    std::string folder;
    bool hasParent;
    uint32_t flags;
};

const std::vector<RepositoryRow>& RepositoryRows() {
    static const std::vector<RepositoryRow> rows{
        {"top, no working directory", "Main", 0, "", false, CMOXFileListObj::kFlagHasSubRepositories},
        {"with a working directory and a parent", "Main/d", 5, "/work/d", true, 0},
        {"UTF-8 path and folder", "Main/d\xc3\xa9", 5, "/w/\xc3\xa9", true, 0},
    };
    return rows;
}

// The parent id is filled in even when hasParent is false, so the top repository also checks that
// both ways of writing treat an unused id alike. The strings are borrowed from r, as in Listed.
DevListedRepository ListedRepository(const RepositoryRow& r) {
    DevListedRepository row;
    row.flags = CMOXFileListObj::kFlagRepository | r.flags;
    row.path = &r.path;
    row.nameAt = r.nameAt;
    row.folder = &r.folder;
    row.stateId = 4;
    row.hasParent = r.hasParent;
    row.parentId = 76;
    row.recordId = 77;
    return row;
}

// A checked-out file: a row the writer takes as a record.
std::unique_ptr<CMOXFileListObj> CheckedOutRecord(const Row& r) {
    std::unique_ptr<CMOXFileListObj> row(new CMOXFileListObj());
    DevFillRecord(Listed(r, 3), *row);
    // The flags are added to those of the plain row, so the record differs from it only by its
    // state and the check-out.
    row->m_flags |= CMOXFileListObj::kFlagCheckedOut | CMOXFileListObj::kFlagExclusiveCheckout;
    row->m_checkedOutBy = DevStr("ann");
    row->m_checkoutLocation = DevStr("/elsewhere");
    row->m_checkedOutVersion = DevStr("1");
    row->m_checkoutComputer = DevStr("box");
    row->m_checkoutDate.SetDateTimeFromSeconds(1700000999);
    row->SetCheckoutWorkDir(DevStr("/elsewhere"));
    return row;
}

// The parameter is true for UTF-8 and false for the local 8-bit encoding.
class DevListingWriterTest : public ::testing::TestWithParam<bool> {};

// Every kind of repository row and plain file row, one listing after the
// other in one writer (so the kept times are used and let go), both text
// encodings.
TEST_P(DevListingWriterTest, WritesTheBytesTheRecordsWrite) {
    const bool utf8 = GetParam();
    // The writer lives outside the loop, so the second round also shows that nothing of the first
    // listing is left in it.
    DevListingWriter writer(utf8);
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<CMOXFileList> records(new CMOXFileList());
        for (const RepositoryRow& r : RepositoryRows()) {
            auto* record = new CMOXFileListObj();
            DevFillRecord(ListedRepository(r), *record);
            records->AddMOXFileListObjToList(record, false, false);
            writer.Repository(ListedRepository(r));
        }
        uint32_t state = 1;
        for (const Row& r : Rows()) {
            SCOPED_TRACE(r.what);
            auto* record = new CMOXFileListObj();
            // The same input takes two roads: DevFillRecord turns it into a record for the
            // reference list, and the writer gets it directly. The order has to be the same on
            // both, since the bytes are compared as a whole.
            DevFillRecord(Listed(r, state), *record);
            records->AddMOXFileListObjToList(record, false, false);
            writer.File(Listed(r, state));
            ++state;
        }
        // Two equal records are built because the list keeps the one it is given, while the writer
        // only gets a reference to the other.
        records->AddMOXFileListObjToList(CheckedOutRecord(Rows().front()).release(), false, false);
        writer.Row(*CheckedOutRecord(Rows().front()));
        // 3 repositories, 9 files and the checked-out one make 13 rows.
        EXPECT_EQ(RepositoryRows().size() + Rows().size() + 1, writer.Count());

        // The reference carries the full list of records. The shell has an empty list, so its rows
        // can come only from the writer.
        CMOXRequestGetFileListResp reference, shell;
        Shape(reference, records.release());
        Shape(shell, new CMOXFileList());
        const std::string expected = DevDetailsAfterStatus(reference, utf8);
        const std::string written = writer.Finish(shell);
        // Equal sizes are asserted first because the mismatch search below walks the written bytes
        // for the length of the expected ones.
        ASSERT_EQ(expected.size(), written.size()) << "round " << round;
        EXPECT_TRUE(expected == written) << "round " << round << ": first difference at byte "
                                         << std::mismatch(expected.begin(), expected.end(), written.begin()).first -
                                                expected.begin();
        // Finish has to leave the writer empty, which is what lets it be used for another listing.
        EXPECT_EQ(0u, writer.Count());
    }
}

// No row is given to the writer before Finish, so whatever surrounds the rows has to come out
// right without them.
TEST_P(DevListingWriterTest, EmptyListingIsAnEmptyList) {
    const bool utf8 = GetParam();
    DevListingWriter writer(utf8);
    CMOXRequestGetFileListResp reference, shell;
    Shape(reference, new CMOXFileList());
    Shape(shell, new CMOXFileList());
    EXPECT_EQ(DevDetailsAfterStatus(reference, utf8), writer.Finish(shell));
}

// The generator names the runs UTF8 and Local8Bit, so a failure shows its encoding and not a bare
// index.
INSTANTIATE_TEST_SUITE_P(Encodings, DevListingWriterTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "UTF8" : "Local8Bit"; });

}  // namespace
