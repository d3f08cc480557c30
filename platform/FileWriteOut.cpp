/*
 * Asks Linux to begin writing a file's dirty pages, trying again when a signal interrupts the
 * call.
 */
#include "platform/FileWriteOut.h"

#include <fcntl.h>

#include <cerrno>

namespace tmoxfs {

bool StartWriteOut(int fd) {
#if defined(__linux__) && defined(SYNC_FILE_RANGE_WRITE)
    if (fd < 0) return false;
    int r;
    // Offset 0 with length 0 covers the whole file.
    do r = ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    while (r != 0 && errno == EINTR);
    return r == 0;
#else
    (void)fd;
    return false;
#endif
}

}  // namespace tmoxfs
