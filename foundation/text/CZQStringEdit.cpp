// CZQString editing: inserting, replacing, white space, case and line ends.
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/text/CZQString.h"
#include "foundation/text/CZQStringInternal.h"

using namespace czqstring_detail;

namespace {

// Decodes the character at p for the white-space rules: code point and byte
// count, or -1 for an illegal byte (never white space).
inline int DecodeAt(const uint8_t* p, size_t available, uint32_t* cp) {
    if (*p < 0x80) {
        *cp = *p;
        return 1;
    }
    return DecodeOne(p, available, cp);
}

inline bool IsSpaceAt(const uint8_t* p, size_t available, int* len) {
    uint32_t cp;
    int n = DecodeAt(p, available, &cp);
    *len = n < 0 ? 1 : n;
    return n > 0 && CZQStringUnicodeTables::IsWhiteSpace(cp);
}

}  // namespace

// ---------------------------------------------------------------------------
// Splicing

void CZQString::Protected_ReplaceBytesAtByte(unsigned int pos, unsigned int count, const unsigned char* bytes,
                                             unsigned int byteCount) {
    if (!bytes) byteCount = 0;
    std::string copy;
    if (byteCount && PointsIntoSelf(bytes)) {
        copy.assign(reinterpret_cast<const char*>(bytes), byteCount);
        bytes = reinterpret_cast<const unsigned char*>(copy.data());
    }
    PrepareForChange();
    if (pos > m_byteLength) pos = m_byteLength;
    if (count > m_byteLength - pos) count = m_byteLength - pos;
    uint64_t newLen64 = static_cast<uint64_t>(m_byteLength) - count + byteCount;
    uint32_t newLen = CheckedLength(newLen64);
    uint32_t oldLen = m_byteLength;
    if (newLen + 1 > m_length) {
        // Exactly the new size: head, bytes and tail into a new block.
        uint8_t* block = static_cast<uint8_t*>(std::malloc(newLen + 1));
        if (!block) throw std::bad_alloc();
        if (pos) std::memcpy(block, m_data, pos);
        if (byteCount) std::memcpy(block + pos, bytes, byteCount);
        uint32_t tail = oldLen - pos - count;
        if (tail) std::memcpy(block + pos + byteCount, m_data + pos + count, tail);
        AdoptBlock(block, newLen + 1, newLen);
        return;
    }
    uint32_t tail = oldLen - pos - count;
    if (tail) std::memmove(m_data + pos + byteCount, m_data + pos + count, tail);
    if (byteCount) std::memcpy(m_data + pos, bytes, byteCount);
    SetLengthAndTerminate(newLen);
}

// ---------------------------------------------------------------------------
// Inserting

void CZQString::InsertUTF8(const unsigned char* text, unsigned int pos) {
    if (!text || !*text) return PrepareForChange();
    uint32_t n = CheckedLength(std::strlen(reinterpret_cast<const char*>(text)));
    if (pos >= m_byteLength) {
        AppendBytes(text, n);
        return;
    }
    std::string copy;
    if (PointsIntoSelf(text)) {
        copy.assign(reinterpret_cast<const char*>(text), n);
        text = reinterpret_cast<const unsigned char*>(copy.data());
    }
    PrepareForChange();
    while (pos < m_byteLength && IsContinuation(m_data[pos])) ++pos;
    Protected_ReplaceBytesAtByte(pos, 0, text, n);
}

void CZQString::InsertRaw(const unsigned char* bytes, unsigned int pos) {
    if (!bytes || !*bytes) return PrepareForChange();
    uint32_t n = CheckedLength(std::strlen(reinterpret_cast<const char*>(bytes)));
    if (pos >= m_byteLength) {
        AppendBytes(bytes, n);
        return;
    }
    Protected_ReplaceBytesAtByte(pos, 0, bytes, n);
}

void CZQString::Insert(const char* text, unsigned int pos) {
    if (!text || !*text) return PrepareForChange();
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    size_t n = std::strlen(text);
    if (IsLegalUTF8(p, n)) {
        InsertUTF8(p, pos);
        return;
    }
    std::string out;
    DetectToUTF8(p, n, out);
    InsertUTF8(reinterpret_cast<const unsigned char*>(out.c_str()), pos);
}

void CZQString::Insert(const CZQString& text, unsigned int pos) {
    if (text.m_byteLength == 0) return PrepareForChange();
    if (&text == this) {
        CZQString copy(text.GetSafeStringPtr());
        InsertUTF8(reinterpret_cast<const unsigned char*>(copy.GetSafeStringPtr()), pos);
        return;
    }
    InsertUTF8(reinterpret_cast<const unsigned char*>(text.GetSafeStringPtr()), pos);
}

void CZQString::Insert(const CZQString* text, unsigned int pos) {
    if (!text) return PrepareForChange();
    Insert(*text, pos);
}

void CZQString::Insert(char c, unsigned int pos) {
    if (!c) return PrepareForChange();
    unsigned char b[2] = {static_cast<unsigned char>(c), 0};
    InsertUTF8(b, pos);
}

void CZQString::InsertLatin1(const char* text, unsigned int pos) {
    if (!text || !*text) return PrepareForChange();
    std::string out;
    Latin1ToUTF8(reinterpret_cast<const uint8_t*>(text), std::strlen(text), out);
    InsertUTF8(reinterpret_cast<const unsigned char*>(out.c_str()), pos);
}

void CZQString::InsertWindows1252(const char* text, unsigned int pos) {
    if (!text || !*text) return PrepareForChange();
    std::string out;
    Windows1252ToUTF8(reinterpret_cast<const uint8_t*>(text), std::strlen(text), out);
    InsertUTF8(reinterpret_cast<const unsigned char*>(out.c_str()), pos);
}

void CZQString::InsertLocal8Bit(const char* text, unsigned int pos) {
    if (!text || !*text) return PrepareForChange();
    std::string out;
    Local8BitToUTF8(text, std::strlen(text), out);
    InsertUTF8(reinterpret_cast<const unsigned char*>(out.c_str()), pos);
}

void CZQString::InsertUCS2(const unsigned short* units, unsigned int pos) {
    if (!units || !*units) return PrepareForChange();
    std::string out;
    UCS2ToUTF8(units, UnsignedLength(units), false, out);
    InsertUTF8(reinterpret_cast<const unsigned char*>(out.c_str()), pos);
}

// ---------------------------------------------------------------------------
// Replacing

bool CZQString::ReplaceCharSequence(const char* find, const char* replacement, int maximum, unsigned int start) {
    if (!replacement) replacement = "";
    // Either text may lie inside this buffer or its cache.
    std::string findCopy, replCopy;
    if (PointsIntoSelf(find)) {
        findCopy = find;
        find = findCopy.c_str();
    }
    if (PointsIntoSelf(replacement)) {
        replCopy = replacement;
        replacement = replCopy.c_str();
    }
    PrepareForChange();
    if (start >= m_byteLength || !find || !*find) return false;
    size_t flen = std::strlen(find), rlen = std::strlen(replacement);
    uint8_t* p = m_data;
    size_t len = m_byteLength;
    int done = 0;
    if (rlen <= flen) {
        size_t w = start, r = start;
        while (maximum <= 0 || done < maximum) {
            const char* hit = std::strstr(reinterpret_cast<char*>(p + r), find);
            if (!hit) break;
            size_t h = static_cast<size_t>(reinterpret_cast<const uint8_t*>(hit) - p);
            if (h > r && w != r) std::memmove(p + w, p + r, h - r);
            w += h - r;
            if (rlen) std::memcpy(p + w, replacement, rlen);
            w += rlen;
            r = h + flen;
            ++done;
        }
        if (done == 0) return false;
        if (len > r) std::memmove(p + w, p + r, len - r);
        w += len - r;
        SetLengthAndTerminate(static_cast<uint32_t>(w));
        return false;
    }
    std::string out;
    size_t r = 0;
    size_t from = start;
    while (maximum <= 0 || done < maximum) {
        const char* hit = std::strstr(reinterpret_cast<char*>(p + from), find);
        if (!hit) break;
        size_t h = static_cast<size_t>(reinterpret_cast<const uint8_t*>(hit) - p);
        if (done == 0) out.reserve(len + (rlen - flen) * 4 + 1);
        out.append(reinterpret_cast<char*>(p + r), h - r);
        out.append(replacement, rlen);
        r = from = h + flen;
        ++done;
    }
    if (done == 0) return false;
    out.append(reinterpret_cast<char*>(p + r), len - r);
    // The new text up to its first NUL.
    SetBytes(out.data(), static_cast<uint32_t>(strnlenCompat(out.data(), CheckedLength(out.size()))));
    return true;
}

bool CZQString::ReplaceChar(char from, char to, bool) {
    PrepareForChange();
    if (from == 0 || !m_data) return false;
    bool any = false;
    for (uint32_t i = 0; i < m_byteLength; ++i) {
        if (m_data[i] != static_cast<uint8_t>(from)) continue;
        any = true;
        if (to == 0) {
            SetLengthAndTerminate(i);
            break;
        }
        m_data[i] = static_cast<uint8_t>(to);
    }
    return any;
}

bool CZQString::ReplaceChar(const char* set, char to) {
    bool inSet[256] = {};
    bool usable = set && *set;
    for (const uint8_t* s = reinterpret_cast<const uint8_t*>(usable ? set : ""); *s; ++s) {
        if (IsContinuation(*s)) usable = false;
        inSet[*s] = true;
    }
    PrepareForChange();
    if (!usable || m_byteLength == 0) return false;
    bool any = false;
    for (uint32_t i = 0; i < m_byteLength; ++i) {
        if (!inSet[m_data[i]]) continue;
        any = true;
        if (to == 0) {
            SetLengthAndTerminate(i);
            break;
        }
        m_data[i] = static_cast<uint8_t>(to);
    }
    return any;
}

bool CZQString::ReplaceStringsInString(const char** finds, const char** replacements, int count) {
    // The patterns may lie in the conversion cache: it is dropped only at the end.
    if (m_byteLength == 0 || !finds || count <= 0) {
        PrepareForChange();
        return true;
    }
    std::string cur(reinterpret_cast<const char*>(m_data), m_byteLength), next;
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const char* find = finds[i];
        if (!find || !*find) continue;
        const char* repl = (replacements && replacements[i]) ? replacements[i] : "";
        size_t flen = std::strlen(find), rlen = std::strlen(repl);
        size_t at = cur.find(find, 0, flen);
        if (at == std::string::npos) continue;
        next.clear();
        next.reserve(cur.size() + (rlen > flen ? (rlen - flen) * 4 : 0));
        size_t r = 0;
        while (at != std::string::npos) {
            next.append(cur, r, at - r);
            next.append(repl, rlen);
            r = at + flen;
            at = cur.find(find, r, flen);
        }
        next.append(cur, r, std::string::npos);
        cur.swap(next);
        changed = true;
    }
    PrepareForChange();
    if (changed) SetBytes(cur.data(), CheckedLength(cur.size()));
    return true;
}

void CZQString::ReplaceCharsAtByte(unsigned int pos, unsigned int chars, const CZQString& text) {
    PrepareForChange();
    if (pos > m_byteLength) pos = m_byteLength;
    while (pos < m_byteLength && IsContinuation(m_data[pos])) ++pos;
    uint32_t end = pos;
    for (unsigned int k = 0; k < chars && end < m_byteLength; ++k) {
        ++end;
        while (end < m_byteLength && IsContinuation(m_data[end])) ++end;
    }
    std::string bytes(text.GetSafeStringPtr());
    Protected_ReplaceBytesAtByte(pos, end - pos, reinterpret_cast<const unsigned char*>(bytes.data()),
                                 CheckedLength(bytes.size()));
}

void CZQString::ReplaceCharsAt(unsigned int pos, unsigned int chars, const CZQString& text) {
    ReplaceCharsAtByte(pos, chars, text);
}

void CZQString::ReplaceCharsAtChar(unsigned int charPos, unsigned int chars, const CZQString& text) {
    PrepareForChange();
    unsigned int pos = CalculateByteIndexForCharIndex(m_data, charPos);
    ReplaceCharsAtByte(pos, chars, text);
}

void CZQString::ReplaceRawBytesAtByteWithStr(int pos, int count, const char* text) {
    // A range outside the text changes nothing (the buffer is still made
    // this string's own, as by every edit).
    if (pos < 0 || count < 0 || !text || static_cast<uint64_t>(pos) > m_byteLength ||
        static_cast<uint64_t>(pos) + static_cast<uint64_t>(count) > m_byteLength)
        return PrepareForChange();
    Protected_ReplaceBytesAtByte(static_cast<unsigned>(pos), static_cast<unsigned>(count),
                                 reinterpret_cast<const unsigned char*>(text), CheckedLength(std::strlen(text)));
}

// ---------------------------------------------------------------------------
// White space

void CZQString::TrimRight() {
    PrepareForChange();
    if (m_byteLength == 0) return;
    const uint8_t* p = m_data;
    uint32_t end = m_byteLength;
    while (end > 0) {
        bool found = false;
        uint32_t cp = 0;
        uint32_t k = end;
        for (uint32_t back = 1; back <= 4 && back <= end; ++back) {
            k = end - back;
            int n = DecodeAt(p + k, back, &cp);
            if (n == static_cast<int>(back)) {
                found = true;
                break;
            }
            if (!IsContinuation(p[k])) break;
        }
        if (!found || !CZQStringUnicodeTables::IsWhiteSpace(cp)) break;
        end = k;
    }
    if (end != m_byteLength) SetLengthAndTerminate(end);
}

void CZQString::TrimLeft() {
    PrepareForChange();
    if (m_byteLength == 0) return;
    uint32_t i = 0;
    int len;
    while (i < m_byteLength && IsSpaceAt(m_data + i, m_byteLength - i, &len)) i += static_cast<uint32_t>(len);
    if (i == 0) return;
    std::memmove(m_data, m_data + i, m_byteLength - i);
    SetLengthAndTerminate(m_byteLength - i);
}

void CZQString::StripWhiteSpace() {
    TrimRight();
    TrimLeft();
}

void CZQString::TrimLeftAscii(const char* set) {
    std::string copy;
    if (PointsIntoSelf(set)) set = (copy = set).c_str();
    PrepareForChange();
    if (!set || m_byteLength == 0) return;
    uint32_t i = 0;
    while (i < m_byteLength && m_data[i] && std::strchr(set, m_data[i])) ++i;
    if (i == 0) return;
    std::memmove(m_data, m_data + i, m_byteLength - i);
    SetLengthAndTerminate(m_byteLength - i);
}

void CZQString::TrimRightAscii(const char* set) {
    std::string copy;
    if (PointsIntoSelf(set)) set = (copy = set).c_str();
    PrepareForChange();
    if (!set || m_byteLength == 0) return;
    uint32_t end = m_byteLength;
    while (end > 0 && m_data[end - 1] && std::strchr(set, m_data[end - 1])) --end;
    if (end != m_byteLength) SetLengthAndTerminate(end);
}

void CZQString::RemoveExtraneousWhiteSpace() {
    PrepareForChange();
    if (m_byteLength == 0) return;
    uint8_t* p = m_data;
    uint32_t len = m_byteLength, r = 0, w = 0;
    int curLen;
    bool curSpace = IsSpaceAt(p, len, &curLen);
    while (r < len) {
        uint32_t next = r + static_cast<uint32_t>(curLen);
        int nextLen = 0;
        bool nextSpace = next < len && IsSpaceAt(p + next, len - next, &nextLen);
        if (!(curSpace && nextSpace)) {
            if (w != r) std::memmove(p + w, p + r, static_cast<size_t>(curLen));
            w += static_cast<uint32_t>(curLen);
        }
        r = next;
        curLen = nextLen;
        curSpace = nextSpace;
    }
    SetLengthAndTerminate(w);
}

bool CZQString::HasNonWhitespaceData() const {
    int len;
    for (uint32_t i = 0; i < m_byteLength; i += static_cast<uint32_t>(len))
        if (!IsSpaceAt(m_data + i, m_byteLength - i, &len)) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Case

#define CZQ_CASE_MAP(mode)                                                                       \
    do {                                                                                         \
        PrepareForChange();                                                                      \
        if (m_byteLength == 0) return;                                                           \
        std::string out_;                                                                        \
        CaseMapUTF8(m_data, m_byteLength, mode, out_);                                                \
        if (out_.size() != m_byteLength || std::memcmp(out_.data(), m_data, m_byteLength) != 0) \
            SetBytes(out_.data(), CheckedLength(out_.size()));                                   \
    } while (0)

void CZQString::MakeUpper() { CZQ_CASE_MAP(1); }
void CZQString::MakeLower() { CZQ_CASE_MAP(0); }
void CZQString::MakeLowerAndConvertNonbreakingSpaces() { CZQ_CASE_MAP(2); }
void CZQString::ConvertNonbreakingSpaces() { CZQ_CASE_MAP(3); }

// ---------------------------------------------------------------------------
// Line ends

void CZQString::CRtoCR_LF() {
    PrepareForChange();
    if (m_byteLength == 0) return;
    std::string out;
    out.reserve(static_cast<size_t>(m_byteLength) * 2 + 1);
    const uint8_t* p = m_data;
    for (uint32_t i = 0; i < m_byteLength; ++i) {
        if (p[i] == '\n') {
            out.append("\r\n");
        } else if (p[i] == '\r') {
            out.append("\r\n");
            if (i + 1 < m_byteLength && p[i + 1] == '\n') ++i;
        } else {
            out.push_back(static_cast<char>(p[i]));
        }
    }
    SetDetected(out.c_str(), static_cast<uint32_t>(strnlenCompat(out.c_str(), CheckedLength(out.size()))));
}

bool CZQString::CR_LFtoCR() {
    if (m_byteLength == 0) {
        PrepareForChange();
        return true;
    }
    return ReplaceCharSequence("\r\n", "\r");
}

void CZQString::StripNewLines() {
    ReplaceCharSequence("\r\n", "");
    ReplaceCharSequence("\n", "");
}

void CZQString::ConvertNewLinesToCarriageReturns() {
    ReplaceCharSequence("\r\n", "\r");
    ReplaceCharSequence("\n", "\r");
}

void CZQString::ConvertNewLinesToSpaces() {
    ReplaceCharSequence("\r\n", " ");
    ReplaceCharSequence("\n", " ");
}

bool CZQString::IsNewline(char c) { return c == '\n' || c == '\r'; }

const char* CZQString::GetOSSpecificEOLChar() { return "\n"; }

// ---------------------------------------------------------------------------
// Appending helpers

void CZQString::AppendMultiple(char c, int count) {
    if (count < 1 || c == 0) return PrepareForChange();
    std::string run(static_cast<size_t>(count), c);
    AppendBytes(run.data(), CheckedLength(run.size()));
}

void CZQString::AppendCommaSeperatedString(const char* text) {
    if (m_byteLength != 0) AppendBytes(", ", 2);
    Append(text);
}

bool CZQString::AppendDirSeperatorIfNotPresent() {
    if (m_byteLength < 2 || m_data[m_byteLength - 1] == '/') {
        PrepareForChange();
        return false;
    }
    AppendBytes("/", 1);
    return true;
}
