/*
 * Checks trees of repositories: writing and reading them, finding members by path or id, refusing
 * additions that would break the tree, and deriving counts, stubs and list rows. Several tests
 * start from one small tree with known names and ids. A parent owns what it has accepted; after a
 * refusal the object still belongs to its earlier owner, so candidates for refusal stay in a
 * unique_ptr or in the tree. Parent pointers tie the levels together, and paths, inherited
 * settings and searches from the top depend on them.
 */
#include "records/CRepositoryObj.h"

#include <gtest/gtest.h>

#include <string>

#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Without an id the repository keeps 0xFFFFFFFF, the value of a record that is not stored. The
// test of redirected trees depends on this for its twin.
CRepositoryObj* Repo(const char* name, uint32_t id = 0xFFFFFFFFu) {
    auto* r = new CRepositoryObj();
    r->m_name = name;
    r->SetDBRecordID(id);
    return r;
}

// The defaults leave both ids unset, so a file made to test a name clash cannot be refused because
// of its archive id instead.
CRepositoryFile* File(const char* name, uint32_t id = 0xFFFFFFFFu, int32_t archiveID = -1) {
    auto* f = new CRepositoryFile();
    f->m_name = name;
    f->SetDBRecordID(id);
    f->m_archiveFileID = archiveID;
    return f;
}

// Main { a.c, src { x.c, lib { y.c } }, doc (removed) { z.c } }
std::unique_ptr<CRepositoryObj> Tree() {
    // Repositories have record ids 1 to 4 and, except for doc, archive ids 100 to 102; files have
    // 11 to 14 and 501 to 504. The ranges do not overlap, so a lookup that compares the wrong kind
    // of id misses.
    std::unique_ptr<CRepositoryObj> main(Repo("Main", 1));
    main->m_branchID = 3;
    main->m_archiveDirectoryName = "arch-main";
    main->m_archiveRepositoryID = 100;
    main->AddRepositoryFile(File("a.c", 11, 501), false);
    CRepositoryObj* src = Repo("src", 2);
    src->m_archiveDirectoryName = "arch-src";
    src->m_archiveRepositoryID = 101;
    src->AddRepositoryFile(File("x.c", 12, 502), false);
    CRepositoryObj* lib = Repo("lib", 3);
    lib->m_archiveRepositoryID = 102;
    lib->AddRepositoryFile(File("y.c", 13, 503), false);
    // EXPECT is used because this function returns a value: a fatal ASSERT returns without one and
    // would not compile here.
    EXPECT_TRUE(src->AddSubRepositoryObj(lib, false));
    EXPECT_TRUE(main->AddSubRepositoryObj(src, false));
    CRepositoryObj* doc = Repo("doc", 4);
    doc->SetMarkedForDeletion(true);
    doc->AddRepositoryFile(File("z.c", 14, 504), false);
    EXPECT_TRUE(main->AddSubRepositoryObj(doc, false));
    return main;
}

}  // namespace

TEST(CRepositoryObj, WireRoundTripAndParents) {
    std::unique_ptr<CRepositoryObj> main(Tree());
    main->m_workflowMode = CRepositoryObj::kWorkflowOwn;
    main->m_workflowID = 9;
    main->m_integrationSettings.m_defaultConnectionName = "tracker";
    main->m_codeReviewSettings.m_onAddFiles = 3;
    main->SetEventList(new CMOXEventList());
    CZQReqBuffer first;
    main->WriteMembersToReqBuffer(first);
    first.ResetCursor();
    CRepositoryObj back;
    EXPECT_TRUE(back.ReadMembersFromReqBuffer(first));
    // Bytes left over would mean that the reader and the writer disagree on the layout, even
    // though the read returned true.
    EXPECT_EQ(first.GetRemaining(), 0u);
    CZQReqBuffer second;
    back.WriteMembersToReqBuffer(second);
    EXPECT_EQ(Details(first), Details(second));

    // The top-level byte makes the root fix every parent pointer.
    const CRepositoryObj* lib = back.FindRepositoryObj(CZQString("src/lib"));
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->GetTopLevel(), &back);
    // Tree sets the branch id on Main alone, so lib's 3 has come down from the top level.
    EXPECT_EQ(lib->m_branchID, 3);
    CRepositoryFile* y = back.FindRepositoryFileUsingFullRepositoryName(CZQString("/Main/src/lib/y.c"));
    ASSERT_NE(y, nullptr);
    CZQString path;
    // The path is put together from the parents up to the top, so a parent pointer left unset by
    // the read would show here. With true the path begins with a slash; compare the call with
    // false further down, which gives "Main/src/lib".
    EXPECT_TRUE(y->BuildFullRepositoryPathAndNameString(path, true));
    EXPECT_EQ(S(path), "/Main/src/lib/y.c");
    EXPECT_EQ(y->GetBranchID(), 3u);
    EXPECT_EQ(back.GetEventListCount(), 0u);
    EXPECT_EQ(back.GetWorkflowID(), 9);
}

TEST(CRepositoryObj, WorkflowIdTravelsOnlyInMode2) {
    for (uint8_t mode : {1, 2, 0}) {
        CRepositoryObj r;
        r.m_workflowMode = mode;
        r.m_workflowID = 77;
        CZQReqBuffer b;
        r.WriteMembersToReqBuffer(b);
        // In modes 0 and 1 the id 77 is not written and the length stays at the minimum; mode 2
        // adds the four bytes of the id. The mode is converted to int because a uint8_t would be
        // printed as a character.
        EXPECT_EQ(b.GetDetailLength(), CRepositoryObj::kMinWireSize + (mode == 2 ? 4u : 0u)) << int(mode);
    }
    CRepositoryObj top;
    // The answer depends on the mode: a new repository gives -5 and mode 0 gives 0, while
    // kWorkflowOwn in the test above gives the stored id, 9.
    EXPECT_EQ(top.GetWorkflowID(), -5);
    top.m_workflowMode = 0;
    EXPECT_EQ(top.GetWorkflowID(), 0);
    // Starts at a value other than the expected 0, so the check below proves that the call wrote
    // to it.
    int32_t id = 1;
    EXPECT_EQ(top.GetWorkflowSettingsRecursively(id), 0);
    EXPECT_EQ(id, 0);
}

// A missing leading slash is added and an existing one is not doubled, so both spellings of the
// directory give "/arch/data". The second half follows lib's parents for its settings and its
// path.
TEST(CRepositoryObj, PathsAndInheritedSettings) {
    struct Row {
        const char* dir;
        const char* expected;
    } rows[] = {{"arch", "/arch/data"}, {"/arch", "/arch/data"}};
    for (const Row& r : rows) {
        CRepositoryObj repo;
        repo.m_archiveDirectoryName = r.dir;
        CZQString path;
        EXPECT_TRUE(repo.BuildArchivePathString(path));
        EXPECT_EQ(S(path), r.expected);
    }
    std::unique_ptr<CRepositoryObj> main(Tree());
    main->m_integrationSettings.m_defectMode = 3;
    // Stops the search at Main. The call on lib climbs past src until it meets a repository that
    // does not inherit, and comparing addresses shows that the result is Main's own object, not an
    // equal copy.
    main->m_inheritIntegrationSettings = false;
    const CRepositoryObj* lib = main->FindRepositoryObj(CZQString("src/lib"));
    EXPECT_EQ(&lib->GetVUDurIntegrationSettings(), &main->m_integrationSettings);
    CZQString path;
    lib->BuildRepositoryPathString(path, false);
    EXPECT_EQ(S(path), "Main/src/lib");
}

TEST(CRepositoryObj, AddingRefusesClashesAndCycles) {
    std::unique_ptr<CRepositoryObj> main(Tree());
    CRepositoryObj* src = main->FindRepositoryObj(CZQString("src"));
    std::unique_ptr<CRepositoryObj> clash(Repo("a.c"));
    EXPECT_FALSE(main->AddSubRepositoryObj(clash.get(), false));  // a file has that name
    EXPECT_FALSE(src->AddSubRepositoryObj(main.get(), false));    // an ancestor
    // The check for ancestors has to hold for the other value of the second argument as well. A
    // cycle would leave walks up to the top or down the tree without an end.
    EXPECT_FALSE(src->AddSubRepositoryObj(main.get(), true));
    EXPECT_FALSE(src->AddSubRepositoryObj(src, true));
    std::unique_ptr<CRepositoryFile> dupName(File("x.c"));
    EXPECT_FALSE(src->AddRepositoryFile(dupName.get(), false));
    // The name is new, but archive file id 502 already belongs to x.c, which is reason enough to
    // refuse the file.
    std::unique_ptr<CRepositoryFile> dupArchive(File("new.c", 0xFFFFFFFFu, 502));
    EXPECT_FALSE(src->AddRepositoryFile(dupArchive.get(), true));
    // Files and sub-repositories of one parent share a single set of names, so the clash also
    // works in this direction.
    std::unique_ptr<CRepositoryFile> repoName(File("lib"));
    EXPECT_FALSE(src->AddRepositoryFile(repoName.get(), false));
    EXPECT_FALSE(main->AddRepositoryFile(nullptr, false));

    // The caller owns the file from here on, and its pointer to the repository is cleared;
    // otherwise it could outlive the repository it points to. The detached src below follows the
    // same rule.
    std::unique_ptr<CRepositoryFile> taken(main->RemoveRepositoryFileDoNotDestroyObject(CZQString("a.c")));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetRepository(), nullptr);
    std::unique_ptr<CRepositoryObj> detached(main->RemoveSubRepositoryObjDoNotDestroyObject(CZQString("src")));
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->GetParent(), nullptr);
    EXPECT_FALSE(main->RemoveSubRepositoryObj(CZQString("src")));
    // A mark for deletion does not hide doc: it still sits in its parent and is found by name.
    EXPECT_TRUE(main->RemoveSubRepositoryObj(CZQString("doc")));
}

TEST(CRepositoryObj, LookupsAndMisses) {
    std::unique_ptr<CRepositoryObj> main(Tree());
    const CRepositoryObj* src = main->FindRepositoryObj(CZQString("src"));
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(main->FindRepositoryObj(CZQString("SRC/")), src);  // names ignore case by default
    EXPECT_EQ(main->FindRepositoryObj(CZQString("src/nope")), nullptr);
    EXPECT_EQ(main->FindRepositoryObj(CZQString("nope/lib")), nullptr);
    EXPECT_NE(main->FindRepositoryFile(CZQString("src/lib/y.c")), nullptr);
    EXPECT_EQ(main->FindRepositoryFile(CZQString("src/lib/q.c")), nullptr);
    // The first level has to equal the top's name as a whole; "Mainx" merely begins with it. A
    // path without the top's name, such as "a.c", is looked up from the top itself.
    EXPECT_EQ(main->FindRepositoryFileUsingFullRepositoryName(CZQString("Mainx/a.c")), nullptr);
    EXPECT_NE(main->FindRepositoryFileUsingFullRepositoryName(CZQString("a.c")), nullptr);

    EXPECT_EQ(main->FindRepositoryObjUsingFullRepositoryName(CZQString("/Main/src/lib")),
              src->FindRepositoryObj(CZQString("lib")));
    EXPECT_EQ(main->FindRepositoryObjUsingFullRepositoryName(CZQString("Other")), main.get());  // branch id 3
    // The fallback to the top depends on its branch id: with 3 the unknown name gave main, with 0
    // it gives null.
    main->m_branchID = 0;
    EXPECT_EQ(main->FindRepositoryObjUsingFullRepositoryName(CZQString("Other")), nullptr);

    // With true the search covers src and what lies below it, so lib (102) is found and Main (100)
    // is not. With false it takes in the whole tree.
    EXPECT_EQ(src->FindConstRepositoryObjUsingArchiveRepoID(102, true)->m_name, CZQString("lib"));
    EXPECT_EQ(src->FindConstRepositoryObjUsingArchiveRepoID(100, true), nullptr);
    EXPECT_EQ(src->FindConstRepositoryObjUsingArchiveRepoID(100, false), main.get());
    EXPECT_EQ(src->FindConstRepositoryObjUsingArchiveBaseName(CZQString("ARCH-MAIN")), main.get());
    // Called on src, these lookups still find doc, its file z.c and Main's a.c, which lie outside
    // src. The search runs over the whole tree, and a mark for deletion does not hide a record
    // from it.
    EXPECT_EQ(src->FindRepositoryObjUsingBranchRepoID(4)->m_name, CZQString("doc"));
    EXPECT_EQ(src->FindRepositoryObjUsingBranchRepoID(44), nullptr);
    EXPECT_EQ(src->FindRepositoryFileUsingBranchFileID(14)->m_name, CZQString("z.c"));
    EXPECT_EQ(src->FindRepositoryFileUsingArchiveFileID(501)->m_name, CZQString("a.c"));
    EXPECT_EQ(src->FindRepositoryFileUsingArchiveFileID(999), nullptr);
    EXPECT_EQ(main->GetRepositoryObjByArchiveRepoID(101), src);
    EXPECT_EQ(main->GetRepositoryObjByBranchRepoID(3), nullptr);  // not a direct sub-repository
}

TEST(CRepositoryObj, ExcludedRepositoriesAndCounts) {
    std::unique_ptr<CRepositoryObj> main(Tree());
    CRepositoryObj* src = main->FindRepositoryObj(CZQString("src"));
    src->m_flags |= CRepositoryObj::kFlagExcluded;
    uint32_t files = 0, deletedFiles = 0, repos = 0, deletedRepos = 0;
    main->GetSummaryCounts(true, files, deletedFiles, repos, deletedRepos, true);
    EXPECT_EQ(files, 4u);         // the excluded repository's files count
    EXPECT_EQ(repos, 1u);         // lib; src itself does not
    EXPECT_EQ(deletedRepos, 1u);  // doc
    // Counts a.c, x.c and y.c. The file z.c is not marked itself, but it lies in doc, which is.
    EXPECT_EQ(main->GetNonDeletedRepositoryFileCount(true), 3u);
    // Main's direct sub-repositories are src, which is excluded, and doc, which is marked for
    // deletion, so this count is 0. The next one leaves out src alone and still counts doc.
    EXPECT_EQ(main->GetNonDeletedSubRepositoryCount(), 0u);
    EXPECT_EQ(main->GetNonExcludedSubRepositoryCount(), 1u);
    // The three levels are Main, src and lib. The depth includes the starting repository, and an
    // excluded level does not cut it short.
    EXPECT_EQ(main->GetMaxRepoDepthCount(), 3u);
    EXPECT_TRUE(main->DoesRepoHaveAnyExcludedSubRepos());

    CZQDropdownData dropdown;
    CAdvDynamicArray ids;
    EXPECT_TRUE(main->GetExcludedRepoPaths(dropdown, &ids));
    // There is one entry, for src. Its sub-repository lib has no flag of its own and is not listed
    // separately.
    ASSERT_EQ(dropdown.GetCount(), 1u);
    uint32_t data = 0;
    CZQString text;
    // Entries start at 1. The data is the archive repository id, 101 for src, and not its record
    // id 2.
    dropdown.GetEntryAt(1, &data, text);
    EXPECT_EQ(data, 101u);
    EXPECT_EQ(S(text), "Main/src");
    EXPECT_EQ(ids.GetCount(), 1u);
    CZQDropdownData included;
    // Asked of an excluded repository, this returns false and adds nothing, not even lib, which
    // has no flag of its own.
    EXPECT_FALSE(src->GetIncludedRepoPaths(included, nullptr));
    EXPECT_EQ(included.GetCount(), 0u);

    // An excluded repository resolves multi-level names by prefix.
    CRepositoryObj* deep = Repo("a/b");
    deep->AddRepositoryFile(File("f.c"), false);
    EXPECT_TRUE(src->AddSubRepositoryObj(deep, false));
    EXPECT_EQ(src->FindRepositoryObj(CZQString("a/b")), deep);
    EXPECT_NE(src->FindRepositoryFile(CZQString("a/b/f.c")), nullptr);
}

TEST(CRepositoryObj, StubsAndFileListRows) {
    std::unique_ptr<CRepositoryObj> main(Tree());
    // Longer than what a stub keeps of the notes, so the copy is cut from 5000 to 4096 characters.
    main->m_notes = std::string(5000, 'n').c_str();
    main->SetEventList(new CMOXEventList());
    CRepositoryObjStub stub;
    stub.CopyFrom(*main, false);
    EXPECT_EQ(stub.m_notes.GetLength(), 4096u);
    EXPECT_EQ(stub.GetEventListCount(), 0u);
    EXPECT_EQ(stub.GetFiles().GetCount(), 0u);
    ASSERT_EQ(stub.GetSubRepositories().GetCount(), 2u);
    // The sub-repositories come along without their files. Both src and doc hold one file in the
    // tree, so the check means something whichever of them is first.
    EXPECT_EQ(stub.GetSubRepositories().FetchRepositoryObjAt(1)->GetFiles().GetCount(), 0u);
    std::unique_ptr<CRepositoryObjStub> again(stub.Clone());
    EXPECT_EQ(again->GetSubRepositories().GetCount(), 2u);

    const CRepositoryObj* src = main->FindRepositoryObj(CZQString("src"));
    CMOXFileListObj row(src, CZQString("Main"));
    // Compares the whole word, so an extra bit would fail too. The bits follow from lib and x.c
    // below src, which is neither the top level nor excluded.
    EXPECT_EQ(row.m_flags, CMOXFileListObj::kFlagRepository | CMOXFileListObj::kFlagHasSubRepositories |
                               CMOXFileListObj::kFlagHasFiles);
    EXPECT_EQ(row.m_parentID, 1u);
    EXPECT_EQ(row.m_archiveID, 101u);
    // The same -5 that GetWorkflowID gives for a new repository. The field is unsigned, so the
    // expected value is converted as well.
    EXPECT_EQ(row.m_stateID, static_cast<uint32_t>(-5));
    // The flag is set on Main, not on src, so the next row for src has to learn of it through its
    // parent.
    main->m_flags |= CRepositoryObj::kFlagExcluded;
    CMOXFileListObj underExcludedTop(src, CZQString("Main"));
    EXPECT_NE(underExcludedTop.m_flags & CMOXFileListObj::kFlagParentExcluded, 0u);
    CMOXFileListObj top(main.get(), CZQString(""));
    EXPECT_NE(top.m_flags & CMOXFileListObj::kFlagTopLevel, 0u);
    EXPECT_NE(top.m_flags & CMOXFileListObj::kFlagExcluded, 0u);
}

TEST(CRepositoryObj, HostileInput) {
    // Repositories nested far deeper than any real tree, as a hostile buffer
    // could claim: reading stops without exhausting the stack.
    CZQReqBuffer b;
    // Each pass writes the start of one repository that announces one sub-repository, and the next
    // pass supplies it, so the data nests 5000 levels deep. The read has to give up and return
    // false.
    for (int i = 0; i < 5000; ++i) {
        // The type of the value decides how many bytes are added: an unsigned char gives one, an
        // int or uint32_t four. The sequence has to match the order in which the reader takes the
        // members.
        b += 0xFFFFFFFFu;
        b += static_cast<unsigned char>(0);
        b += static_cast<unsigned char>(0);
        b += CZQString("r");
        for (int k = 0; k < 2; ++k) b += 0u;  // branch id, then archive name (empty)
        b += 0u;                              // archive repository id
        b += 0u;                              // notes (empty)
        b += 0u;                              // flags
        b += 0;                               // files: count 0
        b += static_cast<unsigned char>(0);
        b += 1;  // one sub-repository follows
        b += static_cast<unsigned char>(0);
    }
    b.ResetCursor();
    CRepositoryObj root;
    EXPECT_FALSE(root.ReadMembersFromReqBuffer(b));

    CZQReqBuffer counts;
    // Claims 2147483647 entries with no bytes behind them. The read succeeds and adds nothing.
    counts += 0x7FFFFFFF;
    counts.ResetCursor();
    CMOXZQProRepositoryIntegrationList list;
    EXPECT_TRUE(list.ReadFromReqBuffer(counts));
    EXPECT_EQ(list.GetCount(), 0u);
    CZQReqBuffer absent;
    // Here -1 stands for a list that is absent, and the read returns false, unlike the oversized
    // count above.
    absent += -1;
    absent.ResetCursor();
    EXPECT_FALSE(list.ReadFromReqBuffer(absent));
}

TEST(CRepositoryObj, RedirectedTreesAndBranchLists) {
    // In a tree of branch id -2 a stored sub-repository found by name is
    // replaced by its unstored twin of the same archive identity.
    CRepositoryObj root;
    root.m_name = "Main";
    root.m_branchID = CRepositoryObj::kRedirectedTreeBranchID;
    // This one has record id 7 and its twin has none. Their archive directory names differ in case
    // alone, and this pairs them.
    CRepositoryObj* stored = Repo("src", 7);
    stored->m_archiveDirectoryName = "arch-src";
    CRepositoryObj* twin = Repo("src-new");
    twin->m_archiveDirectoryName = "ARCH-SRC";
    CRepositoryObj* lonely = Repo("other", 8);
    lonely->m_archiveRepositoryID = 55;
    ASSERT_TRUE(root.AddSubRepositoryObj(stored, false));
    ASSERT_TRUE(root.AddSubRepositoryObj(twin, false));
    ASSERT_TRUE(root.AddSubRepositoryObj(lonely, false));
    EXPECT_EQ(root.FindRepositoryObj(CZQString("src")), twin);
    EXPECT_EQ(root.FindRepositoryObj(CZQString("other")), nullptr);  // no twin
    EXPECT_EQ(root.GetRepositoryObjByArchiveBaseName(CZQString("arch-src")), twin);
    // Lookups by id do not hand out a stored repository in such a tree: 7 belongs to the one
    // replaced by its twin, and archive id 55 to the one that has no twin.
    EXPECT_EQ(root.GetRepositoryObjByBranchRepoID(7), nullptr);
    EXPECT_EQ(root.GetRepositoryObjByArchiveRepoID(55), nullptr);

    CRepositoryObjBranchList branches;
    CRepositoryObj* a = Repo("Main");
    a->m_branchID = 1;
    CRepositoryObj* b = Repo("main");
    b->m_branchID = 2;
    std::unique_ptr<CRepositoryObj> c(Repo("MAIN"));
    c->m_branchID = 1;
    // An entry is identified by its name, without regard to case, together with its branch id. The
    // first two share a name but differ in branch; the third repeats branch 1, so it is refused
    // and stays with its unique_ptr.
    EXPECT_TRUE(branches.AddRepositoryObjToList(a));
    EXPECT_TRUE(branches.AddRepositoryObjToList(b));
    EXPECT_FALSE(branches.AddRepositoryObjToList(c.get()));
    EXPECT_EQ(branches.FindRepositoryObj(CZQString("MAIN"), 2), b);
    EXPECT_EQ(branches.FindRepositoryObj(CZQString("Main"), 3), nullptr);
}

TEST(CRepositoryObj, IntegrationSettingsTravel) {
    CMOXZQProRepositoryIntegrationList list;
    CMOXZQProRepositoryIntegration one;
    one.m_canOverrideDefaultConnection = false;
    one.m_defaultConnectionName = "tracker";
    one.m_testCaseMode = CMOXZQProRepositoryIntegration::kRequired;
    EXPECT_TRUE(list.AddItemToList(one));
    EXPECT_FALSE(list.AddItemToList(nullptr));
    list.AddItemToList(new CMOXZQProRepositoryIntegration());
    CZQReqBuffer b;
    list.WriteToReqBuffer(b);
    // Makes 45 bytes: four for the count, 17 for each of the two items without its text, and seven
    // for the characters of "tracker".
    EXPECT_EQ(b.GetDetailLength(), 4u + 2 * 17 + 7);  // no flag byte after the count
    b.ResetCursor();
    CMOXZQProRepositoryIntegrationList back;
    EXPECT_TRUE(back.ReadFromReqBuffer(b));
    ASSERT_EQ(back.GetCount(), 2u);
    EXPECT_TRUE(*back.GetAt(1) == one);
    // The second item was added with its defaults, so it must not compare equal to the one that
    // was changed.
    EXPECT_TRUE(*back.GetAt(2) != one);
    // Positions run from 1 to the count, and one past the end gives null.
    EXPECT_EQ(back.GetAt(3), nullptr);
}
