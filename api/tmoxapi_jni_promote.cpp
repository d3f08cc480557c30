// The Java interface of libtmoxapi: the native methods of promote and
// rebase (a branch, a repository or a file; rebases from the parent's
// newest versions, as of a time, by label or from a snapshot). Each one reads
// the Java context and arguments into their C forms, calls one tmox_
// function, writes the context back and answers a result object
// (tmoxapi_jni.h).
#include "api/tmoxapi_jni.h"

using namespace tmoxjni;

namespace {

// The rebases as of a time: the date read first; a failed read (a null
// date too) gives -100 without the C call.
template <typename Call>
jobject DatedResult(JNIEnv* env, jobject self, jobject contextObject, jobject timestamp, Call call) {
    // Wraps ResultOf for calls that need a date. The inner lambda converts the Java date and then
    // runs the caller's lambda with two arguments, the context and the time, instead of one.
    // Because the date comes first, a failed read ends the work before the caller's texts are even
    // built.
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        // The helper fills a fixed 64-bit value, which is converted to the platform's time_t only
        // at the call. Where time_t has 32 bits, the largest value that fits is 2147483647, in
        // January 2038.
        int64_t seconds = 0;
        // The lambda has no declared return type, so its return statements must deduce the same
        // one. The cast to int makes this code match the int that the caller's lambda gives back.
        if (!jni_GetTimestamp(env, timestamp, &seconds)) return int(TMOX_INVALID_PARAMETER);
        return call(context, static_cast<time_t>(seconds));
    });
}

}  // namespace

extern "C" {

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_promoteBranch(JNIEnv* env, jobject self,
                                                                               jobject contextObject,
                                                                               jstring labelToApply,
                                                                               jstring comment,
                                                                               jboolean skipAutoMerge,
                                                                               jboolean ignoreBrokenShare) {
    // The context passed in by ResultOf is the only thing that can tell the C call which branch is
    // meant, as no branch name is among the arguments.
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText labelText(env, labelToApply), commentText(env, comment);
        // Promote calls take the label before the comment, while the rebase calls below take the
        // comment first. Both are plain texts, so using the wrong order compiles and stores each
        // in the other's place.
        return tmox_promote_branch(context, labelText.get(), commentText.get(), Flag(skipAutoMerge),
                                   Flag(ignoreBrokenShare));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_promoteFile(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName, jstring labelToApply,
    jstring comment, jboolean skipAutoMerge, jboolean ignoreBrokenShare) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName), labelText(env, labelToApply),
            commentText(env, comment);
        // Repository and file name lead, then label and comment in the order promoteBranch has,
        // with the two flags closing the list.
        return tmox_promote_file(context, repositoryText.get(), nameText.get(), labelText.get(),
                                 commentText.get(), Flag(skipAutoMerge), Flag(ignoreBrokenShare));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_promoteRepository(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring labelToApply, jstring comment,
    jboolean recursive, jboolean skipAutoMerge, jboolean ignoreBrokenShare) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), labelText(env, labelToApply), commentText(env, comment);
        // Three flags stand in a row here, recursive first. The compiler can't tell them apart, so
        // an added or moved flag has to be checked against the C declaration and the Java one.
        return tmox_promote_repository(context, repositoryText.get(), labelText.get(), commentText.get(),
                                       Flag(recursive), Flag(skipAutoMerge), Flag(ignoreBrokenShare));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseBranch(JNIEnv* env, jobject self,
                                                                              jobject contextObject,
                                                                              jstring comment,
                                                                              jstring labelToApply,
                                                                              jboolean skipAutoMerge,
                                                                              jboolean ignoreBrokenShare) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText commentText(env, comment), labelText(env, labelToApply);
        // The comment precedes the label, in the Java signature as well as in the C call. The
        // texts are declared in that same order, which makes a swap easier to spot.
        return tmox_rebase_branch(context, commentText.get(), labelText.get(), Flag(skipAutoMerge),
                                  Flag(ignoreBrokenShare));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseBranchFromTimestamp(
    JNIEnv* env, jobject self, jobject contextObject, jobject timestamp, jstring comment, jstring labelToApply,
    jboolean skipAutoMerge, jboolean ignoreBrokenShare) {
    // The date is already converted when this lambda runs, so it only has to read its texts. The
    // outer lambda is made by DatedResult, and the int answered here becomes its answer.
    return DatedResult(env, self, contextObject, timestamp, [&](TMOXContext* context, time_t seconds) {
        BorrowedText commentText(env, comment), labelText(env, labelToApply);
        // The time is passed by value straight after the context, ahead of the texts.
        return tmox_rebase_branch_from_timestamp(context, seconds, commentText.get(), labelText.get(),
                                                 Flag(skipAutoMerge), Flag(ignoreBrokenShare));
    });
}

// The symbol ends in a lower-case "label", while rebaseFileFromLabel has a capital "L". Each has
// to follow its own Java declaration.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseBranchFromlabel(
    JNIEnv* env, jobject self, jobject contextObject, jstring labelSearch, jstring comment, jstring labelToApply,
    jboolean skipAutoMerge, jboolean ignoreBrokenShare) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        // Two different labels are in play: labelSearch selects what to rebase from, and
        // labelToApply is the one to put on the outcome. Only the position in the call below
        // separates them, first against third.
        BorrowedText searchText(env, labelSearch), commentText(env, comment), labelText(env, labelToApply);
        return tmox_rebase_branch_from_label(context, searchText.get(), commentText.get(), labelText.get(),
                                             Flag(skipAutoMerge), Flag(ignoreBrokenShare));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseBranchFromSnapshot(
    JNIEnv* env, jobject self, jobject contextObject, jstring snapshotBranch, jstring comment,
    jstring labelToApply, jboolean skipAutoMerge, jboolean ignoreBrokenShare) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText snapshotText(env, snapshotBranch), commentText(env, comment), labelText(env, labelToApply);
        // The argument layout equals that of tmox_rebase_branch_from_label with the snapshot
        // branch in the place of the searched label. A wrong callee would compile and treat a
        // branch name as a label.
        return tmox_rebase_branch_from_snapshot(context, snapshotText.get(), commentText.get(), labelText.get(),
                                                Flag(skipAutoMerge), Flag(ignoreBrokenShare));
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseFile(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName, jstring comment,
    jboolean skipAutoMerge, jboolean ignoreBrokenShare, jstring labelToApply) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName), commentText(env, comment),
            labelText(env, labelToApply);
        // For files the label to apply moves behind the two flags, in Java and in C, whereas the
        // branch rebases have it before them. Don't carry an argument list over from one group to
        // the other.
        return tmox_rebase_file(context, repositoryText.get(), nameText.get(), commentText.get(),
                                Flag(skipAutoMerge), Flag(ignoreBrokenShare), labelText.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseFileFromTimestamp(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName, jobject timestamp,
    jstring comment, jboolean skipAutoMerge, jboolean ignoreBrokenShare, jstring labelToApply) {
    // As with the branch form, a date that can't be read stops the call here, and neither
    // repository nor file name is looked at.
    return DatedResult(env, self, contextObject, timestamp, [&](TMOXContext* context, time_t seconds) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName), commentText(env, comment),
            labelText(env, labelToApply);
        // The time comes third, after the repository and file name that identify the target, not
        // right after the context as in the branch form.
        return tmox_rebase_file_from_timestamp(context, repositoryText.get(), nameText.get(), seconds,
                                               commentText.get(), Flag(skipAutoMerge), Flag(ignoreBrokenShare),
                                               labelText.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseFileFromLabel(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName, jstring labelSearch,
    jstring comment, jboolean skipAutoMerge, jboolean ignoreBrokenShare, jstring labelToApply) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        // Five texts are held at once, two of them labels. The searched one goes in third, before
        // the comment, and the one to apply goes in last, after the flags.
        BorrowedText repositoryText(env, repository), nameText(env, fileName), searchText(env, labelSearch),
            commentText(env, comment), labelText(env, labelToApply);
        return tmox_rebase_file_from_label(context, repositoryText.get(), nameText.get(), searchText.get(),
                                           commentText.get(), Flag(skipAutoMerge), Flag(ignoreBrokenShare),
                                           labelText.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_rebaseFileFromSnapshot(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName,
    jstring snapshotBranch, jstring comment, jboolean skipAutoMerge, jboolean ignoreBrokenShare,
    jstring labelToApply) {
    return ResultOf(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName), snapshotText(env, snapshotBranch),
            commentText(env, comment), labelText(env, labelToApply);
        // The snapshot branch takes the third place, which holds the searched label or the time in
        // the sibling calls. The rest of the list is the same in the three forms, so a change to
        // the shared part has to be made in each.
        return tmox_rebase_file_from_snapshot(context, repositoryText.get(), nameText.get(), snapshotText.get(),
                                              commentText.get(), Flag(skipAutoMerge), Flag(ignoreBrokenShare),
                                              labelText.get());
    });
}

}  // extern "C"
