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
    actionWindowCloseAll = Make("Close &All", "Close all windows", nullptr, false, "slotactionWindowCloseAll");
    actionWindowTile = Make("&Tile", "Tile the windows", nullptr, false, "slotactionWindowTile");
    actionWindowCascade = Make("&Cascade", "Cascade the windows", nullptr, false, "slotactionWindowCascade");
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
