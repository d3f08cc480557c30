// Requests about external reporting services.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "records/CMOXExternalReportInfo.h"
#include "records/CVRReportPluginInfo.h"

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

// Type 1762: the descriptors as a u32 count and five strings each.
class CMOXRequestGetExternalReportListResp : public CZQRequestResponse {
public:
    CMOXRequestGetExternalReportListResp();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXExternalReportInfoList m_reports;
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

// Type 1763: the service record.
class CMOXRequestGetReportPluginInfoResp : public CZQRequestResponse {
public:
    CMOXRequestGetReportPluginInfoResp();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CVRReportPluginInfo m_info;
};
