// CMOXActions: the command table of one window or pane. It creates the
// commands of the groups its owner asks for (texts, icons, status tips,
// shortcuts, check behaviour) and connects each to its handler: the main
// window's commands to the main-window slot their row names, the other
// groups' to the receiver's slot of their row, by name, or to the handlers
// their window hands over (MOX_HANDLER: the entry and a member function of
// the window, named at compile time so a misspelt or missing handler does
// not compile). A main-window command whose handler is not built is
// disabled for good: it sits in a disabled action group, and no enabling by
// a right, a selection or the window itself shows it enabled. A window's
// command left without a connection (no receiver, a receiver without its
// slot, or no handler given for it) exists, is enabled as the window
// decides, and triggers nothing. The column header groups have no
// handlers: the list owning the header handles its menu itself.
//
// Every command pointer reads null until its group exists; once set it
// keeps its object, except where a group fills entries another group on the
// same table filled before (the code review files header over the list
// header): it then takes them over, and the earlier commands stay with the
// owner. The commands and action groups are children of the owner, not of
// the table: deleting the table leaves them alive. The window that makes a
// table owns it (a member, or a std::unique_ptr member) and is its owner.
//
// A group is created once: its sentinel command (for the main window,
// actionConnect) existing makes a second request refuse. Menus and toolbars
// show these same objects, so state set on a command shows everywhere.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <functional>
#include <type_traits>
#include <vector>

#include "gui/framework/commands/CMOXAction.h"

class QAction;
class QActionGroup;

namespace MOXActionGroups {
struct Group;
struct MainGroup;
}

class CMOXActions : public QObject {
    Q_OBJECT

public:
    enum MOXActionGroup {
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
        MOXCustomToolbarOpenLocalFile = 80,
        MOXCustomToolbarViewFindInFiles = 81,
    };
    static constexpr int kFirstCustomToolbarId = 3;
    static constexpr int kLastCustomToolbarId = 81;

    explicit CMOXActions(QObject* owner);

    // The handler a window gives one row of its group: the row's entry (a
    // plain command, a one-icon command, or an exclusive group whose
    // triggered(QAction *) reaches the handler for all its members) and a
    // call of one of the window's member functions. Made by On, mostly
    // through MOX_HANDLER.
    struct Handler {
        QAction* CMOXActions::*entry = nullptr;
        CMOXAction* CMOXActions::*command = nullptr;
        QActionGroup* CMOXActions::*group = nullptr;
        QObject* window = nullptr;  // the connections' context
        const char* name = nullptr; // the member function's name, for listings
        std::function<void(bool)> run;         // a command's triggered or toggled(bool)
        std::function<void(QAction*)> choose;  // a group's triggered(QAction *)
    };
    using Handlers = std::vector<Handler>;

    // A handler from the address of a member function of the window (or of
    // one of its bases): a name the window lacks does not compile.
    template <class Window, class Base>
    static Handler On(QAction* CMOXActions::*entry, Window* window, void (Base::*member)(), const char* name) {
        return Make<Window, Base>(window, name, [window, member](bool) { (window->*member)(); }, entry);
    }
    template <class Window, class Base>
    static Handler On(QAction* CMOXActions::*entry, Window* window, void (Base::*member)(bool), const char* name) {
        return Make<Window, Base>(window, name, [window, member](bool on) { (window->*member)(on); }, entry);
    }
    template <class Window, class Base>
    static Handler On(CMOXAction* CMOXActions::*command, Window* window, void (Base::*member)(), const char* name) {
        Handler handler = Make<Window, Base>(window, name, [window, member](bool) { (window->*member)(); }, nullptr);
        handler.command = command;
        return handler;
    }
    template <class Window, class Base>
    static Handler On(QActionGroup* CMOXActions::*group, Window* window, void (Base::*member)(QAction*),
                      const char* name) {
        Handler handler = Make<Window, Base>(window, name, nullptr, nullptr);
        handler.group = group;
        handler.choose = [window, member](QAction* chosen) { (window->*member)(chosen); };
        return handler;
    }

    // Creates the commands of one group; false when the group exists already
    // (its sentinel entry is set) or is outside the groups. The main
    // window's group connects only to a receiver that is the main window
    // (CMOXDocWindow), and is refused while no rows are installed for it. A
    // window's group connects each command's triggered(bool) (toggled(bool)
    // where its row says so; an exclusive group's triggered(QAction *)) to
    // the receiver's slot of its row, by signature: with no receiver none is
    // connected, and a receiver without a row's slot refuses that one
    // connection (the toolkit warns), leaving that command to trigger
    // nothing. A column header's group connects nothing (the list owning
    // the header handles its menu), whatever the receiver.
    bool InitializeActionGroup(MOXActionGroup group, QObject* receiver = nullptr);
    // Creates a window's group with the handlers the window gives: each row
    // with a handler reaches it, each row without one is left unconnected, as
    // a row whose slot a receiver lacks. False, creating nothing, when the
    // group exists already, is the main window's or a header, or a handler
    // names no row of the group.
    bool InitializeActionGroup(MOXActionGroup group, const Handlers& handlers);

    // The main window's group as every table builds it: the rows are the
    // main window's own (gui/mainframe/CMOXActionsMainWindow.cpp), which
    // installs them when the program loads; null takes them away again.
    static void InstallMainWindowGroup(const MOXActionGroups::MainGroup* group);

    // One initialiser per group, each taking the receiver (which may be
    // null); InitializeActionGroup dispatches to them. A header's connects
    // nothing.
    bool InitializeMainWindowGroup(QObject* receiver);
    bool InitializeZazoRepoBrowserWindowGroup(QObject* receiver);
    bool InitializeUser(QObject* receiver);
    bool InitializeHistoryGroup(QObject* receiver);
    bool InitializeHistoryHeaderGroup(QObject* receiver = nullptr);
    bool InitializeChangelistsGroup(QObject* receiver);
    bool InitializeRepositoryPropertiesGroup(QObject* receiver);
    bool InitializeListViewHeaderGroup(QObject* receiver = nullptr);
    bool InitializeMOXAnalyzerGroup(QObject* receiver);
    bool InitializeStarTeam2TMOXGroup(QObject* receiver);
    bool InitializeBranchDiffGroup(QObject* receiver);
    bool InitializeAddFilesGroup(QObject* receiver);
    bool InitializeAnnotateHeaderGroup(QObject* receiver = nullptr);
    bool InitializeShelvesGroup(QObject* receiver);
    bool InitializeShelvesHeaderGroup(QObject* receiver = nullptr);
    bool InitializeSecurityGroup(QObject* receiver);
    bool InitializeLabelsGroup(QObject* receiver);
    bool InitializeWorkingDirDiffGroup(QObject* receiver);
    bool InitializeCodeReviewListGroup(QObject* receiver);
    bool InitializeCodeReviewListHeaderGroup(QObject* receiver = nullptr);
    bool InitializeCodeReviewFilesGroup(QObject* receiver);
    bool InitializeCodeReviewFilesHeaderGroup(QObject* receiver = nullptr);
    bool InitializeCodeReviewCommentsGroup(QObject* receiver);
    bool InitializeAnalyzeRiskGroup(QObject* receiver);
    bool InitializeAnalyzeRiskHeaderGroup(QObject* receiver = nullptr);
    bool InitializeReportsGroup(QObject* receiver);
    bool InitializeCodeReviewDiffOptionsGroup(QObject* receiver);
    bool InitializeViewEditDisplayOptionsGroup(QObject* receiver);

    // False for a main-window command (the CMOXAction or either of its
    // actions, or the plain action) whose handler is not built, or that opens
    // a document window of a kind no maker is registered for; true for every
    // other non-null command.
    bool IsBuilt(const QObject* command) const;
    // The commands not built, in creation order (CMOXActions or plain
    // actions).
    QList<QObject*> NotBuiltCommands() const;
    // The commands of the windows' groups left without a connection (no
    // receiver, a receiver without the row's slot, or no handler given), in
    // creation order.
    QList<QObject*> UnconnectedCommands() const;
    // The name of the member function or slot a built command (the
    // CMOXAction or plain action) calls, or for a member of an exclusive
    // group with a handler or slot, the group's; empty for any other.
    QString HandlerName(const QObject* command) const;

    // Enabling by the rules of rights and selection: the command is enabled
    // as asked when its handler is built, else it stays disabled; either
    // way the rules' answer is kept, so a rule that follows another
    // command's reads it, and IsGranted tells it (for the CMOXAction or
    // either of its actions).
    void Enable(QAction* command, bool on);
    void Enable(CMOXAction* command, bool on);
    bool IsGranted(const QObject* command) const;

    // The toolbar action of the command a custom toolbar id names; null for
    // an id naming none, before the main-window group exists, and for a
    // command without a toolbar action.
    QAction* GetActionForCustomToolbar(MOXCustomToolbarActions id) const;

    QObject* m_pOwner;

    // ---- the main-window group, in creation order ----
    QAction* actionConnect = nullptr;
    QAction* actionDisconnect = nullptr;
    QAction* actionSaveFileList = nullptr;
    QAction* actionPrintFileList = nullptr;
    QAction* actionGoToLocation = nullptr;
    QAction* actionExit = nullptr;
    QAction* actionCopy = nullptr;
    CMOXAction* actionSelectAll = nullptr;
    CMOXAction* actionSelectNone = nullptr;
    CMOXAction* actionClearActivityLog = nullptr;
    CMOXAction* actionDoAdvancedFilter = nullptr;
    CMOXAction* actionViewExistingSourceTree = nullptr;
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
    CMOXAction* actionRenameFile = nullptr;
    QAction* actionRenameRepo = nullptr;
    CMOXAction* actionCreateRepo = nullptr;
    CMOXAction* actionSetWorkingDir = nullptr;
    CMOXAction* actionRemoveRepo = nullptr;
    CMOXAction* actionMoveRepo = nullptr;
    QAction* actionPushToRepository = nullptr;
    QAction* actionCloak = nullptr;
    CMOXAction* actionWorkingDirDifferences = nullptr;
    CMOXAction* actionCreateBranch = nullptr;
    CMOXAction* actionPromoteBranch = nullptr;
    CMOXAction* actionRebaseBranch = nullptr;
    CMOXAction* actionPromoteFile = nullptr;
    CMOXAction* actionRebaseFile = nullptr;
    CMOXAction* actionDuplicateChanges = nullptr;
    CMOXAction* actionRemoveBranch = nullptr;
    CMOXAction* actionFreezeBranch = nullptr;
    QAction* actionBranchAttribFrozen = nullptr;
    QAction* actionBranchAttribActive = nullptr;
    QAction* actionBranchAttribCOD = nullptr;
    QAction* actionBranchAttribHidden = nullptr;
    QAction* actionBranchIndexOff = nullptr;
    QAction* actionBranchIndexOn = nullptr;
    QAction* actionBranchProperties = nullptr;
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
    CMOXAction* actionCreateBaseRepo = nullptr;
    QAction* actionAddExistingBaseRepo = nullptr;
    QAction* actionRenameMainline = nullptr;
    QAction* actionResolveCustomFieldsWorkflow = nullptr;
    QAction* actionUpgradeLegacyLabels = nullptr;
    QAction* actionExportRepoToMainline = nullptr;
    QAction* actionRemoveBaseRepo = nullptr;
    QAction* actionDestroyMainline = nullptr;
    CMOXAction* actionVoidCheckOut = nullptr;
    CMOXAction* actionViewServerLog = nullptr;
    CMOXAction* actionMailQueue = nullptr;
    CMOXAction* actionServerOptions = nullptr;
    CMOXAction* actionProxyMaintenance = nullptr;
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
    CMOXAction* actionAddBookmark = nullptr;
    CMOXAction* actionManageBookmarks = nullptr;
    QAction* actionRepoOpenWorkingDir = nullptr;
    QAction* actionFileOpenWorkingDir = nullptr;
    QAction* actionPreferences = nullptr;
    QAction* actionWindowSeparator = nullptr;
    QActionGroup* actionGroupFileListView = nullptr;
    QActionGroup* actionGroupWindowMode = nullptr;

    // ---- the other groups, each in creation order. Entries named above are
    // shared with the main-window group: group 1 fills actionCreateRepo,
    // actionSetWorkingDir and actionProperties; group 8 actionConnect,
    // actionDisconnect, actionExit, actionTavrinMOXHelp,
    // actionEmailTechSupport and actionHelpAbout; group 9 actionExit,
    // actionTavrinMOXHelp and actionHelpAbout. ----

    // History (3)
    QAction* actionHistoryAddToCodeReview = nullptr;
    QAction* actionHistoryAttachToDefect = nullptr;
    QAction* actionHistoryCheckOut = nullptr;
    QAction* actionHistoryCreateLabel = nullptr;
    QAction* actionHistoryDetails = nullptr;
    QAction* actionHistoryDifferences = nullptr;
    QAction* actionHistoryDifferencesReport = nullptr;
    QAction* actionHistoryEditFile = nullptr;
    QAction* actionHistoryGet = nullptr;
    QAction* actionHistoryReviewChanges = nullptr;
    QAction* actionHistoryRollbackFile = nullptr;
    QAction* actionHistorySetState = nullptr;
    QAction* actionHistoryShowLabel = nullptr;
    QAction* actionHistoryTrackChanges = nullptr;
    QAction* actionHistoryViewChangelist = nullptr;
    QAction* actionHistoryViewCodeReviews = nullptr;
    QAction* actionHistoryViewDefect = nullptr;
    QAction* actionHistoryViewFile = nullptr;
    QAction* actionHistoryFileHistory = nullptr;

    // Changelists (5)
    QAction* actionCLDetails = nullptr;
    QAction* actionCLCommitCL = nullptr;
    QAction* actionCLRenameCL = nullptr;
    QAction* actionCLRemoveCL = nullptr;
    QAction* actionCLSetComment = nullptr;
    QAction* actionCLLinkWithDefects = nullptr;
    QAction* actionCLEditAction = nullptr;
    QAction* actionCLMoveAction = nullptr;
    QAction* actionCLRemoveAction = nullptr;
    QAction* actionCLDifferences = nullptr;
    QAction* actionCLMerge = nullptr;
    QAction* actionCLGet = nullptr;
    QAction* actionCLHistory = nullptr;
    QAction* actionCLViewFile = nullptr;
    QAction* actionCLEditFile = nullptr;
    QAction* actionCLLabel = nullptr;
    QAction* actionCLAddToCodeReview = nullptr;
    QAction* actionCLDuplicateChanges = nullptr;
    QAction* actionCLRollbackChanges = nullptr;

    // RepositoryProperties (6)
    QAction* actionRepoPropRestore = nullptr;
    QAction* actionRepoPropDestroy = nullptr;
    QAction* actionRepoPropHistory = nullptr;
    QAction* actionRepoPropProperties = nullptr;

    // BranchDiff (10)
    QAction* actionBranchDiffDifferences = nullptr;
    QAction* actionBranchDiffDiffReport = nullptr;
    QAction* actionBranchDiffView = nullptr;
    QAction* actionBranchDiffHistory = nullptr;
    QAction* actionBranchDiffProperties = nullptr;
    QAction* actionBranchDiffMergeTo1 = nullptr;
    QAction* actionBranchDiffMergeTo2 = nullptr;
    QAction* actionBranchDiffCopyTo1 = nullptr;
    QAction* actionBranchDiffCopyTo2 = nullptr;
    QAction* actionBranchDiffRemove = nullptr;
    QAction* actionBranchDiffRestore = nullptr;
    QAction* actionBranchDiffRename = nullptr;
    QAction* actionBranchDiffPromote = nullptr;
    QAction* actionBranchDiffRebase = nullptr;
    QAction* actionBranchDiffExpandAll = nullptr;
    QAction* actionBranchDiffCollapseAll = nullptr;

    // AddFiles (11)
    QAction* actionViewList = nullptr;
    QAction* actionViewDetails = nullptr;
    QAction* actionShowAllFiles = nullptr;
    QAction* actionShowSymbolicLinks = nullptr;
    QAction* actionShowHiddenFiles = nullptr;

    // Shelves (13)
    QAction* actionShelvesShelveFiles = nullptr;
    QAction* actionShelvesUnshelveFiles = nullptr;
    QAction* actionShelvesViewFile = nullptr;
    QAction* actionShelvesDifferences = nullptr;
    QAction* actionShelvesCreateShelf = nullptr;
    QAction* actionShelvesEditShelf = nullptr;
    QAction* actionShelvesDelete = nullptr;

    // WorkingDirDiff (17)
    QAction* actionWDDiffDifferences = nullptr;
    QAction* actionWDDiffMerge = nullptr;
    QAction* actionWDDiffViewLocal = nullptr;
    QAction* actionWDDiffViewServer = nullptr;
    QAction* actionWDDiffHistory = nullptr;
    QAction* actionWDDiffProperties = nullptr;
    QAction* actionWDDiffGet = nullptr;
    QAction* actionWDDiffAdd = nullptr;
    QAction* actionWDDiffCheckIn = nullptr;
    QAction* actionWDDiffShelve = nullptr;
    QAction* actionWDDiffRemove = nullptr;

    // AnalyzeRisk (23)
    QAction* actionRiskHistory = nullptr;
    QAction* actionRiskReviewFile = nullptr;
    QAction* actionRiskAddToCodeReview = nullptr;
    QAction* actionRiskViewCodeReviews = nullptr;
    QAction* actionRiskView = nullptr;
    QAction* actionRiskBulkCustomFields = nullptr;
    QAction* actionRiskChangeState = nullptr;
    QAction* actionRiskProperties = nullptr;

    // User (2) and Security (15): the first four entries are shared.
    QAction* actionContextView = nullptr;
    QAction* actionContextAdd = nullptr;
    QAction* actionContextEdit = nullptr;
    QAction* actionContextDelete = nullptr;
    QAction* actionContextRetrieve = nullptr;
    QAction* actionContextDuplicate = nullptr;

    // Labels (16)
    QAction* actionLabelsAdd = nullptr;
    QAction* actionLabelsView = nullptr;
    QAction* actionLabelsEdit = nullptr;
    QAction* actionLabelsDelete = nullptr;
    QAction* actionLabelsDuplicate = nullptr;
    QAction* actionLabelsDiff = nullptr;
    QAction* actionLabelsAttach = nullptr;
    QAction* actionLabelsAddToCodeReview = nullptr;
    QAction* actionLabelsToggleHidden = nullptr;

    // Reports (25)
    QAction* actionReportsAdd = nullptr;
    QAction* actionReportsEdit = nullptr;
    QAction* actionReportsDelete = nullptr;
    QAction* actionReportsDuplicate = nullptr;
    QAction* actionReportsRun = nullptr;
    QAction* actionReportsMakePlugin = nullptr;

    // MOXAnalyzer (8), besides its main-window entries
    QAction* actionConnectToRDBMS = nullptr;
    QAction* actionClose = nullptr;
    QAction* actionConfigureAnalyzeOptions = nullptr;
    QAction* actionAnalyze = nullptr;
    QAction* actionRepair = nullptr;
    QAction* actionCancelProcessing = nullptr;
    QAction* actionClearServerAssociation = nullptr;

    // StarTeam2TMOX (9), besides its main-window entries
    QAction* actionSelectProjects = nullptr;

    // CodeReviewList (18)
    QAction* actionCRCreateCodeReview = nullptr;
    QAction* actionCROpenCodeReview = nullptr;
    QAction* actionCRStartCodeReview = nullptr;
    QAction* actionCRDelete = nullptr;
    QAction* actionCRAddFiles = nullptr;

    // CodeReviewFiles (20)
    QAction* actionCRFilesOpenInTabs = nullptr;
    QAction* actionCRFilesOpenInWindow = nullptr;
    QAction* actionCRFilesOpenWithConfigured = nullptr;
    QAction* actionCRFilesOpenWithGuiffy = nullptr;
    QAction* actionCRFilesOpenWithOther = nullptr;
    QAction* actionCRFilesMarkAsComplete = nullptr;
    QAction* actionCRFilesUnmarkAsComplete = nullptr;
    QAction* actionCRFilesDelete = nullptr;
    QAction* actionCRFilesGoToFile = nullptr;

    // CodeReviewComments (22); the two version commands have no text until
    // the context menu titles them (object names "FromVersionAction",
    // "ToVersionAction").
    QAction* actionCommentAdd = nullptr;
    QAction* actionCommentEdit = nullptr;
    QAction* actionCommentMove = nullptr;
    QAction* actionCommentDelete = nullptr;
    QAction* actionCommentAddress = nullptr;
    QAction* actionCommentAddressAll = nullptr;
    QAction* actionCommentFromVersion = nullptr;
    QAction* actionCommentToVersion = nullptr;

    // CodeReviewDiffOptions (26); the three algorithm commands carry their
    // number (0 normal, 1 minimal, 2 fast) as data.
    QAction* actionDiffShowNotInReview = nullptr;
    QAction* actionDiffIgnoreCase = nullptr;
    QAction* actionDiffIgnoreWS = nullptr;
    QAction* actionDiffIgnoreWSAmount = nullptr;
    QActionGroup* actionGroupDiffAlgorithm = nullptr;
    QAction* actionDiffAlgorithmNormal = nullptr;
    QAction* actionDiffAlgorithmMinimal = nullptr;
    QAction* actionDiffAlgorithmFast = nullptr;
    QAction* actionDiffSyntaxHighlighting = nullptr;
    QAction* actionDiffSelectFont = nullptr;
    QAction* actionDiffSetTabWidth = nullptr;

    // ViewEditDisplayOptions (27)
    QAction* actionDisplaySyntaxHighlighting = nullptr;
    QAction* actionDisplaySelectFont = nullptr;
    QAction* actionDisplaySetTabWidth = nullptr;

    // ---- header groups: checkable show/hide commands of list columns ----

    // HistoryHeader (4)
    QAction* actionHistoryColVersion = nullptr;
    QAction* actionHistoryColUser = nullptr;
    QAction* actionHistoryColTimestamp = nullptr;
    QAction* actionHistoryColAction = nullptr;
    QAction* actionHistoryColChangelist = nullptr;
    QAction* actionHistoryColComments = nullptr;
    QAction* actionHistoryColBranch = nullptr;
    QAction* actionHistoryColFileName = nullptr;
    QAction* actionHistoryColDestinationBranch = nullptr;
    QAction* actionHistoryColSourceBranch = nullptr;
    QAction* actionHistoryColBranchVersion = nullptr;
    QAction* actionHistoryColState = nullptr;
    QAction* actionHistoryColLabel = nullptr;
    QAction* actionHistoryColRepositoryPath = nullptr;

    // ListViewHeader (7)
    QAction* actionListColIcon = nullptr;
    QAction* actionListColFilename = nullptr;
    QAction* actionListColVersion = nullptr;
    QAction* actionListColStatus = nullptr;
    QAction* actionListColSize = nullptr;
    QAction* actionListColType = nullptr;
    QAction* actionListColLastCheckIn = nullptr;
    QAction* actionListColCheckedOutBy = nullptr;
    QAction* actionListColCheckOutLocation = nullptr;
    QAction* actionListColCheckOutComputer = nullptr;
    QAction* actionListColCheckOutDate = nullptr;
    QAction* actionListColLastModified = nullptr;
    QAction* actionListColRepository = nullptr;
    QAction* actionListColState = nullptr;

    // AnnotateHeader (12)
    QAction* actionAnnotateColUser = nullptr;
    QAction* actionAnnotateColTimestamp = nullptr;
    QAction* actionAnnotateColVersion = nullptr;
    QAction* actionAnnotateColEventType = nullptr;
    QAction* actionAnnotateColChangeType = nullptr;
    QAction* actionAnnotateColLineNumber = nullptr;
    QAction* actionAnnotateColContent = nullptr;

    // ShelvesHeader (14)
    QAction* actionShelvesColShelfFile = nullptr;
    QAction* actionShelvesColOwner = nullptr;
    QAction* actionShelvesColBranch = nullptr;
    QAction* actionShelvesColChange = nullptr;
    QAction* actionShelvesColDescription = nullptr;
    QAction* actionShelvesColSharedWith = nullptr;
    QAction* actionShelvesColVersion = nullptr;
    QAction* actionShelvesColDateShelved = nullptr;

    // CodeReviewListHeader (19) and CodeReviewFilesHeader (21): the first
    // column, Filename, Repository, Versions, Status and Branch entries are
    // shared.
    QAction* actionCRColReviewFile = nullptr;
    QAction* actionCRColFilename = nullptr;
    QAction* actionCRColRepository = nullptr;
    QAction* actionCRColVersions = nullptr;
    QAction* actionCRColAuthors = nullptr;
    QAction* actionCRColReviewers = nullptr;
    QAction* actionCRColStatus = nullptr;
    QAction* actionCRColDueDate = nullptr;
    QAction* actionCRColNotes = nullptr;
    QAction* actionCRColBranch = nullptr;
    QAction* actionCRColID = nullptr;
    QAction* actionCRColCompleted = nullptr;
    QAction* actionCRColUnaddressed = nullptr;

    // AnalyzeRiskHeader (24)
    QAction* actionRiskColIcon = nullptr;
    QAction* actionRiskColRiskScore = nullptr;
    QAction* actionRiskColFilename = nullptr;
    QAction* actionRiskColVersion = nullptr;
    QAction* actionRiskColStatus = nullptr;
    QAction* actionRiskColSize = nullptr;
    QAction* actionRiskColType = nullptr;
    QAction* actionRiskColLastCheckIn = nullptr;
    QAction* actionRiskColCheckedOutBy = nullptr;
    QAction* actionRiskColCheckOutLocation = nullptr;
    QAction* actionRiskColCheckOutComputer = nullptr;
    QAction* actionRiskColLastModified = nullptr;
    QAction* actionRiskColRepository = nullptr;
    QAction* actionRiskColState = nullptr;

private:
    template <class Window, class Base>
    static Handler Make(Window* window, const char* name, std::function<void(bool)> run,
                        QAction* CMOXActions::*entry) {
        static_assert(std::is_base_of<Base, Window>::value, "a handler is a member function of its window");
        Handler handler;
        handler.entry = entry;
        handler.window = window;
        handler.name = name;
        handler.run = std::move(run);
        return handler;
    }

    // The builder of the groups other than the main window's
    // (CMOXActionsGroups.cpp): connected to the handlers, or with none to
    // the receiver's slots by name.
    bool BuildGroup(const MOXActionGroups::Group& group, const Handlers& handlers, QObject* receiver);
    // Puts main-window commands whose handler is not built into the disabled
    // group, for good.
    void DisableForGood(const QList<QAction*>& actions);

    QSet<const QObject*> m_notBuilt;
    QSet<const QObject*> m_unconnected;
    QSet<const QObject*> m_granted;
    QHash<const QObject*, QByteArray> m_handlerNames;
    QActionGroup* m_pNotBuilt = nullptr;
};

// The handler of a window's row, inside a member function of the window:
// the row's entry (an entry, a one-icon command or an exclusive group) and
// the name of the window's member function it calls.
#define MOX_HANDLER(entry, member)                                                                       \
    CMOXActions::On(&CMOXActions::entry, this, &std::remove_pointer_t<decltype(this)>::member, #member)
