// Taking local and repository paths apart and putting them together, and
// folder listings. Each helper writes its result into an out string and returns
// that string's text (never null).
#pragma once

#include <cstddef>
#include <string>

#include "foundation/text/CZQString.h"

class CZQStringList;

// Local paths: '/' and '\' both separate.
// The text up to and including the last separator; with sep, sep is appended
// unless the result ends with a separator; with 0, one trailing separator is removed.
const char* GetDirectoryFromFullFilePathname(const CZQString& path, CZQString& folder, char sep = '/');
const char* GetFilenameFromFullFilePathname(const CZQString& path, CZQString& name);
const char* GetFullFilePathnameFromDirectoryAndFilename(const CZQString& folder, const CZQString& name,
                                                        CZQString& path, char sep = '/');
// Turns a path typed by a user into a full path, its "." and ".." steps
// taken; "dir/*" names the folder's contents (isItem false), "." and "*" the
// working folder.
bool GetFullPathFromAnyPathInput(const CZQString& input, CZQString& fullPath, bool* isItem = nullptr);
// A path ('/' separating) with its "." and ".." steps taken and repeated '/'
// dropped, lexically (a link is not followed); ".." at the top stays at the
// top of an absolute path and is kept in a relative one. A trailing '/' stays.
std::string ZQNormalizePath(const std::string& path);

// Repository paths: '/' only.
const char* GetRootFromRepoPath(const CZQString& repoPath, CZQString& root);
const char* GetPathFromFullRepoPath(const CZQString& repoPath, CZQString& parent, bool keepSlash);
const char* GetFilenameFromFullRepoPath(const CZQString& repoPath, CZQString& name);

// Folder listings; "." and ".." are never listed.
// Full paths; with recurse, each sub-folder is listed before its contents. A
// folder already being listed higher up (through a symbolic link) is listed but
// not entered again.
bool GetFileAndDirectoryListFromPath(const CZQString& path, CZQStringList& list, bool recurse, bool listFolders);
// Bare names of the entries that are not folders (links not followed),
// optionally only those ending with suffix.
bool GetFileListForDirectory(const CZQString& folder, CZQStringList& list, const CZQString* suffix = nullptr);
// Bare names of the entries that are folders.
bool GetDirListForDirectory(const CZQString& folder, CZQStringList& list);

// Internal: sets a string to exactly these bytes (UTF-8, unchecked).
void ZQSetBytes(CZQString& out, const char* bytes, size_t n);
// Internal: sets a string to a line read from a file, every byte kept (NUL
// bytes too): UTF-8 as it is, otherwise the whole line converted from
// Windows-1252 when it holds one of its characters in 0x80-0x9F, else from
// Latin-1.
void ZQSetLineBytes(CZQString& out, const char* bytes, size_t n);
