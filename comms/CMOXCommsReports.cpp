// The report operations of the communications object: stored definitions
// listed, saved and deleted, style sheets, reports and quick reports run on
// the server, external reports started and their results fetched, and the
// server's reporting services. Each is one request of the common pattern.
#include <memory>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestGetExternalReportList.h"
#include "protocol/CMOXRequestReport.h"
#include "protocol/CZQRequestGen.h"
#include "records/CMOXExternalReportInfo.h"
#include "records/CMOXReport.h"
#include "records/CReportLineList.h"
#include "records/CVRReportPluginInfo.h"

uint8_t CMOXComms::GetReportsList(CMOXReportList*& list) {
    list = nullptr;
    CMOXRequestGetReportList request;
    return RunOperation<CMOXRequestGetReportListResp>(request, [&](CMOXRequestGetReportListResp& reply) {
        list = reply.m_reports.Take();
        return list ? CMOXCommsStatus::kOK : CMOXCommsStatus::kNoPayload;
    });
}

uint8_t CMOXComms::AddEditReport(const CMOXReport& report, bool isNew) {
    CMOXRequestAddEditReport request;
    request.m_isNew = isNew ? 1 : 0;
    request.m_report.Set(const_cast<CMOXReport*>(&report));
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

uint8_t CMOXComms::DeleteReport(uint32_t reportId) {
    CMOXRequestDeleteReport request;
    request.m_reportId = reportId;
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

uint8_t CMOXComms::GetStylesheetsForReportType(int16_t reportType, CZQStringList*& names,
                                               CZQStringList** identifiers) {
    CMOXRequestGetStylesheetsForReportType request;
    request.m_reportType = reportType;
    request.m_withIdentifiers = identifiers ? 1 : 0;
    return RunOperation<CMOXRequestGetStylesheetsForReportTypeResp>(
        request, [&](CMOXRequestGetStylesheetsForReportTypeResp& reply) {
            if (!reply.m_names.Get()) return CMOXCommsStatus::kNoPayload;
            names = reply.m_names.Take();
            if (identifiers && reply.m_identifiers.Get()) *identifiers = reply.m_identifiers.Take();
            return CMOXCommsStatus::kOK;
        });
}

namespace {

// The lines and text of a generate reply; 16 (text untouched) without lines.
uint8_t TakeLines(CMOXRequestGenerateReportResp& reply, CReportLineList*& lines, CZQString& text) {
    lines = reply.m_lines.Take();
    if (!lines) return CMOXCommsStatus::kNoPayload;
    text = reply.m_reportText;
    return CMOXCommsStatus::kOK;
}

}  // namespace

uint8_t CMOXComms::GenerateReport(uint32_t reportId, const CZQString& branch, const CZQString& repository,
                                  CReportLineList*& lines, CZQString& text, CMOXProgressTarget* progress) {
    lines = nullptr;
    CMOXRequestGenerateReport request;
    request.m_reportId = reportId;
    request.m_currentBranch = branch;
    request.m_currentRepository = repository;
    return RunOperation<CMOXRequestGenerateReportResp>(
        request, CMOXProgressUse::Generic(progress, true), [&](CMOXRequestGenerateReportResp& reply) { return TakeLines(reply, lines, text); });
}

uint8_t CMOXComms::GenerateQuickReport(const CMOXReport& report, const CZQString& branch, const CZQString& repository,
                                       CReportLineList*& lines, CZQString& text, CMOXProgressTarget* progress) {
    lines = nullptr;
    CMOXRequestGenerateReport request;
    request.m_reportId = CMOXRequestGenerateReport::kQuickReportId;
    request.m_report.Set(const_cast<CMOXReport*>(&report));
    request.m_currentBranch = branch;
    request.m_currentRepository = repository;
    return RunOperation<CMOXRequestGenerateReportResp>(
        request, CMOXProgressUse::Generic(progress, true), [&](CMOXRequestGenerateReportResp& reply) { return TakeLines(reply, lines, text); });
}

uint8_t CMOXComms::RunExternalReport(const CZQString& reportId, const CZQString& parameters, uint32_t outputType) {
    CZQRequestStartExternalReport request;
    request.m_reportId = reportId;
    request.m_parameters = parameters;
    request.m_outputType = outputType;
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

uint8_t CMOXComms::FetchExternalReportFileName(CZQString& fileName, bool& runLocally, CMOXProgressTarget* progress) {
    CZQRequestFetchExternalReportFileName request;
    return RunOperation<CZQRequestFetchExternalReportFileNameResp>(
        request, CMOXProgressUse::Generic(progress, true), [&](CZQRequestFetchExternalReportFileNameResp& reply) {
            fileName = reply.m_resultName;
            runLocally = reply.m_runOnClient;
            return CMOXCommsStatus::kOK;
        });
}

uint8_t CMOXComms::RequestRetrieveExternalReportResult(const CZQString& resultName, CZQString& localFile,
                                                       CZQString& serverFileName) {
    CZQRequestReportResultFile request;
    request.m_resultName = resultName;
    return RunOperation<CZQRequestReportResultFileResp>(request, [&](CZQRequestReportResultFileResp& reply) {
        CZQString error;
        if (!reply.TakeResultFile(localFile, error)) {
            m_lastError = error;
            return CMOXCommsStatus::kNoPayload;
        }
        serverFileName = reply.GetFileName();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::ExecClientPluginCmd(const CZQString& pluginGuid, const CZQString& command, CZQString& result) {
    CZQRequestExecClientPluginCmd request;
    request.m_pluginId = pluginGuid;
    request.m_command = command;
    return RunOperation<CZQRequestExecClientPluginCmdResp>(request, [&](CZQRequestExecClientPluginCmdResp& reply) {
        result = reply.m_result;
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::RequestExternalReportList(const CZQString& serviceId, CMOXExternalReportInfoList* list) {
    if (!list) return CMOXCommsStatus::kBadPortOrKey;
    list->EmptyListAndDeleteContents();
    CMOXRequestGetExternalReportList request;
    request.m_serviceId = serviceId;
    return RunOperation<CMOXRequestGetExternalReportListResp>(request,
                                                              [&](CMOXRequestGetExternalReportListResp& reply) {
                                                                  list->CopyFrom(reply.m_reports);
                                                                  return CMOXCommsStatus::kOK;
                                                              });
}

uint8_t CMOXComms::GetExternalReportingServices(CVRReportPluginInfoList& services) {
    services.EmptyAndDeleteContents();
    CMOXRequestGetReportingServiceList request;
    return RunOperation<CMOXRequestGetReportingServiceListResp>(
        request, [&](CMOXRequestGetReportingServiceListResp& reply) {
            services.CopyFrom(reply.m_services);
            return CMOXCommsStatus::kOK;
        });
}

uint8_t CMOXComms::GetReportPluginInfoForGUID(const CZQString& guid, CVRReportPluginInfo& info) {
    CMOXRequestGetReportPluginInfo request;
    request.m_serviceId = guid;
    return RunOperation<CMOXRequestGetReportPluginInfoResp>(request, [&](CMOXRequestGetReportPluginInfoResp& reply) {
        info.CopyFrom(reply.m_info);
        return CMOXCommsStatus::kOK;
    });
}
