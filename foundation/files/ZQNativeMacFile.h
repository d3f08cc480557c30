// Native Mac files: the packed form of a file with a resource fork and Finder
// information (AppleSingle / AppleDouble version 2, "Mac Binary" files), the
// helpers that pack, unpack, copy and inspect such files, and the program's
// folder.
//
// This system keeps resource forks and Finder information in an AppleDouble
// companion "._name" beside the file (platform/MacForkStore.h); a file without
// one has no resource fork. Nothing here deletes a user's file before its new
// content is in place: files are written beside their target and renamed over
// it. Packed forms from outside are bounds-checked before any entry is read.
#pragma once

#include <cstddef>

#include "foundation/text/CZQString.h"

class CZQFile;
class CZQMemFile;
class CZQRegistry;

// The program's folder, ending in '/': the settings' "ApplicationDirectory"
// when given, else the folder of the running program (/proc/self/exe), else
// the folder part of programPath. The working folder is changed to it.
void GetAppDir(CZQString& folder, const CZQString& programPath, const CZQRegistry* settings);

// The file has a non-empty resource fork (false when its information cannot be read).
bool IsFileNativeMac(const CZQString& path);
bool IsFileAMacFile(const CZQString& path);
// The Finder file type is 'TEXT'.
bool IsMacFileMarkedAsText(const CZQString& path);
// Size of the packed form: 108 + name + resource fork + data fork, less 12
// without a data fork; 0 when the file's information cannot be read.
unsigned long long GetMacFileSize(const CZQString& path);

// Packs a file into a new memory file the caller deletes (null on failure),
// positioned at its start.
bool ConvertNativeMacToBuffer(const CZQString& path, CZQMemFile*& packed);
// Unpacks a packed form to path (the stored name is not used). The data is
// written beside the target and renamed over it; then the resource fork and
// Finder information are stored.
bool ConvertBufferToNativeMac(const CZQMemFile& packed, const CZQString& path);

// Copies data, resource fork and Finder information. Without overwrite an
// existing target is a failure. The copy is written beside the target and
// renamed over it, so a failure leaves the target as it was; a replaced file
// keeps its owner, group and mode, a new one gets 0666 less the umask.
bool MacSafeFileCopy(const CZQString& source, const CZQString& target, bool overwrite);
// Moves a file with its resource fork and Finder information: rename() first,
// a copy and a delete across volumes.
bool MacSafeFileRename(const CZQString& source, const CZQString& target, bool overwrite);

// Makes localPath a symbolic link to the text of the first line of
// targetFile (line end removed). The target must be relative and, resolved
// from the link's folder, stay inside workFolder (or, without one, inside the
// link's own folder); no control characters. An existing file or link at
// localPath is replaced in one step; a folder there is left alone (failure).
bool MakeSymbolicLinkFromFile(const CZQString& targetFile, const CZQString& localPath,
                              const CZQString* workFolder, CZQString& error);
// Makes localPath a symbolic link with the given target text (not judged:
// the user's own link), made under a fresh name beside it and renamed over
// what is there, so a failure leaves the old file or link. False, with the
// reason in error, for an empty target or one holding a NUL.
bool ReplaceWithSymbolicLink(const CZQString& linkText, const CZQString& localPath, CZQString& error);
// Replaces the contents of the file at path (made when missing) with n bytes
// (CZQFile::RewriteWhole): a link at path is followed, so it stays a link, and
// the file keeps its mode, owner, group, other names and attributes. An
// existing file the user may not write is refused. False leaves the file as
// it was.
bool ReplaceFileContents(const CZQString& path, const void* data, size_t n);

bool HasMacBinaryHeader(CZQFile& file);
bool HasMacBinaryHeader(const void* bytes, unsigned int count);
// Copies the data-fork entry of a packed file to output (truncated).
bool ExtractBinaryDataFromMacBinary(CZQFile& packed, CZQFile& output);

const char* _GetTextForMacErr(short code);
