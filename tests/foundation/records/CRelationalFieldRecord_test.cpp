/*
 * Checks parent-child relations between fields: rules that say which child records are valid,
 * lists that are walked as a tree, and a map of sorted ID lists. Most list tests start from the
 * same two-link chain, 1 to 2 to 3. Ownership is the main thread: a list normally deletes its
 * records, but one filled by GetSubListForEntity only shares those of its source. Reading such a
 * list from a buffer makes it an owner again.
 */
#include "foundation/records/CRelationalFieldRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

const uint32_t kDfct = ZQFourCC("dfct");

TEST(CParentChildRule, KindsDecideValidity) {
    CParentChildRule notAllowed(1, CParentChildRule::kNotAllowed), only(1, CParentChildRule::kOnlyAllowed);
    // With no children listed, kNotAllowed accepts every ID and kOnlyAllowed none. Adding 5 turns
    // the answer for 5 around in both.
    EXPECT_TRUE(notAllowed.IsChildRecordIDValid(5));
    EXPECT_FALSE(only.IsChildRecordIDValid(5));
    notAllowed.AddChildRecordID(5);
    only.AddChildRecordID(5);
    EXPECT_FALSE(notAllowed.IsChildRecordIDValid(5));
    EXPECT_TRUE(only.IsChildRecordIDValid(5));
    // A kind that is neither of the two accepts nothing, even with an empty child list.
    CParentChildRule odd(1, 7);
    EXPECT_FALSE(odd.IsChildRecordIDValid(5));
}

// The caller owns the returned list, and the list owns its two records.
CRelationalFieldRecordList* Chain() {
    auto* list = new CRelationalFieldRecordList();
    list->AddRecord(new CRelationalFieldRecord(kDfct, kDfct, 1, 2));  // A -> B
    list->AddRecord(new CRelationalFieldRecord(kDfct, kDfct, 2, 3));  // B -> C
    return list;
}

TEST(CRelationalFieldRecordList, TreeQueries) {
    std::unique_ptr<CRelationalFieldRecordList> list(Chain());
    // The walk goes from 3 to its parent 2 and on to 1, which has no parent and so is the root.
    EXPECT_EQ(list->FindRootLevelParentFieldID(kDfct, 3), 1);
    // 0 means that the field has no parent above it.
    EXPECT_EQ(list->FindRootLevelParentFieldID(kDfct, 1), 0);
    std::unique_ptr<LList> roots(list->GetListOfRootParentFieldIDs(kDfct));
    ASSERT_NE(roots, nullptr);
    ASSERT_EQ(roots->GetCount(), 1u);
    uint32_t root = 0;
    roots->FetchItemAt(1, &root);
    EXPECT_EQ(root, 1u);
    EXPECT_TRUE(list->IsFieldAParent(kDfct, 2));
    EXPECT_EQ(list->FindParentIDFromChildID(kDfct, 2), 1);
    std::unique_ptr<LList> children(list->GetListOfImmediateChildren(kDfct, 1));
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->GetCount(), 1u);
    // Field 3 has no children, and the answer is then null, not an empty list, so callers must
    // check before using it.
    EXPECT_EQ(list->GetListOfImmediateChildren(kDfct, 3), nullptr);

    // A cycle cannot hang the walk.
    list->AddRecord(new CRelationalFieldRecord(kDfct, kDfct, 3, 1));
    // The added link from 3 to 1 closes the loop 1, 2, 3, 1, which has no root. The test only
    // requires the call to return, so the result is not checked.
    list->FindRootLevelParentFieldID(kDfct, 3);
}

TEST(CRelationalFieldRecordList, SubListsAndRoundTrip) {
    std::unique_ptr<CRelationalFieldRecordList> list(Chain());
    auto* rule = new CParentChildRule(11, CParentChildRule::kOnlyAllowed);
    rule->AddChildRecordID(21);
    list->GetRecordAt(1)->AddParentChildRule(rule);
    EXPECT_FALSE(list->GetRecordAt(1)->IsChildRecordIDValid(11, 22));
    // The rule is for parent record 11 and lists only child 21, so 22 is refused under 11. Parent
    // record 12 has no rule, and without one any child is valid.
    EXPECT_TRUE(list->GetRecordAt(1)->IsChildRecordIDValid(12, 22));

    CRelationalFieldRecordList out;
    out.AddRecord(new CRelationalFieldRecord());  // owned: deleted by the sub-list call
    list->GetSubListForEntity(out, kDfct);
    // out owned its records until this call; now it holds those of list and must not delete them.
    EXPECT_FALSE(out.GetOwnsRecords());
    EXPECT_EQ(out.GetCount(), 2u);

    std::unique_ptr<CRelationalFieldRecordList> copy(list->Clone());
    ASSERT_EQ(copy->GetCount(), 2u);
    ASSERT_EQ(copy->GetRecordAt(1)->GetRuleCount(), 1u);
    // The copy is deep enough to carry the rules and their child IDs along with the records.
    EXPECT_EQ(copy->GetRecordAt(1)->GetRuleAt(1)->GetChildRecordIDAt(1), 21u);

    CZQReqBuffer b;
    b += 1u;
    b += 1u;
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    // Replaces the count, so the buffer claims 0xFFFFFFFF records with only one value behind it.
    // The read must fail and leave the list empty.
    b.SetUIntAt(CZQReqBuffer::kHeaderSize, 0xFFFFFFFFu);
    CRelationalFieldRecordList hostile;
    EXPECT_FALSE(hostile.ReadMembersFromReqBuffer(b));
    EXPECT_EQ(hostile.GetCount(), 0u);
}

// A sub-list shares the records of its list: emptying it, reading into it or
// deleting one of its entries leaves the list's records alone (ASan sees any
// record deleted twice or read after it was deleted).
TEST(CRelationalFieldRecordList, ASubListNeverDeletesTheRecordsItShares) {
    std::unique_ptr<CRelationalFieldRecordList> list(Chain());
    CZQReqBuffer wire;
    list->WriteMembersToReqBuffer(wire);
    for (const char* how : {"emptied", "read again", "entry deleted"}) {
        SCOPED_TRACE(how);
        CRelationalFieldRecordList sub;
        list->GetSubListForEntity(sub, kDfct);
        ASSERT_EQ(sub.GetCount(), 2u);
        if (std::string(how) == "emptied") {
            sub.EmptyListAndDeleteContents();
            EXPECT_EQ(sub.GetCount(), 0u);
        } else if (std::string(how) == "read again") {
            // The buffer is written once before the loop, so the cursor must be put back to the
            // first value after the header.
            wire.SetCursor(CZQReqBuffer::kHeaderSize);
            EXPECT_TRUE(sub.ReadMembersFromReqBuffer(wire));
            EXPECT_TRUE(sub.GetOwnsRecords());  // the records read are its own
            EXPECT_EQ(sub.GetCount(), 2u);
            // Different pointers show that reading made new records and did not reuse the shared
            // ones.
            EXPECT_NE(sub.GetRecordAt(1), list->GetRecordAt(1));
        } else {
            sub.DeleteFieldRelationshipAtIndex(1);
            EXPECT_EQ(sub.GetCount(), 1u);
        }
        // Runs after each of the three ways: the source must still hold both records, and the walk
        // reads them to show they are alive.
        ASSERT_EQ(list->GetCount(), 2u);
        EXPECT_EQ(list->FindRootLevelParentFieldID(kDfct, 3), 1);
    }
    // An owning list deletes what it drops.
    list->DeleteFieldRelationshipAtIndex(1);
    EXPECT_EQ(list->GetCount(), 1u);
    list->EmptyListAndDeleteContents();
    EXPECT_EQ(list->GetCount(), 0u);
}

TEST(CRecIDListKeyMap, KeepsUniqueAscendingValuesPerKey) {
    CRecIDListKeyMap map;
    EXPECT_TRUE(map.IsEmpty());
    const uint32_t values[] = {9, 3, 3, 0xFFFFFFFFu, 1};
    for (uint32_t v : values) map.InsertSorted(ZQFourCC("dfct"), v);
    map.InsertSorted(1, 5);
    CRecIDListKeyList* list = map.FetchListBy(ZQFourCC("dfct"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetValues().GetCount(), 4u);
    uint32_t got[4];
    // Items are fetched from 1, while got starts at 0. The second 3 was dropped, which leaves 1,
    // 3, 9 and 0xFFFFFFFF.
    for (uint32_t i = 0; i < 4; ++i) list->GetValues().FetchItemAt(i + 1, &got[i]);
    EXPECT_EQ(got[0], 1u);
    // The order is unsigned: compared as signed, 0xFFFFFFFF would be -1 and come first.
    EXPECT_EQ(got[3], 0xFFFFFFFFu);
    EXPECT_TRUE(map.Contains(1, 5));
    EXPECT_FALSE(map.Contains(1, 6));
    EXPECT_EQ(map.FetchListBy(2), nullptr);
}

}  // namespace
