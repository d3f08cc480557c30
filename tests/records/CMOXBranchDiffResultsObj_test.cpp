/*
 * Builds comparison rows and checks the state bits, items and wire size they produce, then checks
 * how a list counts, matches, sorts and hands over such rows. Repo builds small repository trees
 * for the row constructor, while FileRow sets the state by hand, so list tests do not depend on
 * how a state is computed. Roots and loose rows sit in unique_ptr; children and rows given to a
 * parent or list are not deleted by the tests. List positions start at 1.
 */
#include "records/CMOXBranchDiffResultsObj.h"

#include <gtest/gtest.h>

#include <memory>

#include "records/CMOXBranchTemplate.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

namespace {

using Row = CMOXBranchDiffResultsObj;

// With a parent the new repository is attached to it and the returned pointer is just a handle, so
// callers wrap the root alone in a unique_ptr. The archive id lets two trees hold the same or
// different repositories whatever their names are.
CRepositoryObj* Repo(uint32_t id, const char* name, int32_t archiveID, CRepositoryObj* parent = nullptr) {
    auto* r = new CRepositoryObj();
    r->SetDBRecordID(id);
    r->m_name = name;
    r->m_archiveRepositoryID = archiveID;
    if (parent != nullptr) parent->AddSubRepositoryObj(r, true);
    return r;
}

// The present sides get equal ids, parent, flags and path, but separate item objects. A side
// switched off leaves that item null. The state is stored as given and may disagree with the
// items.
Row* FileRow(uint32_t id, uint32_t parentID, uint32_t state, bool side1 = true, bool side2 = true,
             uint32_t flags = 0) {
    auto* row = new Row();
    row->m_state = state;
    for (int side = 1; side <= 2; ++side) {
        if ((side == 1 && !side1) || (side == 2 && !side2)) continue;
        auto* item = new CMOXFileListObj();
        item->m_recordID = id;
        item->m_parentID = parentID;
        item->m_flags = flags;
        item->m_repositoryPath = "Main/src";
        side == 1 ? row->SetItem1(item) : row->SetItem2(item);
    }
    return row;
}

}  // namespace

// State bits are checked as sums. A row with both sides present and equal paths is 0x1; a
// different place in the tree adds 0x80, and a different name on top of that gives 0x89. In the
// last case the paths differ just in letter case, so the row stays 0x1 although the parents b and
// c have different archive ids.
TEST(CMOXBranchDiffResultsObj, RepositoryRowStates) {
    // Two trees: Main/a/b/lib and Main/a/c/lib, parents b and c from different archives.
    std::unique_ptr<CRepositoryObj> root1(Repo(1, "Main", 1)), root2(Repo(1, "Main", 1));
    CRepositoryObj* a1 = Repo(2, "a", 2, root1.get());
    CRepositoryObj* b1 = Repo(3, "b", 3, a1);
    CRepositoryObj* lib1 = Repo(4, "lib", 9, b1);
    CRepositoryObj* a2 = Repo(2, "a", 2, root2.get());
    CRepositoryObj* c2 = Repo(5, "c", 5, a2);
    CRepositoryObj* lib2 = Repo(4, "lib", 9, c2);
    CRepositoryObj* other2 = Repo(6, "other", 9, c2);

    // This template stands for the side that lacks the repository. Main/a/x is excluded by it, so
    // the absence reads as 0x101; Main/a/y lies under the included Main/a, so the absence reads as
    // missing, 0x5.
    auto onlyIn2 = std::make_unique<CMOXBranchTemplate>();
    onlyIn2->AddIncludedPath(CZQString("Main/a"), 2);
    onlyIn2->AddExcludedPath(CZQString("Main/a/x"), 7);

    struct Case {
        const CRepositoryObj* r1;
        const CRepositoryObj* r2;
        const char* p1;
        const char* p2;
        const CMOXBranchTemplate* t1;
        uint32_t state;
    } cases[] = {
        {nullptr, lib2, "Main/a/x", "Main/a/x", onlyIn2.get(), 0x101},
        {nullptr, lib2, "Main/a/y", "Main/a/y", onlyIn2.get(), 0x5},
        {lib1, nullptr, "Main/a/b/lib", "Main/a/b/lib", nullptr, 0x5},
        {lib1, lib2, "Main/a/b/lib", "Main/a/c/lib", nullptr, 0x81},
        {lib1, other2, "Main/a/b/lib", "Main/a/c/other", nullptr, 0x89},
        {lib1, lib2, "Main/a/b/lib", "main/A/B/LIB", nullptr, 0x1},
    };
    for (const Case& c : cases) {
        Row row(c.r1, c.r2, CZQString(c.p1), CZQString(c.p2), c.t1, nullptr);
        EXPECT_EQ(row.m_state, c.state) << c.p1 << " / " << c.p2;
        EXPECT_EQ(row.GetItem1() != nullptr, c.r1 != nullptr);
        EXPECT_EQ(row.GetItem2() != nullptr, c.r2 != nullptr);
    }
    // A deletion mark on side 2 adds the missing bit to the moved row: 0x81 becomes 0x85. The mark
    // is cleared afterwards so that the next check starts from 0x81 again.
    lib2->SetMarkedForDeletion(true);
    EXPECT_EQ(Row(lib1, lib2, CZQString("Main/a/b/lib"), CZQString("Main/a/c/lib"), nullptr, nullptr).m_state, 0x85u);
    lib2->SetMarkedForDeletion(false);
    // Exclusion replaces the moved state instead of adding to it: the same pair that gave 0x81 now
    // gives 0x101.
    b1->m_flags |= CRepositoryObj::kFlagExcluded;
    lib1->m_flags |= CRepositoryObj::kFlagExcluded;
    EXPECT_EQ(Row(lib1, lib2, CZQString("Main/a/b/lib"), CZQString("Main/a/c/lib"), nullptr, nullptr).m_state, 0x101u);
}

TEST(CMOXBranchDiffResultsObj, WireFormsAndFileRows) {
    Row empty;
    empty.m_state = 0x8A;
    empty.m_name1 = "n1";
    CZQReqBuffer bare;
    empty.WriteMembersToReqBuffer(bare);
    // The last two terms are the names, each with a 4-byte length: "n1" takes 4 + 2 = 6 and the
    // empty second name takes 4. With no items present the rest of the row needs 6 bytes.
    EXPECT_EQ(bare.GetDetailLength(), 4u + 1 + 1 + 6 + 4);

    // Declared before fileRow, so the repository and its file outlive the row built from them.
    std::unique_ptr<CRepositoryObj> repo(Repo(8, "src", 3));
    auto* f1 = new CRepositoryFile();
    f1->m_name = "a.c";
    f1->SetDBRecordID(40);
    repo->AddRepositoryFile(f1, true);
    Row fileRow(f1, nullptr, CZQString("Main/src"), CZQString("Main/src"), 0x4);
    EXPECT_TRUE(fileRow.m_name1 == "a.c");
    ASSERT_NE(fileRow.GetItem1(), nullptr);
    EXPECT_EQ(fileRow.GetItem1()->m_recordID, 40u);
    EXPECT_EQ(fileRow.GetItem2(), nullptr);

    std::unique_ptr<Row> copy(fileRow.Clone());
    EXPECT_EQ(copy->m_state, 0x4u);
    ASSERT_NE(copy->GetItem1(), nullptr);
    EXPECT_TRUE(copy->GetItem1()->m_name == "a.c");
    // Reading a row without items into one that has them removes them.
    copy->CopyFrom(empty);
    EXPECT_EQ(copy->GetItem1(), nullptr);
    EXPECT_EQ(copy->m_state, 0x8Au);
}

// Rows 1 to 4 are files and row 5 is a repository, which the file total leaves out. One row may
// count in several columns: 0x8A is 0x80 + 0x8 + 0x2 and adds to moved, renamed and changed, while
// 0x104 adds to excluded and missing. The columns therefore sum to 7 for 4 files.
TEST(CMOXBranchDiffResultsList, CountsMatchingAndWire) {
    CMOXBranchDiffResultsList list;
    list.AddMOXBranchDiffResultsObjToList(FileRow(1, 10, 0x0));
    list.AddMOXBranchDiffResultsObjToList(FileRow(2, 10, 0x8A));
    list.AddMOXBranchDiffResultsObjToList(FileRow(3, 10, 0x0, true, true, CMOXFileListObj::kFlagRemoved));
    list.AddMOXBranchDiffResultsObjToList(FileRow(4, 10, 0x104, false, true));
    list.AddMOXBranchDiffResultsObjToList(FileRow(5, 1, Row::kStateRepository));
    uint32_t identical, changed, missing, renamed, moved, excluded;
    EXPECT_EQ(list.GetFileCounts(false, identical, changed, missing, renamed, moved, excluded), 4u);
    EXPECT_EQ(identical, 2u);
    EXPECT_EQ(changed, 1u);
    EXPECT_EQ(renamed, 1u);
    EXPECT_EQ(moved, 1u);
    EXPECT_EQ(missing, 1u);
    EXPECT_EQ(excluded, 1u);
    // Passing true drops row 3, whose items carry the removed flag, so the total goes from 4 to 3
    // and identical from 2 to 1.
    EXPECT_EQ(list.GetFileCounts(true, identical, changed, missing, renamed, moved, excluded), 3u);
    EXPECT_EQ(identical, 1u);
    EXPECT_EQ(list.GetRepoCount(false), 1u);

    std::unique_ptr<Row> otherParent(FileRow(1, 99, 0));
    EXPECT_EQ(list.FindMatchingResultsObj(*otherParent), list.FetchMOXBranchDiffResultsObjAt(1));  // not moved: ids
    std::unique_ptr<Row> probe(FileRow(2, 99, 0));
    EXPECT_EQ(list.FindMatchingResultsObj(*probe), nullptr);  // moved: parent and path must match too
    probe.reset(FileRow(2, 10, 0));
    EXPECT_EQ(list.FindMatchingResultsObj(*probe), list.FetchMOXBranchDiffResultsObjAt(2));
    std::unique_ptr<Row> movedProbe(FileRow(4, 10, 0, false, true));
    EXPECT_EQ(list.FindMatchingResultsObj(*movedProbe), list.FetchMOXBranchDiffResultsObjAt(4));
    // Row 4 had no moved bit until now. With it set the parent counts as well, so a probe with
    // parent 11 no longer meets the stored parent 10.
    list.FetchMOXBranchDiffResultsObjAt(4)->m_state |= Row::kStateMoved;
    std::unique_ptr<Row> elsewhere(FileRow(4, 11, 0, false, true));
    EXPECT_EQ(list.FindMatchingResultsObj(*elsewhere), nullptr);
    // A row already marked as matched is passed over, so the probe that found row 2 above now
    // finds nothing.
    list.FetchMOXBranchDiffResultsObjAt(2)->m_state |= Row::kStateMatched;
    EXPECT_EQ(list.FindMatchingResultsObj(*probe), nullptr);

    std::unique_ptr<CMOXBranchDiffResultsList> copy(list.Clone());
    ASSERT_EQ(copy->GetCount(), 5u);
    EXPECT_EQ(copy->FetchMOXBranchDiffResultsObjAt(4)->GetItem1(), nullptr);
    EXPECT_EQ(copy->FetchMOXBranchDiffResultsObjAt(4)->GetItem2()->m_recordID, 4u);

    // Kept sorted: repository rows and rows by record id; lookups by key.
    copy->KeepSorted();
    // A row without item 1 sorts ahead of the rest, so the former row 4 comes first, followed by
    // the repository row and then the file rows by id.
    EXPECT_EQ(copy->FetchMOXBranchDiffResultsObjAt(1)->GetItem1(), nullptr);
    EXPECT_TRUE(copy->FetchMOXBranchDiffResultsObjAt(2)->IsRepositoryRow());
    std::unique_ptr<Row> key(FileRow(3, 10, 0));
    EXPECT_EQ(copy->FindMatchingResultsObj(*key)->GetItem1()->m_recordID, 3u);

    CMOXBranchDiffResultsList more;
    // Appending moves the rows: the source list ends up empty. A null source is refused with
    // false.
    ASSERT_TRUE(more.AppendResultsList(&list));
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(more.GetCount(), 5u);
    EXPECT_FALSE(more.AppendResultsList(nullptr));

    CMOXBranchDiffResultsList l;
    tmoxtest::ExpectHostileCountsRefused(l, [](CZQReqBuffer& b) { b += 0u; });
}

// The checks run through the keys in order of weight. A null row comes before a real one, a row
// with no items before one with just item 2, and that before a row with item 1. Then repositories
// precede files, which is why id 9 sorts before id 1, and record id and parent id decide last.
TEST(CMOXBranchDiffResultsListComparator, Order) {
    std::unique_ptr<Row> no1(FileRow(1, 1, 0, false, true)), file(FileRow(1, 1, 0)), repo(FileRow(9, 1, 1)),
        later(FileRow(2, 1, 0)), parent(FileRow(1, 2, 0)), neither(new Row());
    using C = CMOXBranchDiffResultsListComparator;
    EXPECT_EQ(C::CompareRows(no1.get(), file.get()), -1);
    EXPECT_EQ(C::CompareRows(repo.get(), file.get()), -1);
    EXPECT_EQ(C::CompareRows(file.get(), later.get()), -1);
    EXPECT_EQ(C::CompareRows(file.get(), parent.get()), -1);
    EXPECT_EQ(C::CompareRows(file.get(), file.get()), 0);
    EXPECT_EQ(C::CompareRows(file.get(), nullptr), 1);
    EXPECT_EQ(C::CompareRows(nullptr, nullptr), 0);
    EXPECT_EQ(C::CompareRows(nullptr, file.get()), -1);
    EXPECT_EQ(C::CompareRows(neither.get(), no1.get()), -1);
}
