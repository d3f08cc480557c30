#include "foundation/text/StringUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "foundation/files/CZQRegistry.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

namespace {

CZQString S(const std::string& s) { return CZQString(s.c_str()); }

std::string Trim(void (*fn)(char*), const std::string& in) {
    std::string buf = in;
    fn(&buf[0]);
    return std::string(buf.c_str());
}

TEST(StringUtils, TrimmingCStrings) {
    struct Row {
        const char* in;
        const char* both;
        const char* after;
        const char* before;
    } rows[] = {
        {"  ab  ", "ab", "  ab", "ab  "},
        {"   ", "", "", ""},
        {"\tab\t", "\tab\t", "\tab\t", "\tab\t"},
        {"", "", "", ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Trim(StripWhiteSpaceBeforeAndAfter, r.in), r.both) << r.in;
        EXPECT_EQ(Trim(StripWhiteSpaceAfter, r.in), r.after) << r.in;
        EXPECT_EQ(Trim(StripWhiteSpaceBefore, r.in), r.before) << r.in;
    }
    struct Quote {
        const char* in;
        const char* out;
    } quotes[] = {{"\"ab\"", "ab"}, {"\"ab", "ab"}, {"ab\"", "ab\""}, {"\"", ""}, {"", ""}};
    for (const Quote& q : quotes) EXPECT_EQ(Trim(StripQuotesBeforeAndAfter, q.in), q.out) << q.in;
    StripWhiteSpaceBeforeAndAfter(nullptr);
    StripQuotesBeforeAndAfter(nullptr);
}

TEST(StringUtils, CharacterChecks) {
    using namespace StringUtils;
    EXPECT_TRUE(IsHtmlCommentStart("<!-- x"));
    EXPECT_FALSE(IsHtmlCommentStart("<!-"));
    EXPECT_FALSE(IsHtmlCommentStart(nullptr));
    EXPECT_TRUE(IsHtmlCommentEnd("-->"));
    char q = 0;
    EXPECT_TRUE(IsQuoteChar("'x", &q));
    EXPECT_EQ(q, '\'');
    EXPECT_FALSE(IsQuoteChar("x", &q));
    const char* text = "a\\\"b\"";
    EXPECT_FALSE(IsUnescapedQuoteChar(text, 2, nullptr));
    EXPECT_TRUE(IsUnescapedQuoteChar(text, 4, &q));
    EXPECT_TRUE(IsUnescapedQuoteChar("\"", 0, nullptr));
    EXPECT_TRUE(IsUnescapedMatchingQuoteChar(text, 4, '"'));
    EXPECT_FALSE(IsUnescapedMatchingQuoteChar(text, 4, '\''));
    EXPECT_TRUE(IsWhitespace("\r"));
    EXPECT_FALSE(IsWhitespace("\v"));
    EXPECT_TRUE(IsTagBegin("<a"));
    EXPECT_TRUE(IsTagBegin("</"));
    EXPECT_TRUE(IsTagBegin("<?"));
    EXPECT_FALSE(IsTagBegin("< a"));
    EXPECT_FALSE(IsTagBegin("<1"));
    EXPECT_TRUE(IsTagEnd(">"));
    EXPECT_TRUE(IsNewLine("\n"));
    EXPECT_TRUE(IsEscapeChar("\\"));
}

TEST(StringUtils, MatchingInRanges) {
    using namespace StringUtils;
    const char* data = "Hello World";
    EXPECT_TRUE(DoesCurPosMatchAsciiStr(data, 11, 6, S("world"), false));
    EXPECT_FALSE(DoesCurPosMatchAsciiStr(data, 11, 6, S("world"), true));
    EXPECT_FALSE(DoesCurPosMatchAsciiStr(data, 11, 7, S("World"), true)) << "runs past the length";
    EXPECT_FALSE(DoesCurPosMatchAsciiStr(data, 11, -1, S("H"), true));
    EXPECT_FALSE(DoesCurPosMatchAsciiStr(nullptr, 11, 0, S("H"), true));

    CZQString table[] = {S("xx"), S("wor"), S("World")};
    int32_t index = 7;
    EXPECT_TRUE(DoesPosMatchAnyInAsciiCZQStringArray(data, 11, 6, table, 3, index, false));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(DoesPosMatchAnyInAsciiCZQStringArray(data, 11, 0, table, 3, index, false));
    EXPECT_EQ(index, -1);

    EXPECT_EQ(FindIndexOfInStr(S("abcabc"), S("BC"), false, 0), 1);
    EXPECT_EQ(FindIndexOfInStr(S("abcabc"), S("bc"), true, 2), 4);
    EXPECT_EQ(FindIndexOfInStr(S("abcabc"), S("bc"), true, -5), 1);
    EXPECT_EQ(FindIndexOfInStr(S("abc"), S("abcd"), true, 0), -1);
    EXPECT_EQ(FindIndexOfInStr(S("abc"), S("c"), true, 3), -1);

    EXPECT_EQ(LeadingDigitCount("123ab", 5), 3u);
    EXPECT_EQ(LeadingDigitCount("123ab", 2), 2u);
    EXPECT_EQ(LeadingDigitCount("a1", 2), 0u);
    EXPECT_EQ(LeadingDigitCount(nullptr, 2), 0u);
}

TEST(StringUtils, ReplacingSeveralStringsInOnePass) {
    using namespace StringUtils;
    CZQString from[] = {S("&"), S("<"), S(">")};
    CZQString to[] = {S("&amp;"), S("&lt;"), S("&gt;")};
    struct Row {
        const char* text;
        int32_t start, end;
        const char* result;
        int32_t delta;
    } rows[] = {
        {"a&b", 0, 3, "a&amp;b", 4},
        {"<&>", 0, 3, "&lt;&amp;&gt;", 10},
        {"&&x&", 1, 3, "&&amp;x&", 4},
        {"a&b", 0, 4, "a&b", 0},
        {"a&b", 2, 2, "a&b", 0},
        {"a&b", -1, 2, "a&b", 0},
    };
    for (const Row& r : rows) {
        CZQString text = S(r.text);
        EXPECT_EQ(ReplaceStrsInSubStr(text, r.start, r.end, from, to, 3), r.delta) << r.text;
        EXPECT_STREQ(text.GetSafeStringPtr(), r.result) << r.text;
    }
    EXPECT_EQ(GetSizeDeltaIfReplaced("<&>", 3, 0, 3, from, to, 3), 10);
    EXPECT_EQ(GetSizeDeltaIfReplaced("<&>", 3, 1, 10, from, to, 3), 7);
    EXPECT_EQ(GetSizeDeltaIfReplaced("<&>", 3, 3, 4, from, to, 3), 0);
}

class MapLookup : public StringUtils::CVRRenamableFieldCodeLookupInterface {
public:
    explicit MapLookup(std::map<std::string, std::string> m) {
        for (auto& kv : m) m_map[kv.first] = S(kv.second);
    }
    const CZQString& LookupFieldCode(const char* code) const override {
        auto it = m_map.find(code);
        return it == m_map.end() ? m_empty : it->second;
    }

private:
    std::map<std::string, CZQString> m_map;
    CZQString m_empty;
};

TEST(StringUtils, FieldCodes) {
    MapLookup lookup({{"%X%", "ex"}, {"%DFLS_L%", "defects"}, {"%LONG%", "a much longer replacement %X%"}});
    struct Row {
        std::string in, out;
    } rows[] = {
        {"a %X% b", "a ex b"},
        {"100%% sure", "100% sure"},
        {"%Y%X%", "%Yex"},
        {"%X\n%X%", "%X\nex"},
        {"All %DFLS_L% and %X%%X%", "All defects and exex"},
        {"%LONG%!", "a much longer replacement %X%!"},
        {"%" + std::string(62, 'a') + "%", "%" + std::string(62, 'a') + "%"},
        {"%" + std::string(70, 'a') + "%X%", "%" + std::string(70, 'a') + "ex"},
        {"no codes", "no codes"},
        {"trailing %", "trailing %"},
        {"", ""},
    };
    for (const Row& r : rows) {
        CZQString text = S(r.in);
        {
            StringUtils::CZQRenamableFieldCodeCZQStringAdaptor adaptor(text);
            EXPECT_TRUE(text.IsEmpty()) << "moved into the adaptor";
            StringUtils::ReplaceFieldCodesInString(adaptor, lookup);
        }
        EXPECT_EQ(std::string(text.GetSafeStringPtr()), r.out) << r.in;
    }
}

TEST(StringUtils, SmallHelpers) {
    using namespace StringUtils;
    struct Row {
        uint32_t minutes;
        const char* text;
    } rows[] = {{0, "< 1 m"}, {59, "59 m"}, {60, "1 h 0 m"}, {75, "1 h 15 m"}, {125, "2 h 5 m"}};
    for (const Row& r : rows) {
        CZQString out;
        EXPECT_STREQ(CreateHMTimePeriodString(out, r.minutes).GetSafeStringPtr(), r.text);
    }
    CZQString s = S("\"quoted\"");
    EXPECT_TRUE(RemoveQuotesAroundStringIfNeeded(s));
    EXPECT_STREQ(s.GetSafeStringPtr(), "quoted");
    EXPECT_FALSE(RemoveQuotesAroundStringIfNeeded(s));
    s = S("  \"tok\" ");
    EXPECT_TRUE(CleanupTokenStringForTextImport(s));
    EXPECT_STREQ(s.GetSafeStringPtr(), "tok");

    CZQString out;
    GetDuplicatedNameValue(S("abcdef"), out, 2, 5);
    EXPECT_STREQ(out.GetSafeStringPtr(), "abc.2");
    GetDuplicatedNameValue(S("ab"), out, 12, 10);
    EXPECT_STREQ(out.GetSafeStringPtr(), "ab.12");
}

TEST(StringUtils, ColumnLimitedWireStrings) {
    struct Row {
        const char* text;
        uint32_t maxChars;
        std::string detail;
    } rows[] = {
        {"abcdef", 5, "abc\xE2\x80\xA6\xE2\x80\x8F"},
        {"abcde", 5, "abcde"},
        {"abcdef", 2, "abcdef"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xE2\x80\xA6\xE2\x80\x8F"},
    };
    for (const Row& r : rows) {
        CZQReqBuffer buf(1, 1, CZQReqBuffer::kFlagUTF8);
        WriteColLengthLimitedString(buf, S(r.text), r.maxChars);
        const uint8_t* d = buf.GetData() + CZQReqBuffer::kHeaderSize;
        uint32_t len = d[0] | d[1] << 8 | d[2] << 16 | static_cast<uint32_t>(d[3]) << 24;
        ASSERT_EQ(len, r.detail.size()) << r.text;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 4), len), r.detail) << r.text;
    }
}

TEST(StringUtils, QualifiedFileNames) {
    CZQString out, branch, path, dir, file, local;
    EXPECT_TRUE(ConstructTavrinToVIZor5QualifiedFilename(S("main"), S("dir/f.c"), out));
    EXPECT_STREQ(out.GetSafeStringPtr(), "main::dir/f.c");
    EXPECT_TRUE(ConstructTavrinToVIZor5QualifiedFilename(S("main"), S("dir/sub"), S("f.c"), out));
    EXPECT_STREQ(out.GetSafeStringPtr(), "main::dir/sub/f.c");

    EXPECT_TRUE(DestructTavrinToVIZor5QualifiedFilename(S("main::dir/sub/f.c"), branch, dir, file));
    EXPECT_STREQ(branch.GetSafeStringPtr(), "main");
    EXPECT_STREQ(dir.GetSafeStringPtr(), "dir/sub/");
    EXPECT_STREQ(file.GetSafeStringPtr(), "f.c");
    branch = S("kept");
    EXPECT_FALSE(DestructTavrinToVIZor5QualifiedFilename(S("nofile"), branch, path));
    EXPECT_STREQ(branch.GetSafeStringPtr(), "kept");
    EXPECT_TRUE(DestructTavrinToVUDur47FilenameWithLocalPath(S("b::p::q"), branch, path));
    EXPECT_STREQ(path.GetSafeStringPtr(), "p::q");

    out = S("pre;");
    EXPECT_TRUE(ConstructTavrinToVIZor5QualifiedFilenameWithLocalPath(S("b"), S("p"), out));
    EXPECT_STREQ(out.GetSafeStringPtr(), "pre;b::p");
    EXPECT_TRUE(ConstructTavrinToVIZor5QualifiedFilenameWithLocalPath(S("b"), S("p"), S("/l/x"), out));
    EXPECT_STREQ(out.GetSafeStringPtr(), "b::p::/l/x");
    EXPECT_TRUE(DestructTavrinToVIZor5QualifiedFilenameWithLocalPath(out, branch, path, local));
    EXPECT_STREQ(branch.GetSafeStringPtr(), "b");
    EXPECT_STREQ(path.GetSafeStringPtr(), "p");
    EXPECT_STREQ(local.GetSafeStringPtr(), "/l/x");
    branch = S("");
    EXPECT_FALSE(DestructTavrinToVIZor5QualifiedFilenameWithLocalPath(S("b::p"), branch, path, local));
    EXPECT_STREQ(branch.GetSafeStringPtr(), "b");
}

TEST(StringUtils, ClientVersion) {
    tmoxtest::TempHome home;
    CZQString v;
    NVersionInfo::GetACUVersion(v);
    EXPECT_STREQ(v.GetSafeStringPtr(), "2018020006");
    EXPECT_TRUE(NVersionInfo::VerifyVersionMajorMinorRelease(S("2018020006")));
    EXPECT_FALSE(NVersionInfo::VerifyVersionMajorMinorRelease(S("2018020006 ")));
    {
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        settings.Init();
        ASSERT_TRUE(settings.SetProperty("ACUCorvaneQAClientVersion", "2099010001", 0));
    }
    NVersionInfo::GetACUVersion(v);
    EXPECT_STREQ(v.GetSafeStringPtr(), "2099010001");
}

}  // namespace
