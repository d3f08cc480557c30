// Writes a security group report (which security commands each group grants
// or denies, and the users of each group) as space-separated text,
// tab-separated text or HTML, through the formatter frame. Lines are written
// in list order; a new table (with its group and section headings) starts
// whenever a line's category differs from the line before. Access shows as
// "Y", "Y*", "N", "N*" or "?"; an inherited value adds a note at the end.
// Every text from the server is escaped in HTML.
#pragma once

#include <cstdint>
#include <functional>

#include "reports/CMOXReportFormatterFrame.h"

class CMOXSecurityGroupReport;
class CSecurityReportCommandAccessLine;
class CSecurityReportCommandAccessLineList;

class CMOXSecurityGroupReportFormatter : public CMOXReportFormatterFrame {
public:
    CMOXSecurityGroupReportFormatter(const CSecurityReportCommandAccessLineList* lines, const CZQString& styleSheet,
                                     const CMOXSecurityGroupReport* report, CZQFile*& fileSlot, eEOLType eol,
                                     const CZQString& outputPath);

    bool FormatReport();

private:
    // What one line adds to the table walk: its category and, for a command
    // line, its display text.
    struct LineKind {
        CZQString category;
        CZQString display;
    };
    LineKind KindOf(const CSecurityReportCommandAccessLine& line);
    // Whether the line opens a new table; updates the current category.
    bool OpensTable(const CZQString& category);
    // The mark of an access value; an inherited one sets the report's flag.
    const char* Mark(int32_t value);

    // Calls append with a new text for every line present (its kind, whether
    // it opens a table, whether it is the first) and writes the text.
    using LineWriter = std::function<void(CZQString& text, const CSecurityReportCommandAccessLine& line,
                                          const LineKind& kind, bool opens, bool first)>;
    void WriteLines(const LineWriter& append);

    void FormatReportUsingText(bool tabs);
    void AppendTextTableStart(CZQString& text, const CSecurityReportCommandAccessLine& line, bool first, bool tabs);
    void AppendTextRow(CZQString& text, const CSecurityReportCommandAccessLine& line, const CZQString& display,
                       bool tabs);
    void FormatReportUsingHTML();
    void AppendHTMLHead(CZQString& text) const;
    void AppendHTMLTableStart(CZQString& text, const CSecurityReportCommandAccessLine& line,
                              const CZQString& category, bool first);
    void AppendHTMLRow(CZQString& text, const CSecurityReportCommandAccessLine& line, const CZQString& display);

    const CSecurityReportCommandAccessLineList* m_lines;
    CZQString m_styleSheet;
    const CMOXSecurityGroupReport* m_report;

    // The walk over the lines.
    CZQString m_lastCategory;  // the category of the line before (kept for unknown commands)
    bool m_haveCategory = false;
    CZQString m_category;
    CZQString m_group;
    CZQString m_section;
    bool m_inherited = false;
    // HTML: the division counter and the open headings.
    uint32_t m_division = 0;
    bool m_sectionOpen = false;
    bool m_groupSeen = false;
    uint32_t m_groups = 0;
    bool m_alternate = false;
};
