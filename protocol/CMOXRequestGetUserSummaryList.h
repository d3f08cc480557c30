// The users of the server as summary records (1728). The command line keeps
// of each user the names and the issue-tracker log-ins; the rest of the
// record is checked and passed over.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "records/CMOXUserDetail.h"
#include "records/CMOXUserSummaryEntry.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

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
    // The server's cache timestamps (null when it sent none).
    std::shared_ptr<CVRDateTimeList> m_serverTimestamps;

private:
    bool m_complete = true;
};
