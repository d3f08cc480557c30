// The exported promote and rebase calls of libtmoxapi (see tmoxapi.h). A
// result row that needs attention makes the call -102 (promote) or -103
// (rebase), with every row of the result as the detail.
#include <cstdlib>

#include "api/CMOXAPIApp.h"
#include "api/CMOXAPICall.h"
#include "api/CMOXAPIPromoteCommands.h"
#include "api/CMOXAPIRootRepository.h"
#include "api/tmoxapi.h"
#include "foundation/datetime/CVRDateTime.h"

using MOXAPICall::Text;

namespace {

// The options every call takes.
struct MoveOptions {
    // labelToApply is a different thing from RebaseSource::label: it is given along with the move,
    // while the other one selects which versions a rebase takes.
    CZQString comment, labelToApply;
    bool skipAutoMerge, ignoreBrokenShare;
};

// The comment comes first and the label second. Several exported calls take the two in the
// opposite order, and both are plain char pointers, so each caller has to name them carefully; a
// swap would not be caught by the compiler.
MoveOptions Options(const char* comment, const char* labelToApply, int skipAutoMerge, int ignoreBrokenShare) {
    return {Text(comment), Text(labelToApply), skipAutoMerge != 0, ignoreBrokenShare != 0};
}

// What to take from the parent in a rebase: the newest versions (at unset,
// label and snapshot empty), those as of a time, those carrying a label, or
// those of a snapshot branch.
struct RebaseSource {
    // At most one of the three members is meant to be filled. The functions below build the valid
    // combinations, so a source should be made through them.
    CVRDateTime at;
    CZQString label, snapshot;
};

RebaseSource Newest() {
    RebaseSource source;
    // The time is unset explicitly because Labelled and FromSnapshot start from this source as
    // well; a time left in it would compete with their label or snapshot.
    source.at.UnsetDateTime();
    return source;
}

RebaseSource AsOf(time_t seconds) {
    RebaseSource source;
    // Each value is taken as a time, including 0 and -1; there is no special value for "no time"
    // here. Label and snapshot stay empty.
    source.at.SetDateTimeFromSeconds(static_cast<long>(seconds));
    return source;
}

RebaseSource Labelled(const char* label) {
    RebaseSource source = Newest();
    // The text is stored even when it is empty. CheckSource refuses it later, once the context has
    // been validated and the old error text cleared.
    source.label = Text(label);
    return source;
}

RebaseSource FromSnapshot(const char* snapshot) {
    RebaseSource source = Newest();
    source.snapshot = Text(snapshot);
    return source;
}

// Steps 1 to 3 of every call: 0, -101 or -104.
int Begin(TMOXContext* context) {
    // The exported calls, or their shared helpers, must come through here before they read the
    // context or record an error: clearing later would wipe the new message.
    CMOXAPIApp::Instance().ClearLastError();
    return MOXAPICall::ValidateContext(context);
}

// The label and snapshot forms refuse an empty source before anything else
// (the cookie is not written back).
int CheckSource(const RebaseSource& source, bool byLabel, bool bySnapshot) {
    // The flags have to match the way the source was built: Labelled goes with byLabel,
    // FromSnapshot with bySnapshot. With both false nothing is required and the result is 0, which
    // is how the newest and timestamp forms pass.
    MOXAPICall::Checks checks;
    if (byLabel) checks.Require(source.label, "Label parameter not defined.");
    if (bySnapshot) checks.Require(source.snapshot, "Snapshot branch parameter not defined.");
    return checks.Code();
}

// Runs a checked command and turns its result into the call's: a flagged
// row gives problemCode with the result lines, else the run's status and
// message; the cookie is renewed after.
template <class Command>
int RunMove(TMOXContext* context, const MOXAPICall::Checks& checks, Command& command, int problemCode) {
    // The callers have already filled the command, whether their checks passed or not. A failed
    // check keeps it from being processed, but the cookie is still renewed below.
    int code = checks.Code();
    if (code == 0) {
        // The flag starts at 1 and a 0 after the run marks a result row that needs attention, so
        // it must be set before the command is processed.
        command.SetProblemFlag(1);
        CMOXAPIApp& app = CMOXAPIApp::Instance();
        // The command is processed directly rather than through MOXAPICall::Run, so that the flag
        // can be examined before the status is turned into an error.
        const int ran = app.ProcessCommand(command);
        // The flag is tested before the status and wins over it. A run that returns 0 with a
        // flagged row still gives problemCode, and a failed run with a flagged row gives
        // problemCode rather than its own failure.
        if (command.ProblemFlag() == 0) {
            // The command's output becomes the last error, which is how the caller gets at the
            // result rows.
            app.SetLastError(command.GetHelpOutMessage().GetSafeStringPtr());
            code = problemCode;
        } else if (ran != 0) {
            code = MOXAPICall::Fail(command);
        }
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

// The promote of an item (a file, or "/" for the repository) of the
// context's branch.
int PromoteGeneric(TMOXContext* context, const CZQString& item, const CZQString& repository,
                   const MoveOptions& options, bool recursive) {
    const CZQString branch = Text(context->branch);
    MOXAPICall::Checks checks;
    // The item fills the file slot of the common checks. The repository forms pass "/", so it is
    // not empty there; a missing file name in tmox_promote_file is caught here.
    MOXAPICall::CheckCommon(checks, repository, &item, branch);
    CMOXAPIPromotefile command;
    // Item, branch and repository share one type, so their order has to be kept by hand. Filling
    // the command before the checks are evaluated has no effect on a refused call, as RunMove then
    // does not process it.
    command.SetArgs(context, item, branch, repository, options.comment, options.labelToApply, recursive,
                    options.skipAutoMerge, options.ignoreBrokenShare);
    return RunMove(context, checks, command, TMOX_PROMOTE_ERROR);
}

// The rebase of the context's branch below its root repository; a failed
// lookup leaves the repository empty.
int RebaseGeneric(TMOXContext* context, const RebaseSource& source, const MoveOptions& options) {
    // It starts as null so that the free below is valid even when the lookup hands nothing back;
    // freeing a null pointer does nothing.
    char* root = nullptr;
    const int lookup = tmox_list_root_repo_with_id(context, &root, nullptr);
    // The lookup's own status is not returned. A failure gives an empty name, which the repository
    // check then refuses, so RunMove still renews the cookie. tmox_promote_branch treats a failed
    // lookup differently and returns its code at once.
    const CZQString repository = lookup == 0 ? Text(root) : CZQString();
    std::free(root);
    const CZQString branch = Text(context->branch);
    MOXAPICall::Checks checks;
    checks.Require(repository, "Repository name not defined.");
    checks.Require(branch, "Branch in context not defined.");
    CMOXAPIRebase command;
    // Two labels go in: source.label picks the versions to take, options.labelToApply comes last.
    // Both are of the same type, so exchanging them would compile and change what is rebased.
    command.SetArgs(context, branch, source.at, repository, options.comment, source.label, source.snapshot,
                    options.skipAutoMerge, options.ignoreBrokenShare, options.labelToApply);
    return RunMove(context, checks, command, TMOX_REBASE_ERROR);
}

// The rebase of one file of the context's branch.
int RebaseFileGeneric(TMOXContext* context, const char* repository, const char* fileName,
                      const RebaseSource& source, const MoveOptions& options) {
    const CZQString repo = Text(repository), file = Text(fileName), branch = Text(context->branch);
    MOXAPICall::Checks checks;
    MOXAPICall::CheckCommon(checks, repo, &file, branch);
    CMOXAPIRebasefile command;
    // The order differs from CMOXAPIRebase: here the source label comes before the time, and the
    // file before the branch. Don't copy the argument list from one command to the other.
    command.SetArgs(context, file, branch, repo, options.comment, source.label, source.at, source.snapshot, false,
                    options.skipAutoMerge, options.ignoreBrokenShare, options.labelToApply);
    // The file form shares the problem code of the branch form, so a caller handles a flagged row
    // in the same way for both.
    return RunMove(context, checks, command, TMOX_REBASE_ERROR);
}

int RebaseBranch(TMOXContext* context, const RebaseSource& source, bool byLabel, bool bySnapshot,
                 const MoveOptions& options) {
    if (int code = Begin(context)) return code;
    // The source is checked before RebaseGeneric looks up the root repository, so an empty label
    // or snapshot costs no lookup.
    if (int code = CheckSource(source, byLabel, bySnapshot)) return code;
    return RebaseGeneric(context, source, options);
}

int RebaseFile(TMOXContext* context, const char* repository, const char* fileName, const RebaseSource& source,
               bool byLabel, bool bySnapshot, const MoveOptions& options) {
    // The same order as in RebaseBranch: context, then source, then the checks on repository, file
    // and branch. When several arguments are bad, the first of these decides the error.
    if (int code = Begin(context)) return code;
    if (int code = CheckSource(source, byLabel, bySnapshot)) return code;
    return RebaseFileGeneric(context, repository, fileName, source, options);
}

}  // namespace

extern "C" {

int tmox_promote_branch(TMOXContext* context, const char* labelToApply, const char* comment, int skipAutoMerge,
                        int ignoreBrokenShare) {
    if (int code = Begin(context)) return code;
    char* root = nullptr;
    // A failed lookup ends the call with the lookup's code before any command is built, and
    // RunMove with its cookie renewal is not reached.
    if (int code = tmox_list_root_repo_with_id(context, &root, nullptr)) return code;
    const CZQString repository = Text(root);
    std::free(root);
    // The branch form is the repository form applied to the root repository with recursion fixed
    // to true.
    return PromoteGeneric(context, CZQString("/"), repository,
                          Options(comment, labelToApply, skipAutoMerge, ignoreBrokenShare), true);
}

int tmox_promote_repository(TMOXContext* context, const char* repository, const char* labelToApply,
                            const char* comment, int recursive, int skipAutoMerge, int ignoreBrokenShare) {
    if (int code = Begin(context)) return code;
    // The caller decides on the recursion here. Text(repository) is not checked at this point but
    // by the common checks in PromoteGeneric.
    return PromoteGeneric(context, CZQString("/"), Text(repository),
                          Options(comment, labelToApply, skipAutoMerge, ignoreBrokenShare), recursive != 0);
}

int tmox_promote_file(TMOXContext* context, const char* repository, const char* fileName,
                      const char* labelToApply, const char* comment, int skipAutoMerge, int ignoreBrokenShare) {
    if (int code = Begin(context)) return code;
    // The file name takes the place of "/", and recursion is fixed to false since a single file is
    // promoted.
    return PromoteGeneric(context, Text(fileName), Text(repository),
                          Options(comment, labelToApply, skipAutoMerge, ignoreBrokenShare), false);
}

int tmox_rebase_branch(TMOXContext* context, const char* comment, const char* labelToApply, int skipAutoMerge,
                       int ignoreBrokenShare) {
    // Both source flags are false because the newest versions need no text that could be missing.
    return RebaseBranch(context, Newest(), false, false,
                        Options(comment, labelToApply, skipAutoMerge, ignoreBrokenShare));
}

int tmox_rebase_branch_from_timestamp(TMOXContext* context, time_t timestamp, const char* comment,
                                      const char* labelToApply, int skipAutoMerge, int ignoreBrokenShare) {
    // The time has no emptiness check, so both flags stay false and the timestamp is passed on as
    // given.
    return RebaseBranch(context, AsOf(timestamp), false, false,
                        Options(comment, labelToApply, skipAutoMerge, ignoreBrokenShare));
}

int tmox_rebase_branch_from_label(TMOXContext* context, const char* labelSearch, const char* comment,
                                  const char* labelToApply, int skipAutoMerge, int ignoreBrokenShare) {
    // labelSearch selects the versions to take and must not be empty; labelToApply is the
    // separate, optional label in the options.
    return RebaseBranch(context, Labelled(labelSearch), true, false,
                        Options(comment, labelToApply, skipAutoMerge, ignoreBrokenShare));
}

int tmox_rebase_branch_from_snapshot(TMOXContext* context, const char* snapshotBranch, const char* comment,
                                     const char* labelToApply, int skipAutoMerge, int ignoreBrokenShare) {
    // The second flag is the one for snapshots. With the flags exchanged the check would look at
    // the empty label and refuse each call.
    return RebaseBranch(context, FromSnapshot(snapshotBranch), false, true,
                        Options(comment, labelToApply, skipAutoMerge, ignoreBrokenShare));
}

int tmox_rebase_file(TMOXContext* context, const char* repository, const char* fileName, const char* comment,
                     int skipAutoMerge, int ignoreBrokenShare, const char* labelToApply) {
    // labelToApply comes last in the file forms' signatures but second in Options, so the
    // arguments are reordered here.
    return RebaseFile(context, repository, fileName, Newest(), false, false,
                      Options(comment, labelToApply, skipAutoMerge, ignoreBrokenShare));
}

int tmox_rebase_file_from_timestamp(TMOXContext* context, const char* repository, const char* fileName,
                                    time_t timestamp, const char* comment, int skipAutoMerge,
                                    int ignoreBrokenShare, const char* labelToApply) {
    return RebaseFile(context, repository, fileName, AsOf(timestamp), false, false,
                      Options(comment, labelToApply, skipAutoMerge, ignoreBrokenShare));
}

int tmox_rebase_file_from_label(TMOXContext* context, const char* repository, const char* fileName,
                                const char* labelSearch, const char* comment, int skipAutoMerge,
                                int ignoreBrokenShare, const char* labelToApply) {
    // byLabel must be true here: without it an empty labelSearch would leave a source identical to
    // the newest one, and the file would be rebased to the newest version instead of being
    // refused.
    return RebaseFile(context, repository, fileName, Labelled(labelSearch), true, false,
                      Options(comment, labelToApply, skipAutoMerge, ignoreBrokenShare));
}

int tmox_rebase_file_from_snapshot(TMOXContext* context, const char* repository, const char* fileName,
                                   const char* snapshotBranch, const char* comment, int skipAutoMerge,
                                   int ignoreBrokenShare, const char* labelToApply) {
    // The snapshot flag guards against the same fallback: an empty snapshot name would otherwise
    // look like a request for the newest versions.
    return RebaseFile(context, repository, fileName, FromSnapshot(snapshotBranch), false, true,
                      Options(comment, labelToApply, skipAutoMerge, ignoreBrokenShare));
}

}  // extern "C"
