// CZQString comparison, search, substrings, splitting in two and cutting.
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>

#include "foundation/text/CZQString.h"
#include "foundation/text/CZQStringInternal.h"

using namespace czqstring_detail;

namespace czqstring_detail {

// Case-maps n bytes of UTF-8 into out. mode: 0 lower, 1 upper, 2 lower and
// nonbreaking spaces to blanks, 3 nonbreaking spaces only. An illegal byte
// becomes U+FFFD (a stray 0xA0 a blank in modes 2 and 3), or stays as it is
// when keepIllegalBytes is set, so that byte positions carry over.
void CaseMapUTF8(const uint8_t* p, size_t n, int mode, std::string& out, bool keepIllegalBytes) {
    // The input must not lie inside out, because out is emptied before the first byte is read.
    out.clear();
    out.reserve(n + 4);
    const bool nbsp = mode >= 2;
    size_t i = 0;
    uint8_t tmp[4];
    while (i < n) {
        uint8_t b = p[i];
        if (b < 0x80) {
            if (mode == 0 || mode == 2) {
                if (b >= 'A' && b <= 'Z') b = static_cast<uint8_t>(b + 0x20);
            } else if (mode == 1) {
                if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 0x20);
            }
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        uint32_t cp;
        // A negative length marks an illegal byte. Exactly one byte is then consumed, so decoding
        // resumes at the very next byte and a legal character after a broken one still comes
        // through.
        int len = DecodeOne(p + i, n - i, &cp);
        if (len < 0) {
            if (nbsp && b == 0xA0)
                out.push_back(' ');
            else if (keepIllegalBytes)
                out.push_back(static_cast<char>(b));
            else
                out.append("\xEF\xBF\xBD");
            ++i;
            continue;
        }
        // The two bytes C2 A0 shrink to one blank here, so in modes 2 and 3 offsets in out can
        // fall behind those in p.
        if (nbsp && cp == 0xA0) {
            out.push_back(' ');
        } else {
            uint32_t m = cp;
            if (mode == 0 || mode == 2)
                m = CZQStringUnicodeTables::ToLower(cp);
            else if (mode == 1)
                m = CZQStringUnicodeTables::ToUpper(cp);
            // An unchanged character is copied from its source bytes; only a changed one is
            // encoded again. The mapped form may take a different number of bytes, which is why
            // the end returned by PutUTF8 gives the size.
            if (m == cp) {
                out.append(reinterpret_cast<const char*>(p + i), static_cast<size_t>(len));
            } else {
                uint8_t* e = PutUTF8(tmp, m);
                out.append(reinterpret_cast<char*>(tmp), static_cast<size_t>(e - tmp));
            }
        }
        i += static_cast<size_t>(len);
    }
}

}  // namespace czqstring_detail

namespace {

inline uint32_t FoldAscii(uint8_t b) { return (b >= 'A' && b <= 'Z') ? b + 0x20u : b; }

// Decodes one character for the comparison engine: BMP code point or U+FFFD,
// and its byte count (1 for an illegal byte).
inline unsigned DecodeForCompare(const uint8_t* p, unsigned available, uint32_t* cp) {
    // Reached when one side of a comparison has run out. The count of 1 is nominal: the caller
    // clamps it to the bytes left, here 0, so the pointer stays put.
    if (available == 0) {
        *cp = 0xFFFD;
        return 1;
    }
    int n = DecodeOne(p, available, cp);
    if (n < 0) return 1;
    // Surrogates and everything above U+FFFF share one value, so the folded comparison treats two
    // different such characters as equal. The byte count stays the real one, which keeps the walk
    // on character boundaries.
    if (*cp > 0xFFFF || (*cp >= 0xD800 && *cp <= 0xDFFF)) *cp = 0xFFFD;
    return static_cast<unsigned>(n);
}

}  // namespace

// ---------------------------------------------------------------------------
// Comparison

int CZQString::CompareUTF8Buffers(const unsigned char* left, const unsigned char* right, int limit,
                                  bool ignoreCase, unsigned int leftSize, unsigned int rightSize) {
    // A null buffer sorts before any other, and two nulls are equal. A negative limit means no
    // limit.
    if (!left) return right ? -1 : 0;
    if (!right) return 1;
    if (!ignoreCase) {
        // The exact comparison goes by byte values and stops at the first NUL; leftSize and
        // rightSize play no part in it.
        if (limit < 0) return std::strcmp(reinterpret_cast<const char*>(left), reinterpret_cast<const char*>(right));
        return std::strncmp(reinterpret_cast<const char*>(left), reinterpret_cast<const char*>(right),
                            static_cast<size_t>(limit));
    }
    // Sizes include the terminating NUL, and 0 asks for measuring. Callers that know the length
    // therefore pass length + 1, which also keeps an empty string from being taken for an
    // unmeasured one.
    if (leftSize == 0) leftSize = static_cast<unsigned>(std::strlen(reinterpret_cast<const char*>(left))) + 1;
    if (rightSize == 0) rightSize = static_cast<unsigned>(std::strlen(reinterpret_cast<const char*>(right))) + 1;
    if (limit == 0) return 0;
    long long total = 0;
    for (;;) {
        if (leftSize == 0 && rightSize == 0) return 0;
        uint32_t a, b;
        unsigned na, nb;
        // An exhausted side reads as 0xFF, a byte that no legal UTF-8 contains, so it can't match
        // an ASCII byte or pass as the lead byte tested below.
        uint8_t la = leftSize ? *left : 0xFF, rb = rightSize ? *right : 0xFF;
        if (la == rb && la < 0x80) {
            if (la == 0) return 0;
            na = nb = 1;
            goto next;
        }
        if (la == rb && la >= 0xC2 && la <= 0xF4) {
            // Identical legal sequences fold alike: skip the table lookups.
            na = DecodeForCompare(left, leftSize, &a);
            // The first test drops illegal bytes, which count as 1. The second keeps memcmp inside
            // the right buffer; the left one is already covered by the decoder's count.
            if (na > 1 && na <= rightSize && std::memcmp(left, right, na) == 0) {
                nb = na;
                goto next;
            }
        }
        if (la < 0x80 && rb < 0x80) {
            a = FoldAscii(la);
            b = FoldAscii(rb);
            na = nb = 1;
        } else {
            // Each side keeps its own byte count, since two characters that fold to the same code
            // point may be encoded in different lengths.
            na = DecodeForCompare(left, leftSize, &a);
            nb = DecodeForCompare(right, rightSize, &b);
            a = CZQStringUnicodeTables::ToLower(a);
            b = CZQStringUnicodeTables::ToLower(b);
        }
        // The result is the distance between the folded code points, not just -1 or 1: "a" against
        // "C" gives 97 - 99 = -2.
        if (a != b) return static_cast<int>(a) - static_cast<int>(b);
        if (leftSize && *left == 0) return 0;
    next:
        // The limit counts bytes consumed on the left side and is checked after a whole character.
        // With "ABC", "ab" and limit 2, the total reaches 2 after B and b match, so C is never
        // looked at.
        if (limit > 0) {
            total += na;
            if (total >= limit) return 0;
        }
        // Without this clamp a nominal count of 1 on an exhausted side would wrap the unsigned
        // size around and send the pointer past the buffer.
        if (na > leftSize) na = leftSize;
        if (nb > rightSize) nb = rightSize;
        left += na;
        leftSize -= na;
        right += nb;
        rightSize -= nb;
    }
}

int CZQString::Compare(const CZQString& other, bool ignoreCase) const {
    // Two empty strings are equal whether or not either has a buffer.
    if (m_byteLength == 0 && other.m_byteLength == 0) return 0;
    return CompareUTF8Buffers(reinterpret_cast<const unsigned char*>(GetSafeStringPtr()),
                              reinterpret_cast<const unsigned char*>(other.GetSafeStringPtr()), -1, ignoreCase,
                              m_byteLength + 1, other.m_byteLength + 1);
}

int CZQString::Compare(const char* text, bool ignoreCase) const {
    // Null sorts below every string, even an empty one.
    if (!text) return 1;
    // The cast selects the unsigned char overload below. Passing text itself would call this
    // method again without end.
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
    if (IsLegalUTF8String(t)) return Compare(t, ignoreCase);
    CZQString converted(text);
    return Compare(converted, ignoreCase);
}

int CZQString::Compare(const unsigned char* utf8, bool ignoreCase) const {
    if (!utf8) return 1;
    // The final 0 leaves the size of utf8 to be measured, so it must end in a NUL.
    return CompareUTF8Buffers(reinterpret_cast<const unsigned char*>(GetSafeStringPtr()), utf8, -1, ignoreCase,
                              m_byteLength + 1, 0);
}

int CZQString::CompareNumeric(const CZQString& other) const {
    // The shorter string is the smaller one, which orders plain digit strings by value: "9" comes
    // before "10", where a byte comparison would put "10" first. It relies on there being no
    // leading zeros: "007" ranks above "42".
    if (m_byteLength != other.m_byteLength) return m_byteLength < other.m_byteLength ? -1 : 1;
    return std::strcmp(GetSafeStringPtr(), other.GetSafeStringPtr());
}

bool CZQString::CompareIgnoringLinefeedDifferences(const CZQString& a, const CZQString& b) {
    if (!a.m_data || !b.m_data) return a.m_byteLength == 0 && b.m_byteLength == 0;
    const uint8_t* pa = a.m_data;
    const uint8_t* pb = b.m_data;
    // One leading CR is skipped on each side, as the loop does later after each step.
    size_t ia = pa[0] == '\r' ? 1 : 0;
    size_t ib = pb[0] == '\r' ? 1 : 0;
    while (pa[ia] == pb[ib]) {
        if (pa[ia] == 0) {
            if (ia == 0 && ib == 0) return true;
            // Both texts have ended, so the bytes just before the terminators decide. "a\r\n" and
            // "a\n" both end in LF and are equal, while "a\r" and "a" end in CR and 'a' and
            // differ.
            uint8_t ca = ia == 0 ? pa[0] : pa[ia - 1];
            uint8_t cb = ib == 0 ? pb[0] : pb[ib - 1];
            return ca == cb;
        }
        ++ia;
        // Just one CR is skipped, whatever follows it, so "a\rb" equals "ab". A second CR in a row
        // is compared like any other byte.
        if (pa[ia] == '\r') ++ia;
        ++ib;
        if (pb[ib] == '\r') ++ib;
    }
    return false;
}

int CZQString::LocaleAwareCompare(const CZQString& other) const {
    if (m_byteLength == 0 && other.m_byteLength == 0) return 0;
    const char* a = GetSafeStringPtr();
    const char* b = other.GetSafeStringPtr();
    if (m_byteLength == 0 || other.m_byteLength == 0 ||
        (ZQIsAscii(a, m_byteLength) && ZQIsAscii(b, other.m_byteLength)))
        return std::strcmp(a, b);
    // Each string has its own cache, so both forms stay valid together.
    const char* la = GetLocal8BitPtr();
    int r = std::strcoll(la, other.GetLocal8BitPtr());
    // strcoll may rank different texts as equal; the byte comparison then settles the order, so
    // the tie isn't reported as equality.
    if (r != 0) return r;
    return std::strcmp(a, b);
}

int CZQString::stricmpLatin1(const char* a, const char* b) {
    if (!a) return b ? -1 : 0;
    if (!b) return 1;
    return ::strcasecmp(a, b);
}

int CZQString::strnicmpLatin1(const char* a, const char* b, int n) {
    if (!a) return b ? -1 : 0;
    if (!b) return 1;
    // A negative limit becomes a size beyond any text: the whole strings.
    return ::strncasecmp(a, b, static_cast<size_t>(n));
}

bool CZQString::BeginsWith(const CZQString& prefix, bool ignoreCase) const {
    if (prefix.m_byteLength == 0) return true;
    // Only the exact comparison may reject by length, since upper and lower case forms of a letter
    // can differ in byte count.
    if (!ignoreCase && prefix.m_byteLength > m_byteLength) return false;
    return CompareUTF8Buffers(reinterpret_cast<const unsigned char*>(GetSafeStringPtr()),
                              reinterpret_cast<const unsigned char*>(prefix.GetSafeStringPtr()),
                              static_cast<int>(prefix.m_byteLength), ignoreCase, m_byteLength + 1,
                              prefix.m_byteLength + 1) == 0;
}

bool CZQString::EndsWith(const CZQString& suffix, bool ignoreCase) const {
    if (suffix.m_byteLength == 0) return true;
    if (m_byteLength < suffix.m_byteLength) return false;
    const uint8_t* tail = m_data + (m_byteLength - suffix.m_byteLength);
    // A tail that starts on a continuation byte would split a character of this string, so it
    // can't be a match.
    if (IsContinuation(*tail)) return false;
    return CompareUTF8Buffers(tail, suffix.m_data, static_cast<int>(suffix.m_byteLength), ignoreCase,
                              suffix.m_byteLength + 1, suffix.m_byteLength + 1) == 0;
}

// ---------------------------------------------------------------------------
// Search

bool CZQString::InStr(const char* needle, unsigned int start, unsigned int* pos, bool ignoreCase) const {
    if (!needle || !*needle) return false;
    size_t nlen = std::strlen(needle);
    // The sum is taken in 64 bits so that a large start can't wrap. As nlen is at least 1, passing
    // this test also proves that the string isn't empty before its bytes are read.
    if (static_cast<uint64_t>(m_byteLength) < static_cast<uint64_t>(nlen) + start) return false;
    const uint8_t* p = m_data;
    uint32_t s = start;
    while (s < m_byteLength && IsContinuation(p[s])) ++s;
    if (!ignoreCase) {
        const char* hit = std::strstr(reinterpret_cast<const char*>(p + s), needle);
        if (!hit) return false;
        // The position is a byte offset from the beginning of the string, not from start, and pos
        // is left untouched when nothing is found.
        if (pos) *pos = static_cast<unsigned int>(hit - reinterpret_cast<const char*>(p));
        return true;
    }
    std::string rest, low;
    // Illegal bytes are kept, because replacing one with the three bytes of U+FFFD would shift the
    // offset of any later hit.
    CaseMapUTF8(p + s, m_byteLength - s, 0, rest, true);
    CaseMapUTF8(reinterpret_cast<const uint8_t*>(needle), nlen, 0, low, true);
    const char* hit = std::strstr(rest.c_str(), low.c_str());
    if (!hit) return false;
    // The hit is relative to rest, so s is added back: "ab" in "xxAB" from start 1 is found at 1
    // in "xab", giving position 2.
    if (pos) *pos = s + static_cast<unsigned int>(hit - rest.c_str());
    return true;
}

bool CZQString::InStr(const CZQString& needle, unsigned int start, unsigned int* pos, bool ignoreCase) const {
    return InStr(needle.GetSafeStringPtr(), start, pos, ignoreCase);
}

bool CZQString::InStr(const char* needle, unsigned int* pos, bool ignoreCase) const {
    return InStr(needle, 0u, pos, ignoreCase);
}

int CZQString::Find(const CZQString& needle, int start, bool ignoreCase) const {
    // A start equal to the length passes here but still ends in -1, because InStr finds no room
    // for a needle. An empty needle gives -1 too.
    if (start < 0 || static_cast<unsigned>(start) > m_byteLength) return -1;
    unsigned int pos = 0;
    if (!InStr(needle.GetSafeStringPtr(), static_cast<unsigned>(start), &pos, ignoreCase)) return -1;
    return static_cast<int>(pos);
}

bool CZQString::InStrReverse(char c, unsigned int* pos, bool) const {
    // A zero byte is refused because strrchr would report the terminator as a hit.
    if (c == 0 || !m_data) return false;
    const char* hit = std::strrchr(GetSafeStringPtr(), c);
    if (!hit) return false;
    if (pos) *pos = static_cast<unsigned int>(hit - GetSafeStringPtr());
    return true;
}

int CZQString::ReverseFind(char c, bool) const {
    unsigned int pos = 0;
    return InStrReverse(c, &pos) ? static_cast<int>(pos) : -1;
}

unsigned int CZQString::GetCharCount(char c) const {
    if (c == 0) return 0;
    unsigned int n = 0;
    // This counts bytes up to the first NUL, so a c above 0x7F counts parts of multibyte
    // characters.
    for (const char* p = GetSafeStringPtr(); *p; ++p)
        if (*p == c) ++n;
    return n;
}

char CZQString::operator[](unsigned int index) const {
    // An index equal to the length is allowed and reads the terminator. The index counts bytes,
    // not characters.
    if (!m_data || m_byteLength == 0 || index > m_byteLength) return 0;
    return static_cast<char>(m_data[index]);
}

char CZQString::operator[](int index) const {
    return index < 0 ? 0 : (*this)[static_cast<unsigned int>(index)];
}

char CZQString::operator[](short index) const {
    return index < 0 ? 0 : (*this)[static_cast<unsigned int>(index)];
}

// ---------------------------------------------------------------------------
// Substrings

namespace {

// The substring rule for a start already clamped to the length: start moves
// forward off continuation bytes, the end moves forward to a character end.
// Returns the start and the byte count up to an embedded NUL.
void CharRange(const uint8_t* p, uint32_t len, uint32_t& s, uint32_t count, uint32_t& n) {
    if (!p) {
        s = 0;
        n = 0;
        return;
    }
    while (s < len && IsContinuation(p[s])) ++s;
    // The end is measured from the moved start. In the bytes 61 C3 A9 62, start 2 and count 1 move
    // to start 3 and yield 62; start 0 and count 2 extend the end to 3, so the two-byte character
    // stays whole.
    uint64_t e = static_cast<uint64_t>(s) + count;
    if (e > len) e = len;
    while (e < len && IsContinuation(p[e])) ++e;
    n = static_cast<uint32_t>(e - s);
    const void* z = std::memchr(p + s, 0, n);
    if (z) n = static_cast<uint32_t>(static_cast<const uint8_t*>(z) - (p + s));
}

}  // namespace

void CZQString::CorrectRangeForMultibyte(unsigned int& start, unsigned int& count) const {
    // A start beyond the end leaves both arguments as they were.
    if (start > m_byteLength) return;
    uint32_t c = count;
    // A count of 0 means up to the end. Unlike CharRange, this range isn't shortened at an
    // embedded NUL.
    if (c == 0 || c > m_byteLength - start) c = m_byteLength - start;
    if (!m_data) {
        start = 0;
        count = 0;
        return;
    }
    uint32_t s = start;
    while (s < m_byteLength && IsContinuation(m_data[s])) ++s;
    uint64_t e = static_cast<uint64_t>(s) + c;
    if (e > m_byteLength) e = m_byteLength;
    while (e < m_byteLength && IsContinuation(m_data[e])) ++e;
    start = s;
    count = static_cast<unsigned int>(e - s);
}

CZQString* CZQString::SubStr(unsigned int first, unsigned int count) const {
    // Null is returned only for a start beyond the end; a start equal to the length gives an empty
    // string object. The caller owns the result and must delete it.
    if (first > m_byteLength) return nullptr;
    CZQString* out = new CZQString(SubStrMovedCopy(first, count));
    return out;
}

CZQString CZQString::SubStrMovedCopy(unsigned int first, unsigned int count) const {
    CZQString out;
    if (first > m_byteLength) return out;
    uint32_t c = count;
    // Here too a count of 0 means the rest of the string, whereas Mid, Left and GetSubStrInto
    // treat it as nothing.
    if (c == 0 || c > m_byteLength - first) c = m_byteLength - first;
    uint32_t s = first, n = 0;
    CharRange(m_data, m_byteLength, s, c, n);
    if (n) out.SetBytes(m_data + s, n);
    else
        out.SetBytes("", 0);
    return out;
}

void CZQString::GetSubStrInto(CZQString& target, unsigned int start, unsigned int count, bool toEnd) const {
    uint32_t s = start > m_byteLength ? m_byteLength : start;
    uint32_t c = count;
    // toEnd overrides count, even a count of 0.
    if (toEnd) c = m_byteLength - s;
    if (c == 0 || !m_data) {
        target.SetBytes("", 0);
        return;
    }
    uint32_t n = 0;
    CharRange(m_data, m_byteLength, s, c, n);
    target.SetBytes(m_data + s, n);
}

CZQString CZQString::Mid(int start, int count) const {
    CZQString out;
    // A negative start becomes 0 without shortening count, so Mid(-3, 2) of "hello" gives "he".
    uint32_t s = start < 0 ? 0 : static_cast<uint32_t>(start);
    uint32_t c = count < 0 ? 0 : static_cast<uint32_t>(count);
    if (s > m_byteLength) s = m_byteLength;
    if (c > m_byteLength - s) c = m_byteLength - s;
    // The whole string is copied directly, so this path makes no cut at an embedded NUL as
    // CharRange would.
    if (s == 0 && c == m_byteLength && c != 0) return CZQString(*this);
    if (c == 0 || !m_data) return out;
    uint32_t n = 0;
    CharRange(m_data, m_byteLength, s, c, n);
    out.SetBytes(m_data + s, n);
    return out;
}

CZQString CZQString::Left(int n) const {
    uint32_t c = n < 0 ? 0 : static_cast<uint32_t>(n);
    if (c >= m_byteLength) return CZQString(*this);
    CZQString out;
    if (c == 0 || !m_data) return out;
    uint32_t s = 0, len = 0;
    // The end moves forward to finish a character, so the result can be longer than n bytes.
    CharRange(m_data, m_byteLength, s, c, len);
    out.SetBytes(m_data, len);
    return out;
}

CZQString CZQString::Right(int n) const {
    uint32_t c = n < 0 ? 0 : static_cast<uint32_t>(n);
    if (c > m_byteLength) c = m_byteLength;
    CZQString out;
    if (c == 0 || !m_data) return out;
    // The start moves forward off a split character, so the result can be shorter than n bytes:
    // Right(2) of the bytes 61 C3 A9 62 gives just 62.
    uint32_t s = m_byteLength - c, len = 0;
    CharRange(m_data, m_byteLength, s, c, len);
    out.SetBytes(m_data + s, len);
    return out;
}

// ---------------------------------------------------------------------------
// Splitting in two

bool CZQString::SplitStringAt(const CZQString& separator, CZQString& before, CZQString& after) const {
    uint32_t slen = separator.m_byteLength;
    if (slen == 0 || slen > m_byteLength || !m_data) return false;
    const char* p = GetSafeStringPtr();
    const char* hit = std::strstr(p, separator.GetSafeStringPtr());
    // When the separator isn't found, both targets keep their old contents.
    if (!hit) return false;
    uint32_t at = static_cast<uint32_t>(hit - p);
    // The targets may be this string or the separator.
    CZQString b, a;
    b.SetBytes(p, at);
    // Only the first separator splits: "a=b=c" at "=" gives "a" and "b=c".
    a.SetBytes(p + at + slen, m_byteLength - at - slen);
    before = std::move(b);
    after = std::move(a);
    return true;
}

bool CZQString::SplitStringAt(char separator, CZQString& before, CZQString& after) const {
    if (separator == 0) return false;
    char sep[2] = {separator, 0};
    CZQString s;
    s.SetBytes(sep, 1);
    return SplitStringAt(s, before, after);
}

// ---------------------------------------------------------------------------
// Cutting

bool CZQString::TruncateAfterByte(unsigned int n) {
    PrepareForChange();
    // False means nothing was cut. Otherwise the cut moves back to the start of a character,
    // unlike Left: n 2 on the bytes 61 C3 A9 62 leaves just 61.
    if (n >= m_byteLength) return false;
    while (n > 0 && IsContinuation(m_data[n])) --n;
    SetLengthAndTerminate(n);
    return true;
}

bool CZQString::TruncateAfterChar(unsigned int n) {
    PrepareForChange();
    // A character takes at least one byte, so a string of n bytes or fewer can't hold more than n
    // characters and needs no counting.
    if (n >= m_byteLength) return false;
    unsigned int at = CalculateByteIndexForCharIndex(m_data, n);
    if (at >= m_byteLength) return false;
    SetLengthAndTerminate(at);
    return true;
}

bool CZQString::TruncateWithEllipses(unsigned int n, bool full) {
    // The limit is raised to at least 4, so the subtraction below can't wrap and at least 2
    // characters remain.
    unsigned int keep = n < 4 ? 4 : n;
    // Without full, room is made for the two characters appended below: n 10 keeps 8 and ends with
    // 10, while full keeps 10 and ends with 12.
    if (!full) keep -= 2;
    // A string that wasn't cut gets no ellipsis.
    if (!TruncateAfterChar(keep)) return false;
    static const char kEllipsis[] = "\xE2\x80\xA6\xE2\x80\x8F";
    AppendBytes(kEllipsis, 6);
    return true;
}

bool CZQString::TruncateAtFoundChar(unsigned char c, bool fromEnd, bool keepByte) {
    PrepareForChange();
    const char* p = GetSafeStringPtr();
    const char* hit;
    if (fromEnd) {
        // Searching for 0 from the end hits the first NUL, so a string with an embedded NUL is cut
        // there.
        hit = std::strrchr(p, c);
    } else {
        if (c == 0) return false;
        hit = std::strchr(p, c);
    }
    if (!hit) return false;
    uint32_t at = static_cast<uint32_t>(hit - p);
    // In "a/b/c" the last '/' is at 3: keeping it leaves "a/b/", otherwise "a/b" remains.
    if (keepByte && c != 0) ++at;
    // If the kept byte is the last one, there is nothing to cut. The result is still true, as it
    // reports the find, not a change in length.
    if (at < m_byteLength) SetLengthAndTerminate(at);
    return true;
}
