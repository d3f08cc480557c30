/*
 * Checks a list that holds one dropdown per field record ID, with indexes counted from 1. The
 * first test adds, replaces, overwrites and removes elements, then asks for IDs and indexes that
 * are not there. The second writes the list to a CZQReqBuffer and reads it into a list that
 * already has elements, which shows that reading merges by ID. It ends with counts that do not fit
 * the data behind them.
 */
#include "foundation/records/CListOfFieldDropdownList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::string TextFor(const CZQDropdownData* d, uint32_t data) {
    CZQString t;
    if (d == nullptr || !d->GetTextForData(data, t)) return "<none>";
    return std::string(t.GetSafeStringPtr(), t.GetLength());
}

CFieldDropdownList* Element(uint32_t id, uint32_t data, const char* text) {
    auto* e = new CFieldDropdownList(id);
    e->GetDropdown().AddEntry(data, CZQString(text));
    return e;
}

}  // namespace

TEST(ListOfFieldDropdownList, OneElementPerField) {
    CListOfFieldDropdownList list;
    EXPECT_FALSE(list.AddValueToList(nullptr));
    // The refused element stays with the caller, so the unique_ptr deletes it. Accepted elements
    // are never freed by the test.
    std::unique_ptr<CFieldDropdownList> unset(new CFieldDropdownList());
    EXPECT_FALSE(list.AddValueToList(unset.get()));
    EXPECT_TRUE(list.AddValueToList(Element(7, 1, "Low")));
    EXPECT_TRUE(list.AddValueToList(Element(9, 2, "High")));
    EXPECT_TRUE(list.AddValueToList(Element(7, 3, "Mid")));  // replaces in place
    ASSERT_EQ(list.GetCount(), 2u);
    uint32_t index = 0;
    // ID 7 was added first and replaced in place, so it is still at index 1.
    EXPECT_EQ(TextFor(list.FindDropdownDataByFieldRecordID(7, &index), 3), "Mid");
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(TextFor(list.FindDropdownDataByFieldRecordID(7), 1), "<none>");

    CZQDropdownData d;
    d.AddEntry(5, CZQString("Five"));
    EXPECT_TRUE(list.SetValueInList(9, d));
    EXPECT_EQ(TextFor(list.FindDropdownDataByFieldRecordID(9), 5), "Five");
    EXPECT_EQ(TextFor(list.FindDropdownDataByFieldRecordID(9), 2), "<none>");
    // ID 11 is not in the list yet, so setting its value adds an element: 7, 9 and 11 make three.
    EXPECT_TRUE(list.SetValueInList(11, d));
    EXPECT_FALSE(list.SetValueInList(0xFFFFFFFFu, d));
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_TRUE(list.RemoveByFieldRecordID(7));
    EXPECT_FALSE(list.RemoveByFieldRecordID(7));
    EXPECT_EQ(list.FindByIndex(3), nullptr);
    // index still holds 1 from the earlier find; a failed find sets it to 0.
    EXPECT_EQ(list.FindByFieldRecordID(7, &index), nullptr);
    EXPECT_EQ(index, 0u);
}

TEST(ListOfFieldDropdownList, WireFormRoundTripsAndMerges) {
    CListOfFieldDropdownList list;
    list.AddValueToList(Element(7, 1, "Low"));
    list.AddValueToList(Element(9, 2, "High"));
    CZQReqBuffer b;
    EXPECT_TRUE(list.WriteToReqBuffer(b));
    // The element count comes right after the header, followed by the first element's ID.
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    int count = 0;
    unsigned int id = 0;
    b.GetDetail(&count);
    b.GetDetail(&id);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(id, 7u);

    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CListOfFieldDropdownList back;
    back.AddValueToList(Element(4, 4, "Kept"));
    // ID 9 is also in the buffer, so its old entry goes, while 4 is kept and 7 is added: 2 + 2 - 1
    // = 3 elements.
    back.AddValueToList(Element(9, 8, "Old"));
    EXPECT_TRUE(back.ReadMembersFromReqBuffer(b));
    EXPECT_EQ(back.GetCount(), 3u);
    EXPECT_EQ(TextFor(back.FindDropdownDataByFieldRecordID(4), 4), "Kept");
    EXPECT_EQ(TextFor(back.FindDropdownDataByFieldRecordID(9), 2), "High");
    EXPECT_EQ(TextFor(back.FindDropdownDataByFieldRecordID(9), 8), "<none>");

    CFieldDropdownList copy(3);
    back.FindByFieldRecordID(7)->Clone(copy);
    EXPECT_EQ(copy.GetFieldRecordID(), 7u);
    EXPECT_EQ(TextFor(&copy.GetDropdown(), 1), "Low");

    // Counts of 0 or less read nothing; a count beyond the data stops.
    CZQReqBuffer negative;
    negative += -5;
    negative.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_TRUE(back.ReadMembersFromReqBuffer(negative));
    EXPECT_EQ(back.GetCount(), 3u);
    CZQReqBuffer huge;
    huge += 0x7FFFFFFF;
    // Only this one value follows the huge count, so the read must fail without adding an element.
    huge += 1u;
    huge.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_FALSE(back.ReadMembersFromReqBuffer(huge));
    EXPECT_EQ(back.GetCount(), 3u);
}
