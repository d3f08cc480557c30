/*
 * Lays out event counts as a matrix with one row per trend line and one column per event type.
 * FormatReport passes three layout callbacks to the frame's RunFormat, and each one starts from
 * Columns, so the layouts agree on which types appear and in what order. Title supplies the column
 * headings, KeyText the first cell of a row, and the line's GetEventCount the numbers. The
 * space-aligned layout reads the lines once to measure and again to write, while the tab and HTML
 * layouts write as they go.
 */
#include "reports/CMOXTrendReportFormatter.h"

#include <string>

#include "records/CMOXEvent.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXReport.h"
#include "records/CMOXRule.h"
#include "records/CTrendReportLineList.h"
#include "reports/CMOXBaseReportFormatter.h"

namespace {

const char* const kUnknownError = "An unknown error occurred while attempting to format the trend report.";
const char* const kReportName = "Trend";
const char* const kShortMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// A formatted space-aligned cell holds at most this many bytes.
constexpr size_t kMaxCellBytes = 1024;

CZQString Number(uint32_t value) {
    CZQString text;
    text.SafeFormat("%u", value);
    return text;
}

// The text padded with blanks to the width, never cut to it; at most 1024 bytes.
void AppendCell(CZQString& out, const CZQString& text, uint32_t width) {
    // Length and width are both byte counts here. The limit is applied after padding and so bounds
    // the blanks too: a 5-byte text at width 2000 comes out as 1024 bytes.
    std::string cell(text.GetSafeStringPtr(), text.GetLength());
    if (cell.size() < width) cell.append(width - cell.size(), ' ');
    if (cell.size() > kMaxCellBytes) cell.resize(kMaxCellBytes);
    out.AppendRawBytes(cell.data(), static_cast<int>(cell.size()));
}

CZQString ShortDate(const CVRDateTime& date) {
    CZQString text;
    date.GetShortDateLocal(text);
    return text;
}

}  // namespace

// The style sheet is held as a string of its own, but lines, report and display names are kept as
// bare pointers and must stay alive until FormatReport has returned.
CMOXTrendReportFormatter::CMOXTrendReportFormatter(const CTrendReportLineList* lines, const CZQString& styleSheet,
                                                   const CMOXReport* report, CZQFile*& fileSlot, eEOLType eol,
                                                   const CMOXFieldDisplayNameList* displayNames,
                                                   const CZQString& outputPath)
    : CMOXReportFormatterFrame(fileSlot, eol, outputPath, kUnknownError),
      m_lines(lines),
      m_styleSheet(styleSheet),
      m_report(report),
      m_displayNames(displayNames) {}

bool CMOXTrendReportFormatter::FormatReport() {
    // A null report is given format 0 only so that the pointer is not read. The second argument
    // reports whether both objects exist, which the callbacks and Columns rely on without
    // checking.
    return RunFormat(
        m_report ? m_report->m_eReportFormat : 0, m_report && m_lines, [this] { FormatReportUsingSpaces(); },
        [this] { FormatReportUsingTabs(); }, [this] { FormatReportUsingHTML(); });
}

// The casts are unchecked: the list type alone decides which line class is assumed, so the line
// must come from the list passed with it. A list type without a case falls through to the final
// return.
CZQString CMOXTrendReportFormatter::KeyText(const CTrendReportLineList& list, const CEventTypeCount& line) {
    switch (list.GetListType()) {
        case CTrendReportLineList::kByUser:
            return static_cast<const CTrendReportByUserLine&>(line).m_userName;
        case CTrendReportLineList::kByDay:
            return ShortDate(static_cast<const CTrendReportByDayLine&>(line).m_day);
        case CTrendReportLineList::kByWeek: {
            const auto& period = static_cast<const CTrendReportByTimePeriodLine&>(line);
            CZQString text = ShortDate(period.m_start);
            text.Append("-");
            text.Append(ShortDate(period.m_end));
            return text;
        }
        case CTrendReportLineList::kByMonth: {
            const auto& period = static_cast<const CTrendReportByTimePeriodLine&>(line);
            // The month is range-checked before it indexes the name table. A start in month 3 of
            // 2024 gives "Mar/2024"; a month outside 1 to 12 leaves the name empty and gives
            // "/2024".
            const short month = period.m_start.GetMonthLocal();
            CZQString text(month >= 1 && month <= 12 ? kShortMonthNames[month - 1] : "");
            text.Append("/");
            text.Append(Number(static_cast<uint32_t>(period.m_start.GetYearLocal())));
            return text;
        }
    }
    return CZQString("unknown");
}

std::vector<int32_t> CMOXTrendReportFormatter::Columns() const {
    // A missing rule and a found rule of another class both end as null here, and null means that
    // no event type is filtered out.
    const auto* rule = dynamic_cast<const CMOXHistoryMatchRule*>(
        m_report->m_listRules.FindRuleForType(CMOXRule::kCategoryItem, CMOXRule::kRuleHistoryMatch));
    std::vector<int32_t> columns;
    // Both bounds are inclusive. The result can be empty when the rule includes none of the types,
    // so callers must not assume a first or last column.
    for (int32_t type = kMOXEventTypeFirst; type <= kMOXEventTypeLast; ++type)
        if (!rule || rule->IsEventTypeIncludedInRule(static_cast<MOXEventType>(type))) columns.push_back(type);
    return columns;
}

CZQString CMOXTrendReportFormatter::Title(int32_t type) const {
    CZQString title(CMOXEvent::GetBasicDescription(static_cast<MOXEventType>(type), true));
    // Only the titles of these three attachment events go through the replacement; the others are
    // used exactly as GetBasicDescription returns them.
    if (type == kMOXEventAttachedToDefect || type == kMOXEventAttachedToTestCase ||
        type == kMOXEventAttachedToRequirement)
        CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(title, m_displayNames);
    return title;
}

// Each column as wide as its widest text (the title before its field codes
// are replaced) and one blank; the last column without the blank.
void CMOXTrendReportFormatter::FormatReportUsingSpaces() {
    const std::vector<int32_t> columns = Columns();
    uint32_t keyWidth = 0;
    std::vector<uint32_t> widths;
    for (int32_t type : columns)
        widths.push_back(CZQString(CMOXEvent::GetBasicDescription(static_cast<MOXEventType>(type), true)).GetLength());
    // Measuring pass: widths[c] belongs to columns[c], and each starts at its title's length and
    // grows to the longest count in digits. The list is counted from 1, the vectors from 0.
    for (uint32_t i = 1; i <= m_lines->GetCount(); ++i) {
        const CEventTypeCount& line = *m_lines->GetTrendLineAt(i);
        keyWidth = std::max(keyWidth, KeyText(*m_lines, line).GetLength());
        for (size_t c = 0; c < columns.size(); ++c)
            widths[c] = std::max(widths[c], Number(line.GetEventCount(columns[c])).GetLength());
    }
    // Room for the separating blank is added to every column and then taken back from the last
    // one. Two columns measured at 4 and 3 become 5 and 3, and a longest key of 5 gives a key
    // column of 6.
    ++keyWidth;
    for (uint32_t& width : widths) ++width;
    // Calling back on an empty vector is undefined, and a rule that includes no event type leaves
    // no widths.
    if (!widths.empty()) --widths.back();
    CZQString text;
    // An empty cell over the key column moves the titles above their counts.
    AppendCell(text, CZQString(), keyWidth);
    for (size_t c = 0; c < columns.size(); ++c) AppendCell(text, Title(columns[c]), widths[c]);
    text.Append(Eol());
    Write(text);
    for (uint32_t i = 1; i <= m_lines->GetCount(); ++i) {
        const CEventTypeCount& line = *m_lines->GetTrendLineAt(i);
        text = CZQString();
        AppendCell(text, KeyText(*m_lines, line), keyWidth);
        for (size_t c = 0; c < columns.size(); ++c) AppendCell(text, Number(line.GetEventCount(columns[c])), widths[c]);
        text.Append(Eol());
        Write(text);
    }
}

void CMOXTrendReportFormatter::FormatReportUsingTabs() {
    const std::vector<int32_t> columns = Columns();
    CZQString text;
    // The tab goes before each title, so the header starts with an empty cell above the keys and
    // has as many tabs as every row.
    for (int32_t type : columns) {
        text.Append("\t");
        text.Append(Title(type));
    }
    text.Append(Eol());
    Write(text);
    for (uint32_t i = 1; i <= m_lines->GetCount(); ++i) {
        const CEventTypeCount& line = *m_lines->GetTrendLineAt(i);
        text = KeyText(*m_lines, line);
        for (int32_t type : columns) {
            text.Append("\t");
            text.Append(Number(line.GetEventCount(type)));
        }
        text.Append(Eol());
        Write(text);
    }
}

void CMOXTrendReportFormatter::FormatReportUsingHTML() {
    const std::vector<int32_t> columns = Columns();
    CZQString text;
    CMOXBaseReportFormatter::AppendDocumentStart(text, kReportName, true);
    CMOXBaseReportFormatter::AppendStyleSheet(text, m_styleSheet);
    CMOXBaseReportFormatter::AppendBodyStart(text, kReportName, Eol());
    Write(text);
    text = "<table>";
    text.Append(Eol());
    text.Append("<thead><tr class=ColumnHeaderClass><th>&nbsp;</th>");
    for (int32_t type : columns) {
        // XtoE changes the string in place and is applied to the title alone, before the
        // surrounding tags are added, so the markup stays untouched.
        CZQString title = Title(type);
        title.XtoE();
        text.Append("<th>");
        text.Append(title);
        text.Append("</th>");
    }
    text.Append("</tr></thead>");
    text.Append(Eol());
    Write(text);
    for (uint32_t i = 1; i <= m_lines->GetCount(); ++i) {
        const CEventTypeCount& line = *m_lines->GetTrendLineAt(i);
        CZQString key = KeyText(*m_lines, line);
        key.XtoE();
        text = i % 2 == 1 ? "<tr class=DataRowAltClass>" : "<tr class=DataRowClass>";
        text.Append("<td class=\"RowHeaderClass\">");
        text.Append(key);
        text.Append("</td>");
        for (int32_t type : columns) {
            text.Append("<td align=right class=\"DataCellClass\">");
            text.Append(Number(line.GetEventCount(type)));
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
