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
// A working directory the server has set whose folder could not be given
// its metadata file (83).
extern const char* const kMOXWorkingFolderFilesText;

// Whether a typed working folder is relative (resolved against whatever
// folder the client was started from): refused before anything is sent.
bool MOXIsRelativeWorkingFolder(const CZQString& typed);

// Creates the repository (request 1570) and sets its working directory
// unless inherit is set or the folder is empty; a folder that is not a full
// path is refused before anything is sent (11). With silent nothing is
// shown. created (when given) tells whether the repository exists now: a
// later failure of the working directory is told and returned, but the
// repository stays; a folder set on the server but left without its
// metadata file (83) is told as such. ignoreExisting (when given) offers
// Ignore All for a repository that exists already, and is set by it.
uint8_t MOXDesktopCreateRepository(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch, const CZQString& name,
                                   const CZQString& fullPath, const CZQString& parentPath, const CZQString& comments,
                                   const CZQString& workingDir, bool inherit, bool allowChild, bool createLocalDir,
                                   bool checkLocalDir, bool* ignoreExisting, bool silent, bool* created = nullptr);
