// Handlers for checking files out, undoing check-outs and voiding other
// users' check-outs, alone or in bundles.
#include <memory>
#include <string>

#include "devserver/DevRefusals.h"
#include "devserver/DevRepository.h"
#include "devserver/DevUsers.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

// Answers requests to check a file out, to undo a check-out and to void one held by a named user.
// Each reply function decodes its request, has the shared DevRepository look up or change the
// check-out, and returns a response without sending it. A request that arrives alone goes through
// Handle, which picks the reply function and sends the result, while bundle members reach the same
// functions directly. Undo and void both finish in EndCheckout and differ mainly in whose
// check-out they name.
void RegisterCheckoutHandlers(DevServer& server);

namespace {

// The security command of checking files in and out.
constexpr uint32_t kCheckInOutFiles = 28;



std::unique_ptr<CZQRequestResponse> Done(CZQRequest& request) {
    std::unique_ptr<CZQRequestResponse> r(new CZQRequestResponse());
    r->PrepareFor(request);
    return r;
}

// Cuts by length alone, dropping the name and the one separator before it: "$/a/b/x.txt" with name
// "x.txt" keeps 11 - 5 - 1 = 5 characters, "$/a/b". The size test keeps the subtraction from
// wrapping around; a path no longer than the name gives an empty string.
std::string RepositoryOf(const std::string& fullPath, const std::string& name) {
    return fullPath.size() > name.size() ? fullPath.substr(0, fullPath.size() - name.size() - 1)
                                         : std::string();
}

// Checks the file out to the user's working directory of its repository and
// sends the version's contents unless the client holds that version already.
std::unique_ptr<CZQRequestResponse> CheckoutReply(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestCheckoutFile*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed check out request.");
    DevRepository& model = DevRepository::Instance();
    const std::string path = DevText(ask->m_filePath);
    std::string branch = DevText(ask->m_branch);
    // A request without a branch means the mainline the path belongs to.
    if (branch.empty()) branch = model.MainlineOf(path);
    DevFile file;
    DevFileVersion version;
    // Must come before the steps below: file.name yields the repository for the access check, and
    // version supplies the number, contents and times of the reply.
    if (!model.FindBranchVersion(branch, path, DevText(ask->m_version), file, version))
        return DevErrorFor(request, kCmdStatusRecordNotFound, "File or version not found: " + path);
    if (!model.IsBranchOf(branch, model.MainlineOf(path)))
        return DevErrorFor(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);
    const std::string repo = RepositoryOf(path, file.name);
    if (!DevUserMayOnPath(c, repo, branch, kCheckInOutFiles)) return DevErrorFor(request, kCmdStatusNoSecurityAccess);
    const std::string folder = model.WorkingDir(c.m_user, branch, repo);
    // Refused before Checkout is called, so a user without a working directory leaves no check-out
    // behind.
    if (folder.empty()) return DevErrorFor(request, kCmdStatusCheckOutNoWorkingDirectory);
    DevCheckout checkout;
    checkout.folder = folder;
    checkout.version = version.version;
    checkout.exclusive = ask->m_exclusive != 0;
    checkout.comment = DevText(ask->m_comment);
    std::string holder;
    // Zero means success; any other status is the refusal passed on to the client.
    if (const uint8_t status = model.Checkout(c.m_user, branch, path, checkout, &holder)) {
        // The refusal names the user who holds the file.
        if (!holder.empty()) {
            CZQString text;
            MOXGetDefaultErrorTextForCmdStatus(status, text);
            return DevErrorFor(request, status, DevText(text) + " by " + holder + ".");
        }
        return DevErrorFor(request, status);
    }

    std::unique_ptr<CMOXRequestCheckoutFileResp> response(new CMOXRequestCheckoutFileResp());
    response->PrepareFor(request);
    // Compares the version texts after the lookup has settled which version is meant. If that is
    // "7", a client holding "7" gets no contents, while one that reports "6" or nothing does.
    const bool current = !ask->m_localVersion.IsEmpty() && DevText(ask->m_localVersion) == version.version;
    if (!current && !c.Server().Faults().checkoutWithoutContents) {
        if (!DevRepository::AttachStored(*response, version.bytes, file.type, ask->m_eolFormat)) {
            // The check-out is already recorded here, so it is taken back; otherwise the user
            // would hold a file whose contents were never delivered.
            model.Uncheckout(c.m_user, branch, path);
            return DevErrorFor(request, kCmdStatusGeneralError, "Cannot write a temporary file.");
        }
        response->SetFileName(DevStr(file.name));
    }
    // Follows the version comparison only. With the checkoutWithoutContents switch on, a client
    // that lacks the version is told 1 although nothing was attached.
    response->m_fileReturned = current ? 0 : 1;
    response->m_workingDirectory = DevStr(folder);
    response->m_modified = DevTimeOf(version.Modified());
    response->m_checkedIn = DevTimeOf(version.checkin);
    response->m_fileText = DevStr(version.version);
    response->m_fileType = file.type;
    response->m_firstFileId = file.archiveId;
    response->m_secondFileId = version.recordId;
    // Measures the contents; a bundle's members are not validated on sending.
    response->ValidateRequestDetails();
    return std::unique_ptr<CZQRequestResponse>(response.release());
}

// Ends the check-out of the given user, who need not be the one connected. An empty branch falls
// back to the mainline, and only the not-found status gets a text naming the path.
std::unique_ptr<CZQRequestResponse> EndCheckout(CZQRequest& request, const std::string& user,
                                                const std::string& branchIn, const std::string& path) {
    DevRepository& model = DevRepository::Instance();
    std::string branch = branchIn.empty() ? model.MainlineOf(path) : branchIn;
    const uint8_t status = model.Uncheckout(user, branch, path);
    if (status == kCmdStatusRecordNotFound) return DevErrorFor(request, kCmdStatusRecordNotFound, "File not found: " + path);
    if (status) return DevErrorFor(request, status);
    return Done(request);
}

std::unique_ptr<CZQRequestResponse> UncheckoutReply(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestUncheckoutFile*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed undo check out request.");
    // A file whose action waits in a pending changelist stays checked out
    // unless the undo also takes it out of the changelist.
    DevRepository& model = DevRepository::Instance();
    const std::string path = DevText(ask->m_filePath);
    uint8_t refused = 0;
    std::string refusal;
    // Asked before the pending changelists are touched, so a seeded refusal leaves them as they
    // were.
    if (DevSeededRefusal(CMOXRequestUncheckoutFile::kType, path, refused, refusal)) return DevErrorFor(request, refused, refusal);
    if (model.IsInPendingChangelist(c.m_user, path)) {
        if (!ask->m_removeFromChangelist) return DevErrorFor(request, kCmdStatusAlreadyInPendingChangelist);
        model.RemoveFromPendingChangelists(c.m_user, path);
    }
    return EndCheckout(request, c.m_user, DevText(ask->m_branch), path);
}

// The connection is unused because the user comes from the request.
std::unique_ptr<CZQRequestResponse> VoidcheckoutReply(DevConnection&, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestVoidcheckoutFile*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed void check out request.");
    if (ask->m_user.IsEmpty()) return DevErrorFor(request, kCmdStatusUnknownUser, "No user name given.");
    return EndCheckout(request, DevText(ask->m_user), DevText(ask->m_branch), DevText(ask->m_file));
}

// Single requests; in bundles the server calls the member replies directly.
void Handle(DevConnection& c, CZQRequest& request) {
    std::unique_ptr<CZQRequestResponse> response;
    switch (request.GetRequestType()) {
        case CMOXRequestCheckoutFile::kType:
            response = CheckoutReply(c, request);
            break;
        case CMOXRequestUncheckoutFile::kType:
            response = UncheckoutReply(c, request);
            break;
        // Void requests are the only other type registered with Handle. A further type would land
        // here too and be answered as malformed when the cast fails.
        default:
            response = VoidcheckoutReply(c, request);
            break;
    }
    // Set in one place so that refusals carry the request's id as well as successes.
    response->SetRequestId(request.GetRequestId());
    c.Reply(request, *response);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterCheckoutHandlers);

// Each type is registered twice, once for lone requests and once as a bundle member. A new type
// needs both, plus its own case in Handle.
void RegisterCheckoutHandlers(DevServer& server) {
    server.Register(CMOXRequestCheckoutFile::kType, true, Handle);
    server.Register(CMOXRequestUncheckoutFile::kType, true, Handle);
    server.Register(CMOXRequestVoidcheckoutFile::kType, true, Handle);
    server.RegisterBundleMember(CMOXRequestCheckoutFile::kType, CheckoutReply);
    server.RegisterBundleMember(CMOXRequestUncheckoutFile::kType, UncheckoutReply);
    server.RegisterBundleMember(CMOXRequestVoidcheckoutFile::kType, VoidcheckoutReply);
}
