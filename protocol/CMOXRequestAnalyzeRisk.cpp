#include "protocol/CMOXRequestAnalyzeRisk.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"
#include "protocol/MOXOptionalPayload.h"

CMOXRequestAnalyzeRisk::CMOXRequestAnalyzeRisk() { SetRequestType(kAnalyzeType); }

bool CMOXRequestAnalyzeRisk::ClearRequestDetails() { return true; }

int CMOXRequestAnalyzeRisk::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CMOXRequestGetFilteredFileList::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_since;
    buffer += m_searchExpandedHistory;
    buffer += static_cast<int>(m_issueRestriction);
    buffer += m_trackerUserName;
    buffer += m_trackerPassword;
    m_connection.WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_issueFilterID);
    buffer += m_externalConnection;
    buffer += m_externalFilter;
    return 0;
}

int CMOXRequestAnalyzeRisk::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CMOXRequestGetFilteredFileList::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_since);
    bool expanded = false;
    buffer.GetDetail(&expanded);
    m_searchExpandedHistory = expanded;
    int restriction = 0;
    buffer.GetDetail(&restriction);
    m_issueRestriction = restriction;
    buffer.GetDetail(m_trackerUserName);
    buffer.GetDetail(m_trackerPassword);
    m_connection.ReadMembersFromReqBuffer(buffer);
    m_issueFilterID = ZQReadU32(buffer, kNoFilter);
    buffer.GetDetail(m_externalConnection);
    buffer.GetDetail(m_externalFilter);
    return 0;
}

CMOXRequestAnalyzeRiskResp::CMOXRequestAnalyzeRiskResp() : CZQRequestResponse(CMOXRequestAnalyzeRisk::kAnalyzeType) {}

bool CMOXRequestAnalyzeRiskResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_files.Reset();
    return true;
}

int CMOXRequestAnalyzeRiskResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_files.Get() ? 1 : 0);
    if (m_files.Get()) m_files.Get()->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestAnalyzeRiskResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    MOXOptionalPayload::ReadList(buffer, m_files);
    return 0;
}
