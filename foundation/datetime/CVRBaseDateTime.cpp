#include "foundation/datetime/CVRBaseDateTime.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

const int kCumulativeDays[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

uint32_t ConvertDoubleToUnsignedLong(double x) {
    if (!(x >= 0.0)) return 0;  // negative or NaN
    if (x >= 4294967295.0) return 0xFFFFFFFFu;
    uint32_t u = static_cast<uint32_t>(x);
    if (x - static_cast<double>(u) >= 1.0) ++u;
    return u;
}

// ---------------------------------------------------------------------------
// Calendar helpers

bool CVRBaseDateTime::IsLeapYear(int year) {
    return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0);
}

int CVRBaseDateTime::GetDaysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kCumulativeDays[month] - kCumulativeDays[month - 1];
}

int64_t CVRBaseDateTime::GetDayNumber(int year, int month, int day) {
    int64_t y = year;
    int64_t n = 365 * y + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400);
    if (month >= 1 && month <= 12) n += kCumulativeDays[month - 1];
    n += day;
    if (IsLeapYear(year) && month <= 2) n -= 1;
    return n;
}

namespace {

// Year, month (1-12), day (1-31) and day of the year (from 1) of a day number.
void DateFromDayNumber(int64_t days, int& year, int& month, int& day, int& yday) {
    // Estimate through the 400-year cycle of 146,097 days, then correct.
    int64_t y = FloorDiv(days * 400, 146097);
    while (y > 0 && CVRBaseDateTime::GetDayNumber(static_cast<int>(y), 1, 1) > days) --y;
    while (CVRBaseDateTime::GetDayNumber(static_cast<int>(y + 1), 1, 1) <= days) ++y;
    year = static_cast<int>(y);
    int64_t first = CVRBaseDateTime::GetDayNumber(year, 1, 1);
    int yd0 = static_cast<int>(days - first);
    yday = yd0 + 1;
    bool leap = CVRBaseDateTime::IsLeapYear(year);
    month = 1;
    day = yd0 + 1;
    for (int m = 12; m >= 1; --m) {
        int start = kCumulativeDays[m - 1] + ((leap && m > 2) ? 1 : 0);
        if (yd0 >= start) {
            month = m;
            day = yd0 - start + 1;
            break;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and setting

CVRBaseDateTime::CVRBaseDateTime() = default;

CVRBaseDateTime::CVRBaseDateTime(const CVRBaseDateTime& other)
    : m_seconds(other.m_seconds), m_isSet(other.m_isSet) {}

CVRBaseDateTime& CVRBaseDateTime::operator=(const CVRBaseDateTime& other) {
    m_seconds = other.m_seconds;
    m_isSet = other.m_isSet;
    return *this;
}

CVRBaseDateTime::~CVRBaseDateTime() = default;

bool CVRBaseDateTime::SetFromFields(int64_t year, int64_t month, int64_t day, int64_t secondsOfDay) {
    if (secondsOfDay < 0 || secondsOfDay >= 86400 || year < 1 || year > 9999 || month < 1 ||
        month > 12 || day < 1 ||
        day > GetDaysInMonth(static_cast<int>(year), static_cast<int>(month))) {
        UnsetDateTime();
        return false;
    }
    int64_t days = GetDayNumber(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    m_seconds = static_cast<double>(days) * kSecondsPerDay + static_cast<double>(secondsOfDay);
    m_isSet = true;
    return true;
}

bool CVRBaseDateTime::SetBaseDateTime(short year, short month, short day, unsigned int secondsOfDay) {
    return SetFromFields(year, month, day, secondsOfDay);
}

bool CVRBaseDateTime::SetBaseDateTime(short year, short month, short day, short hour, short minute,
                                      short second) {
    if (static_cast<unsigned short>(hour) > 23 || static_cast<unsigned short>(minute) > 59 ||
        static_cast<unsigned short>(second) > 59) {
        UnsetDateTime();
        return false;
    }
    return SetFromFields(year, month, day, hour * 3600 + minute * 60 + second);
}

bool CVRBaseDateTime::SetBaseDateTime(const CVRBaseDateTime& other) {
    m_seconds = other.m_seconds;
    m_isSet = other.m_isSet;
    return true;
}

void CVRBaseDateTime::SetBaseDateTimeFromDouble(double seconds) {
    m_seconds = seconds;
    m_isSet = true;
}

void CVRBaseDateTime::UnsetDateTime() {
    m_seconds = 0.0;
    m_isSet = false;
}

void CVRBaseDateTime::MakeInfinitelyOld() {
    m_seconds = kInfinitelyOldSeconds;
    m_isSet = true;
}

void CVRBaseDateTime::MakeInfinitelyNew() {
    m_seconds = kInfinitelyNewSeconds;
    m_isSet = true;
}

bool CVRBaseDateTime::IsDateTimeInfinitelyOld() const {
    return m_isSet && m_seconds == kInfinitelyOldSeconds;
}

bool CVRBaseDateTime::IsDateTimeInfinitelyNew() const {
    return m_isSet && m_seconds == kInfinitelyNewSeconds;
}

void CVRBaseDateTime::SetDateFromMacSeconds(unsigned int macSeconds) {
    if (macSeconds == 0xFFFFFFFFu) {
        UnsetDateTime();
        return;
    }
    m_seconds = static_cast<double>(macSeconds) + kMacEpochSeconds;
    m_isSet = true;
}

unsigned int CVRBaseDateTime::GetMacSecondsFromDate() const {
    if (!m_isSet || !(m_seconds >= kMacEpochSeconds)) return 0xFFFFFFFFu;
    double diff = m_seconds - kMacEpochSeconds;
    if (diff >= 18446744073709551615.0) return 0xFFFFFFFFu;
    return static_cast<unsigned int>(static_cast<uint64_t>(diff));
}

int64_t CVRBaseDateTime::GetSecondsSince1970FromDate() const {
    if (!m_isSet || !(m_seconds >= kUnixEpochSeconds)) return 4294967295LL;
    double diff = m_seconds - kUnixEpochSeconds;
    if (diff >= 9.2e18) return INT64_MAX;
    return static_cast<int64_t>(diff);
}

// ---------------------------------------------------------------------------
// Fields

bool CVRBaseDateTime::ConvertToZQTmStructGMT(ZQtmStruct& tm) const {
    tm = ZQtmStruct();
    if (!m_isSet || !InRange(m_seconds)) return false;
    uint32_t days = ConvertDoubleToUnsignedLong(m_seconds / kSecondsPerDay);
    double rest = m_seconds - static_cast<double>(days) * kSecondsPerDay;
    if (rest < 0.0) {
        --days;
        rest += kSecondsPerDay;
    }
    uint32_t sod = ConvertDoubleToUnsignedLong(rest);
    if (sod >= 86400) sod = 86399;
    int year = 0, month = 0, day = 0, yday = 0;
    DateFromDayNumber(days, year, month, day, yday);
    tm.tm_sec = static_cast<int16_t>(sod % 60);
    tm.tm_min = static_cast<int16_t>((sod / 60) % 60);
    tm.tm_hour = static_cast<int16_t>(sod / 3600);
    tm.tm_mday = static_cast<int16_t>(day);
    tm.tm_mon = static_cast<int16_t>(month - 1);
    tm.tm_year = static_cast<int16_t>(year);
    tm.tm_wday = static_cast<int16_t>((static_cast<int64_t>(days) - 1) % 7);
    tm.tm_yday = static_cast<int16_t>(yday);
    tm.tm_isdst = 0;
    return true;
}

short CVRBaseDateTime::GetBaseYearGMT() const {
    ZQtmStruct tm;
    return ConvertToZQTmStructGMT(tm) ? tm.tm_year : 0;
}

short CVRBaseDateTime::GetBaseMonthGMT() const {
    ZQtmStruct tm;
    return ConvertToZQTmStructGMT(tm) ? static_cast<short>(tm.tm_mon + 1) : 0;
}

short CVRBaseDateTime::GetBaseDayGMT() const {
    ZQtmStruct tm;
    return ConvertToZQTmStructGMT(tm) ? tm.tm_mday : 0;
}

unsigned int CVRBaseDateTime::GetSecondsFromMidnight(double seconds) {
    uint32_t days = ConvertDoubleToUnsignedLong(seconds / kSecondsPerDay);
    double rest = seconds - static_cast<double>(days) * kSecondsPerDay;
    if (rest < 0.0) rest += kSecondsPerDay;
    uint32_t sod = ConvertDoubleToUnsignedLong(rest);
    return sod >= 86400 ? 86399 : sod;
}

unsigned int CVRBaseDateTime::GetSecondsFromMidnightGMT() const {
    if (!m_isSet) return 0;
    return GetSecondsFromMidnight(m_seconds);
}

CVRBaseDateTime::Weekday CVRBaseDateTime::GetDayOfWeek() const {
    static const Weekday kMap[7] = {kSunday, kMonday, kTuesday, kWednesday, kThursday, kFriday, kSaturday};
    ZQtmStruct tm;
    if (!ConvertToZQTmStructGMT(tm)) return kInvalidWeekday;
    if (tm.tm_wday < 0 || tm.tm_wday > 6) return kInvalidWeekday;
    return kMap[tm.tm_wday];
}

bool CVRBaseDateTime::GetCurrentLocalDateTimeInZQTmStruct(ZQtmStruct& out) {
    time_t now = time(nullptr);
    struct tm t;
    if (localtime_r(&now, &t) == nullptr) return false;
    out.tm_sec = static_cast<int16_t>(t.tm_sec);
    out.tm_min = static_cast<int16_t>(t.tm_min);
    out.tm_hour = static_cast<int16_t>(t.tm_hour);
    out.tm_mday = static_cast<int16_t>(t.tm_mday);
    out.tm_mon = static_cast<int16_t>(t.tm_mon);
    out.tm_year = static_cast<int16_t>(t.tm_year + 1900);
    out.tm_wday = static_cast<int16_t>(t.tm_wday);
    out.tm_yday = static_cast<int16_t>(t.tm_yday);
    out.tm_isdst = static_cast<int16_t>(t.tm_isdst);
    return true;
}

short CVRBaseDateTime::AdjustYearTo1900sIfNeeded(short year) {
    return (year >= 0 && year <= 99) ? static_cast<short>(year + 1900) : year;
}

CVRBaseDateTime::Month CVRBaseDateTime::QtMonthToMonthEnum(int month) {
    return (month >= 1 && month <= 12) ? static_cast<Month>(month) : kInvalidMonth;
}

// ---------------------------------------------------------------------------
// Comparisons

int64_t CVRBaseDateTime::DayPart() const {
    double d = std::trunc(m_seconds / kSecondsPerDay);
    if (!(d == d)) return 0;
    if (d > 9.0e18) return INT64_MAX;
    if (d < -9.0e18) return INT64_MIN;
    return static_cast<int64_t>(d);
}

bool CVRBaseDateTime::operator==(const CVRBaseDateTime& other) const {
    return m_isSet == other.m_isSet && m_seconds == other.m_seconds;
}

bool CVRBaseDateTime::operator!=(const CVRBaseDateTime& other) const {
    return !CVRBaseDateTime::operator==(other);
}

bool CVRBaseDateTime::operator<(const CVRBaseDateTime& other) const {
    if (m_isSet == other.m_isSet && m_seconds == other.m_seconds) return false;
    if (!m_isSet) return true;
    if (!other.m_isSet) return false;
    return m_seconds < other.m_seconds;
}

bool CVRBaseDateTime::operator<=(const CVRBaseDateTime& other) const {
    if (m_isSet == other.m_isSet && m_seconds == other.m_seconds) return true;
    if (!m_isSet) return true;
    if (!other.m_isSet) return false;
    return m_seconds <= other.m_seconds;
}

bool CVRBaseDateTime::operator>(const CVRBaseDateTime& other) const {
    if (m_isSet == other.m_isSet && m_seconds == other.m_seconds) return false;
    if (!m_isSet) return false;
    if (!other.m_isSet) return true;
    return m_seconds > other.m_seconds;
}

bool CVRBaseDateTime::operator>=(const CVRBaseDateTime& other) const {
    if (m_isSet == other.m_isSet && m_seconds == other.m_seconds) return true;
    if (!m_isSet) return false;
    if (!other.m_isSet) return true;
    return m_seconds >= other.m_seconds;
}

bool CVRBaseDateTime::HasDateLessThan(const CVRBaseDateTime& other) const {
    if (m_isSet == other.m_isSet && m_seconds == other.m_seconds) return false;
    if (!m_isSet) return true;
    if (!other.m_isSet) return false;
    return DayPart() < other.DayPart();
}

bool CVRBaseDateTime::HasDateLessThanOrEqualTo(const CVRBaseDateTime& other) const {
    if (m_isSet == other.m_isSet && m_seconds == other.m_seconds) return true;
    if (!m_isSet) return true;
    if (!other.m_isSet) return false;
    return DayPart() <= other.DayPart();
}

bool CVRBaseDateTime::HasDateGreaterThan(const CVRBaseDateTime& other) const {
    if (m_isSet == other.m_isSet && m_seconds == other.m_seconds) return false;
    if (!m_isSet) return false;
    if (!other.m_isSet) return true;
    return DayPart() > other.DayPart();
}

bool CVRBaseDateTime::HasDateGreaterThanOrEqualTo(const CVRBaseDateTime& other) const {
    if (m_isSet == other.m_isSet && m_seconds == other.m_seconds) return true;
    if (!m_isSet) return false;
    if (!other.m_isSet) return true;
    return DayPart() >= other.DayPart();
}

bool CVRBaseDateTime::HasDateEqualTo(const CVRBaseDateTime& other) const {
    if (m_isSet == other.m_isSet && m_seconds == other.m_seconds) return true;
    if (!m_isSet || !other.m_isSet) return false;
    return DayPart() == other.DayPart();
}

bool CVRBaseDateTime::HasDateNotEqualTo(const CVRBaseDateTime& other) const {
    if (m_isSet == other.m_isSet && m_seconds == other.m_seconds) return false;
    if (!m_isSet || !other.m_isSet) return true;
    return DayPart() != other.DayPart();
}

CompareResult CVRBaseDateTime::CompareValues(const CVRBaseDateTime& other, bool withTime) const {
    if (m_isSet == other.m_isSet && m_seconds == other.m_seconds) return kCompareEqual;
    if (!m_isSet) return kCompareLess;
    if (!other.m_isSet) return kCompareGreater;
    if (withTime) return m_seconds > other.m_seconds ? kCompareGreater : kCompareLess;
    int64_t a = DayPart(), b = other.DayPart();
    return a == b ? kCompareEqual : (a > b ? kCompareGreater : kCompareLess);
}

CompareResult CompareDates(const CVRBaseDateTime& a, const CVRBaseDateTime& b, bool withTime) {
    if (a == b) return kCompareEqual;
    if (a.IsDateTimeSet() && !b.IsDateTimeSet()) return kCompareGreater;
    if (!a.IsDateTimeSet() && b.IsDateTimeSet()) return kCompareLess;
    if (withTime) return a > b ? kCompareGreater : kCompareLess;
    if (a.HasDateEqualTo(b)) return kCompareEqual;
    return a.HasDateGreaterThan(b) ? kCompareGreater : kCompareLess;
}

CompareResult CompareDates(const CVRBaseDateTime* a, const CVRBaseDateTime* b, bool withTime) {
    if (a == nullptr) return b == nullptr ? kCompareEqual : kCompareLess;
    if (b == nullptr) return kCompareGreater;
    return CompareDates(*a, *b, withTime);
}

// ---------------------------------------------------------------------------
// Differences

int CVRBaseDateTime::GetDifferenceInDaysSince(const CVRBaseDateTime& other) const {
    if (!m_isSet || !other.m_isSet) return 0;
    double d = std::trunc((m_seconds - other.m_seconds) / kSecondsPerDay);
    if (!(d == d)) return 0;
    if (d > 2147483647.0) return 2147483647;
    if (d < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(d);
}

void CVRBaseDateTime::GetElapsedTimeBetween(const CVRBaseDateTime& other, unsigned& hours,
                                            unsigned& minutes, unsigned& seconds) const {
    // Whole seconds in 64 bits: the full range of values spans more than 2^32.
    double diff = std::trunc(std::fabs(m_seconds - other.m_seconds));
    uint64_t total = 0;
    if (diff == diff && diff < 1.8e19) total = static_cast<uint64_t>(diff);
    uint64_t h = total / 3600;
    hours = h > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned>(h);
    minutes = static_cast<unsigned>((total / 60) % 60);
    seconds = static_cast<unsigned>(total % 60);
}

int CVRBaseDateTime::GetHoursBetweenLocalAndGMT() {
    time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local) == nullptr) return 0;
    // The zone's full offset, whole hours truncated toward zero.
    return static_cast<int>(local.tm_gmtoff / 3600);
}

// ---------------------------------------------------------------------------
// Calendar changes

void CVRBaseDateTime::IncrementByDays(int n) {
    if (!m_isSet) return;
    double v = m_seconds + static_cast<double>(n) * kSecondsPerDay;
    if (!InRange(v)) {
        m_isSet = false;
        return;
    }
    m_seconds = v;
}

void CVRBaseDateTime::IncrementByWeeks(int n) {
    if (!m_isSet) return;
    double v = m_seconds + static_cast<double>(n) * 7.0 * kSecondsPerDay;
    if (!InRange(v)) {
        m_isSet = false;
        return;
    }
    m_seconds = v;
}

void CVRBaseDateTime::IncrementByUnits(double count, double secondsPerUnit) {
    if (!m_isSet) return;
    double v = m_seconds + count * secondsPerUnit;
    if (!InRange(v)) {
        m_isSet = false;
        return;
    }
    m_seconds = v;
}

void CVRBaseDateTime::IncrementByMonths(int n) {
    ZQtmStruct tm;
    if (!m_isSet || !ConvertToZQTmStructGMT(tm)) return;
    int64_t year = tm.tm_year;
    int64_t k = static_cast<int64_t>(tm.tm_mon) + n;
    int64_t month;
    if (k >= 0) {
        year += k / 12;
        month = k % 12 + 1;
    } else {
        year -= (11 - k) / 12;
        month = (k % 12 != 0) ? k % 12 + 13 : 1;
    }
    int64_t sod = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    int64_t day = tm.tm_mday;
    while (!SetFromFields(year, month, day, sod) && day > 0) --day;
}

void CVRBaseDateTime::IncrementByYears(int n) {
    ZQtmStruct tm;
    if (!m_isSet || !ConvertToZQTmStructGMT(tm)) return;
    int64_t year = static_cast<int64_t>(tm.tm_year) + n;
    int64_t sod = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    if (SetFromFields(year, tm.tm_mon + 1, tm.tm_mday, sod)) return;
    if (tm.tm_mon == 1 && tm.tm_mday == 29) SetFromFields(year, 2, 28, sod);
}

void CVRBaseDateTime::ChangeDayValueToFirstDayOfWeek() {
    ZQtmStruct tm;
    if (!m_isSet || !ConvertToZQTmStructGMT(tm)) return;
    RemoveTimeBySettingToMidnightGMT();
    IncrementByDays(-tm.tm_wday);
}

void CVRBaseDateTime::ChangeDayValueToFirstDayOfMonth() {
    ZQtmStruct tm;
    if (!m_isSet || !ConvertToZQTmStructGMT(tm)) return;
    SetFromFields(tm.tm_year, tm.tm_mon + 1, 1, 0);
}

void CVRBaseDateTime::RemoveTimeBySettingToMidnightGMT() {
    if (!m_isSet) return;
    m_seconds -= static_cast<double>(GetSecondsFromMidnight(m_seconds));
}

void CVRBaseDateTime::ChangeTimeValueToFirstSecondOfDate() {
    ZQtmStruct tm;
    if (!m_isSet || !ConvertToZQTmStructGMT(tm)) return;
    SetFromFields(tm.tm_year, tm.tm_mon + 1, tm.tm_mday, 0);
}

void CVRBaseDateTime::ChangeTimeValueToLastSecondOfDay() {
    ZQtmStruct tm;
    if (!m_isSet || !ConvertToZQTmStructGMT(tm)) return;
    SetFromFields(tm.tm_year, tm.tm_mon + 1, tm.tm_mday, 86399);
}

// ---------------------------------------------------------------------------
// Wire form

bool CVRBaseDateTime::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_isSet;
    buffer += m_seconds;
    return true;
}

bool CVRBaseDateTime::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool set = false;
    double seconds = 0.0;
    bool ok = buffer.GetDetail(&set);
    ok = buffer.GetDetail(&seconds) && ok;
    if (!ok) {
        UnsetDateTime();
        return false;
    }
    return SetFromDetail(set, seconds);
}

CZQReqBuffer& CZQReqBuffer::operator+=(const CVRBaseDateTime& value) {
    value.WriteToReqBuffer(*this);
    return *this;
}

bool CZQReqBuffer::GetDetail(CVRBaseDateTime& value) {
    return value.ReadFromReqBuffer(*this);
}

// ---------------------------------------------------------------------------
// Text forms

namespace {

const char* const kShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kLongWeekdays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                      "Friday", "Saturday", "Sunday"};
const char* const kShortWeekdays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool InSet(char c, char lo, char hi) { return c >= lo && c <= hi; }
int Digits(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + (p[i] - '0');
    return v;
}

void ToTm(const ZQtmStruct& z, struct tm& t) {
    std::memset(&t, 0, sizeof t);
    t.tm_sec = z.tm_sec;
    t.tm_min = z.tm_min;
    t.tm_hour = z.tm_hour;
    t.tm_mday = z.tm_mday;
    t.tm_mon = z.tm_mon;
    t.tm_year = z.tm_year - 1900;
    t.tm_wday = z.tm_wday;
    t.tm_yday = z.tm_yday - 1;
    t.tm_isdst = 0;
}

}  // namespace

CZQString& CVRBaseDateTime::GetElapsedTimeStr(const CVRBaseDateTime& other, CZQString& out,
                                              const char* separator) const {
    unsigned h = 0, m = 0, s = 0;
    GetElapsedTimeBetween(other, h, m, s);
    if (separator == nullptr) separator = ":";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u%s%02u%s%02u", h, separator, m, separator, s);
    out = buf;
    return out;
}

CZQString& CVRBaseDateTime::GetDateTime16CharFormatGMT(CZQString& out) const {
    ZQtmStruct tm;
    if (!ConvertToZQTmStructGMT(tm)) {
        out = "                ";
        return out;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d:%02d:%02d", tm.tm_year, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    out = buf;
    return out;
}

bool CVRBaseDateTime::SetBaseDateTimeFrom16CharFormat(const char* text, bool withTime) {
    UnsetDateTime();
    if (text == nullptr) return true;
    size_t n = std::strlen(text);
    if (n < 16) return false;
    if (std::strncmp(text, "                ", 16) == 0) return true;
    const char* p = text;
    if (!IsDigit(p[0]) || !IsDigit(p[1]) || !IsDigit(p[2]) || !IsDigit(p[3]) || !InSet(p[4], '0', '1') ||
        !IsDigit(p[5]) || !InSet(p[6], '0', '3') || !IsDigit(p[7]) || !InSet(p[8], '0', '2') ||
        !IsDigit(p[9]) || p[10] != ':' || !InSet(p[11], '0', '5') || !IsDigit(p[12]) || p[13] != ':' ||
        !InSet(p[14], '0', '5') || !IsDigit(p[15]))
        return false;
    int year = Digits(p, 4), month = Digits(p + 4, 2), day = Digits(p + 6, 2);
    int hour = 0, minute = 0, second = 0;
    if (withTime) {
        hour = Digits(p + 8, 2);
        minute = Digits(p + 11, 2);
        second = Digits(p + 14, 2);
        if (hour > 23 || minute > 59 || second > 59) return false;
    }
    return SetFromFields(year, month, day, hour * 3600 + minute * 60 + second);
}

CZQString& CVRBaseDateTime::GetDate8CharFormatGMT(CZQString& out) const {
    ZQtmStruct tm;
    if (!ConvertToZQTmStructGMT(tm)) {
        out = "";
        return out;
    }
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year, tm.tm_mon + 1, tm.tm_mday);
    out = buf;
    return out;
}

CZQString& CVRBaseDateTime::GetDate16CharFormatGMT(CZQString& out) const {
    GetDate8CharFormatGMT(out);
    if (!out.IsEmpty()) out += "00:00:00";
    return out;
}

bool CVRBaseDateTime::SetDateFrom8CharFormat(const char* text) {
    UnsetDateTime();
    if (text == nullptr || std::strlen(text) != 8) return false;
    const char* p = text;
    if (!IsDigit(p[0]) || !IsDigit(p[1]) || !IsDigit(p[2]) || !IsDigit(p[3]) || !InSet(p[4], '0', '1') ||
        !IsDigit(p[5]) || !InSet(p[6], '0', '3') || !IsDigit(p[7]))
        return false;
    return SetFromFields(Digits(p, 4), Digits(p + 4, 2), Digits(p + 6, 2), 0);
}

CZQString& CVRBaseDateTime::GetGMTDateTimeInHTTPFormat(CZQString& out) const {
    ZQtmStruct tm;
    if (!ConvertToZQTmStructGMT(tm)) {
        out = "";
        return out;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %d %s %d %02d:%02d:%02d GMT", kShortDays[tm.tm_wday % 7], tm.tm_mday,
                  kShortMonths[tm.tm_mon % 12], tm.tm_year, tm.tm_hour, tm.tm_min, tm.tm_sec);
    out = buf;
    return out;
}

bool CVRBaseDateTime::IsValidWeekday(const Weekday& day) {
    return day >= kMonday && day <= kSunday;
}

bool CVRBaseDateTime::IsValidMonth(const Month& month) {
    return month >= kJanuary && month <= kDecember;
}

CZQString& CVRBaseDateTime::GetWeekdayStr(CZQString& out, const Weekday& day, bool fullName) {
    if (!IsValidWeekday(day))
        out = "<invalid>";
    else
        out = fullName ? kLongWeekdays[day - 1] : kShortWeekdays[day - 1];
    return out;
}

CZQString& CVRBaseDateTime::GetMonthStr(CZQString& out, const Month& month, bool abbreviated) {
    if (!IsValidMonth(month))
        out = "<invalid>";
    else
        out = abbreviated ? kShortMonths[month - 1] : kLongMonths[month - 1];
    return out;
}

CZQString& CVRBaseDateTime::GetInternationalMonthYearGMT(CZQString& out) const {
    out = "";
    ZQtmStruct z;
    if (!ConvertToZQTmStructGMT(z)) return out;
    struct tm t;
    ToTm(z, t);
    char buf[128];
    size_t n = strftime(buf, sizeof buf, "%B %Y", &t);
    if (n > 0) out.SetFromLocal8Bit(buf, static_cast<unsigned int>(n));
    return out;
}

bool CVRBaseDateTime::SetFromInternationalMonthYearGMT(const CZQString& text) {
    UnsetDateTime();
    struct tm t;
    std::memset(&t, 0, sizeof t);
    t.tm_mon = -1;
    t.tm_year = -1900 - 1;
    const char* end = strptime(text.GetLocal8BitPtr(), "%B %Y", &t);
    if (end == nullptr || t.tm_mon < 0 || t.tm_mon > 11) return false;
    return SetFromFields(static_cast<int64_t>(t.tm_year) + 1900, t.tm_mon + 1, 1, 0);
}
