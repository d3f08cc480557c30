// The development server: accepts loopback connections, one thread each,
// reads requests through the client's own framing code and answers them from
// a table of handlers keyed by request type. State lives in DevModel.
#pragma once

#include <cstdint>
#include <map>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "devserver/DevModel.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQSocket.h"
#include "records/MOXCmdStatus.h"

class CZQRequest;
class CZQRequestResponse;
class CMOXRequestBundledRequests;
class CVRRSAKeyExchangeServer;
namespace VRLoginUtils {
class SRPServerPrivateData;
class SRPServerPublicData;
}  // namespace VRLoginUtils

// Fault switches for tests (--fault NAME).
struct DevFaults {
    int64_t dropAfterBytes = -1;   // drop-after=N: close a connection after N bytes sent
    bool garbageBeforeFrames = false;  // garbage: 20 bytes of junk before every frame
    bool badCRC = false;           // bad-crc: streamed contents end with a wrong CRC word
    uint32_t delayMs = 0;          // delay=MS: wait before every reply
    bool encryptionOff = false;    // encryption-off: the connect reply carries no usable key
    bool connectWith17 = false;    // connect-17: answer the extensible connect with status 17
    // connect-17=last: the same, then the server stops taking connections
    bool listenOnlyOnce = false;
    std::string ssoTarget;         // sso-target=TEXT: the single sign-on target (392) the server names
    // refuse-uncompressed=N: a request of type N sent without compression (its header's
    // compression flag clear) gets an error reply
    std::set<uint16_t> refuseUncompressed;
    bool noSRPData = false;        // no-srp: the begin-logon reply carries no SRP data
    bool lieLength = false;        // lie-length: frame heads announce 4 bytes less than sent
    int64_t flipLongBody = -1;     // flip-long-body=N: a bit of every body of N bytes or more is changed as sent
    bool logonUnflagged = false;   // logon-unflagged: complete logon fails with a status but no failure flag
    bool badProof = false;         // bad-proof: the complete-logon reply carries a wrong SRP proof
    bool zeroSRPValue = false;     // zero-b: the begin-logon reply's SRP value B is 0
    bool logonEncryptionOff = false;  // logon-encryption-off: the complete-logon reply switches encryption off
    bool passwordExpired = false;  // password-expired: the complete-logon reply says the password has expired
    std::string upgrade = "none";  // upgrade=none|available|required: the client upgrade check's answer
    bool logonBadSecurity = false;
    // security-removed-entry=N: a repository security reply also holds an
    // entry of group N with its removed flag set
    int64_t securityRemovedEntry = -1;
    bool databaseMissing = false;  // database-missing: a first logon is answered with status 199  // logon-bad-security: the complete-logon reply's security record is cut short
    int64_t stallAfterBytes = -1;  // stall-after=N: send nothing more after N bytes, keep the connection open
    bool strayReply = false;       // stray-reply: a bundle reply starts with a member that answers no request
    // checkout-without-contents: a check-out reply says its contents come and carries none
    bool checkoutWithoutContents = false;
    // workdirs-absent: a working-directory listing with no mapping leaves the list out
    bool workdirsAbsent = false;
    // add-contents-without-workdir: an added file's reply carries its contents and names no working directory
    bool addContentsWithoutWorkdir = false;
    bool duplicateReply = false;   // duplicate-reply: a bundle reply ends with a second reply to its first request
    bool shortBundle = false;      // short-bundle: a bundle reply leaves out its last member's answer
    bool badInflate = false;       // bad-inflate: compressed file contents that do not inflate
    bool inflatePast = false;      // inflate-past: compressed file contents that inflate past their declared size
    std::set<uint16_t> errorTypes;  // error-type=N: answer type N with an error reply
    // error-type=N:K: answer the first K requests of type N as usual, the rest with an error reply
    std::map<uint16_t, uint32_t> errorTypesAfter;
    // drop-type=N:K: the connection closes, unanswered, at the (K+1)-th request of type N (once)
    std::map<uint16_t, uint32_t> dropTypes;
    std::set<uint16_t> memberErrorTypes;  // member-error-type=N: bundle members of type N get an error sub-reply
    // member-error-type=N:K: the first K bundle members of type N answered as usual, the rest with an error sub-reply
    std::map<uint16_t, uint32_t> memberErrorTypesAfter;
    // member-error-at=N:K: in each bundle, the K-th member of type N (from 1) gets an error sub-reply
    std::map<uint16_t, uint32_t> memberErrorAt;
    std::set<uint16_t> memberFlaggedTypes;  // member-flagged-type=N: their usual sub-reply, flagged as failed
    // flagged-type=N: requests of type N (not bundles) get their usual reply, flagged as failed
    std::set<uint16_t> flaggedTypes;
    // member-bare-type=N: bundle members of type N are answered done, with a reply that carries nothing
    std::set<uint16_t> memberBareTypes;
    // empty-reply-type=N: a bundle whose last member is of type N is answered done with no member replies
    std::set<uint16_t> emptyReplyTypes;
    // bare-type=N: requests of type N are answered done, with a reply that carries nothing
    std::set<uint16_t> bareTypes;
    uint8_t errorStatus = kCmdStatusGeneralError;  // error-status=N: the status those error replies carry
    int32_t errorReplyType = -1;  // error-reply-type=N: the type those error replies carry (-1 the request's)
    bool errorSilent = false;  // error-silent: those error replies carry no error text
    std::set<uint16_t> cutTypes;    // cut-type=N: replies to type N keep half their details
    // ask-auth=N: before a reply to type N in a session, the server asks the
    // client to authenticate again (in an interim message of that type; with
    // ask-auth=N:status, in a status message), and answers only once it has
    std::map<uint16_t, bool> askAuthTypes;  // type -> asked in a status message
    // proxy-downloads: a get-file that allows a proxy (alone or bundled) is
    // sent to this server as its proxy (1723 streams the contents), which
    // the proxy list holds as DevProxy
    bool proxyDownloads = false;
    // missing-version-contents: the refusal (56) of a version that the
    // branch lacks carries the file's newest contents
    bool missingVersionContents = false;
    // missing-version-type=N: that refusal names file type N instead of the
    // file's own (-1: the file's own)
    int32_t missingVersionType = -1;
    std::string smtpFailHost;  // smtp-fail=HOST: the SMTP connection test of HOST fails
    // log-range-cut=N: a reply to the date-range log request (1679) carries at
    // most N entries and names the date-time the next batch starts at.
    uint32_t logRangeCut = 0;
    // analyze-suggests-repair: an analysis (not a repair) that runs to its
    // end reports job status 5, repairs suggested.
    bool analyzeSuggestsRepair = false;
    // error-text-bytes=N: the texts of error-type and member-error-type
    // replies are N bytes long (their text, then lines to that length)
    size_t errorTextBytes = 0;
    std::string LongText(const std::string& text) const;
    // cut-checkin=K: a bundle's first K check-ins are carried out, then
    // nothing more of it is done or answered (the connection stays open
    // until the client hangs up)
    uint32_t cutCheckinAt = 0;
    // cut-add=K: the same for a bundle's adds of files
    uint32_t cutAddAt = 0;
    // drop-bundle-reply=K: every member of a bundle of check-ins or adds is
    // carried out, and the connection closes once the reply's head and its
    // first K members' answers were sent
    int64_t dropBundleReplyAfter = -1;
    uint16_t holdType = 0;          // hold=N:PATH: a reply to type N waits until PATH exists
    std::string holdUntil;
    // hold-nth=N:K:PATH: the K-th reply (from 1) to type N waits until PATH
    // exists, the others go at once
    uint16_t holdNthType = 0;
    uint32_t holdNth = 0;
    std::string holdNthUntil;
    // carry-gate=N:PATH: a request of type N (a bundle: one holding a member
    // of type N) is carried out once PATH exists, which is removed when it
    // is done; those waiting go one at a time, in the order they came
    uint16_t carryGateType = 0;
    std::string carryGatePath;
    std::string refuseAtCommitEnd;  // commit-end-refuse=PATH: a changelist commit's end refuses the queued upload of PATH
    // commit-attach-error=TEXT: a changelist commit's end goes through but
    // names attach status 1 and TEXT; commit-no-results: it lists no results
    std::string commitAttachError;
    bool commitWithoutResults = false;
    int64_t changelistPages = -1;  // changelist-pages=N: changelist listings report N pages
    // branchdiff-stuck: a branch comparison page asked from a continuation names
    // that continuation and position again; the first names "0:0" after it
    bool branchDiffStuck = false;
    // changelist-no-id: a new changelist is answered as done, without an id
    bool changelistWithoutId = false;
    size_t changelistSearchLimit = 2000;  // search-limit=N: a changelist search keeps the N most recent results
    std::vector<std::string> interimTexts;  // interim=TEXT: status messages before each reply in a session
    // interim-for=N:TEXT: a status message of its own type (0xEEEE) before
    // each reply to type N in a session
    std::vector<std::pair<uint16_t, std::string>> interimFor;
    size_t filterChunk = 0;  // filter-chunk=N: a lone filtered list asked in parts searches N files a reply
    bool filterStuck = false;  // filter-stuck: with filter-chunk, each part names the resume point it was asked from
    bool labelPagesStuck = false;  // label-pages-stuck: label file and comparison pages never move on
    // convert-codes=A,B,...: the conversion and upgrade status replies (1745)
    // report these codes in turn (each but 12 with the note "Code N."), then 14
    std::vector<int32_t> convertCodes;
    // convert-refused[=TEXT]: the start of a server database conversion (1744
    // with convert set, not validate only) is answered with its validation
    // flag set (code 4) and TEXT, when given, as its error text
    bool convertRefused = false;
    std::string convertRefusedText;
    std::string recordFile;  // record=FILE: each request's type and details (hex) appended to FILE, a line each
    // auto-merge-fails=FILE: the server's merge of every direct check-in fails
    // (24) unless it asks not to merge; one that asks goes in, and FILE gets
    // its server path, new version and the merged-against version it named.
    std::string autoMergeFailsFile;
    // checkin-keeps-line: check-in replies (1577) carry the keep-line value 1
    bool checkinKeepsLine = false;

    // Parses one switch; false with a message for an unknown one.
    bool Parse(const std::string& spec, std::string& error);
};

struct DevOptions {
    uint16_t port = 0;
    bool ipv6 = false;
    std::vector<std::pair<std::string, std::string>> users;
    std::string rsaKeyFile;
    DevFaults faults;
    // Where the contents of uploads arrive (empty: the system's temporary
    // folder).
    std::string uploadFolder;
};

// The connection's socket with the fault switches applied.
class DevSocket : public CZQSocket {
public:
    explicit DevSocket(const DevFaults& faults) : m_faults(faults) {}

    using CZQSocket::Send;
    int Send(const void* bytes, uint32_t length, int flags) override;
    bool SendRequest(CZQRequest* request, ZQSocketCallback callback) override;
    // A server answers what it reads; pending input is never discarded.
    int FlushPendingReadData() override { return 0; }
    // Faults that count the bytes sent see every send as it is made.
    void BeginSendBatch() override {
        if (!CountsBytes()) CZQSocket::BeginSendBatch();
    }
    bool EndSendBatch() override { return CountsBytes() || CZQSocket::EndSendBatch(); }

    // Sends nothing more: waits until the client hangs up, then closes.
    void StallUntilHangUp();
    // The connection closes once n more frames were sent on it (their
    // contents with them), before the next frame.
    void CloseAfterFrames(int64_t n) { m_framesLeft = n; }

protected:
    bool SendFileCRC(uint32_t crc) override;

private:
    bool CountsBytes() const {
        return m_faults.dropAfterBytes >= 0 || m_faults.stallAfterBytes >= 0 || m_faults.dropBundleReplyAfter >= 0;
    }
    int SendCounted(const void* bytes, uint32_t length, int flags);
    int SendThenStall(const void* bytes, uint32_t length, int flags);

    const DevFaults& m_faults;
    int64_t m_sent = 0;
    int64_t m_framesLeft = -1;  // CloseAfterFrames's count (-1: none)
    bool m_lieNext = false;
    bool m_flipNext = false;
};

class DevServer;

// One client connection and its session state.
class DevConnection {
public:
    DevConnection(DevServer& server, int descriptor);
    ~DevConnection();
    // Sends nothing more: waits until the client hangs up, then closes.
    void StallUntilHangUp();

    DevServer& Server() { return m_server; }
    DevSocket& Socket() { return m_socket; }

    // Prepares the response for the request (id, type, flags, this
    // connection's session) and sends it.
    bool Reply(CZQRequest& request, CZQRequestResponse& response);
    // A plain response with the failure flag, a status and a text; of the
    // type read unless another (0 to 65535) is given.
    bool ReplyError(CZQRequest& request, uint8_t status, const std::string& text, int32_t type = -1);
    // A bundle refused as a whole: a bundle reply with the failure flag, the
    // status and the text, and no member replies.
    bool RefuseBundle(CMOXRequestBundledRequests& bundle, uint8_t status, const std::string& text);

    uint32_t m_session = 0xFFFFFFFFu;
    std::string m_user;
    bool m_closing = false;
    // A first logon answered 199 (fault database-missing): without a session,
    // this connection may still list the database connections and change
    // the server database's location.
    bool m_databaseSetup = false;
    // Between begin logon and complete logon.
    std::unique_ptr<VRLoginUtils::SRPServerPrivateData> m_srpPrivate;
    std::unique_ptr<VRLoginUtils::SRPServerPublicData> m_srpPublic;
    std::string m_pendingUser;
    // Requests read while a reply streamed (a client sends its next request
    // before it reads the reply), answered in turn once that reply is out.
    std::deque<std::pair<uint16_t, std::unique_ptr<CZQRequest>>> m_readAhead;  // with the type read

private:
    // Fault ask-auth: asks the client to authenticate again for the request
    // and waits a while for its authentication data; false when none came.
    bool AskToAuthenticateAgain(CZQRequest& request, bool asStatus);

    DevServer& m_server;
    DevSocket m_socket;
};

// Moves whenever a request may change what a file listing shows: every
// request but the session's own and the reads of files and file lists moves
// it once before it is handled and once after, so that a listing made while
// a change was under way is never taken for one made after it.
uint64_t DevListingGeneration();

typedef void (*DevHandler)(DevConnection& connection, CZQRequest& request);
// The reply to one member of a bundle (owned by the caller).
typedef std::unique_ptr<CZQRequestResponse> (*DevMemberReply)(DevConnection& connection, CZQRequest& member);

// The handler of a request sent alone that is answered as its bundle
// member would be: the member's reply under the request's own id.
template <DevMemberReply MemberReply>
void DevReplyAlone(DevConnection& connection, CZQRequest& request) {
    std::unique_ptr<CZQRequestResponse> response = MemberReply(connection, request);
    response->SetRequestId(request.GetRequestId());
    connection.Reply(request, *response);
}

// A plain failed reply to request: its status and text (the status's
// standard text when text is empty), with the failure flag.
std::unique_ptr<CZQRequestResponse> DevErrorFor(CZQRequest& request, uint8_t status,
                                                const std::string& text = std::string());

// A plain response with status 0 to request.
void DevReplyOk(DevConnection& connection, CZQRequest& request);

class DevServer {
public:
    explicit DevServer(const DevOptions& options);
    ~DevServer();

    // Binds the loopback address and listens; false with a message.
    bool Listen(std::string& error);
    uint16_t Port() const { return m_port; }
    // Accepts connections until the process ends.
    void Run();

    // needsSession: the request must carry this connection's session id.
    void Register(uint16_t type, bool needsSession, DevHandler handler);
    // How a request of this type is answered inside a bundle (1601). Bundles
    // are answered member by member, whatever their mix; a member of a type
    // without one gets status 15.
    void RegisterBundleMember(uint16_t type, DevMemberReply reply);

    DevModel& Model() { return m_model; }
    const DevFaults& Faults() const { return m_options.faults; }
    // The server's RSA key (null without --rsa-key) and the lock around its use.
    CVRRSAKeyExchangeServer* RSAKey() { return m_rsaKey.get(); }
    std::mutex& RSALock() { return m_rsaLock; }
    bool LoadRSAKey(const std::string& path, std::string& error);
    // Takes no more connections (those open go on).
    void StopListening();

    // Serves one accepted connection until it closes.
    void Serve(int descriptor);

private:
    struct Entry {
        DevHandler handler;
        bool needsSession;
    };
    // type: as read (a bundle's is its last member's).
    void Dispatch(DevConnection& connection, CZQRequest& request, uint16_t type);

    DevOptions m_options;
    DevModel m_model;
    void DispatchBundle(DevConnection& connection, CMOXRequestBundledRequests& bundle);

    std::map<uint16_t, Entry> m_handlers;
    std::map<uint16_t, DevMemberReply> m_memberReplies;
    std::unique_ptr<CVRRSAKeyExchangeServer> m_rsaKey;
    std::mutex m_rsaLock;
    std::mutex m_countLock;
    std::map<uint16_t, uint32_t> m_typeCounts;  // requests seen per type, for error-type=N:K
    std::map<uint16_t, uint32_t> m_memberTypeCounts;  // bundle members seen per type, for member-error-type=N:K
    std::map<uint16_t, uint32_t> m_dropCounts;  // and for drop-type=N:K
    uint32_t m_holdNthCount = 0;                // replies to the hold-nth type so far
    // carry-gate: the turns handed out to requests that wait at the gate, and
    // the turn that goes next.
    uint64_t m_gateTurns = 0;
    uint64_t m_gateNext = 0;
    friend class DevCarryGate;

public:
    // Whether this reply to the type is the one hold-nth holds (counted).
    bool HoldsThisReply(uint16_t type);

private:
    CZQSocket m_listener;
    uint16_t m_port = 0;
};

// Handler groups. The session handlers are installed by the constructor; a
// handler file of another area installs its group from its own source with
//   DEV_REGISTER_HANDLERS(RegisterCheckoutHandlers);
void RegisterSessionHandlers(DevServer& server);

using DevHandlerInstaller = void (*)(DevServer&);
// Adds a group that every DevServer built afterwards installs; true.
bool AddDevHandlerInstaller(DevHandlerInstaller installer);

#define DEV_HANDLERS_CAT2(a, b) a##b
#define DEV_HANDLERS_CAT(a, b) DEV_HANDLERS_CAT2(a, b)
#define DEV_REGISTER_HANDLERS(fn) \
    static const bool DEV_HANDLERS_CAT(gDevHandlers, __LINE__) = AddDevHandlerInstaller(fn)
