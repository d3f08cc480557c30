#include "records/CZQLogMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

CZQLogMessage* Entry(uint32_t id, int16_t level = 3, const char* text = "m") {
    auto* e = new CZQLogMessage();
    e->SetDBRecordID(id);
    e->m_level = level;
    e->m_message = text;
    return e;
}

// Record ids of the list in index order.
std::vector<uint32_t> Ids(const CZQLogMessageList& list) {
    std::vector<uint32_t> ids;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) ids.push_back(list.FetchLogMessageAt(i)->GetDBRecordID());
    return ids;
}

}  // namespace

TEST(CZQLogMessage, EntriesAndListsRoundTrip) {
    const tmoxtest::RoundTripRow rows[] = {
        {"entry",
         [](CZQReqBuffer& b) {
             std::unique_ptr<CZQLogMessage> e(Entry(12, 1, "line one\nline two"));
             e->m_logDate = CVRDateTime(2026, 7, 8, 9, 10, 11);
             e->m_errorNumber = -4;
             e->m_database = "Main";
             e->m_user = "ann";
             std::unique_ptr<CZQLogMessage> copy(e->Clone());
             copy->WriteMembersToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CZQLogMessage e;
             EXPECT_TRUE(e.ReadMembersFromReqBuffer(in));
             EXPECT_EQ(-4, e.m_errorNumber);
             e.WriteMembersToReqBuffer(out);
         }},
        {"list",
         [](CZQReqBuffer& b) {
             CZQLogMessageList list;
             list.AddLogMessageToList(Entry(1));
             list.AddLogMessageToList(Entry(2));
             list.WriteToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CZQLogMessageFilteredList list;
             EXPECT_TRUE(list.ReadFromReqBuffer(in));
             EXPECT_EQ(2u, list.GetCount());
             list.WriteToReqBuffer(out);
         }},
    };
    tmoxtest::ExpectRoundTrips(rows);
}

TEST(CZQLogMessage, ListReadingAppendsAndRefusesTheAbsentMarkAndShortForms) {
    CZQReqBuffer empty, none;
    CZQLogMessageList().WriteToReqBuffer(empty);
    CZQLogMessageList::WriteToReqBuffer(nullptr, none);
    EXPECT_EQ(std::string(4, '\0'), Details(empty));
    EXPECT_EQ(std::string(4, '\xFF'), Details(none));

    CZQLogMessageList list;
    list.AddLogMessageToList(Entry(1));
    none.ResetCursor();
    EXPECT_FALSE(list.ReadFromReqBuffer(none));
    EXPECT_EQ(1u, list.GetCount());

    CZQReqBuffer two;
    CZQLogMessageList source;
    source.AddLogMessageToList(Entry(2));
    source.AddLogMessageToList(Entry(3));
    source.WriteToReqBuffer(two);
    two.ResetCursor();
    EXPECT_TRUE(list.ReadFromReqBuffer(two));
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), Ids(list));

    // A count beyond the bytes, and a form cut inside its last entry.
    CZQReqBuffer huge;
    huge += 0x7FFFFFFF;
    std::unique_ptr<CZQLogMessage>(Entry(9))->WriteMembersToReqBuffer(huge);
    CZQReqBuffer cut;
    cut.AddDetail(two.GetData() + CZQReqBuffer::kHeaderSize, two.GetDetailLength() - 1);
    for (CZQReqBuffer* b : {&huge, &cut}) {
        b->ResetCursor();
        CZQLogMessageList read;
        EXPECT_FALSE(read.ReadFromReqBuffer(*b));
        EXPECT_LE(read.GetCount(), 2u);
    }
}

TEST(CZQLogMessage, ComparisonBySortKindThenRecordIdNeverEqual) {
    CZQLogMessage undated, dated, a, b;
    undated.SetDBRecordID(1);
    dated.SetDBRecordID(2);
    dated.m_logDate = CVRDateTime(2026, 1, 1);
    a.SetDBRecordID(5);
    b.SetDBRecordID(5);
    a.m_message = "Alpha";
    b.m_message = "alpha";
    struct {
        const char* name;
        CZQLogMessageFilteredList::LogSortType kind;
        bool ascending;
        CZQLogMessage* left;
        CZQLogMessage* right;
        CompareResult expected;
    } const rows[] = {
        {"unset date first ascending", CZQLogMessageFilteredList::kSortDate, true, &undated, &dated,
         kCompareLess},
        {"unset date last descending", CZQLogMessageFilteredList::kSortDate, false, &undated, &dated,
         kCompareGreater},
        {"equal level: greater id last", CZQLogMessageFilteredList::kSortLevel, true, &dated, &undated,
         kCompareGreater},
        {"messages ignore case, same id ascending", CZQLogMessageFilteredList::kSortMessage, true, &a, &b,
         kCompareLess},
        {"same id ascending, other way", CZQLogMessageFilteredList::kSortMessage, true, &b, &a, kCompareLess},
        {"same id descending", CZQLogMessageFilteredList::kSortNone, false, &a, &b, kCompareGreater},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CZQLogMessageFilteredList list;
        list.SetSortOrder(row.kind, row.ascending);
        EXPECT_EQ(row.expected, list.Compare(row.left, row.right));
    }
}

TEST(CZQLogMessage, SortOrderChangesSortReverseOrLeaveTheList) {
    struct {
        const char* name;
        std::vector<std::pair<CZQLogMessageFilteredList::LogSortType, bool>> calls;
        std::vector<uint32_t> expected;
    } const rows[] = {
        {"by level", {{CZQLogMessageFilteredList::kSortLevel, true}}, {3, 1, 2}},
        {"by level then descending reverses",
         {{CZQLogMessageFilteredList::kSortLevel, true}, {CZQLogMessageFilteredList::kSortLevel, false}},
         {2, 1, 3}},
        {"kind 0 after another stores without sorting",
         {{CZQLogMessageFilteredList::kSortLevel, true}, {CZQLogMessageFilteredList::kSortNone, true}},
         {3, 1, 2}},
        {"same kind, other direction reverses unsorted",
         {{CZQLogMessageFilteredList::kSortNone, false}},
         {1, 3, 2}},
        {"nothing changes", {{CZQLogMessageFilteredList::kSortNone, true}}, {2, 3, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CZQLogMessageFilteredList list;
        list.AddLogMessageToList(Entry(2, 4));
        list.AddLogMessageToList(Entry(3, 1));
        list.AddLogMessageToList(Entry(1, 2));
        for (const auto& call : row.calls) list.SetSortOrder(call.first, call.second);
        EXPECT_EQ(row.expected, Ids(list));
    }
    CZQLogMessageFilteredList one;
    one.ReverseOrder();
    one.AddLogMessageToList(Entry(1));
    one.ReverseOrder();
    EXPECT_EQ((std::vector<uint32_t>{1}), Ids(one));
}

TEST(CZQLogMessage, LevelFilterBorrowsFromItsSource) {
    CZQLogMessageList source;
    for (int16_t level : {0, 1, 3, 5, 6})
        source.AddLogMessageToList(Entry(static_cast<uint32_t>(10 + level), level));
    struct {
        const char* name;
        int16_t level;
        CZQLogMessageFilteredList::LogFilterType filter;
        std::vector<uint32_t> expected;
    } const rows[] = {
        {"5 and more severe", 5, CZQLogMessageFilteredList::kFilterAndMoreSevere, {10, 11, 13, 15}},
        {"1 and less severe", 1, CZQLogMessageFilteredList::kFilterAndLessSevere, {11, 13, 15, 16}},
        {"only 3", 3, CZQLogMessageFilteredList::kFilterOnly, {13}},
        {"unknown filter means only", 5, static_cast<CZQLogMessageFilteredList::LogFilterType>(9), {15}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CZQLogMessageFilteredList filtered;
        filtered.AddLogMessageToList(Entry(99));  // owned: deleted by the first copy
        filtered.CopyListUsingLevelFilter(&source, row.level, row.filter);
        EXPECT_FALSE(filtered.GetOwnsEntries());
        EXPECT_EQ(row.expected, Ids(filtered));
        filtered.CopyListUsingLevelFilter(&source, row.level, row.filter);  // only empties: borrowed
        EXPECT_EQ(row.expected, Ids(filtered));
    }
    EXPECT_EQ(5u, source.GetCount());  // still intact for the source's destructor
}
