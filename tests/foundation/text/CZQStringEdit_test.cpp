// Editing operations of CZQString.
#include "foundation/text/CZQString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Bytes(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

TEST(CZQStringEdit, Insert) {
    CZQString s("h\xC3\xA9llo");
    s.Insert("X", 2);  // inside é: moves forward to the first l
    EXPECT_EQ(Bytes(s), "h\xC3\xA9Xllo");
    CZQString r("h\xC3\xA9llo");
    r.InsertRaw(reinterpret_cast<const unsigned char*>("X"), 2);
    EXPECT_EQ(Bytes(r), "h\xC3X\xA9llo");
    CZQString w("ab");
    w.Insert("\x93", 0);
    EXPECT_EQ(Bytes(w), "\xE2\x80\x9C" "ab");
    w.Insert("end", 99);
    EXPECT_EQ(Bytes(w), "\xE2\x80\x9C" "abend");
    w.Insert('\0', 0);
    w.Insert(static_cast<const char*>(nullptr), 0);
    w.Insert(static_cast<const CZQString*>(nullptr), 0);
    EXPECT_EQ(Bytes(w), "\xE2\x80\x9C" "abend");
    CZQString e;
    e.Insert("x", 0);
    EXPECT_EQ(Bytes(e), "x");
    CZQString self("ab");
    self.Insert(self, 1);
    EXPECT_EQ(Bytes(self), "aabb");
    CZQString l("ab");
    l.InsertLatin1("\xE9", 1);
    l.InsertWindows1252("\x80", 0);
    const unsigned short units[] = {0x263A, 0};
    l.InsertUCS2(units, 100);
    EXPECT_EQ(Bytes(l), "\xE2\x82\xAC" "a\xC3\xA9" "b\xE2\x98\xBA");
    // Growing in place keeps the tail.
    CZQString roomy("abc");
    roomy.GrowTo(64, true);
    roomy.Insert(CZQString("123"), 1);
    EXPECT_EQ(Bytes(roomy), "a123bc");
}

TEST(CZQStringEdit, ReplaceCharSequence) {
    struct Case {
        const char* text;
        const char* find;
        const char* repl;
        int maximum;
        unsigned start;
        const char* expected;
        bool result;
    };
    const std::vector<Case> cases = {
        {"abab", "ab", "abab", 0, 0, "abababab", true},
        {"abab", "ab", "abab", 1, 0, "ababab", true},
        {"abab", "", "x", 0, 0, "abab", false},
        {"abab", "a", "x", 0, 4, "abab", false},
        {"a\r\nb", "\r\n", "\n", 0, 0, "a\nb", false},
        {"axb", "x", "xyz", 0, 0, "axyzb", true},
        {"axbxc", "x", "", 0, 0, "abc", false},
        {"axbxc", "x", "", 0, 2, "axbc", false},
        {"aaaa", "aa", "b", 0, 0, "bb", false},
        {"aaa", "aa", "bbb", 0, 0, "bbba", true},
        {"abc", "z", "zz", 0, 0, "abc", false},
        {"abc", "b", nullptr, 0, 0, "ac", false},
    };
    for (const auto& c : cases) {
        CZQString s(c.text);
        EXPECT_EQ(s.ReplaceCharSequence(c.find, c.repl, c.maximum, c.start), c.result) << c.text << " " << c.find;
        EXPECT_EQ(Bytes(s), c.expected) << c.text << " " << c.find;
    }
    CZQString none;
    EXPECT_FALSE(none.ReplaceCharSequence("a", "b"));
}

TEST(CZQStringEdit, ReplaceCharAndSets) {
    CZQString s("a-b-c");
    EXPECT_TRUE(s.ReplaceChar('-', '+'));
    EXPECT_EQ(Bytes(s), "a+b+c");
    EXPECT_FALSE(s.ReplaceChar('\0', 'x'));
    EXPECT_EQ(Bytes(s), "a+b+c");
    EXPECT_TRUE(s.ReplaceChar('+', '\0'));
    EXPECT_EQ(Bytes(s), "a");
    CZQString set("a,b;c");
    EXPECT_TRUE(set.ReplaceChar(",;", ' '));
    EXPECT_EQ(Bytes(set), "a b c");
    EXPECT_FALSE(set.ReplaceChar("\xC3\xA9", 'x'));
    EXPECT_FALSE(set.ReplaceChar("", 'x'));
    EXPECT_FALSE(set.ReplaceChar("q", 'x'));
}

TEST(CZQStringEdit, ReplaceStringsInString) {
    const char* finds[] = {"a", "long", nullptr, ""};
    const char* repls[] = {"b", "LONG", "x", "y"};
    CZQString s("a long way");
    EXPECT_TRUE(s.ReplaceStringsInString(finds, repls, 4));
    EXPECT_EQ(Bytes(s), "b LONG wby");
    // A later pattern sees the result of the earlier ones.
    const char* f2[] = {"a", "bb"};
    const char* r2[] = {"bb", "c"};
    CZQString t("aXa");
    t.ReplaceStringsInString(f2, r2, 2);
    EXPECT_EQ(Bytes(t), "cXc");
    const char* f3[] = {"x"};
    const char* r3[] = {nullptr};
    CZQString u("axbx");
    u.ReplaceStringsInString(f3, r3, 1);
    EXPECT_EQ(Bytes(u), "ab");
    CZQString empty;
    EXPECT_TRUE(empty.ReplaceStringsInString(f3, r3, 1));
}

TEST(CZQStringEdit, ReplaceRanges) {
    CZQString s("h\xC3\xA9llo");
    s.ReplaceCharsAtChar(1, 1, CZQString("e"));
    EXPECT_EQ(Bytes(s), "hello");
    CZQString b("h\xC3\xA9llo");
    b.ReplaceCharsAtByte(2, 2, CZQString("XY"));  // starts at l (moved), two characters
    EXPECT_EQ(Bytes(b), "h\xC3\xA9XYo");
    b.ReplaceCharsAt(0, 0, CZQString(">"));
    EXPECT_EQ(Bytes(b), ">h\xC3\xA9XYo");
    b.ReplaceCharsAtByte(99, 5, CZQString("!"));
    EXPECT_EQ(Bytes(b), ">h\xC3\xA9XYo!");
    b.ReplaceCharsAtByte(0, 99, CZQString(""));
    EXPECT_EQ(Bytes(b), "");

    CZQString raw("abcdef");
    raw.ReplaceRawBytesAtByteWithStr(1, 2, "XYZ");
    EXPECT_EQ(Bytes(raw), "aXYZdef");
    raw.ReplaceRawBytesAtByteWithStr(5, 3, "Q");  // past the end: nothing
    raw.ReplaceRawBytesAtByteWithStr(-1, 1, "Q");
    raw.ReplaceRawBytesAtByteWithStr(0, 1, nullptr);
    EXPECT_EQ(Bytes(raw), "aXYZdef");
    raw.ReplaceRawBytesAtByteWithStr(7, 0, "!");
    EXPECT_EQ(Bytes(raw), "aXYZdef!");
}

TEST(CZQStringEdit, WhiteSpace) {
    struct Case {
        const char* text;
        const char* strip;
        const char* left;
        const char* right;
        const char* collapsed;
    };
    const Case cases[] = {
        {"\t\xE3\x80\x80" "a\xC2\xA0", "a", "a\xC2\xA0", "\t\xE3\x80\x80" "a", "\xE3\x80\x80" "a\xC2\xA0"},
        {"  a  b  ", "a  b", "a  b  ", "  a  b", " a b "},
        {"\xE2\x80\x8B" "x", "x", "x", "\xE2\x80\x8B" "x", "\xE2\x80\x8B" "x"},  // U+200B is Zs in 3.2
        {"\xC2\x85" "x", "\xC2\x85" "x", "\xC2\x85" "x", "\xC2\x85" "x", "\xC2\x85" "x"},  // U+0085 is Cc
        {"   ", "", "", "", " "},
        {"a \t b", "a \t b", "a \t b", "a \t b", "a b"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        CZQString s(c.text), l(c.text), r(c.text), x(c.text);
        s.StripWhiteSpace();
        l.TrimLeft();
        r.TrimRight();
        x.RemoveExtraneousWhiteSpace();
        EXPECT_EQ(Bytes(s), c.strip) << c.text;
        EXPECT_EQ(Bytes(l), c.left) << c.text;
        EXPECT_EQ(Bytes(r), c.right) << c.text;
        EXPECT_EQ(Bytes(x), c.collapsed) << c.text;
    }
    // Illegal bytes stop trimming and are never removed.
    CZQString bad;
    bad.SetFromUTF8(reinterpret_cast<const unsigned char*>(" \xFF "));
    bad.StripWhiteSpace();
    EXPECT_EQ(Bytes(bad), "\xFF");
    EXPECT_TRUE(bad.HasNonWhitespaceData());
    EXPECT_FALSE(CZQString(" \t\xE3\x80\x80").HasNonWhitespaceData());
    EXPECT_FALSE(CZQString().HasNonWhitespaceData());

    CZQString t("007");
    t.TrimLeftAscii(" 0");
    EXPECT_EQ(Bytes(t), "7");
    CZQString tr("x..;");
    tr.TrimRightAscii(".;");
    EXPECT_EQ(Bytes(tr), "x");
    tr.TrimRightAscii(nullptr);
    EXPECT_EQ(Bytes(tr), "x");

    CZQString nb("a\xC2\xA0" "b");
    nb.ConvertNonbreakingSpaces();
    EXPECT_EQ(Bytes(nb), "a b");
    CZQString stray;
    stray.SetFromUTF8(reinterpret_cast<const unsigned char*>("a\xA0" "B\xC3\x89"));
    stray.MakeLowerAndConvertNonbreakingSpaces();
    EXPECT_EQ(Bytes(stray), "a b\xC3\xA9");
}

TEST(CZQStringEdit, Case) {
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {
        {"stra\xC3\x9F" "e", "STRA\xC3\x9F" "E", "stra\xC3\x9F" "e"},
        {"\xC4\xB0", "\xC4\xB0", "i"},                       // İ lowers to one byte
        {"\xC4\xB1", "I", "\xC4\xB1"},                       // ı uppers to one byte
        {"x\xF0\x9F\x98\x80y", "X\xF0\x9F\x98\x80Y", "x\xF0\x9F\x98\x80y"},
        {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD0\xA0\xD0\x98", "\xD0\xBF\xD1\x80\xD0\xB8"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},
        {"\xE2\x84\xAA", "\xE2\x84\xAA", "k"},
        {"\xC7\x85", "\xC7\x85", "\xC7\x85"},                // titlecase Dž is neither Lu nor Ll
        {"", "", ""},
    };
    for (const auto& c : cases) {
        CZQString u(c.text), l(c.text);
        u.MakeUpper();
        l.MakeLower();
        EXPECT_EQ(Bytes(u), c.upper) << c.text;
        EXPECT_EQ(Bytes(l), c.lower) << c.text;
    }
    // An illegal byte counts as one byte and comes out as U+FFFD; a stray
    // 0xA0 is a blank in the two modes that turn nonbreaking spaces.
    struct Illegal {
        const char* text;
        void (CZQString::*edit)();
        const char* result;
    } illegal[] = {
        {"A\xFF" "B", &CZQString::MakeLower, "a\xEF\xBF\xBD" "b"},
        {"a\xFF" "b", &CZQString::MakeUpper, "A\xEF\xBF\xBD" "B"},
        {"A\xFF\xA0", &CZQString::MakeLowerAndConvertNonbreakingSpaces, "a\xEF\xBF\xBD "},
        {"A\xC3", &CZQString::ConvertNonbreakingSpaces, "A\xEF\xBF\xBD"},
        {"\xA0", &CZQString::ConvertNonbreakingSpaces, " "},
        {"\xA0", &CZQString::MakeUpper, "\xEF\xBF\xBD"},
    };
    for (const Illegal& r : illegal) {
        CZQString bad;
        bad.SetFromUTF8(reinterpret_cast<const unsigned char*>(r.text));
        (bad.*r.edit)();
        EXPECT_EQ(Bytes(bad), r.result) << r.text;
    }
    // A case-blind search keeps the positions of the bytes it passes over.
    CZQString hay;
    hay.SetFromUTF8(reinterpret_cast<const unsigned char*>("\xFF\xFE" "ABC"));
    unsigned pos = 0;
    EXPECT_TRUE(hay.InStr("bc", 0u, &pos, true));
    EXPECT_EQ(pos, 3u);
}

TEST(CZQStringEdit, LineEnds) {
    CZQString s("a\rb\nc\r\nd");
    s.CRtoCR_LF();
    EXPECT_EQ(Bytes(s), "a\r\nb\r\nc\r\nd");
    EXPECT_FALSE(s.CR_LFtoCR());
    EXPECT_EQ(Bytes(s), "a\rb\rc\rd");
    EXPECT_TRUE(CZQString().CR_LFtoCR());
    CZQString n("a\r\nb\nc\rd");
    n.StripNewLines();
    EXPECT_EQ(Bytes(n), "abc\rd");
    CZQString cr("a\r\nb\nc");
    cr.ConvertNewLinesToCarriageReturns();
    EXPECT_EQ(Bytes(cr), "a\rb\rc");
    CZQString sp("a\r\nb\nc\rd");
    sp.ConvertNewLinesToSpaces();
    EXPECT_EQ(Bytes(sp), "a b c\rd");
    EXPECT_TRUE(CZQString::IsNewline('\r'));
    EXPECT_FALSE(CZQString::IsNewline(' '));
    EXPECT_STREQ(CZQString::GetOSSpecificEOLChar(), "\n");
}

TEST(CZQStringEdit, AppendingHelpers) {
    CZQString s;
    s.AppendMultiple('-', 3);
    s.AppendMultiple('x', 0);
    s.AppendMultiple('\0', 3);
    EXPECT_EQ(Bytes(s), "---");
    CZQString list;
    list.AppendCommaSeperatedString("b");
    EXPECT_EQ(Bytes(list), "b");
    CZQString list2("a");
    list2.AppendCommaSeperatedString("b");
    EXPECT_EQ(Bytes(list2), "a, b");
    struct Case {
        const char* text;
        bool appended;
        const char* result;
    };
    const Case cases[] = {{"/", false, "/"}, {"a", false, "a"}, {"ab/", false, "ab/"}, {"ab", true, "ab/"}};
    for (const auto& c : cases) {
        CZQString p(c.text);
        EXPECT_EQ(p.AppendDirSeperatorIfNotPresent(), c.appended) << c.text;
        EXPECT_EQ(Bytes(p), c.result);
    }
}

// Every editing operation leaves the string's buffer its own, also when it
// changes nothing: a copy that borrowed its text stops borrowing.
TEST(CZQStringEdit, OperationsThatChangeNothingStillOwnTheirBuffer) {
    static const unsigned short noUnits[] = {0};
    const struct {
        const char* name;
        void (*edit)(CZQString&);
    } rows[] = {
        {"Insert empty", [](CZQString& s) { s.Insert("", 1); }},
        {"Insert null", [](CZQString& s) { s.Insert(static_cast<const char*>(nullptr), 1); }},
        {"Insert empty string", [](CZQString& s) { s.Insert(CZQString(), 1); }},
        {"Insert null string", [](CZQString& s) { s.Insert(static_cast<const CZQString*>(nullptr), 1); }},
        {"Insert NUL", [](CZQString& s) { s.Insert('\0', 1); }},
        {"InsertUTF8 empty", [](CZQString& s) { s.InsertUTF8(reinterpret_cast<const unsigned char*>(""), 1); }},
        {"InsertRaw empty", [](CZQString& s) { s.InsertRaw(reinterpret_cast<const unsigned char*>(""), 1); }},
        {"InsertLatin1 empty", [](CZQString& s) { s.InsertLatin1("", 1); }},
        {"InsertWindows1252 empty", [](CZQString& s) { s.InsertWindows1252("", 1); }},
        {"InsertLocal8Bit empty", [](CZQString& s) { s.InsertLocal8Bit("", 1); }},
        {"InsertUCS2 empty", [](CZQString& s) { s.InsertUCS2(noUnits, 1); }},
        {"ReplaceRawBytesAtByteWithStr outside", [](CZQString& s) { s.ReplaceRawBytesAtByteWithStr(5, 99, "x"); }},
        {"AppendMultiple none", [](CZQString& s) { s.AppendMultiple('x', 0); }},
        {"AppendDirSeperatorIfNotPresent present", [](CZQString& s) {
             s.AppendDirSeperatorIfNotPresent();
             s.AppendDirSeperatorIfNotPresent();
         }},
    };
    for (const auto& r : rows) {
        CZQString lender("shared/text/");
        lender.SetShareable(true);
        CZQString borrower(lender);
        ASSERT_TRUE(borrower.IsBorrowed()) << r.name;
        r.edit(borrower);
        EXPECT_FALSE(borrower.IsBorrowed()) << r.name;
        EXPECT_EQ(Bytes(borrower), "shared/text/") << r.name;
        EXPECT_EQ(Bytes(lender), "shared/text/") << r.name;
    }
}

}  // namespace
