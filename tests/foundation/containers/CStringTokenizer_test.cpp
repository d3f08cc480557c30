#include "foundation/containers/CStringTokenizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Plain(CStringTokenizer& t) {
    std::vector<std::string> v;
    while (const char* s = t.NextToken()) v.push_back(s);
    return v;
}

std::vector<std::string> Quoted(CStringTokenizer& t, bool honour) {
    std::vector<std::string> v;
    while (const char* s = t.NextTokenWithQuoteHandling(honour)) v.push_back(s);
    return v;
}

TEST(CStringTokenizer, Table) {
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> plain;
        std::vector<std::string> quoted;    // honourQuotes true
        std::vector<std::string> unquoted;  // honourQuotes false
    } cases[] = {
        {",,a,,b,", ",", {"a", "b"}, {"", "", "a", "", "b"}, {"", "", "a", "", "b"}},
        {"a,\"b,c\",d", ",", {"a", "\"b", "c\"", "d"}, {"a", "\"b,c\"", "d"}, {"a", "\"b", "c\"", "d"}},
        {"", ",", {}, {}, {}},
        {",", ",", {}, {""}, {""}},
        {"a b\tc", " \t", {"a", "b", "c"}, {"a", "b", "c"}, {"a", "b", "c"}},
        {"abc", "", {"abc"}, {"abc"}, {"abc"}},
        {"\"a,b", ",", {"\"a", "b"}, {"\"a,b"}, {"\"a", "b"}},  // unclosed quote runs to the end
    };
    for (const Case& c : cases) {
        CStringTokenizer a(c.text, c.delimiters);
        EXPECT_EQ(Plain(a), c.plain) << c.text;
        EXPECT_EQ(a.NextToken(), nullptr);
        CStringTokenizer b(c.text, c.delimiters);
        EXPECT_EQ(Quoted(b, true), c.quoted) << c.text;
        CStringTokenizer d(c.text, c.delimiters);
        EXPECT_EQ(Quoted(d, false), c.unquoted) << c.text;
    }
}

TEST(CStringTokenizer, CopiesAndTakeOver) {
    // A Latin-1 text becomes UTF-8 in the copy.
    CStringTokenizer latin("\xe9,x", ",");
    EXPECT_STREQ(latin.NextToken(), "\xc3\xa9");

    // A buffer without a terminator is copied and terminated.
    CZQBuffer raw(3);
    std::memcpy(raw.GetData(), "a;b", 3);
    CStringTokenizer copied(raw, ";", false);
    EXPECT_EQ(Plain(copied), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(raw.GetLength(), 3u);

    CStringTokenizer taken(raw, ";", true);
    EXPECT_EQ(raw.GetData(), nullptr);
    EXPECT_EQ(Plain(taken), (std::vector<std::string>{"a", "b"}));

    CZQString s("p q");
    CStringTokenizer fromString(s, " ", true);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(Plain(fromString), (std::vector<std::string>{"p", "q"}));

    CStringTokenizer nothing(static_cast<const char*>(nullptr), ",");
    EXPECT_EQ(nothing.NextToken(), nullptr);
    EXPECT_EQ(nothing.NextTokenWithQuoteHandling(true), nullptr);

    // The two operations share the position.
    CStringTokenizer mixed("a,,b,c", ",");
    EXPECT_STREQ(mixed.NextToken(), "a");
    EXPECT_STREQ(mixed.NextTokenWithQuoteHandling(false), "");
    EXPECT_STREQ(mixed.NextToken(), "b");
    EXPECT_STREQ(mixed.NextToken(), "c");
}

}  // namespace
