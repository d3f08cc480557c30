// The desktop client's creation of a repository on the server (no
// changelist) and the setting of its working folder: the create repository
// dialog and the integration call it.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class CMOXClientDoc;
class QWidget;

// A working directory that is not a full path.
extern const char* const kMOXCreateRepoRelativeFolderText;

// Whether a typed working folder is relative (resolved against whatever
// folder the client was started from): refused before anything is sent.
bool MOXIsRelativeWorkingFolder(const CZQString& typed);

// Creates the repository (request 1570) and sets its working directory
// unless inherit is set or the folder is empty; a folder that is not a full
// path is refused before anything is sent (11). With silent nothing is
// shown. created (when given) tells whether the repository exists now: a
// later failure of the working directory is told and returned, but the
// repository stays. ignoreExisting (when given) offers Ignore All for a
// repository that exists already, and is set by it.
uint8_t MOXDesktopCreateRepository(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch, const CZQString& name,
                                   const CZQString& fullPath, const CZQString& parentPath, const CZQString& comments,
                                   const CZQString& workingDir, bool inherit, bool allowChild, bool createLocalDir,
                                   bool checkLocalDir, bool* ignoreExisting, bool silent, bool* created = nullptr);
