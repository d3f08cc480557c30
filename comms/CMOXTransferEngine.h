// CMOXTransferEngine: the one engine that brings files from the server into
// working folders, for every front end. A get runs, per item:
//
//   resolve the item (repository, file name, branch)
//     -> list the server's files (CMOXRequestGetFileList)
//     -> per folder: the stays-inside check, create it, its metadata file
//     -> per file: the local copy looked at and compared, then, as the
//        local copy's rule says (MOXDecideLocalCopy, CMOXLocalCopy.h): keep,
//        skip, delete, refuse or queue a get-file request in the bundle
//     -> send a bundle once it holds kBundleMaxMembers or kBundleMaxBytes;
//        each member's contents arrive in a temporary file beside the target,
//        are checked (size and CRC by the socket layer) and placed by rename;
//        the old metadata lines of the files a bundle replaces are dropped
//        in one rewrite before they are placed, and the new lines written
//        once the folder is done (see CMOXHiddenFileBatch)
//     -> files of a whole-repository get that the server no longer has are
//        deleted locally.
// Files the caller has listed already (GetListed) skip the listing: their
// rows, each with its own branch and folder, are walked as listings of
// their repositories, one after the other, into one bundle sent at the end.
//
// A check-out walks the same way with check-out requests (a current local
// copy is named, so that its contents do not travel again); each member's
// contents are placed as the same rule says (an edited, writable or own copy
// is asked about, and kept on no), and the file is left writable.
//
// It never prints and never reads the console: it reports per file through
// the context's notify callback, asks through its ask callback (no callback
// answers "no") and stops when its cancelled callback says so. Requests go
// through a CMOXTransferChannel, which the front end supplies.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "comms/CMOXFolderTrail.h"
#include "comms/CMOXLocalCopy.h"
#include "comms/CMOXLocalFiles.h"
#include "comms/CMOXMetadataWriteBehind.h"
#include "comms/CMOXSeenSet.h"
#include "comms/CMOXTransferChannel.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/ZQTempJournal.h"
#include "foundation/text/CZQString.h"
#include "records/MOXCmdStatus.h"
#include "records/MOXOptionEnums.h"

class CElectronicSignature;
class CMOXAttachActionList;
class CMOXExternalIssueAttachmentList;
class CMOXCachedClientHiddenFile;
class CMOXChangelistCheckInEvent;
class CMOXChangelistEvent;
class CMOXCustomFieldValueList;
class CZQRequest;
class CZQRequestResponse;
class CZQSocket;
class CMOXCloakedRepoList;
class CMOXOptions;
class CMOXFileList;
class CMOXFileListObj;
class CMOXRequestGetFileListResp;
class CMOXLookAhead;
class CMOXPackedFileList;
class CMOXRequestAddFile;
class CMOXRequestAddFileResp;
class CMOXRequestBundledRequests;
class CMOXRequestBundledRequestsResp;
class CMOXRequestCheckinFile;
class CMOXRequestCheckinFileResp;
class CMOXRequestCheckoutFileResp;
class CMOXRequestGetFileList;
class CMOXRequestGetFileResp;

// What the engine reports.
struct CMOXTransferEvent {
    enum Kind {
        kRepository,   // files of a new server folder follow (path: the folder)
        kFile,         // a file's outcome (path, version, outcome; kUnableToDelete: text the file
                       // system's reason, unlisted for a file the metadata file listed that the
                       // repository no longer holds, else a file removed on the server)
        kText,         // ready-made lines about local files (text)
        kError,        // a local failure (text, without a line end; path: the local file a
                       // received file could not be placed at, else empty; status 83 when a
                       // metadata file cannot be written, else 0)
        kServerError,  // a server's refusal (status, text, path: the folder, branch; outcome
                       // kSkipped when it refused one member of a bundle, or of a check-out
                       // bundle once the run was cancelled)
        kNotFound,     // an item that matches no file (path: folder, text: file name)
        kVersion,      // the version of an item that yielded one file
        kProgress,     // bytes and files placed so far (bytes, files), and how far through the
                       // listings the run is (doneBytes and doneFiles of listedBytes and listedFiles);
                       // path: the file just placed, when a placing is reported
        kCheckedOut,   // the server checked a file out (path: local file, text: server path, branch,
                       // version: the reply's; outcome kFetched when it sent the contents, else kCurrent)
        kNoWorkingDirectory,  // a repository without a working directory (path: the repository)
        // check-in and undo check-out
        kCheckedIn,    // a check-in's result (path: local file, version: the new one, empty when none;
                       // outcome kFetched when the server sent the version back, else kCurrent;
                       // kSkipped when the server refused it: its kServerError follows; fileType:
                       // the listed file's)
        kUncheckedOut,  // an undone check-out (path: local file; outcome kSkipped when refused)
        kNothingCheckedOut,  // an item whose files are not checked out (path: its repository, text: its
                             // file name, empty for the repository)
        kFolderMissing,  // a working directory that does not exist (path)
        kFileMissing,    // a checked-out file without a local copy (text: its server path)
        kNotSent,        // a checked-out file, or an item, a stopped check-in never came to (text: its
                         // server path)
        kLeftOut,        // a checked-out file the check-in's answers about another folder or
                         // computer leave out (text: its server path)
        kNoOriginalVersion,  // an undo that cannot name the version checked out (text: file name)
        kLocalRename,  // the local copy of a file renamed or removed on the server, recorded under its
                       // older name, was followed (path: the file's local path; text: the older copy's;
                       // outcome kRenamed, kNotRenamed, kDeleted, kUnableToDelete or kNotDeleted: it was
                       // changed, so left alone); the ready-made lines come as kText
        kHeldCheckout,  // a listed file this user has checked out already, passed over by a check-out
                        // (CMOXCheckoutOptions::passOverOwnCheckouts; path: local file, text: server
                        // path, branch, version: the version checked out)
    };
    enum Outcome { kFetched, kCurrent, kSkipped, kDeleted, kNotDeleted, kUnableToDelete, kKept, kRenamed, kNotRenamed };
    Kind kind = kText;
    Outcome outcome = kFetched;
    CZQString path;
    CZQString version;
    CZQString text;
    CZQString branch;
    bool unlisted = false;
    uint8_t status = 0;
    int32_t fileType = 0;
    int64_t bytes = 0;
    uint64_t files = 0;
    int64_t listedBytes = 0;   // kProgress: the listed sizes of the files of the listings so far
    uint64_t listedFiles = 0;  // kProgress: their count
    int64_t doneBytes = 0;     // kProgress: the listed sizes of the files placed or passed over
    uint64_t doneFiles = 0;    // kProgress: their count
    uint32_t members = 0;  // kServerError of a check-out bundle's member: the requests that bundle held
    CZQString file;        // kServerError of a check-out bundle's member: the refused file's local path
                           // (of a check-out bundle whose exchange failed: its last file's, with path
                           // and branch its folder's and members its count)
};

// The questions the engine asks.
enum class CMOXTransferAsk {
    kReplaceWritable,
    kReplaceModified,
    kDeleteModified,
    kOverwriteSinceMerge,  // a check-in would overwrite versions checked in since the last merge (path: file name)
};

// A question about a working folder or a local copy that the front end
// answers (CMOXTransferContext::askLocal).
struct CMOXLocalQuestion {
    enum Kind {
        kSwitchFolder,   // a working folder's metadata file belongs to another branch or repository
        kRenameFailed,   // the local copy of a file renamed on the server cannot be renamed
        kCleanupFailed,  // the unchanged older copy of such a file cannot be deleted
    };
    Kind kind = kSwitchFolder;
    CZQString path;        // the folder (kSwitchFolder), else the older local copy
    CZQString newPath;     // where the copy was to go (kRenameFailed)
    CZQString serverPath;  // the file's repository and name
    CZQString errorText;   // why the rename or deletion failed, when known
    // kSwitchFolder: the folder's metadata file (the engine's; the answer
    // switches it) and what it is to be switched to.
    CMOXCachedClientHiddenFile* metadata = nullptr;
    CZQString branch;
    CZQString repository;
    CZQString mainlineId;
    uint32_t branchRepoId = 0xFFFFFFFFu;
};

// A get's or check-out's question whether to replace one local copy, with
// what the engine knows of the file, for a front end that offers more than
// yes and no (its differences, a merge).
struct CMOXTransferQuestion {
    CMOXTransferAsk kind = CMOXTransferAsk::kReplaceWritable;  // or kReplaceModified
    bool checkedOut = false;  // checked out to the user into its folder
    CZQString localPath;
    CZQString branch;
    CZQString serverPath;       // repository and name
    CZQString version;          // the version being got
    CZQString recordedVersion;  // the version the folder's metadata line records; empty: no line
    CZQString received;         // a check-out: the received contents (a temporary file)
    bool metadata = false;      // the run keeps the folder's metadata file
    int32_t fileType = 1;
    uint32_t firstId = 0xFFFFFFFFu;   // the reply's archive id
    uint32_t secondId = 0xFFFFFFFFu;  // and version record id
    // Set by the front end that keeps the local copy (a get only): the copy
    // now stands on `version` and its metadata line says so, with CRC 0 and
    // this time.
    bool recordMerged = false;
    CVRDateTime mergedTime;
};

// The answers to a get's question before it makes a missing working folder.
enum class CMOXFolderAnswer { kCreate, kSkip, kCancel };

struct CMOXTransferContext {
    std::function<void(const CMOXTransferEvent&)> notify;
    std::function<bool(CMOXTransferAsk, const CZQString& path)> ask;
    std::function<bool()> cancelled;
    // Set: a get asks this instead of ask whether to replace a local copy
    // that is checked out to the user into its folder (modified: it differs
    // from the version last got).
    std::function<bool(const CZQString& path, bool modified)> askCheckedOut;
    // Set: asked instead of ask and askCheckedOut whether to replace a local
    // copy (never about a deletion); true replaces it.
    std::function<bool(CMOXTransferQuestion&)> askAbout;
    // Set (a get, check-out or add): asked before a working folder is
    // switched to another branch or repository (the answer switches it: 0,
    // 76 for no, else the switch failed), and after a server rename cannot
    // be followed locally (0 goes on). 76 stops the run. Unset: folders are
    // switched without a question and failures are only reported.
    std::function<uint8_t(CMOXLocalQuestion&)> askLocal;
    // Set (the desktop client): a get asks this before it makes the missing
    // working folder of the item's repository or, when recursive, of one
    // below it (folder, and the repository's path). kCreate makes it; kSkip
    // passes over that repository with its files and the repositories below
    // it; kCancel stops the run once the files queued so far are placed.
    // Unset: the folder is made at once.
    std::function<CMOXFolderAnswer(const CZQString& folder, const CZQString& repository)> askCreateFolder;
    // Set: every folder question of an item's listing is asked once it is
    // listed, in its order, before any of its files travels; a Cancel then
    // gets nothing of it (only what earlier items queued is placed).
    bool askFoldersFirst = false;
    // Set (the desktop client's rights): a get passes over the files of a
    // listed repository this says no to, without a word and without making
    // its folder nor asking about it; the repositories below it are judged
    // on their own.
    std::function<bool(const CZQString& repository)> mayGetRepository;
};

// A get or check-out bundle goes out once it holds more members than this
// (the command line's count) or more listed bytes than kMOXBundleMaxBytes.
constexpr uint32_t kMOXBundleMaxMembers = 44;
constexpr int64_t kMOXBundleMaxBytes = 6000000;

// What a get's versions are chosen by: the latest (or, with a version,
// that version of one file), a label, a moment or a workflow state.
enum class CMOXGetBasis { kLatest, kVersion, kLabel, kTimestamp, kState };

// What a get fetches and how.
struct CMOXGetOptions {
    CZQString branch;
    CZQString repository;
    bool recursive = false;
    FileDate fileDate = kFileDateCurrent;
    CZQString version;
    // Set: the item's files go to (a check-in takes them from) this folder
    // and the folders below it, mapped as the item's repository, instead of
    // the working directories the server records.
    CZQString localDirectory;
    WritableFileOperation writable = kWritableFilePrompt;
    // Every listed file is fetched again, current or not; a writable,
    // modified or user's own local copy still follows writable (Prompt asks,
    // Skip keeps it), unless forceReplacesLocalCopies is set too (the
    // command line's -f): then every local copy is replaced unasked.
    bool force = false;
    bool forceReplacesLocalCopies = false;
    bool editable = false;
    bool eolGiven = false;
    eEOLFormat eolFormat = kEOLUnix;
    bool includeRemoved = false;
    CZQString label;
    CVRDateTime timestamp;
    uint64_t stateId = 0;
    CMOXGetBasis basis = CMOXGetBasis::kLatest;  // which of version, label, timestamp and stateId counts
    bool quiet = false;  // no lines about renamed local files
    // A file the listing marks as renamed since the label or timestamp is
    // written under the name it had then (a server's name like any other:
    // one component that stays inside the folder).
    bool historicNames = false;
    int32_t comparisonMethod = 0;
    bool useProxy = true;
    CZQString proxyName;
    CZQString userName;  // the logged-on user (check-outs, cloaks)
    // Set (the desktop client): a current local copy of a file the user has
    // checked out on this computer (checkoutComputer; a check-out the server
    // recorded without a computer counts as this one's) into the folder it
    // is got into keeps its read-only state, any other current copy is made
    // read-only (writable with editable); a fetched copy stays writable when
    // it replaces a local file of a file the user has checked out. Unset
    // (the command line): both are writable where the user has the file
    // checked out into the working folder.
    bool keepCheckedOutState = false;
    CZQString checkoutComputer;
    const CMOXCloakedRepoList* cloaks = nullptr;
    // False (the programming interface): check-ins, check-outs and undos
    // leave the working folders' metadata files as they are: none is made,
    // switched or written, and a check-in reads none (every file counts as
    // changed, with no merge question).
    bool metadataFiles = true;
    // A get or check-out bundle is sent once it holds more members.
    uint32_t bundleMaxMembers = kMOXBundleMaxMembers;
    // Set (the desktop client): a get counts a local text file that no
    // metadata line describes as current when its text, line ends aside,
    // is the version's (with an end-of-line format that adds a final line
    // end, also with one line end more); it is kept and recorded.
    bool sameTextIsCurrent = false;
    // A changed local copy of a file that the metadata file lists but the
    // repository no longer holds is kept, without a question (the desktop
    // client); false: deleted after the removed-and-modified question.
    bool keepChangedUnlisted = false;
    // Set (the desktop client): a get bundle's member the server refused
    // ends the bundle and the run there (its refusal told): the files
    // answered before it are placed and recorded, those after it, in its
    // bundle or later ones, are left as they are, not told as got; the
    // refused file's status is the run's. Unset (the command line): the
    // bundle's later files are placed all the same.
    bool stopBundleAtRefusal = false;
    // Set (the command line): a downloaded file's kFetched comes once it is
    // in place, after its folder's kRepository, so that no report names a
    // file that is not on disk; unset, when it is queued.
    bool reportWhenPlaced = false;
    // Set (the command line): the first item that fails ends the run, the
    // items after it are not done; unset, each item is done whatever the
    // ones before it did (each failure said, the run failing at its end).
    bool stopAtFailedItem = false;
};

// One file of a get whose files the caller has listed already (a file
// list reply's file row), with the branch it is got on and the folder it
// goes into; the rows of one get may come from several branches and
// repositories.
struct CMOXListedFile {
    const CMOXFileListObj* row = nullptr;  // stays the caller's
    CZQString branch;
    CZQString folder;  // empty: the file has nowhere to go (status 48)
    // The folder is the working directory of the row's repository: its
    // metadata file is read, made or switched and records the file; else
    // the file is only placed there.
    bool workingFolder = true;
    // What a metadata file made or switched there names.
    CZQString mainlineId;
    uint32_t branchRepoId = 0xFFFFFFFFu;
};

// What became of one listed file: 0 when it was placed, found current or
// kept as the options or the user said; else the status of its failure
// (the server's refusal of it, 29 for a local failure, 76 when the run was
// cancelled before it was done) with the text reported.
struct CMOXListedOutcome {
    uint8_t status = 0;
    CZQString text;
};

// A version the server sent back for one working file, and how it is kept.
struct CMOXReturnedFile {
    enum Mode { kKeepMode, kWritable, kReadOnly };
    CZQString temp;       // the received contents
    CZQString localPath;  // the working file
    int32_t fileType = 1;  // 7: a symbolic link, whose target must stay inside the folder
    bool record = true;    // recorded in the folder's metadata file, when it has one
    uint64_t crc = 0;
    CZQString version;
    uint32_t firstId = 0xFFFFFFFFu;
    uint32_t secondId = 0xFFFFFFFFu;
    const CVRDateTime* recordedTime = nullptr;  // null: the placed file's own time
    Mode mode = kKeepMode;  // applied to the placed file (after a failed rename: to temp)
};

// ---- check-in and undo check-out ----
// The answers to a question about a file checked out to another folder.
enum class CMOXTransferAnswer { kYes, kNo, kYesToAll, kNoToAll, kCancel };
struct CMOXOtherFolderQuestion {
    CZQString serverPath;
    CZQString checkoutDir;  // where the file is checked out (the run's folder when only the computer differs)
    CZQString workDir;      // where the run is
    bool otherFolder = true;  // the question is about the folder
    // Set when the question is about the computer: the one the user checked
    // the file out on, and this one.
    CZQString checkoutComputer;
    CZQString thisComputer;
};

// A file its metadata line says was merged locally against a version
// (CMOXCheckinOptions::localMerge).
struct CMOXLocalMergeQuestion {
    CZQString serverPath;  // repository and name
    CZQString localPath;
    CZQString workDir;
    CZQString branch;
    CZQString baseVersion;    // the version the line records
    CZQString mergedAgainst;  // the version the merge was made against
    CZQString serverVersion;  // the server's current version
    int32_t fileType = 1;
};

// The answers to the folder and computer questions; an All answer switches
// its question off. A run keeps them across its items when the caller hands
// them in (CMOXCheckinOptions::placeAnswers); otherwise each item starts
// afresh, asking only about other folders.
struct CMOXCheckoutPlaceAnswers {
    bool askFolder = true;
    bool fromThisFolder = false;  // a file checked out to another folder goes from the run's
    bool askComputer = false;
    bool fromThisComputer = true;  // a file the user checked out on another computer goes from this one
};

// What a check-in sends and how: the get settings it shares (branch,
// repository, recursive, force, end of line, quiet, user, cloaks) and its own.
struct CMOXCheckinOptions : CMOXGetOptions {
    CZQString comment;
    CZQString checkinLabel;
    bool overwriteLabel = false;
    CZQString computer;
    bool keepCheckedOut = false;
    bool getAfterCheckin = true;
    bool makeWritable = false;
    bool removeLocalCopy = false;
    bool updateVersionIfUnchanged = false;
    // Every check-in asks the server not to merge it with other users'
    // changes (a forced check-in and a file merged locally ask it anyway).
    bool skipServerAutoMerge = false;
    // Not empty: the merged-against version every check-in of the run names
    // (a file merged locally with that version and sent again on its own),
    // in place of its metadata line's.
    CZQString mergedAgainst;
    bool withoutCheckout = false;  // the server takes files that are not checked out
    // Set (the desktop client): a file the server made no new version of
    // has its metadata line written again with the bytes and time it was
    // sent with, its version and ids kept and its merged-against text
    // cleared, so that it does not read as changed; and a folder without a
    // metadata file gets one (its repository's header) once a version of
    // its files is checked in; and a file checked in without being got
    // back keeps the line its folder's metadata file had, at the new
    // version, where the reply says to keep it. Unset (the command line):
    // such lines and folders stay as they are, and the line of a file not
    // got back goes.
    bool recordEveryCheckin = false;
    // Set (the desktop client): the items are one selection. The named
    // files of one repository that follow each other are listed together,
    // once; the check-ins (and undone check-outs) of all the items share
    // bundles, each sent once it holds 30 requests or its files pass
    // 6,000,000 bytes, at a file sent alone, and at the end; a bundle the
    // server did not take whole ends the walk there. Unset (the command
    // line): each item is listed, and its bundle sent, on its own.
    bool itemsShareBundles = false;
    // Set (the desktop client): the undone check-out of an unchanged file
    // that the server answers as not checked out (53) fails nothing: the
    // refusal is still told to the front end, the file is left as it is,
    // and the run goes on as if the bundle had gone through. Unset (the
    // command line): it is a refusal like any other.
    bool undoOfFileNotCheckedOutPasses = false;
    // Set (the command line): a checked-out copy that is there but cannot
    // be read is told as missing (kFileMissing) and skipped as one, and a
    // working folder that cannot be read as a missing folder. Unset
    // (the desktop client): it is a local failure that names the system's
    // reason, and the run fails; the other files still go.
    bool unreadableIsMissing = false;
    uint32_t stateId = 0;
    uint32_t codeReviewId = 0xFFFFFFFFu;
    const CElectronicSignature* signature = nullptr;  // every request points to it
    // Set: each check-in goes into a pending changelist through it instead of
    // to the server (false stops the run).
    std::function<bool(CMOXChangelistCheckInEvent&)> addToChangelist;
    // A file checked out to another folder, or by this user on another
    // computer than `computer` (asked only when placeAnswers asks it); no
    // callback answers no.
    std::function<CMOXTransferAnswer(const CMOXOtherFolderQuestion&)> otherFolder;
    // Set: in a repository without a working directory, each file the user
    // checked out to a folder is asked about through otherFolder (workDir
    // empty), and a yes checks it in from that folder; unset, such a
    // repository has no working directory and none of its files go.
    bool fromCheckoutFolders = false;
    CMOXCheckoutPlaceAnswers* placeAnswers = nullptr;  // in and out
    // Set: asked instead of the context's question about a file merged
    // locally: kYes checks it in as merged (the server does not merge it),
    // kNo leaves it out, kCancel ends the run.
    std::function<CMOXTransferAnswer(const CMOXLocalMergeQuestion&)> localMerge;
    // Set: asked for each file's comment before its check-in is queued
    // (serverPath: repository and name; comment: the run's, replaced by the
    // answer; false cancels the run). sendAlone set: the check-in goes to
    // the server at once, on its own.
    std::function<bool(const CZQString& serverPath, CZQString& comment, bool& sendAlone)> fileComment;
    // The member refusals the front end answers file by file (a failed
    // automatic merge, a trigger script's refusal): as the server does with
    // the bundle, the run goes on past them to the remaining items; the
    // refusal is still the run's last (LastMemberRefusal). Any other
    // refusal ends the run after its bundle.
    std::vector<uint8_t> answeredRefusals;
    // Set (the desktop client's progress): told of each listed file the
    // walk comes to, before anything is asked about it (done false), and
    // again once its check-in or undo is queued or it is left alone as
    // unchanged (done true).
    std::function<void(const CZQString& serverPath, bool done)> walked;
    // Set (the desktop client's progress Stop): read before each file the
    // walk comes to and between items; true ends the walk there, and what
    // it queued still goes in: the run keeps the outcome of what it sent.
    // A cancel (the context's) sends nothing more.
    std::function<bool()> stopped;
    // Set: asked about a member the server refused because its automatic
    // merge failed (24), once that refusal is reported and before the rest
    // of the bundle's answers are taken (serverVersion: the version listed,
    // baseVersion: the line's). kYes, with mergedWith the version the user
    // merged the local file with: the file goes again at once, on its own,
    // without the server's merge and naming that version, and its result
    // takes the refusal's place; a refusal of that ends the run once the
    // bundle's answers are taken. kNo leaves it refused; kCancel ends the
    // run the same way.
    std::function<CMOXTransferAnswer(const CMOXLocalMergeQuestion&, CZQString& mergedWith)> mergeFailed;

    // ---- issue-tracker attachments ----
    // Asked at every repository entry before its files (its tracker
    // settings against the options); false fails the item.
    std::function<bool(const CZQString& repository, const CZQString& branch)> repositoryCheck;
    // Copied into the check-in events: an action naming a file
    // (branch::repository/name) into that file's, one naming none into
    // every file's, keyed by it.
    const CMOXAttachActionList* attachActions = nullptr;
    // Out, when given: set when a check-in sent carried attach actions.
    bool* attachedToIssues = nullptr;
    // The issue-tracker cookie a check-in that carries attach actions sends:
    // 0 from the command line; the desktop client's is the one the
    // communications layer kept from its last issue-tracker exchange.
    uint32_t issueTrackerCookie = 0;
    // Set when the caller links the files with its issue-tracker item itself
    // (the integration library's check-in and link): every check-in says so.
    bool linkedByCaller = false;
    // Every file the server checked in joins each of these with its new
    // version (0 when the version stayed).
    CMOXExternalIssueAttachmentList* externalAttachments = nullptr;
};

// One file of an undo run whose files the front end names
// (CMOXUncheckoutOptions::nextFile).
struct CMOXUndoFile {
    CZQString serverPath;  // repository and name
    CZQString branch;
    CZQString workDir;  // the folder of the local copy
    // Got back after the undo (empty: the latest); not used when the local
    // file is left.
    CZQString version;
    uint32_t index = 0;  // the front end's own
    // This file's local copy stays as it is (its metadata line written
    // again) whatever the run does with the others: the user kept an edit.
    bool leaveLocal = false;
};

// The server's answer to one undo of a sent bundle: 0, or its refusal.
struct CMOXUndoAnswer {
    CMOXUndoFile file;
    uint8_t status = 0;
    CZQString errorText;  // the server's own text; empty when it sent none
};

// What an undo check-out does with the working files.
struct CMOXUncheckoutOptions : CMOXGetOptions {
    FileOverwriteOperation localFiles = kFileOverwriteLatest;
    bool makeWritable = false;
    bool removeFromChangelist = false;
    bool skipPrompts = false;  // the other-folder question is answered yes
    // Follows "The PATH file is already in a pending changelist. " when the
    // server refuses an undo with 214.
    CZQString inChangelistHint = "Use the -d option to force removal from a pending changelist.";
    std::function<CMOXTransferAnswer(const CMOXOtherFolderQuestion&)> otherFolder;
    // An undo bundle is sent once it holds this many requests.
    uint32_t undoBundleMembers = 30;
    // Set (the desktop client): the run undoes the files this hands out, one
    // per call in order (false: no more), instead of listing items; what is
    // still queued when the run stops or fails is not sent. After each
    // accepted undo the local file is got back at the file's version (empty:
    // the latest) unless it already is the original one, or, with
    // kFileOverwriteLeave or the file's leaveLocal, kept as it is with its
    // metadata line written again. A bundle with a refusal ends the run once its files are put
    // back; a refused file is not got. A file got is reported as a kFile
    // (kFetched); one that cannot be placed as a kError naming it.
    std::function<bool(CMOXUndoFile&)> nextFile;
    // Told the answers of every bundle of named files the server answered,
    // in request order, before any local file of it is touched.
    std::function<void(const std::vector<CMOXUndoAnswer>&)> bundleAnswered;
    // The mainline's unique id, for a named run's folder switched to the
    // file's branch and repository.
    CZQString mainlineId;
};

// What a check-out fetches and how: the get settings it shares (branch,
// repository, recursive, file date, version, writable, force, end of line,
// comparison, quiet, user, cloaks) and its own.
struct CMOXCheckoutOptions : CMOXGetOptions {
    CZQString comment;
    bool exclusive = false;
    uint8_t checkoutType = 0;
    // For a check-out that takes another branch's change out again (a
    // rollback's merge by hand): the branch the change came from and the
    // version that made it, carried in each check-out request.
    CZQString sourceBranch;
    CZQString sourceVersion;
    // Set (the programming interface): a member refused with 52 or 214 fails
    // the run like any other refusal, and the local file stays as it is.
    bool everyRefusalFails = false;
    // Set (the command line): a member the server refused is listed as the
    // others are, its error after it; otherwise only the files checked out
    // (52 and 214 among them) are listed.
    bool listRefused = false;
    // Set (the programming interface): a refused member's error text goes
    // to the front end as the server sent it (the interface words an empty
    // one itself); otherwise with the status's default text for an empty
    // one and a line end.
    bool refusalTextAsSent = false;
    // Set: the run checks out the files of this list, a file list reply's
    // rows in order (each repository entry, whose working directory the
    // files after it go to, then its files), with the reply's mainline id,
    // instead of listing the items; every repository entry is used, those
    // after the first only when files follow them. The list stays the
    // caller's.
    const CMOXFileList* listed = nullptr;
    CZQString listedMainlineId;
    // Set (the desktop client): a cancel at the question about a local copy
    // of a bundle's reply ends that bundle there (nothing after it is
    // placed, recorded or reported), and this receives every file of the
    // bundle the server checked out (kCheckedOut events, in reply order,
    // those not reached included), whose check-outs the front end undoes.
    // Unset: the rest of the bundle is placed as after any cancel.
    std::function<void(const std::vector<CMOXTransferEvent>&)> cancelledBundle;
    // Set (the desktop client): a listed file that this user has checked
    // out already sends nothing; it is reported as kHeldCheckout.
    bool passOverOwnCheckouts = false;
    // Set (the desktop client's check-out of several files): a local copy
    // that holds the bytes the server sent is kept without a question
    // unless forced (CMOXLocalCopyPolicy::sameBytesKeptUnasked).
    bool sameBytesKeptUnasked = false;
    // Set (the desktop client): called once per listing, its cloaked
    // repositories left out and its folders settled, with the listing as it
    // will be walked, before any check-out goes out; false cancels the run.
    // With the context's askCreateFolder every missing folder of the listing
    // (of its first repository only, unless recursive) is asked about first,
    // in its order: a skipped one leaves with its files and the repositories
    // whose folders lie inside it; a Cancel checks out nothing.
    std::function<bool(const CMOXFileList& listing)> listingReady;
};

// ---- the local work after an add (CMOXTransferEngineAdd.cpp) ----
// The answer to the question whether a missing working folder is created;
// the caller keeps it across the adds of one user operation (start at 0).
namespace CMOXAddDirectoryAnswer {
constexpr int32_t kYes = 0x4000;        // create it, ask again next time
constexpr int32_t kYesToAll = 0x100000;  // create without asking from now on
constexpr int32_t kCancel = 0x400000;
constexpr int32_t kNo = 0x10000;        // the question about a folder that cannot be read only
constexpr int32_t kNoToAll = 0x200000;  // the same: no more asking this run
}  // namespace CMOXAddDirectoryAnswer

// "The following local directory does not exist: \n%s \nDo you want to
// create it?"; buttons "&Yes", "Yes &All" and "Cancel", title "Tavrin MOX".
extern const char* const kMOXAddDirectoryQuestion;
extern const char* const kMOXAddDirectoryButtons[3];
extern const char* const kMOXAddDirectoryTitle;

// Asks the question (the folder filled in) and returns one of the answers;
// no asker answers Cancel.
using CMOXAddDirectoryAsk = std::function<int32_t(const CZQString& question)>;

// How the returned or local copy of an added file is put in place.
struct CMOXAddLocalWork {
    // A member of a bundle: a file neither kept checked out nor left
    // writable by "make writable" alone, and no CRC-32 computed.
    bool bundled = false;
    // Set: "make writable" leaves a bundled file writable too, whether or
    // not its line can be recorded afterwards.
    bool writableInBundle = false;
    bool createWithoutAsking = false;
    // When set, the folder the server names must be this one or inside it.
    CZQString workingFolder;
    CMOXAddDirectoryAsk ask;
    // The local file's CRC-32 when its contents were sent (sentNoted: it
    // was taken). A local file that no longer has it was edited while the
    // add was answered: it is kept as it is, never replaced.
    bool sentNoted = false;
    uint32_t sentCRC = 0;
};

// One local path of an add run: the folder it is mapped from, the
// repository that folder maps onto, and the branch.
struct CMOXAddEntry {
    CZQString path;
    CZQString base;
    CZQString repository;
    CZQString branch;
};

// Why an add run leaves a listed path out (CMOXAddOptions::skipped).
enum class CMOXAddSkip {
    kMetadataFile,    // a working directory's metadata file: left out silently
    kUnsendableName,  // a local or server name with control characters: the run fails
    kUnreadable,      // neither a readable file, a link nor a folder: the run fails
    kTooLarge,        // a file over the largest allowed size
};

// What an add run does after a refused member (CMOXAddOptions::refused).
enum class CMOXAddAnswer {
    kStop,       // the run ends after this batch; the batch's later answers are passed over
    kGoOn,       // the file is passed over
    kOverwrite,  // status 60 only: tried again as an overwrite of the removed file
};

// How an add run sends and places (CMOXTransferEngine::QueueAdd).
struct CMOXAddOptions {
    // The server's copies go into the working folders the replies name and
    // are recorded in their metadata files.
    bool getAfterAdd = true;
    CZQString mainlineId;  // for a metadata file made or switched
    // Called after each bundle whose members all succeeded (or already
    // existed) with the repositories it created, when getAfterAdd.
    std::function<void(const std::vector<CZQString>&)> repositoriesAdded;

    // ---- what every request of CMOXTransferEngine::Add carries ----
    CZQString comment;
    CZQString computer;
    bool checkOutAfterAdd = false;
    bool exclusive = false;
    eEOLFormat eolFormat = kEOLUnix;
    int32_t fileType = 1;  // Auto Detect: the local file and the type options decide
    const CMOXOptions* typeOptions = nullptr;  // the mainline's options: file types by name
    bool undelete = false;
    bool makeWritable = false;
    const CMOXCustomFieldValueList* customValues = nullptr;
    CZQString label;
    bool replaceLabel = false;
    uint32_t stateId = 0;
    uint32_t codeReviewId = 0xFFFFFFFFu;
    const CElectronicSignature* signature = nullptr;  // every add-file request points to it
    int64_t maxFileSize = 536870912000LL;
    // Asked for each target repository of a file or folder (its tracker
    // settings against the options); false ends the run.
    std::function<bool(const CZQString& repository, const CZQString& branch)> repositoryCheck;
    // Copied into every add-file event, each keyed by branch::repository/name.
    const CMOXAttachActionList* attachActions = nullptr;
    // The issue-tracker cookie an add that carries attach actions sends: 0
    // from the command line; the desktop client leaves the request's
    // default (0xFFFFFFFF).
    uint32_t issueTrackerCookie = 0;
    // Every added file joins each of these.
    CMOXExternalIssueAttachmentList* externalAttachments = nullptr;
    // Set: each event (the callee owns it) goes into a pending changelist
    // instead of to the server.
    std::function<void(CMOXChangelistEvent*)> addToChangelist;
    // A path left out (path: the local path; name: the file's name).
    std::function<void(CMOXAddSkip, const CZQString& path, const CZQString& name)> skipped;
    // Told of each listed path before its request is made (the desktop
    // client's progress label).
    std::function<void(const CZQString& path)> reaching;

    // ---- how bundles go out ----
    // A bundle is sent once it holds more members than this.
    uint32_t bundleMaxMembers = kMOXBundleMaxMembers;
    // The member statuses after which the server goes on with the others.
    std::vector<uint8_t> goOnStatuses = {57, 59};
    // Set: a member the server refused, or an added file that could not be
    // placed (29), is handed here instead of being reported (path: the local
    // path; shown: the working copy, the folder the reply names joined with
    // the file's name, or the local path where it names none; text: the
    // server's or the placing step's text). kOverwrite, for
    // a file refused with 60 (a removed file of that name), sends it again
    // with the next batch as an overwrite of the removed file (restore if
    // deleted set; no custom field values, code review or attach actions).
    std::function<CMOXAddAnswer(uint8_t status, const CZQString& path, const CZQString& shown,
                                const CZQString& text)>
        refused;
    // Set: the folder a returned copy of the local file at path, added into
    // the repository of the branch, must stay inside
    // (CMOXAddLocalWork::workingFolder).
    std::function<CZQString(const CZQString& path, const CZQString& repository, const CZQString& branch)>
        confinedTo;
    // A missing working folder that a reply names is made without asking,
    // or after askDirectory (CMOXAddDirectoryAnswer; Yes All holds for the
    // run, Cancel ends it after the batch).
    bool createWithoutAsking = true;
    CMOXAddDirectoryAsk askDirectory;
    // Set: an added file placed into a working folder that cannot be read
    // by the time it is recorded there is recorded after this question
    // (kMOXAddDirectoryQuestion; kYes or kYesToAll make the folder, kNo or
    // kNoToAll leave the file's local recording out, the All answers
    // holding for the run), or with the folder made at once under
    // createWithoutAsking.
    CMOXAddDirectoryAsk askUnreadable;
    // Told of each added file placed into the working folder its reply
    // names (path: the local file), before it is recorded there.
    std::function<void(const CZQString& path)> placed;
    // A list of exactly one file sends its request alone, without a bundle.
    bool singleWithoutBundle = false;
    // Set: an added file whose reply names no working folder is still
    // settled where it is (its time set, read-only unless checked out),
    // and not recorded; clear, it is left as it was.
    bool placeWithoutFolder = false;
    // Set: every added file of a batch is placed (each missing folder asked
    // about, a copy not placed then answered as such) before any answer of
    // the batch is handled; a Cancel there leaves the whole batch unhandled.
    bool placeBatchFirst = false;
    // Set: an added file under makeWritable is never made read-only, also
    // in a bundle, so that it stays writable when its metadata line cannot
    // be written; clear, a bundled one is writable once it is recorded.
    bool writableInBundle = false;
};

class CMOXTransferEngine {
public:
    // A bundle is sent once it holds more members or more listed bytes.
    static constexpr uint32_t kBundleMaxMembers = kMOXBundleMaxMembers;
    // A large folder's new metadata lines written before its end once this
    // many wait (and a sixteenth of its lines).
    static constexpr size_t kPendingLinesEnough = 8192;
    static constexpr int64_t kBundleMaxBytes = kMOXBundleMaxBytes;

    CMOXTransferEngine(CMOXTransferChannel& channel, CMOXTransferContext context);
    ~CMOXTransferEngine();
    CMOXTransferEngine(const CMOXTransferEngine&) = delete;
    CMOXTransferEngine& operator=(const CMOXTransferEngine&) = delete;

    // Gets every item; false when anything failed (reported). An item that
    // matches no file is reported and fails the run without stopping it.
    bool Get(const std::vector<CZQString>& items, const CMOXGetOptions& options);
    // Gets files listed already, without listing them again, in one bundle
    // (more only past kBundleMaxMembers members or kBundleMaxBytes listed
    // bytes, or where a folder of the bundle is another branch's or
    // repository's too): each row's branch, repository, version (unless the
    // latest is asked for) and folder are its own; the options' branch,
    // repository and local directory are not used, the rest as for Get. The
    // rows of a repository of a branch into a folder are walked together,
    // in the order their first rows come. A failed file is reported and the
    // others go on; after a cancel nothing more is sent. outcomes receives
    // one entry per row; false when anything failed.
    bool GetListed(const std::vector<CMOXListedFile>& files, const CMOXGetOptions& options,
                   std::vector<CMOXListedOutcome>& outcomes);
    // Checks every item out; false when anything failed (reported). A member
    // refused with 52 (already checked out by this user) or 214 is reported
    // and does not fail the run.
    bool Checkout(const std::vector<CZQString>& items, const CMOXCheckoutOptions& options);
    // An add run: requests queued one by one (add-file or create-repository,
    // validated; owned from now on) and sent in bundles of more than
    // kBundleMaxMembers members or kBundleMaxBytes listed bytes. Per member
    // it reports a kFile (an added file: path, its local path), a
    // kRepository (a created repository: path, its parent; text, the new
    // repository) or a kServerError (text: the server's text, ": " and the
    // item's name; path: its repository), and places and records the
    // returned copies. False once a member failed other than with "already
    // exists" (57, 59) or could not be placed (reported).
    // The local paths one add item names (a file, a folder, a pattern, a
    // trailing "/" or "."), appended to entries: a folder's contents as the
    // options leave them (recursively when asked), a symbolic link as itself.
    // The repository comes from repositoryOption or the working directory
    // mappings, the branch from branchOption, the current folder's metadata
    // or the repository's mainline. False with errorText when the item cannot
    // be listed or mapped.
    static bool ListAddItem(const CZQString& item, const CZQString& repositoryOption, const CZQString& branchOption,
                            bool recursive, const CMOXOptions& options, std::vector<CMOXAddEntry>& entries,
                            CZQString& errorText);
    void SetAddOptions(const CMOXAddOptions& options) { m_addOptions = options; }
    bool QueueAdd(std::unique_ptr<CZQRequest> request, const CZQString& localPath, int64_t size);
    // Sends what is queued and writes the metadata lines.
    bool FlushAdds();
    // The whole add run over listed paths: each path's request is made from
    // the add options (an add-file request for a file or link, a
    // create-repository request for a folder; a path left out is reported
    // through the options' skipped callback) and queued as QueueAdd; the
    // last bundle goes out at the end. Stops when the cancelled callback
    // says so. False when a path cannot be mapped (reported) or the
    // repository check says no.
    bool Add(const std::vector<CMOXAddEntry>& entries);
    // The file type an add-file request carries for a local file: the asked
    // type, or with Auto Detect the type options' type for the name when
    // they map it to one.
    static int32_t AddFileType(int32_t asked, const CZQString& localPath, const CMOXOptions* typeOptions);
    // Checks every item's checked-out files in (unchanged ones have their
    // check-out undone), in bundles; false when anything failed (reported).
    bool Checkin(const std::vector<CZQString>& items, const CMOXCheckinOptions& options);
    static constexpr uint32_t kCheckinBundleMaxMembers = 30;
    // The check-ins a run killed in folder had sent (its journal says so)
    // are finished against what the server holds now: a file the server has
    // a newer version of whose local bytes are that version's gets its line
    // and the mode the check-in gave it (read-only unless it stays checked
    // out here or was to be writable), or, where the check-in was to remove
    // the local copy, is removed with its line, or, where it was not to get
    // the file back, loses its line; one whose bytes differ is reported
    // and left as it is; one the server still lists at the version the
    // check-in listed, checked out here, waits (the server may yet carry
    // out a request it read before the kill; a line this folder records for
    // it lets it go); the rest (the server took no newer version) is let
    // go. Reported as kText. False when the server could not be asked or a
    // line not written (they wait for a later run). The options give the
    // user, the end of line and the metadata switch. An add cut off the same
    // way leaves the same intent with no version listed before: the files
    // the server now has are finished alike (recorded, when given, receives
    // the local paths so recorded), and one it does not list yet waits.
    // What a check-in's intent says becomes of the local copy when it is not
    // the new version (CheckinIntent).
    static constexpr char kRemoveLocalCopy = 'd';
    static constexpr char kRemoveRecordedLocalCopy = 'e';
    static constexpr char kLeaveLocalCopy = 'n';
    // The text a check-in's intent holds (ZQTempJournal::Intend, kind ">"):
    // the file's name, the sent bytes' CRC-32, the version the server listed
    // before, the mode the check-in leaves it in ("r" read-only, "w"
    // writable, "k" kept checked out) and what becomes of the local copy
    // (0: it is the new version; kRemoveLocalCopy: it goes, with its line;
    // kRemoveRecordedLocalCopy: it goes, its line recording the new version;
    // kLeaveLocalCopy: it stays as sent, without a line), in a metadata
    // line's form. A changelist commit's check-ins and adds write the same.
    static std::string CheckinIntent(const CZQString& name, uint64_t crc, const CZQString& listedVersion, char mode,
                                     char localCopy = 0);
    // A folder without a metadata file yet (an add into it cut off before
    // it recorded a file) is of the branch and repository given, or of those
    // given at the run's last look there: what is finished there is recorded
    // in a metadata file made for them.
    bool FinishKilledCheckins(const CZQString& folder, const CMOXGetOptions& options,
                              std::vector<CZQString>* recorded = nullptr, const CZQString& branch = CZQString(),
                              const CZQString& repository = CZQString());
    // Undoes the check-outs of every item's files and puts the working files
    // back as the options say; false when anything failed (reported).
    bool Uncheckout(const std::vector<CZQString>& items, const CMOXUncheckoutOptions& options);
    // Whether a check-in request sent in a bundle carried attach actions.
    bool AttachedToIssues() const { return m_attachedToIssues; }
    // Appends copies of the actions for branch::repository/name: those that
    // name that file, and the templates that name none, keyed by it; false
    // when none applies.
    static bool CopyAttachActions(const CMOXAttachActionList& templates, const CZQString& branch,
                                  const CZQString& repository, const CZQString& name, CMOXAttachActionList& out);
    // The status of the last bundle member the server refused in a check-in
    // or undo run, or in a get that stops a bundle at its refusal; 0 when
    // none was.
    uint8_t LastMemberRefusal() const { return m_lastRefusal; }
    // Whether an item matched no file.
    bool ItemNotFound() const { return m_itemNotFound; }
    // Whether the run stopped because the cancelled callback said so.
    bool WasCancelled() const { return m_cancelled; }
    // Whether the run stopped at a bundle that got no usable reply (refused
    // whole, or the connection gone).
    bool ExchangeFailed() const { return m_exchangeFailed; }
    // Per item of the last check-in or undo walk: whether the walk came to
    // it and its listing came back (false for the items after a stop).
    const std::vector<bool>& ItemsListed() const { return m_itemsListed; }

    // Places a received file at localPath by rename (a symbolic link when
    // link is set: the contents are its target, which must stay inside root).
    // errorText and error say why it failed. mode, when not -1, is the mode
    // the file gets (else CZQFile::PlacedFileMode); modeSet: temp has it already.
    // replaces: a file is known to stand at localPath (it is replaced
    // without a first try at taking the free name).
    static bool PlaceFile(const CZQString& temp, const CZQString& localPath, bool link, const CZQString& root,
                          CZQString& errorText, int& error, int mode = -1, bool modeSet = false,
                          bool replaces = false);
    // A returned file that could not be put in place.
    static constexpr uint8_t kStatusNotPlaced = kCmdStatusErrorCopyingFiles;
    // Places a returned file by rename and records it through cache, which
    // is replaced when it is for another folder (the caller owns it). 0, or
    // kStatusNotPlaced with errorText, the working file left as it was.
    static uint8_t PlaceReturnedFile(const CMOXReturnedFile& file, CMOXCachedClientHiddenFile*& cache,
                                     CZQString& errorText);
    // Places a check-out's contents at localPath (unless keepLocal or the
    // reply says none were sent) and leaves the file writable, its time as
    // fileDate asks; false (errorText set, the working file as it was) when
    // they cannot be placed, or the reply says they were sent and holds none.
    static bool PlaceCheckedOutFile(CMOXRequestCheckoutFileResp& reply, const CZQString& localPath, bool keepLocal,
                                    FileDate fileDate, const CZQString& root, CZQString& errorText);
    // The local work after an add the server accepted: the server's copy
    // (or the local file) put into the folder the reply names, its time and
    // read-only state set. 0, kStatusNotPlaced (errorText says why; also for
    // a folder or name that does not stay inside), or 76 when the user
    // cancels the folder question. crc, when given, receives the placed
    // file's CRC-32 (single adds).
    static uint8_t PlaceAddedFile(const CMOXRequestAddFile& request, CMOXRequestAddFileResp& reply,
                                  const CMOXAddLocalWork& work, int32_t& directoryAnswer, uint32_t* crc,
                                  CZQString& errorText);
    // Errors that say the folder cannot be written: a run stops at the first.
    static bool FolderCannotBeWritten(int error);
    // The words for a local failure's errno.
    static std::string CauseOf(int error);

    // ---- check-in ----
    // The server checked the file in and has a message for the user. The
    // status table has no entry for this code, so it is the engine's own.
    static constexpr uint8_t kStatusCheckedInWithMessage = 90;
    // Puts a checked-in file back after the server's answer (status 0 or 90;
    // any other is returned as it is). Unless the request asks not to refresh
    // the local copy, a returned version is renamed onto the working file (a
    // symbolic link when the working file is one, its target kept inside the
    // folder) and takes the reply's time; on 0 the file is left writable when
    // it stays checked out, else read-only; on 90 its time and mode stay.
    // kStatusNotPlaced with errorText when the returned version cannot be
    // put in place (the working file keeps its contents).
    static uint8_t PlaceCheckedInFile(const CMOXRequestCheckinFile& request, CMOXRequestCheckinFileResp* reply,
                                      uint8_t status, CZQString& errorText);

private:
    // The CRC-32 and time of a local file when its check-in was queued,
    // which its metadata line records unless the server sends the new
    // version back: an edit made during the upload must not look current.
    struct SentFile {
        bool noted = false;  // crc and modified read when the request was made
        uint32_t crc = 0;
        CVRDateTime modified;
        int32_t fileType = 0;  // the listed file's
    };
    struct Pending {
        CZQString localPath;
        CZQString version;
        CZQString shownVersion;  // the listed version, for the report
        bool checkedOutHere = false;
        bool writable = false;  // the placed (or kept, same bytes) file keeps the owner's write bit
        // What the local copy's rule said of it (MOXDecideLocalCopy): the
        // received bytes are compared with it first (a copy that holds them
        // is only recorded), by its text too (byText); and what becomes of
        // it otherwise, when that is not to be placed unasked (verify:
        // asked, or kept).
        bool compare = false;
        bool byText = false;
        bool verify = false;
        CMOXLocalCopyAction after;
        bool reported = false;  // its report waits for the comparison or the placing
        CZQString repository;   // its server folder, announced before its report
        mode_t mode = 0;  // the mode the placed file gets
        bool replaces = false;  // something stood at its path when the walk looked
        CZQString folder;       // the folder it is placed in
        // That folder as the walk found it (both 0: not known, as for a
        // folder it could not open): its files are placed only while the
        // folder still stands at its path.
        dev_t folderDev = 0;
        ino_t folderIno = 0;
        CZQString metadataDir;  // the folder whose metadata records it (empty: none)
        CZQString root;         // the working folder it must stay inside
        uint32_t row = 0;       // GetListed: its row's index + 1 (0: none)
        CZQString recordedVersion;  // the version its metadata line records
        int64_t listedSize = 0;     // its size in the listing
        // A local copy that stays when it is no longer as the walk saw it
        // (looked) just before it would be replaced.
        bool keptIfChanged = false;
        struct Looked {
            dev_t dev = 0;
            ino_t ino = 0;
            mode_t mode = 0;
            off_t size = 0;
            struct timespec modified = {0, 0};
            struct timespec changed = {0, 0};
        } looked;
    };

    // One item's get: its listing asked for and checked, the folder
    // questions asked first where the front end wants them so, then the walk
    // over the listing's rows, folder rows (EnterFolder) and file rows
    // (GetListedFile) in turn, and the end of the item (FinishItem).
    bool GetItem(const CZQString& item);
    // What the walk needs of the item's listing.
    struct ItemListing {
        CZQString serverRepo, fileName;
        CZQString fullPath;             // the item's server path, without trailing slashes
        bool latest = false;            // the newest versions (or one named version)
        bool removalMode = false;       // removed entries remove their local files
        bool keepRemovedRepos = false;  // removed folders are got as well
        // The look's folders are the walk's own (no NUL in the names it maps).
        bool lookExact = true;
        std::unique_ptr<CZQRequestResponse> reply;
        CMOXRequestGetFileListResp* answer = nullptr;  // reply, as the listing's reply
        CMOXPackedFileList* list = nullptr;            // answer's rows
        // The front end's answers to the folder questions asked first.
        std::map<std::string, CMOXFolderAnswer> folderAnswers;
        // The mainline id a metadata file made or switched names.
        const CZQString* mainlineId = nullptr;
        // GetListed: the rows were given, not listed (never a whole
        // repository's get); list is packed, and rows holds per row of it
        // the caller's row's index + 1 (0: the repository row).
        bool given = false;
        std::unique_ptr<CMOXPackedFileList> packed;
        std::vector<uint32_t> rows;
    };
    // What the walk keeps from row to row (defined with the steps).
    struct ItemWalk;
    struct PassedOver;
    // How a step of the walk ends: the row goes on to its next step, the
    // walk goes on to the next row, the walk ends (the item's end follows),
    // or the item is given up at once.
    enum class WalkStep { kGoOn, kNextRow, kEndWalk, kAbandon };
    // The walk over a listing, and its end (FinishItem, or for given rows
    // FinishGivenRows, which leaves the bundle to the run's end).
    bool WalkListing(ItemListing& listing);
    // What every get run does first and last (Get, GetListed).
    void StartGet(const CMOXGetOptions& options);
    bool EndGet(bool ok);
    // GetListed's walk of the rows of one repository of one branch going
    // into one folder (indices into files).
    bool GetGivenRows(const std::vector<CMOXListedFile>& files, const std::vector<size_t>& group);
    bool FinishGivenRows(ItemWalk& walk);
    // The item's listing; false when the item ends here, with result its
    // outcome (true: nothing of it was found, which the run says at its end).
    bool ListItem(const CZQString& item, ItemListing& listing, bool& result);
    // The front end's folder questions before the walk; false when one was
    // cancelled (what earlier items queued is placed).
    bool AskFoldersFirst(ItemListing& listing);
    // Where the look ahead puts a folder row's files, named as FolderTarget
    // names them.
    std::function<bool(const CMOXFileListObj&, std::string&, bool&)> LookResolver(
        const ItemListing& listing) const;
    // A folder row: the folder before it left, then its local folder named
    // (FolderTarget), opened and checked (OpenFolder), made if missing
    // (MakeMissingFolder), and its metadata file read or made
    // (ReadFolderMetadata).
    WalkStep EnterFolder(ItemWalk& walk, uint32_t index);
    WalkStep FolderTarget(ItemWalk& walk, const CMOXFileListObj& row, CZQString& workDir);
    WalkStep OpenFolder(ItemWalk& walk);
    WalkStep MakeMissingFolder(ItemWalk& walk, const CMOXFileListObj& row, uint32_t index, bool& madeHere);
    WalkStep ReadFolderMetadata(ItemWalk& walk, const CMOXFileListObj& row, uint32_t index, bool madeHere);
    // The folder refused (text says why), with the folders below it unless
    // withBelow is false (its own metadata file stops it, and each folder
    // below has one of its own); the folder the walk leaves is finished.
    WalkStep RefuseFolder(ItemWalk& walk, const CMOXFileListObj& row, const std::string& text,
                          bool withBelow = true);
    // The folder whose metadata the walk holds, when it is not entered, is
    // done with: in a whole-repository get its files the server no longer
    // lists are removed.
    void FinishLeftFolder(const CZQString& entered);
    // A file row: its local copy looked at and compared, then left, removed
    // or its download queued (QueueGet: queued true).
    WalkStep GetListedFile(ItemWalk& walk, bool& queued);
    void QueueGet(ItemWalk& walk, const CMOXFileListObj& row, const struct stat& st, Pending& pending,
                  bool checkedOutHere, const CZQString& recordedVersion);
    // What the walk left queued is got and placed; the item's outcome.
    bool FinishItem(ItemWalk& walk);
    // The create-folder questions of a listing, asked before its walk: the
    // answers by repository path (those below a skipped one are skipped
    // with it). False when one was cancelled.
    bool AskListedFolders(const CMOXPackedFileList& list, const CZQString& serverRepo, bool keepRemovedRepos,
                          std::map<std::string, CMOXFolderAnswer>& answers);
    // The item's server folder and file name, and the run's branch; false
    // (reported) when the item names no repository.
    bool ResolveItem(const CZQString& item, CZQString& serverRepo, CZQString& fileName);
    // The listing request of an item (the caller adds its selectors).
    void FillListRequest(CMOXRequestGetFileList& ask, const CZQString& serverRepo, const CZQString& fileName) const;
    // Reports an item whose listing holds no file; true when it did.
    bool ReportNotFound(const CMOXFileList& list, const CZQString& serverRepo, const CZQString& fileName);
    bool ReportNotFound(const CMOXPackedFileList& list, const CZQString& serverRepo, const CZQString& fileName);
    // Reports the item as not found; true.
    bool ReportNotFound(const CZQString& serverRepo, const CZQString& fileName);
    bool CheckoutItem(const CZQString& item);
    // The check-out walk over a listing of serverRepo (CleanListOfDuplicate-
    // SharesAfterFound edits it).
    bool CheckoutListing(CMOXFileList& list, const CZQString& serverRepo, const CZQString& resultText);
    // The folder questions of a check-out's listing (see
    // CMOXCheckoutOptions::listingReady); false when one was cancelled.
    bool AskCheckoutFolders(CMOXFileList& list, const CZQString& serverRepo);
    // Opens the working folder of a listed repository for a check-out.
    bool OpenCheckoutFolder(const CZQString& workDir, const CMOXFileListObj& row, const CZQString& resultText);
    // Nothing is queued when the question after a server rename was cancelled.
    void QueueCheckout(const CMOXFileListObj& row, const CZQString& localPath);
    bool SendCheckoutBundle();
    // serverPath (repository and name) and branch: of the request.
    bool PlaceCheckout(const Pending& p, const CZQString& serverPath, const CZQString& branch,
                       CMOXRequestCheckoutFileResp& reply);
    // Sends the bundle being filled, then receives and handles the one sent
    // before it, if any, while this one travels (one bundle at most is
    // ahead), then reports what the walk did meanwhile. A bundle whose
    // files are compared before a question is handled at once, with nothing
    // ahead of it; one too large to travel while the server writes the reply
    // before it waits for that reply. False when a bundle handled failed or
    // the run stops.
    bool SendBundle();
    // The end of a walk's bundles: the one being filled goes out (not once
    // the run stops) and every reply is handled; false when one failed.
    bool SendAndDrainBundle();
    // Then the bundles are forgotten (the failure a handled reply left
    // taken with them) and the progress told; false when a reply failed.
    bool ForgetBundles();
    // Whether the bundle being filled holds the files of folders the walk
    // has left, whose comparisons and questions wait until it is handled
    // (the walk's reports wait with them).
    bool Spanning() const { return !m_folderStarts.empty(); }
    // Sends the files of the folders the walk has left and handles them,
    // keeping those of the walk's folder in the bundle being filled.
    bool SendLeftFolders();
    // Whether a local copy is still as the walk saw it.
    static bool StillAsLooked(const Pending& p);
    // Reports a local copy left as it is because it changed since the walk
    // looked: as a copy the run does not replace, with the reason as an
    // error (the run then fails, as it was to bring the file).
    void KeptAsChanged(const Pending& p);
    // The files queued so far ahead of the walk's folder: the index in
    // m_pending where each later folder's files start.
    std::vector<size_t> m_folderStarts;
    // Per entry of m_folderStarts: the files the walk was done with, held,
    // before that folder (bytes, files).
    std::vector<std::pair<int64_t, uint64_t>> m_folderDone;
    // Of the bundle being handled: the counts when its handling began, and
    // the held done files counted in since (ReleaseHeld).
    struct HandlingBase {
        int64_t bytesPlaced = 0, doneBytes = 0, movedBytes = 0;
        uint64_t filesPlaced = 0, doneFiles = 0, movedFiles = 0;
    } m_handlingBase;
    // The counts now become m_handlingBase.
    void StartHandling();
    // Receives and handles the bundle in flight, then reports what the walk
    // did meanwhile: before anything that must see the earlier bundles done
    // (a question, the end of an item, a cancel). False when it failed
    // (also kept in m_bundleFailed for the item).
    bool DrainBundle();
    // DrainBundle; false when the run stopped there (a failure, a cancel).
    bool DrainBundleAndGoOn();
    // A bundle sent whose reply is not received yet, with its pending files.
    struct SentBundle {
        std::unique_ptr<CMOXRequestBundledRequests> bundle;
        std::vector<Pending> pending;
        std::vector<size_t> folderStarts;  // as m_folderStarts when it went out
        std::vector<std::pair<int64_t, uint64_t>> folderDone;
        bool sent = false;  // false: it could not be sent (status, errorText)
        uint8_t status = 0;
        CZQString errorText;
    };
    // Receives a sent bundle's reply and places its files (m_pending: its
    // pending files); after a failure or a cancel its reply is only read.
    bool ReceiveBundle(SentBundle& sent);
    // Whether the walk's reports wait for the bundle in flight.
    bool Holding() const { return (m_inFlight != nullptr || Spanning()) && !m_handlingBundle; }
    // A file entry done with without a download: counted now, or, while a
    // bundle travels, once it is handled.
    void CountDone(int64_t size);
    std::unique_ptr<SentBundle> m_inFlight;
    bool m_handlingBundle = false;
    bool m_bundleFailed = false;  // a bundle drained before a question failed
    // The walk's reports held while a bundle travels; announce: a heading,
    // judged when it goes out.
    struct HeldEvent {
        CMOXTransferEvent event;
        bool announce = false;
        // event is a file's line (FileLine's) whose other members are as
        // new: the next file's line held here sets only what a line sets.
        bool fileLine = false;
        // The folder of a spanning bundle it came in (0: before its second);
        // it goes out once the files queued before that folder are handled.
        size_t folder = 0;
        // Not a report: the deletion of the files of folder `dir` that left
        // the server (unlisted), once the files queued before it are placed.
        bool deletes = false;
        CZQString dir;
        std::vector<CZQString> unlisted;
    };
    // Sends the held reports of the walk up to its folder `folder` of the
    // bundle being handled (all of them: SIZE_MAX), as if they came after
    // what the bundle did up to now; folderDone: the bundle's.
    void ReleaseHeld(size_t folder, const std::vector<std::pair<int64_t, uint64_t>>& folderDone);
    // Its first m_heldCount entries; the others keep their buffers for the
    // next ones (a report held costs no allocation once the run held as many).
    mutable std::vector<HeldEvent> m_held;
    // The last heading held, and its bundle folder (SIZE_MAX: none since
    // the held reports last went out).
    CZQString m_heldHeading;
    size_t m_heldHeadingFolder = SIZE_MAX;
    mutable size_t m_heldCount = 0;
    size_t m_heldSent = 0;  // those of m_held sent already (ReleaseHeld)
    // The entry for the next report held (folder set).
    HeldEvent& HoldNext() const;
    // The files the walk was done with while a bundle travelled.
    int64_t m_heldDoneBytes = 0;
    uint64_t m_heldDoneFiles = 0;
    // Whether the walk's folder has files that left the server: their
    // deletion comes after the folder's files are placed, in the order of
    // the folders.
    bool BundleEndsAtFolder() const;
    // Whether deleting them asks nothing (the options answer every question
    // about a changed copy): then it waits among the walk's held reports
    // while the bundles go on, else the bundle ends at the folder.
    bool DeletionAsksNothing() const;
    // The walk leaves the folder of its last files: the bundle being filled
    // goes out when it ends there, else, when it holds copies to be compared
    // first or files that left the server, it goes on into the next folder
    // with the walk's reports (and that deletion) held.
    bool LeaveFolder();
    // Deletes the files of the cached folder that left the server (asking
    // about changed copies), after the earlier bundles are done; false when
    // the deletion is held instead, to follow the bundles travelling.
    bool DeleteLocalFiles();
    // Deletes the unchanged local copies of names (files of folder dir that
    // left the server; files: with dir's metadata) and drops their lines.
    void DeleteUnlisted(CMOXLocalFiles& files, const CZQString& dir, const std::vector<CZQString>& names);
    // The deletion of a folder the walk left, held till that folder's files
    // are placed; its metadata is read again then (m_leftFiles).
    void DeleteHeld(const HeldEvent& held);
    CMOXLocalFiles m_leftFiles;
    // The reply being handled came short (cut off, or a member missing) up
    // to the folder reached.
    bool m_replyShort = false;
    // Places the accepted members of a bundle, folder by folder; see SendBundle.
    bool PlaceAll(const std::vector<std::pair<size_t, CMOXRequestGetFileResp*>>& accepted);
    // Places accepted[from, to), members of one folder.
    bool PlaceFolder(const std::vector<std::pair<size_t, CMOXRequestGetFileResp*>>& accepted, size_t from,
                     size_t to);
    // Whether folder still stands at its path as the folder (dev, ino) the
    // walk found there, reached from the working folder without a symbolic
    // link, and fd (unless -1), the descriptor its writes go through, is of
    // it too. A folder the user moved away, or replaced by a link or another
    // folder while a bundle travelled, is not written into, nor through.
    // root: the working folder it was found inside.
    bool FolderAsWalked(const CZQString& root, const CZQString& folder, dev_t dev, ino_t ino, int fd) const;
    // The file of such a folder is not placed: said so, with why.
    void SkipFileOfMovedFolder(const Pending& p);
    // Nothing more is written into folder (no new metadata file, no lines
    // but through a descriptor of the folder as the walk found it).
    void LeaveMovedFolder(const CZQString& folder);
    // The current batch's folder cannot be reached as a folder (a link
    // stands there, or nothing): the batch goes unwritten, said when it had
    // anything to write; false then.
    bool MetadataFolderUnreachable();
    // Says that folder's metadata file is not written since the folder
    // moved or was replaced; false.
    bool MetadataFolderMoved(const std::string& folder);
    // Starts the write-out of the received files of accepted that replace
    // others, a few ahead of accepted[next], the next one to be placed
    // (m_writeOutsFrom: the first not looked at yet), so that their renames
    // need not start it (see ZQReplacedFiles::StartWriteOuts).
    void StartWriteOuts(const std::vector<std::pair<size_t, CMOXRequestGetFileResp*>>& accepted, size_t next);
    static constexpr size_t kWriteOutsAhead = 8;
    size_t m_writeOutsFrom = 0;
    // placed: whether the file was renamed into place. beforePlacing is
    // called just before, with the time the placed file keeps (whole seconds;
    // timeKnown false when it is not known yet); false stops the placing.
    bool PlaceReceivedFile(size_t index, CMOXRequestGetFileResp& reply, bool& placed,
                           const std::function<bool(bool timeKnown, int64_t seconds)>& beforePlacing);
    // A file queued to be compared before asking: true when the local copy
    // holds the received bytes, which is then recorded as current.
    bool IsLocalCopyTheReceivedOne(size_t index, CMOXRequestGetFileResp& reply);
    // The metadata writer of the bundle's working folder; the previous
    // folder's lines are written first. Null when the bundle updates none.
    CMOXHiddenFileBatch* Metadata(const CZQString& folder);
    // The walk's descriptor of folder kept for its placing, handed to its
    // batch (or the folder opened now when none was kept).
    void UseKeptDescriptor(CMOXHiddenFileBatch& batch, const CZQString& folder);
    // The descriptor of folder kept for its placing, or its batch's (-1: none).
    int KeptDescriptorOf(const CZQString& folder) const;
    // Queues the line of a placed (or already current) file whose
    // modification time is `modified` (seconds since 1970).
    bool Record(const Pending& p, const CMOXRequestGetFileResp& reply, int64_t modified);
    // The version a received file is of, and its line records.
    static const CZQString& ReceivedVersion(const Pending& p, const CMOXRequestGetFileResp& reply);
    // Queues one line in the bundle folder's metadata file; false (reported,
    // and the run stops) when it cannot be stored.
    bool QueueLine(const CZQString& localPath, uint64_t crc, const CVRDateTime& modified, const CZQString& version,
                   uint32_t firstId, uint32_t secondId);
    // The line of a local copy that a cut-off check-in asked to remove: it
    // goes (kRemoveLocalCopy), or records the version got names, with the
    // copy's time (kRemoveRecordedLocalCopy); false when it cannot be stored.
    bool RecordRemovedCopy(const CZQString& folder, const CZQString& localPath, char localCopy,
                           const CMOXRequestGetFileResp& got, const CVRDateTime& modified);
    // Reports that the metadata file cannot be written; false.
    // where: the folder and cause (" in FOLDER (cause)"), when known.
    bool MetadataNotWritten(const std::string& where = std::string());
    // Reports a metadata file of folder not written (errno error); false.
    bool MetadataFailed(const std::string& folder, int error);
    // Writes the queued lines of the current folder.
    bool FlushMetadata();
    // Waits for the rewrites running behind (Metadata) and reports those
    // that failed; false when one did.
    bool SettleWritesBehind();
    // Reports the rewrites behind that failed so far, without waiting.
    void ReportWritesBehind();
    // A folder this run made gets its metadata file with the first lines
    // written there (see Metadata), or at the end of the run: one write per
    // folder. False for a header value that cannot be stored.
    // folderFd: the walk's descriptor of the folder it made (-1: none).
    bool CreateMetadataWithLines(const CZQString& folder, const CZQString& branch,
                                 const CZQString& repository, const CZQString& mainlineId,
                                 uint32_t branchRepoId, int folderFd = -1);
    // Makes the metadata files still to be made; false when one failed.
    bool FlushNewMetadata();
    // One member of a sent add bundle; false when the run fails. done: it
    // was answered, and refused or its local work (placing and recording
    // its file) is done; else what the add was to make of it waits in the
    // folder's journal for the next command there.
    bool HandleAddMember(CZQRequest* request, CZQRequestResponse* member, const CZQString& localPath,
                         std::vector<CZQString>& repositories, bool& done);
    // Whether the server refused an add member of a file whose killed run's
    // add waited in its folder (FinishKilledCheckins' last look there): the
    // server may hold that add's file now.
    bool RefusedWhileKilledAddWaited(const CZQRequest* request, const CZQRequestResponse* member,
                                     const CZQString& localPath) const;
    // The members of an add bundle (their positions) refused while a killed
    // run's add of the same file waited: once the killed runs' adds in their
    // folders are finished, one whose file that finished as recorded is
    // reported added; the others are handled as the server answered. done
    // receives the intents of those done with.
    using AddAnswerAt = std::function<CZQRequestResponse*(uint32_t member)>;
    bool EndAddsRefusedAfterKilled(CMOXRequestBundledRequests& bundle, const AddAnswerAt& answerAt,
                                   const std::vector<uint32_t>& later, const std::vector<CZQString>& paths,
                                   const std::vector<std::string>& memberIntents,
                                   std::map<std::string, std::vector<std::string>>& done);
    // The answers of the adds sent (a bundle's members, or the one request
    // sent alone), taken alike: each member's own, but a refusal that waited
    // for a killed run's add once that add is finished; then the
    // repositories made. done receives the intents of those done with.
    bool TakeAddAnswers(CMOXRequestBundledRequests& bundle, const AddAnswerAt& answerAt,
                        const std::vector<CZQString>& paths, const std::vector<std::string>& memberIntents,
                        std::map<std::string, std::vector<std::string>>& done);
    // The request of one listed path (none when it is left out); false ends
    // the run.
    bool BuildAddRequest(const CMOXAddEntry& entry, std::unique_ptr<CZQRequest>& out, int64_t& size);
    // The add-file request of a file whose server path is repository/name.
    std::unique_ptr<CZQRequest> BuildAddFile(const CMOXAddEntry& entry, const CZQString& repository,
                                             const CZQString& name, bool link, bool& valid);
    bool SkipAdd(CMOXAddSkip why, const CZQString& path, const CZQString& name) const;
    // A refused member handed to the options' refused callback (shown: the
    // working copy it is about); false ends the run. An overwrite answer to
    // 60 queues the retry.
    bool AnswerRefusal(uint8_t status, const CZQString& path, const CZQString& shown, const CZQString& text,
                       CZQRequest* request);
    // An empty add bundle becomes the current one.
    void StartAddBundle();
    // The retry of an add refused with 60, for the next batch; false (the
    // file named) when its local file can no longer be read.
    bool QueueOverwrite(const CMOXRequestAddFile& failed, const CZQString& path);
    // Sends the current bundle, then every retry bundle it leaves behind
    // while the run goes on; keep: a retry bundle that is not full stays
    // for the next files.
    bool FlushAddsAndRetries(bool keep);
    // Places an added file's returned copy and queues its metadata line
    // (done: both happened).
    bool PlaceAndRecordAdd(const CMOXRequestAddFile& request, CMOXRequestAddFileResp& reply, bool& done);
    // The added file's copy put in place (PlaceAddedFile with the run's
    // working folder and answers).
    uint8_t PlaceAdd(const CMOXRequestAddFile& request, CMOXRequestAddFileResp& reply, uint32_t& crc,
                     CZQString& errorText);
    // The answer of an added file whose copy is to be placed, or null.
    CMOXRequestAddFileResp* AddedToPlace(CZQRequest* request, CZQRequestResponse* member) const;
    // Places the copies of every added file of a batch before its answers
    // are handled (placeBatchFirst); false when a Cancel ended the run.
    bool PlaceBatchFirst(CMOXRequestBundledRequests& bundle, const AddAnswerAt& answerAt, size_t count);
    // Whether an added file is recorded in a working folder that cannot be
    // read (made first), as askUnreadable answers.
    bool MayRecordInUnreadable(const CZQString& folder);
    // openedFd: folder opened as a folder without following its last
    // component (O_NOFOLLOW | O_DIRECTORY), else -1.
    bool IsInsideTargetRoot(const CZQString& folder, int openedFd = -1);
    // A folder IsInsideTargetRoot accepted, open as fd (a folder; -1: none).
    void RememberInside(const CZQString& folder, int fd);
    // The folder of a listed repository under the run's local directory,
    // which becomes the root placed files stay inside; false (reported) when
    // the repository does not lie below the item's.
    bool MapIntoLocalDirectory(const CZQString& repositoryPath, const CZQString& serverRepo, CZQString& folder);
    bool Stopping();
    // A check-in's walk stopped before its next file: what it queued still goes.
    bool WalkStopped();
    // Follows a rename or removal on the server of the file at localPath
    // (exists: whether something is there) through the metadata file's line
    // of its older name (CMOXLocalFiles::HandleRenameDeleteLocalFile), and
    // reports it; a failure is asked about (askLocal), where Cancel stops
    // the run. Whether the metadata file named an older copy.
    bool FollowServerRename(const CZQString& localPath, bool exists, uint32_t archiveId,
                            const CZQString& serverPath);
    // Brings a working folder's metadata file to branch (the run's branch
    // when not given), repository and ids: stale ids are updated in place;
    // a file of another branch or repository is switched, asking first
    // (askLocal) when the front end asks. 0 (also when it already was that
    // folder's), 76 when the user says no (the run stops), else the switch
    // failed. Where nobody is asked, another repository's folder is refused
    // (said, and m_refusedAnothersFolder set), never switched.
    uint8_t SwitchFolder(CMOXCachedClientHiddenFile& cache, const CZQString& folder, const CZQString& branch,
                         const CZQString& repository, const CZQString& mainlineId, uint32_t branchRepoId);
    uint8_t SwitchFolder(CMOXCachedClientHiddenFile& cache, const CZQString& folder, const CZQString& repository,
                         const CZQString& mainlineId, uint32_t branchRepoId) {
        return SwitchFolder(cache, folder, m_workingBranch, repository, mainlineId, branchRepoId);
    }
    // The local copy's rule with this run's policy (see CMOXLocalCopy.h);
    // workingFolder: the copy's folder is a working folder whose metadata
    // the run keeps.
    CMOXLocalCopyPolicy CopyPolicy(bool workingFolder) const;
    // The same for the check-out placing into the bundle's folder.
    CMOXLocalCopyPolicy CheckoutPolicy() const;
    // Asks the front end the question the rule chose (the rule has applied
    // the overwrite option already): after a cancel, or with nobody to ask,
    // the answer is no and the local copy stays.
    bool Ask(CMOXTransferAsk question, const CZQString& path);
    // The replace question with the file's details (askAbout, else as Ask,
    // or askCheckedOut for a file checked out here).
    bool AskAbout(CMOXTransferQuestion& question);

    // ---- check-in and undo check-out ----
    bool WalkCheckedOutItems(const std::vector<CZQString>& items);
    bool CheckinItem(const CZQString& item);
    // One listing of a repository for a check-in or undo: of the item's
    // file (or its whole repository when fileName is empty), or, with
    // names, of the repository with only those files walked, in that order
    // (each one not listed reported as nothing checked out).
    bool CheckinListing(const CZQString& serverRepo, const CZQString& fileName, const std::vector<CZQString>* names);
    // The repository and name of an item that names one file outright (no
    // folder, no pattern); false for any other, without a word.
    bool NamedFileItem(const CZQString& item, CZQString& serverRepo, CZQString& fileName) const;
    // The listing's first repository row and the rows of the named files,
    // in their order, moved out of listing into picked; the names that have
    // no row are reported as nothing checked out.
    void PickNamedFiles(CMOXFileList& listing, const CZQString& serverRepo, const std::vector<CZQString>& names,
                        CMOXFileList& picked);
    // The open bundle of a run that ended without sending it: its check-ins
    // are reported as not sent, and it goes.
    void DropCheckinBundle();
    // Reports each check-in (and undone check-out) of bundle as not sent, in
    // the bundle's order.
    void NameBundleNotSent(const CMOXRequestBundledRequests& bundle);
    // The items of a stopped check-in from the one at from on, each
    // reported as not sent.
    void NameItemsNotReached(const std::vector<CZQString>& items, size_t from);
    // The working directory of a listed repository for a check-in or undo;
    // false (reported) when it has none or it does not exist.
    bool OpenReturnFolder(const CZQString& workDir, const CMOXFileListObj& row, const CZQString& resultText,
                          bool mustExist);
    // Whether a listed file goes ahead from the run's folder on this
    // computer: the folder and computer questions as their answers stand
    // (kYesToAll: it goes and the folder's answer stands for the rest).
    CMOXTransferAnswer DecideCheckoutPlace(const CMOXFileListObj& row, const CZQString& serverPath,
                                           const CZQString* checkoutDir, const CZQString& workDir,
                                           CMOXCheckoutPlaceAnswers& answers,
                                           const std::function<CMOXTransferAnswer(const CMOXOtherFolderQuestion&)>& ask);
    bool IsCheckinNeeded(const CZQString& workDir, const CMOXFileListObj& row, bool& merged, bool& unchanged,
                         CZQString& storedVersion, CZQString& mergeText);
    bool QueueCheckin(const CMOXFileListObj& row, const CZQString& workDir, const CZQString& localPath, bool merged,
                      const CZQString& storedVersion, const CZQString& mergeText);
    bool QueueUndo(const CZQString& serverPath, const CZQString& workDir, const CZQString& version);
    // Whether the listing names the file checked out by the run's user.
    bool HeldByUser(const CMOXFileListObj& row) const;
    bool SendCheckinBundle();
    // A refused member merged locally, sent again alone with its own intent
    // in the folder's journal (its result reported as a member's); false
    // when it did not go in and get recorded.
    bool SendMergedAgain(const CMOXRequestCheckinFile& refused, const CZQString& workDir,
                         const CZQString& listedVersion, int32_t fileType, const CZQString& mergedWith,
                         std::map<std::string, std::vector<std::string>>& done);
    // A check-in member the server refused (or answered without a check-in
    // reply, failed false): told, and a failed automatic merge the user
    // merged locally sent again at once; intent (when not empty) goes into
    // done once nothing of the check-in waits. False when it is a failure
    // of the run.
    bool CheckinMemberRefused(CMOXRequestCheckinFile& checkin, CZQRequestResponse& member, bool failed,
                              const CZQString& workDir, const CZQString& listed, const SentFile& sent,
                              const std::string& intent, std::map<std::string, std::vector<std::string>>& done);
    // The members of a bundle (later: their positions) the server refused
    // while a killed run's check-in of the same file waited: once the
    // killed runs' check-ins in their folders are finished, one whose file
    // that finished as checked in with these bytes is reported checked in
    // as that version; the others are refused as the server said.
    bool EndRefusedAfterKilled(CMOXRequestBundledRequests& bundle, CMOXRequestBundledRequestsResp& answer,
                               const std::vector<uint32_t>& later, const std::vector<CZQString>& dirs,
                               const std::vector<SentFile>& sent, const std::vector<CZQString>& listedVersions,
                               const std::vector<std::string>& memberIntents);
    // The text a check-in's intent holds, with the run's mode and local copy.
    std::string RunCheckinIntent(const CZQString& name, const SentFile& sent,
                                 const CZQString& listedVersion) const;
    // The sent file as a check-in's intent and its end read it.
    SentFile NoteSentFile(const CZQString& localPath, int32_t fileType) const;
    bool EndCheckin(CMOXRequestCheckinFile& request, CZQRequestResponse& member, const CZQString& workDir,
                    const SentFile& sent);
    // The batch of a checked-in file's folder: null when the folder has no
    // metadata file, unless a version was made and the run records every
    // check-in (recordEveryCheckin), which makes it with the folder's header.
    CMOXHiddenFileBatch* CheckinMetadata(const CZQString& workDir, bool versionMade);
    // A check-in that made no new version: the file's line, when it has one,
    // records what was sent, with its version and ids and no merged-against
    // text (recordEveryCheckin); false when it could not be queued.
    bool RecordUnversionedCheckin(const CZQString& workDir, const CZQString& localPath, const SentFile& sent);
    // The header of each check-in folder the walk opened (by folder): the
    // repository, the mainline's unique id and the branch-repository id.
    struct FolderHeader {
        CZQString repository;
        CZQString mainlineId;
        uint32_t branchRepoId = 0xFFFFFFFFu;
    };
    std::map<std::string, FolderHeader> m_checkinHeaders;
    // Adds a checked-in file to every external issue attachment of the run.
    void JoinExternalAttachments(const CMOXRequestCheckinFile& request, const CZQString& version);
    void EndCheckinLocalFile(const CZQString& localPath, bool link) const;
    bool SendUndoBundle();
    // Exchanges a bundle; false (reported, the run stops) without a bundle
    // reply. refused, when given, tells whether the server answered and
    // refused the bundle as a whole (so that none of it was carried out),
    // rather than the exchange being lost or cancelled.
    bool ExchangeBundle(CMOXRequestBundledRequests& bundle, std::unique_ptr<CZQRequestResponse>& reply,
                        CMOXRequestBundledRequestsResp*& answer, bool* refused = nullptr);
    // Reports the repository of the next results when it is another.
    void AnnounceRepository(const CZQString& repository);
    // The undo walk over the files the options' nextFile names.
    bool UndoNamedFiles();
    // Writes a left local file's metadata line again as it stands.
    void RewriteLine(const CZQString& folder, const CZQString& name);
    // The check-out events of the members of a bundle after n that the
    // server accepted (a cancelled bundle's rest, for cancelledBundle).
    void CollectCheckedOut(CMOXRequestBundledRequests& bundle, CMOXRequestBundledRequestsResp& answer, uint32_t n,
                           std::vector<bool>& answered, const std::vector<Pending>& pending,
                           std::vector<CMOXTransferEvent>& out);
    std::vector<CMOXUndoFile> m_undoFiles;  // per undo member of a named run
    bool m_questionCancelled = false;  // a check-out's replace question was cancelled
    // A bundle member's refusal: a kServerError with outcome kSkipped.
    void MemberRefused(uint8_t status, const CZQString& text, const CZQString& path, const CZQString& branch);
    uint8_t m_lastRefusal = 0;
    // Per folder (FinishKilledCheckins' last look there): the names whose
    // killed check-in the server may still carry out (the file is still
    // checked out here at the version that check-in listed).
    std::map<std::string, std::set<std::string>> m_killedWaiting;
    // What FinishKilledCheckins' last call finished as checked in: the local
    // path and the version the server holds its bytes as.
    std::map<std::string, CZQString> m_killedDone;
    // Per folder without a metadata file: the branch and repository its
    // killed runs' work was finished for.
    std::map<std::string, std::pair<CZQString, CZQString>> m_killedPlaces;
    // This run's check-in or undo of a file whose killed check-in waited
    // ends that one: it is taken out of the folder's journal once the
    // bundle's lines are written (WithdrawSuperseded).
    void Supersede(const CZQString& folder, const CZQString& name);
    void WithdrawSuperseded();
    std::map<std::string, std::set<std::string>> m_superseded;
    CMOXCheckinOptions m_checkin;
    CMOXUncheckoutOptions m_uncheckout;
    std::vector<CZQString> m_memberDirs;      // per bundle member: its working directory
    std::vector<CZQString> m_memberVersions;  // per undo member: the listed version
    std::vector<SentFile> m_memberSent;  // per bundle member
    bool m_undoRun = false;
    // A check-in bundle the server did not take whole (its members' work done
    // as far as it went): a walk whose items share bundles ends there.
    bool m_checkinBundleFailed = false;
    bool m_attachedToIssues = false;
    // Per item of the last walk: whether its listing came back.
    std::vector<bool> m_itemsListed;
    bool m_listingGot = false;

    void Notify(const CMOXTransferEvent& event) const;
    // A local failure; path, when given, names the local file it concerns.
    void Error(const std::string& text, const CZQString& path = CZQString()) const;
    // members: of a bundle member's refusal, how many requests its bundle held;
    // file: of a check-out member's, the refused file's local path.
    void ServerError(uint8_t status, const CZQString& text, const CZQString& path, const CZQString& branch,
                     uint32_t members = 0, const CZQString& file = CZQString()) const;
    void FileLine(CMOXTransferEvent::Outcome outcome, const CZQString& path, const CZQString& version,
                  const CZQString& text = CZQString(), bool unlisted = false) const;
    // The one kFile report, filled afresh for each file (a no-op get reports
    // every file): its texts borrow the caller's for the call, and every
    // receiver copies what it keeps. Between calls they still point at the
    // last caller's texts and are never read; the next call lends its own.
    mutable CMOXTransferEvent m_fileEvent;

    CMOXTransferChannel& m_channel;
    CMOXTransferContext m_context;
    CMOXGetOptions m_options;
    CMOXCheckoutOptions m_checkout;

    // ---- one run ----
    CMOXLocalFiles m_local;
    CZQString m_workingBranch;
    CZQString m_lastAnnounced;
    bool m_wholeRepository = false;
    bool m_newTarget = false;
    CZQString m_targetRoot;  // the working folder that placed files must stay inside
    std::unique_ptr<CMOXRequestBundledRequests> m_bundle;
    std::vector<Pending> m_pending;
    int64_t m_bundleBytes = 0;
    CZQString m_bundleMetadataDir;
    std::unique_ptr<CMOXHiddenFileBatch> m_metadata;
    std::map<std::string, std::unique_ptr<CMOXHiddenFileBatch>> m_newMetadata;  // folder -> its file to make
    // folder -> its device and inode when it was made, and the working
    // folder it lies inside (for m_newMetadata).
    struct MadeFolder {
        dev_t dev = 0;
        ino_t ino = 0;
        CZQString root;
    };
    std::map<std::string, MadeFolder> m_newMetadataFolders;
    // The current batch when its folder could not be opened as a folder:
    // it is never written by its path (which would follow a link put there).
    const CMOXHiddenFileBatch* m_unreachable = nullptr;
    // The folder QueueGet last took the identity of (open as that
    // descriptor of the walk's), and that identity.
    CZQString m_queuedFolder;
    int m_queuedFolderFd = -1;
    dev_t m_queuedFolderDev = 0;
    ino_t m_queuedFolderIno = 0;
    // Folders with files queued, as the walk opened them: their batches
    // reach them through these descriptors (kept open by the first).
    std::unordered_map<std::string, std::pair<std::shared_ptr<void>, int>> m_placeFolders;
    CZQString m_lastKeptFolder;  // the folder last kept there (or found kept)
    int m_newFileMode = 0644;
    // Folders cleared of a killed run's temporary files, while the walk is
    // in them (clearing one again when the walk comes back finds nothing
    // but this run's own).
    CMOXFolderTrail m_tempChecked;
    // The folder the walk is in where a killed run left its journal, and
    // the names listed there so far: its temporaries go when the walk
    // leaves it (LeaveKilledRunsFolder, with the folder's descriptor),
    // never one of a listed name.
    // A folder's metadata file was another repository's (branch and owner)
    // and is now the walk's (repository), switched as the front end agreed:
    // the files it recorded are the owner's working files, never deleted as
    // files this repository no longer has; each is said to stay, and its
    // line goes.
    void LeaveAnotherRepositorysFiles(const CZQString& folder, int folderFd, const CZQString& branch,
                                      const CZQString& owner, const CZQString& repository);
    // Where nobody is asked, the folder stays the owner's as it is (its
    // metadata file, its files): nothing of repository is placed there, and
    // the refusal names both.
    void RefuseAnotherRepositorysFolder(const CZQString& folder, const CZQString& owner,
                                        const CZQString& repository);
    // "  PATH left in place: it belongs to OWNER, ..." under the heading of
    // repository.
    void SayLeftInPlace(const CZQString& path, const CZQString& owner, const CZQString& repository);
    CZQString m_killedRunsIn;
    // The names listed in that folder, as far as their hashes tell: a
    // temporary whose name shares one with a listed name stays.
    CMOXCompactSeenSet m_listedThere;
    void LeaveKilledRunsFolder(int folderFd);
    // Folders below m_insideRoot found inside it without a symbolic link in
    // this run, while the walk is in them: a folder whose parent is here has
    // only its own name looked at.
    std::string m_insideRoot;
    CMOXFolderTrail m_insideFolders;
    // The look ahead of the walk running now (GetItem), told of every change
    // the run makes to local files while it runs.
    CMOXLookAhead* m_lookAhead = nullptr;
    // Anything may have changed; or the entries of folder alone.
    void LocalChanged();
    void LocalChanged(const CZQString& folder);
    // The journal lines of this run's temporaries are dropped once, at its end.
    ZQTempJournal::Hold m_journalHold;
    // While a get runs (m_parking is set), a finished folder's last rewrite
    // runs behind, on a thread of its own (Metadata), and the journal it
    // empties waits for the next folder that needs one. Let go before the
    // Hold.
    std::unique_ptr<ZQTempJournal::Parking> m_parking;
    CMOXMetadataWriteBehind m_behind;
    bool m_cannotWrite = false;  // a folder or metadata file refused a write
    bool m_refusalEnded = false;  // a refused member ended the run (stopBundleAtRefusal)
    bool m_refusedAnothersFolder = false;  // SwitchFolder refused another repository's folder (said)
    // A file of the journal's name that is not one refused the metadata
    // rewrite of the folder being placed (that folder alone is left).
    bool m_journalInTheWay = false;
    bool m_exchangeFailed = false;  // a bundle got no usable reply
    bool m_failureUntold = false;   // and that failure came without its text
    bool m_cancelled = false;
    bool m_walkStopped = false;  // a check-in's walk was stopped (CMOXCheckinOptions::stopped)
    bool m_itemNotFound = false;
    CMOXAddOptions m_addOptions;
    bool m_singleAdd = false;  // the run's one request goes without a bundle
    bool m_addAnswersBundled = false;  // the answers being handled came in a bundle
    // The copies a batch placed before its answers: by answer, the outcome.
    struct PlacedFirst {
        uint8_t status = 0;
        uint32_t crc = 0;
        CZQString errorText;
    };
    std::map<const CZQRequestResponse*, PlacedFirst> m_placedFirst;
    // The CRC-32 of each added file of the batch in flight, taken as its
    // contents were sent.
    std::map<const CZQRequest*, uint32_t> m_addSentCRC;
    bool m_addStopped = false;  // a refusal was answered Cancel: the bundle's later answers are passed over
    int32_t m_addDirectoryAnswer = 0;  // the run's answer to the missing-folder question
    int32_t m_addUnreadableAnswer = 0;  // the run's answer to the unreadable-folder question
    std::vector<CZQString> m_addPaths;  // the local path of each queued add
    // Retries (overwrites of removed files) of the batch being answered,
    // with their local paths and sizes: the next bundle starts with them.
    std::vector<std::unique_ptr<CZQRequest>> m_retries;
    std::vector<CZQString> m_retryPaths;
    int64_t m_retryBytes = 0;
    int64_t m_bytesPlaced = 0;
    uint64_t m_filesPlaced = 0;
    // How far through the listings: their files' listed sizes and count, and
    // of those the ones placed or passed over (current, skipped, refused).
    int64_t m_listedBytes = 0;
    uint64_t m_listedFiles = 0;
    int64_t m_doneBytes = 0;
    uint64_t m_doneFiles = 0;
    uint32_t m_passedUnreported = 0;  // files passed over since the last kProgress
    // placed: the local path of the file whose placing this reports, if any.
    void NotifyProgress(const CZQString& placed = CZQString());

    // ---- GetListed: what became of each row ----
    enum class RowState : uint8_t { kUnreached, kQueued, kDone, kFailed };
    mutable std::vector<RowState> m_rowStates;  // per row; empty in other runs
    mutable std::vector<CMOXListedOutcome> m_rowOutcomes;
    // The rows by their local paths, so that a report naming a file is the
    // row's; and the row being walked (index + 1; 0: none), whose reports
    // that name no file are its own.
    std::unordered_map<std::string, uint32_t> m_rowOfPath;
    mutable uint32_t m_walkRow = 0;
    bool m_releasingHeld = false;  // the reports going out are held ones
    // The first failure that was no row's (a folder refused, an exchange
    // lost): the rows left undone by it take its status and text.
    mutable CMOXListedOutcome m_runFailure;
    mutable bool m_runFailed = false;
    // The user declined to switch a folder to the rows' branch or
    // repository: in a run over listed rows only that folder's rows end.
    bool m_switchDeclined = false;
    // A row's end: done (unless it failed already), or failed (the first
    // failure stays).
    void RowDone(uint32_t row);
    void RowFailed(uint32_t row, uint8_t status, const CZQString& text) const;
    // Attributes an error report to its row, or to the run.
    void NoteRowFailure(const CMOXTransferEvent& event) const;
};
