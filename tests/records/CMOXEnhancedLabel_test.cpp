/*
 * Checks labels, their events and their files, and the lists that hold them. Entries are built by
 * hand and put into lists, sorted or in arrival order, and then looked up, copied, moved or
 * written to a request buffer and read back. A buffer's cursor has to be reset between writing and
 * reading. Lists count positions from 1 and give null for a position or key they do not hold.
 */
#include "records/CMOXEnhancedLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

namespace {

// The label belongs to mainline 1 and branch 2 and is not hidden. The caller owns it until it is
// put into a list.
CMOXEnhancedLabel* Label(uint32_t id, const char* name) {
    return new CMOXEnhancedLabel(id, 1, 2, false, CZQString(name), CZQString("d"));
}

}  // namespace

TEST(CMOXEnhancedLabel, RoundTripAndGlobal) {
    CVRDateTime created;
    created.SetDateTime(2020, 5, 6, 7, 8, 9);
    CMOXEnhancedLabel l(9, 3, CMOXEnhancedLabel::kGlobalBranchID, true, CZQString("Rel"), CZQString("desc"), 4,
                        created, -2);
    l.m_mainline = "Main";
    l.m_owner = "ann";
    EXPECT_TRUE(l.IsGlobal());
    // The clone is checked for fields set through the constructor and for m_owner, which was
    // assigned later, so a copy that just repeats the constructor call would not pass.
    std::unique_ptr<CMOXEnhancedLabel> c(l.Clone());
    EXPECT_EQ(c->GetDBRecordID(), 9u);
    EXPECT_EQ(c->m_mainlineID, 3u);
    EXPECT_TRUE(c->m_hidden);
    EXPECT_TRUE(c->m_name == "Rel");
    EXPECT_TRUE(c->m_owner == "ann");
    EXPECT_TRUE(c->m_created == created);
    EXPECT_EQ(c->m_extraValue, -2);
    CZQString d;
    EXPECT_STREQ(c->GetDescriptor(d), "Rel");

    CMOXEnhancedLabel bound(1, 1, 5, false, CZQString("x"), CZQString());
    EXPECT_FALSE(bound.IsGlobal());
    // The branch ID is still 5, so here the branch's text alone makes the label global.
    bound.m_branch = "Global for mainline Main";
    EXPECT_TRUE(bound.IsGlobal());
}

TEST(CMOXEnhancedLabelList, FindByNameBinaryAndLinear) {
    // The names are in order only when case is ignored: by byte value "Bravo" would come before
    // "alpha". A lookup that halves the list with a case-sensitive comparison would miss some of
    // them.
    const char* names[] = {"alpha", "Bravo", "charlie", "Delta", "echo", "Foxtrot",
                           "golf",  "Hotel", "india",   "Juliet", "kilo", "Lima"};
    // The answers must not depend on the length of the list, so the same lookups run with 10, 11
    // and 12 labels.
    for (uint32_t size : {10u, 11u, 12u}) {
        CMOXEnhancedLabelList list;
        for (uint32_t i = 0; i < size; ++i) list.AddMOXLabelToList(Label(i + 1, names[i]), true);
        for (uint32_t i = 0; i < size; ++i) {
            std::string upper = names[i];
            for (char& ch : upper) ch = static_cast<char>(toupper(ch));
            // The flag says that the list is sorted and has to match the way the labels were
            // added; the unsorted list below is searched with false.
            CMOXEnhancedLabel* found = list.FindMOXLabelByName(CZQString(upper.c_str()), true);
            ASSERT_NE(found, nullptr) << size << " " << upper;
            EXPECT_EQ(found->GetDBRecordID(), i + 1);
        }
        // One name sorts behind the last entry and the other before the first, so a search has to
        // stop properly at both ends.
        EXPECT_EQ(list.FindMOXLabelByName(CZQString("zulu"), true), nullptr);
        EXPECT_EQ(list.FindMOXLabelByName(CZQString("aaa"), true), nullptr);
    }
    // Unsorted: the walk finds the first of two equal names.
    CMOXEnhancedLabelList list;
    list.AddMOXLabelToList(Label(1, "same"), false);
    list.AddMOXLabelToList(Label(2, "SAME"), false);
    EXPECT_EQ(list.FindMOXLabelByName(CZQString("Same"), false)->GetDBRecordID(), 1u);
    EXPECT_EQ(list.Compare(list.FetchMOXLabelAt(1), list.FetchMOXLabelAt(2)), kCompareEqual);
    EXPECT_FALSE(list.AddMOXLabelToList(nullptr, true));
}

TEST(CMOXEnhancedLabelList, WireSortedReadAndListOfLists) {
    CMOXEnhancedLabelList list;
    // Added unsorted as c, a, b; the reader returns them as a, b, c. Each ID is the character code
    // of the name.
    for (const char* n : {"c", "a", "b"}) list.AddMOXLabelToList(Label(n[0], n), false);
    CZQReqBuffer buffer;
    ASSERT_TRUE(list.WriteToReqBuffer(buffer));
    buffer.ResetCursor();
    CMOXEnhancedLabelList back;
    ASSERT_TRUE(back.ReadFromReqBuffer(buffer));
    ASSERT_EQ(back.GetCount(), 3u);
    EXPECT_TRUE(back.FetchMOXLabelAt(1)->m_name == "a");
    EXPECT_TRUE(back.FetchMOXLabelAt(3)->m_name == "c");

    CMOXEnhancedLabelListList lists;
    lists.AddMOXLabelListToList(back.Clone());
    // An empty list inside the outer one must keep its place, so the count read back is 2 and not
    // 1.
    lists.AddMOXLabelListToList(new CMOXEnhancedLabelList());
    CZQReqBuffer b2;
    lists.WriteToReqBuffer(b2);
    b2.ResetCursor();
    CMOXEnhancedLabelListList lists2;
    ASSERT_TRUE(lists2.ReadFromReqBuffer(b2));
    ASSERT_EQ(lists2.GetCount(), 2u);
    EXPECT_EQ(lists2.FetchMOXLabelListAt(1)->GetCount(), 3u);
    EXPECT_EQ(lists2.FetchMOXLabelListAt(3), nullptr);
}

TEST(CMOXEnhancedLabelEvent, TypeTextsAndOrder) {
    struct Row {
        int16_t type;
        const char* text;
    } rows[] = {{0, "Create Label"},   {1, "Label applied to file"}, {2, "Label removed from file"},
                {3, "Label Renamed"},  {4, "Label Hidden"},          {5, "Label Unhidden"},
                {6, "File version updated"}, {7, "unknown action"},  {-1, "unknown action"}};
    // Numbers outside 0 to 6, negative ones too, get a fixed text and never null, so callers can
    // print the result as it is.
    for (const Row& r : rows) EXPECT_STREQ(CMOXEnhancedLabelEvent::GetStrForEventType(r.type), r.text);
    EXPECT_STREQ(CMOXEnhancedLabelEvent::GetStrForEventType(7), "unknown action");

    CVRDateTime t1, t2;
    t1.SetDateTime(2020, 1, 1, 0, 0, 0);
    t2.SetDateTime(2021, 1, 1, 0, 0, 0);
    CMOXEnhancedLabelEventList list;
    // Arrival order is kept by the reader; sorting is by timestamp.
    list.AddMOXLabelEventToList(new CMOXEnhancedLabelEvent(1, 10, 2, 0, 1, 3, t2, CZQString("late")), false);
    list.AddMOXLabelEventToList(new CMOXEnhancedLabelEvent(1, 11, 2, 0, 2, 3, t1, CZQString("early")), false);
    list.AddMOXLabelEventToList(new CMOXEnhancedLabelEvent(1, 12, 2, 0, 0, 3, t1, CZQString("early2")), false);
    CZQReqBuffer buffer;
    list.WriteToReqBuffer(buffer);
    buffer.ResetCursor();
    CMOXEnhancedLabelEventList back;
    ASSERT_TRUE(back.ReadFromReqBuffer(buffer));
    ASSERT_EQ(back.GetCount(), 3u);
    EXPECT_EQ(back.FetchMOXLabelEventAt(1)->GetDBRecordID(), 10u);
    // Events 11 and 12 share a timestamp and compare equal, though their IDs and types differ. The
    // checks after sorting therefore look at event 10 alone, whose place is certain.
    EXPECT_EQ(back.Compare(back.FetchMOXLabelEventAt(2), back.FetchMOXLabelEventAt(3)), kCompareEqual);
    back.Sort();
    EXPECT_EQ(back.FetchMOXLabelEventAt(3)->GetDBRecordID(), 10u);
    // Order 2 turns the sort round: event 10, the latest, moves from position 3 to position 1.
    back.m_sort.order = 2;
    back.Sort();
    EXPECT_EQ(back.FetchMOXLabelEventAt(1)->GetDBRecordID(), 10u);
    EXPECT_EQ(back.FindMOXLabelEvent(12)->m_eventType, 0);
    EXPECT_TRUE(back.FindMOXLabelEvent(11)->m_comment == "early");
}

TEST(CMOXEnhancedLabelFileList, PagesStealSortAndSearch) {
    CMOXEnhancedLabelFileList all, page;
    for (uint32_t id : {50u, 10u, 30u}) all.AddMOXLabelFileToList(new CMOXEnhancedLabelFile(1, 2, id, 1), false);
    for (uint32_t id : {40u, 20u, 60u}) page.AddMOXLabelFileToList(new CMOXEnhancedLabelFile(1, 2, id, 1), false);
    // Page is unsorted, so its first entry is the one added first, with ID 40. The pointer is kept
    // to show below that the very same object changes lists.
    CMOXEnhancedLabelFile* moved = page.FetchMOXLabelFileAt(1);
    all.StealFrom(page, true);
    EXPECT_EQ(page.GetCount(), 0u);
    ASSERT_EQ(all.GetCount(), 6u);
    // Taking over with the flag set also sorts what all held before: 50, 10, 30 and 40, 20, 60
    // become 10 to 60 in steps of ten.
    for (uint32_t i = 1; i <= 6; ++i) EXPECT_EQ(all.FetchMOXLabelFileAt(i)->m_branchFileID, i * 10);
    EXPECT_EQ(all.FindMOXLabelFileByBranchFileID(40), moved);  // not copied, not deleted
    EXPECT_EQ(all.FindMOXLabelFileByBranchFileID(45), nullptr);
    EXPECT_EQ(all.FindMOXLabelFileByBranchFileID(5), nullptr);
    EXPECT_EQ(all.GetLastBranchFileIDInList(), 60u);
    EXPECT_EQ(page.GetLastBranchFileIDInList(), 0u);

    all.FetchMOXLabelFileAt(2)->m_repository = "Main/src/lib";
    all.FetchMOXLabelFileAt(2)->m_branchID = 7;
    // With the flag set a folder above the file's own counts, and case is ignored: "main/SRC" is a
    // parent of "Main/src/lib". Without it the path must be the file's own folder. The branch has
    // to match as well, here 7.
    EXPECT_TRUE(all.IsRepoParentOfAnyFileInLabel(CZQString("main/SRC"), true, 7));
    EXPECT_FALSE(all.IsRepoParentOfAnyFileInLabel(CZQString("main/SRC"), false, 7));
    EXPECT_TRUE(all.IsRepoParentOfAnyFileInLabel(CZQString("Main/src/lib"), false, 7));
    EXPECT_FALSE(all.IsRepoParentOfAnyFileInLabel(CZQString("Main/sr"), false, 7));
    EXPECT_FALSE(all.IsRepoParentOfAnyFileInLabel(CZQString("Main"), false, 8));

    CMOXEnhancedLabelFileList copy;
    copy.CopyFrom(all);
    ASSERT_EQ(copy.GetCount(), 6u);
    EXPECT_TRUE(copy.FetchMOXLabelFileAt(2)->m_repository == "Main/src/lib");
    EXPECT_EQ(copy.FetchMOXLabelFileAt(2)->m_branchID, 0xFFFFFFFFu);  // local, not copied
}

TEST(CMOXEnhancedLabelLists, HostileCounts) {
    // Puts two small numbers into the buffer, far less than 70000 entries would need, so a reader
    // that believed such a count would run out of data.
    const auto follow = [](CZQReqBuffer& b) {
        b += 1u;
        b += 2u;
    };
    CMOXEnhancedLabelList labels;
    tmoxtest::ExpectHostileCountsRefused(labels, follow, {70000});
    CMOXEnhancedLabelEventList events;
    tmoxtest::ExpectHostileCountsRefused(events, follow, {70000});
    CMOXEnhancedLabelFileList files;
    tmoxtest::ExpectHostileCountsRefused(files, follow, {70000});
    CMOXEnhancedLabelListList lists;
    tmoxtest::ExpectHostileCountsRefused(lists, follow, {70000});
}
