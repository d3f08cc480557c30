/*
 * Exercises three lists of menu item numbers, for branches, repositories and files, in each form
 * they take: semicolon text for settings and database, bytes in a request buffer, and copies. The
 * number 0 is a separator and stays in the lists, but is left out when items are counted. Targets
 * are often filled beforehand, because reading must replace old content, not add to it.
 */
#include "records/CMOXContextMenuItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/files/CZQRegistry.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

namespace {

// Copies the array into a vector so that whole lists can be compared at once. Array positions run
// from 1 up to and including the count.
std::vector<int32_t> Items(const LArray& list) {
    std::vector<int32_t> out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        int32_t v = 0;
        list.FetchItemAt(i, &v);
        out.push_back(v);
    }
    return out;
}

void Fill(LArray& list, std::initializer_list<int32_t> items) {
    list.Clear();
    for (int32_t v : items) list.InsertItemsAt(1, LArray::index_Last, &v);
}

using tmoxtest::Text;

}  // namespace

TEST(ContextMenuItems, SettingsTextKeepsNumbersAndSeparators) {
    struct Row {
        const char* text;
        std::vector<int32_t> items;
    };
    // A number counts only when a semicolon ends it, so "5;6;0;11" loses its 11 and "12" gives
    // nothing. Parts that are empty, not numeric, negative or start with a bar are skipped without
    // stopping the rest. "00" and "0" together yield a single 0.
    const Row rows[] = {
        {"5;6;0;11", {5, 6, 0}},
        {"5;x;0;", {5, 0}},
        {"5;6;0;|Run my tool;11;", {5, 6, 0, 11}},
        {"00;0;;104;", {0, 104}},
        {"12", {}},
        {"", {}},
        {"-3;7;", {7}},
    };
    CMOXContextMenuItems items;
    for (const Row& r : rows) {
        LArray list(4);
        // The leftover 99 must vanish in each row, including those that produce no items.
        Fill(list, {99});
        items.BuildArrayFromRegistryString(CZQString(r.text), list);
        EXPECT_EQ(Items(list), r.items) << r.text;
    }
    LArray list(4);
    Fill(list, {5, 0, 104, 11});
    // The last number gets its semicolon too; without it, reading the text back would drop that
    // item.
    EXPECT_EQ(Text(items.BuildRegistryStringFromArray(list)), "5;0;104;11;");
    CZQString db;
    CMOXContextMenuItems::BuildDbStringFromArray(list, db);
    EXPECT_EQ(Text(db), "5;0;104;11;");
    LArray back(4);
    CMOXContextMenuItems::BuildArrayFromDbString(db, back);
    EXPECT_EQ(Items(back), Items(list));

    EXPECT_EQ(CMOXContextMenuItems::GetNonSeperatorCount(nullptr), 0u);
    Fill(list, {0, 0});
    EXPECT_EQ(CMOXContextMenuItems::GetNonSeperatorCount(&list), 0u);
    Fill(list, {0, 3, 0, 104});
    EXPECT_EQ(CMOXContextMenuItems::GetNonSeperatorCount(&list), 2u);
}

TEST(ContextMenuItems, ReadsTheThreeSettingsKeys) {
    tmoxtest::TempHome home;
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    settings.SetProperty("ContextMenuDefaultItems_Branch", "1;0;2;", 0);
    settings.SetProperty("ContextMenuDefaultItems_File", "3;|Tool;4;", 0);
    CMOXContextMenuItems items;
    EXPECT_TRUE(items.GetBranchItems().GetCount() == 0);
    // No repository key was stored, so the 7 has to disappear: a missing setting empties its list,
    // and Read still returns true.
    Fill(items.GetRepositoryItems(), {7});
    EXPECT_TRUE(items.Read(settings));
    EXPECT_EQ(Items(items.GetBranchItems()), (std::vector<int32_t>{1, 0, 2}));
    EXPECT_EQ(Items(items.GetRepositoryItems()), std::vector<int32_t>{});
    EXPECT_EQ(Items(items.GetFileItems()), (std::vector<int32_t>{3, 4}));
}

TEST(ContextMenuItems, WireFormAndCopies) {
    CMOXContextMenuItems items;
    Fill(items.GetBranchItems(), {1, 0, 21});
    Fill(items.GetFileItems(), {-1, 100});
    CZQReqBuffer b;
    items.WriteMembersToReqBuffer(b);
    // Each list is a four-byte count followed by four-byte items, low byte first, in the order
    // branch, repository, file. The empty repository list still writes its zero count. Unlike the
    // text form, the bytes keep -1.
    const std::vector<uint8_t> expect = {3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 21, 0, 0, 0, 0, 0, 0, 0,
                                         2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 100, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(b.GetData() + 11, b.GetData() + b.GetLength()), expect);

    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CMOXContextMenuItems back;
    Fill(back.GetRepositoryItems(), {5});
    EXPECT_TRUE(back.ReadMembersFromReqBuffer(b));
    EXPECT_EQ(Items(back.GetBranchItems()), Items(items.GetBranchItems()));
    EXPECT_EQ(Items(back.GetRepositoryItems()), std::vector<int32_t>{});
    EXPECT_EQ(Items(back.GetFileItems()), Items(items.GetFileItems()));

    CMOXContextMenuItems copy;
    copy.CopyFrom(&items);
    // Copying from null or from itself must leave the items as they are. A copy that cleared its
    // target first would lose them in the second case.
    copy.CopyFrom(nullptr);
    copy.CopyFrom(&copy);
    EXPECT_EQ(Items(copy.GetFileItems()), Items(items.GetFileItems()));

    // A count larger than the data reads nothing and reports it.
    CZQReqBuffer bad;
    bad += 1000000u;
    bad += 4;
    bad.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_FALSE(back.ReadMembersFromReqBuffer(bad));
    // The earlier good read left three branch items here, so 0 shows that a failed read does not
    // keep old items.
    EXPECT_EQ(back.GetBranchItems().GetCount(), 0u);
}
