// The desktop's Finder integration of this client: whether it is installed
// and enabled. Current systems carry it as services, enabled through the
// user's services status file; older ones (Mac OS X 10.5 and earlier) as a
// contextual menu plug-in, enabled through the "pluginEnabled" preference of
// its own domain. Both stores are native settings files of the user's;
// writing one keeps its other entries. The system folders are taken under a
// root ("/" and the user's home unless a test chose a folder for both), and
// a test may also choose the older kind, so every state can be made.
#pragma once

#include <QString>

namespace MOXDesktopServices {

// An empty folder restores the system's own places.
void SetRootFolder(const QString& folder);

// Whether this system is of the older kind; a test may choose (the
// system's own answer back with Reset).
bool IsOlderSystem();
void SetOlderSystemForTests(bool older);
void ResetOlderSystem();

// The services program (older systems: the contextual menu plug-in) is
// installed.
bool IsInstalled();

// Current systems: at least one of the five services has no status entry,
// or an entry with neither menu key: the services count as enabled. Older
// systems: the plug-in's preference; a missing one is first written as on
// and counts as on.
bool ReadEnabled();

// Current systems: enabling removes the two menu keys of each service that
// has an entry; disabling sets both to 0 for every service, creating missing
// entries. Older systems: the plug-in's preference set. False, with the
// reason in error, when the file could not be read as settings or could not
// be written (it is then left as it was).
bool WriteEnabled(bool enabled, QString& error);

}  // namespace MOXDesktopServices
