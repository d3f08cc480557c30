// Creating, removing, renaming and restoring branches (1565, 1566, 1622,
// 1627; the server answers each with a plain response), and the list of
// branches that can be restored or destroyed (1628).
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXBranchTemplate.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1565: new branch name, parent branch, date-time timestamp, label,
// repository, comment, i32 branch type, u8 include removed files, i32 custom
// field option, u32 state id, the template's members (no presence byte).
class CMOXRequestAddBranch : public CZQRequest {
public:
    static constexpr uint16_t kType = 1565;

    CMOXRequestAddBranch();
    explicit CMOXRequestAddBranch(const CZQString& newBranch);
    ~CMOXRequestAddBranch() override;
    // Sets the include-removed flag to 1, the state id to 0 and empties the
    // template; names, timestamp, type and custom field option stay.
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    // False when a read ended before the last field.
    bool IsComplete() const { return m_complete; }

    CZQString m_newBranch;
    CZQString m_parentBranch;
    CVRDateTime m_timestamp;
    CZQString m_label;
    CZQString m_repository;
    CZQString m_comment;
    int32_t m_branchType = 0;
    uint8_t m_includeRemovedFiles = 1;
    int32_t m_customFieldOption = 0;
    uint32_t m_stateId = 0;
    CMOXBranchTemplate m_template;

private:
    bool m_complete = true;
};

// Type 1566: branch, repository, comment, u8 destroy, u8 owner id given and
// (when given) u32 owner id, u8 owner name given and (when given) the name.
class CMOXRequestRemoveBranch : public CZQRequest {
public:
    static constexpr uint16_t kType = 1566;

    CMOXRequestRemoveBranch();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    CZQString m_branch;
    CZQString m_repository;
    CZQString m_comment;
    uint8_t m_destroy = 0;
    uint8_t m_ownerIdGiven = 0;
    uint32_t m_ownerId = 0xFFFFFFFFu;
    uint8_t m_ownerNameGiven = 0;
    CZQString m_ownerName;

private:
    bool m_complete = true;
};

// Type 1622: repository, current name, new name, comment, u8 mainline.
class CMOXRequestRenameBranch : public CZQRequest {
public:
    static constexpr uint16_t kType = 1622;

    CMOXRequestRenameBranch();
    CMOXRequestRenameBranch(const CZQString& repository, const CZQString& currentName, const CZQString& newName,
                            const CZQString& comment, uint8_t mainline);
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    CZQString m_repository;
    CZQString m_currentName;
    CZQString m_newName;
    CZQString m_comment;
    uint8_t m_mainline = 0;

private:
    bool m_complete = true;
};

// Type 1627: repository, branch, comment, u8 owner id given and (when given)
// u32 owner id, u8 owner name given and (when given) the name. An owner id of
// 0 or 0xFFFFFFFF is not sent.
class CMOXRequestRestoreBranch : public CZQRequest {
public:
    static constexpr uint16_t kType = 1627;

    CMOXRequestRestoreBranch();
    CMOXRequestRestoreBranch(const CZQString& repository, const CZQString& branch);
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }
    // Sets the owner id and its flag (ids 0 and 0xFFFFFFFF clear the flag).
    void SetOwnerId(uint32_t id);

    CZQString m_repository;
    CZQString m_branch;
    CZQString m_comment;
    uint8_t m_ownerIdGiven = 0;
    uint32_t m_ownerId = 0xFFFFFFFFu;
    uint8_t m_ownerNameGiven = 0;
    CZQString m_ownerName;

private:
    bool m_complete = true;
};

class CMOXBranchList;

// Type 1628: mainline (empty from the branch maintenance dialog).
class CMOXRequestGetBranchListForRestoreDestroy : public CZQRequest {
public:
    static constexpr uint16_t kType = 1628;

    CMOXRequestGetBranchListForRestoreDestroy();
    explicit CMOXRequestGetBranchListForRestoreDestroy(const CZQString& mainline);
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
};

// Type 1628: u8 presence + the branches. A list that does not read
// completely is dropped.
class CMOXRequestGetBranchListForRestoreDestroyResp : public CZQRequestResponse {
public:
    CMOXRequestGetBranchListForRestoreDestroyResp();
    ~CMOXRequestGetBranchListForRestoreDestroyResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::unique_ptr<CMOXBranchList> m_branches;
};
