#include "foundation/records/CFieldItemName.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/records/CFieldDisplayName.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::vector<uint32_t> IndexValues(const CFieldItemNameList& list) {
    std::vector<uint32_t> out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) out.push_back(list.GetNameAt(i)->m_indexValue);
    return out;
}

CFieldItemNameEditObj* EditObj(uint32_t id, uint32_t index, const char* text) {
    auto* item = new CFieldItemNameEditObj();
    item->SetDBRecordID(id);
    item->m_indexValue = index;
    item->m_descriptor = text;
    return item;
}

TEST(CFieldItemNameList, OrderedByIndexWithARecordIdView) {
    CFieldItemNameList list(ZQFourCC("dfct"));
    list.AddName(CZQString("c"), 3, 30);
    list.AddName(CZQString("a"), 1, 50);
    list.AddName(CZQString("b"), 2, 10);
    EXPECT_EQ(IndexValues(list), (std::vector<uint32_t>{1, 2, 3}));
    uint32_t pos = 0;
    CItemToTrack* found = list.FindItemByRecordID(50, &pos);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(pos, 3u);  // position in the record-id view
    std::unique_ptr<CFieldItemName> removed(list.RemoveNameAt(1));
    EXPECT_EQ(list.FindItemByRecordID(50), nullptr);
    EXPECT_TRUE(list.DescriptorExistsInList(CZQString("b"), 0));
    EXPECT_FALSE(list.DescriptorExistsInList(CZQString("b"), 1));
    EXPECT_FALSE(list.DescriptorExistsInList(CZQString("B"), 0));

    // Round trip, with the view rebuilt.
    CZQReqBuffer b;
    list.m_popupListID = 77;
    list.WriteToReqBuffer(b);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CFieldItemNameList back;
    back.ReadFromReqBuffer(b);
    EXPECT_EQ(back.m_popupListID, 77u);
    EXPECT_EQ(IndexValues(back), (std::vector<uint32_t>{2, 3}));
    EXPECT_NE(back.FindItemByRecordID(30), nullptr);
}

TEST(CFieldItemNameList, MergeClearsModifiedFlagsCloneKeepsThem) {
    CFieldItemNameList source;
    source.AddName(CZQString("a"), 1, 5);
    source.GetNameAt(1)->SetModified(true);
    source.AddName(CZQString("gone"), 2, 6);
    source.GetNameAt(2)->SetMarkedForDeletion(true);
    CFieldItemNameList cloned, merged;
    cloned.CloneFrom(source, true);
    merged.MergeChangesFrom(source);
    ASSERT_EQ(cloned.GetCount(), 2u);
    EXPECT_TRUE(cloned.GetNameAt(1)->IsModified());
    ASSERT_EQ(merged.GetCount(), 1u);
    EXPECT_FALSE(merged.GetNameAt(1)->IsModified());
}

TEST(CFieldItemNameEditObjList, ReOrderAndDelete) {
    CFieldItemNameEditObjList list;
    list.AddNameEditObj(EditObj(1, 1, "one"));
    list.AddNameEditObj(EditObj(3, 3, "three"));
    list.AddNameEditObj(EditObj(4, 4, "four"));
    CFieldItemNameEditObj* deleted = EditObj(9, 9, "old");
    deleted->SetMarkedForDeletion(true);
    deleted->m_replacementIndex = 3;
    list.AddNameEditObj(deleted);
    list.ReOrder();
    EXPECT_EQ(list.FindItemByRecordID(3) != nullptr, true);
    EXPECT_EQ(static_cast<CFieldItemName*>(list.FindItemByRecordID(3))->m_indexValue, 2u);
    EXPECT_EQ(static_cast<CFieldItemName*>(list.FindItemByRecordID(4))->m_indexValue, 3u);
    EXPECT_FALSE(static_cast<CFieldItemName*>(list.FindItemByRecordID(1))->IsModified());
    EXPECT_TRUE(static_cast<CFieldItemName*>(list.FindItemByRecordID(4))->IsModified());
    EXPECT_EQ(deleted->m_replacementIndex, 2u);

    // A never-stored value goes; a stored one stays, marked, pointing at its replacement.
    list.AddNameEditObj(EditObj(0xFFFFFFFFu, 4, "new"));
    uint32_t before = list.GetCount();
    list.DeleteObjByIndex(4, 1);
    EXPECT_EQ(list.GetCount(), before - 1);
    list.DeleteObjByIndex(3, 1);
    CFieldItemNameEditObj* four = static_cast<CFieldItemNameEditObj*>(list.FindItemByRecordID(4));
    EXPECT_TRUE(four->IsMarkedForDeletion());
    EXPECT_EQ(four->m_replacementIndex, 1u);
    EXPECT_TRUE(static_cast<CFieldItemNameEditObj*>(list.FindItemByRecordID(1))->m_replacesDeleted);
}

TEST(CFieldItemNameEditObjList, SortSwapAndClone) {
    CFieldItemNameEditObjList list;
    list.AddNameEditObj(EditObj(1, 1, "beta"));
    list.AddNameEditObj(EditObj(2, 2, "Alpha"));
    list.AddNameEditObj(EditObj(3, 3, "gamma"));
    list.SortByDescriptor(true, true, false);
    EXPECT_EQ(list.GetNameAt(1)->m_descriptor, "Alpha");
    EXPECT_EQ(IndexValues(list), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_TRUE(list.SwapItemsByIndex(1, 3));
    EXPECT_EQ(list.GetNameAt(1)->m_descriptor, "gamma");
    EXPECT_EQ(IndexValues(list), (std::vector<uint32_t>{1, 2, 3}));
    const uint32_t seven = 7;
    list.GetEditObjAt(1)->m_set.AddItemIfUnique(&seven);
    list.m_flag = false;
    list.m_value16 = 12;
    CFieldItemNameEditObjList copy;
    list.CloneInto(copy, true);
    EXPECT_FALSE(copy.m_flag);
    EXPECT_EQ(copy.m_value16, 12);
    ASSERT_EQ(copy.GetCount(), 3u);
    EXPECT_EQ(copy.GetEditObjAt(1)->m_set.GetCount(), 1u);
    EXPECT_NE(copy.FindItemByRecordID(3), nullptr);
}

TEST(CFieldItemNameListList, RoundTripAndLookups) {
    CFieldItemNameListList lists;
    lists.m_owns = true;
    for (uint32_t k = 1; k <= 2; ++k) {
        auto* l = new CFieldItemNameList(k);
        l->m_popupListID = 100 + k;
        l->AddName(CZQString("x"), 1, k);
        lists.AddList(l);
    }
    CZQReqBuffer b;
    ASSERT_TRUE(lists.WriteToReqBuffer(b));
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CFieldItemNameListList back;
    back.m_owns = true;
    EXPECT_TRUE(back.ReadFromReqBuffer(b));
    EXPECT_EQ(back.GetTotalMenuItemsCount(), 2u);
    ASSERT_NE(back.GetPopupListWithID(102), nullptr);
    EXPECT_EQ(back.GetPopupListWithID(102)->GetEntityType(), 2u);
    EXPECT_EQ(back.GetPopupListWithID(5), nullptr);
}

TEST(CFieldDisplayNameList, LookupsAndRoundTrip) {
    CFieldDisplayNameList names;
    names.AddDisplayName(30, CZQString("Thirty"));
    names.AddDisplayName(4, CZQString("Four"));
    names.AddDisplayName(0x80000000u, CZQString("High"));
    EXPECT_EQ(*names.GetDisplayName(4), "Four");
    EXPECT_EQ(names.GetDisplayName(5), nullptr);
    EXPECT_TRUE(names.GetSafeDisplayName(5).IsEmpty());
    std::unique_ptr<CFieldDisplayNameList> copy(names.Clone());
    ASSERT_EQ(copy->GetCount(), 3u);
    EXPECT_EQ(copy->GetNameAt(3)->m_displayName, "High");  // unsigned order
    EXPECT_EQ(*copy->GetDisplayName(30), "Thirty");
}

TEST(CFieldItemValueListNameList, SortMembers) {
    CFieldItemValueListNameList list;
    auto add = [&](uint32_t id, const char* name) {
        auto* n = new CFieldItemValueListName();
        n->SetDBRecordID(id);
        n->m_name = name;
        CItemWithDBRecordId* p = n;
        list.AddItem(&p);
    };
    add(9, "b");
    add(2, "b");
    add(5, "a");
    list.Sort();
    auto at = [&](uint32_t i) { return static_cast<CFieldItemValueListName*>(list.GetRecordAt(i)); };
    EXPECT_EQ(at(1)->GetDBRecordID(), 5u);
    EXPECT_EQ(at(2)->GetDBRecordID(), 2u);
    EXPECT_EQ(at(3)->GetDBRecordID(), 9u);
    EXPECT_TRUE(CFieldItemValueListName().IsNewDBRecordID());
    CFieldItemValueListName zero;
    zero.SetDBRecordID(0);
    EXPECT_TRUE(zero.IsNewDBRecordID());
    CFieldItemValueListNameList copy;
    at(1)->SetMarkedForDeletion(true);
    copy.CopyFromList(list, false);
    EXPECT_EQ(copy.GetCount(), 2u);
}

}  // namespace
