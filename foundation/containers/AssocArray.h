// Arrays of string key/value pairs, kept sorted by key or searched linearly.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/text/CZQString.h"

class NamedPair {
public:
    // An empty key is accepted here (and then refused by the setters).
    NamedPair(const CZQString& key, const CZQString& value);
    virtual ~NamedPair();

    // False, changing nothing, for an empty key.
    bool SetPair(const CZQString& key, const CZQString& value);
    // False when this pair's key is empty.
    bool SetValue(const CZQString& value);
    const CZQString& GetValue() const { return m_value; }
    bool GetValue(CZQString& out) const;
    const CZQString& GetKey() const { return m_key; }
    bool GetKey(CZQString& out) const;

    // Keys and values equal byte for byte.
    bool operator==(const NamedPair& other) const;
    // The key equals the text, case-sensitive.
    bool operator==(const CZQString& key) const;
    bool operator==(const char* key) const;

private:
    CZQString m_key;
    CZQString m_value;
};

// Orders pointers to pairs by key, case-sensitive; a null pair (or key)
// compares equal to anything. The key of the key lookups is a CZQString*.
class AssocArrayComparator : public LComparator {
public:
    int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    bool IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    int32_t CompareToKey(const void* item, uint32_t size, const void* key) const override;
    bool IsEqualToKey(const void* item, uint32_t size, const void* key) const override;
    static AssocArrayComparator* GetComparator();
};

// Owns its pairs. Every operation treats an empty key as absent.
class AssocArray : public LArray {
public:
    explicit AssocArray(bool keepSorted = false);
    ~AssocArray() override;

    // Adds a pair without looking for the key; true.
    bool NewPair(const CZQString& key, const CZQString& value);
    // Changes the pair with the key, or adds one; true.
    bool SetValue(const CZQString& key, const CZQString& value);
    bool GetValue(const CZQString& key, CZQString& out) const;
    // The shared empty string when absent.
    const CZQString& GetValue(const CZQString& key) const;
    bool DeletePair(const CZQString& key);
    bool GetNamedPairAtIndex(uint32_t index, NamedPair** out) const;
    // Adds the pairs of a text such as "a=1;b=2"; returns the number added.
    int32_t ParseFromNameEqValueList(const CZQString& text, char pairSeparator, char nameValueSeparator);

    // Growth adds 20 spare items; an emptied list, or more than 20 free
    // items, trims to the stored bytes.
    void AdjustStorage(int32_t deltaItems, int32_t deltaBytes) override;

private:
    // The index of the pair with the key (the most recent one when unsorted), 0 when absent.
    uint32_t FindKey(const CZQString& key) const;
    NamedPair* PairAt(uint32_t index) const;
};
