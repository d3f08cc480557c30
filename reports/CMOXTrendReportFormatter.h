// Writes a trend report (per user, day, week or month a row of event counts,
// one column per event type the report's history rule includes, all 41
// without a rule) as space-aligned text, tab-separated text or an HTML
// table, through the formatter frame. Rows follow the list's order; there
// are no totals.
#pragma once

#include <cstdint>
#include <vector>

#include "reports/CMOXReportFormatterFrame.h"

class CEventTypeCount;
class CMOXFieldDisplayNameList;
class CMOXReport;
class CTrendReportLineList;

class CMOXTrendReportFormatter : public CMOXReportFormatterFrame {
public:
    CMOXTrendReportFormatter(const CTrendReportLineList* lines, const CZQString& styleSheet, const CMOXReport* report,
                             CZQFile*& fileSlot, eEOLType eol, const CMOXFieldDisplayNameList* displayNames,
                             const CZQString& outputPath);

    bool FormatReport();

    // The row's key: the user, the short local date, the week's first and
    // last dates, "Mon/YYYY" in English, or "unknown".
    static CZQString KeyText(const CTrendReportLineList& list, const CEventTypeCount& line);

private:
    void FormatReportUsingSpaces();
    void FormatReportUsingTabs();
    void FormatReportUsingHTML();
    // The event types of the columns, in ascending order.
    std::vector<int32_t> Columns() const;
    // The column's title with the field codes replaced.
    CZQString Title(int32_t type) const;

    const CTrendReportLineList* m_lines;
    CZQString m_styleSheet;
    const CMOXReport* m_report;
    const CMOXFieldDisplayNameList* m_displayNames;
};
