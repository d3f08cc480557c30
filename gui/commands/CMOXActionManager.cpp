/*
 * Switches the main window's menu and toolbar commands on and off as windows gain or lose the
 * focus or change their selection, and writes a link to the selected item into the address fields.
 * Windows register here; their signals run slots that refresh the facts in m_enableVariables, set
 * commands through Enable, inform the plug-ins and rebuild the link. When the focus leaves the
 * source views, ResetForNoView takes the selection's commands back, unless IsFocusLossIgnored
 * finds a menu or dialog in front. In top-level mode a reset skipped for the menus is remembered
 * in m_resetHeldForMenus and m_heldFor, and the next activation runs or drops it.
 */
#include "gui/commands/CMOXActionManager.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXQToolbarManager.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/panes/shelves/CMOXShelvesWindow.h"
#include "gui/review/CMOXCodeReviewListWindow.h"
#include "gui/review/CMOXCodeReviewWindow.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXHyperlink.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNewSecurity.h"

namespace {

// A nonzero model status that ModelsLostServer does not count as a lost server.
constexpr uint8_t kTooManyItemsStatus = 202;
constexpr uint32_t kGenerateReportsCommand = 40;
constexpr uint32_t kViewSecurityGroupCommand = 22;
// Qt's control modifier 0x04000000 combined with the key code 0x57 for W, so Ctrl+W, which Qt maps
// to Command+W on macOS.
constexpr int kCloseWindowKey = 0x04000057;

// True only when the item was really added. The Register methods connect signals only then,
// because a second connect for the same window would run each slot twice per signal.
template <typename List, typename Item>
bool Append(List& list, Item* item) {
    if (!item || list.contains(item)) return false;
    list.append(item);
    return true;
}

// True only when the item was in the list, so a null or unregistered window makes the Unregister
// methods do nothing.
template <typename List, typename Item>
bool Remove(List& list, Item* item) {
    return item && list.removeOne(item);
}

}  // namespace

// The host serves both as the source of the QObject parent and as the document of
// m_enableVariables. It may be null; the methods that reach through m_pMainWindow therefore test
// it first.
CMOXActionManager::CMOXActionManager(MOXMainWindowHost* mainWindow)
    : QObject(mainWindow ? mainWindow->HostWindow() : nullptr),
      m_pMainWindow(mainWindow),
      m_enableVariables(mainWindow) {
    MOXLoadToolbarResources(true);
    m_pActions = new CMOXActions(this);
    m_pActions->InitializeActionGroup(CMOXActions::MainWindow, mainWindow ? mainWindow->HostWindow() : nullptr);
    // These three commands start checked without asking any window for its state.
    m_pActions->actionViewActivityLog->setChecked(true);
    m_pActions->actionViewPendingChangelists->setChecked(true);
    m_pActions->actionStatusBar->setChecked(true);
}

// The manager owns the actions but not the windows: clearing the lists drops pointers and deletes
// no view, log or pane.
CMOXActionManager::~CMOXActionManager() {
    delete m_pActions;
    m_sourceViews.clear();
    m_activityLogs.clear();
    m_pendingChangelists.clear();
}

// ---- commands, rights and state ----

// A command whose handler is not built stays disabled whatever the rights
// and the selection say.
void CMOXActionManager::Enable(QAction* command, bool on) { m_pActions->Enable(command, on); }

// Counterpart of the QAction overload for commands of type CMOXAction; both end in
// m_pActions->Enable, so a rule added there covers the two kinds.
void CMOXActionManager::Enable(CMOXAction* command, bool on) { m_pActions->Enable(command, on); }

// Sets a whole group to one value. Callers pass a braced list of pointers to members of
// CMOXActions, which lets plain and dual commands stand side by side in one call.
void CMOXActionManager::Enable(CommandSet commands, bool on) {
    for (const Command& command : commands) {
        // An entry is read through plain when that pointer is set and through dual otherwise, so
        // an entry with neither must not be passed. The member access binds tighter than ->*, so
        // no parentheses are needed.
        if (command.plain)
            Enable(m_pActions->*command.plain, on);
        else
            Enable(m_pActions->*command.dual, on);
    }
}

// What the rules gave the command, built or not.
bool CMOXActionManager::IsMenuActionEnabled(const CMOXAction* command) const {
    return m_pActions->IsGranted(command);
}

bool CMOXActionManager::IsFocusLossIgnored() const {
    // A menu, a dialog, the keyboard resting with the menus (the menu bar
    // taking the keys to open a menu, Alt or F10, or left with them after
    // Escape; the top-level mode's window of the menus made active), or a
    // command running its dialogs: the selection's commands stay for them.
    return IsFocusInFrontOfTheView() || (m_pMainWindow && m_pMainWindow->KeyboardRestsWithTheMenus());
}

// The narrower test, without the menus' hold on the keyboard. Callers that must reset although the
// keyboard rests with the menus use this one, as IsFocusLossIgnored would stop them. m_dialogRuns
// is compared with zero as a count, so nested dialog runs keep it true until the last one ends.
bool CMOXActionManager::IsFocusInFrontOfTheView() const {
    return QApplication::activePopupWidget() || QApplication::activeModalWidget() || m_dialogRuns > 0;
}

// Works only while a slot runs for a signal. When a slot is called as a plain function outside any
// signal, sender() is null and so is the result; callers have to allow for that.
CMOXSourceView* CMOXActionManager::SenderSourceView() const { return qobject_cast<CMOXSourceView*>(sender()); }

bool CMOXActionManager::HasSecurity() const {
    CMOXClientCacheManager* cache = m_pMainWindow ? m_pMainWindow->ClientCache() : nullptr;
    return cache && cache->GetSecurity(nullptr, false);
}

// Without a main window, cache or security object the answer is false, so rights are denied by
// default. The qualified call picks CMOXSecurity's own CanUserDo and not one that a derived class
// declares or overrides.
bool CMOXActionManager::CanUserDo(uint32_t commandId) const {
    CMOXClientCacheManager* cache = m_pMainWindow ? m_pMainWindow->ClientCache() : nullptr;
    const auto security = cache ? cache->GetSecurity(nullptr, false) : nullptr;
    return security && security->CMOXSecurity::CanUserDo(commandId);
}

// Gives 0 when there is no cache, which ModelsLostServer reads as no loss.
uint8_t CMOXActionManager::ModelStatus() const {
    CMOXClientCacheManager* cache = m_pMainWindow ? m_pMainWindow->ClientCache() : nullptr;
    return cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetDisconnectStatus() : 0;
}

bool CMOXActionManager::ModelsLostServer() const {
    const uint8_t status = ModelStatus();
    // Status 0 gives false, 202 gives false, and another value such as 5 gives true.
    return status != 0 && status != kTooManyItemsStatus;
}

// The GUI plug-ins' menus and commands follow the selection: one snapshot
// of it for every loaded plug-in.
void CMOXActionManager::UpdatePlugins() {
    if (m_pMainWindow) m_pMainWindow->UpdateEnablingAndVisibilityForPlugins();
}

// ---- registration ----

void CMOXActionManager::RegisterSourceView(CMOXSourceView* view) {
    // Null and already registered views stop here, before anything is connected or reset.
    if (!Append(m_sourceViews, view)) return;
    connect(view, &CMOXSourceView::signalGainedFocus, this, &CMOXActionManager::slotSourceViewGainedFocus);
    connect(view, &CMOXSourceView::signalLostFocus, this, &CMOXActionManager::slotSourceViewLostFocus);
    // The three selection signals are connected directly, so the commands and the plug-ins are up
    // to date before the view's emit returns.
    connect(view, &CMOXSourceView::signalBranchSelectionChanged, this,
            &CMOXActionManager::slotBranchSelectionChanged, Qt::DirectConnection);
    connect(view, &CMOXSourceView::signalRepoSelectionChanged, this, &CMOXActionManager::slotRepoSelectionChanged,
            Qt::DirectConnection);
    connect(view, &CMOXSourceView::signalFileSelectionChanged, this, &CMOXActionManager::slotFileSelectionChanged,
            Qt::DirectConnection);
    connect(view, &CMOXSourceView::signalBranchViewGainedFocus, this, &CMOXActionManager::slotBranchViewGainedFocus);
    connect(view, &CMOXSourceView::signalBranchViewLostFocus, this, &CMOXActionManager::slotBranchViewLostFocus);
    connect(view, &CMOXSourceView::signalRepoViewGainedFocus, this, &CMOXActionManager::slotRepoViewGainedFocus);
    connect(view, &CMOXSourceView::signalRepoViewLostFocus, this, &CMOXActionManager::slotRepoViewLostFocus);
    connect(view, &CMOXSourceView::signalFileViewGainedFocus, this, &CMOXActionManager::slotFileViewGainedFocus);
    connect(view, &CMOXSourceView::signalFileViewLostFocus, this, &CMOXActionManager::slotFileViewLostFocus);
    // Called as a function to start from the state without a view; the commands are filled in when
    // the view reports the focus. If a menu or dialog is in front, the call leaves everything as
    // it stands.
    slotSourceViewLostFocus();
    // Comes after the reset and copies the new view's layout into the check marks, which the reset
    // does not touch.
    SetViewCheckMarks(view);
}

void CMOXActionManager::UnregisterSourceView(CMOXSourceView* view) {
    // A view that was never registered must not reset the commands of another one.
    if (!view || !m_sourceViews.contains(view)) return;
    // The view the menus kept the commands for goes (closed from the Window
    // menu, say): its commands go with it.
    const bool keptForTheMenus =
        m_heldFor == view || (m_pMainWindow && m_pMainWindow->KeyboardRestsWithTheMenus() &&
                              m_pMainWindow->GetActiveQMainWindow() == view);
    // While the keyboard rests with the menus, slotSourceViewLostFocus would return early and
    // leave commands enabled for a view that is going, so the reset is called directly. With a
    // popup or dialog in front the slot is taken instead and keeps the commands.
    if (keptForTheMenus && !IsFocusInFrontOfTheView())
        ResetForNoView();
    else
        slotSourceViewLostFocus();
    Remove(m_sourceViews, view);
    // The null signal and null method match every connection from the view to this manager, so one
    // call undoes all those made at registration.
    disconnect(view, nullptr, this, nullptr);
}

// There is no link to the log's destroyed signal here, so the entry stays until
// UnregisterActivityLog; call that before the log is deleted.
void CMOXActionManager::RegisterActivityLog(CMOXActivityLog* log) {
    if (!Append(m_activityLogs, log)) return;
    connect(log, &CMOXActivityLog::signalGainedFocus, this, &CMOXActionManager::slotActivityLogGainedFocus);
    connect(log, &CMOXActivityLog::signalLostFocus, this, &CMOXActionManager::slotActivityLogLostFocus);
}

void CMOXActionManager::UnregisterActivityLog(CMOXActivityLog* log) {
    if (Remove(m_activityLogs, log)) disconnect(log, nullptr, this, nullptr);
}

// As with the activity logs, the pane has to be unregistered before it is deleted, since its
// destruction does not remove the entry.
void CMOXActionManager::RegisterPendingChangelists(CMOXChangelistsPane* pane) {
    if (!Append(m_pendingChangelists, pane)) return;
    connect(pane, &CMOXChangelistsPane::signalFileGainedFocus, this,
            &CMOXActionManager::slotPendingChangelistsFileGainedFocus);
    connect(pane, &CMOXChangelistsPane::signalFileLostFocus, this,
            &CMOXActionManager::slotPendingChangelistsFileLostFocus);
}

void CMOXActionManager::UnregisterPendingChangelists(CMOXChangelistsPane* pane) {
    if (Remove(m_pendingChangelists, pane)) disconnect(pane, nullptr, this, nullptr);
}

void CMOXActionManager::RegisterCodeReviewListWindow(CMOXCodeReviewListWindow* window) {
    if (!Append(m_codeReviewListWindows, window)) return;
    // A window deleted unannounced leaves no stale entry (which would also
    // refuse a new window made at the same address).
    connect(window, &QObject::destroyed, this, [this, window]() { m_codeReviewListWindows.removeAll(window); });
    connect(window, &CMOXCodeReviewListWindow::signalGainedFocus, this,
            &CMOXActionManager::slotCodeReviewListWindowGainedFocus);
    connect(window, &CMOXCodeReviewListWindow::signalCodeReviewTreeGainedSelection, this,
            &CMOXActionManager::slotCodeReviewTreeGainedSelection);
    connect(window, &CMOXCodeReviewListWindow::signalCodeReviewTreeLostSelection, this,
            &CMOXActionManager::slotCodeReviewTreeLostSelection);
}

void CMOXActionManager::UnregisterCodeReviewListWindow(CMOXCodeReviewListWindow* window) {
    // The wildcard disconnect also removes the lambda on destroyed, because that connection was
    // made with this manager as its context object.
    if (Remove(m_codeReviewListWindows, window)) disconnect(window, nullptr, this, nullptr);
}

void CMOXActionManager::RegisterCodeReviewWindow(CMOXCodeReviewWindow* window) {
    if (!Append(m_codeReviewWindows, window)) return;
    // By the time destroyed is emitted only the QObject part of the window is left, so the
    // captured pointer may be compared but not used to call the window. Passing this as context
    // ends the connection with the manager.
    connect(window, &QObject::destroyed, this, [this, window]() { m_codeReviewWindows.removeAll(window); });
    connect(window, &CMOXCodeReviewWindow::signalGainedFocus, this,
            &CMOXActionManager::slotCodeReviewWindowGainedFocus);
}

void CMOXActionManager::UnregisterCodeReviewWindow(CMOXCodeReviewWindow* window) {
    if (Remove(m_codeReviewWindows, window)) disconnect(window, nullptr, this, nullptr);
}

void CMOXActionManager::RegisterShelvesWindow(CMOXShelvesWindow* window) {
    if (!Append(m_shelvesWindows, window)) return;
    // The same guard as for the review windows: the address is only looked up in the list and
    // never dereferenced.
    connect(window, &QObject::destroyed, this, [this, window]() { m_shelvesWindows.removeAll(window); });
    connect(window, &CMOXShelvesWindow::signalGainedFocus, this, &CMOXActionManager::slotShelvesWindowGainedFocus);
    connect(window, &CMOXShelvesWindow::signalShelvesTreeGainedSelection, this,
            &CMOXActionManager::slotShelvesTreeGainedSelection);
    connect(window, &CMOXShelvesWindow::signalShelvesTreeLostSelection, this,
            &CMOXActionManager::slotShelvesTreeLostSelection);
}

void CMOXActionManager::UnregisterShelvesWindow(CMOXShelvesWindow* window) {
    if (Remove(m_shelvesWindows, window)) disconnect(window, nullptr, this, nullptr);
}

// ---- focus and selection reports ----

// A view made active after the window of the menus had the keyboard: the
// reset held for the menus runs first when another view is made active, as
// it would have when the first view lost the focus.
void CMOXActionManager::slotSourceViewGainedFocus() {
    CMOXSourceView* view = SenderSourceView();
    if (m_resetHeldForMenus) {
        // Compared before m_heldFor is cleared. If the view that left for the menus returns, the
        // held reset is dropped and its commands are merely refreshed; if another view comes, the
        // old view's facts are wiped before the new ones are read.
        const bool other = m_heldFor != view;
        m_resetHeldForMenus = false;
        m_heldFor = nullptr;
        if (other && !IsFocusInFrontOfTheView()) ResetForNoView();
    }
    SourceViewGainedFocus(view);
}

void CMOXActionManager::MenuWindowDeactivated() {
    // Nothing happens unless a reset is waiting, and it goes on waiting while the menus, a popup
    // or a dialog still have the keyboard.
    if (!m_resetHeldForMenus || IsFocusLossIgnored()) return;
    // Another window than a source view took the keyboard from the menus
    // (a source view made active has taken the held reset already).
    ResetForNoView();
}

// The three selection slots share one pattern: update the enabling for their own level, then
// inform the plug-ins, which must come last so that they see the new state.
void CMOXActionManager::slotBranchSelectionChanged() {
    UpdateBranchEnablingForView(SenderSourceView());
    UpdatePlugins();
}

void CMOXActionManager::slotRepoSelectionChanged() {
    UpdateRepositoryEnablingForView(SenderSourceView());
    UpdatePlugins();
}

void CMOXActionManager::slotFileSelectionChanged() {
    UpdateFileEnablingForView(SenderSourceView());
    UpdatePlugins();
}

void CMOXActionManager::slotBranchViewGainedFocus() {
    CMOXSourceView* view = SenderSourceView();
    if (!view) return;
    // Fills the branch only when none is held: setting it again would clear the repository and
    // file facts. Ownership of the copy passes to m_enableVariables.
    if (!m_enableVariables.GetSelectedBranch()) m_enableVariables.SetSelectedBranch(view->GetSelectedBranch());
    UpdateBranchFocusEnablingForView(view);
}

// Only the commands tied to the branch tree's focus go off; the selected branch itself stays held
// in m_enableVariables.
void CMOXActionManager::slotBranchViewLostFocus() {
    if (IsFocusLossIgnored()) return;
    Enable({&CMOXActions::actionProperties, &CMOXActions::actionAddBookmark}, false);
}

void CMOXActionManager::slotRepoViewGainedFocus() {
    CMOXSourceView* view = SenderSourceView();
    if (!view) return;
    if (!m_enableVariables.GetSelectedBranch()) m_enableVariables.SetSelectedBranch(view->GetSelectedBranch());
    // Must follow the branch, because setting a branch clears the repository. Unlike the branch,
    // the repository is taken anew on every focus gain, which also clears the file facts.
    m_enableVariables.SetSelectedRepo(view->GetSelectedRepo());
    UpdateRepositoryFocusEnablingForView(view);
}

void CMOXActionManager::slotFileViewGainedFocus() {
    CMOXSourceView* view = SenderSourceView();
    if (!view) return;
    const CMOXBranch* held = m_enableVariables.GetSelectedBranch();
    // The held branch is replaced when its name no longer equals the view's current one. Say
    // "Main" is held and the view shows "Dev": the new branch clears the repository, so the next
    // test finds none and fetches it from the view. With equal names both stay and only the files
    // are read again.
    if (!held || !(held->m_name == view->GetCurrentBranchName()))
        m_enableVariables.SetSelectedBranch(view->GetSelectedBranch());
    if (!m_enableVariables.GetSelectedRepo()) m_enableVariables.SetSelectedRepo(view->GetSelectedRepo());
    TakeFileSelection(view);
    UpdateFileFocusEnablingForView(view);
}

// Reads the view's file selection into a temporary list and lets m_enableVariables condense it
// into flags.
void CMOXActionManager::TakeFileSelection(CMOXSourceView* view) {
    CMOXFileList files;
    bool allModified = true;
    view->GetActiveFileSelections(files, true, nullptr, true, &allModified);
    m_enableVariables.SetSelectedFileList(&files, allModified);
    // The items belong to this method and are deleted here. That is possible because
    // m_enableVariables keeps flags and its own copy of a single selected file, not pointers into
    // the list.
    files.EmptyListAndDeleteContents();
}

void CMOXActionManager::slotActivityLogGainedFocus() {
    Enable({&CMOXActions::actionSelectAll, &CMOXActions::actionSelectNone}, true);
}

void CMOXActionManager::slotActivityLogLostFocus() {
    // Opening a menu takes the focus from the log as well; without this test Select All and Select
    // None would be disabled before the user could choose them.
    if (IsFocusLossIgnored()) return;
    Enable({&CMOXActions::actionSelectAll, &CMOXActions::actionSelectNone}, false);
}

void CMOXActionManager::slotPendingChangelistsFileGainedFocus() {
    Enable({&CMOXActions::actionDifferences, &CMOXActions::actionMerge}, true);
}

void CMOXActionManager::slotPendingChangelistsFileLostFocus() {
    // Keeps the comparison and merge commands available while a menu or dialog is in front of the
    // pane.
    if (IsFocusLossIgnored()) return;
    Enable({&CMOXActions::actionDifferences, &CMOXActions::actionMerge}, false);
}

// Switches on the two list commands and has no counterpart for deactivation; ResetForNoView is
// what turns them off again.
void CMOXActionManager::AnalyzeRiskWindowActivated() {
    Enable({&CMOXActions::actionPrintFileList, &CMOXActions::actionSaveFileList}, true);
}

// This and the next two methods let a caller report an activation without a signal. They run the
// same slots, which do not ask for the sender and therefore work when called directly.
void CMOXActionManager::CodeReviewListWindowActivated() { slotCodeReviewListWindowGainedFocus(); }

void CMOXActionManager::CodeReviewWindowActivated() { slotCodeReviewWindowGainedFocus(); }

void CMOXActionManager::ShelvesWindowActivated() { slotShelvesWindowGainedFocus(); }

void CMOXActionManager::slotCodeReviewListWindowGainedFocus() {
    // Uses the first window in registration order, whichever one sent the signal. With an empty
    // list the address fields keep their text.
    if (!m_codeReviewListWindows.isEmpty()) PopulateAddressBarText(m_codeReviewListWindows.first());
}

void CMOXActionManager::slotCodeReviewTreeGainedSelection() { Enable(m_pActions->actionAddBookmark, true); }

// No test for menus or dialogs here: the selection itself is gone, not just the focus, so there is
// nothing left to bookmark.
void CMOXActionManager::slotCodeReviewTreeLostSelection() { Enable(m_pActions->actionAddBookmark, false); }

// Each window's own address field shows its link; the main window's ends
// with the last one's.
void CMOXActionManager::slotCodeReviewWindowGainedFocus() {
    for (CMOXCodeReviewWindow* window : m_codeReviewWindows) PopulateAddressBarText(window);
    Enable(m_pActions->actionAddBookmark, true);
}

void CMOXActionManager::slotShelvesWindowGainedFocus() {
    if (!m_shelvesWindows.isEmpty()) PopulateAddressBarText(m_shelvesWindows.first());
}

void CMOXActionManager::slotShelvesTreeGainedSelection() { Enable(m_pActions->actionAddBookmark, true); }

void CMOXActionManager::slotShelvesTreeLostSelection() { Enable(m_pActions->actionAddBookmark, false); }

// The reset when the focus leaves every view. In the top-level mode a view
// left for the window of the menus keeps its commands; the reset waits for
// another window to be made active.
void CMOXActionManager::slotSourceViewLostFocus() {
    if (IsFocusLossIgnored()) {
        CMOXSourceView* view = SenderSourceView();
        // The reset is held only when a view sent the signal, the windows are top-level and the
        // menus have the keyboard. In docked mode, or for a mere popup or dialog, the loss is
        // ignored and nothing is remembered.
        if (view && m_pMainWindow && !m_pMainWindow->IsDockedUIMode() && m_pMainWindow->KeyboardRestsWithTheMenus()) {
            // A promise to reset later: slotSourceViewGainedFocus or MenuWindowDeactivated redeems
            // it, and ResetForNoView cancels it by doing the work.
            m_resetHeldForMenus = true;
            m_heldFor = view;
        }
        return;
    }
    ResetForNoView();
}

// Brings the commands to the state in which no view is active. The held reset is cleared first so
// that it cannot run a second time, and the facts are cleared before the plug-ins and the address
// field are updated from them.
void CMOXActionManager::ResetForNoView() {
    m_resetHeldForMenus = false;
    m_heldFor = nullptr;
    m_enableVariables.Reset();
    Enable({&CMOXActions::actionPrintFileList, &CMOXActions::actionSaveFileList, &CMOXActions::actionSelectAll,
            &CMOXActions::actionSelectNone},
           false);
    DisableBranchCommandSet();
    Enable({&CMOXActions::actionAddFile, &CMOXActions::actionCreateBranch}, false);
    // Reports depends on the user's rights and not on a selection, so it is worked out instead of
    // switched off. Both rights are needed: a user with 40 but without 22 gets it disabled.
    Enable(m_pActions->actionReports, CanUserDo(kGenerateReportsCommand) && CanUserDo(kViewSecurityGroupCommand));
    Enable(m_pActions->actionTrackChanges, false);
    DisableRepositoryCommandSet();
    Enable({&CMOXActions::actionAnnotate, &CMOXActions::actionRemoveFile, &CMOXActions::actionFileOpenWorkingDir},
           false);
    DisableFileCommandSet();
    Enable({&CMOXActions::actionViewBranchTree, &CMOXActions::actionViewDetailsPane,
            &CMOXActions::actionViewSourceDetails, &CMOXActions::actionViewSourceThumbs,
            &CMOXActions::actionDoAdvancedFilter, &CMOXActions::actionAddBookmark},
           false);
    if (m_pMainWindow) UpdatePlugins();
    // Without a window the link stays empty, so this blanks only the host window's address field;
    // the views keep the text in theirs.
    PopulateAddressBarText(nullptr);
}

void CMOXActionManager::SourceViewGainedFocus(CMOXSourceView* view) {
    if (view) {
        // Branch, repository, file: the order follows m_enableVariables, where a new branch clears
        // the repository and file facts and a new repository the file facts. Reversed, the later
        // step could wipe what the earlier one gathered.
        UpdateBranchEnablingForView(view);
        UpdateRepositoryEnablingForView(view);
        UpdateFileEnablingForView(view);
        SetViewCheckMarks(view);
        Enable(m_pActions->actionViewBranchTree, true);
        // Without a security object these three commands are left as they are, not switched off.
        if (HasSecurity())
            Enable({&CMOXActions::actionViewDetailsPane, &CMOXActions::actionViewSourceDetails,
                    &CMOXActions::actionDoAdvancedFilter},
                   true);
        CMOXClientCacheManager* cache = m_pMainWindow ? m_pMainWindow->ClientCache() : nullptr;
        const auto options = cache ? cache->GetMainlineOptions(view->GetMainlineBranchName(), false, nullptr) : nullptr;
        // Disabled as well when there is no cache or no options for the view's mainline, because
        // the null test comes before the option is read.
        Enable(m_pActions->actionViewSourceThumbs, options && options->GetEnableThumbnails());
        Enable({&CMOXActions::actionPrintFileList, &CMOXActions::actionSaveFileList}, true);
        if (m_pMainWindow) m_pMainWindow->UpdateContextMenuEnablingForQMainWindow(view);
    }
    // Stands outside the test so that the plug-ins are informed even when no view came with the
    // signal.
    UpdatePlugins();
}

void CMOXActionManager::SetViewCheckMarks(CMOXSourceView* view) {
    m_pActions->actionViewBranchTree->setChecked(view->IsBranchTreeShown());
    m_pActions->actionViewDetailsPane->setChecked(view->IsFileDetailPaneShown());
    // One value drives both page marks, so exactly one of them is set: with the thumbnails page
    // shown, details is unchecked and thumbnails checked.
    const bool thumbnails = view->IsThumbnailsPageShown();
    m_pActions->actionViewSourceDetails->setChecked(!thumbnails);
    m_pActions->actionViewSourceThumbs->setChecked(thumbnails);
}

// ---- address field ----

void CMOXActionManager::PopulateAddressBarText(QMainWindow* window) {
    // Picks the link builder by the window's class and writes the result. The link stays empty
    // without a window, without communications or for a window of another class, and that empty
    // text is still written, so an old link does not linger.
    if (!m_pMainWindow) return;
    CMOXQToolbarManager* toolbars = m_pMainWindow->GetToolbarManager();
    CZQString link;
    if (window && m_pMainWindow->Comms()) {
        auto* view = qobject_cast<CMOXSourceView*>(window);
        // The link needs both a branch and a repository. A source view lacking either fails the
        // casts below too and ends with an empty field.
        if (view && m_enableVariables.GetSelectedBranch() && m_enableVariables.GetSelectedRepo())
            HandleSourceViewLink(view, link);
        else if (auto* reviews = qobject_cast<CMOXCodeReviewListWindow*>(window))
            HandleCodeReviewListWindowLink(reviews, link);
        else if (auto* review = qobject_cast<CMOXCodeReviewWindow*>(window))
            HandleCodeReviewWindowLink(review, link);
        else if (auto* shelves = qobject_cast<CMOXShelvesWindow*>(window))
            HandleShelvesWindowLink(shelves, link);
    }
    if (!toolbars) return;
    const QString text = ToQString(link);
    // The window's own field is written first, then the host's, so the host shows the link of
    // whichever window was handled last.
    if (window) toolbars->SetAddressToolbarTextInQMainWindow(text, window);
    toolbars->SetAddressToolbarTextInQMainWindow(text, m_pMainWindow->HostWindow());
}

void CMOXActionManager::HandleSourceViewLink(CMOXSourceView* view, CZQString& link) {
    CMOXComms* comms = m_pMainWindow ? m_pMainWindow->Comms() : nullptr;
    const CMOXBranch* branch = m_enableVariables.GetSelectedBranch();
    const CMOXFileListObj* repository = m_enableVariables.GetSelectedRepo();
    if (!view || !comms || !branch || !repository) return;
    const CMOXFileListObj* file = m_enableVariables.GetSingleSelectedFile();
    CZQString path;
    // A file is named only when exactly one is selected and FileListIsFollowed agrees. With
    // repository path "Main/src" and file "a.cpp" the path becomes "Main/src/a.cpp"; in the other
    // cases it is "Main/src/", where the closing slash marks the repository itself.
    if (FileListIsFollowed(view) && !m_enableVariables.GetMultipleFilesSelected() && file) {
        path = file->m_repositoryPath;
        path += "/";
        path += file->m_name;
    } else {
        path = repository->m_repositoryPath;
        path += "/";
    }
    const CZQString port(std::to_string(comms->GetServerPort()).c_str());
    const CMOXHyperlinkData_SourceView record(CZQString(), comms->GetServerAddress(), port, branch->m_name, path,
                                              CZQString());
    CMOXHyperlink::Build(link, record);
}

// The review link of a window's selection: the list's, or a review
// window's in detail mode.
template <class Window>
void CMOXActionManager::HandleCodeReviewLink(Window* window, bool detail, CZQString& link) {
    CMOXComms* comms = m_pMainWindow ? m_pMainWindow->Comms() : nullptr;
    if (!window || !comms) return;
    CZQString mainline;
    // Both IDs start at the highest uint32_t value, which goes into the record wherever
    // PopulateSelectedData leaves them untouched.
    uint32_t reviewID = 0xFFFFFFFF, fileID = 0xFFFFFFFF;
    window->PopulateSelectedData(mainline, reviewID, fileID);
    const CZQString port(std::to_string(comms->GetServerPort()).c_str());
    const CMOXHyperlinkData_CodeReview record(CZQString(), comms->GetServerAddress(), port, mainline, reviewID, fileID,
                                              detail);
    // A failed build must not leave part of a link behind: the caller writes whatever is in this
    // string to the address fields.
    if (!CMOXHyperlink::Build(link, record)) link = CZQString();
}

void CMOXActionManager::HandleCodeReviewListWindowLink(CMOXCodeReviewListWindow* window, CZQString& link) {
    HandleCodeReviewLink(window, false, link);
}

void CMOXActionManager::HandleCodeReviewWindowLink(CMOXCodeReviewWindow* window, CZQString& link) {
    HandleCodeReviewLink(window, true, link);
}

// Follows HandleCodeReviewLink, with a single shelf ID in place of the review and file IDs and no
// detail mode.
void CMOXActionManager::HandleShelvesWindowLink(CMOXShelvesWindow* window, CZQString& link) {
    CMOXComms* comms = m_pMainWindow ? m_pMainWindow->Comms() : nullptr;
    if (!window || !comms) return;
    CZQString mainline;
    uint32_t shelfID = 0xFFFFFFFF;
    window->PopulateSelectedData(mainline, shelfID);
    const CZQString port(std::to_string(comms->GetServerPort()).c_str());
    const CMOXHyperlinkData_Shelf record(CZQString(), comms->GetServerAddress(), port, mainline, shelfID);
    // Here too a failed build gives an empty address field.
    if (!CMOXHyperlink::Build(link, record)) link = CZQString();
}

// ---- window mode and toolbar commands ----

void CMOXActionManager::DisableWindowMenuShortcuts() { m_pActions->actionWindowClose->setShortcut(QKeySequence()); }

// Restores the shortcut that DisableWindowMenuShortcuts removes by setting an empty key sequence.
// Neither call changes whether the command is enabled.
void CMOXActionManager::EnableWindowMenuShortcuts() {
    m_pActions->actionWindowClose->setShortcut(QKeySequence(kCloseWindowKey));
}

// Both mode marks come from the one argument, so they cannot agree: docked true checks MDI and
// unchecks SemiSDI. Only the marks change here, not the mode.
void CMOXActionManager::SetIsDockedMode(bool docked) {
    m_pActions->actionViewSemiSDI->setChecked(!docked);
    m_pActions->actionViewMDI->setChecked(docked);
}

void CMOXActionManager::UpdateMacToolbarCommandEnabling() {
    if (!m_pMainWindow) return;
    QMainWindow* target = m_pMainWindow->HostWindow();
    if (!m_pMainWindow->IsDockedUIMode()) {
        QMainWindow* sourceView = m_pMainWindow->GetActiveSourceView();
        // In top-level mode the commands act on the active source view, and only if it is also the
        // active main window. With another kind of window in front the target is null and both
        // commands are disabled below.
        target = sourceView && sourceView == m_pMainWindow->GetActiveQMainWindow() ? sourceView : nullptr;
    }
    CMOXQToolbarManager* toolbars = m_pMainWindow->GetToolbarManager();
    // No target counts as shown, so the disabled command reads "Hide Toolbar". With a target but
    // no toolbar manager the result is false and the text is "Show Toolbar".
    const bool shown = !target || (toolbars && toolbars->IsToolbarShownInQMainWindow(target));
    m_pActions->actionToolbarHideShowMac->setText(shown ? QStringLiteral("Hide Toolbar")
                                                        : QStringLiteral("Show Toolbar"));
    Enable({&CMOXActions::actionToolbarHideShowMac, &CMOXActions::actionToolbarCustomizeMac}, target != nullptr);
}
