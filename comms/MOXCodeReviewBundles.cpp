/*
 * Adds files to a code review and deletes files from one, sending several requests as a single
 * bundle. Replies are matched to files by position alone, so both functions add requests in the
 * order of the caller's list. When a particular file is to blame for a failure, its path is built
 * by PathOf and put in the result.
 */
#include "comms/MOXCodeReviewBundles.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "records/CMOXCodeReview.h"

namespace {

// Joins with one slash: "Main/src" and "a.cpp" give "Main/src/a.cpp".
CZQString PathOf(const CZQString& repository, const CZQString& fileName) {
    CZQString path = repository;
    path += "/";
    path += fileName;
    return path;
}

CZQString PathOf(const CMOXCodeReviewFile& file) { return PathOf(file.m_repository, file.m_fileName); }

}  // namespace

CMOXResult MOXAddFilesToCodeReview(CMOXComms& comms, const CZQString& mainline, uint32_t reviewID,
                                   const std::vector<MOXCodeReviewFileVersions>& files,
                                   std::vector<std::optional<CMOXResult>>& answers, bool& replied) {
    answers.clear();
    replied = false;
    CMOXRequestBundledRequests bundle;
    bundle.SetBundleFlag(false);
    for (const MOXCodeReviewFileVersions& file : files) {
        auto* request = new CMOXRequestAddCodeReviewFileVersions();
        request->m_mainline = mainline;
        request->m_reviewID = reviewID;
        request->m_branchID = file.branchID;
        request->m_branchFileID = file.branchFileID;
        request->m_repository = file.repository;
        request->m_fileName = file.fileName;
        request->m_versions = file.versions;
        if (file.validated) request->ValidateRequest();
        bundle.AddRequest(request);
    }
    CMOXRequestBundledRequestsResp* raw = nullptr;
    const uint8_t status = comms.AddMultipleFilesToCodeReview(&bundle, raw);
    std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
    CMOXResult result = comms.ResultOf(status);
    // replied stays false here, which tells a missing bundle reply from one that came with no
    // members.
    if (!reply) return result;
    replied = true;
    for (uint32_t at = 1; at <= reply->GetResponseCount(); ++at) {
        const CZQRequestResponse* member = reply->GetResponseAt(at);
        if (!member) {
            // An empty entry holds the place of a missing member, so answers[i] still belongs to
            // files[i].
            answers.emplace_back();
            continue;
        }
        answers.emplace_back(CMOXResult::Of(member->GetCommandStatus(), member->GetErrorTextRef()));
    }
    // The answers that came stand; the files left unanswered fail the whole.
    if (result.Ok()) {
        // With 5 files and 3 members, answers.size() is 3 and files[3], the fourth file, is named.
        // The index is in range only while fewer answers than files came, so this must stay behind
        // the failed check.
        const CMOXResult unanswered =
            CMOXComms::ShortBundleReply(*reply, static_cast<uint32_t>(files.size()), "files sent to the code review.");
        if (!unanswered.Ok()) {
            result.status = unanswered.status;
            result.text = unanswered.text;
            result.path = PathOf(files[answers.size()].repository, files[answers.size()].fileName);
        }
    }
    return result;
}

CMOXResult MOXDeleteCodeReviewFiles(CMOXComms& comms, const CZQString& mainline, uint32_t reviewID,
                                    const CMOXCodeReviewFileList& files) {
    // Nothing to delete is a success without an exchange, and a single file goes as a plain
    // request whose failure carries no path from here.
    if (files.GetCount() == 0) return CMOXResult();
    if (files.GetCount() == 1) {
        const uint32_t id = files.FetchCodeReviewFileAtNonConst(1)->GetDBRecordID();
        return comms.ResultOf(comms.DeleteCodeReviewFile(mainline, reviewID, id));
    }
    CMOXRequestBundledRequests bundle;
    for (uint32_t i = 1; i <= files.GetCount(); ++i) {
        auto* request = new CMOXRequestDeleteCodeReviewFile();
        request->m_mainline = mainline;
        request->m_reviewID = reviewID;
        request->m_reviewFileID = files.FetchCodeReviewFileAtNonConst(i)->GetDBRecordID();
        bundle.AddRequest(request);
    }
    uint32_t refusedAt = 0;
    CMOXResult result = comms.ResultOf(comms.DeleteMultipleCodeReviewFiles(&bundle, &refusedAt));
    // refusedAt is a 1-based place in the bundle, and so in files: 2 names the second file. It
    // starts at 0, which means no file is named.
    if (refusedAt >= 1 && refusedAt <= files.GetCount()) result.path = PathOf(*files.FetchCodeReviewFileAtNonConst(refusedAt));
    return result;
}
