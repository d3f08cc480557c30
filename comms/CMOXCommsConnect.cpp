// Connect on demand, logon and disconnect. The connect exchange, the key
// agreement, the RSA negotiation and the logon exchanges are those of
// ZQConnectUtils; this file chooses the logon kind, keeps the session, maps
// the results to this layer's statuses and hands the logon's records on.
//
//   ServerConnect: hold? -> reuse (count + 1) -> check parameters -> new
//     socket -> connect (707, legacy 1 only when downgrades are allowed)
//     -> RSA -> logon kind (external, single sign-on, SRP) -> complete
//     logon -> session id, count 1, records to the cache and the caller.
#include <unistd.h>

#include <memory>

#include "comms/CMOXComms.h"
#include "comms/MOXChannelExchange.h"
#include "comms/VRExternalAuth.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CClientAuthData.h"
#include "protocol/CMOXRequestLogon.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQSocket.h"
#include "protocol/ZQConnectUtils.h"
#include "records/CMOXBranch.h"
#include "records/CMOXDefaultUserOptions.h"
#include "records/CMOXNewSecurity.h"

namespace {

constexpr uint16_t kDesktopClientKind = 13;
constexpr int16_t kStateNoMainline = 0x100;
constexpr uint32_t kMainlineIndex = 2;
constexpr uint32_t kSecurityIndex = 4;

// The date-time at a 1-based index of a server timestamp list, or null.
const CVRDateTime* DatedAt(const CVRDateTimeList* list, uint32_t index) {
    return list ? list->GetDateTimePtr(index) : nullptr;
}

}  // namespace

// What a logon leaves for the caller: the reply of a successful one; for a
// first connect whose single sign-on could not start, that the database-setup
// hold stays as it was.
struct CMOXComms::LogonOutcome {
    std::unique_ptr<CMOXRequestCompleteLogonResp> reply;
    bool holdUntouched = false;
};

// ---------------------------------------------------------------------------

bool CMOXComms::IsConnected() const { return m_socket && m_socket->IsConnected(); }

bool CMOXComms::IsNotConnectedOrIsWaitingForDelayedDisconnect() const {
    if (!IsConnected()) return true;
    return m_delayedDisconnectMode && m_useCount == 1 && m_disconnectDue.has_value;
}

uint8_t CMOXComms::ServerConnect(bool force) {
    CMOXDefaultUserOptions* none = nullptr;
    return ServerConnect(force, none, 0);
}

uint8_t CMOXComms::ServerConnect(bool force, CMOXDefaultUserOptions*& options, eDefaultUserOptionsWanted wanted) {
    if (m_databaseSetupHold) return CMOXCommsStatus::kOK;
    LogonOutcome outcome;
    const uint8_t status = Connect(force, false, kDesktopClientKind, CZQString(), wanted, outcome);
    if (status != CMOXCommsStatus::kOK || !outcome.reply) return status;
    CMOXRequestCompleteLogonResp& reply = *outcome.reply;
    if (m_cache && reply.m_mainlineNames && reply.m_mainlineTimestamps) {
        if (const CVRDateTime* when = DatedAt(reply.m_cacheTimestamps.get(), kMainlineIndex))
            m_cache->SetMainlineCache(reply.m_mainlineNames.release(), reply.m_mainlineTimestamps.release(), *when);
    }
    if (m_cache && reply.m_records.m_security) {
        if (const CVRDateTime* when = DatedAt(reply.m_cacheTimestamps.get(), kSecurityIndex))
            m_cache->SetSecurityCache(reply.m_records.m_security.release(), *when);
    }
    if (wanted != 0) {
        delete options;
        options = reply.m_records.m_defaultUserOptions.release();
    }
    return status;
}

uint8_t CMOXComms::InitialServerConnect(bool force, uint16_t clientKind, const CZQString& connectText,
                                        CMOXBranchListList*& branchLists, CVRDateTimeList*& mainlineTimestamps,
                                        CMOXNewSecurity*& security, CMOXDefaultUserOptions*& options,
                                        eDefaultUserOptionsWanted wanted) {
    LogonOutcome outcome;
    const uint8_t status =
        Connect(force, true, clientKind ? clientKind : kDesktopClientKind, connectText, wanted, outcome);
    if (status != CMOXCommsStatus::kOK || !outcome.reply) return status;
    CMOXRequestCompleteLogonResp& reply = *outcome.reply;
    branchLists = reply.m_records.m_branchLists.release();
    mainlineTimestamps = reply.m_mainlineTimestamps.release();
    security = nullptr;
    if (reply.m_records.m_security) {
        const CVRDateTime* when = DatedAt(reply.m_cacheTimestamps.get(), kSecurityIndex);
        if (when && m_cache)
            m_cache->SetSecurityCache(reply.m_records.m_security.release(), *when);
        else
            security = reply.m_records.m_security.release();
    }
    if (wanted != 0) options = reply.m_records.m_defaultUserOptions.release();
    return status;
}

uint8_t CMOXComms::Connect(bool force, bool initial, uint16_t clientKind, const CZQString& connectText,
                           eDefaultUserOptionsWanted wanted, LogonOutcome& outcome) {
    if (IsConnected() && !force) {
        ++m_useCount;
        return CMOXCommsStatus::kOK;
    }
    // A server that cannot be reached ends no logon: the session of a user
    // who had logged on is taken up again by a later connect once the
    // server answers (else every command that needs the login would do
    // nothing, unannounced, until the user logged on again). Any other
    // failure needs a new logon.
    const bool wasLoggedOn = m_loggedOn;
    m_loggedOn = false;
    uint8_t status = ValidateConnectionParameters();
    if (status != CMOXCommsStatus::kOK) return status;
    DropSocket();
    m_socket.reset(new CZQSocket());
    m_proxiesAsked = m_proxiesListed = false;
    // The waits for the server keep the progress dialog alive as well.
    m_socket->SetInterruptCheck([this] {
        MOXServerProgressKeepAlive();
        return m_interruptRequested.load();
    });
    m_lastError = CZQString();
    status = ConnectSocket(clientKind);
    if (status == CMOXCommsStatus::kCannotConnect) m_loggedOn = wasLoggedOn;
    if (status == CMOXCommsStatus::kCannotConnect || status == CMOXCommsStatus::kOK)
        NoteReachable(status == CMOXCommsStatus::kOK);
    if (status == CMOXCommsStatus::kOK) status = Logon(initial, connectText, wanted, outcome);
    if (initial && !outcome.holdUntouched) m_databaseSetupHold = status == CMOXCommsStatus::kDatabaseMissing;
    return status;
}

ZQConnectOptions CMOXComms::ConnectOptions(uint16_t clientKind) const {
    ZQConnectOptions options;
    options.host = m_serverAddress;
    options.port = static_cast<uint32_t>(m_port);
    options.clientKind = clientKind;
    options.serverPublicKey = m_serverPublicKey;
    options.allowInsecureDowngrade = m_allowInsecureDowngrade;
    options.replyTimeout = m_replyWaitSeconds;
    return options;
}

uint8_t CMOXComms::ConnectSocket(uint16_t clientKind) {
    ZQConnectOptions options = ConnectOptions(clientKind);
    options.compress = m_compressTransactions;
    ZQSessionResult result;
    if (!ZQConnectUtils::Connect(*m_socket, options, result)) {
        switch (result.failedStep) {
        case ZQSessionResult::kStepTCP:
            // The last error text stays as it was emptied for this connect.
            return CMOXCommsStatus::kCannotConnect;
        case ZQSessionResult::kStepRSA:
            m_lastError = result.errorText.IsEmpty() ? CZQString(kKeyMismatchText) : result.errorText;
            return CMOXCommsStatus::kBadPortOrKey;
        default:
            m_lastError = result.errorText;
            return result.status ? result.status : CMOXCommsStatus::kBusy;
        }
    }
    m_keyPinned = result.keyPinned;
    return IsConnected() ? CMOXCommsStatus::kOK : CMOXCommsStatus::kCannotConnect;
}

uint8_t CMOXComms::Logon(bool initial, const CZQString& connectText, eDefaultUserOptionsWanted wanted,
                         LogonOutcome& outcome) {
    ZQLogonOptions options;
    options.userName = m_userName;
    options.password = m_password;
    // The machine's name as the front end gave it (the user's override host
    // name on the desktop); empty: this computer's own name.
    options.hostName = m_clientDescription;
    options.firstLogon = initial;
    options.callerText = connectText;
    options.defaultUserOptionsWanted = wanted;
    options.replyTimeout = m_replyWaitSeconds;
    options.localeCountry = m_localeCountry;
    options.localeLanguage = m_localeLanguage;
    if (initial) options.keepOpenOnStatus = CMOXCommsStatus::kDatabaseMissing;
    std::unique_ptr<CClientAuthData> credentials;
    if (m_useExAuth) {
        options.externalAuth = true;
        if (!m_userName.IsEmpty() && !m_exAuthToken.IsEmpty()) {
            options.relogonToken = m_exAuthToken;
        } else if (m_exAuthLibrary) {
            options.externalCredentials = m_exAuthLibrary->PromptForCredentials();
        }
    } else if (m_useSSO) {
        // The first connect asks for the target every time; later ones when
        // it is not known. A refusal falls back to the SRP logon.
        if (initial || m_targetForSSO.IsEmpty()) GetTargetForSSO();
        if (m_useSSO) {
            credentials.reset(new CClientAuthData());
            if (!credentials->Initialize(m_targetForSSO) && initial) {
                m_lastError = m_targetForSSO.IsEmpty() ? CZQString("Single sign-on is not available.")
                                                       : CZQString("Client authentication error: ");
                if (!m_targetForSSO.IsEmpty()) m_lastError += credentials->GetErrorText();
                outcome.holdUntouched = true;
                return CMOXCommsStatus::kBusy;
            }
            credentials->GetUsername(m_userName);
            if (initial) m_password = CZQString();
            options.singleSignOn = credentials.get();
        }
    }

    ZQSessionResult result;
    result.keyPinned = m_keyPinned;
    if (!ZQConnectUtils::Logon(*m_socket, options, m_allowInsecureDowngrade, result)) {
        if (result.failedStep == ZQSessionResult::kStepProof) {
            m_lastError = kSuspiciousActivityText;
            return CMOXCommsStatus::kNoPayload;
        }
        m_lastError = result.errorText;
        return result.status ? result.status : CMOXCommsStatus::kBusy;
    }
    CMOXRequestCompleteLogonResp& reply = *result.logonReply;
    m_loggedOn = true;
    m_useCount = 1;
    m_disconnectDue.has_value = false;
    m_sessionId = result.sessionId;
    m_noMainlineYet = (reply.m_serverState & kStateNoMainline) != 0;
    UpdateCacheTimestamp(reply.m_cacheTimestamps.get());
    m_loggedOnWithoutSRP = result.logonMethod == CMOXRequestCompleteLogon::kMethodPassword ||
                           result.logonMethod == CMOXRequestCompleteLogon::kMethodSingleSignOn;
    m_passwordExpired = reply.m_passwordExpired != 0;
    m_mayChangePassword = reply.m_passwordMayChange != 0;
    SetOldUsernames(reply.m_formerUserNames);
    if (m_useExAuth) {
        m_userName = reply.m_userName;
        m_exAuthToken = reply.m_relogonToken;
    }
    outcome.reply = std::move(result.logonReply);
    return CMOXCommsStatus::kOK;
}

uint8_t CMOXComms::GetTargetForSSO() {
    CZQRequestGetTargetForSSO request;
    CZQRequestResponse* reply = nullptr;
    const uint8_t status = ProcessRequestWithResponse(&request, reply);
    std::unique_ptr<CZQRequestResponse> owned(reply);
    auto* answer = dynamic_cast<CZQRequestGetTargetForSSOResp*>(reply);
    if (status == CMOXCommsStatus::kOK && answer) {
        m_targetForSSO = answer->GetServiceTarget();
        return status;
    }
    m_useSSO = false;
    return status == CMOXCommsStatus::kOK ? CMOXCommsStatus::kNoPayload : status;
}

// ---------------------------------------------------------------------------
// disconnect

bool CMOXComms::SendDisconnect() {
    if (!m_socket || !m_socket->IsConnected()) return true;
    CZQRequestDisconnect bye;
    MOXStampForSession(bye, m_sessionId);
    return m_socket->SendRequest(&bye, nullptr);
}

void CMOXComms::CloseSession(uint8_t& result) {
    result = CMOXCommsStatus::kOK;
    if (m_socket) {
        if (!SendDisconnect()) result = CMOXCommsStatus::kBusy;
        m_socket->Close();
        m_socket.reset();
    }
    m_sessionId = CZQRequest::kNoSession;
    m_useCount = 0;
    m_disconnectDue.has_value = false;
    // The logged-in flag outlives the connection (the next request connects
    // and logs on again); only a new attempt or a logout clears it.
}

uint8_t CMOXComms::ServerDisconnect(bool force) {
    if (m_databaseSetupHold) return CMOXCommsStatus::kOK;
    if (m_delayedDisconnectMode && !force) {
        if (m_useCount == 1 || (m_useCount == 2 && m_disconnectDue.has_value)) {
            m_useCount = 1;
            m_disconnectDue.has_value = true;
            m_disconnectDue.at = std::chrono::steady_clock::now() + m_disconnectDelay;
            return CMOXCommsStatus::kOK;
        }
    }
    if (m_useCount > 0) --m_useCount;
    if (m_useCount > 0 && !force) return CMOXCommsStatus::kOK;
    if (!IsConnected()) return CMOXCommsStatus::kOK;
    uint8_t result = CMOXCommsStatus::kOK;
    CloseSession(result);
    return result;
}

uint8_t CMOXComms::ServerDelayedDisconnect() {
    if (!m_delayedDisconnectMode || m_useCount != 1 || !m_disconnectDue.has_value) return CMOXCommsStatus::kOK;
    if (std::chrono::steady_clock::now() <= m_disconnectDue.at) return CMOXCommsStatus::kOK;
    uint8_t result = CMOXCommsStatus::kOK;
    CloseSession(result);
    return result;
}
