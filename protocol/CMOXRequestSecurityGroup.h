// Security group messages: add or change a group (1542), remove one (1543),
// list groups (1544) or their summaries (1729), a group with its repository
// security (1604) and saving it (1605), copy a group (1794) and rename a
// group (1795). The change, remove, save, copy and rename requests are
// answered with a plain response.
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXSecurityGroup.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1542: string group name, u8 new group, u8 description set, string
// description, u8 note set, string note, string list of users to add, string
// list of users to remove, the command ids to grant and to revoke (u32 item
// size 4, u32 count, the ids).
class CMOXRequestSetSecGroupInfo : public CZQRequest {
public:
    static constexpr uint16_t kType = 1542;

    CMOXRequestSetSecGroupInfo();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    // A cut request or an id array of other items leaves the rest empty.
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    CZQString m_groupName;
    uint8_t m_newGroup = 0;
    uint8_t m_descriptionSet = 0;
    CZQString m_description;
    uint8_t m_noteSet = 0;
    CZQString m_note;
    CZQStringList m_usersToAdd;
    CZQStringList m_usersToRemove;
    CAdvDynamicArray m_commandsToGrant{4};
    CAdvDynamicArray m_commandsToRevoke{4};

private:
    bool m_complete = true;
};

// Type 1543: string group name.
class CMOXRequestRemoveSecGroup : public CZQRequest {
public:
    static constexpr uint16_t kType = 1543;

    CMOXRequestRemoveSecGroup();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_groupName;
};

// Type 1795: string current name, string new name.
class CMOXRequestRenameSecGroup : public CZQRequest {
public:
    static constexpr uint16_t kType = 1795;

    CMOXRequestRenameSecGroup();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_currentName;
    CZQString m_newName;
};

// Type 1544: string group name (empty for all), the group ids (4-byte
// items, left empty by the client).
class CMOXRequestGetSecGroupList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1544;

    CMOXRequestGetSecGroupList();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_groupName;
    CAdvDynamicArray m_groupIds{4};

protected:
    explicit CMOXRequestGetSecGroupList(uint16_t type) : CZQRequest(type) {}
};

// Type 1729: the fields of the group list request, answered with summaries.
class CMOXRequestGetSecGroupSummaryList : public CMOXRequestGetSecGroupList {
public:
    static constexpr uint16_t kType = 1729;
    CMOXRequestGetSecGroupSummaryList() : CMOXRequestGetSecGroupList(kType) {}
};

// Type 1544: u8 presence and the group list, u8 presence and the server's
// timestamps.
class CMOXRequestGetSecGroupListResp : public CZQRequestResponse {
public:
    CMOXRequestGetSecGroupListResp();
    ~CMOXRequestGetSecGroupListResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // False when the reply was cut or held groups that could not be read.
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CMOXSecurityGroupList> m_groups;
    std::unique_ptr<CVRDateTimeList> m_serverTimestamps;

protected:
    explicit CMOXRequestGetSecGroupListResp(uint16_t type) : CZQRequestResponse(type) {}

private:
    bool m_complete = true;
};

// Type 1729: the fields of the group list response.
class CMOXRequestGetSecGroupSummaryListResp : public CMOXRequestGetSecGroupListResp {
public:
    CMOXRequestGetSecGroupSummaryListResp() : CMOXRequestGetSecGroupListResp(CMOXRequestGetSecGroupSummaryList::kType) {}
};

// Type 1604: u32 purpose (0 a new group's template, 1 a group to edit, 2 a
// group to view), string group name.
class CMOXRequestGetSecurityGroupDetail : public CZQRequest {
public:
    static constexpr uint16_t kType = 1604;
    enum : uint32_t { kPurposeNew = 0, kPurposeEdit = 1, kPurposeView = 2 };

    CMOXRequestGetSecurityGroupDetail();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_purpose = kPurposeNew;
    CZQString m_groupName;
};

// Type 1604: u8 presence and the group detail, u8 presence and the
// repository/branch pairs with their own security.
class CMOXRequestGetSecurityGroupDetailResp : public CZQRequestResponse {
public:
    CMOXRequestGetSecurityGroupDetailResp();
    ~CMOXRequestGetSecurityGroupDetailResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // False when the reply was cut.
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CMOXSecurityGroupDetail> m_detail;
    std::unique_ptr<CMOXBranchesWithSpecificSecurity> m_branches;

private:
    bool m_complete = true;
};

// Type 1605: u8 presence and the group detail. A sender lends its record
// (SetDetail); a read request owns the one it made.
class CMOXRequestSaveSecurityGroupDetail : public CZQRequest {
public:
    static constexpr uint16_t kType = 1605;

    CMOXRequestSaveSecurityGroupDetail();
    ~CMOXRequestSaveSecurityGroupDetail() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    void LendDetail(const CMOXSecurityGroupDetail* detail) {
        m_owned.reset();
        m_detail = detail;
    }
    const CMOXSecurityGroupDetail* GetDetail() const { return m_detail; }
    // False when the request was cut.
    bool IsComplete() const { return m_complete; }

private:
    const CMOXSecurityGroupDetail* m_detail = nullptr;
    std::unique_ptr<CMOXSecurityGroupDetail> m_owned;
    bool m_complete = true;
};

// Type 1794: u32 record id of the group to copy.
class CMOXRequestDuplicateSecGroupInfo : public CZQRequest {
public:
    static constexpr uint16_t kType = 1794;

    CMOXRequestDuplicateSecGroupInfo();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_groupId = 0xFFFFFFFFu;
};
