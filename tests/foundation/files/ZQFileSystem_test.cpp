/*
 * Runs the file system helpers against real files and checks their results with plain POSIX calls,
 * so a helper is not judged only by its own answer. The tests that touch the disk build a tree in
 * a TempDir of their own and share no state with one another. Paths are composed as std::string
 * and pass through S to become the CZQString the helpers take. Where a helper reports failure
 * through errno, the test reads errno before making another call that could change it. The last
 * test needs no disk and covers in-place byte swapping and UTF-16 buffers.
 */
#include "foundation/files/ZQFileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>

#include "foundation/datetime/CVRDateTime.h"
#include "support/ImmutableFile.h"
#include "support/TestSupport.h"

using tmoxtest::TempDir;

namespace {

CZQString S(const std::string& s) { return CZQString(s.c_str()); }

// Follows symbolic links, so a link to a folder counts as a folder. When stat fails, the && stops
// before st is read, and a missing path gives false.
bool IsDir(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

using tmoxtest::Exists;

TEST(ZQFileSystem, MkdirMakesMissingParentsAndRefusesExisting) {
    TempDir t;
    std::string deep = t.file("a/b");
    EXPECT_FALSE(zq_mkdir(S(deep), false));
    EXPECT_TRUE(zq_mkdir(S(deep), true));
    EXPECT_TRUE(IsDir(t.file("a")));
    EXPECT_TRUE(IsDir(deep));
    // The flag for missing parents does not excuse an existing final folder: unlike "mkdir -p",
    // the second call fails with EEXIST.
    EXPECT_FALSE(zq_mkdir(S(deep), true));
    EXPECT_EQ(errno, EEXIST);

    // Trailing slashes are accepted even without the parents flag, because the parent of "c" is
    // already there.
    EXPECT_TRUE(zq_mkdir(S(t.file("c//")), false));
    EXPECT_TRUE(IsDir(t.file("c")));
}

TEST(ZQFileSystem, AccessAndKinds) {
    TempDir t;
    std::string f = t.write("f.txt", "x");
    ::symlink("f.txt", t.file("link").c_str());
    ::symlink("missing", t.file("dangling").c_str());
    struct stat st;
    EXPECT_TRUE(zq_access(S(f), 'f', &st));
    EXPECT_EQ(st.st_size, 1);
    EXPECT_TRUE(zq_access(S(f), 'r'));
    EXPECT_FALSE(zq_access(S(t.file("none")), 'f'));
    EXPECT_TRUE(zq_isfile(S(f), 'r'));
    EXPECT_FALSE(zq_isdir(S(f), 'r'));
    EXPECT_TRUE(zq_isdir(S(t.path()), 'r'));
    EXPECT_TRUE(zq_isfile(S(t.file("link")), 'r'));
    EXPECT_TRUE(zq_issymlink(S(t.file("link"))));
    EXPECT_FALSE(zq_issymlink(S(f)));
    EXPECT_TRUE(zq_issymlink(S(t.file("dangling"))));
    // The size of a link is the length of the target text it stores, here the 7 characters of
    // "missing", so it is available even though the target does not exist.
    EXPECT_EQ(zq_symlinksize(S(t.file("dangling"))), 7u);
    EXPECT_EQ(zq_symlinksize(S(t.file("none"))), 0u);
    // What counts is a leading slash; a slash elsewhere, as in "x/", does not make the path full.
    EXPECT_TRUE(zq_isfullpath(S("/x")));
    EXPECT_FALSE(zq_isfullpath(S("x/")));
}

TEST(ZQFileSystem, CopyRefusesExistingTargetAndCopiesBytes) {
    TempDir t;
    std::string big(300000, '\0');
    // Because 7 is odd, the products run through all 256 byte values before repeating, zero
    // included, so a copy that stopped at a zero byte would show.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    std::string src = t.write("src", big);
    std::string old = t.write("old", "keep me");

    errno = 0;
    EXPECT_FALSE(zq_copy(S(src), S(old), true));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(TempDir::read(old), "keep me");

    // Starts as true so that the false checked below must have been written by zq_copy.
    bool full = true;
    EXPECT_TRUE(zq_copy(S(src), S(t.file("new")), true, &full));
    EXPECT_FALSE(full);
    EXPECT_EQ(TempDir::read(t.file("new")), big);

    EXPECT_TRUE(zq_copy(S(src), S(old), false));
    EXPECT_EQ(TempDir::read(old), big);

    // A missing source must fail without leaving an empty target behind.
    EXPECT_FALSE(zq_copy(S(t.file("missing")), S(t.file("x")), false));
    EXPECT_FALSE(Exists(t.file("x")));
}

// Copying a file onto itself, under whatever name reaches it, fails and
// leaves it whole; a shorter copy over a longer file leaves only the copy.
TEST(ZQFileSystem, CopyOntoItselfFailsAndKeepsTheFile) {
    TempDir t;
    const std::string src = t.write("src", "precious");
    ASSERT_EQ(::link(src.c_str(), t.file("hard").c_str()), 0);
    ASSERT_EQ(::symlink("src", t.file("soft").c_str()), 0);
    // Comparing path strings would catch only the first of these names; the others reach the same
    // file through "./", a hard link and a symbolic link. Overwriting is allowed here, so the
    // refusal comes from the identity of the file, with EINVAL rather than EEXIST.
    for (const std::string& target : {src, t.path() + "/./src", t.file("hard"), t.file("soft")}) {
        SCOPED_TRACE(target);
        errno = 0;
        EXPECT_FALSE(zq_copy(S(src), S(target), false));
        EXPECT_EQ(errno, EINVAL);
        EXPECT_EQ(TempDir::read(src), "precious");
    }
    // The old text has 18 bytes and the new one 8, so a copy that did not cut the target would
    // leave 10 old bytes at the end.
    const std::string longer = t.write("longer", "a much longer text");
    EXPECT_TRUE(zq_copy(S(src), S(longer), false));
    EXPECT_EQ(TempDir::read(longer), "precious");
    EXPECT_TRUE(zq_copy(S(src), S("/dev/null"), false));  // not a file to empty
}

TEST(ZQFileSystem, RecursiveRemovalHandlesReadOnlyEntriesAndNeverFollowsLinks) {
    TempDir t;
    TempDir outside;
    // This file and its folder lie outside the tree and are reached only by links from it. The
    // read-only mode matters too: a chmod that followed a link would change it.
    std::string keep = outside.write("keep.txt", "precious");
    ::chmod(keep.c_str(), 0444);
    t.write("tree/a.txt", "a");
    t.write("tree/sub/b.txt", "b");
    ::chmod(t.file("tree/a.txt").c_str(), 0444);
    ::chmod(t.file("tree/sub").c_str(), 0555);
    ::symlink(outside.path().c_str(), t.file("tree/linkdir").c_str());
    t.write("tree/d1/d2/c.txt", "c");
    ::symlink(outside.path().c_str(), t.file("tree/d1/d2/deeplink").c_str());
    ::symlink(keep.c_str(), t.file("tree/d1/filelink").c_str());

    // Root is not held back by permission bits, so the refusal can be expected only for other
    // users.
    if (::geteuid() != 0) {
        // Without the flag the read-only sub-folder stops the walk.
        EXPECT_FALSE(zq_rmdir_recursive(S(t.file("tree")), false));
        EXPECT_TRUE(IsDir(t.file("tree")));
    }
    // Has to work on whatever the earlier attempt left, which may be only part of the tree.
    EXPECT_TRUE(zq_rmdir_recursive(S(t.file("tree")), true));
    EXPECT_FALSE(Exists(t.file("tree")));
    EXPECT_EQ(TempDir::read(keep), "precious");
    struct stat st;
    ASSERT_EQ(::stat(outside.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the link's target must keep its mode";
    ASSERT_EQ(::stat(keep.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_FALSE(zq_rmdir_recursive(S(t.file("tree")), true)) << "already gone";
}

// An entry made writable to be removed gets its mode back when the removal
// fails: a read-only file in a folder that refuses the removal (immutable),
// and a read-only folder holding a file that cannot go, stay read-only with
// their contents. Only root can make a file immutable.
TEST(ZQFileSystem, RecursiveRemovalGivesAnEntryThatStaysItsMode) {
    const struct Row {
        const char* name;
        const char* entry;   // the read-only entry that stays, below tree/
        const char* locked;  // made immutable
        const char* file;    // whose contents stay
        mode_t mode;
    } rows[] = {
        {"read-only file in a folder that refuses", "closed/ro.txt", "closed", "closed/ro.txt", 0444},
        {"read-only folder holding a file that stays", "ro", "ro/locked.txt", "ro/locked.txt", 0555},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir t;
        const std::string file = t.write(std::string("tree/") + row.file, "precious");
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
        const std::string entry = t.file(std::string("tree/") + row.entry);
        // Modes are set before the lock is taken, since an immutable entry refuses chmod as well.
        ASSERT_EQ(::chmod(entry.c_str(), row.mode), 0);
        // Declared outside the inner block so the result outlives the lock, which is held only for
        // the removal itself.
        bool removed = true;
        {
            tmoxtest::ImmutableFile locked(t.file(std::string("tree/") + row.locked));
            if (!locked.ok()) GTEST_SKIP() << "the file system or the user cannot make a file immutable";
            removed = zq_rmdir_recursive(S(t.file("tree")), true);
        }
        EXPECT_FALSE(removed);
        struct stat st;
        ASSERT_EQ(::stat(entry.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, row.mode);
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(TempDir::read(file), "precious");
        ::chmod(t.file("tree/ro").c_str(), 0755);
    }
}

TEST(ZQFileSystem, ScansListEntriesWithoutChangingTheWorkingFolder) {
    TempDir t;
    t.write("f", "1");
    t.write("d/g", "2");
    ::symlink("d", t.file("l").c_str());

    std::set<std::string> plain;
    CZQString name;
    DIR* d = zq_startscandir(S(t.path()), name);
    ASSERT_NE(d, nullptr);
    // The start call already delivers the first entry, so the body must run before the first call
    // for the next one; a plain while loop would lose that entry.
    do plain.insert(name.GetSafeStringPtr());
    while (zq_scandirnext(d, name));
    EXPECT_TRUE(zq_scandirclose(d));
    EXPECT_EQ(plain, (std::set<std::string>{".", "..", "f", "d", "l"}));
    EXPECT_EQ(zq_startscandir(S(t.file("missing")), name), nullptr);
    EXPECT_TRUE(zq_scandirclose(nullptr));

    CZQString cwdBefore, cwdAfter;
    ASSERT_TRUE(zq_getcwd(cwdBefore));
    std::set<std::string> dirs, others;
    bool isDir = false;
    zq_scandirExtHandle* h = zq_startscandirExt(S(t.path()), name, isDir);
    ASSERT_NE(h, nullptr);
    do (isDir ? dirs : others).insert(name.GetSafeStringPtr());
    while (zq_scandirnextExt(h, name, isDir));
    ASSERT_TRUE(zq_getcwd(cwdAfter));
    EXPECT_TRUE(zq_scandircloseExt(h));
    EXPECT_EQ(dirs, (std::set<std::string>{".", "..", "d"}));
    // "l" points to the folder "d" yet is listed as no folder: the kind reported is that of the
    // entry itself, not of its target.
    EXPECT_EQ(others, (std::set<std::string>{"f", "l"}));
    EXPECT_STREQ(cwdBefore.GetSafeStringPtr(), cwdAfter.GetSafeStringPtr());
}

TEST(ZQFileSystem, DirEmptiness) {
    TempDir t;
    EXPECT_TRUE(zq_isdirempty(S(t.path())));
    // A missing folder counts as empty, so a true result does not prove that the folder exists.
    EXPECT_TRUE(zq_isdirempty(S(t.file("missing"))));
    t.write("x", "");
    EXPECT_FALSE(zq_isdirempty(S(t.path())));
}

TEST(ZQFileSystem, ModesAndTimes) {
    TempDir t;
    std::string f = t.write("f", "x");
    ::chmod(f.c_str(), 0664);
    EXPECT_FALSE(zq_is_chmod_readonly(S(f)));
    // The chmod helpers return 0 on success, the reverse of the bool helpers around them.
    EXPECT_EQ(zq_chmod_readonly(S(f)), 0);
    struct stat st;
    ::stat(f.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_TRUE(zq_is_chmod_readonly(S(f)));
    EXPECT_EQ(zq_chmod_readwrite(S(f)), 0);
    ::stat(f.c_str(), &st);
    // The mode began as 0664 and comes back as 0644: making a file writable sets a fixed mode and
    // does not restore group write.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_NE(zq_chmod_readonly(S(t.file("missing"))), 0);

    EXPECT_TRUE(zq_stat_setmodifiedseconds(S(f), 1000000000));
    int64_t secs = 0;
    EXPECT_TRUE(zq_stat_getmodifiedseconds(S(f), secs));
    EXPECT_EQ(secs, 1000000000);
    EXPECT_FALSE(zq_stat_getmodifiedseconds(S(t.file("missing")), secs));

    CVRDateTime when;
    ASSERT_TRUE(when.SetDateTimeFromSeconds(1234567890));
    EXPECT_TRUE(zq_stat_setmodifiedtime(S(f), when));
    CVRDateTime back;
    EXPECT_TRUE(zq_stat_getmodifiedtime(S(f), back));
    EXPECT_EQ(back.GetSecondsSince1970GMT(), 1234567890);
    ::symlink("f", t.file("l").c_str());
    EXPECT_TRUE(zq_lstat_getmodifiedtime(S(t.file("l")), back));
    EXPECT_FALSE(zq_stat_getmodifiedtime(S(t.file("missing")), back));
}

TEST(ZQFileSystem, TempFileAndEnvironment) {
    TempDir t;
    // The template is rewritten in place with the name chosen, and the file is created too, so the
    // caller has it to remove.
    CZQString tmpl(S(t.file("zqXXXXXX")));
    ASSERT_TRUE(zq_mktemp(tmpl));
    std::string made = tmpl.GetSafeStringPtr();
    EXPECT_NE(made, t.file("zqXXXXXX"));
    EXPECT_TRUE(Exists(made));

    ::setenv("ZQ_TEST_VAR", "v\xc3\xa9", 1);
    CZQString v;
    EXPECT_TRUE(zq_getenv(S("ZQ_TEST_VAR"), v));
    EXPECT_STREQ(v.GetSafeStringPtr(), "v\xc3\xa9");
    ::unsetenv("ZQ_TEST_VAR");
    // A failed lookup also clears the value left in v by the earlier one.
    EXPECT_FALSE(zq_getenv(S("ZQ_TEST_VAR"), v));
    EXPECT_TRUE(v.IsEmpty());
}

TEST(ZQFileSystem, ByteSwapping) {
    short s = 0x1234;
    SwapShortGeneric(&s);
    EXPECT_EQ(s, 0x3412);
    int i = 0x11223344;
    SwapLongGeneric(&i);
    EXPECT_EQ(static_cast<unsigned>(i), 0x44332211u);
    long long ll = 0x0102030405060708LL;
    SwapLongLongGeneric(&ll);
    EXPECT_EQ(static_cast<unsigned long long>(ll), 0x0807060504030201ULL);
    // Needs an 8-byte long. The halves 01020304 and 05060708 become 04030201 and 08070605 but keep
    // their places, unlike the long long above, which is reversed as a whole.
    long l = 0x0102030405060708L;
    SwapLongGeneric(&l);
    EXPECT_EQ(static_cast<unsigned long>(l), 0x0403020108070605UL);  // each 4-byte half reversed in place
    // Only the round trip is checked; the value between the two swaps is not looked at.
    double d = 1.0;
    SwapDoubleGeneric(&d);
    SwapDoubleGeneric(&d);
    EXPECT_EQ(d, 1.0);
    unsigned short u16[] = {'a', 'b', 0};
    // Room for the two characters and the closing zero, which the copy writes but the length
    // leaves out.
    unsigned short copy[3];
    EXPECT_EQ(zq_utf16len(u16), 2u);
    zq_utf16cpy(copy, u16);
    EXPECT_EQ(copy[1], 'b');
    EXPECT_EQ(copy[2], 0);
}

}  // namespace
