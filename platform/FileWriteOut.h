// Starting a file's write-out to its disk without waiting for it.
#pragma once

namespace tmoxfs {

// Starts writing the file's dirty pages to its device (which also gives
// blocks to those whose place a delayed allocation had kept open) and
// returns without waiting for the device; nothing is promised to be on the
// disk when it returns. False where the system has no such call, or it
// fails (fd not open, not a file); the pages are then written when the
// system would write them anyway.
bool StartWriteOut(int fd);

}  // namespace tmoxfs
