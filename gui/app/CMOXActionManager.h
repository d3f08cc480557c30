// CMOXActionManager: the main window's command set and its enabling. It is
// the main window's command table: it builds the main-window group with the
// main window as receiver (each command reaching the window's slot of the
// same name, "slotaction" and the command) and owns the commands; menus and
// toolbars show them.
#pragma once

#include "gui/commands/CMOXActions.h"

class CMOXChangelistsPane;
class CMOXDocWindow;

class CMOXActionManager : public CMOXActions {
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

private:
    CMOXDocWindow* m_mainWindow;
    CMOXChangelistsPane* m_pendingChangelists = nullptr;
    bool m_docked = true;
};
