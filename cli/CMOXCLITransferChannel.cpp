#include "cli/CMOXCLITransferChannel.h"

#include "cli/CMOXCLIApp.h"
#include "protocol/CZQRequest.h"
#include "records/MOXCmdStatus.h"

bool CMOXCLITransferChannel::Exchange(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply,
                                      uint8_t& status, CZQString& errorText, bool bundle) {
    CZQRequestResponse* raw = nullptr;
    const bool sent = theCLIapp.SendRequestAndReceiveResponse(
        &request, &raw, errorText, &status, bundle && !m_bundleTexts ? StatusCallbackFuncAuthOnly : m_interim,
        m_keepRefusals);
    reply.reset(raw);
    return sent;
}

bool CMOXCLITransferChannel::SendRequest(CZQRequest& request, uint8_t& status, CZQString& errorText, bool bundle) {
    return theCLIapp.SendRequestDontWaitForResponse(&request, errorText, &status,
                                                    bundle ? StatusCallbackFuncAuthOnly
                                                           : (m_interim ? m_interim : StatusCallbackFunc));
}

bool CMOXCLITransferChannel::ReceiveReply(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply,
                                          uint8_t& status, CZQString& errorText, bool bundle) {
    // A reply owed when the connection was lost: that was told once already.
    if (theCLIapp.ConnectionLost()) {
        reply.reset();
        status = kCmdStatusCommunicationError;
        errorText = CZQString();
        return false;
    }
    CZQRequestResponse* raw = nullptr;
    const bool received = theCLIapp.ReceiveResponseForRequest(&request, &raw, errorText, &status,
                                                              bundle ? StatusCallbackFuncAuthOnly : m_interim);
    reply.reset(raw);
    return received;
}

uint32_t CMOXCLITransferChannel::SessionId() const { return theCLIapp.GetSessionCookie(); }

CZQSocket* CMOXCLITransferChannel::Socket() { return &theCLIapp.Socket(); }
