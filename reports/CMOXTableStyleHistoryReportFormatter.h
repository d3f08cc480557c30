// Writes every event of a history report as one row of a single table, in
// the order of its sorted event-path relation list, as space-aligned text,
// tab-separated text or HTML, through the formatter frame. The columns and
// their texts are the summary-style report's.
#pragma once

#include <cstdint>
#include <vector>

#include "reports/CMOXReportFormatterFrame.h"

class CEventPathRelationList;
class CMOXCustomFieldList;
class CMOXFieldDisplayNameList;
class CMOXHistoryReport;

// The raw column names by column id ("Label" at 7), ending with a null entry.
extern const char* const gslistHistoryReportColumns[18];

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

private:
    void FormatReportUsingText(int32_t format);
    void FormatReportUsingHTML();

    const CEventPathRelationList* m_relations;
    CZQString m_styleSheet;
    const CMOXHistoryReport* m_report;
    const CMOXFieldDisplayNameList* m_displayNames;
    const CMOXCustomFieldList* m_customFields;
    std::vector<uint32_t> m_columns;
};
