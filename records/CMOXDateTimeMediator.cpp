#include "records/CMOXDateTimeMediator.h"

#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

constexpr unsigned int kPieceLimit = 1024;

// The fixed date-time's UTC day with the given time of day, taken as local
// wall-clock time.
CVRDateTime FixedDayAtLocalTime(const CVRDateTime& fixed, const CVRDateTime& now) {
    CVRDateTime result;
    result.SetGMTDateTimeFromLocal(fixed.GetBaseYearGMT(), fixed.GetBaseMonthGMT(), fixed.GetBaseDayGMT(),
                                   now.GetHourInMilitaryFormatLocal(), now.GetMinuteLocal(), now.GetSecondLocal());
    return result;
}

// Now's UTC day at the fixed date-time's UTC time of day.
CVRDateTime TodayAtFixedTime(const CVRDateTime& fixed, const CVRDateTime& now) {
    return CVRDateTime(now.GetBaseYearGMT(), now.GetBaseMonthGMT(), now.GetBaseDayGMT(),
                       fixed.GetHourInMilitaryFormatGMT(), fixed.GetMinuteGMT(), fixed.GetSecondGMT());
}

}  // namespace

CMOXDateTimeMediator::CMOXDateTimeMediator(int32_t dateType, int32_t timeType, int32_t relativeOption,
                                           int32_t relativeAmount, int32_t minuteOffset,
                                           const CVRBaseDateTime* fixed)
    : m_dateType(dateType),
      m_timeType(timeType),
      m_relativeOption(relativeOption),
      m_relativeAmount(relativeAmount),
      m_minuteOffset(minuteOffset) {
    if (fixed != nullptr) m_fixed = CVRDateTime(*fixed);
}

CMOXDateTimeMediator::CMOXDateTimeMediator(const CMOXDateTimeMediator& other) { CopyFrom(other); }

CMOXDateTimeMediator& CMOXDateTimeMediator::operator=(const CMOXDateTimeMediator& other) {
    CopyFrom(other);
    return *this;
}

CMOXDateTimeMediator::~CMOXDateTimeMediator() = default;

bool CMOXDateTimeMediator::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_dateType);
    buffer += static_cast<int>(m_timeType);
    buffer += static_cast<int>(m_relativeOption);
    buffer += static_cast<int>(m_relativeAmount);
    buffer += static_cast<int>(m_minuteOffset);
    buffer += static_cast<const CVRBaseDateTime&>(m_fixed);
    return true;
}

bool CMOXDateTimeMediator::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int v[5] = {0, 0, 0, 0, 0};
    bool ok = true;
    for (int& x : v) ok = buffer.GetDetail(&x) && ok;
    m_dateType = v[0];
    m_timeType = v[1];
    m_relativeOption = v[2];
    m_relativeAmount = v[3];
    m_minuteOffset = v[4];
    ok = buffer.GetDetail(static_cast<CVRBaseDateTime&>(m_fixed)) && ok;
    return ok;
}

CMOXDateTimeMediator* CMOXDateTimeMediator::Clone() const {
    auto copy = std::make_unique<CMOXDateTimeMediator>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXDateTimeMediator::CopyFrom(const CMOXDateTimeMediator& other) {
    if (&other == this) return;
    CZQReqBuffer scratch;
    other.WriteMembersToReqBuffer(scratch);
    scratch.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadMembersFromReqBuffer(scratch);
}

void CMOXDateTimeMediator::AddRelative(CVRDateTime& value) const {
    switch (m_relativeOption) {
        case kMOXDTRelativeYears: value.IncrementByYears(m_relativeAmount); break;
        case kMOXDTRelativeMonths: value.IncrementByMonths(m_relativeAmount); break;
        case kMOXDTRelativeWeeks: value.IncrementByWeeks(m_relativeAmount); break;
        case kMOXDTRelativeDays: value.IncrementByDays(m_relativeAmount); break;
        default: break;
    }
}

CVRDateTime* CMOXDateTimeMediator::CreateDefaultValueFromSavedSettings() const {
    const CVRDateTime now = CVRDateTime::Now();
    std::unique_ptr<CVRDateTime> result;
    switch (m_dateType) {
        case kMOXDTDateFixed:
            // Without a fixed date there is no day to build on: the unset copy.
            if (m_timeType == kMOXDTTimeCurrent && m_fixed.IsDateTimeSet()) {
                result = std::make_unique<CVRDateTime>(FixedDayAtLocalTime(m_fixed, now));
            } else if (m_timeType == kMOXDTTimeOffset && m_fixed.IsDateTimeSet()) {
                result = std::make_unique<CVRDateTime>(FixedDayAtLocalTime(m_fixed, now));
                result->IncrementByMinutes(m_minuteOffset);
            } else {
                result = std::make_unique<CVRDateTime>(m_fixed);
            }
            break;
        case kMOXDTDateRelative:
        case kMOXDTDateCurrent:
            if (m_timeType == kMOXDTTimeOffset) {
                result = std::make_unique<CVRDateTime>(now);
                result->IncrementByMinutes(m_minuteOffset);
            } else if (m_timeType == kMOXDTTimeFixed) {
                result = std::make_unique<CVRDateTime>(TodayAtFixedTime(m_fixed, now));
            } else {
                result = std::make_unique<CVRDateTime>(now);
            }
            if (m_dateType == kMOXDTDateRelative) AddRelative(*result);
            break;
        default:
            return nullptr;
    }
    return result.release();
}

CZQString CMOXDateTimeMediator::OffsetPhrase(const char* timeWord) const {
    CZQString out;
    const int32_t m = m_minuteOffset;
    if (m % 60 == 0) {
        const int32_t hours = m / 60;
        out.Format(kPieceLimit, (m == 60 || m == -60) ? ", %d hour from %s" : ", %d hours from %s", hours, timeWord);
    } else {
        out.Format(kPieceLimit, (m == 1 || m == -1) ? ", %d minute from %s" : ", %d minutes from %s", m, timeWord);
    }
    return out;
}

CZQString CMOXDateTimeMediator::GenerateValueDisplayString(bool includeTime, int32_t context) const {
    const bool event = context == kSummaryContextEvent;
    const char* dateWord = event ? "Date of event" : "Current date";
    const char* dateWordLower = event ? "date of event" : "current date";
    const char* timeWord = event ? "time of event" : "current time";

    CZQString text;
    CZQString piece;
    switch (m_dateType) {
        case kMOXDTDateFixed:
            m_fixed.GetShortDateLocal(text);
            if (!includeTime) break;
            if (m_timeType == kMOXDTTimeCurrent) {
                text += ", ";
                text += timeWord;
            } else if (m_timeType == kMOXDTTimeOffset) {
                text += OffsetPhrase(timeWord);
            } else {
                m_fixed.GetShortDateTimeLocal(text, true, false);
            }
            break;
        case kMOXDTDateRelative: {
            static const char* const kUnits[] = {"day", "week", "month", "year"};
            CZQString unit = (m_relativeOption >= 0 && m_relativeOption <= 3) ? kUnits[m_relativeOption] : "";
            if (m_relativeAmount != 1 && m_relativeAmount != -1) unit += "s";
            text.Format(kPieceLimit, "%d %s from %s", m_relativeAmount, unit.GetSafeStringPtr(), dateWordLower);
            if (!includeTime) break;
            if (m_timeType == kMOXDTTimeOffset) {
                text += OffsetPhrase(timeWord);
            } else if (m_timeType == kMOXDTTimeFixed) {
                text += ", ";
                text += m_fixed.GetShortTimeLocal(piece, true, false);
            } else {
                text += ", ";
                text += timeWord;
            }
            break;
        }
        case kMOXDTDateCurrent:
            text = dateWord;
            if (!includeTime) break;
            if (m_timeType == kMOXDTTimeOffset) {
                text += OffsetPhrase(timeWord);
            } else if (m_timeType == kMOXDTTimeFixed) {
                text += ", ";
                text += m_fixed.GetShortTimeLocal(piece, true, false);
            } else {
                text = event ? "Date and time of event" : "Current date and time";
            }
            break;
        default:
            break;
    }
    return text;
}

CZQString CMOXDateTimeMediator::GetDatabaseStringFromMembers() const {
    CZQString text;
    text.Format(kPieceLimit, "0;%d;%d;%d;%d;%d;", m_dateType, m_timeType, m_relativeOption, m_relativeAmount,
                m_minuteOffset);
    return text;
}

void CMOXDateTimeMediator::SetMembersFromDatabaseString(const CZQString& text) {
    CZQStringList pieces;
    text.Split(';', pieces, false);
    if (pieces.GetCount() != 6 || pieces.GetStringAt(1)->AtoI() != 0) return;
    m_dateType = pieces.GetStringAt(2)->AtoI();
    m_timeType = pieces.GetStringAt(3)->AtoI();
    m_relativeOption = pieces.GetStringAt(4)->AtoI();
    m_relativeAmount = pieces.GetStringAt(5)->AtoI();
    m_minuteOffset = pieces.GetStringAt(6)->AtoI();
}

bool CMOXDateTimeMediator::operator==(const CMOXDateTimeMediator& other) const {
    return m_dateType == other.m_dateType && m_timeType == other.m_timeType &&
           m_relativeOption == other.m_relativeOption && m_relativeAmount == other.m_relativeAmount &&
           m_minuteOffset == other.m_minuteOffset && m_fixed.IsDateTimeSet() == other.m_fixed.IsDateTimeSet() &&
           m_fixed.GetDateTimeAsDouble() == other.m_fixed.GetDateTimeAsDouble();
}
