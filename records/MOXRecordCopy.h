// Helpers shared by the record families: copying a record through a scratch
// request buffer and measuring the smallest wire form of a record type, which
// bounds how many items a count read from outside may reserve.
#pragma once

#include <cstdint>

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

}  // namespace MOXRecordCopy
