// MOXMainWindowHost: what the document windows and dialogs ask of the
// desktop client's main window, which is also the client's one document.
// The main window (gui/mainframe/CMOXDocWindow) implements it; the windows
// reach it as they reach their document (the pointer they are made with, or
// their document cast to it) and never see the main window's own class.
//
// The main window's notices (login text, status bar message, ...) are
// connected through the On... functions: each calls the receiver's function
// whenever the main window sends the notice, until the receiver is gone.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "foundation/text/CZQString.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/MOXCmdStatus.h"

class CMOXActionManager;
class CMOXActions;
class CMOXExternalReport;
class CMOXFileList;
class CMOXFileListObj;
class CMOXGuiPlugin;
class CMOXPluginAction;
class CMOXQToolbarManager;
class CMOXReport;
class CVRMDIWindow;
class CVRReportClientPluginInfo;
class CZQDropdownData;
class CZQFile;
class QObject;

class MOXMainWindowHost : public CMOXClientDoc {
public:
    MOXMainWindowHost() = default;
    ~MOXMainWindowHost() override = default;

    // The maker's support mail ("mailto:").
    static constexpr const char* kSupportMailAddress = "mailto:support@vorlane.com";

    // The main window itself: its status bar and menu bar, the parent of
    // what it shows, the context of connections to it.
    virtual QMainWindow* HostWindow() = 0;
    // A document window made by the main window was deleted from its
    // sub-window (told once the event loop turns).
    virtual void slotQMainWindowDeleted() {}

    // ---- state shared with the other windows ----
    virtual void SetRefreshIsAllowed(bool allowed) = 0;
    virtual bool IsDockedUIMode() const = 0;
    // While set, a source view keeps its recursive file list when its
    // selection changes (the rename commands reselect the renamed item).
    virtual bool IsKeepingRecursiveView() const { return false; }
    virtual bool IsShowingStatusbar() const = 0;
    // The status bar's message: the main window's in the docked mode, each
    // source view's in the top-level mode.
    virtual void showToolTip(const QString& text) = 0;
    // The main window's command table, and the manager that builds and
    // enables it.
    virtual CMOXActions& GetActions() const = 0;
    virtual CMOXActionManager& GetActionManager() = 0;
    // The tool bars of the main window and of each document window.
    virtual CMOXQToolbarManager* GetToolbarManager() const = 0;
    // The status bars' login text for the user (empty: logged out).
    virtual void SetStatusLoginText(const CZQString& userName) = 0;
    virtual void AdjustMinimumSizesForMaximizedWindow(bool resizeIfSmaller) = 0;
    // The connected server's defaults of the other window kinds: the column,
    // analysis and filter texts their windows save (stored as they are), the
    // shelves filter option and the code review list's filter id.
    struct WindowDefaults {
        CZQString userColumns, groupColumns, shelfColumns, codeReviewListColumns;
        CZQString analyzeRiskFileListColumns, analyzeRiskAnalysis, analyzeRiskFilter, branchDiffSettings;
        uint32_t shelfFilterOption = 0;
        uint32_t codeReviewFilterID = 0;
    };
    virtual WindowDefaults& GetWindowDefaults() = 0;

    // ---- the activity log: the document's adders, the line shown at once ----
    virtual void AddActivityLogLine(const CZQString& line) = 0;
    virtual void AddActivityLogLine(const char* line) = 0;
    virtual void AddActivityLogBlankLine() = 0;
    // While pending changelists are shown: the pane refreshed for the active
    // source view's mainline (when it has one) or, with force, always.
    virtual void UpdateChangelistsPaneWithNewMainline(bool force) = 0;
    // The check mark on Thumbnails or on Details, as a file list now shows.
    virtual void SetThumbnailActions(bool thumbnails) = 0;
    // The refresh command: a fresh connection, then every window read again.
    virtual void slotactionHardRefresh() = 0;
    // Logout and disconnect.
    virtual void slotactionDisconnect() = 0;
    virtual void slotSetStatusSelectionText(const QString& text) = 0;
    virtual void slotSetStatusWorkDirText(const QString& text) = 0;

    // ---- links ----
    // Parses the link and opens its target: unless ignoreServerAndUser is
    // set, logs in to the link's server or as its user first (asking before
    // it leaves another login); nothing while the window is not ready.
    virtual void GotoHyperlinkAddress(const CZQString& link, bool ignoreServerAndUser, bool newSourceView,
                                      bool reopenGoToLocation, bool branchOnly) = 0;
    // The Go To Location dialog until it yields a link, a web address or
    // nothing; the location prefills each pass.
    virtual void ViewMOXGoToLocation(const CZQString& location) = 0;

    // ---- document windows ----
    // Finders: the first open window of the kind in stacking order, or null;
    // the active document window, else null; the active source view.
    virtual CVRMDIWindow* GetSecurityGroupView() = 0;
    virtual CVRMDIWindow* GetUserView() = 0;
    virtual CVRMDIWindow* GetActiveView() = 0;
    virtual CVRMDIWindow* GetActiveSourceView() = 0;
    // The active document window, else the last active one (null for none).
    virtual QMainWindow* GetActiveQMainWindow() = 0;
    // The keyboard rests with the menus: the menu bar holds the keys (Alt or
    // F10, a menu closed with Escape), or in the top-level mode the window of
    // the menus is active (a click on its status bar, its address field or a
    // menu title). The focus has not left the window the menus act on, the
    // last active one: its commands and panes stay.
    virtual bool KeyboardRestsWithTheMenus() = 0;
    // The code review list window of the file (of its branch and mainline),
    // or without a file a mainline window; null when none shows. A new
    // window takes the saved placement when asked.
    virtual CVRMDIWindow* ViewMOXCodeReviews(bool refresh, bool savedPlacement, const CZQString& mainline,
                                             const CZQString& branch, const CMOXFileListObj* file) = 0;
    // The review file window of a branch file, for reviewing it or for its
    // unaddressed comments; null when it cannot load the file.
    virtual CVRMDIWindow* OpenReviewFileWindow(uint32_t branchID, const CMOXFileListObj& file, bool unaddressed) = 0;
    using CMOXClientDoc::OpenReviewFileWindow;

    // ---- the active source view's selection and its commands ----
    virtual int GetNumberSelectedFiles() = 0;
    // A new object the caller owns, or null.
    virtual CMOXFileListObj* Get1SelectedFile(bool onlyIfSingle) = 0;
    virtual uint32_t GetCurrentChosenBranchID() = 0;
    virtual int16_t GetCurrentChosenBranchType() = 0;
    // Local files dropped on a source view, kept until the add runs
    // (slotDoDragAndDropAddFiles).
    virtual void SetFilesToBeAdded(const QStringList& paths) = 0;
    virtual void slotDoDragAndDropAddFiles() = 0;
    virtual int GetLastDragAndDropPromptRow() const = 0;
    virtual void SetLastDragAndDropPromptRow(int row) = 0;
    // The change-state dialog for the files given (the caller's) or the
    // selection, the state preset unless 0xFFFFFFFF.
    virtual void ViewMOXChangeState(const CMOXFileList* files, uint32_t stateId) = 0;
    // Views (view) or edits the one selected file; the launch's result.
    virtual bool ViewMOXEditFile(bool view) = 0;

    // ---- reports and plug-ins ----
    // Runs one report without showing the reports dialog (a quick report
    // name, a record id or a report name).
    virtual void RunReport(const CZQString& report) = 0;
    virtual void DisplayLabeledFilesReport(CZQFile* report) = 0;
    // The last report run: a copy kept (none for null); each Get a new copy
    // the caller owns, or null.
    virtual void SaveCopyOfLastReportRun(const CMOXReport* report) = 0;
    virtual CMOXReport* GetCopyOfLastReportRun() const = 0;
    // The output types of the server's report plug-in as (code, name);
    // false when the server does not know the plug-in.
    virtual bool GetOutputTypesForGUID(const CZQString& guid, CZQDropdownData& types, bool chooseAtRuntime) = 0;
    virtual const CVRReportClientPluginInfo* GetClientPluginInfoByGUID(const CZQString& guid) const = 0;
    // The client report plug-in's editor for a report (none: a new report),
    // and a report run whose parameters the plug-in asks for.
    virtual void OpenExternalReportEditor(const CZQString& guid, const CMOXExternalReport* report) = 0;
    virtual void RunExternalReportWithParams(const CZQString& guid, const CZQString& parameters) = 0;
    // The client's own plug-in folder.
    virtual CZQString GetDefaultPluginPath() const = 0;
    virtual const QList<CMOXGuiPlugin*>& GetGuiPlugins() const = 0;
    // A plug-in file written later, loaded unless loaded already.
    virtual void LoadNewPlugin(const CZQString& path) = 0;
    // The duplicate check of a new plug-in command across every loaded
    // plug-in.
    virtual bool ValidateContextMenuPluginActions(CMOXPluginAction* action) = 0;
    // The plug-in commands' rules applied to the current selection.
    virtual void UpdateEnablingAndVisibilityForPlugins() = 0;
    // Called when a source view gains the focus; its context menus are
    // enabled as they open, so nothing is left to do here.
    virtual void UpdateContextMenuEnablingForQMainWindow(QMainWindow* window) = 0;
    // The context menus' plug-in command of the text: the first plug-in in
    // load order that offers it, or null.
    virtual CMOXPluginAction* FindBranchContextMenuPluginAction(const CZQString& text) const = 0;
    virtual CMOXPluginAction* FindRepositoryContextMenuPluginAction(const CZQString& text) const = 0;
    virtual CMOXPluginAction* FindFileContextMenuPluginAction(const CZQString& text) const = 0;

    // ---- notices ----
    virtual QMetaObject::Connection OnStatusBarLoginText(QObject* receiver,
                                                         std::function<void(const QString&)> slot) = 0;
    virtual QMetaObject::Connection OnStatusBarMessage(QObject* receiver,
                                                       std::function<void(const QString&)> slot) = 0;
    virtual QMetaObject::Connection OnSourceViewStatusBarsShown(QObject* receiver, std::function<void(bool)> slot) = 0;
    virtual QMetaObject::Connection OnUpdatesEnabled(QObject* receiver, std::function<void(bool)> slot) = 0;
    virtual QMetaObject::Connection OnRestoreHistoryColumns(QObject* receiver, std::function<void()> slot) = 0;
    virtual QMetaObject::Connection OnIssueTrackingInfoChanged(QObject* receiver, std::function<void()> slot) = 0;
    // The server found out of reach by a command (status 9 or 10), and its
    // first answer after that.
    virtual QMetaObject::Connection OnServerDisconnect(QObject* receiver, std::function<void(CmdStatus)> slot) = 0;
    virtual QMetaObject::Connection OnServerReconnect(QObject* receiver, std::function<void()> slot) = 0;
};

// The server ended the session while a dialog of doc ran (status 17): the
// main window logs off once the caller is done (the log-off closes windows
// the caller may still be in). False when doc has no main window, which
// then leaves the telling to the caller.
inline bool MOXLogOffWhenDone(CMOXClientDoc* doc) {
    auto* host = dynamic_cast<MOXMainWindowHost*>(doc);
    if (!host || !host->HostWindow()) return false;
    QMetaObject::invokeMethod(
        host->HostWindow(), [host] { host->slotactionDisconnect(); }, Qt::QueuedConnection);
    return true;
}
