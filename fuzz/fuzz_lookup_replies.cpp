// Reads the lookup replies the command base receives (properties, branch
// properties and lists, custom field definitions, workflow states, tracker
// connections, user summaries, tracker items) from arbitrary bytes and writes them back.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/containers/CZQBuffer.h"
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestFetchZQDatabaseConfigurationList.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "protocol/CMOXRequestProperty.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    // The first byte picks the reply; the rest are its details.
    std::unique_ptr<CZQRequestResponse> replies[] = {
        std::unique_ptr<CZQRequestResponse>(new CMOXRequestPropertyResp()),
        std::unique_ptr<CZQRequestResponse>(new CMOXRequestGetBranchPropertiesResp()),
        std::unique_ptr<CZQRequestResponse>(new CMOXRequestGetBranchListResp()),
        std::unique_ptr<CZQRequestResponse>(new CMOXRequestGetCustomFieldDefinitionsResp()),
        std::unique_ptr<CZQRequestResponse>(new CMOXRequestGetWorkflowResp()),
        std::unique_ptr<CZQRequestResponse>(new CMOXRequestFetchZQDatabaseConfigurationListResp()),
        std::unique_ptr<CZQRequestResponse>(new CMOXRequestGetUserSummaryListResp()),
        std::unique_ptr<CZQRequestResponse>(new CMOXRequestFetchZQCoreItemDataForAttachResp()),
    };
    CZQRequestResponse& reply = *replies[data[0] % (sizeof replies / sizeof replies[0])];
    CZQReqBuffer buffer;
    buffer.AddDetail(data + 1, static_cast<unsigned int>(size - 1));
    buffer.ResetCursor();
    reply.GetRequestDetailsFromBuffer(buffer);
    CZQReqBuffer out;
    reply.GetRequestDetailsIntoBuffer(out);
    return 0;
}
