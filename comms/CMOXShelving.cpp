/*
 * Turns files into stamped requests, gathers them in an open bundle, sends it when it is full or
 * flushed, and walks the replies in step with the requests. Queue and ShelveAlone both pass
 * through Prepare, and the replies to either end in HandleReply, which sets the run status and
 * tells the front end. A file already in the shelf goes to AskToReplace, whose copies collect in a
 * second bundle that the next Queue may take over and that SendBundle or Finish may send. Flush
 * has to come before Finish, because the replies to a flush can add copies to that second bundle.
 */
#include "comms/CMOXShelving.h"

#include <cstring>
#include <string>
#include <utility>

#include "comms/CMOXComms.h"
#include "comms/MOXChannelExchange.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

std::unique_ptr<CMOXRequestBundledRequests> NewBundle() {
    auto bundle = std::make_unique<CMOXRequestBundledRequests>();
    bundle->SetBundleFlag(false);
    return bundle;
}

// A reply's status; a flagged failure without a status of its own is the
// general error.
uint8_t ReplyStatus(const CZQRequestResponse& reply) {
    const uint8_t status = reply.GetCommandStatus();
    return reply.HasRequestFlags(CZQReqBuffer::kFlagFailure) ? MOXFailureStatus(status) : status;
}

// The errno of contents that came with the reply and could not be written
// here; 0 when none.
int LocalWriteError(const CZQRequestResponse& reply) {
    // The cast gives null for a reply that is not a file transfer response, and that counts as no
    // write error.
    const auto* transfer = dynamic_cast<const CZQRequestFileTransferResponse*>(&reply);
    return transfer ? transfer->GetLocalWriteError() : 0;
}

// What a version asked back that could not replace the local file says.
CZQString NotPutBack(const CMOXRequestShelveFile& request, const std::string& reason) {
    std::string text = std::string("The file was shelved, but its ") + (request.m_getOriginal ? "original" : "latest") +
                       " version could not replace the local file, which is as it was";
    // Closing periods and spaces are cut so that the sentence ends in one period: "disk full. "
    // becomes ": disk full.", and an empty reason adds nothing after "as it was".
    std::string why = reason;
    while (!why.empty() && (why.back() == '.' || why.back() == ' ')) why.pop_back();
    if (!why.empty()) text += ": " + why;
    return CZQString::fromUTF8((text + ".").c_str());
}

}  // namespace

CMOXShelving::CMOXShelving(CMOXTransferChannel& channel, CMOXShelvingOptions options,
                           CMOXShelvingContext context)
    : m_channel(channel), m_options(std::move(options)), m_context(std::move(context)) {}

// HandleReply lends this pointer by reference to HandleShelveFileResp, and what it holds at the
// end belongs to this object. It is still null when no version was placed.
CMOXShelving::~CMOXShelving() { delete m_cache; }

// Copies waiting in the replace bundle are not counted until Queue makes that bundle the open one.
uint32_t CMOXShelving::PendingCount() const { return m_bundle ? m_bundle->GetRequestCount() : 0; }

CZQString CMOXShelving::ShelvedPath(const CMOXRequestShelveFile& request) {
    // Repository "Main/src", relative path "ui" and name "a.cpp" give "Main/src/ui/a.cpp". With an
    // empty relative path the result is "Main/src/a.cpp", without a doubled slash.
    CZQString path = request.m_repositoryPath;
    if (!request.m_relativePath.IsEmpty()) {
        path.Append("/");
        path.Append(request.m_relativePath);
    }
    path.Append("/");
    path.Append(request.m_shelfFileName);
    return path;
}

void CMOXShelving::Notify(CMOXShelvingEvent::Kind kind, const CMOXRequestShelveFile* request, uint8_t status,
                          const CZQString& text, bool shelved, std::vector<CZQString> unanswered,
                          bool notSent) const {
    if (!m_context.notify) return;
    CMOXShelvingEvent event;
    event.kind = kind;
    // The pointer is only lent for the call: the request goes away with its bundle, or when Queue
    // returns after a refusal, so a callback that needs it later has to copy the values.
    event.request = request;
    event.shelved = shelved;
    event.notSent = notSent;
    event.unanswered = std::move(unanswered);
    if (request) {
        event.path = ShelvedPath(*request);
        event.localFile = request->GetLocalFilename();
    }
    event.status = status;
    event.text = text;
    m_context.notify(event);
}

bool CMOXShelving::Prepare(CMOXRequestShelveFile& request) {
    request.m_shelfId = m_options.shelfId;
    // Assigned in either case, so a name the caller left in the request is cleared when the id
    // alone is sent.
    request.m_shelfName =
        m_options.shelfId == 0xFFFFFFFFu || m_options.nameWithId ? m_options.shelfName : CZQString();
    request.m_branch = m_options.branch;
    request.m_eolFormat = m_options.eolFormat;
    request.m_getOriginal = m_options.getOriginal ? 1 : 0;
    request.m_getLatest = m_options.getLatest ? 1 : 0;
    // Only ever set here, never cleared: AskToReplace marks its copy before it calls Prepare, and
    // that mark has to survive even when the option is off.
    if (m_options.replaceExisting) request.m_replace = 1;
    request.SetFileName(request.m_shelfFileName);
    if (request.m_fileType == kMOXFileTypeMacBinary) request.SetResourceForkFile(true);
    MOXStampForSession(request, m_channel.SessionId());
    if (request.ValidateRequest()) return true;
    // Sent without its contents the file would be shelved empty.
    m_status = kCmdStatusGeneralError;
    Notify(CMOXShelvingEvent::kRefused, &request, m_status, request.UnreadableLocalFileText(), false, {}, true);
    return false;
}

namespace {

// Fills in only what belongs to the file; the shelf, branch and choices of the run are added by
// Prepare.
std::unique_ptr<CMOXRequestShelveFile> RequestFor(const CMOXShelvingFile& file) {
    auto request = std::make_unique<CMOXRequestShelveFile>();
    request->m_repositoryPath = file.repositoryPath;
    // Only the repository path is converted ("Main\src" becomes "Main/src"); the relative path and
    // file name are taken as given.
    request->m_repositoryPath.ReplaceChar('\\', '/');
    request->m_relativePath = file.relativePath;
    request->m_shelfFileName = file.fileName;
    request->m_versionText = file.version;
    request->m_fileType = file.fileType;
    request->SetLocalFilename(file.localFile);
    return request;
}

}  // namespace

uint8_t CMOXShelving::Queue(const CMOXShelvingFile& file) { return Queue(RequestFor(file)); }

uint8_t CMOXShelving::ShelveAlone(const CMOXShelvingFile& file) { return ShelveAlone(RequestFor(file)); }

uint8_t CMOXShelving::Queue(std::unique_ptr<CMOXRequestShelveFile> request) {
    // A refused file leaves the open bundle as it was, so the files queued before it still go out.
    if (!request || !Prepare(*request)) return m_status;
    if (!m_bundle) {
        // The move leaves m_replacements null, so a later yes starts a fresh replace bundle. The
        // copies taken over count as members: with 3 of them, 28 new requests fill the bundle to
        // 31.
        m_bundle = m_replacements ? std::move(m_replacements) : NewBundle();
        m_bytes = 0;
    }
    // The size has to be read before release() below empties the pointer.
    m_bytes += request->GetFileSize();
    m_bundle->AddRequest(request.release());
    // Both limits are tested after the file is added, so the last file may carry the bundle past
    // the byte limit: 5,900,000 plus 200,000 bytes goes out at once as 6,100,000, while exactly
    // 6,000,000 stays open.
    if (m_bundle->GetRequestCount() >= kBundleMaxMembers || m_bytes > kBundleMaxBytes) return Flush();
    // Nothing was sent for this file yet, so this is still the status left by an earlier reply,
    // send or refusal.
    return m_status;
}

uint8_t CMOXShelving::ShelveAlone(std::unique_ptr<CMOXRequestShelveFile> request) {
    if (!request || !Prepare(*request)) return m_status;
    std::unique_ptr<CZQRequestResponse> reply;
    uint8_t status = kCmdStatusOK;
    CZQString errorText;
    const bool sent = m_channel.Exchange(*request, reply, status, errorText, false);
    if (!reply) {
        m_status = sent ? static_cast<uint8_t>(kCmdStatusGeneralError) : status;
        // A cancel is the user's own choice and is passed back as the status without an event.
        if (m_status != kCmdStatusCancelled)
            Notify(CMOXShelvingEvent::kExchangeFailed, nullptr, m_status, errorText, false, {ShelvedPath(*request)});
        return m_status;
    }
    // If the user agrees to replace a shelved copy, the new request only waits in the replace
    // bundle, so a caller that shelves one file still has to call Finish.
    HandleReply(*request, reply.get());
    return m_status;
}

uint8_t CMOXShelving::Flush() {
    m_bytes = 0;
    if (!m_bundle || m_bundle->GetRequestCount() == 0) {
        m_bundle.reset();
        return m_status;
    }
    return SendBundle(std::move(m_bundle));
}

bool CMOXShelving::ReplacementsWait() const { return m_replacements && m_replacements->GetRequestCount() > 0; }

uint8_t CMOXShelving::Finish() {
    if (!m_replacements || m_replacements->GetRequestCount() == 0) return m_status;
    // These requests carry the replace flag, so their replies cannot lead to another question or
    // another replace bundle.
    return SendBundle(std::move(m_replacements));
}

uint8_t CMOXShelving::SendBundle(std::unique_ptr<CMOXRequestBundledRequests> bundle) {
    std::unique_ptr<CZQRequestResponse> reply;
    uint8_t status = kCmdStatusOK;
    CZQString errorText;
    const bool sent = m_channel.Exchange(*bundle, reply, status, errorText, true);
    if (!sent && status == kCmdStatusCancelled) {
        m_status = kCmdStatusCancelled;
        return m_status;
    }
    // The cast also gives null when no reply came at all, so the test below covers a missing reply
    // and one of another type.
    auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    // The shelved paths of the members from the index given on.
    auto pathsFrom = [&](uint32_t first) {
        std::vector<CZQString> paths;
        // Bundle positions start at 1 and include the count itself.
        for (uint32_t k = first; k <= bundle->GetRequestCount(); ++k)
            if (auto* request = dynamic_cast<CMOXRequestShelveFile*>(bundle->GetRequestAt(k)))
                paths.push_back(ShelvedPath(*request));
        return paths;
    };
    if (!answer || !answer->GetResponseAt(1)) {
        // Nothing came back for the members: none counts as shelved.
        m_status = sent ? static_cast<uint8_t>(kCmdStatusGeneralError) : MOXFailureStatus(status);
        if (errorText.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(m_status, errorText);
        Notify(CMOXShelvingEvent::kExchangeFailed, nullptr, m_status, errorText, false, pathsFrom(1));
        return m_status;
    }
    uint32_t k = 1;
    // Reply k answers request k. The walk ends at the first position without a reply, and k then
    // names the first unanswered member.
    for (; CZQRequestResponse* member = answer->GetResponseAt(k); ++k) {
        auto* request = dynamic_cast<CMOXRequestShelveFile*>(bundle->GetRequestAt(k));
        if (!request) break;
        // After a cancel the remaining replies are not examined, and their files are not named as
        // unanswered either.
        if (!HandleReply(*request, member)) return m_status;
    }
    // A reply that leaves members unanswered: those files are named, with
    // the lost connection where it broke off between two of them.
    if (k <= bundle->GetRequestCount() && !Cancelled()) {
        const bool lost = status != kCmdStatusOK && !errorText.IsEmpty();
        const uint8_t told = lost ? status : static_cast<uint8_t>(kCmdStatusGeneralError);
        Notify(CMOXShelvingEvent::kExchangeFailed, nullptr, told,
               lost ? errorText : CZQString("The server's answer left out some of the files sent."), false,
               pathsFrom(k));
    }
    // The nested call goes one level deep at most: the move has emptied m_replacements, and the
    // copies carry the replace flag, so none of them is asked about again.
    if (m_options.replacementsAfterTheirBundle && ReplacementsWait() && !Cancelled())
        return SendBundle(std::move(m_replacements));
    return m_status;
}

bool CMOXShelving::HandleReply(CMOXRequestShelveFile& request, CZQRequestResponse* reply) {
    uint8_t result = ReplyStatus(*reply);
    // The version asked back comes only with a file the server took: when
    // its contents could not be written here, the file is shelved all the same.
    const int writeError = LocalWriteError(*reply);
    if (result == kCmdStatusOK || writeError) {
        // The original or latest version asked for replaces the local file.
        std::string notPlaced;
        if (writeError) {
            notPlaced = std::string("it could not be written here (") + std::strerror(writeError) + ")";
        } else if (auto* shelved = dynamic_cast<CMOXRequestShelveFileResp*>(reply)) {
            CZQString why;
            // The result now tells whether the returned version was placed, no longer only what
            // the server answered, so a file that is in the shelf can still end with a failure
            // status.
            result = CMOXComms::HandleShelveFileResp(request, *shelved, m_options.makeWritable, m_cache, &why);
            notPlaced = why.GetSafeStringPtr();
        }
        // The server took the file even when placing the returned version
        // failed: the shelf changed either way.
        m_shelfChanged = true;
        if (result == kCmdStatusOK) {
            Notify(CMOXShelvingEvent::kShelved, &request, result, CZQString());
        } else {
            Notify(CMOXShelvingEvent::kRefused, &request, result, NotPutBack(request, notPlaced), true);
        }
    } else if (Cancelled()) {
        // The reply was a failure, but the run was interrupted, so the shelf is counted as changed
        // and no refusal is told.
        m_shelfChanged = true;
    } else if (result == kCmdStatusFileAlreadyExists && !request.m_replace) {
        // The answer replaces the "already exists" status: a no or an accepted copy counts as
        // success, and a cancel ends the walk over the replies.
        result = AskToReplace(request);
    } else if (result != kCmdStatusCancelled) {
        Notify(CMOXShelvingEvent::kRefused, &request, result, reply->GetErrorTextRef());
    }
    m_status = result;
    return result != kCmdStatusCancelled && !Cancelled();
}

uint8_t CMOXShelving::AskToReplace(const CMOXRequestShelveFile& request) {
    // Without an ask callback or a remembered answer this stands, and the shelved file is left
    // alone.
    CMOXTransferAnswer answer = CMOXTransferAnswer::kNo;
    if (m_answerRemembered) {
        answer = m_remembered;
    } else if (m_context.ask) {
        answer = m_context.ask(ShelvedPath(request));
        if (answer == CMOXTransferAnswer::kYesToAll || answer == CMOXTransferAnswer::kNoToAll) {
            m_remembered = answer;
            m_answerRemembered = true;
            // This reaches only requests prepared from now on. Members of the bundle already sent
            // went without the flag and still come through here, where the remembered answer
            // settles them.
            if (answer == CMOXTransferAnswer::kYesToAll && m_options.yesToAllReplacesLater)
                m_options.replaceExisting = true;
        }
    }
    if (answer == CMOXTransferAnswer::kCancel) return kCmdStatusCancelled;
    if (answer == CMOXTransferAnswer::kNo || answer == CMOXTransferAnswer::kNoToAll) {
        Notify(CMOXShelvingEvent::kNotReplaced, &request, kCmdStatusFileAlreadyExists, CZQString());
        return kCmdStatusOK;
    }
    // The original still belongs to the bundle whose replies are being walked, so a copy is queued
    // instead of the request itself.
    std::unique_ptr<CMOXRequestShelveFile> again(request.CloneFields());
    again->m_replace = 1;
    // The copy is validated afresh, so a local file that has become unreadable since the first
    // send is told as refused and nothing waits for it.
    if (!Prepare(*again)) return m_status;
    if (!m_replacements) m_replacements = NewBundle();
    m_replacements->AddRequest(again.release());
    Notify(CMOXShelvingEvent::kReplacing, &request, kCmdStatusFileAlreadyExists, CZQString());
    return kCmdStatusOK;
}
