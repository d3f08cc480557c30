#include "foundation/files/ZQSafePath.h"

#include <gtest/gtest.h>

#include <string>

TEST(ZQSafePath, DecidesWhetherANameStaysInside) {
    struct Row {
        std::string name;
        bool single;   // as one file name
        bool nested;   // as a relative path with sub-folders
    } rows[] = {
        {"a.c", true, true},
        {"a;b|c d", true, true},
        {"dir/a.c", false, true},
        {"dir//a.c/", false, true},
        {"..a", true, true},
        {"a..", true, true},
        {"", false, false},
        {".", false, false},
        {"..", false, false},
        {"/etc/passwd", false, false},
        {"dir/../../x", false, false},
        {"dir/./x", false, false},
        {"a\nb", false, false},
        {"a\rb", false, false},
        {std::string("a\0b", 3), false, false},
        {"a\tb", false, false},
        {"a\x7f", false, false},
        {".MyMOXServerInfo", false, false},
        {".mymoxserverinfo", false, false},
        {"dir/.MYMOXSERVERINFO", false, false},
        {".MyMOXServerInfo.bak", true, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ZQIsSafeRelativeName(r.name.data(), r.name.size(), false), r.single) << r.name;
        EXPECT_EQ(ZQIsSafeRelativeName(r.name.data(), r.name.size(), true), r.nested) << r.name;
    }
}

// Long names are looked at several bytes at a time: a control byte, a
// slash or a ".." component is found at every position of a 17-byte name,
// and bytes above 0x7F (UTF-8 text) pass wherever they are.
TEST(ZQSafePath, FindsWhatItRefusesAtEveryPosition) {
    const std::string plain = "abcdefghijklmnopq";
    for (size_t at = 0; at < plain.size(); ++at) {
        SCOPED_TRACE("at " + std::to_string(at));
        for (const char bad : {'\0', '\x01', '\x1f', '\x7f', '\n'}) {
            std::string name = plain;
            name[at] = bad;
            EXPECT_FALSE(ZQIsSafeRelativeName(name.data(), name.size(), true)) << int(bad);
        }
        std::string high = plain;
        high[at] = '\xC3';
        EXPECT_TRUE(ZQIsSafeRelativeName(high.data(), high.size(), false));
        std::string space = plain;
        space[at] = ' ';
        EXPECT_TRUE(ZQIsSafeRelativeName(space.data(), space.size(), false));
        if (at == 0) continue;
        std::string nested = plain;
        nested[at] = '/';
        EXPECT_FALSE(ZQIsSafeRelativeName(nested.data(), nested.size(), false));
        EXPECT_TRUE(ZQIsSafeRelativeName(nested.data(), nested.size(), true));
        if (at + 3 > plain.size()) continue;
        std::string up = plain;
        up.replace(at - 1, 4, "/../");
        EXPECT_FALSE(ZQIsSafeRelativeName(up.data(), up.size(), true)) << up;
    }
}

TEST(ZQSafePath, JoinsOnlyNamesThatStayInside) {
    CZQString out;
    EXPECT_TRUE(ZQJoinInsideFolder(CZQString("/w"), CZQString("a/b.c"), out));
    EXPECT_STREQ(out.GetSafeStringPtr(), "/w/a/b.c");
    EXPECT_FALSE(ZQJoinInsideFolder(CZQString("/w"), CZQString("../b.c"), out));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_FALSE(ZQJoinInsideFolder(CZQString("/w"), CZQString("/b.c"), out));
}

TEST(ZQLinkTargetStaysInside, WalksTheTargetFromTheLinksFolder) {
    struct Row {
        const char* root;
        const char* link;
        const char* target;
        bool inside;
    } rows[] = {
        {"/w", "/w/a/l", "b", true},
        {"/w", "/w/a/l", "../b", true},
        {"/w", "/w/a/l", "../../b", false},
        {"/w", "/w/l", "..", false},
        {"/w", "/w/a/l", "./x/../../y", true},
        {"/w", "/w/a/l", "x/../../../y", false},
        {"/w/", "/w/a/l", "../b", true},   // a trailing "/" on the root changes nothing
        {"/w", "/wx/l", "b", false},       // a sibling folder is not inside
        {"/w", "/w/l", "/etc/passwd", false},
        {"/w", "/w/l", "", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ZQLinkTargetStaysInside(r.root, r.link, r.target), r.inside)
            << r.root << " " << r.link << " -> " << r.target;
    EXPECT_FALSE(ZQLinkTargetStaysInside("/w", "/w/l", std::string("a\0b", 3)));
}
