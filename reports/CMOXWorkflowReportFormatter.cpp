/*
 * Writes a table of dates against workflow states, with a count in each cell. The constructor
 * settles which state column, if any, is left out, and the layouts ask IsVisible before writing a
 * heading or a count, so both stay aligned. FormatReport gives the frame's RunFormat three
 * callbacks, two of which share one text method that differs by a flag. States, counts and lines
 * are all numbered from 1, and a state's number is also the number of its count in every line.
 */
#include "reports/CMOXWorkflowReportFormatter.h"

#include <algorithm>
#include <vector>

#include "records/CMOXReport.h"
#include "records/CWorkflowReportLineList.h"
#include "reports/CMOXBaseReportFormatter.h"

namespace {

const char* const kUnknownError = "An unknown error occurred while attempting to format the workflow progress report.";
const char* const kReportName = "Workflow Progress";
const char* const kNoState = "<No State>";
// The width of the date column of the space-aligned form.
constexpr uint32_t kDateWidth = 12;

CZQString RowDate(const CWorkflowReportByDateLine& line) {
    CZQString text;
    // An unset date gives an empty text rather than a made-up date. The row is still written, and
    // its counts keep their places.
    if (line.m_date.IsDateTimeSet()) line.m_date.GetShortDateGMT(text);
    return text;
}

CZQString Number(uint32_t value) {
    CZQString text;
    text.SafeFormat("%u", value);
    return text;
}

}  // namespace

CMOXWorkflowReportFormatter::CMOXWorkflowReportFormatter(const CWorkflowReportLineList* lines,
                                                         const CZQString& styleSheet,
                                                         const CMOXWorkflowReport* report, CZQFile*& fileSlot,
                                                         eEOLType eol, const CZQString& outputPath)
    : CMOXReportFormatterFrame(fileSlot, eol, outputPath, kUnknownError),
      m_lines(lines),
      m_styleSheet(styleSheet),
      m_report(report) {
    // StateName reads m_lines without a check, so a null list has to leave before the search.
    if (!lines || !report || !report->m_bHideNoState) return;
    // The search ends at the first match, so at most one column is hidden. Numbers start at 1,
    // which leaves 0 free to mean that nothing is hidden.
    for (uint32_t k = 1; k <= lines->m_stateNames.GetCount() && !m_hidden; ++k)
        if (StateName(k).Compare(kNoState, true) == 0) m_hidden = k;
}

bool CMOXWorkflowReportFormatter::FormatReport() {
    return RunFormat(
        m_report ? m_report->m_eReportFormat : 0, m_report && m_lines, [this] { FormatReportUsingText(true); },
        [this] { FormatReportUsingText(false); }, [this] { FormatReportUsingHTML(); });
}

bool CMOXWorkflowReportFormatter::IsVisible(uint32_t k) const { return k != m_hidden; }

// Returns a reference, so the fallback must be static: a local empty string would be gone before
// the caller could read it.
const CZQString& CMOXWorkflowReportFormatter::StateName(uint32_t k) const {
    static const CZQString none;
    const CZQString* name = m_lines->m_stateNames.GetStringAt(k);
    return name ? *name : none;
}

// Spaces: the date column 12 characters wide, each state column as wide as
// its name or its widest count, and one blank. Tabs: a tab before every column but the date's.
void CMOXWorkflowReportFormatter::FormatReportUsingText(bool spaces) {
    const uint32_t states = m_lines->m_stateNames.GetCount();
    // A column widens to its widest count, so counts never run together.
    std::vector<uint32_t> widths(states + 1, 0);
    // Slot 0 stays unused so that widths can be indexed by state number. The added 1 is the
    // separating blank: a name of 4 characters with a widest count of 12345 gives max(5, 6) = 6.
    for (uint32_t k = 1; k <= states; ++k) widths[k] = CMOXBaseReportFormatter::CharacterLength(StateName(k)) + 1;
    // Only the space-aligned form pays for this pass. The bound on states keeps the index inside
    // widths when a line has more counts than there are names.
    for (uint32_t i = 1; spaces && i <= m_lines->GetCount(); ++i) {
        const CWorkflowReportByDateLine* line = m_lines->GetWorkflowReportLineAt(i);
        for (uint32_t k = 1; line && k <= line->GetCountCount() && k <= states; ++k)
            widths[k] = std::max(widths[k], CMOXBaseReportFormatter::CharacterLength(Number(line->GetCountAt(k))) + 1);
    }
    // Headings and counts both go through here, so a hidden state disappears from both and later
    // columns move up together. A count beyond the named states is still written, with width 0.
    const auto cell = [&](CZQString& text, const CZQString& value, uint32_t k) {
        if (!IsVisible(k)) return;
        if (!spaces) text.Append("\t");
        text.Append(value);
        const uint32_t width = k <= states ? widths[k] : 0;
        if (spaces) CMOXBaseReportFormatter::AppendBlanks(text, CMOXBaseReportFormatter::CharacterLength(value), width);
    };
    CZQString text;
    if (spaces) CMOXBaseReportFormatter::AppendBlanks(text, 0, kDateWidth);
    for (uint32_t k = 1; k <= states; ++k) cell(text, StateName(k), k);
    text.Append(Eol());
    Write(text);
    for (uint32_t i = 1; i <= m_lines->GetCount(); ++i) {
        const CWorkflowReportByDateLine* line = m_lines->GetWorkflowReportLineAt(i);
        if (!line) continue;
        text = RowDate(*line);
        // Measured in characters, like the state columns, and appended after the date so that the
        // first count starts under the first heading.
        if (spaces) CMOXBaseReportFormatter::AppendBlanks(text, CMOXBaseReportFormatter::CharacterLength(text), kDateWidth);
        for (uint32_t k = 1; k <= line->GetCountCount(); ++k) cell(text, Number(line->GetCountAt(k)), k);
        text.Append(Eol());
        Write(text);
    }
}

void CMOXWorkflowReportFormatter::FormatReportUsingHTML() {
    CZQString text;
    CMOXBaseReportFormatter::AppendDocumentStart(text, kReportName, true);
    CMOXBaseReportFormatter::AppendStyleSheet(text, m_styleSheet);
    CMOXBaseReportFormatter::AppendBodyStart(text, kReportName, Eol());
    Write(text);
    text = "<table>";
    text.Append(Eol());
    text.Append("<thead><tr class=ColumnHeaderClass><th>&nbsp;</th>");
    for (uint32_t k = 1; k <= m_lines->m_stateNames.GetCount(); ++k) {
        if (!IsVisible(k)) continue;
        // Copied because XtoE changes the string in place, while StateName hands out a const
        // reference to the list's own text.
        CZQString name = StateName(k);
        name.XtoE();
        text.Append("<th>");
        text.Append(name);
        text.Append("</th>");
    }
    text.Append("</tr></thead>");
    text.Append(Eol());
    Write(text);
    bool alternate = true;
    for (uint32_t i = 1; i <= m_lines->GetCount(); ++i) {
        const CWorkflowReportByDateLine* line = m_lines->GetWorkflowReportLineAt(i);
        if (!line) continue;
        Write(CZQString(alternate ? "<tr class=DataRowAltClass>" : "<tr class=DataRowClass>"));
        alternate = !alternate;
        CZQString date = RowDate(*line);
        date.XtoE();
        // The assignment starts the row's text afresh; the opening row tag has already been
        // written separately.
        text = "<td class=\"RowHeaderClass\">";
        text.Append(date);
        text.Append("</td>");
        for (uint32_t k = 1; k <= line->GetCountCount(); ++k) {
            if (!IsVisible(k)) continue;
            text.Append("<td align=right class=\"DataCellClass\">");
            text.Append(Number(line->GetCountAt(k)));
            text.Append("</td>");
        }
        text.Append("</tr>");
        text.Append(Eol());
        Write(text);
    }
    text = "</table></body></html>";
    text.Append(Eol());
    Write(text);
}
