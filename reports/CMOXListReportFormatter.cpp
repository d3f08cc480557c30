#include "reports/CMOXListReportFormatter.h"

#include "records/CListReportLineList.h"
#include "records/CMOXReport.h"
#include "records/CMOXState.h"
#include "records/MOX_Constants.h"
#include "reports/CMOXBaseReportFormatter.h"

namespace {

const char* const kUnknownError = "An unknown error occurred while attempting to format the list report.";
const char* const kTitles[] = {"Filename",         "Version",        "Size",          "Type",
                               "Last Check In",    "Checked Out By", "Check Out Location",
                               "Check Out Computer", "Last Modified", "Repository",    "State",
                               "Branch",           "Check Out Date"};
constexpr uint32_t kColumnCount = sizeof kTitles / sizeof kTitles[0];

CZQString ShortDateTime(const CVRDateTime& when) {
    CZQString out;
    if (when.IsDateTimeSet()) when.GetShortDateTimeLocal(out);
    return out;
}

}  // namespace

CMOXListReportFormatter::CMOXListReportFormatter(const CListReportLineList* lines, const CZQString& styleSheet,
                                                 const CMOXListReport* report, CZQFile*& fileSlot, eEOLType eol,
                                                 const CZQString& outputPath, const CMOXStateList* states)
    : CMOXReportFormatterFrame(fileSlot, eol, outputPath, kUnknownError),
      m_lines(lines),
      m_styleSheet(styleSheet),
      m_report(report),
      m_states(states) {
    if (!report) return;
    for (uint32_t i = 1; i <= report->m_arrayFields.GetCount(); ++i)
        m_columns.push_back(report->m_arrayFields.GetUInt32At(i));
}

bool CMOXListReportFormatter::FormatReport() {
    return RunFrame([this] {
        if (!m_report || !m_lines) return;
        const int32_t format = m_report->m_eReportFormat;
        if (IsTabs(format) || IsSpaces(format))
            FormatReportUsingText(format);
        else
            FormatReportUsingHTML();
    });
}

CZQString CMOXListReportFormatter::GetSingleListReportFieldTitle(uint32_t column) {
    return CZQString(column < kColumnCount ? kTitles[column] : "");
}

CZQString CMOXListReportFormatter::GetSingleListReportField(uint32_t column, const CListReportLine* line,
                                                            const CMOXStateList* states) {
    if (!line || !line->m_item) return CZQString();
    const CMOXFileListObj& item = *line->m_item;
    CZQString text;
    switch (column) {
        case 0:
            return item.m_name;
        case 1:
            return item.m_version;
        case 2:
            text.Commatize(static_cast<unsigned int>((static_cast<uint64_t>(item.m_size) + 1023) / 1024));
            text.Append("K");
            return text;
        case 3:
            return GetDescriptionForFileType(static_cast<enumMOXFileType>(item.m_fileType), false);
        case 4:
            return ShortDateTime(item.m_lastCheckin);
        case 5:
            return item.m_checkedOutBy;
        case 6:
            return item.m_checkoutLocation;
        case 7:
            return item.m_checkoutComputer;
        case 8:
            return ShortDateTime(item.m_lastModified);
        case 9:
            return item.m_repositoryPath;
        case 10:
            if (const CMOXState* state = states ? states->FindStateWithStateID(item.m_stateID) : nullptr)
                return state->GetName();
            return text;
        case 11:
            return line->m_branch;
        case 12:
            return ShortDateTime(item.m_checkoutDate);
        default:
            return text;
    }
}

CZQString CMOXListReportFormatter::GetSingleListReportTableRow(const std::vector<uint32_t>& widths,
                                                               const CListReportLine* line, int32_t format,
                                                               bool alternate) const {
    const bool header = !line || !line->m_item;
    CZQString row;
    if (!IsTabs(format) && !IsSpaces(format))
        row.Append(header ? "<tr class=\"ColumnHeaderClass\">"
                          : alternate ? "<tr class=\"DataRowAltClass\">" : "<tr class=\"DataRowClass\">");
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const CZQString cell = header ? GetSingleListReportFieldTitle(m_columns[i])
                                      : GetSingleListReportField(m_columns[i], line, m_states);
        if (IsTabs(format)) {
            row.Append(cell);
            row.Append("\t");
        } else if (IsSpaces(format)) {
            row.Append(cell);
            for (uint32_t pad = cell.GetLength(); pad < widths[i]; ++pad) row.Append(" ");
        } else {
            row.Append(header ? "<th>" : "<td class=\"DataCellClass\">");
            row.Append(CMOXBaseReportFormatter::CellText(cell));
            row.Append(header ? "</th>" : "</td>");
        }
    }
    if (IsTabs(format) || IsSpaces(format))
        row.Append(Eol());
    else
        row.Append("</tr>");
    return row;
}

void CMOXListReportFormatter::FormatReportUsingText(int32_t format) {
    std::vector<uint32_t> widths(m_columns.size(), 0);
    auto widen = [&](const CListReportLine* line) {
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const CZQString cell = line ? GetSingleListReportField(m_columns[i], line, m_states)
                                        : GetSingleListReportFieldTitle(m_columns[i]);
            if (cell.GetLength() + 2 > widths[i]) widths[i] = cell.GetLength() + 2;
        }
    };
    if (IsSpaces(format)) {
        widen(nullptr);
        for (uint32_t i = 1; i <= m_lines->GetCount(); ++i) widen(m_lines->GetListReportLineAt(i));
    }
    Write(GetSingleListReportTableRow(widths, nullptr, format, false));
    for (uint32_t i = 1; i <= m_lines->GetCount(); ++i)
        Write(GetSingleListReportTableRow(widths, m_lines->GetListReportLineAt(i), format, false));
}

void CMOXListReportFormatter::FormatReportUsingHTML() {
    const std::vector<uint32_t> none;
    CZQString head;
    CMOXBaseReportFormatter::AppendDocumentStart(head, "List", true);
    CMOXBaseReportFormatter::AppendStyleSheet(head, m_styleSheet);
    CMOXBaseReportFormatter::AppendBodyStart(head, "List", Eol());
    Write(head);
    CZQString table("<table id='table'><thead>");
    table.Append(GetSingleListReportTableRow(none, nullptr, kReportFormatHTML, false));
    table.Append("</thead>");
    Write(table);
    for (uint32_t i = 1; i <= m_lines->GetCount(); ++i) {
        CZQString row = GetSingleListReportTableRow(none, m_lines->GetListReportLineAt(i), kReportFormatHTML, i % 2 == 1);
        row.Append(Eol());
        Write(row);
    }
    CZQString tail("</table>");
    tail.Append(Eol());
    tail.Append(" </body></html>");
    tail.Append(Eol());
    Write(tail);
}
