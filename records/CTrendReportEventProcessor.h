// Builds a trend report line list from lists of history events: each event
// that passes the history match rule is counted under its type in the line
// of its key (user name, day, or week or month). With the one-per-list flag
// an event type counts at most once per key within one event list. The rule
// must outlive the processor. Init makes the result list; the caller takes
// it with StealTrendReportLineList.
#pragma once

#include <memory>

#include "records/CTrendReportLineList.h"

class CMOXEvent;
class CMOXEventList;
class CMOXHistoryMatchRule;

class CTrendReportEventProcessor {
public:
    CTrendReportEventProcessor(const CMOXHistoryMatchRule& rule, bool onePerList);
    virtual ~CTrendReportEventProcessor();
    CTrendReportEventProcessor(const CTrendReportEventProcessor&) = delete;
    CTrendReportEventProcessor& operator=(const CTrendReportEventProcessor&) = delete;

    // A new, empty result list (settings 1, 0, 0), replacing any earlier one.
    virtual bool Init() = 0;
    // Counts the events into the result list; false when a line could not
    // be found or added (or without Init).
    virtual bool ProcessEvents(const CMOXEventList& events);
    virtual CTrendReportLineList* GetTrendReportLineList() const { return m_result.get(); }
    // The result list, now the caller's; null when there is none.
    virtual CTrendReportLineList* StealTrendReportLineList() { return m_result.release(); }

protected:
    // The line of the event's key in the list (the result or the working
    // list), found or added.
    virtual CEventTypeCount* LineFor(CTrendReportLineList& list, const CMOXEvent& event) const = 0;

    std::unique_ptr<CTrendReportLineList> m_result;
    std::unique_ptr<CTrendReportLineList> m_working;

private:
    bool CountEvent(const CMOXEvent& event);

    const CMOXHistoryMatchRule& m_rule;
    bool m_onePerList;
};

class CTrendReportByUserProcessor : public CTrendReportEventProcessor {
public:
    CTrendReportByUserProcessor(const CMOXHistoryMatchRule& rule, bool onePerList);
    bool Init() override;

protected:
    CEventTypeCount* LineFor(CTrendReportLineList& list, const CMOXEvent& event) const override;
};

class CTrendReportByDayProcessor : public CTrendReportEventProcessor {
public:
    CTrendReportByDayProcessor(const CMOXHistoryMatchRule& rule, bool onePerList);
    bool Init() override;

protected:
    CEventTypeCount* LineFor(CTrendReportLineList& list, const CMOXEvent& event) const override;
};

class CTrendReportByPeriodProcessor : public CTrendReportEventProcessor {
public:
    CTrendReportByPeriodProcessor(const CMOXHistoryMatchRule& rule, bool weekly, bool onePerList);
    bool Init() override;

protected:
    CEventTypeCount* LineFor(CTrendReportLineList& list, const CMOXEvent& event) const override;

private:
    bool m_weekly;
};
