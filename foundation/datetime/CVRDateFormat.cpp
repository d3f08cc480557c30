#include "foundation/datetime/CVRDateFormat.h"

#include <cstring>

#include "foundation/text/CZQString.h"

namespace {

std::string ToStd(const CZQString& s) {
    return std::string(s.GetSafeStringPtr(), s.GetLength());
}

void AppendStd(CZQString& out, const std::string& s) {
    if (!s.empty()) out.AppendRawBytes(s.data(), static_cast<int>(s.size()));
}

void SetStd(CZQString& out, const std::string& s) {
    out = CZQString();
    AppendStd(out, s);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string StripLeadingZeros(const std::string& digits) {
    size_t i = digits.find_first_not_of('0');
    return i == std::string::npos ? std::string() : digits.substr(i);
}

std::string PadWithZeros(const std::string& digits, unsigned width) {
    if (digits.size() >= width) return digits;
    return std::string(width - digits.size(), '0') + digits;
}

}  // namespace

bool VRStlUtils::CompareByPtrContents::operator()(const CZQString* a, const CZQString* b) const {
    return a->Compare(*b) < 0;
}

// ---------------------------------------------------------------------------
// CVRParsedDateDigits

CVRParsedDateDigits::CVRParsedDateDigits(CVRDateTextStream& in, unsigned maxCount) {
    while (!in.AtEnd() && IsDigit(in.Peek()) && (maxCount == 0 || m_digits.size() < maxCount))
        m_digits.push_back(in.Get());
}

void CVRParsedDateDigits::GetDigitsWithoutLeadingZeroes(CZQString& out) const {
    SetStd(out, StripLeadingZeros(m_digits));
}

void CVRParsedDateDigits::GetDigitsPaddedWithLeadingZeroes(unsigned width, CZQString& out) const {
    SetStd(out, PadWithZeros(m_digits, width));
}

void CVRParsedDateDigits::GetDigitsAfterOffset(unsigned offset, CZQString& out) const {
    SetStd(out, offset < m_digits.size() ? m_digits.substr(offset) : std::string());
}

unsigned CVRParsedDateDigits::GetDigitValue() const {
    if (m_digits.empty()) return 0xFFFFFFFFu;
    uint64_t v = 0;
    for (char c : m_digits) {
        v = v * 10 + static_cast<unsigned>(c - '0');
        if (v >= 0xFFFFFFFFull) return 0xFFFFFFFFu;
    }
    return static_cast<unsigned>(v);
}

// ---------------------------------------------------------------------------
// Fragments

CVRDatePlainTextFormat::CVRDatePlainTextFormat(const CZQString& text) : m_text(ToStd(text)) {}

bool CVRDatePlainTextFormat::SanitizeTextToMatchFormat(CVRDateTextStream& in, CZQString& out) const {
    std::string expected = m_text;
    if (expected.size() >= 2 && expected.front() == '\'' && expected.back() == '\'')
        expected = expected.substr(1, expected.size() - 2);
    std::string read;
    while (read.size() < expected.size() && !in.AtEnd() && in.Peek() != '\n' && in.Peek() != '\r')
        read.push_back(in.Get());
    if (read.empty() || read != expected) return false;
    AppendStd(out, read);
    return true;
}

bool CVRNumericDayWithoutLeadingZeroFormat::SanitizeTextToMatchFormat(CVRDateTextStream& in,
                                                                      CZQString& out) const {
    CVRParsedDateDigits digits(in);
    AppendStd(out, StripLeadingZeros(digits.GetDigits()));
    return true;
}

bool CVRNumericDayWithLeadingZeroFormat::SanitizeTextToMatchFormat(CVRDateTextStream& in,
                                                                   CZQString& out) const {
    CVRParsedDateDigits digits(in);
    AppendStd(out, PadWithZeros(digits.GetDigits(), 2));
    return true;
}

bool CVRNumericMonthWithoutLeadingZeroFormat::SanitizeTextToMatchFormat(CVRDateTextStream& in,
                                                                        CZQString& out) const {
    CVRParsedDateDigits digits(in);
    AppendStd(out, StripLeadingZeros(digits.GetDigits()));
    return true;
}

bool CVRNumericMonthWithLeadingZeroFormat::SanitizeTextToMatchFormat(CVRDateTextStream& in,
                                                                     CZQString& out) const {
    CVRParsedDateDigits digits(in);
    AppendStd(out, PadWithZeros(digits.GetDigits(), 2));
    return true;
}

bool CVRTwoDigitYearFormat::SanitizeTextToMatchFormat(CVRDateTextStream& in, CZQString& out) const {
    CVRParsedDateDigits digits(in);
    if (digits.GetCount() == 4) {
        AppendStd(out, digits.GetDigits().substr(2));
        return true;
    }
    if (digits.GetCount() == 2) {
        AppendStd(out, digits.GetDigits());
        return true;
    }
    return false;
}

bool CVRFourDigitYearFormat::SanitizeTextToMatchFormat(CVRDateTextStream& in, CZQString& out) const {
    CVRParsedDateDigits digits(in);
    if (digits.GetCount() == 4) {
        AppendStd(out, digits.GetDigits());
        return true;
    }
    if (digits.GetCount() == 2) {
        CZQString year;
        ConvertTwoDigitYearToFourDigits(digits.GetDigitValue(), year);
        out.Append(year);
        return true;
    }
    return false;
}

unsigned CVRFourDigitYearFormat::ConvertTwoDigitYearToFourDigits(unsigned value) {
    return value >= 70 && value <= 99 ? 1900 + value : 2000 + value;
}

unsigned CVRFourDigitYearFormat::ConvertTwoDigitYearToFourDigits(unsigned value, CZQString& text) {
    unsigned year = ConvertTwoDigitYearToFourDigits(value);
    SetStd(text, std::to_string(year));
    return year;
}

bool CVRDateTimeNumericIgnoreFragment::SanitizeTextToMatchFormat(CVRDateTextStream& in,
                                                                 CZQString& out) const {
    CVRParsedDateDigits digits(in, GetMaxIgnoreLength());
    AppendStd(out, digits.GetDigits());
    return true;
}

CVRDateTimePeriodIgnoreFragment::CVRDateTimePeriodIgnoreFragment(char specifier, unsigned length,
                                                                 const CVRDateTimePeriodSpecifier& period)
    : CVRAbstractDateTimeIgnoreFragment(specifier, length, 2), m_period(new CVRDateTimePeriodSpecifier(period)) {}

CVRDateTimePeriodIgnoreFragment::~CVRDateTimePeriodIgnoreFragment() {
    delete m_period;
}

bool CVRDateTimePeriodIgnoreFragment::SanitizeTextToMatchFormat(CVRDateTextStream& in, CZQString& out) const {
    std::string read;
    while (read.size() < 2 && !in.AtEnd()) read.push_back(in.Get());
    CZQString piece;
    SetStd(piece, read);
    if (read.size() != 2 || !m_period->IsValidPeriod(piece)) return false;
    out.Append(piece);
    return true;
}

// ---------------------------------------------------------------------------
// CVRDateFormat

CVRDateFormat::CVRDateFormat(CVRAutoPtr<CVRDateFormatFragments> fragments) : m_fragments(fragments) {
    if (!m_fragments) m_fragments.Reset(new CVRDateFormatFragments(true));
}

CVRDateFormat::~CVRDateFormat() = default;

bool CVRDateFormat::SanitizeInput(CZQString& text) const {
    unsigned typedYearDigits;
    return SanitizeInput(text, typedYearDigits);
}

bool CVRDateFormat::SanitizeInput(CZQString& text, unsigned& typedYearDigits) const {
    typedYearDigits = 0;
    CVRDateTextStream in(ToStd(text));
    CZQString result;
    for (const CVRAbstractDateTimeFormatFragment* f : *m_fragments) {
        if (f->RequiresLocalization()) return false;
        if (f->RequiresTwoDigitYearAdjustment() || f->RequiresFourDigitYearAdjustment()) {
            CVRDateTextStream ahead = in;
            typedYearDigits = CVRParsedDateDigits(ahead).GetCount();
        }
        if (!f->SanitizeTextToMatchFormat(in, result)) return false;
    }
    text = result;
    return true;
}

bool CVRDateFormat::RequiresLocalization() const {
    for (const CVRAbstractDateTimeFormatFragment* f : *m_fragments)
        if (f->RequiresLocalization()) return true;
    return false;
}

bool CVRDateFormat::RequiresTwoDigitYearAdjustment() const {
    for (const CVRAbstractDateTimeFormatFragment* f : *m_fragments)
        if (f->RequiresTwoDigitYearAdjustment()) return true;
    return false;
}

bool CVRDateFormat::RequiresFourDigitYearAdjustment() const {
    for (const CVRAbstractDateTimeFormatFragment* f : *m_fragments)
        if (f->RequiresFourDigitYearAdjustment()) return true;
    return false;
}

unsigned CVRDateFormat::AdjustYearToExpectedTwoDigitCentury(unsigned year) {
    unsigned y = year % 100;
    return y >= 70 ? 1900 + y : 2000 + y;
}

// ---------------------------------------------------------------------------
// Time specifiers

CVRDateTimePeriodSpecifier::CVRDateTimePeriodSpecifier(const std::string& text)
    : CVRAbstractDateTimeFormatSpecifier(2), m_text(text) {
    for (const char* p : {"am", "pm", "AM", "PM"}) m_periods.insert(new CZQString(p));
}

CVRDateTimePeriodSpecifier::CVRDateTimePeriodSpecifier(const CVRDateTimePeriodSpecifier& other)
    : CVRDateTimePeriodSpecifier(other.m_text) {}

CVRDateTimePeriodSpecifier::~CVRDateTimePeriodSpecifier() = default;

bool CVRDateTimePeriodSpecifier::IsValidPeriod(const CZQString& text) const {
    if (text.GetLength() != 2) return false;
    return m_periods.find(const_cast<CZQString*>(&text)) != m_periods.end();
}

CVRTimeFormatSpecifiers::CVRTimeFormatSpecifiers() {
    for (char c : {'h', 'H', 'm', 's', 'z', 'A', 'a'}) m_beginning.insert(c);
    for (char c : {'h', 'H', 'm', 's'})
        for (unsigned n : {1u, 2u}) m_specifiers[{c, n}] = new CVRDateTimeNumericFormatSpecifier(c, n, 2);
    m_specifiers[{'z', 1}] = new CVRDateTimeNumericFormatSpecifier('z', 1, 2);
    m_specifiers[{'z', 3}] = new CVRDateTimeNumericFormatSpecifier('z', 3, 3);
    m_specifiers[{'a', 1}] = new CVRDateTimePeriodSpecifier("ap");
    m_specifiers[{'A', 1}] = new CVRDateTimePeriodSpecifier("AP");
}

const CVRAbstractDateTimeFormatSpecifier* CVRTimeFormatSpecifiers::GetSpecifier(char c, unsigned length) const {
    auto it = m_specifiers.find({c, length});
    return it == m_specifiers.end() ? nullptr : it->second;
}

bool CVRTimeFormatSpecifiers::IsBeginningFormatSpecifier(char c) const {
    return m_beginning.count(c) != 0;
}

// ---------------------------------------------------------------------------
// Parsers

CVRAutoPtr<CVRDateFormatFragments> CVRDateFormatParser::CreateFormatFragmentContainer() {
    return CVRAutoPtr<CVRDateFormatFragments>(new CVRDateFormatFragments(true));
}

CVRAutoPtr<CVRDateFormatFragments> CVRDateFormatParser::Parse(const CZQString& pattern) {
    CVRAutoPtr<CVRDateFormatFragments> list = CreateFormatFragmentContainer();
    const char* pos = pattern.GetSafeStringPtr();
    const char* end = pos + pattern.GetLength();
    while (pos < end) {
        CVRAbstractDateTimeFormatFragment* f = CreateFragment(pos, end);
        if (!f || f->GetLength() == 0) {
            delete f;
            return CVRAutoPtr<CVRDateFormatFragments>();
        }
        list->push_back(f);
        pos += f->GetLength();
    }
    return list;
}

CVRAbstractDateTimeFormatFragment* CVRDateFormatParser::CreateFragment(const char* pos, const char* end) {
    if (IsFormatCharacter(*pos)) {
        unsigned n = DetermineFormatterLength(pos, end, *pos);
        switch (*pos) {
            case 'd': return CreateDayFormat(n);
            case 'M': return CreateMonthFormat(n);
            default: return CreateYearFormat(n);
        }
    }
    return CollectPlainText(pos, end);
}

CVRAbstractDateTimeFormatFragment* CVRDateFormatParser::CreateDayFormat(unsigned length) {
    switch (length) {
        case 1: return new CVRNumericDayWithoutLeadingZeroFormat;
        case 2: return new CVRNumericDayWithLeadingZeroFormat;
        case 3: return new CVRAbbreviatedLocalizedDayFormat;
        case 4: return new CVRLocalizedDayFormat;
        default: return nullptr;
    }
}

CVRAbstractDateTimeFormatFragment* CVRDateFormatParser::CreateMonthFormat(unsigned length) {
    switch (length) {
        case 1: return new CVRNumericMonthWithoutLeadingZeroFormat;
        case 2: return new CVRNumericMonthWithLeadingZeroFormat;
        case 3: return new CVRAbbreviatedLocalizedMonthFormat;
        case 4: return new CVRLocalizedMonthFormat;
        default: return nullptr;
    }
}

CVRAbstractDateTimeFormatFragment* CVRDateFormatParser::CreateYearFormat(unsigned length) {
    switch (length) {
        case 2: return new CVRTwoDigitYearFormat;
        case 4: return new CVRFourDigitYearFormat;
        default: return nullptr;
    }
}

CVRAbstractDateTimeFormatFragment* CVRDateFormatParser::CreatePlainTextFormat(const CZQString& text) {
    return new CVRDatePlainTextFormat(text);
}

CVRAbstractDateTimeFormatFragment* CVRDateFormatParser::CollectPlainText(const char* pos, const char* end) {
    const char* p = pos;
    bool quoted = false;
    while (p < end) {
        if (*p == '\'') {
            quoted = !quoted;
        } else if (!quoted && EndsPlainText(*p)) {
            break;
        }
        ++p;
    }
    if (p == pos) return nullptr;
    CZQString text;
    AppendStd(text, std::string(pos, static_cast<size_t>(p - pos)));
    return CreatePlainTextFormat(text);
}

bool CVRDateFormatParser::IsFormatCharacter(char c) {
    return c == 'M' || c == 'd' || c == 'y';
}

unsigned CVRDateFormatParser::DetermineFormatterLength(const char* pos, const char* end, char c) {
    unsigned n = 0;
    while (pos < end && *pos == c) {
        ++n;
        ++pos;
    }
    return n;
}

bool CVRDateTimeFormatParser::EndsPlainText(char c) const {
    return IsFormatCharacter(c) || m_specifiers.IsBeginningFormatSpecifier(c);
}

CVRAbstractDateTimeFormatFragment* CVRDateTimeFormatParser::CreateFragment(const char* pos, const char* end) {
    char c = *pos;
    if (!m_specifiers.IsBeginningFormatSpecifier(c)) return CVRDateFormatParser::CreateFragment(pos, end);
    unsigned n = DetermineFormatterLength(pos, end, c);
    const CVRAbstractDateTimeFormatSpecifier* spec = m_specifiers.GetSpecifier(c, n);
    if (!spec) return nullptr;
    if (spec->HasOptionalExtraDifferentCharacter()) {
        char next = pos + n < end ? pos[n] : '\0';
        return HandleSpecifierWithExtraCharacter(n, next, *spec);
    }
    return new CVRDateTimeNumericIgnoreFragment(c, n, spec->GetMaxLength());
}

CVRAbstractDateTimeFormatFragment* CVRDateTimeFormatParser::HandleSpecifierWithExtraCharacter(
    unsigned runLength, char next, const CVRAbstractDateTimeFormatSpecifier& specifier) {
    const auto* period = dynamic_cast<const CVRDateTimePeriodSpecifier*>(&specifier);
    if (!period) return nullptr;
    unsigned length = runLength;
    if (next != '\0' && next == specifier.GetOptionalExtraDifferentSpecifierCharacter()) ++length;
    return new CVRDateTimePeriodIgnoreFragment(specifier.GetSpecifierChar(), length, *period);
}
