// The user options dialog's Branch Menu, Repository Menu and File List Menu
// pages: two lists per page, the commands the menu could show but does not
// (with one "<separator>" entry, sorted by text) and the menu itself, top to
// bottom. The pages edit the dialog's own copy of the context-menu layouts;
// OK rebuilds each layout from its list, refuses a menu without a command,
// and the main window takes the layouts over with the other options.
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <iterator>

#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXActionsGroups.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/widgets/CVRQListWidgetItem.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/options/CMOXUserOptionsDlg.h"
#include "gui/plugins/CMOXGuiPlugin.h"
#include "records/CMOXContextMenuItems.h"

namespace {

// One set of methods serves all three pages: the menu number picks a row of constants from kMenus
// and a set of widgets from Menu(), and the many slots only supply that number. PopulateMenuTab
// turns a layout in m_menuConfig into list entries, the buttons then move entries between the two
// lists, and BuildContextMenuConfig turns the current list back into a layout. Until that build
// runs, edits live in the widgets alone, so it must come before RefuseEmptyMenu and CopyMenusInto,
// which read the layouts. An entry carries either an item number, with 0 for a separator, or a
// pointer to a plug-in command.
QString Tr(const char* text) { return QCoreApplication::translate("UserOptions", text); }

using Group = CMOXDefaultUserOptions::Group;

// These values index kMenus and the handler table in InitializeMenuPages, and loops run over them
// as 0 to 2, so the order here and in both tables must agree.
enum { kBranch = 0, kRepository = 1, kFile = 2 };
enum { kMoveTop, kMoveUp, kMoveDown, kMoveBottom };

// The shipped layouts: the entries of the available list in the order they
// are added (the list sorts them), and the menu.
const int32_t kBranchAvailable[] = {21, 1, 2, 3, 4, 13, 15, 18, 17, 20, 0};
// Within each menu, every number from 1 to its lastItem stands once in either the available or the
// default table. A new item needs a place in one of the two and a higher lastItem; without the
// place it would be missing from both lists after a reset.
const int32_t kBranchDefault[] = {5, 6, 0, 7, 8, 0, 9, 10, 11, 12, 19, 0, 14, 0, 16};
const int32_t kRepositoryAvailable[] = {1, 2, 3, 25, 27, 8, 9, 10, 17, 23, 21, 28, 29, 0};
const int32_t kRepositoryDefault[] = {4, 6, 5, 26, 7, 0, 11, 12, 0, 13, 14, 15, 16, 18, 24, 0, 19, 20, 0, 22};
const int32_t kFileAvailable[] = {1, 2, 23, 27, 7, 8, 9, 20, 29, 30, 31, 32, 0};
const int32_t kFileDefault[] = {3, 5, 4, 26, 6, 12, 0, 10, 25, 11, 22, 28, 0, 13, 14, 15, 16, 24, 21, 0, 17, 0, 18, 19};

// A menu list equal to its reference is stored empty (the default). The
// repository and file references are older menus than their defaults.
const int32_t kBranchReference[] = {5, 6, 0, 7, 8, 0, 9, 10, 11, 12, 19, 0, 14, 0, 16};
const int32_t kRepositoryReference[] = {4,  5,  6,  7,  8,  9,  10, 11, 12, 0,  13, 0, 14,
                                        15, 16, 17, 18, 24, 0,  19, 20, 0,  23, 21, 22};
const int32_t kFileReference[] = {3, 4, 5, 6, 7, 8, 9, 10, 25, 11, 22, 12, 0, 13, 14, 15, 16, 21, 0, 17, 0, 20, 18, 19};

// The constants that tell one menu from another. The counts stand beside the pointers because a
// pointer no longer knows the length of its array.
struct MenuTables {
    CMOXPopupMenu::MOXMenu kind;
    // The highest built-in number. AddMenuItemToView drops numbers between this and the first
    // plug-in number, and PopulateMenuTab offers numbers up to it.
    int32_t lastItem;
    const int32_t* available;
    size_t availableCount;
    const int32_t* defaults;
    size_t defaultCount;
    const int32_t* reference;
    size_t referenceCount;
    // The group under which the server can require this menu, which locks its page and keeps its
    // layout out of CopyMenusInto.
    Group group;
    const char* page;
    const char* resetQuestion;
    const char* emptyMessage;
};

// Rows are picked by kBranch, kRepository and kFile, so they must stay in that order. The
// questions and messages are stored untranslated and go through Tr when they are shown.
const MenuTables kMenus[3] = {
    {CMOXPopupMenu::MenuBranchTree, 21, kBranchAvailable, std::size(kBranchAvailable), kBranchDefault,
     std::size(kBranchDefault), kBranchReference, std::size(kBranchReference), Group::kBranchMenu, "Branch Menu",
     "Are you sure you want to reset the branch list menu to the default configuration?",
     "No actions have been specified for the branch menu.\n"
     "You must specify at least one branch menu action before saving."},
    {CMOXPopupMenu::MenuRepositoryTree, 29, kRepositoryAvailable, std::size(kRepositoryAvailable),
     kRepositoryDefault, std::size(kRepositoryDefault), kRepositoryReference, std::size(kRepositoryReference),
     Group::kRepositoryMenu, "Repository Menu",
     "Are you sure you want to reset the repository list menu to the default configuration?",
     "No actions have been specified for the repository menu.\n"
     "You must specify at least one repository menu action before saving."},
    {CMOXPopupMenu::MenuFileList, 32, kFileAvailable, std::size(kFileAvailable), kFileDefault,
     std::size(kFileDefault), kFileReference, std::size(kFileReference), Group::kFileListMenu, "File List Menu",
     "Are you sure you want to reset the file list menu to the default configuration?",
     "No actions have been specified for the file list menu.\n"
     "You must specify at least one file list menu action before saving."},
};

// Returns the array inside the record, not a copy, so clearing, filling or copying into the result
// changes the record itself.
LArray& LayoutOf(CMOXContextMenuItems& config, int menu) {
    return menu == kBranch ? config.GetBranchItems() : menu == kRepository ? config.GetRepositoryItems()
                                                                           : config.GetFileItems();
}

// The command text without its "&" marks.
QString PlainText(const QString& text) {
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    return plain;
}

// The text and icon of a built-in item: the main window's command of that
// number, a fixed text for the items that are submenus or two commands in
// the menu. Nothing without a main window.
void ItemLook(int menu, int32_t item, const CMOXActions* actions, QString& text, QIcon& icon) {
    // Both results are emptied first, so every early return below leaves a blank look and not what
    // the caller's variables held before.
    text.clear();
    icon = QIcon();
    // The separator is handled before the test for the commands, so it has its text even without a
    // main window.
    if (item == 0) {
        text = Tr("<separator>");
        return;
    }
    if (!actions) return;
    const CMOXActions& a = *actions;
    QAction* command = nullptr;
    if (menu == kBranch && item == 2) {
        text = Tr("Freeze/Unfreeze Branch");
        if (a.actionFreezeBranch) icon = a.actionFreezeBranch->m_pMenuAction->icon();
        return;
    }
    if (menu == kBranch && (item == 14 || item == 21)) {
        text = Tr(item == 14 ? "Branch Attributes" : "Branch Indexing");
        icon = MOXActionGroups::IconOf(item == 14 ? &g_ppixmapBranchAttributes : &g_ppixmapBranchIndexing);
        return;
    }
    if (menu == kFile && item == 18) {
        text = Tr("State");
        if (a.actionChangeState) icon = a.actionChangeState->m_pMenuAction->icon();
        return;
    }
    // The branch menu's "&Info" entry reads as the general Info command.
    if (menu == kBranch && item == 16)
        command = a.actionProperties ? a.actionProperties->m_pMenuAction : nullptr;
    else
        command = CMOXPopupMenu::SourceViewItemCommand(kMenus[menu].kind, item, a);
    // An item without a command keeps an empty text and icon, but AddMenuItemToView still adds it
    // with its number, so a stored layout does not lose it when it is built again.
    if (!command) return;
    text = PlainText(command->text());
    icon = command->icon();
}

// Tells a stored number from none at all, which ItemNumber cannot do: it returns 0 in both cases,
// and 0 is also the separator.
bool HasItemNumber(const QListWidgetItem* entry) { return entry->data(Qt::UserRole).isValid(); }

int32_t ItemNumber(const QListWidgetItem* entry) { return entry->data(Qt::UserRole).toInt(); }

// A plug-in entry carries its command instead of a number.
constexpr int kPluginRole = Qt::UserRole + 1;

// Gives null for built-in items and separators, as they carry no data under this role.
CMOXPluginAction* PluginOf(const QListWidgetItem* entry) {
    return static_cast<CMOXPluginAction*>(entry->data(kPluginRole).value<void*>());
}

// The plug-in test has to be there: a plug-in entry has no number, reads as 0 and would otherwise
// pass for a separator, so that removing it from the menu would delete it.
bool IsSeparator(const QListWidgetItem* entry) { return !PluginOf(entry) && ItemNumber(entry) == 0; }

CMOXContextMenuItems::Menu RecordMenu(int menu) {
    return menu == kBranch       ? CMOXContextMenuItems::kBranchMenu
           : menu == kRepository ? CMOXContextMenuItems::kRepositoryMenu
                                 : CMOXContextMenuItems::kFileMenu;
}

bool OfferedIn(const CMOXPluginAction& action, int menu) {
    return menu == kBranch       ? action.IsOfferedInBranchContext()
           : menu == kRepository ? action.IsOfferedInRepositoryContext()
                                 : action.IsOfferedInFileContext();
}

}  // namespace

// The widgets of one page, gathered so that the shared methods need no member names. It holds
// plain pointers to the dialog's widgets and owns nothing, so building one for each call is cheap.
struct CMOXUserOptionsDlg::MenuPage {
    QWidget* tab;
    QLabel* availableLabel;
    QListWidget* available;
    QLabel* currentLabel;
    QListWidget* current;
    QPushButton* add;
    QPushButton* remove;
    QPushButton* top;
    QPushButton* up;
    QPushButton* down;
    QPushButton* bottom;
    QPushButton* reset;
};

// The braces fill MenuPage by position. The seven buttons have the same type, so two of them in
// the wrong order would compile and simply act as each other. Any number other than kBranch and
// kRepository gives the file list page.
CMOXUserOptionsDlg::MenuPage CMOXUserOptionsDlg::Menu(int menu) const {
    if (menu == kBranch)
        return {m_tabBranchMenu,           m_labelAvailableBranchMenuItems, m_listwidgetAvailableBranchMenuItems,
                m_labelCurrentBranchMenuItems, m_listwidgetCurrentBranchMenuItems, m_buttonBranchMenuAddItem,
                m_buttonBranchMenuRemoveItem,  m_buttonBranchMenuTop,          m_buttonBranchMenuMoveUp,
                m_buttonBranchMenuMoveDown,    m_buttonBranchMenuBottom,       m_buttonBranchMenuReset};
    if (menu == kRepository)
        return {m_tabRepositoryMenu,        m_labelAvailableRepoMenuItems, m_listwidgetAvailableRepoMenuItems,
                m_labelCurrentRepoMenuItems, m_listwidgetCurrentRepoMenuItems, m_buttonRepoMenuAddItem,
                m_buttonRepoMenuRemoveItem,  m_buttonRepoMenuTop,          m_buttonRepoMenuMoveUp,
                m_buttonRepoMenuMoveDown,    m_buttonRepoMenuBottom,       m_buttonRepoMenuReset};
    return {m_tabFileListMenu,          m_labelAvailableFileMenuItems, m_listwidgetAvailableFileMenuItems,
            m_labelCurrentFileMenuItems, m_listwidgetCurrentFileMenuItems, m_buttonFileMenuAddItem,
            m_buttonFileMenuRemoveItem,  m_buttonFileMenuTop,          m_buttonFileMenuMoveUp,
            m_buttonFileMenuMoveDown,    m_buttonFileMenuBottom,       m_buttonFileMenuReset};
}

void CMOXUserOptionsDlg::InitializeMenuPages() {
    // With the main window: its record of the stored layouts and the
    // plug-in commands they name (SetUserOptions takes the record's over).
    m_menuConfig = m_window ? std::make_unique<CMOXContextMenuItems>(m_window) : std::make_unique<CMOXContextMenuItems>();
    for (QFrame* frame : {m_frameBranchMenuDefault, m_frameRepoMenuDefault, m_frameFileListMenuDefault})
        if (frame) frame->hide();
    using Slot = void (CMOXUserOptionsDlg::*)();
    struct Slots {
        Slot add, remove, top, up, down, bottom, reset, enables;
    };
    // One row for each menu, in the order of kMenus, with the slots in the order of the Slots
    // fields.
    const Slots handlers[3] = {
        {&CMOXUserOptionsDlg::slotAddBranchMenuItem, &CMOXUserOptionsDlg::slotRemoveBranchMenuItem,
         &CMOXUserOptionsDlg::slotBranchMenuTop, &CMOXUserOptionsDlg::slotBranchMenuMoveUp,
         &CMOXUserOptionsDlg::slotBranchMenuMoveDown, &CMOXUserOptionsDlg::slotBranchMenuBottom,
         &CMOXUserOptionsDlg::slotBranchMenuReset, &CMOXUserOptionsDlg::slotUpdateBranchMenuEnables},
        {&CMOXUserOptionsDlg::slotAddRepoMenuItem, &CMOXUserOptionsDlg::slotRemoveRepoMenuItem,
         &CMOXUserOptionsDlg::slotRepoMenuTop, &CMOXUserOptionsDlg::slotRepoMenuMoveUp,
         &CMOXUserOptionsDlg::slotRepoMenuMoveDown, &CMOXUserOptionsDlg::slotRepoMenuBottom,
         &CMOXUserOptionsDlg::slotRepoMenuReset, &CMOXUserOptionsDlg::slotUpdateRepoMenuEnables},
        {&CMOXUserOptionsDlg::slotAddFileMenuItem, &CMOXUserOptionsDlg::slotRemoveFileMenuItem,
         &CMOXUserOptionsDlg::slotFileMenuTop, &CMOXUserOptionsDlg::slotFileMenuMoveUp,
         &CMOXUserOptionsDlg::slotFileMenuMoveDown, &CMOXUserOptionsDlg::slotFileMenuBottom,
         &CMOXUserOptionsDlg::slotFileMenuReset, &CMOXUserOptionsDlg::slotUpdateFileMenuEnables},
    };
    for (int m = 0; m < 3; ++m) {
        const MenuPage p = Menu(m);
        const Slots& s = handlers[m];
        connect(p.add, &QPushButton::clicked, this, s.add);
        connect(p.remove, &QPushButton::clicked, this, s.remove);
        connect(p.top, &QPushButton::clicked, this, s.top);
        connect(p.up, &QPushButton::clicked, this, s.up);
        connect(p.down, &QPushButton::clicked, this, s.down);
        connect(p.bottom, &QPushButton::clicked, this, s.bottom);
        connect(p.reset, &QPushButton::clicked, this, s.reset);
        // Activating an entry works like the button beside its list. The signal also passes the
        // item, which Qt drops because the slot takes no argument.
        connect(p.available, &QListWidget::itemActivated, this, s.add);
        connect(p.current, &QListWidget::itemActivated, this, s.remove);
        // Both lists report to the same slot because the buttons depend on both selections: Add on
        // the available list, the others on the current one.
        connect(p.available, &QListWidget::itemSelectionChanged, this, s.enables);
        connect(p.current, &QListWidget::itemSelectionChanged, this, s.enables);
        for (QPushButton* b : {p.add, p.remove, p.top, p.up, p.down, p.bottom, p.reset}) SetQtMacSizeFix(b);
        // Fills the page with the shipped menu until a stored layout is populated. m_menuConfig
        // has to exist by now, as AddMenuItemToView adds nothing without it.
        SetDefaultMenuConfiguration(m);
        UpdateMenuEnables(m);
    }
}

// ---- entries ----

void CMOXUserOptionsDlg::AddMenuItemToView(int menu, int item, QListWidget* list, bool select) {
    if (!list || !m_menuConfig) return;
    // Plug-in numbers mean something only together with this record's list of plug-in commands for
    // the same menu. If the lookup gives no command, no entry is added.
    if (item >= CMOXContextMenuItems::kFirstPluginItem) {
        AddPluginActionToView(m_menuConfig->GetPluginAction(RecordMenu(menu), item), list, select);
        return;
    }
    // A stored number that is neither built-in nor a plug-in's gets no entry, and so it is also
    // gone from the layout at the next build.
    if (item < 0 || item > kMenus[menu].lastItem) return;
    QString text;
    QIcon icon;
    ItemLook(menu, item, m_window ? &m_window->GetActions() : nullptr, text, icon);
    auto* entry = new CVRQListWidgetItem(icon, text);
    entry->setData(Qt::UserRole, item);
    list->addItem(entry);
    // Selection belongs to the list and not to the entry, so this works only after the entry has
    // been added.
    if (select) entry->setSelected(true);
}

void CMOXUserOptionsDlg::AddPluginActionToView(CMOXPluginAction* action, QListWidget* list, bool select) {
    if (!action || !list) return;
    // "&&" shows one "&"; every other "&" is a mnemonic mark.
    QString text = action->text();
    // The doubled marks are parked as a control character while the single ones are removed, then
    // put back as one: "Save && &Close" becomes "Save & Close". Removing the marks first would
    // lose the one that is meant to be seen.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    // A plug-in's own words, shown as every text from outside.
    auto* entry = new CVRQListWidgetItem(action->icon(), ToShownQText(CZQStringFromQString(text), false));
    // The entry gets no item number, only the command's address. BuildContextMenuConfig gives it a
    // number from its place among the menu's plug-in commands.
    entry->setData(kPluginRole, QVariant::fromValue<void*>(action));
    list->addItem(entry);
    if (select) entry->setSelected(true);
}

// Adds to the available list the plug-in commands that this menu may offer. It does not look at
// what the list already holds, so the list must have been filled afresh or the commands would
// appear twice.
void CMOXUserOptionsDlg::OfferPluginCommands(int menu, bool all) {
    if (!m_window || !m_menuConfig) return;
    // The test below reads the stored layout and not the current list, so it holds only while the
    // two agree, as they do right after populating.
    const LArray& layout = LayoutOf(*m_menuConfig, menu);
    const auto inMenu = [&](const CMOXPluginAction* action) {
        if (all) return false;
        for (uint32_t i = 1; i <= layout.GetCount(); ++i) {
            int32_t item = 0;
            layout.FetchItemAt(i, &item);
            if (m_menuConfig->GetPluginAction(RecordMenu(menu), item) == action) return true;
        }
        return false;
    };
    const MenuPage p = Menu(menu);
    for (const CMOXGuiPlugin* plugin : m_window->GetGuiPlugins())
        for (CMOXPluginAction* action : plugin->GetActions())
            if (OfferedIn(*action, menu) && !inMenu(action)) AddPluginActionToView(action, p.available, false);
}

void CMOXUserOptionsDlg::AddBranchMenuItemToView(int item, QListWidget* list, bool select) {
    AddMenuItemToView(kBranch, item, list, select);
}
void CMOXUserOptionsDlg::AddRepositoryMenuItemToView(int item, QListWidget* list, bool select) {
    AddMenuItemToView(kRepository, item, list, select);
}
void CMOXUserOptionsDlg::AddFileMenuItemToView(int item, QListWidget* list, bool select) {
    AddMenuItemToView(kFile, item, list, select);
}

// ---- filling and the default ----

void CMOXUserOptionsDlg::SetDefaultMenuConfiguration(int menu) {
    // Only the two lists change here. The layout in m_menuConfig keeps its old content until the
    // next build.
    const MenuPage p = Menu(menu);
    if (!p.available || !p.current) return;
    p.available->clear();
    p.current->clear();
    const MenuTables& t = kMenus[menu];
    // The entries go in table order; PopulateMenuTab and ResetMenu sort the list later, once the
    // plug-in commands have been added too.
    for (size_t i = 0; i < t.availableCount; ++i) AddMenuItemToView(menu, t.available[i], p.available, false);
    for (size_t i = 0; i < t.defaultCount; ++i) AddMenuItemToView(menu, t.defaults[i], p.current, false);
    UpdateMenuEnables(menu);
}

void CMOXUserOptionsDlg::SetDefaultBranchMenuConfiguration() { SetDefaultMenuConfiguration(kBranch); }
void CMOXUserOptionsDlg::SetDefaultRepositoryMenuConfiguration() { SetDefaultMenuConfiguration(kRepository); }
void CMOXUserOptionsDlg::SetDefaultFileMenuConfiguration() { SetDefaultMenuConfiguration(kFile); }

void CMOXUserOptionsDlg::PopulateMenuTab(int menu, bool withPlugins) {
    if (!m_menuConfig) return;
    const MenuPage p = Menu(menu);
    const LArray& layout = LayoutOf(*m_menuConfig, menu);
    // An empty layout stands for the default menu, not for a menu without entries.
    if (layout.GetCount() == 0) {
        SetDefaultMenuConfiguration(menu);
    } else {
        p.available->clear();
        p.current->clear();
        std::vector<int32_t> items;
        for (uint32_t i = 1; i <= layout.GetCount(); ++i) {
            int32_t item = 0;
            layout.FetchItemAt(i, &item);
            items.push_back(item);
        }
        // What the layout does not use is offered instead. A branch layout of 5, 0, 6 makes 1 to 4
        // and 7 to 21 available, with 5, a separator and 6 in the current list.
        for (int32_t item = 1; item <= kMenus[menu].lastItem; ++item)
            if (std::find(items.begin(), items.end(), item) == items.end())
                AddMenuItemToView(menu, item, p.available, false);
        // The separator is offered even when the layout already has some, since a menu may hold
        // several.
        AddMenuItemToView(menu, 0, p.available, false);
        for (int32_t item : items) AddMenuItemToView(menu, item, p.current, false);
    }
    if (withPlugins) OfferPluginCommands(menu, false);
    // Sorting comes after the plug-in commands are added, so that they take their places among the
    // built-in ones by text.
    p.available->sortItems();
    UpdateMenuEnables(menu);
}

void CMOXUserOptionsDlg::PopulateBranchMenuTab(bool withPlugins) { PopulateMenuTab(kBranch, withPlugins); }
void CMOXUserOptionsDlg::PopulateRepositoryMenuTab(bool withPlugins) { PopulateMenuTab(kRepository, withPlugins); }
void CMOXUserOptionsDlg::PopulateFileListMenuTab(bool withPlugins) { PopulateMenuTab(kFile, withPlugins); }

// ---- building the layouts back ----

void CMOXUserOptionsDlg::BuildContextMenuConfig(int menu) {
    if (!m_menuConfig) return;
    const MenuPage p = Menu(menu);
    const MenuTables& t = kMenus[menu];
    LArray& layout = LayoutOf(*m_menuConfig, menu);
    std::vector<CMOXPluginAction*>& plugins = m_menuConfig->GetPluginActions(RecordMenu(menu));
    // The layout and the plug-in list are emptied together because plug-in numbers are positions
    // in that list. The entries hold the commands' own addresses, so they do not suffer from it.
    layout.Clear();
    plugins.clear();
    const int count = p.current->count();
    // Comparing the lengths first also keeps the row index below within the reference table.
    bool asReference = static_cast<size_t>(count) == t.referenceCount;
    for (int row = 0; row < count; ++row) {
        const QListWidgetItem* entry = p.current->item(row);
        int32_t item = HasItemNumber(entry) ? ItemNumber(entry) : 0;
        if (CMOXPluginAction* action = PluginOf(entry)) {
            plugins.push_back(action);
            // Plug-in commands are numbered anew in menu order: the first gets kFirstPluginItem,
            // the second one more, whatever numbers they had when the layout was loaded.
            item = CMOXContextMenuItems::kFirstPluginItem + static_cast<int32_t>(plugins.size() - 1);
            asReference = false;
        }
        // One difference settles it for good. The file list default and its reference both have 24
        // entries, but the second is 5 in one and 4 in the other, so that menu fails at row 1 and
        // is stored as numbers.
        if (asReference && item <= t.lastItem) asReference = t.reference[row] == item;
        // Positions count from 1, so inserting one item at the count plus one appends it.
        layout.InsertItemsAt(1, layout.GetCount() + 1, &item);
    }
    // A menu equal to the reference layout is stored as the default. The
    // repository and file list defaults differ from their references, so
    // those menus left at their defaults are stored as their numbers.
    if (asReference) layout.Clear();
}

void CMOXUserOptionsDlg::BuildBranchContextMenuConfig() { BuildContextMenuConfig(kBranch); }
void CMOXUserOptionsDlg::BuildRepositoryContextMenuConfig() { BuildContextMenuConfig(kRepository); }
void CMOXUserOptionsDlg::BuildFileContextMenuConfig() { BuildContextMenuConfig(kFile); }

// Returns true when saving must stop. It reads the layouts, so all three menus must have been
// built from their lists beforehand. It reports the first menu that fails and opens its page,
// leaving the later ones for the next attempt.
bool CMOXUserOptionsDlg::RefuseEmptyMenu() {
    if (!m_menuConfig) return false;
    for (int m = 0; m < 3; ++m) {
        const LArray& layout = LayoutOf(*m_menuConfig, m);
        // The list is counted as well as the layout because an empty layout has two causes: an
        // empty list, which is refused, and a menu equal to its reference, which is fine. Two
        // separators and nothing else make a layout of two with no command, and that is refused
        // too.
        if (Menu(m).current->count() != 0 &&
            (layout.GetCount() == 0 || CMOXContextMenuItems::GetNonSeperatorCount(&layout) != 0))
            continue;
        VRMessageBox(CZQStringFromQString(Tr(kMenus[m].emptyMessage)), this, QMessageBox::Warning);
        ShowCategory(kMenus[m].page);
        return true;
    }
    return false;
}

void CMOXUserOptionsDlg::CopyMenusInto(CMOXBaseUserOptions& options) const {
    if (!m_menuConfig) return;
    CMOXContextMenuItems* target = options.GetContextMenuItems();
    if (!target) {
        // A record without layouts has the default menus: it stays so
        // unless a menu was changed.
        bool changed = false;
        // All three layouts empty means that every menu is at its default, which a record without
        // layouts already expresses.
        for (int m = 0; m < 3; ++m) changed = changed || LayoutOf(*m_menuConfig, m).GetCount() != 0;
        if (!changed) return;
        options.SetContextMenuItems(new CMOXContextMenuItems());
        target = options.GetContextMenuItems();
    }
    // Into the record's own layouts: the open menus point at them. A menu
    // the server requires keeps the record's layout.
    for (int m = 0; m < 3; ++m) {
        if (m_required.Get(kMenus[m].group)) continue;
        LayoutOf(*target, m).Copy(LayoutOf(*m_menuConfig, m));
        // The plug-in list has to go along with the layout, because the plug-in numbers in the
        // layout are positions in it.
        target->GetPluginActions(RecordMenu(m)) = m_menuConfig->GetPluginActions(RecordMenu(m));
    }
}

// ---- the buttons ----

void CMOXUserOptionsDlg::AddMenuItems(int menu) {
    const MenuPage p = Menu(menu);
    // Whatever was selected in the menu before is released, so that afterwards only the new
    // entries are selected.
    p.current->clearSelection();
    // The row advances only past entries that stay, since taking one out brings the next into its
    // place. With the first and third of three selected, row 0 is taken, the second entry is then
    // passed at row 0, and the third is taken at row 1.
    for (int row = 0; row < p.available->count();) {
        QListWidgetItem* entry = p.available->item(row);
        if (!entry->isSelected()) {
            ++row;
            continue;
        }
        if (IsSeparator(entry)) {
            // The separator entry stays: each use adds one line.
            AddMenuItemToView(menu, 0, p.current, true);
            ++row;
            continue;
        }
        // takeItem hands the entry over to this code, and adding it to the other list gives it an
        // owner again. The same object moves, so its number or plug-in command goes with it.
        p.available->takeItem(row);
        p.current->addItem(entry);
        entry->setSelected(true);
    }
    p.available->clearSelection();
    p.remove->setFocus();
    UpdateMenuEnables(menu);
}

void CMOXUserOptionsDlg::RemoveMenuItems(int menu) {
    const MenuPage p = Menu(menu);
    p.available->clearSelection();
    for (int row = 0; row < p.current->count();) {
        QListWidgetItem* entry = p.current->item(row);
        if (!entry->isSelected()) {
            ++row;
            continue;
        }
        p.current->takeItem(row);
        // A separator does not go back, since the available list keeps its own entry for it. Taken
        // out of the list, the entry has no owner, so it must be deleted here.
        if (IsSeparator(entry)) {
            delete entry;
            continue;
        }
        p.available->addItem(entry);
        entry->setSelected(true);
    }
    p.add->setFocus();
    // The returned entries were added at the end and have to be sorted in. They stay selected
    // while they move, so the user can see where they went.
    p.available->sortItems();
    UpdateMenuEnables(menu);
}

// Moves the first selected entry; the buttons are enabled only for a single selection.
void CMOXUserOptionsDlg::MoveMenuItem(int menu, int how) {
    const MenuPage p = Menu(menu);
    int row = -1;
    for (int i = 0; i < p.current->count() && row < 0; ++i)
        if (p.current->item(i)->isSelected()) row = i;
    const int count = p.current->count();
    // This choice holds for Top and Bottom, and for any move without a selected row. After Top the
    // entry can only go down and after Bottom only up, so the focus goes to the button that still
    // works.
    QPushButton* focus = how == kMoveTop || how == kMoveDown ? p.down : p.up;
    if (row >= 0) {
        int to = row;
        switch (how) {
            case kMoveTop: to = 0; break;
            case kMoveUp: to = row > 0 ? row - 1 : 0; break;
            // The target is held inside the list: in a menu of five, row 3 goes to 4, and row 4
            // stays at 4.
            case kMoveDown: to = row + 1 < count ? row + 1 : count - 1; break;
            default: to = count - 1; break;
        }
        // A move by one step keeps its own button focused so that it can be pressed again, until
        // the entry reaches the end and that button is switched off.
        if (how == kMoveUp) focus = to == 0 ? p.down : p.up;
        if (how == kMoveDown) focus = to == count - 1 ? p.up : p.down;
        if (to != row) {
            QListWidgetItem* entry = p.current->takeItem(row);
            // The position counts in the list without the entry, which is one shorter, so moving
            // to the last row puts it behind all the others.
            p.current->insertItem(to, entry);
            // Taking the entry out lost its selection, and without it the move buttons would be
            // switched off below.
            entry->setSelected(true);
        }
    }
    focus->setFocus();
    UpdateMenuEnables(menu);
}

// Puts the shipped menu into the lists after a confirmation; any refusal leaves both lists as they
// are.
void CMOXUserOptionsDlg::ResetMenu(int menu) {
    if (!VRMessageBoxYesNo(CZQStringFromQString(Tr(kMenus[menu].resetQuestion)), this, true,
                           CZQString(kMOXProductName), QMessageBox::Warning))
        return;
    SetDefaultMenuConfiguration(menu);
    // The default menus hold no plug-in command: every one is available.
    OfferPluginCommands(menu, true);
    Menu(menu).available->sortItems();
}

void CMOXUserOptionsDlg::UpdateMenuEnables(int menu) {
    // For a menu the server requires, DisableRequiredMenus has switched the buttons off, and a
    // selection change must not switch them on again.
    if (m_required.Get(kMenus[menu].group)) return;
    const MenuPage p = Menu(menu);
    p.add->setEnabled(!p.available->selectedItems().isEmpty());
    int selected = 0, row = -1;
    for (int i = 0; i < p.current->count(); ++i)
        if (p.current->item(i)->isSelected()) {
            if (row < 0) row = i;
            ++selected;
        }
    const int count = p.current->count();
    p.remove->setEnabled(selected > 0);
    // Moving needs exactly one selected entry and another to pass. With the last of three
    // selected, Top and Move Up are on while Move Down and Bottom are off; with two selected, only
    // Remove is on.
    const bool one = selected == 1 && count > 1;
    p.top->setEnabled(one && row > 0);
    p.up->setEnabled(one && row > 0);
    p.down->setEnabled(one && row < count - 1);
    p.bottom->setEnabled(one && row < count - 1);
}

// Switches off a required menu's whole page, labels and lists included. It relies on m_required
// being set already, and UpdateMenuEnables reads the same flag and so leaves the page in this
// state.
void CMOXUserOptionsDlg::DisableRequiredMenus() {
    for (int m = 0; m < 3; ++m) {
        if (!m_required.Get(kMenus[m].group)) continue;
        const MenuPage p = Menu(m);
        for (QWidget* w : std::initializer_list<QWidget*>{p.availableLabel, p.available, p.currentLabel, p.current,
                                                          p.add, p.remove, p.top, p.up, p.down, p.bottom, p.reset})
            w->setEnabled(false);
    }
}

// A clicked signal does not say which menu it belongs to, so each button has a slot of its own
// that adds the menu number and, for moves, the direction.
void CMOXUserOptionsDlg::slotAddBranchMenuItem() { AddMenuItems(kBranch); }
void CMOXUserOptionsDlg::slotRemoveBranchMenuItem() { RemoveMenuItems(kBranch); }
void CMOXUserOptionsDlg::slotAddRepoMenuItem() { AddMenuItems(kRepository); }
void CMOXUserOptionsDlg::slotRemoveRepoMenuItem() { RemoveMenuItems(kRepository); }
void CMOXUserOptionsDlg::slotAddFileMenuItem() { AddMenuItems(kFile); }
void CMOXUserOptionsDlg::slotRemoveFileMenuItem() { RemoveMenuItems(kFile); }
void CMOXUserOptionsDlg::slotBranchMenuTop() { MoveMenuItem(kBranch, kMoveTop); }
void CMOXUserOptionsDlg::slotBranchMenuMoveUp() { MoveMenuItem(kBranch, kMoveUp); }
void CMOXUserOptionsDlg::slotBranchMenuMoveDown() { MoveMenuItem(kBranch, kMoveDown); }
void CMOXUserOptionsDlg::slotBranchMenuBottom() { MoveMenuItem(kBranch, kMoveBottom); }
void CMOXUserOptionsDlg::slotBranchMenuReset() { ResetMenu(kBranch); }
void CMOXUserOptionsDlg::slotRepoMenuTop() { MoveMenuItem(kRepository, kMoveTop); }
void CMOXUserOptionsDlg::slotRepoMenuMoveUp() { MoveMenuItem(kRepository, kMoveUp); }
void CMOXUserOptionsDlg::slotRepoMenuMoveDown() { MoveMenuItem(kRepository, kMoveDown); }
void CMOXUserOptionsDlg::slotRepoMenuBottom() { MoveMenuItem(kRepository, kMoveBottom); }
void CMOXUserOptionsDlg::slotRepoMenuReset() { ResetMenu(kRepository); }
void CMOXUserOptionsDlg::slotFileMenuTop() { MoveMenuItem(kFile, kMoveTop); }
void CMOXUserOptionsDlg::slotFileMenuMoveUp() { MoveMenuItem(kFile, kMoveUp); }
void CMOXUserOptionsDlg::slotFileMenuMoveDown() { MoveMenuItem(kFile, kMoveDown); }
void CMOXUserOptionsDlg::slotFileMenuBottom() { MoveMenuItem(kFile, kMoveBottom); }
void CMOXUserOptionsDlg::slotFileMenuReset() { ResetMenu(kFile); }
void CMOXUserOptionsDlg::slotUpdateBranchMenuEnables() { UpdateMenuEnables(kBranch); }
void CMOXUserOptionsDlg::slotUpdateRepoMenuEnables() { UpdateMenuEnables(kRepository); }
void CMOXUserOptionsDlg::slotUpdateFileMenuEnables() { UpdateMenuEnables(kFile); }
