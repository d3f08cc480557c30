// CMOXApplication: the desktop client's application object. It publishes
// itself through the process-wide pointer moxApp (null before it exists and
// after it is destroyed) and remembers whether Shift and Control are held,
// as every key event passes through notify. Header clicks read the Shift
// state (a Shift-click sets a second sort key). It also names the folder
// beside the application (syntax definitions live there).
#pragma once

#include <QApplication>

#include "foundation/text/CZQString.h"

class CMOXApplication : public QApplication {
    Q_OBJECT

public:
    CMOXApplication(int& argc, char** argv);
    ~CMOXApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    bool IsShiftKeyHeld() const { return m_shiftHeld; }
    bool IsControlKeyHeld() const { return m_controlHeld; }
    // Clears both key flags (a dialog may have swallowed the key release).
    void ResetKeyState();
    // Qt's application folder in native separators; a path inside an
    // application bundle (".app") is cut to the folder that holds the bundle.
    // Ask only while the application object exists.
    static void GetApplicationDirectory(CZQString& folder);

private:
    bool m_controlHeld = false;
    bool m_shiftHeld = false;
};

extern CMOXApplication* moxApp;
