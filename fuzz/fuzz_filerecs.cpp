// Reads the repository, file list and branch records from arbitrary detail
// bytes: the first byte picks the reader, the rest is the buffer's detail.
// Whatever was read is written again and read back.
#include <cstddef>
#include <cstdint>

#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Nothing compares first with second, so the trip fails only through a crash or a sanitizer
// report. The write has to cope with whatever a read of damaged input left in first.
template <class T>
void RoundTrip(CZQReqBuffer& buffer) {
    T first;
    first.ReadFromReqBuffer(buffer);
    CZQReqBuffer again;
    first.WriteToReqBuffer(again);
    again.ResetCursor();
    T second;
    second.ReadFromReqBuffer(again);
}

template <class T>
void RoundTripMembers(CZQReqBuffer& buffer) {
    T first;
    first.ReadMembersFromReqBuffer(buffer);
    CZQReqBuffer again;
    first.WriteMembersToReqBuffer(again);
    again.ResetCursor();
    T second;
    second.ReadMembersFromReqBuffer(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The choice of reader needs one byte, and size - 1 below would wrap at zero. Exactly 1 MiB
    // still passes.
    if (size < 1 || size > 1 << 20) return 0;
    CZQReqBuffer buffer;
    buffer.AddDetail(data + 1, static_cast<unsigned int>(size - 1));
    // The detail follows the header, so reading has to start at this offset.
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    // Remainders 0 to 5 have their own case and 6 goes to default: a first byte of 13 sorts and
    // merges, 255 gives 3.
    switch (data[0] % 7) {
        case 0:
            RoundTrip<CMOXFileList>(buffer);
            break;
        case 1:
            RoundTrip<CMOXRepositoryTreeObj>(buffer);
            break;
        case 2:
            RoundTrip<CMOXBranchList>(buffer);
            break;
        case 3:
            RoundTrip<CMOXBranchListList>(buffer);
            break;
        case 4:
            RoundTrip<CRepositoryFileList>(buffer);
            break;
        case 5:
            RoundTripMembers<CRepositoryObj>(buffer);
            break;
        default: {
            // Declared before merged, list is destroyed after it and so outlives the merge result.
            CMOXFileList list;
            list.ReadFromReqBuffer(buffer);
            list.Sort();
            CMOXFileList merged;
            merged.MergeExpandedFileList(&list);
            merged.CleanListOfDuplicateShares(true);
            break;
        }
    }
    return 0;
}
