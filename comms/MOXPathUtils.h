// MOXPathUtils: the byte-string conversions and local path tests shared
// by the file operations and the file commands.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/text/CZQString.h"

namespace MOXPathUtils {

// The bytes of a string.
std::string Std(const CZQString& s);
// A string from UTF-8 bytes.
CZQString Z(const std::string& s);
// The path without its trailing slashes and backslashes (a lone one stays).
CZQString TrimSlashes(const CZQString& path);
// The same in place, on the path's bytes: what TrimSlashes gives, ending
// at the first NUL as a string made from the bytes does.
void TrimSlashesInPlace(std::string& path);
// Whether anything is at the path; a link counts even when it is broken.
bool Exists(const CZQString& path);
// The folder that holds a path: "." for a bare name, "/" for a name at the root.
CZQString FolderOf(const CZQString& path);
// The CRC-32 of a local file's contents as a metadata line records it (a
// symbolic link's target text); 0 for a file that cannot be read.
uint32_t LocalFileCRC(const CZQString& path);

// A name from outside as one printable line, shown as every front end
// shows names (ZQShownName); a name longer than 255 bytes shows its first
// 255 and then its length.
std::string Printable(const std::string& name);
// Whether a name from the server fits this system as one path component
// (at most NAME_MAX bytes) and, joined, as a path (less than PATH_MAX).
bool FitsAsName(const std::string& component);
bool FitsAsName(size_t componentLength);
bool FitsAsPath(const std::string& path);
bool FitsAsPath(const char* bytes, size_t size);

}  // namespace MOXPathUtils
