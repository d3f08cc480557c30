/*
 * Fills the window's menu bar in one pass and keeps pointers to the Integration and Window menus,
 * so that other code can change them later through the getters.
 */
#include "gui/app/CMOXGUIPopupMenu.h"

#include <QMenu>
#include <QMenuBar>

#include "gui/app/CMOXActionManager.h"
#include "gui/mainframe/CMOXDocWindow.h"

// Meant for one call per window: a second would append another set of menus and bind the Window
// menu's refresh again.
void CMOXGUIPopupMenu::CreateMainMenu(CMOXActionManager& actions) {
    QMenuBar* bar = m_mainWindow->menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(actions.actionConnect);
    file->addAction(actions.actionDisconnect);
    file->addSeparator();
    file->addAction(actions.actionExit);
    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->addAction(actions.actionViewActivityLog);
    view->addAction(actions.actionViewPendingChangelists);
    view->addAction(actions.actionStatusBar);
    m_integrationMenu = bar->addMenu(QStringLiteral("%INTG_L% &Integration"));
    m_integrationMenu->addAction(actions.actionAttachToDefect->m_pMenuAction);
    // The entry in the bar is the menu's menuAction; hiding the QMenu itself would only close its
    // popup.
    m_integrationMenu->menuAction()->setVisible(false);
    m_windowMenu = bar->addMenu(QStringLiteral("&Window"));
    m_windowMenu->addAction(actions.actionWindowCloseAll);
    m_windowMenu->addAction(actions.actionWindowTile);
    m_windowMenu->addAction(actions.actionWindowCascade);
    // Rebuilt with the open windows each time it is about to show.
    QObject::connect(m_windowMenu, &QMenu::aboutToShow, m_mainWindow, &CMOXDocWindow::slotUpdateWindowMenu);
}
