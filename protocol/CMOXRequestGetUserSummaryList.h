// The users of the server as summary records (1728). The command line keeps
// of each user the names and the issue-tracker log-ins; the rest of the
// record is checked and passed over.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Scrambler parameters of the issue-tracker passwords inside user records on
// the wire (server and client must agree).
constexpr uint32_t kUserWirePasswordMinLength = 16;
constexpr int32_t kUserWirePasswordKey = 2047;

// One user as the user lists carry it: the full user record (record base,
// names, password, notes, company, flags, phone numbers, e-mail addresses,
// an empty reserved record list, former passwords, former user names and
// further fields) followed by the issue-tracker log-ins, the security group
// ids and the working directories. Written here with empty lists.
struct CMOXUserSummaryEntry {
    uint32_t m_recordId = 0xFFFFFFFFu;
    CZQString m_firstName;
    CZQString m_lastName;
    CZQString m_userName;
    CZQString m_trackerUser;
    CZQString m_trackerPassword;
    CZQString m_externalUser;
    CZQString m_externalPassword;

    void Write(CZQReqBuffer& buffer) const;
    // False when the record is cut, a count cannot fit in the bytes that
    // remain, or the reserved record list is not empty (its records cannot
    // be read here).
    bool Read(CZQReqBuffer& buffer);
};

// Type 1728: user name (empty for all users), the user ids (4-byte items).
class CMOXRequestGetUserSummaryList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1728;

    CMOXRequestGetUserSummaryList();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_userName;
    CAdvDynamicArray m_userIds;
};

// Type 1728: u8 presence and the user list (i32 count, -1 none, then the
// users), u8 presence and the server's timestamps.
class CMOXRequestGetUserSummaryListResp : public CZQRequestResponse {
public:
    CMOXRequestGetUserSummaryListResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // False when the reply was cut or held users that could not be read.
    bool IsComplete() const { return m_complete; }

    bool m_hasUsers = false;
    std::vector<CMOXUserSummaryEntry> m_users;

private:
    bool m_complete = true;
};
