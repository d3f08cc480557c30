// The changelist operations and the changelist commit of the communications
// object.
#include <atomic>
#include <memory>

#include "comms/CMOXChangelistValues.h"
#include "comms/CMOXComms.h"
#include "comms/MOXChannelExchange.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestAttachMOXFileToDefect.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestChangelistQueue.h"
#include "protocol/CMOXRequestChangelistSearch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXRule.h"
#include "records/MOX_Constants.h"

namespace {

constexpr uint8_t kBadArgument = 11;
constexpr uint8_t kNoEvents = 2;
constexpr uint32_t kNoId = 0xFFFFFFFFu;

// The list of a changelist reply (16 without one) and its total.
uint8_t TakeList(CMOXRequestGetChangelistsResp& reply, CMOXChangelistList*& list, int32_t* total) {
    if (!reply.GetChangelists()) return CMOXCommsStatus::kNoPayload;
    list = reply.ReleaseChangelists();
    if (total) *total = reply.m_totalCount;
    return CMOXCommsStatus::kOK;
}

// Empties (or makes) a caller's id list and copies the reply's into it.
void FillIds(CAdvDynamicArray*& out, const CAdvDynamicArray& from) {
    if (!out) out = new CAdvDynamicArray(4);
    out->CopyListFromList(&from);
}

// The first path component of a repository path.
CZQString FirstComponent(const CZQString& path) {
    std::string text(path.GetSafeStringPtr(), path.GetLength());
    while (!text.empty() && text.front() == '/') text.erase(0, 1);
    const size_t slash = text.find('/');
    if (slash != std::string::npos) text.resize(slash);
    return CZQString::fromUTF8(text.c_str());
}

// Connect, then the argument check (with its status), then the operation;
// the disconnect always runs.
template <class Operation>
uint8_t CheckedAfterConnect(CMOXComms& comms, uint8_t refusal, Operation operation) {
    uint8_t status = comms.ServerConnect(false);
    if (status == CMOXCommsStatus::kOK) status = refusal ? refusal : operation();
    comms.ServerDisconnect(false);
    return status;
}

}  // namespace

uint8_t CMOXComms::GetChangelists(CMOXChangelistList*& list, const CZQString& mainline, bool pending,
                                  const CZQString& user, int32_t page, int32_t* total, const CZQString& branch,
                                  int32_t sortColumn1, bool ascending1, int32_t sortColumn2, bool ascending2) {
    list = nullptr;
    CMOXRequestGetChangelists request;
    PrepareChangelistQuery(request, mainline, pending, user, kNoId, page, kChangelistPageSize);
    request.m_branch = branch;
    request.m_firstSortKey = sortColumn1;
    request.m_firstAscending = ascending1 ? 1 : 0;
    request.m_secondSortKey = sortColumn2;
    request.m_secondAscending = ascending2 ? 1 : 0;
    return RunOperation<CMOXRequestGetChangelistsResp>(
        request, [&](CMOXRequestGetChangelistsResp& reply) { return TakeList(reply, list, total); });
}

uint8_t CMOXComms::SearchChangelists(CMOXChangelistList*& list, const CZQString& mainline, bool pending,
                                     const CZQString& user, int32_t page, int32_t* total, const CZQString& branch,
                                     const CMOXRuleList* rules, int32_t sortColumn1, bool ascending1,
                                     int32_t sortColumn2, bool ascending2) {
    list = nullptr;
    CMOXRequestChangelistSearch request;
    request.m_pending = pending ? 1 : 0;
    request.m_mainline = mainline;
    request.m_user = user;
    request.m_page = page;
    request.m_pageSize = kChangelistPageSize;
    request.m_branch = branch;
    request.m_rules.Set(const_cast<CMOXRuleList*>(rules));
    request.m_firstSortKey = sortColumn1;
    request.m_firstAscending = ascending1 ? 1 : 0;
    request.m_secondSortKey = sortColumn2;
    request.m_secondAscending = ascending2 ? 1 : 0;
    return RunOperation<CMOXRequestChangelistSearchResp>(
        request, CMOXProgressUse(),
        [&](CMOXRequestChangelistSearchResp& reply) {
            const uint8_t status = TakeList(reply, list, total);
            // 202: only the most recent results came.
            return status == CMOXCommsStatus::kOK && reply.GetCommandStatus() == CMOXCommsStatus::kTooManyItems
                       ? CMOXCommsStatus::kTooManyItems
                       : status;
        },
        true);
}

namespace {
void FillPendingQuery(const CZQString& mainline, const CZQString& branch, const CZQString& user,
                      const CZQString& computer, CMOXRequestGetChangelists& request) {
    CMOXComms::PrepareChangelistQuery(request, mainline, true, user, kNoId, 0, 0);
    request.m_branch = branch;
    request.m_computer = computer;
}
}  // namespace

CMOXResult MOXGetPendingChangelists(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& branch,
                                    const CZQString& user, const CZQString& computer,
                                    std::unique_ptr<CMOXChangelistList>& list) {
    list.reset();
    CMOXRequestGetChangelists request;
    FillPendingQuery(mainline, branch, user, computer, request);
    const CMOXResult result = MOXExchangeOn<CMOXRequestGetChangelistsResp>(
        channel, request, [&](CMOXRequestGetChangelistsResp& reply) { list.reset(reply.ReleaseChangelists()); });
    return result.Ok() && !list ? CMOXResult::WrongReply() : result;
}

CMOXResult MOXGetChangelistPage(CMOXTransferChannel& channel, const CZQString& mainline, bool pending,
                                const CZQString& user, uint32_t changelistId, int32_t page, int32_t pageSize,
                                std::unique_ptr<CMOXChangelistList>& list) {
    list.reset();
    CMOXRequestGetChangelists request;
    CMOXComms::PrepareChangelistQuery(request, mainline, pending, user, changelistId, page, pageSize);
    return MOXExchangeOn<CMOXRequestGetChangelistsResp>(
        channel, request,
        [&](CMOXRequestGetChangelistsResp& reply) { list.reset(reply.ReleaseChangelists()); });
}

CMOXResult MOXMoveOrRemoveChangelistEvents(CMOXTransferChannel& channel, const CZQString& mainline,
                                           uint32_t changelistId, uint32_t destinationId,
                                           const CZQStringList& fileNames,
                                           const CZQStringList& repositoryPaths) {
    CMOXRequestMoveRemoveEventsInChangelist request;
    CMOXComms::PrepareMoveRemoveActions(request, mainline, changelistId, destinationId, fileNames,
                                        repositoryPaths);
    return MOXStatusOn(channel, request);
}

CMOXResult MOXRemoveChangelist(CMOXTransferChannel& channel, const CZQString& mainline,
                               uint32_t changelistId) {
    CMOXRequestRemoveChangelist request;
    CMOXComms::PrepareRemoveChangelist(request, mainline, changelistId);
    return MOXStatusOn(channel, request);
}

uint8_t CMOXComms::GetChangelistsForDialogCombo(CMOXChangelistList*& list, const CZQString& branch,
                                                const CZQString& mainline, const CZQString* machine) {
    list = nullptr;
    CMOXRequestGetChangelists request;
    FillPendingQuery(mainline, branch, m_userName, machine ? *machine : m_clientDescription, request);
    return RunOperation<CMOXRequestGetChangelistsResp>(
        request, [&](CMOXRequestGetChangelistsResp& reply) { return TakeList(reply, list, nullptr); });
}

uint8_t CMOXComms::GetSingleChangelist(CMOXChangelistList*& list, const CZQString& mainline, bool pending,
                                       uint32_t changelistId, uint8_t firstFlag) {
    list = nullptr;
    CMOXRequestGetChangelists request;
    PrepareChangelistQuery(request, mainline, pending, CZQString(), changelistId, 0, 0);
    request.m_singleChangelist = firstFlag;
    return RunOperation<CMOXRequestGetChangelistsResp>(
        request, [&](CMOXRequestGetChangelistsResp& reply) { return TakeList(reply, list, nullptr); });
}

namespace {
std::atomic<bool> g_tagsChangelistsWithMainline{false};
}  // namespace

void CMOXComms::SetTagsChangelistsWithMainline(bool on) { g_tagsChangelistsWithMainline = on; }

bool CMOXComms::TagsChangelistsWithMainline() { return g_tagsChangelistsWithMainline; }

uint8_t CMOXComms::GetChangelistsAcrossAllMainlines(CMOXChangelistList*& list, const CZQStringList& mainlines,
                                                    bool pending, const CZQString& user, int32_t page,
                                                    int32_t* highestTotal) {
    list = nullptr;
    if (highestTotal) *highestTotal = 0;
    uint8_t status = ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    const uint32_t batch = mainlines.GetCount() <= 100 ? 15 : 25;
    std::unique_ptr<CMOXRequestBundledRequests> bundle;
    for (uint32_t i = 1; status == CMOXCommsStatus::kOK && i <= mainlines.GetCount(); ++i) {
        const CZQString* name = mainlines.GetStringAt(i);
        if (!name) {
            status = CMOXCommsStatus::kNoPayload;
            break;
        }
        auto* request = new CMOXRequestGetChangelists();
        PrepareChangelistQuery(*request, *name, pending, user, kNoId, page, kChangelistPageSize);
        if (!bundle) bundle.reset(new CMOXRequestBundledRequests());
        bundle->AddRequest(request);
        if (bundle->GetRequestCount() < batch && i < mainlines.GetCount()) continue;
        bundle->SetBundleFlag(false);
        CMOXRequestBundledRequestsResp* reply = nullptr;
        status = ProcessBundledRequestWithResponse(bundle.get(), reply);
        std::unique_ptr<CMOXRequestBundledRequestsResp> owned(reply);
        bundle.reset();
        if (status != CMOXCommsStatus::kOK || !reply) break;
        // The bundle's members answer its requests in order: member m is the
        // mainline first + m - 1 of this bundle.
        const uint32_t first = i - (i - 1) % batch;
        for (uint32_t m = 1; CZQRequestResponse* member = reply->GetResponseAt(m); ++m) {
            auto* part = dynamic_cast<CMOXRequestGetChangelistsResp*>(member);
            if (!part || !part->GetChangelists()) continue;
            std::unique_ptr<CMOXChangelistList> found(part->ReleaseChangelists());
            const CZQString* asked = mainlines.GetStringAt(first + m - 1);
            if (asked && TagsChangelistsWithMainline()) found->SetMainlineNameForZAZO(*asked);
            if (!list) list = new CMOXChangelistList();
            list->AddChangelistListToList(found.get());
            if (highestTotal && part->m_totalCount > *highestTotal) *highestTotal = part->m_totalCount;
        }
    }
    ServerDisconnect(false);
    return status;
}

void CMOXComms::PrepareChangelistQuery(CMOXRequestGetChangelists& request, const CZQString& mainline, bool pending,
                                       const CZQString& user, uint32_t changelistId, int32_t page,
                                       int32_t pageSize) {
    request.m_singleChangelist = 0;
    request.m_pending = pending ? 1 : 0;
    request.m_mainline = mainline;
    request.m_user = user;
    request.m_changelistId = changelistId;
    request.m_page = page;
    request.m_pageSize = pageSize;
}

uint8_t CMOXComms::GetUsersWithChangelists(const CZQString& mainline, const CZQString& branch,
                                           CAdvDynamicArray*& pending, CAdvDynamicArray*& committed) {
    CMOXRequestGetUsersWithChangelists request;
    request.m_mainline = mainline;
    request.m_branch = branch;
    return RunOperation<CMOXRequestGetUsersWithChangelistsResp>(
        request, [&](CMOXRequestGetUsersWithChangelistsResp& reply) {
            FillIds(pending, reply.m_pendingUsers);
            FillIds(committed, reply.m_committedUsers);
            return CMOXCommsStatus::kOK;
        });
}

namespace {
void FillNewChangelist(const CZQString& mainline, const CZQString& name, const CZQString& branch,
                       CMOXRequestNewNameChangelist& request) {
    request.m_mainline = mainline;
    request.m_changelistId = 0xFFFFFFFFu;
    request.m_name = name;
    request.m_branch = branch;
}
}  // namespace

CMOXResult MOXNewChangelist(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& name,
                            const CZQString& branch, uint32_t& id) {
    id = 0xFFFFFFFFu;
    CMOXRequestNewNameChangelist request;
    FillNewChangelist(mainline, name, branch, request);
    return MOXExchangeOn<CMOXRequestNewNameChangelistResp>(
        channel, request, [&](CMOXRequestNewNameChangelistResp& reply) { id = reply.m_changelistId; });
}

uint8_t CMOXComms::NewChangelist(const CZQString& mainline, const CZQString& name, uint32_t& changelistId,
                                 const CZQString& branch) {
    changelistId = kNoId;
    CMOXRequestNewNameChangelist request;
    FillNewChangelist(mainline, name, branch, request);
    return RunOperation<CMOXRequestNewNameChangelistResp>(request, [&](CMOXRequestNewNameChangelistResp& reply) {
        changelistId = reply.m_changelistId;
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::RenameChangelist(const CZQString& mainline, uint32_t changelistId, const CZQString& name,
                                    const CZQString& branch) {
    CMOXRequestNewNameChangelist request;
    request.m_mainline = mainline;
    request.m_changelistId = changelistId;
    request.m_name = name;
    request.m_branch = branch;
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

uint8_t CMOXComms::AddEventsToChangelist(uint32_t changelistId, const CMOXChangelistEventList* events) {
    uint8_t refusal = 0;
    const CMOXChangelistEvent* first = nullptr;
    if (!events || events->GetCount() == 0)
        refusal = kNoEvents;
    else if (!(first = events->FetchEventAt(1)))
        refusal = kBadArgument;
    return CheckedAfterConnect(*this, refusal, [&] {
        CMOXRequestAddEditEventInChangelist request;
        PrepareAddEventsToChangelist(request, changelistId, *events, FirstComponent(first->m_repository));
        return RunOperation<CZQRequestResponse>(request, TakeNothing);
    });
}

CMOXResult MOXAddEventToChangelist(CMOXTransferChannel& channel, uint32_t changelistId, const CZQString& mainline,
                                   const CMOXChangelistEvent& event) {
    CMOXChangelistEventList events;
    if (CMOXChangelistEvent* copy = event.Clone()) events.AddEvent(copy);
    return MOXAddEventsToChangelist(channel, changelistId, mainline, events);
}

CMOXResult MOXAddEventsToChangelist(CMOXTransferChannel& channel, uint32_t changelistId,
                                    const CZQString& mainline, const CMOXChangelistEventList& events) {
    CMOXRequestAddEditEventInChangelist request;
    CMOXComms::PrepareAddEventsToChangelist(request, changelistId, events, mainline);
    return MOXStatusOn(channel, request);
}

void CMOXComms::PrepareAddEventsToChangelist(CMOXRequestAddEditEventInChangelist& request, uint32_t changelistId,
                                             const CMOXChangelistEventList& events, const CZQString& mainline) {
    request.SetEvents(events.Clone());
    request.m_changelistId = changelistId;
    request.m_mainline = mainline;
}

uint8_t CMOXComms::RemoveChangelist(const CZQString& mainline, uint32_t changelistId) {
    CMOXRequestRemoveChangelist request;
    PrepareRemoveChangelist(request, mainline, changelistId);
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

void CMOXComms::PrepareRemoveChangelist(CMOXRequestRemoveChangelist& request, const CZQString& mainline,
                                        uint32_t changelistId) {
    request.m_changelistId = changelistId;
    request.m_mainline = mainline;
}

void CMOXComms::PrepareMoveRemoveActions(CMOXRequestMoveRemoveEventsInChangelist& request,
                                         const CZQString& mainline, uint32_t changelistId, uint32_t destinationId,
                                         const CZQStringList& fileNames, const CZQStringList& repositoryPaths) {
    request.m_mainline = mainline;
    request.m_changelistId = changelistId;
    request.m_targetChangelistId = destinationId;
    request.m_repositoryPaths.AddStringListToList(repositoryPaths);
    request.m_fileNames.AddStringListToList(fileNames);
}

uint8_t CMOXComms::RemoveActionsFromChangelist(const CZQString& mainline, uint32_t changelistId,
                                               const CZQStringList& fileNames, const CZQStringList& repositoryPaths) {
    CMOXRequestMoveRemoveEventsInChangelist request;
    PrepareMoveRemoveActions(request, mainline, changelistId, kNoId, fileNames, repositoryPaths);
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

uint8_t CMOXComms::MoveActionsToNewChangelist(const CZQString& mainline, uint32_t changelistId,
                                              uint32_t destinationId, const CZQStringList& fileNames,
                                              const CZQStringList& repositoryPaths) {
    return CheckedAfterConnect(*this, destinationId == kNoId ? kBadArgument : 0, [&] {
        CMOXRequestMoveRemoveEventsInChangelist request;
        PrepareMoveRemoveActions(request, mainline, changelistId, destinationId, fileNames, repositoryPaths);
        return RunOperation<CZQRequestResponse>(request, TakeNothing);
    });
}

uint8_t CMOXComms::StartChangelistCommit(const CZQString& mainline, uint32_t changelistId) {
    const bool bad = changelistId == kNoId || mainline.IsEmpty();
    return CheckedAfterConnect(*this, bad ? kBadArgument : 0, [&] {
        CMOXRequestStartChangelistCommitQueue request;
        PrepareStartChangelistCommit(request, mainline, changelistId);
        return RunOperation<CZQRequestResponse>(request, TakeNothing);
    });
}

void CMOXComms::PrepareStartChangelistCommit(CMOXRequestStartChangelistCommitQueue& request,
                                             const CZQString& mainline, uint32_t changelistId) {
    request.m_mainline = mainline;
    request.m_changelistId = changelistId;
}

void CMOXComms::PrepareAddForChangelistCommit(CMOXRequestAddFile& request, const CMOXChangelistAddEvent& event,
                                              const CElectronicSignature* signature) {
    request.m_event.CopyFrom(event);
    request.m_changelistCommit = 1;
    request.SetLocalFilename(request.m_event.m_localFilePath);
    request.SetFileName(request.m_event.m_name);
    request.m_event.m_doNotGetAfterAdd = true;
    if (request.m_event.m_fileType == kMOXFileTypeMacBinary) request.SetResourceForkFile(true);
    request.AttachSignature(signature);
}

void CMOXComms::PrepareCheckInForChangelistCommit(CMOXRequestCheckinFile& request,
                                                  const CMOXChangelistCheckInEvent& event,
                                                  const CElectronicSignature* signature) {
    request.m_event.CopyFrom(event);
    request.m_changelistCommit = 1;
    request.SetLocalFilename(request.m_event.m_localFilePath);
    request.SetFileName(request.m_event.m_name);
    request.m_event.m_doNotGet = true;
    request.AttachSignature(signature);
}

uint8_t CMOXComms::SendAddFileForChangelistCommit(const CMOXChangelistAddEvent* event,
                                                  const CElectronicSignature* signature) {
    return CheckedAfterConnect(*this, event ? 0 : kBadArgument, [&] {
        CMOXRequestAddFile request;
        PrepareAddForChangelistCommit(request, *event, signature);
        return RunOperation<CZQRequestResponse>(request, TakeNothing);
    });
}

uint8_t CMOXComms::SendCheckInFileForChangelistCommit(const CMOXChangelistCheckInEvent* event,
                                                      const CElectronicSignature* signature) {
    return CheckedAfterConnect(*this, event ? 0 : kBadArgument, [&] {
        CMOXRequestCheckinFile request;
        PrepareCheckInForChangelistCommit(request, *event, signature);
        return RunOperation<CZQRequestResponse>(request, TakeNothing);
    });
}

uint8_t CMOXComms::EndChangelistCommit(CMOXCommitChangelistResultList*& results, uint8_t& attachStatus,
                                       CZQString& attachError, CMOXProgressTarget* progress) {
    results = nullptr;
    CMOXRequestEndChangelistCommitQueue request;
    CZQRequestResponse* raw = nullptr;
    uint8_t status = ExchangeWithProgress(request, progress, false, raw);
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* end = dynamic_cast<CMOXRequestEndChangelistCommitQueueResp*>(raw);
    if (end && end->GetResults()) {
        results = end->ReleaseResults();
        attachStatus = end->m_attachStatus;
        attachError = end->m_attachError;
        return status;
    }
    if (status == CMOXCommsStatus::kOK) status = JudgeReply(request, raw);
    return status;
}

uint8_t CMOXComms::QueueAttachFileList(const CMOXChangelistCheckInEvent* event) {
    CMOXRequestQueueMOXFileListToDefect request;
    if (event) request.m_event.CopyFrom(*event);
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

uint8_t CMOXComms::CommitAttachDefectAction() {
    CMOXRequestAttachMOXFileToDefect request;
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}
