// The defect records and the item list's lookups: validity, the resolved
// summary, the wire form (an item record's without the type), lookups by
// number and record id (type and number both matching for items), copies,
// and the conversion of defects into item records with and without a
// record-id filter.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXExpandedZQCoreItemRecord.h"

namespace {

constexpr uint32_t kDefect = 0x64666374u;
constexpr uint32_t kTestCase = 0x74737463u;

std::string Text(const CZQString& s) { return s.GetSafeStringPtr(); }

// Builds a heap record with two fields, so one-based summary indexes 1 and 2 name a field, 0
// selects the record's own m_summary, and 3 points past the end. The caller owns the result: the
// tests either wrap it in a unique_ptr or hand it to a list.
CMOXExpandedZQDefectRecord* Defect(uint32_t id, int32_t number, uint32_t summaryIndex, const char* summary) {
    auto* d = new CMOXExpandedZQDefectRecord();
    d->m_recordId = id;
    d->m_defectNumber = number;
    d->AddFieldToList(CZQString("first"));
    d->AddFieldToList(CZQString("second"));
    d->m_summaryFieldIndex = summaryIndex;
    d->m_summary = summary;
    d->m_description = "desc";
    d->m_locked = true;
    return d;
}

}  // namespace

TEST(ZQDefectRecord, ValiditySummaryAndWire) {
    EXPECT_FALSE(CMOXExpandedZQDefectRecord().IsValid());
    EXPECT_FALSE(CMOXExpandedZQCoreItemRecord().IsValid());
    // The record id is a usable 5 here, so the negative number alone makes the record invalid.
    std::unique_ptr<CMOXExpandedZQDefectRecord> negative(Defect(5, -3, 0, "x"));
    EXPECT_FALSE(negative->IsValid());
    // An index past the last field does not spoil validity, and it does not fall back to m_summary
    // either: with two fields, index 3 yields an empty summary although "ignored" is stored.
    std::unique_ptr<CMOXExpandedZQDefectRecord> past(Defect(5, 3, 3, "ignored"));
    EXPECT_TRUE(past->IsValid());
    EXPECT_EQ("", Text(past->GetSummary()));
    std::unique_ptr<CMOXExpandedZQDefectRecord> second(Defect(5, 3, 2, "ignored"));
    EXPECT_EQ("second", Text(second->GetSummary()));

    // The item record's wire form less its leading type.
    std::unique_ptr<CMOXExpandedZQDefectRecord> plain(Defect(5, 3, 0, "own"));
    CMOXExpandedZQCoreItemRecord item;
    // Assignment converts the defect to an item, which adds the type; that member accounts for the
    // 4 extra bytes on the wire.
    item = *plain;
    CZQReqBuffer asItem, asDefect;
    item.WriteMembersToReqBuffer(asItem);
    plain->WriteMembersToReqBuffer(asDefect);
    ASSERT_EQ(asItem.GetDetailLength(), asDefect.GetDetailLength() + 4);
    std::unique_ptr<CMOXExpandedZQDefectRecord> copy(second->Clone());
    EXPECT_EQ(3, copy->m_defectNumber);
    EXPECT_EQ("second", Text(copy->GetFieldValueAtIndex(2)));
    EXPECT_TRUE(copy->m_locked);
    EXPECT_EQ("desc", Text(copy->m_description));
}

TEST(ZQDefectRecord, ConversionKeepsTheResolvedSummary) {
    struct Row {
        uint32_t index;
        const char* summary;
        const char* expected;
    };
    // With index 2 the item's m_summary becomes "second", the resolved field text, while the index
    // itself is carried over unchanged. With index 0 there is nothing to resolve and "own" is
    // copied.
    for (const Row& row : {Row{2, "own", "second"}, Row{0, "own", "own"}}) {
        std::unique_ptr<CMOXExpandedZQDefectRecord> defect(Defect(7, 12, row.index, row.summary));
        CMOXExpandedZQCoreItemRecord item;
        // Preset to another type, so the check after the assignment shows that it is overwritten.
        item.m_itemType = kTestCase;
        item = *defect;
        EXPECT_EQ(kDefect, item.m_itemType);
        EXPECT_EQ(7u, item.m_recordId);
        EXPECT_EQ(12, item.m_itemNumber);
        EXPECT_EQ(row.index, item.m_summaryFieldIndex);
        EXPECT_EQ(row.expected, Text(item.m_summary));
        EXPECT_EQ(row.expected, Text(item.GetSummary()));
        EXPECT_EQ(2u, item.m_fields.GetCount());
        EXPECT_TRUE(item.m_locked);
    }
}

TEST(ZQDefectRecordList, LookupsCopiesAndConversion) {
    CMOXExpandedZQDefectRecordList defects;
    EXPECT_FALSE(defects.AddZQDefectRecordToList(nullptr));
    defects.AddZQDefectRecordToList(Defect(101, 1, 0, "one"));
    defects.AddZQDefectRecordToList(Defect(102, 2, 0, "two"));
    // Lookups by number answer 0 when nothing matches, as for number 9, so a caller has to treat 0
    // as not found.
    EXPECT_EQ(102u, defects.GetRecordIDByDefectNumber(2));
    EXPECT_EQ(0u, defects.GetRecordIDByDefectNumber(9));
    EXPECT_EQ(1, defects.GetDefectNumberByRecordID(101));
    EXPECT_EQ(0, defects.GetDefectNumberAtIndex(3));
    EXPECT_EQ(101u, defects.GetDefectRecordIDAtIndex(1));
    // Both positions count from one: the record first, then the field inside it. A record position
    // past the end gives an empty text.
    EXPECT_EQ("second", Text(defects.GetFieldValueAtIndex(2, 2)));
    EXPECT_EQ("", Text(defects.GetFieldValueAtIndex(3, 1)));

    // Reading one wire list twice doubles it; an empty list is a zero count.
    CZQReqBuffer wire;
    defects.WriteMembersToReqBuffer(wire);
    CMOXExpandedZQDefectRecordList read;
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass consumes the buffer, so the cursor must go back before the second one can
        // find the same count and records again.
        wire.ResetCursor();
        EXPECT_TRUE(read.ReadMembersFromReqBuffer(wire));
    }
    EXPECT_EQ(4u, read.GetCount());
    CZQReqBuffer empty;
    CMOXExpandedZQDefectRecordList().WriteMembersToReqBuffer(empty);
    EXPECT_EQ(4u, empty.GetDetailLength());
    // Clone fills its argument and drops what that held, taking read from four records to two.
    // Cloning a list into itself must leave it intact, so the clearing step cannot run on the
    // source.
    defects.Clone(read);
    EXPECT_EQ(2u, read.GetCount());
    read.Clone(read);
    EXPECT_EQ(2u, read.GetCount());

    CMOXExpandedZQCoreItemRecordList* target = nullptr;
    // A null target makes the conversion allocate a list, even for zero defects; the pointer is
    // passed by reference and the caller then owns the list.
    CMOXExpandedZQDefectRecordList().ConvertToGenericItemList(target);
    ASSERT_NE(nullptr, target);
    EXPECT_EQ(0u, target->GetCount());
    std::unique_ptr<CMOXExpandedZQCoreItemRecordList> owned(target);
    // target still points at the list that owned will free, so the conversions from here on start
    // from an existing list. Its earlier contents are replaced: over the four conversions the
    // count goes 0, 2, 1, 0.
    defects.ConvertToGenericItemList(target);
    ASSERT_EQ(2u, target->GetCount());
    EXPECT_EQ("two", Text(target->GetZQItemRecord(2)->GetSummary()));
    CAdvDynamicArray only(4);
    // The filter holds record ids, not defect numbers: 102 selects the defect numbered 2, which
    // then sits at position 1.
    only.AddUInt32(102);
    defects.ConvertToGenericItemList(target, &only);
    ASSERT_EQ(1u, target->GetCount());
    EXPECT_EQ(2, target->GetZQItemNumberAtIndex(1));
    CAdvDynamicArray none(4);
    none.AddUInt32(999);
    defects.ConvertToGenericItemList(target, &none);
    EXPECT_EQ(0u, target->GetCount());
}

TEST(ZQItemRecordList, LookupsMatchTypeAndNumber) {
    CMOXExpandedZQCoreItemRecordList items;
    // No type is set on this record, yet it is found under kDefect below, so a new item record
    // starts out with that type.
    auto* defect = new CMOXExpandedZQCoreItemRecord();
    defect->m_recordId = 40;
    defect->m_itemNumber = 12;
    defect->AddFieldToList(CZQString("a"));
    items.AddZQItemRecordToList(defect);
    EXPECT_EQ(nullptr, items.GetZQItemRecordByNumber(kTestCase, 12));
    EXPECT_EQ(defect, items.GetZQItemRecordByNumber(kDefect, 12));
    EXPECT_EQ(40u, items.GetRecordIDByZQItemNumber(kDefect, 12));
    EXPECT_EQ(0u, items.GetRecordIDByZQItemNumber(kTestCase, 12));
    EXPECT_EQ(12, items.GetZQItemNumberByRecordID(kDefect, 40));
    EXPECT_EQ(40u, items.GetZQItemRecordIDAtIndex(1));
    EXPECT_EQ(0u, items.GetZQItemRecordIDAtIndex(2));
    EXPECT_EQ("a", Text(items.GetFieldValueAtIndex(1, 1)));
    EXPECT_EQ("", Text(items.GetFieldValueAtIndex(1, 2)));
    std::unique_ptr<CMOXExpandedZQCoreItemRecord> copy(defect->Clone());
    EXPECT_EQ(12, copy->m_itemNumber);
    CMOXExpandedZQCoreItemRecordList target;
    // A record already in the target shows that Clone replaces: one record remains, with id 40,
    // and it is a separate object from the source's.
    target.AddZQItemRecordToList(new CMOXExpandedZQCoreItemRecord());
    items.Clone(target);
    ASSERT_EQ(1u, target.GetCount());
    EXPECT_EQ(40u, target.GetZQItemRecordIDAtIndex(1));
    EXPECT_NE(defect, target.GetZQItemRecord(1));
}
