// Legacy label records and label comparison items: their wire form, the
// name rule of the legacy list, and how comparison pages are gathered.
#include "records/CMOXLabel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "records/CMOXLabelDiffItem.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"
#include "support/WireRoundTrip.h"

namespace {

using tmoxtest::Text;

std::string U8(uint8_t v) { return std::string(1, static_cast<char>(v)); }
std::string U16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size())) + s; }
std::string Unset() { return U8(0) + std::string(8, '\0'); }

// One legacy label as the server writes it: fields 1 and 8 both carry an id.
std::string LabelBytes(uint32_t id, const std::string& name, int32_t files, uint32_t secondId) {
    return U32(id) + U8(0) + U8(0) + Str(name) + Str("ann") + Unset() + U32(static_cast<uint32_t>(files)) +
           U32(secondId) + U8(1);
}

void Hold(CZQReqBuffer& b, const std::string& bytes) {
    b.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    b.ResetCursor();
}

CMOXLabelDiffItem* Item(uint32_t id, int16_t kind) {
    auto* item = new CMOXLabelDiffItem();
    item->m_branchFileID = id;
    item->m_kind = kind;
    return item;
}

}  // namespace

TEST(LegacyLabels, WireBytesAndTheSecondIdDecides) {
    // A new label: item kind 0 and no record; the list has a kind of its own.
    EXPECT_EQ(0u, CMOXLabel().GetEntityType());
    EXPECT_EQ(0xFFFFFFFFu, CMOXLabel().GetDBRecordID());
    CMOXLabel label;
    label.SetDBRecordID(9);
    label.m_name = "Rel";
    label.m_firstAppliedBy = "ann";
    label.m_fileCount = 3;
    label.m_upgraded = true;
    CZQReqBuffer out;
    label.WriteMembersToReqBuffer(out);
    EXPECT_EQ(LabelBytes(9, "Rel", 3, 9), tmoxtest::Details(out));

    CZQReqBuffer in;
    Hold(in, LabelBytes(4, "Rel", 3, 12));
    CMOXLabel read;
    EXPECT_TRUE(read.ReadMembersFromReqBuffer(in));
    EXPECT_EQ(12u, read.GetDBRecordID());
    EXPECT_EQ("ann", Text(read.m_firstAppliedBy));
    EXPECT_TRUE(read.m_upgraded);
    std::unique_ptr<CMOXLabel> copy(read.Clone());
    EXPECT_EQ(12u, copy->GetDBRecordID());
    EXPECT_EQ(3, copy->m_fileCount);
}

TEST(LegacyLabels, ListKeepsTheFirstOfEqualNamesSortedByName) {
    CZQReqBuffer in;
    Hold(in, U32(3) + LabelBytes(1, "Alpha", 1, 1) + LabelBytes(2, "beta", 1, 2) +
                              LabelBytes(3, "ALPHA", 1, 3));
    CMOXLabelList list;
    EXPECT_TRUE(list.ReadFromReqBuffer(in));
    ASSERT_EQ(2u, list.GetCount());
    EXPECT_EQ("Alpha", Text(list.FetchMOXLabelAt(1)->m_name));
    EXPECT_EQ("beta", Text(list.FetchMOXLabelAt(2)->m_name));
    EXPECT_EQ(nullptr, list.FetchMOXLabelAt(0));
    EXPECT_EQ(nullptr, list.FetchMOXLabelAt(3));

    auto* dup = new CMOXLabel();
    dup->m_name = "BETA";
    EXPECT_FALSE(list.AddMOXLabelToList(dup, true));
    delete dup;
    EXPECT_EQ(2u, list.GetCount());

    CMOXLabelList other;
    auto* gamma = new CMOXLabel();
    gamma->m_name = "Gamma";
    other.AddMOXLabelToList(gamma, false);
    auto* alpha = new CMOXLabel();
    alpha->m_name = "alpha";
    other.AddMOXLabelToList(alpha, false);
    list.MergeFrom(other, false);
    ASSERT_EQ(3u, list.GetCount());
    EXPECT_EQ("Gamma", Text(list.FetchMOXLabelAt(3)->m_name));
}

TEST(LegacyLabels, CountsAtTheirLimits) {
    struct Row {
        const char* what;
        std::string bytes;
        bool ok;
        uint32_t count;
    } rows[] = {
        {"empty", U32(0), true, 0},
        {"absent", U32(0xFFFFFFFFu), false, 0},
        {"another negative count: none", U32(0xFFFFFFFEu), true, 0},
        {"one that fits", U32(1) + LabelBytes(1, "a", 0, 1), true, 1},
        {"one more than follows", U32(2) + LabelBytes(1, "a", 0, 1), false, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CZQReqBuffer in;
    Hold(in, r.bytes);
        CMOXLabelList list;
        EXPECT_EQ(r.ok, list.ReadFromReqBuffer(in));
        EXPECT_EQ(r.count, list.GetCount());
    }
    CZQReqBuffer none;
    CMOXLabelList::WriteToReqBuffer(nullptr, none);
    CMOXLabelListList::WriteToReqBuffer(nullptr, none);
    EXPECT_EQ(U32(0xFFFFFFFFu) + U32(0xFFFFFFFFu), tmoxtest::Details(none));

}

// A list of label lists, one per mainline: an absent inner list is an empty
// one and the lists after it are read; the count is held to the bytes that
// follow (an empty list is its four bytes).
TEST(LegacyLabels, ListsOfListsReadEveryInnerList) {
    const std::string absent = U32(0xFFFFFFFFu);
    const struct Row {
        const char* what;
        std::string bytes;
        bool ok;
        std::vector<uint32_t> counts;  // labels per inner list read
    } rows[] = {
        {"a list and an empty one", U32(2) + U32(1) + LabelBytes(1, "a", 0, 1) + U32(0), true, {1, 0}},
        {"an absent list, then a list", U32(2) + absent + U32(1) + LabelBytes(1, "a", 0, 1), true, {0, 1}},
        {"a list, then an absent one", U32(2) + U32(1) + LabelBytes(1, "a", 0, 1) + absent, true, {1, 0}},
        {"absent", absent, false, {}},
        {"another negative count: none", U32(0xFFFFFFFEu), true, {}},
        {"as many as follow", U32(3) + U32(0) + absent + U32(0), true, {0, 0, 0}},
        {"one more than follows", U32(4) + U32(0) + absent + U32(0), false, {0, 0, 0}},
        {"an inner list cut short", U32(2) + U32(2) + LabelBytes(1, "a", 0, 1) + U32(0), false, {1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CZQReqBuffer in;
        Hold(in, r.bytes);
        CMOXLabelListList lists;
        EXPECT_EQ(r.ok, lists.ReadFromReqBuffer(in));
        std::vector<uint32_t> counts;
        for (uint32_t i = 1; i <= lists.GetCount(); ++i) counts.push_back(lists.FetchMOXLabelListAt(i)->GetCount());
        EXPECT_EQ(r.counts, counts);
    }
}

TEST(LabelDifferences, WireBytesKindsAndGatheredPages) {
    CMOXLabelDiffItemList list;
    auto* item = Item(7, CMOXLabelDiffItem::kVersion);
    item->m_branch = "Main";
    item->m_filePath = "Main/a.c";
    item->m_firstVersion = "1";
    item->m_secondVersion = "2";
    item->m_fileType = 2;
    item->m_firstValue = 5;
    list.AddCMLabelDiffItemToList(item, false);
    CZQReqBuffer out;
    list.WriteToReqBuffer(out);
    const std::string bytes =
        U32(1) + U16(3) + Str("Main") + Str("Main/a.c") + Str("1") + Str("2") + U32(7) + U16(2);
    EXPECT_EQ(bytes, tmoxtest::Details(out));
    std::unique_ptr<CMOXLabelDiffItem> clone(item->Clone());
    EXPECT_EQ(0xFFFFFFFFu, clone->m_firstValue);
    EXPECT_EQ("Version", Text(clone->GetDiffText()));
    clone->m_kind = 4;
    EXPECT_EQ("Unknown", Text(clone->GetDiffText()));

    // Pages keep the server's order, the receiver's items first.
    CMOXLabelDiffItemList page1, page2;
    page1.AddCMLabelDiffItemToList(Item(9, 1), false);
    page1.AddCMLabelDiffItemToList(Item(3, 2), false);
    page2.AddCMLabelDiffItemToList(Item(0xFFFFFFFFu, 0), false);
    page2.AddCMLabelDiffItemToList(Item(1, 3), false);
    page1.StealFrom(page2, false);
    EXPECT_EQ(0u, page2.GetCount());
    ASSERT_EQ(4u, page1.GetCount());
    EXPECT_EQ(1u, page1.GetLastBranchFileIDInList());
    uint32_t missing = 0, different = 0, identical = 0;
    EXPECT_EQ(4u, page1.GetFileCounts(missing, different, identical));
    EXPECT_EQ(1u, missing);
    EXPECT_EQ(1u, different);
    EXPECT_EQ(1u, identical);
    page1.StealFrom(page2, true);
    EXPECT_EQ(1u, page1.FetchMOXLabelDiffItemAt(1)->m_branchFileID);
    EXPECT_EQ(0xFFFFFFFFu, page1.FetchMOXLabelDiffItemAt(4)->m_branchFileID);

    struct Row {
        const char* what;
        std::string bytes;
        bool ok;
        uint32_t count;
    } rows[] = {
        {"empty", U32(0), true, 0},
        {"absent", U32(0xFFFFFFFFu), false, 0},
        {"exactly one", bytes, true, 1},
        {"one more than follows", U32(2) + bytes.substr(4), false, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CZQReqBuffer in;
    Hold(in, r.bytes);
        CMOXLabelDiffItemList read;
        EXPECT_EQ(r.ok, read.ReadFromReqBuffer(in));
        EXPECT_EQ(r.count, read.GetCount());
    }
    CMOXLabelDiffItemList empty;
    EXPECT_EQ(0u, empty.GetLastBranchFileIDInList());

    // The list makes new empty items and lists of its kind.
    page1.m_alternativeOrder = true;
    std::unique_ptr<CMOXLabelDiffItem> fresh(page1.NewItemToTrack());
    EXPECT_EQ(0, fresh->m_kind);
    EXPECT_TRUE(fresh->m_branch.IsEmpty() && fresh->m_filePath.IsEmpty());
    EXPECT_TRUE(fresh->m_firstVersion.IsEmpty() && fresh->m_secondVersion.IsEmpty());
    EXPECT_EQ(0xFFFFFFFFu, fresh->m_branchFileID);
    EXPECT_EQ(0, fresh->m_fileType);
    EXPECT_EQ(0xFFFFFFFFu, fresh->m_firstValue);
    EXPECT_EQ(0xFFFFFFFFu, fresh->m_secondValue);
    std::unique_ptr<CMOXLabelDiffItemList> freshList(page1.NewItemToTrackList());
    EXPECT_EQ(0u, freshList->GetCount());
    EXPECT_FALSE(freshList->m_alternativeOrder);
}
