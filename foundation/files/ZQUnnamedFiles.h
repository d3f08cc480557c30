#pragma once

// A get receives each file's contents into a file without a name in the
// folder its bundle's files arrive in (O_TMPFILE), made when the file's
// contents begin: on a disk file system that costs an inode's allocation, a
// few tens of microseconds a file, on the thread that reads the connection.
// A caller that knows how many such files a folder is about to take asks for
// them ahead (Prepare), and a thread of this module makes them while the
// caller works; CZQFile::CreateUnnamedTempFile takes one made for the same
// folder and mode (Take) before it makes its own. Such a file never had a
// name: one not taken is closed and leaves nothing behind (Discard, and at
// exit).
#include <cstddef>

namespace ZQUnnamedFiles {

// The most files made or asked for and not yet taken: each holds a
// descriptor, and a get's descriptors stay well below 256, past which a
// process with threads waits for every processor as its table grows.
constexpr size_t kMostWaiting = 96;
// The most one ask makes, a whole bundle's files (a get's has at most 44):
// the files of the last two asks wait (a get asks for a bundle's files as
// it sends it, while the bundle before it arrives).
constexpr size_t kMostAsked = kMostWaiting / 2;

// Asks for count files (at most kMostAsked) in the folder folderFd is an
// open descriptor of (kept open by the caller only as long as it likes: the
// module holds a copy), opened O_RDWR with mode (given as
// CZQFile::CreateUnnamedTempFile takes it). What the asks before the last
// one left untaken goes: their contents have come.
void Prepare(int folderFd, int mode, size_t count);

// The descriptor of a file made for a folder of the same device and inode
// as folderFd's, with the same mode, now the caller's; -1 when none is
// ready (the caller makes its own).
int Take(int folderFd, int mode);

// Closes every file made and not taken, and forgets what was asked.
void Discard();

// Files ready to be taken (tests).
size_t Ready();

}  // namespace ZQUnnamedFiles
