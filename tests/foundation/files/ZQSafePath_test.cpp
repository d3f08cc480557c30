#include "foundation/files/ZQSafePath.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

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

namespace {

// A working folder W inside a scratch folder, with the folders and links of
// a row made in it; what is outside W is the scratch folder's "outside".
struct LinkTree {
    tmoxtest::TempDir scratch;
    std::string root = scratch.path() + "/W";
    LinkTree() {
        ::mkdir(root.c_str(), 0755);
        ::mkdir((scratch.path() + "/outside").c_str(), 0755);
        scratch.write("outside/file", "not yours\n");
        ::mkdir((root + "/sub").c_str(), 0755);
        ::mkdir((root + "/sub/deep").c_str(), 0755);
        scratch.write("W/sub/f.txt", "inside\n");
    }
    void Link(const std::string& path, const std::string& target) const {
        ASSERT_EQ(0, ::symlink(target.c_str(), (root + "/" + path).c_str())) << path;
    }
    // Where the link at path leads as the kernel resolves it: the full path
    // of what it names, or empty when it leads nowhere (missing, a loop).
    std::string Resolved(const std::string& path) const {
        char out[PATH_MAX];
        return ::realpath((root + "/" + path).c_str(), out) ? std::string(out) : std::string();
    }
};

}  // namespace

// A link is placed only when where it leads, resolved through the links
// already there (and those placed before it in the same listing), stays
// inside the working folder; the kernel's own resolution agrees wherever the
// check lets a link through.
TEST(ZQLinkLeadsInside, ResolvesChainsOfLinksAsTheKernelDoes) {
    struct Row {
        const char* what;
        std::vector<std::pair<std::string, std::string>> there;  // links already in W, in order
        std::string link, target;
        bool inside;
    } rows[] = {
        {"a plain name", {}, "l", "sub/f.txt", true},
        {"up from a folder", {}, "sub/l", "../sub/f.txt", true},
        {"up past the working folder", {}, "sub/l", "../../outside/file", false},
        {"\"..\" after a real folder", {}, "l", "sub/deep/../f.txt", true},
        {"two links: y -> . and z -> y/..", {{"y", "."}}, "z", "y/..", false},
        {"s -> . and t -> s/s/../outside/file", {{"s", "."}}, "t", "s/s/../outside/file", false},
        {"many s/ do not help", {{"s", "."}}, "t", "s/s/s/s/s/s/../../outside/file", false},
        {"three links: a -> b, b -> ., c -> a/..", {{"b", "."}, {"a", "b"}}, "c", "a/..", false},
        {"through a link to a real folder", {{"d", "sub"}}, "l", "d/f.txt", true},
        {"back through a link, whose target may change", {{"d", "sub"}}, "l", "d/../sub/f.txt", false},
        {"a link to a link placed later (not there yet)", {}, "z", "y/..", false},
        {"a link to a name placed later, no \"..\" after it", {}, "z", "y/f.txt", true},
        {"a loop of two", {{"a", "b"}}, "b", "a", false},
        {"a link to itself", {}, "l", "l", false},
        {"the new link through itself", {}, "l", "./l/x", false},
        {"through the user's link that leads outside", {{"out", "../outside"}}, "t", "out/file", false},
        {"through an absolute link", {{"abs", "/etc"}}, "t", "abs/passwd", false},
        {"after a file", {}, "l", "sub/f.txt/../f.txt", false},
        {"a link's own \"..\" from its folder", {{"sub/up", ".."}}, "l", "sub/up/sub/f.txt", true},
        {"one past the limit of links followed", {}, "l", "", false},
        {"at the limit of links followed", {}, "l", "", true},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        LinkTree tree;
        if (row.target.empty()) {
            // A chain c1 -> c2 -> ... -> sub: the new link makes one more.
            const int chain = kZQMostLinksFollowed - (row.inside ? 1 : 0);
            for (int i = chain; i >= 1; --i)
                tree.Link("c" + std::to_string(i), i == chain ? "sub" : "c" + std::to_string(i + 1));
            row.target = "c1";
        }
        for (const auto& link : row.there) tree.Link(link.first, link.second);
        std::string why;
        EXPECT_EQ(row.inside, ZQLinkLeadsInside(tree.root, tree.root + "/" + row.link, row.target, &why)) << why;
        EXPECT_EQ(row.inside, why.empty()) << why;
        if (!row.inside) continue;
        ::unlink((tree.root + "/" + row.link).c_str());
        tree.Link(row.link, row.target);
        const std::string resolved = tree.Resolved(row.link);
        if (!resolved.empty()) {
            EXPECT_EQ(0u, resolved.find(tree.root)) << resolved;
        }
    }
}
