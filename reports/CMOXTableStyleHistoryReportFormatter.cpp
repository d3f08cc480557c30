/*
 * Writes one table row per event and path relation, as plain text or HTML, using the column
 * functions of the summary formatter for titles and values. Text and ungrouped HTML are written
 * row by row in relation order. Grouped HTML holds back each primary group until it is complete,
 * because the caption above the rows carries their count. While it writes the rows, that path also
 * gathers the chart points and drill-down data that the end of the page needs, so the rows must be
 * produced before the tail is built.
 */
#include "reports/CMOXTableStyleHistoryReportFormatter.h"

#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXReport.h"
#include "reports/CEventPathRelationList.h"
#include "reports/CMOXBaseReportFormatter.h"
#include "reports/CMOXSummaryStyleHistoryReportFormatter.h"

namespace {

const char* const kUnknownError = "An unknown error occurred while attempting to format the history report.";
using Summary = CMOXSummaryStyleHistoryReportFormatter;
using Relation = CEventPathRelationList::CEventPathRelation;

// Relations that are null or lack a path or an event are left out of widths, rows and counts. The
// loops dereference both pointers, so this check must come first.
bool Shown(const Relation* relation) { return relation && relation->m_path && relation->m_event; }

// Stands in for an empty group value, so events without a value form a group with a visible
// caption.
const char* const kNotSet = "<not set>";

CZQString Decimal(uint32_t n) {
    CZQString text;
    text.SafeFormat("%u", n);
    return text;
}


// The rows of the open primary group, held until its item count is known.
struct PendingRow {
    // The two numbers below serve the group rows when they are rendered. A data row has its
    // numbers in its text already, and that text is written unchanged.
    enum Kind { kPrimary, kSecondary, kData } kind;
    CZQString text;  // the caption of a group row, the whole data row
    uint32_t primary = 0;
    uint32_t secondary = 0;
};

}  // namespace

// The chosen columns are read from the report once, here, and all rows use this list. A null
// report gives an empty list, and FormatReport then writes no rows.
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

// The report's format picks the writer: tabs and spaces share the text writer, and every other
// value gives HTML. Without a report or relations nothing is written inside the frame.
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

// Ids below count index the fixed names, where a null entry gives an empty name; ids from count
// upwards are looked up as custom field ids. With a count of 18, column 17 comes from the table
// and 18 from the custom fields. An id without a definition gives an empty name.
CZQString CMOXTableStyleHistoryReportFormatter::GetColumnName(uint32_t column, const char* const* names,
                                                              uint32_t count, const CMOXCustomFieldList* customFields) {
    if (column < count) return CZQString(names[column] ? names[column] : "");
    const CMOXCustomField* definition = customFields ? customFields->FindCustomFieldWithFieldID(column) : nullptr;
    return definition ? definition->GetName() : CZQString();
}

void CMOXTableStyleHistoryReportFormatter::FormatReportUsingText(int32_t format) {
    const CZQString none;
    std::vector<uint32_t> widths(m_columns.size(), 0);
    // Only space-aligned output needs widths, so only it goes through the relations twice. For
    // tabs the widths stay 0.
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

// Builds a data row that starts hidden and carries its group numbers in its class: group 3 with
// secondary group 0 gives "P3_S0", without secondary grouping "P3". The leading one or two columns
// are dropped by position and replaced by empty cells. Five columns with both groupings thus give
// two empty cells followed by columns 2 to 4, which keeps the row as wide as the header.
CZQString CMOXTableStyleHistoryReportFormatter::GetSingleGroupingHistReportLine(
    const std::vector<uint32_t>& columns, const CZQString& branch, const CZQString& path, const CMOXEvent& event,
    const CMOXCustomFieldList* customFields, const CMOXFieldDisplayNameList* displayNames, const CZQString& primary,
    const CZQString& secondary) {
    // An empty secondary number means no secondary grouping. The first secondary group is "0",
    // which isn't empty and so still gets its suffix.
    const bool two = !secondary.IsEmpty();
    CZQString row("<tr class=\"P");
    row.Append(primary);
    if (two) {
        row.Append("_S");
        row.Append(secondary);
    }
    row.Append("\"  style=\"display:none\" > <td></td>");
    if (two) row.Append("<td> </td>");
    for (size_t i = two ? 2 : 1; i < columns.size(); ++i) {
        row.Append("<td>");
        row.Append(CMOXBaseReportFormatter::CellText(
            Summary::GetSingleHistReportField(columns[i], branch, path, event, customFields, displayNames)));
        row.Append("</td>");
    }
    row.Append("</tr>");
    return row;
}

// Custom field columns take their definition's name. Renamable field codes are replaced after the
// lookup, so that the caption shows the display names.
CZQString CMOXTableStyleHistoryReportFormatter::Caption(uint32_t column) const {
    CZQString caption = GetColumnName(column, gslistHistoryReportColumns, 18, m_customFields);
    CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(caption, m_displayNames);
    return caption;
}

// Each relation's value of the primary column opens a group when it differs
// from the one before it (and within it, the secondary column's value a
// secondary group). A group row carries its item count, so the rows of a
// primary group are written when it closes; a closed group adds its chart
// point (and its secondary groups' points to the drill-down data).
uint32_t CMOXTableStyleHistoryReportFormatter::WriteGroupedRows(uint32_t primaryColumn,
                                                                const uint32_t* secondaryColumn, CZQString& chart,
                                                                std::vector<CZQString>& drillDown,
                                                                uint32_t& primaryGroups) {
    // Holds the rows of one primary group at a time, so memory use follows the largest group. The
    // two places below are valid only until pending is cleared, and each newly opened group sets
    // them again.
    std::vector<PendingRow> pending;
    size_t primaryRow = 0, secondaryRow = 0;  // their places in pending
    CZQString primaryValue, secondaryValue, drillText;
    uint32_t primaryNumber = 0, secondaryNumber = 0, primaryCount = 0, secondaryCount = 0, total = 0;
    CZQString branch;
    // Reads the shared branch variable, so branch must be set from the relation before this is
    // called. The result isn't empty, which lets group values be compared and shown directly.
    const auto valueOf = [&](uint32_t column, const Relation& r) {
        CZQString text = Summary::GetSingleHistReportField(column, branch, *r.m_path, *r.m_event, m_customFields,
                                                           m_displayNames);
        return text.IsEmpty() ? CZQString(kNotSet) : text;
    };
    const auto withCount = [](CZQString& caption, uint32_t count) {
        caption.Append(" (");
        caption.Append(Decimal(count));
        caption.Append(" Items)");
    };
    // A point's label is its group's caption as it stands when the group
    // closes: a secondary caption already carries its item count.
    const auto point = [](CZQString& list, uint32_t count, const CZQString& caption) {
        if (!list.IsEmpty()) list.Append(",");
        list.Append(
            CMOXBaseReportFormatter::ChartDataPoint(count, CMOXBaseReportFormatter::BeforeLastParenthesis(caption)));
    };
    // Completes the open secondary group's caption and adds its point to the current drill-down
    // list. With last set, the primary group is closing too, so the list is stored and a new one
    // begun; drillDown thus gets one entry per primary group, in group order.
    const auto closeSecondary = [&](bool last) {
        withCount(pending[secondaryRow].text, secondaryCount);
        point(drillText, secondaryCount, pending[secondaryRow].text);
        secondaryCount = 0;
        if (!last) return;
        drillDown.push_back(drillText);
        drillText = CZQString();
    };
    const auto closePrimary = [&] {
        // Before the first group there is nothing to close. The same test makes the final call
        // after the loop harmless when no relation was shown.
        if (primaryCount == 0) return;
        // The last secondary group must be closed while its caption row is still in pending,
        // before the rows are rendered and cleared below.
        if (secondaryColumn) closeSecondary(true);
        point(chart, primaryCount, pending[primaryRow].text);
        withCount(pending[primaryRow].text, primaryCount);
        primaryCount = 0;
        CZQString text;
        // Group rows are rendered only now that their captions carry counts. Primary values A, A,
        // B with secondary values x, y, x give, when B arrives, "A (2 Items)", "x (1 Items)" with
        // its row and "y (1 Items)" with its row, all in one write.
        for (const PendingRow& row : pending) {
            CZQString line;
            if (row.kind == PendingRow::kPrimary)
                CMOXBaseReportFormatter::GetSinglePrimaryHistoryReportLine(line, row.text, Decimal(row.primary),
                                                                          secondaryColumn != nullptr);
            else if (row.kind == PendingRow::kSecondary)
                CMOXBaseReportFormatter::GetSingleSecondaryHistoryReportLine(line, row.text, Decimal(row.primary),
                                                                            Decimal(row.secondary));
            else
                line = row.text;
            text.Append(line);
            text.Append(Eol());
        }
        Write(text);
        pending.clear();
    };
    // Stores the current group numbers in the row, so both counters must be up to date before the
    // call.
    const auto openSecondary = [&](const CZQString& value) {
        secondaryValue = value;
        secondaryRow = pending.size();
        pending.push_back({PendingRow::kSecondary, value, primaryNumber, secondaryNumber});
    };
    for (uint32_t i = 1; i <= m_relations->GetCount(); ++i) {
        const Relation* r = m_relations->GetEventPathRelation(i);
        // Taken from every relation that isn't null, even one that is then skipped, and ahead of
        // valueOf, which reads it.
        if (r) branch = r->m_branch;
        if (!Shown(r)) continue;
        const CZQString value = valueOf(primaryColumn, *r);
        // Only neighbouring relations are compared, so the list must arrive ordered by the group
        // columns to give one group per value. The values A, A, B, A open three groups, numbered 1
        // to 3. The test on total makes the first shown relation open a group.
        if (total == 0 || value.Compare(primaryValue, false) != 0) {
            // Must run before primaryNumber, primaryValue and primaryRow change, since closing
            // still works on the old group's rows and counts.
            closePrimary();
            ++primaryNumber;
            primaryValue = value;
            primaryRow = pending.size();
            pending.push_back({PendingRow::kPrimary, value, primaryNumber, 0});
            if (secondaryColumn) {
                // Secondary numbers start again at 0 in each primary group, while primary numbers
                // start at 1 and run through the whole report.
                secondaryNumber = 0;
                openSecondary(valueOf(*secondaryColumn, *r));
            }
        } else if (secondaryColumn) {
            const CZQString secondary = valueOf(*secondaryColumn, *r);
            if (secondary.Compare(secondaryValue, false) != 0) {
                // Closes the old secondary group while secondaryRow still points at its caption.
                // The primary group stays open, so its drill-down list goes on growing.
                closeSecondary(false);
                ++secondaryNumber;
                openSecondary(secondary);
            }
        }
        pending.push_back({PendingRow::kData,
                           GetSingleGroupingHistReportLine(m_columns, branch, *r->m_path, *r->m_event, m_customFields,
                                                           m_displayNames, Decimal(primaryNumber),
                                                           secondaryColumn ? Decimal(secondaryNumber) : CZQString()),
                           primaryNumber, secondaryNumber});
        // Counted after any group change above, so the row belongs to the group it was placed in.
        // total runs across all groups and becomes the item count under the table.
        if (secondaryColumn) ++secondaryCount;
        ++primaryCount;
        ++total;
    }
    // No further value follows to close the last group, so without this call its rows and chart
    // point would be lost.
    closePrimary();
    primaryGroups = primaryNumber;
    return total;
}

void CMOXTableStyleHistoryReportFormatter::FormatReportUsingHTML() {
    const CZQString none;
    // Grouping needs both the flag and a primary sort field other than 0xFFFFFFFF; otherwise the
    // plain table is written.
    const bool grouped = m_report->m_bGroupByPrimary && m_report->m_nPrimarySortField != 0xFFFFFFFFu;
    const uint32_t primaryColumn = m_report->m_nPrimarySortField;
    const uint32_t secondary = m_report->m_nSecondarySortField;
    // Null means no secondary grouping, and secondary grouping needs primary grouping. The pointer
    // refers to the local above and is valid only during this call.
    const uint32_t* secondaryColumn = grouped && m_report->m_bGroupBySecondary ? &secondary : nullptr;
    if (!grouped) {
        CZQString head = Summary::DocumentHead(m_styleSheet, Eol());
        head.Append("<table id='table'>");
        head.Append(Summary::GetSingleHistReportLine(m_columns, {}, none, none, nullptr, m_customFields, 2,
                                                     m_displayNames, false));
        head.Append(Eol());
        Write(head);
        // Flips only after a written row, so skipped relations don't disturb the alternation.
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
        return;
    }
    const CZQString primaryCaption = Caption(primaryColumn);
    // The grouped page builds its own head, because the grouping styles and script functions must
    // be in place before the body starts.
    CZQString head("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
                   "<title>Tavrin MOX History Report</title>");
    CMOXBaseReportFormatter::AppendGroupingGraphReportCSSStyles(head, Eol());
    CMOXBaseReportFormatter::AppendStyleSheet(head, m_styleSheet);
    CMOXBaseReportFormatter::AppendGroupingGraphReportJavascriptFunctions(head, primaryCaption, Eol());
    CMOXBaseReportFormatter::AppendBodyStart(head, "History", Eol());
    head.Append(CMOXBaseReportFormatter::kGroupedHeaderButtons);
    head.Append("<table id='table'>");
    head.Append(Summary::GetSingleHistReportLine(m_columns, {}, none, none, nullptr, m_customFields, 2,
                                                 m_displayNames, false));
    head.Append(Eol());
    Write(head);
    CZQString chart;
    std::vector<CZQString> drillDown;
    uint32_t primaryGroups = 0;
    // Writes the rows and fills chart, drillDown and primaryGroups, all of which the tail uses.
    // The table header must already be written at this point.
    const uint32_t rows = WriteGroupedRows(primaryColumn, secondaryColumn, chart, drillDown, primaryGroups);
    CZQString tail("</table>");
    tail.Append(Decimal(rows));
    tail.Append(" Items");
    tail.Append(CMOXBaseReportFormatter::kGroupedFooterButtons);
    CMOXBaseReportFormatter::AppendReportGraphHTML(tail, chart, primaryCaption, secondaryColumn != nullptr, Eol());
    // Drill-down functions are added only with secondary grouping, the one case in which drillDown
    // is filled. They must be appended before the closing script tag below.
    if (secondaryColumn)
        CMOXBaseReportFormatter::AppendDrillDownFunctions(tail, primaryCaption, Caption(*secondaryColumn),
                                                          primaryGroups, chart, drillDown, Eol());
    tail.Append("\t</script> </div> </div>\t");
    tail.Append(Eol());
    tail.Append(" </body></html>");
    tail.Append(Eol());
    Write(tail);
}
