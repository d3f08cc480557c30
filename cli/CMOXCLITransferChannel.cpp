#include "cli/CMOXCLITransferChannel.h"

#include "cli/CMOXCLIApp.h"
#include "protocol/CZQRequest.h"

bool CMOXCLITransferChannel::Exchange(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply,
                                      uint8_t& status, CZQString& errorText, bool bundle) {
    CZQRequestResponse* raw = nullptr;
    const bool sent = theCLIapp.SendRequestAndReceiveResponse(&request, &raw, errorText, &status,
                                                              bundle ? StatusCallbackFuncAuthOnly : nullptr);
    reply.reset(raw);
    return sent;
}

uint32_t CMOXCLITransferChannel::SessionId() const { return theCLIapp.GetSessionCookie(); }

CZQSocket* CMOXCLITransferChannel::Socket() { return &theCLIapp.Socket(); }
