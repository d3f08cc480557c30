// Session-control messages the factory falls back to: the interim status
// message, the placeholder for an unknown request, and the cancel request.
#pragma once

#include <cstdint>

#include "protocol/CZQRequest.h"

// Interim status message (flags 0x405: response, intermediate status, UTF-8).
// Its error text carries the progress message; the two counts follow the
// response fields as i64 each.
class CZQRequestStatusResponse : public CZQRequestResponse {
public:
    static constexpr uint32_t kStatusResponseFlags = 0x405;

    CZQRequestStatusResponse();

    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    int64_t GetFirstCount() const { return m_firstCount; }
    void SetFirstCount(int64_t v) { m_firstCount = v; }
    int64_t GetSecondCount() const { return m_secondCount; }
    void SetSecondCount(int64_t v) { m_secondCount = v; }

protected:
    int64_t m_firstCount = 0;
    int64_t m_secondCount = 0;
};

// Type 0, no fields: what an unknown received request becomes.
class CZQRequestUndefined : public CZQRequest {
public:
    CZQRequestUndefined();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
};

// Type 0xEEEE, no fields: cancels the running transaction of its session.
class CZQRequestCancelCurrentTransaction : public CZQRequest {
public:
    static constexpr uint16_t kType = 0xEEEE;

    CZQRequestCancelCurrentTransaction();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
};
