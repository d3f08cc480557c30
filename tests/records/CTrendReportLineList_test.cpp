// Trend report lines: the list body against literal bytes and read back, the
// unknown list type, counts bounded by the bytes that remain, the order of
// each list kind, the day, week and month a date-time falls in, and the
// event processors with and without the once-per-list flag.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXEvent.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CReportLineList.h"
#include "records/CTrendReportEventProcessor.h"
#include "records/CTrendReportLineList.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using namespace tmoxtest;

CVRDateTime Utc(long seconds) {
    CVRDateTime date;
    date.SetDateTimeFromSeconds(seconds);
    return date;
}

bool Same(const CVRDateTime& a, const CVRDateTime& b) { return a.CompareValues(b, true) == kCompareEqual; }

// Runs the bytes through the factory, where the leading 32-bit number picks the kind of trend
// list. The result is null if no list could be made. The count of unread bytes is stored in that
// case too, which lets a test see how far a failed read got.
std::unique_ptr<CReportLineList> Made(const std::string& bytes, uint32_t* left = nullptr) {
    CZQReqBuffer buffer;
    buffer.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    buffer.ResetCursor();
    std::unique_ptr<CReportLineList> list(CReportLineList::CreateReportLineListObj(CReportLineList::kTrend, buffer));
    if (left) *left = buffer.GetRemaining();
    return list;
}

// Taking the base reference is enough to get the lines as well, since the call reaches the writer
// of the list's real kind.
std::string Body(const CTrendReportLineList& list) {
    CZQReqBuffer buffer;
    list.WriteToReqBuffer(buffer);
    return Details(buffer);
}

// 42 counts: type 4 as given, the rest 0.
std::string Counts(uint16_t checkIns) {
    // 42 counts of 2 bytes make 84 bytes, the fixed front part of a line; the user name or the
    // dates come after it.
    std::string s;
    for (int i = 0; i < 42; ++i) s += U16(i == 4 ? checkIns : 0);
    return s;
}

// The cast is unchecked, so the list passed in must be a by-user list.
std::string UserNames(const CTrendReportLineList& list) {
    std::string names;
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        names += (i > 1 ? " " : "") + Text(static_cast<CTrendReportByUserLine*>(list.GetTrendLineAt(i))->m_userName);
    return names;
}

TEST(TrendReportLineList, BodiesMatchTheirBytesAndReadBack) {
    const CVRDateTime day = Utc(1707915600);
    const double seconds = day.GetDateTimeAsDouble();
    // Three 16-bit settings follow the list type. They are signed in the list, so 0xFFFF comes
    // back as -1.
    const std::string head = U16(1) + U16(0xFFFF) + U16(7);
    struct Row {
        const char* name;
        std::string bytes;
        CTrendReportLineList::eListType type;
    } rows[] = {
        {"by user", U32(0) + head + U32(2) + Counts(3) + Str("Alice") + Counts(1) + Str("bob"),
         CTrendReportLineList::kByUser},
        {"by day", U32(1) + head + U32(1) + Counts(2) + Date(true, seconds), CTrendReportLineList::kByDay},
        {"by week", U32(2) + head + U32(1) + Counts(2) + Date(true, seconds) + Date(false, 0),
         CTrendReportLineList::kByWeek},
        {"by month", U32(3) + head + U32(0), CTrendReportLineList::kByMonth},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts at 1 so that the zero expected below can come only from the read itself.
        uint32_t left = 1;
        std::unique_ptr<CReportLineList> made = Made(row.bytes, &left);
        // The cast gives null both when no list was made and when the factory made another kind,
        // so one ASSERT covers the two.
        auto* list = dynamic_cast<CTrendReportLineList*>(made.get());
        ASSERT_NE(nullptr, list);
        EXPECT_EQ(0u, left);
        EXPECT_EQ(CReportLineList::kTrend, list->GetReportLineListType());
        EXPECT_EQ(row.type, list->GetListType());
        EXPECT_EQ(1, list->m_setting1);
        EXPECT_EQ(-1, list->m_setting2);
        EXPECT_EQ(7, list->m_setting3);
        EXPECT_EQ(row.bytes, Body(*list));
    }
    // The base writes its head and line count only.
    CTrendReportByUserLineList users;
    users.FindOrAddUserLine("ann");
    CZQReqBuffer buffer;
    // Naming the base class skips the by-user writer: the count says 1, but ann's line is not in
    // the bytes. The 1, 0, 0 are the settings of a new list.
    users.CTrendReportLineList::WriteToReqBuffer(buffer);
    EXPECT_EQ(U32(0) + U16(1) + U16(0) + U16(0) + U32(1), Details(buffer));
}

TEST(TrendReportLineList, UnknownTypesAndCutBodiesMakeNoList) {
    const std::string line = Counts(0) + Str("");  // the smallest by-user line: 88 bytes
    // For types 4 and -1 the read stops right after the type, leaving the 6 bytes of settings and
    // the 4 of the count: 10. With three lines claimed, 3 * 88 = 264 is more than the 176 bytes
    // that remain, so not one line is read.
    const std::string head = U16(1) + U16(0) + U16(0);
    struct Row {
        const char* name;
        std::string bytes;
        bool made;
        uint32_t left;  // bytes not read
    } rows[] = {
        {"type 4", U32(4) + head + U32(0), false, 10},
        {"type -1", U32(0xFFFFFFFFu) + head + U32(0), false, 10},
        {"lines at the limit", U32(0) + head + U32(2) + line + line, true, 0},
        {"one line past", U32(0) + head + U32(3) + line + line, false, 176},
        {"a huge count", U32(1) + head + U32(0x7FFFFFFFu) + Counts(0) + Date(true, 1), false, 93},
        {"a week line without its end", U32(2) + head + U32(1) + Counts(0) + Date(true, 1), false, 93},
        {"settings cut short", U32(3) + U16(1), false, 0},
        {"a name cut short", U32(0) + head + U32(1) + Counts(0) + U32(9) + "ab" + std::string(4, 'x'), false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        uint32_t left = 0;
        EXPECT_EQ(row.made, Made(row.bytes, &left) != nullptr);
        // A zero in the table means that the unread bytes aren't compared for that row.
        if (row.left) {
            EXPECT_EQ(row.left, left);
        }
    }
}

TEST(TrendReportLineList, OrderOfEachKind) {
    CTrendReportByUserLineList users;
    for (const char* name : {"bob", "Alice", "carol"}) users.FindOrAddUserLine(name);
    EXPECT_EQ("Alice bob carol", UserNames(users));
    // Equal names: a line read later goes after the one read before.
    const std::string head = U32(0) + U16(1) + U16(0) + U16(0);
    // The counts 1, 2 and 3 mark the lines, so bob and Bob can be told apart after sorting.
    std::unique_ptr<CReportLineList> read = Made(head + U32(3) + Counts(1) + Str("bob") + Counts(2) + Str("Bob") +
                                                 Counts(3) + Str("al"));
    auto* both = static_cast<CTrendReportLineList*>(read.get());
    ASSERT_NE(nullptr, both);
    // Case is ignored: comparing bytes would put Bob first. The count of 2 at position 3 shows
    // that Bob, read second, stayed behind bob.
    EXPECT_EQ("al bob Bob", UserNames(*both));
    EXPECT_EQ(2, both->GetTrendLineAt(3)->GetEventCount(4));
    // By key 0 the two names are equal. Key 4 separates the same lines, whose counts of type 4 are
    // 1 and 2, and gives -1. Key 99 lies beyond the 42 counts and gives 2, which can't be taken
    // for less, equal or greater.
    EXPECT_EQ(0, both->CompareItemsBy(0, both->GetTrendLineAt(2), both->GetTrendLineAt(3)));
    EXPECT_EQ(-1, both->CompareItemsBy(4, both->GetTrendLineAt(2), both->GetTrendLineAt(3)));
    EXPECT_EQ(2, both->CompareItemsBy(99, both->GetTrendLineAt(1), both->GetTrendLineAt(2)));
    both->ResetEventCounts();
    EXPECT_EQ(0u, both->GetTrendLineAt(1)->GetTotalEventCount());

    CTrendReportByDayLineList days;
    // Added as 11 February, 5 March and 14 February 2024, so the last one has to go between the
    // other two.
    days.FindOrAddDayLine(Utc(1707609600));
    days.FindOrAddDayLine(Utc(1709632800));
    days.FindOrAddDayLine(Utc(1707915600));
    const long newestFirst[] = {1709632800, 1707915600, 1707609600};
    for (uint32_t i = 1; i <= 3; ++i)
        EXPECT_TRUE(Same(Utc(newestFirst[i - 1]), static_cast<CTrendReportByDayLine*>(days.GetTrendLineAt(i))->m_day));
}

TEST(TrendReportLineList, DaysWeeksAndMonthsOfADateTime) {
    // Which day a date-time falls on depends on the local time zone. Elsewhere 00:30 and 23:30 UTC
    // could be on two different days, so the zone is fixed for the test.
    ScopedTZ tz("UTC");
    CTrendReportByDayLineList days;
    CTrendReportByDayLine* first = days.FindOrAddDayLine(Utc(1707870600));  // Wednesday 00:30
    EXPECT_EQ(first, days.FindOrAddDayLine(Utc(1707953400)));            // the same day at 23:30
    // A day line keeps the date-time that made it, 00:30, and doesn't round it to midnight. Week
    // and month lines below do store the start of their period.
    EXPECT_TRUE(Same(Utc(1707870600), first->m_day));
    EXPECT_NE(first, days.FindOrAddDayLine(Utc(1707953400 + 3600)));
    // An unset date-time has no line until FindOrAddDayLine makes one; the second call then
    // returns that same line. With 14 and 15 February that makes three.
    EXPECT_EQ(nullptr, days.FindDayLine(CVRDateTime()));
    CTrendReportByDayLine* unset = days.FindOrAddDayLine(CVRDateTime());
    EXPECT_EQ(unset, days.FindOrAddDayLine(CVRDateTime()));
    EXPECT_EQ(3u, days.GetCount());

    struct Row {
        bool weekly;
        long when;
        long start;
        // A week ends at Saturday 00:00, start + 6 * 86400, while a month ends at its last second:
        // 1706745600 + 29 * 86400 - 1 = 1709251199 for February 2024.
        long end;
    } rows[] = {
        {true, 1707915600, 1707609600, 1707609600 + 6 * 86400},  // a Wednesday: Sunday to Saturday
        {true, 1707609600, 1707609600, 1708128000},              // the Sunday itself
        {true, 1708214400, 1708214400, 1708214400 + 6 * 86400},  // the next Sunday at 00:00
        {false, 1707915600, 1706745600, 1709251199},             // February 2024 to its last second
        {false, 1706745600, 1706745600, 1709251199},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.when);
        // A new list for each row keeps the count of 2 below exact: this period and the one after
        // it.
        CTrendReportByTimePeriodLineList periods(row.weekly);
        CTrendReportByTimePeriodLine* line = periods.FindOrAddTimePeriodLine(Utc(row.when));
        EXPECT_TRUE(Same(Utc(row.start), line->m_start));
        EXPECT_TRUE(Same(Utc(row.end), line->m_end));
        EXPECT_EQ(line, periods.FindOrAddTimePeriodLine(Utc(row.end)));
        EXPECT_EQ(line, periods.FindOrAddTimePeriodLine(Utc(row.start)));
        // A day after the end is in the next period for both kinds: Sunday 00:00 for a week, 1
        // March at 23:59:59 for the month.
        EXPECT_NE(line, periods.FindOrAddTimePeriodLine(Utc(row.end + 86400)));
        EXPECT_EQ(2u, periods.GetCount());
    }
    CTrendReportByTimePeriodLineList weeks(true);
    CTrendReportByTimePeriodLine* unsetWeek = weeks.FindOrAddTimePeriodLine(CVRDateTime());
    EXPECT_FALSE(unsetWeek->m_start.IsDateTimeSet());
    EXPECT_FALSE(unsetWeek->m_end.IsDateTimeSet());
    EXPECT_EQ(unsetWeek, weeks.FindOrAddTimePeriodLine(CVRDateTime()));
}

// Makes a heap event that the caller has to hand on; the tests add each one to an event list.
CMOXEvent* Event(int16_t type, const char* user, long when) {
    CMOXEvent* event = CMOXEvent::ConstructEventOfType(type);
    event->SetUserName(user);
    event->SetTimestamp(Utc(when));
    return event;
}

TEST(TrendReportEventProcessor, CountsPerKeyOncePerListWhenAsked) {
    // The rule takes all actions and all users, so differences between the rows come from the
    // once-per-list flag alone.
    CMOXHistoryMatchRule rule;
    rule.m_allActions = 1;
    rule.m_userRule.m_allUsers = 1;
    const auto list = [](std::vector<CMOXEvent*> events) {
        auto owned = std::make_unique<CMOXEventList>();
        for (CMOXEvent* event : events) owned->AddMOXEventToList(event, false);
        return owned;
    };
    struct Row {
        const char* name;
        bool once;
        std::vector<long> checkIns;  // per event list, ann's check-ins, each a count
        uint16_t expected;
    } rows[] = {
        {"two check-ins, counted each", false, {2}, 2},
        {"two check-ins, once per list", true, {2}, 1},
        {"in two lists, once per list", true, {2, 2}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTrendReportByUserProcessor processor(rule, row.once);
        // Before Init the processor refuses events, even an empty list.
        EXPECT_FALSE(processor.ProcessEvents(CMOXEventList()));
        ASSERT_TRUE(processor.Init());
        for (long n : row.checkIns) {
            std::vector<CMOXEvent*> events;
            for (long i = 0; i < n; ++i) events.push_back(Event(kMOXEventCheckedIn, "ann", 1707915600 + i));
            // "Ann" must land on the line of "ann", which is why one line is expected below. This
            // event comes once per list, so its count equals the number of lists whether the flag
            // is set or not.
            events.push_back(Event(kMOXEventAddedToRepository, "Ann", 1707915600));
            // The temporary event list lives until the end of this statement, long enough for the
            // call that reads it.
            EXPECT_TRUE(processor.ProcessEvents(*list(events)));
        }
        std::unique_ptr<CTrendReportLineList> result(processor.StealTrendReportLineList());
        ASSERT_NE(nullptr, result);
        // The first call gave the list away to the unique_ptr, so a second finds nothing to give.
        EXPECT_EQ(nullptr, processor.StealTrendReportLineList());
        ASSERT_EQ(1u, result->GetCount());
        // With the flag, two check-ins in one list count 1, and {2, 2} counts 1 + 1 = 2: each
        // ProcessEvents call starts counting anew.
        EXPECT_EQ(row.expected, result->GetTrendLineAt(1)->GetEventCount(kMOXEventCheckedIn));
        EXPECT_EQ(row.checkIns.size(),
                  result->GetTrendLineAt(1)->GetEventCount(kMOXEventAddedToRepository));
    }
    // Events the rule refuses count nowhere; one of type 0 makes its line.
    CMOXHistoryMatchRule checkIns;
    checkIns.AddEventTypeToRule(kMOXEventCheckedIn);
    checkIns.m_userRule.m_allUsers = 1;
    CTrendReportByPeriodProcessor months(checkIns, false, false);
    ASSERT_TRUE(months.Init());
    // The refused label is dated 5 March, so it would have added a second month if it had made a
    // line. The call still returns true.
    EXPECT_TRUE(months.ProcessEvents(*list({Event(kMOXEventCheckedIn, "a", 1707915600),
                                            Event(kMOXEventLabeled, "a", 1709632800)})));
    EXPECT_EQ(1u, months.GetTrendReportLineList()->GetCount());
    CTrendReportByDayProcessor days(rule, true);
    ASSERT_TRUE(days.Init());
    EXPECT_TRUE(days.ProcessEvents(*list({Event(kMOXEventUnknown, "a", 1707915600)})));
    ASSERT_EQ(1u, days.GetTrendReportLineList()->GetCount());
    // The line for 14 February exists, but an event of type 0 adds nothing to its total.
    EXPECT_EQ(0u, days.GetTrendReportLineList()->GetTrendLineAt(1)->GetTotalEventCount());
}

}  // namespace
