#pragma once

#include <cstddef>

// A file whose name a rename takes over is freed when its last reference
// goes, and on a disk mounted with discard the freeing waits for the device
// (a millisecond or more a file, more on a busy machine): an update that
// replaced a thousand files and their folders' metadata files spent most of
// its time there, one file after another. A caller about to replace a name
// holds the file there first (Hold); once the name is replaced it lets the
// file go (LetGo), and a few threads of this module drop the references, so
// that the waits happen beside the caller's work and beside each other. Files
// not yet let go when the process ends are let go then (Drain runs at exit).
//
// The file that takes the name has a cost of its own there: on ext4 a rename
// over an existing file starts the write-out of the new file's data still
// waiting for its blocks, on the renaming thread, so that after a power loss
// the name holds the old contents or the new ones, never an empty file. A
// caller whose new file is complete a while before its rename starts that
// write-out on the module's threads first (StartWriteOuts); the rename then
// finds the blocks given and returns at once, and still does it for a file
// whose write-out has not started by then.
namespace ZQReplacedFiles {

// The file named name (relative to folderFd, or a path with AT_FDCWD), held
// by a descriptor that reads and changes nothing (O_PATH, links not
// followed); -1 when nothing is there or it cannot be held.
int Hold(int folderFd, const char* name);

// Lets go of a descriptor from Hold once the name is replaced (-1 is
// ignored). It is closed on one of the module's threads, or at once when
// many wait already (the process's descriptor table stays small).
void LetGo(int fd);

// Starts the write-out of the complete files open at fds (which stay the
// caller's) on one of the module's threads, through duplicate descriptors
// closed there; those past the few that may wait (and -1s) are left alone
// (a rename then starts it on its own thread).
void StartWriteOuts(const int* fds, size_t count);

// Returns once every file let go so far is released, and every write-out
// asked for so far is started.
void Drain();

}  // namespace ZQReplacedFiles
