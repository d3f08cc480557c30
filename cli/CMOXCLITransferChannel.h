// CMOXCLITransferChannel: the transfer engine's road to the server through
// tmox's own connection. A bundle exchange only answers re-authentication
// calls; other exchanges show the server's progress texts.
#pragma once

#include "comms/CMOXTransferEngine.h"

class CMOXCLITransferChannel : public CMOXTransferChannel {
public:
    bool Exchange(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                  CZQString& errorText, bool bundle) override;
    bool SendRequest(CZQRequest& request, uint8_t& status, CZQString& errorText, bool bundle) override;
    bool ReceiveReply(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                      CZQString& errorText, bool bundle) override;
    uint32_t SessionId() const override;
    CZQSocket* Socket() override;
};
