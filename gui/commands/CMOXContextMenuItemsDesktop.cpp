// The desktop client's side of the user's context-menu layouts: the main
// window's record, which finds the plug-in commands a layout names, and the
// text and icon of every item.
#include <QAction>
#include <QIcon>

#include "gui/framework/commands/CMOXAction.h"
#include "gui/commands/CMOXActionManager.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXActionsGroups.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/plugins/CMOXGuiPlugin.h"
#include "records/CMOXContextMenuItems.h"

namespace {

using Menu = CMOXContextMenuItems::Menu;

// Looks up a plug-in command by its text in the one menu asked for, so the same text in another
// menu is not found. A null window gives null.
CMOXPluginAction* FindInWindow(CMOXDocWindow* window, Menu menu, const CZQString& text) {
    if (!window) return nullptr;
    switch (menu) {
    case CMOXContextMenuItems::kBranchMenu:
        return window->FindBranchContextMenuPluginAction(text);
    case CMOXContextMenuItems::kRepositoryMenu:
        return window->FindRepositoryContextMenuPluginAction(text);
    case CMOXContextMenuItems::kFileMenu:
        return window->FindFileContextMenuPluginAction(text);
    }
    // Reached only for a menu value outside the three cases.
    return nullptr;
}

CZQString TextOf(const CMOXPluginAction* action) { return CZQStringFromQString(action->text()); }

// The record is handed out by address in the constructor, so it has static lifetime and stays
// valid for as long as the hooks may be called.
const CMOXContextMenuItems::PluginHost kHost{&FindInWindow, &TextOf};

QAction* EntryOf(CMOXPluginAction* action) { return action; }

// Whatever is not the branch or repository menu counts as the file list.
CMOXPopupMenu::MOXMenu KindOf(Menu menu) {
    return menu == CMOXContextMenuItems::kBranchMenu       ? CMOXPopupMenu::MenuBranchTree
           : menu == CMOXContextMenuItems::kRepositoryMenu ? CMOXPopupMenu::MenuRepositoryTree
                                                           : CMOXPopupMenu::MenuFileList;
}

// Takes the text by value because remove() changes it in place. "&Get..." becomes "Get..."; the
// dots stay.
QString WithoutMnemonics(QString text) { return text.remove(QLatin1Char('&')); }

QAction* MenuActionOf(const CMOXAction* command) { return command ? command->m_pMenuAction : nullptr; }

// The built-in items whose text is fixed, not their command's.
const char* FixedText(Menu menu, int32_t item) {
    // Item numbers have meaning only within their menu: 18 is the state entry in the file menu but
    // has no fixed text in the branch menu. Null means that the command's own text applies.
    if (menu == CMOXContextMenuItems::kBranchMenu) {
        if (item == 2) return "Freeze/Unfreeze Branch";
        if (item == 14) return "Branch Attributes";
        if (item == 21) return "Branch Indexing";
    }
    if (menu == CMOXContextMenuItems::kFileMenu && item == 18) return "State";
    return nullptr;
}

// The main window's command a built-in item shows: the branch menu's Info
// entry reads as the general Info command, the state submenu as Change State.
QAction* CommandOf(Menu menu, int32_t item, const CMOXActions& a) {
    if (menu == CMOXContextMenuItems::kBranchMenu && item == 16) return MenuActionOf(a.actionProperties);
    // Serves the icon only, since FixedText answers first when the text is wanted.
    if (menu == CMOXContextMenuItems::kFileMenu && item == 18) return MenuActionOf(a.actionChangeState);
    return CMOXPopupMenu::SourceViewItemCommand(KindOf(menu), item, a);
}

}  // namespace

// The window and both hooks are set before the settings are read, so that plug-in commands named
// in a stored layout can be looked up.
CMOXContextMenuItems::CMOXContextMenuItems(CMOXDocWindow* window) : CMOXContextMenuItems() {
    m_window = window;
    InstallPluginHost(&kHost);
    CMOXPopupMenu::InstallPluginEntry(&EntryOf);
    ReadUserSettings();
}

// Tries the separator, then plug-in items, then fixed texts, then the command's text. File item 18
// therefore reads "State", although its command is Change State. Without a window or command table
// even the separator gives an empty string.
CZQString CMOXContextMenuItems::TextForMenuEnum(Menu menu, int32_t item) const {
    if (!m_window || !m_window->GetActionManager().GetActions()) return CZQString();
    if (item == 0) return CZQString("<separator>");
    if (item >= kFirstPluginItem) {
        // A plug-in command that is not found gives an empty text, not an error.
        const CMOXPluginAction* action = GetPluginAction(menu, item);
        return action ? CZQStringFromQString(WithoutMnemonics(action->text())) : CZQString();
    }
    if (const char* fixed = FixedText(menu, item)) return CZQString(fixed);
    const QAction* command = CommandOf(menu, item, *m_window->GetActionManager().GetActions());
    return command ? CZQStringFromQString(WithoutMnemonics(command->text())) : CZQString();
}

// Follows the same order as TextForMenuEnum, but a separator has no icon.
QIcon CMOXContextMenuItems::IconForMenuEnum(Menu menu, int32_t item) const {
    if (!m_window || !m_window->GetActionManager().GetActions() || item == 0) return QIcon();
    if (item >= kFirstPluginItem) {
        const CMOXPluginAction* action = GetPluginAction(menu, item);
        return action ? action->icon() : QIcon();
    }
    // Branch items 14 and 21 take their icons straight from pixmaps, bypassing the command lookup.
    // Item 2 has a fixed text too, yet still takes its command's icon.
    if (menu == kBranchMenu && (item == 14 || item == 21))
        return MOXActionGroups::IconOf(item == 14 ? &g_ppixmapBranchAttributes : &g_ppixmapBranchIndexing);
    const QAction* command = CommandOf(menu, item, *m_window->GetActionManager().GetActions());
    return command ? command->icon() : QIcon();
}

// The six functions from here on only bind the menu, so an item number must come from the menu
// named in the function.
CZQString CMOXContextMenuItems::GetTextForBranchMenuEnum(int32_t item) const {
    return TextForMenuEnum(kBranchMenu, item);
}
CZQString CMOXContextMenuItems::GetTextForRepoMenuEnum(int32_t item) const {
    return TextForMenuEnum(kRepositoryMenu, item);
}
CZQString CMOXContextMenuItems::GetTextForFileMenuEnum(int32_t item) const { return TextForMenuEnum(kFileMenu, item); }
QIcon CMOXContextMenuItems::GetIconForBranchMenuEnum(int32_t item) const { return IconForMenuEnum(kBranchMenu, item); }
QIcon CMOXContextMenuItems::GetIconForRepoMenuEnum(int32_t item) const {
    return IconForMenuEnum(kRepositoryMenu, item);
}
QIcon CMOXContextMenuItems::GetIconForFileMenuEnum(int32_t item) const { return IconForMenuEnum(kFileMenu, item); }
