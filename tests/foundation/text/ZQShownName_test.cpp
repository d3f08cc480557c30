#include "foundation/text/ZQShownName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// How a name from outside shows in every front end.
TEST(ZQShownName, OnlyPrintableTextShowsAsItIs) {
    const struct Row {
        const char* what;
        std::string name, shown;
    } rows[] = {
        {"plain", "src/main.c", "src/main.c"},
        {"UTF-8", "d\xC3\xA9j\xC3\xA0 \xE6\x97\xA5\xF0\x9F\x98\x80", "d\xC3\xA9j\xC3\xA0 \xE6\x97\xA5\xF0\x9F\x98\x80"},
        {"empty", "", ""},
        {"a backslash", "a\\b", "a\\\\b"},
        {"a line feed, a carriage return, a tab", "a\nb\rc\td", "a\\x0Ab\\x0Dc\\x09d"},
        {"NUL and DEL", std::string("a\0b\x7F", 4), "a\\x00b\\x7F"},
        {"an escape sequence", "\x1B[2J", "\\x1B[2J"},
        {"a C1 control", "x\xC2\x85y", "x\\u{0085}y"},
        {"a right-to-left override", "evil\xE2\x80\xAEtxt.exe", "evil\\u{202E}txt.exe"},
        {"the other bidirectional controls",
         "\xD8\x9C\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x81\xA6\xE2\x81\xA7\xE2\x81"
         "\xA8\xE2\x81\xA9",
         "\\u{061C}\\u{200E}\\u{200F}\\u{202A}\\u{202B}\\u{202C}\\u{202D}\\u{2066}\\u{2067}\\u{2068}\\u{2069}"},
        {"line and paragraph separators", "a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\\u{2028}b\\u{2029}"},
        {"characters beside them stay", "\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA", "\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"},
        {"Latin-1", "caf\xE9.txt", "caf\\xE9.txt"},
        {"an overlong form", "\xC0\xAF", "\\xC0\\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"a sequence cut at the end", "ab\xE2\x80", "ab\\xE2\\x80"},
        {"a long plain name (the sixteen-byte steps)", std::string(40, 'p') + "\\" + std::string(20, 'q'),
         std::string(40, 'p') + "\\\\" + std::string(20, 'q')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ZQShownName(row.name), row.shown);
        EXPECT_EQ(ZQShowsAsItIs(row.name.data(), row.name.size()), row.name == row.shown);
        const CZQString shown = ZQShownName(CZQString::fromUTF8(row.name.data(), unsigned(row.name.size())));
        if (row.name.find('\0') == std::string::npos) {
            EXPECT_EQ(std::string(shown.GetSafeStringPtr(), shown.GetLength()), row.shown);
        }
        // What shows is one line of well-formed UTF-8 that shows as itself.
        EXPECT_TRUE(ZQShowsAsItIs(row.shown.data(), row.shown.size()) || row.shown.find('\\') != std::string::npos);
        EXPECT_EQ(row.shown.find('\n'), std::string::npos);
    }
}

// Names that differ show differently: an escape in a name is itself escaped.
TEST(ZQShownName, TwoNamesNeverShowAlike) {
    EXPECT_NE(ZQShownName(std::string("a\n")), ZQShownName(std::string("a\\x0A")));
    EXPECT_NE(ZQShownName(std::string("\xE9")), ZQShownName(std::string("\\xE9")));
    EXPECT_NE(ZQShownName(std::string("\xE2\x80\xAE")), ZQShownName(std::string("\\u{202E}")));
}

// Text around names (a command's output, a list's cell): escaped as names
// are, but a backslash stands, and line feeds and tabs stand where the text
// keeps its lines; a name shown already shows as it is.
TEST(ZQShownName, TextAroundNamesKeepsItsOwnForm) {
    const struct Row {
        const char* what;
        std::string text, lines, oneLine;
    } rows[] = {
        {"plain", "get a.c", "get a.c", "get a.c"},
        {"lines and tabs", "a\tb\nc\n", "a\tb\nc\n", "a\\x09b\\x0Ac\\x0A"},
        {"a carriage return", "a\r\n", "a\\x0D\n", "a\\x0D\\x0A"},
        {"a backslash", "C:\\dir", "C:\\dir", "C:\\dir"},
        {"an override", "x\xE2\x80\xAEy", "x\\u{202E}y", "x\\u{202E}y"},
        {"a C1 control", "\xC2\x9B" "2J", "\\u{009B}2J", "\\u{009B}2J"},
        {"an invalid byte", "caf\xE9", "caf\\xE9", "caf\\xE9"},
        {"a long text (the sixteen-byte steps)", std::string(37, 'p') + "\n\t" + std::string(20, 'q') + "\x1B",
         std::string(37, 'p') + "\n\t" + std::string(20, 'q') + "\\x1B",
         std::string(37, 'p') + "\\x0A\\x09" + std::string(20, 'q') + "\\x1B"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string lines, oneLine;
        ZQAppendShownText(lines, row.text.data(), row.text.size(), true);
        ZQAppendShownText(oneLine, row.text.data(), row.text.size(), false);
        EXPECT_EQ(lines, row.lines);
        EXPECT_EQ(oneLine, row.oneLine);
        EXPECT_EQ(ZQTextShowsAsItIs(row.text.data(), row.text.size(), true), row.text == row.lines);
        EXPECT_EQ(ZQTextShowsAsItIs(row.text.data(), row.text.size(), false), row.text == row.oneLine);
        // The free text's own form is the same, as a string of either kind.
        EXPECT_EQ(ZQShownText(row.text.data(), row.text.size(), true), row.lines);
        CZQString text;
        text.AppendRawBytes(row.text.data(), static_cast<int>(row.text.size()));
        const CZQString shown = ZQShownText(text, false);
        EXPECT_EQ(std::string(shown.GetSafeStringPtr(), shown.GetLength()), row.oneLine);
    }
    // A name shown already goes through unchanged.
    const std::string shown = ZQShownName(std::string("a\n\xE2\x80\xAE\\\xE9"));
    EXPECT_TRUE(ZQTextShowsAsItIs(shown.data(), shown.size(), false));
}

}  // namespace
