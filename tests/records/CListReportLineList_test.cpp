// The list report's lines: the sort order over every kind of column (ties
// falling to the secondary column or to the Last Check In, repositories
// before files and after them when descending), and the wire form keeping
// the order of the buffer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CListReportLineList.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXState.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;
constexpr uint32_t kNone = CListReportLineList::kNoColumn;

struct Item {
    const char* name;
    int day = 1;  // of the Last Check In
    const char* version = "1";
    int64_t size = 0;
    int16_t type = 5;
    uint32_t state = 0;
    const char* branch = "Main";
    bool repository = false;
    // Custom field 1000 (Integer) when set, 1001 (Date/Time without time) at hour.
    const int32_t* integer = nullptr;
    int hour = -1;
};

CListReportLine* Line(const Item& row) {
    auto* item = new CMOXFileListObj();
    item->m_name = row.name;
    item->m_version = row.version;
    item->m_size = row.size;
    item->m_fileType = row.type;
    item->m_stateID = row.state;
    item->m_lastCheckin = CVRDateTime(2026, 3, static_cast<short>(row.day), 12, 0, 0);
    if (row.repository) item->m_flags |= CMOXFileListObj::kFlagRepository;
    auto* values = new CMOXCustomFieldValueList();
    if (row.integer) {
        auto* value = new CMOXCustomFieldValue(kMOXCustomFieldTypeInteger, 1000);
        value->SetInteger(*row.integer);
        values->AddCustomFieldValue(value);
    }
    if (row.hour >= 0) {
        auto* value = new CMOXCustomFieldValue(kMOXCustomFieldTypeDateTime, 1001);
        value->SetDateTime(CVRDateTime(2026, 5, 1, static_cast<short>(row.hour), 0, 0));
        values->AddCustomFieldValue(value);
    }
    item->SetCustomFieldValues(values);
    return new CListReportLine(row.branch, item);
}

struct Definitions {
    Definitions() {
        customFields.AddCustomField(new CMOXCustomField(1000, kMOXCustomFieldTypeInteger, "Priority"));
        customFields.AddCustomField(new CMOXCustomDateTimeField(1001, false, "Due"));
        // A date-time type on a definition of another class, and a type
        // outside the known ones: no order.
        customFields.AddCustomField(new CMOXCustomField(1002, kMOXCustomFieldTypeDateTime, "Odd"));
        customFields.AddCustomField(new CMOXCustomField(1003, static_cast<enumMOXCustomFieldType>(8), "Eight"));
        states.AddState(new CMOXState(1, "Beta"));
        states.AddState(new CMOXState(2, "alpha"));
    }
    CMOXCustomFieldList customFields;
    CMOXStateList states;
};

// The names in the list's order after inserting the items in turn.
std::string Sorted(uint32_t primary, bool primaryAscending, uint32_t secondary, bool secondaryAscending,
                   const std::vector<Item>& items, bool withDefinitions = true) {
    Definitions d;
    CListReportLineList list(primary, primaryAscending, secondary, secondaryAscending,
                             withDefinitions ? &d.customFields : nullptr, withDefinitions ? &d.states : nullptr);
    for (const Item& item : items) list.InsertLine(Line(item));
    std::string names;
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        names += (i > 1 ? " " : "") + Text(list.GetListReportLineAt(i)->m_item->m_name);
    return names;
}

TEST(CListReportLineList, SortOrderByColumnWithTies) {
    const int32_t five = 5, minus = -1;
    struct Row {
        const char* what;
        uint32_t primary;
        bool ascending;
        uint32_t secondary;
        bool secondaryAscending;
        std::vector<Item> items;
        const char* order;
        bool withDefinitions;
    } rows[] = {
        {"repository first", 0, true, kNone, true, {{"b"}, {"R", 1, "1", 0, 5, 0, "Main", true}, {"a"}}, "R a b", true},
        {"files first descending", 0, false, kNone, true, {{"b"}, {"R", 1, "1", 0, 5, 0, "Main", true}, {"a"}}, "b a R",
         true},
        {"names ignore case", 0, true, kNone, true, {{"b", 2}, {"B", 1}, {"a"}}, "a B b", true},
        {"versions as integers", 1, true, kNone, true, {{"ten", 1, "10"}, {"nine", 1, "9"}, {"x", 1, "x"}},
         "x nine ten", true},
        // 1 byte and 1024 bytes are both 1 KiB: the Last Check In decides.
        {"size in KiB", 2, true, kNone, true,
         {{"one", 3, "1", 1}, {"kib", 2, "1", 1024}, {"more", 1, "1", 1025}}, "kib one more", true},
        {"UTF-8 before UTF-16", 3, true, kNone, true, {{"u16", 1, "1", 0, 6}, {"u8", 2, "1", 0, 5}}, "u8 u16", true},
        // Extensions differing only in case are equal: the Last Check In decides.
        {"type then extension", 3, true, kNone, true, {{"a.C", 2}, {"b.c", 1}, {"c.b", 3}}, "c.b b.c a.C", true},
        {"last check in", 4, false, kNone, true, {{"old", 1}, {"new", 9}}, "new old", true},
        {"columns 13 and 500 are equal", 13, true, kNone, true, {{"late", 5}, {"early", 2}}, "early late", true},
        {"column 500", 500, false, kNone, true, {{"late", 5}, {"early", 2}}, "early late", true},
        // A missing state first, then the names ignoring case.
        {"state", 10, true, kNone, true,
         {{"beta", 1, "1", 0, 5, 1}, {"none", 2, "1", 0, 5, 99}, {"alpha", 3, "1", 0, 5, 2}}, "none alpha beta", true},
        {"state without states", 10, true, kNone, true,
         {{"beta", 3, "1", 0, 5, 1}, {"alpha", 1, "1", 0, 5, 2}}, "alpha beta", false},
        // Ties on the primary column fall to the secondary one in its own order.
        {"branch then name descending", 11, true, 0, false,
         {{"a", 1, "1", 0, 5, 0, "Main"}, {"c", 1, "1", 0, 5, 0, "Dev"}, {"b", 1, "1", 0, 5, 0, "Main"},
          {"d", 1, "1", 0, 5, 0, "dev"}},
         "d c b a", true},
        {"branch descending then name", 11, false, 0, true,
         {{"a", 1, "1", 0, 5, 0, "Main"}, {"c", 1, "1", 0, 5, 0, "Dev"}, {"b", 1, "1", 0, 5, 0, "Main"}}, "a b c", true},
        // A missing value first; then the values by the definition's type.
        {"custom integer", 1000, true, kNone, true,
         {{"five", 1, "1", 0, 5, 0, "Main", false, &five}, {"unset", 2}, {"minus", 3, "1", 0, 5, 0, "Main", false, &minus}},
         "unset minus five", true},
        {"custom integer without definitions", 1000, true, kNone, true,
         {{"five", 2, "1", 0, 5, 0, "Main", false, &five}, {"minus", 1, "1", 0, 5, 0, "Main", false, &minus}},
         "minus five", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.order, Sorted(row.primary, row.ascending, row.secondary, row.secondaryAscending, row.items,
                                    row.withDefinitions));
    }
}

TEST(CListReportLineList, CustomDatesPrimaryCheckInAndMissingItems) {
    Definitions d;
    CListReportLineList list(4, true, kNone, true, &d.customFields, &d.states);
    const Item morning{"m", 1, "1", 0, 5, 0, "Main", false, nullptr, 8};
    const Item evening{"e", 1, "1", 0, 5, 0, "Main", false, nullptr, 20};
    std::unique_ptr<CListReportLine> a(Line(morning)), b(Line(evening)), empty(new CListReportLine());
    // A date column without time: two values of one day are equal.
    EXPECT_EQ(kCompareEqual, list.CompareItemsBy(1001, a->m_item.get(), b->m_item.get(), "", ""));
    // A date-time type on a plain definition, an unknown type: no order.
    EXPECT_EQ(kCompareEqual, list.CompareItemsBy(1002, a->m_item.get(), b->m_item.get(), "", ""));
    EXPECT_EQ(kCompareEqual, list.CompareItemsBy(1003, a->m_item.get(), b->m_item.get(), "", ""));
    // Ordered by Last Check In with no secondary column: the same check-in stays equal.
    EXPECT_EQ(kCompareEqual, list.Compare(a.get(), b.get()));
    EXPECT_EQ(kCompareEqual, list.Compare(a.get(), empty.get()));
    EXPECT_EQ(kCompareEqual, list.CompareItemsBy(0, a->m_item.get(), nullptr, "", ""));
}

TEST(CListReportLineList, ReadKeepsTheBufferOrder) {
    CListReportLineList written;
    for (const char* name : {"z", "a", "m"}) written.AddLine(Line(Item{name}));
    // A line without an item still reads back as a line.
    written.AddLine(new CListReportLine());
    CZQReqBuffer buffer;
    ASSERT_TRUE(written.WriteToReqBuffer(buffer));
    EXPECT_EQ(10192u, buffer.GetBlockSize());
    buffer.SetCursor(11);
    CListReportLineList read;
    ASSERT_TRUE(read.ReadLineItemsFromReqBuffer(buffer));
    ASSERT_EQ(4u, read.GetCount());
    EXPECT_EQ(0u, buffer.GetRemaining());
    EXPECT_EQ("z", Text(read.GetListReportLineAt(1)->m_item->m_name));
    EXPECT_EQ("m", Text(read.GetListReportLineAt(3)->m_item->m_name));
    ASSERT_NE(nullptr, read.GetListReportLineAt(4)->m_item);
    EXPECT_EQ("", Text(read.GetListReportLineAt(4)->m_item->m_name));
    EXPECT_EQ(nullptr, read.GetListReportLineAt(5));
    // Lines handed over keep their order.
    CListReportLineList taken;
    taken.StealLinesFrom(read);
    EXPECT_EQ(0u, read.GetCount());
    ASSERT_EQ(4u, taken.GetCount());
    EXPECT_EQ("a", Text(taken.GetListReportLineAt(2)->m_item->m_name));
    taken.EmptyListAndDeleteContents();
    EXPECT_EQ(0u, taken.GetCount());
}

}  // namespace
