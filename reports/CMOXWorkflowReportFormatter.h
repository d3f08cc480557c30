// Writes a workflow progress report (one row per day, one column per
// workflow state) as space-aligned text, tab-separated text or an HTML
// table, through the formatter frame. With the report's hide-no-state flag
// the state "<No State>" (any letter case) is left out of every row.
#pragma once

#include <cstdint>

#include "reports/CMOXReportFormatterFrame.h"

class CMOXWorkflowReport;
class CWorkflowReportLineList;

class CMOXWorkflowReportFormatter : public CMOXReportFormatterFrame {
public:
    CMOXWorkflowReportFormatter(const CWorkflowReportLineList* lines, const CZQString& styleSheet,
                                const CMOXWorkflowReport* report, CZQFile*& fileSlot, eEOLType eol,
                                const CZQString& outputPath);

    bool FormatReport();

private:
    // Space-aligned (spaces) or tab-separated text.
    void FormatReportUsingText(bool spaces);
    void FormatReportUsingHTML();
    // Whether count or state column k (1-based) is written.
    bool IsVisible(uint32_t k) const;
    const CZQString& StateName(uint32_t k) const;

    const CWorkflowReportLineList* m_lines;
    CZQString m_styleSheet;
    const CMOXWorkflowReport* m_report;
    // The state column hidden by the report's flag; 0 for none.
    uint32_t m_hidden = 0;
};
