// The one resolver of the file commands' items: the forms a user types
// ("../name", "sub/name", "sub", "/", a pattern) from the working folder's
// top, from a sub-repository's folder inside it and from a plain folder
// without a metadata file (none resolve there); and the forms relative to a
// -p repository.
#include "records/MOXItemPath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "records/CMOXClientHiddenFile.h"
#include "support/TestSupport.h"

namespace {

std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

using tmoxtest::InFolder;

// "repository|name|branch" of an item.
std::string Resolved(const char* repository, const char* item) {
    MOXResolvedItem out;
    if (!MOXResolveItem(Z(repository), Z(item), out)) return "<none>";
    return S(out.repository) + "|" + S(out.name) + "|" + S(out.branch);
}

}  // namespace

// A working folder top (Main, branch Dev) with the sub-repository's folder
// sub (Main/sub) and its folder deep (Main/sub/deep), a plain folder notes
// without a metadata file, and a link to sub.
class ItemPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_top.write("a.txt", "a");
        m_top.write("sub/b.txt", "b");
        m_top.write("sub/deep/c.txt", "c");
        m_top.write("notes/n.txt", "n");
        ASSERT_TRUE(CMOXClientHiddenFile(Z(m_top.path())).CreateHiddenFile(Z("Dev"), Z("Main"), Z("M"), 1));
        ASSERT_TRUE(CMOXClientHiddenFile(Z(m_top.file("sub"))).CreateHiddenFile(Z("Dev"), Z("Main/sub"), Z("M"), 2));
        ASSERT_TRUE(
            CMOXClientHiddenFile(Z(m_top.file("sub/deep"))).CreateHiddenFile(Z("Dev"), Z("Main/sub/deep"), Z("M"), 3));
        ASSERT_EQ(0, ::symlink("sub", m_top.file("link").c_str()));
    }
    tmoxtest::TempDir m_top;
};

TEST_F(ItemPathTest, LocalFormsFromTheTopAndFromInside) {
    struct Row {
        const char* where;  // below the top ("" the top itself)
        const char* item;
        const char* resolved;
    } rows[] = {
        // From the top.
        {"", "a.txt", "Main|a.txt|Dev"},
        {"", "sub/b.txt", "Main/sub|b.txt|Dev"},
        {"", "sub", "Main/sub||Dev"},
        {"", "sub/", "Main/sub||Dev"},
        {"", "sub/deep", "Main/sub/deep||Dev"},
        {"", "./sub//b.txt", "Main/sub|b.txt|Dev"},
        {"", "/sub/b.txt", "Main/sub|b.txt|Dev"},
        {"", "/", "Main||Dev"},
        {"", ".", "Main||Dev"},
        {"", "*.txt", "Main|*.txt|Dev"},
        {"", "sub/*", "Main/sub|*|Dev"},
        // A name not here is a file (or pattern) of its folder.
        {"", "missing", "Main|missing|Dev"},
        // A folder not got yet: its repository below the nearest one known.
        {"", "new/x.txt", "Main/new|x.txt|Dev"},
        {"", "new/", "Main/new||Dev"},
        // A link is a file of its folder, whatever it points at.
        {"", "link", "Main|link|Dev"},
        // Nothing above the working folder.
        {"", "../a.txt", "<none>"},
        // From inside.
        {"sub", "../a.txt", "Main|a.txt|Dev"},
        {"sub", "..", "Main||Dev"},
        {"sub", "../sub/b.txt", "Main/sub|b.txt|Dev"},
        {"sub", "b.txt", "Main/sub|b.txt|Dev"},
        {"sub", "deep/c.txt", "Main/sub/deep|c.txt|Dev"},
        {"sub", "deep", "Main/sub/deep||Dev"},
        {"sub/deep", "../../a.txt", "Main|a.txt|Dev"},
        {"sub/deep", "../b.txt", "Main/sub|b.txt|Dev"},
        {"sub/deep", "/", "Main/sub/deep||Dev"},
        // A plain folder inside names no repository, whatever the item.
        {"notes", "n.txt", "<none>"},
        {"notes", "../sub", "<none>"},
        {"notes", "../a.txt", "<none>"},
    };
    for (const Row& row : rows) {
        InFolder in(row.where[0] ? m_top.file(row.where) : m_top.path());
        EXPECT_EQ(row.resolved, Resolved("", row.item)) << row.where << ": " << row.item;
    }
}

TEST_F(ItemPathTest, FormsBelowAGivenRepository) {
    struct Row {
        const char* repository;
        const char* item;
        const char* resolved;
    } rows[] = {
        {"Main", "a.txt", "Main|a.txt|"},
        {"Main/", "sub/b.txt", "Main/sub|b.txt|"},
        {"Main", "sub", "Main|sub|"},  // the server decides: no local folder is looked at
        {"Main", "sub/", "Main/sub||"},
        {"Main", "/", "Main||"},
        {"Main", "", "Main||"},
        {"Main/sub", "../a.txt", "Main|a.txt|"},
        {"Main/sub", "./deep/../b.txt", "Main/sub|b.txt|"},
        {"Main\\sub", "..\\a.txt", "Main|a.txt|"},
        {"Main/sub", "..", "Main||"},
        // Never above the mainline's root.
        {"Main/sub", "../../a.txt", "<none>"},
        {"Main", "../Other/a.txt", "<none>"},
        // Nor into a mainline whose name begins like this one.
        {"Main", "../Main2/x.txt", "<none>"},
        {"Main/sub", "../../Main-old/x.txt", "<none>"},
        {"Main", "../Main", "Main||"},  // out and back into the same mainline
    };
    // Whatever the current folder is.
    InFolder in(m_top.file("sub"));
    for (const Row& row : rows) EXPECT_EQ(row.resolved, Resolved(row.repository, row.item)) << row.item;
}

TEST_F(ItemPathTest, LocalPathsOfAddedFiles) {
    MOXResolvedItem out;
    ASSERT_TRUE(MOXResolveLocalItem(Z(m_top.file("sub/deep/../b.txt")), out));
    EXPECT_EQ("Main/sub|b.txt|" + m_top.file("sub"), S(out.repository) + "|" + S(out.name) + "|" + S(out.localFolder));
    InFolder in(m_top.file("notes"));
    ASSERT_TRUE(MOXResolveLocalItem(Z("../sub/"), out));
    EXPECT_EQ("Main/sub||" + m_top.file("sub"), S(out.repository) + "|" + S(out.name) + "|" + S(out.localFolder));
    tmoxtest::TempDir bare;
    EXPECT_FALSE(MOXResolveLocalItem(Z(bare.file("x.txt")), out));
    // A file of a plain folder, or of one not got yet: its folder names no
    // repository, from wherever it is asked.
    for (const char* where : {"notes", ""}) {
        InFolder at(where[0] ? m_top.file(where) : m_top.path());
        EXPECT_FALSE(MOXResolveLocalItem(Z(m_top.file("notes/n.txt")), out)) << where;
        EXPECT_FALSE(MOXResolveLocalItem(Z(m_top.file("new/x.txt")), out)) << where;
    }
    InFolder atTop(m_top.path());
    EXPECT_FALSE(MOXResolveLocalItem(Z("notes/n.txt"), out));
}
