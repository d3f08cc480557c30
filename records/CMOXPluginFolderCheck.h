// Which plug-in folders that the server names the client takes: since the
// commands a GUI plug-in description names are run by the client, the
// server cannot make it read descriptions from a folder of the server's
// choosing. A folder of the server's default user options is taken only
// inside the client's own plug-in folder (a relative name is joined to it;
// an absolute one must lie below it). Until that folder is set no folder of
// the server's is taken. The user's own folders are not checked.
#pragma once

#include <vector>

#include "foundation/text/CZQString.h"

// The client's own plug-in folder, for the whole process (the desktop
// client sets it as its main window starts).
void MOXSetClientPluginFolder(const CZQString& folder);
const CZQString& MOXClientPluginFolder();

// The folder inside clientFolder that serverFolder names (false: none, out
// empty).
bool MOXServerPluginFolderInside(const CZQString& clientFolder, const CZQString& serverFolder, CZQString& out);

// The folders of the server's default options that were not taken, each
// once, in the order met (the desktop client says so once a session and
// shows them where the plug-in folders are listed).
void MOXNoteRefusedServerPluginFolder(const CZQString& folder);
std::vector<CZQString> MOXRefusedServerPluginFolders();
