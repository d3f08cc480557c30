// What the reports of file items with chosen columns share (code review
// coverage, audit log): a header row of the column titles and a row per line
// in list order, as space-aligned text (each column as wide as its longest
// text and 2, in bytes), tab-separated text (a tab after every cell) or an
// HTML table whose values are escaped (empty cells "&nbsp;"). A line feed
// column joins its text lines with ", " (text) or "<br>" (HTML); paths in
// column 0 get invisible word breaks in HTML. No title line in text.
#pragma once

#include <cstdint>
#include <vector>

#include "reports/CMOXReportFormatterFrame.h"

class CAdvDynamicArray;

class CMOXFileColumnReportFormatter : public CMOXReportFormatterFrame {
public:
    // No column joins text lines.
    static constexpr uint32_t kNoLineFeedColumn = 0xFFFFFFFFu;

protected:
    // reportName names the HTML title ("Tavrin MOX NAME Report"); columns
    // (may be null) are the ids in display order.
    CMOXFileColumnReportFormatter(CZQFile*& fileSlot, eEOLType eol, const CZQString& outputPath,
                                  const char* unknownError, const char* reportName, const CAdvDynamicArray* columns,
                                  const CZQString& styleSheet, uint32_t lineFeedColumn);

    // The frame with the writer of the format; nothing is written without data.
    bool FormatColumns(int32_t format, bool haveData);

    virtual uint32_t LineCount() const = 0;
    // Whether position i holds a line, and whether its line has a file item.
    virtual bool HasLine(uint32_t i) const = 0;
    virtual bool HasItem(uint32_t i) const = 0;
    virtual CZQString Title(uint32_t column) const = 0;
    // The cell text of position i's line.
    virtual CZQString Field(uint32_t column, uint32_t i) const = 0;
    // HTML: the shade of the first data row, and whether the shade changes
    // from the line before (previous, a position holding a line) to line i.
    virtual bool FirstRowAlternate() const = 0;
    virtual bool ShadeChanges(uint32_t previous, uint32_t i) const = 0;

    // One row: the header for position 0 or a line without an item.
    CZQString TableRow(const std::vector<uint32_t>& widths, uint32_t i, int32_t format, bool alternate) const;

private:
    void FormatReportUsingText(int32_t format);
    void FormatReportUsingHTML();

    const char* m_reportName;
    std::vector<uint32_t> m_columns;
    CZQString m_styleSheet;
    uint32_t m_lineFeedColumn;
};

// The formatter over a line list whose lines hold their file item in m_item
// (GetLineAt, GetCount), with the line operations the base asks for.
template <class List, class Line>
class TFileColumnReportFormatter : public CMOXFileColumnReportFormatter {
protected:
    TFileColumnReportFormatter(const List* lines, CZQFile*& fileSlot, eEOLType eol, const CZQString& outputPath,
                               const char* unknownError, const char* reportName, const CAdvDynamicArray* columns,
                               const CZQString& styleSheet, uint32_t lineFeedColumn)
        : CMOXFileColumnReportFormatter(fileSlot, eol, outputPath, unknownError, reportName, columns, styleSheet,
                                        lineFeedColumn),
          m_lines(lines) {}

    const Line* LineAt(uint32_t i) const { return m_lines->GetLineAt(i); }
    uint32_t LineCount() const override { return m_lines->GetCount(); }
    bool HasLine(uint32_t i) const override { return LineAt(i) != nullptr; }
    bool HasItem(uint32_t i) const override { return LineAt(i) && LineAt(i)->m_item; }

    const List* m_lines;
};
