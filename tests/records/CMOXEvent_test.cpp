/*
 * Tests the base event and CMOXEventList, the container that takes ownership of events and sorts,
 * searches, merges and serializes them. Most lists are filled with events from one helper, which
 * differ only in what the test at hand needs. Positions in a list count from 1, and the
 * step-by-step searches keep their place in a variable that the caller passes in again. The last
 * tests read damaged input and check which fields an export blanks.
 */
#include "records/CMOXEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/CMOXEventKinds.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// The caller owns the result, and the tests pass it straight to a list. The date is fixed and only
// the hour varies, so the hour decides between events of equal version, and two calls with the
// same arguments give equal times.
CMOXEvent* MakeEvent(MOXEventType type, const char* version, const char* user = "ann", uint32_t id = 1,
                     int hour = 10, const char* label = "") {
    CMOXEvent* e = CMOXEvent::ConstructEventOfType(type);
    e->SetVersion(version);
    e->SetUserName(user);
    e->SetDBRecordID(id);
    e->SetLabel(label);
    e->SetTimestamp(CVRDateTime(2024, 5, 1, static_cast<short>(hour), 0, 0));
    return e;
}

}  // namespace

TEST(CMOXEvent, DescriptionsAndTable) {
    // The flag asks for the specific name of a type where it has one: "Rename file" with it,
    // "Rename" without.
    EXPECT_STREQ(CMOXEvent::GetBasicDescription(kMOXEventFileRenamed, true), "Rename file");
    EXPECT_STREQ(CMOXEvent::GetBasicDescription(kMOXEventFileRenamed, false), "Rename");
    EXPECT_STREQ(CMOXEvent::GetBasicDescription(kMOXEventUnknown, true), "Unknown");
    // 42 lies just past the last type and the -3 below lies under the first, so the number must be
    // checked at both ends before it is used as an index.
    EXPECT_STREQ(CMOXEvent::GetBasicDescription(static_cast<MOXEventType>(42), false), "Unknown");
    EXPECT_STREQ(CMOXEvent::GetBasicDescription(static_cast<MOXEventType>(-3), true), "Unknown");
    EXPECT_STREQ(CMOXEvent::GetBasicDescription(kMOXEventCheckedIn, true), "Check in");
    EXPECT_STREQ(CMOXEvent::GetFilterDescription(static_cast<MOXEventType>(42)), "Unknown action");
    EXPECT_STREQ(CMOXEvent::GetFilterDescription(kMOXEventAttachedToDefect), "Attached to %DFLS_L%");
    EXPECT_STREQ(CMOXEvent::GetFilterDescription(kMOXEventRemoveSharedFile), "Share removed");
    EXPECT_STREQ(CMOXEvent::GetFilterDescription(kMOXEventRepoRenamed), "Renamed repo");
    // The table is indexed by the type number itself, so its entries must stay in the order of the
    // types.
    EXPECT_STREQ(sgEventActionDescription[kMOXEventUnLabeled].action, "UnLabel");
    // Null marks a type without a specific name. Code that reads the table directly has to allow
    // for it.
    EXPECT_EQ(sgEventActionDescription[kMOXEventUnLabeled].specificName, nullptr);
}

TEST(CMOXEvent, FactoryUnknownTypeReadsBaseFieldsAndKeepsType) {
    // A number that names no kind gives a plain base event of unknown type, not null, so a reader
    // always has an object to read the common fields into.
    std::unique_ptr<CMOXEvent> e(CMOXEvent::ConstructEventOfType(99));
    EXPECT_EQ(typeid(*e), typeid(CMOXEvent));
    EXPECT_EQ(e->GetEventType(), kMOXEventUnknown);

    CMOXEvent source(static_cast<MOXEventType>(99), "bob", 5, "c", nullptr, "3", "L");
    CZQReqBuffer b;
    source.WriteMembersToReqBuffer(b);
    b.ResetCursor();
    EXPECT_TRUE(e->ReadMembersFromReqBuffer(b));
    // The type found in the members replaces the one given by the factory. The event keeps its 99
    // although its description is just "Unknown".
    EXPECT_EQ(e->GetEventType(), 99);
    EXPECT_EQ(S(e->GetUserName()), "bob");
    EXPECT_EQ(b.GetRemaining(), 0u);
    CZQString text;
    e->GetDetailedEventDescription(text);
    EXPECT_EQ(S(text), "Unknown");
}

TEST(CMOXEvent, ConstructorDefaultsAndCopies) {
    CMOXEvent e;
    // Ids that were never set have all their bits on, not 0.
    EXPECT_EQ(e.GetDBRecordID(), 0xFFFFFFFFu);
    EXPECT_EQ(e.GetUserID(), 0xFFFFFFFFu);
    EXPECT_EQ(e.GetChangelistID(), 0xFFFFFFFFu);
    EXPECT_FALSE(e.GetTimestamp().IsDateTimeSet());

    CVRDateTime when(2023, 1, 2, 3, 4, 5);
    CMOXEventDeleted removed;
    removed.SetRemovalID(77);
    removed.SetComment("gone");
    removed.SetTimestamp(when);
    // Called through the derived object but returned as a base pointer, the copy must still be of
    // the derived class, or the removal id would be lost.
    std::unique_ptr<CMOXEvent> copy(removed.Clone());
    ASSERT_EQ(typeid(*copy), typeid(CMOXEventDeleted));
    EXPECT_EQ(static_cast<CMOXEventDeleted*>(copy.get())->GetRemovalID(), 77u);
    EXPECT_TRUE(copy->GetTimestamp() == when);

    // CopyFrom only between events of the same type.
    CMOXEventDeleted other;
    other.CopyFrom(removed);
    EXPECT_EQ(other.GetRemovalID(), 77u);
    CMOXEventUndeleted restored;
    // A mismatch is silent: the target keeps what it had, here an empty comment instead of "gone".
    restored.CopyFrom(removed);
    EXPECT_TRUE(restored.GetComment().IsEmpty());
}

TEST(CMOXEvent, FileChangeAndNewVersion) {
    // The two answers are independent. Types 10 and 11 give a new version without a file change,
    // while in these rows a file change never comes without a new version.
    struct Row {
        int type;
        bool change;
        bool newVersion;
    } rows[] = {{1, true, true},   {2, false, false}, {3, true, true},   {4, true, true},    {7, true, true},
                {8, false, false}, {10, false, true}, {11, false, true}, {13, true, true},   {15, false, false},
                {27, true, true},  {29, true, true},  {30, false, false}, {35, true, true},  {36, false, false},
                {0, false, false}, {40, false, false}};
    for (const Row& r : rows) {
        std::unique_ptr<CMOXEvent> e(CMOXEvent::ConstructEventOfType(static_cast<int16_t>(r.type)));
        EXPECT_EQ(e->EventTypeCausesFileChange(), r.change) << r.type;
        EXPECT_EQ(e->EventTypeCausesNewVersion(), r.newVersion) << r.type;
    }
    // A rollback of changes answers for its nested event. With none both answers are false, with a
    // check-in the file changes, and with a deletion there is only a new version.
    CMOXEventRollbackChanges rollback;
    EXPECT_FALSE(rollback.EventTypeCausesFileChange());
    EXPECT_FALSE(rollback.EventTypeCausesNewVersion());
    CMOXEventCheckedIn checkIn;
    rollback.SetResolutionEvent(&checkIn);
    EXPECT_TRUE(rollback.EventTypeCausesFileChange());
    CMOXEventDeleted removed;
    rollback.SetResolutionEvent(&removed);
    EXPECT_FALSE(rollback.EventTypeCausesFileChange());
    EXPECT_TRUE(rollback.EventTypeCausesNewVersion());
}

TEST(CMOXEventList, SortsByVersionNumberThenTimestamp) {
    CMOXEventList list;
    // Versions compare as numbers, so 9 comes before 10, where a text comparison would put 10
    // first. The two events of version 9 go by time, hour 8 before hour 11, which gives c, b, a.
    ASSERT_TRUE(list.AddMOXEventToList(MakeEvent(kMOXEventCheckedIn, "10", "a", 1, 9), true));
    ASSERT_TRUE(list.AddMOXEventToList(MakeEvent(kMOXEventCheckedIn, "9", "b", 2, 11), true));
    ASSERT_TRUE(list.AddMOXEventToList(MakeEvent(kMOXEventCheckedIn, "9", "c", 3, 8), true));
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(S(list.FetchMOXEventAt(1)->GetUserName()), "c");
    EXPECT_EQ(S(list.FetchMOXEventAt(2)->GetUserName()), "b");
    EXPECT_EQ(S(list.FetchMOXEventAt(3)->GetUserName()), "a");
    // Positions just outside 1 to 3 return null rather than the nearest event.
    EXPECT_EQ(list.FetchMOXEventAt(0), nullptr);
    EXPECT_EQ(list.FetchMOXEventAt(4), nullptr);

    list.SetSortOrder(CMOXEventList::kDescending);
    list.Sort();
    EXPECT_EQ(S(list.FetchMOXEventAt(1)->GetUserName()), "a");

    // Secondary -1 compares timestamps; by user name ignoring case.
    list.SetSortOrder(CMOXEventList::kAscending);
    list.SetPrimarySortKey(CMOXEventList::kKeyUserName);
    list.SetSecondarySortKey(CMOXEventList::kKeyNone);
    // With case ignored B equals b, and hour 7 is earlier than 11, so the order is a, B, b, c. If
    // case counted, B would come first, ahead of a.
    list.AddMOXEventToList(MakeEvent(kMOXEventCheckedIn, "1", "B", 4, 7), true);
    EXPECT_EQ(S(list.FetchMOXEventAt(2)->GetUserName()), "B");
    EXPECT_FALSE(list.AddMOXEventToList(nullptr, true));
}

TEST(CMOXEventList, Searches) {
    CMOXEventList list;
    list.AddMOXEventToList(MakeEvent(kMOXEventCheckedIn, "4", "ann", 1, 9, "Rel"), false);
    list.AddMOXEventToList(MakeEvent(kMOXEventPromoted, "5", "ann", 2), false);
    list.AddMOXEventToList(MakeEvent(kMOXEventPromotedToBranch, "5", "ann", 3), false);
    list.FetchMOXEventAt(1)->SetComment("Fixes BUG-12 quickly");

    uint64_t pos = 1;
    // The promotion types stand in for each other here: a search for type 13 finds the plain
    // promotion at position 2. The position is left one past the hit, at 3, ready to be passed in
    // again.
    EXPECT_EQ(list.FindNextEventByType(kMOXEventPromotedFromBranchWithMerge, pos), list.FetchMOXEventAt(2));
    EXPECT_EQ(pos, 3u);
    EXPECT_EQ(list.FindNextEventByType(kMOXEventLabeled, pos), nullptr);
    // A failed search leaves the position one past the last event, 3 + 1 = 4.
    EXPECT_EQ(pos, 4u);
    // A start that is already past the end is left as it was, not pulled back to 4.
    pos = 9;
    EXPECT_EQ(list.FindNextEventByType(kMOXEventUnknown, pos), nullptr);
    EXPECT_EQ(pos, 9u);

    pos = 1;
    // Asking for a plain promotion also accepts a promotion to a branch, so two calls in a row
    // step through positions 2 and 3.
    EXPECT_EQ(list.FindNextEventByTypeForVersion(kMOXEventPromoted, "5", pos), list.FetchMOXEventAt(2));
    EXPECT_EQ(list.FindNextEventByTypeForVersion(kMOXEventPromoted, "5", pos), list.FetchMOXEventAt(3));
    pos = 1;
    // The match by version works one way only: a plain promotion does not satisfy a search for a
    // promotion to a branch.
    CMOXEventList promoteOnly;
    promoteOnly.AddMOXEventToList(MakeEvent(kMOXEventPromoted, "5"), false);
    EXPECT_EQ(promoteOnly.FindNextEventByTypeForVersion(kMOXEventPromotedToBranch, "5", pos), nullptr);

    EXPECT_TRUE(list.DoesEventTypeExistInList(kMOXEventPromotedFromBranchWithoutMerge));
    EXPECT_FALSE(list.DoesEventTypeExistInList(kMOXEventRebased));
    EXPECT_FALSE(CMOXEventList().DoesEventTypeExistInList(kMOXEventUnknown));
    EXPECT_TRUE(list.FindEventTextByEventType(kMOXEventCheckedIn, "bug-12", false));
    EXPECT_FALSE(list.FindEventTextByEventType(kMOXEventCheckedIn, "bug-12", true));
    // The unknown type does not narrow this search: the label it finds belongs to a check-in.
    EXPECT_TRUE(list.FindEventByLabelText(kMOXEventUnknown, "rel", false));
    EXPECT_FALSE(list.FindEventByLabelText(kMOXEventUnknown, "rel", true));
    // The flag runs opposite to the two text searches above. There true demands the exact case;
    // here true lets REL find Rel.
    EXPECT_EQ(list.FetchNonConstMOXEventByLabel("REL", true), list.FetchMOXEventAt(1));
    EXPECT_EQ(list.FindMOXEventByRecordID(3), list.FetchMOXEventAt(3));
    EXPECT_EQ(list.FindMOXEventByRecordID(8), nullptr);
}

TEST(CMOXEventList, AbsentListAndMixedKindsRoundTrip) {
    CZQReqBuffer absent;
    // The static form accepts null and writes four bytes for it, so a missing list can be told
    // from an empty one.
    EXPECT_TRUE(CMOXEventList::WriteToReqBuffer(nullptr, absent));
    EXPECT_EQ(absent.GetDetailLength(), 4u);
    absent.ResetCursor();
    CMOXEventList list;
    list.AddMOXEventToList(MakeEvent(kMOXEventCheckedIn, "1"), false);
    // The bytes are well formed, yet the result is false, so a caller cannot take false to mean
    // damage alone. The event added before must be gone as well.
    EXPECT_FALSE(list.ReadFromReqBuffer(absent));
    EXPECT_EQ(list.GetCount(), 0u);

    // A list mixing kinds, an unknown type among them, keeps order and classes.
    CMOXEventList mixed;
    auto* rename = new CMOXEventFileRenamed("ann", 4, "a.c", "b.c", "why", nullptr, "3");
    mixed.AddMOXEventToList(rename, false);
    mixed.AddMOXEventToList(new CMOXEvent(static_cast<MOXEventType>(77), "x", 1, "", nullptr, "0", ""), false);
    auto* rollback = new CMOXEventRollbackChanges();
    // A local event is enough, because the rollback keeps its own copy of the resolution.
    CMOXEventFileMoved moved("bob", 2, 1, 2, "/m/a", "/m/b", "", nullptr, "5", 3);
    rollback->SetResolutionEvent(&moved);
    mixed.AddMOXEventToList(rollback, false);
    mixed.AddMOXEventToList(MakeEvent(kMOXEventLabeled, "2", "c", 9, 10, "L1"), false);

    CMOXEventList copy;
    // The copy has to rebuild each event in its own class. Type 77 has none, so it becomes a base
    // event that still carries its number.
    copy.CopyFrom(mixed);
    ASSERT_EQ(copy.GetCount(), 4u);
    EXPECT_EQ(typeid(*copy.FetchMOXEventAt(1)), typeid(CMOXEventFileRenamed));
    EXPECT_EQ(typeid(*copy.FetchMOXEventAt(2)), typeid(CMOXEvent));
    EXPECT_EQ(copy.FetchMOXEventAt(2)->GetEventType(), 77);
    auto* rb = dynamic_cast<CMOXEventRollbackChanges*>(copy.FetchMOXEventAt(3));
    ASSERT_NE(rb, nullptr);
    ASSERT_NE(rb->GetResolutionEvent(), nullptr);
    // Code 1 stands for a file move, so the nested event kept its type through the copy.
    EXPECT_EQ(rb->GetRollbackResolution(), 1u);
    EXPECT_EQ(S(copy.FetchMOXEventAt(4)->GetLabel()), "L1");

    CZQReqBuffer a, b;
    mixed.WriteToReqBuffer(a);
    copy.WriteToReqBuffer(b);
    EXPECT_EQ(Details(a), Details(b));
}

TEST(CMOXEventList, TruncatedAndHostileCounts) {
    CMOXEventList source;
    // The record ids follow the positions, so a partly read list can be checked: the event at
    // position i must carry id i.
    for (int i = 1; i <= 3; ++i) source.AddMOXEventToList(MakeEvent(kMOXEventCheckedIn, "1", "u", i), false);
    CZQReqBuffer full;
    source.WriteToReqBuffer(full);
    std::string bytes = Details(full);

    // Every truncation keeps only complete events and reports failure.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CZQReqBuffer b;
        b.AddDetail(bytes.data(), static_cast<unsigned>(cut));
        b.ResetCursor();
        CMOXEventList list;
        EXPECT_FALSE(list.ReadFromReqBuffer(b)) << cut;
        // Every cut drops at least one byte, so the third event is never whole and at most two can
        // remain.
        EXPECT_LE(list.GetCount(), 2u) << cut;
        for (uint32_t i = 1; i <= list.GetCount(); ++i)
            EXPECT_EQ(list.FetchMOXEventAt(i)->GetDBRecordID(), i) << cut;
    }

    // Two bytes are too few for a whole event, so a count that promises events finds something to
    // read but cannot be met.
    const auto stray = [](CZQReqBuffer& b) { b.AddDetail("\x04\x00", 2); };
    CMOXEventList list;
    tmoxtest::ExpectHostileCountsRefused(list, stray, {-2});
    CZQReqBuffer none;
    // A count of zero is a valid list and reads as true, unlike the absent list above. The bytes
    // after it do not make the read fail.
    none += 0;
    stray(none);
    none.ResetCursor();
    EXPECT_TRUE(list.ReadFromReqBuffer(none));
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST(CMOXEventList, MergeStealExportAndDestroyFilter) {
    CMOXEventList a;
    a.AddMOXEventToList(MakeEvent(kMOXEventCheckedIn, "2", "ann", 1), false);
    // Merging a list into itself must change nothing, not add to the list while walking it.
    a.MergeFrom(a, true);
    EXPECT_EQ(a.GetCount(), 1u);

    CMOXEventList b;
    b.AddMOXEventToList(MakeEvent(kMOXEventCheckedIn, "2", "ann", 5), false);  // same as a's
    b.AddMOXEventToList(MakeEvent(kMOXEventCheckedIn, "1", "ann", 6), false);
    b.AddMOXEventToList(MakeEvent(kMOXEventCheckedIn, "1", "ann", 7), false);  // duplicate within b
    // The record ids differ, 1 against 5 and 6 against 7, and the events still count as the same,
    // so the id plays no part in the comparison. Only one event of version 1 is added, 1 + 1 = 2,
    // and it sorts to the front. The source keeps its three events.
    a.MergeFrom(b, true);
    ASSERT_EQ(a.GetCount(), 2u);
    EXPECT_EQ(S(a.FetchMOXEventAt(1)->GetVersion()), "1");
    EXPECT_EQ(b.GetCount(), 3u);

    // Stealing moves the events without looking for duplicates, 2 + 3 = 5. The source ends up
    // empty, so no event has two owners.
    a.StealEventsFromList(b);
    EXPECT_EQ(a.GetCount(), 5u);
    EXPECT_EQ(b.GetCount(), 0u);

    CMOXEventList history;
    // The pointer is kept for a look at the source after the export. It stays usable because
    // history owns the event until the end of the test.
    auto* removed = new CMOXEventDeleted();
    removed->SetRemovalID(4);
    removed->SetChangelistID(12);
    history.AddMOXEventToList(removed, false);
    auto* moved = new CMOXEventRepoMoved("u", 1, 10, 11, "/a", "/b", "", nullptr, 3);
    // The constructor sets two ids only; this call adds the third, so that the export has all of
    // them to blank.
    moved->SetIDs(10, 11, 12);
    history.AddMOXEventToList(moved, false);
    auto* rollback = new CMOXEventRollbackChanges();
    CMOXEventDuplicateChanges dup;
    dup.SetSourceBranchID(8);
    rollback->SetResolutionEvent(&dup);
    rollback->SetOriginalChangelistID(20);
    history.AddMOXEventToList(rollback, false);

    CMOXEventList exported;
    // The export works on copies and sets the database ids to 0xFFFFFFFF, while fields such as the
    // version stay.
    exported.CopyFromForExport(history);
    ASSERT_EQ(exported.GetCount(), 3u);
    auto* r = static_cast<CMOXEventDeleted*>(exported.FetchMOXEventAt(1));
    EXPECT_EQ(r->GetRemovalID(), 0xFFFFFFFFu);
    EXPECT_EQ(r->GetChangelistID(), 0xFFFFFFFFu);
    auto* m = static_cast<CMOXEventMoved*>(exported.FetchMOXEventAt(2));
    // Joined with a bitwise and, the ids give all ones only if each of them is all ones, so one
    // check covers the three.
    EXPECT_EQ(m->GetFirstID() & m->GetSecondID() & m->GetThirdID(), 0xFFFFFFFFu);
    EXPECT_EQ(S(m->GetVersion()), "3");
    auto* rb = static_cast<CMOXEventRollbackChanges*>(exported.FetchMOXEventAt(3));
    EXPECT_EQ(rb->GetOriginalChangelistID(), 0xFFFFFFFFu);
    // The blanking has to reach the nested event too, where the source branch id was 8.
    EXPECT_EQ(static_cast<const CMOXEventDuplicateChanges*>(rb->GetResolutionEvent())->GetSourceBranchID(),
              0xFFFFFFFFu);
    // The source keeps its ids.
    EXPECT_EQ(removed->GetRemovalID(), 4u);

    CMOXEventList destroyed;
    auto* fileGone = new CMOXEventFileDestroyed();
    fileGone->SetDestroyedName("Main.c");
    destroyed.AddMOXEventToList(fileGone, false);
    auto* other = new CMOXEventFileDestroyed();
    other->SetDestroyedName("other.c");
    destroyed.AddMOXEventToList(other, false);
    destroyed.AddMOXEventToList(MakeEvent(kMOXEventCheckedIn, "1"), false);
    // Names are compared without case, so main.C keeps Main.c. Events with another name go, and so
    // does the check-in, which is no destroy event at all.
    destroyed.RemoveEventsNotRelatedToDestroyedFileOrRepo("main.C");
    ASSERT_EQ(destroyed.GetCount(), 1u);
    // The pointer is the same, so the filter removes events in place and does not replace the ones
    // it keeps with copies.
    EXPECT_EQ(destroyed.FetchMOXEventAt(1), fileGone);
}
