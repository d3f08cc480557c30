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
