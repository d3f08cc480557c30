/*
 * Checks CVRBaseDateTime, a moment held as a set flag and a count of seconds in a double, through
 * its arithmetic, ordering, wire form and text forms. Tests build values with Make and read them
 * back with ExpectFields, so both directions of the field conversion are covered. The unset state
 * recurs throughout: refused input must lead to it, and after a day step out of range the seconds
 * outlive the flag. Several tests therefore start from a value already set, which shows up a
 * failing call that leaves the old date behind.
 */
#include "foundation/datetime/CVRBaseDateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;
using tmoxtest::ScopedTZ;

namespace {

// Uses EXPECT_TRUE because GoogleTest's fatal ASSERT macros cannot be used in a function that
// returns a value. Pass valid dates only: a refused one fails the test but still returns an unset
// value.
CVRBaseDateTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    CVRBaseDateTime v;
    EXPECT_TRUE(v.SetBaseDateTime(static_cast<short>(y), static_cast<short>(mo), static_cast<short>(d),
                                  static_cast<short>(h), static_cast<short>(mi), static_cast<short>(s)))
        << y << "-" << mo << "-" << d;
    return v;
}

// Here tm_year holds the full year, unlike the C struct tm, while tm_mon counts from 0 and needs
// the +1. A failed conversion ends this helper only; the calling test carries on.
void ExpectFields(const CVRBaseDateTime& v, int y, int mo, int d, int h, int mi, int s) {
    ZQtmStruct tm;
    ASSERT_TRUE(v.ConvertToZQTmStructGMT(tm));
    EXPECT_EQ(tm.tm_year, y);
    EXPECT_EQ(tm.tm_mon + 1, mo);
    EXPECT_EQ(tm.tm_mday, d);
    EXPECT_EQ(tm.tm_hour, h);
    EXPECT_EQ(tm.tm_min, mi);
    EXPECT_EQ(tm.tm_sec, s);
}

TEST(CVRBaseDateTime, LandmarkSeconds) {
    // The seconds count from the start of a leap year 0: 1 January of year 1 comes 366 days later,
    // and 366 * 86400 = 31622400. All these counts are whole and far below 2^53, so a double holds
    // them exactly and EXPECT_EQ is enough.
    struct Row {
        int y, m, d, h, mi, s;
        double seconds;
    } rows[] = {
        {1, 1, 1, 0, 0, 0, 31622400.0},
        {1904, 1, 1, 0, 0, 0, 60084374400.0},
        {1970, 1, 1, 0, 0, 0, 62167219200.0},
        {9999, 12, 31, 0, 0, 0, 315569433600.0},
        {9999, 12, 31, 23, 59, 59, 315569519999.0},
        {2038, 1, 19, 3, 14, 7, 62167219200.0 + 2147483647.0},
    };
    for (const Row& r : rows) {
        CVRBaseDateTime v = Make(r.y, r.m, r.d, r.h, r.mi, r.s);
        EXPECT_EQ(v.GetDateTimeAsDouble(), r.seconds) << r.y;
        ExpectFields(v, r.y, r.m, r.d, r.h, r.mi, r.s);
    }
    CVRBaseDateTime epoch = Make(1970, 1, 1);
    EXPECT_EQ(epoch.GetSecondsSince1970FromDate(), 0);
    EXPECT_EQ(epoch.GetDayOfWeek(), CVRBaseDateTime::kThursday);
    EXPECT_EQ(Make(2038, 1, 19, 3, 14, 8).GetSecondsSince1970FromDate(), 2147483648LL);
}

// Every day of some years round-trips through the fields, and consecutive
// days are exactly 86,400 seconds apart with the weekday advancing by one.
TEST(CVRBaseDateTime, FieldsRoundTripAcrossYears) {
    // Of the century years, 1600 and 2000 have a 29 February while 100, 1900 and 2100 do not.
    // Years 1 and 9999 are the first and last accepted.
    for (int year : {1, 4, 100, 1600, 1900, 1969, 1970, 2000, 2024, 2038, 2100, 9999}) {
        // Starts unset for each year, so 1 January is not compared with the last day of a year
        // that is not adjacent.
        CVRBaseDateTime prev;
        for (int m = 1; m <= 12; ++m) {
            int n = CVRBaseDateTime::GetDaysInMonth(year, m);
            for (int d = 1; d <= n; ++d) {
                CVRBaseDateTime v = Make(year, m, d, 12, 30, 15);
                ExpectFields(v, year, m, d, 12, 30, 15);
                if (prev.IsDateTimeSet()) {
                    EXPECT_EQ(v.GetDateTimeAsDouble() - prev.GetDateTimeAsDouble(), 86400.0);
                    EXPECT_EQ(v.GetDayOfWeek() % 7, (prev.GetDayOfWeek() % 7 + 1) % 7);
                }
                prev = v;
            }
        }
    }
}

TEST(CVRBaseDateTime, InvalidFieldsUnset) {
    struct Row {
        int y, m, d, h, mi, s;
    } rows[] = {
        {1900, 2, 29, 0, 0, 0}, {2023, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0}, {0, 1, 1, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},  {2024, 1, 0, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, -1},
    };
    for (const Row& r : rows) {
        // Starts from a set value, so the checks show that a refused date clears both the flag and
        // the seconds.
        CVRBaseDateTime v = Make(2024, 1, 1);
        EXPECT_FALSE(v.SetBaseDateTime(r.y, r.m, r.d, r.h, r.mi, r.s)) << r.y << "-" << r.m << "-" << r.d;
        EXPECT_FALSE(v.IsDateTimeSet());
        EXPECT_EQ(v.GetDateTimeAsDouble(), 0.0);
    }
    CVRBaseDateTime v;
    // With four arguments the last one is the second of the day, from 0 to 86399 (23:59:59); 86400
    // would belong to the next day.
    EXPECT_FALSE(v.SetBaseDateTime(2024, 1, 1, 86400u));
    EXPECT_TRUE(v.SetBaseDateTime(2024, 2, 29, 86399u));
    EXPECT_TRUE(Make(2000, 2, 29).IsDateTimeSet());
}

TEST(CVRBaseDateTime, DayIncrements) {
    CVRBaseDateTime v = Make(1900, 2, 28);
    v.IncrementByDays(1);
    ExpectFields(v, 1900, 3, 1, 0, 0, 0);

    CVRBaseDateTime last = Make(9999, 12, 31, 12);
    double before = last.GetDateTimeAsDouble();
    last.IncrementByDays(1);
    EXPECT_FALSE(last.IsDateTimeSet());
    EXPECT_EQ(last.GetDateTimeAsDouble(), before);  // flag cleared, seconds kept

    CVRBaseDateTime first;
    first.MakeInfinitelyOld();
    first.IncrementByDays(-1);
    EXPECT_FALSE(first.IsDateTimeSet());

    CVRBaseDateTime w = Make(2024, 12, 25);
    w.IncrementByWeeks(1);
    ExpectFields(w, 2025, 1, 1, 0, 0, 0);

    CVRBaseDateTime unset;
    unset.IncrementByDays(5);
    EXPECT_FALSE(unset.IsDateTimeSet());
    EXPECT_EQ(unset.GetDateTimeAsDouble(), 0.0);
}

TEST(CVRBaseDateTime, MonthAndYearIncrements) {
    // Each row steps by either months or years. A day that the target month lacks is cut to its
    // last day: 31 January 2024 plus one month gives 29 February. Month steps carry into the year:
    // 15 May 2024 plus 20 months is 15 January 2026.
    struct Row {
        int y, m, d;
        int months, years;
        int ey, em, ed;  // ey 0: unset
    } rows[] = {
        {2024, 1, 31, 1, 0, 2024, 2, 29},  {2023, 1, 31, 1, 0, 2023, 2, 28},  {2024, 3, 31, -1, 0, 2024, 2, 29},
        {2023, 3, 31, -1, 0, 2023, 2, 28}, {2024, 1, 15, -1, 0, 2023, 12, 15}, {2024, 1, 15, -12, 0, 2023, 1, 15},
        {2024, 1, 15, -13, 0, 2022, 12, 15}, {2024, 5, 15, 20, 0, 2026, 1, 15}, {2024, 12, 31, 2, 0, 2025, 2, 28},
        {9999, 12, 1, 1, 0, 0, 0, 0},      {1, 1, 1, -1, 0, 0, 0, 0},          {2024, 2, 29, 0, 1, 2025, 2, 28},
        {2024, 2, 29, 0, 4, 2028, 2, 29},  {2024, 2, 29, 0, -100, 1924, 2, 29}, {1900, 3, 1, 0, 100, 2000, 3, 1},
        {9999, 6, 1, 0, 1, 0, 0, 0},       {2024, 6, 1, 0, -2024, 0, 0, 0},
    };
    for (const Row& r : rows) {
        CVRBaseDateTime v = Make(r.y, r.m, r.d, 7, 8, 9);
        if (r.months) v.IncrementByMonths(r.months);
        if (r.years) v.IncrementByYears(r.years);
        if (r.ey == 0) {
            EXPECT_FALSE(v.IsDateTimeSet()) << r.y << "-" << r.m << "-" << r.d;
            // Unlike a day step past the end, a refused month or year step also sets the seconds
            // to zero.
            EXPECT_EQ(v.GetDateTimeAsDouble(), 0.0);
        } else {
            ExpectFields(v, r.ey, r.em, r.ed, 7, 8, 9);
        }
    }
    CVRBaseDateTime huge = Make(2024, 1, 1);
    // The sum of months must not wrap around an int and land on a valid date.
    huge.IncrementByMonths(2147483647);
    EXPECT_FALSE(huge.IsDateTimeSet());
    huge = Make(2024, 1, 1);
    huge.IncrementByMonths(-2147483647 - 1);
    EXPECT_FALSE(huge.IsDateTimeSet());
}

TEST(CVRBaseDateTime, OrderingOfSetAndUnset) {
    // early and late share a date and differ in time, which separates the full comparisons from
    // the date-only ones below.
    CVRBaseDateTime unset1, unset2, early = Make(2024, 1, 1, 8), late = Make(2024, 1, 1, 20),
                                    next = Make(2024, 1, 2);
    EXPECT_TRUE(unset1 == unset2);
    EXPECT_FALSE(unset1 < unset2);
    EXPECT_TRUE(unset1 <= unset2);
    EXPECT_TRUE(unset1 < early);
    EXPECT_FALSE(early < unset1);
    EXPECT_TRUE(early > unset1);
    EXPECT_FALSE(unset1 >= early);
    EXPECT_TRUE(early < late);
    EXPECT_TRUE(late >= early);
    EXPECT_TRUE(early != late);

    EXPECT_TRUE(early.HasDateEqualTo(late));
    EXPECT_FALSE(early.HasDateLessThan(late));
    EXPECT_TRUE(late.HasDateLessThan(next));
    EXPECT_TRUE(unset1.HasDateLessThan(early));
    EXPECT_FALSE(unset1.HasDateEqualTo(early));
    EXPECT_TRUE(unset1.HasDateNotEqualTo(early));

    // The second argument tells whether the time of day counts: with false, 08:00 and 20:00 on one
    // date are equal. CompareDates has the same switch and treats a null pointer like an unset
    // value.
    EXPECT_EQ(early.CompareValues(late, false), 0);
    EXPECT_EQ(early.CompareValues(late, true), -1);
    EXPECT_EQ(unset1.CompareValues(early, true), -1);
    EXPECT_EQ(early.CompareValues(unset1, false), 1);

    EXPECT_EQ(CompareDates(unset1, early, true), -1);
    EXPECT_EQ(CompareDates(early, late, false), 0);
    EXPECT_EQ(CompareDates(late, early, true), 1);
    EXPECT_EQ(CompareDates(next, late, false), 1);
    EXPECT_EQ(CompareDates(static_cast<const CVRBaseDateTime*>(nullptr), &early, true), -1);
    EXPECT_EQ(CompareDates(static_cast<const CVRBaseDateTime*>(nullptr), nullptr, true), 0);

    // A value unset by a day increment keeps its seconds, so it is not equal
    // to a plain unset value; it still sorts before set values.
    CVRBaseDateTime overflowed = Make(9999, 12, 31);
    // The kept seconds, 315569433600, are larger than those of early, so the order below holds
    // only if the flag is compared before the seconds.
    overflowed.IncrementByDays(1);
    EXPECT_FALSE(overflowed == unset1);
    EXPECT_TRUE(overflowed < early);
}

TEST(CVRBaseDateTime, DifferencesAndConversions) {
    // These moments are 42 hours apart, because 2024 has a 29 February. Truncation goes towards
    // zero, so swapping the operands gives -1, not -2. An unset operand gives 0.
    CVRBaseDateTime a = Make(2024, 3, 1, 12), b = Make(2024, 2, 28, 18), unset;
    EXPECT_EQ(a.GetDifferenceInDaysSince(b), 1);  // 1.75 days truncated
    EXPECT_EQ(b.GetDifferenceInDaysSince(a), -1);
    EXPECT_EQ(a.GetDifferenceInDaysSince(unset), 0);

    unsigned h = 0, m = 0, s = 0;
    a.GetElapsedTimeBetween(b, h, m, s);
    EXPECT_EQ(h, 42u);
    EXPECT_EQ(m, 0u);
    EXPECT_EQ(s, 0u);

    // Differences beyond 32 bits of seconds keep their full value.
    CVRBaseDateTime oldest, newest;
    oldest.MakeInfinitelyOld();
    newest.SetBaseDateTime(9999, 12, 31, 23, 59, 59);
    newest.GetElapsedTimeBetween(oldest, h, m, s);
    double total = newest.GetDateTimeAsDouble() - oldest.GetDateTimeAsDouble();
    // h is about 87.6 million, and multiplying that by 3600 would wrap in 32-bit unsigned
    // arithmetic, so it becomes a double first.
    EXPECT_EQ(static_cast<double>(h) * 3600 + m * 60 + s, total);

    // 4294967295 is the answer both for an unset value and for the last second before 1970, so
    // test IsDateTimeSet to tell them apart.
    EXPECT_EQ(unset.GetSecondsSince1970FromDate(), 4294967295LL);
    EXPECT_EQ(Make(1969, 12, 31, 23, 59, 59).GetSecondsSince1970FromDate(), 4294967295LL);
    EXPECT_EQ(unset.GetMacSecondsFromDate(), 0xFFFFFFFFu);

    CVRBaseDateTime mac;
    // Mac seconds count from 1 January 1904, so 86400 is 2 January. 0xFFFFFFFF means unset in both
    // directions.
    mac.SetDateFromMacSeconds(86400);
    ExpectFields(mac, 1904, 1, 2, 0, 0, 0);
    EXPECT_EQ(mac.GetMacSecondsFromDate(), 86400u);
    mac.SetDateFromMacSeconds(0xFFFFFFFFu);
    EXPECT_FALSE(mac.IsDateTimeSet());

    // The fraction is dropped, and values outside the range are held at its ends, since a plain
    // cast of a double that does not fit is undefined in C++.
    EXPECT_EQ(ConvertDoubleToUnsignedLong(2.5), 2u);
    EXPECT_EQ(ConvertDoubleToUnsignedLong(-3.0), 0u);
    EXPECT_EQ(ConvertDoubleToUnsignedLong(1e20), 0xFFFFFFFFu);
}

TEST(CVRBaseDateTime, DayAndTimeAdjustments) {
    CVRBaseDateTime v = Make(2024, 3, 14, 15, 9, 26);  // a Thursday
    EXPECT_EQ(v.GetDayOfWeek(), CVRBaseDateTime::kThursday);
    CVRBaseDateTime w = v;
    // Goes back four days from Thursday the 14th to Sunday the 10th, and drops the time to
    // midnight as well.
    w.ChangeDayValueToFirstDayOfWeek();
    ExpectFields(w, 2024, 3, 10, 0, 0, 0);
    EXPECT_EQ(w.GetDayOfWeek(), CVRBaseDateTime::kSunday);
    w.ChangeDayValueToFirstDayOfWeek();  // a Sunday stays
    ExpectFields(w, 2024, 3, 10, 0, 0, 0);

    CVRBaseDateTime m = v;
    m.ChangeDayValueToFirstDayOfMonth();
    ExpectFields(m, 2024, 3, 1, 0, 0, 0);

    CVRBaseDateTime t = v;
    t.ChangeTimeValueToLastSecondOfDay();
    ExpectFields(t, 2024, 3, 14, 23, 59, 59);
    t.ChangeTimeValueToFirstSecondOfDate();
    ExpectFields(t, 2024, 3, 14, 0, 0, 0);
    t = v;
    t.RemoveTimeBySettingToMidnightGMT();
    EXPECT_EQ(t.GetSecondsFromMidnightGMT(), 0u);

    // Adjusting an unset value leaves it unset, and its getters answer with values that no set
    // date has.
    CVRBaseDateTime unset;
    unset.ChangeTimeValueToLastSecondOfDay();
    EXPECT_FALSE(unset.IsDateTimeSet());
    EXPECT_EQ(unset.GetDayOfWeek(), CVRBaseDateTime::kInvalidWeekday);
    EXPECT_EQ(unset.GetBaseYearGMT(), 0);

    EXPECT_EQ(CVRBaseDateTime::AdjustYearTo1900sIfNeeded(99), 1999);
    EXPECT_EQ(CVRBaseDateTime::AdjustYearTo1900sIfNeeded(100), 100);
    EXPECT_EQ(CVRBaseDateTime::QtMonthToMonthEnum(13), CVRBaseDateTime::kInvalidMonth);
}

TEST(CVRBaseDateTime, RawValuesOutsideTheRangeGiveNoFields) {
    // The valid range runs from 31622400 to 315569519999, so 31622399 and 315569520000 each miss
    // it by one second. The conversion to fields refuses such values.
    for (double raw : {-1.0, 0.0, 31622399.0, 315569520000.0, 1e300}) {
        CVRBaseDateTime v;
        v.SetBaseDateTimeFromDouble(raw);
        ZQtmStruct tm;
        EXPECT_FALSE(v.ConvertToZQTmStructGMT(tm)) << raw;
        EXPECT_EQ(tm.tm_year, 0);
        v.IncrementByMonths(1);  // must not crash
        v.ChangeDayValueToFirstDayOfWeek();
    }
}

// ---- wire form ----

TEST(CVRBaseDateTimeWire, ExactBytes) {
    CZQReqBuffer b;
    CVRBaseDateTime unset;
    // Nine bytes in all: one for the flag, then eight for the double.
    b += unset;
    EXPECT_EQ(Details(b), std::string(9, '\0'));

    CZQReqBuffer c;
    c += Make(1970, 1, 1);
    double d = 62167219200.0;
    unsigned char le[8];
    std::memcpy(le, &d, 8);  // the test machine is little-endian
    EXPECT_EQ(Details(c), std::string("\x01", 1) + std::string(reinterpret_cast<char*>(le), 8));
}

TEST(CVRBaseDateTimeWire, RoundTripAndHostileInput) {
    CVRBaseDateTime overflowed = Make(9999, 12, 31, 12);
    overflowed.IncrementByDays(1);  // unset, seconds kept
    // The wire carries the seconds even when the flag is clear: overflowed comes back equal only
    // if they survive, since == tells it from a plain unset value.
    for (const CVRBaseDateTime& v : {Make(2024, 2, 29, 23, 59, 59), CVRBaseDateTime(), overflowed}) {
        CZQReqBuffer b;
        b += v;
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        CVRBaseDateTime back = Make(2000, 1, 1);
        EXPECT_TRUE(b.GetDetail(back));
        EXPECT_TRUE(back == v);
    }

    // ok is what GetDetail returns, and set is the flag afterwards. A set flag needs seconds
    // within the valid range. With a clear flag a NaN does not fail the read, but it is not
    // stored.
    struct Row {
        unsigned char flag;
        double seconds;
        bool ok;
        bool set;
    } rows[] = {
        {2, 62167219200.0, true, true},   // any non-zero flag is set
        {1, -1.0, false, false},          {1, 0.0, false, false},
        {1, 1e300, false, false},         {1, std::nan(""), false, false},
        {1, 315569520000.0, false, false}, {0, std::nan(""), true, false},
    };
    for (const Row& r : rows) {
        CZQReqBuffer b;
        b += static_cast<char>(r.flag);
        b += r.seconds;
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        CVRBaseDateTime v = Make(2000, 1, 1);
        EXPECT_EQ(b.GetDetail(v), r.ok) << r.seconds;
        EXPECT_EQ(v.IsDateTimeSet(), r.set);
        // NaN is unequal even to itself, so a stored one would upset == and the ordering.
        EXPECT_FALSE(std::isnan(v.GetDateTimeAsDouble()));
    }

    // Truncated: only the flag and part of the double.
    CZQReqBuffer t;
    t += true;
    t += 7;
    t.SetCursor(CZQReqBuffer::kHeaderSize);
    CVRBaseDateTime v = Make(2000, 1, 1);
    EXPECT_FALSE(t.GetDetail(v));
    EXPECT_FALSE(v.IsDateTimeSet());
    EXPECT_EQ(v.GetDateTimeAsDouble(), 0.0);
}

// ---- text forms ----

TEST(CVRBaseDateTimeText, SixteenCharForm) {
    // Eight date digits and hh:mm:ss follow each other without a gap. An unset value gives sixteen
    // spaces, which keeps the width fixed and reads back as unset.
    CZQString s;
    EXPECT_EQ(Make(2024, 3, 15, 9, 5, 7).GetDateTime16CharFormatGMT(s), "2024031509:05:07");
    EXPECT_EQ(CVRBaseDateTime().GetDateTime16CharFormatGMT(s), "                ");

    // ok and set differ for null and blank text, which read successfully as no date. Text after
    // the sixteenth character is ignored, but fifteen are too few. With withTime false the time is
    // not checked, so hour 29 passes and the result is midnight.
    struct Row {
        const char* text;
        bool withTime;
        bool ok;
        bool set;
        const char* back;  // 16-char form of the result when set
    } rows[] = {
        {"2024031509:05:07", true, true, true, "2024031509:05:07"},
        {"2024031509:05:07", false, true, true, "2024031500:00:00"},
        {"2024031509:05:07trailing", true, true, true, "2024031509:05:07"},
        {nullptr, true, true, false, nullptr},
        {"                ", true, true, false, nullptr},
        {"2024031509:05:0", true, false, false, nullptr},
        {"2024021909:05:07", true, true, true, "2024021909:05:07"},
        {"2023022909:05:07", true, false, false, nullptr},  // not a leap year
        {"2024031529:05:07", true, false, false, nullptr},  // hour 29
        {"2024031529:05:07", false, true, true, "2024031500:00:00"},
        {"2024031509-05:07", true, false, false, nullptr},
        {"2024231509:05:07", true, false, false, nullptr},
        {"0000010100:00:00", true, false, false, nullptr},
    };
    for (const Row& r : rows) {
        CVRBaseDateTime v = Make(2000, 1, 1);
        EXPECT_EQ(v.SetBaseDateTimeFrom16CharFormat(r.text, r.withTime), r.ok) << (r.text ? r.text : "null");
        EXPECT_EQ(v.IsDateTimeSet(), r.set) << (r.text ? r.text : "null");
        if (r.back) {
            EXPECT_EQ(v.GetDateTime16CharFormatGMT(s), r.back);
        }
    }
}

TEST(CVRBaseDateTimeText, OtherFixedForms) {
    CZQString s;
    CVRBaseDateTime v = Make(1994, 11, 6, 8, 49, 37);
    EXPECT_EQ(v.GetGMTDateTimeInHTTPFormat(s), "Sun, 6 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(v.GetDate8CharFormatGMT(s), "19941106");
    EXPECT_EQ(v.GetDate16CharFormatGMT(s), "1994110600:00:00");
    EXPECT_EQ(CVRBaseDateTime().GetDate8CharFormatGMT(s), "");
    EXPECT_EQ(CVRBaseDateTime().GetGMTDateTimeInHTTPFormat(s), "");

    EXPECT_TRUE(v.SetDateFrom8CharFormat("20000229"));
    EXPECT_EQ(v.GetDate8CharFormatGMT(s), "20000229");
    // This form needs exactly eight characters, so seven and nine are both refused, while the
    // 16-character form lets extra text follow.
    EXPECT_FALSE(v.SetDateFrom8CharFormat("2000022"));
    EXPECT_FALSE(v.SetDateFrom8CharFormat("200002290"));
    EXPECT_FALSE(v.SetDateFrom8CharFormat("19000229"));
    EXPECT_FALSE(v.IsDateTimeSet());

    // The last argument has opposite senses in the two functions: true gives the full weekday name
    // but the short month name.
    EXPECT_EQ(CVRBaseDateTime::GetWeekdayStr(s, CVRBaseDateTime::kSunday, true), "Sunday");
    EXPECT_EQ(CVRBaseDateTime::GetWeekdayStr(s, CVRBaseDateTime::kMonday, false), "Mon");
    CVRBaseDateTime::Weekday bad = static_cast<CVRBaseDateTime::Weekday>(8);
    EXPECT_EQ(CVRBaseDateTime::GetWeekdayStr(s, bad, true), "<invalid>");
    EXPECT_EQ(CVRBaseDateTime::GetMonthStr(s, CVRBaseDateTime::kSeptember, false), "September");
    EXPECT_EQ(CVRBaseDateTime::GetMonthStr(s, CVRBaseDateTime::kSeptember, true), "Sep");
    EXPECT_EQ(CVRBaseDateTime::GetMonthStr(s, CVRBaseDateTime::kInvalidMonth, true), "<invalid>");

    // Two days and 01:02:03 make 2 * 24 + 1 = 49 hours, as hours do not roll over into days.
    // Either order of operands gives the same text, and a null separator means a colon.
    CVRBaseDateTime a = Make(2024, 1, 1), b = Make(2024, 1, 3, 1, 2, 3);
    EXPECT_EQ(a.GetElapsedTimeStr(b, s, nullptr), "49:02:03");
    EXPECT_EQ(b.GetElapsedTimeStr(a, s, "-"), "49-02-03");
}

// ---- process time zone and locale ----

TEST(CVRBaseDateTimeZone, WholeHoursOfTheFullOffset) {
    // POSIX TZ strings are positive west of Greenwich, so XST-5:30 lies 5:30 ahead of GMT and the
    // result has the opposite sign. The half hour is cut towards zero: 5:30 behind or ahead counts
    // as 5, and YST+9:30 gives -9, not -10.
    struct Row {
        const char* tz;
        int hours;
    } rows[] = {
        {"UTC0", 0}, {"XST-5:30", 5}, {"YST+9:30", -9}, {"ZST-13", 13}, {"WST+11", -11},
    };
    for (const Row& r : rows) {
        ScopedTZ tz(r.tz);
        EXPECT_EQ(CVRBaseDateTime::GetHoursBetweenLocalAndGMT(), r.hours) << r.tz;
    }
}

TEST(CVRBaseDateTimeText, MonthYearInTheCLocale) {
    CZQString s;
    CVRBaseDateTime v = Make(2024, 3, 15, 10);
    EXPECT_EQ(v.GetInternationalMonthYearGMT(s), "March 2024");
    // The text has no day or time, so reading it back gives midnight on the 1st, not the 15th at
    // 10:00.
    CVRBaseDateTime back;
    EXPECT_TRUE(back.SetFromInternationalMonthYearGMT(s));
    EXPECT_TRUE(back == Make(2024, 3, 1));
    EXPECT_FALSE(back.SetFromInternationalMonthYearGMT(CZQString("Smarch 2024")));
    EXPECT_FALSE(back.IsDateTimeSet());
    EXPECT_EQ(CVRBaseDateTime().GetInternationalMonthYearGMT(s), "");
}

}  // namespace
