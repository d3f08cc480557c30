// The lines of a trend report (line list type 2): per user, day, week or
// month a count of history events per event type. On the wire the list type
// (u32), three 16-bit settings kept as received, a u32 line count, then per
// line its 42 counts and its key: the user name, the day, or the period's
// start and end. By-user lists are in ascending name order (ignoring case),
// the dated lists newest first; a line equal to others goes after them.
// The lists own their lines.
#pragma once

#include <cstdint>

#include "foundation/containers/USortedList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "records/CEventFilter.h"
#include "records/CReportLineList.h"

class CTrendReportByUserLine : public CEventTypeCount {
public:
    CTrendReportByUserLine() = default;
    explicit CTrendReportByUserLine(const CZQString& userName) : m_userName(userName) {}
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

    CZQString m_userName;
};

class CTrendReportByDayLine : public CEventTypeCount {
public:
    CTrendReportByDayLine() = default;
    // The date-time of the first event counted, kept whole.
    explicit CTrendReportByDayLine(const CVRDateTime& day) : m_day(day) {}
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

    CVRDateTime m_day;
};

class CTrendReportByTimePeriodLine : public CEventTypeCount {
public:
    CTrendReportByTimePeriodLine() = default;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

    CVRDateTime m_start;
    CVRDateTime m_end;
};

class CTrendReportLineList : public USortedList, public CReportLineList {
public:
    enum eListType : int32_t { kByUser = 0, kByDay = 1, kByWeek = 2, kByMonth = 3 };

    CTrendReportLineList();
    CTrendReportLineList(eListType listType, int16_t setting1, int16_t setting2, int16_t setting3);
    ~CTrendReportLineList() override;
    CTrendReportLineList(const CTrendReportLineList&) = delete;
    CTrendReportLineList& operator=(const CTrendReportLineList&) = delete;

    // The list of the type read first; null for an unknown type (only the
    // type read) or a body that did not read whole. The caller owns it.
    static CTrendReportLineList* CreateTrendReportLineListFromBuffer(CZQReqBuffer& buffer);

    CompareResult Compare(void* a, void* b) const override;
    void EmptyListAndDeleteContents() override;
    // Column 0 the keys (-1, 0, 1); 1 to 41 that type's counts; any other
    // column the totals. Negative when a sorts first.
    virtual int32_t CompareItemsBy(int32_t column, const CEventTypeCount* a, const CEventTypeCount* b) const;
    // The type, the settings and the line count (subclasses add the lines).
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    void ResetEventCounts();
    eListType GetListType() const { return m_listType; }
    // 1-based; null out of range.
    CEventTypeCount* GetTrendLineAt(uint32_t index) const { return static_cast<CEventTypeCount*>(At(index)); }

    int16_t m_setting1 = 1;
    int16_t m_setting2 = 0;
    int16_t m_setting3 = 0;

protected:
    // -1 when a's key sorts first, 1 when b's does, else 0.
    virtual CompareResult CompareKeys(const CEventTypeCount& a, const CEventTypeCount& b) const = 0;
    // The u32 count, then that many lines of the class, each at its sorted
    // place; false for a count beyond the bytes that remain (each line at
    // least minBytes) or a line cut short.
    template <class Line>
    bool ReadLines(CZQReqBuffer& buffer, uint32_t minBytes);
    bool WriteLines(CZQReqBuffer& buffer) const;
    // The first line of the class that matches; null for none.
    template <class Line, class Match>
    Line* FindFirst(const Match& matches) const {
        for (uint32_t i = 1; i <= GetCount(); ++i)
            if (auto* line = static_cast<Line*>(GetTrendLineAt(i)); matches(*line)) return line;
        return nullptr;
    }
    // Takes the line, at its sorted place.
    template <class Line>
    Line* Add(Line* line) {
        Insert(line);
        return line;
    }

    eListType m_listType = kByUser;
};

class CTrendReportByUserLineList : public CTrendReportLineList {
public:
    CTrendReportByUserLineList(int16_t setting1 = 1, int16_t setting2 = 0, int16_t setting3 = 0);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) override;
    // The first line whose name equals name ignoring case; null for none.
    CTrendReportByUserLine* FindUserLine(const CZQString& name) const;
    CTrendReportByUserLine* FindOrAddUserLine(const CZQString& name);

protected:
    CompareResult CompareKeys(const CEventTypeCount& a, const CEventTypeCount& b) const override;
};

class CTrendReportByDayLineList : public CTrendReportLineList {
public:
    CTrendReportByDayLineList(int16_t setting1 = 1, int16_t setting2 = 0, int16_t setting3 = 0);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) override;
    // The first line on the same UTC day (two unset values match).
    CTrendReportByDayLine* FindDayLine(const CVRDateTime& dateTime) const;
    CTrendReportByDayLine* FindOrAddDayLine(const CVRDateTime& dateTime);

protected:
    CompareResult CompareKeys(const CEventTypeCount& a, const CEventTypeCount& b) const override;
};

class CTrendReportByTimePeriodLineList : public CTrendReportLineList {
public:
    // Weeks (type 2) begin on Sunday at 00:00:00 UTC and end 6 days later;
    // months (type 3) run from day 1 at 00:00:00 UTC to their last second.
    explicit CTrendReportByTimePeriodLineList(bool weekly, int16_t setting1 = 1, int16_t setting2 = 0,
                                              int16_t setting3 = 0);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) override;
    // The first line whose days from start to end hold the date-time's day.
    CTrendReportByTimePeriodLine* FindTimePeriodLine(const CVRDateTime& dateTime) const;
    CTrendReportByTimePeriodLine* FindOrAddTimePeriodLine(const CVRDateTime& dateTime);

protected:
    CompareResult CompareKeys(const CEventTypeCount& a, const CEventTypeCount& b) const override;
};
