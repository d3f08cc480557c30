/*
 * Builds the main window's menu bar from a table that pairs each menu kind with a title and a
 * member of the builder. CreateMainMenu makes one popup per row, stores it through the member
 * pointer, fills it from the command table and adds it to the bar. Once the loop is done, it
 * searches the finished Tools menu for the integration submenu.
 */
#include "gui/commands/CMOXGUIPopupMenu.h"

#include <QAction>
#include <QMenuBar>

#include "gui/mainframe/CMOXDocWindow.h"

namespace {

struct BarMenu {
    CMOXPopupMenu::MOXMenu kind;
    const char* title;
    CMOXPopupMenu* CMOXGUIPopupMenu::*field;
};

// The row order is the order on the bar.
const BarMenu kBarMenus[] = {
    {CMOXPopupMenu::MenuFile, "&File", &CMOXGUIPopupMenu::m_pFileMenu},
    {CMOXPopupMenu::MenuEdit, "&Edit", &CMOXGUIPopupMenu::m_pEditMenu},
    {CMOXPopupMenu::MenuView, "&View", &CMOXGUIPopupMenu::m_pViewMenu},
    {CMOXPopupMenu::MenuActivities, "&Activities", &CMOXGUIPopupMenu::m_pActivitiesMenu},
    {CMOXPopupMenu::MenuRepository, "&Repository", &CMOXGUIPopupMenu::m_pRepositoryMenu},
    {CMOXPopupMenu::MenuBranch, "&Branch", &CMOXGUIPopupMenu::m_pBranchMenu},
    {CMOXPopupMenu::MenuBookmarks, "Bookmar&ks", &CMOXGUIPopupMenu::m_pBookmarksMenu},
    {CMOXPopupMenu::MenuTools, "&Tools", &CMOXGUIPopupMenu::m_pToolsMenu},
    {CMOXPopupMenu::MenuWindow, "&Window", &CMOXGUIPopupMenu::m_pWindowMenu},
    {CMOXPopupMenu::MenuHelp, "&Help", &CMOXGUIPopupMenu::m_pHelpMenu},
};

}  // namespace

CMOXGUIPopupMenu::CMOXGUIPopupMenu(CMOXDocWindow* docWindow)
    : CMOXPopupMenu(docWindow, nullptr), m_pDocWindow(docWindow) {}

QMenuBar* CMOXGUIPopupMenu::CreateMainMenu(CMOXActions* actions) {
    if (!actions) return nullptr;
    auto* bar = new QMenuBar(nullptr);
    for (const BarMenu& entry : kBarMenus) {
        auto* menu = new CMOXGUIPopupMenu(m_pDocWindow);
        // Sets the field of the builder, not of the new menu, whose own fields stay null.
        this->*entry.field = menu;
        CreateMenu(entry.kind, actions, menu);
        menu->setTitle(QString::fromLatin1(entry.title));
        bar->addMenu(menu);
        if (entry.kind == MenuView)
            connect(menu, &QMenu::aboutToShow, m_pDocWindow, &CMOXDocWindow::slotUpdateViewMenu);
        else if (entry.kind == MenuWindow)
            connect(menu, &QMenu::aboutToShow, m_pDocWindow, &CMOXDocWindow::slotUpdateWindowMenu);
    }
    // Relies on the Tools row having set m_pToolsMenu. The match is on the exact title, so it must
    // run before the submenu is retitled.
    for (QAction* action : m_pToolsMenu->actions())
        if (action->menu() && action->text() == QLatin1String(kIntegrationMenuTitle))
            m_pIntegrationMenu = static_cast<CMOXPopupMenu*>(action->menu());
    return bar;
}
