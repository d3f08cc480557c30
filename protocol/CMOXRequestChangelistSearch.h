// Changelist search (1773): the changelist listing restricted by rules, whose
// reply has the fields of the listing's reply; status 202 says the results
// were cut to the most recent. Users with changelists (1820): who owns
// pending and who committed changelists in a mainline.
#pragma once

#include <cstdint>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"

class CMOXRuleList;

// Type 1773: u8 pending, strings mainline and user, i32 page, i32 page size,
// string branch, u8 presence + rule list, i32 first sort key, u8 ascending,
// i32 second sort key, u8 ascending. The sender keeps the rules it puts in
// (Set); a list read from the wire is owned.
class CMOXRequestChangelistSearch : public CZQRequest {
public:
    static constexpr uint16_t kType = 1773;

    CMOXRequestChangelistSearch();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_pending = 0;
    CZQString m_mainline;
    CZQString m_user;
    int32_t m_page = 0;
    int32_t m_pageSize = 0;
    CZQString m_branch;
    CZQOptionalRecord<CMOXRuleList> m_rules;
    int32_t m_firstSortKey = -1;
    uint8_t m_firstAscending = 0;
    int32_t m_secondSortKey = -1;
    uint8_t m_secondAscending = 0;
};

// Type 1773: u8 presence and the changelist list, i32 total count.
class CMOXRequestChangelistSearchResp : public CMOXRequestGetChangelistsResp {
public:
    CMOXRequestChangelistSearchResp();
};

// Type 1820: strings mainline and branch (empty: all).
class CMOXRequestGetUsersWithChangelists : public CZQRequest {
public:
    static constexpr uint16_t kType = 1820;

    CMOXRequestGetUsersWithChangelists();
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
    CZQString m_branch;
};

// Type 1820: two arrays of user record ids in their own form (u32 item size,
// u32 count, items): users with pending changelists, users with committed
// ones.
class CMOXRequestGetUsersWithChangelistsResp : public CZQRequestResponse {
public:
    CMOXRequestGetUsersWithChangelistsResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CAdvDynamicArray m_pendingUsers{4};
    CAdvDynamicArray m_committedUsers{4};
};
