/*
 * Undoes the last promote or rebase file by file, and asks for the versions a manual rollback
 * needs. RequestFor builds the request of one file for both the bundled and the single form, and
 * OutcomeOf reads the answer of both, so the two forms send and report alike. The result tells how
 * the exchange went, while the fate of a file is in its outcome.
 */
#include "comms/MOXPromoteRebaseRollback.h"

#include <memory>
#include <utility>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestRollbackPromoteRebase.h"
#include "records/CRollbackFileResult.h"
#include "records/MOXCmdStatus.h"

namespace {

// The fields the promote's and the rebase's request name alike.
template <class Request>
std::unique_ptr<CZQRequest> ForFile(std::unique_ptr<Request> one, const CZQString& comment, bool force,
                                    const CMOXRollbackFile& file) {
    one->m_repository = file.repository;
    one->m_fileName = file.fileName;
    one->m_resultTime = file.resultTime;
    one->m_comment = comment;
    one->m_force = force ? 1 : 0;
    // The pointer to the concrete request becomes one to the base class here, which lets
    // RequestFor return either kind.
    return one;
}

std::unique_ptr<CZQRequest> RequestFor(const CMOXPromoteRebaseRollback& rollback, const CZQString& comment,
                                       bool force, const CMOXRollbackFile& file) {
    if (rollback.promote) {
        // As the files' listing is asked for: the branch the promote came
        // from with its owner id, then the branch it went into.
        auto one = std::make_unique<CMOXRequestRollbackPromoteOfFile>();
        // m_destination takes the branch the promote came from and m_source the one it went into;
        // MOXGetManualRollbackVersions fills m_destination the same way, so the two must stay in
        // step.
        one->m_destination = rollback.promotedFrom;
        one->m_destinationOwnerId = rollback.promotedFromOwnerId;
        one->m_source = rollback.branch;
        return ForFile(std::move(one), comment, force, file);
    }
    auto one = std::make_unique<CMOXRequestRollbackLastRebaseOfFile>();
    one->m_branch = rollback.branch;
    return ForFile(std::move(one), comment, force, file);
}

CMOXRollbackFileOutcome OutcomeOf(const CZQRequestResponse& reply) {
    CMOXRollbackFileOutcome outcome;
    outcome.status = reply.GetCommandStatus();
    outcome.text = reply.GetErrorTextRef();
    const auto* result = dynamic_cast<const CMOXRollbackOfFileResp*>(&reply);
    // A reply of another class carries no file status, so the file counts as unrecoverable; its
    // command status and text are still kept.
    outcome.fileStatus = result ? static_cast<int32_t>(result->m_fileStatus) : kRollbackUnrecoverable;
    return outcome;
}

}  // namespace

CMOXResult MOXRollbackPromoteRebaseFiles(CMOXComms& comms, const CMOXPromoteRebaseRollback& rollback,
                                         const CZQString& comment, bool force,
                                         const std::vector<CMOXRollbackFile>& files,
                                         std::vector<CMOXRollbackFileOutcome>& outcomes) {
    outcomes.clear();
    CMOXRequestBundledRequests bundle;
    // One request per file, in order, so that outcomes[k] can be read against files[k]. The
    // release hands the request to the bundle, which has it from then on.
    for (const CMOXRollbackFile& file : files) bundle.AddRequest(RequestFor(rollback, comment, force, file).release());
    CMOXRequestBundledRequestsResp* raw = nullptr;
    const CMOXResult result = comms.ResultOf(comms.ProcessBundledRequestWithResponse(&bundle, raw));
    const std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
    // The answers are read even when the result is a failure, so a caller can get outcomes beside
    // a failed result. Without a reply the loop does not run and outcomes stays empty.
    for (uint32_t i = 1; reply && i <= reply->GetResponseCount(); ++i) {
        const CZQRequestResponse* member = reply->GetResponseAt(i);
        // A missing member gets a default outcome to hold its place.
        outcomes.push_back(member ? OutcomeOf(*member) : CMOXRollbackFileOutcome());
    }
    return result;
}

CMOXResult MOXRollbackPromoteRebaseFile(CMOXComms& comms, const CMOXPromoteRebaseRollback& rollback,
                                        const CZQString& comment, bool force, const CMOXRollbackFile& file,
                                        CMOXRollbackFileOutcome& outcome, bool& answered) {
    // The request stays owned here, unlike in the bundle, and must outlive the call that sends it.
    const std::unique_ptr<CZQRequest> request = RequestFor(rollback, comment, force, file);
    CZQRequestResponse* raw = nullptr;
    const CMOXResult result = comms.ResultOf(comms.ProcessRequestWithResponse(request.get(), raw));
    const std::unique_ptr<CZQRequestResponse> reply(raw);
    // Without a reply outcome is left as the caller passed it, so it may be read only when
    // answered is true.
    answered = reply != nullptr;
    if (reply) outcome = OutcomeOf(*reply);
    return result;
}

CMOXResult MOXGetManualRollbackVersions(CMOXComms& comms, const CMOXPromoteRebaseRollback& rollback,
                                        const CZQString& filePath, const CZQString& resultVersion,
                                        CZQString& mergeVersion, CZQString& checkoutVersion) {
    CMOXRequestGetVersionInfoForManualPromoteRebaseRollback ask;
    // The flag tells the kinds apart: 0 for a promote, 1 for a rebase, whose request leaves the
    // two source branch fields at their defaults.
    ask.m_rebase = rollback.promote ? 0 : 1;
    ask.m_branch = rollback.branch;
    ask.m_file = filePath;
    ask.m_resultText = resultVersion;
    // A promote's also names the branch it came from, with its owner id.
    if (rollback.promote) {
        ask.m_destination = rollback.promotedFrom;
        ask.m_destinationOwnerId = rollback.promotedFromOwnerId;
    }
    return comms.ResultOf(comms.GetVersionInfoForManualPromoteRebaseRollback(ask, mergeVersion, checkoutVersion));
}
