// Numbers, parsing and formatting of CZQString.
#include "foundation/text/CZQString.h"
#include "foundation/text/ZQLocaleNumberHooks.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Compares by stored length, so a wrong byte count shows up even where the text looks right up to
// a NUL.
std::string Bytes(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

TEST(CZQStringNumbers, IntegerTexts) {
    // The magnitude 2147483648 does not fit an int, so this value cannot be written by negating it
    // first.
    EXPECT_EQ(Bytes(CZQString(INT_MIN)), "-2147483648");
    EXPECT_EQ(Bytes(CZQString(static_cast<unsigned short>(65535))), "65535");
    EXPECT_EQ(Bytes(CZQString(static_cast<short>(-5))), "-5");
    // Converting -1 to the unsigned type gives the largest 64-bit value, with 20 digits.
    EXPECT_EQ(Bytes(CZQString(static_cast<unsigned long long>(-1))), "18446744073709551615");
    EXPECT_EQ(Bytes(CZQString(LLONG_MIN)), "-9223372036854775808");
    EXPECT_EQ(Bytes(CZQString(4294967295u)), "4294967295");
    EXPECT_EQ(Bytes(CZQString(-7L)), "-7");
    EXPECT_EQ(Bytes(CZQString::fromUInt64(10)), "10");
    EXPECT_EQ(Bytes(CZQString::fromInt(-1)), "-1");
    CZQString s;
    // An int is assigned as its decimal text, not as a character code. The appends below add "7",
    // "-1", "8" and "1.5" to "42", giving "427-181.5".
    s = 42;
    EXPECT_EQ(Bytes(s), "42");
    s += 7u;
    s += static_cast<short>(-1);
    s += 8LL;
    s += 1.5;
    EXPECT_EQ(Bytes(s), "427-181.5");
}

TEST(CZQStringNumbers, DoubleTexts) {
    struct Case {
        double v;
        const char* text;
    };
    // By default trailing zeros are cut and few decimals shown: 0.1 + 0.2 rounds to "0.3" and 1e-7
    // to "0". Negative zero keeps its sign, and large values are written out without an exponent.
    const Case cases[] = {{1.5, "1.5"},   {100.0, "100"}, {0.1 + 0.2, "0.3"}, {1e-7, "0"},
                          {0.0, "0"},     {-0.0, "-0"},   {2.5, "2.5"},       {-12.125, "-12.125"},
                          {INFINITY, "inf"}, {1e20, "100000000000000000000"}};
    for (const auto& c : cases) EXPECT_EQ(Bytes(CZQString(c.v)), c.text) << c.v;
    // A precision of 0 still yields one decimal, so 2.26 rounds to "2.3".
    EXPECT_EQ(Bytes(CZQString(2.26, 0)), "2.3");
    // Precision is capped at ten decimals, although 20 are asked for here.
    EXPECT_EQ(Bytes(CZQString(1.0 / 3.0, 20)), "0.3333333333");
    EXPECT_EQ(Bytes(CZQString(2.0, 3)), "2");
    CZQString d;
    d.setFromDouble(3.14159, 2);
    EXPECT_EQ(Bytes(d), "3.14");
    // The whole number is written out: 1e300 has 301 digits, so a small fixed buffer would not
    // hold it.
    d = 1e300;
    EXPECT_EQ(d.GetLength(), 301u);
}

// Fetching the locale's separator or decimal point (in a build without
// Qt) leaves the numeric category "C", whatever it was before: number texts
// written afterwards use "." and no grouping.
TEST(CZQStringNumbers, FetchingTheLocalesCharactersLeavesTheNumericCategoryC) {
    for (bool grouping : {true, false}) {
        SCOPED_TRACE(grouping ? "separator" : "decimal point");
        // Starting from a different locale name means that the "C" found below can only come from
        // the call. The test needs the C.utf8 locale to be installed.
        ASSERT_NE(nullptr, std::setlocale(LC_NUMERIC, "C.utf8"));
        ZQSetLocaleNumberHooks(nullptr, nullptr);
        CZQString s;
        if (grouping)
            s.Commatize(1234);
        else
            s.AppendDoubleWithSystemLocale(2.5);
        // A null locale name only asks for the current setting. The answer itself may be null,
        // hence the guard in the next line.
        const char* now = std::setlocale(LC_NUMERIC, nullptr);
        EXPECT_STREQ("C", now ? now : "");
        // The locale belongs to the whole process, so it is put back for the next pass and for
        // other tests.
        std::setlocale(LC_NUMERIC, "C");
    }
    ZQSetLocaleNumberHooks(nullptr, nullptr);
}

TEST(CZQStringNumbers, LocaleAware) {
    // The separator is a static member shared by all strings, so it is saved here and put back
    // after the checks.
    const char saved = CZQString::cGroupingForLocale;
    CZQString::cGroupingForLocale = ',';
    struct Case {
        uint64_t n;
        const char* text;
    };
    // Rows sit on both sides of the first separator (999 and 1000) and of the 32-bit limit
    // (4294967295 and 4294967296). The largest value needs 20 digits and 6 separators.
    const Case cases[] = {{999, "999"},
                          {1000, "1,000"},
                          {4294967295u, "4,294,967,295"},
                          {4294967296u, "4,294,967,296"},
                          {1000000, "1,000,000"},
                          {0, "0"},
                          {UINT64_MAX, "18,446,744,073,709,551,615"}};
    // One string serves all rows, so each call must replace the previous text rather than add to
    // it.
    CZQString s;
    for (const auto& c : cases) {
        s.Commatize(c.n);
        EXPECT_EQ(Bytes(s), c.text);
    }
    // A changed separator takes effect at the next call, for values below and above the 32-bit
    // limit.
    CZQString::cGroupingForLocale = '.';
    s.Commatize(4294967295u);
    EXPECT_EQ(Bytes(s), "4.294.967.295");
    s.Commatize(5368709120u);
    EXPECT_EQ(Bytes(s), "5.368.709.120");
    CZQString::cGroupingForLocale = saved;

    const char savedDp = CZQString::cDecimalPointForLocale;
    CZQString::cDecimalPointForLocale = ',';
    // This call appends, so "x=" stays in front, and the decimal point comes from the static
    // member set above.
    CZQString v("x=");
    v.AppendDoubleWithSystemLocale(2.5);
    EXPECT_EQ(Bytes(v), "x=2,5");
    CZQString::cDecimalPointForLocale = savedDp;
}

TEST(CZQStringNumbers, Parsing) {
    // The flag reports a value out of range. It starts as true to show that a successful call
    // clears it.
    bool flag = true;
    EXPECT_EQ(CZQString("2147483647").AtoI(&flag), 2147483647);
    EXPECT_FALSE(flag);
    // One more than the largest int, so the flag must be set.
    CZQString("2147483648").AtoI(&flag);
    EXPECT_TRUE(flag);
    flag = true;
    // Text without a number gives 0 and no flag, so a caller cannot tell it from "0" this way.
    EXPECT_EQ(CZQString("abc").AtoI(&flag), 0);
    EXPECT_FALSE(flag);
    // Reading stops at the first character that is not a digit; a leading blank and a sign are
    // accepted.
    EXPECT_EQ(CZQString("12abc").AtoI(), 12);
    EXPECT_EQ(CZQString(" -5").AtoI(), -5);
    EXPECT_EQ(CZQString().AtoI(&flag), 0);
    EXPECT_EQ(CZQString::AtoI(nullptr, &flag), 0);

    EXPECT_EQ(CZQString("4294967295").AtoUI(&flag), 4294967295u);
    EXPECT_FALSE(flag);
    // A negative number is reported as out of range instead of being wrapped to 4294967295.
    CZQString("-1").AtoUI(&flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(CZQString("17").AtoUI(), 17u);

    // The fallback is returned only for a value out of range; "xyz" still gives 0.
    EXPECT_EQ(CZQString("99999999999").SafeAtoI(7), 7);
    EXPECT_EQ(CZQString("xyz").SafeAtoI(7), 0);
    EXPECT_EQ(CZQString("-42").SafeAtoI(7), -42);

    EXPECT_EQ(CZQString("123").AtoL(&flag), 123);
    EXPECT_FALSE(flag);
    // Twenty nines exceed even the unsigned 64-bit range, so both the signed and the unsigned
    // reader must report it.
    CZQString("99999999999999999999").AtoL(&flag);
    EXPECT_TRUE(flag);
    CZQString("99999999999999999999").AtoUL(&flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(CZQString("18446744073709551615").AtoUL(&flag), 18446744073709551615ul);
    EXPECT_FALSE(flag);
    EXPECT_EQ(CZQString("-9000000000").AtoI64(), -9000000000LL);
    EXPECT_EQ(CZQString::AtoI64("x"), 0);
    EXPECT_DOUBLE_EQ(CZQString("2.5").AtoF(), 2.5);
    EXPECT_DOUBLE_EQ(CZQString().AtoF(), 0.0);

    struct Case {
        const char* text;
        bool digits;
    };
    // A sign, a decimal point or a blank disqualifies the text, and so does having no digit at
    // all. Leading zeros are fine.
    const Case cases[] = {{"", false}, {"-1", false}, {"1.0", false}, {"007", true}, {" 7", false}};
    for (const auto& c : cases) EXPECT_EQ(CZQString(c.text).ContainsOnlyNumberCharacters(), c.digits) << c.text;
}

// Turns an ordinary argument list into the va_list that the measuring function takes, and ends it
// before returning.
unsigned Bound(const char* format, ...) {
    va_list args;
    va_start(args, format);
    unsigned n = CZQString::CalculateByteLengthForFormat(format, args);
    va_end(args);
    return n;
}

TEST(CZQStringFormat, FormatAndSafeFormat) {
    const std::string big(300, 'b');
    CZQString s;
    // The return value is the length in bytes: 300 from the argument plus 12 for "[computed:x]".
    EXPECT_EQ(s.SafeFormat("%s[computed:%s]", big.c_str(), "x"), 312);
    EXPECT_EQ(Bytes(s), big + "[computed:x]");
    EXPECT_EQ(s.SafeFormat("%ld bytes", 10000000000L), 17);
    EXPECT_EQ(Bytes(s), "10000000000 bytes");
    EXPECT_EQ(s.SafeFormat("%s", ""), 0);
    // A null format gives 0 and leaves an empty text, the same as an empty result.
    EXPECT_EQ(s.SafeFormat(nullptr), 0);
    EXPECT_EQ(s.GetLength(), 0u);

    const std::string hundred(100, 'h');
    // The size is a starting reservation, not a limit: 100 characters come out whole although only
    // 4 were announced.
    EXPECT_EQ(s.Format(4, "%s", hundred.c_str()), 100);
    EXPECT_EQ(Bytes(s), hundred);
    s.Format(0, "%d-%u-%.2f-%c-%%", -3, 4u, 1.239, 'z');
    EXPECT_EQ(Bytes(s), "-3-4-1.24-z-%");

    // A format that is not UTF-8 is converted first.
    s.Format(10, "caf\xE9 %d", 1);
    EXPECT_EQ(Bytes(s), "caf\xC3\xA9 1");
    // An argument may be this string's own text.
    CZQString self("abc");
    // The argument points into the buffer being written, so it must be read or copied before the
    // old text is overwritten.
    self.SafeFormat("<%s>", self.GetSafeStringPtr());
    EXPECT_EQ(Bytes(self), "<abc>");
    self.Format(1, "%s%s", self.GetSafeStringPtr(), self.GetSafeStringPtr());
    EXPECT_EQ(Bytes(self), "<abc><abc>");
}

TEST(CZQStringFormat, CapacityNeverShrinks) {
    CZQString s(std::string(1000, 'x').c_str());
    const uint32_t before = s.GetAllocatedLength();
    ASSERT_GE(before, 1001u);
    // One character is enough here, but the buffer made for 1000 must be kept.
    EXPECT_EQ(s.SafeFormat("%d", 5), 1);
    EXPECT_EQ(Bytes(s), "5");
    EXPECT_GE(s.GetAllocatedLength(), before);
    EXPECT_EQ(s.Format(0, "%s", "ab"), 2);
    EXPECT_EQ(Bytes(s), "ab");
    EXPECT_GE(s.GetAllocatedLength(), before);
    // The own text as the argument, formatted into the same buffer.
    s = std::string(600, 'y').c_str();
    const uint32_t held = s.GetAllocatedLength();
    // Takes three characters from the string's own buffer while the result goes into that same
    // string: "yyy", then "|z".
    s.SafeFormat("%.3s|%s", s.GetSafeStringPtr(), "z");
    EXPECT_EQ(Bytes(s), "yyy|z");
    EXPECT_GE(s.GetAllocatedLength(), held);
    // A text longer than the buffer grows it.
    CZQString small("a");
    small.SafeFormat("%s", std::string(50, 'q').c_str());
    EXPECT_EQ(Bytes(small), std::string(50, 'q'));
    EXPECT_GE(small.GetAllocatedLength(), 51u);
    // A buffer that holds the result but not the whole reservation (the
    // caller's size, or the measured bound, + 1) grows to the reservation.
    // "%#x" of 0 is "0", measured as "0x0".
    struct Row {
        const char* what;
        const char* before;
        int (*format)(CZQString&);
        const char* result;
        uint32_t reserve;
    } rows[] = {
        {"the caller's size", "abcdefghij", [](CZQString& t) { return t.Format(100, "%s", "ab"); }, "ab",
         101},
        {"the measured bound", "abcdefghijklmno",
         [](CZQString& t) {
             // Each of the ten conversions prints "0" but is measured as three characters, so the
             // bound is 30 and the reservation 31, while the result needs only 11 bytes.
             return t.SafeFormat("%#x%#x%#x%#x%#x%#x%#x%#x%#x%#x", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
         },
         "0000000000", Bound("%#x%#x%#x%#x%#x%#x%#x%#x%#x%#x", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) + 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CZQString t(r.before);
        const uint32_t had = t.GetAllocatedLength();
        // These two checks keep a row meaningful: the old buffer must hold the result with room to
        // spare, yet be smaller than the reservation.
        ASSERT_GT(had, std::strlen(r.result) + 1);
        ASSERT_LT(had, r.reserve);
        EXPECT_EQ(r.format(t), static_cast<int>(std::strlen(r.result)));
        EXPECT_EQ(Bytes(t), r.result);
        EXPECT_GE(t.GetAllocatedLength(), r.reserve);
    }
}

TEST(CZQStringFormat, LengthBoundCoversOutput) {
    // Compares the bound with what snprintf really produces. The bound may be larger, never
    // smaller. The arguments are given twice because the bound is computed before the call.
    auto run = [](unsigned bound, const char* format, auto... args) {
        char buf[1024];
        // snprintf returns the full length even when the buffer is too small, so the size of buf
        // does not affect the comparison.
        int n = std::snprintf(buf, sizeof buf, format, args...);
        EXPECT_GE(bound, static_cast<unsigned>(n)) << format;
    };
    run(Bound("%d|%5d|%-5d|%05d|%+d|% d|%.8d", -12, 3, 4, 5, 6, 7, -9), "%d|%5d|%-5d|%05d|%+d|% d|%.8d", -12, 3, 4,
        5, 6, 7, -9);
    run(Bound("%u %x %X %#o %#x", 4000000000u, 255u, 255u, 8u, 16u), "%u %x %X %#o %#x", 4000000000u, 255u, 255u,
        8u, 16u);
    run(Bound("%ld %lu %lld %llu %zu", -1L, 2UL, -3LL, 4ULL, static_cast<size_t>(5)), "%ld %lu %lld %llu %zu", -1L,
        2UL, -3LL, 4ULL, static_cast<size_t>(5));
    run(Bound("%.15g %f %e %+.3f %#g", 0.1, 1e300, 12345.678, 2.5, 1.0), "%.15g %f %e %+.3f %#g", 0.1, 1e300,
        12345.678, 2.5, 1.0);
    // Each "*" takes an int of its own from the argument list. The measuring code must consume
    // these in order, or every later argument would be misread.
    run(Bound("%*d|%.*s|%10s|%.2s", 8, 1, 3, "abcdef", "xy", "hello"), "%*d|%.*s|%10s|%.2s", 8, 1, 3, "abcdef",
        "xy", "hello");
    run(Bound("%c%%%p", 'a', static_cast<void*>(nullptr)), "%c%%%p", 'a', static_cast<void*>(nullptr));
    EXPECT_EQ(Bound("plain"), 5u);
    // A null string is counted as 6 characters, the length of "(null)".
    EXPECT_EQ(Bound("%s", static_cast<const char*>(nullptr)), 6u);
}

}  // namespace
