/*
 * Tests a record identifier and the list that holds it, from the wire form of a single identifier
 * up to lookups, filters and copies of the list. The list keeps its rows ordered by entity type
 * and then record ID, both unsigned, and that pair is also the key that rejects duplicates.
 * Positions start at 1, and 0 means not found. Rows added through the unsorted call stay in
 * insertion order until the list is copied by its copy constructor.
 */
#include "foundation/richtext/CCorvaneRecordIdentifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/records/CSerializable.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Flattens the list into (entity type, record ID) pairs in list order, so one comparison checks
// content, order and count together.
std::vector<std::pair<uint32_t, uint32_t>> Pairs(const CCorvaneRecordIdentifierList& list) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        out.emplace_back(list.GetIdentifierAt(i)->GetEntityType(), list.GetIdentifierAt(i)->GetRecordID());
    }
    return out;
}

}  // namespace

TEST(CCorvaneRecordIdentifier, DefaultsWireFormAndClone) {
    CCorvaneRecordIdentifier def;
    EXPECT_EQ(def.GetEntityType(), 0u);
    EXPECT_EQ(def.GetRecordID(), 0xFFFFFFFFu);
    EXPECT_EQ(def.GetExtraValue3(), 0xFFFFFFFFu);

    CCorvaneRecordIdentifier id(1, 2, 3, 4, 5, 6);  // subtype is the third argument
    CZQReqBuffer b;
    // It writes and reads itself as any serializable record does.
    const CSerializable& record = id;
    record.WriteToReqBuffer(b);
    // The constructor takes subtype 3 before extra value 4, while the wire has 4 before 3.
    // Distinct numbers in all six places make any mix-up visible.
    const uint32_t expected[] = {1, 2, 4, 3, 5, 6};  // member order: extra value 1 before subtype
    ASSERT_EQ(b.GetDetailLength(), sizeof expected);
    EXPECT_EQ(0, memcmp(b.GetData() + CZQReqBuffer::kHeaderSize, expected, sizeof expected));

    CCorvaneRecordIdentifier read;
    // The cursor has to return to the start of the detail before the same buffer can be read.
    b.ResetCursor();
    EXPECT_TRUE(static_cast<CSerializable&>(read).ReadFromReqBuffer(b));
    EXPECT_EQ(read.GetExtraValue2(), 5u);

    CCorvaneRecordIdentifier copy;
    TCloneInto(id, copy);
    EXPECT_EQ(copy.GetSubtype(), 3u);
    EXPECT_EQ(copy.GetExtraValue1(), 4u);
    EXPECT_EQ(copy.GetExtraValue3(), 6u);
}

// The rows go in out of order, with values that a signed comparison would misplace: 0x80000000
// would sort before 2, and 0xFFFFFFF0 before 1.
TEST(CCorvaneRecordIdentifierList, KeepsUnsignedOrderAndFinds) {
    CCorvaneRecordIdentifierList list;
    list.AddRecordIdentifier(5, 7, 0, 0, 0, 0);
    list.AddRecordIdentifier(0x80000000u, 1, 0, 0, 0, 0);
    list.AddRecordIdentifier(5, 0xFFFFFFF0u, 9, 0, 0, 0);
    list.AddRecordIdentifier(2, 3, 9, 0, 0, 0);
    list.AddRecordIdentifier(5, 1, 0, 0, 0, 0);
    using P = std::vector<std::pair<uint32_t, uint32_t>>;
    EXPECT_EQ(Pairs(list), (P{{2, 3}, {5, 1}, {5, 7}, {5, 0xFFFFFFF0u}, {0x80000000u, 1}}));

    // The pair (5, 7) is already there, so the call returns the existing row and drops the new
    // values: the count stays 5 and the subtype stays 0, not 42.
    CCorvaneRecordIdentifier* existing = list.AddRecordIdentifier(5, 7, 42, 43, 44, 45);
    EXPECT_EQ(list.GetCount(), 5u);
    EXPECT_EQ(existing->GetSubtype(), 0u);

    // The wildcard matches any row of type 5. Which of the three it returns is left open, so only
    // the type is checked.
    const uint32_t any = list.FindItemIndex(5, CCorvaneRecordIdentifier::kAnyRecordID, true);
    EXPECT_EQ(list.GetIdentifierAt(any)->GetEntityType(), 5u);
    EXPECT_EQ(list.FindItemIndex(5, 7, false), 3u);
    EXPECT_EQ(list.FindItemIndex(5, 8, false), 0u);
    EXPECT_EQ(list.FindItemIndex(5, 8, true), 0u);
    EXPECT_EQ(list.FindItem(0x80000000u, 1), list.GetIdentifierAt(5));
    EXPECT_TRUE(list.EntityTypeExistsInList(2));
    EXPECT_FALSE(list.EntityTypeExistsInList(3));
    EXPECT_TRUE(list.SubtypeExistsInList(9));
    EXPECT_FALSE(list.DoesAnyRowContainSubtype(8));
    EXPECT_EQ(list.RecordCountForEntityType(5), 3u);

    // Starts at 99 to show that the call sets it to 0 when the types differ. An empty list counts
    // as uniform and also gives 0.
    unsigned type = 99;
    EXPECT_FALSE(list.AreAllRecordsTheSameEntityType(type));
    EXPECT_EQ(type, 0u);
    CCorvaneRecordIdentifierList empty;
    EXPECT_TRUE(empty.AreAllRecordsTheSameEntityType(type));
    EXPECT_EQ(type, 0u);

    CAdvDynamicArray ids(4);
    list.GetRecordsForEntityType(5, ids);
    ASSERT_EQ(ids.GetCount(), 3u);
    // The IDs arrive in reverse of the list order, the highest first: 0xFFFFFFF0, 7, 1.
    EXPECT_EQ(ids.GetUInt32At(1), 0xFFFFFFF0u);
    EXPECT_EQ(ids.GetUInt32At(3), 1u);
    CAdvDynamicArray tables(4);
    list.GetListOfTableIDs(tables);
    EXPECT_EQ(tables.GetCount(), 3u);
    LList subtypes(4, 0);
    list.GetListOfUniqueSubtypes(subtypes);
    // Two distinct subtypes, 0 and 9, among the five rows.
    EXPECT_EQ(subtypes.GetCount(), 2u);
    LList wide;  // 8-byte items
    list.GetLListOfRecordIDs(wide);
    // Record IDs are not made unique: 1 occurs under types 5 and 0x80000000 and is counted twice.
    EXPECT_EQ(wide.GetCount(), 5u);

    CCorvaneRecordIdentifierList fives;
    list.GetRecordsForEntityType(5, fives);
    EXPECT_EQ(fives.GetCount(), 3u);
    list.RemoveRecordsForEntityType(5);
    EXPECT_EQ(Pairs(list), (P{{2, 3}, {0x80000000u, 1}}));
}

TEST(CCorvaneRecordIdentifierList, WireFormCopiesAndHostileCounts) {
    CCorvaneRecordIdentifierList list;
    list.AddRecordIdentifierUnsorted(9, 1, 0, 0, 0, 0);
    list.AddRecordIdentifierUnsorted(3, 1, 7, 8, 9, 10);
    // CloneUnsorted returns a heap object that the caller owns, with type 9 still in front of type
    // 3.
    std::unique_ptr<CCorvaneRecordIdentifierList> unsorted(list.CloneUnsorted());
    EXPECT_EQ(unsorted->GetIdentifierAt(1)->GetEntityType(), 9u);

    CCorvaneRecordIdentifierList copy(list);  // read back in sorted order
    EXPECT_EQ(copy.GetIdentifierAt(1)->GetEntityType(), 3u);
    EXPECT_EQ(copy.GetIdentifierAt(1)->GetExtraValue3(), 10u);
    // Assigning a list to itself must not clear the rows it is about to copy from.
    copy = copy;
    EXPECT_EQ(copy.GetCount(), 2u);

    CZQReqBuffer none;
    CCorvaneRecordIdentifierList().WriteMembersToReqBuffer(none);
    EXPECT_EQ(none.GetDetailLength(), 4u);

    // A count of zero or less is accepted as nothing to read, and the rows already in the list
    // stay.
    for (int count : {0, -3}) {
        CZQReqBuffer b;
        b += count;
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        EXPECT_TRUE(copy.ReadMembersFromReqBuffer(b));
        EXPECT_EQ(copy.GetCount(), 2u);
    }
    // The huge count is followed by four bytes, fewer than the 24 of a single identifier. The read
    // fails, and the existing rows remain.
    CZQReqBuffer hostile;
    hostile += 0x7FFFFFFF;
    hostile += 1;
    hostile.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_FALSE(copy.ReadMembersFromReqBuffer(hostile));
    EXPECT_EQ(copy.GetCount(), 2u);
}
