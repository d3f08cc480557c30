/*
 * Version strings are compared through a table that is run in both directions, and the tokenizer
 * and the classifier of parts are then checked on their own. The expected results are exactly -1,
 * 0 or 1, not merely a sign. The tokenizer is called repeatedly on one text, with pos carrying the
 * place reached from call to call.
 */
#include "foundation/richtext/VersionString.h"

#include <gtest/gtest.h>

#include "foundation/text/CZQString.h"

TEST(VersionString, ComparesPartByPart) {
    struct Row {
        const char* a;
        const char* b;
        int result;
    };
    // Digit runs compare by value, so 10 beats 9. A missing part counts as zero, and spaces and
    // letter case make no difference.
    const Row rows[] = {
        {"1.10", "1.9", 1},       {"1.0", "1.0.0", 0},   {"2.0 b1", "2.0b1", 0}, {"1.0a", "1.0", 1},
        {"1.0.1", "1.0", 1},      {"10", "9", 1},        {"a", "B", -1},         {"", "", 0},
        {"1..2", "1.2", 0},       {"v2", "v10", -1},     {"99999999999999999999", "1", 1},
        {"1-rc", "1-RC", 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(VersionString::CompareCorvaneVersionStrings(CZQString(r.a), CZQString(r.b)), r.result)
            << r.a << " vs " << r.b;
        // Swapped operands must give the negated result.
        EXPECT_EQ(VersionString::CompareCorvaneVersionStrings(CZQString(r.b), CZQString(r.a)), -r.result)
            << r.b << " vs " << r.a;
    }
}

TEST(VersionString, TokensAndTypes) {
    CZQString text("12ab..3"), token;
    unsigned pos = 0;
    // Digits come out as one run, letters singly, and both dots are skipped; the fifth call gives
    // an empty token.
    const char* expected[] = {"12", "a", "b", "3", ""};
    for (const char* e : expected) {
        VersionString::GetNextVersionToken(text, token, pos);
        EXPECT_STREQ(token.GetSafeStringPtr(), e);
    }
    EXPECT_EQ(pos, text.GetLength());
    EXPECT_EQ(VersionString::GetCompareTypeForString(CZQString("")), VersionString::kNumeric);
    EXPECT_EQ(VersionString::GetCompareTypeForString(CZQString("42")), VersionString::kNumeric);
    EXPECT_EQ(VersionString::GetCompareTypeForString(CZQString("ab")), VersionString::kAlphabetic);
    EXPECT_EQ(VersionString::GetCompareTypeForString(CZQString("a1")), VersionString::kMixed);
    EXPECT_EQ(VersionString::GetCompareTypeForStrings(CZQString("a"), CZQString("b")), VersionString::kAlphabetic);
    EXPECT_EQ(VersionString::GetCompareTypeForStrings(CZQString("a"), CZQString("1")), VersionString::kMixed);
    UnitTestUtil::Assert(false);  // never stops the program
    EXPECT_FALSE(UnitTestUtil::GetUnitTestMode());
}
