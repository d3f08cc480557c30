// Marks a file immutable for the life of the object, so that replacing,
// renaming over or deleting it fails even for root (EPERM). ok() is false
// where the file system or the process cannot set the flag; tests then skip.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

namespace tmoxtest {

class ImmutableFile {
public:
    explicit ImmutableFile(const std::string& path) : m_path(path) { m_ok = Set(true); }
    ~ImmutableFile() {
        if (m_ok) Set(false);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool ok() const { return m_ok; }

private:
    bool Set(bool on) const {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::string m_path;
    bool m_ok = false;
};

}  // namespace tmoxtest
