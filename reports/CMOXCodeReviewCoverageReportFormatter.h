// Writes a code review coverage report (files with their reviewed and
// unreviewed versions and the code reviews that cover them, in the report's
// chosen columns) as space-aligned text, tab-separated text or an HTML table
// whose rows alternate their shade. Columns: 0 Repository, 1 Filename,
// 2 Version, 3 Size, 4 Type, 5 Last Check In, 6 Last Modified, 7 State,
// 8 Branch, 9 Reviewed Versions, 10 Unreviewed Versions, 11 Code Reviews (one
// per text line); 12 to 999 empty; 1000 and up custom fields. The workflow
// states and custom field definitions (each may be null) name the State and
// custom field columns.
#pragma once

#include <cstdint>

#include "reports/CMOXFileColumnReportFormatter.h"

class CCodeReviewCoverageReportLine;
class CCodeReviewCoverageReportLineList;
class CMOXCodeReviewCoverageReport;
class CMOXCustomFieldList;
class CMOXStateList;

class CMOXCodeReviewCoverageReportFormatter : public TFileColumnReportFormatter<CCodeReviewCoverageReportLineList, CCodeReviewCoverageReportLine> {
public:
    CMOXCodeReviewCoverageReportFormatter(const CCodeReviewCoverageReportLineList* lines, const CZQString& styleSheet,
                                          const CMOXCodeReviewCoverageReport* report, CZQFile*& fileSlot,
                                          eEOLType eol, const CZQString& outputPath, const CMOXStateList* states,
                                          const CMOXCustomFieldList* customFields);

    bool FormatReport();

    static CZQString GetSingleCodeReviewCoverageReportFieldTitle(uint32_t column,
                                                                 const CMOXCustomFieldList* customFields);
    // Empty for a missing line or item.
    static CZQString GetSingleCodeReviewCoverageReportField(uint32_t column, const CCodeReviewCoverageReportLine* line,
                                                            const CMOXStateList* states,
                                                            const CMOXCustomFieldList* customFields);

private:
    CZQString Title(uint32_t column) const override;
    CZQString Field(uint32_t column, uint32_t i) const override;
    bool FirstRowAlternate() const override { return true; }
    bool ShadeChanges(uint32_t, uint32_t) const override { return true; }

    const CMOXCodeReviewCoverageReport* m_report;
    const CMOXStateList* m_states;
    const CMOXCustomFieldList* m_customFields;
};
