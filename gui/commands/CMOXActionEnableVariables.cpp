/*
 * Works out which file commands make sense for the current selection of branch, repository and
 * files. The selection is set from the outside in: a new branch drops the repository, and a new
 * repository drops the single file and all flags, so the file list has to be set last. That last
 * step asks the user's rights on the selected repository and branch, then walks the items and
 * folds each file's state into the flags. Branch, repository and single file are owned here and
 * deleted when replaced or on destruction.
 */
#include "gui/commands/CMOXActionEnableVariables.h"
#include "gui/framework/document/MOXHostedLibrary.h"

#include <memory>

#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXWorkflow.h"
#include "records/CMOXWorkingDirList.h"

namespace {

constexpr uint32_t kNoBranchRecordID = 0xFFFFFFFFu;

bool IsCheckedOut(const CMOXFileListObj& file) {
    return (file.m_flags & CMOXFileListObj::kFlagCheckedOut) != 0;
}

bool IsExclusive(const CMOXFileListObj& file) {
    return (file.m_flags & CMOXFileListObj::kFlagExclusiveCheckout) != 0;
}

}  // namespace

CMOXActionEnableVariables::CMOXActionEnableVariables(CMOXClientDoc* document) : m_document(document) {}

CMOXActionEnableVariables::~CMOXActionEnableVariables() { Reset(); }

void CMOXActionEnableVariables::Reset() { SetSelectedBranch(nullptr); }

// Takes over the object passed in and deletes the one held before. The repository belonged to the
// old branch, so it goes too, and with it the file and the flags.
void CMOXActionEnableVariables::SetSelectedBranch(const CMOXBranch* branch) {
    delete m_selectedBranch;
    m_selectedBranch = branch;
    SetSelectedRepo(nullptr);
}

void CMOXActionEnableVariables::SetSelectedRepo(const CMOXFileListObj* repository) {
    delete m_selectedRepo;
    m_selectedRepo = repository;
    DeleteSingleFile();
    ClearFlags();
}

void CMOXActionEnableVariables::ClearFlags() {
    m_multipleFiles = m_multipleRepos = false;
    m_mayCheckOut = m_mayCheckIn = m_someFileCheckedOut = m_mayUndoCheckOut = false;
    m_mayBreakShare = m_mayGet = m_mayEdit = m_allModified = false;
}

void CMOXActionEnableVariables::DeleteSingleFile() {
    delete m_singleSelectedFile;
    m_singleSelectedFile = nullptr;
}

bool CMOXActionEnableVariables::HasRight(uint32_t commandId) const {
    // With no repository selected the right is asked on an empty path.
    return HasRightOnPath(m_selectedRepo ? m_selectedRepo->m_repositoryPath : CZQString(), commandId);
}

bool CMOXActionEnableVariables::HasRightOnPath(const CZQString& path, uint32_t commandId) const {
    CMOXClientCacheManager* cache = m_document ? m_document->ClientCache() : nullptr;
    const std::shared_ptr<CMOXNewSecurity> security = cache ? cache->GetSecurity(nullptr, false) : nullptr;
    // Without security data every right is refused, so commands stay off until it can be had.
    if (!security) return false;
    const uint32_t branchId = m_selectedBranch ? m_selectedBranch->GetDBRecordID() : kNoBranchRecordID;
    return security->CanUserDo(path, branchId, commandId);
}

bool CMOXActionEnableVariables::CheckedOutByMe(const CMOXFileListObj* file) const {
    return m_document && m_document->IsFileCheckedOutByMe(file);
}

bool CMOXActionEnableVariables::AllowEditForFile(const CMOXFileListObj* file) const {
    if (!file) return false;
    // Editing is blocked only by somebody else's exclusive check-out. A file another user has
    // checked out without exclusivity may still be edited.
    return !(IsCheckedOut(*file) && IsExclusive(*file) && !CheckedOutByMe(file));
}

bool CMOXActionEnableVariables::AllowCheckOutForFile(const CMOXFileListObj* file) const {
    if (!file) return false;
    // Stricter than editing: the user's own check-out blocks a second one, and an exclusive
    // check-out blocks whoever holds it. A plain check-out by another user does not.
    return !(IsCheckedOut(*file) && (IsExclusive(*file) || CheckedOutByMe(file)));
}

bool CMOXActionEnableVariables::AllowCheckInForFile(const CMOXFileListObj* file,
                                                    bool hasCheckInOutRight) const {
    if (!file) return false;
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(file->m_repositoryPath, mainline);
    CMOXClientCacheManager* cache = m_document ? m_document->ClientCache() : nullptr;
    const std::shared_ptr<CMOXMainlineOptions> options =
        cache ? cache->GetMainlineOptions(mainline, false, nullptr) : nullptr;
    // The mainline option helps only users who hold the check-in right. With both, any file may be
    // checked in, even one checked out by somebody else. Otherwise just a file checked out by this
    // user may.
    const bool withoutCheckOut = options && hasCheckInOutRight && options->GetAllowCheckinWithoutCheckout();
    if (IsCheckedOut(*file)) return withoutCheckOut || CheckedOutByMe(file);
    return withoutCheckOut;
}

bool CMOXActionEnableVariables::AllowUndoCheckOutForFile(const CMOXFileListObj* file) const {
    return file && IsCheckedOut(*file) && CheckedOutByMe(file);
}

bool CMOXActionEnableVariables::AllowBreakShareForFile(const CMOXFileListObj* file) const {
    return file && (file->m_flags & CMOXFileListObj::kFlagShared) != 0;
}

bool CMOXActionEnableVariables::RepoHasValidWorkflow() const {
    // A state id of 0 means the repository has no workflow. Any other id must still be found in
    // the cached list, so one that is no longer there counts as invalid.
    if (!m_selectedRepo || m_selectedRepo->m_stateID == 0 || !m_document) return false;
    CMOXClientCacheManager* cache = m_document->ClientCache();
    const std::shared_ptr<CMOXWorkflowList> workflows = cache ? cache->GetWorkflowList(nullptr) : nullptr;
    return workflows && workflows->FindWorkflowWithID(m_selectedRepo->m_stateID) != nullptr;
}

// The walk: rights asked once; repository items counted up to two; file
// items set the per-file flags, which only ever turn true, so the walk stops
// taking files once all are set and ends when both counting flags are set.
void CMOXActionEnableVariables::SetSelectedFileList(const CMOXFileList* files, bool allModified) {
    if (!m_document || !m_document->Comms()) return;
    DeleteSingleFile();
    ClearFlags();
    m_allModified = allModified;
    const bool checkInOut = HasRight(kCheckInOutFileCommand);
    const bool breakShares = HasRight(kBreakSharesCommand);
    const bool get = HasRight(kGetFileCommand);
    if (!files) return;
    uint32_t repositories = 0, fileItems = 0;
    bool saturated = false;
    const uint32_t count = files->GetCount();
    // Items are numbered from 1. Settled file flags alone do not end the loop, because a second
    // repository may still follow.
    for (uint32_t i = 1; i <= count && !(saturated && m_multipleRepos); ++i) {
        const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
        if (!item) continue;
        if (item->IsRepository()) {
            if (m_multipleRepos) continue;
            // The old count is tested: the first repository sees 0 and the second sees 1, which
            // sets the flag.
            if (repositories++ == 1) m_multipleRepos = true;
        } else if (!saturated) {
            TakeFile(item, fileItems++ == 0, checkInOut, breakShares, get);
            saturated = Saturated();
        }
    }
    if (m_mayCheckIn && count != 0) LimitCheckInToWorkingDirectories(files);
}

void CMOXActionEnableVariables::TakeFile(const CMOXFileListObj* file, bool firstFile, bool checkInOut,
                                         bool breakShares, bool get) {
    // A second file ends the single selection: its clone is dropped and editing, offered for one
    // file only, is switched off. The other flags need just one suitable file among those
    // selected.
    if (!firstFile) {
        m_multipleFiles = true;
        DeleteSingleFile();
        m_mayEdit = false;
    } else {
        m_singleSelectedFile = file->Clone();
        m_mayEdit = checkInOut && AllowEditForFile(file);
    }
    if (IsCheckedOut(*file)) m_someFileCheckedOut = true;
    if (checkInOut && !m_mayCheckOut) m_mayCheckOut = AllowCheckOutForFile(file);
    if (!m_mayCheckIn) m_mayCheckIn = AllowCheckInForFile(file, checkInOut);
    if (!m_mayUndoCheckOut) m_mayUndoCheckOut = AllowUndoCheckOutForFile(file);
    if (breakShares && !m_mayBreakShare) m_mayBreakShare = AllowBreakShareForFile(file);
    if (get) m_mayGet = true;
}

bool CMOXActionEnableVariables::Saturated() const {
    // Needs at least two files, so the single file and m_mayEdit are settled by then. If a right
    // is missing, its flag stays false and the whole list is walked.
    return m_multipleFiles && m_mayCheckOut && m_mayCheckIn && m_someFileCheckedOut && m_mayUndoCheckOut &&
           m_mayBreakShare && m_mayGet;
}

void CMOXActionEnableVariables::LimitCheckInToWorkingDirectories(const CMOXFileList* files) {
    // A host checks in from its own folders: check-in stays as the scan set it.
    if (MOXIsHostedLibrary()) return;
    // Applies only to a list that begins with a repository. Check-in then survives if at least one
    // repository in the list has a working directory; files in the list do not count. As this runs
    // only when check-in is already allowed, it can take the permission away but not grant it.
    const CMOXFileListObj* first = files->FetchMOXFileListObjAt(1);
    if (!first || !first->IsRepository()) return;
    bool withWorkingDirectory = false;
    for (uint32_t i = 1; i <= files->GetCount() && !withWorkingDirectory; ++i) {
        const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
        withWorkingDirectory = item && item->IsRepository() && !MOXRepositoryWorkingDir(*item).IsEmpty();
    }
    m_mayCheckIn = withWorkingDirectory;
}
