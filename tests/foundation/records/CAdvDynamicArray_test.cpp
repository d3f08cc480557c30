/*
 * Checks an array of fixed-size items: its wire form, comparison, text conversions, list
 * operations and storage steps. Cases build an array with Of, change it and read it back through
 * Values, which widens items to 64 bits so that signed 2-byte and unsigned 4-byte items compare in
 * one type. Positions count from 1. A read from a request buffer needs the cursor set to byte 11
 * first, where the detail begins.
 */
#include "foundation/records/CAdvDynamicArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Two-byte items pass through int16_t and keep their sign; others are read unsigned. So -3 stays
// -3, while 0xFFFFFFFF comes back as 4294967295.
std::vector<int64_t> Values(const CAdvDynamicArray& a) {
    std::vector<int64_t> v;
    for (uint32_t i = 1; i <= a.GetCount(); ++i) {
        if (a.GetItemSize(i) == 2) {
            int16_t s = 0;
            a.FetchItemAt(i, &s);
            v.push_back(s);
        } else {
            v.push_back(a.GetUInt32At(i));
        }
    }
    return v;
}

CAdvDynamicArray Of(std::initializer_list<uint32_t> values) {
    CAdvDynamicArray a(4);
    for (uint32_t v : values) a.AddUInt32(v);
    return a;
}

TEST(CAdvDynamicArray, WireBytes) {
    CAdvDynamicArray a = Of({1, 2});
    CZQReqBuffer b;
    a.WriteToReqBuffer(b);
    // Item size, count, then the items, each a little-endian 32-bit word: 4 + 4 + 2 x 4 = 16
    // bytes. The explicit length is needed because the expected bytes include zeros.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.GetData()) + 11, b.GetDetailLength()),
              std::string("\x04\0\0\0\x02\0\0\0\x01\0\0\0\x02\0\0\0", 16));

    CAdvDynamicArray shorts(2);
    short s = -3;
    shorts.InsertItemsAt(1, LArray::index_Last, &s);
    CZQReqBuffer c;
    shorts.WriteToReqBuffer(c);
    c.SetCursor(11);
    CAdvDynamicArray back(c);  // takes the item size from the wire
    EXPECT_EQ(back.GetItemSize(1), 2u);
    EXPECT_EQ(Values(back), (std::vector<int64_t>{-3}));
}

TEST(CAdvDynamicArray, HostileAndTruncatedInput) {
    struct Row {
        std::vector<uint32_t> words;  // the detail as u32 words
        bool ok;
        uint32_t count;
    } rows[] = {
        {{4, 0x40000000, 1, 2}, false, 0},  // size x count overflows 32 bits
        {{4, 0xFFFFFFFF}, false, 0},
        {{4, 3, 1, 2}, false, 0},  // fewer items than announced
        {{0, 5}, false, 0},
        {{4}, false, 0},
        {{8, 1, 7, 0}, true, 1},  // other sizes travel raw
        {{4, 2, 9, 8}, true, 2},
    };
    for (const Row& r : rows) {
        CZQReqBuffer b;
        for (uint32_t w : r.words) b += w;
        b.SetCursor(11);
        // Starts with three items so that a count of 0 shows a refused read also drops the old
        // contents. In the first row 4 x 0x40000000 wraps to 0, which a plain 32-bit size check
        // would let through.
        CAdvDynamicArray a = Of({5, 6, 7});
        EXPECT_EQ(a.ReadFromReqBuffer(b), r.ok) << r.words[0];
        EXPECT_EQ(a.GetCount(), r.count);
    }
}

TEST(CAdvDynamicArray, Equality) {
    EXPECT_TRUE(Of({1, 2}) == Of({1, 2}));
    EXPECT_TRUE(Of({1, 2}) != Of({2, 1}));
    CAdvDynamicArray shorts(2);
    short v[] = {1, 2};
    shorts.InsertItemsAt(1, LArray::index_Last, &v[0]);
    shorts.InsertItemsAt(1, LArray::index_Last, &v[1]);
    // Same numbers, but 2-byte items against 4-byte ones: the item size is part of equality.
    EXPECT_FALSE(shorts == Of({1, 2}));

    CAdvDynamicArray copy(Of({3, 4}));
    EXPECT_TRUE(copy == Of({3, 4}));
    copy = copy;
    EXPECT_EQ(Values(copy), (std::vector<int64_t>{3, 4}));
}

TEST(CAdvDynamicArray, TextConversions) {
    struct Row {
        const char* text;
        const char* delimiters;
        std::vector<int64_t> values;
    } rows[] = {
        {"5,,7", ",", {5, 7}},
        {"", ",", {}},
        {"1; 2 ;3", "; ", {1, 2, 3}},
        {"4294967295,12abc", ",", {4294967295LL, 12}},
    };
    for (const Row& r : rows) {
        // The 100 must survive, since parsing appends. Empty tokens add nothing, each delimiter
        // character separates by itself, and 12abc yields 12.
        CAdvDynamicArray a = Of({100});
        a.CopyListFromCharacterSepString(r.text, r.delimiters);
        std::vector<int64_t> expected{100};
        expected.insert(expected.end(), r.values.begin(), r.values.end());
        EXPECT_EQ(Values(a), expected) << r.text;
    }

    CAdvDynamicArray shorts(2);
    shorts.CopyListFromCommaSepString("-1,70000");
    // 70000 keeps only its low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(Values(shorts), (std::vector<int64_t>{-1, static_cast<int16_t>(70000)}));

    CZQString out("ids: ");
    // The first flag puts a space after each comma; the second prints items unsigned, so
    // 0xFFFFFFFF is 4294967295 with it and -1 without. Output is appended to the string.
    Of({1, 2, 3}).CopyListToCommaSepString(out, true, false);
    EXPECT_EQ(out, "ids: 1, 2, 3");
    out = "";
    Of({0xFFFFFFFFu, 2}).CopyListToCharacterSepString(out, ";", false, true);
    EXPECT_EQ(out, "4294967295;2");
    out = "";
    Of({0xFFFFFFFFu}).CopyListToCommaSepString(out, false, false);
    EXPECT_EQ(out, "-1");
    out = "x";
    CAdvDynamicArray(4).CopyListToCommaSepString(out, true, true);
    EXPECT_EQ(out, "x");

    CAdvDynamicArray unique = Of({9});
    unique.CopyUniqueListItemsFromStringUsingStrTokDelimsAndSort("5,3,9,3,-1", ",");
    EXPECT_EQ(Values(unique), (std::vector<int64_t>{0xFFFFFFFFu, 3, 5, 9}));  // signed order
}

TEST(CAdvDynamicArray, ListOperations) {
    CAdvDynamicArray a = Of({1, 2, 3, 4});
    CAdvDynamicArray target = Of({4, 9, 2});
    // 1 and 3 go, 2 and 4 keep their own order, and the missing 9 joins at the end. The result
    // tells whether anything changed.
    EXPECT_TRUE(a.SetListItemsPreserveOrder(&target));
    EXPECT_EQ(Values(a), (std::vector<int64_t>{2, 4, 9}));
    EXPECT_FALSE(a.SetListItemsPreserveOrder(&target));
    EXPECT_FALSE(a.SetListItemsPreserveOrder(nullptr));

    EXPECT_EQ(a.AddListItemsIfUnique(&target), 0u);
    CAdvDynamicArray more = Of({9, 10, 10});
    EXPECT_EQ(a.AddListItemsIfUnique(&more), 1u);

    // Source and destination are one array, so the append must stop at the original four items.
    a.AppendListFromList(&a);
    EXPECT_EQ(Values(a), (std::vector<int64_t>{2, 4, 9, 10, 2, 4, 9, 10}));
    a.CopyListFromList(&more);
    EXPECT_EQ(Values(a), (std::vector<int64_t>{9, 10, 10}));
    CAdvDynamicArray shorts(2);
    a.CopyListFromList(&shorts);  // another item size: unchanged
    EXPECT_EQ(a.GetCount(), 3u);
}

TEST(CGrowAdvDynamicArray, StorageSteps) {
    CGrowAdvDynamicArray a(4);
    a.AddUInt32(1);
    EXPECT_EQ(a.GetBytesAllocated(), 4u * 501);
    for (uint32_t i = 0; i < 600; ++i) a.AddUInt32(i);
    EXPECT_EQ(a.GetCount(), 601u);
    // The count comes first, then the position: 600 items go from position 2 on, leaving one of
    // 601. Storage shrinks to 251 items, and to nothing once the last item goes.
    a.RemoveItemsAt(600, 2);
    EXPECT_EQ(a.GetBytesAllocated(), 4u * 251);
    a.RemoveItemsAt(1, 1);
    EXPECT_EQ(a.GetBytesAllocated(), 0u);
}

}  // namespace
