#include "reports/CMOXSecurityGroupReportFormatter.h"

#include "records/CMOXReport.h"
#include "records/CMOXSecurity.h"
#include "records/CSecurityReportCommandAccessLineList.h"
#include "reports/CMOXBaseReportFormatter.h"

namespace {

const char* const kUnknownError = "An unknown error occurred while attempting to format the security group report.";
const char* const kReportName = "Security Group";
const char* const kUsersCategory = "Users in Group";
const char* const kInheritedNote = "* indicates that the permission is inherited";
const char* const kMinusSpan =
    "<span class=\"minus\" title=\"Close List\" onclick=\"toggleHideElementChildrenById(this);\"></span>";
const char* const kButtons[] = {
    "<table id=\"headerButtons\" width=\"100%\" border=\"0\" cellpadding=\"10\" cellspacing=\"0\">",
    " <tbody>",
    "  <tr>",
    "    <td align=\"right\">",
    "       <input type=\"button\" id=\"Collapsebutton\" name=\"Cbutton\" value=\"Collapse All\" "
    "style=\"font-weight: normal;\" onclick=\"collapseAll();\">",
    "       <input type=\"button\" id=\"Expandbutton\" name=\"Ebutton\" value=\"Expand All\" "
    "style=\"font-weight: normal;\" onclick=\"expandAll();\">    </td>",
    "  </tr>",
    " </tbody>",
    "</table>",
};

CZQString Escaped(const CZQString& text) {
    CZQString out(text);
    out.XtoE();
    return out;
}

// Appends "<div id="LEVEL_N"" with the rest of the tag.
void AppendDivision(CZQString& text, int level, uint32_t n, const char* rest) {
    CZQString tag;
    tag.SafeFormat("<div id=\"L%d_%u\"%s>", level, n, rest);
    text.Append(tag);
}

}  // namespace

CMOXSecurityGroupReportFormatter::CMOXSecurityGroupReportFormatter(const CSecurityReportCommandAccessLineList* lines,
                                                                   const CZQString& styleSheet,
                                                                   const CMOXSecurityGroupReport* report,
                                                                   CZQFile*& fileSlot, eEOLType eol,
                                                                   const CZQString& outputPath)
    : CMOXReportFormatterFrame(fileSlot, eol, outputPath, kUnknownError),
      m_lines(lines),
      m_styleSheet(styleSheet),
      m_report(report) {}

bool CMOXSecurityGroupReportFormatter::FormatReport() {
    return RunFormat(
        m_report ? m_report->m_eReportFormat : 0, m_report && m_lines, [this] { FormatReportUsingText(false); },
        [this] { FormatReportUsingText(true); }, [this] { FormatReportUsingHTML(); });
}

CMOXSecurityGroupReportFormatter::LineKind CMOXSecurityGroupReportFormatter::KindOf(
    const CSecurityReportCommandAccessLine& line) {
    LineKind kind;
    if (line.IsUserLine()) {
        kind.category = kUsersCategory;
        m_lastCategory = kind.category;
        // A user line of another group starts a new table even after another users table.
        if (line.m_groupName != m_group) m_haveCategory = false;
        return kind;
    }
    CZQString key;
    // An unknown command keeps the category of the line before.
    CMOXSecurity::MapCmdIdToCategoryCmdStr(line.m_commandId, m_lastCategory, key, kind.display);
    if (!line.m_secondText.IsEmpty()) m_lastCategory = line.m_secondText;
    kind.category = m_lastCategory;
    return kind;
}

bool CMOXSecurityGroupReportFormatter::OpensTable(const CZQString& category) {
    if (m_haveCategory && category == m_category) return false;
    m_haveCategory = true;
    m_category = category;
    return true;
}

const char* CMOXSecurityGroupReportFormatter::Mark(int32_t value) {
    switch (value) {
        case 1:
            return "Y";
        case 2:
            m_inherited = true;
            return "Y*";
        case -1:
            return "N";
        case -2:
            m_inherited = true;
            return "N*";
        default:
            return "?";
    }
}

void CMOXSecurityGroupReportFormatter::WriteLines(const LineWriter& append) {
    bool first = true;
    for (uint32_t i = 1; i <= m_lines->GetCount(); ++i) {
        const CSecurityReportCommandAccessLine* line = m_lines->GetCommandAccessLineAt(i);
        if (!line) continue;
        const LineKind kind = KindOf(*line);
        CZQString text;
        append(text, *line, kind, OpensTable(kind.category), first);
        first = false;
        Write(text);
    }
}

void CMOXSecurityGroupReportFormatter::AppendTextTableStart(CZQString& text,
                                                            const CSecurityReportCommandAccessLine& line,
                                                            bool first, bool tabs) {
    if (!first) text.Append(Eol());
    if (line.m_groupName != m_group) {
        text.Append("Group: ");
        text.Append(line.m_groupName);
        text.Append(Eol());
        m_group = line.m_groupName;
    }
    if (!line.IsUserLine() && line.m_sectionText != m_section) {
        text.Append(line.m_sectionText);
        text.Append(Eol());
        m_section = line.m_sectionText;
    }
    text.Append(Eol());
    text.Append(m_category);
    text.Append(Eol());
    const bool titles = !line.IsUserLine() || line.m_groupName.IsEmpty();
    if (!line.IsUserLine())
        text.Append(tabs ? "Command\t" : "Command ");
    else if (!line.m_groupName.IsEmpty())
        text.Append(tabs ? "Username\tFull Name" : "User \"Full Name\"");
    else
        text.Append(tabs ? "User\t\t" : "User  ");
    for (uint32_t k = 1; titles && k <= m_lines->m_columnTitles.GetCount(); ++k) {
        text.Append(*m_lines->m_columnTitles.GetStringAt(k));
        text.Append(tabs ? "\t" : " ");
    }
    text.Append(Eol());
}

void CMOXSecurityGroupReportFormatter::AppendTextRow(CZQString& text, const CSecurityReportCommandAccessLine& line,
                                                     const CZQString& display, bool tabs) {
    const char* const sep = tabs ? "\t" : " ";
    if (!line.IsUserLine()) {
        text.Append(display);
    } else {
        text.Append(line.m_sectionText);
        if (tabs) {
            text.Append("\t");
            text.Append(line.m_secondText);
        } else if (!line.m_secondText.IsEmpty()) {
            text.Append(" \"");
            text.Append(line.m_secondText);
            text.Append("\"");
        }
    }
    text.Append(sep);
    for (uint32_t k = 1; k <= line.GetAccessCount(); ++k) {
        text.Append(Mark(line.GetAccessAt(k)));
        text.Append(sep);
    }
    text.Append(Eol());
}

void CMOXSecurityGroupReportFormatter::FormatReportUsingText(bool tabs) {
    CZQString text("Tavrin MOX | Security Group Report");
    text.Append(Eol());
    Write(text);
    WriteLines([&](CZQString& out, const CSecurityReportCommandAccessLine& line, const LineKind& kind, bool opens,
                   bool first) {
        if (opens) AppendTextTableStart(out, line, first, tabs);
        AppendTextRow(out, line, kind.display, tabs);
    });
    text.Empty(0);
    if (m_inherited) {
        text.Append(Eol());
        text.Append(Eol());
        text.Append(kInheritedNote);
    }
    text.Append(Eol());
    Write(text);
}

void CMOXSecurityGroupReportFormatter::AppendHTMLHead(CZQString& text) const {
    CMOXBaseReportFormatter::AppendDocumentStart(text, kReportName, true);
    text.Append(Eol());
    text.Append("<style type=\"text/css\">");
    CMOXBaseReportFormatter::AppendCheckEmbeddedImageCSS(text, Eol());
    CMOXBaseReportFormatter::AppendMinusEmbeddedImageCSS(text, Eol());
    CMOXBaseReportFormatter::AppendMarkedAsSuspectEmbeddedImageCSS(text, Eol());
    CMOXBaseReportFormatter::AppendPlusEmbeddedImageCSS(text, Eol());
    CMOXBaseReportFormatter::AppendStyleSheetText(text, m_styleSheet);
    text.Append(" </style>");
    text.Append("<script type=\"text/javascript\"> ");
    CMOXBaseReportFormatter::AppendSortTableJavascript(text, Eol());
    CMOXBaseReportFormatter::AppendToggleHideElementChildrenById(text, Eol());
    CMOXBaseReportFormatter::AppendToggleFlag(text, Eol());
    CMOXBaseReportFormatter::AppendCollapseAll(text, Eol());
    CMOXBaseReportFormatter::AppendExpandAll(text, Eol());
    text.Append("</script> ");
    text.Append(Eol());
}

void CMOXSecurityGroupReportFormatter::AppendHTMLTableStart(CZQString& text,
                                                            const CSecurityReportCommandAccessLine& line,
                                                            const CZQString& category, bool first) {
    if (!first) text.Append("</table></div></div>");
    if (line.m_groupName != m_group) {
        if (m_sectionOpen) text.Append("</div>");
        m_sectionOpen = false;
        if (m_groups > 0) text.Append("</div>");
        text.Append(Eol());
        AppendDivision(text, 1, m_division, "");
        text.Append(Eol());
        text.Append("<h1 class=\"GroupClass\">");
        text.Append(kMinusSpan);
        text.Append(" Group: ");
        text.Append(Escaped(line.m_groupName));
        text.Append(" </h1>");
        m_group = line.m_groupName;
        ++m_groups;
        ++m_division;
        m_groupSeen = true;
    }
    if (!line.IsUserLine() && line.m_sectionText != m_section) {
        m_section = line.m_sectionText;
        text.Append(Eol());
        if (!m_section.IsEmpty()) {
            if (m_sectionOpen) text.Append("</div>");
            AppendDivision(text, m_groupSeen ? 2 : 1, m_division, "");
            text.Append("<h2 class=\"CategoryClass\">");
            text.Append(kMinusSpan);
            text.Append(Escaped(m_section));
            text.Append(" </h2>");
            ++m_division;
            m_sectionOpen = true;
        }
    }
    if (line.IsUserLine() && line.m_sectionText != m_section && m_sectionOpen) {
        text.Append("</div>");
        m_sectionOpen = false;
    }
    text.Append(Eol());
    m_section = line.m_sectionText;
    text.Append(Eol());
    AppendDivision(text, m_groupSeen ? 2 : 1, m_division, m_sectionOpen ? " style=\"margin-left: 1em;\"" : "");
    text.Append("<h2 class=\"CategoryClass\">");
    text.Append(kMinusSpan);
    text.Append(Escaped(category));
    text.Append(" </h2>");
    AppendDivision(text, 3, m_division + 1, "");
    text.Append("<br /><table class=\"sortable\"><tr class=ColumnHeaderClass>");
    text.Append(Eol());
    const bool titles = !line.IsUserLine() || line.m_groupName.IsEmpty();
    if (!line.IsUserLine())
        text.Append("<th align=left>Command</th>");
    else if (!line.m_groupName.IsEmpty())
        text.Append("<th align=left>Username</th><th align=left>Full Name</th>");
    else
        text.Append("<th align=left>User</th>");
    for (uint32_t k = 1; titles && k <= m_lines->m_columnTitles.GetCount(); ++k) {
        text.Append("<th align=center>");
        text.Append(Escaped(*m_lines->m_columnTitles.GetStringAt(k)));
        text.Append("</th>");
    }
    text.Append("</tr>");
    text.Append(Eol());
    m_division += 2;
    m_alternate = false;
}

void CMOXSecurityGroupReportFormatter::AppendHTMLRow(CZQString& text, const CSecurityReportCommandAccessLine& line,
                                                     const CZQString& display) {
    const char* const cellStart = "<td align=center class=\"DataCellClass\" ondblclick=\"toggleFlag(this);\" >";
    const char* const cellEnd = "<span class=\"\" title=\"\"></span></td>";
    text.Append(m_alternate ? "<tr class=DataRowAltClass>" : "<tr class=DataRowClass>");
    m_alternate = !m_alternate;
    text.Append("<td>");
    if (!line.IsUserLine()) {
        text.Append(Escaped(display));
    } else {
        text.Append(CMOXBaseReportFormatter::CellText(line.m_sectionText));
        if (line.GetAccessCount() > 0 && !line.m_secondText.IsEmpty()) {
            text.Append("<br>&nbsp;&nbsp;");
            text.Append(Escaped(line.m_secondText));
        }
    }
    text.Append("</td>");
    if (line.IsUserLine() && line.GetAccessCount() == 0) {
        text.Append("<td align=left class=\"DataCellClass\" ondblclick=\"toggleFlag(this);\" >");
        text.Append(CMOXBaseReportFormatter::CellText(line.m_secondText));
        text.Append(cellEnd);
        text.Append(Eol());
    }
    for (uint32_t k = 1; k <= line.GetAccessCount(); ++k) {
        text.Append(cellStart);
        text.Append(Mark(line.GetAccessAt(k)));
        text.Append(cellEnd);
        text.Append(Eol());
    }
    text.Append("</tr>");
    text.Append(Eol());
}

void CMOXSecurityGroupReportFormatter::FormatReportUsingHTML() {
    CZQString text;
    AppendHTMLHead(text);
    Write(text);
    text.Empty(0);
    CMOXBaseReportFormatter::AppendBodyStart(text, kReportName, "");
    for (const char* item : kButtons) {
        text.Append(item);
        text.Append(Eol());
    }
    text.Append(Eol());
    Write(text);
    WriteLines([&](CZQString& out, const CSecurityReportCommandAccessLine& line, const LineKind& kind, bool opens,
                   bool first) {
        if (opens) AppendHTMLTableStart(out, line, kind.category, first);
        AppendHTMLRow(out, line, kind.display);
    });
    text = m_groups > 0 ? "</table></div></div></div>" : "</table></div></div>";
    if (m_sectionOpen) text.Append("</div>");
    if (m_inherited) {
        text.Append("<p>");
        text.Append(kInheritedNote);
        text.Append("</p>");
    }
    text.Append("</body></html>");
    text.Append(Eol());
    Write(text);
}
