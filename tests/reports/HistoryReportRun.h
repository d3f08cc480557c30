// What the history report tests share: a history event of a type with its
// user, version and comment, and a run of the table-style report over a line
// list into a file (the relations sorted by the primary and secondary
// columns, each ascending or descending; the formatter's failure fails the
// test).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/files/CZQFile.h"
#include "records/CHistoryReportLineList.h"
#include "records/CMOXEvent.h"
#include "records/CMOXReport.h"
#include "reports/CEventPathRelationList.h"
#include "reports/CMOXTableStyleHistoryReportFormatter.h"
#include "support/TestSupport.h"

namespace tmoxtest {

inline CMOXEvent* HistoryEvent(int16_t type, const char* user, const char* version, const char* comment) {
    CMOXEvent* event = CMOXEvent::ConstructEventOfType(type);
    event->SetUserName(user);
    event->SetVersion(version);
    event->SetComment(comment);
    return event;
}

inline void WriteTableReport(const CHistoryReportLineList& lines, const CMOXHistoryReport& report, uint32_t primary,
                             CEventPathRelationList::eSortOrder primaryOrder, uint32_t secondary,
                             CEventPathRelationList::eSortOrder secondaryOrder, const std::string& path) {
    CEventPathRelationList relations(&lines, false, primary, primaryOrder, secondary, secondaryOrder, nullptr);
    EXPECT_TRUE(relations.Initialize());
    CZQFile* file = nullptr;
    CMOXTableStyleHistoryReportFormatter formatter(&relations, "", file, kEOLTypeLF, &report, nullptr, path.c_str(),
                                                   nullptr);
    EXPECT_TRUE(formatter.FormatReport()) << Text(formatter.GetErrorText());
    delete file;
}

}  // namespace tmoxtest
