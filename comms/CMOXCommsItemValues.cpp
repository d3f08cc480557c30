// A file's or repository's properties, history and version thumbnails for
// the desktop views, handed over as values, and the branch removal and item
// restore those views send (CMOXItemValues.h).
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "comms/MOXChannelExchange.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestDiffDetails.h"
#include "protocol/CMOXRequestGetThumbnails.h"
#include "protocol/CMOXRequestHistory.h"
#include "protocol/CMOXRequestProperty.h"
#include "records/CMOXEvent.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "records/CVRThumbnailList.h"

CMOXItemProperties::CMOXItemProperties() = default;
CMOXItemProperties::~CMOXItemProperties() = default;
CMOXItemProperties::CMOXItemProperties(CMOXItemProperties&&) noexcept = default;
CMOXItemProperties& CMOXItemProperties::operator=(CMOXItemProperties&&) noexcept = default;

CMOXFileHistory::CMOXFileHistory() = default;
CMOXFileHistory::~CMOXFileHistory() = default;

CMOXThumbnails::CMOXThumbnails() = default;
CMOXThumbnails::~CMOXThumbnails() = default;

bool CMOXThumbnails::GetAt(uint32_t index, CZQString& path, CZQString& version,
                           const CVRThumbnail*& thumbnail) const {
    const CZQString* p = m_paths.GetStringAt(index);
    const CZQString* v = m_versions.GetStringAt(index);
    if (index == 0 || !p || !v) return false;
    path = *p;
    version = *v;
    thumbnail = m_thumbnails ? m_thumbnails->GetThumbnailAt(index) : nullptr;
    return true;
}

bool CMOXThumbnails::Any() const { return m_thumbnails && m_thumbnails->GetCount() > 0; }

namespace {
void FillPropertiesRequest(const CZQString& repository, const CZQString& branch, const CZQString& itemName,
                           bool branchLocation, bool includeFiles, CMOXRequestProperty& request) {
    request.m_location = repository;
    request.m_branch = branch;
    request.m_itemName = itemName;
    request.m_branchLocationFetch = branchLocation ? 1 : 0;
    request.m_includeFiles = includeFiles ? 1 : 0;
}

void TakeProperties(CMOXRequestPropertyResp& properties, CMOXItemProperties& out) {
    out.file.reset(properties.TakeFile());
    out.repository.reset(properties.TakeRepository());
    out.complete = properties.IsComplete();
    out.workingDirectory = properties.m_workingDirectory;
    out.repositoryPath = properties.m_repositoryPath;
    out.branch = properties.m_branch;
    // Each comment's key is the position of its item in the record's list;
    // a key past the list's end names no item.
    const auto texts = [](const CZQDropdownData& table, uint32_t items, std::vector<CZQString>& into) {
        for (uint32_t i = 1; i <= table.GetCount(); ++i) {
            CZQString text;
            uint32_t position = 0;
            if (!table.GetEntryAt(i, &position, text) || position < 1 || position > items) continue;
            if (into.size() < position) into.resize(position);
            into[position - 1] = text;
        }
    };
    const CRepositoryObj* repository = out.repository.get();
    texts(properties.m_removedFileComments, repository ? repository->GetFiles().GetCount() : 0,
          out.removedFileComments);
    texts(properties.m_removedRepositoryComments, repository ? repository->GetSubRepositories().GetCount() : 0,
          out.removedRepositoryComments);
}
}  // namespace

CMOXResult MOXGetItemProperties(CMOXComms& comms, const CZQString& repository, const CZQString& branch,
                                const CZQString& itemName, CMOXItemProperties& out, bool branchLocation,
                                bool includeFiles) {
    out = CMOXItemProperties();
    CMOXRequestProperty request;
    FillPropertiesRequest(repository, branch, itemName, branchLocation, includeFiles, request);
    CZQRequestResponse* raw = nullptr;
    const CMOXResult result = comms.ResultOf(comms.GetOrSetProperties(request, raw));
    std::unique_ptr<CZQRequestResponse> reply(raw);
    if (auto* properties = result.Ok() ? dynamic_cast<CMOXRequestPropertyResp*>(raw) : nullptr)
        TakeProperties(*properties, out);
    return result;
}

CMOXResult MOXGetItemProperties(CMOXTransferChannel& channel, const CZQString& repository, const CZQString& branch,
                                const CZQString& itemName, CMOXItemProperties& out, bool branchLocation,
                                bool includeFiles) {
    out = CMOXItemProperties();
    CMOXRequestProperty request;
    FillPropertiesRequest(repository, branch, itemName, branchLocation, includeFiles, request);
    return MOXExchangeOn<CMOXRequestPropertyResp>(
        channel, request, [&](CMOXRequestPropertyResp& reply) { TakeProperties(reply, out); });
}

namespace {
void FillChangesRequest(const CZQString& repository, const CZQString& branch, const CZQString& itemName,
                        const CMOXItemPropertyChanges& changes, CMOXRequestProperty& request) {
    request.m_location = repository;
    request.m_branch = branch;
    request.m_itemName = itemName;
    if (changes.setFileType) {
        request.m_setFileType = 1;
        request.m_fileType = changes.fileType;
    }
    if (changes.setKeywordExpansion) {
        request.m_setKeywordExpansion = 1;
        request.m_keywordExpansion = changes.keywordExpansion;
    }
    request.m_setIntegration = changes.setIntegration ? 1 : 0;
    request.m_integrationUsesParent = changes.integrationUsesParent ? 1 : 0;
    request.m_integration = changes.integration;
    request.m_connectionNameGiven = changes.connectionNameGiven ? 1 : 0;
    request.m_issueModeGiven = changes.issueModeGiven ? 1 : 0;
    request.m_testCaseModeGiven = changes.testCaseModeGiven ? 1 : 0;
    request.m_requirementModeGiven = changes.requirementModeGiven ? 1 : 0;
    request.m_canOverrideGiven = changes.canOverrideGiven ? 1 : 0;
    if (changes.setWorkflow) {
        request.m_setWorkflow = 1;
        request.m_workflowMode = changes.workflowMode;
        request.m_workflowTemplateId = changes.workflowTemplateId;
    }
    request.m_setCodeReview = changes.setCodeReview ? 1 : 0;
    request.m_codeReviewUsesParent = changes.codeReviewUsesParent ? 1 : 0;
    request.m_codeReview = changes.codeReview;
    request.m_onCheckinGiven = changes.onCheckinGiven ? 1 : 0;
    request.m_onAddGiven = changes.onAddGiven ? 1 : 0;
}
}  // namespace

CMOXResult MOXSetItemProperties(CMOXComms& comms, const CZQString& repository, const CZQString& branch,
                                const CZQString& itemName, const CMOXItemPropertyChanges& changes) {
    CMOXRequestProperty request;
    FillChangesRequest(repository, branch, itemName, changes, request);
    CZQRequestResponse* raw = nullptr;
    const CMOXResult result = comms.ResultOf(comms.GetOrSetProperties(request, raw));
    delete raw;
    return result;
}

CMOXResult MOXChangeItemProperties(CMOXTransferChannel& channel, const CZQString& repository, const CZQString& branch,
                                   const CZQString& itemName, const CMOXItemPropertyChanges& changes,
                                   CMOXItemProperties& out) {
    out = CMOXItemProperties();
    CMOXRequestProperty request;
    FillChangesRequest(repository, branch, itemName, changes, request);
    return MOXExchangeOn<CMOXRequestPropertyResp>(
        channel, request, [&](CMOXRequestPropertyResp& reply) { TakeProperties(reply, out); });
}

CMOXResult MOXGetDiffDetails(CMOXComms& comms, const CZQString& repository, const CZQString& branch,
                             const CZQString& fileName, bool branchedCopies, bool historicVersions,
                             CMOXDiffDetails& details) {
    details = CMOXDiffDetails();
    CMOXRequestDiffDetails request;
    request.m_repository = repository;
    request.m_branch = branch;
    request.m_fileName = fileName;
    request.m_wantBranchedFiles = branchedCopies ? 1 : 0;
    request.m_wantHistoricVersions = historicVersions ? 1 : 0;
    CMOXRequestDiffDetailsResp* raw = nullptr;
    const CMOXResult result = comms.ResultOf(comms.GetDiffDetails(request, raw));
    std::unique_ptr<CMOXRequestDiffDetailsResp> reply(raw);
    if (!result.Ok() || !reply) return result;
    details.currentVersion = reply->m_currentVersion;
    details.workingDirectory = reply->m_workingDirectory;
    const auto at = [](const CZQStringList& list, uint32_t i) {
        const CZQString* text = list.GetStringAt(i);
        return text ? *text : CZQString();
    };
    for (uint32_t i = 1; i <= reply->m_branchedBranches.GetCount(); ++i)
        details.branchedCopies.push_back(
            {at(reply->m_branchedBranches, i), at(reply->m_branchedVersions, i), at(reply->m_branchedPaths, i)});
    for (uint32_t i = 1; i <= reply->m_historicVersions.GetCount(); ++i)
        details.historicVersions.push_back(at(reply->m_historicVersions, i));
    return result;
}

namespace {
void FillHistoryRequest(const CMOXFileHistoryQuery& query, CMOXRequestHistory& request) {
    request.m_mainline = query.mainline;
    request.m_branch = query.branch;
    request.m_itemRecordID = query.recordID;
    request.m_isRepository = query.isRepository ? 1 : 0;
    request.m_expandVersion = query.expandVersion;
    request.m_parentBranch = query.parentBranch;
    request.m_repositoryPath = query.repositoryPath;
    request.m_fileName = query.fileName;
    request.m_historyOption = query.historyOption;
}
}  // namespace

CMOXResult MOXGetFileHistory(CMOXTransferChannel& channel, const CMOXFileHistoryQuery& query,
                             std::unique_ptr<CMOXFileHistory>& history) {
    history.reset();
    CMOXRequestHistory request;
    FillHistoryRequest(query, request);
    return MOXExchangeOn<CMOXRequestHistoryResp>(
        channel, request, [&](CMOXRequestHistoryResp& reply) { history = MOXFileHistoryOf(reply); });
}

CMOXResult MOXGetFileHistory(CMOXComms& comms, const CMOXFileHistoryQuery& query,
                             std::unique_ptr<CMOXFileHistory>& history) {
    history.reset();
    CMOXRequestHistory request;
    FillHistoryRequest(query, request);
    CZQRequestResponse* raw = nullptr;
    const CMOXResult result = comms.ResultOf(comms.GetHistory(request, raw));
    std::unique_ptr<CZQRequestResponse> reply(raw);
    if (auto* answer = result.Ok() ? dynamic_cast<CMOXRequestHistoryResp*>(raw) : nullptr)
        history = MOXFileHistoryOf(*answer);
    return result;
}

std::unique_ptr<CMOXFileHistory> MOXFileHistoryOf(CMOXRequestHistoryResp& reply) {
    auto history = std::make_unique<CMOXFileHistory>();
    // A reply read from the server owns its lists.
    history->m_events.reset(reply.m_events.IsOwned() ? reply.m_events.Take() : nullptr);
    history->m_fullPath = reply.m_fullPath;
    history->m_branch = reply.m_branch;
    history->m_workingDirectory = reply.m_workingDirectory;
    history->m_flag = reply.m_flag;
    history->m_thumbnails.reset(reply.m_thumbnails.IsOwned() ? reply.m_thumbnails.Take() : nullptr);
    history->m_repositoryPath = reply.m_repositoryPath;
    return history;
}

CMOXResult MOXGetThumbnails(CMOXComms& comms, const CZQString& branch, const CZQStringList& paths,
                            const CZQStringList& versions, CMOXThumbnails& out) {
    out.m_paths.EmptyListAndDeleteContents();
    out.m_versions.EmptyListAndDeleteContents();
    out.m_thumbnails.reset();
    CMOXRequestGetThumbnails request;
    request.m_branch = branch;
    for (uint32_t i = 1; i <= paths.GetCount() && i <= versions.GetCount(); ++i)
        request.AddRequestInfo(*paths.GetStringAt(i), *versions.GetStringAt(i));
    CMOXRequestGetThumbnailsResp* raw = nullptr;
    const CMOXResult result = comms.ResultOf(comms.GetThumbnails(request, raw));
    std::unique_ptr<CMOXRequestGetThumbnailsResp> reply(raw);
    if (result.Ok() && reply) {
        reply->m_paths.Clone(out.m_paths);
        reply->m_versions.Clone(out.m_versions);
        out.m_thumbnails = std::move(reply->m_thumbnails);
    }
    return result;
}

namespace {
void FillRestore(const CZQString& branch, const CZQString& repository, const CZQString& name,
                 const CZQString& comment, bool recursive, CMOXRequestUndeleteFileOrDirectory& request) {
    request.m_branch = branch;
    request.m_repository = repository;
    request.m_name = name;
    request.m_comment = comment;
    request.m_recursive = recursive ? 1 : 0;
}
}  // namespace

CMOXResult MOXRestoreFileOrDirectory(CMOXTransferChannel& channel, const CZQString& branch,
                                     const CZQString& repository, const CZQString& name, const CZQString& comment,
                                     bool recursive) {
    CMOXRequestUndeleteFileOrDirectory request;
    FillRestore(branch, repository, name, comment, recursive, request);
    return MOXStatusOn(channel, request);
}

CMOXResult MOXRestoreFileOrDirectory(CMOXComms& comms, const CZQString& branch, const CZQString& repository,
                                     const CZQString& name, const CZQString& comment, bool recursive) {
    CMOXRequestUndeleteFileOrDirectory request;
    FillRestore(branch, repository, name, comment, recursive, request);
    CZQString refusal;
    const uint8_t status = comms.RestoreFileOrDir(request, refusal);
    return CMOXResult::Of(status, status == kCmdStatusOK ? CZQString() : refusal);
}
