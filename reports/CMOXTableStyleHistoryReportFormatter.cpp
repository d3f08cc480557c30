#include "reports/CMOXTableStyleHistoryReportFormatter.h"

#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXReport.h"
#include "reports/CEventPathRelationList.h"
#include "reports/CMOXBaseReportFormatter.h"
#include "reports/CMOXSummaryStyleHistoryReportFormatter.h"

const char* const gslistHistoryReportColumns[18] = {
    "Branch",   "Path",          "Version",            "User",           "Date/Time",       "Action",
    "Changelist", "Label",       "Comments",           "Source Branch",  "Destination Branch",
    "Branch Version", "State",   "%DFUS_L% Number",    "%TCUS_L% Number", "%RQUS_L% Number", "Share Name",
    nullptr};

namespace {

const char* const kUnknownError = "An unknown error occurred while attempting to format the history report.";
using Summary = CMOXSummaryStyleHistoryReportFormatter;
using Relation = CEventPathRelationList::CEventPathRelation;

bool Shown(const Relation* relation) { return relation && relation->m_path && relation->m_event; }

}  // namespace

CMOXTableStyleHistoryReportFormatter::CMOXTableStyleHistoryReportFormatter(
    const CEventPathRelationList* relations, const CZQString& styleSheet, CZQFile*& fileSlot, eEOLType eol,
    const CMOXHistoryReport* report, const CMOXFieldDisplayNameList* displayNames, const CZQString& outputPath,
    const CMOXCustomFieldList* customFields)
    : CMOXReportFormatterFrame(fileSlot, eol, outputPath, kUnknownError),
      m_relations(relations),
      m_styleSheet(styleSheet),
      m_report(report),
      m_displayNames(displayNames),
      m_customFields(customFields),
      m_columns(Summary::ChosenColumns(report)) {}

bool CMOXTableStyleHistoryReportFormatter::FormatReport() {
    return RunFrame([this] {
        if (!m_report || !m_relations) return;
        const int32_t format = m_report->m_eReportFormat;
        if (IsTabs(format) || IsSpaces(format))
            FormatReportUsingText(format);
        else
            FormatReportUsingHTML();
    });
}

CZQString CMOXTableStyleHistoryReportFormatter::GetColumnName(uint32_t column, const char* const* names,
                                                              uint32_t count, const CMOXCustomFieldList* customFields) {
    if (column < count) return CZQString(names[column] ? names[column] : "");
    const CMOXCustomField* definition = customFields ? customFields->FindCustomFieldWithFieldID(column) : nullptr;
    return definition ? definition->GetName() : CZQString();
}

void CMOXTableStyleHistoryReportFormatter::FormatReportUsingText(int32_t format) {
    const CZQString none;
    std::vector<uint32_t> widths(m_columns.size(), 0);
    if (IsSpaces(format)) {
        Summary::UpdateColumnWidthsWithLine(widths, m_columns, none, none, nullptr, nullptr, m_displayNames);
        for (uint32_t i = 1; i <= m_relations->GetCount(); ++i) {
            const Relation* r = m_relations->GetEventPathRelation(i);
            if (Shown(r))
                Summary::UpdateColumnWidthsWithLine(widths, m_columns, r->m_branch, *r->m_path, r->m_event,
                                                    m_customFields, m_displayNames);
        }
    }
    CZQString header = Summary::GetSingleHistReportLine(m_columns, widths, none, none, nullptr, m_customFields,
                                                        format, m_displayNames, false);
    header.Append(Eol());
    Write(header);
    for (uint32_t i = 1; i <= m_relations->GetCount(); ++i) {
        const Relation* r = m_relations->GetEventPathRelation(i);
        if (!Shown(r)) continue;
        CZQString row = Summary::GetSingleHistReportLine(m_columns, widths, r->m_branch, *r->m_path, r->m_event,
                                                         m_customFields, format, m_displayNames, false);
        row.Append(Eol());
        Write(row);
    }
}

void CMOXTableStyleHistoryReportFormatter::FormatReportUsingHTML() {
    const CZQString none;
    CZQString head = Summary::DocumentHead(m_styleSheet, Eol());
    head.Append("<table id='table'>");
    head.Append(Summary::GetSingleHistReportLine(m_columns, {}, none, none, nullptr, m_customFields, 2,
                                                 m_displayNames, false));
    head.Append(Eol());
    Write(head);
    bool alternate = true;
    for (uint32_t i = 1; i <= m_relations->GetCount(); ++i) {
        const Relation* r = m_relations->GetEventPathRelation(i);
        if (!Shown(r)) continue;
        CZQString row = Summary::GetSingleHistReportLine(m_columns, {}, r->m_branch, *r->m_path, r->m_event,
                                                         m_customFields, 2, m_displayNames, alternate);
        row.Append(Eol());
        Write(row);
        alternate = !alternate;
    }
    CZQString tail("</table> </body></html>");
    tail.Append(Eol());
    Write(tail);
}
