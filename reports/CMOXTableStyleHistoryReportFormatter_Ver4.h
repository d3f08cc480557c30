// The older table of history events, with the fixed columns Path, User,
// Date/Time, Action, Changelist and Comments, over a sorted event-path
// relation list: space-aligned text, tab-separated text or HTML (every text
// escaped), through the formatter frame. Comments are written on one line.
#pragma once

#include <cstdint>

#include "reports/CMOXReportFormatterFrame.h"

class CEventPathRelationList;

class CMOXTableStyleHistoryReportFormatter_Ver4 : public CMOXReportFormatterFrame {
public:
    CMOXTableStyleHistoryReportFormatter_Ver4(const CEventPathRelationList* relations, CZQFile*& fileSlot,
                                              eEOLType eol, const CZQString& outputPath);

    // 1 tabs, 0 spaces, any other format HTML.
    bool FormatReport(int32_t format);

    // The comment without white space at its ends, line breaks and tabs as blanks.
    static CZQString OneLineComment(const CZQString& comment);

private:
    void FormatReportUsingSpaces();
    void FormatReportUsingTabs();
    void FormatReportUsingHTML();

    const CEventPathRelationList* m_relations;
};
