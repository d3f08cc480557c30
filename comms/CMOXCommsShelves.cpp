// The shelf operations of the communications object that move no working
// file: shelves listed, made, changed and deleted, shelved files fetched and
// deleted.
#include <cstdio>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQSafePath.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXShelf.h"

namespace {

constexpr uint8_t kBadArgument = 11;

std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// The file-transfer target for the length of a request: receiving (2) or
// untouched (0); a cancellable target gets the session.
CMOXProgressUse Transfer(CMOXProgressTarget* target, int16_t direction) {
    if (target && direction) target->m_transferDirection = direction;
    CMOXProgressUse use;
    use.slot = &CMOXProgressState::fileAddOrGet;
    use.target = target;
    use.withCancel = true;
    return use;
}

// The reply's error text after a refusal.
template <class Reply>
uint8_t WithErrorText(CMOXComms& comms, CZQRequest& request, CZQString& errorText) {
    errorText = CZQString();
    CZQRequestResponse* raw = nullptr;
    const uint8_t status = comms.ExchangeWithProgress(request, nullptr, false, raw);
    std::unique_ptr<CZQRequestResponse> reply(raw);
    if (status != CMOXCommsStatus::kOK && raw) raw->GetErrorText(errorText);
    return status;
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
    request.m_mainline = mainline;
    request.m_shelfId = shelfId;
    request.m_includeShared = 0;
    request.m_allOwners = 0;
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
    request.m_mainline = mainline;
    request.m_shelfId = 0xFFFFFFFFu;
    request.m_branch = branch;
    request.m_includeShared = includeShared ? 1 : 0;
    request.m_allOwners = allUsers ? 1 : 0;
    return RunOperation<CMOXRequestGetShelfListResp>(request, [&](CMOXRequestGetShelfListResp& reply) {
        if (reply.m_shelves.Get()) shelves = reply.m_shelves.Take();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::AddEditShelf(const CZQString& mainline, const CMOXShelf* shelf, CZQString& errorText) {
    errorText = CZQString();
    if (!shelf) return kBadArgument;
    CMOXRequestAddEditShelf request;
    request.m_mainline = mainline;
    request.m_shelf.Set(const_cast<CMOXShelf*>(shelf));
    return WithErrorText<CZQRequestResponse>(*this, request, errorText);
}

uint8_t CMOXComms::DeleteShelf(const CZQString& mainline, uint32_t shelfId, CZQString& errorText) {
    CMOXRequestDeleteShelf request;
    request.m_mainline = mainline;
    request.m_shelfId = shelfId;
    return WithErrorText<CZQRequestResponse>(*this, request, errorText);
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
    // The temporary file takes the shelved file's own name as an ending.
    const CZQString temp = reply->GetLocalFilename();
    const std::string name = PlainLastComponent(reply->GetFileName());
    if (temp.IsEmpty() || name.empty()) return status;
    const std::string named = Std(temp) + "." + name;
    if (std::rename(Std(temp).c_str(), named.c_str()) == 0) reply->SetLocalFilename(CZQString::fromUTF8(named.c_str()));
    return status;
}

uint8_t CMOXComms::UnshelveSingleFile(CMOXRequestUnshelveFile& request, CMOXRequestUnshelveFileResp*& reply,
                                      CMOXProgressTarget* progress) {
    return ExchangeForReply(request, Transfer(progress, 2), reply);
}

uint8_t CMOXComms::UnshelveMultipleFiles(CMOXRequestBundledRequests& bundle, CMOXRequestBundledRequestsResp*& reply,
                                         CMOXProgressTarget* progress) {
    return ExchangeForReply(bundle, Transfer(progress, 2), reply);
}

uint8_t CMOXComms::DeleteSingleShelvedFile(CMOXRequestDeleteShelvedFile& request, CMOXProgressTarget* progress) {
    CZQRequestResponse* reply = nullptr;
    const uint8_t status = ExchangeForReply(request, Transfer(progress, 0), reply);
    delete reply;
    return status;
}

uint8_t CMOXComms::DeleteMultipleShelvedFiles(CMOXRequestBundledRequests& bundle, CMOXProgressTarget* progress) {
    CMOXRequestBundledRequestsResp* reply = nullptr;
    const uint8_t status = ExchangeForReply(bundle, Transfer(progress, 0), reply);
    delete reply;
    return status;
}
