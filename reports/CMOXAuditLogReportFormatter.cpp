/*
 * Supplies the titles, cells and shading of an audit log report, while the base class does the
 * formatting. FormatReport hands over to FormatColumns, and the overrides Title, Field and
 * ShadeChanges answer for single columns and rows. Title and Field merely add the formatter's own
 * lists to two static methods, which can also be called without a formatter. A cell comes from the
 * file item or the line, from the line's event, or from a custom field, depending on the column
 * number.
 */
#include "reports/CMOXAuditLogReportFormatter.h"

#include "records/CMOXAuditLogReportLineList.h"
#include "records/CMOXEvent.h"
#include "records/CMOXReport.h"
#include "reports/CMOXFileColumnFields.h"

namespace {

namespace Fields = MOXFileColumnFields;
using List = CMOXAuditLogReportLineList;

const char* const kUnknownError = "An unknown error occurred while attempting to format the audit log report.";
const char* const* const kTitles = gslistAuditLogReportColumns;
// Leaves out the array's last entry, so that it never counts as a column. The size has to be taken
// from the array itself, since kTitles is only a pointer to its first element.
constexpr uint32_t kTitleCount = sizeof gslistAuditLogReportColumns / sizeof gslistAuditLogReportColumns[0] - 1;

// The event's part of a line; empty without an event.
CZQString EventField(uint32_t column, const CMOXAuditLogReportLine& line) {
    CZQString text;
    if (!line.m_event) return text;
    const CMOXAuditLogEvent& event = *line.m_event;
    switch (column) {
        case List::kAction:
            return CZQString(CMOXEvent::GetBasicDescription(static_cast<MOXEventType>(event.m_action), true));
        case List::kSignedUsername: return event.m_signedUserName;
        // The line writes this text into the variable passed to it, as it does for the client
        // type; the other signature columns return the event's strings directly.
        case List::kSignedTimestamp: line.GetSignedTimestamp(text); return text;
        case List::kSignedReason: return event.m_signedReason;
        case List::kSignedComputer: return event.m_signedComputer;
        case List::kSignedClientType: line.GetSignedClientType(text); return text;
        case List::kSignedFullName: return event.m_signedFullName;
        default: return text;
    }
}

}  // namespace

// The report, states and custom fields are kept as pointers, not copied, so they must outlive the
// formatter. A null report is allowed and gives the base a null column array.
CMOXAuditLogReportFormatter::CMOXAuditLogReportFormatter(const CMOXAuditLogReportLineList* lines,
                                                         const CZQString& styleSheet,
                                                         const CMOXAuditLogReport* report, CZQFile*& fileSlot,
                                                         eEOLType eol, const CZQString& outputPath,
                                                         const CMOXStateList* states,
                                                         const CMOXCustomFieldList* customFields)
    : TFileColumnReportFormatter(lines, fileSlot, eol, outputPath, kUnknownError, "Audit Trail",
                                    report ? &report->m_arrayFields : nullptr, styleSheet, kNoLineFeedColumn),
      m_report(report),
      m_states(states),
      m_customFields(customFields) {}

bool CMOXAuditLogReportFormatter::FormatReport() {
    // Without a report the format falls back to 0, and the second argument is false when either
    // the report or the line list is missing.
    return FormatColumns(m_report ? m_report->m_eReportFormat : 0, m_report && m_lines);
}

CZQString CMOXAuditLogReportFormatter::GetSingleAuditLogReportFieldTitle(uint32_t column,
                                                                         const CMOXCustomFieldList* customFields) {
    if (column < kTitleCount) return CZQString(kTitles[column]);
    // Numbers between the last titled column and the first custom field give an empty title: 5 is
    // read from kTitles, 500 is empty and 1002 goes to CustomFieldTitle.
    return column >= MOXFileReportOrder::kFirstCustomFieldColumn ? Fields::CustomFieldTitle(column, customFields)
                                                                 : CZQString();
}

CZQString CMOXAuditLogReportFormatter::GetSingleAuditLogReportField(uint32_t column,
                                                                    const CMOXAuditLogReportLine* line,
                                                                    const CMOXStateList* states,
                                                                    const CMOXCustomFieldList* customFields) {
    // Checked before the column is looked at, so a line without an item is empty even in its event
    // columns.
    if (!line || !line->m_item) return CZQString();
    const CMOXFileListObj& item = *line->m_item;
    switch (column) {
        case List::kRepository: return item.m_repositoryPath;
        case List::kFilename: return item.m_name;
        case List::kVersion: return item.m_version;
        case List::kState: return Fields::StateName(item, states);
        case List::kBranch: return line->m_branch;
        case List::kValidationResult: return line->m_validationResult;
        default:
            // Titled columns without a case above belong to the event: column 9, below
            // kTitleCount, goes to EventField and returns the signed reason.
            if (column < kTitleCount) return EventField(column, *line);
            return column >= MOXFileReportOrder::kFirstCustomFieldColumn
                       ? Fields::CustomFieldCell(column, item, customFields)
                       : CZQString();
    }
}

CZQString CMOXAuditLogReportFormatter::Title(uint32_t column) const {
    return GetSingleAuditLogReportFieldTitle(column, m_customFields);
}

CZQString CMOXAuditLogReportFormatter::Field(uint32_t column, uint32_t i) const {
    return GetSingleAuditLogReportField(column, m_lines->GetAuditLogReportLineAt(i), m_states, m_customFields);
}

bool CMOXAuditLogReportFormatter::ShadeChanges(uint32_t previous, uint32_t i) const {
    const CMOXAuditLogReportLine* a = m_lines->GetAuditLogReportLineAt(previous);
    const CMOXAuditLogReportLine* b = m_lines->GetAuditLogReportLineAt(i);
    // A missing line or item counts as no change, so the row keeps the current shade.
    if (!a || !b || !a->m_item || !b->m_item) return false;
    return a->m_item->m_name != b->m_item->m_name || a->m_item->m_repositoryPath != b->m_item->m_repositoryPath;
}
