#include "api/CMOXAPIRequestFactory.h"

#include "cli/CMOXCLIReplyFactory.h"
#include "protocol/CZQRequestFactory.h"

namespace {
// The request the interface knows beyond the command line's.
constexpr uint16_t kEnhancedLabelListType = 1754;
// The external report's reply, a fixed plain response in the full
// factory, is unknown here: it takes the default path (a status response
// when flagged interim).
constexpr uint16_t kExternalReportType = 492;
}  // namespace

bool MOXAPIIsRemovedRequestType(bool response, uint16_t type) {
    if (!response && type == kEnhancedLabelListType) return false;
    if (response && type == kExternalReportType) return true;
    return MOXCLIIsRemovedReplyType(response, type);
}

void MOXAPIRestrictRequestFactory() {
    for (uint32_t type = 0; type <= 0xFFFF; ++type) {
        const uint16_t t = static_cast<uint16_t>(type);
        if (MOXAPIIsRemovedRequestType(false, t)) CZQRequestFactory::Unregister(CZQRequestFactory::kRequest, t);
        if (MOXAPIIsRemovedRequestType(true, t)) MOXCLIForgetResponseType(t);
    }
}
