// Lists of strings: the owning string list, a list of string lists and the
// shared comparators that sort string lists.
//
// Wire forms (request-buffer details, little-endian; a string is a uint32 byte
// length and the bytes):
//   CZQStringList      int32 count, then count strings
//   CZQStringListList  int32 count, then per list: int32 count and the strings
// Counts read from a buffer are checked against the bytes that remain before
// anything is reserved or read; a count that cannot fit is consumed and
// nothing more is read.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"

class CZQString;
class CZQReqBuffer;

// Items are CZQString pointers. Compare: case-insensitive, letters compared
// as capitals, a string before every longer string it begins. IsEqualTo:
// byte equality.
class CZQStringListAscendingComparator : public LComparator {
public:
    int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    bool IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    // One shared instance for the life of the process.
    static CZQStringListAscendingComparator* GetComparator();
};

// The ascending order reversed; the same equality.
class CZQStringListDescendingComparator : public LComparator {
public:
    int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    bool IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    static CZQStringListDescendingComparator* GetComparator();
};

// A list of strings it owns (8-byte items, CZQString pointers). Indices are
// 1-based; an insert index of 0 inserts at the front, one past the end (or
// 0x7FFFFFFF) appends.
class CZQStringList : public CVRGrowList {
public:
    CZQStringList();
    ~CZQStringList() override;

    // Inserts a copy of s.
    bool AddStringToList(const CZQString& s, uint32_t index = index_Last);
    // Inserts the object itself; the list takes ownership (also on failure,
    // when the object is deleted). Null: false.
    bool AddStringToList(CZQString* s, uint32_t index = index_Last);
    // Text of unknown encoding (detected as the string type's C-string
    // constructor does). Null: false.
    bool AddStringToList(const char* text, uint32_t index = index_Last);
    // UTF-8 bytes. Null: false.
    bool AddStringToList(const unsigned char* utf8, uint32_t index = index_Last);
    // Appends copies of the other list's strings; false when an insert failed.
    bool AddStringListToList(const CZQStringList& other);

    const CZQString* GetStringAt(uint32_t index) const;
    CZQString* GetNonConstStringAt(uint32_t index);
    // out becomes empty and the result false when out of range.
    bool GetStringCopyAt(CZQString& out, uint32_t index) const;

    bool DeleteStringAt(uint32_t index);
    // Deletes the last string of the list equal to the text; false when none.
    bool DeleteString(const char* text, bool ignoreCase);
    bool DeleteString(const CZQString* s, bool ignoreCase);
    bool DeleteString(const unsigned char* utf8, bool ignoreCase);

    // True when a string equals s; outIndex receives the first such index (0 when none).
    bool IsStringInList(const CZQString& s, bool ignoreCase, uint32_t* outIndex = nullptr) const;
    bool IsStringInList(const CZQString* s, bool ignoreCase, uint32_t* outIndex = nullptr) const;
    bool IsStringInList(const unsigned char* utf8, bool ignoreCase, uint32_t* outIndex = nullptr) const;
    // Text that is not legal UTF-8 is taken as Latin-1.
    bool IsStringInList(const char* text, bool ignoreCase, uint32_t* outIndex = nullptr) const;

    void EmptyListAndDeleteContents();
    // Empties the target and fills it with copies of this list's strings.
    void Clone(CZQStringList& target) const;

    // Appends the strings to out: prefix, the strings with separator (CR LF
    // when null) between them, beforeLast before the last of at least two,
    // suffix. Empty strings are skipped unless keepEmpty. escapeForScript
    // escapes each string for a script literal. Returns the number written.
    uint32_t MakeStringFromElements(CZQString& out, const char* separator, const char* prefix = nullptr,
                                    const char* suffix = nullptr, bool keepEmpty = false,
                                    const char* beforeLast = nullptr, bool escapeForScript = false) const;
    // "a, b, c"; with useAnd "a and b", "a, b, and c". Empty strings never appear.
    void MakeCommaStringFromElements(CZQString& out, bool useAnd, const char* prefix = nullptr,
                                     const char* suffix = nullptr) const;
    // Appends the non-empty tokens of text between any of the delimiter bytes.
    void FillListFromDelimetedString(const CZQString& text, const char* delimiters);

    // Sort with the shared comparators, which stay installed.
    void SortAscending();
    void SortDescending();

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the strings of the wire form.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

private:
    bool DeleteLastEqual(const CZQString& s, bool ignoreCase);
};

// A list of string lists, owned while the owns-lists flag is set (the
// emptying operation always deletes them).
class CZQStringListList : public CVRGrowList {
public:
    CZQStringListList();
    explicit CZQStringListList(uint32_t reserveItems);
    ~CZQStringListList() override;

    // Appends the list, taking ownership. Null: false.
    bool AddStringListToList(CZQStringList* list);
    CZQStringList* GetStringListAt(uint32_t index) const;
    bool DeleteStringListAt(uint32_t index);
    void EmptyListAndDeleteContents();

    void SetOwnsLists(bool owns) { m_ownsLists = owns; }
    bool OwnsLists() const { return m_ownsLists; }

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the lists of the wire form.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // Appends copies of this list's lists to other (through a request buffer).
    void Clone(CZQStringListList& other) const;

private:
    bool m_ownsLists = true;
};
