// CMOXGUIPopupMenu: builds the main window's menu bar from its command set:
// so far the File, View, issue-tracker integration (hidden until a tracker
// plug-in is active) and Window menus with the commands the main window
// holds.
#pragma once

class CMOXActionManager;
class CMOXDocWindow;
class QMenu;

class CMOXGUIPopupMenu {
public:
    explicit CMOXGUIPopupMenu(CMOXDocWindow* mainWindow) : m_mainWindow(mainWindow) {}

    void CreateMainMenu(CMOXActionManager& actions);
    QMenu* GetWindowMenu() const { return m_windowMenu; }
    QMenu* GetIntegrationMenu() const { return m_integrationMenu; }

private:
    CMOXDocWindow* m_mainWindow;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_integrationMenu = nullptr;
};
