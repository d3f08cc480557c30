// CMOXGUIPopupMenu: the main window's menu-bar builder. It keeps the ten bar
// menus, so the main window, the bookmark list and the plug-in loader reach
// them later.
#pragma once

#include "gui/framework/commands/CMOXPopupMenu.h"

class CMOXActions;
class CMOXDocWindow;
class QMenuBar;

class CMOXGUIPopupMenu : public CMOXPopupMenu {
    Q_OBJECT

public:
    explicit CMOXGUIPopupMenu(CMOXDocWindow* docWindow);

    // Builds the bar of the ten menus, parentless (the main window sets it
    // as its own); null, building nothing, for a null table. The View and
    // Window menus tell the main window before they show.
    QMenuBar* CreateMainMenu(CMOXActions* actions);

    // The bar's menu of the issue-tracker integration: the Tools menu's
    // "&Issue Tracking Integration" submenu, retitled and shown for the
    // active tracker plug-in. Null before the bar exists.
    CMOXPopupMenu* GetIntegrationMenu() const { return m_pIntegrationMenu; }

    CMOXDocWindow* m_pDocWindow;
    CMOXPopupMenu* m_pFileMenu = nullptr;
    CMOXPopupMenu* m_pEditMenu = nullptr;
    CMOXPopupMenu* m_pViewMenu = nullptr;
    CMOXPopupMenu* m_pActivitiesMenu = nullptr;
    CMOXPopupMenu* m_pRepositoryMenu = nullptr;
    CMOXPopupMenu* m_pBranchMenu = nullptr;
    CMOXPopupMenu* m_pBookmarksMenu = nullptr;
    CMOXPopupMenu* m_pToolsMenu = nullptr;
    CMOXPopupMenu* m_pWindowMenu = nullptr;
    CMOXPopupMenu* m_pHelpMenu = nullptr;

private:
    CMOXPopupMenu* m_pIntegrationMenu = nullptr;
};
