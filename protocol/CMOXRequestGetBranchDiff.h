// Comparing two branches in pages (1683), and asking for the latest change
// time of a set of branches of one mainline (1839).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

class CAdvDynamicArray;
class CMOXBranchDiffResultsList;
class CVRDateTimeList;

// Type 1683: first branch, second branch, repository, u8 recursive, u8 paged
// with progress, continuation (empty on the first page), u32 items done, u32
// items total (both echoed from the previous page).
class CMOXRequestGetBranchDiff : public CZQRequest {
public:
    static constexpr uint16_t kType = 1683;

    CMOXRequestGetBranchDiff();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_firstBranch;
    CZQString m_secondBranch;
    CZQString m_repository;
    uint8_t m_recursive = 0;
    uint8_t m_paged = 0;
    CZQString m_continuation;
    uint32_t m_itemsDone = 0;
    uint32_t m_itemsTotal = 0;
};

// Type 1683: continuation (not empty while pages follow), u32 items done, u32
// items total, u8 presence + the page's rows. A list that does not read
// completely is dropped.
class CMOXRequestGetBranchDiffResp : public CZQRequestResponse {
public:
    CMOXRequestGetBranchDiffResp();
    ~CMOXRequestGetBranchDiffResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_continuation;
    uint32_t m_itemsDone = 0;
    uint32_t m_itemsTotal = 0;
    std::unique_ptr<CMOXBranchDiffResultsList> m_results;
};

// Type 1839: mainline id (UUID text), u8 presence + the branch record ids
// (4-byte items). A sender's array is borrowed (SetBranchIds); one read from
// a buffer is owned.
class CMOXRequestCheckBranchTimestamps : public CZQRequest {
public:
    static constexpr uint16_t kType = 1839;

    CMOXRequestCheckBranchTimestamps();
    ~CMOXRequestCheckBranchTimestamps() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // The array stays the caller's and must outlive the sending.
    void SetBranchIds(const CAdvDynamicArray* ids);
    const CAdvDynamicArray* GetBranchIds() const { return m_ids; }

    CZQString m_mainlineId;

private:
    const CAdvDynamicArray* m_ids = nullptr;
    std::unique_ptr<CAdvDynamicArray> m_ownedIds;
};

// Type 1839: mainline id, u8 presence + one date-time per branch id of the
// request, in the same order.
class CMOXRequestCheckBranchTimestampsResp : public CZQRequestResponse {
public:
    CMOXRequestCheckBranchTimestampsResp();
    ~CMOXRequestCheckBranchTimestampsResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainlineId;
    std::unique_ptr<CVRDateTimeList> m_timestamps;
};
