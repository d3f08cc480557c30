/*
 * Turns a list of report lines, each with its own events, into a history report, and leaves the
 * file handling to the base class frame. FormatReport runs one of two writers inside RunFrame;
 * both write a header built from the filter, then one block per line, then the footer shared with
 * the newer summary formatter. The text writer must measure a line's events before it can align
 * them, while the HTML writer emits each row directly. Both remember the latest branch line in
 * m_currentBranch, because the difference blocks of later lines need it, so a branch must come
 * before its repositories and files.
 */
#include "reports/CMOXSummaryStyleHistoryReportFormatter_Ver4.h"

#include <vector>

#include "records/CHistoryReportLineList.h"
#include "records/CMOXEvent.h"
#include "reports/CMOXHistoryEventFields.h"
#include "reports/CMOXSummaryStyleHistoryReportFormatter.h"

namespace {

using namespace MOXHistoryEventFields;

const char* const kUnknownError = "An unknown error occurred while attempting to format the history report.";
using Summary = CMOXSummaryStyleHistoryReportFormatter;
// Indexed by m_itemType, with the empty entry at 0 keeping the three headings at 1 to 3. Heading
// checks the range before indexing, so any other type gets an empty heading.
const char* const kHeadings[] = {"", "Branch: ", "Repository: ", "File: "};

// Returns finished markup: an empty value becomes a non-breaking space so that its table cell
// still has content, and any other value is escaped here. Escaping the result again would show the
// entity as text.
CZQString OrSpace(const CZQString& text) { return text.IsEmpty() ? CZQString("&nbsp;") : Escaped(text); }

const char* Heading(const CHistoryReportLine& line) {
    return line.m_itemType >= 1 && line.m_itemType <= 3 ? kHeadings[line.m_itemType] : "";
}

// Branch lines are shown by name, all other lines by path. The result refers into the line, so the
// line must outlive its use.
const CZQString& Shown(const CHistoryReportLine& line) {
    return line.m_itemType == CHistoryReportLine::kBranch ? line.m_name : line.m_path;
}

// Pads with spaces up to width but doesn't cut longer text. With width 5, "ab" becomes three
// spaces and "ab" when right is set, otherwise "ab" and three spaces.
void AppendAligned(CZQString& out, const CZQString& text, uint32_t width, bool right) {
    if (!right) out.Append(text);
    for (uint32_t n = text.GetLength(); n < width; ++n) out.Append(" ");
    if (right) out.Append(text);
}

// Decides whether a line gets a changelist column: one event with a changelist name is enough.
// Event positions start at 1, and null events are skipped.
bool AnyChangelist(const CHistoryReportLine& line) {
    for (uint32_t e = 1; e <= line.m_events.GetCount(); ++e)
        if (const CMOXEvent* event = line.m_events.FetchMOXEventAt(e))
            if (!event->GetChangelistName().IsEmpty()) return true;
    return false;
}

}  // namespace

// The filter is held by value, but the lines are only pointed to and must stay alive until
// FormatReport has finished.
CMOXSummaryStyleHistoryReportFormatter_Ver4::CMOXSummaryStyleHistoryReportFormatter_Ver4(
    const CHistoryReportLineList* lines, CZQFile*& fileSlot, eEOLType eol, const CVRDateTime& reportDate,
    const CEventFilter& filter, const CZQString& outputPath, const structDiffReportOptions* differences,
    CMOXHistoryDifferences::Fetch fetch, CMOXProgressTarget* progress)
    : CMOXReportFormatterFrame(fileSlot, eol, outputPath, kUnknownError),
      m_lines(lines),
      m_reportDate(reportDate),
      m_filter(filter),
      m_differences(differences, std::move(fetch)),
      m_progress(progress) {}

// Cancellation takes precedence over the frame's own error text. The text is static because the
// method returns a reference, which must stay valid after the call.
const CZQString& CMOXSummaryStyleHistoryReportFormatter_Ver4::GetErrorText() const {
    static const CZQString cancelled(CMOXHistoryReportProgress::kCancelledText);
    return m_progress.WasCancelled() ? cancelled : CMOXReportFormatterFrame::GetErrorText();
}

bool CMOXSummaryStyleHistoryReportFormatter_Ver4::FormatReport(bool html) {
    return RunFrame([this, html] {
        // Without lines the frame still runs, but neither header nor footer is written.
        if (!m_lines) return;
        if (html)
            FormatReportUsingHTML();
        else
            FormatReportUsingSpaces();
    });
}

void CMOXSummaryStyleHistoryReportFormatter_Ver4::BuildSelectedEventsString(CZQString& out) const {
    out = CZQString();
    bool allChanges = true;
    // All thirteen types must be selected for the short phrase. If one is missing, the selected
    // types are listed by name instead; if all are there, further selected types aren't mentioned.
    for (int type : {1, 4, 5, 6, 7, 10, 13, 14, 27, 28, 29, 35, 39})
        allChanges = allChanges && m_filter.IsEventIncludedInFilter(type);
    if (allChanges) {
        out = "All change actions";
        return;
    }
    for (int16_t type = kMOXEventTypeFirst; type <= kMOXEventTypeLast; ++type) {
        if (!m_filter.IsEventIncludedInFilter(type)) continue;
        if (!out.IsEmpty()) out.Append(", ");
        out.Append(CMOXEvent::GetBasicDescription(static_cast<MOXEventType>(type), true));
    }
}

// The number of names in the filter decides on "All Users", not the joined text. With html set the
// names come back escaped, so the caller must append the result as it is.
CZQString CMOXSummaryStyleHistoryReportFormatter_Ver4::UsersText(bool html) const {
    CZQString out;
    for (uint32_t i = 1; i <= m_filter.m_userNames.GetCount(); ++i) {
        const CZQString* name = m_filter.m_userNames.GetStringAt(i);
        if (!name) continue;
        if (!out.IsEmpty()) out.Append(", ");
        out.Append(html ? Escaped(*name) : *name);
    }
    return m_filter.m_userNames.GetCount() == 0 ? CZQString("All Users") : out;
}

CZQString CMOXSummaryStyleHistoryReportFormatter_Ver4::ActionText(const CMOXEvent& event,
                                                                   const CHistoryReportLine& line) {
    CZQString action;
    if (line.m_itemType == CHistoryReportLine::kFile) {
        // A share is worded as "Shared to" only if its target differs from the file this line is
        // about. A share without a name, or one naming this same file, falls through to the
        // detailed description.
        const CZQString* share = event.GetEventType() == kMOXEventSharedFile
                                     ? MOXHistoryEventFields::ShareName(event) : nullptr;
        if (share && share->Compare(line.m_path, true) != 0) {
            action = "Shared to ";
            action.Append(*share);
            return action;
        }
        if (event.GetEventType() == kMOXEventLabeled) return CZQString(CMOXEvent::GetBasicDescription(kMOXEventLabeled, true));
    }
    event.GetDetailedEventDescription(action);
    return action;
}

// Works in two passes: the first collects the cells and the widest text of each column, the second
// writes the aligned rows. On a file line with users "ann" and "roberta" the user column is 7
// wide, so "ann" is followed by four spaces; on a branch or repository line those spaces come
// first.
CZQString CMOXSummaryStyleHistoryReportFormatter_Ver4::TextEvents(const CHistoryReportLine& line) {
    const bool isFile = line.m_itemType == CHistoryReportLine::kFile;
    const bool isRepo = line.m_itemType == CHistoryReportLine::kRepository;
    const bool changelists = (isFile || isRepo) && AnyChangelist(line);
    // Cells per event: version, user, date-time, action, changelist, label;
    // each column shown or not, right-aligned or not.
    const bool shown[] = {isFile, true, true, true, changelists, isFile};
    // Same column order as shown and as the first six cells of a row. Users are right-aligned
    // except on file lines, and actions only on branch lines.
    const bool right[] = {true, !isFile, false, !isFile && !isRepo, false, false};
    std::vector<std::vector<CZQString>> rows;
    std::vector<const CMOXEvent*> events;
    std::vector<uint32_t> positions;
    std::vector<uint32_t> widths(6, 0);
    for (uint32_t e = 1; e <= line.m_events.GetCount(); ++e) {
        const CMOXEvent* event = line.m_events.FetchMOXEventAt(e);
        if (!event) continue;
        events.push_back(event);
        // Keeps the event's place in the line's list, since skipped null events make the row index
        // differ. If the second of three events is null, the third is row 1 here but position 3.
        positions.push_back(e);
        // The seventh cell, the comment, has no width and takes no part in alignment. It is
        // appended last, and only when it isn't empty.
        rows.push_back({event->GetVersion(), event->GetUserName(), ShortDateTime(*event), ActionText(*event, line),
                        event->GetChangelistName(), event->GetLabel(), event->GetComment()});
        for (size_t c = 0; c < widths.size(); ++c)
            if (rows.back()[c].GetLength() > widths[c]) widths[c] = rows.back()[c].GetLength();
    }
    CZQString out;
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        bool first = true;
        for (size_t c = 0; c < widths.size(); ++c) {
            if (!shown[c]) continue;
            // The separator precedes every shown column but the first, so a hidden column leaves
            // no gap.
            if (!first) out.Append(" ");
            first = false;
            AppendAligned(out, row[c], widths[c], right[c]);
        }
        if (!row[6].IsEmpty()) {
            out.Append(" ");
            out.Append(row[6]);
        }
        out.Append(Eol());
        out.Append(m_differences.TextBlock(line, *events[r], positions[r], m_currentBranch, Eol()));
    }
    return out;
}

void CMOXSummaryStyleHistoryReportFormatter_Ver4::FormatReportUsingSpaces() {
    CZQString head = Summary::TextTitleAndDate(m_reportDate, Eol());
    CZQString actions;
    BuildSelectedEventsString(actions);
    head.Append("Actions: ");
    head.Append(actions);
    head.Append(Eol());
    head.Append("Users: ");
    head.Append(UsersText(false));
    head.Append(Eol());
    Write(head);
    m_progress.Begin("Formatting data...");
    m_differences.SetProgress(&m_progress, true);
    for (uint32_t n = 1; n <= m_lines->GetCount(); ++n) {
        m_progress.Line(n, m_lines->GetCount());
        const CHistoryReportLine& line = *m_lines->GetHistoryReportLineAt(n);
        // Set before TextEvents runs, which hands it to the difference blocks. It keeps its value
        // through the repository and file lines until the next branch line.
        if (line.m_itemType == CHistoryReportLine::kBranch) m_currentBranch = line.m_name;
        CZQString text(Eol());
        text.Append(Heading(line));
        text.Append(Shown(line));
        text.Append(Eol());
        text.Append(TextEvents(line));
        Write(text);
    }
    Write(Summary::Footer(*m_lines, false, Eol()));
}

// Header and data cells depend on the same two flags, isFile and changelists, and must stay in the
// same order, or values end up under the wrong title. The closing paragraph tag at the end matches
// the one opened by FormatReportUsingHTML.
CZQString CMOXSummaryStyleHistoryReportFormatter_Ver4::HTMLEvents(const CHistoryReportLine& line) {
    const bool isFile = line.m_itemType == CHistoryReportLine::kFile;
    const bool isBranch = line.m_itemType == CHistoryReportLine::kBranch;
    const bool changelists = !isBranch && AnyChangelist(line);
    CZQString out("<table><tr>");
    if (isFile) out.Append("<td><b>Version</b></td>");
    out.Append("<td><b>User</b></td><td><b>Date/Time</b></td><td><b>Action</b></td>");
    if (changelists) out.Append("<td><b>Changelist</b></td>");
    if (isFile) out.Append("<td><b>Label</b></td>");
    out.Append("<td><b>Comments</b></td></tr>");
    out.Append(Eol());
    for (uint32_t e = 1; e <= line.m_events.GetCount(); ++e) {
        const CMOXEvent* event = line.m_events.FetchMOXEventAt(e);
        if (!event) continue;
        out.Append("<tr>");
        if (isFile) {
            out.Append("<td align=right>");
            out.Append(Escaped(event->GetVersion()));
            out.Append("</td>");
        }
        out.Append("<td>");
        out.Append(Escaped(event->GetUserName()));
        out.Append("</td><td>");
        out.Append(Escaped(ShortDateTime(*event)));
        out.Append("</td><td>");
        out.Append(Escaped(ActionText(*event, line)));
        out.Append("</td>");
        if (changelists) {
            out.Append("<td>");
            out.Append(OrSpace(event->GetChangelistName()));
            out.Append("</td>");
        }
        if (isFile) {
            out.Append("<td>");
            out.Append(OrSpace(event->GetLabel()));
            out.Append("</td>");
        }
        out.Append("<td>");
        out.Append(OrSpace(event->GetComment()));
        out.Append("</td></tr>");
        out.Append(Eol());
        out.Append(m_differences.HTMLRow(line, *event, e, m_currentBranch, 5, Eol()));
    }
    out.Append("</table></p>");
    out.Append(Eol());
    return out;
}

void CMOXSummaryStyleHistoryReportFormatter_Ver4::FormatReportUsingHTML() {
    CZQString head("<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
                   "<title>Tavrin MOX History Report</title></head><body><h1><center>Tavrin MOX History Report"
                   "</center></h1>");
    head.Append(Eol());
    CZQString date, actions;
    m_reportDate.GetLongDateTimeLocal(date);
    BuildSelectedEventsString(actions);
    head.Append("<p><b>Date:</b> ");
    head.Append(Escaped(date));
    head.Append("<br><b>Actions:</b> ");
    head.Append(Escaped(actions));
    head.Append("<br><b>Users:</b> ");
    head.Append(UsersText(true));
    head.Append("</p>");
    head.Append(Eol());
    Write(head);
    m_progress.Begin("Formatting report data...");
    m_differences.SetProgress(&m_progress, false);
    for (uint32_t n = 1; n <= m_lines->GetCount(); ++n) {
        // Puts the loop's own label back if it was changed since the last line, before progress
        // for the next line is shown.
        if (m_progress.TakeLabelChanged()) m_progress.SetLabel("Formatting report data...");
        m_progress.Line(n, m_lines->GetCount());
        const CHistoryReportLine& line = *m_lines->GetHistoryReportLineAt(n);
        if (line.m_itemType == CHistoryReportLine::kBranch) m_currentBranch = line.m_name;
        CZQString text("<p><b>");
        text.Append(Heading(line));
        text.Append("</b>");
        text.Append(Escaped(Shown(line)));
        // A line without events gets no table, so its paragraph is closed here and not in
        // HTMLEvents. For a repository the line end is left out too, so the next block follows on
        // the same output line.
        if (line.m_events.GetCount() == 0) {
            text.Append("</p>");
            if (line.m_itemType != CHistoryReportLine::kRepository) text.Append(Eol());
        } else {
            text.Append(Eol());
            text.Append(HTMLEvents(line));
        }
        Write(text);
    }
    Write(Summary::Footer(*m_lines, true, Eol()));
}
