// Date-times in UTC with local wall-clock conversion, calendar dates, the
// client date-time that carries its zone's hour offset, and the owning list
// of date-times. Names ending in GMT read or write the stored UTC fields;
// names ending in Local go through the local time zone (TZ) first.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRBaseDateTime.h"

class CZQString;
class CZQReqBuffer;
class CVRDate;

enum DateTimeConstructionType {
    kDateTimeNowGMT = 1,         // the current UTC time
    kDateTimeNowLocal = 2,       // the current local wall-clock time, stored as it reads
    kDateTimeInfinitelyOld = 3,  // 0001-01-01 00:00:00
    kDateTimeInfinitelyNew = 4   // 9999-12-31 00:00:00
};

class CVRDateTime : public CVRBaseDateTime {
public:
    // Source of "now" in seconds since 1970; null restores time().
    typedef time_t (*CurrentTimeFunc)();
    static void SetCurrentTimeSource(CurrentTimeFunc source);
    static time_t GetCurrentTimeSeconds();

    CVRDateTime();
    CVRDateTime(const CVRBaseDateTime& other);
    CVRDateTime(const CVRDateTime& other) = default;
    CVRDateTime& operator=(const CVRDateTime& other) = default;
    CVRDateTime(short year, short month, short day, short hour, short minute, short second);
    CVRDateTime(short year, short month, short day, unsigned int secondsOfDay);
    CVRDateTime(short year, short month, short day);
    explicit CVRDateTime(DateTimeConstructionType type);
    ~CVRDateTime() override;

    static CVRDateTime Now();

    bool SetDateTime(short year, short month, short day, short hour, short minute, short second);
    bool SetDateTime(short year, short month, short day, unsigned int secondsOfDay);
    bool SetDateTime(const CVRBaseDateTime& other);
    bool SetWithCurrentDateTime();
    // The value then holds local wall-clock fields.
    bool SetWithCurrentDateTimeLocal();
    bool SetDateTimeFromSeconds(long secondsSince1970);
    // Mac seconds taken as local wall-clock time.
    bool SetDateTimeFromMacSeconds(unsigned int macSeconds);
    void ClearTimePortion();

    // ---- UTC <-> local wall clock (seconds are local minus UTC) ----
    long ConvertGMTDateTimeToLocal(CVRDateTime& out) const;
    long GetDateTimeLocal(CVRDateTime& out) const { return ConvertGMTDateTimeToLocal(out); }
    long SetGMTDateTimeFromLocal(const CVRDateTime& local);
    long SetGMTDateTimeFromLocal(const CVRDate& local);
    long SetGMTDateTimeFromLocal(short year, short month, short day, short hour, short minute, short second);

    short GetYearLocal() const;
    short GetMonthLocal() const;
    short GetDayLocal() const;
    short GetHourInMilitaryFormatLocal() const;
    short GetMinuteLocal() const;
    short GetSecondLocal() const;
    short GetHourIn12HourFormatLocal() const;
    bool IsPMTimeLocal() const;
    Weekday GetDayOfWeekLocal() const;

    short GetHourInMilitaryFormatGMT() const;
    short GetMinuteGMT() const;
    short GetSecondGMT() const;
    short GetHourIn12HourFormatGMT() const;
    bool IsPMTimeGMT() const;

    int64_t GetSecondsSince1970GMT() const;
    int64_t GetSecondsSince1970Local() const;
    static short GetTimeZoneDifferenceInHours();
    short GetThisTimeZoneDifferenceInHours() const;

    // 0 when either side is unset; this minus other.
    double GetDifferenceInSecondsSince(const CVRBaseDateTime& other) const;
    double GetDifferenceInMinutesSince(const CVRBaseDateTime& other) const;
    double GetDifferenceInHoursSince(const CVRBaseDateTime& other) const;

    // Plain UTC seconds.
    void IncrementBySeconds(double n);
    void IncrementByMinutes(double n);
    void IncrementByHours(double n);
    // Keep the local clock time across a daylight-saving change.
    void IncrementByDays(int n) override;
    void IncrementByWeeks(int n) override;
    void IncrementByMonths(int n) override;
    void IncrementByYears(int n) override;
    // Month arithmetic on the local fields.
    void IncrementByMonthsLocal(int n);

    // ---- relative ranges in local time (weeks start on Sunday) ----
    void SetToFirstSecondOfTodayLocal();
    void SetToLastSecondOfTodayLocal();
    void SetToFirstSecondOfYesterdayLocal();
    void SetToLastSecondOfYesterdayLocal();
    void SetToFirstSecondOfTomorrowLocal();
    void SetToLastSecondOfTomorrowLocal();
    void SetToFirstSecondOfThisWeekLocal();
    void SetToLastSecondOfThisWeekLocal();
    void SetToFirstSecondOfLastWeekLocal();
    void SetToLastSecondOfLastWeekLocal();
    void SetToFirstSecondOfNextWeekLocal();
    void SetToLastSecondOfNextWeekLocal();
    void SetToFirstSecondOfThisMonthLocal();
    void SetToLastSecondOfThisMonthLocal();
    void SetToFirstSecondOfLastMonthLocal();
    void SetToLastSecondOfLastMonthLocal();
    void SetToFirstSecondOfNextMonthLocal();
    void SetToLastSecondOfNextMonthLocal();
    void SetToFirstSecondOfThisYearLocal();
    void SetToLastSecondOfThisYearLocal();
    void SetToFirstSecondOfLastYearLocal();
    void SetToLastSecondOfLastYearLocal();
    void SetToFirstSecondOfNextYearLocal();
    void SetToLastSecondOfNextYearLocal();
    void SetToFirstSecondOfThisHourLocal();
    void SetToLastSecondOfThisHourLocal();
    void SetToFirstSecondOfLastHourLocal();
    void SetToLastSecondOfLastHourLocal();
    void SetToFirstSecondOfNextHourLocal();
    void SetToLastSecondOfNextHourLocal();
    // Last day of the stored month at 23:59:59 (stored fields).
    void SetToLastSecondOfMonthLocal();

    // ---- locale-dependent output (C-library formats and settings) ----
    CZQString& GetShortDateGMT(CZQString& out) const;
    CZQString& GetLongDateGMT(CZQString& out) const;
    CZQString& GetShortTimeGMT(CZQString& out, bool seconds = false, bool force24Hour = false) const;
    CZQString& GetShortDateTimeGMT(CZQString& out, bool seconds = false, bool force24Hour = false) const;
    CZQString& GetLongDateTimeGMT(CZQString& out, bool seconds = false, bool force24Hour = false) const;
    CZQString& GetShortDateGMTForCurrentLocale(CZQString& out) const;
    CZQString& GetShortTimeGMTForCurrentLocale(CZQString& out) const;
    CZQString& GetShortDateTimeGMTForCurrentLocale(CZQString& out) const;
    CZQString& GetShortDateLocal(CZQString& out) const;
    CZQString& GetLongDateLocal(CZQString& out) const;
    CZQString& GetShortTimeLocal(CZQString& out, bool seconds = false, bool force24Hour = false) const;
    CZQString& GetShortDateTimeLocal(CZQString& out, bool seconds = false, bool force24Hour = false) const;
    CZQString& GetLongDateTimeLocal(CZQString& out, bool seconds = false, bool force24Hour = false) const;
    CZQString& GetShortDateLocalForCurrentLocale(CZQString& out) const;
    CZQString& GetShortTimeLocalForCurrentLocale(CZQString& out) const;
    CZQString& GetShortDateTimeLocalForCurrentLocale(CZQString& out, bool seconds = false) const;
    CZQString& GetShortDateWithOffset(CZQString& out, long offsetSeconds) const;
    CZQString& GetLongDateWithOffset(CZQString& out, long offsetSeconds) const;
    CZQString& GetShortTimeWithOffset(CZQString& out, long offsetSeconds, bool seconds = false,
                                      bool force24Hour = false) const;
    CZQString& GetShortDateTimeWithOffset(CZQString& out, long offsetSeconds, bool seconds = false,
                                          bool force24Hour = false) const;
    CZQString& GetLongDateTimeWithOffset(CZQString& out, long offsetSeconds, bool seconds = false,
                                         bool force24Hour = false) const;
    CZQString& GetShortDateTimeWithOffsetForCurrentLocale(CZQString& out, long offsetSeconds,
                                                          bool seconds = false, bool force24Hour = false) const;
    CZQString& GetInternationalDateLocal(CZQString& out, bool date, bool time, bool longDate, bool seconds,
                                         bool force24Hour, bool localeRepresentation) const;
    CZQString& GetInternationalDateWithOffset(CZQString& out, long offsetSeconds, bool date, bool time,
                                              bool longDate, bool seconds, bool force24Hour,
                                              bool localeRepresentation) const;

    // ---- fixed text forms ----
    CZQString& FormatMMDDYYYYHHMMSSLocalString(CZQString& out, bool padded) const;
    CZQString& FormatMMDDYYYYHHMMSSGMTString(CZQString& out) const;
    CZQString& FormatYYMMDDHHMMSSGMTString(CZQString& out) const;
    CZQString& FormatDateTimeToIso8601(CZQString& out) const;
    CZQString FormatDateTimeToIso8601() const;
    // "YYYY-MM-DDThh:mm:ss-00:00"; nineteen blanks and false when unset.
    bool GetDateTimeSoapFormatGMT(CZQString& out) const;
    // The local reading with the local offset ("+hh:mm" / "-hh:mm").
    bool GetDateTimeSoapFormatLocal(CZQString& out) const;
    static CVRDateTime CreateFromIso8601(const CZQString& text);
    static bool IsStringIso8601DateTimeFormat(const CZQString& text);
    bool SetDateTimeFromSoap(const char* text);
    bool SetDateGMT(const char* text);
    bool SetDateLocal(const char* text);
    bool SetInternationalDateLocal(unsigned int ignored, const char* text);
    // Free text: a three-part date, then optionally hour, minute, second, AM/PM.
    bool SetDateTimeGMT(const char* text);
    bool SetDateTimeLocal(const char* text);

    // The ISO / SOAP text rule: "YYYY-MM-DD" and, with time, "Thh:mm:ss" plus
    // an optional zone; null or nineteen blanks leave the value as it was.
    bool SetDateTimeFromXMLFormat_Private(const char* text, bool withTime);

    // Local-minus-UTC offset in seconds at a UTC value; false when unknown.
    static bool GetLocalOffsetAt(double utcSeconds, long& offset);

private:
    // Today's local fields from the clock; false when the C library fails.
    static bool GetLocalNowFields(ZQtmStruct& tm);
};

class CVRDate : public CVRBaseDateTime {
public:
    CVRDate();
    CVRDate(const CVRDate& other) = default;
    CVRDate& operator=(const CVRDate& other) = default;
    CVRDate(short year, short month, short day);
    explicit CVRDate(DateTimeConstructionType type);
    ~CVRDate() override;

    bool SetDate(const CVRDate& other);
    bool SetDate(short year, short month, short day);
    bool SetDate(const char* text);
    bool SetToToday();
    bool SetDateOnlyFromDateTimeValue(const CVRDateTime& value);
    bool SetLocalDateOnlyFromDateTimeValue(const CVRDateTime& value);

    // The date's 00:00:00 read as UTC and converted to local time.
    short GetDayLocal() const;
    short GetMonthLocal() const;
    short GetYearLocal() const;

    bool IsWeekend() const;
    void SetToMondayIfWeekend();
    bool IsStartOfWeek(bool weekStartsOnSunday) const;
    CZQString GetDayShortString() const;
    CZQString GetMonthShortString() const;

    // ---- relative dates (local calendar, weeks start on Sunday) ----
    bool SetToYesterday();
    bool SetToFirstDayOfThisWeek();
    bool SetToLastDayOfThisWeek();
    bool SetToFirstDayOfLastWeek();
    bool SetToLastDayOfLastWeek();
    bool SetToFirstDayOfThisMonth();
    bool SetToLastDayOfThisMonth();
    bool SetToFirstDayOfLastMonth();
    bool SetToLastDayOfLastMonth();
    bool SetToFirstDayOfThisYear();
    bool SetToLastDayOfThisYear();
    bool SetToFirstDayOfLastYear();
    bool SetToLastDayOfLastYear();

    // ---- text forms ----
    CZQString& GetShortDate(CZQString& out) const;
    CZQString& GetLongDate(CZQString& out) const;
    CZQString& GetShortDateForCurrentLocale(CZQString& out) const;
    CZQString& GetMonthYear(CZQString& out) const;
    bool SetFromMonthYear(const CZQString& text);
    CZQString& FormatMMDDYYYYString(CZQString& out) const;
    CZQString& FormatDateToIso8601(CZQString& out) const;
    CZQString& FormatDateOnlyToIso8601(CZQString& out) const;
    CZQString FormatDateOnlyToIso8601() const;
    static bool IsStringIso8601DateFormat(const CZQString& text);
    bool GetDateSoapFormat(CZQString& out) const;
    bool SetDateSoapFormat(const CZQString& text);
    bool SetTarlowDate(const char* text);
};

class CVRClientDateTime : public CVRDateTime {
public:
    CVRClientDateTime();
    CVRClientDateTime(const CVRClientDateTime& other) = default;
    CVRClientDateTime& operator=(const CVRClientDateTime& other) = default;
    ~CVRClientDateTime() override;

    int32_t GetHourOffset() const { return m_hourOffset; }
    void SetHourOffset(int32_t hours) { m_hourOffset = hours; }

    // This value minus the hour offset, plus one day when asked.
    CVRDateTime GetCorrectedDateTime(bool addDay) const;

    bool operator<=(const CVRBaseDateTime& other) const override;
    bool operator>=(const CVRBaseDateTime& other) const override;
    bool operator<(const CVRBaseDateTime& other) const override;
    bool operator>(const CVRBaseDateTime& other) const override;
    using CVRBaseDateTime::operator==;
    using CVRBaseDateTime::operator!=;

    // The 9-byte date-time followed by the hour offset (int32).
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

private:
    int32_t m_hourOffset;
};

// Owning list of date-times (1-based).
class CVRDateTimeList : public LList {
public:
    CVRDateTimeList();
    ~CVRDateTimeList() override;
    CVRDateTimeList(const CVRDateTimeList&) = delete;
    CVRDateTimeList& operator=(const CVRDateTimeList&) = delete;

    // Takes ownership; false for null.
    bool AddDateTime(CVRDateTime* value);
    CVRDateTime* GetDateTimePtr(unsigned int index) const;
    bool IsDateTimeInList(const CVRDateTime& value) const;
    bool DeleteDateTime(const CVRDateTime& value);
    void EmptyListAndDeleteContents();

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the elements read to those already present.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // Appends copies of this list's elements to target.
    void Clone(CVRDateTimeList& target) const;
};

// Helpers shared by the date text forms.
namespace DateText {
// Whole text of ASCII digits, at most 0x7FFFFFFF.
bool ReadNumber(const char* text, size_t length, int& value);
bool ReadNumber(const CZQString& token, int& value);
// Tokens between any of the delimiter bytes; empty tokens are dropped.
std::vector<std::string> Split(const char* text, const char* delimiters);
// struct tm of the stored fields; false when unset.
bool StructTmFromFields(const CVRBaseDateTime& value, struct tm& out);
// strftime without a fixed output limit; false for an empty result.
bool Strftime(const std::string& format, const struct tm& fields, std::string& out);
}  // namespace DateText
