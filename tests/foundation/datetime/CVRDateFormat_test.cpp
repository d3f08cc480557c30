/*
 * Checks how a date or time pattern becomes a list of fragments and how typed text is then fitted
 * to that list. A parser turns the pattern into fragments, or into an empty pointer if it cannot,
 * and CVRDateFormat runs the text through them, rewriting it only when the whole input fits. The
 * later tests take the pieces on their own: century choice, digit reading, period markers and the
 * pointer that hands the fragments over.
 */
#include "foundation/datetime/CVRDateFormat.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/CZQString.h"

namespace {

std::string Str(const CZQString& s) {
    return std::string(s.GetSafeStringPtr(), s.GetLength());
}

CVRAutoPtr<CVRDateFormatFragments> ParseDate(const char* pattern) {
    CVRDateFormatParser parser;
    return parser.Parse(CZQString(pattern));
}

CVRAutoPtr<CVRDateFormatFragments> ParseDateTime(const char* pattern) {
    CVRDateTimeFormatParser parser;
    return parser.Parse(CZQString(pattern));
}

TEST(CVRDateFormat, SanitizesTypedTextIntoThePattern) {
    // Day and month are padded or stripped to the pattern's width, but time fields stay as typed,
    // so 1:2:3 is not padded, though zzz cuts 4567 to 456. Years need two or four digits. Literals
    // must match exactly. HH takes at most two digits, so in 123:45 the 3 meets the colon and
    // fails. Month names fail here, as they need localization.
    struct Row {
        const char* pattern;
        bool dateTime;
        const char* typed;
        bool ok;
        const char* result;  // the text after sanitizing (unchanged on failure)
    } rows[] = {
        {"dd.MM.yyyy", false, "1.2.24", true, "01.02.2024"},
        {"dd.MM.yyyy", false, "1.2.85", true, "01.02.1985"},
        {"dd.MM.yyyy", false, "1.2.2024", true, "01.02.2024"},
        {"dd.MM.yyyy", false, "01.02.2024", true, "01.02.2024"},
        {"dd.MM.yyyy", false, "1-2-2024", false, "1-2-2024"},
        {"dd.MM.yyyy", false, "1.2.024", false, "1.2.024"},
        {"M/d/yy", false, "01/05/2024", true, "1/5/24"},
        {"M/d/yy", false, "1/5/75", true, "1/5/75"},
        {"M/d/yy", false, "1/5/2", false, "1/5/2"},
        {"d'de'M", false, "1de2", true, "1de2"},
        {"d'de'M", false, "1of2", false, "1of2"},
        {"d MMMM yyyy", false, "1 March 2024", false, "1 March 2024"},
        {"h:mm AP", true, "9:5 pm", true, "9:5 pm"},
        {"h:mm AP", true, "9:05 p.m.", false, "9:05 p.m."},
        {"HH:mm:ss", true, "7:05:09", true, "7:05:09"},
        {"HH:mm", true, "123:45", false, "123:45"},
        {"M/d/yy h:mm ap", true, "3/04/2024 2:05 PM", true, "3/4/24 2:05 PM"},
        {"yyyy-MM-dd HH:mm:ss.zzz", true, "2024-3-5 1:2:3.4567", true, "2024-03-05 1:2:3.456"},
        {"", false, "anything", true, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.pattern) + " / " + r.typed);
        auto fragments = r.dateTime ? ParseDateTime(r.pattern) : ParseDate(r.pattern);
        // An unusable pattern gives an empty pointer, so the row must stop before a format is
        // built on it. The empty pattern is usable and reduces the text to nothing.
        ASSERT_TRUE(fragments);
        CVRDateFormat format(fragments);
        CZQString text(r.typed);
        EXPECT_EQ(format.SanitizeInput(text), r.ok);
        EXPECT_EQ(Str(text), r.result);
    }
}

TEST(CVRDateFormat, ReportsHowManyDigitsTheYearWasTypedWith) {
    // Typing 2085 or 85 into M/d/yy leaves the same text, 85, which the century rule reads as
    // 1985. Only the digit count tells a caller that a full year was meant.
    struct Row {
        const char* pattern;
        const char* typed;
        const char* result;
        unsigned digits;
    } rows[] = {
        {"dd.MM.yyyy", "1.2.1950", "01.02.1950", 4},  // a caller keeps 1950
        {"dd.MM.yyyy", "1.2.50", "01.02.2050", 2},
        {"M/d/yy", "1/5/2085", "1/5/85", 4},
        {"M/d/yy", "1/5/85", "1/5/85", 2},
        {"d.M.", "1.5.", "1.5.", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.pattern) + " / " + r.typed);
        CVRDateFormat format(ParseDate(r.pattern));
        CZQString text(r.typed);
        // 99 cannot be a real count, so the row without a year proves that 0 is written.
        unsigned digits = 99;
        ASSERT_TRUE(format.SanitizeInput(text, digits));
        EXPECT_EQ(Str(text), r.result);
        EXPECT_EQ(digits, r.digits);
    }
}

TEST(CVRDateFormat, PatternsWithoutAFragmentCannotBeParsed) {
    // A run of letters must match a known length as a whole: MMMMM is refused, not split into MMMM
    // and M.
    for (const char* p : {"yyy-MM-dd", "y/M/d", "MMMMM/d/yy", "ddddd"}) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(ParseDate(p));
    }
    for (const char* p : {"hhh:mm", "HH:mm:ss.zz", "M/d/yy hhh"}) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(ParseDateTime(p));
    }
    // The date parser takes time letters as literal text.
    EXPECT_TRUE(ParseDate("d.M.yy hh:mm"));
}

TEST(CVRDateFormat, FragmentsOfADateTimePattern) {
    auto fragments = ParseDateTime("M/d/yy h:mm AP");
    ASSERT_TRUE(fragments);
    std::vector<unsigned> lengths;
    // Literals such as the slashes and spaces are fragments too, which makes eleven here.
    for (auto* f : *fragments) lengths.push_back(f->GetLength());
    EXPECT_EQ(lengths, (std::vector<unsigned>{1, 1, 1, 1, 2, 1, 1, 1, 2, 1, 2}));
    auto* period = dynamic_cast<CVRDateTimePeriodIgnoreFragment*>(fragments->back());
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->GetSpecifierChar(), 'A');
    // A single 'a' without 'p' is a one-letter period marker.
    auto single = ParseDateTime("h a");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->back()->GetLength(), 1u);
    // Quoted time letters stay literal.
    auto quoted = ParseDateTime("h 'h' m");
    ASSERT_TRUE(quoted);
    // The space, the quoted h and the next space join into one literal between h and m.
    EXPECT_EQ(quoted->size(), 3u);
}

TEST(CVRDateFormat, YearAndLocalizationFlags) {
    // Names of months or days (MMMM, ddd) call for localization. A pattern without a year needs
    // neither year adjustment.
    struct Row {
        const char* pattern;
        bool localized, twoDigit, fourDigit;
    } rows[] = {
        {"M/d/yy", false, true, false},
        {"dd.MM.yyyy", false, false, true},
        {"d MMMM yyyy", true, false, true},
        {"ddd d.M.", true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pattern);
        CVRDateFormat format(ParseDate(r.pattern));
        EXPECT_EQ(format.RequiresLocalization(), r.localized);
        EXPECT_EQ(format.RequiresTwoDigitYearAdjustment(), r.twoDigit);
        EXPECT_EQ(format.RequiresFourDigitYearAdjustment(), r.fourDigit);
    }
}

TEST(CVRDateFormat, CenturyRules) {
    // Only the last two digits count, and they are placed between 1970 and 2069: 69 gives 2069 and
    // 70 gives 1970.
    EXPECT_EQ(CVRDateFormat::AdjustYearToExpectedTwoDigitCentury(1969), 2069u);
    EXPECT_EQ(CVRDateFormat::AdjustYearToExpectedTwoDigitCentury(2070), 1970u);
    EXPECT_EQ(CVRDateFormat::AdjustYearToExpectedTwoDigitCentury(24), 2024u);
    EXPECT_EQ(CVRFourDigitYearFormat::ConvertTwoDigitYearToFourDigits(69), 2069u);
    EXPECT_EQ(CVRFourDigitYearFormat::ConvertTwoDigitYearToFourDigits(70), 1970u);
    CZQString text;
    EXPECT_EQ(CVRFourDigitYearFormat::ConvertTwoDigitYearToFourDigits(5, text), 2005u);
    EXPECT_EQ(Str(text), "2005");
}

TEST(CVRDateFormat, ParsedDigits) {
    CVRDateTextStream in("000123x45");
    // Reading stops at the first character that is not a digit and leaves it in the stream.
    CVRParsedDateDigits all(in);
    EXPECT_EQ(all.GetDigits(), "000123");
    EXPECT_EQ(in.Peek(), 'x');
    CZQString s;
    all.GetDigitsWithoutLeadingZeroes(s);
    EXPECT_EQ(Str(s), "123");
    all.GetDigitsPaddedWithLeadingZeroes(8, s);
    EXPECT_EQ(Str(s), "00000123");
    // The offset counts the leading zeroes as well, so 4 into 000123 leaves 23; an offset past the
    // end gives empty text.
    all.GetDigitsAfterOffset(4, s);
    EXPECT_EQ(Str(s), "23");
    all.GetDigitsAfterOffset(9, s);
    EXPECT_EQ(Str(s), "");
    EXPECT_EQ(all.GetDigitValue(), 123u);

    CVRDateTextStream big("99999999999");
    // A value too large for 32 bits is held at the maximum instead of wrapping.
    EXPECT_EQ(CVRParsedDateDigits(big).GetDigitValue(), 0xFFFFFFFFu);
    CVRDateTextStream limited("12345");
    EXPECT_EQ(CVRParsedDateDigits(limited, 2).GetDigits(), "12");
}

TEST(CVRDateFormat, PeriodSpecifier) {
    CVRDateTimePeriodSpecifier spec("ap");
    EXPECT_EQ(spec.GetSpecifierChar(), 'a');
    EXPECT_TRUE(spec.HasOptionalExtraDifferentCharacter());
    EXPECT_EQ(spec.GetOptionalExtraDifferentSpecifierCharacter(), 'p');
    // Both letters must share one case, but it need not be the case used in the pattern.
    for (const char* ok : {"am", "pm", "AM", "PM"}) EXPECT_TRUE(spec.IsValidPeriod(CZQString(ok))) << ok;
    for (const char* bad : {"Am", "a", "amx", "", "p."}) EXPECT_FALSE(spec.IsValidPeriod(CZQString(bad))) << bad;

    CVRTimeFormatSpecifiers specifiers;
    // Lookup needs the exact run length: z exists only as zzz, and an unknown run gives null.
    EXPECT_NE(specifiers.GetSpecifier('z', 3), nullptr);
    EXPECT_EQ(specifiers.GetSpecifier('z', 2), nullptr);
    EXPECT_EQ(specifiers.GetSpecifier('h', 3), nullptr);
    EXPECT_TRUE(specifiers.IsBeginningFormatSpecifier('A'));
    EXPECT_FALSE(specifiers.IsBeginningFormatSpecifier('d'));
}

TEST(CVRDateFormat, AutoPtrHandOverClearsTheSource) {
    CVRAutoPtr<int> a(new int(5));
    // Copying moves ownership, as does the assignment below, so one pointer owns the int at a time
    // and the source must not be dereferenced afterwards.
    CVRAutoPtr<int> b(a);
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(*b, 5);
    CVRAutoPtr<int> c;
    c = b;
    EXPECT_FALSE(b);
    EXPECT_EQ(*c, 5);
}

}  // namespace
