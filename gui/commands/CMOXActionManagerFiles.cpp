// The file command rules of the action manager.
#include <QAction>
#include <cstdlib>

#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXActionManager.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/MOX_Constants.h"

namespace {

constexpr int16_t kSnapshotBranch = 2;

// Security command ids.
enum : uint32_t {
    kLabelFiles = 9,
    kRemoveFile = 26,
    kGetFile = 27,
    kViewHistory = 33,
    kPromote = 38,
    kRebase = 39,
    kShareFiles = 41,
    kBreakShares = 42,
    kRenameFile = 47,
    kSetCustomFields = 68,
    kChangeState = 72,
    kMove = 87,
    kModifyShelves = 90,
};

// Null is neither a snapshot nor frozen, and code below leans on that: !IsSnapshot(nullptr) is
// true, so a missing branch does not hold back Undo Check Out.
bool IsSnapshot(const CMOXBranch* branch) { return branch && branch->m_type == kSnapshotBranch; }
bool IsFrozen(const CMOXBranch* branch) { return branch && (branch->m_flags & CMOXBranch::kFlagFrozen); }

bool HasWorkingDirectory(const CMOXFileListObj* repository) {
    return !MOXRepositoryWorkingDir(repository).IsEmpty();
}

}  // namespace

// Brings the held branch, repository and file selection up to date before the commands are judged,
// because the rules further down read them from m_enableVariables. The focus update runs in the
// middle and may return early; the working directory command after it is set either way.
void CMOXActionManager::UpdateFileEnablingForView(CMOXSourceView* view) {
    if (!view || !m_pMainWindow) return;
    const CMOXBranch* held = m_enableVariables.GetSelectedBranch();
    if (!held || held->m_name.Compare(view->GetCurrentBranchName(), true) != 0)
        m_enableVariables.SetSelectedBranch(view->GetSelectedBranch());
    // A repository already held is kept, even when the view has another one selected.
    if (!m_enableVariables.GetSelectedRepo()) m_enableVariables.SetSelectedRepo(view->GetSelectedRepo());
    TakeFileSelection(view);
    UpdateFileFocusEnablingForView(view);
    // This command is not in DisableFileCommandSet, so it is switched off here first; otherwise a
    // lost server would leave the state of the previous selection standing.
    Enable(m_pActions->actionFileOpenWorkingDir, false);
    if (ModelsLostServer()) return;
    // Several files in one repository keep the command on, files from two repositories turn it
    // off, since there is no longer one repository to take the directory from.
    Enable(m_pActions->actionFileOpenWorkingDir,
           HasWorkingDirectory(m_enableVariables.GetSelectedRepo()) &&
               !(m_enableVariables.GetMultipleFilesSelected() && m_enableVariables.GetMultipleReposSelected()));
}

void CMOXActionManager::slotFileViewLostFocus() {
    if (!IsFocusLossIgnored()) DisableFileCommandSet();
}

// An update of the followed list starts here, and the later steps only set what applies. A new
// file command has to be listed too, or an update that returns early leaves it enabled from the
// selection before.
void CMOXActionManager::DisableFileCommandSet() {
    Enable({&CMOXActions::actionGet, &CMOXActions::actionCheckIn, &CMOXActions::actionCheckOut,
            &CMOXActions::actionCreateShare, &CMOXActions::actionBreakShare, &CMOXActions::actionUndoCheckOut,
            &CMOXActions::actionAddToLabel, &CMOXActions::actionShelveFile, &CMOXActions::actionAddToCodeReview,
            &CMOXActions::actionViewFile, &CMOXActions::actionEditFile, &CMOXActions::actionOpenLocalFile,
            &CMOXActions::actionHistory, &CMOXActions::actionGraphicalHistory, &CMOXActions::actionDifferences,
            &CMOXActions::actionMerge, &CMOXActions::actionAnnotate, &CMOXActions::actionReviewFile,
            &CMOXActions::actionViewCodeReviewsForFile, &CMOXActions::actionViewUnaddressedComments,
            &CMOXActions::actionBulkFieldChange, &CMOXActions::actionChangeState, &CMOXActions::actionAttachToDefect,
            &CMOXActions::actionProperties, &CMOXActions::actionRenameFile, &CMOXActions::actionRemoveFile,
            &CMOXActions::actionMoveFile, &CMOXActions::actionPromoteFile, &CMOXActions::actionRebaseFile,
            &CMOXActions::actionSelectAll, &CMOXActions::actionSelectNone, &CMOXActions::actionAddBookmark},
           false);
}

// Without focus the list still counts, but only while focus losses are ignored and the container
// reports that it keeps the window focus.
bool CMOXActionManager::FileListIsFollowed(const CMOXSourceView* view) const {
    if (view->FileContainerHasFocus()) return true;
    return IsFocusLossIgnored() && view->FileContainerKeepsWindowFocus();
}

// The update starts from none of the file commands also where focus losses
// are ignored.
void CMOXActionManager::UpdateFileFocusEnablingForView(CMOXSourceView* view) {
    // Returning before DisableFileCommandSet matters: a view whose list is not followed must not
    // wipe the commands set for another one.
    if (!view || !m_pMainWindow || !FileListIsFollowed(view)) return;
    DisableFileCommandSet();
    if (ModelsLostServer()) return;
    PopulateAddressBarText(view);
    if (HasSecurity()) Enable({&CMOXActions::actionSelectAll, &CMOXActions::actionSelectNone}, true);
    // Select All and Select None are already decided here, so they do not depend on a selection.
    // Several files skip the single file commands; no file ends the update with the other commands
    // of the set off.
    if (!m_enableVariables.GetMultipleFilesSelected()) {
        if (!m_enableVariables.GetSingleSelectedFile()) return;
        SetSingleFileCommands();
    }
    const CMOXBranch* branch = m_enableVariables.GetSelectedBranch();
    // On a snapshot or frozen branch the editing commands are passed over and stay off from the
    // reset above. Without a branch they are judged as usual.
    if (!branch || (!IsSnapshot(branch) && !IsFrozen(branch))) SetFileEditingCommands(view);
    SetRemainingFileCommands();
}

// Needs a selected file, since file is read without a check; UpdateFileFocusEnablingForView
// returns beforehand when there is none.
void CMOXActionManager::SetSingleFileCommands() {
    const CMOXFileListObj* file = m_enableVariables.GetSingleSelectedFile();
    const bool get = HasRepositoryRight(kGetFile);
    const bool history = HasRepositoryRight(kViewHistory);
    Enable({&CMOXActions::actionViewFile, &CMOXActions::actionDifferences, &CMOXActions::actionReviewFile,
            &CMOXActions::actionViewUnaddressedComments},
           get);
    Enable({&CMOXActions::actionHistory, &CMOXActions::actionGraphicalHistory}, history);
    // Version text 1 gives 1 and fails, 2 passes, and text without leading digits gives 0 and
    // fails. On a snapshot branch any version passes.
    const bool laterVersion =
        IsSnapshot(m_enableVariables.GetSelectedBranch()) ||
        std::strtoul(file->m_version.GetSafeStringPtr(), nullptr, 10) >= 2;
    Enable(m_pActions->actionAnnotate, MOXIsTextFileType(file->m_fileType) && get && history && laterVersion);
    Enable({&CMOXActions::actionViewCodeReviewsForFile, &CMOXActions::actionProperties,
            &CMOXActions::actionAddBookmark},
           true);
}

void CMOXActionManager::SetFileEditingCommands(CMOXSourceView* view) {
    const CMOXActionEnableVariables& facts = m_enableVariables;
    const bool children = view->GetTopmostRepositoryChildCount() >= 1;
    const bool several = facts.GetMultipleFilesSelected();
    // One checked out file in the selection is enough to block breaking shares, removing, moving
    // and renaming.
    const bool free = !facts.GetSomeFileCheckedOut();
    Enable(m_pActions->actionCheckIn, facts.GetMayCheckIn());
    Enable(m_pActions->actionCheckOut, facts.GetMayCheckOut());
    Enable(m_pActions->actionCreateShare,
           children && !(several && facts.GetMultipleReposSelected()) && HasRepositoryRight(kShareFiles));
    Enable(m_pActions->actionBreakShare,
           children && facts.GetMayBreakShare() && free && HasRepositoryRight(kBreakShares));
    Enable(m_pActions->actionEditFile, !several && facts.GetMayEdit());
    Enable(m_pActions->actionMerge, facts.GetMayGet());
    Enable(m_pActions->actionAttachToDefect,
           m_pMainWindow->IsVUDurIntegrationEnabled() || m_pMainWindow->IsExternalIssuePluginActive());
    Enable(m_pActions->actionRemoveFile, free && HasRepositoryRight(kRemoveFile));
    Enable(m_pActions->actionMoveFile, free && HasRepositoryRight(kMove) && HasRepositoryRight(kRemoveFile));
    Enable(m_pActions->actionRenameFile, !several && free && HasRepositoryRight(kRenameFile));
}

void CMOXActionManager::SetRemainingFileCommands() {
    const CMOXActionEnableVariables& facts = m_enableVariables;
    const CMOXBranch* branch = facts.GetSelectedBranch();
    Enable(m_pActions->actionGet, HasRepositoryRight(kGetFile));
    Enable(m_pActions->actionUndoCheckOut, !IsSnapshot(branch) && facts.GetMayUndoCheckOut());
    Enable(m_pActions->actionAddToLabel, !IsFrozen(branch) && CanUserDo(kLabelFiles));
    Enable(m_pActions->actionShelveFile, facts.GetAllModified() && CanUserDo(kModifyShelves));
    Enable(m_pActions->actionAddToCodeReview, HasRepositoryRight(kGetFile));
    Enable(m_pActions->actionBulkFieldChange, HasRepositoryRight(kSetCustomFields));
    Enable(m_pActions->actionChangeState, HasRepositoryRight(kChangeState));
    // Reads the present state of the branch commands, so those have to be updated before this
    // runs; a disabled Promote Branch also disables Promote File, whatever the user's right.
    Enable(m_pActions->actionPromoteFile, IsMenuActionEnabled(m_pActions->actionPromoteBranch) && CanUserDo(kPromote));
    Enable(m_pActions->actionRebaseFile, IsMenuActionEnabled(m_pActions->actionRebaseBranch) && CanUserDo(kRebase));
    Enable(m_pActions->actionOpenLocalFile,
           !facts.GetMultipleFilesSelected() && HasWorkingDirectory(facts.GetSelectedRepo()));
}
