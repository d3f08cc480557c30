/*
 * Handles files that carry a Macintosh resource fork and Finder information beside their data, and
 * turns them into one packed buffer and back. The tmoxmac functions read and write that extra
 * information, while the code here orders the steps so that data and companion stay matched.
 * Packing builds a header with an entry table, then appends name, Finder information, resource
 * fork and data; unpacking finds the parts through the table. New file content goes through
 * CZQFile's open, then commit or abandon sequence, and fork information is written after the
 * commit, to the final path it reported. The rest finds the program's folder, makes symbolic links
 * by renaming them into place, and words classic Mac error codes.
 */
#include "foundation/files/ZQNativeMacFile.h"
#include "foundation/files/ZQSafePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQMemFile.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "platform/LocalFault.h"
#include "platform/MacForkStore.h"
#include "platform/MacPackedForm.h"

namespace {

// Piece size for packing and extracting; it also sizes the stack buffers in both loops.
const size_t kPiece = 4096;

// Built from pointer and length, so a NUL inside the text survives here, although system calls
// given c_str() stop at it.
std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

void SetText(CZQString& out, const std::string& s) { ZQSetBytes(out, s.data(), s.size()); }

// "a/b/file" gives "file", a name without a slash comes back whole, and "a/b/" gives an empty
// string.
std::string LastComponent(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies the whole of the file at source into fd.
bool CopyInto(const std::string& source, int fd) {
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::vector<char> buf(128 * 1024);
    bool ok = true;
    for (;;) {
        ssize_t r = ::read(in, buf.data(), buf.size());
        // A signal can interrupt the read before any byte arrives; that is no failure, so the same
        // read is tried again.
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            ok = false;
            break;
        }
        if (r == 0) break;
        if (!zq_writeall(fd, buf.data(), static_cast<size_t>(r))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    // fd stays open whatever the result: the caller still has to commit or abandon the replacement
    // it belongs to.
    return ok;
}

// Writes bytes as the whole new content of target, beside it then renamed
// over it (mode and owner of a replaced file kept).
bool ReplaceFileContents(const CZQString& target, const uint8_t* bytes, size_t n, CZQString& finalPath) {
    CZQString temp;
    // Once this succeeds, the function has to end in AbandonReplacement or CommitReplacement,
    // which take over both fd and the temporary file.
    int fd = CZQFile::OpenReplacement(target, temp, finalPath, -1, false);
    if (fd < 0) return false;
    // With n of 0 nothing is written, so bytes may be null; the target then simply becomes empty.
    if (n && !zq_writeall(fd, bytes, n)) {
        CZQFile::AbandonReplacement(fd, temp);
        return false;
    }
    return CZQFile::CommitReplacement(fd, temp, finalPath);
}

// Uses lstat, so a symbolic link whose target is missing still counts as something occupying the
// path.
bool ExistsAtAll(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

// ---------------------------------------------------------------- the program's folder

void GetAppDir(CZQString& folder, const CZQString& programPath, const CZQRegistry* settings) {
    // Besides filling folder with a path ending in "/", this tries to move the process's working
    // folder there, so relative paths used afterwards resolve differently.
    folder = "";
    if (settings) {
        CZQString value;
        // A stored setting wins over the program's path; an empty one counts as not set, which
        // also makes the f.back() below valid.
        if (settings->GetProperty("ApplicationDirectory", value, 0) && !value.IsEmpty()) {
            std::string f = Str(value);
            if (::chdir(f.c_str()) != 0) {
                // Kept as given; the working folder stays where it was.
            }
            if (f.back() != '/') f += '/';
            SetText(folder, f);
            return;
        }
    }
    // The program's path up to its last "/"; a bare name (found through
    // PATH) names no folder: the running program's own is taken.
    std::string dir;
    const std::string p = Str(programPath);
    const size_t slash = p.rfind('/');
    if (slash != std::string::npos) {
        // "/opt/x/tool" gives "/opt/x". For "/tool" the slash is at 0, and one character is kept
        // so that the result is "/" and not an empty string.
        dir = p.substr(0, slash == 0 ? 1 : slash);
    } else {
        char exe[PATH_MAX + 1];
        // readlink adds no terminating NUL, so the string is built from the returned count. When
        // it fails, self is empty, no slash is found and "." is used.
        const ssize_t n = ::readlink("/proc/self/exe", exe, PATH_MAX);
        const std::string self = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
        const size_t at = self.rfind('/');
        dir = at == std::string::npos ? std::string(".") : self.substr(0, at == 0 ? 1 : at);
    }
    // Entering the folder and asking for the working folder turns a relative dir such as "./bin"
    // into a full path. If either step fails, dir keeps the form it had.
    if (::chdir(dir.c_str()) == 0) {
        CZQString cwd;
        if (zq_getcwd(cwd) && !cwd.IsEmpty()) dir = Str(cwd);
    }
    // The test for an existing slash keeps the root folder as "/" instead of "//".
    if (dir.empty() || dir.back() != '/') dir += '/';
    SetText(folder, dir);
}

// ---------------------------------------------------------------- inspecting

bool IsFileNativeMac(const CZQString& path) {
    // A file with Finder information but an empty resource fork does not count as native Mac here.
    tmoxmac::ForkInfo info;
    return tmoxmac::GetForkInfo(Str(path), info, nullptr) && info.resourceSize > 0;
}

bool IsFileAMacFile(const CZQString& path) { return IsFileNativeMac(path); }

// The first four bytes of the Finder information hold the file's type code; only the exact
// capitals "TEXT" match.
bool IsMacFileMarkedAsText(const CZQString& path) {
    tmoxmac::ForkInfo info;
    return tmoxmac::GetForkInfo(Str(path), info, nullptr) && std::memcmp(info.finderInfo, "TEXT", 4) == 0;
}

// Predicts the length of the packed form without building it; 0 means the fork information could
// not be read. A 4-byte name, a 100-byte resource fork and 50 bytes of data give 108 + 4 + 100 +
// 50 = 262. With no data the 12-byte table entry for the data fork is left out too: 108 + 4 + 100
// - 12 = 200.
unsigned long long GetMacFileSize(const CZQString& path) {
    tmoxmac::ForkInfo info;
    if (!tmoxmac::GetForkInfo(Str(path), info, nullptr)) return 0;
    unsigned long long size = 108 + LastComponent(Str(path)).size() + info.resourceSize + info.dataSize;
    return info.dataSize == 0 ? size - 12 : size;
}

// ---------------------------------------------------------------- packing

bool ConvertNativeMacToBuffer(const CZQString& path, CZQMemFile*& packed) {
    // Stays null on each failure path. On success the caller receives a new CZQMemFile, positioned
    // at its start, and has to delete it.
    packed = nullptr;
    std::string p = Str(path);
    tmoxmac::ForkInfo info;
    std::string fork;
    if (!tmoxmac::GetForkInfo(p, info, nullptr) || !tmoxmac::ReadResourceFork(p, fork, nullptr)) return false;
    // The size of the fork actually read replaces the reported one, so the table describes the
    // bytes that will be written.
    info.resourceSize = fork.size();
    std::string name = LastComponent(p);
    // The entries stand in the order in which the parts are written further down: name, Finder
    // information, resource fork, data. Changing one order without the other would make the table
    // point at the wrong bytes.
    std::vector<std::pair<uint32_t, uint64_t>> table = {{tmoxmac::kEntryRealName, name.size()},
                                                        {tmoxmac::kEntryFinderInfo, tmoxmac::kFinderInfoSize},
                                                        {tmoxmac::kEntryResourceFork, fork.size()}};
    // An empty data fork gets no entry, and the header is then marked AppleDouble instead of
    // AppleSingle.
    if (info.dataSize) table.emplace_back(tmoxmac::kEntryDataFork, info.dataSize);
    std::string header;
    // The memory file holds at most 32 bits, plus the one spare byte.
    if (!tmoxmac::BuildPackedHeader(info.dataSize ? tmoxmac::kMagicAppleSingle : tmoxmac::kMagicAppleDouble, table,
                                    header))
        return false;
    // Cross-checks GetMacFileSize against the parts. Of its constant 108, 32 bytes are Finder
    // information, so the header has to be 76 bytes with a data entry and 64 without. A change to
    // the header layout must be matched there, or packing fails. The upper limit keeps total + 1
    // within 32 bits.
    unsigned long long total = GetMacFileSize(path);
    if (total >= 0xFFFFFFFFull || total != header.size() + name.size() + 32 + fork.size() + info.dataSize)
        return false;

    CZQMemFile* mem = nullptr;
    try {
        mem = new CZQMemFile();
    } catch (...) {
        return false;
    }
    bool ok = mem->GrowTo(static_cast<unsigned int>(total + 1));
    // After the first failure this does nothing, so the calls below need no checks of their own;
    // ok is tested once at the end.
    auto put = [&](const void* bytes, size_t n) {
        if (ok && n) ok = mem->Write(bytes, static_cast<unsigned int>(n)) == n;
    };
    put(header.data(), header.size());
    put(name.data(), name.size());
    put(info.finderInfo, tmoxmac::kFinderInfoSize);
    // A fork of 10000 bytes goes out as 4096, 4096 and 1808.
    for (size_t at = 0; ok && at < fork.size(); at += kPiece)
        put(fork.data() + at, fork.size() - at < kPiece ? fork.size() - at : kPiece);
    if (ok && info.dataSize) {
        int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0;
        uint64_t copied = 0;
        char buf[kPiece];
        while (ok) {
            ssize_t r = ::read(fd, buf, sizeof buf);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) ok = false;
            // Ends the loop both at end of file and after an error; ok, cleared just above, tells
            // the two apart.
            if (r <= 0) break;
            // The file may not have grown since its size went into the table.
            if (copied + static_cast<uint64_t>(r) > info.dataSize) ok = false;
            put(buf, static_cast<size_t>(r));
            copied += static_cast<uint64_t>(r);
        }
        if (fd >= 0) ::close(fd);
        // Catches a file that became shorter than the size in the table, which the growth check
        // inside the loop cannot see.
        if (copied != info.dataSize) ok = false;
    }
    if (!ok) {
        delete mem;
        return false;
    }
    // Writing left the position at the end; the caller is to read from the first byte.
    mem->SeekToBegin();
    packed = mem;
    return true;
}

// Unpacks into the file at path. The buffer is parsed and its entries are checked before the
// target is touched, so a malformed buffer leaves an existing file as it was.
bool ConvertBufferToNativeMac(const CZQMemFile& packed, const CZQString& path) {
    const uint8_t* bytes = packed.GetContents();
    size_t n = const_cast<CZQMemFile&>(packed).GetLength();
    if (!bytes || n == 0 || path.IsEmpty()) return false;
    std::vector<tmoxmac::PackedEntry> entries;
    if (!tmoxmac::ParsePackedForm(bytes, n, entries, nullptr)) return false;
    // The name entry has to be present, but its text is not used: path alone decides where the
    // file goes.
    if (!tmoxmac::FindEntry(entries, tmoxmac::kEntryRealName)) return false;
    // Stays all zero when the buffer has no Finder information entry. An entry that is too short
    // is refused, and of a longer one only the first kFinderInfoSize bytes are taken.
    uint8_t finder[tmoxmac::kFinderInfoSize] = {};
    if (const tmoxmac::PackedEntry* fi = tmoxmac::FindEntry(entries, tmoxmac::kEntryFinderInfo)) {
        if (fi->length < tmoxmac::kFinderInfoSize) return false;
        std::memcpy(finder, bytes + fi->offset, tmoxmac::kFinderInfoSize);
    }
    std::string fork;
    if (const tmoxmac::PackedEntry* rf = tmoxmac::FindEntry(entries, tmoxmac::kEntryResourceFork))
        fork.assign(reinterpret_cast<const char*>(bytes) + rf->offset, rf->length);
    // Without a data entry the target is still replaced, by an empty file that carries the fork
    // information.
    const tmoxmac::PackedEntry* df = tmoxmac::FindEntry(entries, tmoxmac::kEntryDataFork);
    CZQString finalPath;
    if (!ReplaceFileContents(path, df ? bytes + df->offset : nullptr, df ? df->length : 0, finalPath)) return false;
    // Runs after the data is in place, so a false from here means that the new content is already
    // there but its fork information was not stored.
    return tmoxmac::WriteForkInfo(Str(finalPath), finder, fork, nullptr);
}

// ---------------------------------------------------------------- copying and moving

bool MacSafeFileCopy(const CZQString& source, const CZQString& target, bool overwrite) {
    std::string s = Str(source), t = Str(target);
    if (s.empty() || t.empty()) return false;
    struct stat st;
    // stat follows links, so a link to a regular file is copied as that file's content; folders
    // and devices are refused.
    if (::stat(s.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (!overwrite && ExistsAtAll(t)) {
        errno = EEXIST;
        return false;
    }
    tmoxmac::ForkInfo info;
    std::string fork;
    // Read before the target is replaced, so the values are those from before any change to the
    // target or its companion.
    bool hasForks = tmoxmac::GetForkInfo(s, info, nullptr) && tmoxmac::ReadResourceFork(s, fork, nullptr);
    CZQString temp, finalPath;
    // The target's old content stays in place until the commit; a failed copy only discards the
    // temporary file.
    int fd = CZQFile::OpenReplacement(target, temp, finalPath, -1, false);
    if (fd < 0) return false;
    if (!CopyInto(s, fd)) {
        CZQFile::AbandonReplacement(fd, temp);
        return false;
    }
    if (!CZQFile::CommitReplacement(fd, temp, finalPath)) return false;
    // The target's old companion never outlives its replaced content.
    if (!hasForks) return tmoxmac::RemoveForkInfo(Str(finalPath));
    return tmoxmac::WriteForkInfo(Str(finalPath), info.finderInfo, fork, nullptr);
}

bool MacSafeFileRename(const CZQString& source, const CZQString& target, bool overwrite) {
    std::string s = Str(source), t = Str(target);
    if (s.empty() || t.empty()) return false;
    struct stat st;
    // lstat accepts a symbolic link as the source even when its target is missing.
    if (::lstat(s.c_str(), &st) != 0) return false;
    if (!overwrite && ExistsAtAll(t)) {
        errno = EEXIST;
        return false;
    }
    struct stat tst;
    // Refused even with overwrite set, because rename can replace an empty folder when the source
    // is a folder too.
    if (::lstat(t.c_str(), &tst) == 0 && S_ISDIR(tst.st_mode)) {
        errno = EISDIR;
        return false;
    }
    // Lets a simulated error take the place of the rename; a non-zero value becomes errno, and
    // nothing has been moved yet.
    if (const int injected = tmoxfault::Injected(tmoxfault::kPlace, t.c_str())) {
        errno = injected;
        return false;
    }
    if (::rename(s.c_str(), t.c_str()) == 0) {
        std::string sc = tmoxmac::CompanionPath(s), tc = tmoxmac::CompanionPath(t);
        struct stat cst;
        // The source's companion follows its file. When there is none, any companion left at the
        // target is removed, since it described the file just replaced and would otherwise be
        // paired with the new one.
        if (::lstat(sc.c_str(), &cst) == 0 && S_ISREG(cst.st_mode)) {
            if (::rename(sc.c_str(), tc.c_str()) != 0) return false;
        } else {
            tmoxmac::RemoveForkInfo(t);
        }
        return true;
    }
    // rename cannot cross file systems and reports EXDEV; only that error leads to copying. The
    // source and its companion are removed only after the copy has succeeded.
    if (errno != EXDEV) return false;
    if (!MacSafeFileCopy(source, target, overwrite)) return false;
    tmoxmac::RemoveForkInfo(s);
    return ::unlink(s.c_str()) == 0;
}

// Reads the link's target text from the first line of targetFile and makes the link at localPath
// if the text passes the checks. On failure error holds a message to show.
bool MakeSymbolicLinkFromFile(const CZQString& targetFile, const CZQString& localPath, const CZQString* workFolder,
                              CZQString& error) {
    error = "";
    std::string line;
    {
        int fd = ::open(Str(targetFile).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            SetText(error, std::string("Unable to read the link target: ") + std::strerror(errno));
            return false;
        }
        // Larger than PATH_MAX, so an overlong line arrives with more than PATH_MAX characters and
        // fails the length test below instead of passing as a shortened path.
        char buf[PATH_MAX + 2];
        ssize_t r;
        do {
            r = ::read(fd, buf, sizeof buf);
        } while (r < 0 && errno == EINTR);
        ::close(fd);
        if (r < 0) {
            SetText(error, std::string("Unable to read the link target: ") + std::strerror(errno));
            return false;
        }
        line.assign(buf, static_cast<size_t>(r));
        // Cuts at the first line break of either kind: "../lib/a" followed by CR LF becomes
        // "../lib/a".
        size_t end = line.find_first_of("\r\n");
        if (end != std::string::npos) line.resize(end);
    }
    // An empty, overlong or absolute text is refused, and the loop below also refuses control
    // characters.
    bool safe = !line.empty() && line.size() <= PATH_MAX && line[0] != '/';
    for (unsigned char c : line)
        if (c < 0x20 || c == 0x7F) safe = false;
    std::string local = Str(localPath);
    size_t slash = local.rfind('/');
    std::string linkFolder = slash == std::string::npos ? std::string(".") : local.substr(0, slash + 1);
    // Without a working folder the link's own folder is the limit.
    std::string root = workFolder && !workFolder->IsEmpty() ? Str(*workFolder) : linkFolder;
    std::string why;
    // Runs only for text that passed the checks above. For text refused earlier, why stays empty
    // and the message leaves out the bracketed reason.
    if (safe) safe = ZQLinkLeadsInside(root, local, line, &why);
    if (!safe) {
        SetText(error, "The link target \"" + line + "\" points outside the working folder" +
                           (why.empty() ? std::string() : " (" + why + ")") + ".");
        return false;
    }
    struct stat st;
    // A link that points to a folder is not in the way, since lstat looks at the link itself; only
    // a real folder stops the work.
    if (::lstat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetText(error, "A folder is in the way of the link " + local + ".");
        return false;
    }
    CZQString text;
    SetText(text, line);
    return ReplaceWithSymbolicLink(text, localPath, error);
}

// Unlike the four-parameter helper above, this goes through RewriteWhole and reports no final
// path. A file that exists but is not writable is refused first; a missing one passes this test.
bool ReplaceFileContents(const CZQString& path, const void* data, size_t n) {
    const std::string p = Str(path);
    struct stat st;
    if (::stat(p.c_str(), &st) == 0 && ::access(p.c_str(), W_OK) != 0) return false;
    return CZQFile::RewriteWhole(path, data, n);
}

// Checks only that the text is non-empty and free of NUL. Where the link may lead is for the
// caller to settle beforehand, as MakeSymbolicLinkFromFile does.
bool ReplaceWithSymbolicLink(const CZQString& linkText, const CZQString& localPath, CZQString& error) {
    error = "";
    const std::string line = Str(linkText);
    const std::string local = Str(localPath);
    const size_t slash = local.rfind('/');
    // Ends in "/" because the temporary name is appended directly. Staying in the link's own
    // folder keeps the rename within one folder.
    const std::string linkFolder = slash == std::string::npos ? std::string("./") : local.substr(0, slash + 1);
    if (line.empty() || line.find('\0') != std::string::npos) {
        SetText(error, "Unable to create the link " + local + ": the link target is empty or holds a NUL character.");
        return false;
    }
    // Made under a fresh name beside the path, then renamed over it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Rebuilt on each attempt, because mkostemp overwrites the X characters and needs them
        // fresh.
        std::string tmpl = linkFolder + ".ZQlXXXXXX";
        // Used only to find an unused name: the file is closed and deleted at once, since symlink
        // fails if the name exists.
        int fd = ::mkostemp(&tmpl[0], O_CLOEXEC);
        if (fd < 0) break;
        ::close(fd);
        ::unlink(tmpl.c_str());
        if (::symlink(line.c_str(), tmpl.c_str()) != 0) {
            // Another process can take the name between the unlink and the symlink; a new name is
            // then tried, up to 100 times in all.
            if (errno == EEXIST) continue;
            break;
        }
        if (::rename(tmpl.c_str(), local.c_str()) != 0) {
            // unlink may change errno, and the message after the loop has to give the reason the
            // rename failed.
            int e = errno;
            ::unlink(tmpl.c_str());
            errno = e;
            break;
        }
        return true;
    }
    SetText(error, "Unable to create the link " + local + ": " + std::strerror(errno));
    return false;
}

// ---------------------------------------------------------------- packed files

bool HasMacBinaryHeader(const void* bytes, unsigned int count) { return tmoxmac::HasPackedHeader(bytes, count); }

// Opens and closes the file itself. A file of exactly kHeaderSize bytes is refused, as nothing
// would follow the header.
bool HasMacBinaryHeader(CZQFile& file) {
    if (!file.OpenReadOnly()) return false;
    uint8_t header[tmoxmac::kHeaderSize];
    bool ok = file.GetLength64() > static_cast<int64_t>(tmoxmac::kHeaderSize) &&
              file.Read(header, sizeof header) == sizeof header && tmoxmac::HasPackedHeader(header, sizeof header);
    file.Close();
    return ok;
}

// Writes just the data fork of a packed file to output, reading only the header, the entry table
// and the data fork itself.
bool ExtractBinaryDataFromMacBinary(CZQFile& packed, CZQFile& output) {
    if (!packed.OpenReadOnly()) return false;
    int64_t total = packed.GetLength64();
    uint8_t header[tmoxmac::kHeaderSize];
    if (total <= static_cast<int64_t>(tmoxmac::kHeaderSize) || packed.Read(header, sizeof header) != sizeof header ||
        !tmoxmac::HasPackedHeader(header, sizeof header)) {
        packed.Close();
        return false;
    }
    // The number of table entries is a big-endian 16-bit value at byte 24, and the table starts
    // right after the header.
    size_t count = tmoxmac::ReadBE16(header + 24);
    uint64_t tableBytes = count * tmoxmac::kEntrySize;
    // A damaged count could claim a table longer than the file; this is checked before memory is
    // set aside for it. total is larger than kHeaderSize here, so the subtraction cannot wrap.
    if (tableBytes > static_cast<uint64_t>(total) - tmoxmac::kHeaderSize) {
        packed.Close();
        return false;
    }
    std::vector<uint8_t> table(tableBytes);
    if (tableBytes && packed.Read(table.data(), static_cast<unsigned int>(tableBytes)) != tableBytes) {
        packed.Close();
        return false;
    }
    const uint8_t* found = nullptr;
    // Stops at the first data fork entry; later ones are ignored.
    for (size_t i = 0; i < count && !found; ++i)
        if (tmoxmac::ReadBE32(&table[i * tmoxmac::kEntrySize]) == tmoxmac::kEntryDataFork)
            found = &table[i * tmoxmac::kEntrySize];
    // Each entry holds three big-endian 32-bit values: the kind at 0, the offset from the start of
    // the file at 4 and the length at 8.
    uint64_t offset = found ? tmoxmac::ReadBE32(found + 4) : 0, length = found ? tmoxmac::ReadBE32(found + 8) : 0;
    // The offset is checked first so that total - offset cannot wrap: with total 1000, offset 900
    // and length 200, 200 > 100 refuses the file. output is opened last, so a packed file refused
    // by these checks leaves it unopened.
    if (!found || offset > static_cast<uint64_t>(total) || length > static_cast<uint64_t>(total) - offset ||
        !packed.SeekTo64(static_cast<long long>(offset)) || !output.Open(CZQFile::kOpenWrite)) {
        packed.Close();
        return false;
    }
    bool ok = true;
    char buf[kPiece];
    while (length > 0) {
        unsigned int want = length < kPiece ? static_cast<unsigned int>(length) : static_cast<unsigned int>(kPiece);
        unsigned int got = packed.Read(buf, want);
        if (got == 0) break;
        // A write that takes fewer bytes than given counts as failure; what was already written
        // stays in output.
        if (output.Write(buf, got) != got) {
            ok = false;
            break;
        }
        length -= got;
    }
    packed.Close();
    output.Close();
    return ok;
}

// ---------------------------------------------------------------- error texts

const char* _GetTextForMacErr(short code) {
    // Returns string constants, which the caller must not free. Where a code has several meanings,
    // " | " separates their texts.
    switch (code) {
        case 0: return "noErr";
        case -1304: return "Catalog has changed and catalog position record may be invalid";
        case -1303: return "Files on different volumes";
        case -1302: return "Specified file is a directory";
        case -1301: return "File ID already exists";
        case -1300: return "File ID not found";
        case -124: return "Server volume has been disconnected";
        case -123: return "Volume does not support Desktop Manager | Not an HFS volume";
        case -122: return "Attempt to move";
        case -121: return "Too many working directories open";
        case -120: return "Directory not found or incomplete pathname";
        case -108: return "Not enough memory | Not enough room in heap zone. | Not enough memory to speak";
        case -61: return "Read/ write permission doesn't allow writing.";
        case -60: return "Bad master directory block";
        case -59: return "Problem during rename";
        case -58: return "Volume belongs to an external file system";
        case -57: return "Not a Macintosh disk";
        case -56: return "No such drive";
        case -55: return "Volume already online";
        case -54: return "Attempt to open locked file for writing | Permissions error";
        case -53: return "Volume is offline";
        case -52: return "Error during GetFPos, PBGetFPosSync or PBGetFPosAsync";
        case -51: return "Invalid reference number";
        case -50:
            return "Invalid value passed in a parameter. Your application passed an invalid parameter for dialog "
                   "options.";
        case -49: return "File already open for writing";
        case -48: return "Duplicate filename and version | Destination file already exists | File found instead of folder";
        case -47: return "One or more files are open | File is busy | Directory is not empty.";
        case -46: return "Volume is locked through software";
        case -45: return "File is locked.";
        case -44: return "Volume is locked through hardware";
        case -43: return "File or directory not found; incomplete pathname";
        case -42: return "Too many files open";
        case -40: return "Attempt to position mark before the start of the file.";
        case -39: return "Logical end-of-file reached.";
        case -38: return "File not open.";
        case -37: return "Bad filename or volume name";
        case -36: return "I/O error.";
        // Shares its text with -28 by falling through.
        case -35:
        case -28: return "Volume not found";
        case -34: return "Disk or volume full";
        case -33: return "File directory full";
        // Any code not listed gets this text, so the result is never null.
        default: return "other";
    }
}
