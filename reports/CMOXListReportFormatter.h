// Writes a list report's lines (files with the report's chosen columns) as
// space-aligned text, tab-separated text or HTML, through the formatter
// frame. Columns: 0 Filename, 1 Version, 2 Size, 3 Type, 4 Last Check In,
// 5 Checked Out By, 6 Check Out Location, 7 Check Out Computer, 8 Last
// Modified, 9 Repository, 10 State, 11 Branch, 12 Check Out Date; 13 to 999
// are empty; 1000 and above the custom field of that id. The workflow states
// and custom field definitions (either may be null) fill the State and
// custom field columns.
//
// HTML grouped by the report's primary sort column (and, when asked, its
// secondary one) puts the lines, in the order they come, into collapsible
// groups with item counts, followed by a pie chart of the primary groups
// and, with two levels, a drill-down chart per primary group.
#pragma once

#include <cstdint>
#include <vector>

#include "records/CMOXReport.h"  // the column titles
#include "reports/CMOXReportFormatterFrame.h"

class CListReportLine;
class CListReportLineList;
class CMOXCustomFieldList;
class CMOXListReport;
class CMOXStateList;

class CMOXListReportFormatter : public CMOXReportFormatterFrame {
public:
    CMOXListReportFormatter(const CListReportLineList* lines, const CZQString& styleSheet,
                            const CMOXListReport* report, CZQFile*& fileSlot, eEOLType eol,
                            const CZQString& outputPath, const CMOXStateList* states,
                            const CMOXCustomFieldList* customFields = nullptr);

    bool FormatReport();

    static CZQString GetSingleListReportFieldTitle(uint32_t column, const CMOXCustomFieldList* customFields);
    static CZQString GetSingleListReportField(uint32_t column, const CListReportLine* line,
                                              const CMOXStateList* states, const CMOXCustomFieldList* customFields);

private:
    struct Grouping;

    // Format 0 spaces, 1 tabs, 2 HTML; a null line is the header row.
    CZQString GetSingleListReportTableRow(const std::vector<uint32_t>& widths, const CListReportLine* line,
                                          int32_t format, bool alternate) const;
    // A data row inside a group, hidden until its group opens.
    CZQString GetSingleListReportGroupingTableRow(const CListReportLine* line, const CZQString& primaryIndex,
                                                  const CZQString* secondaryIndex) const;
    // The cell of a grouping column, "<not set>" when empty.
    CZQString GroupValue(uint32_t column, const CListReportLine* line) const;
    CZQString ColumnName(uint32_t column) const;
    void FormatReportUsingText(int32_t format);
    void FormatReportUsingHTML();
    void FormatReportUsingGroupedHTML(bool secondLevel);

    const CListReportLineList* m_lines;
    CZQString m_styleSheet;
    const CMOXListReport* m_report;
    const CMOXStateList* m_states;
    const CMOXCustomFieldList* m_customFields;
    std::vector<uint32_t> m_columns;
};
