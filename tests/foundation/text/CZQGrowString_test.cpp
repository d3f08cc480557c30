#include "foundation/text/CZQGrowString.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(CZQGrowString, AppendsGrowByTheSlack) {
    CZQGrowString s;
    EXPECT_EQ(s.GetSlack(), 512u);
    EXPECT_EQ(s.GetAllocatedLength(), 0u);
    uint32_t last = s.GetAllocatedLength();
    int growths = 0;
    std::string want;
    for (int i = 0; i < 1000; ++i) {
        char c = static_cast<char>('a' + i % 26);
        s += c;
        want += c;
        if (s.GetAllocatedLength() != last) {
            ++growths;
            last = s.GetAllocatedLength();
        }
    }
    EXPECT_EQ(growths, 2);
    EXPECT_LE(s.GetAllocatedLength(), 1000u + 512u + 1u);
    EXPECT_EQ(s.GetLength(), 1000u);
    EXPECT_EQ(std::string(s.GetSafeStringPtr()), want);

    // Longer appends: never more than one growth per call, and room for the slack after it.
    CZQGrowString t;
    std::string chunk(700, 'x');
    t += chunk.c_str();
    EXPECT_EQ(t.GetAllocatedLength(), 701u + 512u);
    t += chunk.c_str();
    EXPECT_EQ(t.GetAllocatedLength(), 1401u + 512u);
}

// A step set later applies to every growth from then on, and copies take it.
TEST(CZQGrowString, ASlackSetLaterTakesTheNextGrowths) {
    CZQGrowString s;
    s.SetSlack(2048);
    EXPECT_EQ(s.GetSlack(), 2048u);
    s += "abc";
    EXPECT_EQ(s.GetAllocatedLength(), 4u + 2048u);
    s += std::string(3000, 'x').c_str();
    EXPECT_EQ(s.GetAllocatedLength(), 3004u + 2048u);
    const CZQGrowString copy(s);
    EXPECT_EQ(copy.GetSlack(), 2048u);
}

TEST(CZQGrowString, ConstructionAndAssignment) {
    CZQString plain("hello");
    CZQGrowString fromPlain(plain);
    EXPECT_STREQ(fromPlain.GetSafeStringPtr(), "hello");
    EXPECT_EQ(fromPlain.GetAllocatedLength(), 5u + 1u + 512u);

    CZQGrowString empty{CZQString("")};
    EXPECT_EQ(empty.GetAllocatedLength(), 0u);
    EXPECT_TRUE(empty.IsEmpty());

    CZQGrowString typed(CZQString::ctLatin1, "\xE9t\xE9", 3);
    EXPECT_STREQ(typed.GetSafeStringPtr(), "\xC3\xA9t\xC3\xA9");

    CZQGrowString copy(fromPlain);
    EXPECT_STREQ(copy.GetSafeStringPtr(), "hello");
    EXPECT_EQ(copy.GetSlack(), 512u);

    CZQGrowString moved(std::move(copy));
    EXPECT_STREQ(moved.GetSafeStringPtr(), "hello");

    CZQGrowString target;
    target = fromPlain;
    EXPECT_STREQ(target.GetSafeStringPtr(), "hello");
    target = CZQGrowString();
    EXPECT_TRUE(target.IsEmpty());
    target = "plain assignment";
    EXPECT_STREQ(target.GetSafeStringPtr(), "plain assignment");
    // Growth after assignment still adds the slack.
    target += std::string(600, 'y').c_str();
    EXPECT_GE(target.GetAllocatedLength(), 616u + 1u + 512u);
}

TEST(CZQGrowString, ABorrowedBufferBecomesItsOwnBeforeGrowing) {
    CZQString lender("shared text");
    lender.SetShareable(true);
    CZQGrowString s;
    static_cast<CZQString&>(s) = lender;  // borrows
    s += " and more";
    EXPECT_STREQ(s.GetSafeStringPtr(), "shared text and more");
    EXPECT_STREQ(lender.GetSafeStringPtr(), "shared text");
    EXPECT_FALSE(s.IsBorrowed());
}

}  // namespace
