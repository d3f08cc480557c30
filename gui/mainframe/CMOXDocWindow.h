// CMOXDocWindow: the desktop client's main window and, at the same time, its
// one client document. It hosts the document windows in its MDI area (docked
// mode) or as separate windows (top-level mode), carries the Information
// window (Activity Log and Pending Changelists), the status bar and the
// menus, logs in and keeps the connection usable, and runs two timers: the
// automatic refresh and the delayed-disconnect check.
//
// The refresh-allowed flag guards against re-entry: every long operation of
// the window clears it while it works, and the timers, link opening and
// refresh commands do nothing while it is clear or while a popup or modal
// widget is active. Every successful ServerConnect is paired with one
// CMOXComms::ServerDisconnect(false).
#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "gui/admin/login/CMOXBookmarkInformation.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "records/CMOXReport.h"
#include "records/CVRReportPluginInfo.h"

class CMOXActionManager;
class CMOXGuiPlugin;
class CMOXPluginAction;
class CMOXBranch;
class CMOXFileList;
class CMOXFileListObj;
class CMOXSourceView;
class CMOXActions;
class CMOXProgressTarget;
class CMOXActivityLog;
class CMOXHyperlinkData_Base;
class CZQRegistry;
class CMOXChangelistsPane;
class CMOXCodeReviewFileWindow;
class CMOXCodeReviewListWindow;
class CMOXCodeReviewWindow;
class CMOXDockWidget;
class CMOXGUIPopupMenu;
class CMOXPopupMenu;
class CMOXQToolbarManager;
class CMOXNewsAndInfoDlg;
class CMOXResolveCustomFieldsWorkflowDlg;
class CMOXWhatsNewDlg;
class CZQFile;
class CZQDropdownData;
class CVRMDIWindow;
class QAction;
class QLabel;
class QMdiSubWindow;
class QPixmap;
class QSignalMapper;
class QTabWidget;
class QTimer;

extern const char* const g_cpszStatusConnecting;       // "Connecting..."
extern const char* const g_cpszStatusConnected;        // "Connected."
extern const char* const g_cpszStatusConnectCancelled; // "Connect cancelled."
extern const char* const g_cpszStatusNotConnected;     // "Not connected."

class CVRReportClientPluginInfo;
class CMOXDocWindow : public QMainWindow, public MOXMainWindowHost {
    Q_OBJECT

public:
    CMOXDocWindow();
    ~CMOXDocWindow() override;

    void Init() override;
    void show();
    // After start-up has shown the window: login, timers, the kept link;
    // false when the program is to quit without its event loop.
    bool InitAfterShow();
    // Activates the window the user works in: the main window (docked) or
    // the source view (top-level); InitAfterShow's last step.
    void ActivateTheWindowWorkedIn();
    void showToolTip(const QString& text) override;

    // ---- state shared with the other windows ----
    QMainWindow* HostWindow() override { return this; }
    void SetRefreshIsAllowed(bool allowed) override { m_refreshAllowed = allowed; }
    bool IsRefreshAllowed() const { return m_refreshAllowed; }
    // Whether a timer or link may run now: refresh allowed, no popup and no
    // modal widget active.
    bool MayRunTimerWork() const;
    bool IsDockedUIMode() const override { return m_dockedUIMode; }
    bool IsKeepingRecursiveView() const override { return m_keepRecursiveView; }
    bool IsShowingActivityLog() const { return m_showActivityLog; }
    bool IsShowingStatusbar() const override { return m_showStatusbar; }
    bool IsShowingPendingChangelists() const { return m_showPendingChangelists; }
    QMdiArea* GetMDIArea() const { return m_mdiArea; }
    CMOXDockWidget* GetInformationWindow() const { return m_informationWindow; }
    QTabWidget* GetInformationTabs() const { return m_informationTabs; }
    CMOXActivityLog* GetActivityLogPane() const { return m_activityLogPane; }
    CMOXPopupMenu* GetActivityLogMenu() const { return m_activityLogMenu; }
    CMOXChangelistsPane* GetChangelistsPane() const { return m_changelistsPane; }
    CMOXActionManager& GetActionManager() override { return *m_actionManager; }
    // The main window's command table (the action manager's).
    CMOXActions& GetActions() const override;
    QLabel* GetLoginLabel() const { return m_loginLabel; }
    QTimer* GetAutoRefreshTimer() const { return m_autoRefreshTimer; }
    QTimer* GetDelayedDisconnectTimer() const { return m_delayedDisconnectTimer; }
    void SetCommandLineLink(const CZQString& link) { m_commandLineLink = link; }
    void SetShowNewsOnLogin(bool on) { m_showNewsOnLogin = on; }
    bool IsQuitRequested() const { return m_quitRequested; }
    bool WasSavedMaximized() const { return m_appMaximized; }
    // The communications object's logged-in flag.
    bool IsLoggedIn() const;
    // The two timers' periods: the auto-refresh minute (60000 ms) and the
    // delayed-disconnect check (60000 ms); tests shorten them before
    // InitAfterShow.
    void SetTimerIntervals(int minuteMs, int disconnectCheckMs);

    // ---- layout (application keys of the client settings) ----
    bool GetSavedOptions(bool applicationGeometryOnly);
    // The document's settings, then the window's layout keys.
    bool GetSavedOptions(CZQRegistry* store) override;
    bool SetSavedOptions(CZQRegistry* store = nullptr) override;
    // Keeps the file history column layout and has every open file history
    // pane apply it (signalRestoreHistoryColumns). (CMOXDocWindowHistory.cpp)
    void SetDefaultHistoryColumnSettings(const CZQString& settings) override;
    // Stores the pending changelists pane's columns under "ChangelistsPane",
    // keeping the version and size of the string saved before.
    void SaveColumnSettingsFromChangelistsPane();
    void AdjustMinimumSizesForMaximizedWindow(bool resizeIfSmaller) override;

    // ---- login and connect (0 or the failing status) ----
    // The first connect of a login with the connection's parameters,
    // completed from the saved connection; showLogin runs the login dialog
    // when the attempt fails or cannot be made, force opens a new connection.
    uint8_t InitialConnect(bool showLogin, bool force);
    uint8_t InitialConnect(const CZQString& userName, const CZQString& password, const CZQString& address,
                           long port, const CZQString& publicKey, bool useSSO, bool useExAuth, bool saveLogon,
                           bool showLogin, bool force);
    // The connect on demand of a command; the caller gives the use back with
    // CMOXComms::ServerDisconnect(false).
    uint8_t Connect(bool showLogin, bool force);
    uint8_t Connect(const CZQString& userName, const CZQString& password, const CZQString& address, long port,
                    const CZQString& publicKey, bool useSSO, bool useExAuth, bool showLogin, bool force);
    // The login dialog until a login succeeds (true) or it is cancelled.
    bool ViewMOXConfigureConnection(const CZQString& address, long port);
    // The change-password dialog until the server takes a new password.
    bool ViewMOXChangePassword(bool expired);
    // The server options dialog over the options read again from the server;
    // an accepted change is stored, then either a new login (key exchange
    // changed) or a refresh follows. False when the store failed.
    bool ViewMOXServerOptions(bool);
    uint8_t CheckForAutomaticClientUpdate(uint8_t status, CZQString& message);
    void CheckInitialSetup();
    void SetStatusLoginText(const CZQString& userName) override;
    // The connection parts of a link: the server (its saved key when it is
    // a saved connection) and the user, whose password is asked for. The
    // saved login (password, single sign-on, external authentication) goes
    // along only to the saved connection it was saved for, and only when the
    // link names no user; the current login's never.
    void ApplyLinkConnection(const CZQString& userName, const CZQString& address, const CZQString& portText);
    // The first connect of a link's connection: tried with a saved login,
    // else the login dialog at once, prefilled with the link's server and
    // user (nothing sent before it is answered).
    uint8_t LinkInitialConnect();

    // ---- after show, disconnect and timers ----
    void ClientUpgradeCleanup();
    // The attach command's text and icons and the integration menu's title
    // for the issue-tracker integration in use.
    void SetExternalIssueStrings();
    // The texts SetExternalIssueStrings gives the attach command and, with a
    // plug-in active, the integration menu (its provider cut to 12 bytes,
    // whole characters kept).
    // The open news window, or null.
    CMOXNewsAndInfoDlg* GetNewsAndInfoDlg() const;
    // Fetches the news page; on login, true only when its version differs
    // from "NewsLastSeen" (then stored).
    bool ShouldShowNewsAndInfo(bool onLogin, CZQString& html);
    // Brings the news window forward, or opens it when the page is to show.
    void ShowNewsAndInfoDlg(bool onLogin);
    // Brings the What's New window forward, or opens it on the folder's
    // whatsnew.htm (a warning when the folder holds none).
    void ShowMOXWhatsNewDlg(const CZQString& folder);
    static void MOXExternalIssueTexts(bool integrationEnabled, bool pluginActive, const CZQString& provider,
                                      QString& commandText, QString& menuTitle);

    // ---- links: Go To Location and link navigation ----
    // Parses the link and opens its target: unless ignoreServerAndUser is
    // set, logs in to the link's server or as its user first (asking before
    // it leaves another login); nothing while the window is not ready.
    void GotoHyperlinkAddress(const CZQString& link, bool ignoreServerAndUser, bool newSourceView,
                              bool reopenGoToLocation, bool branchOnly) override;
    // The Go To Location dialog until it yields a link (navigated to), a web
    // address (the browser) or nothing; the location prefills each pass.
    void ViewMOXGoToLocation(const CZQString& location) override;
    const CZQString& GetStartupLink() const { return m_commandLineLink; }

    // The notices below, connected for the windows that know the main
    // window as its host.
    QMetaObject::Connection OnStatusBarLoginText(QObject* receiver,
                                                 std::function<void(const QString&)> slot) override;
    QMetaObject::Connection OnStatusBarMessage(QObject* receiver, std::function<void(const QString&)> slot) override;
    QMetaObject::Connection OnSourceViewStatusBarsShown(QObject* receiver, std::function<void(bool)> slot) override;
    QMetaObject::Connection OnUpdatesEnabled(QObject* receiver, std::function<void(bool)> slot) override;
    QMetaObject::Connection OnRestoreHistoryColumns(QObject* receiver, std::function<void()> slot) override;
    QMetaObject::Connection OnIssueTrackingInfoChanged(QObject* receiver, std::function<void()> slot) override;
    QMetaObject::Connection OnServerDisconnect(QObject* receiver, std::function<void(CmdStatus)> slot) override;
    QMetaObject::Connection OnServerReconnect(QObject* receiver, std::function<void()> slot) override;

public slots:
    void slotactionGoToLocation();
    // A link the desktop asks the client to open.
    void slotactionGoToLocationWithURL(const QString& url);

private:
    // The kept link's connection, applied before the first login; false
    // when the link names neither server nor user.
    bool ApplyStartupLinkConnection();
    // The kept link, opened once the window has logged in and shown.
    void OpenStartupLink();
    bool EnsureLinkLogin(const CMOXHyperlinkData_Base& link);
    // Logs in with the current connection when nobody is logged in; false,
    // after "Not logged in to server.", when that fails or is cancelled.
    bool EnsureLoggedIn();
    // After a link's connect: one that succeeded leaves the connection open
    // for later use (delayed disconnect) and gives back the login's use.
    void EndLinkConnect(uint8_t status);
    bool LoggedInOrSaySo();

signals:
    void signalUpdateStatusBarLoginText(const QString& text);
    void signalShowStatusBarMessage(const QString& text);
    void signalShowSourceViewStatusBars(bool shown);
    void signalUpdateIssueTrackingInfo();
    void signalForceServerDisconnectAndLogoff();
    void signalRestoreHistoryColumns();
    // The server out of reach, and back: the source views show the error
    // in place of their lists, then their lists again.
    void signalServerDisconnect(CmdStatus status);
    void signalServerReconnect();
    // A parsed link, logged in to its server, whose target is to open: a
    // source view (a new one when asked), a code review window or list, or
    // the shelves window, from the window-opening code.
    void signalOpenHyperlinkTarget(const QString& link, bool newSourceView, bool reopenGoToLocation,
                                   bool branchOnly);

public slots:
    void slotactionExit();
    void slotactionConnect();
    void slotactionDisconnect() override;
    void slotactionDelayedDisconnect();
    void slotactionViewActivityLog();
    void slotactionViewPendingChangelists();
    void slotactionViewInformation();
    void slotactionStatusBar();
    void slotactionWindowTile();
    void slotactionWindowCascade();
    // A new graphical branch tree window for the active source view's
    // mainline, its branch checked; nothing when not logged in.
    void slotactionGraphicalBranchTree();
    void slotactionGraphicalHistory();
    void slotInformationPaneClosed();
    void slotNewsAndInfoClosed();
    void slotWhatsNewClosed();
    void slotSetStatusWorkDirText(const QString& text) override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct ConnectionValues {
        CZQString userName, password, address, publicKey;
        long port = 0;
        bool useSSO = false, useExAuth = false;
    };
    ConnectionValues CurrentConnectionValues();
    void CompleteFromSavedConnection(ConnectionValues& values, bool* saveLogon);
    void SetConnection(const CZQString& userName, const CZQString& password, const CZQString& address, long port,
                       const CZQString& publicKey, bool useSSO, bool useExAuth);
    void SetCommsCredentials(const CZQString& userName, const CZQString& password);
    uint8_t AfterInitialLogon();
    uint8_t AfterLogonOnDemand();
    void ReadLoginCaches();
    uint8_t ReportInitialConnectFailure(const CMOXResult& result, bool& dialogWanted);
    void ReportConnectFailure(const CMOXResult& result);
    void EndConnect();
    void ClearForNewLogin();
    void FillLoginDialog(class CMOXConfigureConnectionDlg& dialog, const CZQString& address, long port);
    // Gives back the use a successful first connect holds, once.
    void ReleaseLoginUse();
    void ForceDisconnect();
    // A login refused after its logon (expired password kept, upgrade
    // declined): forced disconnect, logged out.
    void EndLogin();
    void StartTimers();

    void BuildInformationWindow();
    // The status bar shown as saved (docked; the views' own top-level), and
    // its login, selection and working-folder labels.
    void ShowStatusBar();
    void BuildStatusBarLabels();
    void ShowInformationTabs();
    // Shows or hides an Information page; a page shown becomes the current tab.
    void ToggleInformationTab(bool& shown, QAction* command, QWidget* page);
    void StopTimers();

    CMOXActionManager* m_actionManager;
    QMdiArea* m_mdiArea = nullptr;
    QSignalMapper* m_windowMapper = nullptr;
    CMOXGUIPopupMenu* m_mainMenu = nullptr;
    CMOXDockWidget* m_informationWindow = nullptr;
    QTabWidget* m_informationTabs = nullptr;
    QWidget* m_activityLogPage = nullptr;
    QWidget* m_changelistsPage = nullptr;
    CMOXActivityLog* m_activityLogPane = nullptr;
    CMOXPopupMenu* m_activityLogMenu = nullptr;
    CMOXChangelistsPane* m_changelistsPane = nullptr;
    QLabel* m_loginLabel = nullptr;
    QLabel* m_selectionLabel = nullptr;
    QLabel* m_workDirLabel = nullptr;
    QPointer<QTimer> m_autoRefreshTimer;
    QPointer<QTimer> m_delayedDisconnectTimer;
    bool m_refreshAllowed = false;
    bool m_inAdjustMinimumSizes = false;

    // Layout values of the application window.
    int m_appX = 1;
    int m_appY = 1;
    int m_appWidth = -1;
    int m_appHeight = -1;
    bool m_appMaximized = false;
    bool m_appFullScreen = false;
    bool m_showToolbar = true;
    bool m_showStatusbar = true;
    bool m_showActivityLog = true;
    bool m_showPendingChangelists = false;
    CZQString m_informationGeometry;
    int m_informationTab = -1;
    bool m_dockedUIMode = true;
    bool m_keepRecursiveView = false;
    // Exit in the top-level mode saved the windows' layout before it closed
    // them: the save at close keeps it.
    bool m_windowsSavedForExit = false;

    CZQString m_commandLineLink;
    bool m_showNewsOnLogin = false;
    bool m_quitRequested = false;
    bool m_upgradeRequired = false;
    bool m_upgradeAvailable = false;
    bool m_changingPassword = false;
    bool m_initialSetupChecked = false;
    bool m_loginUseHeld = false;
    int m_minuteMs = 60000;
    int m_disconnectCheckMs = 60000;
    QList<QWidget*> m_topLevelWindows;
    QPointer<CMOXNewsAndInfoDlg> m_newsWindow;
    QPointer<CMOXWhatsNewDlg> m_whatsNewWindow;

    // ---- document windows, Window menu, refresh ----
    // (CMOXDocWindowWindows.cpp, CMOXDocWindowRefresh.cpp)
public:
    // Makes a new document window of one kind (its parent given); the window
    // classes register theirs, and an opener of a kind without one opens
    // nothing.
    using WindowMaker = std::function<CVRMDIWindow*(QWidget* parent, CMOXDocWindow* mainWindow)>;
    static void RegisterWindowMaker(MOXDialogType kind, WindowMaker maker);
    // True when a maker of the kind is registered (the commands opening it
    // are disabled while none is).
    static bool HasWindowMaker(MOXDialogType kind);

    // The placement a window reopened from the saved layout takes.
    struct RestorePlacement {
        bool maximized = false;
        bool minimized = false;
        bool fullScreen = false;
        QRect rect;
    };
    RestorePlacement& GetRestorePlacement() { return m_restorePlacement; }
    // The connected server's defaults of the other window kinds
    // (MOXMainWindowHost::WindowDefaults).
    WindowDefaults& GetWindowDefaults() override { return m_windowDefaults; }
    // The per-server layout (CMOXDocWindowSavedWindows.cpp): the open
    // windows' state copied into the window defaults and the restore
    // placement; the server's window defaults read; its saved windows
    // reopened after a login (a plain source view when none was saved) and
    // the saved active one activated. A window that is closing (and so no
    // longer listed) counts as the topmost.
    void SaveDefaultWindowSettingsToMemberVars(QWidget* closing = nullptr);
    // The remembered file history columns replaced by the view's own file
    // history's (left as they are without one).
    void TakeFileHistoryColumnsFrom(const CMOXSourceView& view);
    bool GetSavedOptionsForConnectedServer(CZQRegistry* store) override;
    void ShowWindowsFromSavedSettings(bool refresh);

    // The document windows: docked, the MDI area's sub-windows in the order
    // (each by its widget); top-level, the main window's own list in
    // creation order whatever the order asked.
    QList<QWidget*> GetWindowList(QMdiArea::WindowOrder order = QMdiArea::StackingOrder) const;
    // Every new document window comes here from its constructor.
    void newMDIChild(QMainWindow* window) override;
    // Top-level, dialogs of the main window are centred on the active
    // document window; docked, on the main window.
    QWidget* GetDialogReferenceWindow() override;
    // Sets the commands, the Information window and the status bars up for
    // the current UI mode (initial: when the saved windows are reopened),
    // then rebuilds the Window menu.
    void PrepareForUIChange(bool initial);

    // Finders: the first open window of the kind in stacking order, or null.
    virtual CVRMDIWindow* GetAnySourceView();
    CVRMDIWindow* GetSecurityGroupView() override;
    CVRMDIWindow* GetUserView() override;
    virtual CVRMDIWindow* GetShelvesWindow();
    const CZQString& GetShelvesMainline() const { return m_shelvesMainline; }
    virtual CVRMDIWindow* GetWhatsNewDlg();
    virtual CVRMDIWindow* GetAnalyzeRiskWindow();
    virtual CVRMDIWindow* GetFindInFilesWindow();
    // The open code review list window for the three (without a file the
    // one window of all code reviews); the code review window of the review
    // (the mainline's name compared exactly); the review file window of the
    // branch file in that mode.
    virtual CMOXCodeReviewListWindow* GetCodeReviewListWindow(const CZQString& mainline, const CZQString& branch,
                                                              const CMOXFileListObj* file);
    virtual CMOXCodeReviewWindow* GetCodeReviewWindow(const CZQString& mainline, uint32_t reviewID);
    virtual CMOXCodeReviewFileWindow* GetReviewFileWindow(const CZQString& mainline, uint32_t branchID,
                                                          const CMOXFileListObj& file, bool unaddressed);
    // The active source view's file history columns, else the stored ones.
    void GetFileHistoryColumnStateForActiveView(CZQString& state);
    // The active document window (remembered as the last active view), else
    // null; the same or the last active view; the active source view.
    CVRMDIWindow* GetActiveView() override;
    QMainWindow* GetActiveQMainWindow() override;
    CVRMDIWindow* GetActiveSourceView() override;
    bool KeyboardRestsWithTheMenus() override;
    void GetAvailableGeometryForWindow(CVRMDIWindow* window, QRect& area) const override;
    virtual void activateWindow();

    // Openers: an open window of the kind is brought forward (refreshed when
    // asked), else a new one is made and placed; null when none can be made.
    CVRMDIWindow* ViewMOXUsers(bool refresh, bool savedPlacement);
    CVRMDIWindow* ViewMOXSecurityGroups(bool refresh, bool savedPlacement);
    CVRMDIWindow* ViewMOXShelves(bool refresh, bool savedPlacement);
    // The code review list window of the file (of its branch and mainline),
    // or without a file a mainline window (any open one, else one of the
    // mainline given, else as a new shelves window's, with the last one's
    // filter and columns); a file window whose
    // list is empty says so and closes (null then). A new window takes the
    // saved placement when asked.
    // (CMOXDocWindowCodeReviews.cpp)
    CVRMDIWindow* ViewMOXCodeReviews(bool refresh, bool savedPlacement, const CZQString& mainline,
                                     const CZQString& branch, const CMOXFileListObj* file) override;
    CVRMDIWindow* ViewAnalyzeRisk();
    // The review file window of a branch file, for reviewing it or for its
    // unaddressed comments: an open one for the same file and mode is
    // brought forward; a new one that cannot load the file closes (null).
    // (CMOXDocWindowCodeReviewFiles.cpp)
    CVRMDIWindow* OpenReviewFileWindow(uint32_t branchID, const CMOXFileListObj& file, bool unaddressed) override;
    // The same for the document's callers: true when the window shows.
    bool OpenReviewFileWindow(uint32_t branchID, const CMOXFileListObj& file) override;
    bool OpenViewUnaddressedCommentsWindow(uint32_t branchID, const CMOXFileListObj& file) override;
    // The first open review file window showing the review file, or null.
    CVRMDIWindow* FindOpenReviewFileWindow(const CZQString& mainline, uint32_t reviewID,
                                           uint32_t reviewFileID) override;
    // The code review window of the review: an open one is brought forward,
    // else a new one is shown (verify: it warns when the review is gone).
    // (CMOXDocWindowCodeReviewWindows.cpp)
    CMOXCodeReviewWindow* OpenCodeReviewWindow(const CZQString& mainline, uint32_t reviewID, bool verify);
    bool OpenCodeReview(const CZQString& mainline, uint32_t reviewID, bool verify) override;
    // The review's window, then the file in a tab made current; false when
    // no review window shows.
    bool OpenCodeReviewFile(const CZQString& mainline, uint32_t reviewID, uint32_t fileID,
                            bool byBranchFileID) override;

    // The last report run: a copy kept (none for null); each Get a new copy
    // the caller owns, or null.
    void SaveCopyOfLastReportRun(const CMOXReport* report) override;
    CMOXReport* GetCopyOfLastReportRun() const override;

    // ---- refresh ----
    // Past 50000 bytes, the log keeps its whole lines from the first line
    // break within its last 50000 bytes.
    void TrimActivityLog();
    // The branch's repository tree read again (nothing when a name is empty
    // or the connect fails).
    void RefreshBranch(const CZQString& mainline, const CZQString& branch);
    // After an operation on a view's files: its current branch's repository
    // tree, or its selected repository, read again (nothing without a view,
    // for a view without a branch, or when the connect fails).
    void RefreshBranchInView(CMOXSourceView* view);
    void RefreshRepositoryInView(CMOXSourceView* view);
    // The find-in-files window, when one is open, takes the current branch.
    void UpdateFindInFilesWindow();
    // Views shown again, then the log scrolled to its end.
    void RefreshActivityLog();
    // The document's adders, and the line shown in the activity log at once.
    void AddActivityLogLine(const CZQString& line) override;
    void AddActivityLogLine(const char* line) override;
    void AddActivityLogBlankLine() override;
    void RefreshChangelistsPane();
    // While pending changelists are shown: the pane refreshed for the active
    // source view's mainline (when it has one) or, with force, always.
    void UpdateChangelistsPaneWithNewMainline(bool force) override;
    void SetThumbnailActions(bool thumbnails) override;

signals:
    void signalSetUpdatesEnabled(bool enabled);

public slots:
    void slotMDIWindowClosed();
    // A docked window is gone: the main window's tool bar takes its delegate
    // back.
    void slotQMainWindowDeleted() override;
    void slotWindowActivated(QMdiSubWindow* subWindow);
    void slotUpdateWindowMenu();
    void slotUpdateViewMenu();
    void slotUpdateWindowMenuActionEnables();
    void slotSetActiveWindow(QWidget* window);
    void slotactionWindowCloseAll(bool force = false);
    void slotactionWindowMinimize();
    void slotactionWindowClose();
    void slotactionWindowNext();
    void slotactionWindowPrevious();
    void slotactionViewFindInFiles();
    // "Filters..." and "Advanced Find Files" (CMOXDocWindowFilters.cpp).
    void slotactionFilters();
    void slotactionDoAdvancedFilter();
    // "Code Reviews" and "View Code Reviews" (the active source view's one
    // selected file).
    void slotactionViewCodeReviews();
    void slotactionViewCodeReviewsForFile();
    void slotactionReviewFile();
    void slotactionViewUnaddressedComments();
    void slotSetStatusSelectionText(const QString& text) override;
    // Empties the log and its pane; the next blank line adds nothing.
    void slotactionClearActivityLog();
    void slotContextMenuActivityLog(const QPoint& point);
    // The commands enabled again for the user's rights.
    void slotSecurityChanged();

    void slotactionSoftRefresh();
    void slotactionHardRefresh() override;
    void slotactionRefreshMainline(const CZQString& mainline, bool clearCache);
    void slotactionRefreshViews();
    void slotactionAutoRefresh();

private:
    // Connects the MDI area's activation and the Window menu's entries.
    void ConnectWindowSignals();
    CVRMDIWindow* FindWindowOfKind(MOXDialogType kind);
    CVRMDIWindow* OpenWindowOfKind(MOXDialogType kind, bool refreshFound, bool refreshNew, bool savedPlacement,
                                   bool mainWindowParent);
    void BringWindowForward(CVRMDIWindow* window);
    // A minimized window shown again: maximized beside a maximized or
    // minimized active view, else normal.
    void ShowMinimizedWindowAgain(CVRMDIWindow* window);
    void ShowNewWindow(CVRMDIWindow* window, bool savedPlacement);
    void StepWindow(bool forward);
    // RefreshView of every document window in stacking order; the graphical
    // history window only while it is the active view.
    void RefreshOpenWindows();
    // Soft and hard refresh: connect (fresh: a new connection and logon),
    // report a failed connect, on success read what is missing of the
    // filters, custom fields and users and refresh the windows and the
    // pending changelists; the connection given back in any case.
    void ConnectAndRefreshWindows(bool freshConnection);
    void RefreshLogAndCloaking();

    // Writes the per-server layout into the store; true when every key was
    // stored (nothing to write without a key-safe server name).
    bool SaveServerWindows(CZQRegistry& store);

    // A saved code review list of a mainline opened again at its place,
    // with its columns and filter; null when it cannot be made.
    CVRMDIWindow* ReopenCodeReviewList(const CZQString& mainline);
    // A new mainline code review list window, not yet shown: the filter and
    // columns the last one was left with.
    CMOXCodeReviewListWindow* NewCodeReviewListWindow(const CZQString& mainline);
    // The mainline a new shelves or code review list window starts on: the
    // one of the window defaults' branch, or, unless the window is reopened
    // at its saved place, the kind's own mainline when it has one (own) and
    // over that the active source view's.
    CZQString NewWindowMainline(bool savedPlacement, const CZQString& own = CZQString());

    RestorePlacement m_restorePlacement;
    WindowDefaults m_windowDefaults;
    QPointer<CVRMDIWindow> m_lastActiveView;
    // Follows the application's focus; gone before the window's parts.
    QMetaObject::Connection m_lastActiveFollowsFocus;
    // Top-level, the window the saved layout reopened as the active one.
    QPointer<CVRMDIWindow> m_reopenedActiveWindow;
    std::unique_ptr<CMOXReport> m_lastReportRun;

    // ---- source views (CMOXDocWindowSourceViews.cpp) ----
public:
    // What a new source view starts from; the layout keys of the windows
    // fill it when they are read.
    struct SourceViewDefaults {
        int branchTreeWidth = 150;
        bool branchTreeSortAscending = true;
        int repoTreeWidth = 150;
        bool repoTreeSortAscending = true;
        int fileListPaneHeight = 170;
        bool displayBranchTree = true;
        bool displayFileDetailsPane = false;
        bool showThumbnails = false;
        CZQString columnSettings;
        // "mainline/branch" (or a branch alone) and a repository path.
        CZQString defaultBranch;
        CZQString defaultRepo;
    };
    SourceViewDefaults& GetSourceViewDefaults() { return m_sourceViewDefaults; }
    // The picker's own remembered settings, else a source view's defaults.
    CZQString GetFileBrowserColumnSettings() const override;
    // A new source view, connected first unless already connected; null
    // when the connection fails or there is no window area.
    CMOXSourceView* ViewMOXSource(bool savedPlacement, bool alreadyConnected);
    // The active source view, and it as the source view class (null for
    // none); the selection queries read it.
    CMOXSourceView* GetActiveSourceViewWindow();
    // DefaultBranch split at its last "/" (trailing "/" and "\" set aside
    // and kept on the branch); no "/" gives the branch alone.
    static void SplitDefaultBranch(const CZQString& value, CZQString& mainline, CZQString& branch);

    int GetNumberSelectedRepos();
    int GetNumberSelectedFiles() override;
    // New objects the caller owns, or null.
    CMOXFileList* GetAllSelected();
    CMOXFileListObj* GetCurrentChosenRepo();
    CMOXFileListObj* Get1SelectedFile(bool onlyIfSingle) override;
    CZQString GetCurrentChosenBranch();
    uint32_t GetCurrentChosenBranchID() override;
    int16_t GetCurrentChosenBranchType() override;
    // The view's own item, or null.
    const CMOXFileListObj* GetTopmostRepository();

    // Local files dropped on a source view, kept until the add runs.
    void SetFilesToBeAdded(const QStringList& paths) override { m_filesToBeAdded = paths; }
    const QStringList& GetFilesToBeAdded() const { return m_filesToBeAdded; }
    int GetLastDragAndDropPromptRow() const override { return m_lastDragAndDropPromptRow; }
    void SetLastDragAndDropPromptRow(int row) override { m_lastDragAndDropPromptRow = row; }

public slots:
    // "&New Source Tree": a new source view, connecting first.
    void slotactionViewSourceTree(bool checked = false);
    // The active source view's branch tree and file details pane shown or
    // hidden, the commands' check marks following; its file list as
    // details or thumbnails.
    void slotactionViewBranchTree();
    void slotactionViewDetailsPane();
    void slotactionViewSourceDetails();
    void slotactionViewSourceThumbs();
    // Differences: with the repository tree focused, the comparison of the
    // selected repository's working directory; else of the selected file.
    void slotactionDifferences();
    void slotactionPushToRepository();
    // History: the history dialog of the selected file or repository.
    // (CMOXDocWindowHistory.cpp)
    void slotactionHistory();
    // Annotate: the annotate dialog for the one selected file.
    void slotactionAnnotate();
    // Set Working Directory: the dialog for the selected repository, with
    // this computer's mappings of it and of its parent.
    void slotactionSetWorkingDir();
    // Create Repository: the dialog below the selected repository; the
    // branch, activity log and pending changelists refreshed after it and
    // the new repository selected. (CMOXDocWindowCreateRepo.cpp)
    void slotactionCreateRepo();
    // Labels: the mainline's labels in the labels dialog's manage mode; a
    // failed fetch told. (CMOXDocWindowLabels.cpp)
    void slotactionManageLabels();
    void slotactionUpgradeLegacyLabels();
    // Branch Maintenance: the branch maintenance dialog; after a change the
    // view's repository selected again and a hard refresh.
    // (CMOXDocWindowBranchMaintenance.cpp)
    void slotactionBranchMaintenance();
    // Add to Code Review: the selected repository when the repository tree
    // has the focus, else the source view's selections; the chosen review
    // refreshed afterwards.
    void slotactionAddToCodeReview();
    // Get, Check In and Check Out: the dialog over the active source view's
    // selection (files, or the focused repository tree's repository), the
    // repository, branch or activity log refreshed after it.
    // (CMOXDocWindowFiles.cpp)
    void slotactionGet();
    void slotactionCheckIn();
    void slotactionCheckOut();
    // Add Label, Attach, Break Shares and Merge over the selection; View,
    // Edit and Open Local File of the one selected file.
    // (CMOXDocWindowFiles.cpp)
    void slotactionAddToLabel();
    void slotactionAttachToDefect();
    void slotactionBreakShare();
    void slotactionMerge();
    void slotactionViewFile();
    void slotactionEditFile();
    void slotactionOpenLocalFile();
    // Undo Check Out: the undo check-out dialog over the active source
    // view's selection. (CMOXDocWindowUndoRemove.cpp)
    void slotactionUndoCheckOut();
    // Remove File and Remove Repository: the remove dialog over the selected
    // files, or the selected repository (never the branch's root one).
    void slotactionRemoveFile();
    void slotactionRemoveRepo();
    void ViewMOXRemoveFileRepo(bool files);
    // Rename File and Rename Repository: the rename dialog over the one
    // selected file, or the one selected repository (reselected by its new
    // path); Rename Branch (also Rename Mainline Branch) over the selected
    // branch; Remove Branch and Remove Mainline Branch (the mainline itself
    // must be selected). (CMOXDocWindowRenameRemove.cpp)
    void slotactionRenameFile();
    void slotactionRenameRepo();
    void ViewMOXRenameFileRepo(bool files);
    void slotactionRenameBranch();
    void slotactionRemoveBranch();
    // Create Branch: the create branch dialog below the selected branch at
    // the selected repository; the new branch selected afterwards.
    void slotactionCreateBranch();
    void slotactionRemoveBaseRepo();
    // Branch Info: the branch properties dialog for the view's branch, in
    // mainline mode for the mainline itself. (CMOXDocWindowBranchProperties.cpp)
    void slotactionBranchProperties();
    // Branch Differences: the branch comparison for the view's branch, or
    // for two branches of the graphical branch tree.
    // (CMOXDocWindowBranchDiff.cpp)
    void slotactionBranchDiff();
    // Promote Branch, Rebase Branch, Promote File and Rebase File: the
    // promote or rebase dialog for the selected branch (a mainline refused;
    // for a rebase a restricted parent too), whole or over the selection.
    // (CMOXDocWindowPromote.cpp)
    void slotactionPromoteBranch();
    void slotactionRebaseBranch();
    void slotactionPromoteFile();
    void slotactionRebaseFile();
    // Duplicate Changes: the duplicate changes dialog from the selected
    // branch, over the view's selected files when there are some.
    // (CMOXDocWindowDuplicateChanges.cpp)
    void slotactionDuplicateChanges();
    // Track Changes: on which branches the changes of a changelist, defect
    // or label of the selected branch appear. (CMOXDocWindowTrackChanges.cpp)
    void slotactionTrackChanges();
    // Rollback Promote and Rollback Rebase of the selected branch: the
    // branch dialog, then the results dialog over the files the server
    // lists. (CMOXDocWindowRollback.cpp)
    void slotactionRollbackPromote();
    void slotactionRollbackRebase();
    void slotDoDragAndDropAddFiles() override;
    // Shelve Files: the shelve files dialog over the active source view's
    // selection (the focused repository tree's repository, else the selected
    // files); the repository refreshed after it, and the shelves window
    // opened at the shelf when the dialog asks for it.
    // (CMOXDocWindowShelves.cpp)
    void slotactionShelveFile();
    // Shelves: the shelves window, brought forward or opened.
    void slotactionViewShelves();
    // Users: the users window, brought forward or opened.
    // (CMOXDocWindowUsers.cpp)
    void slotactionUsers();
    void slotactionSecurityGroups();
    void slotactionDefaultUserOptions();
    // Analyze Risk: the risk window, brought forward or opened.
    // (CMOXDocWindowRisk.cpp)
    void slotactionAnalyzeRisk();
    // Shadow Folders: the shadow folders dialog, while logged in.
    // (CMOXDocWindowShadowFolders.cpp)
    void slotactionShadowFolders();
    // Proxy Maintenance: the proxy server maintenance dialog, while logged in.
    // (CMOXDocWindowProxyMaintenance.cpp)
    void slotactionProxyMaintenance();
    // Mail Queue: the server's outgoing mail queue, while logged in.
    // (CMOXDocWindowMailQueue.cpp)
    void slotactionMailQueue();
    // Triggers and My Email Notifications: the triggers dialog on the
    // server's triggers or the user's own notifications, while logged in.
    // (CMOXDocWindowTriggers.cpp)
    void slotactionTriggers();
    void slotactionMyEmailNotif();
    // The issue trackers' User Settings: the user's Pelcor ALM login or
    // external issue tracker login, after a connect and a fresh read of the
    // user's details; a failed connect opens nothing.
    // (CMOXDocWindowTriggers.cpp)
    void slotactionZQUserSettings();
    void slotactionZQDBSettings();
    void slotactionExternalIssueUserSettings();
    // Workflow: the workflow dialog, while logged in; the cached states are
    // read again after it closes. (CMOXDocWindowWorkflow.cpp)
    void slotactionWorkflow();
    // Custom Fields: the custom field definitions dialog, while logged in
    // and the definitions can be read; after a change they are read again
    // and announced. (CMOXDocWindowWorkflow.cpp)
    void slotactionEditCustomFields();
    // Server Log: the server log window, built under the wait cursor, while
    // logged in. (CMOXDocWindowWorkflow.cpp)
    void slotactionViewServerLog();
    // Destroy Mainline Branch: the destroy removed mainline dialog, while
    // connected. (CMOXDocWindowDestroyMainline.cpp)
    void slotactionDestroyMainline();
    // Create Mainline Branch: the create mainline dialog, while connected;
    // the new mainline is created, the branch lists read again and the
    // active source view selects it. (CMOXDocWindowDestroyMainline.cpp)
    void slotactionCreateBaseRepo();
    // True when the last attempt created the mainline; false when the
    // dialog was cancelled or the connection could not be had.
    bool ViewMOXCreateBaseRepository();
    // Analyze/Repair Database: the database analyzer, while logged in, with
    // the automatic refresh held; a hard refresh after a repair was started.
    // (CMOXDocWindowDatabaseTools.cpp)
    void slotactionRDBMSMaintenance();
    // Export Repository to Mainline: the export dialog, the source preset
    // from the active source view; after an export the views are read again
    // and the new mainline, or the destination repository, is selected.
    // (CMOXDocWindowDatabaseTools.cpp)
    void slotactionExportRepoToMainline();
    // The export dialog and its selection afterwards; true when accepted.
    bool ViewMOXExportRepositoryToMainline();
    // Upgrade Mainline Branch: a mainline kept outside a server database is
    // upgraded into one through the mainline destination dialog after the
    // upgrade questions (a hard refresh after); one in a server database in
    // the older format through the upgrade RDBMS dialog (a soft refresh).
    // Convert Mainline Branch: an inactive mainline into a chosen database
    // through the mainline destination dialog (that mainline refreshed).
    // (CMOXDocWindowUpgradeMainline.cpp)
    void slotactionUpgradeBranch();
    void slotactionConvertMainline();
    // Add Existing Mainline Branch: the add existing dialog, while logged
    // in; the mainline it names is added, the conflicts the server reports
    // offered to the resolution dialog, and such a mainline activated; the
    // active source view then selects it. (CMOXDocWindowMainlineConflicts.cpp)
    void slotactionAddExistingBaseRepo();
    // Resolve Custom Fields/Workflow: the resolution dialog on the active
    // source view's mainline, while logged in; accepted, its decisions are
    // sent, the definitions and templates read again, the mainline activated
    // and the views refreshed. (CMOXDocWindowMainlineConflicts.cpp)
    void slotactionResolveCustomFieldsWorkflow();
    // Add Files, Move Files, Move Repository, Change State, Bulk Custom
    // Field Changes; Copy, Select All and Select None (the activity log
    // when it has the focus, else the active window); Existing Source Tree
    // (the first source view brought forward, or a new one).
    // (CMOXDocWindowFileManagement.cpp)
    void slotactionAddFile();
    void slotactionMoveFile();
    void slotactionMoveRepo();
    void slotactionCreateShare();
    void slotactionChangeState();
    void slotactionBulkFieldChange();
    void slotactionCopy();
    void slotactionSelectAll();
    void slotactionSelectNone();
    void slotactionViewExistingSourceTree();
    // Reveal in the file manager: the selected repository's working
    // directory, or the selected files in theirs. (CMOXDocWindowReveal.cpp)
    void slotactionRepoOpenWorkingDir();
    void slotactionFileOpenWorkingDir();

public:
    // The add dialog for the selected repository, its list filled from the
    // files dropped on the window (which it empties).
    void ViewMOXAddFiles();
    // The move dialog for the items given (repository: the first, which
    // must be a repository; else the files among them; they stay the
    // caller's) or, without, the source view's selection; destination, when
    // given, preselected.
    void ViewMOXMoveFileOrRepo(bool repository, const CMOXFileList* files, const CMOXFileListObj* destination);
    // The share dialog for the items dropped on a repository; until the
    // create share dialog exists the drop is refused with a message.
    void ViewMOXCreateShare(const CMOXFileList* files, const CMOXFileListObj* destination);
    // The change-state dialog for the files given (the caller's) or the
    // selection, the state preset unless 0xFFFFFFFF.
    void ViewMOXChangeState(const CMOXFileList* files, uint32_t stateId) override;
    // The selected repository's working directory (repository), else the
    // selected files in their working directory (the folder itself without
    // files), shown in the file manager; the refusals say why.
    void ViewMOXOpenWorkingDirectory(bool repository);
    // Views (view) or edits the one selected file; the launch's result. The
    // source view's double-click calls it too.
    bool ViewMOXEditFile(bool view) override;
    // The one selected file's local copy (got first when missing) opened
    // with the application the desktop associates with it.
    void OpenLocalFile();
    // The shelves window's maker (registered at start): the active source
    // view's mainline, else the last shelves window's, with that window's
    // owner filter and columns; its refresh requests refresh the views.
    static CVRMDIWindow* MakeShelvesWindow(QWidget* parent, CMOXDocWindow* mainWindow);
    // The risk window's maker (registered at start): the three saved
    // settings strings applied, then the active source view's branch and
    // repository; the strings are kept again when it closes.
    // (CMOXDocWindowRisk.cpp)
    static CVRMDIWindow* MakeAnalyzeRiskWindow(QWidget* parent, CMOXDocWindow* mainWindow);
    void KeepAnalyzeRiskSettings(const class CMOXAnalyzeRiskWindow& window);
    // Save or Print File List of the active risk window; false when another
    // window is active.
    bool SaveOrPrintAnalyzeRiskList(bool save);

public slots:
    // A source view link: the active or any source view (a new one when
    // asked or none is open) navigates to it.
    void slotOpenHyperlinkTarget(const QString& link, bool newSourceView, bool reopenGoToLocation, bool branchOnly);

private:
    CMOXBranch* ActiveSourceViewBranch();
    bool ActiveTreeHasFocus();
    // The comparison dialog for the view's selected branch and repository,
    // and the refreshes after it.
    void OpenWorkingDirDifferences(CMOXSourceView& view);
    // The comparison of the first selected file (nothing unless the
    // selection is a repository, then a file).
    void OpenFileDifferences(CMOXSourceView& view);
    // The frame of a file command: nothing unless logged in; the automatic
    // refresh held off while body runs over the active source view (not
    // called without one); then the command's end (CMOXCommandEnd).
    void RunFileCommand(const std::function<void(CMOXSourceView&)>& body);
    // Check Out and Undo Check Out over the view's selection (recursive and
    // severalRepositories as GetActiveSelections takes them): nothing
    // selected is said; else run hands the list to its dialog (which takes
    // the list and its entries over) and runs it, and once it was accepted
    // the selected repository, the activity log and the changelists pane are
    // refreshed.
    void RunCheckoutStateDialog(CMOXSourceView& view, bool recursive, bool* severalRepositories,
                                const std::function<bool(CMOXFileList* files)>& run);
    // The dialog of slotactionSetWorkingDir; true when it was accepted.
    bool OpenSetWorkingDirectory(CMOXSourceView& view, CZQString& mainline);
    // The shelves window brought forward or opened, then at the mainline with
    // the shelf selected; false when none opens.
    bool OpenShelvesWindowAt(const CZQString& mainline, const CZQString& shelf);
    // A shelf link: the shelves window at that mainline and shelf.
    void OpenShelfLink(const CZQString& mainline, uint32_t shelfId);
    // Set while a shelves window opens at its saved placement: its mainline
    // is then the saved one, not the active source view's.
    bool m_shelvesAtSavedPlacement = false;
    // The shelves mainline: the mainline of the last shelf link, which a
    // new shelves window starts on (unless an active source view gives its
    // own); empty until a shelf link comes.
    CZQString m_shelvesMainline;

    SourceViewDefaults m_sourceViewDefaults;
    QStringList m_filesToBeAdded;
    int m_lastDragAndDropPromptRow = 0;

    // ---- repository, branch attribute and tool commands ----
    // (CMOXDocWindowBranchCommands.cpp, CMOXDocWindowTools.cpp)
public:
    // Freeze or unfreeze the active source view's current branch in the
    // mainline of its topmost repository (freezing asks first); true only
    // when the server made the change.
    bool ViewMOXFreezeBranch();
    bool ViewMOXUnfreezeBranch();

public slots:
    // Cloaks the selected repository, or takes its own cloaking off.
    void slotactionCloak();
    // "Free&ze Branch" freezes, its other face unfreezes.
    void slotactionFreezeBranch();
    // The checkable attributes: the command has toggled when the slot runs;
    // a declined question or a refused change puts its mark back.
    void slotactionBranchAttribFrozen();
    void slotactionBranchAttribActive();
    void slotactionBranchAttribCOD();
    void slotactionBranchAttribHidden();
    // The indexing pair, of which exactly one is checked.
    void slotactionBranchIndexOff();
    void slotactionBranchIndexOn();
    // The working directories dialog over every mapping of the user.
    void slotactionEditWorkingDirectories();
    void slotactionChangePassword();
    // The cloaked repositories dialog (CMOXDocWindowCloakedRepos.cpp); what
    // it uncloaked is saved when it closes.
    void slotactionCloakedRepositories();
    // User Options and Preferences (CMOXDocWindowUserOptions.cpp): the user
    // options dialog, also before logging in; on OK the options and the
    // saved login are stored, the automatic refresh restarted or stopped and
    // the views refreshed.
    void slotactionUserOptions();
    // Server Options (CMOXDocWindowServerOptions.cpp): ViewMOXServerOptions.
    void slotactionServerOptions();

private:
    bool FreezeOrUnfreezeBranch(bool freeze);
    // The minimum comment length of promotes and rebases in the options
    // bearing the branch's name, else the server's default mainline options
    // (0 without options).
    uint32_t RollbackMinimumComment(const CZQString& branch);
    // The two branches' repositories read again in the view's mainline (a
    // connect each; none when the view is gone), then the activity log.
    void RefreshAfterRollback(const CMOXSourceView* view, const CZQString& first, const CZQString& second);
    void SetBranchIndexing(bool on);
    // Sends one attribute change and reports a refusal; the status.
    uint8_t SendBranchAttribute(const CZQString& mainline, const CZQString& branch, uint32_t mask, uint32_t value,
                                const char* errorPrefix, CMOXProgressTarget* progress, QPixmap* icon);

    // ---- window modes, administration and help commands ----
    // (CMOXDocWindowModes.cpp, CMOXDocWindowAdmin.cpp, CMOXDocWindowHelp.cpp,
    // CMOXDocWindowUpgrade.cpp)
public:
    // The maker's web pages of the Help menu (the support mail is the
    // host's kSupportMailAddress).
    static const char* const kHomePageAddress;
    static const char* const kDownloadPageAddress;
    static const char* const kIntegrationsPageAddress;
    static const char* const kKnowledgeBaseAddress;
    // Downloads the upgrade installer, unpacks it into a private folder,
    // checks its signature, makes its listed programs executable and starts
    // it: 0 started; 255 failed after a message (the unpacked folder
    // removed); else the download's result, nothing shown.
    CMOXResult GetClientUpdate();
    bool WasClientUpgradeStarted() const { return m_clientUpgradeStarted; }
    // The document windows shown as top-level windows, in the order added.
    const QList<QWidget*>& GetTopLevelWindows() const { return m_topLevelWindows; }
    // Asks the server for its support file and stores it at path; a failure
    // is told over parent (false).
    bool GetSupportInfoFile(QWidget* parent, CZQString& path);
    // Generated reports in a preview window that owns the file and removes
    // it when closed; an HTML code review report goes to the browser when
    // the user wishes so.
    void DisplayLabeledFilesReport(CZQFile* report) override;
    void DisplayCodeReviewReport(CZQFile* report);
    // Registers the code review report display of the code review panes.
    static void RegisterAsCodeReviewReportDisplay();
    // The document's clean-up, then the kept copy of the last report run.
    void ClearMemberVariablesOnLogout() override;
    // A read-only view asked while no modal window is active goes to a view
    // file window, the one already showing the file when there is one
    // (restored and activated, its text replaced); anything else to the
    // document's modal viewer and editor. (CMOXDocWindowViewFile.cpp)
    void DisplayInternalTextView(QWidget* parent, const QString& text, bool view, const CZQString& branch,
                                 const CMOXFileListObj* file, const CZQString& path, bool convertedFromLocal,
                                 CZQFile::fileBOM bom, bool* checkedOut, const CZQString& title) override;
    // Where a window placed at offset (from the area's top-left corner) with
    // the frame and plain sizes goes in an area of that size: a negative
    // coordinate becomes 0, one that runs past the area's far edge is taken
    // back so that the window ends there.
    static QPoint MOXPlaceInArea(const QPoint& offset, const QSize& frame, const QSize& size, const QSize& area);

public slots:
    void slotactionViewSemiSDI();
    void slotactionViewMDI();
    // Every document window re-parented into the other mode.
    void slotSwitchToTopLevelMode();
    void slotSwitchToDockedMode();
    void slotactionViewFullScreen();
    void slotactionToolbarHideShowMac();
    void slotactionToolbarCustomizeMac();
    // Changelists, Save and Print File List and Void Check Out over the
    // active source view; Database Lock.
    void slotactionChangelists();
    void slotactionSaveFileList();
    void slotactionPrintFileList();
    void slotactionVoidCheckOut();
    void slotactionLockDatabase();
    void slotactionGenerateSupportFile();
    void slotactionTavrinMOXHelp();
    void slotactionEmailTechSupport();
    void slotactionWWWCorvaneSoftware();
    void slotactionWWWUpdates();
    void slotactionWWWResourceCenter();
    void slotactionWWWKnowledgebase();
    void slotactionHelpAbout();
    // An external viewer or editor started for the document has ended.
    void slotExternalProcessComplete();
    void slotactionDisplayNewsAndInfo();
    // What's New on the page installed beside the client.
    void slotactionDisplayWhatsNew();

private:
    // The closing steps of a command: the key state reset, the window
    // activated (also on every way out, through CMOXCommandEnd).
    friend class CMOXCommandEnd;
    void EndCommand();
    // After a login was cancelled: the Information window shown again where
    // the mode keeps it, when one of its pages is shown.
    void PutInformationWindowBack();
    // The accepted resolution dialog's decisions sent for the mainline; on
    // success the custom field definitions and the workflow templates are
    // read again. (CMOXDocWindowMainlineConflicts.cpp)
    uint8_t SendResolvedConflicts(const CZQString& mainline, CMOXResolveCustomFieldsWorkflowDlg& dialog);
    // The mainline made active under a progress dialog over progressParent
    // (null: this window); a failure is told.
    void ActivateAttachedMainline(const CZQString& mainline, QWidget* progressParent);
    // After a dialog changed files: the view's branch, the activity log and
    // the shown pending changelists.
    void RefreshAfterFileChanges(CMOXSourceView& view);
    void SaveOrPrintFileList(bool save);
    void OpenMakerAddress(const char* address, bool mail);
    void ShowReportWindow(const char* title, CZQFile* report, bool html, bool wordWrap);
    // Leaves full screen of the window and waits until it has.
    void LeaveFullScreenAndWait(QWidget* window);
    // Top-level: a window of its own that covers the window of the menus
    // moves down below it.
    void KeepBelowTheMenus(QWidget& window) const;
    // The PEM file of the public key that checks the upgrade installer's
    // signature: the client setting "ClientInstallerSigningKey", else the
    // maker's key beside the program.
    static CZQString InstallerSigningKeyPath();
    bool m_clientUpgradeStarted = false;

    // ---- properties (CMOXDocWindowProperties.cpp) ----
public slots:
    // "Info": the properties of the active source view's selected file or
    // repository.
    void slotactionProperties();

    // ---- reports (CMOXDocWindowReports.cpp) ----
public:
    // Runs one report without showing the reports dialog: a quick report
    // name ("QuickReport_History", ...), a record id or a report name; its
    // output is shown as after a run from the dialog.
    void RunReport(const CZQString& report) override;
    // The output types of the server's report plug-in as (code, name), the
    // choose-at-run-time entry first when asked and there are several;
    // false when the server does not know the plug-in.
    bool GetOutputTypesForGUID(const CZQString& guid, CZQDropdownData& types, bool chooseAtRuntime) override;
    // The client's own plug-in folder: "plugins" beside the program.
    CZQString GetDefaultPluginPath() const override;

public slots:
    void slotactionReports();
    void slotactionQuickReportAuditLog();
    void slotactionQuickReportCodeReviewCoverage();
    void slotactionQuickReportHistory();
    void slotactionQuickReportList();
    void slotactionQuickReportTrend();
    void slotactionQuickReportWorkflowProgress();

private:
    // The report file of a run: to the browser for HTML when the user
    // wishes so, else a "Preview Report" window.
    void DisplayReportOutput(CZQFile* report, int32_t type, int32_t format);
    // A report file (taken over): an HTML one to the browser when the user
    // wishes so, under a name ending ".html" (the file is renamed unless that
    // name is taken; a browser that cannot be opened has the file removed);
    // else, and when the name is taken, a preview window of that title
    // (a plain text wrapped with wordWrap).
    void ShowReportFile(CZQFile* report, bool html, const char* title, bool wordWrap = false);
    // The reports dialog at the active view's branch and repository, running
    // report at once unless it is empty; its output shown as above.
    void RunReportsDialog(const CZQString& report);

    // ---- client report plug-ins (CMOXDocWindowReportPlugins.cpp) ----
public:
    // The libraries directly in the report plug-in folder, read once when
    // the window is made: one record per GUID (the first found wins, letter
    // case ignored; the others named in one warning); a library that does
    // not load is skipped.
    void ScanReportPlugins();
    // A record for one library (its GUID, path and capabilities), or null
    // when it does not load.
    static CVRReportClientPluginInfo* ScanReportPlugin(const CZQString& libraryPath);
    const CVRReportClientPluginInfo* GetClientPluginInfoByGUID(const CZQString& guid) const override;
    const CVRReportPluginInfoList& GetReportPlugins() const;
    // "clientreports" beside the program, ending in "/"; tests name their
    // own folder (an empty name goes back to the program's).
    static CZQString GetReportPluginFolder();
    static void SetReportPluginFolder(const CZQString& folder);
    // The plug-in's editor for a report (none: a new report): prepared from
    // the report's stored text, sent to the server, run with its answer.
    // Silent when the plug-in has no editor or anything fails.
    void OpenExternalReportEditor(const CZQString& guid, const CMOXExternalReport* report) override;
    // A report that needs its parameters asked on the client: the plug-in
    // prepares the request, the server answers, the plug-in takes it.
    void RunExternalReportWithParams(const CZQString& guid, const CZQString& parameters) override;

private:
    std::unique_ptr<CVRReportPluginInfoList> m_reportPlugins;

    // ---- bookmarks (CMOXDocWindowBookmarks.cpp) ----
public:
    // The list made at start and the Bookmarks menu's entries built from it.
    void InitializeBookmarks();
    // After a login: the old local bookmarks of this server go up in one
    // request (and leave the local file only once the server took them),
    // then the server's bookmarks fill the list and the menu.
    void ReInitializeBookmarksAfterServerConnection();
    // The list and the menu emptied (logout).
    void EmptyBookmarks();
    // Stores a new bookmark on the server and appends it to the list and
    // the menu; false (reported) when the server refused it.
    bool AddBookmarkToServer(const CZQString& name, const CZQString& description, const CZQString& address,
                             int type);
    CMOXBookmarkInformationList* GetBookmarks() const { return m_bookmarks.get(); }

public slots:
    void slotactionAddBookmark();
    void slotactionManageBookmarks();
    // A bookmark's menu entry: opens its link.
    void slotactionHandleBookmarks();

private:
    void RebuildBookmarksMenu();
    std::unique_ptr<CMOXBookmarkInformationList> m_bookmarks;

    // ---- GUI plug-ins (CMOXDocWindowPlugins.cpp) ----
public:
    // Once, from Init after the menu bar exists: every "*.xml" (any letter
    // case) of the default plug-in folder, then of each of the user's
    // plug-in folders; a file reached twice is not loaded twice.
    void InitializeAllPlugins();
    void InitializePluginsForDirectoryPath(const CZQString& folder);
    // Tests name their own default plug-in folder (empty: "plugins" beside
    // the program again).
    static void SetDefaultPluginPathForTests(const CZQString& folder);
    // Across every loaded plug-in: the duplicate check of a new command (an
    // action in no context menu passes), the context lookups by text (the
    // first plug-in in load order that offers it) and the rules applied to
    // one snapshot of the current selection.
    bool ValidateContextMenuPluginActions(CMOXPluginAction* action) override;
    CMOXPluginAction* FindBranchContextMenuPluginAction(const CZQString& text) const override;
    CMOXPluginAction* FindRepositoryContextMenuPluginAction(const CZQString& text) const override;
    CMOXPluginAction* FindFileContextMenuPluginAction(const CZQString& text) const override;
    void UpdateEnablingAndVisibilityForPlugins() override;
    void UpdateContextMenuEnablingForQMainWindow(QMainWindow*) override {}
    // Every source view rebuilds its right-click menus.
    void RebuildCustomContextMenus();
    const QList<CMOXGuiPlugin*>& GetGuiPlugins() const override { return m_guiPlugins; }

public slots:
    // A file written later (a report's menu plug-in): loaded unless a plug-in
    // of the same path, letter case ignored, is loaded already.
    void LoadNewPlugin(const CZQString& path) override;

private:
    QList<CMOXGuiPlugin*> m_guiPlugins;

    // ---- toolbars (gui/commands/CMOXQToolbarManager.h) ----
public:
    // Made in Init after the command table; it builds the window's toolbar
    // and one for each new document window.
    CMOXQToolbarManager* GetToolbarManager() const override { return m_toolbarManager; }

private:
    CMOXQToolbarManager* m_toolbarManager = nullptr;
};
