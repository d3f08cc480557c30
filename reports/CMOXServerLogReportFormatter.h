// Writes server log entries into a file as an HTML page or as tab-separated
// text, in list order (the server log window's Save As and Print). Every
// field of the HTML page is escaped; the text lines keep one entry a line.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "records/MOX_Constants.h"
#include "reports/CMOXReportFormatterFrame.h"

class CZQFile;
class CZQLogMessageList;

class CMOXServerLogReportFormatter : public CMOXReportFormatterFrame {
public:
    // deleteList: the formatter deletes the list when it is destroyed. The
    // slot receives the file object FormatReport makes (the caller owns it
    // then). Only the end-of-line format 0 gives CR LF, every other LF. An
    // empty output path writes a new temporary file (owner-only).
    CMOXServerLogReportFormatter(const CZQLogMessageList* list, bool deleteList, bool html, CZQFile*& fileSlot,
                                 eEOLFormat eol, const CZQString& outputPath);
    ~CMOXServerLogReportFormatter() override;

    // True when the report was written whole and the file closed; false
    // with the reason in GetErrorText(), no file left and the slot null.
    bool FormatReport();

    // "Severe Error", "Error", "Warning", "Unusual Activity", "Information"
    // for 1 to 5, "<Unknown>" for any other level.
    static CZQString GetLogLevelDescription(int16_t level);

private:
    void FormatReportUsingHTML();
    void FormatReportUsingTabs();

    const CZQLogMessageList* m_list;
    bool m_deleteList;
    bool m_html;
};
