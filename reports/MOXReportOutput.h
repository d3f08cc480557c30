// The report output dispatch: turns a report line list received from the
// server into its report file, choosing the formatter by the list's line
// list type and the report definition's options. Every front end calls it;
// what the formatters need beyond the list and the definition (field display
// names, custom field definitions, workflow states) comes from the front
// end's caches, the differences through its connection. Every line ends with
// a line feed.
#pragma once

#include "foundation/text/CZQString.h"
#include "reports/CMOXHistoryDifferences.h"

class CMOXCustomFieldList;
class CMOXFieldDisplayNameList;
class CMOXProgressTarget;
class CMOXReport;
class CMOXStateList;
class CReportLineList;
class CZQFile;

// Each may be null: the columns that need it stay empty.
struct MOXReportOutputSources {
    const CMOXFieldDisplayNameList* displayNames = nullptr;
    const CMOXCustomFieldList* customFields = nullptr;
    const CMOXStateList* states = nullptr;
    // The server's differences for the summary history report's blocks
    // (without one each block says they cannot be had).
    CMOXHistoryDifferences::Fetch differences;
    // The progress display of the formatters that show one (the summary
    // history report), whose Cancel stops the report; may be null.
    CMOXProgressTarget* progress = nullptr;
};

// Formats the lines into the output path (empty: a new temporary file). True
// when the file was written, the slot then holding it; false with the error
// text set, the slot untouched when no formatter ran ("Error displaying
// report: No report provided." without a definition or lines, "Error
// displaying report: Unknown report type." for a type without a formatter or
// a definition of another type), else the formatter's text with the slot null.
bool MOXGenerateFormattedReportOutput(const MOXReportOutputSources& sources, const CMOXReport* report,
                                      const CReportLineList* lines, const CZQString& styleSheet,
                                      CZQString& errorText, CZQFile*& fileSlot, const CZQString& outputPath);
