/*
 * Converts between bytes and Base64 text, between code points and Punycode, and between Unicode
 * host names and their "xn--" form. The host-name functions split a name at the dots, pass single
 * labels through the Punycode routines and join the pieces in a separate string before touching
 * the target, so source and target may be the same object. CZQString supplies the UTF-8 and UTF-32
 * conversions on both sides of that step. The Base64 decoder reads a lookup table fixed at compile
 * time, and its buffer form first sizes the target with CalculateBase64DataSize. No function here
 * keeps state between calls.
 */
#include "foundation/text/CZQBase64.h"

#include <cstring>

namespace Base64 {

const char kValueToDigit[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

namespace {
struct DigitTable {
    unsigned char v[256];
    constexpr DigitTable() : v() {
        // 0xFF marks a byte that is no digit; zero could not serve, being the value of 'A'.
        for (int i = 0; i < 256; ++i) v[i] = 0xFF;
        for (int i = 0; i < 26; ++i) {
            v['A' + i] = static_cast<unsigned char>(i);
            v['a' + i] = static_cast<unsigned char>(26 + i);
        }
        for (int i = 0; i < 10; ++i) v['0' + i] = static_cast<unsigned char>(52 + i);
        v[static_cast<unsigned char>('+')] = 62;
        v[static_cast<unsigned char>('/')] = 63;
    }
};
constexpr DigitTable kTable;
}  // namespace

const unsigned char kDigitToValue[256] = {
#define R16(b) kTable.v[b], kTable.v[b + 1], kTable.v[b + 2], kTable.v[b + 3], kTable.v[b + 4], kTable.v[b + 5], \
               kTable.v[b + 6], kTable.v[b + 7], kTable.v[b + 8], kTable.v[b + 9], kTable.v[b + 10],            \
               kTable.v[b + 11], kTable.v[b + 12], kTable.v[b + 13], kTable.v[b + 14], kTable.v[b + 15]
    R16(0),   R16(16),  R16(32),  R16(48),  R16(64),  R16(80),  R16(96),  R16(112),
    R16(128), R16(144), R16(160), R16(176), R16(192), R16(208), R16(224), R16(240),
#undef R16
};

// Widened to 64 bits so that adding 2 cannot wrap. Dividing first rounds up to whole groups: 4
// bytes give 6 / 3 * 4 = 8 characters.
uint32_t EncodedLength(uint32_t count) { return static_cast<uint32_t>((uint64_t(count) + 2) / 3 * 4); }

uint32_t EncodeBytes(const unsigned char* bytes, uint32_t count, char* out) {
    char* o = out;
    uint32_t i = 0;
    for (; i + 3 <= count; i += 3) {
        // Three bytes become one 24-bit number that is cut into four 6-bit digits: "Man" is
        // 0x4D616E, giving 19, 22, 5 and 46, or "TWFu".
        uint32_t g = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        o[0] = kValueToDigit[g >> 18];
        o[1] = kValueToDigit[(g >> 12) & 63];
        o[2] = kValueToDigit[(g >> 6) & 63];
        o[3] = kValueToDigit[g & 63];
        o += 4;
    }
    uint32_t rest = count - i;
    // A single leftover byte needs two digits, its last two bits moving to the top of the second
    // one: "M" gives 19 and 16, or "TQ==".
    if (rest == 1) {
        unsigned a = bytes[i];
        o[0] = kValueToDigit[a >> 2];
        o[1] = kValueToDigit[(a & 3) << 4];
        o[2] = '=';
        o[3] = '=';
        o += 4;
    } else if (rest == 2) {
        unsigned a = bytes[i], b = bytes[i + 1];
        o[0] = kValueToDigit[a >> 2];
        o[1] = kValueToDigit[((a & 3) << 4) | (b >> 4)];
        o[2] = kValueToDigit[(b & 15) << 2];
        o[3] = '=';
        o += 4;
    }
    *o = '\0';
    return static_cast<uint32_t>(o - out);
}

uint32_t CalculateBase64DataSize(const char* text, uint32_t length) {
    if (!text || length == 0) return 0;
    // This is floor(3 * length / 4) without the product that could overflow: length 10 gives 6 +
    // 12 / 8 = 7.
    uint32_t size = (length / 8) * 6 + ((length % 8) * 6) / 8;
    uint32_t pad = 0;
    if (text[length - 1] == '=') {
        pad = 1;
        if (length >= 2 && text[length - 2] == '=') pad = 2;
    }
    // Keeps the unsigned subtraction from wrapping: a lone "=" has size 0 and pad 1.
    return size > pad ? size - pad : 0;
}

bool DecodeBase64(const char* text, uint32_t length, unsigned char* target, uint32_t size, uint32_t* written) {
    bool clean = true;
    uint32_t out = 0;
    if (text && target) {
        const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
        uint32_t acc = 0;
        int bits = 0;
        // Decoding in place works because a byte is written only after at least two characters
        // were read for it, so writing never overtakes reading. Once the target is full the
        // remaining characters go unread and cannot change the result.
        for (uint32_t i = 0; i < length && out < size; ++i) {
            unsigned char v = kDigitToValue[in[i]];
            if (v == 0xFF) {
                if (in[i] != '=') clean = false;
                continue;
            }
            acc = (acc << 6) | v;
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                // At most one byte is ready per digit: "TWFu" brings bits to 6, 12, 10 and 8, and
                // the last three steps emit a byte. What is left in acc at the end, fewer than 8
                // bits, is dropped.
                target[out++] = static_cast<unsigned char>(acc >> bits);
                acc &= (1u << bits) - 1;
            }
        }
    }
    if (written) *written = out;
    return clean;
}

}  // namespace Base64

// ---------------------------------------------------------------------------
// Punycode: the encoder and decoder of RFC 3492 (Bootstring with the Punycode
// parameters), including its overflow checks and mixed-case annotation.

namespace {

constexpr unsigned int kBase = 36, kTMin = 1, kTMax = 26, kSkew = 38, kDamp = 700;
constexpr unsigned int kInitialBias = 72, kInitialN = 0x80;
constexpr char kDelimiter = '-';
constexpr unsigned int kMaxInt = 0xFFFFFFFFu;

inline bool IsBasic(unsigned int cp) { return cp < 0x80; }
// Unsigned subtraction wraps to a huge value below 'A', so one comparison checks both ends of the
// range; the next helpers use the same trick.
inline bool IsFlagged(unsigned int c) { return c - 'A' < 26; }

// Value of a digit character, kBase for anything else.
inline unsigned int DecodeDigit(unsigned int c) {
    // '0' is 48, so c - 22 maps '0'..'9' to 26..35; letters of either case give 0..25.
    return c - '0' < 10 ? c - 22 : c - 'A' < 26 ? c - 'A' : c - 'a' < 26 ? c - 'a' : kBase;
}

// Digit character of a value 0..35; upper case when flagged (letters only).
inline char EncodeDigit(unsigned int d, bool upper) {
    if (d < 26) return static_cast<char>((upper ? 'A' : 'a') + d);
    return static_cast<char>('0' + (d - 26));
}

// A basic code point forced to upper case when flagged and to lower case when not.
inline char EncodeBasic(unsigned int cp, bool upper) {
    if (cp - 'a' < 26 && upper) cp -= 32;
    else if (cp - 'A' < 26 && !upper) cp += 32;
    return static_cast<char>(cp);
}

// Derives the bias for the next number from the size of the last delta. The first delta is divided
// by 700, later ones are halved, and each division by 35 in the loop adds 36 to the bias. For
// delta 745, 6 points and firstTime: 745 / 700 = 1, plus 1 / 6 = 0, then 36 * 1 / 39 = 0.
unsigned int Adapt(unsigned int delta, unsigned int numPoints, bool firstTime) {
    delta = firstTime ? delta / kDamp : delta >> 1;
    delta += delta / numPoints;
    unsigned int k = 0;
    for (; delta > ((kBase - kTMin) * kTMax) / 2; k += kBase) delta /= kBase - kTMin;
    return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

// Clamps k - bias to 1..26; testing k <= bias first keeps the subtraction from wrapping.
inline unsigned int Threshold(unsigned int k, unsigned int bias) {
    return k <= bias ? kTMin : k >= bias + kTMax ? kTMax : k - bias;
}

}  // namespace

// Basic code points are copied first, then the others are coded in ascending order as distances.
// "bücher" becomes "bcher-kva": five letters, the delimiter, then delta (0xFC - 0x80) * 6 + 1 =
// 745 written as the digits 10, 21 and 0.
int punycode_encode(unsigned int inputLength, const unsigned int* input, const unsigned char* caseFlags,
                    unsigned int* outputLength, char* output) {
    if (!outputLength || (inputLength && !input)) return punycode_bad_input;
    unsigned int maxOut = *outputLength;
    if (maxOut && !output) return punycode_bad_input;
    unsigned int n = kInitialN, delta = 0, out = 0, bias = kInitialBias;

    for (unsigned int j = 0; j < inputLength; ++j) {
        if (IsBasic(input[j])) {
            // Two places, not one, so that the delimiter after the loop has room as well.
            if (maxOut - out < 2) return punycode_big_output;
            output[out++] = caseFlags ? EncodeBasic(input[j], caseFlags[j] != 0) : static_cast<char>(input[j]);
        }
    }
    unsigned int h = out, b = out;
    if (b > 0) output[out++] = kDelimiter;

    while (h < inputLength) {
        unsigned int m = kMaxInt;
        for (unsigned int j = 0; j < inputLength; ++j)
            if (input[j] >= n && input[j] < m) m = input[j];
        // Dividing the free range tests for overflow without causing it.
        if (m - n > (kMaxInt - delta) / (h + 1)) return punycode_overflow;
        delta += (m - n) * (h + 1);
        n = m;
        for (unsigned int j = 0; j < inputLength; ++j) {
            if (input[j] < n) {
                if (++delta == 0) return punycode_overflow;
            }
            if (input[j] == n) {
                unsigned int q = delta;
                for (unsigned int k = kBase;; k += kBase) {
                    // Tested ahead of the break too, so that the final digit written after the
                    // loop has room.
                    if (out >= maxOut) return punycode_big_output;
                    unsigned int t = Threshold(k, bias);
                    if (q < t) break;
                    output[out++] = EncodeDigit(t + (q - t) % (kBase - t), false);
                    q = (q - t) / (kBase - t);
                }
                output[out++] = EncodeDigit(q, caseFlags && caseFlags[j]);
                bias = Adapt(delta, h + 1, h == b);
                delta = 0;
                ++h;
            }
        }
        // The next pass must find only larger code points than this one.
        ++delta;
        ++n;
    }
    *outputLength = out;
    return punycode_success;
}

int punycode_decode(unsigned int inputLength, const char* input, unsigned int* outputLength, unsigned int* output,
                    unsigned char* caseFlags) {
    if (!outputLength || (inputLength && !input)) return punycode_bad_input;
    const unsigned char* in8 = reinterpret_cast<const unsigned char*>(input);
    unsigned int maxOut = *outputLength;
    if (maxOut && !output) return punycode_bad_input;
    unsigned int n = kInitialN, out = 0, i = 0, bias = kInitialBias;

    // The basic code points are those before the last delimiter.
    unsigned int b = 0;
    for (unsigned int j = 0; j < inputLength; ++j)
        if (in8[j] == static_cast<unsigned char>(kDelimiter)) b = j;
    if (b > maxOut) return punycode_big_output;
    for (unsigned int j = 0; j < b; ++j) {
        if (!IsBasic(in8[j])) return punycode_bad_input;
        if (caseFlags) caseFlags[out] = IsFlagged(in8[j]);
        output[out++] = in8[j];
    }

    // With a leading "-" b stays 0 and that character is read as a digit, which fails as bad
    // input.
    for (unsigned int pos = b > 0 ? b + 1 : 0; pos < inputLength; ++out) {
        unsigned int oldi = i, w = 1;
        for (unsigned int k = kBase;; k += kBase) {
            if (pos >= inputLength) return punycode_bad_input;
            unsigned int digit = DecodeDigit(in8[pos++]);
            if (digit >= kBase) return punycode_bad_input;
            if (digit > (kMaxInt - i) / w) return punycode_overflow;
            i += digit * w;
            unsigned int t = Threshold(k, bias);
            if (digit < t) break;
            if (w > kMaxInt / (kBase - t)) return punycode_overflow;
            w *= kBase - t;
        }
        // i is at least 1 after every insertion, so oldi == 0 holds in the first round only.
        bias = Adapt(i - oldi, out + 1, oldi == 0);
        // i carries two results: the quotient raises n and the remainder is the place of
        // insertion. For "bcher-kva" i is 745 with five letters out, so n becomes 128 + 745 / 6 =
        // 252 and the position 745 % 6 = 1.
        if (i / (out + 1) > kMaxInt - n) return punycode_overflow;
        n += i / (out + 1);
        i %= out + 1;
        if (out >= maxOut) return punycode_big_output;
        if (caseFlags) {
            std::memmove(caseFlags + i + 1, caseFlags + i, out - i);
            caseFlags[i] = IsFlagged(in8[pos - 1]);
        }
        std::memmove(output + i + 1, output + i, (out - i) * sizeof *output);
        output[i++] = n;
    }
    *outputLength = out;
    return punycode_success;
}

// ---------------------------------------------------------------------------
// Forms on strings and buffers

#include <string>
#include <vector>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/text/CZQString.h"
#include "foundation/text/ZQAscii.h"

namespace Base64 {

uint32_t CalculateBase64DataSize(const CZQString& text) {
    return CalculateBase64DataSize(text.GetSafeStringPtr(), text.GetLength());
}

bool DecodeBase64(const CZQString& text, unsigned char* target, unsigned int size) {
    return DecodeBase64(text.GetSafeStringPtr(), text.GetLength(), target, size);
}

bool DecodeBase64(const CZQString& text, CZQBuffer& buffer) {
    if (text.GetLength() == 0) return true;
    const uint32_t size = CalculateBase64DataSize(text);
    // Decoding a string into itself is the string's own business.
    if (static_cast<const CZQBuffer*>(&text) == &buffer) return CZQString::Base64Decode(text, buffer);
    // Must come after the test for the same object, or the text would be gone before it is read. A
    // size of 0 leaves the buffer freed.
    buffer.FreeBuffer();
    if (size == 0) return false;
    buffer.Alloc(size);
    // Line breaks count in size but decode to nothing, so the tail may stay unwritten; it then
    // holds zeros.
    std::memset(buffer.GetData(), 0, size);
    return DecodeBase64(text.GetSafeStringPtr(), text.GetLength(), buffer.GetData(), size);
}

}  // namespace Base64

// ---------------------------------------------------------------------------
// Host names

namespace {

constexpr char kAcePrefix[] = "xn--";
constexpr unsigned int kAcePrefixLength = 4;
constexpr unsigned int kEncodeScratch = 500;

// Calls f(label, length) for every "."-separated label, empty ones included.
template <typename F>
void ForEachLabel(const char* text, size_t length, F f) {
    size_t start = 0;
    // Runs one step past the end to hand over the last label: "a..b" gives "a", "" and "b".
    for (size_t i = 0; i <= length; ++i) {
        if (i == length || text[i] == '.') {
            f(text + start, i - start);
            start = i + 1;
        }
    }
}

// "xn--" and the Punycode of a label's code points; false when it does not fit.
bool EncodeLabel(const char* label, size_t length, std::string& out) {
    CZQString text;
    text.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(label), static_cast<unsigned int>(length));
    const unsigned int* cps = text.GetUTF32Ptr();
    unsigned int count = 0;
    while (cps[count] != 0 && count < length) ++count;
    char scratch[kEncodeScratch] = {};
    unsigned int outLength = kEncodeScratch;
    // out is appended to only after success, so the caller can still add the raw label.
    if (punycode_encode(count, cps, nullptr, &outLength, scratch) != punycode_success) return false;
    out.append(kAcePrefix, kAcePrefixLength);
    out.append(scratch, outLength);
    return true;
}

// The UTF-8 text of the Punycode after "xn--" (nothing for "xn--" alone);
// false when it does not decode to valid, non-NUL code points.
bool DecodeLabel(const char* label, size_t length, std::string& out) {
    const char* puny = label + kAcePrefixLength;
    const unsigned int punyLength = static_cast<unsigned int>(length - kAcePrefixLength);
    // Every code point takes at least one input character.
    std::vector<unsigned int> cps(punyLength + 1, 0);
    unsigned int count = punyLength;
    if (punycode_decode(punyLength, puny, &count, cps.data(), nullptr) != punycode_success) return false;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int cp = cps[i];
        // Punycode can yield values far outside Unicode, and UTF32ToUTF8 ends the text at a NUL or
        // surrogate; refusing the whole label avoids a silently shortened name.
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    }
    CZQString text;
    text.SetFromUTF32(cps.data(), count);
    out.append(text.GetSafeStringPtr(), text.GetLength());
    return true;
}

}  // namespace

void InternationalizedDomainName(const CZQString& hostName, CZQString& target) {
    const char* host = hostName.GetSafeStringPtr();
    const size_t length = hostName.GetLength();
    if (ZQIsAscii(host, length)) {
        if (&target != &hostName) target = hostName;
        return;
    }
    std::string out;
    out.reserve(length + 100);
    bool first = true;
    ForEachLabel(host, length, [&](const char* label, size_t n) {
        // Dots go between labels, so a trailing dot or an empty label comes through unchanged.
        if (!first) out += '.';
        first = false;
        if (ZQIsAscii(label, n) || !EncodeLabel(label, n, out)) out.append(label, n);
    });
    target.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(out.data()),
                                 static_cast<unsigned int>(out.size()));
}

void LocalizeInternationalizedDomainName(const CZQString& hostName, CZQString& target) {
    const char* host = hostName.GetSafeStringPtr();
    const size_t length = hostName.GetLength();
    std::string out;
    out.reserve(length + 100);
    bool first = true;
    ForEachLabel(host, length, [&](const char* label, size_t n) {
        if (!first) out += '.';
        first = false;
        // The length test comes first so that memcmp stays within the label. The prefix matches in
        // lower case only.
        const bool ace = n >= kAcePrefixLength && std::memcmp(label, kAcePrefix, kAcePrefixLength) == 0 &&
                         ZQIsAscii(label, n);
        if (!ace || !DecodeLabel(label, n, out)) out.append(label, n);
    });
    target.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(out.data()),
                                 static_cast<unsigned int>(out.size()));
}
