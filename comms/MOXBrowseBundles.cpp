/*
 * Reads branch lists, repository trees and file view lists in batches, with one bundle and one
 * exchange per batch. Each function fills a bundle with new requests, passes it to Exchange, then
 * walks the reply by 1-based position and moves the payloads out before the reply is destroyed.
 * Position is the sole link between an ask and its answer, so requests must be added in the order
 * of the asks.
 */
#include "comms/MOXBrowseBundles.h"

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestGetFilteredFileList.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "records/CRepositoryObj.h"

namespace {

// Sends the bundle (when it holds a request) and hands back the reply.
CMOXResult Exchange(CMOXComms& comms, CMOXRequestBundledRequests& bundle,
                    std::unique_ptr<CMOXRequestBundledRequestsResp>& reply) {
    reply.reset();
    // An empty bundle is not sent: the result is a success and reply stays null, so callers test
    // reply apart from the result.
    if (bundle.GetRequestCount() == 0) return CMOXResult();
    CMOXRequestBundledRequestsResp* raw = nullptr;
    const uint8_t status = comms.ProcessBundledRequestWithResponse(&bundle, raw);
    reply.reset(raw);
    return comms.ResultOf(status);
}

}  // namespace

CMOXResult MOXGetBranchListsInBundle(CMOXComms& comms, const std::vector<CZQString>& mainlines,
                                     std::vector<MOXBranchListAnswer>& answers) {
    answers.clear();
    CMOXRequestBundledRequests bundle;
    for (const CZQString& mainline : mainlines) {
        auto* request = new CMOXRequestGetBranchList;
        request->m_repository = mainline;
        bundle.AddRequest(request);
    }
    std::unique_ptr<CMOXRequestBundledRequestsResp> reply;
    const CMOXResult result = Exchange(comms, bundle, reply);
    if (!reply) return result;
    for (uint32_t at = 1; at <= reply->GetResponseCount(); ++at) {
        // The entry is added before the member is checked, so a missing or wrong member keeps its
        // place: if the second of three holds no list, answers[1] has null branches and answers[2]
        // still belongs to the third mainline.
        MOXBranchListAnswer& answer = answers.emplace_back();
        auto* member = dynamic_cast<CMOXRequestGetBranchListResp*>(reply->GetResponseAt(at));
        if (!member || !member->m_branches) continue;
        answer.branches.reset(member->TakeBranches());
        answer.time = member->m_timestamp;
    }
    return result;
}

CMOXResult MOXGetRepositoryTreesInBundle(CMOXComms& comms, const std::vector<MOXRepositoryTreeAsk>& asks,
                                         std::vector<MOXRepositoryTreeAnswer>& answers) {
    answers.clear();
    answers.resize(asks.size());
    CMOXRequestBundledRequests bundle;
    for (const MOXRepositoryTreeAsk& ask : asks) {
        auto* request = new CMOXRequestGetRepositoryTree;
        request->m_firstFlag = ask.flagA ? 1 : 0;
        request->m_secondFlag = ask.flagB ? 1 : 0;
        request->m_number = ask.count;
        request->m_thirdFlag = ask.flagC ? 1 : 0;
        request->m_branch = ask.branch;
        request->m_repository = ask.repository;
        request->AttachExpanded(ask.expanded);
        bundle.AddRequest(request);
    }
    std::unique_ptr<CMOXRequestBundledRequestsResp> reply;
    const CMOXResult result = Exchange(comms, bundle, reply);
    // Both bounds matter: a reply of 5 members to 3 asks is read up to 3, and one of 2 leaves
    // answers[2] at its defaults. The result is not tested here, so trees that came with a failure
    // are still handed over.
    for (uint32_t at = 1; reply && at <= asks.size() && at <= reply->GetResponseCount(); ++at) {
        auto* member = dynamic_cast<CMOXRequestGetRepositoryTreeResp*>(reply->GetResponseAt(at));
        if (!member || !member->m_tree) continue;
        answers[at - 1].tree = std::move(member->m_tree);
        answers[at - 1].time = member->m_treeTimestamp;
    }
    return result;
}

CMOXResult MOXGetFileViewListsInBundle(CMOXComms& comms, const std::vector<MOXFileViewListAsk>& asks,
                                       std::vector<MOXFileViewListAnswer>& answers) {
    answers.clear();
    answers.resize(asks.size());
    CMOXRequestBundledRequests bundle;
    bundle.SetBundleFlag(false);
    // Borrowed pointers to requests handed to the bundle; they are read again after the exchange,
    // so the bundle must outlive the last loop.
    std::vector<const CMOXRequestGetFileList*> sent;
    for (const MOXFileViewListAsk& ask : asks) {
        CMOXRequestGetFileList* request =
            ask.filter ? CMOXRequestGetFilteredFileList::MakeForFileView(ask.repository, ask.branch, *ask.filter)
                       : CMOXRequestGetFileList::MakeForFileView(ask.repository, ask.branch, ask.recursive);
        sent.push_back(request);
        bundle.AddRequest(request);
    }
    // Read from the request because ask.recursive is not passed on when there is a filter, and
    // before sending so that it is filled even if the exchange fails.
    for (size_t at = 0; at < asks.size(); ++at) answers[at].recursive = sent[at]->m_recursive != 0;
    std::unique_ptr<CMOXRequestBundledRequestsResp> reply;
    const CMOXResult result = Exchange(comms, bundle, reply);
    if (!result.Ok() || !reply) return result;
    for (uint32_t at = 1; at <= asks.size() && at <= reply->GetResponseCount(); ++at) {
        MOXFileViewListAnswer& answer = answers[at - 1];
        CZQRequestResponse* member = reply->GetResponseAt(at);
        if (!member) continue;
        // Stored before the class check, so a refusal's status reaches the caller along with a
        // null list.
        answer.status = static_cast<CmdStatus>(member->GetCommandStatus());
        auto* lists = dynamic_cast<CMOXRequestGetFileListResp*>(member);
        if (!lists || answer.status != kCmdStatusOK) continue;
        answer.list.reset(lists->ReleaseFileList());
        answer.time = lists->m_listTimestamp;
        // The filter is copied only when request and reply are both of the filtered kind; a plain
        // list in answer to a filtered ask leaves it null.
        auto* filtered = dynamic_cast<const CMOXRequestGetFilteredFileList*>(sent[at - 1]);
        if (filtered && dynamic_cast<CMOXRequestGetFilteredFileListResp*>(member) && filtered->GetFilter())
            answer.filter.reset(filtered->GetFilter()->Clone());
    }
    return result;
}
