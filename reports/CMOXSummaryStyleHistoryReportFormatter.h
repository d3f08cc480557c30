// Writes a history report line by line: per branch, repository and file a
// heading and a table of its events in the report's chosen columns, as
// space-aligned text (formats 0 and 1) or HTML (any other format), through
// the formatter frame. The header names the report's actions and users
// from its history rule; the footer counts repositories and files. A
// definition that includes differences gets difference blocks under its file
// events. With a progress display each line and block is shown there and
// Cancel stops the report (no file is left). The column functions serve the
// table-style report too.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/datetime/CVRDateTime.h"
#include "reports/CMOXHistoryDifferences.h"
#include "reports/CMOXHistoryReportProgress.h"
#include "reports/CMOXReportFormatterFrame.h"

class CHistoryReportLine;
class CHistoryReportLineList;
class CMOXCustomFieldList;
class CMOXEvent;
class CMOXFieldDisplayNameList;
class CMOXHistoryReport;
class CMOXProgressTarget;

class CMOXSummaryStyleHistoryReportFormatter : public CMOXReportFormatterFrame {
public:
    CMOXSummaryStyleHistoryReportFormatter(const CHistoryReportLineList* lines, const CZQString& styleSheet,
                                           CZQFile*& fileSlot, eEOLType eol, const CVRDateTime& reportDate,
                                           const CMOXHistoryReport* report,
                                           const CMOXFieldDisplayNameList* displayNames,
                                           const CZQString& outputPath, const CMOXCustomFieldList* customFields,
                                           CMOXHistoryDifferences::Fetch fetch = {},
                                           CMOXProgressTarget* progress = nullptr);

    bool FormatReport();
    // "The reporting process was cancelled." after a cancel.
    const CZQString& GetErrorText() const;

    // A custom field column's title is the definition's name (empty without
    // definitions or a definition of that id); unknown ids are empty.
    static CZQString GetSingleHistReportFieldTitle(uint32_t column, const CMOXCustomFieldList* customFields,
                                                   const CMOXFieldDisplayNameList* displayNames);
    static CZQString GetSingleHistReportField(uint32_t column, const CZQString& branch, const CZQString& path,
                                              const CMOXEvent& event, const CMOXCustomFieldList* customFields,
                                              const CMOXFieldDisplayNameList* displayNames);
    // One row: the header for a null event. Format 0 pads each cell to its
    // width, 1 ends each with a tab, 2 writes an HTML row (cells escaped).
    static CZQString GetSingleHistReportLine(const std::vector<uint32_t>& columns,
                                             const std::vector<uint32_t>& widths, const CZQString& branch,
                                             const CZQString& path, const CMOXEvent* event,
                                             const CMOXCustomFieldList* customFields, int32_t format,
                                             const CMOXFieldDisplayNameList* displayNames, bool alternate);
    // Raises each width to its text's length + 2 (the title for a null event).
    static void UpdateColumnWidthsWithLine(std::vector<uint32_t>& widths, const std::vector<uint32_t>& columns,
                                           const CZQString& branch, const CZQString& path, const CMOXEvent* event,
                                           const CMOXCustomFieldList* customFields,
                                           const CMOXFieldDisplayNameList* displayNames);

    // The difference options a definition asks for; none when it does not.
    static std::optional<structDiffReportOptions> DifferenceOptions(const CMOXHistoryReport* report);
    // The chosen column ids of a report (none for null).
    static std::vector<uint32_t> ChosenColumns(const CMOXHistoryReport* report);
    // The HTML document up to the report's title line (sep after it).
    static CZQString DocumentHead(const CZQString& styleSheet, const char* sep);

    // The repository and file counts closing a history report (and the HTML
    // document).
    static CZQString Footer(const CHistoryReportLineList& lines, bool html, const char* sep);
    // The space-aligned title line and the date line with its blank line.
    static CZQString TextTitleAndDate(const CVRDateTime& date, const char* sep);

private:
    void FormatReportUsingSpaces();
    void FormatReportUsingHTML();
    std::vector<uint32_t> ColumnWidths(const CHistoryReportLine& line) const;
    // The header's actions and users lines; html escapes the names and
    // bolds the prefixes.
    CZQString ActionsLine(bool html) const;
    CZQString UsersLine(bool html) const;
    CZQString Line(const CHistoryReportLine& line, const CMOXEvent* event, const std::vector<uint32_t>& widths,
                   int32_t format, bool alternate) const;

    const CHistoryReportLineList* m_lines;
    CZQString m_styleSheet;
    CVRDateTime m_reportDate;
    const CMOXHistoryReport* m_report;
    const CMOXFieldDisplayNameList* m_displayNames;
    const CMOXCustomFieldList* m_customFields;
    std::vector<uint32_t> m_columns;
    CMOXHistoryDifferences m_differences;
    CMOXHistoryReportProgress m_progress;
    CZQString m_currentBranch;
};
