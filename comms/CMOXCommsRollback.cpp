// The rollback and branch template operations of the communications object.
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXFileOperationValues.h"
#include "comms/MOXChannelExchange.h"
#include "protocol/CMOXRequestRepositorySecurity.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXRollbackChangePreview.h"
#include "records/CRollbackFileResult.h"
#include "foundation/files/CZQFile.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestGetBranchTemplate.h"
#include "protocol/CMOXRequestRollbackChange.h"
#include "protocol/CMOXRequestRollbackPromoteRebase.h"

namespace {

// A merge rollback without its merged file.
constexpr uint8_t kNoMergedFile = 2;

}  // namespace

namespace {
// Both RollbackFile and MOXRollbackFile fill their request here, so the two ways of sending stay
// the same field for field. The five texts share one type, so a swapped argument still compiles;
// keep to file, branch, repository, version, comment.
void FillRollback(const CZQString& fileName, const CZQString& branch, const CZQString& repository,
                  const CZQString& version, const CZQString& comment, CMOXRequestRollbackFile& request) {
    request.m_fileName = fileName;
    request.m_repository = repository;
    request.m_branch = branch;
    request.m_comment = comment;
    request.m_version = version;
}
}  // namespace

// Passes TakeNothing as the reply handler, so the caller gets the status byte and nothing else
// from the reply.
uint8_t CMOXComms::RollbackFile(const CZQString& fileName, const CZQString& branch, const CZQString& repository,
                                const CZQString& version, const CZQString& comment) {
    CMOXRequestRollbackFile request;
    FillRollback(fileName, branch, repository, version, comment, request);
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

// Sends the same request as CMOXComms::RollbackFile, but over the channel passed in and with a
// CMOXResult as the answer, so it needs no communications object.
CMOXResult MOXRollbackFile(CMOXTransferChannel& channel, const CZQString& fileName, const CZQString& branch,
                           const CZQString& repository, const CZQString& version, const CZQString& comment) {
    CMOXRequestRollbackFile request;
    FillRollback(fileName, branch, repository, version, comment, request);
    return MOXStatusOn(channel, request);
}

// The mainline is the one field filled in; the result is whatever MOXStatusOn makes of the reply.
CMOXResult MOXResetMainlineSecurity(CMOXTransferChannel& channel, const CZQString& mainline) {
    CMOXRequestResetSecurityForBaseRepo request;
    request.m_mainline = mainline;
    return MOXStatusOn(channel, request);
}

// The caller owns the list it gets in results. That pointer is cleared before the exchange, so a
// failure leaves it null, while otherBranch keeps its old text until a reply reaches the handler.
// The request's constructor takes the branch before the mainline, the reverse of the order here.
uint8_t CMOXComms::GetFilesChangedDuringLastRebase(const CZQString& mainline, const CZQString& branch,
                                                   CRollbackFileResultList*& results, CZQString& otherBranch) {
    results = nullptr;
    CMOXRequestGetFilesChangedDuringLastRebase request(branch, mainline);
    return RunOperation<CMOXRequestGetFilesChangedDuringLastRebaseResp>(
        request, [&](CMOXRequestGetFilesChangedDuringLastRebaseResp& reply) {
            // Releasing takes the list out of the reply, which would otherwise delete it on its
            // own destruction and leave the caller a dangling pointer.
            results = reply.m_results.release();
            otherBranch = reply.m_otherBranch;
            return CMOXCommsStatus::kOK;
        });
}

// Works like GetFilesChangedDuringLastRebase, with the list passing to the caller. The handler
// does not test the list, so callers should check results for null as well as the status.
uint8_t CMOXComms::GetFilesChangedDuringPromote(const CZQString& promotedBranch, const CZQString& mainline,
                                                const CZQString& promotedTo, CRollbackFileResultList*& results,
                                                uint32_t promotedBranchId) {
    results = nullptr;
    CMOXRequestGetFilesChangedDuringPromote request(promotedBranch, mainline, promotedTo, promotedBranchId);
    return RunOperation<CMOXRequestGetFilesChangedDuringPromoteResp>(
        request, [&](CMOXRequestGetFilesChangedDuringPromoteResp& reply) {
            results = reply.m_results.release();
            return CMOXCommsStatus::kOK;
        });
}

// The caller fills in the request; this method only sends it and copies out the two versions. Both
// are emptied first, so that a failed call cannot be mistaken for the answer of an earlier one.
uint8_t CMOXComms::GetVersionInfoForManualPromoteRebaseRollback(
    CMOXRequestGetVersionInfoForManualPromoteRebaseRollback& request, CZQString& mergeVersion,
    CZQString& checkoutVersion) {
    mergeVersion = CZQString();
    checkoutVersion = CZQString();
    return RunOperation<CMOXRequestGetVersionInfoForManualPromoteRebaseRollbackResponse>(
        request, [&](CMOXRequestGetVersionInfoForManualPromoteRebaseRollbackResponse& reply) {
            mergeVersion = reply.m_mergeVersion;
            checkoutVersion = reply.m_checkoutVersion;
            return CMOXCommsStatus::kOK;
        });
}

// The caller owns the preview list. It is null after a failure, and the handler passes on a null
// list with kOK too, so test the pointer before use.
uint8_t CMOXComms::GetRollbackChangePreviewList(const CZQString& mainline, uint32_t changelistId,
                                                CMOXRollbackChangePreviewList*& preview) {
    preview = nullptr;
    CMOXRequestRollbackChangePreview request;
    request.m_mainline = mainline;
    request.m_changelistId = changelistId;
    return RunOperation<CMOXRequestRollbackChangePreviewResp>(request, [&](CMOXRequestRollbackChangePreviewResp& reply) {
        preview = reply.m_preview.release();
        return CMOXCommsStatus::kOK;
    });
}

namespace {

// The rollback of one change: 0 with the preview handed over when asked
// for; a reply of another class is 16; a refusal's message is kept.
uint8_t RollbackOne(CMOXComms& comms, CMOXRequestRollbackChange& request, CMOXRollbackChangePreviewList*& preview,
                    CZQString* message) {
    CZQRequestResponse* raw = nullptr;
    uint8_t status = comms.ExchangeWithProgress(request, nullptr, false, raw);
    // The raw reply gets an owner at once, so each return below frees it. The answer pointer that
    // follows is only a view into the same object and must not be deleted.
    std::unique_ptr<CZQRequestResponse> reply(raw);
    // The cast gives null both for a missing reply and for a reply of another class, so the one
    // test of answer covers the two cases.
    auto* answer = dynamic_cast<CMOXRequestRollbackChangeResp*>(raw);
    if (status == CMOXCommsStatus::kOK) {
        if (!answer) return CMOXCommsStatus::kNoPayload;
        // The preview is taken only when the request was marked as the last of its series. With
        // m_lastOfSeries at 0 the caller's pointer is not touched at all, so it should be set
        // before the call.
        if (request.m_lastOfSeries) preview = answer->m_preview.release();
        return status;
    }
    // Reached only with a status other than kOK. The message is written if the caller passed a
    // place for it and the reply has the expected class; otherwise it keeps its former text.
    if (message && answer) *message = answer->m_message;
    return status;
}

// An overload for the change requests, told apart from the file version by its argument list. The
// three rollback methods below differ in the kind, the confirmed flag and what they add after this
// call.
void FillRollback(CMOXRequestRollbackChange& request, const CZQString& mainline, uint32_t changelistId,
                  uint32_t eventId, int16_t kind, const CZQString& comment, bool confirmed, bool wantResultList) {
    request.m_mainline = mainline;
    request.m_changelistId = changelistId;
    request.m_eventId = eventId;
    request.m_kind = kind;
    request.m_comment = comment;
    request.m_confirmed = confirmed ? 1 : 0;
    // RollbackOne reads this flag back after the exchange. With wantResultList false it becomes 0,
    // and a preview in the reply is then dropped with the reply.
    request.m_lastOfSeries = wantResultList ? 1 : 0;
}

}  // namespace

// Of the three change rollbacks, this one lets the caller choose the confirmed flag and returns
// the text of a refusal. An unconfirmed call that is refused can therefore show the message and be
// repeated with confirmed set to true.
uint8_t CMOXComms::RollbackChanges(const CZQString& mainline, uint32_t changelistId, uint32_t eventId,
                                   const CZQString& comment, CMOXRollbackChangePreviewList*& preview, bool confirmed,
                                   CZQString& message, bool wantResultList) {
    CMOXRequestRollbackChange request;
    FillRollback(request, mainline, changelistId, eventId, CMOXRequestRollbackChange::kRollbackChange, comment,
                 confirmed, wantResultList);
    return RollbackOne(*this, request, preview, &message);
}

// Sends the same kind of request as RollbackChanges, always confirmed and with the merged file
// attached. No message is passed on, so a refusal shows only in the status.
uint8_t CMOXComms::RollbackChangesWithMerge(const CZQString& mainline, uint32_t changelistId, uint32_t eventId,
                                            const CZQString& comment, CMOXRollbackChangePreviewList*& preview,
                                            CZQFile* mergedFile, bool wantResultList) {
    // Tested before the request is built: a null file returns 2, nothing is sent and preview stays
    // as it was.
    if (!mergedFile) return kNoMergedFile;
    CMOXRequestRollbackChange request;
    FillRollback(request, mainline, changelistId, eventId, CMOXRequestRollbackChange::kRollbackChange, comment, true,
                 wantResultList);
    // The file must be attached before RollbackOne, because that call sends the request.
    request.SetLocalFile(mergedFile, false);
    return RollbackOne(*this, request, preview, nullptr);
}

// Differs from RollbackChangesWithMerge in its kind, kRollbackToVersion, and in needing no file.
// It too is sent as confirmed and drops the text of a refusal.
uint8_t CMOXComms::RollbackChangesToVersion(const CZQString& mainline, uint32_t changelistId, uint32_t eventId,
                                            const CZQString& comment, CMOXRollbackChangePreviewList*& preview,
                                            bool wantResultList) {
    CMOXRequestRollbackChange request;
    FillRollback(request, mainline, changelistId, eventId, CMOXRequestRollbackChange::kRollbackToVersion, comment,
                 true, wantResultList);
    return RollbackOne(*this, request, preview, nullptr);
}

// Shares its request and reply classes with GetTemplateListForBranch; m_wantList at 0 asks for the
// single template. The caller owns the result, and out is written only when a template arrives.
uint8_t CMOXComms::GetTemplateForBranch(const CZQString& mainline, const CZQString& branch, uint32_t branchId,
                                        CMOXBranchTemplate*& out) {
    CMOXRequestGetBranchTemplate request;
    request.m_mainline = mainline;
    request.m_branch = branch;
    request.m_branchId = branchId;
    request.m_wantList = 0;
    return RunOperation<CMOXRequestGetBranchTemplateResp>(request, [&](CMOXRequestGetBranchTemplateResp& reply) {
        // A reply that lacks the template is reported as kNoPayload, so out never receives a null
        // from this handler.
        if (!reply.m_template) return CMOXCommsStatus::kNoPayload;
        out = reply.m_template.release();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::GetTemplateListForBranch(const CZQString& mainline, const CZQString& branch, uint32_t branchId,
                                            CMOXBranchTemplateList*& out) {
    CMOXRequestGetBranchTemplate request;
    request.m_mainline = mainline;
    request.m_branch = branch;
    request.m_branchId = branchId;
    // The one field that differs from GetTemplateForBranch. The handler must read m_templates to
    // match it, not m_template.
    request.m_wantList = 1;
    return RunOperation<CMOXRequestGetBranchTemplateResp>(request, [&](CMOXRequestGetBranchTemplateResp& reply) {
        if (!reply.m_templates) return CMOXCommsStatus::kNoPayload;
        out = reply.m_templates.release();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::EditBranchTemplate(const CZQString& mainline, const CZQString& branch, uint32_t branchId,
                                      const CZQString& rootPath, const CMOXBranchTemplate* branchTemplate) {
    CMOXRequestEditBranchTemplate request;
    request.m_mainline = mainline;
    request.m_branch = branch;
    request.m_branchId = branchId;
    // The text after the id carries the root path.
    request.m_comment = rootPath;
    // The request owns its template and deletes it, so it gets a clone and the caller keeps the
    // original. A null branchTemplate leaves the request without a template.
    if (branchTemplate) request.m_template.reset(branchTemplate->Clone());
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}
