// The command table: creating groups (once, out of range, without receiver),
// the two-action command's signal and setters, the main window's command set
// row by row (order, texts, status tips, icons, keys, check groups), keys
// used once, handlers shared between commands, the commands without a
// built handler (disabled for good) and the custom toolbar ids.
#include <QAction>
#include <QActionGroup>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include "gui/commands/CMOXActionManager.h"
#include "gui/mainframe/CMOXActionsMainWindow.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXActionsGroups.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"

namespace {

// One expected main window command. mainWindowSetAsListed walks the owner's commands and these
// rows by the same index, so a row states a position as well as texts and icons. Inserting a
// command in the middle of the group means inserting its row at the same place here.
struct CommandRow {
    // Goes into the failure messages only. Which slot a command really reports is compared through
    // HandlerName in sharedHandlers, for a few chosen commands.
    const char* handler;
    // Compared with the ampersand included, and also the value by which kKeys finds the command.
    // Texts may repeat: "&User Settings..." and "Show in File Manager" each stand in two rows.
    const char* text;
    const char* tip;
    char kind;  // D two actions, I icon, T text, - separator
    // The address of the global pixmap pointer, not its value. The array is initialized before
    // initTestCase runs the loaders, so a copied pointer would be taken too early; the extra
    // indirection lets the comparison read it when the test runs.
    QPixmap** icon;
    // Read for D rows only, where the toolbar action has a picture of its own. I, T and - rows
    // keep it null.
    QPixmap** toolbarIcon;
};

// The main window's commands in creation order.
const CommandRow kMainWindowRows[] = {
    {"slotactionConnect", "Co&nnect to Server...", "Connect to a new server", 'I', &g_ppixmapConnect, nullptr},
    {"slotactionDisconnect", "Logout and &Disconnect", "Logout of current server", 'I', &g_ppixmapDisconnect, nullptr},
    {"slotactionSaveFileList", "&Save File List As...", "Save selected file list", 'I', &g_ppixmapSave, nullptr},
    {"slotactionPrintFileList", "&Print File List...", "Print selected file list", 'I', &g_ppixmapPrint, nullptr},
    {"slotactionGoToLocation", "&Go To Location...", "Go to MOX server location", 'I', &g_ppixmapGoToLocation, nullptr},
    {"slotactionExit", "E&xit", "Quit the application", 'T', nullptr, nullptr},
    {"slotactionCopy", "&Copy", "Copy", 'I', &g_ppixmapCopy, nullptr},
    {"slotactionSelectAll", "Select &All", "Select all files in the source tree list", 'D', &g_ppixmapSelectAll, &g_ppixmapSelectAllToolbar},
    {"slotactionSelectNone", "Select &None", "Deselect all files in the source tree list", 'D', &g_ppixmapUnSelectAll, &g_ppixmapUnSelectAllToolbar},
    {"slotactionClearActivityLog", "C&lear Activity Log", "Delete all entries in the activity log", 'D', &g_ppixmapClearList, &g_ppixmapClearListToolbar},
    {"slotactionDoAdvancedFilter", "Advanced &Find Files", "Perform an advanced search for files", 'D', &g_ppixmapAdvancedFilter, &g_ppixmapAdvancedFilterToolbar},
    {"slotactionViewExistingSourceTree", "&Existing Source Tree", "Show the source tree view", 'D', &g_ppixmapSourceView, &g_ppixmapSourceViewToolbar},
    {"slotactionViewSourceTree", "&New Source Tree", "Open a new source tree view", 'I', &g_ppixmapNewSourceView, nullptr},
    {"slotactionViewShelves", "Shel&ves", "View/edit shelves", 'D', &g_ppixmapShelves, &g_ppixmapShelvesToolbar},
    {"slotactionViewCodeReviews", "Code Reviews", "View/edit code reviews", 'D', &g_ppixmapCodeReview, &g_ppixmapCodeReviewToolbar},
    {"slotactionAnalyzeRisk", "Analyze Risk", "View Analyze Risk window", 'D', &g_ppixmapAnalyzeRisk, &g_ppixmapAnalyzeRiskToolbar},
    {"slotactionViewBranchTree", "&Branch Tree", "Toggles the branch tree window in the source tree view", 'T', nullptr, nullptr},
    {"slotactionViewDetailsPane", "File &Details Pane", "Show/hide the file details pane", 'T', nullptr, nullptr},
    {"slotactionViewActivityLog", "A&ctivity Log", "Show/hide the activity log", 'T', nullptr, nullptr},
    {"slotactionViewInformation", "Information", "Show/hide the information window", 'T', nullptr, nullptr},
    {"slotactionViewPendingChangelists", "&Pending Changelists", "Show/hide the pending changelists", 'T', nullptr, nullptr},
    {"slotactionViewSourceDetails", "&Details", "Shows the file list view details", 'T', nullptr, nullptr},
    {"slotactionViewSourceThumbs", "&Thumbnails", "Shows the file list view thumbnails", 'T', nullptr, nullptr},
    {"slotactionViewSemiSDI", "&SDI", "Shows multiple top level windows.", 'T', nullptr, nullptr},
    {"slotactionViewMDI", "&MDI", "Shows docked view.", 'T', nullptr, nullptr},
    {"slotactionToolbarHideShowMac", "Hide Toolbar", "Show/hide the toolbar", 'T', nullptr, nullptr},
    {"slotactionViewFullScreen", "Enter Full Screen", "Enter Full Screen", 'T', nullptr, nullptr},
    {"slotactionToolbarCustomizeMac", "C&ustomize Toolbar...", "Customize the user defined toolbar", 'T', nullptr, nullptr},
    {"slotactionStatusBar", "St&atus Bar", "Show/hide the status bar", 'T', nullptr, nullptr},
    {"slotactionHardRefresh", "&Refresh", "Refresh all views", 'D', &g_ppixmapRefresh, &g_ppixmapRefreshToolbar},
    {"slotactionGet", "&Get", "Get", 'D', &g_ppixmapGet, &g_ppixmapGetToolbar},
    {"slotactionCheckIn", "Check &In", "Check in", 'D', &g_ppixmapCheckIn, &g_ppixmapCheckInToolbar},
    {"slotactionCheckOut", "Check &Out", "Check out", 'D', &g_ppixmapCheckOut, &g_ppixmapCheckOutToolbar},
    {"slotactionUndoCheckOut", "&Undo Check Out", "Undo check out", 'D', &g_ppixmapUndoCheckOut, &g_ppixmapUndoCheckOutToolbar},
    {"slotactionAddToLabel", "Add &Label...", "Add label to file or repository", 'D', &g_ppixmapCreateLabel, &g_ppixmapCreateLabelToolbar},
    {"slotactionCreateShare", "&Share Files...", "Share files", 'D', &g_ppixmapShare, &g_ppixmapShareToolbar},
    {"slotactionBreakShare", "&Break Shares...", "Break shares", 'D', &g_ppixmapBreakShare, &g_ppixmapBreakShareToolbar},
    {"slotactionGraphicalBranchTree", "Graphical Branch Tree", "Graphical Branch Tree", 'D', &g_ppixmapGraphicalBranchTree, &g_ppixmapGraphicalBranchTreeToolbar},
    {"slotactionGraphicalHistory", "Graphical History", "Graphical History", 'D', &g_ppixmapGraphicalHistory, &g_ppixmapGraphicalHistoryToolbar},
    {"slotactionHistory", "&History", "History", 'D', &g_ppixmapHistory, &g_ppixmapHistoryToolbar},
    {"slotactionDifferences", "&Differences...", "Differences", 'D', &g_ppixmapDifferences, &g_ppixmapDifferencesToolbar},
    {"slotactionMerge", "&Merge...", "Merge", 'D', &g_ppixmapMerge, &g_ppixmapMergeToolbar},
    {"slotactionReviewFile", "Review File...", "Review the selected file", 'D', &g_ppixmapCodeReviewFile, &g_ppixmapCodeReviewFileToolbar},
    {"slotactionAddToCodeReview", "Add to Code Review...", "Add the selected files to a code review", 'D', &g_ppixmapAddToCodeReview, &g_ppixmapAddToCodeReviewToolbar},
    {"slotactionViewCodeReviewsForFile", "View Code Reviews", "View code reviews that contain the selected file", 'D', &g_ppixmapCodeReview, &g_ppixmapCodeReviewToolbar},
    {"slotactionViewUnaddressedComments", "View Unaddressed Comments", "View unaddressed code review comments for the selected file", 'D', &g_ppixmapViewUnaddressedComments, &g_ppixmapViewUnaddressedCommentsToolbar},
    {"slotactionAddFile", "Add &Files...", "Add files", 'D', &g_ppixmapAddFile, &g_ppixmapAddFileToolbar},
    {"slotactionShelveFile", "Shelve Files...", "Shelve files", 'D', &g_ppixmapAddToShelf, &g_ppixmapAddToShelfToolbar},
    {"slotactionViewFile", "Vie&w File", "View file", 'D', &g_ppixmapViewFile, &g_ppixmapViewFileToolbar},
    {"slotactionEditFile", "&Edit File", "Edit file", 'D', &g_ppixmapEditFile, &g_ppixmapEditFileToolbar},
    {"slotactionOpenLocalFile", "Open &Local File", "Open Local File", 'D', &g_ppixmapOpenLocalFile, &g_ppixmapOpenLocalFileToolbar},
    {"slotactionRemoveFile", "&Remove File...", "Remove file", 'D', &g_ppixmapRemoveFiles, &g_ppixmapRemoveFilesToolbar},
    {"slotactionMoveFile", "Mo&ve Files...", "Move files", 'D', &g_ppixmapMoveFiles, &g_ppixmapMoveFilesToolbar},
    {"slotactionAttachToDefect", "&Attach to Pelcor ALM...", "Attach to Pelcor ALM", 'D', &g_ppixmapZQLogoAttached, &g_ppixmapZQLogoAttachedToolbar},
    {"slotactionBulkFieldChange", "Bul&k Custom Field Changes...", "Change custom fields for multiple files", 'D', &g_ppixmapBulkFieldChange, &g_ppixmapBulkFieldChangeToolbar},
    {"slotactionChangeState", "&Change State...", "Change file workflow state", 'D', &g_ppixmapChangeState, &g_ppixmapChangeStateToolbar},
    {"slotactionProperties", "&Info", "Info", 'D', &g_ppixmapProperties, &g_ppixmapPropertiesToolbar},
    {"slotactionRenameFile", "Re&name File...", "Rename file", 'D', &g_ppixmapRename, &g_ppixmapRenameToolbar},
    {"slotactionRenameRepo", "Re&name Repository...", "Rename the selected repository", 'I', &g_ppixmapRename, nullptr},
    {"slotactionCreateRepo", "Create &Repository...", "Create a new repository", 'D', &g_ppixmapCreateRepo, &g_ppixmapCreateRepoToolbar},
    {"slotactionSetWorkingDir", "Set &Working Directory...", "Set the repository working directory", 'D', &g_ppixmapSetWorkingDirectory, &g_ppixmapSetWorkingDirectoryToolbar},
    {"slotactionRemoveRepo", "Remo&ve Repository...", "Remove the selected repository", 'D', &g_ppixmapRemoveRepo, &g_ppixmapRemoveRepoToolbar},
    {"slotactionMoveRepo", "&Move Repository...", "Move repository", 'D', &g_ppixmapMoveRepository, &g_ppixmapMoveRepositoryToolbar},
    {"slotactionPushToRepository", "&Push to Repository...", "Push to repository", 'I', &g_ppixmapPushToRepository, nullptr},
    {"slotactionCloak", "Cloa&k Repository", "Cloak the selected repository", 'I', &g_ppixmapCloak, nullptr},
    {"slotactionDifferences", "W&orking Directory Differences...", "Working directory differences", 'D', &g_ppixmapDifferences, &g_ppixmapDifferencesToolbar},
    {"slotactionCreateBranch", "Cr&eate Branch...", "Create branch", 'D', &g_ppixmapCreateBranch, &g_ppixmapCreateBranchToolbar},
    {"slotactionPromoteBranch", "&Promote Branch...", "Promote branch", 'D', &g_ppixmapPromoteBranch, &g_ppixmapPromoteBranchToolbar},
    {"slotactionRebaseBranch", "&Rebase Branch...", "Rebase branch", 'D', &g_ppixmapRebaseBranch, &g_ppixmapRebaseBranchToolbar},
    {"slotactionPromoteFile", "Promote File...", "Promote files or repositories", 'D', &g_ppixmapPromoteFile, &g_ppixmapPromoteFileToolbar},
    {"slotactionRebaseFile", "Rebase File...", "Rebase files or repositories", 'D', &g_ppixmapRebaseFile, &g_ppixmapRebaseFileToolbar},
    {"slotactionDuplicateChanges", "Duplicate Changes...", "Duplicate Changes", 'D', &g_ppixmapDuplicateChanges, &g_ppixmapDuplicateChangesToolbar},
    {"slotactionRemoveBranch", "Remo&ve Branch...", "Remove branch", 'D', &g_ppixmapRemoveBranch, &g_ppixmapRemoveBranchToolbar},
    {"slotactionFreezeBranch", "Free&ze Branch", "Freeze Branch", 'D', &g_ppixmapFreezeBranch, &g_ppixmapFreezeBranchToolbar},
    {"slotactionBranchAttribFrozen", "&Frozen", "Toggles the Frozen branch attribute", 'T', nullptr, nullptr},
    {"slotactionBranchAttribActive", "&Active", "Toggles the Active branch attribute", 'T', nullptr, nullptr},
    {"slotactionBranchAttribCOD", "&Cache On Demand", "Toggles the Cache On Demand branch attribute", 'T', nullptr, nullptr},
    {"slotactionBranchAttribHidden", "&Hidden", "Toggles the Hidden branch attribute", 'T', nullptr, nullptr},
    {"slotactionBranchIndexOff", "&Off", "Turns branch indexing off", 'T', nullptr, nullptr},
    {"slotactionBranchIndexOn", "&On", "Turns branch indexing on", 'T', nullptr, nullptr},
    {"slotactionBranchProperties", "Branch &Info", "Branch Info", 'I', &g_ppixmapProperties, nullptr},
    {"slotactionBranchDiff", "Bran&ch Differences...", "Branch differences", 'D', &g_ppixmapBranchDiff, &g_ppixmapBranchDiffToolbar},
    {"slotactionRollbackPromote", "Rollback Pro&mote...", "Rollback a promote from another branch", 'I', &g_ppixmapRollbackPromote, nullptr},
    {"slotactionRollbackRebase", "Rollback Re&base...", "Rollback a rebase from parent branch", 'I', &g_ppixmapRollbackRebase, nullptr},
    {"slotactionUpgradeBranch", "Upgrade &Mainline Branch...", "Upgrade a mainline branch", 'I', &g_ppixmapUpgradeMainlineBranch, nullptr},
    {"slotactionConvertMainline", "Co&nvert Mainline Branch...", "Convert a mainline branch", 'I', &g_ppixmapConvertMainlineBranch, nullptr},
    {"slotactionBranchMaintenance", "&Branch Maintenance...", "Change branch attributes", 'D', &g_ppixmapBranchMaintenance, &g_ppixmapBranchMaintenanceToolbar},
    {"slotactionFilters", "&Filters...", "Adds, edits, and removes filters", 'D', &g_ppixmapFilters, &g_ppixmapFiltersToolbar},
    {"slotactionViewFindInFiles", "&Find In Files", "Find phrases inside file contents", 'D', &g_ppixmapFindInFiles, &g_ppixmapFindInFilesToolbar},
    {"slotactionEditWorkingDirectories", "&Working Directories...", "Adds, edits, and removes working directories", 'D', &g_ppixmapEditWorkingDirectories, &g_ppixmapEditWorkingDirectoriesToolbar},
    {"slotactionCloakedRepositories", "Cloa&ked Repositories...", "Cloaked repositories list", 'D', &g_ppixmapCloak, &g_ppixmapCloakToolbar},
    {"slotactionChangelists", "&Changelists...", "Works with pending and committed changelists", 'D', &g_ppixmapChangelist, &g_ppixmapChangelistToolbar},
    {"slotactionManageLabels", "&Labels...", "View label history, files, perform differences between labels", 'D', &g_ppixmapManageLabels, &g_ppixmapManageLabelsToolbar},
    {"slotactionRenameBranch", "Re&name Branch...", "Rename branch", 'I', &g_ppixmapRename, nullptr},
    {"slotactionChangePassword", "Change &Password...", "Change your password", 'D', &g_ppixmapChangePassword, &g_ppixmapChangePasswordToolbar},
    {"slotactionMyEmailNotif", "My &Email Notifications...", "View/edit my email notifications", 'D', &g_ppixmapEmailNotifications, &g_ppixmapEmailNotificationsToolbar},
    {"slotactionUserOptions", "User &Options...", "Configure user options", 'D', &g_ppixmapOptions, &g_ppixmapOptionsToolbar},
    {"slotactionDefaultUserOptions", "Default User Options...", "Configure default user options", 'D', &g_ppixmapDefaultUserOptions, &g_ppixmapDefaultUserOptionsToolbar},
    {"slotactionAnnotate", "Anno&tate...", "Annotate", 'D', &g_ppixmapAnnotate, &g_ppixmapAnnotateToolbar},
    {"slotactionReports", "&Reports...", "Create, run, and save reports", 'D', &g_ppixmapReports, &g_ppixmapReportsToolbar},
    {"slotactionQuickReportAuditLog", "Audit Trail...", "Run an Audit Trail quick report", 'D', &g_ppixmapReports, &g_ppixmapReportsToolbar},
    {"slotactionQuickReportCodeReviewCoverage", "Code Review Coverage...", "Run a Code Review Coverage quick report", 'D', &g_ppixmapReports, &g_ppixmapReportsToolbar},
    {"slotactionQuickReportHistory", "History...", "Run a History quick report", 'D', &g_ppixmapReports, &g_ppixmapReportsToolbar},
    {"slotactionQuickReportList", "List...", "Run a List quick report", 'D', &g_ppixmapReports, &g_ppixmapReportsToolbar},
    {"slotactionQuickReportTrend", "Trend...", "Run a Trend quick report", 'D', &g_ppixmapReports, &g_ppixmapReportsToolbar},
    {"slotactionQuickReportWorkflowProgress", "Workflow Progress...", "Run a Workflow Progress quick report", 'D', &g_ppixmapReports, &g_ppixmapReportsToolbar},
    {"slotactionTrackChanges", "&Track Changes...", "Find all branches where selected changes have been duplicated, promoted or rebased to", 'D', &g_ppixmapTrackChanges, &g_ppixmapTrackChangesToolbar},
    {"slotactionUsers", "&Users", "View/edit users", 'D', &g_ppixmapUsers, &g_ppixmapUsersToolbar},
    {"slotactionSecurityGroups", "&Security Groups", "View/edit security groups", 'D', &g_ppixmapSecurityGroups, &g_ppixmapSecurityGroupsToolbar},
    {"slotactionEditCustomFields", "Custom F&ields...", "Edit custom fields", 'D', &g_ppixmapCustomFields, &g_ppixmapCustomFieldsToolbar},
    {"slotactionWorkflow", "&Workflow...", "Edit states and workflow settings", 'D', &g_ppixmapWorkflow, &g_ppixmapWorkflowToolbar},
    {"slotactionShadowFolders", "Shadow &Folders...", "View/edit shadow folders", 'D', &g_ppixmapShadowFolders, &g_ppixmapShadowFoldersToolbar},
    {"slotactionTriggers", "&Triggers...", "View/edit triggers", 'D', &g_ppixmapTriggers, &g_ppixmapTriggersToolbar},
    {"slotactionCreateBaseRepo", "&Create Mainline Branch...", "Create a mainline branch", 'D', &g_ppixmapCreateMainlineBranch, &g_ppixmapCreateMainlineBranchToolbar},
    {"slotactionAddExistingBaseRepo", "&Add Existing Mainline Branch...", "Add existing mainline branch", 'I', &g_ppixmapAddExistingMainlineBranch, nullptr},
    {"slotactionRenameBranch", "&Rename Mainline Branch...", "Rename mainline branch", 'I', &g_ppixmapRename, nullptr},
    {"slotactionResolveCustomFieldsWorkflow", "Resolve C&ustom Fields/Workflow...", "Resolve custom fields/workflow", 'I', &g_ppixmapUnresolvedFields, nullptr},
    {"slotactionUpgradeLegacyLabels", "Upgrade Legacy Labels...", "Upgrade Legacy Labels", 'I', &g_ppixmapUpgradeLegacyLabel, nullptr},
    {"slotactionExportRepoToMainline", "&Export Repository to Mainline...", "Export repository to new or existing mainline", 'I', &g_ppixmapExportRepositoryToMainline, nullptr},
    {"slotactionRemoveBaseRepo", "&Remove Mainline Branch...", "Remove a mainline branch", 'I', &g_ppixmapRemoveMainlineBranch, nullptr},
    {"slotactionDestroyMainline", "&Destroy Mainline Branch...", "Destroy a mainline branch", 'I', &g_ppixmapDestroyMainline, nullptr},
    {"slotactionVoidCheckOut", "&Void Check Out...", "Void check out", 'D', &g_ppixmapVoidCheckOut, &g_ppixmapVoidCheckOutToolbar},
    {"slotactionViewServerLog", "Server &Log...", "View server log", 'D', &g_ppixmapServerLog, &g_ppixmapServerLogToolbar},
    {"slotactionMailQueue", "Mail &Queue...", "View server outgoing mail queue", 'D', &g_ppixmapEmailQueue, &g_ppixmapEmailQueueToolbar},
    {"slotactionServerOptions", "Server &Options...", "Configure server options", 'D', &g_ppixmapServerOptions, &g_ppixmapServerOptionsToolbar},
    {"slotactionProxyMaintenance", "&Proxy Maintenance...", "Configure proxy servers", 'D', &g_ppixmapProxyMaintenance, &g_ppixmapProxyMaintenanceToolbar},
    {"slotactionRDBMSMaintenance", "Anal&yze/Repair Database...", "Analyze or repair the database", 'D', &g_ppixmapAnalyzeUtil, &g_ppixmapAnalyzeUtilToolbar},
    {"slotactionGenerateSupportFile", "&Generate Support File", "Generate support file", 'D', &g_ppixmapServerLog, &g_ppixmapServerLogToolbar},
    {"slotactionExternalIssueUserSettings", "&User Settings...", "Configure external issue user settings", 'T', nullptr, nullptr},
    {"slotactionZQUserSettings", "&User Settings...", "Configure user settings", 'T', nullptr, nullptr},
    {"slotactionZQDBSettings", "&Connections...", "Configure connections", 'T', nullptr, nullptr},
    {"slotactionLockDatabase", "&Database Lock...", "Lock database", 'D', &g_ppixmapLockDatabase, &g_ppixmapLockDatabaseToolbar},
    {"slotactionWindowMinimize", "&Minimize", "Minimize the active window", 'T', nullptr, nullptr},
    {"slotactionWindowCascade", "&Cascade", "Arrange windows so they overlap", 'I', &g_ppixmapWinCascade, nullptr},
    {"slotactionWindowTile", "&Tile", "Arrange windows as non-overlapping", 'I', &g_ppixmapWinTileHoriz, nullptr},
    {"slotactionWindowNext", "Ne&xt", "Move to the next window", 'T', nullptr, nullptr},
    {"slotactionWindowPrevious", "Pre&vious", "Move to the previous window", 'T', nullptr, nullptr},
    {nullptr, nullptr, nullptr, '-', nullptr, nullptr},
    {"slotactionWindowClose", "Cl&ose\tCtrl+W", "Close the active window", 'T', nullptr, nullptr},
    {"slotactionWindowCloseAll", "Close &All", "Close all open windows", 'T', nullptr, nullptr},
    {"slotactionTavrinMOXHelp", "&Tavrin MOX Help", "View help", 'I', &g_ppixmapTavrinMOXHelp, nullptr},
    {"slotactionEmailTechSupport", "&Email Technical Support", "Send an email to Vorlane technical support", 'I', &g_ppixmapWWWEmail, nullptr},
    {"slotactionWWWCorvaneSoftware", "&Vorlane Software", "Browse to the Vorlane Software WWW page", 'I', &g_ppixmapWWWHome, nullptr},
    {"slotactionWWWUpdates", "Tavrin MOX &Updates", "Check for updates for Tavrin MOX", 'I', &g_ppixmapWWWUpdates, nullptr},
    {"slotactionWWWResourceCenter", "Resource &Center", "Browse to the Tavrin MOX Resource Center", 'I', &g_ppixmapWWWResourceCenter, nullptr},
    {"slotactionWWWKnowledgebase", "&Knowledgebase", "Browse to the Vorlane Software Knowledgebase", 'I', &g_ppixmapWWWKnowledgebase, nullptr},
    {"slotactionHelpAbout", "&About", "About Tavrin MOX", 'I', &g_ppixmapAbout, nullptr},
    {"slotactionDisplayNewsAndInfo", "News and &Information...", "Display news and information from Vorlane Software", 'T', nullptr, nullptr},
    {"slotactionDisplayWhatsNew", "What's &New...", "Display What's New section of help documentation", 'T', nullptr, nullptr},
    {"slotactionAddBookmark", "Add Bookmark...", "Creates a new bookmark", 'D', &g_ppixmapAddBookmark, &g_ppixmapAddBookmarkToolbar},
    {"slotactionManageBookmarks", "Manage Bookmarks...", "Manages bookmarks", 'D', &g_ppixmapManageBookmarks, &g_ppixmapManageBookmarksToolbar},
    {"slotactionRepoOpenWorkingDir", "Show in File Manager", "Show the working directory in the file manager", 'I', &g_ppixmapFolderMac, nullptr},
    {"slotactionFileOpenWorkingDir", "Show in File Manager", "Show the working directory in the file manager", 'I', &g_ppixmapFolderMac, nullptr},
    {"slotactionUserOptions", "Pre&ferences", "Preferences", 'T', nullptr, nullptr},
};

// The expected keys of one command, looked up by its text. A command without a row here is
// expected to have no key at all, so a key added to the table must be added here too.
struct KeyRow {
    // Must equal the command's text exactly, ampersands, dots and any tab included. A mistyped
    // text matches no command, and the test then fails because the command has a key that nothing
    // here expects.
    const char* text;
    // A Qt key code with its modifier bits, passed as it is to QKeySequence.
    int key;
    // A second key for the same command, or 0 for none. It is appended after the first, and the
    // order counts because the key lists are compared element by element.
    int secondKey;
};

// The codes join a modifier and a key in one integer. The Close row, for instance, holds
// 0x04000057, which is Qt::CTRL (0x04000000) plus Qt::Key_W (0x57), the sequence that
// mainWindowSetAsListed also checks by name. The 34 rows and the one second key, on
// "&Differences...", give the 35 keys that noKeyUsedTwice expects.
const KeyRow kKeys[] = {
    {"&Save File List As...", 0x04000053, 0},
    {"&Print File List...", 0x04000050, 0},
    {"&Copy", 0x04000043, 0},
    {"Select &All", 0x04000041, 0},
    {"Advanced &Find Files", 0x06000046, 0},
    {"&New Source Tree", 0x0400004E, 0},
    {"&Branch Tree", 0x01000035, 0},
    {"File &Details Pane", 0x01000036, 0},
    {"A&ctivity Log", 0x01000037, 0},
    {"&Pending Changelists", 0x04000059, 0},
    {"Hide Toolbar", 0x0C000054, 0},
    {"Enter Full Screen", 0x14000046, 0},
    {"&Refresh", 0x01000034, 0},
    {"&Get", 0x04000047, 0},
    {"Check &In", 0x04000049, 0},
    {"Check &Out", 0x0400004F, 0},
    {"&Undo Check Out", 0x04000055, 0},
    {"&History", 0x06000048, 0},
    {"&Differences...", 0x04000044, 0x06000044},
    {"&Merge...", 0x0600004D, 0},
    {"Vie&w File", 0x0400004A, 0},
    {"&Edit File", 0x04000045, 0},
    {"Cloa&k Repository", 0x04000054, 0},
    {"&Promote Branch...", 0x04000042, 0},
    {"&Rebase Branch...", 0x04000052, 0},
    {"&Find In Files", 0x0C000046, 0},
    {"&Minimize", 0x0400004D, 0},
    {"Ne&xt", 0x04000060, 0},
    {"Pre&vious", 0x0400007E, 0},
    {"Cl&ose\tCtrl+W", 0x04000057, 0},
    {"&Tavrin MOX Help", 0x01000030, 0},
    {"Add Bookmark...", 0x0400004B, 0},
    {"Manage Bookmarks...", 0x0400004C, 0},
    {"Pre&ferences", 0x0400002C, 0},
};

}  // namespace

using tmoxqtest::CommandsOf;
using tmoxqtest::MenuActionOf;
using tmoxqtest::SameImage;

// Qt Test calls each private slot as a test of its own, in the order declared. Nearly every test
// builds its own owner and table, so they do not see each other's commands. Two things are shared
// by the whole process: the installed main window group and the registered window makers, both set
// through static functions. A test that changes either puts it back, or the tests after it would
// build different commands.
class CMOXActionsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, and a failure here stops the rest from
    // running. The pixmaps have to be loaded before any table is built, because the icon
    // comparisons read the global pixmap pointers.
    void initTestCase() {
        QVERIFY(MOXLoadAllResources());
        // The toolbar pictures come from a separate call. The D rows need both sets, one for the
        // menu action and one for the toolbar action.
        MOXLoadToolbarResources(true);
    }

    // Shows the single creation in two ways: the owner's list of children stays the same after a
    // second call, and a triggered command still acts once. The first catches duplicate objects,
    // the second duplicate connections on the existing objects.
    void groupsAreCreatedOnce() {
        QObject owner;
        CMOXDocWindow window;
        CMOXActions table(&owner);
        // The command members are null until their group is built, so code that runs before the
        // build can test them.
        QVERIFY(!table.actionConnect);
        // 28 and -1 are outside the valid groups on either side. The cast is needed because the
        // parameter is an enum, and the refusal has to come before anything is created, which the
        // empty child list confirms.
        QVERIFY(!table.InitializeActionGroup(CMOXActions::MOXActionGroup(28), &window));
        QVERIFY(!table.InitializeActionGroup(CMOXActions::MOXActionGroup(-1), &window));
        QVERIFY(owner.children().isEmpty());
        QVERIFY(table.InitializeActionGroup(CMOXActions::MainWindow, &window));
        // Holds the pointers in creation order. Comparing this list later fails on an added child
        // and also on one that was deleted and replaced by a new object.
        const QList<QObject*> first = owner.children();
        QAction* statusBar = table.actionStatusBar;
        // The false means that the group exists already, not that building went wrong. Callers
        // can't take the result alone as a sign that the commands are missing.
        QVERIFY(!table.InitializeActionGroup(CMOXActions::MainWindow, &window));
        QCOMPARE(owner.children(), first);
        QCOMPARE(table.actionStatusBar, statusBar);
        // One connection per command: a second build added none (the
        // handler flips the window's status bar once, not twice).
        const bool shown = window.GetActions().actionStatusBar->isChecked();
        // This action belongs to the local table, while the check state read around it belongs to
        // the window's own table. The state can therefore change only through the connection to
        // the window. With two connections it would go from shown to !shown and back to shown, and
        // the comparison would fail.
        statusBar->trigger();
        QCOMPARE(window.GetActions().actionStatusBar->isChecked(), !shown);
    }

    // A null receiver, or one that is not the main window, connects none.
    void otherReceiversConnectNothing() {
        // Watched but never passed to the table. If a command reached it in spite of the wrong
        // receiver, its status bar state would change.
        CMOXDocWindow window;
        for (bool null : {true, false}) {
            // A plain QObject stands for a receiver of the wrong type. It must be recognized as
            // such and not cast to the main window.
            QObject owner, stranger;
            CMOXActions table(&owner);
            // Building succeeds without a usable receiver: the commands are made, only the
            // connections are left out. Other tests rely on this when they pass nullptr to look at
            // texts, keys and icons.
            QVERIFY(table.InitializeActionGroup(CMOXActions::MainWindow, null ? nullptr : &stranger));
            QVERIFY(table.actionStatusBar);
            // Proves that the action really fired. Without it an unchanged window could also mean
            // that trigger() did nothing, as it does on a disabled action; a count of 1 shows that
            // the command is enabled even without a receiver.
            QSignalSpy spy(table.actionStatusBar, &QAction::triggered);
            const bool shown = window.GetActions().actionStatusBar->isChecked();
            table.actionStatusBar->trigger();
            QCOMPARE(spy.count(), 1);
            QCOMPARE(window.GetActions().actionStatusBar->isChecked(), shown);
        }
    }

    // The main window's rows come from the main window's commands: taken
    // away, a table refuses the group and makes nothing; installed again,
    // it builds the group as before.
    void mainGroupNeedsItsRows() {
        // The same table is asked twice, first without rows and then with them. A refused call
        // must not record the group as created, or the rule that a group is built once would also
        // refuse the second call.
        QObject owner;
        CMOXActions table(&owner);
        // Takes the rows away for the whole process, not just for this table. Until Install() runs
        // again, no table can build the main window group.
        CMOXActions::InstallMainWindowGroup(nullptr);
        QVERIFY(!table.InitializeActionGroup(CMOXActions::MainWindow, nullptr));
        QVERIFY(!table.actionConnect);
        QVERIFY(owner.children().isEmpty());
        // Puts the standard rows back, for the second attempt below and for all tests that follow.
        MOXMainWindowCommands::Install();
        QVERIFY(table.InitializeActionGroup(CMOXActions::MainWindow, nullptr));
        QVERIFY(table.actionConnect && table.actionPreferences);
    }

    // In a group of choices (one of several, as the window modes), a choice
    // whose handler is not built is the only one disabled: the others stay
    // enabled and choosable, and no enabling brings it back. A group none of
    // whose choices is built is disabled whole.
    void aChoiceNotBuiltIsTheOnlyOneDisabled() {
        using MOXActionGroups::MainRow;
        // Static so that the lambda can use it without a capture; a lambda without captures still
        // converts to a plain function pointer.
        static int chosen = 0;
        // The initializer of a static runs only once per process, so the count is set back here in
        // case the test runs again.
        chosen = 0;
        const auto choose = [](QObject&) { ++chosen; };
        // Four choices in two groups. In the window mode group SDI has a handler and MDI has none;
        // in the file list group both have none. The null handler is what makes a command count as
        // not built, and the last member names the action group the choice joins.
        const MainRow rows[] = {
            {MainRow::Text, nullptr, &CMOXActions::actionViewSemiSDI, "actionViewSemiSDI", choose, "slotSDI", "&SDI",
             "", nullptr, nullptr, nullptr, nullptr, true, &CMOXActions::actionGroupWindowMode},
            {MainRow::Text, nullptr, &CMOXActions::actionViewMDI, "actionViewMDI", nullptr, nullptr, "&MDI", "",
             nullptr, nullptr, nullptr, nullptr, true, &CMOXActions::actionGroupWindowMode},
            {MainRow::Text, nullptr, &CMOXActions::actionViewSourceDetails, "actionViewSourceDetails", nullptr, nullptr,
             "&Details", "", nullptr, nullptr, nullptr, nullptr, true, &CMOXActions::actionGroupFileListView},
            {MainRow::Text, nullptr, &CMOXActions::actionViewSourceThumbs, "actionViewSourceThumbs", nullptr, nullptr,
             "&Thumbnails", "", nullptr, nullptr, nullptr, nullptr, true, &CMOXActions::actionGroupFileListView},
        };
        // The function in the middle hands back any receiver it gets, so the plain QObject below
        // is accepted where the standard group wants the main window. That keeps the test free of
        // a real window.
        const MOXActionGroups::MainGroup group{rows, std::size(rows),
                                               [](QObject* receiver) { return receiver; }, nullptr};
        // Hands over the address of a local. The standard rows have to be installed again before
        // this function returns, or the process would be left pointing at a dead object.
        CMOXActions::InstallMainWindowGroup(&group);
        QObject owner, window;
        CMOXActions table(&owner);
        // The result is stored and checked only after Install() below. QVERIFY returns from the
        // function when it fails, so checking it here could skip the restore and carry these four
        // rows into the later tests.
        const bool made = table.InitializeActionGroup(CMOXActions::MainWindow, &window);
        MOXMainWindowCommands::Install();
        QVERIFY(made);
        // The list keeps the order of the rows, and the comparison depends on it: MDI first, then
        // the two file list views. SDI is missing because it has a handler.
        QCOMPARE(table.NotBuiltCommands(), (QList<QObject*>{table.actionViewMDI, table.actionViewSourceDetails,
                                                             table.actionViewSourceThumbs}));
        // The window modes: SDI works, MDI stays off whatever enables it.
        QCOMPARE(table.actionViewSemiSDI->actionGroup(), table.actionGroupWindowMode);
        // A choice that is not built still joins its group. Only its enabled state differs.
        QCOMPARE(table.actionViewMDI->actionGroup(), table.actionGroupWindowMode);
        // One built choice is enough to keep the group enabled. If the group were disabled because
        // of MDI, SDI would be disabled with it, since a QActionGroup passes its disabled state on
        // to its actions.
        QVERIFY(table.actionGroupWindowMode->isEnabled() && table.actionGroupWindowMode->isExclusive());
        table.Enable(table.actionViewSemiSDI, true);
        // Asks for exactly what the rules ask for when they allow a command. For MDI the request
        // must have no effect, while the same call for SDI works.
        table.Enable(table.actionViewMDI, true);
        QVERIFY(table.actionViewSemiSDI->isEnabled());
        QVERIFY(!table.actionViewMDI->isEnabled());
        // (A disabled action is never triggered from a menu or by its key.)
        table.actionViewSemiSDI->trigger();
        // One trigger gives one call of the lambda, so the handler from the row was connected, and
        // connected once.
        QCOMPARE(chosen, 1);
        QVERIFY(table.actionViewSemiSDI->isChecked() && !table.actionViewMDI->isChecked());
        // The file list views: neither is built, the group is off.
        QVERIFY(!table.actionGroupFileListView->isEnabled());
        // Enabling one member must not open the group again, nor the other member through it. Both
        // file list choices stay disabled.
        table.Enable(table.actionViewSourceDetails, true);
        QVERIFY(!table.actionViewSourceDetails->isEnabled() && !table.actionViewSourceThumbs->isEnabled());
    }

    // The commands are children of the owner, not of the table, so toolbars and menus that hold
    // them outlive the table. QPointer makes this visible: it turns null by itself when its object
    // is destroyed.
    void tableDeletedCommandsStay() {
        // Owner and table are on the heap so that the test can end their lives separately and in
        // this order.
        auto* owner = new QObject;
        auto* table = new CMOXActions(owner);
        QVERIFY(table->InitializeMainWindowGroup(nullptr));
        // One two-action command and one plain action are followed, because they are different
        // types and the ownership rule has to hold for both.
        QPointer<CMOXAction> get = table->actionGet;
        QPointer<QAction> exit = table->actionExit;
        delete table;
        QVERIFY(get && exit);
        // The owner deletes its children with it. Whoever supplies the owner therefore decides how
        // long the commands live.
        delete owner;
        QVERIFY(!get && !exit);
    }

    // Checks CMOXAction by itself, without a table: one object that stands for a menu action and a
    // toolbar action, with one signal and setters that reach both. The second half repeats this
    // with the constructor that makes the menu action only.
    void twoActionCommand() {
        QObject owner;
        // Plain one-color pictures, so that a single pixel is enough to tell which icon an action
        // has.
        QPixmap red(8, 8), blue(8, 8);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        // On the stack but with a parent. It is declared after the owner, so it is destroyed first
        // and takes itself off the owner's child list. In the opposite order the owner would
        // delete an object that lives on the stack.
        CMOXAction dual{QIcon(red), QIcon(blue), QStringLiteral("Check &In"), &owner};
        QVERIFY(dual.m_pMenuAction && dual.m_pToolbarAction);
        QVERIFY(dual.m_pMenuAction != dual.m_pToolbarAction);
        QCOMPARE(dual.m_pMenuAction->parent(), &dual);
        QCOMPARE(dual.m_pToolbarAction->parent(), &dual);
        // Listens to the signal of the command object, not to those of the two inner actions. Code
        // that connects to a command gets one signal, whichever of the two was used.
        QSignalSpy spy(&dual, &CMOXAction::triggered);
        dual.m_pMenuAction->trigger();
        // Makes the checked argument tell something. The menu action is not checkable and sends
        // false; the toolbar action goes from unchecked to checked on its first trigger and sends
        // true. The second entry of the spy being true shows that the value is passed on and not
        // replaced by a fixed one.
        dual.m_pToolbarAction->setCheckable(true);
        dual.m_pToolbarAction->trigger();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toBool(), true);
        dual.setEnabled(false);
        QVERIFY(!dual.m_pMenuAction->isEnabled() && !dual.m_pToolbarAction->isEnabled());
        dual.setText(QStringLiteral("Other"));
        dual.setStatusTip(QStringLiteral("tip"));
        dual.setToolTip(QStringLiteral("tool"));
        // The setters were called once on the command, and both inner actions must show the
        // result. A setter that reached only one would let menu and toolbar drift apart.
        for (QAction* action : {dual.m_pMenuAction, dual.m_pToolbarAction}) {
            QCOMPARE(action->text(), QStringLiteral("Other"));
            QCOMPARE(action->statusTip(), QStringLiteral("tip"));
            QCOMPARE(action->toolTip(), QStringLiteral("tool"));
        }
        // The colors are swapped against the constructor call, which fixes the order of the
        // arguments: the first icon goes to the menu action, now blue, and the second to the
        // toolbar action, now red.
        dual.setIcon(QIcon(blue), QIcon(red));
        QCOMPARE(dual.m_pMenuAction->icon().pixmap(8, 8).toImage().pixel(0, 0), QColor(Qt::blue).rgb());
        QCOMPARE(dual.m_pToolbarAction->icon().pixmap(8, 8).toImage().pixel(0, 0), QColor(Qt::red).rgb());

        // The constructor with one icon makes no toolbar action, so m_pToolbarAction stays null
        // for the life of this object. Code that walks over commands has to test it before use.
        CMOXAction single{QIcon(red), QStringLiteral("One"), &owner};
        QVERIFY(single.m_pMenuAction);
        QVERIFY(!single.m_pToolbarAction);
        // From here on the setters run with a null toolbar action. They must skip it, including
        // setIcon, which is given a second icon that has nowhere to go.
        single.setEnabled(false);
        single.setText(QStringLiteral("Two"));
        single.setIcon(QIcon(blue), QIcon(red));
        QVERIFY(!single.m_pMenuAction->isEnabled());
        QCOMPARE(single.m_pMenuAction->text(), QStringLiteral("Two"));
        QSignalSpy singleSpy(&single, &CMOXAction::triggered);
        // trigger() does nothing on a disabled action, and setEnabled(false) above disabled this
        // one, so it is enabled again before the signal is counted.
        single.m_pMenuAction->setEnabled(true);
        single.m_pMenuAction->trigger();
        QCOMPARE(singleSpy.count(), 1);
    }

    // Compares the built group with kMainWindowRows and kKeys position by position, so a moved
    // command fails even when all its properties are right. No receiver is needed because nothing
    // is triggered.
    void mainWindowSetAsListed() {
        QObject owner;
        CMOXActions table(&owner);
        QVERIFY(table.InitializeActionGroup(CMOXActions::MainWindow, nullptr));
        // The action groups are children of the same owner, as checkGroups shows. CommandsOf has
        // to leave them out for the count below to agree with the rows.
        const QList<QObject*> commands = CommandsOf(&owner);
        const int rows = int(sizeof kMainWindowRows / sizeof kMainWindowRows[0]);
        // Has to come before the loop. commands.at(i) is used for each row index, and QCOMPARE
        // leaves the test when the counts differ, so the index can't run past the list.
        QCOMPARE(commands.size(), rows);
        int counted = 0;
        for (int i = 0; i < rows; ++i) {
            const CommandRow& row = kMainWindowRows[i];
            QObject* command = commands.at(i);
            QAction* menu = MenuActionOf(command);
            // The separator row has a null text, so the message needs another word for it.
            QVERIFY2(menu, row.text ? row.text : "separator");
            // The separator has no handler, text, tip or icon to compare. It is checked here and
            // the loop moves on, which also keeps it out of the count of real commands.
            if (row.kind == '-') {
                QVERIFY(menu->isSeparator());
                QCOMPARE(menu, table.actionWindowSeparator);
                QVERIFY(menu->text().isEmpty());
                continue;
            }
            ++counted;
            // Handler and text together name the row in a failure message. Neither is enough
            // alone: slotactionDifferences serves two rows, and "&User Settings..." is the text of
            // two others.
            const QByteArray where = QByteArray(row.handler) + " " + row.text;
            auto* dual = qobject_cast<CMOXAction*>(command);
            // Works in both directions: a D row must be a CMOXAction, and any other row must not
            // be one.
            QVERIFY2((row.kind == 'D') == (dual != nullptr), where.constData());
            QCOMPARE(menu->text(), QString::fromUtf8(row.text));
            QCOMPARE(menu->statusTip(), QString::fromUtf8(row.tip));
            QVERIFY2(SameImage(menu->icon(), row.icon), where.constData());
            // With this context a key works from whichever window of the application is active,
            // not just from the one that holds the menu.
            QCOMPARE(menu->shortcutContext(), Qt::ApplicationShortcut);
            // Nothing is checked straight after the build, the checkable commands included. Their
            // state is set later from the real state of the panes and modes.
            QVERIFY(!menu->isChecked());
            if (dual) {
                QAction* bar = dual->m_pToolbarAction;
                QVERIFY2(bar, where.constData());
                QCOMPARE(bar->text(), menu->text());
                QCOMPARE(bar->statusTip(), menu->statusTip());
                QVERIFY2(SameImage(bar->icon(), row.toolbarIcon), where.constData());
                // Only the menu action carries keys. Qt treats a key held by two enabled actions
                // in the same context as ambiguous and triggers neither, so a copy on the toolbar
                // action would stop the key from working.
                QVERIFY(bar->shortcuts().isEmpty());
            }
            // Collects the expected keys anew for each command. With no match the list stays
            // empty, and then the command must have no key. "&Differences..." collects two,
            // 0x04000044 and then 0x06000044.
            QList<QKeySequence> keys;
            for (const KeyRow& key : kKeys) {
                if (QString::fromUtf8(key.text) != menu->text()) continue;
                keys.append(QKeySequence(key.key));
                if (key.secondKey) keys.append(QKeySequence(key.secondKey));
            }
            QCOMPARE(menu->shortcuts(), keys);
        }
        // The table has 154 rows, and one is the separator, which leaves 153 commands. The fixed
        // number makes adding or dropping a command a deliberate change here as well;
        // commandsWithoutHandlers expects the same total.
        QCOMPARE(counted, 153);
        // Qt menus show what follows a tab in an action's text in the shortcut column. The text
        // alone makes no key work, so the line below checks that the shortcut is really set.
        QVERIFY(table.actionWindowClose->text().contains(QStringLiteral("\tCtrl+W")));
        QCOMPARE(table.actionWindowClose->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_W));
    }

    // First checks that exactly the listed commands are checkable, then triggers pairs to see
    // which exclude each other. The file list views and the window modes behave as one choice of
    // two; the branch index commands do not.
    void checkGroups() {
        QObject owner;
        CMOXActions table(&owner);
        QVERIFY(table.InitializeMainWindowGroup(nullptr));
        const QList<QAction*> checkable{table.actionViewBranchTree,     table.actionViewDetailsPane,
                                        table.actionViewActivityLog,    table.actionViewInformation,
                                        table.actionViewPendingChangelists, table.actionStatusBar,
                                        table.actionViewSourceDetails,  table.actionViewSourceThumbs,
                                        table.actionViewSemiSDI,        table.actionViewMDI,
                                        table.actionBranchAttribFrozen, table.actionBranchAttribActive,
                                        table.actionBranchAttribCOD,    table.actionBranchAttribHidden,
                                        table.actionBranchIndexOff,     table.actionBranchIndexOn};
        // Counts the checkable commands actually met. The membership check in the loop can't
        // notice a listed entry that is null or isn't among the owner's commands; the total of 16
        // can.
        int found = 0;
        for (QObject* command : CommandsOf(&owner)) {
            QAction* menu = MenuActionOf(command);
            if (menu->isCheckable()) ++found;
            // Fails for a listed command that is not checkable and equally for a checkable one
            // that is not listed.
            QCOMPARE(menu->isCheckable(), checkable.contains(menu));
        }
        QCOMPARE(found, 16);
        QCOMPARE(table.actionViewSourceDetails->actionGroup(), table.actionGroupFileListView);
        QCOMPARE(table.actionViewSourceThumbs->actionGroup(), table.actionGroupFileListView);
        QCOMPARE(table.actionViewSemiSDI->actionGroup(), table.actionGroupWindowMode);
        QCOMPARE(table.actionViewMDI->actionGroup(), table.actionGroupWindowMode);
        QCOMPARE(table.actionGroupFileListView->parent(), &owner);
        // The first trigger checks Details, and the second checks Thumbnails and must clear
        // Details. Without the first step an unchecked Details would prove nothing about the
        // group.
        table.actionViewSourceDetails->trigger();
        table.actionViewSourceThumbs->trigger();
        QVERIFY(!table.actionViewSourceDetails->isChecked() && table.actionViewSourceThumbs->isChecked());
        table.actionViewSemiSDI->trigger();
        table.actionViewMDI->trigger();
        QVERIFY(!table.actionViewSemiSDI->isChecked() && table.actionViewMDI->isChecked());
        // The same two steps as above with the opposite result: both stay checked. Triggering one
        // of them does not clear the other, so code that shows the indexing state has to set both.
        table.actionBranchIndexOff->trigger();
        table.actionBranchIndexOn->trigger();
        QVERIFY(table.actionBranchIndexOff->isChecked() && table.actionBranchIndexOn->isChecked());
        // Either no group at all or one that is not exclusive is accepted. What matters is that
        // the two can be checked independently.
        QVERIFY(!table.actionBranchIndexOn->actionGroup() || !table.actionBranchIndexOn->actionGroup()->isExclusive());
    }

    // Two commands with the same key would make it ambiguous, since all the keys apply to the
    // whole application, and neither command would react. The test reads the keys from the built
    // actions and not from kKeys, so it also covers a key that was never listed there.
    void noKeyUsedTwice() {
        QObject owner;
        CMOXActions table(&owner);
        QVERIFY(table.InitializeMainWindowGroup(nullptr));
        // Keys are compared by their text form, which is also what the failure message prints.
        QSet<QString> seen;
        int keys = 0;
        for (QObject* command : CommandsOf(&owner)) {
            for (const QKeySequence& key : MenuActionOf(command)->shortcuts()) {
                QVERIFY2(!seen.contains(key.toString()), qPrintable(key.toString()));
                seen.insert(key.toString());
                ++keys;
            }
        }
        // The 34 rows of kKeys plus the second key of "&Differences...". The count also notices a
        // key that got lost, which the duplicate check alone would let through.
        QCOMPARE(keys, 35);
    }

    // Commands sharing a handler call the same slot, from the menu and the
    // toolbar alike.
    void sharedHandlers() {
        // Looks the handlers up by name in a table without a receiver, then uses a second table
        // bound to a real window to see a command arrive there. The names are known even when
        // nothing is connected.
        QObject owner;
        CMOXActions table(&owner);
        QVERIFY(table.InitializeMainWindowGroup(nullptr));
        QCOMPARE(table.HandlerName(table.actionDifferences), QStringLiteral("slotactionDifferences"));
        // A different command from the one above, with its own text, but the same slot. A change
        // in that slot affects both.
        QCOMPARE(table.HandlerName(table.actionWorkingDirDifferences), QStringLiteral("slotactionDifferences"));
        QCOMPARE(table.HandlerName(table.actionViewSourceTree), QStringLiteral("slotactionViewSourceTree"));
        QCOMPARE(table.HandlerName(table.actionGet), QStringLiteral("slotactionGet"));
        // The table knows a two-action command by its CMOXAction. The inner menu action is not a
        // command of its own, so asking with it gives an empty name; callers have to pass the
        // outer object.
        QVERIFY(table.HandlerName(table.actionGet->m_pMenuAction).isEmpty());
        QCOMPARE(table.HandlerName(table.actionUndoCheckOut), QStringLiteral("slotactionUndoCheckOut"));
        CMOXDocWindow window;
        // A second table under the same owner makes its own set of commands beside the first. The
        // group is created once per table, not once per owner.
        CMOXActions bound(&owner);
        QVERIFY(bound.InitializeMainWindowGroup(&window));
        const bool shown = window.GetActions().actionViewActivityLog->isChecked();
        bound.actionViewActivityLog->trigger();
        QCOMPARE(window.GetActions().actionViewActivityLog->isChecked(), !shown);
    }

    // The commands whose handlers are not built yet: shown disabled, never
    // enabled by the rules, connected to nothing. The list may only get
    // shorter: a row given its handler leaves it.
    void commandsWithoutHandlers() {
        // In creation order, because the comparison with NotBuiltCommands() below is ordered. A
        // row moved in the table has to be moved here too.
        static const char* const kNotBuilt[] = {
            "Shel&ves", "Analyze Risk",
            "&Find In Files",
            "&Users", "&Security Groups",
        };
        CMOXDocWindow window;
        // The window's own table, bound to the window as in the running application, rather than
        // one built for the test.
        CMOXActions& table = window.GetActions();
        QStringList listed;
        for (const char* text : kNotBuilt) listed << QString::fromUtf8(text);
        QStringList found;
        for (QObject* command : table.NotBuiltCommands()) found << MenuActionOf(command)->text();
        QCOMPARE(found, listed);
        // Every command of the table: disabled exactly when not built, even
        // after the rules enabled it; a built one names its slot.
        int built = 0;
        // The window's commands are children of its action manager, so that is the owner to walk
        // here.
        for (QObject* command : CommandsOf(&window.GetActionManager())) {
            QAction* menu = MenuActionOf(command);
            // The separator has no handler and is not counted as a command, so the built and not
            // built rules don't apply to it.
            if (!menu || menu->isSeparator()) continue;
            auto* dual = qobject_cast<CMOXAction*>(command);
            const QByteArray where = menu->text().toUtf8();
            if (dual)
                table.Enable(dual, true);
            else
                table.Enable(menu, true);
            // Goes around the table and enables the actions directly, as any code holding the
            // pointer could. A command that is not built must stay disabled even then, so the rule
            // can't live in Enable() alone.
            menu->setEnabled(true);
            if (dual && dual->m_pToolbarAction) dual->m_pToolbarAction->setEnabled(true);
            // Granted and built are separate answers. After Enable(..., true) each command is
            // granted, also the five that are not built, and it is enabled only when both hold.
            QVERIFY2(table.IsGranted(command), where.constData());
            const bool isBuilt = table.IsBuilt(command);
            QVERIFY2(menu->isEnabled() == isBuilt, where.constData());
            if (dual) QVERIFY2(dual->m_pToolbarAction->isEnabled() == isBuilt, where.constData());
            // An empty handler name and not being built must go together: a built command without
            // a name, or a name on one that is not built, both fail.
            QVERIFY2(table.HandlerName(command).isEmpty() == !isBuilt, where.constData());
            if (isBuilt) ++built;
        }
        // With the five listed texts this means 148 built commands, 148 + 5 = 153, the same total
        // as in mainWindowSetAsListed.
        QCOMPARE(built + found.size(), 153);
    }

    // A command opening a document window of a kind without a maker is not
    // built; a maker registered before the table is built builds it.
    void windowKindsWithoutMakers() {
        // Uses three tables built one after the other, because the makers are looked at while a
        // table is built. Each one shows the state of the registration at its own build: none,
        // registered, removed.
        QObject owner;
        CMOXActions before(&owner);
        QVERIFY(before.InitializeMainWindowGroup(nullptr));
        QVERIFY(!before.IsBuilt(before.actionViewFindInFiles));
        QVERIFY(!before.actionViewFindInFiles->isEnabled());
        // Only the presence of a maker counts here. No window is opened in this test, so a maker
        // that returns null is enough to make the command built.
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_FindInFilesWindow,
                                           [](QWidget*, CMOXDocWindow*) -> CVRMDIWindow* { return nullptr; });
        CMOXActions after(&owner);
        QVERIFY(after.InitializeMainWindowGroup(nullptr));
        QVERIFY(after.IsBuilt(after.actionViewFindInFiles));
        QVERIFY(after.actionViewFindInFiles->isEnabled());
        // An empty maker removes the registration. This is both the third case and the clean-up,
        // since the registration is shared by the process and customToolbarIds and others expect
        // the original state.
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_FindInFilesWindow, {});
        CMOXActions removed(&owner);
        QVERIFY(removed.InitializeMainWindowGroup(nullptr));
        QVERIFY(!removed.IsBuilt(removed.actionViewFindInFiles));
    }

    // Custom toolbars refer to commands by numeric id. The test goes beyond the valid ids on both
    // sides, from 0 to 90, so ids without a command are seen to give null and not some neighbor's
    // action.
    void customToolbarIds() {
        QObject owner;
        CMOXActions table(&owner);
        // Before the group is built there is nothing to return, and each id must give null rather
        // than reach into commands that don't exist yet.
        for (int id = 0; id <= 90; ++id)
            QVERIFY(!table.GetActionForCustomToolbar(CMOXActions::MOXCustomToolbarActions(id)));
        QVERIFY(table.InitializeMainWindowGroup(nullptr));
        int found = 0;
        for (int id = 0; id <= 90; ++id) {
            QAction* action = table.GetActionForCustomToolbar(CMOXActions::MOXCustomToolbarActions(id));
            // Ids 3 to 81 are 79 numbers, and without 23, 63 and 79 there remain 76, the total
            // checked below. These three gaps and the ids outside the range give null, so a caller
            // has to test the result.
            const bool expected = id >= 3 && id <= 81 && id != 23 && id != 63 && id != 79;
            QVERIFY2(bool(action) == expected, qPrintable(QString::number(id)));
            if (action) ++found;
            // Whatever the lookup returns is placed on toolbars and must carry no keys, for the
            // same reason as the toolbar actions in mainWindowSetAsListed.
            if (action) QVERIFY(action->shortcuts().isEmpty());
        }
        QCOMPARE(found, 76);
        // For a two-action command the lookup gives the toolbar action, with the toolbar's own
        // icon and no keys, and not the menu action. The texts of the two are still equal.
        QAction* get = table.GetActionForCustomToolbar(CMOXActions::MOXCustomToolbarGet);
        QCOMPARE(get, table.actionGet->m_pToolbarAction);
        QVERIFY(get != table.actionGet->m_pMenuAction);
        QCOMPARE(get->text(), table.actionGet->m_pMenuAction->text());
        // This command is not built, yet it has its toolbar action and text. The lookup depends on
        // the command existing, not on its handler, so it can sit on a custom toolbar while
        // disabled.
        QCOMPARE(table.GetActionForCustomToolbar(CMOXActions::MOXCustomToolbarViewFindInFiles)->text(),
                 QStringLiteral("&Find In Files"));
    }
};

TMOX_QTEST_CLASS(CMOXActionsTest)
#include "CMOXActions_test.moc"
