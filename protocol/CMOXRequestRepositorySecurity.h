// The security of one repository in one branch: read it (1608), store it
// (1609), and reset the security of a mainline's base repository (1611).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/records/CZQSecurityInfo.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1608: string mainline, string branch (empty: the security for all
// branches), string repository path.
class CMOXRequestGetRepositorySecurityProperties : public CZQRequest {
public:
    static constexpr uint16_t kType = 1608;

    CMOXRequestGetRepositorySecurityProperties();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
    CZQString m_branch;
    CZQString m_repository;
};

// Type 1608: u8 presence and the repository's security record.
class CMOXRequestGetRepositorySecurityPropertiesResp : public CZQRequestResponse {
public:
    CMOXRequestGetRepositorySecurityPropertiesResp();
    ~CMOXRequestGetRepositorySecurityPropertiesResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // False when the reply was cut.
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CRepositorySecurityEditInfo> m_info;

private:
    bool m_complete = true;
};

// Type 1609: u8 presence and the record to store. A sender's record is
// borrowed (m_info); one read from a buffer is owned.
class CMOXRequestSetRepositorySecurityProperties : public CZQRequest {
public:
    static constexpr uint16_t kType = 1609;

    CMOXRequestSetRepositorySecurityProperties();
    ~CMOXRequestSetRepositorySecurityProperties() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    bool IsComplete() const { return m_complete; }

    const CRepositorySecurityEditInfo* m_info = nullptr;
    std::unique_ptr<CRepositorySecurityEditInfo> m_read;

private:
    bool m_complete = true;
};

// Type 1611: string mainline.
class CMOXRequestResetSecurityForBaseRepo : public CZQRequest {
public:
    static constexpr uint16_t kType = 1611;

    CMOXRequestResetSecurityForBaseRepo();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
};
