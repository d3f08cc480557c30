// The web editor's local paths arrive in the classic colon form of its
// platform ("Volume:Folder:file.html"). These turn them into POSIX paths:
// the boot volume's name stands for "/", any other volume for
// "/Volumes/<name>", each ":" between names becomes "/" and a "/" inside a
// name becomes ":". The boot volume's name is "Macintosh HD" unless the
// environment variable TMOX_BOOT_VOLUME_NAME names another.
#pragma once

#include <string>

// False when the text is not of the colon form (no ":", or a leading one,
// which marks a relative path) or holds a name "." or ".." (a POSIX path
// would step to another folder there): the caller keeps the text as it was.
// A "/" inside the volume's name becomes ":" as inside any other name.
bool ZazoHFSToPosix(const std::string& hfs, std::string& posix);

// Converts count slots of slotBytes bytes each from source into destination;
// a slot that does not convert is copied unchanged. Each result is cut to
// slotBytes - 1 bytes at a character boundary and terminated. Nothing for a
// count below 1 or no source.
void ConvertHFSPathToPosixPath(const char* source, char* destination, int count, int slotBytes);
