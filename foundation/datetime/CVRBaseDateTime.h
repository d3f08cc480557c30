// Base date-time value: seconds on the proleptic Gregorian calendar since
// 0000-01-01 00:00:00 plus a set flag. Carries no time zone; subclasses
// (CVRDateTime, CVRDate, CVRClientDateTime) hold UTC by convention.
#pragma once

#include <cstdint>

#include "foundation/containers/USortedList.h"

class CZQString;
class CZQReqBuffer;

// Broken-down form used by the conversions. Month 0-11, full year,
// day of the week 0 = Sunday, day of the year from 1.
struct ZQtmStruct {
    int16_t tm_sec = 0;
    int16_t tm_min = 0;
    int16_t tm_hour = 0;
    int16_t tm_mday = 0;
    int16_t tm_mon = 0;
    int16_t tm_year = 0;
    int16_t tm_wday = 0;
    int16_t tm_yday = 0;
    int16_t tm_isdst = 0;
};

// floor(x) as an unsigned 32-bit value, plus 1 when x - floor(x) is still 1
// or more. Negative and NaN give 0; values beyond the range give 0xFFFFFFFF.
uint32_t ConvertDoubleToUnsignedLong(double x);

class CVRBaseDateTime {
public:
    enum Weekday : int {
        kInvalidWeekday = 0,
        kMonday = 1,
        kTuesday = 2,
        kWednesday = 3,
        kThursday = 4,
        kFriday = 5,
        kSaturday = 6,
        kSunday = 7
    };
    enum Month : int {
        kInvalidMonth = 0,
        kJanuary = 1,
        kFebruary,
        kMarch,
        kApril,
        kMay,
        kJune,
        kJuly,
        kAugust,
        kSeptember,
        kOctober,
        kNovember,
        kDecember
    };

    static constexpr double kSecondsPerDay = 86400.0;
    // 0001-01-01 00:00:00, the smallest value.
    static constexpr double kInfinitelyOldSeconds = 31622400.0;
    // 1904-01-01 00:00:00, origin of Mac seconds.
    static constexpr double kMacEpochSeconds = 60084374400.0;
    // 1970-01-01 00:00:00, origin of C library seconds.
    static constexpr double kUnixEpochSeconds = 62167219200.0;
    // 9999-12-31 00:00:00.
    static constexpr double kInfinitelyNewSeconds = 315569433600.0;
    // 9999-12-31 23:59:59, the largest value.
    static constexpr double kMaxSeconds = 315569519999.0;
    // Bytes of the wire form: set byte + 8-byte double.
    static constexpr uint32_t kWireSize = 9;

    CVRBaseDateTime();
    CVRBaseDateTime(const CVRBaseDateTime& other);
    CVRBaseDateTime& operator=(const CVRBaseDateTime& other);
    virtual ~CVRBaseDateTime();

    // Equality: same flag and same seconds. Ordering: an unset value sorts
    // before every set value.
    virtual bool operator==(const CVRBaseDateTime& other) const;
    virtual bool operator<=(const CVRBaseDateTime& other) const;
    virtual bool operator>=(const CVRBaseDateTime& other) const;
    virtual bool operator<(const CVRBaseDateTime& other) const;
    virtual bool operator>(const CVRBaseDateTime& other) const;
    virtual bool operator!=(const CVRBaseDateTime& other) const;

    // No-ops on an unset value. Days and weeks leaving the valid range only
    // clear the flag (seconds kept); months and years that cannot be set
    // leave the value unset with seconds 0.
    virtual void IncrementByDays(int n);
    virtual void IncrementByWeeks(int n);
    virtual void IncrementByMonths(int n);
    virtual void IncrementByYears(int n);

    // False and all fields 0 when unset (or when the seconds lie outside the
    // valid range).
    virtual bool ConvertToZQTmStructGMT(ZQtmStruct& tm) const;

    // Wire form: set byte (0/1) then the seconds as a little-endian double.
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Reads the 9 bytes. A short buffer gives an unset value and false; a set
    // value whose seconds lie outside the valid range (or are not finite)
    // is taken as unset (seconds 0) and gives false.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // The value of the wire form's two fields, checked as ReadFromReqBuffer
    // checks them (for readers that have the bytes at hand): a set value
    // must lie in the valid range, and an unset one keeps its seconds only
    // when they are finite. Inline: a listing's reader sets three a row.
    bool SetFromDetail(bool set, double seconds) {
        if (set && !InRange(seconds)) {
            m_seconds = 0.0;
            m_isSet = false;
            return false;
        }
        m_isSet = set;
        m_seconds = __builtin_isfinite(seconds) ? seconds : 0.0;
        return true;
    }

    // ---- raw access ----
    bool IsDateTimeSet() const { return m_isSet; }
    double GetDateTimeAsDouble() const { return m_seconds; }

    // ---- construction and setting (false leaves the value unset) ----
    bool SetBaseDateTime(short year, short month, short day, unsigned int secondsOfDay);
    bool SetBaseDateTime(short year, short month, short day, short hour, short minute, short second);
    bool SetBaseDateTime(const CVRBaseDateTime& other);
    // Raw seconds, marked set, no range check.
    void SetBaseDateTimeFromDouble(double seconds);
    void UnsetDateTime();
    void MakeInfinitelyOld();
    void MakeInfinitelyNew();
    bool IsDateTimeInfinitelyOld() const;
    bool IsDateTimeInfinitelyNew() const;

    // 0xFFFFFFFF gives an unset value.
    void SetDateFromMacSeconds(unsigned int macSeconds);
    // 0xFFFFFFFF before 1904 (or unset); else the difference truncated to 32 bits.
    unsigned int GetMacSecondsFromDate() const;
    // 4,294,967,295 before 1970 (or unset); else whole seconds since 1970.
    int64_t GetSecondsSince1970FromDate() const;

    // ---- fields of the stored time ----
    short GetBaseYearGMT() const;
    short GetBaseMonthGMT() const;  // 1-12
    short GetBaseDayGMT() const;
    unsigned int GetSecondsFromMidnightGMT() const;
    static unsigned int GetSecondsFromMidnight(double seconds);
    // 1 = Monday ... 7 = Sunday; 0 when unset.
    Weekday GetDayOfWeek() const;
    static bool GetCurrentLocalDateTimeInZQTmStruct(ZQtmStruct& tm);
    static short AdjustYearTo1900sIfNeeded(short year);
    static Month QtMonthToMonthEnum(int month);

    // ---- calendar helpers ----
    static bool IsLeapYear(int year);
    // 0 for a month outside 1-12.
    static int GetDaysInMonth(int year, int month);
    // Day number of a date (days since 0000-01-01 counted as in the
    // representation: seconds = day number * 86400 + seconds of the day).
    static int64_t GetDayNumber(int year, int month, int day);

    // ---- comparisons ----
    bool HasDateLessThan(const CVRBaseDateTime& other) const;
    bool HasDateLessThanOrEqualTo(const CVRBaseDateTime& other) const;
    bool HasDateGreaterThan(const CVRBaseDateTime& other) const;
    bool HasDateGreaterThanOrEqualTo(const CVRBaseDateTime& other) const;
    bool HasDateEqualTo(const CVRBaseDateTime& other) const;
    bool HasDateNotEqualTo(const CVRBaseDateTime& other) const;
    // -1, 0 or 1; unset sorts first; without time, by calendar day.
    CompareResult CompareValues(const CVRBaseDateTime& other, bool withTime) const;

    // ---- differences ----
    // 0 when either side is unset; whole days, truncated toward zero.
    int GetDifferenceInDaysSince(const CVRBaseDateTime& other) const;
    // Absolute difference in whole seconds split into hours, minutes, seconds.
    void GetElapsedTimeBetween(const CVRBaseDateTime& other, unsigned& hours, unsigned& minutes,
                               unsigned& seconds) const;
    // "%02u%s%02u%s%02u"; a null separator means ":".
    CZQString& GetElapsedTimeStr(const CVRBaseDateTime& other, CZQString& out,
                                 const char* separator) const;

    // Whole hours between local time and UTC now.
    static int GetHoursBetweenLocalAndGMT();

    // ---- calendar changes (no-ops on an unset value) ----
    void IncrementByUnits(double count, double secondsPerUnit);
    void ChangeDayValueToFirstDayOfWeek();
    void ChangeDayValueToFirstDayOfMonth();
    void RemoveTimeBySettingToMidnightGMT();
    void ChangeTimeValueToFirstSecondOfDate();
    void ChangeTimeValueToLastSecondOfDay();

    // ---- fixed text forms of the stored time ----
    // "YYYYMMDDhh:mm:ss"; sixteen blanks when unset.
    CZQString& GetDateTime16CharFormatGMT(CZQString& out) const;
    bool SetBaseDateTimeFrom16CharFormat(const char* text, bool withTime);
    // "YYYYMMDD"; empty when unset.
    CZQString& GetDate8CharFormatGMT(CZQString& out) const;
    // "YYYYMMDD00:00:00"; empty when unset.
    CZQString& GetDate16CharFormatGMT(CZQString& out) const;
    bool SetDateFrom8CharFormat(const char* text);
    // "Sun, 6 Nov 1994 08:49:37 GMT"; empty when unset.
    CZQString& GetGMTDateTimeInHTTPFormat(CZQString& out) const;
    static CZQString& GetWeekdayStr(CZQString& out, const Weekday& day, bool fullName);
    static bool IsValidWeekday(const Weekday& day);
    static CZQString& GetMonthStr(CZQString& out, const Month& month, bool abbreviated);
    static bool IsValidMonth(const Month& month);
    // The C library's "%B %Y"; empty when unset.
    CZQString& GetInternationalMonthYearGMT(CZQString& out) const;
    bool SetFromInternationalMonthYearGMT(const CZQString& text);

    // ---- locale date settings and formatting ----
    // Defined in the locale date formatting source of this folder, not in
    // CVRBaseDateTime.cpp. Qt-valued members are left to the Qt layer.
    CZQString& GetInternationalDateGMT(CZQString& out, bool date, bool time, bool longDate,
                                       bool seconds, bool force24Hour, bool localeRepresentation) const;
    static const char* GetLinuxShortDateFormatStr();
    static bool SetLinuxShortDateFormatStr(const char* format);
    static const char* GetLinuxLongDateFormatStr();
    static void SetLinuxLongDateFormatStr(const char* format);
    static bool GetLinuxTime24HourFormat();
    static void SetLinuxTime24HourFormat(bool on);
    static int GetLinuxTwoDigitDateEndRange();
    static void SetLinuxTwoDigitDateEndRange(int year);
    static bool GetLinuxDateMonthBeforeDay();
    static void SetLinuxDateMonthBeforeDay(bool on);
    static int GetLinuxMonthLocation();
    static int GetLinuxDayLocation();
    static int GetLinuxYearLocation();
    bool SetInternationalDateGMT(unsigned int ignored, const char* text);
    bool SetLinuxDateFromTokens(CZQString tokens[3]);
    static bool GetLinuxDateFromTokens(CZQString tokens[3], int& month, int& day, int& year);
    static bool DetermineTokenIdentities(CZQString tokens[3], int& monthIndex, int& dayIndex,
                                         int& yearIndex);
    static bool CheckIsTokenCandidateFor(const CZQString& token, int role);
    static bool IsTokenMonthCandidate(const CZQString& token);
    static bool IsTokenDayCandidate(const CZQString& token);
    static bool IsTokenYearCandidate(const CZQString& token);
    static int DetermineNumCandidates(bool matrix[3][3], int index, bool row);
    static void ZeroRowCol(bool matrix[3][3], int index, bool row);
    static void ResolveTokenConflict(int knownPosition, int& first, int& second, bool firstBeforeSecond);
    static int GetMonthIndexFromString(const CZQString& token);
    static bool SetLinuxDateFormatStrsFromCurrentLocale();

protected:
    // Sets from fields without the short-typed interface; false (and unset)
    // when any field is out of range.
    bool SetFromFields(int64_t year, int64_t month, int64_t day, int64_t secondsOfDay);
    // Day of the value, truncated toward zero.
    int64_t DayPart() const;
    static bool InRange(double seconds) { return seconds >= kInfinitelyOldSeconds && seconds <= kMaxSeconds; }

    double m_seconds = 0.0;
    bool m_isSet = false;
};

// -1, 0 or 1: unset values first; without time, by calendar date.
CompareResult CompareDates(const CVRBaseDateTime& a, const CVRBaseDateTime& b, bool withTime);
// Null sorts first, two nulls equal, else the reference form.
CompareResult CompareDates(const CVRBaseDateTime* a, const CVRBaseDateTime* b, bool withTime);
