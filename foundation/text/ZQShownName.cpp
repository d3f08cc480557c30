#include "foundation/text/ZQShownName.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The length of the well-formed UTF-8 sequence at p[i] (0: none) and its
// code point.
size_t SequenceAt(const unsigned char* p, size_t i, size_t n, uint32_t& c) {
    const unsigned char b = p[i];
    size_t len = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) len = 2, c = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF) len = 3, c = b & 0x0F, low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
    else if (b >= 0xF0 && b <= 0xF4) len = 4, c = b & 0x07, low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
    else return 0;
    if (i + len > n) return 0;
    for (size_t k = 1; k < len; ++k) {
        const unsigned char t = p[i + k];
        if (t < (k == 1 ? low : 0x80) || t > (k == 1 ? high : 0xBF)) return 0;
        c = (c << 6) | (t & 0x3F);
    }
    return len;
}

// Characters that are shown by their number: C1 controls, bidirectional
// controls, the line and paragraph separators.
bool ShownByNumber(uint32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// How a text is shown: a name alone, or words around names (a backslash
// kept, and line feeds and tabs too when the text has lines).
struct Form {
    bool name;
    bool lines;
};

bool PlainAscii(unsigned char b, Form form) {
    if (b >= 0x20 && b < 0x7F) return b != '\\' || !form.name;
    return form.lines && (b == '\n' || b == '\t');
}

bool ShowsAsItIs(const char* bytes, size_t n, Form form) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Sixteen plain ASCII bytes at a time.
        while (i + 16 <= n) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(b, _mm_set1_epi8(0x1F)), b);
            if (form.lines)
                low = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('\n')),
                                                    _mm_cmpeq_epi8(b, _mm_set1_epi8('\t'))),
                                       low);
            __m128i odd = _mm_cmpeq_epi8(b, _mm_set1_epi8(0x7F));
            if (form.name) odd = _mm_or_si128(odd, _mm_cmpeq_epi8(b, _mm_set1_epi8('\\')));
            if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(low, odd), b)) != 0) break;
            i += 16;
        }
        if (i >= n) break;
#endif
        const unsigned char b = p[i];
        if (PlainAscii(b, form)) {
            ++i;
            continue;
        }
        if (b < 0x80) return false;
        uint32_t c = 0;
        const size_t len = SequenceAt(p, i, n, c);
        if (len == 0 || ShownByNumber(c)) return false;
        i += len;
    }
    return true;
}

void AppendShown(std::string& out, const char* bytes, size_t n, Form form) {
    static const char kHex[] = "0123456789ABCDEF";
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    out.reserve(out.size() + n);
    size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (PlainAscii(b, form)) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (b == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        uint32_t c = 0;
        const size_t len = b < 0x80 ? 0 : SequenceAt(p, i, n, c);
        if (len == 0) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
            ++i;
        } else if (ShownByNumber(c)) {
            out += "\\u{";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 15];
            out += '}';
            i += len;
        } else {
            out.append(bytes + i, len);
            i += len;
        }
    }
}

constexpr Form kName{true, false};

Form TextForm(bool keepLines) { return Form{false, keepLines}; }

}  // namespace

bool ZQShowsAsItIs(const char* bytes, size_t n) { return ShowsAsItIs(bytes, n, kName); }

void ZQAppendShownName(std::string& out, const char* bytes, size_t n) { AppendShown(out, bytes, n, kName); }

bool ZQTextShowsAsItIs(const char* bytes, size_t n, bool keepLines) {
    return ShowsAsItIs(bytes, n, TextForm(keepLines));
}

void ZQAppendShownText(std::string& out, const char* bytes, size_t n, bool keepLines) {
    AppendShown(out, bytes, n, TextForm(keepLines));
}

std::string ZQShownName(const char* bytes, size_t n) {
    std::string out;
    ZQAppendShownName(out, bytes, n);
    return out;
}

CZQString ZQShownName(const CZQString& name) {
    const char* bytes = name.GetSafeStringPtr();
    const size_t n = name.GetLength();
    if (ZQShowsAsItIs(bytes, n)) return name;
    const std::string shown = ZQShownName(bytes, n);
    return CZQString::fromUTF8(shown.data(), static_cast<unsigned int>(shown.size()));
}

std::string ZQShownText(const char* bytes, size_t n, bool keepLines) {
    std::string out;
    ZQAppendShownText(out, bytes, n, keepLines);
    return out;
}

CZQString ZQShownText(const CZQString& text, bool keepLines) {
    const char* bytes = text.GetSafeStringPtr();
    const size_t n = text.GetLength();
    if (ZQTextShowsAsItIs(bytes, n, keepLines)) return text;
    const std::string shown = ZQShownText(bytes, n, keepLines);
    return CZQString::fromUTF8(shown.data(), static_cast<unsigned int>(shown.size()));
}
