// The desktop's Finder services of this client: whether they are installed,
// and whether the user's services status file has them enabled. The status
// file is a native settings file of the user's; writing it keeps its other
// entries. The system folders are taken under a root ("/" and the user's
// home unless a test chose a folder for both), so every state can be made.
#pragma once

#include <QString>

namespace MOXDesktopServices {

// An empty folder restores the system's own places.
void SetRootFolder(const QString& folder);

// The services program is installed.
bool IsInstalled();

// At least one of the five services has no status entry, or an entry with
// neither menu key: the services count as enabled.
bool ReadEnabled();

// Enabling removes the two menu keys of each service that has an entry;
// disabling sets both to 0 for every service, creating missing entries.
// False, with the reason in error, when the status file could not be read
// as settings or could not be written (it is then left as it was).
bool WriteEnabled(bool enabled, QString& error);

}  // namespace MOXDesktopServices
