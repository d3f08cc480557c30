// The end of a main window command however it leaves: the application's
// key state reset and the main window activated again.
#pragma once

#include <utility>

#include "gui/mainframe/CMOXDocWindow.h"

class CMOXCommandEnd {
public:
    explicit CMOXCommandEnd(CMOXDocWindow& window) : m_window(window) {}
    CMOXCommandEnd(const CMOXCommandEnd&) = delete;
    CMOXCommandEnd& operator=(const CMOXCommandEnd&) = delete;
    ~CMOXCommandEnd() { m_window.EndCommand(); }

private:
    CMOXDocWindow& m_window;
};

// A command that only runs its dialog: while logged in, the dialog made of
// the arguments runs with the refresh and delayed-disconnect timers held;
// the command ends either way.
template <class Dialog, class... Args>
void MOXRunHeldDialogCommand(CMOXDocWindow& window, Args&&... args) {
    const CMOXCommandEnd end(window);
    if (!window.IsLoggedIn()) return;
    window.SetRefreshIsAllowed(false);
    {
        Dialog dialog(std::forward<Args>(args)...);
        dialog.exec();
    }
    window.SetRefreshIsAllowed(true);
}
