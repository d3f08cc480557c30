/*
 * Builds, searches, orders and serializes trend report lines. A received list comes from
 * CreateTrendReportLineListFromBuffer, which picks the subclass by type and has ReadLines insert
 * each line by its key. A counted list grows through the find-or-add methods, which search from
 * the first line and insert a new one when none matches. Ordering runs from Compare through
 * CompareItemsBy to the subclass's CompareKeys.
 */
#include "records/CTrendReportLineList.h"

#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Each count takes two bytes on the wire, so 42 counts take 84. With the sizes below this gives
// the least a line can occupy, which bounds a received line count before any line is allocated.
constexpr uint32_t kCountsWireSize = 2 * CEventTypeCount::kSlots;
// A string's length; a date-time's set flag and seconds.
constexpr uint32_t kStringWireSize = 4;
constexpr uint32_t kDateTimeWireSize = 9;

// -1 when a is later than b, 1 when it is earlier, else 0.
CompareResult NewestFirst(const CVRDateTime& a, const CVRDateTime& b) {
    return OppositeCompareResult(a.CompareValues(b, true));
}

}  // namespace

// --------------------------------------------------------------------------- lines

bool CTrendReportByUserLine::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    CEventTypeCount::WriteToReqBuffer(buffer);
    buffer += m_userName;
    return true;
}

bool CTrendReportByUserLine::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    // The result is kept rather than returned at once, so the name is read even when the counts
    // came up short. Fields must be read in the order in which WriteToReqBuffer appends them.
    const bool counts = CEventTypeCount::ReadFromReqBuffer(buffer);
    return buffer.GetDetail(m_userName) && counts;
}

bool CTrendReportByDayLine::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    CEventTypeCount::WriteToReqBuffer(buffer);
    buffer += m_day;
    return true;
}

bool CTrendReportByDayLine::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    const bool counts = CEventTypeCount::ReadFromReqBuffer(buffer);
    return buffer.GetDetail(m_day) && counts;
}

bool CTrendReportByTimePeriodLine::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    CEventTypeCount::WriteToReqBuffer(buffer);
    buffer += m_start;
    buffer += m_end;
    return true;
}

bool CTrendReportByTimePeriodLine::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    const bool counts = CEventTypeCount::ReadFromReqBuffer(buffer);
    // All three reads run whatever the earlier ones gave, in wire order: counts, start, end.
    const bool start = buffer.GetDetail(m_start);
    return buffer.GetDetail(m_end) && start && counts;
}

// --------------------------------------------------------------------------- list

CTrendReportLineList::CTrendReportLineList() : CReportLineList(kTrend) {}

CTrendReportLineList::CTrendReportLineList(eListType listType, int16_t setting1, int16_t setting2, int16_t setting3)
    : CReportLineList(kTrend),
      m_setting1(setting1),
      m_setting2(setting2),
      m_setting3(setting3),
      m_listType(listType) {}

// The call names this class's version because virtual dispatch no longer reaches a subclass once
// its destructor has run.
CTrendReportLineList::~CTrendReportLineList() { CTrendReportLineList::EmptyListAndDeleteContents(); }

CTrendReportLineList* CTrendReportLineList::CreateTrendReportLineListFromBuffer(CZQReqBuffer& buffer) {
    int type = -1;
    if (!buffer.GetDetail(&type)) return nullptr;
    CTrendReportLineList* list = nullptr;
    // The class has to be chosen before the lines are read, since each subclass parses its own
    // line layout.
    switch (type) {
        case kByUser: list = new CTrendReportByUserLineList(); break;
        case kByDay: list = new CTrendReportByDayLineList(); break;
        case kByWeek: list = new CTrendReportByTimePeriodLineList(true); break;
        case kByMonth: list = new CTrendReportByTimePeriodLineList(false); break;
        default: return nullptr;
    }
    short settings[3] = {0, 0, 0};
    bool ok = true;
    // After the first short read the remaining settings stay 0 and the lines are not tried.
    for (short& setting : settings) ok = ok && buffer.GetDetail(&setting);
    list->m_setting1 = settings[0];
    list->m_setting2 = settings[1];
    list->m_setting3 = settings[2];
    if (ok && list->ReadLineItemsFromReqBuffer(buffer)) return list;
    // The list's destructor also deletes the lines that were read before the failure.
    delete list;
    return nullptr;
}

CompareResult CTrendReportLineList::Compare(void* a, void* b) const {
    // Column 0 keeps the list in key order; the event counts have no say in where a line is
    // inserted, so they can change later without a new sort.
    const int32_t order = CompareItemsBy(0, static_cast<const CEventTypeCount*>(a),
                                         static_cast<const CEventTypeCount*>(b));
    return order < 0 ? kCompareLess : order > 0 ? kCompareGreater : kCompareEqual;
}

int32_t CTrendReportLineList::CompareItemsBy(int32_t column, const CEventTypeCount* a,
                                             const CEventTypeCount* b) const {
    if (column == 0) return CompareKeys(*a, *b);
    // The signed difference gives the order: 3 events against 10 give -7, so a sorts first.
    if (column >= 1 && column <= 41) return int32_t(a->GetEventCount(column)) - int32_t(b->GetEventCount(column));
    return int32_t(a->GetTotalEventCount()) - int32_t(b->GetTotalEventCount());
}

void CTrendReportLineList::EmptyListAndDeleteContents() {
    // The lines are deleted while the entries can still reach them; the entries go afterwards in
    // one call.
    for (uint32_t i = 1; i <= GetCount(); ++i) delete GetTrendLineAt(i);
    RemoveItemsAt(GetCount(), 1);
}

void CTrendReportLineList::ResetEventCounts() {
    // The lines stay in the list, so a later find-or-add for the same key meets the existing line
    // instead of allocating another.
    for (uint32_t i = 1; i <= GetCount(); ++i) GetTrendLineAt(i)->Reset();
}

bool CTrendReportLineList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_listType);
    buffer += static_cast<short>(m_setting1);
    buffer += static_cast<short>(m_setting2);
    buffer += static_cast<short>(m_setting3);
    buffer += static_cast<unsigned int>(GetCount());
    return true;
}

bool CTrendReportLineList::WriteLines(CZQReqBuffer& buffer) const {
    // The qualified call writes just the header. A virtual call would land in the subclass
    // override, which calls WriteLines again, and never end.
    CTrendReportLineList::WriteToReqBuffer(buffer);
    for (uint32_t i = 1; i <= GetCount(); ++i) GetTrendLineAt(i)->WriteToReqBuffer(buffer);
    return true;
}

template <class Line>
bool CTrendReportLineList::ReadLines(CZQReqBuffer& buffer, uint32_t minBytes) {
    uint32_t count = 0;
    // A count that the remaining bytes could not hold is refused: with 880 bytes left and 88 a
    // line, 10 lines pass and 11 do not. Lines already in the list are not removed first, and
    // those read before a failure stay in it.
    if (!ReadCount(buffer, minBytes, count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto* line = new Line();
        if (!line->ReadFromReqBuffer(buffer)) {
            delete line;
            return false;
        }
        // The line goes in only after its key has been read, because the key decides its place.
        // Until then the list does not own it, hence the delete on the failure path.
        Insert(line);
    }
    return true;
}

// --------------------------------------------------------------------------- by user

CTrendReportByUserLineList::CTrendReportByUserLineList(int16_t setting1, int16_t setting2, int16_t setting3)
    : CTrendReportLineList(kByUser, setting1, setting2, setting3) {}

bool CTrendReportByUserLineList::WriteToReqBuffer(CZQReqBuffer& buffer) const { return WriteLines(buffer); }

bool CTrendReportByUserLineList::ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) {
    // The 84 bytes of counts and the 4-byte length of an empty name make 88 bytes at least.
    return ReadLines<CTrendReportByUserLine>(buffer, kCountsWireSize + kStringWireSize);
}

CompareResult CTrendReportByUserLineList::CompareKeys(const CEventTypeCount& a, const CEventTypeCount& b) const {
    // Case is ignored here as in FindUserLine, so two names that find the same line also compare
    // as equal in the order.
    const int order = static_cast<const CTrendReportByUserLine&>(a).m_userName.Compare(
        static_cast<const CTrendReportByUserLine&>(b).m_userName, true);
    return order < 0 ? kCompareLess : order > 0 ? kCompareGreater : kCompareEqual;
}

CTrendReportByUserLine* CTrendReportByUserLineList::FindUserLine(const CZQString& name) const {
    return FindFirst<CTrendReportByUserLine>(
        [&name](const CTrendReportByUserLine& line) { return line.m_userName.Compare(name, true) == 0; });
}

CTrendReportByUserLine* CTrendReportByUserLineList::FindOrAddUserLine(const CZQString& name) {
    CTrendReportByUserLine* found = FindUserLine(name);
    // A new line keeps the spelling of the first event: after "build", events by "BUILD" count in
    // the line named "build".
    return found ? found : Add(new CTrendReportByUserLine(name));
}

// --------------------------------------------------------------------------- by day

CTrendReportByDayLineList::CTrendReportByDayLineList(int16_t setting1, int16_t setting2, int16_t setting3)
    : CTrendReportLineList(kByDay, setting1, setting2, setting3) {}

bool CTrendReportByDayLineList::WriteToReqBuffer(CZQReqBuffer& buffer) const { return WriteLines(buffer); }

bool CTrendReportByDayLineList::ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) {
    // A day line has a fixed size of 84 + 9 = 93 bytes.
    return ReadLines<CTrendReportByDayLine>(buffer, kCountsWireSize + kDateTimeWireSize);
}

CompareResult CTrendReportByDayLineList::CompareKeys(const CEventTypeCount& a, const CEventTypeCount& b) const {
    return NewestFirst(static_cast<const CTrendReportByDayLine&>(a).m_day,
                       static_cast<const CTrendReportByDayLine&>(b).m_day);
}

CTrendReportByDayLine* CTrendReportByDayLineList::FindDayLine(const CVRDateTime& dateTime) const {
    return FindFirst<CTrendReportByDayLine>(
        [&dateTime](const CTrendReportByDayLine& line) { return line.m_day.HasDateEqualTo(dateTime); });
}

CTrendReportByDayLine* CTrendReportByDayLineList::FindOrAddDayLine(const CVRDateTime& dateTime) {
    CTrendReportByDayLine* found = FindDayLine(dateTime);
    // An event at 17:00 finds the line made by one at 09:00 on the same day, because the search
    // looks at the day alone. The line goes on holding 09:00.
    return found ? found : Add(new CTrendReportByDayLine(dateTime));
}

// --------------------------------------------------------------------------- by week or month

CTrendReportByTimePeriodLineList::CTrendReportByTimePeriodLineList(bool weekly, int16_t setting1, int16_t setting2,
                                                                   int16_t setting3)
    : CTrendReportLineList(weekly ? kByWeek : kByMonth, setting1, setting2, setting3) {}

bool CTrendReportByTimePeriodLineList::WriteToReqBuffer(CZQReqBuffer& buffer) const { return WriteLines(buffer); }

bool CTrendReportByTimePeriodLineList::ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) {
    // Two date-times follow the counts, so a line takes 84 + 18 = 102 bytes.
    return ReadLines<CTrendReportByTimePeriodLine>(buffer, kCountsWireSize + 2 * kDateTimeWireSize);
}

CompareResult CTrendReportByTimePeriodLineList::CompareKeys(const CEventTypeCount& a,
                                                            const CEventTypeCount& b) const {
    // The start alone orders the periods; the end takes no part.
    return NewestFirst(static_cast<const CTrendReportByTimePeriodLine&>(a).m_start,
                       static_cast<const CTrendReportByTimePeriodLine&>(b).m_start);
}

CTrendReportByTimePeriodLine* CTrendReportByTimePeriodLineList::FindTimePeriodLine(const CVRDateTime& dateTime) const {
    return FindFirst<CTrendReportByTimePeriodLine>([&dateTime](const CTrendReportByTimePeriodLine& line) {
        // Both ends are included and compared by day. A week whose end is Saturday at 00:00:00
        // therefore still takes in an event at 15:00 on that Saturday.
        return dateTime.HasDateGreaterThanOrEqualTo(line.m_start) && dateTime.HasDateLessThanOrEqualTo(line.m_end);
    });
}

CTrendReportByTimePeriodLine* CTrendReportByTimePeriodLineList::FindOrAddTimePeriodLine(const CVRDateTime& dateTime) {
    if (CTrendReportByTimePeriodLine* found = FindTimePeriodLine(dateTime)) return found;
    auto* line = new CTrendReportByTimePeriodLine();
    line->m_start = dateTime;
    if (m_listType == kByWeek) {
        // An event on a Wednesday gives the Sunday before it as the start and, 6 days on, the
        // Saturday as the end.
        line->m_start.ChangeDayValueToFirstDayOfWeek();
        line->m_end = line->m_start;
        line->m_end.IncrementByDays(6);
    } else {
        // The start moves to day 1 before the month is added, so the end is reckoned from a day
        // that every month has. For 15 February in a leap year the start is 1 February 00:00:00;
        // one month on is 1 March 00:00:00, and one second less is 29 February 23:59:59.
        line->m_start.ChangeDayValueToFirstDayOfMonth();
        line->m_end = line->m_start;
        line->m_end.IncrementByMonths(1);
        line->m_end.IncrementBySeconds(-1);
    }
    // The start must be final by now, since the list places the line by it.
    return Add(line);
}
