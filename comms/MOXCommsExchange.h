// The exchange the operations outside CMOXComms itself share: connect on
// demand, send the request, let take judge a reply of class Reply and give
// the status (another reply, or none, gives 16), disconnect. A failed
// connect is returned as it is, with no disconnect.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXComms.h"

template <class Reply, class Take>
uint8_t MOXExchange(CMOXComms& comms, CZQRequest& request, Take take) {
    uint8_t status = comms.ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    CZQRequestResponse* raw = nullptr;
    status = comms.ProcessRequestWithResponse(&request, raw);
    std::unique_ptr<CZQRequestResponse> reply(raw);
    if (status == CMOXCommsStatus::kOK) {
        auto* typed = dynamic_cast<Reply*>(raw);
        status = typed ? take(*typed) : CMOXCommsStatus::kNoPayload;
    }
    comms.ServerDisconnect(false);
    return status;
}
