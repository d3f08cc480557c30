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

// The same where a refusing reply counts too (a channel that keeps
// refusals hands it over): seen gets the reply of class Reply that came,
// and whether the server accepted the request; the result is as above.
template <class Reply, class Seen>
CMOXResult MOXExchangeSeeingOn(CMOXTransferChannel& channel, CZQRequest& request, Seen seen,
                               bool bundle = false) {
    std::unique_ptr<CZQRequestResponse> reply;
    CMOXResult result;
    const bool accepted = channel.Exchange(request, reply, result.status, result.text, bundle);
    auto* typed = dynamic_cast<Reply*>(reply.get());
    if (typed) seen(*typed, accepted);
    if (!accepted) {
        if (result.status == kCmdStatusOK) result.status = kCmdStatusCommunicationError;
        return result;
    }
    return typed ? CMOXResult() : CMOXResult::WrongReply();
}

template <class Reply, class Take>
CMOXResult MOXExchangeOn(CMOXTransferChannel& channel, CZQRequest& request, Take take, bool bundle = false) {
    return MOXExchangeSeeingOn<Reply>(
        channel, request,
        [&take](Reply& reply, bool accepted) {
            if (accepted) take(reply);
        },
        bundle);
}

// A request made ready to travel in the session on its own or as a
// bundle's member: the session, a new request id, its validation.
inline void MOXStampForSession(CZQRequest& request, uint32_t session) {
    request.SetSessionId(session);
    request.SetRequestId(CZQRequest::GenerateRequestId());
    request.ValidateRequest();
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
