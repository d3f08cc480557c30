#include "protocol/CMOXRequestBundledRequests.h"

#include "foundation/wire/CZQReqBuffer.h"

namespace {
const size_t kReservedMembers = 50;
}

CMOXRequestBundledRequests::CMOXRequestBundledRequests() : CZQRequestBundledRequest(kType) {
    CMOXRequestBundledRequests::ClearRequestDetails();
}

bool CMOXRequestBundledRequests::ClearRequestDetails() {
    CZQRequestBundledRequest::ClearRequestDetails();
    m_members.reserve(kReservedMembers);
    m_byteTotal = 0;
    return true;
}

int CMOXRequestBundledRequests::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer.SetBlockSize(4096);
    return CZQRequestBundledRequest::GetRequestDetailsIntoBuffer(buffer);
}

CMOXRequestBundledRequestsResp::CMOXRequestBundledRequestsResp()
    : CZQRequestBundledRequestResponse(CMOXRequestBundledRequests::kType) {
    CMOXRequestBundledRequestsResp::ClearRequestDetails();
}

bool CMOXRequestBundledRequestsResp::ClearRequestDetails() {
    CZQRequestBundledRequestResponse::ClearRequestDetails();
    m_members.reserve(kReservedMembers);
    return true;
}

int CMOXRequestBundledRequestsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer.SetBlockSize(4096);
    return CZQRequestBundledRequestResponse::GetRequestDetailsIntoBuffer(buffer);
}
