/*
 * Exercises a list of pointers kept in the order given by an overridable Compare, and the helper
 * functions such comparisons are built from. Insert finds the sorted place, while the inherited
 * InsertItemsAt puts a pointer where it is told, which the tests use to build unsorted lists for
 * Sort and SortBy. The list stores addresses, so the records must outlive it and stay where they
 * are. Lookup and deletion go by what Compare calls equal, which need not be the same object.
 */
#include "foundation/containers/USortedList.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/text/CZQString.h"

namespace {

struct Rec {
    int key;
    // Holds the insertion number, which Compare ignores, so the order among equal keys can be
    // seen.
    int tag;
};

// Orders records by key.
class RecList : public USortedList {
public:
    // Receives the stored pointers themselves, not the addresses of the slots that hold them.
    CompareResult Compare(void* a, void* b) const override {
        return CompareLongIntegers(static_cast<Rec*>(a)->key, static_cast<Rec*>(b)->key);
    }
    std::vector<int> Tags() const {
        std::vector<int> v;
        for (uint32_t i = 1; i <= GetCount(); ++i) v.push_back(static_cast<Rec*>(At(i))->tag);
        return v;
    }
};

TEST(USortedList, EqualKeysKeepInsertionOrder) {
    // The vector is complete before any address is taken; growing it later could move the records
    // and leave the list with dangling pointers.
    std::vector<Rec> recs = {{2, 0}, {1, 1}, {2, 2}, {1, 3}, {2, 4}, {0, 5}, {1, 6}};
    RecList list;
    for (Rec& r : recs) list.Insert(&r);
    // Key 0 has tag 5, key 1 has tags 1, 3, 6 and key 2 has tags 0, 2, 4: a new item goes after
    // its equals.
    EXPECT_EQ(list.Tags(), (std::vector<int>{5, 1, 3, 6, 0, 2, 4}));
    Rec probe{1, -1};
    // The probe is not in the list but shares key 1 with positions 2 to 4, and any of those is a
    // correct hit.
    uint32_t at = list.GetItemIndex(&probe);
    ASSERT_GE(at, 2u);
    ASSERT_LE(at, 4u);
    probe.key = 7;
    EXPECT_EQ(list.GetItemIndex(&probe), 0u);
    EXPECT_EQ(list.At(0), nullptr);
    EXPECT_EQ(list.At(8), nullptr);

    // Delete removes one item that compares equal, not necessarily the object given.
    probe.key = 0;
    // This removes the record with tag 5, the one with key 0, so key 1 moves to the front.
    list.Delete(&probe);
    EXPECT_EQ(list.GetCount(), 6u);
    EXPECT_EQ(static_cast<Rec*>(list.At(1))->key, 1);
}

TEST(USortedList, SortByAndResort) {
    struct Case {
        std::vector<int> keys;
    } cases[] = {{{}}, {{4}}, {{5, 4, 3, 2, 1}}, {{3, 1, 2, 3, 1}}, {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 9, 8, 7, 6, 5, 4}}};
    for (const Case& c : cases) {
        std::vector<Rec> recs;
        for (size_t i = 0; i < c.keys.size(); ++i) recs.push_back({c.keys[i], int(i)});
        RecList list;
        for (Rec& r : recs) {
            // An item is itself a pointer, so InsertItemsAt needs the address of a variable that
            // holds it.
            Rec* p = &r;
            list.InsertItemsAt(1, LArray::index_Last, &p);  // unsorted
        }
        Rec* first = recs.empty() ? nullptr : &recs[0];
        list.Sort();
        for (uint32_t i = 2; i <= list.GetCount(); ++i)
            EXPECT_LE(static_cast<Rec*>(list.At(i - 1))->key, static_cast<Rec*>(list.At(i))->key);
        // Pointer search is linear on pointer equality after sorting.
        if (first) {
            EXPECT_NE(list.FetchIndexOf(&first), 0u);
        }
        // Reverse order through a compare function.
        list.SortBy([](void* a, void* b, void*) {
            // Reversing the result rather than the stored order lets the same sort produce a
            // descending list.
            return OppositeCompareResult(CompareLongIntegers(static_cast<Rec*>(a)->key, static_cast<Rec*>(b)->key));
        }, nullptr);
        for (uint32_t i = 2; i <= list.GetCount(); ++i)
            EXPECT_GE(static_cast<Rec*>(list.At(i - 1))->key, static_cast<Rec*>(list.At(i))->key);
    }
    // Up to four items: one gap-1 pass keeps equal items in order.
    std::vector<Rec> four = {{1, 0}, {0, 1}, {1, 2}, {0, 3}};
    RecList list;
    for (Rec& r : four) {
        Rec* p = &r;
        list.InsertItemsAt(1, LArray::index_Last, &p);
    }
    list.Sort();
    // Key 0 comes first with tags 1 and 3, then key 1 with tags 0 and 2, both pairs still in
    // insertion order.
    EXPECT_EQ(list.Tags(), (std::vector<int>{1, 3, 0, 2}));
}

TEST(USortedList, AddressOrderAndPopulate) {
    int objs[5];
    // Without an override, Compare orders by address. Elements of one array have rising addresses,
    // so the expected order is that of the indices.
    USortedList list;
    for (int i : {3, 0, 4, 1, 2}) list.Insert(&objs[i]);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.At(uint32_t(i + 1)), &objs[i]);
    EXPECT_EQ(list.GetItemIndex(&objs[2]), 3u);
    list.Delete(&objs[2]);
    EXPECT_EQ(list.GetItemIndex(&objs[2]), 0u);
    EXPECT_EQ(list.GetCount(), 4u);

    USortedList other;
    other.Insert(&objs[2]);
    // Items from the other list go to their sorted place: objs[2] returns to position 3 instead of
    // being appended.
    list.PopulateFromList(other);
    EXPECT_EQ(list.GetCount(), 5u);
    EXPECT_EQ(list.At(3), &objs[2]);
    // The source grows during the copy, so the loop must not follow the rising count or it would
    // not end. Five items become five adjacent pairs, and positions 5 and 6 hold objs[2].
    list.PopulateFromList(list);  // itself: items doubled, still in order
    EXPECT_EQ(list.GetCount(), 10u);
    EXPECT_EQ(list.At(5), &objs[2]);
    EXPECT_EQ(list.At(6), &objs[2]);
    LArray ints(4);
    // Four-byte items cannot be taken as pointers, so the differing item size makes the call do
    // nothing.
    list.PopulateFromList(ints);  // other item size: nothing
    EXPECT_EQ(list.GetCount(), 10u);
}

// Doubles with a NaN among them sort into one order from any insertion order.
TEST(USortedList, DoublesWithANaNSortTheSameFromAnyOrder) {
    class Doubles : public USortedList {
    public:
        CompareResult Compare(void* a, void* b) const override {
            // The built-in < is false both ways when one side is NaN, which would make NaN equal
            // to every number and the result depend on insertion order. This helper puts NaN after
            // the numbers and treats two NaNs as equal.
            return CompareDoubles(static_cast<double*>(a), static_cast<double*>(b));
        }
        std::string Text() const {
            std::string out;
            for (uint32_t i = 1; i <= GetCount(); ++i) {
                const double d = *static_cast<double*>(At(i));
                // The NaN test must come first, because converting a NaN to int is undefined.
                out += std::isnan(d) ? std::string("nan") : std::to_string(static_cast<int>(d));
                out += " ";
            }
            return out;
        }
    };
    std::vector<double> values = {3, std::nan(""), 1, 2, std::nan(""), 0};
    std::vector<double> reversed(values.rbegin(), values.rend());
    for (std::vector<double>* order : {&values, &reversed}) {
        Doubles list;
        // The loop variable is a reference, so the stored address is that of the vector's element
        // and stays valid after the iteration.
        for (double& d : *order) list.Insert(&d);
        EXPECT_EQ(list.Text(), "0 1 2 3 nan nan ");
    }
}

TEST(CompareHelpers, Table) {
    int32_t one = 1, two = 2;
    double d1 = 1.0, d2 = 2.0, nanValue = std::nan("");
    // The rows pin down choices that are easy to break. Null sorts before a value. CompareBooleans
    // orders 2 before 0 before 1. Number strings go by value, so 10 follows 9 although the
    // character 1 precedes 9. Case folding puts a before the underscore: A is 65 and the
    // underscore 95, while lower-case a is 97.
    struct Case {
        const char* name;
        CompareResult got;
        CompareResult want;
    } cases[] = {
        {"long extremes", CompareLongIntegers(INT32_MIN, INT32_MAX), kCompareLess},
        {"long extremes rev", CompareLongIntegers(INT32_MAX, INT32_MIN), kCompareGreater},
        {"ulong", CompareULongIntegers(0xFFFFFFFFu, 1), kCompareGreater},
        {"longlong", CompareLongLongIntegers(INT64_MIN, INT64_MAX), kCompareLess},
        {"ulonglong", CompareULongLongIntegers(UINT64_MAX, 0), kCompareGreater},
        {"ptrs null first", CompareLongIntegerPtrs(nullptr, &one), kCompareLess},
        {"ptrs both null", CompareLongIntegerPtrs(nullptr, nullptr), kCompareEqual},
        {"ptrs values", CompareLongIntegerPtrs(&two, &one), kCompareGreater},
        {"doubles", CompareDoubles(1.0, 2.0), kCompareLess},
        {"double nan after a number", CompareDoubles(std::nan(""), 2.0), kCompareGreater},
        {"double number before nan", CompareDoubles(-INFINITY, std::nan("")), kCompareLess},
        {"double two nans", CompareDoubles(std::nan(""), -std::nan("")), kCompareEqual},
        {"double ptr nan", CompareDoubles(&d1, &nanValue), kCompareLess},
        {"double ptr null", CompareDoubles(&d1, nullptr), kCompareGreater},
        {"double ptrs", CompareDoubles(&d2, &d1), kCompareGreater},
        {"bools", CompareBools(false, true), kCompareLess},
        {"booleans 2,0", CompareBooleans(2, 0), kCompareLess},
        {"booleans 0,2", CompareBooleans(0, 2), kCompareGreater},
        {"booleans 0,1", CompareBooleans(0, 1), kCompareLess},
        {"booleans 1,2", CompareBooleans(1, 2), kCompareGreater},
        {"booleans 3,3", CompareBooleans(3, 3), kCompareEqual},
        {"yes/no not set", CompareYesNoNotSet(kYNNotSet, kYNNo), kCompareLess},
        {"yes/no", CompareYesNoNotSet(kYNYes, kYNNo), kCompareGreater},
        {"numbers 10/9", CompareStringBasedNumbers("10", "9"), kCompareGreater},
        {"numbers empty", CompareStringBasedNumbers("", "0"), kCompareLess},
        {"numbers both empty", CompareStringBasedNumbers("", nullptr), kCompareEqual},
        {"strings abc/ABD", CompareStrings("abc", "ABD"), kCompareLess},
        {"strings a/A", CompareStrings("a", "A"), kCompareEqual},
        {"strings prefix", CompareStrings("ab", "abc"), kCompareLess},
        {"strings null", CompareStrings(static_cast<const char*>(nullptr), ""), kCompareLess},
        {"strings a/_", CompareStrings("a", "_"), kCompareLess},
        {"strings umlaut", CompareStrings("\xc3\xa4", "\xc3\x84"), kCompareEqual},  // ä / Ä
        {"strings illegal byte", CompareStrings("\xff", "a"), kCompareGreater},
        {"opposite", OppositeCompareResult(kCompareLess), kCompareGreater},
        {"opposite other", OppositeCompareResult(CompareResult(5)), kCompareEqual},
    };
    // The calls already ran when the table was built; the name tells which row failed.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

    CZQString a("abc"), b("ABC");
    EXPECT_EQ(CompareStrings(a, b), kCompareEqual);
    // The pointer form accepts null and sorts it before an existing string.
    EXPECT_EQ(CompareStrings(&a, nullptr), kCompareGreater);
}

}  // namespace
