#include "protocol/CMOXRequestReport.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"
#include "protocol/CZQRequestFactory.h"
#include "protocol/MOXOptionalPayload.h"

TMOX_REGISTER_REQUEST(CMOXRequestDeleteReport, CMOXRequestDeleteReport::kType);
TMOX_REGISTER_REQUEST(CMOXRequestGetStylesheetsForReportType, CMOXRequestGetStylesheetsForReportType::kType);
TMOX_REGISTER_RESPONSE(CMOXRequestGetStylesheetsForReportTypeResp, CMOXRequestGetStylesheetsForReportType::kType);

CMOXRequestDeleteReport::CMOXRequestDeleteReport() : CZQRequest(kType) {}

bool CMOXRequestDeleteReport::ClearRequestDetails() {
    m_reportId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestDeleteReport::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_reportId);
    return 0;
}

int CMOXRequestDeleteReport::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int id = 0xFFFFFFFFu;
    buffer.GetDetail(&id);
    m_reportId = id;
    return 0;
}

CMOXRequestGetStylesheetsForReportType::CMOXRequestGetStylesheetsForReportType() : CZQRequest(kType) {}

bool CMOXRequestGetStylesheetsForReportType::ClearRequestDetails() {
    m_reportType = 0;
    m_withIdentifiers = 0;
    return true;
}

int CMOXRequestGetStylesheetsForReportType::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<short>(m_reportType);
    buffer += static_cast<unsigned char>(m_withIdentifiers);
    return 0;
}

int CMOXRequestGetStylesheetsForReportType::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    short type = 0;
    buffer.GetDetail(&type);
    m_reportType = type;
    m_withIdentifiers = ZQReadU8(buffer);
    return 0;
}

CMOXRequestGetStylesheetsForReportTypeResp::CMOXRequestGetStylesheetsForReportTypeResp()
    : CZQRequestResponse(CMOXRequestGetStylesheetsForReportType::kType) {}

bool CMOXRequestGetStylesheetsForReportTypeResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_names.Reset();
    m_identifiers.Reset();
    return true;
}

int CMOXRequestGetStylesheetsForReportTypeResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_names.Get(), buffer);
    SerializeUtils::WriteIfExists(m_identifiers.Get(), buffer);
    return 0;
}

int CMOXRequestGetStylesheetsForReportTypeResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_identifiers.Reset();
    if (MOXOptionalPayload::ReadList(buffer, m_names)) MOXOptionalPayload::ReadList(buffer, m_identifiers);
    return 0;
}
