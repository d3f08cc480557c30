// Branch lookups: one branch record with its security and, when asked, the
// options of its mainline (1606); the branches of a mainline (1567).
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXBranch.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXMainlineOptions.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1606: mainline, branch, u8 want mainline options, u8 index details.
class CMOXRequestGetBranchProperties : public CZQRequest {
public:
    static constexpr uint16_t kType = 1606;

    CMOXRequestGetBranchProperties();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
    CZQString m_branch;
    uint8_t m_wantMainlineOptions = 0;
    uint8_t m_indexDetails = 0;
};

// Type 1606: u8 presence and the branch, u32 branch security, u8 presence and
// the mainline options, u8 presence and a date-time list, u8 presence and the
// repository template. Owns what it read; Take* hands a record over. A
// record that does not read completely is dropped with everything after it.
class CMOXRequestGetBranchPropertiesResp : public CZQRequestResponse {
public:
    // Branch security.
    enum : uint32_t { kSecurityAllBranches = 0, kSecurityOwn = 1, kSecurityParent = 2 };

    CMOXRequestGetBranchPropertiesResp();
    ~CMOXRequestGetBranchPropertiesResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXBranch* TakeBranch() { return m_branch.release(); }
    CMOXMainlineOptions* TakeMainlineOptions() { return m_options.release(); }
    // False when the reply was cut.
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CMOXBranch> m_branch;
    uint32_t m_branchSecurity = kSecurityAllBranches;
    std::unique_ptr<CMOXMainlineOptions> m_options;
    std::unique_ptr<CVRDateTimeList> m_timestamps;
    std::unique_ptr<CMOXBranchTemplate> m_template;

private:
    bool m_complete = true;
};

// Type 1567: file name, repository (a mainline name asks for the whole
// mainline), branch, u8 include removed, u8 include workspace branches, two
// reserved u8 (0).
class CMOXRequestGetBranchList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1567;

    CMOXRequestGetBranchList();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_fileName;
    CZQString m_repository;
    CZQString m_branch;
    uint8_t m_includeRemoved = 0;
    uint8_t m_includeWorkspaces = 0;
    uint8_t m_reserved1 = 0;
    uint8_t m_reserved2 = 0;
};

// Type 1567: u8 presence and the branch list, the list's date-time.
class CMOXRequestGetBranchListResp : public CZQRequestResponse {
public:
    CMOXRequestGetBranchListResp();
    ~CMOXRequestGetBranchListResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXBranchList* TakeBranches() { return m_branches.release(); }
    // False when the reply was cut.
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CMOXBranchList> m_branches;
    CVRDateTime m_timestamp;

private:
    bool m_complete = true;
};
