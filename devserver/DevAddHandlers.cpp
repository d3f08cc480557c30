// Handlers for adding files (1556, alone or in bundles, which may also create
// repositories: those members are answered by the repository command
// handlers), the mainline id of a path (1767), the end of a run of
// transactions (1634), and the issue-tracker attachments: a check-in
// event's files queued for the session (1685) and carried out (1670).
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/DevCodeReviews.h"
#include "devserver/DevCommitQueue.h"
#include "devserver/DevLookupHandlers.h"
#include "devserver/DevMainlineOptions.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevTracker.h"
#include "devserver/DevTriggers.h"
#include "devserver/DevWorkflowState.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestAddRepository.h"
#include "protocol/CMOXRequestAttachMOXFileToDefect.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

// Answers adds and attachment requests against the shared DevRepository. An add passes its checks
// one by one, and the first failure ends it with an error reply. It then either stores the file at
// once and replies with its ids and perhaps its contents, or, as part of a changelist commit,
// queues a lambda that stores it later. Both ways share one follow-up step for field values, state
// and triggers. The two attachment handlers share a map of file paths per session under one mutex,
// which one fills and the other clears.
void RegisterAddHandlers(DevServer& server);

namespace {


// The first loop stops at one character, so a lone slash falls to the second: "/" ends as "" and
// "//a/b/" as "a/b". Inner slashes stay.
std::string TrimSlashes(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    while (!s.empty() && s.front() == '/') s.erase(0, 1);
    return s;
}

// False for an empty path or a file that cannot be opened. An empty file is a success with empty
// contents, so it can be added. Binary mode keeps the bytes as sent, which the NUL test and ToLF
// depend on.
bool ReadAll(const CZQString& path, std::string& out) {
    if (path.IsEmpty()) return false;
    std::ifstream in(DevText(path), std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

bool IsTextType(int32_t type) {
    return type == kMOXFileTypeText || type == kMOXFileTypeUTF8Text || type == kMOXFileTypeTextCRLF ||
           type == kMOXFileTypeTextLF || type == kMOXFileTypeUTF8TextCRLF || type == kMOXFileTypeUTF8TextLF;
}

std::string ToLF(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        // Drops a CR only when an LF follows directly, so "a\r\nb\rc" becomes "a\nb\rc" with the
        // lone CR kept. The length test keeps a CR at the very end from reading past the text.
        if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') continue;
        out += in[i];
    }
    return out;
}

// The check-out an add asks for (check out after add): the adding user's,
// of the new version, to the working directory the add's reply names, the
// same check-out a check-out request makes. Without a working directory
// there is nothing to check it out to (a check-out request is refused then).
void CheckOutAdded(const std::string& user, const std::string& branch, const std::string& repo,
                   const std::string& name, const std::string& version, bool exclusive) {
    DevRepository& model = DevRepository::Instance();
    DevCheckout checkout;
    checkout.folder = model.InheritedWorkingDir(user, branch, repo);
    if (checkout.folder.empty()) return;
    checkout.version = version;
    checkout.exclusive = exclusive;
    model.Checkout(user, branch, repo + "/" + name, checkout);
}

// Returns the reply instead of sending it, which lets the same function serve a single request
// through DevReplyAlone and a bundle member directly. Each refusal is itself a reply, built by
// DevErrorFor.
std::unique_ptr<CZQRequestResponse> AddFileReply(DevConnection& c, CZQRequest& request) {
    auto* add = dynamic_cast<CMOXRequestAddFile*>(&request);
    if (!add) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed add file request.");
    DevRepository& model = DevRepository::Instance();
    const CMOXChangelistAddEvent& event = add->m_event;
    const std::string repo = TrimSlashes(DevText(event.m_repository));
    const std::string name = DevText(event.m_name);
    const std::string mainline = model.MainlineOf(repo);
    if (mainline.empty())
        return DevErrorFor(request, kCmdStatusInvalidRepository, "Repository not found: " + repo);
    std::string branch = DevText(event.m_branch);
    if (branch.empty()) branch = mainline;
    if (!model.IsBranchOf(branch, mainline))
        return DevErrorFor(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);
    std::string bytes;
    if (!ReadAll(add->GetLocalFilename(), bytes))
        return DevErrorFor(request, kCmdStatusGeneralError, "The file's contents did not arrive.");
    int32_t type = event.m_fileType;
    // Auto detection: the mainline's extension mapping, else a NUL byte
    // makes a binary file.
    if (type <= kMOXFileTypeAutoDetect) {
        // A mapping that itself says auto detect, or less, counts as none, and the contents
        // decide. A type the client names above kMOXFileTypeAutoDetect skips this and is kept,
        // even if the bytes hold a NUL.
        const int32_t mapped = DevMainlineOptionsFor(mainline)->GetFileTypeForFile(DevStr(name));
        type = mapped > kMOXFileTypeAutoDetect ? mapped
               : bytes.find('\0') == std::string::npos ? kMOXFileTypeText : kMOXFileTypeBinary;
    }
    // This has to follow the type choice, since only text may lose bytes. SendForm later makes the
    // line ends a client asks for from this stored form.
    if (IsTextType(type)) bytes = ToLF(bytes);
    std::string comment = DevText(event.GetComment()), refusal, stateError;
    if (!DevTriggersBefore(DevEventAdd, branch, repo + "/" + name, comment, refusal))
        return DevErrorFor(request, kCmdStatusInvalidRepository, refusal);
    // Both 0 and DevNoState mean that no state was asked for; such an add skips the state check
    // here and the state change later.
    const bool wantsState = event.m_stateID != 0 && event.m_stateID != DevNoState;
    uint8_t stateStatus = kCmdStatusOK;
    if (wantsState && !DevCheckFileState(event.m_stateID, add->GetSignature(), stateStatus, stateError))
        return DevErrorFor(request, stateStatus, stateError);
    // 0xFFFFFFFF means no code review. Any other id must exist before the file is stored, or the
    // new version would have no review to be linked to.
    const bool withReview = event.m_codeReviewID != 0xFFFFFFFFu;
    if (withReview && !DevCodeReviewExists(mainline, event.m_codeReviewID))
        return DevErrorFor(request, kCmdStatusRecordNotFound, "Code review not found.");
    std::string version;
    const bool queued = add->m_changelistCommit != 0;
    // For a queued add the last but one argument makes this a trial run: it finds a duplicate or
    // bad name now, while the upload lambda below stores the file at commit time. Otherwise this
    // call stores the file and fills in version.
    const uint8_t status =
        model.AddNewFile(repo, name, type, bytes, c.m_user, comment, 0, &version, queued, event.m_overwriteIfFoundRemoved);
    // The model's codes are mapped one by one: 2 is a file that exists, 7 a removed file of that
    // name, 6 an unknown repository, and any other nonzero code is reported as an invalid name.
    if (status == 2) return DevErrorFor(request, kCmdStatusFileAlreadyExists);
    if (status == 7) return DevErrorFor(request, kCmdStatusRemovedFileExists);
    if (status == 6)
        return DevErrorFor(request, kCmdStatusInvalidRepository, "Repository not found: " + repo);
    if (status != 0) return DevErrorFor(request, kCmdStatusGeneralError, "Invalid file name: " + name);
    const uint32_t stateID = wantsState ? event.m_stateID : 0;
    // The event belongs to the request, which may be gone when a queued add runs, so the values
    // are cloned. A shared pointer holds them because upload copies the after lambda, which a
    // unique_ptr capture would forbid.
    std::shared_ptr<CMOXCustomFieldValueList> values(event.GetCustomFieldValues().Clone());
    // Runs once the version is stored. The trigger comes last so that it finds the field values
    // and the state already set; a stateID of 0 leaves the state alone.
    auto after = [branch, repo, name, stateID, values] {
        DevSetAddedCustomFieldValues(branch, repo + "/" + name, *values);
        if (stateID) DevSetFileState(branch, repo + "/" + name, stateID);
        DevTriggersAfter(DevEventAdd, branch, repo + "/" + name);
    };
    if (queued) {
        // Copied out of the connection and the event, so that the lambda holds no reference to
        // either when the commit runs it.
        const std::string user = c.m_user;
        const uint32_t review = event.m_codeReviewID;
        const bool restore = event.m_overwriteIfFoundRemoved;
        const bool checkOut = event.m_checkOutAfterAdd, exclusive = event.m_exclusiveCheckOut;
        // With checkOnly it just tests the add; without it, it stores the file and goes on to the
        // follow-up, check-out and review steps. AddNewFile is asked again because the repository
        // may have changed since the trial, for instance when another user added the same name.
        auto upload = [=](bool checkOnly, std::string& text) -> uint8_t {
            std::string added;
            const uint8_t made = DevRepository::Instance().AddNewFile(repo, name, type, bytes, user, comment, 0,
                                                                      &added, checkOnly, restore);
            // The comma expression sets text first and returns the number after it: a 2 from the
            // model becomes 57, a 7 becomes 60, anything else 16.
            if (made != 0)
                return text = "The file cannot be added: " + repo + "/" + name, made == 2 ? 57 : made == 7 ? 60 : 16;
            if (checkOnly) return 0;
            after();
            if (checkOut) CheckOutAdded(user, branch, repo, name, added, exclusive);
            if (withReview) DevCodeReviewAddVersion(mainline, review, repo, name, 0xFFFFFFFFu, added, user);
            return 0;
        };
        if (!DevQueueForCommit(c.m_session, repo + "/" + name, upload))
            return DevErrorFor(request, kCmdStatusGeneralError, "No changelist commit was started.");
        // A queued add has no version yet, so this reply leaves the ids, dates and contents at
        // their initial values.
        std::unique_ptr<CMOXRequestAddFileResp> response(new CMOXRequestAddFileResp());
        response->PrepareFor(request);
        response->ValidateRequestDetails();
        return std::unique_ptr<CZQRequestResponse>(response.release());
    }
    after();
    if (event.m_checkOutAfterAdd)
        CheckOutAdded(c.m_user, branch, repo, name, version, event.m_exclusiveCheckOut);
    if (withReview) DevCodeReviewAddVersion(mainline, event.m_codeReviewID, repo, name, 0xFFFFFFFFu, version, c.m_user);
    if (add->m_attachToIssues) DevTrackerQueueAttach(c.m_session, event.m_attachActions, mainline, std::atoi(version.c_str()));

    DevFile file;
    DevFileVersion stored;
    if (!model.FindVersion(repo + "/" + name, version, file, stored))
        return DevErrorFor(request, kCmdStatusGeneralError, "The added file cannot be found.");
    std::unique_ptr<CMOXRequestAddFileResp> response(new CMOXRequestAddFileResp());
    response->PrepareFor(request);
    const std::string folder = DevRepository::Instance().InheritedWorkingDir(c.m_user, branch, repo);
    // This fault blanks the folder in the reply but still sends the contents. Without it, a user
    // with no working folder gets no contents, and neither does an add with m_doNotGetAfterAdd.
    const bool withoutFolder = c.Server().Faults().addContentsWithoutWorkdir;
    response->m_workingDirectory = DevStr(withoutFolder ? std::string() : folder);
    if ((!folder.empty() || withoutFolder) && !event.m_doNotGetAfterAdd) {
        const std::string sent =
            DevRepository::SendForm(*stored.bytes, file.type, static_cast<uint8_t>(event.m_eolFormat));
        if (!DevRepository::AttachContents(*response, sent))
            return DevErrorFor(request, kCmdStatusGeneralError, "Cannot write a temporary file.");
        response->SetFileName(DevStr(file.name));
        response->m_fileReturned = 1;
    }
    CVRDateTime when;
    when.SetDateTimeFromSeconds(static_cast<long>(stored.checkin));
    response->m_modified = when;
    response->m_checkedIn = when;
    response->m_fileText = DevStr(stored.version);
    const std::vector<const DevRepo*> repos = model.Repos(repo, false);
    if (!repos.empty()) response->m_branchRepoId = repos.front()->id;
    response->m_firstFileId = file.archiveId;
    response->m_secondFileId = stored.recordId;
    // Measures the contents; a bundle's members are not validated on sending.
    response->ValidateRequestDetails();
    return std::unique_ptr<CZQRequestResponse>(response.release());
}

// The path is first led to its mainline by MainlineOf. The reply carries two ids: the mainline's
// own as text, and that of the first repository Repos lists for it.
void HandleGetIDFromPath(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetIDFromPath*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed id request.");
    DevRepository& model = DevRepository::Instance();
    const std::string mainline = model.MainlineOf(TrimSlashes(DevText(ask->m_mainline)));
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Mainline not found.");
    CMOXRequestGetIDFromPathResp response;
    response.m_mainlineId = DevStr(model.MainlineId(mainline));
    const std::vector<const DevRepo*> repos = model.Repos(mainline, false);
    if (!repos.empty()) response.m_id = repos.front()->id;
    c.Reply(request, response);
}

void HandleDone(DevConnection& c, CZQRequest& request) {
    CZQRequestResponse response;
    c.Reply(request, response);
}

std::mutex g_attachLock;
std::map<uint32_t, std::vector<std::string>> g_attachQueues;  // session -> files queued for attachment

// Queues the event's file when the server holds it.
void HandleQueueAttach(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestQueueMOXFileListToDefect*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed attach request.");
    const std::string name = DevText(ask->m_event.m_name);
    if (name.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "The check-in event names no file.");
    const std::string path = TrimSlashes(DevText(ask->m_event.m_repository)) + "/" + name;
    DevFile file;
    DevFileVersion version;
    if (!DevRepository::Instance().FindVersion(path, std::string(), file, version))
        return (void)c.ReplyError(request, kCmdStatusRecordNotFound, "File not found: " + path);
    {
        // The index operator starts the session's list at its first file; a file queued twice is
        // listed twice.
        std::lock_guard<std::mutex> guard(g_attachLock);
        g_attachQueues[c.m_session].push_back(path);
    }
    CMOXRequestQueueMOXFileListToDefectResp response;
    c.Reply(request, response);
}

// The queued attachments are carried out: the session's queue empties and
// the attach actions of its check-ins and adds become tracker links.
void HandleCommitAttach(DevConnection& c, CZQRequest& request) {
    {
        std::lock_guard<std::mutex> guard(g_attachLock);
        // A session that queued nothing has no entry, and erase then does nothing, so the request
        // is answered the same way.
        g_attachQueues.erase(c.m_session);
    }
    // Called after the lock is released, so the tracker's work does not hold up other sessions'
    // queueing. It covers what AddFileReply handed to DevTrackerQueueAttach for this session.
    DevTrackerCommitAttach(c.m_session);
    CZQRequestResponse response;
    c.Reply(request, response);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterAddHandlers);

void RegisterAddHandlers(DevServer& server) {
    // The add type is registered twice, here for a request sent alone and next for a bundle
    // member; both are needed for adds to work in either form.
    server.Register(CMOXRequestAddFile::kType, true, DevReplyAlone<AddFileReply>);
    server.RegisterBundleMember(CMOXRequestAddFile::kType, AddFileReply);
    server.Register(CMOXRequestGetIDFromPath::kType, true, HandleGetIDFromPath);
    server.Register(CMOXRequestDoneWithMultipleTransactions::kType, true, HandleDone);
    server.Register(CMOXRequestQueueMOXFileListToDefect::kType, true, HandleQueueAttach);
    server.Register(CMOXRequestAttachMOXFileToDefect::kType, true, HandleCommitAttach);
}
