/*
 * Table-driven checks hold URL detection and the protocol helpers to exact strings. IsUrl and the
 * helpers that remove or ensure something edit their CZQString in place, so a row gives both an
 * input and the text expected to be left in it. The rule for trailing brackets is met twice, first
 * through IsUrl on running text and then through RemoveTrailingParen alone.
 */
#include "foundation/richtext/UrlUtils.h"

#include <gtest/gtest.h>

#include "foundation/text/CZQString.h"

TEST(UrlUtils, FindsUrlsInText) {
    struct Row {
        const char* text;
        bool found;
        const char* after;
    };
    const Row rows[] = {
        {"see www.a.b).", true, "www.a.b"},
        {"go to http://x.org/p?q=1 now", true, "http://x.org/p?q=1"},
        {"(HTTPS://Wiki/A_(b))", true, "HTTPS://Wiki/A_(b)"},
        {"mail mailto:me@x.org.", true, "mailto:me@x.org"},
        {"no link here", false, "no link here"},
        {"open zerodedu://desk/42.", true, "zerodedu://desk/42"},
        {"news://x", false, "news://x"},
    };
    for (const Row& r : rows) {
        // A fresh copy per row, since a hit cuts the string down to the URL while a miss leaves it
        // whole.
        CZQString s(r.text);
        EXPECT_EQ(UrlUtils::IsUrl(s), r.found) << r.text;
        EXPECT_STREQ(s.GetSafeStringPtr(), r.after) << r.text;
    }
}

TEST(UrlUtils, TrailingParenAndProtocols) {
    struct Row {
        const char* in;
        const char* out;
    };
    // A closing bracket stays if the URL holds its opening partner: "c_(d)." loses just the dot,
    // "a.b)." loses both characters.
    const Row rows[] = {{"http://a.b).", "http://a.b"}, {"http://a.b/c_(d).", "http://a.b/c_(d)"},
                        {"http://a.b)", "http://a.b"},  {"http://a.b/(c)", "http://a.b/(c)"},
                        {"http://a.b", "http://a.b"}};
    for (const Row& r : rows) {
        CZQString s(r.in);
        UrlUtils::RemoveTrailingParen(s);
        EXPECT_STREQ(s.GetSafeStringPtr(), r.out) << r.in;
    }
    EXPECT_TRUE(UrlUtils::UrlHasProtocol(CZQString("HTTP://x")));
    EXPECT_TRUE(UrlUtils::UrlHasProtocol(CZQString("\\\\server\\share")));
    EXPECT_FALSE(UrlUtils::UrlHasProtocol(CZQString("a.b")));
    CZQString s("a.b");
    UrlUtils::EnsureUrlHasProtocol(s);
    EXPECT_STREQ(s.GetSafeStringPtr(), "http://a.b");
    UrlUtils::EnsureUrlHasHTTPSProtocol(s);
    EXPECT_STREQ(s.GetSafeStringPtr(), "http://a.b");
    CZQString t("x.org");
    UrlUtils::EnsureUrlHasHTTPSProtocol(t);
    EXPECT_STREQ(t.GetSafeStringPtr(), "https://x.org");
}
