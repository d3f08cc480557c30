// The label and share operations of the communications object.
#include "comms/CMOXComms.h"
#include "comms/CMOXFileOperationValues.h"
#include "comms/CMOXLabelValues.h"
#include "comms/MOXChannelExchange.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestLabel.h"
#include "protocol/CMOXRequestLabelQuery.h"
#include "protocol/CMOXRequestLabeledFilesReport.h"
#include "protocol/CMOXRequestShareFile.h"
#include "records/CLabelReportItem.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXLabel.h"
#include "records/CMOXLabelDiffItem.h"
#include "records/CMOXRule.h"

namespace {

// Labelling: the labelling target, busy cursor suppressed.
CMOXProgressUse Labelling(CMOXProgressTarget* target) {
    CMOXProgressUse use;
    use.slot = &CMOXProgressState::labelling;
    use.target = target;
    use.noBusyCursor = true;
    return use;
}

CMOXProgressUse Legacy(CMOXProgressTarget* target) { return CMOXProgressUse::Generic(target, false, true); }

// Hands an optional record of a reply over; 16 when it is absent.
template <class T>
uint8_t Hand(CZQOptionalRecord<T>& record, T*& out) {
    out = record.Take();
    return out ? CMOXCommsStatus::kOK : CMOXCommsStatus::kNoPayload;
}

// One page of a paged label reply joins the caller's list. A page that says
// more follow but names the position it was asked for would have every
// caller ask for it again for ever: a failure, and the page is left out.
template <class List, class Reply>
uint8_t TakePage(Reply& reply, CZQOptionalRecord<List>& page, List*& list, bool sort, uint32_t& position,
                 uint32_t& total, CZQString& errorText) {
    if (reply.GetCommandStatus() == CMOXCommsStatus::kTooManyItems && reply.m_nextPosition == position) {
        errorText.SafeFormat("The server answered the page at position %u with the same position again.",
                             static_cast<unsigned>(position));
        return kCmdStatusGeneralError;
    }
    std::unique_ptr<List> received(page.Take());
    if (!list) {
        list = received.release();
    } else if (received) {
        list->StealFrom(*received, sort);
    }
    position = reply.m_nextPosition;
    if (reply.m_total != kMOXNoTotal) total = reply.m_total;
    // A page that is not the last carries 202 (more follow).
    return reply.GetCommandStatus() == CMOXCommsStatus::kTooManyItems ? CMOXCommsStatus::kTooManyItems
                                                                       : CMOXCommsStatus::kOK;
}

}  // namespace

uint8_t CMOXComms::LabelFile(CMOXProgressTarget* progress, const CZQString& branch, const CZQString& repository,
                             const CZQStringList& fileNames, const CZQString& version, const CZQString& labelName,
                             uint32_t labelId, const CZQString& comment, bool recursive, bool overwrite,
                             const std::vector<int32_t>* versions) {
    CMOXRequestLabelFileOrDirectory request;
    PrepareLabelFile(request, branch, repository, fileNames, version, labelName, labelId, comment, recursive,
                     overwrite, versions);
    return LabelFile(progress, request);
}

void CMOXComms::PrepareLabelFile(CMOXRequestLabelFileOrDirectory& request, const CZQString& branch,
                                 const CZQString& repository, const CZQStringList& fileNames,
                                 const CZQString& version, const CZQString& labelName, uint32_t labelId,
                                 const CZQString& comment, bool recursive, bool overwrite,
                                 const std::vector<int32_t>* versions) {
    request.m_branch = branch;
    request.m_repository = repository;
    request.m_items.AddStringListToList(fileNames);
    request.m_version = version;
    request.m_label = labelName;
    request.m_labelId = labelId;
    request.m_comment = comment;
    request.m_recursive = recursive ? 1 : 0;
    request.m_removeFromPreviousVersions = overwrite ? 1 : 0;
    if (versions) request.m_versions = *versions;
}

CMOXLabelling::CMOXLabelling() { timestamp.UnsetDateTime(); }

CMOXResult MOXLabelItems(CMOXTransferChannel& channel, const CMOXLabelling& labelling) {
    CMOXRequestLabelFileOrDirectory request;
    CMOXComms::PrepareLabelFile(request, labelling.branch, labelling.repository, labelling.names, labelling.version,
                                labelling.label, kMOXNoLabelID, labelling.comment, labelling.recursive,
                                labelling.removeFromPreviousVersions, nullptr);
    request.m_apply = labelling.apply ? 1 : 0;
    request.m_timestamp = labelling.timestamp;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXGetLabeledFilesReport(CMOXTransferChannel& channel, const CZQString& repository,
                                    const CZQString& branch, const CZQString& label, bool recursive,
                                    std::unique_ptr<CLabelReportRepoItem>& tree) {
    tree.reset();
    CMOXRequestLabeledFilesReport request(repository, branch, label, recursive);
    return MOXExchangeOn<CZQRequestResponse>(channel, request, [&](CZQRequestResponse& reply) {
        if (auto* report = dynamic_cast<CMOXRequestLabeledFilesReportResp*>(&reply))
            tree.reset(report->m_tree.IsOwned() ? report->m_tree.Take() : nullptr);
    });
}

uint8_t CMOXComms::LabelFile(CMOXProgressTarget* progress, CMOXRequestLabelFileOrDirectory& request) {
    return RunOperation<CZQRequestResponse>(request, Labelling(progress), TakeNothing);
}

uint8_t CMOXComms::LabelFile(const std::vector<int32_t>& fileIds, uint32_t labelId, const CZQString& branch,
                             const CZQString& comment, bool overwrite, const CZQString& repository,
                             const std::vector<int32_t>& versions) {
    CMOXRequestLabelFileOrDirectory request;
    request.m_fileIds = fileIds;
    request.m_labelId = labelId;
    request.m_branch = branch;
    request.m_comment = comment;
    request.m_removeFromPreviousVersions = overwrite ? 1 : 0;
    request.m_repository = repository;
    request.m_versions = versions;
    return LabelFile(nullptr, request);
}

uint8_t CMOXComms::UnLabelFile(const std::vector<int32_t>& fileIds, const std::vector<int32_t>& versions,
                               uint32_t labelId, const CZQString& repository, const CZQString& branch,
                               const CZQString& comment) {
    CMOXRequestLabelFileOrDirectory request;
    request.m_comment = comment;
    request.m_fileIds = fileIds;
    request.m_labelId = labelId;
    request.m_versions = versions;
    request.m_repository = repository;
    request.m_branch = branch;
    request.m_apply = 0;
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

uint8_t CMOXComms::UpdateLabel(CZQString& name, CZQString& comment, const CZQString& mainline,
                               const CZQString& branchScope, bool hidden, uint32_t& labelId, bool create,
                               bool nameChanged, uint32_t subtypeId, uint32_t scopeBranchId) {
    CMOXRequestUpdateLabel request;
    PrepareUpdateLabel(request, name, comment, mainline, branchScope, hidden, labelId, create, nameChanged,
                       subtypeId, scopeBranchId);
    return RunOperation<CMOXRequestUpdateLabelResp>(request, [&](CMOXRequestUpdateLabelResp& reply) {
        labelId = reply.m_labelId;
        return CMOXCommsStatus::kOK;
    });
}

void CMOXComms::PrepareUpdateLabel(CMOXRequestUpdateLabel& request, const CZQString& name, const CZQString& comment,
                                   const CZQString& mainline, const CZQString& branchScope, bool hidden,
                                   uint32_t labelId, bool create, bool nameChanged, uint32_t subtypeId,
                                   uint32_t scopeBranchId) {
    request.m_labelId = labelId;
    request.m_name = name;
    request.m_description = comment;
    request.m_mainlineId = subtypeId;
    request.m_mainline = mainline;
    request.m_branchId = scopeBranchId;
    request.m_branch = branchScope;
    request.m_hidden = hidden ? 1 : 0;
    request.m_create = create ? 1 : 0;
    request.m_nameChanged = nameChanged ? 1 : 0;
}

uint8_t CMOXComms::DeleteLabel(uint32_t labelId, const CZQString& mainline) {
    CMOXRequestDeleteLabel request;
    PrepareDeleteLabel(request, labelId, mainline);
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

void CMOXComms::PrepareDeleteLabel(CMOXRequestDeleteLabel& request, uint32_t labelId, const CZQString& mainline) {
    request.m_labelId = labelId;
    request.m_mainline = mainline;
}

void CMOXComms::PrepareGetEnhancedLabelList(CMOXRequestGetEnhancedLabelList& request, const CZQString& mainline,
                                            const CZQString& branch, const CZQString& nameFilter) {
    request.m_mainline = mainline;
    request.m_branch = branch;
    request.m_file = nameFilter;
}

void CMOXComms::PrepareSearchLabel(CMOXRequestSearchLabel& request, CMOXRuleList* rules, const CZQString& mainline) {
    request.m_rules.Set(rules);
    request.m_mainline = mainline;
}

uint8_t CMOXComms::GetEnhancedLabelList(CMOXEnhancedLabelList*& labels, bool& pending, const CZQString& mainline,
                                        const CZQString& branch, const CZQString& nameFilter) {
    labels = nullptr;
    if (mainline.IsEmpty() && branch.IsEmpty()) {
        // Nothing to ask for: the connection is only made, and its status told.
        const uint8_t status = ServerConnect(false);
        if (status == CMOXCommsStatus::kOK) ServerDisconnect(false);
        return status;
    }
    CMOXRequestGetEnhancedLabelList request;
    PrepareGetEnhancedLabelList(request, mainline.IsEmpty() ? branch : mainline, branch, nameFilter);
    return RunOperation<CMOXRequestGetEnhancedLabelListResp>(request, [&](CMOXRequestGetEnhancedLabelListResp& reply) {
        labels = reply.m_labels.Take();
        pending = reply.m_legacyLabelsPending != 0;
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::GetEnhancedLabelListAcrossMainlines(CZQStringList*& mainlines, CMOXEnhancedLabelListList*& lists) {
    mainlines = nullptr;
    lists = nullptr;
    CMOXRequestGetEnhancedLabelList request;
    return RunOperation<CMOXRequestGetEnhancedLabelListResp>(request, [&](CMOXRequestGetEnhancedLabelListResp& reply) {
        mainlines = reply.m_mainlines.Take();
        lists = reply.m_labelLists.Take();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::SearchForEnhancedLabelList(CMOXEnhancedLabelList*& labels, const CMOXRuleList* rules,
                                              const CZQString& mainline) {
    labels = nullptr;
    CMOXRequestSearchLabel request;
    PrepareSearchLabel(request, const_cast<CMOXRuleList*>(rules), mainline);
    return RunOperation<CMOXRequestSearchLabelResp>(request, [&](CMOXRequestSearchLabelResp& reply) {
        labels = reply.m_labels.Take();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::GetLabelHistory(CMOXEnhancedLabelEventList*& events, uint32_t labelId, const CZQString& mainline) {
    events = nullptr;
    CMOXRequestGetLabelHistory request;
    request.m_labelId = labelId;
    request.m_mainline = mainline;
    return RunOperation<CMOXRequestGetLabelHistoryResp>(request, [&](CMOXRequestGetLabelHistoryResp& reply) {
        events = reply.m_events.Take();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::GetLabelFileList(CMOXEnhancedLabelFileList*& list, uint32_t labelId, const CZQString& mainline,
                                    uint32_t& position, uint32_t& total) {
    CMOXRequestGetLabelFiles request;
    request.m_labelId = labelId;
    request.m_mainline = mainline;
    request.m_position = position;
    return RunOperation<CMOXRequestGetLabelFilesResp>(
        request, CMOXProgressUse(),
        [&](CMOXRequestGetLabelFilesResp& reply) {
            return TakePage(reply, reply.m_files, list, true, position, total, m_lastError);
        },
        true);
}

uint8_t CMOXComms::GetLabelDiff(CMOXLabelDiffItemList*& list, uint32_t firstLabelId, uint32_t secondLabelId,
                                const CZQString& mainline, uint32_t& position, uint32_t& total) {
    CMOXRequestDiffLabel request;
    request.m_firstLabelId = firstLabelId;
    request.m_secondLabelId = secondLabelId;
    request.m_mainline = mainline;
    request.m_position = position;
    return RunOperation<CMOXRequestDiffLabelResp>(
        request, CMOXProgressUse(),
        [&](CMOXRequestDiffLabelResp& reply) {
            return TakePage(reply, reply.m_differences, list, false, position, total, m_lastError);
        },
        true);
}

uint8_t CMOXComms::GetLabelList(const CZQString& mainline, CMOXLabelList*& labels) {
    labels = nullptr;
    CMOXRequestGetLabelList request;
    request.m_mainline = mainline;
    return RunOperation<CMOXRequestGetLabelListResp>(
        request, [&](CMOXRequestGetLabelListResp& reply) { return Hand(reply.m_labels, labels); });
}

uint8_t CMOXComms::GetLabelsAcrossMainlines(CZQStringList*& mainlines, CMOXLabelListList*& lists) {
    mainlines = nullptr;
    lists = nullptr;
    CMOXRequestGetLabelList request;
    return RunOperation<CMOXRequestGetLabelListResp>(request, [&](CMOXRequestGetLabelListResp& reply) {
        if (!reply.m_mainlines.Get() || !reply.m_labelLists.Get()) return CMOXCommsStatus::kNoPayload;
        mainlines = reply.m_mainlines.Take();
        lists = reply.m_labelLists.Take();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::GetLabeledFilesReport(CMOXRequestLabeledFilesReport& request, CLabelReportRepoItem*& tree,
                                         CMOXProgressTarget* progress) {
    tree = nullptr;
    return RunOperation<CMOXRequestLabeledFilesReportResp>(request, CMOXProgressUse::Generic(progress, true, false),
                                                           [&](CMOXRequestLabeledFilesReportResp& reply) {
                                                               tree = reply.m_tree.Take();
                                                               return CMOXCommsStatus::kOK;
                                                           });
}

CMOXResult CMOXComms::GetLabeledFilesReport(const CZQString& repository, const CZQString& branch,
                                            const CZQString& label, bool recursive, CLabelReportRepoItem*& tree,
                                            CMOXProgressTarget* progress) {
    CMOXRequestLabeledFilesReport request;
    request.m_repository = repository;
    request.m_branch = branch;
    request.m_label = label;
    request.m_recursive = recursive ? 1 : 0;
    return ResultOf(GetLabeledFilesReport(request, tree, progress));
}

uint8_t CMOXComms::GetLegacyLabelList(const CZQString& mainline, CMOXLabelList*& labels,
                                      CMOXProgressTarget* progress) {
    labels = nullptr;
    CMOXRequestGetOldLabelList request;
    request.m_mainline = mainline;
    return RunOperation<CMOXRequestGetOldLabelListResp>(
        request, Legacy(progress), [&](CMOXRequestGetOldLabelListResp& reply) { return Hand(reply.m_labels, labels); });
}

uint8_t CMOXComms::DeleteLegacyLabelList(const CZQString& mainline, const std::vector<int32_t>* labelIds,
                                         CMOXProgressTarget* progress) {
    CMOXRequestDeleteOldLabelList request;
    if (labelIds) request.m_labelIds = *labelIds;
    request.m_mainline = mainline;
    return RunOperation<CZQRequestResponse>(request, Legacy(progress), TakeNothing);
}

uint8_t CMOXComms::GetLegacyLabelBranchList(const CZQString& mainline, uint32_t legacyLabelId,
                                            std::vector<int32_t>& branchIds, std::vector<int32_t>& fileCounts,
                                            CMOXProgressTarget* progress) {
    CMOXRequestGetOldLabelBranchList request;
    request.m_labelId = legacyLabelId;
    request.m_mainline = mainline;
    return RunOperation<CMOXRequestGetOldLabelBranchListResp>(
        request, Legacy(progress), [&](CMOXRequestGetOldLabelBranchListResp& reply) {
            // The reply has no status of its own: its two lists are the
            // answer, both empty for a label on no branch. A reply that
            // ends before both were read answers nothing.
            if (!reply.IsComplete()) {
                m_lastError = "The server sent no branch list for the legacy label.";
                return CMOXCommsStatus::kNoPayload;
            }
            branchIds = std::move(reply.m_branchIds);
            fileCounts = std::move(reply.m_fileCounts);
            return CMOXCommsStatus::kOK;
        });
}

uint8_t CMOXComms::UpgradeLegacyLabels(const CZQString& mainline, const std::vector<int32_t>& labelIds,
                                       const std::vector<int32_t>& branchIds, const CZQString& description,
                                       CMOXProgressTarget* progress) {
    CMOXRequestUpgradeOldLabelList request;
    request.m_labelIds = labelIds;
    request.m_branchIds = branchIds;
    request.m_description = description;
    request.m_mainline = mainline;
    return RunOperation<CZQRequestResponse>(request, Legacy(progress), TakeNothing);
}

namespace {
void FillShare(const CZQString& branch, const CZQString& sourceRepository, const CZQString& destinationRepository,
               const CZQStringList& fileNames, const CZQString& comment, bool recursive,
               CMOXRequestShareFile& request) {
    request.m_sourceRepository = sourceRepository;
    request.m_destinationRepository = destinationRepository;
    request.m_branch = branch;
    request.m_files.AddStringListToList(fileNames);
    request.m_comment = comment;
    request.m_recursive = recursive ? 1 : 0;
}

void FillBreakShare(const CZQString& branch, const CZQString& repository, const CZQStringList& fileNames,
                    const CZQString& comment, bool recursive, CMOXRequestBreakShareFile& request) {
    request.m_repository = repository;
    request.m_branch = branch;
    request.m_files.AddStringListToList(fileNames);
    request.m_comment = comment;
    request.m_recursive = recursive ? 1 : 0;
}
}  // namespace

uint8_t CMOXComms::CreateShare(const CZQString& branch, const CZQString& sourceRepository,
                               const CZQString& destinationRepository, const CZQStringList& fileNames,
                               const CZQString& comment, bool recursive) {
    CMOXRequestShareFile request;
    FillShare(branch, sourceRepository, destinationRepository, fileNames, comment, recursive, request);
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

CMOXResult MOXCreateShare(CMOXTransferChannel& channel, const CZQString& branch, const CZQString& sourceRepository,
                          const CZQString& destinationRepository, const CZQStringList& fileNames,
                          const CZQString& comment, bool recursive) {
    CMOXRequestShareFile request;
    FillShare(branch, sourceRepository, destinationRepository, fileNames, comment, recursive, request);
    return MOXStatusOn(channel, request);
}

uint8_t CMOXComms::BreakShare(const CZQString& branch, const CZQString& repository, const CZQStringList& fileNames,
                              const CZQString& comment, bool recursive) {
    CMOXRequestBreakShareFile request;
    FillBreakShare(branch, repository, fileNames, comment, recursive, request);
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

CMOXResult MOXBreakShare(CMOXTransferChannel& channel, const CZQString& branch, const CZQString& repository,
                         const CZQStringList& fileNames, const CZQString& comment, bool recursive) {
    CMOXRequestBreakShareFile request;
    FillBreakShare(branch, repository, fileNames, comment, recursive, request);
    return MOXStatusOn(channel, request);
}

uint8_t CMOXComms::BreakShareAcrossAllBranches(const CZQString& branch, const CZQString& repository,
                                               const CZQStringList& fileNames, const CZQString& comment,
                                               CMOXProgressTarget* progress) {
    CMOXRequestBreakShareAcrossAllBranches request;
    request.m_repository = repository;
    request.m_branch = branch;
    request.m_files.AddStringListToList(fileNames);
    request.m_comment = comment;
    return RunOperation<CZQRequestResponse>(request, CMOXProgressUse::Generic(progress, false, false), TakeNothing);
}

CMOXResult MOXSaveLabel(CMOXTransferChannel& channel, const CMOXLabelDefinition& label) {
    CMOXRequestUpdateLabel request;
    CMOXComms::PrepareUpdateLabel(request, label.name, label.description, label.mainline, label.scopeBranch,
                                  label.hidden, label.labelId, label.create, label.renamed);
    if (!label.currentName.IsEmpty()) request.m_currentName = label.currentName;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXRemoveLabel(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& name,
                          const CZQString& branch) {
    CMOXRequestDeleteLabel request;
    CMOXComms::PrepareDeleteLabel(request, 0xFFFFFFFFu, mainline);
    request.m_name = name;
    request.m_branch = branch;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXGetLabels(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& branch,
                        std::unique_ptr<CMOXEnhancedLabelList>& labels) {
    labels.reset();
    CMOXRequestGetEnhancedLabelList request;
    CMOXComms::PrepareGetEnhancedLabelList(request, mainline, branch, CZQString());
    return MOXExchangeOn<CMOXRequestGetEnhancedLabelListResp>(
        channel, request, [&](CMOXRequestGetEnhancedLabelListResp& reply) {
            // A read reply holds the list it read.
            if (reply.m_labels.IsOwned()) labels.reset(reply.m_labels.Take());
        });
}

CMOXResult MOXSearchLabels(CMOXTransferChannel& channel, const CZQString& mainline, CMOXRuleList& rules,
                           std::unique_ptr<CMOXEnhancedLabelList>& labels) {
    labels.reset();
    CMOXRequestSearchLabel request;
    CMOXComms::PrepareSearchLabel(request, &rules, mainline);
    const CMOXResult result =
        MOXExchangeOn<CMOXRequestSearchLabelResp>(channel, request, [&](CMOXRequestSearchLabelResp& reply) {
            if (reply.m_labels.IsOwned()) labels.reset(reply.m_labels.Take());
        });
    request.m_rules.Set(nullptr);
    return result;
}

CMOXResult MOXVoidCheckouts(CMOXTransferChannel& channel, const CZQString& branch, const CZQString& user,
                            const std::vector<CZQString>& files, bool bundled,
                            std::vector<CMOXResult>& answers) {
    answers.clear();
    const auto fill = [&](const CZQString& file, CMOXRequestVoidcheckoutFile& request) {
        request.m_user = user;
        request.m_branch = branch;
        request.m_file = file;
    };
    if (!bundled) {
        for (const CZQString& file : files) {
            CMOXRequestVoidcheckoutFile request;
            fill(file, request);
            answers.push_back(MOXStatusOn(channel, request));
        }
        return CMOXResult();
    }
    CMOXRequestBundledRequests bundle;
    for (const CZQString& file : files) {
        auto request = std::make_unique<CMOXRequestVoidcheckoutFile>();
        fill(file, *request);
        MOXStampForSession(*request, channel.SessionId());
        bundle.AddRequest(request.release());
    }
    // Each member's own status counts, not only the bundle's.
    return MOXExchangeOn<CMOXRequestBundledRequestsResp>(
        channel, bundle,
        [&](CMOXRequestBundledRequestsResp& reply) {
            for (uint32_t i = 1; i <= files.size(); ++i) {
                const CZQRequestResponse* member = reply.GetResponseAt(i);
                if (!member)
                    answers.push_back(
                        CMOXResult::Of(kCmdStatusGeneralError, CZQString("No reply for the file.")));
                else if (member->HasRequestFlags(CZQReqBuffer::kFlagFailure))
                    answers.push_back(CMOXResult::Of(member->GetCommandStatus(), member->GetErrorTextRef()));
                else
                    answers.push_back(CMOXResult());
            }
        },
        true);
}
