#pragma once

// A file whose name a rename takes over is freed when its last reference
// goes, and on a disk mounted with discard the freeing waits for the device
// (a millisecond or more a file, more on a busy machine): an update that
// replaced a thousand files and their folders' metadata files spent most of
// its time there, one file after another. A caller about to replace a name
// holds the file there first (Hold); once the name is replaced it lets the
// file go (LetGo), and a few threads of this module drop the references, so
// that the waits happen beside the caller's work and beside each other. Files
// not yet let go when the process ends are let go then (Drain runs at exit).
namespace ZQReplacedFiles {

// The file named name (relative to folderFd, or a path with AT_FDCWD), held
// by a descriptor that reads and changes nothing (O_PATH, links not
// followed); -1 when nothing is there or it cannot be held.
int Hold(int folderFd, const char* name);

// Lets go of a descriptor from Hold once the name is replaced (-1 is
// ignored). It is closed on one of the module's threads, or at once when
// many wait already (the process's descriptor table stays small).
void LetGo(int fd);

// Returns once every file let go so far is released.
void Drain();

}  // namespace ZQReplacedFiles
