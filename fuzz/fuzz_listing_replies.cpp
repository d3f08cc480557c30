// Reads the replies of the listing commands (named filter list, files changed
// within a time range with their events and users) from arbitrary bytes and
// writes them back.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "protocol/CMOXRequestGetFileListByEventTimeStampRange.h"
#include "protocol/CMOXRequestGetNamedFilterList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    // The first byte picks the reply; the rest are its details.
    std::unique_ptr<CZQRequestResponse> reply;
    if (data[0] % 2 == 0)
        reply.reset(new CMOXRequestGetNamedFilterListResp());
    else
        reply.reset(new CMOXRequestGetFileListByEventTimeStampRangeResp());
    CZQReqBuffer buffer;
    buffer.AddDetail(data + 1, static_cast<unsigned int>(size - 1));
    buffer.ResetCursor();
    reply->GetRequestDetailsFromBuffer(buffer);
    CZQReqBuffer out;
    reply->GetRequestDetailsIntoBuffer(out);
    return 0;
}
