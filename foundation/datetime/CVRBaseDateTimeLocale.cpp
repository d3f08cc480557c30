// Locale date settings of CVRBaseDateTime, formatting through the C library's
// strftime, and recognition of typed three-part dates.
#include <cctype>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/datetime/CVRBaseDateTime.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

namespace {

// Process-wide settings: written at start-up, read afterwards.
std::string& ShortDateFormat() {
    static std::string s = "%m/%d/%Y";
    return s;
}
std::string& LongDateFormat() {
    static std::string s = "%a %b %d %Y";
    return s;
}
bool gLinuxTime24HourFormat = false;
int gLinuxTwoDigitDateEndRange = 2029;
bool gLinuxDateMonthBeforeDay = true;
int gLinuxMonthLocation = 0;
int gLinuxDayLocation = 1;
int gLinuxYearLocation = 2;

enum Role { kRoleMonth = 0, kRoleDay = 1, kRoleYear = 2 };

const char* const kMonthAbbrev[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                      "jul", "aug", "sep", "oct", "nov", "dec"};
const char* const kMonthFull[12] = {"january", "february", "march",     "april",   "may",      "june",
                                    "july",    "august",   "september", "october", "november", "december"};

bool BeginsWithLetter(const CZQString& token) {
    if (token.GetLength() == 0) return false;
    unsigned char c = static_cast<unsigned char>(token.GetSafeStringPtr()[0]);
    // Bytes of non-ASCII characters count as letters: month names of other
    // languages are words, not numbers.
    return c >= 0x80 || std::isalpha(c);
}

int LocationOfRole(int role) {
    switch (role) {
        case kRoleMonth: return gLinuxMonthLocation;
        case kRoleDay: return gLinuxDayLocation;
        default: return gLinuxYearLocation;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared helpers of the date text forms

bool DateText::ReadNumber(const char* text, size_t length, int& value) {
    if (length == 0) return false;
    long long v = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        if (v > 0x7FFFFFFF) return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool DateText::ReadNumber(const CZQString& token, int& value) {
    return DateText::ReadNumber(token.GetSafeStringPtr(), token.GetLength(), value);
}

std::vector<std::string> DateText::Split(const char* text, const char* delimiters) {
    std::vector<std::string> tokens;
    if (!text) return tokens;
    std::string current;
    for (const char* p = text; *p; ++p) {
        if (std::strchr(delimiters, *p)) {
            if (!current.empty()) tokens.push_back(current);
            current.clear();
        } else {
            current.push_back(*p);
        }
    }
    if (!current.empty()) tokens.push_back(current);
    return tokens;
}

bool DateText::StructTmFromFields(const CVRBaseDateTime& value, struct tm& out) {
    ZQtmStruct z;
    if (!value.ConvertToZQTmStructGMT(z)) return false;
    std::memset(&out, 0, sizeof out);
    out.tm_sec = z.tm_sec;
    out.tm_min = z.tm_min;
    out.tm_hour = z.tm_hour;
    out.tm_mday = z.tm_mday;
    out.tm_mon = z.tm_mon;
    out.tm_year = z.tm_year - 1900;
    out.tm_wday = z.tm_wday;
    out.tm_yday = z.tm_yday > 0 ? z.tm_yday - 1 : 0;
    out.tm_isdst = 0;
    return true;
}

bool DateText::Strftime(const std::string& format, const struct tm& fields, std::string& out) {
    out.clear();
    if (format.empty()) return false;
    // strftime gives 0 both for "too small" and for an empty result, so grow
    // up to a generous bound before taking 0 as an empty result.
    const size_t limit = 64 * 1024 + format.size() * 64;
    for (size_t size = 128; size <= limit; size *= 2) {
        std::vector<char> buffer(size);
        size_t n = std::strftime(buffer.data(), size, format.c_str(), &fields);
        if (n > 0) {
            out.assign(buffer.data(), n);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Settings

const char* CVRBaseDateTime::GetLinuxShortDateFormatStr() {
    return ShortDateFormat().c_str();
}

bool CVRBaseDateTime::SetLinuxShortDateFormatStr(const char* format) {
    ShortDateFormat() = format ? format : "";
    const std::string& f = ShortDateFormat();
    int found[3] = {-1, -1, -1};
    int parts = 0;
    size_t percents = 0;
    for (char c : f)
        if (c == '%') ++percents;
    for (size_t i = 0; i + 1 < f.size() && parts < 3; ++i) {
        if (f[i] != '%') continue;
        char letter = f[++i];
        int role;
        if (letter == 'b' || letter == 'B' || letter == 'm')
            role = kRoleMonth;
        else if (letter == 'Y' || letter == 'y')
            role = kRoleYear;
        else if (letter == 'd')
            role = kRoleDay;
        else
            break;
        if (found[role] >= 0) break;
        found[role] = parts++;
    }
    if (parts != 3 || percents != 3) return false;
    gLinuxMonthLocation = found[kRoleMonth];
    gLinuxDayLocation = found[kRoleDay];
    gLinuxYearLocation = found[kRoleYear];
    return true;
}

const char* CVRBaseDateTime::GetLinuxLongDateFormatStr() {
    return LongDateFormat().c_str();
}

void CVRBaseDateTime::SetLinuxLongDateFormatStr(const char* format) {
    LongDateFormat() = format ? format : "";
}

bool CVRBaseDateTime::GetLinuxTime24HourFormat() {
    return gLinuxTime24HourFormat;
}

void CVRBaseDateTime::SetLinuxTime24HourFormat(bool on) {
    gLinuxTime24HourFormat = on;
}

int CVRBaseDateTime::GetLinuxTwoDigitDateEndRange() {
    return gLinuxTwoDigitDateEndRange;
}

void CVRBaseDateTime::SetLinuxTwoDigitDateEndRange(int year) {
    gLinuxTwoDigitDateEndRange = year;
}

bool CVRBaseDateTime::GetLinuxDateMonthBeforeDay() {
    return gLinuxDateMonthBeforeDay;
}

void CVRBaseDateTime::SetLinuxDateMonthBeforeDay(bool on) {
    gLinuxDateMonthBeforeDay = on;
}

int CVRBaseDateTime::GetLinuxMonthLocation() {
    return gLinuxMonthLocation;
}

int CVRBaseDateTime::GetLinuxDayLocation() {
    return gLinuxDayLocation;
}

int CVRBaseDateTime::GetLinuxYearLocation() {
    return gLinuxYearLocation;
}

// ---------------------------------------------------------------------------
// Formatting

CZQString& CVRBaseDateTime::GetInternationalDateGMT(CZQString& out, bool date, bool time, bool longDate,
                                                    bool seconds, bool force24Hour,
                                                    bool localeRepresentation) const {
    out = CZQString();
    struct tm fields;
    if (!DateText::StructTmFromFields(*this, fields)) return out;

    // The formats come from the locale at start-up; no fixed length limit.
    std::string format;
    if (date) {
        if (longDate)
            format = LongDateFormat();
        else if (localeRepresentation)
            format = "%x";
        else
            format = ShortDateFormat();
    }
    if (time) {
        if (date) format += ' ';
        if (localeRepresentation) {
            format += "%X";
        } else {
            bool clock24 = force24Hour || gLinuxTime24HourFormat;
            format += clock24 ? "%H:%M" : "%I:%M";
            if (seconds) format += ":%S";
            if (!clock24) format += " %p";
        }
    }
    std::string text;
    if (DateText::Strftime(format, fields, text)) out.AppendRawBytes(text.data(), static_cast<int>(text.size()));
    return out;
}

// ---------------------------------------------------------------------------
// Typed dates

bool CVRBaseDateTime::SetInternationalDateGMT(unsigned int, const char* text) {
    UnsetDateTime();
    if (!text) return false;
    std::vector<std::string> parts = DateText::Split(text, " -/,.\\");
    if (parts.size() != 3) return false;
    CZQString tokens[3];
    for (int i = 0; i < 3; ++i) tokens[i].AppendRawBytes(parts[i].data(), static_cast<int>(parts[i].size()));
    return SetLinuxDateFromTokens(tokens);
}

bool CVRBaseDateTime::SetLinuxDateFromTokens(CZQString tokens[3]) {
    int month, day, year;
    if (!GetLinuxDateFromTokens(tokens, month, day, year)) {
        UnsetDateTime();
        return false;
    }
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
        UnsetDateTime();
        return false;
    }
    return SetBaseDateTime(static_cast<short>(year), static_cast<short>(month), static_cast<short>(day), 0u);
}

bool CVRBaseDateTime::GetLinuxDateFromTokens(CZQString tokens[3], int& month, int& day, int& year) {
    month = day = year = -1;
    int monthIndex, dayIndex, yearIndex;
    if (!DetermineTokenIdentities(tokens, monthIndex, dayIndex, yearIndex)) return false;

    int m;
    if (BeginsWithLetter(tokens[monthIndex])) {
        m = GetMonthIndexFromString(tokens[monthIndex]);
        if (m < 1) return false;
    } else if (!DateText::ReadNumber(tokens[monthIndex], m)) {
        return false;
    }
    int d, y;
    if (!DateText::ReadNumber(tokens[dayIndex], d) || !DateText::ReadNumber(tokens[yearIndex], y)) return false;
    // Years up to 99 fall in the window ending at the end-range year; a year
    // typed with four or more digits is taken as typed.
    if (y <= 99 && tokens[yearIndex].GetLength() < 4) {
        int e = gLinuxTwoDigitDateEndRange;
        int century = e - e % 100;
        y = century + y - (y > e % 100 ? 100 : 0);
    }
    month = m;
    day = d;
    year = y;
    return true;
}

bool CVRBaseDateTime::IsTokenMonthCandidate(const CZQString& token) {
    if (BeginsWithLetter(token)) return true;
    int v;
    return DateText::ReadNumber(token, v) && v >= 1 && v <= 12;
}

bool CVRBaseDateTime::IsTokenDayCandidate(const CZQString& token) {
    int v;
    return !BeginsWithLetter(token) && DateText::ReadNumber(token, v) && v >= 1 && v <= 31;
}

bool CVRBaseDateTime::IsTokenYearCandidate(const CZQString& token) {
    int v;
    return !BeginsWithLetter(token) && DateText::ReadNumber(token, v) && v >= 0;
}

bool CVRBaseDateTime::CheckIsTokenCandidateFor(const CZQString& token, int role) {
    switch (role) {
        case kRoleMonth: return IsTokenMonthCandidate(token);
        case kRoleDay: return IsTokenDayCandidate(token);
        case kRoleYear: return IsTokenYearCandidate(token);
        default: return false;
    }
}

int CVRBaseDateTime::DetermineNumCandidates(bool matrix[3][3], int index, bool row) {
    int n = 0;
    for (int i = 0; i < 3; ++i)
        if (row ? matrix[index][i] : matrix[i][index]) ++n;
    return n;
}

void CVRBaseDateTime::ZeroRowCol(bool matrix[3][3], int index, bool row) {
    for (int i = 0; i < 3; ++i) (row ? matrix[index][i] : matrix[i][index]) = false;
}

void CVRBaseDateTime::ResolveTokenConflict(int knownPosition, int& first, int& second, bool firstBeforeSecond) {
    int a = -1, b = -1;
    for (int p = 0; p < 3; ++p) {
        if (p == knownPosition) continue;
        if (a < 0)
            a = p;
        else
            b = p;
    }
    first = firstBeforeSecond ? a : b;
    second = firstBeforeSecond ? b : a;
}

bool CVRBaseDateTime::DetermineTokenIdentities(CZQString tokens[3], int& monthIndex, int& dayIndex,
                                               int& yearIndex) {
    // matrix[token][role]
    bool matrix[3][3];
    for (int t = 0; t < 3; ++t)
        for (int r = 0; r < 3; ++r) matrix[t][r] = CheckIsTokenCandidateFor(tokens[t], r);
    for (int i = 0; i < 3; ++i)
        if (DetermineNumCandidates(matrix, i, true) == 0 || DetermineNumCandidates(matrix, i, false) == 0)
            return false;

    int assigned[3] = {-1, -1, -1};  // role -> token
    int alphabetic = 0, yearOnly = 0, alphaToken = -1, yearToken = -1;
    for (int t = 0; t < 3; ++t) {
        int v;
        if (BeginsWithLetter(tokens[t])) {
            ++alphabetic;
            alphaToken = t;
        } else if (DateText::ReadNumber(tokens[t], v) && (v == 0 || v > 31)) {
            ++yearOnly;
            yearToken = t;
        }
    }
    if (alphabetic > 1 || yearOnly > 1) return false;
    auto assign = [&](int role, int token) {
        assigned[role] = token;
        ZeroRowCol(matrix, role, false);
        ZeroRowCol(matrix, token, true);
    };
    if (alphabetic == 1) assign(kRoleMonth, alphaToken);
    if (yearOnly == 1) assign(kRoleYear, yearToken);

    for (bool changed = true; changed;) {
        changed = false;
        for (int role : {kRoleMonth, kRoleYear, kRoleDay}) {
            if (assigned[role] >= 0 || DetermineNumCandidates(matrix, role, false) != 1) continue;
            for (int t = 0; t < 3; ++t)
                if (matrix[t][role]) {
                    assign(role, t);
                    changed = true;
                    break;
                }
        }
    }

    int numAssigned = 0, known = -1;
    for (int r = 0; r < 3; ++r)
        if (assigned[r] >= 0) {
            ++numAssigned;
            known = r;
        }
    if (numAssigned == 0) {
        assigned[kRoleMonth] = gLinuxMonthLocation;
        assigned[kRoleDay] = gLinuxDayLocation;
        assigned[kRoleYear] = gLinuxYearLocation;
    } else if (numAssigned == 1) {
        int open[2], k = 0;
        for (int r = 0; r < 3; ++r)
            if (r != known) open[k++] = r;
        ResolveTokenConflict(assigned[known], assigned[open[0]], assigned[open[1]],
                             LocationOfRole(open[0]) < LocationOfRole(open[1]));
    } else if (numAssigned == 2) {
        return false;
    }
    for (int r = 0; r < 3; ++r)
        if (assigned[r] < 0 || assigned[r] > 2) return false;
    if (assigned[0] == assigned[1] || assigned[0] == assigned[2] || assigned[1] == assigned[2]) return false;
    monthIndex = assigned[kRoleMonth];
    dayIndex = assigned[kRoleDay];
    yearIndex = assigned[kRoleYear];
    return true;
}

int CVRBaseDateTime::GetMonthIndexFromString(const CZQString& token) {
    std::string lower(token.GetSafeStringPtr(), token.GetLength());
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const char* const* names = lower.size() == 3 ? kMonthAbbrev : kMonthFull;
    for (int i = 0; i < 12; ++i)
        if (lower == names[i]) return i + 1;
    return -1;
}
