// The shelf operations of the communications object: shelves listed, made,
// changed and deleted; files shelved (a returned version placed through the
// transfer engine), shelved files fetched and deleted.
#include <fcntl.h>
#include <stdio.h>

#include <cstdio>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/CMOXShelfValues.h"
#include "comms/CMOXTransferEngine.h"
#include "comms/MOXChannelExchange.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXShelf.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

constexpr uint8_t kBadArgument = 11;

std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

constexpr int16_t kUntouched = 0;
constexpr int16_t kSending = 1;
constexpr int16_t kReceiving = 2;

CMOXProgressUse Transfer(CMOXProgressTarget* target, int16_t direction, bool byteCounts = false) {
    return CMOXComms::FileTransferUse(target, direction, byteCounts);
}

// The last path component of a name the server gave; empty when it is not
// one plain name.
std::string PlainLastComponent(const CZQString& name) {
    std::string text = Std(name);
    const size_t slash = text.find_last_of("/\\");
    if (slash != std::string::npos) text.erase(0, slash + 1);
    return ZQIsSafeRelativeName(text.c_str(), text.size(), false) ? text : std::string();
}

}  // namespace

uint8_t CMOXComms::GetShelf(const CZQString& mainline, uint32_t shelfId, CMOXShelf*& shelf) {
    CMOXRequestGetShelfList request;
    PrepareGetShelfList(request, mainline, CZQString(), false, false);
    request.m_shelfId = shelfId;
    CZQRequestResponse* raw = nullptr;
    const uint8_t status = ExchangeWithProgress(request, nullptr, false, raw);
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* list = dynamic_cast<CMOXRequestGetShelfListResp*>(raw);
    if (list && list->m_shelves.Get() && list->m_shelves.Get()->GetCount() == 1)
        shelf = list->m_shelves.Get()->FetchMOXShelfAt(1)->Clone();
    return status;
}

uint8_t CMOXComms::GetShelfList(const CZQString& mainline, const CZQString& branch, bool includeShared,
                                bool allUsers, CMOXShelfList*& shelves) {
    CMOXRequestGetShelfList request;
    PrepareGetShelfList(request, mainline, branch, includeShared, allUsers);
    return RunOperation<CMOXRequestGetShelfListResp>(request, [&](CMOXRequestGetShelfListResp& reply) {
        if (reply.m_shelves.Get()) shelves = reply.m_shelves.Take();
        return CMOXCommsStatus::kOK;
    });
}

void CMOXComms::PrepareGetShelfList(CMOXRequestGetShelfList& request, const CZQString& mainline,
                                    const CZQString& branch, bool includeShared, bool allUsers) {
    request.m_mainline = mainline;
    request.m_shelfId = 0xFFFFFFFFu;
    request.m_branch = branch;
    request.m_includeShared = includeShared ? 1 : 0;
    request.m_allOwners = allUsers ? 1 : 0;
}

uint8_t CMOXComms::AddEditShelf(const CZQString& mainline, const CMOXShelf* shelf, CZQString& errorText) {
    errorText = CZQString();
    if (!shelf) return kBadArgument;
    CMOXRequestAddEditShelf request;
    PrepareAddEditShelf(request, mainline, const_cast<CMOXShelf*>(shelf));
    return ExchangeForText(request, false, errorText);
}

void CMOXComms::PrepareAddEditShelf(CMOXRequestAddEditShelf& request, const CZQString& mainline, CMOXShelf* shelf) {
    request.m_mainline = mainline;
    request.m_shelf.Set(shelf);
}

uint8_t CMOXComms::DeleteShelf(const CZQString& mainline, uint32_t shelfId, CZQString& errorText) {
    CMOXRequestDeleteShelf request;
    PrepareDeleteShelf(request, mainline, shelfId);
    return ExchangeForText(request, false, errorText);
}

void CMOXComms::PrepareDeleteShelf(CMOXRequestDeleteShelf& request, const CZQString& mainline, uint32_t shelfId) {
    request.m_mainline = mainline;
    request.m_shelfId = shelfId;
}

CMOXResult MOXSaveShelf(CMOXTransferChannel& channel, const CZQString& mainline, const CMOXShelf& shelf,
                        const CZQStringList& shareWith) {
    CMOXRequestAddEditShelf request;
    CMOXComms::PrepareAddEditShelf(request, mainline, const_cast<CMOXShelf*>(&shelf));
    for (uint32_t i = 1; i <= shareWith.GetCount(); ++i)
        request.m_shareWithUsers.AddStringToList(*shareWith.GetStringAt(i));
    return MOXStatusOn(channel, request);
}

CMOXResult MOXDeleteShelf(CMOXTransferChannel& channel, const CZQString& mainline, uint32_t shelfId,
                          const CZQString& name, const CZQString& owner) {
    CMOXRequestDeleteShelf request;
    CMOXComms::PrepareDeleteShelf(request, mainline, shelfId);
    request.m_shelfName = name;
    request.m_ownerName = owner;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXGetShelves(CMOXTransferChannel& channel, const CMOXShelfQuery& query,
                         std::unique_ptr<CMOXShelfList>& shelves) {
    shelves.reset();
    CMOXRequestGetShelfList request;
    CMOXComms::PrepareGetShelfList(request, query.mainline, query.branch, query.includeShared,
                                   query.allOwners);
    request.m_shelfName = query.name;
    request.m_ownerName = query.owner;
    return MOXExchangeOn<CMOXRequestGetShelfListResp>(channel, request,
                                                      [&](CMOXRequestGetShelfListResp& reply) {
                                                          if (reply.m_shelves.Get())
                                                              shelves.reset(reply.m_shelves.Take());
                                                      });
}

uint8_t CMOXComms::HandleShelveFileResp(const CMOXRequestShelveFile& request, CMOXRequestShelveFileResp& reply,
                                        bool makeWritable, CMOXCachedClientHiddenFile*& cache,
                                        CZQString* errorText) {
    // A reply flagged as failed is a failure, with or without a status: the
    // version it carries must not replace the working file.
    if (reply.GetCommandStatus() != kCmdStatusOK || reply.HasRequestFlags(CZQReqBuffer::kFlagFailure))
        return MOXFailureStatus(reply.GetCommandStatus());
    if (!request.m_getOriginal && !request.m_getLatest) return kCmdStatusOK;
    const CZQString temp = reply.GetLocalFilename();
    if (temp.IsEmpty() || !zq_access(temp, 'e')) return kCmdStatusOK;  // nothing came back
    CMOXReturnedFile file;
    file.temp = temp;
    file.localPath = request.GetLocalFilename();
    file.fileType = request.m_fileType;
    file.crc = reply.GetFileCRC();
    file.version = reply.m_versionText;
    file.firstId = reply.m_firstFileId;
    file.secondId = reply.m_secondFileId;
    file.mode = makeWritable ? CMOXReturnedFile::kWritable : CMOXReturnedFile::kReadOnly;
    CZQString placeError;
    const uint8_t result = CMOXTransferEngine::PlaceReturnedFile(file, cache, placeError);
    if (result != 0 && errorText) *errorText = placeError;
    // It is the working file now, unless a link was made from its text.
    if (result == 0 && file.fileType != kMOXFileTypeSymlink) reply.ClearLocalFilename();
    return result;
}

uint8_t CMOXComms::ShelveSingleFile(CMOXRequestShelveFile& request, CMOXRequestShelveFileResp*& reply,
                                    bool makeWritable, CMOXCachedClientHiddenFile*& cache,
                                    CMOXProgressTarget* progress) {
    if (request.m_fileType == kMOXFileTypeMacBinary) request.SetResourceForkFile(true);
    const uint8_t status = ExchangeForReply(request, Transfer(progress, kSending, true), reply);
    if (status == CMOXCommsStatus::kOK && reply)
        SetLocalResult(*reply, HandleShelveFileResp(request, *reply, makeWritable, cache));
    return status;
}

uint8_t CMOXComms::ShelveMultipleFiles(CMOXRequestBundledRequests& bundle, CMOXRequestBundledRequestsResp*& reply,
                                       bool makeWritable, CMOXCachedClientHiddenFile*& cache,
                                       CMOXProgressTarget* progress) {
    for (uint32_t i = 1; i <= bundle.GetRequestCount(); ++i) {
        auto* member = dynamic_cast<CMOXRequestShelveFile*>(bundle.GetRequestAt(i));
        if (!member || member->m_fileType != kMOXFileTypeMacBinary) continue;
        member->SetResourceForkFile(true);
        member->ValidateRequest();
    }
    const bool one = bundle.GetRequestCount() == 1;
    const uint8_t status = ExchangeForReply(bundle, Transfer(progress, kSending, one), reply);
    if (status != CMOXCommsStatus::kOK || !reply) return status;
    for (uint32_t i = 1; CZQRequestResponse* member = reply->GetResponseAt(i); ++i) {
        auto* request = dynamic_cast<CMOXRequestShelveFile*>(bundle.GetRequestAt(i));
        auto* shelved = dynamic_cast<CMOXRequestShelveFileResp*>(member);
        if (request && shelved)
            SetLocalResult(*shelved, HandleShelveFileResp(*request, *shelved, makeWritable, cache));
    }
    return status;
}

uint8_t CMOXComms::UnshelveSingleFileToTemp(CMOXRequestUnshelveFile& request, CMOXRequestUnshelveFileResp*& reply) {
    reply = nullptr;
    CZQRequestResponse* raw = nullptr;
    const uint8_t status = ExchangeWithProgress(request, nullptr, false, raw);
    reply = dynamic_cast<CMOXRequestUnshelveFileResp*>(raw);
    if (!reply) {
        delete raw;
        return status;
    }
    // The temporary file takes the shelved file's own name as an ending (a
    // new name, never replacing a file); the reply owns it under either name.
    const CZQString temp = reply->GetLocalFilename();
    const std::string name = PlainLastComponent(reply->GetFileName());
    if (temp.IsEmpty() || name.empty()) return status;
    const std::string named = Std(temp) + "." + name;
    if (::renameat2(AT_FDCWD, Std(temp).c_str(), AT_FDCWD, named.c_str(), RENAME_NOREPLACE) == 0) {
        reply->SetLocalFilename(CZQString::fromUTF8(named.c_str()));
        reply->SetLocalFileIsTemporary(true);
    }
    return status;
}

uint8_t CMOXComms::UnshelveSingleFile(CMOXRequestUnshelveFile& request, CMOXRequestUnshelveFileResp*& reply,
                                      CMOXProgressTarget* progress) {
    return ExchangeForReply(request, Transfer(progress, kReceiving, true), reply);
}

uint8_t CMOXComms::UnshelveMultipleFiles(CMOXRequestBundledRequests& bundle, CMOXRequestBundledRequestsResp*& reply,
                                         CMOXProgressTarget* progress) {
    return ExchangeForReply(bundle, Transfer(progress, kReceiving, bundle.GetRequestCount() == 1), reply);
}

uint8_t CMOXComms::DeleteSingleShelvedFile(CMOXRequestDeleteShelvedFile& request, CMOXProgressTarget* progress) {
    CZQRequestResponse* reply = nullptr;
    const uint8_t status = ExchangeForReply(request, Transfer(progress, kUntouched), reply);
    delete reply;
    return status;
}

uint8_t CMOXComms::DeleteMultipleShelvedFiles(CMOXRequestBundledRequests& bundle, CMOXProgressTarget* progress) {
    CMOXRequestBundledRequestsResp* raw = nullptr;
    uint8_t status = ExchangeForReply(bundle, Transfer(progress, kUntouched), raw);
    const std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
    if (status != kCmdStatusOK || !reply) return status;
    // Each member is answered on its own: the first refused file is the
    // run's failure (the files before it are removed).
    status = FirstRefusedMember(*reply);
    if (status != kCmdStatusOK) return status;
    // A reply that leaves files unanswered fails: they may still be shelved.
    const CMOXResult unanswered = ShortBundleReply(*reply, bundle.GetRequestCount(), "shelved files to remove.");
    if (!unanswered.Ok()) m_lastError = unanswered.text;
    return unanswered.status;
}
