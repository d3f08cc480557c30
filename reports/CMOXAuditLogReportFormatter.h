// Writes an audit log report ("Audit Trail Report": recorded file actions
// with their electronic signatures, in the report's chosen columns) as
// space-aligned text, tab-separated text or an HTML table in which all the
// actions on one file share one shade. Columns: 0 Repository, 1 Filename,
// 2 Version, 3 State, 4 Branch, 5 Action, 6 Validation Result, 7 Signed
// Username, 8 Signed Timestamp, 9 Signed Reason, 10 Signed Computer,
// 11 Signed Client Type, 12 Signed Full Name; 13 to 999 empty; 1000 and up
// custom fields. The event columns are empty for a line without an event.
#pragma once

#include <cstdint>

#include "reports/CMOXFileColumnReportFormatter.h"

class CMOXAuditLogReport;
class CMOXAuditLogReportLine;
class CMOXAuditLogReportLineList;
class CMOXCustomFieldList;
class CMOXStateList;

class CMOXAuditLogReportFormatter : public TFileColumnReportFormatter<CMOXAuditLogReportLineList, CMOXAuditLogReportLine> {
public:
    CMOXAuditLogReportFormatter(const CMOXAuditLogReportLineList* lines, const CZQString& styleSheet,
                                const CMOXAuditLogReport* report, CZQFile*& fileSlot, eEOLType eol,
                                const CZQString& outputPath, const CMOXStateList* states,
                                const CMOXCustomFieldList* customFields);

    bool FormatReport();

    static CZQString GetSingleAuditLogReportFieldTitle(uint32_t column, const CMOXCustomFieldList* customFields);
    // Empty for a missing line or item.
    static CZQString GetSingleAuditLogReportField(uint32_t column, const CMOXAuditLogReportLine* line,
                                                  const CMOXStateList* states,
                                                  const CMOXCustomFieldList* customFields);

private:
    CZQString Title(uint32_t column) const override;
    CZQString Field(uint32_t column, uint32_t i) const override;
    bool FirstRowAlternate() const override { return false; }
    // The file differs: its name, or with the same name its repository path.
    bool ShadeChanges(uint32_t previous, uint32_t i) const override;

    const CMOXAuditLogReport* m_report;
    const CMOXStateList* m_states;
    const CMOXCustomFieldList* m_customFields;
};
