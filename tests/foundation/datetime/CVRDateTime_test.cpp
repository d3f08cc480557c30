/*
 * Exercises the date, date-time, client date-time and date-time list classes, mostly by running
 * tables of inputs and expected calendar fields through them. A date-time normally holds UTC and
 * derives local readings from the zone in TZ, so tests build a value with Utc or FromLocal, act on
 * it, and compare through ExpectFields (stored fields) or ExpectLocal (converted fields). Two
 * pieces of process-wide state steer the results: the TZ setting and the replaceable source of the
 * current time. The zone has to be set before a local value is built or read, and the clock before
 * a setter that depends on today. The last test needs neither and checks against the C library's
 * UTC calendar.
 */
#include "foundation/datetime/CVRDateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

namespace {

// Returns an independent copy, so a test can reuse one CZQString for several formatting calls and
// still compare each earlier result.
std::string Str(const CZQString& s) {
    return std::string(s.GetSafeStringPtr(), s.GetLength());
}

// Runs a test in a fixed time zone and restores TZ afterwards.
class ZoneTest : public ::testing::Test {
protected:
    // The time source is static and outlives the fixture object, so a clock installed by one test
    // would otherwise still be in force in the next one.
    void TearDown() override { CVRDateTime::SetCurrentTimeSource(nullptr); }
    // Switches the zone in the middle of a test. Values already built keep their stored UTC
    // fields; what changes is how they are read as local time, and how local fields are turned
    // into UTC from here on.
    static void UseZone(const char* zone) {
        setenv("TZ", zone, 1);
        // The C library keeps its own parsed copy of TZ, and localtime_r is not required to look
        // at the environment again, so setenv alone may have no effect.
        tzset();
    }

private:
    // Google Test builds a new fixture object for each test, so each one starts in New York even
    // if the test before it called UseZone. The Eastern offsets used in the expectations are -5
    // hours in winter and -4 in summer.
    tmoxtest::ScopedTZ m_zone{"America/New_York"};
};

// Calendar fields as a person writes them: full year, month 1 to 12, 24-hour clock. An empty
// initializer {} gives all zeros, which the tables use in rows where no result is expected.
struct YMDHMS {
    int y, mo, d, h, mi, s;
};

// Compares the stored fields with no zone conversion. The ASSERT leaves just this helper when the
// value is unset; the calling test is marked as failed but goes on to its next statement.
void ExpectFields(const CVRBaseDateTime& v, const YMDHMS& f) {
    ZQtmStruct tm;
    ASSERT_TRUE(v.ConvertToZQTmStructGMT(tm));
    // ZQtmStruct carries the full year, so 2024 is compared as 2024, unlike the C struct tm, which
    // counts from 1900. The month does count from 0, hence the + 1 below.
    EXPECT_EQ(tm.tm_year, f.y);
    EXPECT_EQ(tm.tm_mon + 1, f.mo);
    EXPECT_EQ(tm.tm_mday, f.d);
    EXPECT_EQ(tm.tm_hour, f.h);
    EXPECT_EQ(tm.tm_min, f.mi);
    EXPECT_EQ(tm.tm_sec, f.s);
}

// The conversion yields a second date-time whose stored fields are the local clock reading, so the
// UTC comparison can be reused on it. In New York a value of 2024-01-15 12:00 UTC becomes a value
// storing 07:00. The zone in force at the time of the call decides the result.
void ExpectLocal(const CVRDateTime& v, const YMDHMS& f) {
    CVRDateTime local;
    v.ConvertGMTDateTimeToLocal(local);
    ExpectFields(local, f);
}

// Builds a value whose stored fields are exactly the given ones, whatever the zone.
CVRDateTime Utc(const YMDHMS& f) {
    CVRDateTime v(static_cast<short>(f.y), static_cast<short>(f.mo), static_cast<short>(f.d), static_cast<short>(f.h),
                  static_cast<short>(f.mi), static_cast<short>(f.s));
    // An EXPECT, since the ASSERT macros return without a value and so cannot be used in a
    // function that returns one. A bad row is reported here and the unset value is still handed
    // back.
    EXPECT_TRUE(v.IsDateTimeSet());
    return v;
}

// Reads the fields as a clock time in the current zone and stores the matching UTC instant, so
// UseZone has to come first. In New York {2024, 3, 9, 10, 0, 0} is stored as 15:00 UTC, five hours
// later.
CVRDateTime FromLocal(const YMDHMS& f) {
    CVRDateTime v;
    v.SetGMTDateTimeFromLocal(static_cast<short>(f.y), static_cast<short>(f.mo), static_cast<short>(f.d),
                              static_cast<short>(f.h), static_cast<short>(f.mi), static_cast<short>(f.s));
    EXPECT_TRUE(v.IsDateTimeSet());
    return v;
}

// ---------------------------------------------------------------------------
// Local conversion

TEST_F(ZoneTest, ConvertsBetweenUtcAndLocalOverTheWholeRange) {
    // Each row gives one instant twice, as UTC and as local fields. The rows cover both halves of
    // the year, dates before 1970 and after 2038, offsets with half and quarter hours, and the
    // first and last representable seconds, the latter two in UTC because a zone shift could push
    // them out of range.
    struct Row {
        const char* zone;
        YMDHMS utc, local;
    } rows[] = {
        {"America/New_York", {2024, 1, 15, 12, 0, 0}, {2024, 1, 15, 7, 0, 0}},
        {"America/New_York", {2024, 7, 15, 12, 0, 0}, {2024, 7, 15, 8, 0, 0}},
        {"America/New_York", {2024, 1, 1, 3, 0, 0}, {2023, 12, 31, 22, 0, 0}},
        {"America/New_York", {1960, 7, 1, 12, 0, 0}, {1960, 7, 1, 8, 0, 0}},     // before 1970, summer time
        {"America/New_York", {1900, 1, 1, 12, 0, 0}, {1900, 1, 1, 7, 0, 0}},
        {"America/New_York", {2050, 7, 1, 12, 0, 0}, {2050, 7, 1, 8, 0, 0}},     // after 2038, summer time
        {"America/New_York", {2200, 12, 25, 12, 0, 0}, {2200, 12, 25, 7, 0, 0}},
        {"Asia/Kolkata", {2024, 1, 1, 0, 0, 0}, {2024, 1, 1, 5, 30, 0}},
        {"Asia/Kolkata", {2100, 6, 1, 20, 0, 0}, {2100, 6, 2, 1, 30, 0}},
        {"Asia/Kathmandu", {2024, 1, 1, 0, 0, 0}, {2024, 1, 1, 5, 45, 0}},
        {"UTC", {9999, 12, 31, 23, 59, 59}, {9999, 12, 31, 23, 59, 59}},
        {"UTC", {1, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.zone) + " " + std::to_string(r.utc.y));
        UseZone(r.zone);
        CVRDateTime utc = Utc(r.utc);
        CVRDateTime local;
        // The return value is local time minus UTC in seconds: -18000 for New York in January,
        // 19800 for Kolkata. The check below compares it with the actual distance between the two
        // values.
        long offset = utc.ConvertGMTDateTimeToLocal(local);
        ExpectFields(local, r.local);
        EXPECT_EQ(static_cast<double>(offset), local.GetDateTimeAsDouble() - utc.GetDateTimeAsDouble());

        CVRDateTime back;
        // The reverse conversion must report the same signed offset, not its negative, and must
        // arrive at the starting instant. That works because no row uses a local time that occurs
        // twice or is skipped.
        EXPECT_EQ(back.SetGMTDateTimeFromLocal(local), offset);
        EXPECT_TRUE(back == utc);
    }
}

TEST_F(ZoneTest, UnsetAndOutOfRangeConversions) {
    // Both out and the later v start with a valid date, so a conversion that merely left its
    // target alone would fail the checks. An unset source has to clear the target, and the
    // reported offset is then 0.
    CVRDateTime unset, out(2024, 1, 1);
    EXPECT_EQ(unset.ConvertGMTDateTimeToLocal(out), 0);
    EXPECT_FALSE(out.IsDateTimeSet());
    CVRDateTime v(2024, 1, 1);
    v.SetGMTDateTimeFromLocal(unset);
    EXPECT_FALSE(v.IsDateTimeSet());
    // 0001-01-01 00:00 UTC is still year 0 in New York: no local reading.
    CVRDateTime first(kDateTimeInfinitelyOld);
    first.ConvertGMTDateTimeToLocal(out);
    EXPECT_FALSE(out.IsDateTimeSet());
    // With no local reading to take a year from, the accessor answers 0, a year that no valid
    // value has.
    EXPECT_EQ(first.GetYearLocal(), 0);
}

TEST_F(ZoneTest, SpringForwardGapTakesTheLibrarysChoice) {
    // The clock in New York jumps from 02:00 to 03:00 on this day, so 02:30 does not exist. Read
    // with the winter offset it is 07:30 UTC, with the summer offset 06:30 UTC. Both are accepted,
    // because the C standard does not fix which one mktime picks; the minute is 30 either way.
    CVRDateTime v = FromLocal({2024, 3, 10, 2, 30, 0});
    short hour = v.GetHourInMilitaryFormatGMT();
    EXPECT_TRUE(hour == 6 || hour == 7) << hour;
    EXPECT_EQ(v.GetMinuteGMT(), 30);
}

TEST_F(ZoneTest, LocalFieldAccessors) {
    CVRDateTime v = Utc({2024, 7, 4, 4, 5, 6});  // 00:05:06 EDT
    EXPECT_EQ(v.GetYearLocal(), 2024);
    EXPECT_EQ(v.GetMonthLocal(), 7);
    EXPECT_EQ(v.GetDayLocal(), 4);
    EXPECT_EQ(v.GetHourInMilitaryFormatLocal(), 0);
    // Hour 0 is shown as 12 on a 12-hour clock, so the AM/PM flag is needed to tell midnight from
    // noon.
    EXPECT_EQ(v.GetHourIn12HourFormatLocal(), 12);
    EXPECT_FALSE(v.IsPMTimeLocal());
    EXPECT_EQ(v.GetMinuteLocal(), 5);
    EXPECT_EQ(v.GetSecondLocal(), 6);
    EXPECT_EQ(v.GetDayOfWeekLocal(), CVRBaseDateTime::kThursday);
    EXPECT_EQ(v.GetHourInMilitaryFormatGMT(), 4);
    EXPECT_EQ(v.GetHourIn12HourFormatGMT(), 4);
    EXPECT_FALSE(v.IsPMTimeGMT());
    // This is the offset for the value's own date, in hours and negative west of Greenwich: July
    // gives -4.
    EXPECT_EQ(v.GetThisTimeZoneDifferenceInHours(), -4);
    // The local variant counts the seconds to the local clock reading, which is four hours behind,
    // so it is the smaller number by 14400.
    EXPECT_EQ(v.GetSecondsSince1970GMT() - v.GetSecondsSince1970Local(), 4 * 3600);

    CVRDateTime pm = Utc({2024, 1, 1, 13, 0, 0});
    EXPECT_EQ(pm.GetHourIn12HourFormatGMT(), 1);
    EXPECT_TRUE(pm.IsPMTimeGMT());
    EXPECT_EQ(pm.GetHourIn12HourFormatLocal(), 8);
    CVRDateTime unset;
    // An unset value reports 0, which cannot be mistaken for a real 12-hour reading since those
    // run from 1 to 12.
    EXPECT_EQ(unset.GetHourIn12HourFormatLocal(), 0);
    EXPECT_EQ(unset.GetDayOfWeekLocal(), CVRBaseDateTime::kInvalidWeekday);
}

// ---------------------------------------------------------------------------
// Calendar steps keep the local clock

TEST_F(ZoneTest, CalendarStepsKeepTheLocalClockAcrossDaylightSaving) {
    // The steps must land on the same local clock time even if the UTC offset changes on the way.
    // From March 9 10:00 EST (15:00 UTC), one day leads to March 10 10:00 EDT (14:00 UTC), a step
    // of 23 hours; the November row takes 25, and the Lord Howe rows 23.5 and 24.5. Month steps
    // that hit a shorter month stop at its last day, so January 31 plus one month is February 29
    // in 2024 and February 28 in 2023.
    enum Unit { kDays, kWeeks, kMonths, kYears, kMonthsLocal };
    struct Row {
        const char* zone;
        YMDHMS local;
        Unit unit;
        int n;
        YMDHMS expectedLocal;
    } rows[] = {
        {"America/New_York", {2024, 3, 9, 10, 0, 0}, kDays, 1, {2024, 3, 10, 10, 0, 0}},
        {"America/New_York", {2024, 3, 10, 10, 0, 0}, kDays, -1, {2024, 3, 9, 10, 0, 0}},
        {"America/New_York", {2024, 11, 2, 10, 0, 0}, kDays, 1, {2024, 11, 3, 10, 0, 0}},
        {"America/New_York", {2024, 3, 5, 23, 30, 0}, kWeeks, 1, {2024, 3, 12, 23, 30, 0}},
        {"America/New_York", {2024, 2, 15, 10, 0, 0}, kMonths, 1, {2024, 3, 15, 10, 0, 0}},
        {"America/New_York", {2024, 10, 15, 10, 0, 0}, kMonths, 1, {2024, 11, 15, 10, 0, 0}},
        {"America/New_York", {2024, 1, 15, 10, 0, 0}, kYears, 1, {2025, 1, 15, 10, 0, 0}},
        {"America/New_York", {2023, 7, 1, 9, 0, 0}, kYears, 1, {2024, 7, 1, 9, 0, 0}},
        {"America/New_York", {2024, 2, 15, 10, 0, 0}, kMonthsLocal, 1, {2024, 3, 15, 10, 0, 0}},
        {"America/New_York", {2024, 1, 31, 22, 0, 0}, kMonthsLocal, 1, {2024, 2, 29, 22, 0, 0}},
        {"America/New_York", {2023, 1, 31, 22, 0, 0}, kMonthsLocal, 1, {2023, 2, 28, 22, 0, 0}},
        {"America/New_York", {2024, 3, 31, 12, 0, 0}, kMonthsLocal, -1, {2024, 2, 29, 12, 0, 0}},
        // Lord Howe Island moves its clock by half an hour.
        {"Australia/Lord_Howe", {2024, 10, 5, 10, 0, 0}, kDays, 1, {2024, 10, 6, 10, 0, 0}},
        {"Australia/Lord_Howe", {2024, 4, 6, 10, 0, 0}, kDays, 1, {2024, 4, 7, 10, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.zone) + " unit " + std::to_string(r.unit) + " n " + std::to_string(r.n) +
                     " from " + std::to_string(r.local.mo) + "/" + std::to_string(r.local.d));
        // Has to precede FromLocal, which reads the row's fields in the zone in force.
        UseZone(r.zone);
        CVRDateTime v = FromLocal(r.local);
        switch (r.unit) {
            case kDays: v.IncrementByDays(r.n); break;
            case kWeeks: v.IncrementByWeeks(r.n); break;
            case kMonths: v.IncrementByMonths(r.n); break;
            case kYears: v.IncrementByYears(r.n); break;
            case kMonthsLocal: v.IncrementByMonthsLocal(r.n); break;
        }
        ExpectLocal(v, r.expectedLocal);
    }
}

TEST_F(ZoneTest, StepsThroughTheBaseSlotsAlsoKeepTheClock) {
    CVRDateTime v = FromLocal({2024, 3, 9, 10, 0, 0});
    // Calling through the base reference checks that the step is dispatched virtually. A version
    // bound to the base class that added a plain 24 hours would show 11:00 instead of 10:00 here.
    CVRBaseDateTime& base = v;
    base.IncrementByDays(1);
    ExpectLocal(v, {2024, 3, 10, 10, 0, 0});
}

TEST_F(ZoneTest, PlainSecondStepsDoNotCorrect) {
    CVRDateTime v = FromLocal({2024, 3, 9, 10, 0, 0});
    // Hours, minutes and seconds are elapsed time. From 15:00 UTC on March 9, 24 hours lead to
    // 15:00 UTC on March 10, which is 11:00 on the clock because the offset went from -5 to -4
    // hours in between.
    v.IncrementByHours(24);
    ExpectLocal(v, {2024, 3, 10, 11, 0, 0});
    v.IncrementByMinutes(-60);
    v.IncrementBySeconds(30);
    ExpectLocal(v, {2024, 3, 10, 10, 0, 30});
    // Noon on the last representable day plus 24 hours passes the end of year 9999. The value
    // becomes unset; it is neither held at the limit nor left as it was.
    CVRDateTime end(9999, 12, 31, 12, 0, 0);
    end.IncrementByHours(24);
    EXPECT_FALSE(end.IsDateTimeSet());
}

TEST_F(ZoneTest, DifferencesAndNow) {
    CVRDateTime a = Utc({2024, 1, 1, 12, 0, 0}), b = Utc({2024, 1, 1, 10, 30, 0}), unset;
    EXPECT_DOUBLE_EQ(a.GetDifferenceInSecondsSince(b), 5400.0);
    EXPECT_DOUBLE_EQ(a.GetDifferenceInMinutesSince(b), 90.0);
    EXPECT_DOUBLE_EQ(b.GetDifferenceInHoursSince(a), -1.5);
    // A difference that involves an unset value is 0, the same answer as for two equal times, so a
    // caller who has to tell them apart must check IsDateTimeSet first.
    EXPECT_DOUBLE_EQ(a.GetDifferenceInSecondsSince(unset), 0.0);

    CVRDateTime::SetCurrentTimeSource([]() -> time_t { return 1715782500; });  // 2024-05-15 14:15:00 UTC
    ExpectFields(CVRDateTime::Now(), {2024, 5, 15, 14, 15, 0});
    // This construction type stores the local clock reading itself in the fields: 14:15 UTC is
    // kept as 10:15. Converting such a value to local time again would shift it twice.
    ExpectFields(CVRDateTime(kDateTimeNowLocal), {2024, 5, 15, 10, 15, 0});
    EXPECT_EQ(CVRDateTime::GetTimeZoneDifferenceInHours(), -4);
    // A CVRDate built from the current time keeps the day and sets the time to midnight.
    CVRDate today(kDateTimeNowGMT);
    ExpectFields(today, {2024, 5, 15, 0, 0, 0});

    CVRDateTime fromSeconds;
    // Negative counts are valid: minus one day is December 31, 1969.
    EXPECT_TRUE(fromSeconds.SetDateTimeFromSeconds(-86400));
    ExpectFields(fromSeconds, {1969, 12, 31, 0, 0, 0});
    CVRDateTime mac;
    // The count starts at local midnight and the value is stored as UTC, so zero seconds in New
    // York reads as 05:00.
    EXPECT_TRUE(mac.SetDateTimeFromMacSeconds(0));  // 1904-01-01 00:00 local
    ExpectFields(mac, {1904, 1, 1, 5, 0, 0});
    // Works on the stored fields, not on local ones: 05:00 UTC goes back to 00:00 of the same UTC
    // day, which in New York is the evening before.
    mac.ClearTimePortion();
    ExpectFields(mac, {1904, 1, 1, 0, 0, 0});
    // Counted from 1904 this number would still fall in the year 2040, well inside the supported
    // range, so the refusal concerns the value itself and not its size.
    EXPECT_FALSE(mac.SetDateTimeFromMacSeconds(0xFFFFFFFFu));
}

TEST_F(ZoneTest, ConstructionTypes) {
    EXPECT_TRUE(CVRDateTime(kDateTimeInfinitelyOld).IsDateTimeInfinitelyOld());
    EXPECT_TRUE(CVRDateTime(kDateTimeInfinitelyNew).IsDateTimeInfinitelyNew());
    // For this type number, as for number 0 given to CVRDate below, the constructor has to leave
    // the value unset and not fall back to some default time.
    EXPECT_FALSE(CVRDateTime(static_cast<DateTimeConstructionType>(9)).IsDateTimeSet());
    EXPECT_TRUE(CVRDate(kDateTimeInfinitelyOld).IsDateTimeInfinitelyOld());
    EXPECT_FALSE(CVRDate(static_cast<DateTimeConstructionType>(0)).IsDateTimeSet());
    // An impossible day is rejected and not carried over into March.
    EXPECT_FALSE(CVRDateTime(2024, 2, 30).IsDateTimeSet());
    // The fourth argument is a count of seconds into the day here, not an hour: 3661 is 3600 + 60
    // + 1, hence 01:01:01.
    ExpectFields(CVRDateTime(2024, 2, 29, 3661u), {2024, 2, 29, 1, 1, 1});
}

// ---------------------------------------------------------------------------
// Relative ranges on a fixed clock

time_t gNow = 0;
// Reads gNow at each call, so a test can move the clock by storing a new time without installing
// another function.
time_t FixedNow() {
    return gNow;
}

// Freezes the clock at a local time in the current zone. It goes through mktime and not through
// the class under test, so a mistake in the class's own local conversion cannot cancel itself out
// in the expectations.
void SetNowLocal(const YMDHMS& local) {
    struct tm tm;
    // Clears further members that the platform's struct tm may have, so that mktime is not handed
    // indeterminate values.
    std::memset(&tm, 0, sizeof tm);
    // struct tm counts years from 1900 and months from 0, so 2024-05 is stored as 124 and 4.
    tm.tm_year = local.y - 1900;
    tm.tm_mon = local.mo - 1;
    tm.tm_mday = local.d;
    tm.tm_hour = local.h;
    tm.tm_min = local.mi;
    tm.tm_sec = local.s;
    // A negative value asks mktime to work out whether summer time applies. With 0 a May time of
    // 10:15 would be taken as winter time and end up as 11:15 on the actual clock.
    tm.tm_isdst = -1;
    gNow = mktime(&tm);
    CVRDateTime::SetCurrentTimeSource(FixedNow);
}

TEST_F(ZoneTest, RelativeRangesOfDateTimes) {
    // All setters share this signature, so one table can name the method to run in each row.
    typedef void (CVRDateTime::*Setter)();
    struct Row {
        // The local clock time at which the setter runs. It is the setter's sole input, since the
        // value it is called on starts out unset.
        YMDHMS now;
        Setter setter;
        const char* name;
        YMDHMS expectedLocal;
    } rows[] = {
        // Wednesday 2024-05-15 10:15
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToFirstSecondOfTodayLocal, "today first", {2024, 5, 15, 0, 0, 0}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToLastSecondOfTodayLocal, "today last", {2024, 5, 15, 23, 59, 59}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToFirstSecondOfYesterdayLocal, "yesterday first", {2024, 5, 14, 0, 0, 0}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToLastSecondOfYesterdayLocal, "yesterday last", {2024, 5, 14, 23, 59, 59}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToFirstSecondOfTomorrowLocal, "tomorrow first", {2024, 5, 16, 0, 0, 0}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToLastSecondOfTomorrowLocal, "tomorrow last", {2024, 5, 16, 23, 59, 59}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToFirstSecondOfThisWeekLocal, "week first", {2024, 5, 12, 0, 0, 0}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToLastSecondOfThisWeekLocal, "week last", {2024, 5, 18, 23, 59, 59}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToFirstSecondOfLastWeekLocal, "last week first", {2024, 5, 5, 0, 0, 0}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToLastSecondOfLastWeekLocal, "last week last", {2024, 5, 11, 23, 59, 59}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToFirstSecondOfNextWeekLocal, "next week first", {2024, 5, 19, 0, 0, 0}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToLastSecondOfNextWeekLocal, "next week last", {2024, 5, 25, 23, 59, 59}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToFirstSecondOfThisMonthLocal, "month first", {2024, 5, 1, 0, 0, 0}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToLastSecondOfThisMonthLocal, "month last", {2024, 5, 31, 23, 59, 59}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToFirstSecondOfLastMonthLocal, "last month first", {2024, 4, 1, 0, 0, 0}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToLastSecondOfLastMonthLocal, "last month last", {2024, 4, 30, 23, 59, 59}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToFirstSecondOfNextMonthLocal, "next month first", {2024, 6, 1, 0, 0, 0}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToLastSecondOfNextMonthLocal, "next month last", {2024, 6, 30, 23, 59, 59}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToFirstSecondOfThisYearLocal, "year first", {2024, 1, 1, 0, 0, 0}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToLastSecondOfThisYearLocal, "year last", {2024, 12, 31, 23, 59, 59}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToFirstSecondOfLastYearLocal, "last year first", {2023, 1, 1, 0, 0, 0}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToLastSecondOfLastYearLocal, "last year last", {2023, 12, 31, 23, 59, 59}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToFirstSecondOfNextYearLocal, "next year first", {2025, 1, 1, 0, 0, 0}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToLastSecondOfNextYearLocal, "next year last", {2025, 12, 31, 23, 59, 59}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToFirstSecondOfThisHourLocal, "hour first", {2024, 5, 15, 10, 0, 0}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToLastSecondOfThisHourLocal, "hour last", {2024, 5, 15, 10, 59, 59}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToFirstSecondOfLastHourLocal, "last hour first", {2024, 5, 15, 9, 0, 0}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToLastSecondOfLastHourLocal, "last hour last", {2024, 5, 15, 9, 59, 59}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToFirstSecondOfNextHourLocal, "next hour first", {2024, 5, 15, 11, 0, 0}},
        {{2024, 5, 15, 10, 15, 0}, &CVRDateTime::SetToLastSecondOfNextHourLocal, "next hour last", {2024, 5, 15, 11, 59, 59}},
        // Leap February.
        {{2024, 2, 10, 8, 0, 0}, &CVRDateTime::SetToLastSecondOfThisMonthLocal, "leap month last", {2024, 2, 29, 23, 59, 59}},
        {{2023, 2, 10, 8, 0, 0}, &CVRDateTime::SetToLastSecondOfThisMonthLocal, "month last", {2023, 2, 28, 23, 59, 59}},
        {{2024, 3, 31, 8, 0, 0}, &CVRDateTime::SetToLastSecondOfLastMonthLocal, "last month last", {2024, 2, 29, 23, 59, 59}},
        // Sunday of the spring change: the week starts that day, before the change.
        {{2024, 3, 10, 12, 0, 0}, &CVRDateTime::SetToFirstSecondOfThisWeekLocal, "week first", {2024, 3, 10, 0, 0, 0}},
        {{2024, 3, 10, 12, 0, 0}, &CVRDateTime::SetToLastSecondOfThisWeekLocal, "week last", {2024, 3, 16, 23, 59, 59}},
        {{2024, 3, 10, 12, 0, 0}, &CVRDateTime::SetToFirstSecondOfLastWeekLocal, "last week first", {2024, 3, 3, 0, 0, 0}},
        {{2024, 3, 10, 12, 0, 0}, &CVRDateTime::SetToLastSecondOfYesterdayLocal, "yesterday last", {2024, 3, 9, 23, 59, 59}},
        {{2024, 11, 3, 12, 0, 0}, &CVRDateTime::SetToLastSecondOfTodayLocal, "fall-back today last", {2024, 11, 3, 23, 59, 59}},
        // Saturday: the week still started on the Sunday before.
        {{2024, 5, 18, 23, 0, 0}, &CVRDateTime::SetToFirstSecondOfThisWeekLocal, "week first", {2024, 5, 12, 0, 0, 0}},
        // New Year's Day, a Wednesday: the week and the month reach back into the old year.
        {{2025, 1, 1, 9, 0, 0}, &CVRDateTime::SetToFirstSecondOfThisWeekLocal, "week first", {2024, 12, 29, 0, 0, 0}},
        {{2025, 1, 1, 9, 0, 0}, &CVRDateTime::SetToLastSecondOfLastWeekLocal, "last week last", {2024, 12, 28, 23, 59, 59}},
        {{2025, 1, 1, 9, 0, 0}, &CVRDateTime::SetToLastSecondOfThisWeekLocal, "week last", {2025, 1, 4, 23, 59, 59}},
        {{2025, 1, 1, 9, 0, 0}, &CVRDateTime::SetToFirstSecondOfLastMonthLocal, "last month first", {2024, 12, 1, 0, 0, 0}},
        {{2025, 1, 1, 9, 0, 0}, &CVRDateTime::SetToFirstSecondOfYesterdayLocal, "yesterday", {2024, 12, 31, 0, 0, 0}},
        {{2025, 1, 1, 9, 0, 0}, &CVRDateTime::SetToFirstSecondOfLastYearLocal, "last year first", {2024, 1, 1, 0, 0, 0}},
        {{2024, 12, 31, 23, 30, 0}, &CVRDateTime::SetToFirstSecondOfNextHourLocal, "next hour", {2025, 1, 1, 0, 0, 0}},
        {{2024, 12, 31, 23, 30, 0}, &CVRDateTime::SetToFirstSecondOfNextWeekLocal, "next week", {2025, 1, 5, 0, 0, 0}},
        {{2024, 12, 31, 23, 30, 0}, &CVRDateTime::SetToLastSecondOfNextMonthLocal, "next month last", {2025, 1, 31, 23, 59, 59}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " at " + std::to_string(r.now.y) + "-" + std::to_string(r.now.mo) + "-" +
                     std::to_string(r.now.d));
        // Has to come before the setter, which takes today, this week and so on from the clock.
        // Weeks run from Sunday to Saturday: on Wednesday, May 15 the current week is May 12 to
        // 18, the last one May 5 to 11 and the next one May 19 to 25.
        SetNowLocal(r.now);
        CVRDateTime v;
        (v.*r.setter)();
        // Being in the test body, this ASSERT ends the whole test at the first row left unset, so
        // later rows are not run.
        ASSERT_TRUE(v.IsDateTimeSet());
        ExpectLocal(v, r.expectedLocal);
    }

    // Stored as UTC: Sunday 2024-05-12 00:00 EDT is 04:00 UTC.
    SetNowLocal({2024, 5, 15, 10, 15, 0});
    // The loop compares local readings. This one value is checked in its stored form as well, to
    // pin down that the setters produce a UTC instant and not a local clock reading kept in the
    // fields.
    CVRDateTime week;
    week.SetToFirstSecondOfThisWeekLocal();
    ExpectFields(week, {2024, 5, 12, 4, 0, 0});
}

TEST_F(ZoneTest, LastSecondOfTheStoredMonth) {
    // The month and its end are taken from the stored fields, with no shift to the zone: October
    // 31 03:00 becomes 23:59:59 on that same stored day, whereas the end of the local day in
    // Berlin would be 22:59:59 UTC. The February rows cover a leap year and a value that already
    // is the last second. The year 9999 row rules out a route through the first day of the next
    // month, which would be out of range.
    struct Row {
        YMDHMS value, expected;
    } rows[] = {
        {{2024, 2, 10, 8, 0, 0}, {2024, 2, 29, 23, 59, 59}},
        {{2023, 2, 28, 23, 59, 59}, {2023, 2, 28, 23, 59, 59}},
        {{2024, 12, 1, 0, 0, 0}, {2024, 12, 31, 23, 59, 59}},
        {{2024, 10, 31, 3, 0, 0}, {2024, 10, 31, 23, 59, 59}},
        // Berlin left summer time on 2021-10-31: stepping back a day with a
        // zone correction would land on the 30th.
        {{2021, 10, 5, 0, 0, 0}, {2021, 10, 31, 23, 59, 59}},
        {{9999, 12, 5, 0, 0, 0}, {9999, 12, 31, 23, 59, 59}},
    };
    for (const Row& r : rows) {
        UseZone("Europe/Berlin");
        CVRDateTime v = Utc(r.value);
        v.SetToLastSecondOfMonthLocal();
        ExpectFields(v, r.expected);
    }
    // There is no month to find the end of, so the value stays unset and does not pick up the
    // current month.
    CVRDateTime unset;
    unset.SetToLastSecondOfMonthLocal();
    EXPECT_FALSE(unset.IsDateTimeSet());
}

TEST_F(ZoneTest, RelativeDates) {
    // Unlike the date-time setters, these report success. They also store the local calendar day
    // at 00:00 in the fields, not the UTC instant of local midnight: the first day of the week is
    // kept as May 12 00:00 here, while the date-time setter keeps 04:00.
    typedef bool (CVRDate::*Setter)();
    struct Row {
        YMDHMS now;
        Setter setter;
        const char* name;
        int y, m, d;
    } rows[] = {
        {{2024, 5, 15, 22, 0, 0}, &CVRDate::SetToToday, "today", 2024, 5, 15},  // 02:00 UTC the next day
        {{2024, 5, 15, 22, 0, 0}, &CVRDate::SetToYesterday, "yesterday", 2024, 5, 14},
        {{2024, 5, 15, 22, 0, 0}, &CVRDate::SetToFirstDayOfThisWeek, "week first", 2024, 5, 12},
        {{2024, 5, 15, 22, 0, 0}, &CVRDate::SetToLastDayOfThisWeek, "week last", 2024, 5, 18},
        {{2024, 5, 15, 22, 0, 0}, &CVRDate::SetToFirstDayOfLastWeek, "last week first", 2024, 5, 5},
        {{2024, 5, 15, 22, 0, 0}, &CVRDate::SetToLastDayOfLastWeek, "last week last", 2024, 5, 11},
        {{2024, 5, 15, 22, 0, 0}, &CVRDate::SetToFirstDayOfThisMonth, "month first", 2024, 5, 1},
        {{2024, 5, 15, 22, 0, 0}, &CVRDate::SetToLastDayOfThisMonth, "month last", 2024, 5, 31},
        {{2024, 5, 15, 22, 0, 0}, &CVRDate::SetToFirstDayOfLastMonth, "last month first", 2024, 4, 1},
        {{2024, 5, 15, 22, 0, 0}, &CVRDate::SetToLastDayOfLastMonth, "last month last", 2024, 4, 30},
        {{2024, 5, 15, 22, 0, 0}, &CVRDate::SetToFirstDayOfThisYear, "year first", 2024, 1, 1},
        {{2024, 5, 15, 22, 0, 0}, &CVRDate::SetToLastDayOfThisYear, "year last", 2024, 12, 31},
        {{2024, 5, 15, 22, 0, 0}, &CVRDate::SetToFirstDayOfLastYear, "last year first", 2023, 1, 1},
        {{2024, 5, 15, 22, 0, 0}, &CVRDate::SetToLastDayOfLastYear, "last year last", 2023, 12, 31},
        {{2024, 3, 2, 9, 0, 0}, &CVRDate::SetToLastDayOfLastMonth, "leap", 2024, 2, 29},
        {{2024, 2, 2, 9, 0, 0}, &CVRDate::SetToLastDayOfThisMonth, "leap", 2024, 2, 29},
        {{2025, 1, 2, 9, 0, 0}, &CVRDate::SetToFirstDayOfThisWeek, "year boundary week", 2024, 12, 29},
        {{2025, 1, 2, 9, 0, 0}, &CVRDate::SetToLastDayOfThisWeek, "year boundary week", 2025, 1, 4},
        {{2025, 1, 2, 9, 0, 0}, &CVRDate::SetToFirstDayOfLastWeek, "year boundary last week", 2024, 12, 22},
        {{2025, 1, 2, 9, 0, 0}, &CVRDate::SetToFirstDayOfLastMonth, "year boundary month", 2024, 12, 1},
        {{2024, 5, 12, 9, 0, 0}, &CVRDate::SetToFirstDayOfThisWeek, "on a Sunday", 2024, 5, 12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetNowLocal(r.now);
        CVRDate d;
        ASSERT_TRUE((d.*r.setter)());
        // At 22:00 in New York it is already May 16 in UTC, so a setter that took the UTC day
        // would return the 16th for today. The zeros check that no time of day is left over.
        ExpectFields(d, {r.y, r.m, r.d, 0, 0, 0});
    }
}

// ---------------------------------------------------------------------------
// Dates

TEST_F(ZoneTest, DateHelpers) {
    CVRDate unset;
    EXPECT_FALSE(CVRDate(2024, 2, 30).IsDateTimeSet());
    // Unset dates give harmless answers: not a weekend, and empty names for day and month.
    EXPECT_FALSE(unset.IsWeekend());
    EXPECT_EQ(Str(unset.GetDayShortString()), "");
    EXPECT_EQ(Str(unset.GetMonthShortString()), "");

    struct Row {
        int d;
        bool weekend;
        // Day of the month expected after SetToMondayIfWeekend: Saturday the 11th and Sunday the
        // 12th both move forward to Monday the 13th, while weekdays such as Friday the 17th stay
        // where they are.
        int mondayIfWeekend;
        const char* day;
    } rows[] = {{11, true, 13, "Sat"}, {12, true, 13, "Sun"}, {13, false, 13, "Mon"}, {17, false, 17, "Fri"}};
    for (const Row& r : rows) {
        CVRDate d(2024, 5, static_cast<short>(r.d));
        EXPECT_EQ(d.IsWeekend(), r.weekend) << r.d;
        EXPECT_EQ(Str(d.GetDayShortString()), r.day);
        EXPECT_EQ(Str(d.GetMonthShortString()), "May");
        // Changes the date in place, so the weekend flag and the day name have to be checked
        // before this call.
        d.SetToMondayIfWeekend();
        EXPECT_EQ(d.GetBaseDayGMT(), r.mondayIfWeekend);
    }
    // The argument selects the first day of the week: true means Sunday, false means Monday. May
    // 12, 2024 is a Sunday, so the same date passes with one setting and fails with the other.
    EXPECT_TRUE(CVRDate(2024, 5, 12).IsStartOfWeek(true));
    EXPECT_FALSE(CVRDate(2024, 5, 12).IsStartOfWeek(false));
    EXPECT_TRUE(CVRDate(2024, 5, 13).IsStartOfWeek(false));

    // A date's midnight read as UTC is the previous evening in New York.
    CVRDate d(2024, 3, 1);
    EXPECT_EQ(d.GetDayLocal(), 29);
    EXPECT_EQ(d.GetMonthLocal(), 2);
    EXPECT_EQ(d.GetYearLocal(), 2024);

    CVRDate fromDateTime;
    // The two setters differ in the day they take. 02:00 UTC on March 1 is 21:00 on February 29 in
    // New York, so the first keeps March 1 and the local one below keeps February 29. In both
    // cases the time is dropped.
    EXPECT_TRUE(fromDateTime.SetDateOnlyFromDateTimeValue(Utc({2024, 3, 1, 2, 0, 0})));
    ExpectFields(fromDateTime, {2024, 3, 1, 0, 0, 0});
    EXPECT_TRUE(fromDateTime.SetLocalDateOnlyFromDateTimeValue(Utc({2024, 3, 1, 2, 0, 0})));
    ExpectFields(fromDateTime, {2024, 2, 29, 0, 0, 0});
    // With slashes the month comes first, so this is March 4.
    EXPECT_TRUE(fromDateTime.SetDate("3/4/2024"));
    ExpectFields(fromDateTime, {2024, 3, 4, 0, 0, 0});
}

TEST_F(ZoneTest, DateTextForms) {
    CVRDate d(2024, 3, 4), unset;
    CZQString out;
    // This form does not pad with zeros, in contrast to GetShortDate further down, which gives
    // 03/04/2024.
    EXPECT_EQ(Str(d.FormatMMDDYYYYString(out)), "3/4/2024");
    EXPECT_EQ(Str(unset.FormatMMDDYYYYString(out)), "0/0/0");
    EXPECT_EQ(Str(d.FormatDateToIso8601(out)), "2024-03-04T00:00:00Z");
    EXPECT_EQ(Str(d.FormatDateOnlyToIso8601(out)), "2024-03-04");
    // Marks the output string, to show that the ISO functions leave it untouched for an unset
    // date. The slash form above behaves differently and overwrites it with 0/0/0.
    out = "kept";
    EXPECT_EQ(Str(unset.FormatDateToIso8601(out)), "kept");
    EXPECT_EQ(Str(unset.FormatDateOnlyToIso8601(out)), "kept");
    // The variant without an output argument has nothing to keep and returns an empty string.
    EXPECT_EQ(Str(unset.FormatDateOnlyToIso8601()), "");
    EXPECT_TRUE(d.GetDateSoapFormat(out));
    EXPECT_EQ(Str(out), "2024-03-04");
    out = "kept";
    // Here the failure can be seen from the return value, and the caller's string still holds its
    // old text.
    EXPECT_FALSE(unset.GetDateSoapFormat(out));
    EXPECT_EQ(Str(out), "kept");
    EXPECT_EQ(Str(d.GetShortDate(out)), "03/04/2024");
    EXPECT_EQ(Str(d.GetLongDate(out)), "Mon Mar 04 2024");
    EXPECT_EQ(Str(d.GetShortDateForCurrentLocale(out)), "03/04/24");
}

TEST_F(ZoneTest, IsoDateChecks) {
    struct Row {
        const char* text;
        // The two checks differ in both directions. The date check compares the pattern and ranges
        // but accepts February 30; the date-time check refuses it, yet accepts a plain date as
        // well as a date with a time. Both accept years from 1753 to 7999 and insist on two-digit
        // months and days.
        bool date, dateTime;
    } rows[] = {
        {"2024-01-05", true, true},
        {"1753-01-01", true, true},
        {"1752-12-31", false, false},
        {"7999-12-31", true, true},
        {"8000-01-01", false, false},
        {"2024-1-05", false, false},
        {"2024-13-05", false, false},
        {"2024-01-32", false, false},
        {"2024-02-30", true, false},  // the pattern check does not know month lengths
        {"2024-01-05T10:00:00", false, true},
        {"2024/01/05", false, false},
        {"", false, false},
    };
    for (const Row& r : rows) {
        CZQString t(r.text);
        EXPECT_EQ(CVRDate::IsStringIso8601DateFormat(t), r.date) << r.text;
        EXPECT_EQ(CVRDateTime::IsStringIso8601DateTimeFormat(t), r.dateTime) << r.text;
    }
    CVRDateTime iso = CVRDateTime::CreateFromIso8601(CZQString("2024-05-06T07:08:09Z"));
    ExpectFields(iso, {2024, 5, 6, 7, 8, 9});
    // The year is below the lower limit of 1753 that the format checks apply, so no value is
    // created.
    EXPECT_FALSE(CVRDateTime::CreateFromIso8601(CZQString("1700-05-06T07:08:09Z")).IsDateTimeSet());
    // A date without a time is not enough for this function, although
    // IsStringIso8601DateTimeFormat accepts such text. A positive answer from that check therefore
    // does not guarantee a set value here.
    EXPECT_FALSE(CVRDateTime::CreateFromIso8601(CZQString("2024-05-06")).IsDateTimeSet());
}

TEST_F(ZoneTest, SoapAndIsoDateTimeTexts) {
    struct Row {
        const char* text;
        // Success and change are separate columns because a run of blanks, the text an unset value
        // writes in SOAP form, is accepted without touching the target.
        bool ok;
        bool changed;
        YMDHMS expected;
    } rows[] = {
        {"2024-03-01T01:30:00+02:00", true, true, {2024, 2, 29, 23, 30, 0}},
        {"2024-03-01T01:30:00-05:00", true, true, {2024, 3, 1, 6, 30, 0}},
        {"2024-03-01T01:30:00+05:30", true, true, {2024, 2, 29, 20, 0, 0}},
        {"2024-03-01T01:30:00Z", true, true, {2024, 3, 1, 1, 30, 0}},
        {"2024-03-01T01:30:00", true, true, {2024, 3, 1, 1, 30, 0}},
        {"2024-03-01 01:30:00", true, true, {2024, 3, 1, 1, 30, 0}},
        {"2024-03-01T01:30:00.250+02:00", true, true, {2024, 2, 29, 23, 30, 0}},
        {"2024-03-01T01:30:00.250Z", true, true, {2024, 3, 1, 1, 30, 0}},
        {"2024-03-01T01:30:00+02", true, true, {2024, 3, 1, 1, 30, 0}},  // zone too short to read
        {"                   ", true, false, {}},
        {"2024-03-01", false, false, {}},
        {"2024-13-01T01:30:00", false, false, {}},
        {"2024-02-30T01:30:00", false, false, {}},
        {"2024-03-01T24:30:00", false, false, {}},
        {"2024-03-01X01:30:00", false, false, {}},
        // A zone whose hour or minute places are not digits names no
        // instant: the text is refused and the value kept.
        {"2024-03-01T01:30:00+ab:cd", false, false, {}},
        {"2024-03-01T01:30:00+0x:00", false, false, {}},
        {"2024-03-01T01:30:00-05:3x", false, false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // A valid starting value makes the three outcomes distinct: replaced, kept, or cleared.
        // The zone offset is subtracted to get UTC, so 01:30+02:00 becomes 23:30 on the day before
        // and 01:30-05:00 becomes 06:30. Fractions of a second are dropped.
        CVRDateTime v = Utc({2000, 1, 1, 0, 0, 0});
        CVRDateTime before = v;
        EXPECT_EQ(v.SetDateTimeFromSoap(r.text), r.ok);
        // Refused text must leave the old value in place. This differs from SetDateTimeGMT and
        // from CVRDate::SetDateSoapFormat, which clear the value on failure.
        if (r.changed)
            ExpectFields(v, r.expected);
        else
            EXPECT_TRUE(v == before);
    }
    CVRDateTime v = Utc({2000, 1, 1, 0, 0, 0});
    // A null pointer is handled like blank text: success, and no change.
    EXPECT_TRUE(v.SetDateTimeFromSoap(nullptr));
    ExpectFields(v, {2000, 1, 1, 0, 0, 0});
    // Pushed out of range by the zone: stored as unset.
    EXPECT_TRUE(v.SetDateTimeFromSoap("0001-01-01T00:30:00+01:00"));
    // The return value is true all the same, since the text itself could be read: 00:30 in a zone
    // one hour ahead is 23:30 on the last day of year 0. Callers who need a usable value have to
    // check IsDateTimeSet as well.
    EXPECT_FALSE(v.IsDateTimeSet());
}

TEST_F(ZoneTest, DateTimeTextForms) {
    CVRDateTime v = Utc({2024, 7, 4, 3, 5, 6}), unset;  // 2024-07-03 23:05:06 EDT
    CZQString out;
    // The flag switches zero padding on; without it the same time reads 23:5:6.
    EXPECT_EQ(Str(v.FormatMMDDYYYYHHMMSSLocalString(out, true)), "07/03/2024 23:05:06");
    EXPECT_EQ(Str(v.FormatMMDDYYYYHHMMSSLocalString(out, false)), "7/3/2024 23:5:6");
    EXPECT_EQ(Str(v.FormatMMDDYYYYHHMMSSGMTString(out)), "7/4/2024 3:5:6");
    // The year has four digits in this form, so the text is 14 characters long, and its
    // alphabetical order is also the order in time.
    EXPECT_EQ(Str(v.FormatYYMMDDHHMMSSGMTString(out)), "20240704030506");
    EXPECT_EQ(Str(v.FormatDateTimeToIso8601(out)), "2024-07-04T03:05:06Z");
    // Unset values come out as zeros in the ISO form and in the compact form below, so these texts
    // alone do not show an error the way an empty string would.
    EXPECT_EQ(Str(unset.FormatDateTimeToIso8601()), "0000-00-00T00:00:00Z");
    EXPECT_EQ(Str(unset.FormatYYMMDDHHMMSSGMTString(out)), "00000000000000");
    EXPECT_TRUE(v.GetDateTimeSoapFormatGMT(out));
    EXPECT_EQ(Str(out), "2024-07-04T03:05:06-00:00");
    // On failure the output is overwritten with blanks, whereas the date's GetDateSoapFormat keeps
    // the old text. SetDateTimeFromSoap accepts these blanks again as no change.
    EXPECT_FALSE(unset.GetDateTimeSoapFormatGMT(out));
    EXPECT_EQ(Str(out), "                   ");
    EXPECT_TRUE(v.GetDateTimeSoapFormatLocal(out));
    EXPECT_EQ(Str(out), "2024-07-03T23:05:06-04:00");

    // The value itself does not change with the zone. Kolkata is 5:30 ahead, so 03:05:06 UTC is
    // written as 08:35:06+05:30.
    UseZone("Asia/Kolkata");
    EXPECT_TRUE(v.GetDateTimeSoapFormatLocal(out));
    EXPECT_EQ(Str(out), "2024-07-04T08:35:06+05:30");
    CVRDateTime back;
    // Reading the text back subtracts the written offset, 08:35:06 - 5:30 = 03:05:06, and gives
    // the original instant. The temporary string from Str lives until the end of the full
    // expression, so the pointer stays valid during the call.
    EXPECT_TRUE(back.SetDateTimeFromSoap(Str(out).c_str()));
    EXPECT_TRUE(back == v);
}

TEST_F(ZoneTest, LocaleOutputOfCopies) {
    // This setting is static and shared by all values, so it is fixed here to make the AM/PM texts
    // below independent of what ran before.
    CVRBaseDateTime::SetLinuxTime24HourFormat(false);
    CVRDateTime v = Utc({2024, 7, 4, 3, 5, 6}), unset;  // 2024-07-03 23:05:06 EDT
    CZQString out;
    struct Row {
        // Holds a copy of the text. The calls in the table run one after another while the array
        // is initialized and each writes to the same out, so a reference would show the last
        // result in all rows.
        std::string got;
        const char* expected;
    } rows[] = {
        {Str(v.GetShortDateGMT(out)), "07/04/2024"},
        {Str(v.GetLongDateGMT(out)), "Thu Jul 04 2024"},
        {Str(v.GetShortTimeGMT(out)), "03:05 AM"},
        {Str(v.GetShortTimeGMT(out, true, true)), "03:05:06"},
        {Str(v.GetShortDateTimeGMT(out, true)), "07/04/2024 03:05:06 AM"},
        {Str(v.GetLongDateTimeGMT(out, false, true)), "Thu Jul 04 2024 03:05"},
        {Str(v.GetShortDateGMTForCurrentLocale(out)), "07/04/24"},
        {Str(v.GetShortTimeGMTForCurrentLocale(out)), "03:05:06"},
        {Str(v.GetShortDateTimeGMTForCurrentLocale(out)), "07/04/24 03:05:06"},
        {Str(v.GetShortDateLocal(out)), "07/03/2024"},
        {Str(v.GetLongDateLocal(out)), "Wed Jul 03 2024"},
        {Str(v.GetShortTimeLocal(out)), "11:05 PM"},
        {Str(v.GetShortDateTimeLocal(out, false, true)), "07/03/2024 23:05"},
        {Str(v.GetLongDateTimeLocal(out, true)), "Wed Jul 03 2024 11:05:06 PM"},
        {Str(v.GetShortDateLocalForCurrentLocale(out)), "07/03/24"},
        {Str(v.GetShortTimeLocalForCurrentLocale(out)), "23:05:06"},
        {Str(v.GetShortDateTimeLocalForCurrentLocale(out, true)), "07/03/24 23:05:06"},
        {Str(v.GetShortDateWithOffset(out, 86400)), "07/05/2024"},
        {Str(v.GetLongDateWithOffset(out, -86400)), "Wed Jul 03 2024"},
        {Str(v.GetShortTimeWithOffset(out, 3600, true, true)), "04:05:06"},
        {Str(v.GetShortDateTimeWithOffset(out, 19800)), "07/04/2024 08:35 AM"},
        {Str(v.GetLongDateTimeWithOffset(out, 0, false, true)), "Thu Jul 04 2024 03:05"},
        {Str(v.GetShortDateTimeWithOffsetForCurrentLocale(out, 60)), "07/04/24 03:06:06"},
        {Str(v.GetInternationalDateLocal(out, false, true, false, false, true, false)), "23:05"},
        {Str(v.GetInternationalDateWithOffset(out, -3600, false, true, false, false, true, false)), "02:05"},
        {Str(unset.GetShortDateTimeLocal(out)), ""},
        {Str(unset.GetShortDateWithOffset(out, 3600)), ""},
    };
    // The rows show the flags at work: the first adds seconds, the second forces the 24-hour
    // clock, as in 11:05 PM against 23:05. Offsets are in seconds and are added to the UTC value,
    // so 19800 turns 03:05 into 08:35 AM. The forms for the current locale stay on the 24-hour
    // clock even though the setting above is false.
    for (const Row& r : rows) EXPECT_EQ(r.got, r.expected);
}

TEST_F(ZoneTest, FreeTextDateTimes) {
    struct Row {
        const char* text;
        // Accepted text may lack a time, which then is midnight, or carry an unknown word after
        // it, which is ignored. A lone hour works with am or pm, where 12 AM is hour 0 and 12 PM
        // stays 12. Slashes mean month first and dots day first, so 4.3.24 is March 4 in neither
        // case but April 3 only if the month leads.
        bool ok;
        YMDHMS expected;
    } rows[] = {
        {"3/4/2024 2:05 PM", true, {2024, 3, 4, 14, 5, 0}},
        {"3/4/2024 12:00 AM", true, {2024, 3, 4, 0, 0, 0}},
        {"3/4/2024 12:30 PM", true, {2024, 3, 4, 12, 30, 0}},
        {"3/4/2024 2:05:09 p.m.", true, {2024, 3, 4, 14, 5, 9}},
        {"3/4/2024 11 am", true, {2024, 3, 4, 11, 0, 0}},
        {"3/4/2024 14:30", true, {2024, 3, 4, 14, 30, 0}},
        {"3/4/2024 23:59:59", true, {2024, 3, 4, 23, 59, 59}},
        {"3/4/2024 2:05 later", true, {2024, 3, 4, 2, 5, 0}},
        {"3/4/2024", true, {2024, 3, 4, 0, 0, 0}},
        {"March 4, 2024 9:15", true, {2024, 3, 4, 9, 15, 0}},
        {"2024-03-04 09:15:30", true, {2024, 3, 4, 9, 15, 30}},
        {"4.3.24 9:15", true, {2024, 4, 3, 9, 15, 0}},
        {"3/4/2024 PM", false, {}},
        {"3/4/2024 1:2:3:4", false, {}},
        {"3/4/2024 1:2:3:4 PM", false, {}},
        {"3/4/2024 2:60", false, {}},
        {"3/4/2024 24:00", false, {}},
        {"3/4/2024 2:05:60", false, {}},
        {"3/4/2024 two:05", false, {}},
        {"3/4", false, {}},
        {"13/13/2024 1:00", false, {}},
        {"2/30/2024 1:00", false, {}},
        {"", false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        CVRDateTime v = Utc({2000, 1, 1, 0, 0, 0});
        ASSERT_EQ(v.SetDateTimeGMT(r.text), r.ok);
        if (r.ok)
            ExpectFields(v, r.expected);
        else
            EXPECT_FALSE(v.IsDateTimeSet());
    }
    CVRDateTime v;
    EXPECT_FALSE(v.SetDateTimeGMT(nullptr));

    // Local forms: the same parse read as New York time.
    EXPECT_TRUE(v.SetDateTimeLocal("7/4/2024 2:05 PM"));
    // 14:05 in New York summer time is 18:05 UTC.
    ExpectFields(v, {2024, 7, 4, 18, 5, 0});
    EXPECT_TRUE(v.SetDateLocal("1/15/2024"));
    // A local date is stored as the UTC instant of its midnight, 05:00 in winter, while SetDateGMT
    // below stores 00:00 for the same text.
    ExpectFields(v, {2024, 1, 15, 5, 0, 0});
    EXPECT_TRUE(v.SetDateGMT("1/15/2024"));
    ExpectFields(v, {2024, 1, 15, 0, 0, 0});
    EXPECT_FALSE(v.SetDateLocal("1/15"));
    // The value held January 15 before the failed call, so this shows that the local reader also
    // clears it on failure.
    EXPECT_FALSE(v.IsDateTimeSet());
}

TEST_F(ZoneTest, SoapDatesAndTarlowDates) {
    struct Row {
        const char* text;
        // The time is first converted to UTC and then dropped, so the offset can move the day:
        // 01:30+02:00 on March 1 is 23:30 on February 29, and 20:00-05:00 is 01:00 on March 2. At
        // 18:00-05:00 it is 23:00 UTC and the day stays.
        bool ok;
        int y, m, d;
    } rows[] = {
        {"2024-03-01T01:30:00+02:00", true, 2024, 2, 29},
        {"2024-03-01T03:30:00+02:00", true, 2024, 3, 1},
        {"2024-03-01T20:00:00-05:00", true, 2024, 3, 2},
        {"2024-03-01T18:00:00-05:00", true, 2024, 3, 1},
        {"2024-03-01", true, 2024, 3, 1},
        {"2024-12-31T22:00:00-03:00", true, 2025, 1, 1},
        {"2024-xx-01", false, 0, 0, 0},
        {"2024-03", false, 0, 0, 0},
        {"2024-02-30", false, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // Starts with a valid date so that a refused text can be seen to clear it.
        CVRDate d(2000, 1, 1);
        EXPECT_EQ(d.SetDateSoapFormat(CZQString(r.text)), r.ok);
        if (r.ok)
            ExpectFields(d, {r.y, r.m, r.d, 0, 0, 0});
        else
            EXPECT_FALSE(d.IsDateTimeSet());
    }

    // Each part is read as a decimal number: blanks before it and whatever
    // follows its digits do not count.
    struct Tarlow {
        const char* text;
        // Exactly three parts are required, each of them starting with a number that fits its
        // place. The last row has a month too large for a 32-bit int, which must be refused like
        // any other bad month.
        bool ok;
        int y, m, d;
    } tarlow[] = {{"3/4/2024", true, 2024, 3, 4},     {"3/4", false, 0, 0, 0},
                  {"3/4/5/6", false, 0, 0, 0},                 {"3/x/2024", false, 0, 0, 0},
                  {"13/4/2024", false, 0, 0, 0},               {"12/25/2024 3:00 PM", true, 2024, 12, 25},
                  {" 3/ 4/2024", true, 2024, 3, 4},   {"03/04/2024 extra", true, 2024, 3, 4},
                  {"99999999999/4/2024", false, 0, 0, 0}};
    for (const Tarlow& t : tarlow) {
        CVRDate d(2000, 1, 1);
        EXPECT_EQ(d.SetTarlowDate(t.text), t.ok) << t.text;
        // The return value and the state of the date have to agree: after a refusal the earlier
        // date is gone.
        EXPECT_EQ(d.IsDateTimeSet(), t.ok) << t.text;
        if (t.ok) ExpectFields(d, {t.y, t.m, t.d, 0, 0, 0});
    }
    // The same reading on a date that was unset before, to show that the result does not depend on
    // an earlier value.
    CVRDate d;
    ASSERT_TRUE(d.SetTarlowDate("3/4/2024"));
    ExpectFields(d, {2024, 3, 4, 0, 0, 0});
}

// ---------------------------------------------------------------------------
// Client date-time and list

TEST_F(ZoneTest, ClientDateTimeComparesWithItsOffset) {
    CVRClientDateTime c;
    // A new object takes over the current difference between local time and GMT, so its
    // comparisons depend on TZ until SetHourOffset is called.
    EXPECT_EQ(c.GetHourOffset(), CVRBaseDateTime::GetHoursBetweenLocalAndGMT());
    c.SetHourOffset(2);
    c.SetBaseDateTime(Utc({2024, 5, 10, 0, 0, 0}));
    CVRDateTime other = Utc({2024, 5, 9, 23, 0, 0});
    // The value is compared as a 24-hour span, not as a point. Its start is the stored time minus
    // the offset, 00:00 - 2 h = 22:00 on May 9, and its end is one day later. Less-than uses the
    // start and greater-than the end, so both hold for a time inside the span. These operators
    // therefore do not form an ordering that a sort could rely on.
    EXPECT_TRUE(c < other);   // 05-09 22:00 < 23:00
    EXPECT_TRUE(c <= other);
    EXPECT_TRUE(c > other);   // 05-10 22:00 > 05-09 23:00
    EXPECT_TRUE(c >= other);
    EXPECT_FALSE(c == other);
    ExpectFields(c.GetCorrectedDateTime(false), {2024, 5, 9, 22, 0, 0});
    // The flag selects the end of the span, 24 hours after the start returned for false.
    ExpectFields(c.GetCorrectedDateTime(true), {2024, 5, 10, 22, 0, 0});

    // Lies after the end of the span, 22:00 on May 10, so greater-than no longer holds and
    // less-than alone remains.
    CVRDateTime later = Utc({2024, 5, 11, 0, 0, 0});
    EXPECT_FALSE(c > later);
    EXPECT_TRUE(c < later);
}

TEST_F(ZoneTest, ClientDateTimeWireForm) {
    CVRClientDateTime c;
    c.SetHourOffset(-5);
    c.SetBaseDateTime(Utc({2024, 5, 10, 12, 0, 0}));
    CZQReqBuffer buffer;
    buffer += c;
    // Nine bytes for the date-time and four for the hour offset.
    EXPECT_EQ(buffer.GetDetailLength(), 13u);
    // The written data begins behind the buffer's header, so the indexes below count from the
    // first byte of the value.
    const uint8_t* bytes = buffer.GetData() + CZQReqBuffer::kHeaderSize;
    EXPECT_EQ(bytes[0], 1);
    // The offset is a four-byte integer with its lowest byte first: -5 is 0xFFFFFFFB, so FB comes
    // first and FF last. The negative value also shows that the sign survives.
    EXPECT_EQ(bytes[9], 0xFB);
    EXPECT_EQ(bytes[12], 0xFF);

    // Reading starts at the cursor, which has to be placed behind the header first.
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    CVRClientDateTime back;
    EXPECT_TRUE(buffer.GetDetail(back));
    EXPECT_TRUE(back == c);
    EXPECT_EQ(back.GetHourOffset(), -5);

    // A buffer that ends after the date-time reads the offset as 0.
    CZQReqBuffer shortBuffer;
    // The cast selects the base class form of the operator, which writes the nine bytes of the
    // date-time and no offset.
    shortBuffer += static_cast<const CVRBaseDateTime&>(Utc({2024, 5, 10, 12, 0, 0}));
    shortBuffer.SetCursor(CZQReqBuffer::kHeaderSize);
    CVRClientDateTime partial;
    // A nonzero offset beforehand shows that the failed read sets it to 0 and does not leave the
    // old one standing.
    partial.SetHourOffset(7);
    EXPECT_FALSE(partial.ReadFromReqBuffer(shortBuffer));
    EXPECT_EQ(partial.GetHourOffset(), 0);
}

TEST_F(ZoneTest, DateTimeListOwnsAndTravels) {
    CVRDateTimeList list;
    EXPECT_FALSE(list.AddDateTime(nullptr));
    // The list takes over the pointer, which is why the test has no delete for these objects. A
    // null pointer is refused above and is not counted.
    EXPECT_TRUE(list.AddDateTime(new CVRDateTime(2024, 1, 1)));
    EXPECT_TRUE(list.AddDateTime(new CVRDateTime(2024, 2, 2)));
    // An unset date-time is a legitimate element; it is counted and sent like the others.
    EXPECT_TRUE(list.AddDateTime(new CVRDateTime()));
    EXPECT_EQ(list.GetCount(), 3u);
    // Positions start at 1, so with three elements both 0 and 4 are outside and give a null
    // pointer.
    EXPECT_EQ(list.GetDateTimePtr(0), nullptr);
    EXPECT_EQ(list.GetDateTimePtr(4), nullptr);
    EXPECT_TRUE(list.IsDateTimeInList(CVRDateTime(2024, 2, 2)));
    EXPECT_FALSE(list.IsDateTimeInList(CVRDateTime(2024, 3, 3)));

    CZQReqBuffer buffer;
    EXPECT_TRUE(list.WriteToReqBuffer(buffer));
    // A four-byte count followed by nine bytes per element, 31 in all. The unset element takes up
    // as much room as the others.
    EXPECT_EQ(buffer.GetDetailLength(), 4u + 3 * 9);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    CVRDateTimeList read;
    EXPECT_TRUE(read.ReadFromReqBuffer(buffer));
    ASSERT_EQ(read.GetCount(), 3u);
    EXPECT_TRUE(*read.GetDateTimePtr(2) == CVRDateTime(2024, 2, 2));
    // The unset state has to survive the transfer and must not turn into some default date.
    EXPECT_FALSE(read.GetDateTimePtr(3)->IsDateTimeSet());

    // Clone appends behind what the target holds.
    CVRDateTimeList target;
    target.AddDateTime(new CVRDateTime(1999, 9, 9));
    list.Clone(target);
    // One element was there already and three are added behind it. The source keeps its own three,
    // as the deletions below show.
    ASSERT_EQ(target.GetCount(), 4u);
    EXPECT_TRUE(*target.GetDateTimePtr(1) == CVRDateTime(1999, 9, 9));
    EXPECT_TRUE(*target.GetDateTimePtr(2) == CVRDateTime(2024, 1, 1));

    // Deletion goes by value, not by address: a temporary equal to the first element is enough to
    // find it. The second attempt finds no match and leaves the count at 2.
    EXPECT_TRUE(list.DeleteDateTime(CVRDateTime(2024, 1, 1)));
    EXPECT_FALSE(list.DeleteDateTime(CVRDateTime(2024, 1, 1)));
    EXPECT_EQ(list.GetCount(), 2u);
    list.EmptyListAndDeleteContents();
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(ZoneTest, DateTimeListRejectsCountsTheBufferCannotHold) {
    struct Row {
        // The count written to the buffer, which may disagree with the number of elements that
        // follow it.
        int count;
        int elements;  // elements actually present
        bool ok;
        // Expected length of the list. A negative count reads as an empty list with success. With
        // a count of 3 and two elements present the read fails and the list stays empty, without
        // keeping the two that could be read. The largest int with a single element checks that
        // the count is not believed before it is compared with the data.
        uint32_t read;
    } rows[] = {{-1, 0, true, 0}, {0, 0, true, 0}, {2, 2, true, 2}, {3, 2, false, 0}, {0x7FFFFFFF, 1, false, 0}};
    for (const Row& r : rows) {
        CZQReqBuffer buffer;
        buffer += r.count;
        // Written through the base class form, which gives the nine-byte layout that the list
        // reads for each element.
        for (int i = 0; i < r.elements; ++i) buffer += static_cast<const CVRBaseDateTime&>(CVRDateTime(2024, 1, 1));
        buffer.SetCursor(CZQReqBuffer::kHeaderSize);
        CVRDateTimeList list;
        EXPECT_EQ(list.ReadFromReqBuffer(buffer), r.ok) << r.count;
        EXPECT_EQ(list.GetCount(), r.read) << r.count;
    }
    // Nothing was written, not even a count. This is read as an empty list and counts as success,
    // unlike a count that promises too much.
    CZQReqBuffer empty;
    empty.SetCursor(CZQReqBuffer::kHeaderSize);
    CVRDateTimeList list;
    EXPECT_TRUE(list.ReadFromReqBuffer(empty));
    EXPECT_EQ(list.GetCount(), 0u);
}

}  // namespace

// Seconds since 1970 set the same value as their calendar fields would, on
// both sides of 1970, around midnight and at the ends of years 1 and 9999;
// a second past either end leaves the value unset.
TEST(CVRDateTimeFromSeconds, MatchesTheCalendarFields) {
    const int64_t firstSecond = -62135596800LL;  // 0001-01-01 00:00:00
    const int64_t lastSecond = 253402300799LL;   // 9999-12-31 23:59:59
    // Neighbouring seconds around a day boundary catch wrong rounding for negative counts: -1
    // still belongs to December 31, 1969, -86400 is the midnight that starts that day, and -86401
    // is the last second of December 30.
    const int64_t rows[] = {0, 1, -1, 86399, 86400, -86400, -86401, 951782400 /* 2000-02-29 */, 1700000000,
                            2147483647, 4102444800LL, firstSecond, firstSecond + 1, lastSecond, lastSecond - 86400};
    for (int64_t seconds : rows) {
        const time_t t = static_cast<time_t>(seconds);
        struct tm tm;
        // gmtime_r serves as an independent reference for the calendar fields and does not depend
        // on TZ, so this test can do without the zone fixture.
        ASSERT_NE(gmtime_r(&t, &tm), nullptr);
        CVRDateTime byFields;
        ASSERT_TRUE(byFields.SetBaseDateTime(static_cast<short>(tm.tm_year + 1900), static_cast<short>(tm.tm_mon + 1),
                                             static_cast<short>(tm.tm_mday), static_cast<short>(tm.tm_hour),
                                             static_cast<short>(tm.tm_min), static_cast<short>(tm.tm_sec)))
            << seconds;
        CVRDateTime bySeconds;
        EXPECT_TRUE(bySeconds.SetDateTimeFromSeconds(static_cast<long>(seconds))) << seconds;
        // The comparison is exact on purpose: both ways of setting a value have to give the same
        // double, since a tiny difference would make equal instants compare as unequal.
        EXPECT_EQ(bySeconds.GetDateTimeAsDouble(), byFields.GetDateTimeAsDouble()) << seconds;
    }
    for (int64_t outside : {firstSecond - 1, lastSecond + 1}) {
        CVRDateTime value;
        // Gives the value a valid time first, so that the checks show it being cleared and not
        // just never set.
        value.SetDateTimeFromSeconds(0);
        EXPECT_FALSE(value.SetDateTimeFromSeconds(static_cast<long>(outside))) << outside;
        EXPECT_FALSE(value.IsDateTimeSet()) << outside;
    }
}
