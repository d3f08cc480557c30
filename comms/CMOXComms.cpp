// The object, its connection parameters and the request step.
#include "comms/CMOXComms.h"

#include "comms/MOXChannelExchange.h"
#include "foundation/files/CZQFile.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestChangelistQueue.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestBundledRequest.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "protocol/CZQSocket.h"
#include "protocol/ZQConnectUtils.h"
#include "records/CMOXChangelist.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

const char* const CMOXComms::kKeyMismatchText =
    "You cannot log in because there is a key mismatch authentication issue with the Tavrin MOX Server. See help "
    "for details.";
const char* const CMOXComms::kSuspiciousActivityText =
    "You cannot log in because Tavrin MOX detected suspicious network activity. Contact your administrator for "
    "help.";
const char* const CMOXComms::kProxyBypassText =
    "\n\nThe current proxy server settings will be bypassed until either the settings are modified or the client is "
    "restarted";

CMOXCommsCache::~CMOXCommsCache() = default;

CMOXComms::CMOXComms(CMOXCommsCache* cache)
    : m_cache(cache), m_allowInsecureDowngrade(ZQConnectOptions().allowInsecureDowngrade) {}

CMOXComms::~CMOXComms() {
    if (IsConnected()) ServerDisconnect(true);
    m_socket.reset();
}

// ---------------------------------------------------------------------------
// connection parameters

uint8_t CMOXComms::SetConnectionParameters(const CZQString& address, int64_t port, const CZQString& serverPublicKey,
                                           const CZQString& userName, const CZQString& password,
                                           const CZQString& clientDescription, bool useSSO, bool useExAuth,
                                           bool compress) {
    m_serverAddress = address;
    m_port = port;
    m_serverPublicKey = serverPublicKey;
    m_userName = userName;
    m_password = password;
    m_clientDescription = clientDescription;
    m_useSSO = useSSO;
    m_useExAuth = useExAuth;
    if (compress != m_compressTransactions) SetCompressTransactions(compress);
    return ValidateConnectionParameters();
}

uint8_t CMOXComms::ValidateConnectionParameters() const {
    if (m_serverAddress.IsEmpty()) return CMOXCommsStatus::kNoServerAddress;
    if (m_port < 1) return CMOXCommsStatus::kBadPortOrKey;
    if (!m_userName.IsEmpty() || !m_password.IsEmpty()) return CMOXCommsStatus::kOK;
    return m_useSSO || m_useExAuth ? CMOXCommsStatus::kOK : CMOXCommsStatus::kNoCredentials;
}

void CMOXComms::SetCompressTransactions(bool on) {
    m_compressTransactions = on;
    if (!m_socket) return;
    if (on)
        m_socket->AddFlags(CZQSocketInd::kFlagCompressAll);
    else
        m_socket->RemoveFlags(CZQSocketInd::kFlagCompressAll);
}

void CMOXComms::SetOldUsernames(const CZQStringList& names) {
    m_oldUsernames.EmptyListAndDeleteContents();
    m_oldUsernames.AddStringListToList(names);
}

namespace {

void ResetProxyFailure(CZQSocket* socket, bool& latched) {
    if (socket && socket->HasProxyFailure()) {
        socket->ClearProxyFailure();
        latched = false;
    }
}

}  // namespace

void CMOXComms::SetProxyUserOption(eProxyUserOption option) {
    if (option == m_proxyUserOption) return;
    m_proxyUserOption = option;
    ResetProxyFailure(m_socket.get(), m_proxyErrorLatched);
}

void CMOXComms::SetSpecificProxyName(const CZQString& name) {
    if (name.Compare(m_specificProxyName, false) == 0) return;
    m_specificProxyName = name;
    ResetProxyFailure(m_socket.get(), m_proxyErrorLatched);
}

bool CMOXComms::GetProxyErrorOccurred() const { return m_socket && m_socket->HasProxyFailure(); }

CZQString CMOXComms::GetProxyErrorMessage() const {
    return GetProxyErrorOccurred() ? m_socket->GetProxyErrorText() : CZQString();
}

void CMOXComms::UpdateCacheTimestamp(const CVRDateTimeList* serverTimestamps) {
    if (m_cache) m_cache->UpdateCacheTimestamp(serverTimestamps);
}

// ---------------------------------------------------------------------------
// the request step

namespace {

// Publishes the socket and single-sign-on target of the request in flight
// (and a console exchange's listener of the server's messages) in the
// object's progress state, and makes that state the thread's own.
class InFlight {
public:
    InFlight(CMOXProgressState& state, CZQSocket* socket, const CZQString& target,
             CMOXServerMessageListener* listener = nullptr)
        : m_state(state), m_active(state), m_oldListener(state.listener) {
        m_state.authCallbackSocket = socket;
        m_state.authCallbackTargetForSSO = target;
        m_state.listener = listener;
    }
    ~InFlight() {
        m_state.authCallbackSocket = nullptr;
        m_state.authCallbackTargetForSSO = CZQString();
        m_state.listener = m_oldListener;
    }

private:
    CMOXProgressState& m_state;
    CMOXActiveProgress m_active;
    CMOXServerMessageListener* m_oldListener;
};

// The request step's wait cursor: takes off what it put on.
class BusyCursor {
public:
    BusyCursor(CMOXWaitCursor* cursor, bool show) : m_cursor(show && cursor && cursor->SetWaitCursor() ? cursor : nullptr) {}
    ~BusyCursor() {
        if (m_cursor) m_cursor->RestoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    CMOXWaitCursor* m_cursor;
};

}  // namespace

void CMOXComms::DropSocket() {
    if (IsConnected()) ServerDisconnect(true);
    m_socket.reset();
}

uint8_t CMOXComms::ProcessRequestWithResponse(CZQRequest* request, CZQRequestResponse*& reply, bool noBusyCursor) {
    bool idle = false;
    if (!m_requestInFlight.compare_exchange_strong(idle, true)) return CMOXCommsStatus::kBusy;
    struct InFlightFlag {
        std::atomic<bool>& flag;
        ~InFlightFlag() { flag = false; }
    } clearOnReturn{m_requestInFlight};
    const BusyCursor busy(m_progress.waitCursor, !m_noBusyCursor && !noBusyCursor);
    reply = nullptr;
    const uint8_t sent = SendStep(request);
    if (sent != CMOXCommsStatus::kOK) return sent;
    return ReceiveStep(*request, reply);
}

namespace {

// The reason given for a local file that came to an end before the length
// that went out with it had been read: the system sets no error of its own
// for the end of a file.
constexpr char kLocalFileBecameShorter[] = "it became shorter while it was sent";

// Whether the plain contents of the local file (not a compressed copy) no
// longer reach the end of what was announced for them. A file marked as
// having a resource fork counts too: this platform announces its plain length,
// which a packed form never has, so its plain contents are what go out.
bool LocalFileBecameShorter(CZQFileTransferInfo& transfer) {
    CZQFile* file = transfer.GetLocalFile();
    if (transfer.IsCompressed() || transfer.GetLocalFilename().IsEmpty() || file->IsMemFile())
        return false;
    return file->GetLength64() < transfer.GetFileOffset() + transfer.GetFileSize();
}

// The file member of a request just sent whose local file could not be
// opened or read as its contents went out (members after it were not sent,
// those before it read), with the system's reason: the file object's error
// text, or the file's end come too soon.
CZQString UnreadLocalFileText(CZQRequest* sent) {
    const auto unread = [](CZQRequest* request) -> CZQString {
        auto* transfer = dynamic_cast<CZQRequestFileTransfer*>(request);
        if (!transfer || !transfer->HasRequestFlags(CZQReqBuffer::kFlagFileFollows)) return CZQString();
        CZQFile* file = transfer->GetLocalFile();
        if (!file) return CZQString();
        if (!file->GetErrorText().IsEmpty()) return transfer->UnreadableLocalFileText();
        if (!LocalFileBecameShorter(*transfer)) return CZQString();
        CZQString text(CZQFileTransferInfo::kUnreadableLocalFile);
        text.Append(transfer->GetLocalFilename());
        text.Append(": ");
        text.Append(kLocalFileBecameShorter);
        return text;
    };
    CZQString text = unread(sent);
    auto* bundle = dynamic_cast<CZQRequestBundledRequest*>(sent);
    for (uint32_t i = 1; text.IsEmpty() && bundle && i <= bundle->GetRequestCount(); ++i)
        text = unread(bundle->GetRequestAt(i));
    return text;
}

}  // namespace

uint8_t CMOXComms::ConnectionLost(CZQRequest* sent) {
    const int code = m_socket->GetErrorCode();
    const bool interrupted = code == socketErrAborted && m_interruptRequested;
    if (interrupted) {
        m_lastError = "Operation cancelled.";
    } else if (code == socketErrFileTransfer) {
        CZQString reason = m_socket->GetErrorText();
        const CZQString generic(CZQSocketInd::GetErrorTextForCode(socketErrFileTransfer));
        if (reason.EndsWith(generic))
            reason = reason.Left(static_cast<int>(reason.GetLength() - generic.GetLength()));
        reason.StripWhiteSpace();
        // A local file that could not be read for sending is named with the
        // system's reason.
        const CZQString unread = UnreadLocalFileText(sent);
        if (!unread.IsEmpty()) {
            m_lastError = unread;
        } else {
            m_lastError = "A file could not be received";
            if (!reason.IsEmpty()) {
                m_lastError += ": ";
                m_lastError += reason;
            } else {
                m_lastError += ".";
            }
        }
    } else {
        // The socket's own text says what broke; a socket that gave none
        // still leaves a failure with words.
        m_lastError = m_socket->GetErrorText();
        m_lastError.StripWhiteSpace();
        if (m_lastError.IsEmpty()) m_lastError = "The connection to the server was lost.";
    }
    m_socket->ClearErrorLatch();
    m_socket->Close();
    m_sessionId = CZQRequest::kNoSession;
    m_socket.reset();
    if (!interrupted && code != socketErrFileTransfer) NoteReachable(false);
    // A file that could not be written here is a local failure, the server
    // within reach: a status of its own, which no front end takes for an
    // outage (the connection, cut in the middle of the reply, is closed all
    // the same).
    if (code == socketErrFileTransfer && !interrupted) return kCmdStatusErrorCopyingFiles;
    return interrupted ? static_cast<uint8_t>(kCmdStatusCancelled) : CMOXCommsStatus::kConnectionLost;
}

void CMOXComms::NoteReachable(bool reachable) {
    if (m_outOfReach == !reachable) return;
    m_outOfReach = !reachable;
    if (m_reachabilityObserver) m_reachabilityObserver(reachable);
}

// A bundle's file members are checked once more before anything goes out:
// one whose local file is there but cannot be read would reach the server
// without contents, as an empty file.
bool CMOXComms::BundleMembersReadable(CZQRequest& request) {
    auto* bundle = dynamic_cast<CZQRequestBundledRequest*>(&request);
    for (uint32_t i = 1; bundle && i <= bundle->GetRequestCount(); ++i) {
        auto* transfer = dynamic_cast<CZQRequestFileTransfer*>(bundle->GetRequestAt(i));
        if (transfer && transfer->HasRequestFlags(CZQReqBuffer::kFlagFileFollows) && transfer->LocalFileCannotBeRead()) {
            m_lastError = transfer->UnreadableLocalFileText();
            return false;
        }
    }
    return true;
}

uint8_t CMOXComms::SendStep(CZQRequest* request) {
    m_lastError = CZQString();
    if (!request || !m_socket || !m_socket->IsConnected()) {
        m_lastError = !request ? "No request." : "Not connected to the server.";
        return CMOXCommsStatus::kBusy;
    }
    if (!request->ValidateRequest()) {
        // A local file that is there but cannot be read: nothing is sent,
        // and the file is named with the system's reason.
        if (auto* transfer = dynamic_cast<CZQRequestFileTransfer*>(request)) {
            m_lastError = transfer->UnreadableLocalFileText();
            return kCmdStatusErrorCopyingFiles;
        }
        m_lastError = "Not connected to the server.";
        return CMOXCommsStatus::kBusy;
    }
    if (!BundleMembersReadable(*request)) return kCmdStatusErrorCopyingFiles;
    LimitProxyDownloads(*request, nullptr);
    if (m_socket->IsErrorLatched()) return ConnectionLost();
    request->SetSessionId(m_sessionId);
    if (request->GetRequestId() == 0) request->SetRequestId(CZQRequest::GenerateRequestId());
    if (!request->ValidateRequest()) return CMOXCommsStatus::kBusy;
    if (!SendOnRoad(*request, nullptr)) return ConnectionLost(request);
    return CMOXCommsStatus::kOK;
}

bool CMOXComms::SendOnRoad(CZQRequest& request, CMOXServerMessageListener* listener) {
    InFlight inFlight(m_progress, m_socket.get(), m_targetForSSO, listener);
    return m_socket->SendRequest(&request, MOXServerProgressSocketCallBack) && !m_socket->IsErrorLatched();
}

CZQRequestResponse* CMOXComms::ReceiveOnRoad(CMOXServerMessageListener* listener) {
    InFlight inFlight(m_progress, m_socket.get(), m_targetForSSO, listener);
    CZQRequestResponse* received = nullptr;
    m_socket->ReceiveRequest(&received, m_replyWaitSeconds, true, MOXServerProgressSocketCallBack);
    return received;
}

uint8_t CMOXComms::ReceiveStep(CZQRequest& request, CZQRequestResponse*& reply) {
    reply = nullptr;
    if (!m_socket) {
        if (m_lastError.IsEmpty()) m_lastError = "The connection to the server was lost.";
        return CMOXCommsStatus::kConnectionLost;
    }
    reply = ReceiveOnRoad(nullptr);
    if (!m_proxyErrorLatched && m_socket->HasProxyFailure()) {
        m_proxyErrorLatched = true;
        m_lastError = m_socket->GetProxyErrorText();
        if (!m_lastError.IsEmpty()) m_lastError += kProxyBypassText;
        return CMOXCommsStatus::kConnectionLost;
    }
    if (m_socket->IsErrorLatched()) return ConnectionLost();
    if (!reply) {
        m_lastError = "No reply from the server.";
        return CMOXCommsStatus::kConnectionLost;
    }
    NoteReachable(true);
    if (reply->IsValidResponseFor(request)) return CMOXCommsStatus::kOK;
    // A reply marked failed gives the server's own status and reason, whatever
    // its type; one that names no status (0) is no success.
    if ((reply->GetRequestFlags() & CZQReqBuffer::kFlagFailure) && reply->GetCommandStatus() != kCmdStatusOK) {
        const uint8_t status = reply->GetCommandStatus();
        m_lastError = reply->GetErrorTextRef();
        if (m_lastError.IsEmpty()) MOXGetShownErrorTextForCmdStatus(status, m_lastError);
        return status;
    }
    m_lastError.SafeFormat("The server's reply does not answer request type %u.",
                           static_cast<unsigned>(request.GetRequestType()));
    return CMOXCommsStatus::kBusy;
}

// ---------------------------------------------------------------------------
// a console front end's exchange

namespace {

bool EndsInSentenceMark(const CZQString& text) {
    const uint32_t n = text.GetLength();
    if (n == 0) return false;
    const char last = text.GetSafeStringPtr()[n - 1];
    return last == '.' || last == '!' || last == '?';
}

// A refused end of a changelist commit that says nothing of its own: each
// commit result on a line, its item and its error text.
CZQString CommitResultLines(const CZQRequestResponse& reply) {
    CZQString lines;
    const auto* end = dynamic_cast<const CMOXRequestEndChangelistCommitQueueResp*>(&reply);
    const CMOXCommitChangelistResultList* results = end ? end->GetResults() : nullptr;
    for (uint32_t i = 1; results && i <= results->GetCount(); ++i) {
        const CMOXCommitChangelistResult* result = results->FetchCommitResultAt(i);
        if (!result) continue;
        if (!lines.IsEmpty()) lines += "\n";
        lines += result->m_item;
        lines += ": ";
        lines += result->m_errorText;
    }
    return lines;
}

}  // namespace

bool CMOXComms::ConsoleSend(CZQRequest& request, CMOXServerMessageListener* listener, uint8_t& status,
                            CZQString& text) {
    status = kCmdStatusOK;
    if (!m_socket) m_socket.reset(new CZQSocket());
    MOXStampForSession(request, m_sessionId);
    if (m_consoleLost) {
        // Already told; nothing more to say.
        status = kCmdStatusCommunicationError;
        text = CZQString();
        return false;
    }
    LimitProxyDownloads(request, listener);
    if (m_socket->IsErrorLatched()) {
        // The connection went while the list of proxy servers was asked for:
        // told as a reply that did not come.
        status = kCmdStatusCommunicationError;
        text = ConsoleLossText();
        return false;
    }
    if (!SendOnRoad(request, listener)) {
        // A request that could not be sent is told in the transport's own
        // words and a full stop, even after a text that ends in one; the
        // status stays 0. The connection counts as lost.
        text = "Socket Error: ";
        text += m_socket->GetErrorText();
        text += ".\n";
        MarkConsoleLost();
        return false;
    }
    return true;
}

CMOXConsoleVerdict CMOXComms::JudgeConsoleReply(const CZQRequest& request, const CZQRequestResponse& reply,
                                                uint8_t& status, CZQString& replyText) {
    const bool flagged = (reply.GetRequestFlags() & CZQReqBuffer::kFlagFailure) != 0;
    if (!flagged && reply.IsValidResponseFor(request)) return CMOXConsoleVerdict::kAnswers;
    if (!flagged) {
        status = kCmdStatusGeneralError;
        return CMOXConsoleVerdict::kNotForRequest;
    }
    status = reply.GetCommandStatus();
    replyText = reply.GetErrorTextRef();
    return CMOXConsoleVerdict::kRefused;
}

CZQString CMOXComms::ConsoleLossText() {
    // The connection counts as lost, so the run says it once; what is said
    // is the status's own text.
    MarkConsoleLost();
    CZQString text;
    MOXGetShownErrorTextForCmdStatus(kCmdStatusCommunicationError, text);
    return text;
}

bool CMOXComms::ConsoleReceive(CZQRequest& request, CMOXServerMessageListener* listener, bool keepFailedReply,
                               CZQRequestResponse*& reply, uint8_t& status, CZQString& text) {
    reply = nullptr;
    status = kCmdStatusOK;
    if (!m_socket) return false;
    std::unique_ptr<CZQRequestResponse> answer(ReceiveOnRoad(listener));
    // A bundle cut off between members (or in a member's head) has no member
    // to say why: the reply's whole members come back, and the text with them.
    CZQString untold;
    if (answer && m_socket->IsErrorLatched()) {
        // The connection broke inside the reply: the members it cut off say
        // why in the same words as a missing reply.
        const CZQString cut = m_socket->GetErrorText();
        const CZQString lost = ConsoleLossText();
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
            status = kCmdStatusCommunicationError;
            text = lost;
            return false;
        }
    }
    if (!answer) {
        // No reply: the text says so, once, in place of any earlier one.
        status = kCmdStatusCommunicationError;
        text = ConsoleLossText();
        return false;
    }
    uint8_t code = kCmdStatusOK;
    CZQString replyText;
    const CMOXConsoleVerdict verdict = JudgeConsoleReply(request, *answer, code, replyText);
    if (verdict == CMOXConsoleVerdict::kAnswers || code == kCmdStatusOK) {
        if (!untold.IsEmpty()) {
            status = kCmdStatusCommunicationError;
            text = untold;
        }
        if (verdict == CMOXConsoleVerdict::kAnswers || keepFailedReply) reply = answer.release();
        return true;
    }
    status = code;
    if (replyText.IsEmpty()) replyText = CommitResultLines(*answer);
    if (!replyText.IsEmpty()) {
        text += replyText;
    } else {
        MOXGetDefaultErrorTextForCmdStatus(code, text);
    }
    if (!EndsInSentenceMark(text)) text += ".";
    if (keepFailedReply) reply = answer.release();
    return false;
}

uint8_t CMOXComms::SendRequestAhead(CZQRequest& request) {
    // The object stays busy from the first request sent until the reply of
    // the last one is in; nothing is sent from inside a half.
    if (m_halfActive) return CMOXCommsStatus::kBusy;
    if (m_repliesOwed == 0) {
        bool idle = false;
        if (!m_requestInFlight.compare_exchange_strong(idle, true)) return CMOXCommsStatus::kBusy;
    }
    // The replies owed may be arriving: they stay.
    if (m_repliesOwed) request.AddRequestFlags(CZQReqBuffer::kFlagNoInputFlush);
    m_halfActive = true;
    const uint8_t status = SendStep(&request);
    m_halfActive = false;
    // A lost connection takes the replies owed with it.
    if (!m_socket) m_repliesOwed = 0;
    else if (status == CMOXCommsStatus::kOK) ++m_repliesOwed;
    if (m_repliesOwed == 0) m_requestInFlight = false;
    return status;
}

uint8_t CMOXComms::ReceiveResponseFor(CZQRequest& request, CZQRequestResponse*& reply) {
    reply = nullptr;
    if (m_halfActive) return CMOXCommsStatus::kBusy;
    if (m_repliesOwed == 0) {
        // Nothing was sent: the connection went with the replies owed.
        if (!m_requestInFlight && !m_socket) {
            if (m_lastError.IsEmpty()) m_lastError = "The connection to the server was lost.";
            return CMOXCommsStatus::kConnectionLost;
        }
        return CMOXCommsStatus::kBusy;
    }
    m_halfActive = true;
    const uint8_t status = ReceiveStep(request, reply);
    m_halfActive = false;
    --m_repliesOwed;
    if (!m_socket) m_repliesOwed = 0;
    if (m_repliesOwed == 0) m_requestInFlight = false;
    return status;
}

uint8_t CMOXComms::SendRequestAheadUsing(CZQRequest& request, const CMOXProgressUse& use) {
    CMOXProgressTarget* unused = nullptr;
    CMOXProgressScope scope(use.slot ? m_progress.*use.slot : unused, use.target,
                            use.withCancel ? CancelSocket() : nullptr, m_sessionId);
    return SendRequestAhead(request);
}

uint8_t CMOXComms::ReceiveResponseUsing(CZQRequest& request, const CMOXProgressUse& use, CZQRequestResponse*& reply) {
    CMOXProgressTarget* unused = nullptr;
    CMOXProgressScope scope(use.slot ? m_progress.*use.slot : unused, use.target,
                            use.withCancel ? CancelSocket() : nullptr, m_sessionId);
    return ReceiveResponseFor(request, reply);
}

uint8_t CMOXComms::ProcessRequest(CZQRequest* request, bool noBusyCursor) {
    CZQRequestResponse* reply = nullptr;
    const uint8_t status = ProcessRequestWithResponse(request, reply, noBusyCursor);
    delete reply;
    return status;
}

CZQSocketInd* CMOXComms::CancelSocket() const { return m_socket.get(); }

uint8_t CMOXComms::ExchangeUsing(CZQRequest& request, const CMOXProgressUse& use, CZQRequestResponse*& reply) {
    reply = nullptr;
    const uint8_t status = ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    CMOXProgressTarget* unused = nullptr;
    CMOXProgressScope scope(use.slot ? m_progress.*use.slot : unused, use.target,
                            use.withCancel ? CancelSocket() : nullptr, m_sessionId);
    return ProcessRequestWithResponse(&request, reply, use.noBusyCursor);
}

void CMOXComms::TimestampAt(const CVRDateTimeList* list, uint32_t index, CVRDateTime& when) {
    const CVRDateTime* at = list ? list->GetDateTimePtr(index) : nullptr;
    when = at ? *at : CVRDateTime();
}

uint8_t CMOXComms::JudgeReply(CZQRequest& request, CZQRequestResponse* reply) {
    (void)reply;
    m_lastError.SafeFormat("The server's reply to request type %u was not of the expected kind.",
                           static_cast<unsigned>(request.GetRequestType()));
    return CMOXCommsStatus::kNoPayload;
}

uint8_t CMOXComms::ProcessBundledRequestWithResponse(CMOXRequestBundledRequests* bundle,
                                                     CMOXRequestBundledRequestsResp*& reply) {
    reply = nullptr;
    uint8_t status = ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    CZQRequestResponse* received = nullptr;
    status = ProcessRequestWithResponse(bundle, received);
    reply = dynamic_cast<CMOXRequestBundledRequestsResp*>(received);
    if (!reply) {
        delete received;
        if (status == CMOXCommsStatus::kOK && bundle) status = JudgeReply(*bundle, nullptr);
    }
    ServerDisconnect(false);
    return status;
}

uint8_t CMOXComms::FirstRefusedMember(const CMOXRequestBundledRequestsResp& reply, uint32_t* at) {
    if (at) *at = 0;
    for (uint32_t i = 1; i <= reply.GetResponseCount(); ++i) {
        const CZQRequestResponse* member = reply.GetResponseAt(i);
        if (!member ||
            (!member->HasRequestFlags(CZQReqBuffer::kFlagFailure) && member->GetCommandStatus() == kCmdStatusOK))
            continue;
        const uint8_t status = member->GetCommandStatus() != kCmdStatusOK
                                   ? member->GetCommandStatus()
                                   : static_cast<uint8_t>(kCmdStatusGeneralError);
        CZQString text = member->GetErrorTextRef();
        if (text.IsEmpty()) MOXGetShownErrorTextForCmdStatus(status, text);
        SetLastErrorMessage(text);
        if (at) *at = i;
        return status;
    }
    return kCmdStatusOK;
}

CMOXResult CMOXComms::ShortBundleReply(const CMOXRequestBundledRequestsResp& reply, uint32_t sent,
                                       const char* what) {
    CMOXResult result;
    if (reply.GetResponseCount() >= sent) return result;
    result.status = kCmdStatusGeneralError;
    result.text.SafeFormat("The server answered %u of the %u %s", static_cast<unsigned>(reply.GetResponseCount()),
                           static_cast<unsigned>(sent), what);
    return result;
}

uint8_t CMOXComms::DoneWithMultipleTransactions() {
    CMOXRequestDoneWithMultipleTransactions request;
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}
