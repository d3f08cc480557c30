/*
 * Counts history events into report lines, one line per user, day, week or month. Init puts an
 * empty result list in place, ProcessEvents may then run over several event lists, and the counts
 * add up until the result is taken, after which Init is needed again. The subclasses differ in the
 * list class they make and in the event field that LineFor looks up.
 */
#include "records/CTrendReportEventProcessor.h"

#include "records/CMOXEvent.h"
#include "records/CMOXHistoryMatchRule.h"

namespace {

bool IsEventType(int32_t type) { return type >= 1 && type <= 41; }

}  // namespace

CTrendReportEventProcessor::CTrendReportEventProcessor(const CMOXHistoryMatchRule& rule, bool onePerList)
    : m_rule(rule), m_onePerList(onePerList) {}

CTrendReportEventProcessor::~CTrendReportEventProcessor() = default;

bool CTrendReportEventProcessor::CountEvent(const CMOXEvent& event) {
    const int32_t type = event.GetEventType();
    // The working list marks which types a key has already had in the current event list. Three
    // events of type 5 by one user raise the result by 1: the first sets the mark, the other two
    // return early. Types outside 1 to 41 skip that test.
    if (m_onePerList) {
        CEventTypeCount* seen = LineFor(*m_working, event);
        if (!seen) return false;
        if (IsEventType(type) && seen->GetEventCount(type) != 0) return true;
        seen->SetEventCount(type, 1);
    }
    CEventTypeCount* line = LineFor(*m_result, event);
    if (!line) return false;
    line->IncrementEvent(type, 1);
    return true;
}

bool CTrendReportEventProcessor::ProcessEvents(const CMOXEventList& events) {
    if (!m_result || (m_onePerList && !m_working)) return false;
    bool ok = true;
    // Null events and those the rule rejects are passed over. After a failure the events counted
    // so far remain in the result.
    for (uint32_t i = 1; ok && i <= events.GetCount(); ++i) {
        const CMOXEvent* event = events.FetchMOXEventAt(i);
        if (event && m_rule.DoesEventPassRule(event)) ok = CountEvent(*event);
    }
    // The marks are cleared even after a failure, so the next event list starts with none. The
    // working lines themselves stay for reuse.
    if (m_onePerList) m_working->ResetEventCounts();
    return ok;
}

CTrendReportByUserProcessor::CTrendReportByUserProcessor(const CMOXHistoryMatchRule& rule, bool onePerList)
    : CTrendReportEventProcessor(rule, onePerList) {
    m_working = std::make_unique<CTrendReportByUserLineList>();
}

bool CTrendReportByUserProcessor::Init() {
    m_result = std::make_unique<CTrendReportByUserLineList>();
    return true;
}

CEventTypeCount* CTrendReportByUserProcessor::LineFor(CTrendReportLineList& list, const CMOXEvent& event) const {
    // The cast holds because this class makes both the result and the working list.
    return static_cast<CTrendReportByUserLineList&>(list).FindOrAddUserLine(event.GetUserName());
}

CTrendReportByDayProcessor::CTrendReportByDayProcessor(const CMOXHistoryMatchRule& rule, bool onePerList)
    : CTrendReportEventProcessor(rule, onePerList) {
    m_working = std::make_unique<CTrendReportByDayLineList>();
}

bool CTrendReportByDayProcessor::Init() {
    m_result = std::make_unique<CTrendReportByDayLineList>();
    return true;
}

CEventTypeCount* CTrendReportByDayProcessor::LineFor(CTrendReportLineList& list, const CMOXEvent& event) const {
    return static_cast<CTrendReportByDayLineList&>(list).FindOrAddDayLine(event.GetTimestamp());
}

CTrendReportByPeriodProcessor::CTrendReportByPeriodProcessor(const CMOXHistoryMatchRule& rule, bool weekly,
                                                             bool onePerList)
    : CTrendReportEventProcessor(rule, onePerList), m_weekly(weekly) {
    // Init passes the same flag for the result, so both lists cut time into the same periods.
    m_working = std::make_unique<CTrendReportByTimePeriodLineList>(weekly);
}

bool CTrendReportByPeriodProcessor::Init() {
    m_result = std::make_unique<CTrendReportByTimePeriodLineList>(m_weekly);
    return true;
}

CEventTypeCount* CTrendReportByPeriodProcessor::LineFor(CTrendReportLineList& list, const CMOXEvent& event) const {
    return static_cast<CTrendReportByTimePeriodLineList&>(list).FindOrAddTimePeriodLine(event.GetTimestamp());
}
