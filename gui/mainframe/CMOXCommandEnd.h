// The end of a main window command however it leaves: the application's
// key state reset and the main window activated again.
#pragma once

#include "gui/framework/document/CMOXApplication.h"
#include "gui/mainframe/CMOXDocWindow.h"

class CMOXCommandEnd {
public:
    explicit CMOXCommandEnd(CMOXDocWindow& window) : m_window(window) {}
    CMOXCommandEnd(const CMOXCommandEnd&) = delete;
    CMOXCommandEnd& operator=(const CMOXCommandEnd&) = delete;
    ~CMOXCommandEnd() {
        if (moxApp) moxApp->ResetKeyState();
        m_window.activateWindow();
    }

private:
    CMOXDocWindow& m_window;
};
