// Strings kept sorted, ascending or descending, with or without case.
//
// Wire form: int32 sort mode, int32 case, uint32 count, then count string
// details in sorted order. A count that cannot fit in the bytes that remain
// is consumed and nothing more is read.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"

class CZQString;
class CZQReqBuffer;
class CZQStringSortedListComparator;

class CZQStringSortedList {
public:
    enum SortMode : int32_t { smAscending = 0, smDescending = 1 };
    enum Case : int32_t { csCaseSensitive = 0, csIgnoreCase = 1 };

    CZQStringSortedList();
    CZQStringSortedList(const CZQStringSortedList&) = delete;
    CZQStringSortedList& operator=(const CZQStringSortedList&) = delete;
    virtual ~CZQStringSortedList();

    // Adds a copy at its sorted place; without allowDuplicates nothing is
    // added when an equal string (under the case setting) is present.
    void AddString(const CZQString& s, bool allowDuplicates);
    // The same with the object itself, which is inserted or (a refused
    // duplicate) deleted; s becomes null either way.
    void ConsumeString(CZQString*& s, bool allowDuplicates);
    void Protected_AddString(CZQString*& s, bool allowDuplicates);

    bool Contains(const CZQString& s, uint32_t* outIndex = nullptr) const;
    const CZQString* GetAt(uint32_t index) const;
    uint32_t GetCount() const { return m_strings.GetCount(); }
    // Removes the item of an equal string; the string object is not deleted.
    void RemoveString(const CZQString& s);
    void RemoveAndDeleteAt(uint32_t index);
    // Deletes every string equal to s (under the list's comparison); returns 0.
    uint32_t RemoveAndDeleteMultipleStrings(const CZQString& s);
    void Clear();

    SortMode GetSortMode() const;
    Case GetCase() const;
    // Sorts again when either setting changes.
    void Resort(SortMode mode, Case c);

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Replaces the strings by those of the wire form (duplicates kept).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

private:
    LArray m_strings;
    CZQStringSortedListComparator* m_comparator;  // owned by m_strings

    CZQString* StringAt(uint32_t index) const;
};

// Items are CZQString pointers; null strings sort last. Descending negates.
class CZQStringSortedListComparator : public LComparator {
public:
    int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    bool IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    int32_t CompareToKey(const void* item, uint32_t size, const void* key) const override;
    bool IsEqualToKey(const void* item, uint32_t size, const void* key) const override;

    CZQStringSortedList::SortMode m_sortMode = CZQStringSortedList::smAscending;
    CZQStringSortedList::Case m_case = CZQStringSortedList::csIgnoreCase;

private:
    int32_t Undirected(const void* a, const void* b) const;
};
