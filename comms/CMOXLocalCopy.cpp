#include "comms/CMOXLocalCopy.h"

#include <cstring>

#include "comms/MOXPathUtils.h"

using MOXPathUtils::Std;

namespace {

using Action = CMOXLocalCopyAction;
using Question = CMOXCopyQuestion;
using Received = CMOXReceivedBytes;
using State = CMOXLocalCopyState;
using Policy = CMOXLocalCopyPolicy;

Action Act(Action::Kind kind, Question question = Question::kNone) {
    Action action;
    action.kind = kind;
    action.question = question;
    return action;
}

// A copy that would be asked about, by the overwrite option.
Action ByOverwrite(const Policy& p, Question question) {
    if (p.overwrite == kWritableFileSkip) return Act(Action::kKeep);
    if (p.overwrite == kWritableFileReplace) return Act(Action::kPlace);
    return Act(Action::kAsk, question);
}

bool Same(const State& s) { return s.received == Received::kSame; }

// The question about a copy that is not edited: a writable one is asked
// about as writable, an own one that is not (a read-only file, a link) as
// the user's own.
Question OwnQuestion(const State& s, bool own) {
    return own && !(s.kind == CMOXCopyKind::kFile && s.writable) ? Question::kOwn : Question::kWritable;
}

// What "own" means where the records tell: no line records it.
bool Unrecorded(const State& s, const Policy& p) { return p.recordsTellOwnFiles && !s.recorded; }

Action Get(const State& s, const Policy& p) {
    const bool own = Unrecorded(s, p);
    const bool edited = s.Edited();
    if (s.removedOnServer) {
        if (!s.Exists() || !p.recordsTellOwnFiles) return Act(Action::kLeave);
        if (!own && !edited) return Act(Action::kRemove);
        if (p.overwrite == kWritableFileSkip) return Act(Action::kKeep);
        if (p.overwrite == kWritableFileReplace) return Act(Action::kRemove);
        return Act(Action::kAsk, Question::kDeleteModified);
    }
    if (!s.Exists()) return Act(Action::kPlace);
    if (s.Current() && !p.force) return Act(Action::kRecordOnly);
    if ((p.force && p.forceReplacesLocalCopies) || p.overwrite == kWritableFileReplace) return Act(Action::kPlace);
    if (!own && !edited && s.ReadOnly()) {
        // Of no known line, the same text is current where the front end
        // counts it so (MOXDecideLocalCopy compares only then).
        const bool byText = p.sameTextIsCurrent && !p.force && s.status == kLocalUnknown;
        return byText && Same(s) ? Act(Action::kRecordOnly) : Act(Action::kPlace);
    }
    if (s.kind == CMOXCopyKind::kLink && !own) return Act(Action::kKeep);
    if (!p.recordsTellOwnFiles && p.overwrite == kWritableFileSkip) return Act(Action::kKeep);
    // A writable, edited or own copy: one that holds the bytes brought
    // loses nothing (an interrupted run placed it), unless forced.
    if (!p.force && Same(s)) return Act(Action::kRecordOnly);
    return ByOverwrite(p, edited ? Question::kModified : OwnQuestion(s, own));
}

// A file the metadata file lists that the server no longer has.
Action Unlisted(const State& s, const Policy& p) {
    if (s.Current()) return Act(Action::kRemove);
    if (s.kind == CMOXCopyKind::kNone || !(s.status == kLocalModifiedByTime || s.status == kLocalModifiedByCRC))
        return Act(Action::kLeave);
    if (p.keepChangedUnlisted || p.overwrite == kWritableFileSkip) return Act(Action::kKeep);
    if (p.overwrite == kWritableFileReplace) return Act(Action::kRemove);
    return Act(Action::kAsk, Question::kDeleteModified);
}

Action Checkout(const State& s, const Policy& p) {
    if (!s.Exists()) return Act(Action::kPlace);
    // A copy that holds the bytes brought is no edit to lose, whatever its
    // line says, and no file of the user's own; a forced check-out and a
    // link coming still call it edited.
    const bool own = Unrecorded(s, p) && !Same(s);
    const bool edited = s.Edited() && !(!p.force && !own && !s.receivedIsLink && Same(s));
    if (!edited && s.ReadOnly() && !own) return Act(Action::kPlace);
    if (p.overwrite == kWritableFileSkip) return Act(Action::kKeep);
    if (p.overwrite == kWritableFileReplace) return Act(Action::kPlace);
    if (p.sameBytesKeptUnasked && !p.force && Same(s)) return Act(Action::kKeep);
    return Act(Action::kAsk, edited ? Question::kModified : Question::kWritable);
}

Action Unshelve(const State& s, const Policy& p) {
    if (!s.Exists()) return Act(Action::kPlace);
    if (s.otherBranch && p.asksAboutOtherBranch) return ByOverwrite(p, Question::kOtherBranch);
    if (s.recorded && s.Edited()) return ByOverwrite(p, Question::kModified);
    if (Unrecorded(s, p) && (s.kind == CMOXCopyKind::kLink || s.receivedIsLink || !Same(s)))
        return ByOverwrite(p, OwnQuestion(s, true));
    if (s.kind == CMOXCopyKind::kFile && s.writable) return ByOverwrite(p, Question::kWritable);
    return Act(Action::kPlace);
}

Action Decided(const State& s, const Policy& p) {
    switch (p.operation) {
        case Policy::kCheckout: return Checkout(s, p);
        case Policy::kUnshelve: return Unshelve(s, p);
        case Policy::kGet: break;
    }
    return Get(s, p);
}

}  // namespace

CMOXLocalCopyAction MOXDecideLocalCopy(const CMOXLocalCopyState& state, const CMOXLocalCopyPolicy& policy) {
    if (state.unlisted && policy.operation == Policy::kGet) return Unlisted(state, policy);
    if (state.kind == CMOXCopyKind::kFolder || state.kind == CMOXCopyKind::kOther) return Act(Action::kRefuse);
    // A link holds no bytes of its own: only a file can hold those brought.
    CMOXLocalCopyState s = state;
    if (s.kind != CMOXCopyKind::kFile) s.received = Received::kDifferent;
    Action action;
    if (s.received != Received::kUnknown) {
        action = Decided(s, policy);
    } else {
        // The bytes brought are read only where they decide something.
        s.received = Received::kSame;
        const Action same = Decided(s, policy);
        s.received = Received::kDifferent;
        action = Decided(s, policy);
        if (!(same == action)) {
            action = Act(Action::kCompareFirst);
            action.byText = policy.operation == Policy::kGet && policy.sameTextIsCurrent && !policy.force &&
                            state.status == kLocalUnknown;
        }
    }
    // A get leaves a copy that may stay as the user left it when it changes
    // before it would be replaced.
    action.keptIfChanged = policy.operation == Policy::kGet && state.Exists() &&
                           !(policy.force && policy.forceReplacesLocalCopies) &&
                           policy.overwrite != kWritableFileReplace;
    return action;
}

CMOXCopyKind MOXCopyKindOf(mode_t mode) {
    if (mode == 0) return CMOXCopyKind::kNone;
    if (S_ISREG(mode)) return CMOXCopyKind::kFile;
    if (S_ISLNK(mode)) return CMOXCopyKind::kLink;
    if (S_ISDIR(mode)) return CMOXCopyKind::kFolder;
    return CMOXCopyKind::kOther;
}

CMOXLocalCopyState MOXLocalCopyOf(const struct stat& st, bool recorded) {
    CMOXLocalCopyState state;
    state.kind = MOXCopyKindOf(st.st_mode);
    state.mode = st.st_mode;
    // Read-only: readable by its owner, not writable by them.
    state.writable = state.kind == CMOXCopyKind::kFile && !((st.st_mode & 0400) && !(st.st_mode & 0200));
    state.recorded = recorded;
    return state;
}

CMOXLocalCopyState MOXLookAtLocalCopy(const CZQString& path, bool recorded, struct stat* seen) {
    struct stat st;
    if (::lstat(Std(path).c_str(), &st) != 0) std::memset(&st, 0, sizeof st);
    if (seen) *seen = st;
    return MOXLocalCopyOf(st, recorded);
}

CMOXReceivedBytes MOXHoldsReceivedBytes(const CZQString& received, const CZQString& local) {
    // The local path is opened as it stands: a link is not followed, and a
    // FIFO opened without waiting is never read.
    return CMOXLocalFiles::SameBytesAsItStands(Std(local), Std(received)) ? CMOXReceivedBytes::kSame
                                                                          : CMOXReceivedBytes::kDifferent;
}

const char* MOXWhatStandsThere(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "a file";
}
