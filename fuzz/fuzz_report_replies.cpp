// Reads the replies of the report operations (saved report list, generated
// report lines of every line list type, reporting services, one service's description) and the
// history report's event filter from arbitrary bytes and writes them back.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestGetExternalReportList.h"
#include "protocol/CMOXRequestReport.h"
#include "records/CEventFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    CZQReqBuffer buffer;
    buffer.AddDetail(data + 1, static_cast<unsigned int>(size - 1));
    buffer.ResetCursor();
    CZQReqBuffer out;
    if (data[0] % 5 == 4) {
        CEventFilter filter;
        filter.ReadFromReqBuffer(buffer);
        filter.WriteToReqBuffer(out);
        return 0;
    }
    std::unique_ptr<CZQRequestResponse> reply;
    switch (data[0] % 5) {
        case 0:
            reply.reset(new CMOXRequestGetReportListResp());
            break;
        case 1:
            reply.reset(new CMOXRequestGenerateReportResp());
            break;
        case 2:
            reply.reset(new CMOXRequestGetReportingServiceListResp());
            break;
        default:
            reply.reset(new CMOXRequestGetReportPluginInfoResp());
            break;
    }
    reply->GetRequestDetailsFromBuffer(buffer);
    reply->GetRequestDetailsIntoBuffer(out);
    return 0;
}
