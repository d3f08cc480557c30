/*
 * Checks the helpers that split, join, normalise and complete path strings, and those that list
 * folders. The string tests are tables run through one loop, and their odd rows fix behaviour that
 * callers could otherwise take for an accident. Tests of typed paths run inside a temporary
 * working folder, because the expected results are built from getcwd. The listing test uses one
 * small tree and adds a link and a file to it along the way, so its expected counts depend on the
 * order of the steps.
 */
#include "foundation/files/ZQPathHelpers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "support/TestSupport.h"

using tmoxtest::TempDir;

namespace {

CZQString S(const std::string& s) { return CZQString(s.c_str()); }

// The list counts from 1, so the loop runs up to and including GetCount().
std::vector<std::string> Items(const CZQStringList& list) {
    std::vector<std::string> out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) out.push_back(list.GetStringAt(i)->GetSafeStringPtr());
    return out;
}

using tmoxtest::InFolder;

TEST(ZQPathHelpers, LocalPathsApart) {
    // A separator of 0 asks for the folder without its trailing slash; otherwise it is kept as the
    // path has it, so "/a/b\c" gives "/a/b\" even when '/' is passed. A path with no separator is
    // returned as both folder and name: "plain" gives "plain/" and "plain".
    struct Row {
        const char* path;
        char sep;
        const char* folder;
        const char* name;
    } rows[] = {
        {"/a/b/c.txt", '/', "/a/b/", "c.txt"},
        {"/a/b/c.txt", 0, "/a/b", "c.txt"},
        {"C:\\x\\y", '\\', "C:\\x\\", "y"},
        {"/a/b\\c", '/', "/a/b\\", "c"},
        {"/a/b/", '/', "/a/b/", ""},
        {"/top", 0, "", "top"},
        {"plain", '/', "plain/", "plain"},
        {"", '/', "", ""},
    };
    for (const Row& r : rows) {
        CZQString folder, name;
        const char* f = GetDirectoryFromFullFilePathname(S(r.path), folder, r.sep);
        EXPECT_STREQ(f, r.folder) << r.path;
        // A non-empty result must point into the out string itself, so it lives no longer than
        // that string. For an empty result the pointer is not compared.
        if (*f) {
            EXPECT_EQ(f, folder.GetSafeStringPtr());
        }
        EXPECT_STREQ(GetFilenameFromFullFilePathname(S(r.path), name), r.name) << r.path;
    }
    // The out string may be the input itself.
    CZQString same = S("/x/y/z");
    GetDirectoryFromFullFilePathname(same, same, 0);
    EXPECT_STREQ(same.GetSafeStringPtr(), "/x/y");
}

TEST(ZQPathHelpers, LocalPathsJoined) {
    // The folder's own style beats the separator argument: "/a" joined with '\' still gives
    // "/a/c". One slash at the seam is not doubled, but slashes on both sides are both kept, as in
    // "/a//c". An empty folder adds no separator, so the name stays relative.
    struct Row {
        const char* folder;
        const char* name;
        char sep;
        const char* path;
    } rows[] = {
        {"/a/b/", "c", '/', "/a/b/c"},
        {"/a/b", "/c", '/', "/a/b/c"},
        {"/a/b", "c", 0, "/a/b/c"},
        {"/a", "c", '\\', "/a/c"},
        {"C:\\a", "c", '\\', "C:\\a\\c"},
        {"C:\\a\\", "c", '\\', "C:\\a\\c"},
        {"", "c", '/', "c"},
        {"/a/", "/c", 0, "/a//c"},
    };
    for (const Row& r : rows) {
        CZQString out;
        EXPECT_STREQ(GetFullFilePathnameFromDirectoryAndFilename(S(r.folder), S(r.name), out, r.sep), r.path)
            << r.folder << " + " << r.name;
    }
}

TEST(ZQPathHelpers, RepositoryPaths) {
    // Leading separators of either kind are dropped first. A path that is just a root has that
    // root as its name too, and its parent is empty even when a trailing slash is asked for.
    struct Row {
        const char* path;
        const char* root;
        const char* parent;
        const char* parentSlash;
        const char* name;
    } rows[] = {
        {"/Mainline/src/x", "Mainline", "Mainline/src", "Mainline/src/", "x"},
        {"Mainline/src", "Mainline", "Mainline", "Mainline/", "src"},
        {"Mainline", "Mainline", "", "", "Mainline"},
        {"\\/Main/a/b.c", "Main", "Main/a", "Main/a/", "b.c"},
        {"", "", "", "", ""},
    };
    for (const Row& r : rows) {
        CZQString out;
        EXPECT_STREQ(GetRootFromRepoPath(S(r.path), out), r.root) << r.path;
        EXPECT_STREQ(GetPathFromFullRepoPath(S(r.path), out, false), r.parent) << r.path;
        EXPECT_STREQ(GetPathFromFullRepoPath(S(r.path), out, true), r.parentSlash) << r.path;
        EXPECT_STREQ(GetFilenameFromFullRepoPath(S(r.path), out), r.name) << r.path;
    }
}

TEST(ZQPathHelpers, UserInputBecomesAFullPath) {
    TempDir t;
    InFolder in(t.path());
    char buf[4096];
    // Read back from the system rather than taken from t.path(), which may differ if the temporary
    // folder is reached through a link.
    std::string cwd = getcwd(buf, sizeof buf);
    struct Row {
        std::string input, full;
        bool isItem;
    } rows[] = {
        {"src/*", cwd + "/src/", false},
        {"*", cwd, false},
        {".", cwd, true},
        {"f.c", cwd + "/f.c", true},
        {"/abs/f", "/abs/f", true},
        {"/abs/dir/", "/abs/dir/", true},
    };
    for (const Row& r : rows) {
        CZQString out;
        // Starts as the opposite of the expected value, so a call that leaves the flag unset fails
        // the check.
        bool isItem = !r.isItem;
        ASSERT_TRUE(GetFullPathFromAnyPathInput(S(r.input), out, &isItem)) << r.input;
        EXPECT_EQ(std::string(out.GetSafeStringPtr()), r.full) << r.input;
        EXPECT_EQ(isItem, r.isItem) << r.input;
    }
}

TEST(ZQPathHelpers, PathsLoseTheirDotSteps) {
    // Steps are resolved on the text alone; none of these folders need exist. An absolute path
    // cannot climb above "/", while a relative one keeps the steps it cannot cancel: "a/../.."
    // becomes "..". A trailing slash survives, but a trailing "." goes along with its slash.
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"/a/b/../c", "/a/c"}, {"/a/./b//c/", "/a/b/c/"}, {"/..", "/"},        {"/a/../..", "/"},
        {"a/../..", ".."},     {"../a", "../a"},          {"./", "."},          {"", ""},
        {"/", "/"},            {"a/b/..", "a"},           {"a//b", "a/b"},      {"/a/b/.", "/a/b"},
    };
    for (const Row& r : rows) EXPECT_EQ(ZQNormalizePath(r.in), r.out) << r.in;
    // A typed path's steps are taken too.
    TempDir t;
    InFolder in(t.path());
    char buf[4096];
    const std::string cwd = getcwd(buf, sizeof buf);
    CZQString out;
    ASSERT_TRUE(GetFullPathFromAnyPathInput(S("sub/../x.txt"), out));
    EXPECT_EQ(std::string(out.GetSafeStringPtr()), cwd + "/x.txt");
    ASSERT_TRUE(GetFullPathFromAnyPathInput(S("../x/*"), out));
    EXPECT_EQ(std::string(out.GetSafeStringPtr()), cwd.substr(0, cwd.rfind('/')) + "/x/");
}

TEST(ZQPathHelpers, FolderListings) {
    TempDir t;
    t.write("top/a.txt", "a");
    t.write("top/sub/b.txt", "b");
    std::string top = t.file("top");

    CZQStringList all;
    // With both flags set the listing holds the folder itself first and then everything below it,
    // here top, a.txt, sub and sub/b.txt. With both clear, further down, it holds the direct
    // entries alone.
    ASSERT_TRUE(GetFileAndDirectoryListFromPath(S(top), all, true, true));
    std::vector<std::string> items = Items(all);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], top);
    auto pos = [&](const std::string& s) { return std::find(items.begin(), items.end(), s) - items.begin(); };
    EXPECT_LT(pos(top + "/sub"), pos(top + "/sub/b.txt"));
    // find returns the end when nothing matches, which is position 4 here, so a value below 4
    // means the entry is present.
    EXPECT_LT(pos(top + "/a.txt"), 4);

    CZQStringList flat;
    ASSERT_TRUE(GetFileAndDirectoryListFromPath(S(top + "/"), flat, false, false));
    items = Items(flat);
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{top + "/a.txt", top + "/sub"}));

    CZQStringList one;
    ASSERT_TRUE(GetFileAndDirectoryListFromPath(S(top + "/a.txt"), one, true, true));
    EXPECT_EQ(Items(one), (std::vector<std::string>{top + "/a.txt"}));

    CZQStringList none;
    // A path that does not exist counts as success with an empty list, unlike the two directory
    // functions at the end, which return false.
    EXPECT_TRUE(GetFileAndDirectoryListFromPath(S(t.file("missing")), none, true, false));
    EXPECT_EQ(none.GetCount(), 0u);

    // A link back up the tree is listed but not entered again.
    symlink("..", (top + "/sub/up").c_str());
    CZQStringList looped;
    ASSERT_TRUE(GetFileAndDirectoryListFromPath(S(top), looped, true, true));
    // The four entries from before plus the link itself. Following it would lead back to top and
    // list the tree again.
    EXPECT_EQ(looped.GetCount(), 5u);

    t.write("top/c.log", "c");
    CZQStringList files, logs, dirs;
    // These two functions give bare names, not full paths, and the file listing leaves the folder
    // "sub" out.
    ASSERT_TRUE(GetFileListForDirectory(S(top), files));
    items = Items(files);
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"a.txt", "c.log"}));
    CZQString suffix = S(".log");
    ASSERT_TRUE(GetFileListForDirectory(S(top), logs, &suffix));
    EXPECT_EQ(Items(logs), (std::vector<std::string>{"c.log"}));
    ASSERT_TRUE(GetDirListForDirectory(S(top), dirs));
    EXPECT_EQ(Items(dirs), (std::vector<std::string>{"sub"}));
    EXPECT_FALSE(GetFileListForDirectory(S(top + "/a.txt"), files));
    EXPECT_FALSE(GetDirListForDirectory(S(t.file("missing")), dirs));
}

}  // namespace
