// Helpers shared by the record families: copying a record through a scratch
// request buffer and measuring the smallest wire form of a record type, which
// bounds how many items a count read from outside may reserve.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace MOXRecordCopy {

// Writes source's members into a scratch buffer, rewinds to the first detail
// and reads them into target.
template <class T>
void CopyMembers(const T& source, T& target, uint32_t initialSize = 512, uint32_t block = 1024) {
    CZQReqBuffer buffer(initialSize, block);
    source.WriteMembersToReqBuffer(buffer);
    buffer.ResetCursor();
    target.ReadMembersFromReqBuffer(buffer);
}

// The same through the whole wire form: WriteToReqBuffer, then ReadFromReqBuffer.
template <class T>
void CopyWhole(const T& source, T& target) {
    CZQReqBuffer buffer;
    source.WriteToReqBuffer(buffer);
    buffer.ResetCursor();
    target.ReadFromReqBuffer(buffer);
}

// Bytes that a default-constructed T writes with WriteMembersToReqBuffer.
template <class T>
uint32_t MinMembersSize() {
    static const uint32_t size = [] {
        CComputeDetailSizeReqBuffer measure;
        T item;
        item.WriteMembersToReqBuffer(measure);
        uint32_t n = measure.GetDetailLength();
        return n == 0 ? 1u : n;
    }();
    return size;
}

// Empties the list, then reads the count and as many items as the bytes that
// remain can hold, appending each. False when an item read incompletely.
template <class List, class T>
bool ReadOwnedList(List& list, CZQReqBuffer& buffer) {
    list.EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    const uint32_t bounded = ZQBoundCount(count, MOXRecordCopy::MinMembersSize<T>(), buffer);
    bool ok = bounded == count;
    for (uint32_t i = 0; i < bounded; ++i) {
        std::unique_ptr<T> item(new T());
        const bool read = item->ReadMembersFromReqBuffer(buffer);
        CItemWithDBRecordId* p = item.release();
        list.AddItem(&p);
        if (!read) {
            ok = false;
            break;
        }
    }
    return ok;
}

// Count, then each item's members; a null slot writes a default item and
// gives false.
template <class List, class T>
bool WriteOwnedList(const List& list, CZQReqBuffer& buffer) {
    buffer += static_cast<unsigned int>(list.GetCount());
    bool ok = true;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const T* item = static_cast<const T*>(list.GetRecordAt(i));
        if (item) {
            item->WriteMembersToReqBuffer(buffer);
        } else {
            T().WriteMembersToReqBuffer(buffer);
            ok = false;
        }
    }
    return ok;
}

}  // namespace MOXRecordCopy
