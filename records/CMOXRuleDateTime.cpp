// The date-time rule's predicates, copy and sentence.
#include <algorithm>
#include <limits>
#include <string>

#include "records/CMOXRule.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Copies by pointer and length, so the summary code can append foundation strings to a std::string
// and convert back once at the end.
std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Both ends are inclusive, as InRange tests them. A start later than the end is an empty window:
// "is" then passes nothing and "is not" passes everything.
struct Range {
    CVRDateTime start, end;
};

// Start and end of a named period; the current time for a period outside
// the table.
Range PeriodRange(int16_t period) {
    // Both ends begin at the current time because the last-hour case only moves the start back and
    // a period without a case leaves them as they are, which gives a window of a single instant.
    Range r;
    r.start = CVRDateTime::Now();
    r.end = r.start;
    switch (period) {
        case 0:
            r.start.SetToFirstSecondOfTodayLocal();
            r.end.SetToLastSecondOfTodayLocal();
            break;
        case 1:
            r.start.SetToFirstSecondOfYesterdayLocal();
            r.end.SetToLastSecondOfYesterdayLocal();
            break;
        case 2:
            r.start.SetToFirstSecondOfThisWeekLocal();
            r.end.SetToLastSecondOfThisWeekLocal();
            break;
        case 3:
            r.start.SetToFirstSecondOfThisMonthLocal();
            r.end.SetToLastSecondOfThisMonthLocal();
            break;
        case 4:
            r.start.SetToFirstSecondOfThisYearLocal();
            r.end.SetToLastSecondOfThisYearLocal();
            break;
        case 5:
            r.start.IncrementByHours(-1);
            break;
        case 6:
            r.start.SetToFirstSecondOfLastWeekLocal();
            r.end.SetToLastSecondOfLastWeekLocal();
            break;
        case 7:
            r.start.SetToFirstSecondOfLastMonthLocal();
            r.end.SetToLastSecondOfLastMonthLocal();
            break;
        case 8:
            r.start.SetToFirstSecondOfLastYearLocal();
            r.end.SetToLastSecondOfLastYearLocal();
            break;
        case 9:
            r.start.SetToFirstSecondOfTomorrowLocal();
            r.end.SetToLastSecondOfTomorrowLocal();
            break;
        case 10:
            r.start.SetToFirstSecondOfNextWeekLocal();
            r.end.SetToLastSecondOfNextWeekLocal();
            break;
        case 11:
            r.start.SetToFirstSecondOfNextMonthLocal();
            r.end.SetToLastSecondOfNextMonthLocal();
            break;
        case 12:
            r.start.SetToFirstSecondOfNextYearLocal();
            r.end.SetToLastSecondOfNextYearLocal();
            break;
        default:
            break;
    }
    return r;
}

// n years as months, held inside an int for any count the wire brings.
int YearsAsMonths(int32_t years) {
    // The cap is 2147483647 / 12 = 178956970 years, or 2147483640 months. Clamping has to come
    // before the multiplication, which would otherwise overflow; the bounds are symmetric, so the
    // result can also be negated by the caller.
    constexpr int32_t kMost = std::numeric_limits<int>::max() / 12;
    return static_cast<int>(std::max(-kMost, std::min(kMost, years))) * 12;
}

// Today widened by count units back (0-4) or ahead (5-9); today alone for a
// unit outside the table. Months and years step the local calendar, the day
// held to the month's length.
Range UnitRange(int16_t unit, int32_t count) {
    Range r;
    r.start.SetToFirstSecondOfTodayLocal();
    r.end.SetToLastSecondOfTodayLocal();
    switch (unit) {
        case 0:
            // Today stays in the window on top of the count. With count 7 on 10 March the window
            // runs from the start of 3 March to the end of 10 March, eight calendar days. Count 0
            // is today alone, and a negative count puts the start after the end, so the window is
            // empty.
            r.start.IncrementByDays(-count);
            break;
        case 1:
            r.start.IncrementByWeeks(-count);
            break;
        case 2:
            r.start.IncrementByMonthsLocal(-count);
            break;
        case 3:
            r.start.IncrementByMonthsLocal(-YearsAsMonths(count));
            break;
        case 4:
            // Hours are measured from the present moment, so both day bounds set above are
            // replaced. The end is set first because the start is derived from it.
            r.end = CVRDateTime::Now();
            r.start = r.end;
            r.start.IncrementByHours(-count);
            break;
        case 5:
            r.end.IncrementByDays(count);
            break;
        case 6:
            r.end.IncrementByWeeks(count);
            break;
        case 7:
            r.end.IncrementByMonthsLocal(count);
            break;
        case 8:
            r.end.IncrementByMonthsLocal(YearsAsMonths(count));
            break;
        case 9:
            r.start = CVRDateTime::Now();
            r.end = r.start;
            r.end.IncrementByHours(count);
            break;
        default:
            break;
    }
    return r;
}

// The second return is the exact complement of the first, so a date passes either "is" or "is
// not", never both. An unset date fails "is" and passes "is not". Every nonzero modifier counts as
// "is not" here; DoesDataPassThisRule handles modifier 2 before it gets this far.
bool InRange(const Range& r, const CVRDateTime& d, int16_t modifier) {
    if (modifier == 0) return d.IsDateTimeSet() && r.start <= d && d <= r.end;
    return d < r.start || d > r.end || !d.IsDateTimeSet();
}

// Indexed by m_period, so the order must match the cases of PeriodRange. Each phrase brings its
// own leading space.
const char* const kPeriodPhrases[13] = {
    " [today]",     " [yesterday]", " [this week]",  " [this month]", " [this year]",
    " [in the last hour]", " [last week]", " [last month]", " [last year]", " [tomorrow]",
    " [next week]", " [next month]", " [next year]",
};

// Indexed by m_unit in the order of UnitRange's cases. Each phrase starts with the bracket that
// closes the count, which GetSummaryText leaves open.
const char* const kUnitPhrases[10] = {
    "] [days]", "] [weeks]", "] [months]", "] [years]", "] [hours]",
    "] [days]", "] [weeks]", "] [months]", "] [years]", "] [hours]",
};

}  // namespace

bool CMOXDateTimeRule::DoesDataPassThisRule(const CVRDateTime& d) const {
    // "Not set" looks at neither mode nor range, so it is decided before the mode is.
    if (m_modifier == 2) return !d.IsDateTimeSet();
    switch (m_mode) {
        case 1:
            return DoesDataPassFromThrough(d);
        case 2:
            return DoesDataPassTodayYesterday(d);
        case 3:
            return DoesDataPassInTheLast(d);
        default:
            // With all dates, "is" accepts any date that is set and "is not" accepts only an unset
            // one.
            return m_modifier == 0 ? d.IsDateTimeSet() : !d.IsDateTimeSet();
    }
}

bool CMOXDateTimeRule::DoesDataPassFromThrough(const CVRDateTime& d) const {
    // Answers for an unset date before any comparison, since it sorts earlier than every real date
    // and would otherwise pass "before".
    if (!d.IsDateTimeSet()) return m_modifier != 0;
    CVRDateTime dayAfter = m_from;
    dayAfter.IncrementByDays(1);
    const bool is = m_modifier == 0;
    switch (m_comparison) {
        case 1:
            // The day is half-open: with from at 10 March 00:00, 10 March 23:59:59 is equal and 11
            // March 00:00 is not.
            return is ? m_from <= d && d < dayAfter : d < m_from || d >= dayAfter;
        case 2:
            return is ? d < m_from : d >= m_from;
        case 3:
            // Compares with the exact moment in m_from, not its day: with from at 10 March 00:00,
            // 10 March 00:00:01 is already after.
            return is ? d > m_from : d <= m_from;
        case 4:
            return is ? m_from <= d && d <= m_through : d < m_from || d > m_through;
        default:
            return false;
    }
}

bool CMOXDateTimeRule::DoesDataPassTodayYesterday(const CVRDateTime& d) const {
    return InRange(PeriodRange(m_period), d, m_modifier);
}

bool CMOXDateTimeRule::DoesDataPassInTheLast(const CVRDateTime& d) const {
    return InRange(UnitRange(m_unit, m_count), d, m_modifier);
}

void CMOXDateTimeRule::GetPeriodRange(int16_t period, CVRDateTime& start, CVRDateTime& end) {
    // The clock is read once per call, so both ends belong to the same moment; a later call may
    // give another window.
    const Range r = PeriodRange(period);
    start = r.start;
    end = r.end;
}

void CMOXDateTimeRule::GetUnitRange(int16_t unit, int32_t count, CVRDateTime& start, CVRDateTime& end) {
    const Range r = UnitRange(unit, count);
    start = r.start;
    end = r.end;
}

void CMOXDateTimeRule::CopyFrom(const CMOXDateTimeRule& other) {
    CZQReqBuffer buffer(256, 256);
    other.WriteMembersToReqBuffer(buffer);
    // Reading restarts just behind the buffer header. The type code must be taken off first
    // because ReadMembersFromReqBuffer expects the cursor behind it. The record base, field id and
    // category travel with the settings, while m_weight does not.
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    int type = 0;
    buffer.GetDetail(&type);
    ReadMembersFromReqBuffer(buffer);
}

CZQString CMOXDateTimeRule::GetSummaryText(const CZQString& fieldText, bool withTime) const {
    std::string out = Std(fieldText);
    if (m_modifier == 2) return CZQString::fromUTF8((out + " [is not set]").c_str());
    out += m_modifier == 0 ? " [is]" : " [is not]";
    if (m_mode == 0) {
        out += " [all dates]";
    } else if (m_mode == 2) {
        // The bounds check keeps a period from the wire from indexing past the table; the sentence
        // then ends after the modifier.
        if (m_period >= 0 && m_period <= 12) out += kPeriodPhrases[m_period];
    } else if (m_mode == 1) {
        CZQString from, through;
        // The equal comparison covers a whole day, so its date is shown without a time even when
        // times are requested.
        if (withTime && m_comparison != 1)
            m_from.GetShortDateTimeLocal(from);
        else
            m_from.GetShortDateLocal(from);
        if (withTime)
            m_through.GetShortDateTimeLocal(through);
        else
            m_through.GetShortDateLocal(through);
        switch (m_comparison) {
            case 3:
                out += " [after] [";
                break;
            case 2:
                out += " [before] [";
                break;
            case 1:
                out += " [equal to] [";
                break;
            default:
                out += " [between] [";
                break;
        }
        out += Std(from) + "]";
        if (m_comparison == 4) out += " and [" + Std(through) + "]";
    } else {
        // Count 3 with unit 1 gives " in the last [" + "3" + "] [weeks]", so a field named Due
        // reads "Due [is] in the last [3] [weeks]".
        out += m_unit <= 4 ? " in the last [" : " in the next [";
        out += std::to_string(m_count);
        out += m_unit >= 0 && m_unit <= 9 ? kUnitPhrases[m_unit] : "] [years]";
    }
    return CZQString::fromUTF8(out.c_str());
}

CZQString CMOXDateTimeRule::GetSummaryText(const CZQString& fieldText, const CMOXRuleNames& names,
                                          bool withTime) const {
    const CMOXCustomField* field =
        names.customFields ? names.customFields->FindCustomFieldWithFieldID(m_fieldID) : nullptr;
    // The checks run left to right, so a missing definition is never dereferenced. If there is no
    // definition, or it is not a date/time one, the caller's withTime stands.
    const auto* date = field && field->GetType() == 6 ? dynamic_cast<const CMOXCustomDateTimeField*>(field) : nullptr;
    if (date) withTime = date->IncludesTime();
    return GetSummaryText(fieldText, withTime);
}
