#include "gui/commands/CMOXActions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMetaObject>

#include "gui/commands/CMOXActionsGroups.h"
#include "gui/framework/dialogs/MOXIconSet.h"

namespace {

// One row of a group: the command's pointer (a two-icon command or a plain
// action), handler, texts, icons, up to two keys, check behaviour and the
// exclusive group it joins.
struct CommandRow {
    enum Kind { Dual, Icon, Text, Separator };
    Kind kind;
    CMOXAction* CMOXActions::*dual;
    QAction* CMOXActions::*plain;
    const char* handler;
    const char* text;
    const char* tip;
    QPixmap** icon;
    QPixmap** toolbarIcon;
    int key;
    int secondKey;
    bool checkable;
    QActionGroup* CMOXActions::*group;
};

#define MOX_DUAL(name, handler, text, tip, icon, key, key2, checkable, group) \
    {CommandRow::Dual, &CMOXActions::name, nullptr, handler, text, tip, &icon, &icon##Toolbar, key, key2, checkable, group}
#define MOX_ICON(name, handler, text, tip, icon, key, key2, checkable, group) \
    {CommandRow::Icon, nullptr, &CMOXActions::name, handler, text, tip, &icon, nullptr, key, key2, checkable, group}
#define MOX_TEXT(name, handler, text, tip, key, key2, checkable, group) \
    {CommandRow::Text, nullptr, &CMOXActions::name, handler, text, tip, nullptr, nullptr, key, key2, checkable, group}
#define MOX_SEPARATOR(name) \
    {CommandRow::Separator, nullptr, &CMOXActions::name, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, false, nullptr}

const CommandRow kMainWindowGroup[] = {
    MOX_ICON(actionConnect, "slotactionConnect", "Co&nnect to Server...", "Connect to a new server", g_ppixmapConnect, 0, 0, false, nullptr),
    MOX_ICON(actionDisconnect, "slotactionDisconnect", "Logout and &Disconnect", "Logout of current server", g_ppixmapDisconnect, 0, 0, false, nullptr),
    MOX_ICON(actionSaveFileList, "slotactionSaveFileList", "&Save File List As...", "Save selected file list", g_ppixmapSave, 0x04000053, 0, false, nullptr),
    MOX_ICON(actionPrintFileList, "slotactionPrintFileList", "&Print File List...", "Print selected file list", g_ppixmapPrint, 0x04000050, 0, false, nullptr),
    MOX_ICON(actionGoToLocation, "slotactionGoToLocation", "&Go To Location...", "Go to MOX server location", g_ppixmapGoToLocation, 0, 0, false, nullptr),
    MOX_TEXT(actionExit, "slotactionExit", "E&xit", "Quit the application", 0, 0, false, nullptr),
    MOX_ICON(actionCopy, "slotactionCopy", "&Copy", "Copy", g_ppixmapCopy, 0x04000043, 0, false, nullptr),
    MOX_DUAL(actionSelectAll, "slotactionSelectAll", "Select &All", "Select all files in the source tree list", g_ppixmapSelectAll, 0x04000041, 0, false, nullptr),
    MOX_DUAL(actionSelectNone, "slotactionSelectNone", "Select &None", "Deselect all files in the source tree list", g_ppixmapUnSelectAll, 0, 0, false, nullptr),
    MOX_DUAL(actionClearActivityLog, "slotactionClearActivityLog", "C&lear Activity Log", "Delete all entries in the activity log", g_ppixmapClearList, 0, 0, false, nullptr),
    MOX_DUAL(actionDoAdvancedFilter, "slotactionDoAdvancedFilter", "Advanced &Find Files", "Perform an advanced search for files", g_ppixmapAdvancedFilter, 0x06000046, 0, false, nullptr),
    MOX_DUAL(actionViewExistingSourceTree, "slotactionViewExistingSourceTree", "&Existing Source Tree", "Show the source tree view", g_ppixmapSourceView, 0, 0, false, nullptr),
    MOX_ICON(actionViewSourceTree, "slotactionViewSourceTree", "&New Source Tree", "Open a new source tree view", g_ppixmapNewSourceView, 0x0400004E, 0, false, nullptr),
    MOX_DUAL(actionViewShelves, "slotactionViewShelves", "Shel&ves", "View/edit shelves", g_ppixmapShelves, 0, 0, false, nullptr),
    MOX_DUAL(actionViewCodeReviews, "slotactionViewCodeReviews", "Code Reviews", "View/edit code reviews", g_ppixmapCodeReview, 0, 0, false, nullptr),
    MOX_DUAL(actionAnalyzeRisk, "slotactionAnalyzeRisk", "Analyze Risk", "View Analyze Risk window", g_ppixmapAnalyzeRisk, 0, 0, false, nullptr),
    MOX_TEXT(actionViewBranchTree, "slotactionViewBranchTree", "&Branch Tree", "Toggles the branch tree window in the source tree view", 0x01000035, 0, true, nullptr),
    MOX_TEXT(actionViewDetailsPane, "slotactionViewDetailsPane", "File &Details Pane", "Show/hide the file details pane", 0x01000036, 0, true, nullptr),
    MOX_TEXT(actionViewActivityLog, "slotactionViewActivityLog", "A&ctivity Log", "Show/hide the activity log", 0x01000037, 0, true, nullptr),
    MOX_TEXT(actionViewInformation, "slotactionViewInformation", "Information", "Show/hide the information window", 0, 0, true, nullptr),
    MOX_TEXT(actionViewPendingChangelists, "slotactionViewPendingChangelists", "&Pending Changelists", "Show/hide the pending changelists", 0x04000059, 0, true, nullptr),
    MOX_TEXT(actionViewSourceDetails, "slotactionViewSourceDetails", "&Details", "Shows the file list view details", 0, 0, true, &CMOXActions::actionGroupFileListView),
    MOX_TEXT(actionViewSourceThumbs, "slotactionViewSourceThumbs", "&Thumbnails", "Shows the file list view thumbnails", 0, 0, true, &CMOXActions::actionGroupFileListView),
    MOX_TEXT(actionViewSemiSDI, "slotactionViewSemiSDI", "&SDI", "Shows multiple top level windows.", 0, 0, true, &CMOXActions::actionGroupWindowMode),
    MOX_TEXT(actionViewMDI, "slotactionViewMDI", "&MDI", "Shows docked view.", 0, 0, true, &CMOXActions::actionGroupWindowMode),
    MOX_TEXT(actionToolbarHideShowMac, "slotactionToolbarHideShowMac", "Hide Toolbar", "Show/hide the toolbar", 0x0C000054, 0, false, nullptr),
    MOX_TEXT(actionViewFullScreen, "slotactionViewFullScreen", "Enter Full Screen", "Enter Full Screen", 0x14000046, 0, false, nullptr),
    MOX_TEXT(actionToolbarCustomizeMac, "slotactionToolbarCustomizeMac", "C&ustomize Toolbar...", "Customize the user defined toolbar", 0, 0, false, nullptr),
    MOX_TEXT(actionStatusBar, "slotactionStatusBar", "St&atus Bar", "Show/hide the status bar", 0, 0, true, nullptr),
    MOX_DUAL(actionHardRefresh, "slotactionHardRefresh", "&Refresh", "Refresh all views", g_ppixmapRefresh, 0x01000034, 0, false, nullptr),
    MOX_DUAL(actionGet, "slotactionGet", "&Get", "Get", g_ppixmapGet, 0x04000047, 0, false, nullptr),
    MOX_DUAL(actionCheckIn, "slotactionCheckIn", "Check &In", "Check in", g_ppixmapCheckIn, 0x04000049, 0, false, nullptr),
    MOX_DUAL(actionCheckOut, "slotactionCheckOut", "Check &Out", "Check out", g_ppixmapCheckOut, 0x0400004F, 0, false, nullptr),
    MOX_DUAL(actionUndoCheckOut, "slotactionUndoCheckOut", "&Undo Check Out", "Undo check out", g_ppixmapUndoCheckOut, 0x04000055, 0, false, nullptr),
    MOX_DUAL(actionAddToLabel, "slotactionAddToLabel", "Add &Label...", "Add label to file or repository", g_ppixmapCreateLabel, 0, 0, false, nullptr),
    MOX_DUAL(actionCreateShare, "slotactionCreateShare", "&Share Files...", "Share files", g_ppixmapShare, 0, 0, false, nullptr),
    MOX_DUAL(actionBreakShare, "slotactionBreakShare", "&Break Shares...", "Break shares", g_ppixmapBreakShare, 0, 0, false, nullptr),
    MOX_DUAL(actionGraphicalBranchTree, "slotactionGraphicalBranchTree", "Graphical Branch Tree", "Graphical Branch Tree", g_ppixmapGraphicalBranchTree, 0, 0, false, nullptr),
    MOX_DUAL(actionGraphicalHistory, "slotactionGraphicalHistory", "Graphical History", "Graphical History", g_ppixmapGraphicalHistory, 0, 0, false, nullptr),
    MOX_DUAL(actionHistory, "slotactionHistory", "&History", "History", g_ppixmapHistory, 0x06000048, 0, false, nullptr),
    MOX_DUAL(actionDifferences, "slotactionDifferences", "&Differences...", "Differences", g_ppixmapDifferences, 0x04000044, 0x06000044, false, nullptr),
    MOX_DUAL(actionMerge, "slotactionMerge", "&Merge...", "Merge", g_ppixmapMerge, 0x0600004D, 0, false, nullptr),
    MOX_DUAL(actionReviewFile, "slotactionReviewFile", "Review File...", "Review the selected file", g_ppixmapCodeReviewFile, 0, 0, false, nullptr),
    MOX_DUAL(actionAddToCodeReview, "slotactionAddToCodeReview", "Add to Code Review...", "Add the selected files to a code review", g_ppixmapAddToCodeReview, 0, 0, false, nullptr),
    MOX_DUAL(actionViewCodeReviewsForFile, "slotactionViewCodeReviewsForFile", "View Code Reviews", "View code reviews that contain the selected file", g_ppixmapCodeReview, 0, 0, false, nullptr),
    MOX_DUAL(actionViewUnaddressedComments, "slotactionViewUnaddressedComments", "View Unaddressed Comments", "View unaddressed code review comments for the selected file", g_ppixmapViewUnaddressedComments, 0, 0, false, nullptr),
    MOX_DUAL(actionAddFile, "slotactionAddFile", "Add &Files...", "Add files", g_ppixmapAddFile, 0, 0, false, nullptr),
    MOX_DUAL(actionShelveFile, "slotactionShelveFile", "Shelve Files...", "Shelve files", g_ppixmapAddToShelf, 0, 0, false, nullptr),
    MOX_DUAL(actionViewFile, "slotactionViewFile", "Vie&w File", "View file", g_ppixmapViewFile, 0x0400004A, 0, false, nullptr),
    MOX_DUAL(actionEditFile, "slotactionEditFile", "&Edit File", "Edit file", g_ppixmapEditFile, 0x04000045, 0, false, nullptr),
    MOX_DUAL(actionOpenLocalFile, "slotactionOpenLocalFile", "Open &Local File", "Open Local File", g_ppixmapOpenLocalFile, 0, 0, false, nullptr),
    MOX_DUAL(actionRemoveFile, "slotactionRemoveFile", "&Remove File...", "Remove file", g_ppixmapRemoveFiles, 0, 0, false, nullptr),
    MOX_DUAL(actionMoveFile, "slotactionMoveFile", "Mo&ve Files...", "Move files", g_ppixmapMoveFiles, 0, 0, false, nullptr),
    MOX_DUAL(actionAttachToDefect, "slotactionAttachToDefect", "&Attach to Pelcor ALM...", "Attach to Pelcor ALM", g_ppixmapZQLogoAttached, 0, 0, false, nullptr),
    MOX_DUAL(actionBulkFieldChange, "slotactionBulkFieldChange", "Bul&k Custom Field Changes...", "Change custom fields for multiple files", g_ppixmapBulkFieldChange, 0, 0, false, nullptr),
    MOX_DUAL(actionChangeState, "slotactionChangeState", "&Change State...", "Change file workflow state", g_ppixmapChangeState, 0, 0, false, nullptr),
    MOX_DUAL(actionProperties, "slotactionProperties", "&Info", "Info", g_ppixmapProperties, 0, 0, false, nullptr),
    MOX_DUAL(actionRenameFile, "slotactionRenameFile", "Re&name File...", "Rename file", g_ppixmapRename, 0, 0, false, nullptr),
    MOX_ICON(actionRenameRepo, "slotactionRenameRepo", "Re&name Repository...", "Rename the selected repository", g_ppixmapRename, 0, 0, false, nullptr),
    MOX_DUAL(actionCreateRepo, "slotactionCreateRepo", "Create &Repository...", "Create a new repository", g_ppixmapCreateRepo, 0, 0, false, nullptr),
    MOX_DUAL(actionSetWorkingDir, "slotactionSetWorkingDir", "Set &Working Directory...", "Set the repository working directory", g_ppixmapSetWorkingDirectory, 0, 0, false, nullptr),
    MOX_DUAL(actionRemoveRepo, "slotactionRemoveRepo", "Remo&ve Repository...", "Remove the selected repository", g_ppixmapRemoveRepo, 0, 0, false, nullptr),
    MOX_DUAL(actionMoveRepo, "slotactionMoveRepo", "&Move Repository...", "Move repository", g_ppixmapMoveRepository, 0, 0, false, nullptr),
    MOX_ICON(actionPushToRepository, "slotactionPushToRepository", "&Push to Repository...", "Push to repository", g_ppixmapPushToRepository, 0, 0, false, nullptr),
    MOX_ICON(actionCloak, "slotactionCloak", "Cloa&k Repository", "Cloak the selected repository", g_ppixmapCloak, 0x04000054, 0, false, nullptr),
    MOX_DUAL(actionWorkingDirDifferences, "slotactionDifferences", "W&orking Directory Differences...", "Working directory differences", g_ppixmapDifferences, 0, 0, false, nullptr),
    MOX_DUAL(actionCreateBranch, "slotactionCreateBranch", "Cr&eate Branch...", "Create branch", g_ppixmapCreateBranch, 0, 0, false, nullptr),
    MOX_DUAL(actionPromoteBranch, "slotactionPromoteBranch", "&Promote Branch...", "Promote branch", g_ppixmapPromoteBranch, 0x04000042, 0, false, nullptr),
    MOX_DUAL(actionRebaseBranch, "slotactionRebaseBranch", "&Rebase Branch...", "Rebase branch", g_ppixmapRebaseBranch, 0x04000052, 0, false, nullptr),
    MOX_DUAL(actionPromoteFile, "slotactionPromoteFile", "Promote File...", "Promote files or repositories", g_ppixmapPromoteFile, 0, 0, false, nullptr),
    MOX_DUAL(actionRebaseFile, "slotactionRebaseFile", "Rebase File...", "Rebase files or repositories", g_ppixmapRebaseFile, 0, 0, false, nullptr),
    MOX_DUAL(actionDuplicateChanges, "slotactionDuplicateChanges", "Duplicate Changes...", "Duplicate Changes", g_ppixmapDuplicateChanges, 0, 0, false, nullptr),
    MOX_DUAL(actionRemoveBranch, "slotactionRemoveBranch", "Remo&ve Branch...", "Remove branch", g_ppixmapRemoveBranch, 0, 0, false, nullptr),
    MOX_DUAL(actionFreezeBranch, "slotactionFreezeBranch", "Free&ze Branch", "Freeze Branch", g_ppixmapFreezeBranch, 0, 0, false, nullptr),
    MOX_TEXT(actionBranchAttribFrozen, "slotactionBranchAttribFrozen", "&Frozen", "Toggles the Frozen branch attribute", 0, 0, true, nullptr),
    MOX_TEXT(actionBranchAttribActive, "slotactionBranchAttribActive", "&Active", "Toggles the Active branch attribute", 0, 0, true, nullptr),
    MOX_TEXT(actionBranchAttribCOD, "slotactionBranchAttribCOD", "&Cache On Demand", "Toggles the Cache On Demand branch attribute", 0, 0, true, nullptr),
    MOX_TEXT(actionBranchAttribHidden, "slotactionBranchAttribHidden", "&Hidden", "Toggles the Hidden branch attribute", 0, 0, true, nullptr),
    MOX_TEXT(actionBranchIndexOff, "slotactionBranchIndexOff", "&Off", "Turns branch indexing off", 0, 0, true, nullptr),
    MOX_TEXT(actionBranchIndexOn, "slotactionBranchIndexOn", "&On", "Turns branch indexing on", 0, 0, true, nullptr),
    MOX_ICON(actionBranchProperties, "slotactionBranchProperties", "Branch &Info", "Branch Info", g_ppixmapProperties, 0, 0, false, nullptr),
    MOX_DUAL(actionBranchDiff, "slotactionBranchDiff", "Bran&ch Differences...", "Branch differences", g_ppixmapBranchDiff, 0, 0, false, nullptr),
    MOX_ICON(actionRollbackPromote, "slotactionRollbackPromote", "Rollback Pro&mote...", "Rollback a promote from another branch", g_ppixmapRollbackPromote, 0, 0, false, nullptr),
    MOX_ICON(actionRollbackRebase, "slotactionRollbackRebase", "Rollback Re&base...", "Rollback a rebase from parent branch", g_ppixmapRollbackRebase, 0, 0, false, nullptr),
    MOX_ICON(actionUpgradeBranch, "slotactionUpgradeBranch", "Upgrade &Mainline Branch...", "Upgrade a mainline branch", g_ppixmapUpgradeMainlineBranch, 0, 0, false, nullptr),
    MOX_ICON(actionConvertMainline, "slotactionConvertMainline", "Co&nvert Mainline Branch...", "Convert a mainline branch", g_ppixmapConvertMainlineBranch, 0, 0, false, nullptr),
    MOX_DUAL(actionBranchMaintenance, "slotactionBranchMaintenance", "&Branch Maintenance...", "Change branch attributes", g_ppixmapBranchMaintenance, 0, 0, false, nullptr),
    MOX_DUAL(actionFilters, "slotactionFilters", "&Filters...", "Adds, edits, and removes filters", g_ppixmapFilters, 0, 0, false, nullptr),
    MOX_DUAL(actionViewFindInFiles, "slotactionViewFindInFiles", "&Find In Files", "Find phrases inside file contents", g_ppixmapFindInFiles, 0x0C000046, 0, false, nullptr),
    MOX_DUAL(actionEditWorkingDirectories, "slotactionEditWorkingDirectories", "&Working Directories...", "Adds, edits, and removes working directories", g_ppixmapEditWorkingDirectories, 0, 0, false, nullptr),
    MOX_DUAL(actionCloakedRepositories, "slotactionCloakedRepositories", "Cloa&ked Repositories...", "Cloaked repositories list", g_ppixmapCloak, 0, 0, false, nullptr),
    MOX_DUAL(actionChangelists, "slotactionChangelists", "&Changelists...", "Works with pending and committed changelists", g_ppixmapChangelist, 0, 0, false, nullptr),
    MOX_DUAL(actionManageLabels, "slotactionManageLabels", "&Labels...", "View label history, files, perform differences between labels", g_ppixmapManageLabels, 0, 0, false, nullptr),
    MOX_ICON(actionRenameBranch, "slotactionRenameBranch", "Re&name Branch...", "Rename branch", g_ppixmapRename, 0, 0, false, nullptr),
    MOX_DUAL(actionChangePassword, "slotactionChangePassword", "Change &Password...", "Change your password", g_ppixmapChangePassword, 0, 0, false, nullptr),
    MOX_DUAL(actionMyEmailNotif, "slotactionMyEmailNotif", "My &Email Notifications...", "View/edit my email notifications", g_ppixmapEmailNotifications, 0, 0, false, nullptr),
    MOX_DUAL(actionUserOptions, "slotactionUserOptions", "User &Options...", "Configure user options", g_ppixmapOptions, 0, 0, false, nullptr),
    MOX_DUAL(actionDefaultUserOptions, "slotactionDefaultUserOptions", "Default User Options...", "Configure default user options", g_ppixmapDefaultUserOptions, 0, 0, false, nullptr),
    MOX_DUAL(actionAnnotate, "slotactionAnnotate", "Anno&tate...", "Annotate", g_ppixmapAnnotate, 0, 0, false, nullptr),
    MOX_DUAL(actionReports, "slotactionReports", "&Reports...", "Create, run, and save reports", g_ppixmapReports, 0, 0, false, nullptr),
    MOX_DUAL(actionQuickReportAuditLog, "slotactionQuickReportAuditLog", "Audit Trail...", "Run an Audit Trail quick report", g_ppixmapReports, 0, 0, false, nullptr),
    MOX_DUAL(actionQuickReportCodeReviewCoverage, "slotactionQuickReportCodeReviewCoverage", "Code Review Coverage...", "Run a Code Review Coverage quick report", g_ppixmapReports, 0, 0, false, nullptr),
    MOX_DUAL(actionQuickReportHistory, "slotactionQuickReportHistory", "History...", "Run a History quick report", g_ppixmapReports, 0, 0, false, nullptr),
    MOX_DUAL(actionQuickReportList, "slotactionQuickReportList", "List...", "Run a List quick report", g_ppixmapReports, 0, 0, false, nullptr),
    MOX_DUAL(actionQuickReportTrend, "slotactionQuickReportTrend", "Trend...", "Run a Trend quick report", g_ppixmapReports, 0, 0, false, nullptr),
    MOX_DUAL(actionQuickReportWorkflowProgress, "slotactionQuickReportWorkflowProgress", "Workflow Progress...", "Run a Workflow Progress quick report", g_ppixmapReports, 0, 0, false, nullptr),
    MOX_DUAL(actionTrackChanges, "slotactionTrackChanges", "&Track Changes...", "Find all branches where selected changes have been duplicated, promoted or rebased to", g_ppixmapTrackChanges, 0, 0, false, nullptr),
    MOX_DUAL(actionUsers, "slotactionUsers", "&Users", "View/edit users", g_ppixmapUsers, 0, 0, false, nullptr),
    MOX_DUAL(actionSecurityGroups, "slotactionSecurityGroups", "&Security Groups", "View/edit security groups", g_ppixmapSecurityGroups, 0, 0, false, nullptr),
    MOX_DUAL(actionEditCustomFields, "slotactionEditCustomFields", "Custom F&ields...", "Edit custom fields", g_ppixmapCustomFields, 0, 0, false, nullptr),
    MOX_DUAL(actionWorkflow, "slotactionWorkflow", "&Workflow...", "Edit states and workflow settings", g_ppixmapWorkflow, 0, 0, false, nullptr),
    MOX_DUAL(actionShadowFolders, "slotactionShadowFolders", "Shadow &Folders...", "View/edit shadow folders", g_ppixmapShadowFolders, 0, 0, false, nullptr),
    MOX_DUAL(actionTriggers, "slotactionTriggers", "&Triggers...", "View/edit triggers", g_ppixmapTriggers, 0, 0, false, nullptr),
    MOX_DUAL(actionCreateBaseRepo, "slotactionCreateBaseRepo", "&Create Mainline Branch...", "Create a mainline branch", g_ppixmapCreateMainlineBranch, 0, 0, false, nullptr),
    MOX_ICON(actionAddExistingBaseRepo, "slotactionAddExistingBaseRepo", "&Add Existing Mainline Branch...", "Add existing mainline branch", g_ppixmapAddExistingMainlineBranch, 0, 0, false, nullptr),
    MOX_ICON(actionRenameMainline, "slotactionRenameBranch", "&Rename Mainline Branch...", "Rename mainline branch", g_ppixmapRename, 0, 0, false, nullptr),
    MOX_ICON(actionResolveCustomFieldsWorkflow, "slotactionResolveCustomFieldsWorkflow", "Resolve C&ustom Fields/Workflow...", "Resolve custom fields/workflow", g_ppixmapUnresolvedFields, 0, 0, false, nullptr),
    MOX_ICON(actionUpgradeLegacyLabels, "slotactionUpgradeLegacyLabels", "Upgrade Legacy Labels...", "Upgrade Legacy Labels", g_ppixmapUpgradeLegacyLabel, 0, 0, false, nullptr),
    MOX_ICON(actionExportRepoToMainline, "slotactionExportRepoToMainline", "&Export Repository to Mainline...", "Export repository to new or existing mainline", g_ppixmapExportRepositoryToMainline, 0, 0, false, nullptr),
    MOX_ICON(actionRemoveBaseRepo, "slotactionRemoveBaseRepo", "&Remove Mainline Branch...", "Remove a mainline branch", g_ppixmapRemoveMainlineBranch, 0, 0, false, nullptr),
    MOX_ICON(actionDestroyMainline, "slotactionDestroyMainline", "&Destroy Mainline Branch...", "Destroy a mainline branch", g_ppixmapDestroyMainline, 0, 0, false, nullptr),
    MOX_DUAL(actionVoidCheckOut, "slotactionVoidCheckOut", "&Void Check Out...", "Void check out", g_ppixmapVoidCheckOut, 0, 0, false, nullptr),
    MOX_DUAL(actionViewServerLog, "slotactionViewServerLog", "Server &Log...", "View server log", g_ppixmapServerLog, 0, 0, false, nullptr),
    MOX_DUAL(actionMailQueue, "slotactionMailQueue", "Mail &Queue...", "View server outgoing mail queue", g_ppixmapEmailQueue, 0, 0, false, nullptr),
    MOX_DUAL(actionServerOptions, "slotactionServerOptions", "Server &Options...", "Configure server options", g_ppixmapServerOptions, 0, 0, false, nullptr),
    MOX_DUAL(actionProxyMaintenance, "slotactionProxyMaintenance", "&Proxy Maintenance...", "Configure proxy servers", g_ppixmapProxyMaintenance, 0, 0, false, nullptr),
    MOX_DUAL(actionRDBMSMaintenance, "slotactionRDBMSMaintenance", "Anal&yze/Repair Database...", "Analyze or repair the database", g_ppixmapAnalyzeUtil, 0, 0, false, nullptr),
    MOX_DUAL(actionGenerateSupportFile, "slotactionGenerateSupportFile", "&Generate Support File", "Generate support file", g_ppixmapServerLog, 0, 0, false, nullptr),
    MOX_TEXT(actionExternalIssueUserSettings, "slotactionExternalIssueUserSettings", "&User Settings...", "Configure external issue user settings", 0, 0, false, nullptr),
    MOX_TEXT(actionZQUserSettings, "slotactionZQUserSettings", "&User Settings...", "Configure user settings", 0, 0, false, nullptr),
    MOX_TEXT(actionZQDBSettings, "slotactionZQDBSettings", "&Connections...", "Configure connections", 0, 0, false, nullptr),
    MOX_DUAL(actionLockDatabase, "slotactionLockDatabase", "&Database Lock...", "Lock database", g_ppixmapLockDatabase, 0, 0, false, nullptr),
    MOX_TEXT(actionWindowMinimize, "slotactionWindowMinimize", "&Minimize", "Minimize the active window", 0x0400004D, 0, false, nullptr),
    MOX_ICON(actionWindowCascade, "slotactionWindowCascade", "&Cascade", "Arrange windows so they overlap", g_ppixmapWinCascade, 0, 0, false, nullptr),
    MOX_ICON(actionWindowTile, "slotactionWindowTile", "&Tile", "Arrange windows as non-overlapping", g_ppixmapWinTileHoriz, 0, 0, false, nullptr),
    MOX_TEXT(actionWindowNext, "slotactionWindowNext", "Ne&xt", "Move to the next window", 0x04000060, 0, false, nullptr),
    MOX_TEXT(actionWindowPrevious, "slotactionWindowPrevious", "Pre&vious", "Move to the previous window", 0x0400007E, 0, false, nullptr),
    MOX_SEPARATOR(actionWindowSeparator),
    MOX_TEXT(actionWindowClose, "slotactionWindowClose", "Cl&ose\tCtrl+W", "Close the active window", 0x04000057, 0, false, nullptr),
    MOX_TEXT(actionWindowCloseAll, "slotactionWindowCloseAll", "Close &All", "Close all open windows", 0, 0, false, nullptr),
    MOX_ICON(actionTavrinMOXHelp, "slotactionTavrinMOXHelp", "&Tavrin MOX Help", "View help", g_ppixmapTavrinMOXHelp, 0x01000030, 0, false, nullptr),
    MOX_ICON(actionEmailTechSupport, "slotactionEmailTechSupport", "&Email Technical Support", "Send an email to Vorlane technical support", g_ppixmapWWWEmail, 0, 0, false, nullptr),
    MOX_ICON(actionWWWCorvaneSoftware, "slotactionWWWCorvaneSoftware", "&Vorlane Software", "Browse to the Vorlane Software WWW page", g_ppixmapWWWHome, 0, 0, false, nullptr),
    MOX_ICON(actionWWWUpdates, "slotactionWWWUpdates", "Tavrin MOX &Updates", "Check for updates for Tavrin MOX", g_ppixmapWWWUpdates, 0, 0, false, nullptr),
    MOX_ICON(actionWWWResourceCenter, "slotactionWWWResourceCenter", "Resource &Center", "Browse to the Tavrin MOX Resource Center", g_ppixmapWWWResourceCenter, 0, 0, false, nullptr),
    MOX_ICON(actionWWWKnowledgebase, "slotactionWWWKnowledgebase", "&Knowledgebase", "Browse to the Vorlane Software Knowledgebase", g_ppixmapWWWKnowledgebase, 0, 0, false, nullptr),
    MOX_ICON(actionHelpAbout, "slotactionHelpAbout", "&About", "About Tavrin MOX", g_ppixmapAbout, 0, 0, false, nullptr),
    MOX_TEXT(actionDisplayNewsAndInfo, "slotactionDisplayNewsAndInfo", "News and &Information...", "Display news and information from Vorlane Software", 0, 0, false, nullptr),
    MOX_TEXT(actionDisplayWhatsNew, "slotactionDisplayWhatsNew", "What's &New...", "Display What's New section of help documentation", 0, 0, false, nullptr),
    MOX_DUAL(actionAddBookmark, "slotactionAddBookmark", "Add Bookmark...", "Creates a new bookmark", g_ppixmapAddBookmark, 0x0400004B, 0, false, nullptr),
    MOX_DUAL(actionManageBookmarks, "slotactionManageBookmarks", "Manage Bookmarks...", "Manages bookmarks", g_ppixmapManageBookmarks, 0x0400004C, 0, false, nullptr),
    MOX_ICON(actionRepoOpenWorkingDir, "slotactionRepoOpenWorkingDir", "Reveal in Finder", "Reveal the working directory in Finder", g_ppixmapFolderMac, 0, 0, false, nullptr),
    MOX_ICON(actionFileOpenWorkingDir, "slotactionFileOpenWorkingDir", "Reveal in Finder", "Reveal the working directory in Finder", g_ppixmapFolderMac, 0, 0, false, nullptr),
    MOX_TEXT(actionPreferences, "slotactionUserOptions", "Pre&ferences", "Preferences", 0x0400002C, 0, false, nullptr),
};

#undef MOX_DUAL
#undef MOX_ICON
#undef MOX_TEXT
#undef MOX_SEPARATOR

struct CustomToolbarRow {
    CMOXActions::MOXCustomToolbarActions id;
    CMOXAction* CMOXActions::*command;
};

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

using MOXActionGroups::IconOf;

// The key (or keys, in order) of a row, application-wide, on the menu action.
void SetKeys(QAction* action, const CommandRow& row) {
    if (!action) return;
    if (row.secondKey)
        action->setShortcuts({QKeySequence(row.key), QKeySequence(row.secondKey)});
    else
        action->setShortcut(row.key ? QKeySequence(row.key) : QKeySequence());
    action->setShortcutContext(Qt::ApplicationShortcut);
}

// A command's triggered(bool) to the receiver's slot of its handler's name,
// when the receiver has one.
void ConnectToHandler(QObject* sender, QObject* receiver, const char* handler) {
    MOXActionGroups::ConnectByName(sender, SIGNAL(triggered(bool)), receiver,
                                   (QByteArray(handler) + "()").constData());
}

}  // namespace

CMOXActions::CMOXActions(QObject* owner) : QObject(nullptr), m_pOwner(owner) {}

bool CMOXActions::InitializeActionGroup(MOXActionGroup group, QObject* receiver) {
    if (group < MainWindow || group > ViewEditDisplayOptions) return false;
    using Initializer = bool (CMOXActions::*)(QObject*);
    static const Initializer kInitializers[] = {
        &CMOXActions::InitializeMainWindowGroup,
        &CMOXActions::InitializeZazoRepoBrowserWindowGroup,
        &CMOXActions::InitializeUser,
        &CMOXActions::InitializeHistoryGroup,
        &CMOXActions::InitializeHistoryHeaderGroup,
        &CMOXActions::InitializeChangelistsGroup,
        &CMOXActions::InitializeRepositoryPropertiesGroup,
        &CMOXActions::InitializeListViewHeaderGroup,
        &CMOXActions::InitializeMOXAnalyzerGroup,
        &CMOXActions::InitializeStarTeam2TMOXGroup,
        &CMOXActions::InitializeBranchDiffGroup,
        &CMOXActions::InitializeAddFilesGroup,
        &CMOXActions::InitializeAnnotateHeaderGroup,
        &CMOXActions::InitializeShelvesGroup,
        &CMOXActions::InitializeShelvesHeaderGroup,
        &CMOXActions::InitializeSecurityGroup,
        &CMOXActions::InitializeLabelsGroup,
        &CMOXActions::InitializeWorkingDirDiffGroup,
        &CMOXActions::InitializeCodeReviewListGroup,
        &CMOXActions::InitializeCodeReviewListHeaderGroup,
        &CMOXActions::InitializeCodeReviewFilesGroup,
        &CMOXActions::InitializeCodeReviewFilesHeaderGroup,
        &CMOXActions::InitializeCodeReviewCommentsGroup,
        &CMOXActions::InitializeAnalyzeRiskGroup,
        &CMOXActions::InitializeAnalyzeRiskHeaderGroup,
        &CMOXActions::InitializeReportsGroup,
        &CMOXActions::InitializeCodeReviewDiffOptionsGroup,
        &CMOXActions::InitializeViewEditDisplayOptionsGroup,
    };
    static_assert(sizeof kInitializers / sizeof kInitializers[0] == ViewEditDisplayOptions + 1,
                  "one initialiser per group");
    return (this->*kInitializers[group])(receiver);
}

bool CMOXActions::InitializeMainWindowGroup(QObject* receiver) {
    if (actionConnect) return false;
    for (const CommandRow& row : kMainWindowGroup) {
        if (row.kind == CommandRow::Separator) {
            auto* separator = new QAction(m_pOwner);
            separator->setSeparator(true);
            this->*row.plain = separator;
            continue;
        }
        const QString text = QString::fromUtf8(row.text);
        const QString tip = QString::fromUtf8(row.tip);
        QAction* menuAction = nullptr;
        if (row.kind == CommandRow::Dual) {
            auto* command = new CMOXAction(IconOf(row.icon), IconOf(row.toolbarIcon), text, m_pOwner);
            command->setStatusTip(tip);
            this->*row.dual = command;
            menuAction = command->m_pMenuAction;
        } else {
            menuAction = row.kind == CommandRow::Icon ? new QAction(IconOf(row.icon), text, m_pOwner)
                                                      : new QAction(text, m_pOwner);
            menuAction->setStatusTip(tip);
            this->*row.plain = menuAction;
        }
        SetKeys(menuAction, row);
        if (row.checkable) menuAction->setCheckable(true);
        if (row.group) {
            QActionGroup*& group = this->*row.group;
            if (!group) group = new QActionGroup(m_pOwner);
            menuAction->setActionGroup(group);
        }
    }
    if (!receiver) return true;
    for (const CommandRow& row : kMainWindowGroup) {
        if (row.kind == CommandRow::Separator) continue;
        QObject* sender = row.kind == CommandRow::Dual ? static_cast<QObject*>(this->*row.dual)
                                                       : static_cast<QObject*>(this->*row.plain);
        ConnectToHandler(sender, receiver, row.handler);
    }
    return true;
}

QAction* CMOXActions::GetActionForCustomToolbar(MOXCustomToolbarActions id) const {
    for (const CustomToolbarRow& row : kCustomToolbar) {
        if (row.id != id) continue;
        const CMOXAction* command = this->*row.command;
        return command ? command->m_pToolbarAction : nullptr;
    }
    return nullptr;
}
