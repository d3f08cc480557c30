/*
 * Reads and replaces the companion that carries a file's Finder information and resource fork.
 * Reads go through ReadCompanion for the raw bytes and ParseCompanion for the two entries; writes
 * end in WriteForkInfo, which builds the whole companion anew. SetFinderInfo and SetResourceFork
 * therefore read the half they keep before writing both. Failures return false with a reason
 * through Fail, which accepts a null error pointer; RemoveForkInfo alone reports no text.
 */
#include "platform/MacForkStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/MacPackedForm.h"

namespace tmoxmac {

namespace {

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// The companion's bytes; false when it exists but cannot be read as a plain
// file of a sane size. exists tells whether there is one.
bool ReadCompanion(const std::string& companion, std::string& bytes, bool& exists, std::string* error) {
    bytes.clear();
    exists = false;
    struct stat st;
    if (lstat(companion.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;
        return Fail(error, "cannot read " + companion + ": " + std::strerror(errno));
    }
    exists = true;
    if (!S_ISREG(st.st_mode)) return Fail(error, companion + " is not a plain file");
    if (static_cast<uint64_t>(st.st_size) > kMaxCompanionSize) return Fail(error, companion + " is too large");
    // O_NOFOLLOW makes the open fail if the name has become a symbolic link since the lstat.
    int fd = open(companion.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot open " + companion + ": " + std::strerror(errno));
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return Fail(error, "cannot read " + companion + ": " + std::strerror(errno));
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
        // Checked again while reading, since the file can grow after the lstat.
        if (bytes.size() > kMaxCompanionSize) {
            close(fd);
            return Fail(error, companion + " is too large");
        }
    }
    close(fd);
    return true;
}

// Finder information and resource fork out of a companion's bytes.
bool ParseCompanion(const std::string& companion, const std::string& bytes, uint8_t finder[32], std::string* fork,
                    uint64_t* forkSize, std::string* error) {
    std::vector<PackedEntry> entries;
    std::string why;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!ParsePackedForm(p, bytes.size(), entries, &why)) return Fail(error, companion + ": " + why);
    std::memset(finder, 0, kFinderInfoSize);
    // A shorter entry leaves the remaining bytes zero and a longer one is cut to 32.
    if (const PackedEntry* fi = FindEntry(entries, kEntryFinderInfo))
        std::memcpy(finder, p + fi->offset, fi->length < kFinderInfoSize ? fi->length : kFinderInfoSize);
    const PackedEntry* rf = FindEntry(entries, kEntryResourceFork);
    if (forkSize) *forkSize = rf ? rf->length : 0;
    if (fork) {
        fork->clear();
        if (rf) fork->assign(bytes, rf->offset, rf->length);
    }
    return true;
}

// write may take fewer bytes than asked, so the loop advances by what was taken; a result of 0
// counts as failure rather than looping for ever.
bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool IsAllZero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

}  // namespace

// /a/b.txt gives /a/._b.txt, and a bare b.txt gives ._b.txt.
std::string CompanionPath(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "._" + path;
    return path.substr(0, slash + 1) + "._" + path.substr(slash + 1);
}

bool GetForkInfo(const std::string& path, ForkInfo& info, std::string* error) {
    info = ForkInfo();
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return Fail(error, "cannot read " + path + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return Fail(error, path + " is not a plain file");
    info.dataSize = static_cast<uint64_t>(st.st_size);
    std::string companion = CompanionPath(path), bytes;
    bool exists = false;
    if (!ReadCompanion(companion, bytes, exists, error)) return false;
    // info was reset above, so its fork size and Finder information are already zero.
    if (!exists) return true;
    return ParseCompanion(companion, bytes, info.finderInfo, nullptr, &info.resourceSize, error);
}

bool ReadResourceFork(const std::string& path, std::string& fork, std::string* error) {
    fork.clear();
    ForkInfo info;
    // Refuses a path that is missing or not a plain file; the companion alone would not show that.
    if (!GetForkInfo(path, info, error)) return false;
    std::string companion = CompanionPath(path), bytes;
    bool exists = false;
    if (!ReadCompanion(companion, bytes, exists, error)) return false;
    if (!exists) return true;
    uint8_t finder[32];
    return ParseCompanion(companion, bytes, finder, &fork, nullptr, error);
}

bool WriteForkInfo(const std::string& path, const uint8_t finderInfo[32], const std::string& resourceFork,
                   std::string* error) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return Fail(error, "cannot read " + path + ": " + std::strerror(errno));
    std::string companion = CompanionPath(path);
    if (resourceFork.empty() && IsAllZero(finderInfo, kFinderInfoSize)) {
        if (!RemoveForkInfo(path)) return Fail(error, "cannot remove " + companion + ": " + std::strerror(errno));
        return true;
    }
    std::string bytes;
    std::vector<std::pair<uint32_t, std::string>> entries;
    entries.emplace_back(kEntryFinderInfo, std::string(reinterpret_cast<const char*>(finderInfo), kFinderInfoSize));
    entries.emplace_back(kEntryResourceFork, resourceFork);
    if (!BuildPackedForm(kMagicAppleDouble, entries, bytes)) return Fail(error, "resource fork too large");
    // The temporary lies in the companion's own folder, so the rename stays on one file system and
    // swaps the old companion for the new in one step.
    std::string tmpl = companion + ".XXXXXX";
    int fd = mkostemp(&tmpl[0], O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot create a file beside " + companion + ": " + std::strerror(errno));
    // mkostemp makes the file with mode 0600, so the bits are copied from the main file; the mask
    // drops execute and set-id bits, turning 0755 into 0644. fsync comes before the rename so that
    // the name does not pass to contents still unwritten.
    bool ok = fchmod(fd, st.st_mode & 0666) == 0 && WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    // Saved at once, as close and unlink can overwrite errno.
    int e = errno;
    // close stands first in the condition so that it runs even after a failure.
    if (close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok && rename(tmpl.c_str(), companion.c_str()) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        unlink(tmpl.c_str());
        return Fail(error, "cannot write " + companion + ": " + std::strerror(e));
    }
    return true;
}

bool SetFinderInfo(const std::string& path, const uint8_t finderInfo[32], std::string* error) {
    std::string fork;
    // Stopping here when the companion cannot be read keeps a damaged one from being replaced by
    // one with an empty fork.
    if (!ReadResourceFork(path, fork, error)) return false;
    return WriteForkInfo(path, finderInfo, fork, error);
}

bool SetResourceFork(const std::string& path, const std::string& resourceFork, std::string* error) {
    ForkInfo info;
    if (!GetForkInfo(path, info, error)) return false;
    return WriteForkInfo(path, info.finderInfo, resourceFork, error);
}

bool RemoveForkInfo(const std::string& path) {
    std::string companion = CompanionPath(path);
    struct stat st;
    if (lstat(companion.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    // Only a companion we could have written is removed.
    if (!S_ISREG(st.st_mode)) return false;
    // ENOENT means it vanished after the lstat, which is the state asked for.
    return unlink(companion.c_str()) == 0 || errno == ENOENT;
}

}  // namespace tmoxmac
