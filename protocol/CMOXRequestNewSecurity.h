// The logged-in user's security (1610): the granted commands with the
// per-mainline, branch and repository permissions, and the server's
// timestamps (entry 4 dates the security); and the older form (1545) that
// carries the granted command set alone.
#pragma once

#include <memory>

#include "protocol/CMOXRequestLogon.h"
#include "protocol/CZQRequestConnect.h"

class CVRDateTimeList;
class CMOXSecurity;

class CMOXRequestGetNewSecurityObject : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 1610;
    CMOXRequestGetNewSecurityObject() : CZQRequestNoFields(kType) {}
};

// u8 presence and the security (member form), u8 presence and the server's
// timestamps. A security that cannot be read ends the reading with a read
// error; the timestamps are then not located.
class CMOXRequestGetNewSecurityObjectResp : public CZQRequestResponse {
public:
    CMOXRequestGetNewSecurityObjectResp();
    ~CMOXRequestGetNewSecurityObjectResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    const CZQString& GetReadError() const { return m_records.m_readError; }

    // Only the security slot is used.
    CMOXLogonRecords m_records;
    std::unique_ptr<CVRDateTimeList> m_serverTimestamps;
};

// Type 1545: no fields.
class CMOXRequestFetchSecurityObject : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 1545;
    CMOXRequestFetchSecurityObject() : CZQRequestNoFields(kType) {}
};

// Type 1545: u8 presence and the granted command set.
class CMOXRequestFetchSecurityObjectResp : public CZQRequestResponse {
public:
    CMOXRequestFetchSecurityObjectResp();
    ~CMOXRequestFetchSecurityObjectResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    // False when the reply was cut.
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CMOXSecurity> m_security;

private:
    bool m_complete = true;
};
