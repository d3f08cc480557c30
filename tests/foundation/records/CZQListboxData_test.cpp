// List boxes: insertion, sorted insertion by probing, selection, wire form
// through the request buffer's stream operators.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/records/CZQListboxData.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::string TextAt(const CZQListboxData& box, uint32_t index) {
    CZQString t;
    box.GetEntryAt(index, nullptr, nullptr, t);
    return t.GetSafeStringPtr();
}

TEST(CZQListboxData, InsertAndSortedInsert) {
    CZQListboxData box;
    EXPECT_EQ(box.AddEntryAt(-1, 1, 0, "banana"), 1);
    EXPECT_EQ(box.AddEntryAt(-1, 2, 0, "date"), 2);
    EXPECT_EQ(box.AddEntryAt(1, 3, 1, "apple"), 1);
    EXPECT_EQ(box.AddEntrySortedByText(4, 0, CZQString("Cherry")), 3);
    EXPECT_EQ(box.AddEntrySortedByText(5, 0, CZQString("BANANA")), 3);  // after the equal text
    EXPECT_EQ(TextAt(box, 1), "apple");
    EXPECT_EQ(TextAt(box, 4), "Cherry");
    uint32_t data = 0;
    uint16_t sel = 9;
    CZQString t;
    EXPECT_TRUE(box.GetEntryAt(1, &data, &sel, t));
    EXPECT_EQ(data, 3u);
    EXPECT_EQ(sel, 1);
    EXPECT_FALSE(box.GetEntryAt(6, &data, &sel, t));
    box.RemoveEntryByData(5);
    EXPECT_EQ(box.GetCount(), 4u);
}

TEST(CZQListboxData, UnorderedTextsFollowTheProbes) {
    CZQListboxData box;
    box.AddEntryAt(-1, 1, 0, "z");
    box.AddEntryAt(-1, 2, 0, "a");
    box.AddEntryAt(-1, 3, 0, "y");
    // Probes: index 2 ("a") -> low, index 3 ("y") -> high; lands at 3.
    EXPECT_EQ(box.AddEntrySortedByText(4, 0, CZQString("m")), 3);
}

TEST(CZQListboxData, SelectionFromDropdownAndList) {
    CZQDropdownData drop;
    drop.AddEntry(10, CZQString("ten"));
    drop.AddEntry(20, CZQString("twenty"));
    drop.SetSelectedIndex(2);
    CZQListboxData box;
    box.AddEntryAt(-1, 99, 1, "old");
    box.InitFromDropdownData(drop, nullptr);
    ASSERT_EQ(box.GetCount(), 2u);
    uint16_t sel = 0;
    CZQString t;
    box.GetEntryAt(2, nullptr, &sel, t);
    EXPECT_EQ(sel, 1);
    CAdvDynamicArray chosen;
    uint32_t v = 10;
    chosen.InsertItemsAt(1, LArray::index_Last, &v);
    box.InitFromDropdownData(drop, &chosen);
    box.GetEntryAt(1, nullptr, &sel, t);
    EXPECT_EQ(sel, 1);
    box.GetEntryAt(2, nullptr, &sel, t);
    EXPECT_EQ(sel, 0);
}

TEST(CZQListboxData, ReplaceCharSequence) {
    CZQListboxData box;
    box.AddEntryAt(-1, 1, 0, "a-b");
    box.AddEntryAt(-1, 2, 0, "-");
    box.ReplaceCharSequence("-", "+", true);
    EXPECT_EQ(TextAt(box, 1), "a-b");
    EXPECT_EQ(TextAt(box, 2), "+");
    box.ReplaceCharSequence("-", "+", false);
    EXPECT_EQ(TextAt(box, 1), "a+b");
}

TEST(CZQListboxData, WireFormAppendsAndBoundsCount) {
    CZQListboxData box;
    box.AddEntryAt(-1, 7, 1, "seven");
    box.AddEntryAt(-1, 8, 0, "");
    CZQReqBuffer b;
    b += box;
    EXPECT_EQ(b.GetDetailLength(), 4u + (4 + 2 + 4 + 5) + (4 + 2 + 4));
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQListboxData read;
    read.AddEntryAt(-1, 1, 0, "kept");
    EXPECT_TRUE(b.GetDetail(read));
    ASSERT_EQ(read.GetCount(), 3u);
    EXPECT_EQ(TextAt(read, 2), "seven");
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQListboxData* fresh = nullptr;
    EXPECT_TRUE(b.GetDetail(&fresh));
    std::unique_ptr<CZQListboxData> owned(fresh);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetCount(), 2u);
    std::unique_ptr<CZQListboxData> clone(box.Clone());
    EXPECT_EQ(clone->GetCount(), 2u);

    CZQReqBuffer hostile;
    hostile += 0x10000000;
    hostile += 1u;
    hostile.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQListboxData* none = reinterpret_cast<CZQListboxData*>(0x1);
    EXPECT_FALSE(hostile.GetDetail(&none));
    EXPECT_EQ(none, nullptr);
}

}  // namespace
