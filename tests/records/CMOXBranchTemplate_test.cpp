/*
 * Checks how a branch template decides which repository paths belong to a branch, when its path
 * lists are valid, how it follows a renamed path and when two templates count as the same. Make
 * turns path literals into templates with sequential ids, and TextAt reads entries back by
 * position, starting at 1. The later tests put templates into lists to check refusal of
 * duplicates, copying and ordering.
 */
#include "records/CMOXBranchTemplate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

namespace {

// One counter numbers both lists, included paths first, so two inclusions and one exclusion get
// ids 1, 2 and 3. Tests depend on this: templates of the same shape share ids position by
// position, and those ids can make entries match even when the paths differ.
std::unique_ptr<CMOXBranchTemplate> Make(std::vector<const char*> included, std::vector<const char*> excluded,
                                         bool caseSensitive = false) {
    auto t = std::make_unique<CMOXBranchTemplate>();
    t->m_caseSensitive = caseSensitive;
    uint32_t id = 1;
    for (const char* p : included) t->AddIncludedPath(CZQString(p), id++);
    for (const char* p : excluded) t->AddExcludedPath(CZQString(p), id++);
    return t;
}

std::string TextAt(const CZQDropdownData& d, uint32_t i) {
    const CZQString* s = nullptr;
    d.GetEntryTextPtrAt(i, &s);
    return s ? s->GetSafeStringPtr() : "<none>";
}

}  // namespace

// Matching goes by whole path components and ignores case here: Main/srcx is not under Main/src.
// The parent Main counts as excluded too, since it is not inside an included path.
TEST(CMOXBranchTemplate, ExclusionRules) {
    auto t = Make({"Main/src"}, {"Main/src/gen"});
    struct Row {
        const char* path;
        bool excluded;
    } rows[] = {{"main/SRC", false},      {"Main/src/lib", false}, {"Main/src/gen", true},
                {"Main/src/gen/x", true}, {"Main/doc", true},      {"Main/srcx", true},
                {"Main", true}};
    for (const Row& r : rows) EXPECT_EQ(t->IsRepoExcludedByTemplate(CZQString(r.path)), r.excluded) << r.path;

    // With no inclusions, a path is excluded only if it equals or lies below an excluded entry.
    // Such a template still answers these questions although IsValid is false.
    auto onlyExcluded = Make({}, {"a/b"});
    EXPECT_TRUE(onlyExcluded->IsRepoExcludedByTemplate(CZQString("a/b")));
    EXPECT_TRUE(onlyExcluded->IsRepoExcludedByTemplate(CZQString("a/b/c")));
    EXPECT_FALSE(onlyExcluded->IsRepoExcludedByTemplate(CZQString("a/bc")));
    EXPECT_FALSE(onlyExcluded->IsRepoExcludedByTemplate(CZQString("a")));
    EXPECT_FALSE(onlyExcluded->IsValid());
}

// The base is the deepest folder that holds the included paths, cut at a component: a/b/c and
// a/x/y give a. A single path gives its parent, so Main/x gives Main, while a path of one
// component is its own base. Validity is stricter: duplicates, nested inclusions, a trailing
// slash, and exclusions that are empty, nested, equal to an inclusion or outside the included
// paths all fail, even where a base exists.
TEST(CMOXBranchTemplate, CommonBaseAndValidity) {
    struct Row {
        std::vector<const char*> included;
        std::vector<const char*> excluded;
        bool caseSensitive;
        bool baseOk;
        const char* base;
        bool valid;
    } rows[] = {
        {{"a/b/c", "a/b/d"}, {}, false, true, "a/b", true},
        {{"a/b/c", "a/x/y"}, {}, false, true, "a", true},
        {{"a/b", "c/d"}, {}, false, false, "", false},
        {{"Main"}, {}, false, true, "Main", true},
        {{"Main/x/"}, {}, false, true, "Main/x", false},
        {{"Main/x", "main/X"}, {}, false, true, "Main", false},
        {{"Main/x", "Main/X"}, {}, true, true, "Main", true},
        {{"Main/x", "main/X"}, {}, true, false, "", false},
        {{"Main/x", "Main/x/y"}, {}, false, true, "Main", false},
        {{"Main/x"}, {"Main/x/y"}, false, true, "Main", true},
        {{"Main/x"}, {"Main/z"}, false, true, "Main", false},
        {{"Main/x"}, {"Main/x"}, false, true, "Main", false},
        {{"Main/x"}, {"Main/x/y", "Main/x/y/z"}, false, true, "Main", false},
        {{"Main/x"}, {""}, false, true, "Main", false},
    };
    for (const Row& r : rows) {
        auto t = Make(r.included, r.excluded, r.caseSensitive);
        CZQString base;
        EXPECT_EQ(t->GetCommonBasePathForIncludedPaths(base), r.baseOk) << r.included[0];
        // The base text is compared just on success; what the output holds after a failure is not
        // part of the check.
        if (r.baseOk) {
            EXPECT_STREQ(base.GetSafeStringPtr(), r.base) << r.included[0];
        }
        EXPECT_EQ(t->IsValid(), r.valid) << r.included[0] << " / " << r.included.size() << " " << r.excluded.size();
    }
    // For one included path the branch root is the full path, Main/x/y, unlike the common base,
    // which would drop the last component.
    auto one = Make({"Main/x/y"}, {});
    CZQString root;
    EXPECT_TRUE(one->GetBranchRootPath(root));
    EXPECT_STREQ(root.GetSafeStringPtr(), "Main/x/y");
    EXPECT_FALSE(one->IncludedRepoIsMainlineRootRepo());
    EXPECT_TRUE(Make({"Main"}, {})->IncludedRepoIsMainlineRootRepo());
}

TEST(CMOXBranchTemplate, UpdateRepoPathsAndLookups) {
    auto t = Make({"a/b", "a/bc"}, {"a/b/c"});
    // The rename applies to the entry itself and to entries below it, so a/b/c becomes a/z/c, but
    // a/bc merely shares leading letters and stays as it is.
    t->UpdateRepoPaths(CZQString("a/b"), CZQString("a/z"));
    EXPECT_EQ(TextAt(t->m_included, 1), "a/z");
    EXPECT_EQ(TextAt(t->m_included, 2), "a/bc");
    EXPECT_EQ(TextAt(t->m_excluded, 1), "a/z/c");
    EXPECT_TRUE(t->IsArchiveIDInIncludedList(1));
    EXPECT_TRUE(t->IsArchiveIDInExcludedList(3));
    EXPECT_FALSE(t->IsArchiveIDInExcludedList(1));
    EXPECT_TRUE(t->IsPathInExcludedList("A/Z/C"));
    // Being a parent is strict: a/z is above the excluded a/z/c, but it is not a parent of the
    // included entry a/z itself.
    EXPECT_TRUE(t->IsRepoParentOfExcludedRepo(CZQString("a/z")));
    EXPECT_FALSE(t->IsRepoParentOfIncludedRepo(CZQString("a/z")));
    EXPECT_TRUE(CMOXBranchTemplate::IsRepoParentOf(CZQString("a"), CZQString("A/b"), false));
    EXPECT_FALSE(CMOXBranchTemplate::IsRepoParentOf(CZQString("a"), CZQString("A/b"), true));
    t->RemoveIncludedPath(CZQString("A/BC"));
    EXPECT_EQ(t->m_included.GetCount(), 1u);
}

TEST(CMOXBranchTemplate, SameContentsAndExclusionDiff) {
    auto stored = Make({"Main/src", "Main/doc"}, {"Main/src/gen"});
    auto renamed = Make({"Main/source", "main/DOC"}, {"Main/src/gen"});  // archive ids still match
    EXPECT_TRUE(stored->HasSameInclusionsAndExclusions(*renamed));
    auto other = Make({"Main/src"}, {"Main/src/gen"});
    EXPECT_FALSE(stored->HasSameInclusionsAndExclusions(*other));

    // The result collects what wider has and narrower lacks: first the inclusion Main/doc, then
    // the extra exclusion Main/src/old. Main/src/gen has id 2 here and 3 in wider, so it is
    // recognised by its path. In the other direction nothing is lost and the answer is false.
    auto narrower = Make({"Main/src"}, {"Main/src/gen", "Main/src/old"});
    auto wider = Make({"Main/src", "Main/doc"}, {"Main/src/gen"});
    CZQStringList dropped;
    EXPECT_TRUE(narrower->ExcludesRepositoriesIncludedBy(*wider, &dropped));
    ASSERT_EQ(dropped.GetCount(), 2u);
    EXPECT_STREQ(dropped.GetStringAt(1)->GetSafeStringPtr(), "Main/doc");
    EXPECT_STREQ(dropped.GetStringAt(2)->GetSafeStringPtr(), "Main/src/old");
    EXPECT_FALSE(wider->ExcludesRepositoriesIncludedBy(*narrower));

    CMOXBranchTemplateList list;
    // Ownership follows the return value. The accepted template was released to the list, while
    // the two refused ones stay with their unique_ptr. The second refusal is not a duplicate, as
    // it has two inclusions against one; its paths share no base, which makes it invalid.
    auto* a = Make({"Main/src"}, {}).release();
    a->m_name = "Alpha";
    ASSERT_TRUE(list.AddMOXBranchTemplateToListIfUnique(a));
    auto same = Make({"main/SRC"}, {});
    EXPECT_FALSE(list.AddMOXBranchTemplateToListIfUnique(same.get()));
    auto invalid = Make({"a/b", "c/d"}, {});
    EXPECT_FALSE(list.AddMOXBranchTemplateToListIfUnique(invalid.get()));
    EXPECT_EQ(list.GetTemplateByName(CZQString("ALPHA")), a);
}

// An entry matches another by its path, or by its archive id when it has one;
// two entries that both lack an id (0xFFFFFFFF) are not the same repository.
TEST(CMOXBranchTemplate, SameContentsByPathOrKnownArchiveId) {
    const uint32_t none = 0xFFFFFFFFu;
    struct Row {
        const char* myPath;
        uint32_t myId;
        const char* theirPath;
        uint32_t theirId;
        bool same;
    } rows[] = {
        {"Main/a", none, "Main/a", none, true},   {"Main/a", none, "main/A", none, true},
        {"Main/a", none, "Main/b", none, false},  {"Main/a", 7, "Main/b", 7, true},
        {"Main/a", 7, "Main/b", 8, false},        {"Main/a", 7, "Main/a", 8, true},
        {"Main/a", none, "Main/b", 7, false},     {"Main/a", 7, "Main/b", none, false},
    };
    for (const Row& r : rows) {
        CMOXBranchTemplate mine, theirs;
        mine.AddIncludedPath(CZQString(r.myPath), r.myId);
        theirs.AddIncludedPath(CZQString(r.theirPath), r.theirId);
        EXPECT_EQ(mine.HasSameInclusionsAndExclusions(theirs), r.same) << r.myPath << " " << r.myId << " / "
                                                                       << r.theirPath << " " << r.theirId;
        // The same pair is tried again as exclusions. Both templates include Main with id 1, so
        // the exclusions alone can make them differ.
        CMOXBranchTemplate myExcl, theirExcl;
        myExcl.AddIncludedPath(CZQString("Main"), 1);
        myExcl.AddExcludedPath(CZQString(r.myPath), r.myId);
        theirExcl.AddIncludedPath(CZQString("Main"), 1);
        theirExcl.AddExcludedPath(CZQString(r.theirPath), r.theirId);
        EXPECT_EQ(myExcl.HasSameInclusionsAndExclusions(theirExcl), r.same) << "excluded " << r.myPath;
    }

    // Two templates without ids, each of one different path, are both kept.
    CMOXBranchTemplateList list;
    // The third path equals the first when case is ignored, so the list refuses it and ends with
    // two templates.
    for (const char* path : {"Main/a", "Main/b", "main/A"}) {
        auto* t = new CMOXBranchTemplate();
        t->AddIncludedPath(CZQString(path), none);
        // On refusal the list has not taken the pointer, so it must be freed here.
        if (!list.AddMOXBranchTemplateToListIfUnique(t)) delete t;
    }
    EXPECT_EQ(list.GetCount(), 2u);
}

TEST(CMOXBranchTemplateList, RoundTripCopyAndHostileCounts) {
    CMOXBranchTemplateList list;
    for (const char* name : {"b", "a"}) {
        auto t = Make({"Main/x"}, {"Main/x/y"}, true);
        t->m_name = name;
        t->m_id = 5;
        list.AddMOXBranchTemplateToList(t.release());
    }
    CMOXBranchTemplateList copy;
    copy.CopyFrom(list);
    // After the second copy the order is b, a, b, a, so position 2 holds "a" and position 1 holds
    // "b", which the comparator check below uses.
    copy.CopyFrom(list);  // appends
    ASSERT_EQ(copy.GetCount(), 4u);
    const CMOXBranchTemplate* t = copy.FetchMOXBranchTemplateAt(2);
    EXPECT_TRUE(t->m_name == "a");
    EXPECT_EQ(t->m_id, 5u);
    EXPECT_TRUE(t->m_caseSensitive);
    EXPECT_EQ(TextAt(t->m_excluded, 1), "Main/x/y");

    CMOXBranchTemplateListComparator cmp;
    // The comparator takes the address of a stored pointer, not the object pointer itself, hence
    // the named locals.
    CMOXBranchTemplate* pa = copy.FetchMOXBranchTemplateAt(2);
    CMOXBranchTemplate* pb = copy.FetchMOXBranchTemplateAt(1);
    EXPECT_LT(cmp.Compare(&pa, &pb, 8, 8), 0);
    CMOXBranchTemplate* none = nullptr;
    // A null entry compares as equal to a real one, so it has no place of its own in the order.
    EXPECT_EQ(cmp.Compare(&pa, &none, 8, 8), 0);

    CMOXBranchTemplateList l;
    tmoxtest::ExpectHostileCountsRefused(l, [](CZQReqBuffer& b) { b += 3u; });
}
