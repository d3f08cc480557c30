#include "gui/app/CMOXActionManager.h"

#include <QAction>
#include <QKeySequence>

#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXChangelistsPane.h"

CMOXActionManager::CMOXActionManager(CMOXDocWindow* mainWindow) : QObject(nullptr), m_mainWindow(mainWindow) {
    actionConnect = Make("Co&nnect to Server...", "Connect to a new server", nullptr, false, "slotactionConnect");
    actionDisconnect =
        Make("Logout and &Disconnect", "Logout of current server", nullptr, false, "slotactionDisconnect");
    actionExit = Make("E&xit", "Quit the application", nullptr, false, "slotactionExit");
    actionViewActivityLog =
        Make("A&ctivity Log", "Show/hide the activity log", "F8", true, "slotactionViewActivityLog");
    actionViewPendingChangelists = Make("&Pending Changelists", "Show/hide the pending changelists", "Ctrl+Y", true,
                                        "slotactionViewPendingChangelists");
    actionStatusBar = Make("St&atus Bar", "Show/hide the status bar", nullptr, true, "slotactionStatusBar");
    actionWindowMinimize =
        Make("&Minimize", "Minimize the active window", nullptr, false, "slotactionWindowMinimize");
    actionWindowClose = Make("Cl&ose\tCtrl+W", "Close the active window", nullptr, false, "slotactionWindowClose");
    actionWindowCloseAll = Make("Close &All", "Close all open windows", nullptr, false, "slotactionWindowCloseAll");
    actionWindowTile = Make("&Tile", "Arrange windows as non-overlapping", nullptr, false, "slotactionWindowTile");
    actionWindowCascade = Make("&Cascade", "Arrange windows so they overlap", nullptr, false, "slotactionWindowCascade");
    actionWindowNext = Make("Ne&xt", "Move to the next window", nullptr, false, "slotactionWindowNext");
    actionWindowPrevious = Make("Pre&vious", "Move to the previous window", nullptr, false, "slotactionWindowPrevious");
    actionWindowSeparator = new QAction(m_mainWindow);
    actionWindowSeparator->setSeparator(true);
    // Its handler comes with the file commands; until then it stays off.
    actionAttachToDefect = Make("&Attach to Pelcor ALM...", "Attach to Pelcor ALM", nullptr, false, nullptr);
    actionAttachToDefect->setEnabled(false);
}

QAction* CMOXActionManager::Make(const char* text, const char* tip, const char* shortcut, bool checkable,
                                 const char* slot) {
    auto* action = new QAction(QString::fromUtf8(text), m_mainWindow);
    action->setStatusTip(QString::fromUtf8(tip));
    action->setToolTip(QString::fromUtf8(tip));
    if (shortcut) {
        action->setShortcut(QKeySequence(QString::fromUtf8(shortcut)));
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    action->setCheckable(checkable);
    // The slot of the same name; a checkable command's state is the window's.
    if (slot) {
        const QByteArray target = QByteArray("1") + slot + "()";
        QObject::connect(action, SIGNAL(triggered()), m_mainWindow, target.constData());
    }
    return action;
}

void CMOXActionManager::RegisterPendingChangelists(CMOXChangelistsPane* pane) { m_pendingChangelists = pane; }

void CMOXActionManager::InitializeForSecurity() {
    const bool loggedIn = m_mainWindow->IsLoggedIn();
    actionDisconnect->setEnabled(loggedIn);
    if (!loggedIn) m_mainWindow->SetStatusLoginText(CZQString());
}
