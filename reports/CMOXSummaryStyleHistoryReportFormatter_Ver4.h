// The older summary of history events, chosen by an event filter instead of
// a report definition: per branch, repository and file line a heading and
// its events in fixed columns (the file lines with version, changelist and
// label), as space-aligned text or HTML (every value escaped), through the
// formatter frame. Given difference options, file events get their
// difference blocks; with a progress display each line and block is shown
// there and Cancel stops the report (no file is left).
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "records/CEventFilter.h"
#include "reports/CMOXHistoryDifferences.h"
#include "reports/CMOXHistoryReportProgress.h"
#include "reports/CMOXReportFormatterFrame.h"

class CHistoryReportLine;
class CHistoryReportLineList;
class CMOXEvent;
class CMOXProgressTarget;

class CMOXSummaryStyleHistoryReportFormatter_Ver4 : public CMOXReportFormatterFrame {
public:
    CMOXSummaryStyleHistoryReportFormatter_Ver4(const CHistoryReportLineList* lines, CZQFile*& fileSlot, eEOLType eol,
                                                const CVRDateTime& reportDate, const CEventFilter& filter,
                                                const CZQString& outputPath,
                                                const structDiffReportOptions* differences = nullptr,
                                                CMOXHistoryDifferences::Fetch fetch = {},
                                                CMOXProgressTarget* progress = nullptr);

    // HTML when html, else space-aligned text.
    bool FormatReport(bool html);
    // "The reporting process was cancelled." after a cancel.
    const CZQString& GetErrorText() const;
    // "All change actions" when the filter selects every change type; else
    // the names of the selected types joined by ", ".
    void BuildSelectedEventsString(CZQString& out) const;

private:
    void FormatReportUsingSpaces();
    void FormatReportUsingHTML();
    CZQString UsersText(bool html) const;
    // The action of an event; on file lines shares and labels say more.
    static CZQString ActionText(const CMOXEvent& event, const CHistoryReportLine& line);
    CZQString TextEvents(const CHistoryReportLine& line);
    CZQString HTMLEvents(const CHistoryReportLine& line);

    const CHistoryReportLineList* m_lines;
    CVRDateTime m_reportDate;
    CEventFilter m_filter;
    CMOXHistoryDifferences m_differences;
    CMOXHistoryReportProgress m_progress;
    CZQString m_currentBranch;
};
