/*
 * Turns a list of log entries into one report, an HTML page or tab-separated lines, and hands the
 * text to the frame's Write piece by piece. FormatReport runs the chosen writer inside RunFrame,
 * so the writers build text and leave the file to the frame. Both put out a heading, then walk the
 * list and skip null entries, with the same columns in the same order, so a new column has to go
 * into both. The list is only stored at construction and has to stay valid until FormatReport has
 * returned.
 */
#include "reports/CMOXServerLogReportFormatter.h"

#include <string>

#include "foundation/files/CZQFile.h"
#include "records/CZQLogMessage.h"

namespace {

constexpr const char* kUnknownError = "An unknown error occurred while attempting to format the server log report.";

// A text as HTML cell content: every markup character is an entity, line
// breaks stay.
CZQString Escaped(const CZQString& text) {
    // Going byte by byte is enough for UTF-8: the bytes of a multi-byte character are all above
    // 0x7F and match none of the five cases. The text "a<b" grows from 3 to 6 bytes.
    const char* p = text.GetSafeStringPtr();
    std::string out;
    // The extra 16 bytes only save a reallocation when there are few entities; the string grows
    // past them if needed.
    out.reserve(text.GetLength() + 16);
    for (; *p; ++p) {
        switch (*p) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += *p;
        }
    }
    return CZQString(out.c_str());
}

CZQString Date(const CZQLogMessage& entry) {
    CZQString out;
    entry.m_logDate.GetShortDateTimeLocal(out, true, false);
    return out;
}

CZQString Number(int32_t value) {
    CZQString out;
    out.SafeFormat("%d", static_cast<int>(value));
    return out;
}

// The message on one text line: line breaks and tabs become blanks, the
// ends trimmed (a lone CR stays).
CZQString OneLine(const CZQString& message) {
    std::string text = message.GetSafeStringPtr();
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR LF pair gives one blank, so "a", CR LF, "b" becomes "a b" with a single blank. The
        // length test keeps the look-ahead inside the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else if (text[i] == '\n' || text[i] == '\t') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    // Trimming comes after the replacement, so breaks at either end, by now blanks, go as well. A
    // text of nothing but white space returns empty here; without that return, substr would throw
    // on the npos start.
    const size_t first = out.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return CZQString();
    const size_t last = out.find_last_not_of(" \t\r\n\f\v");
    return CZQString(out.substr(first, last - first + 1).c_str());
}

}  // namespace

CMOXServerLogReportFormatter::CMOXServerLogReportFormatter(const CZQLogMessageList* list, bool deleteList, bool html,
                                                           CZQFile*& fileSlot, eEOLFormat eol,
                                                           const CZQString& outputPath)
    : CMOXReportFormatterFrame(fileSlot, eol == 0 ? kEOLTypeCRLF : kEOLTypeLF, outputPath, kUnknownError),
      m_list(list),
      m_deleteList(deleteList),
      m_html(html) {}

// With deleteList set the list must come from new and have no other owner; otherwise it stays with
// the caller.
CMOXServerLogReportFormatter::~CMOXServerLogReportFormatter() {
    if (m_deleteList && m_list) {
        delete m_list;
        m_list = nullptr;
    }
}

// The HTML writer appends the result unescaped, so a name added here has to be valid as markup
// too.
CZQString CMOXServerLogReportFormatter::GetLogLevelDescription(int16_t level) {
    switch (level) {
        case CZQLogMessage::kSevereError: return CZQString("Severe Error");
        case CZQLogMessage::kError: return CZQString("Error");
        case CZQLogMessage::kWarning: return CZQString("Warning");
        case CZQLogMessage::kUnusualActivity: return CZQString("Unusual Activity");
        case CZQLogMessage::kInformation: return CZQString("Information");
        default: return CZQString("&ltUnknown&gt");
    }
}

bool CMOXServerLogReportFormatter::FormatReport() {
    // The lambda returns nothing, so the result comes from RunFrame alone.
    return RunFrame([this] {
        if (m_html) FormatReportUsingHTML();
        else FormatReportUsingTabs();
    });
}

void CMOXServerLogReportFormatter::FormatReportUsingHTML() {
    const CZQString eol(Eol());
    CZQString header(
        "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>"
        "Tavrin MOX Server Log Report</TITLE></HEAD>");
    header.Append(eol);
    header.Append("<BODY><H1><CENTER>Tavrin MOX Server Log Report</CENTER></H1>");
    header.Append(eol);
    header.Append(
        "<TABLE><TR><TH ALIGN=\"LEFT\">Date</TH><TH ALIGN=\"LEFT\">Level</TH><TH ALIGN=\"LEFT\" NOWRAP>Error #</TH>"
        "<TH ALIGN=\"LEFT\">Message</TH><TH ALIGN=\"LEFT\">Database</TH><TH ALIGN=\"LEFT\">User</TH></TR>");
    header.Append(eol);
    Write(header);
    // Positions count from 1, hence the <=. A null list ends the loop before GetCount is called,
    // which leaves a complete page with an empty table.
    for (uint32_t i = 1; m_list && i <= m_list->GetCount(); ++i) {
        const CZQLogMessage* entry = m_list->FetchLogMessageAt(i);
        if (!entry) continue;
        CZQString line("<TR><TD NOWRAP>");
        line.Append(Escaped(Date(*entry)));
        line.Append("</TD><TD NOWRAP>");
        // The level names are this writer's own texts, the unknown one
        // already in its markup form.
        line.Append(GetLogLevelDescription(entry->m_level));
        line.Append("</TD><TD ALIGN=\"RIGHT\">");
        // Digits and a minus sign need no escaping.
        line.Append(Number(entry->m_errorNumber));
        line.Append("</TD><TD>");
        line.Append(Escaped(entry->m_message));
        line.Append("</TD><TD NOWRAP>");
        line.Append(Escaped(entry->m_database));
        line.Append("</TD><TD>");
        line.Append(Escaped(entry->m_user));
        line.Append("</TD></TR>");
        line.Append(eol);
        // Writing row by row avoids holding the whole report in one string.
        Write(line);
    }
    CZQString closing("</TABLE></BODY></HTML>");
    closing.Append(eol);
    Write(closing);
}

void CMOXServerLogReportFormatter::FormatReportUsingTabs() {
    const CZQString eol(Eol());
    CZQString header("Tavrin MOX Server Log Report");
    header.Append(eol);
    header.Append("Date\tLevel\tError #\tMessage\tDatabase\tUser");
    header.Append(eol);
    Write(header);
    for (uint32_t i = 1; m_list && i <= m_list->GetCount(); ++i) {
        const CZQLogMessage* entry = m_list->FetchLogMessageAt(i);
        if (!entry) continue;
        CZQString line(Date(*entry));
        line.Append("\t");
        line.Append(GetLogLevelDescription(entry->m_level));
        line.Append("\t");
        line.Append(Number(entry->m_errorNumber));
        line.Append("\t");
        // A tab inside the message would shift the columns after it and a line break would start a
        // new row, hence OneLine.
        line.Append(OneLine(entry->m_message));
        line.Append("\t");
        line.Append(entry->m_database);
        line.Append("\t");
        line.Append(entry->m_user);
        line.Append(eol);
        Write(line);
    }
}
