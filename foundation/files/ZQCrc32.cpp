#include "foundation/files/ZQCrc32.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TMOX_CRC_CLMUL 1
#endif

namespace {

// Sixteen tables of 256 words: kSlices[0] is the byte-at-a-time table of the
// reflected polynomial, kSlices[k][b] the CRC of byte b followed by k zero
// bytes, so sixteen bytes fold into the running value with sixteen look-ups.
using SliceTables = std::array<std::array<uint32_t, 256>, 16>;

constexpr SliceTables MakeSliceTables() {
    SliceTables t{};
    for (uint32_t b = 0; b < 256; ++b) {
        uint32_t c = b;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][b] = c;
    }
    for (size_t k = 1; k < 16; ++k)
        for (size_t b = 0; b < 256; ++b) t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFFu];
    return t;
}

constexpr SliceTables kSlices = MakeSliceTables();

inline uint32_t LoadLittle32(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    return v;
}

inline uint32_t Slice4(uint32_t w, size_t first) {
    return kSlices[first + 3][w & 0xFFu] ^ kSlices[first + 2][(w >> 8) & 0xFFu] ^
           kSlices[first + 1][(w >> 16) & 0xFFu] ^ kSlices[first][w >> 24];
}

}  // namespace

uint32_t ZQCrc32UpdatePortable(uint32_t crc, const void* bytes, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    uint32_t c = ~crc;
    while (n >= 16) {
        c = Slice4(LoadLittle32(p) ^ c, 12) ^ Slice4(LoadLittle32(p + 4), 8) ^ Slice4(LoadLittle32(p + 8), 4) ^
            Slice4(LoadLittle32(p + 12), 0);
        p += 16;
        n -= 16;
    }
    while (n-- > 0) c = kSlices[0][(c ^ *p++) & 0xFFu] ^ (c >> 8);
    return ~c;
}

#ifdef TMOX_CRC_CLMUL

namespace {

// Folding the reflected CRC with 64-bit carry-less products: four 128-bit
// lanes advance 512 bits a step (by x^(512+32) and x^(512-32) modulo P),
// join into one lane (the same with 128), the lane shrinks to 64 bits and a
// Barrett reduction gives the 32-bit remainder. Every constant is the
// bit-reflected residue, shifted left by one for the reflected product.
constexpr uint64_t kFold512Lo = 0x0154442bd4ULL;  // x^(4*128+32) mod P
constexpr uint64_t kFold512Hi = 0x01c6e41596ULL;  // x^(4*128-32) mod P
constexpr uint64_t kFold128Lo = 0x01751997d0ULL;  // x^(128+32) mod P
constexpr uint64_t kFold128Hi = 0x00ccaa009eULL;  // x^(128-32) mod P
constexpr uint64_t kFold64 = 0x0163cd6124ULL;     // x^64 mod P
constexpr uint64_t kPolyReflected = 0x01db710641ULL;  // P' (33 bits)
constexpr uint64_t kBarrettMu = 0x01f7011641ULL;       // floor(x^64 / P)'

__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i lane, __m128i k, __m128i next) {
    const __m128i lo = _mm_clmulepi64_si128(lane, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(lane, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

// n is a multiple of 16 and at least 64; crc is the inverted running value.
__attribute__((target("pclmul,sse4.1"))) uint32_t FoldBlocks(uint32_t crc, const unsigned char* p, size_t n) {
    const __m128i* in = reinterpret_cast<const __m128i*>(p);
    __m128i x1 = _mm_loadu_si128(in + 0);
    __m128i x2 = _mm_loadu_si128(in + 1);
    __m128i x3 = _mm_loadu_si128(in + 2);
    __m128i x4 = _mm_loadu_si128(in + 3);
    x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(static_cast<int>(crc)));
    in += 4;
    n -= 64;

    __m128i k = _mm_set_epi64x(static_cast<long long>(kFold512Hi), static_cast<long long>(kFold512Lo));
    while (n >= 64) {
        x1 = Fold(x1, k, _mm_loadu_si128(in + 0));
        x2 = Fold(x2, k, _mm_loadu_si128(in + 1));
        x3 = Fold(x3, k, _mm_loadu_si128(in + 2));
        x4 = Fold(x4, k, _mm_loadu_si128(in + 3));
        in += 4;
        n -= 64;
    }

    k = _mm_set_epi64x(static_cast<long long>(kFold128Hi), static_cast<long long>(kFold128Lo));
    x1 = Fold(x1, k, x2);
    x1 = Fold(x1, k, x3);
    x1 = Fold(x1, k, x4);
    while (n >= 16) {
        x1 = Fold(x1, k, _mm_loadu_si128(in));
        ++in;
        n -= 16;
    }

    // 128 bits to 64: the low half times x^(128-32), added to the high half.
    const __m128i mask32 = _mm_setr_epi32(-1, 0, -1, 0);
    __m128i t = _mm_clmulepi64_si128(x1, k, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), t);
    // 64 bits to 32 more: the low 32 bits times x^64, added to the rest.
    const __m128i k64 = _mm_set_epi64x(0, static_cast<long long>(kFold64));
    t = _mm_srli_si128(x1, 4);
    x1 = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k64, 0x00);
    x1 = _mm_xor_si128(x1, t);

    // Barrett reduction to the 32-bit remainder.
    const __m128i poly = _mm_set_epi64x(static_cast<long long>(kBarrettMu), static_cast<long long>(kPolyReflected));
    t = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly, 0x00);
    x1 = _mm_xor_si128(x1, t);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool DetectCarrylessMultiply() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}

const bool g_hasClmul = DetectCarrylessMultiply();

}  // namespace

bool ZQCrc32HasCarrylessMultiply() { return g_hasClmul; }

uint32_t ZQCrc32Update(uint32_t crc, const void* bytes, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    if (n >= 64 && g_hasClmul) {
        const size_t folded = n & ~static_cast<size_t>(15);
        crc = ~FoldBlocks(~crc, p, folded);
        p += folded;
        n -= folded;
    }
    return n ? ZQCrc32UpdatePortable(crc, p, n) : crc;
}

#else

bool ZQCrc32HasCarrylessMultiply() { return false; }

uint32_t ZQCrc32Update(uint32_t crc, const void* bytes, size_t n) { return ZQCrc32UpdatePortable(crc, bytes, n); }

#endif
