#include "protocol/CMOXRequestBundledRequests.h"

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

CMOXRequestBundledRequestsResp::CMOXRequestBundledRequestsResp()
    : CZQRequestBundledRequestResponse(CMOXRequestBundledRequests::kType) {
    CMOXRequestBundledRequestsResp::ClearRequestDetails();
}

bool CMOXRequestBundledRequestsResp::ClearRequestDetails() {
    CZQRequestBundledRequestResponse::ClearRequestDetails();
    m_members.reserve(kReservedMembers);
    return true;
}
