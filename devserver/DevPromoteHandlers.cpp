// Promote and rebase of branches and of single files or repositories (1568,
// 1569, 1588, 1589) and duplicated changes (1774, 1775), with the branch
// content they move: a branch sees its parent's files except those it holds
// versions of its own; promoting writes the branch's changed files as new
// versions of the destination (an ancestor), with the label the promote
// names, and leaves a shared file whose share the branch broke to the user;
// rebasing brings the parent's newer versions into the branch's unchanged
// files.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "records/CMOXChangeObject.h"
#include "records/CMOXFileListObj.h"
#include "devserver/DevBranchLifecycleHandlers.h"
#include "devserver/DevChangelists.h"
#include "devserver/DevLabels.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevTracker.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestDuplicateChanges.h"
#include "protocol/CMOXRequestPromoteBranch.h"
#include "protocol/CMOXRequestZQItemQueries.h"
#include "records/CMOXBranch.h"
#include "records/MOXCmdStatus.h"

namespace {

// Action and reason codes of the result rows.
constexpr int32_t kActionPromote = 0, kActionRebase = 1, kActionNone = 2, kActionUser = 3,
                  kActionCannotPromote = 4, kActionCannotRebase = 5, kActionUserOnFile = 6, kActionDuplicate = 7,
                  kActionCannotDuplicate = 8;
constexpr int32_t kReasonModified = 0, kReasonMergeRequired = 4, kReasonAutoMergeConflict = 8, kReasonNew = 12,
                  kReasonCheckedOut = 17, kReasonRemovedConflict = 24, kReasonError = 28, kReasonShareBroken = 29,
                  kReasonNameConflict = 30, kReasonIdentical = 34;
// Bounds the walk up the parent chain, so it ends even if the chain never reaches the wanted
// branch.
constexpr int kMaxDepth = DevRepository::kMaxBranchDepth;
// The source kinds of a duplicate changes list: a committed changelist and a
// label by record id, a tracker item by number.
constexpr int16_t kSourceChangelist = 0;
constexpr int16_t kSourceIssue = 1;
constexpr int16_t kSourceLabel = 2;

using F = std::string (*)(const std::string&);
const F Fold = DevRepository::Fold;

std::string NextOf(const std::string& v) { return DevRepository::NextVersionAfter(v); }

// Whether key (a folded full path) lies in the folded path p: the file
// itself, or below the repository p (only directly in it unless recursive).
bool InScope(const std::string& key, const std::string& p, bool recursive) {
    if (key == p) return true;
    // The length test demands a slash and at least one character after p, and keeps key[p.size()]
    // in range. With p "main/src", "main/src/a.txt" is inside, "main/srcs/a.txt" fails the slash
    // test, and "main/src/lib/a.txt" has a second slash and counts only when recursive.
    if (key.size() <= p.size() + 1 || key.compare(0, p.size(), p) != 0 || key[p.size()] != '/') return false;
    return recursive || key.find('/', p.size() + 1) == std::string::npos;
}

}  // namespace

// ---------------------------------------------------------------- repository

namespace {

// Checks a branch against the mainline of the paths: 0, 1 or 45.
template <typename Repo>
uint8_t CheckPaths(const Repo& repo, const std::string& branchMainline, const std::vector<std::string>& paths,
                   std::string& text) {
    // branchMainline must already be folded, since only the path's mainline is folded here. The
    // returns use the comma operator: the text is assigned first, then the number after the comma
    // becomes the status. Both callers run this before touching any file, so one bad path stops
    // the whole move.
    for (const std::string& p : paths) {
        const std::string mainline = repo.MainlineOf(p);
        if (mainline.empty()) return text = "Repository not found: " + p, 1;
        if (Fold(mainline) != branchMainline) return text = "The branch is not a branch of " + mainline + ".", 45;
    }
    return 0;
}

}  // namespace

// Walks the files the branch holds itself and gives one row for each changed file in scope. A
// non-zero status with text refuses the whole request; trouble with a single file is told in its
// row while the status stays 0. The lock is held from the first check to the last write, so the
// destination cannot change between the comparison and the new version.
uint8_t DevRepository::PromoteBranchFiles(const BranchMoveAsk& ask, std::vector<BranchMoveRow>& rows,
                                          std::string& destination, std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string child = Fold(ask.branch);
    if (m_mainlines.count(child)) return text = "A mainline has no parent branch to promote to.", 45;
    auto known = m_branches.find(child);
    if (child.empty() || known == m_branches.end()) return text = "Branch not found: " + ask.branch, 45;
    if (uint8_t status = CheckPaths(*this, known->second, ask.paths, text)) return status;
    // The destination: the parent, or the named ancestor.
    std::string dest = BranchParentOfLocked(ask.branch);
    if (!ask.destination.empty()) {
        // The walk starts at the parent, so a branch can't name itself as destination. With main
        // above dev above feature, promoting feature to main starts at dev, steps once to main and
        // stops there. Running out of parents or of depth without a match is refused.
        std::string up = dest;
        for (int depth = 0; depth < kMaxDepth && !up.empty() && Fold(up) != Fold(ask.destination); ++depth)
            up = BranchParentOfLocked(up);
        if (up.empty() || Fold(up) != Fold(ask.destination))
            return text = ask.destination + " is not an ancestor of " + ask.branch + ".", 45;
        // Takes the spelling the parent chain gives, not the one in the request.
        dest = up;
    }
    // Set before the early return below, so a branch with no files of its own still reports where
    // it would promote to.
    destination = dest;
    auto lines = m_branchLines.find(child);
    if (lines == m_branchLines.end()) return 0;
    MoveRecord record;
    record.source = ask.branch;
    record.destination = dest;
    const bool destIsMainline = m_mainlines.count(Fold(dest)) != 0;
    for (auto& entry : lines->second) {
        BranchLine& line = entry.second;
        bool wanted = false;
        // The paths are joined with "or" for each file, so a file covered by two overlapping paths
        // still gets one row and one new version.
        for (const std::string& p : ask.paths) wanted = wanted || InScope(entry.first, Fold(p), ask.recursive);
        // A removal in the branch stays there: this server promotes no removals.
        if (!wanted || !line.changed || line.versions.empty() || line.removed) continue;
        const DevFileVersion current = line.versions.back();
        BranchMoveRow row;
        row.fullPath = line.fullPath;
        row.type = line.type;
        row.archiveId = line.archiveId;
        row.sourceVersion = current.version;
        DevFileVersion there;
        uint32_t thereArchive = 0;
        // What the destination sees for this path, which may come from a branch further up. The
        // archive id of that view, not the line's own, is what the share count below needs.
        const bool exists = BranchViewLocked(dest, line.fullPath, there, nullptr, &thereArchive);
        std::string key;
        // The count test comes before operator[], which would otherwise insert an empty checkout
        // entry for each file looked at.
        const bool heldThere = exists && CheckoutKey(dest, line.fullPath, key) && m_checkouts.count(key) &&
                               !m_checkouts[key].empty();
        bool write = false;
        // The first case that fits wins, so the order matters. A file checked out in the
        // destination is refused before its contents are looked at, and a broken share goes to the
        // user even where a plain promote would fit.
        if (heldThere) {
            row.action = kActionCannotPromote;
            row.reason = kReasonCheckedOut;
        } else if (exists && !ask.ignoreBrokenShare && ShareCount(thereArchive) > 1) {
            // The destination's file is shared, and the branch's own version
            // broke that share: the user breaks it in the destination too, or
            // promotes over every file of the share.
            row.action = kActionUserOnFile;
            row.reason = kReasonShareBroken;
        } else if (!exists && destIsMainline && IsRemovedLocked(line.fullPath)) {
            // A removed file is not brought back by a promote.
            row.action = kActionCannotPromote;
            row.reason = kReasonRemovedConflict;
        } else if (!exists) {
            row.action = kActionPromote;
            row.reason = kReasonNew;
            write = true;
        } else if (there.recordId == line.baseRecord) {
            // baseRecord is the record id of the version the branch's copy was last level with. If
            // the destination still shows that record, nothing has happened there since and the
            // branch's version can follow it. With base 40, a destination at record 40 is written;
            // one at 52 goes on to the comparison of contents.
            row.action = kActionPromote;
            row.reason = kReasonModified;
            write = true;
        } else if (SameBytes(there, current)) {
            row.action = kActionNone;
            row.reason = kReasonIdentical;
            if (!ask.preview) {
                // Both sides reached the same contents separately, so no version is written.
                // Moving the base and clearing the flag makes the two level again, and the next
                // promote passes the file over.
                line.baseRecord = there.recordId;
                line.changed = false;
            }
        } else {
            row.action = kActionUser;
            // Contents are not merged here: the auto-merge flag only selects which reason the row
            // carries, and the file stays unchanged on both sides.
            row.reason = ask.autoMerge ? kReasonAutoMergeConflict : kReasonMergeRequired;
        }
        // Previews and refused files report the version the destination has now, or an empty one
        // when it has none. A successful write below replaces it.
        row.resultVersion = exists ? there.version : std::string();
        if (write && !ask.preview) {
            DevFileVersion made;
            // A failed write changes only this row. The line keeps its base and its changed flag,
            // so the file is still offered by the next promote, and the loop goes on with the
            // other files.
            if (!WriteBranchVersion(dest, line.fullPath, current, line.type, line.archiveId, ask, made)) {
                row.action = kActionCannotPromote;
                row.reason = kReasonError;
            } else {
                row.resultVersion = made.version;
                // The base becomes the record just written, not the branch's own. A file that was
                // new in the branch thereby gets a non-zero base, so a later rebase no longer
                // treats it as a name conflict.
                line.baseRecord = made.recordId;
                line.changed = false;
                MovedFile moved;
                moved.fullPath = line.fullPath;
                moved.type = line.type;
                moved.archiveId = line.archiveId;
                // When the destination had no such file, before is a blank version and this flag
                // is what tells so.
                moved.existedBefore = exists;
                moved.before = there;
                moved.after = made;
                record.files.push_back(moved);
            }
        }
        rows.push_back(row);
    }
    // Kept only when something was written, so a preview or a promote without effect leaves the
    // earlier record in place. There is one record for each pair of branch and destination, and a
    // later promote between the two replaces it.
    if (!record.files.empty()) m_lastPromotes[child][Fold(dest)] = record;
    return 0;
}

// Looks only at files the branch holds versions of; the others already show the parent's version
// through the branch's view and need no step. The status works as for a promote: non-zero refuses
// everything, while conflicts of single files are told in rows.
uint8_t DevRepository::RebaseBranchFiles(const BranchMoveAsk& ask, std::vector<BranchMoveRow>& rows,
                                         std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string child = Fold(ask.branch);
    if (m_mainlines.count(child)) return text = "A mainline has no parent branch to rebase from.", 45;
    auto known = m_branches.find(child);
    if (child.empty() || known == m_branches.end()) return text = "Branch not found: " + ask.branch, 45;
    if (uint8_t status = CheckPaths(*this, known->second, ask.paths, text)) return status;
    const std::string parent = BranchParentOfLocked(ask.branch);
    auto lines = m_branchLines.find(child);
    if (lines == m_branchLines.end()) return 0;
    MoveRecord record;
    record.source = parent;
    record.destination = ask.branch;
    for (auto& entry : lines->second) {
        BranchLine& line = entry.second;
        bool wanted = false;
        for (const std::string& p : ask.paths) wanted = wanted || InScope(entry.first, Fold(p), ask.recursive);
        DevFileVersion above;
        // A file the branch removed takes no rebase.
        if (!wanted || line.versions.empty() || line.removed || !BranchViewLocked(parent, line.fullPath, above))
            continue;
        // The parent still shows the version this file is based on, so there is nothing to bring
        // in. Such files get no row at all, unlike identical ones further down.
        if (above.recordId == line.baseRecord) continue;
        // A copy, so it still describes the version before the append below, for the number, the
        // move record and the row.
        const DevFileVersion current = line.versions.back();
        BranchMoveRow row;
        row.fullPath = line.fullPath;
        row.type = line.type;
        row.archiveId = line.archiveId;
        row.sourceVersion = above.version;
        row.resultVersion = current.version;
        // Must come before the test of the changed flag: without a base there is no common version
        // from which to judge either side.
        if (line.baseRecord == 0) {
            // Added in the branch while the parent got a file of that name.
            row.action = kActionCannotRebase;
            row.reason = kReasonNameConflict;
        } else if (!line.changed) {
            row.action = kActionRebase;
            row.reason = kReasonModified;
            if (!ask.preview) {
                // The new version takes the parent's contents but the branch's own numbering. If
                // the branch is at 3 and the parent at 7, the contents of 7 are stored under the
                // number that follows 3, with a new record id, the current time and the asking
                // user.
                DevFileVersion made = above;
                made.version = NextOf(current.version);
                made.recordId = m_nextId++;
                made.checkin = static_cast<int64_t>(std::time(nullptr));
                made.user = ask.user;
                made.comment = ask.comment;
                MovedFile moved;
                moved.fullPath = line.fullPath;
                moved.type = line.type;
                moved.archiveId = line.archiveId;
                moved.existedBefore = true;
                moved.before = current;
                moved.after = made;
                // The base and the flag are saved before the line is altered below; afterwards the
                // old base would be lost.
                moved.baseBefore = line.baseRecord;
                moved.changedBefore = line.changed;
                record.files.push_back(moved);
                line.versions.push_back(made);
                // The base is the parent's record, not the id just given to the copy. The test at
                // the top of the loop compares with the parent's record, so the next rebase skips
                // this file until the parent moves again.
                line.baseRecord = above.recordId;
                row.resultVersion = made.version;
            }
        } else if (SameBytes(above, current)) {
            row.action = kActionNone;
            row.reason = kReasonIdentical;
            if (!ask.preview) {
                line.baseRecord = above.recordId;
                // The branch's change is already in the parent, so the file counts as unchanged: a
                // promote skips it, and the next rebase may replace it without asking.
                line.changed = false;
            }
        } else {
            row.action = kActionUser;
            row.reason = ask.autoMerge ? kReasonAutoMergeConflict : kReasonMergeRequired;
        }
        rows.push_back(row);
    }
    // Keyed by the branch alone, because a rebase has only one possible source, the parent. As
    // with promotes, only a run that wrote something replaces the record.
    if (!record.files.empty()) m_lastRebases[child] = record;
    return 0;
}

// Copies the whole contents of the end version into the destination, not a difference between two
// versions. Version 0 asks for what the source branch sees now, and fromVersion 0 means that no
// starting point is given. A non-zero status is kept for unknown repositories and branches;
// whatever concerns the file itself is told in the row.
uint8_t DevRepository::DuplicateFileChange(const BranchMoveAsk& ask, const std::string& fullPath,
                                           uint32_t fromVersion, uint32_t version, BranchMoveRow& row,
                                           std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string mainline = Fold(MainlineOf(fullPath));
    if (mainline.empty()) return text = "Repository not found: " + fullPath, 1;
    // Source and destination pass the same test: the name is the mainline itself, or a branch
    // recorded under this mainline. A branch of another mainline is reported as not found.
    for (const std::string* b : {&ask.branch, &ask.destination}) {
        const std::string f = Fold(*b);
        auto it = m_branches.find(f);
        if (f != mainline && (it == m_branches.end() || it->second != mainline))
            return text = "Branch not found: " + *b, 45;
    }
    row = BranchMoveRow();
    row.fullPath = fullPath;
    DevFileVersion source, start;
    bool found = false, started = false;
    if (version == 0) {
        found = BranchViewLocked(ask.branch, fullPath, source, &row.type, &row.archiveId);
    } else if (const DevFile* file = FindFile(fullPath)) {
        for (const DevFileVersion& v : file->versions) {
            // Versions are matched by their decimal text, so 7 finds "7". The start is looked for
            // only when one was given, and started stays false if it isn't found.
            if (v.version == std::to_string(version)) source = v, found = true;
            if (fromVersion != 0 && v.version == std::to_string(fromVersion)) start = v, started = true;
        }
        row.type = file->type;
        row.archiveId = file->archiveId;
    }
    if (!found) {
        // Answered with status 0, so the handler's loop carries on with the remaining changes and
        // the caller sees the refusal in this row.
        row.action = kActionCannotDuplicate;
        row.reason = kReasonError;
        return 0;
    }
    row.sourceVersion = source.version;
    DevFileVersion there;
    const bool exists = BranchViewLocked(ask.destination, fullPath, there);
    row.resultVersion = exists ? there.version : std::string();
    if (exists && SameBytes(there, source)) {
        row.action = kActionCannotDuplicate;
        row.reason = kReasonIdentical;
        return 0;
    }
    // Applies only when the destination is the mainline, as in a promote: a removed file doesn't
    // return through a duplicated change.
    if (!exists && m_mainlines.count(Fold(ask.destination)) && IsRemovedLocked(fullPath)) {
        row.action = kActionCannotDuplicate;
        row.reason = kReasonRemovedConflict;
        return 0;
    }
    // The destination may take the end version only if it still holds what the change started
    // from. For a change from 4 to 5, a destination with the contents of 4 gets 5, and one with
    // other contents is left to the user. Contents are compared, not version numbers, since
    // branches number their own versions. The test applies only when a start version was found.
    if (exists && started && !SameBytes(there, start)) {
        row.action = kActionUser;
        row.reason = ask.autoMerge ? kReasonAutoMergeConflict : kReasonMergeRequired;
        return 0;
    }
    row.action = kActionDuplicate;
    row.reason = exists ? kReasonModified : kReasonNew;
    // Everything above only reads, so a preview gives the same decision as a real run. Its row
    // still shows the destination's present version, or an empty one for a new file.
    if (ask.preview) return 0;
    DevFileVersion made;
    if (!WriteBranchVersion(ask.destination, fullPath, source, row.type, row.archiveId, ask, made)) {
        // Replaces the action and reason set just above, which were chosen before the outcome of
        // the write was known.
        row.action = kActionCannotDuplicate;
        row.reason = kReasonError;
        return 0;
    }
    row.resultVersion = made.version;
    return 0;
}

// ---------------------------------------------------------------- handlers

namespace {

// Text copies by length, so it keeps zero bytes inside a string; Str goes through c_str() and
// stops at the first one.
std::string Text(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Str(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

// A file row of a result list.
CMOXFileListObj* RowOf(const std::string& fullPath, const std::string& version, int32_t type, uint32_t archiveId) {
    auto* row = new CMOXFileListObj();
    // Splits at the last slash: "main/src/a.txt" becomes the repository "main/src" and the name
    // "a.txt". A path without a slash is all name, with an empty repository.
    const size_t slash = fullPath.rfind('/');
    row->m_repositoryPath = Str(slash == std::string::npos ? std::string() : fullPath.substr(0, slash));
    row->m_name = Str(slash == std::string::npos ? fullPath : fullPath.substr(slash + 1));
    row->m_version = Str(version);
    row->m_fileType = static_cast<int16_t>(type);
    row->m_archiveID = archiveId;
    return row;
}

// InScope expects the slash right after the path it is given, so "main/src/" would match none of
// its files. Repeated slashes at the end go too, but a lone "/" is kept.
std::string Trimmed(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

void Answer(DevConnection& c, CZQRequest& request, CMOXPromoteRebaseResp& response, uint8_t status,
            const std::string& text, const std::vector<DevRepository::BranchMoveRow>& rows,
            const std::string& destination) {
    // On an error the rows are dropped and only the status and text are sent. The cast to void
    // lets the reply and the return share one statement in a function that returns nothing.
    if (status != kCmdStatusOK) return (void)c.ReplyError(request, status, text);
    for (const auto& r : rows)
        response.AddResult(RowOf(r.fullPath, r.sourceVersion, r.type, r.archiveId),
                           RowOf(r.fullPath, r.resultVersion, r.type, r.archiveId), r.action, r.reason);
    response.m_destinationBranch = Str(destination);
    c.Reply(request, response);
}

// The values every promote and rebase request carries.
template <class Request>
DevRepository::BranchMoveAsk MoveOf(DevConnection& c, const Request& ask) {
    // Fills only what all requests share. The branch, the destination, the paths and the recursive
    // flag keep their defaults until the caller sets them.
    DevRepository::BranchMoveAsk move;
    move.preview = ask.m_preview;
    move.autoMerge = ask.m_serverAutoMerge;
    move.user = c.m_user;
    move.comment = Text(ask.m_comment);
    return move;
}

// The items of a file request as paths, with its branch and recursive flag.
template <class Request>
DevRepository::BranchMoveAsk FileMoveOf(DevConnection& c, const Request& ask) {
    DevRepository::BranchMoveAsk move = MoveOf(c, ask);
    move.branch = Text(ask.m_branch);
    // The string list counts from 1, hence the inclusive upper bound.
    for (uint32_t i = 1; i <= ask.m_items.GetCount(); ++i)
        move.paths.push_back(Trimmed(Text(*ask.m_items.GetStringAt(i))));
    move.recursive = ask.m_recursive;
    return move;
}

// A promote names the label for its new versions by record id (one the
// mainline does not hold refuses the promote before anything moves) or by
// name (made when the mainline has none, as a check-in does). The label goes
// on each version the promote wrote into the destination.
template <class Response, class Request>
void Promote(DevConnection& c, CZQRequest& request, const Request& ask, DevRepository::BranchMoveAsk& move) {
    move.ignoreBrokenShare = ask.m_ignoreBrokenShare;
    // Needs at least one path, which both callers make sure of. The first path can stand for all
    // of them because the repository refuses a request whose paths are not all in the branch's
    // mainline before it writes anything.
    const std::string mainline = DevRepository::Instance().MainlineOf(move.paths.front());
    // With an empty mainline the label check is skipped, so the repository's own checks choose the
    // error instead of a misleading one about the label.
    if (!mainline.empty() && !DevLabelIdKnown(mainline, ask.m_labelToApplyId))
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "The label to apply was not found.");
    std::vector<DevRepository::BranchMoveRow> rows;
    std::string destination, text;
    const uint8_t status = DevRepository::Instance().PromoteBranchFiles(move, rows, destination, text);
    // Labelling waits for the promote because only then are the new version numbers known. A
    // preview also has rows with the promote action, but they carry the destination's old
    // versions, so it must not label.
    if (status == kCmdStatusOK && !move.preview) {
        std::vector<DevLabelled> written;
        for (const auto& r : rows) {
            // Files left to the user, refused or already identical got no new version. A failed
            // write has had its action changed as well, so it's passed over here too.
            if (r.action != kActionPromote) continue;
            const size_t slash = r.fullPath.rfind('/');
            written.push_back(DevLabelled{destination, r.fullPath.substr(0, slash), r.fullPath.substr(slash + 1),
                                          r.resultVersion});
        }
        DevLabelMovedVersions(mainline, ask.m_labelToApplyId, Text(ask.m_labelToApply), written, move.user,
                              move.comment);
    }
    Response response;
    Answer(c, request, response, status, text, rows, destination);
}

template <class Response>
void Rebase(DevConnection& c, CZQRequest& request, DevRepository::BranchMoveAsk& move) {
    std::vector<DevRepository::BranchMoveRow> rows;
    std::string text;
    const uint8_t status = DevRepository::Instance().RebaseBranchFiles(move, rows, text);
    Response response;
    // The destination name is sent empty; a rebase writes into the asking branch itself.
    Answer(c, request, response, status, text, rows, std::string());
}

void HandlePromoteBranch(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestPromoteBranch*>(&request);
    // The cast gives null when the request object is of another class, and that is answered as a
    // malformed request instead of being read.
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed promote request.");
    DevRepository::BranchMoveAsk move = MoveOf(c, *ask);
    move.branch = Text(ask->m_childBranch);
    // An empty name here means the parent branch.
    move.destination = Text(ask->m_destinationBranch);
    move.paths.push_back(Trimmed(Text(ask->m_repository)));
    Promote<CMOXRequestPromoteBranchResp>(c, request, *ask, move);
}

void HandlePromoteFile(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestPromoteFile*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed promote request.");
    DevRepository::BranchMoveAsk move = FileMoveOf(c, *ask);
    // Promote reads the first path without testing, so an empty list has to be stopped here.
    if (move.paths.empty()) return (void)c.ReplyError(request, kCmdStatusGeneralError, "Nothing to promote.");
    move.destination = Text(ask->m_destinationBranch);
    Promote<CMOXRequestPromoteFileResp>(c, request, *ask, move);
}

void HandleRebaseBranch(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRebaseBranch*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed rebase request.");
    DevRepository::BranchMoveAsk move = MoveOf(c, *ask);
    move.branch = Text(ask->m_childBranch);
    move.paths.push_back(Trimmed(Text(ask->m_repository)));
    Rebase<CMOXRequestRebaseBranchResp>(c, request, move);
}

void HandleRebaseFile(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRebaseFile*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed rebase request.");
    DevRepository::BranchMoveAsk move = FileMoveOf(c, *ask);
    // Without this, an empty list would match no file and the reply would look like a rebase that
    // found nothing to do.
    if (move.paths.empty()) return (void)c.ReplyError(request, kCmdStatusGeneralError, "Nothing to rebase.");
    Rebase<CMOXRequestRebaseFileResp>(c, request, move);
}

// The file versions a label of the mainline holds in the source branch (the
// mainline's name for the mainline), one change each up to the labelled
// version; none for a label id the mainline does not hold.
std::unique_ptr<CMOXChangeObjectList> LabelChanges(const std::string& mainline, const std::string& branch,
                                                   uint32_t labelId) {
    // Stays null until the first match, so the caller gets null both for an unknown label and for
    // one with no files in the source branch.
    std::unique_ptr<CMOXChangeObjectList> changes;
    const std::string source = Fold(branch.empty() ? mainline : branch);
    std::unique_lock<std::mutex> guard;
    // The lock on the labels is handed over through guard and lasts until the function returns,
    // which covers the walk over the files below.
    DevLabelState& labels = DevLockLabels(guard);
    const bool held = std::any_of(labels.labels.begin(), labels.labels.end(), [&](const DevLabel& l) {
        return l.id == labelId && Fold(l.mainline) == Fold(mainline);
    });
    if (!held) return changes;
    // operator[] would add an entry for an id it doesn't know; the check above lets only ids of
    // existing labels get this far.
    for (const auto& entry : labels.files[labelId]) {
        const DevLabelled& file = entry.second;
        if (Fold(file.branch) != source) continue;
        if (!changes) changes.reset(new CMOXChangeObjectList());
        // Text that doesn't begin with a number gives 0, which the duplicate run and the change
        // tracking both take as the latest version.
        const uint32_t version = static_cast<uint32_t>(std::strtoul(file.version.c_str(), nullptr, 10));
        changes->AddChangeObject(new CMOXChangeObject(Str(mainline), Str(branch), CMOXChangeObject::kNoID,
                                                      Str(file.repository + "/" + file.name), 0, version,
                                                      kMOXFileTypeUnknown, nullptr));
    }
    return changes;
}

// The file versions linked to a tracker item through the connection in the
// source branch (the mainline's name for the mainline), one change each up
// to the linked version. A linked path below the mainline ("/src/a.txt")
// is named from the mainline down, as the duplicate run reads it.
std::unique_ptr<CMOXChangeObjectList> IssueChanges(const std::string& mainline, const std::string& branch,
                                                   const std::string& connection, uint32_t itemNumber) {
    std::unique_ptr<CMOXChangeObjectList> changes;
    // The separator belongs to the prefix, so "dev" doesn't match a link stored under "dev2::".
    // From "Dev::main/src/a.txt" the source "dev::" leaves "main/src/a.txt".
    const std::string source = Fold(branch.empty() ? mainline : branch) + "::";
    for (const auto& linked : DevTrackerLinkedFiles(connection, itemNumber)) {
        if (Fold(linked.first).compare(0, source.size(), source) != 0) continue;
        if (!changes) changes.reset(new CMOXChangeObjectList());
        // The length of the folded prefix is used to cut the unfolded text, which relies on
        // folding keeping the length.
        std::string path = linked.first.substr(source.size());
        if (!path.empty() && path[0] == '/') path = mainline + path;
        changes->AddChangeObject(new CMOXChangeObject(Str(mainline), Str(branch), CMOXChangeObject::kNoID,
                                                      Str(path), 0,
                                                      static_cast<uint32_t>(linked.second), kMOXFileTypeUnknown,
                                                      nullptr));
    }
    return changes;
}

// Committed changelists are answered with their check-ins and adds (kind 0,
// from the version before each to its own; an unknown id refused), labels
// from the label model (kind 2, by record id) and tracker items from the
// links the tracker keeps (kind 1, by item number).
void HandleGetDuplicateChangesList(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetDuplicateChangesList*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter,
                                  "Malformed duplicate changes request.");
    const std::string mainline = DevRepository::Instance().MainlineOf(Text(ask->m_mainline));
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository,
                                  "Repository not found: " + Text(ask->m_mainline));
    CMOXRequestGetDuplicateChangesListResp response;
    // Each kind is tested on its own, and a kind that fits none of them is answered with no
    // changes and no error.
    if (ask->m_setKind == kSourceChangelist) {
        std::vector<DevChangelistChange> found;
        std::string branch;
        // The branch is filled in by the lookup, so for a changelist the source branch named in
        // the request plays no part.
        if (!DevCommittedChangelistChanges(mainline, ask->m_setId, branch, found))
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "Changelist " + std::to_string(ask->m_setId) + " not found.");
        for (const DevChangelistChange& change : found) {
            // Made with the first change, so a changelist without any leaves the reply's list
            // null, as the two other kinds do.
            if (!response.m_changes) response.m_changes.reset(new CMOXChangeObjectList());
            response.m_changes->AddChangeObject(new CMOXChangeObject(
                Str(mainline), Str(branch), CMOXChangeObject::kNoID, Str(change.fullPath), change.fromVersion,
                change.toVersion, static_cast<enumMOXFileType>(change.fileType), nullptr));
        }
    }
    if (ask->m_setKind == kSourceLabel)
        response.m_changes = LabelChanges(mainline, Text(ask->m_sourceBranch), ask->m_setId);
    if (ask->m_setKind == kSourceIssue)
        response.m_changes = IssueChanges(mainline, Text(ask->m_sourceBranch), Text(ask->m_connection), ask->m_setId);
    // Each change names its file by the file's branch file id (the id its
    // repository's listing gives it).
    for (uint32_t i = 1; response.m_changes && i <= response.m_changes->GetCount(); ++i) {
        CMOXChangeObject* change = response.m_changes->FetchChangeObjectAtNonConst(i);
        DevFile file;
        DevFileVersion version;
        // Only changes still without an id are looked up. If the version isn't found, the change
        // keeps kNoID and is sent all the same.
        if (change && change->m_branchFileID == CMOXChangeObject::kNoID &&
            DevRepository::Instance().FindVersion(Trimmed(Text(change->m_filePath)),
                                                  std::to_string(change->m_endVersion), file, version))
            change->m_branchFileID = file.archiveId;
    }
    c.Reply(request, response);
}

// Where the changes of a subject appear: the subject's changes are gathered
// as the duplicate changes list gathers them (a committed changelist, a
// label or a tracker item in the named branch), or are the change objects
// sent. A change appears in every branch of the mainline (the mainline
// first, then its branches as the branch list gives them) whose view of the
// file holds the change's contents; each such sighting is one line, the
// branch's name, a carriage return and "PATH (version V)" with the version
// that branch sees. The total is the number of changes tracked.
void HandleTrackChanges(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetTrackChangesList*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed track changes request.");
    DevRepository& model = DevRepository::Instance();
    const std::string mainline = model.MainlineOf(Text(ask->m_mainline));
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository,
                                  "Repository not found: " + Text(ask->m_mainline));
    std::string source = Text(ask->m_branch);
    std::unique_ptr<CMOXChangeObjectList> gathered;
    // Change objects sent with the request win over the selection, and then the selection kind
    // isn't looked at. The pointer only borrows, either from the request or from gathered, so
    // gathered has to live until the loop below is done.
    const CMOXChangeObjectList* changes = ask->m_changes.Get();
    if (!changes) {
        if (ask->m_selectionKind == CMOXRequestGetTrackChangesList::kChangelist) {
            std::vector<DevChangelistChange> found;
            std::string branch;
            if (!DevCommittedChangelistChanges(mainline, ask->m_selection, branch, found))
                return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                          "Changelist " + std::to_string(ask->m_selection) + " not found.");
            gathered.reset(new CMOXChangeObjectList());
            for (const DevChangelistChange& change : found)
                gathered->AddChangeObject(new CMOXChangeObject(Str(mainline), Str(branch), CMOXChangeObject::kNoID,
                                                               Str(change.fullPath), change.fromVersion,
                                                               change.toVersion,
                                                               static_cast<enumMOXFileType>(change.fileType),
                                                               nullptr));
            // The changelist knows its own branch, and that replaces the one in the request; the
            // contents are looked up there further down.
            source = branch.empty() ? mainline : branch;
        } else if (ask->m_selectionKind == CMOXRequestGetTrackChangesList::kLabel) {
            // Asked beforehand because LabelChanges gives null for an unknown label as well as for
            // an empty one, and only the unknown one is an error.
            if (!DevLabelIdKnown(mainline, ask->m_selection))
                return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                          "Label " + std::to_string(ask->m_selection) + " not found.");
            gathered = LabelChanges(mainline, source, ask->m_selection);
        } else if (ask->m_selectionKind == CMOXRequestGetTrackChangesList::kItem) {
            // An item without links gives null, which is answered with a total of 0 and no lines.
            gathered = IssueChanges(mainline, source, Text(ask->m_itemText), ask->m_selection);
        } else {
            return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Unknown track changes subject.");
        }
        changes = gathered.get();
    }
    CMOXBranchList branches;
    DevAppendCreatedBranches(mainline, c.m_user, false, false, branches, &c);
    std::vector<std::string> names{mainline};
    for (uint32_t i = 1; i <= branches.GetCount(); ++i)
        if (const CMOXBranch* branch = branches.FetchMOXBranchAt(i)) names.push_back(Text(branch->m_name));
    CMOXRequestGetTrackChangesListResp response;
    auto* lines = response.m_lines.Adopt(new CZQStringList());
    const std::string from = source.empty() ? mainline : source;
    for (uint32_t i = 1; changes && i <= changes->GetCount(); ++i) {
        const CMOXChangeObject* change = changes->FetchChangeObjectAt(i);
        if (!change) continue;
        // Counted before the lookup, so a change whose version or contents can't be found is part
        // of the total although it gives no line.
        ++response.m_value;
        const std::string path = Text(change->m_filePath);
        // Both 0 and kNoID stand for the latest version, which the lookup is asked for with an
        // empty string.
        const bool latest = change->m_endVersion == 0 || change->m_endVersion == CMOXChangeObject::kNoID;
        DevFile file;
        DevFileVersion made;
        if (!model.FindBranchVersion(from, path, latest ? std::string() : std::to_string(change->m_endVersion),
                                     file, made) ||
            !made.bytes)
            continue;
        for (const std::string& name : names) {
            DevFileVersion seen;
            // The contents are compared, not the ids, so a change is recognised under whatever
            // number a branch gave it. If version 5 in main has the same bytes as version 2 in
            // dev, dev gets a line naming version 2. A branch that has since moved on to other
            // contents isn't listed.
            if (!model.BranchView(name, path, seen) || !seen.bytes || *seen.bytes != *made.bytes) continue;
            lines->AddStringToList(Str(name + "\r" + path + " (version " + seen.version + ")"));
        }
    }
    c.Reply(request, response);
}

void HandleDoDuplicateChanges(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestDoDuplicateChanges*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter,
                                  "Malformed duplicate changes request.");
    const CMOXChangeObjectList* changes = ask->GetChanges();
    DevRepository::BranchMoveAsk move = MoveOf(c, *ask);
    move.branch = Text(ask->m_sourceBranch);
    move.destination = Text(ask->m_destinationBranch);
    CMOXRequestDoDuplicateChangesResp response;
    // Each change is a separate call that takes the repository's lock for itself, in the order
    // sent. If two changes name the same file, the second is therefore judged against what the
    // first has written.
    for (uint32_t i = 1; changes && i <= changes->GetCount(); ++i) {
        const CMOXChangeObject* change = changes->FetchChangeObjectAt(i);
        if (!change) continue;
        DevRepository::BranchMoveRow row;
        std::string text;
        const std::string path = Trimmed(Text(change->m_filePath));
        // kNoID and 0 are brought together as 0, which DuplicateFileChange reads as the latest
        // version for the end and as no starting point for the start.
        const uint32_t version = change->m_endVersion == CMOXChangeObject::kNoID ? 0 : change->m_endVersion;
        const uint32_t from = change->m_startVersion == CMOXChangeObject::kNoID ? 0 : change->m_startVersion;
        // A non-zero status ends the run with an error reply, while changes already duplicated
        // stay written. A refusal told in a row doesn't stop the loop.
        if (uint8_t status = DevRepository::Instance().DuplicateFileChange(move, path, from, version, row, text))
            return (void)c.ReplyError(request, status, text);
        // The four lists are made together and each pass adds one entry to each of them, so equal
        // positions belong to the same change. Skipping one of the adds would shift all later
        // results.
        if (!response.m_changes) {
            response.m_changes.reset(new CMOXChangeObjectList());
            response.m_resultingFiles.reset(new CMOXFileList());
            response.m_actions.reset(new CAdvDynamicArray(4));
            response.m_reasons.reset(new CAdvDynamicArray(4));
        }
        // The request keeps its own change objects, so the reply gets a clone.
        response.m_changes->AddChangeObject(change->Clone());
        CMOXFileListObj* result = RowOf(row.fullPath, row.resultVersion, row.type, row.archiveId);
        // A preview cannot name the version a new file would get.
        if (move.preview && row.reason == kReasonNew) result->m_repositoryPath = "<unknown>";
        response.m_resultingFiles->AddMOXFileListObjToList(result, false, false);
        // The action and reason codes are all zero or above, so the cast to unsigned keeps their
        // values.
        response.m_actions->AddUInt32(static_cast<uint32_t>(row.action));
        response.m_reasons->AddUInt32(static_cast<uint32_t>(row.reason));
    }
    c.Reply(request, response);
}

void RegisterPromoteHandlers(DevServer& server) {
    server.Register(CMOXRequestPromoteBranch::kType, true, HandlePromoteBranch);
    server.Register(CMOXRequestPromoteFile::kType, true, HandlePromoteFile);
    server.Register(CMOXRequestRebaseBranch::kType, true, HandleRebaseBranch);
    server.Register(CMOXRequestRebaseFile::kType, true, HandleRebaseFile);
    server.Register(CMOXRequestGetDuplicateChangesList::kType, true, HandleGetDuplicateChangesList);
    server.Register(CMOXRequestDoDuplicateChanges::kType, true, HandleDoDuplicateChanges);
    server.Register(CMOXRequestGetTrackChangesList::kType, true, HandleTrackChanges);
}

}  // namespace

// The handlers sit in an unnamed namespace, so this registration is the only way to reach them; a
// new one also needs its line in RegisterPromoteHandlers.
DEV_REGISTER_HANDLERS(RegisterPromoteHandlers);
// The seed is read before any server is built.
static const bool gBranchDirectivesInstalled = (DevRepository::InstallBranchDirectives(), true);
