/*
 * Fetches a file version or a shelved file into a temporary file and passes that file to the
 * caller. A reply owns its temporary file and removes it when destroyed, so each success path
 * copies the path first and then clears the name in the reply. The connection functions hand over
 * a bare path or a CZQFile, while the channel function hands over a CMOXFetchedFile that keeps an
 * owner for the file until Release is called.
 */
#include "comms/MOXFileVersionToTemp.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "comms/MOXChannelExchange.h"
#include "comms/MOXTemporaryFileOwner.h"
#include "foundation/files/CZQFile.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestShelf.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "records/CMOXShelf.h"
#include "records/MOXCmdStatus.h"

uint8_t MOXGetFileVersionToTempFile(CMOXComms& comms, uint32_t branchId, const CZQString& filePath,
                                    eEOLFormat eol, const CZQString& version, CZQFile*& file) {
    // Cleared first, so the caller gets null on every failure; on success it gets a new CZQFile
    // that it must delete.
    file = nullptr;
    CMOXRequestGetFileResp* raw = nullptr;
    const uint8_t status = comms.GetFileToTemp(branchId, filePath, eol, version, raw);
    std::unique_ptr<CMOXRequestGetFileResp> reply(raw);
    if (status != kCmdStatusOK) return status;
    if (!reply || reply->GetLocalFilename().IsEmpty()) return kCmdStatusGeneralError;
    // A copy, because the name in the reply is emptied before the path is used.
    const CZQString path = reply->GetLocalFilename();
    // The reply would remove its temporary file with it: it is the caller's now.
    reply->ClearLocalFilename();
    reply.reset();
    file = new CZQFile(path);
    return kCmdStatusOK;
}

namespace {

// Shared ending of the connection fetches. It takes ownership of raw whatever the status, so a
// reply that came with a failure is freed, together with its temporary file unless the name was
// cleared.
CMOXResult TakeFetched(CMOXComms& comms, uint8_t status, CMOXRequestGetFileResp* raw,
                       const CZQString& version, MOXFetchedVersion& fetched, bool orMissing = false) {
    std::unique_ptr<CMOXRequestGetFileResp> reply(raw);
    fetched.replied = reply != nullptr;
    // With orMissing, an invalid version status still fills fetched from the reply, yet the
    // failure is returned. The caller may therefore hold a failed result and a temporary file that
    // is now its own.
    if (orMissing && status == kCmdStatusInvalidFileVersion && reply) {
        fetched.fileType = reply->m_fileType;
        if (!reply->GetLocalFilename().IsEmpty()) {
            fetched.path = reply->GetLocalFilename();
            fetched.version = reply->m_fileText.IsEmpty() ? version : reply->m_fileText;
            reply->ClearLocalFilename();
        }
        return comms.ResultOf(status);
    }
    if (status != kCmdStatusOK) return comms.ResultOf(status);
    if (!reply || reply->GetLocalFilename().IsEmpty()) return CMOXResult::Of(kCmdStatusGeneralError);
    fetched.path = reply->GetLocalFilename();
    // The version the reply names wins over the one asked for: asked for "5" and told "7", fetched
    // says "7"; if the reply names none, it says "5".
    fetched.version = reply->m_fileText.IsEmpty() ? version : reply->m_fileText;
    fetched.fileType = reply->m_fileType;
    // The reply would remove its temporary file with it: it is the caller's now.
    reply->ClearLocalFilename();
    return CMOXResult();
}

}  // namespace

CMOXResult MOXFetchFileVersion(CMOXComms& comms, uint32_t branchId, const CZQString& filePath, eEOLFormat eol,
                               const CZQString& version, MOXFetchedVersion& fetched) {
    fetched = MOXFetchedVersion();
    CMOXRequestGetFileResp* raw = nullptr;
    const uint8_t status = comms.GetFileToTemp(branchId, filePath, eol, version, raw);
    return TakeFetched(comms, status, raw, version, fetched);
}

CMOXResult MOXFetchFileVersion(CMOXComms& comms, const CZQString& branch, const CZQString& filePath,
                               eEOLFormat eol, const CZQString& version, MOXFetchedVersion& fetched) {
    fetched = MOXFetchedVersion();
    CMOXRequestGetFileResp* raw = nullptr;
    const uint8_t status = comms.GetFileToTemp(branch, filePath, eol, version, raw);
    return TakeFetched(comms, status, raw, version, fetched);
}

CMOXResult MOXFetchFileVersionOrMissing(CMOXComms& comms, const CZQString& branch, const CZQString& filePath,
                                        eEOLFormat eol, const CZQString& version, MOXFetchedVersion& fetched) {
    fetched = MOXFetchedVersion();
    CMOXRequestGetFileResp* raw = nullptr;
    const uint8_t status = comms.GetFileToTemp(branch, filePath, eol, version, raw);
    // The final true lets a file that comes with an invalid version status through to the caller.
    return TakeFetched(comms, status, raw, version, fetched, true);
}

CMOXResult MOXFetchShelvedFile(CMOXComms& comms, const CZQString& mainline, uint32_t shelfId, eEOLFormat eol,
                               const CMOXShelfFile& file, MOXFetchedVersion& fetched) {
    fetched = MOXFetchedVersion();
    CMOXRequestUnshelveFile request;
    request.m_mainline = mainline;
    request.m_shelfId = shelfId;
    request.m_eolFormat = static_cast<uint8_t>(eol);
    // The request gets its own clone, so the caller's file is left untouched.
    request.m_shelfFile.Adopt(file.Clone());
    CMOXRequestUnshelveFileResp* raw = nullptr;
    const uint8_t status = comms.UnshelveSingleFileToTemp(request, raw);
    std::unique_ptr<CMOXRequestUnshelveFileResp> reply(raw);
    if (status != kCmdStatusOK) return comms.ResultOf(status);
    if (!reply || reply->GetLocalFilename().IsEmpty()) return CMOXResult::Of(kCmdStatusGeneralError);
    fetched.path = reply->GetLocalFilename();
    // Version and type come from the shelf record the caller passed, not from the reply.
    fetched.version = file.m_version;
    fetched.fileType = file.m_fileType;
    // The reply would remove its temporary file with it: it is the caller's now.
    reply->ClearLocalFilename();
    return CMOXResult();
}

CMOXFetchedFile::CMOXFetchedFile() = default;
CMOXFetchedFile::~CMOXFetchedFile() = default;
CMOXFetchedFile::CMOXFetchedFile(CMOXFetchedFile&&) noexcept = default;
CMOXFetchedFile& CMOXFetchedFile::operator=(CMOXFetchedFile&&) noexcept = default;

// Makes the owner forget the file, which then stays on disk for the caller to remove. m_path is
// not changed, and a value that was never filled has no owner, so the call does nothing.
void CMOXFetchedFile::Release() {
    if (m_owner) m_owner->ClearLocalFilename();
}

CMOXResult MOXFetchFileVersion(CMOXTransferChannel& channel, const CMOXFileVersionAsk& ask,
                               CMOXFetchedFile& fetched) {
    fetched = CMOXFetchedFile();
    CMOXRequestGetFile request;
    request.m_filePath = ask.filePath;
    request.m_branch = ask.branch;
    request.m_version = ask.version;
    request.m_eolFormat = ask.eolFormat;
    const CMOXResult result =
        MOXExchangeOn<CMOXRequestGetFileResp>(channel, request, [&](CMOXRequestGetFileResp& reply) {
            fetched.m_path = reply.GetLocalFilename();
            fetched.fileName = reply.GetFileName();
            fetched.versionText = reply.m_fileText;
            fetched.fileType = reply.m_fileType;
            fetched.workingDirectory = reply.m_workingDirectory;
            // The temporary file moves from the reply to the value.
            reply.ClearLocalFilename();
            // The owner is made after the reply has let go, so that two objects do not both hold
            // the same file.
            fetched.m_owner = MOXTemporaryFileOwner(fetched.m_path);
        });
    // An accepted reply without a local file counts as the wrong reply, although the name, version
    // and type it gave remain in fetched.
    if (result.Ok() && fetched.m_path.IsEmpty()) return CMOXResult::WrongReply();
    return result;
}
