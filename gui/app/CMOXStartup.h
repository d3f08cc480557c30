// The desktop client's start-up and shut-down around the application object:
// the process settings, the upgrade and news flags, the link that came on
// the command line (handed over to a client that already runs), the main
// window, the What's New offer and the event loop.
#pragma once

#include "foundation/text/CZQString.h"

class CMOXApplication;
class CMOXDocWindow;
class QWidget;

// The three settings that steer start-up; a missing file or key reads empty.
struct CMOXStartupFlags {
    CZQString possibleUpgrade;  // "PossibleUpgrade" of the system-wide settings
    CZQString lastVersionRun;   // "LastVersionRun" of the user's client settings
    CZQString showNewsOnLogin;  // "ShowNewsOnLogin" of the user's client settings

    void Read();
    // News after the first login: the value is exactly "true" or empty.
    bool ShowNewsOnLogin() const;
    // The six-character client version to offer What's New for; false when
    // nothing is offered (no possible upgrade, or this version was offered).
    bool WhatsNewVersion(CZQString& version) const;
};

// The client version as far as What's New goes: its first six bytes.
void MOXWhatsNewClientVersion(CZQString& version);
// Records the version in "LastVersionRun"; false when it could not be written.
bool MOXStoreLastVersionRun(const CZQString& version);
// Qt's library search path gains the executable's path, the application
// folder and "plugins" in the folder above it.
void MOXAddStartupLibraryPaths();

// Warns, once per start, when the user's client settings file is malformed
// (it is then left as it is); true when it warned.
bool MOXWarnOfMalformedSettings();

// Closes the document windows, deletes the main window and frees what
// start-up loaded.
void MOXShutDownDesktopClient(CMOXApplication& app, CMOXDocWindow* window);
// Runs the client after the application object exists; the exit code.
int MOXRunDesktopClient(CMOXApplication& app);
