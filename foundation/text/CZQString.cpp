// CZQString storage, construction, encodings and the UTF-8 helpers.
#include "foundation/text/CZQString.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <utility>

#include "foundation/text/CZQStringInternal.h"

using namespace czqstring_detail;

// ---------------------------------------------------------------------------
// Tables

const char CZQString::trailingBytesForUTF8[256] = {
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,
    2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,3,3,3,3,3,3,3,3,4,4,4,4,5,5,5,5};

// The marker bits that remain when whole UTF-8 bytes are summed with 6-bit shifts. Indexed by the
// number of trailing bytes; entry 1 is (0xC0 << 6) + 0x80 = 0x3080.
const uint32_t CZQString::offsetsFromUTF8[6] = {0x00000000UL, 0x00003080UL, 0x000E2080UL,
                                                0x03C82080UL, 0xFA082080UL, 0x82082080UL};

const uint8_t CZQString::firstByteMark[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

// A byte marked true is a printable character in Windows-1252 but a control code in Latin-1, so
// one hit is enough for IsProbableWindows1252String. From 0xA0 up both encodings agree and the
// byte proves nothing.
const bool CZQString::gbProbableWin1252Char[256] = {
    // 0x00-0x7F
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
    // 0x80-0x8F: 0x81, 0x8D, 0x8F undefined
    true, false, true, true, true, true, true, true, true, true, true, true, true, false, true, false,
    // 0x90-0x9F: 0x90, 0x9D undefined
    false, true, true, true, true, true, true, true, true, true, true, true, true, false, true, true,
    // 0xA0-0xFF
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false};

// Indexed by byte - 0x80. No length is stored: Windows1252ToUTF8 reads it from the first byte, so
// a row must start with a proper lead byte or with an ASCII character, such as the 0x3F for
// undefined bytes.
const unsigned char CZQString::Win1252SpecialChars[128][3] = {
    {0xE2,0x82,0xAC}, {0x3F}, {0xE2,0x80,0x9A}, {0xC6,0x92}, {0xE2,0x80,0x9E}, {0xE2,0x80,0xA6}, {0xE2,0x80,0xA0}, {0xE2,0x80,0xA1},
    {0xCB,0x86}, {0xE2,0x80,0xB0}, {0xC5,0xA0}, {0xE2,0x80,0xB9}, {0xC5,0x92}, {0x3F}, {0xC5,0xBD}, {0x3F},
    {0x3F}, {0xE2,0x80,0x98}, {0xE2,0x80,0x99}, {0xE2,0x80,0x9C}, {0xE2,0x80,0x9D}, {0xE2,0x80,0xA2}, {0xE2,0x80,0x93}, {0xE2,0x80,0x94},
    {0xCB,0x9C}, {0xE2,0x84,0xA2}, {0xC5,0xA1}, {0xE2,0x80,0xBA}, {0xC5,0x93}, {0x3F}, {0xC5,0xBE}, {0xC5,0xB8},
    {0xC2,0xA0}, {0xC2,0xA1}, {0xC2,0xA2}, {0xC2,0xA3}, {0xC2,0xA4}, {0xC2,0xA5}, {0xC2,0xA6}, {0xC2,0xA7},
    {0xC2,0xA8}, {0xC2,0xA9}, {0xC2,0xAA}, {0xC2,0xAB}, {0xC2,0xAC}, {0xC2,0xAD}, {0xC2,0xAE}, {0xC2,0xAF},
    {0xC2,0xB0}, {0xC2,0xB1}, {0xC2,0xB2}, {0xC2,0xB3}, {0xC2,0xB4}, {0xC2,0xB5}, {0xC2,0xB6}, {0xC2,0xB7},
    {0xC2,0xB8}, {0xC2,0xB9}, {0xC2,0xBA}, {0xC2,0xBB}, {0xC2,0xBC}, {0xC2,0xBD}, {0xC2,0xBE}, {0xC2,0xBF},
    {0xC3,0x80}, {0xC3,0x81}, {0xC3,0x82}, {0xC3,0x83}, {0xC3,0x84}, {0xC3,0x85}, {0xC3,0x86}, {0xC3,0x87},
    {0xC3,0x88}, {0xC3,0x89}, {0xC3,0x8A}, {0xC3,0x8B}, {0xC3,0x8C}, {0xC3,0x8D}, {0xC3,0x8E}, {0xC3,0x8F},
    {0xC3,0x90}, {0xC3,0x91}, {0xC3,0x92}, {0xC3,0x93}, {0xC3,0x94}, {0xC3,0x95}, {0xC3,0x96}, {0xC3,0x97},
    {0xC3,0x98}, {0xC3,0x99}, {0xC3,0x9A}, {0xC3,0x9B}, {0xC3,0x9C}, {0xC3,0x9D}, {0xC3,0x9E}, {0xC3,0x9F},
    {0xC3,0xA0}, {0xC3,0xA1}, {0xC3,0xA2}, {0xC3,0xA3}, {0xC3,0xA4}, {0xC3,0xA5}, {0xC3,0xA6}, {0xC3,0xA7},
    {0xC3,0xA8}, {0xC3,0xA9}, {0xC3,0xAA}, {0xC3,0xAB}, {0xC3,0xAC}, {0xC3,0xAD}, {0xC3,0xAE}, {0xC3,0xAF},
    {0xC3,0xB0}, {0xC3,0xB1}, {0xC3,0xB2}, {0xC3,0xB3}, {0xC3,0xB4}, {0xC3,0xB5}, {0xC3,0xB6}, {0xC3,0xB7},
    {0xC3,0xB8}, {0xC3,0xB9}, {0xC3,0xBA}, {0xC3,0xBB}, {0xC3,0xBC}, {0xC3,0xBD}, {0xC3,0xBE}, {0xC3,0xBF},
};

// ---------------------------------------------------------------------------
// Static values (built in this order)

const CZQString CZQString::kEmptyString;
const CZQString CZQString::kGenericPasswordStr("********");
const uint16_t CZQString::kMaxLenOfULongAsStr = CZQString::GetMaxCharsNeededForRange(0, UINT64_MAX);
const uint16_t CZQString::kMaxLenOfInt16AsStr = CZQString::GetMaxCharsNeededForRange(0, 32767);
const uint16_t CZQString::kMaxLenOfInt32AsStr = CZQString::GetMaxCharsNeededForRange(0, 2147483647);


// ---------------------------------------------------------------------------
// Internal helpers shared by the CZQString sources

namespace czqstring_detail {

// The margin of 16 lets callers add a terminator or a few bytes to the result without wrapping 32
// bits.
uint32_t CheckedLength(size_t n) {
    if (n >= UINT32_MAX - 16) throw std::bad_alloc();
    return static_cast<uint32_t>(n);
}

// Checks from the last byte back to the first, falling through from case to case. The caller must
// pass the length that the lead byte implies: a lone 0xE9 with len 1 would be accepted.
bool IsLegalSequence(const uint8_t* s, unsigned len) {
    uint8_t a;
    const uint8_t* p = s + len;
    switch (len) {
    default:
        return false;
    case 4:
        if ((a = *--p) < 0x80 || a > 0xBF) return false;
        [[fallthrough]];
    case 3:
        if ((a = *--p) < 0x80 || a > 0xBF) return false;
        [[fallthrough]];
    case 2:
        // Only the upper limit is tested here, because the lower one depends on the lead byte and
        // comes from the switch below.
        if ((a = *--p) > 0xBF) return false;
        switch (*s) {
        // These leads narrow the second byte: 0xE0 and 0xF0 exclude overlong forms, 0xED the
        // surrogates, 0xF4 values above U+10FFFF. E0 80 80 fails since 0x80 is below 0xA0.
        case 0xE0: if (a < 0xA0) return false; break;
        case 0xED: if (a < 0x80 || a > 0x9F) return false; break;
        case 0xF0: if (a < 0x90) return false; break;
        case 0xF4: if (a < 0x80 || a > 0x8F) return false; break;
        default: if (a < 0x80) return false;
        }
        [[fallthrough]];
    case 1:
        // Refuses a stray continuation byte as well as 0xC0 and 0xC1, which could only start
        // overlong forms.
        if (*s >= 0x80 && *s < 0xC2) return false;
    }
    return *s <= 0xF4;
}

// An empty range and embedded NUL bytes count as legal.
bool IsLegalUTF8(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        // Skip ASCII runs a word at a time.
        while (i + 8 <= n) {
            uint64_t w;
            // memcpy reads the word at any alignment; the mask then tests the top bit of all eight
            // bytes at once.
            std::memcpy(&w, p + i, 8);
            if (w & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= n) break;
        uint8_t b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        unsigned len = static_cast<unsigned>(CZQString::trailingBytesForUTF8[b]) + 1;
        // The table still knows five- and six-byte forms, which are refused here; the second test
        // catches a sequence cut off by the end.
        if (len > 4 || len > n - i) return false;
        if (!IsLegalSequence(p + i, len)) return false;
        i += len;
    }
    return true;
}

// Returns the number of bytes consumed, or -1 with U+FFFD stored, and leaves it to the caller how
// far to skip. At least one byte must be available, as the first is read unchecked.
int DecodeOne(const uint8_t* p, size_t available, uint32_t* cp) {
    uint8_t b = *p;
    if (b < 0x80) {
        *cp = b;
        return 1;
    }
    unsigned n = static_cast<unsigned>(CZQString::trailingBytesForUTF8[b]);
    // n counts trailing bytes only, so n equal to available already means a cut-off sequence.
    if (n >= available || n > 3 || !IsLegalSequence(p, n + 1)) {
        *cp = 0xFFFD;
        return -1;
    }
    // Adds up the raw bytes, marker bits included, and removes the markers in one subtraction: C3
    // A9 gives (0xC3 << 6) + 0xA9 = 0x3169, and minus 0x3080 that is 0xE9.
    uint32_t ch = 0;
    for (unsigned k = 0; k <= n; ++k) {
        ch += p[k];
        if (k < n) ch <<= 6;
    }
    *cp = ch - CZQString::offsetsFromUTF8[n];
    return static_cast<int>(n + 1);
}

unsigned UTF8Size(uint32_t cp) {
    if (cp < 0x80) return 1;
    if (cp < 0x800) return 2;
    if (cp < 0x10000) return 3;
    return 4;
}

// Writes one to four bytes and returns the position after them. It checks nothing: the callers
// provide four bytes of room and sort out surrogates and values above U+10FFFF first. U+20AC
// becomes E2 82 AC.
uint8_t* PutUTF8(uint8_t* o, uint32_t cp) {
    if (cp < 0x80) {
        *o++ = static_cast<uint8_t>(cp);
    } else if (cp < 0x800) {
        *o++ = static_cast<uint8_t>(0xC0 | (cp >> 6));
        *o++ = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *o++ = static_cast<uint8_t>(0xE0 | (cp >> 12));
        *o++ = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    } else {
        *o++ = static_cast<uint8_t>(0xF0 | (cp >> 18));
        *o++ = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
        *o++ = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    }
    return o;
}

void Latin1ToUTF8(const uint8_t* p, size_t n, std::string& out) {
    // Two bytes per character is the worst case; the string is cut to the bytes really written
    // afterwards. 0xE9 becomes C3 A9.
    out.resize(n * 2);
    uint8_t* o = reinterpret_cast<uint8_t*>(&out[0]);
    uint8_t* start = o;
    for (size_t i = 0; i < n; ++i) {
        uint8_t b = p[i];
        if (b < 0x80) {
            *o++ = b;
        } else {
            *o++ = static_cast<uint8_t>(0xC0 | (b >> 6));
            *o++ = static_cast<uint8_t>(0x80 | (b & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(o - start));
}

void Windows1252ToUTF8(const uint8_t* p, size_t n, std::string& out) {
    out.resize(n * 3);
    uint8_t* o = reinterpret_cast<uint8_t*>(&out[0]);
    uint8_t* start = o;
    for (size_t i = 0; i < n; ++i) {
        uint8_t b = p[i];
        if (b < 0x80) {
            *o++ = b;
            continue;
        }
        const unsigned char* row = CZQString::Win1252SpecialChars[b - 0x80];
        *o++ = row[0];
        // The first byte tells the length: 0x3F stands alone, 0xC2 to 0xDF bring one more byte,
        // 0xE0 and above two more. 0x80 thus yields E2 82 AC and 0x81 a question mark.
        if (row[0] > 0xBF) *o++ = row[1];
        if (row[0] > 0xDF) *o++ = row[2];
    }
    out.resize(static_cast<size_t>(o - start));
}

// Code points to UTF-8: a surrogate ends the text, a value above U+10FFFF
// becomes U+FFFD, a NUL ends the text.
void UTF32ToUTF8(const uint32_t* cps, size_t n, std::string& out) {
    out.clear();
    out.reserve(n + 4);
    uint8_t tmp[4];
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = cps[i];
        if (cp == 0) break;
        if (cp >= 0xD800 && cp <= 0xDFFF) break;
        if (cp > 0x10FFFF) cp = 0xFFFD;
        uint8_t* e = PutUTF8(tmp, cp);
        out.append(reinterpret_cast<char*>(tmp), static_cast<size_t>(e - tmp));
    }
}

void UCS2ToUTF8(const unsigned short* u, size_t n, bool swapped, std::string& out) {
    out.clear();
    out.reserve(n + 4);
    uint8_t tmp[4];
    // Reads one unit and swaps its bytes when the text has the opposite byte order, so the
    // surrogate tests below see native values.
    auto unit = [&](size_t i) -> uint32_t {
        unsigned short v = u[i];
        if (swapped) v = static_cast<unsigned short>((v >> 8) | (v << 8));
        return v;
    };
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = unit(i);
        if (cp == 0) break;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 >= n) break;
            uint32_t lo = unit(i + 1);
            if (lo < 0xDC00 || lo > 0xDFFF) break;
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
            // half without its partner ends the text at that point.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            ++i;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            break;
        }
        uint8_t* e = PutUTF8(tmp, cp);
        out.append(reinterpret_cast<char*>(tmp), static_cast<size_t>(e - tmp));
    }
}

// Decodes by the locale currently set for the C library, so the same bytes can give a different
// text under another locale.
void Local8BitToUTF8(const char* p, size_t n, std::string& out) {
    out.clear();
    std::mbstate_t st{};
    std::u32string cps;
    cps.reserve(n);
    size_t i = 0;
    while (i < n) {
        wchar_t wc = 0;
        size_t avail = n - i < 5 ? n - i : 5;
        size_t r = std::mbrtowc(&wc, p + i, avail, &st);
        if (r == 0) break;
        // Invalid and incomplete sequences are treated alike: the conversion state is unspecified
        // after an error and must be reset, one byte is replaced by '@', and decoding resumes at
        // the next byte.
        if (r == static_cast<size_t>(-1) || r == static_cast<size_t>(-2)) {
            st = std::mbstate_t{};
            cps.push_back(U'@');
            ++i;
            continue;
        }
        cps.push_back(static_cast<char32_t>(wc));
        i += r;
    }
    UTF32ToUTF8(reinterpret_cast<const uint32_t*>(cps.data()), cps.size(), out);
}

// Both callers have ruled out UTF-8 before they come here, so the choice is only between the two
// single-byte encodings.
void DetectToUTF8(const uint8_t* p, size_t n, std::string& out) {
    if (CZQString::IsProbableWindows1252String(reinterpret_cast<const char*>(p), static_cast<unsigned>(n)))
        Windows1252ToUTF8(p, n, out);
    else
        Latin1ToUTF8(p, n, out);
}

size_t UnsignedLength(const unsigned short* u) {
    size_t n = 0;
    while (u[n]) ++n;
    return n;
}

size_t UnsignedLength(const unsigned int* u) {
    size_t n = 0;
    while (u[n]) ++n;
    return n;
}

}  // namespace czqstring_detail

// ---------------------------------------------------------------------------
// Storage

void CZQString::DropCache() const {
    // Must run before the text changes, or the conversion getters would go on returning the old
    // text in its other encoding. Pointers they handed out earlier become invalid here.
    if (m_cache) {
        delete m_cache;
        m_cache = nullptr;
    }
    m_flags &= static_cast<uint16_t>(~kCacheMask);
}

// The ranges cover the whole capacity, not just the text in use, and include the conversion cache,
// whose memory disappears with the next change.
bool CZQString::PointsIntoSelf(const void* p) const {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    if (!b) return false;
    if (m_data && b >= m_data && b < m_data + m_length) return true;
    if (m_cache && m_cache->GetData() && b >= m_cache->GetData() &&
        b < m_cache->GetData() + m_cache->GetAllocatedLength())
        return true;
    return false;
}

// Forgets the foreign bytes without freeing them and leaves a string with no buffer; on an own
// buffer it does nothing.
void CZQString::ReleaseBorrowed() {
    if (m_flags & kBorrowed) {
        m_data = nullptr;
        m_length = 0;
        m_byteLength = 0;
        m_flags &= static_cast<uint16_t>(~kBorrowed);
    }
}

// Turns borrowed bytes into an own malloc block, which AdoptBlock can later pass to free. The
// length is measured anew with strlen, so the copy ends at the first NUL. If the allocation fails
// the string still borrows, as the fields change only afterwards.
void CZQString::ConvertShallowCopyStringToDeepCopyIfNeeded() {
    if (!(m_flags & kBorrowed)) return;
    DropCache();
    const uint8_t* src = m_data;
    uint32_t n = src ? CheckedLength(std::strlen(reinterpret_cast<const char*>(src))) : 0;
    uint8_t* block = static_cast<uint8_t*>(std::malloc(n + 1));
    if (!block) throw std::bad_alloc();
    if (n) std::memcpy(block, src, n);
    block[n] = 0;
    m_data = block;
    m_length = n + 1;
    m_byteLength = n;
    m_flags &= static_cast<uint16_t>(~kBorrowed);
}

// To be called before editing the text in place: afterwards there is no stale conversion, and
// writes cannot reach another owner's bytes.
void CZQString::PrepareForChange() {
    DropCache();
    ConvertShallowCopyStringToDeepCopyIfNeeded();
}

// A copy of a shareable string points at this one's bytes instead of duplicating them, so the mark
// suits only a string that outlives its copies and is not changed meanwhile.
void CZQString::SetShareable(bool shareable) {
    if (shareable)
        m_flags |= kShareable;
    else
        m_flags &= static_cast<uint16_t>(~kShareable);
}

// Ensures an own buffer of at least n bytes and never shrinks one; n must include the terminator.
// Being virtual, it is the place where CZQGrowString adds its slack.
bool CZQString::GrowTo(uint32_t n, bool keepContents) {
    if (m_flags & kBorrowed) {
        if (keepContents)
            ConvertShallowCopyStringToDeepCopyIfNeeded();
        else
            ReleaseBorrowed();
    }
    if (m_length < n) {
        bool fresh = m_data == nullptr;
        ReAlloc(n);
        if (fresh) m_data[0] = 0;
    }
    return true;
}

// The buffer must hold n + 1 bytes. Without a buffer only n = 0 makes sense, and then nothing is
// written.
void CZQString::SetLengthAndTerminate(uint32_t n) {
    m_byteLength = n;
    if (m_data) m_data[n] = 0;
}

// Takes ownership of block, which must come from malloc, as it is later released with free. It
// must hold more than n bytes and must not be the current buffer, which is freed first.
void CZQString::AdoptBlock(uint8_t* block, uint32_t capacity, uint32_t n) {
    DropCache();
    if (m_flags & kBorrowed)
        ReleaseBorrowed();
    else
        std::free(m_data);
    m_data = block;
    m_length = capacity;
    m_byteLength = n;
    block[n] = 0;
}

// The old buffer goes before the new pointer is stored, so bytes must not lie in it. bytes[n] has
// to be the terminator, which the capacity n + 1 includes, and the memory must live as long as it
// is borrowed.
void CZQString::BorrowAfterLettingGo(const char* bytes, uint32_t n) {
    DropCache();
    if (m_flags & kBorrowed)
        ReleaseBorrowed();
    else
        CZQBuffer::FreeBuffer();
    m_flags = static_cast<uint16_t>((m_flags & kShareable) | kBorrowed);
    m_data = reinterpret_cast<uint8_t*>(const_cast<char*>(bytes));
    m_length = n + 1;
    m_byteLength = n;
}

// Copes with a source inside the string itself. Each overlap is dealt with before the step that
// would destroy the source: the cache before DropCache, the own text before GrowTo could move the
// block.
void CZQString::SetBytes(const void* bytes, uint32_t n) {
    const uint8_t* src = static_cast<const uint8_t*>(bytes);
    // The common case first: an own buffer with room, no cache, bytes from
    // elsewhere.
    if (!m_cache && !(m_flags & kBorrowed) && n < m_length &&
        (src + n <= m_data || src >= m_data + m_length)) {
        if (n) std::memcpy(m_data, src, n);
        m_data[n] = 0;
        m_byteLength = n;
        m_flags &= static_cast<uint16_t>(~kCacheMask);
        return;
    }
    if (n && m_cache && m_cache->GetData() && src >= m_cache->GetData() &&
        src < m_cache->GetData() + m_cache->GetAllocatedLength()) {
        // A piece of our own conversion cache, which is about to go.
        std::string copy(reinterpret_cast<const char*>(src), n);
        // The copy lies outside both buffers, so the second call takes another path and does not
        // recurse again.
        SetBytes(copy.data(), n);
        return;
    }
    DropCache();
    if (!(m_flags & kBorrowed) && m_data && src >= m_data && src < m_data + m_length) {
        // A piece of our own text: it fits where it is.
        std::memmove(m_data, src, n);
        SetLengthAndTerminate(n);
        return;
    }
    // Borrowed bytes belong to another owner, so a source inside them stays readable after the
    // release.
    ReleaseBorrowed();
    if (n == 0) {
        // Works without a buffer too: a string that had none still has none after being set to
        // empty.
        SetLengthAndTerminate(0);
        return;
    }
    GrowTo(n + 1, false);
    std::memcpy(m_data, src, n);
    SetLengthAndTerminate(n);
}

// The source may be the string's own text or cache. Embedded NUL bytes are copied like others; a
// null pointer or a zero count changes nothing, not even the cache.
void CZQString::AppendBytes(const void* bytes, uint32_t n) {
    if (!bytes || n == 0) return;
    const uint8_t* src = static_cast<const uint8_t*>(bytes);
    // The common case first: an own buffer with room, no cache, bytes from
    // elsewhere.
    if (!m_cache && !(m_flags & kBorrowed) && m_byteLength < m_length && n < m_length - m_byteLength &&
        (src + n <= m_data || src >= m_data + m_length)) {
        std::memcpy(m_data + m_byteLength, src, n);
        m_byteLength += n;
        m_data[m_byteLength] = 0;
        m_flags &= static_cast<uint16_t>(~kCacheMask);
        return;
    }
    // A source in the cache is copied out first, because PrepareForChange deletes the cache.
    if (m_cache && PointsIntoSelf(src) && !(m_data && src >= m_data && src < m_data + m_length)) {
        std::string copy(reinterpret_cast<const char*>(src), n);
        AppendBytes(copy.data(), n);
        return;
    }
    PrepareForChange();
    // Tested by subtraction, so that the sum old + n + 1 below cannot wrap.
    if (n > UINT32_MAX - 16 - m_byteLength) throw std::bad_alloc();
    uint32_t old = m_byteLength;
    if (m_data && src >= m_data && src < m_data + m_length) {
        // GrowTo may move the block, which would leave src dangling; the offset stays good. When
        // "ab" is appended to itself, off is 0, at least 5 bytes are requested and two bytes go to
        // position 2.
        size_t off = static_cast<size_t>(src - m_data);
        GrowTo(old + n + 1, true);
        std::memmove(m_data + old, m_data + off, n);
    } else {
        GrowTo(old + n + 1, true);
        std::memcpy(m_data + old, src, n);
    }
    SetLengthAndTerminate(old + n);
}

// Keeps legal UTF-8 as it is, NUL bytes within count included; anything else is converted, and
// then only up to the first NUL. One illegal byte is enough to send the whole text the second way.
void CZQString::SetDetected(const char* text, uint32_t count) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    if (!p) {
        SetBytes("", 0);
        return;
    }
    if (IsLegalUTF8(p, count)) {
        SetBytes(p, count);
        return;
    }
    std::string out;
    DetectToUTF8(p, strnlenCompat(text, count), out);
    SetBytes(out.data(), CheckedLength(out.size()));
}

// Keeps the capacity and zeroes all of it, not just the first byte. A string without a buffer gets
// one byte, so there is a terminated text afterwards.
void CZQString::ClearBuffer() {
    DropCache();
    ReleaseBorrowed();
    m_byteLength = 0;
    if (m_length < 1) ReAlloc(1);
    std::memset(m_data, 0, m_length);
}

// Ends with no buffer rather than with an empty text; borrowed bytes are forgotten, own ones are
// released through the base class.
void CZQString::FreeBuffer() {
    DropCache();
    if (m_flags & kBorrowed) {
        ReleaseBorrowed();
    } else {
        CZQBuffer::FreeBuffer();
    }
    m_byteLength = 0;
}

void CZQString::Empty(unsigned int reserve) {
    DropCache();
    ReleaseBorrowed();
    m_byteLength = 0;
    // At least one byte, so that even Empty(0) leaves a terminated text.
    if (reserve < 1) reserve = 1;
    if (m_length < reserve) ReAlloc(reserve);
    std::memset(m_data, 0, m_length);
}

void CZQString::FreeString() {
    DropCache();
    m_byteLength = 0;
    FreeBuffer();
}

void CZQString::StealCZQStringFromCZQString(CZQString& other) {
    if (&other == this) return;
    FreeBuffer();
    // All five fields travel together: the borrowed flag must follow the pointer, or a foreign
    // block would be freed, and the cache belongs to the text. The source ends up as an empty
    // string without a buffer.
    m_data = std::exchange(other.m_data, nullptr);
    m_length = std::exchange(other.m_length, 0u);
    m_byteLength = std::exchange(other.m_byteLength, 0u);
    m_flags = std::exchange(other.m_flags, static_cast<uint16_t>(0));
    m_cache = std::exchange(other.m_cache, nullptr);
}

void CZQString::StealCZQStringFromCZQBuffer(CZQBuffer& buffer) {
    if (&buffer == static_cast<CZQBuffer*>(this)) return;
    // The buffer may really be a string. Taking its block blindly could claim bytes it only
    // borrows, so this route makes it own them first.
    if (CZQString* other = dynamic_cast<CZQString*>(&buffer)) {
        // A string hands over its own text (a borrowed one is copied first).
        other->PrepareForChange();
        StealCZQStringFromCZQString(*other);
        m_flags = 0;
        return;
    }
    FreeBuffer();
    m_flags = 0;
    uint32_t cap = buffer.GetAllocatedLength();
    uint8_t* block = buffer.GetData();
    // Pointer and capacity are read beforehand, because this call detaches them from the source;
    // from here on this string owns the block.
    buffer.SetBuffer(nullptr, 0);
    m_data = block;
    m_length = cap;
    m_byteLength = 0;
    if (block && cap) {
        // The text runs to the first NUL; a result equal to cap means that none was found and that
        // one more byte is needed.
        m_byteLength = static_cast<uint32_t>(strnlenCompat(reinterpret_cast<char*>(block), cap));
        // A block without a terminator gets one.
        if (m_byteLength == cap) {
            ReAlloc(CheckedLength(static_cast<size_t>(cap) + 1));
            m_data[cap] = 0;
        }
    } else if (block) {
        // Zero capacity has no room even for a terminator.
        std::free(block);
        m_data = nullptr;
        m_length = 0;
    }
}

// ---------------------------------------------------------------------------
// Construction and assignment

CZQString::CZQString() = default;

CZQString::CZQString(const char* text) {
    if (text) SetDetected(text, CheckedLength(std::strlen(text)));
}

CZQString::CZQString(const char* text, unsigned int count) {
    if (text) SetDetected(text, count);
}

CZQString::CZQString(ConstructorType type, const char* text, unsigned int count) {
    if (!text) {
        // Null text with a type from ctLatin1 to ctWindows1252 leaves the string without a buffer;
        // with another type it gets one byte and an empty text. The range test relies on the order
        // of the enumerators.
        if (type < ctLatin1 || type > ctWindows1252) {
            ReAlloc(1);
            m_data[0] = 0;
        }
        return;
    }
    // Resolved before the switch, so that each conversion receives a real byte count.
    if (count == 0xFFFFFFFF) count = CheckedLength(std::strlen(text));
    switch (type) {
    case ctLatin1: SetFromLatin1(text, count); break;
    case ctUTF8:
    case ctUTF8OrDetect: SetFromUTF8(reinterpret_cast<const unsigned char*>(text), count); break;
    case ctLocal8Bit: SetFromLocal8Bit(text, count); break;
    case ctWindows1252: SetFromWindows1252(text, count); break;
    default:
        ReAlloc(1);
        m_data[0] = 0;
        break;
    }
}

// A shareable source is only pointed at and must outlive this copy; the copy is not shareable
// itself. Otherwise the text is duplicated up to its first NUL, whereas CopyFrom keeps the bytes
// behind it too.
CZQString::CZQString(const CZQString& other) : CZQBuffer() {
    if (other.m_flags & kShareable && other.m_data) {
        m_flags = kBorrowed;
        m_data = other.m_data;
        m_length = other.m_length;
        m_byteLength = other.m_byteLength;
        return;
    }
    if (other.m_data && other.m_byteLength) {
        uint32_t n = CheckedLength(std::strlen(reinterpret_cast<const char*>(other.m_data)));
        if (n) {
            ReAlloc(n + 1);
            std::memcpy(m_data, other.m_data, n);
            SetLengthAndTerminate(n);
        }
    }
}

// Takes over the fields without allocating, which lets it be noexcept; other stays usable as an
// empty string.
CZQString::CZQString(CZQString&& other) noexcept : CZQBuffer() {
    m_data = std::exchange(other.m_data, nullptr);
    m_length = std::exchange(other.m_length, 0u);
    m_byteLength = std::exchange(other.m_byteLength, 0u);
    m_flags = std::exchange(other.m_flags, static_cast<uint16_t>(0));
    m_cache = std::exchange(other.m_cache, nullptr);
}

CZQString::CZQString(char c) {
    ReAlloc(2);
    m_data[0] = static_cast<uint8_t>(c);
    m_data[1] = 0;
    m_byteLength = c ? 1 : 0;
}

CZQString::~CZQString() {
    if (m_cache) DropCache();
    if (m_flags & kBorrowed) {
        // Not ours: forget it so the base destructor does not free it.
        m_data = nullptr;
        m_length = 0;
    }
}

CZQString CZQString::fromLatin1(const char* text, unsigned int count) {
    return CZQString(ctLatin1, text, count);
}

CZQString CZQString::fromUTF8(const char* text, unsigned int count) {
    return CZQString(ctUTF8, text, count);
}

CZQString CZQString::fromLocal8Bit(const char* text, unsigned int count) {
    return CZQString(ctLocal8Bit, text, count);
}

CZQString& CZQString::operator=(const CZQString& other) {
    if (&other == this) return *this;
    if (other.m_flags & kShareable && other.m_data) {
        BorrowTerminatedBytes(reinterpret_cast<const char*>(other.m_data), other.m_byteLength);
        m_length = other.m_length;
        return *this;
    }
    uint32_t n = other.m_data ? CheckedLength(std::strlen(reinterpret_cast<const char*>(other.m_data))) : 0;
    if (n == 0) {
        DropCache();
        ReleaseBorrowed();
        // Unlike SetBytes with no bytes, assigning an empty text ends with a real buffer of at
        // least one byte.
        GrowTo(1, false);
        SetLengthAndTerminate(0);
        return *this;
    }
    SetBytes(other.m_data, n);
    return *this;
}

CZQString& CZQString::operator=(CZQString&& other) noexcept {
    if (&other == this) return *this;
    // The own cache and block go first, as the exchanges below overwrite the only pointers to
    // them.
    DropCache();
    if (m_flags & kBorrowed) {
        m_data = nullptr;
        m_length = 0;
    } else {
        CZQBuffer::FreeBuffer();
    }
    m_data = std::exchange(other.m_data, nullptr);
    m_length = std::exchange(other.m_length, 0u);
    m_byteLength = std::exchange(other.m_byteLength, 0u);
    m_flags = std::exchange(other.m_flags, static_cast<uint16_t>(0));
    m_cache = std::exchange(other.m_cache, nullptr);
    return *this;
}

CZQString& CZQString::operator=(const char* text) {
    if (!text) {
        SetBytes("", 0);
        return *this;
    }
    SetDetected(text, CheckedLength(std::strlen(text)));
    return *this;
}

CZQString& CZQString::operator=(const unsigned char* utf8) {
    SetFromUTF8(utf8);
    return *this;
}

CZQString& CZQString::operator=(const unsigned short* ucs2) {
    SetFromUCS2(ucs2);
    return *this;
}

CZQString& CZQString::operator=(char c) {
    char b[2] = {c, 0};
    SetBytes(b, c ? 1 : 0);
    // SetBytes gives a string without a buffer none when c is 0; this guarantees a terminated
    // text.
    if (!m_data) GrowTo(1, false);
    return *this;
}

// ---------------------------------------------------------------------------
// Setting from an encoding

void CZQString::SetFromUTF8(const unsigned char* text, unsigned int maxBytes) {
    if (!text) {
        SetBytes("", 0);
        return;
    }
    // Stops at a NUL within maxBytes, where SetFromUTF8WithLength goes on. The bytes are stored
    // unchecked; ForceValidUTF8String can repair them later.
    SetBytes(text, static_cast<uint32_t>(strnlenCompat(reinterpret_cast<const char*>(text), maxBytes)));
}

void CZQString::SetFromUTF8(const unsigned char* text) {
    if (!text) {
        SetBytes("", 0);
        return;
    }
    SetBytes(text, CheckedLength(std::strlen(reinterpret_cast<const char*>(text))));
}

// Every counted byte is kept, a NUL first or inside included: these are the
// bytes of a file, a wire field or a line, not a C string.
void CZQString::SetFromUTF8WithLength(const unsigned char* text, unsigned int count) {
    if (!text || count == 0) {
        SetBytes("", 0);
        return;
    }
    SetBytes(text, CheckedLength(count));
}

namespace {

// The bytes a counted 8-bit text is made of: every counted byte, a NUL first
// or inside included (these are a file's line or a wire field, not a C
// string); a count of 0xFFFFFFFF stands for "up to the first NUL".
size_t CountedBytes(const char* text, unsigned int count) {
    return count == 0xFFFFFFFF ? std::strlen(text) : count;
}

}  // namespace

void CZQString::SetFromLatin1(const char* text, unsigned int count) {
    if (!text) {
        SetBytes("", 0);
        return;
    }
    size_t n = CountedBytes(text, count);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    // ASCII bytes are the same in UTF-8, so they are stored directly and the temporary string is
    // saved.
    if (ZQIsAscii(p, n)) {
        SetBytes(p, static_cast<uint32_t>(n));
        return;
    }
    // The conversion is finished in out before SetBytes touches this string, so text may point
    // into its own buffer.
    std::string out;
    Latin1ToUTF8(p, n, out);
    SetBytes(out.data(), CheckedLength(out.size()));
}

void CZQString::SetFromLatin1(const char* text) { SetFromLatin1(text, 0xFFFFFFFF); }

void CZQString::SetFromWindows1252(const char* text, unsigned int count) {
    if (!text) {
        SetBytes("", 0);
        return;
    }
    size_t n = CountedBytes(text, count);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    if (ZQIsAscii(p, n)) {
        SetBytes(p, static_cast<uint32_t>(n));
        return;
    }
    std::string out;
    Windows1252ToUTF8(p, n, out);
    SetBytes(out.data(), CheckedLength(out.size()));
}

void CZQString::SetFromWindows1252(const char* text) { SetFromWindows1252(text, 0xFFFFFFFF); }

void CZQString::SetFromLocal8Bit(const char* text, unsigned int count) {
    if (!text || count == 0) {
        SetBytes("", 0);
        return;
    }
    std::string out;
    Local8BitToUTF8(text, strnlenCompat(text, count), out);
    SetBytes(out.data(), CheckedLength(out.size()));
}

void CZQString::SetFromLocal8Bit(const char* text) { SetFromLocal8Bit(text, 0xFFFFFFFF); }

// count is in 16-bit units, not bytes. A zero unit or a broken surrogate pair ends the text early,
// so fewer may be used.
void CZQString::SetFromUCS2(const unsigned short* units, unsigned int count, bool byteSwapped) {
    if (!units) {
        SetBytes("", 0);
        return;
    }
    std::string out;
    UCS2ToUTF8(units, count, byteSwapped, out);
    SetBytes(out.data(), CheckedLength(out.size()));
}

void CZQString::SetFromUCS2(const unsigned short* units) {
    if (!units) {
        SetBytes("", 0);
        return;
    }
    SetFromUCS2(units, static_cast<unsigned>(UnsignedLength(units)), false);
}

void CZQString::SetFromUTF32(const unsigned int* cps, unsigned int count) {
    if (!cps) {
        SetBytes("", 0);
        return;
    }
    std::string out;
    UTF32ToUTF8(reinterpret_cast<const uint32_t*>(cps), count, out);
    SetBytes(out.data(), CheckedLength(out.size()));
}

void CZQString::SetFromUTF32(const unsigned int* cps) {
    if (!cps) {
        SetBytes("", 0);
        return;
    }
    SetFromUTF32(cps, static_cast<unsigned>(UnsignedLength(cps)));
}

void CZQString::Initialize(const char* text, unsigned int count) {
    if (!text) {
        SetBytes("", 0);
        return;
    }
    // Cuts at the first NUL before the detection, so stray bytes behind it have no say in the
    // encoding.
    SetDetected(text, static_cast<uint32_t>(strnlenCompat(text, count)));
}

void CZQString::InitializeFromUTF8(const unsigned char* text, unsigned int count) { SetFromUTF8(text, count); }
void CZQString::InitializeFromLatin1(const char* text, unsigned int count) { SetFromLatin1(text, count); }
void CZQString::InitializeFromWindows1252(const char* text, unsigned int count) {
    SetFromWindows1252(text, count);
}
void CZQString::InitializeFromLocal8Bit(const char* text, unsigned int count) { SetFromLocal8Bit(text, count); }

// Duplicates the bytes even when the source is shareable. A null pointer frees the buffer, while a
// source without a buffer gives an empty text.
void CZQString::CopyFrom(const CZQString* other) {
    if (other == this) return;
    if (!other) {
        FreeBuffer();
        return;
    }
    if (!other->m_data) {
        SetBytes("", 0);
        return;
    }
    // The whole text, embedded NUL bytes included.
    SetBytes(other->m_data, other->m_byteLength);
}

// ---------------------------------------------------------------------------
// Appending

void CZQString::Append(const CZQString& other) {
    // Bytes behind an embedded NUL are not appended, as strlen sets the count; AppendRawBytes can
    // take them.
    if (!other.m_data || !other.m_byteLength) return;
    AppendBytes(other.m_data, CheckedLength(std::strlen(reinterpret_cast<const char*>(other.m_data))));
}

void CZQString::Append(const CZQString* other) {
    if (other) Append(*other);
}

void CZQString::Append(const char* text) {
    if (!text || !*text) return;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    size_t n = std::strlen(text);
    // Judges this piece alone. When a character is split over two calls, C3 and then A9 arrive as
    // two Latin-1 letters instead of one é, so such pieces belong in AppendRawBytes.
    if (IsLegalUTF8(p, n)) {
        AppendBytes(p, CheckedLength(n));
        return;
    }
    std::string out;
    DetectToUTF8(p, n, out);
    AppendBytes(out.data(), CheckedLength(out.size()));
}

void CZQString::Append(char c) {
    // Adds the byte unconverted, so a multi-byte character can be built byte by byte; a NUL is
    // ignored.
    if (c) AppendBytes(&c, 1);
}

void CZQString::AppendUTF8(const unsigned char* text) {
    if (!text || !*text) return;
    AppendBytes(text, CheckedLength(std::strlen(reinterpret_cast<const char*>(text))));
}

void CZQString::AppendLatin1(const char* text) {
    if (!text || !*text) return;
    std::string out;
    Latin1ToUTF8(reinterpret_cast<const uint8_t*>(text), std::strlen(text), out);
    AppendBytes(out.data(), CheckedLength(out.size()));
}

void CZQString::AppendWindows1252(const char* text) {
    if (!text || !*text) return;
    std::string out;
    Windows1252ToUTF8(reinterpret_cast<const uint8_t*>(text), std::strlen(text), out);
    AppendBytes(out.data(), CheckedLength(out.size()));
}

void CZQString::AppendLocal8Bit(const char* text) {
    if (!text || !*text) return;
    std::string out;
    Local8BitToUTF8(text, std::strlen(text), out);
    AppendBytes(out.data(), CheckedLength(out.size()));
}

void CZQString::AppendUCS2(const unsigned short* units) {
    if (!units || !*units) return;
    std::string out;
    UCS2ToUTF8(units, UnsignedLength(units), false, out);
    AppendBytes(out.data(), CheckedLength(out.size()));
}

void CZQString::AppendUCS2(unsigned short unit) {
    // One unit cannot hold a surrogate pair, so a lone half is ignored, as is zero.
    if (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF)) return;
    uint8_t tmp[4];
    uint8_t* e = PutUTF8(tmp, unit);
    AppendBytes(tmp, static_cast<uint32_t>(e - tmp));
}

void CZQString::AppendRawBytes(const char* bytes, int count) {
    // The signed count is checked before the cast, which would turn -1 into a huge length.
    if (!bytes || count < 1) return;
    AppendBytes(bytes, static_cast<uint32_t>(count));
}

CZQString& CZQString::operator+=(const CZQString& other) {
    Append(other);
    return *this;
}
CZQString& CZQString::operator+=(const CZQString* other) {
    Append(other);
    return *this;
}
CZQString& CZQString::operator+=(const char* text) {
    Append(text);
    return *this;
}
CZQString& CZQString::operator+=(const unsigned char* utf8) {
    AppendUTF8(utf8);
    return *this;
}
CZQString& CZQString::operator+=(const unsigned short* ucs2) {
    AppendUCS2(ucs2);
    return *this;
}
CZQString& CZQString::operator+=(char c) {
    Append(c);
    return *this;
}

bool CZQString::operator==(const CZQString& other) const {
    if (m_byteLength != other.m_byteLength) return false;
    // With equal lengths memcmp covers every byte, NULs included. Two empty strings are equal
    // whether or not they have a buffer.
    return m_byteLength == 0 || std::memcmp(m_data, other.m_data, m_byteLength) == 0;
}

bool CZQString::operator==(const char* text) const {
    // A null pointer equals nothing, not even an empty string.
    if (!text) return false;
    return Compare(text, false) == 0;
}

// ---------------------------------------------------------------------------
// Conversions out

CZQBuffer& CZQString::CacheOfKind(uint16_t kind) const {
    // One buffer serves all conversions, with a flag naming its present content. Asking for
    // another encoding overwrites it, so a returned pointer holds only until the next conversion
    // of a different kind or the next change of the text.
    if (!m_cache) m_cache = new CZQBuffer();
    m_flags = static_cast<uint16_t>((m_flags & ~kCacheMask) | kind);
    return *m_cache;
}

const char* CZQString::GetLatin1Ptr() const {
    if (!m_data || m_byteLength == 0) return GetSafeStringPtr();
    if ((m_flags & kCacheLatin1) && m_cache && m_cache->GetData()) return reinterpret_cast<const char*>(m_cache->GetData());
    const uint8_t* p = m_data;
    // Pure ASCII is its own Latin-1 form. A count of characters equal to the
    // byte length is not enough: a lead byte with no continuation byte after
    // it counts as one character, and handed back as it is it would read as
    // a Latin-1 letter the text does not hold.
    if (std::all_of(p, p + m_byteLength, [](uint8_t b) { return b != 0 && b < 0x80; })) return GetSafeStringPtr();
    CZQBuffer& c = CacheOfKind(kCacheLatin1);
    // Each step below writes one byte for the one or two it reads, so this size suffices with the
    // terminator.
    c.GrowTo(m_byteLength + 1, false);
    uint8_t* o = c.GetData();
    size_t i = 0;
    for (;;) {
        // Reading p[i + 1] further down stays within bounds: the terminator follows the last byte
        // and is no continuation byte.
        uint8_t b = p[i];
        if (b == 0) break;
        if (b < 0x80) {
            *o++ = b;
            ++i;
        } else if ((b == 0xC2 || b == 0xC3) && (p[i + 1] & 0xC0) == 0x80) {
            *o++ = static_cast<uint8_t>((b << 6) | (p[i + 1] & 0x3F));
            // For C3 A9, 0xC3 << 6 is 0x30C0, with 0x29 it becomes 0x30E9, and the cast keeps
            // 0xE9.
            i += 2;
        } else {
            *o++ = '?';
            // Moves on by a byte, not a character: the three bytes of the euro sign give three
            // question marks.
            ++i;
        }
    }
    *o = 0;
    return reinterpret_cast<const char*>(c.GetData());
}

namespace {

// Walks the legal sequences of a NUL-terminated text of n bytes; calls f(cp)
// for each and stops at the terminator or the first illegal or incomplete one.
template <class F>
void WalkCodePoints(const uint8_t* p, uint32_t n, F f) {
    uint32_t i = 0;
    while (i < n) {
        uint8_t b = p[i];
        if (b == 0) break;
        if (b < 0x80) {
            f(static_cast<uint32_t>(b));
            ++i;
            continue;
        }
        unsigned len = static_cast<unsigned>(CZQString::trailingBytesForUTF8[b]) + 1;
        // The remaining length is checked before IsLegalSequence reads that many bytes.
        if (len > 4 || len > n - i || !IsLegalSequence(p + i, len)) break;
        uint32_t cp = b;
        for (unsigned k = 1; k < len; ++k) cp = (cp << 6) + p[i + k];
        f(cp - CZQString::offsetsFromUTF8[len - 1]);
        i += len;
    }
}

}  // namespace

const unsigned short* CZQString::GetUCS2Ptr() const {
    if ((m_flags & kCacheUCS2) && m_cache && m_cache->GetData())
        return reinterpret_cast<const unsigned short*>(m_cache->GetData());
    CZQBuffer& c = CacheOfKind(kCacheUCS2);
    // One unit per text byte is enough, as even a four-byte sequence makes only two units. The
    // last 2 bytes hold the zero unit.
    c.GrowTo(2 * m_byteLength + 2, false);
    unsigned short* o = reinterpret_cast<unsigned short*>(c.GetData());
    if (m_data) {
        WalkCodePoints(m_data, m_byteLength, [&](uint32_t cp) {
            // Splits a code point above U+FFFF: 0x1F600 minus 0x10000 is 0xF600, whose upper ten
            // bits give D83D and lower ten DE00.
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                *o++ = static_cast<unsigned short>(0xD800 + ((cp - 0x10000) >> 10));
                *o++ = static_cast<unsigned short>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                *o++ = 0xFFFD;
            } else {
                *o++ = static_cast<unsigned short>(cp);
            }
        });
    }
    *o = 0;
    return reinterpret_cast<const unsigned short*>(c.GetData());
}

const unsigned int* CZQString::GetUTF32Ptr() const {
    if ((m_flags & kCacheUTF32) && m_cache && m_cache->GetData())
        return reinterpret_cast<const unsigned int*>(m_cache->GetData());
    CZQBuffer& c = CacheOfKind(kCacheUTF32);
    // Four bytes for each text byte cover pure ASCII, the worst case, and four more the zero at
    // the end.
    c.GrowTo(4 * m_byteLength + 4, false);
    unsigned int* o = reinterpret_cast<unsigned int*>(c.GetData());
    if (m_data) {
        WalkCodePoints(m_data, m_byteLength, [&](uint32_t cp) {
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
            *o++ = cp;
        });
    }
    *o = 0;
    return reinterpret_cast<const unsigned int*>(c.GetData());
}

const char* CZQString::GetLocal8BitPtr() const {
    if ((m_flags & kCacheLocal8Bit) && m_cache && m_cache->GetData())
        return reinterpret_cast<const char*>(m_cache->GetData());
    std::u32string cps;
    cps.reserve(m_byteLength);
    if (m_data) {
        WalkCodePoints(m_data, m_byteLength, [&](uint32_t cp) {
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
            cps.push_back(static_cast<char32_t>(cp));
        });
    }
    CZQBuffer& c = CacheOfKind(kCacheLocal8Bit);
    // Depends on the locale in force now. The result is cached, so a later change of locale shows
    // only once the cache is rebuilt.
    size_t cur = MB_CUR_MAX;
    uint32_t need = CheckedLength(m_byteLength + 6 + cur);
    c.GrowTo(need, false);
    size_t pos = 0;
    std::mbstate_t st{};
    char tmp[MB_LEN_MAX > 16 ? MB_LEN_MAX : 16];
    for (char32_t cp : cps) {
        size_t r = std::wcrtomb(tmp, static_cast<wchar_t>(cp), &st);
        // The locale has no such character: '@' takes its place, and the state, unspecified after
        // an error, starts afresh.
        if (r == static_cast<size_t>(-1)) {
            st = std::mbstate_t{};
            tmp[0] = '@';
            r = 1;
        }
        // The first estimate rests on the UTF-8 size, which a local encoding can exceed; the added
        // 1 keeps room for the terminator.
        if (pos + r + 1 > c.GetAllocatedLength()) c.ReAlloc(CheckedLength(c.GetAllocatedLength() + r + 10));
        std::memcpy(c.GetData() + pos, tmp, r);
        pos += r;
    }
    c.GetData()[pos] = 0;
    return reinterpret_cast<const char*>(c.GetData());
}

// ---------------------------------------------------------------------------
// Token scanning

void CZQString::ScanFrom(const char* text, bool toLineEnd, ConstructorType type) {
    // The token may lie inside this string's own buffer: take it first.
    std::string token;
    if (text) {
        while (*text == ' ') ++text;
        // A newline ends the token in either mode, a blank only when toLineEnd is false: " a b"
        // gives "a" or "a b". Tabs are ordinary characters here.
        const char* e = text;
        while (*e && *e != '\n' && (toLineEnd || *e != ' ')) ++e;
        token.assign(text, static_cast<size_t>(e - text));
    }
    // The clearing does not depend on the token, so null or blank-only input leaves an empty
    // string.
    DropCache();
    ReleaseBorrowed();
    SetLengthAndTerminate(0);
    uint32_t n = CheckedLength(token.size());
    if (n == 0) return;
    switch (type) {
    case ctLatin1: SetFromLatin1(token.c_str(), n); break;
    // UTF-8 is stored unchecked; the default branch is the one that detects the encoding.
    case ctUTF8: SetBytes(token.data(), n); break;
    case ctLocal8Bit: SetFromLocal8Bit(token.c_str(), n); break;
    case ctWindows1252: SetFromWindows1252(token.c_str(), n); break;
    default: SetDetected(token.c_str(), n); break;
    }
}

// ---------------------------------------------------------------------------
// UTF-8 helpers

bool CZQString::IsLegalUTF8String(const unsigned char* text, unsigned int count) {
    if (!text) return false;
    return IsLegalUTF8(text, count);
}

bool CZQString::IsLegalUTF8String(const unsigned char* text) {
    if (!text) return false;
    return IsLegalUTF8(text, std::strlen(reinterpret_cast<const char*>(text)));
}

bool CZQString::IsLegalUTF8Sequence(const unsigned char* bytes, unsigned int length) {
    if (!bytes || length < 1 || length > 4) return false;
    // Requires exactly one whole character, because IsLegalSequence itself does not compare the
    // length with the lead byte.
    if (static_cast<unsigned>(trailingBytesForUTF8[bytes[0]]) + 1 != length) return false;
    return IsLegalSequence(bytes, length);
}

bool CZQString::IsProbableWindows1252String(const char* text) {
    return text && IsProbableWindows1252String(text, static_cast<unsigned int>(std::strlen(text)));
}

// Judges every counted byte, past a NUL too (a line read from a file may hold
// one); a count of 0xFFFFFFFF means up to the first NUL.
bool CZQString::IsProbableWindows1252String(const char* text, unsigned int count) {
    if (!text) return false;
    if (count == 0xFFFFFFFF) return IsProbableWindows1252String(text);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    for (unsigned int i = 0; i < count; ++i)
        if (gbProbableWin1252Char[p[i]]) return true;
    return false;
}

int CZQString::UTF8CharToUCS2Char(const unsigned char* p, unsigned int available, unsigned short* out) {
    if (!p || !out) return -1;
    // DecodeOne reads its first byte unchecked, so an empty input must stop here.
    if (available == 0) {
        *out = 0xFFFD;
        return -1;
    }
    uint32_t cp;
    int n = DecodeOne(p, available, &cp);
    if (n < 0) {
        *out = 0xFFFD;
        return -1;
    }
    *out = (cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ? 0xFFFD : static_cast<unsigned short>(cp);
    // For a character beyond 16 bits the output is U+FFFD but n is still 4, so the caller can step
    // over it whole.
    return n;
}

// Counts the bytes that are not continuation bytes, without checking legality: the four bytes of
// "aéb" make 3.
unsigned int CZQString::CalculateCharLength(const unsigned char* text) {
    if (!text) return 0;
    unsigned int chars = 0;
    for (; *text; ++text)
        if ((*text & 0xC0) != 0x80) ++chars;
    return chars;
}

void CZQString::CalculateByteAndCharLengths(const unsigned char* text, unsigned int& bytes, unsigned int& chars) {
    bytes = chars = 0;
    if (!text) return;
    const unsigned char* p = text;
    for (; *p; ++p)
        if ((*p & 0xC0) != 0x80) ++chars;
    bytes = static_cast<unsigned int>(p - text);
}

// An index at or past the end gives the byte length. In "aéb" index 2 gives byte 3, since é takes
// bytes 1 and 2.
unsigned int CZQString::CalculateByteIndexForCharIndex(const unsigned char* text, const unsigned int& charIndex) {
    if (!text || !*text || charIndex == 0) return 0;
    unsigned int chars = 0;
    const unsigned char* p = text;
    for (; *p; ++p) {
        if ((*p & 0xC0) != 0x80) {
            if (chars == charIndex) return static_cast<unsigned int>(p - text);
            ++chars;
        }
    }
    return static_cast<unsigned int>(p - text);
}

unsigned int CZQString::CalculateCharIndexForByteIndex(const unsigned char* text, const unsigned int& byteIndex) {
    if (!text || !*text) return 0xFFFFFFFF;
    unsigned int chars = 0;
    for (unsigned int i = 0; text[i]; ++i) {
        // A byte inside a character has no index, and neither has the terminator: in "aéb" byte 3
        // gives 2, byte 2 gives 0xFFFFFFFF.
        if (i == byteIndex) return (text[i] & 0xC0) == 0x80 ? 0xFFFFFFFF : chars;
        if ((text[i] & 0xC0) != 0x80) ++chars;
    }
    return 0xFFFFFFFF;
}

unsigned int CZQString::GetCharLength() const { return CalculateCharLength(m_data); }

// Returns true only when the text was replaced. p stays valid through the loop, since the result
// gathers in out and is stored at the end.
bool CZQString::ForceValidUTF8String() {
    if (!m_data || m_byteLength == 0) return false;
    const uint8_t* p = m_data;
    // Only the text before the first NUL is examined; a repair therefore also drops whatever
    // followed it.
    size_t n = std::strlen(reinterpret_cast<const char*>(p));
    if (IsLegalUTF8(p, n)) return false;
    std::string out;
    out.reserve(n + 8);
    size_t i = 0;
    while (i < n) {
        uint8_t b = p[i];
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        unsigned len = static_cast<unsigned>(trailingBytesForUTF8[b]) + 1;
        if (len <= 4 && len <= n - i && IsLegalSequence(p + i, len)) {
            out.append(reinterpret_cast<const char*>(p + i), len);
            i += len;
        } else {
            out.append("\xEF\xBF\xBD");
            // Skipping a single byte lets the scan pick up again at the next character: the bytes
            // a, E9, b become a, U+FFFD, b.
            ++i;
        }
    }
    SetBytes(out.data(), CheckedLength(out.size()));
    return true;
}

unsigned long CZQString::strnlenCompat(const char* text, unsigned long max) {
    if (!text) return 0;
    // max bytes without a NUL yield max, which StealCZQStringFromCZQBuffer uses to notice a
    // missing terminator.
    return static_cast<unsigned long>(::strnlen(text, max));
}
