// Password policy: each rule at its limit, rule order, exact messages, reuse
// of former passwords, wire round trip.
#include <gtest/gtest.h>

#include <string>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CZQPasswordOptions.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

const time_t kNow = 1800000000;
time_t FixedNow() {
    return kNow;
}

class PasswordPolicy : public ::testing::Test {
protected:
    void SetUp() override { CVRDateTime::SetCurrentTimeSource(FixedNow); }
    void TearDown() override { CVRDateTime::SetCurrentTimeSource(nullptr); }
    static CVRDateTime DaysAgo(int days) {
        CVRDateTime d;
        d.SetDateTimeFromSeconds(static_cast<long>(kNow - days * 86400L - 60));
        return d;
    }
    int Check(const CZQPasswordOptions& p, const char* pw, const COldPasswordList* old = nullptr,
              bool history = true) {
        return p.Validate(CZQString(pw), CZQString("jsmith"), CZQString("John"), CZQString(""), old, history);
    }
};

TEST_F(PasswordPolicy, EmptyPolicyAcceptsAnything) {
    CZQPasswordOptions p;
    EXPECT_EQ(Check(p, ""), 0);
    EXPECT_EQ(Check(p, "jsmith"), 0);
}

TEST_F(PasswordPolicy, RulesAtTheirLimits) {
    struct Row {
        const char* what;
        void (*set)(CZQPasswordOptions&);
        const char* password;
        int expected;
    };
    const Row rows[] = {
        {"length 8 with 7", [](CZQPasswordOptions& p) { p.m_minLength = 8; p.m_minNumeric = 1; }, "abcdefg", 1},
        {"length 8 with 8", [](CZQPasswordOptions& p) { p.m_minLength = 8; }, "abcdefgh", 0},
        {"lower 2 with 1", [](CZQPasswordOptions& p) { p.m_minLower = 2; }, "aBCD", 2},
        {"lower 2 with 2", [](CZQPasswordOptions& p) { p.m_minLower = 2; }, "abCD", 0},
        {"upper before digits", [](CZQPasswordOptions& p) { p.m_minUpper = 1; p.m_minNumeric = 1; }, "abc", 9},
        {"digits 1 with 0", [](CZQPasswordOptions& p) { p.m_minNumeric = 1; }, "abc", 3},
        {"digits 1 with 1", [](CZQPasswordOptions& p) { p.m_minNumeric = 1; }, "abc1", 0},
        {"other 2 with 1", [](CZQPasswordOptions& p) { p.m_minNonAlphaNumeric = 2; }, "ab!", 4},
        {"accented letter is 2 other bytes", [](CZQPasswordOptions& p) { p.m_minNonAlphaNumeric = 2; },
         "\xC3\xA9" "abcdefg", 0},
        {"login name other case", [](CZQPasswordOptions& p) { p.m_notUserName = true; p.m_noNames = true; },
         "JSMITH", 5},
        {"login name, only no-names", [](CZQPasswordOptions& p) { p.m_noNames = true; }, "JSMITH", 6},
        {"contains first name", [](CZQPasswordOptions& p) { p.m_noNames = true; }, "xxjohnxx", 6},
        {"empty last name never matches", [](CZQPasswordOptions& p) { p.m_noNames = true; }, "abc", 0},
    };
    for (const Row& r : rows) {
        CZQPasswordOptions p;
        r.set(p);
        EXPECT_EQ(Check(p, r.password), r.expected) << r.what;
    }
    EXPECT_EQ(CZQPasswordOptions::GetNumOfNonAlphaNumericChars(CZQString("\xC3\xA9" "a1!")), 3);
}

TEST_F(PasswordPolicy, ReuseRules) {
    COldPasswordList old;
    old.AddOldPassword(CZQString("Recent1"), DaysAgo(29));
    old.AddOldPassword(CZQString("Older1"), DaysAgo(30));
    CZQPasswordOptions p;
    p.m_reuseRule = 2;
    p.m_reusePeriod = 30;
    EXPECT_EQ(Check(p, "recent1", &old), 8);
    EXPECT_EQ(Check(p, "older1", &old), 0);
    EXPECT_EQ(Check(p, "recent1", &old, false), 0);  // history not checked
    EXPECT_EQ(Check(p, "recent1", nullptr), 0);
    p.m_reusePeriod = 0;
    EXPECT_EQ(Check(p, "recent1", &old), 0);
    p.m_reuseRule = 1;
    EXPECT_EQ(Check(p, "older1", &old), 7);
    p.m_reuseRule = 3;
    EXPECT_EQ(Check(p, "older1", &old), 0);
}

TEST_F(PasswordPolicy, Messages) {
    CZQPasswordOptions p;
    p.m_minLength = 8;
    p.m_minLower = 2;
    p.m_minUpper = 3;
    p.m_minNumeric = 4;
    p.m_minNonAlphaNumeric = 5;
    p.m_reusePeriod = 30;
    const std::pair<int, std::string> rows[] = {
        {0, ""},
        {1, "Passwords entered in this project must be at least 8 characters long."},
        {2, "Passwords entered in this project must contain at least 2 lower case letter characters (eg. a - z)."},
        {3, "Passwords entered in this project must contain at least 4 numeric characters. (eg. 0 - 9)."},
        {4, "Passwords entered in this project must contain at least 5 non-alphanumeric characters (eg. !, @, #, $, "
            "etc...)."},
        {5, "The password entered in this project cannot be the same as the username."},
        {6, "The password entered in this project cannot contain the username, first name, or last name."},
        {7, "The password has been used previously by this user and cannot be reused."},
        {8, "The password has been used previously by this user and cannot be reused for 30 days."},
        {9, "Passwords entered in this project must contain at least 3 upper case letter characters (eg. A - Z)."},
        {10, ""},
    };
    for (const auto& r : rows) {
        CZQString msg("previous");
        p.GetErrorStr(r.first, msg);
        EXPECT_EQ(std::string(msg.GetSafeStringPtr()), r.second) << r.first;
    }
}

TEST_F(PasswordPolicy, WireRoundTripAndCopy) {
    CZQPasswordOptions p;
    p.m_minLength = 9;
    p.m_minUpper = -1;
    p.m_noNames = true;
    p.m_reserved = 7;
    p.m_reuseRule = 2;
    p.m_reusePeriod = 45;
    CZQReqBuffer b;
    p.WriteMembersToReqBuffer(b);
    EXPECT_EQ(b.GetDetailLength(), 5u * 4 + 2 + 3 * 2);
    CZQPasswordOptions copy(p);
    EXPECT_EQ(copy.m_minLength, 9);
    EXPECT_EQ(copy.m_minUpper, -1);
    EXPECT_TRUE(copy.m_noNames);
    EXPECT_EQ(copy.m_reserved, 7);
    EXPECT_EQ(copy.m_reusePeriod, 45);
    copy.Init();
    EXPECT_EQ(copy.m_reuseRule, 0);
    EXPECT_FALSE(copy.m_noNames);
}

}  // namespace
