#include "records/CMOXDateTimeMediator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

using tmoxtest::ScopedTZ;

namespace {

// Thursday 2026-12-17 15:30:45 UTC.
time_t FixedNow() {
    struct tm t = {};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 17;
    t.tm_hour = 15;
    t.tm_min = 30;
    t.tm_sec = 45;
    return timegm(&t);
}

class DateTimeRuleTest : public ::testing::Test {
protected:
    void SetUp() override { CVRDateTime::SetCurrentTimeSource(&FixedNow); }
    void TearDown() override { CVRDateTime::SetCurrentTimeSource(nullptr); }
};

using tmoxtest::Text;

}  // namespace

TEST_F(DateTimeRuleTest, ResolvesAgainstFixedNow) {
    // The local zone is five hours behind UTC, without daylight saving.
    ScopedTZ tz("EST5");
    const CVRDateTime fixed(2024, 2, 29, 8, 5, 9);
    struct Row {
        int32_t date, time, unit, amount, minutes;
        bool haveFixed;
        bool expectValue;
        CVRDateTime expect;
    };
    const Row rows[] = {
        // Fixed day at now's local time (10:30:45 local), back to UTC.
        {0, 2, 0, 0, 0, true, true, CVRDateTime(2024, 2, 29, 15, 30, 45)},
        {0, 1, 0, 0, -90, true, true, CVRDateTime(2024, 2, 29, 14, 0, 45)},
        {0, 0, 0, 0, 0, true, true, fixed},
        {1, 1, 0, 3, 30, true, true, CVRDateTime(2026, 12, 20, 16, 0, 45)},
        {1, 0, 1, -1, 0, true, true, CVRDateTime(2026, 12, 10, 8, 5, 9)},
        {1, 2, 2, 2, 0, true, true, CVRDateTime(2027, 2, 17, 15, 30, 45)},
        {1, 2, 3, -1, 0, true, true, CVRDateTime(2025, 12, 17, 15, 30, 45)},
        {1, 2, 9, 5, 0, true, true, CVRDateTime(2026, 12, 17, 15, 30, 45)},
        {2, 1, 0, 0, 120, true, true, CVRDateTime(2026, 12, 17, 17, 30, 45)},
        {2, 0, 0, 0, 0, true, true, CVRDateTime(2026, 12, 17, 8, 5, 9)},
        {2, 7, 0, 0, 0, true, true, CVRDateTime(2026, 12, 17, 15, 30, 45)},
        {3, 2, 0, 0, 0, true, false, CVRDateTime()},
        {4, 2, 0, 0, 0, true, false, CVRDateTime()},
        {-1, 2, 0, 0, 0, true, false, CVRDateTime()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.date << "/" << r.time << "/" << r.unit << "/" << r.amount);
        CMOXDateTimeMediator rule(r.date, r.time, r.unit, r.amount, r.minutes, r.haveFixed ? &fixed : nullptr);
        std::unique_ptr<CVRDateTime> value(rule.CreateDefaultValueFromSavedSettings());
        ASSERT_EQ(value != nullptr, r.expectValue);
        if (!value) continue;
        EXPECT_TRUE(value->IsDateTimeSet());
        EXPECT_EQ(value->GetDateTimeAsDouble(), r.expect.GetDateTimeAsDouble());
    }
}

TEST_F(DateTimeRuleTest, FixedDayWithoutFixedDateResolvesToUnsetValue) {
    for (int32_t time : {0, 1, 2}) {
        CMOXDateTimeMediator rule(0, time, 0, 0, 15);
        std::unique_ptr<CVRDateTime> value(rule.CreateDefaultValueFromSavedSettings());
        ASSERT_NE(value, nullptr);
        EXPECT_FALSE(value->IsDateTimeSet());
    }
}

TEST_F(DateTimeRuleTest, DescribesRelativeAndCurrentRules) {
    ScopedTZ tz("UTC0");
    struct Row {
        int32_t date, time, unit, amount, minutes;
        bool includeTime;
        int32_t context;
        const char* expect;
    };
    const Row rows[] = {
        {3, 2, 0, 0, 0, true, 0, ""},
        {7, 2, 0, 0, 0, true, 0, ""},
        {1, 2, 0, 3, 0, false, 0, "3 days from current date"},
        {1, 2, 1, 1, 0, false, 1, "1 week from date of event"},
        {1, 2, 2, -1, 0, false, 0, "-1 month from current date"},
        {1, 2, 3, 2, 0, false, 0, "2 years from current date"},
        {1, 2, 0, 0, 0, false, 0, "0 days from current date"},
        {1, 2, 0, 3, 0, true, 0, "3 days from current date, current time"},
        {1, 1, 0, 3, 60, true, 1, "3 days from date of event, 1 hour from time of event"},
        {2, 1, 0, 0, 60, true, 0, "Current date, 1 hour from current time"},
        {2, 1, 0, 0, -120, true, 0, "Current date, -2 hours from current time"},
        {2, 1, 0, 0, 90, true, 0, "Current date, 90 minutes from current time"},
        {2, 1, 0, 0, 1, true, 0, "Current date, 1 minute from current time"},
        {2, 1, 0, 0, -1, true, 0, "Current date, -1 minute from current time"},
        {2, 1, 0, 0, 61, true, 0, "Current date, 61 minutes from current time"},
        {2, 1, 0, 0, 0, true, 0, "Current date, 0 hours from current time"},
        {2, 2, 0, 0, 0, true, 0, "Current date and time"},
        {2, 2, 0, 0, 0, true, 1, "Date and time of event"},
        {2, 2, 0, 0, 0, false, 1, "Date of event"},
        {2, 1, 0, 0, 30, false, 0, "Current date"},
    };
    for (const Row& r : rows) {
        CMOXDateTimeMediator rule(r.date, r.time, r.unit, r.amount, r.minutes);
        EXPECT_EQ(Text(rule.GenerateValueDisplayString(r.includeTime, r.context)), r.expect)
            << r.date << "/" << r.time << "/" << r.amount << "/" << r.minutes;
    }
}

TEST_F(DateTimeRuleTest, DescribesFixedDatesWithTheLocaleForms) {
    ScopedTZ tz("UTC0");
    const CVRDateTime fixed(2024, 2, 29, 8, 5, 9);
    CZQString date, dateTime, time;
    fixed.GetShortDateLocal(date);
    fixed.GetShortDateTimeLocal(dateTime, true, false);
    fixed.GetShortTimeLocal(time, true, false);

    EXPECT_EQ(Text(CMOXDateTimeMediator(0, 0, 0, 0, 0, &fixed).GenerateValueDisplayString(false, 0)), Text(date));
    EXPECT_EQ(Text(CMOXDateTimeMediator(0, 0, 0, 0, 0, &fixed).GenerateValueDisplayString(true, 0)), Text(dateTime));
    EXPECT_EQ(Text(CMOXDateTimeMediator(0, 2, 0, 0, 0, &fixed).GenerateValueDisplayString(true, 1)),
              Text(date) + ", time of event");
    EXPECT_EQ(Text(CMOXDateTimeMediator(0, 1, 0, 0, 120, &fixed).GenerateValueDisplayString(true, 0)),
              Text(date) + ", 2 hours from current time");
    EXPECT_EQ(Text(CMOXDateTimeMediator(1, 0, 0, 2, 0, &fixed).GenerateValueDisplayString(true, 0)),
              "2 days from current date, " + Text(time));
    EXPECT_EQ(Text(CMOXDateTimeMediator(2, 0, 0, 0, 0, &fixed).GenerateValueDisplayString(true, 0)),
              "Current date, " + Text(time));
}

TEST(DateTimeRuleStoredText, AcceptsOnlySixPiecesOfVersionZero) {
    struct Row {
        const char* text;
        bool accepted;
    };
    const Row rows[] = {
        {"0;1;2;0;3;0;", true},  {"0;;1;2;0;3;0;", true}, {"0;1;2;0;3;0", true},
        {"1;1;2;0;3;0;", false}, {"0;1;2;0;3;", false},   {"0;1;2;0;3;0;7;", false},
        {"", false},             {";;;;;", false},
    };
    const CVRDateTime fixed(2020, 1, 2, 3, 4, 5);
    for (const Row& r : rows) {
        CMOXDateTimeMediator rule(3, 0, 1, 9, 9, &fixed);
        rule.SetMembersFromDatabaseString(CZQString(r.text));
        if (r.accepted) {
            EXPECT_EQ(Text(rule.GetDatabaseStringFromMembers()), "0;1;2;0;3;0;") << r.text;
        } else {
            EXPECT_EQ(Text(rule.GetDatabaseStringFromMembers()), "0;3;0;1;9;9;") << r.text;
        }
        EXPECT_EQ(rule.GetFixedDateTime().GetDateTimeAsDouble(), fixed.GetDateTimeAsDouble());
    }

    // The text form keeps the receiver's fixed date-time.
    CMOXDateTimeMediator source(1, 1, 3, -4, -30, nullptr);
    CMOXDateTimeMediator target(0, 0, 0, 0, 0, &fixed);
    target.SetMembersFromDatabaseString(source.GetDatabaseStringFromMembers());
    EXPECT_EQ(Text(source.GetDatabaseStringFromMembers()), "0;1;1;3;-4;-30;");
    EXPECT_EQ(target.GetRelativeAmount(), -4);
    EXPECT_EQ(target.GetMinuteOffset(), -30);
    EXPECT_TRUE(target.GetFixedDateTime().IsDateTimeSet());
}

TEST(DateTimeRuleWire, RoundTripsAndCopies) {
    const CVRDateTime fixed(2021, 6, 30, 23, 59, 58);
    const CMOXDateTimeMediator rules[] = {
        CMOXDateTimeMediator(),
        CMOXDateTimeMediator(1, 1, 2, -7, 600, &fixed),
        CMOXDateTimeMediator(3, 2, 0, 0, 0, nullptr),
    };
    for (const CMOXDateTimeMediator& rule : rules) {
        CZQReqBuffer buffer;
        rule.WriteMembersToReqBuffer(buffer);
        EXPECT_EQ(buffer.GetLength(), CZQReqBuffer::kHeaderSize + CMOXDateTimeMediator::kWireSize);
        buffer.SetCursor(CZQReqBuffer::kHeaderSize);
        CMOXDateTimeMediator back(2, 2, 2, 2, 2, &fixed);
        EXPECT_TRUE(back.ReadMembersFromReqBuffer(buffer));
        EXPECT_TRUE(back == rule);
        std::unique_ptr<CMOXDateTimeMediator> clone(rule.Clone());
        EXPECT_TRUE(*clone == rule);
        CMOXDateTimeMediator assigned(0, 1, 2, 3, 4, &fixed);
        assigned = rule;
        EXPECT_TRUE(assigned == rule);
    }

    // Byte layout: five little-endian i32, then the set byte and the double.
    CZQReqBuffer buffer;
    CMOXDateTimeMediator(1, 2, 3, -1, 5).WriteMembersToReqBuffer(buffer);
    const unsigned char* p = buffer.GetData() + CZQReqBuffer::kHeaderSize;
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[4], 2);
    EXPECT_EQ(p[8], 3);
    EXPECT_EQ(p[12], 0xFF);
    EXPECT_EQ(p[15], 0xFF);
    EXPECT_EQ(p[16], 5);
    EXPECT_EQ(p[20], 0);  // unset
}

TEST(DateTimeRuleWire, ShortBufferReportsFailure) {
    CZQReqBuffer buffer;
    buffer += 2;
    buffer += 1;
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    CMOXDateTimeMediator rule;
    EXPECT_FALSE(rule.ReadMembersFromReqBuffer(buffer));
    EXPECT_EQ(rule.GetDateType(), 2);
    EXPECT_EQ(rule.GetMinuteOffset(), 0);
}
