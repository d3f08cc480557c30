// CMOXActionManager: the main window's command table and the controller that
// keeps its commands' enabled state, check marks and a few texts in step with
// the user's rights and with what the focused view selects. It learns of
// focus and selection from the views and panes registered with it and from
// the main window's activation calls; every source view's report recomputes
// one set of selection facts, so the view that reported last decides.
//
// Rules: each update first disables its whole command set, then enables
// command by command; when the shared models lost the server (status neither
// 0 nor 202) an update stops right after disabling. A lost-focus handler
// does nothing while a popup or modal widget is active, so a context menu or
// dialog keeps the commands of the view it came from; so does a command that
// runs its dialogs (DialogRun), from its start to its end, and so do the
// menus while the keyboard rests with them (the menu bar after Escape; the
// top-level mode's window of the menus, where the view's reset waits until
// another window than the view is made active, or the view goes). Meanwhile the file
// commands follow the file list that keeps its window's focus as the list
// changes (refreshed under a modal editor, it shows the checkout made).
// Registering an object twice connects it once; a source view's three
// selection signals are direct connections, so the commands are current when
// the view's signal returns. The commands are children of the manager and go
// with it.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <initializer_list>

#include "gui/commands/CMOXActionEnableVariables.h"
#include "gui/framework/commands/CMOXActions.h"

class CMOXActivityLog;
class CMOXChangelistsPane;
class CMOXCodeReviewListWindow;
class CMOXCodeReviewWindow;
class CMOXShelvesWindow;
class MOXMainWindowHost;
class CMOXSourceView;
class CZQString;
class QMainWindow;

class CMOXActionManager : public QObject {
    Q_OBJECT

public:
    explicit CMOXActionManager(MOXMainWindowHost* mainWindow);
    ~CMOXActionManager() override;

    CMOXActions* GetActions() const { return m_pActions; }
    CMOXActionEnableVariables& GetEnableVariables() { return m_enableVariables; }

    // ---- registration (null and repeats ignored) ----
    void RegisterSourceView(CMOXSourceView* view);
    void UnregisterSourceView(CMOXSourceView* view);
    void RegisterActivityLog(CMOXActivityLog* log);
    void UnregisterActivityLog(CMOXActivityLog* log);
    void RegisterPendingChangelists(CMOXChangelistsPane* pane);
    void UnregisterPendingChangelists(CMOXChangelistsPane* pane);
    void RegisterCodeReviewListWindow(CMOXCodeReviewListWindow* window);
    void UnregisterCodeReviewListWindow(CMOXCodeReviewListWindow* window);
    void RegisterCodeReviewWindow(CMOXCodeReviewWindow* window);
    void UnregisterCodeReviewWindow(CMOXCodeReviewWindow* window);
    void RegisterShelvesWindow(CMOXShelvesWindow* window);
    void UnregisterShelvesWindow(CMOXShelvesWindow* window);
    const QList<CMOXSourceView*>& GetSourceViews() const { return m_sourceViews; }

    // ---- calls from the main window ----
    // A source view became the active document window (null: none).
    void SourceViewGainedFocus(CMOXSourceView* view);
    void AnalyzeRiskWindowActivated();
    // A code review list, code review or shelves window became the active
    // document window: its location into the address fields.
    void CodeReviewListWindowActivated();
    void CodeReviewWindowActivated();
    void ShelvesWindowActivated();
    // The commands that depend only on the user's rights and login.
    void InitializeForSecurity();
    // The link of the window's selection into its toolbar's and the main
    // window's address field; no window clears the main window's.
    void PopulateAddressBarText(QMainWindow* window);
    // The location link of a source view's selection.
    void HandleSourceViewLink(CMOXSourceView* view, CZQString& link);
    // The links of a code review list window's, a code review window's
    // (in detail mode) and a shelves window's selection (empty when none
    // can be built).
    void HandleCodeReviewListWindowLink(CMOXCodeReviewListWindow* window, CZQString& link);
    void HandleCodeReviewWindowLink(CMOXCodeReviewWindow* window, CZQString& link);
    void HandleShelvesWindowLink(CMOXShelvesWindow* window, CZQString& link);
    void DisableWindowMenuShortcuts();
    void EnableWindowMenuShortcuts();
    void SetIsDockedMode(bool docked);
    void UpdateMacToolbarCommandEnabling();
    // The top-level mode's window of the menus lost the activation: the
    // reset held while it had the keyboard runs unless a source view, or a
    // dialog or menu in front, took the activation.
    void MenuWindowDeactivated();

    // ---- the per-view rules ----
    void UpdateBranchEnablingForView(CMOXSourceView* view);
    void UpdateBranchFocusEnablingForView(CMOXSourceView* view);
    void UpdateRepositoryEnablingForView(CMOXSourceView* view);
    void UpdateRepositoryFocusEnablingForView(CMOXSourceView* view);
    void UpdateFileEnablingForView(CMOXSourceView* view);
    void UpdateFileFocusEnablingForView(CMOXSourceView* view);

    // A command runs its dialogs (Edit File: the check-out, then the
    // built-in editor): focus losses keep the commands as a dialog in front
    // does, also between its dialogs, where the platform may tell of the main
    // window's deactivation by one of them only once it is gone.
    class DialogRun {
    public:
        explicit DialogRun(CMOXActionManager& manager) : m_manager(manager) { ++m_manager.m_dialogRuns; }
        ~DialogRun() { --m_manager.m_dialogRuns; }
        DialogRun(const DialogRun&) = delete;
        DialogRun& operator=(const DialogRun&) = delete;

    private:
        CMOXActionManager& m_manager;
    };

public slots:
    void slotSourceViewLostFocus();
    void slotSourceViewGainedFocus();
    void slotBranchSelectionChanged();
    void slotBranchViewGainedFocus();
    void slotBranchViewLostFocus();
    void slotRepoSelectionChanged();
    void slotRepoViewGainedFocus();
    void slotRepoViewLostFocus();
    void slotFileSelectionChanged();
    void slotFileViewGainedFocus();
    void slotFileViewLostFocus();
    void slotActivityLogGainedFocus();
    void slotActivityLogLostFocus();
    void slotPendingChangelistsFileGainedFocus();
    void slotPendingChangelistsFileLostFocus();
    void slotCodeReviewListWindowGainedFocus();
    void slotCodeReviewTreeGainedSelection();
    void slotCodeReviewTreeLostSelection();
    void slotCodeReviewWindowGainedFocus();
    void slotShelvesWindowGainedFocus();
    void slotShelvesTreeGainedSelection();
    void slotShelvesTreeLostSelection();

private:
    // One command of the table, a plain action or a two-action command.
    struct Command {
        Command(QAction* CMOXActions::*plain) : plain(plain) {}
        Command(CMOXAction* CMOXActions::*dual) : dual(dual) {}
        QAction* CMOXActions::*plain = nullptr;
        CMOXAction* CMOXActions::*dual = nullptr;
    };
    using CommandSet = std::initializer_list<Command>;

    // A command whose handler is not built stays disabled.
    void Enable(QAction* command, bool on);
    void Enable(CMOXAction* command, bool on);
    void Enable(CommandSet commands, bool on);
    bool IsMenuActionEnabled(const CMOXAction* command) const;
    template <class Window>
    void HandleCodeReviewLink(Window* window, bool detail, CZQString& link);
    // A popup or modal widget is active, a command runs its dialogs, or the
    // keyboard rests with the menus: lost-focus reports are ignored.
    bool IsFocusLossIgnored() const;
    // The first three of those.
    bool IsFocusInFrontOfTheView() const;
    // The lost-focus reset itself, whatever has the focus.
    void ResetForNoView();

    CMOXSourceView* SenderSourceView() const;
    // The general right (the granted command set), false without security.
    bool CanUserDo(uint32_t commandId) const;
    bool HasSecurity() const;
    // The held repository's path or the given one, with the held branch.
    bool HasRepositoryRight(uint32_t commandId) const { return m_enableVariables.HasRight(commandId); }
    // Neither 0 nor 202: the shared models lost the server.
    bool ModelsLostServer() const;
    uint8_t ModelStatus() const;
    // The branch tree model's copy of the branch's root repository (the
    // caller owns it), none without the branch, the model or the item.
    CMOXFileListObj* CopyOfBranchRootRepository(const CMOXBranch* branch) const;
    void UpdatePlugins();
    // The view's active file selection condensed into the facts.
    void TakeFileSelection(CMOXSourceView* view);
    void DisableBranchCommandSet();
    void DisableRepositoryCommandSet();
    void DisableFileCommandSet();
    // The file rules run for the view: its file list has the keyboard focus,
    // or keeps its window's focus while focus losses are ignored.
    bool FileListIsFollowed(const CMOXSourceView* view) const;

    // The branch command rules (a branch is held).
    void SetBranchCommands(bool mainline);
    void SetBranchMarksAndFreeze();
    void SetBranchAttributeCommands(bool mainline, CMOXSourceView* view);
    void SetRepositoryEditingCommands(CMOXSourceView* view);
    void SetRepositoryCommands();
    void SetCloakCommand(CMOXSourceView* view);
    void SetSingleFileCommands();
    void SetFileEditingCommands(CMOXSourceView* view);
    void SetRemainingFileCommands();
    void SetViewCheckMarks(CMOXSourceView* view);
    void SetSecurityCommands();
    void DisableSecurityCommands();

    MOXMainWindowHost* m_pMainWindow;
    CMOXActions* m_pActions = nullptr;
    CMOXActionEnableVariables m_enableVariables;
    QList<CMOXSourceView*> m_sourceViews;
    QList<CMOXActivityLog*> m_activityLogs;
    QList<CMOXChangelistsPane*> m_pendingChangelists;
    QList<CMOXCodeReviewListWindow*> m_codeReviewListWindows;
    QList<CMOXCodeReviewWindow*> m_codeReviewWindows;
    QList<CMOXShelvesWindow*> m_shelvesWindows;
    int m_dialogRuns = 0;
    // A source view lost the activation to the window of the menus: the
    // lost-focus reset waits (the view it waits for).
    bool m_resetHeldForMenus = false;
    QPointer<CMOXSourceView> m_heldFor;
};
