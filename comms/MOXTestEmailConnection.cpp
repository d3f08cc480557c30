/*
 * Runs one mail test over a connection of its own: connect, send the settings, copy the reply into
 * values, disconnect.
 */
#include "comms/MOXTestEmailConnection.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "protocol/CZQRequestConnect.h"

uint8_t MOXTestEmailConnection(CMOXComms& comms, const MOXEmailConnectionTest& settings,
                               MOXEmailConnectionAnswer& answer) {
    // Cleared first, so a failed connect can't leave an earlier test's answer behind.
    answer = MOXEmailConnectionAnswer();
    uint8_t status = comms.ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    CZQRequestTestEmailConnection request;
    request.m_host = settings.host;
    request.m_port = settings.port;
    request.m_userName = settings.userName;
    request.m_password = settings.password;
    request.m_secureType = settings.secureType;
    request.m_mailProtocol = 2;  // SMTP
    CZQRequestResponse* received = nullptr;
    status = comms.ProcessRequestWithResponse(&request, received);
    std::unique_ptr<CZQRequestResponse> owned(received);
    // A reply of another class leaves answered false although the status is OK, so callers check
    // both.
    if (status == CMOXCommsStatus::kOK)
        if (auto* reply = dynamic_cast<CZQRequestTestEmailConnectionResp*>(received)) {
            answer.answered = true;
            answer.succeeded = reply->m_succeeded;
            answer.text = reply->m_resultText;
        }
    // Also reached after a failed exchange; only a failed connect returns earlier.
    comms.ServerDisconnect(false);
    return status;
}
