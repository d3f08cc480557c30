// The report output dispatch: turns a report line list received from the
// server into its report file, choosing the formatter by the list's line
// list type and the report definition's options. Every front end calls it;
// what the formatters need beyond the list and the definition (field display
// names, custom field definitions, workflow states) comes from the front
// end's caches. Every line ends with a line feed.
#pragma once

#include "foundation/text/CZQString.h"

class CMOXCustomFieldList;
class CMOXFieldDisplayNameList;
class CMOXReport;
class CMOXStateList;
class CReportLineList;
class CZQFile;

// Each may be null: the columns that need it stay empty.
struct MOXReportOutputSources {
    const CMOXFieldDisplayNameList* displayNames = nullptr;
    const CMOXCustomFieldList* customFields = nullptr;
    const CMOXStateList* states = nullptr;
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
