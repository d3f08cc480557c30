// The branch and mainline operations of the communications object.
#include <memory>

#include "comms/CMOXBranchValues.h"
#include "comms/CMOXComms.h"
#include "comms/MOXChannelExchange.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestBranchAttributes.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestPromoteBranch.h"
#include "protocol/CMOXRequestUpgradeMainline.h"
#include "records/CMOXBranch.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "protocol/CZQSocket.h"

namespace {

constexpr uint32_t kAttributeInactive = 4;

}  // namespace

uint8_t CMOXComms::ExchangeWithProgress(CZQRequest& request, CMOXProgressTarget* progress, bool withCancel,
                                        CZQRequestResponse*& reply) {
    reply = nullptr;
    uint8_t status = ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    {
        CMOXProgressScope scope(m_progress.generic, progress, withCancel ? m_socket.get() : nullptr, m_sessionId);
        status = ProcessRequestWithResponse(&request, reply);
    }
    ServerDisconnect(false);
    return status;
}

namespace {

// Exchanges and keeps the reply only when it is of class T.
template <class T>
uint8_t ExchangeFor(CMOXComms& comms, CZQRequest& request, CMOXProgressTarget* progress, T*& out) {
    out = nullptr;
    CZQRequestResponse* reply = nullptr;
    const uint8_t status = comms.ExchangeWithProgress(request, progress, true, reply);
    std::unique_ptr<CZQRequestResponse> owned(reply);
    if (auto* typed = dynamic_cast<T*>(reply)) {
        owned.release();
        out = typed;
    }
    return status;
}

}  // namespace

namespace {

// An exchange whose reply carries only the status.
uint8_t StatusOf(CMOXComms& comms, CZQRequest& request, CMOXProgressTarget* progress, bool withCancel) {
    CZQRequestResponse* reply = nullptr;
    const uint8_t status = comms.ExchangeWithProgress(request, progress, withCancel, reply);
    delete reply;
    return status;
}

}  // namespace

uint8_t CMOXComms::CreateBranch(CMOXRequestAddBranch& request, CMOXProgressTarget* progress) {
    return StatusOf(*this, request, progress, true);
}

uint8_t CMOXComms::RemoveBranch(CMOXRequestRemoveBranch& request) { return StatusOf(*this, request, nullptr, false); }

CMOXResult CMOXComms::RemoveBranch(const CZQString& mainline, const CZQString& branch, const CZQString& comment,
                                   bool destroy, const uint32_t* ownerId) {
    CMOXRequestRemoveBranch request;
    request.m_branch = branch;
    request.m_repository = mainline;
    request.m_comment = comment;
    request.m_destroy = destroy ? 1 : 0;
    if (ownerId) {
        request.m_ownerIdGiven = 1;
        request.m_ownerId = *ownerId;
    }
    return ResultOf(RemoveBranch(request));
}

uint8_t CMOXComms::RebaseBranch(CMOXRequestRebaseBranch& request, CMOXRequestRebaseBranchResp*& reply,
                                CMOXProgressTarget* progress) {
    return ExchangeFor(*this, request, progress, reply);
}

uint8_t CMOXComms::PromoteBranch(CMOXRequestPromoteBranch& request, CMOXRequestPromoteBranchResp*& reply,
                                 CMOXProgressTarget* progress) {
    return ExchangeFor(*this, request, progress, reply);
}

uint8_t CMOXComms::RebaseFile(CMOXRequestRebaseFile& request, CMOXRequestRebaseFileResp*& reply,
                              CMOXProgressTarget* progress) {
    return ExchangeFor(*this, request, progress, reply);
}

uint8_t CMOXComms::PromoteFile(CMOXRequestPromoteFile& request, CMOXRequestPromoteFileResp*& reply,
                               CMOXProgressTarget* progress) {
    return ExchangeFor(*this, request, progress, reply);
}

uint8_t CMOXComms::ChangeBranchType(CMOXRequestChangeBranchType& request) {
    return StatusOf(*this, request, nullptr, false);
}

namespace {
void FillTypeChange(const CMOXBranchTypeChange& change, CMOXRequestChangeBranchType& request) {
    request.m_repository = change.repository;
    request.m_branch = change.branch;
    request.m_branchId = change.branchId;
    request.m_currentOwner = change.currentOwner;
    request.m_currentOwnerId = change.currentOwnerId;
    request.m_newOwner = change.newOwner;
    request.m_newOwnerId = change.newOwnerId;
    request.m_newBranchName = change.newName;
    request.m_comment = change.comment;
    request.m_makeBaseline = change.makeBaseline ? 1 : 0;
    request.m_includeRelated = change.includeRelated ? 1 : 0;
}
}  // namespace

CMOXResult CMOXComms::ChangeBranchType(const CMOXBranchTypeChange& change) {
    CMOXRequestChangeBranchType request;
    FillTypeChange(change, request);
    return ResultOf(ChangeBranchType(request));
}

CMOXResult MOXChangeBranchType(CMOXTransferChannel& channel, const CMOXBranchTypeChange& change) {
    CMOXRequestChangeBranchType request;
    FillTypeChange(change, request);
    return MOXStatusOn(channel, request);
}

CMOXResult MOXFreezeBranch(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& branch,
                           bool freeze) {
    CMOXRequestFreezeBranch frozen;
    CMOXRequestUnfreezeBranch unfrozen;
    CMOXRequestFreezeBranch& request = freeze ? frozen : static_cast<CMOXRequestFreezeBranch&>(unfrozen);
    request.m_mainline = mainline;
    request.m_branch = branch;
    return MOXStatusOn(channel, request);
}

uint8_t CMOXComms::FreezeBranch(const CZQString& mainline, const CZQString& branch) {
    CMOXRequestFreezeBranch request;
    request.m_mainline = mainline;
    request.m_branch = branch;
    return StatusOf(*this, request, nullptr, false);
}

uint8_t CMOXComms::UnfreezeBranch(const CZQString& mainline, const CZQString& branch) {
    CMOXRequestUnfreezeBranch request;
    request.m_mainline = mainline;
    request.m_branch = branch;
    return StatusOf(*this, request, nullptr, false);
}

uint8_t CMOXComms::RenameBranch(const char* mainline, const char* oldName, const char* newName, const char* comment,
                                bool isMainline, CMOXProgressTarget* progress) {
    CMOXRequestRenameBranch request(mainline, oldName, newName, comment, isMainline ? 1 : 0);
    return StatusOf(*this, request, isMainline ? progress : nullptr, false);
}

uint8_t CMOXComms::RestoreBranch(const char* mainline, const char* branch, const char* comment, uint32_t branchId) {
    CMOXRequestRestoreBranch request(mainline, branch);
    request.m_comment = comment;
    request.SetOwnerId(branchId);
    return StatusOf(*this, request, nullptr, false);
}

namespace {

void FillAttributes(CMOXRequestSetBranchAttributes& request, const CZQString& mainline, uint32_t mask,
                    uint32_t values, bool flag, const CZQString& comment) {
    request.m_mainline = mainline;
    request.m_mask = mask;
    request.m_values = values;
    request.m_commentGiven = flag ? 1 : 0;
    request.m_comment = comment;
}

bool ActivatesMainline(uint32_t mask, uint32_t values) {
    return (mask & kAttributeInactive) != 0 && (values & kAttributeInactive) == 0;
}

}  // namespace

uint8_t CMOXComms::SetBranchAttributes(const CZQString& mainline, const CZQString& branch, uint32_t mask,
                                       uint32_t values, bool flag, const CZQString& comment,
                                       CMOXProgressTarget* progress) {
    CMOXRequestSetBranchAttributes request;
    FillAttributes(request, mainline, mask, values, flag, comment);
    request.m_branch = branch;
    CZQRequestResponse* reply = nullptr;
    const uint8_t status = ExchangeWithProgress(request, progress, false, reply);
    delete reply;
    if (status == CMOXCommsStatus::kOK && m_cache && ActivatesMainline(mask, values) && branch.Compare(mainline) == 0)
        m_cache->ResetCacheForActivatedMainline();
    return status;
}

uint8_t CMOXComms::SetBranchAttributes(const CZQString& mainline, uint32_t branchId, uint32_t secondId,
                                       uint32_t mask, uint32_t values, bool flag, const CZQString& comment,
                                       CMOXProgressTarget* progress) {
    CMOXRequestSetBranchAttributes request;
    FillAttributes(request, mainline, mask, values, flag, comment);
    request.m_branchId = branchId;
    request.m_ownerId = secondId;
    CZQRequestResponse* reply = nullptr;
    const uint8_t status = ExchangeWithProgress(request, progress, false, reply);
    delete reply;
    if (status == CMOXCommsStatus::kOK && m_cache && ActivatesMainline(mask, values) && branchId == 0)
        m_cache->ResetCacheForActivatedMainline();
    return status;
}

CMOXResult MOXSetBranchAttributes(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& branch,
                                  uint32_t mask, uint32_t values, bool commentGiven, const CZQString& comment) {
    CMOXRequestSetBranchAttributes request;
    FillAttributes(request, mainline, mask, values, commentGiven, comment);
    request.m_branch = branch;
    return MOXStatusOn(channel, request);
}

static_assert(CMOXBranchSecurity::kAllBranches == CMOXRequestGetBranchPropertiesResp::kSecurityAllBranches &&
                  CMOXBranchSecurity::kOwn == CMOXRequestGetBranchPropertiesResp::kSecurityOwn &&
                  CMOXBranchSecurity::kParent == CMOXRequestGetBranchPropertiesResp::kSecurityParent,
              "the branch security values are the server's");
static_assert(CMOXBranchSecurityCopy::kAllBranches == CMOXRequestSetBranchProperties::kCopyAllBranches &&
                  CMOXBranchSecurityCopy::kParent == CMOXRequestSetBranchProperties::kCopyParent &&
                  CMOXBranchSecurityCopy::kServerLevel == CMOXRequestSetBranchProperties::kCopyServerLevel,
              "the security copy values are the server's");

CMOXResult MOXSetBranchSecurity(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& branch,
                                uint32_t security, uint32_t copyFrom) {
    CMOXRequestSetBranchProperties request;
    request.m_mainline = mainline;
    request.m_branch = branch;
    request.m_branchSecurity = security;
    request.m_initialSecurity = copyFrom;
    request.m_setSecurity = 1;
    return MOXStatusOn(channel, request);
}

CMOXBranchProperties::CMOXBranchProperties() = default;
CMOXBranchProperties::~CMOXBranchProperties() = default;
CMOXBranchProperties::CMOXBranchProperties(CMOXBranchProperties&&) noexcept = default;
CMOXBranchProperties& CMOXBranchProperties::operator=(CMOXBranchProperties&&) noexcept = default;

CMOXResult MOXGetBranchProperties(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& branch,
                                  bool indexDetails, CMOXBranchProperties& out) {
    out = CMOXBranchProperties();
    CMOXRequestGetBranchProperties request;
    request.m_mainline = mainline;
    request.m_branch = branch;
    request.m_indexDetails = indexDetails ? 1 : 0;
    return MOXExchangeWholeOn<CMOXRequestGetBranchPropertiesResp>(
        channel, request, [&](CMOXRequestGetBranchPropertiesResp& reply) {
            out.branch = std::move(reply.m_branch);
            out.security = reply.m_branchSecurity;
        });
}

CMOXResult MOXGetMainlineOptions(CMOXTransferChannel& channel, const CZQString& mainline,
                                 std::unique_ptr<CMOXMainlineOptions>& options, bool whole) {
    options.reset();
    CMOXRequestGetBranchProperties request;
    request.m_mainline = mainline;
    request.m_branch = mainline;
    request.m_wantMainlineOptions = 1;
    CMOXResult result = MOXExchangeOn<CMOXRequestGetBranchPropertiesResp>(
        channel, request, [&](CMOXRequestGetBranchPropertiesResp& reply) {
            if (!whole || reply.IsComplete()) options = std::move(reply.m_options);
        });
    if (result.Ok() && !options) result = CMOXResult::WrongReply();
    return result;
}

CMOXResult MOXSetMainlineOptions(CMOXTransferChannel& channel, const CZQString& mainline,
                                 const CMOXMainlineOptions& options) {
    CMOXRequestSetBranchProperties request;
    request.m_mainline = mainline;
    request.m_branch = mainline;
    request.m_branchSecurity = 0;
    request.m_initialSecurity = 0;
    request.m_setSecurity = 0;
    request.SetOptions(&options);
    return MOXStatusOn(channel, request);
}

uint8_t CMOXComms::SetBranchProperties(const CZQString& mainline, const CZQString& branch, uint32_t securityLevel,
                                       uint32_t securityMode, bool securityChanged,
                                       const CMOXMainlineOptions* options, bool optionsChanged) {
    CMOXRequestSetBranchProperties request;
    request.m_mainline = mainline;
    request.m_branch = branch;
    request.m_branchSecurity = securityLevel;
    request.m_initialSecurity = securityMode;
    request.m_setSecurity = securityChanged ? 1 : 0;
    request.m_setOptions = optionsChanged ? 1 : 0;
    request.SetOptions(optionsChanged ? options : nullptr);
    return StatusOf(*this, request, nullptr, false);
}

uint8_t CMOXComms::ExportRepositoryToMainline(const CZQString& destinationMainline,
                                              const CZQString& destinationRepository,
                                              const CZQString& sourceMainline, const CZQString& sourceRepository,
                                              const CZQString& comment, uint32_t connectionId,
                                              CMOXProgressTarget* progress) {
    CMOXRequestExportRepositoryToMainline request;
    request.m_destination = destinationMainline;
    request.m_destinationRepository = destinationRepository;
    request.m_sourceBranch = sourceMainline;
    request.m_sourceRepository = sourceRepository;
    request.m_comment = comment;
    request.m_connectionId = connectionId;
    return StatusOf(*this, request, progress, false);
}

uint8_t CMOXComms::RemoveBaseRepo(const CZQString& mainline, const CZQString& comment) {
    CMOXRequestRemoveBaseRepository request;
    request.m_mainline = mainline;
    request.m_comment = comment;
    return StatusOf(*this, request, nullptr, false);
}

uint8_t CMOXComms::AddBaseRepository(CZQString& mainline, bool existing, const CZQString& connection,
                                     const CZQString& location, const CZQString& comment,
                                     CMOXCustomFieldList** customFields, CMOXStateList** states,
                                     CMOXWorkflowList** workflows, bool caseSensitive, CMOXProgressTarget* progress) {
    CMOXRequestAddBaseRepository request;
    request.m_comment = comment;
    request.m_caseSensitive = caseSensitive ? 1 : 0;
    if (existing) {
        request.m_connectionName = connection;
        request.m_mainline = location;
        request.m_existingInRDBMS = 1;
    } else if (!connection.IsEmpty()) {
        request.m_connectionName = connection;
        request.m_mainline = mainline;
        request.m_existingInRDBMS = 0;
    } else {
        // A mainline outside a database is named by its location alone; the
        // server refuses a request that names none.
        request.m_directory = location;
        request.m_existingInRDBMS = 0;
    }
    CZQRequestResponse* raw = nullptr;
    const uint8_t status = ExchangeWithProgress(request, progress, false, raw);
    std::unique_ptr<CZQRequestResponse> owned(raw);
    auto* reply = dynamic_cast<CMOXRequestAddBaseRepositoryResp*>(raw);
    if (reply && reply->IsComplete()) {
        if (!reply->m_mainline.IsEmpty() && reply->m_mainline.Compare(mainline) != 0) mainline = reply->m_mainline;
        if (customFields) *customFields = reply->TakeCustomFields();
        if (states) *states = reply->TakeStates();
        if (workflows) *workflows = reply->TakeWorkflows();
    }
    if (status == CMOXCommsStatus::kOK && m_cache) m_cache->ResetCacheForActivatedMainline();
    return status;
}

uint8_t CMOXComms::DestroyMainline(uint32_t connectionId, const CZQString& mainline, CMOXProgressTarget* progress) {
    CMOXRequestDestroyMainline request;
    request.m_connectionId = connectionId;
    request.m_mainline = mainline;
    return StatusOf(*this, request, progress, false);
}

uint8_t CMOXComms::UpgradeMainlineBranch(const char* mainline, CMOXProgressTarget* progress,
                                         const CZQString& connection, bool flag, uint32_t option, uint32_t& result,
                                         CMOXCustomFieldList* customFields, CMOXStateList* states,
                                         CMOXWorkflowList* workflows, bool owned) {
    CMOXRequestUpgradeMainline request;
    request.m_mainline = mainline;
    request.m_destination = connection;
    request.m_upgradeFlag = flag ? 1 : 0;
    request.m_customFields = customFields;
    request.m_states = states;
    request.m_workflows = workflows;
    request.SetNeedToDeleteFlags(owned ? 1 : 0);
    request.m_ignoreErrors = option;
    CZQRequestResponse* raw = nullptr;
    const uint8_t status = ExchangeWithProgress(request, progress, false, raw);
    std::unique_ptr<CZQRequestResponse> held(raw);
    if (auto* reply = dynamic_cast<CMOXRequestUpgradeMainlineResp*>(raw)) result = reply->m_destinationCheck;
    if (status == CMOXCommsStatus::kOK && m_cache) m_cache->ResetCacheForActivatedMainline();
    return status;
}

uint8_t CMOXComms::ConvertMainline(const char* mainline, uint32_t, CMOXProgressTarget* progress) {
    CMOXRequestUpgradeMainline request;
    request.m_mainline = mainline;
    CZQRequestResponse* reply = nullptr;
    const uint8_t status = ExchangeWithProgress(request, progress, false, reply);
    delete reply;
    if (status == CMOXCommsStatus::kOK && m_cache) m_cache->ResetCacheForActivatedMainline();
    return status;
}
