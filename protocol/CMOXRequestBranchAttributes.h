// Branch changes that have no reply body: the security mode of a branch and
// its mainline's options (1607), freezing and unfreezing (1616, 1617), a
// workspace branch's owner or type (1637), and attribute bits (1681).
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXMainlineOptions.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1607: mainline, branch, u32 branch security, u32 initial own
// security, u8 set security, u8 presence and the mainline options, u8 set
// options. Options handed in by a sender are referenced (not owned); options
// read from a buffer are owned.
class CMOXRequestSetBranchProperties : public CZQRequest {
public:
    static constexpr uint16_t kType = 1607;
    // Initial own security (used with branch security 1).
    enum : uint32_t { kCopyAllBranches = 0, kCopyParent = 1, kCopyServerLevel = 2 };

    CMOXRequestSetBranchProperties();
    ~CMOXRequestSetBranchProperties() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Sets the referenced options and the set-options flag (null clears both).
    void SetOptions(const CMOXMainlineOptions* options);
    const CMOXMainlineOptions* GetOptions() const { return m_options; }
    // False when announced options did not read completely.
    bool IsComplete() const { return m_complete; }

    CZQString m_mainline;
    CZQString m_branch;
    uint32_t m_branchSecurity = 0;
    uint32_t m_initialSecurity = 0;
    uint8_t m_setSecurity = 0;
    uint8_t m_setOptions = 0;

private:
    const CMOXMainlineOptions* m_options = nullptr;
    std::unique_ptr<CMOXMainlineOptions> m_ownedOptions;
    bool m_complete = true;
};

// Types 1616 and 1617: branch name, mainline.
class CMOXRequestFreezeBranch : public CZQRequest {
public:
    static constexpr uint16_t kType = 1616;

    CMOXRequestFreezeBranch();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_branch;
    CZQString m_mainline;

protected:
    explicit CMOXRequestFreezeBranch(uint16_t type);
};

class CMOXRequestUnfreezeBranch : public CMOXRequestFreezeBranch {
public:
    static constexpr uint16_t kType = 1617;

    CMOXRequestUnfreezeBranch();
};

// Type 1637: repository, branch, u32 branch id, current owner name, u32
// current owner id, new owner name, u32 new owner id, new branch name,
// comment, i32 make baseline, i32 include workspace ancestors.
class CMOXRequestChangeBranchType : public CZQRequest {
public:
    static constexpr uint16_t kType = 1637;
    static constexpr uint32_t kNoId = 0xFFFFFFFFu;

    CMOXRequestChangeBranchType();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_repository;
    CZQString m_branch;
    uint32_t m_branchId = kNoId;
    CZQString m_currentOwner;
    uint32_t m_currentOwnerId = kNoId;
    CZQString m_newOwner;
    uint32_t m_newOwnerId = kNoId;
    CZQString m_newBranchName;
    CZQString m_comment;
    int32_t m_makeBaseline = 0;
    int32_t m_includeRelated = 0;
};

// Type 1681: mainline, branch, u32 branch id, reserved text, u32 owner id,
// u32 attribute mask, u32 attribute values, u8 comment given, comment.
class CMOXRequestSetBranchAttributes : public CZQRequest {
public:
    static constexpr uint16_t kType = 1681;
    static constexpr uint32_t kNoId = 0xFFFFFFFFu;

    CMOXRequestSetBranchAttributes();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
    CZQString m_branch;
    uint32_t m_branchId = kNoId;
    CZQString m_reserved;
    uint32_t m_ownerId = kNoId;
    uint32_t m_mask = 0;
    uint32_t m_values = 0;
    uint8_t m_commentGiven = 0;
    CZQString m_comment;
};
