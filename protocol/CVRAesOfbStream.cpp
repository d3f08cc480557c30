/*
 * Produces an AES-256 key stream in output feedback mode with the processor's AES instructions and
 * XORs it into data, which both encrypts and decrypts. CVRAesOfbStream holds the expanded key,
 * while a separate Position holds the last block and how much of it is used. CVRAesOfbAhead runs
 * the same stream on a second thread, which fills a ring of pieces that the reader consumes. The
 * two threads share only the ring, two running byte counts, and the flags and lock for sleeping
 * and waking. A key must be set before any stream is made.
 */
#include "protocol/CVRAesOfbStream.h"

#include <openssl/crypto.h>

#include <atomic>
#include <cstring>
#include <new>
#include <system_error>

#if defined(__x86_64__) || defined(__i386__)
#include <wmmintrin.h>
#define TMOX_HAVE_AES_INSTRUCTIONS 1
#endif

namespace {

std::atomic<bool> g_allowed{true};

#ifdef TMOX_HAVE_AES_INSTRUCTIONS
// Tested at run time because the functions below are compiled for AES through target attributes,
// whatever the build's base processor is. The static keeps the answer after the first call.
bool ProcessorHasAES() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse2");
    }();
    return has;
}

// Each 32-bit word of a XORed with every word below it (the expansion's
// running XOR of the previous round key's words).
__attribute__((target("sse2"))) inline __m128i XorOfWordsBefore(__m128i a) {
    // For words a0, a1, a2, a3 from low to high, the three shifts give a0, a0^a1, a0^a1^a2 and
    // a0^a1^a2^a3.
    __m128i t = _mm_slli_si128(a, 4);
    a = _mm_xor_si128(a, t);
    t = _mm_slli_si128(t, 4);
    a = _mm_xor_si128(a, t);
    t = _mm_slli_si128(t, 4);
    return _mm_xor_si128(a, t);
}

// One step of the AES-256 key expansion: the even round key from the
// previous even one and the assist of the odd one before it.
__attribute__((target("aes,sse2"))) inline __m128i NextEven(__m128i a, __m128i assist) {
    // 0xff copies the top word of the assist into all four places: the last key word, substituted,
    // rotated and XORed with the round constant.
    return _mm_xor_si128(XorOfWordsBefore(a), _mm_shuffle_epi32(assist, 0xff));
}

// The odd round key from the previous odd one and the even one just made.
__attribute__((target("aes,sse2"))) inline __m128i NextOdd(__m128i even, __m128i c) {
    // 0xaa takes the word that is substituted but neither rotated nor mixed with a constant, as
    // AES-256 requires for odd keys. The constant 0 passed here therefore has no effect.
    return _mm_xor_si128(XorOfWordsBefore(c), _mm_shuffle_epi32(_mm_aeskeygenassist_si128(even, 0), 0xaa));
}

// The output must be 16-byte aligned, because the round keys are written with aligned stores and
// later read with aligned loads.
__attribute__((target("aes,sse2"))) void Expand(const unsigned char key[32], unsigned char out[15 * 16]) {
    __m128i* rk = reinterpret_cast<__m128i*>(out);
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
    __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 16));
    _mm_store_si128(rk + 0, a);
    _mm_store_si128(rk + 1, c);
// A macro, since the round constant has to be an immediate known at compile time. The test on i
// stops the last pair after key 14; a key 15 would land just past the 240 bytes of the output.
#define TMOX_AES_ROUND_PAIR(i, rcon)                                   \
    a = NextEven(a, _mm_aeskeygenassist_si128(c, rcon));                \
    _mm_store_si128(rk + (i), a);                                       \
    if ((i) < 14) {                                                     \
        c = NextOdd(a, c);                                              \
        _mm_store_si128(rk + (i) + 1, c);                               \
    }
    TMOX_AES_ROUND_PAIR(2, 0x01)
    TMOX_AES_ROUND_PAIR(4, 0x02)
    TMOX_AES_ROUND_PAIR(6, 0x04)
    TMOX_AES_ROUND_PAIR(8, 0x08)
    TMOX_AES_ROUND_PAIR(10, 0x10)
    TMOX_AES_ROUND_PAIR(12, 0x20)
    TMOX_AES_ROUND_PAIR(14, 0x40)
#undef TMOX_AES_ROUND_PAIR
    a = c = _mm_setzero_si128();
}

// XORs whole key-stream blocks into p (n a multiple of 16) after state,
// leaving state at the last block made.
__attribute__((target("aes,sse2"))) void XorBlocks(const unsigned char* roundKeys, unsigned char state[16],
                                                   unsigned char* p, size_t n) {
    const __m128i* rk = reinterpret_cast<const __m128i*>(roundKeys);
    const __m128i k0 = _mm_load_si128(rk + 0), k1 = _mm_load_si128(rk + 1), k2 = _mm_load_si128(rk + 2),
                  k3 = _mm_load_si128(rk + 3), k4 = _mm_load_si128(rk + 4), k5 = _mm_load_si128(rk + 5),
                  k6 = _mm_load_si128(rk + 6), k7 = _mm_load_si128(rk + 7), k8 = _mm_load_si128(rk + 8),
                  k9 = _mm_load_si128(rk + 9), k10 = _mm_load_si128(rk + 10), k11 = _mm_load_si128(rk + 11),
                  k12 = _mm_load_si128(rk + 12), k13 = _mm_load_si128(rk + 13), k14 = _mm_load_si128(rk + 14);
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    // Each block is the encryption of the one before it, so blocks cannot be made in parallel or
    // out of order.
    for (size_t i = 0; i < n; i += 16) {
        s = _mm_xor_si128(s, k0);
        s = _mm_aesenc_si128(s, k1);
        s = _mm_aesenc_si128(s, k2);
        s = _mm_aesenc_si128(s, k3);
        s = _mm_aesenc_si128(s, k4);
        s = _mm_aesenc_si128(s, k5);
        s = _mm_aesenc_si128(s, k6);
        s = _mm_aesenc_si128(s, k7);
        s = _mm_aesenc_si128(s, k8);
        s = _mm_aesenc_si128(s, k9);
        s = _mm_aesenc_si128(s, k10);
        s = _mm_aesenc_si128(s, k11);
        s = _mm_aesenc_si128(s, k12);
        s = _mm_aesenc_si128(s, k13);
        s = _mm_aesenclast_si128(s, k14);
        __m128i* q = reinterpret_cast<__m128i*>(p + i);
        // Only s is carried to the next block. The data never enters the chain, which is why one
        // routine serves both directions.
        _mm_storeu_si128(q, _mm_xor_si128(s, _mm_loadu_si128(q)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), s);
}
#else
bool ProcessorHasAES() { return false; }
void Expand(const unsigned char*, unsigned char*) {}
void XorBlocks(const unsigned char*, unsigned char*, unsigned char*, size_t) {}
#endif

}  // namespace

// Relaxed order is enough, as the switch guards no other data. It is consulted when a key is set,
// so streams that already have a key go on working after it is turned off.
bool CVRAesOfbStream::Available() { return g_allowed.load(std::memory_order_relaxed) && ProcessorHasAES(); }

void CVRAesOfbStream::SetAllowed(bool allowed) { g_allowed.store(allowed, std::memory_order_relaxed); }

bool CVRAesOfbStream::SetKey(const unsigned char key[32]) {
    // The old key goes first, so a refused call leaves the object without a key instead of with
    // the previous one.
    Wipe();
    if (!Available()) return false;
    Expand(key, m_roundKeys);
    m_hasKey = true;
    return true;
}

void CVRAesOfbStream::Wipe() {
    // OPENSSL_cleanse is used because a plain memset of memory that is not read again may be
    // optimised away.
    OPENSSL_cleanse(m_roundKeys, sizeof m_roundKeys);
    m_hasKey = false;
}

void CVRAesOfbStream::Position::StartAfter(const unsigned char b[16]) {
    for (unsigned i = 0; i < 16; ++i) block[i] = b[i];
    // 16 means that no byte of the block is left to use. The starting block is only the input for
    // the first encryption and is not XORed into data itself.
    used = 16;
}

void CVRAesOfbStream::Position::Wipe() {
    OPENSSL_cleanse(block, sizeof block);
    used = 16;
}

// From a fresh position, 20 bytes take one whole block and 4 bytes of a second, leaving used at 4.
// A following call for 5 bytes takes bytes 4 to 8 of that block and leaves 9, so the split into
// calls does not change the stream.
void CVRAesOfbStream::Xor(Position& at, unsigned char* p, size_t n) const {
    // The rest of the block the last call began.
    while (n && at.used < 16) {
        *p++ ^= at.block[at.used++];
        --n;
    }
    const size_t whole = n & ~size_t(15);
    if (whole) {
        XorBlocks(m_roundKeys, at.block, p, whole);
        p += whole;
        n -= whole;
    }
    if (n) {
        // A block begun: made whole, its first bytes used.
        alignas(16) unsigned char stream[16] = {};
        // XORing into zeros yields the bare key stream. The call also leaves the full block in
        // at.block, where the next call finds the unused rest.
        XorBlocks(m_roundKeys, at.block, stream, 16);
        for (unsigned i = 0; i < n; ++i) p[i] ^= stream[i];
        at.used = static_cast<unsigned>(n);
        OPENSSL_cleanse(stream, sizeof stream);
    }
}

CVRAesOfbAhead::CVRAesOfbAhead(const CVRAesOfbStream& stream, const CVRAesOfbStream::Position& at,
                               uint64_t length)
    : m_stream(stream), m_length(length), m_ring(new (std::nothrow) unsigned char[kPiece * kPieces]) {
    // The position is copied, so working ahead does not move the caller's.
    std::memcpy(m_at.block, at.block, sizeof m_at.block);
    m_at.used = at.used;
    if (!m_ring || !stream.HasKey() || length == 0) return;
    try {
        m_thread = std::thread([this] { Make(); });
    } catch (const std::system_error&) {
        // No thread: the reader makes its stream itself.
    }
}

CVRAesOfbAhead::~CVRAesOfbAhead() {
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Set under the lock so that the maker cannot check the condition, miss the
            // notification and then sleep. The join must come before the ring is wiped, as the
            // maker may still be writing to it.
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    if (m_ring) OPENSSL_cleanse(m_ring.get(), kPiece * kPieces);
}

void CVRAesOfbAhead::Make() {
    const uint64_t ringBytes = kPiece * kPieces;
    for (uint64_t at = 0; at < m_length && !m_stop.load(std::memory_order_relaxed);) {
        const size_t n = m_length - at < kPiece ? static_cast<size_t>(m_length - at) : kPiece;
        // The piece's slot is free once the reader is past what it held.
        if (at + kPiece > m_read.load() + ringBytes) {
            std::unique_lock<std::mutex> guard(m_lock);
            // The flag is raised before the condition is checked again, while the reader stores
            // its count before looking at the flag. One side thus sees the other, and no wake-up
            // is lost.
            m_makerWaits = true;
            m_wake.wait(guard, [&] { return m_stop.load() || at + kPiece <= m_read.load() + ringBytes; });
            m_makerWaits = false;
            if (m_stop) break;
        }
        unsigned char* slot = m_ring.get() + (at / kPiece) % kPieces * kPiece;
        std::memset(slot, 0, n);
        m_stream.Xor(m_at, slot, n);
        at += n;
        // Published only after the piece is complete, since the reader uses bytes below this count
        // without taking the lock.
        m_made.store(at);
        if (m_readerWaits.load()) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_wake.notify_all();
        }
    }
    m_at.Wipe();
}

// Meant for one reading thread, which alone advances m_read, and it needs the maker running,
// because nothing else raises m_made.
bool CVRAesOfbAhead::Xor(unsigned char* p, size_t n) {
    uint64_t read = m_read.load(std::memory_order_relaxed);
    // Subtracting avoids an overflow in read + n. With length 100 and 90 read, a request for 11 is
    // refused before any byte changes.
    if (n > m_length - read) return false;
    while (n) {
        uint64_t made = m_made.load(std::memory_order_acquire);
        if (made <= read) {
            std::unique_lock<std::mutex> guard(m_lock);
            m_readerWaits = true;
            m_wake.wait(guard, [&] { return m_made.load() > read; });
            m_readerWaits = false;
            made = m_made.load();
        }
        // A step ends at the piece boundary, where the next slot may be back at the ring's start.
        // Starting 10 bytes before a boundary, 25 bytes take steps of 10 and 15 if enough is made.
        const size_t inPiece = kPiece - static_cast<size_t>(read % kPiece);
        size_t take = made - read < n ? static_cast<size_t>(made - read) : n;
        if (take > inPiece) take = inPiece;
        const unsigned char* k = m_ring.get() + (read / kPiece) % kPieces * kPiece + read % kPiece;
        for (size_t i = 0; i < take; ++i) p[i] ^= k[i];
        p += take;
        n -= take;
        read += take;
        // Stored after the XOR, because it lets the maker overwrite the bytes just used.
        m_read.store(read);
        if (m_makerWaits.load()) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_wake.notify_all();
        }
    }
    return true;
}
