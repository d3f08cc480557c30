#include "reports/CMOXListReportFormatter.h"

#include <string>

#include "records/CListReportLineList.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXReport.h"
#include "records/CMOXState.h"
#include "records/MOX_Constants.h"
#include "reports/CMOXBaseReportFormatter.h"
#include "reports/CMOXFileColumnFields.h"
#include "reports/CMOXTableStyleHistoryReportFormatter.h"

namespace {

using Base = CMOXBaseReportFormatter;

const char* const kUnknownError = "An unknown error occurred while attempting to format the list report.";
constexpr uint32_t kColumnCount = 13;
constexpr uint32_t kFirstCustomFieldColumn = 1000;
const char* const kNotSet = "<not set>";



std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CZQString WithCount(const CZQString& label, uint32_t count) {
    CZQString out = label;
    out.Append(" (");
    out.Append(CZQString(count));
    out.Append(" Items)");
    return out;
}

}  // namespace

using namespace MOXFileColumnFields;

CMOXListReportFormatter::CMOXListReportFormatter(const CListReportLineList* lines, const CZQString& styleSheet,
                                                 const CMOXListReport* report, CZQFile*& fileSlot, eEOLType eol,
                                                 const CZQString& outputPath, const CMOXStateList* states,
                                                 const CMOXCustomFieldList* customFields)
    : CMOXReportFormatterFrame(fileSlot, eol, outputPath, kUnknownError),
      m_lines(lines),
      m_styleSheet(styleSheet),
      m_report(report),
      m_states(states),
      m_customFields(customFields) {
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
        else if (m_report->m_bGroupByPrimary && m_report->m_nPrimarySortField != CListReportLineList::kNoColumn)
            FormatReportUsingGroupedHTML(m_report->m_bGroupBySecondary);
        else
            FormatReportUsingHTML();
    });
}

CZQString CMOXListReportFormatter::GetSingleListReportFieldTitle(uint32_t column,
                                                                 const CMOXCustomFieldList* customFields) {
    if (column < kColumnCount) return CZQString(gslistListReportColumns[column]);
    return column >= kFirstCustomFieldColumn ? CustomFieldTitle(column, customFields) : CZQString();
}

CZQString CMOXListReportFormatter::GetSingleListReportField(uint32_t column, const CListReportLine* line,
                                                            const CMOXStateList* states,
                                                            const CMOXCustomFieldList* customFields) {
    if (!line || !line->m_item) return CZQString();
    const CMOXFileListObj& item = *line->m_item;
    switch (column) {
        case 0:
            return item.m_name;
        case 1:
            return item.m_version;
        case 2:
            return SizeText(item);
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
            return StateName(item, states);
        case 11:
            return line->m_branch;
        case 12:
            return ShortDateTime(item.m_checkoutDate);
        default:
            break;
    }
    return column >= kFirstCustomFieldColumn ? CustomFieldCell(column, item, customFields) : CZQString();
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
        const CZQString cell = header ? GetSingleListReportFieldTitle(m_columns[i], m_customFields)
                                      : GetSingleListReportField(m_columns[i], line, m_states, m_customFields);
        if (IsTabs(format)) {
            row.Append(cell);
            row.Append("\t");
        } else if (IsSpaces(format)) {
            row.Append(cell);
            for (uint32_t pad = cell.GetLength(); pad < widths[i]; ++pad) row.Append(" ");
        } else {
            row.Append(header ? "<th>" : "<td class=\"DataCellClass\">");
            row.Append(Base::CellText(cell));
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
            const CZQString cell = line ? GetSingleListReportField(m_columns[i], line, m_states, m_customFields)
                                        : GetSingleListReportFieldTitle(m_columns[i], m_customFields);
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
    Base::AppendDocumentStart(head, "List", true);
    Base::AppendStyleSheet(head, m_styleSheet);
    Base::AppendBodyStart(head, "List", Eol());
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

CZQString CMOXListReportFormatter::GetSingleListReportGroupingTableRow(const CListReportLine* line,
                                                                      const CZQString& primaryIndex,
                                                                      const CZQString* secondaryIndex) const {
    CZQString row("<tr class=\"P");
    row.Append(primaryIndex);
    if (secondaryIndex) {
        row.Append("_S");
        row.Append(*secondaryIndex);
    }
    row.Append("\"  style=\"display:none\" ><td></td>");
    if (secondaryIndex) row.Append("<td> </td>");
    // The group rows stand in for the grouping columns.
    for (size_t i = secondaryIndex ? 2 : 1; i < m_columns.size(); ++i) {
        row.Append("<td>");
        row.Append(Base::CellText(GetSingleListReportField(m_columns[i], line, m_states, m_customFields)));
        row.Append("</td>");
    }
    row.Append("</tr>");
    return row;
}

CZQString CMOXListReportFormatter::GroupValue(uint32_t column, const CListReportLine* line) const {
    const CZQString value = GetSingleListReportField(column, line, m_states, m_customFields);
    return value.IsEmpty() ? CZQString(kNotSet) : value;
}

CZQString CMOXListReportFormatter::ColumnName(uint32_t column) const {
    return CMOXTableStyleHistoryReportFormatter::GetColumnName(column, gslistListReportColumns, 14, m_customFields);
}

// The lines grouped as they come: a group opens where the grouping value
// changes. A primary group's rows wait until it closes, when its header and
// those of its secondary groups know their counts.
struct CMOXListReportFormatter::Grouping {
    enum Kind { kPrimary, kSecondary, kData };
    struct Row {
        Kind kind;
        CZQString text;  // a header's label, or a data row
        uint32_t primary;
        uint32_t secondary;
    };

    explicit Grouping(bool second) : secondLevel(second) {}

    bool secondLevel;
    std::vector<Row> rows;
    size_t primaryHeader = 0, secondaryHeader = 0;
    uint32_t primaryNumber = 0, secondaryNumber = 0, primaryCount = 0, secondaryCount = 0, total = 0;
    CZQString primaryValue, secondaryValue;
    // "[count,\"label\"]" entries joined by ",": the chart's, the open
    // primary group's drill-down, and one drill-down text per primary group.
    CZQString chart, drillDown;
    std::vector<CZQString> drillDowns;

    void Open(Kind kind, const CZQString& value) {
        (kind == kPrimary ? primaryHeader : secondaryHeader) = rows.size();
        (kind == kPrimary ? primaryValue : secondaryValue) = value;
        (kind == kPrimary ? primaryCount : secondaryCount) = 0;
        rows.push_back({kind, value, primaryNumber, secondaryNumber});
    }
    void CloseSecondary(bool withPrimary) {
        CZQString& label = rows[secondaryHeader].text;
        label = WithCount(label, secondaryCount);
        drillDown.Append(Base::ChartDataPoint(secondaryCount, Base::BeforeLastParenthesis(label)));
        if (!withPrimary) return drillDown.Append(",");
        drillDowns.push_back(drillDown);
        drillDown = CZQString();
    }
    // The rows of the closed group, each followed by sep; empty before the first.
    CZQString ClosePrimary(const char* sep) {
        CZQString out;
        if (rows.empty()) return out;
        if (secondLevel) CloseSecondary(true);
        CZQString& label = rows[primaryHeader].text;
        chart.Append(Base::ChartDataPoint(primaryCount, Base::BeforeLastParenthesis(label)));
        chart.Append(",");
        label = WithCount(label, primaryCount);
        for (const Row& row : rows) {
            CZQString line;
            if (row.kind == kPrimary)
                Base::GetSinglePrimaryHistoryReportLine(line, row.text, CZQString(row.primary), secondLevel);
            else if (row.kind == kSecondary)
                Base::GetSingleSecondaryHistoryReportLine(line, row.text, CZQString(row.primary),
                                                          CZQString(row.secondary));
            out.Append(row.kind == kData ? row.text : line);
            out.Append(sep);
        }
        rows.clear();
        return out;
    }
};

void CMOXListReportFormatter::FormatReportUsingGroupedHTML(bool secondLevel) {
    const uint32_t primaryColumn = m_report->m_nPrimarySortField;
    const uint32_t secondaryColumn = m_report->m_nSecondarySortField;
    const CZQString primaryName = ColumnName(primaryColumn);
    CZQString head;
    Base::AppendDocumentStart(head, "List", false);
    Base::AppendGroupingGraphReportCSSStyles(head, Eol());
    Base::AppendStyleSheet(head, m_styleSheet);
    Base::AppendGroupingGraphReportJavascriptFunctions(head, primaryName, Eol());
    Base::AppendBodyStart(head, "List", Eol());
    Write(head);
    CZQString buttons(Eol());
    buttons.Append(CMOXBaseReportFormatter::kGroupedHeaderButtons);
    Write(buttons);
    CZQString table("<table id='table'><thead>");
    table.Append(GetSingleListReportTableRow({}, nullptr, kReportFormatHTML, false));
    table.Append("</thead>");
    Write(table);

    Grouping groups(secondLevel);
    for (uint32_t i = 1; i <= m_lines->GetCount(); ++i) {
        const CListReportLine* line = m_lines->GetListReportLineAt(i);
        const CZQString primary = GroupValue(primaryColumn, line);
        const CZQString secondary = secondLevel ? GroupValue(secondaryColumn, line) : CZQString();
        if (groups.total == 0 || !(primary == groups.primaryValue)) {
            Write(groups.ClosePrimary(Eol()));
            ++groups.primaryNumber;
            groups.secondaryNumber = 0;
            groups.Open(Grouping::kPrimary, primary);
            if (secondLevel) groups.Open(Grouping::kSecondary, secondary);
        } else if (secondLevel && !(secondary == groups.secondaryValue)) {
            groups.CloseSecondary(false);
            ++groups.secondaryNumber;
            groups.Open(Grouping::kSecondary, secondary);
        }
        const CZQString primaryIndex(groups.primaryNumber), secondaryIndex(groups.secondaryNumber);
        groups.rows.push_back({Grouping::kData,
                               GetSingleListReportGroupingTableRow(line, primaryIndex,
                                                                   secondLevel ? &secondaryIndex : nullptr),
                               0, 0});
        ++groups.primaryCount;
        ++groups.secondaryCount;
        ++groups.total;
    }
    Write(groups.ClosePrimary(Eol()));

    CZQString tail("</table>");
    tail.Append(CZQString(groups.total));
    tail.Append(" Items");
    tail.Append(CMOXBaseReportFormatter::kGroupedFooterButtons);
    Write(tail);
    std::string chart = Std(groups.chart);
    while (!chart.empty() && chart.back() == ',') chart.pop_back();
    CZQString graph;
    Base::AppendReportGraphHTML(graph, CZQString(chart.c_str()), primaryName, secondLevel, Eol());
    if (secondLevel)
        Base::AppendDrillDownFunctions(graph, primaryName, ColumnName(secondaryColumn), groups.primaryNumber,
                                       CZQString(chart.c_str()), groups.drillDowns, Eol());
    graph.Append("\t</script> </div> </div>\t");
    graph.Append(Eol());
    graph.Append(Eol());
    Write(graph);
    CZQString end(" </body></html>");
    end.Append(Eol());
    Write(end);
}
