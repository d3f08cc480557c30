/*
 * Starts the command set with three view commands already checked, and later matches disconnect to
 * the window's login state.
 */
#include "gui/app/CMOXActionManager.h"

#include <QAction>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXChangelistsPane.h"

CMOXActionManager::CMOXActionManager(CMOXDocWindow* mainWindow) : CMOXActions(this), m_mainWindow(mainWindow) {
    MOXLoadToolbarResources(true);
    InitializeActionGroup(MainWindow, mainWindow);
    // setChecked emits toggled but not triggered, so a slot bound to triggered does not run for
    // these starting marks.
    actionViewActivityLog->setChecked(true);
    actionViewPendingChangelists->setChecked(true);
    actionStatusBar->setChecked(true);
}

void CMOXActionManager::RegisterPendingChangelists(CMOXChangelistsPane* pane) { m_pendingChangelists = pane; }

void CMOXActionManager::InitializeForSecurity() {
    const bool loggedIn = m_mainWindow->IsLoggedIn();
    actionDisconnect->setEnabled(loggedIn);
    if (!loggedIn) m_mainWindow->SetStatusLoginText(CZQString());
}
