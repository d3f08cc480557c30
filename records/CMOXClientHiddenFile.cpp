/*
 * Keeps a folder's metadata file: a header naming branch and repository, in the newer form also a
 * mainline id and a repository id, then one text line per recorded file. Loading first settles
 * what killed runs left in the folder's journal, then opens the file and reads it whole; a line
 * reader and a splitter that works from the line's end take it apart. The updating methods hold
 * the folder's lock while they load, rebuild the text in memory and put a finished replacement in
 * place. Bytes a settling could not write are held per process and given to readers instead.
 */
#include "records/CMOXClientHiddenFile.h"
#include "foundation/files/ZQTempJournal.h"

#include <errno.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <unordered_set>
#include <vector>

#include "records/MOX_Constants.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQReplacedFiles.h"
#include "foundation/files/ZQSafePath.h"
#include "platform/LocalFault.h"

const char* const CMOXClientHiddenFile::kHiddenFileName = ".MyMOXServerInfo";

namespace {

// Copies by length, so bytes after an embedded NUL are kept.
std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

std::string NameOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

namespace {

// The header is read by line position: branch first, repository second, then the two id lines.
// Whether the third line begins with kKeyMainline is what tells the newer form from the older one.
const char kKeyBranch[] = "MOXBranch=";
const char kKeyRepository[] = "MOXRepository=";
const char kKeyMainline[] = "MOXMainlineUUID=";
const char kKeyBranchRepoId[] = "MOXBranchRepositoryID=";

bool BeginsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// Unsigned decimal digits at pos of s[0..n) (no sign, no blanks); false
// when there are none. end, when given, receives where the digits stop.
bool ReadUnsigned(const char* s, size_t n, size_t pos, uint64_t& out, size_t* end = nullptr) {
    // The subtraction is cast to unsigned char, so characters below '0' wrap to large values and
    // one comparison covers both sides: '/' gives 255 and ';' gives 11, both above 9.
    if (pos >= n || static_cast<unsigned char>(s[pos] - '0') > 9) {
        if (end) *end = pos;
        return false;
    }
    uint64_t v = 0;
    size_t i = pos;
    // Nineteen digits always fit; only a longer number needs the check.
    const size_t sure = pos + std::min<size_t>(19, n - pos);
    for (unsigned d; i < sure && (d = static_cast<unsigned char>(s[i] - '0')) <= 9; ++i) v = v * 10 + d;
    // With v at 1844674407370955161 a further 5 still fits exactly and a 6 gives UINT64_MAX. The
    // loop goes on after saturating, so end lies behind the whole run of digits.
    for (unsigned d; i < n && (d = static_cast<unsigned char>(s[i] - '0')) <= 9; ++i) {
        // Above UINT64_MAX / 10 another digit saturates.
        if (v < UINT64_MAX / 10) v = v * 10 + d;
        else v = v > (UINT64_MAX - d) / 10 ? UINT64_MAX : v * 10 + d;
    }
    out = v;
    if (end) *end = i;
    return true;
}

// Optional "-", then digits; false when there are none.
bool ReadSigned(const char* s, size_t n, size_t pos, int64_t& out, size_t* end = nullptr) {
    // A leading "+" is taken as well. When no digit follows, end is left just behind the sign.
    bool neg = pos < n && s[pos] == '-';
    if (neg || (pos < n && s[pos] == '+')) ++pos;
    uint64_t mag = 0;
    if (!ReadUnsigned(s, n, pos, mag, end)) return false;
    if (neg) {
        // A magnitude of 2^63 or more becomes INT64_MIN directly, since the positive value could
        // not be held in an int64_t to be negated.
        out = mag >= static_cast<uint64_t>(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(mag);
    } else {
        out = mag > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(mag);
    }
    return true;
}


CZQString FileNameOf(const CZQString& path) {
    CZQString name;
    GetFilenameFromFullFilePathname(path, name);
    return name;
}

}  // namespace

bool IsHiddenFile(const CZQString& name) {
    // Each of the names begins with "." or a "v" of either case (a walk
    // asks about every name of a folder; most are none of them).
    const char first = *name.GetSafeStringPtr();
    // This shortcut must agree with the names compared below: a new name that starts with another
    // character would never reach its comparison.
    if (first != '.' && first != 'v' && first != 'V') return false;
    return ::strcasecmp(name.GetSafeStringPtr(), CMOXClientHiddenFile::kHiddenFileName) == 0 ||
           ::strcasecmp(name.GetSafeStringPtr(), ZQTempJournal::kJournalName) == 0 ||
           ::strcasecmp(name.GetSafeStringPtr(), "vssver") == 0;
}

// ---------------------------------------------------------------- helpers

bool CMOXClientHiddenFile::LineReader::NextAt(size_t& from, size_t& take) {
    // Hands out positions instead of a copy; take includes the line ending, so adding up the takes
    // always gives the reader's position in the bytes.
    from = m_pos;
    take = 0;
    if (m_pos >= m_bytes.size()) return false;
    size_t end = m_bytes.find('\n', m_pos);
    // A CR ends a line only when no LF is left in the rest of the bytes. "a\rb\nc\rd" is read as
    // "a\rb\n", "c\r" and "d".
    if (end == std::string::npos) end = m_bytes.find('\r', m_pos);
    take = end == std::string::npos ? m_bytes.size() - m_pos : end - m_pos + 1;
    m_pos += take;
    return true;
}

bool CMOXClientHiddenFile::LineReader::Next(std::string& raw) {
    raw.clear();
    size_t from = 0, take = 0;
    if (!NextAt(from, take)) return false;
    raw.assign(m_bytes, from, take);
    return true;
}

bool CMOXClientHiddenFile::IsPlainText(const char* p, size_t n) {
    // Eight bytes at a time: a byte with its high bit set, or a NUL, is not
    // plain.
    constexpr uint64_t kLow = 0x0101010101010101ULL;
    constexpr uint64_t kHigh = 0x8080808080808080ULL;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        // memcpy lets the eight bytes be loaded from any address, aligned or not.
        std::memcpy(&w, p + i, 8);
        // The second test is the usual zero-byte trick: subtracting 1 from each byte sets the high
        // bit of a zero byte, and ~w leaves out bytes that had that bit before.
        if ((w & kHigh) != 0 || ((w - kLow) & ~w & kHigh) != 0) return false;
    }
    for (; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c >= 0x80 || c == 0) return false;
    }
    return true;
}

// Passes the raw bytes through CZQString's Initialize, which may change bytes outside ASCII.
// Callers that need the bytes as stored, such as the name matching in UpdateServerFileInfo, work
// on the raw line instead.
std::string CMOXClientHiddenFile::LineText(const std::string& raw) {
    if (raw.empty()) return std::string();
    CZQString s;
    s.Initialize(raw.data(), static_cast<unsigned int>(raw.size()));
    return Bytes(s);
}

CZQString CMOXClientHiddenFile::FromBytes(const std::string& s) {
    CZQString out;
    ZQSetBytes(out, s.data(), s.size());
    return out;
}

bool CMOXClientHiddenFile::NameEndByPosition(const char* line, size_t n, size_t& nameEnd) {
    // With more than four ";" the name ends at the fourth from the end (a
    // name may hold ";"), else at the first: one pass from the end, which
    // stops at the fourth.
    size_t seen = 0;
    // Counting from the end works because IsStorableFieldValue keeps ";" out of the fields behind
    // the name. In "a;b.txt;12;3;99;|1|2" the fourth ";" from the end stands behind "b.txt", so
    // the name is "a;b.txt". nameEnd is set at each hit; with fewer than four it ends on the first
    // ";", and with none it is left untouched.
    for (size_t end = n; end > 0;) {
        const void* hit = ::memrchr(line, ';', end);
        if (!hit) break;
        end = static_cast<size_t>(static_cast<const char*>(hit) - line);
        nameEnd = end;
        if (++seen == 4) return true;
    }
    return seen > 0;
}

bool CMOXClientHiddenFile::NameEndByPosition(const std::string& line, size_t& nameEnd) {
    return NameEndByPosition(line.data(), line.size(), nameEnd);
}

namespace {

// The next c in s[from..n), or n; fields are short, so byte by byte.
size_t NextOf(const char* s, size_t n, size_t from, char c) {
    while (from < n && s[from] != c) ++from;
    return from;
}

}  // namespace

// Expects p0 to be the ";" that ends the name. The layout is
// name;checksum;version;seconds;merge|archive id|second id. For "a.txt;12;3;99;m|7|8" with p0 at 5
// this gives checksum 12, version "3", seconds 99, merge version "m" and the ids 7 and 8.
bool CMOXClientHiddenFile::SplitFileLineAt(const char* line, size_t n, size_t p0, FileLineFields& out) {
    out = FileLineFields();
    out.nameEnd = p0;
    uint64_t u = 0;
    // Each separator is looked for after the number before it (digits are
    // never one), so each byte is read once.
    size_t at = p0 + 1;
    // A checksum without digits does not end the split; it only leaves hasChecksum false.
    if ((out.hasChecksum = ReadUnsigned(line, n, p0 + 1, u, &at))) out.checksum = u;
    const size_t p1 = NextOf(line, n, at, ';');
    const size_t p2 = NextOf(line, n, p1 + 1, ';');
    // One test covers both separators: when the first is not found p1 is n, and the search from n
    // + 1 returns a value past n too.
    if (p2 >= n) return false;
    int64_t t = 0;
    at = p2 + 1;
    const bool hasTime = ReadSigned(line, n, p2 + 1, t, &at);
    const size_t p3 = NextOf(line, n, at, ';');
    if (p3 >= n) return false;
    if ((out.hasTime = hasTime)) out.seconds = t;
    out.versionBegin = p1 + 1;
    out.versionEnd = p2;
    out.mergeBegin = p3 + 1;
    const size_t q1 = NextOf(line, n, p3 + 1, '|');
    // A line without "|" ends with the merge version. Both ids count as present with their default
    // values, so a caller's variables are overwritten and do not keep what they held before.
    if (q1 >= n) {
        size_t end = n;
        while (end > p3 + 1 && (line[end - 1] == '\n' || line[end - 1] == '\r')) --end;
        out.mergeEnd = end;
        out.hasArchiveId = out.hasSecondFileId = true;
        return true;
    }
    out.mergeEnd = q1;
    at = q1 + 1;
    if ((out.hasArchiveId = ReadUnsigned(line, n, q1 + 1, u, &at))) out.archiveId = static_cast<uint32_t>(u);
    const size_t q2 = NextOf(line, n, at, '|');
    if (q2 >= n) {
        // One "|" alone is no complete pair of ids: the archive id just read is withdrawn and the
        // line is reported as not matching.
        out.hasArchiveId = false;
        out.archiveId = 0;
        return false;
    }
    // An empty last field still gives a matching line; only hasSecondFileId stays false.
    if ((out.hasSecondFileId = ReadUnsigned(line, n, q2 + 1, u))) out.secondFileId = static_cast<uint32_t>(u);
    return true;
}

namespace {
// A field's bytes; an empty field empties the string (keeping its buffer).
void SetField(CZQString& out, const std::string& line, size_t from, size_t n) {
    if (n) ZQSetBytes(out, line.data() + from, n);
    else if (!out.IsEmpty()) ZQSetBytes(out, "", 0);
}
}  // namespace

bool CMOXClientHiddenFile::SplitFileLine(const std::string& line, size_t p0, FileLine& out) {
    FileLineFields f;
    // The fields are copied even when the line does not match, so a caller has to look at the
    // result before it uses them.
    const bool matches = SplitFileLineAt(line.data(), line.size(), p0, f);
    // A reused line keeps its strings' buffers.
    SetField(out.name, line, 0, p0);
    SetField(out.version, line, f.versionBegin, f.versionEnd - f.versionBegin);
    SetField(out.localMergeVersion, line, f.mergeBegin, f.mergeEnd - f.mergeBegin);
    out.hasChecksum = f.hasChecksum;
    out.checksum = f.checksum;
    out.hasTime = f.hasTime;
    out.seconds = f.seconds;
    out.hasArchiveId = f.hasArchiveId;
    out.archiveId = f.archiveId;
    out.hasSecondFileId = f.hasSecondFileId;
    out.secondFileId = f.secondFileId;
    return matches;
}

// The position variant of ParseFileLine, without string copies. Both refuse an empty name before
// they look at the other fields.
bool CMOXClientHiddenFile::ParseFileLineAt(const char* line, size_t n, FileLineFields& out) {
    size_t p0 = 0;
    if (!NameEndByPosition(line, n, p0) || p0 == 0) return false;
    // Settling appends the parsed name to the folder's path, so a name that ZQIsSafeRelativeName
    // refuses ends the parse here.
    if (!ZQIsSafeRelativeName(line, p0, false)) return false;
    return SplitFileLineAt(line, n, p0, out);
}

bool CMOXClientHiddenFile::ParseFileLine(const std::string& line, FileLine& out) {
    size_t p0 = 0;
    if (!NameEndByPosition(line, p0) || p0 == 0) return false;
    // Only the first p0 bytes are checked, since the rest of the line is fields and not part of
    // the name.
    if (!ZQIsSafeRelativeName(line.data(), p0, false)) return false;
    return SplitFileLine(line, p0, out);
}

// A line break inside a value would move every later header line, and the header is read by
// position. An empty value passes.
bool CMOXClientHiddenFile::IsStorableHeaderValue(const CZQString& value) {
    const char* p = value.GetSafeStringPtr();
    for (uint32_t i = 0; i < value.GetLength(); ++i) {
        if (p[i] == '\n' || p[i] == '\r' || p[i] == '\0') return false;
    }
    return true;
}

// The header check runs first and rules out NUL bytes; otherwise strpbrk would stop at one and
// miss a separator behind it. A ";" would shift the count from the line's end that finds the name,
// and a "|" would cut the merge version short.
bool CMOXClientHiddenFile::IsStorableFieldValue(const CZQString& value) {
    if (!IsStorableHeaderValue(value)) return false;
    const char* p = value.GetSafeStringPtr();
    return std::strpbrk(p, ";|") == nullptr;
}

void CMOXClientHiddenFile::AppendHeader(std::string& out, const char* key, const CZQString& value) {
    out += key;
    out += Bytes(value);
    out += Bytes(g_zqstringEndOfLine);
}

// value is left untouched when the key does not match. Stripping the blanks also takes off the
// line ending that the reader leaves on the line.
bool CMOXClientHiddenFile::HeaderValue(const std::string& line, const char* key, CZQString& value) {
    if (!BeginsWith(line, key)) return false;
    value = FromBytes(line.substr(std::strlen(key)));
    value.StripWhiteSpace();
    return true;
}

int64_t CMOXClientHiddenFile::ReadSignedDecimal(const std::string& text) {
    return ReadSignedDecimal(text.data(), text.size());
}

// Blanks and control characters from tab to CR are skipped first. Text without a number gives 0,
// so "  42\n" is 42 and "x" is 0; a caller cannot tell the latter from a stored 0.
int64_t CMOXClientHiddenFile::ReadSignedDecimal(const char* text, size_t n) {
    size_t pos = 0;
    while (pos < n && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) ++pos;
    int64_t v = 0;
    return ReadSigned(text, n, pos, v) ? v : 0;
}

// Gives the same answer as HeaderValue on the converted line; the second path only saves the
// conversion for plain ASCII, so a change to one has to be made in the other.
bool CMOXClientHiddenFile::HeaderValueAt(const char* raw, size_t n, const char* key, CZQString& value) {
    if (!IsPlainText(raw, n)) return HeaderValue(LineText(std::string(raw, n)), key, value);
    // ASCII reads as itself: the value is set from the bytes after the key.
    const size_t keyLength = std::strlen(key);
    if (n < keyLength || std::memcmp(raw, key, keyLength) != 0) return false;
    ZQSetBytes(value, raw + keyLength, n - keyLength);
    value.StripWhiteSpace();
    return true;
}

namespace {

// The bytes a settling of killed runs could not write over a metadata file
// (no room on the disk, a read-only one): while that file is the one they
// were made from, unchanged, and its folder's journal stands, this
// process's readers of it read them in its place, so that what they tell of
// its files is what the journal's lines say, not what the lines they were to
// replace said (the journal keeps them for a run that can write them).
struct Unwritten {
    std::string folder;
    struct stat was;
    std::string bytes;
};
// Guards g_unwritten. g_unwrittenCount repeats its size outside the lock, so that a reader can
// skip locking in the common case of nothing held; each change of the vector must update it.
std::mutex g_unwrittenLock;
std::vector<Unwritten> g_unwritten;  // the latest last
std::atomic<size_t> g_unwrittenCount{0};
constexpr size_t kMostUnwritten = 8;
// Set while a settling reads the metadata file: the file itself is read.
thread_local int t_settlingReads = 0;

// Replaces what was held for the same folder, or for the same file reached under another folder
// name, so at most one set of bytes stands for a metadata file. With eight entries held, a ninth
// pushes out the oldest.
void KeepUnwritten(const std::string& folder, const struct stat& was, std::string bytes) {
    std::lock_guard<std::mutex> guard(g_unwrittenLock);
    for (auto it = g_unwritten.begin(); it != g_unwritten.end();)
        it = it->folder == folder || (it->was.st_dev == was.st_dev && it->was.st_ino == was.st_ino)
                 ? g_unwritten.erase(it)
                 : it + 1;
    if (g_unwritten.size() >= kMostUnwritten) g_unwritten.erase(g_unwritten.begin());
    g_unwritten.push_back({folder, was, std::move(bytes)});
    g_unwrittenCount = g_unwritten.size();
}

void ForgetUnwritten(const std::string& folder) {
    if (g_unwrittenCount.load() == 0) return;
    std::lock_guard<std::mutex> guard(g_unwrittenLock);
    g_unwritten.erase(std::remove_if(g_unwritten.begin(), g_unwritten.end(),
                                     [&](const Unwritten& u) { return u.folder == folder; }),
                      g_unwritten.end());
    g_unwrittenCount = g_unwritten.size();
}

// fd, a metadata file open with status st, or, where bytes were left
// unwritten over it as it is, a file of them (st then has their size).
int WithUnwritten(int fd, struct stat& st) {
    // Takes over fd: the caller gets back either fd itself or another descriptor after fd was
    // closed. A settling has to see the real file, because it applies the journal's lines to it
    // anew.
    if (g_unwrittenCount.load() == 0 || t_settlingReads) return fd;
    std::lock_guard<std::mutex> guard(g_unwrittenLock);
    for (auto it = g_unwritten.begin(); it != g_unwritten.end(); ++it) {
        // Device and inode find the entry, whatever name the folder was opened by; the full status
        // comparison then decides whether its bytes still apply.
        if (it->was.st_dev != st.st_dev || it->was.st_ino != st.st_ino) continue;
        if (!CMOXClientHiddenFile::SameFileStatus(it->was, st)) {
            // Written since, or replaced: the journal's lines are read again.
            g_unwritten.erase(it);
            g_unwrittenCount = g_unwritten.size();
            return fd;
        }
        const int held = ::memfd_create("metadata", MFD_CLOEXEC);
        // When the file in memory cannot be made or filled, the reader gets the metadata file as
        // it stands on disk.
        if (held < 0) return fd;
        if (!zq_writeall(held, it->bytes.data(), it->bytes.size()) || ::lseek(held, 0, SEEK_SET) != 0) {
            ::close(held);
            return fd;
        }
        ::close(fd);
        // ReadOpened stops when it has st_size bytes, so the size must be that of the replacing
        // bytes. The other fields keep describing the file on disk.
        st.st_size = static_cast<off_t>(it->bytes.size());
        return held;
    }
    return fd;
}

}  // namespace

void CMOXClientHiddenFile::KeepUnwrittenBytes(const std::string& folder, const struct stat& was, std::string bytes) {
    // An empty folder becomes ".", the same key that SettleBeforeReading and SettleKilledRuns use
    // when they look for the entry.
    KeepUnwritten(folder.empty() ? std::string(".") : folder, was, std::move(bytes));
}

// The change time is compared besides the modification time because a writer can set the latter
// back; the change time moves on each write, and with a change of mode or owner too.
bool CMOXClientHiddenFile::SameFileStatus(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

int CMOXClientHiddenFile::OpenForReading(int folderFd, const CZQString& path, struct stat& st,
                                         LoadResult& result) {
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps it from waiting when
    // the name is a FIFO, which the test for a regular file then refuses.
    const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd =
        folderFd >= 0 ? ::openat(folderFd, kHiddenFileName, flags) : ::open(path.GetSafeStringPtr(), flags);
    if (fd < 0) {
        // Only a name or folder that is not there counts as missing. Callers treat that
        // differently from unreadable: RemoveFile has nothing to do for a missing file but fails
        // for an unreadable one.
        result = errno == ENOENT || errno == ENOTDIR ? kLoadMissing : kLoadUnreadable;
        return -1;
    }
    // The status is taken from the open descriptor, so it describes the very file that is read
    // even when the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(kMaxFileBytes)) {
        ::close(fd);
        result = kLoadUnreadable;
        return -1;
    }
    result = kLoadOK;
    return WithUnwritten(fd, st);
}

CMOXClientHiddenFile::LoadResult CMOXClientHiddenFile::LoadBytes(std::string& bytes, int folderFd,
                                                                  struct stat* identity) const {
    // Settling may replace the metadata file, so it has to come before the open; afterwards the
    // descriptor would still show the old file.
    SettleBeforeReading(folderFd);
    bytes.clear();
    struct stat st;
    LoadResult opened = kLoadOK;
    const int fd = OpenForReading(folderFd, m_hiddenFilePath, st, opened);
    if (fd < 0) return opened;
    opened = ReadOpened(fd, st, bytes);
    // identity is written only for a complete read, and bytes is empty for any other result.
    // Several getters below ignore the result and rely on that emptiness.
    if (opened == kLoadOK && identity) *identity = st;
    return opened;
}

CMOXClientHiddenFile::LoadResult CMOXClientHiddenFile::ReadOpened(int fd, const struct stat& st,
                                                                  std::string& bytes) {
    // Closes fd on every path, so the caller must not use it afterwards.
    bytes.clear();
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // The limit is checked again while reading, because the file can grow after its size was
        // looked at.
        if (n < 0 || bytes.size() + static_cast<size_t>(n) > kMaxFileBytes) {
            ::close(fd);
            bytes.clear();
            return kLoadUnreadable;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
        // The whole file as it was looked at: no read more to find its end
        // (bytes added since make it another file to the identity's look).
        if (bytes.size() == static_cast<size_t>(st.st_size)) break;
    }
    ::close(fd);
    return kLoadOK;
}

CMOXClientHiddenFile::RunReader::~RunReader() {
    if (m_fd >= 0) ::close(m_fd);
}

CMOXClientHiddenFile::LoadResult CMOXClientHiddenFile::RunReader::Open(const CMOXClientHiddenFile& file,
                                                                       int folderFd, struct stat* identity) {
    file.SettleBeforeReading(folderFd);
    struct stat st;
    LoadResult opened = kLoadOK;
    const int fd = OpenForReading(folderFd, file.m_hiddenFilePath, st, opened);
    if (fd < 0) return opened;
    Adopt(fd, st);
    if (identity) *identity = st;
    return kLoadOK;
}

// Takes ownership of fd and closes one held before. A size of 0 counts as the end at once, so Next
// then returns false without reading.
void CMOXClientHiddenFile::RunReader::Adopt(int fd, const struct stat& st) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
    m_size = static_cast<uint64_t>(st.st_size);
    m_atEnd = m_size == 0;
}

bool CMOXClientHiddenFile::RunReader::Next(std::string_view& run, uint64_t& offset) {
    // About a quarter of a megabyte read at a time; a longer line as it is.
    constexpr size_t kReadBytes = 256u << 10;
    // The run given last is dropped only now: its view points into m_buffer and is valid until the
    // next call. If 262144 bytes were read and the last LF is byte 262001, the run has 262001
    // bytes, the other 143 move to the front, and m_bufferAt grows by 262001.
    m_buffer.erase(0, m_given);
    m_bufferAt += m_given;
    m_given = 0;
    if (m_fd < 0 || m_failed) return false;
    // What is left of the last run holds no line feed: a run ends at the
    // last one read since.
    for (;;) {
        size_t cut = std::string::npos;
        if (m_atEnd) {
            // At the end of the file the rest is given whole, with or without a line feed; an
            // empty rest is the end of the runs.
            cut = m_buffer.size();
        } else if (!m_first) {
            const size_t last = m_buffer.rfind('\n');
            if (last != std::string::npos) cut = last + 1;
        } else {
            // The first run is held back until it has four line feeds, so that a reader finds the
            // four header lines of the newer form together in it. It is then cut at the last line
            // feed, like later runs.
            size_t ends = 0;
            for (size_t at = 0; (at = m_buffer.find('\n', at)) != std::string::npos; ++at)
                if (++ends == 4) {
                    cut = m_buffer.rfind('\n') + 1;
                    break;
                }
        }
        if (cut != std::string::npos) {
            if (cut == 0) return false;
            m_first = false;
            m_given = cut;
            run = std::string_view(m_buffer.data(), cut);
            offset = m_bufferAt;
            return true;
        }
        const size_t had = m_buffer.size();
        // Never asks for more than the size seen at opening: a file of 600 KiB is read in pieces
        // of 256, 256 and 88 KiB.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kReadBytes, m_size - m_read));
        m_buffer.resize(had + want);
        ssize_t n;
        do n = ::read(m_fd, &m_buffer[had], want);
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            // False is returned for a failed read as for the end; m_failed is what tells them
            // apart, and it keeps later calls from reading on.
            m_failed = true;
            m_buffer.clear();
            return false;
        }
        m_buffer.resize(had + static_cast<size_t>(n));
        m_read += static_cast<uint64_t>(n);
        // As LoadBytes: the file as it was opened, not what was added since.
        if (n == 0 || m_read >= m_size) m_atEnd = true;
    }
}

bool CMOXClientHiddenFile::RunReader::ReadAt(uint64_t offset, size_t take, std::string& out) const {
    out.resize(take);
    size_t got = 0;
    while (got < take) {
        // pread leaves the descriptor's own position alone, so this can be called between two
        // calls of Next.
        const ssize_t n = ::pread(m_fd, &out[got], take - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        // A file that ends before take bytes counts as a failure, and out is emptied so no partial
        // piece is used.
        if (n <= 0) {
            out.clear();
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

// ---------------------------------------------------------------- killed runs

namespace {

// Reads on this thread leave killed runs alone: while a settling reads, or
// while a caller that settles itself holds a LeaveKilledRuns.
thread_local int t_leaveKilledRuns = 0;

// Counts up and down instead of setting a flag, so that holders can nest on a thread without the
// inner one ending the outer one's effect.
struct Leaving {
    Leaving() { ++t_leaveKilledRuns; }
    ~Leaving() { --t_leaveKilledRuns; }
};

// An exclusive lock of the folder through a descriptor of its own: waited
// for a while (wait) or tried once. A lock this process holds through
// another descriptor is never waited for forever.
class SettleLock {
public:
    SettleLock(const CZQString& folder, int folderFd, bool wait) {
        // A flock belongs to the open file description. Opening "." anew through folderFd gives
        // one of its own, whereas a duplicate of folderFd would share the lock already held
        // through it.
        m_fd = folderFd >= 0 ? ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                             : ::open(folder.IsEmpty() ? "." : folder.GetSafeStringPtr(),
                                      O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0) return;
        for (int attempt = 0;; ++attempt) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_held = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) return;
            // With wait there are up to 201 tries with 200 pauses of 10 ms between them, about two
            // seconds in all. Without it the first refusal is final.
            if (!wait || attempt >= 200) return;
            ::usleep(10000);
        }
    }
    ~SettleLock() {
        // Closing the descriptor is also what lets the lock go.
        if (m_fd >= 0) ::close(m_fd);
    }
    bool Held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

}  // namespace

CMOXClientHiddenFile::LeaveKilledRuns::LeaveKilledRuns() { ++t_leaveKilledRuns; }

CMOXClientHiddenFile::LeaveKilledRuns::~LeaveKilledRuns() { --t_leaveKilledRuns; }

void CMOXClientHiddenFile::SettleBeforeReading(int folderFd) const {
    // SettleKilledRuns holds a Leaving while it loads the metadata file through LoadBytes; without
    // this test that load would start another settling.
    if (t_leaveKilledRuns) return;
    // One look for a journal; most folders have none.
    struct stat st;
    bool journal;
    if (folderFd >= 0) {
        journal = ::fstatat(folderFd, ZQTempJournal::kJournalName, &st, AT_SYMLINK_NOFOLLOW) == 0;
    } else {
        std::string path = Str(m_hiddenFilePath);
        // Both constructors make m_hiddenFilePath end in kHiddenFileName, so cutting that length
        // leaves the folder with its slash, or nothing for the current folder.
        path.resize(path.size() - std::strlen(kHiddenFileName));
        path += ZQTempJournal::kJournalName;
        journal = ::lstat(path.c_str(), &st) == 0;
    }
    const CZQString folder = m_workingDir.IsEmpty() ? CZQString(".") : m_workingDir;
    if (!journal) {
        // Held bytes stand only as long as the journal does; once it is gone, the metadata file
        // speaks for itself again.
        ForgetUnwritten(Str(folder));
        return;
    }
    // This process's own run there settled it when it came.
    if (ZQTempJournal::IsWorkingIn(Str(folder))) return;
    // A reader passes no wait: when another run holds the folder, it reads the file as it is
    // instead of standing still.
    SettleKilledRuns(folder, folderFd, {}, false);
}

bool CMOXClientHiddenFile::SettleKilledRuns(const CZQString& folderIn, int folderFd,
                                            const std::function<bool(const std::string&)>& listed, bool wait,
                                            bool leaveTemporaries) {
    // Settling happens inside reads whose callers may look at errno, so the value on entry is put
    // back on every way out.
    const int e = errno;
    const Leaving leaving;
    const CZQString folder = folderIn.IsEmpty() ? CZQString(".") : folderIn;
    const std::string dir = Str(folder);
    std::vector<ZQTempJournal::Intent> intents;
    const ZQTempJournal::JournalState state = ZQTempJournal::KilledRunsOf(dir, folderFd, intents);
    if (state != ZQTempJournal::JournalState::kKilled) {
        // Check-ins a gone run left are finished by a caller that asks the
        // server; the lines it could not write stay read in the meantime.
        if (state != ZQTempJournal::JournalState::kCheckins) ForgetUnwritten(dir);
        errno = e;
        return false;
    }
    // Under the folder's lock, as every writer of its metadata file.
    const SettleLock lock(folder, folderFd, wait);
    if (!lock.Held()) {
        errno = e;
        return false;
    }
    // A separate object does the loading and writing, so the caller's cached state, descriptor and
    // sync setting stay as they are.
    CMOXClientHiddenFile meta(folder);
    meta.SetFolderDescriptor(folderFd);
    meta.SetSyncOnWrite(false);
    std::string bytes;
    struct stat metaStatus;
    ++t_settlingReads;
    const LoadResult loaded = meta.LoadBytes(bytes, folderFd, &metaStatus);
    --t_settlingReads;
    // The file lines are rebuilt with LF endings below, which would join lines ended by a lone CR
    // unless those get an LF first.
    if (loaded == kLoadOK) EndLinesEndedByCR(bytes);
    bool changed = false;
    bool keepIntents = false;
    // The lines the killed runs were about to make true, where the file
    // holds the bytes they name: the last such line of a name counts.
    std::map<std::string, std::string> lines;
    // Whether the file of a name is there and holds the bytes of crc (a
    // link: its target text); st receives its status.
    auto holds = [&](const std::string& name, uint64_t crc, struct stat& st) {
        const bool there = folderFd >= 0 ? ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                                         : ::lstat((dir + "/" + name).c_str(), &st) == 0;
        // The status is taken without following links, so a link is judged by its own target text
        // and not by the file it leads to.
        if (!there) return false;
        uint64_t now = 0;
        if (S_ISLNK(st.st_mode)) {
            uint32_t text = 0;
            if (!zq_symlinkcrcat(folderFd >= 0 ? folderFd : AT_FDCWD,
                                 (folderFd >= 0 ? name : dir + "/" + name).c_str(), text))
                return false;
            now = text;
        } else if (S_ISREG(st.st_mode)) {
            CZQFile file(FromBytes(dir + "/" + name));
            if (!file.Open(CZQFile::kOpenReadOnly)) return false;
            now = file.GetCRC32(false, nullptr, nullptr);
        } else {
            return false;
        }
        return now == crc;
    };
    if (loaded == kLoadOK) {
        for (const ZQTempJournal::Intent& intent : intents) {
            // First the "=" lines. One whose file is absent or holds other bytes is skipped: that
            // file was not placed, so its line never became true.
            if (intent.kind != '=') continue;
            FileLine f;
            if (!ParseFileLine(intent.text, f) || !f.hasChecksum) continue;
            const std::string name = Bytes(f.name);
            struct stat st;
            if (!holds(name, f.checksum, st)) continue;
            CVRDateTime when;
            // The time comes from the file as it now stands, not from the journal, so the line
            // agrees with the file on disk.
            when.SetDateTimeFromSeconds(static_cast<long>(st.st_mtime));
            lines[name] = FormatFileLine(f.name, f.checksum, when, &f.version,
                                         f.localMergeVersion.IsEmpty() ? nullptr : &f.localMergeVersion,
                                         &f.archiveId, &f.secondFileId);
        }
        // The lines a killed run had put aside before placing its files (a
        // file's line as it was, given way to one that names no version):
        // put back as they were for a file that got no line above and still
        // holds the bytes its old line names (it was not placed).
        for (const ZQTempJournal::Intent& intent : intents) {
            if (intent.kind != '<') continue;
            FileLine f;
            if (!ParseFileLine(intent.text, f) || !f.hasChecksum) continue;
            const std::string name = Bytes(f.name);
            struct stat st;
            // A name that got a line in the first pass keeps it: its new file is in place and the
            // line put aside is out of date.
            if (lines.count(name) || !holds(name, f.checksum, st)) continue;
            lines[name] = intent.text + "\n";
        }
    }
    // The metadata file with those lines in place of the old ones (a name
    // it had no line for gets one at the end).
    std::unordered_set<std::string> recorded;
    if (loaded == kLoadOK) {
        const bool oldForm = BytesNeedUpgrade(bytes);
        LineReader reader(bytes);
        std::string out, raw;
        // The header lines are copied as they stand, two for the older form and four for the
        // newer, so that they are not searched for file names.
        for (int i = oldForm ? 2 : 4; i > 0 && reader.Next(raw); --i) out += raw;
        if (!out.empty() && out.back() != '\n') out += '\n';
        std::set<std::string> written;
        bool differs = false;
        while (reader.Next(raw)) {
            // ASCII reads as itself.
            std::string converted;
            // Both arms name an existing string, so a plain line is only referred to and not
            // copied; converted is declared outside the expression so that it lives as long as
            // text.
            const std::string& text = IsPlainText(raw.data(), raw.size()) ? raw : (converted = LineText(raw));
            size_t end = 0;
            if (NameEndByPosition(text, end)) {
                const std::string name = text.substr(0, end);
                // Every name found is noted, also those without a new line, because Recover below
                // may remove only names that are not recorded.
                recorded.insert(name);
                auto it = lines.find(name);
                if (it != lines.end()) {
                    // The first line of the name takes the new one; later ones go.
                    if (written.insert(name).second) {
                        out += it->second;
                        std::string plain = raw;
                        if (plain.empty() || plain.back() != '\n') plain += '\n';
                        // Only a real difference leads to a write: settling a file that already
                        // has the right lines leaves it alone.
                        if (plain != it->second) differs = true;
                    } else {
                        differs = true;
                    }
                    continue;
                }
            }
            AppendEndedLine(out, raw.data(), raw.size());
        }
        for (const auto& line : lines) {
            if (written.count(line.first)) continue;
            out += line.second;
            recorded.insert(line.first);
            differs = true;
        }
        if (differs) {
            // metaStatus is the status from the load, so the replacement keeps the mode and, where
            // permitted, the owner of the file it was made from.
            if (meta.WriteBytesOver(out, metaStatus)) {
                changed = true;
            } else {
                // The lines stay in the journal for a later try, and until then this process's
                // readers get the finished text from memory.
                keepIntents = true;
                KeepUnwritten(dir, metaStatus, std::move(out));
            }
        }
    } else if (loaded == kLoadUnreadable) {
        keepIntents = true;
    }
    // Only names the folder's records do not claim may go.
    const size_t removed = ZQTempJournal::Recover(
        dir, folderFd,
        [&](const std::string& name) { return recorded.count(name) != 0 || (listed && listed(name)); },
        keepIntents ? "=<>" : ">", !leaveTemporaries);
    errno = e;
    return changed || removed > 0;
}

bool CMOXClientHiddenFile::WriteBytes(const std::string& bytes) const {
    struct stat st;
    // A name that is a link, folder or other special file is refused, since the rename would
    // replace it. A missing name passes, because this also makes new files.
    if (::lstat(m_hiddenFilePath.GetSafeStringPtr(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    CZQString temp, final;
    int fd = CZQFile::OpenReplacement(m_hiddenFilePath, temp, final, -1, false, true);
    if (fd < 0) return false;
    if (!bytes.empty() && !zq_writeall(fd, bytes.data(), bytes.size())) {
        // The name still leads to the old file, so a failed write costs only the temporary file.
        CZQFile::AbandonReplacement(fd, temp);
        return false;
    }
    return CZQFile::CommitReplacement(fd, temp, final, m_syncOnWrite);
}

// Tells why a folder's metadata file cannot be used. It settles no journal, unlike LoadBytes, and
// takes the status before the open, because OpenForReading reports a link, a folder and an
// oversized file all as unreadable.
CMOXClientHiddenFile::Examined CMOXClientHiddenFile::Examine(const CZQString& folder, int folderFd) {
    Examined result;
    CMOXClientHiddenFile meta(folder);
    meta.SetFolderDescriptor(folderFd);
    struct stat st;
    if (!meta.StatHiddenFile(st)) {
        if (errno == ENOENT) return result;
        result.kind = Examined::kTrouble;
        result.why = std::strerror(errno);
        return result;
    }
    // Set ahead of the checks, so that each early return below reports trouble with its reason;
    // only an empty file or a usable header changes it.
    result.kind = Examined::kTrouble;
    if (S_ISDIR(st.st_mode)) {
        result.why = std::string("its metadata file ") + kHiddenFileName + " is a folder";
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.why = std::string("its metadata file ") + kHiddenFileName +
                     (S_ISLNK(st.st_mode) ? " is a symbolic link" : " is not a regular file");
        return result;
    }
    if (st.st_size > static_cast<off_t>(kMaxFileBytes)) {
        result.why = std::string("its metadata file ") + kHiddenFileName + " is larger than " +
                     std::to_string(kMaxFileBytes) + " bytes";
        return result;
    }
    LoadResult opened = kLoadOK;
    const int fd = OpenForReading(folderFd, meta.m_hiddenFilePath, st, opened);
    if (fd < 0) {
        result.why = std::strerror(errno);
        return result;
    }
    std::string bytes;
    if (ReadOpened(fd, st, bytes) != kLoadOK) {
        result.why = std::string("its metadata file ") + kHiddenFileName + " cannot be read";
        return result;
    }
    if (bytes.empty()) {
        result.kind = Examined::kEmpty;
        return result;
    }
    CZQString branch, repository;
    LineReader reader(bytes);
    std::string raw;
    // The first two lines with values that are not empty are enough; the id lines are not looked
    // at, so both forms of the header pass.
    if (reader.Next(raw) && HeaderValue(LineText(raw), kKeyBranch, branch) && !branch.IsEmpty() &&
        reader.Next(raw) && HeaderValue(LineText(raw), kKeyRepository, repository) && !repository.IsEmpty()) {
        result.kind = Examined::kHeader;
        return result;
    }
    result.why = std::string("its metadata file ") + kHiddenFileName + " names no branch or repository";
    return result;
}

bool CMOXClientHiddenFile::StatHiddenFile(struct stat& st) const {
    return m_folderFd >= 0 ? ::fstatat(m_folderFd, kHiddenFileName, &st, AT_SYMLINK_NOFOLLOW) == 0
                           : ::lstat(m_hiddenFilePath.GetSafeStringPtr(), &st) == 0;
}

// Short pieces are gathered into writes of about a quarter of a megabyte,
// long ones written as they stand.
bool CMOXClientHiddenFile::WritePieces(int fd, const std::vector<std::string_view>& pieces) {
    constexpr size_t kGather = 256u << 10;
    // A single piece is written as it stands, without first copying it into a gathering buffer.
    if (pieces.size() == 1) return pieces[0].empty() || zq_writeall(fd, pieces[0].data(), pieces[0].size());
    std::string gathered;
    for (const std::string_view& piece : pieces) {
        // Gathered bytes go out before a piece that would take them over the limit. This also
        // keeps the order for a long piece: whatever was gathered before it is written first.
        // Three pieces of 100 KiB become a write of 200 KiB and one of 100.
        if (gathered.size() + piece.size() > kGather && !gathered.empty()) {
            if (!zq_writeall(fd, gathered.data(), gathered.size())) return false;
            gathered.clear();
        }
        if (piece.size() >= kGather) {
            if (!zq_writeall(fd, piece.data(), piece.size())) return false;
            continue;
        }
        if (gathered.capacity() == 0) gathered.reserve(kGather);
        gathered.append(piece.data(), piece.size());
    }
    return gathered.empty() || zq_writeall(fd, gathered.data(), gathered.size());
}

bool CMOXClientHiddenFile::WriteBytesOver(const std::string& bytes, const struct stat& st) const {
    return WritePiecesOver({std::string_view(bytes)}, st);
}

bool CMOXClientHiddenFile::WritePiecesOver(const std::vector<std::string_view>& pieces, const struct stat& st) const {
    return WriteOver([&pieces](int fd) { return WritePieces(fd, pieces); }, st);
}

// Puts a new file in place of the old one, its content supplied by write. With a folder descriptor
// every step is done relative to that folder, otherwise CZQFile's replacement functions do the
// work by path. The caller should hold the folder's lock when what it writes was made from the
// file's earlier bytes.
bool CMOXClientHiddenFile::WriteOver(const std::function<bool(int fd)>& write, const struct stat& st) const {
    CZQString temp, final;
    int fd;
    if (m_folderFd >= 0) {
        // Made and renamed in the folder the descriptor is of.
        std::string made;
        const mode_t mode = st.st_mode & 07777;
        fd = ZQTempJournal::CreateNamedIn(Str(m_workingDir.IsEmpty() ? CZQString(".") : m_workingDir), m_folderFd,
                                          ZQTempJournal::StagingPrefix(kHiddenFileName, "ZQt"), O_RDWR, mode, made);
        if (fd >= 0) {
            // The extra call is left out when the mode has no execute, set-id or sticky bit and
            // lies within m_newFileMode. With m_newFileMode 0644, a mode of 0600 needs none, while
            // 0664 has the group's write bit besides and is set explicitly.
            if (m_newFileMode < 0 || (mode & 07111) != 0 || (mode & ~static_cast<mode_t>(m_newFileMode)) != 0)
                ::fchmod(fd, mode);
            ZQSetBytes(temp, made.data(), made.size());
        }
    } else {
        fd = CZQFile::OpenReplacement(m_hiddenFilePath, temp, final, static_cast<int>(st.st_mode & 07777), false, true);
    }
    if (fd < 0) return false;
    // Asked once: the process keeps its user and group.
    static const uid_t ownUser = ::geteuid();
    static const gid_t ownGroup = ::getegid();
    if (st.st_uid != ownUser || st.st_gid != ownGroup) {
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not ours to give away; the file keeps our ownership.
        }
    }
    if (!write(fd)) {
        if (m_folderFd < 0) {
            CZQFile::AbandonReplacement(fd, temp);
            return false;
        }
        // Closing, unlinking and forgetting can each change errno, and the caller should see why
        // the write failed.
        const int e = errno;
        ::close(fd);
        ::unlinkat(m_folderFd, NameOfPath(Str(temp)).c_str(), 0);
        ZQTempJournal::Forget(Str(temp));
        errno = e;
        return false;
    }
    if (m_folderFd < 0) return CZQFile::CommitReplacement(fd, temp, final, m_syncOnWrite);
    // The data is synced before the rename, so that the name does not come to stand for contents
    // that a crash could still lose.
    bool ok = !m_syncOnWrite || ::fsync(fd) == 0;
    int e = errno;
    // close can report a delayed write error; the old file then stays in place.
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    const std::string name = NameOfPath(Str(temp));
    // An injected error is treated just like a failed rename, so the same cleanup runs.
    if (ok) e = tmoxfault::Injected(tmoxfault::kPlace, m_hiddenFilePath.GetSafeStringPtr());
    // The file replaced is freed off this thread.
    const int replaced = ok && !e ? ZQReplacedFiles::Hold(m_folderFd, kHiddenFileName) : -1;
    if (ok && (e || ::renameat(m_folderFd, name.c_str(), m_folderFd, kHiddenFileName) != 0)) {
        ok = false;
        if (!e) e = errno;
    }
    ZQReplacedFiles::LetGo(replaced);
    if (!ok) ::unlinkat(m_folderFd, name.c_str(), 0);
    // The journal's note of the temporary name is dropped last, when the file has been renamed or
    // unlinked; a run killed before that leaves a note from which it can be found.
    ZQTempJournal::Forget(Str(temp));
    if (!ok) errno = e;
    return ok;
}

// Makes the metadata file only where none is. The bytes go into a file without a name that is
// linked into the folder when complete, so no reader sees half of it, and the link, unlike a
// rename, does not replace an existing name.
bool CMOXClientHiddenFile::WriteNewBytes(const std::string& bytes, int mode) const {
    CZQFile file;
    const CZQString folder = m_workingDir.IsEmpty() ? CZQString(".") : m_workingDir;
    if (!file.CreateUnnamedTempFile(folder, mode, m_folderFd)) {
        struct stat st;
        // Without unnamed files the name is looked up first. Anything but a clear "not there" is
        // reported as EEXIST, including a lookup that failed for another reason.
        if (::lstat(m_hiddenFilePath.GetSafeStringPtr(), &st) == 0 || errno != ENOENT) {
            errno = EEXIST;
            return false;
        }
        return WriteBytes(bytes);
    }
    const int fd = file.UnnamedDescriptor();
    // Given whole: a mode the umask or the folder's default would change.
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 &&
              (bytes.empty() || zq_writeall(fd, bytes.data(), bytes.size())) && (!m_syncOnWrite || ::fsync(fd) == 0);
    if (ok) {
        if (const int injected = tmoxfault::Injected(tmoxfault::kPlace, m_hiddenFilePath.GetSafeStringPtr())) {
            errno = injected;
            ok = false;
        }
    }
    ok = ok && (m_folderFd >= 0 ? CZQFile::LinkUnnamedAt(file.GetFileName(), m_folderFd, kHiddenFileName)
                                : CZQFile::LinkUnnamedAt(file.GetFileName(), AT_FDCWD, m_hiddenFilePath.GetSafeStringPtr()));
    // Removing the temporary file may change errno, which has to tell the caller why the link
    // failed.
    const int e = errno;
    file.Remove();
    errno = e;
    return ok;
}

bool CMOXClientHiddenFile::AcquireFolderLock() {
    // The lock nests within one object: SetWorkingDirectory holds it while it calls Remove, which
    // takes it again. Only the first acquisition locks and only the last release unlocks.
    if (m_lockDepth > 0) {
        ++m_lockDepth;
        return true;
    }
    const char* folder = m_workingDir.IsEmpty() ? "." : m_workingDir.GetSafeStringPtr();
    // The folder's descriptor is locked itself (and let go, not closed).
    int fd = m_folderFd >= 0 ? m_folderFd : ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int r;
    // This waits without limit, unlike SettleLock; a signal only starts the wait again.
    do {
        r = ::flock(fd, LOCK_EX);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        // Only a descriptor opened here is closed; the folder's own belongs to whoever set it.
        if (fd != m_folderFd) ::close(fd);
        return false;
    }
    m_lockFd = fd;
    m_lockDepth = 1;
    return true;
}

void CMOXClientHiddenFile::ReleaseFolderLock() {
    if (m_lockDepth == 0) return;
    if (--m_lockDepth == 0) {
        // Closing the only descriptor of the open folder releases its lock.
        if (m_lockFd == m_folderFd) ::flock(m_lockFd, LOCK_UN);
        else ::close(m_lockFd);
        m_lockFd = -1;
    }
}

// Construction does not fail when the lock cannot be had, so a caller that is about to write asks
// Held first. The destructor gives back only a lock that was taken.
CMOXClientHiddenFile::FolderLock::FolderLock(CMOXClientHiddenFile& owner)
    : m_owner(owner), m_held(owner.AcquireFolderLock()) {}

CMOXClientHiddenFile::FolderLock::~FolderLock() {
    if (m_held) m_owner.ReleaseFolderLock();
}

// Expects the reader at the start of bytes and leaves it at the first file line, which its callers
// go on from. The header is copied as stored and not formatted again.
void CMOXClientHiddenFile::CopyHeader(LineReader& reader, const std::string& bytes, std::string& out) {
    int lines = DoesHiddenFileNeedUpgrade() ? 2 : 4;
    size_t from = reader.Position();
    std::string raw;
    for (int i = 0; i < lines && reader.Next(raw); ++i) {
    }
    out.append(bytes, from, reader.Position() - from);
    // A header whose last line has no LF gets one; otherwise the first file line added would run
    // into it.
    if (!out.empty() && out.back() != '\n') out += '\n';
}

// ---------------------------------------------------------------- construction

CMOXClientHiddenFile::CMOXClientHiddenFile() : m_hiddenFilePath(kHiddenFileName) {}

CMOXClientHiddenFile::CMOXClientHiddenFile(const CZQString& workingDir) : m_workingDir(workingDir) {
    // The folder, a "/" unless it ends with one, and the name, set at once
    // (a walk makes one of these per folder).
    static const size_t kNameLength = std::strlen(kHiddenFileName);
    const char* const folder = m_workingDir.GetSafeStringPtr();
    const size_t length = m_workingDir.GetLength();
    if (length == 0) {
        ZQSetBytes(m_hiddenFilePath, kHiddenFileName, kNameLength);
        return;
    }
    const size_t slash = folder[length - 1] == '/' ? 0 : 1;
    // Paths that fit are built on the stack. The name has 16 bytes, so a folder without a final
    // slash needs the heap only from 496 bytes on.
    char small[512];
    std::string large;
    char* path = small;
    if (length + slash + kNameLength > sizeof small) {
        large.resize(length + slash + kNameLength);
        path = &large[0];
    }
    std::memcpy(path, folder, length);
    // Written in either case: when the folder already ends with "/", slash is 0 and the name
    // copied next overwrites this byte. "/a" and "/a/" both give "/a/.MyMOXServerInfo".
    path[length] = '/';
    std::memcpy(path + length + slash, kHiddenFileName, kNameLength);
    ZQSetBytes(m_hiddenFilePath, path, length + slash + kNameLength);
}

CMOXClientHiddenFile::~CMOXClientHiddenFile() {
    // Lets go of a folder lock that is still held when the object goes away.
    if (m_lockFd >= 0) ::close(m_lockFd);
}

// ---------------------------------------------------------------- simple queries

bool CMOXClientHiddenFile::DoesHiddenFileExist() {
    struct stat st;
    // Does not follow links, so a link at this name counts as no metadata file, in line with the
    // open, which refuses one.
    return ::lstat(m_hiddenFilePath.GetSafeStringPtr(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CMOXClientHiddenFile::DoesHiddenFileExistIn(int folderFd) {
    if (folderFd < 0) return DoesHiddenFileExist();
    struct stat st;
    return ::fstatat(folderFd, kHiddenFileName, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

bool CMOXClientHiddenFile::DoesHiddenFileNeedUpgrade() {
    // The form is looked up once per object. Methods that write or parse the header set the cached
    // answer, and Remove clears it.
    if (!m_upgradeKnown) {
        m_upgradeNeeded = DoesHiddenFileNeedUpgradePrivate();
        m_upgradeKnown = true;
    }
    return m_upgradeNeeded;
}

bool CMOXClientHiddenFile::DoesHiddenFileNeedUpgradePrivate() {
    std::string bytes;
    // The load's result is not needed: a missing or unreadable file leaves bytes empty, which
    // counts as the older form.
    LoadBytes(bytes);
    return BytesNeedUpgrade(bytes);
}

void CMOXClientHiddenFile::AppendEndedLine(std::string& out, const char* line, size_t n) {
    if (n == 0) return;
    out.append(line, n);
    // Gives an LF to a line ended by CR alone, or by nothing, before another line is appended
    // behind it.
    if (line[n - 1] != '\n') out += '\n';
}

void CMOXClientHiddenFile::EndLinesEndedByCR(std::string& bytes) {
    const size_t lastFeed = bytes.rfind('\n');
    // Only the bytes behind the last LF matter, because only there does the line reader take a CR
    // as an ending. "a\nb\rc" becomes "a\nb\r\nc". Without this, appending a line with an LF would
    // make "b\rc" read as one line from then on.
    const size_t tail = lastFeed == std::string::npos ? 0 : lastFeed + 1;
    const size_t first = bytes.find('\r', tail);
    if (first == std::string::npos) return;
    std::string out;
    out.reserve(bytes.size() + (bytes.size() - first) / 8 + 16);
    out.append(bytes, 0, first);
    for (size_t i = first; i < bytes.size(); ++i) {
        out += bytes[i];
        if (bytes[i] == '\r') out += '\n';
    }
    bytes.swap(out);
}

bool CMOXClientHiddenFile::BytesNeedUpgrade(std::string_view bytes) {
    LineReader reader(bytes);
    std::string raw;
    reader.Next(raw);
    reader.Next(raw);
    // With two lines or fewer there is no third line to hold the mainline, so this is the older
    // form.
    if (reader.AtEnd()) return true;
    reader.Next(raw);
    return !BeginsWith(LineText(raw), kKeyMainline);
}

const CZQString& CMOXClientHiddenFile::GetHiddenFilename() const { return m_hiddenFilePath; }
const CZQString& CMOXClientHiddenFile::GetWorkingDir() const { return m_workingDir; }

// ---------------------------------------------------------------- header

bool CMOXClientHiddenFile::CreateHiddenFile(const CZQString& branch, const CZQString& repository,
                                            const CZQString& mainlineId, uint32_t branchRepoId) {
    // The header is formatted before the lock is taken, so values that cannot be stored are
    // refused with nothing touched. An existing metadata file is replaced whole, its file lines
    // included.
    std::string out;
    if (!FormatHeader(branch, repository, mainlineId, branchRepoId, out)) return false;
    FolderLock lock(*this);
    if (!lock.Held()) return false;
    if (!WriteBytes(out)) return false;
    m_upgradeNeeded = false;
    m_upgradeKnown = true;
    return true;
}

bool CMOXClientHiddenFile::FormatHeader(const CZQString& branch, const CZQString& repository,
                                        const CZQString& mainlineId, uint32_t branchRepoId, std::string& out) {
    out.clear();
    if (!IsStorableHeaderValue(branch) || !IsStorableHeaderValue(repository) || !IsStorableHeaderValue(mainlineId))
        return false;
    // The ids are written as a pair or not at all: when either is missing, the mainline line stays
    // empty and kNoId takes the number's place, yet the header still has its four lines.
    const bool noIds = branchRepoId == kNoId || mainlineId.IsEmpty();
    AppendHeader(out, kKeyBranch, branch);
    AppendHeader(out, kKeyRepository, repository);
    AppendHeader(out, kKeyMainline, noIds ? CZQString() : mainlineId);
    AppendHeader(out, kKeyBranchRepoId, CZQString::fromUInt(noIds ? kNoId : branchRepoId));
    return true;
}

bool CMOXClientHiddenFile::GetMOXBranchAndRepository(CZQString& branch, CZQString& repository) {
    branch = "";
    repository = "";
    std::string bytes;
    LoadBytes(bytes);
    LineReader reader(bytes);
    std::string raw;
    reader.Next(raw);
    // A missing file gives an empty line, which does not begin with the key, so it needs no test
    // of its own.
    if (!HeaderValue(LineText(raw), kKeyBranch, branch)) return false;
    reader.Next(raw);
    if (!HeaderValue(LineText(raw), kKeyRepository, repository)) return false;
    // Slashes at both ends are dropped, so "/src/lib/" is returned as "src/lib".
    repository.TrimLeftAscii("/\\");
    repository.TrimRightAscii("/\\");
    return true;
}

bool CMOXClientHiddenFile::GetMOXBranchAndRepositoryAndIDs(CZQString& branch, CZQString& repository,
                                                           CZQString& mainlineId, uint32_t& branchRepoId) {
    branch = "";
    repository = "";
    mainlineId = "";
    branchRepoId = kNoId;
    std::string bytes;
    LoadBytes(bytes);
    LineReader reader(bytes);
    std::string raw;
    bool ok = reader.Next(raw) && HeaderValue(LineText(raw), kKeyBranch, branch);
    if (ok) ok = reader.Next(raw) && HeaderValue(LineText(raw), kKeyRepository, repository);
    repository.TrimLeftAscii("/\\");
    repository.TrimRightAscii("/\\");
    // Without a readable branch or repository line the file is noted as being of the older form,
    // and later calls skip the load that finds this out.
    if (!ok) {
        m_upgradeNeeded = true;
        m_upgradeKnown = true;
        return false;
    }
    // False from here means only that the ids are missing; branch and repository are already
    // filled in. Callers that can do without ids look at the values instead of the result.
    return GetMOXMainlineUUIDAndBranchRepoIDFrom(reader, mainlineId, branchRepoId);
}

bool CMOXClientHiddenFile::GetMOXMainlineUUIDAndBranchRepoID(CZQString& mainlineId, uint32_t& branchRepoId) {
    mainlineId = "";
    branchRepoId = kNoId;
    std::string bytes;
    LoadBytes(bytes);
    LineReader reader(bytes);
    std::string raw;
    reader.Next(raw);
    reader.Next(raw);
    return GetMOXMainlineUUIDAndBranchRepoIDFrom(reader, mainlineId, branchRepoId);
}

// Expects the reader to stand at the third line. It also settles the cached form, since that line
// is what decides it.
bool CMOXClientHiddenFile::GetMOXMainlineUUIDAndBranchRepoIDFrom(LineReader& reader, CZQString& mainlineId,
                                                                 uint32_t& branchRepoId) {
    std::string raw;
    if (!reader.Next(raw) || !HeaderValue(LineText(raw), kKeyMainline, mainlineId)) {
        m_upgradeNeeded = true;
        m_upgradeKnown = true;
        return false;
    }
    // The mainline line alone makes it the newer form, even when the repository id behind it is
    // missing and the result is false.
    m_upgradeNeeded = false;
    m_upgradeKnown = true;
    if (!reader.Next(raw)) return false;
    std::string line = LineText(raw);
    if (!BeginsWith(line, kKeyBranchRepoId)) return false;
    // Read as signed and then cut to 32 bits, so a stored "-1" and a stored "4294967295" give the
    // same id.
    branchRepoId = static_cast<uint32_t>(static_cast<uint64_t>(ReadSignedDecimal(line.substr(std::strlen(kKeyBranchRepoId)))));
    return true;
}

bool CMOXClientHiddenFile::IsForBranchAndRepo(const CZQString& branch, const CZQString& repository) {
    CZQString b, r;
    if (!GetMOXBranchAndRepository(b, r)) return false;
    return b.Compare(branch, true) == 0 && r.Compare(repository, true) == 0;
}

bool CMOXClientHiddenFile::IsForBranchAndRepo(const CZQString& mainlineId, uint32_t branchRepoId) {
    CZQString m;
    uint32_t id = kNoId;
    if (!GetMOXMainlineUUIDAndBranchRepoID(m, id)) return false;
    return m.Compare(mainlineId, true) == 0 && id == branchRepoId;
}

bool CMOXClientHiddenFile::IsForBranchAndRepoUpdateIfNeeded(const CZQString& branch, const CZQString& repository,
                                                            const CZQString& mainlineId, uint32_t branchRepoId) {
    if (branch.IsEmpty() || repository.IsEmpty()) return false;
    // Without both ids to compare, names decide and nothing is written.
    if (branchRepoId == kNoId || mainlineId.IsEmpty()) return IsForBranchAndRepo(branch, repository);
    // Held over the comparison and the update that may follow, so that no other writer changes the
    // header in between; the update methods take it again, which only raises the depth.
    FolderLock lock(*this);
    CZQString b, r, m;
    uint32_t id = kNoId;
    GetMOXBranchAndRepositoryAndIDs(b, r, m, id);
    if (!m.IsEmpty() && id != kNoId) {
        // When the file has ids, they decide alone. A branch or repository with another name but
        // the same ids is still a match, and only its names are rewritten.
        if (m.Compare(mainlineId, true) != 0 || id != branchRepoId) return false;
        if (b.Compare(branch, true) != 0 || r.Compare(repository, true) != 0) UpdateHiddenFilePaths(branch, repository);
        return true;
    }
    if (b.Compare(branch, true) == 0 && r.Compare(repository, true) == 0) {
        // A file without ids that matches by name gains them here, so the next check can go by id.
        // The answer stays true whether or not the write succeeds.
        UpdateHiddenFileIDs(mainlineId, branchRepoId);
        return true;
    }
    return false;
}

bool CMOXClientHiddenFile::UpdateHiddenFilePathsIDsIfNeeded(const CZQString& branch, const CZQString& repository,
                                                            const CZQString& mainlineId, uint32_t branchRepoId) {
    return IsForBranchAndRepoUpdateIfNeeded(branch, repository, mainlineId, branchRepoId);
}

bool CMOXClientHiddenFile::UpdateHiddenFilePaths(const CZQString& branch, const CZQString& repository) {
    if (branch.IsEmpty() || repository.IsEmpty()) return false;
    return UpdateHiddenFilePathsAndIDsPrivate(branch, repository, CZQString(), kNoId, true, false);
}

bool CMOXClientHiddenFile::UpdateHiddenFileIDs(const CZQString& mainlineId, uint32_t branchRepoId) {
    if (branchRepoId == kNoId || mainlineId.IsEmpty()) return false;
    return UpdateHiddenFilePathsAndIDsPrivate(CZQString(), CZQString(), mainlineId, branchRepoId, false, true);
}

bool CMOXClientHiddenFile::UpdateHiddenFilePathsAndIDs(const CZQString& branch, const CZQString& repository,
                                                       const CZQString& mainlineId, uint32_t branchRepoId) {
    if (branch.IsEmpty() || repository.IsEmpty() || mainlineId.IsEmpty() || branchRepoId == kNoId) return false;
    return UpdateHiddenFilePathsAndIDsPrivate(branch, repository, mainlineId, branchRepoId, true, true);
}

// Rewrites the header parts asked for and carries over the rest of the file. The flags say which
// arguments count; the others are passed empty and are not looked at.
bool CMOXClientHiddenFile::UpdateHiddenFilePathsAndIDsPrivate(const CZQString& branch, const CZQString& repository,
                                                              const CZQString& mainlineId, uint32_t branchRepoId,
                                                              bool writePaths, bool writeIds) {
    if (writePaths && (!IsStorableHeaderValue(branch) || !IsStorableHeaderValue(repository))) return false;
    if (writeIds && !IsStorableHeaderValue(mainlineId)) return false;
    FolderLock lock(*this);
    if (!lock.Held() || !DoesHiddenFileExist()) return false;
    bool oldForm = DoesHiddenFileNeedUpgrade();
    std::string bytes;
    if (LoadBytes(bytes) != kLoadOK) return false;
    EndLinesEndedByCR(bytes);
    LineReader reader(bytes);
    std::string out, raw;
    size_t from = reader.Position();
    reader.Next(raw);
    reader.Next(raw);
    if (writePaths) {
        AppendHeader(out, kKeyBranch, branch);
        AppendHeader(out, kKeyRepository, repository);
    } else {
        // The two name lines are carried over byte for byte when only the ids are written.
        out.append(bytes, from, reader.Position() - from);
        if (!out.empty() && out.back() != '\n') out += '\n';
    }
    if (writeIds) {
        AppendHeader(out, kKeyMainline, mainlineId);
        AppendHeader(out, kKeyBranchRepoId, CZQString::fromUInt(branchRepoId));
        // Only the newer form has id lines to pass over. In the older form the next line is
        // already a file line, so the two id lines are put in before it: branch, repository, file
        // becomes branch, repository, mainline, id, file.
        if (!oldForm) {
            reader.Next(raw);
            reader.Next(raw);
        }
    }
    out.append(bytes, reader.Position(), std::string::npos);
    if (!WriteBytes(out)) return false;
    // The cached form changes only once the new header is on disk; after a failed write the file
    // still has the old one.
    if (writeIds && oldForm) {
        m_upgradeNeeded = false;
        m_upgradeKnown = true;
    }
    return true;
}

// ---------------------------------------------------------------- file lines

std::string CMOXClientHiddenFile::FormatFileLine(const CZQString& name, uint64_t checksum, const CVRDateTime& modified,
                                                 const CZQString* version, const CZQString* localMergeVersion,
                                                 const uint32_t* archiveId, const uint32_t* secondFileId) {
    // A null argument leaves its field empty but keeps the separators, because the splitter counts
    // them. Name "a.txt", checksum 12, version "3", 99 seconds, no merge version and the ids 7 and
    // 8 give "a.txt;12;3;99;|7|8".
    std::string line = Bytes(name);
    // Enough for the longest number, 20 characters, with two separators and the closing NUL.
    char num[32];
    std::snprintf(num, sizeof num, ";%" PRIu64 ";", checksum);
    line += num;
    if (version) line += Bytes(*version);
    std::snprintf(num, sizeof num, ";%" PRId64 ";", modified.GetSecondsSince1970GMT());
    line += num;
    if (localMergeVersion) line += Bytes(*localMergeVersion);
    line += '|';
    if (archiveId) line += std::to_string(*archiveId);
    line += '|';
    if (secondFileId) line += std::to_string(*secondFileId);
    line += Bytes(g_zqstringEndOfLine);
    return line;
}

bool CMOXClientHiddenFile::UpdateServerFileInfo(const CZQString& file, uint64_t checksum, const CVRDateTime& modified,
                                                const CZQString* version, const CZQString* localMergeVersion,
                                                const uint32_t* archiveId, const uint32_t* secondFileId) {
    // Only the last part of the path is recorded, since a metadata file speaks for its own folder
    // alone.
    CZQString name = FileNameOf(file);
    if (!ZQIsSafeRelativeName(name, false)) return false;
    if ((version && !IsStorableFieldValue(*version)) ||
        (localMergeVersion && !IsStorableFieldValue(*localMergeVersion)))
        return false;
    FolderLock lock(*this);
    if (!lock.Held()) return false;
    // Called for its effect: it fills the cached form under the lock, and CopyHeader then uses it
    // to know how many lines to copy.
    DoesHiddenFileNeedUpgrade();
    // File lines are added only to an existing metadata file; making one needs the header values
    // and is CreateHiddenFile's work.
    if (!DoesHiddenFileExist()) return false;

    const std::string line =
        FormatFileLine(name, checksum, modified, version, localMergeVersion, archiveId, secondFileId);
    std::string bytes;
    if (LoadBytes(bytes) != kLoadOK) return false;
    EndLinesEndedByCR(bytes);
    LineReader reader(bytes);
    std::string out;
    CopyHeader(reader, bytes, out);
    std::string wanted = Bytes(name), raw;
    size_t start = reader.Position();
    // A name is matched on the bytes written for it (those it was placed
    // under), as every other reader of the lines takes it.
    while (reader.Next(raw)) {
        size_t p0 = 0;
        if (NameEndByPosition(raw, p0) && raw.compare(0, p0, wanted) == 0 && p0 == wanted.size()) {
            // Copies what lies between the header and the matching line, then all that follows it,
            // so the line itself drops out. The new line goes to the end: a, b, c with b updated
            // becomes a, c, b.
            out.append(bytes, start, reader.Position() - raw.size() - start);
            out.append(bytes, reader.Position(), std::string::npos);
            // npos marks that the rest has been copied; otherwise the line below the loop copies
            // all file lines for a name that was not yet recorded.
            start = std::string::npos;
            break;
        }
    }
    if (start != std::string::npos) out.append(bytes, start, std::string::npos);
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += line;
    return WriteBytes(out);
}

bool CMOXClientHiddenFile::IsMOXFileUnchanged(const CZQString& file, uint64_t checksum, const CVRDateTime* modified) {
    uint64_t stored = 0;
    CVRDateTime storedTime;
    // A file with no line counts as changed. A null modified leaves the time out of the
    // comparison.
    if (!GetMOXFileInfo(file, stored, &storedTime)) return false;
    if (stored != checksum) return false;
    return !modified || *modified == storedTime;
}

bool CMOXClientHiddenFile::GetMOXFileInfo(const CZQString& file, uint64_t& checksum, CVRDateTime* modified,
                                          CZQString* version, CZQString* localMergeVersion, uint32_t* archiveId,
                                          uint32_t* secondFileId) {
    CZQString name = FileNameOf(file);
    if (!ZQIsSafeRelativeName(name, false)) return false;
    // Asked before the load because it decides how many header lines are skipped below.
    bool oldForm = DoesHiddenFileNeedUpgrade();
    std::string bytes;
    LoadBytes(bytes);
    LineReader reader(bytes);
    std::string raw, wanted = Bytes(name);
    for (int i = oldForm ? 2 : 4; i > 0; --i) reader.Next(raw);
    while (reader.Next(raw)) {
        size_t p0 = 0;
        if (!NameEndByPosition(raw, p0) || p0 != wanted.size() || raw.compare(0, p0, wanted) != 0) continue;
        FileLine f;
        // A line with the right name but a broken layout is passed over, and the search goes on to
        // later lines.
        if (!SplitFileLine(raw, p0, f)) continue;
        // Numbers that the line does not hold leave the caller's variable as it was, so callers
        // should set their defaults beforehand.
        if (f.hasChecksum) checksum = f.checksum;
        if (modified && f.hasTime) modified->SetDateTimeFromSeconds(static_cast<long>(f.seconds));
        if (version) *version = f.version;
        if (localMergeVersion) *localMergeVersion = f.localMergeVersion;
        if (archiveId && f.hasArchiveId) *archiveId = f.archiveId;
        if (secondFileId && f.hasSecondFileId) *secondFileId = f.secondFileId;
        return true;
    }
    return false;
}

bool CMOXClientHiddenFile::GetMOXFileInfoForFileAt(uint32_t index, CZQString& name, uint64_t& checksum,
                                                   CVRDateTime* modified, CZQString* version,
                                                   CZQString* localMergeVersion, uint32_t* archiveId,
                                                   uint32_t* secondFileId) {
    if (index == 0) return false;
    bool oldForm = DoesHiddenFileNeedUpgrade();
    std::string bytes;
    LoadBytes(bytes);
    LineReader reader(bytes);
    std::string raw;
    for (int i = oldForm ? 2 : 4; i > 0; --i) reader.Next(raw);
    // index is 1-based and counts the lines behind the header, also those that cannot be parsed.
    // False can therefore mean such a line as well as the end of the file.
    for (uint32_t i = 0; i < index; ++i) {
        if (!reader.Next(raw)) return false;
    }
    FileLine f;
    // The name's bytes as they stand (as the file was placed).
    if (!ParseFileLine(raw, f)) return false;
    name = f.name;
    if (f.hasChecksum) checksum = f.checksum;
    if (modified && f.hasTime) modified->SetDateTimeFromSeconds(static_cast<long>(f.seconds));
    if (version) *version = f.version;
    if (localMergeVersion) *localMergeVersion = f.localMergeVersion;
    if (archiveId && f.hasArchiveId) *archiveId = f.archiveId;
    if (secondFileId && f.hasSecondFileId) *secondFileId = f.secondFileId;
    return true;
}

bool CMOXClientHiddenFile::RemoveFile(const CZQString& file) {
    CZQString name = FileNameOf(file);
    FolderLock lock(*this);
    if (!lock.Held()) return false;
    DoesHiddenFileNeedUpgrade();
    std::string bytes;
    LoadResult loaded = LoadBytes(bytes);
    // Without a metadata file there is no line to remove, which counts as success.
    if (loaded == kLoadMissing) return true;
    if (loaded != kLoadOK) return false;
    EndLinesEndedByCR(bytes);
    LineReader reader(bytes);
    std::string out, raw, wanted = Bytes(name);
    CopyHeader(reader, bytes, out);
    bool dropped = false;
    while (reader.Next(raw)) {
        size_t p0 = 0;
        // A line without any ";" is taken as a bare name, so it can be removed as well.
        if (!NameEndByPosition(raw, p0)) p0 = raw.size();
        while (p0 == raw.size() && p0 > 0 && (raw[p0 - 1] == '\n' || raw[p0 - 1] == '\r')) --p0;
        // The walk goes on after a match, so every line of this name is dropped, not just the
        // first.
        if (p0 == wanted.size() && raw.compare(0, p0, wanted) == 0) {
            dropped = true;
            continue;
        }
        AppendEndedLine(out, raw.data(), raw.size());
    }
    // When the name was not recorded, the file is not rewritten and keeps its times.
    return dropped ? WriteBytes(out) : true;
}

// ---------------------------------------------------------------- whole file

bool CMOXClientHiddenFile::Remove() {
    FolderLock lock(*this);
    if (::unlink(m_hiddenFilePath.GetSafeStringPtr()) != 0) return false;
    // The cached form described the file just removed; the next question about it has to look
    // again.
    m_upgradeKnown = false;
    m_upgradeNeeded = false;
    return true;
}

bool CMOXClientHiddenFile::SetWorkingDirectory(const CZQString& branch, const CZQString& repository,
                                               const CZQString& mainlineId, uint32_t branchRepoId) {
    // Held from the first look to the creation at the end, so the remove and create steps are one
    // step for other runs that take the folder's lock.
    FolderLock lock(*this);
    bool result = true;
    if (DoesHiddenFileExist()) {
        CZQString b, r, m;
        uint32_t id = kNoId;
        GetMOXBranchAndRepositoryAndIDs(b, r, m, id);
        if (!m.IsEmpty() && id != kNoId) {
            if (m.Compare(mainlineId, true) != 0 || id != branchRepoId) {
                // The metadata file is for another place, so its file lines do not apply here. It
                // goes whole, and a new one with a header alone is made below.
                result = Remove();
            } else if (b == branch && r == repository) {
                result = true;
            } else {
                // Same ids under other names: the place was renamed, so the file lines are kept
                // and only the names change.
                result = UpdateHiddenFilePaths(branch, repository);
            }
        } else if (b != branch || r != repository) {
            result = Remove();
        } else {
            // The names agree but the file has no complete ids yet, so they are added and the file
            // lines stay.
            result = UpdateHiddenFileIDs(mainlineId, branchRepoId);
        }
    }
    // A file still present was matched, updated or could not be removed, and result says how that
    // went. Only a folder without one goes on to get a new header.
    if (DoesHiddenFileExist()) return result;
    bool created = CreateHiddenFile(branch, repository, mainlineId, branchRepoId);
    return result && created;
}

// Points the folder at another place without dropping its file lines, whatever the header said
// before; SetWorkingDirectory removes the file in that case.
bool CMOXClientHiddenFile::SetWorkingDirectorySwitch(const CZQString& branch, const CZQString& repository,
                                                     const CZQString& mainlineId, uint32_t branchRepoId) {
    FolderLock lock(*this);
    if (DoesHiddenFileExist())
        return UpdateHiddenFilePathsAndIDsPrivate(branch, repository, mainlineId, branchRepoId, true, true);
    return CreateHiddenFile(branch, repository, mainlineId, branchRepoId);
}
