// File retrieval of the communications object: a version into a temporary
// file, onto a working file, and the get engine over this connection.
#include <fcntl.h>
#include <stdio.h>

#include <cstring>
#include <functional>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "comms/CMOXTransferEngine.h"
#include "comms/MOXPathUtils.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQTempJournal.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestProxyServer.h"
#include "protocol/CZQRequestBundledRequest.h"
#include "protocol/CZQSocket.h"
#include "records/CMOXProxyServerItem.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

using MOXPathUtils::Std;
using MOXPathUtils::Z;

namespace {

// The last component of a server path, made safe for a file name.
CZQString SafeComponent(const CZQString& path) {
    std::string text = Std(path);
    const size_t slash = text.find_last_of("/\\");
    if (slash != std::string::npos) text = text.substr(slash + 1);
    CZQString safe = Z(text);
    CZQFile::MakeStringSafeForFilename(safe);
    return safe;
}

// Renames the reply's temporary file to temp + tag + ".Version_" + version +
// "." + file name; the name is new (never replaces a file), and the reply
// keeps its old name when the rename fails.
void RenameTemporary(CMOXRequestGetFileResp& reply, const CZQString& tag) {
    const CZQString temp = reply.GetLocalFilename();
    if (temp.IsEmpty() || !reply.GetLocalFile()) return;
    // Contents without a name are headed for a working file.
    if (CZQFile::IsUnnamedPath(temp)) return;
    CZQString name = temp;
    name += tag;
    name += ".Version_";
    CZQString version = reply.m_fileText;
    CZQFile::MakeStringSafeForFilename(version);
    name += version;
    name += ".";
    name += SafeComponent(reply.GetFileName());
    if (::renameat2(AT_FDCWD, Std(temp).c_str(), AT_FDCWD, Std(name).c_str(), RENAME_NOREPLACE) != 0) return;
    // The recorded name is gone (the new one is the reply's to remove).
    ZQTempJournal::Forget(Std(temp));
    const bool owned = reply.GetOwnsLocalFile();
    CZQFile* old = reply.ReleaseLocalFile();
    if (owned) delete old;
    reply.SetLocalFilename(name);
    // The renamed copy stays the reply's: deleting the reply removes it.
    reply.SetLocalFileIsTemporary(true);
}

// Runs one engine operation over the connection: 0, the status of a server's
// refusal, 76 when cancelled, or 29 for a local failure.
uint8_t RunEngine(CMOXComms& comms, const CMOXTransferContext& context,
                  const std::function<bool(CMOXTransferEngine&)>& operation, CMOXProgressTarget* receiving = nullptr) {
    uint8_t status = comms.ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    CMOXCommsChannel channel(comms, receiving, CMOXCommsChannel::kReceiving);
    CMOXTransferEngine engine(channel, context);
    const bool ok = operation(engine);
    comms.ServerDisconnect(false);
    if (ok) return CMOXCommsStatus::kOK;
    if (engine.WasCancelled()) return CMOXCommsStatus::kCancelled;
    // A lost connection is the run's failure, whatever member an earlier
    // bundle had refused.
    if (engine.ExchangeFailed() && channel.LastFailure() != CMOXCommsStatus::kOK) return channel.LastFailure();
    if (engine.LastMemberRefusal() != CMOXCommsStatus::kOK) return engine.LastMemberRefusal();
    // A server's refusal gives its status; a local failure "Error copying files".
    return channel.LastFailure() != CMOXCommsStatus::kOK ? channel.LastFailure()
                                                         : static_cast<uint8_t>(kCmdStatusErrorCopyingFiles);
}

// How a channel's exchange shows on its progress target. Sent files travel
// one per request; received ones only in bundles, and a bundle of one is one
// transfer.
CMOXProgressUse TransferUse(CMOXProgressTarget* target, int16_t direction, CZQRequest& request, bool bundle) {
    const auto* members = bundle ? dynamic_cast<CMOXRequestBundledRequests*>(&request) : nullptr;
    const bool oneTransfer =
        direction == CMOXCommsChannel::kReceiving ? members && members->GetRequestCount() == 1 : !bundle;
    return CMOXComms::FileTransferUse(target, direction, oneTransfer);
}

}  // namespace

bool CMOXCommsChannel::Exchange(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                                CZQString& errorText, bool bundle) {
    CZQRequestResponse* raw = nullptr;
    if (m_console) {
        CMOXServerMessageListener* listener = bundle ? m_use.bundleMessages : m_use.messages;
        const bool ok = m_comms.ConsoleSend(request, listener, status, errorText) &&
                        m_comms.ConsoleReceive(request, listener, m_use.keepRefusals, raw, status, errorText);
        reply.reset(raw);
        return ok;
    }
    if (m_progress) {
        status = m_comms.ExchangeUsing(request, TransferUse(m_progress, m_direction, request, bundle), raw);
        m_comms.ServerDisconnect(false);
    } else {
        status = m_comms.ProcessRequestWithResponse(&request, raw, true);
    }
    reply.reset(raw);
    errorText = m_comms.GetLastErrorMessage();
    if (status != CMOXCommsStatus::kOK) m_lastFailure = status;
    return status == CMOXCommsStatus::kOK;
}

bool CMOXCommsChannel::SendRequest(CZQRequest& request, uint8_t& status, CZQString& errorText, bool bundle) {
    if (m_console)
        return m_comms.ConsoleSend(request, bundle ? m_use.bundleHalves : m_use.messages, status, errorText);
    // With a progress target each exchange holds the connection once more,
    // from its send to its reply, and the target shows what the server says
    // while the request goes out as well as while its reply comes in.
    status = m_progress ? m_comms.ServerConnect(false) : static_cast<uint8_t>(CMOXCommsStatus::kOK);
    if (status == CMOXCommsStatus::kOK && m_progress)
        status = m_comms.SendRequestAheadUsing(request, TransferUse(m_progress, m_direction, request, bundle));
    else if (status == CMOXCommsStatus::kOK)
        status = m_comms.SendRequestAhead(request);
    if (status != CMOXCommsStatus::kOK && m_progress) m_comms.ServerDisconnect(false);
    errorText = m_comms.GetLastErrorMessage();
    if (status != CMOXCommsStatus::kOK) m_lastFailure = status;
    return status == CMOXCommsStatus::kOK;
}

bool CMOXCommsChannel::ReceiveReply(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply,
                                    uint8_t& status, CZQString& errorText, bool bundle) {
    CZQRequestResponse* raw = nullptr;
    if (m_console) {
        // A reply owed when the connection was lost: that was told once already.
        if (m_comms.ConsoleConnectionLost()) {
            reply.reset();
            status = kCmdStatusCommunicationError;
            errorText = CZQString();
            return false;
        }
        const bool ok = m_comms.ConsoleReceive(request, bundle ? m_use.bundleHalves : m_use.messages, false,
                                               raw, status, errorText);
        reply.reset(raw);
        return ok;
    }
    if (m_progress) {
        status = m_comms.ReceiveResponseUsing(request, TransferUse(m_progress, m_direction, request, bundle), raw);
        m_comms.ServerDisconnect(false);
    } else {
        status = m_comms.ReceiveResponseFor(request, raw);
    }
    reply.reset(raw);
    errorText = m_comms.GetLastErrorMessage();
    if (status != CMOXCommsStatus::kOK) m_lastFailure = status;
    return status == CMOXCommsStatus::kOK;
}

uint32_t CMOXCommsChannel::SessionId() const { return m_comms.GetSessionId(); }

CZQSocket* CMOXCommsChannel::Socket() { return m_comms.GetSocket(); }

bool CMOXRecordingChannel::Exchange(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply,
                                    uint8_t& status, CZQString& errorText, bool bundle) {
    const bool result = m_inner.Exchange(request, reply, status, errorText, bundle);
    return Keep(result, status, errorText);
}

bool CMOXRecordingChannel::SendRequest(CZQRequest& request, uint8_t& status, CZQString& errorText, bool bundle) {
    const bool result = m_inner.SendRequest(request, status, errorText, bundle);
    return Keep(result, status, errorText);
}

bool CMOXRecordingChannel::ReceiveReply(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply,
                                        uint8_t& status, CZQString& errorText, bool bundle) {
    const bool result = m_inner.ReceiveReply(request, reply, status, errorText, bundle);
    return Keep(result, status, errorText);
}

bool CMOXRecordingChannel::Keep(bool result, uint8_t status, const CZQString& errorText) {
    if (status != kCmdStatusOK) {
        m_failure = status;
        m_failureText = errorText;
    }
    return result;
}

void CMOXComms::GetProxyChoice(bool& useProxy, CZQString& proxyName) const {
    useProxy = m_proxyUserOption != 2 && !GetProxyErrorOccurred();
    proxyName = (useProxy && m_proxyUserOption == 1) ? m_specificProxyName : CZQString();
}

void CMOXComms::SetProxyFields(CMOXRequestGetFile& request) const {
    bool useProxy = false;
    GetProxyChoice(useProxy, request.m_proxyServerName);
    request.m_proxyAllowed = useProxy ? 1 : 0;
}

namespace {

// The downloads of a request that allow a proxy: the request itself or its
// bundle's members.
std::vector<CMOXRequestGetFile*> ProxyAllowingGets(CZQRequest& request) {
    std::vector<CMOXRequestGetFile*> gets;
    const auto take = [&gets](CZQRequest* candidate) {
        auto* get = dynamic_cast<CMOXRequestGetFile*>(candidate);
        if (get && get->m_proxyAllowed) gets.push_back(get);
    };
    take(&request);
    auto* bundle = dynamic_cast<CZQRequestBundledRequest*>(&request);
    for (uint32_t i = 1; bundle && i <= bundle->GetRequestCount(); ++i) take(bundle->GetRequestAt(i));
    return gets;
}

}  // namespace

// A download the server sends to a proxy goes only to a proxy server the
// administrator set up: one on the server's list, at the address and port
// stored there. The list is asked for before the connection's first download
// that allows a proxy, when no other reply is owed (its reply would cross
// it). While no proxy is known the downloads go out allowing none, so the
// server sends their contents itself and none fails as a proxy failure.
void CMOXComms::LimitProxyDownloads(CZQRequest& request, CMOXServerMessageListener* listener) {
    const std::vector<CMOXRequestGetFile*> gets = ProxyAllowingGets(request);
    if (gets.empty() || !m_socket || !m_socket->IsConnected()) return;
    if (!m_proxiesAsked && m_repliesOwed == 0 && !request.HasRequestFlags(CZQReqBuffer::kFlagNoInputFlush)) {
        m_proxiesAsked = true;
        m_proxiesListed = ListProxies(listener);
    }
    if (m_proxiesListed) return;
    for (CMOXRequestGetFile* get : gets) {
        get->m_proxyAllowed = 0;
        get->m_proxyServerName.Empty(0);
    }
}

// The question travels the road of the request it comes before, so that
// the server's messages, its requests to authenticate again and Cancel are
// dealt with as in every exchange. A list refused, unreadable or without an
// address gives no proxy; a broken connection stays latched on the socket
// for the caller's send to tell.
bool CMOXComms::ListProxies(CMOXServerMessageListener* listener) {
    m_socket->ClearConfiguredProxies();
    CMOXRequestGetProxyServerItemList ask;
    ask.SetSessionId(m_sessionId);
    ask.SetRequestId(CZQRequest::GenerateRequestId());
    if (!ask.ValidateRequest()) return false;
    std::unique_ptr<CZQRequestResponse> owned(SendOnRoad(ask, listener) ? ReceiveOnRoad(listener) : nullptr);
    auto* reply = dynamic_cast<CMOXRequestGetProxyServerItemListResp*>(owned.get());
    if (m_socket->IsErrorLatched() || !reply || !reply->IsValidResponseFor(ask) || !reply->m_list.Get())
        return false;
    const CMOXProxyServerItemList& list = *reply->m_list.Get();
    bool any = false;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXProxyServerItem* item = list.FetchProxyServerItemAt(i);
        if (!item || item->m_address.IsEmpty() || item->m_port == 0) continue;
        m_socket->AddConfiguredProxy(item->m_address, item->m_port);
        any = true;
    }
    return any;
}

uint8_t CMOXComms::GetFileToTemp(CMOXRequestGetFile& request, const CZQString& tag, CMOXRequestGetFileResp*& reply) {
    reply = nullptr;
    uint8_t status = ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    SetProxyFields(request);
    CZQRequestResponse* received = nullptr;
    status = ServerConnect(false);
    if (status == CMOXCommsStatus::kOK) status = ProcessRequestWithResponse(&request, received, true);
    ServerDisconnect(false);
    reply = dynamic_cast<CMOXRequestGetFileResp*>(received);
    if (!reply) {
        // No reply object is a failure, never a success without a file.
        delete received;
        if (status == CMOXCommsStatus::kOK) status = JudgeReply(request, nullptr);
    } else if (!reply->GetLocalFilename().IsEmpty()) {
        // A refusal comes back too, for its text.
        RenameTemporary(*reply, tag);
    }
    ServerDisconnect(false);
    return status;
}

uint8_t CMOXComms::GetFileToTemp(uint32_t branchId, const CZQString& filePath, eEOLFormat eol,
                                 const CZQString& version, CMOXRequestGetFileResp*& reply) {
    CMOXRequestGetFile request;
    request.m_branchId = branchId;
    request.m_filePath = filePath;
    request.m_version = version;
    request.m_eolFormat = static_cast<uint8_t>(eol);
    CZQString tag;
    tag.SafeFormat(".BranchID_%u", static_cast<unsigned>(branchId));
    return GetFileToTemp(request, tag, reply);
}

uint8_t CMOXComms::GetFileToTemp(const CZQString& branch, const CZQString& filePath, eEOLFormat eol,
                                 const CZQString& version, CMOXRequestGetFileResp*& reply) {
    CMOXRequestGetFile request;
    request.m_branch = branch;
    request.m_filePath = filePath;
    request.m_version = version;
    request.m_eolFormat = static_cast<uint8_t>(eol);
    CZQString safe = branch;
    CZQFile::MakeStringSafeForFilename(safe);
    CZQString tag(".Branch_");
    tag += safe;
    return GetFileToTemp(request, tag, reply);
}

uint8_t CMOXComms::GetFileToTemp(const CZQString& branch, const CZQString& filePath, eEOLFormat eol,
                                 CMOXRequestGetFileResp*& reply) {
    return GetFileToTemp(branch, filePath, eol, CZQString(), reply);
}

uint8_t CMOXComms::GetFile(const CZQString& branch, const CZQString& filePath, eEOLFormat eol,
                           const CZQString& version, const CZQString& localPath, FileDate fileDate,
                           CMOXRequestGetFileResp*& reply, CMOXProgressTarget* dialog) {
    // The contents arrive beside the working file, so that placing is a rename.
    const CZQString folder = MOXPathUtils::FolderOf(localPath);
    uint8_t status = ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    // Receiving: the display's Cancel interrupts the download, on the
    // connection just made or reused.
    if (dialog) dialog->m_transferDirection = 2;
    CMOXProgressScope scope(m_progress.fileAddOrGet, dialog, m_socket.get(), m_sessionId);
    if (m_socket) m_socket->SetTempFileFolder(folder, true);
    status = GetFileToTemp(branch, filePath, eol, version, reply);
    if (m_socket) m_socket->SetTempFilePrefix(CZQString());
    ServerDisconnect(false);
    if (status != CMOXCommsStatus::kOK || !reply) return status;
    const bool link = reply->m_fileType == kMOXFileTypeSymlink;
    const bool wasWritable = !link && MOXPathUtils::Exists(localPath) && !zq_issymlink(localPath) &&
                             !CZQFile::IsFileReadOnlyStat(localPath);
    CZQString errorText;
    int error = 0;
    if (!CMOXTransferEngine::PlaceFile(reply->GetLocalFilename(), localPath, link, folder, errorText, error)) {
        m_lastError = errorText;
        return kCmdStatusErrorCopyingFiles;
    }
    if (!link) {
        reply->ClearLocalFilename();
        if (fileDate == kFileDateCheckIn) zq_stat_setmodifiedtime(localPath, reply->m_checkedIn);
        if (fileDate == kFileDateModified) zq_stat_setmodifiedtime(localPath, reply->m_modified);
        // Placed files are read-only; a working file that was writable stays so.
        if (wasWritable) CZQFile::SetFileReadWrite(localPath);
    }
    return CMOXCommsStatus::kOK;
}

uint8_t CMOXComms::GetFile(const CZQString& branch, const CZQString& filePath, eEOLFormat eol,
                           const CZQString& localPath, FileDate fileDate, CMOXRequestGetFileResp*& reply) {
    return GetFile(branch, filePath, eol, CZQString(), localPath, fileDate, reply, nullptr);
}

uint8_t CMOXComms::GetFile(CMOXRequestGetFile& request, CZQRequestResponse*& reply) {
    reply = nullptr;
    uint8_t status = ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    status = ProcessRequestWithResponse(&request, reply, true);
    ServerDisconnect(false);
    return status;
}

uint8_t CMOXComms::UncheckoutFiles(const std::vector<CZQString>& items, const CMOXUncheckoutOptions& options,
                                   const CMOXTransferContext& context) {
    return RunEngine(*this, context, [&](CMOXTransferEngine& engine) { return engine.Uncheckout(items, options); });
}

uint8_t CMOXComms::AddFiles(const std::vector<CMOXAddEntry>& entries, const CMOXAddOptions& options,
                            const CMOXTransferContext& context) {
    return RunEngine(*this, context, [&](CMOXTransferEngine& engine) {
        engine.SetAddOptions(options);
        return engine.Add(entries);
    });
}

uint8_t CMOXComms::CheckoutFile(CMOXRequestCheckoutFile& request, CZQRequestResponse*& reply) {
    reply = nullptr;
    uint8_t status = ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    status = ProcessRequestWithResponse(&request, reply, true);
    ServerDisconnect(false);
    return status;
}

CMOXResult CMOXComms::CheckoutRecorded(std::vector<CMOXRecordedCheckout>& files) {
    // A refused member carries this flag.
    constexpr uint32_t kRefusedFlag = 0x80000000u;
    if (files.empty()) return CMOXResult();
    CMOXRequestBundledRequests bundle;
    for (const CMOXRecordedCheckout& file : files) {
        auto* request = new CMOXRequestCheckoutFile();
        request->m_filePath = file.filePath;
        request->m_branch = file.branch;
        request->m_version = file.version;
        request->m_eolFormat = static_cast<uint8_t>(file.eolFormat);
        request->m_localVersion = file.version;
        bundle.AddRequest(request);
    }
    CMOXRequestBundledRequestsResp* raw = nullptr;
    const uint8_t status = ProcessBundledRequestWithResponse(&bundle, raw);
    std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
    const CMOXResult result = ResultOf(status);
    if (status != CMOXCommsStatus::kOK || !reply) return result;
    for (uint32_t i = 1; i <= reply->GetResponseCount() && i <= files.size(); ++i) {
        const CZQRequestResponse* member = reply->GetResponseAt(i);
        if (!member) continue;
        CMOXRecordedCheckout& file = files[i - 1];
        file.answered = true;
        file.status = member->GetCommandStatus();
        file.refused = member->HasRequestFlags(kRefusedFlag);
        file.errorText = member->GetErrorTextRef();
        if (const auto* got = dynamic_cast<const CMOXRequestCheckoutFileResp*>(member))
            file.checkedOutVersion = got->m_fileText;
    }
    return result;
}

uint8_t CMOXComms::CheckoutFile(const CZQString& branch, const CZQString& filePath, eEOLFormat eol,
                                const CZQString& version, const CZQString& localPath, FileDate fileDate,
                                bool exclusive, const CZQString& localVersion, bool keepLocal,
                                const CZQString& comment, CMOXRequestCheckoutFileResp*& reply,
                                uint8_t checkoutType, const CZQString* mergeBranch, const CZQString* mergeVersion) {
    reply = nullptr;
    uint8_t status = ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    CMOXRequestCheckoutFile request;
    request.m_comment = comment;
    request.m_branch = branch;
    request.m_version = version;
    request.m_eolFormat = static_cast<uint8_t>(eol);
    request.m_exclusive = exclusive ? 1 : 0;
    request.m_filePath = filePath;
    request.m_localVersion = localVersion;
    request.m_checkoutType = checkoutType;
    if (mergeBranch) request.m_sourceBranch = *mergeBranch;
    if (mergeVersion) request.m_sourceVersion = *mergeVersion;
    const CZQString folder = MOXPathUtils::FolderOf(localPath);
    CZQRequestResponse* received = nullptr;
    status = ServerConnect(false);
    if (m_socket) m_socket->SetTempFilePrefix(folder);
    if (status == CMOXCommsStatus::kOK) status = ProcessRequestWithResponse(&request, received, true);
    if (m_socket) m_socket->SetTempFilePrefix(CZQString());
    ServerDisconnect(false);
    reply = dynamic_cast<CMOXRequestCheckoutFileResp*>(received);
    if (!reply || status != CMOXCommsStatus::kOK) {
        // A refusal hands back no reply; no reply object is a failure.
        delete received;
        reply = nullptr;
        if (status == CMOXCommsStatus::kOK) status = JudgeReply(request, nullptr);
    } else {
        CZQString errorText;
        if (!CMOXTransferEngine::PlaceCheckedOutFile(*reply, localPath, keepLocal, fileDate, folder, errorText)) {
            m_lastError = errorText;
            status = kCmdStatusErrorCopyingFiles;
        }
    }
    ServerDisconnect(false);
    return status;
}
