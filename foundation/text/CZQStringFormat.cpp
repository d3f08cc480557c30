// CZQString numbers: decimal texts, locale digit grouping and decimal point,
// parsing, and printf-style formatting.
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "foundation/text/CZQString.h"
#include "foundation/text/CZQStringInternal.h"
#include "foundation/text/ZQLocaleNumberHooks.h"

using namespace czqstring_detail;

char CZQString::cDecimalPointForLocale = 0;  // 0 until fetched
char CZQString::cGroupingForLocale = 0;      // 0 until fetched

namespace {
ZQCommatizeHook gCommatizeHook = nullptr;
ZQDecimalPointHook gDecimalPointHook = nullptr;
}  // namespace

void ZQSetLocaleNumberHooks(ZQCommatizeHook grouping, ZQDecimalPointHook decimalPoint) {
    gCommatizeHook = grouping;
    gDecimalPointHook = decimalPoint;
    CZQString::cDecimalPointForLocale = 0;
    CZQString::cGroupingForLocale = 0;
}

namespace {

// The C library's current decimal point, "." when it has none.
char CurrentDecimalPoint() {
    const struct lconv* lc = std::localeconv();
    return (lc && lc->decimal_point && lc->decimal_point[0]) ? lc->decimal_point[0] : '.';
}

// Removes trailing zeros, then trailing decimal points, from a text that holds
// the decimal point; returns the new length.
int TrimDouble(char* buf, int n) {
    char dp = CurrentDecimalPoint();
    if (n <= 0 || !std::memchr(buf, dp, static_cast<size_t>(n))) return n;
    while (n > 0 && buf[n - 1] == '0') --n;
    while (n > 0 && buf[n - 1] == dp) --n;
    buf[n] = 0;
    return n;
}

// Trimmed "%f" (decimals < 0) or "%.Nf" text of a double.
std::string DoubleText(double v, int decimals) {
    char fmt[16];
    if (decimals < 0)
        std::strcpy(fmt, "%f");
    else
        std::snprintf(fmt, sizeof fmt, "%%.%df", decimals);
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, fmt, v);
    if (n < 0) return std::string();
    if (n >= static_cast<int>(sizeof buf)) {
        std::string big(static_cast<size_t>(n) + 1, '\0');
        std::snprintf(&big[0], big.size(), fmt, v);
        big.resize(static_cast<size_t>(TrimDouble(&big[0], n)));
        return big;
    }
    n = TrimDouble(buf, n);
    return std::string(buf, static_cast<size_t>(n));
}

int ClampDecimals(long long d) {
    if (d < 1) return 1;
    if (d > 10) return 10;
    return static_cast<int>(d);
}

// Fetches one character of the environment's numeric locale, leaving the
// numeric category "C" afterwards (so that "%f" and the number readers
// keep using ".").
char FetchLocaleChar(bool grouping) {
    char c = 0;
    if (std::setlocale(LC_NUMERIC, "")) {
        const struct lconv* lc = std::localeconv();
        const char* s = grouping ? lc->thousands_sep : lc->decimal_point;
        // A multi-byte separator (such as U+202F) cannot stand in one byte of
        // UTF-8: the default is used instead.
        if (s && static_cast<unsigned char>(s[0]) < 0x80) c = s[0];
    }
    std::setlocale(LC_NUMERIC, "C");
    return c;
}

bool ParseInt64(const char* text, long long* out) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (end == text) return false;
    *out = v;
    return true;
}

bool ParseUInt64(const char* text, unsigned long long* out) {
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (end == text) return false;
    *out = v;
    return true;
}

int CAtoi(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

unsigned int ScanUInt(const char* text) {
    unsigned long long v = 0;
    if (!ParseUInt64(text, &v)) return 0;
    return static_cast<unsigned int>(v);
}

}  // namespace

// ---------------------------------------------------------------------------
// Decimal texts

#define CZQ_NUMBER_TEXT(fmt, v)                                      \
    do {                                                             \
        char buf_[64];                                               \
        int n_ = std::snprintf(buf_, sizeof buf_, fmt, v);           \
        SetBytes(buf_, static_cast<uint32_t>(n_ < 0 ? 0 : n_));      \
    } while (0)

#define CZQ_APPEND_NUMBER_TEXT(fmt, v)                               \
    do {                                                             \
        char buf_[64];                                               \
        int n_ = std::snprintf(buf_, sizeof buf_, fmt, v);           \
        if (n_ > 0) AppendBytes(buf_, static_cast<uint32_t>(n_));    \
    } while (0)

CZQString::CZQString(int v) { CZQ_NUMBER_TEXT("%d", v); }
CZQString::CZQString(unsigned int v) { CZQ_NUMBER_TEXT("%u", v); }
CZQString::CZQString(short v) { CZQ_NUMBER_TEXT("%d", static_cast<int>(v)); }
CZQString::CZQString(unsigned short v) { CZQ_NUMBER_TEXT("%u", static_cast<unsigned>(v)); }
CZQString::CZQString(long v) { CZQ_NUMBER_TEXT("%ld", v); }
CZQString::CZQString(unsigned long v) { CZQ_NUMBER_TEXT("%lu", v); }
CZQString::CZQString(long long v) { CZQ_NUMBER_TEXT("%lld", v); }
CZQString::CZQString(unsigned long long v) { CZQ_NUMBER_TEXT("%llu", v); }

CZQString::CZQString(double v) {
    std::string t = DoubleText(v, -1);
    SetBytes(t.data(), CheckedLength(t.size()));
}

CZQString::CZQString(double v, int decimals) {
    std::string t = DoubleText(v, ClampDecimals(decimals));
    SetBytes(t.data(), CheckedLength(t.size()));
}

void CZQString::setFromDouble(double v, unsigned int decimals) {
    std::string t = DoubleText(v, ClampDecimals(decimals));
    SetBytes(t.data(), CheckedLength(t.size()));
}

CZQString CZQString::fromInt(int v) { return CZQString(v); }
CZQString CZQString::fromUInt(unsigned int v) { return CZQString(v); }
CZQString CZQString::fromLong(long v) { return CZQString(v); }
CZQString CZQString::fromULong(unsigned long v) { return CZQString(v); }
CZQString CZQString::fromInt64(long long v) { return CZQString(v); }
CZQString CZQString::fromUInt64(unsigned long long v) { return CZQString(v); }

CZQString& CZQString::operator=(short v) {
    CZQ_NUMBER_TEXT("%d", static_cast<int>(v));
    return *this;
}
CZQString& CZQString::operator=(unsigned short v) {
    CZQ_NUMBER_TEXT("%u", static_cast<unsigned>(v));
    return *this;
}
CZQString& CZQString::operator=(int v) {
    CZQ_NUMBER_TEXT("%d", v);
    return *this;
}
CZQString& CZQString::operator=(unsigned int v) {
    CZQ_NUMBER_TEXT("%u", v);
    return *this;
}
CZQString& CZQString::operator=(long v) {
    CZQ_NUMBER_TEXT("%ld", v);
    return *this;
}
CZQString& CZQString::operator=(unsigned long v) {
    CZQ_NUMBER_TEXT("%lu", v);
    return *this;
}
CZQString& CZQString::operator=(long long v) {
    CZQ_NUMBER_TEXT("%lld", v);
    return *this;
}
CZQString& CZQString::operator=(unsigned long long v) {
    CZQ_NUMBER_TEXT("%llu", v);
    return *this;
}
CZQString& CZQString::operator=(double v) {
    std::string t = DoubleText(v, -1);
    SetBytes(t.data(), CheckedLength(t.size()));
    return *this;
}

CZQString& CZQString::operator+=(short v) {
    CZQ_APPEND_NUMBER_TEXT("%d", static_cast<int>(v));
    return *this;
}
CZQString& CZQString::operator+=(unsigned short v) {
    CZQ_APPEND_NUMBER_TEXT("%u", static_cast<unsigned>(v));
    return *this;
}
CZQString& CZQString::operator+=(int v) {
    CZQ_APPEND_NUMBER_TEXT("%d", v);
    return *this;
}
CZQString& CZQString::operator+=(unsigned int v) {
    CZQ_APPEND_NUMBER_TEXT("%u", v);
    return *this;
}
CZQString& CZQString::operator+=(long v) {
    CZQ_APPEND_NUMBER_TEXT("%ld", v);
    return *this;
}
CZQString& CZQString::operator+=(unsigned long v) {
    CZQ_APPEND_NUMBER_TEXT("%lu", v);
    return *this;
}
CZQString& CZQString::operator+=(long long v) {
    CZQ_APPEND_NUMBER_TEXT("%lld", v);
    return *this;
}
CZQString& CZQString::operator+=(unsigned long long v) {
    CZQ_APPEND_NUMBER_TEXT("%llu", v);
    return *this;
}
CZQString& CZQString::operator+=(double v) {
    std::string t = DoubleText(v, -1);
    AppendBytes(t.data(), CheckedLength(t.size()));
    return *this;
}

// ---------------------------------------------------------------------------
// Locale-aware numbers

void CZQString::Commatize(uint64_t n) {
    if (gCommatizeHook) {
        gCommatizeHook(n, *this);
        return;
    }
    if (cGroupingForLocale == 0) {
        char c = FetchLocaleChar(true);
        cGroupingForLocale = c ? c : ',';
    }
    // Twenty digits and six separators at most; written from the last digit.
    char buf[32];
    size_t pos = sizeof buf;
    int inGroup = 0;
    do {
        if (inGroup == 3) {
            buf[--pos] = cGroupingForLocale;
            inGroup = 0;
        }
        buf[--pos] = static_cast<char>('0' + n % 10);
        n /= 10;
        ++inGroup;
    } while (n != 0);
    SetBytes(buf + pos, static_cast<uint32_t>(sizeof buf - pos));
}

char CZQString::DecimalPointForLocale() {
    if (cDecimalPointForLocale == 0) {
        char c = gDecimalPointHook ? gDecimalPointHook() : FetchLocaleChar(false);
        if (static_cast<unsigned char>(c) >= 0x80) c = 0;
        cDecimalPointForLocale = c ? c : '.';
    }
    return cDecimalPointForLocale;
}

void CZQString::AppendDoubleWithSystemLocale(double v) {
    DecimalPointForLocale();
    std::string t = DoubleText(v, -1);
    if (cDecimalPointForLocale != '.')
        for (char& ch : t)
            if (ch == '.') ch = cDecimalPointForLocale;
    AppendBytes(t.data(), CheckedLength(t.size()));
}

// ---------------------------------------------------------------------------
// Parsing

int CZQString::AtoI(const char* text, bool* overflow) {
    if (!text) return 0;
    if (!overflow) return CAtoi(text);
    long long v = 0;
    if (!ParseInt64(text, &v)) v = 0;
    if (v >= INT_MIN && v <= INT_MAX) {
        *overflow = false;
        return static_cast<int>(v);
    }
    *overflow = true;
    return CAtoi(text);
}

int CZQString::AtoI(bool* overflow) const {
    if (!m_data) return 0;
    return AtoI(GetSafeStringPtr(), overflow);
}

int CZQString::SafeAtoI(int defaultValue) const {
    if (!m_data) return 0;
    long long v = 0;
    if (!ParseInt64(GetSafeStringPtr(), &v)) return 0;
    if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    return defaultValue;
}

unsigned int CZQString::AtoUI(const char* text, bool* overflow) {
    if (!text) return 0;
    if (!overflow) return ScanUInt(text);
    unsigned long long v = 0;
    if (!ParseUInt64(text, &v)) v = 0;
    if (v < 4294967296ULL) {
        *overflow = false;
        return static_cast<unsigned int>(v);
    }
    *overflow = true;
    return ScanUInt(text);
}

unsigned int CZQString::AtoUI(bool* overflow) const {
    if (!m_data) return 0;
    return AtoUI(GetSafeStringPtr(), overflow);
}

long CZQString::AtoL(const char* text, bool* overflow) {
    if (!text) return 0;
    errno = 0;
    long v = std::strtol(text, nullptr, 10);
    if (overflow) *overflow = errno == ERANGE;
    return v;
}

long CZQString::AtoL(bool* overflow) const {
    if (!m_data) return 0;
    return AtoL(GetSafeStringPtr(), overflow);
}

unsigned long CZQString::AtoUL(const char* text, bool* overflow) {
    if (!text) return 0;
    errno = 0;
    unsigned long v = std::strtoul(text, nullptr, 10);
    if (overflow) *overflow = errno == ERANGE;
    return v;
}

unsigned long CZQString::AtoUL(bool* overflow) const {
    if (!m_data) return 0;
    return AtoUL(GetSafeStringPtr(), overflow);
}

long long CZQString::AtoI64(const char* text) {
    if (!text) return 0;
    long long v = 0;
    return ParseInt64(text, &v) ? v : 0;
}

long long CZQString::AtoI64() const {
    if (!m_data) return 0;
    return AtoI64(GetSafeStringPtr());
}

double CZQString::AtoF() const {
    if (!m_data) return 0.0;
    return std::atof(GetSafeStringPtr());
}

bool CZQString::ContainsOnlyNumberCharacters() const {
    if (m_byteLength == 0 || !m_data) return false;
    for (uint32_t i = 0; i < m_byteLength; ++i)
        if (m_data[i] < '0' || m_data[i] > '9') return false;
    return true;
}

// ---------------------------------------------------------------------------
// Formatting

unsigned int CZQString::CalculateByteLengthForFormat(const char* format, va_list args) {
    if (!format) return 0;
    unsigned long long total = 0;
    const char* f = format;
    while (*f) {
        if (*f != '%') {
            ++total;
            ++f;
            continue;
        }
        ++f;
        bool alt = false, plus = false;
        std::string flags;
        for (;; ++f) {
            if (*f == ' ' || *f == '-' || *f == '0') {
                flags.push_back(*f);
            } else if (*f == '#') {
                alt = true;
                flags.push_back(*f);
            } else if (*f == '+') {
                plus = true;
                flags.push_back(*f);
            } else {
                break;
            }
        }
        long long width = -1;
        if (*f == '*') {
            width = va_arg(args, int);
            if (width < 0) width = -width;
            ++f;
        } else if (*f >= '0' && *f <= '9') {
            width = 0;
            while (*f >= '0' && *f <= '9') {
                width = width * 10 + (*f - '0');
                if (width > INT_MAX) width = INT_MAX;
                ++f;
            }
        }
        long long prec = -1;
        if (*f == '.') {
            ++f;
            prec = 0;
            if (*f == '*') {
                prec = va_arg(args, int);
                if (prec < 0) prec = -1;
                ++f;
            } else {
                while (*f >= '0' && *f <= '9') {
                    prec = prec * 10 + (*f - '0');
                    if (prec > INT_MAX) prec = INT_MAX;
                    ++f;
                }
            }
        }
        // Length modifiers: 64-bit for l, ll, I, z, j, t, q; h and hh read an int.
        bool wide = false, longDouble = false;
        for (;; ++f) {
            if (*f == 'l' || *f == 'I' || *f == 'z' || *f == 'j' || *f == 't' || *f == 'q')
                wide = true;
            else if (*f == 'L')
                longDouble = true;
            else if (*f != 'h')
                break;
        }
        char conv = *f;
        if (conv) ++f;
        unsigned long long count = 0;
        char spec[32];
        switch (conv) {
        case 'a': case 'A': case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': {
            if (prec >= 0)
                std::snprintf(spec, sizeof spec, "%%%s.%lld%c", alt ? "#" : "", prec, conv);
            else
                std::snprintf(spec, sizeof spec, "%%%s%c", alt ? "#" : "", conv);
            double v = longDouble ? static_cast<double>(va_arg(args, long double)) : va_arg(args, double);
            int n = std::snprintf(nullptr, 0, spec, v);
            count = n > 0 ? static_cast<unsigned long long>(n) : 0;
            if (plus && v > 0) ++count;
            // A space flag adds one byte before non-negative values.
            if (flags.find(' ') != std::string::npos) ++count;
            break;
        }
        case 'd': case 'i': {
            long long v = wide ? va_arg(args, long long) : va_arg(args, int);
            int n = std::snprintf(spec, sizeof spec, "%lld", v);
            count = static_cast<unsigned long long>(n);
            unsigned long long p = prec < 0 ? 0 : static_cast<unsigned long long>(prec) + (v < 0 ? 1 : 0);
            if (p > count) count = p;
            if ((plus || flags.find(' ') != std::string::npos) && v >= 0) ++count;
            break;
        }
        case 'o': case 'u': case 'x': case 'X': {
            unsigned long long v = wide ? va_arg(args, unsigned long long) : va_arg(args, unsigned int);
            const char* f2 = conv == 'o' ? "%llo" : conv == 'u' ? "%llu" : "%llx";
            int n = std::snprintf(spec, sizeof spec, f2, v);
            count = static_cast<unsigned long long>(n);
            if (prec >= 0 && static_cast<unsigned long long>(prec) > count) count = static_cast<unsigned long long>(prec);
            if (alt) count += 2;
            break;
        }
        case 'c':
            (void)va_arg(args, int);
            count = wide ? MB_CUR_MAX : 1;
            break;
        case 's': {
            if (wide) {
                const wchar_t* ws = va_arg(args, const wchar_t*);
                count = ws ? std::wcslen(ws) * MB_CUR_MAX : 6;
                break;
            }
            const char* s = va_arg(args, const char*);
            if (!s)
                count = 6;
            else if (prec >= 0)
                count = ::strnlen(s, static_cast<size_t>(prec));
            else
                count = std::strlen(s);
            break;
        }
        case 'p': {
            void* p = va_arg(args, void*);
            int n = std::snprintf(spec, sizeof spec, "%p", p);
            count = n > 0 ? static_cast<unsigned long long>(n) : 0;
            break;
        }
        case 'n':
            (void)va_arg(args, void*);
            count = 0;
            break;
        case 0:
            count = 0;
            break;
        default:
            count = 1;
            break;
        }
        if (width > 0 && static_cast<unsigned long long>(width) > count) count = static_cast<unsigned long long>(width);
        total += count;
    }
    if (total >= UINT32_MAX - 16) throw std::bad_alloc();
    return static_cast<unsigned int>(total);
}

void CZQString::FormatV(unsigned int reserve, const char* format, va_list args) {
    // The format as UTF-8; it and the arguments may point into this string.
    CZQString converted;
    if (!IsLegalUTF8String(reinterpret_cast<const unsigned char*>(format))) {
        converted = format;
        format = converted.GetSafeStringPtr();
    }
    uint32_t cap = CheckedLength(static_cast<size_t>(reserve) + 1);
    uint8_t* block = static_cast<uint8_t*>(std::malloc(cap));
    if (!block) throw std::bad_alloc();
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(reinterpret_cast<char*>(block), cap, format, args);
    if (n < 0) {
        block[0] = 0;
        n = 0;
    } else if (static_cast<uint32_t>(n) >= cap) {
        uint32_t need = CheckedLength(static_cast<size_t>(n) + 1);
        uint8_t* bigger = static_cast<uint8_t*>(std::realloc(block, need));
        if (!bigger) {
            std::free(block);
            va_end(again);
            throw std::bad_alloc();
        }
        block = bigger;
        cap = need;
        std::vsnprintf(reinterpret_cast<char*>(block), cap, format, again);
    }
    va_end(again);
    // The text is made apart (the arguments may point into this string). It
    // is copied into the string's own buffer when that is as large as the
    // reservation (grown for a longer result), else the string takes the new
    // block: the string holds the whole reservation and its capacity never
    // shrinks by formatting.
    if (!(m_flags & kBorrowed) && m_data && m_length >= cap) {
        DropCache();
        std::memcpy(m_data, block, static_cast<size_t>(n) + 1);
        std::free(block);
        m_byteLength = static_cast<uint32_t>(n);
        return;
    }
    AdoptBlock(block, cap, static_cast<uint32_t>(n));
}

int CZQString::Format(unsigned int size, const char* format, ...) {
    if (!format) {
        SetBytes("", 0);
        return 0;
    }
    va_list args;
    va_start(args, format);
    FormatV(size, format, args);
    va_end(args);
    return static_cast<int>(m_byteLength);
}

int CZQString::SafeFormat(const char* format, ...) {
    // The cache goes when the result is installed: arguments may point into it.
    if (!format || !*format) {
        SetBytes("", 0);
        if (!m_data) GrowTo(1, false);
        return 0;
    }
    CZQString converted;
    if (!IsLegalUTF8String(reinterpret_cast<const unsigned char*>(format))) {
        converted = format;
        format = converted.GetSafeStringPtr();
    }
    va_list args, measure;
    va_start(args, format);
    va_copy(measure, args);
    unsigned int bound = CalculateByteLengthForFormat(format, measure);
    va_end(measure);
    FormatV(bound, format, args);
    va_end(args);
    return static_cast<int>(m_byteLength);
}
