// Limits for lists read from the wire: a count from outside reserves no more
// items than the remaining bytes can hold, and a read loop stops once an item
// consumes nothing (the buffer is exhausted).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace MOXWire {

// The smaller of count and the number of items of at least minItemBytes that
// fit in the bytes left after the cursor.
inline uint32_t BoundCount(const CZQReqBuffer& buffer, uint32_t count, uint32_t minItemBytes) {
    return ZQBoundCount(count, minItemBytes, buffer);
}

// Writes the members of each item of list, fetched by 1-based index. An empty
// slot still writes a default item so the count the reader sees stays true;
// the result is then false.
template <class List, class T>
bool WriteEachItem(CZQReqBuffer& buffer, const List& list, T* (List::*fetch)(uint32_t) const) {
    bool ok = true;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const T* item = (list.*fetch)(i);
        if (item == nullptr) {
            T().WriteMembersToReqBuffer(buffer);
            ok = false;
            continue;
        }
        item->WriteMembersToReqBuffer(buffer);
    }
    return ok;
}

// Writes a list that may be absent: -1 stands for none, else the list's own form.
template <class List>
bool WriteListOrAbsent(const List* list, CZQReqBuffer& buffer) {
    if (list == nullptr) {
        buffer += -1;
        return true;
    }
    return list->WriteToReqBuffer(buffer);
}

// Reads up to count items, handing each to add, which takes ownership. An item
// that reads badly is still handed over; reading stops once the buffer is
// exhausted or an item consumes nothing. False when any item read badly.
template <class T, class Add>
bool ReadItemsUntilExhausted(CZQReqBuffer& buffer, uint32_t count, Add add) {
    bool ok = true;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t before = buffer.GetCursor();
        if (buffer.GetRemaining() == 0) break;
        auto item = std::make_unique<T>();
        ok = item->ReadMembersFromReqBuffer(buffer) && ok;
        add(std::move(item));
        if (buffer.GetCursor() == before) break;
    }
    return ok;
}

// Read one detail into a field of another width; false, the field unchanged,
// when the buffer is cut short.
inline bool ReadU32(CZQReqBuffer& buffer, uint32_t& value) {
    unsigned int u = 0;
    if (!buffer.GetDetail(&u)) return false;
    value = u;
    return true;
}
inline bool ReadI32(CZQReqBuffer& buffer, int32_t& value) {
    int i = 0;
    if (!buffer.GetDetail(&i)) return false;
    value = i;
    return true;
}
inline bool ReadFlag(CZQReqBuffer& buffer, bool& value) {
    unsigned char b = 0;
    if (!buffer.GetDetail(&b)) return false;
    value = b != 0;
    return true;
}
inline bool ReadByte(CZQReqBuffer& buffer, uint8_t& value) { return buffer.GetDetail(&value); }
// A 16-bit presence marker; false when cut short.
inline bool ReadShortPresence(CZQReqBuffer& buffer, bool& present) {
    short marker = 0;
    if (!buffer.GetDetail(&marker)) return false;
    present = marker != 0;
    return true;
}

// Appends a string list's wire form (u32 count, strings); false when the count
// cannot fit or a string is cut short, where the list's own reader reads on.
inline bool ReadStringListWhole(CZQReqBuffer& buffer, CZQStringList& list) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count) || !ZQCountFits(count, 4, buffer)) return false;
    for (unsigned int i = 0; i < count; ++i) {
        auto text = std::make_unique<CZQString>();
        if (!buffer.GetDetail(*text)) return false;
        list.AddStringToList(text.release(), LArray::index_Last);
    }
    return true;
}

// Wire sizes of the smallest details.
constexpr uint32_t kStringMin = 4;
constexpr uint32_t kDateTime = 9;

}  // namespace MOXWire
