// Event-path relations over a history report line list: paths and branches
// of branch, repository and file lines (renamed, moved and shared files
// included), empty event positions, and the sort by a primary and a
// secondary column with their orders, custom field columns among them.
#include <gtest/gtest.h>

#include <string>

#include "records/CHistoryReportLineList.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"
#include "reports/CEventPathRelationList.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;
using Order = CEventPathRelationList::eSortOrder;

// An event of the type whose comment names it in the results.
CMOXEvent* Event(int16_t type, const char* tag, const char* user = "u", const char* version = "1") {
    // The comment doubles as the event's identity: Tags and the row checks read it back, so tags
    // have to differ within a test. Events that give no user or version share "u" and "1" and
    // therefore tie on those columns.
    CMOXEvent* event = CMOXEvent::ConstructEventOfType(type);
    event->SetComment(tag);
    event->SetUserName(user);
    event->SetVersion(version);
    return event;
}

// The static_cast checks nothing at run time. It relies on the factory building a
// CMOXEventStateChanged for kMOXEventStateChanged, and CheckBox leans on the same pairing for its
// own type.
CMOXEvent* State(const char* tag, const char* state) {
    auto* event = static_cast<CMOXEventStateChanged*>(Event(kMOXEventStateChanged, tag));
    event->SetStateName(state);
    return event;
}

// checked has three meanings: a negative number gives a change with an empty value list, 0 an
// unchecked box and a positive number a checked one. The sort test ranks the empty list separately
// from the others.
CMOXEvent* CheckBox(const char* tag, uint32_t fieldID, int checked) {
    auto* event = static_cast<CMOXEventCustomFieldChanged*>(Event(kMOXEventCustomFieldChanged, tag));
    auto* values = new CMOXCustomFieldValueList();
    if (checked >= 0) {
        auto* value = new CMOXCustomFieldValue(kMOXCustomFieldTypeCheckBox, fieldID);
        value->SetChecked(checked != 0);
        values->AddCustomFieldValue(value);
    }
    event->SetNewValues(values);
    return event;
}

// A line's index is its place in the order of these calls, starting at 1, and the path test counts
// on that. An empty events list is allowed and leaves a line without events.
CHistoryReportLine* AddLine(CHistoryReportLineList& lines, int32_t type, const char* name, const char* path,
                            std::initializer_list<CMOXEvent*> events) {
    CHistoryReportLine* line = lines.AddReportLine(type, name, path);
    for (CMOXEvent* event : events) line->m_events.AddMOXEventToList(event, false);
    return line;
}

// The comments of the relations in list order, joined by spaces.
std::string Tags(const CEventPathRelationList& list) {
    // Positions run from 1 to GetCount() inclusive. The blank goes in front of entries after the
    // first, so expected strings carry none at the end, and an empty list gives an empty string.
    std::string out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        out += (i > 1 ? " " : "") + Text(list.GetEventPathRelation(i)->m_event->GetComment());
    return out;
}

TEST(EventPathRelationList, PathsBranchesAndLineIndexes) {
    auto* lines = new CHistoryReportLineList();
    AddLine(*lines, CHistoryReportLine::kFile, "early.c", "Main/early.c", {Event(4, "e")});
    AddLine(*lines, CHistoryReportLine::kBranch, "Main", "", {Event(2, "b")});
    AddLine(*lines, CHistoryReportLine::kRepository, "src", "Main/src", {Event(21, "renamed")});
    // A renamed, a moved and a shared file keep the path their line gives.
    CHistoryReportLine* file = AddLine(*lines, CHistoryReportLine::kFile, "new.c", "Main/src/new.c",
                                       {Event(20, "rename"), Event(36, "move"), Event(15, "share")});
    void* empty = nullptr;
    file->m_events.InsertItemsAt(1, 2, &empty);  // an empty position between events
    AddLine(*lines, CHistoryReportLine::kBranch, "Dev", "", {});
    AddLine(*lines, CHistoryReportLine::kFile, "x.c", "Dev/x.c", {Event(4, "x")});

    CEventPathRelationList list(lines, true, 1, CEventPathRelationList::kAscending, 0xFFFFFFFFu,
                                CEventPathRelationList::kAscending, nullptr);
    ASSERT_TRUE(list.Initialize());
    // The null put among the events of new.c must leave no trace: its three events stay adjacent
    // and seven relations remain.
    ASSERT_EQ("e b renamed rename move share x", Tags(list));
    struct Row {
        uint32_t index;
        const char* path;
        const char* branch;
        uint32_t line;
    } rows[] = {
        {1, "Main/early.c", "", 1},  {2, "Main", "Main", 2},          {3, "Main/src", "Main", 3},
        {4, "Main/src/new.c", "Main", 4}, {5, "Main/src/new.c", "Main", 4}, {6, "Main/src/new.c", "Main", 4},
        {7, "Dev/x.c", "Dev", 6},
    };
    for (const Row& row : rows) {
        const auto* relation = list.GetEventPathRelation(row.index);
        EXPECT_EQ(row.path, Text(*relation->m_path)) << row.index;
        EXPECT_EQ(row.branch, Text(relation->m_branch)) << row.index;
        EXPECT_EQ(row.line, relation->m_lineIndex) << row.index;
    }
    EXPECT_EQ(nullptr, list.GetEventPathRelation(8));
    EXPECT_EQ(nullptr, list.GetEventPathRelation(0));
    EXPECT_EQ(lines->GetHistoryReportLineAt(5), list.GetHistoryReportLine(5));
}

// Initialize reports the missing lines through its result, and the accessors must still answer
// afterwards, with a count of 0 and a null line.
TEST(EventPathRelationList, NoLineListBuildsNothing) {
    CEventPathRelationList list(nullptr, false, 1, CEventPathRelationList::kAscending, 0xFFFFFFFFu,
                                CEventPathRelationList::kAscending, nullptr);
    EXPECT_FALSE(list.Initialize());
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_EQ(nullptr, list.GetHistoryReportLine(1));
}

// The kind follows from the event's type and the number from its comment. Type 33 with "x" keeps
// its kind with number 0, while type 4 gets neither although its comment reads "Number: 5;". The
// expected order is not numeric: the numbers run 0, 7, 0, 12.
TEST(EventPathRelationList, TrackerItemNumbersFromComments) {
    auto* lines = new CHistoryReportLineList();
    AddLine(*lines, CHistoryReportLine::kFile, "a.c", "a.c",
            {Event(9, "Number: 12;"), Event(33, "Number: x;"), Event(34, "Number: 7;"), Event(4, "Number: 5;")});
    CEventPathRelationList list(lines, true, 13, CEventPathRelationList::kAscending, 0xFFFFFFFFu,
                                CEventPathRelationList::kAscending, nullptr);
    ASSERT_TRUE(list.Initialize());
    struct Row {
        const char* tag;
        CEventPathRelationList::eTrackerItemKind kind;
        int32_t number;
    } rows[] = {
        {"Number: x;", CEventPathRelationList::kTestCase, 0},
        {"Number: 7;", CEventPathRelationList::kRequirement, 7},
        {"Number: 5;", CEventPathRelationList::kNoTrackerItem, 0},
        {"Number: 12;", CEventPathRelationList::kDefect, 12},
    };
    ASSERT_EQ(4u, list.GetCount());
    for (uint32_t i = 0; i < 4; ++i) {
        const auto* relation = list.GetEventPathRelation(i + 1);
        EXPECT_EQ(rows[i].tag, Text(relation->m_event->GetComment())) << i;
        EXPECT_EQ(rows[i].kind, relation->m_itemKind) << i;
        EXPECT_EQ(rows[i].number, relation->m_itemNumber) << i;
    }
}

TEST(EventPathRelationList, SortsByPrimaryThenSecondaryColumn) {
    constexpr uint32_t kNone = 0xFFFFFFFFu;
    // The number serves twice, as the sort column and as the id of the check box field that events
    // B and C change.
    constexpr uint32_t kCheck = 1001;
    const Order up = CEventPathRelationList::kAscending;
    const Order down = CEventPathRelationList::kDescending;
    CMOXCustomFieldList fields;
    fields.AddCustomField(new CMOXCustomField(kCheck, kMOXCustomFieldTypeCheckBox));
    // When one column is both primary and secondary, the secondary's order wins: user ascending
    // then user descending gives D (zed) first, followed by A B C. Events still tied keep line
    // order even under a descending primary, as B C D do in "state descending".
    struct Row {
        const char* name;
        uint32_t primary;
        Order primaryOrder;
        uint32_t secondary;
        Order secondaryOrder;
        bool withFields;
        const char* expected;
    } rows[] = {
        // Paths in line order whatever their text says.
        {"path keeps line order", 1, up, kNone, up, false, "A B C D"},
        {"path descending", 1, down, kNone, up, false, "D C B A"},
        // Versions in byte order: "10" before "9".
        {"version text", 2, up, kNone, up, false, "B C A D"},
        {"user then version descending", 3, up, 2, down, false, "A C B D"},
        // Equal on the primary: the secondary's order, even under a descending primary.
        {"user descending then version", 3, down, 2, up, false, "D B C A"},
        {"same column, secondary descending", 3, up, 3, down, false, "D A B C"},
        // Not a state change first; those fall through to the secondary.
        {"state then path descending", 12, up, 1, down, false, "D C B A"},
        {"state descending", 12, down, kNone, up, false, "A B C D"},
        // Column 7 and unknown ids below 1000 never consult the secondary.
        {"label column", 7, up, 1, down, false, "A B C D"},
        {"custom field without definitions", kCheck, up, 1, down, false, "A B C D"},
        // Not a change, then no value, then unchecked, then checked.
        {"check box", kCheck, up, kNone, up, true, "A D C B"},
        {"check box descending", kCheck, down, kNone, up, true, "B C A D"},
        {"undefined field id", 1500, up, 1, down, true, "D A B C"},
    };
    // In "undefined field id" the two events that are not field changes, A and D, come first and
    // take the secondary's descending path order, D before A. The changes B and C stay in line
    // order, as the secondary is not consulted for them.
    for (const Row& row : rows) {
        auto* lines = new CHistoryReportLineList();
        AddLine(*lines, CHistoryReportLine::kFile, "z.c", "z/z.c", {State("A", "Open")});
        AddLine(*lines, CHistoryReportLine::kFile, "a.c", "a/a.c", {CheckBox("B", kCheck, 1)});
        AddLine(*lines, CHistoryReportLine::kFile, "m.c", "m/m.c", {CheckBox("C", kCheck, -1)});
        AddLine(*lines, CHistoryReportLine::kFile, "b.c", "b/b.c", {Event(4, "D", "zed", "9")});
        // Users u, u, u, zed; versions 5, 10, 2, 9; states Open on A only.
        lines->GetHistoryReportLineAt(1)->m_events.FetchMOXEventAt(1)->SetVersion("5");
        // State and CheckBox take no version, so A, B and C get theirs here, before the list is
        // built; D brought "9" along.
        lines->GetHistoryReportLineAt(2)->m_events.FetchMOXEventAt(1)->SetVersion("10");
        lines->GetHistoryReportLineAt(3)->m_events.FetchMOXEventAt(1)->SetVersion("2");
        CEventPathRelationList list(lines, true, row.primary, row.primaryOrder, row.secondary, row.secondaryOrder,
                                    row.withFields ? &fields : nullptr);
        ASSERT_TRUE(list.Initialize()) << row.name;
        EXPECT_EQ(row.expected, Tags(list)) << row.name;
    }
}

// Events that are not state changes tie on the primary column, so the descending secondary puts n2
// before n1. The state changes follow by state name, "Closed" before "open".
TEST(EventPathRelationList, StateColumnPutsStateChangesAfterOthers) {
    auto* lines = new CHistoryReportLineList();
    AddLine(*lines, CHistoryReportLine::kFile, "a.c", "a.c",
            {State("s2", "Closed"), Event(4, "n1"), State("s1", "open"), Event(4, "n2")});
    CEventPathRelationList list(lines, true, 12, CEventPathRelationList::kAscending, 8,
                                CEventPathRelationList::kDescending, nullptr);
    ASSERT_TRUE(list.Initialize());
    EXPECT_EQ("n2 n1 s2 s1", Tags(list));
}

}  // namespace
