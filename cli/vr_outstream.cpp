#include "cli/vr_outstream.h"

#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/text/CZQString.h"

vr_outstream vrcout(vr_outstream::vrstream_stdout);
vr_outstream vrcerr(vr_outstream::vrstream_stderr);

namespace {
int g_deferDepth = 0;
bool g_holding = false;  // standard output is held back
bool g_silent = false;
}  // namespace

void vr_outstream::SetSilent(bool silent) { g_silent = silent; }

VRDeferredStdout::VRDeferredStdout() {
    if (g_deferDepth++ == 0) g_holding = ::isatty(STDOUT_FILENO) != 1;
}

VRDeferredStdout::~VRDeferredStdout() {
    if (--g_deferDepth > 0) return;
    if (g_holding) std::fflush(stdout);
    g_holding = false;
}

bool VRDeferredStdout::Holding() { return g_holding && !g_silent; }

void vr_outstream::WriteBytes(const char* bytes, unsigned long count) {
    if (count == 0 || g_silent) return;
    if (m_type == vrstream_stderr && g_holding) std::fflush(stdout);
    std::fwrite(bytes, 1, count, m_type == vrstream_stderr ? stderr : stdout);
}

vr_outstream& vr_outstream::operator<<(const CZQString& text) {
    WriteBytes(text.GetSafeStringPtr(), std::strlen(text.GetSafeStringPtr()));
    return *this;
}

vr_outstream& vr_outstream::operator<<(const char* text) {
    if (text) WriteBytes(text, std::strlen(text));
    return *this;
}

vr_outstream& vr_outstream::operator<<(char c) {
    WriteBytes(&c, 1);
    return *this;
}

vr_outstream& vr_outstream::operator<<(unsigned short n) {
    char buf[8];
    int len = std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(n));
    WriteBytes(buf, static_cast<unsigned long>(len));
    return *this;
}

vr_outstream& vr_outstream::operator<<(vr_outconst c) {
    if (c == vr_endl) {
        WriteBytes("\n", 1);
        flush();
    }
    return *this;
}

vr_outstream& vr_outstream::operator<<(vr_outstream&) { return *this; }

vr_outstream& vr_outstream::write(const char* bytes, unsigned long count) {
    WriteBytes(bytes, count);
    return *this;
}

vr_outstream& vr_outstream::flush() {
    if (g_silent) return *this;
    std::fflush(m_type == vrstream_stderr ? stderr : stdout);
    return *this;
}

vr_outstream& vr_outstream::flushUnlessDeferred() {
    if (m_type == vrstream_stdout && g_holding) return *this;
    return flush();
}

namespace {

// How many bytes at p[i] (of n) make one control character that is shown as
// "?": 0 for none, 2 for a C1 control in UTF-8.
uint32_t ControlAt(const unsigned char* p, uint32_t i, uint32_t n) {
    const unsigned char c = p[i];
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) return 1;
    if (c == 0xC2 && i + 1 < n && p[i + 1] >= 0x80 && p[i + 1] <= 0x9F) return 2;
    return 0;
}

// Whether any of the eight bytes of w is below 0x20, 0x7F or 0xC2 (the lead
// byte of a C1 control): only such bytes need a closer look.
bool MayHoldControl(uint64_t w) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHigh = 0x8080808080808080ULL;
    auto hasZero = [](uint64_t v) { return ((v - kOnes) & ~v & kHigh) != 0; };
    const bool below20 = ((w - kOnes * 0x20) & ~w & kHigh) != 0;
    return below20 || hasZero(w ^ (kOnes * 0x7F)) || hasZero(w ^ (kOnes * 0xC2));
}

bool HasControls(const unsigned char* p, uint32_t n) {
    uint32_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time where the processor compares that many at
    // once (every x86-64 one): only a block holding a control below 0x20
    // other than a line feed or a tab, a DEL or a 0xC2 is looked at byte by
    // byte (a C1 control's second byte may lie in the next block).
    const __m128i top = _mm_set1_epi8(0x1F);
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i lead = _mm_set1_epi8(static_cast<char>(0xC2));
    for (; i + 16 <= n; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(b, top), b);
        const __m128i allowed = _mm_or_si128(_mm_cmpeq_epi8(b, lineFeed), _mm_cmpeq_epi8(b, tab));
        const __m128i hit = _mm_or_si128(_mm_andnot_si128(allowed, low),
                                         _mm_or_si128(_mm_cmpeq_epi8(b, del), _mm_cmpeq_epi8(b, lead)));
        if (_mm_movemask_epi8(hit) == 0) continue;
        for (uint32_t j = i; j < i + 16; ++j)
            if (ControlAt(p, j, n)) return true;
    }
#endif
    // Eight bytes at a time; a block that may hold one (a line feed does) is
    // looked at byte by byte.
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (!MayHoldControl(w)) continue;
        for (uint32_t j = i; j < i + 8; ++j)
            if (ControlAt(p, j, n)) return true;
    }
    for (; i < n; ++i)
        if (ControlAt(p, i, n)) return true;
    return false;
}

}  // namespace

void VRMakeConsoleSafe(const CZQString& text, CZQString& out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.GetSafeStringPtr());
    uint32_t n = text.GetLength();
    std::string s;
    s.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t control = ControlAt(p, i, n);
        if (control) {
            s += '?';
            i += control - 1;
        } else {
            s += static_cast<char>(p[i]);
        }
    }
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned>(s.size()));
}

void VRWriteConsoleSafe(vr_outstream& stream, const CZQString& text) {
    // Most text has nothing to replace and goes out as it is.
    if (!HasControls(reinterpret_cast<const unsigned char*>(text.GetSafeStringPtr()), text.GetLength())) {
        stream << text;
        return;
    }
    CZQString safe;
    VRMakeConsoleSafe(text, safe);
    stream << safe;
}
