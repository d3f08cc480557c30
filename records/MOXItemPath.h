// MOXItemPath: the one resolver of the items the file commands are given (a
// file, a folder, a wildcard pattern), used by every command of tmox and the
// operations it runs.
//
// With a repository given (-p), the item is a path below that repository on
// the server: "sub/name" names the file name in repository/sub, a trailing
// "/" (or "/" alone) the repository itself, and "." and ".." steps are taken
// within the repository path (never above its first component).
//
// Without one, the item is a local path relative to the current folder (a
// leading "/" counts from the current folder as well): "../name", "sub/name"
// and "sub" resolve as the current folder's own items do. An item that names
// an existing local folder (not a link), or ends with "/", or is "." or "..",
// is that folder's repository; anything else is a name (or pattern) in the
// folder that holds it. The current folder must have a metadata file. The
// holding folder's repository and branch are read from its metadata file; a
// folder without one (a folder not got yet) takes the nearest folder above it
// that has one, joined with the folders between.
#pragma once

#include "foundation/text/CZQString.h"

struct MOXResolvedItem {
    CZQString repository;   // the server's repository path, without a trailing "/"
    CZQString name;         // the file name or pattern in it; empty: the repository itself
    CZQString branch;       // the branch of the folder's metadata file (empty with a repository given)
    CZQString localFolder;  // the local folder the item is in, or that it is (empty with a repository given)
};

// False when no repository can be found: without a repository given, the
// current folder has no metadata file naming one, or neither the holding
// folder nor those above it have; the current folder cannot be read; or ".."
// steps leave the repository path.
bool MOXResolveItem(const CZQString& repositoryArg, const CZQString& itemArg, MOXResolvedItem& out);
// The same for a local path (an absolute one as it stands, a relative one
// from the current folder) without a repository given: the metadata file of
// the folder that holds it decides, and a folder without one names none.
bool MOXResolveLocalItem(const CZQString& localPath, MOXResolvedItem& out);
