// The exported file operations of libtmoxapi (see tmoxapi.h).
#include "api/CMOXAPIApp.h"
#include "api/CMOXAPICall.h"
#include "api/CMOXAPIFileOps.h"
#include "api/tmoxapi.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/datetime/CVRDateTime.h"

using MOXAPICall::Text;

namespace {

// A call on one file after the common checks; the branch is the context's,
// or its mainline when mainlineFallback and the branch is empty.
template <class Command, class Setup>
int RunOnFile(TMOXContext* context, const char* repository, const char* fileName, bool mainlineFallback,
              Setup setup) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString repo = Text(repository), file = Text(fileName);
    // Without the fallback an empty branch stays empty and goes to the common checks as it is;
    // only the delete call below asks for the mainline instead.
    const CZQString branch = mainlineFallback ? MOXAPICall::BranchOrMainline(*context) : Text(context->branch);
    MOXAPICall::Checks checks;
    MOXAPICall::CheckCommon(checks, repo, &file, branch);
    // The lambda captures the local texts by reference, which holds because the command is set up
    // and run before this function returns.
    return MOXAPICall::RunChecked<Command>(context, checks,
                                           [&](Command& command) { setup(command, repo, file, branch); });
}

// Both shares: the common checks, then the destination; no file shares the
// whole source repository.
int Share(TMOXContext* context, const char* sourceRepository, const char* fileName, bool wholeRepository,
                 const char* destinationRepository, const char* comment, bool recursive) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString source = Text(sourceRepository), file = Text(fileName);
    const CZQString destination = Text(destinationRepository), branch = Text(context->branch);
    MOXAPICall::Checks checks;
    // A null file pointer leaves the file name out of the checks; for a whole repository there is
    // none to require.
    MOXAPICall::CheckCommon(checks, source, wholeRepository ? nullptr : &file, branch);
    // Looked at only when the common checks passed, so a missing source or branch is reported
    // first.
    if (!checks.Failed()) checks.Require(destination, "Destination repository parameter not defined.");
    return MOXAPICall::RunChecked<CMOXAPIShareFile>(context, checks, [&](CMOXAPIShareFile& command) {
        CZQStringList items;
        // The list stays empty for a whole repository, and that emptiness is what tells the
        // command so. It holds one name otherwise.
        if (!wholeRepository) items.AddStringToList(file);
        command.SetArgs(context, items, branch, source, destination, Text(comment), recursive);
    });
}

// The five gets after the file form: the checks (the file's for a file,
// the repository's for a whole repository), then the local folder, then the
// label when one is asked for; then the generic get.
int Get(TMOXContext* context, const char* repository, const char* fileName, bool wholeRepository,
        const char* localDirectory, int timestampType, const char* label, bool byLabel, const CVRDateTime* at,
        unsigned int* versionOut, bool makeWritable, bool recursive, bool includeRemoved) {
    // The two flags, not the texts, pick the form of the get. A by-label call with a null label
    // therefore fails the label check instead of quietly fetching the latest version, and a
    // whole-repository call ignores fileName.
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString repo = Text(repository), file = Text(fileName), folder = Text(localDirectory);
    const CZQString branch = Text(context->branch), labelText = Text(label);
    MOXAPICall::Checks checks;
    if (wholeRepository)
        MOXAPICall::CheckCommon(checks, repo, nullptr, branch);
    else
        MOXAPICall::CheckCommon(checks, repo, &file, branch);
    // Each later check waits for the earlier ones to pass: common values first, then the folder,
    // then the label.
    if (!checks.Failed()) checks.Require(folder, "Local file path not defined.");
    if (!checks.Failed() && byLabel) checks.Require(labelText, "Label parameter not defined.");
    int code = checks.Code();
    // The basis is chosen label first, then time, then latest. For example, tmox_get_repo passes
    // byLabel false and a null time and gets kLatest; tmox_get_file_by_timestamp passes a time and
    // gets kTimestamp. The file name goes in empty for a whole repository.
    if (code == 0)
        code = MOXAPICall::GetFileGeneric(
            context, branch, repo, wholeRepository ? CZQString() : file, folder, timestampType, CZQString(), versionOut,
            makeWritable, labelText, at,
            byLabel ? CMOXGetBasis::kLabel : (at ? CMOXGetBasis::kTimestamp : CMOXGetBasis::kLatest), recursive,
            includeRemoved);
    // Renewed even when a check or the get failed, so every return after the context validation
    // passes through here.
    MOXAPICall::UpdateCookie(context);
    return code;
}

// Turns a count of seconds into the date type Get expects. Callers keep the result in a local,
// because Get takes its address and reads null as "no time given"; a timestamp of 0 is thus still
// a get by time.
CVRDateTime Moment(int64_t seconds) {
    CVRDateTime at;
    at.SetDateTimeFromSeconds(static_cast<long>(seconds));
    return at;
}

}  // namespace

extern "C" {

// Works on the context's own branch; the false before the lambda turns the mainline fallback off.
int tmox_restore_file(TMOXContext* context, const char* repository, const char* fileName, const char* comment) {
    return RunOnFile<CMOXAPIRestore>(
        context, repository, fileName, false,
        [&](CMOXAPIRestore& command, const CZQString& repo, const CZQString& file, const CZQString& branch) {
            command.SetArgs(context, file, branch, repo, Text(comment), false);
        });
}

int tmox_rename_file(TMOXContext* context, const char* repository, const char* oldName, const char* newName,
                     const char* comment, unsigned int changelistId) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    // Rename needs two file names, each with its own message, so it makes its checks here rather
    // than through RunOnFile. The branch has no mainline fallback.
    const CZQString repo = Text(repository), branch = Text(context->branch);
    const CZQString current = Text(oldName), renamed = Text(newName);
    MOXAPICall::Checks checks;
    checks.Require(repo, "Repository name not defined.");
    checks.Require(branch, "Branch in context not defined.");
    checks.Require(current, "Old name parameter not defined.");
    checks.Require(renamed, "New name parameter not defined.");
    return MOXAPICall::RunChecked<CMOXAPIRename>(context, checks, [&](CMOXAPIRename& command) {
        command.SetArgs(context, branch, repo, current, renamed, Text(comment), changelistId);
    });
}

int tmox_move_file(TMOXContext* context, const char* sourceRepository, const char* fileName,
                   const char* destinationRepository, const char* comment, unsigned int changelistId) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString source = Text(sourceRepository), file = Text(fileName);
    const CZQString destination = Text(destinationRepository), branch = Text(context->branch);
    MOXAPICall::Checks checks;
    // The checks are spelled out because source and destination need separate messages. Keep the
    // destination first: this order sets which missing value is met first.
    checks.Require(destination, "Destination repository parameter not defined.");
    checks.Require(source, "Source repository parameter not defined.");
    checks.Require(branch, "Branch in context not defined.");
    checks.Require(file, "File name not defined.");
    return MOXAPICall::RunChecked<CMOXAPIMove>(context, checks, [&](CMOXAPIMove& command) {
        // The false marks the item as a file; tmox_move_repo sends a repository name through the
        // same command with true.
        command.SetArgs(context, file, false, branch, source, destination, Text(comment), changelistId);
    });
}

// Moves a repository as an item of its parent, so the path must have both parts. "main" alone has
// no parent and is rejected, as is "/main", whose parent is empty; "main/src/" is rejected because
// nothing follows its last slash.
int tmox_move_repo(TMOXContext* context, const char* repositoryPath, const char* destinationRepository,
                   const char* comment) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString path = Text(repositoryPath);
    const CZQString destination = Text(destinationRepository), branch = Text(context->branch);
    // The name after the last "/", the parent before it without its outer
    // slashes.
    const int slash = path.ReverseFind('/');
    // Signed, to match the index from ReverseFind, which is negative when there is no slash. For
    // "main/src/lib" the slash is at 8 and the length is 12, so the name is the right 12 - 8 - 1 =
    // 3 characters, "lib", and the parent is "main/src".
    const int length = static_cast<int>(path.GetLength());
    const CZQString name = slash < 0 ? path : path.Right(length - slash - 1);
    CZQString parent = slash < 0 ? CZQString() : path.Left(slash);
    // Only the ends are trimmed: "/main/src/lib" gives the parent "main/src", with its inner slash
    // kept.
    parent.TrimRightAscii("/");
    parent.TrimLeftAscii("/");
    MOXAPICall::Checks checks;
    checks.Require(destination, "Destination repository parameter not defined.");
    checks.Require(branch, "Branch in context not defined.");
    checks.Require(name, "Failed to get repository name from repository parameter.");
    checks.Require(parent, "Repository parameter not defined.");
    return MOXAPICall::RunChecked<CMOXAPIMove>(context, checks, [&](CMOXAPIMove& command) {
        // This call takes no changelist from its caller, so a constant fills the place where
        // tmox_move_file passes changelistId.
        command.SetArgs(context, name, true, branch, parent, destination, Text(comment), 0xFFFFFFFFu);
    });
}

int tmox_delete_file(TMOXContext* context, const char* repository, const char* fileName, const char* comment,
                     int destroy, unsigned int changelistId) {
    // The true lets a context with an empty branch delete from the mainline, unlike the other
    // calls built on RunOnFile.
    return RunOnFile<CMOXAPIRm>(
        context, repository, fileName, true,
        [&](CMOXAPIRm& command, const CZQString& repo, const CZQString& file, const CZQString& branch) {
            command.SetArgs(context, file, branch, repo, Text(comment), false, destroy != 0, changelistId);
        });
}

int tmox_rollback_file(TMOXContext* context, const char* repository, const char* fileName, const char* comment,
                       unsigned int version) {
    return RunOnFile<CMOXAPIRollback>(
        context, repository, fileName, false,
        [&](CMOXAPIRollback& command, const CZQString& repo, const CZQString& file, const CZQString& branch) {
            // The comment comes before the repository here, the reverse of the restore and delete
            // commands. Both are CZQString, so swapping them would still compile. The version
            // number is passed as a CZQString too.
            command.SetArgs(context, file, branch, Text(comment), repo, CZQString(version));
        });
}

int tmox_break_share(TMOXContext* context, const char* repository, const char* fileName, const char* comment) {
    return RunOnFile<CMOXAPIBreakShare>(
        context, repository, fileName, false,
        [&](CMOXAPIBreakShare& command, const CZQString& repo, const CZQString& file, const CZQString& branch) {
            // The last argument is the recursive flag, off for a single file;
            // tmox_break_share_by_repo sets it from its caller.
            command.SetArgs(context, file, branch, repo, Text(comment), false);
        });
}

int tmox_break_share_by_repo(TMOXContext* context, const char* repository, const char* comment, int recursive) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString repo = Text(repository), branch = Text(context->branch);
    MOXAPICall::Checks checks;
    // No file name to check, so null goes in its place.
    MOXAPICall::CheckCommon(checks, repo, nullptr, branch);
    return MOXAPICall::RunChecked<CMOXAPIBreakShare>(context, checks, [&](CMOXAPIBreakShare& command) {
        // The same command as for one file, with "/" standing where the file name would be.
        command.SetArgs(context, CZQString("/"), branch, repo, Text(comment), recursive != 0);
    });
}

int tmox_share_file(TMOXContext* context, const char* sourceRepository, const char* fileName,
                    const char* destinationRepository, const char* comment) {
    return Share(context, sourceRepository, fileName, false, destinationRepository, comment, false);
}

int tmox_share_repository(TMOXContext* context, const char* sourceRepository, const char* destinationRepository,
                          const char* comment, int recursive) {
    // The null file name is not checked or used, because the whole-repository flag is true.
    return Share(context, sourceRepository, nullptr, true, destinationRepository, comment, recursive != 0);
}

int tmox_get_file_by_label(TMOXContext* context, const char* repository, const char* fileName,
                           const char* localDirectory, TMOXTimestampType timestampType, const char* label,
                           unsigned int* version, int makeWritable) {
    // The label is required by the true after it, and the null is the unused time. The two closing
    // flags, recursive and includeRemoved, mean nothing for one file and stay off.
    return Get(context, repository, fileName, false, localDirectory, timestampType, label, true, nullptr, version,
               makeWritable != 0, false, false);
}

int tmox_get_file_by_timestamp(TMOXContext* context, const char* repository, const char* fileName,
                               const char* localDirectory, int64_t timestamp, TMOXTimestampType timestampType,
                               unsigned int* version, int makeWritable) {
    // Must live until Get returns, since only its address is passed.
    const CVRDateTime at = Moment(timestamp);
    return Get(context, repository, fileName, false, localDirectory, timestampType, nullptr, false, &at, version,
               makeWritable != 0, false, false);
}

int tmox_get_repo(TMOXContext* context, const char* repository, const char* localDirectory, int recursive,
                  TMOXTimestampType timestampType, int makeWritable) {
    // The latest contents: no label and no time. The second null is the version output, which a
    // whole repository does not have.
    return Get(context, repository, nullptr, true, localDirectory, timestampType, nullptr, false, nullptr, nullptr,
               makeWritable != 0, recursive != 0, false);
}

int tmox_get_repo_by_label(TMOXContext* context, const char* repository, const char* localDirectory,
                           TMOXTimestampType timestampType, const char* label, int recursive, int makeWritable) {
    // Removed items are always included by label, whereas tmox_get_repo leaves them out and the
    // timestamp form lets the caller choose.
    return Get(context, repository, nullptr, true, localDirectory, timestampType, label, true, nullptr, nullptr,
               makeWritable != 0, recursive != 0, true);
}

int tmox_get_repo_by_timestamp(TMOXContext* context, const char* repository, const char* localDirectory,
                               int64_t timestamp, int recursive, TMOXTimestampType timestampType,
                               int makeWritable, int includeRemoved) {
    const CVRDateTime at = Moment(timestamp);
    // The exported argument order differs from that of Get, and the int flags would swap without a
    // compile error; each is reduced to a bool by its test against 0.
    return Get(context, repository, nullptr, true, localDirectory, timestampType, nullptr, false, &at, nullptr,
               makeWritable != 0, recursive != 0, includeRemoved != 0);
}

}  // extern "C"
