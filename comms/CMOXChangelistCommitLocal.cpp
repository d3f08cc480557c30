// The working folders of a changelist commit (CMOXChangelistCommitRun): the
// intents of its check-ins and adds before the queue, and what the committed
// actions make of their local files after its end.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "comms/CMOXChangelistCommitRun.h"
#include "comms/CMOXLocalFiles.h"
#include "comms/CMOXTransferEngine.h"
#include "comms/MOXPathUtils.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQNativeMacFile.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/files/ZQTempJournal.h"
#include "foundation/text/ZQShownName.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

using MOXPathUtils::Std;
using MOXPathUtils::Z;

// Backslashes become slashes.
CZQString Slashed(const CZQString& path) {
    // SplitLocalPath looks only for slashes, so paths from an action pass through here first:
    // "src\a.c" becomes "src/a.c".
    std::string bytes = Std(path);
    for (char& c : bytes)
        if (c == '\\') c = '/';
    return Z(bytes);
}

// The folder and the name of a local path.
void SplitLocalPath(const CZQString& path, CZQString& folder, CZQString& name) {
    const std::string bytes = Std(path);
    // "/w/a.c" gives "/w" and "a.c"; "a.c" gives "." and "a.c". For "/a.c" the slash is at 0 and
    // the part before it is empty, so the root is named explicitly.
    const size_t slash = bytes.rfind('/');
    if (slash == std::string::npos) {
        folder = Z(".");
        name = path;
        return;
    }
    folder = Z(slash == 0 ? std::string("/") : bytes.substr(0, slash));
    name = Z(bytes.substr(slash + 1));
}

// The CRC-32 of a local file (a symbolic link's own target text is not read);
// 0 when it cannot be read.
uint32_t LocalCRC(const CZQString& path) { return MOXPathUtils::LocalFileCRC(path); }

// Takes out of folder's journal the check-ins of runs no longer running of
// the file intent names (a check-in's intent text).
void EndKilledCheckinsOf(const std::string& folder, const std::string& intent) {
    // An empty folder is the mark of a position without an intent, so such positions end here. A
    // text that names no check-in is left alone as well.
    std::string_view name;
    if (folder.empty() || !MOXCheckinIntentName(intent, name)) return;
    // The parsed name is a view into the intent's text; the copy gives the comparison below a
    // string of its own.
    const std::string file(name);
    ZQTempJournal::Withdraw(folder, -1, '>', [&](const std::string& text) {
        std::string_view other;
        return MOXCheckinIntentName(text, other) && other == file;
    });
}

using Undone = CMOXChangelistCommitRun::Undone;

// The added file's copy into its working folder; errno tells why it failed
// (a source that is no regular file: EINVAL).
bool CopyInto(const CZQString& source, const CZQString& target) {
    // Cleared so that the caller never reports an error left over from an earlier call.
    errno = 0;
    struct stat st;
    // stat follows links, so a link to a regular file passes and a link to a folder gives EISDIR.
    // If stat itself fails, the copy below is still tried and has to report the reason.
    if (::stat(Std(source).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    return MacSafeFileCopy(source, target, true);
}

void Tell(const CMOXChangelistCommitRun::LocalHooks& hooks, Undone::Kind kind, uint32_t position,
          const CZQString& path, const CZQString& folder, const CZQString& name, int error = 0) {
    // Without a receiver the step goes unreported, but the calling method still returns false for
    // the action. An error of 0 means the step has no system error to give.
    if (!hooks.undone) return;
    Undone step;
    step.kind = kind;
    step.position = position;
    step.path = path;
    step.folder = folder;
    step.name = name;
    step.error = error;
    hooks.undone(step);
}

}  // namespace

// Works in two passes: the first builds an intent for each check-in or add that qualifies and
// groups them by folder, the second writes them folder by folder. Either all folders are recorded
// or none stays recorded, and the failure result then tells the caller not to commit. An action
// that does not qualify is skipped without an error.
CMOXResult CMOXChangelistCommitRun::Journal(const CMOXChangelist& changelist) {
    const uint32_t count = changelist.GetEventCount();
    // One slot for each position, shifted by one: position 3 is m_intents[2]. A slot whose folder
    // is empty holds no intent, which is what Settle and HoldsIntent test.
    m_intents.assign(count, Intent());
    std::map<std::string, std::vector<std::string>> byFolder;
    for (uint32_t i = 1; i <= count; ++i) {
        const CMOXChangelistEvent* action = changelist.GetEventAt(i);
        if (!action) continue;
        CZQString local;
        char mode = 'r', localCopy = 0;
        const bool add = action->GetType() == kEventOptionsAdd;
        if (action->GetType() == kEventOptionsCheckIn) {
            const auto& checkin = static_cast<const CMOXChangelistCheckInEvent&>(*action);
            local = Slashed(checkin.m_localFilePath);
            // Keeping the file checked out outranks making it writable: with both flags set the
            // mode is 'k', with neither it is 'r'. On the next line, removing the local copy
            // likewise outranks leaving it alone.
            mode = checkin.m_keepCheckedOut ? 'k' : checkin.m_makeWritable ? 'w' : 'r';
            localCopy = checkin.m_removeLocalCopy ? CMOXTransferEngine::kRemoveLocalCopy
                        : checkin.m_doNotGet     ? CMOXTransferEngine::kLeaveLocalCopy
                                                 : 0;
        } else if (add) {
            const auto& added = static_cast<const CMOXChangelistAddEvent&>(*action);
            // Such an add changes nothing locally, and UpdateAdd returns at once for it, so there
            // is nothing to record.
            if (added.m_doNotGetAfterAdd) continue;
            local = Slashed(added.m_localFilePath);
            mode = added.m_checkOutAfterAdd ? 'k' : added.m_makeWritable ? 'w' : 'r';
        } else {
            continue;
        }
        // The name split off here must equal the action's own name, as the journal and the
        // folder's metadata are both looked up by it.
        CZQString folder, name;
        SplitLocalPath(local, folder, name);
        // A symbolic link is finished by no later run (its target text is
        // its content): it has none.
        if (!(name == action->m_name) || !ZQIsSafeRelativeName(name, false) || zq_issymlink(local)) continue;
        // The version its edit was made on: the one its line records.
        CMOXClientHiddenFile metadata(folder);
        uint64_t crc = 0;
        CZQString version;
        // An add needs only the folder's metadata file, since the file has no line of its own to
        // read yet. A check-in also needs its line, because the version stored there goes into the
        // intent.
        if (!metadata.DoesHiddenFileExist() || (!add && !metadata.GetMOXFileInfo(name, crc, nullptr, &version)))
            continue;
        Intent& intent = m_intents[i - 1];
        intent.folder = Std(folder);
        // The checksum is taken now, before the commit, so it describes the content about to be
        // sent.
        intent.text = CMOXTransferEngine::CheckinIntent(name, LocalCRC(local), add ? CZQString() : version, mode,
                                                        localCopy);
        byFolder[intent.folder].push_back(intent.text);
    }
    // Taken before the first intent is written and kept after a successful return;
    // UpdateWorkingFolders lets it go at its end.
    if (!byFolder.empty()) m_hold.reset(new ZQTempJournal::Hold());
    std::vector<std::string> written;
    for (const auto& folder : byFolder) {
        if (ZQTempJournal::Intend(folder.first, '>', folder.second)) {
            written.push_back(folder.first);
            continue;
        }
        // Saved before the clean-up below, whose own file calls may change errno. If folders a, b
        // and c are due and b fails, the intents in a are withdrawn and c is never tried.
        const int error = errno;
        for (const std::string& done : written) ZQTempJournal::Settle(done, '>', byFolder[done]);
        // With no slots left, HoldsIntent is false for each position and a later Settle does
        // nothing.
        m_intents.clear();
        m_hold.reset();
        return CMOXResult::Of(kCmdStatusGeneralError,
                              Z("Cannot record the check-ins in " + ZQShownName(folder.first) + " (" +
                                std::strerror(error) + "). The changelist is not committed.\n"));
    }
    return CMOXResult();
}

void CMOXChangelistCommitRun::Settle(uint32_t position) {
    // Position 0 settles all slots. For position 3 the loop handles 3 and stops at 4, because 4 is
    // not the position asked for; a position beyond the last slot does nothing.
    for (uint32_t i = position ? position : 1; i <= m_intents.size() && (position == 0 || i == position); ++i) {
        Intent& intent = m_intents[i - 1];
        if (intent.folder.empty()) continue;
        ZQTempJournal::Settle(intent.folder, '>', {intent.text});
        // Emptying the slot makes a second Settle of the same position harmless.
        intent = Intent();
    }
}

bool CMOXChangelistCommitRun::HoldsIntent(uint32_t position) const {
    // Position 0 is turned away first, since subtracting one from it would wrap round to a huge
    // index.
    return position >= 1 && position <= m_intents.size() && !m_intents[position - 1].folder.empty();
}

// Expects result i to belong to the changelist's action i. One action's failure does not stop the
// others; it makes the return value false and leaves that action's intent in the journal.
bool CMOXChangelistCommitRun::UpdateWorkingFolders(const CMOXCommitChangelistResultList& results,
                                                   const LocalHooks& hooks) {
    if (!m_changelist) return false;
    bool ok = true;
    for (uint32_t i = 1; i <= results.GetCount(); ++i) {
        const CMOXCommitChangelistResult* result = results.FetchCommitResultAt(i);
        const CMOXChangelistEvent* action = m_changelist->GetEventAt(i);
        if (!result || !action) continue;
        // Actions that are neither adds nor check-ins have no local work and count as done.
        bool done = true;
        if (action->GetType() == kEventOptionsAdd)
            done = UpdateAdd(static_cast<const CMOXChangelistAddEvent&>(*action), *result, i, hooks);
        else if (action->GetType() == kEventOptionsCheckIn)
            done = UpdateCheckIn(static_cast<const CMOXChangelistCheckInEvent&>(*action), *result, i, hooks);
        // Done: its intent goes, and so does a killed run's check-in of the
        // same file there (what the server holds of it is this commit's
        // now); not done, it waits for the next command there.
        if (done && i <= m_intents.size()) EndKilledCheckinsOf(m_intents[i - 1].folder, m_intents[i - 1].text);
        // Must follow the call above, which still reads the folder and the text that Settle
        // clears.
        if (done) Settle(i);
        ok = ok && done;
    }
    // The run is over: what it left is the next command's.
    m_hold.reset();
    return ok;
}

// Makes the folder's metadata name the action's branch and repository before a file's line is
// written. An existing file that cannot simply be updated to them is switched over; a missing one
// is created. Without the hook the mainline id stays empty.
void CMOXChangelistCommitRun::PrepareHeader(CMOXCachedClientHiddenFile& metadata, const CMOXChangelistEvent& action,
                                            const CMOXCommitChangelistResult& result, const LocalHooks& hooks) {
    const CZQString id = hooks.mainlineId ? hooks.mainlineId(action) : CZQString();
    if (metadata.DoesHiddenFileExist()) {
        // Done before the header is touched, because the calls below may write to the file.
        if (hooks.writableMetadata) CZQFile::SetFileReadWrite(metadata.GetHiddenFilename());
        if (!metadata.IsForBranchAndRepoUpdateIfNeeded(action.m_branch, action.m_repository, id,
                                                       result.m_branchRepositoryID))
            metadata.SetWorkingDirectorySwitch(action.m_branch, action.m_repository, id, result.m_branchRepositoryID);
    } else {
        metadata.CreateHiddenFile(action.m_branch, action.m_repository, id, result.m_branchRepositoryID);
    }
}

// First settles where the file belongs, then brings its content there, records it in the metadata
// and last sets its mode. The order matters: the recorded checksum and time must be those of the
// file as finally placed.
bool CMOXChangelistCommitRun::UpdateAdd(const CMOXChangelistAddEvent& action, const CMOXCommitChangelistResult& result,
                                        uint32_t position, const LocalHooks& hooks) {
    // Nothing is to be done locally, which counts as success, so the intent is settled.
    if (action.m_doNotGetAfterAdd || result.m_localDirectory.IsEmpty()) return true;
    const CZQString& folder = result.m_localDirectory;
    // The server names the folder; the action's name must stay inside it.
    CZQString target;
    if (!ZQIsSafeRelativeName(action.m_name, false) || !ZQJoinInsideFolder(folder, action.m_name, target)) {
        Tell(hooks, Undone::kOutsideFolder, position, action.m_localFilePath, folder, action.m_name);
        return false;
    }
    // Cleared so that errno, if reported below, comes from this attempt to make the folder.
    errno = 0;
    if (hooks.makeFolders && !zq_isdir(folder, 'r') && !zq_mkdir(folder, false)) {
        Tell(hooks, Undone::kNoFolder, position, target, folder, action.m_name, errno);
        return false;
    }
    // True when the file was added from its own place in the working folder; it must then not be
    // copied onto itself. Both sides are slashed, so "w\a.c" and "w/a.c" count as the same path.
    const bool same = Slashed(target) == Slashed(action.m_localFilePath);
    if (same) target = action.m_localFilePath;
    // The hook can claim the file. The action then counts as done, with metadata, content and mode
    // all left as they are.
    if (hooks.leave && hooks.leave(action, position, target)) return true;
    CMOXCachedClientHiddenFile metadata(folder, false, 0);
    PrepareHeader(metadata, action, result, hooks);
    const bool writable = action.m_makeWritable || action.m_checkOutAfterAdd;
    // From here on a failed step no longer returns early: it is reported, ok turns false and the
    // remaining steps still run.
    bool ok = true;
    // The content comes from the place hook when it has to be fetched again, and a missing hook
    // counts as a failure. Otherwise the local source is copied, unless it already is the target.
    if (result.m_getAgain) {
        if (!hooks.place || !hooks.place(action, result, target, writable)) {
            Tell(hooks, Undone::kNotPlaced, position, target, folder, action.m_name);
            ok = false;
        }
    } else if (!same && !CopyInto(action.m_localFilePath, target)) {
        Tell(hooks, Undone::kNotCopied, position, target, folder, action.m_name, errno);
        ok = false;
    }
    CVRDateTime modified;
    CMOXFileListObj::GetModifiedTimestampForLocalFile(target, modified,
                                                      static_cast<enumMOXFileType>(action.m_fileType));
    const uint32_t archiveId = result.m_archiveID, recordId = result.m_versionRecordID;
    errno = 0;
    if (!metadata.UpdateServerFileInfo(action.m_name, LocalCRC(target), modified, &result.m_version, nullptr,
                                       &archiveId, &recordId)) {
        Tell(hooks, Undone::kNotRecorded, position, target, folder, action.m_name, errno);
        ok = false;
    }
    // Leaves before the mode is set, as that would reach through the link to the file it points
    // to.
    if (zq_issymlink(target)) return ok;
    if (writable)
        CZQFile::SetFileReadWrite(target);
    else
        CZQFile::SetFileReadOnly(target);
    return ok;
}

// Two paths lead to the same last step. With m_doNotGet the line keeps its old version; otherwise
// it takes the version, archive and record ids of the commit result. After either one, the
// action's flags decide whether the local copy becomes writable, read-only or is removed.
bool CMOXChangelistCommitRun::UpdateCheckIn(const CMOXChangelistCheckInEvent& action,
                                            const CMOXCommitChangelistResult& result, uint32_t position,
                                            const LocalHooks& hooks) {
    const CZQString local = Slashed(action.m_localFilePath);
    CZQString folder, name;
    SplitLocalPath(local, folder, name);
    // As in UpdateAdd, a file the hook claims counts as done and is not touched.
    if (hooks.leave && hooks.leave(action, position, local)) return true;
    CMOXCachedClientHiddenFile metadata(folder, false, 0);
    bool ok = true;
    if (action.m_doNotGet) {
        // The local copy stays as it was sent: its line keeps the version it
        // names, with the copy's checksum and time.
        if (metadata.DoesHiddenFileExist()) {
            const CZQString id = hooks.mainlineId ? hooks.mainlineId(action) : CZQString();
            metadata.UpdateHiddenFilePathsIDsIfNeeded(action.m_branch, action.m_repository, id,
                                                      result.m_branchRepositoryID);
            uint64_t storedCrc = 0;
            CZQString version;
            uint32_t archiveId = 0, secondId = 0;
            // Version and ids are read from the line and written back unchanged, so only the
            // checksum and the time are new. A file without a line gets none here, and that is no
            // failure.
            if (metadata.GetMOXFileInfo(name, storedCrc, nullptr, &version, nullptr, &archiveId, &secondId)) {
                CVRDateTime modified;
                // The lstat form gives a symbolic link's own time, not that of its target.
                zq_lstat_getmodifiedtime(local, modified);
                if (hooks.writableMetadata) CZQFile::SetFileReadWrite(metadata.GetHiddenFilename());
                errno = 0;
                if (!metadata.UpdateServerFileInfo(name, LocalCRC(local), modified, &version, nullptr, &archiveId,
                                                   &secondId)) {
                    Tell(hooks, Undone::kNotRecorded, position, local, folder, name, errno);
                    ok = false;
                }
            }
        }
    } else {
        PrepareHeader(metadata, action, result, hooks);
        // Runs before the time and checksum are read below, so that these describe the newly
        // fetched file.
        if (result.m_getAgain &&
            (!hooks.place || !hooks.place(action, result, local, action.m_keepCheckedOut || action.m_makeWritable))) {
            Tell(hooks, Undone::kNotPlaced, position, local, folder, name);
            ok = false;
        }
        // Without a new version in the result the line stays as it is, rather than having its
        // version replaced by an empty one.
        if (!result.m_version.IsEmpty()) {
            CVRDateTime modified;
            zq_lstat_getmodifiedtime(local, modified);
            const uint32_t archiveId = result.m_archiveID, recordId = result.m_versionRecordID;
            errno = 0;
            if (!metadata.UpdateServerFileInfo(name, LocalCRC(local), modified, &result.m_version, nullptr,
                                               &archiveId, &recordId)) {
                Tell(hooks, Undone::kNotRecorded, position, local, folder, name, errno);
                ok = false;
            }
        }
    }
    // Kept checked out or left writable, the copy stays, whatever else the
    // action says; a symbolic link keeps its own mode (changing it would
    // change its target's).
    const bool link = zq_issymlink(local);
    // The order of the tests is the precedence: with both m_makeWritable and m_removeLocalCopy
    // set, the file stays and becomes writable. With none of the flags set, it ends up read-only.
    if (action.m_makeWritable || action.m_keepCheckedOut) {
        if (!link) CZQFile::SetFileReadWrite(local);
    } else if (action.m_removeLocalCopy) {
        if (!link) CZQFile::SetFileReadWrite(local);
        // For a symbolic link this removes the link itself; the file it points to stays.
        std::remove(Std(local).c_str());
    } else if (!link) {
        CZQFile::SetFileReadOnly(local);
    }
    return ok;
}
