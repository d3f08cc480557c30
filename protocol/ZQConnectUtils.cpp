/*
 * Opens a client session in two calls that share one ZQSessionResult: Connect sets up the
 * connection and its encryption, then Logon authenticates on it. Connect tries the extensible
 * connect, falls back to the legacy one when permitted, and runs the RSA negotiation when a server
 * key is stored. Logon should get the same result object afterwards, because it reads the
 * keyPinned flag Connect left there. Their requests that need an answer go through Exchange, which
 * turns a reply, a refusal or silence into one status byte. The two channel classes let the RSA
 * code run over a plain socket or a backend's connection.
 */
#include "protocol/ZQConnectUtils.h"

#include <sys/socket.h>
#include <unistd.h>

#include "protocol/CMOXRequestLogon.h"
#include "protocol/CVRCrypt.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQSocket.h"
#include "protocol/VRLoginUtils.h"

const char* const ZQConnectUtils::kUnencryptedSessionRefusedText =
    "The server did not agree on an encrypted session. "
    "Set MOXAllowInsecureDowngrade=1 in the client settings to allow unencrypted sessions.";
const char* const ZQConnectUtils::kPasswordLogonRefusedText =
    "The server asks for the password instead of a password proof. "
    "Set MOXAllowInsecureDowngrade=1 in the client settings to allow it.";

namespace {

const char* const kProofFailedText = "The server could not prove that it knows the password.";
const char* const kNoReplyText = "No reply from the server.";

}  // namespace

// The permission is read once, when the options object is built; a caller may overwrite the member
// before passing the options to Connect.
ZQConnectOptions::ZQConnectOptions() : allowInsecureDowngrade(CVRCrypt_Base::IsLegacyKeyAgreementAllowed()) {}

// Constructor and destructor are defined here because the header only forward-declares
// CMOXRequestCompleteLogonResp, and the unique_ptr member needs the complete type to delete it.
ZQSessionResult::ZQSessionResult() = default;
ZQSessionResult::~ZQSessionResult() = default;

// ---------------------------------------------------------------------------
// CZQSocketRSAChannel

CZQSocketRSAChannel::CZQSocketRSAChannel(CZQSocket& socket, uint32_t timeoutSeconds)
    : m_socket(socket), m_timeout(timeoutSeconds) {}

bool CZQSocketRSAChannel::ExchangeKey(const CZQBuffer& encryptedKey, CZQBuffer& signature, bool* responded,
                                      CZQString* errorText) {
    CZQRequestNegotiateRSAKey request;
    request.m_encryptedKey = encryptedKey;
    request.SetRequestId(CZQRequest::GenerateRequestId());
    std::unique_ptr<CZQRequestResponse> reply;
    CZQString text;
    uint8_t status = ZQConnectUtils::Exchange(m_socket, request, m_timeout, reply, text);
    // True for a refusal as well, so the negotiation can tell a server that answered no from one
    // that did not answer.
    if (responded) *responded = reply != nullptr;
    if (errorText) *errorText = text;
    // With no reply the cast works on null and gives null, so the silent case and a reply of the
    // wrong type both end in the return below. The signature is written only on success.
    auto* answer = dynamic_cast<CZQRequestNegotiateRSAKeyResp*>(reply.get());
    if (status != 0 || !answer) return false;
    signature = answer->m_signature;
    return true;
}

// The negotiation runs before any logon, so there is no session id to name yet.
void CZQSocketRSAChannel::Disconnect() { ZQConnectUtils::Disconnect(m_socket, CZQRequest::kNoSession); }

void CZQSocketRSAChannel::SetSessionKey(const CZQBuffer& key) { m_socket.SetEncryptionKey(key); }

// ---------------------------------------------------------------------------
// the negotiation through a backend's connection

CZQBackendServer::~CZQBackendServer() = default;

namespace {

// Same role as CZQSocketRSAChannel, but requests travel through the backend's own send and receive
// call. The backend is held by reference and must outlive the channel.
class CZQBackendRSAChannel : public CVRRSANegotiationChannel {
public:
    explicit CZQBackendRSAChannel(CZQBackendServer& backend) : m_backend(backend) {}

    bool ExchangeKey(const CZQBuffer& encryptedKey, CZQBuffer& signature, bool* responded,
                     CZQString* errorText) override {
        CZQRequestNegotiateRSAKey request;
        request.m_encryptedKey = encryptedKey;
        request.SetRequestId(CZQRequest::GenerateRequestId());
        CZQRequestResponse* raw = nullptr;
        const bool answered = m_backend.SendRequestAndReceiveResponse(request, raw);
        // Takes ownership before any test, so a reply handed back along with a failed call is
        // still freed.
        std::unique_ptr<CZQRequestResponse> reply(raw);
        if (responded) *responded = answered && reply != nullptr;
        // Leaves errorText as the caller set it; a text is written only when a reply came but was
        // not accepted.
        if (!answered || !reply) return false;
        auto* answer = dynamic_cast<CZQRequestNegotiateRSAKeyResp*>(reply.get());
        // Exchange is not involved on this path, so the failure flag and the command status have
        // to be checked here.
        if (!answer || reply->HasRequestFlags(CZQReqBuffer::kFlagFailure) || reply->GetCommandStatus() != 0) {
            if (errorText) *errorText = reply->GetErrorTextRef();
            return false;
        }
        signature = answer->m_signature;
        return true;
    }
    void Disconnect() override { m_backend.Disconnect(); }
    void SetSessionKey(const CZQBuffer& key) override {
        // The socket is asked for at the moment of use instead of being kept, and a backend
        // without one is skipped.
        if (CZQSocket* socket = m_backend.GetSocket()) socket->SetEncryptionKey(key);
    }

private:
    CZQBackendServer& m_backend;
};

}  // namespace

bool RSAUtils::NegotiateRSAKey(const CZQString& serverPublicKeyText, CZQSocket& socket, CZQBuffer& outKey) {
    // Uses the channel's default timeout of 120 seconds; Connect builds its own channel to pass
    // the caller's timeout.
    CZQSocketRSAChannel channel(socket);
    return NegotiateRSAKey(serverPublicKeyText, channel, &outKey, nullptr);
}

bool RSAUtils::NegotiateRSAKey(const CZQString& serverPublicKeyText, CZQSocket& socket, CZQBuffer& outKey,
                               CZQString& errorText) {
    CZQSocketRSAChannel channel(socket);
    return NegotiateRSAKey(serverPublicKeyText, channel, &outKey, &errorText);
}

bool RSAUtils::NegotiateRSAKey(const CZQString& serverPublicKeyText, CZQBackendServer* backend) {
    // Without a socket the new key would be installed nowhere.
    if (!backend || !backend->GetSocket()) return false;
    CZQBackendRSAChannel channel(*backend);
    // Neither the key nor an error text is handed back; the caller learns only whether the
    // negotiation succeeded.
    return NegotiateRSAKey(serverPublicKeyText, channel, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// exchanges

uint8_t ZQConnectUtils::Exchange(CZQSocket& socket, CZQRequest& request, uint32_t timeoutSeconds,
                                 std::unique_ptr<CZQRequestResponse>& reply, CZQString& errorText) {
    reply.reset();
    errorText = "";
    if (!socket.SendRequest(&request, nullptr)) {
        errorText = socket.GetErrorText();
        return 10;
    }
    CZQRequestResponse* received = nullptr;
    const bool ok = socket.ReceiveRequest(&received, timeoutSeconds, true, nullptr);
    // Owning the reply before the checks means every return below either frees it or passes it to
    // the caller.
    reply.reset(received);
    // A failed receive that still produced a reply, with no error latched on the socket, is judged
    // by that reply. Without a latched error an absent reply gets the generic text.
    if (!reply || (!ok && socket.IsErrorLatched())) {
        errorText = socket.IsErrorLatched() ? socket.GetErrorText() : CZQString(kNoReplyText);
        return 10;
    }
    if (reply->IsValidResponseFor(request) && reply->GetCommandStatus() == 0) return 0;
    // A refusal: any reply with the failure flag, whatever its type, or this
    // request's own reply with a status. Its status stands; a refusal that
    // carries none is 16, never a success.
    const bool flagged = (reply->GetRequestFlags() & CZQReqBuffer::kFlagFailure) != 0;
    // A flagged reply of another type with status 0 gives 16, and this request's own reply with
    // status 17 gives 17, which Connect reads as a sign to try the legacy connect. An unflagged
    // reply of another type falls through to 255, whatever its status.
    if (flagged || (reply->GetRequestType() == request.GetRequestType() && reply->GetCommandStatus() != 0)) {
        errorText = reply->GetErrorTextRef();
        return reply->GetCommandStatus() != 0 ? reply->GetCommandStatus() : 16;
    }
    errorText = "Unexpected reply from the server.";
    return 255;
}

void ZQConnectUtils::Disconnect(CZQSocket& socket, uint32_t sessionId) {
    if (socket.IsConnected()) {
        CZQRequestDisconnect bye;
        bye.SetSessionId(sessionId);
        bye.SetRequestId(CZQRequest::GenerateRequestId());
        // The result is ignored because the socket is closed next in either case.
        socket.SendRequest(&bye, nullptr);
    }
    socket.Close();
}

namespace {

// Returns false so that callers can record the failure and leave in one statement. The default
// step suits Connect; Logon passes its own.
bool Fail(ZQSessionResult& result, uint8_t status, const CZQString& text,
          ZQSessionResult::Step step = ZQSessionResult::kStepConnect) {
    result.status = status;
    result.errorText = text;
    result.failedStep = step;
    return false;
}

// One connect exchange of the given kind on a fresh connection.
uint8_t RunConnect(CZQSocket& socket, const ZQConnectOptions& options, bool legacy, CZQString& errorText,
                   bool& tcpFailed) {
    tcpFailed = false;
    if (!socket.ConnectToServer(options.host, options.port)) {
        errorText = socket.IsErrorLatched() ? socket.GetErrorText() : CZQString("Unable to connect to the server.");
        // Exchange also reports a lost connection as 10, so the status alone cannot show that no
        // connection was ever made. This flag makes the difference for Connect.
        tcpFailed = true;
        return 10;
    }
    if (!legacy || options.legacyReceiveBuffer) socket.SetReceiveBufferSize(65536);
    std::unique_ptr<CZQRequest> request;
    const uint16_t kind = options.clientKind ? options.clientKind : uint16_t(CZQRequest::clientMOXGUI);
    if (legacy) {
        auto* connect = new CZQRequestConnect();
        connect->SetClientType(kind);
        connect->SetClientText("ip unknown");
        request.reset(connect);
    } else {
        auto* connect = new CZQRequestExtensibleConnect();
        connect->SetClientType(kind);
        connect->SetClientText("ip unknown");
        request.reset(connect);
    }
    request->SetSessionId(CZQRequest::kNoSession);
    request->SetRequestId(CZQRequest::GenerateRequestId());
    // Goes with Connect, which runs the RSA negotiation only when a key is stored.
    if (options.serverPublicKey.IsEmpty()) request->AddRequestFlags(CZQReqBuffer::kFlagNoStoredServerKey);
    std::unique_ptr<CZQRequestResponse> reply;
    uint8_t status = ZQConnectUtils::Exchange(socket, *request, options.replyTimeout, reply, errorText);
    if (status != 0) return status;
    // A key the server offered but this side could not use leaves the two
    // ends speaking differently: the connection is useless.
    auto* base = dynamic_cast<CZQRequestConnectResp_Base*>(reply.get());
    // The reply is looked at through two unrelated interfaces, and the check applies only if it
    // has both. A server that offers no key, or says to ignore it, passes here with 0; whether a
    // plain session is acceptable is decided in Connect.
    auto* participant = dynamic_cast<CDiffieHellmanParticipant*>(reply.get());
    if (base && participant && participant->IsPublicKeySet() && !base->GetIgnorePublicKey() && !socket.IsEncrypted()) {
        errorText = "The key agreement with the server failed.";
        return 16;
    }
    return 0;
}

}  // namespace

bool ZQConnectUtils::Connect(CZQSocket& socket, const ZQConnectOptions& options, ZQSessionResult& result) {
    result.status = 0;
    result.errorText = "";
    result.keyPinned = false;
    CZQString text;
    result.failedStep = ZQSessionResult::kStepNone;
    bool tcpFailed = false;
    uint8_t status = RunConnect(socket, options, false, text, tcpFailed);
    // No server at the address: nothing to fall back to.
    if (tcpFailed) return Fail(result, status, text, ZQSessionResult::kStepTCP);
    // A reply that merely times out also gives 10, but while the connection stays open it is not
    // counted as gone and does not lead to the legacy connect.
    const bool gone = status == 10 && (!socket.IsConnected() || socket.GetErrorCode() == socketErrClosed);
    if (status == 17 || gone) {
        // The server does not know the extensible connect (it says so, or it
        // drops the connection): only the legacy connect remains, whose key
        // agreement protects nothing.
        socket.Close();
        // Status 17 is the server's own statement, so it becomes 16 with the text naming the
        // downgrade. A dropped connection may have other causes and keeps its status 10 and its
        // own text.
        if (!options.allowInsecureDowngrade)
            return status == 17 ? Fail(result, 16, kMOXInsecureDowngradeRefusedText) : Fail(result, status, text);
        CVRCrypt_Base::SetLegacyKeyAgreementAllowed(true);
        // RunConnect overwrites status and text. If the first attempt gave 17 and the second
        // cannot reach the server, the caller gets 17 with its text, not the 10 of the retry.
        const uint8_t refused = status;
        const CZQString refusal = text;
        status = RunConnect(socket, options, true, text, tcpFailed);
        // No second connection: the refusal of the first stands.
        if (tcpFailed) {
            status = refused;
            text = refusal;
        }
    }
    if (status != 0) {
        socket.Close();
        return Fail(result, status, text);
    }
    // Covers both kinds of connect, since either can succeed without a key. The connect exchange
    // has completed here, so the server is told of the disconnect instead of the socket just being
    // closed.
    if (!socket.IsEncrypted() && !options.allowInsecureDowngrade) {
        Disconnect(socket, CZQRequest::kNoSession);
        return Fail(result, 16, kUnencryptedSessionRefusedText);
    }
    if (options.compress) socket.AddFlags(CZQSocketInd::kFlagCompressAll);
    if (!options.serverPublicKey.IsEmpty()) {
        CZQSocketRSAChannel channel(socket, options.replyTimeout);
        CZQString rsaText;
        if (!RSAUtils::NegotiateRSAKey(options.serverPublicKey, channel, nullptr, &rsaText)) {
            socket.Close();
            // The negotiation's own text, empty when the server's answer
            // did not prove the key: each caller words that case.
            return Fail(result, 16, rsaText, ZQSessionResult::kStepRSA);
        }
        // Logon accepts this flag in place of the downgrade permission when the server asks for
        // the plain password.
        result.keyPinned = true;
    }
    return true;
}

bool ZQConnectUtils::Logon(CZQSocket& socket, const ZQLogonOptions& options, bool allowInsecureDowngrade,
                           ZQSessionResult& result) {
    // keyPinned is left as Connect set it, because the password branch below depends on it.
    result.status = 0;
    result.errorText = "";
    result.failedStep = ZQSessionResult::kStepNone;
    result.sessionId = CZQRequest::kNoSession;
    result.logonReply.reset();
    // Every failure in this method leaves through here. With keepOpenOnStatus 199, a reply of 199
    // leaves the socket open while a 16 disconnects; with 0 any failure disconnects.
    auto fail = [&](uint8_t status, const CZQString& text,
                    ZQSessionResult::Step step = ZQSessionResult::kStepLogon) {
        if (options.keepOpenOnStatus == 0 || status != options.keepOpenOnStatus)
            Disconnect(socket, CZQRequest::kNoSession);
        return Fail(result, status, text, step);
    };
    const uint32_t timeout = options.replyTimeout ? options.replyTimeout : 120;
    std::unique_ptr<CZQRequestResponse> reply;
    CZQString text;
    uint8_t status = 0;

    CMOXRequestCompleteLogon complete;
    std::unique_ptr<VRLoginUtils::SRPClientPublicData> clientData;
    CZQBuffer srpKey;
    bool srp = false;
    // External authentication wins if single sign-on credentials are set too. Both skip the begin
    // request and leave srp false, so no server proof is checked for them.
    if (options.externalAuth) {
        complete.m_method = CMOXRequestCompleteLogon::kMethodExternal;
        if (!options.relogonToken.IsEmpty()) {
            complete.m_userName = options.userName;
            complete.m_passwordOrToken = options.relogonToken;
        } else {
            complete.m_externalCredentials = options.externalCredentials;
        }
    } else if (options.singleSignOn) {
        complete.m_method = CMOXRequestCompleteLogon::kMethodSingleSignOn;
        complete.SetAuthData(options.singleSignOn, false);
    } else {
        CMOXRequestBeginLogon begin;
        begin.m_userName = options.userName;
        begin.SetSessionId(CZQRequest::kNoSession);
        begin.SetRequestId(CZQRequest::GenerateRequestId());
        status = Exchange(socket, begin, timeout, reply, text);
        auto* beginReply = dynamic_cast<CMOXRequestBeginLogonResp*>(reply.get());
        if (status != 0) return fail(status, text);
        if (!beginReply) return fail(255, "Unexpected reply from the server.");
        // Remembered in a flag because beginReply points into reply, which the next Exchange
        // resets.
        srp = beginReply->m_serverData != nullptr;
        if (srp) {
            clientData.reset(new VRLoginUtils::SRPClientPublicData());
            // The name is hashed into x and M1, so it must be the one behind the server's
            // verifier. An empty name stands for "su" in the proof, while the begin request
            // carries the name as given.
            const CZQString user =
                options.userName.IsEmpty() ? CZQString(VRLoginUtils::kSuperUserUsername) : options.userName;
            if (!VRLoginUtils::SRPClientStepOne(user, options.password, *clientData, *beginReply->m_serverData,
                                                srpKey))
                return fail(16, CZQString());
            complete.m_method = CMOXRequestCompleteLogon::kMethodSRP;
            // The request gets a copy; clientData stays here because SRPClientStepTwo needs A and
            // M1 to check the server's proof after the exchange.
            complete.SetClientData(new VRLoginUtils::SRPClientPublicData(*clientData));
        } else {
            // An encrypted session is not enough to send the password: a key agreement by itself
            // does not show who is at the other end. Either the stored server key was proved or
            // the caller allowed the downgrade.
            if (!result.keyPinned && !allowInsecureDowngrade) return fail(16, kPasswordLogonRefusedText);
            complete.m_method = CMOXRequestCompleteLogon::kMethodPassword;
            complete.m_userName = options.userName;
            complete.m_passwordOrToken = options.password;
        }
    }
    if (options.hostName.IsEmpty()) {
        char host[256];
        if (gethostname(host, sizeof host) == 0) {
            // POSIX does not promise a terminator when the name is cut to fit the buffer. If the
            // call fails, the request's host name keeps its initial value.
            host[sizeof host - 1] = '\0';
            complete.m_hostName = CZQString::fromLocal8Bit(host);
        }
    } else {
        complete.m_hostName = options.hostName;
    }
    if (options.firstLogon) {
        ZQPhoneHomeUtils::GetClientOSLabel(complete.m_clientOS);
        complete.m_callerText = options.callerText;
    }
    complete.m_localeCountry = options.localeCountry;
    complete.m_localeLanguage = options.localeLanguage;
    complete.m_firstLogon = options.firstLogon ? 1 : 0;
    complete.m_defaultUserOptionsWanted = options.defaultUserOptionsWanted;
    complete.SetSessionId(CZQRequest::kNoSession);
    complete.SetRequestId(CZQRequest::GenerateRequestId());
    // Set before the exchange, so it is known for a refused logon too. A failure in the begin step
    // returns earlier and leaves the field unchanged.
    result.logonMethod = complete.m_method;

    status = Exchange(socket, complete, timeout, reply, text);
    // Detaches the caller's single sign-on credentials before the status is looked at, so no later
    // return leaves the request holding them.
    complete.SetAuthData(nullptr, false);
    // A non-zero status is a failed logon whether or not the failure flag is set.
    if (status != 0) return fail(status, text);
    // For a moment both pointers own the same object. That holds because the only return before
    // the release is taken when the cast gave null, and then reply alone still owns it.
    std::unique_ptr<CMOXRequestCompleteLogonResp> done(dynamic_cast<CMOXRequestCompleteLogonResp*>(reply.get()));
    if (!done) return fail(255, "Unexpected reply from the server.");
    reply.release();
    // A logon reply is read whole: a record that did not read fails the logon.
    if (!done->GetReadError().IsEmpty()) return fail(16, done->GetReadError());

    // Must come before srpKey is installed: a matching M2 shows that the server holds the same S.
    // The step kStepProof separates this from other failures with status 16.
    if (srp && !VRLoginUtils::SRPClientStepTwo(*clientData, srpKey, done->m_serverProof))
        return fail(16, kProofFailedText, ZQSessionResult::kStepProof);
    // Zero means the server wants to go on unencrypted, which needs the same permission as in
    // Connect. Otherwise an SRP logon replaces the connection's key with S, and the other methods
    // keep the key already in use.
    if (done->m_keepEncryption == 0) {
        if (!allowInsecureDowngrade) return fail(16, kUnencryptedSessionRefusedText);
        socket.RemoveFlags(CZQSocketInd::kFlagEncrypted);
    } else if (srp) {
        socket.SetEncryptionKey(srpKey);
    }
    srpKey.ClearBuffer();
    // The session fields are filled only after all checks have passed; until then sessionId stays
    // kNoSession.
    result.sessionId = done->GetSessionId();
    result.userName = done->m_userName;
    result.passwordExpired = done->m_passwordExpired != 0;
    // Comes last because the move empties done, which the lines above still read.
    result.logonReply = std::move(done);
    return true;
}
