// CMOXTransferChannel: the road a front end's requests take to the server,
// for the runs and values functions every front end shares: the command
// line's own connection, or a CMOXComms object (CMOXCommsChannel).
#pragma once

#include <cstdint>
#include <memory>

class CZQRequest;
class CZQRequestResponse;
class CZQSocket;
class CZQString;

class CMOXTransferChannel {
public:
    virtual ~CMOXTransferChannel();
    // One exchange. True when the server answered with success; the reply,
    // when one came, goes to the caller. A bundle exchange shows no server
    // progress texts.
    virtual bool Exchange(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                          CZQString& errorText, bool bundle) = 0;
    // An exchange in two halves, so that the next request travels while the
    // caller works on the reply before it: SendRequest sends (false, with
    // status and text, when it could not), ReceiveReply receives the reply of
    // the oldest request sent and not yet answered (request: that one) and
    // judges it as Exchange does. Replies come in the order the requests
    // went. A road without halves of its own exchanges in ReceiveReply.
    virtual bool SendRequest(CZQRequest& request, uint8_t& status, CZQString& errorText, bool bundle);
    virtual bool ReceiveReply(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                              CZQString& errorText, bool bundle);
    virtual uint32_t SessionId() const = 0;
    // The session's socket (temporary-file folder, proxy failures); may be null.
    virtual CZQSocket* Socket() = 0;
};
