#include "foundation/files/ZQFileSystem.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/ZQCrc32.h"
#include "platform/LocalFault.h"

namespace {

const char* P(const CZQString& s) { return s.GetSafeStringPtr(); }

void SetName(CZQString& out, const char* name) {
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(name),
                              static_cast<unsigned int>(std::strlen(name)));
}

bool IsDotOrDotDot(const char* n) {
    return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0));
}

// Next entry of a scan and whether it is a folder, by lstat relative to the
// scanned folder.
bool NextExtEntry(DIR* dir, CZQString& name, bool& isDir) {
    errno = 0;
    struct dirent* e = readdir(dir);
    if (!e) return false;
    SetName(name, e->d_name);
    struct stat st;
    isDir = fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    return true;
}

template <typename T>
void ReverseBytes(T* v) {
    unsigned char* b = reinterpret_cast<unsigned char*>(v);
    for (size_t i = 0, j = sizeof(T) - 1; i < j; ++i, --j) {
        unsigned char t = b[i];
        b[i] = b[j];
        b[j] = t;
    }
}

}  // namespace

bool zq_access(const CZQString& path, char mode, struct stat* st) {
    if (st && ::stat(P(path), st) != 0) return false;
    int m = F_OK;
    switch (mode) {
        case 'r': case 'R': m = R_OK; break;
        case 'w': case 'W': m = W_OK; break;
        case 'x': case 'X': m = X_OK; break;
        default: break;
    }
    return ::access(P(path), m) == 0;
}

int zq_stat(const CZQString& path, struct stat* st) { return ::stat(P(path), st); }
int zq_lstat(const CZQString& path, struct stat* st) { return ::lstat(P(path), st); }

bool zq_isdir(const CZQString& path, char mode) {
    struct stat st;
    return zq_access(path, mode, &st) && S_ISDIR(st.st_mode);
}

bool zq_isfile(const CZQString& path, char mode) {
    struct stat st;
    return zq_access(path, mode, &st) && S_ISREG(st.st_mode);
}

bool zq_issymlink(const CZQString& path) {
    struct stat st;
    return ::lstat(P(path), &st) == 0 && S_ISLNK(st.st_mode);
}

uint64_t zq_symlinksize(const CZQString& path) {
    struct stat st;
    if (::lstat(P(path), &st) != 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

bool zq_symlinkcrcat(int dirFd, const char* name, uint32_t& crc) {
    // A target text is at most a path's length.
    char text[PATH_MAX + 1];
    const ssize_t n = ::readlinkat(dirFd, name, text, sizeof text);
    if (n < 0 || static_cast<size_t>(n) >= sizeof text) return false;
    crc = ZQCrc32Update(0, text, static_cast<size_t>(n));
    return true;
}

bool zq_symlinkcrc(const CZQString& path, uint32_t& crc) { return zq_symlinkcrcat(AT_FDCWD, P(path), crc); }

bool zq_mkdir(const CZQString& path, bool parents) {
    std::string p(P(path));
    while (!p.empty() && p.back() == '/') p.pop_back();
    if (p.empty()) {
        errno = EEXIST;
        return false;
    }
    if (::mkdir(p.c_str(), 0755) == 0) return true;
    if (errno != ENOENT || !parents) return false;
    size_t slash = p.rfind('/');
    if (slash == std::string::npos) return false;
    std::string parent = p.substr(0, slash);
    // A parent made meanwhile (or already there, such as "/") is fine.
    if (!parent.empty() && !zq_mkdir(CZQString(parent.c_str()), true) && errno != EEXIST) return false;
    return ::mkdir(p.c_str(), 0755) == 0;
}

bool zq_rmdir(const CZQString& path) { return ::rmdir(P(path)) == 0; }
bool zq_remove(const CZQString& path) { return ::unlink(P(path)) == 0; }
bool zq_rename(const CZQString& from, const CZQString& to) { return ::rename(P(from), P(to)) == 0; }

bool zq_mktemp(CZQString& templ) {
    uint32_t n = templ.GetLength();
    if (n == 0) {
        errno = EINVAL;
        return false;
    }
    std::string buf(P(templ), n);
    int fd = ::mkstemp(&buf[0]);
    if (fd < 0) return false;
    ::close(fd);
    templ.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(buf.data()), n);
    return true;
}

bool zq_copy(const CZQString& source, const CZQString& target, bool failIfExists, bool* diskFull) {
    if (diskFull) *diskFull = false;
    if (failIfExists && zq_isfile(target, 'r')) {
        errno = EEXIST;
        return false;
    }
    int in = ::open(P(source), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = ::open(P(target), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (out < 0) {
        int e = errno;
        ::close(in);
        errno = e;
        return false;
    }
    // The target is emptied only once it is known not to be the source itself
    // (the same name, a hard link or a symbolic link to it), which emptying
    // would lose.
    struct stat from, to;
    const bool known = ::fstat(in, &from) == 0 && ::fstat(out, &to) == 0;
    const bool same = known && from.st_dev == to.st_dev && from.st_ino == to.st_ino;
    if (!known || same || (S_ISREG(to.st_mode) && ::ftruncate(out, 0) != 0)) {
        const int e = same ? EINVAL : errno;
        ::close(out);
        ::close(in);
        errno = e;
        return false;
    }
    const size_t kChunk = 131072;
    char* buf = static_cast<char*>(std::malloc(kChunk));
    if (!buf) {
        ::close(out);
        ::close(in);
        errno = ENOMEM;
        return false;
    }
    bool ok = true;
    for (;;) {
        ssize_t r = ::read(in, buf, kChunk);
        if (r < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (r == 0) break;
        if (!zq_writeall(out, buf, static_cast<size_t>(r))) {
            if (diskFull) *diskFull = errno == ENOSPC;
            ok = false;
            break;
        }
    }
    std::free(buf);
    int e = errno;
    bool closedOut = ::close(out) == 0;
    bool closedIn = ::close(in) == 0;
    if (!ok) {
        errno = e;
        return false;
    }
    return closedOut && closedIn;
}

int zq_open(const CZQString& path, int flags, int mode) { return ::open(P(path), flags, mode); }

bool zq_writeall(int fd, const void* data, size_t n, size_t* written) {
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    bool ok = true;
    int injected = 0;
    const size_t wanted = n;
    if (tmoxfault::Armed()) n = tmoxfault::AllowedWrite(fd, n, injected);
    while (done < n) {
        ssize_t w = ::write(fd, p + done, n - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (w == 0) {
            errno = EIO;
            ok = false;
            break;
        }
        done += static_cast<size_t>(w);
    }
    if (ok && done < wanted) {
        errno = injected;
        ok = false;
    }
    if (written) *written = done;
    return ok;
}

bool zq_getcwd(CZQString& out) {
    char buf[1024];
    if (!::getcwd(buf, sizeof buf)) return false;
    SetName(out, buf);
    return true;
}

DIR* zq_startscandir(const CZQString& folder, CZQString& firstName) {
    DIR* d = ::opendir(P(folder));
    if (!d) return nullptr;
    if (!zq_scandirnext(d, firstName)) {
        ::closedir(d);
        return nullptr;
    }
    return d;
}

bool zq_scandirnext(DIR* dir, CZQString& name) {
    if (!dir) return false;
    struct dirent* e = ::readdir(dir);
    if (!e) return false;
    zq_scandircpfilename(e, name);
    return true;
}

bool zq_scandirclose(DIR* dir) {
    if (!dir) return true;
    return ::closedir(dir) == 0;
}

void zq_scandircpfilename(struct dirent* entry, CZQString& name) { SetName(name, entry->d_name); }

zq_scandirExtHandle* zq_startscandirExt(const CZQString& folder, CZQString& firstName, bool& isDir) {
    isDir = false;
    DIR* d = ::opendir(P(folder));
    if (!d) return nullptr;
    if (!NextExtEntry(d, firstName, isDir)) {
        ::closedir(d);
        return nullptr;
    }
    zq_scandirExtHandle* h = new zq_scandirExtHandle;
    h->dir = d;
    return h;
}

bool zq_scandirnextExt(zq_scandirExtHandle* handle, CZQString& name, bool& isDir) {
    isDir = false;
    if (!handle || !handle->dir) return false;
    return NextExtEntry(handle->dir, name, isDir);
}

bool zq_scandircloseExt(zq_scandirExtHandle* handle) {
    if (!handle) return true;
    bool ok = handle->dir == nullptr || ::closedir(handle->dir) == 0;
    delete handle;
    return ok;
}

void zq_sleepmilliseconds(unsigned int ms) {
    struct timespec ts;
    ts.tv_sec = ms / 1000;
    ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

bool zq_is_chmod_readonly(const CZQString& path) {
    struct stat st;
    return ::stat(P(path), &st) == 0 && (st.st_mode & 0222) == 0;
}

int zq_chmod_readonly(const CZQString& path) {
    struct stat st;
    int r = ::stat(P(path), &st);
    if (r != 0) return r;
    return ::chmod(P(path), (st.st_mode & 07777) & ~0222);
}

int zq_chmod_readwrite(const CZQString& path) {
    struct stat st;
    int r = ::stat(P(path), &st);
    if (r != 0) return r;
    return ::chmod(P(path), (st.st_mode & 07777) | 0200);
}

int zq_chmod(const CZQString& path, int mode) { return ::chmod(P(path), static_cast<mode_t>(mode)); }

bool zq_stat_getmodifiedseconds(const CZQString& path, int64_t& seconds) {
    struct stat st;
    if (!zq_access(path, 'r', &st)) return false;
    seconds = static_cast<int64_t>(st.st_mtime);
    return true;
}

bool zq_lstat_getmodifiedseconds(const CZQString& path, int64_t& seconds) {
    struct stat st;
    if (::lstat(P(path), &st) != 0) return false;
    seconds = static_cast<int64_t>(st.st_mtime);
    return true;
}

bool zq_stat_setmodifiedseconds(const CZQString& path, int64_t seconds) {
    struct timeval tv[2];
    tv[0].tv_sec = static_cast<time_t>(seconds);
    tv[0].tv_usec = 0;
    tv[1] = tv[0];
    return ::utimes(P(path), tv) == 0;
}

bool zq_stat_getmodifiedtime(const CZQString& path, CVRDateTime& out) {
    int64_t secs = 0;
    if (!zq_stat_getmodifiedseconds(path, secs)) return false;
    return out.SetDateTimeFromSeconds(static_cast<long>(secs));
}

bool zq_lstat_getmodifiedtime(const CZQString& path, CVRDateTime& out) {
    int64_t secs = 0;
    if (!zq_lstat_getmodifiedseconds(path, secs)) return false;
    return out.SetDateTimeFromSeconds(static_cast<long>(secs));
}

bool zq_stat_setmodifiedtime(const CZQString& path, const CVRDateTime& when) {
    return zq_stat_setmodifiedseconds(path, when.GetSecondsSince1970GMT());
}

bool zq_isfullpath(const CZQString& path) { return P(path)[0] == '/'; }

bool zq_isdirempty(const CZQString& path) {
    DIR* d = ::opendir(P(path));
    if (!d) return true;
    bool empty = true;
    while (struct dirent* e = ::readdir(d)) {
        if (!IsDotOrDotDot(e->d_name)) {
            empty = false;
            break;
        }
    }
    ::closedir(d);
    return empty;
}

namespace {

// Removes everything in the open folder dfd (closed here), working relative to
// its descriptor so that no entry is reached through a symbolic link.
bool RemoveContentsAt(int dfd, bool makeWritable) {
    DIR* d = ::fdopendir(dfd);
    if (!d) {
        int e = errno;
        ::close(dfd);
        errno = e;
        return false;
    }
    bool ok = true;
    while (ok) {
        errno = 0;
        struct dirent* e = ::readdir(d);
        if (!e) break;
        if (IsDotOrDotDot(e->d_name)) continue;
        int fd = dirfd(d);
        struct stat st;
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            break;
        }
        // chmod on a link would change its target. A mode that cannot be
        // changed shows as the entry that cannot be removed, below.
        const bool madeWritable = makeWritable && !S_ISLNK(st.st_mode) && !(st.st_mode & 0200) &&
                                  ::fchmodat(fd, e->d_name, (st.st_mode & 07777) | 0200, 0) == 0;
        if (S_ISDIR(st.st_mode)) {
            int sub = ::openat(fd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ok = sub >= 0 && RemoveContentsAt(sub, makeWritable) && ::unlinkat(fd, e->d_name, AT_REMOVEDIR) == 0;
        } else {
            ok = ::unlinkat(fd, e->d_name, 0) == 0;
        }
        // An entry that stays gets its own mode back: a read-only file is
        // not left writable by a removal that failed.
        if (!ok && madeWritable) {
            const int err = errno;
            if (::fchmodat(fd, e->d_name, st.st_mode & 07777, 0) != 0) {
                // Gone meanwhile or no longer ours: nothing to give back.
            }
            errno = err;
        }
    }
    int err = errno;
    ::closedir(d);
    errno = err;
    return ok;
}

}  // namespace

bool zq_rmdir_recursive(const CZQString& folder, bool makeWritable) {
    int fd = ::open(P(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && !RemoveContentsAt(fd, makeWritable)) return false;
    return ::rmdir(P(folder)) == 0;
}

bool zq_getenv(const CZQString& name, CZQString& value) {
    const char* v = ::getenv(P(name));
    if (!v) {
        value = "";
        return false;
    }
    SetName(value, v);
    return true;
}

uint32_t zq_utf16len(const unsigned short* s) {
    uint32_t n = 0;
    if (s)
        while (s[n]) ++n;
    return n;
}

unsigned short* zq_utf16cpy(unsigned short* dst, const unsigned short* src) {
    uint32_t n = zq_utf16len(src);
    for (uint32_t i = 0; i < n; ++i) dst[i] = src[i];
    dst[n] = 0;
    return dst;
}

bool zq_isnan(double v) { return std::isnan(v); }

unsigned int zq_rand(unsigned int& seed) {
    seed = static_cast<unsigned int>(::time(nullptr));
    unsigned int v = static_cast<unsigned int>(::rand_r(&seed));
    seed = v;
    return v;
}

void SwapShortGeneric(short* v) { ReverseBytes(v); }
void SwapShortGeneric(unsigned short* v) { ReverseBytes(v); }
void SwapLongGeneric(int* v) { ReverseBytes(v); }
void SwapLongGeneric(long* v) {
    static_assert(sizeof(long) == 8, "64-bit long expected");
    uint32_t* halves = reinterpret_cast<uint32_t*>(v);
    ReverseBytes(&halves[0]);
    ReverseBytes(&halves[1]);
}
void SwapLongLongGeneric(long long* v) { ReverseBytes(v); }
void SwapDoubleGeneric(double* v) { ReverseBytes(v); }
