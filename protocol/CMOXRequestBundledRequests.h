// The batch of requests that the server performs and answers in one exchange.
#pragma once

#include <cstdint>

#include "protocol/CZQRequestBundledRequest.h"

// Type 1601: the bundle body only. The byte total is not sent: callers add
// each member's file size to bound a batch.
class CMOXRequestBundledRequests : public CZQRequestBundledRequest {
public:
    static constexpr uint16_t kType = 1601;

    CMOXRequestBundledRequests();
    bool ClearRequestDetails() override;
    // Grows the buffer in 4096-byte steps, then writes the bundle body.
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;

    uint64_t GetByteTotal() const { return m_byteTotal; }
    void AddToByteTotal(uint64_t bytes) { m_byteTotal += bytes; }

private:
    uint64_t m_byteTotal = 0;
};

// Type 1601: the member responses, in the order of the members.
class CMOXRequestBundledRequestsResp : public CZQRequestBundledRequestResponse {
public:
    CMOXRequestBundledRequestsResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
};
