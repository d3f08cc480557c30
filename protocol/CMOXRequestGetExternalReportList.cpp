/*
 * Serialises two requests that each send only a service identifier, and their replies: a list of
 * reports, or one service record. Neither reply has presence bytes; its content directly follows
 * the base response fields, so the base class must be written and read first.
 */
#include "protocol/CMOXRequestGetExternalReportList.h"

#include "foundation/wire/CZQReqBuffer.h"

CMOXRequestGetExternalReportList::CMOXRequestGetExternalReportList() : CZQRequest(kType) {
    // The qualified name calls this class's own version; virtual dispatch inside a constructor
    // would not reach a derived override anyway.
    CMOXRequestGetExternalReportList::ClearRequestDetails();
}

bool CMOXRequestGetExternalReportList::ClearRequestDetails() {
    m_serviceId.Empty(0);
    return true;
}

// Accepts any content, including an empty service identifier.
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

CMOXRequestGetExternalReportListResp::CMOXRequestGetExternalReportListResp()
    : CZQRequestResponse(CMOXRequestGetExternalReportList::kType) {}

bool CMOXRequestGetExternalReportListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    // The entries are deleted too, so pointers kept from this list must not be used after a clear.
    m_reports.EmptyListAndDeleteContents();
    return true;
}

int CMOXRequestGetExternalReportListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    m_reports.WriteToReqBuffer(buffer);
    return 0;
}

// A failed read ends with an empty list and still returns 0, so the caller sees the same result as
// for a service that offers no reports.
int CMOXRequestGetExternalReportListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // A list cut short is not handed on.
    if (!m_reports.ReadFromReqBuffer(buffer)) m_reports.EmptyListAndDeleteContents();
    return 0;
}

CMOXRequestGetReportPluginInfoResp::CMOXRequestGetReportPluginInfoResp()
    : CZQRequestResponse(CMOXRequestGetReportPluginInfo::kType) {}

bool CMOXRequestGetReportPluginInfoResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    // A default-constructed record is the source of the reset, so the cleared values are defined
    // by CVRReportPluginInfo itself and not repeated here.
    CVRReportPluginInfo empty;
    m_info.CopyFrom(empty);
    return true;
}

int CMOXRequestGetReportPluginInfoResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    m_info.WriteMembersToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetReportPluginInfoResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Reads into the member directly, without a temporary record as a go-between.
    m_info.ReadMembersFromReqBuffer(buffer);
    return 0;
}
