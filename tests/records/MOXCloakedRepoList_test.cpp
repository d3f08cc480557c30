/*
 * Checks which entries a list of cloaked repositories keeps, and how several lists share one
 * settings store without undoing each other's changes. AddRepo and RemoveRepo change the list in
 * memory; WriteToRegistry stores it with a new timestamp. A write from a list whose timestamp is
 * not the stored one is refused, and RefreshCache then loads the stored entries in place of its
 * own. So the order is refresh, change, write. The tests compare whole lists as one text, which
 * shows content and order together.
 */
#include "records/MOXCloakedRepoList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "records/MOX_Constants.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQRegistry.h"
#include "support/TestSupport.h"

namespace {

std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Z(const char* s) { return CZQString(s); }

std::string Repos(const CMOXCloakedRepoList& list) {
    std::string out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) out += S(list.FetchCloakedRepoAt(i)->m_repository) + ";";
    return out;
}

}  // namespace

TEST(CloakedRepos, RedundancyRules) {
    CMOXCloakedRepoList list;
    // Slashes at both ends are dropped before storing, so the entry is Main/src.
    ASSERT_TRUE(list.AddRepo(Z("B"), Z("/Main/src/"), Z("ann")));
    EXPECT_FALSE(list.AddRepo(Z("B"), Z("Main/src/lib"), Z("ANN")));  // covered by the parent
    EXPECT_TRUE(list.AddRepo(Z("b"), Z("Main/src/lib"), Z("ann")));   // another branch (case-sensitive)
    EXPECT_TRUE(list.AddRepo(Z("B"), Z("Main/src/lib"), Z("bob")));
    EXPECT_EQ(Repos(list), "Main/src;Main/src/lib;Main/src/lib;");

    CMOXCloakedRepoList kids;
    ASSERT_TRUE(kids.AddRepo(Z("B"), Z("Main/src/lib"), Z("u")));
    ASSERT_TRUE(kids.AddRepo(Z("B"), Z("Main/src/doc"), Z("u")));
    ASSERT_TRUE(kids.AddRepo(Z("B"), Z("Main/srcx"), Z("u")));
    // Adding a parent removes the entries it covers: lib and doc go, and Main/src is appended.
    // Main/srcx stays, as it shares the leading letters but is no folder below Main/src.
    ASSERT_TRUE(kids.AddRepo(Z("B"), Z("Main/src"), Z("u")));
    EXPECT_EQ(Repos(kids), "Main/srcx;Main/src;");

    bool exact = true;
    const CMOXCloakedRepo* entry = nullptr;
    EXPECT_FALSE(kids.IsRepoCloaked(Z("B"), Z("Main/sr"), Z("u")));
    // This lookup ignores the case of the branch as well as of the user, unlike AddRepo. Main/src
    // covers Main/src/lib/a, so exact is false and entry is the covering one.
    EXPECT_TRUE(kids.IsRepoCloaked(Z("b"), Z("Main/src/lib/a"), Z("U"), &exact, &entry));
    EXPECT_FALSE(exact);
    EXPECT_EQ(S(entry->m_repository), "Main/src");
    EXPECT_TRUE(kids.IsRepoCloaked(Z("B"), Z("/Main/src/"), Z("u"), &exact));
    EXPECT_TRUE(exact);

    CZQStringList below;
    kids.BuildCloakedRepoListForRepo(Z("b"), Z("Main/src"), Z("U"), below);
    EXPECT_EQ(below.GetCount(), 2u);  // Main/srcx begins with Main/src too
    // Here the user is matched without regard to case, but the branch is not: U with B is found, u
    // with b is not. RemoveRepo below follows the same rule.
    EXPECT_TRUE(kids.DoesUserHaveCloakedItems(Z("U"), Z("B")));
    EXPECT_FALSE(kids.DoesUserHaveCloakedItems(Z("u"), Z("b")));

    EXPECT_FALSE(kids.RemoveRepo(Z("b"), Z("Main/src"), Z("u")));
    EXPECT_TRUE(kids.RemoveRepo(Z("B"), Z("\\Main/src/"), Z("U")));
    EXPECT_EQ(Repos(kids), "Main/srcx;");
}

TEST(CloakedRepos, SettingsRoundTripAndStaleWriters) {
    tmoxtest::TempHome home;
    CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    store.Init();

    CMOXCloakedRepoList first, second;
    EXPECT_FALSE(first.RefreshCache(store));  // fresh store: timestamp stored empty, nothing read
    // Starts as x so that an empty result must come from the store.
    CZQString ts("x");
    EXPECT_TRUE(store.GetProperty("CloakedTimestamp", ts, 0));
    EXPECT_TRUE(ts.IsEmpty());
    EXPECT_FALSE(second.RefreshCache(store));

    ASSERT_TRUE(first.AddRepo(Z("B"), Z("Main/a"), Z("u")));
    ASSERT_TRUE(first.AddRepo(Z("B"), Z("Main/b"), Z("u")));
    ASSERT_TRUE(first.WriteToRegistry(store));
    EXPECT_FALSE(first.GetTimestamp().IsEmpty());

    ASSERT_TRUE(second.AddRepo(Z("B"), Z("Main/c"), Z("u")));
    EXPECT_FALSE(second.WriteToRegistry(store));  // stale: refused
    // Refreshing replaces the list, so Main/c, never written, is lost; a caller whose write was
    // refused has to refresh and then add its entry again.
    ASSERT_TRUE(second.RefreshCache(store));
    EXPECT_EQ(Repos(second), "Main/a;Main/b;");

    // Another process's settings object sees the written list.
    CZQRegistry other(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    other.Init();
    CMOXCloakedRepoList third;
    ASSERT_TRUE(third.ReadFromRegistry(other));
    EXPECT_EQ(Repos(third), "Main/a;Main/b;");

    struct stat st;
    ASSERT_EQ(::stat(store.GetFilePath().GetSafeStringPtr(), &st), 0);
    // The file's owner may read and write it, and nobody else has access by its mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Two programs on one settings file, each writing in turn within the same
// second: each sees the other's write as a change, and neither write undoes
// the other's.
TEST(CloakedRepos, WritesInOneSecondAreEachSeen) {
    tmoxtest::TempHome home;
    CZQRegistry mine(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    CZQRegistry theirs(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    mine.Init();
    theirs.Init();
    CMOXCloakedRepoList a, b;
    a.RefreshCache(mine);
    ASSERT_TRUE(a.AddRepo(Z("B"), Z("Main/a"), Z("u")));
    ASSERT_TRUE(a.WriteToRegistry(mine));
    // Loading Main/a first is what lets b's write carry both entries.
    ASSERT_TRUE(b.RefreshCache(theirs));
    ASSERT_TRUE(b.AddRepo(Z("B"), Z("Main/b"), Z("u")));
    ASSERT_TRUE(b.WriteToRegistry(theirs));
    // The stamps must differ even within one second, since a differing stamp is the sign by which
    // a learns of b's write.
    EXPECT_NE(a.GetTimestamp(), b.GetTimestamp());
    // The first program's next write is refused until it has read the
    // second's, so Main/b stays.
    ASSERT_TRUE(a.AddRepo(Z("B"), Z("Main/c"), Z("u")));
    EXPECT_FALSE(a.WriteToRegistry(mine));
    ASSERT_TRUE(a.RefreshCache(mine));
    EXPECT_EQ(Repos(a), "Main/a;Main/b;");
}

TEST(CloakedRepos, MissingKeysStopLoading) {
    tmoxtest::TempDir dir;
    // The count says 3, but entry 2 has no CloakedRepo2. Loading stops there with false: R1 is
    // kept, the complete entry 3 is not reached, and the timestamp is taken all the same.
    std::string path = dir.write("settings.conf",
                                 "CloakedCount:3\nCloakedBranch1:B\nCloakedRepo1:R1\nCloakedUser1:u\n"
                                 "CloakedBranch2:B\nCloakedUser2:u\n"
                                 "CloakedBranch3:B\nCloakedRepo3:R3\nCloakedUser3:u\nCloakedTimestamp:T\n");
    CZQRegistry store(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
    ASSERT_TRUE(store.Init());
    CMOXCloakedRepoList list;
    EXPECT_FALSE(list.ReadFromRegistry(store));
    EXPECT_EQ(Repos(list), "R1;");
    EXPECT_EQ(S(list.GetTimestamp()), "T");

    tmoxtest::TempDir none;
    std::string empty = none.write("settings.conf", "Other:1\n");
    CZQRegistry bare(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, empty.c_str());
    bare.Init();
    // Without a count reading fails too, and it clears R1 left from the read before.
    EXPECT_FALSE(list.ReadFromRegistry(bare));
    EXPECT_EQ(list.GetCount(), 0u);
}

// A shorter list writes its count and its entries; those past the count stay
// in the file and are never read.
TEST(CloakedRepos, ShorterListIsReadToItsCount) {
    for (uint32_t keep : {0u, 1u}) {
        tmoxtest::TempHome home;
        CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        store.Init();
        CMOXCloakedRepoList list;
        list.RefreshCache(store);
        ASSERT_TRUE(list.AddRepo(Z("B"), Z("Main/a"), Z("u")));
        ASSERT_TRUE(list.AddRepo(Z("B"), Z("Main/b"), Z("u")));
        ASSERT_TRUE(list.AddRepo(Z("B"), Z("Main/c"), Z("u")));
        ASSERT_TRUE(list.WriteToRegistry(store));
        // Main/c and Main/b go in both rounds and Main/a only when keep is 0, which leaves 0 or 1
        // entries.
        ASSERT_TRUE(list.RemoveRepo(Z("B"), Z("Main/c"), Z("u")));
        if (keep == 0) {
            ASSERT_TRUE(list.RemoveRepo(Z("B"), Z("Main/a"), Z("u")));
        }
        ASSERT_TRUE(list.RemoveRepo(Z("B"), Z("Main/b"), Z("u")));
        ASSERT_TRUE(list.WriteToRegistry(store));
        const std::string text = tmoxtest::TempDir::read(S(store.GetFilePath()));
        EXPECT_NE(text.find("CloakedCount:" + std::to_string(keep) + "\n"), std::string::npos) << text;
        for (uint32_t n = keep + 1; n <= 3; ++n)
            for (const char* key : {"CloakedBranch", "CloakedRepo", "CloakedUser"})
                EXPECT_NE(text.find(key + std::to_string(n) + ":"), std::string::npos) << text;
        if (keep == 1) {
            EXPECT_NE(text.find("CloakedRepo1:Main/a\n"), std::string::npos) << text;
        }
        CMOXCloakedRepoList again;
        CZQRegistry other(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        other.Init();
        again.ReadFromRegistry(other);
        // The leftover keys still form whole entries, so it is the count that keeps them out of
        // the result.
        EXPECT_EQ(Repos(again), keep == 1 ? "Main/a;" : "");
    }
}
