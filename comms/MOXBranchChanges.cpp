// The requests of the changes between branches (MOXBranchChanges.h).
#include "comms/MOXBranchChanges.h"
#include "comms/MOXChannelExchange.h"

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestDuplicateChanges.h"
#include "protocol/CMOXRequestPromoteBranch.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXFileListObj.h"

namespace {

// The values every one of the four move requests carries.
template <class Request>
void FillCommon(Request& request, const CMOXBranchMove& move) {
    request.m_comment = move.comment;
    request.m_preview = move.preview;
    request.m_serverAutoMerge = move.serverAutoMerge;
    request.m_ignoreBrokenShare = move.ignoreBrokenShare;
    request.m_snapshotBranch = move.snapshotBranch;
    request.m_timestamp = move.timestamp;
    request.m_stateId = move.stateId;
    request.m_labelSearch = move.labelSearch;
    request.m_labelToApplyId = move.labelToApply;
    request.m_labelToApply = move.labelToApplyName;
}

template <class Request>
void FillFiles(Request& request, const CMOXBranchMove& move) {
    FillCommon(request, move);
    request.m_items.AddStringListToList(move.items);
    request.m_branch = move.branch;
    request.m_recursive = move.recursive;
    request.m_retryFromResults = move.retryFromResults;
}

template <class Request>
void FillBranch(Request& request, const CMOXBranchMove& move) {
    FillCommon(request, move);
    request.m_childBranch = move.branch;
    request.m_repository = move.repository;
}

template <class Request, class Response>
uint8_t Send(CMOXComms& comms, uint8_t (CMOXComms::*send)(Request&, Response*&, CMOXProgressTarget*),
             Request& request, CMOXProgressTarget* progress, std::unique_ptr<CMOXPromoteRebaseResp>& reply) {
    Response* answer = nullptr;
    const uint8_t status = (comms.*send)(request, answer, progress);
    reply.reset(answer);
    return status;
}

uint8_t SendMove(CMOXComms& comms, const CMOXBranchMove& move, CMOXProgressTarget* progress,
                 std::unique_ptr<CMOXPromoteRebaseResp>& reply) {
    if (move.kind == CMOXBranchMoveKind::kPromote && move.files) {
        CMOXRequestPromoteFile request;
        FillFiles(request, move);
        request.m_destinationBranch = move.destination;
        return Send(comms, &CMOXComms::PromoteFile, request, progress, reply);
    }
    if (move.kind == CMOXBranchMoveKind::kPromote) {
        CMOXRequestPromoteBranch request;
        FillBranch(request, move);
        request.m_destinationBranch = move.destination;
        return Send(comms, &CMOXComms::PromoteBranch, request, progress, reply);
    }
    if (move.files) {
        CMOXRequestRebaseFile request;
        FillFiles(request, move);
        return Send(comms, &CMOXComms::RebaseFile, request, progress, reply);
    }
    CMOXRequestRebaseBranch request;
    FillBranch(request, move);
    return Send(comms, &CMOXComms::RebaseBranch, request, progress, reply);
}

void TakeMoveResults(CMOXPromoteRebaseResp& reply, CMOXBranchChangeResults& results) {
    results.files = std::move(reply.m_files);
    results.resultingFiles = std::move(reply.m_resultingFiles);
    results.actions = std::move(reply.m_actions);
    results.reasons = std::move(reply.m_reasons);
    results.destinationBranch = reply.m_destinationBranch;
}

void TakeDuplicationResults(CMOXRequestDoDuplicateChangesResp& reply, CMOXBranchChangeResults& results) {
    results.changes = std::move(reply.m_changes);
    results.resultingFiles = std::move(reply.m_resultingFiles);
    results.actions = std::move(reply.m_actions);
    results.reasons = std::move(reply.m_reasons);
}

}  // namespace

CMOXBranchChangeResults::CMOXBranchChangeResults() = default;
CMOXBranchChangeResults::~CMOXBranchChangeResults() = default;
CMOXBranchChangeResults::CMOXBranchChangeResults(CMOXBranchChangeResults&&) noexcept = default;
CMOXBranchChangeResults& CMOXBranchChangeResults::operator=(CMOXBranchChangeResults&&) noexcept = default;

namespace {

void FillNewBranch(const CMOXNewBranch& branch, CMOXRequestAddBranch& request) {
    request.m_newBranch = branch.name;
    request.m_parentBranch = branch.parentBranch;
    request.m_comment = branch.comment;
    request.m_branchType = branch.branchType;
    request.m_customFieldOption = branch.copyCustomFields ? 1 : 0;
    request.m_includeRemovedFiles = branch.includeRemovedFiles ? 1 : 0;
    request.m_stateId = branch.stateId;
    request.m_timestamp = branch.timestamp;
    request.m_label = branch.label;
    if (branch.branchTemplate) request.m_template.CopyFrom(*branch.branchTemplate);
    request.m_repository = branch.repository;
}

template <class Request>
void FillOwner(const CMOXBranchOwner& owner, Request& request) {
    if (owner.idGiven) {
        request.m_ownerIdGiven = 1;
        request.m_ownerId = owner.id;
    }
    if (owner.nameGiven) {
        request.m_ownerNameGiven = 1;
        request.m_ownerName = owner.name;
    }
}
}  // namespace

CMOXResult MOXCreateBranch(CMOXComms& comms, const CMOXNewBranch& branch, CMOXProgressTarget* progress) {
    CMOXRequestAddBranch request;
    FillNewBranch(branch, request);
    return comms.ResultOf(comms.CreateBranch(request, progress));
}

CMOXResult MOXCreateBranch(CMOXTransferChannel& channel, const CMOXNewBranch& branch) {
    CMOXRequestAddBranch request;
    FillNewBranch(branch, request);
    return MOXStatusOn(channel, request);
}

CMOXResult MOXRemoveBranch(CMOXTransferChannel& channel, const CMOXBranchRemoval& removal) {
    CMOXRequestRemoveBranch request;
    request.m_branch = removal.branch;
    request.m_repository = removal.repository;
    request.m_comment = removal.comment;
    request.m_destroy = removal.destroy ? 1 : 0;
    FillOwner(removal.owner, request);
    return MOXStatusOn(channel, request);
}

CMOXResult MOXRenameBranch(CMOXTransferChannel& channel, const CZQString& repository, const CZQString& currentName,
                           const CZQString& newName, const CZQString& comment, bool isMainline) {
    CMOXRequestRenameBranch request(repository, currentName, newName, comment, isMainline ? 1 : 0);
    return MOXStatusOn(channel, request);
}

CMOXResult MOXRestoreBranch(CMOXTransferChannel& channel, const CMOXBranchRestore& restore) {
    CMOXRequestRestoreBranch request(restore.repository, restore.branch);
    request.m_comment = restore.comment;
    FillOwner(restore.owner, request);
    return MOXStatusOn(channel, request);
}

CMOXResult MOXMoveBranchChanges(CMOXComms& comms, const CMOXBranchMove& move, CMOXBranchChangeResults& results,
                                CMOXProgressTarget* progress) {
    results = CMOXBranchChangeResults();
    comms.SetLastErrorMessage(CZQString());
    std::unique_ptr<CMOXPromoteRebaseResp> reply;
    const CMOXResult result = comms.ResultOf(SendMove(comms, move, progress, reply));
    if (reply) TakeMoveResults(*reply, results);
    return result;
}

namespace {

CMOXResult MoveOn(CMOXTransferChannel& channel, CZQRequest& request, CMOXBranchChangeResults& results) {
    bool answered = true;
    const CMOXResult result =
        MOXExchangeOn<CMOXPromoteRebaseResp>(channel, request, [&](CMOXPromoteRebaseResp& reply) {
            answered = reply.GetRequestType() == request.GetRequestType();
            if (answered) TakeMoveResults(reply, results);
        });
    return result.Ok() && !answered ? CMOXResult::WrongReply() : result;
}
}  // namespace

CMOXResult MOXMoveBranchChanges(CMOXTransferChannel& channel, const CMOXBranchMove& move,
                                CMOXBranchChangeResults& results) {
    results = CMOXBranchChangeResults();
    if (move.kind == CMOXBranchMoveKind::kPromote && move.files) {
        CMOXRequestPromoteFile request;
        FillFiles(request, move);
        request.m_destinationBranch = move.destination;
        return MoveOn(channel, request, results);
    }
    if (move.kind == CMOXBranchMoveKind::kPromote) {
        CMOXRequestPromoteBranch request;
        FillBranch(request, move);
        request.m_destinationBranch = move.destination;
        return MoveOn(channel, request, results);
    }
    if (move.files) {
        CMOXRequestRebaseFile request;
        FillFiles(request, move);
        return MoveOn(channel, request, results);
    }
    CMOXRequestRebaseBranch request;
    FillBranch(request, move);
    return MoveOn(channel, request, results);
}

namespace {
void FillDuplication(const CMOXDuplicateChanges& run, CMOXRequestDoDuplicateChanges& request) {
    CMOXComms::PrepareDoDuplicateChanges(request, run.changes, run.mainline, run.sourceBranch,
                                         run.targetBranch, run.comment, run.labelToApplyName, run.preview);
    request.m_serverAutoMerge = run.autoMerge;
    request.m_labelToApplyId = run.labelToApply;
}
}  // namespace

CMOXResult MOXGetDuplicateChangesList(CMOXTransferChannel& channel, const CZQString& mainline,
                                      const CZQString& branch, const CZQString& sourceText,
                                      int16_t sourceKind, uint32_t sourceID,
                                      std::unique_ptr<CMOXChangeObjectList>& changes) {
    changes.reset();
    CMOXRequestGetDuplicateChangesList request;
    CMOXComms::PrepareDuplicateChangesList(request, mainline, branch, sourceText, sourceKind, sourceID);
    return MOXExchangeOn<CMOXRequestGetDuplicateChangesListResp>(
        channel, request,
        [&](CMOXRequestGetDuplicateChangesListResp& reply) { changes = std::move(reply.m_changes); });
}

CMOXResult MOXDuplicateChanges(CMOXTransferChannel& channel, const CMOXDuplicateChanges& run,
                               CMOXBranchChangeResults& results) {
    results = CMOXBranchChangeResults();
    CMOXRequestDoDuplicateChanges request;
    FillDuplication(run, request);
    return MOXExchangeOn<CMOXRequestDoDuplicateChangesResp>(
        channel, request,
        [&](CMOXRequestDoDuplicateChangesResp& reply) { TakeDuplicationResults(reply, results); });
}

CMOXResult MOXDuplicateChanges(CMOXComms& comms, const CMOXDuplicateChanges& run,
                               CMOXBranchChangeResults& results, CMOXProgressTarget* progress) {
    results = CMOXBranchChangeResults();
    CMOXRequestDoDuplicateChanges request;
    FillDuplication(run, request);
    comms.SetLastErrorMessage(CZQString());
    CMOXRequestDoDuplicateChangesResp* raw = nullptr;
    const CMOXResult result = comms.ResultOf(comms.DoDuplicateChanges(request, raw, progress));
    std::unique_ptr<CMOXRequestDoDuplicateChangesResp> reply(raw);
    if (reply) TakeDuplicationResults(*reply, results);
    return result;
}
