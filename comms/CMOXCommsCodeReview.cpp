// Code review operations of the communications object: each one exchange of
// the common pattern; payloads are taken out of the reply before it is freed.
#include <memory>

#include "comms/CMOXCodeReviewValues.h"
#include "comms/CMOXComms.h"
#include "comms/MOXChannelExchange.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "records/CMOXGenerateEdScript.h"
#include "records/MOX_Constants.h"

namespace {

uint8_t Done(CZQRequestResponse&) { return CMOXCommsStatus::kOK; }

// Hands a reply's payload over when it has one; the out pointer stays otherwise.
template <class T>
void TakeInto(CZQOptionalRecord<T>& payload, T*& out) {
    if (payload.Get()) out = payload.Take();
}

// The requests both roads send.
void FillGet(CMOXRequestGetCodeReview& request, const CZQString& mainline, uint32_t reviewId) {
    request.m_mainline = mainline;
    request.m_reviewID = reviewId;
}
void FillList(CMOXRequestGetCodeReviewList& request, const CZQString& mainline, const CMOXRuleList* filter) {
    request.m_mainline = mainline;
    request.m_filter.Set(const_cast<CMOXRuleList*>(filter));
}
void FillSave(CMOXRequestAddEditCodeReview& request, const CZQString& mainline,
              const CMOXCodeReview& review) {
    request.m_mainline = mainline;
    request.m_review.Set(const_cast<CMOXCodeReview*>(&review));
}

}  // namespace

CMOXResult MOXCreateCodeReview(CMOXTransferChannel& channel, const CZQString& mainline,
                               const CMOXCodeReview& review, uint32_t& reviewId) {
    CMOXRequestAddEditCodeReview request;
    FillSave(request, mainline, review);
    return MOXExchangeOn<CMOXRequestAddEditCodeReviewResp>(
        channel, request, [&](CMOXRequestAddEditCodeReviewResp& reply) { reviewId = reply.m_reviewID; });
}

CMOXResult MOXSaveCodeReview(CMOXTransferChannel& channel, const CZQString& mainline,
                             const CMOXCodeReview& review) {
    CMOXRequestAddEditCodeReview request;
    FillSave(request, mainline, review);
    return MOXStatusOn(channel, request);
}

CMOXResult MOXGetCodeReview(CMOXTransferChannel& channel, const CMOXCodeReviewAsk& ask,
                            std::unique_ptr<CMOXCodeReview>& review,
                            std::unique_ptr<CMOXCodeReviewFileList>& files) {
    review.reset();
    files.reset();
    CMOXRequestGetCodeReview request;
    FillGet(request, ask.mainline, ask.reviewId);
    request.m_firstOption = ask.firstOption ? 1 : 0;
    request.m_withFiles = ask.withFiles ? 1 : 0;
    const CMOXResult result = MOXExchangeOn<CMOXRequestGetCodeReviewResp>(
        channel, request, [&](CMOXRequestGetCodeReviewResp& reply) {
            if (reply.m_review.Get()) review.reset(reply.m_review.Take());
            if (reply.m_files.Get()) files.reset(reply.m_files.Take());
        });
    return result.Ok() && !review ? CMOXResult::WrongReply() : result;
}

CMOXResult MOXGetCodeReviews(CMOXTransferChannel& channel, const CZQString& mainline,
                             const CMOXRuleList& filter, std::unique_ptr<CMOXCodeReviewList>& reviews) {
    reviews.reset();
    CMOXRequestGetCodeReviewList request;
    FillList(request, mainline, &filter);
    return MOXExchangeOn<CMOXRequestGetCodeReviewListResp>(channel, request,
                                                           [&](CMOXRequestGetCodeReviewListResp& reply) {
                                                               if (reply.m_reviews.Get())
                                                                   reviews.reset(reply.m_reviews.Take());
                                                           });
}

uint8_t CMOXComms::GetCodeReview(const CZQString& mainline, uint32_t reviewID, CMOXCodeReview*& review,
                                 CMOXCodeReviewFileList*& files) {
    CMOXRequestGetCodeReview request;
    FillGet(request, mainline, reviewID);
    return RunOperation<CMOXRequestGetCodeReviewResp>(request, [&](CMOXRequestGetCodeReviewResp& reply) {
        TakeInto(reply.m_review, review);
        TakeInto(reply.m_files, files);
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::GetCodeReviewList(const CZQString& mainline, const CMOXRuleList* filter,
                                     CMOXCodeReviewList*& reviews) {
    CMOXRequestGetCodeReviewList request;
    FillList(request, mainline, filter);
    return RunOperation<CMOXRequestGetCodeReviewListResp>(request, [&](CMOXRequestGetCodeReviewListResp& reply) {
        TakeInto(reply.m_reviews, reviews);
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::GetCodeReviewHistory(const CZQString& mainline, uint32_t reviewID,
                                        CMOXCodeReviewEventList*& events) {
    CMOXRequestGetCodeReviewHistory request;
    request.m_mainline = mainline;
    request.m_reviewID = reviewID;
    return RunOperation<CMOXRequestGetCodeReviewHistoryResp>(request,
                                                             [&](CMOXRequestGetCodeReviewHistoryResp& reply) {
                                                                 TakeInto(reply.m_events, events);
                                                                 return CMOXCommsStatus::kOK;
                                                             });
}

uint8_t CMOXComms::CreateCodeReview(const CZQString& mainline, const CMOXCodeReview& review, uint32_t& newID) {
    CMOXRequestAddEditCodeReview request;
    FillSave(request, mainline, review);
    return RunOperation<CMOXRequestAddEditCodeReviewResp>(request, [&](CMOXRequestAddEditCodeReviewResp& reply) {
        newID = reply.m_reviewID;
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::EditCodeReview(const CZQString& mainline, const CMOXCodeReview& review) {
    CMOXRequestAddEditCodeReview request;
    FillSave(request, mainline, review);
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::StartCodeReview(const CZQString& mainline, uint32_t reviewID, const CVRDateTime& dueDate,
                                   const CAdvDynamicArray& reviewers, const CZQString& notes) {
    CMOXRequestStartCodeReview request;
    request.m_mainline = mainline;
    request.m_reviewID = reviewID;
    request.m_dueDate = dueDate;
    request.m_reviewers = reviewers;
    request.m_notes = notes;
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::DeleteCodeReview(const CZQString& mainline, uint32_t reviewID) {
    CMOXRequestDeleteCodeReview request;
    request.m_mainline = mainline;
    request.m_reviewID = reviewID;
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::AddFileToCodeReview(const CZQString& mainline, uint32_t reviewID, uint32_t branchID,
                                       uint32_t branchFileID, const CZQString& repository,
                                       const CZQString& fileName, const CAdvDynamicArray& versions) {
    CMOXRequestAddCodeReviewFileVersions request;
    request.m_mainline = mainline;
    request.m_reviewID = reviewID;
    request.m_branchID = branchID;
    request.m_branchFileID = branchFileID;
    request.m_repository = repository;
    request.m_fileName = fileName;
    request.m_versions = versions;
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::AddMultipleFilesToCodeReview(CMOXRequestBundledRequests* bundle,
                                                CMOXRequestBundledRequestsResp*& reply) {
    return ProcessBundledRequestWithResponse(bundle, reply);
}

uint8_t CMOXComms::MarkCodeReviewFiles(const CZQString& mainline, uint32_t reviewID,
                                       const CAdvDynamicArray& reviewFileIDs, uint32_t reviewerID, uint8_t complete) {
    CMOXRequestMarkFileReviewComplete request;
    request.m_mainline = mainline;
    request.m_reviewID = reviewID;
    request.m_reviewerID = reviewerID;
    request.m_complete = complete;
    request.m_reviewFileIDs = reviewFileIDs;
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::MarkCodeReviewFilesComplete(const CZQString& mainline, uint32_t reviewID,
                                               const CAdvDynamicArray& reviewFileIDs, uint32_t reviewerID) {
    return MarkCodeReviewFiles(mainline, reviewID, reviewFileIDs, reviewerID, 1);
}

uint8_t CMOXComms::UnmarkCodeReviewFilesAsComplete(const CZQString& mainline, uint32_t reviewID,
                                                   const CAdvDynamicArray& reviewFileIDs, uint32_t reviewerID) {
    return MarkCodeReviewFiles(mainline, reviewID, reviewFileIDs, reviewerID, 0);
}

uint8_t CMOXComms::DeleteCodeReviewFile(const CZQString& mainline, uint32_t reviewID, uint32_t reviewFileID) {
    CMOXRequestDeleteCodeReviewFile request;
    request.m_mainline = mainline;
    request.m_reviewID = reviewID;
    request.m_reviewFileID = reviewFileID;
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::DeleteMultipleCodeReviewFiles(CMOXRequestBundledRequests* bundle, uint32_t* refusedAt) {
    if (refusedAt) *refusedAt = 0;
    CMOXRequestBundledRequestsResp* raw = nullptr;
    uint8_t status = ProcessBundledRequestWithResponse(bundle, raw);
    std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
    if (status != kCmdStatusOK || !reply) return status;
    // Each member is answered on its own: a refused file leaves the others deleted.
    status = FirstRefusedMember(*reply, refusedAt);
    if (status != kCmdStatusOK) return status;
    // A reply that leaves files unanswered: the first of them is named.
    const CMOXResult unanswered = ShortBundleReply(*reply, bundle ? bundle->GetRequestCount() : 0,
                                                   "files deleted from the code review.");
    if (!unanswered.Ok()) {
        m_lastError = unanswered.text;
        if (refusedAt) *refusedAt = reply->GetResponseCount() + 1;
    }
    return unanswered.status;
}

uint8_t CMOXComms::AddEditCodeReviewComment(const CZQString& mainline, uint32_t reviewFileID,
                                            const CMOXCodeReviewComment& comment) {
    CMOXRequestAddEditCodeReviewComment request;
    request.m_mainline = mainline;
    request.m_reviewFileID = reviewFileID;
    request.m_comment.Set(const_cast<CMOXCodeReviewComment*>(&comment));
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::MoveCodeReviewComment(const CZQString& mainline, uint32_t reviewFileID,
                                         const CMOXCodeReviewComment& comment) {
    CMOXRequestMoveCodeReviewComment request;
    request.m_mainline = mainline;
    request.m_reviewFileID = reviewFileID;
    request.SetFromComment(comment);
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::DeleteCodeReviewComment(const CZQString& mainline, uint32_t reviewFileID, uint32_t commentID) {
    CMOXRequestDeleteCodeReviewComment request;
    request.m_mainline = mainline;
    request.m_reviewFileID = reviewFileID;
    request.m_commentID = commentID;
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::GetCodeReviewCommentsForFile(const CZQString& mainline, const CZQString& repository,
                                                const CZQString& fileName, uint8_t flag,
                                                CMOXCodeReviewCommentList*& comments) {
    CMOXRequestGetCodeReviewCommentList request;
    request.m_mainline = mainline;
    request.m_repository = repository;
    request.m_fileName = fileName;
    request.m_flag = flag;
    return RunOperation<CMOXRequestGetCodeReviewCommentListResp>(
        request, [&](CMOXRequestGetCodeReviewCommentListResp& reply) {
            TakeInto(reply.m_comments, comments);
            return CMOXCommsStatus::kOK;
        });
}

uint8_t CMOXComms::GetRepositoryCodeReviewSettings(const CZQString& mainline, const CZQStringList& repositories,
                                                   CZQStringList& texts,
                                                   CMOXCodeReviewRepoSettingsList*& settings) {
    CMOXRequestGetCodeReviewRepoSettings request;
    request.m_mainline = mainline;
    for (uint32_t i = 1; i <= repositories.GetCount(); ++i) request.m_repositories.AddStringToList(*repositories.GetStringAt(i));
    return RunOperation<CMOXRequestGetCodeReviewRepoSettingsResp>(
        request, [&](CMOXRequestGetCodeReviewRepoSettingsResp& reply) {
            for (uint32_t i = 1; i <= reply.m_texts.GetCount(); ++i) texts.AddStringToList(*reply.m_texts.GetStringAt(i));
            TakeInto(reply.m_settings, settings);
            return CMOXCommsStatus::kOK;
        });
}

uint8_t CMOXComms::SetCodeReviewForChangelist(const CZQString& mainline, uint32_t reviewID, uint32_t changelistID) {
    CMOXRequestSetCodeReviewForChangelist request;
    request.m_mainline = mainline;
    request.m_reviewID = reviewID;
    request.m_changelistID = changelistID;
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::GetContentDifferencesForReviewFile(const CZQString& mainline, uint32_t reviewFileID,
                                                      CMOXContentDifferenceList*& differences,
                                                      const CZQString& firstVersion, const CZQString& secondVersion,
                                                      const structEdScriptGenOptions& options) {
    CMOXRequestGetContentDiffForCodeReviewFile request;
    request.m_mainline = mainline;
    request.m_reviewFileID = reviewFileID;
    request.m_firstVersion = firstVersion;
    request.m_secondVersion = secondVersion;
    request.m_algorithm = options.m_algorithm;
    request.m_ignoreCase = options.m_ignoreCase ? 1 : 0;
    request.m_ignoreAllWhiteSpace = options.m_ignoreAllWhiteSpace ? 1 : 0;
    request.m_ignoreWhiteSpaceAmount = options.m_ignoreWhiteSpaceAmount ? 1 : 0;
    return RunOperation<CMOXRequestGetContentDiffForCodeReviewFileResp>(
        request, [&](CMOXRequestGetContentDiffForCodeReviewFileResp& reply) {
            differences = reply.m_differences.Take();
            return CMOXCommsStatus::kOK;
        });
}
