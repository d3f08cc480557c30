/*
 * Checks the event classes kind by kind: which class the factory builds for a type number, what
 * that class writes to and reads from a CZQReqBuffer, and the text it produces for display. Two
 * helpers turn an event into plain strings, so events are compared by their bytes and their
 * description rather than field by field. Each buffer is written, rewound with ResetCursor and
 * then read, and a remaining count of zero shows that the reader took exactly what was put in. The
 * later tests cover rollbacks, which carry another event inside them, and the item data that
 * attach events keep in their comment text.
 */
#include "records/CMOXEventKinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>

#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

// Copies by length rather than up to the first zero byte, so a zero inside the text would still
// show up in a comparison.
std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Called through the base reference, the writer still has to emit the fields of the derived class.
// The tests treat two events as equal when these strings are equal.
std::string Wire(const CMOXEvent& e) {
    CZQReqBuffer b;
    e.WriteMembersToReqBuffer(b);
    return Details(b);
}

std::string Describe(const CMOXEvent& e) {
    CZQString out;
    e.GetDetailedEventDescription(out);
    return S(out);
}

// Sets every field a kind carries to a value other than its default.
void FillKindFields(CMOXEvent& e) {
    // These three setters belong to the base class and run for every kind. A kind that does not
    // send the branch fields must write the same bytes afterwards, which is what the rows with
    // ownFields false check.
    e.SetBranchName("dev");
    e.SetBranchVersion("4");
    e.SetBranchAction(5);
    // The casts are separate tests, not an else chain, so a kind that derives from more than one
    // of these classes gets the fields of each. Some targets, such as CMOXEventMoved, have no row
    // of their own in the table below and are reached through a derived class such as the repo
    // move.
    if (auto* p = dynamic_cast<CMOXEventAddedToBranch*>(&e)) p->SetBranchID(7);
    if (auto* p = dynamic_cast<CMOXEventDuplicateChanges*>(&e)) p->SetSourceBranchID(9);
    if (auto* p = dynamic_cast<CMOXEventAttachedToBrindel*>(&e)) p->SetProjectUUID("proj-uuid");
    if (auto* p = dynamic_cast<CMOXEventDeleted*>(&e)) p->SetRemovalID(3);
    if (auto* p = dynamic_cast<CMOXEventSharedFile*>(&e)) p->SetSharePath("/m/shared");
    if (auto* p = dynamic_cast<CMOXEventRenamed*>(&e)) {
        p->SetOldName("old");
        p->SetNewName("new");
    }
    if (auto* p = dynamic_cast<CMOXEventDestroyed*>(&e)) p->SetDestroyedName("gone.c");
    if (auto* p = dynamic_cast<CMOXEventBranchTypeChange*>(&e)) {
        p->SetPreviousOwner("carl");
        p->SetBranchTypes(0, 2);
    }
    if (auto* p = dynamic_cast<CMOXEventBranchOwnerChange*>(&e)) p->SetOwners("carl", "dora");
    if (auto* p = dynamic_cast<CMOXEventCustomFieldChanged*>(&e)) {
        // Nothing here deletes the list or the value: the value is handed to the list, and the
        // list to the event.
        auto* values = new CMOXCustomFieldValueList();
        auto* v = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 1001);
        v->SetText("red");
        values->AddCustomFieldValue(v);
        p->SetNewValues(values);
    }
    if (auto* p = dynamic_cast<CMOXEventStateChanged*>(&e)) {
        p->SetStateID(4);
        p->SetStateName("Approved");
        p->SetChangeKind(2);
        p->SetPreviousStateID(3);
        p->SetPreviousStateName("Draft");
    }
    if (auto* p = dynamic_cast<CMOXEventMoved*>(&e)) {
        p->SetIDs(1, 2, 3);
        p->SetMovedFromTo("/m/a", "/m/b");
    }
    if (auto* p = dynamic_cast<CMOXEventAttachedToExternal*>(&e)) p->SetPluginUUID("plugin");
    if (auto* p = dynamic_cast<CMOXEventRollbackChanges*>(&e)) {
        // The inner event is a local that ends with this block, while the caller writes the
        // rollback later. This works only because SetResolutionEvent keeps a copy, unlike
        // SetNewValues above, which is given an object made with new.
        CMOXEventCheckedIn inner;
        inner.SetVersion("6");
        p->SetResolutionEvent(&inner);
        p->SetOriginalChangelistID(40);
        p->SetOriginalChangelistName("cl");
        p->SetRolledBackVersion("6");
    }
    if (auto* p = dynamic_cast<CMOXEventExportRepositoryToMainline*>(&e)) {
        p->SetSource("ML2");
        p->SetImportFromTo("/ML2/x", "/ML/x");
    }
}

}  // namespace

// Every kind: the factory builds its class; it writes its own fields after
// the common ones and reads back exactly what it wrote.
TEST(CMOXEventKinds, EveryKindRoundTrips) {
    struct Row {
        int type;
        std::type_index cls;
        // True when FillKindFields changes what the kind writes. The check compares for equality,
        // so it holds in both directions: a row set to false fails as soon as its class starts to
        // send a branch field or one of its own.
        bool ownFields;
    } rows[] = {
        {1, typeid(CMOXEventAddedToRepository), false},
        {2, typeid(CMOXEventAddedToBranch), true},
        {3, typeid(CMOXEventAddedFromBranch), true},
        {4, typeid(CMOXEventCheckedIn), false},
        {5, typeid(CMOXEventRebased), true},
        {6, typeid(CMOXEventRebasedWithMerge), true},
        {7, typeid(CMOXEventPromoted), false},
        {8, typeid(CMOXEventLabeled), false},
        {9, typeid(CMOXEventAttachedToDefect), true},
        {10, typeid(CMOXEventDeleted), true},
        {11, typeid(CMOXEventUndeleted), false},
        {12, typeid(CMOXEventPromotedToBranch), true},
        {13, typeid(CMOXEventPromotedFromBranchWithMerge), true},
        {14, typeid(CMOXEventPromotedFromBranchWithoutMerge), true},
        {15, typeid(CMOXEventSharedFile), true},
        {16, typeid(CMOXEventBreakSharedFile), true},
        {17, typeid(CMOXEventBranchRenamed), true},
        {18, typeid(CMOXEventBranchRemoved), false},
        {19, typeid(CMOXEventBranchRestored), false},
        {20, typeid(CMOXEventFileRenamed), true},
        {21, typeid(CMOXEventRepoRenamed), true},
        {22, typeid(CMOXEventBranchDestroyed), true},
        {23, typeid(CMOXEventFileDestroyed), true},
        {24, typeid(CMOXEventRepoDestroyed), true},
        {25, typeid(CMOXEventBranchTypeChange), true},
        {26, typeid(CMOXEventBranchOwnerChange), true},
        {27, typeid(CMOXEventRollbackRebase), true},
        {28, typeid(CMOXEventRollbackPromote), true},
        {29, typeid(CMOXEventRollbackFile), true},
        {30, typeid(CMOXEventCustomFieldChanged), true},
        {31, typeid(CMOXEventStateChanged), true},
        {32, typeid(CMOXEventUnLabeled), false},
        {33, typeid(CMOXEventAttachedToTestCase), true},
        {34, typeid(CMOXEventAttachedToRequirement), true},
        {35, typeid(CMOXEventDuplicateChanges), true},
        {36, typeid(CMOXEventFileMoved), true},
        {37, typeid(CMOXEventRepoMoved), true},
        {38, typeid(CMOXEventAttachedToExternal), true},
        {39, typeid(CMOXEventRollbackChanges), true},
        {40, typeid(CMOXEventExportRepositoryToMainline), true},
        {41, typeid(CMOXEventRemoveSharedFile), true},
    };
    // The type numbers run from 1 to 41 without a gap. A new kind needs a row here and the new
    // count in three places: this line, the count of the list read back, and the loop after it.
    ASSERT_EQ(sizeof rows / sizeof rows[0], 41u);

    CMOXEventList all;
    for (const Row& r : rows) {
        std::unique_ptr<CMOXEvent> e(CMOXEvent::ConstructEventOfType(static_cast<int16_t>(r.type)));
        // typeid looks at the object itself, not at the pointer's type. A factory that fell back
        // to a base class would fail here, whereas the casts in FillKindFields would simply skip
        // the event.
        ASSERT_EQ(std::type_index(typeid(*e)), r.cls) << r.type;
        EXPECT_EQ(e->GetEventType(), r.type);
        // First of three snapshots of one event: as built, with the common fields set, and with
        // the kind's fields set too. Comparing the last two isolates the kind's own fields;
        // comparing the last with the first shows that the values set here reach the wire.
        std::string empty = Wire(*e);
        e->SetDBRecordID(static_cast<uint32_t>(100 + r.type));
        e->SetUserName("ann");
        e->SetComment("comment");
        e->SetVersion("12");
        e->SetLabel("L");
        e->SetChangelistName("work");
        e->SetChangelistID(55);
        // 2024 is a leap year, so this is a real date that exists only every few years, and it has
        // to come back unchanged.
        e->SetTimestamp(CVRDateTime(2024, 2, 29, 12, 30, 0));
        std::string base = Wire(*e);
        FillKindFields(*e);
        std::string filled = Wire(*e);
        EXPECT_EQ(filled != base, r.ownFields) << r.type;
        EXPECT_NE(filled, empty);

        std::unique_ptr<CMOXEvent> back(CMOXEvent::ConstructEventOfType(static_cast<int16_t>(r.type)));
        CZQReqBuffer b;
        b.AddDetail(filled.data(), static_cast<unsigned>(filled.size()));
        b.ResetCursor();
        EXPECT_TRUE(back->ReadMembersFromReqBuffer(b)) << r.type;
        // Bytes left over would be taken for the start of the next event once several stand in one
        // list.
        EXPECT_EQ(b.GetRemaining(), 0u) << r.type;
        EXPECT_EQ(Wire(*back), filled) << r.type;
        EXPECT_EQ(Describe(*back), Describe(*e)) << r.type;
        // After release the list owns the event and e is empty, so this has to be the last use of
        // e. Passing false leaves the list unsorted, which keeps the event of row n at position n
        // + 1.
        all.AddMOXEventToList(e.release(), false);
    }

    // All kinds in one list, in order, keep their classes and bytes.
    CZQReqBuffer b;
    ASSERT_TRUE(all.WriteToReqBuffer(b));
    std::string written = Details(b);
    b.ResetCursor();
    CMOXEventList back;
    ASSERT_TRUE(back.ReadFromReqBuffer(b));
    ASSERT_EQ(back.GetCount(), 41u);
    // List positions start at 1 and rows at 0, hence the i - 1.
    for (uint32_t i = 1; i <= 41; ++i)
        EXPECT_EQ(std::type_index(typeid(*back.FetchMOXEventAt(i))), rows[i - 1].cls) << i;
    // The loop above compares classes only; writing the list out again compares the field values
    // as well.
    CZQReqBuffer again;
    back.WriteToReqBuffer(again);
    EXPECT_EQ(Details(again), written);
}

// Fixes the exact wording, punctuation included. Several events are described first with a field
// empty and then with it set, to show that the part built from it is left out rather than printed
// blank.
TEST(CMOXEventKinds, Descriptions) {
    CMOXEventRebased rebase;
    rebase.SetBranchName("Dev");
    EXPECT_EQ(Describe(rebase), "Rebased from branch Dev");
    rebase.SetBranchVersion("4");
    EXPECT_EQ(Describe(rebase), "Rebased from branch Dev, version 4");

    // The 3 given to the constructor does not appear in the text. Only the branch version does,
    // and it stays out until it is set to 2 below.
    CMOXEventAddedFromBranch added("u", 1, "", CVRDateTime(2020, 1, 1), "3", "Dev", "");
    EXPECT_EQ(Describe(added), "Added from branch Dev");
    added.SetBranchVersion("2");
    EXPECT_EQ(Describe(added), "Added from branch Dev, Branch version 2");

    CMOXEventRollbackFile rolled;
    rolled.SetBranchVersion("8");
    EXPECT_EQ(Describe(rolled), "File rolled back to version 8");

    // The action number picks the sentence. Only 5 and 6 name a version, and of the 7 and the 1
    // given to each event it must be the 7. Action 9 has no sentence of its own and falls back to
    // the one for unknown changes.
    struct Row {
        int action;
        const char* text;
    } rows[] = {
        {0, "x flag was reset during a rollback promote."},
        {1, "Removed during a rollback promote."},
        {2, "Force fully removed during a rollback promote."},
        {4, "Restored during a rollback promote."},
        {5, "Changes made to version 7 were automatically rolled back during a rollback promote."},
        {6, "Changes made to version 7 were manually rolled back during a rollback promote."},
        {9, "Unknown changes were rolled back during a rollback promote."},
    };
    for (const Row& r : rows) {
        CMOXEventRollbackPromote e(static_cast<eRollbackPromoteRebaseAction>(r.action), "u", 1, nullptr, "", "Dev",
                                   "7", "1");
        EXPECT_EQ(Describe(e), r.text) << r.action;
        // No time was passed, and the timestamp stays unset. The branch rename further down is
        // also built without one but ends up with a timestamp, so the constructors do not all
        // treat a missing time alike.
        EXPECT_FALSE(e.GetTimestamp().IsDateTimeSet());
    }
    // The rebase kind reads the same action numbers as the promote kind. Action 1 gives the same
    // sentence with only the last word changed.
    CMOXEventRollbackRebase rebaseRollback;
    rebaseRollback.SetBranchAction(1);
    EXPECT_EQ(Describe(rebaseRollback), "Removed during a rollback rebase.");

    CMOXEventStateChanged state;
    state.SetChangeKind(2);
    state.SetStateName("Approved");
    EXPECT_EQ(Describe(state), "Change state - Approved");
    CMOXEventSharedFile share;
    EXPECT_EQ(Describe(share), "Share created");
    share.SetSharePath("/m/x");
    EXPECT_EQ(Describe(share), "Share created - /m/x");

    CMOXEventLabeled labeled;
    labeled.SetLabel("v1");
    EXPECT_EQ(Describe(labeled), "Labeled \"v1\"");
    // The label alone is longer than the limit, so the text must be cut to exactly
    // kDescriptionLimit, neither dropped nor let through whole.
    labeled.SetLabel(CZQString(std::string(3000, 'x').c_str()));
    EXPECT_EQ(Describe(labeled).size(), CMOXEvent::kDescriptionLimit);
    CMOXEventUnLabeled unlabeled;
    unlabeled.SetLabel("v1");
    EXPECT_EQ(Describe(unlabeled), "UnLabeled \"v1\"");

    // Branch types 0 and 1 print as Workspace and Baseline. The space before the closing bracket
    // is part of the text.
    CMOXEventBranchTypeChange typeChange("u", 1, 0, 1, CVRDateTime(2020, 1, 1), "", "carl");
    EXPECT_EQ(Describe(typeChange), "Branch type changed from Workspace to Baseline (prev. branch owner carl )");
    CMOXEventBranchOwnerChange owner("u", 1, "a", "b", CVRDateTime(2020, 1, 1), "");
    EXPECT_EQ(Describe(owner), "Branch owner changed from a to b");
    CMOXEventBranchRenamed renamed("u", 1, "old", "new", "", nullptr);
    EXPECT_EQ(Describe(renamed), "Renamed from old to new");
    EXPECT_TRUE(renamed.GetTimestamp().IsDateTimeSet());
    // The repo move takes its version as a number and keeps it as text, so 17 reads back as "17".
    // The constructor has no argument for the third id, which therefore holds 0xFFFFFFFF, the
    // value of an id that was not set.
    CMOXEventRepoMoved moved("u", 1, 2, 3, "/a", "/b", "", nullptr, 17);
    EXPECT_EQ(Describe(moved), "Moved from /a to /b");
    EXPECT_EQ(S(moved.GetVersion()), "17");
    EXPECT_EQ(moved.GetThirdID(), 0xFFFFFFFFu);
    CMOXEventExportRepositoryToMainline exported("u", 1, "", CVRDateTime(2020, 1, 1), "ML2", "/a", "/b");
    EXPECT_EQ(Describe(exported), "Import repository from ML2");
    CMOXEventAddedToBranch toBranch;
    toBranch.SetBranchName("Rel");
    EXPECT_EQ(Describe(toBranch), "Added to branch Rel");
    CMOXEventDuplicateChanges dup;
    dup.SetBranchName("Dev");
    EXPECT_EQ(Describe(dup), "Duplicated changes from branch Dev");
    // The name between percent signs comes through as it stands; the description does not replace
    // it.
    CMOXEventAttachedToTestCase attached;
    EXPECT_EQ(Describe(attached), "Attach to %TCLS_L%");
}

// The resolution is the event nested in a rollback of changes. Its type, in some cases together
// with the rollback's own version, decides a numeric code and two texts.
TEST(CMOXEventKinds, RollbackOfChanges) {
    // Without a resolution the rollback can still be written. It reads back with a nested event of
    // unknown type instead of null, which gives code 11 and an empty sub description.
    CMOXEventRollbackChanges none;
    CZQReqBuffer b;
    none.WriteMembersToReqBuffer(b);
    b.ResetCursor();
    CMOXEventRollbackChanges back;
    ASSERT_TRUE(back.ReadMembersFromReqBuffer(b));
    ASSERT_NE(back.GetResolutionEvent(), nullptr);
    EXPECT_EQ(back.GetResolutionEvent()->GetEventType(), kMOXEventUnknown);
    EXPECT_EQ(back.GetRollbackResolution(), 11u);
    CZQString sub;
    back.GetSubDescription(sub);
    EXPECT_TRUE(sub.IsEmpty());
    EXPECT_EQ(Describe(back), "Rollback Changes (Unknown)");
    // The two descriptions treat an empty sub description differently: the detailed one prints
    // Unknown in the brackets, this one leaves them empty.
    back.GetBasicDescriptionWithSubDescription(sub);
    EXPECT_EQ(S(sub), "Rollback Changes ()");

    // The version is set on the rollback, not on the nested event. For types 10 and 11 it splits
    // the case: type 10 with version 12 gives code 3, but with version 0 gives 4, and type 11
    // gives 7 or 8 in the same way. Type 7 has no case and ends at 11 with empty texts.
    struct Row {
        int resolution;
        const char* version;
        uint32_t code;
        const char* sub;
        const char* resolutionText;
    } rows[] = {
        {36, "1", 1, "Move", "Move"},       {37, "1", 2, "Move", "Move"},
        {10, "12", 3, "Remove", "Remove"},  {10, "0", 4, "Remove", "Remove"},
        {20, "1", 5, "Rename", "Rename"},   {21, "1", 6, "Rename", "Rename"},
        {11, "2", 7, "Restore", "Restore"}, {11, "0", 8, "Restore", "Restore"},
        {4, "1", 9, "Check in", "Rollback Changes"}, {29, "1", 10, "Check in", "Rollback File"},
        {7, "1", 11, "", ""},
    };
    for (const Row& r : rows) {
        CMOXEventRollbackChanges e;
        std::unique_ptr<CMOXEvent> res(CMOXEvent::ConstructEventOfType(static_cast<int16_t>(r.resolution)));
        res->SetUserName("res-user");
        res->SetDBRecordID(31);
        e.SetResolutionEvent(res.get());
        e.SetVersion(r.version);
        EXPECT_EQ(e.GetRollbackResolution(), r.code) << r.resolution;
        CZQString text;
        e.GetSubDescription(text);
        EXPECT_EQ(S(text), r.sub) << r.resolution;
        // Types 4 and 29 share the sub description "Check in" and can be told apart only by this
        // text and the code.
        e.GetResolutionText(text);
        EXPECT_EQ(S(text), r.resolutionText) << r.resolution;
        // Brings the user name and the record id up from the nested event. The type must not come
        // along, since it tells a reader which class to build.
        e.SetCommonDataFromResolutionEvent();
        EXPECT_EQ(S(e.GetUserName()), "res-user");
        EXPECT_EQ(e.GetDBRecordID(), 31u);
        EXPECT_EQ(e.GetEventType(), kMOXEventRollbackChanges);
    }
    CMOXEventRollbackChanges e;
    CMOXEventCheckedIn checkIn;
    e.SetResolutionEvent(&checkIn);
    EXPECT_EQ(Describe(e), "Rollback Changes (Check in)");
    // Null takes the resolution off again. In memory its absence is a null pointer; only a trip
    // through the buffer turns it into an unknown event.
    e.SetResolutionEvent(nullptr);
    EXPECT_EQ(e.GetResolutionEvent(), nullptr);
}

// A resolution event whose leading type differs from the type its members
// carry is read by the class of the leading type and keeps that type, so it
// writes back to bytes that read the same.
TEST(CMOXEventKinds, RollbackResolutionKeepsItsLeadingType) {
    CMOXEventFileRenamed renamed;
    renamed.SetUserName("u");
    renamed.SetEventType(kMOXEventCheckedIn);  // the members say 4
    CZQReqBuffer b;
    // A plain event with the rollback's type writes just the common fields, so the nested event
    // and the closing fields can be added by hand. The nested event goes in as a leading type
    // followed by its members.
    CMOXEvent(kMOXEventRollbackChanges, "u", 1, "", nullptr, "1", "").WriteMembersToReqBuffer(b);
    b += static_cast<short>(kMOXEventFileRenamed);
    renamed.WriteMembersToReqBuffer(b);
    b += 7u;
    b += CZQString("cl");
    b += CZQString("3");
    b.ResetCursor();
    CMOXEventRollbackChanges first;
    ASSERT_TRUE(first.ReadMembersFromReqBuffer(b));
    EXPECT_EQ(b.GetRemaining(), 0u);
    ASSERT_NE(first.GetResolutionEvent(), nullptr);
    EXPECT_EQ(first.GetResolutionEvent()->GetEventType(), kMOXEventFileRenamed);
    // The output is not compared with the input, whose two types disagree while the event read
    // keeps only the leading one. What must hold is that a first and a second rewrite give the
    // same bytes.
    CZQReqBuffer once, twice;
    first.WriteMembersToReqBuffer(once);
    once.ResetCursor();
    CMOXEventRollbackChanges second;
    ASSERT_TRUE(second.ReadMembersFromReqBuffer(once));
    EXPECT_EQ(once.GetRemaining(), 0u);
    second.WriteMembersToReqBuffer(twice);
    EXPECT_EQ(tmoxtest::Details(once), tmoxtest::Details(twice));
}

// Each rollback can hold another, so without a limit the input would decide how deep the reader
// goes.
TEST(CMOXEventKinds, NestedRollbacksAreBounded) {
    // depth rollbacks of changes, each the resolution of the one before,
    // around a plain event: complete on the wire.
    auto chain = [](int depth, CZQReqBuffer& b) {
        // Typed as a rollback but built as the base class, so it writes the common fields and
        // leaves the rest to the loops.
        CMOXEvent base(kMOXEventRollbackChanges, "u", 1, "", nullptr, "1", "");
        for (int i = 0; i < depth; ++i) {
            base.WriteMembersToReqBuffer(b);
            b += static_cast<short>(kMOXEventRollbackChanges);
        }
        base.WriteMembersToReqBuffer(b);
        b += static_cast<short>(kMOXEventUnknown);
        CMOXEvent().WriteMembersToReqBuffer(b);
        // Each level's closing fields follow its nested event, so they all pile up at the end. A
        // depth of 2 gives three rollback heads, the unknown event and then three sets of closing
        // fields, hence the <= here against the < above.
        for (int i = 0; i <= depth; ++i) {
            b += 7u;
            b += CZQString("cl");
            b += CZQString("3");
        }
        b.ResetCursor();
    };
    CZQReqBuffer allowed;
    // The outermost rollback counts too: a depth of kMaxNesting - 1 makes kMaxNesting rollbacks,
    // the most that is accepted. The next chain has one more and must fail.
    chain(CMOXEventRollbackChanges::kMaxNesting - 1, allowed);
    CMOXEventRollbackChanges e;
    EXPECT_TRUE(e.ReadMembersFromReqBuffer(allowed));
    EXPECT_EQ(allowed.GetRemaining(), 0u);
    std::unique_ptr<CMOXEvent> copy(e.Clone());
    EXPECT_EQ(Wire(*copy), Wire(e));

    CZQReqBuffer deep;
    chain(CMOXEventRollbackChanges::kMaxNesting, deep);
    EXPECT_FALSE(e.ReadMembersFromReqBuffer(deep));
    CZQReqBuffer hostile;
    chain(5000, hostile);
    EXPECT_FALSE(e.ReadMembersFromReqBuffer(hostile));
}

// The item's data stands in the comment as pairs of a name, a colon and a value, divided by
// semicolons. A pair that is missing yields a fixed default: 0 for the port, 0xFFFFFFFF for ids
// and an empty string for text.
TEST(CMOXEventKinds, AttachCommentParsing) {
    CMOXEventAttachedToDefect e;
    e.SetProjectUUID("P-1");
    // The two spaces before Sample are deliberate input: the value must come back without them.
    e.SetComment("Number: 42;RecordID: 1234;Server Port: 4900;Database Name:  Sample;");
    uint32_t id = 0;
    // Starting from null makes the call create a configuration, which then belongs to the caller.
    // The unique_ptr takes it before the first assertion can leave the test.
    CMOXZQDatabaseConfiguration* config = nullptr;
    e.ReadZQItemDataFromComments(id, config);
    std::unique_ptr<CMOXZQDatabaseConfiguration> owned(config);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(id, 1234u);
    EXPECT_EQ(S(e.ReadZQItemNumberFromComments()), "42");
    EXPECT_EQ(config->GetZQServerPort(), 4900);
    EXPECT_EQ(S(config->GetZQDatabaseName()), "Sample");
    EXPECT_EQ(config->GetZQDatabaseID(), 0xFFFFFFFFu);
    EXPECT_TRUE(config->GetZQServerIP().IsEmpty());
    // The project UUID comes from the event's own field, not from the comment.
    EXPECT_EQ(S(config->GetZQProjectUUID()), "P-1");

    // The last pair has no closing semicolon and must still be read. The port is gone from the
    // text, so refilling the same object has to reset it from 4900 to 0.
    e.SetComment("Server Address: host;Number: ;RecordID: 77");
    e.ReadZQDBConfigFromComments(config);
    EXPECT_EQ(config, owned.get());
    EXPECT_EQ(config->GetZQServerPort(), 0);
    EXPECT_EQ(S(config->GetZQServerIP()), "host");
    EXPECT_TRUE(e.ReadZQItemNumberFromComments().IsEmpty());
    e.ReadZQItemIDFromComments(id);
    EXPECT_EQ(id, 77u);
    e.SetComment("nothing here");
    e.ReadZQItemIDFromComments(id);
    // The id is overwritten even when nothing is found, so the earlier 77 does not linger.
    EXPECT_EQ(id, 0xFFFFFFFFu);

    // The configuration copies through its wire form.
    CMOXZQDatabaseConfiguration copy(*config);
    EXPECT_EQ(S(copy.GetZQServerIP()), "host");
    EXPECT_EQ(S(copy.GetZQProjectUUID()), "P-1");
}

TEST(CMOXEventKinds, ExternalAttachComment) {
    CMOXEventAttachedToExternal e;
    // All four labels are written even when their values are empty, and the summary line ends
    // without a semicolon.
    e.BuildAndSetComment("ABC-1", "", "", "");
    EXPECT_EQ(S(e.GetComment()), "Issue ID: ABC-1;\nConnection: ;\nPlugin provider: ;\nIssue Summary: \n");
    // The old text shows that an empty value in the comment clears the output instead of leaving
    // it alone.
    CZQString issue, connection("stale");
    e.ReadItemDataFromComments(issue, connection);
    EXPECT_EQ(S(issue), "ABC-1");
    EXPECT_TRUE(connection.IsEmpty());

    // A semicolon inside a value does not end it; only ";" before a line feed.
    e.BuildAndSetComment("A;B", "conn", "prov", std::string(5000, 's').c_str());
    // The summary comes last, so the cut at the limit falls inside it and the issue and the
    // connection still read back whole.
    EXPECT_EQ(e.GetComment().GetCharLength(), CMOXEventAttachedToExternal::kCommentLimit);
    e.ReadItemDataFromComments(issue, connection);
    EXPECT_EQ(S(issue), "A;B");
    EXPECT_EQ(S(connection), "conn");
}
