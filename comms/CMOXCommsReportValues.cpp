#include "comms/CMOXReportValues.h"
#include "comms/MOXChannelExchange.h"
#include "protocol/CMOXRequestReport.h"
#include "records/CHistoryReportLineList.h"
#include "records/CMOXReport.h"
#include "records/CReportLineList.h"
#include "records/CVRReportPluginInfo.h"

CMOXResult MOXGetSavedReports(CMOXTransferChannel& channel, std::unique_ptr<CMOXReportList>& reports) {
    reports.reset();
    CMOXRequestGetReportList request;
    return MOXExchangeOn<CMOXRequestGetReportListResp>(channel, request,
                                                       [&](CMOXRequestGetReportListResp& reply) {
                                                           // A read reply holds the list it read.
                                                           if (reply.m_reports.IsOwned())
                                                               reports.reset(reply.m_reports.Take());
                                                       });
}

CMOXResult MOXGetReportPlugins(CMOXTransferChannel& channel, CVRReportPluginInfoList& services) {
    services.EmptyAndDeleteContents();
    CMOXRequestGetReportingServiceList request;
    return MOXExchangeOn<CMOXRequestGetReportingServiceListResp>(
        channel, request,
        [&](CMOXRequestGetReportingServiceListResp& reply) { services.CopyFrom(reply.m_services); });
}

CMOXResult MOXRunSavedReport(CMOXTransferChannel& channel, uint32_t reportId, const CZQString& branch,
                             const CZQString& repository, std::unique_ptr<CReportLineList>& lines,
                             CZQString& reportText) {
    lines.reset();
    reportText.Empty(0);
    CMOXRequestGenerateReport request;
    request.m_reportId = reportId;
    request.m_currentBranch = branch;
    request.m_currentRepository = repository;
    return MOXExchangeOn<CMOXRequestGenerateReportResp>(channel, request,
                                                        [&](CMOXRequestGenerateReportResp& reply) {
                                                            if (reply.m_lines.IsOwned())
                                                                lines.reset(reply.m_lines.Take());
                                                            reportText = reply.m_reportText;
                                                        });
}

CMOXResult MOXGetHistoryReport(CMOXTransferChannel& channel, const CMOXHistoryReportQuery& query,
                               std::unique_ptr<CHistoryReportLineList>& lines) {
    lines.reset();
    CMOXRequestHistoryReport request;
    request.m_branch = query.branch;
    request.m_path = query.path;
    request.m_filter = query.filter;
    request.m_includeAllRepositories = query.includeAllRepositories ? 1 : 0;
    request.m_recursive = query.recursive ? 1 : 0;
    return MOXExchangeOn<CMOXRequestHistoryReportResp>(channel, request,
                                                       [&](CMOXRequestHistoryReportResp& reply) {
                                                           if (reply.m_lines.IsOwned())
                                                               lines.reset(reply.m_lines.Take());
                                                       });
}
