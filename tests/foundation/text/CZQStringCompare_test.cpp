// Comparison, search, slicing and cutting of CZQString.
#include "foundation/text/CZQString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Bytes(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

struct CompareCase {
    const char* left;
    const char* right;
    bool ignoreCase;
    int sign;
};

TEST(CZQStringCompare, CaseSensitiveAndInsensitive) {
    const std::vector<CompareCase> cases = {
        {"ABC", "abc", true, 0},
        {"ABC", "abc", false, -1},
        {"abc", "abd", true, -1},
        {"", "", true, 0},
        {"", "a", false, -1},
        {"Stra\xC3\x9F" "e", "STRASSE", true, 1},        // ß has no simple fold to ss
        {"\xC4\xB0", "i", true, 0},                       // İ lowers to i
        {"\xE2\x84\xAA", "k", true, 0},                   // Kelvin sign
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", true, 0},  // ÉTÉ / été
        {"\xD0\x9F\xD0\xA0\xD0\x98", "\xD0\xBF\xD1\x80\xD0\xB8", true, 0},  // ПРИ / при
        {"\xCE\xA3", "\xCF\x83", true, 0},                // Σ / σ
        {"\xD4\xB1", "\xD5\xA1", true, 0},                // Armenian Ա / ա
        {"\xEF\xBC\xA1", "\xEF\xBD\x81", true, 0},        // fullwidth A / a
        {"\xE1\x82\xA0", "\xE2\xB4\x80", true, -1},        // Georgian capital: no mapping in 3.2
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81", true, 0},  // both outside the BMP
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81", false, -1},
        {"\xF0\x9F\x98\x80", "\xEF\xBF\xBD", true, 0},
        {"a\xFF", "A\xFF", true, 0},                      // illegal bytes compare as U+FFFD
        {"abc", "ab", true, 1},
        {"\xC3\xA9", "e", false, 1},
    };
    for (const auto& c : cases) {
        CZQString l(c.left), r(c.right);
        EXPECT_EQ(Sign(l.Compare(r, c.ignoreCase)), c.sign) << c.left << " vs " << c.right << " ic " << c.ignoreCase;
        EXPECT_EQ(Sign(r.Compare(l, c.ignoreCase)), -c.sign) << c.right << " vs " << c.left;
    }
}

TEST(CZQStringCompare, CStringForms) {
    CZQString empty;
    EXPECT_EQ(empty.Compare(static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(empty.Compare(""), 0);
    CZQString e("\xC3\xA9");
    EXPECT_EQ(e.Compare("\xE9"), 0);  // Latin-1 C string converted first
    EXPECT_EQ(e.Compare(reinterpret_cast<const unsigned char*>("\xC3\xA9")), 0);
    EXPECT_TRUE(CZQString("abc") == "abc");
    EXPECT_TRUE(CZQString("abc") != "abd");
}

TEST(CZQStringCompare, EngineLimitsAndNulls) {
    auto u = [](const char* s) { return reinterpret_cast<const unsigned char*>(s); };
    EXPECT_EQ(CZQString::CompareUTF8Buffers(nullptr, nullptr, -1, true), 0);
    EXPECT_LT(CZQString::CompareUTF8Buffers(nullptr, u("a"), -1, false), 0);
    EXPECT_GT(CZQString::CompareUTF8Buffers(u(""), nullptr, -1, false), 0);
    EXPECT_EQ(CZQString::CompareUTF8Buffers(u("abcX"), u("ABCy"), 3, true), 0);
    EXPECT_NE(CZQString::CompareUTF8Buffers(u("abcX"), u("ABCy"), 4, true), 0);
    EXPECT_EQ(CZQString::CompareUTF8Buffers(u("x"), u("y"), 0, true), 0);
    // Sizes bound the decoding: a sequence cut by the size is illegal.
    EXPECT_NE(CZQString::CompareUTF8Buffers(u("\xC3\xA9"), u("\xC3\xA9"), -1, true, 1, 3), 0);
}

TEST(CZQStringCompare, NumericLinefeedsAndLocale) {
    EXPECT_LT(CZQString("9").CompareNumeric(CZQString("10")), 0);
    EXPECT_LT(CZQString("10").CompareNumeric(CZQString("11")), 0);
    EXPECT_GT(CZQString("010").CompareNumeric(CZQString("99")), 0);

    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"a\r\nb", "a\nb", true}, {"a\rb", "ab", true},   {"ab\r", "ab", false}, {"\r", "", false},
        {"ab\r", "ab\r", true},   {"a\r\r\nb", "a\nb", false}, {"", "", true},   {"\rx", "x", true},
        {"abc", "abd", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CZQString::CompareIgnoringLinefeedDifferences(CZQString(c.a), CZQString(c.b)), c.equal)
            << c.a << " / " << c.b;
    CZQString none;
    EXPECT_TRUE(CZQString::CompareIgnoringLinefeedDifferences(none, CZQString("")));
    EXPECT_FALSE(CZQString::CompareIgnoringLinefeedDifferences(none, CZQString("x")));

    EXPECT_LT(CZQString("abc").LocaleAwareCompare(CZQString("abd")), 0);
    EXPECT_EQ(CZQString().LocaleAwareCompare(CZQString()), 0);
    EXPECT_NE(CZQString("\xC3\xA9").LocaleAwareCompare(CZQString("\xC3\xA8")), 0);

    EXPECT_EQ(CZQString::stricmpLatin1("ABC", "abc"), 0);
    EXPECT_LT(CZQString::stricmpLatin1(nullptr, "a"), 0);
    EXPECT_EQ(CZQString::stricmpLatin1(nullptr, nullptr), 0);
}

TEST(CZQStringCompare, LatinOneCompareOverAtMostNBytes) {
    // A limit below zero covers the whole strings.
    const struct {
        const char* a;
        const char* b;
        int n, sign;
    } rows[] = {
        {"ABCx", "abcy", 3, 0},  {"ABCx", "abcy", 4, -1}, {"abc", "abd", 2, 0},    {"a", "b", 0, 0},
        {"a", "b", -1, -1},      {"b", "a", -1, 1},       {"ABC", "abc", -1, 0},   {"abc", "ab", -1, 1},
        {"a", "b", -2147483647 - 1, -1}, {nullptr, "a", -1, -1}, {"a", nullptr, 0, 1}, {nullptr, nullptr, -1, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Sign(CZQString::strnicmpLatin1(r.a, r.b, r.n)), r.sign)
            << (r.a ? r.a : "null") << " / " << (r.b ? r.b : "null") << " n " << r.n;
}

TEST(CZQStringCompare, PrefixAndSuffix) {
    CZQString he("h\xC3\xA9");
    EXPECT_TRUE(he.BeginsWith(CZQString(""), false));
    EXPECT_TRUE(CZQString().BeginsWith(CZQString(""), true));
    EXPECT_TRUE(he.BeginsWith(CZQString("H"), true));
    EXPECT_FALSE(he.BeginsWith(CZQString("H"), false));
    EXPECT_FALSE(CZQString("a").BeginsWith(CZQString("abc"), false));
    CZQString a9;
    a9.SetFromUTF8(reinterpret_cast<const unsigned char*>("\xA9"));
    EXPECT_FALSE(he.EndsWith(a9, false));
    EXPECT_TRUE(he.EndsWith(CZQString(""), false));
    EXPECT_TRUE(he.EndsWith(CZQString("\xC3\x89"), true));
    EXPECT_FALSE(he.EndsWith(CZQString("xh\xC3\xA9"), true));
}

TEST(CZQStringSearch, InStrAndFind) {
    CZQString s("Hello W\xC3\x96rld hello");
    unsigned pos = 99;
    EXPECT_TRUE(s.InStr("hello", 0u, &pos, false));
    EXPECT_EQ(pos, 13u);
    EXPECT_TRUE(s.InStr("HELLO", 0u, &pos, true));
    EXPECT_EQ(pos, 0u);
    EXPECT_TRUE(s.InStr("w\xC3\xB6rld", 1u, &pos, true));
    EXPECT_EQ(pos, 6u);
    EXPECT_FALSE(s.InStr("", 0u, &pos, false));
    EXPECT_FALSE(s.InStr(static_cast<const char*>(nullptr), 0u, &pos, false));
    EXPECT_FALSE(s.InStr("hello", 16u, &pos, false));  // start past length - needle
    EXPECT_TRUE(s.InStr("rld", 8u, &pos, false));      // start inside Ö moves forward
    EXPECT_EQ(pos, 9u);
    EXPECT_TRUE(s.InStr("o", &pos));
    EXPECT_EQ(pos, 4u);

    EXPECT_EQ(s.Find(CZQString("hello")), 13);
    EXPECT_EQ(s.Find(CZQString("hello"), 15), -1);
    EXPECT_EQ(s.Find(CZQString("o"), -1), -1);
    EXPECT_EQ(s.Find(CZQString("o"), static_cast<int>(s.GetLength())), -1);
    EXPECT_EQ(s.Find(CZQString("")), -1);

    EXPECT_TRUE(s.InStrReverse('l', &pos));
    EXPECT_EQ(pos, 16u);
    EXPECT_EQ(s.ReverseFind('z'), -1);
    EXPECT_EQ(s.GetCharCount('l'), 5u);

    CZQString h("hello");
    EXPECT_EQ(h[5u], 0);
    EXPECT_EQ(h[-1], 0);
    EXPECT_EQ(h[99], 0);
    EXPECT_EQ(h[static_cast<short>(1)], 'e');
    EXPECT_EQ(CZQString()[0], 0);
}

TEST(CZQStringSlice, SubstringRule) {
    const CZQString s("h\xC3\xA9llo");  // h, é, l, l, o
    std::unique_ptr<CZQString> sub(s.SubStr(2, 2));
    ASSERT_TRUE(sub);
    EXPECT_EQ(Bytes(*sub), "ll");
    EXPECT_EQ(Bytes(s.Left(2)), "h\xC3\xA9");
    EXPECT_EQ(Bytes(s.Right(4)), "llo");
    EXPECT_EQ(Bytes(s.Mid(1, 1)), "\xC3\xA9");
    EXPECT_EQ(Bytes(s.Mid(0, 0)), "");
    EXPECT_EQ(Bytes(s.Mid(-3, 2)), Bytes(s.Mid(0, 2)));
    EXPECT_EQ(Bytes(s.Mid(3, 100)), "llo");
    EXPECT_EQ(Bytes(s.Left(-1)), "");
    EXPECT_EQ(Bytes(s.Left(100)), Bytes(s));
    EXPECT_EQ(Bytes(s.Right(100)), Bytes(s));

    const CZQString hello("hello");
    std::unique_ptr<CZQString> atEnd(hello.SubStr(5, 0));
    ASSERT_TRUE(atEnd);
    EXPECT_EQ(atEnd->GetLength(), 0u);
    EXPECT_EQ(hello.SubStr(6, 0), nullptr);
    std::unique_ptr<CZQString> whole(hello.SubStr(0, 0));
    EXPECT_EQ(Bytes(*whole), "hello");
    EXPECT_EQ(Bytes(hello.SubStrMovedCopy(1, 3)), "ell");
    EXPECT_EQ(Bytes(hello.SubStrMovedCopy(9, 3)), "");

    CZQString target("x");
    hello.GetSubStrInto(target, 1, 0, false);
    EXPECT_EQ(Bytes(target), "");
    hello.GetSubStrInto(target, 1, 0, true);
    EXPECT_EQ(Bytes(target), "ello");
    CZQString self("abcdef");
    self.GetSubStrInto(self, 2, 3, false);
    EXPECT_EQ(Bytes(self), "cde");

    unsigned start = 2, count = 2;
    s.CorrectRangeForMultibyte(start, count);
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(count, 2u);
    start = 9;
    count = 1;
    s.CorrectRangeForMultibyte(start, count);
    EXPECT_EQ(start, 9u);
}

TEST(CZQStringSlice, SplitStringAt) {
    struct Case {
        const char* text;
        const char* sep;
        bool ok;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"key=value", "=", true, "key", "value"}, {"=value", "=", true, "", "value"},
        {"key=", "=", true, "key", ""},           {"a::b::c", "::", true, "a", "b::c"},
        {"abc", "", false, "-", "-"},             {"ab", "abc", false, "-", "-"},
        {"abc", "x", false, "-", "-"},
    };
    for (const auto& c : cases) {
        CZQString b("-"), a("-");
        EXPECT_EQ(CZQString(c.text).SplitStringAt(CZQString(c.sep), b, a), c.ok) << c.text;
        EXPECT_EQ(Bytes(b), c.before) << c.text;
        EXPECT_EQ(Bytes(a), c.after) << c.text;
    }
    CZQString b, a;
    EXPECT_TRUE(CZQString("k:v").SplitStringAt(':', b, a));
    EXPECT_EQ(Bytes(a), "v");
    EXPECT_FALSE(CZQString("k:v").SplitStringAt('\0', b, a));
    CZQString self("left|right"), other;
    EXPECT_TRUE(self.SplitStringAt('|', self, other));
    EXPECT_EQ(Bytes(self), "left");
    EXPECT_EQ(Bytes(other), "right");
}

TEST(CZQStringSlice, Cutting) {
    CZQString s("h\xC3\xA9llo");
    EXPECT_TRUE(s.TruncateAfterByte(2));
    EXPECT_EQ(Bytes(s), "h");
    EXPECT_FALSE(s.TruncateAfterByte(1));

    CZQString c("h\xC3\xA9llo");
    EXPECT_TRUE(c.TruncateAfterChar(2));
    EXPECT_EQ(Bytes(c), "h\xC3\xA9");
    EXPECT_FALSE(c.TruncateAfterChar(2));

    CZQString twenty("abcdefghijklmnopqrst");
    EXPECT_TRUE(twenty.TruncateWithEllipses(10, true));
    EXPECT_EQ(Bytes(twenty), "abcdefghij\xE2\x80\xA6\xE2\x80\x8F");
    CZQString shortText("abcdef");
    EXPECT_TRUE(shortText.TruncateWithEllipses(2, false));
    EXPECT_EQ(Bytes(shortText), "ab\xE2\x80\xA6\xE2\x80\x8F");
    CZQString fits("abc");
    EXPECT_FALSE(fits.TruncateWithEllipses(10, true));
    EXPECT_EQ(Bytes(fits), "abc");

    CZQString path("a/b/c");
    EXPECT_TRUE(path.TruncateAtFoundChar('/', true, false));
    EXPECT_EQ(Bytes(path), "a/b");
    EXPECT_TRUE(path.TruncateAtFoundChar('/', false, true));
    EXPECT_EQ(Bytes(path), "a/");
    EXPECT_FALSE(path.TruncateAtFoundChar('x', false, false));
    EXPECT_FALSE(path.TruncateAtFoundChar('\0', false, false));
    EXPECT_TRUE(path.TruncateAtFoundChar('\0', true, true));
    EXPECT_EQ(Bytes(path), "a/");
}

}  // namespace
