// A console front end's connect, logon, loss and disconnect (the command
// line's and the C interface's) on the object's socket and session. The
// connect and logon exchanges are those of ZQConnectUtils; this file maps
// their results to the console's statuses and texts.
#include <poll.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "comms/CMOXLookupValues.h"
#include "protocol/CClientAuthData.h"
#include "protocol/CVRCrypt.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQSocket.h"
#include "protocol/ZQConnectUtils.h"
#include "records/MOXCmdStatus.h"

namespace {

const char kBadUserText[] = "Either the username or password you entered is not valid.  Please try again.\n";

// A failed step's status: a reply of the wrong kind is status 16 here.
uint8_t ConsoleStatus(uint8_t status) {
    return status == kCmdStatusClientFailure ? static_cast<uint8_t>(kCmdStatusGeneralError) : status;
}

// Whether a step that failed took the whole reply wait: a failed connect or
// logon closes the socket, and the time tells a silent server from one that
// hung up.
bool WaitedOut(std::chrono::steady_clock::time_point started, uint32_t seconds) {
    return std::chrono::steady_clock::now() - started >= std::chrono::seconds(seconds);
}

}  // namespace

uint8_t CMOXComms::ConsoleConnect(const CMOXConsoleConnection& how, CMOXConsoleLogon& logon) {
    logon = CMOXConsoleLogon();
    m_passwordExpired = false;
    m_allowInsecureDowngrade = how.allowInsecureDowngrade;
    m_replyWaitSeconds = how.replyTimeout;
    if (!m_socket) m_socket.reset(new CZQSocket());
    if (!m_socket->IsConnected()) {
        m_serverAddress = how.address;
        m_port = how.port;
        m_serverPublicKey = how.publicKey;
        m_consoleLost = false;
        const ZQConnectOptions options = ConnectOptions(how.clientKind);
        CVRCrypt_Base::SetLegacyKeyAgreementAllowed(how.allowInsecureDowngrade);
        ZQSessionResult result;
        const auto started = std::chrono::steady_clock::now();
        if (!ZQConnectUtils::Connect(*m_socket, options, result)) {
            switch (result.failedStep) {
                case ZQSessionResult::kStepTCP:
                    logon.unreachable = true;
                    return kCmdStatusCommunicationError;
                case ZQSessionResult::kStepRSA:
                    m_lastError = kKeyMismatchText;
                    return kCmdStatusInvalidParameter;
                default: {
                    // A missing reply shows the status table's text.
                    const uint8_t status = ConsoleStatus(result.status);
                    m_lastError =
                        status == kCmdStatusCommunicationError
                            ? DescribeConsoleLoss(
                                  false, WaitedOut(started, how.replyTimeout) ? kLossSilent : kLossClosed)
                            : result.errorText;
                    return status;
                }
            }
        }
    }
    if (!m_socket->IsConnected()) return kCmdStatusOK;
    if (how.compression) m_socket->AddFlags(CZQSocketInd::kFlagCompressAll);
    return ConsoleLogon(how, logon);
}

uint8_t CMOXComms::ConsoleLogon(const CMOXConsoleConnection& how, CMOXConsoleLogon& logon) {
    ZQLogonOptions options;
    options.userName = how.userName;
    options.password = how.password;
    options.hostName = how.hostName;
    options.callerText = how.callerText;
    options.firstLogon = true;
    options.replyTimeout = how.replyTimeout;
    std::unique_ptr<CClientAuthData> credentials;
    if (how.externalAuth) {
        options.externalAuth = true;
        if (how.askExternalCredentials) options.externalCredentials = how.askExternalCredentials();
    } else if (how.singleSignOn) {
        CMOXConsoleUse use;
        use.messages = how.messages;
        CMOXCommsChannel channel(*this, use);
        const CMOXResult asked = MOXGetSingleSignOnTarget(channel, m_targetForSSO);
        if (!asked.Ok()) {
            m_lastError = asked.text;
            ZQConnectUtils::Disconnect(*m_socket, CZQRequest::kNoSession);
            return asked.status;
        }
        credentials.reset(new CClientAuthData());
        if (!credentials->Initialize(m_targetForSSO)) {
            m_lastError = credentials->GetErrorText();
            ZQConnectUtils::Disconnect(*m_socket, CZQRequest::kNoSession);
            return kCmdStatusCommunicationError;
        }
        options.singleSignOn = credentials.get();
    }

    ZQSessionResult result;
    const auto started = std::chrono::steady_clock::now();
    if (!ZQConnectUtils::Logon(*m_socket, options, how.allowInsecureDowngrade, result)) {
        const uint8_t status = ConsoleStatus(result.status);
        if (result.failedStep == ZQSessionResult::kStepProof) {
            m_lastError = kSuspiciousActivityText;
            return kCmdStatusGeneralError;
        }
        if (status == kCmdStatusUnknownUser || status == kCmdStatusInvalidPassword) {
            m_lastError = kBadUserText;
        } else if (status == kCmdStatusCommunicationError) {
            m_lastError =
                DescribeConsoleLoss(false, WaitedOut(started, how.replyTimeout) ? kLossSilent : kLossClosed);
        } else {
            m_lastError = result.errorText;
        }
        return status;
    }
    if (credentials) {
        logon.userNameKnown = true;
        credentials->GetUsername(logon.userName);
    } else if (how.externalAuth) {
        logon.userNameKnown = true;
        logon.userName = result.userName;
    }
    m_sessionId = result.sessionId;
    m_passwordExpired = result.passwordExpired;
    m_loggedOn = true;
    m_useCount = 1;
    return kCmdStatusOK;
}

CZQSocket& CMOXComms::ConsoleSocket() {
    if (!m_socket) m_socket.reset(new CZQSocket());
    return *m_socket;
}

void CMOXComms::ConsoleDisconnect() {
    if (!m_socket) return;
    SendDisconnect();
    m_socket->Close();
    m_useCount = 0;
}

CZQString CMOXComms::DescribeConsoleLoss(bool sending, ConsoleLossHint hint) {
    std::string where = "the Tavrin MOX server at ";
    where += std::string(m_serverAddress.GetSafeStringPtr(), m_serverAddress.GetLength());
    where += ":" + std::to_string(m_port);
    const bool latched = m_socket && m_socket->IsErrorLatched();
    const int code = latched ? m_socket->GetErrorCode() : socketErrNone;
    const int fd = m_socket ? m_socket->GetDescriptor() : -1;
    // A peer that has gone shows as a hang-up on the socket.
    struct pollfd p = {fd, POLLRDHUP, 0};
    const bool hungUp = fd >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    const bool silent =
        hint == kLossSilent ||
        (hint == kLossUnknown && !hungUp && (code == socketErrTimeout || (code == socketErrNone && fd >= 0)));
    const auto said = [this](const char* words) {
        return m_socket && std::strstr(m_socket->GetErrorText().GetSafeStringPtr(), words);
    };
    std::string text;
    if (m_serverAddress.IsEmpty()) {
        text = "Not connected to a Tavrin MOX server.";
    } else if (silent) {
        const uint32_t seconds = sending ? 300 : m_replyWaitSeconds;
        text = (sending ? "The request could not be sent to " : "No reply from ") + where + " within " +
               std::to_string(seconds) + (seconds == 1 ? " second." : " seconds.");
    } else if (hint == kLossClosed || hungUp || code == socketErrClosed || code == socketErrNone ||
               code == socketErrFileTransfer ||
               (code == socketErrSystem && (said("Broken pipe") || said("reset by peer")))) {
        text = "The connection was closed by " + where + ".";
    } else {
        text = "Communication with " + where + " failed: ";
        text += m_socket->GetErrorText().GetSafeStringPtr();
        if (text.back() != '.') text += ".";
    }
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    m_consoleLost = true;
    if (m_socket) {
        m_socket->ClearErrorLatch();
        m_socket->Close();
    }
    if (sending) text += "\n";
    CZQString out;
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(text.data()),
                              static_cast<unsigned>(text.size()));
    return out;
}
