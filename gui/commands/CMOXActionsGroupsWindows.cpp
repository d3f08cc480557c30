// The groups of the file, branch and history windows. Each owner keeps a
// private table whose commands reach its own slots; every command gets an
// empty key sequence and a status tip and keeps the default shortcut context.
#include <QAction>

#include "gui/commands/CMOXActionsGroups.h"
#include "gui/framework/dialogs/MOXIconSet.h"

using namespace MOXActionGroups;

namespace {

// The repository browser's entries are the main window's, made here as
// one-icon commands without a toolbar action.
const Row kZazoRepoBrowserWindow[] = {
    {nullptr, "Create &Repository...", &g_ppixmapCreateRepo, "Create a new repository", "slotactionCreateRepo()", 0, 0, kDefaultContext, -1, nullptr, nullptr, &CMOXActions::actionCreateRepo},
    {nullptr, "Set &Working Directory...", &g_ppixmapSetWorkingDirectory, "Set the repository working directory", "slotactionSetWorkingDir()", 0, 0, kDefaultContext, -1, nullptr, nullptr, &CMOXActions::actionSetWorkingDir},
    {nullptr, "&Info", &g_ppixmapProperties, "Info", "slotactionProperties()", 0, 0, kDefaultContext, -1, nullptr, nullptr, &CMOXActions::actionProperties},
};

// Each row gives the CMOXActions member that holds the command, then its text, icon, status tip
// and slot, and leaves the remaining Row fields at their defaults. The slots are plain strings, so
// the compiler does not notice when an owner's slot is renamed; the string has to change with it.
// The mnemonic letters in this table are all different, so a new row with an ampersand needs a
// free letter: D, for example, is taken by Differences. The token %INTG_L% is stored as it stands,
// in both the text and the tip.
const Row kHistory[] = {
    {&CMOXActions::actionHistoryAddToCodeReview, "Add to Code Review...", &g_ppixmapAddToCodeReview, "Add the selected versions to code review", "slotAddToCodeReview()"},
    {&CMOXActions::actionHistoryAttachToDefect, "&Attach to %INTG_L%...", &g_ppixmapZQLogoAttached, "Attach to %INTG_L%...", "slotAttachToDefect()"},
    {&CMOXActions::actionHistoryCheckOut, "Check &Out...", &g_ppixmapCheckOut, "Check out", "slotCheckOut()"},
    {&CMOXActions::actionHistoryCreateLabel, "Add to &Label...", &g_ppixmapCreateLabel, "Add to label", "slotCreateLabel()"},
    {&CMOXActions::actionHistoryDetails, "De&tails", &g_ppixmapHistory_Details, "Details", "slotDetails()"},
    {&CMOXActions::actionHistoryDifferences, "&Differences", &g_ppixmapDifferences, "Differences", "slotDifferences()"},
    {&CMOXActions::actionHistoryDifferencesReport, "Differences Re&port", &g_ppixmapDiffReport, "Differences report", "slotDifferencesReport()"},
    {&CMOXActions::actionHistoryEditFile, "&Edit File", &g_ppixmapEditFile, "Edit file", "slotEditFile()"},
    {&CMOXActions::actionHistoryGet, "&Get...", &g_ppixmapGet, "Get", "slotGet()"},
    {&CMOXActions::actionHistoryReviewChanges, "Review Changes", &g_ppixmapCodeReviewFile, "Review differences for the selected historic versions", "slotReviewChanges()"},
    {&CMOXActions::actionHistoryRollbackFile, "&Rollback File...", &g_ppixmapRollback, "Rollback file", "slotRollbackFile()"},
    {&CMOXActions::actionHistorySetState, "Set &State...", &g_ppixmapChangeState, "Set state", "slotSetState()"},
    {&CMOXActions::actionHistoryShowLabel, "Show La&bels", &g_ppixmapManageLabels, "Show labels", "slotShowLabel()"},
    {&CMOXActions::actionHistoryTrackChanges, "Track Changes", &g_ppixmapTrackChanges, "Track changes", "slotTrackChanges()"},
    {&CMOXActions::actionHistoryViewChangelist, "View &Changelist", &g_ppixmapChangelist, "View changelist", "slotViewChangelist()"},
    {&CMOXActions::actionHistoryViewCodeReviews, "View Code Reviews", &g_ppixmapCodeReview, "View code reviews that contain the selected version", "slotViewCodeReviews()"},
    {&CMOXActions::actionHistoryViewDefect, "V&iew Attached", &g_ppixmapZQDefect, "View Attached", "slotViewDefect()"},
    {&CMOXActions::actionHistoryViewFile, "&View File", &g_ppixmapViewFile, "View file", "slotViewFile()"},
    {&CMOXActions::actionHistoryFileHistory, "View &File History", &g_ppixmapHistory, "View File History", "slotFileHistory()"},
};

// Row order carries meaning here, because InitializeChangelistsGroup picks its sentinel by
// position. View Details is at index 0, which puts Commit Changelist at index 1; a row inserted
// above it would move it to index 2 while the call still passes 1. The slots share the prefix
// slotactionCL except in the code review row, which uses slotAddToCodeReview(), a name the history
// and risk tables also use for their own owners.
const Row kChangelists[] = {
    {&CMOXActions::actionCLDetails, "View De&tails", &g_ppixmapHistory_Details, "View the details for a changelist or event", "slotactionCLDetails()"},
    {&CMOXActions::actionCLCommitCL, "&Commit Changelist", &g_ppixmapChangelistCommit, "Commit a changelist to the server", "slotactionCLCommitCL()"},
    {&CMOXActions::actionCLRenameCL, "Re&name Changelist", &g_ppixmapRename, "Rename a changelist", "slotactionCLRenameCL()"},
    {&CMOXActions::actionCLRemoveCL, "&Remove Changelist", &g_ppixmapDelete, "Remove a changelist", "slotactionCLRemoveCL()"},
    {&CMOXActions::actionCLSetComment, "&Set Comment", &g_ppixmapComment, "Set the comments for files in a changelist", "slotactionCLSetComment()"},
    {&CMOXActions::actionCLLinkWithDefects, "&Attach to Pelcor ALM", &g_ppixmapZQLogoAttached, "Attach files to Pelcor ALM", "slotactionCLLinkWithDefects()"},
    {&CMOXActions::actionCLEditAction, "&Edit Action Details", &g_ppixmapProperties, "Edit details about the selected action", "slotactionCLEditAction()"},
    {&CMOXActions::actionCLMoveAction, "M&ove Action", &g_ppixmapMoveCLAction, "Move an action to another changelist", "slotactionCLMoveAction()"},
    {&CMOXActions::actionCLRemoveAction, "Remo&ve Action", &g_ppixmapRemoveFiles, "Remove an action from a changelist", "slotactionCLRemoveAction()"},
    {&CMOXActions::actionCLDifferences, "&Differences", &g_ppixmapDifferences, "Compare a file with another version", "slotactionCLDifferences()"},
    {&CMOXActions::actionCLMerge, "&Merge", &g_ppixmapMerge, "Merge a file", "slotactionCLMerge()"},
    {&CMOXActions::actionCLGet, "&Get", &g_ppixmapGet, "Get a file", "slotactionCLGet()"},
    {&CMOXActions::actionCLHistory, "&History", &g_ppixmapHistory, "Get history of a file", "slotactionCLHistory()"},
    {&CMOXActions::actionCLViewFile, "&View File", &g_ppixmapViewFile, "View a file", "slotactionCLViewFile()"},
    {&CMOXActions::actionCLEditFile, "Edit &File", &g_ppixmapEditFile, "Edit file", "slotactionCLEditFile()"},
    {&CMOXActions::actionCLLabel, "Add to &Label...", &g_ppixmapCreateLabel, "Add file to label", "slotactionCLLabel()"},
    {&CMOXActions::actionCLAddToCodeReview, "Add to Code Revie&w", &g_ppixmapAddToCodeReview, "Add changes to code review", "slotAddToCodeReview()"},
    {&CMOXActions::actionCLDuplicateChanges, "&Duplicate Changes", &g_ppixmapDuplicateChanges, "Duplicate Changes", "slotactionCLDuplicateChanges()"},
    {&CMOXActions::actionCLRollbackChanges, "Roll&back Changes", &g_ppixmapRollbackChanges, "Rollback changes made from changelist", "slotactionCLRollbackChanges()"},
};

// These commands have members of their own even where text and icon match another group. The Info
// row, for example, fills actionRepoPropProperties, not the actionProperties of the main window,
// so a state set on one member is not set on the other. The Destroy row borrows the pixmap of the
// remove commands, so an icon does not identify a command; the member does.
const Row kRepositoryProperties[] = {
    {&CMOXActions::actionRepoPropRestore, "&Restore...", &g_ppixmapRestore, "Restore", "slotactionRepoPropRestore()"},
    {&CMOXActions::actionRepoPropDestroy, "&Destroy...", &g_ppixmapRemoveFiles, "Destroy", "slotactionRepoPropDestroy()"},
    {&CMOXActions::actionRepoPropHistory, "&History", &g_ppixmapHistory, "History", "slotactionRepoPropHistory()"},
    {&CMOXActions::actionRepoPropProperties, "&Info", &g_ppixmapProperties, "Info", "slotactionRepoPropProperties()"},
};

// Merge and Copy come in pairs, one for each direction: the MergeTo1 and CopyTo1 rows have the
// arrow "<<" in their text, the MergeTo2 and CopyTo2 rows ">>". Both halves of a pair have the
// same icon and status tip, so the arrow is all that tells the user which way the files go, and
// text and slot must be changed together. In the Copy rows the ampersand stands before the arrow,
// which makes "<" and ">" the mnemonics; the other rows use letters, none of them twice.
const Row kBranchDiff[] = {
    {&CMOXActions::actionBranchDiffDifferences, "&Differences", &g_ppixmapDifferences, "File differences", "slotBranchDiffDifferences()"},
    {&CMOXActions::actionBranchDiffDiffReport, "Diff &Report", &g_ppixmapDiffReport, "Get difference report", "slotBranchDiffDiffReport()"},
    {&CMOXActions::actionBranchDiffView, "&View", &g_ppixmapViewFile, "View file", "slotBranchDiffView()"},
    {&CMOXActions::actionBranchDiffHistory, "&History", &g_ppixmapHistory_Details, "View history", "slotBranchDiffHistory()"},
    {&CMOXActions::actionBranchDiffProperties, "&Info", &g_ppixmapProperties, "View Info", "slotBranchDiffProperties()"},
    {&CMOXActions::actionBranchDiffMergeTo1, "<< M&erge", &g_ppixmapMerge, "Merge file", "slotBranchDiffMergeTo1()"},
    {&CMOXActions::actionBranchDiffMergeTo2, "Mer&ge >>", &g_ppixmapMerge, "Merge file", "slotBranchDiffMergeTo2()"},
    {&CMOXActions::actionBranchDiffCopyTo1, "&<< Copy", &g_ppixmapCopy, "Copy files", "slotBranchDiffCopyTo1()"},
    {&CMOXActions::actionBranchDiffCopyTo2, "Copy &>>", &g_ppixmapCopy, "Copy files", "slotBranchDiffCopyTo2()"},
    {&CMOXActions::actionBranchDiffRemove, "Rem&ove", &g_ppixmapRemoveFiles, "Remove file or repository", "slotBranchDiffRemove()"},
    {&CMOXActions::actionBranchDiffRestore, "Res&tore", &g_ppixmapRollback, "Restore file or repository", "slotBranchDiffRestore()"},
    {&CMOXActions::actionBranchDiffRename, "Re&name", &g_ppixmapRename, "Rename file or repository", "slotBranchDiffRename()"},
    {&CMOXActions::actionBranchDiffPromote, "Pro&mote", &g_ppixmapPromoteFile, "Promote file", "slotBranchDiffPromote()"},
    {&CMOXActions::actionBranchDiffRebase, "Re&base", &g_ppixmapRebaseFile, "Rebase file", "slotBranchDiffRebase()"},
    {&CMOXActions::actionBranchDiffExpandAll, "E&xpand All", &g_ppixmapRepoOpened, "Expand all repositories", "slotBranchDiffExpandAll()"},
    {&CMOXActions::actionBranchDiffCollapseAll, "Co&llapse All", &g_ppixmapRepoClosed, "Collapse all repositories", "slotBranchDiffCollapseAll()"},
};

// The owner keeps List and Details exclusive itself; the last two share a slot.
const Row kAddFiles[] = {
    {&CMOXActions::actionViewList, "List", nullptr, "View files in a list", "slotactionViewList()", kCheckable},
    {&CMOXActions::actionViewDetails, "Details", nullptr, "View files with details", "slotactionViewDetails()", kCheckable},
    {&CMOXActions::actionShowAllFiles, "Show All Files", nullptr, "Show files already added to Tavrin MOX", "slotactionShowAllFiles()", kCheckable},
    {&CMOXActions::actionShowSymbolicLinks, "Show Symbolic Links", nullptr, "Show files that are symbolic links", "slotResetFilterOptions()", kCheckable},
    {&CMOXActions::actionShowHiddenFiles, "Show Hidden Files", nullptr, "Show files that are marked as hidden", "slotResetFilterOptions()", kCheckable},
};

// Slot names such as slotViewFile() and slotDifferences() also occur in other tables of this file.
// They do not clash, because each group is built for its own receiver and the name is meant for
// that object alone. No text here has an ampersand, so these entries have no mnemonics.
const Row kShelves[] = {
    {&CMOXActions::actionShelvesShelveFiles, "Shelve Files...", &g_ppixmapAddToShelf, "Add files to shelf", "slotShelveFiles()"},
    {&CMOXActions::actionShelvesUnshelveFiles, "Unshelve Files...", &g_ppixmapUnshelf, "Get files from shelf", "slotUnshelveFiles()"},
    {&CMOXActions::actionShelvesViewFile, "View File", &g_ppixmapViewFile, "View shelved file", "slotViewFile()"},
    {&CMOXActions::actionShelvesDifferences, "Differences...", &g_ppixmapDifferences, "View differences for shelved file", "slotDifferences()"},
    {&CMOXActions::actionShelvesCreateShelf, "Create Shelf...", &g_ppixmapCreateShelf, "Create a new shelf", "slotCreateShelf()"},
    {&CMOXActions::actionShelvesEditShelf, "Edit Shelf...", &g_ppixmapEditShelf, "Edit an existing shelf", "slotEditShelf()"},
    {&CMOXActions::actionShelvesDelete, "Delete", &g_ppixmapDeleteShelf, "Delete selected shelves or shelved files", "slotDelete()"},
};

// View Local and View Server share one icon and differ in text, tip and slot, so a mix-up of their
// slots would not show in the menu. View Server and Shelve have no mnemonic, and the letters of
// the other rows are all different: Info uses O and Check In uses K, for example.
const Row kWorkingDirDiff[] = {
    {&CMOXActions::actionWDDiffDifferences, "&Differences...", &g_ppixmapDifferences, "Differences", "slotDifferences()"},
    {&CMOXActions::actionWDDiffMerge, "&Merge...", &g_ppixmapMerge, "Merge", "slotMerge()"},
    {&CMOXActions::actionWDDiffViewLocal, "&View Local", &g_ppixmapViewFile, "View local file", "slotViewLocal()"},
    {&CMOXActions::actionWDDiffViewServer, "View Server", &g_ppixmapViewFile, "View server file", "slotViewServer()"},
    {&CMOXActions::actionWDDiffHistory, "&History...", &g_ppixmapHistory, "History", "slotHistory()"},
    {&CMOXActions::actionWDDiffProperties, "Inf&o", &g_ppixmapProperties, "Info", "slotProperties()"},
    {&CMOXActions::actionWDDiffGet, "&Get...", &g_ppixmapGet, "Get", "slotGet()"},
    {&CMOXActions::actionWDDiffAdd, "&Add...", &g_ppixmapAddFile, "Add", "slotAdd()"},
    {&CMOXActions::actionWDDiffCheckIn, "Chec&k In", &g_ppixmapCheckIn, "Check in", "slotCheckIn()"},
    {&CMOXActions::actionWDDiffShelve, "Shelve...", &g_ppixmapAddToShelf, "Shelve", "slotShelve()"},
    {&CMOXActions::actionWDDiffRemove, "R&emove...", &g_ppixmapDelete, "Remove", "slotRemove()"},
};

// The slot for View File is slotView() here, while the history and shelves tables call theirs
// slotViewFile(), so a row copied from one of those tables needs its slot string adapted to this
// owner. The member names start with actionRisk, which keeps these commands apart from the history
// window's commands of the same text.
const Row kAnalyzeRisk[] = {
    {&CMOXActions::actionRiskHistory, "History", &g_ppixmapHistory, "History", "slotHistory()"},
    {&CMOXActions::actionRiskReviewFile, "Review File", &g_ppixmapCodeReviewFile, "Review the selected file", "slotReviewFile()"},
    {&CMOXActions::actionRiskAddToCodeReview, "Add to Code Review", &g_ppixmapAddToCodeReview, "Add the selected files to a code review", "slotAddToCodeReview()"},
    {&CMOXActions::actionRiskViewCodeReviews, "View Code Reviews", &g_ppixmapCodeReview, "View code reviews", "slotViewCodeReviews()"},
    {&CMOXActions::actionRiskView, "View File", &g_ppixmapViewFile, "View file", "slotView()"},
    {&CMOXActions::actionRiskBulkCustomFields, "Bulk Custom Field Changes", &g_ppixmapBulkFieldChange, "Change custom fields for multiple files", "slotBulkCustomFields()"},
    {&CMOXActions::actionRiskChangeState, "Change State", &g_ppixmapChangeState, "Change file workflow state", "slotChangeState()"},
    {&CMOXActions::actionRiskProperties, "Properties", &g_ppixmapProperties, "Properties", "slotProperties()"},
};

}  // namespace

// This group fills members that are not private to its window. The context-menu code, for example,
// reads actionProperties for the branch menu's Info entry, so a change to that row's text or icon
// can show there too when both use the same command table. The other groups in this file fill
// members named for their own window or dialog, or for a view option.
bool CMOXActions::InitializeZazoRepoBrowserWindowGroup(QObject* receiver) {
    // The sentinel is row 0, Create Repository. Its first field is null, as in the other two rows,
    // and the command's member stands in the last field instead.
    return Build(*this, MakeGroup(kZazoRepoBrowserWindow, 0), receiver);
}

// The receiver must have the slots named in kHistory, such as slotGet() and slotDetails(). The
// parameter is a plain QObject pointer, so passing the wrong owner still compiles.
bool CMOXActions::InitializeHistoryGroup(QObject* receiver) {
    // Row 0, Add to Code Review, is the sentinel. A row placed above it would take over that part
    // without any change to this call.
    return Build(*this, MakeGroup(kHistory, 0), receiver);
}

// The sentinel is the second entry, "&Commit Changelist".
bool CMOXActions::InitializeChangelistsGroup(QObject* receiver) {
    // The index counts from zero, so 1 means the second row. The other groups in this file pass 0,
    // which makes this the one call to recheck whenever the top of its table changes.
    return Build(*this, MakeGroup(kChangelists, 1), receiver);
}

// The receiver needs the four slotactionRepoProp slots of the table; the same names without that
// prefix would belong to other owners.
bool CMOXActions::InitializeRepositoryPropertiesGroup(QObject* receiver) {
    // The sentinel is row 0, Restore. The bool is whatever Build returns, passed on without a
    // check of its own.
    return Build(*this, MakeGroup(kRepositoryProperties, 0), receiver);
}

// The receiver must have the slotBranchDiff slots, among them both halves of the Merge and Copy
// pairs, since each direction has its own slot and none takes an argument.
bool CMOXActions::InitializeBranchDiffGroup(QObject* receiver) {
    // The sentinel is row 0, Differences, so sorting the table by text would put another command
    // in its place.
    return Build(*this, MakeGroup(kBranchDiff, 0), receiver);
}

// This is the one group here made of checkable commands, and its rows have a null icon. Both
// filter toggles, for symbolic links and for hidden files, name slotResetFilterOptions(), so that
// one slot has to serve a change of either.
bool CMOXActions::InitializeAddFilesGroup(QObject* receiver) {
    // The sentinel is row 0, List, which is an ordinary checkable command as well.
    return Build(*this, MakeGroup(kAddFiles, 0), receiver);
}

// The receiver has to be the shelves owner itself: another window with a slotViewFile() or
// slotDifferences() would match some of the names but not slotUnshelveFiles().
bool CMOXActions::InitializeShelvesGroup(QObject* receiver) {
    // The sentinel is row 0, Shelve Files.
    return Build(*this, MakeGroup(kShelves, 0), receiver);
}

// The receiver's slots have short names such as slotGet() and slotAdd(), without a window prefix,
// so the table and the receiver passed here must belong together.
bool CMOXActions::InitializeWorkingDirDiffGroup(QObject* receiver) {
    // The sentinel is row 0, Differences; it fills actionWDDiffDifferences, not the branch
    // window's member of the same text.
    return Build(*this, MakeGroup(kWorkingDirDiff, 0), receiver);
}

// As with the other groups, the commands land in members of this table object, so a second
// CMOXActions needs its own call with its own receiver.
bool CMOXActions::InitializeAnalyzeRiskGroup(QObject* receiver) {
    // The sentinel is row 0, History.
    return Build(*this, MakeGroup(kAnalyzeRisk, 0), receiver);
}
