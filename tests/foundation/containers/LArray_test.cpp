/*
 * Exercises an array of fixed-size items that are copied in and out by address, with optional
 * sorting, and the iterators that walk it. Positions count from 1; index 0 and index_Last have
 * special meanings that differ between inserting and the other calls. The iterator tests edit the
 * array during a walk and check that the array keeps its attached iterators on the right item, and
 * that they turn harmless once the array is deleted. Items and MakeInts convert between arrays and
 * vectors so that a whole state can be compared at once.
 */
#include "foundation/containers/LArray.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

std::vector<int32_t> Items(const LArray& a) {
    std::vector<int32_t> v;
    for (uint32_t i = 1; i <= a.GetCount(); ++i) {
        int32_t x = 0;
        EXPECT_TRUE(a.FetchItemAt(i, &x));
        v.push_back(x);
    }
    return v;
}

// Appends the values one by one. With keepSorted the requested index is ignored and each value
// goes to its sorted place. The caller deletes the array.
LArray* MakeInts(std::vector<int32_t> values, bool keepSorted = false) {
    LArray* a = new LArray(4, nullptr, keepSorted);
    for (int32_t v : values) a->InsertItemsAt(1, LArray::index_Last, &v);
    return a;
}

// Orders 8-byte {key, tag} items by key only, so equal keys can be told apart.
struct Keyed {
    int32_t key;
    int32_t tag;
};
class KeyComparator : public LComparator {
public:
    int32_t Compare(const void* a, const void* b, uint32_t, uint32_t) const override {
        int32_t ka = static_cast<const Keyed*>(a)->key, kb = static_cast<const Keyed*>(b)->key;
        // Comparing instead of subtracting avoids overflow for keys far apart; the second
        // comparison converts to 1 or 0.
        return ka < kb ? -1 : ka > kb;
    }
    // The key is a bare int32_t, not a Keyed, so FetchIndexOfKey can search without building a
    // whole item.
    int32_t CompareToKey(const void* item, uint32_t, const void* key) const override {
        int32_t ka = static_cast<const Keyed*>(item)->key, kb = *static_cast<const int32_t*>(key);
        return ka < kb ? -1 : ka > kb;
    }
};

TEST(LArray, FetchAndInsertIndices) {
    LArray a(4);
    int32_t x = 0;
    EXPECT_FALSE(a.FetchItemAt(LArray::index_Last, &x));
    int32_t v = 10;
    // For an insert, index 0 means the front. The return value is the position of the first
    // inserted item.
    EXPECT_EQ(a.InsertItemsAt(1, 0, &v), 1u);
    v = 30;
    EXPECT_EQ(a.InsertItemsAt(1, LArray::index_Last, &v), 2u);
    v = 40;
    // An index past the end appends, so 99 on a two-item array gives position 3.
    EXPECT_EQ(a.InsertItemsAt(1, 99, &v), 3u);
    v = 5;
    EXPECT_EQ(a.InsertItemsAt(1, 0, &v), 1u);
    v = 20;
    // One source value fills all three new slots: {5, 10, 30, 40} gets three 20s starting at
    // position 3.
    EXPECT_EQ(a.InsertItemsAt(3, 3, &v), 3u);
    EXPECT_EQ(Items(a), (std::vector<int32_t>{5, 10, 20, 20, 20, 30, 40}));
    EXPECT_EQ(a.InsertItemsAt(0, 1, &v), 0u);

    EXPECT_FALSE(a.FetchItemAt(0, &x));
    EXPECT_FALSE(a.FetchItemAt(a.GetCount() + 1, &x));
    ASSERT_TRUE(a.FetchItemAt(LArray::index_Last, &x));
    EXPECT_EQ(x, 40);

    uint16_t half = 0;
    uint32_t size = 2;
    // The size passed in limits the copy to the first two bytes of the four-byte item. On a
    // little-endian machine those bytes hold the 5.
    ASSERT_TRUE(a.FetchItemAt(1, &half, size));
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(half, 5);
}

TEST(LArray, RemoveRuns) {
    struct Case {
        uint32_t n, index;
        std::vector<int32_t> expect;
    } cases[] = {
        {5, 4, {1, 2, 3}},                    // run cut at the end
        {1, LArray::index_Last, {1, 2, 3, 4}},
        {2, 1, {3, 4, 5}},
        {3, 0, {1, 2, 3, 4, 5}},              // index 0: nothing
        {1, 6, {1, 2, 3, 4, 5}},              // past the end: nothing
        {0, 1, {1, 2, 3, 4, 5}},
        {0xFFFFFFFF, 2, {1}},                 // end overflows
    };
    for (const Case& c : cases) {
        LArray* a = MakeInts({1, 2, 3, 4, 5});
        // The run has to be cut by the number of items left, not by adding index and count: 2 +
        // 0xFFFFFFFF wraps to 1 in 32 bits, yet four items must go.
        a->RemoveItemsAt(c.n, c.index);
        EXPECT_EQ(Items(*a), c.expect) << c.n << " at " << c.index;
        delete a;
    }
}

TEST(LArray, ComparatorsCompareWithoutOverflow) {
    int32_t big = INT32_MAX, small = INT32_MIN;
    // Subtracting would give the wrong sign here: INT32_MIN - INT32_MAX wraps to 1 in 32 bits.
    EXPECT_LT(LInt32Comparator::GetComparator()->Compare(&small, &big, 4, 4), 0);
    EXPECT_GT(LInt32Comparator::GetComparator()->Compare(&big, &small, 4, 4), 0);
    int64_t b64 = INT64_MAX, s64 = INT64_MIN;
    // A 64-bit difference does not fit the 32-bit result, so the answer is exactly -1 or 1.
    EXPECT_EQ(LInt64Comparator::GetComparator()->Compare(&s64, &b64, 8, 8), -1);
    EXPECT_EQ(LInt64Comparator::GetComparator()->Compare(&b64, &s64, 8, 8), 1);
    int16_t b16 = INT16_MAX, s16 = INT16_MIN;
    EXPECT_LT(LInt16Comparator::GetComparator()->Compare(&s16, &b16, 2, 2), 0);

    LArray* a = MakeInts({INT32_MAX, -5, INT32_MIN, 0, 7});
    a->Sort();
    EXPECT_EQ(Items(*a), (std::vector<int32_t>{INT32_MIN, -5, 0, 7, INT32_MAX}));
    EXPECT_EQ(a->FetchIndexOf(&small), 1u);
    EXPECT_EQ(a->FetchIndexOf(&big), 5u);
    delete a;

    EXPECT_EQ(BlockCompare("ab", "abc", 2, 3), -1);
    EXPECT_EQ(BlockCompare("b", "a", 1, 1), 1);
    // Bytes compare as unsigned: 255 - 97 is 158. As a signed char, 0xff would be -1 and sort
    // before a.
    EXPECT_EQ(BlockCompare("\xff", "a", 1, 1), 0xff - 'a');
    // With length 0 no byte is compared, so different contents still count as equal.
    EXPECT_TRUE(BlocksAreEqual("x", "y", 0));
}

TEST(LArray, SortWithEqualKeys) {
    // Fewer than 18 items: one insertion pass keeps equal keys in order.
    struct Case {
        std::vector<int32_t> keys;
    } cases[] = {
        {{3, 1, 3, 2, 1, 3, 2, 1, 1, 3, 2, 2, 1, 3, 1, 2, 3}},  // 17
        {{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},  // 17 equal
        {{2, 1}},
        {{1}},
    };
    for (const Case& c : cases) {
        LArray a(sizeof(Keyed), new KeyComparator, false);
        for (size_t i = 0; i < c.keys.size(); ++i) {
            // The tag is the insertion number, so among equal keys rising tags prove that the sort
            // kept their order.
            Keyed k{c.keys[i], int32_t(i)};
            a.InsertItemsAt(1, LArray::index_Last, &k);
        }
        a.Sort();
        EXPECT_TRUE(a.IsSorted());
        // The starting key is below the keys in the table, so the first item skips the tag check.
        Keyed prev{INT32_MIN, -1};
        for (uint32_t i = 1; i <= a.GetCount(); ++i) {
            Keyed k;
            a.FetchItemAt(i, &k);
            EXPECT_LE(prev.key, k.key);
            if (prev.key == k.key) {
                EXPECT_LT(prev.tag, k.tag) << "equal keys reordered";
            }
            prev = k;
        }
    }
    // Longer arrays are sorted (the wider gaps need not keep equal keys in order).
    LArray big(sizeof(Keyed), new KeyComparator, false);
    for (int32_t i = 0; i < 200; ++i) {
        // 37 and 11 share no factor, so the keys run through 0 to 10 in mixed order (0, 4, 8, 1,
        // ...). Key 4 is therefore present many times and key 11 is absent.
        Keyed k{(i * 37) % 11, i};
        big.InsertItemsAt(1, 0, &k);
    }
    big.Sort();
    Keyed prev{INT32_MIN, 0};
    for (uint32_t i = 1; i <= big.GetCount(); ++i) {
        Keyed k;
        big.FetchItemAt(i, &k);
        EXPECT_LE(prev.key, k.key);
        prev = k;
    }
    int32_t key = 4;
    uint32_t at = big.FetchIndexOfKey(&key);
    ASSERT_NE(at, 0u);
    Keyed k;
    // Several items have key 4 and the search may land on any of them, so the key is checked and
    // not the position.
    big.FetchItemAt(at, &k);
    EXPECT_EQ(k.key, 4);
    key = 11;
    EXPECT_EQ(big.FetchIndexOfKey(&key), 0u);
}

TEST(LArray, KeepSortedMode) {
    LArray* a = MakeInts({5, 1, 4}, true);
    EXPECT_EQ(Items(*a), (std::vector<int32_t>{1, 4, 5}));
    int32_t v = 3;
    a->InsertItemsAt(1, 1, &v);  // any index: sorted place
    EXPECT_EQ(Items(*a), (std::vector<int32_t>{1, 3, 4, 5}));
    // Swapping or moving by hand would break the sorted order, so both calls leave a keep-sorted
    // array alone.
    a->SwapItems(1, 4);
    a->MoveItem(1, 3);
    EXPECT_EQ(Items(*a), (std::vector<int32_t>{1, 3, 4, 5}));
    v = 9;
    a->AssignItemsAt(1, 1, &v);  // re-placed
    EXPECT_EQ(Items(*a), (std::vector<int32_t>{3, 4, 5, 9}));
    // The query gives the place where the value belongs without inserting it: 9 is at 4, 100 would
    // go to count + 1 = 5, and -1 to 1.
    EXPECT_EQ(a->FetchInsertIndexOf(&v), 4u);
    v = 100;
    EXPECT_EQ(a->FetchInsertIndexOf(&v), 5u);
    v = -1;
    EXPECT_EQ(a->FetchInsertIndexOf(&v), 1u);
    delete a;

    LArray unsorted(4);
    v = 1;
    unsorted.InsertItemsAt(1, 1, &v);
    // An unsorted array has no proper place for a value, so the answer is the end marker; an empty
    // one gives 1.
    EXPECT_EQ(unsorted.FetchInsertIndexOf(&v), LArray::index_Last);
    LArray empty(4);
    EXPECT_EQ(empty.FetchInsertIndexOf(&v), 1u);
}

TEST(LArray, SwapMoveAssignAndSearch) {
    LArray* a = MakeInts({1, 2, 3, 4, 5});
    a->SwapItems(1, LArray::index_Last);
    EXPECT_EQ(Items(*a), (std::vector<int32_t>{5, 2, 3, 4, 1}));
    // The target is the position the item has afterwards: 5 leaves position 1, the others close
    // up, and it lands at 4.
    a->MoveItem(1, 4);
    EXPECT_EQ(Items(*a), (std::vector<int32_t>{2, 3, 4, 5, 1}));
    a->MoveItem(5, 1);
    EXPECT_EQ(Items(*a), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    a->SwapItems(0, 1);
    a->MoveItem(2, 9);
    EXPECT_EQ(Items(*a), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    int32_t v = 7;
    // Assigning does not grow the array: of ten requested items only positions 4 and 5 exist and
    // are overwritten.
    a->AssignItemsAt(10, 4, &v);
    EXPECT_EQ(Items(*a), (std::vector<int32_t>{1, 2, 3, 7, 7}));
    EXPECT_EQ(a->FetchIndexOf(&v), 4u);  // linear: first match
    EXPECT_EQ(a->AddItemIfUnique(&v), 0u);
    v = 8;
    EXPECT_EQ(a->AddItemIfUnique(&v), 6u);
    a->Remove(&v);
    EXPECT_EQ(a->GetCount(), 5u);
    delete a;
}

TEST(LArray, CompareArraysAndCopy) {
    LArray* shortOne = MakeInts({9});
    LArray* longOne = MakeInts({1, 1});
    // The item count decides before the values do, so {9} is less than {1, 1}.
    EXPECT_TRUE(shortOne->IsLessThan(*longOne));
    EXPECT_FALSE(longOne->IsLessThan(*shortOne));

    LArray copy(4, nullptr, true);
    LArray* src = MakeInts({3, 1, 2});
    // Copy takes the items but the target keeps its own keep-sorted setting. The result then
    // differs from the source because equality goes by position.
    copy.Copy(*src);
    EXPECT_EQ(Items(copy), (std::vector<int32_t>{1, 2, 3}));  // kept sorted
    EXPECT_FALSE(copy.IsEqualTo(*src));
    LArray plain(4);
    plain.Copy(*src);
    EXPECT_TRUE(plain.IsEqualTo(*src));
    delete shortOne;
    delete longOne;
    delete src;
}

TEST(LArray, GrowListStorage) {
    CVRGrowList g;
    void* p = &g;
    g.InsertItemsAt(1, LArray::index_Last, &p);
    // The first insert reserves ten items beyond the one needed, at 8 bytes per pointer.
    EXPECT_EQ(g.GetBytesAllocated(), 11u * 8);
    for (int i = 0; i < 29; ++i) g.InsertItemsAt(1, LArray::index_Last, &p);
    EXPECT_EQ(g.GetCount(), 30u);
    g.RemoveItemsAt(25, 1);  // 5 left, far more than 10 free: 5 + 5 spare
    EXPECT_EQ(g.GetBytesAllocated(), 10u * 8);
    g.Clear();
    EXPECT_EQ(g.GetBytesAllocated(), 0u);
    EXPECT_EQ(g.GetItemsPointer(), nullptr);

    CVRGrowList reserved(4, 7);
    EXPECT_EQ(reserved.GetBytesAllocated(), 28u);

    LArray a(4);
    int32_t v = 1;
    a.InsertItemsAt(1, 1, &v);
    EXPECT_EQ(a.GetBytesAllocated(), 8u);  // one spare item
    a.InsertItemsAt(1, 1, &v);
    EXPECT_EQ(a.GetBytesAllocated(), 8u);
    a.EnsureSpaceForAdditionalItems(3);
    // Growth takes twice the current count plus the request: 2 * 2 + 3 = 7 items of 4 bytes.
    EXPECT_EQ(a.GetBytesAllocated(), 4u * (2 * 2 + 3));
    // Called for its side effect: asking for the raw pointer trims the storage to the two items in
    // use.
    a.GetItemsPointer();
    EXPECT_EQ(a.GetBytesAllocated(), 8u);
}

// ---------------------------------------------------------------------------
// Iterators

TEST(LArrayIterator, RemoveCurrentWhileIterating) {
    LArray* a = MakeInts({1, 2, 3, 4, 5});
    std::vector<int32_t> seen;
    // Index 0 is before the first item, so the first Next gives item 1.
    LArrayIterator it(*a, 0);
    int32_t x;
    while (it.Next(&x)) {
        seen.push_back(x);
        // The following item slides into the removed position. Next must return that item and not
        // step past it, or every second value would be skipped.
        a->RemoveItemsAt(1, it.GetCurrentIndex());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(a->GetCount(), 0u);
    delete a;
}

TEST(LArrayIterator, ChangesAtBothEndsWhileIterating) {
    // Each row: after visiting `when`, apply an edit; the rest of the walk is checked.
    enum Op { RemoveFirst, RemoveLast, InsertFront, InsertEnd, RemoveBeforeCurrent, RemoveCurrentAndNext };
    struct Case {
        const char* name;
        int32_t when;
        Op op;
        std::vector<int32_t> seen;
        std::vector<int32_t> after;
    } cases[] = {
        {"remove first", 2, RemoveFirst, {1, 2, 3, 4, 5}, {2, 3, 4, 5}},
        {"remove last", 2, RemoveLast, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"insert front", 2, InsertFront, {1, 2, 3, 4, 5}, {99, 1, 2, 3, 4, 5}},
        {"insert end", 2, InsertEnd, {1, 2, 3, 4, 5, 99}, {1, 2, 3, 4, 5, 99}},
        {"insert end at last", 5, InsertEnd, {1, 2, 3, 4, 5, 99}, {1, 2, 3, 4, 5, 99}},
        {"remove before current", 3, RemoveBeforeCurrent, {1, 2, 3, 4, 5}, {1, 3, 4, 5}},
        {"remove current and next", 2, RemoveCurrentAndNext, {1, 2, 4, 5}, {1, 4, 5}},
        {"remove last at last", 5, RemoveLast, {1, 2, 3, 4, 5}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        LArray* a = MakeInts({1, 2, 3, 4, 5});
        std::vector<int32_t> seen;
        LArrayIterator it(*a, 0);
        int32_t x, v = 99;
        bool done = false;
        while (it.Next(&x)) {
            seen.push_back(x);
            // The edit is applied once per row; the rest of the loop only records what the walk
            // sees.
            if (x != c.when || done) continue;
            done = true;
            // Positions shift under the iterator. For insert front at 2, item 2 moves to position
            // 3, and without an adjustment Next would return it again.
            uint32_t cur = it.GetCurrentIndex();
            switch (c.op) {
                case RemoveFirst: a->RemoveItemsAt(1, 1); break;
                case RemoveLast: a->RemoveItemsAt(1, LArray::index_Last); break;
                case InsertFront: a->InsertItemsAt(1, 0, &v); break;
                case InsertEnd: a->InsertItemsAt(1, LArray::index_Last, &v); break;
                case RemoveBeforeCurrent: a->RemoveItemsAt(1, cur - 1); break;
                case RemoveCurrentAndNext: a->RemoveItemsAt(2, cur); break;
            }
        }
        EXPECT_EQ(seen, c.seen) << c.name;
        EXPECT_EQ(Items(*a), c.after) << c.name;
        delete a;
    }
}

TEST(LArrayIterator, RemovedStateFollowsLaterEdits) {
    LArray* a = MakeInts({1, 2, 3, 4, 5});
    LArrayIterator it(*a, 0);
    int32_t x;
    ASSERT_TRUE(it.Next(&x));
    ASSERT_TRUE(it.Next(&x));  // at 2
    a->RemoveItemsAt(1, 2);    // removed state, next is 3 (now index 2)
    a->RemoveItemsAt(1, 1);    // removal before: next moves down
    int32_t v = 0;
    a->InsertItemsAt(1, 0, &v);  // insert before: next moves up
    ASSERT_TRUE(it.Next(&x));
    EXPECT_EQ(x, 3);
    a->RemoveItemsAt(1, it.GetCurrentIndex());
    // After 3 is removed the array is {0, 4, 5} and the next index is 2. Removing that item too
    // leaves {0, 5}, so Next gives 5.
    a->RemoveItemsAt(1, it.GetNextIndex());  // the following item goes too
    ASSERT_TRUE(it.Next(&x));
    EXPECT_EQ(x, 5);
    EXPECT_FALSE(it.Next(&x));
    delete a;
}

TEST(LArrayIterator, BackwardsAndArrayDeath) {
    LArray* a = MakeInts({1, 2, 3});
    // A start past the end is the mirror of index 0: the first Previous gives the last item.
    LArrayIterator* it = new LArrayIterator(*a, 0xFFFFFFFF);
    std::vector<int32_t> seen;
    int32_t x;
    while (it->Previous(&x)) seen.push_back(x);
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 2, 1}));
    EXPECT_FALSE(it->Previous(&x));
    EXPECT_TRUE(it->Next(&x));
    EXPECT_EQ(x, 1);

    LArrayIterator second(*a, 2);
    ASSERT_TRUE(second.Current(&x));
    EXPECT_EQ(x, 2);
    delete it;  // detaching one iterator leaves the other attached
    a->RemoveItemsAt(1, 1);
    ASSERT_TRUE(second.Current(&x));
    EXPECT_EQ(x, 2);

    // Deleting the array detaches the iterator, which then answers false to every call below, even
    // after ResetTo.
    delete a;
    EXPECT_FALSE(second.Next(&x));
    EXPECT_FALSE(second.Previous(&x));
    EXPECT_FALSE(second.Current(&x));
    second.ResetTo(1);
    EXPECT_FALSE(second.Next(&x));
}

TEST(LArrayIterator, AfterEndStaysAfterEnd) {
    LArray* a = MakeInts({1});
    LArrayIterator it(*a, 0);
    int32_t x;
    ASSERT_TRUE(it.Next(&x));
    EXPECT_FALSE(it.Next(&x));
    int32_t v = 2;
    // Once Next has run off the end, the iterator stays there while the array becomes {2, 1, 2}
    // and then {1, 2}. Previous is the way back in.
    a->InsertItemsAt(1, LArray::index_Last, &v);
    a->InsertItemsAt(1, 0, &v);
    EXPECT_FALSE(it.Next(&x));
    a->RemoveItemsAt(1, 1);
    EXPECT_FALSE(it.Next(&x));
    ASSERT_TRUE(it.Previous(&x));  // from the end back to the last item
    EXPECT_EQ(x, 2);

    // An iterator on an empty array sees items appended later.
    LArray empty(4);
    // The iterator stands before the first position, so an item inserted at 1 still lies ahead of
    // it.
    LArrayIterator e(empty, 0);
    empty.InsertItemsAt(1, 1, &v);
    ASSERT_TRUE(e.Next(&x));
    EXPECT_EQ(x, 2);
    delete a;
}

TEST(MemoryHelpers, GuardsAndMoves) {
    char buf[] = "abcdef";
    // The source comes first and the ranges overlap. A plain forward byte copy would read bytes it
    // had already overwritten and give ababab.
    BlockMove(buf, buf + 2, 4);
    EXPECT_STREQ(buf, "ababcd");
    BlockMoveData(buf + 2, buf, 4);
    EXPECT_STREQ(buf, "abcdcd");

    int v = 1;
    {
        // The new value holds for the enclosing scope; the destructor puts the old one back.
        StValueChanger<int> change(v, 5);
        EXPECT_EQ(v, 5);
    }
    EXPECT_EQ(v, 1);
    StClearPointerBlock block(16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(block.Get()[i], 0);
}

}  // namespace
