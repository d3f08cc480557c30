/*
 * Turns a list of event-path relations into a six-column table in one of three layouts.
 * FormatReport hands the frame's RunFormat one callback per layout, and each callback walks the
 * relations from 1 to GetCount, drops incomplete ones with Shown, takes the first five texts from
 * CellsOf and adds the comment itself. The space-aligned layout walks the list twice, since its
 * column widths must be known before the header goes out; the other two need a single pass.
 */
#include "reports/CMOXTableStyleHistoryReportFormatter_Ver4.h"

#include <array>

#include "records/CMOXEvent.h"
#include "reports/CEventPathRelationList.h"
#include "reports/CMOXHistoryEventFields.h"

namespace {

using namespace MOXHistoryEventFields;

const char* const kUnknownError = "An unknown error occurred while attempting to format the history report.";
using Relation = CEventPathRelationList::CEventPathRelation;
using Cells = std::array<CZQString, 5>;

// CellsOf dereferences both pointers, so every loop passes a relation through here first. A
// skipped relation leaves no blank row.
bool Shown(const Relation* relation) { return relation && relation->m_path && relation->m_event; }

// Path, user, date-time, the action (named or described) and changelist.
Cells CellsOf(const Relation& r, bool described) {
    const CMOXEvent& event = *r.m_event;
    CZQString action;
    if (described)
        event.GetDetailedEventDescription(action);
    else
        action = CMOXEvent::GetBasicDescription(event.GetEventType(), true);
    return {*r.m_path, event.GetUserName(), ShortDateTime(event), action, event.GetChangelistName()};
}

// Pads but never cuts: a text of length 4 at width 10 gets six blanks, one of length 10 or more
// gets none. Counting up from the length avoids an unsigned subtraction that would wrap for a
// longer text.
void AppendPadded(CZQString& out, const CZQString& text, uint32_t width) {
    out.Append(text);
    for (uint32_t n = text.GetLength(); n < width; ++n) out.Append(" ");
}

}  // namespace

CMOXTableStyleHistoryReportFormatter_Ver4::CMOXTableStyleHistoryReportFormatter_Ver4(
    const CEventPathRelationList* relations, CZQFile*& fileSlot, eEOLType eol, const CZQString& outputPath)
    : CMOXReportFormatterFrame(fileSlot, eol, outputPath, kUnknownError), m_relations(relations) {}

bool CMOXTableStyleHistoryReportFormatter_Ver4::FormatReport(int32_t format) {
    // The second argument tells the frame whether there is a list at all, because the callbacks
    // dereference m_relations unchecked.
    return RunFormat(
        format, m_relations != nullptr, [this] { FormatReportUsingSpaces(); }, [this] { FormatReportUsingTabs(); },
        [this] { FormatReportUsingHTML(); });
}

CZQString CMOXTableStyleHistoryReportFormatter_Ver4::OneLineComment(const CZQString& comment) {
    CZQString out(comment);
    // The pair is replaced first so that it yields one blank. In the opposite order the line feed
    // would already be gone and the carriage return would stay in the text.
    out.ReplaceCharSequence("\r\n", " ");
    out.ReplaceChar("\n\t", ' ');
    // Trimming follows the replacements because breaks and tabs at the ends are blanks by now. A
    // comment made only of them becomes empty, which the text layouts test for.
    out.TrimLeft();
    out.TrimRight();
    return out;
}

void CMOXTableStyleHistoryReportFormatter_Ver4::FormatReportUsingSpaces() {
    const Cells titles = {"Path", "User", "Date/Time", "Action", "Changelist"};
    std::array<uint32_t, 5> widths{};
    for (size_t c = 0; c < widths.size(); ++c) widths[c] = titles[c].GetLength();
    for (uint32_t i = 1; i <= m_relations->GetCount(); ++i) {
        const Relation* r = m_relations->GetEventPathRelation(i);
        if (!Shown(r)) continue;
        // The widths fit only if this pass skips the same relations and asks for the same short
        // action names as the writing pass.
        const Cells cells = CellsOf(*r, false);
        for (size_t c = 0; c < widths.size(); ++c)
            if (cells[c].GetLength() > widths[c]) widths[c] = cells[c].GetLength();
    }
    auto line = [&](const Cells& cells, const CZQString& comment) {
        CZQString out;
        for (size_t c = 0; c < cells.size(); ++c) {
            if (c > 0) out.Append(" ");
            AppendPadded(out, cells[c], widths[c]);
        }
        // The comment is the last column, so it is neither measured nor padded.
        if (!comment.IsEmpty()) {
            out.Append(" ");
            out.Append(comment);
        }
        out.Append(Eol());
        return out;
    };
    Write(line(titles, CZQString("Comments")));
    for (uint32_t i = 1; i <= m_relations->GetCount(); ++i) {
        const Relation* r = m_relations->GetEventPathRelation(i);
        if (Shown(r)) Write(line(CellsOf(*r, false), OneLineComment(r->m_event->GetComment())));
    }
}

void CMOXTableStyleHistoryReportFormatter_Ver4::FormatReportUsingTabs() {
    CZQString header("Path\tUser\tDate/Time\tAction\tChangelist\tComments");
    header.Append(Eol());
    Write(header);
    for (uint32_t i = 1; i <= m_relations->GetCount(); ++i) {
        const Relation* r = m_relations->GetEventPathRelation(i);
        if (!Shown(r)) continue;
        CZQString row;
        bool first = true;
        // Iterates by value because the cell is changed before it is appended: a tab inside a path
        // would shift the columns after it.
        for (CZQString cell : CellsOf(*r, true)) {
            if (!first) row.Append("\t");
            first = false;
            cell.ReplaceChar('\t', ' ');
            row.Append(cell);
        }
        const CZQString comment = OneLineComment(r->m_event->GetComment());
        // A row without a comment ends after the changelist, with four tabs against the header's
        // five.
        if (!comment.IsEmpty()) {
            row.Append("\t");
            row.Append(comment);
        }
        row.Append(Eol());
        Write(row);
    }
}

void CMOXTableStyleHistoryReportFormatter_Ver4::FormatReportUsingHTML() {
    CZQString head("<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
                   "<title>Tavrin MOX History Report</title></head><body><h1><center>Tavrin MOX History Report"
                   "</center></h1>");
    head.Append(Eol());
    head.Append("<table border><tr><th>Path</th><th>User</th><th>Date/Time</th><th>Action</th><th>Changelist</th>"
                "<th>Comments</th></tr>");
    head.Append(Eol());
    Write(head);
    for (uint32_t i = 1; i <= m_relations->GetCount(); ++i) {
        const Relation* r = m_relations->GetEventPathRelation(i);
        if (!Shown(r)) continue;
        CZQString row("<tr>");
        for (const CZQString& cell : CellsOf(*r, true)) {
            row.Append("<td>");
            row.Append(Escaped(cell));
            row.Append("</td>");
        }
        CZQString comment(r->m_event->GetComment());
        comment.TrimLeft();
        comment.TrimRight();
        row.Append("<td>");
        // The placeholder bypasses Escaped, which would turn its ampersand into visible text.
        row.Append(comment.IsEmpty() ? CZQString("&nbsp;") : Escaped(comment));
        row.Append("</td></tr>");
        row.Append(Eol());
        Write(row);
    }
    CZQString tail("</table></body></html>");
    tail.Append(Eol());
    Write(tail);
}
