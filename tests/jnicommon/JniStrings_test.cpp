// The UTF-16 conversions behind every Java string the natives read or make:
// whole texts in both directions, characters outside the basic plane as one
// four-byte sequence, U+0000 kept, malformed input replaced, never cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jnicommon/JniCommon.h"

namespace {

std::vector<jchar> Units(const std::u16string& s) { return std::vector<jchar>(s.begin(), s.end()); }

struct RoundTrip {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

TEST(JniStrings, ConvertWholeTextsBothWays) {
    const std::vector<RoundTrip> rows = {
        {"empty", "", u""},
        {"ASCII", "readme.txt", u"readme.txt"},
        {"accents", "caf\xC3\xA9 na\xC3\xAFve \xC3\x85ngstr\xC3\xB6m", u"caf\u00E9 na\u00EFve \u00C5ngstr\u00F6m"},
        {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", u"\u65E5\u672C\u8A9E.txt"},
        {"outside the basic plane", "a\xF0\x9F\x9A\x80z", u"a\U0001F680z"},
        {"the last character", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"an embedded NUL", std::string("bef\0ore", 7), std::u16string(u"bef\0ore", 7)},
    };
    for (const RoundTrip& row : rows) {
        const auto units = Units(row.utf16);
        EXPECT_EQ(tmoxjni::UTF16ToUTF8(units.data(), units.size()), row.utf8) << row.name;
        EXPECT_EQ(tmoxjni::UTF8ToUTF16(row.utf8.data(), row.utf8.size()), row.utf16) << row.name;
    }
}

TEST(JniStrings, ReplaceWhatIsNotWellFormed) {
    // Surrogates without their partner (a string Java can hold) become U+FFFD.
    const std::vector<std::pair<std::u16string, std::string>> halves = {
        {std::u16string(1, char16_t(0xD83D)), "\xEF\xBF\xBD"},
        {std::u16string({char16_t(0xDE80), u'x'}), "\xEF\xBF\xBDx"},
        {std::u16string({u'x', char16_t(0xD83D), u'y'}), "x\xEF\xBF\xBDy"},
    };
    for (const auto& [in, out] : halves) {
        const auto units = Units(in);
        EXPECT_EQ(tmoxjni::UTF16ToUTF8(units.data(), units.size()), out);
    }
    // Bytes that start no well-formed sequence: one U+FFFD each, the rest kept.
    const std::vector<std::pair<std::string, std::u16string>> bytes = {
        {"a\xFF" "b", u"a\uFFFDb"},
        {"\xC3", u"\uFFFD"},                          // cut short at the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},      // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xE6\x97" "x", u"\uFFFD\uFFFDx"},
    };
    for (const auto& [in, out] : bytes) EXPECT_EQ(tmoxjni::UTF8ToUTF16(in.data(), in.size()), out);
}

}  // namespace
