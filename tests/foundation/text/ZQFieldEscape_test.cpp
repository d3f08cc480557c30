#include "foundation/text/ZQFieldEscape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Every text comes back whole; texts without a separator that do not end in
// a backslash are written as they are.
TEST(ZQFieldEscape, WrittenFormsAndTheirTexts) {
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {"", ""},
        {"plain comment", "plain comment"},
        {"C:\\work\\src", "C:\\work\\src"},
        {"a;b", "a\\;b"},
        {";", "\\;"},
        {"a\\;b", "a\\\\\\;b"},
        {"a\\\\;b", "a\\\\\\\\\\;b"},
        {"ends in \\", "ends in \\\\"},
        {"\\\\", "\\\\\\\\"},
        {"x|y,z;", "x\\|y\\,z\\;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CZQString written = ZQEscapeFieldText(CZQString(c.text), ";,|");
        EXPECT_EQ(Text(written), c.written);
        EXPECT_EQ(Text(ZQUnescapeFieldText(written, ";,|")), c.text);
        // Followed by its separator, the field ends where it was written.
        CZQString record = written;
        record += ";next;";
        unsigned int end = 0;
        ASSERT_TRUE(ZQFindFieldEnd(record, 0, ';', &end));
        EXPECT_EQ(end, written.GetLength());
    }
}

TEST(ZQFieldEscape, FieldEnds) {
    struct Case {
        const char* record;
        unsigned int start;
        bool found;
        unsigned int end;
    } cases[] = {
        {"abc;", 0, true, 3},
        {";", 0, true, 0},
        {"abc", 0, false, 0},
        {"", 0, false, 0},
        {"a\\;b;", 0, true, 4},
        {"a\\\\;b;", 0, true, 3},
        // Backslashes before start do not count.
        {"x\\;b;", 2, true, 2},
        {"abc;", 4, false, 0},
        {"abc;", 9, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        unsigned int end = 77;
        EXPECT_EQ(ZQFindFieldEnd(CZQString(c.record), c.start, ';', &end), c.found);
        EXPECT_EQ(end, c.found ? c.end : 77u);
    }
}

// Forms this writer never makes are kept as they are.
TEST(ZQFieldEscape, ForeignFormsKept) {
    EXPECT_EQ(Text(ZQUnescapeFieldText(CZQString("odd\\"), ";")), "odd\\");
    EXPECT_EQ(Text(ZQUnescapeFieldText(CZQString("a\\\\,b"), ",")), "a\\\\,b");
    EXPECT_EQ(Text(ZQUnescapeFieldText(CZQString("a\\b"), ";")), "a\\b");
}

}  // namespace
