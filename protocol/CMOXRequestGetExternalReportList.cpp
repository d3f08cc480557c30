#include "protocol/CMOXRequestGetExternalReportList.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"

TMOX_REGISTER_REQUEST(CMOXRequestGetExternalReportList, CMOXRequestGetExternalReportList::kType);
TMOX_REGISTER_REQUEST(CMOXRequestGetReportPluginInfo, CMOXRequestGetReportPluginInfo::kType);

CMOXRequestGetExternalReportList::CMOXRequestGetExternalReportList() : CZQRequest(kType) {
    CMOXRequestGetExternalReportList::ClearRequestDetails();
}

bool CMOXRequestGetExternalReportList::ClearRequestDetails() {
    m_serviceId.Empty(0);
    return true;
}

bool CMOXRequestGetExternalReportList::ValidateRequestDetails() { return true; }

int CMOXRequestGetExternalReportList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_serviceId;
    return 0;
}

int CMOXRequestGetExternalReportList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_serviceId);
    return 0;
}

CMOXRequestGetReportPluginInfo::CMOXRequestGetReportPluginInfo() : CZQRequest(kType) {
    CMOXRequestGetReportPluginInfo::ClearRequestDetails();
}

bool CMOXRequestGetReportPluginInfo::ClearRequestDetails() {
    m_serviceId.Empty(0);
    return true;
}

bool CMOXRequestGetReportPluginInfo::ValidateRequestDetails() { return true; }

int CMOXRequestGetReportPluginInfo::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_serviceId;
    return 0;
}

int CMOXRequestGetReportPluginInfo::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_serviceId);
    return 0;
}
