// The branch and repository command rules of the action manager.
#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXActionManager.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"

namespace {

// Branch types and state flags.
constexpr int16_t kWorkspaceBranch = 0;
constexpr int16_t kSnapshotBranch = 2;
constexpr uint32_t kFrozen = CMOXBranch::kFlagFrozen;
constexpr uint32_t kInactive = CMOXBranch::kFlagInactive;
constexpr uint32_t kHidden = CMOXBranch::kFlagHidden;
constexpr uint32_t kCacheOnDemand = CMOXBranch::kFlagCachedOnDemand;
constexpr uint32_t kIndexingOn = CMOXBranch::kFlagIndexingOn;
constexpr uint32_t kOldDatabase = CMOXBranch::kFlagOldDatabaseFormat;
constexpr uint32_t kErrorLoading = CMOXBranch::kFlagCacheLoadError;
constexpr uint32_t kLoading = CMOXBranch::kFlagCacheLoadPending;
constexpr uint32_t kNonRDBMS = CMOXBranch::kFlagNonRDBMSFormat;
constexpr uint32_t kConflicts = CMOXBranch::kFlagCustomFieldConflicts | CMOXBranch::kFlagWorkflowConflicts;
constexpr uint32_t kLegacyLabels = 0x4000000;
// The data can be worked with now; only repair commands apply; the
// mainline's storage must be upgraded.
constexpr uint32_t kNotReadyMask = kOldDatabase | kErrorLoading | kLoading | kNonRDBMS;
// Either a restriction or one kind of conflict is enough to block. UpdateBranchEnablingForView
// then stops after deciding two repair commands from the flags.
constexpr uint32_t kBlockedMask = CMOXBranch::kFlagRestricted | kConflicts;
constexpr uint32_t kNeedsUpgradeMask = kOldDatabase | kNonRDBMS;

// Security command ids.
enum : uint32_t {
    // These values go unchanged into CanUserDo, HasRepositoryRight and HasRightOnPath. They have
    // gaps, so a new id needs its explicit number and can't rely on enum counting.
    kRemoveMainline = 7,
    kLabelFiles = 9,
    kAddFile = 25,
    kRemoveFile = 26,
    kGetFile = 27,
    kCheckInOut = 28,
    kVoidCheckOut = 30,
    kViewHistory = 33,
    kCreateBaseline = 34,
    kCreateWorkspace = 35,
    kCreateSnapshot = 36,
    kDeleteBranch = 37,
    kPromote = 38,
    kRebase = 39,
    kReports = 40,
    kShareFiles = 41,
    kBreakShares = 42,
    kFreeze = 45,
    kRenameBranch = 46,
    kRenameFile = 47,
    kBranchAttributes = 60,
    kSetCustomFields = 68,
    kChangeState = 72,
    kRollback = 80,
    kManageLabels = 81,
    kRenameMainline = 85,
    kDuplicateChanges = 86,
    kMove = 87,
    kModifyShelves = 90,
    kBranchIndexes = 97,
};

// True when at least one of the given bits is set, so a combined mask means "one of these". A null
// branch gives false, which makes a negated test true: callers that need a branch must check for
// it themselves.
bool Has(const CMOXBranch* branch, uint32_t flags) { return branch && (branch->m_flags & flags) != 0; }
// Null counts as not ready. Inactive is not in the mask, so an inactive branch can still be ready,
// and callers that care test kInactive as well.
bool IsReady(const CMOXBranch* branch) { return branch && !Has(branch, kNotReadyMask); }
// The null check matters because kWorkspaceBranch is 0: a missing branch must not pass for a
// workspace.
bool IsType(const CMOXBranch* branch, int16_t type) { return branch && branch->m_type == type; }

// No parent repository, and excluded from the branch.
bool IsTopAndExcluded(const CMOXFileListObj* repository) {
    // Both flags are required: a top-level repository that is included, or an excluded one further
    // down, gives false.
    return repository && (repository->m_flags & CMOXFileListObj::kFlagTopLevel) &&
           (repository->m_flags & CMOXFileListObj::kFlagExcluded);
}

bool IsUnderExcludedRoot(const CMOXFileListObj* repository) {
    return repository && (repository->m_flags & CMOXFileListObj::kFlagParentExcluded);
}

bool HasWorkingDirectory(const CMOXFileListObj* repository) {
    return !MOXRepositoryWorkingDir(repository).IsEmpty();
}

// The icons are held through pointers; one that is not loaded yields an empty QIcon instead of a
// null dereference.
QIcon IconOf(QPixmap* pixmap) { return pixmap ? QIcon(*pixmap) : QIcon(); }

}  // namespace

// Stores the view's branch and repository first, because the rules that follow read them from
// m_enableVariables rather than from the view. Then it switches the whole branch set off and
// enables again what flags, type and rights allow. Each early return therefore leaves the
// remaining commands of the set disabled.
void CMOXActionManager::UpdateBranchEnablingForView(CMOXSourceView* view) {
    if (!view || !m_pMainWindow) return;
    // Must come before the repository is chosen: the root lookup below reads the held branch back.
    m_enableVariables.SetSelectedBranch(view->GetSelectedBranch());
    // A branch shown with no repository selected holds its root repository.
    CMOXFileListObj* repository = view->GetSelectedRepo();
    // A repository selected in the view wins. The fallback is a released copy, which goes straight
    // on to SetSelectedRepo and is not deleted here.
    if (!repository) repository = CopyOfBranchRootRepository(m_enableVariables.GetSelectedBranch());
    m_enableVariables.SetSelectedRepo(repository);
    // Properties and Add Bookmark, which this may enable, are not in the set disabled next, so
    // they survive it.
    UpdateBranchFocusEnablingForView(view);
    DisableBranchCommandSet();
    // Check marks, the freeze command's text and the visibility of the rename commands keep their
    // last state on this path.
    if (ModelsLostServer()) return;
    const bool mainline = view->IsMainlineBranchSelected();
    const CMOXBranch* branch = m_enableVariables.GetSelectedBranch();
    // A blocked branch gets at most two commands. With custom field conflicts and an old database
    // format both are enabled; with the restriction flag alone, neither is.
    if (Has(branch, kBlockedMask)) {
        Enable(m_pActions->actionUpgradeBranch, Has(branch, kNeedsUpgradeMask));
        Enable(m_pActions->actionResolveCustomFieldsWorkflow, Has(branch, kConflicts));
        return;
    }
    // An inactive branch gets none of the commands of SetBranchCommands; of those, only removal is
    // decided for it in the other arm, by the same rights.
    if (branch && !Has(branch, kInactive)) {
        SetBranchCommands(mainline);
        // A diff needs a second branch to compare with, hence the test for the only visible one.
        Enable(m_pActions->actionBranchDiff,
               IsReady(branch) && !view->IsCurrentBranchTheOnlyVisibleBranchForTheMainline());
    } else {
        Enable(m_pActions->actionRemoveBranch,
               !mainline && !Has(branch, kFrozen) &&
                   (CanUserDo(kDeleteBranch) || (IsType(branch, kWorkspaceBranch) && CanUserDo(kCreateWorkspace))));
    }
    // The guard decides for Convert Mainline, which has no right of its own. The other three also
    // ask CanUserDo, which is false without security.
    if (HasSecurity()) {
        Enable(m_pActions->actionUpgradeBranch, mainline && Has(branch, kNeedsUpgradeMask) && CanUserDo(kCreateBaseline));
        Enable(m_pActions->actionConvertMainline, mainline);
        Enable(m_pActions->actionUpgradeLegacyLabels, Has(branch, kLegacyLabels) && CanUserDo(kManageLabels));
        Enable(m_pActions->actionRemoveBaseRepo, mainline && CanUserDo(kRemoveMainline));
    }
    // These two also run for an inactive branch, so its marks are current and it can be made
    // active again.
    SetBranchMarksAndFreeze();
    SetBranchAttributeCommands(mainline, view);
}

// Looks the repository up by branch name and path. Without a main window, cache or branch it
// returns null, and the caller then holds no repository.
CMOXFileListObj* CMOXActionManager::CopyOfBranchRootRepository(const CMOXBranch* branch) const {
    CMOXClientCacheManager* cache = m_pMainWindow ? m_pMainWindow->ClientCache() : nullptr;
    if (!branch || !cache) return nullptr;
    // A mainline's root repository is named after the mainline.
    const CZQString path = branch->IsMainline() ? branch->GetMainlineName() : branch->m_rootRepositoryPath;
    // release() gives up the smart pointer's ownership, so the caller must see to the deletion; it
    // yields null when nothing was found.
    return cache->Part<CMOXBranchRepoFileModelManager>().FindRepository(branch->m_name, path).release();
}

// Has to name each command that the branch rules enable, or one would stay on after an early
// return. The thumbnails command is the exception: it follows the mainline's options and is not
// reset here.
void CMOXActionManager::DisableBranchCommandSet() {
    Enable({&CMOXActions::actionPromoteBranch, &CMOXActions::actionRebaseBranch, &CMOXActions::actionRemoveBranch,
            &CMOXActions::actionRenameBranch, &CMOXActions::actionRenameMainline,
            &CMOXActions::actionRollbackPromote, &CMOXActions::actionRollbackRebase,
            &CMOXActions::actionUpgradeBranch, &CMOXActions::actionConvertMainline,
            &CMOXActions::actionResolveCustomFieldsWorkflow, &CMOXActions::actionUpgradeLegacyLabels,
            &CMOXActions::actionBranchProperties, &CMOXActions::actionBranchDiff, &CMOXActions::actionChangelists,
            &CMOXActions::actionManageLabels, &CMOXActions::actionFreezeBranch,
            &CMOXActions::actionBranchAttribFrozen, &CMOXActions::actionBranchAttribActive,
            &CMOXActions::actionBranchAttribCOD, &CMOXActions::actionBranchAttribHidden,
            &CMOXActions::actionBranchIndexOff, &CMOXActions::actionBranchIndexOn,
            &CMOXActions::actionRemoveBaseRepo, &CMOXActions::actionVoidCheckOut,
            &CMOXActions::actionDuplicateChanges, &CMOXActions::actionGraphicalBranchTree},
           false);
}

// Step 8: a branch is held and it is not inactive.
void CMOXActionManager::SetBranchCommands(bool mainline) {
    // Relies on DisableBranchCommandSet having run just before, and on the caller having checked
    // that a branch is held.
    const CMOXBranch* branch = m_enableVariables.GetSelectedBranch();
    const bool frozen = Has(branch, kFrozen);
    const bool snapshot = IsType(branch, kSnapshotBranch);
    const bool ready = IsReady(branch);
    // On a workspace branch the right to create workspaces stands in for the rights to remove and
    // rename. A user with right 35 but neither 37 nor 46 can remove an unfrozen type 0 branch, but
    // not one of type 2.
    const bool ownWorkspace = IsType(branch, kWorkspaceBranch) && CanUserDo(kCreateWorkspace);
    Enable(m_pActions->actionPromoteBranch, !mainline && CanUserDo(kPromote));
    // Rebase is refused on frozen and snapshot branches, while promote above asks only for a
    // non-mainline branch and the right.
    Enable(m_pActions->actionRebaseBranch, !mainline && !frozen && !snapshot && CanUserDo(kRebase));
    Enable(m_pActions->actionRemoveBranch, !mainline && !frozen && (CanUserDo(kDeleteBranch) || ownWorkspace));
    Enable(m_pActions->actionRenameBranch, !mainline && (CanUserDo(kRenameBranch) || ownWorkspace));
    Enable(m_pActions->actionDuplicateChanges, ready && CanUserDo(kDuplicateChanges));
    Enable(m_pActions->actionGraphicalBranchTree, ready);
    // The two rename commands share one place in the interface: exactly one is visible, chosen by
    // whether the mainline is selected.
    m_pActions->actionRenameMainline->setVisible(mainline);
    m_pActions->actionRenameBranch->setVisible(!mainline);
    if (mainline)
        Enable(m_pActions->actionRenameMainline, CanUserDo(kRenameMainline) && !Has(branch, kNeedsUpgradeMask));
    else
        Enable(m_pActions->actionRenameBranch, CanUserDo(kRenameBranch) || ownWorkspace);
    // The common condition for both rollbacks. On a ready, unfrozen mainline with right 80, the
    // promote rollback is enabled and the rebase rollback stays off, as its own line also excludes
    // the mainline.
    const bool rollback = ready && !frozen && !snapshot && CanUserDo(kRollback);
    Enable(m_pActions->actionRollbackPromote, rollback);
    Enable(m_pActions->actionRollbackRebase, !mainline && rollback);
    Enable(m_pActions->actionBranchProperties, ready);
    Enable(m_pActions->actionChangelists, ready);
    Enable(m_pActions->actionManageLabels, ready);
    Enable(m_pActions->actionVoidCheckOut, ready && CanUserDo(kVoidCheckOut));
}

// Steps 11 to 13: check marks and the freeze command's face.
void CMOXActionManager::SetBranchMarksAndFreeze() {
    // The held branch may be null here. Has then gives false, so Frozen, COD and Hidden are
    // unchecked, and Active needs its own null check because it negates the flag.
    const CMOXBranch* branch = m_enableVariables.GetSelectedBranch();
    m_pActions->actionBranchAttribFrozen->setChecked(Has(branch, kFrozen));
    m_pActions->actionBranchAttribActive->setChecked(branch && !Has(branch, kInactive));
    m_pActions->actionBranchAttribCOD->setChecked(Has(branch, kCacheOnDemand));
    m_pActions->actionBranchAttribHidden->setChecked(Has(branch, kHidden));
    m_pActions->actionBranchIndexOn->setChecked(Has(branch, kIndexingOn));
    // The exact opposite of the line above, so one of the two index marks is set and never both.
    m_pActions->actionBranchIndexOff->setChecked(!Has(branch, kIndexingOn));
    // One command serves both directions: the frozen flag picks its text, tool tip and icons, so
    // the face names what a click would do next.
    CMOXAction* freeze = m_pActions->actionFreezeBranch;
    if (Has(branch, kFrozen)) {
        freeze->setToolTip(QStringLiteral("Unfreeze branch"));
        freeze->setText(QStringLiteral("&Unfreeze Branch"));
        freeze->setIcon(IconOf(g_ppixmapUnfreezeBranch), IconOf(g_ppixmapUnfreezeBranchToolbar));
    } else {
        freeze->setToolTip(QStringLiteral("Freeze Branch"));
        freeze->setText(QStringLiteral("Free&ze Branch"));
        freeze->setIcon(IconOf(g_ppixmapFreezeBranch), IconOf(g_ppixmapFreezeBranchToolbar));
    }
    // Whichever face was set, the menu action ends up without a key.
    freeze->m_pMenuAction->setShortcut(QKeySequence());
    // Frozen is deliberately not among the conditions: a frozen branch must keep the command, or
    // it could not be unfrozen.
    Enable(freeze, IsReady(branch) && !Has(branch, kInactive) && !IsType(branch, kSnapshotBranch) &&
                       CanUserDo(kFreeze));
    // Copies the resulting state instead of repeating the condition, since Enable can leave a
    // command disabled although asked to enable it. It must therefore follow the call above.
    Enable(m_pActions->actionBranchAttribFrozen, IsMenuActionEnabled(freeze));
}

// Steps 14 to 16: attributes, indexing and the thumbnails command.
void CMOXActionManager::SetBranchAttributeCommands(bool mainline, CMOXSourceView* view) {
    // Where a right is missing, its block is skipped and the commands stay as
    // DisableBranchCommandSet left them, which is off.
    const CMOXBranch* branch = m_enableVariables.GetSelectedBranch();
    if (CanUserDo(kBranchAttributes)) {
        // Does not test kInactive, since this command must also work on an inactive branch to
        // bring it back. Only a cache that is loading or failed to load rules it out.
        Enable(m_pActions->actionBranchAttribActive, !Has(branch, kLoading | kErrorLoading));
        Enable(m_pActions->actionBranchAttribCOD, !mainline && IsReady(branch) && !Has(branch, kInactive));
        Enable(m_pActions->actionBranchAttribHidden, !branch || IsReady(branch));
    }
    if (CanUserDo(kBranchIndexes)) {
        // The mask adds up to kNotReadyMask plus inactive, so indexing needs a ready, active
        // branch that is neither a workspace nor a snapshot.
        const bool indexable = branch && !Has(branch, kErrorLoading | kLoading | kInactive | kNeedsUpgradeMask) &&
                               !IsType(branch, kWorkspaceBranch) && !IsType(branch, kSnapshotBranch);
        Enable({&CMOXActions::actionBranchIndexOn, &CMOXActions::actionBranchIndexOff}, indexable);
    }
    CMOXClientCacheManager* cache = m_pMainWindow->ClientCache();
    const auto options = cache ? cache->GetMainlineOptions(view->GetMainlineBranchName(), false, nullptr) : nullptr;
    // Without a cache or options nothing is known about thumbnails, so the command and the view
    // marks stay as they are.
    if (!options) return;
    const bool thumbnails = options->GetEnableThumbnails();
    Enable(m_pActions->actionViewSourceThumbs, thumbnails);
    // Thumbnails may be the checked mode when a mainline without them is selected. The mark then
    // moves to Details, so that no disabled mode stays checked.
    if (!thumbnails && m_pActions->actionViewSourceThumbs->isChecked()) {
        m_pActions->actionViewSourceThumbs->setChecked(false);
        m_pActions->actionViewSourceDetails->setChecked(true);
    }
}

// Acts only while the branch pane has the focus; otherwise Properties and Add Bookmark are left to
// whichever pane has it.
void CMOXActionManager::UpdateBranchFocusEnablingForView(CMOXSourceView* view) {
    if (!view || !m_pMainWindow || !view->BranchPaneHasFocus()) return;
    // The lost-focus slot serves as the reset before enabling. It does nothing while focus losses
    // are ignored, so earlier states can then persist past the returns below.
    slotBranchViewLostFocus();
    if (ModelsLostServer()) return;
    const CMOXBranch* branch = m_enableVariables.GetSelectedBranch();
    if (!branch || Has(branch, kErrorLoading | kInactive)) return;
    PopulateAddressBarText(view);
    Enable({&CMOXActions::actionProperties, &CMOXActions::actionAddBookmark}, true);
}

// Holds the view's repository, runs the focus-dependent rules, then decides five commands that
// apply whichever pane has the focus.
void CMOXActionManager::UpdateRepositoryEnablingForView(CMOXSourceView* view) {
    if (!view || !m_pMainWindow) return;
    // A branch already held is kept, even if the view's differs; replacing it is left to the
    // branch update.
    if (!m_enableVariables.GetSelectedBranch()) m_enableVariables.SetSelectedBranch(view->GetSelectedBranch());
    CMOXFileListObj* repository = view->GetSelectedRepo();
    // The cached repository remains the view's, so a clone is handed over; the held object and the
    // cached one are then separate.
    if (!repository && view->GetCachedSelectedRepo()) repository = view->GetCachedSelectedRepo()->Clone();
    m_enableVariables.SetSelectedRepo(repository);
    // Must follow SetSelectedRepo, because the rules it runs read the held repository.
    UpdateRepositoryFocusEnablingForView(view);
    // None of these five is in DisableRepositoryCommandSet, so they need their own reset before
    // the server check.
    Enable({&CMOXActions::actionAddFile, &CMOXActions::actionCreateBranch, &CMOXActions::actionReports,
            &CMOXActions::actionTrackChanges, &CMOXActions::actionDoAdvancedFilter},
           false);
    if (ModelsLostServer()) return;
    const CMOXBranch* branch = m_enableVariables.GetSelectedBranch();
    const CMOXFileListObj* held = m_enableVariables.GetSelectedRepo();
    // Without a held branch the snapshot and frozen tests both pass, and the repository and the
    // right alone decide.
    Enable(m_pActions->actionAddFile, held && !IsTopAndExcluded(held) && !IsType(branch, kSnapshotBranch) &&
                                          !Has(branch, kFrozen) && HasRepositoryRight(kAddFile));
    // One of the three creation rights is enough, since the command covers each kind of branch.
    Enable(m_pActions->actionCreateBranch,
           held && (CanUserDo(kCreateBaseline) || CanUserDo(kCreateWorkspace) || CanUserDo(kCreateSnapshot)));
    Enable(m_pActions->actionReports, CanUserDo(kReports));
    Enable(m_pActions->actionTrackChanges, HasRepositoryRight(kViewHistory));
    // The server check above leaves only status 0 or 202 here. With 202 the filter is available
    // even when no repository is held.
    Enable(m_pActions->actionDoAdvancedFilter, held || ModelStatus() == 202);
}

void CMOXActionManager::slotRepoViewLostFocus() {
    if (!IsFocusLossIgnored()) DisableRepositoryCommandSet();
}

// Covers what the three Set functions for a focused repository tree enable; a command added to one
// of them belongs here too, or it would stay on after the tree loses the focus.
void CMOXActionManager::DisableRepositoryCommandSet() {
    Enable({&CMOXActions::actionCheckIn, &CMOXActions::actionCheckOut, &CMOXActions::actionCreateShare,
            &CMOXActions::actionBreakShare, &CMOXActions::actionBulkFieldChange, &CMOXActions::actionChangeState,
            &CMOXActions::actionCreateRepo, &CMOXActions::actionRemoveRepo, &CMOXActions::actionMoveRepo,
            &CMOXActions::actionRenameRepo, &CMOXActions::actionPushToRepository, &CMOXActions::actionSetWorkingDir,
            &CMOXActions::actionRepoOpenWorkingDir, &CMOXActions::actionGet, &CMOXActions::actionUndoCheckOut,
            &CMOXActions::actionAddToLabel, &CMOXActions::actionShelveFile, &CMOXActions::actionAddToCodeReview,
            &CMOXActions::actionHistory, &CMOXActions::actionDifferences, &CMOXActions::actionWorkingDirDifferences,
            &CMOXActions::actionPromoteFile, &CMOXActions::actionRebaseFile, &CMOXActions::actionProperties,
            &CMOXActions::actionCloak, &CMOXActions::actionAddBookmark, &CMOXActions::actionQuickReportAuditLog,
            &CMOXActions::actionQuickReportCodeReviewCoverage, &CMOXActions::actionQuickReportHistory,
            &CMOXActions::actionQuickReportList, &CMOXActions::actionQuickReportTrend,
            &CMOXActions::actionQuickReportWorkflowProgress},
           false);
}

// Without focus in the repository tree no command changes; a focused branch pane only gets its
// address text refreshed.
void CMOXActionManager::UpdateRepositoryFocusEnablingForView(CMOXSourceView* view) {
    if (!view || !m_pMainWindow) return;
    if (!view->RepoTreeHasFocus()) {
        if (view->BranchPaneHasFocus()) PopulateAddressBarText(view);
        return;
    }
    slotRepoViewLostFocus();
    if (ModelsLostServer()) return;
    PopulateAddressBarText(view);
    const CMOXBranch* branch = m_enableVariables.GetSelectedBranch();
    // On a snapshot or frozen branch the editing commands are skipped and keep the disabled state
    // from the reset above.
    if (!branch || (!IsType(branch, kSnapshotBranch) && !Has(branch, kFrozen))) SetRepositoryEditingCommands(view);
    SetRepositoryCommands();
    SetCloakCommand(view);
}

// Expects the commands to be reset and the branch to be neither snapshot nor frozen; the caller
// checks this, not this method.
void CMOXActionManager::SetRepositoryEditingCommands(CMOXSourceView* view) {
    const CMOXFileListObj* held = m_enableVariables.GetSelectedRepo();
    const bool children = view->GetTopmostRepositoryChildCount() >= 1;
    const bool open = held && !IsTopAndExcluded(held);
    Enable({&CMOXActions::actionCheckIn, &CMOXActions::actionCheckOut}, HasRepositoryRight(kCheckInOut));
    Enable(m_pActions->actionCreateShare, children && open && HasRepositoryRight(kShareFiles));
    Enable(m_pActions->actionBreakShare, children && HasRepositoryRight(kBreakShares));
    Enable(m_pActions->actionBulkFieldChange, HasRepositoryRight(kSetCustomFields));
    Enable(m_pActions->actionChangeState, HasRepositoryRight(kChangeState));
    Enable(m_pActions->actionCreateRepo, HasRepositoryRight(kAddFile) && open);
    const CMOXFileListObj* parent = view->GetParentOfCurrentRepository();
    // A repository without a parent cannot be removed, moved or renamed. Testing movable first
    // also keeps parent from being dereferenced when null in the two path checks below.
    const bool movable = parent && held && !IsUnderExcludedRoot(held);
    Enable(m_pActions->actionRemoveRepo, movable && HasRepositoryRight(kRemoveFile));
    // A move takes the repository out of its parent, so it needs right 87 on the repository and
    // right 26 on the parent's path. Having just one of them leaves it disabled.
    Enable(m_pActions->actionMoveRepo, movable && HasRepositoryRight(kMove) &&
                                           m_enableVariables.HasRightOnPath(parent->m_repositoryPath, kRemoveFile));
    Enable(m_pActions->actionRenameRepo,
           movable && m_enableVariables.HasRightOnPath(parent->m_repositoryPath, kRenameFile));
    // Needs all three rights together, in addition to a working directory.
    Enable(m_pActions->actionPushToRepository, HasWorkingDirectory(held) && HasRepositoryRight(kAddFile) &&
                                                   HasRepositoryRight(kRemoveFile) && HasRepositoryRight(kCheckInOut));
}

// Runs for snapshot and frozen branches too, so a command that must not apply to them tests that
// itself. Undo Check Out is off on a snapshot but allowed on a frozen branch; Add to Label is the
// reverse.
void CMOXActionManager::SetRepositoryCommands() {
    const CMOXBranch* branch = m_enableVariables.GetSelectedBranch();
    const CMOXFileListObj* held = m_enableVariables.GetSelectedRepo();
    Enable(m_pActions->actionSetWorkingDir, true);
    Enable(m_pActions->actionRepoOpenWorkingDir, HasWorkingDirectory(held));
    Enable(m_pActions->actionGet, HasRepositoryRight(kGetFile));
    Enable(m_pActions->actionUndoCheckOut, !IsType(branch, kSnapshotBranch) && HasRepositoryRight(kCheckInOut));
    Enable(m_pActions->actionAddToLabel, !Has(branch, kFrozen) && CanUserDo(kLabelFiles));
    Enable(m_pActions->actionShelveFile, CanUserDo(kModifyShelves));
    Enable(m_pActions->actionAddToCodeReview, HasRepositoryRight(kGetFile));
    Enable(m_pActions->actionHistory, HasRepositoryRight(kViewHistory));
    Enable({&CMOXActions::actionDifferences, &CMOXActions::actionWorkingDirDifferences}, HasWorkingDirectory(held));
    // Both file commands read the state the last branch update left on the branch commands, and so
    // inherit its rules. On a snapshot, rebase is off while promote can be on; on the mainline
    // both are off.
    Enable(m_pActions->actionPromoteFile, IsMenuActionEnabled(m_pActions->actionPromoteBranch) && CanUserDo(kPromote));
    Enable(m_pActions->actionRebaseFile, IsMenuActionEnabled(m_pActions->actionRebaseBranch) && CanUserDo(kRebase));
    Enable(m_pActions->actionProperties, held && !IsTopAndExcluded(held));
    Enable(m_pActions->actionAddBookmark, true);
    Enable({&CMOXActions::actionQuickReportAuditLog, &CMOXActions::actionQuickReportCodeReviewCoverage,
            &CMOXActions::actionQuickReportHistory, &CMOXActions::actionQuickReportList,
            &CMOXActions::actionQuickReportTrend, &CMOXActions::actionQuickReportWorkflowProgress},
           held && CanUserDo(kReports));
}

// Works on the tree model's item instead of the held repository, because cloaking depends on the
// parent item's state as well.
void CMOXActionManager::SetCloakCommand(CMOXSourceView* view) {
    const CMOXRepoTreeModelItem* item = view->GetSelectedRepoModelItem();
    const CMOXRepoTreeModelItem* parent = item ? item->GetParent() : nullptr;
    // Only the top of a cloaked run can be uncloaked. If A and its child B are both cloaked, A
    // offers Uncloak, while B gives false here and stays disabled.
    const bool uncloak = item && item->IsCloaked() && !(parent && parent->IsCloaked());
    bool enabled = uncloak;
    // An item that is not cloaked can be cloaked only below a parent, so the tree's root cannot.
    if (item && !item->IsCloaked()) enabled = parent && item->GetRepository();
    Enable(m_pActions->actionCloak, enabled);
    // The text follows uncloak, not enabled: with no item, or a cloaked item under a cloaked
    // parent, the disabled command reads Cloak.
    m_pActions->actionCloak->setText(uncloak ? QStringLiteral("Uncloa&k Repository")
                                             : QStringLiteral("Cloa&k Repository"));
    m_pActions->actionCloak->setToolTip(uncloak ? QStringLiteral("Uncloak the selected repository")
                                                : QStringLiteral("Cloak the selected repository"));
}
