/*
 * Fills the drop-down menus of the main window and the context menus of its views with commands
 * taken from one shared CMOXActions table. CreateMenu checks the kind, picks up the user's layout,
 * and passes bar kinds to AddBarEntries and the rest to AddContextEntries. The three source-view
 * kinds go on to AddSourceViewEntries, which feeds item numbers, configured or default, to
 * AddSourceViewItem. Menus hold the same QAction objects, so a command's text or enabled state
 * changes wherever it appears. UpdateCodeReviewCommentVersionItems works on a comments menu that
 * CreateMenu has already filled.
 */
#include "gui/framework/commands/CMOXPopupMenu.h"

#include <QAction>
#include <cstddef>
#include <iterator>

#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXActionsGroups.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXContextMenuItems.h"

namespace {

// Appends entries to one menu; a command the table has not built is left
// out, and a two-action command shows its menu action.
struct Entries {
    // Borrowed, not owned. Adding an existing QAction to a QMenu does not transfer ownership
    // either, so the commands outlive the menus that list them.
    QMenu* menu;

    // The null test is what lets the long chains below name commands without checking them one by
    // one: a missing command leaves no gap and no blank entry.
    Entries& operator<<(QAction* action) {
        if (action) menu->addAction(action);
        return *this;
    }
    // Passes the menu action on to the QAction overload, so a two-action command whose menu action
    // is null is left out as well.
    Entries& operator<<(CMOXAction* command) {
        if (command) *this << command->m_pMenuAction;
        return *this;
    }
    // Returns the object so that a chain can go on after the separator. The separator is added
    // even if every command after it turns out to be null; QMenu by default collapses neighbouring
    // separators and hides leading and trailing ones.
    Entries& Separator() {
        menu->addSeparator();
        return *this;
    }
};

// One numbered item of a source-view menu: a command of the main window's
// table; an item that is neither (a submenu, or one of two entries) is
// added by the menu itself.
struct SourceViewItem {
    // The three constructors are implicit on purpose: a table line can then be written as a bare
    // member pointer, and its type selects the plain or the dual field.
    SourceViewItem(QAction* CMOXActions::*plain) : plain(plain) {}
    SourceViewItem(CMOXAction* CMOXActions::*dual) : dual(dual) {}
    // Needed as an exact match for nullptr, which would otherwise convert equally well to either
    // member pointer type and be ambiguous. It leaves both fields null.
    SourceViewItem(std::nullptr_t) {}
    // At most one of the two fields is set. They are member pointers, not actions, so the tables
    // can be constant and are resolved against whichever CMOXActions object is passed in.
    QAction* CMOXActions::*plain = nullptr;
    CMOXAction* CMOXActions::*dual = nullptr;
};

using A = CMOXActions;

// The item numbers of the three menus, from 1: the user's settings store
// them, so each keeps its meaning.
const SourceViewItem kBranchTreeItems[] = {
    &A::actionBranchMaintenance, &A::actionFreezeBranch, &A::actionRemoveBaseRepo, &A::actionVoidCheckOut,
    &A::actionPromoteBranch, &A::actionRebaseBranch, &A::actionRollbackPromote, &A::actionRollbackRebase,
    &A::actionCreateBranch,
    nullptr,  // 10: "Re&name Branch..." and "&Rename Mainline Branch..."
    &A::actionRemoveBranch, &A::actionBranchDiff, &A::actionUpgradeBranch,
    nullptr,  // 14: "Branch &Attributes"
    &A::actionResolveCustomFieldsWorkflow, &A::actionBranchProperties, &A::actionConvertMainline,
    &A::actionUpgradeLegacyLabels, &A::actionGraphicalBranchTree, &A::actionAddBookmark,
    nullptr,  // 21: "Branch &Indexing"
};

// Item n sits at index n - 1, so position is the number: item 4 is actionGet and item 29, the
// last, is actionViewFindInFiles. New commands can only go at the end; inserting or reordering
// would shift the numbers in kDefaultRepositoryTree and in stored layouts.
const SourceViewItem kRepositoryTreeItems[] = {
    &A::actionDoAdvancedFilter, &A::actionPromoteFile, &A::actionRebaseFile, &A::actionGet, &A::actionCheckIn,
    &A::actionCheckOut, &A::actionUndoCheckOut, &A::actionAddToLabel, &A::actionCreateShare, &A::actionBreakShare,
    &A::actionHistory, &A::actionWorkingDirDifferences, &A::actionAddFile, &A::actionCreateRepo,
    &A::actionRenameRepo, &A::actionRemoveRepo, &A::actionCloak, &A::actionSetWorkingDir, &A::actionCreateBranch,
    &A::actionBranchDiff, &A::actionChangeState, &A::actionProperties, &A::actionBulkFieldChange,
    &A::actionRepoOpenWorkingDir, &A::actionMoveRepo, &A::actionShelveFile, &A::actionAddBookmark,
    &A::actionAddToCodeReview, &A::actionViewFindInFiles,
};

// Numbered separately from the repository table: item 4 is actionCheckIn here but actionGet there.
// A number therefore means nothing without the menu kind it belongs to.
const SourceViewItem kFileListItems[] = {
    &A::actionPromoteFile, &A::actionRebaseFile, &A::actionGet, &A::actionCheckIn, &A::actionCheckOut,
    &A::actionUndoCheckOut, &A::actionAddToLabel, &A::actionCreateShare, &A::actionBreakShare, &A::actionHistory,
    &A::actionDifferences, &A::actionMerge, &A::actionViewFile, &A::actionEditFile, &A::actionRenameFile,
    &A::actionRemoveFile, &A::actionAttachToDefect,
    nullptr,  // 18: "S&tate"
    &A::actionProperties, &A::actionBulkFieldChange, &A::actionFileOpenWorkingDir, &A::actionAnnotate,
    &A::actionDuplicateChanges, &A::actionMoveFile, &A::actionGraphicalHistory, &A::actionShelveFile,
    &A::actionAddBookmark, &A::actionReviewFile, &A::actionAddToCodeReview, &A::actionViewCodeReviewsForFile,
    &A::actionViewUnaddressedComments, &A::actionOpenLocalFile,
};

// The menus a user has not configured (0: a separator); each ends with
// "&Info" (and the file list menu first with its state submenu).
const int32_t kDefaultBranchTree[] = {5, 6, 0, 7, 8, 0, 9, 10, 11, 12, 19, 0, 14, 21, 0};
// Read through kRepositoryTreeItems, the first group 4, 6, 5, 26, 7 gives Get, CheckOut, CheckIn,
// ShelveFile and UndoCheckOut. The closing 0 sets off the Info command that AddSourceViewEntries
// appends.
const int32_t kDefaultRepositoryTree[] = {4, 6, 5, 26, 7, 0, 11, 12, 0, 13, 14, 15, 16, 18, 24, 0, 19, 20, 0};
// Item 18, the state submenu, is absent because AddSourceViewEntries adds it after the closing
// separator. Listing it here too would create two submenus, with m_pStateMenu pointing only to the
// second.
const int32_t kDefaultFileList[] = {3, 5, 4, 26, 6, 12, 0, 10, 25, 11, 22, 28, 0, 13, 14, 15, 16, 24, 21, 0, 17, 0};

// The state submenu: item 18 of the file list menu.
constexpr int32_t kStateItem = 18;

// Returns a reference to one function-local static, so the same function both stores and reads the
// pointer. It is shared by all menus of the process and is null until something is installed.
CMOXPopupMenu::PluginEntry& InstalledPluginEntry() {
    static CMOXPopupMenu::PluginEntry entry = nullptr;
    return entry;
}

}  // namespace

// Has to run before a menu with plug-in items is created: AddSourceViewItem reads the pointer
// while building and leaves those items out if it is null. Menus built earlier are not updated. A
// later call replaces the function, and null removes it.
void CMOXPopupMenu::InstallPluginEntry(PluginEntry entry) { InstalledPluginEntry() = entry; }

// The parent is also remembered because AddSubmenu gives it to the submenus. A null document is
// accepted: no layout is fetched then, and the source-view menus fall back to their defaults.
CMOXPopupMenu::CMOXPopupMenu(QWidget* parent, CMOXClientDoc* doc)
    : QMenu(parent), m_pParentWidget(parent), m_pDoc(doc) {}

bool CMOXPopupMenu::CreateMenu(MOXMenu kind, const CMOXActions* actions) { return CreateMenu(kind, actions, this); }

// Appends to target without clearing it, so a second call on the same menu adds the entries again.
// The layout and the state submenu pointer are kept in this object even when target is another
// menu. False means nothing was added because of a null argument or a kind out of range; true does
// not promise that any entry was added.
bool CMOXPopupMenu::CreateMenu(MOXMenu kind, const CMOXActions* actions, CMOXPopupMenu* target) {
    // The range tests here and the split at MenuHelp rely on the order of the enumeration: bar
    // menus run from MenuFile to MenuHelp, and context menus follow up to MenuStarTeamConvert. A
    // new kind has to be placed inside the matching stretch.
    if (!actions || !target || kind < MenuFile || kind > MenuStarTeamConvert) return false;
    // Fetched only while none is held, so later calls on this object keep using the layout found
    // first.
    if (!m_pContextMenuItems && m_pDoc) m_pContextMenuItems = m_pDoc->GetUserOptions().GetContextMenuItems();
    if (kind <= MenuHelp)
        AddBarEntries(kind, *actions, target);
    else
        AddContextEntries(kind, *actions, target);
    return true;
}

// Appends an empty submenu to target at the current position and returns it for the caller to
// fill. Its parent is m_pParentWidget, not target, so deleting target does not delete it. It gets
// no document, since its entries are added from outside and it needs no layout of its own.
CMOXPopupMenu* CMOXPopupMenu::AddSubmenu(CMOXPopupMenu* target, const QString& title, bool titleOnMenu) {
    auto* submenu = new CMOXPopupMenu(m_pParentWidget, nullptr);
    // addMenu returns the submenu's own menuAction. QMenu::setTitle writes the text of that same
    // action, so either branch below labels the entry seen in target.
    QAction* entry = target->addMenu(submenu);
    if (titleOnMenu)
        submenu->setTitle(title);
    else
        entry->setText(title);
    return submenu;
}

// Order of statements is order on screen. Chains on `menu` write to target itself, while chains on
// a separate Entries object write to a submenu.
void CMOXPopupMenu::AddBarEntries(MOXMenu kind, const CMOXActions& a, CMOXPopupMenu* target) {
    Entries menu{target};
    switch (kind) {
    case MenuFile:
        menu << a.actionConnect << a.actionDisconnect;
        menu.Separator() << a.actionSaveFileList << a.actionPrintFileList;
        menu.Separator() << a.actionGoToLocation << a.actionExit;
        break;
    case MenuEdit:
        menu << a.actionSelectAll << a.actionSelectNone;
        menu.Separator() << a.actionClearActivityLog;
        menu.Separator() << a.actionViewFindInFiles << a.actionDoAdvancedFilter;
        break;
    case MenuView: {
        menu << a.actionViewSourceTree << a.actionViewExistingSourceTree << a.actionUsers << a.actionSecurityGroups
             << a.actionViewShelves << a.actionViewCodeReviews;
        menu.Separator();
        // AddSubmenu has already put the entry into target when the temporary Entries starts to
        // fill the submenu. The next `menu <<` therefore continues in the View menu, just below
        // that entry.
        Entries{AddSubmenu(target, QStringLiteral("Source &File List"))}
            << a.actionViewSourceDetails << a.actionViewSourceThumbs;
        menu << a.actionViewBranchTree << a.actionViewDetailsPane << a.actionViewActivityLog
             << a.actionViewPendingChangelists << a.actionStatusBar;
        menu.Separator() << a.actionToolbarHideShowMac << a.actionToolbarCustomizeMac;
        menu.Separator();
        Entries{AddSubmenu(target, QStringLiteral("User &Interface Mode"))} << a.actionViewSemiSDI << a.actionViewMDI;
        menu.Separator() << a.actionHardRefresh;
        // The form of the newest desktop release: the separator stays, the
        // full-screen entry is not carried.
        menu.Separator();
        break;
    }
    case MenuActivities: {
        menu << a.actionGet << a.actionCheckOut << a.actionCheckIn << a.actionShelveFile << a.actionUndoCheckOut
             << a.actionMerge;
        menu.Separator() << a.actionHistory << a.actionGraphicalHistory << a.actionDifferences << a.actionAnnotate;
        menu.Separator();
        Entries{AddSubmenu(target, QStringLiteral("&Code Review"))}
            << a.actionReviewFile << a.actionAddToCodeReview << a.actionViewCodeReviewsForFile
            << a.actionViewUnaddressedComments;
        menu.Separator() << a.actionAddFile << a.actionViewFile << a.actionEditFile << a.actionOpenLocalFile
                         << a.actionRenameFile << a.actionRemoveFile << a.actionMoveFile << a.actionCreateShare
                         << a.actionBreakShare;
        menu.Separator() << a.actionAttachToDefect;
        menu.Separator();
        Entries{AddSubmenu(target, QStringLiteral("&Advanced"))}
            << a.actionAddToLabel << a.actionBulkFieldChange << a.actionChangeState;
        menu << a.actionProperties;
        break;
    }
    case MenuRepository:
        menu << a.actionCreateRepo << a.actionRenameRepo << a.actionRemoveRepo << a.actionMoveRepo
             << a.actionPushToRepository;
        menu.Separator() << a.actionCloak << a.actionSetWorkingDir << a.actionWorkingDirDifferences;
        break;
    case MenuBranch: {
        menu << a.actionPromoteBranch << a.actionRebaseBranch;
        menu.Separator() << a.actionRollbackPromote << a.actionRollbackRebase;
        menu.Separator() << a.actionPromoteFile << a.actionRebaseFile << a.actionDuplicateChanges;
        menu.Separator() << a.actionCreateBranch << a.actionRenameBranch << a.actionRemoveBranch << a.actionBranchDiff
                         << a.actionGraphicalBranchTree;
        menu.Separator();
        // This submenu and the indexing one are built a second time in AddSourceViewItem, as items
        // 14 and 21 of the branch tree menu. The command lists are the same in both places, so a
        // command added here belongs there as well.
        CMOXPopupMenu* attributes = AddSubmenu(target, QStringLiteral("Branch &Attributes"));
        // The pixmap is reached through a global pointer that is tested before it is dereferenced;
        // if it is null, the submenu is shown without an icon.
        if (g_ppixmapBranchAttributes) attributes->menuAction()->setIcon(QIcon(*g_ppixmapBranchAttributes));
        Entries{attributes} << a.actionBranchAttribFrozen << a.actionBranchAttribActive << a.actionBranchAttribCOD
                            << a.actionBranchAttribHidden;
        CMOXPopupMenu* indexing = AddSubmenu(target, QStringLiteral("Branch &Indexing"));
        if (g_ppixmapBranchIndexing) indexing->menuAction()->setIcon(QIcon(*g_ppixmapBranchIndexing));
        Entries{indexing} << a.actionBranchIndexOn << a.actionBranchIndexOff;
        menu.Separator() << a.actionBranchProperties;
        break;
    }
    case MenuBookmarks:
        menu << a.actionAddBookmark << a.actionManageBookmarks;
        break;
    case MenuTools: {
        // Held in a named object because the groups below need it again: `admin.Separator()` draws
        // its lines inside the Administration submenu, where `menu.Separator()` would draw them in
        // Tools.
        Entries admin{AddSubmenu(target, QStringLiteral("&Administration"))};
        admin << a.actionCreateBaseRepo << a.actionExportRepoToMainline << a.actionAddExistingBaseRepo
              << a.actionUpgradeBranch << a.actionConvertMainline << a.actionResolveCustomFieldsWorkflow
              << a.actionUpgradeLegacyLabels << a.actionRenameMainline << a.actionRemoveBaseRepo
              << a.actionDestroyMainline;
        admin.Separator() << a.actionVoidCheckOut << a.actionBranchMaintenance << a.actionLockDatabase;
        admin.Separator() << a.actionEditCustomFields << a.actionWorkflow << a.actionShadowFolders
                          << a.actionTriggers << a.actionViewServerLog << a.actionMailQueue
                          << a.actionRDBMSMaintenance << a.actionProxyMaintenance << a.actionDefaultUserOptions
                          << a.actionServerOptions;
        Entries{AddSubmenu(target, QStringLiteral("&Pelcor ALM Integration"))}
            << a.actionZQUserSettings << a.actionZQDBSettings;
        Entries{AddSubmenu(target, QString::fromLatin1(kIntegrationMenuTitle))}
            << a.actionExternalIssueUserSettings;
        // Back in the Tools menu itself, under the three submenu entries added above.
        menu.Separator() << a.actionFilters << a.actionChangelists << a.actionManageLabels << a.actionReports;
        Entries{AddSubmenu(target, QStringLiteral("&Quick Report"))}
            << a.actionQuickReportAuditLog << a.actionQuickReportCodeReviewCoverage << a.actionQuickReportHistory
            << a.actionQuickReportList << a.actionQuickReportTrend << a.actionQuickReportWorkflowProgress;
        menu << a.actionAnalyzeRisk << a.actionTrackChanges << a.actionMyEmailNotif
             << a.actionEditWorkingDirectories << a.actionCloakedRepositories << a.actionChangePassword
             << a.actionUserOptions;
        break;
    }
    case MenuWindow:
        // Never empty; the main window refills it before it shows.
        target->addAction(QStringLiteral("Placeholder"));
        break;
    case MenuHelp:
        menu << a.actionTavrinMOXHelp << a.actionDisplayWhatsNew << a.actionDisplayNewsAndInfo;
        menu.Separator() << a.actionEmailTechSupport;
        Entries{AddSubmenu(target, QStringLiteral("&WWW Resources"))}
            << a.actionWWWCorvaneSoftware << a.actionWWWUpdates << a.actionWWWResourceCenter
            << a.actionWWWKnowledgebase;
        menu << a.actionGenerateSupportFile << a.actionHelpAbout << a.actionPreferences;
        break;
    default:
        break;
    }
}

// Adds what one item number stands for. The kind must be one of the three source-view menus,
// because the table choice below treats anything but the branch and repository trees as the file
// list. Numbers may come from stored settings, so an unknown one is ignored without an error.
// Items that are not a single command are handled first, since their table slots are empty. The
// defaultMenu flag affects only how the state submenu gets its title and icon.
void CMOXPopupMenu::AddSourceViewItem(MOXMenu kind, int32_t item, const CMOXActions& a, CMOXPopupMenu* target,
                                      bool defaultMenu) {
    Entries menu{target};
    if (item == 0) {
        menu.Separator();
        return;
    }
    // One number yields two entries in the branch tree only. In the repository tree the same 10
    // passes this test and reaches index 9, actionBreakShare.
    if (kind == MenuBranchTree && item == 10) {
        menu << a.actionRenameBranch << a.actionRenameMainline;
        return;
    }
    if (kind == MenuBranchTree && (item == 14 || item == 21)) {
        const bool attributes = item == 14;
        // A new submenu object is made for each menu, but the actions put into it are the shared
        // ones, so a check mark or enabled state set on them shows here and on the menu bar alike.
        CMOXPopupMenu* submenu =
            AddSubmenu(target, attributes ? QStringLiteral("Branch &Attributes") : QStringLiteral("Branch &Indexing"));
        submenu->menuAction()->setIcon(
            MOXActionGroups::IconOf(attributes ? &g_ppixmapBranchAttributes : &g_ppixmapBranchIndexing));
        if (attributes)
            Entries{submenu} << a.actionBranchAttribFrozen << a.actionBranchAttribActive << a.actionBranchAttribCOD
                             << a.actionBranchAttribHidden;
        else
            Entries{submenu} << a.actionBranchIndexOn << a.actionBranchIndexOff;
        return;
    }
    // Tested together with the kind, because 18 is an ordinary command in the other two tables:
    // actionUpgradeLegacyLabels for the branch tree and actionSetWorkingDir for the repository
    // tree.
    if (kind == MenuFileList && item == kStateItem) {
        // The source view fills it with the states the selection may take.
        CMOXPopupMenu* submenu = AddSubmenu(target, QStringLiteral("S&tate"), defaultMenu);
        const QIcon icon = MOXActionGroups::IconOf(&g_ppixmapChangeState);
        if (defaultMenu)
            submenu->setIcon(icon);
        else
            submenu->menuAction()->setIcon(icon);
        // Stored in the object that builds the menu, not in target, so the code that fills the
        // states must ask the builder. If a layout lists item 18 twice, the pointer refers to the
        // later submenu and the earlier one stays empty.
        m_pStateMenu = submenu;
        return;
    }
    const SourceViewItem* items = kind == MenuBranchTree       ? kBranchTreeItems
                                  : kind == MenuRepositoryTree ? kRepositoryTreeItems
                                                               : kFileListItems;
    // The size has to be taken from the arrays themselves, because `items` is a plain pointer that
    // no longer knows its length. Both selections must test the kinds in the same way, or the
    // range check below would guard the wrong table.
    const int32_t count = kind == MenuBranchTree       ? int32_t(std::size(kBranchTreeItems))
                          : kind == MenuRepositoryTree ? int32_t(std::size(kRepositoryTreeItems))
                                                       : int32_t(std::size(kFileListItems));
    // Has to come before the range check, which drops any number beyond the end of the built-in
    // table.
    if (item >= CMOXContextMenuItems::kFirstPluginItem) {
        // A plug-in command of the layout's list for this menu; its rules
        // enable and show it here as on the menu bar.
        const CMOXContextMenuItems::Menu menuOfKind = kind == MenuBranchTree       ? CMOXContextMenuItems::kBranchMenu
                                                      : kind == MenuRepositoryTree ? CMOXContextMenuItems::kRepositoryMenu
                                                                                   : CMOXContextMenuItems::kFileMenu;
        // Three things must be present: a layout, an installed function and an action under this
        // number. The double call first obtains the function pointer and then calls it to turn the
        // plug-in action into a menu entry; if that yields null, Entries leaves it out.
        if (m_pContextMenuItems && InstalledPluginEntry())
            if (CMOXPluginAction* action = m_pContextMenuItems->GetPluginAction(menuOfKind, item))
                menu << InstalledPluginEntry()(action);
        return;
    }
    // Rejects negative numbers and those past the table's end. For the repository tree, 29 still
    // reaches actionViewFindInFiles at index 28, while 30 adds nothing.
    if (item < 1 || item > count) return;
    const SourceViewItem& entry = items[item - 1];
    if (entry.plain)
        menu << a.*entry.plain;
    else if (entry.dual)
        menu << a.*entry.dual;
}

// Answers which action stands behind an item number without building a menu. The result is null
// for separators, submenu items, plug-in numbers, numbers out of range, other kinds of menu and
// commands the table has not built, so callers have to test it. For example, file list item 10
// gives actionHistory and item 18 gives null.
QAction* CMOXPopupMenu::SourceViewItemCommand(MOXMenu kind, int32_t item, const CMOXActions& a) {
    // This item adds two entries to the menu but only one action can be returned; the branch
    // rename stands for both.
    if (kind == MenuBranchTree && item == 10) return a.actionRenameBranch;
    const SourceViewItem* items = kind == MenuBranchTree       ? kBranchTreeItems
                                  : kind == MenuRepositoryTree ? kRepositoryTreeItems
                                  : kind == MenuFileList       ? kFileListItems
                                                               : nullptr;
    const int32_t count = kind == MenuBranchTree       ? int32_t(std::size(kBranchTreeItems))
                          : kind == MenuRepositoryTree ? int32_t(std::size(kRepositoryTreeItems))
                                                       : int32_t(std::size(kFileListItems));
    // The null table is tested first: for a kind outside the three, `count` still holds the size
    // of the file list and says nothing useful.
    if (!items || item < 1 || item > count) return nullptr;
    const SourceViewItem& entry = items[item - 1];
    if (entry.plain) return a.*entry.plain;
    // The command itself is tested before its member is read. In the menu-building path Entries
    // does this test, but here the pointer is dereferenced directly.
    if (entry.dual && a.*entry.dual) return (a.*entry.dual)->m_pMenuAction;
    return nullptr;
}

// Uses either the user's list or the defaults, not a mix. A configured menu gets just what it
// lists, with no Info command or state submenu appended, so those appear only if their numbers are
// in the list.
void CMOXPopupMenu::AddSourceViewEntries(MOXMenu kind, const CMOXActions& a, CMOXPopupMenu* target) {
    const LArray* configured = nullptr;
    if (m_pContextMenuItems) {
        const CMOXContextMenuItems& layout = *m_pContextMenuItems;
        configured = kind == MenuBranchTree       ? &layout.GetBranchItems()
                     : kind == MenuRepositoryTree ? &layout.GetRepositoryItems()
                                                  : &layout.GetFileItems();
        // An empty list counts as not configured, so the default menu appears instead of an empty
        // one.
        if (configured->GetCount() == 0) configured = nullptr;
    }
    if (configured) {
        // LArray is indexed from 1 here, so the loop runs up to and including the count, unlike
        // the zero-based loop over the defaults below.
        for (uint32_t i = 1; i <= configured->GetCount(); ++i) {
            // Reset on each pass so that a number from the previous entry cannot carry over; a
            // value left at 0 is treated as a separator.
            int32_t item = 0;
            configured->FetchItemAt(i, &item);
            AddSourceViewItem(kind, item, a, target, false);
        }
        return;
    }
    // Pointer and length are chosen by the same two tests, and must stay in step just as in
    // AddSourceViewItem.
    const int32_t* defaults = kind == MenuBranchTree       ? kDefaultBranchTree
                              : kind == MenuRepositoryTree ? kDefaultRepositoryTree
                                                           : kDefaultFileList;
    const size_t count = kind == MenuBranchTree       ? std::size(kDefaultBranchTree)
                         : kind == MenuRepositoryTree ? std::size(kDefaultRepositoryTree)
                                                      : std::size(kDefaultFileList);
    for (size_t i = 0; i < count; ++i) AddSourceViewItem(kind, defaults[i], a, target, true);
    Entries menu{target};
    // The branch menu ends with the general Info command, not Branch Info;
    // the file menu with its state submenu and Info.
    if (kind == MenuFileList) AddSourceViewItem(kind, kStateItem, a, target, true);
    // Each default list ends with 0, so this command lands in a group of its own or, in the file
    // list menu, in one group with the state submenu.
    menu << a.actionProperties;
}

// Only the first three kinds depend on the user's layout; the others are fixed lists. A kind
// without a case adds nothing, yet CreateMenu still returns true for it.
void CMOXPopupMenu::AddContextEntries(MOXMenu kind, const CMOXActions& a, CMOXPopupMenu* target) {
    Entries menu{target};
    switch (kind) {
    case MenuBranchTree:
    case MenuRepositoryTree:
    case MenuFileList:
        AddSourceViewEntries(kind, a, target);
        break;
    case MenuUsers:
        menu << a.actionContextView << a.actionContextAdd << a.actionContextEdit << a.actionContextDelete
             << a.actionContextRetrieve;
        break;
    // View, Add, Edit and Delete are the same action objects as in the users menu. Anything that
    // enables or relabels them for one list changes them for the other, so their state has to be
    // set for the list being shown.
    case MenuSecurityGroups:
        menu << a.actionContextView << a.actionContextAdd << a.actionContextEdit << a.actionContextDelete
             << a.actionContextDuplicate;
        break;
    case MenuRepositoryBrowser:
        menu << a.actionCreateRepo << a.actionSetWorkingDir << a.actionProperties;
        break;
    case MenuFileListHeader:
        menu << a.actionListColIcon << a.actionListColFilename << a.actionListColVersion << a.actionListColStatus
             << a.actionListColSize << a.actionListColType << a.actionListColLastCheckIn
             << a.actionListColCheckedOutBy << a.actionListColCheckOutDate << a.actionListColCheckOutLocation
             << a.actionListColCheckOutComputer << a.actionListColLastModified << a.actionListColRepository
             << a.actionListColState;
        break;
    case MenuHistory:
        menu << a.actionHistoryDetails << a.actionHistoryDifferences << a.actionHistoryDifferencesReport;
        menu.Separator() << a.actionHistoryGet << a.actionHistoryCheckOut << a.actionHistoryViewFile
                         << a.actionHistoryEditFile << a.actionHistoryRollbackFile << a.actionHistoryTrackChanges;
        menu.Separator() << a.actionHistoryReviewChanges << a.actionHistoryAddToCodeReview
                         << a.actionHistoryViewCodeReviews;
        menu.Separator() << a.actionHistoryAttachToDefect << a.actionHistoryViewDefect
                         << a.actionHistoryViewChangelist << a.actionHistorySetState << a.actionHistoryCreateLabel
                         << a.actionHistoryShowLabel << a.actionHistoryFileHistory;
        break;
    case MenuHistoryHeader:
        menu << a.actionHistoryColVersion << a.actionHistoryColUser << a.actionHistoryColTimestamp
             << a.actionHistoryColAction << a.actionHistoryColChangelist << a.actionHistoryColComments
             << a.actionHistoryColBranch << a.actionHistoryColFileName << a.actionHistoryColDestinationBranch
             << a.actionHistoryColSourceBranch << a.actionHistoryColBranchVersion << a.actionHistoryColState
             << a.actionHistoryColLabel << a.actionHistoryColRepositoryPath;
        break;
    case MenuPendingChangelists:
        menu << a.actionCLDetails;
        menu.Separator() << a.actionCLCommitCL << a.actionCLRenameCL << a.actionCLRemoveCL;
        menu.Separator() << a.actionCLSetComment << a.actionCLLinkWithDefects << a.actionCLEditAction
                         << a.actionCLMoveAction << a.actionCLRemoveAction << a.actionCLDifferences
                         << a.actionCLEditFile << a.actionCLMerge << a.actionCLAddToCodeReview;
        break;
    // Details, Differences and AddToCodeReview are shared with the pending changelists menu, so
    // their state must suit whichever of the two is about to open.
    case MenuCommittedChangelists:
        menu << a.actionCLDetails;
        menu.Separator() << a.actionCLGet << a.actionCLHistory << a.actionCLDifferences << a.actionCLViewFile
                         << a.actionCLLabel << a.actionCLAddToCodeReview << a.actionCLDuplicateChanges
                         << a.actionCLRollbackChanges;
        break;
    case MenuRepositoryProperties:
        menu << a.actionRepoPropHistory << a.actionRepoPropProperties << a.actionRepoPropRestore
             << a.actionRepoPropDestroy;
        break;
    // Apart from Copy, these are the commands of the Edit menu on the menu bar, not separate ones
    // for the log.
    case MenuActivityLog:
        menu << a.actionCopy << a.actionSelectAll << a.actionSelectNone << a.actionClearActivityLog;
        break;
    case MenuBranchDiff:
        menu << a.actionBranchDiffDifferences << a.actionBranchDiffDiffReport << a.actionBranchDiffView
             << a.actionBranchDiffHistory << a.actionBranchDiffProperties;
        menu.Separator() << a.actionBranchDiffRemove << a.actionBranchDiffRestore << a.actionBranchDiffRename;
        menu.Separator() << a.actionBranchDiffPromote << a.actionBranchDiffRebase << a.actionBranchDiffMergeTo2
                         << a.actionBranchDiffMergeTo1 << a.actionBranchDiffCopyTo2 << a.actionBranchDiffCopyTo1;
        break;
    case MenuDirectoryBrowser:
        menu << a.actionViewList << a.actionViewDetails;
        menu.Separator() << a.actionShowAllFiles << a.actionShowSymbolicLinks << a.actionShowHiddenFiles;
        break;
    case MenuAnnotateHeader:
        menu << a.actionAnnotateColUser << a.actionAnnotateColTimestamp << a.actionAnnotateColVersion
             << a.actionAnnotateColEventType << a.actionAnnotateColChangeType << a.actionAnnotateColLineNumber
             << a.actionAnnotateColContent;
        break;
    case MenuShelves:
        menu << a.actionShelvesShelveFiles << a.actionShelvesUnshelveFiles << a.actionShelvesViewFile
             << a.actionShelvesDifferences << a.actionShelvesCreateShelf << a.actionShelvesEditShelf
             << a.actionShelvesDelete;
        break;
    case MenuShelvesHeader:
        menu << a.actionShelvesColShelfFile << a.actionShelvesColOwner << a.actionShelvesColBranch
             << a.actionShelvesColChange << a.actionShelvesColDateShelved << a.actionShelvesColDescription
             << a.actionShelvesColSharedWith << a.actionShelvesColVersion;
        break;
    case MenuLabels:
        menu << a.actionLabelsAdd << a.actionLabelsView << a.actionLabelsEdit << a.actionLabelsDelete
             << a.actionLabelsDuplicate << a.actionLabelsDiff << a.actionLabelsAttach
             << a.actionLabelsAddToCodeReview << a.actionLabelsToggleHidden;
        break;
    case MenuWorkingDirDiff:
        menu << a.actionWDDiffDifferences << a.actionWDDiffMerge << a.actionWDDiffViewLocal
             << a.actionWDDiffViewServer << a.actionWDDiffHistory << a.actionWDDiffProperties;
        menu.Separator() << a.actionWDDiffGet << a.actionWDDiffAdd << a.actionWDDiffCheckIn << a.actionWDDiffShelve
                         << a.actionWDDiffRemove;
        break;
    case MenuCodeReviewList:
        menu << a.actionCRCreateCodeReview << a.actionCRAddFiles << a.actionCROpenCodeReview
             << a.actionCRStartCodeReview << a.actionCRDelete;
        break;
    case MenuCodeReviewListHeader:
        menu << a.actionCRColReviewFile << a.actionCRColVersions << a.actionCRColAuthors << a.actionCRColReviewers
             << a.actionCRColStatus << a.actionCRColDueDate << a.actionCRColNotes << a.actionCRColBranch
             << a.actionCRColID;
        break;
    case MenuCodeReviewFiles:
        menu << a.actionCRFilesOpenInTabs << a.actionCRFilesOpenInWindow;
        // Placed in the middle of the list on purpose: AddSubmenu appends at once, so the entry
        // stands between the two open commands and the one that follows.
        Entries{AddSubmenu(target, QStringLiteral("Open With"), true)}
            << a.actionCRFilesOpenWithConfigured << a.actionCRFilesOpenWithGuiffy << a.actionCRFilesOpenWithOther;
        menu << a.actionCRFilesGoToFile;
        menu.Separator() << a.actionCRFilesMarkAsComplete << a.actionCRFilesUnmarkAsComplete;
        menu.Separator() << a.actionCRFilesDelete;
        break;
    case MenuCodeReviewFilesHeader:
        menu << a.actionCRColCompleted << a.actionCRColFilename << a.actionCRColRepository << a.actionCRColVersions
             << a.actionCRColStatus << a.actionCRColBranch << a.actionCRColUnaddressed;
        break;
    case MenuCodeReviewComments:
        menu << a.actionCommentAddress << a.actionCommentAddressAll;
        menu.Separator() << a.actionCommentAdd << a.actionCommentEdit << a.actionCommentMove << a.actionCommentDelete;
        menu.Separator();
        // The version entries the comment pane reshapes before it shows the
        // menu; it finds them by name.
        menu << a.actionCommentFromVersion;
        // The name goes on the menuAction, because that is the object in this menu's action list
        // that FindAction looks through. The title stays empty until
        // UpdateCodeReviewCommentVersionItems sets it. Command and submenu are a pair for the same
        // side, and that method leaves at most one of them visible.
        AddSubmenu(target, QString())->menuAction()->setObjectName(QStringLiteral("FromVersionSubmenu"));
        menu << a.actionCommentToVersion;
        AddSubmenu(target, QString())->menuAction()->setObjectName(QStringLiteral("ToVersionSubmenu"));
        break;
    case MenuAnalyzeRisk:
        menu << a.actionRiskView << a.actionRiskHistory << a.actionRiskProperties;
        menu.Separator() << a.actionRiskChangeState << a.actionRiskBulkCustomFields;
        menu.Separator() << a.actionRiskReviewFile << a.actionRiskAddToCodeReview << a.actionRiskViewCodeReviews;
        break;
    case MenuAnalyzeRiskHeader:
        menu << a.actionRiskColIcon << a.actionRiskColRiskScore << a.actionRiskColFilename << a.actionRiskColVersion
             << a.actionRiskColStatus << a.actionRiskColSize << a.actionRiskColType << a.actionRiskColLastCheckIn
             << a.actionRiskColCheckedOutBy << a.actionRiskColCheckOutLocation << a.actionRiskColCheckOutComputer
             << a.actionRiskColLastModified << a.actionRiskColRepository << a.actionRiskColState;
        break;
    case MenuReports:
        menu << a.actionReportsAdd << a.actionReportsEdit << a.actionReportsDelete << a.actionReportsDuplicate
             << a.actionReportsMakePlugin << a.actionReportsRun;
        break;
    case MenuCodeReviewDiffOptions:
        menu << a.actionDiffShowNotInReview;
        menu.Separator() << a.actionDiffIgnoreCase << a.actionDiffIgnoreWS << a.actionDiffIgnoreWSAmount;
        menu.Separator() << a.actionDiffAlgorithmNormal << a.actionDiffAlgorithmMinimal << a.actionDiffAlgorithmFast;
        menu.Separator() << a.actionDiffSyntaxHighlighting << a.actionDiffSelectFont << a.actionDiffSetTabWidth;
        break;
    case MenuViewEditDisplayOptions:
        menu << a.actionDisplaySyntaxHighlighting << a.actionDisplaySelectFont << a.actionDisplaySetTabWidth;
        break;
    // Connect, Disconnect and Exit are the commands of the main File menu; the analyzer's help
    // menu likewise reuses three commands of the main Help menu.
    case MenuAnalyzerFile:
        menu << a.actionConnect << a.actionDisconnect;
        menu.Separator() << a.actionConnectToRDBMS;
        menu.Separator() << a.actionExit;
        break;
    case MenuAnalyzerActions:
        menu << a.actionConfigureAnalyzeOptions;
        menu.Separator() << a.actionAnalyze << a.actionRepair << a.actionCancelProcessing;
        menu.Separator() << a.actionClearServerAssociation;
        break;
    case MenuAnalyzerHelp:
        menu << a.actionTavrinMOXHelp << a.actionEmailTechSupport << a.actionHelpAbout;
        break;
    case MenuStarTeamConvert:
        menu << a.actionSelectProjects << a.actionExit;
        break;
    default:
        // Kinds 13, 15 and 16, the source view's menus that follow the
        // user's layout, are not filled here yet.
        break;
    }
}

// Searches the direct entries of this menu only, not those inside submenus, and returns the first
// with that object name, or null. The result is a QObject, so callers cast it back to QAction.
QObject* CMOXPopupMenu::FindAction(const QString& name) const {
    for (QAction* action : actions())
        if (action->objectName() == name) return action;
    return nullptr;
}

// Adapts both version sides of the comments menu to the versions on offer. It can be called before
// each showing, since it undoes what the previous call did. With layout 0, from {4, 7} and to {9},
// the left side becomes a "Show Version on Left" submenu with "Version 4" and "Version 7", and the
// right side a single "Show Version on Right" command.
void CMOXPopupMenu::UpdateCodeReviewCommentVersionItems(int16_t layout, const QList<quint32>& fromVersions,
                                                        const QList<quint32>& toVersions) {
    auto* fromCommand = qobject_cast<QAction*>(FindAction(QStringLiteral("FromVersionAction")));
    auto* toCommand = qobject_cast<QAction*>(FindAction(QStringLiteral("ToVersionAction")));
    auto* fromEntry = qobject_cast<QAction*>(FindAction(QStringLiteral("FromVersionSubmenu")));
    auto* toEntry = qobject_cast<QAction*>(FindAction(QStringLiteral("ToVersionSubmenu")));
    QMenu* fromMenu = fromEntry ? fromEntry->menu() : nullptr;
    QMenu* toMenu = toEntry ? toEntry->menu() : nullptr;
    // All four entries and both submenus are required before anything is changed. On a menu of
    // another kind the call therefore has no effect, instead of leaving one half updated.
    if (!fromCommand || !toCommand || !fromMenu || !toMenu) return;
    // Starts from a known state, because the code below only hides and disables. Without this, a
    // command disabled for an empty list would stay disabled when the next call brings one
    // version.
    for (QAction* action : {fromCommand, toCommand, fromEntry, toEntry}) {
        action->setVisible(true);
        action->setEnabled(true);
    }
    struct Texts {
        const char* from;
        const char* to;
    };
    static const Texts kTexts[] = {
        {"Show Version on Left", "Show Version on Right"},
        {"Show Version on Top", "Show Version on Bottom"},
        {"Use Version as Old", "Use Version as New"},
    };
    // Three text pairs give valid layouts 0 to 2. The lower bound matters because the parameter is
    // signed: -1 would otherwise pass as smaller than 3 and index before the table.
    const bool known = layout >= 0 && layout < int16_t(sizeof kTexts / sizeof kTexts[0]);
    // For an unknown layout the "from" texts keep their old values, which does no harm because
    // both entries are hidden at the end.
    if (known) {
        fromCommand->setText(QString::fromLatin1(kTexts[layout].from));
        fromEntry->setText(fromCommand->text());
    }
    const QString toText = QString::fromLatin1(known ? kTexts[layout].to : "Show Version");
    toCommand->setText(toText);
    toEntry->setText(toText);

    // Clears the version entries of the previous call. actions() returns a list by value, so
    // removing from the submenu does not disturb the loop. The actions are deleted at once, so
    // this method must not run while one of them is still emitting its triggered signal.
    for (QMenu* submenu : {fromMenu, toMenu})
        for (QAction* action : submenu->actions()) {
            submenu->removeAction(action);
            delete action;
        }
    // Picks the form for one side by the number of versions. Two or more hide the command and list
    // each version in the submenu; one hides the submenu and leaves the command usable; none also
    // hides the submenu but keeps the command visible and greyed out.
    auto fill = [](QAction* command, QAction* entry, QMenu* submenu, const QList<quint32>& versions) {
        if (versions.size() >= 2) {
            command->setVisible(false);
            for (quint32 version : versions) {
                // The submenu is the parent and so owns the item, which covers the case where the
                // menu is destroyed without another update.
                auto* item = new QAction(QStringLiteral("Version %1").arg(version), submenu);
                // Carries the version as a number, so a handler can read it from the action
                // instead of parsing the label.
                item->setData(version);
                submenu->addAction(item);
            }
        } else {
            entry->setVisible(false);
            if (versions.isEmpty()) command->setEnabled(false);
        }
    };
    fill(fromCommand, fromEntry, fromMenu, fromVersions);
    fill(toCommand, toEntry, toMenu, toVersions);
    // Without a "from" side only the "to" version is offered.
    if (!known) {
        // Has to follow the reset above, which made both entries visible. With layout -1, from {3,
        // 5} and to {7}, the "from" submenu is filled but hidden, and only the plain "Show
        // Version" command remains of the four.
        fromCommand->setVisible(false);
        fromEntry->setVisible(false);
    }
}
