#include "foundation/containers/CZQBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

CZQBuffer::CZQBuffer() = default;

CZQBuffer::CZQBuffer(uint32_t n) {
    if (n > 0) {
        m_data = static_cast<uint8_t*>(std::malloc(n));
        if (!m_data) throw std::bad_alloc();
        m_length = n;
    }
}

CZQBuffer::CZQBuffer(const CZQBuffer& other) : CZQBuffer() { CopyFrom(&other); }

CZQBuffer::~CZQBuffer() { std::free(m_data); }

void CZQBuffer::ClearBuffer() {
    if (m_data && m_length) std::memset(m_data, 0, m_length);
}

void CZQBuffer::FreeBuffer() {
    std::free(m_data);
    m_data = nullptr;
    m_length = 0;
}

uint32_t CZQBuffer::GetLength() const { return m_length; }

bool CZQBuffer::GrowTo(uint32_t n, bool keepContents) {
    if (m_length >= n) return true;
    return keepContents ? ReAlloc(n) : Alloc(n);
}

bool CZQBuffer::ReAlloc(uint32_t n) {
    if (n == m_length) return m_data != nullptr;
    if (n == 0) {
        FreeBuffer();
        return false;
    }
    void* p = std::realloc(m_data, n);
    if (!p) throw std::bad_alloc();
    m_data = static_cast<uint8_t*>(p);
    m_length = n;
    return true;
}

bool CZQBuffer::Alloc(uint32_t n) {
    if (n != m_length) return ReAlloc(n);
    return m_data != nullptr;
}

void CZQBuffer::SetBuffer(void* data, uint32_t length) {
    m_data = static_cast<uint8_t*>(data);
    m_length = length;
}

void CZQBuffer::StealContentsFrom(CZQBuffer& other) {
    if (&other == this) return;
    FreeBuffer();
    m_data = std::exchange(other.m_data, nullptr);
    m_length = std::exchange(other.m_length, 0u);
}

void CZQBuffer::CopyFrom(const CZQBuffer* other) {
    if (other == this) return;
    FreeBuffer();
    if (other && other->m_data && other->m_length) {
        Alloc(other->m_length);
        std::memcpy(m_data, other->m_data, other->m_length);
    }
}

CZQBuffer& CZQBuffer::operator=(const CZQBuffer& other) {
    CopyFrom(&other);
    return *this;
}

CZQBuffer& CZQBuffer::operator=(const char* text) {
    if (!text) return *this;
    size_t n = std::strlen(text) + 1;
    if (n > UINT32_MAX) throw std::bad_alloc();
    if (m_length < n) ReAlloc(static_cast<uint32_t>(n));
    std::memmove(m_data, text, n);
    return *this;
}

CZQBuffer& CZQBuffer::operator+=(const CZQBuffer& other) {
    if (other.m_data && other.m_length > 0) AppendToBuffer(other.m_data, other.m_length);
    return *this;
}

void CZQBuffer::AppendToBuffer(const void* bytes, uint32_t n) {
    if (!bytes || n == 0) return;
    if (n > UINT32_MAX - m_length) throw std::bad_alloc();
    uint32_t old = m_length;
    // The source may lie inside our own block, which ReAlloc can move.
    if (m_data && bytes >= m_data && static_cast<const uint8_t*>(bytes) < m_data + m_length) {
        size_t off = static_cast<const uint8_t*>(bytes) - m_data;
        ReAlloc(old + n);
        std::memmove(m_data + old, m_data + off, n);
        return;
    }
    ReAlloc(old + n);
    std::memcpy(m_data + old, bytes, n);
}

bool CZQBuffer::BufferCompare(const CZQBuffer& other) const {
    uint32_t n = GetLength();
    if (n != other.GetLength()) return false;
    if (n == 0) return true;
    if (!m_data || !other.m_data) return m_data == other.m_data;
    return std::memcmp(m_data, other.m_data, n) == 0;
}

void CZQBuffer::dealloc_buff(void* block) { std::free(block); }

void SwapShort(short* v) { SwapUnsignedShort(reinterpret_cast<unsigned short*>(v)); }

void SwapUnsignedShort(unsigned short* v) {
    if (v) *v = static_cast<unsigned short>((*v >> 8) | (*v << 8));
}

void SwapLong(int* v) {
    if (v) *v = static_cast<int>(__builtin_bswap32(static_cast<uint32_t>(*v)));
}

void MacDoubleToPCDouble(double* v) {
    if (!v) return;
    uint64_t bits;
    std::memcpy(&bits, v, 8);
    bits = __builtin_bswap64(bits);
    std::memcpy(v, &bits, 8);
}

void PCDoubleToMacDouble(double* v) { MacDoubleToPCDouble(v); }

void p2cstr(char* s) {
    if (!s) return;
    unsigned n = static_cast<unsigned char>(s[0]);
    std::memmove(s, s + 1, n);
    s[n] = '\0';
}

int32_t StringToNum(const char* text) {
    int32_t v = 0;
    StringToNum(text, &v);
    return v;
}

void StringToNum(const char* text, int32_t* out) {
    if (!out) return;
    *out = 0;
    if (!text || !*text) return;
    // As "%d" reads it, but an out-of-range number saturates instead of being undefined.
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (end == text) return;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    *out = static_cast<int32_t>(v);
}

void SignalPStr_(const unsigned short*) {}
