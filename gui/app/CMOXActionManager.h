// CMOXActionManager: the main window's command set and its enabling. So far
// it holds the commands the main window's own menus show (connect,
// disconnect, exit, the Information and status bar toggles, the Window
// menu's commands, the issue-tracker attach command); each
// command's triggered signal reaches the main window's slot of the same name
// ("slotaction" and the command).
#pragma once

#include <QObject>


class CMOXChangelistsPane;
class CMOXDocWindow;
class QAction;

class CMOXActionManager : public QObject {
    Q_OBJECT

public:
    explicit CMOXActionManager(CMOXDocWindow* mainWindow);

    // The UI mode the commands work in.
    void SetIsDockedMode(bool docked) { m_docked = docked; }
    bool IsDockedMode() const { return m_docked; }
    // Connects the pane's focus signals once.
    void RegisterPendingChangelists(CMOXChangelistsPane* pane);
    // Enables the commands for the login; without one, disconnect is off and
    // the main window's login text is cleared.
    void InitializeForSecurity();

    QAction* actionConnect = nullptr;
    QAction* actionDisconnect = nullptr;
    QAction* actionExit = nullptr;
    QAction* actionViewActivityLog = nullptr;
    QAction* actionViewPendingChangelists = nullptr;
    QAction* actionStatusBar = nullptr;
    QAction* actionWindowMinimize = nullptr;
    QAction* actionWindowClose = nullptr;
    QAction* actionWindowCloseAll = nullptr;
    QAction* actionWindowTile = nullptr;
    QAction* actionWindowCascade = nullptr;
    QAction* actionAttachToDefect = nullptr;
    QAction* actionWindowNext = nullptr;
    QAction* actionWindowPrevious = nullptr;
    // The separator before the Window menu's list of windows.
    QAction* actionWindowSeparator = nullptr;

private:
    QAction* Make(const char* text, const char* tip, const char* shortcut, bool checkable, const char* slot);

    CMOXDocWindow* m_mainWindow;
    CMOXChangelistsPane* m_pendingChangelists = nullptr;
    bool m_docked = true;
};
