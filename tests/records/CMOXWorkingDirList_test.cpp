/*
 * Checks how repository paths and local folders are mapped onto each other, from single path
 * functions up to a list of mappings and the splitting of file arguments. The path functions run
 * on tables of input and expected output, while the list tests each build their own
 * CMOXWorkingDirList. Within a list test the calls form one sequence: later lookups, positions and
 * counts depend on the mappings set, sorted or removed before them. The wire test writes a count
 * and entries into a buffer, rewinds it and reads it back into a list. The last two tests work on
 * disk, with a metadata file in a temporary folder that supplies the repository or branch when the
 * caller gives none.
 */
#include "records/CMOXWorkingDirList.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "records/CMOXClientHiddenFile.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

namespace {

// Takes the stored length along with the pointer, so a comparison covers the whole string and does
// not stop at an embedded zero character.
std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Z(const std::string& s) { return CZQString(s.c_str()); }
const CZQString kHost("host");

}  // namespace

// One trailing separator is dropped, either slash, but a root keeps its own: "C:\" and "/" would
// name something else without it.
TEST(WorkingDirNormalising, Folders) {
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {{"C:\\", "C:\\"}, {"/", "/"}, {"a", "a"},  {"/tmp/", "/tmp"}, {"D:\\dir\\", "D:\\dir"},
                {"", ""},         {"/home/u/", "/home/u"}, {"/w", "/w"}};
    for (const Row& r : rows) {
        CZQString d(r.in);
        CMOXWorkingDirList::NormalizeWorkingDir(d);
        EXPECT_EQ(S(d), r.out) << r.in;
    }
    // Project paths lose leading separators as well, both of them here, whereas a local folder
    // such as "/w" must keep its leading slash to stay absolute.
    CZQString p("//Main/Proj/");
    CMOXWorkingDirList::NormalizeProjectPath(p);
    EXPECT_EQ(S(p), "Main/Proj");
}

// The mapped prefix is matched without regard to case and only up to a separator; what is left of
// the path is then appended to the local folder. Any "." or ".." component refuses the whole path,
// so the result cannot climb out of the folder. A line break, the metadata file's own name and an
// empty mapping are refused too.
TEST(WorkingDirPathMapping, RepositoryToLocalStaysInside) {
    struct Row {
        const char* full;
        const char* mapped;
        // With or without a trailing slash, the folder is joined by exactly one: "/w/" and "a"
        // give "/w/a".
        const char* dir;
        bool ok;
        // When the path is the mapping itself nothing is left to append, and the result still ends
        // in the separator: "main" gives "/w/".
        const char* out;
    } rows[] = {
        {"main//a/b", "main", "/w", true, "/w/a/b"},
        {"Main/a", "main", "/w/", true, "/w/a"},
        {"main", "main", "/w", true, "/w/"},
        {"other/a", "main", "/w", false, ""},
        {"mainx/a", "main", "/w", false, ""},  // a sibling, not below the mapping
        {"main/../etc", "main", "/w", false, ""},
        {"main/a/../../etc", "main", "/w", false, ""},
        {"main/./a", "main", "/w", false, ""},
        {"main/a/.MyMOXServerInfo", "main", "/w", false, ""},
        {"main/a\nb", "main", "/w", false, ""},
        {"main/a", "", "/w", false, ""},
    };
    for (const Row& r : rows) {
        CZQString out("unchanged");
        EXPECT_EQ(MapFullRepositoryIntoClientFullDirectory(Z(r.full), Z(r.mapped), Z(r.dir), out), r.ok) << r.full;
        // The output is compared only on success; after a refusal callers should go by the return
        // value, as the content of the output is not pinned down here.
        if (r.ok) {
            EXPECT_EQ(S(out), r.out) << r.full;
        }
    }
}

// The reverse direction follows the same rules: "/W/a" matches "/w" despite the case, "/wx/a" does
// not because the prefix ends inside a name, and ".." is refused. A trailing slash on the
// repository, as in "main/", is not doubled.
TEST(WorkingDirPathMapping, LocalToRepository) {
    struct Row {
        const char* full;
        const char* mapped;
        const char* repo;
        bool ok;
        const char* out;
    } rows[] = {
        {"/w/a/b", "/w", "main", true, "main/a/b"},
        {"/W/a", "/w", "main/", true, "main/a"},
        {"/wx/a", "/w", "main", false, ""},
        {"/w/../x", "/w", "main", false, ""},
        {"/v/a", "/w", "main", false, ""},
    };
    for (const Row& r : rows) {
        CZQString out;
        EXPECT_EQ(MapClientFullDirectoryIntoServerFullPath(Z(r.full), Z(r.mapped), Z(r.repo), out), r.ok) << r.full;
        if (r.ok) {
            EXPECT_EQ(S(out), r.out) << r.full;
        }
    }
    CZQString mainline("x");
    // The mainline is the first component after any leading separator, and a backslash separates
    // here just as a slash does.
    GetMainlineBranchFromFullRepoPath(Z("\\Main\\dir"), mainline);
    EXPECT_EQ(S(mainline), "Main");
    GetMainlineBranchFromFullRepoPath(Z("Main"), mainline);
    EXPECT_EQ(S(mainline), "Main");
    // The variable still holds "Main" from the call before, so the empty result shows that an
    // empty path clears the output.
    GetMainlineBranchFromFullRepoPath(Z(""), mainline);
    EXPECT_EQ(S(mainline), "");
}

// An exact mapping wins; otherwise the nearest mapped parent decides, and the rest of the path is
// appended to its folder. "Main/Projects/x" is not below "Main/Proj", so it goes by "Main" and
// becomes "/w" plus "/Projects/x".
TEST(WorkingDirList, WhereARepositoryGoes) {
    CMOXWorkingDirList list;
    ASSERT_TRUE(list.SetWorkingDirectory(Z("Main"), false, 1, kHost, Z("/w/"), true));
    ASSERT_TRUE(list.SetWorkingDirectory(Z("/Main/Proj/"), false, 1, kHost, Z("/p"), true));
    // Not recursive although its parent "Main" is: a folder below "Main/Flat" finds this mapping
    // first, and the lookup fails without going on to "Main".
    ASSERT_TRUE(list.SetWorkingDirectory(Z("Main/Flat"), false, 1, kHost, Z("/f"), false));
    ASSERT_EQ(list.GetCount(), 3u);
    // A repository below a mapping is mapped recursively, as the mapping it
    // goes by is; an exact mapping says it of itself.
    struct Row {
        const char* repo;
        bool ok;
        const char* dir;
        bool below;
        bool recursive;
    } rows[] = {
        {"Main/Proj/", true, "/p", false, true},
        {"Main/Projects/x", true, "/w/Projects/x", true, true},
        {"Main/Proj/src/a", true, "/p/src/a", true, true},
        {"main/proj", true, "/p", false, true},
        {"Main/Flat", true, "/f", false, false},
        {"Main/Flat/sub", false, "", false, false},  // the nearest parent is not recursive
        {"Main/../../etc", false, "", false, false},
        {"Main/Proj/../../x", false, "", false, false},
        {"Other/x", false, "", false, false},
    };
    for (const Row& r : rows) {
        CZQString dir;
        // The recursive flag starts as the opposite of what is expected, and below starts as true,
        // so the failing rows show that a failed lookup also writes both flags.
        bool below = true, recursive = !r.recursive;
        EXPECT_EQ(list.GetWorkingDirectory(Z(r.repo), false, 1, kHost, dir, below, recursive), r.ok) << r.repo;
        EXPECT_EQ(S(dir), r.dir) << r.repo;
        EXPECT_EQ(below, r.below) << r.repo;
        EXPECT_EQ(recursive, r.recursive) << r.repo;
    }
    CZQString dir;
    bool below, recursive;
    // Mappings belong to a branch id: "Main" is recursive in branch 1, yet branch 2 finds nothing.
    EXPECT_FALSE(list.GetWorkingDirectory(Z("Main/x"), false, 2, kHost, dir, below, recursive));
    // No separator rewriting: "\\" is an ordinary character in a folder name here.
    ASSERT_TRUE(list.SetWorkingDirectory(Z("Main/Web"), false, 1, kHost, Z("C:\\src"), true));
    // The nearest mapping is "Main/Web", and the remaining "css/img" is joined with forward
    // slashes even to a folder written with backslashes.
    ASSERT_TRUE(list.GetWorkingDirectory(Z("Main/Web/css/img"), false, 1, kHost, dir, below, recursive));
    EXPECT_EQ(S(dir), "C:\\src/css/img");
}

TEST(WorkingDirList, SettingAndRemovingMappings) {
    CMOXWorkingDirList list;
    ASSERT_TRUE(list.SetWorkingDirectory(Z("Main"), false, 1, kHost, Z("/w"), true));
    // Path and machine are compared without case and "/w/" is normalised to "/w" first, so this
    // equals the stored mapping. The return value tells whether the list changed, not whether the
    // mapping exists.
    EXPECT_FALSE(list.SetWorkingDirectory(Z("main"), false, 1, Z("HOST"), Z("/w/"), true));  // nothing changes
    // A different recursive flag alone counts as a change; it updates the entry in place, which is
    // why the count is still 1 below.
    EXPECT_TRUE(list.SetWorkingDirectory(Z("Main"), false, 1, kHost, Z("/w"), false));
    EXPECT_FALSE(list.SetWorkingDirectory(Z("Main"), false, 1, kHost, Z(""), true));  // refused, kept
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_TRUE(list.SetWorkingDirectory(Z("Main/a"), false, 1, kHost, Z("x"), true));  // one letter kept
    CZQString dir;
    bool below, recursive;
    ASSERT_TRUE(list.GetWorkingDirectory(Z("Main/a"), false, 1, kHost, dir, below, recursive));
    EXPECT_EQ(S(dir), "x");
    ASSERT_TRUE(list.SetWorkingDirectory(Z("Main/a/b"), false, 1, kHost, Z("/ab"), true));
    ASSERT_TRUE(list.SetWorkingDirectory(Z("Main/ab"), false, 1, kHost, Z("/other"), true));
    ASSERT_TRUE(list.SetWorkingDirectory(Z("Main/a"), false, 2, kHost, Z("/b2"), true));
    ASSERT_EQ(list.GetCount(), 5u);
    // Sorted by repository path, then branch id.
    EXPECT_EQ(S(list.FetchMOXWorkingDirListObjAt(1)->m_repositoryPath), "Main");
    // Positions start at 1. The order is "Main", then "Main/a" of branch 1, then "Main/a" of
    // branch 2, which is therefore third.
    EXPECT_EQ(list.FetchMOXWorkingDirListObjAt(3)->m_branchId, 2u);

    // Direction 2 sorts descending: "x" comes after every folder beginning with "/", so it moves
    // to the front.
    list.SetSortKeys(2, CMOXWorkingDirList::kSortLocalDirectory, CMOXWorkingDirList::kSortNone);
    list.Sort();
    EXPECT_EQ(S(list.FetchMOXWorkingDirListObjAt(1)->m_localDirectory), "x");
    list.SetSortKeys(1, CMOXWorkingDirList::kSortRepositoryPath, CMOXWorkingDirList::kSortBranchId);
    list.Sort();

    EXPECT_FALSE(list.RemoveWorkingDirectory(Z("Main/none"), false, 1, kHost, true));
    // The last argument takes the mappings below along, so "Main/a/b" goes too and 5 entries
    // become 3.
    EXPECT_TRUE(list.RemoveWorkingDirectory(Z("Main/a"), false, 1, kHost, true));
    EXPECT_EQ(list.GetCount(), 3u);  // Main, Main/ab and the other branch's Main/a remain
    EXPECT_TRUE(list.FindMOXWorkingDirListObj(Z("Main/ab"), true, 1, kHost));
    EXPECT_TRUE(list.FindMOXWorkingDirListObj(Z("Main/a"), true, 2, kHost));
    EXPECT_FALSE(list.FindMOXWorkingDirListObj(Z("Main/a"), true, 1, kHost));
}

TEST(WorkingDirList, ConflictsAndLocalPaths) {
    CMOXWorkingDirList list;
    ASSERT_TRUE(list.SetWorkingDirectory(Z("Main"), false, 1, kHost, Z("/w"), true));
    // Lies where "Main" would put it anyway, but is not recursive, so the checks below can tell
    // the deeper mapping's answer from its parent's.
    ASSERT_TRUE(list.SetWorkingDirectory(Z("Main/n"), false, 1, kHost, Z("/w/n"), false));
    ASSERT_TRUE(list.SetWorkingDirectory(Z("Other"), false, 1, kHost, Z("/o"), true));
    // Nothing maps "/q" itself, so only a search below that folder can find this entry.
    ASSERT_TRUE(list.SetWorkingDirectory(Z("Third"), false, 1, kHost, Z("/q/in"), true));

    // Same folder as another mapping.
    EXPECT_EQ(list.CheckForWorkingDirectoryConflict(Z("New"), 1, kHost, Z("/o/"), 0, 0),
              list.FindMOXWorkingDirListObj(Z("Other"), true, 1, kHost));
    // Inside a recursive mapping at its own relative path: no conflict.
    CMOXWorkingDirListObj* c = list.CheckForWorkingDirectoryConflict(Z("Main/x/y"), 1, kHost, Z("/w/x/y"), 0, 0);
    // "Main" at "/w" already sends "Main/x/y" to "/w/x/y", so the new mapping agrees with the
    // inherited one.
    EXPECT_EQ(c, nullptr) << (c ? S(c->m_repositoryPath) : "");
    // Inside a recursive mapping at another path: conflict.
    EXPECT_NE(list.CheckForWorkingDirectoryConflict(Z("Main/x"), 1, kHost, Z("/w/q"), 0, 0), nullptr);
    // A mapping inside the new folder, with check-below.
    EXPECT_EQ(list.CheckForWorkingDirectoryConflict(Z("New"), 1, kHost, Z("/q"), 0, 0), nullptr);
    EXPECT_NE(list.CheckForWorkingDirectoryConflict(Z("New"), 1, kHost, Z("/q"), 1, 0), nullptr);
    // A folder inside a recursive mapping that maps it to another repository.
    EXPECT_NE(list.CheckForWorkingDirectoryConflict(Z("New"), 1, kHost, Z("/o/t"), 0, 0), nullptr);
    // Other machines never conflict; mode 1 removes every conflict.
    EXPECT_EQ(list.CheckForWorkingDirectoryConflict(Z("New"), 1, Z("elsewhere"), Z("/o"), 1, 0), nullptr);
    EXPECT_EQ(list.CheckForWorkingDirectoryConflict(Z("New"), 1, kHost, Z("/o"), 1, 1), nullptr);
    // Of the four mappings only "Other" at "/o" conflicted, so one is gone.
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.FindMOXWorkingDirListObj(Z("Other"), true, 1, kHost), nullptr);

    // A folder is valid when it is mapped itself or lies below a recursive mapping, and the
    // deepest mapping that contains it decides.
    EXPECT_TRUE(list.IsValidWorkingDirectory(Z("/w"), kHost));
    EXPECT_TRUE(list.IsValidWorkingDirectory(Z("/w/a/b"), kHost));
    EXPECT_TRUE(list.IsValidWorkingDirectory(Z("/w/n"), kHost));
    EXPECT_FALSE(list.IsValidWorkingDirectory(Z("/w/n/sub"), kHost));  // the deeper mapping is not recursive
    EXPECT_FALSE(list.IsValidWorkingDirectory(Z("/wx"), kHost));
    EXPECT_FALSE(list.IsValidWorkingDirectory(Z("/w/a"), Z("elsewhere")));
    EXPECT_EQ(list.FindMOXWorkingDirListObjByLocalPath(Z("/w/a"), kHost),
              list.FindMOXWorkingDirListObj(Z("Main"), true, 1, kHost));
    // The search by local path stops at "/w/n" as well and does not fall back to the recursive
    // "Main".
    EXPECT_EQ(list.FindMOXWorkingDirListObjByLocalPath(Z("/w/n/sub"), kHost), nullptr);

    // Counts as set through the recursive parent "Main", with case ignored.
    EXPECT_TRUE(list.IsWorkingDirectorySet(1, Z("main/deep/er")));
    EXPECT_FALSE(list.IsWorkingDirectorySet(2, Z("Main")));
    CZQString dir;
    EXPECT_TRUE(list.IsWorkingDirectorySetInBranch(Z("Main/n"), 1, dir));
    EXPECT_EQ(S(dir), "/w/n");
    // "Mai" is only the beginning of a component, and mainlines are matched by whole names.
    EXPECT_FALSE(list.IsWorkingDirectorySetInMainline(Z("Mai"), dir));
}

TEST(WorkingDirList, WireRoundTripAndHostileCounts) {
    CMOXWorkingDirList list;
    ASSERT_TRUE(list.SetWorkingDirectory(Z("Main"), false, 7, kHost, Z("/w"), true));
    ASSERT_TRUE(list.SetWorkingDirectory(Z("Main/b"), false, 7, kHost, Z("/b"), false));
    CMOXWorkingDirList copy;
    copy.CopyFrom(list);
    ASSERT_EQ(copy.GetCount(), 2u);
    const CMOXWorkingDirListObj* b = copy.FetchMOXWorkingDirListObjAt(2);
    // Three fields are checked in one string: "Main/b", "host" and "/b".
    EXPECT_EQ(S(b->m_repositoryPath) + S(b->m_machineName) + S(b->m_localDirectory), "Main/bhost/b");
    EXPECT_EQ(b->m_branchId, 7u);
    EXPECT_EQ(b->m_recursive, 0);

    CZQReqBuffer none;
    // A null list is written as an absent one, which reads back as false; a list with a count of
    // 0, further down, reads as true.
    CMOXWorkingDirList::WriteToReqBuffer(nullptr, none);
    none.ResetCursor();
    EXPECT_FALSE(copy.ReadFromReqBuffer(none));

    // Each buffer announces more entries than the single one it holds, so reading must end with
    // the data and not rely on the count.
    for (unsigned int count : {3u, 0x10000000u, 0xFFFFFFFEu}) {
        CZQReqBuffer hostile;
        hostile += count;
        list.FetchMOXWorkingDirListObjAt(1)->WriteMembersToReqBuffer(hostile);
        hostile.ResetCursor();
        CMOXWorkingDirList target;
        EXPECT_FALSE(target.ReadFromReqBuffer(hostile)) << count;
        // The entry read before the failure may remain in the list, so a caller must look at the
        // return value and not at the count.
        EXPECT_LE(target.GetCount(), 1u);
    }
    CZQReqBuffer empty;
    empty += 0u;
    empty.ResetCursor();
    CMOXWorkingDirList target;
    EXPECT_TRUE(target.ReadFromReqBuffer(empty));
    EXPECT_EQ(target.GetCount(), 0u);

    CMOXWorkingDirList stolen;
    // The entries change owner: the source ends up empty and both lists can be destroyed without
    // sharing an entry.
    stolen.StealFrom(copy);
    EXPECT_EQ(stolen.GetCount(), 2u);
    EXPECT_EQ(copy.GetCount(), 0u);
}

TEST(WorkingDirArguments, SplitsUsingTheMetadataFile) {
    tmoxtest::TempDir dir;
    CMOXClientHiddenFile meta(Z(dir.path()));
    ASSERT_TRUE(meta.CreateHiddenFile(Z("Br"), Z("Main/Proj"), Z("M"), 1));
    CZQString repo, name;
    // A repository that is given takes precedence and only loses its trailing slash; the metadata
    // file matters only when the argument is empty, as in the next call.
    EXPECT_TRUE(DistributeClientFileAndRepoNames(Z("Given/"), Z("a.c"), repo, name));
    EXPECT_EQ(S(repo) + "|" + S(name), "Given|a.c");
    EXPECT_TRUE(DistributeClientFileAndRepoNames(Z(""), Z(dir.path() + "/a.c"), repo, name));
    EXPECT_EQ(S(repo) + "|" + S(name), "Main/Proj|a.c");
    CZQString server;
    // The folder part of the file argument moves over to the repository: "Main" and "sub/a.c"
    // become "Main/sub" and "a.c".
    EXPECT_TRUE(DistributeServerFileAndRepoNames(Z("Main"), Z("sub/a.c"), server, name));
    EXPECT_EQ(S(server) + "|" + S(name), "Main/sub|a.c");
    CZQString branch;
    // A branch has no folders to join, so "x/" is dropped and only the file name is returned.
    EXPECT_TRUE(DistributeServerFileAndBranchNames(Z("B"), Z("x/y.c"), branch, &name));
    EXPECT_EQ(S(branch) + "|" + S(name), "B|y.c");
    EXPECT_EQ(CheckMacFileType(Z(dir.file("none"))), kMOXFileTypeAutoDetect);
}

// Without a repository or branch given, the current folder's metadata file
// gives them: a plain folder inside a working folder gives none (its parent's
// is not taken), while from the working folder a folder below it not got yet
// is the repository joined with the folder.
TEST(WorkingDirArguments, APlainFolderGivesNoRepository) {
    tmoxtest::TempDir dir;
    // The object is a temporary, but the file it creates stays on disk for the calls below.
    ASSERT_TRUE(CMOXClientHiddenFile(Z(dir.path())).CreateHiddenFile(Z("Br"), Z("Main/Proj"), Z("M"), 1));
    dir.write("plain/a.c", "a");
    CZQString repo, name, branch;
    {
        tmoxtest::InFolder in(dir.file("plain"));
        EXPECT_FALSE(DistributeServerFileAndRepoNames(Z(""), Z("a.c"), repo, name));
        EXPECT_EQ("", S(repo));
        EXPECT_FALSE(DistributeServerFileAndRepoNames(Z(""), Z(""), repo, name));
        // The name output is optional here; null asks for the branch alone.
        EXPECT_FALSE(DistributeServerFileAndBranchNames(Z(""), Z("a.c"), branch, nullptr));
        EXPECT_EQ("", S(branch));
        EXPECT_FALSE(DistributeClientFileAndRepoNames(Z(""), Z("a.c"), repo, name));
        EXPECT_EQ("", S(repo));
        // A repository or branch given still splits.
        EXPECT_TRUE(DistributeServerFileAndRepoNames(Z("Main"), Z("a.c"), repo, name));
        EXPECT_EQ("Main|a.c", S(repo) + "|" + S(name));
        EXPECT_TRUE(DistributeServerFileAndBranchNames(Z("B"), Z("a.c"), branch, nullptr));
    }
    // Declared after the temporary folder and so destroyed before it, which ends the stay in the
    // folder before the folder object goes.
    tmoxtest::InFolder in(dir.path());
    EXPECT_TRUE(DistributeServerFileAndRepoNames(Z(""), Z("plain/a.c"), repo, name));
    EXPECT_EQ("Main/Proj/plain|a.c", S(repo) + "|" + S(name));
    EXPECT_TRUE(DistributeServerFileAndBranchNames(Z(""), Z("plain/a.c"), branch, nullptr));
    EXPECT_EQ("Br", S(branch));
    // The local split reads the file's own folder only.
    EXPECT_FALSE(DistributeClientFileAndRepoNames(Z(""), Z(dir.file("plain/a.c")), repo, name));
    // The last component is taken as the name even though it is a folder, so the metadata is read
    // from the folder containing it, which has the file.
    EXPECT_TRUE(DistributeClientFileAndRepoNames(Z(""), Z(dir.file("plain")), repo, name));
    EXPECT_EQ("Main/Proj|plain", S(repo) + "|" + S(name));
}
