/*
 * Exercises how dates are written and how typed dates are understood under process-wide settings:
 * a short and a long format, a 12 or 24 hour clock and the last year of the two-digit window. The
 * short format does double duty, since it shapes output and also tells which part of an ambiguous
 * typed date is the month, day or year. Parsing sorts three tokens by what each can be and falls
 * back on that order when more than one reading remains. Because the settings are shared, the
 * fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/datetime/CVRBaseDateTime.h"
#include "foundation/text/CZQString.h"

namespace {

std::string Str(const CZQString& s) {
    return std::string(s.GetSafeStringPtr(), s.GetLength());
}

// Restores the process-wide date settings after each test.
class LocaleSettings : public ::testing::Test {
protected:
    // Resetting before the test as well covers settings changed by code that ran earlier in the
    // process.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        CVRBaseDateTime::SetLinuxShortDateFormatStr("%m/%d/%Y");
        CVRBaseDateTime::SetLinuxLongDateFormatStr("%a %b %d %Y");
        CVRBaseDateTime::SetLinuxTime24HourFormat(false);
        CVRBaseDateTime::SetLinuxTwoDigitDateEndRange(2029);
    }
};

// Leaving out the time gives midnight. A refused date fails the calling test through EXPECT_TRUE.
CVRBaseDateTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    CVRBaseDateTime v;
    EXPECT_TRUE(v.SetBaseDateTime(static_cast<short>(y), static_cast<short>(mo), static_cast<short>(d),
                                  static_cast<short>(h), static_cast<short>(mi), static_cast<short>(s)));
    return v;
}

TEST_F(LocaleSettings, DefaultsAndLocationsFromTheShortFormat) {
    EXPECT_STREQ(CVRBaseDateTime::GetLinuxShortDateFormatStr(), "%m/%d/%Y");
    EXPECT_STREQ(CVRBaseDateTime::GetLinuxLongDateFormatStr(), "%a %b %d %Y");
    EXPECT_EQ(CVRBaseDateTime::GetLinuxTwoDigitDateEndRange(), 2029);

    struct Row {
        const char* format;
        bool ok;
        // Locations count from 0: in %d.%m.%Y the day is 0, the month 1 and the year 2.
        int month, day, year;  // locations after the call
    } rows[] = {
        {"%d.%m.%Y", true, 1, 0, 2},
        {"%Y-%m-%d", true, 1, 2, 0},
        {"%b %d, %y", true, 0, 1, 2},
        {"%x", false, 0, 1, 2},                 // unchanged
        {"%d.%m.%Y %H:%M", false, 0, 1, 2},     // five '%'
        {"%d.%d.%Y", false, 0, 1, 2},           // a part twice
        {"%e.%m.%Y", false, 0, 1, 2},           // other conversion first
        {"%d/%m", false, 0, 1, 2},              // only two parts
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.format);
        // Starting from the default makes a rejected format visible: the locations must still read
        // 0, 1, 2 and not those of the row before.
        Reset();
        EXPECT_EQ(CVRBaseDateTime::SetLinuxShortDateFormatStr(r.format), r.ok);
        // The text is stored even when the call returns false; a rejected format just leaves the
        // part locations alone.
        EXPECT_STREQ(CVRBaseDateTime::GetLinuxShortDateFormatStr(), r.format);
        EXPECT_EQ(CVRBaseDateTime::GetLinuxMonthLocation(), r.month);
        EXPECT_EQ(CVRBaseDateTime::GetLinuxDayLocation(), r.day);
        EXPECT_EQ(CVRBaseDateTime::GetLinuxYearLocation(), r.year);
    }
}

TEST_F(LocaleSettings, FormatsThroughStrftime) {
    CVRBaseDateTime v = Make(2024, 3, 5, 14, 7, 9);
    struct Row {
        // Either force24 or setting24 is enough for a 24 hour clock. With localeRep the date comes
        // out as 03/05/24 and the time as 14:07:09, whatever the stored format, the clock setting
        // and the seconds flag say.
        bool date, time, longDate, seconds, force24, localeRep, setting24;
        const char* expected;
    } rows[] = {
        {true, false, false, false, false, false, false, "03/05/2024"},
        {true, false, true, false, false, false, false, "Tue Mar 05 2024"},
        {false, true, false, false, false, false, false, "02:07 PM"},
        {false, true, false, true, false, false, false, "02:07:09 PM"},
        {false, true, false, false, true, false, false, "14:07"},
        {false, true, false, true, false, false, true, "14:07:09"},
        {true, true, false, false, false, false, false, "03/05/2024 02:07 PM"},
        {true, true, true, true, true, false, false, "Tue Mar 05 2024 14:07:09"},
        {true, false, false, false, false, true, false, "03/05/24"},
        {false, true, false, false, false, true, false, "14:07:09"},
        {true, true, false, false, false, true, false, "03/05/24 14:07:09"},
        {false, false, false, false, false, false, false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expected);
        CVRBaseDateTime::SetLinuxTime24HourFormat(r.setting24);
        // Old text in the output shows that it is replaced, even by an empty string when neither
        // date nor time is asked for.
        CZQString out("old");
        v.GetInternationalDateGMT(out, r.date, r.time, r.longDate, r.seconds, r.force24, r.localeRep);
        EXPECT_EQ(Str(out), r.expected);
    }

    CVRBaseDateTime unset;
    CZQString out("old");
    // A date that was not set gives empty text, although both parts are requested.
    unset.GetInternationalDateGMT(out, true, true, false, false, false, false);
    EXPECT_EQ(Str(out), "");
}

TEST_F(LocaleSettings, LongFormatsAreNotCut) {
    // A locale's format is outside input: any length is used in full.
    std::string format;
    std::string expected;
    // Thirty pieces of 11 characters make 330 characters of date, more than a small fixed buffer
    // would hold.
    for (int i = 0; i < 30; ++i) {
        format += "%Y-%m-%d|";
        expected += "2024-03-05|";
    }
    CVRBaseDateTime::SetLinuxLongDateFormatStr(format.c_str());
    CZQString out;
    Make(2024, 3, 5).GetInternationalDateGMT(out, true, true, true, true, true, false);
    EXPECT_EQ(Str(out), expected + " 00:00:00");
}

TEST_F(LocaleSettings, RecognisesTypedDates) {
    struct Row {
        const char* text;
        bool ok;
        int y, m, d;
    } rows[] = {
        {"12/25/24", true, 2024, 12, 25},
        {"25.12.2024", true, 2024, 12, 25},
        {"Mar 5 2024", true, 2024, 3, 5},
        {"5 March 2024", true, 2024, 3, 5},
        {"march 5, 2024", true, 2024, 3, 5},
        {"2024 Mar 5", true, 2024, 3, 5},
        {"2024-03-05", true, 2024, 3, 5},
        {"1/2/2024", true, 2024, 1, 2},
        {"1/2/3", true, 2003, 1, 2},
        {"12/25/29", true, 2029, 12, 25},
        {"12/25/30", true, 1930, 12, 25},
        {"12/25/00", true, 2000, 12, 25},
        {"7/4/0024", true, 24, 7, 4},       // four digits typed: kept as typed
        {"1/2/099", true, 1999, 1, 2},      // fewer than four digits: in the window
        {"1/2/024", true, 2024, 1, 2},
        {"1/2/100", true, 100, 1, 2},       // above 99: as typed
        {"29 Feb 2024", true, 2024, 2, 29},
        {"  1 / 2 / 2024  ", true, 2024, 1, 2},
        {"13/13/2024", false, 0, 0, 0},
        {"29 Feb 2023", false, 0, 0, 0},
        {"Feb 30 2024", false, 0, 0, 0},
        {"12/25", false, 0, 0, 0},
        {"1/2/3/4", false, 0, 0, 0},
        {"Mar Apr 2024", false, 0, 0, 0},   // two words
        {"2023 5 2024", false, 0, 0, 0},    // two year-only numbers
        {"Sept 5 2024", false, 0, 0, 0},    // neither an abbreviation nor a full name
        {"1st/2/2024", false, 0, 0, 0},
        {"1/2/99999", true, 99999, 1, 2},   // recognised, then rejected by the calendar
        {"", false, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // Starting from a valid date proves that a failed parse clears the old value instead of
        // leaving it in place.
        CVRBaseDateTime v = Make(2000, 1, 1);
        bool ok = v.SetInternationalDateGMT(0, r.text);
        // The row with year 99999 splits into usable tokens but is no valid date, so the call has
        // to fail; the ok column is not consulted for it.
        if (r.y > 9999) {
            EXPECT_FALSE(ok);
            continue;
        }
        ASSERT_EQ(ok, r.ok);
        if (!r.ok) {
            EXPECT_FALSE(v.IsDateTimeSet());
            continue;
        }
        EXPECT_EQ(v.GetBaseYearGMT(), r.y);
        EXPECT_EQ(v.GetBaseMonthGMT(), r.m);
        EXPECT_EQ(v.GetBaseDayGMT(), r.d);
        // Typed text carries no time here, so the result stands at midnight.
        EXPECT_EQ(v.GetSecondsFromMidnightGMT(), 0u);
    }
    CVRBaseDateTime v = Make(2000, 1, 1);
    EXPECT_FALSE(v.SetInternationalDateGMT(0, nullptr));
    EXPECT_FALSE(v.IsDateTimeSet());
}

TEST_F(LocaleSettings, AmbiguousDatesFollowTheLocaleOrder) {
    struct Row {
        const char* format;
        const char* text;
        int y, m, d;
    } rows[] = {
        {"%d.%m.%Y", "1/2/2024", 2024, 2, 1},
        {"%d.%m.%Y", "12/25/24", 2024, 12, 25},  // 25 can only be a day
        {"%Y-%m-%d", "1/2/3", 2001, 2, 3},
        {"%d/%m/%y", "5 6 7", 2007, 6, 5},
        {"%m/%d/%Y", "2024/3/4", 2024, 3, 4},
        {"%d.%m.%Y", "2024/3/4", 2024, 4, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.format) + " " + r.text);
        ASSERT_TRUE(CVRBaseDateTime::SetLinuxShortDateFormatStr(r.format));
        // The format settles only what the numbers leave open. In 2024/3/4, 2024 can be nothing
        // but the year; under %d.%m.%Y the other two are then read day first, giving 3 April, and
        // under %m/%d/%Y month first, giving 4 March.
        CVRBaseDateTime v;
        ASSERT_TRUE(v.SetInternationalDateGMT(0, r.text));
        EXPECT_EQ(v.GetBaseYearGMT(), r.y);
        EXPECT_EQ(v.GetBaseMonthGMT(), r.m);
        EXPECT_EQ(v.GetBaseDayGMT(), r.d);
    }
}

TEST_F(LocaleSettings, TwoDigitYearWindow) {
    struct Row {
        // The window is the hundred years ending at endRange. For 2029 it runs from 1930 to 2029,
        // so 29 becomes 2029, while 30 would be 2030 and drops to 1930.
        int endRange, typed, year;
    } rows[] = {{2029, 29, 2029}, {2029, 30, 1930}, {2049, 49, 2049}, {2049, 50, 1950}, {2000, 0, 2000}, {2000, 1, 1901}};
    for (const Row& r : rows) {
        CVRBaseDateTime::SetLinuxTwoDigitDateEndRange(r.endRange);
        // 15 cannot be a month. Where the numbers still allow several readings, the default month,
        // day, year order decides.
        CZQString tokens[3] = {CZQString("6"), CZQString("15"), CZQString(std::to_string(r.typed).c_str())};
        int m, d, y;
        ASSERT_TRUE(CVRBaseDateTime::GetLinuxDateFromTokens(tokens, m, d, y));
        EXPECT_EQ(y, r.year) << r.endRange << " " << r.typed;
    }
    CZQString bad[3] = {CZQString("x"), CZQString("y"), CZQString("z")};
    int m, d, y;
    EXPECT_FALSE(CVRBaseDateTime::GetLinuxDateFromTokens(bad, m, d, y));
    // A failed call sets all three outputs to -1, so no stale or uninitialised value is left
    // behind.
    EXPECT_EQ(m, -1);
    EXPECT_EQ(d, -1);
    EXPECT_EQ(y, -1);
}

TEST_F(LocaleSettings, TokenHelpers) {
    struct Row {
        const char* token;
        // The checks go by range and overlap: 12 can be all three, 13 is too large for a month,
        // and 0 and 32 can only be years. A month name is a month candidate alone, and mixed text
        // such as 1x is nothing.
        bool month, day, year;
    } rows[] = {
        {"12", true, true, true}, {"13", false, true, true}, {"32", false, false, true}, {"0", false, false, true},
        {"Jan", true, false, false}, {"", false, false, false}, {"1x", false, false, false},
    };
    for (const Row& r : rows) {
        CZQString t(r.token);
        EXPECT_EQ(CVRBaseDateTime::IsTokenMonthCandidate(t), r.month) << r.token;
        EXPECT_EQ(CVRBaseDateTime::IsTokenDayCandidate(t), r.day) << r.token;
        EXPECT_EQ(CVRBaseDateTime::IsTokenYearCandidate(t), r.year) << r.token;
    }
    struct Month {
        const char* text;
        int index;
    } months[] = {{"jan", 1}, {"DEC", 12}, {"September", 9}, {"may", 5}, {"Sep", 9}, {"Sept", -1}, {"", -1}};
    // Matching ignores case and takes the three-letter form or the full name, nothing between: Sep
    // and September give 9, Sept gives -1. Months count from 1.
    for (const Month& m : months) EXPECT_EQ(CVRBaseDateTime::GetMonthIndexFromString(CZQString(m.text)), m.index) << m.text;

    int first, second;
    // The two outputs are the indices other than the one passed in, and they need not rise: 1
    // gives 0 and 2 here, while 0 gives 2 and 1 below.
    CVRBaseDateTime::ResolveTokenConflict(1, first, second, true);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
    CVRBaseDateTime::ResolveTokenConflict(0, first, second, false);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);

    bool matrix[3][3] = {{true, true, false}, {false, true, true}, {true, false, false}};
    // Row 0 and column 0 each hold two true cells, so both directions count 2.
    EXPECT_EQ(CVRBaseDateTime::DetermineNumCandidates(matrix, 0, true), 2);
    EXPECT_EQ(CVRBaseDateTime::DetermineNumCandidates(matrix, 0, false), 2);
    // Row 1 and column 1 hold two true cells each and share the centre one. Clearing one of these
    // lines leaves it with 0 and the line crossing it with 1.
    CVRBaseDateTime::ZeroRowCol(matrix, 1, false);
    EXPECT_EQ(CVRBaseDateTime::DetermineNumCandidates(matrix, 1, false), 0);
    EXPECT_EQ(CVRBaseDateTime::DetermineNumCandidates(matrix, 1, true), 1);
}

}  // namespace
