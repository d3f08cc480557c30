// Record forms: escape cache kept right across replacements, replace paths
// and their result codes, case handling, output termination.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/records/CRecordForm.h"

namespace {

std::string Text(const CRecordForm& f) {
    return std::string(f.GetBuffer() != nullptr ? f.GetBuffer() : "", static_cast<size_t>(f.GetLength()));
}

// The cache must list exactly the offsets of every "%" in the form.
void ExpectCacheMatches(const CRecordForm& f) {
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < f.GetLength(); ++i)
        if (f.GetBuffer()[i] == '%') expected.push_back(i);
    std::vector<int32_t> cached;
    for (uint32_t i = 1; i <= f.GetCache().GetCount(); ++i) cached.push_back(f.GetCache().GetOffsetAt(i));
    EXPECT_EQ(cached, expected) << Text(f);
}

TEST(CRecordForm, ConstructionDecodesPercent25) {
    CRecordForm f("100%25 of %NAME%");
    EXPECT_EQ(Text(f), "100% of %NAME%");
    EXPECT_EQ(f.GetCapacity() % 512, 0);
    ExpectCacheMatches(f);
}

TEST(CRecordForm, CacheFollowsReplacement) {
    // A 6-byte code at offset 10, a "%" inside it at 12 and one at 30.
    CRecordForm f("0123456789ab%cde012345678901234%x");
    ASSERT_EQ(f.GetBuffer()[12], '%');
    ASSERT_EQ(f.GetBuffer()[31], '%');
    EXPECT_EQ(f.ReplaceCharsAtOffset(10, 6, "%y"), 0u);
    EXPECT_EQ(f.GetCache().GetCount(), 2u);
    EXPECT_EQ(f.GetCache().GetOffsetAt(1), 10);
    EXPECT_EQ(f.GetCache().GetOffsetAt(2), 27);
    ExpectCacheMatches(f);
    EXPECT_EQ(f.ReplaceCharsAtOffset(30, 10, "x"), 2u);  // outside the form: refused
}

TEST(CRecordForm, ReplacePathsAndResults) {
    CRecordForm f("Dear %NAME%, re %name%.");
    EXPECT_EQ(f.Replace("%MISSING%", "x", nullptr), 0u);  // cache path answers 0 either way
    EXPECT_EQ(f.Replace("%NAME%", "Ann", nullptr), 0u);
    EXPECT_EQ(Text(f), "Dear Ann, re %name%.");
    EXPECT_EQ(f.Replace("nothere", "x", nullptr), 2u);
    int32_t pos = 0;
    EXPECT_EQ(f.Replace("DEAR", "Hi", &pos), 0u);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(Text(f), "Hi Ann, re %name%.");
    ExpectCacheMatches(f);

    CRecordForm empty;
    EXPECT_EQ(empty.Replace("abc", "x", nullptr), 3u);
    EXPECT_EQ(empty.ReplaceAll("abc", "x"), 3u);
    EXPECT_EQ(empty.Append('x'), 3u);
    EXPECT_EQ(empty.GetFormOutput(), nullptr);
}

TEST(CRecordForm, ReplaceAllTerminatesWhenValueContainsCode) {
    CRecordForm f("%A% and %a% and word word");
    EXPECT_EQ(f.ReplaceAll("%A%", "[%A%]"), 0u);
    EXPECT_EQ(Text(f), "[%A%] and [%A%] and word word");
    EXPECT_EQ(f.ReplaceAll("WORD", "word word"), 0u);
    EXPECT_EQ(Text(f), "[%A%] and [%A%] and word word word word");
    EXPECT_EQ(f.ReplaceAll("absent", "x"), 2u);
    ExpectCacheMatches(f);
}

TEST(CRecordForm, ReplaceManyOccurrencesIsCaseSensitive) {
    CRecordForm f("ab AB ab");
    EXPECT_EQ(f.ReplaceManyOccurrences("ab", "%long%"), 2u);
    EXPECT_EQ(Text(f), "%long% AB %long%");
    ExpectCacheMatches(f);
    EXPECT_EQ(f.ReplaceManyOccurrences("%long%", ""), 2u);
    EXPECT_EQ(Text(f), " AB ");
}

TEST(CRecordForm, MultiByteCodesIgnoringCase) {
    CRecordForm f("x \xC3\x89T\xC3\x89 y");  // "ÉTÉ"
    EXPECT_EQ(f.FindStringOffset("\xC3\xA9t\xC3\xA9", 0, false), 2);
    EXPECT_EQ(f.ReplaceAll("\xC3\xA9t\xC3\xA9", "summer"), 0u);
    EXPECT_EQ(Text(f), "x summer y");

    // Bytes that are not UTF-8 (each lower-cased to U+FFFD, three bytes), and
    // a character whose lower case is shorter (U+0130 lowers to "i"), before
    // the code: the right bytes are replaced, every code is found, and a
    // value holding the code is not found again.
    struct Row {
        const char* form;
        const char* code;
        const char* value;
        const char* after;
    } rows[] = {
        {"\xA9 x \xC3\x89T\xC3\x89 y", "\xC3\xA9t\xC3\xA9", "summer", "\xA9 x summer y"},
        {"\xC0\x80\xC3 \xC3\x89!", "\xC3\xA9", "e", "\xC0\x80\xC3 e!"},
        {"\xFF\xFF\xFF\xC3\x89 \xC3\x89", "\xC3\xA9", "[\xC3\xA9]", "\xFF\xFF\xFF[\xC3\xA9] [\xC3\xA9]"},
        {"\xC4\xB0\xC4\xB0 \xC3\x89\xC3\x89", "\xC3\xA9", "x", "\xC4\xB0\xC4\xB0 xx"},
    };
    for (const Row& r : rows) {
        CRecordForm g(r.form);
        EXPECT_EQ(g.ReplaceAll(r.code, r.value), 0u) << r.form;
        EXPECT_EQ(Text(g), r.after) << r.form;
    }
}

TEST(CRecordForm, OutputTerminationAndGrowth) {
    CRecordForm f("");
    char* out = f.GetFormOutput();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(f.GetLength(), 1);
    EXPECT_EQ(out[0], '\0');
    f.GetFormOutput();
    EXPECT_EQ(f.GetLength(), 1);

    CRecordForm g("start");
    std::string big(3000, 'x');
    g.Append(big.c_str());
    g.Append('%');
    EXPECT_EQ(g.GetLength(), 3006);
    EXPECT_GT(g.GetCapacity(), g.GetLength());
    ExpectCacheMatches(g);
    char* detached = g.Detach();
    EXPECT_EQ(std::string(detached).size(), 3006u);
    std::free(detached);
    EXPECT_EQ(g.GetBuffer(), nullptr);

    CZQString s;
    CRecordForm h("abcdef");
    h.GetStringAtOffset(4, 10, s);
    EXPECT_EQ(s, "ef");
}

}  // namespace
