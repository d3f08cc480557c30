// Handlers for checking files in, alone or in bundles; a bundle may also hold
// the undoing of check-outs of unchanged files.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "devserver/DevCodeReviews.h"
#include "devserver/DevCommitQueue.h"
#include "devserver/DevLabels.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevTracker.h"
#include "devserver/DevTriggers.h"
#include "devserver/DevUpload.h"
#include "devserver/DevWorkflowState.h"
#include "foundation/files/CZQFile.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

void RegisterCheckinHandlers(DevServer& server);

namespace {

// A new version stored with a message for the user; the status table has no
// entry for this code.
constexpr uint8_t kStatusCheckedInWithMessage = 90;


bool IsText(int32_t type) { return type == 2 || type == 5 || (type >= 8 && type <= 11); }

// The auto-merge-fails switch: a check-in that leaves the merge to the server
// is refused, as a merge with conflicts would be; one that asks the server
// not to merge goes in (null).
std::unique_ptr<CZQRequestResponse> FailedMerge(DevConnection& c, CZQRequest& request,
                                                const CMOXChangelistCheckInEvent& event, const std::string& path,
                                                const DevFileVersion& latest) {
    if (c.Server().Faults().autoMergeFailsFile.empty() || event.m_skipServerAutoMerge) return nullptr;
    return DevErrorFor(request, kCmdStatusUnresolvedMergeConflicts,
                       "The changes to " + path + " conflict with version " + latest.version + ".");
}

// The same switch: the check-in let through, with the version it made and
// the merged-against version it named, a line in the switch's file.
void RecordUnmerged(const std::string& file, const std::string& path, const std::string& version,
                    const std::string& against) {
    if (file.empty()) return;
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << path << '\t' << version << '\t' << against << '\n';
}

std::unique_ptr<CZQRequestResponse> CheckinReply(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestCheckinFile*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed check in request.");
    DevRepository& model = DevRepository::Instance();
    const CMOXChangelistCheckInEvent& event = ask->m_event;
    const std::string repo = DevText(event.m_repository), name = DevText(event.m_name);
    const std::string path = repo + "/" + name;
    DevFile file;
    DevFileVersion latest;
    if (name.empty() || !model.FindVersion(path, std::string(), file, latest))
        return DevErrorFor(request, kCmdStatusRecordNotFound, "File not found: " + path);
    std::string branch = DevText(event.m_branch);
    if (branch.empty()) branch = model.MainlineOf(path);
    if (!model.IsBranchOf(branch, model.MainlineOf(path)))
        return DevErrorFor(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);
    std::string bytes;
    if (!DevReadUpload(*ask, bytes, false))
        return DevErrorFor(request, kCmdStatusGeneralError, "The file contents did not arrive.");

    DevRepository::CheckinAsk in;
    in.user = c.m_user;
    in.branch = branch;
    in.fullPath = path;
    in.bytes = DevStoredForm(bytes, file.type);
    in.comment = DevText(event.GetComment());
    in.keepCheckedOut = event.m_keepCheckedOut;
    in.updateIfUnchanged = event.m_updateVersionEvenIfUnchanged;
    in.withoutCheckout = model.CheckinWithoutCheckout();
    // Triggers may refuse the check-in or change its comment; a state asked
    // for must be one the file may take.
    std::string refusal, stateError;
    if (!DevTriggersBefore(DevEventCheckIn, branch, path, in.comment, refusal))
        return DevErrorFor(request, kCmdStatusInvalidRepository, refusal);
    const bool wantsState = event.m_stateID != 0 && event.m_stateID != DevNoState;
    uint8_t stateStatus = kCmdStatusOK;
    if (wantsState && !DevCheckFileState(event.m_stateID, ask->GetSignature(), stateStatus, stateError))
        return DevErrorFor(request, stateStatus, stateError);
    const std::string mainline = model.MainlineOf(path);
    const bool withReview = event.m_codeReviewID != 0xFFFFFFFFu;
    if (withReview && !DevCodeReviewExists(mainline, event.m_codeReviewID))
        return DevErrorFor(request, kCmdStatusRecordNotFound, "Code review not found.");
    DevRepository::CheckinResult result;
    const uint32_t stateID = wantsState ? event.m_stateID : 0;
    const std::string label = DevText(event.m_label), user = c.m_user;
    const bool replaceLabel = event.m_updateLabelWithVersion;
    auto after = [branch, path, stateID, repo, name, label, replaceLabel, user,
                  comment = in.comment](const DevRepository::CheckinResult& made) {
        if (!made.version.empty()) DevNewFileVersion(branch, path);
        // The new version takes the label the check-in names.
        if (!made.version.empty() && !label.empty())
            DevLabelCheckedInVersion(branch, repo, name, made.version, label, replaceLabel, user, comment);
        if (stateID) DevSetFileState(branch, path, stateID);
        DevTriggersAfter(DevEventCheckIn, branch, path);
    };
    if (ask->m_changelistCommit) {
        in.checkOnly = true;
        if (const uint8_t status = model.Checkin(in, result)) return DevErrorFor(request, status);
        in.checkOnly = false;
        const uint32_t review = withReview ? event.m_codeReviewID : 0xFFFFFFFFu;
        // The server merges a queued check-in when the queue closes: with the
        // auto-merge-fails switch that merge fails then.
        const std::string unmerged = c.Server().Faults().autoMergeFailsFile;
        const bool mergeFails = !unmerged.empty() && !event.m_skipServerAutoMerge;
        const std::string conflict = "The changes to " + path + " conflict with version " + latest.version + ".";
        const std::string against = DevText(event.m_unnamedText1);
        auto upload = [in, after, path, mainline, review, repo, name, unmerged, mergeFails, conflict, against](
                          bool checkOnly, std::string& text) -> uint8_t {
            if (mergeFails) return text = conflict, kCmdStatusUnresolvedMergeConflicts;
            DevRepository::CheckinAsk ask = in;
            ask.checkOnly = checkOnly;
            DevRepository::CheckinResult made;
            const uint8_t status = DevRepository::Instance().Checkin(ask, made);
            if (status != kCmdStatusOK) return text = "The file cannot be checked in: " + path, status;
            if (checkOnly) return 0;
            if (review != 0xFFFFFFFFu && !made.version.empty())
                DevCodeReviewAddVersion(mainline, review, repo, name, made.recordId, made.version, in.user);
            RecordUnmerged(unmerged, path, made.version, against);
            after(made);
            return 0;
        };
        if (!DevQueueForCommit(c.m_session, path, upload))
            return DevErrorFor(request, kCmdStatusGeneralError, "No changelist commit was started.");
        std::unique_ptr<CMOXRequestCheckinFileResp> response(new CMOXRequestCheckinFileResp());
        response->PrepareFor(request);
        response->ValidateRequestDetails();
        return std::unique_ptr<CZQRequestResponse>(response.release());
    }
    if (std::unique_ptr<CZQRequestResponse> refusal = FailedMerge(c, request, event, path, latest)) return refusal;
    // Changes made on an older version than the one the branch has now are
    // not taken as they are: this server does not merge, so it refuses them
    // as a merge with conflicts, unless the client merged them itself (or
    // forces the check-in).
    const std::string base = DevText(event.m_unnamedText2);
    DevFileVersion seen = latest;
    model.BranchView(branch, path, seen);
    if (!event.m_skipServerAutoMerge && !base.empty() && base != "4294967295" && base != seen.version)
        return DevErrorFor(request, kCmdStatusUnresolvedMergeConflicts,
                           "The changes to " + path + " were made on version " + base + ", not on the latest version " +
                               seen.version + ".");
    if (const uint8_t status = model.Checkin(in, result)) return DevErrorFor(request, status);
    RecordUnmerged(c.Server().Faults().autoMergeFailsFile, path, result.version, DevText(event.m_unnamedText1));
    if (withReview && !result.version.empty())
        DevCodeReviewAddVersion(mainline, event.m_codeReviewID, repo, name, result.recordId, result.version, c.m_user);
    if (ask->m_attachToIssues && !result.version.empty())
        DevTrackerQueueAttach(c.m_session, event.m_attachActions, mainline, std::atoi(result.version.c_str()));
    after(result);

    std::unique_ptr<CMOXRequestCheckinFileResp> response(new CMOXRequestCheckinFileResp());
    response->PrepareFor(request);
    const std::string folder = model.WorkingDir(c.m_user, branch, repo);
    response->m_workingDirectory = DevStr(folder);
    response->m_fileText = DevStr(result.version);
    response->m_firstFileId = result.archiveId;
    response->m_secondFileId = result.recordId;
    if (c.Server().Faults().checkinKeepsLine) response->m_value = 1;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    response->m_modified = DevTimeOf(now);
    response->m_checkedIn = DevTimeOf(now);
    // Text goes back in the client's line-end form when it asked to get the file.
    if (!result.version.empty() && !event.m_doNotGet && IsText(result.type)) {
        if (!DevRepository::AttachContents(
                *response, DevRepository::SendForm(in.bytes, result.type, static_cast<uint8_t>(event.m_eolFormat))))
            return DevErrorFor(request, kCmdStatusGeneralError, "Cannot write a temporary file.");
        response->SetFileName(DevStr(name));
        response->m_fileReturned = 1;
    }
    // TMOX_DEVSERVER_CHECKIN_MESSAGE: a new version is stored with a message
    // for the user.
    const char* message = std::getenv("TMOX_DEVSERVER_CHECKIN_MESSAGE");
    if (message && *message && !result.version.empty()) {
        response->SetCommandStatus(kStatusCheckedInWithMessage);
        response->AddRequestFlags(CZQReqBuffer::kFlagFailure);
        response->SetErrorText(CZQString::fromUTF8(message));
    }
    response->ValidateRequestDetails();
    return std::unique_ptr<CZQRequestResponse>(response.release());
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterCheckinHandlers);

void RegisterCheckinHandlers(DevServer& server) {
    // An undo check-out member of a bundle is answered by the check-out handlers.
    server.Register(CMOXRequestCheckinFile::kType, true, DevReplyAlone<CheckinReply>);
    server.RegisterBundleMember(CMOXRequestCheckinFile::kType, CheckinReply);
}
