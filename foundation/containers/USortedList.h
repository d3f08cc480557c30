// Lists of object pointers kept in the order of a virtual Compare, and the
// compare helpers (-1, 0, 1) that those orders are written with.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"

class CZQString;

// The result of every list comparison and compare helper.
enum CompareResult : int32_t {
    kCompareLess = -1,    // first sorts before second
    kCompareEqual = 0,
    kCompareGreater = 1,  // first sorts after second
};

// Three-state setting: no, yes, not set.
enum YesNoNotSetValues : int32_t {
    kYNNo = 0,
    kYNYes = 1,
    kYNNotSet = 2,
};

// A list of pointers (8-byte items) ordered by Compare. New items go after
// those that compare equal. The list never deletes the objects; owning
// subclasses do.
class USortedList : public LList {
public:
    using CompareFunction = CompareResult (*)(void* a, void* b, void* context);

    USortedList();
    explicit USortedList(uint32_t itemSize);

    // Shell sort with the list's own Compare.
    void Sort() override;
    // Grows by GetGrowSize() spare items.
    void AdjustStorage(int32_t deltaItems, int32_t deltaBytes) override;

    virtual void Insert(void* item);
    // Removes one item comparing equal to item (not necessarily the same
    // object); the object is not deleted.
    virtual void Delete(void* item);
    // Binary search with Compare; 0 when nothing compares equal.
    virtual uint32_t GetItemIndex(void* item) const;
    // Default: address order.
    virtual CompareResult Compare(void* a, void* b) const;
    virtual void SortBy(CompareFunction compare, void* context);
    // Null when out of range.
    virtual void* At(uint32_t index) const;
    virtual void AtPut(uint32_t index, void* item);
    virtual uint16_t GetGrowSize() const;

    // Appends the other list's items (shared, not copied) and sorts.
    void PopulateFromList(const LArray& other);

    static CompareResult _CompareIt(void* a, void* b, void* list);
};

// ---------------------------------------------------------------------------
// Compare helpers: each returns -1, 0 or 1.

CompareResult CompareLongIntegers(int32_t a, int32_t b);
CompareResult CompareULongIntegers(uint32_t a, uint32_t b);
CompareResult CompareLongLongIntegers(int64_t a, int64_t b);
CompareResult CompareULongLongIntegers(uint64_t a, uint64_t b);
// Null sorts first; two nulls are equal.
CompareResult CompareLongIntegerPtrs(const int32_t* a, const int32_t* b);
// A NaN sorts after every number; two NaNs are equal (a consistent order).
CompareResult CompareDoubles(double a, double b);
CompareResult CompareDoubles(const double* a, const double* b);
// false before true.
CompareResult CompareBools(bool a, bool b);
// Other non-zero values first, then 0, then 1.
CompareResult CompareBooleans(unsigned char a, unsigned char b);
// Not set, then no, then yes.
CompareResult CompareYesNoNotSet(YesNoNotSetValues a, YesNoNotSetValues b);
// Empty first; otherwise the numbers the texts begin with.
CompareResult CompareStringBasedNumbers(const char* a, const char* b);
// Case-insensitive UTF-8 order, letters compared as capitals; a text before
// every longer text it begins; null first.
CompareResult CompareStrings(const char* a, const char* b);
CompareResult CompareStrings(const CZQString& a, const CZQString& b);
CompareResult CompareStrings(const CZQString* a, const CZQString* b);
CompareResult OppositeCompareResult(CompareResult r);
