// Requests about external reporting services.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1762: the reports that one external reporting service offers.
// Field: the service identifier (its GUID).
class CMOXRequestGetExternalReportList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1762;

    CMOXRequestGetExternalReportList();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_serviceId;
};

// Type 1763: one reporting service's description. Field: the service identifier.
class CMOXRequestGetReportPluginInfo : public CZQRequest {
public:
    static constexpr uint16_t kType = 1763;

    CMOXRequestGetReportPluginInfo();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_serviceId;
};
