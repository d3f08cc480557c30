#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQTempJournal.h"
#include "foundation/files/ZQNativeMacFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQMemFile.h"
#include "foundation/files/ZQCrc32.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQReplacedFiles.h"
#include "foundation/files/ZQUnnamedFiles.h"
#include "foundation/text/CZQStringInternal.h"
#include "platform/LocalFault.h"

const uint32_t crc32_table[256] = {
    0x00000000, 0x77073096, 0xee0e612c, 0x990951ba, 0x076dc419, 0x706af48f, 0xe963a535, 0x9e6495a3, 0x0edb8832,
    0x79dcb8a4, 0xe0d5e91e, 0x97d2d988, 0x09b64c2b, 0x7eb17cbd, 0xe7b82d07, 0x90bf1d91, 0x1db71064, 0x6ab020f2,
    0xf3b97148, 0x84be41de, 0x1adad47d, 0x6ddde4eb, 0xf4d4b551, 0x83d385c7, 0x136c9856, 0x646ba8c0, 0xfd62f97a,
    0x8a65c9ec, 0x14015c4f, 0x63066cd9, 0xfa0f3d63, 0x8d080df5, 0x3b6e20c8, 0x4c69105e, 0xd56041e4, 0xa2677172,
    0x3c03e4d1, 0x4b04d447, 0xd20d85fd, 0xa50ab56b, 0x35b5a8fa, 0x42b2986c, 0xdbbbc9d6, 0xacbcf940, 0x32d86ce3,
    0x45df5c75, 0xdcd60dcf, 0xabd13d59, 0x26d930ac, 0x51de003a, 0xc8d75180, 0xbfd06116, 0x21b4f4b5, 0x56b3c423,
    0xcfba9599, 0xb8bda50f, 0x2802b89e, 0x5f058808, 0xc60cd9b2, 0xb10be924, 0x2f6f7c87, 0x58684c11, 0xc1611dab,
    0xb6662d3d, 0x76dc4190, 0x01db7106, 0x98d220bc, 0xefd5102a, 0x71b18589, 0x06b6b51f, 0x9fbfe4a5, 0xe8b8d433,
    0x7807c9a2, 0x0f00f934, 0x9609a88e, 0xe10e9818, 0x7f6a0dbb, 0x086d3d2d, 0x91646c97, 0xe6635c01, 0x6b6b51f4,
    0x1c6c6162, 0x856530d8, 0xf262004e, 0x6c0695ed, 0x1b01a57b, 0x8208f4c1, 0xf50fc457, 0x65b0d9c6, 0x12b7e950,
    0x8bbeb8ea, 0xfcb9887c, 0x62dd1ddf, 0x15da2d49, 0x8cd37cf3, 0xfbd44c65, 0x4db26158, 0x3ab551ce, 0xa3bc0074,
    0xd4bb30e2, 0x4adfa541, 0x3dd895d7, 0xa4d1c46d, 0xd3d6f4fb, 0x4369e96a, 0x346ed9fc, 0xad678846, 0xda60b8d0,
    0x44042d73, 0x33031de5, 0xaa0a4c5f, 0xdd0d7cc9, 0x5005713c, 0x270241aa, 0xbe0b1010, 0xc90c2086, 0x5768b525,
    0x206f85b3, 0xb966d409, 0xce61e49f, 0x5edef90e, 0x29d9c998, 0xb0d09822, 0xc7d7a8b4, 0x59b33d17, 0x2eb40d81,
    0xb7bd5c3b, 0xc0ba6cad, 0xedb88320, 0x9abfb3b6, 0x03b6e20c, 0x74b1d29a, 0xead54739, 0x9dd277af, 0x04db2615,
    0x73dc1683, 0xe3630b12, 0x94643b84, 0x0d6d6a3e, 0x7a6a5aa8, 0xe40ecf0b, 0x9309ff9d, 0x0a00ae27, 0x7d079eb1,
    0xf00f9344, 0x8708a3d2, 0x1e01f268, 0x6906c2fe, 0xf762575d, 0x806567cb, 0x196c3671, 0x6e6b06e7, 0xfed41b76,
    0x89d32be0, 0x10da7a5a, 0x67dd4acc, 0xf9b9df6f, 0x8ebeeff9, 0x17b7be43, 0x60b08ed5, 0xd6d6a3e8, 0xa1d1937e,
    0x38d8c2c4, 0x4fdff252, 0xd1bb67f1, 0xa6bc5767, 0x3fb506dd, 0x48b2364b, 0xd80d2bda, 0xaf0a1b4c, 0x36034af6,
    0x41047a60, 0xdf60efc3, 0xa867df55, 0x316e8eef, 0x4669be79, 0xcb61b38c, 0xbc66831a, 0x256fd2a0, 0x5268e236,
    0xcc0c7795, 0xbb0b4703, 0x220216b9, 0x5505262f, 0xc5ba3bbe, 0xb2bd0b28, 0x2bb45a92, 0x5cb36a04, 0xc2d7ffa7,
    0xb5d0cf31, 0x2cd99e8b, 0x5bdeae1d, 0x9b64c2b0, 0xec63f226, 0x756aa39c, 0x026d930a, 0x9c0906a9, 0xeb0e363f,
    0x72076785, 0x05005713, 0x95bf4a82, 0xe2b87a14, 0x7bb12bae, 0x0cb61b38, 0x92d28e9b, 0xe5d5be0d, 0x7cdcefb7,
    0x0bdbdf21, 0x86d3d2d4, 0xf1d4e242, 0x68ddb3f8, 0x1fda836e, 0x81be16cd, 0xf6b9265b, 0x6fb077e1, 0x18b74777,
    0x88085ae6, 0xff0f6a70, 0x66063bca, 0x11010b5c, 0x8f659eff, 0xf862ae69, 0x616bffd3, 0x166ccf45, 0xa00ae278,
    0xd70dd2ee, 0x4e048354, 0x3903b3c2, 0xa7672661, 0xd06016f7, 0x4969474d, 0x3e6e77db, 0xaed16a4a, 0xd9d65adc,
    0x40df0b66, 0x37d83bf0, 0xa9bcae53, 0xdebb9ec5, 0x47b2cf7f, 0x30b5ffe9, 0xbdbdf21c, 0xcabac28a, 0x53b39330,
    0x24b4a3a6, 0xbad03605, 0xcdd70693, 0x54de5729, 0x23d967bf, 0xb3667a2e, 0xc4614ab8, 0x5d681b02, 0x2a6f2b94,
    0xb40bbe37, 0xc30c8ea1, 0x5a05df1b, 0x2d02ef8d};

namespace {

const char* P(const CZQString& s) { return s.GetSafeStringPtr(); }

// The path with its folder resolved and its last component kept as it is, so
// that two spellings of one directory entry compare equal.
std::string EntryPath(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    if (folder.empty()) folder = "/";
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real) return path;
    std::string out = real;
    std::free(real);
    if (out.back() != '/') out += '/';
    return out + base;
}

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

inline uint32_t CrcStep(uint32_t c, uint8_t b) { return crc32_table[(c ^ b) & 0xFF] ^ (c >> 8); }

mode_t CurrentUmask() {
    mode_t mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8)) & 0777;
                break;
            }
        }
        std::fclose(f);
    }
    return mask;
}

// The mode a file placed over target gets: that of the regular file there
// (through a link when followLink), else a new file's (0666 less the umask).
// Its owner can always read it, so a copy it could not read (0200, 0000, or
// a umask that takes the owner's read bit) does not come back with no
// permission at all; nobody else gains a permission the old copy did not give.
mode_t ReplacedFileMode(const std::string& target, bool followLink) {
    struct stat st;
    const int found = followLink ? ::stat(target.c_str(), &st) : ::lstat(target.c_str(), &st);
    const mode_t former = found == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    return former | S_IRUSR;
}

}  // namespace

CZQFile::fileBOM CZQFile::DetectFileBOM(const uint8_t* b, size_t n) {
    if (n < 2) return CZQFile::fbNone;
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return CZQFile::fbUTF8;
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) return CZQFile::fbUTF32LE;
    if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) return CZQFile::fbUTF32BE;
    if (b[0] == 0xFF && b[1] == 0xFE) return CZQFile::fbUTF16LE;
    if (b[0] == 0xFE && b[1] == 0xFF) return CZQFile::fbUTF16BE;
    return CZQFile::fbNone;
}

namespace {

void PutUTF8(uint32_t c, std::string& out) {
    uint8_t bytes[4];
    const uint8_t* end = czqstring_detail::PutUTF8(bytes, c);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(end - bytes));
}

// The code point at text[i] (surrogates allowed, as DecodeTextBytes keeps
// them); i moves past it. A byte that begins no such sequence is U+FFFD.
uint32_t TakeUTF8(const std::string& text, size_t& i) {
    const auto byte = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    size_t n = 0;
    uint32_t value = 0, least = 0;
    if (c < 0x80) {
        ++i;
        return c;
    }
    if (c >= 0xC2 && c <= 0xDF) n = 2, value = c & 0x1F, least = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, value = c & 0x0F, least = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, value = c & 0x07, least = 0x10000;
    if (n == 0 || i + n > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    if (value < least || value > 0x10FFFF) {
        ++i;
        return 0xFFFD;
    }
    i += n;
    return value;
}

}  // namespace

bool CZQFile::DecodeTextBytes(const std::string& bytes, fileBOM& kind, std::string& text) {
    kind = DetectFileBOM(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const size_t mark = GetFileBOMLength(kind);
    text.clear();
    const auto byte = [&bytes](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
    switch (kind) {
        case fbUTF16LE:
        case fbUTF16BE: {
            if ((bytes.size() - mark) % 2 != 0) return false;
            const bool big = kind == fbUTF16BE;
            const auto unit = [&](size_t k) { return big ? byte(k) << 8 | byte(k + 1) : byte(k + 1) << 8 | byte(k); };
            text.reserve(bytes.size());
            for (size_t k = mark; k < bytes.size(); k += 2) {
                uint32_t c = unit(k);
                if (c >= 0xD800 && c <= 0xDBFF && k + 3 < bytes.size()) {
                    const uint32_t low = unit(k + 2);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                        k += 2;
                    }
                }
                PutUTF8(c, text);
            }
            return true;
        }
        case fbUTF32LE:
        case fbUTF32BE: {
            if ((bytes.size() - mark) % 4 != 0) return false;
            const bool big = kind == fbUTF32BE;
            for (size_t k = mark; k < bytes.size(); k += 4) {
                const uint32_t c = big ? byte(k) << 24 | byte(k + 1) << 16 | byte(k + 2) << 8 | byte(k + 3)
                                       : byte(k + 3) << 24 | byte(k + 2) << 16 | byte(k + 1) << 8 | byte(k);
                if (c > 0x10FFFF) return false;
                PutUTF8(c, text);
            }
            return true;
        }
        default:
            text.assign(bytes, mark, std::string::npos);
            return true;
    }
}

bool CZQFile::EncodesWhole(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        if (TakeUTF8(text, i) == 0xFFFD && !(i - at == 3 && text.compare(at, 3, "\xEF\xBF\xBD") == 0)) return false;
    }
    return true;
}

std::string CZQFile::EncodeTextBytes(const std::string& text, fileBOM kind) {
    static const char kMarks[6][4] = {
        {0, 0, 0, 0}, {'\xEF', '\xBB', '\xBF', 0}, {'\xFF', '\xFE', 0, 0}, {'\xFE', '\xFF', 0, 0},
        {'\xFF', '\xFE', 0, 0}, {0, 0, '\xFE', '\xFF'}};
    int k = kind >= fbNone && kind <= fbUTF32BE ? kind : fbNone;
    // Text without a mark whose first bytes would read as one (a key that
    // begins FE FF) goes out behind a UTF-8 mark, which the reading takes
    // off again, so that it reads back as it is.
    if (k == fbNone && DetectFileBOM(reinterpret_cast<const uint8_t*>(text.data()), text.size()) != fbNone)
        k = fbUTF8;
    std::string out(kMarks[k], GetFileBOMLength(k));
    if (k == fbNone || k == fbUTF8) return out + text;
    const bool big = k == fbUTF16BE || k == fbUTF32BE;
    const auto put = [&out, big](uint32_t value, int width) {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (big ? width - 1 - i : i);
            out += static_cast<char>((value >> shift) & 0xFF);
        }
    };
    out.reserve(out.size() + text.size() * (k >= fbUTF32LE ? 4 : 2));
    for (size_t i = 0; i < text.size();) {
        const uint32_t c = TakeUTF8(text, i);
        if (k >= fbUTF32LE) {
            put(c, 4);
        } else if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10), 2);
            put(0xDC00 + ((c - 0x10000) & 0x3FF), 2);
        } else {
            put(c, 2);
        }
    }
    return out;
}

namespace {
const char kUnsafeFilenameChars[] = ":;*?+|<>/\\\"";
}  // namespace

// ---------------------------------------------------------------- lifecycle

CZQFile::CZQFile() = default;

CZQFile::CZQFile(const CZQString& name) : m_name(name) {}

CZQFile::CZQFile(const char* name) : m_name(name) {}

CZQFile::~CZQFile() {
    if (m_fd >= 0 && m_fd != m_anchor) ::close(m_fd);
    if (m_anchor >= 0) ::close(m_anchor);
}

void CZQFile::Initialize(const CZQString& name) {
    if (m_fd >= 0 && m_fd != m_anchor) ::close(m_fd);
    m_fd = kNotOpen;
    if (m_anchor >= 0) ::close(m_anchor);
    m_anchor = -1;
    m_name = name;
    m_eof = false;
}

bool CZQFile::Close() {
    bool ok = true;
    // An unnamed file's first descriptor is its anchor, which stays open.
    if (m_fd >= 0 && m_fd != m_anchor && ::close(m_fd) != 0) {
        SetError(feErrno);
        ok = false;
    }
    m_fd = kNotOpen;
    m_eof = false;
    return ok;
}

bool CZQFile::OpenDescriptor(int oflags, mode_t mode) {
    if (IsOpen()) return false;
    m_eof = false;
    if (m_name.IsEmpty()) {
        errno = ENOENT;
        SetError(feErrno);
        return false;
    }
    int fd;
    do fd = ::open(P(m_name), oflags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        SetError(feErrno);
        return false;
    }
    m_fd = fd;
    return true;
}

bool CZQFile::Open(int flags) {
    if (IsOpen()) return false;
    int oflags;
    const bool regularOnly = (flags & kOpenReadOnly) && (flags & kOpenRegularOnly);
    if (flags & kOpenReadOnly) {
        oflags = O_RDONLY;
        // Opened without waiting for a writer, should a FIFO stand there.
        if (regularOnly) oflags |= O_NONBLOCK | O_NOCTTY;
    } else {
        oflags = O_WRONLY | O_CREAT;
        if (!(flags & kOpenNoTruncate)) oflags |= O_TRUNC;
        if (flags & kOpenAppend) oflags |= O_APPEND;
    }
    if (!OpenDescriptor(oflags, 0666)) return false;
    if (!regularOnly) return true;
    struct stat st = {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        Close();
        errno = error;
        SetError(feErrno);
        return false;
    }
    const int now = ::fcntl(m_fd, F_GETFL);
    if (now >= 0) ::fcntl(m_fd, F_SETFL, now & ~O_NONBLOCK);
    return true;
}

bool CZQFile::Open(CZQString& name, int flags) {
    if (IsOpen()) Close();
    m_name = name;
    return Open(flags);
}

bool CZQFile::OpenReadWrite() { return OpenDescriptor(O_RDWR, 0666); }

bool CZQFile::OpenReadWriteWithReadShare() { return OpenReadWrite(); }

bool CZQFile::OpenReadWrite(const CZQString& name) {
    if (IsOpen()) Close();
    m_name = name;
    return OpenReadWrite();
}

bool CZQFile::OpenReadWriteCreate() { return OpenDescriptor(O_RDWR | O_CREAT | O_TRUNC, 0666); }

bool CZQFile::OpenReadOnly() { return Open(kOpenReadOnly); }

bool CZQFile::OpenReadWriteAppend() {
    if (!Exists()) return OpenReadWriteCreate();
    if (!OpenReadWrite()) return false;
    SeekToEnd(0);
    return true;
}

bool CZQFile::Exists() {
    if (IsOpen()) return true;
    if (!OpenReadOnly()) return false;
    Close();
    return true;
}

bool CZQFile::Remove() {
    if (IsOpen()) Close();
    if (m_anchor >= 0) {
        // An unnamed file goes with its last descriptor.
        ::close(m_anchor);
        m_anchor = -1;
        m_name.Empty(0);
        return true;
    }
    if (m_name.IsEmpty()) return true;
    if (zq_remove(m_name)) {
        ZQTempJournal::Forget(Str(m_name));
        return true;
    }
    SetError(feErrno);
    return false;
}

// ---------------------------------------------------------------- positions

bool CZQFile::SeekToBegin() {
    if (!IsOpen()) return false;
    m_eof = false;
    ::lseek(m_fd, 0, SEEK_SET);
    return true;
}

bool CZQFile::SeekTo(unsigned int offset) { return SeekTo64(static_cast<long long>(offset)); }

bool CZQFile::SeekTo64(long long offset) {
    if (!IsOpen()) return false;
    m_eof = false;
    if (offset < 0) return false;
    return ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) != static_cast<off_t>(-1);
}

bool CZQFile::SeekToEnd(int offset) { return SeekToEnd64(offset); }

bool CZQFile::SeekToEnd64(long long offset) {
    if (!IsOpen()) return false;
    m_eof = false;
    ::lseek(m_fd, static_cast<off_t>(offset), SEEK_END);
    return true;
}

unsigned int CZQFile::GetPosition() {
    long long p = GetPosition64();
    return p < 0 ? 0 : (p > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<unsigned int>(p));
}

long long CZQFile::GetPosition64() {
    if (!IsOpen()) return 0;
    off_t p = ::lseek(m_fd, 0, SEEK_CUR);
    return p < 0 ? 0 : static_cast<long long>(p);
}

int64_t CZQFile::GetLength64() {
    struct stat st;
    if (IsOpen()) {
        if (::fstat(m_fd, &st) != 0) {
            SetError(feErrno);
            return 0;
        }
        return static_cast<int64_t>(st.st_size);
    }
    // A closed file is measured by its name: a file this user may not read
    // still has its length, and one that cannot be had sets the error text,
    // so that 0 is never taken for the size of a file that is there.
    if (::stat(P(m_name), &st) != 0) {
        SetError(feErrno);
        return 0;
    }
    return static_cast<int64_t>(st.st_size);
}

uint32_t CZQFile::GetLength() {
    int64_t n = GetLength64();
    return n > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(n);
}

bool CZQFile::IsEmpty() { return GetLength64() == 0; }

// ---------------------------------------------------------------- reading and writing

unsigned int CZQFile::Read(void* buffer, unsigned int n) {
    if (m_fd < 0 || !buffer) return 0;
    unsigned int got = 0;
    char* p = static_cast<char*>(buffer);
    while (got < n) {
        ssize_t r = ::read(m_fd, p + got, n - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            SetError(feErrno);
            return 0;
        }
        if (r == 0) break;
        got += static_cast<unsigned int>(r);
    }
    if (got < n) m_eof = true;
    return got;
}

unsigned int CZQFile::Read(CZQBuffer& buffer, unsigned int n) {
    try {
        buffer.GrowTo(n, false);
    } catch (...) {
        SetError(feMemory);
        return 0;
    }
    if (buffer.GetAllocatedLength() < n) {
        SetError(feMemory);
        return 0;
    }
    return Read(buffer.GetData(), n);
}

unsigned int CZQFile::Write(const void* buffer, unsigned int n) {
    if (m_fd < 0 || !buffer) return 0;
    size_t written = 0;
    if (!zq_writeall(m_fd, buffer, n, &written)) SetError(feErrno);
    return static_cast<unsigned int>(written);
}

unsigned int CZQFile::Write(const CZQBuffer& buffer, unsigned int n) {
    if (n > buffer.GetAllocatedLength()) n = buffer.GetAllocatedLength();
    return Write(buffer.GetData(), n);
}

unsigned int CZQFile::WriteString(const char* text, unsigned int width) {
    unsigned int written = 0;
    if (text) {
        unsigned int len = static_cast<unsigned int>(std::strlen(text));
        written = Write(text, len);
        if (written != len) return written;
    }
    if (written < width) {
        std::string blanks(width - written, ' ');
        written += Write(blanks.data(), static_cast<unsigned int>(blanks.size()));
    }
    return written;
}

unsigned int CZQFile::WriteString(const CZQString& text, unsigned int width) {
    unsigned int len = text.GetLength();
    unsigned int written = len ? Write(text.GetSafeStringPtr(), len) : 0;
    if (written != len) return written;
    if (written < width) {
        std::string blanks(width - written, ' ');
        written += Write(blanks.data(), static_cast<unsigned int>(blanks.size()));
    }
    return written;
}

unsigned int CZQFile::ReadString(CZQString& line) {
    line = "";
    if (!IsOpen()) return 0;
    long long start = GetPosition64();
    std::string acc;
    char chunk[255];
    bool atEnd = false;
    for (;;) {
        unsigned int n = Read(chunk, sizeof chunk);
        if (n == 0) {
            atEnd = m_eof;  // otherwise a read error, with its text set
            break;
        }
        const char* lf = static_cast<const char*>(std::memchr(chunk, '\n', n));
        const char* end = lf ? lf : static_cast<const char*>(std::memchr(chunk, '\r', n));
        if (end) {
            acc.append(chunk, static_cast<size_t>(end - chunk) + 1);
            // A CR that ends the chunk may be the first half of a CR LF.
            char next = 0;
            if (!lf && end == chunk + n - 1 && Read(&next, 1) == 1 && next == '\n') acc.push_back(next);
            break;
        }
        acc.append(chunk, n);
        if (n < sizeof chunk) {
            atEnd = true;
            break;
        }
    }
    SeekTo64(start + static_cast<long long>(acc.size()));
    m_eof = atEnd;
    // The line keeps every byte taken, NUL bytes too, so that a caller that
    // writes the lines back loses nothing and a line is never empty.
    if (!acc.empty()) ZQSetLineBytes(line, acc.data(), acc.size());
    return line.GetLength();
}

int CZQFile::LockRange(int offset, int length) {
    if (m_fd < 0) return -1;
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = length;
    return ::fcntl(m_fd, F_SETLK, &fl) == 0 ? 0 : -1;
}

int CZQFile::UnlockRange(int offset, int length) {
    if (m_fd < 0) return -1;
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = length;
    return ::fcntl(m_fd, F_SETLK, &fl) == 0 ? 0 : -1;
}

int CZQFile::Flush() {
    if (m_fd < 0) return -1;
    return ::fsync(m_fd) == 0 ? 0 : -1;
}

// ---------------------------------------------------------------- errors and names

void CZQFile::SetError(int kind) {
    switch (kind) {
        case feClearError: m_error = ""; break;
        case feErrno: m_error = std::strerror(errno); break;
        case feAlreadyOpen: m_error = "File already open."; break;
        case feMemory: m_error = "Memory allocation error."; break;
        default: break;
    }
}

void CZQFile::GetNameWithoutPath(CZQString& name) const {
    name = m_name;
    RemovePathFromName(name);
}

bool CZQFile::SetHiddenAttribute(bool) { return true; }
bool CZQFile::CheckForWindowsReservedName() { return true; }
bool CZQFile::CheckForWindowsReservedName(const CZQString&) { return true; }
bool CZQFile::IsMemFile() { return false; }
bool CZQFile::IsSubFile() { return false; }

// ---------------------------------------------------------------- read-only handling

bool CZQFile::DoesFileExist(const CZQString& path, bool noLinkCheck) {
    if (zq_access(path, 'f')) return true;
    return !noLinkCheck && zq_issymlink(path);
}

bool CZQFile::IsFileReadOnly(const CZQString& path) { return !(zq_access(path, 'w') && zq_access(path, 'r')); }

bool CZQFile::IsFileReadOnlyStat(const CZQString& path) {
    struct stat st;
    return zq_stat(path, &st) == 0 && (st.st_mode & 0400) && !(st.st_mode & 0200);
}

bool CZQFile::SetFileReadOnly(const CZQString& path) { return zq_chmod_readonly(path) == 0; }
bool CZQFile::SetFileReadWrite(const CZQString& path) { return zq_chmod_readwrite(path) == 0; }
bool CZQFile::IsReadOnly() { return IsFileReadOnly(m_name); }
bool CZQFile::SetReadOnly() { return SetFileReadOnly(m_name); }
bool CZQFile::SetReadWrite() { return SetFileReadWrite(m_name); }

bool CZQFile::SetGMTDateTime(const CVRDateTime& when) { return zq_stat_setmodifiedtime(m_name, when); }

// ---------------------------------------------------------------- byte-order marks

uint32_t CZQFile::GetFileBOMLength(int kind) {
    switch (kind) {
        case fbUTF8: return 3;
        case fbUTF16LE: case fbUTF16BE: return 2;
        case fbUTF32LE: case fbUTF32BE: return 4;
        default: return 0;
    }
}

CZQFile::fileBOM CZQFile::GetFileBOM() {
    bool opened = false;
    long long pos = 0;
    if (!IsOpen()) {
        if (!OpenReadOnly()) return fbNone;
        opened = true;
    } else if (!m_eof) {
        // The position of a file at its end is not taken: it goes back to 0.
        pos = GetPosition64();
    }
    uint8_t head[4] = {0, 0, 0, 0};
    unsigned int n = 0;
    if (SeekToBegin()) n = Read(head, 4);
    if (opened) {
        Close();
    } else {
        SeekTo64(pos);
        m_eof = false;
    }
    return DetectFileBOM(head, n);
}

CZQFile::fileBOM CZQFile::GetFileBOM(const CZQString& path) {
    CZQFile f(path);
    return f.GetFileBOM();
}

bool CZQFile::WriteFileBOM(fileBOM kind) {
    static const uint8_t marks[6][4] = {
        {0, 0, 0, 0}, {0xEF, 0xBB, 0xBF, 0}, {0xFF, 0xFE, 0, 0}, {0xFE, 0xFF, 0, 0}, {0xFF, 0xFE, 0, 0}, {0, 0, 0xFE, 0xFF}};
    uint32_t len = GetFileBOMLength(kind);
    if (len == 0) return true;
    return Write(marks[kind], len) == len;
}

// ---------------------------------------------------------------- checksums

// The plain CRC goes through ZQCrc32Update (zlib's polynomial and pre- and
// post-inversion, folded with the carry-less multiply on long runs);
// byte-at-a-time steps are left only for single bytes.
unsigned int CZQFile::baseCRC32(const char* bytes, int n, unsigned int& crc) {
    if (n > 0) crc = ZQCrc32Update(crc, bytes, static_cast<size_t>(n));
    return crc;
}

void CZQFile::baseCRC32(char byte, unsigned int& crc) { crc = ~CrcStep(~crc, static_cast<uint8_t>(byte)); }

namespace {

// The text CRC over bytes: the runs between line feeds go to the CRC whole, each
// LF counts as one CR unless it ends a CR LF. With nulIsBinary a NUL byte
// makes the text binary (false returned, crc left as it was); otherwise it is
// an ordinary byte.
bool TextCRCSpans(const char* bytes, size_t n, CZQFile::textcrcContext& ctx, uLong& crc, bool nulIsBinary) {
    const char* p = bytes;
    const char* const end = bytes + n;
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* stop = lf ? lf : end;
        if (stop > p) {
            if (nulIsBinary && std::memchr(p, '\0', static_cast<size_t>(stop - p))) {
                ctx = CZQFile::tcBinary;
                return false;
            }
            crc = ZQCrc32Update(static_cast<uint32_t>(crc), p, static_cast<size_t>(stop - p));
            ctx = stop[-1] == '\r' ? CZQFile::tcAfterCR : CZQFile::tcNormal;
        }
        if (!lf) break;
        if (ctx == CZQFile::tcNormal) crc = ZQCrc32Update(static_cast<uint32_t>(crc), "\r", 1);
        ctx = CZQFile::tcNormal;
        p = lf + 1;
    }
    return true;
}

}  // namespace

unsigned int CZQFile::baseTextCRC32(const char* bytes, int n, textcrcContext& ctx, unsigned int& crc) {
    uLong c = crc;
    if (ctx == tcBinary || (n > 0 && !TextCRCSpans(bytes, static_cast<size_t>(n), ctx, c, true))) {
        crc = 0;
        return 0;
    }
    crc = static_cast<unsigned int>(c);
    return crc;
}

void CZQFile::baseTextCRC32(char byte, textcrcContext& ctx, unsigned int& crc) { baseTextCRC32(&byte, 1, ctx, crc); }

unsigned int CZQFile::baseCRC32andTextCRC32(const char* bytes, int n, unsigned int& crc, textcrcContext& ctx,
                                            unsigned int& textCrc) {
    if (n <= 0) return crc;
    baseCRC32(bytes, n, crc);
    // This form feeds NUL bytes into the text CRC as well.
    if (ctx != tcBinary) {
        uLong t = textCrc;
        TextCRCSpans(bytes, static_cast<size_t>(n), ctx, t, false);
        textCrc = static_cast<unsigned int>(t);
    }
    return crc;
}

unsigned int CZQFile::ComputeCRCs(uint32_t chunk, CZQBuffer* work, bool wantCrc, unsigned int* textCrcOut,
                                  bool stopAtNul) {
    bool opened = false;
    long long pos = 0;
    if (!IsOpen()) {
        if (!OpenReadOnly()) return 0xFFFFFFFFu;
        opened = true;
    } else if (!m_eof) {
        // The position of a file at its end is not taken: it goes back to 0.
        pos = GetPosition64();
    }
    auto finish = [&]() {
        if (opened) {
            Close();
        } else {
            SeekTo64(pos);
            m_eof = false;
        }
    };
    if (!SeekToBegin()) {
        if (textCrcOut) *textCrcOut = 0;
        finish();
        return 0;
    }
    CZQBuffer local;
    CZQBuffer& buf = work ? *work : local;
    try {
        buf.GrowTo(chunk, false);
    } catch (...) {
        SetError(feMemory);
        finish();
        return 0xFFFFFFFFu;
    }
    unsigned int crc = 0, textCrc = 0;
    textcrcContext ctx = tcNormal;
    bool failed = false;
    for (;;) {
        unsigned int n = Read(buf.GetData(), chunk);
        if (n > 0) {
            const char* p = reinterpret_cast<const char*>(buf.GetData());
            if (wantCrc) baseCRC32(p, static_cast<int>(n), crc);
            if (textCrcOut || stopAtNul) baseTextCRC32(p, static_cast<int>(n), ctx, textCrc);
            if (stopAtNul && ctx == tcBinary) break;
        }
        if (m_eof) break;
        if (n == 0) {
            failed = true;  // a read error, with its text set
            break;
        }
    }
    finish();
    if (failed) return 0xFFFFFFFFu;
    if (textCrcOut) *textCrcOut = textCrc;
    return wantCrc ? crc : textCrc;
}

unsigned int CZQFile::GetCRC32(bool useMacForm, CZQBuffer* work, unsigned int* textCrcOut) {
    if (useMacForm && !IsMemFile() && !IsSubFile() && IsFileNativeMac(m_name)) {
        // A file with a resource fork is checksummed in its packed form;
        // one that cannot be packed, by its plain contents.
        CZQMemFile* packed = nullptr;
        if (ConvertNativeMacToBuffer(m_name, packed) && packed) {
            unsigned int crc = packed->GetCRC32(false, work, nullptr);
            delete packed;
            if (textCrcOut) *textCrcOut = 0;
            return crc;
        }
        delete packed;
    }
    return ComputeCRCs(kChunkSize, work, true, textCrcOut, false);
}

unsigned int CZQFile::GetCRC32Using8kBuffer() { return ComputeCRCs(8192, nullptr, true, nullptr, false); }

unsigned int CZQFile::GetTextCRC32(CZQBuffer* work) { return ComputeCRCs(kChunkSize, work, false, nullptr, true); }

unsigned int buildCRC32(const char* path) {
    CZQFile f{CZQString(path)};
    return f.GetCRC32(false, nullptr, nullptr);
}

// ---------------------------------------------------------------- whole-file replacement

int CZQFile::OpenReplacement(const CZQString& target, CZQString& tempPath, CZQString& finalPath, int mode,
                             bool followLink, bool journal) {
    std::string final = Str(target);
    struct stat lst;
    if (followLink && ::lstat(final.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        // The user's own link: replace the file it points to, not the link.
        if (char* real = ::realpath(final.c_str(), nullptr)) {
            final = real;
            std::free(real);
        } else if (errno == ENOENT) {
            // A link to a file not made yet: that file is made, as a write
            // through the link makes it, in a folder that must be there.
            // Followed one link at a time (a chain of them, up to the
            // system's limit), each text from the folder of its link.
            std::string at = final;
            bool found = false;
            for (int hops = 0; hops < 40 && !found; ++hops) {
                char text[PATH_MAX + 1];
                const ssize_t n = ::readlink(at.c_str(), text, sizeof text);
                if (n < 0) {
                    found = errno == EINVAL || errno == ENOENT;  // no link: the name to make
                    break;
                }
                if (static_cast<size_t>(n) >= sizeof text || n == 0) break;
                const std::string next(text, static_cast<size_t>(n));
                const size_t cut = at.rfind('/');
                at = next[0] == '/' || cut == std::string::npos ? next : at.substr(0, cut + 1) + next;
            }
            if (!found) {
                errno = ELOOP;
                return -1;
            }
            final = at;
        }
    }
    size_t slash = final.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : final.substr(0, slash);
    std::string base = slash == std::string::npos ? final : final.substr(slash + 1);
    if (folder.empty()) folder = "/";
    std::string tmpl;
    int fd;
    // Known before the temporary is made, for a caller that writes the file
    // in place where the folder refuses one.
    ZQSetBytes(finalPath, final.data(), final.size());
    if (journal) {
        // A long name would not fit with the suffix; the journal knows it anyway.
        fd = ZQTempJournal::CreateNamed(folder, ZQTempJournal::StagingPrefix(final, "ZQt"), O_RDWR, 0600, tmpl);
    } else {
        // The temporary is named after its target while that fits the folder's
        // name limit, else it takes a short name of its own. A target name past
        // the limit could never be placed: refused before anything is written.
        long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
        if (limit <= 0) limit = NAME_MAX;
        const std::string suffix = ".ZQtXXXXXX";
        if (base.size() > static_cast<size_t>(limit)) {
            errno = ENAMETOOLONG;
            return -1;
        }
        const bool fits = 1 + base.size() + suffix.size() <= static_cast<size_t>(limit);
        tmpl = folder + (folder.back() == '/' ? "" : "/") + (fits ? "." + base : std::string()) + suffix;
        const int injected = tmoxfault::Injected(tmoxfault::kCreate, folder.c_str());
        fd = injected ? -1 : ::mkostemp(&tmpl[0], O_CLOEXEC);
        if (injected) errno = injected;
    }
    if (fd < 0) return -1;
    // The file replaced keeps its owner and group where the process may
    // give them, whatever mode the caller asks for.
    struct stat st;
    const bool replaces = ::stat(final.c_str(), &st) == 0;
    if (replaces && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not ours to give away: the temporary stays ours, and a
            // whole-file rewrite writes such a file in place instead.
        }
    }
    mode_t m;
    if (mode >= 0) {
        m = static_cast<mode_t>(mode);
    } else if (replaces) {
        m = st.st_mode & 07777;
    } else {
        m = 0666 & ~CurrentUmask();
    }
    ::fchmod(fd, m);
    ZQSetBytes(tempPath, tmpl.data(), tmpl.size());
    ZQSetBytes(finalPath, final.data(), final.size());
    return fd;
}

int CZQFile::NewFileMode() { return static_cast<int>(0666 & ~CurrentUmask()); }

int CZQFile::PlacedFileMode(const CZQString& target) {
    // The write bits are the caller's to set.
    return static_cast<int>(ReplacedFileMode(Str(target), false) & ~static_cast<mode_t>(0222));
}

bool CZQFile::SetPlacedFileMode(const CZQString& path, const CZQString& target) {
    return ::chmod(P(path), static_cast<mode_t>(PlacedFileMode(target))) == 0;
}

bool CZQFile::TakeReplacedOwner(const CZQString& path, const CZQString& target, bool followLink) {
    // An unnamed file's path is a link to it, followed; a named one is not.
    const std::string p = Str(path);
    const bool unnamed = IsUnnamedPath(path);
    struct stat st, own;
    if ((followLink ? ::stat(P(target), &st) : ::lstat(P(target), &st)) != 0 || !S_ISREG(st.st_mode)) return false;
    if ((unnamed ? ::stat(p.c_str(), &own) : ::lstat(p.c_str(), &own)) != 0 || !S_ISREG(own.st_mode)) return false;
    if (own.st_uid == st.st_uid && own.st_gid == st.st_gid) return false;
    const auto give = unnamed ? ::chown : ::lchown;
    // Not ours to give away (EPERM): the owner at least keeps the group.
    if (give(p.c_str(), st.st_uid, st.st_gid) == 0) return true;
    return own.st_gid != st.st_gid && give(p.c_str(), static_cast<uid_t>(-1), st.st_gid) == 0;
}

bool CZQFile::CommitReplacement(int fd, const CZQString& tempPath, const CZQString& finalPath, bool sync) {
    bool ok = !sync || ::fsync(fd) == 0;
    int e = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok) e = tmoxfault::Injected(tmoxfault::kPlace, P(finalPath));
    // The file replaced is freed off this thread.
    const int replaced = ok && !e ? ZQReplacedFiles::Hold(AT_FDCWD, P(finalPath)) : -1;
    if (ok && (e || ::rename(P(tempPath), P(finalPath)) != 0)) {
        ok = false;
        if (!e) e = errno;
    }
    ZQReplacedFiles::LetGo(replaced);
    if (!ok) ::unlink(P(tempPath));
    ZQTempJournal::Forget(P(tempPath));
    if (!ok) errno = e;
    return ok;
}

void CZQFile::AbandonReplacement(int fd, const CZQString& tempPath) {
    int e = errno;
    ::close(fd);
    ::unlink(P(tempPath));
    ZQTempJournal::Forget(P(tempPath));
    errno = e;
}

namespace {

// A whole-file rewrite: a temporary beside the file, renamed into place, so a
// write failing half-way leaves the file as it was. Where the folder refuses
// the temporary (a folder the user may not write, while the file itself may
// be written), the file is written in place instead: formerSize then holds
// its length before, and its mode, owner and links stay as they are.
struct Rewrite {
    int fd = -1;
    CZQString temp, final;
    off_t formerSize = -1;
    // Written in place, the file's bytes before: held here for a small
    // file, else in an unnamed copy in the temporary folder (keptFd).
    std::string kept;
    int keptFd = -1;
    // False for a file this user may write but not read: nothing of it
    // was kept, so nothing can be put back.
    bool keptWhole = false;
    // The mode it had when it was given another, to be given back with its
    // bytes.
    mode_t formerMode = 0;
    bool modeGiven = false;
};

bool FolderRefused(int e) { return e == EACCES || e == EPERM || e == EROFS; }

int ReserveRoom(int fd, off_t length) { return ::fallocate(fd, 0, 0, length) == 0 ? 0 : errno; }

CZQFile::RoomReserver gReserve = ReserveRoom;

int SyncFile(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

CZQFile::Syncer gSync = SyncFile;

// Up to this many bytes of a file written in place are held in memory; a
// larger file's are copied to the temporary folder, on another file system
// as a rule, so that a full disk under the file does not stop the copy.
constexpr off_t kKeptInMemory = 8 << 20;

bool CopyBytes(int from, int to, off_t length) {
    const off_t chunk = CZQFile::kChunkSize;
    CZQBuffer buf;
    buf.GrowTo(chunk, false);
    for (off_t at = 0; at < length;) {
        const size_t want = static_cast<size_t>(std::min<off_t>(chunk, length - at));
        const ssize_t got = ::pread(from, buf.GetData(), want, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;
            return false;
        }
        if (!zq_writeall(to, buf.GetData(), static_cast<size_t>(got))) return false;
        at += got;
    }
    return true;
}

// An unnamed file in the user's temporary folder: nothing is left there
// when the program ends, however it ends.
int UnnamedTemporary() {
    CZQString path;
    CZQFile::GetTempDirectoryPath(path);
    std::string folder = Str(path);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    int fd = ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    std::string name = folder + "/.ZQkXXXXXX";
    fd = ::mkostemp(&name[0], O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

// Keeps the length bytes of the file at fd before they are written over.
bool KeepFormer(Rewrite& w, int fd, off_t length) {
    try {
        if (length <= kKeptInMemory) {
            w.kept.resize(static_cast<size_t>(length));
            for (off_t at = 0; at < length;) {
                const size_t want = static_cast<size_t>(length - at);
                const ssize_t got = ::pread(fd, &w.kept[static_cast<size_t>(at)], want, at);
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) {
                    if (got == 0) errno = EIO;
                    return false;
                }
                at += got;
            }
            return true;
        }
        w.keptFd = UnnamedTemporary();
        if (w.keptFd >= 0 && CopyBytes(fd, w.keptFd, length)) return true;
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
    const int e = errno;
    if (w.keptFd >= 0) ::close(w.keptFd);
    w.keptFd = -1;
    errno = e;
    return false;
}

// Opens the existing file for writing in place; room for length bytes is
// taken first where the file system can, so that a full disk refuses the
// rewrite before a byte of the file is changed. Not every file system can
// (and one that copies on write needs new room even for shorter contents),
// so the file's bytes are kept too, to be put back should a write fail; a
// rewrite whose old bytes cannot be kept (no memory, no temporary room) is
// refused. A file this user may write but not read has no bytes to keep: a
// failed write only cuts it back to its length. mode >= 0 is given to it.
bool OpenInPlace(Rewrite& w, uint64_t length, int mode) {
    const int refused = errno;
    int fd = ::open(P(w.final), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A file the user may write but not read: its bytes cannot be kept.
    const bool readable = fd >= 0 || errno != EACCES;
    if (!readable) fd = ::open(P(w.final), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        const int e = fd < 0 && errno != ENOENT ? errno : refused;
        if (fd >= 0) ::close(fd);
        errno = e;
        return false;
    }
    const bool longer = length > static_cast<uint64_t>(st.st_size);
    const int reserved = longer ? gReserve(fd, static_cast<off_t>(length)) : 0;
    const bool noRoom = reserved == ENOSPC || reserved == EDQUOT || reserved == EFBIG;
    if (noRoom || (readable && !KeepFormer(w, fd, st.st_size))) {
        // The reservation's error only where it is what refused; else the
        // keeping of the old bytes failed and its own error says why.
        const int e = noRoom ? reserved : errno;
        if (::ftruncate(fd, st.st_size) != 0) {
            // Nothing of the file's own bytes was changed.
        }
        ::close(fd);
        errno = e;
        return false;
    }
    // Given before a byte is written, so the new contents are never seen
    // under the old mode; another's file keeps its own.
    w.formerMode = st.st_mode & 07777;
    w.modeGiven = mode >= 0 && static_cast<mode_t>(mode) != w.formerMode && ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    w.fd = fd;
    w.formerSize = st.st_size;
    w.keptWhole = readable;
    return true;
}

// mode < 0 keeps an existing file's mode (a new file's: 0666 less the umask).
bool OpenRewrite(const CZQString& name, Rewrite& w, uint64_t length, int mode) {
    w.fd = CZQFile::OpenReplacement(name, w.temp, w.final, mode, true);
    if (w.fd < 0) return FolderRefused(errno) && !w.final.IsEmpty() && OpenInPlace(w, length, mode);
    struct stat st;
    if (::stat(P(w.final), &st) != 0) return true;  // a new file
    // The rename needs only the folder's permission: a file this user may
    // not write (read-only, say) is refused as opening it for writing would
    // be, and keeps its contents.
    if (::faccessat(AT_FDCWD, P(w.final), W_OK, AT_EACCESS) != 0) {
        const int e = errno;
        CZQFile::AbandonReplacement(w.fd, w.temp);
        w.fd = -1;
        errno = e;
        return false;
    }
    // The temporary could not be given the file's owner and group (only root
    // may give a file away): placed, it would become this user's file, and
    // its owner could lose access to it. Such a file is written in place and
    // keeps them; so is a file with other names, which the rename would
    // leave on the old contents.
    // A file with extended attributes (its access list among them) is
    // written in place too: the temporary carries only the mode, so the
    // rename would drop them and the list's grants with them.
    struct stat made;
    const bool sameOwner = ::fstat(w.fd, &made) == 0 && made.st_uid == st.st_uid && made.st_gid == st.st_gid;
    const bool attributes = ::listxattr(P(w.final), nullptr, 0) > 0;
    if (!S_ISREG(st.st_mode) || (st.st_nlink < 2 && sameOwner && !attributes)) return true;
    CZQFile::AbandonReplacement(w.fd, w.temp);
    w.fd = -1;
    w.temp = "";
    return OpenInPlace(w, length, mode);
}

void ForgetFormer(Rewrite& w) {
    if (w.keptFd >= 0) ::close(w.keptFd);
    w.keptFd = -1;
    std::string().swap(w.kept);
}

// In place, the bytes written so far (up to where the write reached) are
// written back as they were, and the file is cut back to its length. A file
// already cut shorter (a commit whose sync failed) gets all its old bytes
// back, and its mode with them. A file whose bytes were not kept is only cut
// back and keeps the mode it was given, as some of its bytes are new.
void PutBackFormer(Rewrite& w) {
    struct stat st;
    bool ok = ::fstat(w.fd, &st) == 0;
    if (ok && w.keptWhole) {
        off_t reached = st.st_size < w.formerSize ? w.formerSize : ::lseek(w.fd, 0, SEEK_CUR);
        if (reached < 0 || reached > w.formerSize) reached = w.formerSize;
        ok = ::lseek(w.fd, 0, SEEK_SET) == 0;
        if (ok && w.keptFd >= 0) ok = CopyBytes(w.keptFd, w.fd, reached);
        else if (ok && reached > 0) ok = zq_writeall(w.fd, w.kept.data(), static_cast<size_t>(reached));
        ok = ok && ::fstat(w.fd, &st) == 0;
    }
    if (ok && st.st_size > w.formerSize && ::ftruncate(w.fd, w.formerSize) != 0) {
        // The old bytes are back; a longer tail stays.
    }
    // Only the old bytes, with no new tail, go back under the old mode.
    if (ok && w.keptWhole && w.modeGiven && ::fstat(w.fd, &st) == 0 && st.st_size <= w.formerSize &&
        ::fchmod(w.fd, w.formerMode) != 0) {
        // They stay under the mode given.
    }
    if (ok) ::fsync(w.fd);
}

// Abandoned in place, the file gets back its bytes and its length.
void AbandonRewrite(Rewrite& w) {
    if (w.formerSize < 0) {
        CZQFile::AbandonReplacement(w.fd, w.temp);
        return;
    }
    const int e = errno;
    PutBackFormer(w);
    ForgetFormer(w);
    ::close(w.fd);
    errno = e;
}

// In place: cut to what was written, fsync and close.
bool CommitRewrite(Rewrite& w) {
    if (w.formerSize < 0) return CZQFile::CommitReplacement(w.fd, w.temp, w.final);
    const off_t end = ::lseek(w.fd, 0, SEEK_CUR);
    int synced = 0;
    bool ok = end >= 0 && ::ftruncate(w.fd, end) == 0 && (synced = gSync(w.fd)) == 0;
    if (!ok) {
        if (synced) errno = synced;
        AbandonRewrite(w);
        return false;
    }
    ForgetFormer(w);
    int e = errno;
    if (::close(w.fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) errno = e;
    return ok;
}

}  // namespace

CZQFile::RoomReserver CZQFile::SetRoomReserver(RoomReserver reserve) {
    return std::exchange(gReserve, reserve ? reserve : ReserveRoom);
}

CZQFile::Syncer CZQFile::SetSyncer(Syncer sync) { return std::exchange(gSync, sync ? sync : SyncFile); }

bool CZQFile::RewriteWhole(const CZQString& path, const void* data, size_t n, int mode, bool* openFailed) {
    if (openFailed) *openFailed = true;
    Rewrite w;
    if (path.IsEmpty()) {
        errno = ENOENT;
        return false;
    }
    if (!OpenRewrite(path, w, n, mode)) return false;
    if (openFailed) *openFailed = false;
    if (n > 0 && !zq_writeall(w.fd, data, n)) {
        AbandonRewrite(w);
        return false;
    }
    return CommitRewrite(w);
}

bool CZQFile::CreateFromMemFile(CZQMemFile& source, unsigned int* crcOut) {
    // A file already open is refused, as Open refuses it, and left as it is.
    if (IsOpen()) return false;
    uint32_t n = source.GetLength();
    if (!RewriteWhole(m_name, source.GetContents(), n)) {
        SetError(feErrno);
        return false;
    }
    if (n > 0 && crcOut) *crcOut = source.GetCRC32(false, nullptr, nullptr);
    return true;
}

bool CZQFile::CreateFromFile(CZQFile& source, unsigned int* crcOut) {
    if (&source == this || IsOpen()) return false;
    if (source.IsOpen()) source.Close();
    if (!source.OpenReadOnly()) return false;
    Rewrite w;
    const int64_t length = source.GetLength64();
    if (m_name.IsEmpty() || !OpenRewrite(m_name, w, length > 0 ? static_cast<uint64_t>(length) : 0, -1)) {
        if (m_name.IsEmpty()) errno = ENOENT;
        SetError(feErrno);
        source.Close();
        return false;
    }
    unsigned int crc = 0;
    CZQBuffer buf;
    bool ok = true;
    try {
        buf.GrowTo(kChunkSize, false);
    } catch (...) {
        SetError(feMemory);
        ok = false;
    }
    while (ok) {
        unsigned int n = source.Read(buf.GetData(), kChunkSize);
        if (n > 0) {
            if (!zq_writeall(w.fd, buf.GetData(), n, nullptr)) {
                SetError(feErrno);
                ok = false;
                break;
            }
            baseCRC32(reinterpret_cast<const char*>(buf.GetData()), static_cast<int>(n), crc);
        }
        if (source.IsEOF()) break;
        if (n == 0) {
            m_error = source.GetErrorText();
            ok = false;
        }
    }
    source.Close();
    if (!ok) {
        AbandonRewrite(w);
        return false;
    }
    if (!CommitRewrite(w)) {
        SetError(feErrno);
        return false;
    }
    if (crcOut) *crcOut = crc;
    return true;
}

bool CZQFile::ReplaceCharSequence(const char* find, const char* replacement) {
    if (!find || !*find) return false;
    if (IsOpen()) Close();
    if (!Open(kOpenReadOnly | 0x800)) return false;
    CZQMemFile mem;
    mem.OpenReadWriteCreate();
    bool changed = false;
    CZQString line;
    m_error = "";
    for (;;) {
        unsigned int n = ReadString(line);
        if (!m_error.IsEmpty() || n == 0) break;
        std::string s = Str(line);
        std::string f(find), r(replacement ? replacement : "");
        size_t pos = 0;
        while ((pos = s.find(f, pos)) != std::string::npos) {
            s.replace(pos, f.size(), r);
            pos += r.size();
            changed = true;
        }
        mem.Write(s.data(), static_cast<unsigned int>(s.size()));
        if (m_eof) break;
    }
    bool readFailed = !m_error.IsEmpty();
    Close();
    if (!changed || readFailed) return false;
    return CreateFromMemFile(mem, nullptr);
}

// ---------------------------------------------------------------- renaming

bool CZQFile::Rename(const CZQString& newPath, bool overwrite) {
    m_error = "";
    if (m_name.IsEmpty()) {
        m_error = "Unable to rename file with no name.";
        return false;
    }
    if (IsOpen()) Close();
    if (EntryPath(Str(m_name)) == EntryPath(Str(newPath))) {
        // Copying a file onto itself and deleting the source would lose it.
        m_name = newPath;
        return zq_access(m_name, 'f');
    }
    // Another name of the same file: rename() leaves both names as they
    // are, so the old one is removed after it.
    struct stat from, to;
    const bool sameFile = ::lstat(P(m_name), &from) == 0 && !S_ISDIR(from.st_mode) && from.st_nlink > 1 &&
                          ::lstat(P(newPath), &to) == 0 && from.st_dev == to.st_dev && from.st_ino == to.st_ino;
    // rename() first, then a copy written beside the target and renamed over
    // it, so a failure leaves the target as it was; forks travel with the data.
    if (!MacSafeFileRename(m_name, newPath, overwrite)) {
        m_error = "Error copying Mac files.";
        return false;
    }
    if (sameFile && ::lstat(P(m_name), &from) == 0 && from.st_dev == to.st_dev && from.st_ino == to.st_ino &&
        ::unlink(P(m_name)) != 0) {
        m_error = "Error copying Mac files.";
        return false;
    }
    m_name = newPath;
    return true;
}

bool CZQFile::MoveMOXTempFileToLocalFile(const CZQString& localPath, bool isSymLink, const CZQString* workFolder) {
    if (!isSymLink) {
        // The file placed gets the replaced file's mode (else a new file's),
        // readable by its owner, also when rename() moves the temporary file
        // with its own mode or a copy to another volume takes the old one's.
        // Its owner and group too, where the process may give them, taken
        // like the mode through a link at the path (the link itself is
        // replaced, its file left as it was); the mode is set after, as a
        // change of owner clears the set-id bits.
        const mode_t mode = ReplacedFileMode(Str(localPath), true);
        TakeReplacedOwner(m_name, localPath, true);
        ::chmod(P(m_name), mode);
        if (!Rename(localPath, true)) return false;
        struct stat st;
        if (::lstat(P(localPath), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != mode)
            ::chmod(P(localPath), mode);
        return true;
    }
    if (IsOpen()) Close();
    // The link target is checked to stay inside the working folder (else the
    // link's own folder) and replaces what is at the path in one step.
    CZQString error;
    if (!MakeSymbolicLinkFromFile(m_name, localPath, workFolder, error)) {
        m_error = error;
        return false;
    }
    // The file holding the target stays; it is the caller's to remove.
    return true;
}

// ---------------------------------------------------------------- temporary files

bool CZQFile::GetTempFilename(CZQString& name, const CZQString& folder) {
    const int fd = OpenTempFilename(name, folder);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

int CZQFile::OpenTempFilename(CZQString& name, const CZQString& folder) {
    std::string f = Str(folder);
    while (!f.empty() && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    std::string tmpl = (folder.IsEmpty() ? std::string("/tmp") : f) + "/ZQfXXXXXX";
    const int injected = tmoxfault::Injected(tmoxfault::kCreate, folder.IsEmpty() ? "/tmp" : f.c_str());
    int fd = injected ? -1 : ::mkostemp(&tmpl[0], O_CLOEXEC);
    if (injected) errno = injected;
    if (fd < 0) {
        // The folder refused: fall back to an unpredictable name in /tmp.
        int e = errno;
        tmpl = "/tmp/ZQtempXXXXXX";
        fd = ::mkostemp(&tmpl[0], O_CLOEXEC);
        if (fd < 0) {
            errno = e;
            ZQSetBytes(name, tmpl.data(), tmpl.size());
            return -1;
        }
    }
    ZQSetBytes(name, tmpl.data(), tmpl.size());
    return fd;
}

bool CZQFile::CreateTemporaryFileWithExtension(CZQString& name, const char* extension) {
    // The name is the temporary's, a dot and the extension, the dot even
    // where the extension is empty.
    std::string tmpl = "/tmp/ZQfXXXXXX.";
    if (extension) tmpl += extension;
    const int suffix = static_cast<int>(extension ? std::strlen(extension) : 0) + 1;
    if (std::strchr(extension ? extension : "", '/')) {
        name = "";
        return false;
    }
    int fd = ::mkostemps(&tmpl[0], suffix, O_CLOEXEC);
    if (fd < 0) {
        name = "";
        return false;
    }
    ::close(fd);
    ZQSetBytes(name, tmpl.data(), tmpl.size());
    return true;
}

void CZQFile::GetTempDirectoryPath(CZQString& path) { path = "/tmp/"; }

bool CZQFile::CreateTempDirectory(CZQString& name, const CZQString& folder) {
    name = "";
    std::string f = Str(folder);
    while (!f.empty() && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    if (folder.IsEmpty()) f = "/tmp";
    if (!f.empty()) {
        CZQString fs;
        ZQSetBytes(fs, f.data(), f.size());
        if (!zq_isdir(fs, 'f')) zq_mkdir(fs, true);
    }
    std::string tmpl = f + "/ZQfXXXXXX";
    if (!::mkdtemp(&tmpl[0])) return false;
    tmpl += "/";
    ZQSetBytes(name, tmpl.data(), tmpl.size());
    return true;
}

bool CZQFile::CreateTempFile(const CZQString& folder) {
    Close();
    CZQString n;
    errno = 0;
    if (!GetTempFilename(n, folder)) {
        if (errno) SetError(feErrno);
        return false;
    }
    m_name = n;
    m_eof = false;
    return true;
}

namespace {
const char kUnnamedPrefix[] = "/proc/self/fd/";
}

bool CZQFile::CreateUnnamedTempFile(const CZQString& folder, int mode, int folderFd) {
    Close();
    if ((mode & 0400) == 0) mode = 0600;
    if (m_anchor >= 0) ::close(m_anchor);
    m_anchor = -1;
    std::string f = Str(folder);
    while (f.size() > 1 && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    if (f.empty()) f = "/tmp";
    if (const int injected = tmoxfault::Injected(tmoxfault::kCreate, f.c_str())) {
        errno = injected;
        return false;
    }
    // One made ahead for the folder (ZQUnnamedFiles::Prepare), or made now.
    int anchor = folderFd >= 0 ? ZQUnnamedFiles::Take(folderFd, mode) : -1;
    while (anchor < 0) {
        anchor = folderFd >= 0 ? ::openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, static_cast<mode_t>(mode & 0777))
                               : ::open(f.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, static_cast<mode_t>(mode & 0777));
        if (anchor >= 0 || errno != EINTR) break;
    }
    if (anchor < 0) return false;
    // No /proc to name it by: of no use (looked at once).
    static const bool named = [] {
        struct stat st;
        return ::stat(kUnnamedPrefix, &st) == 0 && S_ISDIR(st.st_mode);
    }();
    if (!named) {
        ::close(anchor);
        errno = ENOENT;
        return false;
    }
    const std::string name = kUnnamedPrefix + std::to_string(anchor);
    // The anchor is written through; a reopen by name gets a descriptor of its own.
    m_anchor = anchor;
    m_unnamedMode = mode & 0777;
    m_fd = anchor;
    ZQSetBytes(m_name, name.data(), name.size());
    m_eof = false;
    return true;
}

bool CZQFile::SetUnnamedMode(int mode) {
    if (m_anchor < 0 || ::fchmod(m_anchor, static_cast<mode_t>(mode & 07777)) != 0) return false;
    m_unnamedMode = mode & 07777;
    return true;
}

bool CZQFile::CreateJournaledTempFile(const CZQString& folder) {
    Initialize(CZQString());
    std::string f = Str(folder);
    while (f.size() > 1 && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    std::string path;
    errno = 0;
    const int fd = ZQTempJournal::CreateNamed(f, "ZQf", O_RDWR, 0600, path);
    if (fd < 0) {
        SetError(feErrno);
        return false;
    }
    m_fd = fd;
    ZQSetBytes(m_name, path.data(), path.size());
    return true;
}

bool CZQFile::IsUnnamedPath(const CZQString& path) {
    const std::string p = Str(path);
    return p.compare(0, sizeof kUnnamedPrefix - 1, kUnnamedPrefix) == 0 &&
           p.find_first_not_of("0123456789", sizeof kUnnamedPrefix - 1) == std::string::npos &&
           p.size() > sizeof kUnnamedPrefix - 1;
}

bool CZQFile::LinkUnnamedAt(const CZQString& path, int dirFd, const char* name) {
    if (!IsUnnamedPath(path)) {
        errno = EINVAL;
        return false;
    }
    return ::linkat(AT_FDCWD, P(path), dirFd, name, AT_SYMLINK_FOLLOW) == 0;
}

bool CZQFile::CreateOpenTempFile(const CZQString& folder) {
    Close();
    CZQString n;
    errno = 0;
    const int fd = OpenTempFilename(n, folder);
    if (fd < 0) {
        if (errno) SetError(feErrno);
        return false;
    }
    m_name = n;
    m_fd = fd;
    m_eof = false;
    return true;
}

bool CZQFile::CreateTempFile(const CZQString* folder) {
    if (folder) return CreateTempFile(*folder);
    CZQString empty;
    return CreateTempFile(empty);
}

// ---------------------------------------------------------------- name checks

void CZQFile::MakeStringSafeForFilename(CZQString& text) {
    text.StripWhiteSpace();
    text.ReplaceChar(kUnsafeFilenameChars, '_');
}

bool CZQFile::IsStringSafeForFilename(const CZQString& text) {
    CZQString copy(text);
    MakeStringSafeForFilename(copy);
    return copy == text;
}

bool CZQFile::IsStringAWindowsRelativePath(const CZQString& text) {
    std::string s = Str(text);
    if (s.empty()) return true;
    if (s.find("..") != std::string::npos) return true;
    if (s.size() >= 2 && s[1] == ':' && (s.size() < 3 || (s[2] != '\\' && s[2] != '/'))) return true;
    if (s[0] == '.' && (s.size() == 1 || s[1] == '\\' || s[1] == '/')) return true;
    return false;
}

bool CZQFile::GetWindowsFullPathFromRelativePath(const CZQString&, CZQString&) { return false; }

CZQString CZQFile::GetExtensionFromName(const CZQString& name) {
    std::string s = Str(name);
    size_t dot = s.rfind('.');
    CZQString out;
    if (dot == std::string::npos) return out;
    s = s.substr(dot);
    while (!s.empty() && (s.back() == ' ' || (s.back() >= '\t' && s.back() <= '\r'))) s.pop_back();
    ZQSetBytes(out, s.data(), s.size());
    return out;
}

namespace {

// The folders from the top of a size walk down to the one being read, by
// device and inode.
using FolderWalk = std::vector<std::pair<dev_t, ino_t>>;

bool OnWalk(const FolderWalk& walk, const struct stat& st) {
    for (const auto& id : walk)
        if (id.first == st.st_dev && id.second == st.st_ino) return true;
    return false;
}

// Adds the sizes below folder (whose own ids are last on walk). A link to a
// folder is walked into like the folder itself, unless that folder is already
// on the walk (a link to itself or to a folder above): walking it again would
// go round the loop without end.
bool AddFolderSize(const CZQString& folder, double& total, bool recurse, FolderWalk& walk) {
    if (!zq_isdir(folder, 'r')) return true;
    std::string base = Str(folder);
    if (base.empty() || base.back() != '/') base += '/';
    CZQString name;
    DIR* d = zq_startscandir(folder, name);
    if (!d) return true;
    bool ok = true;
    do {
        std::string n(name.GetSafeStringPtr(), name.GetLength());
        if (n == "." || n == ".." || n.empty()) continue;
        std::string full = base + n;
        struct stat st;
        if (::stat(full.c_str(), &st) != 0) continue;
        if (!S_ISDIR(st.st_mode)) {
            total += static_cast<double>(st.st_size);
        } else if (recurse && !OnWalk(walk, st)) {
            CZQString sub;
            ZQSetBytes(sub, full.data(), full.size());
            walk.emplace_back(st.st_dev, st.st_ino);
            ok = AddFolderSize(sub, total, true, walk);
            walk.pop_back();
        }
    } while (ok && zq_scandirnext(d, name));
    bool closed = zq_scandirclose(d);
    return ok && closed;
}

}  // namespace

bool CZQFile::GetDirectorySize(const CZQString& folder, double& total, bool recurse) {
    struct stat st;
    if (::stat(P(folder), &st) != 0) return true;
    FolderWalk walk{{st.st_dev, st.st_ino}};
    return AddFolderSize(folder, total, recurse, walk);
}

const char* CZQFile::RemovePathFromName(CZQString& path) {
    CZQString copy(path);
    return GetFilenameFromFullFilePathname(copy, path);
}

void CZQFile::AddDirSeperator(CZQString& path, char sep) {
    if (sep == 0) return;
    uint32_t n = path.GetLength();
    if (n > 0 && path.GetSafeStringPtr()[n - 1] == sep) return;
    path.Append(sep);
}

// ---------------------------------------------------------------- loading text files into strings

bool CZQString::LoadFromFile(const CZQString& path, bool* convertedFromLocal, int* markKind) {
    CZQFile f(path);
    return LoadFromFile(f, convertedFromLocal, markKind);
}

namespace {

// UTF-16 bytes as UTF-8, every unit taken: a NUL stays a NUL, a surrogate
// without its partner and a last byte without its own partner are each
// U+FFFD, so that the text after them is kept.
std::string UTF16Whole(const unsigned char* u, size_t n, bool bigEndian) {
    const auto unit = [&](size_t k) -> uint32_t {
        return bigEndian ? static_cast<uint32_t>(u[k]) << 8 | u[k + 1] : static_cast<uint32_t>(u[k + 1]) << 8 | u[k];
    };
    std::string text;
    text.reserve(n + n / 2);
    size_t k = 0;
    for (; k + 1 < n; k += 2) {
        uint32_t c = unit(k);
        if (c >= 0xD800 && c <= 0xDBFF && k + 3 < n && unit(k + 2) >= 0xDC00 && unit(k + 2) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(k + 2) - 0xDC00);
            k += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        PutUTF8(c, text);
    }
    if (k < n) PutUTF8(0xFFFD, text);
    return text;
}

// The loaded bytes as text by their mark's kind (the conversions of a file
// load); false where they give no text.
bool DecodeLoaded(CZQString& out, const unsigned char* u, unsigned int n, int kind, bool* convertedFromLocal) {
    if (CZQString::IsLegalUTF8String(u, n)) {
        if (convertedFromLocal) *convertedFromLocal = false;
        if (n > 0) out.SetFromUTF8WithLength(u, n);
        return true;
    }
    if (convertedFromLocal) *convertedFromLocal = kind == 0;
    switch (kind) {
        case CZQFile::fbUTF8:
            out.SetFromUTF8WithLength(u, n);
            return true;
        case CZQFile::fbUTF16LE:
        case CZQFile::fbUTF16BE: {
            const std::string text = UTF16Whole(u, n, kind == CZQFile::fbUTF16BE);
            if (text.size() >= 0xFFFFFFFFu) return false;
            out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<unsigned int>(text.size()));
            return true;
        }
        case CZQFile::fbUTF32LE:
        case CZQFile::fbUTF32BE:
            return false;
        default:
            out.SetFromLocal8Bit(reinterpret_cast<const char*>(u), n);
            return out.GetLength() != 0;
    }
}

}  // namespace

bool CZQString::LoadFromFile(CZQFile& file, bool* convertedFromLocal, int* markKind) {
    DropCache();
    // A file handed in open is refused, as its second open fails.
    if (!file.OpenReadOnly()) return false;
    int64_t len = file.GetLength64();
    if (len >= 0xFFFFFFFFLL) {
        file.Close();
        return false;
    }
    const unsigned int want = static_cast<unsigned int>(len);
    // Memory too short for the file (or its text) loads nothing: false with
    // ENOMEM, the text as it was.
    try {
        CZQBuffer bytes(want + 1);
        file.SeekToBegin();
        const unsigned int got = want ? file.Read(bytes.GetData(), want) : 0;
        // A read that fails or comes back short (a folder, a file cut while it is
        // read) loads nothing and leaves the text as it was; one byte more tells
        // a folder the system gives no length from a file at its end.
        char probe;
        if (got != want || (file.Read(&probe, 1) == 0 && !file.IsEOF())) {
            const int e = errno;
            file.Close();
            errno = e;
            return false;
        }
        bytes.GetData()[want] = 0;
        int kind = file.GetFileBOM();
        if (markKind) *markKind = kind;
        file.Close();
        CZQString out;
        const bool loaded = DecodeLoaded(out, bytes.GetData(), want, kind, convertedFromLocal);
        *this = std::move(out);
        return loaded;
    } catch (const std::bad_alloc&) {
        if (file.IsOpen()) file.Close();
        errno = ENOMEM;
        return false;
    }
}
