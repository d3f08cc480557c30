// The exchange the values functions share on a transfer channel: send the
// request, let take read a reply of class Reply, and end as a CMOXResult.
// A failure keeps the channel's status and text (a request that could not go
// out lost the connection); a reply of another class, or none, is status 16
// with its default text. How the server's interim messages are shown is the
// channel's own affair (bundle: as a bundle's).
#pragma once

#include <memory>

#include "comms/CMOXResult.h"
#include "comms/CMOXTransferChannel.h"
#include "protocol/CZQRequest.h"

template <class Reply, class Take>
CMOXResult MOXExchangeOn(CMOXTransferChannel& channel, CZQRequest& request, Take take, bool bundle = false) {
    std::unique_ptr<CZQRequestResponse> reply;
    CMOXResult result;
    if (!channel.Exchange(request, reply, result.status, result.text, bundle)) {
        if (result.status == kCmdStatusOK) result.status = kCmdStatusCommunicationError;
        return result;
    }
    result = CMOXResult();
    auto* typed = dynamic_cast<Reply*>(reply.get());
    if (!typed) return CMOXResult::WrongReply();
    take(*typed);
    return result;
}

// The same for a reply that says whether it came whole: one cut short is not
// the one asked for, and take never sees it.
template <class Reply, class Take>
CMOXResult MOXExchangeWholeOn(CMOXTransferChannel& channel, CZQRequest& request, Take take) {
    bool complete = true;
    CMOXResult result = MOXExchangeOn<Reply>(channel, request, [&](Reply& reply) {
        complete = reply.IsComplete();
        if (complete) take(reply);
    });
    return result.Ok() && !complete ? CMOXResult::WrongReply() : result;
}

// An exchange whose reply carries only its status.
inline CMOXResult MOXStatusOn(CMOXTransferChannel& channel, CZQRequest& request) {
    return MOXExchangeOn<CZQRequestResponse>(channel, request, [](CZQRequestResponse&) {});
}
