// Date and date-time patterns (Qt pattern letters d, M, y, h, H, m, s, z, a, A)
// split into fragments, and the rewriting of a typed text into the exact shape
// of such a pattern so that a strict pattern reader accepts it.
#pragma once

#include <cstddef>
#include <string>

#include "foundation/datetime/VRStlUtils.h"

class CZQString;

// Character reader over a typed text with one character of look-ahead.
class CVRDateTextStream {
public:
    explicit CVRDateTextStream(const std::string& text) : m_text(text) {}
    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
    char Get() { return AtEnd() ? '\0' : m_text[m_pos++]; }

private:
    std::string m_text;
    size_t m_pos = 0;
};

// A run of ASCII digits read from a stream (all of them, or at most a count).
class CVRParsedDateDigits {
public:
    // maxCount 0 reads every digit that follows.
    explicit CVRParsedDateDigits(CVRDateTextStream& in, unsigned maxCount = 0);

    const std::string& GetDigits() const { return m_digits; }
    unsigned GetCount() const { return static_cast<unsigned>(m_digits.size()); }
    void GetDigitsWithoutLeadingZeroes(CZQString& out) const;
    void GetDigitsPaddedWithLeadingZeroes(unsigned width, CZQString& out) const;
    void GetDigitsAfterOffset(unsigned offset, CZQString& out) const;
    // 0xFFFFFFFF when there are no digits or the value does not fit.
    unsigned GetDigitValue() const;

private:
    std::string m_digits;
};

class CVRAbstractDateTimeFormatFragment {
public:
    virtual ~CVRAbstractDateTimeFormatFragment() = default;
    // Reads this fragment's piece of the typed text and appends the rewritten
    // piece to out; false when the text does not fit.
    virtual bool SanitizeTextToMatchFormat(CVRDateTextStream& in, CZQString& out) const = 0;
    virtual bool RequiresLocalization() const = 0;
    virtual unsigned GetLength() const = 0;
    virtual bool RequiresTwoDigitYearAdjustment() const { return false; }
    virtual bool RequiresFourDigitYearAdjustment() const { return false; }
};

class CVRDatePlainTextFormat : public CVRAbstractDateTimeFormatFragment {
public:
    explicit CVRDatePlainTextFormat(const CZQString& text);
    bool SanitizeTextToMatchFormat(CVRDateTextStream& in, CZQString& out) const override;
    bool RequiresLocalization() const override { return false; }
    unsigned GetLength() const override { return static_cast<unsigned>(m_text.size()); }
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};

class CVRAbstractDayFormat : public CVRAbstractDateTimeFormatFragment {
public:
    virtual bool IsNumeric() const = 0;
    virtual bool IncludesLeadingZero() const = 0;
};

class CVRNumericDayWithoutLeadingZeroFormat : public CVRAbstractDayFormat {
public:
    bool SanitizeTextToMatchFormat(CVRDateTextStream& in, CZQString& out) const override;
    bool RequiresLocalization() const override { return false; }
    unsigned GetLength() const override { return 1; }
    bool IsNumeric() const override { return true; }
    bool IncludesLeadingZero() const override { return false; }
};

class CVRNumericDayWithLeadingZeroFormat : public CVRAbstractDayFormat {
public:
    bool SanitizeTextToMatchFormat(CVRDateTextStream& in, CZQString& out) const override;
    bool RequiresLocalization() const override { return false; }
    unsigned GetLength() const override { return 2; }
    bool IsNumeric() const override { return true; }
    bool IncludesLeadingZero() const override { return true; }
};

class CVRAbbreviatedLocalizedDayFormat : public CVRAbstractDayFormat {
public:
    bool SanitizeTextToMatchFormat(CVRDateTextStream&, CZQString&) const override { return false; }
    bool RequiresLocalization() const override { return true; }
    unsigned GetLength() const override { return 3; }
    bool IsNumeric() const override { return false; }
    bool IncludesLeadingZero() const override { return false; }
};

class CVRLocalizedDayFormat : public CVRAbstractDayFormat {
public:
    bool SanitizeTextToMatchFormat(CVRDateTextStream&, CZQString&) const override { return false; }
    bool RequiresLocalization() const override { return true; }
    unsigned GetLength() const override { return 4; }
    bool IsNumeric() const override { return false; }
    bool IncludesLeadingZero() const override { return false; }
};

class CVRAbstractMonthFormat : public CVRAbstractDateTimeFormatFragment {};

class CVRNumericMonthWithoutLeadingZeroFormat : public CVRAbstractMonthFormat {
public:
    bool SanitizeTextToMatchFormat(CVRDateTextStream& in, CZQString& out) const override;
    bool RequiresLocalization() const override { return false; }
    unsigned GetLength() const override { return 1; }
};

class CVRNumericMonthWithLeadingZeroFormat : public CVRAbstractMonthFormat {
public:
    bool SanitizeTextToMatchFormat(CVRDateTextStream& in, CZQString& out) const override;
    bool RequiresLocalization() const override { return false; }
    unsigned GetLength() const override { return 2; }
};

class CVRAbbreviatedLocalizedMonthFormat : public CVRAbstractMonthFormat {
public:
    bool SanitizeTextToMatchFormat(CVRDateTextStream&, CZQString&) const override { return false; }
    bool RequiresLocalization() const override { return true; }
    unsigned GetLength() const override { return 3; }
};

class CVRLocalizedMonthFormat : public CVRAbstractMonthFormat {
public:
    bool SanitizeTextToMatchFormat(CVRDateTextStream&, CZQString&) const override { return false; }
    bool RequiresLocalization() const override { return true; }
    unsigned GetLength() const override { return 4; }
};

class CVRAbstractYearFormat : public CVRAbstractDateTimeFormatFragment {};

class CVRTwoDigitYearFormat : public CVRAbstractYearFormat {
public:
    bool SanitizeTextToMatchFormat(CVRDateTextStream& in, CZQString& out) const override;
    bool RequiresLocalization() const override { return false; }
    unsigned GetLength() const override { return 2; }
    bool RequiresTwoDigitYearAdjustment() const override { return true; }
};

class CVRFourDigitYearFormat : public CVRAbstractYearFormat {
public:
    bool SanitizeTextToMatchFormat(CVRDateTextStream& in, CZQString& out) const override;
    bool RequiresLocalization() const override { return false; }
    unsigned GetLength() const override { return 4; }
    bool RequiresFourDigitYearAdjustment() const override { return true; }

    // 1900 + value for 70-99, otherwise 2000 + value.
    static unsigned ConvertTwoDigitYearToFourDigits(unsigned value);
    static unsigned ConvertTwoDigitYearToFourDigits(unsigned value, CZQString& text);
};

class CVRAbstractDateTimeIgnoreFragment : public CVRAbstractDateTimeFormatFragment {
public:
    CVRAbstractDateTimeIgnoreFragment(char specifier, unsigned length, unsigned maxIgnoreLength)
        : m_specifier(specifier), m_length(length), m_maxIgnore(maxIgnoreLength) {}
    bool RequiresLocalization() const override { return false; }
    unsigned GetLength() const override { return m_length; }
    char GetSpecifierChar() const { return m_specifier; }
    unsigned GetMaxIgnoreLength() const { return m_maxIgnore; }

private:
    char m_specifier;
    unsigned m_length;
    unsigned m_maxIgnore;
};

// Hours, minutes, seconds and milliseconds: the digits as typed, up to the maximum.
class CVRDateTimeNumericIgnoreFragment : public CVRAbstractDateTimeIgnoreFragment {
public:
    using CVRAbstractDateTimeIgnoreFragment::CVRAbstractDateTimeIgnoreFragment;
    bool SanitizeTextToMatchFormat(CVRDateTextStream& in, CZQString& out) const override;
};

class CVRDateTimePeriodSpecifier;

// am/pm marker: exactly "am", "pm", "AM" or "PM".
class CVRDateTimePeriodIgnoreFragment : public CVRAbstractDateTimeIgnoreFragment {
public:
    CVRDateTimePeriodIgnoreFragment(char specifier, unsigned length, const CVRDateTimePeriodSpecifier& period);
    ~CVRDateTimePeriodIgnoreFragment() override;
    bool SanitizeTextToMatchFormat(CVRDateTextStream& in, CZQString& out) const override;

private:
    CVRDateTimePeriodSpecifier* m_period;
};

typedef CVRVector<CVRAbstractDateTimeFormatFragment> CVRDateFormatFragments;

// The fragments of one short date pattern.
class CVRDateFormat {
public:
    // Takes the fragments over; a null pointer gives an empty format.
    explicit CVRDateFormat(CVRAutoPtr<CVRDateFormatFragments> fragments);
    virtual ~CVRDateFormat();
    CVRDateFormat(const CVRDateFormat&) = delete;
    CVRDateFormat& operator=(const CVRDateFormat&) = delete;

    // Rewrites text into the pattern's shape; false and text unchanged when it
    // cannot be done.
    bool SanitizeInput(CZQString& text) const;
    // The same, also giving the number of digits the year was typed with
    // (0 when the pattern has no year), so that a caller folds only years
    // typed with two digits into a century.
    bool SanitizeInput(CZQString& text, unsigned& typedYearDigits) const;
    bool RequiresLocalization() const;
    bool RequiresTwoDigitYearAdjustment() const;
    bool RequiresFourDigitYearAdjustment() const;
    const CVRDateFormatFragments& GetFragments() const { return *m_fragments; }

    // y = year mod 100: 1900 + y for 70-99, else 2000 + y.
    static unsigned AdjustYearToExpectedTwoDigitCentury(unsigned year);

private:
    CVRAutoPtr<CVRDateFormatFragments> m_fragments;
};

class CVRDateTimeFormat : public CVRDateFormat {
public:
    using CVRDateFormat::CVRDateFormat;
};

// Time specifiers known to the date-time pattern parser.
class CVRAbstractDateTimeFormatSpecifier {
public:
    explicit CVRAbstractDateTimeFormatSpecifier(unsigned maxLength) : m_maxLength(maxLength) {}
    virtual ~CVRAbstractDateTimeFormatSpecifier() = default;
    virtual char GetSpecifierChar() const = 0;
    virtual bool HasOptionalExtraDifferentCharacter() const = 0;
    virtual char GetOptionalExtraDifferentSpecifierCharacter() const = 0;
    unsigned GetMaxLength() const { return m_maxLength; }

private:
    unsigned m_maxLength;
};

class CVRDateTimeNumericFormatSpecifier : public CVRAbstractDateTimeFormatSpecifier {
public:
    CVRDateTimeNumericFormatSpecifier(char c, unsigned length, unsigned maxLength)
        : CVRAbstractDateTimeFormatSpecifier(maxLength), m_char(c), m_length(length) {}
    char GetSpecifierChar() const override { return m_char; }
    bool HasOptionalExtraDifferentCharacter() const override { return false; }
    char GetOptionalExtraDifferentSpecifierCharacter() const override { return '\0'; }
    unsigned GetLength() const { return m_length; }

private:
    char m_char;
    unsigned m_length;
};

class CVRDateTimePeriodSpecifier : public CVRAbstractDateTimeFormatSpecifier {
public:
    // text is "ap" or "AP".
    explicit CVRDateTimePeriodSpecifier(const std::string& text);
    CVRDateTimePeriodSpecifier(const CVRDateTimePeriodSpecifier& other);
    ~CVRDateTimePeriodSpecifier() override;
    CVRDateTimePeriodSpecifier& operator=(const CVRDateTimePeriodSpecifier&) = delete;

    char GetSpecifierChar() const override { return m_text.empty() ? '\0' : m_text[0]; }
    bool HasOptionalExtraDifferentCharacter() const override { return m_text.size() > 1; }
    char GetOptionalExtraDifferentSpecifierCharacter() const override {
        return m_text.size() > 1 ? m_text.back() : '\0';
    }
    // A 2-byte text equal to "am", "pm", "AM" or "PM".
    bool IsValidPeriod(const CZQString& text) const;
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
    CVRSet<CZQString, VRStlUtils::CompareByPtrContents> m_periods{true};
};

class CVRTimeFormatSpecifiers {
public:
    CVRTimeFormatSpecifiers();
    // The specifier for a run of a character, or null.
    const CVRAbstractDateTimeFormatSpecifier* GetSpecifier(char c, unsigned length) const;
    bool IsBeginningFormatSpecifier(char c) const;

private:
    std::set<char> m_beginning;
    CVRMap<std::pair<char, unsigned>, CVRAbstractDateTimeFormatSpecifier> m_specifiers{true};
};

// Splits a date pattern (d, M, y and literal text) into fragments.
class CVRDateFormatParser {
public:
    CVRDateFormatParser() = default;
    virtual ~CVRDateFormatParser() = default;

    // The fragments of the pattern, or an empty pointer when some run has no fragment.
    CVRAutoPtr<CVRDateFormatFragments> Parse(const CZQString& pattern);
    static CVRAutoPtr<CVRDateFormatFragments> CreateFormatFragmentContainer();

protected:
    // A new fragment starting at pos, or null.
    virtual CVRAbstractDateTimeFormatFragment* CreateFragment(const char* pos, const char* end);

    static CVRAbstractDateTimeFormatFragment* CreateDayFormat(unsigned length);
    static CVRAbstractDateTimeFormatFragment* CreateMonthFormat(unsigned length);
    static CVRAbstractDateTimeFormatFragment* CreateYearFormat(unsigned length);
    static CVRAbstractDateTimeFormatFragment* CreatePlainTextFormat(const CZQString& text);
    // Literal text from pos up to the next unquoted format character.
    CVRAbstractDateTimeFormatFragment* CollectPlainText(const char* pos, const char* end);
    // Whether an unquoted c ends literal text.
    virtual bool EndsPlainText(char c) const { return IsFormatCharacter(c); }
    static bool IsFormatCharacter(char c);
    static unsigned DetermineFormatterLength(const char* pos, const char* end, char c);
};

// Splits a date-time pattern; adds hours, minutes, seconds, milliseconds and am/pm.
class CVRDateTimeFormatParser : public CVRDateFormatParser {
public:
    CVRDateTimeFormatParser() = default;

protected:
    CVRAbstractDateTimeFormatFragment* CreateFragment(const char* pos, const char* end) override;
    bool EndsPlainText(char c) const override;
    CVRAbstractDateTimeFormatFragment* HandleSpecifierWithExtraCharacter(
        unsigned runLength, char next, const CVRAbstractDateTimeFormatSpecifier& specifier);

private:
    CVRTimeFormatSpecifiers m_specifiers;
};
