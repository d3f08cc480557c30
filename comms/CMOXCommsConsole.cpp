// A console front end's connect, logon, loss and disconnect (the command
// line's and the C interface's) on the object's socket and session. The
// connect and logon exchanges are those of ZQConnectUtils; this file maps
// their results to the console's statuses and texts.
#include <memory>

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

// One wording serves both an unknown user and a wrong password, so the console does not tell which
// of the two was at fault.
const char kBadUserText[] = "Either the username or password you entered is not valid.  Please try again.\n";

// A failed step's status: a reply of the wrong kind is status 16 here.
uint8_t ConsoleStatus(uint8_t status) {
    // Other statuses pass through unchanged, so the callers can still pick out a communication
    // error or a refused user.
    return status == kCmdStatusClientFailure ? static_cast<uint8_t>(kCmdStatusGeneralError) : status;
}

}  // namespace

// Opens the socket only when it is not connected already, then leaves the rest to ConsoleLogon. A
// call on an open socket therefore keeps the address, port and server key of the earlier connect
// and repeats just the logon, while the downgrade choice and the reply wait are taken from each
// call.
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
        m_proxiesAsked = m_proxiesListed = false;
        ZQConnectOptions options = ConnectOptions(how.clientKind);
        options.legacyReceiveBuffer = false;
        // A static setting, not one of this socket, so it is written on each new connect, with
        // false as well as true; otherwise a permission given for an earlier connection would
        // still hold. It has to come before Connect, which negotiates the key.
        CVRCrypt_Base::SetLegacyKeyAgreementAllowed(how.allowInsecureDowngrade);
        ZQSessionResult result;
        const bool connected = ZQConnectUtils::Connect(*m_socket, options, result);
        // A server whose stored key was negotiated may take the password
        // logon (ConsoleLogon); a failed connect pins nothing.
        m_keyPinned = result.keyPinned;
        if (!connected) {
            // The failed step decides the status and where the text comes from. An unreachable
            // server sets only logon.unreachable and leaves m_lastError as it was, so the caller
            // has to look at that flag.
            switch (result.failedStep) {
                case ZQSessionResult::kStepTCP:
                    logon.unreachable = true;
                    return kCmdStatusCommunicationError;
                case ZQSessionResult::kStepRSA:
                    // The negotiation's own text when it has one.
                    m_lastError = result.errorText.IsEmpty() ? CZQString(kKeyMismatchText) : result.errorText;
                    return kCmdStatusInvalidParameter;
                default: {
                    // A missing reply shows the status table's text.
                    const uint8_t status = ConsoleStatus(result.status);
                    m_lastError = status == kCmdStatusCommunicationError ? ConsoleLossText() : result.errorText;
                    return status;
                }
            }
        }
    }
    if (!m_socket->IsConnected()) return kCmdStatusOK;
    // Set before the logon, so the flag is already in place for that exchange.
    if (how.compression) m_socket->AddFlags(CZQSocketInd::kFlagCompressAll);
    return ConsoleLogon(how, logon);
}

// Logs on with one of three kinds of credentials and maps a refusal to the console's status and
// text. The session members and the logon record are filled only after success, so a failure
// leaves them as ConsoleConnect set or found them.
uint8_t CMOXComms::ConsoleLogon(const CMOXConsoleConnection& how, CMOXConsoleLogon& logon) {
    ZQLogonOptions options;
    options.userName = how.userName;
    options.password = how.password;
    options.hostName = how.hostName;
    options.callerText = how.callerText;
    options.firstLogon = true;
    options.replyTimeout = how.replyTimeout;
    // Declared outside the branch because options holds only a raw pointer to it: the object has
    // to outlive the Logon call and is asked for the user name afterwards.
    std::unique_ptr<CClientAuthData> credentials;
    // External authentication wins when both it and single sign-on are requested.
    if (how.externalAuth) {
        options.externalAuth = true;
        if (how.askExternalCredentials) options.externalCredentials = how.askExternalCredentials();
    } else if (how.singleSignOn) {
        CMOXConsoleUse use;
        use.messages = how.messages;
        // The target name is asked of the server over this same object, before there is a session.
        // That is why the failures below disconnect with kNoSession.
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
    // This result is a new object, so what the connect learned about the key is carried over by
    // hand for Logon to see.
    result.keyPinned = m_keyPinned;
    if (!ZQConnectUtils::Logon(*m_socket, options, how.allowInsecureDowngrade, result)) {
        const uint8_t status = ConsoleStatus(result.status);
        // Tested ahead of the status, so a failed proof gives the general error and its own text
        // whatever status came with it.
        if (result.failedStep == ZQSessionResult::kStepProof) {
            m_lastError = kSuspiciousActivityText;
            return kCmdStatusGeneralError;
        }
        if (status == kCmdStatusUnknownUser || status == kCmdStatusInvalidPassword) {
            m_lastError = kBadUserText;
        } else if (status == kCmdStatusCommunicationError) {
            m_lastError = ConsoleLossText();
        } else {
            m_lastError = result.errorText;
        }
        return status;
    }
    // The name comes from the credentials for single sign-on and from the server's answer for
    // external authentication. For a password logon the caller supplied it, and the record stays
    // untouched.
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
    // Set to one, not incremented: a logon starts the count afresh, and ConsoleDisconnect puts it
    // back to zero.
    m_useCount = 1;
    return kCmdStatusOK;
}

// Creates the socket on first use, unconnected; ConsoleConnect later finds and connects the same
// one. The object keeps ownership.
CZQSocket& CMOXComms::ConsoleSocket() {
    if (!m_socket) m_socket.reset(new CZQSocket());
    return *m_socket;
}

// The disconnect message goes out before Close because it needs the open socket. The closed socket
// object is kept for the next ConsoleConnect.
void CMOXComms::ConsoleDisconnect() {
    if (!m_socket) return;
    SendDisconnect();
    m_socket->Close();
    m_useCount = 0;
}

// Unlike ConsoleDisconnect this sends nothing, as the connection is taken to be gone. The mark
// stays until ConsoleConnect opens a new connection.
void CMOXComms::MarkConsoleLost() {
    m_consoleLost = true;
    if (m_socket) {
        m_socket->ClearErrorLatch();
        m_socket->Close();
    }
}
