#include "protocol/CZQRequestStatusResponse.h"

#include "foundation/wire/CZQReqBuffer.h"

// ---------------------------------------------------------------------------
// CZQRequestStatusResponse

CZQRequestStatusResponse::CZQRequestStatusResponse() {
    m_flags = kStatusResponseFlags;
    CZQRequestStatusResponse::ClearRequestDetails();
}

bool CZQRequestStatusResponse::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_firstCount = 0;
    m_secondCount = 0;
    return true;
}

int CZQRequestStatusResponse::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<long long>(m_firstCount);
    buffer += static_cast<long long>(m_secondCount);
    return 0;
}

int CZQRequestStatusResponse::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    long long v = 0;
    buffer.GetDetail(&v);
    m_firstCount = v;
    v = 0;
    buffer.GetDetail(&v);
    m_secondCount = v;
    return 0;
}

// ---------------------------------------------------------------------------
// CZQRequestUndefined

CZQRequestUndefined::CZQRequestUndefined() : CZQRequest(0) {}
bool CZQRequestUndefined::ClearRequestDetails() { return true; }
bool CZQRequestUndefined::ValidateRequestDetails() { return true; }
int CZQRequestUndefined::GetRequestDetailsIntoBuffer(CZQReqBuffer&) const { return 0; }
int CZQRequestUndefined::GetRequestDetailsFromBuffer(CZQReqBuffer&) { return 0; }

// ---------------------------------------------------------------------------
// CZQRequestCancelCurrentTransaction

CZQRequestCancelCurrentTransaction::CZQRequestCancelCurrentTransaction() : CZQRequest(kType) {}
bool CZQRequestCancelCurrentTransaction::ClearRequestDetails() { return true; }
bool CZQRequestCancelCurrentTransaction::ValidateRequestDetails() { return true; }
int CZQRequestCancelCurrentTransaction::GetRequestDetailsIntoBuffer(CZQReqBuffer&) const { return 0; }
int CZQRequestCancelCurrentTransaction::GetRequestDetailsFromBuffer(CZQReqBuffer&) { return 0; }
