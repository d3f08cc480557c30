// CMOXCLITransferChannel: the transfer engine's road to the server through
// tmox's own connection. A bundle exchange only answers re-authentication
// calls (unless asked to show its texts); other exchanges show the server's
// progress texts.
#pragma once

#include "comms/CMOXTransferEngine.h"

class CZQRequestStatusResponse;

class CMOXCLITransferChannel : public CMOXTransferChannel {
public:
    // interim: what gets the server's interim messages of an exchange that
    // is no bundle (null: the progress texts are shown). keepRefusals: a
    // reply that refuses goes to the caller too. bundleTexts: a bundle's
    // interim messages go to interim as well.
    explicit CMOXCLITransferChannel(void (*interim)(CZQRequestStatusResponse*) = nullptr,
                                    bool keepRefusals = false, bool bundleTexts = false)
        : m_interim(interim), m_keepRefusals(keepRefusals), m_bundleTexts(bundleTexts) {}
    bool Exchange(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                  CZQString& errorText, bool bundle) override;
    bool SendRequest(CZQRequest& request, uint8_t& status, CZQString& errorText, bool bundle) override;
    bool ReceiveReply(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                      CZQString& errorText, bool bundle) override;
    uint32_t SessionId() const override;
    CZQSocket* Socket() override;

private:
    void (*m_interim)(CZQRequestStatusResponse*);
    bool m_keepRefusals;
    bool m_bundleTexts;
};
