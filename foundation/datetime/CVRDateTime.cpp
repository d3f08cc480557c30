/*
 * Handles moments in UTC, calendar dates, client moments with an hour offset and an owning list of
 * moments, all built on one base value: a count of seconds and a set flag. A local time has no
 * type of its own: it is an ordinary value whose count was shifted by the zone offset, so the same
 * field and format code serves both and the caller must know which one it holds. Local ranges take
 * the local clock fields, turn them into UTC with SetGMTDateTimeFromLocal and then step the
 * result. Dates instead keep the local calendar day at midnight and step it without any zone. Most
 * failures leave the value unset, and the conversions pass that state on.
 */
#include "foundation/datetime/CVRDateTime.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Shared by the whole process; null means the system clock. It is read without a lock, so a
// replacement has to be installed before other threads ask for the time.
CVRDateTime::CurrentTimeFunc gTimeSource = nullptr;

// Position of the start of 1970 on the stored scale: adding it turns a time_t into a stored count,
// subtracting it goes back.
constexpr double kEpoch = CVRBaseDateTime::kUnixEpochSeconds;
// The blank is a delimiter too, so the parts of a date may be separated by blanks alone. The colon
// is absent because it belongs to the time part.
constexpr const char* kDateDelimiters = " -/,.\\";

// Both ends belong to the range. NaN fails both comparisons and is therefore refused.
bool InValidRange(double s) {
    return s >= CVRBaseDateTime::kInfinitelyOldSeconds && s <= CVRBaseDateTime::kMaxSeconds;
}

// Fields of a value for the fixed text forms; all 0 when unset.
struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, wday = 0;
    // Tells a real midnight from an unset value, since both have hour, minute and second 0.
    bool set = false;
};

// The source structure holds the full year and counts months from 0, unlike struct tm, whose year
// counts from 1900. For 5 March 2024 it has year 2024 and month 2, which becomes month 3 here.
Fields FieldsOf(const CVRBaseDateTime& v) {
    Fields f;
    ZQtmStruct tm;
    if (!v.ConvertToZQTmStructGMT(tm)) return f;
    f.year = tm.tm_year;
    f.month = tm.tm_mon + 1;
    f.day = tm.tm_mday;
    f.hour = tm.tm_hour;
    f.minute = tm.tm_min;
    f.second = tm.tm_sec;
    f.wday = tm.tm_wday;
    f.set = true;
    return f;
}

// Tests ASCII only, so neither the locale nor a negative char value can change the answer.
bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}

// strchr also finds the terminating NUL, so without the first test the end of a text would count
// as a member of every set.
bool InSet(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// The caller must have checked that both characters are digits; nothing is tested here. "07" gives
// 7, and the result lies between 0 and 99.
int TwoDigits(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// Bytes from 0x80 up count as letters, so a word that starts with a non-ASCII UTF-8 character is
// treated as a word and not as a number.
bool BeginsWithLetterChar(const std::string& s) {
    if (s.empty()) return false;
    unsigned char c = static_cast<unsigned char>(s[0]);
    return c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// ---------------------------------------------------------------------------
// Clock and zone

void CVRDateTime::SetCurrentTimeSource(CurrentTimeFunc source) {
    // Passing null returns to the system clock.
    gTimeSource = source;
}

time_t CVRDateTime::GetCurrentTimeSeconds() {
    return gTimeSource ? gTimeSource() : time(nullptr);
}

// The offset is in seconds east of UTC, so local time is UTC plus offset, 3600 for a zone one hour
// ahead. It is the offset in force at the given moment, daylight saving included, and can differ
// for two values in the same zone.
bool CVRDateTime::GetLocalOffsetAt(double utcSeconds, long& offset) {
    offset = 0;
    // Rounds down instead of towards zero, so that half a second before 1970 falls into second -1
    // and not into second 0.
    double t = std::floor(utcSeconds - kEpoch);
    // Keeps the cast to time_t defined: infinities, NaN and counts too large for any calendar use
    // stop here, with the offset already set to 0.
    if (!std::isfinite(t) || std::fabs(t) > 1e15) return false;
    time_t tt = static_cast<time_t>(t);
    struct tm tm;
    if (localtime_r(&tt, &tm)) {
        offset = tm.tm_gmtoff;
        return true;
    }
    // The C library could not break the time down: its standard offset.
    tzset();
    // The C variable counts seconds west of UTC, hence the change of sign. It knows nothing of
    // daylight saving.
    offset = -timezone;
    return true;
}

// Fills the structure in its own conventions: full year and day of the year from 1, but month from
// 0. On failure the structure is left as it was, so callers must test the result before using a
// field.
bool CVRDateTime::GetLocalNowFields(ZQtmStruct& z) {
    time_t now = GetCurrentTimeSeconds();
    struct tm tm;
    if (!localtime_r(&now, &tm)) return false;
    // A clock that reports a leap second gives 60; it is held at 59 so the reading stays inside
    // its minute.
    z.tm_sec = static_cast<int16_t>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    z.tm_min = static_cast<int16_t>(tm.tm_min);
    z.tm_hour = static_cast<int16_t>(tm.tm_hour);
    z.tm_mday = static_cast<int16_t>(tm.tm_mday);
    z.tm_mon = static_cast<int16_t>(tm.tm_mon);
    z.tm_year = static_cast<int16_t>(tm.tm_year + 1900);
    z.tm_wday = static_cast<int16_t>(tm.tm_wday);
    // struct tm numbers 1 January as 0, here it is 1.
    z.tm_yday = static_cast<int16_t>(tm.tm_yday + 1);
    z.tm_isdst = static_cast<int16_t>(tm.tm_isdst);
    return true;
}

// ---------------------------------------------------------------------------
// CVRDateTime construction and setting

CVRDateTime::CVRDateTime() = default;

CVRDateTime::CVRDateTime(const CVRBaseDateTime& other) : CVRBaseDateTime(other) {}

// The result of the setter is dropped, so code that passes unchecked fields has to ask
// IsDateTimeSet afterwards, as SetLocalMoment does.
CVRDateTime::CVRDateTime(short year, short month, short day, short hour, short minute, short second) {
    SetBaseDateTime(year, month, day, hour, minute, second);
}

CVRDateTime::CVRDateTime(short year, short month, short day, unsigned int secondsOfDay) {
    SetBaseDateTime(year, month, day, secondsOfDay);
}

CVRDateTime::CVRDateTime(short year, short month, short day) {
    SetBaseDateTime(year, month, day, 0u);
}

CVRDateTime::CVRDateTime(DateTimeConstructionType type) {
    switch (type) {
        case kDateTimeNowGMT: SetWithCurrentDateTime(); break;
        // Stores the local clock reading as if it were UTC. Such a value must not be converted to
        // local again, and comparing it with a UTC value is off by the zone offset.
        case kDateTimeNowLocal: SetWithCurrentDateTimeLocal(); break;
        case kDateTimeInfinitelyOld: MakeInfinitelyOld(); break;
        case kDateTimeInfinitelyNew: MakeInfinitelyNew(); break;
        default: UnsetDateTime(); break;
    }
}

CVRDateTime::~CVRDateTime() = default;

CVRDateTime CVRDateTime::Now() {
    CVRDateTime now;
    now.SetWithCurrentDateTime();
    return now;
}

bool CVRDateTime::SetDateTime(short year, short month, short day, short hour, short minute, short second) {
    return SetBaseDateTime(year, month, day, hour, minute, second);
}

bool CVRDateTime::SetDateTime(short year, short month, short day, unsigned int secondsOfDay) {
    return SetBaseDateTime(year, month, day, secondsOfDay);
}

bool CVRDateTime::SetDateTime(const CVRBaseDateTime& other) {
    return SetBaseDateTime(other);
}

bool CVRDateTime::SetWithCurrentDateTime() {
    return SetDateTimeFromSeconds(static_cast<long>(GetCurrentTimeSeconds()));
}

// The local fields go in unshifted: at 14:30:00 on the local clock the second of the day is 14 *
// 3600 + 30 * 60 = 52200, whatever the zone.
bool CVRDateTime::SetWithCurrentDateTimeLocal() {
    ZQtmStruct tm;
    if (!GetLocalNowFields(tm)) {
        UnsetDateTime();
        return false;
    }
    return SetFromFields(tm.tm_year, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec);
}

bool CVRDateTime::SetDateTimeFromSeconds(long secondsSince1970) {
    // Seconds since 1970 count whole days of 86,400 seconds (no leap
    // seconds): the day number follows by division, without the calendar
    // fields (a metadata file sets one per line). Outside years 1 to 9999
    // the fields' check below decides.
    static const int64_t kDay1970 = GetDayNumber(1970, 1, 1);
    static const int64_t kFirstDay = GetDayNumber(1, 1, 1);
    static const int64_t kLastDay = GetDayNumber(9999, 12, 31);
    const int64_t s = static_cast<int64_t>(secondsSince1970);
    int64_t dayOffset = s / 86400;
    int64_t secondOfDay = s % 86400;
    // C++ division rounds towards zero, so counts before 1970 need a correction. For -1 the
    // division gives day 0 and remainder -1, which becomes day -1 and second 86399: 23:59:59 on 31
    // December 1969.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --dayOffset;
    }
    const int64_t day = kDay1970 + dayOffset;
    // From here the second of the day lies between 0 and 86399, so the day number alone decides
    // whether the moment falls in the supported years.
    if (day >= kFirstDay && day <= kLastDay) {
        SetBaseDateTimeFromDouble(static_cast<double>(day) * kSecondsPerDay + static_cast<double>(secondOfDay));
        return true;
    }
    time_t t = static_cast<time_t>(secondsSince1970);
    struct tm tm;
    // Fails when the year does not fit the int field of struct tm, which a 64-bit count can cause.
    if (!gmtime_r(&t, &tm)) {
        UnsetDateTime();
        return false;
    }
    int sec = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    // The year is widened before 1900 is added, so a tm_year close to the int limit cannot
    // overflow.
    return SetFromFields(static_cast<int64_t>(tm.tm_year) + 1900, tm.tm_mon + 1, tm.tm_mday,
                         tm.tm_hour * 3600 + tm.tm_min * 60 + sec);
}

// The count is taken as a local clock reading. It goes into a temporary first, and this object
// receives only the UTC moment that matches it.
bool CVRDateTime::SetDateTimeFromMacSeconds(unsigned int macSeconds) {
    CVRDateTime local;
    local.SetDateFromMacSeconds(macSeconds);
    SetGMTDateTimeFromLocal(local);
    return IsDateTimeSet();
}

void CVRDateTime::ClearTimePortion() {
    if (m_isSet) RemoveTimeBySettingToMidnightGMT();
}

// ---------------------------------------------------------------------------
// UTC <-> local

long CVRDateTime::ConvertGMTDateTimeToLocal(CVRDateTime& out) const {
    // The copy is shifted by the offset that applies at this value's own moment, and that offset
    // is returned. A returned 0 is ambiguous: it stands for a zone at UTC as well as for a
    // failure, so callers look at whether out is set.
    long offset;
    if (!m_isSet || !GetLocalOffsetAt(m_seconds, offset)) {
        out.UnsetDateTime();
        return 0;
    }
    double local = m_seconds + static_cast<double>(offset);
    // A value close to either end of the range can leave it through the shift alone.
    if (!InValidRange(local)) {
        out.UnsetDateTime();
        return 0;
    }
    out.SetBaseDateTimeFromDouble(local);
    return offset;
}

// Reads the fields of local as a clock reading in the current zone and lets mktime find the
// moment. Returns local minus UTC in seconds, 3600 for a zone one hour ahead; 0 can also mean
// failure, in which case this object is unset.
long CVRDateTime::SetGMTDateTimeFromLocal(const CVRDateTime& local) {
    ZQtmStruct z;
    if (!local.IsDateTimeSet() || !local.ConvertToZQTmStructGMT(z)) {
        UnsetDateTime();
        return 0;
    }
    double localSeconds = local.GetDateTimeAsDouble();
    // mktime handles whole seconds only, so the fraction is set aside here and added back to its
    // result. Rounding down keeps it between 0 and 1 for every sign.
    double fraction = localSeconds - std::floor(localSeconds);

    struct tm tm;
    std::memset(&tm, 0, sizeof tm);
    // struct tm counts years from 1900. The month needs no change, as both structures start at 0.
    tm.tm_year = z.tm_year - 1900;
    tm.tm_mon = z.tm_mon;
    tm.tm_mday = z.tm_mday;
    tm.tm_hour = z.tm_hour;
    tm.tm_min = z.tm_min;
    tm.tm_sec = z.tm_sec;
    // Leaves it to the C library to find out whether daylight saving applies on that day. A fixed
    // 0 would place summer times by the standard offset.
    tm.tm_isdst = -1;
    time_t t = mktime(&tm);
    bool ok = true;
    if (t == static_cast<time_t>(-1)) {
        // -1 is also one second before 1970: accept it when it reads back.
        struct tm check;
        // mktime has put the fields into normal form, so breaking its result down again gives
        // equal fields only if -1 is a real moment and not the error value.
        ok = localtime_r(&t, &check) && check.tm_year == tm.tm_year && check.tm_mon == tm.tm_mon &&
             check.tm_mday == tm.tm_mday && check.tm_hour == tm.tm_hour && check.tm_min == tm.tm_min &&
             check.tm_sec == tm.tm_sec;
    }
    double utc;
    if (ok) {
        utc = kEpoch + static_cast<double>(t) + fraction;
    } else {
        // The C library could not place the fields: correct by the offset of
        // the local value read as if it were UTC.
        CVRDateTime reading;
        // Treating the reading as UTC and converting it shows the offset. With one hour ahead,
        // 10:00 becomes 11:00, the difference is -3600 and the result below is 09:00 UTC.
        local.ConvertGMTDateTimeToLocal(reading);
        if (!reading.IsDateTimeSet()) {
            UnsetDateTime();
            return 0;
        }
        utc = localSeconds + std::trunc(localSeconds - reading.GetDateTimeAsDouble());
    }
    if (!InValidRange(utc)) {
        UnsetDateTime();
        return 0;
    }
    SetBaseDateTimeFromDouble(utc);
    return static_cast<long>(localSeconds - utc);
}

long CVRDateTime::SetGMTDateTimeFromLocal(const CVRDate& local) {
    // The cast selects the constructor from the base value, which takes the date over without a
    // zone shift, so it counts as a local clock reading.
    return SetGMTDateTimeFromLocal(CVRDateTime(static_cast<const CVRBaseDateTime&>(local)));
}

long CVRDateTime::SetGMTDateTimeFromLocal(short year, short month, short day, short hour, short minute,
                                          short second) {
    CVRDateTime local(year, month, day, hour, minute, second);
    return SetGMTDateTimeFromLocal(local);
}

namespace {
// A value that is unset, or that cannot be converted, gives fields that are all 0 with the set
// flag off.
Fields LocalFieldsOf(const CVRDateTime& v) {
    CVRDateTime local;
    v.ConvertGMTDateTimeToLocal(local);
    return FieldsOf(local);
}

// Midnight and noon both read 12: hour 0 gives 12, 12 stays 12, 13 gives 1 and 23 gives 11.
// IsPMTimeLocal and IsPMTimeGMT tell the halves of the day apart.
short To12Hour(int hour) {
    if (hour == 0) return 12;
    return static_cast<short>(hour < 13 ? hour : hour - 12);
}
}  // namespace

// Each local getter converts the value anew and returns 0 when there is none. A year, month or day
// of 0 cannot be real, but an hour, minute or second of 0 can, so IsDateTimeSet has to settle
// those.
short CVRDateTime::GetYearLocal() const { return static_cast<short>(LocalFieldsOf(*this).year); }
short CVRDateTime::GetMonthLocal() const { return static_cast<short>(LocalFieldsOf(*this).month); }
short CVRDateTime::GetDayLocal() const { return static_cast<short>(LocalFieldsOf(*this).day); }
short CVRDateTime::GetHourInMilitaryFormatLocal() const { return static_cast<short>(LocalFieldsOf(*this).hour); }
short CVRDateTime::GetMinuteLocal() const { return static_cast<short>(LocalFieldsOf(*this).minute); }
short CVRDateTime::GetSecondLocal() const { return static_cast<short>(LocalFieldsOf(*this).second); }

short CVRDateTime::GetHourIn12HourFormatLocal() const {
    Fields f = LocalFieldsOf(*this);
    // Without the test an unset value, whose hour is 0, would read as 12 o'clock.
    return f.set ? To12Hour(f.hour) : 0;
}

bool CVRDateTime::IsPMTimeLocal() const {
    Fields f = LocalFieldsOf(*this);
    return f.set && f.hour >= 12;
}

CVRBaseDateTime::Weekday CVRDateTime::GetDayOfWeekLocal() const {
    CVRDateTime local;
    ConvertGMTDateTimeToLocal(local);
    return local.GetDayOfWeek();
}

short CVRDateTime::GetHourInMilitaryFormatGMT() const { return static_cast<short>(FieldsOf(*this).hour); }
short CVRDateTime::GetMinuteGMT() const { return static_cast<short>(FieldsOf(*this).minute); }
short CVRDateTime::GetSecondGMT() const { return static_cast<short>(FieldsOf(*this).second); }

short CVRDateTime::GetHourIn12HourFormatGMT() const {
    Fields f = FieldsOf(*this);
    return f.set ? To12Hour(f.hour) : 0;
}

bool CVRDateTime::IsPMTimeGMT() const {
    Fields f = FieldsOf(*this);
    return f.set && f.hour >= 12;
}

int64_t CVRDateTime::GetSecondsSince1970GMT() const {
    return GetSecondsSince1970FromDate();
}

// Counts the local clock reading as if it were UTC, so it differs from the GMT count by the zone
// offset and is no Unix time.
int64_t CVRDateTime::GetSecondsSince1970Local() const {
    CVRDateTime local;
    ConvertGMTDateTimeToLocal(local);
    return local.GetSecondsSince1970FromDate();
}

// Gives the offset that applies now, so the answer can change over the year in a zone with
// daylight saving.
short CVRDateTime::GetTimeZoneDifferenceInHours() {
    return Now().GetThisTimeZoneDifferenceInHours();
}

short CVRDateTime::GetThisTimeZoneDifferenceInHours() const {
    CVRDateTime local;
    ConvertGMTDateTimeToLocal(local);
    if (!local.IsDateTimeSet()) return 0;
    // Part hours are cut towards zero: +5:30 gives 5 and -3:30 gives -3. Code that needs the exact
    // offset should use the seconds returned by ConvertGMTDateTimeToLocal.
    return static_cast<short>(std::trunc((local.GetDateTimeAsDouble() - m_seconds) / 3600.0));
}

// Positive when this moment is the later one. An unset value on either side gives 0, the same as
// two equal moments, and the minute and hour versions inherit that.
double CVRDateTime::GetDifferenceInSecondsSince(const CVRBaseDateTime& other) const {
    if (!m_isSet || !other.IsDateTimeSet()) return 0;
    return m_seconds - other.GetDateTimeAsDouble();
}

double CVRDateTime::GetDifferenceInMinutesSince(const CVRBaseDateTime& other) const {
    return GetDifferenceInSecondsSince(other) / 60.0;
}

double CVRDateTime::GetDifferenceInHoursSince(const CVRBaseDateTime& other) const {
    return GetDifferenceInSecondsSince(other) / 3600.0;
}

// ---------------------------------------------------------------------------
// Increments

void CVRDateTime::IncrementBySeconds(double n) { IncrementByUnits(n, 1.0); }
// Seconds, minutes and hours are elapsed time and get no correction for a change of the local
// offset. Adding 24 hours across such a change moves the local clock reading, while
// IncrementByDays(1) keeps it.
void CVRDateTime::IncrementByMinutes(double n) { IncrementByUnits(n, 60.0); }
void CVRDateTime::IncrementByHours(double n) { IncrementByUnits(n, 3600.0); }

// Steps the UTC value, then corrects by the change of the local offset so that
// the local clock reads the same time (to the second, so that zones with
// half-hour changes keep their clock time as well).
#define TMOX_KEEP_LOCAL_CLOCK(baseCall)                                    \
    do {                                                                   \
        if (!m_isSet) return;                                              \
        long before = 0, after = 0;                                        \
        bool known = GetLocalOffsetAt(m_seconds, before);                  \
        baseCall;                                                          \
        if (m_isSet && known && GetLocalOffsetAt(m_seconds, after) && after != before) \
            IncrementByUnits(static_cast<double>(before - after), 1.0);    \
    } while (0)

// Saturday 12:00 in a zone one hour ahead is 11:00 UTC. If the clocks go forward that night, one
// day later 11:00 UTC reads 13:00, so before - after = 3600 - 7200 = -3600 is added and the clock
// reads 12:00 again.
void CVRDateTime::IncrementByDays(int n) {
    TMOX_KEEP_LOCAL_CLOCK(CVRBaseDateTime::IncrementByDays(n));
}

void CVRDateTime::IncrementByWeeks(int n) {
    TMOX_KEEP_LOCAL_CLOCK(CVRBaseDateTime::IncrementByWeeks(n));
}

void CVRDateTime::IncrementByMonths(int n) {
    TMOX_KEEP_LOCAL_CLOCK(CVRBaseDateTime::IncrementByMonths(n));
}

void CVRDateTime::IncrementByYears(int n) {
    TMOX_KEEP_LOCAL_CLOCK(CVRBaseDateTime::IncrementByYears(n));
}

#undef TMOX_KEEP_LOCAL_CLOCK

// Counts months on the local calendar. One hour ahead of UTC, local midnight on 1 March is 23:00
// on 28 February in UTC, so a step on the UTC date would start from the wrong month.
void CVRDateTime::IncrementByMonthsLocal(int n) {
    if (!m_isSet) return;
    CVRDateTime local;
    ConvertGMTDateTimeToLocal(local);
    if (!local.IsDateTimeSet()) {
        UnsetDateTime();
        return;
    }
    // The qualified name picks the plain calendar step. The version of this class would correct by
    // a zone offset, which makes no sense for a value that already is a local reading.
    local.CVRBaseDateTime::IncrementByMonths(n);
    SetGMTDateTimeFromLocal(local);
}

// ---------------------------------------------------------------------------
// Relative ranges

namespace {
// The local moment (fields of today's clock reading, adjusted) stored as UTC.
bool SetLocalMoment(CVRDateTime& v, int year, int month, int day, int hour, int minute, int second) {
    // Tested before the casts to short, as callers pass the current year plus or minus one without
    // a check of their own.
    if (year < 1 || year > 9999) {
        v.UnsetDateTime();
        return false;
    }
    CVRDateTime local(static_cast<short>(year), static_cast<short>(month), static_cast<short>(day),
                      static_cast<short>(hour), static_cast<short>(minute), static_cast<short>(second));
    // The constructor reports nothing, so this is where fields that form no date are noticed.
    if (!local.IsDateTimeSet()) {
        v.UnsetDateTime();
        return false;
    }
    v.SetGMTDateTimeFromLocal(local);
    return v.IsDateTimeSet();
}
}  // namespace

void CVRDateTime::SetToFirstSecondOfTodayLocal() {
    ZQtmStruct now;
    if (!GetLocalNowFields(now)) {
        UnsetDateTime();
        return;
    }
    // The month field counts from 0, while SetLocalMoment takes months from 1.
    SetLocalMoment(*this, now.tm_year, now.tm_mon + 1, now.tm_mday, 0, 0, 0);
}

void CVRDateTime::SetToLastSecondOfTodayLocal() {
    SetToFirstSecondOfTodayLocal();
    // Stepping a day and then going back one second finds the end of days that last 23 or 25
    // hours, too. Adding 86399 seconds to midnight would miss it on the days the clocks change.
    IncrementByDays(1);
    IncrementBySeconds(-1);
}

void CVRDateTime::SetToFirstSecondOfYesterdayLocal() {
    SetToFirstSecondOfTodayLocal();
    IncrementByDays(-1);
}

void CVRDateTime::SetToLastSecondOfYesterdayLocal() {
    SetToFirstSecondOfTodayLocal();
    IncrementBySeconds(-1);
}

void CVRDateTime::SetToFirstSecondOfTomorrowLocal() {
    SetToFirstSecondOfTodayLocal();
    IncrementByDays(1);
}

void CVRDateTime::SetToLastSecondOfTomorrowLocal() {
    SetToFirstSecondOfTodayLocal();
    IncrementByDays(1);
    // The order matters for the clock time: tomorrow 00:00:00, then today 23:59:59, and the last
    // step keeps that reading and lands on tomorrow 23:59:59.
    IncrementBySeconds(-1);
    IncrementByDays(1);
}

void CVRDateTime::SetToFirstSecondOfThisWeekLocal() {
    ZQtmStruct now;
    if (!GetLocalNowFields(now)) {
        UnsetDateTime();
        return;
    }
    SetLocalMoment(*this, now.tm_year, now.tm_mon + 1, now.tm_mday, 0, 0, 0);
    // The weekday field is 0 on Sunday, so weeks begin on Sunday here. On a Wednesday it is 3 and
    // the value moves back three days; local midnight is kept by IncrementByDays.
    IncrementByDays(-now.tm_wday);
}

void CVRDateTime::SetToLastSecondOfThisWeekLocal() {
    SetToFirstSecondOfThisWeekLocal();
    IncrementByDays(7);
    IncrementBySeconds(-1);
}

void CVRDateTime::SetToFirstSecondOfLastWeekLocal() {
    SetToFirstSecondOfThisWeekLocal();
    IncrementByDays(-7);
}

void CVRDateTime::SetToLastSecondOfLastWeekLocal() {
    SetToFirstSecondOfThisWeekLocal();
    IncrementBySeconds(-1);
}

void CVRDateTime::SetToFirstSecondOfNextWeekLocal() {
    SetToFirstSecondOfThisWeekLocal();
    IncrementByWeeks(1);
}

void CVRDateTime::SetToLastSecondOfNextWeekLocal() {
    SetToFirstSecondOfThisWeekLocal();
    // Same pattern as for tomorrow: go to the start of next week, back one second to Saturday
    // 23:59:59, then seven days on with the clock time kept.
    IncrementByDays(7);
    IncrementBySeconds(-1);
    IncrementByDays(7);
}

void CVRDateTime::SetToFirstSecondOfThisMonthLocal() {
    ZQtmStruct now;
    if (!GetLocalNowFields(now)) {
        UnsetDateTime();
        return;
    }
    SetLocalMoment(*this, now.tm_year, now.tm_mon + 1, 1, 0, 0, 0);
}

void CVRDateTime::SetToLastSecondOfThisMonthLocal() {
    SetToFirstSecondOfThisMonthLocal();
    // Needs the local month step, since the UTC date of the first local midnight may still lie in
    // the month before.
    IncrementByMonthsLocal(1);
    IncrementBySeconds(-1);
}

void CVRDateTime::SetToFirstSecondOfLastMonthLocal() {
    SetToFirstSecondOfThisMonthLocal();
    IncrementByMonthsLocal(-1);
}

void CVRDateTime::SetToLastSecondOfLastMonthLocal() {
    SetToFirstSecondOfThisMonthLocal();
    IncrementBySeconds(-1);
}

void CVRDateTime::SetToFirstSecondOfNextMonthLocal() {
    SetToFirstSecondOfThisMonthLocal();
    IncrementByMonthsLocal(1);
}

void CVRDateTime::SetToLastSecondOfNextMonthLocal() {
    SetToFirstSecondOfThisMonthLocal();
    // Each step starts from the first of a month, a day every month has, so nothing is cut off on
    // the way. In January this goes to 1 February, 1 March and then the last second of February.
    IncrementByMonthsLocal(1);
    IncrementByMonthsLocal(1);
    IncrementBySeconds(-1);
}

void CVRDateTime::SetToFirstSecondOfThisYearLocal() {
    ZQtmStruct now;
    if (!GetLocalNowFields(now)) {
        UnsetDateTime();
        return;
    }
    SetLocalMoment(*this, now.tm_year, 1, 1, 0, 0, 0);
}

void CVRDateTime::SetToLastSecondOfThisYearLocal() {
    ZQtmStruct now;
    if (!GetLocalNowFields(now)) {
        UnsetDateTime();
        return;
    }
    // Built directly from the fields, as the last day and second of a year are the same every
    // year.
    SetLocalMoment(*this, now.tm_year, 12, 31, 23, 59, 59);
}

void CVRDateTime::SetToFirstSecondOfLastYearLocal() {
    ZQtmStruct now;
    if (!GetLocalNowFields(now)) {
        UnsetDateTime();
        return;
    }
    // In year 1 this asks for year 0, which SetLocalMoment refuses by leaving the value unset.
    SetLocalMoment(*this, now.tm_year - 1, 1, 1, 0, 0, 0);
}

void CVRDateTime::SetToLastSecondOfLastYearLocal() {
    SetToFirstSecondOfThisYearLocal();
    IncrementBySeconds(-1);
}

void CVRDateTime::SetToFirstSecondOfNextYearLocal() {
    ZQtmStruct now;
    if (!GetLocalNowFields(now)) {
        UnsetDateTime();
        return;
    }
    SetLocalMoment(*this, now.tm_year + 1, 1, 1, 0, 0, 0);
}

void CVRDateTime::SetToLastSecondOfNextYearLocal() {
    SetToFirstSecondOfNextYearLocal();
    // This step runs on the UTC date, which may be 31 December east of UTC. Both 31 December and 1
    // January exist in every year, so local midnight on 1 January is still met.
    IncrementByYears(1);
    IncrementBySeconds(-1);
}

void CVRDateTime::SetToFirstSecondOfThisHourLocal() {
    ZQtmStruct now;
    if (!GetLocalNowFields(now)) {
        UnsetDateTime();
        return;
    }
    // Built from local fields and not by rounding the UTC count: in a zone at a half-hour offset
    // the local hour begins at minute 30 of a UTC hour.
    SetLocalMoment(*this, now.tm_year, now.tm_mon + 1, now.tm_mday, now.tm_hour, 0, 0);
}

void CVRDateTime::SetToLastSecondOfThisHourLocal() {
    SetToFirstSecondOfThisHourLocal();
    // An hour is handled as 3600 elapsed seconds, so its last second is 3599 after its first.
    IncrementBySeconds(3600 - 1);
}

void CVRDateTime::SetToFirstSecondOfLastHourLocal() {
    SetToFirstSecondOfThisHourLocal();
    IncrementBySeconds(-3600);
}

void CVRDateTime::SetToLastSecondOfLastHourLocal() {
    SetToFirstSecondOfThisHourLocal();
    IncrementBySeconds(-1);
}

void CVRDateTime::SetToFirstSecondOfNextHourLocal() {
    SetToFirstSecondOfThisHourLocal();
    IncrementBySeconds(3600);
}

void CVRDateTime::SetToLastSecondOfNextHourLocal() {
    SetToFirstSecondOfThisHourLocal();
    IncrementBySeconds(3600 - 1);
    IncrementBySeconds(3600);
}

// Starts from the month the value already holds, not from the clock as the other range setters do.
// Second 86399 is 23:59:59, so any value in February 2024 becomes 29 February 2024 23:59:59. An
// unset value stays unset.
void CVRDateTime::SetToLastSecondOfMonthLocal() {
    Fields f = FieldsOf(*this);
    if (!f.set) return;
    // Last day of the stored month, on the stored fields (no zone correction,
    // which could move the value across midnight).
    SetFromFields(f.year, f.month, GetDaysInMonth(f.year, f.month), 86399);
}

// ---------------------------------------------------------------------------
// Locale-dependent output

namespace {
// If the conversion fails the copy is unset, and the formatting call receives an unset value
// instead of a wrong time.
CVRDateTime LocalCopy(const CVRDateTime& v) {
    CVRDateTime local;
    v.ConvertGMTDateTimeToLocal(local);
    return local;
}

CVRDateTime OffsetCopy(const CVRDateTime& v, long offsetSeconds) {
    CVRDateTime copy(v);
    // Uses the plain shift by seconds. A day or month step would add a correction for the
    // machine's own zone, which has nothing to do with the offset passed in.
    if (copy.IsDateTimeSet()) copy.IncrementByUnits(static_cast<double>(offsetSeconds), 1.0);
    return copy;
}
}  // namespace

// The flags handed on stand, in this order, for date, time, long date, seconds, 24-hour clock and
// locale representation. The short and long wrappers for GMT, local time and a given offset differ
// in these values and in the copy they format.
CZQString& CVRDateTime::GetShortDateGMT(CZQString& out) const {
    return GetInternationalDateGMT(out, true, false, false, false, false, false);
}
CZQString& CVRDateTime::GetLongDateGMT(CZQString& out) const {
    return GetInternationalDateGMT(out, true, false, true, false, false, false);
}
CZQString& CVRDateTime::GetShortTimeGMT(CZQString& out, bool seconds, bool force24Hour) const {
    return GetInternationalDateGMT(out, false, true, false, seconds, force24Hour, false);
}
CZQString& CVRDateTime::GetShortDateTimeGMT(CZQString& out, bool seconds, bool force24Hour) const {
    return GetInternationalDateGMT(out, true, true, false, seconds, force24Hour, false);
}
CZQString& CVRDateTime::GetLongDateTimeGMT(CZQString& out, bool seconds, bool force24Hour) const {
    return GetInternationalDateGMT(out, true, true, true, seconds, force24Hour, false);
}
CZQString& CVRDateTime::GetShortDateGMTForCurrentLocale(CZQString& out) const {
    return GetInternationalDateGMT(out, true, false, false, false, false, true);
}
CZQString& CVRDateTime::GetShortTimeGMTForCurrentLocale(CZQString& out) const {
    return GetInternationalDateGMT(out, false, true, false, false, false, true);
}
CZQString& CVRDateTime::GetShortDateTimeGMTForCurrentLocale(CZQString& out) const {
    return GetInternationalDateGMT(out, true, true, false, false, false, true);
}

CZQString& CVRDateTime::GetInternationalDateLocal(CZQString& out, bool date, bool time, bool longDate,
                                                  bool seconds, bool force24Hour,
                                                  bool localeRepresentation) const {
    // The GMT routine prints a value as stored, so formatting a shifted copy yields local time
    // without a second formatter.
    return LocalCopy(*this).GetInternationalDateGMT(out, date, time, longDate, seconds, force24Hour,
                                                    localeRepresentation);
}

CZQString& CVRDateTime::GetShortDateLocal(CZQString& out) const {
    return GetInternationalDateLocal(out, true, false, false, false, false, false);
}
CZQString& CVRDateTime::GetLongDateLocal(CZQString& out) const {
    return GetInternationalDateLocal(out, true, false, true, false, false, false);
}
CZQString& CVRDateTime::GetShortTimeLocal(CZQString& out, bool seconds, bool force24Hour) const {
    return GetInternationalDateLocal(out, false, true, false, seconds, force24Hour, false);
}
CZQString& CVRDateTime::GetShortDateTimeLocal(CZQString& out, bool seconds, bool force24Hour) const {
    return GetInternationalDateLocal(out, true, true, false, seconds, force24Hour, false);
}
CZQString& CVRDateTime::GetLongDateTimeLocal(CZQString& out, bool seconds, bool force24Hour) const {
    return GetInternationalDateLocal(out, true, true, true, seconds, force24Hour, false);
}
CZQString& CVRDateTime::GetShortDateLocalForCurrentLocale(CZQString& out) const {
    return GetInternationalDateLocal(out, true, false, false, false, false, true);
}
CZQString& CVRDateTime::GetShortTimeLocalForCurrentLocale(CZQString& out) const {
    return GetInternationalDateLocal(out, false, true, false, false, false, true);
}
CZQString& CVRDateTime::GetShortDateTimeLocalForCurrentLocale(CZQString& out, bool seconds) const {
    return GetInternationalDateLocal(out, true, true, false, seconds, false, true);
}

CZQString& CVRDateTime::GetInternationalDateWithOffset(CZQString& out, long offsetSeconds, bool date, bool time,
                                                       bool longDate, bool seconds, bool force24Hour,
                                                       bool localeRepresentation) const {
    // The offset is added, so positive values lie east of UTC. With 3600, 23:30 prints as 00:30
    // and the date moves to the next day.
    return OffsetCopy(*this, offsetSeconds)
        .GetInternationalDateGMT(out, date, time, longDate, seconds, force24Hour, localeRepresentation);
}

CZQString& CVRDateTime::GetShortDateWithOffset(CZQString& out, long offsetSeconds) const {
    return GetInternationalDateWithOffset(out, offsetSeconds, true, false, false, false, false, false);
}
CZQString& CVRDateTime::GetLongDateWithOffset(CZQString& out, long offsetSeconds) const {
    return GetInternationalDateWithOffset(out, offsetSeconds, true, false, true, false, false, false);
}
CZQString& CVRDateTime::GetShortTimeWithOffset(CZQString& out, long offsetSeconds, bool seconds,
                                               bool force24Hour) const {
    return GetInternationalDateWithOffset(out, offsetSeconds, false, true, false, seconds, force24Hour, false);
}
CZQString& CVRDateTime::GetShortDateTimeWithOffset(CZQString& out, long offsetSeconds, bool seconds,
                                                   bool force24Hour) const {
    return GetInternationalDateWithOffset(out, offsetSeconds, true, true, false, seconds, force24Hour, false);
}
CZQString& CVRDateTime::GetLongDateTimeWithOffset(CZQString& out, long offsetSeconds, bool seconds,
                                                  bool force24Hour) const {
    return GetInternationalDateWithOffset(out, offsetSeconds, true, true, true, seconds, force24Hour, false);
}
CZQString& CVRDateTime::GetShortDateTimeWithOffsetForCurrentLocale(CZQString& out, long offsetSeconds,
                                                                   bool seconds, bool force24Hour) const {
    return GetInternationalDateWithOffset(out, offsetSeconds, true, true, false, seconds, force24Hour, true);
}

// ---------------------------------------------------------------------------
// Fixed text forms

CZQString& CVRDateTime::FormatMMDDYYYYHHMMSSLocalString(CZQString& out, bool padded) const {
    // Nothing marks an unset value in this text: it prints as 00/00/0000 00:00:00 padded and as
    // 0/0/0 0:0:0 otherwise.
    Fields f = LocalFieldsOf(*this);
    out.SafeFormat(padded ? "%02d/%02d/%04d %02d:%02d:%02d" : "%d/%d/%d %d:%d:%d", f.month, f.day, f.year, f.hour,
                   f.minute, f.second);
    return out;
}

CZQString& CVRDateTime::FormatMMDDYYYYHHMMSSGMTString(CZQString& out) const {
    Fields f = FieldsOf(*this);
    out.SafeFormat("%d/%d/%d %d:%d:%d", f.month, f.day, f.year, f.hour, f.minute, f.second);
    return out;
}

CZQString& CVRDateTime::FormatYYMMDDHHMMSSGMTString(CZQString& out) const {
    Fields f = FieldsOf(*this);
    // The year is written with four digits in spite of the method's name. 5 March 2024 07:08:09
    // gives 20240305070809, and because every part has a fixed width, text order equals time
    // order.
    out.SafeFormat("%04d%02d%02d%02d%02d%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
    return out;
}

CZQString& CVRDateTime::FormatDateTimeToIso8601(CZQString& out) const {
    // Fractions of a second are dropped. An unset value gives 0000-00-00T00:00:00Z, so callers
    // that care have to test it first.
    Fields f = FieldsOf(*this);
    out.SafeFormat("%04d-%02d-%02dT%02d:%02d:%02dZ", f.year, f.month, f.day, f.hour, f.minute, f.second);
    return out;
}

CZQString CVRDateTime::FormatDateTimeToIso8601() const {
    CZQString out;
    FormatDateTimeToIso8601(out);
    return out;
}

bool CVRDateTime::GetDateTimeSoapFormatGMT(CZQString& out) const {
    Fields f = FieldsOf(*this);
    if (!f.set) {
        // An unset value is written as blanks, which SetDateTimeFromXMLFormat_Private reads as "no
        // value" when there are 19 of them.
        out = "                   ";
        return false;
    }
    // UTC is written as a numeric zone; the matching reader turns it into a shift of 0.
    out.SafeFormat("%04d-%02d-%02dT%02d:%02d:%02d-00:00", f.year, f.month, f.day, f.hour, f.minute, f.second);
    return true;
}

bool CVRDateTime::GetDateTimeSoapFormatLocal(CZQString& out) const {
    CVRDateTime local;
    // The offset used for the shift is the one printed below, so text and zone agree even for a
    // date under the other daylight saving rule.
    long offset = ConvertGMTDateTimeToLocal(local);
    Fields f = FieldsOf(local);
    if (!f.set) {
        out = "                   ";
        return false;
    }
    // The sign is printed separately, so hours and minutes are taken from the absolute value. For
    // -12600 that gives '-', 12600 / 3600 = 3 and 1800 / 60 = 30, hence -03:30.
    long magnitude = offset < 0 ? -offset : offset;
    // Zones with half- and quarter-hour offsets keep their minutes.
    out.SafeFormat("%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", f.year, f.month, f.day, f.hour, f.minute, f.second,
                   offset < 0 ? '-' : '+', magnitude / 3600, (magnitude % 3600) / 60);
    return true;
}

bool CVRDateTime::SetDateTimeFromXMLFormat_Private(const char* text, bool withTime) {
    // No text counts as success and leaves the object as it was, so a caller that needs a value
    // must also ask IsDateTimeSet.
    if (!text) return true;
    size_t len = std::strlen(text);
    // Besides refusing short texts, this makes the fixed positions read below lie inside the text:
    // up to index 18 with a time, up to 9 without.
    if (len < (withTime ? 19u : 10u)) return false;
    if (len == 19 && std::strspn(text, " ") == 19) return true;

    const char* t = text;
    // Checks the shape, not the calendar. Month 19 or day 39 passes here and is left to
    // SetBaseDateTime.
    bool ok = IsDigitChar(t[0]) && IsDigitChar(t[1]) && IsDigitChar(t[2]) && IsDigitChar(t[3]) && t[4] == '-' &&
              (t[5] == '0' || t[5] == '1') && IsDigitChar(t[6]) && t[7] == '-' && t[8] >= '0' && t[8] <= '3' &&
              IsDigitChar(t[9]);
    if (ok && withTime)
        ok = (t[10] == 'T' || t[10] == ' ') && t[11] >= '0' && t[11] <= '2' && IsDigitChar(t[12]) && t[13] == ':' &&
             t[14] >= '0' && t[14] <= '5' && IsDigitChar(t[15]) && t[16] == ':' && t[17] >= '0' && t[17] <= '6' &&
             IsDigitChar(t[18]);
    if (!ok) return false;

    int year = TwoDigits(t) * 100 + TwoDigits(t + 2);
    int hour = withTime ? TwoDigits(t + 11) : 0;
    int minute = withTime ? TwoDigits(t + 14) : 0;
    int second = withTime ? TwoDigits(t + 17) : 0;
    // All work is done on a temporary, so a refused text leaves the object unchanged.
    CVRDateTime temp;
    if (!temp.SetBaseDateTime(static_cast<short>(year), static_cast<short>(TwoDigits(t + 5)),
                              static_cast<short>(TwoDigits(t + 8)), static_cast<short>(hour),
                              static_cast<short>(minute), static_cast<short>(second)))
        return false;

    if (withTime && len > 19) {
        // Jumps over whatever follows the seconds, such as a fraction like .250, which is not
        // kept. The date's own hyphens lie before this position and cannot be taken for a sign.
        size_t mark = 19;
        while (mark < len && t[mark] != '+' && t[mark] != '-' && t[mark] != 'Z') ++mark;
        // A zone needs its sign and five more characters, as in +05:30. With Z, with no sign or
        // with a shorter rest, the time is taken as UTC.
        if (mark < len && t[mark] != 'Z' && len - mark > 5) {
            const char* z = t + mark;
            if (!IsDigitChar(z[1]) || !IsDigitChar(z[2]) || !IsDigitChar(z[4]) || !IsDigitChar(z[5])) return false;
            double shift = TwoDigits(z + 1) * 3600.0 + TwoDigits(z + 4) * 60.0;
            // The sign is turned round to get back to UTC: 12:00 at +02:00 is 10:00 UTC, so 7200
            // seconds are taken off.
            temp.IncrementByUnits(z[0] == '+' ? -shift : shift, 1.0);
        }
    }
    SetBaseDateTime(temp);
    return true;
}

CVRDateTime CVRDateTime::CreateFromIso8601(const CZQString& text) {
    CVRDateTime result;
    if (!result.SetDateTimeFromXMLFormat_Private(text.GetSafeStringPtr(), true)) {
        result.UnsetDateTime();
        return result;
    }
    // The year limits apply after the zone shift. 1753-01-01T00:00:00+01:00 is still 1752 in UTC
    // and comes back unset.
    short year = result.GetBaseYearGMT();
    if (year < 1753 || year > 7999) result.UnsetDateTime();
    return result;
}

bool CVRDateTime::IsStringIso8601DateTimeFormat(const CZQString& text) {
    CVRDateTime temp;
    // Passing false means that only the leading yyyy-mm-dd is examined; a time after it is not
    // read.
    if (!temp.SetDateTimeFromXMLFormat_Private(text.GetSafeStringPtr(), false)) return false;
    short year = temp.GetBaseYearGMT();
    return year >= 1753 && year <= 7999;
}

bool CVRDateTime::SetDateTimeFromSoap(const char* text) {
    return SetDateTimeFromXMLFormat_Private(text, true);
}

bool CVRDateTime::SetDateGMT(const char* text) {
    return SetInternationalDateGMT(0, text);
}

bool CVRDateTime::SetDateLocal(const char* text) {
    return SetInternationalDateLocal(0, text);
}

bool CVRDateTime::SetInternationalDateLocal(unsigned int, const char* text) {
    CVRDateTime local;
    bool ok = local.SetInternationalDateGMT(0, text);
    // The stored value is the UTC moment of the reading. The returned flag speaks of the text
    // alone; whether the conversion worked shows in IsDateTimeSet.
    SetGMTDateTimeFromLocal(local);
    return ok;
}

bool CVRDateTime::SetDateTimeGMT(const char* text) {
    // Done first, so each of the early returns below leaves the object unset and not with its old
    // value.
    UnsetDateTime();
    if (!text) return false;

    // The date: the first three tokens between the date delimiters.
    std::vector<std::string> dateTokens;
    const char* p = text;
    // Runs of delimiters count as one. Afterwards p stands right behind the third token:
    // "03/05/2024 7:08 PM" gives 03, 05 and 2024, and " 7:08 PM" remains for the time.
    while (*p && dateTokens.size() < 3) {
        while (*p && InSet(*p, kDateDelimiters)) ++p;
        const char* start = p;
        while (*p && !InSet(*p, kDateDelimiters)) ++p;
        // Text that ends in delimiters would otherwise add an empty token.
        if (p > start) dateTokens.emplace_back(start, static_cast<size_t>(p - start));
    }
    if (dateTokens.size() != 3) return false;
    CZQString tokens[3];
    for (int i = 0; i < 3; ++i)
        tokens[i].AppendRawBytes(dateTokens[i].data(), static_cast<int>(dateTokens[i].size()));
    int month, day, year;
    if (!GetLinuxDateFromTokens(tokens, month, day, year)) return false;

    // The time: the rest of the text split at blanks and colons.
    std::vector<std::string> timeTokens = DateText::Split(p, " :");
    // At most hour, minute, second and a marker can follow, which also keeps the index into the
    // array of four numbers in range.
    if (timeTokens.size() > 4) return false;
    bool hasMarker = false, pm = false;
    size_t numberCount = timeTokens.size();
    int numbers[4] = {0, 0, 0, 0};
    // A marker is looked for in the last token only. It must stand apart from the digits, so
    // "7:08PM" holds none.
    if (!timeTokens.empty() && BeginsWithLetterChar(timeTokens.back())) {
        std::string upper = timeTokens.back();
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (upper == "AM" || upper == "A.M." || upper == "PM" || upper == "P.M.") {
            hasMarker = true;
            pm = upper[0] == 'P';
            --numberCount;
        }
    }
    // A marker needs at least an hour in front of it, and a fourth token is accepted only as a
    // marker.
    if (hasMarker && numberCount == 0) return false;
    if (!hasMarker && numberCount == 4) return false;
    for (size_t i = 0; i < numberCount; ++i) {
        const std::string& tok = timeTokens[i];
        // Such a word takes the place of the next number as 0, so "7:08 xyz" reads as 7:08:00.
        if (i == timeTokens.size() - 1 && BeginsWithLetterChar(tok)) {
            numbers[i] = 0;  // a final word that is not a marker
        } else if (!DateText::ReadNumber(tok.data(), tok.size(), numbers[i])) {
            return false;
        }
    }
    // Parts that were not typed are 0, so a date alone means midnight. With a marker, 12 % 12 = 0
    // makes 12 AM hour 0 and 12 PM hour 12, and 7 PM becomes 19.
    int hour = numbers[0], minute = numbers[1], second = numbers[2];
    // Without a marker the hour is taken as on a 24-hour clock.
    if (hasMarker) hour = hour % 12 + (pm ? 12 : 0);
    if (minute > 59 || second > 59 || hour > 23) return false;
    // The ranges are tested as int, before the casts to short below. After a cast a month typed as
    // 65537 would have become 1. Whether the day exists in its month is left to SetBaseDateTime.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    return SetBaseDateTime(static_cast<short>(year), static_cast<short>(month), static_cast<short>(day),
                           static_cast<short>(hour), static_cast<short>(minute), static_cast<short>(second));
}

bool CVRDateTime::SetDateTimeLocal(const char* text) {
    CVRDateTime local;
    bool ok = local.SetDateTimeGMT(text);
    SetGMTDateTimeFromLocal(local);
    return ok;
}

// ---------------------------------------------------------------------------
// CVRDate

CVRDate::CVRDate() = default;

// The day is stored as its midnight, with 0 as the second of the day.
CVRDate::CVRDate(short year, short month, short day) {
    SetBaseDateTime(year, month, day, 0u);
}

CVRDate::CVRDate(DateTimeConstructionType type) {
    switch (type) {
        // Both kinds of "now" give the local calendar day; there is no separate UTC today for a
        // date.
        case kDateTimeNowGMT:
        case kDateTimeNowLocal: SetToToday(); break;
        case kDateTimeInfinitelyOld: MakeInfinitelyOld(); break;
        case kDateTimeInfinitelyNew: MakeInfinitelyNew(); break;
        default: UnsetDateTime(); break;
    }
}

CVRDate::~CVRDate() = default;

bool CVRDate::SetDate(const CVRDate& other) {
    return SetBaseDateTime(other);
}

bool CVRDate::SetDate(short year, short month, short day) {
    return SetBaseDateTime(year, month, day, 0u);
}

bool CVRDate::SetDate(const char* text) {
    return SetInternationalDateGMT(0, text);
}

// Stores the day shown by the local clock at midnight, unconverted. At 23:30 UTC on the 4th, in a
// zone one hour ahead, the result is the 5th.
bool CVRDate::SetToToday() {
    time_t now = CVRDateTime::GetCurrentTimeSeconds();
    struct tm tm;
    if (!localtime_r(&now, &tm)) {
        UnsetDateTime();
        return false;
    }
    return SetFromFields(static_cast<int64_t>(tm.tm_year) + 1900, tm.tm_mon + 1, tm.tm_mday, 0);
}

// Copying just year, month and day cuts off the time. The day is that of the value as stored, so a
// UTC moment gives its UTC day.
bool CVRDate::SetDateOnlyFromDateTimeValue(const CVRDateTime& value) {
    Fields f = FieldsOf(value);
    if (!f.set) {
        UnsetDateTime();
        return false;
    }
    return SetFromFields(f.year, f.month, f.day, 0);
}

// Shifts to local time before the day is taken: 4 March 23:30 UTC gives the 5th one hour ahead of
// UTC, where SetDateOnlyFromDateTimeValue gives the 4th.
bool CVRDate::SetLocalDateOnlyFromDateTimeValue(const CVRDateTime& value) {
    CVRDateTime local;
    value.ConvertGMTDateTimeToLocal(local);
    return SetDateOnlyFromDateTimeValue(local);
}

// These treat the stored midnight as a UTC moment and shift it. Five hours behind UTC, a date of 5
// March becomes 4 March 19:00 and the day reads 4.
short CVRDate::GetDayLocal() const { return CVRDateTime(*this).GetDayLocal(); }
short CVRDate::GetMonthLocal() const { return CVRDateTime(*this).GetMonthLocal(); }
short CVRDate::GetYearLocal() const { return CVRDateTime(*this).GetYearLocal(); }

bool CVRDate::IsWeekend() const {
    Weekday d = GetDayOfWeek();
    return d == kSaturday || d == kSunday;
}

// Moves forward only, so Saturday the 2nd and Sunday the 3rd both become Monday the 4th. Weekdays
// are left alone.
void CVRDate::SetToMondayIfWeekend() {
    Weekday d = GetDayOfWeek();
    if (d == kSunday)
        IncrementByDays(1);
    else if (d == kSaturday)
        IncrementByDays(2);
}

bool CVRDate::IsStartOfWeek(bool weekStartsOnSunday) const {
    return GetDayOfWeek() == (weekStartsOnSunday ? kSunday : kMonday);
}

CZQString CVRDate::GetDayShortString() const {
    CZQString out;
    // Without a date there is no weekday to name, so the text is returned as constructed.
    if (!IsDateTimeSet()) return out;
    Weekday d = GetDayOfWeek();
    GetWeekdayStr(out, d, false);
    return out;
}

CZQString CVRDate::GetMonthShortString() const {
    CZQString out;
    if (!IsDateTimeSet()) return out;
    Month m = static_cast<Month>(GetBaseMonthGMT());
    GetMonthStr(out, m, true);
    return out;
}

// Relative dates: today's local date, then day arithmetic on the date itself.
namespace {
// The remainder turns a weekday numbered 7 into 0 and leaves 0 to 6 as they are. The result is the
// number of days SetToFirstDayOfThisWeek has to step back.
int SundayBasedWeekday(const CVRBaseDateTime& d) {
    return static_cast<int>(d.GetDayOfWeek()) % 7;
}
}  // namespace

bool CVRDate::SetToYesterday() {
    if (!SetToToday()) return false;
    IncrementByDays(-1);
    // The flag is read again after the step, so the result covers the arithmetic as well as the
    // reading of the clock.
    return IsDateTimeSet();
}

bool CVRDate::SetToFirstDayOfThisWeek() {
    if (!SetToToday()) return false;
    IncrementByDays(-SundayBasedWeekday(*this));
    return IsDateTimeSet();
}

bool CVRDate::SetToLastDayOfThisWeek() {
    if (!SetToFirstDayOfThisWeek()) return false;
    IncrementByDays(6);
    return IsDateTimeSet();
}

bool CVRDate::SetToFirstDayOfLastWeek() {
    if (!SetToFirstDayOfThisWeek()) return false;
    IncrementByDays(-7);
    return IsDateTimeSet();
}

bool CVRDate::SetToLastDayOfLastWeek() {
    if (!SetToFirstDayOfThisWeek()) return false;
    IncrementByDays(-1);
    return IsDateTimeSet();
}

bool CVRDate::SetToFirstDayOfThisMonth() {
    if (!SetToToday()) return false;
    // The GMT getters are right here, although today is a local day: the date holds that day
    // unshifted, so it must be read back without a zone.
    return SetFromFields(GetBaseYearGMT(), GetBaseMonthGMT(), 1, 0);
}

bool CVRDate::SetToLastDayOfThisMonth() {
    if (!SetToFirstDayOfThisMonth()) return false;
    // One month on and one day back finds the length of the month without a table: 1 February 2024
    // goes to 1 March and then to 29 February.
    IncrementByMonths(1);
    IncrementByDays(-1);
    return IsDateTimeSet();
}

bool CVRDate::SetToFirstDayOfLastMonth() {
    if (!SetToFirstDayOfThisMonth()) return false;
    IncrementByMonths(-1);
    return IsDateTimeSet();
}

bool CVRDate::SetToLastDayOfLastMonth() {
    if (!SetToFirstDayOfThisMonth()) return false;
    IncrementByDays(-1);
    return IsDateTimeSet();
}

bool CVRDate::SetToFirstDayOfThisYear() {
    if (!SetToToday()) return false;
    return SetFromFields(GetBaseYearGMT(), 1, 1, 0);
}

bool CVRDate::SetToLastDayOfThisYear() {
    if (!SetToToday()) return false;
    return SetFromFields(GetBaseYearGMT(), 12, 31, 0);
}

bool CVRDate::SetToFirstDayOfLastYear() {
    if (!SetToToday()) return false;
    return SetFromFields(GetBaseYearGMT() - 1, 1, 1, 0);
}

bool CVRDate::SetToLastDayOfLastYear() {
    if (!SetToFirstDayOfThisYear()) return false;
    IncrementByDays(-1);
    return IsDateTimeSet();
}

CZQString& CVRDate::GetShortDate(CZQString& out) const {
    return GetInternationalDateGMT(out, true, false, false, false, false, false);
}

CZQString& CVRDate::GetLongDate(CZQString& out) const {
    return GetInternationalDateGMT(out, true, false, true, false, false, false);
}

CZQString& CVRDate::GetShortDateForCurrentLocale(CZQString& out) const {
    return GetInternationalDateGMT(out, true, false, false, false, false, true);
}

CZQString& CVRDate::GetMonthYear(CZQString& out) const {
    return GetInternationalMonthYearGMT(out);
}

bool CVRDate::SetFromMonthYear(const CZQString& text) {
    return SetFromInternationalMonthYearGMT(text);
}

CZQString& CVRDate::FormatMMDDYYYYString(CZQString& out) const {
    Fields f = FieldsOf(*this);
    out.SafeFormat("%d/%d/%d", f.month, f.day, f.year);
    return out;
}

CZQString& CVRDate::FormatDateToIso8601(CZQString& out) const {
    Fields f = FieldsOf(*this);
    // An unset date leaves out untouched, unlike the date-time version, which writes zeros. A
    // reused string therefore keeps its old text.
    if (f.set) out.SafeFormat("%04d-%02d-%02dT00:00:00Z", f.year, f.month, f.day);
    return out;
}

CZQString& CVRDate::FormatDateOnlyToIso8601(CZQString& out) const {
    Fields f = FieldsOf(*this);
    if (f.set) out.SafeFormat("%04d-%02d-%02d", f.year, f.month, f.day);
    return out;
}

CZQString CVRDate::FormatDateOnlyToIso8601() const {
    CZQString out;
    FormatDateOnlyToIso8601(out);
    return out;
}

bool CVRDate::IsStringIso8601DateFormat(const CZQString& text) {
    if (text.GetLength() != 10) return false;
    std::vector<std::string> pieces = DateText::Split(text.GetSafeStringPtr(), "-");
    if (pieces.size() != 3) return false;
    const unsigned widths[3] = {4, 2, 2};
    const int low[3] = {1753, 1, 1};
    const int high[3] = {7999, 12, 31};
    for (int i = 0; i < 3; ++i) {
        const std::string& s = pieces[static_cast<size_t>(i)];
        size_t digits = 0;
        while (digits < s.size() && IsDigitChar(s[digits])) ++digits;
        // The widths 4, 2 and 2 and two hyphens add up to the 10 characters demanded above, so no
        // piece has room for anything after its digits.
        if (digits != widths[i]) return false;
        int v = 0;
        DateText::ReadNumber(s.data(), digits, v);
        // Each part is judged on its own and not against the calendar, so 2023-02-31 still has the
        // format.
        if (v < low[i] || v > high[i]) return false;
    }
    return true;
}

bool CVRDate::GetDateSoapFormat(CZQString& out) const {
    Fields f = FieldsOf(*this);
    // An unset date has all fields 0 and is refused here, with out left as it was.
    if (f.year < 1 || f.month < 1 || f.day < 1) return false;
    out.SafeFormat("%04d-%02d-%02d", f.year, f.month, f.day);
    return true;
}

bool CVRDate::SetDateSoapFormat(const CZQString& text) {
    const char* t = text.GetSafeStringPtr();
    size_t len = text.GetLength();
    // A piece is present when it lies inside the text and holds only digits.
    auto piece = [&](size_t start, size_t count, int& value) {
        return start + count <= len && DateText::ReadNumber(t + start, count, value);
    };
    int year, month, day, hour = 0, zoneHours = 0;
    if (!piece(0, 4, year) || !piece(5, 2, month) || !piece(8, 2, day)) {
        UnsetDateTime();
        return false;
    }
    if (!piece(11, 2, hour)) hour = 0;
    if (len < 5 || !piece(len - 5, 2, zoneHours)) zoneHours = 0;
    if (!SetFromFields(year, month, day, 0)) return false;
    if (len >= 6) {
        char sign = t[len - 6];
        if (sign != '-') {
            // East of UTC the UTC day is the day before while the local hour is smaller than the
            // zone's hours: 5 March 02:00 at +05:00 is 4 March 21:00 UTC.
            if (hour < zoneHours) IncrementByDays(-1);
        } else if (hour + zoneHours >= 24) {
            // West of UTC the zone's hours are added and may pass midnight: 5 March 22:00 at
            // -05:00 makes 27, which is 6 March 03:00 UTC.
            IncrementByDays(1);
        }
    }
    return IsDateTimeSet();
}

// Reads month, day and year in that order, with exactly two slashes between them. The object is
// unset first, so a refused text does not leave the old date behind.
bool CVRDate::SetTarlowDate(const char* text) {
    UnsetDateTime();
    if (!text) return false;
    std::string s(text);
    size_t first = s.find('/');
    if (first == std::string::npos) return false;
    size_t second = s.find('/', first + 1);
    if (second == std::string::npos || s.find('/', second + 1) != std::string::npos) return false;
    // Each part as a decimal number: blanks before its digits and whatever
    // follows them do not count; a part without digits, or past the range
    // of a number, reads no date.
    auto number = [&s](size_t from, size_t to, int& value) {
        while (from < to && std::isspace(static_cast<unsigned char>(s[from]))) ++from;
        size_t end = from;
        long long v = 0;
        // No digit is added once the value has passed the int limit, so it stays below 22 thousand
        // million and cannot overflow long long, however long the run of digits is.
        while (end < to && std::isdigit(static_cast<unsigned char>(s[end])) && v <= 0x7FFFFFFF)
            v = v * 10 + (s[end++] - '0');
        if (end == from || v > 0x7FFFFFFF) return false;
        value = static_cast<int>(v);
        return true;
    };
    int month, day, year;
    if (!number(0, first, month) || !number(first + 1, second, day) || !number(second + 1, s.size(), year))
        return false;
    return SetFromFields(year, month, day, 0);
}

// ---------------------------------------------------------------------------
// CVRClientDateTime

CVRClientDateTime::CVRClientDateTime() : m_hourOffset(GetHoursBetweenLocalAndGMT()) {}

CVRClientDateTime::~CVRClientDateTime() = default;

// The hour offset was fixed when the object was made or came with it from a buffer, so a received
// value is corrected by the sender's offset and not by that of this machine. An offset of 2 takes
// off 7200 seconds.
CVRDateTime CVRClientDateTime::GetCorrectedDateTime(bool addDay) const {
    CVRDateTime corrected(static_cast<const CVRBaseDateTime&>(*this));
    corrected.IncrementByUnits(-static_cast<double>(m_hourOffset) * 3600.0, 1.0);
    if (addDay) corrected.IncrementByDays(1);
    return corrected;
}

// The upper comparisons use the corrected moment, the lower ones that moment plus a day, so the
// value acts as a span of one day. With offset 0 and midnight on 5 March, it is both <= and >=
// 15:00 on that day.
bool CVRClientDateTime::operator<=(const CVRBaseDateTime& other) const {
    return GetCorrectedDateTime(false) <= other;
}

bool CVRClientDateTime::operator<(const CVRBaseDateTime& other) const {
    return GetCorrectedDateTime(false) < other;
}

bool CVRClientDateTime::operator>=(const CVRBaseDateTime& other) const {
    return GetCorrectedDateTime(true) >= other;
}

bool CVRClientDateTime::operator>(const CVRBaseDateTime& other) const {
    return GetCorrectedDateTime(true) > other;
}

bool CVRClientDateTime::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    bool ok = CVRDateTime::WriteToReqBuffer(buffer);
    // The offset follows the base value as an int; ReadFromReqBuffer depends on this order.
    buffer += static_cast<int>(m_hourOffset);
    return ok;
}

bool CVRClientDateTime::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CVRDateTime::ReadFromReqBuffer(buffer);
    int offset = 0;
    // A buffer without the offset gives 0 and a false result, but the date and time read before it
    // stay in the object.
    if (!buffer.GetDetail(&offset)) {
        offset = 0;
        ok = false;
    }
    m_hourOffset = offset;
    return ok;
}

// ---------------------------------------------------------------------------
// CVRDateTimeList

CVRDateTimeList::CVRDateTimeList() = default;

// The list owns its elements, so pointers obtained from GetDateTimePtr end with it.
CVRDateTimeList::~CVRDateTimeList() {
    EmptyListAndDeleteContents();
}

// On success the list takes the object over and will delete it, so it must come from new and must
// not be added twice.
bool CVRDateTimeList::AddDateTime(CVRDateTime* value) {
    if (!value) return false;
    InsertItemsAt(1, index_Last, &value);
    return true;
}

// Positions count from 1. A position that cannot be fetched gives null, and the list remains the
// owner of what is returned.
CVRDateTime* CVRDateTimeList::GetDateTimePtr(unsigned int index) const {
    CVRDateTime* p = nullptr;
    if (!FetchItemAt(index, &p)) return nullptr;
    return p;
}

bool CVRDateTimeList::IsDateTimeInList(const CVRDateTime& value) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CVRDateTime* p = GetDateTimePtr(i);
        // Compares the moments, not the pointers, so an equal value held in another object is
        // found.
        if (p && *p == value) return true;
    }
    return false;
}

bool CVRDateTimeList::DeleteDateTime(const CVRDateTime& value) {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CVRDateTime* p = GetDateTimePtr(i);
        if (p && *p == value) {
            // The slot goes before the object does, so the list never holds a dangling pointer
            // here. Only the first equal element is removed, and value may even be that element,
            // as it is not used after the delete.
            RemoveItemsAt(1, i);
            delete p;
            return true;
        }
    }
    return false;
}

void CVRDateTimeList::EmptyListAndDeleteContents() {
    uint32_t n = GetCount();
    for (uint32_t i = 1; i <= n; ++i) delete GetDateTimePtr(i);
    // The slots are dropped in one go after the objects are gone; until then they hold dead
    // pointers, so nothing may read the list in between.
    if (n) RemoveItemsAt(n, 1);
}

bool CVRDateTimeList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    uint32_t n = GetCount();
    // The count comes first because the reader needs it to know how many elements follow.
    buffer += static_cast<unsigned int>(n);
    for (uint32_t i = 1; i <= n; ++i) {
        CVRDateTime* p = GetDateTimePtr(i);
        if (!p) return false;
        buffer += *p;
    }
    return true;
}

bool CVRDateTimeList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    buffer.GetDetail(&count);
    // Zero or a negative count adds nothing and still succeeds. Elements already in the list are
    // kept, as reading appends and does not clear.
    if (count <= 0) return true;
    // Every element takes at least 9 bytes: a count the buffer cannot hold is refused.
    if (static_cast<uint32_t>(count) > buffer.GetRemaining() / CVRBaseDateTime::kWireSize) return false;
    for (int i = 0; i < count; ++i) {
        // Each element is allocated separately because the list will delete it; AddDateTime
        // refuses only null, so ownership passes at once.
        CVRDateTime* value = new CVRDateTime;
        buffer.GetDetail(*value);
        AddDateTime(value);
    }
    return true;
}

void CVRDateTimeList::Clone(CVRDateTimeList& target) const {
    CZQReqBuffer buffer;
    WriteToReqBuffer(buffer);
    // Moves the reading position behind the buffer's header, to the count that WriteToReqBuffer
    // put first. The target receives new objects of its own, added after any it already has.
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    target.ReadFromReqBuffer(buffer);
}
