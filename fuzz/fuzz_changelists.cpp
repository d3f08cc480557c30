// Feeds arbitrary bytes to the readers of changelists and their events,
// commit results, attach actions, archive locations, branch templates,
// branch comparison rows, labels, audit events, bookmarks, external report
// descriptors and annotations. A read never crashes, and what was read writes
// and reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "records/CMOXAnnotationLine.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXAuditLogEvent.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXExternalReportInfo.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// The first byte, modulo sixteen, picks a record type, and the remaining bytes go through List or
// Members, which differ only in the pair of methods they call on it. Both read the bytes into one
// object, write it, read that output into a second object and write again. Check stops the program
// at once if the two outputs differ, which the fuzzer sees as a crash.
void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Copies the detail without the header, so only record bytes are compared and the result outlives
// its buffer. The buffer must be at least kHeaderSize long, or the subtraction goes below zero.
std::string Detail(const CZQReqBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.GetData()) + CZQReqBuffer::kHeaderSize,
                       b.GetLength() - CZQReqBuffer::kHeaderSize);
}

// The cursor is set after the bytes are added, so that reading starts at the first detail byte.
void Load(CZQReqBuffer& b, const uint8_t* data, size_t size) {
    b.AddDetail(data, static_cast<unsigned int>(size));
    b.SetCursor(CZQReqBuffer::kHeaderSize);
}

template <class T>
void List(const uint8_t* data, size_t size) {
    // Declared outside the block because it is all that passes from the first object to the
    // second; the first object and its buffers are destroyed before the second read.
    std::string first;
    {
        T object;
        CZQReqBuffer in;
        Load(in, data, size);
        object.ReadFromReqBuffer(in);
        CZQReqBuffer out;
        object.WriteToReqBuffer(out);
        first = Detail(out);
    }
    T again;
    CZQReqBuffer in;
    Load(in, reinterpret_cast<const uint8_t*>(first.data()), first.size());
    again.ReadFromReqBuffer(in);
    CZQReqBuffer out;
    again.WriteToReqBuffer(out);
    // Compares the second output with the first, not with the fuzzed bytes, which may be malformed
    // or cut short.
    Check(Detail(out) == first);
}

// The same steps as List, for types driven through ReadMembersFromReqBuffer and
// WriteMembersToReqBuffer; a change to one template usually belongs in both.
template <class T>
void Members(const uint8_t* data, size_t size) {
    std::string first;
    {
        T object;
        CZQReqBuffer in;
        Load(in, data, size);
        object.ReadMembersFromReqBuffer(in);
        CZQReqBuffer out;
        object.WriteMembersToReqBuffer(out);
        first = Detail(out);
    }
    T again;
    CZQReqBuffer in;
    Load(in, reinterpret_cast<const uint8_t*>(first.data()), first.size());
    again.ReadMembersFromReqBuffer(in);
    CZQReqBuffer out;
    again.WriteMembersToReqBuffer(out);
    Check(Detail(out) == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // For example, 0x13 is 19, and 19 % 16 = 3 selects the attach actions, the one case that uses
    // Members.
    const uint8_t kind = data[0] % 16;
    ++data;
    --size;
    switch (kind) {
        case 0: List<CMOXChangelistList>(data, size); break;
        case 1: List<CMOXChangelistEventList>(data, size); break;
        case 2: List<CMOXCommitChangelistResultList>(data, size); break;
        case 3: Members<CMOXAttachActionList>(data, size); break;
        case 4: List<CMOXArchiveObjLocationDataList>(data, size); break;
        case 5: List<CMOXBranchTemplateList>(data, size); break;
        case 6: List<CMOXBranchDiffResultsList>(data, size); break;
        case 7: List<CMOXEnhancedLabelList>(data, size); break;
        case 8: List<CMOXEnhancedLabelListList>(data, size); break;
        case 9: List<CMOXEnhancedLabelEventList>(data, size); break;
        case 10: List<CMOXEnhancedLabelFileList>(data, size); break;
        case 11: List<CMOXAuditLogEventList>(data, size); break;
        case 12: List<CMOXBookmarkList>(data, size); break;
        case 13: List<CMOXExternalReportInfoList>(data, size); break;
        case 14: List<CMOXAnnotationLineList>(data, size); break;
        // Only remainder 15 arrives here.
        default: List<CMOXAnnotationEventDataList>(data, size); break;
    }
    return 0;
}
