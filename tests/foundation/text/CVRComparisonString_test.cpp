/*
 * Wildcard matching is tested from the bottom up: first the matcher CVRWildcardExp, then
 * CVRComparisonString, which chooses between plain comparison and a matcher, then the list that
 * asks its entries in turn. The matcher answers with a bool, while the two upper layers return 0
 * for a match. Changing the text or the case setting of an existing object must take effect in the
 * next comparison, and several tests depend on that order of calls.
 */
#include "foundation/text/CVRComparisonString.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/containers/CZQStringList.h"

namespace {

TEST(CVRWildcardExp, MatchTable) {
    // A star may stand for no bytes, a question mark needs exactly one. "ab*ba" fails on "aba"
    // because the single b cannot serve both halves, and "*ab*ab" fails on "ababa" because the
    // pattern has to reach the end of the text. Pairs that differ in one flag show what that flag
    // changes.
    struct Case {
        const char* pattern;
        const char* text;
        bool caseSensitive;
        bool escapes;
        bool match;
    } cases[] = {
        {"*.txt", "a.txt", true, true, true},
        {"*.txt", ".txt", true, true, true},
        {"*.txt", "a.txt.bak", true, true, false},
        {"a?c", "abc", true, true, true},
        {"a?c", "ac", true, true, false},
        {"ab*ba", "aba", true, true, false},
        {"ab*ba", "abba", true, true, true},
        {"ab*ba", "abxba", true, true, true},
        {"A*", "abc", false, true, true},
        {"A*", "abc", true, true, false},
        {"a\\*", "a*", true, true, true},
        {"a\\*", "ab", true, true, false},
        {"a\\*", "a\\*", true, true, false},
        {"a\\?", "a?", true, true, true},
        {"a\\?", "ab", true, true, false},
        {"a\\\\b", "a\\b", true, true, true},
        {"*", "", true, true, true},
        {"**", "", true, true, true},
        {"a**", "a", true, true, true},
        {"", "", true, true, true},
        {"", "a", true, true, false},
        {"a", "", true, true, false},
        {"?", "", true, true, false},
        {"??", "\xc3\xa4", true, true, true},  // a two-byte character needs two "?"
        {"?", "\xc3\xa4", true, true, false},
        {"\xc3\xa4", "\xc3\x84", false, true, false},  // only ASCII letters fold
        {"*a*b*c*", "xxaxxbxxcxx", true, true, true},
        {"*a*b*c*", "xxcxxbxxaxx", true, true, false},
        {"*ab*ab", "abab", true, true, true},
        {"*ab*ab", "ababa", true, true, false},
        {"*?x", "x", true, true, false},
        {"*?x", "ax", true, true, true},
        {"a*?*b", "ab", true, true, false},
        {"a*?*b", "acb", true, true, true},
        {"*.TXT", "readme.txt", false, true, true},
        {"*.TXT", "readme.txt", true, true, false},
        {"x\\y", "x\\y", true, true, true},   // backslash before an ordinary byte is literal
        {"x\\y", "xzy", true, true, false},
        {"a\\*", "a\\b", true, false, true},  // escapes off: backslash literal, star a wildcard
        {"a\\*", "a*", true, false, false},
        {"*\\", "ab\\", true, true, true},   // lone trailing backslash is literal
        {"a*b*", "a", true, true, false},
    };
    for (const Case& c : cases) {
        // A named string, not a temporary, because the matcher goes on using the caller's object,
        // as the next test shows.
        CZQString pattern(c.pattern);
        CVRWildcardExp exp(pattern, c.caseSensitive, c.escapes);
        EXPECT_EQ(exp.IsMatch(CZQString(c.text)), c.match)
            << "'" << c.pattern << "' vs '" << c.text << "' cs=" << c.caseSensitive << " esc=" << c.escapes;
    }
}

TEST(CVRWildcardExp, FollowsPatternStringAndRecursiveEntry) {
    CZQString pattern("a*");
    CVRWildcardExp exp(pattern, true, true);
    EXPECT_TRUE(exp.IsMatch(CZQString("abc")));
    // exp is not rebuilt, yet it must now use the new pattern. It therefore refers to this string,
    // which has to outlive it.
    pattern = "b*";
    EXPECT_FALSE(exp.IsMatch(CZQString("abc")));
    const unsigned char* star = reinterpret_cast<const unsigned char*>("*c");
    // The pattern comes from the argument: "*c" matches here although the matcher's own pattern is
    // "b*" by now.
    EXPECT_TRUE(exp.RecursiveWildMatch(star, reinterpret_cast<const unsigned char*>("abc")));
    EXPECT_FALSE(exp.RecursiveWildMatch(star, reinterpret_cast<const unsigned char*>("abd")));
    // Null pointers count as no match.
    EXPECT_FALSE(exp.RecursiveWildMatch(nullptr, nullptr));
}

TEST(CVRComparisonString, PlainAndPattern) {
    CVRComparisonString plain("abc", false);
    EXPECT_FALSE(plain.IsWildcard());
    EXPECT_EQ(plain.Compare("ABC"), 0);
    plain.SetIsCaseSensitive(true);
    EXPECT_NE(plain.Compare("ABC"), 0);
    // Plain comparison also gives an order: "abc" sorts before "abd", so the result is negative
    // and not just nonzero.
    EXPECT_LT(plain.Compare(CZQString("abd")), 0);

    CVRComparisonString escaped("a\\*b", true);  // only escaped wildcards: plain text
    EXPECT_FALSE(escaped.IsWildcard());
    // Treated as plain text, the backslash is kept as a character, so "a*b" without it differs.
    EXPECT_EQ(escaped.Compare("a\\*b"), 0);
    EXPECT_NE(escaped.Compare("a*b"), 0);

    CVRComparisonString pattern("*.H", false);
    EXPECT_TRUE(pattern.IsWildcard());
    EXPECT_EQ(pattern.Compare("x.h"), 0);
    pattern.SetIsCaseSensitive(true);  // reaches the existing matcher
    // A pattern has no order to report; a miss is exactly 1.
    EXPECT_EQ(pattern.Compare("x.h"), 1);
    // Setting a new text decides afresh whether it is a pattern, in both directions.
    pattern.SetComparisonString("plain");
    EXPECT_FALSE(pattern.IsWildcard());
    pattern.SetComparisonString(CZQString("p?ain"));
    EXPECT_TRUE(pattern.IsWildcard());
    EXPECT_EQ(pattern.Compare("plain"), 0);
    // A null text is a miss with the value 1, even for a pattern.
    EXPECT_EQ(pattern.Compare(static_cast<const char*>(nullptr)), 1);

    struct FlagCase {
        const char* text;
        bool wildcard;
    } flags[] = {{"*", true}, {"?x", true}, {"\\*", false}, {"\\?\\*", false}, {"a\\*?", true}, {"", false}, {"a", false},
                 // A star or question mark right after a backslash does not
                 // make a pattern, even when that backslash follows another.
                 {"a\\\\*", false}, {"a\\\\?", false}, {"a\\\\*b*", true}};
    for (const FlagCase& f : flags) EXPECT_EQ(CVRComparisonString(f.text, true).IsWildcard(), f.wildcard) << f.text;
    CVRComparisonString doubled("a\\\\*", true);
    EXPECT_EQ(doubled.Compare("a\\\\*"), 0);
    EXPECT_NE(doubled.Compare("a\\x"), 0);
}

TEST(CVRComparisonStringList, AnyAndAll) {
    CVRComparisonStringList list;
    // With no entries there is nothing that could match, so the result is a miss.
    EXPECT_EQ(list.Compare("x.c"), 1);
    list.AddComparisonString("*.h", true);
    list.AddComparisonString(CZQString("*.c"), true);
    // One matching entry is enough: "*.h" fails on "x.c" and "*.c" accepts it.
    EXPECT_EQ(list.Compare("x.c"), 0);
    EXPECT_EQ(list.Compare(CZQString("x.m")), 1);
    EXPECT_EQ(list.Compare("X.C"), 1);
    // Must reach the entries already in the list, not just those added later.
    list.SetIsCaseSensitive(false);
    EXPECT_EQ(list.Compare("X.C"), 0);

    CZQStringList names;
    // The flag asks whether all names must match or one is enough. With no names the first holds
    // trivially and the second cannot hold.
    EXPECT_EQ(list.Compare(names, true), 0);
    EXPECT_EQ(list.Compare(names, false), 1);
    names.AddStringToList("x.c");
    names.AddStringToList("y.m");
    EXPECT_EQ(list.Compare(names, true), 1);
    EXPECT_EQ(list.Compare(names, false), 0);
    // Positions start at 1, so this removes "y.m" and leaves a list in which all names match.
    names.DeleteStringAt(2);
    EXPECT_EQ(list.Compare(names, true), 0);

    ASSERT_NE(list.GetComparisonStringAt(2), nullptr);
    // One position past the end gives null instead of an entry.
    EXPECT_EQ(list.GetComparisonStringAt(3), nullptr);
    list.EmptyListAndDeleteContents();
    EXPECT_EQ(list.GetCount(), 0u);
}

}  // namespace
