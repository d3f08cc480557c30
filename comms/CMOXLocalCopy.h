// CMOXLocalCopy: the one rule that decides what becomes of what stands
// where a get, a check-out or an unshelve puts a file. Every front end (the
// command line, the desktop client, the integration library, the C
// interface) reaches it through the transfer engine (CMOXTransferEngine,
// CMOXShelfTransfer) or, for the desktop's unshelve, directly; none keeps a
// rule of its own.
//
//   the local path looked at once (lstat, links not followed: what stands
//   there, its mode), then, for a file or a link, compared with its
//   metadata line (CMOXLocalFiles: the time, and the CRC-32 where the time
//   cannot tell, the racy second of the line included); a folder or a FIFO
//   is never opened
//     -> MOXDecideLocalCopy(state, policy): one action
//     -> where the action needs the bytes brought (kCompareFirst), they are
//        compared with the local file (MOXHoldsReceivedBytes: no link
//        followed, no FIFO opened) and the rule is asked again.
//
// The cases, the local copy's state across, the run's policy down. "Own":
// a file or link its folder's metadata does not record, where the records
// tell the client's copies from the user's files (a get's working folder, a
// check-out's folder with its metadata file, every unshelve). "Edited": the
// comparison with its line says it changed since it was got (also in the
// second its line records). "Same": it holds the bytes brought (for a get
// that counts the same text as current, also the same text, line ends
// aside). A link holds no bytes of its own and has no mode: it is never
// "same", and counts as read-only.
//
// Whatever the operation:
//   nothing there                            place
//   a folder, a FIFO, a socket or a device   refuse: it is left as it is,
//                                            named, and the run fails
//                                            (but for a get's file that left
//                                            the server: leave)
//
// Get (the walk decides before the file travels; a copy to be compared
// travels and is decided again once it has arrived):
//   removed on the server, outside a working folder   leave (not the run's)
//   removed, neither edited nor own                   remove
//   removed, edited or own                            Skip: keep (not
//                                                     deleted); Replace:
//                                                     remove; Prompt: ask
//                                                     kDeleteModified
//   current (its line names the version, unedited),
//     not forced                                      record only
//   forced, and force replaces local copies (tmox
//     get -f)                                         place
//   overwrite Replace                                 place
//   read-only or a link, neither edited nor own       place (unasked); a
//                                                     file without a known
//                                                     line, where the same
//                                                     text is current and
//                                                     not forced: compare
//                                                     first, same: record
//                                                     only
//   a link its line records, edited                   keep (skipped)
//   outside a working folder, overwrite Skip          keep (skipped)
//   writable, edited or own, not forced               compare first: same:
//                                                     record only
//   writable, edited or own, otherwise                Skip: keep; Prompt:
//                                                     ask kModified when
//                                                     edited, kOwn when
//                                                     own and read-only or
//                                                     a link, else
//                                                     kWritable (checked
//                                                     out here: the
//                                                     question says so)
//   Every copy that is there and may stay (not forced to be replaced,
//   overwrite not Replace) stays when it changes before it would be
//   replaced (keptIfChanged: an edit made while the run goes on).
//
// A whole repository's get, for a file its folder's metadata lists that
// the server no longer has (compared with its line alone):
//   unedited (current with its line)                  remove
//   edited, where the front end keeps such copies (the desktop's)
//                                                     keep (not deleted)
//   edited, otherwise                                 Skip: keep; Replace:
//                                                     remove; Prompt: ask
//                                                     kDeleteModified
//   anything else (no file, no line's verdict, a folder, a FIFO)
//                                                     leave
//
// Check-out (decided once the server sent the contents; a copy its line
// calls current is named in the request, and nothing travels):
//   own (not same)                                    asked
//   edited (not "same" unless forced, or a link comes)
//                                                     asked
//   writable                                          asked
//   read-only or a link, neither edited nor own       place (unasked): so a
//                                                     read-only copy that
//                                                     holds the bytes
//                                                     brought, whatever its
//                                                     line says
//   asked: overwrite Skip: keep; Replace: place; a copy that is "same",
//   not forced, where the front end keeps such copies unasked (the
//   desktop's check-out of several files): keep; Prompt: ask kModified
//   when edited, else kWritable. A kept copy is recorded as the version
//   checked out, with the server's time.
//
// Unshelve (decided once the shelved contents arrived; unshelve asks, its
// front ends have no overwrite option but Prompt):
//   from another branch, where the front end asks so (the desktop's)
//                                                     ask kOtherBranch
//   edited                                            ask kModified
//   own: a link, a link coming, or a file not "same"  ask kOwn (a writable
//                                                     file: kWritable)
//   a writable file                                   ask kWritable
//   otherwise (recorded and unedited read-only, or a
//     read-only file of no line that is "same")       place
//
// Outside a get's working folder nothing records the client's copies, so
// nothing there is own: a read-only copy counts as one a get placed (the
// get command's own rule), and a question is only asked about a writable
// copy. An unshelve into a folder of the user's choosing still asks about
// every file no line records.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "comms/CMOXLocalFiles.h"
#include "foundation/text/CZQString.h"
#include "records/MOXOptionEnums.h"

// What stands at a local path, as lstat sees it.
enum class CMOXCopyKind : uint8_t {
    kNone,    // nothing
    kFile,    // a regular file
    kLink,    // a symbolic link (not followed)
    kFolder,
    kOther,   // a FIFO, a socket or a device: never opened
};

// Whether the local file holds the bytes brought.
enum class CMOXReceivedBytes : uint8_t { kUnknown, kSame, kDifferent };

// The local copy where a file goes, and what the run knows of the file.
struct CMOXLocalCopyState {
    CMOXCopyKind kind = CMOXCopyKind::kNone;
    mode_t mode = 0;          // lstat's st_mode (the kind's name for a refusal)
    bool writable = false;    // a file its owner may write but not only read (a link: never)
    bool recorded = false;    // its folder's metadata file has a line of it
    int32_t status = kLocalUnknown;  // the comparison with that line (MOXLocalFileStatus)
    CMOXReceivedBytes received = CMOXReceivedBytes::kUnknown;
    bool receivedIsLink = false;  // what is brought is a symbolic link
    bool checkedOutHere = false;  // checked out to the user into this folder
    bool removedOnServer = false;  // a get's entry removed on the server, in removal mode
    bool unlisted = false;         // a get's file its metadata lists that the server no longer has
    bool otherBranch = false;      // an unshelve's file shelved from another branch than the target

    bool Exists() const { return kind != CMOXCopyKind::kNone; }
    // Changed since it was got (the comparison's modified codes).
    bool Edited() const {
        return status == kLocalModifiedByTime || status == kLocalModifiedByCRC || status == kLocalOldAndModified;
    }
    bool Current() const { return status == kLocalCurrent; }
    // A read-only file, or a link (which has no mode of its own).
    bool ReadOnly() const { return kind == CMOXCopyKind::kLink || !writable; }
    // Whether a comparison may read it: a file or a link, nothing else.
    bool Comparable() const { return kind == CMOXCopyKind::kFile || kind == CMOXCopyKind::kLink; }
};

// The run's policy for local copies.
struct CMOXLocalCopyPolicy {
    enum Operation : uint8_t { kGet, kCheckout, kUnshelve };
    Operation operation = kGet;
    // Every listed file travels again, current or not.
    bool force = false;
    // With force, every local copy is replaced unasked (tmox get -f).
    bool forceReplacesLocalCopies = false;
    // The overwrite option: Prompt asks, Replace replaces, Skip keeps.
    WritableFileOperation overwrite = kWritableFilePrompt;
    // The folder's metadata records the client's copies, so a copy it does
    // not record is the user's own (a get's working folder, a check-out's
    // folder whose metadata file it keeps; false: a get's -d folder that
    // is no working folder, the interface's check-out without metadata).
    bool recordsTellOwnFiles = true;
    // A get: a local text file of no known line whose text, line ends
    // aside, is the version's is current.
    bool sameTextIsCurrent = false;
    // A get: an edited copy of a file that left the server is kept
    // without a question (the desktop's).
    bool keepChangedUnlisted = false;
    // A check-out: a copy that holds the bytes brought is kept unasked
    // unless forced (the desktop's check-out of several files).
    bool sameBytesKeptUnasked = false;
    // An unshelve: a file shelved from another branch is asked about (the
    // desktop's unshelve).
    bool asksAboutOtherBranch = false;
};

// The question an action asks.
enum class CMOXCopyQuestion : uint8_t {
    kNone,
    kWritable,       // replace a writable copy
    kModified,       // replace an edited copy
    kOwn,            // replace a read-only file or a link of the user's own (no line records it)
    kOtherBranch,    // replace a copy with a file shelved from another branch
    kDeleteModified, // delete an edited or own copy of a file removed on the server
};

// What becomes of the local copy.
struct CMOXLocalCopyAction {
    enum Kind : uint8_t {
        kPlace,         // the file brought takes its place (or none was there)
        kCompareFirst,  // the bytes brought decide: compare, then decide again
        kRecordOnly,    // it stays as the version: its line records it
        kAsk,           // question decides: yes places (removes), no keeps
        kKeep,          // it stays as it is, said to be skipped (not deleted)
        kRemove,        // a get's copy of a file removed on the server: deleted
        kLeave,         // nothing is done or said
        kRefuse,        // a folder, FIFO, socket or device: left, named, the run fails
    };
    Kind kind = kPlace;
    CMOXCopyQuestion question = CMOXCopyQuestion::kNone;
    // A copy that is there and may stay: one that changes before it would
    // be replaced (an edit while the run goes on) stays as it is then.
    bool keptIfChanged = false;
    // kCompareFirst of a get: the same text, line ends aside, counts as the
    // same bytes.
    bool byText = false;

    bool operator==(const CMOXLocalCopyAction& o) const {
        return kind == o.kind && question == o.question;
    }
};

// The one rule (the cases above).
CMOXLocalCopyAction MOXDecideLocalCopy(const CMOXLocalCopyState& state, const CMOXLocalCopyPolicy& policy);

// ---- gathering the state ----
// What an lstat's mode says stands there (st_mode 0: nothing).
CMOXCopyKind MOXCopyKindOf(mode_t mode);
// The state's kind, mode and writability from an lstat (st_mode 0: nothing
// there); recorded as the caller's metadata says. Its status stays unknown
// until the caller compares it, which it may only when Comparable().
CMOXLocalCopyState MOXLocalCopyOf(const struct stat& st, bool recorded);
// The same, looking at path itself (lstat; nothing there when it fails).
CMOXLocalCopyState MOXLookAtLocalCopy(const CZQString& path, bool recorded, struct stat* seen = nullptr);
// Whether the regular file at local holds exactly the bytes of the file
// received: local is opened without following a link and without waiting
// (a FIFO or anything but a regular file is kDifferent, never read).
CMOXReceivedBytes MOXHoldsReceivedBytes(const CZQString& received, const CZQString& local);
// "a folder", "a FIFO", "a socket", "a device", "a symbolic link", "a file"
// for a refusal's words.
const char* MOXWhatStandsThere(mode_t mode);
