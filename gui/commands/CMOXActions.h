// CMOXActions: the command table of one window or pane. It creates the
// commands of the groups its owner asks for (texts, icons, status tips,
// shortcuts, check behaviour) and connects each to the receiver's handler
// slot of the same name ("slotaction" and the command's name, no
// arguments). Every command pointer reads null until its group exists; once
// set it keeps its object for the life of the table. The commands and action
// groups are children of the owner, not of the table: deleting the table
// leaves them alive.
//
// A group is created once: its sentinel command (for the main window,
// actionConnect) existing makes a second request refuse. Menus and toolbars
// show these same objects, so state set on a command shows everywhere.
#pragma once

#include <QObject>

#include "gui/commands/CMOXAction.h"

// Only pointers to these two types appear below, so a declaration is enough here; code that calls
// into a command or a group needs the full Qt headers.
class QAction;
class QActionGroup;

// Q_OBJECT means the header has to go through moc, and it makes the class name the context for
// tr() calls made inside the class, so renaming the class detaches existing translations of such
// texts. Being a QObject, the table cannot be copied; share it by pointer.
class CMOXActions : public QObject {
    Q_OBJECT

public:
    // Values run on from 0 without gaps, so ViewEditDisplayOptions is 27, and a name inserted in
    // the middle shifts all those after it. Append new groups at the end if a number may be kept
    // anywhere. These numbers overlap the toolbar ids below: 3 is History here but
    // MOXCustomToolbarGet there, so a bare int does not tell which enum it came from.
    enum MOXActionGroup {
        // The one group whose command pointers this class declares; all the action fields below
        // belong to it.
        MainWindow = 0,
        ZazoRepoBrowserWindow,
        User,
        History,
        HistoryHeader,
        Changelists,
        RepositoryProperties,
        ListViewHeader,
        MOXAnalyzer,
        StarTeam2TMOX,
        BranchDiff,
        AddFiles,
        AnnotateHeader,
        Shelves,
        ShelvesHeader,
        Security,
        Labels,
        WorkingDirDiff,
        CodeReviewList,
        CodeReviewListHeader,
        CodeReviewFiles,
        CodeReviewFilesHeader,
        CodeReviewComments,
        AnalyzeRisk,
        AnalyzeRiskHeader,
        Reports,
        CodeReviewDiffOptions,
        ViewEditDisplayOptions,
    };

    // The commands the customisable toolbar can carry; the numbers are fixed,
    // and a number not listed names no command.
    enum MOXCustomToolbarActions {
        // Ids follow neither the order nor the position of the fields below, so an id cannot be
        // turned into a field by arithmetic. The pairing is by name: 34,
        // MOXCustomToolbarViewExistingSourceTree, goes with actionViewExistingSourceTree. Each id
        // listed has a field of the same ending, and that field is a CMOXAction.
        MOXCustomToolbarGet = 3,
        MOXCustomToolbarCheckIn = 4,
        MOXCustomToolbarCheckOut = 5,
        MOXCustomToolbarUndoCheckOut = 6,
        MOXCustomToolbarAddToLabel = 7,
        MOXCustomToolbarCreateShare = 8,
        MOXCustomToolbarBreakShare = 9,
        MOXCustomToolbarHistory = 10,
        MOXCustomToolbarDifferences = 11,
        MOXCustomToolbarMerge = 12,
        MOXCustomToolbarAddFile = 13,
        MOXCustomToolbarViewFile = 14,
        MOXCustomToolbarEditFile = 15,
        MOXCustomToolbarRemoveFile = 16,
        MOXCustomToolbarAttachToDefect = 17,
        MOXCustomToolbarBulkFieldChange = 18,
        MOXCustomToolbarChangeState = 19,
        MOXCustomToolbarProperties = 20,
        MOXCustomToolbarCreateBaseRepo = 21,
        MOXCustomToolbarVoidCheckOut = 22,
        // 23 is skipped, as are 63 and 79 further down. Keep the explicit numbers when editing the
        // list, since closing a gap would make every later id name a different command.
        MOXCustomToolbarBranchMaintenance = 24,
        MOXCustomToolbarLockDatabase = 25,
        MOXCustomToolbarEditCustomFields = 26,
        MOXCustomToolbarWorkflow = 27,
        MOXCustomToolbarShadowFolders = 28,
        MOXCustomToolbarTriggers = 29,
        MOXCustomToolbarViewServerLog = 30,
        MOXCustomToolbarMailQueue = 31,
        MOXCustomToolbarServerOptions = 32,
        MOXCustomToolbarProxyMaintenance = 33,
        MOXCustomToolbarViewExistingSourceTree = 34,
        MOXCustomToolbarUsers = 35,
        MOXCustomToolbarSecurityGroups = 36,
        MOXCustomToolbarHardRefresh = 37,
        MOXCustomToolbarCreateRepo = 38,
        MOXCustomToolbarSetWorkingDir = 39,
        MOXCustomToolbarRemoveRepo = 40,
        MOXCustomToolbarSelectAll = 41,
        MOXCustomToolbarSelectNone = 42,
        MOXCustomToolbarClearActivityLog = 43,
        MOXCustomToolbarDoAdvancedFilter = 44,
        MOXCustomToolbarCreateBranch = 45,
        MOXCustomToolbarPromoteBranch = 46,
        MOXCustomToolbarRebaseBranch = 47,
        MOXCustomToolbarPromoteFile = 48,
        MOXCustomToolbarRebaseFile = 49,
        MOXCustomToolbarRemoveBranch = 50,
        MOXCustomToolbarBranchDiff = 51,
        MOXCustomToolbarFreezeBranch = 52,
        MOXCustomToolbarFilters = 53,
        MOXCustomToolbarChangelists = 54,
        MOXCustomToolbarReports = 55,
        MOXCustomToolbarMyEmailNotif = 56,
        MOXCustomToolbarEditWorkingDirectories = 57,
        MOXCustomToolbarCloakedRepositories = 58,
        MOXCustomToolbarChangePassword = 59,
        MOXCustomToolbarUserOptions = 60,
        MOXCustomToolbarManageLabels = 61,
        MOXCustomToolbarAnnotate = 62,
        // 63 names no command, so the id after MOXCustomToolbarAnnotate is 64, not 63.
        MOXCustomToolbarDuplicateChanges = 64,
        MOXCustomToolbarTrackChanges = 65,
        MOXCustomToolbarMoveFile = 66,
        MOXCustomToolbarMoveRepo = 67,
        MOXCustomToolbarGraphicalHistory = 68,
        MOXCustomToolbarGraphicalBranchTree = 69,
        MOXCustomToolbarDefaultUserOptions = 70,
        MOXCustomToolbarViewShelves = 71,
        MOXCustomToolbarShelveFile = 72,
        MOXCustomToolbarViewCodeReviews = 73,
        MOXCustomToolbarReviewFile = 74,
        MOXCustomToolbarAddToCodeReview = 75,
        MOXCustomToolbarViewCodeReviewsForFile = 76,
        MOXCustomToolbarViewUnaddressedComments = 77,
        MOXCustomToolbarAnalyzeRisk = 78,
        // 79 is the last gap; 80 and 81 complete the list.
        MOXCustomToolbarOpenLocalFile = 80,
        // The highest id. A new command placed after it needs kLastCustomToolbarId raised as well,
        // or a loop over the range stops short of it.
        MOXCustomToolbarViewFindInFiles = 81,
    };
    // Both bounds are inclusive and are kept by hand to match the smallest and largest ids above.
    // Walking 3 to 81 visits 79 numbers, of which 23, 63 and 79 name nothing, leaving 76 commands.
    // Such a loop has to cast each int to the enum and expect null from the lookup.
    static constexpr int kFirstCustomToolbarId = 3;
    static constexpr int kLastCustomToolbarId = 81;

    // The new table holds only null command pointers; a group has to be initialised before any of
    // them is used. The owner should outlive the use of the table, because Qt deletes children
    // with their parent and the raw pointers here are not reset when that happens.
    explicit CMOXActions(QObject* owner);

    // Creates the commands of one group; false when the group exists already,
    // is outside the groups or has no commands of its own yet. A null
    // receiver creates the commands and connects none.
    bool InitializeActionGroup(MOXActionGroup group, QObject* receiver);
    // The receiver is fixed by the first successful call: a later call is refused because
    // actionConnect exists, so it cannot move the commands to another receiver. For actionGet the
    // receiver has to offer slotactionGet() without arguments.
    bool InitializeMainWindowGroup(QObject* receiver);

    // The toolbar action of the command a custom toolbar id names; null for
    // an id naming none, before the main-window group exists, and for a
    // command without a toolbar action.
    QAction* GetActionForCustomToolbar(MOXCustomToolbarActions id) const;

    // Parent of the commands and action groups. Assigning another object here later would not
    // reparent those already created.
    QObject* m_pOwner;

    // ---- the main-window group, in creation order ----
    QAction* actionConnect = nullptr;
    // Comes after actionConnect, as do all the fields below. A non-null actionConnect therefore
    // shows that creation has begun, and code running during creation cannot conclude from it that
    // later pointers are set.
    QAction* actionDisconnect = nullptr;
    QAction* actionSaveFileList = nullptr;
    QAction* actionPrintFileList = nullptr;
    QAction* actionGoToLocation = nullptr;
    QAction* actionExit = nullptr;
    QAction* actionCopy = nullptr;
    // From here two types mix. A command with a custom toolbar id is always a CMOXAction, while
    // one declared as a plain QAction has no such id. Giving a plain one an id therefore means
    // changing its type too.
    CMOXAction* actionSelectAll = nullptr;
    CMOXAction* actionSelectNone = nullptr;
    CMOXAction* actionClearActivityLog = nullptr;
    CMOXAction* actionDoAdvancedFilter = nullptr;
    CMOXAction* actionViewExistingSourceTree = nullptr;
    // A separate command from actionViewExistingSourceTree just above; id 34 belongs to that one,
    // and this one has no toolbar id.
    QAction* actionViewSourceTree = nullptr;
    CMOXAction* actionViewShelves = nullptr;
    CMOXAction* actionViewCodeReviews = nullptr;
    CMOXAction* actionAnalyzeRisk = nullptr;
    QAction* actionViewBranchTree = nullptr;
    QAction* actionViewDetailsPane = nullptr;
    QAction* actionViewActivityLog = nullptr;
    QAction* actionViewInformation = nullptr;
    QAction* actionViewPendingChangelists = nullptr;
    QAction* actionViewSourceDetails = nullptr;
    QAction* actionViewSourceThumbs = nullptr;
    QAction* actionViewSemiSDI = nullptr;
    QAction* actionViewMDI = nullptr;
    // Declared on all platforms, as is actionToolbarCustomizeMac, since no conditional surrounds
    // them here.
    QAction* actionToolbarHideShowMac = nullptr;
    QAction* actionViewFullScreen = nullptr;
    QAction* actionToolbarCustomizeMac = nullptr;
    QAction* actionStatusBar = nullptr;
    CMOXAction* actionHardRefresh = nullptr;
    CMOXAction* actionGet = nullptr;
    CMOXAction* actionCheckIn = nullptr;
    CMOXAction* actionCheckOut = nullptr;
    CMOXAction* actionUndoCheckOut = nullptr;
    CMOXAction* actionAddToLabel = nullptr;
    CMOXAction* actionCreateShare = nullptr;
    CMOXAction* actionBreakShare = nullptr;
    CMOXAction* actionGraphicalBranchTree = nullptr;
    CMOXAction* actionGraphicalHistory = nullptr;
    CMOXAction* actionHistory = nullptr;
    CMOXAction* actionDifferences = nullptr;
    CMOXAction* actionMerge = nullptr;
    CMOXAction* actionReviewFile = nullptr;
    CMOXAction* actionAddToCodeReview = nullptr;
    CMOXAction* actionViewCodeReviewsForFile = nullptr;
    CMOXAction* actionViewUnaddressedComments = nullptr;
    CMOXAction* actionAddFile = nullptr;
    CMOXAction* actionShelveFile = nullptr;
    CMOXAction* actionViewFile = nullptr;
    CMOXAction* actionEditFile = nullptr;
    CMOXAction* actionOpenLocalFile = nullptr;
    CMOXAction* actionRemoveFile = nullptr;
    CMOXAction* actionMoveFile = nullptr;
    CMOXAction* actionAttachToDefect = nullptr;
    CMOXAction* actionBulkFieldChange = nullptr;
    CMOXAction* actionChangeState = nullptr;
    CMOXAction* actionProperties = nullptr;
    // A CMOXAction without a toolbar id, which shows that the type alone does not put a command on
    // the customisable toolbar.
    CMOXAction* actionRenameFile = nullptr;
    QAction* actionRenameRepo = nullptr;
    CMOXAction* actionCreateRepo = nullptr;
    CMOXAction* actionSetWorkingDir = nullptr;
    CMOXAction* actionRemoveRepo = nullptr;
    CMOXAction* actionMoveRepo = nullptr;
    QAction* actionPushToRepository = nullptr;
    QAction* actionCloak = nullptr;
    // Has no toolbar id; MOXCustomToolbarDifferences, 11, stands for actionDifferences instead.
    CMOXAction* actionWorkingDirDifferences = nullptr;
    CMOXAction* actionCreateBranch = nullptr;
    CMOXAction* actionPromoteBranch = nullptr;
    CMOXAction* actionRebaseBranch = nullptr;
    CMOXAction* actionPromoteFile = nullptr;
    CMOXAction* actionRebaseFile = nullptr;
    CMOXAction* actionDuplicateChanges = nullptr;
    CMOXAction* actionRemoveBranch = nullptr;
    CMOXAction* actionFreezeBranch = nullptr;
    // Distinct from actionFreezeBranch, which is the command id 52 names; neither this nor the
    // other branch attribute and index commands has an id.
    QAction* actionBranchAttribFrozen = nullptr;
    QAction* actionBranchAttribActive = nullptr;
    QAction* actionBranchAttribCOD = nullptr;
    QAction* actionBranchAttribHidden = nullptr;
    QAction* actionBranchIndexOff = nullptr;
    QAction* actionBranchIndexOn = nullptr;
    QAction* actionBranchProperties = nullptr;
    // Shares its name with the BranchDiff group, number 10, but is a main-window command, reached
    // from the toolbar by id 51.
    CMOXAction* actionBranchDiff = nullptr;
    QAction* actionRollbackPromote = nullptr;
    QAction* actionRollbackRebase = nullptr;
    QAction* actionUpgradeBranch = nullptr;
    QAction* actionConvertMainline = nullptr;
    CMOXAction* actionBranchMaintenance = nullptr;
    CMOXAction* actionFilters = nullptr;
    CMOXAction* actionViewFindInFiles = nullptr;
    CMOXAction* actionEditWorkingDirectories = nullptr;
    CMOXAction* actionCloakedRepositories = nullptr;
    CMOXAction* actionChangelists = nullptr;
    CMOXAction* actionManageLabels = nullptr;
    QAction* actionRenameBranch = nullptr;
    CMOXAction* actionChangePassword = nullptr;
    CMOXAction* actionMyEmailNotif = nullptr;
    CMOXAction* actionUserOptions = nullptr;
    CMOXAction* actionDefaultUserOptions = nullptr;
    CMOXAction* actionAnnotate = nullptr;
    CMOXAction* actionReports = nullptr;
    // The six quick report commands have no toolbar ids; only actionReports does, with 55.
    CMOXAction* actionQuickReportAuditLog = nullptr;
    CMOXAction* actionQuickReportCodeReviewCoverage = nullptr;
    CMOXAction* actionQuickReportHistory = nullptr;
    CMOXAction* actionQuickReportList = nullptr;
    CMOXAction* actionQuickReportTrend = nullptr;
    CMOXAction* actionQuickReportWorkflowProgress = nullptr;
    CMOXAction* actionTrackChanges = nullptr;
    CMOXAction* actionUsers = nullptr;
    CMOXAction* actionSecurityGroups = nullptr;
    CMOXAction* actionEditCustomFields = nullptr;
    CMOXAction* actionWorkflow = nullptr;
    CMOXAction* actionShadowFolders = nullptr;
    CMOXAction* actionTriggers = nullptr;
    // Id 21, not to be confused with actionCreateRepo, which is 38.
    CMOXAction* actionCreateBaseRepo = nullptr;
    QAction* actionAddExistingBaseRepo = nullptr;
    QAction* actionRenameMainline = nullptr;
    QAction* actionResolveCustomFieldsWorkflow = nullptr;
    QAction* actionUpgradeLegacyLabels = nullptr;
    QAction* actionExportRepoToMainline = nullptr;
    QAction* actionRemoveBaseRepo = nullptr;
    QAction* actionDestroyMainline = nullptr;
    // Id 22, whereas actionUndoCheckOut is id 6; the two are separate commands with separate
    // handlers.
    CMOXAction* actionVoidCheckOut = nullptr;
    CMOXAction* actionViewServerLog = nullptr;
    CMOXAction* actionMailQueue = nullptr;
    CMOXAction* actionServerOptions = nullptr;
    CMOXAction* actionProxyMaintenance = nullptr;
    // This command and actionGenerateSupportFile have no toolbar id, though the maintenance and
    // server commands just before them do.
    CMOXAction* actionRDBMSMaintenance = nullptr;
    CMOXAction* actionGenerateSupportFile = nullptr;
    QAction* actionExternalIssueUserSettings = nullptr;
    QAction* actionZQUserSettings = nullptr;
    QAction* actionZQDBSettings = nullptr;
    CMOXAction* actionLockDatabase = nullptr;
    QAction* actionWindowMinimize = nullptr;
    QAction* actionWindowCascade = nullptr;
    QAction* actionWindowTile = nullptr;
    QAction* actionWindowNext = nullptr;
    QAction* actionWindowPrevious = nullptr;
    QAction* actionWindowClose = nullptr;
    QAction* actionWindowCloseAll = nullptr;
    QAction* actionTavrinMOXHelp = nullptr;
    QAction* actionEmailTechSupport = nullptr;
    QAction* actionWWWCorvaneSoftware = nullptr;
    QAction* actionWWWUpdates = nullptr;
    QAction* actionWWWResourceCenter = nullptr;
    QAction* actionWWWKnowledgebase = nullptr;
    QAction* actionHelpAbout = nullptr;
    QAction* actionDisplayNewsAndInfo = nullptr;
    QAction* actionDisplayWhatsNew = nullptr;
    // The two bookmark commands are CMOXAction objects without toolbar ids.
    CMOXAction* actionAddBookmark = nullptr;
    CMOXAction* actionManageBookmarks = nullptr;
    QAction* actionRepoOpenWorkingDir = nullptr;
    QAction* actionFileOpenWorkingDir = nullptr;
    QAction* actionPreferences = nullptr;
    QAction* actionWindowSeparator = nullptr;
    // The last two pointers are groups, not commands: a QActionGroup is not a QAction, so it
    // cannot be added to a menu as one, and it has no handler slot of its own under the naming
    // rule for commands.
    QActionGroup* actionGroupFileListView = nullptr;
    QActionGroup* actionGroupWindowMode = nullptr;
};
