// Field security: general and per-subtype restrictions, event-table mapping,
// all-subtypes combination, changes and the wire form with empty slots.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/records/CFieldSecurity.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

const uint32_t kDfct = ZQFourCC("dfct");
const uint32_t kDevt = ZQFourCC("devt");
const uint32_t kAll = CFieldSecurityList::kAllSubtypes;

TEST(CFieldSecurityList, NoEntriesMeansEditable) {
    CFieldSecurityList list;
    for (uint32_t subtype : {0u, 3u, kAll}) {
        EXPECT_TRUE(list.IsFieldEditableForAddAndViewEdit(kDfct, 5, subtype));
        EXPECT_FALSE(list.IsFieldHiddenForMode(kDfct, 5, 7, subtype));
    }
}

TEST(CFieldSecurityList, GeneralSubtypeAndEventRules) {
    CFieldSecurityList list;
    list.SetFieldSecurity(kDfct, 5, CFieldSecurity::kAdd, CFieldSecurity::kHidden, 0);
    EXPECT_TRUE(list.IsFieldHiddenForAdd(kDfct, 5, 0));
    EXPECT_TRUE(list.IsFieldHiddenForAdd(kDevt, 5, 0));  // event table maps to its main table
    EXPECT_FALSE(list.IsFieldHiddenForViewEdit(kDfct, 5, 0));
    EXPECT_TRUE(list.IsFieldHiddenForMode(kDfct, 5, 3, 0));
    EXPECT_FALSE(list.IsFieldHiddenForMode(kDfct, 5, 7, 0));  // both modes needed
    list.SetFieldSecurity(kDfct, 5, CFieldSecurity::kViewEdit, CFieldSecurity::kHidden, 0);
    EXPECT_TRUE(list.IsFieldHiddenForMode(kDfct, 5, 7, 0));

    // A subtype record without entries makes every field editable for it.
    list.CreateSubtype(kDfct, 9);  // copies general entries
    EXPECT_TRUE(list.IsFieldHiddenForAdd(kDfct, 5, 9));
    CSubtypeFieldSecurity* s = list.GetSubtypeFieldSecurity(kDfct, 9, true);
    ASSERT_NE(s, nullptr);
    s->SetFieldSecurityList(new LList());
    EXPECT_TRUE(list.IsFieldEditableForAdd(kDfct, 5, 9));
    s->SetDBRecordID(44);  // stored: stays, marked deleted
    list.DeleteSubtype(kDfct, 9);
    EXPECT_TRUE(list.IsFieldHiddenForAdd(kDfct, 5, 9));
    EXPECT_NE(list.GetSubtypeFieldSecurity(kDfct, 9, false), nullptr);
    list.CreateSubtype(kDfct, 9);  // revived with its (empty) entries
    EXPECT_TRUE(list.IsFieldEditableForAdd(kDfct, 5, 9));

}

TEST(CFieldSecurityList, EventFieldUsesGeneralEntries) {
    CFieldSecurityList list;
    const uint32_t eventField = (3u << 16) | 5u;
    list.SetFieldSecurity(kDfct, eventField, CFieldSecurity::kAdd, CFieldSecurity::kReadOnly, 4);
    EXPECT_EQ(list.GetCount(), 1u);  // stored in the general list
    list.CreateSubtype(kDfct, 4);
    list.GetSubtypeFieldSecurity(kDfct, 4, true)->SetFieldSecurityList(new LList());
    EXPECT_TRUE(list.IsFieldReadOnlyForAdd(kDfct, eventField, 4));
}

TEST(CFieldSecurityList, AllSubtypesLeastRestrictive) {
    CFieldSecurityList list;
    list.SetFieldSecurity(kDfct, 5, CFieldSecurity::kViewEdit, CFieldSecurity::kHidden, 0);
    list.SetFieldSecurity(kDfct, 5, CFieldSecurity::kViewEdit, CFieldSecurity::kReadOnly, 1);
    list.SetFieldSecurity(kDfct, 6, CFieldSecurity::kViewEdit, CFieldSecurity::kHidden, 2);
    EXPECT_EQ(list.GetFieldRestrictionFor(kDfct, 5, CFieldSecurity::kViewEdit, kAll, true), 0);
    EXPECT_EQ(list.GetFieldRestrictionFor(kDfct, 5, CFieldSecurity::kViewEdit, kAll, false), 2);
    EXPECT_TRUE(list.IsFieldVisibleInReports(kDfct, 5));
    // Only subtype records with the entry: the smallest wins.
    CFieldSecurityList two;
    two.SetFieldSecurity(kDfct, 5, CFieldSecurity::kViewEdit, CFieldSecurity::kHidden, 0);
    two.SetFieldSecurity(kDfct, 5, CFieldSecurity::kViewEdit, CFieldSecurity::kHidden, 1);
    EXPECT_FALSE(two.IsFieldVisibleInReports(kDfct, 5));
}

TEST(CFieldSecurityList, SetRestrictionZeroRemovesAndCreatesNothing) {
    CFieldSecurityList list;
    list.SetFieldSecurity(kDfct, 5, CFieldSecurity::kAdd, 0, 0);
    EXPECT_EQ(list.GetCount(), 0u);
    list.SetFieldSecurity(kDfct, 5, CFieldSecurity::kAdd, 0, 3);
    EXPECT_EQ(list.GetSubtypeFieldSecurity(kDfct, 3, false), nullptr);
    list.SetFieldSecurity(kDfct, 5, CFieldSecurity::kAdd, 1, 0);
    list.SetFieldSecurity(kDfct, 5, CFieldSecurity::kAdd, 2, 0);
    EXPECT_EQ(list.GetCount(), 1u);
    list.SetFieldSecurity(kDfct, 5, CFieldSecurity::kAdd, 0, 0);
    EXPECT_EQ(list.GetCount(), 0u);
    list.SetFieldSecurity(kDfct, 5, CFieldSecurity::kAdd, 1, kAll);  // refused
    list.SetFieldSecurity(0, 5, CFieldSecurity::kAdd, 1, 0);         // refused
    EXPECT_EQ(list.GetCount(), 0u);
    // A new subtype record that was never stored is removed on delete.
    list.SetFieldSecurity(kDfct, 5, CFieldSecurity::kAdd, 1, 3);
    list.DeleteSubtype(kDfct, 3);
    EXPECT_EQ(list.GetSubtypeFieldSecurity(kDfct, 3, false), nullptr);
}

TEST(CFieldSecurityList, AnyFieldHidden) {
    CFieldSecurityList list;
    list.SetFieldSecurity(kDfct, (2u << 16) | 7u, CFieldSecurity::kViewEdit, CFieldSecurity::kHidden, 0);
    LArray composites(4);
    for (uint32_t c : {5u, (2u << 16) | 7u}) composites.InsertItemsAt(1, LArray::index_Last, &c);
    EXPECT_TRUE(list.IsAnyFieldHiddenForViewEdit(kDfct, composites, 0));
    uint32_t owner = 1;
    EXPECT_FALSE(list.IsAnyFieldHiddenForMode(kDfct, composites, 1, 0, &owner));
    owner = 2;
    EXPECT_TRUE(list.IsAnyFieldHiddenForMode(kDfct, composites, 1, 0, &owner));
    const uint32_t arr[] = {5u, (2u << 16) | 7u};
    EXPECT_TRUE(list.IsAnyFieldHidden(arr, 2, kDfct, 0, CFieldSecurity::kViewEdit, true));
    EXPECT_FALSE(list.IsAnyFieldHidden(arr, 2, kDevt, 0, CFieldSecurity::kViewEdit, true));  // no mapping
    EXPECT_FALSE(list.IsAnyFieldHidden(nullptr, 2, kDfct, 0, CFieldSecurity::kViewEdit, true));
}

TEST(CFieldSecurityList, WireRoundTripKeepsEmptySlotsAndSubtypes) {
    CFieldSecurityList list;
    list.SetFieldSecurity(kDfct, 5, CFieldSecurity::kAdd, CFieldSecurity::kHidden, 0);
    list.SetFieldSecurity(kDfct, 6, CFieldSecurity::kAdd, CFieldSecurity::kReadOnly, 8);
    LList entries;
    CFieldSecurity a(kDfct, 1, 1, 1);
    ZQAppendPtr(entries, &a);
    // Write by hand: general list with an empty slot.
    CZQReqBuffer b;
    b += 2;
    b += static_cast<unsigned char>(0);
    b += static_cast<unsigned char>(1);
    a.WriteToReqBuffer(b);
    b += 0;
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CFieldSecurityList read;
    read.ReadFromReqBuffer(b);
    ASSERT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(read.GetFieldSecurityByIndex(1), nullptr);
    EXPECT_EQ(read.GetFieldSecurityByIndex(2)->m_restriction, 1);

    std::unique_ptr<CFieldSecurityList> clone(list.Clone());
    EXPECT_TRUE(clone->IsFieldHiddenForAdd(kDfct, 5, 0));
    EXPECT_TRUE(clone->IsFieldReadOnlyForAdd(kDfct, 6, 8));
    CFieldSecurityList copied(list);
    EXPECT_TRUE(copied.IsFieldReadOnlyForAdd(kDfct, 6, 8));
    CFieldSecurityList fromEntries;
    fromEntries.CopyFromFieldRestrictionList(entries);
    EXPECT_TRUE(fromEntries.IsFieldReadOnlyForAdd(kDfct, 1, 0));
    EXPECT_EQ(fromEntries.GetSubtypeList(), nullptr);
}

// The subtype records come in the server's order and stay in it (the lookups
// walk the whole list); Sort orders them by table, then subtype.
TEST(CFieldSecurityList, SubtypeRecordsKeepTheWireOrder) {
    CZQReqBuffer b;
    b += 2;
    CSubtypeFieldSecurity(kDfct, 8).WriteMembersToReqBuffer(b);
    CSubtypeFieldSecurity(kDfct, 3).WriteMembersToReqBuffer(b);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CSubtypeFieldSecurityList read;
    read.ReadFromReqBuffer(b);
    ASSERT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(read.GetAt(1)->m_subtypeID, 8u);
    EXPECT_EQ(read.GetAt(2)->m_subtypeID, 3u);
    read.Sort();
    EXPECT_EQ(read.GetAt(1)->m_subtypeID, 3u);
}

}  // namespace
