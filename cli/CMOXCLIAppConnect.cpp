// The connection half of the application object: connect and logon, the
// request exchange of every command, the status callbacks and the close.
#include <poll.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLICommand.h"
#include "cli/CMOXCLIProgress.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXLookupValues.h"
#include "comms/VRExternalAuth.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CClientAuthData.h"
#include "protocol/CVRCrypt.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestAuthData.h"
#include "protocol/CZQRequestBundledRequest.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQRequestStatusResponse.h"
#include "protocol/CZQSocket.h"
#include "protocol/ZQConnectUtils.h"
#include "records/MOX_Constants.h"

CZQSocketInd* g_pAuthCallbackSocket = nullptr;
CZQString sTargetForSSO;

namespace {

const char kKeyMismatchText[] =
    "You cannot log in because there is a key mismatch authentication issue with the Tavrin MOX Server. See help "
    "for details.";
const char kSuspiciousText[] =
    "You cannot log in because Tavrin MOX detected suspicious network activity. Contact your administrator for "
    "help.";
const char kBadUserText[] = "Either the username or password you entered is not valid.  Please try again.\n";
const char kPasswordExpiredText[] = "Your passwd expires. You may change it using command passwd.";

// A status message with this header flag asks for single sign-on credentials.
constexpr uint32_t kFlagAuthRequest = 0x10000;

using StatusCallback = void (*)(CZQRequestStatusResponse*);

// The socket's callback takes the received object; the exchange in progress
// names the function that gets the status messages.
StatusCallback gActiveCallback = nullptr;

void SocketTrampoline(void* record) {
    if (!gActiveCallback) return;
    auto* object = static_cast<CZQRequest*>(record);
    gActiveCallback(object ? dynamic_cast<CZQRequestStatusResponse*>(object) : nullptr);
}

struct ActiveCallback {
    explicit ActiveCallback(StatusCallback callback) : m_old(gActiveCallback) { gActiveCallback = callback; }
    ~ActiveCallback() { gActiveCallback = m_old; }
    StatusCallback m_old;
};

void AnswerAuthRequest(CZQRequestStatusResponse& message) {
    if (!g_pAuthCallbackSocket) return;
    CZQRequestAuthData answer;
    answer.SetSessionId(message.GetSessionId());
    answer.SetRequestId(CZQRequest::GenerateRequestId());
    std::unique_ptr<CClientAuthData> credentials;
    if (!sTargetForSSO.IsEmpty()) {
        credentials.reset(new CClientAuthData());
        if (credentials->Initialize(sTargetForSSO))
            answer.SetAuthData(credentials.get());
        else
            credentials.reset();
    }
    answer.ValidateRequest();
    g_pAuthCallbackSocket->SendRequest(&answer, nullptr);
    answer.SetAuthData(nullptr);
}

bool EndsInSentenceMark(const CZQString& text) {
    const uint32_t n = text.GetLength();
    if (n == 0) return false;
    const char last = text.GetSafeStringPtr()[n - 1];
    return last == '.' || last == '!' || last == '?';
}

}  // namespace

namespace {

// The socket's own records of a file transfer carry no request type (the
// server's interim messages carry the type of the request they answer): they
// feed the progress line and are never printed.
bool ShowTransferProgress(const CZQRequestStatusResponse& message) {
    if (message.GetRequestType() != 0) return false;
    if (CMOXCLIProgress* progress = CMOXCLIProgress::Current())
        progress->InFlight(message.GetFirstCount(), message.GetSecondCount());
    return true;
}

}  // namespace

void StatusCallbackFunc(CZQRequestStatusResponse* message) {
    if (!message) return;
    if (message->GetRequestFlags() & kFlagAuthRequest) {
        AnswerAuthRequest(*message);
        return;
    }
    if (ShowTransferProgress(*message)) return;
    if (CMOXCLIProgress* progress = CMOXCLIProgress::Current()) progress->Erase();
    VRWriteConsoleSafe(vrcerr, message->GetErrorTextRef());
    vrcerr << vr_endl;
}

void StatusCallbackFuncAuthOnly(CZQRequestStatusResponse* message) {
    if (!message) return;
    if (message->GetRequestFlags() & kFlagAuthRequest) {
        AnswerAuthRequest(*message);
        return;
    }
    ShowTransferProgress(*message);
}

// ---------------------------------------------------------------------------
// connect and logon

int CMOXCLIApp::Connect(CMOXCLICommand& command, uint8_t& status, CZQString& errorText) {
    SetAllowInsecureDowngrade(command.GetAllowInsecureDowngrade());
    SetReplyTimeout(command.GetReplyTimeout());
    int exitCode = 0;
    status = Connect(command.GetServerAddress(), command.GetUserName(), command.GetPassword(),
                     static_cast<int>(command.GetServerPort()), command.GetServerPublicKey(), command.GetMachineName(),
                     command.GetClientDescription(), command.GetCompression(), command.GetUseSSO(),
                     command.GetUseExAuth(), command.GetExAuthDir(), errorText, exitCode);
    return exitCode;
}

uint8_t CMOXCLIApp::Connect(const CZQString& address, const CZQString& user, const CZQString& password, int port,
                            const CZQString& publicKey, const CZQString& machine, const CZQString& description,
                            bool compression, bool singleSignOn, bool externalAuth,
                            const CZQString& externalAuthDir, CZQString& errorText) {
    int exitCode = 0;
    return Connect(address, user, password, port, publicKey, machine, description, compression, singleSignOn,
                   externalAuth, externalAuthDir, errorText, exitCode);
}

uint8_t CMOXCLIApp::Connect(const CZQString& address, const CZQString& user, const CZQString& password, int port,
                            const CZQString& publicKey, const CZQString& machine, const CZQString& description,
                            bool compression, bool singleSignOn, bool externalAuth,
                            const CZQString& externalAuthDir, CZQString& errorText, int& exitCode) {
    if (!m_socket) m_socket.reset(new CZQSocket());
    g_pAuthCallbackSocket = m_socket.get();
    uint8_t status = 0;
    if (!m_socket->IsConnected()) {
        m_serverAddress = address;
        m_serverPort = port;
        m_connectionLost = false;
        ZQConnectOptions options;
        options.host = address;
        options.port = static_cast<uint32_t>(port);
        options.clientKind = m_clientKind;
        options.serverPublicKey = publicKey;
        options.allowInsecureDowngrade = m_allowInsecureDowngrade;
        options.replyTimeout = m_replyTimeout;
        CVRCrypt_Base::SetLegacyKeyAgreementAllowed(m_allowInsecureDowngrade);
        ZQSessionResult result;
        const auto started = std::chrono::steady_clock::now();
        if (!ZQConnectUtils::Connect(*m_socket, options, result)) {
            // The connect closes the socket on failure; the time it took
            // tells a silent server from one that hung up.
            const bool waitedOut = std::chrono::steady_clock::now() - started >= std::chrono::seconds(m_replyTimeout);
            switch (result.failedStep) {
            case ZQSessionResult::kStepTCP:
                vrcerr << "A connection to the Tavrin MOX server could not be established." << vr_endl;
                vrcerr << "Please verify that the Tavrin MOX server at address ";
                VRWriteConsoleSafe(vrcerr, address);
                vrcerr << " and " << vr_endl;
                vrcerr << "port " << static_cast<unsigned short>(port) << " is running." << vr_endl;
                exitCode = 1;
                return kCmdStatusCommunicationError;
            case ZQSessionResult::kStepRSA:
                errorText = kKeyMismatchText;
                return kCmdStatusInvalidParameter;
            default:
                // An unexpected reply is status 16 here; a missing reply
                // shows the status table's text.
                status = result.status == kCmdStatusClientFailure
                             ? static_cast<uint8_t>(kCmdStatusGeneralError)
                             : result.status;
                errorText = status == kCmdStatusCommunicationError
                                ? DescribeLostConnection(false, waitedOut ? kLostSilent : kLostClosed)
                                : result.errorText;
                return status;
            }
        }
    }
    if (!m_socket->IsConnected()) return status;
    if (compression) m_socket->AddFlags(CZQSocketInd::kFlagCompressAll);
    return Logon(user, password, machine, description, singleSignOn, externalAuth, externalAuthDir, errorText);
}

uint8_t CMOXCLIApp::Logon(const CZQString& user, const CZQString& password, const CZQString& machine,
                          const CZQString& description, bool singleSignOn, bool externalAuth,
                          const CZQString& externalAuthDir, CZQString& errorText) {
    ZQLogonOptions options;
    options.userName = user;
    options.password = password;
    options.hostName = machine;
    options.callerText = description;
    options.firstLogon = true;
    options.replyTimeout = m_replyTimeout;
    std::unique_ptr<CClientAuthData> credentials;
    if (externalAuth) {
        options.externalAuth = true;
        if (VRExternalAuth::isPluginPresent(externalAuthDir)) {
            VRExternalAuthPlugin library(externalAuthDir);
            options.externalCredentials = library.PromptForCredentials();
        } else {
            const CZQString why = VRExternalAuth::RefusalText(externalAuthDir);
            if (!why.IsEmpty()) {
                VRWriteConsoleSafe(vrcerr, why);
                vrcerr << vr_endl;
            }
        }
    } else if (singleSignOn) {
        CMOXCLITransferChannel channel;
        const CMOXResult asked = MOXGetSingleSignOnTarget(channel, sTargetForSSO);
        if (!asked.Ok()) {
            errorText = asked.text;
            ZQConnectUtils::Disconnect(*m_socket, CZQRequest::kNoSession);
            return asked.status;
        }
        credentials.reset(new CClientAuthData());
        if (!credentials->Initialize(sTargetForSSO)) {
            errorText = credentials->GetErrorText();
            ZQConnectUtils::Disconnect(*m_socket, CZQRequest::kNoSession);
            return kCmdStatusCommunicationError;
        }
        options.singleSignOn = credentials.get();
    }

    ZQSessionResult result;
    const auto started = std::chrono::steady_clock::now();
    if (!ZQConnectUtils::Logon(*m_socket, options, m_allowInsecureDowngrade, result)) {
        uint8_t status = result.status == kCmdStatusClientFailure
                             ? static_cast<uint8_t>(kCmdStatusGeneralError)
                             : result.status;
        if (result.failedStep == ZQSessionResult::kStepProof) {
            errorText = kSuspiciousText;
            return kCmdStatusGeneralError;
        }
        if (status == kCmdStatusUnknownUser || status == kCmdStatusInvalidPassword) {
            errorText = kBadUserText;
        } else if (status == kCmdStatusCommunicationError) {
            // The failed logon has closed the socket, as the connect does:
            // the time it took tells a silent server from one that hung up.
            const bool waitedOut = std::chrono::steady_clock::now() - started >= std::chrono::seconds(m_replyTimeout);
            errorText = DescribeLostConnection(false, waitedOut ? kLostSilent : kLostClosed);
        } else {
            errorText = result.errorText;
        }
        return status;
    }
    if (credentials)
        credentials->GetUsername(m_logonUserName);
    else if (externalAuth)
        m_logonUserName = result.userName;
    m_sessionCookie = result.sessionId;
    if (result.passwordExpired && m_commandName.Compare("passwd", true) != 0 &&
        m_commandName.Compare("pw", true) != 0) {
        errorText = kPasswordExpiredText;
        return 148;
    }
    return 0;
}

void CMOXCLIApp::LogoutFromServer() {
    if (m_socket && m_socket->IsConnected()) {
        // Its answer does not matter: the connection closes next.
        CMOXCLITransferChannel quiet(StatusCallbackFuncAuthOnly);
        MOXLogoff(quiet);
    }
    m_sessionCookie = 0xFFFFFFFF;
}

void CMOXCLIApp::DisconnectAndCloseSocket() {
    if (m_socket) {
        if (m_socket->IsConnected()) {
            CZQRequestDisconnect bye;
            bye.SetSessionId(m_sessionCookie);
            bye.SetRequestId(CZQRequest::GenerateRequestId());
            bye.ValidateRequest();
            m_socket->SendRequest(&bye, nullptr);
        }
        m_socket->Close();
    }
}

// ---------------------------------------------------------------------------
// request exchange

bool CMOXCLIApp::SendRequestDontWaitForResponse(CZQRequest* request, CZQString& errorText, uint8_t* status,
                                                StatusCallback callback) {
    if (status) *status = kCmdStatusOK;
    if (!request) return false;
    if (!m_socket) m_socket.reset(new CZQSocket());
    request->SetSessionId(m_sessionCookie);
    request->SetRequestId(CZQRequest::GenerateRequestId());
    request->ValidateRequest();
    if (m_connectionLost) {
        // Already told; nothing more to say.
        if (status) *status = kCmdStatusCommunicationError;
        errorText = CZQString();
        return false;
    }
    ActiveCallback active(callback ? callback : StatusCallbackFuncAuthOnly);
    if (!m_socket->SendRequest(request, SocketTrampoline) || m_socket->IsErrorLatched()) {
        errorText = DescribeLostConnection(true);
        return false;
    }
    return true;
}

bool CMOXCLIApp::SendRequestAndReceiveResponse(CZQRequest* request, CZQRequestResponse** reply, CZQString& errorText,
                                               uint8_t* status, StatusCallback callback, bool keepFailedReply) {
    if (reply) *reply = nullptr;
    if (!callback) callback = StatusCallbackFunc;
    if (!SendRequestDontWaitForResponse(request, errorText, status, callback)) return false;
    return ReceiveAndJudge(request, reply, errorText, status, callback, keepFailedReply, nullptr);
}

bool CMOXCLIApp::SendRequestAndCheckStatus(CZQRequest* request, CZQString& errorText, uint8_t* status) {
    CZQRequestResponse* reply = nullptr;
    const bool ok = SendRequestAndReceiveResponse(request, &reply, errorText, status, nullptr, false);
    delete reply;
    return ok;
}

bool CMOXCLIApp::ReceiveResponseForRequest(CZQRequest* request, CZQRequestResponse** reply, CZQString& errorText,
                                           uint8_t* status, StatusCallback callback) {
    if (reply) *reply = nullptr;
    if (status) *status = kCmdStatusOK;
    return ReceiveAndJudge(request, reply, errorText, status, callback ? callback : StatusCallbackFunc, false,
                           nullptr);
}

CMOXCLIExchangeFailure CMOXCLIApp::JudgeReply(const CZQRequest& request, const CZQRequestResponse& reply,
                                              uint8_t& status, CZQString& replyText) {
    const bool flagged = (reply.GetRequestFlags() & CZQReqBuffer::kFlagFailure) != 0;
    if (!flagged && reply.IsValidResponseFor(request)) return CMOXCLIExchangeFailure::kNone;
    if (!flagged) {
        status = kCmdStatusGeneralError;
        return CMOXCLIExchangeFailure::kNotForRequest;
    }
    status = reply.GetCommandStatus();
    replyText = reply.GetErrorTextRef();
    return CMOXCLIExchangeFailure::kServerError;
}

bool CMOXCLIApp::ReceiveAndJudge(CZQRequest* request, CZQRequestResponse** reply, CZQString& errorText,
                                 uint8_t* status, StatusCallback callback, bool keepFailedReply,
                                 CMOXCLIExchangeFailure* failure) {
    CMOXCLIExchangeFailure judged = CMOXCLIExchangeFailure::kNotSent;
    if (!failure) failure = &judged;
    *failure = CMOXCLIExchangeFailure::kNotSent;
    if (!request || !m_socket) return false;
    ActiveCallback active(callback);
    CZQRequestResponse* received = nullptr;
    m_socket->ReceiveRequest(&received, m_replyTimeout, true, SocketTrampoline);
    std::unique_ptr<CZQRequestResponse> answer(received);
    *failure = CMOXCLIExchangeFailure::kNoReply;
    // A bundle cut off between members (or in a member's head) has no member
    // to say why: the reply's whole members come back, and the text with them.
    CZQString untold;
    if (answer && m_socket->IsErrorLatched()) {
        // The connection broke inside the reply: the members it cut off say
        // why in the same words as a missing reply.
        const CZQString cut = m_socket->GetErrorText();
        const CZQString lost = DescribeLostConnection(false);
        if (auto* bundle = dynamic_cast<CZQRequestBundledRequestResponse*>(answer.get())) {
            bool told = false;
            for (uint32_t i = 1; i <= bundle->GetResponseCount(); ++i) {
                CZQRequestResponse* member = bundle->GetResponseAt(i);
                if (member && (member->GetRequestFlags() & CZQReqBuffer::kFlagFailure) &&
                    member->GetErrorTextRef() == cut) {
                    member->SetErrorText(lost);
                    told = true;
                }
            }
            if (!told) untold = lost;
        } else {
            if (status) *status = kCmdStatusCommunicationError;
            errorText = lost;
            return false;
        }
    }
    if (!answer) {
        // No reply: the text says why, once, in place of any earlier one.
        if (status) *status = kCmdStatusCommunicationError;
        errorText = DescribeLostConnection(false);
        return false;
    }
    uint8_t code = kCmdStatusOK;
    CZQString replyText;
    *failure = JudgeReply(*request, *answer, code, replyText);
    if (*failure == CMOXCLIExchangeFailure::kNone) {
        if (!untold.IsEmpty()) {
            if (status) *status = kCmdStatusCommunicationError;
            errorText = untold;
        }
        if (reply) *reply = answer.release();
        return true;
    }
    if (code == kCmdStatusOK) {
        if (!untold.IsEmpty()) {
            if (status) *status = kCmdStatusCommunicationError;
            errorText = untold;
        }
        if (keepFailedReply && reply) *reply = answer.release();
        return true;
    }
    if (status) *status = code;
    if (!replyText.IsEmpty()) {
        errorText += replyText;
    } else {
        MOXGetDefaultErrorTextForCmdStatus(code, errorText);
    }
    if (!EndsInSentenceMark(errorText)) errorText += ".";
    if (keepFailedReply && reply) *reply = answer.release();
    return false;
}

CZQString CMOXCLIApp::DescribeLostConnection(bool sending, LostHint hint) {
    std::string where = "the Tavrin MOX server at ";
    where += std::string(m_serverAddress.GetSafeStringPtr(), m_serverAddress.GetLength());
    where += ":" + std::to_string(m_serverPort);
    const bool latched = m_socket && m_socket->IsErrorLatched();
    const int code = latched ? m_socket->GetErrorCode() : socketErrNone;
    const int fd = m_socket ? m_socket->GetDescriptor() : -1;
    // A peer that has gone shows as a hang-up on the socket.
    struct pollfd p = {fd, POLLRDHUP, 0};
    const bool hungUp = fd >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    const bool silent = hint == kLostSilent || (hint == kLostUnknown && !hungUp &&
                                                (code == socketErrTimeout || (code == socketErrNone && fd >= 0)));
    std::string text;
    if (m_serverAddress.IsEmpty()) {
        text = "Not connected to a Tavrin MOX server.";
    } else if (silent) {
        const uint32_t seconds = sending ? 300 : m_replyTimeout;
        text = (sending ? "The request could not be sent to " : "No reply from ") + where + " within " +
               std::to_string(seconds) + (seconds == 1 ? " second." : " seconds.");
    } else if (hint == kLostClosed || hungUp || code == socketErrClosed || code == socketErrNone ||
               code == socketErrFileTransfer ||
               (code == socketErrSystem && (std::strstr(m_socket->GetErrorText().GetSafeStringPtr(), "Broken pipe") ||
                                            std::strstr(m_socket->GetErrorText().GetSafeStringPtr(), "reset by peer")))) {
        text = "The connection was closed by " + where + ".";
    } else {
        text = "Communication with " + where + " failed: ";
        text += m_socket->GetErrorText().GetSafeStringPtr();
        if (text.back() != '.') text += ".";
    }
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    m_connectionLost = true;
    if (m_socket) {
        m_socket->ClearErrorLatch();
        m_socket->Close();
    }
    if (sending) text += "\n";
    CZQString out;
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
    return out;
}

void CMOXCLIApp::GetDefaultErrorTextForCmdStatus(uint8_t status, CZQString& text) const {
    MOXGetDefaultErrorTextForCmdStatus(status, text);
}

bool CMOXCLIApp::GetProxyErrorOccurred() const { return m_socket && !m_socket->GetProxyErrorText().IsEmpty(); }

CZQString CMOXCLIApp::GetProxyErrorMessage() const {
    return GetProxyErrorOccurred() ? m_socket->GetProxyErrorText() : CZQString();
}
