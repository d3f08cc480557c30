#include "foundation/containers/USortedList.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/text/CZQString.h"

namespace {

template <typename T>
CompareResult Order(T a, T b) {
    return a < b ? kCompareLess : (b < a ? kCompareGreater : kCompareEqual);
}

}  // namespace

// ---------------------------------------------------------------------------
// USortedList

USortedList::USortedList() : LList() {}

USortedList::USortedList(uint32_t itemSize) : LList(itemSize, 0) {}

void USortedList::Sort() { SortBy(&USortedList::_CompareIt, this); }

void USortedList::AdjustStorage(int32_t deltaItems, int32_t) { AdjustStorageWithSpare(deltaItems, GetGrowSize()); }

uint16_t USortedList::GetGrowSize() const { return 1; }

void* USortedList::At(uint32_t index) const {
    void* p = nullptr;
    uint32_t size = m_itemSize < sizeof p ? m_itemSize : uint32_t(sizeof p);
    if (!FetchItemAt(index, &p, size)) return nullptr;
    return p;
}

void USortedList::AtPut(uint32_t index, void* item) { SetItemAt(index, &item); }

CompareResult USortedList::Compare(void* a, void* b) const {
    return Order(reinterpret_cast<uintptr_t>(a), reinterpret_cast<uintptr_t>(b));
}

CompareResult USortedList::_CompareIt(void* a, void* b, void* list) {
    return static_cast<USortedList*>(list)->Compare(a, b);
}

void USortedList::Insert(void* item) {
    uint32_t lo = 0, hi = m_itemCount + 1;
    while (lo < hi - 1) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (Compare(item, At(mid)) == kCompareLess)
            hi = mid;
        else
            lo = mid;
    }
    InsertItemsAt(1, hi, &item);
}

uint32_t USortedList::GetItemIndex(void* item) const {
    uint32_t lo = 0, hi = m_itemCount + 1;
    while (lo < hi - 1) {
        uint32_t mid = lo + (hi - lo) / 2;
        CompareResult r = Compare(item, At(mid));
        if (r == kCompareLess)
            hi = mid;
        else if (r == kCompareEqual)
            return mid;
        else
            lo = mid;
    }
    return 0;
}

void USortedList::Delete(void* item) {
    uint32_t index = GetItemIndex(item);
    if (index) RemoveItemsAt(1, index);
}

void USortedList::SortBy(CompareFunction compare, void* context) {
    if (!compare) return;
    uint32_t n = m_itemCount;
    uint64_t h = 1;
    while (3 * h < n) h = 3 * h + 1;
    for (;;) {
        if (h < n) {
            uint32_t g = uint32_t(h);
            for (uint32_t i = g + 1; i <= n; ++i) {
                void* p = At(i);
                uint32_t j = i;
                while (j > g && compare(At(j - g), p, context) > 0) {
                    AtPut(j, At(j - g));
                    j -= g;
                }
                AtPut(j, p);
            }
        }
        if (h <= 1) break;
        h = (h - 1) / 3;
    }
}

void USortedList::PopulateFromList(const LArray& other) {
    if (other.GetItemSize(1) != m_itemSize) return;
    uint32_t n = other.GetCount();
    if (n) {
        // Copy first: the other list may be this one.
        std::vector<char> items(size_t(n) * m_itemSize);
        std::memcpy(items.data(), other.GetItemsPointer(), items.size());
        StValueChanger<bool> keep(m_keepSorted, false);
        uint32_t oldCount = m_itemCount;
        AdjustStorage(int32_t(n), int32_t(items.size()));
        std::memcpy(GetItemPtr(oldCount + 1), items.data(), items.size());
        ItemsInserted(n, oldCount + 1);
    }
    m_isSorted = false;
    Sort();
}

// ---------------------------------------------------------------------------
// Compare helpers

CompareResult CompareLongIntegers(int32_t a, int32_t b) { return Order(a, b); }
CompareResult CompareULongIntegers(uint32_t a, uint32_t b) { return Order(a, b); }
CompareResult CompareLongLongIntegers(int64_t a, int64_t b) { return Order(a, b); }
CompareResult CompareULongLongIntegers(uint64_t a, uint64_t b) { return Order(a, b); }

CompareResult CompareLongIntegerPtrs(const int32_t* a, const int32_t* b) {
    if (a && b) return Order(*a, *b);
    if (!a && !b) return kCompareEqual;
    return a ? kCompareGreater : kCompareLess;
}

CompareResult CompareDoubles(double a, double b) {
    const bool aNaN = std::isnan(a), bNaN = std::isnan(b);
    if (aNaN || bNaN) return aNaN == bNaN ? kCompareEqual : aNaN ? kCompareGreater : kCompareLess;
    if (a > b) return kCompareGreater;
    if (a < b) return kCompareLess;
    return kCompareEqual;
}

CompareResult CompareDoubles(const double* a, const double* b) {
    if (a && b) return CompareDoubles(*a, *b);
    if (!a && !b) return kCompareEqual;
    return a ? kCompareGreater : kCompareLess;
}

CompareResult CompareBools(bool a, bool b) { return Order(int(a), int(b)); }

CompareResult CompareBooleans(unsigned char a, unsigned char b) {
    if (a == b) return kCompareEqual;
    if (a == 1) return kCompareGreater;
    if (a != 0) return kCompareLess;
    return b == 1 ? kCompareLess : kCompareGreater;
}

CompareResult CompareYesNoNotSet(YesNoNotSetValues a, YesNoNotSetValues b) {
    int32_t va = a == kYNNotSet ? -1 : int32_t(a);
    int32_t vb = b == kYNNotSet ? -1 : int32_t(b);
    return Order(va, vb);
}

CompareResult CompareStringBasedNumbers(const char* a, const char* b) {
    bool emptyA = !a || !*a, emptyB = !b || !*b;
    if (emptyA || emptyB) {
        if (emptyA && emptyB) return kCompareEqual;
        return emptyA ? kCompareLess : kCompareGreater;
    }
    return Order(StringToNum(a), StringToNum(b));
}

CompareResult CompareStrings(const char* a, const char* b) {
    if (a == b) return kCompareEqual;
    if (!a) return kCompareLess;
    if (!b) return kCompareGreater;
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
    size_t leftA = std::strlen(a), leftB = std::strlen(b);
    while (leftA || leftB) {
        unsigned short ca = 0, cb = 0;
        if (leftA) {
            int n = CZQString::UTF8CharToUCS2Char(pa, unsigned(leftA), &ca);
            size_t step = n > 0 ? size_t(n) : 1;
            if (step > leftA) step = leftA;
            pa += step;
            leftA -= step;
        }
        if (leftB) {
            int n = CZQString::UTF8CharToUCS2Char(pb, unsigned(leftB), &cb);
            size_t step = n > 0 ? size_t(n) : 1;
            if (step > leftB) step = leftB;
            pb += step;
            leftB -= step;
        }
        uint32_t ua = CZQStringUnicodeTables::ToUpper(ca);
        uint32_t ub = CZQStringUnicodeTables::ToUpper(cb);
        if (ua != ub) return ua < ub ? kCompareLess : kCompareGreater;
    }
    return kCompareEqual;
}

CompareResult CompareStrings(const CZQString& a, const CZQString& b) {
    return CompareStrings(a.GetSafeStringPtr(), b.GetSafeStringPtr());
}

CompareResult CompareStrings(const CZQString* a, const CZQString* b) {
    return CompareStrings(a ? a->GetSafeStringPtr() : nullptr, b ? b->GetSafeStringPtr() : nullptr);
}

CompareResult OppositeCompareResult(CompareResult r) {
    if (r == kCompareGreater) return kCompareLess;
    if (r == kCompareLess) return kCompareGreater;
    return kCompareEqual;
}
