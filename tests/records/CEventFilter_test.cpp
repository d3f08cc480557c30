// Event type counts and the history report's event filter: counts that wrap
// and ignore types outside 1 to 41, which events pass, the wire form and
// the user name count bounded by the bytes that remain.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/records/CAdvDynamicArray.h"
#include "records/CEventFilter.h"
#include "records/CMOXEvent.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Str;
using tmoxtest::U32;

CVRDateTime At(int64_t seconds) {
    CVRDateTime when;
    when.SetDateTimeFromSeconds(static_cast<long>(seconds));
    return when;
}

CMOXEvent* Event(int type, const char* user, int64_t seconds, const char* label = "") {
    auto* event = new CMOXEvent();
    event->SetEventType(static_cast<MOXEventType>(type));
    event->SetUserName(user);
    event->SetTimestamp(At(seconds));
    event->SetLabel(label);
    return event;
}

TEST(CEventTypeCount, CountsWrapAndIgnoreOtherTypes) {
    CEventTypeCount counts;
    counts.SetEventCount(0, 5);
    counts.SetEventCount(42, 5);
    EXPECT_EQ(0, counts.GetEventCount(0));
    EXPECT_EQ(0, counts.GetEventCount(42));
    for (int type = 1; type <= 41; ++type) counts.SetEventCount(type, 65535);
    EXPECT_EQ(2686935u, counts.GetTotalEventCount());
    counts.IncrementEvent(3, 2);
    EXPECT_EQ(1, counts.GetEventCount(3));
    CZQReqBuffer b;
    counts.WriteToReqBuffer(b);
    EXPECT_EQ(84u, b.GetDetailLength());
    b.ResetCursor();
    CEventTypeCount back;
    ASSERT_TRUE(back.ReadFromReqBuffer(b));
    EXPECT_EQ(1, back.GetEventCount(3));
    EXPECT_EQ(65535, back.GetEventCount(41));
}

TEST(CEventFilter, WhichEventsPass) {
    CAdvDynamicArray types(4);
    for (uint32_t t : {0u, 1u, 41u, 42u}) types.AddUInt32(t);
    const CEventFilter fromList(&types);
    EXPECT_EQ(2u, fromList.GetNumberOfSetEvents());
    EXPECT_TRUE(fromList.IsEventIncludedInFilter(1));
    EXPECT_TRUE(fromList.IsEventIncludedInFilter(41));

    CEventFilter none;
    EXPECT_FALSE(none.CanAnyEventPassFilter());
    CEventFilter labels;
    labels.AddEventToFilter(CEventFilter::kLabelEventType);
    CZQStringList users;
    users.AddStringToList("alice");
    const CVRDateTime at = At(1000);
    CEventFilter bounded(nullptr, &users, &at, &at);
    bounded.SetAllEventsToFilter();
    struct Row {
        const char* name;
        const CEventFilter* filter;
        int type;
        const char* user;
        int64_t seconds;
        const char* label;
        bool passes;
    } rows[] = {
        {"no flag set", &none, 3, "x", 0, "", false},
        {"label flag, labelled event", &labels, 17, "x", 0, "REL", true},
        {"label flag, no label", &labels, 17, "x", 0, "", false},
        {"type outside 1 to 41", &labels, 42, "x", 0, "REL", false},
        {"bounds inclusive, user ignoring case", &bounded, 3, "ALICE", 1000, "", true},
        {"after the to date", &bounded, 3, "alice", 1001, "", false},
        {"empty user name", &bounded, 3, "", 1000, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CMOXEvent> event(Event(row.type, row.user, row.seconds, row.label));
        EXPECT_EQ(row.passes, row.filter->DoesEventPassFilter(event.get()));
    }
    const CVRDateTime later = At(2000);
    CEventFilter reversed(nullptr, nullptr, &later, &at);
    reversed.SetAllEventsToFilter();
    EXPECT_FALSE(reversed.CanAnyEventPassFilter());

    CMOXEventList events;
    events.AddMOXEventToList(Event(3, "alice", 1000), false);
    events.AddMOXEventToList(Event(3, "bob", 1000), false);
    events.AddMOXEventToList(Event(4, "Alice", 1000), false);
    bounded.RemoveEventsNotPassingFilter(events);
    ASSERT_EQ(2u, events.GetCount());
    EXPECT_EQ(4, events.FetchMOXEventAt(2)->GetEventType());
}

TEST(CEventFilter, WireFormAndItsBounds) {
    CEventFilter filter;
    filter.AddEventToFilter(2);
    filter.m_userNames.AddStringToList("ann");
    std::string flags(42, '\0');
    flags[2] = 1;
    const std::string bytes = flags + U32(1) + Str("ann") + tmoxtest::Date(false, 0) + tmoxtest::Date(false, 0);
    CZQReqBuffer b;
    filter.WriteToReqBuffer(b);
    EXPECT_EQ(bytes, tmoxtest::Details(b));

    std::string seven = bytes;
    seven[5] = 7;
    struct Row {
        const char* name;
        std::string bytes;
        bool ok;
        uint32_t users;
    } rows[] = {
        {"as written, a flag of 7 reads as 1", seven, true, 1},
        // The names' count is bounded by every byte that remains (4 per name);
        // cut before the dates, the filter does not read whole either way.
        {"user names at the limit", flags + U32(2) + std::string(8, '\0'), false, 2},
        {"user names one past", flags + U32(2) + std::string(7, '\0'), false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CZQReqBuffer in;
        in.AddDetail(row.bytes.data(), static_cast<unsigned>(row.bytes.size()));
        in.ResetCursor();
        CEventFilter back;
        EXPECT_EQ(row.ok, back.ReadFromReqBuffer(in));
        EXPECT_EQ(row.users, back.m_userNames.GetCount());
        if (row.ok && row.users == 1) {
            EXPECT_TRUE(back.IsEventIncludedInFilter(2));
            EXPECT_TRUE(back.IsEventIncludedInFilter(5));
        }
    }
}

}  // namespace
