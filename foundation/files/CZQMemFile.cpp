/*
 * Implements two CZQFile variants with one interface and different storage. The memory file works
 * on m_buffer, where m_size counts the valid bytes and m_position is the cursor; closing it resets
 * the cursor but keeps the bytes, so it can be filled, closed and opened again for reading. The
 * window file has a real descriptor and adds m_start to each offset it seeks to, while its reads
 * are cut at m_length. Reads set m_eof at the end of the data and successful seeks clear it.
 * CreateFromFile and CreateFromMemFile fill the memory file from another one by way of
 * Open(kOpenWrite), which empties it first.
 */
#include "foundation/files/CZQMemFile.h"

#include <sys/types.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "foundation/files/ZQPathHelpers.h"

namespace {
const char kMemoryFileName[] = "MemoryFile";
}  // namespace

// ---------------------------------------------------------------- CZQMemFile

CZQMemFile::CZQMemFile() : CZQFile(kMemoryFileName) {}

// The result of CreateFromFile is dropped here, so a source that cannot be opened gives an empty
// file, just as an empty source does.
CZQMemFile::CZQMemFile(const CZQString& path) : CZQFile(kMemoryFileName) {
    CZQFile source(path);
    CreateFromFile(source, nullptr);
}

// m_fd is a marker in this class, with no system descriptor behind it. It is reset here because
// the base destructor runs next and shares this member.
CZQMemFile::~CZQMemFile() { m_fd = kNotOpen; }

void CZQMemFile::Initialize(const CZQString&) { Close(); }

// The bytes and m_size stay, which lets CreateFromFile close the object after filling it and still
// compute a CRC over the contents.
bool CZQMemFile::Close() {
    m_position = 0;
    m_eof = false;
    m_fd = kNotOpen;
    return true;
}

bool CZQMemFile::Open(int flags) {
    m_position = 0;
    m_eof = false;
    m_fd = kMemOpen;
    // Writing without kOpenNoTruncate empties the file. kOpenNoTruncate, with or without writing,
    // puts the cursor at m_size so that writes append. Read-only alone keeps the bytes and starts
    // at 0. After OpenReadWrite a reader therefore has to seek back first.
    if ((flags & kOpenWrite) && !(flags & kOpenNoTruncate)) {
        m_size = 0;
        m_buffer.ClearBuffer();
    } else if (flags & kOpenNoTruncate) {
        m_position = m_size;
    }
    return true;
}

bool CZQMemFile::Open(CZQString&, int flags) { return Open(flags); }
bool CZQMemFile::OpenReadWrite() { return Open(kOpenWrite | kOpenReadOnly | kOpenNoTruncate); }

bool CZQMemFile::OpenReadWrite(const CZQString& name) {
    if (IsOpen()) Close();
    m_name = name;
    return OpenReadWrite();
}

// Without kOpenNoTruncate the write flag makes Open discard the contents, unlike OpenReadWrite.
bool CZQMemFile::OpenReadWriteCreate() { return Open(kOpenWrite | kOpenReadOnly); }
bool CZQMemFile::Exists() { return true; }

// There is no disk entry to delete, so the memory is released instead. m_fd is not touched: an
// open file stays open and is now empty.
bool CZQMemFile::Remove() {
    m_buffer.FreeBuffer();
    m_size = 0;
    m_position = 0;
    return true;
}

bool CZQMemFile::Rename(const CZQString&, bool) { return false; }
uint32_t CZQMemFile::GetLength() { return m_size; }
int64_t CZQMemFile::GetLength64() { return m_size; }
bool CZQMemFile::CreateTempFile(const CZQString&) { return true; }
bool CZQMemFile::CreateTempFile(const CZQString*) { return true; }
bool CZQMemFile::IsReadOnly() { return false; }
bool CZQMemFile::SetReadOnly() { return true; }
bool CZQMemFile::SetReadWrite() { return true; }
bool CZQMemFile::IsMemFile() { return true; }
bool CZQMemFile::IsSubFile() { return false; }
unsigned int CZQMemFile::GetPosition() { return m_position; }
long long CZQMemFile::GetPosition64() { return m_position; }

CZQFile::fileBOM CZQMemFile::GetFileBOM() { return DetectFileBOM(m_buffer.GetData(), m_size); }

bool CZQMemFile::SeekToBegin() {
    m_eof = false;
    m_position = 0;
    return true;
}

// An offset past the end is pulled back instead of refused: with 100 bytes stored, SeekTo(150)
// succeeds and leaves the cursor at 100. This keeps m_position at or below m_size, so a later
// write cannot leave a gap of unset bytes.
bool CZQMemFile::SeekTo(unsigned int offset) {
    m_eof = false;
    m_position = offset > m_size ? m_size : offset;
    return true;
}

bool CZQMemFile::SeekToEnd(int offset) {
    m_eof = false;
    if (offset > 0) return false;
    // The offset is widened before its sign is changed, because negating INT_MIN as an int would
    // overflow. With 100 bytes stored, -30 gives the position 70, and -101 fails with the cursor
    // unmoved.
    uint64_t back = static_cast<uint64_t>(-static_cast<int64_t>(offset));
    if (back > m_size) return false;
    m_position = m_size - static_cast<uint32_t>(back);
    return true;
}

bool CZQMemFile::SeekTo64(long long offset) {
    m_eof = false;
    // Offsets outside 32 bits are refused before the cast, which would otherwise wrap them to a
    // small position.
    if (offset < 0 || offset > 0xFFFFFFFELL) return false;
    return SeekTo(static_cast<unsigned int>(offset));
}

bool CZQMemFile::SeekToEnd64(long long offset) {
    m_eof = false;
    if (offset > 0xFFFFFFFELL || offset < INT_MIN) return false;
    return SeekToEnd(static_cast<int>(offset));
}

unsigned int CZQMemFile::Read(void* buffer, unsigned int n) {
    if (!m_buffer.GetData() || !buffer) {
        m_eof = true;
        return 0;
    }
    uint32_t avail = m_position < m_size ? m_size - m_position : 0;
    uint32_t take = n < avail ? n : avail;
    if (take) std::memcpy(buffer, m_buffer.GetData() + m_position, take);
    m_position += take;
    // The flag goes up together with the last byte, not on the read after it: asking for 10 bytes
    // when 10 remain returns 10 with m_eof set.
    if (m_position >= m_size) m_eof = true;
    return take;
}

unsigned int CZQMemFile::Read(CZQBuffer& buffer, unsigned int n) {
    try {
        // Room for all n bytes is made first, even when fewer remain in the file. If that fails,
        // the cursor has not moved.
        buffer.GrowTo(n, false);
    } catch (...) {
        SetError(feMemory);
        return 0;
    }
    return Read(buffer.GetData(), n);
}

unsigned int CZQMemFile::Write(const void* buffer, unsigned int n) {
    if (!buffer) return 0;
    if (n == 0) return 0;
    // Summed in 64 bits, so that a position near the 32-bit limit cannot wrap and seem to fit the
    // buffer.
    uint64_t end = static_cast<uint64_t>(m_position) + n;
    if (end > m_buffer.GetAllocatedLength()) {
        // Spare bytes spare a run of small writes from growing the buffer each time: with a step
        // of 512, writing 100 bytes to a file with no buffer asks for 612. The limit check covers
        // the spare bytes too, since the cast below must not lose bits.
        uint64_t want = end + m_growth;
        if (want > 0xFFFFFFFFull) {
            SetError(feMemory);
            return 0;
        }
        try {
            m_buffer.GrowTo(static_cast<uint32_t>(want), true);
        } catch (...) {
            SetError(feMemory);
            return 0;
        }
    }
    std::memcpy(m_buffer.GetData() + m_position, buffer, n);
    m_position = static_cast<uint32_t>(end);
    // Overwriting inside the file leaves its length alone. With m_size 100 and the cursor at 40,
    // writing 30 bytes keeps 100, while writing 80 raises it to 120.
    if (m_position > m_size) m_size = m_position;
    return n;
}

unsigned int CZQMemFile::Write(const CZQBuffer& buffer, unsigned int n) {
    // Cuts n to what the source has allocated, so the copy does not read beyond it.
    if (n > buffer.GetAllocatedLength()) n = buffer.GetAllocatedLength();
    return Write(buffer.GetData(), n);
}

unsigned int CZQMemFile::ReadString(CZQString& line) {
    line = "";
    if (m_eof) return 0;
    if (!m_buffer.GetData()) {
        m_eof = true;
        return 0;
    }
    const char* data = reinterpret_cast<const char*>(m_buffer.GetData());
    uint32_t start = m_position < m_size ? m_position : m_size;
    uint32_t avail = m_size - start;
    const char* from = data + start;
    // An LF anywhere in the rest wins over an earlier CR; a CR ends the line only when no LF
    // follows. "a\rb\nc" gives "a\rb\n" and then "c", but "a\rb" gives "a\r" and then "b". The
    // terminator is kept in the line.
    const char* term = static_cast<const char*>(std::memchr(from, '\n', avail));
    if (!term) term = static_cast<const char*>(std::memchr(from, '\r', avail));
    uint32_t take = term ? static_cast<uint32_t>(term - from) + 1 : avail;
    m_position = start + take;
    if (m_position >= m_size) m_eof = true;
    if (take) ZQSetLineBytes(line, from, take);  // every byte kept, NUL bytes too
    return line.GetLength();
}

unsigned int CZQMemFile::ReadLn(char* buffer, unsigned int n) {
    unsigned int count = 0;
    if (!buffer || !m_buffer.GetData()) {
        m_eof = true;
        return 0;
    }
    const uint8_t* data = m_buffer.GetData();
    // Here only an LF ends the line, and a CR is copied like other bytes. With n = 4, "abcdef\n"
    // comes back as "abcd" and then "ef\n".
    while (count < n && !m_eof) {
        if (m_position >= m_size) {
            m_eof = true;
            break;
        }
        char c = static_cast<char>(data[m_position++]);
        buffer[count++] = c;
        if (m_position >= m_size) m_eof = true;
        if (c == '\n') break;
    }
    return count;
}

bool CZQMemFile::GrowTo(unsigned int n) {
    try {
        // Only the allocation changes. m_size stays, so the new room is not part of the file until
        // it is written.
        return m_buffer.GrowTo(n, m_size != 0);
    } catch (...) {
        SetError(feMemory);
        return false;
    }
}

void CZQMemFile::StealContentsFrom(CZQMemFile& other) {
    // Must come before Remove, which would destroy the very contents to be taken over.
    if (&other == this) return;
    Remove();
    m_growth = other.m_growth;
    m_size = other.m_size;
    m_position = other.m_position;
    m_buffer.StealContentsFrom(other.m_buffer);
    other.m_size = 0;
    other.m_position = 0;
}

bool CZQMemFile::CreateFromMemFile(CZQMemFile& source, unsigned int* crcOut) {
    // The contents are already right, and the Open below would empty them.
    if (&source == this) {
        if (m_size && crcOut) *crcOut = GetCRC32(false, nullptr, nullptr);
        return true;
    }
    Open(kOpenWrite);
    if (source.m_size) {
        Write(source.m_buffer.GetData(), source.m_size);
        Close();
        if (crcOut) *crcOut = source.GetCRC32(false, nullptr, nullptr);
    }
    return true;
}

bool CZQMemFile::CreateFromFile(CZQFile& source, unsigned int* crcOut) {
    if (&source == this) return false;
    // Reopening makes the read start at the beginning of the source. The source is closed on
    // return, whatever state it came in. It is opened before this file is emptied, so a source
    // that cannot be opened leaves the old contents in place.
    if (source.IsOpen()) source.Close();
    if (!source.OpenReadOnly()) return false;
    Open(kOpenWrite);
    bool ok = false;
    int64_t len = source.GetLength64();
    // This bound also keeps the cast of m_size to int in GetCRC32 exact for loaded files.
    if (len >= 0 && len <= INT32_MAX) {
        uint32_t n = static_cast<uint32_t>(len);
        bool room = true;
        if (n) {
            try {
                m_buffer.GrowTo(n, false);
            } catch (...) {
                room = false;
            }
        }
        if (room) {
            uint32_t got = n ? source.Read(m_buffer.GetData(), n) : 0;
            // A short read keeps what arrived: 60 of 100 bytes leaves m_size at 60 and the result
            // false.
            m_size = got;
            ok = got == n;
            if (!ok && !source.GetErrorText().IsEmpty()) m_error = source.GetErrorText();
        } else {
            SetError(feMemory);
        }
    } else {
        SetError(feMemory);
    }
    source.Close();
    Close();
    if (crcOut) *crcOut = GetCRC32(false, nullptr, nullptr);
    return ok;
}

// Covers the whole contents wherever the cursor stands and does not move it. An empty file gives
// 0.
unsigned int CZQMemFile::GetCRC32(bool, CZQBuffer*, unsigned int* textCrcOut) {
    unsigned int crc = 0;
    if (m_size) baseCRC32(reinterpret_cast<const char*>(m_buffer.GetData()), static_cast<int>(m_size), crc);
    if (textCrcOut) *textCrcOut = GetTextCRC32(nullptr);
    return crc;
}

unsigned int CZQMemFile::GetTextCRC32(CZQBuffer*) {
    unsigned int crc = 0;
    textcrcContext ctx = tcNormal;
    if (m_size) baseTextCRC32(reinterpret_cast<const char*>(m_buffer.GetData()), static_cast<int>(m_size), ctx, crc);
    return crc;
}

// ---------------------------------------------------------------- CZQSubFile

CZQSubFile::CZQSubFile(const CZQString& path, int32_t start, uint32_t length)
    : CZQFile(path), m_start(start), m_length(length) {}

CZQSubFile::~CZQSubFile() = default;

// The other seeks end here with an offset counted from the start of the disk file. The window's
// bounds are left to Read, which reports the end of the data for a position before or behind the
// window.
bool CZQSubFile::SeekAbsolute(long long fileOffset) {
    if (!IsOpen()) return false;
    m_eof = false;
    if (fileOffset < 0) return false;
    return ::lseek(m_fd, static_cast<off_t>(fileOffset), SEEK_SET) != static_cast<off_t>(-1);
}

bool CZQSubFile::Open(int flags) {
    if (flags != kOpenReadOnly) return false;
    if (!CZQFile::Open(kOpenReadOnly)) return false;
    if (SeekAbsolute(m_start)) return true;
    // The error is recorded before Close, which could change errno.
    SetError(feErrno);
    Close();
    return false;
}

bool CZQSubFile::Open(CZQString&, int flags) { return Open(flags); }
bool CZQSubFile::OpenReadWrite() { return false; }
bool CZQSubFile::OpenReadWrite(const CZQString&) { return false; }
bool CZQSubFile::OpenReadWriteCreate() { return false; }
bool CZQSubFile::Exists() { return true; }
bool CZQSubFile::Remove() { return false; }
bool CZQSubFile::Rename(const CZQString&, bool) { return false; }
uint32_t CZQSubFile::GetLength() { return m_length; }
int64_t CZQSubFile::GetLength64() { return m_length; }
bool CZQSubFile::CreateTempFile(const CZQString&) { return false; }
bool CZQSubFile::CreateTempFile(const CZQString*) { return false; }
bool CZQSubFile::IsReadOnly() { return true; }
bool CZQSubFile::SetReadOnly() { return false; }
bool CZQSubFile::SetReadWrite() { return false; }
bool CZQSubFile::IsMemFile() { return false; }
bool CZQSubFile::IsSubFile() { return true; }
bool CZQSubFile::CreateFromMemFile(CZQMemFile&, unsigned int*) { return false; }
bool CZQSubFile::CreateFromFile(CZQFile&, unsigned int*) { return false; }
unsigned int CZQSubFile::Write(const void*, unsigned int) { return 0; }
unsigned int CZQSubFile::Write(const CZQBuffer&, unsigned int) { return 0; }
unsigned int CZQSubFile::WriteString(const char*, unsigned int) { return 0; }
unsigned int CZQSubFile::WriteString(const CZQString&, unsigned int) { return 0; }

bool CZQSubFile::SeekToBegin() { return SeekAbsolute(m_start); }
bool CZQSubFile::SeekTo(unsigned int offset) { return SeekAbsolute(static_cast<long long>(m_start) + offset); }

// Negative offsets reach into the window: with start 1000, length 200 and offset -50, the disk
// position is 1150.
bool CZQSubFile::SeekToEnd(int offset) {
    return SeekAbsolute(static_cast<long long>(m_start) + m_length + offset);
}

bool CZQSubFile::SeekTo64(long long offset) {
    if (offset > 0xFFFFFFFELL) {
        m_eof = false;
        return false;
    }
    return SeekAbsolute(static_cast<long long>(m_start) + offset);
}

bool CZQSubFile::SeekToEnd64(long long offset) {
    if (offset > 0xFFFFFFFELL) {
        m_eof = false;
        return false;
    }
    return SeekAbsolute(static_cast<long long>(m_start) + m_length + offset);
}

long long CZQSubFile::GetPosition64() {
    if (!IsOpen()) return 0;
    off_t p = ::lseek(m_fd, 0, SEEK_CUR);
    if (p < 0) return 0;
    // The result is relative to the window and is negative when the descriptor stands before
    // m_start, so Read and GetPosition both test for that.
    return static_cast<long long>(p) - m_start;
}

unsigned int CZQSubFile::GetPosition() {
    long long p = GetPosition64();
    return p < 0 ? 0 : (p > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<unsigned int>(p));
}

unsigned int CZQSubFile::Read(void* buffer, unsigned int n) {
    if (!IsOpen() || !buffer) return 0;
    long long pos = GetPosition64();
    if (pos < 0 || pos >= static_cast<long long>(m_length)) {
        m_eof = true;
        return 0;
    }
    // pos is known to lie inside the window, so the subtraction cannot wrap. With length 200, pos
    // 150 and n 100, only 50 bytes are asked for.
    uint64_t left = m_length - static_cast<uint64_t>(pos);
    unsigned int want = n < left ? n : static_cast<unsigned int>(left);
    // Cleared so that a flag found set after the base read comes from that read; the next test
    // uses this to tell an error from the end.
    m_eof = false;
    unsigned int got = CZQFile::Read(buffer, want);
    if (got == 0 && want > 0 && !m_eof) return 0;  // a read error, with its text set
    if (got < want || static_cast<uint64_t>(pos) + got >= m_length) m_eof = true;
    return got;
}
