/*
 * Builds the commands from static tables and records which of them may be used. The main window's
 * table is walked once to create an action per row and once more to connect the working ones to
 * the receiving document window; other groups go to an initializer picked by group number.
 * Afterwards two sets decide: m_granted holds what the rules last allowed, m_notBuilt what has no
 * working target, and Enable switches a command on only when allowed and built. Window makers have
 * to be registered before the main window's group is initialized, because that check is made
 * there.
 */
#include "gui/commands/CMOXActions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>

#include "gui/commands/CMOXActionsGroups.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/mainframe/CMOXDocWindow.h"

namespace {

// The main window's handler of a command: a call of one of its slots, so a
// misspelt or missing slot does not compile. Null: the handler is not built
// yet, and the command stays disabled.
using MainHandler = void (*)(CMOXDocWindow&);

// One row of the main window's group: the command's pointer (a two-icon
// command or a plain action), handler, texts, icons, up to two keys
// (QKeySequence text, null for none), check behaviour and the exclusive
// group it joins.
struct CommandRow {
    // Dual rows fill dual, the other three kinds fill plain; the unused pointer stays null. Code
    // that walks the table has to look at kind before it follows either one, since going through a
    // null member pointer is undefined.
    enum Kind { Dual, Icon, Text, Separator };
    Kind kind;
    // A pointer to the member, not to an action: the table is constant and shared, and
    // this->*row.dual reaches the slot in the CMOXActions object being set up.
    CMOXAction* CMOXActions::*dual;
    QAction* CMOXActions::*plain;
    const char* name;  // the member's name, the action's object name
    // A plain function pointer, filled from a lambda that captures nothing. The window is handed
    // in at each call, so the row does not depend on any window existing.
    MainHandler handler;
    const char* handlerName;  // the slot's name, for the table's listings
    // Text and tip are read as UTF-8, names and keys as Latin-1. An ampersand in the text marks
    // the letter Qt uses as the mnemonic.
    const char* text;
    const char* tip;
    // The address of the global pixmap pointer, not its value, so setting up the table reads no
    // pixmap. The row hands this address to IconOf only when it is turned into an action.
    QPixmap** icon;
    QPixmap** toolbarIcon;
    // Portable key names such as Ctrl+S. The second key is an alternative to the first, not the
    // second stroke of a sequence, and a row that has one needs the first as well.
    const char* key;
    const char* secondKey;
    bool checkable;
    // Names the member holding the group, which is created by the first row that asks for it. Null
    // for a row outside any exclusive group.
    QActionGroup* CMOXActions::*group;
};

// Expands to two initializers, the lambda for handler and the slot's name as text for handlerName.
// The comma is harmless to the row macros, because their arguments are split before this one is
// expanded: MOX_ON(slotactionGet) arrives as one argument and then fills two fields.
#define MOX_ON(slot) [](CMOXDocWindow& window) { window.slot(); }, #slot
#define MOX_NONE nullptr, nullptr
// Pastes Toolbar onto the icon's name for the second pixmap, so g_ppixmapGet also brings in
// g_ppixmapGetToolbar and a dual row needs both globals. The member's name is used twice, as
// pointer and as text, which keeps the object name equal to the member.
#define MOX_DUAL(name, handler, text, tip, icon, key, key2, checkable, group) \
    {CommandRow::Dual, &CMOXActions::name, nullptr, #name, handler, text, tip, &icon, &icon##Toolbar, key, key2, checkable, group}
// One pixmap only, so toolbarIcon is null and the result is a single QAction. Giving such a
// command two icons means changing the member's type too, as MOX_DUAL takes the address of a
// CMOXAction member.
#define MOX_ICON(name, handler, text, tip, icon, key, key2, checkable, group) \
    {CommandRow::Icon, nullptr, &CMOXActions::name, #name, handler, text, tip, &icon, nullptr, key, key2, checkable, group}
#define MOX_TEXT(name, handler, text, tip, key, key2, checkable, group) \
    {CommandRow::Text, nullptr, &CMOXActions::name, #name, handler, text, tip, nullptr, nullptr, key, key2, checkable, group}
// Has no handler, no texts and no keys. Both passes over the table therefore skip this kind before
// they use those fields.
#define MOX_SEPARATOR(name) \
    {CommandRow::Separator, nullptr, &CMOXActions::name, #name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, \
     nullptr, nullptr, false, nullptr}

// Row order is the order in which the actions are created. Three rows borrow another command's
// slot: Working Directory Differences uses slotactionDifferences, Rename Mainline Branch uses
// slotactionRenameBranch and Preferences uses slotactionUserOptions, so a change to one of those
// slots reaches two commands. Keys are application-wide and differ from row to row; a repeated one
// would be ambiguous to Qt and trigger neither command.
const CommandRow kMainWindowGroup[] = {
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
    MOX_TEXT(actionToolbarCustomizeMac, MOX_ON(slotactionToolbarCustomizeMac), "Customize &Toolbar...", "Customize the user defined toolbar", nullptr, nullptr, false, nullptr),
    MOX_TEXT(actionStatusBar, MOX_ON(slotactionStatusBar), "St&atus Bar", "Show/hide the status bar", nullptr, nullptr, true, nullptr),
    MOX_DUAL(actionHardRefresh, MOX_ON(slotactionHardRefresh), "&Refresh", "Refresh all views", g_ppixmapRefresh, "F5", nullptr, false, nullptr),
    MOX_DUAL(actionGet, MOX_ON(slotactionGet), "&Get", "Get", g_ppixmapGet, "Ctrl+G", nullptr, false, nullptr),
    MOX_DUAL(actionCheckIn, MOX_ON(slotactionCheckIn), "Chec&k In", "Check in", g_ppixmapCheckIn, "Ctrl+I", nullptr, false, nullptr),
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
    MOX_DUAL(actionWorkingDirDifferences, MOX_ON(slotactionDifferences), "Working &Directory Differences...", "Working directory differences", g_ppixmapDifferences, nullptr, nullptr, false, nullptr),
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
    MOX_TEXT(actionBranchIndexOff, MOX_ON(slotactionBranchIndexOff), "O&ff", "Turns branch indexing off", nullptr, nullptr, true, nullptr),
    MOX_TEXT(actionBranchIndexOn, MOX_ON(slotactionBranchIndexOn), "&On", "Turns branch indexing on", nullptr, nullptr, true, nullptr),
    MOX_ICON(actionBranchProperties, MOX_ON(slotactionBranchProperties), "Branch &Info", "Branch Info", g_ppixmapProperties, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionBranchDiff, MOX_ON(slotactionBranchDiff), "Bran&ch Differences...", "Branch differences", g_ppixmapBranchDiff, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionRollbackPromote, MOX_ON(slotactionRollbackPromote), "Rollback Pro&mote...", "Rollback a promote from another branch", g_ppixmapRollbackPromote, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionRollbackRebase, MOX_ON(slotactionRollbackRebase), "Rollback Re&base...", "Rollback a rebase from parent branch", g_ppixmapRollbackRebase, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionUpgradeBranch, MOX_ON(slotactionUpgradeBranch), "Upgrade &Mainline Branch...", "Upgrade a mainline branch", g_ppixmapUpgradeMainlineBranch, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionConvertMainline, MOX_ON(slotactionConvertMainline), "Co&nvert Mainline Branch...", "Convert a mainline branch", g_ppixmapConvertMainlineBranch, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionBranchMaintenance, MOX_ON(slotactionBranchMaintenance), "&Branch Maintenance...", "Change branch attributes", g_ppixmapBranchMaintenance, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionFilters, MOX_ON(slotactionFilters), "&Filters...", "Adds, edits, and removes filters", g_ppixmapFilters, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionViewFindInFiles, MOX_ON(slotactionViewFindInFiles), "Find &In Files", "Find phrases inside file contents", g_ppixmapFindInFiles, "Ctrl+Alt+F", nullptr, false, nullptr),
    MOX_DUAL(actionEditWorkingDirectories, MOX_ON(slotactionEditWorkingDirectories), "&Working Directories...", "Adds, edits, and removes working directories", g_ppixmapEditWorkingDirectories, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionCloakedRepositories, MOX_ON(slotactionCloakedRepositories), "Cloa&ked Repositories...", "Cloaked repositories list", g_ppixmapCloak, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionChangelists, MOX_ON(slotactionChangelists), "&Changelists...", "Works with pending and committed changelists", g_ppixmapChangelist, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionManageLabels, MOX_ON(slotactionManageLabels), "&Labels...", "View label history, files, perform differences between labels", g_ppixmapManageLabels, nullptr, nullptr, false, nullptr),
    MOX_ICON(actionRenameBranch, MOX_ON(slotactionRenameBranch), "Re&name Branch...", "Rename branch", g_ppixmapRename, nullptr, nullptr, false, nullptr),
    MOX_DUAL(actionChangePassword, MOX_ON(slotactionChangePassword), "Change Pa&ssword...", "Change your password", g_ppixmapChangePassword, nullptr, nullptr, false, nullptr),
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
    MOX_ICON(actionRenameMainline, MOX_ON(slotactionRenameBranch), "Rename Mainline Branc&h...", "Rename mainline branch", g_ppixmapRename, nullptr, nullptr, false, nullptr),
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
    MOX_DUAL(actionLockDatabase, MOX_ON(slotactionLockDatabase), "Database Loc&k...", "Lock database", g_ppixmapLockDatabase, nullptr, nullptr, false, nullptr),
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

// Pairs a toolbar id with the command's member. The member type admits only two-icon commands,
// because the lookup answers with the toolbar part, which a plain QAction lacks.
struct CustomToolbarRow {
    CMOXActions::MOXCustomToolbarActions id;
    CMOXAction* CMOXActions::*command;
};

// The id is compared, not used as an index, so rows may stand in any order and an id left out
// simply finds nothing. If an id stood twice, the first row would win.
const CustomToolbarRow kCustomToolbar[] = {
    {CMOXActions::MOXCustomToolbarGet, &CMOXActions::actionGet},
    {CMOXActions::MOXCustomToolbarCheckIn, &CMOXActions::actionCheckIn},
    {CMOXActions::MOXCustomToolbarCheckOut, &CMOXActions::actionCheckOut},
    {CMOXActions::MOXCustomToolbarUndoCheckOut, &CMOXActions::actionUndoCheckOut},
    {CMOXActions::MOXCustomToolbarAddToLabel, &CMOXActions::actionAddToLabel},
    {CMOXActions::MOXCustomToolbarCreateShare, &CMOXActions::actionCreateShare},
    {CMOXActions::MOXCustomToolbarBreakShare, &CMOXActions::actionBreakShare},
    {CMOXActions::MOXCustomToolbarHistory, &CMOXActions::actionHistory},
    {CMOXActions::MOXCustomToolbarDifferences, &CMOXActions::actionDifferences},
    {CMOXActions::MOXCustomToolbarMerge, &CMOXActions::actionMerge},
    {CMOXActions::MOXCustomToolbarAddFile, &CMOXActions::actionAddFile},
    {CMOXActions::MOXCustomToolbarViewFile, &CMOXActions::actionViewFile},
    {CMOXActions::MOXCustomToolbarEditFile, &CMOXActions::actionEditFile},
    {CMOXActions::MOXCustomToolbarRemoveFile, &CMOXActions::actionRemoveFile},
    {CMOXActions::MOXCustomToolbarAttachToDefect, &CMOXActions::actionAttachToDefect},
    {CMOXActions::MOXCustomToolbarBulkFieldChange, &CMOXActions::actionBulkFieldChange},
    {CMOXActions::MOXCustomToolbarChangeState, &CMOXActions::actionChangeState},
    {CMOXActions::MOXCustomToolbarProperties, &CMOXActions::actionProperties},
    {CMOXActions::MOXCustomToolbarCreateBaseRepo, &CMOXActions::actionCreateBaseRepo},
    {CMOXActions::MOXCustomToolbarVoidCheckOut, &CMOXActions::actionVoidCheckOut},
    {CMOXActions::MOXCustomToolbarBranchMaintenance, &CMOXActions::actionBranchMaintenance},
    {CMOXActions::MOXCustomToolbarLockDatabase, &CMOXActions::actionLockDatabase},
    {CMOXActions::MOXCustomToolbarEditCustomFields, &CMOXActions::actionEditCustomFields},
    {CMOXActions::MOXCustomToolbarWorkflow, &CMOXActions::actionWorkflow},
    {CMOXActions::MOXCustomToolbarShadowFolders, &CMOXActions::actionShadowFolders},
    {CMOXActions::MOXCustomToolbarTriggers, &CMOXActions::actionTriggers},
    {CMOXActions::MOXCustomToolbarViewServerLog, &CMOXActions::actionViewServerLog},
    {CMOXActions::MOXCustomToolbarMailQueue, &CMOXActions::actionMailQueue},
    {CMOXActions::MOXCustomToolbarServerOptions, &CMOXActions::actionServerOptions},
    {CMOXActions::MOXCustomToolbarProxyMaintenance, &CMOXActions::actionProxyMaintenance},
    {CMOXActions::MOXCustomToolbarViewExistingSourceTree, &CMOXActions::actionViewExistingSourceTree},
    {CMOXActions::MOXCustomToolbarUsers, &CMOXActions::actionUsers},
    {CMOXActions::MOXCustomToolbarSecurityGroups, &CMOXActions::actionSecurityGroups},
    {CMOXActions::MOXCustomToolbarHardRefresh, &CMOXActions::actionHardRefresh},
    {CMOXActions::MOXCustomToolbarCreateRepo, &CMOXActions::actionCreateRepo},
    {CMOXActions::MOXCustomToolbarSetWorkingDir, &CMOXActions::actionSetWorkingDir},
    {CMOXActions::MOXCustomToolbarRemoveRepo, &CMOXActions::actionRemoveRepo},
    {CMOXActions::MOXCustomToolbarSelectAll, &CMOXActions::actionSelectAll},
    {CMOXActions::MOXCustomToolbarSelectNone, &CMOXActions::actionSelectNone},
    {CMOXActions::MOXCustomToolbarClearActivityLog, &CMOXActions::actionClearActivityLog},
    {CMOXActions::MOXCustomToolbarDoAdvancedFilter, &CMOXActions::actionDoAdvancedFilter},
    {CMOXActions::MOXCustomToolbarCreateBranch, &CMOXActions::actionCreateBranch},
    {CMOXActions::MOXCustomToolbarPromoteBranch, &CMOXActions::actionPromoteBranch},
    {CMOXActions::MOXCustomToolbarRebaseBranch, &CMOXActions::actionRebaseBranch},
    {CMOXActions::MOXCustomToolbarPromoteFile, &CMOXActions::actionPromoteFile},
    {CMOXActions::MOXCustomToolbarRebaseFile, &CMOXActions::actionRebaseFile},
    {CMOXActions::MOXCustomToolbarRemoveBranch, &CMOXActions::actionRemoveBranch},
    {CMOXActions::MOXCustomToolbarBranchDiff, &CMOXActions::actionBranchDiff},
    {CMOXActions::MOXCustomToolbarFreezeBranch, &CMOXActions::actionFreezeBranch},
    {CMOXActions::MOXCustomToolbarFilters, &CMOXActions::actionFilters},
    {CMOXActions::MOXCustomToolbarChangelists, &CMOXActions::actionChangelists},
    {CMOXActions::MOXCustomToolbarReports, &CMOXActions::actionReports},
    {CMOXActions::MOXCustomToolbarMyEmailNotif, &CMOXActions::actionMyEmailNotif},
    {CMOXActions::MOXCustomToolbarEditWorkingDirectories, &CMOXActions::actionEditWorkingDirectories},
    {CMOXActions::MOXCustomToolbarCloakedRepositories, &CMOXActions::actionCloakedRepositories},
    {CMOXActions::MOXCustomToolbarChangePassword, &CMOXActions::actionChangePassword},
    {CMOXActions::MOXCustomToolbarUserOptions, &CMOXActions::actionUserOptions},
    {CMOXActions::MOXCustomToolbarManageLabels, &CMOXActions::actionManageLabels},
    {CMOXActions::MOXCustomToolbarAnnotate, &CMOXActions::actionAnnotate},
    {CMOXActions::MOXCustomToolbarDuplicateChanges, &CMOXActions::actionDuplicateChanges},
    {CMOXActions::MOXCustomToolbarTrackChanges, &CMOXActions::actionTrackChanges},
    {CMOXActions::MOXCustomToolbarMoveFile, &CMOXActions::actionMoveFile},
    {CMOXActions::MOXCustomToolbarMoveRepo, &CMOXActions::actionMoveRepo},
    {CMOXActions::MOXCustomToolbarGraphicalHistory, &CMOXActions::actionGraphicalHistory},
    {CMOXActions::MOXCustomToolbarGraphicalBranchTree, &CMOXActions::actionGraphicalBranchTree},
    {CMOXActions::MOXCustomToolbarDefaultUserOptions, &CMOXActions::actionDefaultUserOptions},
    {CMOXActions::MOXCustomToolbarViewShelves, &CMOXActions::actionViewShelves},
    {CMOXActions::MOXCustomToolbarShelveFile, &CMOXActions::actionShelveFile},
    {CMOXActions::MOXCustomToolbarViewCodeReviews, &CMOXActions::actionViewCodeReviews},
    {CMOXActions::MOXCustomToolbarReviewFile, &CMOXActions::actionReviewFile},
    {CMOXActions::MOXCustomToolbarAddToCodeReview, &CMOXActions::actionAddToCodeReview},
    {CMOXActions::MOXCustomToolbarViewCodeReviewsForFile, &CMOXActions::actionViewCodeReviewsForFile},
    {CMOXActions::MOXCustomToolbarViewUnaddressedComments, &CMOXActions::actionViewUnaddressedComments},
    {CMOXActions::MOXCustomToolbarAnalyzeRisk, &CMOXActions::actionAnalyzeRisk},
    {CMOXActions::MOXCustomToolbarOpenLocalFile, &CMOXActions::actionOpenLocalFile},
    {CMOXActions::MOXCustomToolbarViewFindInFiles, &CMOXActions::actionViewFindInFiles},
};

// The commands that open a document window made by a registered maker
// (CMOXDocWindow::RegisterWindowMaker): disabled while no maker of their
// kind is registered when the table is built.
struct WindowCommandRow {
    // Compared with the dual pointer of a table row, so a window command has to be a two-icon one
    // to be matched.
    CMOXAction* CMOXActions::*command;
    MOXDialogType kind;
};

// A command that is not listed is judged by its handler alone, as Code Reviews is. A new window
// that depends on a registered maker needs a row here, or its command stays enabled while no maker
// exists.
const WindowCommandRow kWindowCommands[] = {
    {&CMOXActions::actionViewFindInFiles, kMOXDialogType_FindInFilesWindow},
    {&CMOXActions::actionViewShelves, kMOXDialogType_ShelfListWindow},
    {&CMOXActions::actionUsers, kMOXDialogType_UserListWindow},
    {&CMOXActions::actionSecurityGroups, kMOXDialogType_SecurityGroupListWindow},
    {&CMOXActions::actionAnalyzeRisk, kMOXDialogType_AnalyzeRiskWindow},
};

using MOXActionGroups::IconOf;

// No text gives an empty sequence, which leaves the action without a shortcut. Portable text does
// not depend on the user's language; on macOS Qt maps Ctrl to the Command key and Meta to Control,
// so Ctrl+Meta+F is Command and Control with F there.
QKeySequence KeyOf(const char* text) {
    return text ? QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText) : QKeySequence();
}

// The key (or keys, in order) of a row, application-wide, on the menu action.
void SetKeys(QAction* action, const CommandRow& row) {
    if (!action) return;
    // Differences is the row with two keys, Ctrl+D and Ctrl+Shift+D, and either one triggers it.
    // With setShortcuts the first is the primary shortcut, the one Qt shows in the menu. Other
    // rows, keyless ones included, go through setShortcut.
    if (row.secondKey)
        action->setShortcuts({KeyOf(row.key), KeyOf(row.secondKey)});
    else
        action->setShortcut(KeyOf(row.key));
    // Qt's default context is the window, where a shortcut works only while a window holding the
    // action is active. The application context lets the key work from the program's other windows
    // too.
    action->setShortcutContext(Qt::ApplicationShortcut);
}

// True when the row's handler is built and, for a command opening a
// document window, a maker of the window's kind is registered.
bool RowBuilt(const CommandRow& row) {
    // Checked before the kind, so a separator or a row without a handler is settled here and never
    // reaches the window table.
    if (!row.handler) return false;
    if (row.kind != CommandRow::Dual) return true;
    // Compares member pointers. For Users the third entry matches, and the answer is whether a
    // maker for the user list window is registered right now; for Get nothing matches and the loop
    // falls through to true.
    for (const WindowCommandRow& window : kWindowCommands)
        if (window.command == row.dual) return CMOXDocWindow::HasWindowMaker(window.kind);
    return true;
}

}  // namespace

// The object itself gets no parent, while the actions and groups made for the main window are
// children of owner. Destroying owner therefore deletes them and leaves the member pointers here
// dangling, so this object must not be used after its owner; deleting this object alone does not
// delete the actions.
CMOXActions::CMOXActions(QObject* owner) : QObject(nullptr), m_pOwner(owner) {}

namespace {

// Tells the groups that take a receiver from those that take a set of handlers. The seven cases
// have to match kHeaders in InitializeActionGroup and the empty entries of kInitializers: a header
// missing here would let the handler overload call a null member pointer.
bool IsHeader(CMOXActions::MOXActionGroup group) {
    switch (group) {
        case CMOXActions::HistoryHeader:
        case CMOXActions::ListViewHeader:
        case CMOXActions::AnnotateHeader:
        case CMOXActions::ShelvesHeader:
        case CMOXActions::CodeReviewListHeader:
        case CMOXActions::CodeReviewFilesHeader:
        case CMOXActions::AnalyzeRiskHeader: return true;
        default: return false;
    }
}

}  // namespace

// Entry point by receiver. The main window and the headers get the receiver itself; any other
// group goes on to the overload below with an empty set of handlers, and the receiver is dropped.
// False means the group was out of range or its initializer refused, as the main window's does the
// second time.
bool CMOXActions::InitializeActionGroup(MOXActionGroup group, QObject* receiver) {
    if (group < MainWindow || group > ViewEditDisplayOptions) return false;
    if (group == MainWindow) return InitializeMainWindowGroup(receiver);
    using HeaderInitializer = bool (CMOXActions::*)(QObject*);
    // Searched by value, so the order of entries does not matter, unlike in the indexed table of
    // the other overload. It is static, so it is set up once for all calls.
    static const struct {
        MOXActionGroup group;
        HeaderInitializer initialize;
    } kHeaders[] = {
        {HistoryHeader, &CMOXActions::InitializeHistoryHeaderGroup},
        {ListViewHeader, &CMOXActions::InitializeListViewHeaderGroup},
        {AnnotateHeader, &CMOXActions::InitializeAnnotateHeaderGroup},
        {ShelvesHeader, &CMOXActions::InitializeShelvesHeaderGroup},
        {CodeReviewListHeader, &CMOXActions::InitializeCodeReviewListHeaderGroup},
        {CodeReviewFilesHeader, &CMOXActions::InitializeCodeReviewFilesHeaderGroup},
        {AnalyzeRiskHeader, &CMOXActions::InitializeAnalyzeRiskHeaderGroup},
    };
    for (const auto& header : kHeaders)
        if (header.group == group) return (this->*header.initialize)(receiver);
    // Neither the main window nor a header is left at this point, so the checks of the other
    // overload pass.
    return InitializeActionGroup(group, Handlers());
}

// Serves the groups other than the main window and the headers. Those are refused with false here,
// not redirected, because they need a receiver, which a set of handlers does not give.
bool CMOXActions::InitializeActionGroup(MOXActionGroup group, const Handlers& handlers) {
    // After this test the index lies above MainWindow and within the table, and no empty slot can
    // be chosen. MainWindow itself is refused, where the receiver overload accepts it.
    if (group <= MainWindow || group > ViewEditDisplayOptions || IsHeader(group)) return false;
    using Initializer = bool (CMOXActions::*)(const Handlers&);
    // Indexed by group; the main window and the headers have none here.
    static const Initializer kInitializers[] = {
        nullptr,
        &CMOXActions::InitializeZazoRepoBrowserWindowGroup,
        &CMOXActions::InitializeUser,
        &CMOXActions::InitializeHistoryGroup,
        nullptr,
        &CMOXActions::InitializeChangelistsGroup,
        &CMOXActions::InitializeRepositoryPropertiesGroup,
        nullptr,
        &CMOXActions::InitializeMOXAnalyzerGroup,
        &CMOXActions::InitializeStarTeam2TMOXGroup,
        &CMOXActions::InitializeBranchDiffGroup,
        &CMOXActions::InitializeAddFilesGroup,
        nullptr,
        &CMOXActions::InitializeShelvesGroup,
        nullptr,
        &CMOXActions::InitializeSecurityGroup,
        &CMOXActions::InitializeLabelsGroup,
        &CMOXActions::InitializeWorkingDirDiffGroup,
        &CMOXActions::InitializeCodeReviewListGroup,
        nullptr,
        &CMOXActions::InitializeCodeReviewFilesGroup,
        nullptr,
        &CMOXActions::InitializeCodeReviewCommentsGroup,
        &CMOXActions::InitializeAnalyzeRiskGroup,
        nullptr,
        &CMOXActions::InitializeReportsGroup,
        &CMOXActions::InitializeCodeReviewDiffOptionsGroup,
        &CMOXActions::InitializeViewEditDisplayOptionsGroup,
    };
    // Catches a group inserted before the last one without an entry here, and an entry without a
    // group. It only counts: two entries in the wrong order still compile, so a new initializer
    // must stand at its group's exact position, and a new header needs nullptr there.
    static_assert(sizeof kInitializers / sizeof kInitializers[0] == ViewEditDisplayOptions + 1,
                  "one entry per group");
    // The member pointer is parenthesized because a call binds tighter than ->* does.
    return (this->*kInitializers[group])(handlers);
}

// Works in two passes. The first creates, names and registers each command and collects those that
// cannot run; the second connects the rest. In between DisableForGood runs, which needs the
// complete m_notBuilt set. Returns true also when nothing could be connected for want of a
// document window.
bool CMOXActions::InitializeMainWindowGroup(QObject* receiver) {
    // actionConnect is the first row, so once it is set the group has been built. A second run
    // would create all actions again, with the same names and keys, and overwrite the members that
    // point to the first set.
    if (actionConnect) return false;
    // Holds QAction parts only, as a QActionGroup takes nothing else; the CMOXAction of a two-icon
    // command is remembered in m_notBuilt instead.
    QList<QAction*> notBuilt;
    for (const CommandRow& row : kMainWindowGroup) {
        // A separator is stored and left at that: it gets no name, key, grant or handler, and is
        // not put into m_notBuilt either, so IsBuilt answers true for it.
        if (row.kind == CommandRow::Separator) {
            auto* separator = new QAction(m_pOwner);
            separator->setSeparator(true);
            this->*row.plain = separator;
            continue;
        }
        const QString text = QString::fromUtf8(row.text);
        const QString tip = QString::fromUtf8(row.tip);
        // Two views of one row: menuAction is the QAction that carries name, key, check state and
        // group, command is the object that handler names are filed under. They are the same
        // pointer for a plain action and differ for a two-icon one.
        QAction* menuAction = nullptr;
        QObject* command = nullptr;
        if (row.kind == CommandRow::Dual) {
            // The CMOXAction brings its own menu and toolbar parts. The menu part is used without
            // a check further down, so it has to exist once the constructor is done.
            auto* dual = new CMOXAction(IconOf(row.icon), IconOf(row.toolbarIcon), text, m_pOwner);
            dual->setStatusTip(tip);
            this->*row.dual = dual;
            menuAction = dual->m_pMenuAction;
            command = dual;
        } else {
            menuAction = row.kind == CommandRow::Icon ? new QAction(IconOf(row.icon), text, m_pOwner)
                                                      : new QAction(text, m_pOwner);
            menuAction->setStatusTip(tip);
            this->*row.plain = menuAction;
            command = menuAction;
        }
        // Found by its member's name (findChild), as scripts and tests name it.
        menuAction->setObjectName(QString::fromLatin1(row.name));
        // Runs for each row, with or without keys. The toolbar part of a two-icon command gets
        // none here; two actions with one application-wide key would make that key ambiguous.
        SetKeys(menuAction, row);
        // Only the menu part is made checkable. In the table the checkable rows are all plain
        // actions, so no toolbar part is left behind.
        if (row.checkable) menuAction->setCheckable(true);
        if (row.group) {
            // A reference to the member, so the group made here is stored in the object and found
            // by the next row. actionViewSourceDetails creates actionGroupFileListView and
            // actionViewSourceThumbs joins it; a QActionGroup is exclusive by default, so checking
            // one unchecks the other.
            QActionGroup*& group = this->*row.group;
            if (!group) group = new QActionGroup(m_pOwner);
            menuAction->setActionGroup(group);
        }
        // Enabled at creation, as far as the rules go.
        m_granted.insert(command);
        // For a plain action this inserts the same pointer again, which changes nothing in the
        // set. The parts of a two-icon command are entered one by one, because IsGranted may be
        // asked about any of them.
        m_granted.insert(menuAction);
        if (row.kind == CommandRow::Dual) m_granted.insert((this->*row.dual)->m_pToolbarAction);
        // The handler's name is recorded for built commands only, so HandlerName is empty for the
        // others. The verdict on the window makers is taken here and kept in m_notBuilt, so a
        // maker has to be registered before this point to count.
        if (RowBuilt(row)) {
            m_handlerNames.insert(command, row.handlerName);
            continue;
        }
        // Without a maker for the user list window, for example, Users puts three objects into
        // m_notBuilt (the CMOXAction and both parts) and two into notBuilt (the parts). A plain
        // command puts its one action into each.
        m_notBuilt.insert(command);
        notBuilt.append(menuAction);
        if (row.kind == CommandRow::Dual) {
            m_notBuilt.insert(menuAction);
            m_notBuilt.insert((this->*row.dual)->m_pToolbarAction);
            notBuilt.append((this->*row.dual)->m_pToolbarAction);
        }
    }
    // Has to wait until the whole table is done. For an action in an exclusive group
    // DisableForGood asks whether another member is built, and a member not yet judged would pass
    // as built.
    DisableForGood(notBuilt);
    // A null receiver or one of another class gives null here. The actions then exist, named and
    // with the unbuilt ones disabled, but none is connected by this method, and the result is
    // still true.
    auto* window = qobject_cast<CMOXDocWindow*>(receiver);
    if (!window) return true;
    for (const CommandRow& row : kMainWindowGroup) {
        if (row.kind == CommandRow::Separator || !RowBuilt(row)) continue;
        const MainHandler handler = row.handler;
        // Captures copies of the window pointer and the function pointer. The window is also the
        // context object of connect, so Qt drops the connection when the window is destroyed and
        // the captured pointer is not used after that.
        const auto call = [window, handler] { handler(*window); };
        // A two-icon command is connected at the CMOXAction itself, not at its menu or toolbar
        // part, so the window's handler hangs on one signal per row.
        if (row.kind == CommandRow::Dual)
            connect(this->*row.dual, &CMOXAction::triggered, window, call);
        else
            connect(this->*row.plain, &QAction::triggered, window, call);
    }
    return true;
}

// A command without its handler is disabled for good: it joins a disabled
// group, which no enabling of its own overrides. One in an exclusive group
// disables that group when none of its members is built (the action
// manager's enabling passes the others by). The main window's table makes
// its disabled group even when every command is built.
void CMOXActions::DisableForGood(const QList<QAction*>& actions) {
    // One group serves all calls. It is switched to non-exclusive because Qt's default would let
    // only one of its checkable members stay checked.
    if (!m_pNotBuilt) {
        m_pNotBuilt = new QActionGroup(m_pOwner);
        m_pNotBuilt->setExclusive(false);
    }
    // Each action meets one of two cases. Without a group, or already in this one, it is put into
    // the disabled group. In an exclusive group it has to stay, since a QAction belongs to one
    // group at a time and moving it would break the choice among its neighbours.
    for (QAction* action : actions) {
        QActionGroup* exclusive = action->actionGroup();
        if (!exclusive || exclusive == m_pNotBuilt) {
            action->setActionGroup(m_pNotBuilt);
            continue;
        }
        // Here the action alone is switched off, and its group does not hold it there. It stays
        // off because Enable asks IsBuilt each time, so such a command must be switched through
        // Enable and not by setEnabled directly.
        action->setEnabled(false);
        bool anyBuilt = false;
        // Counts a member as built unless it is in m_notBuilt, which must therefore be complete.
        // If SDI were not built and MDI were, the window mode group would stay enabled and only
        // SDI be off; with neither built, the group is disabled as a whole.
        for (QAction* member : exclusive->actions()) anyBuilt = anyBuilt || IsBuilt(member);
        if (!anyBuilt) exclusive->setEnabled(false);
    }
    // Comes after the loop, and Qt passes it on to the members. While the group is disabled, Qt
    // ignores setEnabled(true) on a member, which is what makes the state final. Repeating the
    // call on a disabled or empty group does no harm.
    m_pNotBuilt->setEnabled(false);
}

// Null is not built. Any other object counts as built unless it was recorded in m_notBuilt, so one
// that was never registered here gives true.
bool CMOXActions::IsBuilt(const QObject* command) const { return command && !m_notBuilt.contains(command); }

// Records the rule's answer first and then applies it, so the two can differ: a command may be
// granted and still disabled because it is not built. IsGranted gives the first, the action's own
// isEnabled the second.
void CMOXActions::Enable(QAction* command, bool on) {
    if (!command) return;
    if (on)
        m_granted.insert(command);
    else
        m_granted.remove(command);
    command->setEnabled(on && IsBuilt(command));
}

// The same split for a two-icon command. Enable(actionUsers, true) without a window maker leaves
// all three objects in m_granted, yet passes false to setEnabled, since IsBuilt(command) is false.
void CMOXActions::Enable(CMOXAction* command, bool on) {
    if (!command) return;
    // The grant is kept for the command and each part, matching what InitializeMainWindowGroup
    // entered. The casts give the elements one common type, which a braced list in a range-based
    // for needs.
    for (const QObject* part : {static_cast<const QObject*>(command), static_cast<const QObject*>(command->m_pMenuAction),
                                static_cast<const QObject*>(command->m_pToolbarAction)}) {
        if (!part) continue;
        if (on)
            m_granted.insert(part);
        else
            m_granted.remove(part);
    }
    // Asking about the command is enough, as the three objects of an unbuilt row enter m_notBuilt
    // together.
    command->setEnabled(on && IsBuilt(command));
}

// Filed under the command object, so for a two-icon command ask with the CMOXAction;
// InitializeMainWindowGroup does not enter its parts. An unknown or unbuilt command gives a null
// pointer from the map, and from that an empty string.
QString CMOXActions::HandlerName(const QObject* command) const {
    return QString::fromLatin1(m_handlerNames.value(command));
}

// Tells what the rules last decided, not whether the action is enabled. Null gives false. In the
// main window's group each command, unbuilt ones included, starts as granted until a rule takes
// the grant away.
bool CMOXActions::IsGranted(const QObject* command) const { return command && m_granted.contains(command); }

// Goes through the owner's children instead of the set, so the result follows the order in which
// the commands were added to the owner. Only direct children are seen, so an object in m_notBuilt
// with another parent is left out.
QList<QObject*> CMOXActions::NotBuiltCommands() const {
    QList<QObject*> commands;
    for (QObject* child : m_pOwner->children())
        if (m_notBuilt.contains(child)) commands.append(child);
    return commands;
}

// Scans the table from the top for the id and answers with the toolbar part of its command. Null
// can mean that the id is not in the table, or that the command does not exist yet because the
// main window's group is not initialized. An unbuilt command is still returned, in its disabled
// state.
QAction* CMOXActions::GetActionForCustomToolbar(MOXCustomToolbarActions id) const {
    for (const CustomToolbarRow& row : kCustomToolbar) {
        if (row.id != id) continue;
        const CMOXAction* command = this->*row.command;
        return command ? command->m_pToolbarAction : nullptr;
    }
    return nullptr;
}
