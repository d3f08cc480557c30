// Writes every event of a history report as one row of a single table, in
// the order of its sorted event-path relation list, as space-aligned text,
// tab-separated text or HTML, through the formatter frame. The columns and
// their texts are the summary-style report's. In HTML the rows can be
// grouped by the primary sort column and within it by the secondary one:
// collapsible group rows with their item counts, a pie chart of the primary
// groups and, with two levels, drill-down into a primary group's secondary
// groups.
#pragma once

#include <cstdint>
#include <vector>

#include "records/CMOXReport.h"  // the column titles
#include "reports/CMOXReportFormatterFrame.h"

class CEventPathRelationList;
class CMOXCustomFieldList;
class CMOXEvent;
class CMOXFieldDisplayNameList;
class CMOXHistoryReport;

class CMOXTableStyleHistoryReportFormatter : public CMOXReportFormatterFrame {
public:
    CMOXTableStyleHistoryReportFormatter(const CEventPathRelationList* relations, const CZQString& styleSheet,
                                         CZQFile*& fileSlot, eEOLType eol, const CMOXHistoryReport* report,
                                         const CMOXFieldDisplayNameList* displayNames, const CZQString& outputPath,
                                         const CMOXCustomFieldList* customFields);

    bool FormatReport();

    // An id below count names the list's entry; -1 and ids at or past count
    // name the custom field definition of that id (empty without one).
    static CZQString GetColumnName(uint32_t column, const char* const* names, uint32_t count,
                                   const CMOXCustomFieldList* customFields);
    // A hidden data row of a grouped table, of class P<primary> (with
    // "_S<secondary>" when secondary is not empty): one indentation cell per
    // grouping level, then the chosen columns after the first one or two.
    static CZQString GetSingleGroupingHistReportLine(const std::vector<uint32_t>& columns, const CZQString& branch,
                                                     const CZQString& path, const CMOXEvent& event,
                                                     const CMOXCustomFieldList* customFields,
                                                     const CMOXFieldDisplayNameList* displayNames,
                                                     const CZQString& primary, const CZQString& secondary);

private:
    void FormatReportUsingText(int32_t format);
    void FormatReportUsingHTML();
    // The group rows and hidden data rows; writes the chart data and the
    // drill-down data of the closed groups and returns the row count.
    uint32_t WriteGroupedRows(uint32_t primaryColumn, const uint32_t* secondaryColumn, CZQString& chart,
                              std::vector<CZQString>& drillDown, uint32_t& primaryGroups);
    // The caption of a column with its field codes replaced.
    CZQString Caption(uint32_t column) const;

    const CEventPathRelationList* m_relations;
    CZQString m_styleSheet;
    const CMOXHistoryReport* m_report;
    const CMOXFieldDisplayNameList* m_displayNames;
    const CMOXCustomFieldList* m_customFields;
    std::vector<uint32_t> m_columns;
};
