// Strings keyed by a 32-bit number, kept in ascending key order.
//
// Wire form: uint32 count, then per entry in key order a uint32 key and a
// string detail. A count that cannot fit in the bytes that remain is consumed
// and nothing more is read.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// One entry of a key map.
struct CZQStringKeyContainer {
    uint32_t key = 0;
    CZQString text;
};

// Items are CZQStringKeyContainer pointers; a null entry counts as key 0 and
// empty text. By key: key order; otherwise text order ignoring case. Key
// lookups take a const uint32_t* (null counts as 0). Results are -1, 0 or 1.
class CZQStringKeyContainerComparator : public LComparator {
public:
    explicit CZQStringKeyContainerComparator(bool byKey = true) : m_byKey(byKey) {}

    int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    bool IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    int32_t CompareToKey(const void* item, uint32_t size, const void* key) const override;
    bool IsEqualToKey(const void* item, uint32_t size, const void* key) const override;

    static uint32_t GetKeyFromItem(const void* item);
    static const CZQString& GetStringFromItem(const void* item);
    static uint32_t GetKeyFromKey(const void* key);

    bool IsByKey() const { return m_byKey; }
    void SetByKey(bool byKey) { m_byKey = byKey; }

private:
    bool m_byKey;
};

// Owned entries kept sorted by key.
class CZQStringKeyContainerList : public LList {
public:
    CZQStringKeyContainerList();
    ~CZQStringKeyContainerList() override;

    // Deletes every entry, then removes all items.
    void Clear() override;
    CZQStringKeyContainer* EntryAt(uint32_t index) const;
};

class CZQStringKeyMap {
public:
    CZQStringKeyMap();
    CZQStringKeyMap(const CZQStringKeyMap&) = delete;
    CZQStringKeyMap& operator=(const CZQStringKeyMap&) = delete;
    virtual ~CZQStringKeyMap();

    // Sets the text of the key, adding the entry when absent.
    void SetStr(uint32_t key, const CZQString& text);
    // The text, or an empty text when the key is absent.
    const CZQString& GetStr(uint32_t key) const;
    // The index-th entry's text in key order, or an empty text.
    const CZQString& GetStrByIndex(uint32_t index) const;
    // The index-th entry's key in key order, or 0.
    uint32_t GetKeyByIndex(uint32_t index) const;
    bool Contains(uint32_t key, uint32_t* outIndex = nullptr) const;
    uint32_t GetCount() const { return m_entries.GetCount(); }
    // out := the non-empty texts in key order, separated by ", " (commas) or "; ".
    void MakeDelimitedStrFromElements(CZQString& out, bool commas) const;

    void WriteToReqBuff(CZQReqBuffer& buffer) const;
    // Replaces the entries by those of the wire form.
    void ReadFromReqBuff(CZQReqBuffer& buffer);

private:
    CZQStringKeyContainerList m_entries;
    CZQString m_emptyText;
    uint32_t m_total = 0;  // bytes ever stored; a size hint only
};
