#include "comms/CMOXShelfTransfer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/MOXChannelExchange.h"
#include "comms/MOXPathUtils.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXShelf.h"
#include "records/MOXCmdStatus.h"

namespace {

using MOXPathUtils::Exists;
using MOXPathUtils::Std;
using MOXPathUtils::TrimSlashes;

bool IsReadableDirectory(const CZQString& path) {
    struct stat st;
    const std::string p = Std(path);
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(p.c_str(), R_OK | X_OK) == 0;
}

CMOXRequestBundledRequests* NewBundle() {
    auto* bundle = new CMOXRequestBundledRequests();
    bundle->SetBundleFlag(false);
    return bundle;
}

}  // namespace

CMOXShelfTransfer::CMOXShelfTransfer(CMOXTransferChannel& channel, CMOXTransferContext context)
    : m_channel(channel), m_context(std::move(context)) {}

CMOXShelfTransfer::~CMOXShelfTransfer() { delete m_returnedCache; }

void CMOXShelfTransfer::Error(const char* text) const {
    if (!m_context.notify) return;
    CMOXTransferEvent event;
    event.kind = CMOXTransferEvent::kError;
    event.text = text;
    m_context.notify(event);
}

bool CMOXShelfTransfer::Unshelve(const CMOXUnshelveOptions& options) {
    m_options = options;
    m_exchangeFailed = false;
    m_placeRefused = false;
    m_itemMatched.assign(m_options.items.size(), false);
    if (m_options.mainline.IsEmpty()) {
        Error("You must specify a mainline or shelf file path.");
        return false;
    }
    // 1. The shelf.
    CMOXRequestGetShelfList ask;
    CMOXComms::PrepareGetShelfList(ask, m_options.mainline, CZQString(), false, m_options.shelfName.IsEmpty());
    ask.m_shelfName = m_options.shelfName;
    ask.m_ownerName = m_options.owner;
    MOXStampForSession(ask, m_channel.SessionId());
    std::unique_ptr<CZQRequestResponse> reply;
    uint8_t status = kCmdStatusOK;
    CZQString errorText;
    const bool sent = m_channel.Exchange(ask, reply, status, errorText, false);
    auto* answer = dynamic_cast<CMOXRequestGetShelfListResp*>(reply.get());
    const CMOXShelfList* shelves = answer ? answer->m_shelves.Get() : nullptr;
    if (!sent || !shelves) {
        if (!sent && m_context.notify) {
            CMOXTransferEvent event;
            event.kind = CMOXTransferEvent::kServerError;
            event.status = status;  // the text stays the command's own
            m_context.notify(event);
        }
        Error("Unable to retrieve shelf.");
        return false;
    }
    const CMOXShelf* shelf = nullptr;
    if (!m_options.shelfName.IsEmpty()) {
        shelf = shelves->FetchMOXShelfByName(m_options.shelfName);
        if (!shelf) {
            Error("Unable to retrieve shelf.");
            return false;
        }
    } else if (shelves->GetCount() == 1) {
        shelf = shelves->FetchMOXShelfAt(1);
    }
    if (!shelf) {
        Error("You must specify a shelf name to unshelve files.");
        return false;
    }
    m_shelfId = shelf->GetDBRecordID();
    // 2. One request per shelved file (or per file the items name).
    CMOXRequestBundledRequests* bundle = nullptr;
    for (uint32_t i = 1; i <= shelf->m_files.GetCount(); ++i) {
        const CMOXShelfFile* file = shelf->m_files.FetchMOXShelfFileAt(i);
        if (!file) continue;
        if (!m_options.items.empty()) {
            const CZQString full = file->GetFullFilePath();
            bool wanted = false;
            for (size_t k = 0; k < m_options.items.size(); ++k) {
                if (m_options.items[k].Compare(full, true) != 0) continue;
                wanted = true;
                m_itemMatched[k] = true;
            }
            if (!wanted) continue;
        }
        auto* request = new CMOXRequestUnshelveFile();
        request->m_mainline = m_options.branch;
        request->m_shelfId = m_shelfId;
        request->m_eolFormat = m_options.eolFormat;
        request->m_shelfFile.Adopt(file->Clone());
        MOXStampForSession(*request, m_channel.SessionId());
        if (!bundle) bundle = NewBundle();
        bundle->AddRequest(request);
        if (bundle->GetRequestCount() >= kBundleMaxMembers) SendBundle(bundle);
    }
    if (bundle) SendBundle(bundle);
    // 3. The end of the run.
    CMOXRequestDoneWithMultipleTransactions done;
    MOXStampForSession(done, m_channel.SessionId());
    std::unique_ptr<CZQRequestResponse> ignored;
    m_channel.Exchange(done, ignored, status, errorText, false);
    return !m_exchangeFailed && !m_placeRefused;
}

bool CMOXShelfTransfer::ItemMatched(const CZQString& item) const {
    for (size_t k = 0; k < m_options.items.size() && k < m_itemMatched.size(); ++k)
        if (m_itemMatched[k] && m_options.items[k].Compare(item, true) == 0) return true;
    return false;
}

bool CMOXShelfTransfer::SendBundle(CMOXRequestBundledRequests*& bundleRef) {
    std::unique_ptr<CMOXRequestBundledRequests> bundle(bundleRef);
    bundleRef = nullptr;
    if (!bundle || bundle->GetRequestCount() == 0) return true;
    std::unique_ptr<CZQRequestResponse> reply;
    uint8_t status = kCmdStatusOK;
    CZQString errorText;
    if (!m_channel.Exchange(*bundle, reply, status, errorText, true)) {
        if (m_context.notify) {
            CMOXTransferEvent event;
            event.kind = CMOXTransferEvent::kServerError;
            event.status = status;
            event.text = errorText;
            m_context.notify(event);
        }
        m_exchangeFailed = true;
        return false;
    }
    auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    if (!answer) return true;
    std::unique_ptr<CMOXRequestBundledRequests> deletions;
    CMOXRequestDeleteShelvedFile* lastDeletion = nullptr;
    for (uint32_t i = 1; i <= bundle->GetRequestCount(); ++i) {
        auto* request = dynamic_cast<CMOXRequestUnshelveFile*>(bundle->GetRequestAt(i));
        auto* got = dynamic_cast<CMOXRequestUnshelveFileResp*>(answer->GetResponseAt(i));
        if (!request || !got || got->GetCommandStatus() != kCmdStatusOK ||
            got->HasRequestFlags(CZQReqBuffer::kFlagFailure))
            continue;
        if (!request->m_shelfFile.Get() || !PlaceOne(*request, *got) || !m_options.removeFromShelf) continue;
        auto* removal = new CMOXRequestDeleteShelvedFile();
        removal->m_shelfId = m_shelfId;
        removal->m_shelfFile.Adopt(request->m_shelfFile.Get()->Clone());
        MOXStampForSession(*removal, m_channel.SessionId());
        if (!deletions) deletions.reset(NewBundle());
        deletions->AddRequest(removal);
        lastDeletion = removal;
    }
    if (deletions) {
        if (m_options.deleteEmptyShelf && lastDeletion) lastDeletion->m_deleteEmptyShelf = 1;
        // The reply is read (so that the next exchange gets its own) but not
        // reported.
        std::unique_ptr<CZQRequestResponse> ignored;
        m_channel.Exchange(*deletions, ignored, status, errorText, true);
    }
    return true;
}

CZQString CMOXShelfTransfer::TargetFolder(const CZQString& chosen, const CZQString* mapped,
                                          const CZQString& replyFolder) {
    auto plain = [](CZQString folder) {
        folder.ReplaceChar('\\', '/');
        return TrimSlashes(folder);
    };
    if (!chosen.IsEmpty()) return plain(chosen);
    if (!mapped) return plain(replyFolder);
    const CZQString folder = plain(*mapped);
    return folder.IsEmpty() || folder.Compare(plain(replyFolder), true) != 0 ? CZQString() : folder;
}

bool CMOXShelfTransfer::TargetPath(const CZQString& folder, const CMOXShelfFile& file, CZQString& target) {
    return !folder.IsEmpty() && ZQIsSafeRelativeName(file.m_fileName, false) &&
           CMOXLocalFiles::JoinInsideWithoutLinks(folder, file.m_fileName, target, true);
}

uint8_t CMOXShelfTransfer::PlaceUnshelved(const CMOXShelfFile& file, CMOXUnshelveReply& got,
                                          const CZQString& folder, const CZQString& target, bool record,
                                          CMOXCachedClientHiddenFile*& cache) {
    CMOXReturnedFile placed;
    placed.temp = got.received;
    placed.localPath = target;
    placed.fileType = file.m_fileType;
    placed.record = false;
    CVRDateTime recorded;
    recorded.UnsetDateTime();
    if (record) {
        CMOXClientHiddenFile metadata(folder);
        placed.record = metadata.DoesHiddenFileExist();
        if (placed.record) metadata.GetMOXFileInfo(file.m_fileName, placed.crc, &recorded);
        placed.recordedTime = &recorded;
        placed.version = file.m_version;
        placed.firstId = got.firstFileId;
        placed.secondId = got.secondFileId;
    }
    if (placed.temp.IsEmpty()) return kCmdStatusErrorCopyingFiles;
    CZQString placeError;
    if (CMOXTransferEngine::PlaceReturnedFile(placed, cache, placeError) != 0) return kCmdStatusErrorCopyingFiles;
    // A link is made from the received file's text: that file stays the
    // reply's, which removes it.
    got.placed = placed.fileType != kMOXFileTypeSymlink;
    return kCmdStatusOK;
}

bool CMOXShelfTransfer::PlaceOne(CMOXRequestUnshelveFile& request, CMOXRequestUnshelveFileResp& got) {
    const CMOXShelfFile* file = request.m_shelfFile.Get();
    // 1. Where the file goes: only a plain name inside that folder.
    CZQString mapped;
    const bool hasMapping = m_options.mappedFolder && m_options.mappedFolder(*file, mapped);
    const CZQString directory =
        TargetFolder(m_options.directory, m_options.mappedFolder ? &mapped : nullptr, got.m_localDirectory);
    if (m_options.mappedFolder && m_options.directory.IsEmpty() && directory.IsEmpty()) {
        if (!hasMapping) Error("You must have a working directory set for the file's repository.");
        else Error("Refused a working directory outside the working directory of the file's repository.");
        m_placeRefused = true;
        return false;
    }
    CZQString target;
    if (!TargetPath(directory, *file, target)) return false;
    // 2. A modified or writable local copy is replaced only when the answer is yes.
    if (IsReadableDirectory(directory)) {
        if (!m_localFiles.Cache() || !m_localFiles.Cache()->IsForWorkingDir(directory)) m_localFiles.SwitchCache(directory);
        CZQString localVersion;
        const int32_t state =
            m_localFiles.GetFileDifferences(m_options.comparisonMethod, target, CZQString(), localVersion);
        const bool exists = Exists(target);
        bool replace = true;
        if (exists && (state == kLocalModifiedByTime || state == kLocalModifiedByCRC))
            replace = m_context.ask && m_context.ask(CMOXTransferAsk::kReplaceModified, target);
        else if (exists && !zq_issymlink(target) && !CZQFile::IsFileReadOnlyStat(target))
            replace = m_context.ask && m_context.ask(CMOXTransferAsk::kReplaceWritable, target);
        if (!replace) {
            // The local file stays and so does the shelved one.
            if (m_context.notify) {
                CMOXTransferEvent event;
                event.kind = CMOXTransferEvent::kFile;
                event.outcome = CMOXTransferEvent::kSkipped;
                event.path = target;
                m_context.notify(event);
            }
            return false;
        }
    } else if (!zq_mkdir(directory, true)) {
        return false;
    }
    // 3. Placed through the transfer engine. Into a working directory the
    // metadata keeps the recorded state, so the file shows as modified
    // against its base version.
    const bool plain =
        file->m_baseFileID == 0xFFFFFFFFu || file->m_version.IsEmpty() || !m_options.directory.IsEmpty();
    CMOXUnshelveReply values = MOXUnshelveReplyOf(got);
    const uint8_t placed =
        PlaceUnshelved(*file, values, directory, target, !plain && !m_options.branchGiven, m_returnedCache);
    if (values.placed) got.ClearLocalFilename();
    if (placed != 0) return false;
    if (!plain && !m_options.branchGiven && m_localFiles.Cache() && m_localFiles.Cache()->IsForWorkingDir(directory))
        m_localFiles.DropCache();
    return true;
}
