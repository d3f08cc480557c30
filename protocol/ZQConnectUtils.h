// The client's side of opening a session on a socket: the connect exchange
// (extensible connect with key agreement, the legacy connect only when
// allowed), the RSA key negotiation when a server key is stored, and the
// two-step logon with the SRP-6a proof. The communications layer and the
// command-line client drive these steps and keep the session.
//
// Downgrades (legacy connect, an unencrypted session, a logon that sends the
// password instead of the SRP proof) are refused unless the caller allows
// them; the refusal text names the client setting that allows them.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/text/CZQString.h"
#include "protocol/CVRPublicKeyCrypt.h"

class CZQSocket;
class CZQRequest;
class CZQRequestResponse;
class CMOXRequestCompleteLogonResp;
class CClientAuthData;

// The RSA negotiation over a connected socket (request type 706).
class CZQSocketRSAChannel : public CVRRSANegotiationChannel {
public:
    explicit CZQSocketRSAChannel(CZQSocket& socket, uint32_t timeoutSeconds = 120);
    bool ExchangeKey(const CZQBuffer& encryptedKey, CZQBuffer& signature, bool* responded,
                     CZQString* errorText) override;
    void Disconnect() override;
    void SetSessionKey(const CZQBuffer& key) override;

private:
    CZQSocket& m_socket;
    uint32_t m_timeout;
};

struct ZQConnectOptions {
    CZQString host;
    uint32_t port = 0;
    uint16_t clientKind = 13;  // 0 also means the desktop client
    // The server's RSA public key text as saved with the connection; empty
    // when none is stored.
    CZQString serverPublicKey;
    // Defaults to the process-wide downgrade permission of the ciphers.
    bool allowInsecureDowngrade;
    uint32_t replyTimeout = 120;
    // Request compression, switched on once the connect exchange is done
    // (before the RSA negotiation).
    bool compress = false;
    // Whether the legacy connect's second connection gets the same 64 KiB
    // receive buffer as the first (the console clients leave it as the
    // system gives it).
    bool legacyReceiveBuffer = true;

    ZQConnectOptions();
};

struct ZQLogonOptions {
    CZQString userName;
    CZQString password;  // never logged
    CZQString hostName;  // empty: this machine's name
    CZQString callerText;
    bool firstLogon = true;
    int32_t defaultUserOptionsWanted = 0;
    // The client system locale's country and language (Qt's numbers); the
    // defaults are those of a client that names none.
    int32_t localeCountry = 0;
    int32_t localeLanguage = 1;
    // External authentication (method 3): the credential text of the
    // external library, or, with a re-logon token kept from an earlier logon,
    // the user name and that token. No begin logon is sent.
    bool externalAuth = false;
    CZQString externalCredentials;  // never logged
    CZQString relogonToken;         // never logged
    // Single sign-on (method 2): credentials started for the server's
    // target; the caller keeps them. No begin logon is sent.
    CClientAuthData* singleSignOn = nullptr;
    uint32_t replyTimeout = 120;
    // A logon refused with this status (non-zero) keeps the connection open:
    // the desktop client's first logon keeps it when the server says its
    // database is missing (199), so that an administrator can set it up.
    uint8_t keepOpenOnStatus = 0;
};

struct ZQSessionResult {
    // The step that failed, so that each caller can give its own status and
    // text where they differ.
    enum Step { kStepNone, kStepTCP, kStepConnect, kStepRSA, kStepLogon, kStepProof };

    uint8_t status = 0;  // command status; 0 = success
    Step failedStep = kStepNone;
    CZQString errorText;
    bool keyPinned = false;  // the RSA negotiation with the stored key succeeded
    uint32_t sessionId = 0xFFFFFFFFu;
    int16_t logonMethod = 0;  // CMOXRequestCompleteLogon::LogonMethod sent
    std::unique_ptr<CMOXRequestCompleteLogonResp> logonReply;
    // What the completed logon said of the user: the name the server knows
    // them by, and whether their password has expired.
    CZQString userName;
    bool passwordExpired = false;

    ZQSessionResult();
    ~ZQSessionResult();
};

namespace ZQConnectUtils {

extern const char* const kUnencryptedSessionRefusedText;
extern const char* const kPasswordLogonRefusedText;

// Sends a request and waits for its reply (resync on). Status 0 for a valid
// response; the reply's status and text for a reply flagged as failed (or
// with a non-zero status); 255 for any other reply; 10 without one.
uint8_t Exchange(CZQSocket& socket, CZQRequest& request, uint32_t timeoutSeconds,
                 std::unique_ptr<CZQRequestResponse>& reply, CZQString& errorText);

// Opens the connection and runs the connect exchange and, with a stored
// server key, the RSA negotiation. result.status 0 on success.
bool Connect(CZQSocket& socket, const ZQConnectOptions& options, ZQSessionResult& result);

// Runs the logon on a connected socket. A failed logon disconnects. On
// success result.sessionId and result.logonReply are set.
bool Logon(CZQSocket& socket, const ZQLogonOptions& options, bool allowInsecureDowngrade, ZQSessionResult& result);

// Sends the disconnect request (no reply is awaited) and closes the socket.
void Disconnect(CZQSocket& socket, uint32_t sessionId);

}  // namespace ZQConnectUtils
