// The main window's own command rows: each command of its group with its
// texts, icons, keys and check behaviour, and the call of the main-window
// slot it makes, bound at compile time so a misspelt or missing slot does not
// compile. The command table builds the group from these rows (installed on
// it when the program loads, and again by the action manager).
#include "gui/mainframe/CMOXActionsMainWindow.h"

#include <iterator>

#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXActionsGroups.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/mainframe/CMOXDocWindow.h"

namespace {

using MOXActionGroups::MainRow;

// The handler of a row: a call of one of the main window's slots on the
// window the table connects to (only ever the main window).
#define MOX_ON(slot) [](QObject& window) { static_cast<CMOXDocWindow&>(window).slot(); }, #slot
#define MOX_NONE nullptr, nullptr
// Builds a row with two pictures: the given icon, and the one whose name is the same with Toolbar
// added. Passing g_ppixmapGet yields &g_ppixmapGet and &g_ppixmapGetToolbar, so a new Dual row
// compiles only if both are declared. The row keeps their addresses, so building it does not read
// the pictures. The nine arguments fill fourteen places by position: the handler argument expands
// to two of them, the call and the slot's name, and the macro adds the kind, the command's name as
// text, the second picture and a null. A change to the order of places in MainRow must be made in
// all four row macros.
#define MOX_DUAL(name, handler, text, tip, icon, key, key2, checkable, group) \
    {MainRow::Dual, &CMOXActions::name, nullptr, #name, handler, text, tip, &icon, &icon##Toolbar, key, key2, checkable, group}
// Builds a row with a single picture. No name is pasted together here, so the icon needs no
// Toolbar twin, and the toolbar place is null. The same picture may serve both sorts of row:
// g_ppixmapRename is used by the Dual row of actionRenameFile and by the Icon row of
// actionRenameRepo. The command's member pointer goes in the second pointer place and the first
// stays null, the reverse of a Dual row. Turning an Icon row into a Dual one therefore asks for
// two things: the Toolbar picture must exist, and the member must have the type that the first
// place takes.
#define MOX_ICON(name, handler, text, tip, icon, key, key2, checkable, group) \
    {MainRow::Icon, nullptr, &CMOXActions::name, #name, handler, text, tip, &icon, nullptr, key, key2, checkable, group}
// Builds a row without pictures. It takes eight arguments, one fewer than the other two command
// macros, because both picture places are filled with null here; a row moved over from MOX_ICON
// must drop its icon or the preprocessor rejects the argument count. The checkable commands of the
// table are all Text rows. A null group with checkable true, as in actionViewBranchTree, gives a
// command that belongs to no group of this table. The two file list views name
// actionGroupFileListView and the two window modes name actionGroupWindowMode, so each pair shares
// one group. The group is given as a member pointer, like the command itself.
#define MOX_TEXT(name, handler, text, tip, key, key2, checkable, group) \
    {MainRow::Text, nullptr, &CMOXActions::name, #name, handler, text, tip, nullptr, nullptr, key, key2, checkable, group}
// Builds a row that has a command member and its name but nothing to show or run. The two handler
// places, both texts, both pictures, both keys and the group are null, and checkable is false, so
// code that walks the rows has to look at the kind before it uses a handler or a text. The nulls
// are written out one by one to keep the fourteen places in step with the other macros: one too
// few would move false into a key's place. The member pointer sits in the second pointer place, as
// in Icon and Text rows, so Ready lets a separator through at once.
#define MOX_SEPARATOR(name) \
    {MainRow::Separator, nullptr, &CMOXActions::name, #name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, \
     nullptr, nullptr, false, nullptr}

// The slot is given apart from the command because the two names do not always match:
// actionWorkingDirDifferences calls slotactionDifferences, actionRenameMainline calls
// slotactionRenameBranch, and actionPreferences calls slotactionUserOptions. Renaming or removing
// one of those slots thus touches more than one row. No key appears twice in the table, and a new
// row should keep it so, since Qt treats a shortcut shared by two enabled actions in one context
// as ambiguous and triggers neither. The second key is an alternative for the same command, as
// Ctrl+Shift+D is beside Ctrl+D for actionDifferences. An ampersand in a text marks the mnemonic
// letter after it, as in Qt menus.
const MainRow kMainWindowGroup[] = {
    MOX_ICON(actionConnect, MOX_ON(slotactionConnect), "Co&nnect to Server...", "Connect to a new server", g_ppixmapConnect, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionDisconnect, MOX_ON(slotactionDisconnect), "Logout and &Disconnect", "Logout of current server", g_ppixmapDisconnect, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionSaveFileList, MOX_ON(slotactionSaveFileList), "&Save File List As...", "Save selected file list", g_ppixmapSave, "Ctrl+S", nullptr, false, nullptr),
    MOX_ICON(actionPrintFileList, MOX_ON(slotactionPrintFileList), "&Print File List...", "Print selected file list", g_ppixmapPrint, "Ctrl+P", nullptr, false, nullptr),
    MOX_ICON(actionGoToLocation, MOX_ON(slotactionGoToLocation), "&Go To Location...", "Go to MOX server location", g_ppixmapGoToLocation, nullptr, nullptr, false, nullptr),
    MOX_TEXT(actionExit, MOX_ON(slotactionExit), "E&xit", "Quit the application", nullptr, nullptr, false, nullptr),
    MOX_ICON(actionCopy, MOX_ON(slotactionCopy), "&Copy", "Copy", g_ppixmapCopy, "Ctrl+C", nullptr, false, nullptr),
    MOX_DUAL(actionSelectAll, MOX_ON(slotactionSelectAll), "Select &All", "Select all files in the source tree list", g_ppixmapSelectAll, "Ctrl+A", nullptr, false, nullptr),
    MOX_DUAL(actionSelectNone, MOX_ON(slotactionSelectNone), "Select &None", "Deselect all files in the source tree list", g_ppixmapUnSelectAll, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionClearActivityLog, MOX_ON(slotactionClearActivityLog), "C&lear Activity Log", "Delete all entries in the activity log", g_ppixmapClearList, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionDoAdvancedFilter, MOX_ON(slotactionDoAdvancedFilter), "Advanced &Find Files", "Perform an advanced search for files", g_ppixmapAdvancedFilter, "Ctrl+Shift+F", nullptr, false, nullptr),
    MOX_DUAL(actionViewExistingSourceTree, MOX_ON(slotactionViewExistingSourceTree), "&Existing Source Tree", "Show the source tree view", g_ppixmapSourceView, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionViewSourceTree, MOX_ON(slotactionViewSourceTree), "&New Source Tree", "Open a new source tree view", g_ppixmapNewSourceView, "Ctrl+N", nullptr, false, nullptr),
    MOX_DUAL(actionViewShelves, MOX_ON(slotactionViewShelves), "Shel&ves", "View/edit shelves", g_ppixmapShelves, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionViewCodeReviews, MOX_ON(slotactionViewCodeReviews), "Code Reviews", "View/edit code reviews", g_ppixmapCodeReview, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionAnalyzeRisk, MOX_ON(slotactionAnalyzeRisk), "Analyze Risk", "View Analyze Risk window", g_ppixmapAnalyzeRisk, nullptr, nullptr, false, nullptr),
    MOX_TEXT(actionViewBranchTree, MOX_ON(slotactionViewBranchTree), "&Branch Tree", "Toggles the branch tree window in the source tree view", "F6", nullptr, true, nullptr),
    MOX_TEXT(actionViewDetailsPane, MOX_ON(slotactionViewDetailsPane), "File &Details Pane", "Show/hide the file details pane", "F7", nullptr, true, nullptr),
    MOX_TEXT(actionViewActivityLog, MOX_ON(slotactionViewActivityLog), "A&ctivity Log", "Show/hide the activity log", "F8", nullptr, true, nullptr),
    MOX_TEXT(actionViewInformation, MOX_ON(slotactionViewInformation), "Information", "Show/hide the information window", nullptr, nullptr, true, nullptr),
    MOX_TEXT(actionViewPendingChangelists, MOX_ON(slotactionViewPendingChangelists), "&Pending Changelists", "Show/hide the pending changelists", "Ctrl+Y", nullptr, true, nullptr),
    MOX_TEXT(actionViewSourceDetails, MOX_ON(slotactionViewSourceDetails), "&Details", "Shows the file list view details", nullptr, nullptr, true, &CMOXActions::actionGroupFileListView),
    MOX_TEXT(actionViewSourceThumbs, MOX_ON(slotactionViewSourceThumbs), "&Thumbnails", "Shows the file list view thumbnails", nullptr, nullptr, true, &CMOXActions::actionGroupFileListView),
    MOX_TEXT(actionViewSemiSDI, MOX_ON(slotactionViewSemiSDI), "&SDI", "Shows multiple top level windows.", nullptr, nullptr, true, &CMOXActions::actionGroupWindowMode),
    MOX_TEXT(actionViewMDI, MOX_ON(slotactionViewMDI), "&MDI", "Shows docked view.", nullptr, nullptr, true, &CMOXActions::actionGroupWindowMode),
    MOX_TEXT(actionToolbarHideShowMac, MOX_ON(slotactionToolbarHideShowMac), "Hide Toolbar", "Show/hide the toolbar", "Ctrl+Alt+T", nullptr, false, nullptr),
    MOX_TEXT(actionViewFullScreen, MOX_ON(slotactionViewFullScreen), "Enter Full Screen", "Enter Full Screen", "Ctrl+Meta+F", nullptr, false, nullptr),
    MOX_TEXT(actionToolbarCustomizeMac, MOX_ON(slotactionToolbarCustomizeMac), "C&ustomize Toolbar...", "Customize the user defined toolbar", nullptr, nullptr, false, nullptr),
    MOX_TEXT(actionStatusBar, MOX_ON(slotactionStatusBar), "St&atus Bar", "Show/hide the status bar", nullptr, nullptr, true, nullptr),
    MOX_DUAL(actionHardRefresh, MOX_ON(slotactionHardRefresh), "&Refresh", "Refresh all views", g_ppixmapRefresh, "F5", nullptr, false, nullptr),
    MOX_DUAL(actionGet, MOX_ON(slotactionGet), "&Get", "Get", g_ppixmapGet, "Ctrl+G", nullptr, false, nullptr),
    MOX_DUAL(actionCheckIn, MOX_ON(slotactionCheckIn), "Check &In", "Check in", g_ppixmapCheckIn, "Ctrl+I", nullptr, false, nullptr),
    MOX_DUAL(actionCheckOut, MOX_ON(slotactionCheckOut), "Check &Out", "Check out", g_ppixmapCheckOut, "Ctrl+O", nullptr, false, nullptr),
    MOX_DUAL(actionUndoCheckOut, MOX_ON(slotactionUndoCheckOut), "&Undo Check Out", "Undo check out", g_ppixmapUndoCheckOut, "Ctrl+U", nullptr, false, nullptr),
    MOX_DUAL(actionAddToLabel, MOX_ON(slotactionAddToLabel), "Add &Label...", "Add label to file or repository", g_ppixmapCreateLabel, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionCreateShare, MOX_ON(slotactionCreateShare), "&Share Files...", "Share files", g_ppixmapShare, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionBreakShare, MOX_ON(slotactionBreakShare), "&Break Shares...", "Break shares", g_ppixmapBreakShare, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionGraphicalBranchTree, MOX_ON(slotactionGraphicalBranchTree), "Graphical Branch Tree", "Graphical Branch Tree", g_ppixmapGraphicalBranchTree, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionGraphicalHistory, MOX_ON(slotactionGraphicalHistory), "Graphical History", "Graphical History", g_ppixmapGraphicalHistory, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionHistory, MOX_ON(slotactionHistory), "&History", "History", g_ppixmapHistory, "Ctrl+Shift+H", nullptr, false, nullptr),
    MOX_DUAL(actionDifferences, MOX_ON(slotactionDifferences), "&Differences...", "Differences", g_ppixmapDifferences, "Ctrl+D", "Ctrl+Shift+D", false, nullptr),
    MOX_DUAL(actionMerge, MOX_ON(slotactionMerge), "&Merge...", "Merge", g_ppixmapMerge, "Ctrl+Shift+M", nullptr, false, nullptr),
    MOX_DUAL(actionReviewFile, MOX_ON(slotactionReviewFile), "Review File...", "Review the selected file", g_ppixmapCodeReviewFile, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionAddToCodeReview, MOX_ON(slotactionAddToCodeReview), "Add to Code Review...", "Add the selected files to a code review", g_ppixmapAddToCodeReview, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionViewCodeReviewsForFile, MOX_ON(slotactionViewCodeReviewsForFile), "View Code Reviews", "View code reviews that contain the selected file", g_ppixmapCodeReview, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionViewUnaddressedComments, MOX_ON(slotactionViewUnaddressedComments), "View Unaddressed Comments", "View unaddressed code review comments for the selected file", g_ppixmapViewUnaddressedComments, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionAddFile, MOX_ON(slotactionAddFile), "Add &Files...", "Add files", g_ppixmapAddFile, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionShelveFile, MOX_ON(slotactionShelveFile), "Shelve Files...", "Shelve files", g_ppixmapAddToShelf, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionViewFile, MOX_ON(slotactionViewFile), "Vie&w File", "View file", g_ppixmapViewFile, "Ctrl+J", nullptr, false, nullptr),
    MOX_DUAL(actionEditFile, MOX_ON(slotactionEditFile), "&Edit File", "Edit file", g_ppixmapEditFile, "Ctrl+E", nullptr, false, nullptr),
    MOX_DUAL(actionOpenLocalFile, MOX_ON(slotactionOpenLocalFile), "Open &Local File", "Open Local File", g_ppixmapOpenLocalFile, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionRemoveFile, MOX_ON(slotactionRemoveFile), "&Remove File...", "Remove file", g_ppixmapRemoveFiles, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionMoveFile, MOX_ON(slotactionMoveFile), "Mo&ve Files...", "Move files", g_ppixmapMoveFiles, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionAttachToDefect, MOX_ON(slotactionAttachToDefect), "&Attach to Pelcor ALM...", "Attach to Pelcor ALM", g_ppixmapZQLogoAttached, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionBulkFieldChange, MOX_ON(slotactionBulkFieldChange), "Bul&k Custom Field Changes...", "Change custom fields for multiple files", g_ppixmapBulkFieldChange, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionChangeState, MOX_ON(slotactionChangeState), "&Change State...", "Change file workflow state", g_ppixmapChangeState, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionProperties, MOX_ON(slotactionProperties), "&Info", "Info", g_ppixmapProperties, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionRenameFile, MOX_ON(slotactionRenameFile), "Re&name File...", "Rename file", g_ppixmapRename, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionRenameRepo, MOX_ON(slotactionRenameRepo), "Re&name Repository...", "Rename the selected repository", g_ppixmapRename, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionCreateRepo, MOX_ON(slotactionCreateRepo), "Create &Repository...", "Create a new repository", g_ppixmapCreateRepo, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionSetWorkingDir, MOX_ON(slotactionSetWorkingDir), "Set &Working Directory...", "Set the repository working directory", g_ppixmapSetWorkingDirectory, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionRemoveRepo, MOX_ON(slotactionRemoveRepo), "Remo&ve Repository...", "Remove the selected repository", g_ppixmapRemoveRepo, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionMoveRepo, MOX_ON(slotactionMoveRepo), "&Move Repository...", "Move repository", g_ppixmapMoveRepository, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionPushToRepository, MOX_ON(slotactionPushToRepository), "&Push to Repository...", "Push to repository", g_ppixmapPushToRepository, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionCloak, MOX_ON(slotactionCloak), "Cloa&k Repository", "Cloak the selected repository", g_ppixmapCloak, "Ctrl+T", nullptr, false, nullptr),
    MOX_DUAL(actionWorkingDirDifferences, MOX_ON(slotactionDifferences), "W&orking Directory Differences...", "Working directory differences", g_ppixmapDifferences, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionCreateBranch, MOX_ON(slotactionCreateBranch), "Cr&eate Branch...", "Create branch", g_ppixmapCreateBranch, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionPromoteBranch, MOX_ON(slotactionPromoteBranch), "&Promote Branch...", "Promote branch", g_ppixmapPromoteBranch, "Ctrl+B", nullptr, false, nullptr),
    MOX_DUAL(actionRebaseBranch, MOX_ON(slotactionRebaseBranch), "&Rebase Branch...", "Rebase branch", g_ppixmapRebaseBranch, "Ctrl+R", nullptr, false, nullptr),
    MOX_DUAL(actionPromoteFile, MOX_ON(slotactionPromoteFile), "Promote File...", "Promote files or repositories", g_ppixmapPromoteFile, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionRebaseFile, MOX_ON(slotactionRebaseFile), "Rebase File...", "Rebase files or repositories", g_ppixmapRebaseFile, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionDuplicateChanges, MOX_ON(slotactionDuplicateChanges), "Duplicate Changes...", "Duplicate Changes", g_ppixmapDuplicateChanges, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionRemoveBranch, MOX_ON(slotactionRemoveBranch), "Remo&ve Branch...", "Remove branch", g_ppixmapRemoveBranch, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionFreezeBranch, MOX_ON(slotactionFreezeBranch), "Free&ze Branch", "Freeze Branch", g_ppixmapFreezeBranch, nullptr, nullptr, false, nullptr),
    MOX_TEXT(actionBranchAttribFrozen, MOX_ON(slotactionBranchAttribFrozen), "&Frozen", "Toggles the Frozen branch attribute", nullptr, nullptr, true, nullptr),
    MOX_TEXT(actionBranchAttribActive, MOX_ON(slotactionBranchAttribActive), "&Active", "Toggles the Active branch attribute", nullptr, nullptr, true, nullptr),
    MOX_TEXT(actionBranchAttribCOD, MOX_ON(slotactionBranchAttribCOD), "&Cache On Demand", "Toggles the Cache On Demand branch attribute", nullptr, nullptr, true, nullptr),
    MOX_TEXT(actionBranchAttribHidden, MOX_ON(slotactionBranchAttribHidden), "&Hidden", "Toggles the Hidden branch attribute", nullptr, nullptr, true, nullptr),
    MOX_TEXT(actionBranchIndexOff, MOX_ON(slotactionBranchIndexOff), "&Off", "Turns branch indexing off", nullptr, nullptr, true, nullptr),
    MOX_TEXT(actionBranchIndexOn, MOX_ON(slotactionBranchIndexOn), "&On", "Turns branch indexing on", nullptr, nullptr, true, nullptr),
    MOX_ICON(actionBranchProperties, MOX_ON(slotactionBranchProperties), "Branch &Info", "Branch Info", g_ppixmapProperties, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionBranchDiff, MOX_ON(slotactionBranchDiff), "Bran&ch Differences...", "Branch differences", g_ppixmapBranchDiff, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionRollbackPromote, MOX_ON(slotactionRollbackPromote), "Rollback Pro&mote...", "Rollback a promote from another branch", g_ppixmapRollbackPromote, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionRollbackRebase, MOX_ON(slotactionRollbackRebase), "Rollback Re&base...", "Rollback a rebase from parent branch", g_ppixmapRollbackRebase, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionUpgradeBranch, MOX_ON(slotactionUpgradeBranch), "Upgrade &Mainline Branch...", "Upgrade a mainline branch", g_ppixmapUpgradeMainlineBranch, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionConvertMainline, MOX_ON(slotactionConvertMainline), "Co&nvert Mainline Branch...", "Convert a mainline branch", g_ppixmapConvertMainlineBranch, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionBranchMaintenance, MOX_ON(slotactionBranchMaintenance), "&Branch Maintenance...", "Change branch attributes", g_ppixmapBranchMaintenance, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionFilters, MOX_ON(slotactionFilters), "&Filters...", "Adds, edits, and removes filters", g_ppixmapFilters, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionViewFindInFiles, MOX_ON(slotactionViewFindInFiles), "&Find In Files", "Find phrases inside file contents", g_ppixmapFindInFiles, "Ctrl+Alt+F", nullptr, false, nullptr),
    MOX_DUAL(actionEditWorkingDirectories, MOX_ON(slotactionEditWorkingDirectories), "&Working Directories...", "Adds, edits, and removes working directories", g_ppixmapEditWorkingDirectories, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionCloakedRepositories, MOX_ON(slotactionCloakedRepositories), "Cloa&ked Repositories...", "Cloaked repositories list", g_ppixmapCloak, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionChangelists, MOX_ON(slotactionChangelists), "&Changelists...", "Works with pending and committed changelists", g_ppixmapChangelist, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionManageLabels, MOX_ON(slotactionManageLabels), "&Labels...", "View label history, files, perform differences between labels", g_ppixmapManageLabels, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionRenameBranch, MOX_ON(slotactionRenameBranch), "Re&name Branch...", "Rename branch", g_ppixmapRename, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionChangePassword, MOX_ON(slotactionChangePassword), "Change &Password...", "Change your password", g_ppixmapChangePassword, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionMyEmailNotif, MOX_ON(slotactionMyEmailNotif), "My &Email Notifications...", "View/edit my email notifications", g_ppixmapEmailNotifications, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionUserOptions, MOX_ON(slotactionUserOptions), "User &Options...", "Configure user options", g_ppixmapOptions, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionDefaultUserOptions, MOX_ON(slotactionDefaultUserOptions), "Default User Options...", "Configure default user options", g_ppixmapDefaultUserOptions, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionAnnotate, MOX_ON(slotactionAnnotate), "Anno&tate...", "Annotate", g_ppixmapAnnotate, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionReports, MOX_ON(slotactionReports), "&Reports...", "Create, run, and save reports", g_ppixmapReports, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionQuickReportAuditLog, MOX_ON(slotactionQuickReportAuditLog), "Audit Trail...", "Run an Audit Trail quick report", g_ppixmapReports, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionQuickReportCodeReviewCoverage, MOX_ON(slotactionQuickReportCodeReviewCoverage), "Code Review Coverage...", "Run a Code Review Coverage quick report", g_ppixmapReports, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionQuickReportHistory, MOX_ON(slotactionQuickReportHistory), "History...", "Run a History quick report", g_ppixmapReports, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionQuickReportList, MOX_ON(slotactionQuickReportList), "List...", "Run a List quick report", g_ppixmapReports, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionQuickReportTrend, MOX_ON(slotactionQuickReportTrend), "Trend...", "Run a Trend quick report", g_ppixmapReports, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionQuickReportWorkflowProgress, MOX_ON(slotactionQuickReportWorkflowProgress), "Workflow Progress...", "Run a Workflow Progress quick report", g_ppixmapReports, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionTrackChanges, MOX_ON(slotactionTrackChanges), "&Track Changes...", "Find all branches where selected changes have been duplicated, promoted or rebased to", g_ppixmapTrackChanges, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionUsers, MOX_ON(slotactionUsers), "&Users", "View/edit users", g_ppixmapUsers, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionSecurityGroups, MOX_ON(slotactionSecurityGroups), "&Security Groups", "View/edit security groups", g_ppixmapSecurityGroups, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionEditCustomFields, MOX_ON(slotactionEditCustomFields), "Custom F&ields...", "Edit custom fields", g_ppixmapCustomFields, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionWorkflow, MOX_ON(slotactionWorkflow), "&Workflow...", "Edit states and workflow settings", g_ppixmapWorkflow, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionShadowFolders, MOX_ON(slotactionShadowFolders), "Shadow &Folders...", "View/edit shadow folders", g_ppixmapShadowFolders, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionTriggers, MOX_ON(slotactionTriggers), "&Triggers...", "View/edit triggers", g_ppixmapTriggers, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionCreateBaseRepo, MOX_ON(slotactionCreateBaseRepo), "&Create Mainline Branch...", "Create a mainline branch", g_ppixmapCreateMainlineBranch, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionAddExistingBaseRepo, MOX_ON(slotactionAddExistingBaseRepo), "&Add Existing Mainline Branch...", "Add existing mainline branch", g_ppixmapAddExistingMainlineBranch, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionRenameMainline, MOX_ON(slotactionRenameBranch), "&Rename Mainline Branch...", "Rename mainline branch", g_ppixmapRename, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionResolveCustomFieldsWorkflow, MOX_ON(slotactionResolveCustomFieldsWorkflow), "Resolve C&ustom Fields/Workflow...", "Resolve custom fields/workflow", g_ppixmapUnresolvedFields, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionUpgradeLegacyLabels, MOX_ON(slotactionUpgradeLegacyLabels), "Upgrade Legacy Labels...", "Upgrade Legacy Labels", g_ppixmapUpgradeLegacyLabel, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionExportRepoToMainline, MOX_ON(slotactionExportRepoToMainline), "&Export Repository to Mainline...", "Export repository to new or existing mainline", g_ppixmapExportRepositoryToMainline, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionRemoveBaseRepo, MOX_ON(slotactionRemoveBaseRepo), "&Remove Mainline Branch...", "Remove a mainline branch", g_ppixmapRemoveMainlineBranch, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionDestroyMainline, MOX_ON(slotactionDestroyMainline), "&Destroy Mainline Branch...", "Destroy a mainline branch", g_ppixmapDestroyMainline, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionVoidCheckOut, MOX_ON(slotactionVoidCheckOut), "&Void Check Out...", "Void check out", g_ppixmapVoidCheckOut, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionViewServerLog, MOX_ON(slotactionViewServerLog), "Server &Log...", "View server log", g_ppixmapServerLog, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionMailQueue, MOX_ON(slotactionMailQueue), "Mail &Queue...", "View server outgoing mail queue", g_ppixmapEmailQueue, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionServerOptions, MOX_ON(slotactionServerOptions), "Server &Options...", "Configure server options", g_ppixmapServerOptions, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionProxyMaintenance, MOX_ON(slotactionProxyMaintenance), "&Proxy Maintenance...", "Configure proxy servers", g_ppixmapProxyMaintenance, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionRDBMSMaintenance, MOX_ON(slotactionRDBMSMaintenance), "Anal&yze/Repair Database...", "Analyze or repair the database", g_ppixmapAnalyzeUtil, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionGenerateSupportFile, MOX_ON(slotactionGenerateSupportFile), "&Generate Support File", "Generate support file", g_ppixmapServerLog, nullptr, nullptr, false, nullptr),
    MOX_TEXT(actionExternalIssueUserSettings, MOX_ON(slotactionExternalIssueUserSettings), "&User Settings...", "Configure external issue user settings", nullptr, nullptr, false, nullptr),
    MOX_TEXT(actionZQUserSettings, MOX_ON(slotactionZQUserSettings), "&User Settings...", "Configure user settings", nullptr, nullptr, false, nullptr),
    MOX_TEXT(actionZQDBSettings, MOX_ON(slotactionZQDBSettings), "&Connections...", "Configure connections", nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionLockDatabase, MOX_ON(slotactionLockDatabase), "&Database Lock...", "Lock database", g_ppixmapLockDatabase, nullptr, nullptr, false, nullptr),
    MOX_TEXT(actionWindowMinimize, MOX_ON(slotactionWindowMinimize), "&Minimize", "Minimize the active window", "Ctrl+M", nullptr, false, nullptr),
    MOX_ICON(actionWindowCascade, MOX_ON(slotactionWindowCascade), "&Cascade", "Arrange windows so they overlap", g_ppixmapWinCascade, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionWindowTile, MOX_ON(slotactionWindowTile), "&Tile", "Arrange windows as non-overlapping", g_ppixmapWinTileHoriz, nullptr, nullptr, false, nullptr),
    MOX_TEXT(actionWindowNext, MOX_ON(slotactionWindowNext), "Ne&xt", "Move to the next window", "Ctrl+`", nullptr, false, nullptr),
    MOX_TEXT(actionWindowPrevious, MOX_ON(slotactionWindowPrevious), "Pre&vious", "Move to the previous window", "Ctrl+~", nullptr, false, nullptr),
    MOX_SEPARATOR(actionWindowSeparator),
    MOX_TEXT(actionWindowClose, MOX_ON(slotactionWindowClose), "Cl&ose\tCtrl+W", "Close the active window", "Ctrl+W", nullptr, false, nullptr),
    MOX_TEXT(actionWindowCloseAll, MOX_ON(slotactionWindowCloseAll), "Close &All", "Close all open windows", nullptr, nullptr, false, nullptr),
    MOX_ICON(actionTavrinMOXHelp, MOX_ON(slotactionTavrinMOXHelp), "&Tavrin MOX Help", "View help", g_ppixmapTavrinMOXHelp, "F1", nullptr, false, nullptr),
    MOX_ICON(actionEmailTechSupport, MOX_ON(slotactionEmailTechSupport), "&Email Technical Support", "Send an email to Vorlane technical support", g_ppixmapWWWEmail, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionWWWCorvaneSoftware, MOX_ON(slotactionWWWCorvaneSoftware), "&Vorlane Software", "Browse to the Vorlane Software WWW page", g_ppixmapWWWHome, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionWWWUpdates, MOX_ON(slotactionWWWUpdates), "Tavrin MOX &Updates", "Check for updates for Tavrin MOX", g_ppixmapWWWUpdates, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionWWWResourceCenter, MOX_ON(slotactionWWWResourceCenter), "Resource &Center", "Browse to the Tavrin MOX Resource Center", g_ppixmapWWWResourceCenter, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionWWWKnowledgebase, MOX_ON(slotactionWWWKnowledgebase), "&Knowledgebase", "Browse to the Vorlane Software Knowledgebase", g_ppixmapWWWKnowledgebase, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionHelpAbout, MOX_ON(slotactionHelpAbout), "&About", "About Tavrin MOX", g_ppixmapAbout, nullptr, nullptr, false, nullptr),
    MOX_TEXT(actionDisplayNewsAndInfo, MOX_ON(slotactionDisplayNewsAndInfo), "News and &Information...", "Display news and information from Vorlane Software", nullptr, nullptr, false, nullptr),
    MOX_TEXT(actionDisplayWhatsNew, MOX_ON(slotactionDisplayWhatsNew), "What's &New...", "Display What's New section of help documentation", nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionAddBookmark, MOX_ON(slotactionAddBookmark), "Add Bookmark...", "Creates a new bookmark", g_ppixmapAddBookmark, "Ctrl+K", nullptr, false, nullptr),
    MOX_DUAL(actionManageBookmarks, MOX_ON(slotactionManageBookmarks), "Manage Bookmarks...", "Manages bookmarks", g_ppixmapManageBookmarks, "Ctrl+L", nullptr, false, nullptr),
    MOX_ICON(actionRepoOpenWorkingDir, MOX_ON(slotactionRepoOpenWorkingDir), "Show in File Manager", "Show the working directory in the file manager", g_ppixmapFolderMac, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionFileOpenWorkingDir, MOX_ON(slotactionFileOpenWorkingDir), "Show in File Manager", "Show the working directory in the file manager", g_ppixmapFolderMac, nullptr, nullptr, false, nullptr),
    MOX_TEXT(actionPreferences, MOX_ON(slotactionUserOptions), "Pre&ferences", "Preferences", "Ctrl+,", nullptr, false, nullptr),
};

#undef MOX_ON
#undef MOX_NONE
#undef MOX_DUAL
#undef MOX_ICON
#undef MOX_TEXT
#undef MOX_SEPARATOR

// The commands that open a document window made by a registered maker
// (CMOXDocWindow::RegisterWindowMaker): disabled while no maker of their
// kind is registered when the table is built.
struct WindowCommandRow {
    // This names a member of CMOXActions, not an action that exists, so the table can be filled at
    // load before there is any CMOXActions object. It is compared with the first pointer place of
    // a row, the one MOX_DUAL fills with the same kind of expression. Two such pointers are equal
    // exactly when they name the same member, so the match does not depend on texts, slots or the
    // order of the rows. Renaming a command in CMOXActions without renaming it here fails to
    // compile instead of quietly losing the match.
    CMOXAction* CMOXActions::*command;
    MOXDialogType kind;
};

// Each entry pairs a command with the window kind whose maker it depends on. All five commands
// have Dual rows in the table above, and a command added here must have one too: Ready answers for
// the other kinds of row before it looks at this list, so an entry for an Icon or Text command
// would have no effect. Other commands that show something, such as actionViewCodeReviews or
// actionReports, are not listed and so count as ready whatever makers are registered. The order of
// the entries does not matter as long as each command appears once; with two entries for one
// command, only the first would be used.
const WindowCommandRow kWindowCommands[] = {
    {&CMOXActions::actionViewFindInFiles, kMOXDialogType_FindInFilesWindow},
    {&CMOXActions::actionViewShelves, kMOXDialogType_ShelfListWindow},
    {&CMOXActions::actionUsers, kMOXDialogType_UserListWindow},
    {&CMOXActions::actionSecurityGroups, kMOXDialogType_SecurityGroupListWindow},
    {&CMOXActions::actionAnalyzeRisk, kMOXDialogType_AnalyzeRiskWindow},
};

// False for a command opening a document window while no maker of the
// window's kind is registered.
bool Ready(const MainRow& row) {
    // The first pointer place is filled only in Dual rows and is null in the Icon, Text and
    // Separator rows, so for those there is nothing to look up and they are ready at once. The row
    // of actionExit, for example, is a Text row and leaves here with true without a look at the
    // window list. This test also ties the list to the macro used for a row: if the row of
    // actionUsers were changed from MOX_DUAL to MOX_ICON, the command would be ready even with no
    // maker for its window.
    if (row.kind != MainRow::Dual) return true;
    // The first entry that names the row's command decides, and its answer is returned even when
    // it is false. For actionViewShelves the first entry, actionViewFindInFiles, does not match;
    // the second does, and the result is whether a maker for kMOXDialogType_ShelfListWindow is
    // registered. The makers are asked on each call and nothing is remembered here, so a maker
    // registered before the call counts even if it was missing when the rows were installed. An
    // answer already given does not change by itself: a maker registered later shows only when the
    // row is asked about again.
    for (const WindowCommandRow& window : kWindowCommands)
        if (window.command == row.dual) return CMOXDocWindow::HasWindowMaker(window.kind);
    // A Dual row that is not in the window list needs no maker, so it is ready. The row of
    // actionGet takes this way: it is Dual, it matches none of the five entries, and the loop ends
    // without an answer. The default means that a new command which opens a window from a
    // registered maker has to be added to kWindowCommands by hand. If it is forgotten, nothing
    // fails to compile, and the command is reported as ready even while its window cannot be made.
    return true;
}

// Tells whether a receiver is the main window, and gives null for a null pointer or an object of
// another class. The handlers made by MOX_ON downcast with static_cast, which checks nothing at
// run time, so they may be called only with an object for which this function gives a result; with
// another object the slot would run on something that is not a CMOXDocWindow, which is undefined
// behaviour. The result goes back as a plain QObject pointer, which is what the handlers take, so
// code that uses the group can pass the window on without knowing its class.
QObject* WindowOf(QObject* receiver) { return qobject_cast<CMOXDocWindow*>(receiver); }

// This object carries everything the command table gets from here: the rows, their number, the
// check of the receiver and the check for readiness. The number comes from std::size, so adding or
// removing a row needs no second change. The two functions are stored as pointers and are not
// called at this point; in particular Ready asks about the window makers only when the group is
// used, not when it is installed. The object stands after the rows and before the constant that
// installs it at load, and that order has to stay, because dynamic initialisation within one
// source file runs from top to bottom.
const MOXActionGroups::MainGroup kGroup{kMainWindowGroup, std::size(kMainWindowGroup), &WindowOf, &Ready};

}  // namespace

// Hands over the address of the group and not a copy made here. That is sound because the group
// and its rows have static storage: the pointer stays valid after this call returns, and a local
// object in its place would leave it dangling. Each call passes the same address, so installing
// again names the same rows and never a second set. The initialiser of kInstalledAtLoad below
// makes the first call through a comma expression, whose left side runs for its effect and whose
// right side gives the constant its value. As that call can run before main, nothing here may rely
// on a QApplication or a window.
void MOXMainWindowCommands::Install() { CMOXActions::InstallMainWindowGroup(&kGroup); }

namespace {

// Every table of the program, the first included, finds the rows.
[[maybe_unused]] const bool kInstalledAtLoad = (MOXMainWindowCommands::Install(), true);

}  // namespace
