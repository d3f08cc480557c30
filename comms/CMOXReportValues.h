// What the report commands ask through a transfer channel: the saved
// reports, the reporting plug-ins, a saved report run, and a history
// report. Each returns the result with the failure's text as the exchange
// gave it.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "records/CEventFilter.h"

class CHistoryReportLineList;
class CMOXReportList;
class CMOXTransferChannel;
class CReportLineList;
class CVRReportPluginInfoList;

// The saved reports; reports stays null when the reply named none.
CMOXResult MOXGetSavedReports(CMOXTransferChannel& channel, std::unique_ptr<CMOXReportList>& reports);
// The reporting plug-ins the server knows.
CMOXResult MOXGetReportPlugins(CMOXTransferChannel& channel, CVRReportPluginInfoList& services);
// A saved report run, on the branch and repository given where the report
// takes the current ones; lines stays null when the reply carried none.
CMOXResult MOXRunSavedReport(CMOXTransferChannel& channel, uint32_t reportId, const CZQString& branch,
                             const CZQString& repository, std::unique_ptr<CReportLineList>& lines,
                             CZQString& reportText);

// The history report of a file or repository on a branch.
struct CMOXHistoryReportQuery {
    CZQString branch;
    CZQString path;
    CEventFilter filter;
    // Repositories without matching files too.
    bool includeAllRepositories = true;
    bool recursive = true;
};
// lines stays null when the reply carried none.
CMOXResult MOXGetHistoryReport(CMOXTransferChannel& channel, const CMOXHistoryReportQuery& query,
                               std::unique_ptr<CHistoryReportLineList>& lines);
