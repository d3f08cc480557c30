/*
 * Builds a history report, as blank-padded text or as an HTML page, from a list of branch,
 * repository and file lines that may carry events. FormatReport picks one of two writers and runs
 * it inside the frame; both write a head with the date and the rule descriptions, then a block per
 * line, then a footer with counts. Rows go through Line to GetSingleHistReportLine, which fetches
 * its cells by column number. The current branch is carried along the walk: a branch line sets it
 * and the lines after it use it, so the list has to be visited in order.
 */
#include "reports/CMOXSummaryStyleHistoryReportFormatter.h"

#include "records/CHistoryReportLineList.h"
#include "records/CMOXBulkCustomFieldValue.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXReport.h"
#include "records/CMOXRule.h"
#include "reports/CMOXBaseReportFormatter.h"
#include "reports/CMOXHistoryEventFields.h"

namespace {

using namespace MOXHistoryEventFields;

const char* const kUnknownError = "An unknown error occurred while attempting to format the history report.";
// Column numbers from here on are custom field IDs, used unchanged: column 1003 looks up field
// 1003. Fixed columns have to stay below it.
constexpr uint32_t kFirstCustomFieldColumn = 1000;
const char* const* const kTitles = gslistHistoryReportColumns;
// The minus one keeps the array's last element out of the titles: an array of 5 elements would
// give 4 titles, columns 0 to 3.
constexpr uint32_t kTitleCount = sizeof gslistHistoryReportColumns / sizeof gslistHistoryReportColumns[0] - 1;
// The summary style gives the Label column no title.
constexpr uint32_t kLabelColumn = 7;

// The codes are replaced in a copy, so the constant titles and descriptions stay as they are.
CZQString Replaced(const char* text, const CMOXFieldDisplayNameList* names) {
    CZQString out(text);
    CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(out, names);
    return out;
}

// A null pointer becomes an empty cell.
CZQString Optional(const CZQString* text) { return text ? *text : CZQString(); }

// The event is asked for its value only when the field has a definition; otherwise
// CustomFieldValueText gets two nulls and settles the text.
CZQString CustomFieldText(uint32_t fieldID, const CMOXEvent& event, const CMOXCustomFieldList* fields) {
    const CMOXCustomField* definition = fields ? fields->FindCustomFieldWithFieldID(fieldID) : nullptr;
    return CMOXBaseReportFormatter::CustomFieldValueText(definition,
                                                         definition ? CustomFieldValue(event, fieldID) : nullptr);
}

// Appends each part to text.
template <typename... Parts>
CZQString& Add(CZQString& text, const Parts&... parts) {
    (text.Append(parts), ...);
    // The fold above appends from left to right, so the parts land in argument order. The
    // arguments themselves may be evaluated in any order before the call, so none may rely on a
    // side effect of another.
    return text;
}

// Takes the text by value and so leaves the caller's string alone.
CZQString Joined(CZQString text, const char* tail) { return Add(text, tail); }

bool IsTextFormat(int32_t format) { return format == 0 || format == 1; }

}  // namespace

// The columns and the difference options are taken from the report once, here, and both helpers
// accept a null report. The rules, in contrast, are read from the report while formatting, so the
// report has to live until then.
CMOXSummaryStyleHistoryReportFormatter::CMOXSummaryStyleHistoryReportFormatter(
    const CHistoryReportLineList* lines, const CZQString& styleSheet, CZQFile*& fileSlot, eEOLType eol,
    const CVRDateTime& reportDate, const CMOXHistoryReport* report, const CMOXFieldDisplayNameList* displayNames,
    const CZQString& outputPath, const CMOXCustomFieldList* customFields, CMOXHistoryDifferences::Fetch fetch,
    CMOXProgressTarget* progress)
    : CMOXReportFormatterFrame(fileSlot, eol, outputPath, kUnknownError),
      m_lines(lines),
      m_styleSheet(styleSheet),
      m_reportDate(reportDate),
      m_report(report),
      m_displayNames(displayNames),
      m_customFields(customFields),
      m_columns(ChosenColumns(report)),
      m_differences(DifferenceOptions(report), std::move(fetch)),
      m_progress(progress) {}

// A cancelled run reports the cancel text in place of whatever the frame holds. The text is static
// because the method returns a reference, which a local string would leave dangling.
const CZQString& CMOXSummaryStyleHistoryReportFormatter::GetErrorText() const {
    static const CZQString cancelled(CMOXHistoryReportProgress::kCancelledText);
    return m_progress.WasCancelled() ? cancelled : CMOXReportFormatterFrame::GetErrorText();
}

std::optional<structDiffReportOptions> CMOXSummaryStyleHistoryReportFormatter::DifferenceOptions(
    const CMOXHistoryReport* report) {
    // An empty optional, for a null report or one without differences, tells m_differences that
    // there are no options to work with.
    if (!report || !report->m_bIncludeDifferences) return std::nullopt;
    structDiffReportOptions options;
    options.ignoreCase = report->m_bDiffIgnoreCase;
    options.ignoreWhitespace = report->m_bDiffIgnoreWhiteSpace;
    options.ignoreWhitespaceAmount = report->m_bDiffIgnoreWhiteSpaceChanges;
    options.ignoreBlankLines = report->m_bDiffIgnoreBlankLines;
    options.limitDifferences = report->m_bDiffLimitDifferences;
    options.maxDifferences = report->m_nDiffMaxDifferences;
    options.contextLines = static_cast<int32_t>(report->m_nDiffContextLines);
    options.unifiedFormat = report->m_bDiffUnifiedFormat;
    return options;
}

// Keeps the column numbers in the report's order, repeated ones included. A null report gives no
// columns, since the loop condition tests it before the count.
std::vector<uint32_t> CMOXSummaryStyleHistoryReportFormatter::ChosenColumns(const CMOXHistoryReport* report) {
    std::vector<uint32_t> columns;
    for (uint32_t i = 1; report && i <= report->m_arrayFields.GetCount(); ++i)
        columns.push_back(report->m_arrayFields.GetUInt32At(i));
    return columns;
}

// Leaves the html and body elements open; the HTML form of Footer closes them, so the two have to
// be changed together.
CZQString CMOXSummaryStyleHistoryReportFormatter::DocumentHead(const CZQString& styleSheet, const char* sep) {
    CZQString head("<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                   "charset=UTF-8\"><title>Tavrin MOX History Report</title>");
    CMOXBaseReportFormatter::AppendStyleSheet(head, styleSheet);
    Add(head, "</head><body><h1 class=\"ReportTitleClass\">Tavrin MOX <span class=\"reportname\">| History "
              "Report</span></h1>", sep);
    return head;
}

bool CMOXSummaryStyleHistoryReportFormatter::FormatReport() {
    return RunFrame([this] {
        // The writers and the rule lines use both pointers without testing them again, so this
        // check has to come first. With one missing nothing is written, and RunFrame decides the
        // result.
        if (!m_report || !m_lines) return;
        if (IsTextFormat(m_report->m_eReportFormat))
            FormatReportUsingSpaces();
        else
            FormatReportUsingHTML();
    });
}

CZQString CMOXSummaryStyleHistoryReportFormatter::GetSingleHistReportFieldTitle(
    uint32_t column, const CMOXCustomFieldList* customFields, const CMOXFieldDisplayNameList* displayNames) {
    // The Label column is sorted out before the table lookup, which could otherwise supply a title
    // for 7. After the table, numbers up to 999 give an empty title, and from 1000 on the custom
    // field list is asked.
    if (column == kLabelColumn) return CZQString();
    if (column < kTitleCount) return Replaced(kTitles[column], displayNames);
    if (column < kFirstCustomFieldColumn || !customFields) return CZQString();
    const CMOXCustomField* definition = customFields->FindCustomFieldWithFieldID(column);
    return definition ? definition->GetName() : CZQString();
}

// Gives the plain text of one cell, without padding or escaping; GetSingleHistReportLine adds
// those for the format at hand. The column numbers must match the order of the titles in kTitles.
CZQString CMOXSummaryStyleHistoryReportFormatter::GetSingleHistReportField(
    uint32_t column, const CZQString& branch, const CZQString& path, const CMOXEvent& event,
    const CMOXCustomFieldList* customFields, const CMOXFieldDisplayNameList* displayNames) {
    CZQString storage;
    CZQString text;
    switch (column) {
        case 0: return branch;
        case 1: return path;
        // Version "0" is shown as an empty cell.
        case 2: return event.GetVersion() == CZQString("0") ? text : event.GetVersion();
        case 3: return event.GetUserName();
        case 4: return ShortDateTime(event);
        case 5: return Replaced(CMOXEvent::GetBasicDescription(event.GetEventType(), false), displayNames);
        case 6: return event.GetChangelistName();
        case 8: return event.GetComment();
        case 9: return Optional(SourceBranch(event));
        case 10: return Optional(DestinationBranch(event));
        case 11: return Optional(BranchVersion(event));
        case 12: return Optional(StateName(event));
        case 13:
        case 14:
        case 15: {
            // The three tracker columns share this code, and the offset from 13 picks the event
            // type that may fill the column. Column 14 takes types[1], the test case type, so an
            // event attached to a defect leaves it empty.
            const MOXEventType types[] = {kMOXEventAttachedToDefect, kMOXEventAttachedToTestCase,
                                          kMOXEventAttachedToRequirement};
            if (event.GetEventType() != types[column - 13]) return text;
            // Optional copies the text while storage is still alive, so the returned cell doesn't
            // depend on it.
            return Optional(TrackerItemNumber(event, storage));
        }
        case 16: return Optional(ShareName(event));
        default: break;
    }
    // Column 7 has no case above and ends here as empty text, like the other unlisted numbers
    // below 1000.
    return column < kFirstCustomFieldColumn ? text : CustomFieldText(column, event, customFields);
}

// Builds one row: the titles when event is null, otherwise the cells of that event. The widths
// matter for format 0 alone, so the other formats may pass an empty vector.
CZQString CMOXSummaryStyleHistoryReportFormatter::GetSingleHistReportLine(
    const std::vector<uint32_t>& columns, const std::vector<uint32_t>& widths, const CZQString& branch,
    const CZQString& path, const CMOXEvent* event, const CMOXCustomFieldList* customFields, int32_t format,
    const CMOXFieldDisplayNameList* displayNames, bool alternate) {
    CZQString row;
    // Formats other than 0 and 1 count as HTML; the HTML writer passes 2.
    const bool html = !IsTextFormat(format);
    if (html)
        row.Append(!event      ? "<thead><tr class=\"ColumnHeaderClass\">"
                   : alternate ? "<tr class=\"DataRowAltClass\">"
                               : "<tr class=\"DataRowClass\">");
    for (size_t i = 0; i < columns.size(); ++i) {
        const CZQString cell = event ? GetSingleHistReportField(columns[i], branch, path, *event, customFields,
                                                                displayNames)
                                     : GetSingleHistReportFieldTitle(columns[i], customFields, displayNames);
        if (format == 0) {
            row.Append(cell);
            // Padding starts at the cell's own length: "abc" in a width of 8 gets five blanks. A
            // cell as long as its width, or a column without a width, gets none, and no cell is
            // cut.
            for (uint32_t pad = cell.GetLength(); i < widths.size() && pad < widths[i]; ++pad) row.Append(" ");
        } else if (format == 1) {
            row.Append(cell);
            // The tab follows the last cell too, so a row ends with one.
            row.Append("\t");
        } else {
            row.Append(event ? "<td class=\"DataCellClass\">" : "<th>");
            row.Append(CMOXBaseReportFormatter::CellText(cell));
            row.Append(event ? "</td>" : "</th>");
        }
    }
    // Has to mirror the opening tags above: a title row closes its thead as well.
    if (html) row.Append(event ? "</tr>" : "</tr></thead>");
    return row;
}

// Widens the columns to fit one more row, titles for a null event. Widths only grow, so the rows
// can be measured in any order as long as the same vector is passed on.
void CMOXSummaryStyleHistoryReportFormatter::UpdateColumnWidthsWithLine(
    std::vector<uint32_t>& widths, const std::vector<uint32_t>& columns, const CZQString& branch,
    const CZQString& path, const CMOXEvent* event, const CMOXCustomFieldList* customFields,
    const CMOXFieldDisplayNameList* displayNames) {
    if (widths.size() < columns.size()) widths.resize(columns.size(), 0);
    for (size_t i = 0; i < columns.size(); ++i) {
        const CZQString text = event ? GetSingleHistReportField(columns[i], branch, path, *event, customFields,
                                                                displayNames)
                                     : GetSingleHistReportFieldTitle(columns[i], customFields, displayNames);
        // The 2 leaves at least two blanks after the longest measured cell: a longest cell of 10
        // gives a width of 12. An empty column still gets 2.
        if (text.GetLength() + 2 > widths[i]) widths[i] = text.GetLength() + 2;
    }
}

// Widths are worked out for one report line and its events, so the tables of two files need not
// line up. The branch cell is measured too, which is why m_currentBranch has to be set before this
// is called.
std::vector<uint32_t> CMOXSummaryStyleHistoryReportFormatter::ColumnWidths(const CHistoryReportLine& line) const {
    std::vector<uint32_t> widths(m_columns.size(), 0);
    UpdateColumnWidthsWithLine(widths, m_columns, m_currentBranch, line.m_path, nullptr, nullptr, m_displayNames);
    for (uint32_t e = 1; e <= line.m_events.GetCount(); ++e)
        if (const CMOXEvent* event = line.m_events.FetchMOXEventAt(e))
            UpdateColumnWidthsWithLine(widths, m_columns, m_currentBranch, line.m_path, event, m_customFields,
                                       m_displayNames);
    return widths;
}

CZQString CMOXSummaryStyleHistoryReportFormatter::Line(const CHistoryReportLine& line, const CMOXEvent* event,
                                                       const std::vector<uint32_t>& widths, int32_t format,
                                                       bool alternate) const {
    return GetSingleHistReportLine(m_columns, widths, m_currentBranch, line.m_path, event, m_customFields, format,
                                   m_displayNames, alternate);
}

// Describes the action filter for the report head. The tests go from wide to narrow: no rule, all
// actions, all change actions, and only then the single event types.
CZQString CMOXSummaryStyleHistoryReportFormatter::ActionsLine(bool html) const {
    // The cast gives null when there is no such rule and also when it is of another class; both
    // read as no restriction.
    const auto* rule = dynamic_cast<const CMOXHistoryMatchRule*>(
        m_report->m_listRules.FindRuleForType(CMOXRule::kCategoryItem, CMOXRule::kRuleHistoryMatch));
    const char* plain = html ? "<b>Actions of type:</b> " : "Actions of type: ";
    CZQString line;
    if (!rule) return Add(line, plain, "All actions");
    const bool negated = rule->m_negated != 0;
    line = negated ? (html ? "<b>Actions not of type:</b> " : "Actions not of type: ") : plain;
    if (rule->m_allActions) return Add(line, "All actions");
    if (rule->m_allChangeActions) return Add(line, "All change actions");
    CZQString names;
    // The counter is a plain integer because an enum can't be incremented. Types that aren't
    // reportable are left out even if the rule selects them.
    for (int16_t type = kMOXEventTypeFirst; type <= kMOXEventTypeLast; ++type) {
        const auto event = static_cast<MOXEventType>(type);
        if (!CMOXHistoryMatchRule::IsEventReportable(event) || !rule->IsEventSelectedInRule(event)) continue;
        if (!names.IsEmpty()) names.Append(", ");
        names.Append(Replaced(CMOXEvent::GetBasicDescription(event, true), m_displayNames));
    }
    // An empty list means opposite things: "not of type" with nothing named excludes nothing and
    // reads as all actions under the plain heading, while "of type" with nothing named matches no
    // action.
    if (names.IsEmpty()) {
        if (negated) return Joined(CZQString(plain), "All actions");
        return Add(line, "No Actions");
    }
    // The names are joined first and escaped once as a whole, which works because the ", " between
    // them holds no markup characters.
    return Add(line, html ? Escaped(names) : names);
}

// Describes the user filter in the same way, from the user rule inside the history match rule.
CZQString CMOXSummaryStyleHistoryReportFormatter::UsersLine(bool html) const {
    const auto* rule = dynamic_cast<const CMOXHistoryMatchRule*>(
        m_report->m_listRules.FindRuleForType(CMOXRule::kCategoryItem, CMOXRule::kRuleHistoryMatch));
    const char* plain = html ? "<b>User is in list:</b> " : "User is in list: ";
    CZQString line(plain);
    if (!rule) return Add(line, "All Users");
    const CMOXUserRule& users = rule->m_userRule;
    const bool negated = users.m_modifier == 1;
    // The current user setting is tested before the others and brings its own heading, so neither
    // the name list nor the all users setting shows beside it.
    if (users.m_currentUser)
        return CZQString(negated ? (html ? "<b>User is not:</b> Current User" : "User is not: Current User")
                                 : (html ? "<b>User is:</b> Current User" : "User is: Current User"));
    if (negated) line = html ? "<b>User is not in list:</b> " : "User is not in list: ";
    if (users.m_allUsers) return Add(line, "All Users");
    CZQString names;
    for (uint32_t i = 1; i <= users.m_userNames.GetCount(); ++i) {
        const CZQString* name = users.m_userNames.GetStringAt(i);
        if (!name) continue;
        if (!names.IsEmpty()) names.Append(", ");
        // Names are escaped one by one here, so the joined list below must not be escaped again.
        names.Append(html ? Escaped(*name) : *name);
    }
    // As with the actions, a negated empty list excludes nobody and reads as all users, and a
    // plain empty one as no users.
    if (names.IsEmpty()) return negated ? Joined(CZQString(plain), "All Users") : Add(line, "No Users");
    return Add(line, names);
}

CZQString CMOXSummaryStyleHistoryReportFormatter::TextTitleAndDate(const CVRDateTime& reportDate, const char* sep) {
    CZQString head("                          Tavrin MOX History Report");
    CZQString date;
    reportDate.GetLongDateTimeLocal(date);
    // The doubled separator leaves an empty line between the title and the date.
    return Add(head, sep, sep, "Date: ", date, sep);
}

// The counts come from the list's item types, so lines without events are included. The arguments
// have to follow the format strings exactly, and those differ: the HTML one puts a single
// separator before the counts and two after them, the text one sets a separator between the
// counts.
CZQString CMOXSummaryStyleHistoryReportFormatter::Footer(const CHistoryReportLineList& lines, bool html,
                                                         const char* sep) {
    CZQString out;
    const unsigned repositories = lines.GetItemTypeCount(CHistoryReportLine::kRepository);
    const unsigned files = lines.GetItemTypeCount(CHistoryReportLine::kFile);
    if (html)
        out.SafeFormat("%s<br><p><b>Number of Repositories: </b>%u<br><b>Number of Files: </b>%u</p>%s"
                       "</body></html>%s", sep, repositories, files, sep, sep);
    else
        out.SafeFormat("%sNumber of Repositories: %u%sNumber of Files: %u%s", sep, repositories, sep, files,
                       sep);
    return out;
}

// Writes the text form. Rows are built with format 0, which needs the widths of a whole block
// before its first row, so a line's events are walked twice: once in ColumnWidths and once for the
// output.
void CMOXSummaryStyleHistoryReportFormatter::FormatReportUsingSpaces() {
    CZQString head = TextTitleAndDate(m_reportDate, Eol());
    Add(head, ActionsLine(false), Eol(), UsersLine(false), Eol());
    Write(head);
    m_progress.Begin("Formatting data...");
    m_differences.SetProgress(&m_progress, true);
    // Indexed by item type, with an empty entry for 0. The range test below keeps other types from
    // reading past the array; they get no heading word.
    const char* const headings[] = {"", "Branch: ", "Repository: ", "File: "};
    for (uint32_t n = 1; n <= m_lines->GetCount(); ++n) {
        m_progress.Line(n, m_lines->GetCount());
        const CHistoryReportLine& line = *m_lines->GetHistoryReportLineAt(n);
        // Has to come before the widths and rows, which take the branch from here. Repository and
        // file lines leave it alone and so inherit the last branch.
        if (line.m_itemType == CHistoryReportLine::kBranch) m_currentBranch = line.m_name;
        const bool known = line.m_itemType >= 1 && line.m_itemType <= 3;
        CZQString text(Eol());
        text.Append(known ? headings[line.m_itemType] : "");
        Add(text, line.m_itemType == CHistoryReportLine::kBranch ? line.m_name : line.m_path, Eol());
        // A line without events is written as its heading only, without column titles.
        if (line.m_events.GetCount() > 0) {
            const std::vector<uint32_t> widths = ColumnWidths(line);
            Add(text, Line(line, nullptr, widths, 0, false), Eol());
            for (uint32_t e = 1; e <= line.m_events.GetCount(); ++e)
                if (const CMOXEvent* event = line.m_events.FetchMOXEventAt(e))
                    Add(text, Line(line, event, widths, 0, false), Eol(),
                        m_differences.TextBlock(line, *event, e, m_currentBranch, Eol()));
        }
        Write(text);
    }
    Write(Footer(*m_lines, false, Eol()));
}

// Writes the HTML form in the same order as the text form. No widths are measured, since the
// browser lays out the table.
void CMOXSummaryStyleHistoryReportFormatter::FormatReportUsingHTML() {
    CZQString head = DocumentHead(m_styleSheet, Eol());
    CZQString date;
    m_reportDate.GetLongDateTimeLocal(date);
    Add(head, "<p><b>Date:</b> ", Escaped(date), "<br>", ActionsLine(true), "<br>");
    Add(head, UsersLine(true), "</p>", Eol());
    Write(head);
    m_progress.Begin("Formatting report data...");
    m_differences.SetProgress(&m_progress, false);
    const char* const headings[] = {"", "Branch: ", "Repository: ", "File: "};
    for (uint32_t n = 1; n <= m_lines->GetCount(); ++n) {
        // Sets the label back to the text given to Begin when TakeLabelChanged reports a change,
        // before this line's progress is shown.
        if (m_progress.TakeLabelChanged()) m_progress.SetLabel("Formatting report data...");
        m_progress.Line(n, m_lines->GetCount());
        const CHistoryReportLine& line = *m_lines->GetHistoryReportLineAt(n);
        const bool isBranch = line.m_itemType == CHistoryReportLine::kBranch;
        const bool isFile = line.m_itemType == CHistoryReportLine::kFile;
        if (isBranch) m_currentBranch = line.m_name;
        const char* heading = line.m_itemType >= 1 && line.m_itemType <= 3 ? headings[line.m_itemType] : "";
        // Escaped once here, as both the short and the table form below insert the name straight
        // into the markup.
        const CZQString name = Escaped(isBranch ? line.m_name : line.m_path);
        CZQString text("<p><b>");
        // Without events there is no table, so the paragraph is closed at once and the rest of the
        // loop skipped.
        if (line.m_events.GetCount() == 0) {
            Add(text, heading, "</b>", name, "</p>");
            if (isBranch || isFile) text.Append(Eol());
            Write(text);
            continue;
        }
        Add(text, heading, "</b>", name, Eol(), "<table>");
        if (isFile) text.Append(Eol());
        Add(text, Line(line, nullptr, {}, 2, false), Eol());
        // The event's position e counts null entries as well, so it stays the position in the
        // list. Event rows of a file get the alternate row class, those of a branch or repository
        // the normal one. HTMLRow is given the column count less one: 4 for five columns.
        for (uint32_t e = 1; e <= line.m_events.GetCount(); ++e)
            if (const CMOXEvent* event = line.m_events.FetchMOXEventAt(e))
                Add(text, Line(line, event, {}, 2, isFile), Eol(),
                    m_differences.HTMLRow(line, *event, e, m_currentBranch,
                                          static_cast<int32_t>(m_columns.size()) - 1, Eol()));
        Add(text, "</table></p>", Eol());
        // Each line's block is written as soon as it is complete, so memory use follows the
        // largest block and not the whole report.
        Write(text);
    }
    // Has to be the last write, because it closes the page opened by DocumentHead.
    Write(Footer(*m_lines, true, Eol()));
}
