// Writes a list report's lines (files with the report's chosen columns) as
// space-aligned text, tab-separated text or an HTML table, through the
// formatter frame. Columns: 0 Filename, 1 Version, 2 Size, 3 Type, 4 Last
// Check In, 5 Checked Out By, 6 Check Out Location, 7 Check Out Computer,
// 8 Last Modified, 9 Repository, 10 State, 11 Branch, 12 Check Out Date;
// 13 to 999 are empty. The workflow states (may be null) name the State
// column.
#pragma once

#include <cstdint>
#include <vector>

#include "reports/CMOXReportFormatterFrame.h"

class CListReportLine;
class CListReportLineList;
class CMOXListReport;
class CMOXStateList;

class CMOXListReportFormatter : public CMOXReportFormatterFrame {
public:
    CMOXListReportFormatter(const CListReportLineList* lines, const CZQString& styleSheet,
                            const CMOXListReport* report, CZQFile*& fileSlot, eEOLType eol,
                            const CZQString& outputPath, const CMOXStateList* states);

    bool FormatReport();

    static CZQString GetSingleListReportFieldTitle(uint32_t column);
    static CZQString GetSingleListReportField(uint32_t column, const CListReportLine* line,
                                              const CMOXStateList* states);

private:
    // Format 0 spaces, 1 tabs, 2 HTML; a null line is the header row.
    CZQString GetSingleListReportTableRow(const std::vector<uint32_t>& widths, const CListReportLine* line,
                                          int32_t format, bool alternate) const;
    void FormatReportUsingText(int32_t format);
    void FormatReportUsingHTML();

    const CListReportLineList* m_lines;
    CZQString m_styleSheet;
    const CMOXListReport* m_report;
    const CMOXStateList* m_states;
    std::vector<uint32_t> m_columns;
};
