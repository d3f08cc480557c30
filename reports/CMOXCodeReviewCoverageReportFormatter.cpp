#include "reports/CMOXCodeReviewCoverageReportFormatter.h"

#include "records/CCodeReviewCoverageReportLineList.h"
#include "records/CMOXReport.h"
#include "records/MOX_Constants.h"
#include "reports/CMOXFileColumnFields.h"

namespace {

namespace Fields = MOXFileColumnFields;
using List = CCodeReviewCoverageReportLineList;

const char* const kUnknownError =
    "An unknown error occurred while attempting to format the code review coverage report.";
const char* const* const kTitles = gslistCoverageReportColumns;
constexpr uint32_t kTitleCount = sizeof gslistCoverageReportColumns / sizeof gslistCoverageReportColumns[0] - 1;

}  // namespace

CMOXCodeReviewCoverageReportFormatter::CMOXCodeReviewCoverageReportFormatter(
    const CCodeReviewCoverageReportLineList* lines, const CZQString& styleSheet,
    const CMOXCodeReviewCoverageReport* report, CZQFile*& fileSlot, eEOLType eol, const CZQString& outputPath,
    const CMOXStateList* states, const CMOXCustomFieldList* customFields)
    : TFileColumnReportFormatter(lines, fileSlot, eol, outputPath, kUnknownError, "Code Review Coverage",
                                    report ? &report->m_arrayFields : nullptr, styleSheet, List::kCodeReviews),
      m_report(report),
      m_states(states),
      m_customFields(customFields) {}

bool CMOXCodeReviewCoverageReportFormatter::FormatReport() {
    return FormatColumns(m_report ? m_report->m_eReportFormat : 0, m_report && m_lines);
}

CZQString CMOXCodeReviewCoverageReportFormatter::GetSingleCodeReviewCoverageReportFieldTitle(
    uint32_t column, const CMOXCustomFieldList* customFields) {
    if (column < kTitleCount) return CZQString(kTitles[column]);
    return column >= MOXFileReportOrder::kFirstCustomFieldColumn ? Fields::CustomFieldTitle(column, customFields)
                                                                 : CZQString();
}

CZQString CMOXCodeReviewCoverageReportFormatter::GetSingleCodeReviewCoverageReportField(
    uint32_t column, const CCodeReviewCoverageReportLine* line, const CMOXStateList* states,
    const CMOXCustomFieldList* customFields) {
    if (!line || !line->m_item) return CZQString();
    const CMOXFileListObj& item = *line->m_item;
    switch (column) {
        case List::kRepository: return item.m_repositoryPath;
        case List::kFilename: return item.m_name;
        case List::kVersion: return item.m_version;
        case List::kSize: return Fields::SizeText(item);
        case List::kType: return GetDescriptionForFileType(static_cast<enumMOXFileType>(item.m_fileType), false);
        case List::kLastCheckIn: return Fields::ShortDateTime(item.m_lastCheckin);
        case List::kLastModified: return Fields::ShortDateTime(item.m_lastModified);
        case List::kState: return Fields::StateName(item, states);
        case List::kBranch: return line->m_branch;
        case List::kReviewedVersions: return line->m_reviewedVersions;
        case List::kUnreviewedVersions: return line->m_unreviewedVersions;
        case List::kCodeReviews: return line->m_codeReviews;
        default:
            return column >= MOXFileReportOrder::kFirstCustomFieldColumn
                       ? Fields::CustomFieldCell(column, item, customFields)
                       : CZQString();
    }
}

CZQString CMOXCodeReviewCoverageReportFormatter::Title(uint32_t column) const {
    return GetSingleCodeReviewCoverageReportFieldTitle(column, m_customFields);
}

CZQString CMOXCodeReviewCoverageReportFormatter::Field(uint32_t column, uint32_t i) const {
    return GetSingleCodeReviewCoverageReportField(column, m_lines->GetCodeReviewCoverageReportLineAt(i), m_states,
                                                  m_customFields);
}
