// The exported repository calls of libtmoxapi (see tmoxapi.h).
#include <string>

#include "api/CMOXAPIApp.h"
#include "api/CMOXAPICall.h"
#include "api/CMOXAPIFileOps.h"
#include "api/CMOXAPIRepoUserCommands.h"
#include "api/tmoxapi.h"

using MOXAPICall::Text;

namespace {

// A repository path as its parent and its name: "A/B/C" is the name C in
// "A/B"; a path without "/" is all parent.
struct RepoPath {
    explicit RepoPath(const char* path) { MOXAPICall::SplitAtLastSlash(Text(path), parent, name); }
    CZQString parent, name;
};

// Restore and remove: the parent, the name and the branch checked, then the
// command on the name in the parent.
template <class Command, class Setup>
int RunOnRepository(TMOXContext* context, const char* repositoryPath, Setup setup) {
    // Cleared before the context check, so that an error left by an earlier call is not taken for
    // one of this call.
    CMOXAPIApp::Instance().ClearLastError();
    // A nonzero code ends the call here. This has to come before context->branch is read below.
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const RepoPath path(repositoryPath);
    const CZQString branch = Text(context->branch);
    MOXAPICall::Checks checks;
    MOXAPICall::CheckCommon(checks, path.parent, &path.name, branch);
    // The lambda captures path and branch by reference; both are locals of this function and live
    // until RunChecked has returned its result.
    return MOXAPICall::RunChecked<Command>(context, checks,
                                           [&](Command& command) { setup(command, path, branch); });
}

}  // namespace

extern "C" {

// Parent and name arrive as separate arguments, so no path is split here and the checks are listed
// directly instead of going through RunOnRepository. The comment and the changelist id are passed
// on unchecked.
int tmox_create_repo(TMOXContext* context, const char* parentRepository, const char* newRepositoryName,
                     const char* comment, unsigned int changelistId) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString parent = Text(parentRepository), name = Text(newRepositoryName);
    const CZQString branch = Text(context->branch);
    MOXAPICall::Checks checks;
    checks.Require(name, "New repository name not defined.");
    checks.Require(branch, "Branch in context not defined.");
    checks.Require(parent, "Parent repository name not defined.");
    return MOXAPICall::RunChecked<CMOXAPIMkrepository>(context, checks, [&](CMOXAPIMkrepository& command) {
        command.SetArgs(context, name, branch, parent, Text(comment), changelistId);
    });
}

// Any nonzero recursive counts as true. The context, path and branch steps are those of
// RunOnRepository; only the arguments of the command are set here.
int tmox_restore_repo(TMOXContext* context, const char* repositoryPath, const char* comment, int recursive) {
    return RunOnRepository<CMOXAPIRestore>(
        context, repositoryPath, [&](CMOXAPIRestore& command, const RepoPath& path, const CZQString& branch) {
            command.SetArgs(context, path.name, branch, path.parent, Text(comment), recursive != 0);
        });
}

// Repeats the opening steps of RunOnRepository instead of calling it, because the new name must be
// prepared and checked along with the path before the command runs.
int tmox_rename_repo(TMOXContext* context, const char* repositoryPath, const char* newName, const char* comment,
                     unsigned int changelistId) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const RepoPath path(repositoryPath);
    const CZQString branch = Text(context->branch);
    // A new name may repeat the parent: "A/New" and "New" rename "A/Old" to
    // New.
    std::string renamed = Text(newName).GetSafeStringPtr();
    // The slash belongs to the prefix, so both go together: with parent "A" the prefix is "A/",
    // and "A/New" becomes "New". A plain "New" does not contain it and stays as given.
    const std::string prefix = std::string(path.parent.GetSafeStringPtr()) + "/";
    const size_t at = renamed.find(prefix);
    if (at != std::string::npos) renamed.erase(at, prefix.size());
    // Built after the prefix is gone, so the check below sees the final name: "A/" under parent
    // "A" leaves an empty text.
    const CZQString newText(renamed.c_str());
    MOXAPICall::Checks checks;
    checks.Require(path.parent, "Repository name not defined.");
    checks.Require(branch, "Branch in context not defined.");
    // A path without a slash, such as "Old", is all parent and leaves this name empty.
    checks.Require(path.name, "Old name parameter not defined.");
    checks.Require(newText, "New name parameter not defined.");
    return MOXAPICall::RunChecked<CMOXAPIRename>(context, checks, [&](CMOXAPIRename& command) {
        // The order here is branch, parent, old name, new name, while the other repository
        // commands take name, branch, parent. These are all texts, so a swap would still compile.
        command.SetArgs(context, branch, path.parent, path.name, newText, Text(comment), changelistId);
    });
}

int tmox_delete_repo(TMOXContext* context, const char* repositoryPath, const char* comment, int destroy, int force,
                     unsigned int changelistId) {
    return RunOnRepository<CMOXAPIRm>(
        context, repositoryPath, [&](CMOXAPIRm& command, const RepoPath& path, const CZQString& branch) {
            // force goes before destroy here, the reverse of the exported parameter order. Both
            // are plain truth values, so the compiler would not notice an exchange.
            command.SetArgs(context, path.name, branch, path.parent, Text(comment), force != 0, destroy != 0,
                            changelistId);
        });
}

}  // extern "C"
