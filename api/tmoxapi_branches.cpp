// The exported branch lookups of libtmoxapi: the root repository of the
// context's branch and the branch list (see tmoxapi.h).
#include <cstdlib>

#include "api/CMOXAPIApp.h"
#include "api/CMOXAPIBranchCommands.h"
#include "api/CMOXAPICall.h"
#include "api/CMOXAPICommands.h"
#include "api/CMOXAPIRecords.h"
#include "api/CMOXAPIRootRepository.h"
#include "api/tmoxapi.h"

using MOXAPICall::Text;

namespace {

// The shape of the three branch creations: the parent is the context's
// branch when that pointer is set, else its mainline; a label (when the
// call takes one) is checked after the others; the cookie is renewed after
// a run. setArgs(command, parent, repository, newName) fills the command.
template <class SetArgs>
int CreateBranch(TMOXContext* context, const char* repository, const char* newBranchName, const char* label,
                 SetArgs setArgs) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    // The pointer decides, not the text: a context whose branch is "" gets an empty parent and
    // fails the branch check below, while a null branch takes the mainline. BranchOrMainline, used
    // by the root repository lookup, also falls back on an empty text.
    const CZQString parent = context->branch ? Text(context->branch) : Text(context->mainline);
    const CZQString repo = Text(repository), newName = Text(newBranchName);
    MOXAPICall::Checks checks;
    checks.Require(repo, "Repository name not defined.");
    checks.Require(parent, "Branch in context not defined.");
    checks.Require(newName, "New branch name not defined.");
    // A null label means the call takes none. An empty one fails, but only once the three checks
    // above have passed.
    if (label && !checks.Failed()) checks.Require(Text(label), "Label parameter not defined.");
    if (checks.Failed()) return checks.Code();
    CMOXAPIMkbranch command;
    // Runs after the checks only, so the lambdas can count on a non-empty parent, repository and
    // new name.
    setArgs(command, parent, repo, newName);
    const int code = MOXAPICall::Run(command);
    MOXAPICall::UpdateCookie(context);
    return code;
}

// The calls on the context's branch: repository and branch checked, then
// setArgs(command, branch) and the run; the cookie is renewed after a run.
template <class Command, class SetArgs>
int RunOnContextBranch(TMOXContext* context, const CZQString& repository, SetArgs setArgs) {
    // No fallback to the mainline: an empty branch fails the check below, so a remove or restore
    // is not redirected to the mainline. Callers have already cleared the last error and validated
    // the context.
    const CZQString branch = Text(context->branch);
    MOXAPICall::Checks checks;
    checks.Require(repository, "Repository name not defined.");
    checks.Require(branch, "Branch in context not defined.");
    if (checks.Failed()) return checks.Code();
    Command command;
    setArgs(command, branch);
    const int code = MOXAPICall::Run(command);
    MOXAPICall::UpdateCookie(context);
    return code;
}

}  // namespace

// Looks the branch up through its properties and hands back its root path and record ID. The
// outputs are written only after a successful run, and the cookie is left to the caller. A return
// of 0 does not promise a root: callers must test it for empty.
int MOXAPICall::RootRepository(TMOXContext* context, CZQString& root, uint32_t& branchId,
                               const std::function<void(Checks&)>& more) {
    const CZQString mainline = Text(context->mainline);
    const CZQString branch = BranchOrMainline(*context);
    Checks checks;
    checks.Require(mainline, "Mainline in context not defined.");
    checks.Require(branch, "Branch in context not defined.");
    // The caller's own checks join the two context checks, so they too are settled before the
    // command runs. An empty function is skipped.
    if (more) more(checks);
    if (checks.Failed()) return checks.Code();
    CMOXAPIBranchProperty command;
    command.SetArgs(context, mainline, branch);
    const int code = Run(command);
    if (code != 0) return code;
    const CMOXBranch* record = command.Branch();
    root = record ? record->m_rootRepositoryPath : CZQString();
    branchId = record ? record->GetDBRecordID() : 0xFFFFFFFFu;
    // The mainline can stand as its own root. With mainline "main" and no branch in the context,
    // both texts are "main"; if the record gives no root path, the result is root "main" with ID
    // 0, replacing any ID read above. Any other branch without a root keeps the empty text.
    if (root.IsEmpty() && branch == mainline) {
        root = mainline;
        branchId = 0;
    }
    return 0;
}

extern "C" {

// Writes *rootRepository only when a non-empty root was found, so callers here set their pointer
// to null first and take null as "no root". The text is theirs to release with free. branchId may
// be null.
int tmox_list_root_repo_with_id(TMOXContext* context, char** rootRepository, unsigned int* branchId) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    CZQString root;
    uint32_t id = 0xFFFFFFFFu;
    int code = MOXAPICall::RootRepository(context, root, id, [&](MOXAPICall::Checks& checks) {
        checks.Require(rootRepository, "Root repository pointer cannot be NULL.");
    });
    // Set before the text is copied, so the ID is stored even when the copy then fails for lack of
    // memory.
    if (code == 0 && branchId) *branchId = id;
    if (code == 0 && !root.IsEmpty()) {
        *rootRepository = MOXAPIRecords::CopyText(root);
        if (!*rootRepository) code = MOXAPIRecords::kMallocFailed;
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

// The ID is required by nobody here; a local takes it and is dropped.
int tmox_list_root_repo(TMOXContext* context, char** rootRepository) {
    unsigned int id = 0;
    return tmox_list_root_repo_with_id(context, rootRepository, &id);
}

int tmox_get_branches(TMOXContext* context, int allBranches, TMOXBranch*** branches, int* count) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    // Tested before the lookup, so a bad pointer costs no command run. Neither output is touched
    // on this path.
    if (!branches || !count) {
        CMOXAPIApp::Instance().SetLastError(kAPIInvalidParameterText);
        MOXAPICall::UpdateCookie(context);
        return -100;
    }
    char* root = nullptr;
    unsigned int id = 0xFFFFFFFFu;
    // This nested call renews the cookie itself, which is why the early return below can leave
    // without doing so.
    int code = tmox_list_root_repo_with_id(context, &root, &id);
    const CZQString repository = Text(root);
    // Freed ahead of the error test so that no path leaks it; free accepts the null left by a
    // lookup without a root.
    std::free(root);
    if (code != 0) return code;
    // Again the pointer counts: a null branch lists without the ID filter, while "" keeps the ID
    // the lookup found for the mainline.
    if (!context->branch) id = CMOXAPILsbranch::kNoFilter;
    CMOXAPILsbranch command;
    command.SetArgs(context, repository, allBranches != 0, id);
    code = MOXAPICall::Run(command);
    // A reference into the command, which must therefore outlive the conversion below.
    const auto& kept = command.Branches();
    // No branch kept, no list: the count is 0 and the caller's array
    // pointer stays as it was.
    if (code == 0 && kept.empty()) {
        *count = 0;
    } else if (code == 0) {
        code = MOXAPIRecords::FillResultList(
            static_cast<uint32_t>(kept.size()), branches, count, [&](uint32_t i, TMOXBranch** record) {
                // Branches and owners are parallel lists: entry i of one belongs to entry i of the
                // other, counted from 0.
                return SetBranchProperties(kept[i].get(), command.Owners()[i], record);
            });
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

int tmox_create_branch(TMOXContext* context, const char* repository, const char* newBranchName,
                       const char* comment, int branchType, int copyCustomFields) {
    return CreateBranch(context, repository, newBranchName, nullptr,
                        [&](CMOXAPIMkbranch& command, const CZQString& parent, const CZQString& repo,
                            const CZQString& newName) {
                            command.SetArgs(context, parent, repo, newName, Text(comment), branchType,
                                            copyCustomFields != 0);
                        });
}

int tmox_create_branch_from_timestamp(TMOXContext* context, const char* repository, const char* newBranchName,
                                      int64_t timestamp, int includeRemoved, const char* comment,
                                      int branchType, int copyCustomFields) {
    return CreateBranch(context, repository, newBranchName, nullptr,
                        [&](CMOXAPIMkbranch& command, const CZQString& parent, const CZQString& repo,
                            const CZQString& newName) {
                            // The CVRDateTime argument selects the SetArgs overload for a moment
                            // in time; the label call passes a CZQString in the same place.
                            CVRDateTime time;
                            time.SetDateTimeFromSeconds(static_cast<long>(timestamp));
                            command.SetArgs(context, parent, repo, newName, time, includeRemoved != 0,
                                            Text(comment), branchType, copyCustomFields != 0);
                        });
}

int tmox_create_branch_from_label(TMOXContext* context, const char* repository, const char* newBranchName,
                                  const char* label, int includeRemoved, const char* comment, int branchType,
                                  int copyCustomFields) {
    // A null label is checked as an empty one.
    return CreateBranch(context, repository, newBranchName, label ? label : "",
                        [&](CMOXAPIMkbranch& command, const CZQString& parent, const CZQString& repo,
                            const CZQString& newName) {
                            // Reached only with a non-empty label, since CreateBranch returns
                            // before this lambda when the label check fails.
                            command.SetArgs(context, parent, repo, newName, Text(label), includeRemoved != 0,
                                            Text(comment), branchType, copyCustomFields != 0);
                        });
}

int tmox_remove_branch(TMOXContext* context, const char* comment, int destroy, const char* ownerUserName) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    // The mainline stands in for a root repository the lookup does not give.
    CZQString repository = Text(context->mainline);
    char* root = nullptr;
    // The return code is dropped on purpose: the pointer alone tells whether a root came back.
    // When it did not, the error text of the lookup is cleared below so that it does not linger
    // over the removal.
    tmox_list_root_repo_with_id(context, &root, nullptr);
    if (root)
        repository = Text(root);
    else
        CMOXAPIApp::Instance().ClearLastError();
    std::free(root);
    return RunOnContextBranch<CMOXAPIRmbranch>(
        context, repository, [&](CMOXAPIRmbranch& command, const CZQString& branch) {
            command.SetArgs(context, branch, repository, Text(comment), destroy != 0, Text(ownerUserName));
        });
}

int tmox_restore_branch(TMOXContext* context, const char* comment, const char* ownerUserName) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    char* root = nullptr;
    // Unlike the removal, a failed lookup ends the call here. A lookup that succeeds without a
    // root leaves the repository empty, and RunOnContextBranch then rejects it.
    if (int code = tmox_list_root_repo_with_id(context, &root, nullptr)) return code;
    const CZQString repository = Text(root);
    std::free(root);
    return RunOnContextBranch<CMOXAPIRestoreBranch>(
        context, repository, [&](CMOXAPIRestoreBranch& command, const CZQString& branch) {
            command.SetArgs(context, branch, repository, Text(comment), Text(ownerUserName));
        });
}

}  // extern "C"
