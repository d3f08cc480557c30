/*
 * Writes a table of file items in text or HTML, asking the derived class for titles, cell texts
 * and shading through virtual methods. FormatColumns hands the frame one writer for each form, and
 * the writers build their rows in TableRow and pass them on to Write. Positions run from 1 to
 * LineCount and may have gaps, which the writers skip through HasLine. Position 0 stands for the
 * header row.
 */
#include "reports/CMOXFileColumnReportFormatter.h"

#include "foundation/records/CAdvDynamicArray.h"
#include "records/MOXOptionEnums.h"
#include "reports/CMOXBaseReportFormatter.h"

CMOXFileColumnReportFormatter::CMOXFileColumnReportFormatter(CZQFile*& fileSlot, eEOLType eol,
                                                             const CZQString& outputPath, const char* unknownError,
                                                             const char* reportName, const CAdvDynamicArray* columns,
                                                             const CZQString& styleSheet, uint32_t lineFeedColumn)
    : CMOXReportFormatterFrame(fileSlot, eol, outputPath, unknownError),
      m_reportName(reportName),
      m_styleSheet(styleSheet),
      m_lineFeedColumn(lineFeedColumn) {
    // The array counts from 1. Null columns leave m_columns empty, and the rows then have no
    // cells.
    for (uint32_t i = 1; columns && i <= columns->GetCount(); ++i) m_columns.push_back(columns->GetUInt32At(i));
}

bool CMOXFileColumnReportFormatter::FormatColumns(int32_t format, bool haveData) {
    return RunFormat(
        format, haveData, [this] { FormatReportUsingText(0); }, [this] { FormatReportUsingText(1); },
        [this] { FormatReportUsingHTML(); });
}

CZQString CMOXFileColumnReportFormatter::TableRow(const std::vector<uint32_t>& widths, uint32_t i, int32_t format,
                                                  bool alternate) const {
    // Position 0 is tested first, so HasItem is not asked about it. A line without an item repeats
    // the column titles in the middle of the table.
    const bool header = i == 0 || !HasItem(i);
    const bool html = !IsTabs(format) && !IsSpaces(format);
    CZQString row;
    if (html)
        row.Append(header ? "<tr class=\"ColumnHeaderClass\">"
                          : alternate ? "<tr class=\"DataRowAltClass\">" : "<tr class=\"DataRowClass\">");
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const uint32_t column = m_columns[c];
        CZQString cell = header ? Title(column) : Field(column, i);
        if (!html) {
            // Keeps the row on one text line: "a\nb" becomes "a, b".
            if (column == m_lineFeedColumn) cell.ReplaceCharSequence("\n", ", ");
            row.Append(cell);
            // The widths are read only in the space-aligned branch below, which is why the HTML
            // writer can pass an empty vector.
            if (IsTabs(format))
                row.Append("\t");
            else
                CMOXBaseReportFormatter::AppendBlanks(row, cell.GetLength(), widths[c]);
            continue;
        }
        // Escaping must come before the steps that add markup, or the "<br>" and "&nbsp;" added
        // below would be escaped too and show up as text.
        cell.XtoE();
        if (column == m_lineFeedColumn) cell.ReplaceCharSequence("\n", "<br>");
        // This tests the column's id, not its place in the row, so the path gets its breaks
        // wherever the column is shown.
        if (column == 0) CMOXBaseReportFormatter::UpdateRepoPathWithInvisibleWordBreaks(cell);
        row.Append(header ? "<th>" : "<td class=\"DataCellClass\">");
        row.Append(cell.IsEmpty() ? CZQString("&nbsp;") : cell);
        row.Append(header ? "</th>" : "</td>");
    }
    // An HTML row ends without a line end. The caller adds one after a data row, while the header
    // row goes straight into "</thead>".
    row.Append(html ? "</tr>" : Eol());
    return row;
}

void CMOXFileColumnReportFormatter::FormatReportUsingText(int32_t format) {
    std::vector<uint32_t> widths(m_columns.size(), 0);
    // Space-aligned text needs a first pass over all lines, because the widths must be known
    // before the header is written. A title of 4 bytes starts its column at 6, and a later cell of
    // 9 widens it to 11.
    if (IsSpaces(format)) {
        const auto widen = [&](uint32_t c, const CZQString& text) {
            if (text.GetLength() + 2 > widths[c]) widths[c] = text.GetLength() + 2;
        };
        for (uint32_t c = 0; c < m_columns.size(); ++c) widen(c, Title(m_columns[c]));
        // Field is called here for each line that HasLine accepts, with or without an item, so an
        // override must cope with a line that has none.
        for (uint32_t i = 1; i <= LineCount(); ++i)
            for (uint32_t c = 0; HasLine(i) && c < m_columns.size(); ++c) widen(c, Field(m_columns[c], i));
    }
    Write(TableRow(widths, 0, format, false));
    for (uint32_t i = 1; i <= LineCount(); ++i)
        if (HasLine(i)) Write(TableRow(widths, i, format, false));
}

void CMOXFileColumnReportFormatter::FormatReportUsingHTML() {
    const std::vector<uint32_t> none;
    CZQString text;
    CMOXBaseReportFormatter::AppendDocumentStart(text, m_reportName, true);
    CMOXBaseReportFormatter::AppendGroupingGraphReportCSSStyles(text, Eol());
    CMOXBaseReportFormatter::AppendStyleSheet(text, m_styleSheet);
    CMOXBaseReportFormatter::AppendBodyStart(text, m_reportName, Eol());
    Write(text);
    text = "<table id='table'><thead>";
    text.Append(TableRow(none, 0, kReportFormatHTML, false));
    text.Append("</thead>");
    Write(text);
    bool alternate = FirstRowAlternate();
    uint32_t previous = 0;
    for (uint32_t i = 1; i <= LineCount(); ++i) {
        if (!HasLine(i)) continue;
        // A previous of 0 means that no row is written yet, so the first one keeps the shade from
        // FirstRowAlternate. Skipped positions don't reach previous, which keeps the promise that
        // it holds a line.
        if (previous != 0 && ShadeChanges(previous, i)) alternate = !alternate;
        text = TableRow(none, i, kReportFormatHTML, alternate);
        text.Append(Eol());
        Write(text);
        previous = i;
    }
    text = "</table>";
    text.Append(Eol());
    text.Append(" </body></html>");
    text.Append(Eol());
    Write(text);
}
