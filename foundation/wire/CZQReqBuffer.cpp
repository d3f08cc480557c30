#include "foundation/wire/CZQReqBuffer.h"

#include <cstring>
#include <new>

#include "foundation/files/CZQFile.h"
#include "foundation/text/CZQString.h"
#include "foundation/text/PasswordScrambler.h"

namespace {

constexpr uint32_t kOffsetId = 1;
constexpr uint32_t kOffsetType = 5;
constexpr uint32_t kOffsetFlags = 7;
constexpr uint32_t kDefaultFlags = CZQReqBuffer::kFlagUTF8;

// Scrambler parameters of passwords inside requests; both ends use the same.
constexpr uint32_t kPasswordMinLength = 32;
constexpr int32_t kPasswordKey = 1931;

template <typename T>
inline T ByteSwap(T v) {
    if constexpr (sizeof(T) == 2) return static_cast<T>(__builtin_bswap16(static_cast<uint16_t>(v)));
    else if constexpr (sizeof(T) == 4) return static_cast<T>(__builtin_bswap32(static_cast<uint32_t>(v)));
    else return static_cast<T>(__builtin_bswap64(static_cast<uint64_t>(v)));
}

// Little-endian store and load of an unsigned integer of 2, 4 or 8 bytes.
template <typename T>
inline void StoreLE(uint8_t* p, T v) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = ByteSwap(v);
#endif
    std::memcpy(p, &v, sizeof v);
}

template <typename T>
inline T LoadLE(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = ByteSwap(v);
#endif
    return v;
}

inline bool PointsInto(const void* p, const uint8_t* block, uint32_t size) {
    auto a = reinterpret_cast<uintptr_t>(p), b = reinterpret_cast<uintptr_t>(block);
    return block && a >= b && a - b < size;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and storage

CZQReqBuffer::CZQReqBuffer() : CZQBuffer(kDefaultSize) { ClearBuffer(); }

CZQReqBuffer::CZQReqBuffer(unsigned int initialSize, unsigned int block)
    : CZQBuffer(initialSize >= 12 && initialSize <= kMaxSize ? initialSize : kDefaultSize) {
    m_block = block > kDefaultBlock && block <= kMaxSize ? block : kDefaultBlock;
    ClearBuffer();
}

CZQReqBuffer::CZQReqBuffer(uint32_t requestId, uint16_t requestType, uint32_t flags) : CZQReqBuffer() {
    SetHeaderRequestId(requestId);
    SetHeaderRequestType(requestType);
    SetHeaderRequestFlags(flags);
}

CZQReqBuffer::~CZQReqBuffer() = default;

void CZQReqBuffer::ClearBuffer() {
    if (m_length < kHeaderSize || !m_data) GrowTo(kHeaderSize, true);
    CZQBuffer::ClearBuffer();
    if (m_data && m_length >= kHeaderSize) {
        m_data[0] = kRequestVersion;
        StoreLE<uint32_t>(m_data + kOffsetFlags, kDefaultFlags);
    }
    m_cursor = m_used = kHeaderSize;
}

uint32_t CZQReqBuffer::GetLength() const { return m_used; }

uint32_t CZQReqBuffer::GetDetailLength() const { return m_used > kHeaderSize ? m_used - kHeaderSize : 0; }

uint32_t CZQReqBuffer::GetRemaining() const {
    uint32_t end = ValidEnd();
    return m_cursor < end ? end - m_cursor : 0;
}

bool CZQReqBuffer::GrowByBlock(uint32_t target, uint32_t block) {
    if (m_length > target) return true;
    if (block == 0) block = kDefaultBlock;
    uint64_t size = uint64_t(m_length) + uint64_t(block) * ((target - m_length) / block + 1);
    if (size > UINT32_MAX) throw std::bad_alloc();
    return GrowTo(static_cast<uint32_t>(size), true);
}

void CZQReqBuffer::PrepareWrite(uint64_t n) {
    uint64_t end = uint64_t(m_cursor) + n;
    if (end > UINT32_MAX) throw std::bad_alloc();
    if (end >= m_length) GrowByBlock(static_cast<uint32_t>(end), m_block);
    // A storage override that did not deliver the room must not be written past.
    if (!m_data || end > m_length) throw std::bad_alloc();
}

// ---------------------------------------------------------------------------
// Raw writers

void CZQReqBuffer::AddDetail(const void* bytes, unsigned int length) {
    if (!bytes || length == 0) {
        m_used = m_cursor;
        return;
    }
    // The bytes may lie in our own storage, which growing can move.
    const bool inside = PointsInto(bytes, m_data, m_length);
    if (!inside && uint64_t(m_cursor) + length < m_length) {
        std::memcpy(m_data + m_cursor, bytes, length);
        m_cursor += length;
        m_used = m_cursor;
        return;
    }
    const size_t offset = inside ? static_cast<const uint8_t*>(bytes) - m_data : 0;
    PrepareWrite(length);
    const uint8_t* src = inside ? m_data + offset : static_cast<const uint8_t*>(bytes);
    std::memmove(m_data + m_cursor, src, length);
    m_cursor += length;
    m_used = m_cursor;
}

void CZQReqBuffer::AddDetailWithLen(const void* bytes, unsigned int length) {
    if (!bytes) length = 0;
    const bool inside = length && PointsInto(bytes, m_data, m_length);
    const size_t offset = inside ? static_cast<const uint8_t*>(bytes) - m_data : 0;
    if (uint64_t(m_cursor) + length + 4 >= m_length) PrepareWrite(uint64_t(length) + 4);
    StoreLE<uint32_t>(m_data + m_cursor, length);
    if (length) {
        const uint8_t* src = inside ? m_data + offset : static_cast<const uint8_t*>(bytes);
        std::memmove(m_data + m_cursor + 4, src, length);
    }
    m_cursor += 4 + length;
    m_used = m_cursor;
}

void CZQReqBuffer::AddRawStringDetail(const char* text, unsigned int length) { AddDetailWithLen(text, length); }

void CZQReqBuffer::AddDetail(const CZQString& text) { AddDetailWithLen(text.GetSafeStringPtr(), text.GetLength()); }

void CZQReqBuffer::AddDetailFromBuffer(const CZQReqBuffer& other) {
    uint32_t length = other.GetDetailLength();
    const uint32_t otherSize = other.GetAllocatedLength();
    if (length == 0 || !other.GetData() || otherSize <= kHeaderSize) return;
    if (length > otherSize - kHeaderSize) length = otherSize - kHeaderSize;
    uint64_t want = uint64_t(m_length) + length;
    if (want > UINT32_MAX) throw std::bad_alloc();
    GrowTo(static_cast<uint32_t>(want), true);
    // Read the source pointer after growing: the other buffer may be this one.
    AddDetail(other.GetData() + kHeaderSize, length);
}

// ---------------------------------------------------------------------------
// Positions and header

bool CZQReqBuffer::SetUIntAt(uint32_t position, uint32_t value) {
    const uint32_t end = ValidEnd();
    if (!m_data || end < 4 || position > end - 4) return false;
    StoreLE<uint32_t>(m_data + position, value);
    return true;
}

bool CZQReqBuffer::SetULongAt(uint32_t position, uint32_t value) { return SetUIntAt(position, value); }

void CZQReqBuffer::SetHeaderRequestVersion(char version) {
    GrowTo(kHeaderSize, true);
    m_data[0] = static_cast<uint8_t>(version);
}

void CZQReqBuffer::SetHeaderRequestId(uint32_t id) {
    GrowTo(kHeaderSize, true);
    StoreLE<uint32_t>(m_data + kOffsetId, id);
}

void CZQReqBuffer::SetHeaderRequestType(uint16_t type) {
    GrowTo(kHeaderSize, true);
    StoreLE<uint16_t>(m_data + kOffsetType, type);
}

void CZQReqBuffer::SetHeaderRequestFlags(uint32_t flags) {
    GrowTo(kHeaderSize, true);
    StoreLE<uint32_t>(m_data + kOffsetFlags, flags);
}

void CZQReqBuffer::SetUTF8Encoded(bool on) {
    uint32_t flags = GetHeaderRequestFlags();
    SetHeaderRequestFlags(on ? flags | kFlagUTF8 : flags & ~kFlagUTF8);
}

void CZQReqBuffer::SetClientSupportsAES(bool on) {
    uint32_t flags = GetHeaderRequestFlags();
    SetHeaderRequestFlags(on ? flags | kFlagClientSupportsAES : flags & ~kFlagClientSupportsAES);
}

char CZQReqBuffer::GetHeaderRequestVersion() const {
    return m_data && m_length >= kHeaderSize ? static_cast<char>(m_data[0]) : '0';
}

uint32_t CZQReqBuffer::GetHeaderRequestId() const {
    return m_data && m_length >= kHeaderSize ? LoadLE<uint32_t>(m_data + kOffsetId) : 0;
}

uint16_t CZQReqBuffer::GetHeaderRequestType() const {
    return m_data && m_length >= kHeaderSize ? LoadLE<uint16_t>(m_data + kOffsetType) : 0;
}

uint32_t CZQReqBuffer::GetHeaderRequestFlags() const {
    return m_data && m_length >= kHeaderSize ? LoadLE<uint32_t>(m_data + kOffsetFlags) : 0;
}

bool CZQReqBuffer::IsUTF8Encoded() const { return (GetHeaderRequestFlags() & kFlagUTF8) != 0; }
bool CZQReqBuffer::DoesClientSupportAES() const { return (GetHeaderRequestFlags() & kFlagClientSupportsAES) != 0; }
bool CZQReqBuffer::IsResponse() const { return (GetHeaderRequestFlags() & kFlagResponse) != 0; }

// ---------------------------------------------------------------------------
// Typed writers

CZQReqBuffer& CZQReqBuffer::operator+=(char v) {
    AddDetail(&v, 1);
    return *this;
}

CZQReqBuffer& CZQReqBuffer::operator+=(unsigned char v) {
    AddDetail(&v, 1);
    return *this;
}

CZQReqBuffer& CZQReqBuffer::operator+=(bool v) {
    uint8_t b = v ? 1 : 0;
    AddDetail(&b, 1);
    return *this;
}

CZQReqBuffer& CZQReqBuffer::operator+=(short v) { return *this += static_cast<unsigned short>(v); }

CZQReqBuffer& CZQReqBuffer::operator+=(unsigned short v) {
    uint8_t b[2];
    StoreLE<uint16_t>(b, v);
    AddDetail(b, 2);
    return *this;
}

CZQReqBuffer& CZQReqBuffer::operator+=(int v) { return *this += static_cast<unsigned int>(v); }

CZQReqBuffer& CZQReqBuffer::operator+=(unsigned int v) {
    uint8_t b[4];
    StoreLE<uint32_t>(b, v);
    AddDetail(b, 4);
    return *this;
}

CZQReqBuffer& CZQReqBuffer::operator+=(long v) { return *this += static_cast<long long>(v); }
CZQReqBuffer& CZQReqBuffer::operator+=(unsigned long v) { return *this += static_cast<long long>(v); }

CZQReqBuffer& CZQReqBuffer::operator+=(long long v) {
    uint8_t b[8];
    StoreLE<uint64_t>(b, static_cast<uint64_t>(v));
    AddDetail(b, 8);
    return *this;
}

CZQReqBuffer& CZQReqBuffer::operator+=(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return *this += static_cast<long long>(bits);
}

CZQReqBuffer& CZQReqBuffer::WriteEnumAsInt(const int& v) { return *this += v; }

CZQReqBuffer& CZQReqBuffer::operator+=(const CZQString& text) {
    if (IsUTF8Encoded()) {
        AddDetail(text);
    } else {
        const char* local = text.GetLocal8BitPtr();
        size_t n = local ? std::strlen(local) : 0;
        if (n > UINT32_MAX - 4) throw std::bad_alloc();
        AddDetailWithLen(local, static_cast<uint32_t>(n));
    }
    return *this;
}

CZQReqBuffer& CZQReqBuffer::operator+=(const char* text) {
    if (!text) {
        AddDetailWithLen(nullptr, 0);
    } else if (IsUTF8Encoded()) {
        size_t n = std::strlen(text);
        if (n > UINT32_MAX - 4) throw std::bad_alloc();
        AddDetailWithLen(text, static_cast<uint32_t>(n));
    } else {
        *this += CZQString(text);
    }
    return *this;
}

CZQReqBuffer& CZQReqBuffer::AddString(const CZQString& text, bool convertLineEnds) {
    if (!convertLineEnds) return *this += text;
    CZQString copy(text);
    copy.ReplaceCharSequence("\r\n", "\n");
    return *this += copy;
}

// ---------------------------------------------------------------------------
// Readers

void CZQReqBuffer::Underrun() const {
    if (m_strict) throw 0;
}

bool CZQReqBuffer::ReadRaw(void* out, uint32_t n) {
    if (n == 0) return true;
    if (n > GetRemaining()) return false;
    if (out) std::memcpy(out, m_data + m_cursor, n);
    m_cursor += n;
    return true;
}

bool CZQReqBuffer::GetDetail(char* v) {
    char c;
    if (ReadRaw(&c, 1)) {
        if (v) *v = c;
        return true;
    }
    if (v) *v = 0;
    Underrun();
    return false;
}

bool CZQReqBuffer::GetDetail(unsigned char* v) { return GetDetail(reinterpret_cast<char*>(v)); }

bool CZQReqBuffer::GetDetail(bool* v) {
    uint8_t b;
    if (ReadRaw(&b, 1)) {
        if (v) *v = b != 0;
        return true;
    }
    Underrun();
    if (v) *v = false;
    return false;
}

template <typename U>
bool CZQReqBuffer::ReadWord(U* out) {
    const uint32_t end = ValidEnd();
    if (m_cursor > end || end - m_cursor < sizeof(U)) return false;
    *out = LoadLE<U>(m_data + m_cursor);
    m_cursor += sizeof(U);
    return true;
}

// The output is 0 on an underrun, set before the strict mode throws.
#define TMOX_INTEGER_READER(OutType, WireType)                              \
    bool CZQReqBuffer::GetDetail(OutType* v) {                              \
        static_assert(sizeof(OutType) == sizeof(WireType), "detail width"); \
        WireType w = 0;                                                     \
        const bool ok = ReadWord(&w);                                       \
        if (v) std::memcpy(v, &w, sizeof w);                                \
        if (!ok) Underrun();                                                \
        return ok;                                                          \
    }

TMOX_INTEGER_READER(short, uint16_t)
TMOX_INTEGER_READER(unsigned short, uint16_t)
TMOX_INTEGER_READER(int, uint32_t)
TMOX_INTEGER_READER(unsigned int, uint32_t)
TMOX_INTEGER_READER(long, uint64_t)
TMOX_INTEGER_READER(unsigned long, uint64_t)
TMOX_INTEGER_READER(long long, uint64_t)
TMOX_INTEGER_READER(unsigned long long, uint64_t)
TMOX_INTEGER_READER(double, uint64_t)
#undef TMOX_INTEGER_READER

bool CZQReqBuffer::GetDetail(void* bytes, unsigned int length) {
    if (ReadRaw(bytes, length)) return true;
    if (bytes && length) std::memset(bytes, 0, length);
    Underrun();
    return false;
}

int CZQReqBuffer::GetDetailEnumAsInt() {
    int v = 0;
    GetDetail(&v);
    return v;
}

bool CZQReqBuffer::GetDetail(CZQString& text) {
    uint8_t b[4];
    if (!ReadRaw(b, 4)) {
        text.Empty(0);
        Underrun();
        return false;
    }
    const uint32_t length = LoadLE<uint32_t>(b);
    if (length == 0) {
        // A string that holds no storage is empty already (most empty fields
        // are read into new strings); emptying it would allocate.
        if (text.GetData()) text.Empty(0);
        return true;
    }
    // The length comes from the peer: compare it with what remains, never add it to the cursor.
    if (length > GetRemaining()) {
        text.Empty(0);
        Underrun();
        return false;
    }
    const char* bytes = reinterpret_cast<const char*>(m_data + m_cursor);
    if (IsUTF8Encoded()) text.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(bytes), length);
    else if (m_strict) text.SetFromLatin1(bytes, length);
    else text.SetFromLocal8Bit(bytes, length);
    m_cursor += length;
    return true;
}

// ---------------------------------------------------------------------------
// Loading and checksum

uint32_t CZQReqBuffer::LoadBufferFromBuffer(const CZQBuffer& source) {
    const uint32_t size = source.GetAllocatedLength();
    if (size < kHeaderSize || !source.GetData()) return 0;
    if (&source != this) {
        GrowTo(size, false);
        std::memcpy(m_data, source.GetData(), size);
    }
    m_used = size;
    m_cursor = kHeaderSize;
    return m_data[0] == kRequestVersion ? size : 0;
}

uint32_t CZQReqBuffer::AdoptBuffer(CZQBuffer& source) {
    if (&source == this) return LoadBufferFromBuffer(static_cast<const CZQBuffer&>(source));
    const uint32_t size = source.GetAllocatedLength();
    if (size < kHeaderSize || !source.GetData()) return 0;
    StealContentsFrom(source);
    m_used = size;
    m_cursor = kHeaderSize;
    return m_data[0] == kRequestVersion ? size : 0;
}

void CZQReqBuffer::TakeStorage(CZQReqBuffer& other) {
    if (&other == this) return;
    StealContentsFrom(other);
    m_used = other.m_used;
    m_strict = other.m_strict;
    m_cursor = kHeaderSize;
    m_storageMayBeTaken = false;
    other.m_used = 0;
    other.m_cursor = 0;
    other.m_storageMayBeTaken = false;
}

uint32_t CZQReqBuffer::LoadBufferFromBuffer(const CZQReqBuffer& source) {
    const uint32_t sourceUsed = source.m_used;
    const uint32_t size = LoadBufferFromBuffer(static_cast<const CZQBuffer&>(source));
    if (size == 0) return 0;
    m_used = sourceUsed < size ? sourceUsed : size;
    return size;
}

uint32_t CZQReqBuffer::LoadBufferFromFile(CZQFile& file, uint32_t length) {
    if (length < kHeaderSize) return 0;
    GrowTo(length, false);
    uint32_t got = file.Read(m_data, length);
    if (got > length) got = length;
    m_used = got;
    m_cursor = kHeaderSize;
    // Fewer bytes than a header are no buffer, whatever the storage held before.
    return got >= kHeaderSize && m_data[0] == kRequestVersion ? got : 0;
}

uint32_t CZQReqBuffer::LoadDetailFromFile(CZQFile& file, uint32_t length) {
    const uint64_t want = uint64_t(length) + kHeaderSize;
    if (want > UINT32_MAX) throw std::bad_alloc();
    GrowTo(static_cast<uint32_t>(want), true);
    uint32_t got = length ? file.Read(m_data + kHeaderSize, length) : 0;
    if (got > length) got = length;
    m_used = kHeaderSize + got;
    m_cursor = kHeaderSize;
    return got;
}

uint32_t CZQReqBuffer::GetChecksum() const {
    if (!m_data || static_cast<int32_t>(m_used) <= 0) return 0;
    const uint32_t n = ValidEnd();
    // The low bits of eight bytes at a time are added into eight byte-wide
    // counters (each takes at most 255 words before it is folded), then the
    // counters are summed by one multiply; no bit-count instruction is needed.
    constexpr uint64_t kLowBits = 0x0101010101010101ULL;
    uint32_t count = 0;
    uint32_t i = 0;
    while (i + 8 <= n) {
        uint32_t words = (n - i) / 8;
        if (words > 255) words = 255;
        uint64_t lanes = 0;
        for (const uint32_t stop = i + words * 8; i < stop; i += 8) {
            uint64_t w;
            std::memcpy(&w, m_data + i, 8);
            lanes += w & kLowBits;
        }
        // Each byte of lanes holds at most 255; the sum of the eight lands in
        // the top byte and below (at most 2040 < 2^16).
        const uint64_t low = lanes & 0x00FF00FF00FF00FFULL;
        const uint64_t high = (lanes >> 8) & 0x00FF00FF00FF00FFULL;
        count += static_cast<uint32_t>(((low + high) * 0x0001000100010001ULL) >> 48);
    }
    for (; i < n; ++i) count += m_data[i] & 1u;
    return count;
}

// ---------------------------------------------------------------------------
// Free operations

void PadRequestBufferToMinLengthOf(CZQReqBuffer& buffer, uint32_t minimum) {
    static const uint8_t kZeros[256] = {};
    const uint64_t target = uint64_t(minimum) + 1;
    uint64_t have = buffer.GetDetailLength();
    while (have < target) {
        uint64_t chunk = target - have < sizeof kZeros ? target - have : sizeof kZeros;
        buffer.AddDetail(kZeros, static_cast<unsigned int>(chunk));
        uint64_t now = buffer.GetDetailLength();
        if (now <= have) break;  // a storage override that counts nothing
        have = now;
    }
}

void EncryptAndAddPasswordStringToRequestBuffer(CZQReqBuffer& buffer, const CZQString& password) {
    CZQString scrambled;
    EncryptString(password.GetSafeStringPtr(), scrambled, kPasswordMinLength, kPasswordKey);
    buffer += scrambled;
}

void GetAndDecryptPasswordStringFromRequestBuffer(CZQReqBuffer& buffer, CZQString& password) {
    CZQString scrambled;
    buffer.GetDetail(scrambled);
    DecryptString(scrambled.GetSafeStringPtr(), password, kPasswordKey);
}
