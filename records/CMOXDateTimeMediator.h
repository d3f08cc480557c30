// Date-time rules: how a date-time is produced at the moment it is needed
// (a fixed date and time, today or the current time with an offset, or no
// value), with a one-line description, the wire form and a short stored text.
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

enum enumMOXDTMediatorDateType : int32_t {
    kMOXDTDateFixed = 0,        // the calendar day of the fixed date-time
    kMOXDTDateRelative = 1,     // today plus the relative amount
    kMOXDTDateCurrent = 2,      // today
    kMOXDTDateNotSet = 3,       // no value
};

enum enumMOXDTMediatorTimeType : int32_t {
    kMOXDTTimeFixed = 0,        // the time of day of the fixed date-time
    kMOXDTTimeOffset = 1,       // the current time plus the minute offset
    kMOXDTTimeCurrent = 2,      // the current time
};

enum enumMOXDTMediatorRelativeOption : int32_t {
    kMOXDTRelativeDays = 0,
    kMOXDTRelativeWeeks = 1,
    kMOXDTRelativeMonths = 2,
    kMOXDTRelativeYears = 3,
};

enum enumSummaryContextTerm : int32_t {
    kSummaryContextNow = 0,
    kSummaryContextEvent = 1,
};

class CMOXDateTimeMediator {
public:
    // Bytes of the wire form: five i32 and a date-time.
    static constexpr uint32_t kWireSize = 5 * 4 + 9;

    CMOXDateTimeMediator(int32_t dateType = 0, int32_t timeType = 0, int32_t relativeOption = 0,
                         int32_t relativeAmount = 0, int32_t minuteOffset = 0,
                         const CVRBaseDateTime* fixed = nullptr);
    CMOXDateTimeMediator(const CMOXDateTimeMediator& other);
    CMOXDateTimeMediator& operator=(const CMOXDateTimeMediator& other);
    virtual ~CMOXDateTimeMediator();

    // Five i32 (date kind, time kind, unit, amount, minute offset), then the
    // fixed date-time.
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // A copy through the wire form; the caller owns it.
    virtual CMOXDateTimeMediator* Clone() const;
    void CopyFrom(const CMOXDateTimeMediator& other);

    // The rule resolved now; null for no value. The caller owns the result.
    CVRDateTime* CreateDefaultValueFromSavedSettings() const;
    // The one-line description; context 1 describes it at an event.
    CZQString GenerateValueDisplayString(bool includeTime, int32_t context) const;

    // "0;" then the five numbers, each followed by ";".
    CZQString GetDatabaseStringFromMembers() const;
    // Takes the five numbers only from a text of exactly six non-empty pieces
    // whose first reads as 0; anything else leaves the rule as it was.
    void SetMembersFromDatabaseString(const CZQString& text);

    bool operator==(const CMOXDateTimeMediator& other) const;
    bool operator!=(const CMOXDateTimeMediator& other) const { return !(*this == other); }

    int32_t GetDateType() const { return m_dateType; }
    int32_t GetTimeType() const { return m_timeType; }
    int32_t GetRelativeOption() const { return m_relativeOption; }
    int32_t GetRelativeAmount() const { return m_relativeAmount; }
    int32_t GetMinuteOffset() const { return m_minuteOffset; }
    const CVRDateTime& GetFixedDateTime() const { return m_fixed; }
    void SetDateType(int32_t v) { m_dateType = v; }
    void SetTimeType(int32_t v) { m_timeType = v; }
    void SetRelativeOption(int32_t v) { m_relativeOption = v; }
    void SetRelativeAmount(int32_t v) { m_relativeAmount = v; }
    void SetMinuteOffset(int32_t v) { m_minuteOffset = v; }
    void SetFixedDateTime(const CVRBaseDateTime& v) { m_fixed = CVRDateTime(v); }

private:
    void AddRelative(CVRDateTime& value) const;
    CZQString OffsetPhrase(const char* timeWord) const;

    CVRDateTime m_fixed;
    int32_t m_dateType = 0;
    int32_t m_timeType = 0;
    int32_t m_relativeOption = 0;
    int32_t m_relativeAmount = 0;
    int32_t m_minuteOffset = 0;
};
