// The main window's per-server layout: the window defaults new windows start
// from, the document windows left open (kind, placement and set-up), and
// their reopening after a login. Keys begin "Serv-" and the key-safe name of
// the saved connection; per-window keys add "-Win<n>-" (0-based).
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>
#include <string>

#include "foundation/files/CZQRegistry.h"
#include "gui/admin/users/CMOXSecurityGroupView.h"
#include "gui/admin/users/CMOXUserView.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXActionManager.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/panes/shelves/CMOXShelvesWindow.h"
#include "gui/risk/CMOXAnalyzeRiskWindow.h"
#include "gui/review/CMOXCodeReviewListWindow.h"
#include "records/CMOXBranch.h"
#include "records/CMOXNewSecurity.h"

namespace {

// The store's keys of one server.
class ServerKeys {
public:
    // The store is held by reference and must outlive this object. For a server "abc" the prefix
    // is "Serv-abc".
    ServerKeys(CZQRegistry& store, const CZQString& server) : m_store(store), m_prefix("Serv-") {
        m_prefix += server.GetSafeStringPtr();
    }

    // The suffix brings its own dash: "-OpenWindows" gives "Serv-abc-OpenWindows". WindowKey adds
    // the dash itself, so its suffixes come without one: window 0 and "Type" give
    // "Serv-abc-Win0-Type". Mixing the two styles would name a key that the other direction never
    // looks up.
    std::string Key(const char* suffix) const { return m_prefix + suffix; }
    std::string WindowKey(int window, const char* suffix) const {
        return m_prefix + "-Win" + std::to_string(window) + "-" + suffix;
    }

    // Like Bool and Int, this leaves the value untouched and returns false when the key is absent.
    // The loaders depend on it: they put a default in the variable first and mostly ignore the
    // result.
    bool Text(const std::string& key, CZQString& value) const {
        CZQString text;
        if (!m_store.GetProperty(key.c_str(), text, 0)) return false;
        value = text;
        return true;
    }
    bool Bool(const std::string& key, bool& value) const {
        CZQString text;
        if (!m_store.GetProperty(key.c_str(), text, 0)) return false;
        // Text that does not compare equal to "true" reads as false, yet still counts as found and
        // so replaces the caller's default.
        value = text == "true";
        return true;
    }
    bool Int(const std::string& key, int& value) const {
        CZQString text;
        if (!m_store.GetProperty(key.c_str(), text, 0)) return false;
        value = static_cast<int>(text.AtoL());
        return true;
    }

    bool SetText(const std::string& key, const CZQString& value) {
        return m_store.SetProperty(key.c_str(), value.GetSafeStringPtr(), 0);
    }
    bool SetBool(const std::string& key, bool value) {
        return m_store.SetProperty(key.c_str(), value ? "true" : "false", 0);
    }
    bool SetInt(const std::string& key, int value) {
        return m_store.SetProperty(key.c_str(), std::to_string(value).c_str(), 0);
    }

private:
    CZQRegistry& m_store;
    std::string m_prefix;
};

// "mainline/branch" of the view's selected branch, empty without one.
CZQString BranchText(const CMOXSourceView& view) {
    std::unique_ptr<CMOXBranch> branch(view.GetSelectedBranch());
    if (!branch) return CZQString();
    // Branch "feature" of mainline "main" gives "main/feature". A record with an empty mainline
    // name gives a leading slash, as in "/main".
    CZQString text = branch->GetMainlineName();
    text += "/";
    text += branch->m_name;
    return text;
}

// The -1 stands for a size that is not known; it is also what GetSavedOptionsForConnectedServer
// resets the sizes to before it reads the stored ones.
int WidthOr(bool known, int value) { return known ? value : -1; }

// Security commands a saved users or groups window needs to open again.
constexpr uint32_t kViewUser = 14;
constexpr uint32_t kViewSecurityGroup = 22;

// The "Type" of a window kind without a class of its own here; null for a
// kind that is not reopened.
const char* TypeOfKind(MOXDialogType kind) {
    // These strings are stored, and ShowWindowsFromSavedSettings compares against the same
    // spellings, so a change has to be made in both places and would orphan windows already saved.
    // "SourceView" and "CodeReviews" are written directly by SaveServerWindows.
    switch (kind) {
        case kMOXDialogType_UserListWindow: return "Users";
        case kMOXDialogType_SecurityGroupListWindow: return "Groups";
        case kMOXDialogType_ShelfListWindow: return "Shelves";
        case kMOXDialogType_FindInFilesWindow: return "FindInFiles";
        default: return nullptr;
    }
}

// The text defaults of the other window kinds, by their per-server suffix.
struct TextDefault {
    const char* suffix;
    // A pointer to member lets one table drive both directions: saving reads the field through it
    // and loading writes the same field.
    CZQString CMOXDocWindow::WindowDefaults::*member;
};
// A new text default needs just a row here to be both saved and loaded. Changing a suffix abandons
// the value stored under the old one.
const TextDefault kTextDefaults[] = {
    {"-DefaultUserColumnSettings", &CMOXDocWindow::WindowDefaults::userColumns},
    {"-DefaultGroupColumnSettings", &CMOXDocWindow::WindowDefaults::groupColumns},
    {"-DefaultShelfColumnSettings", &CMOXDocWindow::WindowDefaults::shelfColumns},
    {"-DefaultCodeReviewListColumnSettings", &CMOXDocWindow::WindowDefaults::codeReviewListColumns},
    {"-DefaultAnalyzeRiskFileListColumnSettings", &CMOXDocWindow::WindowDefaults::analyzeRiskFileListColumns},
    {"-DefaultAnalyzeRiskAnalysisSettings", &CMOXDocWindow::WindowDefaults::analyzeRiskAnalysis},
    {"-DefaultAnalyzeRiskFilterSettings", &CMOXDocWindow::WindowDefaults::analyzeRiskFilter},
};

}  // namespace

void CMOXDocWindow::GetFileHistoryColumnStateForActiveView(CZQString& state) {
    // The saved setting goes in first, so it is the answer when no source view is active.
    state = GetSettings().fileHistoryColumnSettings;
    if (CMOXSourceView* view = GetActiveSourceViewWindow()) view->GetFileHistoryColumnState(state);
}

void CMOXDocWindow::TakeFileHistoryColumnsFrom(const CMOXSourceView& view) {
    // Seeded with the current default, so that a view which writes nothing into the string leaves
    // the default as it was.
    CZQString columns = GetSettings().fileHistoryColumnSettings;
    view.GetFileHistoryColumnState(columns);
    // The document's own setter: the other history panes keep their columns.
    CMOXClientDoc::SetDefaultHistoryColumnSettings(columns);
}

// Copies the set-up of the open windows into the member defaults that new windows start from and
// that SaveServerWindows later stores. Several windows of one kind write the same fields, so the
// last one in the list wins.
void CMOXDocWindow::SaveDefaultWindowSettingsToMemberVars(QWidget* closing) {
    if (!m_mdiArea) return;
    if (CMOXSourceView* active = GetActiveSourceViewWindow()) TakeFileHistoryColumnsFrom(*active);
    SourceViewDefaults& d = m_sourceViewDefaults;
    QList<QWidget*> windows = GetWindowList();
    // A closing window that has already left the window list is put at the end, so it is still
    // counted and, being last, its settings prevail over those of other windows of its kind.
    if (closing && !windows.contains(closing)) windows.append(closing);
    for (QWidget* window : windows) {
        if (auto* view = qobject_cast<CMOXSourceView*>(window)) {
            // The default branch is shared between kinds: a source view stores "mainline/branch",
            // while the shelves and code review windows below store a mainline name alone.
            // Whichever comes last in the list decides it.
            d.defaultBranch = BranchText(*view);
            d.defaultRepo = view->GetCurrentRepositoryProjectPath();
            // Without a file list the column default is emptied; SaveServerWindows skips an empty
            // string, so the columns stored earlier survive.
            d.columnSettings = view->m_pFileListView ? view->m_pFileListView->SaveColumnState() : CZQString();
            d.displayBranchTree = view->IsBranchTreeShown();
            d.displayFileDetailsPane = view->IsFileDetailPaneShown();
            int width = 0;
            d.branchTreeWidth = WidthOr(view->GetBranchTreeWindowWidth(width), width);
            d.branchTreeSortAscending = view->GetBranchTreeSortAscending();
            d.repoTreeWidth = WidthOr(view->GetRepoTreeWindowWidth(width), width);
            d.repoTreeSortAscending = view->GetRepoTreeSortAscending();
            d.fileListPaneHeight = WidthOr(view->GetFileListPaneHeight(width), width);
            d.showThumbnails = view->IsThumbnailsPageShown();
        } else if (auto* users = qobject_cast<CMOXUserView*>(window)) {
            m_windowDefaults.userColumns = users->GetColumnSettingsInSaveFormat();
        } else if (auto* groups = qobject_cast<CMOXSecurityGroupView*>(window)) {
            m_windowDefaults.groupColumns = groups->GetColumnSettingsInSaveFormat();
        } else if (auto* shelves = qobject_cast<CMOXShelvesWindow*>(window)) {
            m_windowDefaults.shelfColumns = shelves->GetColumnSettingsInSaveFormat();
            d.defaultBranch = shelves->GetMainlineName();
            m_windowDefaults.shelfFilterOption = static_cast<uint32_t>(shelves->GetFilterOption());
        } else if (auto* reviews = qobject_cast<CMOXCodeReviewListWindow*>(window)) {
            // A list limited to one file's reviews must not set the defaults for the full list.
            if (!reviews->IsViewAllCodeReviews()) continue;
            m_windowDefaults.codeReviewListColumns = reviews->GetColumnSettingsInSaveFormat();
            d.defaultBranch = reviews->GetMainlineName();
            m_windowDefaults.codeReviewFilterID = reviews->GetCurrentFilterID();
        } else if (auto* risk = qobject_cast<CMOXAnalyzeRiskWindow*>(window)) {
            KeepAnalyzeRiskSettings(*risk);
        }
    }
    // The placement below is read from an MDI subwindow, which exists only in docked mode.
    if (!m_dockedUIMode) return;
    if (QMdiSubWindow* active = m_mdiArea->activeSubWindow()) {
        m_restorePlacement.maximized = active->isMaximized();
        m_restorePlacement.minimized = active->isMinimized();
        // A minimized subwindow's geometry is that of its small title bar, so the last normal
        // rectangle is kept instead.
        if (!m_restorePlacement.minimized) m_restorePlacement.rect = active->geometry();
    }
}

// Writes the window list and then the server-wide defaults. Having nothing to save counts as
// success; false means that at least one write failed, though the remaining writes were still
// attempted.
bool CMOXDocWindow::SaveServerWindows(CZQRegistry& store) {
    CZQString server;
    const QList<QWidget*> windows = GetWindowList();
    // An empty window list is stored only while logged in, where it means the user closed
    // everything. After a logoff it would overwrite the saved layout with a count of 0.
    if (!GetSafeServerNameForReg(server) || server.IsEmpty() || !m_mdiArea || (windows.isEmpty() && !IsLoggedIn()))
        return true;
    // Exit saved them before it closed them.
    if (m_windowsSavedForExit && windows.isEmpty()) return true;
    ServerKeys keys(store, server);
    // The count covers each window in the list, also those skipped or not reopenable, because the
    // key numbers below are positions in this same list.
    bool ok = keys.SetInt(keys.Key("-OpenWindows"), windows.size());
    // Top-level, the window of the menus (active at Exit chosen from its
    // File menu) stands for the window it acts on.
    QWidget* active = m_dockedUIMode ? (m_mdiArea->activeSubWindow() ? m_mdiArea->activeSubWindow()->widget() : nullptr)
                      : QApplication::activeWindow() == this ? GetActiveQMainWindow()
                                                             : QApplication::activeWindow();
    for (int n = 0; n < windows.size(); ++n) {
        auto* window = qobject_cast<QMainWindow*>(windows[n]);
        if (!window) continue;
        // Docked, the surrounding subwindow carries the position and the maximized or minimized
        // state; top-level, the window carries them itself.
        const QWidget* frame = m_dockedUIMode && window->parentWidget() ? window->parentWidget() : window;
        const QRect rect = frame->geometry();
        // The write stands before "&& ok" here and in the lines that follow. With the operands
        // swapped, the first failure would short-circuit and suppress the writes after it.
        ok = keys.SetBool(keys.WindowKey(n, "WindowMaximized"), frame->isMaximized()) && ok;
        ok = keys.SetBool(keys.WindowKey(n, "WindowMinimized"), frame->isMinimized()) && ok;
        ok = keys.SetInt(keys.WindowKey(n, "WindowX"), rect.left()) && ok;
        ok = keys.SetInt(keys.WindowKey(n, "WindowY"), rect.top()) && ok;
        // QRect's right and bottom edges are inclusive, hence the + 1: left 10 and right 509 give
        // a width of 500. The loader subtracts the 1 again when it rebuilds the rectangle.
        ok = keys.SetInt(keys.WindowKey(n, "WindowWidth"), rect.right() - rect.left() + 1) && ok;
        ok = keys.SetInt(keys.WindowKey(n, "WindowHeight"), rect.bottom() - rect.top() + 1) && ok;
        // The toolbar state belongs to the main window, so each saved window gets the same value.
        ok = keys.SetBool(keys.WindowKey(n, "ShowMacToolbar"), m_showToolbar) && ok;
        if (auto* view = qobject_cast<CMOXSourceView*>(window)) {
            int value = 0;
            ok = keys.SetBool(keys.WindowKey(n, "DisplayBranchTree"), view->IsBranchTreeShown()) && ok;
            ok = keys.SetBool(keys.WindowKey(n, "DisplayFileDetailsPane"), view->IsFileDetailPaneShown()) && ok;
            ok = keys.SetInt(keys.WindowKey(n, "BranchTreeWindowWidth"),
                             WidthOr(view->GetBranchTreeWindowWidth(value), value)) && ok;
            ok = keys.SetBool(keys.WindowKey(n, "BranchTreeSortAscending"), view->GetBranchTreeSortAscending()) && ok;
            ok = keys.SetInt(keys.WindowKey(n, "RepoTreeWindowWidth"), WidthOr(view->GetRepoTreeWindowWidth(value), value)) &&
                 ok;
            ok = keys.SetBool(keys.WindowKey(n, "RepoTreeSortAscending"), view->GetRepoTreeSortAscending()) && ok;
            ok = keys.SetInt(keys.WindowKey(n, "FileListPaneHeight"), WidthOr(view->GetFileListPaneHeight(value), value)) &&
                 ok;
            if (view->m_pFileListView)
                ok = keys.SetText(keys.WindowKey(n, "DefaultColumnSettings"), view->m_pFileListView->SaveColumnState()) &&
                     ok;
            ok = keys.SetText(keys.WindowKey(n, "DefaultBranch"), BranchText(*view)) && ok;
            ok = keys.SetText(keys.WindowKey(n, "DefaultRepo"), view->GetCurrentRepositoryProjectPath()) && ok;
            ok = keys.SetBool(keys.WindowKey(n, "DefaultShowThumb"), view->IsThumbnailsPageShown()) && ok;
            ok = keys.SetText(keys.WindowKey(n, "Type"), "SourceView") && ok;
        } else if (auto* reviews = qobject_cast<CMOXCodeReviewListWindow*>(window)) {
            // A list of one file's reviews is not reopened.
            if (reviews->IsViewAllCodeReviews()) {
                ok = keys.SetText(keys.WindowKey(n, "DefaultColumnSettings"), reviews->GetColumnSettingsInSaveFormat()) &&
                     ok;
                ok = keys.SetText(keys.WindowKey(n, "DefaultBranch"), reviews->GetMainlineName()) && ok;
                ok = keys.SetInt(keys.WindowKey(n, "DefaultFilterID"), static_cast<int>(reviews->GetCurrentFilterID())) &&
                     ok;
                ok = keys.SetText(keys.WindowKey(n, "Type"), "CodeReviews") && ok;
            }
        } else {
            auto* document = qobject_cast<CVRMDIWindow*>(window);
            // The user and the group view share the base that yields the column settings; other
            // windows leave this null and write no columns here.
            CMOXAdminListView* list = qobject_cast<CMOXUserView*>(window);
            if (!list) list = qobject_cast<CMOXSecurityGroupView*>(window);
            if (list)
                ok = keys.SetText(keys.WindowKey(n, "DefaultColumnSettings"), list->GetColumnSettingsInSaveFormat()) &&
                     ok;
            if (auto* shelves = qobject_cast<CMOXShelvesWindow*>(window)) {
                ok = keys.SetText(keys.WindowKey(n, "DefaultColumnSettings"), shelves->GetColumnSettingsInSaveFormat()) &&
                     ok;
                ok = keys.SetText(keys.WindowKey(n, "DefaultBranch"), shelves->GetMainlineName()) && ok;
                ok = keys.SetInt(keys.WindowKey(n, "DefaultFilterOption"), shelves->GetFilterOption()) && ok;
            }
            // The kind decides the text. A window whose kind has none, such as the risk window,
            // gets an empty Type, which replaces whatever an earlier save left under this number
            // and matches no kind on loading.
            const char* type = document ? TypeOfKind(document->GetDialogType()) : nullptr;
            ok = keys.SetText(keys.WindowKey(n, "Type"), CZQString(type ? type : "")) && ok;
        }
        // Stored 1-based, so that 0 can mean no active window: the third window, n = 2, is stored
        // as 3.
        if (window == active) ok = keys.SetInt(keys.Key("-ActiveWindow"), n + 1) && ok;
    }
    // These values come from the member defaults and not from the windows, so
    // SaveDefaultWindowSettingsToMemberVars has to have run for them to reflect what is open now.
    const SourceViewDefaults& d = m_sourceViewDefaults;
    ok = keys.SetBool(keys.Key("-DisplayBranchTree"), d.displayBranchTree) && ok;
    ok = keys.SetBool(keys.Key("-DisplayFileDetailsPane"), d.displayFileDetailsPane) && ok;
    ok = keys.SetInt(keys.Key("-BranchTreeWindowWidth"), d.branchTreeWidth) && ok;
    ok = keys.SetBool(keys.Key("-BranchTreeSortAscending"), d.branchTreeSortAscending) && ok;
    ok = keys.SetInt(keys.Key("-RepoTreeWindowWidth"), d.repoTreeWidth) && ok;
    ok = keys.SetBool(keys.Key("-RepoTreeSortAscending"), d.repoTreeSortAscending) && ok;
    ok = keys.SetInt(keys.Key("-FileListPaneHeight"), d.fileListPaneHeight) && ok;
    // Empty strings are not written here or below: the value stored earlier for this server stays
    // in place rather than being blanked.
    if (!d.defaultBranch.IsEmpty()) ok = keys.SetText(keys.Key("-DefaultBranch"), d.defaultBranch) && ok;
    if (!d.defaultRepo.IsEmpty()) ok = keys.SetText(keys.Key("-DefaultRepo"), d.defaultRepo) && ok;
    if (!d.columnSettings.IsEmpty()) ok = keys.SetText(keys.Key("-DefaultColumnSettings"), d.columnSettings) && ok;
    for (const TextDefault& text : kTextDefaults) {
        const CZQString& value = m_windowDefaults.*text.member;
        if (!value.IsEmpty()) ok = keys.SetText(keys.Key(text.suffix), value) && ok;
    }
    ok = keys.SetBool(keys.Key("-DefaultShowThumb"), d.showThumbnails) && ok;
    if (!m_windowDefaults.branchDiffSettings.IsEmpty())
        ok = keys.SetText(keys.Key("-DefaultBranchDiffSettings"), m_windowDefaults.branchDiffSettings) && ok;
    return ok;
}

// Loads the server-wide defaults only; the single windows are read by
// ShowWindowsFromSavedSettings. The keys match those at the end of SaveServerWindows.
bool CMOXDocWindow::GetSavedOptionsForConnectedServer(CZQRegistry* store) {
    CMOXClientDoc::GetSavedOptionsForConnectedServer(store);
    // A caller may pass its own store, which stays the caller's. Otherwise one is opened here, and
    // the local owner keeps it alive until the function returns.
    std::unique_ptr<CZQRegistry> own;
    if (!store) {
        own.reset(new CZQRegistry(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr));
        own->Init();
        store = own.get();
    }
    SourceViewDefaults& d = m_sourceViewDefaults;
    // A shelf link's mainline belongs to the server it came from.
    m_shelvesMainline = CZQString();
    m_restorePlacement.fullScreen = false;
    // Reset before reading, because an absent key leaves its variable alone: a server with no
    // saved layout would otherwise take over the panes, widths and sort orders of the server used
    // before it.
    d.displayBranchTree = false;
    d.displayFileDetailsPane = false;
    d.branchTreeWidth = d.repoTreeWidth = d.fileListPaneHeight = -1;
    d.branchTreeSortAscending = d.repoTreeSortAscending = true;
    CZQString server;
    // Without a usable server name the values reset above stand, and this still counts as success.
    if (!GetSafeServerNameForReg(server) || server.IsEmpty()) return true;
    const ServerKeys keys(*store, server);
    keys.Bool(keys.Key("-DisplayBranchTree"), d.displayBranchTree);
    keys.Bool(keys.Key("-DisplayFileDetailsPane"), d.displayFileDetailsPane);
    keys.Int(keys.Key("-BranchTreeWindowWidth"), d.branchTreeWidth);
    keys.Bool(keys.Key("-BranchTreeSortAscending"), d.branchTreeSortAscending);
    keys.Int(keys.Key("-RepoTreeWindowWidth"), d.repoTreeWidth);
    keys.Bool(keys.Key("-RepoTreeSortAscending"), d.repoTreeSortAscending);
    keys.Int(keys.Key("-FileListPaneHeight"), d.fileListPaneHeight);
    keys.Text(keys.Key("-DefaultBranch"), d.defaultBranch);
    keys.Text(keys.Key("-DefaultRepo"), d.defaultRepo);
    keys.Text(keys.Key("-DefaultColumnSettings"), d.columnSettings);
    for (const TextDefault& text : kTextDefaults) keys.Text(keys.Key(text.suffix), m_windowDefaults.*text.member);
    // This one is reset only once the server is known, directly before its key is read.
    d.showThumbnails = false;
    keys.Bool(keys.Key("-DefaultShowThumb"), d.showThumbnails);
    keys.Text(keys.Key("-DefaultBranchDiffSettings"), m_windowDefaults.branchDiffSettings);
    return true;
}

// Reopens the saved windows in their stored order, then activates one of them. Each round first
// loads a window's keys into the shared defaults and then calls the normal opening method, which
// takes no set-up as arguments; the reads therefore have to come before the opening.
void CMOXDocWindow::ShowWindowsFromSavedSettings(bool refresh) {
    CZQString server;
    int target = 0;
    if (!GetSafeServerNameForReg(server) || server.IsEmpty()) {
        ViewMOXSource(false, false);
    } else {
        CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        store.Init();
        const ServerKeys keys(store, server);
        // Stays 0 when this server has no saved list, which leads to the plain source view after
        // the loop.
        int count = 0;
        keys.Int(keys.Key("-OpenWindows"), count);
        // Windows of a kind that could not be opened again.
        int notReopened = 0;
        SourceViewDefaults& d = m_sourceViewDefaults;
        // A window's placement stays in force for the windows after it whose
        // own keys are absent.
        RestorePlacement& place = m_restorePlacement;
        place.maximized = true;
        place.minimized = false;
        // Starting values for a first window with no stored placement: 500 by 350 at the origin.
        // They are declared outside the loop so that they carry over from window to window.
        int x = 0, y = 0, width = 500, height = 350;
        for (int n = 0; n < count; ++n) {
            keys.Bool(keys.WindowKey(n, "WindowMaximized"), place.maximized);
            keys.Bool(keys.WindowKey(n, "WindowMinimized"), place.minimized);
            keys.Int(keys.WindowKey(n, "WindowX"), x);
            keys.Int(keys.WindowKey(n, "WindowY"), y);
            keys.Int(keys.WindowKey(n, "WindowWidth"), width);
            keys.Int(keys.WindowKey(n, "WindowHeight"), height);
            // The second corner is inclusive: x = 20 and width = 500 give a right edge of 519, and
            // QRect reports a width of 500 again.
            place.rect = QRect(QPoint(x, y), QPoint(x + width - 1, y + height - 1));
            keys.Bool(keys.WindowKey(n, "ShowMacToolbar"), m_showToolbar);
            keys.Bool(keys.WindowKey(n, "DisplayBranchTree"), d.displayBranchTree);
            keys.Bool(keys.WindowKey(n, "DisplayFileDetailsPane"), d.displayFileDetailsPane);
            keys.Int(keys.WindowKey(n, "BranchTreeWindowWidth"), d.branchTreeWidth);
            keys.Bool(keys.WindowKey(n, "BranchTreeSortAscending"), d.branchTreeSortAscending);
            keys.Int(keys.WindowKey(n, "RepoTreeWindowWidth"), d.repoTreeWidth);
            keys.Bool(keys.WindowKey(n, "RepoTreeSortAscending"), d.repoTreeSortAscending);
            keys.Int(keys.WindowKey(n, "FileListPaneHeight"), d.fileListPaneHeight);
            keys.Text(keys.WindowKey(n, "DefaultBranch"), d.defaultBranch);
            keys.Text(keys.WindowKey(n, "DefaultRepo"), d.defaultRepo);
            keys.Bool(keys.WindowKey(n, "DefaultShowThumb"), d.showThumbnails);
            CZQString type;
            if (!keys.Text(keys.WindowKey(n, "Type"), type)) continue;
            WindowDefaults& w = m_windowDefaults;
            int number = 0;
            if (type == "SourceView") {
                // Column settings are read per kind, since the one key "DefaultColumnSettings"
                // feeds a different default for each type.
                keys.Text(keys.WindowKey(n, "DefaultColumnSettings"), d.columnSettings);
                if (!ViewMOXSource(true, false)) ++notReopened;
            } else if (type == "Users" || type == "Groups") {
                const bool users = type == "Users";
                // The conditional yields a reference to one of the two members, so the text is
                // read straight into the chosen one.
                keys.Text(keys.WindowKey(n, "DefaultColumnSettings"), users ? w.userColumns : w.groupColumns);
                // Reopened only while the user may still view them.
                const std::shared_ptr<CMOXNewSecurity> security = ClientCache()->GetClientCache().GetSecurity();
                // A missing security record counts as not allowed. The check below then
                // short-circuits, and the view is not opened at all.
                const bool allowed = security && security->CanUserDo(users ? kViewUser : kViewSecurityGroup);
                if (!allowed || !(users ? ViewMOXUsers(refresh, true) : ViewMOXSecurityGroups(refresh, true)))
                    ++notReopened;
            } else if (type == "Shelves") {
                keys.Text(keys.WindowKey(n, "DefaultColumnSettings"), w.shelfColumns);
                // The filter changes only when its key exists; otherwise the server-wide or
                // previous value stays.
                if (keys.Int(keys.WindowKey(n, "DefaultFilterOption"), number))
                    w.shelfFilterOption = static_cast<uint32_t>(number);
                if (!ViewMOXShelves(refresh, true)) ++notReopened;
            } else if (type == "CodeReviews") {
                keys.Text(keys.WindowKey(n, "DefaultColumnSettings"), w.codeReviewListColumns);
                if (keys.Int(keys.WindowKey(n, "DefaultFilterID"), number))
                    w.codeReviewFilterID = static_cast<uint32_t>(number);
                // Its "DefaultBranch" names the mainline.
                if (!ReopenCodeReviewList(NewWindowMainline(true))) ++notReopened;
            } else if (type == "FindInFiles") {
                slotactionViewFindInFiles();
                // The slot returns nothing, so success is judged by whether the window exists
                // afterwards.
                if (!GetFindInFilesWindow()) ++notReopened;
            }
        }
        int active = 0;
        // Turns the 1-based number back into an index: a stored 3 selects index 2. A missing key
        // or a 0 keeps the target at 0, the first window.
        if (keys.Int(keys.Key("-ActiveWindow"), active) && active > 0) target = active - 1;
        // Ensures a source view when the saved list was empty or each entry was counted as
        // refused, for example two saved windows that both failed to open.
        if (count == 0 || notReopened == count) ViewMOXSource(false, false);
    }
    PrepareForUIChange(true);
    const QList<QWidget*> windows = GetWindowList();
    // The target is a position from the saved list and may lie beyond the windows now open;
    // nothing is activated then.
    if (target < 0 || target >= windows.size() || !windows[target]) return;
    QWidget* window = windows[target];
    // Docked, the document sits inside a subwindow, and it is the subwindow the MDI area can
    // activate, so the one holding this document is looked up.
    if (m_dockedUIMode && m_mdiArea) {
        for (QMdiSubWindow* sub : m_mdiArea->subWindowList())
            if (sub->widget() == window) m_mdiArea->setActiveSubWindow(sub);
    } else {
        window->activateWindow();
        // The start ends with it active (ActivateTheWindowWorkedIn).
        m_reopenedActiveWindow = qobject_cast<CVRMDIWindow*>(window);
    }
    // Activation alone does not settle the keyboard focus: a source view has it placed on its
    // repository side, and the action manager is told which view the commands now act on.
    if (auto* view = qobject_cast<CMOXSourceView*>(window)) {
        view->SetFocusToRepo();
        m_actionManager->SourceViewGainedFocus(view);
    }
}

CVRMDIWindow* CMOXDocWindow::ReopenCodeReviewList(const CZQString& mainline) {
    // Without a mainline there is nothing to list; the null makes the caller count the window as
    // not reopened.
    if (mainline.IsEmpty()) return nullptr;
    CMOXCodeReviewListWindow* window = NewCodeReviewListWindow(mainline);
    ShowNewWindow(window, true);
    return window;
}
