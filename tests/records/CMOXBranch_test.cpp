/*
 * Fixes the wire layout of a branch record and checks its defaults, copies, lookups, name rules,
 * sort orders and counts. MakeBranch sets the fields most tests need, and MakeFullBranch fills the
 * rest so that a field lost on the way shows up. The wire tests write into a CZQReqBuffer, move
 * its cursor back to the start and read or rewrite the content. The list tests hand new branches
 * to a list and fetch them by position, starting at 1.
 */
#include "records/CMOXBranch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

// Building from pointer and length keeps bytes after an embedded zero, which a plain C string
// conversion would cut off.
std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Fields not named here keep their constructor defaults; the parent id, for example, stays
// 0xFFFFFFFF until a test sets it. The caller owns the result until it goes into a list.
CMOXBranch* MakeBranch(uint32_t id, const char* name, const char* rootPath, int16_t type = 1, uint32_t owner = 0,
                       uint32_t flags = 0) {
    auto* b = new CMOXBranch();
    b->SetDBRecordID(id);
    b->m_name = name;
    b->m_rootRepositoryPath = rootPath;
    b->m_type = type;
    b->m_ownerUserID = owner;
    b->m_flags = flags;
    return b;
}

// A branch with every field away from its default.
CMOXBranch* MakeFullBranch() {
    // The name holds UTF-8 text of 11 characters but 13 bytes, so a length counted in characters
    // would break the size check. A hex escape runs on while hex digits follow; the letter t is
    // not one, so it ends the escape. The flags have the top bit set, which tests that all 32 bits
    // survive.
    CMOXBranch* b = MakeBranch(7, "Feature \xC3\xA9t\xC3\xA9", "Main/src", 2, 11, 0x80000081u);
    b->SetModified(true);
    b->SetMarkedForDeletion(true);
    b->m_parentBranchID = 3;
    b->m_created.SetDateTime(2020, 1, 2, 3, 4, 5);
    b->m_lastModified.SetDateTime(2021, 6, 7, 8, 9, 10);
    b->m_comments = "notes\nline two";
    b->m_archiveName = "arch";
    b->m_baseRepositoryID = 99;
    b->m_createdByUserID = 12;
    b->m_creationBasis = 8;
    b->m_basedOnStateID = 13;
    b->m_basedOnLabelID = 14;
    b->m_basedOnTimestamp.SetDateTime(2019, 12, 31, 23, 59, 58);
    // The index data is a nested object with its own read and write methods. Its state and health
    // default to -1, so 2 and 1 here differ from an untouched object.
    b->m_indexInfo.m_progress = 40;
    b->m_indexInfo.m_sizeMB = 5;
    b->m_indexInfo.m_initialIndexingSeconds = 6;
    b->m_indexInfo.m_averageSearchMilliseconds = 7;
    b->m_indexInfo.m_indexState = 2;
    b->m_indexInfo.m_health = 1;
    b->m_indexInfo.m_lastUpdate.SetDateTime(2022, 2, 2, 2, 2, 2);
    b->m_indexInfo.m_location = "/var/index";
    return b;
}

}  // namespace

// Reads a written branch back one value at a time. Nothing on the wire names a field, so this
// order is the format: moving, adding or resizing a field must change this test as well as both
// ends of the exchange.
TEST(CMOXBranch, WireLayoutFieldByField) {
    std::unique_ptr<CMOXBranch> b(MakeFullBranch());
    CZQReqBuffer buffer;
    ASSERT_TRUE(b->WriteMembersToReqBuffer(buffer));
    uint32_t strings = b->m_name.GetLength() + b->m_rootRepositoryPath.GetLength() + b->m_comments.GetLength() +
                       b->m_archiveName.GetLength() + b->m_indexInfo.m_location.GetLength();
    // The minimum size covers a branch whose strings are all empty, length prefixes included, so
    // just the bytes of the five strings come on top.
    EXPECT_EQ(buffer.GetDetailLength(), CMOXBranch::kMinWireSize + strings);

    // Reading has to begin at the first byte, so the cursor is put back before the first
    // GetDetail.
    buffer.ResetCursor();
    unsigned int u = 0;
    unsigned char c = 0;
    short s = 0;
    int i = 0;
    CZQString text;
    CVRDateTime date;
    // The type of the target picks the overload and with it the number of bytes taken. The wrong
    // variable would shift every later read, so u, c, s and i are part of the layout.
    buffer.GetDetail(&u); EXPECT_EQ(u, 7u);
    buffer.GetDetail(&c); EXPECT_EQ(c, 1);
    buffer.GetDetail(&c); EXPECT_EQ(c, 1);
    buffer.GetDetail(text); EXPECT_EQ(text, b->m_name);
    buffer.GetDetail(&s); EXPECT_EQ(s, 2);
    buffer.GetDetail(&u); EXPECT_EQ(u, 11u);
    buffer.GetDetail(&u); EXPECT_EQ(u, 3u);
    buffer.GetDetail(text); EXPECT_EQ(S(text), "Main/src");
    buffer.GetDetail(date); EXPECT_TRUE(date == b->m_created);
    buffer.GetDetail(date); EXPECT_TRUE(date == b->m_lastModified);
    buffer.GetDetail(text); EXPECT_EQ(text, b->m_comments);
    buffer.GetDetail(text); EXPECT_EQ(S(text), "arch");
    buffer.GetDetail(&u); EXPECT_EQ(u, 99u);
    buffer.GetDetail(&u); EXPECT_EQ(u, 0x80000081u);
    buffer.GetDetail(&u); EXPECT_EQ(u, 12u);
    buffer.GetDetail(&s); EXPECT_EQ(s, 8);
    buffer.GetDetail(&u); EXPECT_EQ(u, 13u);
    buffer.GetDetail(&u); EXPECT_EQ(u, 14u);
    buffer.GetDetail(date); EXPECT_TRUE(date == b->m_basedOnTimestamp);
    // The index data follows directly after the last branch field, in the same stream and without
    // a size of its own.
    buffer.GetDetail(&u); EXPECT_EQ(u, 40u);
    buffer.GetDetail(&u); EXPECT_EQ(u, 5u);
    buffer.GetDetail(&u); EXPECT_EQ(u, 6u);
    buffer.GetDetail(&u); EXPECT_EQ(u, 7u);
    buffer.GetDetail(&i); EXPECT_EQ(i, 2);
    buffer.GetDetail(&i); EXPECT_EQ(i, 1);
    buffer.GetDetail(date); EXPECT_TRUE(date == b->m_indexInfo.m_lastUpdate);
    buffer.GetDetail(text); EXPECT_EQ(S(text), "/var/index");
    // Nothing may be left over; a remaining byte would mean a field was written that the reads
    // above do not cover.
    EXPECT_EQ(buffer.GetRemaining(), 0u);
}

TEST(CMOXBranch, DefaultsAndCopies) {
    CMOXBranch fresh;
    // 0xFFFFFFFF stands for "no id". Zero cannot do that job, because other tests here use 0 as
    // the id of a mainline branch.
    EXPECT_EQ(fresh.GetDBRecordID(), 0xFFFFFFFFu);
    EXPECT_EQ(fresh.m_parentBranchID, 0xFFFFFFFFu);
    EXPECT_EQ(fresh.m_baseRepositoryID, 0xFFFFFFFFu);
    EXPECT_EQ(fresh.m_indexInfo.m_indexState, -1);
    EXPECT_EQ(fresh.m_indexInfo.m_health, -1);
    EXPECT_EQ(fresh.GetEntityType(), CMOXBranch::kEntityType);

    std::unique_ptr<CMOXBranch> b(MakeFullBranch());
    // Set on the original alone, so the clone shows whether it leaks through.
    b->m_cachedTime.SetDateTime(2023, 1, 1, 0, 0, 0);
    std::unique_ptr<CMOXBranch> copy(b->Clone());
    EXPECT_FALSE(copy->m_cachedTime.IsDateTimeSet());  // not on the wire, not copied
    CZQReqBuffer one, two;
    b->WriteMembersToReqBuffer(one);
    copy->WriteMembersToReqBuffer(two);
    // Comparing the raw bytes covers each field that goes on the wire, so a new wire field is
    // checked here without a line of its own.
    EXPECT_EQ(Details(one), Details(two));
    // Cloned through the CItemToTrack interface, the object still reports the branch name as its
    // descriptor, so the copy keeps its real type.
    std::unique_ptr<CItemToTrack> tracked(b->CloneItemToTrack());
    CZQString descriptor;
    tracked->GetDescriptor(descriptor);
    EXPECT_EQ(descriptor, b->m_name);
}

// Each row pairs a function that writes an object with one that reads it into a fresh object and
// writes that out again. The second output can match the first only if reading restores what
// writing stored.
TEST(CMOXBranch, RoundTripsOfEveryKind) {
    using Row = tmoxtest::RoundTripRow;
    Row rows[] = {
        {"branch", [](CZQReqBuffer& b) { std::unique_ptr<CMOXBranch>(MakeFullBranch())->WriteMembersToReqBuffer(b); },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXBranch x;
             EXPECT_TRUE(x.ReadMembersFromReqBuffer(in));
             x.WriteMembersToReqBuffer(out);
         }},
        {"default branch", [](CZQReqBuffer& b) { CMOXBranch().WriteMembersToReqBuffer(b); },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXBranch x;
             x.ReadMembersFromReqBuffer(in);
             x.WriteMembersToReqBuffer(out);
         }},
        {"index info",
         [](CZQReqBuffer& b) { std::unique_ptr<CMOXBranch>(MakeFullBranch())->m_indexInfo.WriteMembersToReqBuffer(b); },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             // The index data is also read on its own here, without a branch around it.
             CMOXBranchIndexInfo x;
             EXPECT_TRUE(x.ReadMembersFromReqBuffer(in));
             x.WriteMembersToReqBuffer(out);
         }},
        {"branch list",
         [](CZQReqBuffer& b) {
             CMOXBranchList list;
             // The UUID belongs to the list, not to a branch, so it is checked separately from the
             // count after reading.
             list.SetMainlineUUID(CZQString("6f1c-uuid"));
             list.AddMOXBranchToList(MakeBranch(0, "Main", ""));
             list.AddMOXBranchToList(MakeFullBranch());
             EXPECT_TRUE(list.WriteToReqBuffer(b));
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXBranchList x;
             EXPECT_TRUE(x.ReadFromReqBuffer(in));
             EXPECT_EQ(x.GetCount(), 2u);
             EXPECT_EQ(S(x.GetMainlineUUID()), "6f1c-uuid");
             x.WriteToReqBuffer(out);
         }},
        {"empty branch list", [](CZQReqBuffer& b) { CMOXBranchList().WriteToReqBuffer(b); },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXBranchList x;
             EXPECT_TRUE(x.ReadFromReqBuffer(in));
             x.WriteToReqBuffer(out);
         }},
        {"list of lists",
         [](CZQReqBuffer& b) {
             CMOXBranchListList lists;
             auto* one = new CMOXBranchList();
             one->AddMOXBranchToList(MakeBranch(0, "A", ""));
             lists.AddMOXBranchListToList(one);
             // An empty inner list is included to show that it survives as a list of its own; the
             // reader must still find two lists.
             lists.AddMOXBranchListToList(new CMOXBranchList());
             lists.WriteToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXBranchListList x;
             EXPECT_TRUE(x.ReadFromReqBuffer(in));
             // ASSERT leaves just this lambda on failure, which is enough to keep the fetch below
             // from using a list that is not there.
             ASSERT_EQ(x.GetCount(), 2u);
             EXPECT_EQ(x.FetchMOXBranchListAt(1)->GetCount(), 1u);
             x.WriteToReqBuffer(out);
         }},
    };
    tmoxtest::ExpectRoundTrips(rows);
}

TEST(CMOXBranchList, AbsentAndHostileCounts) {
    CZQReqBuffer none;
    // A null list is written as a count of -1, four 0xFF bytes, with no UUID after it. That keeps
    // it distinct from an empty list, which reads back with true.
    EXPECT_TRUE(CMOXBranchList::WriteToReqBuffer(nullptr, none));
    EXPECT_EQ(Details(none), std::string("\xFF\xFF\xFF\xFF", 4));

    // The count comes from the sender and cannot be relied on. A negative count gives false and
    // adds nothing, even with 500 bytes behind it. A huge count gives true, but the number of
    // branches stays bounded by the bytes present: no bytes give none, and one minimum record of
    // zeros gives at most one.
    struct Row {
        const char* what;
        int count;
        uint32_t trailingBytes;  // zero bytes after the UUID
        bool result;
        uint32_t maxItems;
    } rows[] = {
        {"absent list", -1, 0, false, 0},
        {"other negative count", -7, 500, false, 0},
        {"huge count, no bytes", 0x7FFFFFFF, 0, true, 0},
        {"huge count, one branch of bytes", 0x7FFFFFFF, CMOXBranch::kMinWireSize, true, 1},
        {"huge count, a few stray bytes", 0x7FFFFFFF, 3, true, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CZQReqBuffer b;
        b += r.count;
        // A negative count ends the message, so a UUID follows only when the count is zero or
        // more.
        if (r.count >= 0) b += CZQString("uuid");
        for (uint32_t i = 0; i < r.trailingBytes; ++i) b += static_cast<unsigned char>(0);
        b.ResetCursor();
        CMOXBranchList list;
        // One branch is already in the list, which is why the limit below is 1 + maxItems.
        list.AddMOXBranchToList(MakeBranch(4, "kept", "Main/x"));
        EXPECT_EQ(list.ReadFromReqBuffer(b), r.result);
        EXPECT_LE(list.GetCount(), 1 + r.maxItems);
        EXPECT_EQ(S(list.FetchMOXBranchAt(1)->m_name), "kept");  // reading appends
        // The space reserved must follow the bytes at hand, not the stated count; room for
        // 0x7FFFFFFF pointers would be far above this limit.
        EXPECT_LT(list.GetBytesAllocated(), 4096u);
    }

    // The outer list has no UUID, so the count is the whole message here and reading stops at once
    // with no lists.
    CZQReqBuffer lists;
    lists += 0x7FFFFFFF;
    lists.ResetCursor();
    CMOXBranchListList ll;
    EXPECT_TRUE(ll.ReadFromReqBuffer(lists));
    EXPECT_EQ(ll.GetCount(), 0u);
}

// Leading slashes and backslashes are skipped, then the text up to the next forward slash is
// taken. A later backslash does not end the name, so \Main\src/x gives Main\src. The branch with
// id 0 is the mainline itself: its own name is used and the root path ignored. A path of nothing
// but slashes gives an empty name.
TEST(CMOXBranch, MainlineName) {
    struct Row {
        uint32_t id;
        const char* name;
        const char* root;
        const char* expected;
    } rows[] = {
        {4, "b", "/Main/src", "Main"},     {4, "b", "\\\\/Main/src", "Main"}, {4, "b", "Main", "Main"},
        {4, "b", "\\Main\\src/x", "Main\\src"}, {0, "Main", "/Other/x", "Main"}, {4, "b", "", ""},
        {4, "b", "///", ""},
    };
    for (const Row& r : rows) {
        std::unique_ptr<CMOXBranch> b(MakeBranch(r.id, r.name, r.root));
        EXPECT_EQ(S(b->GetMainlineName()), r.expected) << r.root;
    }
}

// Branch ids repeat across mainlines: Dev and Other both have id 5, and the first part of the root
// path tells them apart. FindBranch therefore needs the mainline name, compared whole and without
// regard to case, while GetMainlineBranch is case-sensitive.
TEST(CMOXBranchList, LookupsByIdAndName) {
    CMOXBranchList list;
    list.AddMOXBranchToList(MakeBranch(0, "Main", ""));
    list.AddMOXBranchToList(MakeBranch(5, "Dev", "main/src"));
    list.AddMOXBranchToList(MakeBranch(6, "WS", "Main/ws", 0, 8));
    CMOXBranch* other = MakeBranch(5, "Other", "Mainline2/x");
    other->m_parentBranchID = 0;
    list.AddMOXBranchToList(other);
    list.FetchMOXBranchAt(2)->m_parentBranchID = 0;
    list.FetchMOXBranchAt(2)->m_archiveName = "arch";
    list.FetchMOXBranchAt(2)->m_baseRepositoryID = 42;

    EXPECT_EQ(list.FindBranch(0, CZQString("main")), list.FetchMOXBranchAt(1));
    EXPECT_EQ(list.FindBranch(5, CZQString("Main")), list.FetchMOXBranchAt(2));
    EXPECT_EQ(list.FindBranch(5, CZQString("Mainline2")), other);
    EXPECT_EQ(list.FindBranch(5, CZQString("Nope")), nullptr);
    EXPECT_EQ(list.FindBranch(9, CZQString("Main")), nullptr);
    EXPECT_EQ(list.FindBranch(0, CZQString("Mai")), nullptr);
    EXPECT_EQ(list.GetMainlineBranch(CZQString("Main")), list.FetchMOXBranchAt(1));
    EXPECT_EQ(list.GetMainlineBranch(CZQString("main")), nullptr);

    // Both branches with id 5 have parent 0, so the answer is the same whichever of them is found.
    // An unknown id and a branch without a parent both give 0xFFFFFFFF, so the caller cannot tell
    // these cases apart.
    EXPECT_EQ(list.FindParentBranchIDFromChildBranchID(5), 0u);
    EXPECT_EQ(list.FindParentBranchIDFromChildBranchID(0), 0xFFFFFFFFu);
    EXPECT_EQ(list.FindParentBranchIDFromChildBranchID(0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(list.FindParentBranchIDFromChildBranchID(77), 0xFFFFFFFFu);

    // The second argument names a branch to leave out of the search. Dev is the one holding
    // "arch", so asking on behalf of Dev finds nothing. The archive name is case-sensitive.
    EXPECT_EQ(list.FindBaseRepoIDByArchiveName(CZQString("arch"), CZQString("X")), 42u);
    EXPECT_EQ(list.FindBaseRepoIDByArchiveName(CZQString("arch"), CZQString("Dev")), 0xFFFFFFFFu);
    EXPECT_EQ(list.FindBaseRepoIDByArchiveName(CZQString("ARCH"), CZQString("X")), 0xFFFFFFFFu);

    // Positions run from 1 to 4 here; both 0 and 5 give null.
    EXPECT_EQ(list.FetchMOXBranchAt(0), nullptr);
    EXPECT_EQ(list.FetchMOXBranchAt(5), nullptr);
}

// A type 0 branch reserves its name for its own owner: owner 7 may reuse "dev" while owner 8 may
// not. Once the type is 1, the name is taken for owner 7 as well. Letter case is ignored
// throughout.
TEST(CMOXBranchList, NameUniqueness) {
    CMOXBranchList list;
    CMOXBranch* dev = MakeBranch(3, "Dev", "Main/a", 0, 8);
    list.AddMOXBranchToList(dev);
    EXPECT_TRUE(list.IsBranchNameUniqueForNewWSBranchOwner(CZQString("dev"), 7));
    EXPECT_FALSE(list.IsBranchNameUniqueForNewWSBranchOwner(CZQString("dev"), 8));
    dev->m_type = 1;
    EXPECT_FALSE(list.IsBranchNameUniqueForNewWSBranchOwner(CZQString("dev"), 7));
    EXPECT_FALSE(list.IsBranchNameUniqueForNonWSBranch(CZQString("DEV"), nullptr));
    // Passing the branch itself leaves it out of the check, so a branch does not clash with its
    // own name.
    EXPECT_TRUE(list.IsBranchNameUniqueForNonWSBranch(CZQString("DEV"), dev));
    EXPECT_TRUE(list.IsBranchNameUniqueForNonWSBranch(CZQString("Dev2"), nullptr));
}

TEST(CMOXBranchList, SortOrders) {
    // Equal keys and mixed case: names compare ignoring case, and equal names
    // keep their insertion order because Compare says 0.
    CMOXBranchList list;
    const char* names[] = {"beta", "Alpha", "alpha", "BETA", "gamma", "Beta"};
    uint32_t id = 1;
    for (const char* n : names) {
        CMOXBranch* b = MakeBranch(id++, n, "Main/x");
        // Insert places each branch by the current sort, so the order built below comes from these
        // calls without a separate sort step.
        list.Insert(b);
    }
    std::string order;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) order += S(list.FetchMOXBranchAt(i)->m_name) + ",";
    EXPECT_EQ(order, "Alpha,alpha,beta,BETA,Beta,gamma,");
    EXPECT_EQ(list.Compare(list.FetchMOXBranchAt(1), list.FetchMOXBranchAt(2)), kCompareEqual);

    // Other columns fall back to the name; descending reverses both.
    list.SetPrimarySort(CMOXBranchList::kColumnType, CItemToTrackList::kDescending);
    // These two are compared but never added to the list, so the test deletes them itself at the
    // end.
    CMOXBranch* a = MakeBranch(20, "a", "");
    CMOXBranch* b = MakeBranch(21, "b", "");
    a->m_type = b->m_type = 1;
    // The types are equal, so the names decide: "a" comes before "b", and the descending order
    // turns that into greater.
    EXPECT_EQ(list.Compare(a, b), kCompareGreater);
    b->m_type = 2;
    EXPECT_EQ(list.Compare(a, b), kCompareGreater);
    list.SetPrimarySort(CMOXBranchList::kColumnCreated, CItemToTrackList::kAscending);
    a->m_created.SetDateTime(2020, 1, 1, 0, 0, 0);
    EXPECT_EQ(list.Compare(a, b), kCompareGreater);  // unset first
    list.SetPrimarySort(CItemToTrackList::kRecordIDColumn, CItemToTrackList::kAscending);
    // As a signed number 0x80000000 would be negative and sort before 20.
    b->SetDBRecordID(0x80000000u);
    EXPECT_EQ(list.Compare(a, b), kCompareLess);  // unsigned
    // No known column has this number, so the primary sort cannot separate the two and the
    // secondary one decides. Owner 9 against 0 gives greater, whereas the names would have given
    // less.
    list.SetPrimarySort(999, CItemToTrackList::kAscending);
    list.SetSecondarySort(CMOXBranchList::kColumnOwner, CItemToTrackList::kAscending);
    a->m_ownerUserID = 9;
    EXPECT_EQ(list.Compare(a, b), kCompareGreater);
    delete a;
    delete b;
}

// Destroyed and marked for deletion are separate conditions. Branch 2 is destroyed but not marked,
// while 3 and 4 are marked but not destroyed, so the two pairs of counts split the same four
// branches differently: 1 and 3 against 2 and 2.
TEST(CMOXBranchList, CountsCopiesAndDestroyedBranches) {
    CMOXBranchList list;
    list.SetMainlineUUID(CZQString("u-1"));
    list.AddMOXBranchToList(MakeBranch(0, "Main", "", 1, 0, CMOXBranch::kFlagIndexingOn));
    list.FetchMOXBranchAt(1)->m_indexInfo.m_indexState = 2;
    list.AddMOXBranchToList(MakeBranch(1, "gone", "Main/a", 1, 0, CMOXBranch::kFlagDestroyed));
    list.AddMOXBranchToList(MakeBranch(2, "removed", "Main/b", 1, 0, CMOXBranch::kFlagCachedOnDemand | 0x40));
    list.FetchMOXBranchAt(3)->SetMarkedForDeletion(true);
    list.AddMOXBranchToList(MakeBranch(3, "idle", "Main/c", 1, 0, CMOXBranch::kFlagInactive | 0x10 | 0x80));
    list.FetchMOXBranchAt(4)->m_indexInfo.m_indexState = 2;
    list.FetchMOXBranchAt(4)->SetMarkedForDeletion(true);

    EXPECT_EQ(list.GetDestroyedCount(), 1u);
    EXPECT_EQ(list.GetNonDestroyedCount(), 3u);
    EXPECT_EQ(list.GetDeletedCount(), 2u);
    EXPECT_EQ(list.GetNonDeletedCount(), 2u);
    // Branches 1 and 4 both have index state 2, yet one is counted, so the state alone does not
    // make an index complete.
    EXPECT_EQ(list.GetCompletedIndexesCount(), 1u);
    // The odd starting values show that the call overwrites its outputs instead of adding to them.
    uint32_t always = 9, onDemand = 9, inactive = 9, indexed = 9, templated = 9;
    list.GetVariousBranchNumbers(always, onDemand, inactive, indexed, templated);
    // The first three numbers split the whole list, 2 + 1 + 1 = 4, so destroyed and marked
    // branches are counted too. The last two overlap with them.
    EXPECT_EQ(always, 2u);
    EXPECT_EQ(onDemand, 1u);
    EXPECT_EQ(inactive, 1u);
    EXPECT_EQ(indexed, 2u);
    EXPECT_EQ(templated, 1u);

    CMOXBranchList kept;
    // Leaves out just the destroyed branch; one marked for deletion is kept with its mark. The
    // copies are new objects, and the mainline UUID comes along.
    kept.CopyNonDestroyedFrom(list);
    EXPECT_EQ(S(kept.GetMainlineUUID()), "u-1");
    ASSERT_EQ(kept.GetCount(), 3u);
    EXPECT_EQ(S(kept.FetchMOXBranchAt(2)->m_name), "removed");
    EXPECT_TRUE(kept.FetchMOXBranchAt(2)->IsMarkedForDeletion());
    EXPECT_NE(kept.FetchMOXBranchAt(1), list.FetchMOXBranchAt(1));

    CMOXBranchList all;
    all.CopyFrom(list);
    EXPECT_EQ(all.GetCount(), 4u);
    // A plain copy takes destroyed branches as well, so this removal has one to drop, going from 4
    // to 3.
    all.RemoveAndDeleteDestroyedBranchesFromList();
    EXPECT_EQ(all.GetCount(), 3u);
    EXPECT_EQ(all.GetDestroyedCount(), 0u);

    CMOXBranchListList lists, target;
    lists.AddMOXBranchListToList(new CMOXBranchList());
    lists.FetchMOXBranchListAt(1)->CopyFrom(list);
    // Here Clone fills a list supplied by the caller rather than returning a new one. The inner
    // list keeps all four branches, the destroyed one included.
    lists.Clone(target);
    ASSERT_EQ(target.GetCount(), 1u);
    EXPECT_EQ(target.FetchMOXBranchListAt(1)->GetCount(), 4u);
    EXPECT_EQ(target.FetchMOXBranchListAt(2), nullptr);
}
