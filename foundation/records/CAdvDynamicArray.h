// Arrays of 16- or 32-bit integers (typically record ids) with their wire form
// and conversions to and from separated text.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"

class CZQReqBuffer;
class CZQString;

class CAdvDynamicArray : public LList {
public:
    // Item size 2 (int16) or 4 (uint32); other sizes travel as raw bytes.
    explicit CAdvDynamicArray(uint32_t itemSize = 4);
    // Item size 0, then read from the buffer.
    explicit CAdvDynamicArray(CZQReqBuffer& buffer);
    // Copies through a request buffer, as assignment does.
    CAdvDynamicArray(const CAdvDynamicArray& other);
    CAdvDynamicArray& operator=(const CAdvDynamicArray& other);

    // Equal when both have the same wire form: item size, count and items.
    virtual bool operator==(const CAdvDynamicArray& other) const;
    virtual bool operator!=(const CAdvDynamicArray& other) const;

    // u32 item size, u32 count, then the items (little-endian).
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Replaces the contents (and the item size) with the array read. A count
    // whose items do not fit in the bytes that remain leaves the array empty
    // and the items unread; returns false then, or when the header is short.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    // Replaces the items with those of a list of the same item size (a list
    // of another size, or null, changes nothing).
    void CopyListFromList(const LArray* list);
    // Appends every item of a list of the same item size.
    void AppendListFromList(const LArray* list);
    // Adds each item not yet present; returns how many were added.
    uint32_t AddListItemsIfUnique(const LArray* list);
    // Makes this array hold exactly the other's values: values it lacks are
    // removed (last to first), then its missing values appended in its order.
    // True when anything changed; null gives false.
    bool SetListItemsPreserveOrder(const LArray* list);

    // Appends one item per token (empty tokens skipped): int16 through atoi
    // for 2-byte items, uint32 through strtoul for 4-byte items.
    void CopyListFromCharacterSepString(const char* text, const char* delimiters);
    void CopyListFromCommaSepString(const char* text);
    // Switches to keep-sorted mode and adds each token's value unless present.
    void CopyUniqueListItemsFromStringUsingStrTokDelimsAndSort(const char* text, const char* delimiters);

    // Appends the items as decimal numbers with the separator (and a blank
    // after it when asked) between them; signed or unsigned values. Appends
    // nothing for an empty array or item sizes other than 2 and 4.
    void CopyListToCharacterSepString(CZQString& out, const char* separator, bool spaceAfterSeparator,
                                      bool unsignedValues) const;
    void CopyListToCommaSepString(CZQString& out, bool spaceAfterSeparator, bool unsignedValues) const;

    // Convenience accessors for 4-byte arrays; 0 when the index is invalid.
    uint32_t GetUInt32At(uint32_t index) const;
    uint32_t AddUInt32(uint32_t value);

protected:
    // Frees the storage and takes a new item size.
    void ResetToItemSize(uint32_t itemSize);
    // Appends one token's value.
    void AddTokenValue(const char* token, bool unique);
};

// The same array with storage sized in steps of 500 items.
class CGrowAdvDynamicArray : public CAdvDynamicArray {
public:
    explicit CGrowAdvDynamicArray(uint32_t itemSize = 4) : CAdvDynamicArray(itemSize) {}
    explicit CGrowAdvDynamicArray(CZQReqBuffer& buffer);

    void AdjustStorage(int32_t deltaItems, int32_t deltaBytes) override;
};
