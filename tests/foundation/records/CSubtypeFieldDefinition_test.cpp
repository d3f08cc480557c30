// Subtype overrides and the legacy field-default records: order, wire forms
// with empty slots, lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "foundation/records/CSubtypeFieldDefinition.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

const uint32_t kDfct = ZQFourCC("dfct");
const uint32_t kRqmt = ZQFourCC("rqmt");

TEST(CSubtypeFieldDefinition, NewRecordRoundTrip) {
    CSubtypeFieldDefinition d;
    CZQReqBuffer b;
    d.WriteMembersToReqBuffer(b);
    EXPECT_EQ(b.GetDetailLength(), 6u + 4 + 4 + 1 + 4 + 4);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CSubtypeFieldDefinition r(1, 2, true, 3, 4);
    r.ReadMembersFromReqBuffer(b);
    EXPECT_EQ(r.GetTableID(), kRqmt);
    EXPECT_EQ(r.GetSubtypeID(), 0u);
    EXPECT_FALSE(r.IsRequired());
    EXPECT_EQ(r.GetParentRecordID(), 0u);
    EXPECT_EQ(r.GetDefaultValue(), 0xFFFFFFFCu);
    EXPECT_EQ(r.GetDBRecordID(), 0xFFFFFFFFu);
}

TEST(CSubtypeFieldDefinitionList, InsertsSortWireOrderIsKept) {
    CSubtypeFieldDefinitionList list;
    list.Insert(new CSubtypeFieldDefinition(kDfct, 7, false, 0, 0));
    list.Insert(new CSubtypeFieldDefinition(kRqmt, 1, false, 0, 0));
    list.Insert(new CSubtypeFieldDefinition(kDfct, 2, false, 0, 0));
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetAt(1)->GetSubtypeID(), 2u);
    EXPECT_EQ(list.GetAt(2)->GetSubtypeID(), 7u);
    EXPECT_EQ(list.GetAt(3)->GetTableID(), kRqmt);

    // A wire list keeps the order it came in (the server's), and writes the
    // same bytes back; Sort then orders it.
    CZQReqBuffer b;
    b += 2u;
    CSubtypeFieldDefinition(kRqmt, 1, false, 0, 0).WriteMembersToReqBuffer(b);
    CSubtypeFieldDefinition(kDfct, 9, true, 5, 6).WriteMembersToReqBuffer(b);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CSubtypeFieldDefinitionList read;
    read.ReadFromReqBuffer(b);
    ASSERT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(read.GetAt(1)->GetTableID(), kRqmt);
    EXPECT_EQ(read.GetAt(2)->GetTableID(), kDfct);
    EXPECT_TRUE(read.GetAt(2)->IsRequired());
    CZQReqBuffer again;
    read.WriteToReqBuffer(again);
    ASSERT_EQ(again.GetDetailLength(), b.GetDetailLength());
    EXPECT_EQ(0, std::memcmp(again.GetData() + CZQReqBuffer::kHeaderSize, b.GetData() + CZQReqBuffer::kHeaderSize,
                             b.GetDetailLength()));
    read.Sort();
    EXPECT_EQ(read.GetAt(1)->GetTableID(), kDfct);
}

TEST(CSubtypeFieldDefinitionList, SynchronizeDeletes) {
    CSubtypeFieldDefinitionList list;
    auto* keptDeleted = new CSubtypeFieldDefinition(kDfct, 1, false, 0, 0);
    auto* goneDeleted = new CSubtypeFieldDefinition(kDfct, 2, false, 0, 0);
    auto* live = new CSubtypeFieldDefinition(kDfct, 3, false, 0, 0);
    keptDeleted->SetMarkedForDeletion(true);
    goneDeleted->SetMarkedForDeletion(true);
    list.Insert(keptDeleted);
    list.Insert(goneDeleted);
    list.Insert(live);
    CSubtypeFieldDefinitionList other;
    other.SetOwnsRecords(false);
    other.Insert(keptDeleted);
    list.SynchronizeDeletesWithList(&other);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(1), keptDeleted);
    EXPECT_EQ(list.GetAt(2), live);
}

TEST(CPre7ZQFieldDefaultList, LookupsAndNullSlotRoundTrip) {
    CPre7ZQFieldDefaultList list;
    CZQReqBuffer empty;
    list.WriteToReqBuffer(empty);
    EXPECT_EQ(empty.GetDetailLength(), 4u);
    list.SetFieldDefault(10, true, true, 77);
    list.SetFieldDefault(11, false, false, 5);
    list.SetFieldDefault(10, false, true, 78);  // updates
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetFieldDefaultValueFor(10), 78u);
    EXPECT_FALSE(list.IsFieldRequired(10));
    uint32_t out = 123;
    EXPECT_FALSE(list.IsDefaultValueAllowedFor(99, &out));
    EXPECT_EQ(out, 123u);
    EXPECT_TRUE(list.IsDefaultValueAllowedFor(10, &out));
    EXPECT_EQ(out, 78u);

    // Hand-written wire form with an empty middle slot.
    CZQReqBuffer b;
    b += 3;
    b += static_cast<unsigned char>(1);
    CPre7ZQFieldDefault(1, true, false, 2).WriteToReqBuffer(b);
    b += static_cast<unsigned char>(0);
    b += static_cast<unsigned char>(1);
    CPre7ZQFieldDefault(3, false, true, 4).WriteToReqBuffer(b);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CPre7ZQFieldDefaultList read;
    read.ReadFromReqBuffer(b);
    ASSERT_EQ(read.GetCount(), 3u);
    EXPECT_EQ(read.GetFieldDefaultByIndex(2), nullptr);
    EXPECT_EQ(read.GetFieldDefaultByIndex(3)->m_defaultValue, 4u);

    std::unique_ptr<CPre7ZQFieldDefaultList> clone(read.Clone());
    EXPECT_EQ(clone->GetCount(), 3u);
    EXPECT_EQ(clone->GetFieldDefaultByIndex(2), nullptr);
    EXPECT_TRUE(read.DeleteFieldDefaultForFieldCode(1));
    EXPECT_EQ(read.GetFieldDefaultFor(1), nullptr);
}

TEST(CPre7ZQFieldDefaultList, HostileCountIsRefused) {
    CZQReqBuffer b;
    b += 0x7FFFFFFF;
    b += static_cast<unsigned char>(0);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CPre7ZQFieldDefaultList read;
    EXPECT_FALSE(read.ReadFromReqBuffer(b));
    EXPECT_FALSE(read.HasList());
}

TEST(CPre7ZQFieldDefaultRowList, RoundTripDropsEmptySlotsAndAbsentWritesFalse) {
    CPre7ZQFieldDefaultRowList absent;
    CZQReqBuffer a;
    EXPECT_FALSE(absent.WriteToReqBuffer(a));
    EXPECT_EQ(a.GetDetailLength(), 4u);

    auto* row = new CPre7ZQFieldDefaultRow(5, true, true, 1, CZQString("Due"), nullptr);
    row->InitDateDrop(row->m_dropdown);
    row->m_value = -3;
    CPre7ZQFieldDefaultRowList list;
    list.AddToList(row);
    list.AddToList(nullptr);
    list.AddToList(new CPre7ZQFieldDefaultRow(6, false, false, 0, CZQString("Other"), nullptr));
    EXPECT_FALSE(list.SetRequiredFor(99, true));
    EXPECT_TRUE(list.SetTitleFor(5, CZQString("Due date")));
    CZQReqBuffer b;
    EXPECT_TRUE(list.WriteToReqBuffer(b));
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CPre7ZQFieldDefaultRowList read;
    read.ReadFromReqBuffer(b);
    ASSERT_EQ(read.GetCount(), 2u);
    const CPre7ZQFieldDefaultRow* r = read.GetFieldDefaultFor(5);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_title, "Due date");
    EXPECT_EQ(r->m_value, -3);
    EXPECT_EQ(r->m_dropdown.GetCount(), 2u);
    CZQString text;
    r->m_dropdown.GetEntryAt(2, nullptr, text);
    EXPECT_EQ(text, "<current date>");

    // A list read from a count of 0 has its (empty) rows: written again, it
    // answers true, where an absent list answers false.
    CZQReqBuffer none;
    none += 0u;
    none.SetCursor(CZQReqBuffer::kHeaderSize);
    CPre7ZQFieldDefaultRowList empty;
    EXPECT_TRUE(empty.ReadFromReqBuffer(none));
    EXPECT_EQ(empty.GetCount(), 0u);
    CZQReqBuffer again;
    EXPECT_TRUE(empty.WriteToReqBuffer(again));
    EXPECT_EQ(again.GetDetailLength(), 4u);
}

}  // namespace
