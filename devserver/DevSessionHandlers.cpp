// Handlers that open, probe and close a session: connect (legacy and
// extensible), RSA key negotiation, begin and complete logon, disconnect,
// handshake, about text, OS type and the support file.
#include <openssl/crypto.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevAdminHandlers.h"
#include "devserver/DevCacheStamps.h"
#include "devserver/DevLookupHandlers.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevUsers.h"
#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXDefaultUserOptions.h"
#include "records/CMOXNewSecurity.h"
#include "foundation/files/CZQFile.h"
#include "protocol/CMOXRequestLogon.h"
#include "protocol/CMOXRequestNewSecurity.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CZQRequestAutoClientUpgradeCheck.h"
#include "protocol/CZQRequestGen.h"
#include "protocol/CVRPublicKeyCrypt.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQRequestFactory.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "protocol/VRLoginUtils.h"
#include "records/MOXCmdStatus.h"

namespace {

// The handlers take a parsed request, build a response and send it through the connection, and
// RegisterSessionHandlers at the end binds each one to a request type. A session is built up over
// several requests: connecting may set up encryption on the socket, begin logon leaves SRP state
// and a pending user name on the connection, and complete logon checks the client, creates the
// session in the server's model and may switch the socket to a new key. Logoff and disconnect end
// that session; 0xFFFFFFFF in m_session means there is none. Settings from the server's Faults()
// make several handlers refuse or alter their answers. Relogon tokens and the seeded news and
// installer are shared by the whole process, each group behind its own mutex.
const char* const kServerName = "Tavrin MOX development server";


// The keys travel as buffers in this form of connect. SetupEncryptionWithClientsPublicKey takes
// the client's key and fills in the server's own, which goes back in the reply; if it returns
// false the client gets an error and no key.
void HandleExtensibleConnect(DevConnection& c, CZQRequest& request) {
    auto* connect = dynamic_cast<CZQRequestExtensibleConnect*>(&request);
    if (!connect)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed connect request.");
    // The refusal comes before any key work, so this handler leaves the socket's encryption alone.
    // With listenOnlyOnce set as well, listening stops before the refusal goes out, so it is
    // already in effect when the client reads the error.
    if (c.Server().Faults().connectWith17) {
        if (c.Server().Faults().listenOnlyOnce) c.Server().StopListening();
        return (void)c.ReplyError(request, kCmdStatusNotLoggedIn, "Request type 707 is not recognised.");
    }
    CZQRequestExtensibleConnectResp response;
    response.m_serverText1 = kServerName;
    // A client that sent no public key is treated like the setting that turns encryption off: the
    // reply tells it to ignore the key field, which stays unset.
    if (c.Server().Faults().encryptionOff || !connect->IsPublicKeySet()) {
        response.SetIgnorePublicKey(true);
    } else {
        CZQBuffer own;
        if (!c.Socket().SetupEncryptionWithClientsPublicKey(connect->GetPublicKey(), own))
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "Key agreement failed.");
        response.SetPublicKey(own);
    }
    c.Reply(request, response);
}

// The single sign-on target, as sso-target names it; without one the
// request is answered as one this server does not handle.
void HandleTargetForSSO(DevConnection& c, CZQRequest& request) {
    const std::string& target = c.Server().Faults().ssoTarget;
    if (target.empty())
        return (void)c.ReplyError(request, kCmdStatusUnsupportedCommand,
                                  "The development server does not handle request type 392.");
    CZQRequestGetTargetForSSOResp response;
    response.m_text = DevStr(target);
    c.Reply(request, response);
}

// The same exchange as HandleExtensibleConnect, with each key a single 32-bit number. Zero from
// the key setup means failure, so zero can never be sent as the server's key.
void HandleLegacyConnect(DevConnection& c, CZQRequest& request) {
    auto* connect = dynamic_cast<CZQRequestConnect*>(&request);
    if (!connect)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed connect request.");
    CZQRequestConnectResp response;
    response.m_serverText1 = kServerName;
    if (c.Server().Faults().encryptionOff || !connect->IsPublicKeySet()) {
        response.SetIgnorePublicKey(true);
    } else {
        const uint32_t own = c.Socket().SetupEncryptionWithClientsPublicKey(connect->GetPublicKey());
        if (own == 0) return (void)c.ReplyError(request, kCmdStatusGeneralError, "Key agreement failed.");
        response.SetPublicKey(own);
    }
    c.Reply(request, response);
}

// The server's RSA key object recovers the session key from the client's encrypted one and
// produces the signature for the reply. The socket moves to the new key only if that reply was
// sent.
void HandleNegotiateRSAKey(DevConnection& c, CZQRequest& request) {
    auto* negotiate = dynamic_cast<CZQRequestNegotiateRSAKey*>(&request);
    CVRRSAKeyExchangeServer* key = c.Server().RSAKey();
    if (!negotiate || !key)
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "The server has no key pair.");
    CZQBuffer sessionKey;
    CZQRequestNegotiateRSAKeyResp response;
    bool ok;
    {
        // The key object belongs to the server and not to the connection, so its use is
        // serialized. The inner block ends before the reply, so the lock is not held while data
        // goes out to a client.
        std::lock_guard<std::mutex> guard(c.Server().RSALock());
        ok = key->ReceiveEncryptedKey(negotiate->m_encryptedKey, sessionKey, response.m_signature);
    }
    if (!ok) return (void)c.ReplyError(request, kCmdStatusGeneralError, "Key negotiation failed.");
    response.m_serverText = kServerName;
    // The reply travels under the old key; both sides switch afterwards.
    if (c.Reply(request, response)) c.Socket().SetEncryptionKey(sessionKey);
    // The socket has been given the key by now, so the local copy is wiped. OPENSSL_cleanse is
    // used because a compiler may drop a plain memset on memory that is not read again.
    OPENSSL_cleanse(sessionKey.GetData(), sessionKey.GetLength());
}

// First of two logon steps. It looks up the user, runs the server's first SRP step and leaves both
// halves of the result on the connection, where HandleCompleteLogon picks them up for the SRP
// method.
void HandleBeginLogon(DevConnection& c, CZQRequest& request) {
    auto* begin = dynamic_cast<CMOXRequestBeginLogon*>(&request);
    if (!begin) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed logon request.");
    // What an earlier attempt left is dropped before anything can fail. Otherwise an unknown user
    // or a failed SRP setup would leave an older name and SRP pair that a later complete logon
    // could still use.
    c.m_srpPrivate.reset();
    c.m_srpPublic.reset();
    c.m_pendingUser.clear();
    // An empty name stands for the superuser. The substituted name is also the one that goes into
    // the SRP computation.
    const std::string sent = begin->m_userName.IsEmpty() ? std::string(VRLoginUtils::kSuperUserUsername)
                                                         : DevText(begin->m_userName);
    std::string stored, password;
    if (!c.Server().Model().FindUser(sent, &stored, &password))
        return (void)c.ReplyError(request, kCmdStatusUnknownUser, "Unknown user");
    // The stored spelling is kept for the session, while the SRP values below are computed from
    // the name as sent. Where the two differ, mixing them up would make the client's proof fail.
    c.m_pendingUser = stored;
    CMOXRequestBeginLogonResp response;
    // With noSRPData the reply carries no server data and the connection keeps no SRP state, so a
    // following complete logon by SRP is refused.
    if (!c.Server().Faults().noSRPData) {
        std::unique_ptr<VRLoginUtils::SRPServerPrivateData> priv(new VRLoginUtils::SRPServerPrivateData());
        std::unique_ptr<VRLoginUtils::SRPServerPublicData> pub(new VRLoginUtils::SRPServerPublicData());
        // The proof covers the name as the client typed it.
        if (!VRLoginUtils::SRPServerStepOne(CZQString::fromUTF8(sent.c_str()), CZQString::fromUTF8(password.c_str()),
                                            *priv, *pub))
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "SRP setup failed.");
        // The response gets its own copy. The connection needs the original for step two, and the
        // change to m_B below must touch only what is sent.
        response.m_serverData.reset(new VRLoginUtils::SRPServerPublicData(*pub));
        // Sends a single zero byte as B while the connection keeps the real value. SRP requires a
        // client to stop when B is zero modulo N.
        if (c.Server().Faults().zeroSRPValue) {
            const unsigned char zero = 0;
            response.m_serverData->m_B.FreeBuffer();
            response.m_serverData->m_B.AppendToBuffer(&zero, 1);
        }
        // Both halves are stored together and only after step one succeeded, so the connection
        // holds either a full pair or none.
        c.m_srpPrivate = std::move(priv);
        c.m_srpPublic = std::move(pub);
    }
    c.Reply(request, response);
}

// A security record whose group count promises more than follows.
class CutShortSecurity : public CMOXNewSecurity {
public:
    // Calls the writer of CMOXSecurity, passing over that of the direct base CMOXNewSecurity, then
    // writes 1000 as the group count with no group after it. It still returns true, so the sender
    // takes the record as written and the reader is the one to run out of data.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override {
        CMOXSecurity::WriteMembersToReqBuffer(buffer);
        buffer += 1000u;
        return true;
    }
};

// The logged-on user's security: the commands the user's groups grant (as
// the server's rights checks enforce them) and the repository security of
// their groups.
CMOXNewSecurity* NewUserSecurity(DevConnection& c, bool cutShort) {
    // The caller owns the returned record. The logon and security replies put it into the
    // response's smart pointer, and DevUserMayOnPath keeps it in a unique_ptr.
    CMOXNewSecurity* security = cutShort ? new CutShortSecurity() : new CMOXNewSecurity();
    // Collects the commands of six groups as candidates; the loop below then keeps those the user
    // may run.
    CAdvDynamicArray every(4);
    CMOXSecurity::AddGeneralCmdsToArray(every);
    CMOXSecurity::AddAdminCmdsToArray(every);
    CMOXSecurity::AddUsersCmdsToArray(every);
    CMOXSecurity::AddGroupsCmdsToArray(every);
    CMOXSecurity::AddFilesCmdsToArray(every);
    CMOXSecurity::AddBranchCmdsToArray(every);
    CAdvDynamicArray granted(4);
    // CAdvDynamicArray counts from 1, so the loop includes GetCount() itself: with three commands,
    // i runs 1, 2, 3. Starting at 0 would ask for an entry that does not exist and miss the last
    // one.
    for (uint32_t i = 1; i <= every.GetCount(); ++i)
        if (DevUserMay(c, every.GetUInt32At(i))) granted.AddUInt32(every.GetUInt32At(i));
    security->MergeEnabledCmdsWithOR(granted);
    DevAddRepositorySecurity(c, *security);
    return security;
}

// The records a real server's logon reply carries: the cache timestamps,
// the user's security (what the user's groups grant),
// the custom field definitions, the default user options when asked for,
// and on the first logon the mainline names, branch lists and timestamps.
void AddLogonRecords(DevConnection& c, const CMOXRequestCompleteLogon& complete, bool badSecurity,
                     CMOXRequestCompleteLogonResp& response) {
    const std::string& user = c.m_user;
    response.m_cacheTimestamps.reset(DevCacheTimestamps());
    CMOXNewSecurity* security = NewUserSecurity(c, badSecurity);
    const std::vector<std::string> mainlines = DevRepository::Instance().Mainlines();
    response.m_records.m_security.reset(security);
    // A server without a mainline tells the client one must be made first.
    if (mainlines.empty()) response.m_serverState |= CMOXRequestCompleteLogonResp::kStateNoMainline;
    response.m_records.m_customFields = DevCustomFieldDefinitions();
    if (complete.m_defaultUserOptionsWanted != 0) response.m_records.m_defaultUserOptions = DevDefaultUserOptions();
    // A later logon stops here: its reply has the records above, and the three mainline lists stay
    // unset.
    if (complete.m_firstLogon == 0) return;
    response.m_mainlineNames.reset(new CZQStringList());
    response.m_mainlineTimestamps.reset(new CVRDateTimeList());
    response.m_records.m_branchLists.reset(new CMOXBranchListList());
    // The three lists run in parallel: the entry at a given position in each belongs to the same
    // mainline. Each pass must therefore add exactly one entry to every list, or all later ones
    // are matched to the wrong mainline.
    for (const std::string& mainline : mainlines) {
        response.m_mainlineNames->AddStringToList(DevStr(mainline));
        response.m_mainlineTimestamps->AddDateTime(new CVRDateTime(DevTimeOf(DevBranchListTime(mainline))));
        response.m_records.m_branchLists->AddMOXBranchListToList(DevBranchListOf(mainline, user).release());
    }
}

// Re-logon tokens of external logons: each is good for one more logon of
// its user and is replaced by a new one then.
struct RelogonTokens {
    std::mutex lock;
    std::map<std::string, std::string> users;  // token -> user
    // The number last handed out. It is raised before use, so the first token is "relogon-1", and
    // using up a token does not free its number for another.
    unsigned next = 0;
};

// Created on first use, which C++ makes safe across threads, and never destroyed, so a thread
// still running while the process exits finds the mutex and map intact.
RelogonTokens& Tokens() {
    static RelogonTokens* tokens = new RelogonTokens();
    return *tokens;
}

// The number is drawn and the entry stored under one lock, so two logons at the same time get
// different tokens.
std::string NewRelogonToken(const std::string& user) {
    RelogonTokens& t = Tokens();
    std::lock_guard<std::mutex> guard(t.lock);
    const std::string token = "relogon-" + std::to_string(++t.next);
    t.users[token] = user;
    return token;
}

// Checking and erasing happen under one lock, so of two requests with the same token only one
// succeeds. The name must match the token's user after folding; on a mismatch the token stays
// valid and user is left unchanged. On success user gets the spelling stored with the token, not
// the one sent.
bool TakeRelogonToken(const std::string& token, const std::string& name, std::string& user) {
    RelogonTokens& t = Tokens();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.users.find(token);
    if (it == t.users.end() || DevRepository::Fold(it->second) != DevRepository::Fold(name)) return false;
    user = it->second;
    t.users.erase(it);
    return true;
}

// The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
// sides. Its running time does not depend on where the first difference lies, unlike that of a
// plain string comparison. Two empty passwords count as equal.
bool SamePassword(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Second logon step. Each method below either returns with an error or leaves the stored user name
// in user, and the session is replaced only after that. A refused attempt therefore leaves the
// connection's present session as it was.
void HandleCompleteLogon(DevConnection& c, CZQRequest& request) {
    auto* complete = dynamic_cast<CMOXRequestCompleteLogon*>(&request);
    if (!complete) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed logon request.");
    CMOXRequestCompleteLogonResp response;
    // Applies to a first logon only and also marks the connection with m_databaseSetup. A logon
    // with m_firstLogon at zero goes on as usual.
    if (c.Server().Faults().databaseMissing && complete->m_firstLogon) {
        c.m_databaseSetup = true;
        return (void)c.ReplyError(request, kCmdStatusServerDatabaseNotFound,
                                  "The server database cannot be found.");
    }
    // Here the refusal travels as status and text inside an ordinary logon response sent with
    // Reply, where the other refusals use ReplyError. No session is created.
    if (c.Server().Faults().logonUnflagged) {
        response.SetCommandStatus(kCmdStatusGeneralError);
        response.SetErrorText("Logon refused.");
        c.Reply(request, response);
        return;
    }
    CZQBuffer srpKey;
    std::string user;
    if (complete->m_method == CMOXRequestCompleteLogon::kMethodSRP) {
        // The SRP halves are null if the last begin logon failed or sent no SRP data, or if a
        // successful logon has used them up since. Checking them here keeps step two from
        // dereferencing null.
        if (!c.m_srpPrivate || !c.m_srpPublic || !complete->GetClientData())
            return (void)c.ReplyError(request, kCmdStatusInvalidPassword, "Invalid password");
        // Checks the client's data against the state kept from step one. On success it yields the
        // proof that goes into the reply and the key the socket switches to at the end.
        if (!VRLoginUtils::SRPServerStepTwo(*c.m_srpPrivate, *c.m_srpPublic, *complete->GetClientData(),
                                            response.m_serverProof, srpKey))
            return (void)c.ReplyError(request, kCmdStatusInvalidPassword, "Invalid password");
        // The name comes from begin logon, since that is the user the proof was made for. The name
        // in this request is not consulted for SRP.
        user = c.m_pendingUser;
    } else if (complete->m_method == CMOXRequestCompleteLogon::kMethodPassword) {
        std::string stored, password;
        if (!c.Server().Model().FindUser(DevText(complete->m_userName), &stored, &password))
            return (void)c.ReplyError(request, kCmdStatusUnknownUser, "Unknown user");
        if (!SamePassword(password, DevText(complete->m_passwordOrToken)))
            return (void)c.ReplyError(request, kCmdStatusInvalidPassword, "Invalid password");
        user = stored;
    } else if (complete->m_method == CMOXRequestCompleteLogon::kMethodExternal &&
               !complete->m_passwordOrToken.IsEmpty()) {
        // A re-logon with the token of an earlier external logon.
        if (!TakeRelogonToken(DevText(complete->m_passwordOrToken), DevText(complete->m_userName), user))
            return (void)c.ReplyError(request, kCmdStatusInvalidPassword, "Invalid re-logon token");
        // TakeRelogonToken has already erased the token that was sent, so the client must keep the
        // one from this reply for its next logon.
        response.m_relogonToken = DevStr(NewRelogonToken(user));
    } else if (complete->m_method == CMOXRequestCompleteLogon::kMethodExternal) {
        // The development server's external credentials are "NAME:PASSWORD".
        const std::string credentials = DevText(complete->m_externalCredentials);
        // The first colon separates the parts, so a password may contain colons but a name may
        // not. For "anna:x:y" the colon is at 4, the name is "anna" and the password "x:y".
        // Credentials without a colon are answered as an unknown user.
        const size_t colon = credentials.find(':');
        std::string stored, password;
        if (colon == std::string::npos || !c.Server().Model().FindUser(credentials.substr(0, colon), &stored, &password))
            return (void)c.ReplyError(request, kCmdStatusUnknownUser, "Unknown user");
        if (!SamePassword(password, credentials.substr(colon + 1)))
            return (void)c.ReplyError(request, kCmdStatusInvalidPassword, "Invalid password");
        user = stored;
        response.m_relogonToken = DevStr(NewRelogonToken(user));
    } else {
        return (void)c.ReplyError(request, kCmdStatusUnsupportedCommand,
                                  "Logon method " + std::to_string(complete->m_method) +
                                      " is not supported by the development server.");
    }
    // Flips the lowest bit of the proof's first byte, so 0x42 would go out as 0x43. Only SRP fills
    // the proof; the length check keeps the other methods from indexing an empty buffer.
    if (c.Server().Faults().badProof && response.m_serverProof.GetLength() != 0) response.m_serverProof.GetData()[0] ^= 1;
    // SRP state serves one successful logon. Another one by SRP on this connection needs a new
    // begin logon first.
    c.m_srpPrivate.reset();
    c.m_srpPublic.reset();
    // A connection holds at most one session. The old one is ended before its number is
    // overwritten, as nothing here could name it afterwards.
    if (c.m_session != 0xFFFFFFFFu) c.Server().Model().EndSession(c.m_session);
    c.m_session = c.Server().Model().CreateSession(user);
    // Must be set before AddLogonRecords, which reads m_user for the branch lists and passes the
    // connection to the rights checks.
    c.m_user = user;
    response.m_userName = CZQString::fromUTF8(user.c_str());
    response.m_keepEncryption = c.Server().Faults().logonEncryptionOff ? 0 : 1;
    response.m_passwordMayChange = 1;
    response.m_passwordExpired = c.Server().Faults().passwordExpired ? 1 : 0;
    AddLogonRecords(c, *complete, c.Server().Faults().logonBadSecurity, response);
    // The reply goes out before the socket changes, because the client learns from it whether
    // encryption stays on and gets the server's proof with it. After that the encryption flag is
    // removed if m_keepEncryption is 0. Otherwise the SRP key takes over, but only if the reply
    // was sent; the other methods leave srpKey empty and so keep the current key.
    const bool sent = c.Reply(request, response);
    if (response.m_keepEncryption == 0)
        c.Socket().RemoveFlags(CZQSocketInd::kFlagEncrypted);
    else if (sent && srpKey.GetLength() != 0)
        c.Socket().SetEncryptionKey(srpKey);
    OPENSSL_cleanse(srpKey.GetData(), srpKey.GetLength());
}

// Sends no reply. The session number is cleared along with the session, so nothing later on this
// connection can end it a second time.
void HandleDisconnect(DevConnection& c, CZQRequest&) {
    if (c.m_session != 0xFFFFFFFFu) c.Server().Model().EndSession(c.m_session);
    c.m_session = 0xFFFFFFFFu;
    c.m_closing = true;
}

// A logoff ends the session it names (the connection stays open); a stale
// cookie is answered all the same.
void HandleLogoff(DevConnection& c, CZQRequest& request) {
    // Only the connection's own session can be ended this way. The second test matters when there
    // is none: a request carrying 0xFFFFFFFF would otherwise match and end a session that does not
    // exist.
    if (request.GetSessionId() == c.m_session && c.m_session != 0xFFFFFFFFu) {
        c.Server().Model().EndSession(c.m_session);
        c.m_session = 0xFFFFFFFFu;
    }
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// Cancel and authentication data get no reply of their own; nothing here
// runs long enough to be cancelled.
void HandleNoReply(DevConnection&, CZQRequest&) {}

void HandleHandshake(DevConnection& c, CZQRequest& request) {
    CZQRequestHandshakeResp response;
    c.Reply(request, response);
}

void HandleAboutText(DevConnection& c, CZQRequest& request) {
    CZQRequestGetAboutTextResp response;
    response.m_aboutText = kServerName;
    c.Reply(request, response);
}

// The client programs build no operating-system type message from what they
// receive (they never ask for it); the stand-in server answers one all the same.
TMOX_REGISTER_REQUEST(CZQRequestServerOSType, CZQRequestServerOSType::kType);

void HandleServerOSType(DevConnection& c, CZQRequest& request) {
    CZQRequestServerOSTypeResp response;
    c.Reply(request, response);
}

void HandleSupportFile(DevConnection& c, CZQRequest& request) {
    // The response object comes from the factory, which may have no creator for this type. A
    // dynamic_cast of null gives null, so the one test below covers both a missing creator and an
    // object of another class.
    CZQRequestCreator create = CZQRequestFactory::Find(CZQRequestFactory::kResponse, CMOXRequestGetSupportFile::kType);
    std::unique_ptr<CZQRequest> made(create ? create() : nullptr);
    auto* response = dynamic_cast<CZQRequestFileTransferResponse*>(made.get());
    if (!response)
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "No support file response class.");
    CZQFile file;
    if (!file.CreateTempFile(CZQString()) || !file.Open(CZQFile::kOpenWrite))
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Cannot create the support file.");
    std::string text = std::string(kServerName) + "\nuser: " + c.m_user + "\n";
    // Large enough for several chunks and a short last one.
    for (int i = 0; i < 1200; ++i) text += "support line " + std::to_string(i) + "\n";
    // The 1200 lines come to 20490 bytes: 14 fixed characters each, plus 3690 digits in all. The
    // server name and the user line add 37 bytes and the length of the user name.
    file.Write(text.data(), static_cast<unsigned>(text.size()));
    // The response refers to the file by name only, so its contents must be complete and the
    // handle closed before the reply is sent.
    file.Close();
    response->SetFileName("supportinfo.txt");
    response->SetLocalFilename(file.GetFileName());
    c.Reply(request, *response);
    // The support file's reply keeps its file: the sender removes it.
    response->ClearLocalFilename();
    // Comes after Reply, since the response names this file as the source of its data. The name is
    // taken from file, as the response's own copy has just been cleared.
    std::remove(file.GetFileName().GetSafeStringPtr());
}

// Rebuilds the security and the cache timestamps as a logon reply has them, without a new logon.
// Passing false means the record is never the cut short one.
void HandleNewSecurity(DevConnection& c, CZQRequest& request) {
    CMOXRequestGetNewSecurityObjectResp response;
    response.m_records.m_security.reset(NewUserSecurity(c, false));
    response.m_serverTimestamps.reset(DevCacheTimestamps());
    c.Reply(request, response);
}

// The news page and the client installer package the seed directives
// "news" and "installer" set.
struct Announcements {
    // Guards the four fields below, which the directives write and the handlers read.
    std::mutex lock;
    bool newsSet = false;
    std::string news;
    // Kept apart from the bytes because a package of zero bytes is accepted. This flag is then
    // true with installer empty, and the empty package is served in place of the default text.
    bool installerSet = false;
    std::string installer;
};

Announcements& TheAnnouncements() {
    static auto* announcements = new Announcements();
    return *announcements;
}

// The most bytes a seeded installer package may have.
constexpr std::streamoff kMaxInstallerBytes = 64LL * 1024 * 1024;

// Blanks before the text are dropped and those after it stay: " Hello " is stored as "Hello ". A
// later directive replaces the earlier text.
bool ApplyNews(const std::string& rest, std::string& error) {
    const size_t start = rest.find_first_not_of(" \t");
    // The comma expression sets the error text and then yields false, the result that reports
    // failure.
    if (start == std::string::npos) return error = "news needs TEXT", false;
    Announcements& a = TheAnnouncements();
    std::lock_guard<std::mutex> guard(a.lock);
    a.news = DevUnescape(rest.substr(start));
    a.newsSet = true;
    return true;
}

// The file is read in full before the lock is taken and stored only when everything succeeded. A
// failing directive thus leaves an earlier package in place, and handlers never wait for the disk.
bool ApplyInstaller(const std::string& rest, std::string& error) {
    const size_t start = rest.find_first_not_of(" \t");
    std::string file = start == std::string::npos ? std::string() : rest.substr(start);
    while (!file.empty() && (file.back() == ' ' || file.back() == '\t' || file.back() == '\r')) file.pop_back();
    // Opening with ate puts the position at the end, so tellg gives the file size. The seekg(0)
    // below is needed before reading, or the read would start at the end and fail.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (file.empty() || !in) return error = "installer: cannot read " + file, false;
    const std::streamoff size = in.tellg();
    // tellg returns -1 on failure, which must be caught before the cast to size_t turns it into a
    // huge length. A file of exactly 67108864 bytes is still accepted.
    if (size < 0 || size > kMaxInstallerBytes) return error = "installer: package too large: " + file, false;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    // An empty file skips the read and is stored as an empty package. A read that delivers fewer
    // than size bytes sets the stream's fail state and is reported as an error.
    if (size > 0 && !in.read(&bytes[0], size)) return error = "installer: cannot read " + file, false;
    Announcements& a = TheAnnouncements();
    std::lock_guard<std::mutex> guard(a.lock);
    a.installer = std::move(bytes);
    a.installerSet = true;
    return true;
}

// These two constants exist for their initializers, which register the directives when the
// program's globals are set up.
const bool gNewsDirective = DevRepository::AddDirective("news", ApplyNews);
const bool gInstallerDirective = DevRepository::AddDirective("installer", ApplyInstaller);

void HandleNews(DevConnection& c, CZQRequest& request) {
    CZQReqGetCorvaneNewsResp response;
    {
        // The text is copied into the response under the lock, and the reply is sent after the
        // block has released it.
        Announcements& a = TheAnnouncements();
        std::lock_guard<std::mutex> guard(a.lock);
        response.m_news = DevStr(a.newsSet ? a.news : std::string(kServerName) + " news: nothing new.");
    }
    c.Reply(request, response);
}

void HandleConnectionSettings(DevConnection& c, CZQRequest& request) {
    CMOXRequestGetConnectionSettingsXMLResp response;
    response.m_text = DevStr("<?xml version=\"1.0\"?><ServerSettings><Server>127.0.0.1</Server></ServerSettings>");
    c.Reply(request, response);
}

// A stand-in key text; each request makes a new one.
void HandleRegenKeyPair(DevConnection& c, CZQRequest& request) {
    // One counter for all connections; being atomic, it gives simultaneous requests different
    // numbers. The first key text ends in 1.
    static std::atomic<unsigned> generation{0};
    CMOXRequestRegenKeyPairResp response;
    response.m_text = DevStr("devserver-public-key-" + std::to_string(++generation));
    c.Reply(request, response);
}

void HandleUpgradeCheck(DevConnection& c, CZQRequest& request) {
    CZQRequestAutoClientUpgradeCheckResp response;
    const std::string& upgrade = c.Server().Faults().upgrade;
    // At most one of the two flags is set: "required" leaves m_upgradeAvailable false, and any
    // other text leaves both false.
    response.m_upgradeAvailable = upgrade == "available";
    response.m_upgradeRequired = upgrade == "required";
    c.Reply(request, response);
}

void HandleGetInstaller(DevConnection& c, CZQRequest& request) {
    CZQRequestACUGetInstallerResp response;
    std::string package = std::string(kServerName) + " client installer\n";
    {
        Announcements& a = TheAnnouncements();
        std::lock_guard<std::mutex> guard(a.lock);
        // A copy is taken under the lock, so a directive replacing the package cannot change it
        // while it is being attached.
        if (a.installerSet) package = a.installer;
    }
    if (!DevRepository::AttachContents(response, package))
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Cannot write a temporary file.");
    response.SetFileName(DevStr("installer.zip"));
    response.ValidateRequestDetails();
    c.Reply(request, response);
}

}  // namespace

// Builds the same security record the client receives and puts the question to it, so both sides
// decide from the same rights. The record is built anew on each call and freed on return.
bool DevUserMayOnPath(DevConnection& c, const std::string& repositoryPath, const std::string& branch,
                      uint32_t commandId) {
    const std::unique_ptr<CMOXNewSecurity> security(NewUserSecurity(c, false));
    const std::string mainline = DevRepository::Instance().MainlineOf(repositoryPath);
    // The branch as the client names it: its record id in the branch list.
    // A branch the list does not show (a seeded one): what is granted for
    // every branch.
    constexpr uint32_t kUnknown = CGroupSecurity::kRepositoryWideBranch;
    // An empty branch name or the mainline's own name, compared after folding, means the
    // mainline's record id. Any other name starts as kUnknown and is looked up in the branch list
    // below.
    uint32_t branchId = DevRepository::Fold(branch) == DevRepository::Fold(mainline) || branch.empty()
                            ? CMOXBranch::kMainlineRecordID
                            : kUnknown;
    if (branchId == kUnknown) {
        const std::unique_ptr<CMOXBranchList> branches = DevBranchListOf(mainline, c.m_user);
        // The list counts from 1, and a null list ends the loop at once. Without a match branchId
        // stays repository-wide; if several names match after folding, the last one decides.
        for (uint32_t i = 1; branches && i <= branches->GetCount(); ++i) {
            const CMOXBranch* b = branches->FetchMOXBranchAt(i);
            if (b && DevRepository::Fold(DevText(b->m_name)) == DevRepository::Fold(branch))
                branchId = b->GetDBRecordID();
        }
    }
    return security->CanUserDo(DevStr(repositoryPath), branchId, commandId);
}

// The handlers above have internal linkage, so this table is how the server reaches them.
// Connecting, key negotiation and both logon steps, which come before a session exists, are
// registered with false; handlers that work from the logged-on user, such as the support file and
// the security record, with true.
void RegisterSessionHandlers(DevServer& server) {
    server.Register(CMOXRequestGetNewSecurityObject::kType, true, HandleNewSecurity);
    server.Register(CZQReqGetCorvaneNews::kType, true, HandleNews);
    server.Register(CMOXRequestGetConnectionSettingsXML::kType, true, HandleConnectionSettings);
    server.Register(CMOXRequestRegenKeyPair::kType, true, HandleRegenKeyPair);
    server.Register(CZQRequestAutoClientUpgradeCheck::kType, false, HandleUpgradeCheck);
    server.Register(CZQRequestACUGetInstaller::kType, false, HandleGetInstaller);
    server.Register(CZQRequestConnect::kType, false, HandleLegacyConnect);
    server.Register(CZQRequestExtensibleConnect::kType, false, HandleExtensibleConnect);
    server.Register(CZQRequestNegotiateRSAKey::kType, false, HandleNegotiateRSAKey);
    server.Register(CMOXRequestBeginLogon::kType, false, HandleBeginLogon);
    server.Register(CMOXRequestCompleteLogon::kType, false, HandleCompleteLogon);
    server.Register(CZQRequestGetTargetForSSO::kType, false, HandleTargetForSSO);
    server.Register(CZQRequestDisconnect::kType, false, HandleDisconnect);
    server.Register(CMOXRequestLogoff::kType, false, HandleLogoff);
    server.Register(CZQRequestHandshake::kType, false, HandleHandshake);
    server.Register(CZQRequestGetAboutText::kType, false, HandleAboutText);
    server.Register(CZQRequestServerOSType::kType, false, HandleServerOSType);
    server.Register(CMOXRequestGetSupportFile::kType, true, HandleSupportFile);
    server.Register(0xEEEE, true, HandleNoReply);
    server.Register(0xEEEF, true, HandleNoReply);
}
